// The framework page control: frames told of page changes, visibility,
// accelerators, categories of actions, navigators, the edit state and the
// active page across a re-created window.
#include <algorithm>

#include "PagesFixture.h"
#include "iZCLDialogs.h"
#include "StdCtrls.h"
#include "uZCLSeparatorAction.h"
#include "uZvDBNavigator.h"

namespace {

// A form that says whether its data are being edited.
class TEditStateForm : public TForm, public virtual IZvEditState {
 public:
  using TForm::TForm;
  // Tests set this directly. The page control finds the state through its owner, so a form of this
  // class has to be passed to Pages().
  bool Editing = false;
  bool IsInEditState() override { return Editing; }
};

// An edit that takes the letters itself.
class THotKeyEdit : public TEdit, public virtual IZvNoProcessTabHotKey {
 public:
  using TEdit::TEdit;
};

// The box of the dark pixels inside R.
TRect InkBox(TZvCanvas& C, const TRect& R) {
  // The box starts inside out, so the first dark pixel sets all four sides. If none is found, it
  // stays that way and its width is negative.
  TRect box{R.Right, R.Bottom, R.Left, R.Top};
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) {
      const TColor p = C.GetPixel(x, y);
      // The three colour bytes add up to 0 for black and 765 for white; a sum above 300 counts as
      // light. A middle grey of 128 each gives 384 and is skipped.
      if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) > 300) continue;
      box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
      // Right and Bottom lie one past the last dark pixel: a single one at x = 5 gives Left 5,
      // Right 6 and a width of 1.
      box.Right = std::max(box.Right, x + 1), box.Bottom = std::max(box.Bottom, y + 1);
    }
  return box;
}

// Gives each sheet a frame double that writes its calls into the same log as OnChange, so one
// comparison checks the order of both. Each test calls Pages() itself, since one of them needs a
// different owner.
class ZvPageControlTest : public PagesTest {
 protected:
  // Pages A, B, C with frames; B active.
  TZvPageControl* Pages(TComponent* AOwner = nullptr) {
    // AOwner changes only the owner; the parent is the fixture's form either way.
    pc = new TZvPageControl(AOwner ? AOwner : form);
    pc->SetBounds(10, 10, 400, 250);
    pc->SetParent(form);
    pc->SetName(u"pcFrames");
    const char16_t* captions[] = {u"&Alfa", u"&Beta", u"&Cyril"};
    int i = 0;
    for (const char16_t* n : {u"tsA", u"tsB", u"tsC"}) {
      auto* s = Sheet<TZvTabSheet>(pc, n, captions[i++]);
      // n + 2 skips the "ts" of the sheet's name, so the frame of tsA appears in the log as "A".
      auto frame = MakeObj<TFrameDouble>(U8(UnicodeString(n + 2)), &log);
      frames.push_back(frame.get());
      s->SetFrameController(IRef<IZvFrameController>(frame));
      sheets.push_back(s);
    }
    // B is activated before OnChange is attached and the log is cleared last, so each test starts
    // with B active and an empty log.
    pc->SetActivePage(sheets[1]);
    pc->OnChange = [this](TObject*) { log.push_back("OnChange"); };
    log.clear();
    return pc;
  }
  TZvPageControl* pc = nullptr;
  std::vector<TZvTabSheet*> sheets;
  std::vector<TFrameDouble*> frames;
};

TEST_F(ZvPageControlTest, ShowingAPageLeavesTheOldFrameThenEntersTheNew) {
  Pages();
  EXPECT_TRUE(pc->ShowPage(sheets[2]));
  EXPECT_EQ(log, (std::vector<std::string>{"Deactivate B", "OnChange", "Activate C"}));
  log.clear();
  // Asking for the page that is already active succeeds, but neither the frames nor OnChange hear
  // of it.
  EXPECT_TRUE(pc->ShowPage(sheets[2]));
  EXPECT_TRUE(log.empty());
  // The refusal comes before anything is told: the page stays, and the old frame gets no
  // Deactivate.
  pc->OnChanging = [](TObject*, bool& AAllow) { AAllow = false; };
  EXPECT_FALSE(pc->ShowPage(sheets[0]));
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  EXPECT_TRUE(log.empty());
  // Through the component layer's request the same way.
  pc->OnChanging = nullptr;
  EXPECT_TRUE(pc->ZvSetActivePage(static_cast<TZCLTabSheet*>(sheets[0])));
  EXPECT_EQ(log, (std::vector<std::string>{"Deactivate C", "OnChange", "Activate A"}));
  // A null page must raise an assertion whose text names the unit; FAIL is reached only when
  // nothing is thrown.
  try {
    pc->ShowPage(nullptr);
    FAIL() << "no assertion";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"Assertion failure"), UnicodeString::npos);
    EXPECT_NE(e.Message().find(u"uZvPageControl"), UnicodeString::npos) << U8(e.Message());
  }
}

TEST_F(ZvPageControlTest, CodeDeactivatesTheIndexActivates) {
  Pages();
  // SetActivePage tells only the frame being left, while SetActivePageIndex also enters the new
  // one. Neither calls OnChange, unlike ShowPage.
  pc->SetActivePage(sheets[2]);
  EXPECT_EQ(log, std::vector<std::string>{"Deactivate B"});
  log.clear();
  pc->SetActivePageIndex(0);
  EXPECT_EQ(log, (std::vector<std::string>{"Deactivate C", "Activate A"}));
}

TEST_F(ZvPageControlTest, HidingTheActiveSheetMovesBackUnlessRefused) {
  Pages();
  pc->ShowPage(sheets[2]);
  EXPECT_TRUE(pc->SetPageVisible(sheets[2], false));
  EXPECT_EQ(pc->ActivePage(), sheets[1]);
  EXPECT_FALSE(sheets[2]->TabVisible());
  // False means that nothing was changed: here because C is hidden already, below because
  // OnSetPageVisible refuses.
  EXPECT_FALSE(pc->SetPageVisible(sheets[2], false));
  pc->OnSetPageVisible = [](TObject*, TZvTabSheet*, bool& ACan) { ACan = false; };
  EXPECT_FALSE(pc->SetPageVisible(sheets[2], true));
  EXPECT_FALSE(sheets[2]->TabVisible());
  EXPECT_EQ(pc->ActivePage(), sheets[1]);
}

TEST_F(ZvPageControlTest, AnAcceleratorSwitchesUnlessTheActiveControlTakesLetters) {
  Pages();
  // With B's tab gone, C is sheet 2 but the second tab shown, so the accelerator must not mix up
  // the two ways of counting.
  sheets[1]->SetTabVisible(false);
  pc->SetActivePage(sheets[0]);
  pc->Perform(CM_DIALOGCHAR, u'C', 0);
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  auto* edit = Place<THotKeyEdit>(10, 300, 100, 21);
  edit->SetFocus();
  // "A" would match the caption &Alfa, but the focused edit takes letters itself, so the message
  // returns 0 and the page stays.
  EXPECT_EQ(pc->Perform(CM_DIALOGCHAR, u'A', 0), 0);
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
}

TEST_F(ZvPageControlTest, CategoriesNameTheSheetsOfAnAction) {
  Pages();
  struct {
    const char16_t* Categories;
    // Expected answers for tsA, tsB and tsC in turn.
    bool A, B, C;
  } cases[] = {
      {u"*", true, true, true},         {u"tsA; tsB", true, true, false}, {u"TSC", false, false, true},
      {u"tsA|tsC(x)", true, false, true}, {u"", false, false, false},     {u"; ,", false, false, false},
  };
  // Names match whatever their case and may be parted by ";" or "|"; the bracket in "tsA|tsC(x)"
  // does not keep tsC from matching. An empty text or one of separators alone names no sheet, and
  // "*" names them all.
  for (auto k : cases) {
    EXPECT_EQ(ZvComparePageWithCategory(sheets[0], k.Categories), k.A) << U8(k.Categories);
    EXPECT_EQ(ZvComparePageWithCategory(sheets[1], k.Categories), k.B) << U8(k.Categories);
    EXPECT_EQ(ZvComparePageWithCategory(sheets[2], k.Categories), k.C) << U8(k.Categories);
  }
  // The bound controller shows the actions of the active page only.
  auto* list = new TActionList(form);
  auto add = [&](const char16_t* AName, const char16_t* ACategory) {
    auto* a = new TZCLAction(form);
    a->SetName(AName);
    a->SetCaption(AName);
    a->SetCategory(ACategory);
    a->SetActionList(list);
  };
  add(u"acEvery", u"*");
  add(u"acAB", u"tsA;tsB");
  add(u"acC", u"tsC");
  auto* box = Place<TZvControlBox>(420, 10, 80, 200);
  auto* controller = new TZvActionListController(form);
  controller->SetControlBox(box);
  controller->SetActionList(list);
  pc->SetActionListController(controller);
  // B is active, so acEvery and acAB count and acC does not.
  EXPECT_EQ(controller->Controls().Count(), 2);
  pc->ShowPage(sheets[2]);
  ASSERT_EQ(controller->Controls().Count(), 2);
  // The count is 2 on page C as well, so the name is what proves that acAB gave way to acC.
  EXPECT_EQ(controller->Controls()[1]->Name(), u"CacC");
  // Without an active page only the actions of every page stay.
  pc->SetActivePage(nullptr);
  controller->RefreshActions();
  ASSERT_EQ(controller->Controls().Count(), 1);
  EXPECT_EQ(controller->Controls()[0]->Name(), u"CacEvery");
  // Unbinding leaves every action to the controller.
  pc->SetActionListController(nullptr);
  EXPECT_EQ(controller->Controls().Count(), 3);
}

TEST_F(ZvPageControlTest, ARecreatedWindowKeepsTheActivePage) {
  Pages();
  pc->ShowPage(sheets[2]);
  // A window has to exist before it can be re-created.
  pc->HandleNeeded();
  pc->RecreateWnd();
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  // Checked beside ActivePage so that the selected tab and the shown page are known to agree.
  EXPECT_EQ(pc->TabIndex(), 2);
}

TEST_F(ZvPageControlTest, NavigatorsShowOnTheActivePageOnly) {
  Pages();
  auto* navA = Place<TZvCustomDBNavigator>(0, 0, 100, 25, sheets[0]);
  auto* panel = Place<TZCLPanel>(0, 0, 200, 100, sheets[2]);
  // This navigator sits in a panel on the sheet, so looking at the sheet's direct children alone
  // would miss it.
  auto* navC = Place<TZvCustomDBNavigator>(0, 0, 100, 25, panel);
  pc->ShowPage(sheets[2]);
  EXPECT_FALSE(navA->Visible());
  EXPECT_TRUE(navC->Visible());
  pc->ShowPage(sheets[0]);
  EXPECT_TRUE(navA->Visible());
  EXPECT_FALSE(navC->Visible());
}

TEST_F(ZvPageControlTest, OutsideTheEditStateTheActiveFrameIsReadOnly) {
  auto* owner = new TEditStateForm(form);
  Pages(owner);
  pc->ShowPage(sheets[2]);
  // The frame learns its state after OnChange but before Activate, so it is already read-only when
  // it is entered. The trailing 1 means read-only; the 0 further down means editable.
  EXPECT_EQ(log, (std::vector<std::string>{"Deactivate B", "OnChange", "ReadOnly C 1", "Activate C"}));
  owner->Editing = true;
  log.clear();
  pc->ShowPage(sheets[0]);
  EXPECT_EQ(log, (std::vector<std::string>{"Deactivate C", "OnChange", "ReadOnly A 0", "Activate A"}));
}

TEST_F(ZvPageControlTest, TheOwnPainterTurnsSideCaptions) {
  Pages();
  // Asserts as long as no side position has been set; the loop therefore sets the position before
  // each call.
  EXPECT_THROW(pc->SetOwnerDrawTabs(), EAssertionFailed);
  TZvPictureFonts fonts;
  for (TTabPosition side : {tpLeft, tpRight}) {
    pc->SetTabPosition(side);
    pc->SetOwnerDrawTabs();
    ZvPump();
    TZvCanvas canvas(pc->Width(), pc->Height());
    ZvPaintControl(pc, canvas);
    // "Cyril" runs down the tab: its ink is taller than wide.
    const TRect ink = InkBox(canvas, pc->TabRect(2));
    // Upright text would be wider than tall. The second check is needed for a tab without ink: at
    // 100 wide and 30 high the inside-out box gives -30 > -200, which passes this one.
    EXPECT_GT(ink.Height(), 2 * ink.Width()) << side;
    EXPECT_GT(ink.Width(), 0) << side;
  }
}

TEST_F(ZvPageControlTest, EnteringAPageFocusesItsChosenControl) {
  Pages();
  auto* first = Place<TEdit>(10, 10, 100, 21, sheets[2]);
  // Placed second on the sheet, so focusing simply the first control would not pass.
  auto* chosen = Place<TEdit>(10, 40, 100, 21, sheets[2]);
  Place<TEdit>(10, 10, 100, 21, sheets[0]);
  auto* outside = Place<TEdit>(10, 300, 100, 21);
  std::vector<std::string> entered;
  chosen->OnEnter = [&](TObject*) { entered.push_back("chosen"); };
  pc->OnGetFirstFocus = [&](TObject*, TZvTabSheet* ASheet, TWinControl*& AControl) {
    if (ASheet == sheets[2]) AControl = chosen;
    if (ASheet == sheets[0]) AControl = first;  // not on that page: ignored
  };
  pc->ShowPage(sheets[2]);
  EXPECT_EQ(form->ActiveControl(), chosen);
  // Exactly one entry: the focus must reach the control once, not twice.
  EXPECT_EQ(entered, std::vector<std::string>{"chosen"});
  // The focus outside the page control stays where it is.
  outside->SetFocus();
  pc->ShowPage(sheets[0]);
  EXPECT_EQ(form->ActiveControl(), outside);
}

TEST_F(ZvPageControlTest, TheOnlyShownSheetWithoutTabStandsForTheActivePage) {
  Pages();
  pc->SetActivePage(nullptr);
  EXPECT_EQ(ZvGetActivePage(pc), nullptr);
  // The sheet is shown without a tab while ActivePage is null; ZvGetActivePage then answers with
  // this sheet.
  sheets[0]->SetTabVisible(false);
  sheets[0]->SetVisible(true);
  EXPECT_EQ(ZvGetActivePage(pc), sheets[0]);
  EXPECT_TRUE(ZvIsActivePage(pc, sheets[0]));
  EXPECT_FALSE(ZvIsActivePage(pc, sheets[1]));
  // Showing it changes nothing.
  log.clear();
  // The sheet already stands for the active page, so the call succeeds without telling its frame.
  EXPECT_TRUE(pc->ShowPage(sheets[0]));
  EXPECT_TRUE(log.empty());
  EXPECT_THROW(ZvGetActivePage(nullptr), EAssertionFailed);
}

TEST_F(ZvPageControlTest, InAModalDialogLookSheetsGetNoMargins) {
  class TDialogLookPanel : public TZCLPanel, public virtual IZvModalDialogLook {
   public:
    using TZCLPanel::TZCLPanel;
  };
  auto* dialog = Place<TDialogLookPanel>(0, 0, 420, 300);
  Pages();
  // The dialog look comes from the parent, so the control is moved into the panel before the page
  // is shown.
  pc->SetParent(dialog);
  pc->ShowPage(sheets[2]);
  EXPECT_FALSE(sheets[2]->AlignWithMargins());
  EXPECT_TRUE(pc->InModalDialogLook());
}

TEST_F(ZvPageControlTest, FramesGoWithTheirSheets) {
  Pages();
  delete sheets[0];
  // B is active, so A's frame gets no Deactivate; deleting the sheet only disposes of it.
  EXPECT_EQ(log, std::vector<std::string>{"Dispose A"});
}

}  // namespace
