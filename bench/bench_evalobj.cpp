// The framework evaluators: EvalAsFloat of «[P1]+[P4]*[P8]» over a list of
// ten parameters, compiling at every call as the evaluator always does
// (calls/s); the field-list evaluator over 100,000 rows of one link whose
// identifier changes every tenth row, with load caching on and off (rows/s,
// with the loads counted); the value record of a memory-table field as a
// data set hands it to evaluators (calls/s).
#include <benchmark/benchmark.h>

#include <memory>

#include "BusinessObjectStubs.h"
#include "DB.h"
#include "RxMemDS.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "iDataSet.h"
#include "uEvalObj.h"
#include "uParams.h"
#include "uRepChnl.h"

namespace {

const TGUID kBenchFirmClass{0xBE0E0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 12}};

// A linked firm: its only field is its name, "Firma <identifier>".
class TBenchFirm : public TZvBusinessObjectStub, public TZvBusinessDataStub {
 public:
  // The counter is borrowed from the space that creates the firm, so a firm must not be loaded
  // after that space is gone.
  explicit TBenchFirm(int64_t* ALoads) : fLoads(ALoads) {}
  UnicodeString GetOID() override { return fOID; }
  // The name is derived from the identifier alone: 0000000003 gives "Firma 0000000003". The count
  // rises on each call, even for an identifier that is already loaded.
  void Load(const UnicodeString& AOID, const TZvParameters*) override {
    ++*fLoads;
    fOID = AOID;
    fName = u"Firma " + AOID;
  }
  // Neither this method nor GetFieldValueRec checks which field or type is asked for; any field is
  // a string and its value is the name set by the last Load.
  TZvParameter* CreateFieldParamRec(const UnicodeString& AFieldName) override {
    return TZvParameter::CreateFromDataType(dtString, AFieldName);
  }
  void GetFieldValueRec(TZvParameter* AValue, TZvDataTypes, bool) override { AValue->SetAsString(fName); }

 private:
  int64_t* fLoads;
  UnicodeString fOID, fName;
};

class TBenchSpace : public TZvObjectSpaceStub {
 public:
  // Each call makes a new firm whatever class is asked for, and all of them add to the same Loads,
  // which therefore counts loads across every firm of this space.
  IRef<IZvBusinessObject> CreateObject(const TGUID&) override {
    return IRef<IZvBusinessObject>(MakeObj<TBenchFirm>(&Loads));
  }
  int64_t Loads = 0;
};

struct TBenchEvalWorld {
  TBenchEvalWorld() {
    InitializeUnits();
    // The application context is shared by the whole process, so the channels are registered only
    // when no earlier code has done it.
    if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) ZvRegisterReportChannels(AppContext());
    space = MakeObj<TBenchSpace>();
    // The channel is created over this space, which is how an evaluator that is given only the
    // channel name reaches CreateObject and the load counter.
    channel = ZvGetExtension<IZvRepChnlACe>(AppContext())->CreateChannel(IRef<IZvObjectSpace>(space));
    // P0 to P9 hold 0.5 to 9.5, so [P1]+[P4]*[P8] is 1.5 + 4.5 * 8.5 = 39.75.
    for (int i = 0; i < 10; ++i) params.NewFromDataType(dtFloat, u"P" + IntToStr(i))->SetAsFloat(i + 0.5);
    table = std::make_unique<TRxMemoryData>(nullptr);
    table->FieldDefs().Add(u"A", ftFloat);
    table->FieldDefs().Add(u"D", ftDate);
    table->Open();
    table->Append();
    table->FieldByName(u"A")->SetAsFloat(12.5);
    table->FieldByName(u"D")->SetAsDateTime(45657);
    // After Post the single row stays current, and BM_FieldToEvaluatorData reads it without moving
    // the cursor.
    table->Post();
  }
  IRef<TBenchSpace> space;
  UnicodeString channel;
  TZvParameters params;
  std::unique_ptr<TRxMemoryData> table;
};

// The world is built on the first call and then shared by the benchmarks below, so its load
// counter carries over from one run to the next.
TBenchEvalWorld& EvalWorld() {
  static TBenchEvalWorld w;
  return w;
}

void BM_EvalAsFloatOverParameters(benchmark::State& state) {
  TZvObjectEvaluator ev;
  double v = 0;
  UnicodeString error;
  for (auto _ : state) {
    ev.TryEvalObjectAsFloat(nullptr, &EvalWorld().params, u"[P1]+[P4]*[P8]", v, error);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalAsFloatOverParameters);

void BM_FieldListRows(benchmark::State& state) {
  const bool caching = state.range(0) != 0;
  constexpr int kRows = 100000;
  TZvFieldListEvaluator ev;
  ev.SetReportChannel(EvalWorld().channel);
  ev.SetLoadCaching(caching);
  TZvFieldList list;
  TZvParameter* link = list.AddObjectLink(u"Firm", u"Firma", kBenchFirmClass);
  std::vector<UnicodeString> oids;
  for (int i = 0; i < kRows / 10; ++i) {
    const UnicodeString digits = IntToStr(i);
    // Identifiers are padded with zeros to ten characters: 42 becomes 0000000042. The highest
    // number is 9999, so the subtraction cannot go below zero.
    oids.push_back(UnicodeString(10 - digits.size(), u'0') + digits);
  }
  // Loads is never reset, so the run is measured as a difference from this starting value.
  const int64_t loadsBefore = EvalWorld().space->Loads;
  UnicodeString name;
  for (auto _ : state) {
    for (int row = 0; row < kRows; ++row) {
      // Integer division gives rows 0 to 9 the first identifier and row 99,999 the last,
      // oids[9999]. The link is set on every row, also when the value is unchanged, so it is up to
      // the evaluator to notice the repeat.
      link->SetAsString(oids[static_cast<size_t>(row / 10)]);
      name = ev.EvalFieldsAsString(&list, u"[Firm.Name]");
    }
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  // One load for every row would give 1 here, one load for every change of identifier 0.1.
  state.counters["loads/row"] = static_cast<double>(EvalWorld().space->Loads - loadsBefore) /
                                static_cast<double>(state.iterations() * kRows);
}
BENCHMARK(BM_FieldListRows)->ArgName("caching")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FieldToEvaluatorData(benchmark::State& state) {
  TRxMemoryData& t = *EvalWorld().table;
  const UnicodeString name = state.range(0) ? u"D" : u"A";
  // FindField is inside the loop, so the lookup by name is part of the measured time along with
  // the making of the record.
  for (auto _ : state) benchmark::DoNotOptimize(TFieldToEvaluatorData::Create(t.FindField(name)).DataDouble);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FieldToEvaluatorData)->ArgName("date")->Arg(0)->Arg(1);

}  // namespace
