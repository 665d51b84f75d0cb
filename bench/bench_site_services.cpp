// The site services' lookups and texts: document-type lookups both ways
// over 2,000 registered classes (lookups per second), and the scripting
// inventory's text for 500 packages and 2,000 scripts.
#include <benchmark/benchmark.h>

#include <vector>

#include "Lists.h"
#include "TestBackend.h"
#include "TestStorage.h"
#include "iZRLGuids.h"
#include "uDataDocumentType.h"
#include "uParams.h"
#include "uScriptingInventory.h"

namespace {

// Fills a test repository with class-to-type rows, times document-type lookups on it with warm and
// with cleared caches, then times an inventory text built from made-up names. TDocumentTypes is
// the shared set-up: its context is given the factory whose LocalStorage holds the rows. The
// lookup caches belong to CFxDataDocumentType and not to the fixture, so they are freed both after
// filling and on destruction; otherwise one benchmark could answer from another's rows.
// TBenchInventory replaces the list sources of TZvScriptingInventory, so that BuildInventory works
// on names held in memory.
struct TDocumentTypes {
  TTestAppContext App;
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
  std::vector<TGUID> Classes;
  std::vector<UnicodeString> Types;
  explicit TDocumentTypes(int ACount) {
    App.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    for (int i = 0; i < ACount; ++i) {
      // Only the first field changes, which keeps the ids distinct: i = 1999 gives 0x5A1E07CF.
      // Classes[i] and Types[i] form a pair, and the lookups rely on that shared index.
      Classes.push_back(TGUID{static_cast<uint32_t>(0x5A1E0000 + i), 0x145, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 1}});
      Types.push_back(u"DOC" + IntToStr(i));
      Factory->LocalStorage->Put(CLASSES_ROOT, u"\\DataDocuments", ZRLGuid::Pack(Classes.back()),
                                 Variant(Types.back()));
    }
    CFxDataDocumentType::FreeCaches();
  }
  ~TDocumentTypes() { CFxDataDocumentType::FreeCaches(); }
};

void BM_DocumentTypeLookups(benchmark::State& st) {
  TDocumentTypes types(static_cast<int>(st.range(0)));
  const IRef<IZvApplicationContext> app = types.App.Context();
  int64_t found = 0;
  for (auto _ : st) {
    for (size_t i = 0; i < types.Types.size(); ++i) {
      // Counts a hit only when the id found is the one registered for that type.
      found += CFxDataDocumentType::GetObjectClassIDForDocumentType(app, types.Types[i], false) == types.Classes[i];
      found += !CFxDataDocumentType::GetDocumentTypeForObjectClassID(app, types.Classes[i]).empty();
    }
  }
  benchmark::DoNotOptimize(found);
  // An iteration makes two lookups per class, so 2,000 classes give 4,000; kIsRate divides the
  // total by the measured time.
  st.counters["lookups/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * 2 * st.range(0),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DocumentTypeLookups)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first lookup reads the repository and builds the caches.
void BM_DocumentTypeCacheBuild(benchmark::State& st) {
  TDocumentTypes types(static_cast<int>(st.range(0)));
  const IRef<IZvApplicationContext> app = types.App.Context();
  for (auto _ : st) {
    // Part of the timed work: without it only the first iteration would read the rows, and the
    // rest would measure a cached answer.
    CFxDataDocumentType::FreeCaches();
    benchmark::DoNotOptimize(CFxDataDocumentType::GetDocumentTypeForObjectClassID(app, types.Classes[0]));
  }
}
BENCHMARK(BM_DocumentTypeCacheBuild)->Arg(2000)->Unit(benchmark::kMillisecond);

class TBenchInventory : public TZvScriptingInventory {
 public:
  TBenchInventory(int APackages, int AScripts) : TZvScriptingInventory(nullptr, nullptr) {
    for (int i = 0; i < APackages; ++i) Packages.push_back(u"Balíček skriptů " + IntToStr(i));
    for (int i = 0; i < AScripts; ++i) Scripts.push_back(u"Faktura" + IntToStr(i) + u".OnAfterSave");
  }
  // Active and inactive packages are the same set of names, but each call adds new objects for it.
  void GetActivePackagesList(TObjectList* AList) override { Fill(AList); }
  void GetNotActivePackagesList(TObjectList* AList) override { Fill(AList); }
  bool GetActiveScriptsList(TStrings* AScripts, TStrings* AErrors) override {
    for (const UnicodeString& s : Scripts) AScripts->Add(s);
    AErrors->Add(u"Chyba ve skriptu Faktura0.OnAfterSave");
    return true;
  }
  std::vector<UnicodeString> Packages, Scripts;

 private:
  void Fill(TObjectList* AList) {
    for (const UnicodeString& name : Packages) {
      // Fill never deletes these objects, so their release is up to the holder of AList.
      auto* p = new TZvParameters;
      p->GetOrCreateParam(dtString, u"ScriptPackageName")->SetAsString(name);
      p->GetOrCreateParam(dtString, u"CreatedByName")->SetAsString(u"Jan Novák");
      p->GetOrCreateParam(dtInteger, u"UsageState")->SetAsInteger(1);
      AList->Add(p);
    }
  }
};

void BM_InventoryText(benchmark::State& st) {
  TBenchInventory inventory(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  size_t length = 0;
  for (auto _ : st) length += inventory.BuildInventory().size();
  benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_InventoryText)->Args({500, 2000})->Unit(benchmark::kMillisecond);

}  // namespace
