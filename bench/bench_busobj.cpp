// The base business object on a class of 20 fields: reads and writes by
// code and by name without a scripting engine and with one whose scripts
// define no hooks (operations per second), and the making and release of
// business objects (objects per second, with the bytes of one object).
// Then its persistence on the SQLite test session: loads with and without
// the load-data cache, saves inside one enclosing transaction and each in
// its own, and the validation of unchanged loaded objects (objects per
// second).
#include <benchmark/benchmark.h>

#include <map>

#include "BusObjSupport.h"
#include "UnitInit.h"
#include "iZRLGuids.h"
#include "uBusObj.h"
#include "uBusinessStructure.h"

namespace {

const TGUID kBenchClass{0xBE0B0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 11}};

class TBenchClass : public TZvBusinessObjectClass {
 public:
  TBenchClass() : TZvBusinessObjectClass(u"TBenchObject", u"Bench") {}
  void RegisterStructure(const TGUID& AClassID) const override {
    TZvBusinessObjectClass::RegisterStructure(AClassID);
    for (int i = 1; i <= 20; ++i) {
      TZvBusinessFieldDescRecord r;
      r.Name = u"Field" + IntToStr(i);
      r.Code = i;
      r.DataType = i % 2 ? dtString : dtInteger;
      r.Size = 40;
      r.Kind = ZvFieldKinds({fkPersistent});
      RegisterFieldStructure(AClassID, r);
    }
  }
};

const TBenchClass& BenchClass() {
  static TBenchClass c;
  return c;
}

class TBenchObject : public TZvCustomBusinessObject {
 public:
  explicit TBenchObject(IRef<IZvApplicationContext> AContext)
      : TZvCustomBusinessObject(kBenchClass, BenchClass(), std::move(AContext)) {}

 protected:
  void DoGetFieldValue(int32_t ACode, TZvParameter* AValue) override {
    if (ACode < 1 || ACode > 20) return TZvCustomBusinessObject::DoGetFieldValue(ACode, AValue);
    AValue->SetAsNormalizedString(fValues[ACode - 1]);
  }
  void DoSetFieldValue(int32_t ACode, TZvParameter* AValue) override {
    if (ACode < 1 || ACode > 20) return TZvCustomBusinessObject::DoSetFieldValue(ACode, AValue);
    UnicodeString v = AValue->GetAsNormalizedString();
    if (fValues[ACode - 1] == v) return;
    CheckCanModifyField(ACode);
    fValues[ACode - 1] = std::move(v);
    SetUpdated();
  }

 private:
  UnicodeString fValues[20];
};

void StartUnits() {
  static bool once = [] {
    InitializeUnits();
    BenchClass().RegisterStructure(kBenchClass);
    return true;
  }();
  (void)once;
}

// The test world of the business-object tests, outside a test: the
// classes registered, an object space over the in-process backend whose
// central cache hands out a scripting engine that records nothing and
// whose scripts define no hooks.
class TBenchWorld : public BusObjFixture {
 public:
  TBenchWorld() {
    StartUnits();
    SetUp();
    central->Engine->Record = false;
    auto make = factory->MakeOther;
    factory->MakeOther = [this, make](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kBenchClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TBenchObject>(app.Context()).get()));
      return make(ACLSID);
    };
  }
  ~TBenchWorld() override {
    store = nullptr;
    TearDown();
  }
  void TestBody() override {}
  IRef<IZvApplicationContext> Context() { return app.Context(); }

  // Arg 0: an object of its own, without object space or engine; 1: made
  // by the object space, scripting off; 2: made by the object space, with
  // the engine.
  IRef<TBenchObject> Object(int64_t AKind) {
    if (AKind == 0) return MakeObj<TBenchObject>(app.Context());
    if (AKind == 2)
      CFxScripting::SetOn();
    else
      CFxScripting::Stop();
    IRef<IZvBusinessObject> bo = space->CreateObject(kBenchClass);
    IRef<TBenchObject> o(dynamic_cast<TBenchObject*>(bo.get()));
    if (!o || static_cast<bool>(o->GetScriptingEngine()) != (AKind == 2))
      throw Exception(u"the bench object is not of the asked kind");
    return o;
  }

  // An opened object space over FIRMA with ARows more firms
  // "0000100001".. (version 1, code "C").
  void OpenStore(int ARows) {
    store = OpenSpace();
    ZvTestDefineFirmTable(SQL(store));
    SQL(store).Exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < " + IntToStr(ARows) +
                    u") insert into FIRMA select printf('%010d', 100000 + i), 1, 'Firma ' || i, 'C', 45000,"
                    u" '0000000000', 0, '' from n;");
  }
  static UnicodeString RowID(int AIndex) { return u"0000" + IntToStr(100001 + AIndex); }
  IRef<TTestFirm> StoreFirm() {
    IRef<IZvBusinessObject> bo = store->CreateObject(kTestFirmClass);
    return IRef<TTestFirm>(dynamic_cast<TTestFirm*>(bo.get()));
  }
  IRef<TZvObjectSpace> store;
};

// alone, in an object space, in an object space with the engine
void EngineArgs(benchmark::internal::Benchmark* B) { B->ArgName("kind")->Arg(0)->Arg(1)->Arg(2); }

void BM_ReadByCode(benchmark::State& state) {
  TBenchWorld w;
  IRef<TBenchObject> o = w.Object(state.range(0));
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Field1"));
  int32_t code = 1;
  for (auto _ : state) {
    o->GetFieldValue(code, p.get(), false);
    code = code % 20 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadByCode)->Apply(EngineArgs);

void BM_WriteByCode(benchmark::State& state) {
  TBenchWorld w;
  IRef<TBenchObject> o = w.Object(state.range(0));
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Field1"));
  int64_t n = 0;
  for (auto _ : state) {
    p->SetAsString((n & 1) ? u"one" : u"two");
    o->InternalSetFieldValue(1, p.get(), false);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteByCode)->Apply(EngineArgs);

void BM_ReadByName(benchmark::State& state) {
  TBenchWorld w;
  IRef<TBenchObject> o = w.Object(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(o->GetFieldValueAsString(u"Field7"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadByName)->Apply(EngineArgs);

void BM_WriteByName(benchmark::State& state) {
  TBenchWorld w;
  IRef<TBenchObject> o = w.Object(state.range(0));
  int64_t n = 0;
  for (auto _ : state) o->SetFieldValueAsString(u"Field7", (n++ & 1) ? u"one" : u"two");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteByName)->Apply(EngineArgs);

void BM_InitializeAndRelease(benchmark::State& state) {
  TBenchWorld w;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(MakeObj<TBenchObject>(w.Context()));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.counters["bytes_each"] = static_cast<double>(sizeof(TBenchObject));
}
BENCHMARK(BM_InitializeAndRelease)->Unit(benchmark::kMillisecond);

constexpr int kObjects = 10000;

// 10,000 loads a round over 1,000 stored firms, each into a new object;
// with the cache (arg 1) the later rounds are served from it.
void BM_Load(benchmark::State& state) {
  TBenchWorld w;
  w.OpenStore(1000);
  auto rounds = [&] {
    for (auto _ : state)
      for (int i = 0; i < kObjects; ++i) w.StoreFirm()->Load(TBenchWorld::RowID(i % 1000), nullptr);
  };
  if (state.range(0))
    w.store->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>({oscBussinesObjectLoadData}), rounds);
  else
    rounds();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Load)->ArgName("cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10,000 new firms saved, inside one enclosing transaction (arg 1) or each
// in its own.
void BM_Save(benchmark::State& state) {
  TBenchWorld w;
  w.OpenStore(0);
  bool enclosing = state.range(0) != 0;
  std::vector<IRef<TTestFirm>> firms;
  for (auto _ : state) {
    state.PauseTiming();
    firms.clear();
    for (int i = 0; i < kObjects; ++i) {
      IRef<TTestFirm> f = w.StoreFirm();
      f->New();
      f->SetFieldValueAsString(u"Name", u"Nová " + IntToStr(i));
      f->SetFieldValueAsString(u"Code", u"N");
      f->SetFieldValueAsDateTime(u"Datum", 45100);
      firms.push_back(f);
    }
    state.ResumeTiming();
    if (enclosing) w.store->StartTransaction(taReadCommited);
    for (const IRef<TTestFirm>& f : firms) f->Save();
    if (enclosing) w.store->Commit();
  }
  if (firms.back()->GetVersion() != 1) state.SkipWithError("a save was not committed");
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Save)->ArgName("enclosing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Validate of 10,000 loaded, unchanged firms: as loaded (arg 0: they count
// as validated) and invalidated first (arg 1: every step runs, each
// validation in its own transaction).
void BM_ValidateUnchanged(benchmark::State& state) {
  TBenchWorld w;
  w.OpenStore(kObjects);
  std::vector<IRef<TTestFirm>> firms;
  for (int i = 0; i < kObjects; ++i) {
    firms.push_back(w.StoreFirm());
    firms.back()->Load(TBenchWorld::RowID(i), nullptr);
  }
  bool invalidate = state.range(0) != 0;
  for (auto _ : state) {
    for (const IRef<TTestFirm>& f : firms) {
      if (invalidate) f->Invalidate();
      if (!f->Validate()) state.SkipWithError("an unchanged firm failed validation");
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ValidateUnchanged)->ArgName("invalidated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
