// A frame-controller tree of 50 child controllers with 20 frames each:
// a Refresh broadcast to the 1,000 shown frames, and SaveProperties and
// LoadProperties of a list holding the 1,000 frame nodes (µs per
// broadcast); an OK/Cancel dialog opened, loaded, closed and saved
// headless over an in-memory property store (ms).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "../tests/objrepos_frames/DialogFixture.h"
#include "UnitInit.h"

namespace {

// The factory service is keyed by this value and every Add call passes it, so both must use the
// same constant.
const TGUID kBenchFrameClass{0x7B7B0001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

struct TBenchTree {
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvFrameController> Root;
  TBenchTree() {
    InitializeUnits();
    IRef<TFrameClassService> service = MakeObj<TFrameClassService>();
    // Each call of the function makes a new form, so frames of the same class do not share one.
    service->Classes[ZRLGuid::Pack(kBenchFrameClass)] = [] { return IRef<IInterface>(MakeObj<TBareFrameForm>()); };
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(IZvObjectFactoryACe::IID,
                                                                          IRef<IZvApplicationContextExtension>(service));
    // Root is connected to the context after the factory is registered there, and the child
    // controllers are then made through Root.
    Root = MakeObj<TZvFrameController>();
    Root->ConnectToAppContext(Context);
    // The names F0 to F19 repeat in every controller; the dock's name, which ends in the
    // controller's number, differs between them.
    for (int c = 0; c < 50; ++c) {
      IRef<IZvFrameController> child = Root->New();
      IRef<IZvWinControl> dock = MakeObj<TTestDock>(u"TSiteForm.pcPages.ts" + IntToStr(c));
      for (int f = 0; f < 20; ++f)
        child->Add(u"F" + IntToStr(f), dock, kBenchFrameClass, {}, nullptr, TGUID{}, nullptr);
    }
    // Both calls come after the whole tree is built, so activation finds all 50 controllers with
    // their frames.
    Root->SetIsInteractive(true);
    Root->Activate();
  }
  ~TBenchTree() {
    // Root is disposed first, while the context it is connected to still works. The context is
    // disposed only if it offers IZvDisposable.
    Root->Dispose();
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
  }
};

void BM_FrameTreeRefresh(benchmark::State& state) {
  TBenchTree tree;
  for (auto _ : state) tree.Root->Refresh();
}
BENCHMARK(BM_FrameTreeRefresh)->Unit(benchmark::kMicrosecond);

// Over a list that already holds the 1,000 nodes; argument 0 saves, 1 loads.
void BM_FrameTreeProperties(benchmark::State& state) {
  TBenchTree tree;
  TZvParameters crate;
  // This untimed save fills the crate, so loading has nodes to read and each timed save meets a
  // list that is already full.
  tree.Root->SaveProperties(&crate);
  for (auto _ : state) {
    if (state.range(0) == 0) tree.Root->SaveProperties(&crate);
    else tree.Root->LoadProperties(&crate);
  }
  // Read after the last pass, the count would show it if repeated saves added nodes instead of
  // replacing them.
  state.counters["nodes"] = crate.ParamByName(u"Frames")->Count();
}
BENCHMARK(BM_FrameTreeProperties)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ModalDialogRoundTrip(benchmark::State& state) {
  InitializeUnits();
  IRef<IZvApplicationContext> app = MakeObj<TZvApplicationContext>(nullptr);
  IRef<IZvContext> session = MakeObj<TFakeContext>(IRef<IZvCompanyCache>(MakeObj<TFakeCompanyCache>()), app);
  TModalDialog* current = nullptr;
  // The hook stands in for the user. It captures current by reference, so one installation serves
  // every dialog; the wider window gives each round a changed size, and the click on OK closes the
  // dialog.
  ZvSetModalHook([&](TCustomForm*) {
    current->SetWidth(current->Width() + 1);
    current->btnOK->Click();
  });
  for (auto _ : state) {
    std::unique_ptr<TModalDialog> d(TZvCustomModalDialog::Create<TModalDialog>(nullptr));
    d->SetBorderStyle(bsSizeable);
    d->InitContext(session);
    // This must be set before ZvShowModal, because the hook uses the pointer while the dialog is
    // shown.
    current = d.get();
    ZvShowModal(d.get());
  }
  // The lambda refers to a local variable of this function, so it must be replaced before the
  // function returns.
  ZvSetModalHook(&ZvScriptedModalHook);
  if (auto d = Supports<IZvDisposable>(app)) d->Dispose();
}
BENCHMARK(BM_ModalDialogRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
