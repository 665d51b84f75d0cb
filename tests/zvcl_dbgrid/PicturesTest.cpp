// The data-aware grid painted with the pinned fonts and checked by pixels
// against its reviewed references: titles, the indicator, a marked row,
// the current row in edit state and the focused cell in each style mode,
// and the dropped-down pick list.
#include <functional>
#include <optional>

#include "DbGridFixture.h"
#include "StyleModes.h"

namespace {

// Five fields over seven rows: with the indicator and the title, six
// columns and eight rows.
class TPictureTable : public TRxMemoryData {
 public:
  TPictureTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Name", ftWideString, 8);
    FieldDefs().Add(u"City", ftWideString, 8);
    FieldDefs().Add(u"Amount", ftInteger);
    FieldDefs().Add(u"Note", ftWideString, 6);
    Open();
    const char16_t* names[] = {u"Anna", u"Boris", u"Cyril", u"Dana", u"Emil", u"Filip", u"Gita"};
    const char16_t* cities[] = {u"Brno", u"Praha", u"Ostrava", u"Plzen", u"Zlin", u"Kladno", u"Most"};
    for (int i = 0; i < 7; ++i)
      AppendRecord({Variant(i + 1), Variant(names[i]), Variant(cities[i]), Variant((i + 1) * 125), Variant(u"n" + IntToStr(i))});
    First();
  }
};

// Edit state on the current row, the marks on marked rows.
class TPictureGrid : public TTestDBGrid {
 public:
  using TTestDBGrid::TTestDBGrid;
  void GetIndicatorKind(int ARow, TRect&, int& AKind) override {
    const bool current = DataLink()->ActiveRecord() == ARow - TitleOffset();
    TDataSet* ds = DataLink()->DataSet();
    const bool marked = DataRowSelectedAt(ARow - TitleOffset());
    if (current) AKind = marked ? 4 : ds->State() == dsEdit ? 1 : 0;
    else if (marked) AKind = 3;
  }
  bool DataRowSelectedAt(int ADataRow) {
    const int keep = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(ADataRow);
    const bool r = SelectedRows()->Find(DataLink()->DataSet()->Bookmark().Bytes());
    DataLink()->SetActiveRecord(keep);
    return r;
  }
};

class DbGridPictures : public DbGridTest {
 protected:
  void SetUp() override {
    DbGridTest::SetUp();
    fStyles.emplace();
  }
  void TearDown() override {
    fStyles.reset();
    DbGridTest::TearDown();
  }
  TPictureGrid* PictureGrid() {
    fPictureTable = std::make_unique<TPictureTable>();
    fPictureSource = std::make_unique<TDataSource>(nullptr);
    fPictureSource->SetDataSet(fPictureTable.get());
    auto* g = new TPictureGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBorderStyle(TFormBorderStyle::bsNone);
    g->SetBounds(0, 0, 360, 190);
    g->SetDataSource(fPictureSource.get());
    g->SetOptions(g->Options() + TDBGridOptions{dgMultiSelect});
    g->SelectedRows()->AddBookmark(MarkOf(4));
    fPictureTable->First();
    fPictureTable->MoveBy(1);
    fPictureTable->Edit();
    g->SetSelectedIndex(1);
    g->SetFocus();
    fForm->SetActiveControl(g);
    ZvPump();
    return g;
  }
  TBytes MarkOf(int ARow) {
    fPictureTable->First();
    fPictureTable->MoveBy(ARow - 1);
    return fPictureTable->Bookmark().Bytes();
  }
  ::testing::AssertionResult Matches(TWinControl* AControl, const std::string& AName) {
    TZvCanvas image(AControl->Width(), AControl->Height(), clBlack);
    ZvPaintControl(AControl, image);
    return ZvPictureMatches(image, "tests/zvcl_dbgrid/data/" + AName + ".png");
  }
  void TearDownTables() {
    fForm.reset();
    fPictureSource.reset();
    fPictureTable.reset();
  }
  TZvPictureFonts fFonts;
  std::optional<TZvStyleModes> fStyles;
  std::unique_ptr<TPictureTable> fPictureTable;
  std::unique_ptr<TDataSource> fPictureSource;
};

TEST_F(DbGridPictures, AGridInEachStyleMode) {
  for (auto& m : fStyles->Modes()) {
    SCOPED_TRACE(m.Name);
    m.Switch();
    TPictureGrid* g = PictureGrid();
    EXPECT_TRUE(Matches(g, std::string("dbgrid-") + m.Name));
    delete g;
    fPictureTable->Cancel();
  }
  TearDownTables();
}

TEST_F(DbGridPictures, ThePickListDroppedDown) {
  TPictureGrid* g = PictureGrid();
  fPictureTable->Cancel();
  g->Columns()->SetState(csCustomized);
  for (const char16_t* s : {u"Brno", u"Praha", u"Zlin"}) g->Columns()->Items(2)->PickList()->Add(s);
  TDBGridInplaceEdit* e = ZvDroppedDownEditor(g, 2);
  ASSERT_TRUE(e);
  EXPECT_TRUE(Matches(g, "dbgrid-picklist"));
  e->CloseUp(false);
  TearDownTables();
}

TEST_F(DbGridPictures, AnObjectViewGridWithAnExpandedColumn) {
  // The address spans its two sub-fields with its button pointing left;
  // the collapsed scores show their joined values under a button pointing
  // right; the title band is two rows high.
  TTestDBGrid* g = NewObjectGrid(true, 460, 150);
  g->Columns()->SetState(csCustomized);
  for (int i = g->Columns()->Count() - 1; i >= 0; --i)
    if (g->Columns()->Items(i)->FieldName() == u"Orders") delete g->Columns()->Items(i);
  g->Columns()->Items(4)->SetExpanded(false);
  g->SetSelectedIndex(2);
  fForm->SetActiveControl(g);
  ZvPump();
  EXPECT_TRUE(Matches(g, "dbgrid-objectview"));
}

}  // namespace

TEST_F(DbGridPictures, RightToLeftTheGridIsPaintedMirrored) {
  // The indicator column at the right with its marks upright, the first
  // field beside it, the titles and values right-anchored, the vertical
  // bar at the left.
  TPictureGrid* g = PictureGrid();
  fPictureTable->Cancel();
  g->SetBiDiMode(bdRightToLeft);
  ZvPump();
  EXPECT_TRUE(Matches(g, "dbgrid-rtl"));
  // Above the texts of a data row (its first two pixel rows), the grid
  // lines' columns and the fills are the left-to-right ones mirrored.
  TZvCanvas rtl(g->Width(), g->Height()), ltr(g->Width(), g->Height());
  ZvPaintControl(g, rtl);
  g->SetBiDiMode(bdLeftToRight);
  ZvPump();
  ZvPaintControl(g, ltr);
  TRect client;
  GetClientRect(g->Handle(), client);
  const TRect row = g->CellRect(1, 3);
  int compared = 0, differing = 0;
  for (int y = row.Top; y < row.Top + 2; ++y)
    for (int x = client.Left; x < client.Right; ++x, ++compared)
      differing += ltr.GetPixel(x, y) != rtl.GetPixel(g->Width() - 1 - x, y);
  EXPECT_GT(compared, 500);
  EXPECT_EQ(differing, 0);
  TearDownTables();
}

TEST_F(DbGridPictures, RightToLeftAClickLandsOnTheColumnPaintedUnderIt) {
  TPictureGrid* g = PictureGrid();
  fPictureTable->Cancel();
  g->SetBiDiMode(bdRightToLeft);
  ZvPump();
  TZvCanvas shown(g->Width(), g->Height());
  ZvPaintControl(g, shown);
  // The painted data lines of row 3 (above its text): the rightmost one is
  // the first field's left end.
  const int y = g->CellRect(1, 3).Top;
  int line = -1;
  for (int x = g->Width() - 1; x >= 0 && line < 0; --x)
    if (shown.GetPixel(x, y) == clSilver) line = x;
  ASSERT_GT(line, 0);
  // The line and the pixel right of it are the first field's, the pixel
  // left of it the second's.
  // Each a few pixels lower than the last, so no two make a double click.
  const std::pair<int, int> clicks[] = {{line + 1, 0}, {line, 0}, {line - 1, 1}};
  int down = 2;
  for (auto [x, field] : clicks) {
    g->SetSelectedIndex(3);
    TPoint p = g->ClientToScreen(TPoint{x, y + down});
    down += 5;
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
    EXPECT_EQ(g->SelectedIndex(), field) << "pixel " << x;
    EXPECT_EQ(g->Row(), 3) << "pixel " << x;
  }
  TearDownTables();
}
