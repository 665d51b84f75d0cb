#include "uProfilerProject.h"

#include "aRunConsts.h"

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
