// The printer's pages keep what is drawn as drawing records: rendered, a
// page shows what the raster canvas would have drawn; the device's start
// of a page gives the page back its defaults.
#include <gtest/gtest.h>

#include <cairo.h>

#include "PrintingFixture.h"
#include "VclGraphics.h"

namespace {

// Shapes on the pixel grid: fills, wide lines in every direction, a dotted
// one, a framed box, pixels and pictures (opaque, transparent, stretched).
void DrawGridShapes(TZvCanvas& ATarget) {
  TCanvas c(&ATarget);
  c.Brush.SetColor(clYellow);
  c.FillRect(Rect(3, 4, 20, 11));
  c.Pen = TPen(clNavy, 3);
  c.MoveTo(5, 30);
  c.LineTo(60, 30);
  c.LineTo(60, 50);
  c.LineTo(10, 50);
  c.LineTo(10, 36);
  c.Pen = TPen(clRed, 1);
  c.Brush.SetColor(clAqua);
  c.Rectangle(Rect(30, 5, 55, 20));
  c.Pen.SetStyle(psDot);
  c.MoveTo(2, 60);
  c.LineTo(40, 60);
  c.Pen.SetStyle(psDash);
  c.MoveTo(95, 2);
  c.LineTo(95, 68);
  c.SetPixel(90, 66, clGreen);
  TBitmap b(3, 2);
  const TColor px[] = {clRed, clLime, clBlue, clFuchsia, clBlack, clTeal};
  for (int i = 0; i < 6; ++i) b.SetPixel(i % 3, i / 3, px[i]);
  c.Draw(66, 4, b);
  c.StretchDraw(Rect(66, 10, 78, 18), b);
  b.SetTransparentColor(clBlack);
  b.SetTransparent(true);
  c.StretchDraw(Rect(66, 20, 78, 28), b);
  // Clipped: only the part inside the clip shows.
  ATarget.IntersectClipRect(Rect(70, 40, 80, 50));
  c.Brush.SetColor(clMaroon);
  c.FillRect(Rect(65, 35, 85, 55));
}

TEST(VectorPage, RendersAsTheRasterCanvasDrawsShapesOnThePixelGrid) {
  TZvCanvas raster(100, 70, clWhite);
  DrawGridShapes(raster);
  TZvVectorCanvas page(100, 70);
  DrawGridShapes(page);
  EXPECT_TRUE(page.Vector());
  EXPECT_EQ(page.GetPixel(5, 5), clNone);
  EXPECT_EQ(page.PixelRow(5), nullptr);
  TZvCanvas shown(100, 70, clWhite);
  cairo_t* cr = cairo_create(shown.Surface());
  cairo_set_source_surface(cr, page.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  shown.MarkDirty();
  int differ = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x)
      if (shown.GetPixel(x, y) != raster.GetPixel(x, y) && ++differ <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << shown.GetPixel(x, y) << " for "
                      << raster.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
}

using PrinterPage = TPrintingTest;

TEST_F(PrinterPage, StartPageGivesTheCurrentPageTheDevicesDefaults) {
  Backend.Printers = {ZvPDup()};
  Backend.DefaultName = u"PDup";
  auto p = std::make_unique<TPrinter>();
  EXPECT_EQ(StartPage(p->Handle()), SP_ERROR);  // no job: an information context
  p->BeginDoc();
  HDC dc = p->Handle();
  dc->SetOrigin(40, 30);
  dc->IntersectClipRect(Rect(0, 0, 10, 10));
  dc->SetBrushColor(clRed);
  TZvFont big;
  big.Name = u"Courier New";
  big.Height = 40;
  dc->SetFont(big);
  dc->SaveDC();
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(dc->Origin(), (TPoint{0, 0}));
  EXPECT_EQ(dc->SurfaceClip(), Rect(0, 0, p->PageWidth(), p->PageHeight()));
  EXPECT_EQ(dc->BrushColor(), clWhite);
  EXPECT_EQ(dc->Font(), TZvFont{});
  EXPECT_FALSE(dc->RestoreDC(-1));
  p->Canvas().Rectangle(Rect(100, 100, 300, 200));
  p->NewPage();
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // the page before
  EXPECT_EQ(StartPage(p->Handle()), 1);
  p->EndDoc();
  p.reset();
  // The job keeps its pages' records, which outlive the printer.
  const std::vector<TZvPrintJob> jobs = Backend.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].Records.size(), 2u);
  EXPECT_EQ(StartPage(jobs[0].Records[0].get()), SP_ERROR);
  EXPECT_EQ(jobs[0].Records[0]->Width(), 2480);
}

}  // namespace
