// The profiler's context extension: hands out one area profiler per area
// code, decides for each report whether it is recorded (running counter
// and thread filter, no lock on the way), keeps the data store, the
// counter frequency and the registry of areas, and drives start, stop and
// export for the profiling window. Rules: docs/contracts/profiler.md.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "iProfilerOutput.h"
#include "uAppContext.h"
#include "uProfilerArea.h"

// The performance counter and the calling thread's ID the extension reads;
// tests replace them (nil restores the system's: CLOCK_MONOTONIC in
// nanoseconds, gettid read once per thread).
using TZvProfilerClock = int64_t (*)();
using TZvProfilerThreadIdProc = uint32_t (*)();
void ZvSetProfilerClock(TZvProfilerClock AClock);
void ZvSetProfilerThreadId(TZvProfilerThreadIdProc AProc);
int64_t ZvProfilerCounter();
uint32_t ZvProfilerThreadId();
// Ticks per second of the system's counter.
inline constexpr int64_t kZvProfilerFrequency = 1000000000;

// The profiling window as the extension sees it. The window's library
// registers the factory at its unit start; without one ShowForm does
// nothing.
struct IZvProfilingWindow : public virtual IInterface {
  virtual void Show() = 0;
  // Closes and frees the window.
  virtual void Free() = 0;
};
using TZvProfilingWindowFactory = std::function<IRef<IZvProfilingWindow>(const IRef<IZvApplicationContext>&)>;
void ZvSetProfilingWindowFactory(TZvProfilingWindowFactory AFactory);

// The profiler handed out for an area while no data store is set: it does
// nothing, for the rest of the run.
class TZvDummyProfiler : public TInterfacedObject, public virtual IZvProfiler {
 public:
  explicit TZvDummyProfiler(UnicodeString AArea) : fArea(std::move(AArea)) { KeepsOwnCount(); }
  ~TZvDummyProfiler() override { CountsAgain(); }
  void EnterProc(const UnicodeString&, const UnicodeString&, const IRef<IZvMethodData>&) override {}
  void EnterProc(const UnicodeString&, int32_t, const IRef<IZvMethodData>&) override {}
  void ExitProc(const UnicodeString&, const UnicodeString&, const IRef<IZvMethodData>&) override {}
  void ExitProc(const UnicodeString&, int32_t, const IRef<IZvMethodData>&) override {}
  bool GetEnabled() override { return false; }
  UnicodeString GetArea() override { return fArea; }
  IRef<IZvMethodData> NewMethodData(const std::vector<UnicodeString>&, const std::vector<TVarRec>&) override {
    return nullptr;
  }
  IRef<IZvProfilerOwner> GetOwner() override { return nullptr; }

 private:
  UnicodeString fArea;
};

// The area of a code that no wrapper registered.
class TZvNullProfilerArea : public TZvProfilerArea {
 public:
  using TZvProfilerArea::TZvProfilerArea;
};

class TZvProfilerACe : public TZvApplicationContextExtension,
                       public virtual IZvProfilerOwner,
                       public virtual IZvExportStatistics,
                       public virtual IZvProfilingHandler,
                       public virtual IZvProfilerACeController,
                       public virtual IZvProfilerACe {
 public:
  TZvProfilerACe();
  ~TZvProfilerACe() override;


  // IZvProfilerACe: each getter gives the same profiler for the
  // extension's lifetime (a dummy when asked before the first data store).
  IRef<IZvProfiler> GetBOProfiler() override;
  IRef<IZvProfiler> GetPSAProfiler() override;
  IRef<IZvProfiler> GetSCRProfiler() override;
  IRef<IZvProfiler> GetTCPProfiler() override;
  IRef<IZvProfiler> GetRollProfiler() override;
  IRef<IZvProfiler> GetPCHProfiler() override;
  IRef<IZvProfiler> GetSRVProfiler() override;
  IRef<IZvProfiler> GetALAProfiler() override;
  IRef<IZvProfiler> GetSITEProfiler() override;
  IRef<IZvProfiler> GetSGProfiler() override;
  IRef<IZvProfiler> GetEProfiler() override;
  IRef<IZvProfiler> GetUFProfiler() override;
  IRef<IZvProfiler> GetStoreClosingProfiler() override;
  IRef<IZvProfiler> GetRestoreConnectionProfiler() override;
  IRef<IZvProfiler> GetUpdateConnectionProfiler() override;
  IRef<IZvProfiler> GetFrameProfiler() override;
  IRef<IZvProfiler> GetShellProfiler() override;
  IRef<IZvProfiler> GetCRPProfiler() override;
  IRef<IZvProfiler> GetSCMProfiler() override;
  IRef<IZvProfiler> GetUserInteractionProfiler() override;
  IRef<IZvProfiler> GetAutoServerTaskProfiler() override;
  IRef<IZvProfiler> GetServiceManagerProfiler() override;
  IRef<IZvProfiler> GetCPNTProfiler() override;
  IRef<IZvProfiler> GetDataSetProfiler() override;
  IRef<IZvProfiler> GetDataProtectionProfiler() override;
  IRef<IZvProfiler> GetDynamicSQLProfiler() override;
  IRef<IZvProfiler> GetCacheProfiler() override;
  IRef<IZvProfiler> GetWebAPIProfiler() override;
  IRef<IZvProfiler> GetBackendProfiler() override;

  // IZvProfilerACeController
  IRef<IZvProfilerDataStore> GetDataStore() override;
  // Only while stopped; refreshes ZvExceptionProfiler.
  void SetDataStore(const IRef<IZvProfilerDataStore>& ADataStore) override;
  bool GetEnabled() override { return fEnabled.load(std::memory_order_acquire) > 0; }
  const std::atomic<int32_t>* EnabledCount() override { return &fEnabled; }
  void RegisterArea(const IRef<IZvProfilerArea>& AInstance) override;
  // The registered area of the code, else a new null area registered for it.
  IRef<IZvProfilerArea> FindArea(const UnicodeString& AArea) override;
  int64_t GetFrequency() override { return fFrequency.load(); }
  void SetFrequency(int64_t AValue) override { fFrequency.store(AValue); }
  int64_t GetPerformanceCounter() override { return ZvProfilerCounter(); }
  void EnterProc(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                 const IRef<IZvMethodData>& AMD, int64_t APerfCntr) override;
  void ExitProc(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                const IRef<IZvMethodData>& AMD, int64_t APerfCntr) override;

  // IZvProfilingHandler
  void Start() override;
  void Stop() override;
  void AddEnabledThread(uint32_t AThreadID) override;
  void InitOutput(const IRef<IZvProfilerOutput>& AOutput) override;
  void ShowForm() override;

  // IZvExportStatistics: replays the data store's recording (and empties it).
  void ExportStatistics(const IRef<IZvProfilerOutput>& ADestination, TZvOutputGroupBy AGroupBy) override;

 protected:
  void DoInit() override;
  void DoDispose() override;
  // The profiler of one area: recording with a data store, else a dummy.
  virtual IRef<IZvProfiler> NewProfiler(const UnicodeString& AArea);

 private:
  IRef<IZvProfiler> Cached(int AIndex);
  bool Recording();
  void ForgetStarts();
  void Report(bool AEnter, const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
              const IRef<IZvMethodData>& AMD, int64_t APerfCntr);

  IRef<IZvProfiler> fProfilers[kZvProfilerAreaCount];
  IRef<IZvProfilerDataStore> fDataStore;
  std::atomic<int32_t> fEnabled{0};
  // The thread filter: nil for every thread. Replaced whole, only while
  // stopped; the lists replaced are kept, a report may still read one.
  std::atomic<const std::vector<uint32_t>*> fEnableThreads{nullptr};
  std::vector<std::unique_ptr<std::vector<uint32_t>>> fFilterLists;
  IRef<IZvProfilingWindow> fControlForm;
  std::atomic<int64_t> fFrequency{kZvProfilerFrequency};
  std::vector<IRef<IZvProfilerArea>> fAreaHelpers;
};

// Unit end: the exception profiler goes.
void uProfilerACeFinalization();
