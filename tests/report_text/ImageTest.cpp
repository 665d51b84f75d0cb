// The fixed picture on the printer's pages: natural size clipped to the
// control, centred, stretched, handed to an export, metafiles played as
// records, the picture's canvas and its stored form.
#include "Filer.h"
#include "Forms.h"
#include "Metafile.h"
#include "ReportTextFixture.h"

namespace {

// Where a bitmap was drawn on a page: (x, y, x + cx, y + cy) of its record.
TRect DrawnAt(const std::vector<int32_t>& AStretchDIBits) {
  const auto& v = AStretchDIBits;
  // Indexes count the record's values after its type and size: the bounds take 0 to 3, the target
  // point 4 and 5, the target size 16 and 17. The point and size are turned into a rectangle here
  // so that the tests can compare it with a control's edges.
  return Rect(v[4], v[5], v[4] + v[16], v[5] + v[17]);
}

// Four coloured quarters, so a flip or a wrong part shows.
TBitmap Quarters(int AWidth, int AHeight) {
  TBitmap b(AWidth, AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) {
      // In a 6 x 4 bitmap the right half starts at x = 3 and the lower half at y = 2, so pixel (5,
      // 3) is yellow.
      const bool right = x >= AWidth / 2, low = y >= AHeight / 2;
      b.SetPixel(x, y, low ? (right ? clYellow : clBlue) : (right ? clLime : clRed));
    }
  return b;
}

// A metafile of 100 x 50 pixels drawn by ADraw.
std::unique_ptr<TMetafile> Drawing(const std::function<void(TMetafileCanvas&)>& ADraw) {
  auto m = std::make_unique<TMetafile>();
  m->SetWidth(100);
  m->SetHeight(50);
  // The recording is completed when the canvas is destroyed, which happens after the return has
  // moved the pointer out. That works because the canvas refers to the metafile on the heap, not
  // to the local pointer.
  TMetafileCanvas mc(*m, nullptr);
  ADraw(mc);
  return m;
}

class TImageTest : public TReportTextTest {
 protected:
  // An image at (10, 5) mm, AWidth x AHeight mm, on a title band.
  TQRImage* Image(double AWidth, double AHeight) {
    // The first image makes the band and later ones share it, so several images of a test stand on
    // one title band.
    if (!fBand) fBand = Band(u"Title", rbTitle, 60);
    auto* i = new TQRImage(Form.get());
    i->SetParent(fBand);
    // The units come before the numbers, so that the numbers below are taken as millimetres.
    i->Size()->SetUnits(TQRUnit::MM);
    i->Size()->SetLeft(10);
    i->Size()->SetTop(5);
    i->Size()->SetWidth(AWidth);
    i->Size()->SetHeight(AHeight);
    return i;
  }
  // The control's rectangle on the page (L, T, R, B) for an image made by
  // Image().
  TRect Expected(double AWidth, double AHeight) {
    // Margins and offsets are in tenths of a millimetre: 100 is the 10 mm left and 50 the 5 mm top
    // that Image() sets. A test that moves its image has to work out the place itself.
    const double x = Rep->Page()->Native(TQRPage::ixLeftMargin) + 100;
    const double y = Rep->Page()->Native(TQRPage::ixTopMargin) + 50;
    return Rect(Printer->XPos(x), Printer->YPos(y), Printer->XPos(x + AWidth * 10), Printer->YPos(y + AHeight * 10));
  }
  // Runs the report and hands page 1 to the caller, who owns it.
  std::unique_ptr<TMetafile> Page() {
    Run();
    return std::unique_ptr<TMetafile>(Printer->GetPage(1));
  }
  TQRCustomBand* fBand = nullptr;
};

TEST_F(TImageTest, WithoutStretchABitmapPrintsAtItsNaturalSizeClippedToTheControl) {
  // The expected sizes rest on this: at 96 pixels an inch the 96 x 48 bitmap is 25.4 x 12.7 mm.
  ASSERT_EQ(Screen()->PixelsPerInch(), 96);
  TBitmap b = Quarters(96, 48);
  // Narrower than the picture but higher, so the picture runs over the right edge and the clip has
  // work to do.
  TQRImage* image = Image(10, 30);
  image->Picture()->SetGraphic(&b);
  auto page = Page();
  const TRect e = Expected(10, 30);
  const double f = Printer->XFactor();
  auto bits = QRRecords(*page, EMR_STRETCHDIBITS);
  ASSERT_EQ(bits.size(), 1u);
  // One inch of picture is 254 tenths of a millimetre, whatever the
  // control's width.
  EXPECT_EQ(DrawnAt(bits[0]), Rect(e.Left, e.Top, e.Left + QRRound(254 * f), e.Top + QRRound(127 * f)));
  auto clips = QRRecords(*page, EMR_INTERSECTCLIPRECT);
  ASSERT_FALSE(clips.empty());
  // The clip is the control's rectangle, not the picture's. Drawing at full size and clipping
  // keeps the scale; shrinking to fit would fail the check above.
  EXPECT_EQ(clips.back(), (std::vector<int32_t>{e.Left, e.Top, e.Right, e.Bottom}));
}

TEST_F(TImageTest, CentredPlacementAndStretching) {
  // A picture larger than its control moves left and up by half the
  // difference, clipped on both sides; a stretched one fills the control.
  TBitmap big = Quarters(96, 96), small = Quarters(4, 4);
  TQRImage* centred = Image(10, 10);
  centred->SetCenter(true);
  centred->Picture()->SetGraphic(&big);
  TQRImage* stretched = Image(40, 20);
  stretched->Size()->SetLeft(60);
  stretched->SetStretch(true);
  stretched->Picture()->SetGraphic(&small);
  auto page = Page();
  const TRect e = Expected(10, 10);
  // One value serves both directions because the bitmap is square and 96 pixels are 254 tenths of
  // a millimetre.
  const int natural = QRRound(254 * Printer->XFactor());
  // The control is 100 tenths wide and the picture 254, so the offset is half of -154, about 77
  // tenths to the left and as much upwards.
  const int dx = (Printer->XSize(100) - natural) / 2, dy = (Printer->YSize(100) - natural) / 2;
  // Makes sure that the picture really is the larger one; otherwise the case of a negative offset
  // would go untested.
  ASSERT_LT(dx, 0);
  auto bits = QRRecords(*page, EMR_STRETCHDIBITS);
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_EQ(DrawnAt(bits[0]), Rect(e.Left + dx, e.Top + dy, e.Left + dx + natural, e.Top + dy + natural));
  auto clips = QRRecords(*page, EMR_INTERSECTCLIPRECT);
  // One clip for two pictures: the stretched one fits its control exactly and sets none.
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0], (std::vector<int32_t>{e.Left, e.Top, e.Right, e.Bottom}));
  // 600 is the 60 mm the second image was moved to, which Expected() does not know about.
  const double x = Rep->Page()->Native(TQRPage::ixLeftMargin) + 600;
  const double y = Rep->Page()->Native(TQRPage::ixTopMargin) + 50;
  EXPECT_EQ(DrawnAt(bits[1]), Rect(Printer->XPos(x), Printer->YPos(y), Printer->XPos(x + 400), Printer->YPos(y + 200)));
}

TEST_F(TImageTest, AnExportGetsTheImageAndThePageStillDrawsIt) {
  TBitmap b = Quarters(8, 8);
  TQRImage* image = Image(20, 10);
  image->SetStretch(true);
  image->Picture()->SetGraphic(&b);
  // An empty image prints nothing but is handed over all the same.
  Image(5, 5)->Size()->SetLeft(50);
  Rep->SetExportFilter(Filter.get());
  auto page = Page();
  const double x = Rep->Page()->Native(TQRPage::ixLeftMargin), y = Rep->Page()->Native(TQRPage::ixTopMargin) + 50;
  // The y has no offset here because the variable above already includes the 5 mm.
  const std::string at = std::to_string(Printer->XPos(x + 100)) + "," + std::to_string(Printer->YPos(y));
  const std::string at2 = std::to_string(Printer->XPos(x + 500)) + "," + std::to_string(Printer->YPos(y));
  // The blank after the position closes the number, so that a y of 59 does not also match 590.
  EXPECT_NE(std::find_if(Filter->Log.begin(), Filter->Log.end(),
                         [&](const std::string& l) { return l.rfind("graphic " + at + " ", 0) == 0; }),
            Filter->Log.end());
  EXPECT_NE(std::find_if(Filter->Log.begin(), Filter->Log.end(),
                         [&](const std::string& l) { return l.rfind("graphic " + at2 + " ", 0) == 0; }),
            Filter->Log.end());
  // One bitmap on the page shows both halves: the export did not take the drawing away from the
  // page, and the empty image drew nothing.
  EXPECT_EQ(QRRecords(*page, EMR_STRETCHDIBITS).size(), 1u);
}

TEST_F(TImageTest, AMetafilePlaysItsRecordsIntoTheRectangle) {
  auto drawing = Drawing([](TMetafileCanvas& mc) {
    mc.Brush.SetColor(clRed);
    mc.Rectangle(Rect(10, 10, 60, 40));
    mc.Font.SetHeight(-11);
    mc.TextOut(5, 20, u"EMF");
  });
  TQRImage* image = Image(40, 20);
  image->SetStretch(true);
  image->Picture()->SetGraphic(drawing.get());
  auto page = Page();
  const TRect e = Expected(40, 20);
  // Printer units for one pixel of the 100 x 50 drawing. The rectangle from (10, 10) to (60, 40)
  // thus covers 10 to 60 percent of the width and 20 to 80 percent of the height.
  const double sx = e.Width() / 100.0, sy = e.Height() / 50.0;
  auto rects = QRRecords(*page, EMR_RECTANGLE);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.back(),
            (std::vector<int32_t>{e.Left + int(std::lround(10 * sx)), e.Top + int(std::lround(10 * sy)),
                                  e.Left + int(std::lround(60 * sx)), e.Top + int(std::lround(40 * sy))}));
  // The text keeps its place and the played state is the page's again.
  auto texts = QRRecords(*page, EMR_EXTTEXTOUTW);
  ASSERT_EQ(texts.size(), 1u);
  // Value 7 of a text record is the x of its reference point, after the bounds, the graphics mode
  // and two scales.
  EXPECT_EQ(texts[0][7], e.Left + int(std::lround(5 * sx)));
  // Every saved state has to be restored, or pens, fonts and clips of the played drawing would
  // leak into what the page draws next.
  EXPECT_EQ(QRRecords(*page, EMR_SAVEDC).size(), QRRecords(*page, EMR_RESTOREDC).size());
}

TEST_F(TImageTest, TheCanvasOfAnImage) {
  TQRImage* empty = Image(10, 10);
  // Pixels, so the bitmap that GetCanvas makes for an image without a picture has a size to be
  // compared with.
  empty->SetBounds(0, 0, 30, 20);
  TCanvas* c = empty->GetCanvas();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(empty->Picture()->Width(), 30);
  EXPECT_EQ(empty->Picture()->Height(), 20);
  c->Brush.SetColor(clRed);
  c->FillRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(empty->Picture()->Bitmap().Pixel(2, 2), clRed);
  TMetafile m;
  m.SetWidth(10);
  m.SetHeight(10);
  {
    // The inner block ends the canvas, and with it the recording, before the metafile is given to
    // an image.
    TMetafileCanvas mc(m, nullptr);
    mc.Rectangle(Rect(0, 0, 5, 5));
  }
  TQRImage* drawing = Image(10, 10);
  drawing->Picture()->SetGraphic(&m);
  // An image holding a metafile gives no canvas, so callers have to test for null.
  EXPECT_EQ(drawing->GetCanvas(), nullptr);
}

TEST_F(TImageTest, AutoSizeTakesThePicturesSizeAndALargeBitmapIsOpaque) {
  TQRImage* image = Image(10, 10);
  image->SetBounds(5, 6, 200, 200);
  TBitmap b = Quarters(40, 30);
  image->Picture()->SetGraphic(&b);
  // The 40 x 30 bitmap leaves part of the 200 x 200 control uncovered, so what lies behind must
  // still be painted.
  EXPECT_FALSE(image->ControlStyle().Contains(csOpaque));
  image->SetAutoSize(true);
  // The corner at (5, 6) stays; the right and bottom edges follow from 5 + 40 and 6 + 30.
  EXPECT_EQ(image->BoundsRect(), Rect(5, 6, 45, 36));
  EXPECT_TRUE(image->ControlStyle().Contains(csOpaque));
}

TEST_F(TImageTest, TheStoredReportKeepsThePictureAndItsPlacement) {
  TBitmap b = Quarters(6, 4);
  TQRImage* image = Image(10, 10);
  // The copy is searched by name, so both images need one.
  image->SetName(u"Photo");
  image->SetCenter(true);
  image->Picture()->SetGraphic(&b);
  TQRImage* none = Image(10, 10);
  none->SetName(u"Nothing");
  TForm copy(nullptr);
  RoundTrip(copy);
  auto* photo = dynamic_cast<TQRImage*>(copy.FindComponent(u"Photo"));
  auto* nothing = dynamic_cast<TQRImage*>(copy.FindComponent(u"Nothing"));
  ASSERT_TRUE(photo && nothing);
  EXPECT_TRUE(photo->Center());
  EXPECT_FALSE(photo->Stretch());
  ASSERT_TRUE(dynamic_cast<TBitmap*>(photo->Picture()->Graphic()));
  EXPECT_EQ(photo->Picture()->Width(), 6);
  // The last pixel of the picture lies in the yellow quarter; a picture flipped while stored or
  // read would show another colour here.
  EXPECT_EQ(photo->Picture()->Bitmap().Pixel(5, 3), clYellow);
  // An image without a picture must come back without one, not with an empty bitmap.
  EXPECT_EQ(nothing->Picture()->Graphic(), nullptr);
}

TEST_F(TImageTest, APageOfPictures) {
  TBitmap quarters = Quarters(120, 60);
  // The four images stand at 10, 40, 80 and 150 mm and do not overlap. At 120 x 60 pixels the
  // bitmap is about 32 x 16 mm: too large for this one on all sides, and for the next one in width
  // alone.
  TQRImage* centred = Image(20, 10);
  centred->SetCenter(true);
  centred->Picture()->SetGraphic(&quarters);
  centred->Frame()->SetDrawBottom(true);
  centred->Frame()->SetDrawTop(true);
  TQRImage* natural = Image(30, 20);
  natural->Size()->SetLeft(40);
  natural->Picture()->SetGraphic(&quarters);
  TQRImage* stretched = Image(60, 25);
  stretched->Size()->SetLeft(80);
  stretched->SetStretch(true);
  stretched->Picture()->SetGraphic(&quarters);
  auto drawing = Drawing([](TMetafileCanvas& mc) {
    mc.Brush.SetColor(clAqua);
    mc.Ellipse(Rect(0, 0, 100, 50));
    mc.Pen.SetColor(clNavy);
    mc.MoveTo(0, 0);
    mc.LineTo(100, 50);
  });
  TQRImage* played = Image(40, 20);
  played->Size()->SetLeft(150);
  played->SetStretch(true);
  played->Picture()->SetGraphic(drawing.get());
  auto page = Page();
  ASSERT_TRUE(page);
  // The page is played at 794 x 1123 pixels but the canvas keeps the top 160 rows, so what prints
  // further down is not compared.
  TZvCanvas c(794, 160, clWhite);
  TCanvas canvas(&c);
  PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_text/pictures/images-page.png"));
}

}  // namespace
