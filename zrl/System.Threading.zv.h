// The framework's task library: work-stealing local queues, the sparse
// array of a pool's queues, per-class instance caches, the self-sizing
// thread pool and the tasks that run on it.
//
// Every worker owns a double-ended queue: items queued from inside a worker
// stay on it (last in, first out for the owner), idle workers take from the
// pool's global queue and steal from the heads of the other local queues.
// A monitor thread samples the system's CPU usage and adds workers while
// queued work does not shrink; idle workers retire after "ThreadMaxAge".
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "Interfaces.h"
#include "NotifyMethod.h"
#include "SyncObjs.h"

ZRL_DECLARE_EXCEPTION(ENoConstructException, Exception);
ZRL_DECLARE_EXCEPTION(EOperationCancelled, Exception);

inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;

inline constexpr const char16_t* sCannotConstructTask = u"Cannot construct an ITask in this manner";
inline constexpr const char16_t* sCannotStartCompletedTask = u"Cannot start a task that has already completed";
inline constexpr const char16_t* sOperationCancelled = u"Operation Cancelled";
inline constexpr const char16_t* sTaskArrayNil = u"At least one task in array nil";
inline constexpr const char16_t* sInvalidTimeoutValue = u"Invalid Timeout value: %s";
inline constexpr const char16_t* sOneOrMoreErrorsOccurred = u"One or more errors occurred";
inline constexpr const char16_t* sAggregateExceptionCount = u"%d exception(s):";
inline constexpr const char16_t* sNoThreadPoolConfig =
    u"Aplikační kontext neimplementuje interface IZvThreadPoolConfigACe";

// ---------------------------------------------------------------------------
// Work-stealing queue

// The owner pushes and pops at the tail, other threads steal at the head.
// Every operation holds the queue's own lock; a thief that cannot get it
// within its time-out passes the queue over. Empty slots (T{}) between head
// and tail are holes left by removals; pop and steal skip them.
template <class T>
class TWorkStealingQueue {
 public:
  TWorkStealingQueue() : FArray(32) {}

  void LocalPush(const T& item) {
    TMonitorGuard g(FLock);
    int32_t t = FTailIndex.load(), h = FHeadIndex.load();
    if (!(t < h + FMask)) {
      // Holds length - 1 entries: double, the head moving to index 0.
      std::vector<T> grown(FArray.size() * 2);
      for (size_t k = 0; k < FArray.size(); ++k) grown[k] = std::move(FArray[(h + static_cast<int32_t>(k)) & FMask]);
      FArray.swap(grown);
      FHeadIndex.store(0);
      t -= h;
      FMask = FMask * 2 + 1;
    }
    FArray[t & FMask] = item;
    FTailIndex.store(t + 1);
  }

  bool LocalPop(T& item) {
    TMonitorGuard g(FLock);
    for (;;) {
      if (FHeadIndex.load() >= FTailIndex.load()) return false;
      const int32_t t = FTailIndex.exchange(FTailIndex.load() - 1) - 1;
      if (t < FHeadIndex.load()) {
        FTailIndex.store(t + 1);
        return false;
      }
      T& slot = FArray[t & FMask];
      if (slot == T{}) continue;
      item = std::move(slot);
      slot = T{};
      return true;
    }
  }

  bool TrySteal(T& item, uint32_t timeoutMs = 0) {
    if (!FLock.TryEnter(timeoutMs)) return false;
    TMonitorGuard exit(FLock, std::adopt_lock);
    for (;;) {
      const int32_t h = FHeadIndex.exchange(FHeadIndex.load() + 1);
      if (h >= FTailIndex.load()) {
        FHeadIndex.store(h);
        return false;
      }
      T& slot = FArray[h & FMask];
      if (slot == T{}) continue;
      item = std::move(slot);
      slot = T{};
      return true;
    }
  }

  // Takes item out wherever it stands (the owner's shortcut for running a
  // queued item inline).
  bool LocalFindAndRemove(const T& item) {
    TMonitorGuard g(FLock);
    const int32_t t = FTailIndex.load(), h = FHeadIndex.load();
    if (h >= t) return false;
    if (FArray[(t - 1) & FMask] == item) {
      T dummy;
      return LocalPop(dummy);
    }
    for (int32_t i = t - 2; i >= h; --i) {
      T& slot = FArray[i & FMask];
      if (slot == item) {
        slot = T{};
        if (i == h) FHeadIndex.store(h + 1);
        return true;
      }
    }
    return false;
  }

  bool Remove(const T& item) {
    TMonitorGuard g(FLock);
    const int32_t t = FTailIndex.load(), h = FHeadIndex.load();
    for (int32_t i = t - 1; i >= h; --i) {
      T& slot = FArray[i & FMask];
      if (slot == item) {
        slot = T{};
        if (i == t - 1)
          FTailIndex.store(t - 1);
        else if (i == h)
          FHeadIndex.store(h + 1);
        return true;
      }
    }
    return false;
  }

  bool IsEmpty() const { return FHeadIndex.load() >= FTailIndex.load(); }
  // Holes between head and tail included.
  int32_t Count() const { return FTailIndex.load() - FHeadIndex.load(); }
  // The slots as they stand (under the lock).
  std::vector<T> Slots() {
    TMonitorGuard g(FLock);
    return FArray;
  }
  TMonitorLock& Lock() ZV_RETURN_CAPABILITY(FLock) { return FLock; }

 private:
  // Guards the slots and their mask: the owner's thread pushes and pops while thieves steal; the indexes are
  // atomic so that IsEmpty and Count answer without it.
  TMonitorLock FLock;
  std::vector<T> FArray ZV_GUARDED_BY(FLock);
  int32_t FMask ZV_GUARDED_BY(FLock) = 31;
  std::atomic<int32_t> FHeadIndex{0};
  std::atomic<int32_t> FTailIndex{0};
};

// ---------------------------------------------------------------------------
// Sparse array

// A growable array whose empty slots (T{}) are reused; thieves sweep it
// under its lock.
template <class T>
class TSparseArray {
 public:
  explicit TSparseArray(int32_t initialSize) : FArray(initialSize <= 0 ? 1 : initialSize) {}

  int32_t Add(const T& item) {
    TMonitorGuard g(FLock);
    for (size_t i = 0; i < FArray.size(); ++i) {
      if (FArray[i] == T{}) {
        FArray[i] = item;
        return static_cast<int32_t>(i);
      }
    }
    const size_t old = FArray.size();
    FArray.resize(old * 2);
    FArray[old] = item;
    return static_cast<int32_t>(old);
  }
  void Remove(const T& item) {
    TMonitorGuard g(FLock);
    for (auto& slot : FArray) {
      if (slot == item) {
        slot = T{};
        return;
      }
    }
  }
  void Lock() ZV_ACQUIRE(FLock) { FLock.Enter(); }
  void Unlock() ZV_RELEASE(FLock) { FLock.Exit(); }
  // The lock Lock takes, for a scope object.
  TMonitorLock& Monitor() ZV_RETURN_CAPABILITY(FLock) { return FLock; }
  // Read between Lock and Unlock.
  const std::vector<T>& Current() const { return FArray; }

 private:
  // Guards the slots: workers add and remove themselves while a thief sweeps them between Lock and Unlock.
  TMonitorLock FLock;
  std::vector<T> FArray;
};

// ---------------------------------------------------------------------------
// Instance caches

// Freed instances of one class kept as raw memory for the next instance of
// the same class; at most MaxCount of them.
class TObjectCache {
 public:
  static constexpr int32_t MaxCount = 51;
  explicit TObjectCache(const std::type_info& classType) : FClassType(classType) {}
  ~TObjectCache();
  TObjectCache(const TObjectCache&) = delete;
  TObjectCache& operator=(const TObjectCache&) = delete;

  // Refused when full or when classType is not the cache's class.
  bool Insert(void* instance, const std::type_info& classType);
  // Raw memory of a former instance, or nil.
  void* Remove();
  int32_t Count() const { return FCount.load(); }
  const std::type_info& ClassType() const { return FClassType; }

 private:
  // Guards the block list: any thread frees an instance into it or takes one out.
  TZvMutex FLock;
  void* FRoot ZV_GUARDED_BY(FLock) = nullptr;  // the top entry; each entry's first word links the next
  std::atomic<int32_t> FCount{0};
  const std::type_info& FClassType;
};

// The process-wide caches by class.
void AddObjectCache(const std::type_info& classType);
TObjectCache* FindObjectCache(const std::type_info& classType);
// Allocation through the cache of the exact class (size tells a descendant
// apart: it is allocated normally).
void* CachedAllocate(const std::type_info& classType, size_t classSize, size_t size);
void CachedFree(const std::type_info& classType, size_t classSize, void* p, size_t size);

// ---------------------------------------------------------------------------
// Work items and control flags

struct IThreadPoolWorkItem : public virtual IInterface {
  // Increments the control flag; true (do not run) when it was raised
  // before. So an item runs at most once, and raising the flag first
  // (cancelling) makes every later taker skip it.
  virtual bool ShouldSkip() = 0;
  virtual void ExecuteWork() = 0;
};

struct IControlFlag : public virtual IInterface {
  virtual int32_t Increment() = 0;
  virtual int32_t Value() = 0;
};

class TThreadPool;

// ---------------------------------------------------------------------------
// Thread pool

class TThreadPool {
 public:
  // The pool's fixed times and the processor count; tests scale them down
  // (SetTimes), the system never changes them.
  struct TTimes {
    uint32_t IdleRoundMs = 40000;        // an idle worker's wait round
    uint32_t RetiredWaitMs = 5000;       // the first wait as retired
    uint32_t RetiredWaitCapMs = 300000;  // the retired wait doubles up to this
    uint32_t MonitorPeriodMs = 500;      // CPU sampling period
    uint32_t SuspendSpacingMs = 5500;    // at least this between CPU suspensions
    uint32_t SuspendPauseMs = 600;       // one CPU suspension
    uint32_t ShutdownWaitMs = 120000;    // longest wait for the workers at shutdown
    int32_t ProcessorCount = 0;          // 0: the system's
  };
  static TTimes Times();
  static void SetTimes(const TTimes& times);
  static int32_t ProcessorCount();

  // "ThreadMaxAge" in seconds, asked at a worker's first idle check. The
  // layer that holds the configuration installs the source; it raises when
  // there is no configuration. Without a source: 300. Replacing the source
  // returns once no call of the old one is in flight.
  using TMaxAgeSource = uint32_t (*)();
  static void SetThreadMaxAgeSource(TMaxAgeSource source);

  class TControlFlag;
  class TAbstractWorkerData;
  class TWorkerData;
  struct TCore;

  TThreadPool();
  // Runs every item still queued and waits (bounded by ShutdownWaitMs) for
  // the workers to end; workers that outlast the wait keep the pool's state
  // alive themselves and end once their item returns.
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  bool SetMinWorkerThreads(int32_t value);
  bool SetMaxWorkerThreads(int32_t value);
  int32_t GetMinWorkerThreads() const;
  int32_t GetMaxWorkerThreads() const;

  void QueueWorkItem(TObject* sender, TNotifyEventMethod workerEvent, const IRef<IControlFlag>& controlFlag = nullptr);
  void QueueWorkItem(std::function<void()> workerEvent, const IRef<IControlFlag>& controlFlag = nullptr);
  static IRef<IControlFlag> NewControlFlag();

  // The process default pool (nil before the unit's initialization and
  // after its finalization).
  static TThreadPool* Default();
  // The pool of the task running on this thread, else the default pool.
  static TThreadPool* Current();

  // For tasks: queueing with or without the local queue, taking an item back
  // out of the calling worker's own queue, counting an item run inline.
  void Queue(const IRef<IThreadPoolWorkItem>& item, bool useLocalQueue);
  bool TryRemoveWorkItem(const IRef<IThreadPoolWorkItem>& item);
  void DecrementQueuedRequests();

  // Figures.
  int32_t WorkerThreadCount() const;
  int32_t IdleWorkerThreadCount() const;
  int32_t QueuedRequestCount() const;
  int32_t RetiredWorkerThreadCount() const;
  int32_t MonitorThreadStatus() const;
  int32_t GlobalQueueCount() const;
  int32_t AverageCPUUsage() const;
  // The pool whose worker runs on this thread, else nil.
  static TThreadPool* CurrentWorkerPool();

 private:
  std::shared_ptr<TCore> FCore;
};

class TThreadPool::TControlFlag : public TInterfacedObject, public IControlFlag {
 public:
  int32_t Increment() override { return ++FControlFlag; }
  int32_t Value() override { return FControlFlag.load(); }

 private:
  std::atomic<int32_t> FControlFlag{-1};
};

class TThreadPool::TAbstractWorkerData : public TInterfacedObject, public virtual IThreadPoolWorkItem {
 public:
  bool ShouldSkip() override { return FControlFlag->Increment() > 0; }
  const IRef<IControlFlag>& ControlFlag() const { return FControlFlag; }

 protected:
  IRef<IControlFlag> FControlFlag;
};

class TThreadPool::TWorkerData : public TThreadPool::TAbstractWorkerData {
 public:
  TWorkerData(TObject* sender, TNotifyEventMethod workerEvent, std::function<void()> proc, IRef<IControlFlag> flag);
  void ExecuteWork() override;
  static void* operator new(size_t size) { return CachedAllocate(typeid(TWorkerData), sizeof(TWorkerData), size); }
  static void operator delete(void* p, size_t size) {
    CachedFree(typeid(TWorkerData), sizeof(TWorkerData), p, size);
  }

 private:
  TObject* FSender;
  TNotifyEventMethod FWorkerEvent;
  std::function<void()> FProc;
};

// ---------------------------------------------------------------------------
// Aggregated exceptions

class EAggregateException : public Exception {
 public:
  explicit EAggregateException(std::vector<std::exception_ptr> inner = {});
  EAggregateException(UnicodeString msg, std::vector<std::exception_ptr> inner);

  void Add(std::exception_ptr e) { FInnerExceptions.push_back(std::move(e)); }
  int32_t Count() const { return static_cast<int32_t>(FInnerExceptions.size()); }
  const std::exception_ptr& InnerExceptions(int32_t index) const { return FInnerExceptions.at(index); }
  const std::vector<std::exception_ptr>& Inner() const { return FInnerExceptions; }
  std::vector<std::exception_ptr> TakeInner() { return std::move(FInnerExceptions); }
  // The message and class name of an inner exception.
  UnicodeString InnerMessage(int32_t index) const;
  UnicodeString InnerClassName(int32_t index) const;

  // Handler(exception, handled): those left unhandled are raised again as
  // one new aggregate with this one's message.
  using THandler = std::function<void(const std::exception_ptr&, bool&)>;
  void Handle(const THandler& handler);

  UnicodeString ToString() const;

 private:
  std::vector<std::exception_ptr> FInnerExceptions;
};

// The text of any exception as an aggregate lists it.
UnicodeString ExceptionToString(const std::exception_ptr& e);

// ---------------------------------------------------------------------------
// Tasks

enum class TTaskStatus : uint8_t { Created, WaitingToRun, Running, Completed, WaitingForChildren, Canceled, Exception };

struct ITask : public virtual IThreadPoolWorkItem {
  virtual bool Wait(uint32_t timeoutMs = INFINITE) = 0;
  virtual void Cancel() = 0;
  virtual void CheckCanceled() = 0;
  virtual IRef<ITask> Start() = 0;
  virtual TTaskStatus GetStatus() = 0;
  virtual int32_t GetId() = 0;
};

using TTaskCompleteProc = std::function<void(const IRef<ITask>&)>;

struct IInternalTask : public virtual ITask {
  // Answers a handle for RemoveCompleteEvent (0 when Proc already ran).
  virtual uint64_t AddCompleteEvent(TTaskCompleteProc proc) = 0;
  virtual void SetExceptionObject(std::exception_ptr e) = 0;
  virtual void RemoveCompleteEvent(uint64_t handle) = 0;
  virtual IRef<IControlFlag> GetControlFlag() = 0;
};

class TTask : public TThreadPool::TAbstractWorkerData, public virtual IInternalTask {
 public:
  // State bits.
  enum : int32_t {
    TASK_STARTED = 1, TASK_RUNNING = 2, TASK_WAITINGFORCHILDREN = 4, TASK_COMPLETED = 8, TASK_CANCELED = 16,
    TASK_FAULTED = 32, TASK_REPLICATING = 64, TASK_REPLICA = 128, TASK_FAULTED_HANDLED = 256, TASK_DESTROYING = 512
  };
  static constexpr int32_t DONE_MASK = TASK_COMPLETED | TASK_FAULTED | TASK_DESTROYING;

  [[noreturn]] static IRef<ITask> Create();
  static IRef<ITask> Create(std::function<void()> proc, TThreadPool* pool = nullptr);
  static IRef<ITask> Create(TObject* sender, TNotifyEventMethod event, TThreadPool* pool = nullptr);
  static IRef<ITask> Run(std::function<void()> proc, TThreadPool* pool = nullptr);
  static IRef<ITask> Run(TObject* sender, TNotifyEventMethod event, TThreadPool* pool = nullptr);
  static IRef<ITask> CurrentTask();

  static bool WaitForAll(const std::vector<IRef<ITask>>& tasks, uint32_t timeoutMs = INFINITE);
  static bool WaitForAll(const std::vector<IRef<ITask>>& tasks, double timeSpanMs);
  static int32_t WaitForAny(const std::vector<IRef<ITask>>& tasks, uint32_t timeoutMs = INFINITE);
  static int32_t WaitForAny(const std::vector<IRef<ITask>>& tasks, double timeSpanMs);

  ~TTask() override;

  // ITask
  void ExecuteWork() override;
  bool Wait(uint32_t timeoutMs = INFINITE) override;
  void Cancel() override;
  void CheckCanceled() override;
  IRef<ITask> Start() override;
  TTaskStatus GetStatus() override;
  int32_t GetId() override;
  // IInternalTask
  uint64_t AddCompleteEvent(TTaskCompleteProc proc) override;
  void SetExceptionObject(std::exception_ptr e) override;
  void RemoveCompleteEvent(uint64_t handle) override;
  IRef<IControlFlag> GetControlFlag() override { return FControlFlag; }

  bool IsDone() const { return (FState.load() & DONE_MASK) != 0; }
  int32_t State() const { return FState.load(); }
  TThreadPool* Pool() const { return FPool; }
  // The stored exceptions as one aggregate, taken out of the task; nil when
  // there are none.
  std::unique_ptr<EAggregateException> TakeExceptions();

  static void* operator new(size_t size) { return CachedAllocate(typeid(TTask), sizeof(TTask), size); }
  static void operator delete(void* p, size_t size) { CachedFree(typeid(TTask), sizeof(TTask), p, size); }

 protected:
  TTask(TObject* sender, TNotifyEventMethod event, std::function<void()> proc, TThreadPool* pool);
  virtual void QueueEvents();
  virtual void ProcessCompleteEvents();

 private:
  template <class T, class... A>
  friend IRef<T> MakeObj(A&&... args);

  bool SetTaskStop(int32_t bits, int32_t unless);
  void Complete(bool userCode);
  void Finalize();
  bool HasExceptions();

  std::atomic<int32_t> FState{0};
  std::atomic<int32_t> FTaskCountdown{1};
  TLightweightEvent FDoneEvent;
  std::atomic<bool> FFinalized{false};
  // Completion procedures; Processed once they have run. Guarded: any thread adds or removes one while the thread
  // that completes the task takes them.
  TZvMutex FCompleteLock;
  std::vector<std::pair<uint64_t, TTaskCompleteProc>> FCompleteEvents ZV_GUARDED_BY(FCompleteLock);
  bool FCompleteProcessed ZV_GUARDED_BY(FCompleteLock) = false;
  uint64_t FNextCompleteHandle ZV_GUARDED_BY(FCompleteLock) = 0;
  // Guards the failures the task's code and its children raised, added on the pool's threads, read by a waiter.
  TZvMutex FExceptionLock;
  std::vector<std::exception_ptr> FExceptions ZV_GUARDED_BY(FExceptionLock);
  std::atomic<int32_t> FId{0};
  TThreadPool* FPool;
  TObject* FSender;
  TNotifyEventMethod FEvent;
  std::function<void()> FProc;
};

// Unit initialization: the default pool and the instance caches.
void SystemThreadingZv_Initialize();
// Frees the default pool (waiting for its workers) and the caches; once.
void SystemThreadingZv_Finalize();
