// Rich text on report bands: printed once when it fits, grown with its band,
// continued on the next page, cut without AutoStretch, exported as named
// pictures, measured ahead, and read from a data field.
#include "../report_text/ReportTextFixture.h"

namespace {

// The words printed on a page, in order.
std::vector<std::string> PageWords(const TMetafile& APage) {
  std::vector<std::string> out;
  EnumEnhMetaFile(APage, [&](const uint8_t* R, uint32_t ASize) {
    uint32_t type, n, off;
    memcpy(&type, R, 4);
    // Byte 44 of a wide text record holds the character count and byte 48 the string's offset from
    // the record's start. Anything shorter than the 76 fixed bytes is passed over; returning true
    // keeps the enumeration going.
    if (type != EMR_EXTTEXTOUTW || ASize < 76) return true;
    memcpy(&n, R + 44, 4);
    memcpy(&off, R + 48, 4);
    UnicodeString text(n, u'\0');
    memcpy(text.data(), R + off, n * 2);
    // Each record gives one entry, even if it holds several words, so the expected lists rely on
    // words being drawn separately. Records of blanks alone are dropped.
    const std::string word = S8(Trim(text));
    if (!word.empty()) out.push_back(word);
    return true;
  });
  return out;
}

// The y of every text drawn on a page.
std::vector<int> TextTops(const TMetafile& APage) {
  std::vector<int> out;
  // The values start after the 8-byte record header, so index 8 is byte 40, the y of the text's
  // reference point.
  for (const auto& r : QRRecords(APage, EMR_EXTTEXTOUTW)) out.push_back(r[8]);
  return out;
}

class TRichTextTest : public TReportTextTest {
 protected:
  // A rich text AHeight millimetres high on the band with "w1 w2 ... wN".
  TQRDBRichText* Rich(TQRCustomBand* ABand, int AWords, double AHeight) {
    auto* r = new TQRDBRichText(Form.get());
    r->SetParent(ABand);
    // The unit is set first so that the numbers below are millimetres. FrameRecords depends on the
    // left of 10 and the width of 30.
    r->Size()->SetUnits(TQRUnit::MM);
    r->Size()->SetLeft(10);
    r->Size()->SetTop(0);
    r->Size()->SetWidth(30);
    r->Size()->SetHeight(AHeight);
    // Each word closes its own paragraph, so AWords is also the number of lines, at 24 half-points
    // or 12 points each. With AWords 0 the document has no text of its own.
    UnicodeString rtf = u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int i = 1; i <= AWords; ++i) rtf += u"w" + IntToStr(i) + u"\\par ";
    r->Lines()->SetText(rtf + u"}");
    for (int side = 0; side < 4; ++side) r->Frame()->SetSide(side, true);
    return r;
  }
  // The frame's strips on a page: rectangles within the control's columns
  // (band backgrounds span the page).
  size_t FrameRecords(const TMetafile& APage) {
    const double margin = Rep->Page()->Native(TQRPage::ixLeftMargin);
    // The control reaches from 10 to 40 mm right of the margin, or 100 to 400 tenths. The 8 device
    // units on either side leave room for the frame strips' own width.
    const int left = Printer->XPos(margin + 100) - 8, right = Printer->XPos(margin + 400) + 8;
    size_t n = 0;
    // Values 0 and 2 are the rectangle's left and right. A rectangle counts only if both lie
    // inside the columns.
    for (const auto& r : QRRecords(APage, EMR_RECTANGLE)) n += r[0] >= left && r[2] <= right;
    return n;
  }
  // Both ends are included: Words(1, 3) gives w1, w2, w3. The list is empty if ATo is below AFrom.
  static std::vector<std::string> Words(int AFrom, int ATo) {
    std::vector<std::string> out;
    for (int i = AFrom; i <= ATo; ++i) out.push_back("w" + std::to_string(i));
    return out;
  }
  std::vector<std::string> AllWords() {
    std::vector<std::string> out;
    for (int i = 1; i <= Printer->PageCount(); ++i) {
      // Pages are numbered from 1, and the caller owns the metafile GetPage returns. Joining the
      // pages in order makes a word lost or doubled at a page break show up in one comparison.
      std::unique_ptr<TMetafile> page(Printer->GetPage(i));
      for (const std::string& w : PageWords(*page)) out.push_back(w);
    }
    return out;
  }
};

TEST_F(TRichTextTest, ATextThatFitsPrintsOnceWithItsFrameAndStartsAgainNextTime) {
  Fill({{1, u"a"}, {2, u"b"}});
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 40);
  TQRDBRichText* r = Rich(detail, 3, 30);
  r->SetAutoStretch(true);
  Run();
  // Two records print the same control twice. The second printing has to begin at w1 again, so no
  // reading position may survive the first.
  EXPECT_EQ(AllWords(), (std::vector<std::string>{"w1", "w2", "w3", "w1", "w2", "w3"}));
  EXPECT_TRUE(r->PrintFinished());
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  // Each of the four sides needs at least one strip. The bound is a minimum because the second
  // record's frame can be on the same page.
  EXPECT_GE(FrameRecords(*page), 4u);
}

TEST_F(TRichTextTest, AStretchingTextGrowsItsBandUntilItFitsWithoutAFrame) {
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  // Twelve 12-point lines take at least 144 points, about 51 mm, so they cannot fit in the
  // control's 10 mm.
  TQRDBRichText* r = Rich(detail, 12, 10);
  r->SetAutoStretch(true);
  Run();
  ASSERT_EQ(Printer->PageCount(), 1);
  EXPECT_EQ(AllWords(), Words(1, 12));
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  EXPECT_EQ(FrameRecords(*page), 0u);
  // The band's background grows in steps of 50 tenths of a millimetre.
  const auto fills = QRRecords(*page, EMR_RECTANGLE);
  ASSERT_GT(fills.size(), 1u);
  // The first rectangle is left out because it is the band at its starting height; those after it
  // are the growth steps.
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_EQ(fills[i][3] - fills[i][1], Printer->YSize(50));
  // The lines run below the control's own bottom.
  const std::vector<int> tops = TextTops(*page);
  const int bottom = Printer->YPos(Rep->Page()->Native(TQRPage::ixTopMargin) + 100);
  EXPECT_GT(tops.back(), bottom);
  // Measured ahead: the height in steps of 50 tenths of a millimetre.
  double h = 0;
  r->Prepare();
  r->GetExpandedHeight(h);
  r->Unprepare();
  // The height comes back in pixels at 96 per inch, and an inch is 254 tenths of a millimetre. A
  // height of 132.28 pixels is 350 tenths; less the control's own 100, that is a growth of 250, or
  // five steps.
  const double growth = h * 254 / 96 - 100;
  EXPECT_GT(growth, 0);
  // The tiny addition keeps a growth such as 249.9999999 from leaving a remainder near 50 instead
  // of near 0.
  EXPECT_NEAR(std::fmod(growth + 1e-6, 50), 0, 1e-3);
}

TEST_F(TRichTextTest, WithoutRoomTheRestContinuesOnTheNextPage) {
  Fill({{1, u"a"}});
  auto* title = Band(u"Title", rbTitle, 240);
  (void)title;
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  TQRDBRichText* r = Rich(detail, 60, 10);
  r->SetAutoStretch(true);
  Run();
  ASSERT_GE(Printer->PageCount(), 2);
  std::unique_ptr<TMetafile> first(Printer->GetPage(1)), second(Printer->GetPage(2));
  const std::vector<std::string> one = PageWords(*first), two = PageWords(*second);
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  // Every word once, in order, the second page going on where the first
  // stopped.
  EXPECT_EQ(AllWords(), Words(1, 60));
  // Words are numbered from 1, so if page one holds 7 of them, page two has to open with w8.
  EXPECT_EQ(two.front(), "w" + std::to_string(one.size() + 1));
  EXPECT_TRUE(r->PrintFinished());
  // Measuring a text longer than its page ends at the paper's length.
  auto* longer = Rich(detail, 400, 10);
  // The measurement runs against a fresh printer, not the one holding the finished pages. The
  // fixture's pointer and the report's have to change together.
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  longer->Prepare();
  double h = 0;
  longer->GetExpandedHeight(h);
  longer->Unprepare();
  const double paper = Rep->Page()->Native(TQRPage::ixLength);
  EXPECT_GT(h, 1000 * 96 / 254.0);
  // Growth goes in whole steps, so the height may pass the paper's length by up to one step of 50
  // tenths. For paper of 2970 tenths the limit is 3020 tenths, about 1141 pixels.
  EXPECT_LE(h, (paper + 50) * 96 / 254);
}

TEST_F(TRichTextTest, WithoutAutoStretchTheOverflowIsDropped) {
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  TQRDBRichText* r = Rich(detail, 40, 10);
  Run();
  const std::vector<std::string> words = AllWords();
  ASSERT_FALSE(words.empty());
  EXPECT_LT(words.size(), 40u);
  // How many lines fit depends on the font's metrics, so no count is fixed. Comparing with the
  // same number of words from w1 still catches a gap or a repeat.
  EXPECT_EQ(words, Words(1, static_cast<int>(words.size())));
  // The control has to report that it is finished although text was cut, since nothing is to be
  // continued.
  EXPECT_TRUE(r->PrintFinished());
}

TEST_F(TRichTextTest, TheCaptionNamesTheField) {
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  TQRDBRichText* r = Rich(detail, 1, 10);
  r->SetDataField(u"");
  EXPECT_EQ(r->Caption(), u"DBRichText");
  r->SetDataSetName(u"Orders");
  r->SetDataField(u"NOTE");
  EXPECT_EQ(r->Caption(), u"Orders.NOTE");
  // A data set name of blanks counts as none, so the caption has no leading dot.
  r->SetDataSetName(u" ");
  r->SetDataField(u"NOTE");
  EXPECT_EQ(r->Caption(), u"NOTE");
}

// Records the names of the pictures an export gets.
class TNameFilter : public TQRExportFilter {
 public:
  TNameFilter() : TQRExportFilter(u"") {}
  std::vector<std::string> Names;
  void AcceptGraphic(double, double, TControl* C) override {
    // Controls that are not images are ignored. Names are copied as strings, so the list does not
    // depend on the image after the call.
    if (auto* image = dynamic_cast<TQRImage*>(C)) {
      Names.push_back(S8(image->Name()));
      EXPECT_TRUE(dynamic_cast<TMetafile*>(image->Picture()->Graphic()));
    }
  }
};

TEST_F(TRichTextTest, ExportedPicturesAreNamedFromOneCounter) {
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 20);
  Rich(detail, 2, 10)->SetName(u"Rich1");
  TQRDBRichText* second = Rich(detail, 2, 10);
  second->SetName(u"Rich2");
  second->Size()->SetLeft(50);
  TNameFilter filter;
  // The counter belongs to the class and may have been advanced by earlier tests, so it is read
  // before the run. If it stands at 7, the names are Rich1_7 and Rich2_8.
  const int n = TQRCustomRichText::ExportedPictures();
  Rep->SetExportFilter(&filter);
  Run();
  // The filter is a local object, so the report has to let go of it before it is destroyed.
  Rep->SetExportFilter(nullptr);
  EXPECT_EQ(filter.Names, (std::vector<std::string>{"Rich1_" + std::to_string(n), "Rich2_" + std::to_string(n + 1)}));
}

TEST_F(TRichTextTest, ADataFieldGivesEachRecordItsText) {
  Data->FieldDefs().Add(u"NOTE", ftWideMemo);
  Data->Open();
  Data->AppendRecord({Variant(1), Variant(u"x"), Variant(u"{\\rtf1 first\\par}")});
  Data->AppendRecord({Variant(2), Variant(u"y"), Variant(u"plain second")});
  Data->First();
  Rep->SetDataSet(Data);
  auto* detail = Band(u"Detail1", rbDetail, 10);
  // With no words of its own, the control can print only what the field supplies. One record holds
  // rich text and the other plain text, and both have to be readable.
  TQRDBRichText* r = Rich(detail, 0, 10);
  r->SetDataSet(Data);
  r->SetDataField(u"NOTE");
  Run();
  EXPECT_EQ(AllWords(), (std::vector<std::string>{"first", "plain", "second"}));
  // The field pointer must not outlive the run.
  EXPECT_EQ(r->Field, nullptr);
}

// A memo field whose reading fails.
class TRaisingMemoField : public TWideMemoField {
 public:
  using TWideMemoField::TWideMemoField;

 protected:
  UnicodeString GetAsString() override { throw Exception(u"poškozené pole"); }
};

TEST_F(TRichTextTest, AFieldThatRaisesPrintsNoTextAndIsLogged) {
  auto* notes = new TRxMemoryData(Form.get());
  notes->SetName(u"NOTES");
  auto* id = new TIntegerField(notes);
  id->SetFieldName(u"A");
  id->SetDataSet(notes);
  auto* note = new TRaisingMemoField(notes);
  note->SetFieldName(u"NOTE");
  // The fields are attached before Open so that the data set works with this raising field.
  note->SetDataSet(notes);
  notes->Open();
  notes->AppendRecord({Variant(1)});
  notes->AppendRecord({Variant(2)});
  notes->First();
  Rep->SetDataSet(notes);
  auto* detail = Band(u"Detail1", rbDetail, 10);
  TQRDBRichText* r = Rich(detail, 2, 10);
  r->SetDataSet(notes);
  r->SetDataField(u"NOTE");
  r->SetAutoStretch(true);
  Run();
  // The control also holds w1 and w2. They must not appear in place of the text that could not be
  // read.
  EXPECT_EQ(AllWords(), std::vector<std::string>{});
  EXPECT_EQ(Printer->PageCount(), 1);
  // One entry, counted for each record.
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"poškozené pole"});
  ASSERT_EQ(Printer->ReportErrorLogList()->Count(), 1);
  // Both records fail with the same message, which gives one list item with a count of 2.
  EXPECT_EQ(Printer->ReportErrorLogList()->Item(0)->Count(), 2);
}

TEST_F(TRichTextTest, TwoFontsAndColoursContinuedOnTheNextPage) {
  TZvPictureFonts fonts;
  Fill({{1, u"a"}});
  auto* title = Band(u"Title", rbTitle, 265);
  (void)title;
  if (!Data->Active()) Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  auto* r = new TQRDBRichText(Form.get());
  r->SetParent(detail);
  r->Size()->SetUnits(TQRUnit::MM);
  r->Size()->SetLeft(10);
  r->Size()->SetWidth(90);
  r->Size()->SetHeight(10);
  r->SetAutoStretch(true);
  // The empty first colour entry makes \cf0 the default colour, \cf1 the red and \cf2 the blue.
  // The \fs20 of the third paragraph stays in force for the paragraphs after it, while alignment,
  // font and colour are set anew.
  r->Lines()->SetText(
      u"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
      u"{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
      u"\\f0\\fs28\\b Tu\\u269?n\\'e9 \\b0 a \\i kurz\\'edva\\i0\\par "
      u"\\qc\\f1\\cf1 Červený odstavec na střed\\par "
      u"\\qr\\cf2\\fs20 Modrý doprava\\par "
      u"\\ql\\cf0\\f0 Další řádky pokračují na další straně, dokud se text nevejde celý.\\par "
      u"Poslední odstavec.\\par}");
  Run();
  ASSERT_EQ(Printer->PageCount(), 2);
  for (int i = 1; i <= 2; ++i) {
    std::unique_ptr<TMetafile> page(Printer->GetPage(i));
    TZvCanvas c(794, 1123, clWhite);
    TCanvas canvas(&c);
    PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
    TZvCanvas part(440, 140, clWhite);
    TCanvas out(&part);
    TCanvas in(&c);
    // Only the strips next to the page break are compared: the foot of page one and the head of
    // page two, each 440 by 140 pixels. The whole page is 794 by 1123 pixels, A4 at 96 per inch.
    out.CopyRect(Rect(0, 0, 440, 140), in, i == 1 ? Rect(0, 1000, 440, 1140) : Rect(0, 30, 440, 170));
    EXPECT_TRUE(ZvPictureMatches(part, "tests/report_pictures/pictures/rich-page" + std::to_string(i) + ".png"));
  }
}

}  // namespace
