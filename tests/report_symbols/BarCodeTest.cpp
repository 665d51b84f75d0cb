// Barcode controls: where their values come from, check digits, the
// properties over the symbol component, expressions, and what a value that
// cannot print leaves on the page and in the error log.
#include "SymbolFixture.h"

namespace {

class TBarCodeTest : public TSymbolTest {
 protected:
  // A control of each type side by side, each printing field B.
  std::vector<TQRDbBarCode*> FieldCodes(std::initializer_list<TBarcodeType> ATypes) {
    std::vector<TQRDbBarCode*> codes;
    for (TBarcodeType t : ATypes) {
      auto* code = Place<TQRDbBarCode>(codes.size() * 350.0, 300, 100);
      code->SetTyp(t);
      code->SetDataSet(Data);
      code->SetDataField(u"B");
      codes.push_back(code);
    }
    return codes;
  }
};

// The texts a control's symbol got, print by print.
class TQRRecExprBarCode : public TQRExprBarCode {
 public:
  using TQRExprBarCode::TQRExprBarCode;
  std::vector<std::string> Values;
  TZvBarCodeValueResult GetBarcodeValue() override {
    TZvBarCodeValueResult r = TQRExprBarCode::GetBarcodeValue();
    Values.push_back(S8(r.fData));
    return r;
  }
};

TEST_F(TBarCodeTest, AFieldAPathOrTheTextGivesTheValue) {
  auto obj = ChannelObject(u"CUSTOMER", u"0000000007");
  obj->Add(u"INT", dtInteger, u"", 42);
  obj->Add(u"DBL", dtFloat, u"", 2.5);
  obj->Add(u"STR", dtString, u"K-77");
  Data->FieldDefs().Add(u"CUSTOMER", ftWideString, 20);
  Fill({{1, u"  A 12 "}});
  Data->Edit();
  Data->FieldByName(u"CUSTOMER")->SetAsString(u"0000000007");
  Data->Post();
  struct TCase {
    const char16_t* Field;
    bool Channel;
    const char* Printed;
  } const cases[] = {
      {u"CUSTOMER.INT", true, "42"},       // integers in decimal
      {u"CUSTOMER.DBL", true, "2.5"},      // doubles by the global settings
      {u"CUSTOMER.STR", true, "K-77"},     // the channel's string
      {u"CUSTOMER.STR", false, "0000000007"},  // no channel: the field's own text
      {u"B", true, "A 12"},                // trimmed
      {u"NOPE", true, "TEXT"},             // no field: the control's text
  };
  std::vector<TQRDbBarCode*> codes;
  double left = 0;
  for (const TCase& c : cases) {
    auto* code = Place<TQRDbBarCode>(left, 250, 100);
    left += 260;
    code->SetTyp(bcCode128B);
    code->SetText(u"TEXT");
    code->SetDataSet(Data);
    code->SetDataSetName(u"MAIN");
    code->SetDataField(c.Field);
    if (c.Channel) code->SetReportChannel(ChannelID);
    codes.push_back(code);
  }
  auto* unnamed = Place<TQRDbBarCode>(0, 250, 100);
  unnamed->Size()->SetTop(150);
  unnamed->SetTyp(bcCode128B);
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  // After the run a control without a field name takes its own name.
  EXPECT_EQ(unnamed->DataField(), unnamed->Name());
  const std::vector<TSymRecord> page = Page();
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(S8(cases[i].Field));
    EXPECT_EQ(S8(codes[i]->Text()), cases[i].Printed);
    // The path's head is the bound field.
    EXPECT_EQ(codes[i]->FieldOK, std::u16string_view(cases[i].Field) != u"NOPE");
    const TRect r = Printed(codes[i]);
    EXPECT_EQ(RectsOf(page, r), SymbolRects(bcCode128B, UTF8ToString(cases[i].Printed), r));
  }
  EXPECT_EQ(codes[0]->Field, nullptr);  // released after the run
  EXPECT_EQ(codes[0]->DataField(), u"CUSTOMER.INT");
}

TEST_F(TBarCodeTest, AFieldOfADataSetThatMakesItsFieldsIsFoundAgainAfterReopening) {
  Fill({{1, u"111"}});
  ASSERT_TRUE(Data->DefaultFields());
  auto* code = Place<TQRDbBarCode>(0, 300, 100);
  code->SetDataSet(Data);
  code->SetDataSetName(u"MAIN");
  code->SetDataField(u"NOPE");
  // The report's preparation names the field to use.
  IZvDataFieldPrepared* prepared = nullptr;
  ASSERT_EQ(code->QueryInterface(IZvDataFieldPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  prepared->SetFieldName(u"B");
  EXPECT_EQ(prepared->GetFieldName(), u"B");
  EXPECT_EQ(prepared->OrigFieldName(), u"NOPE");
  EXPECT_EQ(prepared->DataSetName(), u"MAIN");
  code->Prepare();
  ASSERT_TRUE(code->FieldOK);
  EXPECT_EQ(code->FieldNo, 1);
  Data->Close();
  Data->Open();
  Data->AppendRecord({Variant(2), Variant(UnicodeString(u"222"))});
  EXPECT_EQ(code->GetBarcodeValue().fData, u"222");
  EXPECT_EQ(code->Field, Data->Fields()[1]);
  code->Unprepare();
}

TEST_F(TBarCodeTest, CheckDigitsAreAddedOrTheValueIsRefusedAndLogged) {
  UnicodeString ean14 = u"40063813339310";
  ZvCorrectEAN14(ean14);
  struct TCase {
    TBarcodeType Typ;
    UnicodeString Value;
    bool Valid;
  } const cases[] = {
      {bcCodeEAN13, u"4006381333931", true},   {bcCodeEAN13, u"1234567890123", false},
      {bcCodeEAN13, ean14, false},  // a valid EAN-14 is no EAN-13
      {bcCodeEAN8, u"12345670", true},          {bcCodeEAN8, u"4006381333931", false},
      {bcCodeUPC_E0, u"12345670", true},        {bcCodeUPC_E0, u"1234567", false},
      {bcCodeUPC_Supp2, u"4006381333931", true}, {bcCodeUPC_Supp2, u"12", false},
      {bcCodeUPC_Supp5, ean14, true}, {bcCodeUPC_Supp5, u"12345", false},
      {bcCodeUPC_A, u"036000291452", true},     {bcCodeUPC_A, u"036000291453", false},
      {bcCode128B, u"anything", true},
  };
  auto* code = Place<TQRAsBarcode>(0, 300, 100);
  code->SetChecksum(true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(S8(c.Value));
    code->SetTyp(c.Typ);
    EXPECT_EQ(code->IsValidValue(c.Value), c.Valid);
  }
  // Without Checksum every value is taken as it is.
  code->SetChecksum(false);
  code->SetTyp(bcCodeEAN13);
  EXPECT_TRUE(code->IsValidValue(u"1234567890123"));
  EXPECT_EQ(code->CorrectEAN(u"400638133393"), u"4006381333931");
  code->SetTyp(bcCodeEAN8);
  EXPECT_EQ(code->CorrectEAN(u"1234567"), u"12345670");
  EXPECT_EQ(code->CorrectEAN(u"123456"), u"123456");

  // Printed: twelve digits get the thirteenth; a wrong one prints nothing
  // and says so.
  Data->FieldDefs().Add(u"EAN", ftWideString, 20);
  Fill({{1, u"400638133393"}, {2, u"1234567890123"}});
  auto* field = Place<TQRDbBarCode>(400, 300, 100);
  field->SetDataSet(Data);
  field->SetDataField(u"B");
  field->SetChecksum(true);
  Run();
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{
                            "Chyba v čárovém kódu (1234567890123): Neplatná hodnota čárového kódu"}));
  ASSERT_EQ(Printer->PageCount(), 1);
  const std::vector<TSymRecord> page = Page();
  const TRect first = Printed(field);
  EXPECT_EQ(RectsOf(page, first), SymbolRects(bcCodeEAN13, u"4006381333931", first));
  // The second record's place (one band lower) stays empty.
  const int band = Printer->YSize(300);
  EXPECT_TRUE(RectsOf(page, Rect(first.Left - 2, first.Top + band - 2, first.Right + 2, first.Bottom + band + 2)).empty());
}

TEST_F(TBarCodeTest, PropertiesActOnTheSymbolComponent) {
  auto* code = Place<TQRAsBarcode>(0, 300, 100);
  EXPECT_EQ(code->Typ(), bcCodeEAN13);
  EXPECT_EQ(code->Text(), u"1234567890128");
  EXPECT_TRUE(code->Center());
  EXPECT_EQ(code->Modul(), 1.0);
  code->SetAngle(90);
  EXPECT_EQ(code->BarcodeOrientation(), boVertical);
  code->SetBarcodeOrientation(boAngle);
  EXPECT_EQ(code->BarcodeOrientation(), boVertical);
  code->SetAngle(45);
  EXPECT_EQ(code->BarcodeOrientation(), boHorizontal);
  code->SetAngle(90.0000001);
  EXPECT_EQ(code->BarcodeOrientation(), boHorizontal);
  code->SetBarcodeOrientation(boAngle);
  EXPECT_EQ(code->BarcodeOrientation(), boHorizontal);
  code->SetTyp(bcCodeEAN8);
  EXPECT_EQ(code->Text(), u"12345678");
  int resized = 0;
  code->OnResize = TZvNotifyEvent([&](TObject*) { ++resized; });
  code->SetModulSizeType(mstAbsolute);
  code->SetModulSizeType(mstAbsolute);
  EXPECT_EQ(resized, 1);
  code->SetBarcodeWidth(7);
  code->SetBarcodeHeight(7);
  EXPECT_EQ(code->BarcodeWidth(), 0);
  // The size of the last print or paint.
  code->SetModulSizeType(mstPercentual);
  code->SetTyp(bcCodeEAN13);
  code->SetAngle(0);
  code->SetText(u"4006381333931");
  Form->SetClientSize(300, 200);
  Form->Show();
  TZvCanvas screen(300, 200, clWhite);
  ZvPaintControl(Form.get(), screen);
  EXPECT_EQ(code->BarcodeWidth(), code->Width());
  EXPECT_EQ(code->BarcodeHeight(), code->Height());
  // Painting shows the sample but leaves the text alone.
  EXPECT_EQ(code->Text(), u"4006381333931");
  Fill({{1, u"a"}});
  Run();
  const TRect r = Printed(code);
  EXPECT_EQ(code->BarcodeWidth(), r.Width());
  EXPECT_EQ(code->BarcodeHeight(), r.Height());
  EXPECT_EQ(RectsOf(Page(), r), SymbolRects(bcCodeEAN13, u"4006381333931", r));
}

TEST_F(TBarCodeTest, AnExpressionPrintsItsValueAndOnlyTheFirstOfSeveral) {
  Fill({{1, u"a"}});
  auto* sum = Place<TQRExprBarCode>(0, 300, 100);
  sum->SetTyp(bcCode128B);
  sum->SetExpression(u"1+1");
  auto* two = Place<TQRExprBarCode>(400, 300, 100);
  two->SetTyp(bcCode128B);
  two->SetExpression(u"1;2");
  Run();
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{"Chyba ve výrazu (Čárový kód z výrazu, Detail (Detail1)):\r\n"
                                                  "Více výrazů za sebou není dovoleno.\r\n1;2"}));
  const std::vector<TSymRecord> page = Page();
  EXPECT_EQ(RectsOf(page, Printed(sum)), SymbolRects(bcCode128B, u"2", Printed(sum)));
  EXPECT_EQ(RectsOf(page, Printed(two)), SymbolRects(bcCode128B, u"1", Printed(two)));
  EXPECT_EQ(sum->Value().Kind, resError);  // unprepared after the run
  // The prepared expression stands in for the stored one.
  IZvExpressionPrepared* prepared = nullptr;
  ASSERT_EQ(sum->QueryInterface(IZvExpressionPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  prepared->SetExpression(u"3+4");
  EXPECT_EQ(prepared->GetExpression(), u"3+4");
  EXPECT_EQ(prepared->OrigExpression(), u"1+1");
}

TEST_F(TBarCodeTest, AnAggregateRestartsAfterEveryPrintOnlyWhenAsked) {
  Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}});
  auto* running = Place<TQRRecExprBarCode>(0, 300, 100);
  running->SetTyp(bcCode128B);
  running->SetExpression(u"SUM(A)");
  auto* each = Place<TQRRecExprBarCode>(400, 300, 100);
  each->SetTyp(bcCode128B);
  each->SetExpression(u"SUM(A)");
  each->SetResetAfterPrint(true);
  Run();
  EXPECT_EQ(running->Values, (std::vector<std::string>{"1", "3", "6"}));
  EXPECT_EQ(each->Values, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TBarCodeTest, AnEncodingErrorIsLoggedAndTheRunGoesOn) {
  Fill({{1, u"abc"}, {2, u"4006381333931"}});
  auto* code = Place<TQRDbBarCode>(0, 300, 100);
  code->SetDataSet(Data);
  code->SetDataField(u"B");
  for (int side = 0; side < 4; ++side) code->Frame()->SetSide(side, true);
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Chyba v čárovém kódu (abc): Barcode must be numeric"});
  const std::vector<TSymRecord> page = Page();
  const TRect first = Printed(code);
  // Nothing at all of the first record, frame included.
  for (uint32_t type : {uint32_t(EMR_RECTANGLE), uint32_t(EMR_LINETO), uint32_t(EMR_MOVETOEX)})
    EXPECT_TRUE(Inside(page, type, first).empty());
  // The second record prints its symbol and its frame's four strips.
  const int band = Printer->YSize(300);
  const TRect second = Rect(first.Left, first.Top + band, first.Right, first.Bottom + band);
  EXPECT_EQ(RectsOf(page, Rect(second.Left - 2, second.Top - 2, second.Right + 2, second.Bottom + 2)).size(),
            SymbolRects(bcCodeEAN13, u"4006381333931", second).size() + 4);
}

// A value longer than EAN-8's 8 or EAN-13's 13 digits, without Checksum
// to refuse it, is refused all the same: it failed the symbol's length
// assertion, whose English text and source line went to the log.
TEST_F(TBarCodeTest, AValueLongerThanTheEANSymbolIsRefusedInCzech) {
  Fill({{1, u"40063813339310"}, {2, u"4006381333931"}});
  const std::vector<TQRDbBarCode*> codes = FieldCodes({bcCodeEAN13, bcCodeEAN8});
  Run();
  // The log keeps a text once.
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{
                            "Chyba v čárovém kódu (40063813339310): Neplatná hodnota čárového kódu",
                            "Chyba v čárovém kódu (4006381333931): Neplatná hodnota čárového kódu"}));
  const std::vector<TSymRecord> page = Page();
  const TRect first = Printed(codes[0]);
  EXPECT_TRUE(RectsOf(page, Rect(first.Left - 2, first.Top - 2, first.Right + 2, first.Bottom + 2)).empty());
  // The next record's thirteen digits print their EAN-13.
  const int band = Printer->YSize(300);
  const TRect second = Rect(first.Left, first.Top + band, first.Right, first.Bottom + band);
  EXPECT_EQ(RectsOf(page, Rect(second.Left - 2, second.Top - 2, second.Right + 2, second.Bottom + 2)),
            SymbolRects(bcCodeEAN13, u"4006381333931", second));
}

// A record without a value prints only the frame, logs nothing; EAN-13
// drew it as thirteen zeros, a code that scans.
TEST_F(TBarCodeTest, AnEmptyValuePrintsOnlyTheFrame) {
  Fill({{1, u"4006381333931"}, {2, u""}, {3, u"  "}});
  const std::vector<TQRDbBarCode*> codes = FieldCodes({bcCodeEAN13, bcCode128B});
  for (TQRDbBarCode* code : codes)
    for (int side = 0; side < 4; ++side) code->Frame()->SetSide(side, true);
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  const std::vector<TSymRecord> page = Page();
  const int band = Printer->YSize(300);
  for (TQRDbBarCode* code : codes) {
    SCOPED_TRACE(S8(code->Barcode()->GetTypeName()));
    const TRect first = Printed(code);
    auto around = [&](int ARecord) {
      return Rect(first.Left - 2, first.Top + ARecord * band - 2, first.Right + 2, first.Bottom + ARecord * band + 2);
    };
    EXPECT_EQ(RectsOf(page, around(0)).size(), SymbolRects(code->Typ(), u"4006381333931", first).size() + 4);
    EXPECT_EQ(RectsOf(page, around(1)).size(), 4u);
    EXPECT_EQ(RectsOf(page, around(2)).size(), 4u);
  }
}

TEST_F(TBarCodeTest, AWithheldValueIsCrossedOutAndReported) {
  auto obj = ChannelObject(u"B", u"0000000007");
  obj->Add(u"Code", dtString, u"1", 0, true);
  Fill({{1, u"0000000007"}});
  std::vector<std::string> handed;
  std::vector<TQRDbBarCode*> codes;
  for (bool handler : {false, true}) {
    auto* code = Place<TQRDbBarCode>(handler ? 400 : 0, 300, 100);
    code->SetDataSet(Data);
    code->SetDataSetName(u"MAIN");
    code->SetDataField(u"B.Code");
    code->SetReportChannel(ChannelID);
    for (int side = 0; side < 4; ++side) code->Frame()->SetSide(side, true);
    if (handler)
      code->OnLogDataProtectErrorOnPrintedComponentEvent = [&handed, code](TObject* S, const UnicodeString& E) {
        EXPECT_EQ(S, code);
        handed.push_back(S8(E));
      };
    codes.push_back(code);
  }
  Run();
  // The handler takes the message of its control; the other goes to the log.
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"chráněno"});
  EXPECT_EQ(handed, std::vector<std::string>{"chráněno"});
  const std::vector<TSymRecord> page = Page();
  for (TQRDbBarCode* code : codes) {
    const TRect r = Printed(code);
    const TRect around = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    // No symbol and no frame: the two diagonals only.
    EXPECT_TRUE(Inside(page, EMR_RECTANGLE, around).empty());
    std::vector<std::string> strokes;
    for (uint32_t type : {uint32_t(EMR_MOVETOEX), uint32_t(EMR_LINETO)})
      for (const TSymRecord& rec : Inside(page, type, around))
        strokes.push_back((type == EMR_MOVETOEX ? "move " : "line ") + std::to_string(rec.V[0] - r.Left) + "," +
                          std::to_string(rec.V[1] - r.Top));
    const std::string w = std::to_string(r.Width()), h = std::to_string(r.Height());
    EXPECT_EQ(strokes, (std::vector<std::string>{"move 0,0", "move 0," + h, "line " + w + "," + h, "line " + w + ",0"}));
  }
}

TEST_F(TBarCodeTest, AnExportGetsTheControlAndThePageTheSymbol) {
  Fill({{1, u"a"}});
  auto* code = Place<TQRAsBarcode>(120, 300, 100);
  code->SetText(u"4006381333931");
  ExportRun();
  const int x = int((Rep->Page()->Native(TQRPage::ixLeftMargin) + 120) * Printer->XFactor());
  const int y = int((Rep->Page()->Native(TQRPage::ixTopMargin) + 10) * Printer->YFactor());
  const std::string graphic = "graphic " + std::to_string(x) + "," + std::to_string(y) + " " +
                              std::to_string(code->Width()) + "x" + std::to_string(code->Height());
  EXPECT_EQ(std::count(Filter->Log.begin(), Filter->Log.end(), graphic), 1);
  EXPECT_EQ(RectsOf(Page(), Printed(code)), SymbolRects(bcCodeEAN13, u"4006381333931", Printed(code)));
}

TEST_F(TBarCodeTest, AnAbsoluteModuleIsThatManyPrinterPixels) {
  Fill({{1, u"a"}});
  auto* code = Place<TQRAsBarcode>(0, 600, 100);
  code->SetText(u"4006381333931");
  code->SetModulSizeType(mstAbsolute);
  code->SetModul(3);
  Run();
  const TRect r = Printed(code);
  const std::vector<std::string> rects = RectsOf(Page(), r);
  EXPECT_EQ(rects, SymbolRects(bcCodeEAN13, u"4006381333931", r, 3));
  // Every element is a whole number of 3-pixel modules, the narrowest one.
  int narrowest = 1 << 30;
  for (const TSymRecord& rec : Inside(Page(), EMR_RECTANGLE, r)) {
    const int w = rec.V[2] - rec.V[0];
    EXPECT_EQ(w % 3, 0) << w;
    narrowest = std::min(narrowest, w);
  }
  EXPECT_EQ(narrowest, 3);
}

// A share of the box is fitted to the value printed, not to the type's
// sample: long values stay inside their box, and one that would need
// modules under a device pixel prints nothing and says so.
TEST_F(TBarCodeTest, APercentualModuleFitsThePrintedValueIntoItsBox) {
  const struct TCase {
    TBarcodeType Typ;
    const char16_t* Text;
    double Width;
  } cases[] = {
      {bcCode128B, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01", 260},        // 28 characters, sample EAN-13
      {bcCodeGS1_128, u"[01]95012345678903[10]ABC123[17]251231[21]X1", 260},  // four AIs
      {bcCodeEAN13, u"4006381333931", 600},                      // shorter than the box's sample fit
  };
  Fill({{1, u"a"}});
  std::vector<TQRAsBarcode*> codes;
  double left = 0;
  for (const TCase& c : cases) {
    auto* code = Place<TQRAsBarcode>(left, c.Width, 100);
    left += c.Width + 20;
    code->SetTyp(c.Typ);
    code->SetText(c.Text);
    codes.push_back(code);
  }
  // A hundred characters in 4 mm: 320 pixels for over 1,100 modules.
  auto* tooLong = Place<TQRAsBarcode>(left, 40, 100);
  tooLong->SetTyp(bcCode128B);
  const UnicodeString hundred = StringOfChar(u'X', 100);
  tooLong->SetText(hundred);
  for (int side = 0; side < 4; ++side) tooLong->Frame()->SetSide(side, true);
  Run();
  const std::vector<TSymRecord> page = Page();
  for (size_t i = 0; i < codes.size(); ++i) {
    const TRect r = Printed(codes[i]);
    int from = 1 << 30, to = -(1 << 30);
    size_t inside = 0;
    for (const TSymRecord& rec : page) {
      if (rec.Type != EMR_RECTANGLE || rec.V[1] < r.Top || rec.V[3] > r.Bottom + 1) continue;
      if (rec.V[0] >= r.Left - 1 && rec.V[2] <= r.Right + 1) ++inside;
      if (rec.V[0] >= r.Left - 1 && rec.V[2] <= r.Right + 1) {
        from = std::min(from, rec.V[0]);
        to = std::max(to, rec.V[2]);
      }
    }
    EXPECT_GT(inside, 20u) << i;
    EXPECT_EQ(RectsOf(page, r), SymbolRects(cases[i].Typ, cases[i].Text, r)) << i;
    // The bars fill the box's length, give or take the rounding.
    EXPECT_GE(to - from, r.Width() * 8 / 10) << i;
    EXPECT_LE(to - from, r.Width() + 1) << i;
  }
  EXPECT_TRUE(Inside(page, EMR_RECTANGLE, Printed(tooLong)).empty());
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Chyba v čárovém kódu (" + S8(hundred) +
                                                 "): Čárový kód se nevejde do svého rámečku"});
}

TEST_F(TBarCodeTest, OlderFormsAndAFreedDataSet) {
  auto* source = new TDataSource(Form.get());
  source->SetName(u"DSRC");
  source->SetDataSet(Data);
  auto* code = Place<TQRDbBarCode>(0, 300, 100);
  code->SetDataSetName(u"DSR");
  code->SetTyp(bcCodeEAN8);
  code->SetText(u"55123457");
  code->SetChecksum(true);
  code->SetModulSizeType(mstAbsolute);
  code->SetModul(2);
  // A stored form that names its data source, as older forms did.
  TMemoryStream out;
  {
    TWriter w(out);
    w.WriteRootComponent(Form.get());
  }
  std::vector<uint8_t> bytes = out.Bytes();
  const std::string from = std::string("\x0b" "DataSetName") + char(vaString) + "\x03" "DSR";
  const std::string to = std::string("\x0a" "DataSource") + char(vaIdent) + "\x04" "DSRC";
  std::string all(bytes.begin(), bytes.end());
  const size_t at = all.find(from);
  ASSERT_NE(at, std::string::npos);
  all.replace(at, from.size(), to);
  TForm copy(nullptr);
  {
    TMemoryStream in(std::vector<uint8_t>(all.begin(), all.end()));
    TReader r(in);
    r.ReadRootComponent(&copy);
  }
  auto* loaded = dynamic_cast<TQRDbBarCode*>(copy.FindComponent(code->Name()));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->DataSourceName, u"DSRC");
  // The stored text survives its type, which is read after it.
  EXPECT_EQ(loaded->Typ(), bcCodeEAN8);
  EXPECT_EQ(loaded->Text(), u"55123457");
  EXPECT_TRUE(loaded->Checksum());
  EXPECT_EQ(loaded->ModulSizeType(), mstAbsolute);
  EXPECT_EQ(loaded->Modul(), 2.0);
  auto* set = dynamic_cast<TDataSet*>(copy.FindComponent(u"MAIN"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(loaded->DataSet(), set);
  delete set;
  EXPECT_EQ(loaded->DataSet(), nullptr);
  EXPECT_NE(GetClass(u"TQRDbBarCode"), nullptr);
  EXPECT_NE(GetClass(u"TQRExprBarCode"), nullptr);
}

}  // namespace
