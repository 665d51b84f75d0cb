// The framework's tab control and page control bases: pages with hidden
// tabs, the order of hooks of a user's change against a change from code,
// the tab list kept when the window goes by WM_NCDESTROY alone, the tab
// padding of the custom look, and the page index checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "../controls/ControlsFixture.h"
#include "uVclPageControl.h"

namespace {

using TLog = std::vector<std::string>;

// A sheet that takes part in page activation and logs every hook.
class TLoggingSheet : public TZvclTabSheet, public IZvFrameControllerTabSheet {
 public:
  // The name serves as caption and as suffix of the log lines, so "OnShow C" belongs to the tab
  // captioned C. The log is only pointed to, so it has to outlive the sheet.
  TLoggingSheet(TComponent* AOwner, const char* AName, TLog* ALog) : TZvclTabSheet(AOwner), fName(AName), fLog(ALog) {
    SetCaption(U16(AName));
    OnShow = [this](TObject*) { fLog->push_back("OnShow " + fName); };
    OnHide = [this](TObject*) { fLog->push_back("OnHide " + fName); };
  }
  void DeactivatePage() override { fLog->push_back("deactivated " + fName); }
  void ActivatePage() override { fLog->push_back("activated " + fName); }
  // No sheet here refuses a change, so a switch that fails in a test has another cause.
  bool CanChange() override { return true; }

 private:
  std::string fName;
  TLog* fLog;
};

// Form is made after the base set-up and deleted before the base teardown. It owns the sheets, so
// they are gone while Log, a member of the fixture, still exists. Page controls that a test keeps
// on its stack die earlier, when the test body ends.
struct PageBaseTest : ControlsTest {
  TForm* Form = nullptr;
  TLog Log;
  void SetUp() override {
    ControlsTest::SetUp();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    delete Form;
    ControlsTest::TearDown();
  }
  // Pages A, B (tab hidden) and C on a shown form.
  TZVclPageControl* ThreePages(TZVclPageControl* APages) {
    APages->SetParent(Form);
    APages->SetBounds(0, 0, 300, 200);
    for (const char* n : {"A", "B", "C"}) (new TLoggingSheet(Form, n, &Log))->SetPageControl(APages);
    // B stays page 1 but loses its tab: pages count A 0, B 1, C 2 while tabs count A 0, C 1. The
    // tests lean on this gap to tell a tab index from a page index.
    APages->Pages(1)->SetTabVisible(false);
    Form->Show();
    // Cleared last, so a test sees only the hooks of its own steps and not those of filling and
    // showing the control.
    Log.clear();
    return APages;
  }
};

std::vector<UnicodeString> Captions(TStrings& ATabs) {
  std::vector<UnicodeString> r;
  for (int i = 0; i < ATabs.Count(); ++i) r.push_back(ATabs[i]);
  return r;
}

}  // namespace

TEST_F(PageBaseTest, HiddenTabsMapTabIndexesToPages) {
  TZVclPageControl pages(Form);
  ThreePages(&pages);
  EXPECT_EQ(Captions(pages.Tabs()), (std::vector<UnicodeString>{u"A", u"C"}));
  struct {
    // Tab 1 shows page 2 because B has no tab. Tab 2 is one past the last tab and gives -1
    // although a page 2 exists, which tells the mapping from one that merely returns its argument.
    int Tab, Page;
  } cases[] = {{0, 0}, {1, 2}, {2, -1}, {-1, -1}, {3, -1}};
  for (auto& c : cases) EXPECT_EQ(pages.TabIndexToPageIndex(c.Tab), c.Page) << "tab " << c.Tab;
  // B, page 1, stays enabled, so a check that took tab 1 for page 1 would wrongly answer true
  // below.
  pages.Pages(2)->SetEnabled(false);
  EXPECT_FALSE(pages.IsTabSelectable(1)) << "looks at C, the page the tab shows";
  pages.Pages(2)->SetEnabled(true);
  EXPECT_TRUE(pages.IsTabSelectable(1));
  pages.SetTabIndex(1);
  EXPECT_EQ(pages.ActivePage(), pages.Pages(2));
  EXPECT_EQ(pages.Pages(2)->TabIndex(), 1);
  EXPECT_EQ(pages.Pages(1)->TabIndex(), -1);
  // With A's tab gone C moves from tab 1 to tab 0: the active sheet is kept and its index is
  // renumbered.
  pages.Pages(0)->SetTabVisible(false);
  EXPECT_EQ(pages.ActivePage(), pages.Pages(2)) << "hiding another sheet's tab keeps the active sheet";
  EXPECT_EQ(pages.TabIndex(), 0);
  pages.Pages(0)->SetTabVisible(true);
  EXPECT_EQ(pages.TabIndex(), 1);
  // Hiding the active last tab selects the new last tab and its sheet.
  pages.Pages(2)->SetTabVisible(false);
  EXPECT_EQ(pages.TabIndex(), 0);
  EXPECT_EQ(pages.ActivePage(), pages.Pages(0));
  // A is active on tab 0, C is still hidden, and B gets its tab back at its place in page order,
  // so the list reads A, B.
  pages.Pages(1)->SetTabVisible(true);
  EXPECT_EQ(pages.ActivePage(), pages.Pages(0)) << "a non-active sheet's tab leaves the active sheet";
  EXPECT_EQ(Captions(pages.Tabs()), (std::vector<UnicodeString>{u"A", u"B"}));
}

TEST_F(PageBaseTest, MouseChangeRunsTheWholeSequenceCodeOnlyThePageSwitch) {
  TZVclPageControl pages(Form);
  ThreePages(&pages);
  pages.OnChanging = [&](TObject*, bool&) { Log.push_back("OnChanging"); };
  pages.OnChange = [&](TObject*) { Log.push_back("OnChange"); };
  TRect c = pages.TabRect(1);
  TPoint p = pages.ClientToScreen(TPoint{c.Left + 3, c.Top + 3});
  ZvSimulateClick(p.X, p.Y);
  // OnChanging comes first, while A is still active. Then A is deactivated, C is shown before A is
  // hidden, and only after OnChange does C get its activation.
  EXPECT_EQ(Log, (TLog{"OnChanging", "deactivated A", "OnShow C", "OnHide A", "OnChange", "activated C"}));
  Log.clear();
  pages.SetActivePage(pages.Pages(0));
  EXPECT_EQ(Log, (TLog{"deactivated C", "OnShow A", "OnHide C"})) << "from code: no activation, no events";
  EXPECT_EQ(pages.TabIndex(), 0);
  Log.clear();
  // Three pages allow 0 to 2. An index outside that raises nothing but leaves no active sheet and
  // no selected tab.
  pages.SetActivePageIndex(7);
  EXPECT_EQ(pages.ActivePage(), nullptr);
  EXPECT_EQ(pages.TabIndex(), -1);
  pages.SetActivePage(pages.Pages(2));
  // The log was not cleared after the index 7 call, so the first two entries come from it and only
  // "OnShow C" from the line above.
  EXPECT_EQ(Log, (TLog{"deactivated A", "OnHide A", "OnShow C"})) << "no deactivation without an active sheet";
  // Ctrl+Tab runs the user's sequence.
  Log.clear();
  pages.SetFocus();
  ZvSimulateKey(VK_TAB, 4);
  ZvPump();
  // C holds the last tab, so the next sheet with a tab is A, round at the start.
  EXPECT_EQ(pages.ActivePage(), pages.Pages(0));
  EXPECT_EQ(Log, (TLog{"OnChanging", "deactivated C", "OnShow A", "OnHide C", "OnChange", "activated A"}));
}

namespace {

// Its window's WM_DESTROY never reaches the base's handling.
class TNcDestroyOnly : public TZVclCustomTabControl {
 public:
  using TZVclCustomTabControl::TZVclCustomTabControl;
  void Dispatch(TMessage& M) override {
    // The qualified call names TWinControl's own version, which skips the handling of every class
    // between it and this one. All other messages take the normal way.
    if (M.Msg == WM_DESTROY)
      TWinControl::Dispatch(M);
    else
      TZVclCustomTabControl::Dispatch(M);
  }
};

class TTallTabs : public TZVclCustomTabControl {
 public:
  using TZVclCustomTabControl::TZVclCustomTabControl;
  // Replaces the height only. The width still comes from the control's own property.
  int DetermineTabHeight() override { return 25; }
};

// The lParam of each TCM_ message of the kind sent to a window.
std::vector<LPARAM> Sent(UINT AMsg, HWND AWnd) {
  std::vector<LPARAM> r;
  // Filtered by window, since the log also holds messages to other windows. The order of sending
  // is kept, and an empty result means that none was sent.
  for (auto& e : ZvMessageLog())
    if (e.Msg == AMsg && e.Wnd == AWnd) r.push_back(e.LParam);
  return r;
}

}  // namespace

TEST_F(PageBaseTest, TeardownByNcDestroyAloneKeepsCaptionsAndSelection) {
  TNcDestroyOnly tabs(Form);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 300, 100);
  // The window exists before the tabs are added, so captions and selection are in it when
  // RecreateWnd takes it away and have to be carried over to the next one.
  tabs.HandleNeeded();
  for (auto* t : {u"One", u"Two", u"Three"}) tabs.Tabs().Add(t);
  tabs.SetTabIndex(2);
  tabs.RecreateWnd();
  EXPECT_TRUE(tabs.HandleAllocated());
  EXPECT_EQ(Captions(tabs.Tabs()), (std::vector<UnicodeString>{u"One", u"Two", u"Three"}));
  EXPECT_EQ(tabs.TabIndex(), 2);
  EXPECT_EQ(ZvTabItems::Count(&tabs), 3) << "in the new window, not only in the saved list";
}

// Each tab is as wide as its caption plus the padding the look asks for,
// so two short captions share a narrow control with no tab scrolled away.
TEST_F(PageBaseTest, FrameworkTabsAreTheirCaptionsPlusThePaddingAndAllShow) {
  TTestStyle custom;
  struct {
    const char* Mode;
    std::function<void()> Switch;
    // Padding of both sides together: 12 is 6 at each side, 30 is 15 at each side.
    int Padding;
  } cases[] = {
      {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }, 12},
      {"custom", [&] { TStyleManager::SetStyle(&custom); }, 30},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    c.Switch();
    TZVclPageControl pages(Form);
    pages.SetParent(Form);
    pages.SetBounds(0, 0, 200, 80);
    // An accelerator's mark is drawn as an underline and takes no room.
    const char16_t* shown[] = {u"Settings", u"Accounts"};
    for (auto* t : {u"&Settings", u"Accounts"}) {
      auto* s = new TZvclTabSheet(Form);
      s->SetCaption(t);
      s->SetPageControl(&pages);
    }
    Form->Show();
    // The row starts 2 in, and each tab begins exactly where the one before it ends.
    int left = 2;
    for (int i = 0; i < 2; ++i) {
      TRect r = pages.TabRect(i);
      EXPECT_EQ(r.Left, left) << "tab " << i;
      EXPECT_EQ(r.Width(), ZvTextMetrics().TextWidth(pages.Font(), shown[i]) + c.Padding) << "tab " << i;
      EXPECT_LE(r.Right, pages.Width() - 2) << "tab " << i << " lies wholly in view";
      left = r.Right;
    }
    // The arrows of an overflowing row are a child window of the up-down class, so counting such
    // children shows whether the row overflowed.
    auto kids = ZvChildWindows(pages.Handle());
    EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](HWND k) { return GetClassNameW(k) == UPDOWN_CLASS; }), 0)
        << "no scroll arrows";
    Form->Hide();
  }
  // The style object lives on this test's stack, so it is deselected before it is destroyed.
  TStyleManager::SetStyle(nullptr);
}

TEST_F(PageBaseTest, PaddingOnlyUnderACustomStyleAndTheDeterminedHeight) {
  TTestStyle custom;
  struct {
    const char* Mode;
    std::function<void()> Switch;
    std::vector<LPARAM> Padding;
    int Height;
  } cases[] = {
      {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }, {}, 21},
      {"custom", [&] { TStyleManager::SetStyle(&custom); }, {MakeLParam(15, 7)}, 29},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    c.Switch();
    TZVclCustomTabControl tabs(Form);
    tabs.Tabs().Add(u"One");
    ZvSetMessageLogging(true);
    // Drops what earlier steps logged. Logging is on only while the window is made, so the
    // messages counted are those of its set-up.
    ZvClearMessageLog();
    tabs.SetParent(Form);
    tabs.HandleNeeded();
    ZvSetMessageLogging(false);
    EXPECT_EQ(Sent(TCM_SETPADDING, tabs.Handle()), c.Padding);
    EXPECT_EQ(tabs.TabRect(0).Height(), c.Height);
  }
  TStyleManager::SetStyle(nullptr);
  // A descendant's height reaches the window and the scaling; the stored
  // width stays as it is.
  TTallTabs tall(Form);
  // Set before there is a window, so the size goes out once, at creation, with the width 40 in the
  // low word and the height 25 in the high word.
  tall.SetTabWidth(40);
  ZvSetMessageLogging(true);
  ZvClearMessageLog();
  tall.SetParent(Form);
  tall.HandleNeeded();
  ZvSetMessageLogging(false);
  EXPECT_EQ(Sent(TCM_SETITEMSIZE, tall.Handle()), (std::vector<LPARAM>{MakeLParam(40, 25)}));
  // Doubling starts from the determined height, as no tab height was ever set here: 25 becomes 50,
  // and the width 40 becomes 80.
  tall.ScaleBy(2, 1);
  EXPECT_EQ(tall.StoredTabHeight(), 50);
  EXPECT_EQ(tall.TabWidth(), 80);
}

TEST_F(PageBaseTest, PageIndexChecksAndMoves) {
  TZVclPageControl pages(Form);
  ThreePages(&pages);
  try {
    // Caught by hand because the text matters too. The range in it counts pages, not tabs: three
    // pages give 0 to 2, the hidden B included.
    pages.Pages(0)->SetPageIndex(5);
    FAIL() << "nothing raised";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"5 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
  }
  // The pages become C, A, B and the tabs C, A. A stays active, so its tab index goes from 0 to 1
  // without a change of sheet.
  pages.Pages(2)->SetPageIndex(0);
  EXPECT_EQ(Captions(pages.Tabs()), (std::vector<UnicodeString>{u"C", u"A"}));
  EXPECT_EQ(pages.ActivePage()->Caption(), u"A");
  EXPECT_EQ(pages.TabIndex(), 1) << "the selection follows its sheet";
  pages.ActivePage()->SetCaption(u"A2");
  EXPECT_EQ(pages.Tabs()[1], u"A2");
  // Tabs at the side need several lines, so this switches MultiLine on by itself. As long as the
  // position stays, switching it off raises, and so does the buttons style. The next checks
  // therefore depend on this call.
  pages.SetTabPosition(tpLeft);
  EXPECT_TRUE(pages.MultiLine());
  EXPECT_THROW(pages.SetMultiLine(false), EListError);
  EXPECT_THROW(pages.SetStyle(tsButtons), EInvalidOperation);
  EXPECT_THROW(pages.SetTabHeight(-1), EInvalidOperation);
}

namespace {

// Logs the two hooks of a user's change.
class THookLog : public TZVclCustomTabControl {
 public:
  THookLog(TComponent* AOwner, TLog* ALog) : TZVclCustomTabControl(AOwner), fLog(ALog) {}
  // Called when the selection has already moved, so the index logged is the new one. The base
  // still runs afterwards.
  void Change() override {
    fLog->push_back("Change " + std::to_string(TabIndex()));
    TZVclCustomTabControl::Change();
  }
  // Replaces the base's refresh altogether and only records that the call came.
  void RefreshTabs() override { fLog->push_back("RefreshTabs"); }

 private:
  TLog* fLog;
};

}  // namespace

TEST_F(PageBaseTest, AcceleratorRunsChangeThenRefreshCodeNeither) {
  THookLog tabs(Form, &Log);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 300, 100);
  tabs.Tabs().BeginUpdate();
  for (auto* t : {u"&One", u"&Two"}) tabs.Tabs().Add(t);
  tabs.Tabs().EndUpdate();
  Form->Show();
  EXPECT_EQ(tabs.Perform(CM_DIALOGCHAR, 't'), 1);
  // The log was not cleared after the set-up, so this also shows that adding tabs and showing the
  // form run neither hook. The lower case 't' found "&Two".
  EXPECT_EQ(Log, (TLog{"Change 1", "RefreshTabs"}));
  Log.clear();
  tabs.SetTabIndex(0);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(tabs.Perform(CM_DIALOGCHAR, 'x'), 0) << "no tab has it";
  TRect one = tabs.TabRect(0);
  // Three different answers: on a caption both flags are set, inside the control but off the tabs
  // there is htNowhere, and left of the client area the set is empty.
  EXPECT_EQ(tabs.GetHitTestInfoAt(one.Left + 2, one.Top + 2), (THitTests{htOnItem, htOnLabel}));
  EXPECT_EQ(tabs.GetHitTestInfoAt(250, 60), THitTests{htNowhere});
  EXPECT_EQ(tabs.GetHitTestInfoAt(-1, 0), THitTests{});
}

TEST_F(PageBaseTest, LoadingActivatesTheLastInsertedThenTheStoredSheet) {
  TZVclPageControl* pages = nullptr;
  {
    // Loading ends when this object goes out of scope at the end of the block. That is why the
    // page control's pointer is declared outside it.
    TComponentLoading loading(Form);
    pages = new TZVclPageControl(Form);
    pages->SetParent(Form);
    for (const char* n : {"A", "B", "C"}) (new TLoggingSheet(Form, n, &Log))->SetPageControl(pages);
    pages->SetActivePage(pages->Pages(1));
    pages->Pages(1)->SetHighlighted(true);
    Log.clear();
  }
  // Two full switches, both made by the end of loading: from B to C, the sheet inserted last, then
  // back to B, which was set as active during loading.
  EXPECT_EQ(Log, (TLog{"deactivated B", "OnShow C", "OnHide B", "deactivated C", "OnShow B", "OnHide C"}));
  EXPECT_EQ(pages->ActivePage(), pages->Pages(1));
  pages->HandleNeeded();
  TCITEMW item;
  item.mask = TCIF_STATE;
  // Limits the answer to the highlight bit, so that the state can be compared for equality.
  item.dwStateMask = TCIS_HIGHLIGHTED;
  pages->Perform(TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.dwState, static_cast<uint32_t>(TCIS_HIGHLIGHTED)) << "the highlight reaches the window made later";
}

TEST_F(PageBaseTest, RefusedFocusKeepsTheActiveSheet) {
  TZVclPageControl pages(Form);
  ThreePages(&pages);
  auto* inner = new TCustomControl(Form);
  inner->SetParent(pages.Pages(0));
  inner->SetTabStop(true);
  // The active control sits inside A, so leaving A means moving the focus out of it first.
  Form->SetActiveControl(inner);
  ASSERT_EQ(Form->ActiveControl(), inner);
  pages.Pages(0)->SetTabStop(false);
  pages.Pages(0)->SetEnabled(false);  // the focus cannot move to the sheet
  Log.clear();
  // The refusal is silent: no exception, and a caller learns of it only by looking at ActivePage.
  pages.SetActivePage(pages.Pages(2));
  EXPECT_EQ(pages.ActivePage(), pages.Pages(0));
  EXPECT_EQ(pages.TabIndex(), 0);
  EXPECT_TRUE(Log.empty()) << "no sheet deactivated";
}

TEST_F(PageBaseTest, TabHeightIsStoredOnlyWithoutACustomStyle) {
  TTestStyle custom;
  TZVclPageControl pages(Form);
  EXPECT_FALSE(pages.IsTabHeightStored()) << "0 is not stored";
  pages.SetTabHeight(30);
  EXPECT_TRUE(pages.IsTabHeightStored());
  TStyleManager::SetStyle(&custom);
  // The height is still 30. Only the question of storing it is answered differently while a custom
  // style is active.
  EXPECT_FALSE(pages.IsTabHeightStored());
  TStyleManager::SetStyle(nullptr);
}

TEST_F(PageBaseTest, RemovingTheActiveSheetActivatesTheNextAndEventFailuresStayInside) {
  TZVclPageControl pages(Form);
  ThreePages(&pages);
  TZvclTabSheet* a = pages.Pages(0);
  pages.Pages(2)->OnShow = [](TObject*) { throw EInvalidOperation(u"show failed"); };
  std::vector<std::string> handled;
  Application()->OnException = [&](TObject*, const std::exception& E) { handled.push_back(E.what()); };
  // The sheet takes itself out of the control when destroyed. B becomes page 0 and C page 1; B is
  // passed over because it has no tab. C's failing OnShow does not stop the removal.
  delete a;
  EXPECT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(pages.ActivePage(), pages.Pages(1)) << "C, the next sheet with a visible tab";
  EXPECT_EQ(handled.size(), 1u) << "the failing OnShow went to the application";
  EXPECT_EQ(Captions(pages.Tabs()), std::vector<UnicodeString>{u"C"});
}

// T5.
TEST_F(PageBaseTest, HotTrackingAndMultiSelectButtons) {
  TStyleManager::SetSystemStyleEnabled(true);
  TZVclCustomTabControl tabs(Form);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 300, 100);
  tabs.SetHotTrack(true);
  for (auto* t : {u"One", u"Two", u"Three"}) tabs.Tabs().Add(t);
  Form->Show();
  TRect two = tabs.TabRect(1);
  TPoint p = tabs.ClientToScreen(TPoint{two.Left + 2, two.Top + 2});
  ZvSimulateMouseMove(p.X, p.Y);
  TZvRecordingCanvas canvas(300, 100);
  ZvClearStyleDrawLog();
  tabs.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(&canvas), PRF_CLIENT);
  auto log = ZvStyleDrawLog();
  ASSERT_EQ(log.size(), 4u);
  // Entry 0 is the pane and one entry per tab follows, so 2 is the second tab. It spans 35 to 68,
  // right after "One". Its state is 2, where an idle tab has 1 and the selected one 3.
  EXPECT_EQ(log[2], "DrawElement Windows Tab 1 2 35,2,68,23") << "the tab under the mouse";
  tabs.SetStyle(tsButtons);
  tabs.SetMultiSelect(true);
  TRect three = tabs.TabRect(2);
  // A click with Ctrl presses a button in addition to the selection, which works only with the
  // buttons style and MultiSelect both on.
  tabs.Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, ZvPointToLParam(three.Left + 2, three.Top + 2));
  TCITEMW item;
  item.mask = TCIF_STATE;
  item.dwStateMask = TCIS_BUTTONPRESSED;
  tabs.Perform(TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.dwState, static_cast<uint32_t>(TCIS_BUTTONPRESSED));
  EXPECT_EQ(tabs.TabIndex(), 0) << "the selection stays";
  tabs.Perform(TCM_DESELECTALL, 0);
  tabs.Perform(TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.dwState, 0u);
}

TEST_F(PageBaseTest, SheetContinuesThePaneUnderAStyle) {
  TZVclPageControl pages(Form);
  ThreePages(&pages);
  TZvclTabSheet* a = pages.Pages(0);
  TZvRecordingCanvas canvas(300, 200);
  auto paint = [&] {
    ZvClearStyleDrawLog();
    // The sheet's own corner becomes the origin of the canvas, so the logged rectangles are
    // relative to the sheet.
    ZvSetPaintTarget(&canvas, a->ClientToScreen(TPoint{0, 0}));
    a->Repaint();
    ZvSetPaintTarget(nullptr);
    return ZvStyleDrawLog();
  };
  EXPECT_TRUE(paint().empty()) << "styles off: nothing";
  TStyleManager::SetSystemStyleEnabled(true);
  // The pane is drawn larger than the sheet so that its border falls outside. A sheet of 292 by
  // 172, grown by 4 at the left and right and by 24 at the top and bottom, gives -4,-24,296,196.
  EXPECT_EQ(paint(), std::vector<std::string>{"DrawElement Windows Tab 9 0 -4,-24,296,196"});
}
