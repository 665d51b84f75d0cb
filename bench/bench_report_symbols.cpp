// The symbol controls: 5,000 records each printing an EAN-13 barcode and a
// QR code from data fields (records/s), once with a new QR text in every
// record and once with one text throughout (the symbol cache hit), into
// the metafile destination of a virtual 96-dpi printer.
#include <benchmark/benchmark.h>

#include "QRBarCode.h"
#include "QRCtrls.h"
#include "ReportBench.h"

namespace {

void BM_BarcodeAndQRFromFields(benchmark::State& state) {
  constexpr int kRecords = 5000;
  const bool sameText = state.range(0) != 0;
  TBenchReportBase report;
  report.Data->FieldDefs().Add(u"EAN", ftWideString, 20);
  report.Data->FieldDefs().Add(u"QR", ftWideString, 80);
  report.Data->Open();
  for (int i = 0; i < kRecords; ++i) {
    UnicodeString ean = IntToStr(400638133000LL + i);  // twelve digits: the check digit is added
    UnicodeString qr = sameText ? UnicodeString(u"SPD*1.0*ACC:CZ6508000000192000145399*CC:CZK")
                                : u"SPD*1.0*ACC:CZ6508000000192000145399*AM:" + IntToStr(100 + i) + u".00*CC:CZK";
    report.Data->AppendRecord({Variant(i), Variant(u"x"), Variant(ean), Variant(qr)});
  }
  report.Rep->SetDataSet(report.Data);
  TQRBand* detail = report.Band(rbDetail, 22);
  auto* ean = new TQRDbBarCode(report.Form.get());
  ean->SetParent(detail);
  ean->Size()->SetUnits(TQRUnit::MM);
  ean->Size()->SetLeft(5);
  ean->Size()->SetTop(1);
  ean->Size()->SetWidth(40);
  ean->Size()->SetHeight(20);
  ean->SetChecksum(true);
  ean->SetDataSet(report.Data);
  ean->SetDataField(u"EAN");
  auto* qr = new TQRDBQrCode(report.Form.get());
  qr->SetParent(detail);
  qr->Size()->SetUnits(TQRUnit::MM);
  qr->Size()->SetLeft(60);
  qr->Size()->SetTop(1);
  qr->Size()->SetWidth(20);
  qr->Size()->SetHeight(20);
  qr->SetDataSet(report.Data);
  qr->SetDataField(u"QR");
  int pages = 0;
  for (auto _ : state) pages = report.Run();
  state.counters["pages"] = pages;
  state.counters["records/s"] = benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BarcodeAndQRFromFields)->Arg(0)->Arg(1)->ArgName("sameQR")->Unit(benchmark::kMillisecond);

}  // namespace
