// The in-memory table with five fields (integer, wide string 40, float,
// date-time, Boolean): appending rows, sorting on two fields, locating the
// last key, going to every other row's bookmark in a scrambled order (at
// 100,000 and 1,000,000 rows), inserting and deleting a row in the middle
// and walking the table under a 40-buffer link,
// beside a plain vector of structs as the floor. Rates are rows per second; "bytes/row"
// is the row's data area.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "RxMemDS.h"

namespace {

constexpr int kRows = 100000;

std::unique_ptr<TRxMemoryData> NewTable() {
  auto t = std::make_unique<TRxMemoryData>(nullptr);
  t->FieldDefs().Add(u"ID", ftInteger);
  t->FieldDefs().Add(u"Name", ftWideString, 40);
  t->FieldDefs().Add(u"Amount", ftFloat);
  t->FieldDefs().Add(u"At", ftDateTime);
  t->FieldDefs().Add(u"Done", ftBoolean);
  t->Open();
  return t;
}

void Fill(TRxMemoryData& t, int n) {
  t.SetCapacity(n);
  TField* id = t.FieldByName(u"ID");
  TField* name = t.FieldByName(u"Name");
  TField* amount = t.FieldByName(u"Amount");
  TField* at = t.FieldByName(u"At");
  TField* done = t.FieldByName(u"Done");
  t.DisableControls();
  for (int i = 0; i < n; ++i) {
    t.Append();
    id->SetAsInteger(i);
    name->SetAsString(u"Firma " + IntToStr(i % 977));
    amount->SetAsFloat((i * 37) % 10007 / 100.0);
    at->SetAsDateTime(45000 + i % 365);
    done->SetAsBoolean(i % 2 == 0);
    t.Post();
  }
  t.EnableControls();
}

void BM_Append(benchmark::State& state) {
  int bytes = 0;
  for (auto _ : state) {
    auto t = NewTable();
    Fill(*t, kRows);
    bytes = t->RecordSize();
    benchmark::DoNotOptimize(t->RecordCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes/row"] = bytes;
}
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);

// Going to each of the marked rows' bookmarks in turn, as copying marked
// rows does: every other row of the table marked, in a scrambled order
// (bookmarks/s).
void BM_GotoMarkedBookmarks(benchmark::State& state) {
  const int n = int(state.range(0));
  auto t = NewTable();
  Fill(*t, n);
  std::vector<TBookmark> marks;
  t->DisableControls();
  for (t->First(); !t->Eof(); t->Next())
    if (t->RecNo() % 2 == 0) marks.push_back(t->GetBookmark());
  for (size_t i = 0; i < marks.size(); ++i) std::swap(marks[i], marks[(i * 7919) % marks.size()]);
  for (auto _ : state)
    for (const TBookmark& b : marks) t->GotoBookmark(b);
  t->EnableControls();
  state.SetItemsProcessed(state.iterations() * int64_t(marks.size()));
}
BENCHMARK(BM_GotoMarkedBookmarks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A row inserted in the middle of the table and deleted again, as a user
// does in a grid, then back to the row the cursor stood on by its bookmark:
// at 100,000 rows (rounds/s), where each row after the middle moves twice.
void BM_InsertDeleteInTheMiddle(benchmark::State& state) {
  auto t = NewTable();
  Fill(*t, kRows);
  t->DisableControls();
  t->SetRecNo(kRows / 2);
  const TBookmark here = t->GetBookmark();
  TField* id = t->FieldByName(u"ID");
  for (auto _ : state) {
    t->Insert();
    id->SetAsInteger(-1);
    t->Post();
    t->Delete();
    t->GotoBookmark(here);
  }
  t->EnableControls();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertDeleteInTheMiddle)->Unit(benchmark::kMicrosecond);

void BM_SortTwoFields(benchmark::State& state) {
  auto t = NewTable();
  Fill(*t, kRows);
  bool desc = false;
  for (auto _ : state) {
    t->SortOnFields(u"Name;Amount", true, desc);
    desc = !desc;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortTwoFields)->Unit(benchmark::kMillisecond);

void BM_LocateLastKey(benchmark::State& state) {
  auto t = NewTable();
  Fill(*t, kRows);
  for (auto _ : state) {
    t->First();
    benchmark::DoNotOptimize(t->Locate(u"ID", kRows - 1, {}));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LocateLastKey)->Unit(benchmark::kMillisecond);

class TWindowLink : public TDataLink {};

void BM_WalkUnderLink(benchmark::State& state) {
  auto t = NewTable();
  Fill(*t, kRows);
  TDataSource src(nullptr);
  src.SetDataSet(t.get());
  TWindowLink link;
  link.SetBufferCount(40);
  link.SetDataSource(&src);
  TField* amount = t->FieldByName(u"Amount");
  for (auto _ : state) {
    double sum = 0;
    t->First();
    while (!t->Eof()) {
      sum += amount->AsFloat();
      t->Next();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkUnderLink)->Unit(benchmark::kMillisecond);

// The floor: the same rows as structs in a vector.
struct TPlainRow {
  int32_t ID;
  char16_t Name[41];
  double Amount;
  double At;
  bool Done;
};

void BM_FloorVector(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<TPlainRow> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      TPlainRow r{};
      r.ID = i;
      UnicodeString n = u"Firma " + IntToStr(i % 977);
      std::copy(n.begin(), n.end(), r.Name);
      r.Amount = (i * 37) % 10007 / 100.0;
      r.At = 45000 + i % 365;
      r.Done = i % 2 == 0;
      rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TPlainRow& a, const TPlainRow& b) {
      int c = std::u16string_view(a.Name).compare(b.Name);
      return c != 0 ? c < 0 : a.Amount < b.Amount;
    });
    auto it = std::find_if(rows.begin(), rows.end(), [](const TPlainRow& r) { return r.ID == kRows - 1; });
    benchmark::DoNotOptimize(it);
    double sum = 0;
    for (const auto& r : rows) sum += r.Amount;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes/row"] = sizeof(TPlainRow);
}
BENCHMARK(BM_FloorVector)->Unit(benchmark::kMillisecond);

}  // namespace
