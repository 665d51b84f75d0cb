// The native tab window and the tab and page controls over it: items,
// layout with the fixed metrics, the arrows of an overflowing row, the
// user's change with its notifications, and painting in each style mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "../controls/ControlsFixture.h"
#include "ComCtrls.h"
#include "Styles.h"

namespace {

// The form lives between the base's set-up and teardown and owns the sheets, so tests never delete
// them. The tab controls stand on the stack of each test and are gone before the form.
struct TabsTest : ControlsTest {
  TForm* Form = nullptr;
  void SetUp() override {
    ControlsTest::SetUp();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    delete Form;
    ControlsTest::TearDown();
  }
  // A page control on the form with a sheet per caption.
  std::vector<TTabSheet*> AddSheets(TPageControl& APages, std::initializer_list<const char16_t*> ACaptions) {
    APages.SetParent(Form);
    APages.SetBounds(0, 0, 300, 200);
    std::vector<TTabSheet*> r;
    for (const char16_t* c : ACaptions) {
      r.push_back(new TTabSheet(Form));
      r.back()->SetCaption(c);
      // Joining the control appends the sheet, so positions in the returned vector equal page
      // indexes until a test moves a sheet. The pointers stay valid after such moves, which is why
      // tests go on using the vector.
      r.back()->SetPageControl(&APages);
    }
    return r;
  }
  // A click at a client point of a control.
  static void ClickAt(TControl* AControl, int X, int Y) {
    // The simulated mouse works in screen coordinates, while tab rectangles are in client ones.
    TPoint p = AControl->ClientToScreen(TPoint{X, Y});
    ZvSimulateClick(p.X, p.Y);
  }
};

std::vector<UnicodeString> TabCaptions(TStrings& ATabs) {
  std::vector<UnicodeString> r;
  for (int i = 0; i < ATabs.Count(); ++i) r.push_back(ATabs[i]);
  return r;
}

}  // namespace

// T2, T3.
TEST_F(TabsTest, WindowKeepsItemsAndAnswersItsMessages) {
  // Registers the tab window class. Without it CreateWindowExW has no class to make the window
  // from.
  InitCommonControlsEx(ICC_TAB_CLASSES);
  HWND h = CreateWindowExW(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, Form->Handle());
  ASSERT_NE(h, 0u);
  TCITEMW item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  // Writable arrays, because pszText is a pointer to non-const characters.
  char16_t one[] = u"One", two[] = u"Two";
  item.pszText = one;
  item.lParam = 11;
  // The answer is the index of the new item, so 0 is success here and not a failure.
  EXPECT_EQ(SendMessageW(h, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(SendMessageW(h, TCM_GETCURSEL, 0, 0), 0) << "the first tab becomes the selection";
  item.pszText = two;
  item.lParam = 22;
  EXPECT_EQ(SendMessageW(h, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item)), 1) << "past the end appends";
  EXPECT_EQ(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(h, TCM_SETCURSEL, 1, 0), 0) << "the previous selection";
  // -1 stands for a bad index here, but the same message also answers -1 when nothing was selected
  // before. The next check therefore asks for the selection itself.
  EXPECT_EQ(SendMessageW(h, TCM_SETCURSEL, 5, 0), -1);
  EXPECT_EQ(SendMessageW(h, TCM_GETCURSEL, 0, 0), 1) << "a failed selection changes nothing";
  char16_t buffer[3];
  TCITEMW got;
  got.mask = TCIF_TEXT | TCIF_PARAM;
  got.pszText = buffer;
  // The size counts the closing zero, so three characters leave room for two of "Two".
  got.cchTextMax = 3;
  ASSERT_EQ(SendMessageW(h, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&got)), 1);
  EXPECT_EQ(UnicodeString(buffer), u"Tw") << "cut to the buffer with its zero";
  EXPECT_EQ(got.lParam, 22);
  EXPECT_EQ(SendMessageW(h, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&got)), 0);
  // Layout: "One" is 21 wide plus 2 x 6, the row 21 high from 2 in.
  TRect r;
  ASSERT_EQ(SendMessageW(h, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)), 1);
  EXPECT_EQ(r, Rect(2, 2, 35, 23));
  TRect display = Rect(0, 0, 300, 100);
  SendMessageW(h, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&display));
  // The top is 2 of margin, 21 of row and 1 more, so 24. The other sides lose 4 each: 300 becomes
  // 296 and 100 becomes 96.
  EXPECT_EQ(display, Rect(4, 24, 296, 96));
  SendMessageW(h, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&display));
  EXPECT_EQ(display, Rect(0, 0, 300, 100)) << "true goes back to the window";
  TCHITTESTINFO hit;
  // "One" ends at 35, so 40 falls on the second tab, index 1. The point at 200 further down is
  // right of the last tab.
  hit.pt = TPoint{40, 10};
  EXPECT_EQ(SendMessageW(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
  hit.pt = TPoint{200, 10};
  EXPECT_EQ(SendMessageW(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));
  // Padding and a fixed size change the measures.
  SendMessageW(h, TCM_SETPADDING, 0, MakeLParam(30, 7));
  SendMessageW(h, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  // The text stays 21 wide, and 30 at each side makes 81, so the tab runs from 2 to 83. The
  // vertical padding of 7 makes the row 29 high, down to 31.
  EXPECT_EQ(r, Rect(2, 2, 83, 31));
  SendMessageW(h, TCM_SETITEMSIZE, 0, MakeLParam(50, 18));
  SendMessageW(h, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Height(), 18);
  EXPECT_EQ(r.Width(), 81) << "the width is fixed only with TCS_FIXEDWIDTH";
  // Deleting the selection leaves none.
  EXPECT_EQ(SendMessageW(h, TCM_DELETEITEM, 1, 0), 1);
  EXPECT_EQ(SendMessageW(h, TCM_GETCURSEL, 0, 0), -1);
  // Only one tab is left, so index 1 no longer exists and the same call now fails.
  EXPECT_EQ(SendMessageW(h, TCM_DELETEITEM, 1, 0), 0);
  EXPECT_EQ(SendMessageW(h, TCM_DELETEALLITEMS, 0, 0), 1);
  EXPECT_EQ(SendMessageW(h, TCM_GETROWCOUNT, 0, 0), 0);
}

// T4, T7.
TEST_F(TabsTest, OverflowingRowShowsArrowsAndMultiLineWraps) {
  TTabControl tabs(Form);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 150, 100);
  for (auto* t : {u"Alpha", u"Beta", u"Gamma", u"Delta"}) tabs.Tabs().Add(t);
  auto arrows = [&] {
    // The handle is asked for on each call, because switching to several lines makes a new window
    // and an old handle would be dead.
    auto kids = ZvChildWindows(tabs.Handle());
    return std::count_if(kids.begin(), kids.end(), [](HWND k) { return GetClassNameW(k) == UPDOWN_CLASS; });
  };
  EXPECT_EQ(arrows(), 1);
  EXPECT_EQ(tabs.TabRect(0).Left, 2);
  // Counts tabs, not pixels, relative to the present position: 2 puts "Gamma" at the left edge,
  // then -1 brings back "Beta".
  tabs.ScrollTabs(2);
  EXPECT_EQ(tabs.TabRect(2).Left, 2) << "two tabs scrolled away";
  // Tabs scrolled away keep a rectangle, left of the client area. A caller can't take a rectangle
  // as a sign that the tab is in view.
  EXPECT_LT(tabs.TabRect(0).Right, 0);
  tabs.ScrollTabs(-1);
  EXPECT_EQ(tabs.TabRect(1).Left, 2);
  tabs.SetMultiLine(true);
  EXPECT_EQ(arrows(), 0);
  EXPECT_EQ(tabs.RowCount(), 2);
  EXPECT_EQ(TabCaptions(tabs.Tabs()), (std::vector<UnicodeString>{u"Alpha", u"Beta", u"Gamma", u"Delta"}))
      << "the tabs live through the new window";
  // Each row adds 21 to the top of the display area: 2 + 42 + 1 is 45, against 24 with one row.
  EXPECT_EQ(tabs.DisplayRect().Top, 2 + 2 * 21 + 1);
  tabs.ScrollTabs(1);  // no arrows: nothing
  EXPECT_EQ(tabs.TabRect(0).Left, 2);
}

// T1, T5, T7.
TEST_F(TabsTest, MouseChangeAsksThenNotifies) {
  TTabControl tabs(Form);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 300, 100);
  for (auto* t : {u"One", u"Two", u"Three"}) tabs.Tabs().Add(t);
  Form->Show();
  std::vector<std::string> log;
  bool allow = false;
  tabs.OnChanging = [&](TObject*, bool& AAllow) {
    // Runs before the selection moves, so it logs the old index, while OnChange below logs the new
    // one.
    log.push_back("changing " + std::to_string(tabs.TabIndex()));
    AAllow = allow;
  };
  tabs.OnChange = [&](TObject*) { log.push_back("change " + std::to_string(tabs.TabIndex())); };
  TRect two = tabs.TabRect(1);
  ClickAt(&tabs, two.Left + 3, two.Top + 3);
  EXPECT_EQ(tabs.TabIndex(), 0) << "refused";
  allow = true;
  ClickAt(&tabs, two.Left + 3, two.Top + 3);
  // The refused click left only its question behind. The second click asks again from tab 0 and
  // then goes through.
  EXPECT_EQ(log, (std::vector<std::string>{"changing 0", "changing 0", "change 1"}));
  log.clear();
  tabs.SetTabIndex(2);
  EXPECT_TRUE(log.empty()) << "from code: no event";
  tabs.SetFocus();
  // The arrow key moves from tab 2 to its left neighbour and counts as a change by the user, so
  // both events come.
  ZvSimulateKey(VK_LEFT);
  ZvPump();
  EXPECT_EQ(tabs.TabIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"changing 2", "change 1"}));
}

// T6, T9.
TEST_F(TabsTest, PaintsEachStyleModeAndOwnerDraws) {
  TTestStyle custom;
  TTabControl tabs(Form);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 200, 80);
  tabs.Tabs().Add(u"One");
  tabs.Tabs().Add(u"Two");
  auto paint = [&] {
    TZvRecordingCanvas canvas(200, 80);
    ZvClearStyleDrawLog();
    // The control's corner becomes the origin of the canvas, so the logged rectangles are in
    // client coordinates.
    ZvSetPaintTarget(&canvas, tabs.ClientToScreen(TPoint{0, 0}));
    Form->Show();
    tabs.Repaint();
    ZvSetPaintTarget(nullptr);
    return ZvStyleDrawLog();
  };
  auto log = paint();
  // Comparing rfind at position 0 tests for a prefix: no entry may begin with "DrawElement" while
  // styles are off.
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& l) { return l.rfind("DrawElement", 0) == 0; }));
  TStyleManager::SetSystemStyleEnabled(true);
  // The pane comes first and the tabs over it. It starts at 22 and the tabs end at 23, so they
  // overlap by a pixel and the order shows.
  EXPECT_EQ(paint(), (std::vector<std::string>{"DrawElement Windows Tab 9 0 2,22,198,78",
                                               "DrawElement Windows Tab 1 3 2,2,35,23",
                                               "DrawElement Windows Tab 1 1 35,2,68,23"}));
  tabs.SetStyle(tsButtons);
  EXPECT_EQ(paint(), (std::vector<std::string>{"DrawElement Windows Button 1 3 2,2,35,23",
                                               "DrawElement Windows Button 1 1 35,2,68,23"}))
      << "buttons: the selected one pressed, no pane";
  tabs.SetStyle(tsTabs);
  // A custom style: the tab hook paints, the selected tab last.
  TStyleManager::SetStyle(&custom);
  EXPECT_EQ(paint(), (std::vector<std::string>{"DrawElement Test Tab 9 0 2,22,198,78",
                                               "DrawElement Test Tab 1 1 35,2,68,23",
                                               "DrawElement Test Tab 1 3 2,2,35,23"}));
  std::vector<std::string> drawn;
  tabs.OnDrawTab = [&](TCustomTabControl*, int AIndex, const TRect& R, bool AActive) {
    drawn.push_back(std::to_string(AIndex) + (AActive ? " active " : " ") + std::to_string(R.Left));
  };
  // Owner drawing replaces the drawing of the tabs but keeps the order of whoever paints. Under
  // the custom style's hook the selected tab 0 comes last, in the window's own painting the tabs
  // come by index.
  tabs.SetOwnerDraw(true);
  paint();
  EXPECT_EQ(drawn, (std::vector<std::string>{"1 35", "0 active 2"})) << "owner drawing under the hook";
  drawn.clear();
  // Hands painting back to the window for the next check, and lets go of the style before it is
  // destroyed with this test.
  TStyleManager::SetStyle(nullptr);
  paint();
  EXPECT_EQ(drawn, (std::vector<std::string>{"0 active 2", "1 35"})) << "owner drawing by the window";
}

// T7.
TEST_F(TabsTest, PageControlMapsTabsToPages) {
  TPageControl pages(Form);
  std::vector<std::string> log;
  std::vector<TTabSheet*> sheets = AddSheets(pages, {u"A", u"B", u"C"});
  for (int i = 0; i < 3; ++i) {
    std::string n = U8(sheets[i]->Caption());
    // The name is copied into the handler, so the log keeps the letter even when a caption changes
    // later. The log itself is captured by reference.
    sheets[i]->OnShow = [&log, n](TObject*) { log.push_back("show " + n); };
    sheets[i]->OnHide = [&log, n](TObject*) { log.push_back("hide " + n); };
  }
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(TabCaptions(pages.Tabs()), (std::vector<UnicodeString>{u"A", u"C"}));
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  EXPECT_EQ(sheets[1]->TabIndex(), -1);
  EXPECT_EQ(pages.ActivePage(), sheets[0]);
  Form->Show();
  // The active sheet fills the display area of the 300 by 200 control: 4 off the sides and the
  // bottom, 24 off the top.
  EXPECT_EQ(sheets[0]->BoundsRect(), Rect(4, 24, 296, 196));
  log.clear();
  TRect c = pages.TabRect(1);
  ClickAt(&pages, c.Left + 2, c.Top + 2);
  EXPECT_EQ(pages.ActivePage(), sheets[2]);
  EXPECT_EQ(log, (std::vector<std::string>{"show C", "hide A"}));
  log.clear();
  // Attached only now, which is why the click above logged no "change" although it was a user's
  // change too.
  pages.OnChange = [&](TObject*) { log.push_back("change"); };
  pages.SetFocus();
  ZvSimulateKey(VK_TAB, 4);
  ZvPump();
  EXPECT_EQ(pages.ActivePage(), sheets[0]) << "Ctrl+Tab: the next sheet with a tab, round to the first";
  EXPECT_EQ(log, (std::vector<std::string>{"show A", "hide C", "change"}));
  EXPECT_THROW(sheets[0]->SetPageIndex(3), EListError);
  // The pages become C, A, B. B still has no tab, so the tabs read C, A, and C's new caption goes
  // to tab 0.
  sheets[2]->SetPageIndex(0);
  EXPECT_EQ(TabCaptions(pages.Tabs()), (std::vector<UnicodeString>{u"C", u"A"}));
  sheets[2]->SetCaption(u"C2");
  EXPECT_EQ(pages.Tabs()[0], u"C2");
}

// Making a child's window first makes its parent's, which makes its
// children: the child still gets one window, set up once.
TEST_F(TabsTest, ChildMadeBeforeItsParentGetsOneWindow) {
  TTabControl tabs(Form);
  tabs.SetParent(Form);
  tabs.Tabs().Add(u"One");
  ZvSetMessageLogging(true);
  ZvClearMessageLog();
  // Asking the child first is the point: at this moment neither it nor, through it, the form has
  // been asked for a window by this test.
  HWND h = tabs.Handle();
  ZvSetMessageLogging(false);
  auto kids = ZvChildWindows(Form->Handle());
  EXPECT_EQ(kids, std::vector<HWND>{h});
  auto log = ZvMessageLog();
  // Counted over all windows, so a second set-up would show whether it hit the same window again
  // or another one.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.Msg == TCM_INSERTITEM; }), 1);
  EXPECT_EQ(tabs.Tabs().Count(), 1);
}

// The page control's own rules, which the framework's page control only
// extends: an accelerator picks the tab of an enabled sheet and runs the
// user's sequence, a failing OnShow goes to the application and the page
// switch still happens, a negative page index moves the sheet first.
TEST_F(TabsTest, PageControlAcceleratorsShowFailuresAndPageIndex) {
  TPageControl pages(Form);
  std::vector<TTabSheet*> sheets = AddSheets(pages, {u"&Alpha", u"&Beta", u"&Gamma"});
  Form->Show();
  std::vector<std::string> log;
  pages.OnChange = [&](TObject*) { log.push_back("change"); };
  sheets[1]->SetEnabled(false);
  // The letter belongs to "&Beta", but a tab of a disabled sheet does not count as a match. 0 says
  // that the character was not used.
  EXPECT_EQ(pages.Perform(CM_DIALOGCHAR, 'b'), 0) << "the sheet is disabled";
  EXPECT_EQ(pages.ActivePage(), sheets[0]);
  std::vector<std::string> handled;
  Application()->OnException = [&](TObject*, const std::exception& E) { handled.push_back(E.what()); };
  sheets[2]->OnShow = [](TObject*) { throw EInvalidOperation(u"show failed"); };
  EXPECT_EQ(pages.Perform(CM_DIALOGCHAR, 'g'), 1);
  EXPECT_EQ(pages.ActivePage(), sheets[2]);
  EXPECT_EQ(handled.size(), 1u);
  // The exception from OnShow is handed on inside the switch, so the sequence runs to its end and
  // OnChange still comes.
  EXPECT_EQ(log, std::vector<std::string>{"change"});
  // A negative index counts as the front and raises nothing, unlike an index past the last page.
  sheets[2]->SetPageIndex(-4);
  EXPECT_EQ(TabCaptions(pages.Tabs()), (std::vector<UnicodeString>{u"&Gamma", u"&Alpha", u"&Beta"}));
  EXPECT_EQ(pages.TabIndex(), 0) << "the selection follows its sheet";
  // The handler refers to a local vector, and the application object outlives this test, so it is
  // taken off first.
  Application()->OnException = nullptr;
}
