#include "uProfilerProject.h"

#include "aRunConsts.h"
#include "uLogs.h"

TZvProfilerScope::TZvProfilerScope(IRef<IZvProfiler> AProfiler, UnicodeString AClass, UnicodeString AMethod)
    : fProfiler(std::move(AProfiler)), fClass(std::move(AClass)), fMethod(std::move(AMethod)) {
  if (fProfiler) fProfiler->EnterProc(fClass, fMethod, nullptr);
}

TZvProfilerScope::~TZvProfilerScope() {
  if (!fProfiler) return;
  try {
    fProfiler->ExitProc(fClass, fMethod, nullptr);
  } catch (const std::exception& e) {
    try {
      ZvErrorLog().LogException(e);
    } catch (...) {
    }
  } catch (...) {
  }
}

TZvProfilerProject::~TZvProfilerProject() { delete fDataStore; }

void TZvProfilerProject::DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                               const IRef<IZvApplicationContext>& ATopAppContext) {
  Supports<IZvApplicationContextInternals>(ATopAppContext)
      ->RegisterExtension(IZvProfilerACe::IID, MakeObj<TZvProfilerACe>());
}

void TZvProfilerProject::DoInitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                                 const IRef<IZvApplicationContext>& ATopAppContext) {
  AProject->Log(llEnter, u"DoInitializeAplicationContextExtensions_DataStore");
  if (!fDataStore) fDataStore = new TZvProfilerDataStore();
  fDataStore->InitStore();
  if (ZvFindCmdLineSwitch(u"ProfilingAutoStart"))
    if (auto profiler = ZvQueryExtension<IZvProfilerACe>(ATopAppContext)) profiler->StartProfiling();
  AProject->Log(llLeave, u"");
  // The application-event handler (its short cut acts on the profiler)
  // joins with the visual layer.
  AProject->Log(llEnter, u"RegisterAplicationContextExtensions_AppEvents");
  AProject->Log(llLeave, u"");
}

void TZvProfilerProject::DoDispose() {
  if (fDataStore) fDataStore->Dispose();
}
