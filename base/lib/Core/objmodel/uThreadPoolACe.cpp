/*
 * Keeps, for each context, the list of its tasks and a thread pool per pool type, created on first
 * demand. A TZvTask is built on the pool that GetThreadPool returns, AddAndStart lists and starts
 * it, and a worker runs Exec, which calls DoExec, takes the task off the list and ends with
 * DoFinished. fMonitor guards the whole map; once ShutDown has dropped it, the operations find it
 * null and return at once. Cancelling a queued task re-enters the extension on the same thread, so
 * the monitor has to be recursive.
 */
#include "uThreadPoolACe.h"

#include "iThreadPoolConfigACe.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"

namespace {

IRef<IZvInternalThreadPoolTask> AsFrameworkTask(const IRef<ITask>& ATask) {
  auto t = Supports<IZvInternalThreadPoolTask>(ATask);
  if (!t) throw EInvalidCast(u"Interface not supported");
  return t;
}

TZvThreadPoolType PoolTypeOf(const IRef<ITask>& ATask) {
  auto t = Supports<IZvThreadPoolTask>(ATask);
  if (!t) throw EInvalidCast(u"Interface not supported");
  return t->GetPoolType();
}

bool WaitingOrRunning(const IRef<ITask>& ATask) {
  // Read once, so that both comparisons judge the same status even if the task moves on meanwhile.
  const TTaskStatus s = ATask->GetStatus();
  return s == TTaskStatus::WaitingToRun || s == TTaskStatus::Running;
}

IRef<IZvThreadPoolConfigACe> ThreadPoolConfig(const IRef<IZvApplicationContext>& AContext) {
  auto cfg = ZvQueryExtension<IZvThreadPoolConfigACe>(AContext);
  if (!cfg) throw Exception(sNoThreadPoolConfig);
  return cfg;
}

// Asks the current application context on each call, so a missing configuration surfaces as an
// exception in whoever needs the age.
uint32_t ConfiguredThreadMaxAge() { return ThreadPoolConfig(AppContext())->GetThreadMaxAge(); }

}  // namespace

// ---------------------------------------------------------------------------
// Extension

TZvThreadPoolACe::~TZvThreadPoolACe() {
  // No exception may leave a destructor. After DoDispose this call finds the map gone and returns
  // at once.
  try {
    ShutDown();
  } catch (...) {
  }
}

// Not checked: it sets the guarded map without the monitor, by design.
void TZvThreadPoolACe::DoInit() ZV_NO_THREAD_SAFETY_ANALYSIS {
  TZvACeWithLogSupport::DoInit();
  // Runs under the context's lock before anyone holds the extension; the
  // monitor is not taken here, since the operations take the context's lock
  // (configuration lookups) while holding the monitor.
  fThreadData = std::make_unique<std::map<UnicodeString, TZvThreadData>>();
}

void TZvThreadPoolACe::DoDispose() {
  ShutDown();
  TZvACeWithLogSupport::DoDispose();
}

// Creates an empty entry for a context not seen before. It dereferences fThreadData, so callers
// test that for null first, under the same hold of the monitor.
TZvThreadPoolACe::TZvThreadData& TZvThreadPoolACe::Ensure(const UnicodeString& AContextIdentification) {
  return (*fThreadData)[AContextIdentification];
}

int32_t TZvThreadPoolACe::ConfiguredCount(TZvThreadPoolType AType) {
  auto cfg = ThreadPoolConfig(GetAppContext());
  switch (AType) {
    case ptMain:
      return cfg->GetThreadMainCount();
    case ptExecuting:
      return cfg->GetThreadExecutingCount();
  }
  ZRL_ASSERT_MSG(false, SZvThreadPoolTypeNotInitialized);
  return 0;
}

// Looks up, reads the limits unlocked, then looks up again. Two threads may both miss the pool and
// both read the configuration; the first to retake the monitor stores its pool and the second
// returns that one. After ShutDown the answer is nullptr.
TThreadPool* TZvThreadPoolACe::GetThreadPool(const UnicodeString& AContextIdentification, TZvThreadPoolType AType) {
  auto find = [&]() ZV_REQUIRES(fMonitor) -> TThreadPool** {
    TZvThreadData& data = Ensure(AContextIdentification);
    auto it = data.ThreadPool.find(AType);
    return it == data.ThreadPool.end() ? nullptr : &it->second;
  };
  {
    TZvLock l(fMonitor);
    if (!fThreadData) return nullptr;
    if (TThreadPool** p = find()) return *p;
  }
  // The configuration is asked outside the monitor: the context takes its
  // own lock, and its disposal holds that lock while it shuts this down.
  // Each limit asks afresh; minimum equals maximum.
  int32_t minimum = 0, maximum = 0;
  // Held back until the pool is stored: this caller gets the exception, while later calls find the
  // pool and return it.
  std::exception_ptr failure;
  try {
    minimum = ConfiguredCount(AType);
    maximum = ConfiguredCount(AType);
  } catch (...) {
    failure = std::current_exception();
  }
  TZvLock l(fMonitor);
  if (!fThreadData) return nullptr;
  if (TThreadPool** p = find()) return *p;
  auto* pool = new TThreadPool;
  Ensure(AContextIdentification).ThreadPool[AType] = pool;
  // Without a configuration the pool stays with its own limits.
  if (failure) std::rethrow_exception(failure);
  pool->SetMinWorkerThreads(minimum);
  pool->SetMaxWorkerThreads(maximum);
  return pool;
}

void TZvThreadPoolACe::AddAndStart(const IRef<ITask>& ATask) {
  const UnicodeString context = AsFrameworkTask(ATask)->GetIdentification();
  // Listing and starting share one hold of the monitor, so a task that ends quickly can't reach
  // Remove before it is listed. After ShutDown the task is neither listed nor started.
  TZvLock l(fMonitor);
  if (!fThreadData) return;
  Ensure(context).Tasks.push_back(ATask);
  ATask->Start();
}

// A context or task that is not listed is no error, so a second removal of the same task does no
// harm.
void TZvThreadPoolACe::Remove(const IRef<ITask>& ATask) {
  const UnicodeString context = AsFrameworkTask(ATask)->GetIdentification();
  TZvLock l(fMonitor);
  if (!fThreadData) return;
  auto it = fThreadData->find(context);
  if (it == fThreadData->end()) return;
  auto& tasks = it->second.Tasks;
  for (auto t = tasks.begin(); t != tasks.end(); ++t) {
    if (*t == ATask) {
      tasks.erase(t);
      return;
    }
  }
}

// Counts the listed tasks of one master identification that are neither cancelled nor failed: of
// three such tasks with one cancelled, the answer is 2. An empty ATaskIdentification is no
// wildcard here, unlike in ClearContext; it matches only tasks whose master identification is
// empty.
int32_t TZvThreadPoolACe::GetNotCanceledTasksCount(const UnicodeString& AContextIdentification,
                                                   const UnicodeString& ATaskIdentification,
                                                   TZvThreadPoolTypes ATypes) {
  TZvLock l(fMonitor);
  if (!fThreadData) return 0;
  auto it = fThreadData->find(AContextIdentification);
  if (it == fThreadData->end()) return 0;
  const std::vector<IRef<ITask>> snapshot = it->second.Tasks;
  int32_t count = 0;
  for (const auto& task : snapshot) {
    // A type set of 0 means no filter by type.
    if (ATypes != 0 && !ZvPoolTypesContain(ATypes, PoolTypeOf(task))) continue;
    if (AsFrameworkTask(task)->GetMasterIdentification() != ATaskIdentification) continue;
    const TTaskStatus s = task->GetStatus();
    if (s != TTaskStatus::Canceled && s != TTaskStatus::Exception) ++count;
  }
  return count;
}

int32_t TZvThreadPoolACe::GetTasksCount(const UnicodeString& AContextIdentification) {
  TZvLock l(fMonitor);
  if (!fThreadData) return 0;
  auto it = fThreadData->find(AContextIdentification);
  return it == fThreadData->end() ? 0 : static_cast<int32_t>(it->second.Tasks.size());
}

void TZvThreadPoolACe::ClearContext(TZvThreadData& AData, const UnicodeString& ATaskIdentification,
                                    TZvThreadPoolTypes ATypes) {
  // A snapshot: a task cancelled while queued leaves the list at once.
  const std::vector<IRef<ITask>> snapshot = AData.Tasks;
  for (const auto& task : snapshot) {
    if (ATypes != 0 && !ZvPoolTypesContain(ATypes, PoolTypeOf(task))) continue;
    // An empty identification selects every master group. Tasks that already ended are passed
    // over, and a running one stays listed until its Exec removes it.
    if ((ATaskIdentification.empty() || ATaskIdentification == AsFrameworkTask(task)->GetMasterIdentification()) &&
        WaitingOrRunning(task))
      task->Cancel();
  }
}

void TZvThreadPoolACe::ClearTasks(const UnicodeString& AContextIdentification,
                                  const UnicodeString& ATaskdentification, TZvThreadPoolTypes ATypes) {
  TZvLock l(fMonitor);
  if (!fThreadData) return;
  // A blank context means all contexts, and the task identification is then ignored; only the type
  // filter still applies.
  if (ZRLString::IsBlank(AContextIdentification)) {
    // The names are copied and each is looked up again, so the loop holds no map iterator while
    // cancelled tasks call back into the extension.
    std::vector<UnicodeString> contexts;
    for (auto& entry : *fThreadData) contexts.push_back(entry.first);
    for (const auto& c : contexts) {
      auto it = fThreadData->find(c);
      if (it != fThreadData->end()) ClearContext(it->second, UnicodeString(), ATypes);
    }
    return;
  }
  auto it = fThreadData->find(AContextIdentification);
  if (it != fThreadData->end()) ClearContext(it->second, ATaskdentification, ATypes);
}

// Cancels all tasks and detaches the pools under the monitor, then deletes the pools without it.
// Deleting them under the monitor could deadlock, with the pool waiting for a worker that itself
// waits to enter Remove. A second call finds no map and returns.
void TZvThreadPoolACe::ShutDown() {
  std::vector<TThreadPool*> pools;
  {
    TZvLock l(fMonitor);
    if (!fThreadData) return;
    ClearTasks(UnicodeString(), UnicodeString(), 0);
    for (auto& entry : *fThreadData) {
      // By type: ptMain, then ptExecuting (and a pool left under a wrong
      // type by a failed lookup).
      for (auto& pool : entry.second.ThreadPool) {
        if (pool.second) pools.push_back(pool.second);
        pool.second = nullptr;
      }
    }
    fThreadData.reset();
  }
  // Outside the monitor: workers ending a task still enter Remove.
  for (TThreadPool* pool : pools) {
    // One pool that fails to end must not keep the others from being deleted.
    try {
      delete pool;
    } catch (...) {
    }
  }
}

// ---------------------------------------------------------------------------
// Framework task

namespace {

TThreadPool* PoolFor(const IRef<IZvThreadPoolACe>& AExtension, const UnicodeString& AContext,
                     TZvThreadPoolType AType) {
  return AExtension->GetThreadPool(AContext, AType);
}

}  // namespace

// Looks the extension up once and delegates, because both the base class, for its pool, and the
// member fThreadPoolACe need it.
TZvThreadPoolACe::TZvTask::TZvTask(const TZvContextSupportingInfo& AContextInfo,
                                   const IRef<IZvApplicationContext>& AAppContext,
                                   const UnicodeString& AMasterIdentification, TZvThreadPoolType APoolType,
                                   TObject* ASender, const IRef<IZvProfiler>& AProfiler)
    : TZvTask(ZvGetExtension<IZvThreadPoolACe>(AAppContext), AContextInfo, AAppContext,
              AMasterIdentification, APoolType, ASender, AProfiler) {}

// The base is built before the members, so the pool is found through the parameters and not
// through fThreadPoolACe or fPoolType. The lambda only captures this; Exec must not run before
// construction is complete, which holds as long as the task is started afterwards, by AddAndStart.
TZvThreadPoolACe::TZvTask::TZvTask(const IRef<IZvThreadPoolACe>& AExtension,
                                   const TZvContextSupportingInfo& AContextInfo,
                                   const IRef<IZvApplicationContext>& AAppContext,
                                   const UnicodeString& AMasterIdentification, TZvThreadPoolType APoolType,
                                   TObject* ASender, const IRef<IZvProfiler>& AProfiler)
    : TTask(ASender, TNotifyEventMethod{}, [this] { Exec(); }, PoolFor(AExtension, AContextInfo.ContextCrossIdentification, APoolType)),
      fProfiler(AProfiler),
      fTaskId(ZRLGuid::CreateNewPacked()),
      fMasterIdentification(AMasterIdentification),
      fPoolType(APoolType),
      fContextInfo(AContextInfo),
      fAppContext(AAppContext),
      fThreadPoolACe(AExtension) {
  ZRLSystem::ODSD(ClassName() + u" [%s]: Create new task", {fTaskId});
}

TZvThreadPoolACe::TZvTask::~TZvTask() { ZRLSystem::ODSD(ClassName() + u" [%s]: Destroy task", {fTaskId}); }

void TZvThreadPoolACe::TZvTask::RemoveFromContext() {
  fThreadPoolACe->Remove(IRef<ITask>(this));
}

void TZvThreadPoolACe::TZvTask::ProcessCompleteEvents() {
  // Cancelled while it still waited in the queue: Exec will never run, so
  // the task leaves its context's list here.
  if (!fExecStarted.load()) {
    // A failed removal is swallowed so that the completion handling of the base still runs.
    try {
      RemoveFromContext();
    } catch (...) {
    }
  }
  TTask::ProcessCompleteEvents();
}

void TZvThreadPoolACe::TZvTask::Exec() {
  // Set before anything else, because ProcessCompleteEvents reads it to decide whether Exec will
  // take care of the removal.
  fExecStarted.store(true);
  TZvProfilerScope scope(fProfiler, [this] { return ClassName(); }, u"TZvTask.Exec");
  if (GetStatus() == TTaskStatus::Canceled) {
    ZRLSystem::ODSD(ClassName() + u" [%s]: Canceled....", {fTaskId});
  } else {
    fContext = nullptr;
    // Errors of the task's work end here as a debug line; a descendant that wants to report them
    // has to catch them in DoExec.
    try {
      DoExec();
    } catch (const std::exception& e) {
      ZRLSystem::ODSD(ClassName() + u" [%s]: Except = %s", {fTaskId, ExceptionMessage(e)});
    } catch (...) {
      ZRLSystem::ODSD(ClassName() + u" [%s]: Except = %s", {fTaskId, UnicodeString()});
    }
    // Drops the session context on the worker, before the task leaves the list and DoFinished
    // runs.
    fContext = nullptr;
  }
  // Failures here are passed on: the task ends faulted and a wait reports it.
  fThreadPoolACe->Remove(IRef<ITask>(this));
  // Reached after a failed DoExec and for a task found cancelled as well, so descendants must not
  // take it as a sign of success.
  DoFinished();
}

IRef<IZvContext> TZvThreadPoolACe::TZvTask::GetContext() {
  // No lock guards fContext, so this belongs on the thread that runs the task.
  if (!fContext) fContext = fContextInfo.GetContext();
  return fContext;
}

void TZvThreadPoolACe::TZvTask::WaitForTasks(const std::vector<IRef<ITask>>& ATasks, int32_t ATimeout) {
  for (;;) {
    // Each round ends after ATimeout at the latest, which is when a cancellation of this task gets
    // noticed. With 500 ms and a task that runs 1200 ms, the rounds end at about 500, 1000 and
    // 1200. A value of -1 becomes 4294967295 through the cast.
    TTask::WaitForAll(ATasks, static_cast<uint32_t>(ATimeout));
    if (GetStatus() == TTaskStatus::Canceled) return;
    bool again = false;
    for (const auto& t : ATasks) {
      if (t->GetStatus() == TTaskStatus::Canceled) return;
      if (WaitingOrRunning(t)) {
        again = true;
        break;
      }
    }
    if (!again) return;
  }
}

void TZvThreadPoolACe::TZvTask::CancelTasks(const std::vector<IRef<ITask>>& ATasks) {
  // Null entries and tasks that already ended are skipped, so a partly filled list is fine.
  for (const auto& t : ATasks)
    if (t && WaitingOrRunning(t)) t->Cancel();
}

// ---------------------------------------------------------------------------
// Unit

void uThreadPoolACe_Initialize() { TThreadPool::SetThreadMaxAgeSource(&ConfiguredThreadMaxAge); }
void uThreadPoolACe_Finalize() { TThreadPool::SetThreadMaxAgeSource(nullptr); }
