#include "uProfilerProject.h"

#include "aRunConsts.h"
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
  if (!ace) throw EIntfCastError(u"Interface not supported");
  // The areas are registered by the profiler's window library.
  InitStore(AProject, ace);
  AProject->Log(llLeave, u"");
  // The application-event handler (its short cut opens the profiling
  // window) joins with the window library.
  AProject->Log(llEnter, u"RegisterAplicationContextExtensions_AppEvents");
  AProject->Log(llLeave, u"");
}

void TZvProfilerProject::InitStore(const IRef<IZvProject>& AProject, const IRef<IZvProfilerACe>& AProfilerACe) {
  AProject->Log(llEnter, u"InitStore");
  auto store = MakeObj<TZvProfilerDataStore>();
  store->Init();
  fProfilerDataStore = store;
  Supports<IZvProfilerACeController>(AProfilerACe)->SetDataStore(fProfilerDataStore);
  if (ZvFindCmdLineSwitch(u"ProfilingAutoStart")) Supports<IZvProfilingHandler>(AProfilerACe)->Start();
  AProject->Log(llLeave, u"");
}

void TZvProfilerProject::DoDispose() {
  IRef<IZvProfilerDataStore> store = std::move(fProfilerDataStore);
  fProfilerDataStore = nullptr;
  if (IRef<IZvDisposable> d = Supports<IZvDisposable>(store)) d->Dispose();
  TZvProjectExtension::DoDispose();
}
