// The entity backend through the test backend (memory channel, in-process
// SQLite): reading 100,000 rows of 100 bytes page by page with the execute
// and next-data commands under two byte budgets, and loading a three-level
// entity query tree in one request.
#include <benchmark/benchmark.h>

#include "Backend.Db.Cmds.h"
#include "Backend.Db.h"
#include "TestBackend.h"
#include "TestEntities.h"
#include "UnitInit.h"
#include "iZRLGuids.h"

namespace {

// The work sits in the initializer of a function-local static, which runs the first time control
// reaches it. Later calls, from either benchmark or from the library entering the same benchmark
// again, find the static set and do nothing.
void InitOnce() {
  static bool done = [] {
    InitializeUnits();
    return true;
  }();
  (void)done;
}

struct TRowsFixture {
  // The default member initializers have already run when this body starts, so backend and cls are
  // usable here. They run in declaration order, which is why backend must stay declared above
  // service, whose initializer takes it.
  TRowsFixture() {
    InitOnce();
    auto& sql = *backend->Session(TGUID{})->SQL;
    // The recursive select starts at 1 and adds 1 while x < 100000, so the last row is 100000 and
    // the table holds exactly 100,000 rows, from 'row 1' to 'row 100000'.
    sql.Exec(
        u"create table R(ID INTEGER, T VARCHAR(45));"
        u"with recursive c(x) as (select 1 union all select x + 1 from c where x < 100000)"
        u" insert into R select x, 'row ' || x from c;");
    // The action number 1 and cls are the pair that BM_ActionPages puts into its TActionItem;
    // change them together.
    sql.DefineClass(cls).SetCmdClassAction(1, u"select ID, T from R");
  }
  IRef<IMsg> Send(const IRef<ICmd>& ACmd) { return service->Execute(ACmd, Maybe::Nothing<TSessionConnectionItem>()); }
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestBackendService> service = MakeObj<TTestBackendService>(backend);
  TGUID cls = ZRLGuid::CreateNew();
};

void BM_ActionPages(benchmark::State& state) {
  TRowsFixture f;
  TActionItem item = TActionItem::Create(f.cls, 1, true);
  // The two cases set 4 << 20 = 4,194,304 and 64 << 10 = 65,536 bytes, a factor of 64, so the
  // second spends far more of its time on round trips.
  item.DataSizeLimit = static_cast<int32_t>(state.range(0));
  int64_t rows = 0, pages = 0;
  for (auto _ : state) {
    TActionResult r = IntfCast<IExecuteActionMsg>(f.Send(IRef<ICmd>(TExecuteActionCmd::New(item))))->Result();
    rows += r.Rows->Get()->RowCount();
    ++pages;
    // A result with a non-empty HoldSQLCommandID has more data to fetch. The next command is built
    // from the latest result, so r must be replaced on each pass; the first result with an empty
    // ID ends the reading.
    while (!r.HoldSQLCommandID.empty()) {
      r = IntfCast<IExecuteActionMsg>(f.Send(IRef<ICmd>(TExecuteActionNextDataCmd::New(r))))->Result();
      rows += r.Rows->Get()->RowCount();
      ++pages;
    }
  }
  // Both totals run over all iterations, and kIsRate divides them by the elapsed time, so they
  // must not be divided by the iteration count as well.
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ActionPages)->Arg(4 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

void BM_QueryTreeLoads(benchmark::State& state) {
  InitOnce();
  TTestAppContext app;
  auto backend = MakeObj<TTestBackend>();
  auto pool = MakeObj<TTestServicePool>();
  auto factory = MakeObj<TTestObjectFactory>();
  factory->Backend = backend;
  app.Register(IZvServicePoolACe::IID, pool);
  app.Register(IZvObjectFactoryACe::IID, factory);
  auto& sql = *backend->Session(TGUID{})->SQL;
  sql.Exec(
      u"create table ORD(ID VARCHAR(10), FIRM VARCHAR(10));"
      u"create table FIRMS(ID VARCHAR(10), ADDRESS VARCHAR(10), NAME VARCHAR(20));"
      u"create table ADDR(ID VARCHAR(10), CITY VARCHAR(20));"
      u"insert into ORD values('0000000001', '0000000011');"
      u"insert into FIRMS values('0000000011', '0000000021', 'Alfa');"
      u"insert into ADDR values('0000000021', 'Brno');");
  auto space = MakeObj<TTestEntitySpace>();
  TGUID classes[3], persist[3];
  const char16_t* tables[3] = {u"ORD", u"FIRMS", u"ADDR"};
  // One index ties together a table, its entity class and the persistent class whose select reads
  // it; the queries below rely on the order 0 = ORD, 1 = FIRMS, 2 = ADDR.
  for (int i = 0; i < 3; ++i) {
    classes[i] = ZRLGuid::CreateNew();
    persist[i] = ZRLGuid::CreateNew();
    sql.DefineClass(persist[i]).CmdSelect = u"select * from " + UnicodeString(tables[i]) + u" where ID = :ID";
    space->AddClass(classes[i], persist[i]);
  }
  // The tree is built from the leaf upwards because each query takes the nested one as a field.
  // Loading order 0000000001 leads to firm 0000000011 and from there to address 0000000021, one
  // row per table.
  auto address = EntityQuery::New(classes[2], persist[2], {});
  auto firm = EntityQuery::New(classes[1], persist[1], {EntityQuery::NewField(u"Address", address)});
  auto order = EntityQuery::New(classes[0], persist[0], {EntityQuery::NewField(u"Firm", firm)});
  TMaybe<TSessionConnectionItem> none = Maybe::Nothing<TSessionConnectionItem>();
  for (auto _ : state) {
    IRef<IEntityValues> v =
        Run::Op(app.Context(), none, Op::LoadEntity(IRef<IZvObjectSpace>(space), order, u"0000000001"));
    benchmark::DoNotOptimize(v);
  }
  state.counters["loads/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // This stands after the loop, so its cost is not timed and it does not come between two loads.
  ZvBackendRunClearThreadVars();
}
BENCHMARK(BM_QueryTreeLoads);

}  // namespace
