// The site registry's class-to-site lookup over 5,000 registered classes
// (the first call builds the maps from the repository, later calls look
// up), and a site form's whole life headless: created, linked into a host
// window, shown, its after-open messages pumped, destroyed.
#include <benchmark/benchmark.h>

#include "../tests/site_form/SiteFormRig.h"
#include "iSites.h"

namespace {

void StartUnits() {
  static bool once = [] {
    InitializeUnits();
    return true;
  }();
  (void)once;
}

TGUID G(uint32_t ANumber) { return TGUID{ANumber, 0x1234, 0x4567, {0x89, 0xAB, 0, 0, 0, 0, 0, 1}}; }

struct TRegistryData {
  TTestAppContext App;
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
  TRegistryData() {
    App.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    for (uint32_t i = 0; i < 5000; ++i)
      Factory->LocalStorage->Put(CLASSES_ROOT, u"\\SitesBOs", ZRLGuid::Pack(G(i)), Variant(ZRLGuid::Pack(G(100000 + i / 2))));
  }
};

void BM_GetSiteClsidFirstCall(benchmark::State& state) {
  StartUnits();
  TRegistryData data;
  for (auto _ : state) {
    CFxSite::FreeSitesBOs();
    benchmark::DoNotOptimize(CFxSite::GetSiteClsid(data.App.Context(), G(4321)));
  }
  CFxSite::FreeSitesBOs();
}
BENCHMARK(BM_GetSiteClsidFirstCall)->Unit(benchmark::kMillisecond);

// The registry's own share of the first call: the maps built from 5,000
// lines already read (the test storage's value look-up is linear, so the
// repository variant above is dominated by it).
class TPreparedSites : public CFxSite {
 public:
  std::vector<std::pair<UnicodeString, UnicodeString>> Lines;  // (class, site)
  void LoadSitesBOs(const TAppContext&, const TZvSiteMap& ASitesBOs, const TZvSiteMap& ABOsSites) const override {
    for (const auto& [bo, site] : Lines) {
      ABOsSites->AddData(bo, site);
      ASitesBOs->AddData(site, bo);
    }
    ASitesBOs->SetSorted(true);
    ABOsSites->SetSorted(true);
  }
};

void BM_GetSiteClsidFirstCallPrepared(benchmark::State& state) {
  StartUnits();
  TPreparedSites prepared;
  for (uint32_t i = 0; i < 5000; ++i) prepared.Lines.push_back({ZRLGuid::Pack(G(i)), ZRLGuid::Pack(G(100000 + i / 2))});
  CFxSite::SetClass(&prepared);
  for (auto _ : state) {
    CFxSite::FreeSitesBOs();
    benchmark::DoNotOptimize(CFxSite::GetSiteClsid(nullptr, G(4321)));
  }
  CFxSite::SetClass(nullptr);
}
BENCHMARK(BM_GetSiteClsidFirstCallPrepared)->Unit(benchmark::kMillisecond);

void BM_GetSiteClsidLookup(benchmark::State& state) {
  StartUnits();
  TRegistryData data;
  CFxSite::GetSiteClsid(data.App.Context(), G(0));
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CFxSite::GetSiteClsid(data.App.Context(), G(i++ % 5000)));
  CFxSite::FreeSitesBOs();
}
BENCHMARK(BM_GetSiteClsidLookup);

void BM_SiteFormLifecycle(benchmark::State& state) {
  StartUnits();
  TModalRun run;
  run.Start();
  TTestAppContext app;
  auto glob = MakeObj<siteform::TGlobParamsACe>();
  app.Register(IZvGlobParamsACe::IID, IRef<IZvApplicationContextExtension>(glob));
  auto context = MakeObj<sitefakes::TFakeContext>();
  siteform::TTrace trace;
  for (auto _ : state) {
    trace.clear();
    auto site = MakeObj<siteform::TTestSiteObject>(trace, IRef<IZvContext>(context));
    site->Open(app.Context(), nullptr);
    auto* host = new TSiteContainerForm(nullptr);
    host->InitSite(IRef<IZvSite>(site), u"");
    host->Show();
    ZvPump();
    site->Release();
    delete host;
    ZvPump();
  }
  run.Stop();
}
BENCHMARK(BM_SiteFormLifecycle)->Unit(benchmark::kMillisecond);

}  // namespace
