// Check boxes: the box, its cross or tick, the withheld square, the field
// and the field path, and older stored forms.
#include "Filer.h"
#include "Metafile.h"
#include "ReportTextFixture.h"
#include "iZRLGuids.h"
#include "qrcb.h"
#include "uRepChnl.h"

namespace {

// The drawing records of a page in order: "rect l,t,r,b", "move x,y",
// "line x,y", "pen w".
std::vector<std::string> QRDrawing(const TMetafile& APage) {
  std::vector<std::string> out;
  EnumEnhMetaFile(APage, [&](const uint8_t* R, uint32_t ASize) {
    uint32_t type;
    // Zeroed because a record may carry fewer than six words; the copy below stops at the record's
    // end, after its 8-byte head. In a pen record word 2 is the width.
    int32_t v[6] = {};
    memcpy(&type, R, 4);
    memcpy(v, R + 8, std::min<size_t>(sizeof v, ASize - 8));
    auto xy = [&](int i) { return std::to_string(v[i]) + "," + std::to_string(v[i + 1]); };
    // Other record types are dropped, so the positions the tests index count just these four
    // kinds.
    if (type == EMR_RECTANGLE) out.push_back("rect " + xy(0) + "," + xy(2));
    else if (type == EMR_MOVETOEX) out.push_back("move " + xy(0));
    else if (type == EMR_LINETO) out.push_back("line " + xy(0));
    else if (type == EMR_CREATEPEN) out.push_back("pen " + std::to_string(v[2]));
    // Returning true keeps the enumeration going to the page's last record.
    return true;
  });
  return out;
}

class TCheckBoxTest : public TReportTextTest {
 protected:
  void SetUp() override {
    TReportTextTest::SetUp();
    Detail = Band(u"Detail1", rbDetail, 10);
  }
  template <class T>
  T* Box(double ALeft, double AWidth, double AHeight) {
    auto* b = new T(Form.get());
    b->SetParent(Detail);
    // The units come first, so that the numbers set below count as tenths of a millimetre.
    b->Size()->SetUnits(TQRUnit::Native);
    b->Size()->SetLeft(ALeft);
    b->Size()->SetTop(10);
    b->Size()->SetWidth(AWidth);
    b->Size()->SetHeight(AHeight);
    return b;
  }
  // The page's drawing from the first record that draws a rectangle at x.
  std::vector<std::string> DrawingFrom(int X) {
    std::unique_ptr<TMetafile> page(Printer->GetPage(1));
    std::vector<std::string> all = QRDrawing(*page);
    // The comma after x keeps 10 from matching a rectangle at 100. The result runs on to the end
    // of the page, so it also holds whatever is drawn after the control.
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind("rect " + std::to_string(X) + ",", 0) == 0) return {all.begin() + i, all.end()};
    // An empty list means that no rectangle starts at x; the callers check the size before they
    // index.
    return {};
  }
  TQRCustomBand* Detail = nullptr;
};

TEST_F(TCheckBoxTest, ATickAndACrossInTheirBoxes) {
  Fill({{1, u"a"}});
  // 80 x 40 printer pixels at 8 a tenth of a millimetre.
  auto* tick = Box<TQRCheckBox>(100, 10, 5);
  tick->SetTickStyle(tsTick);
  tick->SetChecked(true);
  // A value outside the known styles is ignored and the tick set above stays.
  tick->SetTickStyle(static_cast<TcTickStyle>(7));
  EXPECT_EQ(tick->TickStyle(), tsTick);
  auto* cross = Box<TQRCheckBox>(300, 5, 5);
  cross->SetChecked(true);
  Run();
  const int x1 = Printer->XPos(Rep->Page()->Native(TQRPage::ixLeftMargin) + 100);
  const int y1 = Printer->YPos(Rep->Page()->Native(TQRPage::ixTopMargin) + 10);
  // 10 x 5 tenths of a millimetre at 8 pixels each.
  const int x2 = x1 + 80, y2 = y1 + 40;
  std::vector<std::string> d = DrawingFrom(x1);
  ASSERT_GE(d.size(), 5u);
  auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  EXPECT_EQ(d[0], "rect " + at(x1, y1) + "," + at(x2, y2));
  // k = 16; the pen one wider than the frame.
  EXPECT_EQ(d[1], "move " + at(x1 + 16, y1 + 20));
  EXPECT_EQ(d[2], "pen 2");
  // Within the 80 x 40 box the tick goes from (16,20) down to the middle at (40,24) and up to
  // (64,16), 16 in from the right edge.
  EXPECT_EQ(d[3], "line " + at(x1 + 40, y2 - 16));
  EXPECT_EQ(d[4], "line " + at(x1 + 64, y1 + 16));
  const int cx1 = Printer->XPos(Rep->Page()->Native(TQRPage::ixLeftMargin) + 300);
  std::vector<std::string> c = DrawingFrom(cx1);
  ASSERT_GE(c.size(), 5u);
  // The move follows the rectangle directly, so unlike the tick the cross creates no pen of its
  // own. Its two strokes are the full diagonals of the 40 x 40 box.
  EXPECT_EQ(c[1], "move " + at(cx1, y1));
  EXPECT_EQ(c[2], "line " + at(cx1 + 40, y1 + 40));
  EXPECT_EQ(c[3], "move " + at(cx1, y1 + 40));
  EXPECT_EQ(c[4], "line " + at(cx1 + 40, y1));
}

TEST_F(TCheckBoxTest, AFieldOrAPathDecides) {
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto obj = MakeObj<TTestReportObject>();
  obj->Add(u"Paid", dtBoolean, u"", 1);
  // The same value as Paid but marked as withheld, so any difference between the two boxes comes
  // from that mark alone.
  obj->Add(u"Secret", dtBoolean, u"", 1, true);
  Space->Objects[u"0000000007"] = IRef<IZvBusinessObject>(obj);
  TStringList classes;
  // Maps the identifiers in MAIN.B to the class. The record's B holds "0000000007", the key the
  // object is stored under, so B.Paid leads to its Paid.
  classes.Add(u"MAIN.B=" + ZRLGuid::Pack(cls));
  Channels->ChannelByID(ChannelID)->ObjectManager()->SetFieldClasses(classes);
  Data->FieldDefs().Add(u"C", ftBoolean);
  Fill({{1, u"0000000007"}});
  Data->Edit();
  Data->FieldByName(u"C")->SetAsBoolean(true);
  Data->Post();
  auto* field = Box<TQRDBCheckBox>(100, 5, 5);
  field->SetDataSet(Data);
  auto* noChannel = Box<TQRDBCheckBox>(200, 5, 5);
  noChannel->SetDataSet(Data);
  // Without a channel the path is not followed and the field C itself, set to true above, decides.
  noChannel->SetDataField(u"C.Paid");
  auto* path = Box<TQRDBCheckBox>(300, 5, 5);
  path->SetDataSet(Data);
  path->SetDataSetName(u"MAIN");
  path->SetDataField(u"B.Paid");
  path->SetReportChannel(ChannelID);
  auto* secret = Box<TQRDBCheckBox>(400, 5, 5);
  secret->SetDataSet(Data);
  secret->SetDataSetName(u"MAIN");
  secret->SetDataField(u"B.Secret");
  secret->SetReportChannel(ChannelID);
  Run();
  EXPECT_FALSE(field->Checked());
  EXPECT_TRUE(noChannel->Checked());
  EXPECT_TRUE(path->Checked());
  // The stored value is 1, but a withheld value leaves the box unchecked and is logged once.
  EXPECT_FALSE(secret->Checked());
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{"chráněno"}));
  // The withheld square: 40 x 40 filled from 10 to 30.
  const int x1 = Printer->XPos(Rep->Page()->Native(TQRPage::ixLeftMargin) + 400);
  const int y1 = Printer->YPos(Rep->Page()->Native(TQRPage::ixTopMargin) + 10);
  std::vector<std::string> d = DrawingFrom(x1);
  ASSERT_GE(d.size(), 2u);
  auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  // This box was placed last, so its filled square is the last of the recorded drawing on the
  // page.
  EXPECT_EQ(d.back(), "rect " + at(x1 + 10, y1 + 10) + "," + at(x1 + 30, y1 + 30));
  // After the run an unnamed field takes the control's name.
  EXPECT_EQ(field->DataField(), field->Name());
}

TEST_F(TCheckBoxTest, OlderFormsAndAFreedDataSet) {
  auto* box = Box<TQRDBCheckBox>(100, 5, 5);
  TMemoryStream stream;
  {
    // The stream holds nothing but the value, as ReadVisible() reads a bare boolean and passes it
    // on to PrintEnabled().
    TWriter w(stream);
    w.WriteBoolean(false);
  }
  // A new stream over the written bytes, so that reading starts at the beginning.
  TMemoryStream in(stream.Bytes());
  TReader r(in);
  box->ReadVisible(r);
  EXPECT_FALSE(box->PrintEnabled());
  box->SetDataSet(Data);
  delete Data;
  // The fixture's pointer is cleared too, so that nothing later uses the deleted data set.
  Data = nullptr;
  EXPECT_EQ(box->DataSet(), nullptr);
  // Only the start of each description is compared: 5 characters for "Chyba", 9 for "Zatržítko".
  EXPECT_EQ(GetComponentDescription(Box<TQRCheckBox>(0, 5, 5)).substr(0, 5), u"Chyba");
  EXPECT_EQ(GetComponentDescription(box).substr(0, 9), u"Zatržítko");
}

TEST_F(TCheckBoxTest, APageOfCheckBoxes) {
  TZvPictureFonts fonts;
  Fill({{1, u"a"}});
  // The boxes reach 10 + 100 = 110 tenths of a millimetre down, 11 mm, which is more than the 10
  // mm the band starts with.
  Detail->Size()->SetHeight(15);
  auto* cross = Box<TQRCheckBox>(50, 100, 100);
  cross->SetChecked(true);
  auto* tick = Box<TQRCheckBox>(200, 100, 100);
  tick->SetTickStyle(tsTick);
  tick->SetChecked(true);
  tick->Frame()->SetColor(clNavy);
  tick->Frame()->SetWidth(2);
  // Left unchecked, so the picture also shows an empty box.
  Box<TQRCheckBox>(350, 100, 100);
  Run();
  std::unique_ptr<TMetafile> m(Printer->GetPage(1));
  TZvCanvas c(300, 120, clWhite);
  TCanvas canvas(&c);
  // The whole page is scaled to 794 x 1123, and the 300 x 120 canvas keeps its top left corner,
  // where the three boxes lie.
  PlayEnhMetaFile(canvas, *m, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_text/pictures/checkboxes-page.png"));
}

}  // namespace
