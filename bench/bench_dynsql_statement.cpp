// The statement's build from a large stored definition: 5 data sets, 300
// fields, 400 conditions, 200 keys and 10 aliases of classes with 20
// persistent fields each, from opening the definition to the controller's
// defaults, and its release.
#include <benchmark/benchmark.h>

#include "DynSqlStatementSupport.h"
#include "TestBackend.h"
#include "UnitInit.h"
#include "iDBTypes.h"

namespace {

const TGUID kBenchDefinition{0x5B5B0001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x01}};

TGUID BenchClass(int AIndex) {
  return TGUID{0x5B5B0100u + static_cast<uint32_t>(AIndex), 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x10}};
}

struct StatementBenchRig {
  TTestAppContext app;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  IRef<TTestStatementSpace> space = MakeObj<TTestStatementSpace>(app.Context());
  StatementBenchRig() {
    static const bool up = (InitializeUnits(), true);
    (void)up;
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    classes->Makers.emplace_back(ZvDefaultDynSqlControllerCLSID,
                                 [] { return IRef<IInterface>(MakeObj<TTestStatementController>()); });
    for (int c = 0; c < 10; ++c) {
      classes->Known.insert(ZRLGuid::Pack(BenchClass(c)));
      TTestStatementClassObject* o = space->Object(BenchClass(c));
      for (int f = 0; f < 20; ++f) o->Field(u"F" + IntToStr(f), f + 1, ZvFieldKinds({fkPersistent}));
    }
    TZvDynamicSQLDescriptor d(app.Context());
    d.Open(kBenchDefinition, toWriteOnly);
    d.Name = u"Bench";
    for (int s = 0; s < 5; ++s) {
      TZvDynamicSQLDatasetDesc* ds = d.NewDataSet();
      ds->Name = s == 0 ? UnicodeString(u"MAIN") : u"D" + IntToStr(s);
      ds->SQL = u"SELECT A.ID FROM T" + IntToStr(s) + u" A {JOIN} WHERE 1=1 {WHERE} {ORDERBY}";
      if (s > 0) ds->Master = u"MAIN";
      for (int f = 0; f < 60; ++f) {
        TZvDynamicSQLFieldDesc* field = ds->NewField();
        field->FieldName = u"FLD" + IntToStr(f);
        field->Expression = u"A.FLD" + IntToStr(f);
      }
      for (int a = 0; a < 2; ++a) {
        TZvDynamicSQLAliasDesc* alias = ds->NewAlias();
        alias->Alias = u"J" + IntToStr(a);
        alias->CLSID = ZRLGuid::Pack(BenchClass(s * 2 + a));
        alias->Prefix = u"P" + IntToStr(a);
        alias->JoinSQL = u"LEFT JOIN X J" + IntToStr(a) + u" ON J" + IntToStr(a) + u".ID = A.X" + IntToStr(a);
      }
    }
    for (int c = 0; c < 400; ++c) {
      TZvDynamicSQLConditionDesc* cond = d.NewCondition();
      cond->ID = u"C" + IntToStr(c);
      cond->Caption = cond->ID;
      cond->DataSet = c % 5;
      cond->DataType = c % 3 == 0 ? ctInteger : ctString;
      TStringList sql;
      sql.Add(u"A.F" + IntToStr(c % 60) + u" = {:VALUE}");
      cond->NewKindParams(ckSingle)->SetSQL(sql);
    }
    for (int k = 0; k < 200; ++k) {
      TZvDynamicSQLKeyDesc* key = d.NewKey();
      key->ID = u"K" + IntToStr(k);
      key->SQL = u"A.FLD" + IntToStr(k % 60);
      key->DataSet = k % 5;
    }
    d.Flush();
  }
};

void BM_StatementNewOfALargeDefinition(benchmark::State& state) {
  StatementBenchRig rig;
  for (auto _ : state) {
    IRef<IZvDynamicSQL> s = TZvDynamicSQL::New(kBenchDefinition, IRef<IZvObjectSpace>(rig.space),
                                               TTestDynSqlDataSetFactory::Class(), false);
    benchmark::DoNotOptimize(s->GetLinkCount());
    state.PauseTiming();
    state.counters["links"] = s->GetLinkCount();
    state.counters["orders"] = s->GetOrderCount();
    state.counters["fields"] = s->GetDataSetDesc(0)->FieldCount();
    ::Dispose<IZvDynamicSQL>::Now(s);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatementNewOfALargeDefinition)->Unit(benchmark::kMillisecond);

void BM_StatementDisposeOfALargeDefinition(benchmark::State& state) {
  StatementBenchRig rig;
  for (auto _ : state) {
    state.PauseTiming();
    IRef<IZvDynamicSQL> s = TZvDynamicSQL::New(kBenchDefinition, IRef<IZvObjectSpace>(rig.space),
                                               TTestDynSqlDataSetFactory::Class(), false);
    state.ResumeTiming();
    ::Dispose<IZvDynamicSQL>::Now(s);
  }
}
BENCHMARK(BM_StatementDisposeOfALargeDefinition)->Unit(benchmark::kMillisecond);

}  // namespace
