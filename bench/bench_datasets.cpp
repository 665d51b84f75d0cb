// The data-collection data set over 100,000 plain items (integer "N",
// wide string 40 "Name", float "Amount"), and over ten times as many:
// walking First to EOF under a 40-buffer link, Locate on the text field,
// SeekID (the first seek, which files the rows, apart), closing a data set
// whose rows are filed, a posted edit of every tenth row, and the row transfers
// RecordToParams and ParamsToRecord; beside the in-memory table walking the
// same rows. Rates are rows (or operations) per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RxMemDS.h"
#include "StringList.h"
#include "UnitInit.h"
#include "uBusinessStructure.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uParams.h"

namespace {

constexpr int kRows = 100000;

UnicodeString BenchOID(int i) {
  UnicodeString s = IntToStr(i);
  return UnicodeString(10 - s.size(), u'A') + s;
}

// A row whose values live in three members.
class TBenchItem : public TZvDataItem {
 public:
  explicit TBenchItem(int i) : fID(BenchOID(i)), fName(u"Firma " + IntToStr(i % 977)), fN(i), fAmount(i * 0.5) {}
  void GetFieldValues(TZvParameters* AParams) override {
    for (TZvParameter* p : *AParams) {
      const UnicodeString& n = p->Name();
      if (n == u"N")
        p->SetAsInteger(fN);
      else if (n == u"Name")
        p->SetAsString(fName);
      else if (n == u"Amount")
        p->SetAsFloat(fAmount);
    }
  }
  void SetFieldValues(TZvParameters* AParams) override {
    if (TZvParameter* p = AParams->ParamByName(u"Amount")) fAmount = p->GetAsFloat();
  }
  UnicodeString Validate(UnicodeString&, bool& ACanSave) override {
    ACanSave = true;
    return UnicodeString();
  }
  void Save() override {}
  UnicodeString GetID() override { return fID; }
  UnicodeString GetKey() override { return fID; }

 private:
  UnicodeString fID, fName;
  int32_t fN;
  double fAmount;
};

class TBenchDataSet : public TZvDataDataSet {
 public:
  explicit TBenchDataSet(int ARows) : TZvDataDataSet(nullptr), fRows(ARows) {}
  ~TBenchDataSet() override {
    Destroying();
    Close();
  }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*) override {
    IRef<TZvStructure> s = MakeObj<TZvStructure>();
    const std::pair<const char16_t*, TZvDataType> fields[] = {{u"N", dtInteger}, {u"Name", dtString}, {u"Amount", dtFloat}};
    int code = 0;
    for (const auto& f : fields) {
      TZvBusinessFieldDescRecord r;
      r.Name = f.first;
      r.Code = ++code;
      r.DataType = f.second;
      r.Size = f.second == dtString ? 40 : 0;
      r.Kind = ZvFieldKinds({fkPersistent});
      s->RegisterField(r);
    }
    return IRef<IZvFieldsStructure>(s);
  }
  void PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) override {
    ARow->ClearMembers();
    for (int i = 0; i < AFieldNames->Count(); ++i)
      ARow->Add(ZvCreateParamFromFieldType(FieldByName(AFieldNames->Strings(i))->DataType(), AFieldNames->Strings(i)));
  }
  TZvDataItem* CreateDataItem() override { return new TBenchItem(0); }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  void DoOpen() override {
    for (int i = 0; i < fRows; ++i) AddItem(new TBenchItem(i), true);
  }
  TRecordBuffer Active() { return ActiveBuffer(); }

 private:
  int fRows;
};

// The data set open under a link of 40 buffers, as a grid holds it.
struct TBenchRig {
  explicit TBenchRig(int ARows = kRows) : ds(ARows) {
    InitializeUnits();
    src.SetDataSet(&ds);
    link.SetBufferCount(40);
    link.SetDataSource(&src);
    ds.Open();
  }
  ~TBenchRig() { link.SetDataSource(nullptr); }
  TBenchDataSet ds;
  TDataSource src{nullptr};
  TDataLink link;
};

// The rows: today's size and ten times as many.
void Rows(benchmark::internal::Benchmark* b) {
  for (int rows : {kRows, 10 * kRows}) b->Arg(rows);
  b->ArgName("rows");
}

void BM_DataSetWalk(benchmark::State& state) {
  const int rows = int(state.range(0));
  TBenchRig rig(rows);
  for (auto _ : state) {
    int n = 0;
    for (rig.ds.First(); !rig.ds.Eof(); rig.ds.Next()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_DataSetWalk)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_MemTableWalk(benchmark::State& state) {
  const int rows = int(state.range(0));
  InitializeUnits();
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"N", ftInteger);
  t.FieldDefs().Add(u"Name", ftWideString, 40);
  t.FieldDefs().Add(u"Amount", ftFloat);
  t.Open();
  t.DisableControls();
  for (int i = 0; i < rows; ++i) {
    t.Append();
    t.FieldByName(u"N")->SetAsInteger(i);
    t.FieldByName(u"Name")->SetAsString(u"Firma " + IntToStr(i % 977));
    t.FieldByName(u"Amount")->SetAsFloat(i * 0.5);
    t.Post();
  }
  t.EnableControls();
  TDataSource src(nullptr);
  src.SetDataSet(&t);
  TDataLink link;
  link.SetBufferCount(40);
  link.SetDataSource(&src);
  for (auto _ : state) {
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    benchmark::DoNotOptimize(n);
  }
  link.SetDataSource(nullptr);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_MemTableWalk)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_DataSetLocateText(benchmark::State& state) {
  TBenchRig rig(int(state.range(0)));
  for (auto _ : state) {
    rig.ds.First();
    benchmark::DoNotOptimize(rig.ds.Locate(u"Name", Variant(u"Firma 976"), {}));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DataSetLocateText)->Apply(Rows)->Unit(benchmark::kMillisecond);

// Seeks by identifier once the rows are filed under their identifiers (the
// first seek files them: BM_DataSetFirstSeekID).
void BM_DataSetSeekID(benchmark::State& state) {
  const int rows = int(state.range(0));
  TBenchRig rig(rows);
  rig.ds.SeekID(BenchOID(rows - 1));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.ds.SeekID(BenchOID(i)));
    i = (i + 7919) % rows;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DataSetSeekID)->Apply(Rows)->Unit(benchmark::kMicrosecond);

// Times one step a round on a data set of the rows just opened (and, with
// AFiled, its rows filed under their identifiers by a seek); the open, the
// seek and what the step leaves are not timed.
template <class TStep>
void OnFreshRigs(benchmark::State& state, bool AFiled, TStep AStep) {
  const int rows = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<TBenchRig>(rows);
    if (AFiled) rig->ds.SeekID(BenchOID(rows / 2));
    state.ResumeTiming();
    AStep(*rig, rows);
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// The first seek of a data set just opened, which files every row under its
// identifier.
void BM_DataSetFirstSeekID(benchmark::State& state) {
  OnFreshRigs(state, false,
              [](TBenchRig& ARig, int ARows) { benchmark::DoNotOptimize(ARig.ds.SeekID(BenchOID(ARows / 2))); });
}
BENCHMARK(BM_DataSetFirstSeekID)->Apply(Rows)->Unit(benchmark::kMillisecond);

// Closing a data set whose rows a seek filed under their identifiers.
void BM_DataSetCloseFiled(benchmark::State& state) {
  OnFreshRigs(state, true, [](TBenchRig& ARig, int) { ARig.ds.Close(); });
}
BENCHMARK(BM_DataSetCloseFiled)->Apply(Rows)->Unit(benchmark::kMillisecond);

// A tenth of the rows edited and posted, one after another from the first.
void BM_DataSetPostEdits(benchmark::State& state) {
  const int rows = int(state.range(0));
  TBenchRig rig(rows);
  TField* amount = rig.ds.FieldByName(u"Amount");
  for (auto _ : state) {
    rig.ds.First();
    for (int i = 0; i < rows / 10; ++i) {
      rig.ds.Edit();
      amount->SetAsFloat(i);
      rig.ds.Post();
      rig.ds.Next();
    }
  }
  state.SetItemsProcessed(state.iterations() * (rows / 10));
}
BENCHMARK(BM_DataSetPostEdits)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_RecordToParams(benchmark::State& state) {
  TBenchRig rig;
  TZvParameters* row = rig.ds.Row();
  for (auto _ : state) rig.ds.RecordToParams(row, rig.ds.Active(), false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordToParams);

void BM_ParamsToRecord(benchmark::State& state) {
  TBenchRig rig;
  TZvParameters* row = rig.ds.Row();
  rig.ds.RecordToParams(row, rig.ds.Active(), false);
  for (auto _ : state) rig.ds.ParamsToRecord(row, rig.ds.Active(), false, false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParamsToRecord);

}  // namespace
