/*
 * Gives each profiling area its profiler, decides whether a reported enter or exit is recorded,
 * and passes it to the data store. An area's profiler is built on first request and kept in a
 * slot; a report that passes the recording check gets a time and a thread ID, and the store turns
 * its scope into an ID and appends it. A re-entrant lock guards the slots, store, areas and
 * window, while reports read the start count and thread filter as atomics without it. A store must
 * be set before Start, and threads can be added to the filter only while stopped. The clock,
 * thread ID source, window factory and exception profiler are process-wide.
 */
#include "uProfilerACe.h"

#include <time.h>

#include <mutex>

#include "iZRLObjects.h"
#include "iZRLSystem.h"
#include "uProfiler.h"

// ---------------------------------------------------------------------------
// The area table

const TZvProfilerAreaInfo ZvProfilerAreas[kZvProfilerAreaCount] = {
    {u"BO", &IZvProfilerACe::GetBOProfiler},
    {u"PA", &IZvProfilerACe::GetPSAProfiler},
    {u"SCR", &IZvProfilerACe::GetSCRProfiler},
    {u"TCP", &IZvProfilerACe::GetTCPProfiler},
    {u"ROL", &IZvProfilerACe::GetRollProfiler},
    {u"PCH", &IZvProfilerACe::GetPCHProfiler},
    {u"SRV", &IZvProfilerACe::GetSRVProfiler},
    {u"ALA", &IZvProfilerACe::GetALAProfiler},
    {u"SITE", &IZvProfilerACe::GetSITEProfiler},
    {u"SG", &IZvProfilerACe::GetSGProfiler},
    {u"UF", &IZvProfilerACe::GetUFProfiler},
    {u"E", &IZvProfilerACe::GetEProfiler},
    {u"RC", &IZvProfilerACe::GetRestoreConnectionProfiler},
    {u"UC", &IZvProfilerACe::GetUpdateConnectionProfiler},
    {u"FR", &IZvProfilerACe::GetFrameProfiler},
    {u"SH", &IZvProfilerACe::GetShellProfiler},
    {u"CRP", &IZvProfilerACe::GetCRPProfiler},
    {u"SCM", &IZvProfilerACe::GetSCMProfiler},
    {u"UI", &IZvProfilerACe::GetUserInteractionProfiler},
    {u"AST", &IZvProfilerACe::GetAutoServerTaskProfiler},
    {u"SM", &IZvProfilerACe::GetServiceManagerProfiler},
    {u"CPNT", &IZvProfilerACe::GetCPNTProfiler},
    {u"DT", &IZvProfilerACe::GetDataSetProfiler},
    {u"DP", &IZvProfilerACe::GetDataProtectionProfiler},
    {u"DSQL", &IZvProfilerACe::GetDynamicSQLProfiler},
    {u"CH", &IZvProfilerACe::GetCacheProfiler},
    {u"WA", &IZvProfilerACe::GetWebAPIProfiler},
    {u"BND", &IZvProfilerACe::GetBackendProfiler},
    {u"STCL", &IZvProfilerACe::GetStoreClosingProfiler},
};

// ---------------------------------------------------------------------------
// Seams

namespace {

// Returns nanoseconds of the monotonic clock, so setting the wall clock does not disturb measured
// intervals. The seconds are widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
int64_t ProfilerSystemClock() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

uint32_t ProfilerSystemThreadId() {
  // Looked up once per thread and kept, so later reports from the same thread skip the system
  // call.
  thread_local uint32_t id = static_cast<uint32_t>(ZRLSystem::GetCurrentThreadId());
  return id;
}

// Null here and in the thread ID slot below selects the system source; a replacement applies to
// the whole process.
std::atomic<TZvProfilerClock> gProfilerClock{nullptr};
std::atomic<TZvProfilerThreadIdProc> gProfilerThreadId{nullptr};

std::mutex& ProfilerGlobalsLock() {
  // Allocated once and never freed, as are the two slots below, so they stay usable while other
  // static objects are destroyed at exit.
  static std::mutex* m = new std::mutex();
  return *m;
}
IRef<IZvProfiler>& ProfilerExceptionSlot() {
  static IRef<IZvProfiler>* p = new IRef<IZvProfiler>();
  return *p;
}
TZvProfilingWindowFactory& ProfilerWindowFactory() {
  static TZvProfilingWindowFactory* f = new TZvProfilingWindowFactory();
  return *f;
}

// The extension's re-entrant lock for one block.
class TProfilerACeLock {
 public:
  explicit TProfilerACeLock(TZvApplicationContextExtension& AExt) : fExt(AExt) { fExt.Lock(); }
  ~TProfilerACeLock() { fExt.Unlock(); }

 private:
  TZvApplicationContextExtension& fExt;
};

}  // namespace

void ZvSetProfilerClock(TZvProfilerClock AClock) { gProfilerClock.store(AClock); }
void ZvSetProfilerThreadId(TZvProfilerThreadIdProc AProc) { gProfilerThreadId.store(AProc); }

int64_t ZvProfilerCounter() {
  // Loaded once into a local, so the null test and the call use the same pointer even if another
  // thread replaces it in between.
  TZvProfilerClock c = gProfilerClock.load(std::memory_order_relaxed);
  return c ? c() : ProfilerSystemClock();
}

uint32_t ZvProfilerThreadId() {
  TZvProfilerThreadIdProc p = gProfilerThreadId.load(std::memory_order_relaxed);
  return p ? p() : ProfilerSystemThreadId();
}

void ZvSetProfilingWindowFactory(TZvProfilingWindowFactory AFactory) {
  std::lock_guard<std::mutex> g(ProfilerGlobalsLock());
  ProfilerWindowFactory() = std::move(AFactory);
}

IRef<IZvProfiler> ZvExceptionProfiler() {
  std::lock_guard<std::mutex> g(ProfilerGlobalsLock());
  // Copied out while the lock is held, so the caller has its own reference before a concurrent set
  // can drop the old one.
  return ProfilerExceptionSlot();
}

void ZvSetExceptionProfiler(const IRef<IZvProfiler>& AValue) {
  // Declared before the inner block so that it outlives the guard: if this was the last reference,
  // the destructor runs with the non-recursive mutex already free.
  IRef<IZvProfiler> old;
  {
    std::lock_guard<std::mutex> g(ProfilerGlobalsLock());
    old = ProfilerExceptionSlot();
    ProfilerExceptionSlot() = AValue;
  }
  // The old one is released outside the lock.
}

// ---------------------------------------------------------------------------
// The extension

TZvProfilerACe::TZvProfilerACe() {
  Expose<IZvProfilerACe>();
  Expose<IZvProfilerACeController>();
  Expose<IZvProfilingHandler>();
  Expose<IZvExportStatistics>();
  Expose<IZvProfilerOwner>();
}

TZvProfilerACe::~TZvProfilerACe() { ForgetStarts(); }

// Starts never stopped leave the process-wide count with the extension
// (a run that ends while profiling, a context made again).
void TZvProfilerACe::ForgetStarts() {
  // The exchange takes the count and zeroes it in one step, so the same starts are never
  // subtracted twice. With 2 starts left, the process-wide count drops by 2; a second call finds 0
  // and does nothing.
  if (int32_t left = fEnabled.exchange(0, std::memory_order_acq_rel); left > 0)
    gZvProfilersMayRecord.fetch_sub(left, std::memory_order_acq_rel);
}

// The number in each getter is both the row in ZvProfilerAreas and the slot in fProfilers, so
// table order and these numbers must change together. Row 11, for example, is "E", the slot
// DoDispose reads for the exception profiler.
IRef<IZvProfiler> TZvProfilerACe::GetBOProfiler() { return Cached(0); }
IRef<IZvProfiler> TZvProfilerACe::GetPSAProfiler() { return Cached(1); }
IRef<IZvProfiler> TZvProfilerACe::GetSCRProfiler() { return Cached(2); }
IRef<IZvProfiler> TZvProfilerACe::GetTCPProfiler() { return Cached(3); }
IRef<IZvProfiler> TZvProfilerACe::GetRollProfiler() { return Cached(4); }
IRef<IZvProfiler> TZvProfilerACe::GetPCHProfiler() { return Cached(5); }
IRef<IZvProfiler> TZvProfilerACe::GetSRVProfiler() { return Cached(6); }
IRef<IZvProfiler> TZvProfilerACe::GetALAProfiler() { return Cached(7); }
IRef<IZvProfiler> TZvProfilerACe::GetSITEProfiler() { return Cached(8); }
IRef<IZvProfiler> TZvProfilerACe::GetSGProfiler() { return Cached(9); }
IRef<IZvProfiler> TZvProfilerACe::GetUFProfiler() { return Cached(10); }
IRef<IZvProfiler> TZvProfilerACe::GetEProfiler() { return Cached(11); }
IRef<IZvProfiler> TZvProfilerACe::GetRestoreConnectionProfiler() { return Cached(12); }
IRef<IZvProfiler> TZvProfilerACe::GetUpdateConnectionProfiler() { return Cached(13); }
IRef<IZvProfiler> TZvProfilerACe::GetFrameProfiler() { return Cached(14); }
IRef<IZvProfiler> TZvProfilerACe::GetShellProfiler() { return Cached(15); }
IRef<IZvProfiler> TZvProfilerACe::GetCRPProfiler() { return Cached(16); }
IRef<IZvProfiler> TZvProfilerACe::GetSCMProfiler() { return Cached(17); }
IRef<IZvProfiler> TZvProfilerACe::GetUserInteractionProfiler() { return Cached(18); }
IRef<IZvProfiler> TZvProfilerACe::GetAutoServerTaskProfiler() { return Cached(19); }
IRef<IZvProfiler> TZvProfilerACe::GetServiceManagerProfiler() { return Cached(20); }
IRef<IZvProfiler> TZvProfilerACe::GetCPNTProfiler() { return Cached(21); }
IRef<IZvProfiler> TZvProfilerACe::GetDataSetProfiler() { return Cached(22); }
IRef<IZvProfiler> TZvProfilerACe::GetDataProtectionProfiler() { return Cached(23); }
IRef<IZvProfiler> TZvProfilerACe::GetDynamicSQLProfiler() { return Cached(24); }
IRef<IZvProfiler> TZvProfilerACe::GetCacheProfiler() { return Cached(25); }
IRef<IZvProfiler> TZvProfilerACe::GetWebAPIProfiler() { return Cached(26); }
IRef<IZvProfiler> TZvProfilerACe::GetBackendProfiler() { return Cached(27); }
IRef<IZvProfiler> TZvProfilerACe::GetStoreClosingProfiler() { return Cached(28); }

IRef<IZvProfiler> TZvProfilerACe::Cached(int AIndex) {
  TProfilerACeLock lock(*this);
  IRef<IZvProfiler>& slot = fProfilers[AIndex];
  // Filled under the lock, so two threads asking at once get the same profiler. The kind is fixed
  // at this moment: a slot filled before a store is set keeps its dummy until the slots are
  // cleared.
  if (!slot) slot = NewProfiler(ZvProfilerAreas[AIndex].Code);
  return slot;
}

IRef<IZvProfiler> TZvProfilerACe::NewProfiler(const UnicodeString& AArea) {
  // GetDataStore takes the lock that Cached already holds, which works only because the lock is
  // re-entrant. The recording profiler holds a reference back to this extension, while the
  // extension holds the profiler in its slot; clearing the slots breaks that circle.
  if (GetDataStore()) return MakeObj<TZvProfiler>(AArea, IRef<IZvProfilerACeController>(this));
  return MakeObj<TZvDummyProfiler>(AArea);
}

IRef<IZvProfilerDataStore> TZvProfilerACe::GetDataStore() {
  TProfilerACeLock lock(*this);
  return fDataStore;
}

void TZvProfilerACe::SetDataStore(const IRef<IZvProfilerDataStore>& ADataStore) {
  TProfilerACeLock lock(*this);
  // Start prepares the stream of the store set at that time, so a store swapped in during a run
  // would not have been prepared.
  ZRL_ASSERT_MSG(!GetEnabled(), u"Profiler: the data store can be set only while profiling is stopped");
  fDataStore = ADataStore;
  // Must follow the assignment above, because an empty "E" slot is filled here according to
  // whether a store is present.
  ZvSetExceptionProfiler(GetEProfiler());
}

void TZvProfilerACe::RegisterArea(const IRef<IZvProfilerArea>& AInstance) {
  ZRL_ASSERT_MSG(AInstance, u"Area helper instance was not specified.");
  TProfilerACeLock lock(*this);
  UnicodeString code = AInstance->GetArea();
  // Codes must be unique, since FindArea stops at the first match.
  for (const auto& a : fAreaHelpers)
    ZRL_ASSERT_MSG(a->GetArea() != code, u"Area " + code + u" is already registered.");
  fAreaHelpers.push_back(AInstance);
}

IRef<IZvProfilerArea> TZvProfilerACe::FindArea(const UnicodeString& AArea) {
  TProfilerACeLock lock(*this);
  IRef<IZvProfilerArea> found;
  for (const auto& a : fAreaHelpers)
    if (a->GetArea() == AArea) {
      found = a;
      break;
    }
  if (!found) {
    // An unknown code gets a placeholder that is registered as well, so the next lookup finds the
    // same instance. The lock is held from the search to the registration, so no other thread can
    // add the code in between.
    found = MakeObj<TZvNullProfilerArea>(AArea, AArea);
    RegisterArea(found);
  }
  // Runs on every lookup, not just the first, so an area's Initialize must tolerate repeated
  // calls.
  found->Initialize();
  return found;
}

// Runs on each report and takes no lock. No filter means that all threads are recorded; otherwise
// the calling thread's ID must be in the list.
bool TZvProfilerACe::Recording() {
  if (fEnabled.load(std::memory_order_acquire) <= 0) return false;
  // The acquire pairs with the release in AddEnabledThread, so the list is seen complete. It is
  // not changed after being published, which lets the loop below walk it unlocked.
  const std::vector<uint32_t>* filter = fEnableThreads.load(std::memory_order_acquire);
  if (!filter) return true;
  uint32_t id = ZvProfilerThreadId();
  for (uint32_t t : *filter)
    if (t == id) return true;
  return false;
}

void TZvProfilerACe::Report(bool AEnter, const UnicodeString& AArea, const UnicodeString& AClass,
                            const UnicodeString& AMethod, const IRef<IZvMethodData>& AMD, int64_t APerfCntr) {
  // Read first, so the time of hashing and writing is not measured.
  if (TZvProfilerDataStore::HeldByThisThread()) return;
  // -1 stands for "no time given"; any other value is kept as the time of the event.
  if (APerfCntr == -1) APerfCntr = ZvProfilerCounter();
  uint32_t thread = ZvProfilerThreadId();
  // The local reference keeps the store alive for the rest of the report, though the extension's
  // lock is already released.
  IRef<IZvProfilerDataStore> store = GetDataStore();
  if (!store) return;
  uint32_t id = store->GetMethodID(AArea, AClass, AMethod, thread);
  if (AEnter)
    store->EnterProc(id, thread, APerfCntr, AMD);
  else
    store->ExitProc(id, thread, APerfCntr, AMD);
}

void TZvProfilerACe::EnterProc(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                               const IRef<IZvMethodData>& AMD, int64_t APerfCntr) {
  if (Recording()) Report(true, AArea, AClass, AMethod, AMD, APerfCntr);
}

void TZvProfilerACe::ExitProc(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                              const IRef<IZvMethodData>& AMD, int64_t APerfCntr) {
  if (Recording()) Report(false, AArea, AClass, AMethod, AMD, APerfCntr);
}

void TZvProfilerACe::Start() {
  TProfilerACeLock lock(*this);
  ZRL_ASSERT_MSG(fDataStore, u"Profiler: no data store is set.");
  // Comes before the counts are raised, so that no report is let through to a stream not yet
  // prepared. If it throws, both counts stay as they were.
  if (IRef<IZvProfilerDataStoreInternals> s = Supports<IZvProfilerDataStoreInternals>(fDataStore)) s->PrepareStream();
  fEnabled.fetch_add(1, std::memory_order_acq_rel);
  gZvProfilersMayRecord.fetch_add(1, std::memory_order_acq_rel);
}

void TZvProfilerACe::Stop() {
  TProfilerACeLock lock(*this);
  ZRL_ASSERT_MSG(fEnabled.load() > 0, u"Profiler: chyba v zanoření Start() a Stop()");
  // fetch_sub returns the count before the subtraction, so 1 means the outermost Stop. After two
  // Starts, the first Stop goes from 2 to 1 and keeps the filter; the second goes from 1 to 0 and
  // drops it, so the next run records all threads unless some are added again.
  if (fEnabled.fetch_sub(1, std::memory_order_acq_rel) == 1) fEnableThreads.store(nullptr, std::memory_order_release);
  gZvProfilersMayRecord.fetch_sub(1, std::memory_order_acq_rel);
}

void TZvProfilerACe::AddEnabledThread(uint32_t AThreadID) {
  TProfilerACeLock lock(*this);
  ZRL_ASSERT_MSG(fEnabled.load() == 0, u"Profiler: Povolená vlákna lze přidávat jenom při zastaveném profilování");
  const std::vector<uint32_t>* old = fEnableThreads.load();
  if (old)
    for (uint32_t t : *old)
      if (t == AThreadID) return;
  // Builds a new list instead of growing the published one, which a reader may be walking. With
  // {5} published, adding 7 publishes {5, 7}; adding 5 again has already returned above.
  auto list = std::make_unique<std::vector<uint32_t>>(old ? *old : std::vector<uint32_t>());
  list->push_back(AThreadID);
  fEnableThreads.store(list.get(), std::memory_order_release);
  // Replaced lists are kept too, because a reader in Recording may still hold a pointer to one.
  fFilterLists.push_back(std::move(list));
}

void TZvProfilerACe::InitOutput(const IRef<IZvProfilerOutput>& AOutput) {
  AOutput->Init(GetFrequency());
  if (IRef<IZvAppContext2> c = Supports<IZvAppContext2>(AOutput)) c->ConnectToAppContext(GetAppContext());
}

void TZvProfilerACe::ShowForm() {
  IRef<IZvProfilingWindow> window;
  {
    TProfilerACeLock lock(*this);
    if (!fControlForm) {
      TZvProfilingWindowFactory factory;
      {
        std::lock_guard<std::mutex> g(ProfilerGlobalsLock());
        // Copied so that the factory runs without the globals lock and may itself call functions
        // that take it. The extension's lock stays held, so only one window is made.
        factory = ProfilerWindowFactory();
      }
      if (factory) fControlForm = factory(GetAppContext());
    }
    window = fControlForm;
  }
  // Shown after the lock is released, so reports and area lookups do not wait for the window.
  // Without a factory, nothing is shown.
  if (window) window->Show();
}

void TZvProfilerACe::ExportStatistics(const IRef<IZvProfilerOutput>& ADestination, TZvOutputGroupBy AGroupBy) {
  ZRL_ASSERT_MSG(ADestination, u"ADestination instance is required.");
  // Only fetching the store takes the extension's lock; the export itself runs without it.
  IRef<IZvProfilerDataStore> store = GetDataStore();
  if (IRef<IZvExportStatistics> e = Supports<IZvExportStatistics>(store)) {
    e->ExportStatistics(ADestination, AGroupBy);
    return;
  }
  // Nothing was recorded.
  if (IRef<IZvProfilerOutputExport> out = Supports<IZvProfilerOutputExport>(ADestination)) out->Finish();
}

void TZvProfilerACe::DoInit() {
  TZvApplicationContextExtension::DoInit();
  TProfilerACeLock lock(*this);
  fFrequency = kZvProfilerFrequency;
  // Clears starts left from an earlier use of this extension, so the process-wide count does not
  // keep them.
  ForgetStarts();
  fEnableThreads.store(nullptr);
  // The next request for an area builds its profiler anew. The data store is not reset here.
  for (auto& p : fProfilers) p = nullptr;
  fAreaHelpers.clear();
}

void TZvProfilerACe::DoDispose() {
  IRef<IZvProfilingWindow> window;
  IRef<IZvProfiler> exceptionProfiler;
  {
    TProfilerACeLock lock(*this);
    // Taken before the slots are cleared, as it is needed for the comparison below.
    exceptionProfiler = fProfilers[11];
    window = std::move(fControlForm);
    fControlForm = nullptr;
    fAreaHelpers.clear();
    for (auto& p : fProfilers) p = nullptr;
    fDataStore = nullptr;
  }
  // Only the exception profiler this extension gave out.
  if (exceptionProfiler && ZvExceptionProfiler() == exceptionProfiler) ZvSetExceptionProfiler(nullptr);
  if (window) try {
      // Freed outside the lock, and an exception from it is swallowed so that the base class is
      // still disposed.
      window->Free();
    } catch (...) {
    }
  TZvApplicationContextExtension::DoDispose();
}

// Drops the process-wide reference explicitly, because the slot holding it is never destroyed.
void uProfilerACeFinalization() { ZvSetExceptionProfiler(nullptr); }
