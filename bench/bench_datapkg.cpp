// Moniker packages and the data sets beside them: adding 1,000,000 rows
// (OID and two keys) to a package, rebuilding its indexes and loading a key
// index on first use, seeking OIDs through the primary index, walking the
// 100,000 cookies of a package data set's collection with the entity values
// read ahead page by page from the SQLite test backend, reading 1,000,000
// rows through the raw data set's ring, and sorting 100,000 rows of the
// memory data set through the sort protocol and directly. Rates are rows
// (or keys, or seeks) per second; "bytes/item" is the heap the package
// holds per row, "heap growth" what a raw read of all rows leaves
// allocated, "batches" the backend requests of one walk.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "Backend.Connection.h"
#include "PackageRig.h"
#include "BusinessObjectStubs.h"
#include "TestBackend.h"
#include "TestEntities.h"
#include "Thread.Vars.h"
#include "UnitInit.h"
#include "iBusinessKeys.h"
#include "iZRLGuids.h"
#include "uPackageDataSet.h"
#include "uDataPkg.h"
#include "uKeyDescriptions.h"
#include "uParams.h"
#include "uRawDataSet.h"
#include "uZRLDataSetSorter.h"
#include "uZvMemoryData.h"

namespace {

constexpr int kPackageRows = 1000000;

size_t HeapInUse() { return mallinfo2().uordblks; }

TZvBusinessKeyDescRecord BenchKey(const char16_t* AName) {
  TZvBusinessKeyDescRecord r;
  r.fName = AName;
  r.fDisplayName = AName;
  r.DataType = ktString;
  return r;
}

std::unique_ptr<TZvMonikerPackage> FilledPackage(int ARows) {
  auto p = std::make_unique<TZvMonikerPackage>();
  p->KeysDefinition()->GetKeyDescriptions()->Add(BenchKey(u"Name"));
  p->KeysDefinition()->GetKeyDescriptions()->Add(BenchKey(u"Code"));
  std::vector<UnicodeString> row(3);
  for (int i = 0; i < ARows; ++i) {
    // In 64 bits: i * 7919 leaves the int range past 271,000 rows, and a
    // signed overflow lets the optimiser make this loop endless.
    row[0] = Format(u"%.10d", {static_cast<int>(int64_t{i} * 7919 % ARows)});
    row[1] = u"Firma " + IntToStr(i % 977);
    row[2] = IntToStr(i);
    p->Add(row, 0);
  }
  return p;
}

void BM_PackageAddRows(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    std::unique_ptr<TZvMonikerPackage> p = FilledPackage(kPackageRows);
    bytes = HeapInUse() - before;
    benchmark::DoNotOptimize(p->Count());
  }
  state.SetItemsProcessed(state.iterations() * kPackageRows);
  state.counters["bytes/item"] = static_cast<double>(bytes) / kPackageRows;
}
BENCHMARK(BM_PackageAddRows)->Unit(benchmark::kMillisecond);

void BM_PackageRebuildIndexes(benchmark::State& state) {
  std::unique_ptr<TZvMonikerPackage> p = FilledPackage(kPackageRows);
  for (auto _ : state) p->RebuildIndexes();  // the primary index is loaded
  state.SetItemsProcessed(state.iterations() * kPackageRows);
}
BENCHMARK(BM_PackageRebuildIndexes)->Unit(benchmark::kMillisecond);

void BM_PackageKeyIndexFirstUse(benchmark::State& state) {
  std::unique_ptr<TZvMonikerPackage> p = FilledPackage(kPackageRows);
  p->RebuildIndexes();
  for (auto _ : state) {
    state.PauseTiming();
    p->RebuildIndexes();
    state.ResumeTiming();
    benchmark::DoNotOptimize(p->GetIndex(1));
  }
  state.SetItemsProcessed(state.iterations() * kPackageRows);
}
BENCHMARK(BM_PackageKeyIndexFirstUse)->Unit(benchmark::kMillisecond);

void BM_PackageSeekOID(benchmark::State& state) {
  std::unique_ptr<TZvMonikerPackage> p = FilledPackage(kPackageRows);
  p->RebuildIndexes();
  TZvPackageIndex* primary = p->GetIndex(0);
  std::vector<UnicodeString> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(Format(u"%.10d", {i * 997 % kPackageRows}));
  size_t k = 0;
  for (auto _ : state) {
    NativeInt cookie = -1;
    benchmark::DoNotOptimize(primary->SeekKey(keys[k++ % keys.size()], cookie));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackageSeekOID);

void BM_PackageDataSetWalk(benchmark::State& state) {
  // The backend's command classes are registered by the units' start.
  static bool started = [] {
    InitializeUnits();
    return true;
  }();
  (void)started;
  // A thread keeps the backend service of an earlier run otherwise.
  ZvBackendRunClearThreadVars();
  constexpr int kRows = 100000;
  TPackageRig rig(
      u"create table FIRMS(ID VARCHAR(10) primary key, NAME VARCHAR(20));"
      u"insert into FIRMS with recursive c(x) as (select 1 union all select x + 1 from c where x < 100000) "
      u"select printf('%010d', x), 'Firma ' || (x % 977) from c;");
  const TGUID firm = rig.firm;
  IRef<TTestEntitySpace> space = rig.space;
  TZvMonikerPackage package;
  package.BusinessObjectCLSID = firm;
  package.ObjectSpace = IRef<IZvObjectSpace>(space);
  std::vector<IRef<TPackageRigMoniker>> monikers;
  for (int i = 0; i < kRows; ++i) {
    // From 1: "0000000000" is the null identifier.
    monikers.push_back(MakeObj<TPackageRigMoniker>(firm, Format(u"%.10d", {i + 1})));
    package.Add(IRef<IZvBusinessMoniker>(monikers.back()));
  }
  package.MaxMonikers = kRows + 1;  // every moniker stays open for the walk
  TZvPackageDataSet ds(nullptr);
  auto* name = new TWideStringField(&ds);
  name->SetFieldName(u"NAME");
  name->SetSize(20);
  name->SetDataSet(&ds);
  ds.SetPackage(&package);
  ds.SetOnGetObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(space); });
  auto* collection = dynamic_cast<TZvCustPackageDataCollection*>(ds.Collection().get());
  package.FillCollection(collection);
  size_t batches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const IRef<TPackageRigMoniker>& m : monikers) m->Values = nullptr;
    const size_t before = rig.backend->Commands().size();
    state.ResumeTiming();
    // As a navigator moving forward row by row asks.
    for (int i = 0; i < kRows; ++i) collection->Prefetch(i, PrefetchNext);
    batches = rig.backend->Commands().size() - before;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["batches"] = static_cast<double>(batches);
  ZvBackendRunClearThreadVars();
}
BENCHMARK(BM_PackageDataSetWalk)->Unit(benchmark::kMillisecond);

void BM_RawDataSetRead(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  size_t growth = 0;
  for (auto _ : state) {
    TZvRawDataSet ds(nullptr);
    ds.SetMaxCachedRows(10);
    int next = 0;
    ds.OnInitFieldDefs = [](TZvCustomDataSet* d) {
      d->FieldDefs().Add(u"ID", ftInteger);
      d->FieldDefs().Add(u"Name", ftWideString, 40);
    };
    ds.OnReadRow = [&](TZvCustomDataSet* d) {
      if (next == rows) return static_cast<TZvRawDataSet*>(d)->SetEOF();
      TZvParameters* row = d->Row();
      if (row->Count() == 0) {
        row->Add(ZvCreateParamFromFieldType(ftInteger, u"ID"));
        row->Add(ZvCreateParamFromFieldType(ftWideString, u"Name"));
      }
      row->GetParam(0)->SetAsInteger(next);
      row->GetParam(1)->SetAsString(u"Firma " + IntToStr(next % 977));
      ++next;
    };
    ds.Open();
    TField* name = ds.FieldByName(u"Name");
    const size_t before = HeapInUse();
    int64_t sum = 0;
    for (; !ds.Eof(); ds.Next()) sum += static_cast<int64_t>(name->AsString().size());
    growth = HeapInUse() > before ? HeapInUse() - before : 0;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["heap growth"] = static_cast<double>(growth);
}
BENCHMARK(BM_RawDataSetRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

std::unique_ptr<TZvMemoryDataset> MemoryRows(int ARows) {
  auto ds = std::make_unique<TZvMemoryDataset>(nullptr);
  ds->FieldDefs().Add(u"ID", ftInteger);
  ds->FieldDefs().Add(u"Name", ftWideString, 40);
  ds->Open();
  ds->DisableControls();
  TField* id = ds->FieldByName(u"ID");
  TField* name = ds->FieldByName(u"Name");
  for (int i = 0; i < ARows; ++i) {
    ds->Append();
    id->SetAsInteger(i);
    name->SetAsString(u"Firma " + IntToStr(i * 7919 % 977));
    ds->Post();
  }
  return ds;
}

void BM_MemoryDatasetSortProtocol(benchmark::State& state) {
  std::unique_ptr<TZvMemoryDataset> ds = MemoryRows(100000);
  bool descending = false;
  for (auto _ : state) {
    descending = !descending;
    benchmark::DoNotOptimize(ds->SortByField(u"Name", descending ? dssDescending : dssAscending));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MemoryDatasetSortProtocol)->Unit(benchmark::kMillisecond);

void BM_MemoryDatasetSortDirect(benchmark::State& state) {
  std::unique_ptr<TZvMemoryDataset> ds = MemoryRows(100000);
  bool descending = false;
  for (auto _ : state) {
    descending = !descending;
    ds->SortOnFields(u"Name", true, descending);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MemoryDatasetSortDirect)->Unit(benchmark::kMillisecond);

}  // namespace
