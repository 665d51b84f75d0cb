// The thread-pool extension and the base of every framework task.
//
// A framework task carries what its worker needs to open its own session
// context (whose cross identification names the task's context), a master
// identification grouping tasks, its pool type and an optional profiler;
// its body is DoExec of a descendant, run on a pool of its context. The
// creator hands a new task to AddAndStart; the task leaves its context's
// list when it ends, or at once when it is cancelled while still queued.
#pragma once

#include <map>
#include <memory>

#include "iThreadPoolACe.h"
#include "ThreadSafety.h"
#include "uAppContextExt.h"
#include "iProfiler.h"

inline constexpr const char16_t* SZvThreadPoolTypeNotInitialized = u"ThreadPool type not inicialized";

class TZvThreadPoolACe : public TZvACeWithLogSupport, public virtual IZvThreadPoolACe {
 public:
  class TZvTask;
  struct TZvThreadData {
    std::vector<IRef<ITask>> Tasks;
    std::map<TZvThreadPoolType, TThreadPool*> ThreadPool;  // owned, freed by ShutDown
  };

  TZvThreadPoolACe() { Expose<IZvThreadPoolACe>(); }
  ~TZvThreadPoolACe() override;

  void AddAndStart(const IRef<ITask>& ATask) override;
  void Remove(const IRef<ITask>& ATask) override;
  int32_t GetNotCanceledTasksCount(const UnicodeString& AContextIdentification,
                                   const UnicodeString& ATaskIdentification, TZvThreadPoolTypes ATypes) override;
  void ClearTasks(const UnicodeString& AContextIdentification, const UnicodeString& ATaskdentification,
                  TZvThreadPoolTypes ATypes) override;
  TThreadPool* GetThreadPool(const UnicodeString& AContextIdentification, TZvThreadPoolType AType) override;
  void ShutDown() override;
  // The tasks listed for a context.
  int32_t GetTasksCount(const UnicodeString& AContextIdentification);

 protected:
  void DoInit() override;
  void DoDispose() override;

 private:
  TZvThreadData& Ensure(const UnicodeString& AContextIdentification) ZV_REQUIRES(fMonitor);
  void ClearContext(TZvThreadData& AData, const UnicodeString& ATaskIdentification, TZvThreadPoolTypes ATypes)
      ZV_REQUIRES(fMonitor);
  int32_t ConfiguredCount(TZvThreadPoolType AType);

  // Guards fThreadData: tasks are listed and ended from the pool's threads while the main thread adds, counts and
  // clears them. Recursive: a task's end may clear its context under the same lock.
  TZvRecursiveMutex fMonitor;
  std::unique_ptr<std::map<UnicodeString, TZvThreadData>> fThreadData ZV_GUARDED_BY(fMonitor);
};

class TZvThreadPoolACe::TZvTask : public TTask,
                                  public virtual IZvInternalThreadPoolTask,
                                  public virtual IZvThreadPoolTask {
 public:
  TZvTask(const TZvContextSupportingInfo& AContextInfo, const IRef<IZvApplicationContext>& AAppContext,
          const UnicodeString& AMasterIdentification, TZvThreadPoolType APoolType, TObject* ASender,
          const IRef<IZvProfiler>& AProfiler);
  ~TZvTask() override;

  TZvThreadPoolType GetPoolType() override { return fPoolType; }
  TZvContextSupportingInfo GetContextSupportingInfo() override { return fContextInfo; }
  UnicodeString GetIdentification() override { return fContextInfo.ContextCrossIdentification; }
  UnicodeString GetMasterIdentification() override { return fMasterIdentification; }
  const UnicodeString& TaskId() const { return fTaskId; }

  // Waits in rounds of ATimeout until none of the tasks waits or runs, this
  // task or one of them is cancelled.
  void WaitForTasks(const std::vector<IRef<ITask>>& ATasks, int32_t ATimeout);
  static void CancelTasks(const std::vector<IRef<ITask>>& ATasks);
  // Overwrites the pass phrase the task carries; for a task whose work no
  // longer opens a context of its own.
  void WipeContextPassphrase() { fContextInfo.ConnectionPassphrase.assign(fContextInfo.ConnectionPassphrase.size(), u'\0'); }

 protected:
  virtual void DoFinished() {}
  virtual void DoExec() = 0;
  // The task's own session context, opened on first use within a run and
  // dropped when the run ends.
  IRef<IZvContext> GetContext();
  void ProcessCompleteEvents() override;

 private:
  TZvTask(const IRef<IZvThreadPoolACe>& AExtension, const TZvContextSupportingInfo& AContextInfo,
          const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& AMasterIdentification,
          TZvThreadPoolType APoolType, TObject* ASender, const IRef<IZvProfiler>& AProfiler);
  void Exec();
  void RemoveFromContext();

  IRef<IZvProfiler> fProfiler;
  UnicodeString fTaskId;
  UnicodeString fMasterIdentification;
  TZvThreadPoolType fPoolType;
  TZvContextSupportingInfo fContextInfo;
  IRef<IZvContext> fContext;
  IRef<IZvApplicationContext> fAppContext;
  // Taken once: a worker ending a task never needs the context's lock,
  // which the context's disposal holds while it waits for the workers.
  IRef<IZvThreadPoolACe> fThreadPoolACe;
  std::atomic<bool> fExecStarted{false};
};

// Unit: hands the task library the idle age of "AsynchronousTaskProcessing".
void uThreadPoolACe_Initialize();
void uThreadPoolACe_Finalize();
