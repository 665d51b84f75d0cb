// The object-rights listing over 200 security classes of 500 objects and
// 8 operations each, and an after-save chain of 100 event points driven
// through the message pump (one point per posted step).
#include <benchmark/benchmark.h>

#include "../tests/site_form/SiteFormRig.h"
#include "../tests/site_rights/SecurityFakes.h"
#include "uAfterSavePrintManager.h"
#include "uSecurityFunc.h"
#include "uWaitWin.h"

namespace {

// The lambda runs once per process, on the first call, so each benchmark can start with this
// regardless of which ones are selected.
void StartUnits() {
  static bool once = [] {
    InitializeUnits();
    return true;
  }();
  (void)once;
}

// Stands in for the company with fixed answers. The benchmark fills Definitions directly; the user
// identifier has to agree with the one the rights are stored under. CreateContext gives null, so
// this object suits only code that needs no context from it.
class TCompany : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  IRef<secfakes::TDefinitions> Definitions = MakeObj<secfakes::TDefinitions>();
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return u"0000000007"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Definitions);
  }
};

void BM_ObjectRightsListing(benchmark::State& state) {
  StartUnits();
  using namespace secfakes;
  auto company = MakeObj<TCompany>();
  auto space = MakeObj<TSecurityObjectSpace>();
  std::vector<TGUID> operations;
  for (uint8_t k = 0; k < 8; ++k) operations.push_back(Id(3, k));
  for (uint32_t c = 0; c < 200; ++c) {
    // Only the first field changes with c, which is enough to give 200 different class
    // identifiers.
    const TGUID id{0x5EC10000u + c, 0x1234, 0x4ABC, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    company->Definitions->Classes.push_back(MakeObj<TSecClass>(id, u"Třída " + IntToStr(int32_t(c)), operations));
    auto& objects = space->Users->Objects[Packed(id)];
    // Keyed by class and user together. The user must be the one passed to the listing below, or
    // these rights would belong to somebody else.
    auto& rights = space->Users->ObjectRights[{Packed(id), u"0000000007"}];
    for (int o = 0; o < 500; ++o) {
      // Object 42 becomes "0000000042|Objekt 42" in the object list and "0000000042;42" in the
      // rights; the ten-digit identifier ties the two lines together.
      const UnicodeString oid = Format(u"%.10d", {o});
      objects.push_back(oid + u"|Objekt " + IntToStr(o));
      // The rights value cycles through 0 to 255, so object 300 gets 44 and neighbouring objects
      // have different rights.
      rights.push_back(oid + u";" + IntToStr(o % 256));
    }
  }
  // Set before the first listing and put back to null after the last, because the board is global
  // and would stay in force for later benchmarks.
  ZvWaitWinSetBoard(ZvNullWaitWinBoard());
  TStringList list;
  for (auto _ : state) {
    ZvGetAllUserEffectiveObjectSecurityRights(IRef<IZvCompanyCache>(company), IRef<IZvObjectSpace>(space), &list,
                                              u"0000000007");
    benchmark::DoNotOptimize(list.Count());
  }
  // A plain count without a rate flag: the number of lines in the list after the last pass.
  state.counters["lines"] = list.Count();
  ZvWaitWinSetBoard(nullptr);
}
BENCHMARK(BM_ObjectRightsListing)->Unit(benchmark::kMillisecond);

void BM_AfterSaveChainStep(benchmark::State& state) {
  StartUnits();
  // Started before the site is opened and stopped only after it has been released and its messages
  // pumped.
  TModalRun run;
  run.Start();
  TTestAppContext app;
  auto glob = MakeObj<siteform::TGlobParamsACe>();
  app.Register(IZvGlobParamsACe::IID, IRef<IZvApplicationContextExtension>(glob));
  auto context = MakeObj<sitefakes::TFakeContext>();
  siteform::TTrace trace;
  auto site = MakeObj<siteform::TTestSiteObject>(trace, IRef<IZvContext>(context));
  site->Open(app.Context(), nullptr);
  TZvAfterSavePrintManager* manager = site->Form->AfterSavePrintManager();
  int ran = 0;
  // The points are registered once, before the timing. Each handler holds ran by reference, so
  // none may be called after this function returns.
  for (int i = 0; i < 100; ++i) manager->RegisterAfterSaveEvent([&](TObject*, bool&) { ++ran; }, false);
  for (auto _ : state) {
    manager->PrintAfterSave();
    // The steps arrive as posted messages, so the pump is what drives the chain and belongs to the
    // measured time.
    ZvPump();
    // The site keeps writing to the same trace; emptying it stops it from growing with the number
    // of iterations.
    trace.clear();
  }
  state.SetItemsProcessed(state.iterations() * 101);
  site->Release();
  // Handles what the release has posted while the application context, the trace and the modal run
  // still exist.
  ZvPump();
  run.Stop();
}
BENCHMARK(BM_AfterSaveChainStep)->Unit(benchmark::kMicrosecond);

}  // namespace
