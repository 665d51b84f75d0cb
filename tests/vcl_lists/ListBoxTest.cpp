// List boxes: item geometry, the native messages, selection by the user,
// owner drawing through the parent and type-ahead on the platform clock.
#include "ListsFixture.h"

namespace {

class ListBoxTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    box = Add<TListBox>(10, 10, 121, 97);
    box->OnClick = [this](TObject*) { ++clicks; };
  }
  void Fill(int N) {
    for (int i = 0; i < N; ++i) box->Items()->Add(u"item" + U16(std::to_string(i)));
  }
  // The type-ahead's list, shown and focused.
  void ShowFocusedAlphabet() {
    for (const char16_t* s : {u"Alpha", u"beta", u"Bravo", u"charlie"}) box->Items()->Add(s);
    ShowForm();
    box->SetFocus();
  }
  std::string SelectedItems() {
    std::string r;
    for (int i = 0; i < box->Count(); ++i)
      if (box->Selected(i)) r += std::to_string(i);
    return r;
  }
  TListBox* box = nullptr;
  int clicks = 0;
};

}  // namespace

TEST_F(ListBoxTest, ItemAtPosFollowsRowsTopIndexAndColumns) {
  Fill(12);
  box->SetItemHeight(18);
  EXPECT_EQ(box->ItemHeight(), 18);
  struct Case {
    int Top, Columns, X, Y;
    bool Existing;
    int Expected;
  } cases[] = {
      {0, 0, 5, 40, true, 2},   {0, 0, 5, 0, true, 0},       {0, 0, 5, 17, true, 0},  {0, 0, 5, 18, true, 1},
      {1, 0, 5, 40, true, 3},   {0, 0, 5, -1, false, -1},    {0, 0, 200, 40, false, -1},
      {0, 2, 70, 0, true, 5},   {0, 2, 70, 40, true, 7},     {0, 2, 5, 95, true, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.Top << " columns " << c.Columns << " at " << c.X << "," << c.Y);
    box->SetColumns(c.Columns);
    box->SetTopIndex(c.Top);
    EXPECT_EQ(box->ItemAtPos(TPoint{c.X, c.Y}, c.Existing), c.Expected);
  }
  // Past the last item inside the client area: -1, or Count when asked.
  box->SetColumns(0);
  box->SetTopIndex(0);
  box->Items()->Clear();
  Fill(3);
  EXPECT_EQ(box->ItemAtPos(TPoint{5, 60}, true), -1);
  EXPECT_EQ(box->ItemAtPos(TPoint{5, 60}, false), 3);
  EXPECT_EQ(box->ItemRect(1), Rect(0, 18, 121, 36));
  EXPECT_EQ(box->Perform(LB_SETITEMHEIGHT, 0, 0), LB_ERR);
  EXPECT_EQ(box->Perform(LB_SETITEMHEIGHT, 0, 256), LB_ERR);
  EXPECT_EQ(box->ItemHeight(), 18);
}

// The native part keeps items with their data, sorted when asked; bad
// indexes answer LB_ERR and raise through the items and Selected.
TEST_F(ListBoxTest, NativeMessagesKeepItemsAndAnswerErrors) {
  TObject one, two;
  box->Items()->AddObject(u"Pear", &two);
  box->Items()->InsertObject(0, u"apple", &one);
  EXPECT_EQ(box->Perform(LB_GETITEMDATA, 0), reinterpret_cast<LRESULT>(&one));
  EXPECT_EQ(box->Items()->Objects(1), &two);
  EXPECT_EQ(box->Perform(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"PE")), 1);
  EXPECT_EQ(box->Perform(LB_FINDSTRING, 1, reinterpret_cast<LPARAM>(u"p")), 1) << "wraps past the end";
  EXPECT_EQ(box->Perform(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"APPLE")), 0);
  EXPECT_EQ(box->Items()->IndexOf(u"pe"), -1);
  for (UINT msg : {LB_GETTEXTLEN, LB_GETITEMDATA, LB_DELETESTRING, LB_GETSEL, LB_SETTOPINDEX})
    EXPECT_EQ(box->Perform(msg, 5), LB_ERR) << msg;
  EXPECT_THROW(box->Items()->Get(2), EListError);
  char16_t buffer[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(box->Perform(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_EQ(UnicodeString(buffer), u"Pear") << "closed by a zero";
  EXPECT_EQ(box->Perform(LB_ADDSTRING, 0, 0), 2) << "no text is an empty one";
  box->Items()->Delete(2);
  EXPECT_THROW(box->Selected(-1), EListError);
  EXPECT_EQ(box->SelCount(), -1) << "a single-selection box counts none";

  // Items live in the control: a new window keeps them and the current
  // item, but forgets a multiple selection.
  ShowForm();
  box->SetItemIndex(1);
  HWND before = box->Handle();
  box->SetMultiSelect(true);
  EXPECT_NE(box->Handle(), before);
  EXPECT_EQ(GetClassNameW(box->Handle()), u"LISTBOX");
  EXPECT_EQ(box->Items()->Text(), u"apple\r\nPear\r\n");
  EXPECT_EQ(box->ItemIndex(), 1);
  box->SelectAll();
  EXPECT_EQ(SelectedItems(), "01");
  int picked[4] = {-1, -1, -1, -1};
  EXPECT_EQ(box->Perform(LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(picked)), 1);
  EXPECT_EQ(box->Perform(LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(picked)), 2);
  EXPECT_EQ(picked[1], 1);
  box->RecreateWnd();
  EXPECT_EQ(SelectedItems(), "");
  EXPECT_EQ(box->ItemIndex(), 1);
  box->SetMultiSelect(false);
  EXPECT_EQ(SelectedItems(), "1") << "a single selection takes the current item";
  EXPECT_EQ(box->Perform(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"a")), 0);
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(clicks, 0) << "changes by code send no notification";

  box->SetSorted(true);
  box->Items()->Add(u"banana");
  EXPECT_EQ(box->Items()->Text(), u"apple\r\nbanana\r\nPear\r\n");
  EXPECT_EQ(box->Items()->Objects(2), &two);
  // A changed text keeps the item's data and moves it to its sorted place.
  box->Items()->SetStrings(0, u"zucchini");
  EXPECT_EQ(box->Items()->CommaText(), u"banana,Pear,zucchini");
  EXPECT_EQ(box->Items()->Objects(2), &one);
  EXPECT_THROW(box->Items()->Insert(0, u"x"), EListError);
}

// Extended selection: a click selects one, Shift+click the range from the
// anchor, Ctrl+click toggles and moves the anchor. Without it a click
// toggles; a single-selection box selects what is clicked.
TEST_F(ListBoxTest, ClicksSelectByTheKeysHeld) {
  Fill(6);
  box->SetItemHeight(10);
  box->SetMultiSelect(true);
  ShowForm();
  auto click = [&](int AItem, TShiftState AShift = 0) {
    clock.Advance(1000);
    ClickAt(box, 5, AItem * 10 + 5, AShift);
  };
  click(1);
  click(4, 1);
  EXPECT_EQ(SelectedItems(), "1234");
  EXPECT_EQ(box->SelCount(), 4);
  click(2, 4);
  EXPECT_EQ(SelectedItems(), "134");
  click(0, 1);
  EXPECT_EQ(SelectedItems(), "012") << "the range runs from the moved anchor";
  click(5);
  EXPECT_EQ(SelectedItems(), "5");
  EXPECT_EQ(box->ItemIndex(), 5);
  EXPECT_EQ(clicks, 5);

  box->SetExtendedSelect(false);
  EXPECT_EQ(SelectedItems(), "") << "the new window forgot the selection";
  click(1);
  click(3);
  click(1);
  EXPECT_EQ(SelectedItems(), "3");

  box->SetMultiSelect(false);
  click(2);
  click(4, 1);
  EXPECT_EQ(SelectedItems(), "4");
  EXPECT_EQ(box->ItemIndex(), 4);
}

TEST_F(ListBoxTest, KeysMoveTheSelection) {
  Fill(10);
  box->SetItemHeight(20);  // four rows and a bit show
  ShowForm();
  box->SetFocus();
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    int Index, Top;
  } cases[] = {
      {VK_DOWN, 0, 0, 0}, {VK_DOWN, 0, 1, 0}, {VK_END, 0, 9, 6}, {VK_PRIOR, 0, 6, 6},
      {VK_HOME, 0, 0, 0}, {VK_UP, 0, 0, 0},   {VK_NEXT, 0, 3, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Key);
    ZvSimulateKey(c.Key, c.Shift);
    EXPECT_EQ(box->ItemIndex(), c.Index);
    EXPECT_EQ(box->TopIndex(), c.Top);
  }
  box->SetMultiSelect(true);
  box->SetFocus();
  ZvSimulateKey(VK_DOWN, 1);
  ZvSimulateKey(VK_DOWN, 1);
  EXPECT_EQ(SelectedItems(), "345");

  // Rows of their own heights: a page is the rows shown (three of 30
  // pixels in 97), not what the box's item height would fit.
  box->SetMultiSelect(false);
  box->Clear();
  box->SetStyle(lbOwnerDrawVariable);
  box->SetItemHeight(13);
  box->OnMeasureItem = [](TWinControl*, int, int& Height) { Height = 30; };
  Fill(20);
  box->SetItemIndex(0);
  box->SetFocus();
  for (auto [key, index, top] : {std::tuple{VK_NEXT, 2, 0}, {VK_NEXT, 4, 2}, {VK_NEXT, 6, 4}, {VK_PRIOR, 4, 4},
                                 {VK_PRIOR, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << key << " to " << index);
    ZvSimulateKey(key);
    EXPECT_EQ(box->ItemIndex(), index);
    EXPECT_EQ(box->TopIndex(), top);
  }
}

// The window's bar follows items, top item and page, shows only when
// something is hidden, and its requests move the top item.
TEST_F(ListBoxTest, ScrollBarFollowsTheItems) {
  ShowForm();
  auto bar = [&] {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(box->Handle(), SB_VERT, si);
    bool shown = (GetWindowLongPtrW(box->Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    return std::to_string(si.nMax) + "/" + std::to_string(si.nPage) + "@" + std::to_string(si.nPos) +
           (shown ? " shown" : " hidden");
  };
  Fill(3);
  EXPECT_EQ(bar(), "2/3@0 hidden") << "the page is at most the range";
  EXPECT_EQ(box->ClientWidth(), 121);
  Fill(17);
  EXPECT_EQ(bar(), "19/7@0 shown");
  EXPECT_EQ(box->ClientWidth(), 121 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(box->ItemRect(0).Right, box->ClientWidth()) << "rows stop at the bar";
  struct Case {
    WPARAM Request;
    int Top;
  } cases[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 8}, {SB_BOTTOM, 13}, {SB_PAGEDOWN, 13}, {SB_LINEUP, 12}, {SB_TOP, 0}};
  for (auto& c : cases) {
    SendMessageW(box->Handle(), WM_VSCROLL, c.Request, 0);
    EXPECT_EQ(box->TopIndex(), c.Top) << c.Request;
  }
  box->SetItemIndex(19);
  EXPECT_EQ(bar(), "19/7@13 shown") << "moving the caret into view moves the bar";
  // A press on the bar's lower arrow scrolls a row.
  box->SetTopIndex(0);
  TPoint arrow = box->ClientToScreen(TPoint{box->Width() - 5, box->Height() - 5});
  ZvSimulateClick(arrow.X, arrow.Y);
  EXPECT_EQ(box->TopIndex(), 1);
  // Columns scroll sideways, a column a line.
  box->SetColumns(2);
  EXPECT_EQ(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_HSCROLL);
  int rows = (97 - GetSystemMetrics(SM_CYHSCROLL)) / 13;
  SendMessageW(box->Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box->TopIndex(), rows);
  box->SetColumns(0);
  box->Items()->Clear();
  EXPECT_EQ(bar(), "0/1@0 hidden");
}

TEST_F(ListBoxTest, WheelScrollsThreeRowsANotch) {
  Fill(20);
  ShowForm();
  box->SetFocus();
  TPoint p = box->ClientToScreen(TPoint{5, 5});
  ZvSimulateMouseWheel(-2 * WHEEL_DELTA, p.X, p.Y);
  EXPECT_EQ(box->TopIndex(), 6);
  ZvSimulateMouseWheel(5 * WHEEL_DELTA, p.X, p.Y);
  EXPECT_EQ(box->TopIndex(), 0);
  // A handler that takes the wheel keeps the box where it is.
  box->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = true; };
  ZvSimulateMouseWheel(-WHEEL_DELTA, p.X, p.Y);
  EXPECT_EQ(box->TopIndex(), 0);
}

// The focused box frames its caret item, owner-drawn or not.
TEST_F(ListBoxTest, FocusFrameOnTheCaretItem) {
  Fill(3);
  box->SetTabStop(false);  // the form's first focus passes it by
  ShowForm();
  box->SetItemIndex(1);
  auto frames = [&] {
    TZvRecordingCanvas canvas(121, 97);
    box->PaintTo(&canvas);
    std::vector<std::string> r;
    for (auto& c : canvas.Calls)
      if (c.rfind("Polyline", 0) == 0) r.push_back(c.substr(0, c.find(" #")));
    return r;
  };
  EXPECT_TRUE(frames().empty()) << "not focused";
  box->SetFocus();
  std::vector<std::string> expected{"Polyline 0,13 120,13 120,25 0,25 0,13"};
  EXPECT_EQ(frames(), expected);
  box->SetStyle(lbOwnerDrawFixed);
  box->SetItemHeight(13);
  box->SetFocus();
  EXPECT_EQ(frames(), expected);
}

// Owner-drawn rows are measured and drawn through the parent, which
// reflects the requests back to the box.
TEST_F(ListBoxTest, OwnerDrawMeasuresAndDrawsThroughTheParent) {
  box->SetStyle(lbOwnerDrawVariable);
  box->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 * (Index + 1); };
  std::vector<std::string> drawn;
  box->OnDrawItem = [&](TWinControl*, int Index, TRect R, TOwnerDrawState State) {
    drawn.push_back(std::to_string(Index) + " " + std::to_string(R.Top) + "-" + std::to_string(R.Bottom) +
                    ((State & ODS_SELECTED) ? " selected" : ""));
  };
  ShowForm();
  ZvClearMessageLog();
  ZvSetMessageLogging(true);
  Fill(3);
  box->SetItemIndex(1);
  TZvRecordingCanvas canvas(121, 97);
  box->PaintTo(&canvas);
  ZvSetMessageLogging(false);
  EXPECT_EQ(drawn, (std::vector<std::string>{"0 0-10", "1 10-30 selected", "2 30-60"}));
  EXPECT_EQ(box->ItemRect(2), Rect(0, 30, 121, 60));
  EXPECT_EQ(box->ItemAtPos(TPoint{5, 29}, true), 1);
  int measured = 0, reflected = 0;
  for (auto& e : ZvMessageLog()) {
    measured += e.Msg == CN_MEASUREITEM && e.Wnd == box->Handle();
    reflected += e.Msg == CN_DRAWITEM && e.Wnd == box->Handle();
  }
  EXPECT_EQ(measured, 3);
  EXPECT_EQ(reflected, 3);

  // Without a handler a fixed owner-drawn box draws the texts itself, the
  // selected one in the highlight colours.
  box->OnDrawItem = nullptr;
  box->SetStyle(lbOwnerDrawFixed);
  TZvRecordingCanvas plain(121, 97);
  box->PaintTo(&plain);
  auto texts = std::count_if(plain.Calls.begin(), plain.Calls.end(),
                             [](const std::string& l) { return l.find("item") != std::string::npos; });
  EXPECT_EQ(texts, 3);
}

// A descendant that makes its window owner-drawn gets every item through
// DrawItem, as the window's style decides.
TEST_F(ListsTest, WindowStyleMakesItemsOwnerDrawn) {
  class TColouredList : public TListBox {
   public:
    using TListBox::TListBox;
    std::vector<int> Drawn;

   protected:
    void CreateParams(TCreateParams& P) override {
      TListBox::CreateParams(P);
      P.Style |= LBS_OWNERDRAWFIXED;
    }
    void DrawItem(int Index, TRect R, TOwnerDrawState S) override {
      Drawn.push_back(Index);
      TListBox::DrawItem(Index, R, S);
    }
  };
  auto* box = Add<TColouredList>(0, 0, 121, 97);
  box->Items()->SetCommaText(u"a,b");
  ShowForm();
  box->Drawn.clear();
  TZvRecordingCanvas canvas(121, 97);
  box->PaintTo(&canvas);
  EXPECT_EQ(box->Drawn, (std::vector<int>{0, 1}));
  EXPECT_EQ(box->Style(), lbStandard);
}

// Typed letters within the delay extend the search; a pause starts a new
// one. The search ignores case.
TEST_F(ListBoxTest, TypeAheadWaitsOnThePlatformClock) {
  ShowFocusedAlphabet();
  ZvSimulateText(u"b");
  EXPECT_EQ(box->ItemIndex(), 1);
  clock.Advance(400);
  ZvSimulateText(u"R");
  EXPECT_EQ(box->ItemIndex(), 2);
  clock.Advance(500);
  ZvSimulateText(u"c");
  EXPECT_EQ(box->ItemIndex(), 3);
  clock.Advance(100);
  ZvSimulateText(u"x");
  EXPECT_EQ(box->ItemIndex(), 3) << "no item starts with cx";
  EXPECT_EQ(clicks, 3);
}

// Backspace takes back the last typed letter; with none left to search
// by it moves nothing, so the user's item stays chosen.
TEST_F(ListBoxTest, BackspaceWithNothingLeftToSearchKeepsTheChosenItem) {
  ShowFocusedAlphabet();
  ZvSimulateText(u"br");
  ASSERT_EQ(box->ItemIndex(), 2);
  ZvSimulateKey(VK_BACK);
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(box->ItemIndex(), 1) << "b finds beta, then nothing is searched for";
  ZvSimulateText(u"br");
  // Letters that match nothing, then Backspace after a pause.
  const int before = clicks;
  clock.Advance(2000);
  ZvSimulateText(u"x");
  EXPECT_EQ(box->ItemIndex(), 2);
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(box->ItemIndex(), 2);
  clock.Advance(2000);
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(clicks, before) << "nothing chosen anew";
}

// A Czech keyboard sends the lower-case letter without Shift: "č" finds
// "Čas" as "b" finds "Bravo", and a capital finds a lower-case item.
TEST_F(ListBoxTest, TypeAheadIgnoresTheCaseOfCzechLetters) {
  for (const char16_t* s : {u"Cena", u"Čas", u"Daň", u"řada", u"Šablona"}) box->Items()->Add(s);
  ShowForm();
  box->SetFocus();
  const struct {
    const char16_t* Typed;
    int Index;
  } cases[] = {{u"č", 1}, {u"Ř", 3}, {u"ša", 4}, {u"DAŇ", 2}};
  for (const auto& c : cases) {
    clock.Advance(2000);
    ZvSimulateText(c.Typed);
    EXPECT_EQ(box->ItemIndex(), c.Index);
  }
}
