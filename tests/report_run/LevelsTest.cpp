// The levels of a run: the detail loop, groups, sub-details and loop bands.
#include <cmath>
#include <limits>

#include "ReportRunFixture.h"
#include "uDbUtil.h"

namespace {

using TLevelsTest = TReportRunTest;

// ---------------------------------------------------------------------------
// The detail loop

TEST_F(TLevelsTest, AnEmptyTablePrintsItsFrameOnlyWhenAskedTo) {
  Fill({});
  Band(u"Title", rbTitle, 10);
  Band(u"Detail", rbDetail, 10);
  Band(u"Summary", rbSummary, 10);
  auto* loop = Band<TQRLoopBand>(u"Loop", rbSubDetail, 10);
  loop->SetPrintCountCondition(u"1");
  // A log entry holds the band's name and the page number at that moment. The first band of a run
  // shows p0 because no page has begun yet.
  Run();
  // The levels after the detail print too; a loop prints whatever the data.
  EXPECT_EQ(Log, (TQRRunLog{"Title p0", "Loop p1", "Summary p1"}));
  Log.clear();
  // Without the frame nothing prints at all, not even the title or the loop, which doesn't depend
  // on the data.
  Rep->SetPrintIfEmpty(false);
  Run();
  EXPECT_EQ(Log, TQRRunLog{});
}

TEST_F(TLevelsTest, TheLoopStartsAtTheRecordTheTableStandsOn) {
  Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}});
  // Two steps leave the table on the third record. Run doesn't rewind it, which is why tests that
  // run twice call Data->First() in between.
  Data->Next();
  Data->Next();
  auto* d = Band(u"Detail", rbDetail, 10);
  // Setting BeforePrint replaces the fixture's own log entry for the band, so the log holds just
  // these lines.
  d->BeforePrint = [this](TQRCustomBand*, bool&) { Log.push_back("A " + S8(Data->FieldByName(u"A")->AsString())); };
  Run();
  EXPECT_EQ(Log, (TQRRunLog{"A 3", "A 4"}));
}

TEST_F(TLevelsTest, ProgressFollowsTheRecords) {
  Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}, {5, u"e"}});
  auto* d = Band(u"Detail", rbDetail, 10);
  std::vector<int> seen;
  // Progress is read before the record prints and so counts the finished ones: with five records,
  // the third sees 2 of 5, or 40.
  d->BeforePrint = [&](TQRCustomBand*, bool&) { seen.push_back(Printer->Progress()); };
  Run();
  EXPECT_EQ(seen, (std::vector<int>{0, 20, 40, 60, 80}));
  EXPECT_EQ(Printer->Progress(), 100);
}

TEST_F(TLevelsTest, NeedDataDrivesALevelWithoutATable) {
  Band(u"Detail", rbDetail, 10);
  int asked = 0;
  Rep->OnNeedData = [&](TObject* Sender, bool& AMore) {
    EXPECT_EQ(Sender, Rep);
    // Calls one to three answer true and the fourth answers false. The question comes before each
    // detail, so three details take four calls.
    AMore = ++asked <= 3;
  };
  Run();
  EXPECT_EQ(Lines("Detail").size(), 3u);
  EXPECT_EQ(asked, 4);
}

TEST_F(TLevelsTest, ACancelBeforeTheFirstDetailPrintsNoFooter) {
  Fill({{1, u"a"}, {2, u"b"}});
  auto* title = Band(u"Title", rbTitle, 10);
  Band(u"Detail", rbDetail, 10);
  Band(u"Summary", rbSummary, 10);
  // The cancel comes once the title is on the page. Neither the detail nor the summary follows,
  // yet OnReportCreated still fires, with its flag set, and the printer still reaches mpFinished.
  title->AfterPrint = [this](TQRCustomBand*, bool) { Rep->Cancel(); };
  bool cancelled = false;
  Rep->OnReportCreated = [&](TCustomQuickRep*, bool c) { cancelled = c; };
  Run();
  EXPECT_EQ(Log, (TQRRunLog{"Title p0"}));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Printer->Status(), mpFinished);
}

// ---------------------------------------------------------------------------
// Groups

class TGroupsTest : public TReportRunTest {
 protected:
  // Groups nest in the order they are created, the outermost first. Without AFooter the group gets
  // no footer band.
  TQRGroup* Group(const char16_t* AName, const UnicodeString& AExpression, const char16_t* AFooter = nullptr) {
    auto* g = Band<TQRGroup>(AName, rbGroupHeader, 10);
    g->SetExpression(AExpression);
    if (AFooter) g->SetFooterBand(Band(AFooter, rbGroupFooter, 10));
    return g;
  }
};

TEST_F(TGroupsTest, OuterAndInnerGroupsBreakInTheirOrder) {
  // The second record changes B only, so just the inner group breaks. The third changes A but
  // keeps B at b, and GB still breaks, because a break of the outer group also ends the groups
  // inside it.
  Fill({{1, u"a"}, {1, u"b"}, {2, u"b"}});
  Group(u"GA", u"A", u"FA");
  Group(u"GB", u"B", u"FB");
  Band(u"Detail", rbDetail, 10);
  Run();
  EXPECT_EQ(Log, (TQRRunLog{"GA p0", "GB p1", "Detail p1",                  // 1 a
                            "FB p1", "GB p1", "Detail p1",                  // 1 b: the inner group
                            "FB p1", "FA p1", "GA p1", "GB p1", "Detail p1",  // 2 b: both
                            "FB p1", "FA p1"}));                            // the end, inner first
}

TEST_F(TGroupsTest, OnlyTheFirstOfSeveralExpressionsCountsAndTheRestIsLogged) {
  Fill({{1, u"a"}, {2, u"a"}});
  // The note in braces doesn't count as a further expression. B is evaluated as usual, and as it
  // is "a" in both records this group prints one header and logs nothing.
  auto* commented = Group(u"GroupHeader2", u"{poznámka}B");
  Group(u"GroupHeader1", u"A;B");
  Band(u"Detail", rbDetail, 10);
  Run();
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{
                            // The description names the band by its design name.
                            "Chyba ve výrazu (Hlavička skupiny (GroupHeader2)):\r\nVíce výrazů za sebou není "
                            "dovoleno.\r\nA;B"}));
  // The message is logged once for the run, not once for each of the two records.
  EXPECT_EQ(Printer->ReportErrorLogList()->Item(0)->Count(), 1);
  // Only A of "A;B" is compared. It goes from 1 to 2, hence two headers.
  EXPECT_EQ(Lines("GroupHeader1").size(), 2u);
  EXPECT_EQ(Lines("GroupHeader2").size(), 1u);
  EXPECT_EQ(commented->FPreparedExpression, u"{poznámka}B");
}

TEST_F(TGroupsTest, ABreakNeedsAnotherValueOrAnotherKind) {
  struct {
    const char16_t* First;
    const char16_t* Second;
    bool Breaks;
  } const cases[] = {{u"1", u"1.0", true},     {u"1", u"1", false},       {u"'a'", u"'A'", true},
                     {u"'a'", u"'a'", false},  {u"1.5", u"1.5", false},   {u"1=1", u"1=2", true},
                     {u"1=1", u"'Ano'", true}, {u"1/0", u"2/0", false}};
  // The group's own expression stays empty, because each case prepares the evaluator by hand and
  // calls CheckBreak directly, without a run.
  TQRGroup* g = Group(u"G", u"");
  for (const auto& c : cases) {
    // Forgets the previous case's value. The next CheckBreak then has nothing to compare with and
    // always asks for the header, as it does for a run's first record.
    g->HasResult = false;
    g->GroupEvaluator()->Prepare(c.First);
    g->CheckBreak();
    EXPECT_TRUE(g->Reprint);
    // The second value breaks the group if it differs in value or in kind: 1 and 1.0 are equal
    // numbers of different kinds, and strings compare with regard to case. Two failed evaluations,
    // such as 1/0 and 2/0, count as the same.
    g->GroupEvaluator()->Prepare(c.Second);
    g->CheckBreak();
    EXPECT_EQ(g->Reprint, c.Breaks) << S8(c.First) << " then " << S8(c.Second);
  }
}

TEST_F(TGroupsTest, AProtectedValueIsAnErrorThatDoesNotBreak) {
  Fill({{1, u"a"}, {2, u"b"}});
  Group(u"GroupHeader1", u"PROTECTED()");
  Band(u"Detail", rbDetail, 10);
  Run();
  // Every evaluation fails alike, so no break is seen after the first header, although the table
  // has two records.
  EXPECT_EQ(Lines("GroupHeader1").size(), 1u);
  ASSERT_EQ(ErrorLog().size(), 1u);
  // A result of 0 from rfind with start 0 means the message begins with this text; what follows
  // the line break is left open.
  EXPECT_EQ(ErrorLog()[0].rfind("Chyba ve výrazu (Hlavička skupiny (GroupHeader1)):PROTECTED()\r\n", 0), 0u)
      << ErrorLog()[0];
  // Once for the first value and once after each of the two records.
  EXPECT_EQ(Printer->ReportErrorLogList()->Item(0)->Count(), 3);
}

TEST_F(TGroupsTest, AGroupHeaderIsRepeatedOnANewPageOnlyWhenAsked) {
  Fill({{1, u"a"}, {1, u"b"}, {1, u"c"}, {1, u"d"}, {1, u"e"}});
  TQRGroup* g = Group(u"G", u"A");
  // The header and two records take 210 of 277 mm and a third record would need 310, so the five
  // records spread over pages as two, two and one.
  Band(u"Detail", rbDetail, 100);
  Run();
  EXPECT_EQ(Lines("G "), (TQRRunLog{"G p0"}));
  Log.clear();
  Data->First();
  g->ReprintOnNewPage = true;
  Run();
  EXPECT_EQ(Lines("G "), (TQRRunLog{"G p0", "G p2", "G p3"}));
  EXPECT_EQ(Printer->PageCount(), 3);
  // A header that starts its group on a new page is repeated on the page
  // the records go on to, below the page's header, not on one more after it.
  Log.clear();
  Data->First();
  g->ForceNewPage = true;
  // With the page header, a page of two records takes 10 + 10 + 200 = 220 mm, so the records still
  // split over the same three pages.
  Band(u"Head", rbPageHeader, 10);
  Run();
  EXPECT_EQ(Lines("G "), (TQRRunLog{"G p0", "G p2", "G p3"}));
  EXPECT_EQ(Printer->PageCount(), 3);
}

TEST_F(TGroupsTest, AHeaderLeftAtThePagesFootByItsFirstRecordIsRepeatedOverIt) {
  // The second group's header still fits on page 1 (220 of 277 mm), its
  // record does not.
  Fill({{1, u"a"}, {1, u"b"}, {2, u"c"}});
  TQRGroup* g = Group(u"G", u"A");
  g->ReprintOnNewPage = true;
  auto* d = Band(u"Detail", rbDetail, 100);
  // AfterPrint gives the page the record really landed on. BeforePrint runs before the band asks
  // for a new page and would still show the old one.
  d->AfterPrint = [this](TQRCustomBand*, bool) { Log.push_back("row p" + std::to_string(Rep->PageNumber())); };
  Run();
  // The last two entries are the same group: its header at the foot of page 1, then the repeat
  // above its record on page 2.
  EXPECT_EQ(Lines("G "), (TQRRunLog{"G p0", "G p1", "G p2"}));
  EXPECT_EQ(Lines("row"), (TQRRunLog{"row p1", "row p1", "row p2"}));
  // Without the option the header stays where it printed.
  Log.clear();
  Data->First();
  g->ReprintOnNewPage = false;
  Run();
  EXPECT_EQ(Lines("G "), (TQRRunLog{"G p0", "G p1"}));
}

TEST_F(TGroupsTest, AnOpenGroupsHeaderComesBeforeAnInnerHeaderThatStartsAPage) {
  // 143 mm a record with both headers, 133 with the inner one: the third
  // record's inner header no longer fits on page 1.
  Fill({{1, u"a"}, {1, u"b"}, {1, u"c"}});
  Group(u"GA", u"A")->ReprintOnNewPage = true;
  Group(u"GB", u"B");
  Band(u"Detail", rbDetail, 123);
  Run();
  // Two records take 143 + 133 = 276 mm, leaving 1. The third GB logs itself on page 1 before it
  // asks for a page, and GA is then repeated on page 2 ahead of it.
  EXPECT_EQ(Lines("G"), (TQRRunLog{"GA p0", "GB p1", "GB p1", "GB p1", "GA p2"}));
  EXPECT_EQ(Lines("Detail"), (TQRRunLog{"Detail p1", "Detail p1", "Detail p2"}));
}

TEST_F(TGroupsTest, AGroupFooterThatStartsAPageHasItsGroupsHeaderAboveIt) {
  Fill({{1, u"a"}, {1, u"b"}, {2, u"c"}});
  Group(u"G", u"A", u"F")->ReprintOnNewPage = true;
  // The header and two records take 270 mm, so the 10 mm footer no longer fits on page 1.
  Band(u"Detail", rbDetail, 130);
  Run();
  // The footer asked for its page after logging.
  EXPECT_EQ(Lines("F"), (TQRRunLog{"F p1", "F p2"}));
  // On page 2 the first G is the old group's header repeated over its footer, and the second opens
  // the new group. Both belong there, so the count must not be reduced to one per page.
  EXPECT_EQ(Lines("G "), (TQRRunLog{"G p0", "G p2", "G p2"}));
  EXPECT_EQ(Printer->PageCount(), 2);
}

TEST_F(TGroupsTest, AHeaderLinkedToItsDetailStaysWhereBothFit) {
  // 190 of 277 mm are taken when the second group begins; its header and
  // record need 70.
  Fill({{1, u"a"}, {1, u"b"}, {1, u"c"}, {2, u"d"}});
  TQRGroup* g = Group(u"G", u"A");
  auto* d = Band(u"Detail", rbDetail, 60);
  // The link makes the header ask for its record's room as well as its own. With 65 mm records,
  // the header alone would fit in the 72 mm left and be parted from its record.
  g->SetLinkBand(d);
  d->AfterPrint = [this](TQRCustomBand*, bool) { Log.push_back("row p" + std::to_string(Rep->PageNumber())); };
  Run();
  EXPECT_EQ(Lines("row"), (TQRRunLog{"row p1", "row p1", "row p1", "row p1"}));
  EXPECT_EQ(Printer->PageCount(), 1);
  // Records of 65 mm leave 72 for the 75 the two need: they go on together.
  Log.clear();
  Data->First();
  d->Size()->SetHeight(65);
  Run();
  EXPECT_EQ(Lines("row"), (TQRRunLog{"row p1", "row p1", "row p1", "row p2"}));
}

TEST_F(TGroupsTest, FootersAndMastersAreForgottenWhenTheyGo) {
  TQRGroup* g = Group(u"G", u"A");
  EXPECT_EQ(g->Master(), Rep);
  g->SetHasFooterBand(true);
  ASSERT_NE(g->FooterBand(), nullptr);
  EXPECT_EQ(g->FooterBand()->BandType(), rbGroupFooter);
  // The property is a switch and not a count: after setting it twice, a single false removes the
  // footer.
  g->SetHasFooterBand(true);
  g->SetHasFooterBand(false);
  EXPECT_EQ(g->FooterBand(), nullptr);
  // A table can't be the master of a group. The call is ignored without an error and the report
  // stays the master.
  g->SetMaster(Data);
  EXPECT_EQ(g->Master(), Rep);
}

TEST_F(TGroupsTest, BandsFreedInAnyOrderLeaveTheReportsBandListSound) {
  // Footer first, then its group, then the other way round; the report lives on and
  // keeps printing what is left.
  Fill({{1, u"a"}, {2, u"b"}});
  TQRGroup* g = Group(u"G", u"A", u"F");
  TQRGroup* h = Group(u"H", u"A", u"K");
  Band(u"Detail", rbDetail, 10);
  delete g->FooterBand();
  EXPECT_EQ(g->FooterBand(), nullptr);
  delete g;
  // The pointer is taken before the group goes, because afterwards the group can't be asked for
  // it. Deleting a group leaves its footer alive, so the footer is deleted separately.
  TQRCustomBand* k = h->FooterBand();
  delete h;
  EXPECT_EQ(k->BandType(), rbGroupFooter);
  delete k;
  EXPECT_EQ(Rep->Bands()->DetailBand()->Name(), u"Detail");
  // Any freed band still in the list would be touched here, and so would one that is left over
  // under another name.
  for (TQRCustomBand* b : *Rep->BandList()) EXPECT_EQ(b->Name(), u"Detail");
  Run();
  // The first band asks for its page after its BeforePrint.
  EXPECT_EQ(Log, (TQRRunLog{"Detail p0", "Detail p1"}));
}

// ---------------------------------------------------------------------------
// Sub-details

TEST_F(TLevelsTest, SubDetailBandsSwitchTheirHeaderAndFooter) {
  auto* sub = Band<TQRSubDetail>(u"Sub", rbSubDetail, 10);
  EXPECT_EQ(sub->Master(), Rep);
  sub->Bands()->SetHasHeader(true);
  TQRCustomBand* header = sub->HeaderBand();
  ASSERT_NE(header, nullptr);
  // Switching on a header that exists keeps the same band, so pointers to it stay valid.
  sub->Bands()->SetHasHeader(true);
  EXPECT_EQ(sub->HeaderBand(), header);
  EXPECT_EQ(header->BandType(), rbGroupHeader);
  // A header in a columnar sub-detail can't keep a child band; turning the columnar layout on
  // removes it.
  header->SetHasChild(true);
  sub->SetColumnarSubDetail(true);
  EXPECT_FALSE(header->HasChild());
  sub->Bands()->SetHasHeader(false);
  EXPECT_EQ(sub->HeaderBand(), nullptr);
  EXPECT_EQ(sub->Bands()->HeaderBand(), nullptr);
  sub->Bands()->SetHasFooter(true);
  EXPECT_EQ(sub->FooterBand()->BandType(), rbGroupFooter);
  // Deleting the band directly has the same effect as switching it off: the sub-detail forgets it
  // and returns null.
  delete sub->FooterBand();
  EXPECT_EQ(sub->FooterBand(), nullptr);
  auto* table = new TRxMemoryData(Form.get());
  sub->SetDataSet(table);
  // The table goes while the sub-detail still refers to it. The reference must become null, or
  // later use would reach freed memory.
  delete table;
  EXPECT_EQ(sub->DataSet(), nullptr);
}

TEST_F(TLevelsTest, ACircularMasterIsRefused) {
  auto* a = Band<TQRSubDetail>(u"SubA", rbSubDetail, 10);
  auto* b = Band<TQRSubDetail>(u"SubB", rbSubDetail, 10);
  a->SetMaster(b);
  EXPECT_EQ(a->Master(), b);
  // SubA already stands under SubB, so this would close a circle. The call is ignored and SubB
  // keeps the report as its master; a band set as its own master is turned down in the same way.
  b->SetMaster(a);
  EXPECT_EQ(b->Master(), Rep);
  a->SetMaster(a);
  EXPECT_EQ(a->Master(), b);
}

TEST_F(TLevelsTest, ASubDetailUnderASubDetailPrintsOncePerItsRecord) {
  Fill({{1, u"a"}, {2, u"b"}});
  Band(u"Detail", rbDetail, 10);
  auto* outer = Band<TQRSubDetail>(u"Outer", rbSubDetail, 10);
  auto* inner = Band<TQRSubDetail>(u"Inner", rbSubDetail, 10);
  inner->SetMaster(outer);
  int outerAsked = 0;
  // Answers true, true, false in turn and is never reset, so the pattern fits only if the level
  // asks exactly three times for each master record.
  outer->OnNeedData() = [&](TObject*, bool& AMore) { AMore = outerAsked++ % 3 != 2; };
  bool innerMore = false;
  // Alternates between true and false, which gives one inner record for each outer one. The flag
  // starts as false so that the first answer is true.
  inner->OnNeedData() = [&](TObject*, bool& AMore) { AMore = innerMore = !innerMore; };
  Run();
  // Two master records, two outer records each, one inner record each.
  EXPECT_EQ(Lines("Outer").size(), 4u);
  EXPECT_EQ(Lines("Inner").size(), 4u);
  EXPECT_EQ(Log[0], "Detail p0");
  EXPECT_EQ(Log[1], "Outer p1");
  EXPECT_EQ(Log[2], "Inner p1");
}

TEST_F(TLevelsTest, ColumnarSubDetailsShareTheirColumnWithHeaderAndFooter) {
  Rep->SetUnits(TQRUnit::Pixels);
  Rep->Page()->SetLeftMargin(0);
  Rep->Page()->SetRightMargin(0);
  auto* sub = Band<TQRSubDetail>(u"Sub", rbSubDetail, 10);
  sub->Bands()->SetHasHeader(true);
  sub->Bands()->SetHasFooter(true);
  sub->SetWidth(150);
  sub->HeaderBand()->SetWidth(40);
  sub->FooterBand()->SetWidth(40);
  sub->SetColumnarSubDetail(true);
  // The sub-detail's 150 pixels leave 50 of the 200. Header and footer, 40 wide each, don't both
  // fit there and are cut to 25 each.
  Rep->FitColumnarBandsOnPage(sub, 200);
  EXPECT_EQ(sub->HeaderBand()->Width(), 25);
  EXPECT_EQ(sub->FooterBand()->Width(), 25);
}

// ---------------------------------------------------------------------------
// Loop bands

class TLoopTest : public TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    Fill({{1, u"a"}});
    Band(u"Detail", rbDetail, 10);
    Loop = Band<TQRLoopBand>(u"Cyklus", rbSubDetail, 10);
    // Each entry shows the counter twice, once from the band and once through an expression that
    // uses the band's name, so a difference between the two shows up in the log.
    Loop->BeforePrint = [this](TQRCustomBand*, bool&) {
      Log.push_back("loop " + std::to_string(Loop->Count()) + " " +
                    S8(QREvResultToString(Rep->Evaluator()->Calculate(u"Cyklus"))));
    };
  }
  TQRLoopBand* Loop = nullptr;
};

TEST_F(TLoopTest, TheCountExpressionSaysHowOften) {
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Zero, a negative count and
  // an empty condition print nothing. The case "2;5" must stay last, since it alone logs an error
  // and the log is compared after the loop.
  for (auto [condition, times] : {std::pair{u"", 0}, {u"2.5", 2}, {u"3.5", 4}, {u"0", 0}, {u"-2", 0}, {u"2;5", 2}}) {
    Log.clear();
    Data->First();
    Loop->SetPrintCountCondition(condition);
    // The condition decides even when it is empty: the stored count of 7 is not used in any of the
    // cases.
    Loop->SetPrintCount(7);
    Run();
    EXPECT_EQ(Lines("loop").size(), static_cast<size_t>(times)) << S8(condition);
    if (UnicodeString(condition) != u"2;5") { EXPECT_TRUE(ErrorLog().empty()) << S8(condition); }
  }
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{
                            "Chyba ve výrazu (Cyklický pruh (LoopBand1)):\r\nVíce výrazů za sebou není dovoleno.\r\n2;5"}));
}

TEST_F(TLoopTest, TheCounterIsReadUnderTheBandsName) {
  Loop->SetPrintCountCondition(u"3");
  Run();
  // The counter starts at 0, so three passes see 0, 1 and 2; after the run it is back at 0.
  EXPECT_EQ(Lines("loop"), (TQRRunLog{"loop 0 0", "loop 1 1", "loop 2 2"}));
  EXPECT_EQ(Loop->Count(), 0);
  // Renaming the band moves its counter function to the new name. The old name is no longer found,
  // which IndexOf reports as a negative index.
  Loop->SetName(u"Smycka");
  EXPECT_LT(Rep->Functions()->IndexOf(u"Cyklus"), 0);
  EXPECT_GE(Rep->Functions()->IndexOf(u"Smycka"), 0);
}

TEST_F(TLoopTest, ACountThatFailsIsLoggedAndPrintsNothing) {
  Loop->SetPrintCountCondition(u"1/0");
  Run();
  EXPECT_TRUE(Lines("loop").empty());
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{
                            "Chyba ve výrazu pro počet opakování (Cyklický pruh):\r\n1/0\r\nNelze dělit nulou"}));
}

// A count no int holds (beyond its range, infinite, not a number) is
// refused: converted, it ran the band some three thousand million times
// or an undefined number of times.
TEST_F(TLoopTest, ACountNoIntHoldsIsLoggedAndPrintsNothing) {
  // The table is closed while the float field is added to its definitions. Infinity and NaN reach
  // the condition through this field, while the other cases write their number in the expression.
  Data->Close();
  Data->FieldDefs().Add(u"F", ftFloat);
  Data->Open();
  Data->AppendRecord({Variant(1), Variant(UnicodeString(u"a")), Variant(0.0)});
  struct TCase {
    const char16_t* Condition;
    double F;
    // The count as the message spells it: 3e9 is written out in full, whereas -1e19 keeps its
    // exponent.
    const char* Count;
  } cases[] = {
      // Those that ran on for ever last, after a failed one has ended the test.
      {u"-1e19", 0, "-1E19"},
      {u"F", std::numeric_limits<double>::infinity(), "INF"},
      {u"F", std::nan(""), "NAN"},
      {u"3e9", 0, "3000000000"},
      {u"99999999999", 0, "99999999999"},
  };
  for (const TCase& c : cases) {
    Log.clear();
    // The previous run left the table at its end, so it is moved back to the record before F is
    // edited and the next run starts.
    Data->First();
    Data->Edit();
    Data->FieldByName(u"F")->SetAsFloat(c.F);
    Data->Post();
    Loop->SetPrintCountCondition(c.Condition);
    Run();
    EXPECT_TRUE(Lines("loop").empty()) << S8(c.Condition);
    ASSERT_EQ(ErrorLog(), (std::vector<std::string>{"Chyba ve výrazu pro počet opakování (Cyklický pruh):\r\n" +
                                                    S8(c.Condition) + "\r\nPočet opakování " + c.Count +
                                                    " je mimo rozsah celých čísel."}));
  }
}

}  // namespace

namespace {

// A framework data set whose own end-of-data answer the test sets.
class TOwnEndDataSet : public TZvCommonDataSet {
 public:
  // No owner is given, because the test keeps the object on the stack and an owner would try to
  // free it.
  TOwnEndDataSet() : TZvCommonDataSet(nullptr) {}
  bool End = false;
  bool GetEOF() override { return End; }
};

TEST(TQRControllerEnd, AFrameworkDataSetEndsByItsOwnAnswer) {
  TOwnEndDataSet own;
  // The data set is never opened, so the answer can come only from the overridden GetEOF and
  // follows End at once.
  EXPECT_FALSE(TQRController::IsEof(&own));
  own.End = true;
  EXPECT_TRUE(TQRController::IsEof(&own));
  TRxMemoryData plain(nullptr);
  plain.FieldDefs().Add(u"A", ftInteger);
  plain.Open();
  plain.AppendRecord({Variant(1)});
  plain.First();
  EXPECT_FALSE(TQRController::IsEof(&plain));
  // A plain table is judged by its position: moving on from its only record reaches the end.
  plain.Next();
  EXPECT_TRUE(TQRController::IsEof(&plain));
}

}  // namespace

namespace {

TEST_F(TLevelsTest, GroupsSubDetailsAndLoopsStreamOutAndIn) {
  // The table streams as a bare component the sub-detail refers to.
  static bool registered = [] {
    TZvClassBuilder<TRxMemoryData>(u"TRxMemoryData", ZvClassInfo<TDataSet>()).Owned();
    RegisterClass(ZvClassInfo<TRxMemoryData>());
    return true;
  }();
  (void)registered;
  auto* g = Band<TQRGroup>(u"Group", rbGroupHeader, 10);
  g->SetExpression(u"A");
  g->ReprintOnNewPage = true;
  g->SetFooterBand(Band(u"GroupFoot", rbGroupFooter, 8));
  auto* sub = Band<TQRSubDetail>(u"Sub", rbSubDetail, 10);
  sub->SetDataSet(Data);
  sub->DataSetName = u"MAIN";
  sub->Bands()->SetHasHeader(true);
  sub->SetColumnarSubDetail(true);
  sub->WrapColumnarSubDetail = true;
  auto* loop = Band<TQRLoopBand>(u"Loop", rbSubDetail, 6);
  loop->SetPrintCountCondition(u"3");
  loop->SetPrintCount(7);
  loop->SetMaster(sub);
  loop->SetPrintBefore(true);
  TForm copy(nullptr);
  // Everything checked below is read from the copy, so a property that isn't streamed shows its
  // default there and fails the comparison.
  ZvQRStreamCopy(Form.get(), &copy);
  auto* g2 = dynamic_cast<TQRGroup*>(copy.FindComponent(u"Group"));
  ASSERT_NE(g2, nullptr);
  EXPECT_EQ(g2->Expression(), u"A");
  EXPECT_TRUE(g2->ReprintOnNewPage);
  ASSERT_NE(g2->FooterBand(), nullptr);
  EXPECT_EQ(g2->FooterBand()->Name(), u"GroupFoot");
  // References must point to components within the copy. One that still led to the original form
  // would pass a check by name but fail this one; the data set and the loop's master are compared
  // in the same way.
  EXPECT_EQ(g2->Master(), copy.FindComponent(u"Report"));
  auto* sub2 = dynamic_cast<TQRSubDetail*>(copy.FindComponent(u"Sub"));
  ASSERT_NE(sub2, nullptr);
  EXPECT_EQ(sub2->DataSet(), copy.FindComponent(u"MAIN"));
  EXPECT_EQ(sub2->DataSetName, u"MAIN");
  EXPECT_TRUE(sub2->ColumnarSubDetail());
  EXPECT_TRUE(sub2->WrapColumnarSubDetail);
  ASSERT_NE(sub2->HeaderBand(), nullptr);
  // The header was created by SetHasHeader and not named by the test, so its name is compared with
  // the original's instead of a fixed text.
  EXPECT_EQ(sub2->HeaderBand()->Name(), sub->HeaderBand()->Name());
  auto* loop2 = dynamic_cast<TQRLoopBand*>(copy.FindComponent(u"Loop"));
  ASSERT_NE(loop2, nullptr);
  EXPECT_EQ(loop2->PrintCountCondition(), u"3");
  // The stored count and the condition are streamed separately, so 7 survives although the
  // condition decides at run time.
  EXPECT_EQ(loop2->PrintCount(), 7);
  EXPECT_EQ(loop2->Master(), sub2);
  EXPECT_TRUE(loop2->PrintBefore());
}

}  // namespace
