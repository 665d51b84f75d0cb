// The action-list controller: controls and menu items made for actions,
// shared shortcuts, kept-apart actions, the hidden box, re-entry.
#include "Menus.h"
#include "PagesFixture.h"
#include "uZCLSeparatorAction.h"

namespace {

// Sets up an action list, a control box, a root menu item and a controller, then checks which
// controls and menu items the controller makes from the list. A test adds and adjusts its actions
// first and then calls Bind, which hands over the box and the menu before the list. Results are
// read through Controls() and MenuCaptions(). Changes made to actions after that are followed by
// RefreshActions before the next check. The hidden-box test attaches the box and list itself,
// because it has to hide the box in between.
class ControllerTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    list = new TActionList(form);
    box = Place<TZvControlBox>(10, 10, 80, 300);
    box->SetBevelOuter(bvNone);
    menu = new TMenuItem(form);
    controller = new TZvActionListController(form);
  }
  // The name doubles as the caption, so menu captions can be compared with action names. The
  // action joins the list last, when its name, caption and shortcut are set; tests add categories
  // and other flags before Bind.
  template <class T = TZCLAction>
  T* Add(const char16_t* AName, TShortCut AShortCut = 0) {
    auto* a = new T(form);
    a->SetName(AName);
    a->SetCaption(AName);
    a->SetShortCut(AShortCut);
    a->SetActionList(list);
    return a;
  }
  void Bind() {
    controller->SetControlBox(box);
    controller->SetMenuItem(menu);
    controller->SetActionList(list);
  }
  std::vector<std::string> MenuCaptions() {
    std::vector<std::string> r;
    for (int i = 0; i < menu->Count(); ++i) r.push_back(U8(menu->Items(i)->Caption()));
    return r;
  }
  TActionList* list = nullptr;
  TZvControlBox* box = nullptr;
  TMenuItem* menu = nullptr;
  TZvActionListController* controller = nullptr;
};

TEST_F(ControllerTest, ControlsAndItemsAreNamedAfterTheirActions) {
  Add(u"acSave");
  Add<TZCLCustSeparatorAction>(u"acLine");
  Add<TZvMultiAction>(u"acExport");
  Bind();
  ASSERT_EQ(controller->Controls().Count(), 3);
  // A control's name is "C" before the action's name and a menu item's is "M", so acSave gives
  // CacSave and MacSave.
  EXPECT_EQ(controller->Controls()[0]->Name(), u"CacSave");
  EXPECT_NE(dynamic_cast<TZvButton*>(controller->Controls()[0]), nullptr);
  // The action's class decides the control: a separator action becomes a panel 2 high, a multi
  // action a combo button, a plain one a button 25 high.
  EXPECT_NE(dynamic_cast<TZvPanel*>(controller->Controls()[1]), nullptr);
  EXPECT_EQ(dynamic_cast<TControl*>(controller->Controls()[1])->Height(), 2);
  EXPECT_NE(dynamic_cast<TZvComboButton*>(controller->Controls()[2]), nullptr);
  EXPECT_EQ(dynamic_cast<TControl*>(controller->Controls()[0])->Height(), 25);
  ASSERT_GE(menu->Count(), 1);
  EXPECT_EQ(menu->Items(0)->Name(), u"MacSave");
  // The box only grows to its widest button.
  EXPECT_GE(box->Width(), 80);
}

TEST_F(ControllerTest, ActionsSharingAShortcutDropItWhileDisabled) {
  const TShortCut ctrlS = ShortCut('S', 4);
  TZCLAction* a = Add(u"acA", ctrlS);
  TZCLAction* b = Add(u"acB", ctrlS);
  TZCLAction* c = Add(u"acC", ctrlS);
  TZCLAction* alone = Add(u"acD", ShortCut('D', 4));
  Bind();
  // Three actions share one shortcut, so the flag has to reach the third as well and not just the
  // first clashing pair; acD has its key to itself and stays unflagged.
  EXPECT_TRUE(a->ClearShortCutWhenDisable());
  EXPECT_TRUE(b->ClearShortCutWhenDisable());
  EXPECT_TRUE(c->ClearShortCutWhenDisable());
  EXPECT_FALSE(alone->ClearShortCutWhenDisable());
}

TEST_F(ControllerTest, TheStarCategoryOutlivesARefusingPrepare) {
  TZCLAction* every = Add(u"acEvery");
  every->SetCategory(u"*");
  TZCLAction* some = Add(u"acSome");
  some->SetCategory(u"tsA");
  // Both handlers refuse: the controller's refuses every action and acEvery's own refuses it
  // again. acSome drops out, while the "*" category keeps acEvery.
  controller->OnPrepare = [](TObject*, TContainedAction*, bool& AActive) { AActive = false; };
  every->OnPrepare = [](TObject*, TContainedAction*, bool& AActive) { AActive = false; };
  Bind();
  ASSERT_EQ(controller->Controls().Count(), 1);
  EXPECT_EQ(controller->Controls()[0]->Name(), u"CacEvery");
  EXPECT_EQ(MenuCaptions(), std::vector<std::string>{"acEvery"});
}

TEST_F(ControllerTest, KeptApartActionsComeLastInABoxAndBelowALine) {
  Add(u"acOne");
  TZCLAction* apart = Add(u"acApart");
  apart->SetKeepApart(true);
  Add(u"acTwo");
  Bind();
  TZCLControlBox* inner = controller->KeepApartBox();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Parent(), box);
  EXPECT_EQ(inner->Align(), alBottom);
  // Controls() keeps the order of the list, so acApart is entry 1 there although it comes last in
  // the box and the menu.
  EXPECT_EQ(dynamic_cast<TControl*>(controller->Controls()[1])->Parent(), inner);
  std::vector<TWinControl*> tabs;
  box->GetTabOrderList(tabs);
  // The inner box counts as one child of the outer one, so the last tab position is ControlCount()
  // - 1.
  EXPECT_EQ(inner->TabOrder(), box->ControlCount() - 1);
  EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"acOne", "acTwo", "-", "acApart"}));
  // Without kept-apart actions there is no line and no inner box.
  apart->SetKeepApart(false);
  // After the refresh acApart is back at its place in the list, between the other two.
  controller->RefreshActions();
  EXPECT_EQ(controller->KeepApartBox(), nullptr);
  EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"acOne", "acApart", "acTwo"}));
  // Freeing the control box leaves nothing dangling.
  apart->SetKeepApart(true);
  controller->RefreshActions();
  ASSERT_NE(controller->KeepApartBox(), nullptr);
  // The box goes while the controller is still bound to it, so the controller has to drop its
  // pointers to the box and the inner box; the refresh that follows must make no controls.
  delete box;
  box = nullptr;
  EXPECT_EQ(controller->ControlBox(), nullptr);
  EXPECT_EQ(controller->KeepApartBox(), nullptr);
  controller->RefreshActions();
  EXPECT_EQ(controller->Controls().Count(), 0);
}

TEST_F(ControllerTest, AHiddenBoxKeepsItsButtonsAndGetsItsWidthBack) {
  Add(u"acAVeryLongCaptionIndeed");
  controller->SetControlBox(box);
  controller->SetHiddenControlBox(true);
  EXPECT_EQ(box->Width(), 0);
  controller->SetActionList(list);
  ASSERT_EQ(controller->Controls().Count(), 1);
  EXPECT_EQ(dynamic_cast<TControl*>(controller->Controls()[0])->Height(), 25);
  EXPECT_EQ(box->Width(), 0);
  controller->SetHiddenControlBox(false);
  // 80 is the width from before the hiding. The button made meanwhile has not widened the box;
  // only the next refresh does that for the long caption.
  EXPECT_EQ(box->Width(), 80);
  controller->RefreshActions();
  EXPECT_GT(box->Width(), 80);
}

TEST_F(ControllerTest, PlatformActionsGiveNothing) {
  for (const char16_t* n : {u"acPlain1", u"acPlain2"}) {
    auto* a = new TAction(form);
    a->SetName(n);
    a->SetActionList(list);
  }
  Bind();
  EXPECT_EQ(controller->Controls().Count(), 0);
  EXPECT_EQ(menu->Count(), 0);
}

TEST_F(ControllerTest, ARefreshDuringARefreshReturnsAtOnce) {
  int prepared = 0;
  TZCLAction* a = Add(u"acA");
  Add(u"acB");
  // Each call asks for another refresh from inside the running one. Without a stop on re-entry the
  // two would call each other without end.
  a->OnPrepare = [&](TObject*, TContainedAction*, bool&) {
    ++prepared;
    controller->RefreshActions();
  };
  Bind();
  // Drops whatever Bind counted, so that 1 stands for the single refresh below.
  prepared = 0;
  controller->RefreshActions();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(controller->Controls().Count(), 2);
}

TEST_F(ControllerTest, ToolControlsAreBoundAndLetGo) {
  auto* tool = Place<TZCLButton>(200, 10, 80, 25);
  TZCLAction* a = Add(u"acTool");
  a->SetHint(u"První řádek\r\nDruhý řádek");
  a->SetToolControl(tool);
  a->SetShowControl(false);
  Bind();
  EXPECT_EQ(tool->Action(), a);
  // Only the text before the line break of the action's hint reaches the control.
  EXPECT_EQ(tool->Hint(), u"První řádek");
  ASSERT_EQ(controller->ToolControls().Count(), 1);
  // Taking the list away unbinds the tool control and also leaves it disabled.
  controller->SetActionList(nullptr);
  EXPECT_EQ(tool->Action(), nullptr);
  EXPECT_FALSE(tool->Enabled());
}

}  // namespace
