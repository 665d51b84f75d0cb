// The grid's model: a new grid, row heights and padding, row counts and
// the link's buffer, default and stored columns, options, layout
// coalescing, data sources, selected fields, column moves, scaling and
// scrolling by records.
#include "DbGridFixture.h"

namespace {

class ModelTest : public DbGridTest {};

TEST_F(ModelTest, ANewGrid) {
  auto g = std::make_unique<TTestDBGrid>(nullptr);
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->Options(), DefaultDBGridOptions());
  EXPECT_FALSE(g->Options().Contains(dgAlwaysShowEditor));
  EXPECT_EQ(g->ScrollBars(), ssHorizontal);
  EXPECT_EQ(g->VerticalRowPadding(), 7);
  EXPECT_EQ(g->IndicatorWidth(), 17);
  const int saved = ZvGridPrimaryLanguage();
  ZvGridPrimaryLanguage() = 18;
  EXPECT_TRUE(DefaultDBGridOptions().Contains(dgAlwaysShowEditor));
  EXPECT_TRUE(TTestDBGrid(nullptr).Options().Contains(dgAlwaysShowEditor));
  ZvGridPrimaryLanguage() = saved;
}

TEST_F(ModelTest, RowHeightsFollowTheFontAndThePadding) {
  TTestDBGrid* g = NewGrid();
  EXPECT_EQ(g->DefaultRowHeight(), 21);  // 13 + 7 + 1 line
  EXPECT_EQ(g->GetRowHeights(0), 21);    // 13 + 7 + 1
  for (int p : {0, 1, 2}) {
    g->SetVerticalRowPadding(p);
    EXPECT_EQ(g->VerticalRowPadding(), 3);
  }
  EXPECT_EQ(g->DefaultRowHeight(), 21);  // until the next layout
  g->SetTitleFont(g->TitleFont());
  EXPECT_EQ(g->DefaultRowHeight(), 17);
  EXPECT_EQ(g->GetRowHeights(0), 17);
  g->MinRowHeight = 25;
  g->InternalLayout();
  EXPECT_EQ(g->DefaultRowHeight(), 25);
}

TEST_F(ModelTest, RowCountsAndTheBuffer) {
  fTable = std::make_unique<TGridTable>(0);
  TTestDBGrid* g = NewGrid();
  EXPECT_EQ(g->RowCount(), 2);  // a title and one empty row
  delete g;
  fSource.reset();
  fTable.reset();
  // The link buffers exactly the rows that fit.
  TTestDBGrid* h = NewGrid(30, 400, 242);
  const int visible = h->VisibleRowCount();
  EXPECT_GT(visible, 5);
  EXPECT_LT(visible, 30);
  EXPECT_EQ(h->DataLink()->BufferCount(), visible);
  EXPECT_EQ(h->RowCount(), visible + 1);
}

TEST_F(ModelTest, DefaultAndStoredColumns) {
  TTestDBGrid* g = NewGrid();
  fTable->Close();
  ASSERT_EQ(g->Columns()->Count(), 1);  // one unbound placeholder
  EXPECT_EQ(g->Columns()->Items(0)->Field(), nullptr);
  EXPECT_EQ(g->ColCount(), 2);
  fTable->Open();
  ASSERT_EQ(g->Columns()->Count(), 3);
  // A stored column after the default ones drops them at the next layout.
  g->BeginLayout();
  g->Columns()->Add()->SetFieldName(u"Amount");
  g->EndLayout();
  ASSERT_EQ(g->Columns()->Count(), 1);
  EXPECT_EQ(g->Columns()->Items(0)->FieldName(), u"Amount");
  EXPECT_EQ(g->Columns()->State(), csCustomized);
}

TEST_F(ModelTest, OptionsMapOntoTheGridBase) {
  TTestDBGrid* g = NewGrid();
  g->SetOptions(g->Options() + TDBGridOptions{dgRowSelect, dgAlwaysShowEditor});
  EXPECT_FALSE(g->Options().Contains(dgEditing));
  EXPECT_FALSE(g->Options().Contains(dgAlwaysShowEditor));
  EXPECT_TRUE(g->TZVclCustomGrid::Options().Contains(goRowSelect));
  EXPECT_FALSE(g->TZVclCustomGrid::Options().Contains(goEditing));
  // Toggling options outside the layout set runs no layout.
  const int layouts = g->InternalLayoutCount();
  for (TDBGridOption o : {dgMultiSelect, dgConfirmDelete, dgTitleClick}) {
    g->SetOptions(g->Options() + TDBGridOptions{o});
    g->SetOptions(g->Options() - TDBGridOptions{o});
  }
  EXPECT_EQ(g->InternalLayoutCount(), layouts);
  // Switching multi-select off clears the marks.
  g->SetOptions(g->Options() + TDBGridOptions{dgMultiSelect});
  g->SelectedRows()->AddBookmark(fTable->Mark(1));
  g->SetOptions(g->Options() - TDBGridOptions{dgMultiSelect});
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
}

TEST_F(ModelTest, LayoutsAreCoalesced) {
  TTestDBGrid* g = NewGrid();
  int layouts = g->InternalLayoutCount();
  g->BeginLayout();
  for (int i = 0; i < 20; ++i) g->Columns()->Items(i % 3)->SetColor(i % 2 ? clRed : clBlue);
  g->EndLayout();
  EXPECT_EQ(g->InternalLayoutCount(), layouts + 1);
  // Two deferred layouts post one message.
  g->BeginLayout();
  g->DeferLayout();
  g->BeginLayout();
  g->DeferLayout();
  int posted = 0;
  MSG m;
  while (PeekMessageW(m, g->Handle(), WM_ZV_DEFERLAYOUT, WM_ZV_DEFERLAYOUT, PM_REMOVE)) ++posted;
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(g->LayoutLock(), 0);
  // The message lays out once it can.
  layouts = g->InternalLayoutCount();
  g->BeginLayout();
  g->DeferLayout();
  ZvPump();
  EXPECT_EQ(g->InternalLayoutCount(), layouts + 1);
}

TEST_F(ModelTest, ADeferredLayoutWaitsForAnOpenBracketWithoutClosingIt) {
  TTestDBGrid* g = NewGrid();
  g->BeginLayout();
  g->DeferLayout();
  g->BeginLayout();  // someone else's bracket is open when the message comes
  const int layouts = g->InternalLayoutCount();
  ZvPump(10);
  EXPECT_EQ(g->LayoutLock(), 1);
  EXPECT_EQ(g->InternalLayoutCount(), layouts);
  g->EndLayout();
  EXPECT_EQ(g->InternalLayoutCount(), layouts + 1);
  MSG m;
  while (PeekMessageW(m, g->Handle(), WM_ZV_DEFERLAYOUT, WM_ZV_DEFERLAYOUT, PM_REMOVE)) {
  }
}

TEST_F(ModelTest, DataSourcesAndMarks) {
  TTestDBGrid* g = NewGrid();
  g->SelectedRows()->AddBookmark(fTable->Mark(1));
  g->SetDataSource(fSource.get());
  EXPECT_EQ(g->SelectedRows()->Count(), 1);
  TDataSource other(nullptr);
  other.SetDataSet(fTable.get());
  g->SetDataSource(&other);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  g->SetDataSource(nullptr);
}

TEST_F(ModelTest, SelectedFieldAndMoveCol) {
  TTestDBGrid* g = NewGrid();
  g->Columns()->SetState(csCustomized);
  g->Columns()->Add()->SetFieldName(u"Name");  // data columns: ID Name Amount Name
  g->SetSelectedField(fTable->FieldByName(u"Name"));
  EXPECT_EQ(g->SelectedIndex(), 3);
  EXPECT_EQ(g->SelectedField(), fTable->FieldByName(u"Name"));
  // Zero-width columns are skipped; none left in the direction: stay.
  g->SetSelectedIndex(0);
  g->SetColWidths(2, 0);
  g->MoveCol(2, 1);
  EXPECT_EQ(g->SelectedIndex(), 2);
  g->SetColWidths(4, 0);
  g->MoveCol(4, 1);
  EXPECT_EQ(g->SelectedIndex(), 2);
}

TEST_F(ModelTest, ScalingWidensTheIndicatorAndItsImages) {
  TTestDBGrid* g = NewGrid();
  g->ChangeScale(144, 96);
  EXPECT_EQ(g->IndicatorWidth(), 26);  // 17 x 1.5
  EXPECT_EQ(g->Indicators()->Width(), 20);
  EXPECT_EQ(g->Indicators()->Height(), 20);
  EXPECT_EQ(g->GetColWidths(0), 26);
  EXPECT_EQ(g->Indicators()->Count(), 5);
}

TEST_F(ModelTest, ScrollMovesTheDataBandByRows) {
  TTestDBGrid* g = NewGrid(30);
  g->Scrolls.clear();
  fTable->Next();
  ASSERT_EQ(g->Scrolls.size(), 0u);  // the current row moved inside the buffer
  fTable->RecNoTo(1);
  const int visible = g->VisibleRowCount();
  fTable->MoveBy(visible - 1);
  g->Scrolls.clear();
  fTable->Next();
  ASSERT_EQ(g->Scrolls.size(), 1u);
  // A row's pitch: its height and its line.
  EXPECT_EQ(g->Scrolls[0].first, -22);
  EXPECT_EQ(g->Scrolls[0].second.Top, 21);  // the band with the line above it
  // A distance above the visible rows invalidates all.
  g->Scrolls.clear();
  fTable->MoveBy(visible + 5);
  EXPECT_EQ(g->Scrolls.size(), 0u);
  EXPECT_EQ(g->Row(), g->DataLink()->ActiveRecord() + 1);
}

}  // namespace
