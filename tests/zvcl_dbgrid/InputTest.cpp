// Keys, mouse and wheel over the data-aware grid: record moves, Shift and
// Ctrl marking, appending at the end, deleting with its confirmation,
// Tab across records, clicks on cells, titles and expand buttons.
#include "Clock.h"
#include "DbGridFixture.h"
#include "Messages.h"

namespace {

constexpr TShiftState kShift = 1, kCtrl = 4;

class InputTest : public DbGridTest {
 protected:
  void Key(TTestDBGrid* G, uint16_t AKey, TShiftState AShift = 0) {
    G->KeyDown(AKey, AShift);
    ZvPump();
  }
  int RecNo() { return fTable->RecNo(); }
  // The marked rows' numbers, ascending, without moving the table (a
  // bookmark's visit would move the rows on the screen).
  std::vector<int> Marked(TTestDBGrid* G) {
    std::vector<int> r;
    for (size_t i = 0; i < fMarks.size(); ++i)
      if (G->SelectedRows()->Find(fMarks[i])) r.push_back(static_cast<int>(i) + 1);
    return r;
  }
  TTestDBGrid* MultiGrid(int ARows = 10) {
    TTestDBGrid* g = NewGrid(ARows);
    g->SetOptions(g->Options() + TDBGridOptions{dgMultiSelect});
    fMarks.clear();
    for (int i = 1; i <= ARows; ++i) fMarks.push_back(fTable->Mark(i));
    fTable->First();
    return g;
  }
  std::vector<TBytes> fMarks;
  // A press and release at a client point, spaced from the last press so
  // that no two make a double click.
  void Click(TTestDBGrid* G, int X, int Y, TMouseButton AButton = mbLeft, TShiftState AShift = 0) {
    fClock.Advance(2000);
    const TPoint p = G->ClientToScreen({X, Y});
    ZvSimulateMouseDown(AButton, p.X, p.Y, AShift);
    ZvSimulateMouseUp(AButton, p.X, p.Y, AShift);
  }
  TPoint CellCentre(TTestDBGrid* G, int ACol, int ARow) {
    const TRect r = G->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TManualClock fClock;
};

TEST_F(InputTest, ShiftArrowsGrowAndShrinkASelectionFromItsAnchor) {
  TTestDBGrid* g = MultiGrid();
  fTable->RecNoTo(3);
  for (int i = 0; i < 3; ++i) Key(g, VK_DOWN, kShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_TRUE(g->Selecting());
  Key(g, VK_UP, kShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(RecNo(), 5);
  // Past the anchor the other way: the rows above are added.
  for (int i = 0; i < 3; ++i) Key(g, VK_UP, kShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{2, 3}));
  Key(g, VK_DOWN);
  EXPECT_EQ(Marked(g), std::vector<int>{});
  EXPECT_FALSE(g->Selecting());
  EXPECT_EQ(RecNo(), 3);
}

TEST_F(InputTest, CtrlKeysJumpWithinTheBufferAndToBothEnds) {
  TTestDBGrid* g = MultiGrid(30);
  g->SelectedRows()->AddBookmark(fTable->Mark(1));
  Key(g, VK_DOWN, kCtrl);
  EXPECT_EQ(Marked(g), std::vector<int>{});
  EXPECT_EQ(g->DataLink()->ActiveRecord(), g->DataLink()->BufferCount() - 1);
  Key(g, VK_UP, kCtrl);
  EXPECT_EQ(g->DataLink()->ActiveRecord(), 0);
  Key(g, VK_END, kCtrl);
  EXPECT_EQ(RecNo(), 30);
  Key(g, VK_HOME, kCtrl);
  EXPECT_EQ(RecNo(), 1);
  // Page keys move by the visible rows; Home and End move the column.
  Key(g, VK_NEXT);
  EXPECT_EQ(RecNo(), 1 + g->VisibleRowCount());
  Key(g, VK_END);
  EXPECT_EQ(g->SelectedIndex(), 2);
  EXPECT_EQ(RecNo(), 1 + g->VisibleRowCount());
  Key(g, VK_HOME);
  EXPECT_EQ(g->SelectedIndex(), 0);
}

TEST_F(InputTest, DownAtTheEndAppendsAndAnUntouchedNewRecordGoesAgain) {
  TTestDBGrid* g = NewGrid(3);
  fTable->Last();
  Key(g, VK_DOWN);
  EXPECT_EQ(fTable->State(), dsInsert);
  Key(g, VK_DOWN);  // on the untouched new record: nothing
  EXPECT_EQ(fTable->State(), dsInsert);
  EXPECT_EQ(fTable->RecordCount(), 3);
  Key(g, VK_UP);
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(RecNo(), 3);
  // Without editing nothing is appended.
  g->SetOptions(g->Options() - TDBGridOptions{dgEditing});
  Key(g, VK_DOWN);
  EXPECT_EQ(fTable->State(), dsBrowse);
}

TEST_F(InputTest, CtrlDeleteAsksAndDeletesTheMarkedRowsOrTheCurrentOne) {
  struct TCase {
    const char* Name;
    std::vector<int> Marks;
    bool Confirm, ReadOnly, Cancel;
    const char16_t* Asked;
    int Left;
  } cases[] = {
      {"one mark", {2}, true, false, false, u"Delete record?", 9},
      {"three marks", {2, 4, 6}, true, false, false, u"Delete all selected records?", 7},
      {"no mark: the current record", {}, true, false, false, u"Delete record?", 9},
      {"cancelled", {2, 4}, true, false, true, u"Delete all selected records?", 10},
      {"without confirmation", {2, 4}, false, false, false, nullptr, 8},
      {"read-only grid", {2}, true, true, false, nullptr, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fTable.reset();
    TTestDBGrid* g = MultiGrid();
    if (!c.Confirm) g->SetOptions(g->Options() - TDBGridOptions{dgConfirmDelete});
    g->SetReadOnly(c.ReadOnly);
    for (int m : c.Marks) g->SelectedRows()->AddBookmark(fTable->Mark(m));
    ZvClearMessageBoxRecords();
    ZvSetMessageBoxAnswers([&](const TZvMessageBoxRecord&) { return c.Cancel ? IDCANCEL : IDOK; });
    Key(g, VK_DELETE, kCtrl);
    ZvSetMessageBoxAnswers(nullptr);
    auto boxes = ZvMessageBoxRecords();
    if (c.Asked) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Text, c.Asked);
      EXPECT_EQ(boxes[0].Caption, u"Potvrzení");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(fTable->RecordCount(), c.Left);
    delete g;
  }
  // An empty data set deletes nothing and asks nothing.
  fTable = std::make_unique<TGridTable>(0);
  TTestDBGrid* g = MultiGrid();
  ZvClearMessageBoxRecords();
  Key(g, VK_DELETE, kCtrl);
  EXPECT_TRUE(ZvMessageBoxRecords().empty());
}

// Rights are the data set's: one that refuses a deletion raises, and the
// marked rows after the refused one stay.
TEST_F(InputTest, ADataSetRefusingTheDeleteRaisesAndDeletesNothingMore) {
  TTestDBGrid* g = MultiGrid();
  g->SetOptions(g->Options() - TDBGridOptions{dgConfirmDelete});
  for (int m : {2, 4, 6}) g->SelectedRows()->AddBookmark(fTable->Mark(m));
  int deletes = 0;
  fTable->BeforeDelete = [&](TDataSet*) {
    if (++deletes == 2) throw Exception(u"no right to delete");
  };
  uint16_t key = VK_DELETE;
  EXPECT_THROW(g->KeyDown(key, kCtrl), Exception);
  EXPECT_EQ(deletes, 2);
  EXPECT_EQ(fTable->RecordCount(), 9);
}

// A marked row deleted by another way before Ctrl+Delete: going to its
// bookmark leaves the table where it stands, and that row is not deleted
// in its stead.
TEST_F(InputTest, AMarkedRowGoneMeanwhileTakesNoOtherRowWithIt) {
  TTestDBGrid* g = MultiGrid();
  g->SetOptions(g->Options() - TDBGridOptions{dgConfirmDelete});
  for (int m : {2, 4}) g->SelectedRows()->AddBookmark(fTable->Mark(m));
  fTable->RecNoTo(2);
  fTable->Delete();
  fTable->RecNoTo(7);  // row 8 now
  ZvPump();
  ASSERT_EQ(g->SelectedRows()->Count(), 2);
  Key(g, VK_DELETE, kCtrl);
  std::vector<int> left;
  for (fTable->First(); !fTable->Eof(); fTable->Next()) left.push_back(fTable->FieldByName(u"ID")->AsInteger());
  EXPECT_EQ(left, (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
}

TEST_F(InputTest, TabWrapsToTheNextAndPreviousRecord) {
  TTestDBGrid* g = NewGrid();
  fTable->RecNoTo(2);
  g->SetSelectedIndex(2);
  Key(g, VK_TAB);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(g->SelectedIndex(), 0);
  Key(g, VK_TAB, kShift);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(g->SelectedIndex(), 2);
  // Without a tab stop Tab moves a record and keeps the column.
  g->SetReadOnly(true);
  g->InternalLayout();
  g->SetSelectedIndex(1);
  Key(g, VK_TAB);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(g->SelectedIndex(), 1);
}

TEST_F(InputTest, RightToLeftSwapsLeftAndRight) {
  TTestDBGrid* g = NewGrid();
  g->SetSelectedIndex(1);
  Key(g, VK_RIGHT);
  EXPECT_EQ(g->SelectedIndex(), 2);
  g->SetBiDiMode(bdRightToLeft);
  Key(g, VK_RIGHT);
  EXPECT_EQ(g->SelectedIndex(), 1);
}

TEST_F(InputTest, TheWheelMovesOneRecordAndAHandlerMayTakeIt) {
  TTestDBGrid* g = NewGrid(30);
  const TPoint p = g->ClientToScreen(CellCentre(g, 1, 3));
  ZvSimulateMouseWheel(-1, p.X, p.Y);
  EXPECT_EQ(RecNo(), 2);
  ZvSimulateMouseWheel(1, p.X, p.Y);
  EXPECT_EQ(RecNo(), 1);
  g->OnMouseWheelDown = [](TObject*, TShiftState, TPoint, bool& Handled) { Handled = true; };
  ZvSimulateMouseWheel(-1, p.X, p.Y);
  EXPECT_EQ(RecNo(), 1);
}

TEST_F(InputTest, PressesMoveToTheRecordAndMarkWithCtrl) {
  TTestDBGrid* g = MultiGrid();
  std::vector<TColumn*> clicked;
  g->OnCellClick = [&](TColumn* C) { clicked.push_back(C); };
  const TPoint row3 = CellCentre(g, 2, 3);
  Click(g, row3.X, row3.Y);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(g->SelectedIndex(), 1);
  EXPECT_EQ(Marked(g), std::vector<int>{3});
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], g->Columns()->Items(1));
  const TPoint row5 = CellCentre(g, 1, 5);
  Click(g, row5.X, row5.Y, mbLeft, kCtrl);
  EXPECT_EQ(Marked(g), (std::vector<int>{3, 5}));
  Click(g, row5.X, row5.Y, mbLeft, kCtrl);
  EXPECT_EQ(Marked(g), std::vector<int>{3});
  // The right button changes no mark and opens no editor.
  const TPoint row2 = CellCentre(g, 1, 2);
  Click(g, row2.X, row2.Y, mbRight);
  EXPECT_EQ(Marked(g), std::vector<int>{3});
  EXPECT_FALSE(g->EditorMode());
  EXPECT_EQ(RecNo(), 2);
  // A press without Ctrl marks only its row.
  Click(g, row5.X, row5.Y);
  EXPECT_EQ(Marked(g), std::vector<int>{5});
}

TEST_F(InputTest, RowSelectReportsTheClickedColumnAndTitlesTheirClicks) {
  TTestDBGrid* g = NewGrid();
  g->SetOptions(g->Options() + TDBGridOptions{dgRowSelect, dgTitleClick});
  std::vector<TColumn*> cells, titles;
  g->OnCellClick = [&](TColumn* C) { cells.push_back(C); };
  g->OnTitleClick = [&](TColumn* C) { titles.push_back(C); };
  const TPoint c = CellCentre(g, 3, 2);
  Click(g, c.X, c.Y);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], g->Columns()->Items(2));
  const TPoint t = CellCentre(g, 2, 0);
  Click(g, t.X, t.Y);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], g->Columns()->Items(1));
}

TEST_F(InputTest, AnExpandButtonFlipsItsColumn) {
  TTestDBGrid* g = NewObjectGrid();
  TColumn* master = nullptr;
  TRect r;
  g->CalcTitleRect(g->Columns()->Items(2), 0, master, r);
  ASSERT_TRUE(master && master->Expanded());
  Click(g, r.Right - 4, r.Top + 5);
  EXPECT_FALSE(master->Expanded());
  g->CalcTitleRect(master, 0, master, r);
  Click(g, r.Right - 4, r.Top + 5);
  EXPECT_TRUE(master->Expanded());
  // Inside a parent's spanned title a sub-field's border sizes nothing.
  TGridDrawInfo info;
  g->ComputeDrawInfo(info);
  TGridState state;
  int index, pos, ofs;
  const int border = g->CellRect(3, 0).Right;
  g->ComputeSizingState(border, 5, state, index, pos, ofs, info);
  EXPECT_EQ(state, gsNormal);
  g->ComputeSizingState(border, g->CellRect(3, 1).Top + 5, state, index, pos, ofs, info);
  EXPECT_EQ(state, gsColSizing);
}

}  // namespace

namespace {

class ScrollBarTest : public InputTest {
 protected:
  SCROLLINFO Bar(TTestDBGrid* G) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(G->Handle(), SB_VERT, si);
    return si;
  }
  void Scroll(TTestDBGrid* G, UINT ACode, int APos = 0) {
    G->Perform(WM_VSCROLL, static_cast<WPARAM>(ACode | (APos << 16)), 0);
  }
};

TEST_F(ScrollBarTest, TheBarShowsOnlyWhenRecordsDoNotFit) {
  TTestDBGrid* g = NewGrid(3);
  EXPECT_FALSE(g->OldScrollBarVisible());
  delete g;
  fSource.reset();
  fTable = std::make_unique<TGridTable>(30);
  g = NewGrid();
  ASSERT_TRUE(g->OldScrollBarVisible());
  // Over a sequenced table: the record number in 1 .. count + page - 1.
  SCROLLINFO si = Bar(g);
  EXPECT_EQ(si.nMin, 1);
  EXPECT_GT(si.nPage, 5u);
  EXPECT_EQ(si.nMax, 30 + static_cast<int>(si.nPage) - 1);
  EXPECT_EQ(si.nPos, 1);
  fTable->Last();
  EXPECT_EQ(Bar(g).nPos, 30);
  // Closing forgets the bar.
  fTable->Close();
  EXPECT_FALSE(g->OldScrollBarVisible());
}

TEST_F(ScrollBarTest, ScrollCodesMoveRecords) {
  TTestDBGrid* g = NewGrid(40);
  const int page = g->VisibleRowCount();
  Scroll(g, SB_LINEDOWN);
  EXPECT_EQ(RecNo(), page + 1);  // one past the buffer
  Scroll(g, SB_LINEUP);
  EXPECT_EQ(RecNo(), 1);
  Scroll(g, SB_PAGEDOWN);
  EXPECT_EQ(RecNo(), 1 + page);
  Scroll(g, SB_BOTTOM);
  EXPECT_EQ(RecNo(), 40);
  Scroll(g, SB_TOP);
  EXPECT_EQ(RecNo(), 1);
  // The thumb of a sequenced table goes to the record number.
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = 17;
  SetScrollInfo(g->Handle(), SB_VERT, si, false);
  Scroll(g, SB_THUMBPOSITION, 17);
  EXPECT_EQ(RecNo(), 17);
  // A closed link ignores the bar.
  fTable->Close();
  Scroll(g, SB_BOTTOM);
  EXPECT_FALSE(fTable->Active());
}

TEST_F(ScrollBarTest, AnUnsequencedTableHasFivePositionsAndARateLimit) {
  auto table = std::make_unique<TUnsequencedTable>(40);
  TGridTable* raw = table.get();
  fTable = std::move(table);
  TTestDBGrid* g = NewGrid();
  SCROLLINFO si = Bar(g);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 4);
  EXPECT_EQ(si.nPos, 0);
  Scroll(g, SB_THUMBPOSITION, 4);
  EXPECT_TRUE(raw->Eof());
  EXPECT_EQ(Bar(g).nPos, 4);
  Scroll(g, SB_THUMBPOSITION, 0);  // too soon after the last thumb move
  EXPECT_TRUE(raw->Eof());
  fClock.Advance(2 * GetDoubleClickTime());
  Scroll(g, SB_THUMBPOSITION, 0);
  EXPECT_EQ(raw->RecNo(), 1);
  fClock.Advance(2 * GetDoubleClickTime());
  Scroll(g, SB_THUMBPOSITION, 3);  // a page down, not at the end
  EXPECT_EQ(raw->RecNo(), 1 + g->VisibleRowCount());
  EXPECT_EQ(Bar(g).nPos, 2);
}

}  // namespace

namespace {

class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  void Popup(int X, int Y) override { Shown.push_back({X, Y}); }
  std::vector<TPoint> Shown;
};

TEST_F(InputTest, ARightButtonReleaseShowsTheColumnsMenu) {
  TTestDBGrid* g = NewGrid();
  g->Columns()->SetState(csCustomized);
  auto menu = std::make_unique<TRecordingMenu>(nullptr);
  g->Columns()->Items(1)->SetPopupMenu(menu.get());
  const TPoint inName = CellCentre(g, 2, 3), inId = CellCentre(g, 1, 3);
  Click(g, inId.X, inId.Y, mbRight);
  EXPECT_TRUE(menu->Shown.empty());  // a column without a menu
  Click(g, inName.X, inName.Y, mbRight);
  ASSERT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(menu->Shown[0].X, g->ClientToScreen(inName).X);
  EXPECT_EQ(menu->PopupComponent(), g);
  menu->SetAutoPopup(false);
  Click(g, inName.X, inName.Y, mbRight);
  EXPECT_EQ(menu->Shown.size(), 1u);
  g->Columns()->Items(1)->SetPopupMenu(nullptr);
}

TEST_F(InputTest, ObjectViewDragsColumnsAmongTheirSiblings) {
  // Raw columns: 1 ID, 2 Addr (expanded), 3 City, 4 Zip, 5 Scores
  // (expanded), 6 and 7 its elements, 8 Orders, 9 Note.
  TTestDBGrid* g = NewObjectGrid();
  const TPoint title{0, 5}, subTitle{0, g->CellRect(3, 1).Top + 5};
  struct TCase {
    const char* Name;
    int Origin;
    TPoint Mouse;
    int Destination;
    const char16_t* Dragged;
    int Origin2, Destination2;  // after Begin, after Check
  } cases[] = {
      {"the spanned title to the right", 3, title, 8, u"Addr", 2, 8},
      {"past a column with sub-columns", 3, title, 6, u"Addr", 2, 7},
      {"a sub-field stays among its siblings, right", 3, subTitle, 9, u"Addr.City", 3, 4},
      {"a sub-field stays among its siblings, left", 4, subTitle, 1, u"Addr.Zip", 4, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int origin = c.Origin, destination = c.Origin;
    ASSERT_TRUE(g->BeginColumnDrag(origin, destination, c.Mouse));
    ASSERT_TRUE(g->DragCol());
    EXPECT_EQ(g->DragCol()->FieldName(), c.Dragged);
    EXPECT_EQ(origin, c.Origin2);
    destination = c.Destination;
    ASSERT_TRUE(g->CheckColumnDrag(origin, destination, c.Mouse));
    EXPECT_EQ(destination, c.Destination2);
    g->EndColumnDrag(origin, destination, c.Mouse);
    EXPECT_EQ(g->DragCol(), nullptr);
  }
  // A check without its drag is an internal fault.
  int origin = 3, destination = 3;
  ASSERT_TRUE(g->BeginColumnDrag(origin, destination, title));
  EXPECT_THROW(
      {
        g->EndColumnDrag(origin, destination, title);
        g->CheckColumnDrag(origin, destination, title);
      },
      EAssertionFailed);
}

}  // namespace

namespace {

TEST_F(InputTest, InsertEscapeAndF2) {
  TTestDBGrid* g = MultiGrid();
  g->SelectedRows()->AddBookmark(fMarks[1]);
  Key(g, VK_INSERT);
  EXPECT_EQ(fTable->State(), dsInsert);
  EXPECT_EQ(Marked(g), std::vector<int>{});
  Key(g, VK_ESCAPE);
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(fTable->RecordCount(), 10);
  Key(g, VK_F2);
  EXPECT_TRUE(g->EditorMode());
  // A read-only grid inserts nothing.
  g->SetReadOnly(true);
  Key(g, VK_INSERT);
  EXPECT_EQ(fTable->State(), dsBrowse);
}

}  // namespace
