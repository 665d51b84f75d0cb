// The base business object on a class of 20 fields: reads and writes by
// code and by name without a scripting engine (operations per second), and
// the making and release of business objects (objects per second, with the
// bytes of one object).
#include <benchmark/benchmark.h>

#include <map>

#include "TestBackend.h"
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

void Setup() {
  static bool once = [] {
    InitializeUnits();
    BenchClass().RegisterStructure(kBenchClass);
    return true;
  }();
  (void)once;
}

void BM_ReadByCode(benchmark::State& state) {
  Setup();
  TTestAppContext app;
  IRef<TBenchObject> o = MakeObj<TBenchObject>(app.Context());
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Field1"));
  int32_t code = 1;
  for (auto _ : state) {
    o->GetFieldValue(code, p.get(), false);
    code = code % 20 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadByCode);

void BM_WriteByCode(benchmark::State& state) {
  Setup();
  TTestAppContext app;
  IRef<TBenchObject> o = MakeObj<TBenchObject>(app.Context());
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Field1"));
  int64_t n = 0;
  for (auto _ : state) {
    p->SetAsString((n & 1) ? u"one" : u"two");
    o->InternalSetFieldValue(1, p.get(), false);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteByCode);

void BM_ReadByName(benchmark::State& state) {
  Setup();
  TTestAppContext app;
  IRef<TBenchObject> o = MakeObj<TBenchObject>(app.Context());
  for (auto _ : state) benchmark::DoNotOptimize(o->GetFieldValueAsString(u"Field7"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadByName);

void BM_WriteByName(benchmark::State& state) {
  Setup();
  TTestAppContext app;
  IRef<TBenchObject> o = MakeObj<TBenchObject>(app.Context());
  int64_t n = 0;
  for (auto _ : state) o->SetFieldValueAsString(u"Field7", (n++ & 1) ? u"one" : u"two");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteByName);

void BM_InitializeAndRelease(benchmark::State& state) {
  Setup();
  TTestAppContext app;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(MakeObj<TBenchObject>(app.Context()));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.counters["bytes_each"] = static_cast<double>(sizeof(TBenchObject));
}
BENCHMARK(BM_InitializeAndRelease)->Unit(benchmark::kMillisecond);

}  // namespace
