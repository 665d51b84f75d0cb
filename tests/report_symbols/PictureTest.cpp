// The symbol controls on the design surface and on a printed page against
// reviewed pictures.
#include "SymbolFixture.h"

namespace {

using TSymbolPictureTest = TSymbolTest;

// A QR control as the report editor holds it.
class TQRDesignedQRCode : public TQRQRCode {
 public:
  using TQRQRCode::TQRQRCode;
  using TComponent::SetDesigning;
};

TEST_F(TSymbolPictureTest, TheDesignSurfaceShowsSamplesAndTheQRPlaceholder) {
  TZvPictureFonts fonts;
  delete Detail;  // the surface shows one band
  Detail = nullptr;
  Form->SetClientSize(420, 170);
  Form->SetColor(clSilver);
  Form->Show();
  Rep->Page()->SetUnits(TQRUnit::Pixels);
  Rep->Page()->SetPaperSize(TQRPaperSize::Custom);
  Rep->Page()->SetWidth(400);
  Rep->Page()->SetLength(160);
  Rep->Page()->SetLeftMargin(5);
  Rep->Page()->SetRightMargin(5);
  Rep->Page()->SetTopMargin(5);
  TQRBand* band = Rep->CreateBand(rbTitle);
  band->SetHeight(140);
  auto* ean = new TQRAsBarcode(Form.get());
  ean->SetParent(band);
  ean->SetBounds(5, 5, 150, 70);
  ean->SetShowText(bcoCode);
  auto* vertical = new TQRDbBarCode(Form.get());
  vertical->SetParent(band);
  vertical->SetBounds(170, 5, 60, 125);
  vertical->SetTyp(bcCode128B);
  vertical->SetAngle(90);
  auto* qr = new TQRDesignedQRCode(Form.get());
  qr->SetParent(band);
  qr->SetBounds(250, 5, 120, 120);
  qr->SetDesigning(true);
  // Framed right and bottom: the designer's dashed outline shows on the
  // other two sides.
  qr->Frame()->SetDrawRight(true);
  qr->Frame()->SetDrawBottom(true);
  qr->Frame()->SetWidth(2);
  qr->Frame()->SetColor(clNavy);
  ZvExpectPicture(Form.get(), "symbols-design");
  // The outline is dashed along the unframed top: dark and light runs.
  TZvCanvas surface(Form->ClientWidth(), Form->ClientHeight(), clWhite);
  ZvPaintControl(Form.get(), surface);
  int x = 0, y = 0;
  for (TControl* c = qr; c && c != Form.get(); c = c->Parent()) x += c->Left(), y += c->Top();
  int changes = 0;
  for (int i = 1; i < qr->Width() - 4; ++i)
    changes += (surface.GetPixel(x + i, y) == clBlack) != (surface.GetPixel(x + i - 1, y) == clBlack);
  EXPECT_GE(changes, 8);
  // Painting left the fixed text as it was.
  EXPECT_EQ(ean->Text(), u"1234567890128");
  EXPECT_EQ(qr->CodeText(), u"<Empty Code>");
}

TEST_F(TSymbolPictureTest, APageOfSymbolsWithAWithheldOne) {
  TZvPictureFonts fonts;
  auto obj = ChannelObject(u"B", u"0000000007");
  obj->Add(u"Code", dtString, u"x", 0, true);
  Fill({{1, u"0000000007"}});
  Detail->Size()->SetHeight(40);
  auto* ean = Place<TQRAsBarcode>(50, 400, 200);
  ean->SetText(u"4006381333931");
  ean->SetShowText(bcoCode);
  auto* gs1 = Place<TQRAsBarcode>(500, 600, 200);
  gs1->SetTyp(bcCodeGS1_128);
  gs1->SetText(u"[01]09501101530003");
  auto* qr = Place<TQRQRCode>(1150, 250, 250);
  qr->SetPictureExpression(u"'SPD*1.0*ACC:CZ6508000000192000145399*AM:480.50*CC:CZK'");
  for (int side = 0; side < 4; ++side) qr->Frame()->SetSide(side, true);
  auto* hidden = Place<TQRDBQrCode>(1450, 250, 250);
  hidden->SetDataSet(Data);
  hidden->SetDataSetName(u"MAIN");
  hidden->SetDataField(u"B.Code");
  hidden->SetReportChannel(ChannelID);
  for (int side = 0; side < 4; ++side) hidden->Frame()->SetSide(side, true);
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"chráněno"});
  std::unique_ptr<TMetafile> m(Printer->GetPage(1));
  ASSERT_TRUE(m);
  TZvCanvas c(794, 160, clWhite);
  TCanvas canvas(&c);
  PlayEnhMetaFile(canvas, *m, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_symbols/pictures/symbols-page.png"));
}

}  // namespace
