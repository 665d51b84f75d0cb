// A report run: its events, paging, band printing and the detail loop.
#include <atomic>
#include <chrono>
#include <thread>

#include "ReportRunFixture.h"

namespace {

using TRunTest = TReportRunTest;

// Both details fit on one page, so the page events and the header and footer come once. The first
// "Detail p0" carries page number 0 because the handler runs while no page is open yet; the second
// detail finds page 1.
TEST_F(TRunTest, TheEventsComeInTheirOrder) {
  Fill({{1, u"a"}, {2, u"b"}});
  Band(u"Head", rbPageHeader, 10);
  Band(u"Detail", rbDetail, 10);
  Band(u"Foot", rbPageFooter, 10);
  Rep->BeforePrint = [this](TCustomQuickRep*, bool&) { Log.push_back("BeforePrint"); };
  Rep->OnStartPage = [this](TCustomQuickRep* r) { Log.push_back("StartPage " + std::to_string(r->PageNumber())); };
  Rep->OnEndPage = [this](TCustomQuickRep* r) { Log.push_back("EndPage " + std::to_string(r->PageNumber())); };
  Rep->OnReportCreated = [this](TCustomQuickRep*, bool c) { Log.push_back(c ? "Created cancelled" : "Created"); };
  Run();
  // A band's handler runs before the band asks for its page.
  EXPECT_EQ(Log, (TQRRunLog{"BeforePrint", "Detail p0", "StartPage 1", "Head p1", "Detail p1", "Foot p1", "EndPage 1",
                            "Created"}));
  EXPECT_EQ(Printer->PageCount(), 1);
  EXPECT_EQ(Printer->Status(), mpFinished);
  EXPECT_TRUE(Rep->Available());
  // The fixture set millimetres, and the run has to hand the report back in that unit.
  EXPECT_EQ(Rep->Units(), TQRUnit::MM);
  EXPECT_EQ(Rep->AvailableSpace(), 0);
}

// OnReportCreated still fires, and with false for cancelled: a refusal in BeforePrint is not a
// cancellation. The printer stays at mpReady because its document was never begun.
TEST_F(TRunTest, ARefusedRunStartsNoDocument) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  Rep->BeforePrint = [](TCustomQuickRep*, bool& APrint) { APrint = false; };
  Rep->OnReportCreated = [this](TCustomQuickRep*, bool c) { Log.push_back(c ? "Created cancelled" : "Created"); };
  Run();
  EXPECT_EQ(Log, (TQRRunLog{"Created"}));
  EXPECT_EQ(Printer->Status(), mpReady);
  EXPECT_EQ(Printer->PageCount(), 0);
}

TEST_F(TRunTest, AFailingBandAbortsTheDocumentAndLeavesTheReportAvailable) {
  Fill({{1, u"a"}, {2, u"b"}});
  auto* d = Band(u"Detail", rbDetail, 10);
  // Replaces the fixture's logging handler, so the log below holds nothing but the report's own
  // event.
  d->BeforePrint = [](TQRCustomBand*, bool&) { throw EQRError(u"Chyba pásu"); };
  // Hidden beforehand, so that a run which left the report visible after the exception would show.
  Rep->SetVisible(false);
  Rep->OnReportCreated = [this](TCustomQuickRep*, bool) { Log.push_back("Created"); };
  // The exception reaches the caller, yet Printer can be examined afterwards because Run() stores
  // it before it starts the creation.
  EXPECT_THROW_MSG(Run(), EQRError, "Chyba pásu");
  EXPECT_EQ(Log, (TQRRunLog{"Created"}));
  EXPECT_TRUE(Rep->Available());
  EXPECT_FALSE(Rep->Visible());
  EXPECT_EQ(Printer->Status(), mpFinished);
  EXPECT_EQ(Rep->Units(), TQRUnit::MM);
}

TEST_F(TRunTest, ASecondRunDuringARunReturnsAtOnce) {
  Fill({{1, u"a"}});
  auto* d = Band(u"Detail", rbDetail, 10);
  int starts = 0;
  Rep->BeforePrint = [&](TCustomQuickRep*, bool&) { ++starts; };
  // Starts a run from inside the running one. Rep->BeforePrint counts the runs that really begin,
  // so starts would pass 1 if the inner call went ahead.
  d->AfterPrint = [this](TQRCustomBand*, bool) { Rep->CreateReport(false); };
  Run();
  EXPECT_EQ(starts, 1);
}

TEST_F(TRunTest, MarginsWiderThanThePageBecomeZero) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  // 150 and 100 mm together exceed the 210 mm width of A4. Both side margins fall to zero, not
  // just the larger, and the top margin keeps its 10 mm.
  Rep->Page()->SetLeftMargin(150);
  Rep->Page()->SetRightMargin(100);
  Run();
  EXPECT_EQ(Rep->Page()->LeftMargin(), 0);
  EXPECT_EQ(Rep->Page()->RightMargin(), 0);
  EXPECT_EQ(Rep->Page()->TopMargin(), 10);
}

// Five details of 100 mm on pages of 277 mm: three pages.
class TPagingTest : public TReportRunTest {
 protected:
  // The base SetUp comes first because Fill and Band need its table and report. Two details take
  // 200 mm of a page and a third would need 300, hence two, two and one.
  void SetUp() override {
    TReportRunTest::SetUp();
    Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}, {5, u"e"}});
    Detail = Band(u"Detail", rbDetail, 100);
    // An empty handler in place of the logging one: in these tests lines starting with "Detail"
    // can come only from a recording printable.
    Detail->BeforePrint = [](TQRCustomBand*, bool&) {};
    // After the band asked for its page, the environment has its number.
    Detail->AfterPrint = [this](TQRCustomBand*, bool) {
      Log.push_back("page " + S8(QREvResultToString(Rep->Evaluator()->Calculate(u"PAGENUMBER"))) + " column " +
                    S8(QREvResultToString(Rep->Evaluator()->Calculate(u"COLUMNNUMBER"))));
    };
  }
  TQRBand* Detail = nullptr;
};

TEST_F(TPagingTest, PageNumbersFollowThePages) {
  Run();
  EXPECT_EQ(Lines("page"), (TQRRunLog{"page 1 column 1", "page 1 column 1", "page 2 column 1", "page 2 column 1",
                                       "page 3 column 1"}));
  EXPECT_EQ(Printer->PageCount(), 3);
}

TEST_F(TPagingTest, PageHeadersAndFootersFollowTheOptions) {
  Band(u"Head", rbPageHeader, 10);
  Band(u"Foot", rbPageFooter, 10);
  // With no options set, the first page goes without its header and the last without its footer;
  // the pages between have both.
  Rep->SetOptions({});
  Run();
  EXPECT_EQ(Lines("Head"), (TQRRunLog{"Head p2", "Head p3"}));
  EXPECT_EQ(Lines("Foot"), (TQRRunLog{"Foot p1", "Foot p2"}));
  Log.clear();
  // The first run has read the table to its end, so it is put back on its first record before the
  // second.
  Data->First();
  Rep->SetOptions({FirstPageHeader, LastPageFooter});
  Run();
  EXPECT_EQ(Lines("Head"), (TQRRunLog{"Head p1", "Head p2", "Head p3"}));
  EXPECT_EQ(Lines("Foot"), (TQRRunLog{"Foot p1", "Foot p2", "Foot p3"}));
}

TEST_F(TPagingTest, ABottomAlignedSummaryStandsAgainstTheBottomMarginWithoutTheLastFooter) {
  Band(u"Foot", rbPageFooter, 10);
  auto* summary = Band(u"Summary", rbSummary, 20);
  summary->AlignToBottom = true;
  auto* p = new TQRRecPrintable(Form.get(), &Log);
  p->SetParent(summary);
  // LastPageFooter is left out, so no footer stands on page 3 and the summary can reach the bottom
  // margin: 2970 - 300 gives y 2670.
  Rep->SetOptions({FirstPageHeader});
  Run();
  // The paper's length less the bottom margin (100) and the summary (200).
  const int y = QRRound(double(Printer->PaperLength())) - 300;
  // The first line comes from the band's handler, the second from the printable inside it, which
  // adds column and position.
  EXPECT_EQ(Lines("Summary"), (TQRRunLog{"Summary p3", "Summary p3 c1 y" + std::to_string(y)}));
}

TEST_F(TPagingTest, ColumnsMoveRightByTheDetailWidthAndThenOpenAPage) {
  Rep->Page()->SetColumns(3);
  Rep->Page()->SetColumnSpace(5);
  auto* p = new TQRRecPrintable(Form.get(), &Log);
  p->SetParent(Detail);
  std::vector<int> xs;
  p->OnBeforePrintComponentEvent = [&](TObject*, bool&) { xs.push_back(Rep->CurrentX); };
  // Adds no records, so the five from SetUp stay and the eight below make thirteen. Two fit in a
  // column and six on a page, which gives pages of 6, 6 and 1.
  Fill({});
  for (int i = 6; i <= 13; ++i) Data->AppendRecord({Variant(i), Variant(u"x")});
  Data->First();
  int width = 0;
  // Taken while the run is going on, when the width is in the same tenths of a millimetre as
  // CurrentX; afterwards the report is back in millimetres.
  Rep->OnStartPage = [&](TCustomQuickRep*) { width = QRRound(Detail->Size()->Width()); };
  Run();
  ASSERT_EQ(xs.size(), 13u);
  const int lm = 100;
  EXPECT_EQ(xs[0], lm);
  // Index 2 is the first band of the second column: one detail width and the 5 mm column space, 50
  // tenths, to the right. Index 4 opens the third column and index 6 the next page, back at the
  // left margin.
  EXPECT_EQ(xs[2], lm + width + 50);
  EXPECT_EQ(xs[4], lm + 2 * (width + 50));
  EXPECT_EQ(xs[6], lm);
  EXPECT_EQ(Printer->PageCount(), 3);
  EXPECT_EQ(Lines("page 1 column 3").size(), 2u);
  EXPECT_EQ(Lines("Detail p3 c1").size(), 1u);
}

TEST_F(TPagingTest, ARowByRowPageOfTwoColumnsOpensANewPageWhenABandNoLongerFits) {
  Rep->Page()->SetColumns(2);
  Rep->Page()->SetPrintOrder(RowByRow);
  auto* p = new TQRRecPrintable(Form.get(), &Log);
  p->SetParent(Detail);
  // Bands go in pairs at y 100 and 1100, four to a page. The fifth would need 2100 to 3100 with
  // the limit at 2870, so it opens page 2.
  Run();
  // Without the check the third band would print at 2100, past the page.
  for (const std::string& l : Lines("Detail p")) {
    int y = std::stoi(l.substr(l.find(" y") + 2));
    EXPECT_LE(y + 1000, 2970 - 100) << l;
  }
  EXPECT_EQ(Printer->PageCount(), 2);
}

TEST_F(TRunTest, TheCursorMovesAboveTheFooterWithinTheBottomMargin) {
  // Works on the cursor alone, without a run, in tenths of a millimetre. There is no footer band,
  // so a request for 100 puts the cursor at 2970 - 100 - 100 = 2770.
  Rep->SetUnits(TQRUnit::Native);
  Rep->Page()->SetTopMargin(50);
  Rep->Page()->SetBottomMargin(100);
  Rep->CurrentY = 0;
  EXPECT_TRUE(Rep->MoveCursorAboveFooter(100));
  EXPECT_EQ(Rep->CurrentY, 2970 - 100 - 0 - 100);
  // The cursor already stands at 2770, so the same request has nowhere to move it and answers
  // false.
  EXPECT_FALSE(Rep->MoveCursorAboveFooter(100));
}

TEST_F(TRunTest, FoldMarksStandAtThirdsOfThePaper) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  Rep->PrintPageThirds = true;
  std::vector<int> rows;
  Rep->OnEndPage = [&](TCustomQuickRep* r) { rows = r->FoldMarkRows(); };
  Run();
  // A4 is 2970 long, eight device pixels a tenth of a millimetre.
  const int length = 8 * Printer->PaperLengthValue();
  // Divided before it is doubled, as whole numbers: 23760 gives 7920 and 15840.
  EXPECT_EQ(rows, (std::vector<int>{length / 3, length / 3 * 2}));
  Rep->PrintPageCentre = true;
  // The centre mark comes before the thirds, so the list is not sorted by position.
  EXPECT_EQ(Rep->FoldMarkRows(), (std::vector<int>{length / 2, length / 3, length / 3 * 2}));
  Rep->PrintPageCentre = false;
  // Played, the strokes show at a third and two thirds of the 1123-pixel page.
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  TZvCanvas c(794, 1123, clWhite);
  TCanvas canvas(&c);
  PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
  // Looks only at the leftmost 20 pixels, inside the 10 mm margin of about 38 pixels, so the band
  // cannot count as a stroke. Two rows either way absorb the rounding when the page is scaled
  // down.
  auto inked = [&](int AY) {
    for (int y = AY - 2; y <= AY + 2; ++y)
      for (int x = 0; x < 20; ++x)
        if (c.GetPixel(x, y) != clWhite) return true;
    return false;
  };
  EXPECT_TRUE(inked(1123 / 3));
  EXPECT_TRUE(inked(1123 * 2 / 3));
  EXPECT_FALSE(inked(1123 / 2));
}

// ---------------------------------------------------------------------------
// Bands

TEST_F(TRunTest, ARefusedBandStillPrintsItsChildAndTellsAfterPrint) {
  Fill({{1, u"a"}});
  auto* d = Band(u"Detail", rbDetail, 10);
  d->SetHasChild(true);
  d->ChildBand()->BeforePrint = [this](TQRCustomBand*, bool&) { Log.push_back("child"); };
  // A refusal concerns this band alone: AfterPrint gets false, and the child then prints under its
  // own handler.
  d->BeforePrint = [](TQRCustomBand*, bool& APrint) { APrint = false; };
  d->AfterPrint = [this](TQRCustomBand*, bool APrinted) { Log.push_back(APrinted ? "printed" : "refused"); };
  Run();
  EXPECT_EQ(Log, (TQRRunLog{"refused", "child"}));
}

// A count no int holds prints the child not at all and says why: a whole
// number past the range printed it as often as its low 32 bits said.
TEST_F(TRunTest, ChildBandsPrintAsOftenAsTheirCountSays) {
  // One count expression with the number of prints it must give. Fractions are cut (2.7 gives 2),
  // text holding a number is converted, and A+1 gives 2 because the record has A = 1. The name x
  // yields one print and no error entry.
  struct TCase {
    const char16_t* Count;
    int Times;
    const char* Refused;  // the count the log names, or none
  } cases[] = {
      {u"3", 3, nullptr},
      {u"0", 0, nullptr},
      {u"x", 1, nullptr},
      {u"2.7", 2, nullptr},
      {u"'2'", 2, nullptr},
      {u"A+1", 2, nullptr},
      {u"4294967298", 0, "4294967298"},
      {u"1e10", 0, "10000000000"},
      {u"-3e9", 0, "-3000000000"},
  };
  for (const TCase& c : cases) {
    Log.clear();
    Form = std::make_unique<TForm>(nullptr);
    SetUp();
    Fill({{1, u"a"}});
    auto* d = Band(u"Detail", rbDetail, 10);
    d->SetHasChild(true);
    d->ChildBand()->PrintCountCondition = c.Count;
    d->ChildBand()->fPreparedPrintCountCondition = u"";
    d->ChildBand()->BeforePrint = [this](TQRCustomBand*, bool&) { Log.push_back("child"); };
    Run();
    EXPECT_EQ(Lines("child").size(), static_cast<size_t>(c.Times)) << S8(c.Count);
    // Stays empty unless the count was refused, so the comparison also proves that the accepted
    // counts log nothing. The message repeats the expression as written and then the number in
    // full, 1e10 as 10000000000.
    std::vector<std::string> log;
    if (c.Refused)
      log.push_back("Chyba ve výrazu pro počet opakování (Připojený pruh (Child1)):\r\n" + S8(c.Count) +
                    "\r\nPočet opakování " + c.Refused + " je mimo rozsah celých čísel.");
    EXPECT_EQ(ErrorLog(), log) << S8(c.Count);
  }
}

// Asks its report to be told when its level prints and logs the calls.
class TQRNotifiedPrintable : public TQRPrintable {
 public:
  TQRNotifiedPrintable(TComponent* AOwner, TQRRunLog* ALog) : TQRPrintable(AOwner, u"TQRNotifiedPrintable"), fLog(ALog) {}
  // Registers with the report on preparation, not on construction, when no parent is set yet.
  // Without a report it registers nowhere.
  void Prepare() override {
    TQRPrintable::Prepare();
    if (ParentReport()) ParentReport()->AddNotifyClient(this);
  }
  // Writes to the log without a null check, unlike TQRRecPrintable, so the constructor must be
  // given a real log.
  void Notify(TQRCustomController*, int AOperation) override {
    fLog->push_back("notified " + std::to_string(AOperation));
  }

 private:
  TQRRunLog* fLog;
};

TEST_F(TRunTest, ADisabledBandStillNotifiesItsControllersClients) {
  Fill({{1, u"a"}, {2, u"b"}});
  auto* d = Band(u"Detail", rbDetail, 10);
  (new TQRNotifiedPrintable(Form.get(), &Log))->SetParent(d);
  Run();
  EXPECT_EQ(Lines("notified"), (TQRRunLog{"notified 0", "notified 0"}));
  Log.clear();
  Data->First();
  d->SetBandEnabled(false);
  Run();
  // Compares the whole log, not just the notified lines: the disabled band's own handler must not
  // have run, while each record still gives one notification.
  EXPECT_EQ(Log, (TQRRunLog{"notified 0", "notified 0"}));
}

TEST_F(TRunTest, AForcedPageRightAfterTheTitleIsSkippedOnce) {
  Fill({{1, u"a"}, {2, u"b"}});
  Band(u"Title", rbTitle, 10);
  auto* d = Band(u"Detail", rbDetail, 10);
  // Asks for a new page before each detail. The title has just opened page 1, so the first request
  // is dropped; the second record then moves to page 2.
  d->ForceNewPage = true;
  d->AfterPrint = [this](TQRCustomBand*, bool) { Log.push_back("printed on " + std::to_string(Rep->PageNumber())); };
  Run();
  EXPECT_EQ(Lines("printed"), (TQRRunLog{"printed on 1", "printed on 2"}));
  EXPECT_EQ(Printer->PageCount(), 2);
}

TEST_F(TRunTest, TheClosingMemberOfACompositeEndsItsLastPageEvenWhenCancelled) {
  // Both passes cancel after the first detail. Tag 0 leaves the page open for the next member, so
  // EndPage does not fire; tag 999 marks the closing member, which ends the page all the same.
  for (int tag : {0, 999}) {
    Log.clear();
    Fill({{1, u"a"}, {2, u"b"}});
    auto* d = Band(tag ? u"Detail2" : u"Detail", rbDetail, 10);
    d->AfterPrint = [this](TQRCustomBand*, bool) { Rep->Cancel(); };
    Rep->OnEndPage = [this](TCustomQuickRep*) { Log.push_back("EndPage"); };
    Rep->SetTag(tag);
    Printer = new TQRPrinter(Rep);
    Rep->SetQRPrinter(Printer);
    // Run() is not used here: the document is begun by the caller, and CreateReport(true) prints
    // into it as a member of a composite.
    Printer->BeginDoc();
    Rep->CreateReport(true);
    EXPECT_EQ(Lines("EndPage").size(), tag ? 1u : 0u) << tag;
    EXPECT_TRUE(CompositeReportRunning() == false);
    // The next pass makes its own detail band and fills the table again, so this band and these
    // records must go first.
    d->Free();
    Data->Close();
  }
}

TEST_F(TRunTest, TwoStretchingControlsLeaveTheLargerRequest) {
  Fill({{1, u"a"}});
  auto* d = Band(u"Detail", rbDetail, 10);
  auto* p1 = new TQRRecPrintable(Form.get(), &Log);
  p1->SetParent(d);
  p1->Ask = 30;
  auto* p2 = new TQRRecPrintable(Form.get(), &Log);
  p2->SetParent(d);
  p2->Ask = 20;
  double expanded = -1;
  d->AfterPrint = [&](TQRCustomBand* b, bool) { expanded = b->Expanded; };
  Run();
  // The requests of 30 and 20 are not added up to 50, and the smaller one does not replace the
  // larger.
  EXPECT_EQ(expanded, 30);
}

TEST_F(TRunTest, ABandTallerThanAPagePrintsOnceWhereItStands) {
  Fill({{1, u"a"}, {2, u"b"}});
  // 400 mm is 4000 tenths, more than the 2770 between the margins. The first band starts at 100
  // and leaves the cursor at 4100, where the second prints.
  auto* d = Band(u"Detail", rbDetail, 400);
  auto* p = new TQRRecPrintable(Form.get(), &Log);
  p->SetParent(d);
  Run();
  // The second one finds no page it would fit on and overflows the first.
  EXPECT_EQ(Lines("Detail p1 c1"), (TQRRunLog{"Detail p1 c1 y100", "Detail p1 c1 y4100"}));
  EXPECT_EQ(Printer->PageCount(), 1);
}

TEST_F(TRunTest, AnUnfinishedPrintableGoesOnInTheNextColumn) {
  Fill({{1, u"a"}});
  Rep->Page()->SetColumns(2);
  auto* d = Band(u"Detail", rbDetail, 10);
  auto* done = new TQRRecPrintable(Form.get(), &Log);
  done->SetParent(d);
  done->SetName(u"Done");
  auto* rest = new TQRRecPrintable(Form.get(), &Log);
  rest->SetParent(d);
  // The first pass leaves FPrintFinished false and lowers Rest to 0, so the second pass finishes.
  // Only this printable is called again.
  rest->Rest = 1;
  Run();
  // The finished one prints once, the other again in column 2.
  EXPECT_EQ(Lines("Detail p1 c").size(), 3u);
  EXPECT_EQ(Lines("Detail p1 c2").size(), 1u);
}

TEST_F(TRunTest, AGroupHeaderForcingAPageOnTheFirstPageForcesNothing) {
  Fill({{1, u"a"}, {2, u"b"}});
  auto* g = Band<TQRGroup>(u"Group", rbGroupHeader, 10);
  // A constant never changes its value, so there is one group and its header prints once. It is
  // logged on p0 because it is the band that opens page 1.
  g->SetExpression(u"1");
  g->ForceNewPage = true;
  Band(u"Detail", rbDetail, 10);
  Run();
  EXPECT_EQ(Lines("Group"), (TQRRunLog{"Group p0"}));
  EXPECT_EQ(Lines("Detail"), (TQRRunLog{"Detail p1", "Detail p1"}));
  EXPECT_EQ(Printer->PageCount(), 1);
}

// Turns each call from the run into a line of text, in order of arrival, with fractions cut off by
// int. Its Log is its own, apart from the fixture's, which the band's handler fills in the same
// run.
class TRecordingFilter : public TQRExportFilter {
 public:
  TRecordingFilter() : TQRExportFilter(u"") {}
  TQRRunLog Log;
  void AcceptGraphic(double X, double Y, TControl* C) override {
    Log.push_back("graphic " + std::to_string(int(X)) + "," + std::to_string(int(Y)) + " " +
                  std::to_string(C->Width()) + "x" + std::to_string(C->Height()));
  }
  void AcceptRect(const TRect& R, TColor) override {
    Log.push_back("rect " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
                  "," + std::to_string(R.Bottom));
  }
  void AcceptBand(TControl* B, double X, double Y, double E) override {
    Log.push_back("band " + S8(B->Name()) + " " + std::to_string(int(X)) + "," + std::to_string(int(Y)));
  }
};

TEST_F(TRunTest, ExportingHandsTheBandToTheFilter) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  TRecordingFilter filter;
  Rep->SetExportFilter(&filter);
  Run();
  // 96 pixels an inch while exporting; the band 1900 x 100 at (100, 100);
  // the band's own call gets where the cursor stood before the first page.
  ASSERT_EQ(filter.Log.size(), 3u);
  // At 96 pixels an inch a tenth of a millimetre is 96/254 pixel: 100 becomes 38 and 1900 becomes
  // 718. The rectangle's far corner follows as 38 + 718 = 756 and 38 + 38 = 76.
  EXPECT_EQ(filter.Log[0], "graphic 38,38 718x38");
  EXPECT_EQ(filter.Log[1], "rect 38,38,756,76");
  EXPECT_EQ(filter.Log[2], "band Detail " + std::to_string(int(100 / Printer->XFactor())) + "," +
                               std::to_string(int(-1 / Printer->YFactor())));
  // The filter is local and dies with this test body, before TearDown frees the report, so the
  // report must not keep its address.
  Rep->SetExportFilter(nullptr);
}

}  // namespace

namespace {

TEST_F(TReportRunTest, ABackgroundCreationMakesThePagesOnItsThread) {
  Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}});
  auto* d = Band(u"Detail", rbDetail, 100);
  // Atomic because the handlers run on the creation's thread while the test reads from its own.
  std::atomic<int> details{0};
  d->BeforePrint = [&](TQRCustomBand*, bool&) { ++details; };
  std::atomic<bool> created{false};
  Rep->OnReportCreated = [&](TCustomQuickRep*, bool c) { created = !c; };
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  Rep->CreateReportInBackground();
  // The results below count only after this returns; until then the pages are still being made.
  Rep->WaitForBackground();
  EXPECT_EQ(details.load(), 3);
  EXPECT_TRUE(created.load());
  // Three details of 100 mm, two to a page.
  EXPECT_EQ(Printer->PageCount(), 2);
  EXPECT_EQ(Rep->BGThread, nullptr);
  EXPECT_TRUE(Rep->Available());
  EXPECT_FALSE(QRDetailBreak());
}

}  // namespace

namespace {

TEST_F(TReportRunTest, ABandFreedDuringABackgroundCreationEndsTheCreationFirst) {
  Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}, {5, u"e"}, {6, u"f"}});
  auto* d = Band(u"Detail", rbDetail, 50);
  (new TQRRecPrintable(Form.get(), nullptr))->SetParent(d);
  auto* loop = Band<TQRLoopBand>(u"Loop", rbSubDetail, 10);
  loop->SetPrintCountCondition(u"2");
  (new TQRRecPrintable(Form.get(), nullptr))->SetParent(loop);
  std::atomic<bool> started{false};
  d->BeforePrint = [&](TQRCustomBand*, bool&) {
    started = true;
    // Slows each detail down, so six of them take at least 30 ms and the creation is still going
    // when the loop band is deleted.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  // A plain bool will do, unlike started: it is read only after the delete, which has ended the
  // creation by then.
  bool cancelled = false;
  Rep->OnReportCreated = [&](TCustomQuickRep*, bool c) { cancelled = c; };
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  Rep->CreateReportInBackground();
  while (!started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop band's own parts go first, after the creation ended.
  delete loop;
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(Rep->Available());
  EXPECT_EQ(Rep->BGThread, nullptr);
}

}  // namespace
