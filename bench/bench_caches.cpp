// The managed cache under its three behaviours (insertion order, least
// recently used, age limit) with 10,000 and 100,000 string keys: one Add
// and one Find of every key per round, reported as operations per second.
// And the structure manager's lookup of known classes from one thread and
// from eight at once (lookups per second over all threads).
#include <benchmark/benchmark.h>

#include <vector>

#include "iZRLGuids.h"
#include "uBusinessStructure.h"
#include "uManagedCache.h"

namespace {

std::vector<UnicodeString> Keys(int n) {
  std::vector<UnicodeString> keys;
  keys.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keys.push_back(u"000000" + IntToStr(i) + u"CLSID0000000000000000000000");
  return keys;
}

void CacheAddFind(benchmark::State& st, int32_t AMaxAge, bool AItemLimit) {
  const int n = static_cast<int>(st.range(0));
  const std::vector<UnicodeString> keys = Keys(n);
  // The item limit keeps the cache full, so Add also forgets an entry.
  auto cache = TZvManagedCache<UnicodeString, int>::New(AMaxAge, AItemLimit ? n / 2 : -1);
  int64_t hits = 0;
  for (auto _ : st) {
    for (int i = 0; i < n; ++i) cache->Add(keys[static_cast<size_t>(i)], i);
    int v = 0;
    for (int i = n - 1; i >= 0; --i) hits += cache->Find(keys[static_cast<size_t>(i)], v);
  }
  benchmark::DoNotOptimize(hits);
  st.counters["ops/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * 2 * n, benchmark::Counter::kIsRate);
}

void BM_CacheInsertionOrder(benchmark::State& st) { CacheAddFind(st, -1, true); }
void BM_CacheLeastRecentlyUsed(benchmark::State& st) { CacheAddFind(st, 0, true); }
void BM_CacheAgeLimit(benchmark::State& st) { CacheAddFind(st, 600000, false); }
BENCHMARK(BM_CacheInsertionOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheLeastRecentlyUsed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheAgeLimit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

struct TManagerFixture {
  IRef<IZvStructureManager> manager;
  std::vector<UnicodeString> classes;
  TManagerFixture() : manager(MakeObj<TZvStructureManager>()) {
    for (int i = 0; i < 500; ++i) {
      classes.push_back(ZRLGuid::CreateNewPacked());
      IRef<IZvStructure> s;
      manager->GetStructureByClsid(classes.back(), s);
    }
  }
};

TManagerFixture& Fixture() {
  static TManagerFixture f;
  return f;
}

void BM_GetStructureByClsid(benchmark::State& st) {
  TManagerFixture& f = Fixture();
  size_t i = static_cast<size_t>(st.thread_index()) * 61;
  int64_t found = 0;
  for (auto _ : st) {
    IRef<IZvBOFieldsStructure> s;
    f.manager->GetStructureByClsid(f.classes[i++ % f.classes.size()], s);
    found += static_cast<bool>(s);
  }
  if (found != static_cast<int64_t>(st.iterations())) st.SkipWithError("a class without structure");
  st.counters["lookups/s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetStructureByClsid)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
