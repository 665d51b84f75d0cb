// The statement's build from a large stored definition: 5 data sets, 300
// fields, 400 conditions, 200 keys and 10 aliases of classes with 20
// persistent fields each, from opening the definition to the controller's
// defaults, and its release; its preparation with 50 used conditions, 10
// used orders and one aggregate; a seek-paging page.
#include <benchmark/benchmark.h>

#include "DynSqlStatementSupport.h"
#include "TestBackend.h"
#include "UnitInit.h"
#include "iDBTypes.h"
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"
#include "uDynamicSQLResolver.h"

namespace {

// Stores one large definition in a test context and times what statements do with it.
// StatementBenchRig writes the definition through a descriptor under this identifier, and
// TZvDynamicSQL::New opens it by the same one. The benchmarks of creation and of disposal
// complement each other: either one stops the timer for the other's half. PrepareBenchRig adds a
// statement with links, orders and a field map in place, on which the last two benchmarks call
// Prepare repeatedly.
const TGUID kBenchDefinition{0x5B5B0001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x01}};

// The index is added to the first part of the identifier, so class 3 begins with 5B5B0103. The
// definition's own identifier lies below this range.
TGUID BenchClass(int AIndex) {
  return TGUID{0x5B5B0100u + static_cast<uint32_t>(AIndex), 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x10}};
}

struct StatementBenchRig {
  // Declared before the members that use its context, and so destroyed after them.
  TTestAppContext app;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  IRef<TTestStatementSpace> space = MakeObj<TTestStatementSpace>(app.Context());
  StatementBenchRig() {
    static const bool up = (InitializeUnits(), true);
    (void)up;
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    // Registers a maker for the default controller, so that a statement asking for that class gets
    // the test controller.
    classes->Makers.emplace_back(ZvDefaultDynSqlControllerCLSID,
                                 [] { return IRef<IInterface>(MakeObj<TTestStatementController>()); });
    for (int c = 0; c < 10; ++c) {
      // Stored in the same packed form as the CLSID of the aliases below, so that the two can be
      // matched.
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
      // The fixed WHERE names J1, one of the two aliases added below; J0 does not occur in this
      // text.
      ds->SQL = u"SELECT {FIELDS} FROM T" + IntToStr(s) + u" A {JOIN} WHERE J1.X = 1 {ANDWHERE} {ORDERBY}";
      if (s > 0) ds->Master = u"MAIN";
      for (int f = 0; f < 60; ++f) {
        TZvDynamicSQLFieldDesc* field = ds->NewField();
        field->FieldName = u"FLD" + IntToStr(f);
        field->Expression = u"A.FLD" + IntToStr(f);
      }
      for (int a = 0; a < 2; ++a) {
        TZvDynamicSQLAliasDesc* alias = ds->NewAlias();
        alias->Alias = u"J" + IntToStr(a);
        // Numbers the classes 0 to 9 without a repeat: alias 1 of data set 3 gets class 7.
        alias->CLSID = ZRLGuid::Pack(BenchClass(s * 2 + a));
        alias->Prefix = u"P" + IntToStr(a);
        alias->JoinSQL = u"LEFT JOIN X J" + IntToStr(a) + u" ON J" + IntToStr(a) + u".ID = A.X" + IntToStr(a);
      }
    }
    for (int c = 0; c < 400; ++c) {
      TZvDynamicSQLConditionDesc* cond = d.NewCondition();
      cond->ID = u"C" + IntToStr(c);
      cond->Caption = cond->ID;
      // Deals the conditions out to the data sets in turn, 80 to each; the keys below are dealt in
      // the same way, 40 to each.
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
    // Writes out what has been filled in since Open, before any statement opens the definition.
    d.Flush();
  }
};

void BM_StatementNewOfALargeDefinition(benchmark::State& state) {
  StatementBenchRig rig;
  for (auto _ : state) {
    IRef<IZvDynamicSQL> s = TZvDynamicSQL::New(kBenchDefinition, IRef<IZvObjectSpace>(rig.space),
                                               TTestDynSqlDataSetFactory::Class(), false);
    benchmark::DoNotOptimize(s->GetLinkCount());
    // The counters and the disposal are kept out of the time; the link count read above is inside
    // it.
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
    // Creating the statement is not timed here; the loop measures its release.
    state.PauseTiming();
    IRef<IZvDynamicSQL> s = TZvDynamicSQL::New(kBenchDefinition, IRef<IZvObjectSpace>(rig.space),
                                               TTestDynSqlDataSetFactory::Class(), false);
    state.ResumeTiming();
    ::Dispose<IZvDynamicSQL>::Now(s);
  }
}
BENCHMARK(BM_StatementDisposeOfALargeDefinition)->Unit(benchmark::kMillisecond);

// A statement of the large definition with 50 conditions and 10 orders in
// use, and the field lists the preparation asks for.
struct PrepareBenchRig : StatementBenchRig {
  PrepareBenchRig() {
    Statement = TZvDynamicSQL::New(kBenchDefinition, IRef<IZvObjectSpace>(space), TTestDynSqlDataSetFactory::Class(),
                                   false);
    for (int c = 0; c < 50; ++c) {
      // Takes every eighth condition, C0 to C392. As 8 and 5 share no divisor, ten of them fall to
      // each of the five data sets.
      IRef<IZvConditionLink> l = Statement->LinkByID(u"C" + IntToStr(c * 8));
      l->SetUsedKind(ckSingle);
      // The same test by which the rig chose the data type: C24 is an integer and gets 7, C8 is a
      // string and gets a quoted text.
      l->SetValue(c * 8 % 3 == 0 ? UnicodeString(u"7") : UnicodeString(u"'x'"));
    }
    for (int k = 0; k < 10; ++k) {
      // K0, K5 and so on up to K45. Multiples of 5 belong to data set 0, so all the used orders
      // apply to MAIN.
      IRef<IZvOrderLink> o = Statement->OrderById(u"K" + IntToStr(k * 5));
      o->SetUsedKind(okAscending);
      o->SetOrder(k + 1);
    }
    UnicodeString fields;
    for (int f = 0; f < 10; ++f) fields += u"FLD" + IntToStr(f) + u"\r\n";
    // One parameter for each data set, named after it, with a field name on each line. The list
    // ends with a line break, so the aggregate SUM|FLD1, which MAIN alone gets, stands on a line
    // of its own.
    for (int s = 0; s < 5; ++s)
      Map.NewFromDataType(dtString, s == 0 ? UnicodeString(u"MAIN") : u"D" + IntToStr(s))
          ->SetAsString(s == 0 ? fields + u"SUM|FLD1" : fields);
  }
  // Runs before the base class is torn down, so the statement goes while its object space and
  // context still exist.
  ~PrepareBenchRig() { ::Dispose<IZvDynamicSQL>::Now(Statement); }
  IRef<IZvDynamicSQL> Statement;
  TZvParameters Map;
};

size_t PreparedBytes(const IRef<IZvDynamicSQL>& AStatement) {
  size_t bytes = 0;
  // Data sets without an action are left out of the sum.
  for (int32_t i = 0; i < AStatement->GetDataSetCount(); ++i)
    if (IRef<IZvPersistAction> a = AStatement->GetSQLAction(i))
      bytes += a->GetInputParams()->GetStrData(0).size() * sizeof(char16_t);
  return bytes;
}

void BM_StatementPrepareOfALargeDefinition(benchmark::State& state) {
  PrepareBenchRig rig;
  // The same statement is prepared again in each pass with nothing changed in between.
  for (auto _ : state) rig.Statement->Prepare(&rig.Map, nullptr);
  state.counters["sql_bytes"] = static_cast<double>(PreparedBytes(rig.Statement));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatementPrepareOfALargeDefinition)->Unit(benchmark::kMillisecond);

// One page of seek paging: the keyset condition of the last row, the
// matching order and the preparation of MAIN.
void BM_SeekPagingPage(benchmark::State& state) {
  PrepareBenchRig rig;
  TZvParameters main, row;
  // Asks for MAIN alone and for two of its fields, unlike the map of the rig.
  main.NewFromDataType(dtString, u"MAIN")->SetAsString(u"FLD0\r\nFLD1");
  // value and id point to parameters made in row, so the loop can change them in place.
  TZvParameter* value = row.NewFromDataType(dtString, u"A.FLD1");
  TZvParameter* id = row.NewFromDataType(dtString, u"A.ID");
  IRef<IZvDynamicSQLSeekPaging> paging = IntfCast<IZvDynamicSQLSeekPaging>(rig.Statement);
  IRef<IZvDynamicSQLOrderLinkRuntimeSeekPaging> order =
      IntfCast<IZvDynamicSQLOrderLinkRuntimeSeekPaging>(rig.Statement->OrderById(ZvSeekPagingLinkID));
  int page = 0;
  for (auto _ : state) {
    value->SetAsString(u"V" + IntToStr(page));
    // Moves on by one in each pass, V0 with 1000000100, then V1 with 1000000101, so that no pass
    // repeats the condition of the one before.
    id->SetAsString(IntToStr(1000000100 + page++));
    paging->SetUp(value, id, okAscending);
    // Uses the column and the direction given to SetUp, so that the order agrees with the keyset
    // condition. Both are in place before Prepare builds the statement.
    order->PrepareSQLFragment(u"A.FLD1", okAscending, dbFirebird, u"A", dtString);
    rig.Statement->Prepare(&main, nullptr);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeekPagingPage)->Unit(benchmark::kMicrosecond);

}  // namespace
