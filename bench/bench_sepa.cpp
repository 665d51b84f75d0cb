// An order of 10,000 rows through the driver's send path: once all SEPA
// rows into one pain.001.001.03 file, once all local rows into the domestic
// order file. The peak resident size of the process is reported beside the
// rate. Apart, the reading of the SEPA order's bytes into its rows alone:
// in one pass, and in parts on several threads.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "UnitInit.h"
#include "uHBDExports.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uSEPADriverServices.h"

namespace {
// Order builds this many rows, BM_ReadOrder checks that as many come back, and the item rates
// multiply by it, so changing it keeps all three in step.
constexpr int kRows = 10000;

// Builds the order's XML as UTF-8 text in memory. The header is the same for both kinds; ASEPA
// only picks the currency, country and target fields of the rows.
std::string Order(bool ASEPA) {
  std::string xml =
      "<PaymentOrder><CompanyName>Firma s.r.o.</CompanyName><LocalCountryCode>CZ</LocalCountryCode>"
      "<BankAccount><BankAccount>19-123456789/0800</BankAccount><CurrencyCode>EUR</CurrencyCode>"
      "<SwiftCode>GIBACZPX</SwiftCode></BankAccount><CompanyAddress><Street>Hlavní 1</Street><City>Praha</City>"
      "</CompanyAddress><Rows>";
  for (int i = 0; i < kRows; ++i) {
    // Numbers vary by row: i = 0 gives position 1, amount 100.25 and symbol 100000; the last, i =
    // 9999, gives position 10000, amount 10099.25 and symbol 109999.
    xml += "<Row><Position>" + std::to_string(i + 1) + "</Position><Amount>" + std::to_string(100 + i) +
           ".25</Amount><DueDate>20240603</DueDate><VarSymbol>" + std::to_string(100000 + i) +
           "</VarSymbol><Description>Úhrada faktury " + std::to_string(i) + "</Description>";
    // A SEPA row carries an IBAN and a company with its address, a local row just an account with
    // a bank code and a payment type, so the two orders differ in bytes per row as well. The &amp;
    // makes the reader decode an entity in each SEPA row.
    xml += ASEPA ? "<CurrencyCode>EUR</CurrencyCode><CountryCode>DE</CountryCode><SwiftCode>DEUTDEFF</SwiftCode>"
                   "<TargetBankAccount>DE89370400440532013000</TargetBankAccount>"
                   "<TargetCompany><Name>Müller &amp; Söhne</Name><Street>Hauptstraße 5</Street>"
                   "<City>Berlin</City><Country>DE</Country></TargetCompany>"
                 : "<CurrencyCode>CZK</CurrencyCode><CountryCode>CZ</CountryCode>"
                   "<TargetBankAccount>987654321/1100</TargetBankAccount><PaymentType>1</PaymentType>";
    xml += "</Row>";
  }
  return xml + "</Rows></PaymentOrder>";
}

// Deletes the files directly in dir. The path is joined without a separator, so dir must end in a
// slash. Names starting with a dot are passed over, which also leaves out the "." and ".."
// entries; a folder that can't be opened is left as it is.
void Clear(const std::string& dir) {
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') unlink((dir + e->d_name).c_str());
    closedir(d);
  }
}

// Shared body of the two send benchmarks: sets up a driver that exports into a temporary folder,
// then times SendPaymentOrder on the same XML bytes again and again.
void Send(benchmark::State& state, bool ASEPA) {
  // mkdtemp replaces the six X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char tmpl[] = "/tmp/olvar-bench-sepa-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/";
  // The units register the parameter classes and the SEPA writer.
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  // Stands outside the once-only guard above because the end of this function sets the driver's
  // SEPA writer to null; the next run has to register it anew.
  uSEPADriverServices_Initialize();
  TZvMultiCashDriver driver;
  driver.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::ExportPath, UTF8ToString(dir));
  HBDSetParamStr(*p, HBDKey::SEPAExportFileExt, u"XML");
  HBDSetParamStr(*p, HBDKey::SEPAOrderMode, IntToStr(hbsmSEPAForEU));
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbKB_CZ));
  // InitDriverProperties takes the parameters as a block of bytes, so they are saved to a stream
  // first.
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&driver, ms.Memory(), int32_t(ms.Size()));
  const std::string xml = Order(ASEPA);
  for (auto _ : state) {
    const int32_t ok =
        CFxHBDExports::SendPaymentOrder(&driver, reinterpret_cast<const uint8_t*>(xml.data()), int32_t(xml.size()));
    // SkipWithError does not leave the loop body: the folder is still cleared, and the loop ends
    // at its next check.
    if (ok != 1) state.SkipWithError("send failed");
    // Deleting the exported files is kept out of the measured time, and each pass starts with an
    // empty folder.
    state.PauseTiming();
    Clear(dir);
    state.ResumeTiming();
  }
  // rmdir removes only an empty folder, which the Clear in each pass provides for.
  rmdir(dir.c_str());
  state.SetItemsProcessed(state.iterations() * kRows);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark of the whole process, so a
  // benchmark run later reports at least the peak of those before it.
  state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
  TZvMultiCashDriver::SetSEPAWriter(nullptr);
}

// Times the two reading steps, bytes into the order and then its XML into rows, with no driver and
// no file involved. Real time is used because the calling thread's CPU time would not show the
// work of the others.
void BM_ReadOrder(benchmark::State& state) {
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  const std::string xml = Order(true);
  // With SIZE_MAX no order is large enough to be split, so argument 0 reads in one pass; argument
  // 1 sets 0, the value also put back at the end.
  TZvHBDPaymentOrder::SetPartRows(state.range(0) ? 0 : SIZE_MAX);
  for (auto _ : state) {
    TZvHBDPaymentOrder order;
    order.LoadFromBuffer(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), true);
    order.LoadFromXML(order.XML());
    // Guards the figure: a reading in parts that dropped or doubled a row would otherwise just
    // look like a different speed.
    if (order.RowCount() != kRows) state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(order.RowCount());
  }
  TZvHBDPaymentOrder::SetPartRows(0);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * int64_t(xml.size()));
}

void BM_SendPain001(benchmark::State& state) { Send(state, true); }
void BM_SendDomestic(benchmark::State& state) { Send(state, false); }
}  // namespace

BENCHMARK(BM_SendPain001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendDomestic)->Unit(benchmark::kMillisecond);
// 0: in one pass; 1: in parts on several threads.
BENCHMARK(BM_ReadOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
