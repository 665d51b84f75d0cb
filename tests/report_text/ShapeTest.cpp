// The shape's figures on the printer's pages, and on the design surface.
#include "Metafile.h"
#include "ReportTextFixture.h"
#include "iAppContext.h"
#include "uZelvoClientACe.h"

namespace {

class TPreviewClient : public TZvZelvoClientACE {
 public:
  bool GetPreviewWithoutPrinter() override { return true; }
};

class TShapeTest : public TReportTextTest {
 protected:
  TQRShape* Shape(TQRShapeType AType) {
    if (!fBand) fBand = Band(u"Title", rbTitle, 40);
    auto* s = new TQRShape(Form.get());
    s->SetParent(fBand);
    s->Size()->SetUnits(TQRUnit::MM);
    s->Size()->SetLeft(10);
    s->Size()->SetTop(5);
    s->Size()->SetWidth(30);
    s->Size()->SetHeight(20);
    s->SetShape(AType);
    return s;
  }
  std::unique_ptr<TMetafile> Page() {
    Run();
    return std::unique_ptr<TMetafile>(Printer->GetPage(1));
  }
  // The shape's device rectangle (L, T, R, B).
  TRect Expected() {
    const double x = Rep->Page()->Native(TQRPage::ixLeftMargin) + 100;
    const double y = Rep->Page()->Native(TQRPage::ixTopMargin) + 50;
    return Rect(Printer->XPos(x), Printer->YPos(y), Printer->XPos(x + 300), Printer->YPos(y + 200));
  }
  TQRCustomBand* fBand = nullptr;
};

TEST_F(TShapeTest, ARectangleLeavesOutItsLastRowAndColumnOnAPrinter) {
  Shape(qrsRectangle);
  auto page = Page();
  auto rects = QRRecords(*page, EMR_RECTANGLE);
  ASSERT_FALSE(rects.empty());
  const TRect e = Expected();
  EXPECT_EQ(rects.back(), (std::vector<int32_t>{e.Left, e.Top, e.Right - 1, e.Bottom - 1}));
  // Pen width 1 at factor 8: Round(8 / (96 / 254)) = 21.
  auto pens = QRRecords(*page, EMR_CREATEPEN);
  ASSERT_FALSE(pens.empty());
  EXPECT_EQ(pens.back()[2], 21);
}

TEST_F(TShapeTest, WithoutAPrinterTheRectangleSpansTheWholeBox) {
  auto* internals = Supports<IZvApplicationContextInternals>(AppContext()).get();
  ASSERT_NE(internals, nullptr);
  internals->RegisterExtension(IZvZelvoClientACe::IID, MakeObj<TPreviewClient>());
  Shape(qrsRectangle);
  auto page = Page();
  internals->UnregisterExtension(IZvZelvoClientACe::IID, true);
  auto rects = QRRecords(*page, EMR_RECTANGLE);
  ASSERT_FALSE(rects.empty());
  const TRect e = Expected();
  EXPECT_EQ(rects.back(), (std::vector<int32_t>{e.Left, e.Top, e.Right, e.Bottom}));
}

TEST_F(TShapeTest, RoundCornersFollowTheRoundSize) {
  TQRShape* s = Shape(qrsRoundRect);
  s->RoundSize()->SetUnits(TQRUnit::MM);
  s->RoundSize()->SetValue(5);
  EXPECT_EQ(s->Round(), QRRound(50 * 96 / 254.0));
  auto page = Page();
  auto rounds = QRRecords(*page, EMR_ROUNDRECT);
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(rounds[0][4], Printer->XSize(50));
  EXPECT_EQ(rounds[0][5], Printer->YSize(50));
}

TEST_F(TShapeTest, TheRoundSizeIsStoredOnlyForRoundedRectangles) {
  TQRShape* round = Shape(qrsRoundRect);
  round->SetName(u"Round");
  TQRShape* box = Shape(qrsRectangle);
  box->SetName(u"Box");
  for (TQRShape* s : {round, box}) {
    s->RoundSize()->SetUnits(TQRUnit::MM);
    s->RoundSize()->SetValue(4);
  }
  TForm copy(nullptr);
  RoundTrip(copy);
  auto* round2 = dynamic_cast<TQRShape*>(copy.FindComponent(u"Round"));
  auto* box2 = dynamic_cast<TQRShape*>(copy.FindComponent(u"Box"));
  ASSERT_TRUE(round2 && box2);
  EXPECT_DOUBLE_EQ(round2->RoundSize()->NativeValue(), 40);
  EXPECT_DOUBLE_EQ(box2->RoundSize()->NativeValue(), 0);
  EXPECT_EQ(box2->Round(), 0);
}

class TRaisingFilter : public TQRExportFilter {
 public:
  TRaisingFilter() : TQRExportFilter(u"") {}
  void AcceptGraphic(double, double, TControl* C) override {
    if (dynamic_cast<TQRShape*>(C) && C->Owner()) throw Exception(u"filter failed");
  }
};

TEST_F(TShapeTest, AFailingExportLeavesTheShapesSize) {
  TQRShape* s = Shape(qrsCircle);
  const int w = s->Width(), h = s->Height();
  TRaisingFilter filter;
  Rep->SetExportFilter(&filter);
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  EXPECT_ANY_THROW(Rep->CreateReport(false));
  Rep->SetExportFilter(nullptr);
  EXPECT_EQ(s->Width(), w);
  EXPECT_EQ(s->Height(), h);
  EXPECT_DOUBLE_EQ(s->Size()->Native(TQRPrintableSize::ixWidth), 300);
}

TEST_F(TShapeTest, TheTenFiguresOnAPage) {
  TZvPictureFonts fonts;
  const TColor colors[] = {clRed, clLime, clBlue, clFuchsia, clTeal, clMaroon, clNavy, clOlive, clPurple, clGreen};
  for (int i = 0; i < 10; ++i) {
    TQRShape* s = Shape(static_cast<TQRShapeType>(i));
    s->Size()->SetLeft(5 + (i % 5) * 38);
    s->Size()->SetTop(3 + (i / 5) * 18);
    s->Size()->SetWidth(32);
    s->Size()->SetHeight(15);
    s->Pen().SetColor(colors[i]);
    s->Pen().SetWidth(2);
    s->Brush().SetColor(clYellow);
    if (i == qrsRoundRect) {
      s->RoundSize()->SetUnits(TQRUnit::MM);
      s->RoundSize()->SetValue(6);
    }
  }
  auto page = Page();
  ASSERT_TRUE(page);
  TZvCanvas c(794, 200, clWhite);
  TCanvas canvas(&c);
  PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_text/pictures/shapes-page.png"));
}

TEST_F(TShapeTest, ABitmapIsCopiedStretchedIntoTheRectangle) {
  TBitmap bitmap(2, 2);
  bitmap.SetPixel(0, 0, clRed);
  bitmap.SetPixel(1, 0, clLime);
  bitmap.SetPixel(0, 1, clBlue);
  bitmap.SetPixel(1, 1, clYellow);
  TZvCanvas target(20, 20, clWhite);
  TCanvas canvas(&target);
  PrintBitmap(canvas, Rect(4, 4, 16, 16), bitmap);
  EXPECT_EQ(canvas.Pixel(2, 2), clWhite);
  EXPECT_EQ(canvas.Pixel(5, 5), clRed);
  EXPECT_EQ(canvas.Pixel(14, 5), clLime);
  EXPECT_EQ(canvas.Pixel(5, 14), clBlue);
  EXPECT_EQ(canvas.Pixel(14, 14), clYellow);
  TMetafile m;
  m.SetWidth(20);
  m.SetHeight(20);
  {
    TMetafileCanvas mc(m, nullptr);
    PrintBitmap(mc, Rect(0, 0, 10, 10), bitmap);
  }
  EXPECT_EQ(QRRecords(m, EMR_STRETCHDIBITS).size(), 1u);
}

}  // namespace
