// Printed pages and the design surface against reviewed pictures.
#include "ReportTextFixture.h"

namespace {

using TTextPictureTest = TReportTextTest;

TEST_F(TTextPictureTest, APageOfTextControls) {
  TZvPictureFonts fonts;
  auto* title = Band(u"Title", rbTitle, 60);
  auto* plain = Text<TQRLabel>(title, 5, 3, 60, 6);
  plain->SetCaption(u"Výpis z účtu");
  plain->Font().SetSize(14, 96);
  auto* opaque = Text<TQRLabel>(title, 80, 3, 50, 6);
  opaque->SetTransparent(false);
  opaque->SetColor(clYellow);
  opaque->SetAlignment(taRightJustify);
  for (int side = 0; side < 4; ++side) opaque->Frame()->SetSide(side, true);
  opaque->SetCaption(u"vpravo");
  auto* split = Text<TQRLabel>(title, 140, 3, 40, 6);
  split->SetNumberOfSplitParts(5);
  split->SetAlignment(taRightJustify);
  split->SetCaption(u"ab");
  for (int side = 0; side < 4; ++side) split->Frame()->SetSide(side, true);
  const int angles[] = {90, 180, 270};
  for (int i = 0; i < 3; ++i) {
    auto* turned = Text<TQRLabel>(title, 5 + i * 25, 15, 20, 40);
    turned->SetRotationAngle(angles[i]);
    turned->SetCaption(u"úhel " + IntToStr(angles[i]));
    turned->Frame()->SetSide(2, true);
  }
  auto* memo = Text<TQRMemo>(title, 85, 15, 45, 40);
  memo->SetWordWrap(true);
  memo->SetAlignment(taCenter);
  for (const char16_t* l : {u"Memo na více řádků, zalomené do šířky", u"druhý odstavec"}) memo->Lines()->Add(l);
  for (int side = 0; side < 4; ++side) memo->Frame()->SetSide(side, true);
  auto* page = Text<TQRSysData>(title, 140, 15, 50, 6);
  page->SetData(qrsPageNumber);
  page->SetText(u"Strana ");
  Fill({{42, u"Položka"}});
  auto* data = Text<TQRDBText>(title, 140, 25, 50, 6);
  data->SetDataSet(Data);
  data->SetDataField(u"B");
  auto* expr = Text<TQRExpr>(title, 140, 35, 50, 6);
  expr->SetExpression(u"A*2.5");
  expr->SetMask(u"#,##0.00");
  expr->SetAlignment(taRightJustify);
  expr->Frame()->SetDrawBottom(true);
  Run();
  ASSERT_EQ(Printer->PageCount(), 1);
  std::unique_ptr<TMetafile> m(Printer->GetPage(1));
  ASSERT_TRUE(m);
  TZvCanvas c(794, 400, clWhite);
  TCanvas canvas(&c);
  PlayEnhMetaFile(canvas, *m, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_text/pictures/text-page.png"));
}

TEST_F(TTextPictureTest, TheDesignSurfaceShowsSplitCellsAndTurnedText) {
  TZvPictureFonts fonts;
  Form->SetClientSize(320, 140);
  Form->SetColor(clSilver);
  Form->Show();
  Rep->Page()->SetUnits(TQRUnit::Pixels);
  Rep->Page()->SetPaperSize(TQRPaperSize::Custom);
  Rep->Page()->SetWidth(300);
  Rep->Page()->SetLength(130);
  Rep->Page()->SetLeftMargin(5);
  Rep->Page()->SetRightMargin(5);
  Rep->Page()->SetTopMargin(5);
  TQRBand* band = Rep->CreateBand(rbTitle);
  band->SetHeight(110);
  auto* split = new TQRLabel(Form.get());
  split->SetParent(band);
  split->SetName(u"Split");
  split->Font().SetHeight(-11);
  split->SetBounds(5, 5, 100, 20);
  split->SetNumberOfSplitParts(5);
  split->SetAlignment(taRightJustify);
  split->SetCaption(u"ab");
  auto* sys = new TQRSysData(Form.get());
  sys->SetParent(band);
  sys->Font().SetHeight(-11);
  sys->SetBounds(120, 5, 150, 20);
  sys->SetData(qrsPageNumber);
  sys->SetText(u"Strana ");
  const int angles[] = {90, 180, 270};
  for (int i = 0; i < 3; ++i) {
    auto* turned = new TQRLabel(Form.get());
    turned->SetParent(band);
    turned->Font().SetHeight(-11);
    turned->SetBounds(5 + i * 40, 30, 30, 75);
    turned->SetRotationAngle(angles[i]);
    turned->SetTransparent(false);
    turned->SetColor(clAqua);
    turned->SetCaption(u"úhel " + IntToStr(angles[i]));
  }
  ZvExpectPicture(Form.get(), "text-design");
}

}  // namespace
