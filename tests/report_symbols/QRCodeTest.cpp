// QR-code controls: the symbol cache, what an expression or a field
// encodes, printing and export, protection, the switched-off encoder and
// older stored forms.
#include "SymbolFixture.h"

namespace {

using TQRCodeTest = TSymbolTest;

// Counts the symbols made.
class TQRCountingQRCode : public TQRQRCode {
 public:
  using TQRQRCode::TQRQRCode;
  // Raised on each call, before the base class makes the bitmap, so it counts attempts to make a
  // symbol and not requests answered from the cache.
  int Made = 0;
  TBitmap* CreateCodeGraphic(const UnicodeString& AText) override {
    ++Made;
    // The base class still makes the real symbol, so counting does not change what prints.
    return TQRQRCode::CreateCodeGraphic(AText);
  }
};

TEST_F(TQRCodeTest, TheSymbolIsMadeAgainOnlyForAChangedText) {
  // Two equal neighbours and then a different text: three records that should need two symbols.
  Fill({{1, u"x"}, {2, u"x"}, {3, u"y"}});
  auto* code = Place<TQRCountingQRCode>(0, 200, 200);
  code->SetPictureExpression(u"B");
  code->SetReportChannel(ChannelID);
  std::vector<TBitmap*> seen;
  // The handler runs before each print and asks for the bitmap itself, so a record asks at least
  // twice: here and when the control prints. The pointers are kept for comparison only and are not
  // dereferenced later.
  code->OnBeforePrintComponentEvent = [&](TObject*, bool&) { seen.push_back(code->CodeGraphic()); };
  Run();
  // Asked before each print and printed: "x" once made, "y" made anew.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], seen[1]);
  // Records 1 and 2 share the symbol of "x" and record 3 needs one for "y", which makes two.
  // Without the cache the handler's requests alone would make three.
  EXPECT_EQ(code->Made, 2);
  EXPECT_EQ(code->CodeText(), SQRQREmptyCode);  // the evaluator is unprepared again
}

TEST_F(TQRCodeTest, OnlyATextEncodesAndOnlyTheFirstExpression) {
  // Two records give two detail bands on the page. The second is checked, so a value left over
  // from the first record would show.
  Fill({{1, u"x"}, {2, u"y"}});
  struct TCase {
    const char16_t* Expression;
    const char16_t* Encoded;  // nullptr: no symbol printed
  } const cases[] = {
      {u"B", nullptr},  // placeholder, replaced per record below
      {u"'Q' + B", u"Qy"},
      {u"1", nullptr},
      {u"A > 0", nullptr},
      {u"''", nullptr},
      {u"'A';'B'", u"A"},
      {u"{note} 'C'", u"C"},
  };
  std::vector<TQRQRCode*> codes;
  double left = 0;
  for (const TCase& c : cases) {
    auto* code = Place<TQRQRCode>(left, 200, 200);
    // The boxes are 200 wide and start 220 apart, so the gap of 20 keeps a neighbour's bitmap out
    // of the rectangle searched for each control.
    left += 220;
    code->SetPictureExpression(c.Expression);
    code->SetReportChannel(ChannelID);
    codes.push_back(code);
  }
  // The report's preparation may replace an expression for the run.
  auto* replaced = Place<TQRQRCode>(left, 200, 200);
  replaced->SetPictureExpression(u"'stored'");
  replaced->SetReportChannel(ChannelID);
  IZvExpressionPrepared* prepared = nullptr;
  ASSERT_EQ(replaced->QueryInterface(IZvExpressionPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  // This changes the expression the run evaluates, while OrigExpression() goes on returning the
  // stored one. The bitmap checked at the end must therefore hold "used".
  prepared->SetExpression(u"'used'");
  EXPECT_EQ(prepared->OrigExpression(), u"'stored'");
  // The designer shows the placeholder's symbol: no evaluator is prepared.
  EXPECT_EQ(codes[2]->CodeText(), u"<Empty Code>");
  ASSERT_NE(codes[2]->CodeGraphic(), nullptr);
  Run();
  // One entry for two records, and for the list of two expressions only. The number, the
  // comparison, the empty text and the leading {note} print or skip their symbol without a log
  // entry.
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Chyba ve výrazu (QR Code z výrazu, Detail (Detail1)):\r\n'A';'B'"});
  // The last record's page.
  const std::vector<TSymRecord> page = Page();
  // The fixture's band is 30 mm high, 300 tenths of a millimetre. Printed() gives the place in the
  // first detail, so adding one band height moves it to the second record.
  const int band = Printer->YSize(300);
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(S8(cases[i].Expression));
    TRect r = Printed(codes[i]);
    r = Rect(r.Left, r.Top + band, r.Right, r.Bottom + band);
    std::vector<TSymRecord> bitmaps = Inside(page, EMR_STRETCHDIBITS, r);
    // Case 0 is the bare field, so its text is the last record's "y"; the next case builds "Qy"
    // from the same record.
    const char16_t* expected = i == 0 ? u"y" : cases[i].Encoded;
    if (!expected) {
      EXPECT_TRUE(bitmaps.empty());
    } else {
      EXPECT_EQ(bitmaps.size(), 1u);
      // The size is tested again before indexing because the EXPECT above does not stop the test.
      // A missing bitmap then fails this case and the remaining cases still run.
      EXPECT_TRUE(bitmaps.size() == 1 && ZvSymHoldsQR(bitmaps[0], expected));
    }
  }
  TRect r = Printed(replaced);
  std::vector<TSymRecord> bitmaps = Inside(page, EMR_STRETCHDIBITS, Rect(r.Left, r.Top + band, r.Right, r.Bottom + band));
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_TRUE(ZvSymHoldsQR(bitmaps[0], u"used"));
}

TEST_F(TQRCodeTest, SeveralExpressionsAreLoggedOncePerRunAndTheFirstIsTaken) {
  Fill({{1, u"x"}, {2, u"y"}});
  auto* code = Place<TQRQRCode>(0, 200, 200);
  // Both parts are numbers, so no symbol is at stake here; the test looks at the log and at the
  // value taken.
  code->SetPictureExpression(u"1;2");
  std::vector<int64_t> values;
  // Called once per record before the print, so the list gets one value for each of the two
  // records.
  code->OnBeforePrintComponentEvent = [&](TObject*, bool&) { values.push_back(code->PictureExpressionValue().intResult); };
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Chyba ve výrazu (QR Code z výrazu, Detail (Detail1)):\r\n1;2"});
  // Both records give 1, the first expression's value. A 2 would mean that the last one had won.
  EXPECT_EQ(values, (std::vector<int64_t>{1, 1}));
}

TEST_F(TQRCodeTest, APrintedSymbolFillsItsWholeRectangle) {
  Fill({{1, u"Platba 1"}});
  // The box is twice as wide as it is high, so a symbol that kept its square shape could not match
  // the whole rectangle below.
  auto* code = Place<TQRQRCode>(100, 300, 150);
  code->SetPictureExpression(u"B");
  code->SetReportChannel(ChannelID);
  for (int side = 0; side < 4; ++side) code->Frame()->SetSide(side, true);
  Run();
  const TRect r = Printed(code);
  const std::vector<TSymRecord> page = Page();
  // These pointers point into page, which must stay unchanged while they are used.
  std::vector<const TSymRecord*> inside;
  for (const TSymRecord& rec : page) {
    // The type is checked first because the words mean different things in each record: a
    // rectangle's box is in words 0 to 3, a bitmap's destination in words 4, 5, 16 and 17.
    if (rec.Type != EMR_RECTANGLE && rec.Type != EMR_STRETCHDIBITS) continue;
    if ((rec.Type == EMR_RECTANGLE ? rec.Box() : rec.Dest()) == r) inside.push_back(&rec);
  }
  // The background first, then the symbol stretched over all of it.
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(inside[0]->Type, uint32_t(EMR_RECTANGLE));
  EXPECT_EQ(inside[1]->Type, uint32_t(EMR_STRETCHDIBITS));
  // The comparison samples the bitmap's own pixels, 10 to a module, so the uneven stretching on
  // the page does not affect it.
  EXPECT_TRUE(ZvSymHoldsQR(*inside[1], u"Platba 1"));
  // And the frame's four strips after it.
  EXPECT_EQ(Inside(page, EMR_RECTANGLE, Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2)).size(), 5u);
}

// Records the frames an export gets too.
class TFrameRecordingFilter : public TTextRecordingFilter {
 public:
  using TTextRecordingFilter::TTextRecordingFilter;
  // Frames go into the same log as the base filter's entries, which keeps the order of the calls
  // testable. Only the size is written, not the position.
  void AcceptFrame(const TRect& R, TPersistent*) override {
    Log.push_back("frame " + std::to_string(R.Width()) + "x" + std::to_string(R.Height()));
  }
};

TEST_F(TQRCodeTest, AnExportGetsTheControlAndThePageOnlyTheFrame) {
  Fill({{1, u"x"}});
  auto* code = Place<TQRQRCode>(120, 200, 200);
  code->SetPictureExpression(u"B");
  for (int side = 0; side < 4; ++side) code->Frame()->SetSide(side, true);
  TFrameRecordingFilter filter(Rep);
  // The report gets the address of a local object, so the filter has to live until Run() has
  // returned.
  Rep->SetExportFilter(&filter);
  Run();
  const TRect r = Printed(code);
  // The expected position is the page margin plus the control's offset, 120 across and the 10 down
  // that Place() sets, scaled by the printer's factor and cut to a whole number.
  const int x = int((Rep->Page()->Native(TQRPage::ixLeftMargin) + 120) * Printer->XFactor());
  const int y = int((Rep->Page()->Native(TQRPage::ixTopMargin) + 10) * Printer->YFactor());
  // The control, then its frame (the band's own hand-overs around them).
  const std::string graphic = "graphic " + std::to_string(x) + "," + std::to_string(y) + " " +
                              std::to_string(code->Width()) + "x" + std::to_string(code->Height());
  auto at = std::find(filter.Log.begin(), filter.Log.end(), graphic);
  ASSERT_NE(at, filter.Log.end());
  // The entry after the match is read next, so it must exist first.
  ASSERT_NE(at + 1, filter.Log.end());
  EXPECT_EQ(*(at + 1), "frame " + std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  const std::vector<TSymRecord> page = Page();
  const TRect around = Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2);
  EXPECT_TRUE(Inside(page, EMR_STRETCHDIBITS, around).empty());
  // On the page only the frame's four strips: no background, no symbol.
  const std::vector<TSymRecord> rects = Inside(page, EMR_RECTANGLE, around);
  EXPECT_EQ(rects.size(), 4u);
  // A background would be a rectangle equal to the whole box; the strips of the frame are not.
  for (const TSymRecord& rec : rects) EXPECT_NE(rec.Box(), r);
}

TEST_F(TQRCodeTest, AFieldOrAPathGivesTheText) {
  // The object is stored under this identifier and MAIN.CUSTOMER is mapped to its class.
  // CUSTOMER.CODE therefore goes from the field's value "0000000007" to the object and on to its
  // CODE.
  auto obj = ChannelObject(u"CUSTOMER", u"0000000007");
  obj->Add(u"CODE", dtString, u"SPD*1.0*ACC:CZ65");
  obj->Add(u"NUM", dtInteger, u"", 5);
  // The extra fields are defined before Fill(), so that the record edited below has them.
  Data->FieldDefs().Add(u"CUSTOMER", ftWideString, 20);
  Data->FieldDefs().Add(u"PLAIN", ftString, 20);
  Fill({{1, u"wide text"}});
  // Fill() takes values for the two standard columns only, so the added fields are set by editing
  // the record.
  Data->Edit();
  Data->FieldByName(u"CUSTOMER")->SetAsString(u"0000000007");
  Data->FieldByName(u"PLAIN")->SetAsString(u"plain");
  Data->Post();
  struct TCase {
    const char16_t* Field;
    bool Channel;
    const char16_t* Encoded;  // nullptr: no symbol
  } const cases[] = {
      {u"CUSTOMER.CODE", true, u"SPD*1.0*ACC:CZ65"},
      {u"CUSTOMER.NUM", true, nullptr},       // the channel's answer is no text
      {u"CUSTOMER.CODE", false, u"0000000007"},  // no channel: a wide string's own text
      {u"B", false, u"wide text"},
      {u"PLAIN", false, nullptr},              // only wide strings encode
      {u"A", false, nullptr},                  // an integer field
      {u"NOPE", false, nullptr},
  };
  std::vector<TQRDBQrCode*> codes;
  double left = 0;
  for (const TCase& c : cases) {
    auto* code = Place<TQRDBQrCode>(left, 200, 200);
    left += 220;
    code->SetDataSet(Data);
    code->SetDataSetName(u"MAIN");
    code->SetDataField(c.Field);
    if (c.Channel) code->SetReportChannel(ChannelID);
    codes.push_back(code);
  }
  Run();
  // None of the cases is an error for the log, not even the unknown field NOPE.
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  const std::vector<TSymRecord> page = Page();
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(S8(cases[i].Field));
    std::vector<TSymRecord> bitmaps = Inside(page, EMR_STRETCHDIBITS, Printed(codes[i]));
    if (!cases[i].Encoded) {
      EXPECT_TRUE(bitmaps.empty());
    } else {
      EXPECT_EQ(bitmaps.size(), 1u);
      EXPECT_TRUE(bitmaps.size() == 1 && ZvSymHoldsQR(bitmaps[0], cases[i].Encoded));
    }
  }
  // A path answered by the channel has no data-set field behind it, yet it counts as found.
  // FieldOK, not Field(), tells it from the unknown name in the last case.
  EXPECT_EQ(codes[0]->Field(), nullptr);
  EXPECT_TRUE(codes[0]->FieldOK);
  EXPECT_FALSE(codes[6]->FieldOK);
}

TEST_F(TQRCodeTest, AWithheldValueIsCrossedOutAndReportedOnce) {
  auto obj = ChannelObject(u"B", u"0000000007");
  // The last argument marks the value as withheld: the object does hold "secret", but it must not
  // reach the page.
  obj->Add(u"Code", dtString, u"secret", 0, true);
  Fill({{1, u"0000000007"}});
  auto* code = Place<TQRDBQrCode>(0, 200, 200);
  code->SetDataSet(Data);
  code->SetDataSetName(u"MAIN");
  code->SetDataField(u"B.Code");
  code->SetReportChannel(ChannelID);
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"chráněno"});
  const TRect r = Printed(code);
  const TRect around = Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
  const std::vector<TSymRecord> page = Page();
  EXPECT_TRUE(Inside(page, EMR_STRETCHDIBITS, around).empty());
  std::vector<std::string> strokes;
  // Inside() picks one type at a time, so each record is passed to it alone. That keeps moves and
  // lines in the order they were drawn.
  for (const TSymRecord& rec : page)
    if ((rec.Type == EMR_MOVETOEX || rec.Type == EMR_LINETO) && !Inside({rec}, rec.Type, around).empty())
      strokes.push_back((rec.Type == EMR_MOVETOEX ? "move " : "line ") + std::to_string(rec.V[0] - r.Left) + "," +
                        std::to_string(rec.V[1] - r.Top));
  const std::string w = std::to_string(r.Width()), h = std::to_string(r.Height());
  // Two diagonals relative to the box's corner: top left to bottom right, then bottom left to top
  // right.
  EXPECT_EQ(strokes, (std::vector<std::string>{"move 0,0", "line " + w + "," + h, "move 0," + h, "line " + w + ",0"}));
}

TEST_F(TQRCodeTest, WithoutTheEncoderOnlyTheBackgroundAndTheFramePrint) {
  // The switch is shared by the whole process. The fixture's TearDown() turns it on again, even
  // when an ASSERT ends the test early.
  CFxQuricol::SetLibraryAvailable(false);
  Fill({{1, u"x"}});
  auto* code = Place<TQRQRCode>(0, 200, 200);
  code->SetPictureExpression(u"B");
  code->SetReportChannel(ChannelID);
  for (int side = 0; side < 4; ++side) code->Frame()->SetSide(side, true);
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  EXPECT_EQ(code->CodeGraphic(), nullptr);
  const TRect r = Printed(code);
  const std::vector<TSymRecord> page = Page();
  const TRect around = Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2);
  EXPECT_TRUE(Inside(page, EMR_STRETCHDIBITS, around).empty());
  // The background, then the frame's four strips.
  const std::vector<TSymRecord> rects = Inside(page, EMR_RECTANGLE, around);
  ASSERT_EQ(rects.size(), 5u);
  // The first rectangle covers the whole box, so the background is drawn before the strips.
  EXPECT_EQ(rects[0].Box(), r);
}

TEST_F(TQRCodeTest, OlderFormsBindTheirDataSourceAndAFreedDataSetIsForgotten) {
  // The form owns the source, so it is written to the stream and loaded again together with the
  // control.
  auto* source = new TDataSource(Form.get());
  source->SetName(u"DSRC");
  source->SetDataSet(Data);
  auto* code = Place<TQRDBQrCode>(0, 200, 200);
  // The name matches no data set; its three letters make the stored property as long as the one
  // that replaces it.
  code->SetDataSetName(u"DSR");
  TMemoryStream out;
  {
    TWriter w(out);
    w.WriteRootComponent(Form.get());
  }
  // Older forms name the data source: "DataSource" in place of the
  // data-set name, the same length in the stream.
  std::string all(out.Bytes().begin(), out.Bytes().end());
  // Each length byte is a separate literal, because the D that follows is a hex digit and would be
  // read as part of the escape. Both strings take 17 bytes: 1 + 11 + 1 + 1 + 3 here and 1 + 10 + 1
  // + 1 + 4 below.
  const std::string from = std::string("\x0b" "DataSetName") + char(vaString) + "\x03" "DSR";
  const std::string to = std::string("\x0a" "DataSource") + char(vaIdent) + "\x04" "DSRC";
  const size_t at = all.find(from);
  // Stops the test before replace() if the property was not written in this form.
  ASSERT_NE(at, std::string::npos);
  all.replace(at, from.size(), to);
  TForm copy(nullptr);
  {
    TMemoryStream in(std::vector<uint8_t>(all.begin(), all.end()));
    TReader r(in);
    r.ReadRootComponent(&copy);
  }
  auto* loaded = dynamic_cast<TQRDBQrCode*>(copy.FindComponent(code->Name()));
  ASSERT_NE(loaded, nullptr);
  // This is the copy's own data set, loaded from the stream, and not the fixture's Data.
  auto* set = dynamic_cast<TDataSet*>(copy.FindComponent(u"MAIN"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(loaded->DataSourceName, u"DSRC");
  // The control reaches the data set through the source named in the stream.
  EXPECT_EQ(loaded->DataSet(), set);
  // Deleting the data set must clear the control's reference, or the control would keep a dangling
  // pointer.
  delete set;
  EXPECT_EQ(loaded->DataSet(), nullptr);
  EXPECT_NE(GetClass(u"TQRQRCode"), nullptr);
  EXPECT_NE(GetClass(u"TQRDBQrCode"), nullptr);
  EXPECT_EQ(GetComponentDescription(code), u"QR Code z databáze, Detail (Detail1)");
}

// A value beyond the symbol's capacity is logged in Czech, prints no
// symbol, and the run goes on to the next records; a Czech text encodes.
TEST_F(TQRCodeTest, AValueTooLongForTheSymbolIsLoggedAndTheRunGoesOn) {
  // The record that fails stands in the middle, so the first shows a symbol before the error and
  // the third shows that printing goes on after it.
  Fill({{1, u"Příliš žluťoučký kůň"}, {2, u"x"}, {3, u"ok"}});
  auto* code = Place<TQRQRCode>(0, 200, 200);
  // Over the 2953 bytes level L holds.
  code->SetPictureExpression(u"IF(A = 2, '" + StringOfChar(u'x', 3000) + u"', B)");
  code->SetReportChannel(ChannelID);
  ASSERT_NO_THROW(Run());
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Chyba v QR kódu (QR Code z výrazu, Detail (Detail1)): "
                                                 "Text o délce 3000 znaků se do QR kódu nevejde."});
  const std::vector<TSymRecord> page = Page();
  const int band = Printer->YSize(300);
  // One entry per detail band from top to bottom; the rectangle moves down by one band height
  // after each.
  const char16_t* expected[] = {u"Příliš žluťoučký kůň", nullptr, u"ok"};
  TRect r = Printed(code);
  for (const char16_t* text : expected) {
    const std::vector<TSymRecord> bitmaps = Inside(page, EMR_STRETCHDIBITS, r);
    if (!text) {
      EXPECT_TRUE(bitmaps.empty());
    } else {
      ASSERT_EQ(bitmaps.size(), 1u) << S8(text);
      EXPECT_TRUE(ZvSymHoldsQR(bitmaps[0], text)) << S8(text);
    }
    r = Rect(r.Left, r.Top + band, r.Right, r.Bottom + band);
  }
}

}  // namespace
