// The chart control in a report run: its statements run by class action 1
// of the free-SQL class in an object space on the test backend, refused
// statements and the row bound, no channel, protected expressions, the
// printed page and the design surface.
#include <sqlite3.h>

#include "../report_text/ReportTextFixture.h"
#include "ObjectSpaceFixture.h"
#include "PictureCompare.h"
#include "ExprSupport.h"
#include "iZRLGuids.h"
#include "PictureFonts.h"
#include "qrGraph.h"
#include "uCoreFunc.h"
#include "uObjectSpaces.h"
#include "uRepChnl.h"

namespace {

class TChartControlTest : public TReportTextTest {
 protected:
  void SetUp() override {
    TReportTextTest::SetUp();
    Rig.Plug();
    Os = Rig.OpenSpace();
    TTestSQLSession& sql = Rig.SQL(Os);
    // N counts from 1 to 10005, five rows more than a series may read. R holds a single row, the
    // one the refused statements try to delete, so a later count of 1 shows that none got through.
    sql.Exec(
        u"create table N(V INTEGER);"
        u"insert into N with recursive c(n) as (select 1 union all select n + 1 from c where n < 10005) "
        u"select n from c;"
        u"create table R(ID INTEGER); insert into R values(1);");
    // The free-SQL class runs the statement it is given.
    sql.DefineClass(CLSID_ZvSystemClass).SetCmdClassAction(1, u"{SQL}");
    SqlChannel = Channels->CreateChannel(IRef<IZvObjectSpace>(Os));
    // One record, so the detail band prints once; its 60 mm hold a chart that starts at 2 mm and
    // is 55 mm high.
    Fill({{1, u"a"}});
    Detail = Band(u"Detail1", rbDetail, 60);
  }
  void TearDown() override {
    TReportTextTest::TearDown();
    // Taken down in the reverse of SetUp: the channel made over the space, then the reference to
    // the space, then the rig that opened it.
    Channels->DropChannel(SqlChannel);
    Os = nullptr;
    Rig.Unplug();
  }
  // A chart on the detail band with one series a (caption, expression).
  TQRDbGraph* Graph(TZvGraphType AType, std::initializer_list<std::pair<const char16_t*, UnicodeString>> ASeries) {
    // The form owns the chart, so tests use the plain pointer and don't delete it.
    auto* g = new TQRDbGraph(Form.get());
    // Component names must differ within one owner; the counter gives Graf1, Graf2 and so on, and
    // the streaming test finds its chart by that name.
    g->SetName(u"Graf" + IntToStr(++fCount));
    g->SetParent(Detail);
    g->Size()->SetUnits(TQRUnit::MM);
    g->Size()->SetLeft(10);
    g->Size()->SetTop(2);
    g->Size()->SetWidth(120);
    g->Size()->SetHeight(55);
    g->SetGraphType(AType);
    g->SetReportChannel(SqlChannel);
    for (const auto& s : ASeries) {
      TZVTabDefineItem* item = g->ZVTabDefine()->Add();
      item->Caption = s.first;
      // This is an expression of the report, not a statement: its value is the statement to run.
      // Tests therefore pass a string literal made by Quoted, or a field whose value is a
      // statement.
      item->SQL = s.second;
    }
    return g;
  }
  // A series' points: "value label" (Gantt: "start-end@position label").
  static std::vector<std::string> Points(TQRDbGraph* AGraph, int ASeries = 0) {
    // The space is written even when the label is empty: "1 " is the value 1 without a label, and
    // "0 " is also how the placeholder point reads.
    std::vector<std::string> out;
    for (const TZCLChartPoint& p : AGraph->Chart()->Series(ASeries)->Points) {
      const std::string label = S8(p.Label);
      if (AGraph->GraphType() == gtGantt)
        out.push_back(S8(FloatToStr(p.Start)) + "-" + S8(FloatToStr(p.End)) + "@" + std::to_string(p.Position) + " " +
                      label);
      else
        out.push_back(S8(FloatToStr(p.Value)) + " " + label);
    }
    return out;
  }
  // What the recording filter logs of the chart's control.
  static constexpr const char* kExported = "graphic 75,45 454x208";
  static UnicodeString Quoted(const UnicodeString& AText) { return u"'" + AText + u"'"; }
  ObjectSpaceRig Rig;
  IRef<TZvObjectSpace> Os;
  // The channel over the SQL object space, which Graph gives to each chart; a test that needs
  // another one, such as the stub's ChannelID, sets it afterwards.
  UnicodeString SqlChannel;
  TQRCustomBand* Detail = nullptr;

 private:
  int fCount = 0;
};

// Columns are found by name. Without PosIndex a Gantt row takes its row number as position, so the
// second row, 2 to 4 with char(65 + 1), reads "2-4@2 B"; with PosIndex 7 it reads "@7". A NULL sum
// looks just like the placeholder, so the Gantt case with an open end tells them apart: its start
// of 2 survives in "2-0@1 ".
TEST_F(TChartControlTest, RowsBecomePoints) {
  struct TCase {
    TZvGraphType Type;
    const char16_t* Statement;
    std::vector<std::string> Points;
  } cases[] = {
      {gtBar, u"select 1 as OneValue", {"1 "}},
      {gtFastLine, u"select 2 as OneValue, char(65) as Caption union all select 3, char(66)", {"2 A", "3 B"}},
      {gtPie, u"select 5 as OneValue, char(67) as Caption", {"5 C"}},
      {gtGantt,
       u"select 1 as StartValue, 3 as EndValue, char(65) as Caption union all select 2, 4, char(66) "
       u"union all select 0, 1, char(67)",
       {"1-3@1 A", "2-4@2 B", "0-1@3 C"}},
      {gtGantt, u"select 1 as StartValue, 2 as EndValue, 7 as PosIndex", {"1-2@7 "}},
      {gtBar, u"select V as OneValue from N where V > 100000", {"0 "}},  // no rows: the placeholder
      // A NULL is 0, in the first row too (a sum over no rows, an end left open).
      {gtBar, u"select sum(V) as OneValue from N where V > 100000", {"0 "}},
      {gtGantt, u"select 2 as StartValue, null as EndValue", {"2-0@1 "}},
  };
  std::vector<TQRDbGraph*> graphs;
  // Graph puts the charts on top of one another; only their points are read here, so one run
  // serves all the cases.
  for (const TCase& c : cases) graphs.push_back(Graph(c.Type, {{u"S", Quoted(c.Statement)}}));
  Run();
  // The log stays empty although one statement returns no rows: that gives the placeholder without
  // counting as an error.
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  for (size_t i = 0; i < graphs.size(); ++i) EXPECT_EQ(Points(graphs[i]), cases[i].Points) << S8(cases[i].Statement);
}

// The $DATE suffix of the column name makes its number a day to be printed as a date. The 0 in the
// second row stands for no new date, and the point repeats the label of the first.
TEST_F(TChartControlTest, ADateCaptionOfZeroKeepsThePreviousLabel) {
  TQRDbGraph* g =
      Graph(gtBar, {{u"S", Quoted(u"select 1 as OneValue, 45000 as \"Caption$DATE\" union all select 2, 0")}});
  Run();
  const auto points = Points(g);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], "1 " + S8(CFxDate::DateToStr(45000)));
  // Guards the check above, which would also hold if DateToStr gave an empty text and the point
  // had no label.
  EXPECT_NE(points[0], "1 ");
  // Both values have one digit, so dropping two characters leaves the bare labels to compare.
  EXPECT_EQ(points[1].substr(2), points[0].substr(2));
}

// A date past the calendar (after 9999) has no day to show: the point
// goes without a label, never with a date of zeros.
TEST_F(TChartControlTest, ADateCaptionPastTheCalendarHasNoLabel) {
  TQRDbGraph* g = Graph(gtBar, {{u"S", Quoted(u"select 1 as OneValue, 45000 as \"Caption$DATE\" union all select 2, "
                                                u"3000000 union all select 3, 1e300")}});
  Run();
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  // Unlike a zero, a day out of range doesn't repeat the label before it: the second and third
  // points have none, and even 1e300 logs no error.
  EXPECT_EQ(Points(g), (std::vector<std::string>{"1 " + S8(CFxDate::DateToStr(45000)), "2 ", "3 "}));
}

TEST_F(TChartControlTest, OnlyOneSelectRunsAndASeriesReadsAtMostTenThousandRows) {
  // The five charts take different ways: not a SELECT, a second statement, a harmless semicolon at
  // the end, a SELECT that only the database rejects, and one with too many rows. All but the
  // third leave one message, in the order in which the charts were made.
  TQRDbGraph* deleting = Graph(gtBar, {{u"S", Quoted(u"delete from R")}});
  TQRDbGraph* second = Graph(gtBar, {{u"S", Quoted(u"select 1 as OneValue; delete from R")}});
  TQRDbGraph* trailing = Graph(gtBar, {{u"S", Quoted(u"select 4 as OneValue; ")}});
  TQRDbGraph* broken = Graph(gtBar, {{u"S", Quoted(u"select NOPE as OneValue from R")}});
  TQRDbGraph* many = Graph(gtFastLine, {{u"S", Quoted(u"select V as OneValue from N order by V")}});
  Run();
  EXPECT_EQ(Points(deleting), std::vector<std::string>{"0 "});
  EXPECT_EQ(Points(second), std::vector<std::string>{"0 "});
  EXPECT_EQ(Points(trailing), std::vector<std::string>{"4 "});
  EXPECT_EQ(Points(broken), std::vector<std::string>{"0 "});  // a failed statement: the placeholder
  std::vector<std::string> log = ErrorLog();
  // An assertion, because the lines below index and erase the third entry.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NE(log[2].find("NOPE"), std::string::npos) << log[2];
  // The third message carries the database's own wording, so it is checked for the column name
  // alone and taken out before the rest is compared word for word.
  log.erase(log.begin() + 2);
  const auto points = Points(many);
  // N has 10005 rows and the statement sorts them, so the cut must fall right after the value
  // 10000.
  ASSERT_EQ(points.size(), 10000u);
  EXPECT_EQ(points.back(), "10000 ");
  // The messages give no chart number, only the kind of control and its band; the statement quoted
  // at the end tells which chart is meant.
  EXPECT_EQ(log, (std::vector<std::string>{
                            "Chyba ve výrazu (Graf, Detail (Detail1)):\r\nSQL dotaz není typu SELECT\r\ndelete from R",
                            "Chyba ve výrazu (Graf, Detail (Detail1)):\r\nSQL dotaz není typu SELECT\r\nselect 1 as "
                            "OneValue; delete from R",
                            "Graf (Graf, Detail (Detail1)): načteno prvních 10000 řádků, další řádky jsou vynechány."}));
  // Nothing was deleted.
  TQRDbGraph* count = Graph(gtBar, {{u"S", Quoted(u"select count(*) as OneValue from R")}});
  // The earlier charts are still on the band and run again too, so the count also covers a second
  // attempt at their deletes.
  Run();
  EXPECT_EQ(Points(count), std::vector<std::string>{"1 "});
}

// The chart asks the one check of the user's SQL: a second statement
// without a semicolon or SELECT ... INTO never reaches the backend, a
// comment around one SELECT is no reason to refuse it.
TEST_F(TChartControlTest, TheChartTakesWhatTheUserSelectCheckTakes) {
  const char16_t* refused[] = {u"select ID as OneValue from R delete from R",
                               u"select ID as OneValue into T2 from R", u"select 1 as OneValue waitfor delay '0:0:5'"};
  std::vector<TQRDbGraph*> graphs;
  for (const char16_t* r : refused) graphs.push_back(Graph(gtBar, {{u"S", Quoted(r)}}));
  // The semicolon stands inside the line comment and so separates nothing; with both comments set
  // aside, one SELECT remains.
  TQRDbGraph* commented = Graph(gtBar, {{u"S", Quoted(u"/* x */ select 3 as OneValue -- ;")}});
  Run();
  for (TQRDbGraph* g : graphs) EXPECT_EQ(Points(g), std::vector<std::string>{"0 "});
  EXPECT_EQ(Points(commented), std::vector<std::string>{"3 "});
  std::vector<std::string> expected;
  for (const char16_t* r : refused)
    expected.push_back("Chyba ve výrazu (Graf, Detail (Detail1)):\r\nSQL dotaz není typu SELECT\r\n" + S8(r));
  // Exactly these messages, one for each refused statement and in the order of the charts; the
  // commented SELECT adds none.
  EXPECT_EQ(ErrorLog(), expected);
  TQRDbGraph* count = Graph(gtBar, {{u"S", Quoted(u"select count(*) as OneValue from R")}});
  Run();
  EXPECT_EQ(Points(count), std::vector<std::string>{"1 "});  // nothing was deleted
}

// One SELECT may still write through what it calls (a procedure, a
// function): the chart's statement runs in a read-only transaction, where
// the write fails in the database.
TEST_F(TChartControlTest, TheStatementRunsReadOnly) {
  sqlite3* db = Rig.SQL(Os).Database->Handle();
  // Adds an SQL function that deletes from R on the very connection that calls it, so the delete
  // falls under the transaction of the chart's statement. The connection is handed in as user data
  // because a captureless lambda is needed here.
  sqlite3_create_function(
      db, "DELETING", 0, SQLITE_UTF8, db,
      [](sqlite3_context* AContext, int, sqlite3_value**) {
        char* error = nullptr;
        if (sqlite3_exec(static_cast<sqlite3*>(sqlite3_user_data(AContext)), "delete from R", nullptr, nullptr,
                         &error) != SQLITE_OK) {
          // SQLite copies the text, so the message can be freed right after; it was allocated by
          // sqlite3_exec and has to go back through sqlite3_free.
          sqlite3_result_error(AContext, error ? error : "refused", -1);
          sqlite3_free(error);
          return;
        }
        // Reached only when the delete succeeded: the point would then be "7 " and not the
        // placeholder "0 " the test expects.
        sqlite3_result_int(AContext, 7);
      },
      nullptr, nullptr);
  TQRDbGraph* writing = Graph(gtBar, {{u"S", Quoted(u"select DELETING() as OneValue")}});
  TQRDbGraph* reading = Graph(gtBar, {{u"S", Quoted(u"select count(*) as OneValue from R")}});
  Run();
  EXPECT_EQ(Points(writing), std::vector<std::string>{"0 "});
  EXPECT_EQ(Points(reading), std::vector<std::string>{"1 "});
  const std::vector<std::string> log = ErrorLog();
  ASSERT_EQ(log.size(), 1u);
  // SQLite's own message for a write in a read-only transaction, which shows that the database
  // refused the delete and not the check of the statement's text.
  EXPECT_NE(log[0].find("readonly"), std::string::npos) << log[0];
  // The database is writable again after the chart's transaction.
  Rig.SQL(Os).Exec(u"insert into R values(2)");
  TQRDbGraph* count = Graph(gtBar, {{u"S", Quoted(u"select count(*) as OneValue from R")}});
  Run();
  // One row from SetUp and one from the insert. The writing chart ran again in this run, and its
  // delete failed again.
  EXPECT_EQ(Points(count), std::vector<std::string>{"2 "});
}

TEST_F(TChartControlTest, WithoutAChannelEverySeriesGetsThePlaceholder) {
  TQRDbGraph* g = Graph(gtPie, {{u"A", Quoted(u"select 1 as OneValue")}, {u"B", Quoted(u"select 2 as OneValue")}});
  g->SetReportChannel(u"nowhere");
  // Two records and two series would give four chances to complain, yet the missing channel is
  // logged once.
  Fill({{1, u"a"}, {2, u"b"}});
  Run();
  EXPECT_EQ(Points(g, 0), std::vector<std::string>{"0 "});
  EXPECT_EQ(Points(g, 1), std::vector<std::string>{"0 "});
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Kanál sestavy \"nowhere\" neexistuje."});
}

TEST_F(TChartControlTest, SeriesLegendAndThreeDimensions) {
  // The second series' text holds two expressions. The first one's value is still used, giving the
  // point "2 ", while the rest is reported in the log.
  TQRDbGraph* two = Graph(gtBar, {{u"Jedna", Quoted(u"select 1 as OneValue")}, {u"Dva", u"'select 2 as OneValue';1"}});
  TQRDbGraph* one = Graph(gtBar, {{u"Jen", Quoted(u"select 1 as OneValue")}});
  one->SetStack(gbtStacked100);
  one->SetMarkStyle(gstLabelValue);
  two->SetView3D(false);
  Run();
  EXPECT_TRUE(two->Chart()->LegendCheckBoxes);
  EXPECT_FALSE(one->Chart()->LegendCheckBoxes);
  EXPECT_EQ(S8(two->Chart()->Series(1)->Title), "Dva");
  EXPECT_EQ(Points(two, 1), std::vector<std::string>{"2 "});
  EXPECT_FALSE(two->Chart()->Orthogonal);
  EXPECT_FALSE(two->Chart()->WallsVisible);
  EXPECT_TRUE(one->Chart()->WallsVisible);
  EXPECT_TRUE(one->Chart()->Series(0)->MultiBar == TZCLMultiBar::Stacked100);
  // An empty label shows the value alone.
  EXPECT_EQ(one->Chart()->Series(0)->MarksStyle, smsValue);
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"Chyba ve výrazu (Graf, Detail (Detail1)):\r\nVíce výrazů za sebou "
                                                 "není dovoleno.\r\n'select 2 as OneValue';1"});
  // Unprepared, the texts are empty.
  EXPECT_EQ(S8(two->SeriesExpression(0)), "");
}

TEST_F(TChartControlTest, AProtectedExpressionCrossesTheRectangleAndPrintsNothingElse) {
  // A protected value through the object path of the stub channel.
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto obj = MakeObj<TTestReportObject>();
  // The field's value is itself a valid statement, so nothing but the protection can keep the
  // series from showing a point.
  obj->Add(u"SECRET", dtString, u"select 1 as OneValue", 0, true);
  Space->Objects[u"0000000007"] = IRef<IZvBusinessObject>(obj);
  TStringList classes;
  // Ties the field to the object's class, so that MAIN.B.SECRET is looked up in the object whose
  // key the record holds.
  classes.Add(u"MAIN.B=" + ZRLGuid::Pack(cls));
  Channels->ChannelByID(ChannelID)->ObjectManager()->SetFieldClasses(classes);
  Data->Close();
  Fill({{1, u"0000000007"}});
  // The second series is harmless and would run by itself; it is here to show that one protected
  // series empties the whole chart.
  TQRDbGraph* g = Graph(gtBar, {{u"S", u"MAIN.B.SECRET"}, {u"T", Quoted(u"select 1 as OneValue")}});
  g->SetReportChannel(ChannelID);
  // A frame line that would add a third EMR_LINETO if the frame were still drawn over a protected
  // chart.
  g->Frame()->SetDrawTop(true);
  Rep->SetExportFilter(Filter.get());
  Run();
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  // A chart reaches the page as one bitmap, as the printed-chart test below counts; none here
  // means no picture was printed.
  EXPECT_EQ(QRRecords(*page, EMR_STRETCHDIBITS).size(), 0u);
  EXPECT_EQ(QRRecords(*page, EMR_LINETO).size(), 2u);  // the diagonals, no frame
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{"chráněno"});
  for (const std::string& l : Filter->Log) EXPECT_NE(l, kExported);  // not handed to the export
  EXPECT_EQ(g->Chart()->Series(1)->Count(), 0);
}

TEST_F(TChartControlTest, TheControlStreamsItsSettingsAndDefinitions) {
  TQRDbGraph* g = Graph(gtGantt, {{u"A", u"'x'"}, {u"B", u"'y'"}});
  g->SetStack(gbtSideAll);
  g->SetMarkStyle(gstPercentTotal);
  g->SetCircle(true);
  g->SetTitleCaption(u"Plán");
  g->SetLegendTitleText(u"Úkoly");
  g->SetMonochrome(true);
  g->SetView3D(false);
  // Set only so that the copy can be seen to lack it: the definition is stored, its prepared text
  // is not.
  g->ZVTabDefine()->GetItem(0)->PreparedSQL = u"'z'";
  TForm copy(nullptr);
  RoundTrip(copy);
  auto* h = dynamic_cast<TQRDbGraph*>(copy.FindComponent(g->Name()));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GraphType(), gtGantt);
  EXPECT_EQ(h->Stack(), gbtSideAll);
  EXPECT_EQ(h->MarkStyle(), gstPercentTotal);
  EXPECT_TRUE(h->Circle());
  EXPECT_TRUE(h->Monochrome());
  EXPECT_EQ(S8(h->TitleCaption() + u"|" + h->LegendTitleText() + u"|" + h->ReportChannel()),
            "Plán|Úkoly|" + S8(SqlChannel));
  EXPECT_FALSE(h->View3D());
  // The flag must reach the inner chart while loading, not just the control's own property.
  EXPECT_FALSE(h->Chart()->WallsVisible);
  ASSERT_EQ(h->ZVTabDefine()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(h->ZVTabDefine()->GetItem(i)->PackGUID, g->ZVTabDefine()->GetItem(i)->PackGUID);
    EXPECT_EQ(h->ZVTabDefine()->GetItem(i)->SQL, g->ZVTabDefine()->GetItem(i)->SQL);
    EXPECT_EQ(h->ZVTabDefine()->GetItem(i)->Caption, g->ZVTabDefine()->GetItem(i)->Caption);
  }
  EXPECT_EQ(h->ZVTabDefine()->GetItem(0)->PreparedSQL, u"");  // not stored
}

TEST_F(TChartControlTest, FontsAreAdaptedOncePerControl) {
  TQRDbGraph* g = Graph(gtBar, {{u"S", Quoted(u"select 1 as OneValue")}});
  g->Chart()->Font.SetHeight(-12);
  g->AdaptFonts(192);
  // Scaled from 96 to 192 dots an inch: -12 x 192 / 96 = -24. Neither the second call nor the run
  // may change it again.
  EXPECT_EQ(g->Chart()->Font.Height(), -24);
  g->AdaptFonts(96);
  Run();
  EXPECT_EQ(g->Chart()->Font.Height(), -24);
}

TEST_F(TChartControlTest, APrintedChartAndTheDesignSurface) {
  TZvPictureFonts fonts;
  // char(81, 49) is "Q1", which gives a label without an apostrophe inside the quoted statement.
  // Both series use Q1 to Q3, so their bars share the categories.
  TQRDbGraph* g = Graph(gtBar, {{u"Příjmy", Quoted(u"select 3 as OneValue, char(81, 49) as Caption union all "
                                                   u"select 5, char(81, 50) union all select 4, char(81, 51)")},
                                {u"Výdaje", Quoted(u"select 2 as OneValue, char(81, 49) as Caption union all "
                                                   u"select 4, char(81, 50) union all select 1, char(81, 51)")}});
  g->SetTitleCaption(u"Čtvrtletí");
  g->SetLegendTitleText(u"Řady");
  g->Chart()->Font.SetHeight(-11);
  Rep->SetExportFilter(Filter.get());
  Run();
  // Handed to the export filter once. The size in the logged text follows from Graph's millimetres
  // at 96 dots an inch: 120 mm are 453.5 and 55 mm are 207.9 pixels, hence 454x208.
  EXPECT_EQ(std::count(Filter->Log.begin(), Filter->Log.end(), kExported), 1);
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  EXPECT_EQ(QRRecords(*page, EMR_STRETCHDIBITS).size(), 1u);
  TZvCanvas c(794, 260, clWhite);
  TCanvas canvas(&c);
  // The target is the whole A4 page at 96 dots an inch (210 / 25.4 x 96 = 793.7), so nothing is
  // scaled. The canvas keeps its top 260 rows, enough for a chart that ends at 45 + 208 = 253.
  PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_pictures/pictures/chart-page.png"));
  // The designer shows the series of the last print.
  TForm surface(nullptr);
  surface.SetClientSize(320, 200);
  surface.SetColor(clSilver);
  surface.Show();
  // The chart moves from the band to a plain window and keeps its points, so it is painted here
  // without another run.
  g->SetParent(&surface);
  g->SetBounds(10, 10, 300, 180);
  TZvCanvas d(320, 200, clSilver);
  ZvPaintControl(&surface, d);
  EXPECT_TRUE(ZvPictureMatches(d, "tests/report_pictures/pictures/chart-design.png"));
}

TEST_F(TChartControlTest, APageOfChartKinds) {
  TZvPictureFonts fonts;
  Detail->Size()->SetHeight(130);
  const UnicodeString q1 = u"select 3 as OneValue, char(81, 49) as Caption union all select 5, char(81, 50) union all "
                           u"select 4, char(81, 51)";
  const UnicodeString q2 = u"select 2 as OneValue, char(81, 49) as Caption union all select 4, char(81, 50) union all "
                           u"select 1, char(81, 51)";
  // Replaces the position and size set by Graph with a grid of two by two: columns at 5 and 105
  // mm, 95 wide, and rows at 2 and 66 mm, 60 high. The lowest edge is 126 mm, within the band's
  // 130.
  auto place = [&](TQRDbGraph* g, double ALeft, double ATop) {
    g->Size()->SetLeft(ALeft);
    g->Size()->SetTop(ATop);
    g->Size()->SetWidth(95);
    g->Size()->SetHeight(60);
    g->Chart()->Font.SetHeight(-11);
    g->SetLegendTitleText(u"Řady");
  };
  TQRDbGraph* stacked = Graph(gtBar, {{u"Příjmy", Quoted(q1)}, {u"Výdaje", Quoted(q2)}});
  stacked->SetStack(gbtStacked);
  stacked->SetTitleCaption(u"Sloupce na sobě");
  place(stacked, 5, 2);
  TQRDbGraph* line = Graph(gtFastLine, {{u"Příjmy", Quoted(q1)}, {u"Výdaje", Quoted(q2)}});
  line->SetView3D(false);
  line->SetTitleCaption(u"Čáry");
  place(line, 105, 2);
  TQRDbGraph* pie = Graph(gtPie, {{u"Podíl", Quoted(q1)}});
  pie->SetCircle(true);
  pie->SetMarkStyle(gstLabelPercent);
  pie->SetTitleCaption(u"Koláč");
  place(pie, 5, 66);
  TQRDbGraph* gantt =
      Graph(gtGantt, {{u"Úkoly", Quoted(u"select 1 as StartValue, 3 as EndValue, char(65) as Caption union all "
                                        u"select 2, 5, char(66) union all select 4, 6, char(67)")}});
  gantt->SetTitleCaption(u"Gantt");
  place(gantt, 105, 66);
  Run();
  // Checked before the picture: a failed statement would show up there only as a chart with the
  // placeholder, without the reason.
  EXPECT_EQ(ErrorLog(), std::vector<std::string>{});
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  TZvCanvas c(794, 520, clWhite);
  TCanvas canvas(&c);
  PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_pictures/pictures/chart-kinds-page.png"));
}

}  // namespace
