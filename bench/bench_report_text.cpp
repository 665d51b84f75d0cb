// The text controls: a memo of 100 kB with word wrap and stretching broken
// and printed across pages (lines/s), and 10,000 records of three masked
// data texts (prints/s), into the metafile destination of a virtual
// 96-dpi printer.
#include <benchmark/benchmark.h>

#include "DateUtils.h"
#include "QRCtrls.h"
#include "ReportBench.h"
#include "StringList.h"

namespace {

// Times text controls in full report runs, with the data and layout prepared before the loop. The
// memo case has a single record, so one detail band must carry the whole text over the pages. The
// masked case instead prints many short bands, where fetching and formatting field values weighs
// more. The line count is read from the memo after each run, as the breaking happens during it,
// and the last count stands for every run in the rate.
void BM_MemoAcrossPages(benchmark::State& state) {
  TBenchReportBase report;
  report.Data->Open();
  report.Data->AppendRecord({Variant(1), Variant(u"x")});
  report.Rep->SetDataSet(report.Data);
  TQRBand* detail = report.Band(rbDetail, 10);
  auto* memo = new TQRMemo(report.Form.get());
  memo->SetParent(detail);
  memo->Size()->SetUnits(TQRUnit::MM);
  memo->Size()->SetLeft(5);
  memo->Size()->SetWidth(180);
  memo->Size()->SetHeight(10);
  memo->SetWordWrap(true);
  memo->SetAutoStretch(true);
  // The sentence has 60 characters, so the loop stops after 17 of them at 1,020; a hundred such
  // paragraphs make 102,000 characters.
  UnicodeString paragraph;
  while (paragraph.size() < 1000) paragraph += u"Platba za fakturu číslo 2026/117, splatná k patnáctému dni. ";
  for (int i = 0; i < 100; ++i) memo->Lines()->Add(paragraph);
  int pages = 0, lines = 0;
  for (auto _ : state) {
    pages = report.Run();
    lines = memo->FormattedLines()->Count();
  }
  state.counters["pages"] = pages;
  state.counters["lines"] = lines;
  state.counters["lines/s"] = benchmark::Counter(double(lines) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemoAcrossPages)->Unit(benchmark::kMillisecond);

void BM_MaskedDataText(benchmark::State& state) {
  constexpr int kRecords = 10000;
  TBenchReportBase report;
  // The extra fields are defined before Open, and the records below fill them by position: F takes
  // the third value and D the fourth. Record 365 gets 456.25 and the same date as record 0.
  report.Data->FieldDefs().Add(u"F", ftFloat);
  report.Data->FieldDefs().Add(u"D", ftDate);
  report.Data->Open();
  for (int i = 0; i < kRecords; ++i)
    report.Data->AppendRecord({Variant(i), Variant(u"x"), Variant(i * 1.25), Variant(TDateTime(46000 + i % 365))});
  report.Rep->SetDataSet(report.Data);
  TQRBand* detail = report.Band(rbDetail, 5);
  const char16_t* fields[][2] = {{u"A", u"000000"}, {u"F", u"#,##0.00"}, {u"D", u"dd.mm.yyyy"}};
  for (int i = 0; i < 3; ++i) {
    auto* t = new TQRDBText(report.Form.get());
    t->SetParent(detail);
    t->Size()->SetUnits(TQRUnit::MM);
    // Left edges fall at 5, 55 and 105 mm; with a width of 45 that leaves 5 mm between the texts.
    t->Size()->SetLeft(5 + i * 50);
    t->Size()->SetWidth(45);
    t->Size()->SetHeight(4);
    t->SetDataSet(report.Data);
    t->SetDataField(fields[i][0]);
    t->SetMask(fields[i][1]);
  }
  for (auto _ : state) report.Run();
  // Three texts a record, so one run counts as 30,000 prints.
  state.counters["prints/s"] =
      benchmark::Counter(3.0 * kRecords * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MaskedDataText)->Unit(benchmark::kMillisecond);

}  // namespace
