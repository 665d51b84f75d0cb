// A generated camt.053 statement through the whole receive path: file
// bytes to the statement object. The peak resident size of the
// process is reported beside the rate.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "BenchCamtFile.h"
#include "UnitInit.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uSEPAStatementImport.h"

namespace {

void BM_CamtReceive(benchmark::State& state) {
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  const int entries = int(state.range(0));
  const std::string file = BenchCamtFile(entries);
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  HBDSetParamInt(*settings, HBDKey::Bank, hbbCSOB_CZ);
  HBDSetParamInt(*settings, HBDKey::ImportEncoding, 1);
  HBDSetParamStr(*settings, HBDKey::SEPAImportPath, u"/tmp");
  HBDSetParamStr(*extra, HBDKey::ImportFile, UTF8ToString(file));
  int rows = 0;
  for (auto _ : state) {
    TZvHBDBankStatement statement;
    CFxSEPAStatementImport::ReceiveBankStatement(statement, *settings, *extra);
    rows = statement.RowCount();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.SetItemsProcessed(state.iterations() * entries);
  state.counters["rows"] = rows;
  state.counters["peak_MiB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_CamtReceive)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
