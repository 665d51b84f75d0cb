// The grids painted with the pinned fonts and checked by pixels against
// their reviewed references: a string grid in each style mode, sorted
// titles, a row frame, the dropped-down pick list and the ellipsis button.
#include <functional>
#include <optional>

#include "GridFixture.h"
#include "StyleModes.h"

namespace {

// A row-select grid that frames the current row.
class TFramedGrid : public TTestGrid {
 public:
  using TTestGrid::TTestGrid;
  bool ShowRowFrame() override { return true; }
  TColor GetRowFrameColor() override { return clRed; }
};

class GridPictures : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    fStyles.emplace();
  }
  void TearDown() override {
    fStyles.reset();
    GridTest::TearDown();
  }
  // A 6 x 8 string grid with texts, a fixed row and column, a selection
  // and the focused cell.
  void Fill(TTestGrid* G) {
    G->SetColCount(6);
    G->SetRowCount(8);
    G->SetDefaultColWidth(52);
    G->SetDefaultRowHeight(20);
    for (int c = 1; c < 6; ++c) G->SetCells(c, 0, u"Col " + IntToStr(c));
    for (int r = 1; r < 8; ++r) {
      G->SetCells(0, r, IntToStr(r));
      for (int c = 1; c < 6; ++c) G->SetCells(c, r, IntToStr(c * 10 + r));
    }
    G->SetColAlignments(2, taRightJustify);
    G->SetColAlignments(3, taCenter);
    G->SetSelection(GridRect(2, 2, 3, 4));
  }
  ::testing::AssertionResult Matches(TWinControl* AControl, const std::string& AName) {
    TZvCanvas image(AControl->Width(), AControl->Height(), clBlack);
    ZvPaintControl(AControl, image);
    return ZvPictureMatches(image, "tests/zcl_grid/data/" + AName + ".png");
  }
  TZvPictureFonts fFonts;
  std::optional<TZvStyleModes> fStyles;
};

TEST_F(GridPictures, AStringGridInEachStyleMode) {
  for (auto& m : fStyles->Modes()) {
    SCOPED_TRACE(m.Name);
    m.Switch();
    TTestGrid* g = NewGrid(300, 150);
    Fill(g);
    ASSERT_TRUE(g->IsGridActive());
    EXPECT_TRUE(Matches(g, std::string("grid-") + m.Name));
    delete g;
  }
}

TEST_F(GridPictures, ThemedTitlesWithAPressedSortMarker) {
  TStyleManager::SetSystemStyleEnabled(true);
  TTestGrid* g = NewGrid(300, 150);
  Fill(g);
  g->TitleSort = TZvSortState{sstZvUp};
  g->SetOptions(g->Options() + TGridOptions{goFixedRowClick, goFixedHotTrack});
  EXPECT_TRUE(Matches(g, "grid-sorted"));
}

TEST_F(GridPictures, ARowSelectGridWithARowFrame) {
  auto* g = new TFramedGrid(fForm.get());
  g->SetParent(fForm.get());
  g->SetBorderStyle(TFormBorderStyle::bsNone);
  g->SetBounds(0, 0, 300, 150);
  Fill(g);
  g->SetOptions(g->Options() + TGridOptions{goRowSelect});
  g->SetRow(3);
  g->SetFocus();
  ZvPump();
  EXPECT_TRUE(Matches(g, "grid-rowframe"));
}

TEST_F(GridPictures, ThePickListDroppedDownAndTheEllipsisButton) {
  TTestGrid* g = NewGrid(300, 150);
  g->ListEditor = true;
  g->Style = esPickList;
  g->PickItems = {u"Praha", u"Brno", u"Ostrava", u"Plzeň"};
  Fill(g);
  g->SetCells(2, 2, u"Brno");
  g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  g->SetCol(2);
  g->SetRow(2);
  g->ListEdit()->DropDown();
  ZvPump();
  EXPECT_EQ(g->ListEdit()->PickList()->Height(), 4 * 11 + 4);
  EXPECT_TRUE(Matches(g, "grid-picklist"));
  g->ListEdit()->CloseUp(false);
  g->Style = esEllipsis;
  g->InvalidateEditor();
  ZvPump();
  EXPECT_TRUE(Matches(g, "grid-ellipsis"));
}

}  // namespace

namespace {

// The pixels of the left-to-right picture's client area that differ from
// the right-to-left one's read from the right.
int MirrorDifferences(TZvCanvas& ALtr, TZvCanvas& ARtl, const TRect& AClient) {
  int n = 0;
  for (int y = AClient.Top; y < AClient.Bottom; ++y)
    for (int x = AClient.Left; x < AClient.Right; ++x) n += ALtr.GetPixel(x, y) != ARtl.GetPixel(ARtl.Width() - 1 - x, y);
  return n;
}

}  // namespace

TEST_F(GridPictures, RightToLeftTheGridIsPaintedMirroredWithUprightTexts) {
  // The first column at the right, the texts upright and right-anchored
  // (right-aligned ones at the cell's left end).
  TTestGrid* g = NewGrid(300, 150);
  Fill(g);
  g->SetRightToLeft(true);
  EXPECT_TRUE(Matches(g, "grid-rtl"));
  // Without texts, the client area is the left-to-right one mirrored, pixel
  // for pixel (lines, fills, selection, focus, fixed-cell edges), in each
  // style mode, the vertical bar on the other side.
  for (int c = 0; c < g->ColCount(); ++c)
    for (int r = 0; r < g->RowCount(); ++r) g->SetCells(c, r, u"");
  for (auto& m : fStyles->Modes()) {
    SCOPED_TRACE(m.Name);
    m.Switch();
    TZvCanvas ltr(g->Width(), g->Height()), rtl(g->Width(), g->Height());
    g->SetRightToLeft(false);
    PaintInto(g, ltr);
    TRect client, vertical = ZvScrollBarParts(g->Handle(), SB_VERT).Bar;
    GetClientRect(g->Handle(), client);
    g->SetRightToLeft(true);
    PaintInto(g, rtl);
    EXPECT_EQ(MirrorDifferences(ltr, rtl, client), 0);
    EXPECT_EQ(ZvScrollBarParts(g->Handle(), SB_VERT).Bar, Rect(0, vertical.Top, vertical.Width(), vertical.Bottom));
  }
}
