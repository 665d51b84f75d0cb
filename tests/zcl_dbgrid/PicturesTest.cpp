// The component grid, the info panel, the sort markers and a floating
// sub-grid painted with the framework's style manager and image lists and
// checked by pixels against their reviewed references.
#include <climits>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "DbGridSupport.h"
#include "DockForm.h"
#include "PictureFonts.h"
#include "StyleModes.h"
#include "VclGraphics.h"
#include "ZvWindowFrame.h"
#include "uHelperTBitMap.h"
#include "uZCLDBGrid.h"
#include "uZvInfoGridPanel.h"

namespace {

// Compares painted controls with stored PNG references. Fonts and style modes are set up as
// members, while form, table and data source are made and released by hand to control their order.
class ZclDBGridPictures : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZCLDBGridInitialization();
    fForm = ZclMakeForm(420, 260, clWhite);
  }
  void TearDown() override {
    // The form goes first because it owns the grids, which read from the data source, which in
    // turn reads from the table. The unit's finalization follows once no grid is left.
    fForm.reset();
    fSource.reset();
    fTable.reset();
    uZCLDBGridFinalization();
    ZclBoxesTest::TearDown();
  }
  // 12 rows, the third current and focused, rows 2 and 5 marked.
  TZCLDBGrid* MarkedGrid() {
    fTable = std::make_unique<TGridTable>(12);
    fSource = std::make_unique<TDataSource>(nullptr);
    fSource->SetDataSet(fTable.get());
    auto* g = new TZCLDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, 360, 200);
    g->SetDataSource(fSource.get());
    g->SetMultiSelect(true);
    // The marks are set as bookmarks directly, so no simulated click moves the current row or the
    // focus.
    for (int r : {2, 5}) g->SelectedRows()->AddBookmark(fTable->Mark(r));
    fTable->RecNoTo(3);
    g->SetFocus();
    fForm->SetActiveControl(g);
    // Pending messages are handled before returning, so a caller can paint the grid at once.
    ZvPump();
    return g;
  }
  ::testing::AssertionResult Matches(TZvCanvas& AImage, const std::string& AName) {
    return ZvPictureMatches(AImage, "tests/zcl_dbgrid/pictures/" + AName + ".png");
  }
  ::testing::AssertionResult Matches(TWinControl* AControl, const std::string& AName) {
    // A form's picture is its client area, inside its frame.
    const TRect frame = ZvWindowFrame(AControl->Handle());
    // The canvas is the control's size less the frame on each side, so pixel (0, 0) is the first
    // one inside the frame.
    TZvCanvas image(AControl->Width() - frame.Left - frame.Right, AControl->Height() - frame.Top - frame.Bottom, clBlack);
    ZvPaintControl(AControl, image);
    return Matches(image, AName);
  }
  TZvPictureFonts fFonts;
  TZvStyleModes fModes;
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TGridTable> fTable;
  std::unique_ptr<TDataSource> fSource;
};

TEST_F(ZclDBGridPictures, TheGridInEachStyleModeAndUnfocused) {
  // Each mode starts from reset styles, and its name becomes part of the picture's file name and
  // of any failure message.
  for (auto& m : fModes.Modes()) {
    SCOPED_TRACE(m.Name);
    ZvResetStyles();
    m.Switch();
    TZCLDBGrid* g = MarkedGrid();
    EXPECT_TRUE(Matches(g, std::string("zclgrid-") + m.Name));
    // The next MarkedGrid call replaces the table and data source this grid reads, and puts its
    // new grid in the same place.
    delete g;
  }
  ZvResetStyles();
  TZCLDBGrid* g = MarkedGrid();
  // A bare control that can take the focus away. At a top of 230 it lies below the grid, which
  // ends at 200.
  auto* other = new TCustomControl(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(0, 230, 40, 20);
  other->SetTabStop(true);
  other->SetFocus();
  ZvPump();
  ASSERT_FALSE(g->Focused());
  EXPECT_TRUE(Matches(g, "zclgrid-unfocused"));
}

// Under a custom style the marked rows' indicators are the framework's
// images: "$" (marked) 3 unfocused and 1 focused, "%" (marked current) 2
// and 0, with lines in the grid's line colour above and below.
TEST_F(ZclDBGridPictures, MarkedIndicatorsComeFromTheGridIndicatorImages) {
  TStyleManager::SetStyle(&fModes.Kvor());
  TZCLDBGrid* g = MarkedGrid();
  TZCLImageList* list = Images->GetImageList(u"GridIndicators");
  ASSERT_TRUE(list);
  // Paints the whole grid, draws the list image over a fuchsia ground, centres it in the indicator
  // cell and compares pixel by pixel. Painting anew in each call picks up changes of focus and
  // current row.
  auto indicatorMatches = [&](int ARow, int AIndex) {
    TZvCanvas image(g->Width(), g->Height(), clBlack);
    ZvPaintControl(g, image);
    TBitmap b;
    TBitmapHelper::CopyFromImageList(b, list, AIndex, clFuchsia);
    const TRect r = g->CellRect(0, ARow);
    const int x0 = r.Left + (r.Width() - b.Width()) / 2, y0 = r.Top + (r.Height() - b.Height()) / 2;
    int differing = 0, inked = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const TColor p = b.Pixel(x, y);
        // Fuchsia marks the transparent parts, where the grid's own background shows and may have
        // any colour.
        if (p == clFuchsia) continue;
        ++inked;
        differing += image.GetPixel(x0 + x, y0 + y) != ColorToRGB(p);
      }
    // An image without a single drawn pixel would differ nowhere, so at least one is required.
    return inked > 0 && differing == 0;
  };
  // Focused: marked row 2 and the marked current row (make row 5 current).
  EXPECT_TRUE(indicatorMatches(2, 1));
  // The counter-check: if the focused and unfocused images were alike, the matches would not show
  // which was used.
  EXPECT_FALSE(indicatorMatches(2, 3)) << "the unfocused image differs";
  fTable->RecNoTo(5);
  ZvPump();
  // Translates record 5 to its row on screen: the current record's row, moved by the distance
  // between the records. As record 5 is current, the distance is 0.
  EXPECT_TRUE(indicatorMatches(5 - fTable->RecNo() + g->Row(), 0));
  auto* other = new TCustomControl(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(0, 230, 40, 20);
  other->SetTabStop(true);
  other->SetFocus();
  ZvPump();
  // Same rows as before, only the focus has moved: image 1 becomes 3 for the marked row and 0
  // becomes 2 for the marked current one.
  EXPECT_TRUE(indicatorMatches(2, 3));
  EXPECT_TRUE(indicatorMatches(g->Row(), 2));
  // The line above an indicator row (the one below it lies under the next
  // row, which paints over it).
  TZvCanvas image(g->Width(), g->Height(), clBlack);
  ZvPaintControl(g, image);
  const TRect r = g->CellRect(0, 3);
  const TColor line = ColorToRGB(TZCLDBGrid::StyleColor(u"acl_GridLineColor", clNone));
  EXPECT_EQ(image.GetPixel(r.Left + 3, r.Top - 2), line);
  ZvResetStyles();
}

TEST_F(ZclDBGridPictures, TheInfoPanelInItsStates) {
  // Every state gets a fresh panel that is deleted after its picture, so no setting leaks into the
  // next state.
  auto panel = [&](const std::function<void(TZvInfoGridPanel*)>& ASet, const std::string& AName) {
    auto* p = new TZvInfoGridPanel(fForm.get());
    p->SetParent(fForm.get());
    p->SetTop(220);
    ASet(p);
    ZvPump();
    EXPECT_TRUE(Matches(p, "infopanel-" + AName));
    delete p;
  };
  panel([](TZvInfoGridPanel* p) {
    p->SetAllCount(120);
    p->SetActual(5);
    p->SetMultiSelect(true);
    p->SetSelectedCount(3);
  }, "counts");
  // The empty setter pictures the panel just as it is constructed.
  panel([](TZvInfoGridPanel*) {}, "norecords");
  panel([](TZvInfoGridPanel* p) {
    // The callback must be in place before the count is set, since the panel consults it to choose
    // between summary and button.
    p->OnIsPagingDataSet = [] { return true; };
    p->SetAllCount(120);
  }, "paging");
  panel([](TZvInfoGridPanel* p) {
    p->SetFiltered(true);
    p->SetAllCount(120);
    p->SetMultiSelect(true);
    p->SetSelectedCount(2);
  }, "filtered");
}

TEST_F(ZclDBGridPictures, TheFourSortMarkersEnlarged) {
  constexpr int kScale = 8, kGap = 8;
  // Four markers of 7 * 8 = 56 pixels and five gaps of 8 make 264 in width; one marker and two
  // gaps make 72 in height.
  TZvCanvas image(4 * 7 * kScale + 5 * kGap, 7 * kScale + 2 * kGap, clWhite);
  TZvDBGridPainter painter;
  // The loop and the offset below rely on the kinds being consecutive numbers from 0. Kind 0
  // starts at 8, kind 3 at 8 + 3 * 64 = 200 and ends at 256, one gap before the edge.
  for (int k = smNone; k <= smNA; ++k) {
    TZvCanvas one(7, 7, clWhite);
    TCanvas c(&one);
    painter.DrawSortMarker(k, Rect(0, 0, 7, 7), c);
    const int left = kGap + k * (7 * kScale + kGap);
    // Each marker's square outlined in grey, its pixels enlarged.
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x)
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx) {
            // Only the left column and top row of each 8 by 8 block count as edge, so neighbouring
            // blocks share one thin line. Inked blocks stay solid.
            const bool edge = dx == 0 || dy == 0;
            const TColor p = one.GetPixel(x, y);
            image.SetPixel(left + x * kScale + dx, kGap + y * kScale + dy,
                           p == clWhite && edge ? TColor(0xDDDDDD) : p);
          }
  }
  EXPECT_TRUE(Matches(image, "sortmarkers-enlarged"));
}

TEST_F(ZclDBGridPictures, AFloatingSubGridOfANestedDataSet) {
  TObjectTable objects(4, false);
  TDataSource source(nullptr);
  source.SetDataSet(&objects);
  auto* g = new TZCLDBGrid(fForm.get());
  g->SetParent(fForm.get());
  g->SetBounds(0, 0, 400, 150);
  g->SetDataSource(&source);
  g->SetFocus();
  ZvPump();
  // INT_MIN for both coordinates is the VCL's default for no position given, which leaves the
  // placing to the grid.
  for (int i = 0; i < g->Columns()->Count(); ++i)
    if (g->Columns()->Items(i)->FieldName() == u"Orders") g->ShowPopupEditor(g->Columns()->Items(i), INT_MIN, INT_MIN);
  ZvPump();
  TZVclCustomDBGrid* sub = nullptr;
  // The sub-grid is looked up among the grid's own components, so it is owned by the grid and goes
  // with it.
  for (int i = 0; i < g->ComponentCount(); ++i)
    if (auto* s = dynamic_cast<TZCLDBGrid*>(g->Components(i))) sub = s;
  ASSERT_TRUE(sub);
  ASSERT_TRUE(sub->HostDockSite());
  // The picture is taken of the floating window that hosts the sub-grid, less its frame.
  EXPECT_TRUE(Matches(sub->HostDockSite(), "zclgrid-popup"));
  // The data source and table are locals that end with this function, while the form lives until
  // TearDown. The grid must therefore go first.
  delete g;
}

}  // namespace
