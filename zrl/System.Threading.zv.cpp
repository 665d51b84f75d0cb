/*
 * Runs queued work items on worker threads whose number follows the load, and builds tasks on top
 * of them. A started task is queued as a work item, on the calling worker's own queue or on the
 * global one; a worker runs it, and Finalize then sets its done event and calls the completion
 * procedures on which WaitForAll and WaitForAny rely. The pool's state lives in a shared TCore, so
 * threads may outlast the pool object. A monitor thread samples the CPU and adds or wakes workers
 * when requests stall. SystemThreadingZv_Initialize has to run before the default pool is used.
 */
#include "System.Threading.zv.h"

#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <typeindex>

#include "Thread.Vars.h"
#include "iPerformance.h"
#include "iZRLSystem.h"

// ---------------------------------------------------------------------------
// Instance caches

TObjectCache::~TObjectCache() {
  while (void* p = Remove()) ::operator delete(p);
}

// Puts the block on a free list whose link is written into the block's own first bytes, so the
// object in it must already be destroyed and be at least a pointer long. False leaves the memory
// with the caller.
bool TObjectCache::Insert(void* instance, const std::type_info& classType) {
  if (!instance || classType != FClassType) return false;
  // The block list is guarded by a small lock: a lock-free pop would read
  // the link of a block that another thread may have taken and freed.
  TZvLock l(FLock);
  if (FCount.load() >= MaxCount) return false;
  std::memcpy(instance, &FRoot, sizeof(void*));
  FRoot = instance;
  ++FCount;
  return true;
}

void* TObjectCache::Remove() {
  TZvLock l(FLock);
  void* top = FRoot;
  if (!top) return nullptr;
  // The first bytes of a free block hold the address of the next one; a null there leaves the list
  // empty.
  std::memcpy(&FRoot, top, sizeof(void*));
  --FCount;
  return top;
}

namespace {

// Lock guards the map alone; the blocks inside a cache are guarded by that cache's own lock.
struct TObjectCaches {
  std::mutex Lock;
  std::map<std::type_index, std::unique_ptr<TObjectCache>> Caches;
};

// Created once and never destroyed by the static destructors: a worker of a
// pool that was never freed may still give an instance back while the
// process ends. The unit finalization empties it.
std::atomic<TObjectCaches*> gCaches{nullptr};

// Creates the table on first use. Threads arriving together may each build one, but a single
// exchange succeeds; a loser deletes its own and uses the winner's, which the failed exchange has
// put into c.
TObjectCaches& Caches() {
  TObjectCaches* c = gCaches.load(std::memory_order_acquire);
  if (c) return *c;
  auto* fresh = new TObjectCaches;
  if (gCaches.compare_exchange_strong(c, fresh, std::memory_order_acq_rel)) return *fresh;
  delete fresh;
  return *c;
}

}  // namespace

void AddObjectCache(const std::type_info& classType) {
  TObjectCaches& c = Caches();
  std::lock_guard<std::mutex> l(c.Lock);
  auto& slot = c.Caches[std::type_index(classType)];
  // Adding a class a second time keeps its cache and the blocks in it.
  if (!slot) slot = std::make_unique<TObjectCache>(classType);
}

// The pointer is used after the lock is released, so a cache may be removed only when no thread
// can still be using it.
TObjectCache* FindObjectCache(const std::type_info& classType) {
  TObjectCaches& c = Caches();
  std::lock_guard<std::mutex> l(c.Lock);
  auto it = c.Caches.find(std::type_index(classType));
  return it == c.Caches.end() ? nullptr : it->second.get();
}

void* CachedAllocate(const std::type_info& classType, size_t classSize, size_t size) {
  // A derived class that inherits the operators may ask for another size. Such blocks must not
  // enter the cache, whose blocks are all handed out as classSize bytes.
  if (size == classSize) {
    if (TObjectCache* cache = FindObjectCache(classType)) {
      if (void* p = cache->Remove()) return p;
    }
  }
  return ::operator new(size);
}

void CachedFree(const std::type_info& classType, size_t classSize, void* p, size_t size) {
  if (!p) return;
  if (size == classSize) {
    if (TObjectCache* cache = FindObjectCache(classType)) {
      // When the cache refuses the block, for instance because it is full, the ordinary delete
      // below frees it.
      if (cache->Insert(p, classType)) return;
    }
  }
  ::operator delete(p);
}

// ---------------------------------------------------------------------------
// Times and configuration

namespace {

// Guards gTimes. Readers get a copy, so a later SetTimes does not change the values a thread
// already holds.
std::mutex gTimesLock;
TThreadPool::TTimes gTimes;
std::atomic<TThreadPool::TMaxAgeSource> gMaxAgeSource{nullptr};
// Calls of the source in flight: replacing the source waits for them, so
// once the configuration's layer has taken its source away (at its unit
// finalization, before the application context goes) no worker is still
// inside it.
std::atomic<int32_t> gMaxAgeCalls{0};
// Counts the workers of all pools together and serves for thread names alone.
std::atomic<int32_t> gWorkerNumber{0};
// Threads of every pool that have not ended their body yet.
std::atomic<int32_t> gLiveThreads{0};
std::atomic<TThreadPool*> gDefaultPool{nullptr};
std::atomic<bool> gDefaultPoolFreed{false};

uint64_t TickNow() { return CFxPerformance::GetTickCount64(); }

}  // namespace

TThreadPool::TTimes TThreadPool::Times() {
  std::lock_guard<std::mutex> l(gTimesLock);
  return gTimes;
}

void TThreadPool::SetTimes(const TTimes& times) {
  std::lock_guard<std::mutex> l(gTimesLock);
  gTimes = times;
}

int32_t TThreadPool::ProcessorCount() {
  // A positive value in the times overrides the hardware. hardware_concurrency may return 0 when
  // the number is unknown, which counts as one processor.
  const int32_t fixed = Times().ProcessorCount;
  if (fixed > 0) return fixed;
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int32_t>(n);
}

void TThreadPool::SetThreadMaxAgeSource(TMaxAgeSource source) {
  // The new source is stored before the wait, so later calls use it. The source itself must not
  // call this method, as it would wait for its own call to end.
  gMaxAgeSource.store(source);
  // A caller that read the old source counted itself before it read it
  // (sequentially consistent on both sides), so it is seen here.
  while (gMaxAgeCalls.load() != 0) std::this_thread::yield();
}

// ---------------------------------------------------------------------------
// The pool's state, shared by the pool object and its threads, so that no
// thread ever touches freed memory whatever the order of their ends.

class TQueueWorkerThread;
using TItem = IRef<IThreadPoolWorkItem>;
using TLocalQueue = TWorkStealingQueue<TItem>;

struct TThreadPool::TCore : std::enable_shared_from_this<TThreadPool::TCore> {
  TMonitorLock FQueueLock;  // the pool's main lock, with the global queue
  std::deque<TItem> FQueue;
  TSparseArray<TLocalQueue*> FQueues{16};
  std::mutex FThreadsLock;
  std::vector<TQueueWorkerThread*> FThreads;
  std::atomic<int32_t> FWorkerThreadCount{0};
  std::atomic<int32_t> FMinLimitWorkerThreadCount{0};
  std::atomic<int32_t> FMaxLimitWorkerThreadCount{0};
  // Includes the workers that wait as retired; StarvationCheck relies on this when it compares the
  // two counts.
  std::atomic<int32_t> FIdleWorkerThreadCount{0};
  // Requests not yet taken, on the global queue and on the workers' own queues together.
  std::atomic<int32_t> FQueuedRequestCount{0};
  std::atomic<int32_t> FRetiredWorkerThreadCount{0};
  std::atomic<int32_t> FMonitorThreadStatus{0};  // 1 monitor created, 2 no workers
  std::atomic<int32_t> FAverageCPUUsage{0};
  std::atomic<int32_t> FCurrentCPUUsage{0};
  std::atomic<int32_t> FThreadSuspended{0};
  std::atomic<uint64_t> FLastSuspendTick{0};
  TLightweightEvent FRetiredThreadWakeEvent;  // set, never reset
  std::atomic<uint64_t> FLastThreadCreationTick{0};
  int32_t FLastQueuedRequestCount = 0;
  std::atomic<bool> FShutdown{false};
  std::atomic<TThreadPool*> FOwner{nullptr};  // nil once the pool object is gone
  TLightweightEvent FShutdownEvent;  // cuts the monitor's sleep short
  // Threads (workers and monitor) whose bodies have not ended.
  std::mutex FEndLock;
  std::condition_variable FEnded;
  int32_t FLiveThreads = 0;

  // Bits of the monitor status, not plain states: 3 is a monitor whose pool has no workers, and 0
  // means that there is no monitor.
  enum : int32_t { MonitorCreated = 1, NoWorkers = 2 };

  void Queue(const TItem& item, bool useLocalQueue);
  void GrowIfNeeded();
  void CreateWorkerThread();
  void EnsureMonitor();
  void StarvationCheck();
  // Called by the starting thread before the new one exists, so the pool's destructor cannot miss
  // a thread that has not reached its first line.
  void ThreadBegins() {
    std::lock_guard<std::mutex> l(FEndLock);
    ++FLiveThreads;
    ++gLiveThreads;
  }
  void ThreadEnds() {
    std::lock_guard<std::mutex> l(FEndLock);
    --FLiveThreads;
    --gLiveThreads;
    FEnded.notify_all();
  }
};

namespace {

// The calling thread's worker, nil on other threads.
thread_local TQueueWorkerThread* tCurrentWorker = nullptr;

}  // namespace

// A worker owns its local queue and is listed in FThreads for as long as it exists. Its reference
// to the core keeps the pool's state alive, and Run deletes it at the end.
class TQueueWorkerThread {
 public:
  explicit TQueueWorkerThread(std::shared_ptr<TThreadPool::TCore> core) : FCore(std::move(core)) {
    {
      std::lock_guard<std::mutex> l(FCore->FThreadsLock);
      FCore->FThreads.push_back(this);
    }
    ZRLSystem::ODSD(u"TQueueWorkerThread: Create new thread");
  }
  ~TQueueWorkerThread() {
    ZRLSystem::ODSD(u"TQueueWorkerThread: Destroy thread " + IntToStr(static_cast<int64_t>(FThreadID)));
    std::lock_guard<std::mutex> l(FCore->FThreadsLock);
    auto& v = FCore->FThreads;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (*it == this) {
        v.erase(it);
        break;
      }
    }
  }

  // The thread's body; the thread object ends with it.
  static void Run(TQueueWorkerThread* self);
  TThreadPool::TCore* Core() const { return FCore.get(); }
  TLocalQueue& WorkQueue() { return FWorkQueue; }

 private:
  void Execute();
  bool WaitAsRetired();

  std::shared_ptr<TThreadPool::TCore> FCore;
  TLocalQueue FWorkQueue;
  uint64_t FThreadID = 0;
};

void TThreadPool::TCore::CreateWorkerThread() {
  // Counted before the thread starts, so that others who look at the count do not make one more
  // for the same shortage. A failed start takes both counts back, deletes the worker and raises
  // again.
  ++FWorkerThreadCount;
  auto* worker = new TQueueWorkerThread(shared_from_this());
  ThreadBegins();
  try {
    // Nobody joins a detached thread; the pool's destructor waits for FLiveThreads to reach 0
    // instead.
    std::thread(&TQueueWorkerThread::Run, worker).detach();
  } catch (...) {
    ThreadEnds();
    --FWorkerThreadCount;
    delete worker;
    throw;
  }
  FLastThreadCreationTick.store(TickNow());
}

// A worker is needed below the minimum, or when requests outnumber idle workers and the maximum is
// not reached: 3 requests, 2 idle and 4 workers of at most 8 call for one more. The test is
// repeated under the lock, because another thread may have filled the gap meanwhile.
void TThreadPool::TCore::GrowIfNeeded() {
  auto needed = [this] {
    const int32_t workers = FWorkerThreadCount.load();
    return workers < FMinLimitWorkerThreadCount.load() ||
           (FIdleWorkerThreadCount.load() < FQueuedRequestCount.load() &&
            workers < FMaxLimitWorkerThreadCount.load());
  };
  if (!needed()) return;
  TMonitorGuard g(FQueueLock);
  if (!needed()) return;
  // Retired workers still count as workers, so they are woken before any new thread is made.
  if (FRetiredWorkerThreadCount.load() > 0) {
    FRetiredThreadWakeEvent.SetEvent();
    return;
  }
  while (FWorkerThreadCount.load() < FMinLimitWorkerThreadCount.load() - 1) CreateWorkerThread();
  // The loop stops one short of the minimum because this call adds the last one: from 0 workers
  // and a minimum of 4 it makes 3, and this is the fourth.
  CreateWorkerThread();
}

// A worker of this very pool may push to its own queue, from which the others can steal. Callers
// on other threads, workers of other pools and calls without useLocalQueue go to the global queue.
void TThreadPool::TCore::Queue(const TItem& item, bool useLocalQueue) {
  TQueueWorkerThread* worker = tCurrentWorker;
  {
    TMonitorGuard g(FQueueLock);
    if (useLocalQueue && worker && worker->Core() == this) {
      worker->WorkQueue().LocalPush(item);
    } else {
      FQueue.push_back(item);
    }
    // Counted in the same hold of the lock as the push, because a worker decides under this lock
    // whether it may end.
    ++FQueuedRequestCount;
    // GrowIfNeeded takes FQueueLock again while it is held here, so the lock has to be re-entrant.
    if (FIdleWorkerThreadCount.load() < FQueuedRequestCount.load())
      GrowIfNeeded();
    else
      FQueueLock.Pulse();
  }
  if (FMonitorThreadStatus.load() == 0) EnsureMonitor();
}

// ---------------------------------------------------------------------------
// Worker body

namespace {

uint32_t ThreadMaxAgeMs() {
  // Counts this call for SetThreadMaxAgeSource until the function is left, also when the source
  // raises. It has to come before the source is read, or a replaced source could still be entered
  // unnoticed.
  struct TInFlight {
    TInFlight() { ++gMaxAgeCalls; }
    ~TInFlight() { --gMaxAgeCalls; }
  } inFlight;
  TThreadPool::TMaxAgeSource source = gMaxAgeSource.load();
  // Without a source the age is 300 seconds, which makes 300000 ms.
  const uint32_t seconds = source ? source() : 300;
  return static_cast<uint32_t>(static_cast<uint64_t>(seconds) * 1000u);
}

}  // namespace

void TQueueWorkerThread::Run(TQueueWorkerThread* self) {
  // A second reference to the state: deleting self drops the worker's own, and ThreadEnds still
  // needs the core afterwards.
  std::shared_ptr<TThreadPool::TCore> core = self->FCore;
  try {
    self->Execute();
  } catch (...) {
    // Nothing raised inside a worker leaves it: it would end the process.
    ZRLSystem::ODSD(u"TQueueWorkerThread: unexpected exception");
  }
  // Cleared before the thread variables are finalized, so that work queued from there goes to the
  // global queue and not to that of an ending worker.
  tCurrentWorker = nullptr;
  try {
    FinalizeThreadVars();
  } catch (...) {
  }
  delete self;
  // The last step, since the pool's destructor may stop waiting as soon as the count reaches 0.
  core->ThreadEnds();
}

// True lets the worker end, false sends it back to work. The wait doubles while its own queue
// holds items: with a first wait of 1000 and a cap of 5000 it lasts 1000, 2000, 4000 and 5000, and
// after the one at the cap the worker goes back.
bool TQueueWorkerThread::WaitAsRetired() {
  TThreadPool::TCore& p = *FCore;
  ++p.FRetiredWorkerThreadCount;
  const TThreadPool::TTimes times = TThreadPool::Times();
  uint32_t waitTime = times.RetiredWaitMs;
  bool retire;
  for (;;) {
    const bool set = p.FRetiredThreadWakeEvent.WaitFor(waitTime) == TWaitResult::wrSignaled;
    if (set || waitTime >= times.RetiredWaitCapMs) {
      retire = false;
      break;
    }
    if (FWorkQueue.IsEmpty()) {
      retire = true;
      break;
    }
    waitTime = std::min<uint64_t>(static_cast<uint64_t>(waitTime) * 2, times.RetiredWaitCapMs);
  }
  --p.FRetiredWorkerThreadCount;
  return retire;
}

// Each round looks for an item on the worker's own queue, then on the global one, then on those of
// the other workers, and runs it. A round that sets terminate goes on to step 5, from which the
// worker may still return to the loop.
void TQueueWorkerThread::Execute() {
  TThreadPool::TCore& p = *FCore;
  tCurrentWorker = this;
  FThreadID = ZRLSystem::GetCurrentThreadId();
  const int32_t number = ++gWorkerNumber;
  {
    // Linux allows 16 bytes for a thread name, the final zero included. Eight characters are
    // fixed, so seven digits fit and snprintf cuts longer numbers.
    char name[16];
    std::snprintf(name, sizeof name, "Worker #%d", number);
    pthread_setname_np(pthread_self(), name);
  }
  p.FQueues.Add(&FWorkQueue);
  // Takes the queue off the list of steal targets on every way out, also on an exception, before
  // Run deletes the worker that owns it.
  struct TLeaveQueues {
    TThreadPool::TCore& P;
    TLocalQueue* Q;
    ~TLeaveQueues() { P.FQueues.Remove(Q); }
  } leaveQueues{p, &FWorkQueue};

  // Read once per worker, so a later SetTimes does not change the idle round of one already
  // running.
  const uint32_t waitTime = TThreadPool::Times().IdleRoundMs;
  // Asked once, at this worker's first idle check: an idle worker that
  // wakes every round does not reach into the configuration (and the
  // application context behind it) again.
  bool maxAgeKnown = false;
  uint32_t maxAge = 0;
  uint64_t lastActivity = 0;
  // True while this worker is included in FIdleWorkerThreadCount, so it is counted once however
  // many rounds it waits.
  bool idleCounted = false;
  p.FLastSuspendTick.store(TickNow());

  for (;;) {
    bool terminate = false;
    bool counted = false;
    TItem item;
    // 2. Take an item.
    if (!FWorkQueue.LocalPop(item)) {
      bool stealTried = false;
      for (;;) {
        bool nothingToDo = false;
        {
          TMonitorGuard lock(p.FQueueLock);
          // During shutdown the global queue is still read as long as requests are counted.
          if (!p.FShutdown.load() || p.FQueuedRequestCount.load() > 0) {
            if (!p.FQueue.empty()) {
              item = std::move(p.FQueue.front());
              p.FQueue.pop_front();
              // The counters of step 3 under the same hold of the monitor.
              if (idleCounted) {
                --p.FIdleWorkerThreadCount;
                idleCounted = false;
              }
              --p.FQueuedRequestCount;
              counted = true;
              break;
            }
            // The worker waits only after a steal pass has found nothing. It comes back to the
            // global queue first, because an item may have been pushed while the lock was released
            // for that pass.
            if (stealTried) {
              if (!idleCounted) {
                ++p.FIdleWorkerThreadCount;
                idleCounted = true;
              }
              // A pulse starts the search afresh, steal pass included, since the new item may lie
              // on another worker's queue. A timeout or a shutdown leads to the idle check below.
              if (p.FQueueLock.Wait(waitTime) && !p.FShutdown.load()) {
                stealTried = false;
                continue;
              }
              nothingToDo = true;
            }
          } else {
            nothingToDo = true;
          }
        }
        if (nothingToDo) {
          if (p.FShutdown.load()) {
            terminate = true;
            break;
          }
          try {
            if (!maxAgeKnown) maxAge = ThreadMaxAgeMs();
            maxAgeKnown = true;
          } catch (...) {
            // No configuration: this worker retires.
            ZRLSystem::ODSD(sNoThreadPoolConfig);
            terminate = true;
            break;
          }
          if (!CFxPerformance::isLess(lastActivity, static_cast<uint64_t>(maxAge))) {
            terminate = true;
            break;
          }
          // stealTried is still true, so the next pass looks at the global queue and then waits
          // again without another steal pass.
          continue;
        }
        // c. Steal.
        bool stolen = false;
        {
          // FQueueLock is free during this pass, so others can go on queueing. Null entries and
          // the worker's own queue are passed over.
          TMonitorGuard queues(p.FQueues.Monitor());
          for (TLocalQueue* q : p.FQueues.Current()) {
            if (q && q != &FWorkQueue && !q->IsEmpty() && q->TrySteal(item, 0)) {
              stolen = true;
              break;
            }
          }
        }
        if (stolen) break;
        stealTried = true;
      }
    }

    if (!terminate) {
      // 3. Run it.
      if (!counted) {
        // Items from the own queue or from a steal are counted off here. Those from the global
        // queue already were, and counting them twice would hide a waiting request.
        TMonitorGuard g(p.FQueueLock);
        if (idleCounted) {
          --p.FIdleWorkerThreadCount;
          idleCounted = false;
        }
        --p.FQueuedRequestCount;
      }
      // A skipped item was taken and counted off like any other, but it does not refresh
      // lastActivity.
      if (item->ShouldSkip()) {
        item = nullptr;
        continue;
      }
      try {
        // What an item raises is dropped here so that the worker lives on; a task stores the
        // exceptions of its procedure itself.
        item->ExecuteWork();
      } catch (...) {
      }
      // Released at once, so the item and what it holds do not stay alive through the pause or the
      // retirement wait below.
      item = nullptr;

      // 4. CPU suspension: one worker at a time pauses while the CPU is
      // saturated; it ends unless the usage falls meanwhile.
      const TThreadPool::TTimes times = TThreadPool::Times();
      const int32_t busy = p.FWorkerThreadCount.load() - p.FIdleWorkerThreadCount.load();
      // With a minimum of 2, at least 5 workers must be busy. The average usage must be 95 or
      // more, and the last pause must lie further back than the spacing.
      if (p.FThreadSuspended.load() == 0 && busy > 2 * p.FMinLimitWorkerThreadCount.load() &&
          p.FAverageCPUUsage.load() >= 95 && TickNow() > p.FLastSuspendTick.load() + times.SuspendSpacingMs) {
        int32_t expected = 0;
        // Several workers may pass the test together; the exchange lets one of them pause.
        if (p.FThreadSuspended.compare_exchange_strong(expected, 1)) {
          const int32_t recorded = p.FCurrentCPUUsage.load();
          std::this_thread::sleep_for(std::chrono::milliseconds(times.SuspendPauseMs));
          // The usage has to fall by at least 5 points: from 98, a value of 93 keeps the worker
          // and 94 ends it.
          if (!(p.FCurrentCPUUsage.load() < recorded - 4)) terminate = true;
          p.FLastSuspendTick.store(TickNow());
          p.FThreadSuspended.store(0);
        }
      }
      if (!terminate) {
        lastActivity = TickNow();
        continue;
      }
    }

    // 5. Retirement.
    {
      TMonitorGuard g(p.FQueueLock);
      // A worker coming from the CPU pause is not counted as idle yet, and a retired one has to be
      // in both counts.
      if (!idleCounted) {
        ++p.FIdleWorkerThreadCount;
        idleCounted = true;
      }
    }
    // Shutdown skips the retirement wait. A worker that returns to the loop stays counted as idle
    // until it takes an item.
    if (!p.FShutdown.load() && !WaitAsRetired()) {
      lastActivity = TickNow();
      continue;
    }
    TMonitorGuard g(p.FQueueLock);
    // The last worker stays while requests are counted, as nobody else would take them. Queue
    // counts under the same lock, so no request can slip in between this test and the end.
    if (p.FWorkerThreadCount.load() == 1 && p.FQueuedRequestCount.load() > 0) continue;
    if (p.FWorkerThreadCount.load() == 1) {
      int32_t s = p.FMonitorThreadStatus.load();
      // A failed exchange reloads s, so the bit is added to the current status. If the monitor has
      // ended meanwhile, s is 0 and stays so.
      while (s != 0 && !p.FMonitorThreadStatus.compare_exchange_weak(s, s | TThreadPool::TCore::NoWorkers)) {
      }
    }
    // 6. Ending: what is left on the own queue goes to the global one.
    TItem left;
    // These items are already part of FQueuedRequestCount, so only their place changes.
    while (FWorkQueue.LocalPop(left)) {
      p.FQueue.push_back(left);
      p.FQueueLock.Pulse();
    }
    --p.FWorkerThreadCount;
    if (idleCounted) --p.FIdleWorkerThreadCount;
    return;
  }
}

// ---------------------------------------------------------------------------
// Monitor thread

namespace {

struct TCPUTimes {
  uint64_t Idle = 0, Total = 0;
};

// Reads the summary line of /proc/stat, whose counters add up from the start of the system. A file
// that cannot be opened leaves zeros.
TCPUTimes ReadCPUTimes() {
  TCPUTimes r;
  FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return r;
  unsigned long long v[8] = {};
  if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                  &v[7]) >= 4) {
    for (auto x : v) r.Total += x;
    // The fourth and fifth fields are idle time and time spent waiting for I/O; both count as not
    // busy.
    r.Idle = v[3] + v[4];
  }
  std::fclose(f);
  return r;
}

// Replaces previous by the new reading, so each call covers the time since the one before: 200
// ticks with 50 of them idle give 75.
int32_t CPUUsageSince(TCPUTimes& previous) {
  const TCPUTimes now = ReadCPUTimes();
  const uint64_t total = now.Total - previous.Total, idle = now.Idle - previous.Idle;
  previous = now;
  // A total of 0 would divide by zero, and an idle difference above the total would wrap the
  // unsigned subtraction.
  if (total == 0 || idle > total) return 0;
  return static_cast<int32_t>((total - idle) * 100 / total);
}

void MonitorBody(std::shared_ptr<TThreadPool::TCore> core) {
  TThreadPool::TCore& p = *core;
  pthread_setname_np(pthread_self(), "Pool monitor");
  const uint32_t period = TThreadPool::Times().MonitorPeriodMs;
  p.FShutdownEvent.WaitFor(period);
  TCPUTimes snapshot = ReadCPUTimes();
  int32_t ring[10] = {};
  int index = 0;
  int countdown = 60;
  for (;;) {
    int32_t status = 0;
    if (p.FShutdown.load()) {
      countdown = -1;
    } else {
      // Waiting on the shutdown event instead of sleeping lets the pool's destructor end the
      // period early.
      p.FShutdownEvent.WaitFor(period);
      const int32_t usage = CPUUsageSince(snapshot);
      p.FCurrentCPUUsage.store(usage);
      ring[index] = usage;
      index = (index + 1) % 10;
      int32_t sum = 0;
      for (int32_t s : ring) sum += s;
      // The mean of the last ten samples. The ring starts with zeros, so three samples of 100 give
      // 30 and ten are needed to reach 100.
      p.FAverageCPUUsage.store(sum / 10);
      // At a usage of 80 or more the monitor adds no workers, even when requests wait.
      if (usage < 80) {
        try {
          // Starting a thread can fail; the monitor drops the exception and goes on sampling.
          p.StarvationCheck();
        } catch (...) {
        }
      }
      status = p.FMonitorThreadStatus.load();
      if (p.FShutdown.load())
        countdown = -1;
      else if (status & TThreadPool::TCore::NoWorkers)
        countdown = 60;
      else
        --countdown;
    }
    if (countdown > 0) continue;
    if (countdown < 0) {
      p.FMonitorThreadStatus.store(0);
      break;
    }
    // The monitor may leave only if the status is still the one read in this round; after a change
    // it stays and counts from 60 again.
    if (p.FMonitorThreadStatus.compare_exchange_strong(status, 0)) break;
    countdown = 60;
  }
  try {
    FinalizeThreadVars();
  } catch (...) {
  }
  core->ThreadEnds();
}

}  // namespace

// Returns once a monitor exists. Of several callers that see 0, one makes the exchange and starts
// the thread; its next pass finds the status set and returns.
void TThreadPool::TCore::EnsureMonitor() {
  for (;;) {
    int32_t s = FMonitorThreadStatus.load();
    if (s != 0) {
      while ((s & NoWorkers) && !FMonitorThreadStatus.compare_exchange_weak(s, s & ~NoWorkers)) {
      }
      // A 0 here was loaded by a failed exchange: the monitor ended meanwhile, and the next pass
      // starts another.
      if (s != 0) return;
      continue;
    }
    if (FMonitorThreadStatus.compare_exchange_strong(s, MonitorCreated)) {
      ThreadBegins();
      try {
        std::thread(&MonitorBody, shared_from_this()).detach();
      } catch (...) {
        ThreadEnds();
        // Back to 0, so that the next Queue tries again to start a monitor.
        FMonitorThreadStatus.store(0);
        throw;
      }
    }
  }
}

// Helps a queue that does not shrink: 5 requests after 4 or 5 at the last check count as stalled,
// 3 after 5 do not. FLastQueuedRequestCount needs no lock because the monitor thread alone uses
// it.
void TThreadPool::TCore::StarvationCheck() {
  const int32_t queued = FQueuedRequestCount.load();
  if (queued <= 0 || FWorkerThreadCount.load() >= FMaxLimitWorkerThreadCount.load()) return;
  const int32_t previous = FLastQueuedRequestCount;
  FLastQueuedRequestCount = queued;
  if (queued < previous || TickNow() - FLastThreadCreationTick.load() <= 1) return;
  bool wake = false;
  {
    TMonitorGuard g(FQueueLock);
    // Equal counts mean that every idle worker is a retired one, so none of them is waiting on
    // FQueueLock for work. The other conditions are tested again because they were read without
    // the lock.
    if (FQueuedRequestCount.load() >= previous && FWorkerThreadCount.load() < FMaxLimitWorkerThreadCount.load() &&
        FIdleWorkerThreadCount.load() == FRetiredWorkerThreadCount.load()) {
      if (FRetiredWorkerThreadCount.load() > 0)
        wake = true;
      else
        CreateWorkerThread();
    }
  }
  if (wake) FRetiredThreadWakeEvent.SetEvent();
}

// ---------------------------------------------------------------------------
// The pool object

TThreadPool::TThreadPool() : FCore(std::make_shared<TCore>()) {
  const int32_t n = ProcessorCount();
  // 16 processors give limits of 4 and 32, a single one gives 2 and 2. No thread starts here; the
  // first queued item brings the first workers.
  FCore->FMinLimitWorkerThreadCount.store(std::max(n / 4, 2));
  FCore->FMaxLimitWorkerThreadCount.store(n * 2);
  FCore->FOwner.store(this);
}

TThreadPool::~TThreadPool() {
  TCore& p = *FCore;
  // Set before anything is woken, so that a worker or the monitor sees it as soon as it wakes.
  p.FShutdown.store(true);
  p.FOwner.store(nullptr);
  p.FShutdownEvent.SetEvent();
  {
    // A worker tests FShutdown and enters its wait under this lock, so the pulse cannot fall
    // between the two.
    TMonitorGuard g(p.FQueueLock);
    p.FQueueLock.PulseAll();
  }
  // Workers keep taking items while any are queued, and the last one never
  // leaves queued work behind, so every queued item runs before they end.
  const uint32_t limit = Times().ShutdownWaitMs;
  std::unique_lock<std::mutex> l(p.FEndLock);
  const bool ended = p.FEnded.wait_for(l, std::chrono::milliseconds(limit), [&p] { return p.FLiveThreads == 0; });
  l.unlock();
  if (!ended) {
    // A worker is still busy: its state stays alive through its own
    // reference and goes when the worker ends.
    ZRLSystem::ODSD(u"TThreadPool: workers still running at shutdown");
    return;
  }
  // Items left here had no worker to take them: released without running.
  TMonitorGuard g(p.FQueueLock);
  p.FQueue.clear();
}

bool TThreadPool::SetMinWorkerThreads(int32_t value) {
  if (value < 0) return false;
  // Applies from the next GrowIfNeeded on; no thread is started or ended here.
  FCore->FMinLimitWorkerThreadCount.store(value);
  return true;
}

bool TThreadPool::SetMaxWorkerThreads(int32_t value) {
  if (value <= 0) return false;
  FCore->FMaxLimitWorkerThreadCount.store(value);
  return true;
}

int32_t TThreadPool::GetMinWorkerThreads() const { return FCore->FMinLimitWorkerThreadCount.load(); }
int32_t TThreadPool::GetMaxWorkerThreads() const { return FCore->FMaxLimitWorkerThreadCount.load(); }
int32_t TThreadPool::WorkerThreadCount() const { return FCore->FWorkerThreadCount.load(); }
int32_t TThreadPool::IdleWorkerThreadCount() const { return FCore->FIdleWorkerThreadCount.load(); }
int32_t TThreadPool::QueuedRequestCount() const { return FCore->FQueuedRequestCount.load(); }
int32_t TThreadPool::RetiredWorkerThreadCount() const { return FCore->FRetiredWorkerThreadCount.load(); }
int32_t TThreadPool::MonitorThreadStatus() const { return FCore->FMonitorThreadStatus.load(); }
int32_t TThreadPool::AverageCPUUsage() const { return FCore->FAverageCPUUsage.load(); }

int32_t TThreadPool::GlobalQueueCount() const {
  // Leaves out the items on the workers' own queues, which QueuedRequestCount includes. The lock
  // is needed because a deque must not be read during a push.
  TMonitorGuard g(FCore->FQueueLock);
  return static_cast<int32_t>(FCore->FQueue.size());
}

TThreadPool::TWorkerData::TWorkerData(TObject* sender, TNotifyEventMethod workerEvent, std::function<void()> proc,
                                      IRef<IControlFlag> flag)
    : FSender(sender), FWorkerEvent(workerEvent), FProc(std::move(proc)) {
  // A flag passed in lets the caller keep a hold on the item; without one the item gets its own,
  // so both cases end with a flag.
  FControlFlag = flag ? std::move(flag) : NewControlFlag();
}

void TThreadPool::TWorkerData::ExecuteWork() {
  // The event goes before the procedure, and with neither set the item does nothing.
  if (FWorkerEvent)
    FWorkerEvent(FSender);
  else if (FProc)
    FProc();
}

void TThreadPool::QueueWorkItem(TObject* sender, TNotifyEventMethod workerEvent, const IRef<IControlFlag>& controlFlag) {
  Queue(MakeObj<TWorkerData>(sender, workerEvent, nullptr, controlFlag), true);
}

void TThreadPool::QueueWorkItem(std::function<void()> workerEvent, const IRef<IControlFlag>& controlFlag) {
  Queue(MakeObj<TWorkerData>(nullptr, TNotifyEventMethod{}, std::move(workerEvent), controlFlag), true);
}

IRef<IControlFlag> TThreadPool::NewControlFlag() { return MakeObj<TControlFlag>(); }

void TThreadPool::Queue(const IRef<IThreadPoolWorkItem>& item, bool useLocalQueue) {
  FCore->Queue(item, useLocalQueue);
}

// Looks only at the calling worker's own queue, so false does not mean that the item has run. A
// removed item is still counted: the caller has to run it and call DecrementQueuedRequests, as
// WaitForAll does.
bool TThreadPool::TryRemoveWorkItem(const IRef<IThreadPoolWorkItem>& item) {
  TQueueWorkerThread* worker = tCurrentWorker;
  if (!worker || worker->Core() != FCore.get()) return false;
  return worker->WorkQueue().LocalFindAndRemove(item);
}

void TThreadPool::DecrementQueuedRequests() { --FCore->FQueuedRequestCount; }

TThreadPool* TThreadPool::Default() { return gDefaultPool.load(std::memory_order_acquire); }

// Inside a task this is the task's pool, so tasks created there stay in it by default. Elsewhere
// it is the default pool, which is null before initialization and after finalization.
TThreadPool* TThreadPool::Current() {
  IRef<ITask> t = TTask::CurrentTask();
  if (auto* task = dynamic_cast<TTask*>(t.get()); task && task->Pool()) return task->Pool();
  return Default();
}

TThreadPool* TThreadPool::CurrentWorkerPool() {
  TQueueWorkerThread* worker = tCurrentWorker;
  // Null on a thread that is no worker, and also on a worker whose pool object is already gone.
  return worker ? worker->Core()->FOwner.load() : nullptr;
}

// ---------------------------------------------------------------------------
// Aggregated exceptions

UnicodeString ExceptionToString(const std::exception_ptr& e) {
  try {
    // A stored exception can be examined only by raising it again. The aggregate has its own
    // handler so that its inner exceptions are written out too.
    std::rethrow_exception(e);
  } catch (const EAggregateException& a) {
    return a.ToString();
  } catch (const std::exception& x) {
    return ExceptionMessage(x);
  } catch (...) {
    return {};
  }
}

namespace {

UnicodeString ClassNameOfPtr(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return ExceptionClassName(x);
  } catch (...) {
    return u"Exception";
  }
}

}  // namespace

EAggregateException::EAggregateException(std::vector<std::exception_ptr> inner)
    : Exception(sOneOrMoreErrorsOccurred), FInnerExceptions(std::move(inner)) {}

EAggregateException::EAggregateException(UnicodeString msg, std::vector<std::exception_ptr> inner)
    : Exception(std::move(msg)), FInnerExceptions(std::move(inner)) {}

UnicodeString EAggregateException::InnerMessage(int32_t index) const {
  try {
    std::rethrow_exception(FInnerExceptions.at(index));
  } catch (const std::exception& x) {
    return ExceptionMessage(x);
  } catch (...) {
    return {};
  }
}

UnicodeString EAggregateException::InnerClassName(int32_t index) const {
  return ClassNameOfPtr(FInnerExceptions.at(index));
}

// Offers each inner exception to the handler, which answers through its second argument. The ones
// left over are raised in a new aggregate with the same message; if all are handled, the list
// stays as it was.
void EAggregateException::Handle(const THandler& handler) {
  std::vector<std::exception_ptr> unhandled;
  for (const auto& e : FInnerExceptions) {
    bool handled = false;
    handler(e, handled);
    if (!handled) unhandled.push_back(e);
  }
  if (!unhandled.empty()) {
    FInnerExceptions.clear();
    throw EAggregateException(Message(), std::move(unhandled));
  }
}

UnicodeString EAggregateException::ToString() const {
  UnicodeString r = Message();
  r += u"\r\n";
  r += Format(sAggregateExceptionCount, {Count()});
  // At most ten inner exceptions are written, nested aggregates in full: of 12, the text shows #0
  // to #9 and then dots.
  const int32_t shown = std::min<int32_t>(Count(), 10);
  for (int32_t i = 0; i < shown; ++i) {
    r += u"\r\n#" + IntToStr(i) + u" " + ClassNameOfPtr(FInnerExceptions[i]) + u": " +
         ExceptionToString(FInnerExceptions[i]);
  }
  if (Count() > 10) r += u"\r\n...";
  return r;
}

// ---------------------------------------------------------------------------
// Tasks

namespace {

thread_local TTask* tCurrentTask = nullptr;
std::atomic<int32_t> gTaskId{0};

}  // namespace

// Without a given pool the task takes that of the task creating it, or the default one. If there
// is none either, FPool stays null and Start raises.
TTask::TTask(TObject* sender, TNotifyEventMethod event, std::function<void()> proc, TThreadPool* pool)
    : FPool(pool ? pool : TThreadPool::Current()), FSender(sender), FEvent(event), FProc(std::move(proc)) {
  FControlFlag = TThreadPool::NewControlFlag();
}

TTask::~TTask() = default;

IRef<ITask> TTask::Create() { throw ENoConstructException(sCannotConstructTask); }

IRef<ITask> TTask::Create(std::function<void()> proc, TThreadPool* pool) {
  return MakeObj<TTask>(nullptr, TNotifyEventMethod{}, std::move(proc), pool);
}

IRef<ITask> TTask::Create(TObject* sender, TNotifyEventMethod event, TThreadPool* pool) {
  return MakeObj<TTask>(sender, event, nullptr, pool);
}

IRef<ITask> TTask::Run(std::function<void()> proc, TThreadPool* pool) { return Create(std::move(proc), pool)->Start(); }

IRef<ITask> TTask::Run(TObject* sender, TNotifyEventMethod event, TThreadPool* pool) {
  return Create(sender, event, pool)->Start();
}

IRef<ITask> TTask::CurrentTask() { return IRef<ITask>(tCurrentTask); }

// Adds bits to the state in one atomic step, or changes nothing and returns false when a bit of
// unless is set. No bit is taken away here, so later stages pile up on earlier ones.
bool TTask::SetTaskStop(int32_t bits, int32_t unless) {
  int32_t s = FState.load();
  for (;;) {
    if (s & unless) return false;
    if (FState.compare_exchange_weak(s, s | bits)) return true;
  }
}

// The queue's reference keeps the task alive even when the caller drops its own.
void TTask::QueueEvents() { FPool->Queue(IRef<IThreadPoolWorkItem>(this), true); }

IRef<ITask> TTask::Start() {
  if (IsDone()) throw EInvalidOperation(sCannotStartCompletedTask);
  // TASK_STARTED is in both arguments, so of several Start calls one queues the task and the
  // others just return it.
  if (SetTaskStop(TASK_STARTED, TASK_STARTED | TASK_CANCELED)) {
    try {
      if (!FPool) throw EInvalidOperation(u"No thread pool");
      QueueEvents();
    } catch (...) {
      // A task that could not be queued is finished with the exception stored before it is raised
      // again; otherwise its waiters would hang.
      SetExceptionObject(std::current_exception());
      Complete(false);
      throw;
    }
  }
  return IRef<ITask>(this);
}

void TTask::Cancel() {
  if (IsDone()) return;
  const int32_t flag = FControlFlag->Increment();
  // The state is read before and after the change because Start may run at the same time; a task
  // counts as not started only if both readings say so.
  const int32_t before = FState.load();
  const bool wasQueued = (before & TASK_STARTED) && !(before & (TASK_COMPLETED | TASK_CANCELED | TASK_FAULTED));
  SetTaskStop(TASK_CANCELED, TASK_COMPLETED | TASK_FAULTED);
  const int32_t now = FState.load();
  // No worker will ever finish a task that was not started, so it is finished here. A running one
  // is merely marked, and its procedure has to notice through CheckCanceled.
  if (!(before & TASK_STARTED) && !(now & TASK_STARTED)) {
    Complete(false);
  } else if (wasQueued && flag == 0) {
    // No worker took the item yet (this increment came first, so every
    // taker skips it): nothing else would ever finish the task.
    Complete(false);
  }
}

void TTask::CheckCanceled() {
  if (FState.load() & TASK_CANCELED) throw EOperationCancelled(sOperationCancelled);
}

// True says only that the task has ended; what its procedure raised is not raised here, unlike in
// WaitForAll.
bool TTask::Wait(uint32_t timeoutMs) {
  if (IsDone()) return true;
  return FDoneEvent.WaitFor(timeoutMs) != TWaitResult::wrTimeout;
}

// The bits pile up, so the order of the tests decides: started, running and completed together
// give Completed, and a canceled task that also faulted gives Exception.
TTaskStatus TTask::GetStatus() {
  const int32_t s = FState.load();
  if (s & TASK_FAULTED) return TTaskStatus::Exception;
  if (s & TASK_CANCELED) return TTaskStatus::Canceled;
  if (s & TASK_COMPLETED) return TTaskStatus::Completed;
  if (s & TASK_WAITINGFORCHILDREN) return TTaskStatus::WaitingForChildren;
  if (s & TASK_RUNNING) return TTaskStatus::Running;
  if (s & TASK_STARTED) return TTaskStatus::WaitingToRun;
  return TTaskStatus::Created;
}

// The number is drawn on first request. Two threads may each draw one, but the first exchange wins
// and both return the stored number. As 0 stands for no number yet, it is passed over when the
// counter wraps.
int32_t TTask::GetId() {
  if (FId.load() == 0) {
    int32_t id = ++gTaskId;
    if (id == 0) id = ++gTaskId;
    int32_t zero = 0;
    FId.compare_exchange_strong(zero, id);
  }
  return FId.load();
}

void TTask::ExecuteWork() {
  IRef<ITask> self(this);  // the procedure may drop the last outside reference
  try {
    SetTaskStop(TASK_RUNNING, 0);
    const int32_t s = FState.load();
    // Canceled before it ran: the procedure is not called, but the task is still completed so that
    // its waiters are released.
    if ((s & TASK_CANCELED) && !(s & TASK_FAULTED)) {
      Complete(false);
      return;
    }
    // Kept and restored because WaitForAll can run another task on this thread from within the
    // procedure of this one.
    TTask* previous = tCurrentTask;
    tCurrentTask = this;
    try {
      if (FEvent)
        FEvent(FSender);
      else if (FProc)
        FProc();
    } catch (...) {
      SetExceptionObject(std::current_exception());
    }
    tCurrentTask = previous;
    // False after an exception or a cancel makes Complete finalize at once, whatever the countdown
    // says.
    Complete(!HasExceptions() && !(FState.load() & TASK_CANCELED));
  } catch (...) {
    SetExceptionObject(std::current_exception());
    Complete(false);
  }
}

bool TTask::HasExceptions() {
  TZvLock l(FExceptionLock);
  return !FExceptions.empty();
}

// A countdown of 1 means that nothing else is outstanding. From 3 the call leaves 2 and marks the
// task as waiting for children; the call that reaches 0 finalizes it.
void TTask::Complete(bool userCode) {
  if (!userCode || FTaskCountdown.load() == 1) {
    Finalize();
    return;
  }
  if (--FTaskCountdown == 0)
    Finalize();
  else
    SetTaskStop(TASK_WAITINGFORCHILDREN, TASK_COMPLETED | TASK_CANCELED | TASK_FAULTED);
}

void TTask::Finalize() {
  // Start, Cancel and the worker can all get here; the first one does the work and the others
  // return.
  if (FFinalized.exchange(true)) return;
  // A stored exception outranks a cancel, which outranks normal completion.
  if (HasExceptions())
    SetTaskStop(TASK_FAULTED, 0);
  else if (FState.load() & TASK_CANCELED)
    SetTaskStop(TASK_CANCELED, 0);
  else
    SetTaskStop(TASK_COMPLETED, 0);
  // The final state is set before the event, so a released waiter reads it. The completion
  // procedures follow on this thread, so a waiter may go on before they have run.
  FDoneEvent.SetEvent();
  ProcessCompleteEvents();
}

void TTask::SetExceptionObject(std::exception_ptr e) {
  TZvLock l(FExceptionLock);
  FExceptions.push_back(std::move(e));
}

// Moves the exceptions out, so a second call returns null and each is reported once. A single
// stored aggregate is handed back as it is, not wrapped in another.
std::unique_ptr<EAggregateException> TTask::TakeExceptions() {
  TZvLock l(FExceptionLock);
  if (FExceptions.empty()) return nullptr;
  std::vector<std::exception_ptr> taken = std::move(FExceptions);
  FExceptions.clear();
  if (taken.size() == 1) {
    try {
      std::rethrow_exception(taken[0]);
    } catch (const EAggregateException& a) {
      return std::make_unique<EAggregateException>(a);
    } catch (...) {
    }
  }
  return std::make_unique<EAggregateException>(std::move(taken));
}

// Stores proc and returns its handle, counted from 1. On a finished task proc runs at once on the
// calling thread and the result is 0, which RemoveCompleteEvent ignores.
uint64_t TTask::AddCompleteEvent(TTaskCompleteProc proc) {
  if (!IsDone()) {
    TZvLock l(FCompleteLock);
    // Tested again under the lock that ProcessCompleteEvents takes to collect the list, so proc is
    // either in that list or called below and cannot be lost.
    if (!FCompleteProcessed && !IsDone()) {
      const uint64_t handle = ++FNextCompleteHandle;
      FCompleteEvents.emplace_back(handle, std::move(proc));
      return handle;
    }
  }
  proc(IRef<ITask>(this));
  return 0;
}

void TTask::RemoveCompleteEvent(uint64_t handle) {
  if (handle == 0) return;
  // Does not wait for a busy lock. The procedure may then still be called later, so it must not
  // depend on its caller's stack; those of the two waiting methods hold shared pointers.
  if (!FCompleteLock.try_lock()) return;
  TZvLock l(FCompleteLock, std::adopt_lock);
  if (FCompleteProcessed) return;
  for (auto& e : FCompleteEvents) {
    if (e.first == handle) {
      // The entry is emptied in place and skipped later. Emptied entries are erased once the list
      // has more than 128.
      e.first = 0;
      e.second = nullptr;
      break;
    }
  }
  if (FCompleteEvents.size() > 128) {
    for (size_t i = FCompleteEvents.size(); i-- > 0;)
      if (!FCompleteEvents[i].second) FCompleteEvents.erase(FCompleteEvents.begin() + static_cast<ptrdiff_t>(i));
  }
}

void TTask::ProcessCompleteEvents() {
  std::vector<std::pair<uint64_t, TTaskCompleteProc>> events;
  {
    TZvLock l(FCompleteLock);
    FCompleteProcessed = true;
    // The list is taken out under the lock and run outside it, so a procedure may add or remove
    // events of this task without blocking itself.
    events.swap(FCompleteEvents);
  }
  IRef<ITask> self(this);
  for (auto& e : events) {
    if (e.second) e.second(self);
  }
}

namespace {

// A null reference and an ITask that is not a TTask raise the same exception.
TTask* AsTask(const IRef<ITask>& t) {
  if (!t) throw EArgumentNilException(sTaskArrayNil);
  auto* task = dynamic_cast<TTask*>(t.get());
  if (!task) throw EArgumentNilException(sTaskArrayNil);
  return task;
}

// A canceled task counts as finished only when its done event is set, since its procedure may
// still be running.
bool Finished(TTask* t) { return t->IsDone() || (t->State() & TTask::TASK_CANCELED && t->Wait(0)); }

// Cuts off the fraction and accepts 0 to 2147483647: 1500.9 becomes 1500, -0.5 becomes 0, and -1
// raises.
uint32_t SpanToTimeout(double ms) {
  const double truncated = static_cast<double>(static_cast<int64_t>(ms));
  if (!(truncated >= 0) || truncated > 2147483647.0)
    throw EArgumentOutOfRangeException(Format(sInvalidTimeoutValue, {FloatToStr(ms)}));
  return static_cast<uint32_t>(truncated);
}

}  // namespace

// Sorts out the finished tasks, waits for the rest on one countdown, then raises the exceptions of
// all tasks in one aggregate. A timeout returns false and leaves the exceptions in the tasks; an
// empty list returns true.
bool TTask::WaitForAll(const std::vector<IRef<ITask>>& tasks, uint32_t timeoutMs) {
  std::vector<TTask*> pending;
  bool problems = false;
  for (size_t i = tasks.size(); i-- > 0;) {
    TTask* t = AsTask(tasks[i]);
    bool finished = Finished(t);
    // Only for a wait without limit, because the task run here could take longer than a timeout
    // allows.
    if (!finished && timeoutMs == INFINITE && (t->State() & TASK_STARTED) && t->FPool) {
      // Still on this worker's own queue: run it here instead of waiting.
      if (t->FPool->TryRemoveWorkItem(IRef<IThreadPoolWorkItem>(t))) {
        // No worker will take the removed item any more, so its request is counted off here.
        t->FPool->DecrementQueuedRequests();
        if (!t->ShouldSkip()) t->ExecuteWork();
        finished = Finished(t);
      }
    }
    if (finished) {
      if (t->HasExceptions() || (t->State() & TASK_CANCELED)) problems = true;
    } else {
      pending.push_back(t);
    }
  }
  bool result = true;
  if (!pending.empty()) {
    // Shared with the completion procedures, as one of them may still signal after a timed-out
    // wait has returned.
    auto countdown = std::make_shared<TCountdownEvent>(static_cast<int32_t>(pending.size()));
    std::vector<uint64_t> handles;
    // A task that ended since the first loop signals at once from inside AddCompleteEvent.
    for (TTask* t : pending) handles.push_back(t->AddCompleteEvent([countdown](const IRef<ITask>&) { countdown->Signal(); }));
    result = countdown->WaitFor(timeoutMs) != TWaitResult::wrTimeout;
    if (!result) {
      for (size_t i = 0; i < pending.size(); ++i) pending[i]->RemoveCompleteEvent(handles[i]);
    } else {
      for (TTask* t : pending)
        if (t->HasExceptions() || (t->State() & TASK_CANCELED)) problems = true;
    }
  }
  if (result && problems) {
    std::vector<std::exception_ptr> all;
    for (const auto& ref : tasks) {
      if (auto agg = AsTask(ref)->TakeExceptions()) {
        for (auto& e : agg->TakeInner()) all.push_back(std::move(e));
      }
    }
    // A canceled task without an exception adds nothing to the list, so cancellation alone does
    // not raise here.
    if (!all.empty()) throw EAggregateException(std::move(all));
  }
  return result;
}

bool TTask::WaitForAll(const std::vector<IRef<ITask>>& tasks, double timeSpanMs) {
  return WaitForAll(tasks, SpanToTimeout(timeSpanMs));
}

// Returns the index of a finished task, the lowest one if several have already ended, or -1 after
// a timeout or for an empty list.
int32_t TTask::WaitForAny(const std::vector<IRef<ITask>>& tasks, uint32_t timeoutMs) {
  for (size_t i = 0; i < tasks.size(); ++i) {
    TTask* t = AsTask(tasks[i]);
    if (Finished(t)) {
      t->Wait(0);
      return static_cast<int32_t>(i);
    }
  }
  if (tasks.empty()) return -1;
  struct TShared {
    TLightweightEvent Event;
    std::atomic<ITask*> First{nullptr};
  };
  // Tasks that end after this method has returned may still call their procedure, so the state is
  // shared and not on the stack.
  auto shared = std::make_shared<TShared>();
  std::vector<uint64_t> handles(tasks.size(), 0);
  // Stops as soon as one task has ended; the remaining handles stay 0 and need no removal.
  for (size_t i = 0; i < tasks.size() && !shared->First.load(); ++i) {
    TTask* t = AsTask(tasks[i]);
    handles[i] = t->AddCompleteEvent([shared](const IRef<ITask>& done) {
      ITask* expected = nullptr;
      // The first task to end gets its pointer in; for later ones the exchange fails and First
      // stays.
      shared->First.compare_exchange_strong(expected, done.get());
      shared->Event.SetEvent();
    });
  }
  const bool signaled = shared->Event.WaitFor(timeoutMs) != TWaitResult::wrTimeout;
  int32_t result = -1;
  for (size_t i = 0; i < tasks.size(); ++i) {
    TTask* t = AsTask(tasks[i]);
    // A task listed twice gives its lower index, as result is set once.
    if (signaled && result < 0 && static_cast<ITask*>(t) == shared->First.load()) result = static_cast<int32_t>(i);
    if (!t->IsDone()) t->RemoveCompleteEvent(handles[i]);
  }
  if (result >= 0) {
    TTask* first = AsTask(tasks[result]);
    // Raises when the first task to end was canceled; a faulted one is returned by its index.
    first->CheckCanceled();
    first->Wait(INFINITE);
  }
  return result;
}

int32_t TTask::WaitForAny(const std::vector<IRef<ITask>>& tasks, double timeSpanMs) {
  return WaitForAny(tasks, SpanToTimeout(timeSpanMs));
}

// ---------------------------------------------------------------------------
// Unit

namespace {

void FreeDefaultPool() {
  // Withdrawn before the delete, so Default gives null to new callers while the destructor waits
  // for the workers.
  TThreadPool* pool = gDefaultPool.exchange(nullptr);
  if (!pool || gDefaultPoolFreed.exchange(true)) return;
  delete pool;
}

}  // namespace

void SystemThreadingZv_Initialize() {
  AddObjectCache(typeid(TThreadPool::TWorkerData));
  AddObjectCache(typeid(TTask));
  gDefaultPoolFreed.store(false);
  // The pointer of an earlier pool would be overwritten, so SystemThreadingZv_Finalize has to come
  // between two calls.
  auto* pool = new TThreadPool;
  gDefaultPool.store(pool, std::memory_order_release);
}

void SystemThreadingZv_Finalize() {
  // The pool waits for its threads no longer than ShutdownWaitMs, so some may still be alive
  // afterwards.
  FreeDefaultPool();
  // The cached memory goes only when no thread of any pool is left that
  // could still give an instance back.
  if (gLiveThreads.load() == 0) {
    TObjectCaches& c = Caches();
    std::lock_guard<std::mutex> l(c.Lock);
    // Empties the map but keeps the table, so a later CachedFree finds no cache and returns the
    // memory to the heap.
    c.Caches.clear();
  }
}
