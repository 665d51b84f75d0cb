// A job's page as stored and as printed, against reviewed pictures.
#include <gtest/gtest.h>

#include <regex>

#include "FileSupport.h"
#include "ReportPrinterFixture.h"

namespace {

// Four colour bands, each a shade darker towards the bottom.
TBitmap& PictureBands() {
  static TBitmap* b = [] {
    const TColor bands[] = {clRed, clGreen, clBlue, clPurple};
    auto* bmp = new TBitmap(4, 5);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 5; ++y) {
        uint32_t c = static_cast<uint32_t>(bands[x]);
        auto shade = [&](int ashift) { return ((c >> ashift & 0xFF) * (5 - y) / 5) << ashift; };
        bmp->SetPixel(x, y, static_cast<TColor>(shade(0) | shade(8) | shade(16)));
      }
    return bmp;
  }();
  return *b;
}

// Frames, a filled box, an ellipse, rotated and plain text and a bitmap.
void DrawPicturePage(TQRPrinter& P, int ANumber) {
  TMetafileCanvas& c = *P.Canvas();
  c.Brush.SetStyle(bsClear);
  c.Pen = TPen(clBlack, P.XSize(4));
  c.Rectangle(Rect(P.XPos(60), P.YPos(60), P.XPos(2040), P.YPos(2910)));
  c.Pen = TPen(clNavy, P.XSize(8));
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clYellow);
  c.Rectangle(Rect(P.XPos(150), P.YPos(150), P.XPos(1000), P.YPos(600)));
  c.Brush.SetColor(clAqua);
  c.Ellipse(Rect(P.XPos(1100), P.YPos(1400), P.XPos(1900), P.YPos(1900)));
  c.Brush.SetStyle(bsClear);
  c.Font.SetName(u"Liberation Sans");
  c.Font.SetHeight(-P.YSize(70));
  c.Font.SetColor(clBlack);
  c.TextOut(P.XPos(1100), P.YPos(200), u"Strana " + IntToStr(ANumber));
  c.Font.SetColor(clMaroon);
  c.Font.SetOrientation(900);
  c.TextOut(P.XPos(300), P.YPos(2400), u"Otočený text");
  c.Font.SetOrientation(0);
  c.StretchDraw(Rect(P.XPos(1100), P.YPos(700), P.XPos(1900), P.YPos(1300)), PictureBands());
}

void RunPictureJob(TQRPrinter& P) {
  P.BeginDoc();
  for (int i = 1; i <= 2; ++i) {
    P.NewPage();
    DrawPicturePage(P, i);
  }
  P.EndDoc();
}

// The pictures a PDF holds, as "width x height" in document order (their
// dictionaries stay readable however the streams are packed).
std::vector<std::string> PdfImageSizes(const std::string& APdf) {
  std::vector<std::string> sizes;
  static const std::regex w(R"(/Width (\d+))"), h(R"(/Height (\d+))");
  for (size_t at = APdf.find("/Subtype /Image"); at != std::string::npos; at = APdf.find("/Subtype /Image", at + 1)) {
    const size_t from = APdf.rfind("<<", at), to = APdf.find("stream", at);
    const std::string dict = APdf.substr(from, to - from);
    std::smatch mw, mh;
    std::regex_search(dict, mw, w);
    std::regex_search(dict, mh, h);
    sizes.push_back(mw.str(1) + "x" + mh.str(1));
  }
  return sizes;
}

}  // namespace

using ReportPagePicture = TReportPrinterTest;

// A 600-dpi job is a document of text, paths and the report's own
// pictures: no picture of the page at device resolution (which made
// megabytes and took seconds a page).
TEST_F(ReportPagePicture, PrintedAsTextShapesAndItsOwnPictures) {
  TZvPictureFonts fonts;
  Select(u"P600");
  TQRPrinter p(nullptr);
  RunPictureJob(p);
  p.Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  const TZvPrintJob job = Backend.Jobs()[0];
  EXPECT_EQ(job.Pages, 2);
  ASSERT_EQ(job.Records.size(), 2u);
  EXPECT_TRUE(job.Records[0]->Vector());
  // The colour bands, once a page, at their own 4 x 5 pixels.
  EXPECT_EQ(PdfImageSizes(job.Pdf), (std::vector<std::string>{"4x5", "4x5"}));
  EXPECT_LT(job.Pdf.size(), 60000u);
  if (!ToolPresent("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  TTempFolder dir("olvar-vector");
  ASSERT_TRUE(WriteFileBytes(dir.Path() + "job.pdf", job.Pdf));
  const std::string text = RunTool("pdftotext '" + dir.Path() + "job.pdf' -");
  for (const char* shown : {"Strana 1", "Strana 2", "Otočený text"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
}

TEST_F(ReportPagePicture, StoredAndPrinted) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a 600 dpi page is a matter of pixels, not of threads";
#endif
  TZvPictureFonts fonts;
  Select(u"P600");
  TQRPrinter p(nullptr);
  RunPictureJob(p);
  std::unique_ptr<TMetafile> page(p.GetPage(1));
  ASSERT_TRUE(page);
  TZvCanvas stored(794, 1123, clWhite);
  TCanvas c(&stored);
  PlayEnhMetaFile(c, *page, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(stored, "tests/report_printer/data/page-stored.png"));

  Backend.KeepPagesWidth = 794;
  p.SetFirstPage(1);
  p.SetLastPage(1);
  p.Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  ASSERT_EQ(Backend.Jobs()[0].Kept.size(), 1u);
  EXPECT_TRUE(ZvPictureMatches(*Backend.Jobs()[0].Kept[0], "tests/report_printer/data/page-printed.png"));
}
