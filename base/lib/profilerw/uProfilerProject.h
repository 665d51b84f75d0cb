// The method profiler's project extension: registers the profiler's context
// extension, its profiling areas and the process's data store at start-up
// (recording at once with the switch "ProfilingAutoStart"), opens the
// profiling window on Ctrl+Shift+Alt+F12, and disposes the store at
// shutdown, which deletes the temporary recording.
#pragma once

#include <memory>

#include "iProfilerACe.h"
#include "uProjectExtension.h"

class TApplicationEvents;
struct TWMKey;

class TZvProfilerProject : public TZvProjectExtension {
 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoInitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                               const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoDispose() override;
  void InitStore(const IRef<IZvProject>& AProject, const IRef<IZvProfilerACe>& AProfilerACe);
  // Ctrl+Shift+Alt+F12 opens the profiling window; the key goes on.
  void AppEventsShortCut(TWMKey& AMsg, bool& AHandled);
  void ShowProfilingForm();

 public:
  TZvProfilerProject();
  ~TZvProfilerProject() override;
  TApplicationEvents* AppEvents() const { return fAppEvents.get(); }

 private:
  IRef<IZvProfilerDataStore> fProfilerDataStore;
  std::unique_ptr<TApplicationEvents> fAppEvents;
};
