// The expression label: preparing, printing by kind, errors and
// aggregation over its master's records.
#include "ReportTextFixture.h"
#include "iDataSetPrepared.h"

namespace {

class TExprTest : public TReportTextTest {
 protected:
  TQRExpr* Expr(TQRCustomBand* ABand, const char16_t* AExpression, const char16_t* AMask = u"") {
    auto* e = Text<TQRExpr>(ABand, 5 + 40 * fCount++, 0, 38, 5);
    e->SetExpression(AExpression);
    e->SetMask(AMask);
    return e;
  }
  // Records 1 and 2 in group "a", 4 in group "b", and an expression in the
  // groups' footer.
  TQRExpr* FooterOverGroups(const char16_t* AExpression) {
    Fill({{1, u"a"}, {2, u"a"}, {4, u"b"}});
    auto* group = Band<TQRGroup>(u"Group", rbGroupHeader, 5);
    group->SetExpression(u"B");
    auto* foot = Band(u"GroupFoot", rbGroupFooter, 5);
    group->SetFooterBand(foot);
    Band(u"Detail1", rbDetail, 5);
    return Expr(foot, AExpression, u"0");
  }

 private:
  int fCount = 0;
};

TEST_F(TExprTest, PrintsByKindAndLogsErrors) {
  Fill({{1, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  TQRExpr* several = Expr(detail, u"1;2");
  Expr(detail, u"1/0");
  Expr(detail, u"'text'");
  Expr(detail, u"1=1");
  Expr(detail, u"12.5", u"%m");
  Expr(detail, u"12.5", u"%d %m");
  Expr(detail, u"2.25", u"0.0");
  Expr(detail, u"12", u"%m");
  TQRExpr* none = Expr(detail, u"");
  EXPECT_EQ(none->Caption(), u"(none)");
  EXPECT_EQ(several->Caption(), u"1;2");
  std::vector<std::string> texts = ExportRun();
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0], "1");
  EXPECT_EQ(texts[1], "Nelze dělit nulou");
  EXPECT_EQ(texts[2], "text");
  EXPECT_EQ(texts[3], "Ano");
  EXPECT_EQ(texts[4], S8(Format(u"%m", {12.5})));
  EXPECT_FALSE(texts[5].empty());
  EXPECT_EQ(texts[6], "2.3");
  // A whole amount under the money mask is money too.
  EXPECT_EQ(texts[7], S8(Format(u"%m", {12.0})));
  std::vector<std::string> log = ErrorLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "Chyba ve výrazu (Výraz, Detail (Detail1)):\r\nVíce výrazů za sebou není dovoleno.\r\n1;2");
  EXPECT_EQ(std::count(log.begin(), log.end(), log[0]), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "Chyba ve výrazu (Výraz, Detail (Detail1)):1/0\r\nNelze dělit nulou"),
            log.end());
  // The money mask asking for an integer: the format's error, logged.
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [&](const std::string& l) {
                           return l.rfind("Chyba ve výrazu (Výraz, Detail (Detail1)):12.5\r\n", 0) == 0 &&
                                  l.find(texts[5]) != std::string::npos;
                         }),
            log.end());
  // The caption is the expression again after the run.
  EXPECT_EQ(several->Caption(), u"1;2");
}

TEST_F(TExprTest, APreparedExpressionIsEvaluatedAndThePrintConditionStaysApart) {
  Fill({{4, u"a"}});
  auto* detail = Band(u"Detail1", rbDetail, 10);
  TQRExpr* e = Expr(detail, u"A+1");
  e->PrintCondition = u"A>0";
  IZvExpressionPrepared* prepared = nullptr;
  ASSERT_EQ(e->QueryInterface(IZvExpressionPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  prepared->SetExpression(u"A*3");
  EXPECT_EQ(prepared->GetExpression(), u"A*3");
  EXPECT_EQ(prepared->OrigExpression(), u"A+1");
  IZvConditionPrepared* condition = nullptr;
  ASSERT_EQ(e->QueryInterface(IZvConditionPrepared::IID, reinterpret_cast<void**>(&condition)), S_OK);
  EXPECT_EQ(condition->OrigExpression(), u"A>0");
  EXPECT_EQ(ExportRun(), (std::vector<std::string>{"12"}));
  prepared->SetExpression(u"  ");
  EXPECT_EQ(prepared->GetExpression(), u"A+1");
}

TEST_F(TExprTest, ASumInAGroupFooterAddsUpTheGroupsRecords) {
  FooterOverGroups(u"SUM(A)");
  // Without a master it registers with the group's master: each record
  // adds once, and the sum runs on over the groups.
  EXPECT_EQ(ExportRun(), (std::vector<std::string>{"3", "7"}));
}

TEST_F(TExprTest, ResetAfterPrintStartsTheSumAgainAfterEachFooter) {
  TQRExpr* sum = FooterOverGroups(u"SUM(A)");
  sum->SetResetAfterPrint(true);
  EXPECT_TRUE(sum->ResetAfterPrint());
  EXPECT_EQ(ExportRun(), (std::vector<std::string>{"3", "4"}));
}

TEST_F(TExprTest, ASumThatMissesAProtectedRecordIsMaskedAndLogged) {
  // The first record's value is kept back: the first group's total is no
  // total without it; the next group, after the reset, adds up again.
  TQRExpr* sum = FooterOverGroups(u"SUM(IF(A = 1, PROTECTED(), A))");
  sum->SetResetAfterPrint(true);
  EXPECT_EQ(ExportRun(), (std::vector<std::string>{"*****", "4"}));
  const std::vector<std::string> log = ErrorLog();
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find(S8(u"chráněno")) != std::string::npos; }),
            log.end());
}

TEST_F(TExprTest, ARecordKeptOnOnePageCountsInTheTotalsOfThePageItPrintsOn) {
  // Below a page header, 24 records of 1 fill page 1 but for 17 mm; the
  // 25th, 100, stretches to seven lines (24 mm) and moves whole to page 2,
  // followed by one more 1.
  std::vector<std::pair<int, const char16_t*>> rows(24, {1, u"x"});
  rows.push_back({100, u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"});
  rows.push_back({1, u"x"});
  Fill(rows);
  auto* head = Band(u"PageHead", rbPageHeader, 10);
  auto* foot = Band(u"PageFoot", rbPageFooter, 10);
  auto* detail = Band(u"Detail1", rbDetail, 10);
  detail->KeepOnOnePage = true;
  auto* text = Text<TQRDBText>(detail, 5, 0, 30, 5);
  text->SetDataSet(Data);
  text->SetDataField(u"B");
  text->SetAutoStretch(true);
  text->SetWordWrap(true);
  // The total carried over from the pages before, and each page's own.
  Text<TQRExpr>(head, 150, 0, 38, 5)->SetExpression(u"SUM(A)");
  TQRExpr* pageTotal = Text<TQRExpr>(foot, 150, 0, 38, 5);
  pageTotal->SetExpression(u"SUM(A)");
  pageTotal->SetResetAfterPrint(true);
  Rep->SetOptions({FirstPageHeader, LastPageFooter});
  ExportRun();
  ASSERT_EQ(Printer->PageCount(), 2);
  std::vector<std::string> totals;
  for (const std::string& l : Filter->Log)
    if (l.find(" 1600,") != std::string::npos) totals.push_back(l.substr(5, 2) + " " + l.substr(l.rfind(' ') + 1));
  EXPECT_EQ(totals, (std::vector<std::string>{"p1 0", "p1 24", "p2 24", "p2 101"}));
}

}  // namespace

