// Generated pages against reviewed pictures.
#include "ReportRunFixture.h"

namespace {

using TPageTest = TReportRunTest;

// Builds one report with nested groups, children, loops and columnar sub-details, then compares
// its played pages with stored pictures. The eight records form groups of 3, 3 and 2 by field A.
// Page 2 counts only towards PageCount, while pages 1 and 3 are compared pixel by pixel.
TEST_F(TPageTest, AThreePageReportWithEveryKindOfBand) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "pages are a matter of pixels, not of threads";
#endif
  TZvPictureFonts fonts;
  Fill({{1, u"a"}, {1, u"b"}, {1, u"c"}, {2, u"d"}, {2, u"e"}, {2, u"f"}, {3, u"g"}, {3, u"h"}});
  Rep->PrintPageThirds = true;
  for (int side = 0; side < 4; ++side) Rep->Frame()->SetSide(side, true);
  Rep->Frame()->SetColor(clNavy);
  Rep->Frame()->SetWidth(2);
  Rep->InvalidPageExpression = u"PAGENUMBER=3";
  auto paint = [](TQRCustomBand* b, TColor AColor) {
    b->SetColor(AColor);
    // Drops the logging handler that Band() installs, so paint has to come after Band().
    b->BeforePrint = nullptr;
  };
  // A framed printable across the band.
  auto box = [&](TQRCustomBand* b, int ALeft, int AWidth, TColor AColor) {
    auto* p = new TQRRecPrintable(Form.get(), nullptr);
    p->SetParent(b);
    p->Size()->SetUnits(TQRUnit::MM);
    p->Size()->SetLeft(ALeft);
    p->Size()->SetTop(2);
    p->Size()->SetWidth(AWidth);
    // Read when box is called, so the band's height must already be set in millimetres: a 35 mm
    // detail gets a 31 mm box with 2 mm free above and below.
    p->Size()->SetHeight(b->Size()->Height() - 4);
    for (int side = 0; side < 4; ++side) p->Frame()->SetSide(side, true);
    p->Frame()->SetColor(AColor);
  };
  paint(Band(u"Head", rbPageHeader, 15), clSilver);
  paint(Band(u"Foot", rbPageFooter, 10), clSilver);
  auto* group = Band<TQRGroup>(u"Group", rbGroupHeader, 12);
  group->SetExpression(u"A");
  paint(group, clYellow);
  auto* groupFoot = Band(u"GroupFoot", rbGroupFooter, 8);
  paint(groupFoot, clLime);
  group->SetFooterBand(groupFoot);
  auto* detail = Band(u"Detail", rbDetail, 35);
  paint(detail, clWhite);
  detail->Frame()->SetDrawLeft(true);
  detail->Frame()->SetDrawRight(true);
  detail->Frame()->SetColor(clRed);
  detail->Frame()->SetWidth(3);
  box(detail, 10, 60, clBlack);
  box(detail, 120, 50, clBlue);
  detail->SetHasChild(true);
  paint(detail->ChildBand(), clAqua);
  // The child band does not come from Band(), so its unit is set here, before the height of 8 is
  // given.
  detail->ChildBand()->Size()->SetUnits(TQRUnit::MM);
  detail->ChildBand()->Size()->SetHeight(8);
  auto* loop = Band<TQRLoopBand>(u"Loop", rbSubDetail, 6);
  loop->SetPrintCountCondition(u"2");
  paint(loop, clFuchsia);
  box(loop, 20, 30, clBlack);
  auto* sub = Band<TQRSubDetail>(u"Sub", rbSubDetail, 10);
  paint(sub, clGray);
  sub->Bands()->SetHasHeader(true);
  sub->Bands()->SetHasFooter(true);
  sub->SetColumnarSubDetail(true);
  sub->WrapColumnarSubDetail = true;
  paint(sub->HeaderBand(), clOlive);
  paint(sub->FooterBand(), clTeal);
  for (TQRCustomBand* b : {static_cast<TQRCustomBand*>(sub), sub->HeaderBand(), sub->FooterBand()}) {
    b->Size()->SetUnits(TQRUnit::MM);
    b->Size()->SetHeight(10);
    b->Size()->SetWidth(b == sub ? 40 : 20);
  }
  box(sub, 5, 30, clMaroon);
  int asked = 0;
  // Answers true three times and then false, counting on across master records: calls 0 to 2 give
  // rows, call 3 ends the set, call 4 starts the next.
  sub->OnNeedData() = [&](TObject*, bool& AMore) { AMore = asked++ % 4 != 3; };
  Run();
  ASSERT_EQ(Printer->PageCount(), 3);
  for (int page : {1, 3}) {
    std::unique_ptr<TMetafile> m(Printer->GetPage(page));
    ASSERT_TRUE(m);
    // An A4 page at 96 pixels an inch.
    TZvCanvas c(794, 1123, clWhite);
    TCanvas canvas(&c);
    PlayEnhMetaFile(canvas, *m, Rect(0, 0, 794, 1123));
    EXPECT_TRUE(ZvPictureMatches(c, "tests/report_run/pictures/report-page" + std::to_string(page) + ".png"));
  }
}

}  // namespace
