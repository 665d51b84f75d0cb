// Expressions: one prepared «[A]*2+[B]/3-1» evaluated over a row of a
// memory table (evaluations/s), Calculate of it per call (compile and
// evaluate), compiling a 1 KB expression, and the same arithmetic in plain
// C++ over the same fields as the floor.
#include <benchmark/benchmark.h>

#include <memory>

#include "DB.h"
#include "RxMemDS.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "qrexpr.h"
#include "uRepChnl.h"

namespace {

struct TBenchWorld {
  TBenchWorld() {
    InitializeUnits();
    if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) ZvRegisterReportChannels(AppContext());
    channel = ZvGetExtension<IZvRepChnlACe>(AppContext())->CreateChannel(nullptr);
    table = std::make_unique<TRxMemoryData>(nullptr);
    table->SetName(u"T");
    table->FieldDefs().Add(u"A", ftFloat);
    table->FieldDefs().Add(u"B", ftInteger);
    table->Open();
    // The one row stays current after Post, so evaluators and BM_HandWritten read A = 12.5 and B =
    // 7 without moving the cursor.
    table->Append();
    table->FieldByName(u"A")->SetAsFloat(12.5);
    table->FieldByName(u"B")->SetAsInteger(7);
    table->Post();
    // The list holds a bare pointer to the table. Members are destroyed in reverse order, so sets,
    // declared last, goes before the table does.
    sets = CFxCollectionsFactory<TDataSet*>::NewList();
    sets->Add(table.get());
  }
  UnicodeString channel;
  std::unique_ptr<TRxMemoryData> table;
  IRef<IZvList<TDataSet*>> sets;
};

TBenchWorld& World() {
  static TBenchWorld w;
  return w;
}

// With the row above this is 12.5 * 2 + 7 / 3 - 1, about 26.33. The fields carry no table name, so
// they are looked up through the data sets given to the evaluator.
const char16_t* const kExpr = u"[A]*2+[B]/3-1";

void BM_EvaluatePrepared(benchmark::State& state) {
  TQREvaluator ev;
  ev.SetReportChannel(World().channel);
  ev.SetDataSetsList(World().sets);
  // Compiling happens once, before the loop; each pass then only evaluates the prepared form.
  ev.Prepare(kExpr);
  for (auto _ : state) benchmark::DoNotOptimize(ev.Value().dblResult);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluatePrepared)->Iterations(1000000);

void BM_Calculate(benchmark::State& state) {
  TQREvaluator ev;
  ev.SetReportChannel(World().channel);
  ev.SetDataSetsList(World().sets);
  for (auto _ : state) benchmark::DoNotOptimize(ev.Calculate(kExpr).dblResult);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calculate);

void BM_Compile1KB(benchmark::State& state) {
  UnicodeString text = u"[A]";
  // The three terms add 6, 8 and 16 characters in turn. From the initial 3, 34 rounds of 30 reach
  // 1,023, still below the limit, and one more term ends the text at 1,029.
  for (int i = 0; text.size() < 1024; ++i)
    text += i % 3 == 0 ? u"+[B]*2" : i % 3 == 1 ? u"-([A]/3)" : u"+IF(1=1,'x','y')";
  TQREvaluator ev;
  ev.SetReportChannel(World().channel);
  ev.SetDataSetsList(World().sets);
  for (auto _ : state) {
    // The IF term gives a string among numbers, which does not matter here because the value is
    // never asked for.
    ev.Prepare(text);
    benchmark::DoNotOptimize(ev.GetFifo());
  }
  // A UTF-16 unit takes two bytes, so one pass counts as 2,058 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_Compile1KB);

void BM_HandWritten(benchmark::State& state) {
  TField* a = World().table->FieldByName(u"A");
  TField* b = World().table->FieldByName(u"B");
  // Dividing by 3.0 keeps the fraction: 7 / 3.0 is about 2.33, where integer division would give
  // 2. The fields are looked up before the loop, so only the reads and the arithmetic are timed.
  for (auto _ : state) benchmark::DoNotOptimize(a->AsFloat() * 2 + b->AsLargeInt() / 3.0 - 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandWritten);

}  // namespace
