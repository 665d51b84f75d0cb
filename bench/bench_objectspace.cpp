// The object space over the test backend (memory channel, in-process
// SQLite): 100,000 rows read through a persist action's Execute and
// ReadLine in blocks of 4 MiB and of 64 KiB (rows per second), a repeated
// Execute(true) answered by the query cache (executions per second), and
// BOLoad answered by the object cache or missing it (loads per second).
#include <benchmark/benchmark.h>

#include "ObjectSpaceSupport.h"
#include "UnitInit.h"
#include "uPersistAction.h"
#include "uZelvoClientACe.h"

namespace {

// The IDs only have to differ from each other: the fixture opens its space on the first, and the
// second names the class of both the SQL actions and the loadable object.
const TGUID kConnection{0xBE0C0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
const TGUID kRowsClass{0xBE0C0002, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

// Holds an application context, the test backend registered in it and one object space opened over
// them. Each benchmark function builds its own, and the library may call a function several times
// to settle the iteration count, so the table is made again for each call, outside the timed loop.
struct TSpaceFixture {
  TSpaceFixture() {
    // The function-local static runs the unit initialization once per process, however many
    // fixtures are built.
    static bool once = [] {
      InitializeUnits();
      return true;
    }();
    (void)once;
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    world.PlugInto(*factory);
    // BM_BOLoad loads this object by the same number, so the two literals must stay equal.
    world.DefineObjects(kRowsClass, {u"0000000001"});
    app.Register(IZvBackendServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvBackendServiceFactoryACe::IID, IRef<IZvApplicationContextExtension>(serviceFactory));
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
    app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(client));
    os = MakeObj<TZvObjectSpace>(app.Context(), true);
    os->Open(kConnection, u"", false);
    // The SQL session is found through the ID of the open connection, so Open has to come first.
    TTestSQLSession& sql = *backend->Session(os->GetConnection()->GetSessionID())->SQL;
    // The recursive query counts from 1: 99999 still passes x < 100000 and yields 100000, which
    // yields nothing more. R thus holds exactly 100,000 rows, from 'row 1' to 'row 100000'.
    sql.Exec(
        u"create table R(ID INTEGER, T VARCHAR(45));"
        u"with recursive c(x) as (select 1 union all select x + 1 from c where x < 100000)"
        u" insert into R select x, 'row ' || x from c;");
    // The codes are those passed to Action(): 1 reads the whole table, 2 only the 20 rows with ID
    // 1 to 20.
    auto& d = sql.DefineClass(kRowsClass);
    d.SetCmdClassAction(1, u"select ID, T from R");
    d.SetCmdClassAction(2, u"select ID, T from R where ID <= 20");
  }
  // The space is disposed and released here, while the context, pool and backend it was opened
  // over still exist; members go only after this body. The query caching setting is no member, so
  // the 1 set by BM_ExecuteFromQueryCache would otherwise outlast the fixture.
  ~TSpaceFixture() {
    os->Dispose();
    os = nullptr;
    ZvSetQueryCachingForTesting(-1);
    ZvBackendRunClearThreadVars();
  }
  // Every call makes a new action on the shared space, so no result state is carried from one
  // execution to the next inside the action itself.
  IRef<TZvFastPersistAction> Action(int32_t ACode, int32_t ALimit) {
    TActionItem item = TActionItem::Create(kRowsClass, ACode, true);
    item.DataSizeLimit = ALimit;
    return MakeObj<TZvFastPersistAction>(app.Context(), IRef<IZvObjectSpace>(os), item);
  }

  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  // Built from backend, so it must stay declared after it; members are initialized in order of
  // declaration.
  IRef<TTestServiceFactory> serviceFactory = MakeObj<TTestServiceFactory>(backend);
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TZvZelvoClientACE> client = MakeObj<TZvZelvoClientACE>();
  TTestBusinessWorld world{nullptr};
  IRef<TZvObjectSpace> os;
};

void BM_ReadRows(benchmark::State& state) {
  TSpaceFixture f;
  int64_t rows = 0;
  for (auto _ : state) {
    // Making and executing the action is timed along with the reading. rows adds up over all
    // iterations, and kIsRate divides the sum by the elapsed time.
    auto a = f.Action(1, static_cast<int32_t>(state.range(0)));
    a->Execute(false);
    while (a->ReadLine()) ++rows;
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
// The arguments are byte limits: 4 << 20 is 4,194,304 and 64 << 10 is 65,536.
BENCHMARK(BM_ReadRows)->Arg(4 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

void BM_ExecuteFromQueryCache(benchmark::State& state) {
  TSpaceFixture f;
  ZvSetQueryCachingForTesting(1);
  f.os->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>({oscPersistActionExecute}), [&] {
    // This first execution runs before the loop starts, so its cost stays out of the timing.
    f.Action(2, 0)->Execute(true);
    for (auto _ : state) {
      auto a = f.Action(2, 0);
      a->GetInputParams()->NewStrData(u"ActualDate", u"2026-12-15");
      a->Execute(true);
      benchmark::DoNotOptimize(a->ReadLine());
    }
  });
  state.counters["executions/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExecuteFromQueryCache);

// Arg 1: answered by the object cache; 0: every load makes and loads a
// new object.
void BM_BOLoad(benchmark::State& state) {
  TSpaceFixture f;
  const bool hit = state.range(0) != 0;
  // The whole loop runs inside one UseCache call, so entering and leaving it is not measured. The
  // cache type is named for both arguments; only the flag given to Load differs.
  f.os->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>({oscInstanceLoadedBusinessObject}), [&] {
    for (auto _ : state) {
      IRef<IZvBusinessObject> bo = f.os->Load(kRowsClass, u"0000000001", true, hit ? sbocEnable : sbocDisable);
      benchmark::DoNotOptimize(bo);
    }
  });
  state.counters["loads/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BOLoad)->Arg(1)->Arg(0);

}  // namespace
