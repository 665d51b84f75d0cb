// The panel grid's data: export and import of a 50 x 50 definition (ms per
// round), identifiers stored into an object clipboard, and field reads of a business object through the cross-thread
// link, a worker waiting on a user-interface thread that pumps (time per
// CreateFieldParamRec).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "BusObjSupport.h"
#include "FileSupport.h"
#include "Forms.h"
#include "UnitInit.h"
#include "WinApi.h"
#include "uKVORClipboard.h"
#include "uLinkBusinessObject.h"
#include "uZvShowGridDefinition.h"

namespace {

// The static's initializer runs InitializeUnits on the first call only, so every benchmark can
// call this whatever the filter or order of the run.
void StartUnits() {
  static bool once = (InitializeUnits(), true);
  (void)once;
}

// Makes an N x N definition with mixed cells. The type cycles through 0 to 4 along each row,
// shifted by one per row: row 2, column 4 gets 6 % 5 = 1. Odd rows are bold, and columns 0, 7, 14
// and so on are red, which is 8 of 50.
void Fill(TZvShowGridDefinition& D, int N) {
  D.SetColCount(N);
  D.SetRowCount(N);
  for (int r = 0; r < N; ++r) {
    D.SetRowCondition(r, u"A > " + IntToStr(r));
    for (int c = 0; c < N; ++c) {
      D.SetCellType(r, c, (r + c) % 5);
      D.SetCellData(r, c, u"Pole" + IntToStr(c));
      D.SetCellBold(r, c, (r & 1) != 0);
      if (c % 7 == 0) D.SetCellColor(r, c, clRed);
    }
  }
}

void BM_DefinitionExport(benchmark::State& state) {
  StartUnits();
  TTempFolder dir("olvar-bench-showgrid");
  TZvShowGridDefinition d;
  Fill(d, static_cast<int>(state.range(0)));
  const UnicodeString file = UTF8ToString(dir.Path() + "d.xml");
  // Every round writes to the same path, so the file is created once and then replaced.
  for (auto _ : state) d.XMLExport(file);
}
BENCHMARK(BM_DefinitionExport)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_DefinitionImport(benchmark::State& state) {
  StartUnits();
  TTempFolder dir("olvar-bench-showgrid");
  TZvShowGridDefinition d;
  Fill(d, static_cast<int>(state.range(0)));
  const UnicodeString file = UTF8ToString(dir.Path() + "d.xml");
  // The file is written once before the timing; each round then imports it into a new, empty
  // definition.
  d.XMLExport(file);
  for (auto _ : state) {
    TZvShowGridDefinition back;
    back.XMLImport(file);
    benchmark::DoNotOptimize(back.GetColCount());
  }
}
BENCHMARK(BM_DefinitionImport)->Arg(50)->Unit(benchmark::kMillisecond);

// Window procedure of the link's window. The link message is unpacked into a TMessage for the
// handler, and the handler's Result goes back to the sender as the return value; everything else
// gets the default handling.
LRESULT LinkProc(HWND h, UINT Msg, WPARAM w, LPARAM l) {
  if (Msg == WM_ZV_LINKBUSINESSOBJECT) {
    TMessage m{Msg, w, l, 0};
    ZvHandleLinkBusinessObjectMessage(m);
    return m.Result;
  }
  return DefWindowProcW(h, Msg, w, l);
}

// Uses a test fixture outside the test runner: the constructor and destructor make the SetUp and
// TearDown calls the runner would make, and the empty TestBody is there only so that the class can
// be instantiated.
class TLinkWorld : public BusObjFixture {
 public:
  TLinkWorld() {
    StartUnits();
    SetUp();
  }
  ~TLinkWorld() override { TearDown(); }
  void TestBody() override {}
  IRef<IZvApplicationContext> Context() { return app.Context(); }
};

// 100,000 new identifiers into a clipboard, then the same again (all
// already held).
void BM_ClipboardAddOIDs(benchmark::State& state) {
  StartUnits();
  TStringList ids;
  // Padded with zeros to ten digits: 42 becomes 0000000042.
  for (int i = 0; i < 100000; ++i) ids.Add(Format(u"%.10d", {i}));
  for (auto _ : state) {
    // A new clipboard each round, otherwise the first AddOIDs would also meet only identifiers
    // already held.
    TZvKVORClipboard c(UnicodeString(26, u'0'), u"T", u"T");
    c.AddOIDs(&ids);
    c.AddOIDs(&ids);
    benchmark::DoNotOptimize(c.GetOIDCount());
  }
}
BENCHMARK(BM_ClipboardAddOIDs)->Unit(benchmark::kMillisecond);

// 10,000 calls a round; the time shown is per round.
void BM_LinkCreateFieldParamRec(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the business object that uses its context.
  TLinkWorld world;
  RegisterClassW(u"ZvLinkBenchWindow", &LinkProc);
  HWND window = CreateWindowExW(0, u"ZvLinkBenchWindow", u"", 0, 0, 0, 10, 10, 0);
  IRef<TTestFirm> firm = MakeObj<TTestFirm>(world.Context());
  IRef<IZvLinkBusinessObject> link = ZvCreateLinkBusinessObject(IRef<IZvBusinessObject>(firm), window);
  // A plain pointer that holds no reference: it is valid only as long as link is, so the worker
  // must be joined before link is released.
  auto* data = dynamic_cast<IZvBusinessData*>(link.get());
  for (auto _ : state) {
    std::atomic<bool> done{false};
    // The worker's calls are answered on this thread, through LinkProc. That is why the loop below
    // pumps until done is set: joining straight away would leave each thread waiting for the
    // other.
    std::thread worker([&] {
      // The caller owns the returned record, so its deletion is part of the measured time.
      for (int i = 0; i < 10000; ++i) delete data->CreateFieldParamRec(u"Name");
      done = true;
    });
    while (!done) ZvPump();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  // The link was created on this window, so it is let go before the window is destroyed.
  link = nullptr;
  DestroyWindow(window);
}
BENCHMARK(BM_LinkCreateFieldParamRec)->Unit(benchmark::kMillisecond);

}  // namespace
