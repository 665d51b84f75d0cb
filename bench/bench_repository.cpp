// The repository facade over the in-memory test storage: reading values of
// one key many times (the cached key saves the storage's open), and
// exporting a tree of a thousand keys as text.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "TestBackend.h"
#include "UnitInit.h"
#include "iZRLSystem.h"
#include "uRepos.h"

namespace {

// Sets up an application context whose storage is a test object factory, then drives TZvRepository
// through it. Fixture must outlive the repository, which gets its context from it. The factory is
// made by its member initializer before the constructor body runs, so it exists when it is
// registered, while app waits until InitializeUnits is done.
struct Fixture {
  Fixture() {
    InitializeUnits();
    app = std::make_unique<TTestAppContext>();
    app->Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
  }
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  std::unique_ptr<TTestAppContext> app;
};

void BM_RepositoryCachedReads(benchmark::State& state) {
  Fixture f;
  TZvRepository r(f.app->Context(), true);
  r.SetRootKey(ROOT);
  r.OpenKey(u"\\PERSISTENCE\\CLASSES\\X", true);
  r.WriteString(u"Name", u"Třída");
  r.WriteInteger(u"Code", 7);
  for (auto _ : state) {
    // Opens the same path as before the loop, so the key never changes between iterations.
    r.OpenKey(u"\\PERSISTENCE\\CLASSES\\X", false);
    benchmark::DoNotOptimize(r.ReadString(u"Name"));
    benchmark::DoNotOptimize(r.ReadInteger(u"Code"));
  }
  // Counts the two reads; the open is part of the time but not an item.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RepositoryCachedReads);

void BM_RepositorySaveKeyToText(benchmark::State& state) {
  Fixture f;
  for (int k = 0; k < 1000; ++k) {
    // Ten leaf keys share a parent: k = 537 gives \T\K53\S537. Each leaf then gets a text, a
    // number and 32 bytes, put straight into the storage past the facade.
    UnicodeString key = u"\\T\\K" + IntToStr(k / 10) + u"\\S" + IntToStr(k);
    f.factory->LocalStorage->Put(ROOT, key, u"s", Variant::FromOleStr(u"hodnota " + IntToStr(k)));
    f.factory->LocalStorage->Put(ROOT, key, u"i", Variant(k));
    f.factory->LocalStorage->Put(ROOT, key, u"b", VarArrayFromBytes(TBytes(32, 0xA5)));
  }
  TZvRepository r(f.app->Context(), true);
  r.SetRootKey(ROOT);
  r.OpenKey(u"\\T", false);
  UnicodeString file = ZRLSystem::GetTempDir() + u"olvar-bench-repository-" + IntToStr(ZRLSystem::GetCurrentProcessId()) + u".txt";
  for (auto _ : state) r.SaveKeyToText(file);
  std::remove(U8(file).c_str());
  // Counts the 1,000 leaf keys, not their 100 parents or the three values in each.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RepositorySaveKeyToText)->Unit(benchmark::kMillisecond);

}  // namespace
