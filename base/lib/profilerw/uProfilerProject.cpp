/*
 * Plugs the profiler into the application: it registers the profiler extension, then fills it with
 * areas and a data store, and listens for the key combination that opens the profiling form.
 * Registration must come before initialization, which looks the extension up again. The project
 * keeps the store and the event hook until DoDispose releases them.
 */
#include "uProfilerProject.h"

#include "AppEvnts.h"
#include "Controls.h"
#include "aRunConsts.h"
#include "iProfilerAreas.h"
#include "uLogs.h"
#include "uProfiler.h"
#include "uProfilerACe.h"

void TZvProfilerProject::DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                               const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvProjectExtension::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
  Supports<IZvApplicationContextInternals>(ATopAppContext)
      ->RegisterExtension(IZvProfilerACe::IID, MakeObj<TZvProfilerACe>());
}

void TZvProfilerProject::DoInitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                                 const IRef<IZvApplicationContext>& ATopAppContext) {
  AProject->Log(llEnter, u"DoInitializeAplicationContextExtensions_DataStore");
  TZvProjectExtension::DoInitializeAplicationContextExtensions(AProject, ATopAppContext);
  IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(ATopAppContext);
  // Stops initialization before any area, store or key hook is set up.
  if (!ace) throw EIntfCastError(u"Interface not supported");
  RegisterProfilerAreas(ace);
  // Comes after the areas are registered, because it may already start profiling.
  InitStore(AProject, ace);
  AProject->Log(llLeave, u"");
  AProject->Log(llEnter, u"RegisterAplicationContextExtensions_AppEvents");
  // Created without an owner, so the unique pointer alone frees it.
  fAppEvents = std::make_unique<TApplicationEvents>(nullptr);
  // The handler captures this, so the event object must not outlive the project.
  fAppEvents->OnShortCut = [this](TWMKey& AMsg, bool& AHandled) { AppEventsShortCut(AMsg, AHandled); };
  AProject->Log(llLeave, u"");
}

TZvProfilerProject::TZvProfilerProject() = default;
TZvProfilerProject::~TZvProfilerProject() = default;

void TZvProfilerProject::AppEventsShortCut(TWMKey& AMsg, bool&) {
  // A negative key state means the key is held down. The form opens only on Ctrl+Shift+Alt+F12.
  if (GetKeyState(VK_CONTROL) < 0 && AMsg.CharCode == VK_F12 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) < 0)
    ShowProfilingForm();
}

void TZvProfilerProject::ShowProfilingForm() {
  // Does nothing when the extension or its handler interface is absent.
  if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(GetAppContext()))
    if (IRef<IZvProfilingHandler> h = Supports<IZvProfilingHandler>(ace)) h->ShowForm();
}

void TZvProfilerProject::InitStore(const IRef<IZvProject>& AProject, const IRef<IZvProfilerACe>& AProfilerACe) {
  AProject->Log(llEnter, u"InitStore");
  auto store = MakeObj<TZvProfilerDataStore>();
  store->Init();
  fProfilerDataStore = store;
  // The store is initialized before it is handed over, and handed over before the command-line
  // switch can start profiling.
  Supports<IZvProfilerACeController>(AProfilerACe)->SetDataStore(fProfilerDataStore);
  if (ZvFindCmdLineSwitch(u"ProfilingAutoStart")) Supports<IZvProfilingHandler>(AProfilerACe)->Start();
  AProject->Log(llLeave, u"");
}

void TZvProfilerProject::DoDispose() {
  // The key hook goes first, so no shortcut can arrive during the rest of the teardown.
  fAppEvents.reset();
  // Moved to a local so that the member is already empty while the store is being disposed.
  IRef<IZvProfilerDataStore> store = std::move(fProfilerDataStore);
  fProfilerDataStore = nullptr;
  if (IRef<IZvDisposable> d = Supports<IZvDisposable>(store)) d->Dispose();
  TZvProjectExtension::DoDispose();
}
