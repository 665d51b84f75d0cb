// Breaking, laying out and printing the text label.
#include "ReportTextFixture.h"

namespace {

using TLabelTest = TReportTextTest;

// One label, its settings and the lines it must break into. Width is in pixels; Lines are compared
// exactly, with the blanks left at the end of a line.
struct TBreakCase {
  const char* Name;
  const char16_t* Caption;
  int Width;
  bool WordWrap, AutoStretch;
  std::vector<std::string> Lines;
};

TEST_F(TLabelTest, BreaksTextIntoLinesAtWordsAndHardBreaks) {
  // The report measures 7 pixels a character and one more.
  ASSERT_EQ(Rep->TextWidth(PixelText(10)->Font(), u"ab "), 22);
  // The widths are chosen around n * 7 + 1 pixels: 15 holds two characters, 22 three, 29 and 30
  // four, 36 five. So "ab " fills 22 exactly and "cd" starts a new line, and "abcdef" in 30 is cut
  // after "abcd".
  const TBreakCase cases[] = {
      {"the first word and its space fill the region", u"ab cd", 22, true, false, {"ab ", "cd"}},
      {"a word too wide goes on in the next line", u"abcdef gh", 30, true, false, {"abcd", "ef ", "gh"}},
      {"a number too wide after a word takes the lines it needs", u"ab 1234567890", 30, true, false,
       {"ab ", "1234", "5678", "90"}},
      {"the blank after a word that fills the line starts no line", u"abcd gh", 29, true, false, {"abcd", "gh"}},
      {"a long text without a blank is cut into full lines", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 30, true,
       false, {"aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "a"}},
      {"unwrapped, a word too wide keeps what fits", u"abcdef gh", 30, false, false, {"abcd"}},
      {"paragraphs join into one line", u"ab\r\ncd", 100, false, false, {"abcd"}},
      {"stretching keeps paragraphs apart", u"ab\r\ncd", 100, false, true, {"ab", "cd"}},
      {"unwrapped overflow: the first line and what fits of the next word", u"ab cd ef", 36, false, false,
       {"ab cd"}},
      {"separators end words", u"a(b*c+d,e-f/g\u00A0h", 15, true, false,
       {"a(", "b*", "c+", "d,", "e-", "f/", "g\xC2\xA0", "h"}},
      {"a region of no width loses everything", u"ab", 0, true, false, {"", ""}},
  };
  for (const TBreakCase& c : cases) {
    // Names the case in a failure message, since all cases share the same check.
    SCOPED_TRACE(c.Name);
    TQRLabel* l = PixelText(c.Width);
    l->SetWordWrap(c.WordWrap);
    l->SetAutoStretch(c.AutoStretch);
    l->SetCaption(c.Caption);
    EXPECT_EQ(LinesOf(l), c.Lines);
    // The label is done with here, so the cases do not pile up on the form.
    delete l;
  }
}

// A character of two UTF-16 units (measured as two) is never cut in two:
// each half printed as a broken character; nor is a letter cut from its
// combining mark. Compared in UTF-16, where a lone half shows.
TEST_F(TLabelTest, LinesAreCutBetweenWholeCharacters) {
  // Two units are measured as 14 pixels. The widths below would let a cut by units fall inside a
  // character: 22 has room for three units, one and a half of these characters, and 43 for "ab "
  // and the same three.
  const UnicodeString smile = u"\U0001F600";
  struct {
    const char* Name;
    UnicodeString Caption;
    int Width;
    bool WordWrap;
    std::vector<UnicodeString> Lines;
  } const cases[] = {
      {"a wrapped word breaks around it", u"a" + smile + u"b", 15, true, {u"a", smile, u"b"}},
      {"wider than the line after a word's first character, it takes a line whole", u"a" + smile, 8, true,
       {u"a", smile}},
      {"unwrapped, a word alone too wide keeps whole characters", smile + smile, 22, false, {smile}},
      {"unwrapped overflow keeps whole characters", u"ab " + smile + smile, 43, false, {u"ab " + smile}},
      {"a combining mark stays with its letter", u"c\u030Cc\u030C", 22, true, {u"c\u030C", u"c\u030C"}},
      {"unwrapped, a letter goes with its marks", u"ab c\u030Cd", 29, false, {u"ab "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TQRLabel* l = PixelText(c.Width);
    l->SetWordWrap(c.WordWrap);
    l->SetCaption(c.Caption);
    std::vector<UnicodeString> lines;
    // Read directly as UTF-16; LinesOf gives narrow strings, in which a lone half could not be
    // compared reliably.
    for (int i = 0; i < l->FormattedLines()->Count(); ++i) lines.push_back(l->FormattedLines()->Strings(i));
    EXPECT_TRUE(lines == c.Lines) << LinesOf(l).size() << " lines";
    delete l;
  }
}

TEST_F(TLabelTest, AFrameNarrowsTheRegionByItsDrawnSides) {
  // A 3-point frame takes Round(3 / 72 * 96) = 4 pixels a side.
  struct {
    // "ab cd" needs 36 pixels. With both sides drawn 44 - 8 leaves just that and 43 - 8 is one
    // short, so the text breaks; with one side the border lies between 40 and 39. Without drawn
    // sides the frame's width takes nothing.
    int Width;
    bool Left, Right;
    size_t Lines;
  } cases[] = {{44, true, true, 1}, {43, true, true, 2}, {40, true, false, 1}, {39, false, true, 2}, {36, false, false, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.Width);
    TQRLabel* l = PixelText(c.Width);
    // The width alone does not narrow the region; the drawn sides set below do.
    l->Frame()->SetWidth(3);
    l->Frame()->SetDrawLeft(c.Left);
    l->Frame()->SetDrawRight(c.Right);
    l->SetWordWrap(true);
    l->SetCaption(u"ab cd");
    EXPECT_EQ(LinesOf(l).size(), c.Lines);
    delete l;
  }
}

TEST_F(TLabelTest, AutoSizeKeepsTheRightEdgeOrTheCentre) {
  TQRLabel* right = PixelText(64);
  right->SetAlignment(taRightJustify);
  right->SetAutoSize(true);
  right->SetCaption(u"abc");
  EXPECT_EQ(right->Width(), 22);
  // The edge is noted after the first sizing. Growing from 22 to 43 pixels must then move the left
  // side by 21.
  const int edge = right->Left() + right->Width();
  right->SetCaption(u"abcdef");
  EXPECT_EQ(right->Width(), 43);
  EXPECT_EQ(right->Left() + right->Width(), edge);

  TQRLabel* centre = PixelText(64);
  centre->SetAlignment(taCenter);
  centre->SetCaption(u"abcd");
  // Taken before sizing starts, because each later change moves the label from where it stood.
  const int left = centre->Left();
  centre->SetAutoSize(true);
  EXPECT_EQ(centre->Width(), 29);
  // Shrinking from 64 to 29 moves the left side by 35 / 2, which is 17 in whole pixels. Growing to
  // 57 takes 14 back, so the label ends 3 pixels right of its first place.
  EXPECT_EQ(centre->Left(), left + (64 - 29) / 2);
  centre->SetCaption(u"abcdefgh");
  EXPECT_EQ(centre->Width(), 57);
  EXPECT_EQ(centre->Left(), left + (64 - 29) / 2 + (29 - 57) / 2);
  // At least one line high (13 + 1).
  EXPECT_GE(centre->Height(), 14);
}

TEST_F(TLabelTest, SplitPartsSwitchOffSizingAndTheNameBecomesTheCaption) {
  TQRLabel* l = PixelText(50);
  l->SetAutoSize(true);
  l->SetAutoStretch(true);
  // Set after the two sizing options, so it has to switch off what is already on.
  l->SetNumberOfSplitParts(5);
  EXPECT_FALSE(l->AutoSize());
  EXPECT_FALSE(l->AutoStretch());
  l->SetName(u"First");
  EXPECT_EQ(l->Caption(), u"First");
  // The caption follows the name as long as it still equals the old one. Once it is "own", a new
  // name leaves it alone.
  l->SetName(u"Second");
  EXPECT_EQ(l->Caption(), u"Second");
  l->SetCaption(u"own");
  l->SetName(u"Third");
  EXPECT_EQ(l->Caption(), u"own");
}

TEST_F(TLabelTest, TheFontSizeAndTheTextTravelInTheStream) {
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 1, 1, 30, 5);
  l->SetName(u"Lbl");
  // The size is given for 96 pixels an inch and read back at the same resolution below; the stored
  // size is checked separately.
  l->Font().SetSize(14, 96);
  l->SetCaption(u"stored");
  l->SetWordWrap(true);
  l->SetRotationAngle(90);
  // Choosing a mode also ends following the parent. The memo sets none, so after reading it must
  // still follow its parent.
  l->SetBiDiMode(bdRightToLeft);
  TQRMemo* m = Text<TQRMemo>(band, 40, 1, 30, 5);
  m->SetName(u"Memo");
  m->Lines()->Add(u"first");
  m->Lines()->Add(u"second");
  // A second form to read into, so that the values found below can come from nowhere but the
  // stream.
  TForm copy(nullptr);
  RoundTrip(copy);
  auto* l2 = dynamic_cast<TQRLabel*>(copy.FindComponent(u"Lbl"));
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->StreamedFontSize(), 14);
  EXPECT_EQ(l2->Font().Size(96), 14);
  EXPECT_EQ(l2->Caption(), u"stored");
  EXPECT_TRUE(l2->WordWrap());
  EXPECT_EQ(l2->RotationAngle(), 90);
  EXPECT_EQ(l2->BiDiMode(), bdRightToLeft);
  EXPECT_FALSE(l2->ParentBiDiMode());
  auto* m2 = dynamic_cast<TQRMemo*>(copy.FindComponent(u"Memo"));
  ASSERT_NE(m2, nullptr);
  ASSERT_EQ(m2->Lines()->Count(), 2);
  EXPECT_EQ(m2->Lines()->Strings(1), u"second");
  EXPECT_TRUE(m2->ParentBiDiMode());
}

// A stored report names the print handler's method; the memo has none.
class THandlerHolder {
 public:
  void ChangeText(TObject*, UnicodeString& AValue) { AValue = u"changed " + AValue; }
};

TEST_F(TLabelTest, OnPrintIsPublishedWhereAHandlerMayChangeTheText) {
  THandlerHolder holder;
  // Pairs the method's code with the object it is called on. The holder must live for as long as
  // the event may be called.
  const auto method = TQRLabelOnPrintEvent::TMethodType::Bind<THandlerHolder, &THandlerHolder::ChangeText>(&holder);
  for (TZvClassRef c : {ZvClassInfo<TQRLabel>(), ZvClassInfo<TQRDBText>(), ZvClassInfo<TQRExpr>(), ZvClassInfo<TQRSysData>()}) {
    const TZvPropInfo* p = c->FindProp(u"OnPrint");
    ASSERT_NE(p, nullptr) << S8(c->ClassName);
    ASSERT_NE(c->FindProp(u"BiDiMode"), nullptr);
    ASSERT_NE(c->FindProp(u"ParentBiDiMode"), nullptr);
  }
  // The missing property is checked as firmly as the present ones: publishing it for the memo
  // would offer a handler in stored reports.
  EXPECT_EQ(ZvClassInfo<TQRMemo>()->FindProp(u"OnPrint"), nullptr);
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 1, 1, 30, 5);
  const TZvPropInfo* p = ZvClassInfo<TQRLabel>()->FindProp(u"OnPrint");
  // Sets the event through the property's description, with a plain code and data pair, instead of
  // assigning it directly.
  p->SetMethod(l, TMethod{reinterpret_cast<void*>(method.Code), method.Data});
  UnicodeString v = u"text";
  // Called directly, without a run; the handler changes the string in place.
  l->OnPrint(l, v);
  EXPECT_EQ(v, u"changed text");
  // What is read back must be the same pair, so that the handler can be named again when the
  // report is stored.
  const TMethod back = p->GetMethod(l);
  EXPECT_EQ(back.Data, &holder);
  EXPECT_EQ(back.Code, reinterpret_cast<void*>(method.Code));
}

// ---------------------------------------------------------------------------
// Printing

class TLabelPrintTest : public TReportTextTest {
 protected:
  // Exports the report over one record.
  void Export() {
    // One record makes the detail band print once, so the texts below belong to a single print of
    // the label.
    Fill({{1, u"a"}});
    ExportRun();
  }
  // Breaks stand between the lines, not after the last: Numbered(2) gives "L1", a break and "L2".
  // A break at the end could add an empty line and spoil the counts.
  static UnicodeString Numbered(int ACount) {
    UnicodeString s;
    for (int i = 1; i <= ACount; ++i) s += (i > 1 ? u"\r\n" : u"") + UnicodeString(u"L") + IntToStr(i);
    return s;
  }
};

TEST_F(TLabelPrintTest, AStretchingLabelContinuesOnTheNextPage) {
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 5, 0, 100, 10);
  l->SetAutoStretch(true);
  l->SetCaption(Numbered(120));
  Export();
  std::vector<std::string> texts = Filter->Texts();
  // The count is asserted first because the loop below indexes the texts.
  ASSERT_EQ(texts.size(), 120u);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(texts[i], "L" + std::to_string(i + 1));
  EXPECT_EQ(Printer->PageCount(), 2);
  // The first line of page 2 stands at the band's top there.
  std::string first2, last1;
  // Keeps the first line of page 2 and, by overwriting, the last line of page 1, to compare the
  // two sides of the page break.
  for (const std::string& s : Filter->Log)
    if (s.rfind("text p2 ", 0) == 0 && first2.empty()) first2 = s;
    else if (s.rfind("text p1 ", 0) == 0) last1 = s;
  ASSERT_FALSE(first2.empty());
  // The page break is not fixed in the test: whatever number ends page 1, page 2 must go on with
  // the next, with no line lost or printed twice.
  const int n1 = std::stoi(last1.substr(last1.rfind('L') + 1));
  EXPECT_EQ(first2.substr(first2.rfind(' ') + 1), "L" + std::to_string(n1 + 1));
  // Cuts the position out of "text p2 x,y ...", where the first eight characters are the kind and
  // the page. 150 is the left margin and the label's 5 mm in tenths of a millimetre.
  EXPECT_EQ(first2.substr(8, first2.find(' ', 8) - 8), "150," + std::to_string(int(Rep->Page()->Native(TQRPage::ixTopMargin))));
  EXPECT_TRUE(l->FPrintFinished);
}

TEST_F(TLabelPrintTest, ANonStretchingLabelDropsWhatDoesNotFit) {
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 5, 0, 100, 10);
  l->SetWordWrap(true);
  l->SetCaption(u"L1 L2 L3 L4 L5");
  // "L1 " takes 3 * 7 + 1 = 22 pixels, so each word gets a line of its own and five lines compete
  // for the height.
  l->SetWidth(22);
  Export();
  // 13 pixels a line, 34.4 tenths of a millimetre: two lines in 10 mm.
  EXPECT_EQ(Filter->Texts(), (std::vector<std::string>{"L1 ", "L2 "}));
  EXPECT_EQ(Printer->PageCount(), 1);
  // The three dropped lines count as done; if they were still pending, the label would ask for
  // another page.
  EXPECT_TRUE(l->FPrintFinished);
}

TEST_F(TLabelPrintTest, AWrappedFieldTooWideForItsColumnPrintsEveryCharacter) {
  Fill({{1, u"Účet 123456789/0800"}});
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRDBText* t = Text<TQRDBText>(band, 5, 0, 10, 5);
  t->SetDataSet(Data);
  t->SetDataField(u"B");
  t->SetWordWrap(true);
  t->SetAutoStretch(true);
  // Seven characters fit in 50 pixels, so the ten of "123456789/" have to be broken inside the
  // word.
  t->SetWidth(50);
  // The lines are joined again because the test is about losing no character, wherever the breaks
  // fall.
  std::string printed;
  for (const std::string& line : ExportRun()) printed += line;
  EXPECT_EQ(printed, "Účet 123456789/0800");
}

TEST_F(TLabelPrintTest, ATurnedLabelNeverStretchesItsBand) {
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 5, 0, 10, 10);
  l->SetAutoStretch(true);
  l->SetRotationAngle(90);
  // 100 lines of about 3.4 mm are far more than the band or a page is high. An upright stretching
  // label would go on to further pages; the turned one exports all its lines on the first.
  l->SetCaption(Numbered(100));
  Export();
  EXPECT_EQ(Filter->Texts().size(), 100u);
  EXPECT_EQ(Printer->PageCount(), 1);
  // No height was added to the band although AutoStretch is on.
  EXPECT_EQ(band->Expanded, 0);
}

TEST_F(TLabelPrintTest, SplitPartsPutOneCharacterInEachCell) {
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 0, 0, 50, 5);
  // The number of parts is also the number of texts: blank cells are exported as a single blank,
  // so five cells give five entries.
  l->SetNumberOfSplitParts(5);
  l->SetAlignment(taRightJustify);
  l->SetCaption(u"ab");
  Export();
  // Right aligned: three blank cells, then "a" and "b", each centred in its
  // cell of (189 + 1) / 5 = 38 pixels.
  ASSERT_EQ(Filter->Texts(), (std::vector<std::string>{" ", " ", " ", "a", "b"}));
  const double factor = Printer->XFactor();
  const int left = int(Rep->Page()->Native(TQRPage::ixLeftMargin));
  for (int k = 0; k < 5; ++k) {
    // The cells are the last five entries of the log; the assertion on the texts ensures that
    // there are that many.
    const std::string& line = Filter->Log[Filter->Log.size() - 5 + k];
    // Cell k starts at pixel 38 * k and its middle lies 18.5 further. Dividing by the factor turns
    // pixels into tenths of a millimetre: for k = 0, with 189 pixels for 50 mm, that is about 49
    // from the margin.
    EXPECT_EQ(line.substr(0, line.find(',')), "text p1 " + std::to_string(int((38 * k + 18.5) / factor + left)));
    EXPECT_NE(line.find(" centre "), std::string::npos) << line;
  }
}

TEST_F(TLabelPrintTest, OnPrintChangesOnlyThisPrint) {
  auto* band = Band(u"Detail", rbDetail, 10);
  TQRLabel* l = Text<TQRLabel>(band, 5, 0, 100, 10);
  l->SetCaption(u"caption");
  int calls = 0;
  // The handler gets the caption as a value it may replace. The count shows that a single print
  // calls it once, not again for measuring or exporting.
  l->OnPrint = [&](TObject* Sender, UnicodeString& Value) {
    EXPECT_EQ(Sender, l);
    EXPECT_EQ(Value, u"caption");
    Value = u"changed";
    ++calls;
  };
  Export();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Filter->Texts(), (std::vector<std::string>{"changed"}));
  // The replaced text was used for the print alone, so neither the caption nor the print caption
  // keeps it.
  EXPECT_EQ(l->Caption(), u"caption");
  EXPECT_EQ(l->PrintCaption(), u"caption");
}

TEST_F(TLabelPrintTest, ExportingHandsTheBackgroundThenEachLineWithItsPlace) {
  auto* band = Band(u"Detail", rbDetail, 20);
  TQRLabel* l = Text<TQRLabel>(band, 10, 2, 50, 15);
  // An opaque label has a background to hand over, which is the graphic expected before its lines.
  // The second label adds just its text.
  l->SetTransparent(false);
  l->SetColor(clYellow);
  l->SetAutoStretch(true);
  l->SetAlignment(taRightJustify);
  l->SetCaption(u"one\r\ntwo");
  TQRLabel* c = Text<TQRLabel>(band, 100, 2, 50, 15);
  c->SetAlignment(taCenter);
  c->SetCaption(u"mid");
  Export();
  std::vector<std::string> log;
  // Leaves out the entries of the bands, so that the labels' own entries stand together at the
  // end.
  for (const std::string& s : Filter->Log)
    if (s.rfind("band", 0) != 0) log.push_back(s);
  const int top = int(Rep->Page()->Native(TQRPage::ixTopMargin));
  const int left = int(Rep->Page()->Native(TQRPage::ixLeftMargin));
  // After the band's own: the label's background, then its lines.
  ASSERT_GE(log.size(), 4u);
  std::vector<std::string> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail[0].rfind("graphic ", 0), 0u) << tail[0];
  // Right aligned at the right edge, 34 tenths a line; centred at the middle.
  EXPECT_EQ(tail[1], "text p1 " + std::to_string(left + 600) + "," + std::to_string(top + 20) + " right one");
  // A line of 13 pixels is 13 / 96 * 254 = 34.395833 tenths of a millimetre. The fraction is added
  // first and the sum cut to a whole number.
  EXPECT_EQ(tail[2], "text p1 " + std::to_string(left + 600) + "," + std::to_string(int(top + 20 + 34.395833)) +
                         " right two");
  EXPECT_EQ(tail[3], "text p1 " + std::to_string(left + 1250) + "," + std::to_string(top + 20) + " centre mid");
}

}  // namespace
