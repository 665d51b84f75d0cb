// Actions, their lists and links to controls and menu items.
#include <functional>
#include <vector>

#include "MenusFixture.h"

namespace {

class ActionsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    list = new TActionList(form);
    action = NewAction(u"Save");
  }
  TAction* NewAction(const UnicodeString& AName) {
    auto* a = new TAction(form);
    a->SetName(AName);
    a->SetActionList(list);
    return a;
  }
  TActionList* list = nullptr;
  TAction* action = nullptr;
};

// The action's caption, state and hint reach a control and a menu item
// when linked and on every later change; a client given its own caption
// stops following it.
TEST_F(ActionsTest, PropertiesReachTheControlAndTheMenuItem) {
  TMainMenu menu(form);
  TMenuItem* item = Item(menu.Items(), u"");
  action->SetCaption(u"&Save");
  action->SetHint(u"Saves");
  action->SetShortCut(ShortCut('S', 4));
  action->SetImageIndex(3);
  int boxClicks = 0;
  box->OnClick = [&](TObject*) { ++boxClicks; };
  box->SetAction(action);
  item->SetAction(action);
  EXPECT_EQ(box->Caption(), u"&Save");
  EXPECT_EQ(box->Hint(), u"Saves");
  EXPECT_EQ(item->Caption(), u"&Save");
  EXPECT_EQ(item->ShortCut(), ShortCut('S', 4));
  EXPECT_EQ(item->ImageIndex(), 3);
  EXPECT_EQ(action->ClientCount(), 2);

  action->SetCaption(u"Save &all");
  action->SetChecked(true);
  action->SetEnabled(false);
  action->SetVisible(false);
  EXPECT_EQ(box->Caption(), u"Save &all");
  EXPECT_EQ(item->Caption(), u"Save &all");
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(boxClicks, 0);  // the check state travels without a click
  EXPECT_TRUE(item->Checked());
  EXPECT_FALSE(box->Enabled());
  EXPECT_FALSE(item->Enabled());
  EXPECT_FALSE(box->Visible());
  EXPECT_FALSE(item->Visible());

  item->SetCaption(u"Mine");
  action->SetCaption(u"Third");
  EXPECT_EQ(item->Caption(), u"Mine");
  EXPECT_EQ(box->Caption(), u"Third");

  // A button follows the action too.
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), u"Third");
  EXPECT_FALSE(button->Enabled());
  action->SetCaption(u"Fourth");
  EXPECT_EQ(button->Caption(), u"Fourth");

  // A label follows as well; it has no check state to take.
  TLabel label(form);
  label.SetParent(form);
  label.SetAction(action);
  EXPECT_EQ(label.Caption(), u"Fourth");
  label.SetParent(nullptr);
}

// Execute asks Update first and runs only while the action is enabled,
// whoever executes it: code, a menu item, a control's click or a key.
TEST_F(ActionsTest, DisabledActionDoesNotExecute) {
  int runs = 0;
  action->OnExecute = [&](TObject*) { ++runs; };
  action->SetShortCut(ShortCut('N', 4));
  TMainMenu menu(form);
  TMenuItem* item = Item(menu.Items(), u"");
  item->SetAction(action);
  box->SetAction(action);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetAction(action);
  action->SetEnabled(false);
  EXPECT_FALSE(action->Execute());
  item->Click();
  box->Click();
  button->Perform(BM_CLICK);
  ZvSimulateKey('N', 4);
  EXPECT_EQ(runs, 0);

  // An update that enables the action lets it run at once.
  bool allow = true;
  action->OnUpdate = [&](TObject*) { action->SetEnabled(allow); };
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(runs, 1);
  item->Click();
  box->Click();
  button->Perform(BM_CLICK);
  ZvSimulateKey('N', 4);
  EXPECT_EQ(runs, 5);
  allow = false;
  EXPECT_FALSE(action->Execute());
  ZvSimulateKey('N', 4);
  EXPECT_EQ(runs, 5);
}

TEST_F(ActionsTest, DisableIfNoHandlerDisablesAnActionWithoutHandler) {
  TAction* other = NewAction(u"Other");
  other->OnExecute = [](TObject*) {};
  TAction* kept = NewAction(u"Kept");
  kept->SetDisableIfNoHandler(false);
  EXPECT_TRUE(action->DisableIfNoHandler());
  for (TAction* a : {action, other, kept}) a->Update();
  EXPECT_FALSE(action->Enabled());
  EXPECT_TRUE(other->Enabled());
  EXPECT_TRUE(kept->Enabled());

  // An update handler counts as handling: nothing is disabled then.
  TAction* updated = NewAction(u"Updated");
  updated->OnUpdate = [](TObject*) {};
  updated->Update();
  EXPECT_TRUE(updated->Enabled());

  // The idle step reaches the action through the control linked to it.
  TAction* idle = NewAction(u"Idle");
  box->SetAction(idle);
  ASSERT_TRUE(box->Enabled());
  Application()->HandleMessage();
  EXPECT_FALSE(idle->Enabled());
  EXPECT_FALSE(box->Enabled());
}

// The handlers are asked in order: the list, the application, the action,
// then the focused control by CM_ACTIONEXECUTE; the first to handle stops.
TEST_F(ActionsTest, HandlerChainOrder) {
  std::vector<std::string> seen;
  bool listTakes = false, appTakes = false;
  list->OnExecute = [&](TBasicAction*, bool& h) { seen.push_back("list"), h = listTakes; };
  Application()->OnActionExecute = [&](TBasicAction*, bool& h) { seen.push_back("app"), h = appTakes; };
  auto target = [&](bool AOwn) {
    seen.clear();
    action->OnExecute = nullptr;
    if (AOwn) action->OnExecute = [&](TObject*) { seen.push_back("own"); };
  };
  action->SetDisableIfNoHandler(false);
  auto* rec = new TRecordingControl(form);
  rec->SetBounds(10, 40, 50, 20);
  rec->SetParent(form);
  rec->SetTabStop(true);
  rec->OnMessage = [&](TMessage& M) {
    if (M.Msg != CM_ACTIONEXECUTE) return false;
    seen.push_back(reinterpret_cast<TBasicAction*>(M.LParam) == action ? "target" : "other");
    M.Result = 1;
    return true;
  };
  rec->SetFocus();
  ZvPump();

  struct Case {
    bool List, App, Own;
    const char* Expected;
  } cases[] = {
      {true, false, true, "list"},
      {false, true, true, "list app"},
      {false, false, true, "list app own"},
      {false, false, false, "list app target"},
  };
  for (auto& c : cases) {
    target(c.Own);
    listTakes = c.List, appTakes = c.App;
    EXPECT_TRUE(action->Execute());
    std::string r;
    for (auto& s : seen) r += (r.empty() ? "" : " ") + s;
    EXPECT_EQ(r, c.Expected);
  }
  // Nobody at all: not handled.
  rec->OnMessage = nullptr;
  target(false);
  EXPECT_FALSE(action->Execute());

  // Updates ask the list (only while it runs normally), then the application.
  seen.clear();
  list->OnUpdate = [&](TBasicAction*, bool& h) { seen.push_back("list"), h = listTakes; };
  Application()->OnActionUpdate = [&](TBasicAction*, bool& h) { seen.push_back("app"), h = true; };
  listTakes = true;
  EXPECT_TRUE(action->Update());
  listTakes = false;
  EXPECT_TRUE(action->Update());
  list->SetState(asSuspended);
  EXPECT_TRUE(action->Update());
  std::string r;
  for (auto& s : seen) r += (r.empty() ? "" : " ") + s;
  EXPECT_EQ(r, "list list app app");
}

TEST_F(ActionsTest, GroupsAutoCheckAndSecondaryShortCuts) {
  TAction* left = NewAction(u"Left");
  TAction* right = NewAction(u"Right");
  TAction* apart = NewAction(u"Apart");
  for (TAction* a : {left, right, apart}) {
    a->OnExecute = [](TObject*) {};
    a->SetAutoCheck(true);
  }
  left->SetGroupIndex(3), right->SetGroupIndex(3);
  EXPECT_TRUE(left->Execute());
  EXPECT_TRUE(left->Checked());
  EXPECT_TRUE(right->Execute());
  EXPECT_TRUE(right->Checked());
  EXPECT_FALSE(left->Checked());
  EXPECT_TRUE(right->Execute());  // a checked action of a group stays checked
  EXPECT_TRUE(right->Checked());
  apart->Execute();
  apart->Execute();
  EXPECT_FALSE(apart->Checked());  // no group: toggles
  EXPECT_TRUE(right->Checked());

  int runs = 0;
  action->OnExecute = [&](TObject*) { ++runs; };
  action->SetShortCut(ShortCut(VK_F1 + 1, 0));
  action->SecondaryShortCuts().Add(u"Ctrl+Alt+N");
  ZvSimulateKey(VK_F1 + 1);
  ZvSimulateKey('N', 4 | 2);
  ZvSimulateKey('N', 4);
  EXPECT_EQ(runs, 2);
  // A suspended list runs nothing.
  list->SetState(asSuspended);
  EXPECT_FALSE(action->Execute());
  EXPECT_EQ(runs, 2);
}

// A control's own OnClick runs in place of the action; the hint carries the
// shortcut when the application shows shortcuts in hints.
TEST_F(ActionsTest, OwnClickAndHintWithShortCut) {
  int runs = 0, own = 0;
  action->OnExecute = [&](TObject*) { ++runs; };
  box->SetAction(action);
  box->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(action->ActionComponent(), nullptr);
  box->OnClick = [&](TObject*) { ++own; };
  box->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(own, 1);

  action->SetHint(u"Saves");
  action->SetShortCut(ShortCut('S', 4));
  UnicodeString hint = action->Hint();
  EXPECT_TRUE(box->ActionLink()->DoShowHint(hint));
  EXPECT_EQ(hint, u"Saves (Ctrl+S)");
  Application()->HintShortCuts = false;
  hint = action->Hint();
  box->ActionLink()->DoShowHint(hint);
  EXPECT_EQ(hint, u"Saves");
}

// An action going unlinks its clients; a client going unlinks itself.
TEST_F(ActionsTest, LinksFollowTheLifetimes) {
  TMainMenu menu(form);
  TMenuItem* item = Item(menu.Items(), u"");
  auto* solo = new TAction(nullptr);  // another owner: free notification
  solo->SetCaption(u"Solo");
  box->SetAction(solo);
  item->SetAction(solo);
  delete solo;
  EXPECT_EQ(box->Action(), nullptr);
  EXPECT_EQ(item->Action(), nullptr);
  box->Click();
  item->Click();

  item->SetAction(action);
  box->SetAction(action);
  delete item;
  EXPECT_EQ(action->ClientCount(), 1);
  delete box;
  box = nullptr;
  EXPECT_EQ(action->ClientCount(), 0);
  // The list frees its actions.
  delete list;
  list = nullptr;
  EXPECT_EQ(form->FindComponent(u"Save"), nullptr);
}

}  // namespace
