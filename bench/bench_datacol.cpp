// Data collections and the in-memory index on their job paths: sorting a
// collection with each comparer (items/s), key search on a sorted
// collection (lookups/s), identifier lookups (lookups/s), a navigator
// stepping through a lazily loaded collection (moves/s), building an index
// and seeking in it (keys/s);
// std::sort and std::lower_bound over plain strings as the floor.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "iZRLStrings.h"
#include "uDataCol.h"
#include "uDataCollectionNavigators.h"
#include "uIndexes.h"

namespace {

// Measures sorting, searching and stepping in data collections and building and seeking in
// TZvIndex, next to the same work on plain vectors. The data is repeatable: BenchScramble shuffles
// the numbers, BenchKey turns one into key text, and BenchFill stores it with the bare number as
// identifier. Lookups draw 256 probes through the same functions, so the number of hits is known
// in advance, and several benchmarks report an error if it differs. Where each round needs a fresh
// collection, filling and releasing it happen with the timer paused.
class TBenchItem : public TZvDataItem {
 public:
  TBenchItem(UnicodeString AKey, UnicodeString AID) : fKey(std::move(AKey)), fID(std::move(AID)) {}
  UnicodeString GetKey() override { return fKey; }
  UnicodeString GetID() override { return fID; }

 private:
  UnicodeString fKey, fID;
};

// A collection whose items load in pages, as the package collections do.
class TBenchPagedCollection : public TZvDataCollection {
 public:
  // Total items handed to DoPrefetch, summed over all rounds; the navigator benchmark divides it
  // by the moves.
  int64_t Loaded = 0;

 protected:
  // Always true, so this override never spares a prefetch, even for items handed over before.
  bool NeedPrefetch(int, TZvPrefetchDirection) override { return true; }
  // Only counts the items; nothing is loaded, so the navigator's figure holds the cost of the
  // paging logic alone.
  void DoPrefetch(const std::vector<TZvDataItem*>& AItems) override { Loaded += static_cast<int64_t>(AItems.size()); }
};

// Gives each value from 0 to n - 1 exactly once as i runs over that range, because 7919 is prime
// and does not divide the sizes used here. For n = 100,000, i = 13 gives 102,947 % 100,000 =
// 2,947. The product is taken in 64 bits since it passes the int range at a million keys.
int BenchScramble(int i, int n) { return static_cast<int>((static_cast<int64_t>(i) * 7919) % n); }

// Numeric types get bare digits. The string types share a long prefix with a non-ASCII letter, so
// a comparison must get through it before the keys differ.
UnicodeString BenchKey(TZvKeyDataType AType, int v) {
  switch (AType) {
    case ktInteger:
    case ktFloat:
      return IntToStr(v);
    default:
      return u"Odb\u011Bratel " + IntToStr(v);
  }
}

// Adds the items in scrambled order, so a later sort has real work. With n = 100,000 and string
// keys, the item for i = 1 has a key ending in 7919 and the identifier "7919".
template <class C>
void BenchFill(const IRef<C>& ACol, TZvKeyDataType AType, int n) {
  ACol->BeginGroupUpdate();
  for (int i = 0; i < n; ++i) {
    int v = BenchScramble(i, n);
    ACol->AddItem(new TBenchItem(BenchKey(AType, v), IntToStr(v)));
  }
  ACol->EndGroupUpdate();
}

void BM_CollectionSort(benchmark::State& st) {
  const auto type = static_cast<TZvKeyDataType>(st.range(0));
  const bool descending = st.range(1) != 0;
  const int n = 100000;
  for (auto _ : st) {
    st.PauseTiming();
    IRef<TZvDataCollection> col = MakeObj<TZvDataCollection>();
    BenchFill(col, type, n);
    // Key type and direction are set while the collection is still unsorted, so the timed call
    // below does the whole sort in its final order.
    col->SetKeyDataType(type);
    col->SetDescendingOrder(descending);
    st.ResumeTiming();
    col->SetSorted(true);
    st.PauseTiming();
    // Drops the reference while the timer is paused, so releasing 100,000 items is not counted as
    // sorting.
    col = nullptr;
    st.ResumeTiming();
  }
  st.counters["items/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * n, benchmark::Counter::kIsRate);
}
// Four key types in two directions make eight runs.
BENCHMARK(BM_CollectionSort)
    ->ArgsProduct({{ktString, ktASCIIString, ktInteger, ktFloat}, {0, 1}})
    ->ArgNames({"type", "desc"})
    ->Unit(benchmark::kMillisecond);

void BM_StdSortStrings(benchmark::State& st) {
  const int n = 100000;
  std::vector<UnicodeString> keys;
  for (int i = 0; i < n; ++i) keys.push_back(BenchKey(ktString, BenchScramble(i, n)));
  for (auto _ : st) {
    // Each round needs unsorted input, so the copy is made anew and is part of the measured time.
    std::vector<UnicodeString> v = keys;
    std::sort(v.begin(), v.end(), [](const UnicodeString& a, const UnicodeString& b) {
      return ZRLString::CompareTextWithStringSort(a, b, true) < 0;
    });
    benchmark::DoNotOptimize(v.data());
  }
  st.counters["items/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StdSortStrings)->Unit(benchmark::kMillisecond);

void BM_CollectionIndexOfKey(benchmark::State& st) {
  const int n = 100000;
  IRef<TZvDataCollection> col = MakeObj<TZvDataCollection>();
  BenchFill(col, ktString, n);
  col->SetSorted(true);
  std::vector<UnicodeString> probes;
  // The indexes reach 255 * 31 = 7,905, inside the filled range, so each probe is a stored key: i
  // = 1 gives 245,489 % 100,000 = 45,489.
  for (int i = 0; i < 256; ++i) probes.push_back(BenchKey(ktString, BenchScramble(i * 31, n)));
  int64_t found = 0;
  for (auto _ : st)
    for (const auto& k : probes) found += col->IndexOfKey(k, false, false) >= 0;
  // Each round must find all 256 probes; one miss fails the run.
  if (found != st.iterations() * 256) st.SkipWithError("wrong answers");
  st.counters["lookups/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()) * probes.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectionIndexOfKey);

// Identifier lookups over 100,000 items: hits, misses, and the index of
// the item found (lookups/s); the first lookup after a fill builds the
// identifier index (items/s); the walk over every item's identifier that
// the index replaced, as the ceiling.
void BM_CollectionSeekID(benchmark::State& st) {
  const int n = 100000;
  const bool miss = st.range(0) == 1, index = st.range(0) == 2;
  IRef<TZvDataCollection> col = MakeObj<TZvDataCollection>();
  BenchFill(col, ktString, n);
  std::vector<UnicodeString> probes;
  // Adding n moves the probes to 100,000 and above, past the largest stored identifier, so every
  // one misses: 45,489 becomes 145,489.
  for (int i = 0; i < 256; ++i) probes.push_back(IntToStr(BenchScramble(i * 31, n) + (miss ? n : 0)));
  TBytes bookmark;
  auto lookUp = [&] {
    int64_t found = 0;
    // Either branch adds 1 for a hit and 0 for a miss, so one expected count serves both kinds of
    // lookup.
    for (const auto& id : probes) found += index ? col->GetDataItemIndexByOID(id) >= 0 : col->SeekID(id, bookmark);
    return found;
  };
  // The first pass builds the index and the items' handles: timed apart.
  if (lookUp() != (miss ? 0 : 256)) st.SkipWithError("wrong answers");
  int64_t found = 0;
  for (auto _ : st) found += lookUp();
  if (found != (miss ? 0 : st.iterations() * 256)) st.SkipWithError("wrong answers");
  st.counters["lookups/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()) * probes.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectionSeekID)->Arg(0)->Arg(1)->Arg(2)->ArgName("hit0_miss1_index2");

void BM_CollectionIDIndexBuild(benchmark::State& st) {
  const int n = 100000;
  TBytes bookmark;
  for (auto _ : st) {
    st.PauseTiming();
    IRef<TZvDataCollection> col = MakeObj<TZvDataCollection>();
    BenchFill(col, ktString, n);
    st.ResumeTiming();
    // Identifier 1 is among those filled, and this is the first lookup on a new collection, so the
    // time is nearly all index building.
    benchmark::DoNotOptimize(col->SeekID(u"1", bookmark));
    st.PauseTiming();
    col = nullptr;
    st.ResumeTiming();
  }
  st.counters["items/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectionIDIndexBuild)->Unit(benchmark::kMillisecond);

void BM_CollectionIDWalk(benchmark::State& st) {
  const int n = 100000;
  IRef<TZvDataCollection> col = MakeObj<TZvDataCollection>();
  BenchFill(col, ktString, n);
  // 50,000 * 7919 % 100,000 is again 50,000, the identifier of the item added halfway, so the walk
  // stands for an average hit.
  const UnicodeString id = IntToStr(BenchScramble(n / 2, n));
  int64_t found = 0;
  for (auto _ : st)
    for (int i = 0; i < n; ++i)
      if (col->GetItem(i)->GetID() == id) {
        ++found;
        break;
      }
  benchmark::DoNotOptimize(found);
  st.counters["lookups/s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectionIDWalk)->Unit(benchmark::kMicrosecond);

void BM_StdLowerBoundStrings(benchmark::State& st) {
  const int n = 100000;
  std::vector<UnicodeString> keys;
  for (int i = 0; i < n; ++i) keys.push_back(BenchKey(ktString, i));
  auto less = [](const UnicodeString& a, const UnicodeString& b) {
    return ZRLString::CompareTextWithStringSort(a, b, true) < 0;
  };
  // Text order differs from numeric order, with "10" ahead of "9", so the keys need sorting
  // although they were made in sequence. The search must use this same comparer.
  std::sort(keys.begin(), keys.end(), less);
  std::vector<UnicodeString> probes;
  for (int i = 0; i < 256; ++i) probes.push_back(BenchKey(ktString, BenchScramble(i * 31, n)));
  int64_t found = 0;
  for (auto _ : st)
    for (const auto& k : probes) found += std::lower_bound(keys.begin(), keys.end(), k, less) != keys.end();
  benchmark::DoNotOptimize(found);
  st.counters["lookups/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()) * probes.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StdLowerBoundStrings);

void BM_NavigatorStep(benchmark::State& st) {
  const int n = 100000;
  IRef<TBenchPagedCollection> col = MakeObj<TBenchPagedCollection>();
  BenchFill(col, ktInteger, n);
  IRef<TZvDataCollectionNavigator> nav = MakeObj<TZvDataCollectionNavigator>();
  nav->SetCollection(IRef<IZvCustomDataCollection>(col));
  int64_t moves = 0;
  for (auto _ : st) {
    // Each round walks the whole collection again from the first item.
    nav->MoveFirst();
    while (!nav->IsEOF()) {
      nav->MoveNext();
      ++moves;
    }
  }
  st.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  // The lower bound of 1 avoids a division by zero if no move was made.
  st.counters["loaded/move"] = static_cast<double>(col->Loaded) / static_cast<double>(std::max<int64_t>(moves, 1));
}
BENCHMARK(BM_NavigatorStep)->Unit(benchmark::kMillisecond);

void BM_IndexBuild(benchmark::State& st) {
  const auto type = static_cast<TZvKeyDataType>(st.range(0));
  const int n = 1000000;
  std::vector<UnicodeString> keys;
  keys.reserve(n);
  // Key texts are made before the loop, so the timing covers the index and not the string
  // building.
  for (int i = 0; i < n; ++i) keys.push_back(BenchKey(type, BenchScramble(i, n)));
  for (auto _ : st) {
    TZvIndex idx(false);
    idx.SetKeyDataType(type);
    idx.SetAllowDuplicates(true);
    // Room for 1,100,000 keys, a tenth more than are added, so the build need not outgrow it.
    idx.SetCapacity(n + n / 10);
    idx.BeginBuild();
    for (int i = 0; i < n; ++i) idx.AddKey(keys[i], i);
    // Belongs to the timed part, so work the index leaves until the end of the build is counted.
    idx.EndBuild();
    benchmark::DoNotOptimize(idx.Count());
  }
  st.counters["keys/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * n, benchmark::Counter::kIsRate);
}
// A single pass: the rate comes from one build of a million keys.
BENCHMARK(BM_IndexBuild)->Arg(ktString)->Arg(ktInteger)->ArgName("type")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IndexSeekKey(benchmark::State& st) {
  const int n = 1000000;
  TZvIndex idx(false);
  idx.SetAllowDuplicates(true);
  idx.BeginBuild();
  for (int i = 0; i < n; ++i) idx.AddKey(BenchKey(ktString, BenchScramble(i, n)), i);
  // The build must be closed before the first seek.
  idx.EndBuild();
  std::vector<UnicodeString> probes;
  for (int i = 0; i < 256; ++i) probes.push_back(BenchKey(ktString, BenchScramble(i * 31, n)));
  int64_t found = 0;
  // Receives the reference stored with the key found; only the hit itself is counted.
  NativeInt ref;
  for (auto _ : st)
    for (const auto& k : probes) found += idx.SeekKey(k, ref);
  // All probes come from the numbers added above, so anything below 256 hits a round is an error.
  if (found != st.iterations() * 256) st.SkipWithError("wrong answers");
  st.counters["keys/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()) * probes.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IndexSeekKey);

}  // namespace
