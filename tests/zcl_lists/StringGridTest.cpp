// Sorting of the string grid (types, directions, header clicks), its row
// operations and resizing, and what its drawing records.
#include "ZclListsFixture.h"
#include "iFormatSettings.h"

namespace {

// The tests fill small grids, sort them through column options or simulated header clicks, and
// compare the cells column by column. Sorting takes its keys from the options of the columns: the
// order number, the direction and the type of comparison. For the drawing tests the fixture
// replaces the marker painter with one that records kind and rectangle, while the other drawing is
// read from the recorded canvas calls. The derived grid makes Resize callable, so that a test can
// trigger the sharing of widths itself.
class TListsTestGrid : public TZCLStringGrid {
 public:
  using TZCLStringGrid::TZCLStringGrid;
  using TZCLStringGrid::Resize;
};

class StringGridListTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    // The painter is set for the whole module and holds a pointer to this fixture. TearDown has to
    // take it out again, or a later paint would write into a fixture that no longer exists.
    ZCLSetSortMarkerPainter([this](int AKind, const TRect& ARect, TCanvas*) { Markers.emplace_back(AKind, ARect); });
  }
  void TearDown() override {
    ZCLSetSortMarkerPainter(nullptr);
    ListsTest::TearDown();
  }
  // A focused grid: a fixed column and row, column 1 sortable, rows as
  // given (each row's cells from column 1 on).
  TListsTestGrid* Grid(const std::vector<std::vector<const char16_t*>>& ARows, int AFixedCols = 1) {
    auto* g = Place<TListsTestGrid>(0, 0, 380, 280);
    g->SetColCount(3);
    // One row more than given, for the header in row 0.
    g->SetRowCount(static_cast<int>(ARows.size()) + 1);
    g->SetFixedCols(AFixedCols);
    g->SetFixedRows(1);
    g->SetClickSort(true);
    g->ColumnsOptions().GetColumnOptions(1)->SetEnableSort(true);
    for (size_t r = 0; r < ARows.size(); ++r)
      for (size_t c = 0; c < ARows[r].size(); ++c)
        g->SetCells(static_cast<int>(c) + 1, static_cast<int>(r) + 1, ARows[r][c]);
    // The simulated clicks go to screen positions, so the grid has to be shown and settled before
    // a test uses it.
    g->SetFocus();
    ZvPump();
    return g;
  }
  static std::vector<UnicodeString> Column(TZCLCustStringGrid* G, int ACol) {
    std::vector<UnicodeString> r;
    // Starting at the first row that is not fixed keeps the header out of the compared texts.
    for (int i = G->FixedRows(); i < G->RowCount(); ++i) r.push_back(G->Cells(ACol, i));
    return r;
  }
  static void SortBy(TZCLCustStringGrid* G, int ACol, TZCLSortDirection ADir = sdAscending,
                     TZCLStringGridSortType AType = gsAutomatic) {
    // Earlier keys are dropped first, so that ACol is the only one. The type is set on every call,
    // because a sort stores the detected type in the options and would otherwise pass it on to the
    // next sort.
    G->ColumnsOptions().ClearOrderSort();
    TZCLColumnOptions* o = G->ColumnsOptions().GetColumnOptions(ACol);
    o->SetOrderSorted(0);
    o->SetSortDirection(ADir);
    o->SetSortType(AType);
    G->SortByOptions();
  }
  void ClickHeader(TZCLCustStringGrid* G, int ACol) {
    const TRect cell = G->CellRect(ACol, 0);
    const TPoint p = G->ClientToScreen(TPoint{cell.Left + 5, cell.Top + 5});
    ZvSimulateClick(p.X, p.Y);
  }
  // The marker kinds of one paint.
  std::vector<int> MarkerKinds(TWinControl* G) {
    // The painter only appends, so the list is emptied first and then holds the markers of the
    // single paint that Calls makes.
    Markers.clear();
    Calls(G);
    std::vector<int> r;
    for (auto& [k, rect] : Markers) r.push_back(k);
    return r;
  }
  std::vector<std::pair<int, TRect>> Markers;
};

using Texts = std::vector<UnicodeString>;

TEST_F(StringGridListTest, AutomaticColumnsSortAsNumbersUnlessACellIsEmpty) {
  auto* g = Grid({{u"10"}, {u"9"}, {u"100"}});
  SortBy(g, 1);
  // As texts the order would be 10, 100, 9, so this result shows that numbers were recognized.
  EXPECT_EQ(Column(g, 1), (Texts{u"9", u"10", u"100"}));
  EXPECT_EQ(g->ColumnsOptions().GetColumnOptions(1)->SortType(), gsNumeric);  // the detection is kept
  auto* h = Grid({{u"10"}, {u"9"}, {u""}, {u"100"}});
  SortBy(h, 1);
  // One empty cell makes the whole column text. The empty text comes first, and "100" stands
  // before "9" because the first character decides.
  EXPECT_EQ(Column(h, 1), (Texts{u"", u"10", u"100", u"9"}));
  EXPECT_EQ(h->DetectSortType(1), gsString);
}

TEST_F(StringGridListTest, TheComparersFollowTheFrameworkFormatsAndTreatBadTextsAsEqual) {
  TFormatSettings fs = ZRLFormatSettings::New();
  fs.ThousandSeparator = u' ';
  fs.DecimalSeparator = u',';
  ZRLFormatSettings::SetThreadSettings(fs);
  EXPECT_EQ(ZCLNumericCompare(u"1 000", u"999"), 1);
  // With the comma as decimal separator this is 2.5 against 10. Compared as texts the result would
  // be the opposite, since "2" comes after "1".
  EXPECT_EQ(ZCLNumericCompare(u"2,5", u"10"), -1);
  // A text that is no number compares as equal on either side, and so does a bad date below.
  // Equality is therefore not transitive: 3 equals x and x equals 1, but 3 does not equal 1.
  EXPECT_EQ(ZCLNumericCompare(u"x", u"5"), 0);
  EXPECT_EQ(ZCLNumericCompare(u"5", u"x"), 0);
  EXPECT_EQ(ZCLDateTimeCompare(u"no date", u"1.1.2020"), 0);
  EXPECT_EQ(ZCLStringCompare(u"a", u"b"), -1);
  // The settings belong to the thread, so without the reset the tests that run after this one
  // would read numbers with these separators.
  ZRLFormatSettings::ResetThread();
}

TEST_F(StringGridListTest, TextsIgnoreTheCaseOfAsciiLettersOnly) {
  auto* g = Grid({{u"áb"}, {u"ZZ"}, {u"abc"}});
  SortBy(g, 1, sdAscending, gsString);
  // Folding the case puts "abc" before "ZZ", although a capital Z has the lower code. The á is not
  // folded to a plain letter, and its code lies above all ASCII letters, so "áb" comes last.
  EXPECT_EQ(Column(g, 1), (Texts{u"abc", u"ZZ", u"áb"}));
  SortBy(g, 1, sdDescending, gsString);
  EXPECT_EQ(Column(g, 1), (Texts{u"áb", u"ZZ", u"abc"}));
}

TEST_F(StringGridListTest, RowsMoveWholeByTwoKeysAndEqualRowsKeepTheirOrder) {
  auto* g = Grid({{u"b", u"2"}, {u"a", u"9"}, {u"b", u"1"}, {u"a", u"9"}});
  // Rows 2 and 4 are equal in both keys. The marks in column 0, which is no key, show that whole
  // rows move and that equal ones keep their order.
  g->SetCells(0, 2, u"first");
  g->SetCells(0, 4, u"second");
  g->ColumnsOptions().GetColumnOptions(1)->SetOrderSorted(0);
  TZCLColumnOptions* o2 = g->ColumnsOptions().GetColumnOptions(2);
  o2->SetOrderSorted(1);
  // The second key decides only between the two rows with "b", and being descending it puts 2
  // before 1.
  o2->SetSortDirection(sdDescending);
  g->SortByOptions();
  EXPECT_EQ(Column(g, 1), (Texts{u"a", u"a", u"b", u"b"}));
  EXPECT_EQ(Column(g, 2), (Texts{u"9", u"9", u"2", u"1"}));
  EXPECT_EQ(Column(g, 0), (Texts{u"first", u"second", u"", u""}));
}

// A note of several lines in one cell is still one cell: the columns after
// it keep their own keys, as text and as numbers.
TEST_F(StringGridListTest, ALineBreakInACellLeavesTheOtherColumnsKeys) {
  auto* g = Grid({{u"note\r\nalpha", u"z"}, {u"b", u"c"}, {u"x\ny", u"m"}});
  SortBy(g, 2, sdAscending, gsString);
  // If a line break ended a cell, the first row would offer "alpha" as its key for column 2 and
  // come out first. With the true keys c, m, z it is last.
  EXPECT_EQ(Column(g, 2), (Texts{u"c", u"m", u"z"}));
  EXPECT_EQ(Column(g, 1), (Texts{u"b", u"x\ny", u"note\r\nalpha"}));
  auto* n = Grid({{u"1\n2", u"30"}, {u"5", u"4"}, {u"7", u"200"}});
  SortBy(n, 2);
  // The same holds for detected numbers: 4, 30, 200 is the numeric order, while texts would give
  // 200, 30, 4.
  EXPECT_EQ(Column(n, 2), (Texts{u"4", u"30", u"200"}));
}

TEST_F(StringGridListTest, NumbersInAnExplicitColumnAndANonNumberThatEqualsEverything) {
  auto* g = Grid({{u"3"}, {u"x"}, {u"1"}});
  SortBy(g, 1, sdAscending, gsNumeric);
  // "x" equals both, so only 3 and 1 are ordered where they can be.
  const Texts sorted = Column(g, 1);
  EXPECT_EQ(sorted.size(), 3u);
  // The place of "x" depends on which pairs the sort happens to compare. The test therefore asks
  // only that the sort ends and that no row is lost or doubled.
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), u"x"), 1);
}

TEST_F(StringGridListTest, HeaderClicksSortAscendingThenDescendingAndMarkersFollow) {
  auto* g = Grid({{u"b", u"1"}, {u"c", u"2"}, {u"a", u"3"}});
  g->ColumnsOptions().GetColumnOptions(2)->SetEnableSort(true);
  g->ColumnsOptions().GetColumnOptions(2)->SetSortDirection(sdDescending);
  std::vector<int> clicked;
  g->OnClickSort = [&](TObject*, int ACol, int) { clicked.push_back(ACol); };
  // There is one entry for each sortable column: 0 for not sorted, 2 for ascending and 1 for
  // descending.
  EXPECT_EQ(MarkerKinds(g), (std::vector<int>{0, 0}));
  ClickHeader(g, 1);
  EXPECT_EQ(Column(g, 1), (Texts{u"a", u"b", u"c"}));
  EXPECT_EQ(MarkerKinds(g), (std::vector<int>{2, 0}));
  ClickHeader(g, 1);
  EXPECT_EQ(Column(g, 1), (Texts{u"c", u"b", u"a"}));
  EXPECT_EQ(MarkerKinds(g), (std::vector<int>{1, 0}));
  // Another column sorts in its own stored direction.
  ClickHeader(g, 2);
  EXPECT_EQ(Column(g, 2), (Texts{u"3", u"2", u"1"}));
  // A click on another column replaces the sort key, so the marker of column 1 returns to 0.
  EXPECT_EQ(MarkerKinds(g), (std::vector<int>{0, 1}));
  EXPECT_EQ(clicked, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(StringGridListTest, OneRowIsNotSortedAndTheCurrentRowStaysSelected) {
  auto* one = Grid({{u"x"}});
  SortBy(one, 1);
  // The type still stands at automatic, which shows that with a single row not even the detection
  // has stored a result.
  EXPECT_EQ(one->ColumnsOptions().GetColumnOptions(1)->SortType(), gsAutomatic);
  auto* g = Grid({{u"c"}, {u"a"}, {u"b"}});
  g->MoveTo(1, 1);  // "c"
  SortBy(g, 1);
  // The selection follows the row's content and not its number: "c" was in row 1 and is in row 3
  // after the sort.
  EXPECT_EQ(g->Row(), 3);
  EXPECT_EQ(g->Cells(1, g->Row()), u"c");
  EXPECT_EQ(g->SelRow()->Get(1), u"c");
}

TEST_F(StringGridListTest, TwoGridsSortingFromEachOthersHandlersBothEndSorted) {
  auto* a = Grid({{u"2"}, {u"1"}, {u"3"}});
  auto* b = Grid({{u"z"}, {u"x"}, {u"y"}});
  a->SetBounds(0, 0, 190, 280);
  // Both grids were placed at the same spot, so they are moved side by side. Otherwise one would
  // cover the header that is to be clicked in the other.
  b->SetBounds(190, 0, 190, 280);
  bool nested = false;
  a->OnClickSort = [&](TObject*, int, int) {
    if (nested) return;
    nested = true;
    // This sort of b runs inside the click handling of a. Each grid must still end with its own
    // rows in order, whatever state the two sorts have in common.
    SortBy(b, 1);
  };
  a->SetFocus();
  ZvPump();
  ClickHeader(a, 1);
  EXPECT_EQ(Column(a, 1), (Texts{u"1", u"2", u"3"}));
  EXPECT_EQ(Column(b, 1), (Texts{u"x", u"y", u"z"}));
}

TEST_F(StringGridListTest, RowsAreInsertedAndDeletedWithinTheGrid) {
  auto* g = Grid({{u"a"}, {u"b"}});
  // A position of -1 appends, and without a list the new row is empty.
  g->InsertRow(-1, nullptr);
  EXPECT_EQ(g->RowCount(), 4);
  EXPECT_EQ(Column(g, 1), (Texts{u"a", u"b", u""}));
  TStringList row;
  // The list index is the column, so the first text goes into the fixed column 0 and "new" into
  // column 1.
  for (auto* s : {u"", u"new"}) row.Add(s);
  g->InsertRow(1, &row);
  EXPECT_EQ(Column(g, 1), (Texts{u"new", u"a", u"b", u""}));
  // Row 9 does not exist in a grid of five rows, and the call must change nothing.
  g->DeleteRow(9);
  EXPECT_EQ(g->RowCount(), 5);
  g->DeleteRow(2);
  EXPECT_EQ(Column(g, 1), (Texts{u"new", u"b", u""}));
}

TEST_F(StringGridListTest, ResizableColumnsShareTheClientWidthInProportion) {
  auto* g = Place<TListsTestGrid>(0, 0, 306, 100);
  g->SetColCount(2);
  g->SetFixedCols(0);
  g->SetColWidths(0, 100);
  g->SetColWidths(1, 50);
  for (int c : {0, 1}) g->ColumnsOptions().GetColumnOptions(c)->SetEnableResize(true);
  g->SetResizeCol(true);
  // The expected widths hold only for this client width. A border or a scroll bar that took some
  // of it would otherwise show up as a wrong share.
  ASSERT_EQ(g->ClientWidth(), 306);
  g->Resize();
  // The widths 100 and 50 are shared out two to one. Of the 306 pixels 300 go to the columns,
  // which gives 200 and 100.
  EXPECT_EQ(g->GetColWidths(0), 200);
  EXPECT_EQ(g->GetColWidths(1), 100);
  // The smallest width holds.
  g->ColumnsOptions().GetColumnOptions(1)->SetMinResize(150);
  g->Resize();
  EXPECT_EQ(g->GetColWidths(1), 150);
}

TEST_F(StringGridListTest, DefaultsAndTheLeafGridsHeights) {
  auto* g = Place<TListsTestGrid>(0, 0, 200, 100);
  EXPECT_EQ(g->DefaultRowHeight(), 25);
  EXPECT_EQ(g->DefaultHeaderHeight(), 30);
  g->SetRowCount(3);  // a size change gives row 0 the header height
  EXPECT_EQ(g->GetRowHeights(0), 30);
  EXPECT_EQ(g->ResizeSpace(), 4);
  int row = 0, header = 0;
  EXPECT_TRUE(TZvStringGrid::HeightsForDisplay(1, row, header));
  EXPECT_EQ(std::make_pair(row, header), std::make_pair(20, 25));
  EXPECT_TRUE(TZvStringGrid::HeightsForDisplay(0, row, header));
  EXPECT_EQ(std::make_pair(row, header), std::make_pair(25, 30));
  // The function knows the values 0 and 1 and reports any other by returning false.
  EXPECT_FALSE(TZvStringGrid::HeightsForDisplay(2, row, header));
  auto* leaf = Place<TZvStringGrid>(0, 0, 200, 100);
  // No form file is read here, so the step that normally follows loading is called by hand.
  leaf->Loaded();
  EXPECT_EQ(leaf->DefaultRowHeight(), 25);
  // Captions go into row 0.
  TZCLColumnOptions* o = leaf->ColumnsOptions().GetColumnOptions(2);
  o->SetCaption(u"Částka");
  EXPECT_EQ(leaf->Cells(2, 0), u"Částka");
}

// --- drawing

TEST_F(StringGridListTest, BodyTextsIndentByTheColumnLevel) {
  auto* g = Grid({{u"text"}});
  g->ColumnsOptions().GetColumnOptions(1)->GetColOptions().Level = 16;
  const TRect cell = g->CellRect(1, 1);
  auto calls = Calls(g);
  // The text 16 + 2 right of the filled cell (vertical lines drawn: the
  // fill is not widened).
  const std::string text = "Text " + std::to_string(cell.Left + 18) + ",";
  bool found = false;
  // Only the x position is fixed by the start of the call, and the text is looked for separately,
  // so the test does not depend on the row's vertical layout.
  for (auto& c : calls) found |= c.rfind(text, 0) == 0 && c.find("'text'") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(StringGridListTest, TheMarkerSpansFromThreeToThirteenPixelsRightOfTheTitleText) {
  auto* g = Grid({{u"a"}, {u"b"}});
  g->SetCells(1, 0, u"Title");
  MarkerKinds(g);
  ASSERT_EQ(Markers.size(), 1u);
  const TRect cell = g->CellRect(1, 0);
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&g->Font());
  // The title starts 3 pixels inside the cell, and its width is measured with the grid's font. The
  // marker rectangle then runs from 4 to 12 pixels right of the text's end.
  const int textRight = cell.Left + 3 + scratch.Canvas().TextWidth(u"Title");
  EXPECT_EQ(Markers[0].second, Rect(textRight + 4, cell.Top + 1, textRight + 12, cell.Bottom - 1));
}

TEST_F(StringGridListTest, NoFixedColumnDrawsNoMarkerButHeaderClicksStillSort) {
  auto* g = Grid({{u"b"}, {u"a"}}, 0);
  // Column 1 is sortable here as well, so it is the lack of a fixed column that keeps the marker
  // away.
  EXPECT_TRUE(MarkerKinds(g).empty());
  ClickHeader(g, 1);
  EXPECT_EQ(Column(g, 1), (Texts{u"a", u"b"}));
}

TEST_F(StringGridListTest, WithoutDefaultDrawingNoneOfTheFrameworkDrawingHappens) {
  auto* g = Grid({{u"a"}, {u"b"}});
  g->SetVisibleCursor(true);
  g->SetDefaultDrawing(false);
  auto calls = Calls(g);
  EXPECT_TRUE(Markers.empty());
  EXPECT_FALSE(Has(calls, "Text"));
}

TEST_F(StringGridListTest, WithoutAStyleTheRowCursorIsTheModulesCursorBitmap) {
  auto* g = Grid({{u"a"}, {u"b"}});
  g->SetVisibleCursor(true);
  // The column is made wide enough for the bitmap, which is 9 pixels wide.
  g->SetColWidths(0, 20);
  g->MoveTo(1, 2);
  const TRect cell = g->CellRect(0, 2);
  EXPECT_TRUE(Has(Calls(g), "Draw " + std::to_string(cell.Left) + "," + std::to_string(cell.Top) + " 9x17"));
}

TEST_F(StringGridListTest, TheStyledRowCursorIsATriangleOfFiveLines) {
  Styles();
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  auto* g = Grid({{u"a"}, {u"b"}});
  g->SetVisibleCursor(true);
  g->SetColWidths(0, 20);
  g->MoveTo(1, 2);
  const TRect cell = g->CellRect(0, 2);
  const int cx = cell.Left + cell.Width() / 2, cy = cell.Top + cell.Height() / 2;
  auto calls = Calls(g);
  // The lines stand upright, each one pixel further right and two pixels shorter than the last: 9,
  // 7, 5, 3 and 1 pixels. For i = 0 the line runs from cy - 4 to cy + 5, for i = 4 from cy to cy +
  // 1, so the triangle points right.
  for (int i = 0; i < 5; ++i) {
    const std::string line = "LineTo " + std::to_string(cx + i - 1) + "," + std::to_string(cy - 4 + i) + "-" +
                             std::to_string(cx + i - 1) + "," + std::to_string(cy + 5 - i) + " pen #FFFFFF";  // acl_ActiveRecordHavingFocusFont
    EXPECT_TRUE(Has(calls, line)) << line;
  }
  // Columns added under the style hide the cursor column.
  g->SetColCount(4);
  EXPECT_EQ(g->GetColWidths(0), 0);
  // The style is a local variable of this test, so it is removed before the test ends and destroys
  // it.
  TStyleManager::SetStyle(nullptr);
}

}  // namespace
