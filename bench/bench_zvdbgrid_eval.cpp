// Computed columns of the framework grid: the evaluation of one frame of
// 40 rows x 10 computed columns over an object data set of test firms,
// with the result cache warm and with no cache, and the cache alone:
// additions and lookups over 1,000,000 keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "../tests/cmpl_dbgrid/ExtenderObjects.h"
#include "Forms.h"
#include "iAppContext.h"
#include "uAppContext.h"
#include "uEvalObj.h"
#include "uObjects.h"
#include "uRepChnl.h"
#include "uZvDBGrid.h"

namespace {

constexpr int kFrameRows = 40;
constexpr int kFrameColumns = 10;

// Counts the names the evaluator reads.
class TBenchCounter : public TInterfacedObject, public virtual TZvQREvaluator::IZvCalculateVariable {
 public:
  // The counter answers for the variable interface itself; any other identifier falls through to
  // the base class.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<TZvQREvaluator::IZvCalculateVariable>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // Never resolves a name: the result stays untouched and false goes back, so the counter observes
  // each request put to it without supplying a value.
  bool CalculateVariable(const UnicodeString&, TQREvResult&) override {
    ++Count;
    return false;
  }
  int64_t Count = 0;
};

// The cache size can only be given through the configuration, so a small ZELVO.CFG is written and
// loaded. The process id in the path keeps two runs at the same time from overwriting each other's
// file. Each call replaces the configuration of the one before, for the whole process.
void UseCacheSize(int ASize) {
  const std::string d = "/tmp/olvar_bench_cfg_" + std::to_string(getpid());
  std::filesystem::create_directories(d);
  TStringList cfg;
  cfg.SetText(u"[Client]\r\nUserDefinedColumnsCache=" + IntToStr(ASize) + u"\r\n[Server]\r\n");
  cfg.SaveToFile(UTF8ToString(d) + u"/ZELVO.CFG");
  LoadConfiguration(UTF8ToString(d) + u"/");
}

// The grid is created with the form as its owner, so Grid and Columns are plain pointers that must
// not be deleted here. The space handler captures this, so a rig must stay at its address once
// built. Members are destroyed in reverse order: the data source goes before the rows it points
// to, and the form last.
struct TFrameRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  IRef<TExtSpace> Space = MakeObj<TExtSpace>();
  std::vector<IRef<TExtFirm>> Firms;
  std::unique_ptr<TExtRows> Rows;
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvDBGrid* Grid;
  std::vector<TZvColExtender*> Columns;
  IRef<TBenchCounter> Counter = MakeObj<TBenchCounter>();

  explicit TFrameRig(int ACacheSize) {
    // Process-wide set-up, run once however many rigs are built. It has to come before the first
    // firm object, whose class structure is registered here.
    static bool started = [] {
      if (!AppContext()) CreateAppContext();
      uZvDBGridInitialization();
      TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
      Supports<IZvApplicationContextInternals>(AppContext())
          ->RegisterExtension(IZvRepChnlACe::IID, ZvNewReportChannelsACe());
      return true;
    }();
    (void)started;
    // ACacheSize is in force only while this constructor runs; its last statement puts 150 back,
    // so a rig built with 0 leaves no setting behind for the next one.
    UseCacheSize(ACacheSize);
    for (int i = 1; i <= kFrameRows; ++i) {
      IRef<TExtFirm> f = MakeObj<TExtFirm>(Space.get(), kTestFirmClass);
      const UnicodeString n = IntToStr(i);
      // Pads the number to ten characters: 7 becomes 0000000007 and 40 becomes 0000000040, so each
      // row has its own identifier of equal length.
      f->Oid = UnicodeString(10 - n.size(), u'0') + n;
      f->Put(1, dtString, u"Name", u"Firma " + n);
      f->Put(5, dtString, u"Code", u"C" + n);
      f->Put(3, dtFloat, u"Amount", IntToStr(i * 10));
      f->SetStateForTest(0);
      Firms.push_back(f);
    }
    Rows = std::make_unique<TExtRows>(IRef<IZvObjectSpace>(Space), Firms, std::vector<UnicodeString>{u"Code"});
    Rows->Open();
    Source->SetDataSet(Rows.get());
    Form->SetBounds(0, 0, 1200, 1000);
    Grid = new TZvDBGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1180, 980);
    Grid->OnGetObjectSpace = [this](TObject*) { return IRef<IZvObjectSpace>(Space); };
    Grid->SetDataSource(Source.get());
    const char16_t* expressions[] = {u"[Name]", u"[Code]", u"[Amount]", u"[Amount] * 2", u"[Name] + '!'"};
    for (int c = 0; c < kFrameColumns; ++c) {
      // Add gives the new item in its general type; asking ZvColumns for the same index gives it
      // as a TZvColumn, which has the extender.
      TZvColumn* col = Grid->ZvColumns()->Items(Grid->ZvColumns()->Add()->Index());
      TZvColExtender* e = col->ColExtender();
      e->SetActive(true);
      e->SetColumnType(udtCounted);
      // Ten columns over five expressions use each twice: columns 0 and 5 both show [Name],
      // columns 3 and 8 both compute [Amount] * 2.
      e->SetExpression(expressions[c % 5]);
      Columns.push_back(e);
    }
    // Goes in at index 0, ahead of the evaluators already listed.
    Grid->GetEvaluator()->VariableEvaluators()->Insert(0, IRef<TZvQREvaluator::IZvCalculateVariable>(Counter));
    UseCacheSize(150);
  }
  // One frame: every computed cell of every row, rows as the paint visits
  // them.
  void Frame(bool AColumns) {
    // Starts from First, so a frame can follow another that ended at Eof. The values belong to the
    // current row, hence the row loop outside and the columns inside: 40 x 10 = 400 values.
    // Handing each text's size to DoNotOptimize keeps the compiler from dropping the call.
    for (Rows->First(); !Rows->Eof(); Rows->Next())
      if (AColumns)
        for (TZvColExtender* e : Columns) benchmark::DoNotOptimize(e->GetDisplayValue(nullptr).Data.size());
  }
};

void BM_ComputedFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  // Static, because the library may enter this function several times while it settles the
  // iteration count. Both rigs are built on the first entry, whichever size is asked for, and
  // outside the timed loop.
  static TFrameRig warm(150), none(0);
  TFrameRig& rig = size ? warm : none;
  rig.Frame(true);  // warms the cache
  // Read after the warming frame, so that frame's calls stay out of the average.
  const int64_t before = rig.Counter->Count;
  for (auto _ : state) rig.Frame(true);
  // An average over the timed frames: 4000 counted calls in 10 iterations give 400.
  state.counters["evaluator calls/frame"] =
      static_cast<double>(rig.Counter->Count - before) / static_cast<double>(state.iterations());
  state.SetLabel(size ? "cache warm (150)" : "no cache (0)");
}
BENCHMARK(BM_ComputedFrame)->Arg(150)->Arg(0)->Unit(benchmark::kMillisecond);

// The walk over the 40 rows alone, for comparison.
void BM_ComputedFrameRowsOnly(benchmark::State& state) {
  // A rig of its own; with AColumns false no computed value is asked for, so the time is that of
  // moving through the data set.
  static TFrameRig rig(150);
  for (auto _ : state) rig.Frame(false);
}
BENCHMARK(BM_ComputedFrameRowsOnly)->Unit(benchmark::kMillisecond);

// Identifiers as the framework makes them (leading zeros: they share
// their first three characters) or spread over the first characters.
std::vector<UnicodeString> Keys(bool ASpread) {
  std::vector<UnicodeString> keys;
  keys.reserve(1000000);
  const char16_t* digits = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int i = 0; i < 1000000; ++i) {
    UnicodeString k(10, u'0');
    unsigned v = static_cast<unsigned>(i);
    // Writes i in base 36 from the right and stops once nothing is left: 0 stays ten zeros, 36
    // gives 0000000010. As 36^4 = 1,679,616 exceeds the key count, at most the last four places
    // change.
    for (int p = 9; p >= 0 && v; --p, v /= 36) k[static_cast<size_t>(p)] = digits[v % 36];
    // Reversing moves the changing digits to the front, 0000000010 becoming 0100000000, and keeps
    // the keys distinct.
    if (ASpread) std::reverse(k.begin(), k.end());
    keys.push_back(k);
  }
  return keys;
}

const std::vector<UnicodeString>& KeysOf(bool ASpread) {
  // Both lists are built at the first call, whichever is wanted, and then shared by the cache
  // benchmarks, so their cost falls before the timed loops.
  static const std::vector<UnicodeString> plain = Keys(false), spread = Keys(true);
  return ASpread ? spread : plain;
}

// state.range(0): slots; range(1): spread keys.
void BM_CacheAddResult(benchmark::State& state) {
  const std::vector<UnicodeString>& keys = KeysOf(state.range(1) != 0);
  // One cache serves all iterations of a run: from the second pass on, the keys are added to what
  // the earlier pass left.
  TZvQREvResultCache cache(static_cast<int32_t>(state.range(0)));
  TZvEvalDisplayResult value;
  value.Data = u"Firma 1";
  for (auto _ : state)
    for (const UnicodeString& k : keys) cache.AddResult(k, 1, 0, value);
  // One item is one key, so the reported rate is additions per second, not passes.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.SetLabel(state.range(1) ? "spread identifiers" : "framework identifiers");
}
BENCHMARK(BM_CacheAddResult)->Args({150, 0})->Args({150, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

void BM_CacheValueResultOf(benchmark::State& state) {
  const std::vector<UnicodeString>& keys = KeysOf(state.range(1) != 0);
  const int32_t size = static_cast<int32_t>(state.range(0));
  TZvQREvResultCache cache(size);
  TZvEvalDisplayResult value;
  value.Data = u"Firma 1";
  // The cache is filled before timing, with the same two numbers after the key as the lookups
  // below pass.
  for (const UnicodeString& k : keys) cache.AddResult(k, 1, 0, value);
  int64_t hits = 0;
  for (auto _ : state) {
    TQREvResultCacheFoundState found;
    for (const UnicodeString& k : keys) {
      benchmark::DoNotOptimize(cache.ValueResultOf(k, 1, 0, found));
      // The lookup reports through found, so it is read after the call; only cfsValid counts as a
      // hit, adding 1.
      hits += found == cfsValid;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  // Share of all lookups: 300 hits in two passes over 1,000,000 keys give 0.00015.
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * keys.size());
  state.SetLabel(state.range(1) ? "spread identifiers" : "framework identifiers");
}
BENCHMARK(BM_CacheValueResultOf)->Args({150, 0})->Args({150, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
