// The method profiler's project extension: registers the profiler's context
// extension, makes the process's data store at start-up (recording at once
// with the switch "ProfilingAutoStart") and disposes the store at shutdown,
// which deletes the temporary recording.
#pragma once

#include "iProfilerACe.h"
#include "uProjectExtension.h"

class TZvProfilerProject : public TZvProjectExtension {
 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoInitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                               const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoDispose() override;
  void InitStore(const IRef<IZvProject>& AProject, const IRef<IZvProfilerACe>& AProfilerACe);

 private:
  IRef<IZvProfilerDataStore> fProfilerDataStore;
};
