// A report run: 10,000 records in 100 groups, five framed printables a
// detail band, page header and footer, into the metafile destination of a
// virtual 96-dpi printer, with and without an export filter (pages/s and
// ms per 1,000 records).
#include <benchmark/benchmark.h>

#include <memory>

#include "ExprSupport.h"
#include "DB.h"
#include "Forms.h"
#include "Printers.h"
#include "QuickRpt.h"
#include "RxMemDS.h"
#include "Thread.Printers.h"
#include "UnitInit.h"

namespace {

constexpr int kRecords = 10000;

struct TBenchReport {
  TBenchReport() {
    static bool started = (InitializeUnits(), true);
    (void)started;
    QuickRptInitialization();
    TZvPrinterDestination d = ZvPrinterDestination(u"P96", u"P96 Driver", u"LPT2:", DM_ALLFIELDS);
    d.Papers = {9};
    Backend.Printers = {d};
    Backend.DefaultName = u"P96";
    fOld = ZvSetPrinterBackend(&Backend);
    ThreadPrinter()->Refresh();
    Separator = std::make_unique<TSeparatorScope>(u'.');
    Channels = ReportChannels();
    Space = MakeObj<TTestReportSpace>();
    Space->Context = AppContext();
    ChannelID = Channels->CreateChannel(IRef<IZvObjectSpace>(Space));
    Form = std::make_unique<TForm>(nullptr);
    Data = new TRxMemoryData(Form.get());
    Data->SetName(u"MAIN");
    Data->FieldDefs().Add(u"A", ftInteger);
    Data->FieldDefs().Add(u"B", ftWideString, 20);
    Data->Open();
    for (int i = 0; i < kRecords; ++i) Data->AppendRecord({Variant(i / 100), Variant(UnicodeString(u"Položka"))});
    Rep = new TQuickRep(Form.get());
    Rep->SetParent(Form.get());
    Rep->SetUnits(TQRUnit::MM);
    Rep->SetDataSet(Data);
    Rep->Evaluator()->SetReportChannel(ChannelID);
    auto band = [&](TQRBandType AType, double AHeight) {
      TQRBand* b = Rep->CreateBand(AType);
      b->Size()->SetUnits(TQRUnit::MM);
      b->Size()->SetHeight(AHeight);
      return b;
    };
    band(rbPageHeader, 15);
    band(rbPageFooter, 10);
    auto* group = new TQRGroup(Form.get());
    group->SetParent(Rep);
    group->SetExpression(u"A");
    group->Size()->SetUnits(TQRUnit::MM);
    group->Size()->SetHeight(8);
    group->SetFooterBand(band(rbGroupFooter, 6));
    TQRBand* detail = band(rbDetail, 6);
    for (int i = 0; i < 5; ++i) {
      auto* p = new TQRPrintable(Form.get());
      p->SetParent(detail);
      p->Size()->SetUnits(TQRUnit::MM);
      p->Size()->SetLeft(5 + i * 38);
      p->Size()->SetTop(1);
      p->Size()->SetWidth(34);
      p->Size()->SetHeight(4);
      p->Frame()->SetDrawBottom(true);
    }
  }
  ~TBenchReport() {
    Form.reset();
    Channels->DropChannel(ChannelID);
    Space->Context = nullptr;
    ZvSetPrinterBackend(fOld == &Backend ? nullptr : fOld);
  }
  int Run() {
    Data->First();
    auto* printer = new TQRPrinter(Rep);
    Rep->SetQRPrinter(printer);
    Rep->CreateReport(false);
    return printer->PageCount();
  }
  TZvVirtualPrinterBackend Backend;
  std::unique_ptr<TSeparatorScope> Separator;
  IRef<IZvRepChnlACe> Channels;
  IRef<TTestReportSpace> Space;
  UnicodeString ChannelID;
  std::unique_ptr<TForm> Form;
  TRxMemoryData* Data = nullptr;
  TQuickRep* Rep = nullptr;

 private:
  TZvPrinterBackend* fOld = nullptr;
};

void BM_ReportRun(benchmark::State& state) {
  TBenchReport report;
  TQRExportFilter filter(u"");
  if (state.range(0)) report.Rep->SetExportFilter(&filter);
  int pages = 0;
  for (auto _ : state) pages = report.Run();
  report.Rep->SetExportFilter(nullptr);
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["records/s"] = benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
