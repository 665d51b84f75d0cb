// Units, the page and frames.
#include <cmath>

#include "Metafile.h"
#include "ReportModelFixture.h"

namespace {

// Checks how lengths convert between units, how a page keeps its size and margins, and how frames
// turn into pixels or export shapes. Lengths are stored as native tenths of a millimetre, so 254
// is one inch; a unit object converts them using zoom, direction and, for characters, the report's
// font. The page tests rest on those values, and the frame tests pass scale factors in pixels per
// native unit. Painting is checked on a recording canvas, exporting through a filter that logs
// each shape.
class TQRUnitsTest : public TReportModelTest {};

TEST_F(TQRUnitsTest, NativeValuesReadInEveryUnit) {
  TQRUnitBase u;
  EXPECT_DOUBLE_EQ(u.LoadUnit(254, TQRUnit::Inches, true), 1);
  EXPECT_DOUBLE_EQ(u.LoadUnit(254, TQRUnit::MM, true), 25.4);
  EXPECT_DOUBLE_EQ(u.LoadUnit(254, TQRUnit::Pixels, true), 96);
  u.Zoom = 200;
  EXPECT_DOUBLE_EQ(u.LoadUnit(254, TQRUnit::Pixels, true), 192);
  u.Zoom = 100;
  // The last argument picks the direction, true for across and false for down. Pixels are not
  // rounded: 157 * 96 / 254 = 59.34.
  EXPECT_NEAR(u.LoadUnit(157, TQRUnit::Pixels, false), 59.34, 0.005);
  // The first argument is the value stored so far; -1 stands for none. 30 mm becomes 300 native.
  EXPECT_DOUBLE_EQ(u.SaveUnit(-1, 30, TQRUnit::MM, true), 300);
  EXPECT_DOUBLE_EQ(u.SaveUnit(-1, 2, TQRUnit::Inches, true), 508);
  // Characters at the report's font size 10: 100 mm across and down.
  TQuickRep* rep = NewReport();
  rep->SetFontSize(10);
  // Character units need a report, because its font gives the character's size. Width and height
  // differ, so the same 1000 native units read as 31.75 across and 17.48 down.
  u.ParentReport = rep;
  EXPECT_NEAR(u.LoadUnit(1000, TQRUnit::Characters, true), 31.75, 0.005);
  EXPECT_NEAR(u.LoadUnit(1000, TQRUnit::Characters, false), 17.48, 0.005);
  EXPECT_NEAR(u.SaveUnit(-1, 31.75, TQRUnit::Characters, true), 1000, 1e-9);
}

// A value written back in pixels keeps the stored one when it is close
// and the page's saved units are millimetres.
TEST_F(TQRUnitsTest, PixelsWrittenBackKeepTheStoredValueOnlyForMillimetrePages) {
  TQuickRep* rep = NewReport();
  TQRUnitBase u;
  u.ParentReport = rep;
  rep->Page()->SavedUnits = TQRUnit::MM;
  // 59 pixels are 156.104 native, less than one unit from the stored 157, so 157 stays and
  // repeated editing does not make it drift. 62 pixels are 164.042, too far away, and replace it.
  EXPECT_DOUBLE_EQ(u.SaveUnit(157, 59, TQRUnit::Pixels, false), 157);
  EXPECT_NEAR(u.SaveUnit(157, 62, TQRUnit::Pixels, false), 164.042, 0.001);
  // No stored value: a small value is not pulled to -1.
  EXPECT_NEAR(u.SaveUnit(-1, 1, TQRUnit::Pixels, true), 2.646, 0.001);
  rep->Page()->SavedUnits = TQRUnit::Inches;
  // With inches as the saved units the same 59 pixels are converted afresh, and 157 is not kept.
  EXPECT_NEAR(u.SaveUnit(157, 59, TQRUnit::Pixels, false), 156.104, 0.001);
}

TEST_F(TQRUnitsTest, ChangeUnitConvertsEveryUnitBothWays) {
  TQRUnitBase u;
  EXPECT_DOUBLE_EQ(u.ChangeUnit(25.4, TQRUnit::MM, TQRUnit::Inches), 1);
  EXPECT_DOUBLE_EQ(u.ChangeUnit(96, TQRUnit::Pixels, TQRUnit::MM), 25.4);
  EXPECT_DOUBLE_EQ(u.ChangeUnit(1, TQRUnit::Inches, TQRUnit::Native), 254);
  EXPECT_DOUBLE_EQ(u.ChangeUnit(7, TQRUnit::Pixels, TQRUnit::Pixels), 7);
}

TEST_F(TQRUnitsTest, PageDefaultsFollowTheMeasurementSystem) {
  {
    TQRPage page(nullptr);
    EXPECT_EQ(page.Units(), TQRUnit::MM);
    EXPECT_EQ(page.PaperSize(), TQRPaperSize::A4);
    EXPECT_DOUBLE_EQ(page.Width(), 210);
    EXPECT_DOUBLE_EQ(page.Length(), 297);
    EXPECT_DOUBLE_EQ(page.TopMargin(), 10);
    EXPECT_DOUBLE_EQ(page.LeftMargin(), 10);
    EXPECT_DOUBLE_EQ(page.BottomMargin(), 10);
    EXPECT_DOUBLE_EQ(page.RightMargin(), 10);
    EXPECT_EQ(page.Columns(), 1);
    EXPECT_TRUE(page.Ruler());
  }
  // A page reads the measurement system when it is constructed, so the probe is replaced between
  // the two pages.
  ZvSetQRLocaleProbes({[] { return 2; }, nullptr});
  TQRPage page(nullptr);
  EXPECT_EQ(page.Units(), TQRUnit::Inches);
  EXPECT_EQ(page.PaperSize(), TQRPaperSize::Letter);
  EXPECT_NEAR(page.Width(), 8.5, 1e-9);
  EXPECT_DOUBLE_EQ(page.TopMargin(), 0.5);
  EXPECT_DOUBLE_EQ(page.RightMargin(), 0.5);
}

TEST_F(TQRUnitsTest, PageSizeChangesOnlyForTheCustomPaper) {
  TQRPage page(nullptr);
  page.SetWidth(100);
  // A4 fixes the size, so the width of 100 is ignored without an error.
  EXPECT_DOUBLE_EQ(page.Width(), 210);
  page.SetPaperSize(TQRPaperSize::Custom);
  EXPECT_DOUBLE_EQ(page.Width(), 210);  // Custom keeps the size it had
  page.SetWidth(100);
  EXPECT_DOUBLE_EQ(page.Width(), 100);
  page.SetPaperSize(TQRPaperSize::A4);
  page.SetOrientation(poLandscape);
  // Landscape swaps the sides of A4: 210 x 297 becomes 297 x 210.
  EXPECT_DOUBLE_EQ(page.Width(), 297);
  EXPECT_DOUBLE_EQ(page.Length(), 210);
  page.SetColumns(3);
  // Zero and negative column counts are ignored, which keeps the count usable as a divisor; 3
  // remains.
  page.SetColumns(0);
  page.SetColumns(-2);
  EXPECT_EQ(page.Columns(), 3);
}

TEST_F(TQRUnitsTest, PageValuesStreamAsSevenRealsAndAnotherFormFails) {
  TQuickRep* rep = NewReport();
  TQRPage* page = rep->Page();
  page->SetPaperSize(TQRPaperSize::Custom);
  page->SetWidth(123.456789);
  page->SetLength(98.7654321);
  page->SetTopMargin(1.1);
  page->SetBottomMargin(2.2);
  page->SetLeftMargin(3.3);
  page->SetRightMargin(4.4);
  page->SetColumnSpace(5.5);
  TBytes bytes = WriteRoot(rep);
  std::unique_ptr<TQuickRep> copy(new TQuickRep(nullptr));
  TMemoryStream in(bytes);
  TReader r(in);
  r.ReadRootComponent(copy.get());
  // Compared for exact equality: the reals are streamed at full precision, and rounding would show
  // in values such as 123.456789.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(copy->Page()->Native(i), page->Native(i)) << i;
  EXPECT_EQ(copy->Page()->PaperSize(), TQRPaperSize::Custom);

  // "Values" written as one real instead of a list.
  TMemoryStream bad;
  TWriter w(bad);
  // ReadValues expects a list, so a lone real must raise an exception and not be taken as the
  // first value.
  w.WriteFloat(1.5);
  TMemoryStream badIn(bad.Bytes());
  TReader br(badIn);
  EXPECT_THROW(copy->Page()->ReadValues(br), Exception);
}

// ---------------------------------------------------------------------------
// Frames

TEST_F(TQRUnitsTest, FactorizedWidths) {
  // The widths behave as points, 72 to the inch, rounded to whole pixels: at 600 per inch width 1
  // is 8.33, so 8, and width 3 is 25; at 96 width 2 is 2.67, so 3. Zero gives 0, but a result that
  // is tiny or negative is raised to 1, so the line stays visible.
  struct {
    double Factor;
    int Width, Pixels;
  } cases[] = {{600 / 254.0, 1, 8}, {600 / 254.0, 3, 25}, {600 / 254.0, 0, 0},
               {600 / 254.0, -1, 1}, {0.001, 1, 1},       {96 / 254.0, 2, 3}};
  for (auto& c : cases) EXPECT_EQ(ZvGetFactorizedWidth(c.Factor, c.Width), c.Pixels) << c.Width;
}

TEST_F(TQRUnitsTest, AFrameWithoutSidesSetsBrushAndPenAndPaintsNothing) {
  TZvRecordingCanvas target(40, 30);
  TCanvas canvas(&target);
  TQRFrame frame;
  frame.SetColor(clRed);
  frame.SetStyle(psDot);
  frame.SetWidth(3);
  frame.PaintIt(canvas, Rect(0, 0, 40, 30), 1, 1);
  EXPECT_EQ(canvas.Brush.Color(), clRed);
  EXPECT_EQ(canvas.Brush.Style(), bsSolid);
  // The pen is 1 wide although the frame's width is 3.
  EXPECT_EQ(canvas.Pen.Width(), 1);
  EXPECT_EQ(canvas.Pen.Style(), psDot);
  EXPECT_EQ(canvas.Pen.Color(), clRed);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(target.GetPixel(x, y), clWhite);
  // The top and right sides: strips of the factorised widths.
  frame.SetDrawTop(true);
  frame.SetDrawRight(true);
  frame.SetWidth(1);
  // The factors differ by axis so that a mix-up would show: width 1 gives 2 pixels across and 3
  // down. The top strip covers rows 0 to 2, and the right strip columns 38 and 39.
  frame.PaintIt(canvas, Rect(0, 0, 40, 30), 72 / 254.0 * 2, 72 / 254.0 * 3);
  EXPECT_EQ(target.GetPixel(10, 2), clRed);
  EXPECT_EQ(target.GetPixel(10, 3), clWhite);
  EXPECT_EQ(target.GetPixel(38, 20), clRed);
  EXPECT_EQ(target.GetPixel(37, 20), clWhite);
}

// An exporting report gets shapes from its frames: one rectangle for four
// sides, lines of the side's thickness otherwise, and a filled shape first
// for an opaque printable.
TEST_F(TQRUnitsTest, AnExportingFrameHandsShapesToTheFilter) {
  TQuickRep* rep = NewReport();
  TQRBand* band = NewBand(rep, rbDetail);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(band);
  TQRLogFilter filter;
  rep->SetExportFilter(&filter);
  TMetafile mf;
  mf.SetWidth(200);
  mf.SetHeight(200);
  {
    TMetafileCanvas canvas(mf, 0);
    band->Frame()->SetDrawTop(true);
    band->Frame()->SetDrawBottom(true);
    band->Frame()->SetDrawLeft(true);
    band->Frame()->SetDrawRight(true);
    band->Frame()->SetWidth(2);
    band->Frame()->PaintIt(canvas, Rect(10, 20, 110, 70), 1, 1);
    EXPECT_EQ(canvas.Brush.Style(), bsClear);
    ASSERT_EQ(filter.Log.size(), 1u);
    // Four sides become one rectangle of (110 - 10) x (70 - 20) with a clear brush, so the band's
    // content is not covered.
    EXPECT_EQ(filter.Log[0], "rect at 10,20 size 100x50 brush clear pen w2");
    filter.Log.clear();

    p->SetTransparent(false);
    p->SetColor(clYellow);
    p->Frame()->SetDrawTop(true);
    p->Frame()->SetDrawLeft(true);
    p->Frame()->PaintIt(canvas, Rect(0, 0, 50, 40), 72 / 254.0 * 2, 72 / 254.0 * 3);
    ASSERT_EQ(filter.Log.size(), 3u);
    // The fill comes first, or it would cover the lines. The top line is 3 high and the left one 2
    // wide, from the factors 3 and 2.
    EXPECT_EQ(filter.Log[0], "rect at 0,0 size 50x40 brush solid#" + std::to_string(clYellow) + " pen clear");
    EXPECT_EQ(filter.Log[1], "hline at 0,0 size 50x3 brush clear pen w2");
    EXPECT_EQ(filter.Log[2], "vline at 0,0 size 2x40 brush clear pen w2");
  }
  // Printing on an export pass hands over the frame itself.
  filter.Log.clear();
  rep->SetFinalPass(false);
  band->Frame()->PrintIt(rep, nullptr, Rect(5, 6, 50, 60), 1, 1);
  EXPECT_EQ(filter.Log, (std::vector<std::string>{"frame 5,6"}));
  // The filter is a local of this test, so the report must let go of it before it is destroyed.
  rep->SetExportFilter(nullptr);
}

}  // namespace
