// A generated ČSOB MT940 statement through the whole receive path of the
// driver: file bytes in, the host's UTF-16LE statement XML out (the
// ReceiveBankStatement and GetReceivedData exports). Reports statement
// lines per second and the peak resident size of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>

#include "UnitInit.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uMultiCashDriver.h"

namespace {
// Writes the file once per transaction count; answers its name and line count.
std::string MakeFile(int ATransactions, int64_t& ALines) {
  const std::string name = "/tmp/olvar-bench-mt940-" + std::to_string(ATransactions) + ".sta";
  ALines = 7 + 2 * static_cast<int64_t>(ATransactions);
  struct stat st {};
  if (stat(name.c_str(), &st) == 0) return name;
  std::ofstream o(name, std::ios::binary);
  o << "{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n:20:STMT\r\n:25:0300/0000123456789\r\n"
       ":28C:00045/001\r\n:60F:C240130CZK1000,00\r\n";
  for (int i = 0; i < ATransactions; ++i) {
    o << ":61:2401310131" << (i % 2 ? "D" : "C") << (i % 10000) << ",50NTRFNONREF//" << i << "\r\n"
      << ":86:111?20" << (100 + i % 900) << "/0300?21VS:" << (200000 + i) << "?22SS:?23KS:0308?24Platba " << i
      << "\r\n";
  }
  o << ":62F:C240131CZK1000,00\r\n:64:C240131CZK1000,00\r\n-}";
  return name;
}

void BM_MT940Receive(benchmark::State& state) {
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  int64_t lines = 0;
  const std::string file = MakeFile(static_cast<int>(state.range(0)), lines);
  TZvMultiCashDriver d;
  d.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbCSOB_CZ));
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
  const UnicodeString f = U16(file);
  CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
  // One receive before the timing: the host's answer buffer and the
  // driver's received-data buffer are then allocated, as they are in a host
  // that receives statements over and over. The cold call is reported apart.
  TBytes out;
  {
    const auto t0 = std::chrono::steady_clock::now();
    const int32_t n = CFxHBDExports::ReceiveBankStatement(&d);
    if (n <= 0) {
      state.SkipWithError("receive failed");
      return;
    }
    out.resize(size_t(n));
    CFxHBDExports::GetReceivedData(&d, out.data(), n);
    state.counters["cold_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  struct rusage before {};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    const int32_t n = CFxHBDExports::ReceiveBankStatement(&d);
    if (n <= 0) {
      state.SkipWithError("receive failed");
      break;
    }
    out.resize(size_t(n));
    benchmark::DoNotOptimize(CFxHBDExports::GetReceivedData(&d, out.data(), n));
  }
  state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  // Minor page faults of one receive in the steady state: on a virtual
  // machine each costs microseconds, so they show what memory the path
  // touches anew every time.
  state.counters["faults"] = double(ru.ru_minflt - before.ru_minflt) / double(state.iterations());
  state.counters["peak_MiB"] = double(ru.ru_maxrss) / 1024.0;
  state.counters["xml_MiB"] = double(out.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MT940Receive)->Arg(100000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The counter-account of a row in its national form, as every row of a
// Czech statement forms it: 0 a short national account, 1 one with a
// prefix, 2 a Czech IBAN.
void BM_MT940FormatBankAccount(benchmark::State& state) {
  static const UnicodeString kAccounts[] = {u"414003/0300", u"19-2000145399/0800", u"CZ6508000000192000145399"};
  const UnicodeString& account = kAccounts[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(TZvCustomMT940Parser::FormatBankAccount(account));
}
BENCHMARK(BM_MT940FormatBankAccount)->DenseRange(0, 2);
}  // namespace
