// IndexOf of an unsorted case-insensitive string list: the hashed list's
// chained index against the plain list's linear search, for hits and
// misses. Reported as lookups per second.
#include <benchmark/benchmark.h>

#include "uClasses.h"

namespace {

UnicodeString Key(int i) { return u"Položka účtu " + IntToStr((i * 7919) % 1000003); }

template <class List>
void Lookups(benchmark::State& st, bool hits) {
  const int n = static_cast<int>(st.range(0));
  List list;
  for (int i = 0; i < n; ++i) list.Add(Key(i));
  // Hits in another case than stored, so that case-insensitivity is paid.
  std::vector<UnicodeString> keys;
  for (int i = 0; i < 64; ++i) keys.push_back(hits ? AnsiUpperCase(Key((i * 104729) % n)) : u"Chybí " + IntToStr(i));
  int64_t found = 0;
  for (auto _ : st)
    for (const auto& k : keys) found += list.IndexOf(k) >= 0;
  if (found != (hits ? st.iterations() * 64 : 0)) st.SkipWithError("wrong answers");
  st.counters["lookups/s"] = benchmark::Counter(static_cast<double>(st.iterations() * keys.size()),
                                                benchmark::Counter::kIsRate);
}

void BM_HashedIndexOfHit(benchmark::State& st) { Lookups<TZvHashedStringList>(st, true); }
void BM_HashedIndexOfMiss(benchmark::State& st) { Lookups<TZvHashedStringList>(st, false); }
void BM_PlainIndexOfHit(benchmark::State& st) { Lookups<TZRLStringList>(st, true); }
void BM_PlainIndexOfMiss(benchmark::State& st) { Lookups<TZRLStringList>(st, false); }
BENCHMARK(BM_HashedIndexOfHit)->Arg(10000)->Arg(100000);
BENCHMARK(BM_HashedIndexOfMiss)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainIndexOfHit)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainIndexOfMiss)->Arg(10000)->Arg(100000);

// Building the list one item at a time (the index grows on the way).
void BM_HashedAdd(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  for (auto _ : st) {
    TZvHashedStringList list;
    for (int i = 0; i < n; ++i) list.Add(Key(i));
    benchmark::DoNotOptimize(list.IndexOf(Key(0)));
  }
  st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_HashedAdd)->Arg(10000)->Arg(100000);

}  // namespace
