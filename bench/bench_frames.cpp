// A frame-controller tree of 50 child controllers with 20 frames each:
// a Refresh broadcast to the 1,000 shown frames, and SaveProperties and
// LoadProperties of a list holding the 1,000 frame nodes (µs per
// broadcast); an OK/Cancel dialog opened, loaded, closed and saved
// headless over an in-memory property store (ms).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "Forms.h"
#include "UnitInit.h"
#include "fModalDialog.h"
#include "iFrameForms.h"
#include "iZCLDialogs.h"
#include "iZRLGuids.h"
#include "uAppContext.h"
#include "uFrameController.h"
#include "uFunc.h"
#include "uParams.h"
#include "uZvButton.h"

namespace {

const TGUID kBenchFrameClass{0x7B7B0001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

class TBenchFrameForm : public TZvInterfacedObject,
                        public virtual IZvFrameForm,
                        public virtual IZvFrame,
                        public virtual IZvFrameControllerInjection,
                        public virtual IZvDisposable {
 public:
  void ParentVisible(bool) override {}
  void Dock(const IRef<IZvWinControl>&) override {}
  void AfterDocked() override {}
  TDataSource* GetDataSource() override { return nullptr; }
  void SetDataSource(TDataSource*) override {}
  void ActivateDataSource() override {}
  void SetFrameContext(const IRef<IZvFrameContextContainer>&) override {}
  void Activate() override {}
  void Deactivate() override {}
  bool GetActivated() override { return true; }
  void Refresh() override { ++Refreshes; }
  UnicodeString GetName() override { return fName; }
  void SetName(const UnicodeString& A) override { fName = A; }
  void LoadProperties(TZvParameters* ACrate) override {
    if (ACrate) Width = ACrate->ParamAsInteger(u"Width", 0);
  }
  void SaveProperties(TZvParameters* ACrate) override {
    ACrate->GetOrCreateParam(dtInteger, u"Width")->SetAsInteger(Width + 1);
  }
  void ResetToDefault() override {}
  bool GetReadOnly() override { return false; }
  void SetReadOnly(bool) override {}
  void FocusControl(TDataSource*, const UnicodeString&, bool&) override {}
  bool CanLeave() override { return true; }
  void Resync() override {}
  void SetFirstFocus() override {}
  void SetFrameController(const IRef<IZvFrameController>&) override {}
  void Dispose() override {}
  int Refreshes = 0, Width = 0;

 private:
  UnicodeString fName;
};

class TBenchClassService : public TZvApplicationContextExtension, public IZvObjectFactoryACe {
 public:
  TBenchClassService() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID&) override { return IRef<IInterface>(MakeObj<TBenchFrameForm>()); }
};

class TBenchDock : public TInterfacedObject, public virtual IZvWinControl {
 public:
  explicit TBenchDock(UnicodeString APath) : fPath(std::move(APath)) {}
  TWinControl* GetParent() override { return nullptr; }
  TWinControl* GetControl() override { return nullptr; }
  UnicodeString TabbedParentPath() override { return fPath; }
  bool IsOnVisiblePage() override { return true; }

 private:
  UnicodeString fPath;
};

struct TBenchTree {
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvFrameController> Root;
  TBenchTree() {
    InitializeUnits();
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(
        IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(MakeObj<TBenchClassService>()));
    Root = MakeObj<TZvFrameController>();
    Root->ConnectToAppContext(Context);
    for (int c = 0; c < 50; ++c) {
      IRef<IZvFrameController> child = Root->New();
      IRef<IZvWinControl> dock = MakeObj<TBenchDock>(u"TSiteForm.pcPages.ts" + IntToStr(c));
      for (int f = 0; f < 20; ++f)
        child->Add(u"F" + IntToStr(f), dock, kBenchFrameClass, {}, nullptr, TGUID{}, nullptr);
    }
    Root->SetIsInteractive(true);
    Root->Activate();
  }
  ~TBenchTree() {
    Root->Dispose();
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
  }
};

void BM_FrameTreeRefresh(benchmark::State& state) {
  TBenchTree tree;
  for (auto _ : state) tree.Root->Refresh();
}
BENCHMARK(BM_FrameTreeRefresh)->Unit(benchmark::kMicrosecond);

void BM_FrameTreeSaveProperties(benchmark::State& state) {
  TBenchTree tree;
  TZvParameters crate;
  tree.Root->SaveProperties(&crate);
  for (auto _ : state) tree.Root->SaveProperties(&crate);
  state.counters["nodes"] = crate.ParamByName(u"Frames")->Count();
}
BENCHMARK(BM_FrameTreeSaveProperties)->Unit(benchmark::kMicrosecond);

void BM_FrameTreeLoadProperties(benchmark::State& state) {
  TBenchTree tree;
  TZvParameters crate;
  tree.Root->SaveProperties(&crate);
  for (auto _ : state) tree.Root->LoadProperties(&crate);
}
BENCHMARK(BM_FrameTreeLoadProperties)->Unit(benchmark::kMicrosecond);

class TBenchCache : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  UnicodeString GetLoginID() override { return u"u"; }
  UnicodeString GetUserID() override { return u"u"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString& K, TZvParameters* P) override {
    auto it = fStore.find(K);
    if (it != fStore.end()) P->Assign(it->second.get());
  }
  void SaveProperties(const UnicodeString& K, TZvParameters* P) override { fStore[K].reset(P->CloneList()); }

 private:
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> fStore;
};

class TBenchContext : public TInterfacedObject, public virtual IZvContext, public virtual IZvAppContext {
 public:
  TBenchContext(IRef<IZvCompanyCache> C, IRef<IZvApplicationContext> A) : fCache(std::move(C)), fApp(std::move(A)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return fCache; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return MakeObj<TBenchContext>(fCache, fApp); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvApplicationContext> GetAppContext() override { return fApp; }

 private:
  IRef<IZvCompanyCache> fCache;
  IRef<IZvApplicationContext> fApp;
};

void BM_ModalDialogRoundTrip(benchmark::State& state) {
  InitializeUnits();
  IRef<IZvApplicationContext> app = MakeObj<TZvApplicationContext>(nullptr);
  IRef<IZvContext> session = MakeObj<TBenchContext>(IRef<IZvCompanyCache>(MakeObj<TBenchCache>()), app);
  TModalDialog* current = nullptr;
  ZvSetModalHook([&](TCustomForm*) {
    current->SetWidth(current->Width() + 1);
    current->btnOK->Click();
  });
  for (auto _ : state) {
    std::unique_ptr<TModalDialog> d(TZvCustomModalDialog::Create<TModalDialog>(nullptr));
    d->SetBorderStyle(bsSizeable);
    d->InitContext(session);
    current = d.get();
    ZvShowModal(d.get());
  }
  ZvSetModalHook(&ZvScriptedModalHook);
  if (auto d = Supports<IZvDisposable>(app)) d->Dispose();
}
BENCHMARK(BM_ModalDialogRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
