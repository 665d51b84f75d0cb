// The memo and the system-data label.
#include "DateUtils.h"
#include "ReportTextFixture.h"

namespace {

class TFamilyTest : public TReportTextTest {
 protected:
  // One test fixes the clock; without the reset the tests after it would run at that time too.
  void TearDown() override {
    ResetClock();
    TReportTextTest::TearDown();
  }
};

TEST_F(TFamilyTest, SystemDataPrintsItsTextAndTheValue) {
  Fill({{1, u"a"}, {2, u"b"}, {3, u"c"}});
  auto* detail = Band(u"Detail", rbDetail, 10);
  // One record a page, so the footer prints three times with the numbers 1 to 3.
  detail->ForceNewPage = true;
  auto* foot = Band(u"Foot", rbPageFooter, 10);
  auto* page = Text<TQRSysData>(foot, 5, 1, 50, 5);
  page->SetData(qrsPageNumber);
  page->SetText(u"Strana ");
  // Before the run the caption shows the text and a placeholder for the value.
  EXPECT_EQ(page->Caption(), u"Strana (Page#)");
  ExportRun();
  EXPECT_EQ(Filter->Texts(), (std::vector<std::string>{"Strana 1", "Strana 2", "Strana 3"}));
}

TEST_F(TFamilyTest, DatesAreTheRunsStartAndCountsNeedNoData) {
  // 0.75 of a day is 18:00. The printed text is made from the date alone, while DateTime() keeps
  // the time as well.
  const TDateTime start = EncodeDate(2026, 3, 14) + 0.75;
  SetFixedClock(start);
  auto* title = Band(u"Title", rbTitle, 10);
  auto* date = Text<TQRSysData>(title, 5, 1, 80, 5);
  date->SetData(qrsDate);
  auto* count = Text<TQRSysData>(title, 90, 1, 50, 5);
  count->SetData(qrsDetailCount);
  count->SetText(u"n=");
  EXPECT_EQ(count->Caption(), u"n=(Detail count)");
  Rep->ReportTitle = u"Výpis";
  auto* name = Text<TQRSysData>(title, 150, 1, 50, 5);
  name->SetData(qrsReportTitle);
  ExportRun();
  // The run's start date, not 30.12.1899; the count of a report without
  // usable data is 1.
  EXPECT_EQ(Filter->Texts(), (std::vector<std::string>{S8(FormatDateTime(u"c", EncodeDate(2026, 3, 14))), "n=1",
                                                      "Výpis"}));
  EXPECT_EQ(date->DateTime(), start);
}

TEST_F(TFamilyTest, AMemoPrintsItsLinesAndStretches) {
  Fill({{1, u"a"}});
  auto* detail = Band(u"Detail", rbDetail, 5);
  auto* memo = Text<TQRMemo>(detail, 5, 0, 100, 5);
  memo->SetName(u"Memo");
  memo->SetAutoStretch(true);
  memo->SetWordWrap(true);
  // Set in pixels after the millimetre size, so this width holds for the breaking.
  memo->SetWidth(50);
  for (const char16_t* l : {u"first line", u"second", u"third"}) memo->Lines()->Add(l);
  // 50 pixels: "first " and "line" break apart.
  double h = 0;
  memo->GetExpandedHeight(h);
  // Three lines become four because the first one breaks: 4 lines of 13 pixels are 52.
  EXPECT_EQ(h, 4 * 13);
  ExportRun();
  EXPECT_EQ(Filter->Texts(), (std::vector<std::string>{"first ", "line", "second", "third"}));
  // The printed lines do not stay behind in the caption.
  EXPECT_EQ(memo->Caption(), u"Memo");
}

}  // namespace
