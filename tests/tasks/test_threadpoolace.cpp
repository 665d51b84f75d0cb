// The thread-pool extension and framework tasks.
#include <atomic>
#include <memory>

#include "TaskTestSupport.h"
#include "TestSupport.h"
#include "iThreadPoolConfigACe.h"
#include "uAppContext.h"
#include "uThreadPoolACe.h"

namespace {

// The two counts become the sizes of the pools: main for ptMain, executing for ptExecuting. They
// are fixed here, so a test that wants other sizes builds a new context.
class TFakePoolConfig : public TZvApplicationContextExtension, public virtual IZvThreadPoolConfigACe {
 public:
  TFakePoolConfig(int32_t main, int32_t executing) : fMain(main), fExecuting(executing) {
    Expose<IZvThreadPoolConfigACe>();
  }
  Cardinal GetThreadMaxAge() override { return 300; }
  int32_t GetThreadExecutingCount() override { return fExecuting; }
  int32_t GetThreadMainCount() override { return fMain; }

 private:
  int32_t fMain, fExecuting;
};

// A framework task whose body and end the test gives.
class TProbeTask : public TZvThreadPoolACe::TZvTask {
 public:
  TProbeTask(const UnicodeString& context, const IRef<IZvApplicationContext>& app, const UnicodeString& master,
             TZvThreadPoolType type, std::function<void()> body, const IRef<IZvProfiler>& profiler = nullptr)
      : TZvTask(InfoFor(context), app, master, type, nullptr, profiler), fBody(std::move(body)) {}
  // The identification is what the extension picks a pool by, so tasks built with the same text
  // and type share one pool.
  static TZvContextSupportingInfo InfoFor(const UnicodeString& context) {
    TZvContextSupportingInfo info;
    info.ContextCrossIdentification = context;
    return info;
  }
  using TZvTask::GetContext;
  // Workers write these counters while the test's thread reads them, hence the atomics.
  std::atomic<int> Execs{0}, Finished{0};
  // A worker reads this without a lock, so it has to be set before the task is started.
  std::function<void()> OnFinished;

 protected:
  void DoExec() override {
    ++Execs;
    if (fBody) fBody();
  }
  void DoFinished() override {
    // Counting first means that an end which raises is counted too.
    ++Finished;
    if (OnFinished) OnFinished();
  }

 private:
  std::function<void()> fBody;
};

class ThreadPoolACe : public FastPoolTimes {
 protected:
  void SetUp() override {
    FastPoolTimes::SetUp();
    // One worker for each pool makes the tasks of a pool run one after another, which the blocking
    // and counting tests rely on.
    Build(true, 1, 1);
  }
  void Build(bool withConfig, int32_t main, int32_t executing) {
    // Ending the former context first lets a test call Build again with other sizes. Pools
    // obtained before that are gone afterwards.
    Dispose();
    FRoot = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
    auto internals = Supports<IZvApplicationContextInternals>(FRoot);
    if (withConfig) internals->RegisterExtension(IZvThreadPoolConfigACe::IID, MakeObj<TFakePoolConfig>(main, executing));
    FImpl = MakeObj<TZvThreadPoolACe>();
    internals->RegisterExtension(IZvThreadPoolACe::IID, FImpl);
    // The tests use the extension through its interface, as found in the context, and keep FImpl
    // beside it for GetTasksCount.
    FExt = ZvGetExtension<IZvThreadPoolACe>(FRoot);
  }
  void Dispose() {
    // The pools are shut down while the context still exists, because running tasks may use it.
    // Each step copes with an empty reference: the first Build calls this before anything was
    // made, and a test may have let go of the context itself.
    if (FExt) FExt->ShutDown();
    FExt = nullptr;
    FImpl = nullptr;
    if (auto d = Supports<IZvDisposable>(FRoot)) d->Dispose();
    FRoot = nullptr;
  }
  void TearDown() override {
    // The gate opens first, or shutting down would have to wait for a blocker until its own limit
    // of 10 seconds.
    FGate.SetEvent();
    Dispose();
    FastPoolTimes::TearDown();
  }
  IRef<TProbeTask> Task(const UnicodeString& context, const UnicodeString& master = u"",
                        TZvThreadPoolType type = ptMain, std::function<void()> body = nullptr,
                        const IRef<IZvProfiler>& profiler = nullptr) {
    // The task settles on its pool while it is being built, so FRoot must be ready and the moment
    // of creation matters: one made after ShutDown gets a different pool.
    return MakeObj<TProbeTask>(context, FRoot, master, type, std::move(body), profiler);
  }
  // A task that holds its pool's one worker until the gate opens.
  IRef<TProbeTask> Blocker(const UnicodeString& context, const UnicodeString& master = u"") {
    // The event is shared because the body stays with the task and outlives this function, and the
    // worker may still be inside SetEvent when the wait below returns.
    auto started = std::make_shared<TLightweightEvent>();
    auto t = Task(context, master, ptMain, [this, started] {
      started->SetEvent();
      FGate.WaitFor(10000);
    });
    FExt->AddAndStart(IRef<ITask>(t.get()));
    EXPECT_EQ(started->WaitFor(5000), TWaitResult::wrSignaled);
    return t;
  }

  IRef<IZvApplicationContext> FRoot;
  IRef<TZvThreadPoolACe> FImpl;
  IRef<IZvThreadPoolACe> FExt;
  TLightweightEvent FGate;
};

// The count of references lives in the object, so a second reference made from the raw pointer
// shares it with the first.
IRef<ITask> AsTask(const IRef<TProbeTask>& t) { return IRef<ITask>(t.get()); }

TEST_F(ThreadPoolACe, OnePoolPerContextAndTypeSizedFromTheConfiguration) {
  TThreadPool* a = FExt->GetThreadPool(u"A", ptMain);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(FExt->GetThreadPool(u"A", ptMain), a);
  EXPECT_NE(FExt->GetThreadPool(u"B", ptMain), a);
  EXPECT_NE(FExt->GetThreadPool(u"A", ptExecuting), a);
  EXPECT_NE(FExt->GetThreadPool(u"a", ptMain), a);  // identifications are case-sensitive
  EXPECT_EQ(a->GetMinWorkerThreads(), 1);
  EXPECT_EQ(a->GetMaxWorkerThreads(), 1);
  // The pointer a belongs to the former context and must not be used after this.
  Build(true, 3, 2);
  EXPECT_EQ(FExt->GetThreadPool(u"A", ptMain)->GetMaxWorkerThreads(), 3);
  EXPECT_EQ(FExt->GetThreadPool(u"A", ptExecuting)->GetMinWorkerThreads(), 2);
  try {
    // The number 7 stands for no pool type, and the extension has to answer it with an assertion
    // instead of making a pool.
    FExt->GetThreadPool(u"A", static_cast<TZvThreadPoolType>(7));
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    // The comparison stops before the line number, which moves with every edit of that source.
    EXPECT_EQ(S8(e.Message()).rfind("ThreadPool type not inicialized (uThreadPoolACe.cpp, line ", 0), 0u);
  }
}

TEST_F(ThreadPoolACe, WithoutTheConfigurationGetThreadPoolRaises) {
  Build(false, 0, 0);
  // A missing configuration goes unnoticed while the context is set up; it is the first request
  // for a pool that needs it and raises.
  EXPECT_RAISES(FExt->GetThreadPool(u"A", ptMain), Exception,
                u"Aplikační kontext neimplementuje interface IZvThreadPoolConfigACe");
}

TEST_F(ThreadPoolACe, TwoTasksOfOnePoolNeverOverlap) {
  std::atomic<int> running{0}, most{0};
  auto body = [&] {
    const int now = ++running;
    most.store(std::max(most.load(), now));
    // The sleep keeps each body open long enough for a second one to overlap it if the pool let
    // that happen; most would then reach 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --running;
  };
  auto t1 = Task(u"A", u"", ptMain, body), t2 = Task(u"A", u"", ptMain, body);
  FExt->AddAndStart(AsTask(t1));
  FExt->AddAndStart(AsTask(t2));
  EXPECT_TRUE(TTask::WaitForAll({AsTask(t1), AsTask(t2)}, 5000u));
  EXPECT_EQ(most.load(), 1);
  EXPECT_EQ(t1->Execs.load() + t2->Execs.load(), 2);
  EXPECT_TRUE(WaitUntil([&] { return FImpl->GetTasksCount(u"A") == 0; }));
}

TEST_F(ThreadPoolACe, CountingAndClearingByIdentificationAndType) {
  // The blocker holds the only worker of context A, so the next two tasks for A stay queued. The
  // one for B has a pool of its own and may run at any time.
  auto blocker = Blocker(u"A", u"");
  auto grouped = Task(u"A", u"G"), other = Task(u"A", u""), elsewhere = Task(u"B", u"");
  FExt->AddAndStart(AsTask(grouped));
  FExt->AddAndStart(AsTask(other));
  FExt->AddAndStart(AsTask(elsewhere));
  // A type set of 0 does not filter by type. The task with identification G is left out of this
  // count and has its own below.
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"A", u"", 0), 2);  // blocker and other
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"A", u"G", 0), 1);
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"A", u"", ZvPoolTypes({ptExecuting})), 0);
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"C", u"", 0), 0);
  FExt->ClearTasks(u"A", u"G", ZvPoolTypes({ptExecuting}));  // other type: nothing
  EXPECT_EQ(grouped->GetStatus(), TTaskStatus::WaitingToRun);
  FExt->ClearTasks(u"A", u"G", 0);
  EXPECT_EQ(grouped->GetStatus(), TTaskStatus::Canceled);
  EXPECT_EQ(other->GetStatus(), TTaskStatus::WaitingToRun);
  // A blank context cancels every context's waiting and running tasks,
  // whatever identification is given.
  FExt->ClearTasks(u"  ", u"G", 0);
  EXPECT_EQ(other->GetStatus(), TTaskStatus::Canceled);
  // The blocker counts as cancelled although its body still stands at the gate: cancelling changes
  // the status and does not interrupt code that is running.
  EXPECT_EQ(blocker->GetStatus(), TTaskStatus::Canceled);
  // Depending on timing this task was cancelled or had already run to its end on its own pool, so
  // either outcome is accepted.
  EXPECT_TRUE(WaitUntil([&] { return elsewhere->GetStatus() == TTaskStatus::Canceled || elsewhere->IsDone(); }));
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"A", u"", 0), 0);
  FGate.SetEvent();
  EXPECT_TRUE(blocker->Wait(5000));
  // A task cancelled in the middle of its body still goes through its end, once.
  EXPECT_EQ(blocker->Finished.load(), 1);
  EXPECT_EQ(grouped->Execs.load() + other->Execs.load(), 0);
}

TEST_F(ThreadPoolACe, ATaskCanceledWhileQueuedNeverRunsAndLeavesItsList) {
  auto blocker = Blocker(u"A");
  auto queued = Task(u"A");
  FExt->AddAndStart(AsTask(queued));
  EXPECT_EQ(FImpl->GetTasksCount(u"A"), 2);
  queued->Cancel();
  // The task leaves the list inside Cancel, before the worker has seen it, so the count is right
  // without any polling.
  EXPECT_EQ(FImpl->GetTasksCount(u"A"), 1);
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"A", u"", 0), 1);
  EXPECT_TRUE(queued->Wait(INFINITE));
  FGate.SetEvent();
  EXPECT_TRUE(blocker->Wait(5000));
  EXPECT_TRUE(WaitUntil([&] { return FImpl->GetTasksCount(u"A") == 0; }));
  EXPECT_EQ(queued->Execs.load(), 0);
  // The end belongs to a run. A task whose run never began gets none, unlike one that is cancelled
  // after Exec was entered.
  EXPECT_EQ(queued->Finished.load(), 0);
}

class TCancelOnEnter : public TInterfacedObject, public IZvProfiler {
 public:
  std::function<void()> OnEnter;
  std::atomic<int> Enters{0}, Exits{0};
  void EnterProc(const UnicodeString& cls, const UnicodeString& method, const IRef<IZvMethodData>&) override {
    ++Enters;
    // This call comes when a worker has entered Exec but not yet begun the work. Cancelling from
    // here hits that gap every time, which a second thread could do only by luck.
    if (method == u"TZvTask.Exec" && OnEnter) OnEnter();
  }
  void ExitProc(const UnicodeString&, const UnicodeString&, const IRef<IZvMethodData>&) override { ++Exits; }
};

TEST_F(ThreadPoolACe, ExecOfACanceledTaskSkipsTheWorkButStillEnds) {
  auto profiler = MakeObj<TCancelOnEnter>();
  auto t = Task(u"A", u"", ptMain, nullptr, IRef<IZvProfiler>(profiler.get()));
  profiler->OnEnter = [t] { t->Cancel(); };
  FExt->AddAndStart(AsTask(t));
  ASSERT_TRUE(t->Wait(5000));
  EXPECT_EQ(t->Execs.load(), 0);
  // Exec had begun, so the end is owed even though the work was skipped.
  EXPECT_EQ(t->Finished.load(), 1);
  EXPECT_EQ(t->GetStatus(), TTaskStatus::Canceled);
  EXPECT_EQ(FImpl->GetTasksCount(u"A"), 0);
  EXPECT_EQ(profiler->Enters.load(), 1);
  // The shortened path must leave the profiler as well; an enter without its exit would upset the
  // nesting of calls.
  EXPECT_EQ(profiler->Exits.load(), 1);
  // The lambda holds the task, and the task was given the profiler. Dropping the lambda breaks
  // this ring of references so that both can be freed.
  profiler->OnEnter = nullptr;
}

TEST_F(ThreadPoolACe, ARaisingTaskEndsCompletedAndAFailingEndIsReported) {
  auto raising = Task(u"A", u"", ptMain, [] { throw EConvertError(u"bad"); });
  FExt->AddAndStart(AsTask(raising));
  ASSERT_TRUE(raising->Wait(5000));
  // Unlike a plain task, a framework task keeps an exception from its work to itself: the status
  // is Completed, and the end has run as usual.
  EXPECT_EQ(raising->GetStatus(), TTaskStatus::Completed);
  EXPECT_EQ(raising->Finished.load(), 1);
  EXPECT_EQ(FImpl->GetTasksCount(u"A"), 0);

  auto failingEnd = Task(u"A");
  failingEnd->OnFinished = [] { throw EConvertError(u"end failed"); };
  FExt->AddAndStart(AsTask(failingEnd));
  ASSERT_TRUE(failingEnd->Wait(5000));
  // An exception from the end is not held back in this way. It marks the task as failed, and
  // WaitForAll hands it on inside an aggregate.
  EXPECT_EQ(failingEnd->GetStatus(), TTaskStatus::Exception);
  EXPECT_THROW(TTask::WaitForAll({AsTask(failingEnd)}), EAggregateException);
}

TEST_F(ThreadPoolACe, AfterShutDownNewTasksRunOnTheDefaultPool) {
  auto t = Task(u"A");
  EXPECT_EQ(t->Pool(), FExt->GetThreadPool(u"A", ptMain));
  FExt->ShutDown();
  // A null pool is the sign that the extension is closed, where a missing configuration would
  // raise.
  EXPECT_EQ(FExt->GetThreadPool(u"A", ptMain), nullptr);
  auto later = Task(u"A");
  EXPECT_EQ(later->Pool(), TThreadPool::Default());
  FExt->AddAndStart(AsTask(later));  // does nothing now
  // The extension ignores the task without an error, so its status is the only sign that it was
  // not started. The caller can still start it directly, and it then runs on the default pool.
  EXPECT_EQ(later->GetStatus(), TTaskStatus::Created);
  later->Start();
  EXPECT_TRUE(later->Wait(5000));
  EXPECT_EQ(later->Execs.load(), 1);
  EXPECT_EQ(FExt->GetNotCanceledTasksCount(u"A", u"", 0), 0);
  FExt->ShutDown();  // again: harmless
  // A plain task is not a framework task and is refused even now, so the cast comes before the
  // check for the shutdown.
  EXPECT_THROW(FExt->AddAndStart(TTask::Create([] {})), EInvalidCast);
}

// A worker's session: a context that counts its use, made by a central
// service that counts how often it was asked.
struct TWorkerContext : TInterfacedObject, IZvContext, IZvCentralCache {
  // The counter belongs to the central service, so that has to outlive the contexts it makes.
  explicit TWorkerContext(std::atomic<int>& alive) : Alive(alive) { ++Alive; }
  ~TWorkerContext() override { --Alive; }
  std::atomic<int>& Alive;
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(this); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return nullptr; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvSecurityManager> GetSecurityManager() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return TGUID{1, 0, 0, {}}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
};
struct TWorkerCentral : TInterfacedObject, IZvCentralServiceThread {
  // Made adds up all contexts ever created, while Alive follows those that exist at the moment;
  // together they show both reuse within a run and release after it.
  std::atomic<int> Made{0}, Alive{0};
  IRef<IZvContext> CreateContext() override {
    ++Made;
    return MakeObj<TWorkerContext>(Alive);
  }
};

TEST_F(ThreadPoolACe, ATaskOpensItsOwnSessionOncePerRunFromItsSupportingInfo) {
  IRef<TWorkerCentral> central = MakeObj<TWorkerCentral>();
  TZvContextSupportingInfo info;
  info.ContextCrossIdentification = u"ctx-7";
  info.LoginName = u"jan";
  info.CentralSvcThread = IRef<IZvCentralServiceThread>(central.get());
  struct TSessionTask : TZvThreadPoolACe::TZvTask {
    using TZvTask::TZvTask;
    std::atomic<bool> Same{false};
    // Three calls within one run have to give the same context, and a real one. With Made at 1
    // afterwards, this shows that the session is opened on first use and then kept.
    void DoExec() override { Same = GetContext().get() == GetContext().get() && GetContext(); }
  };
  auto t = MakeObj<TSessionTask>(info, FRoot, u"m", ptMain, nullptr, nullptr);
  EXPECT_EQ(t->GetIdentification(), u"ctx-7");
  EXPECT_EQ(t->GetContextSupportingInfo().LoginName, u"jan");
  EXPECT_EQ(t->Pool(), FExt->GetThreadPool(u"ctx-7", ptMain));
  FExt->AddAndStart(IRef<ITask>(t.get()));
  ASSERT_TRUE(t->Wait(5000));
  EXPECT_TRUE(t->Same.load());
  EXPECT_EQ(central->Made.load(), 1);
  // This is read right after the wait without polling, so the session has to be released before
  // the task counts as done.
  EXPECT_EQ(central->Alive.load(), 0);  // dropped when the run ended
}

}  // namespace

namespace {
// The pool's configuration, which opens a gate when the context disposes it:
// the context is then disposing and holds its lock.
class TGateConfig : public TFakePoolConfig {
 public:
  // The gate is held by reference, so the event must live at least as long as this configuration.
  explicit TGateConfig(TLightweightEvent& AGate) : TFakePoolConfig(1, 1), fGate(AGate) {}

 protected:
  void DoDispose() override { fGate.SetEvent(); }

 private:
  TLightweightEvent& fGate;
};
}  // namespace

// Disposing the context ends the pool, which waits for its worker; the task
// on it looks an extension up meanwhile. It finds none, and both go on at
// once, not after the pool's whole shutdown limit.
TEST_F(ThreadPoolACe, ALookupWhileTheContextIsDisposedAnswersNothingAndTheDisposalEnds) {
  // The context from SetUp has the ordinary configuration; it is ended here and replaced by one
  // whose disposal opens the gate.
  Dispose();
  TLightweightEvent disposing, started, done;
  FRoot = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  auto internals = Supports<IZvApplicationContextInternals>(FRoot);
  internals->RegisterExtension(IZvThreadPoolConfigACe::IID, MakeObj<TGateConfig>(disposing));
  internals->RegisterExtension(IZvThreadPoolACe::IID, MakeObj<TZvThreadPoolACe>());
  IRef<IZvApplicationContext> root = FRoot;
  // The start value -1 means that the lookup was not made, 0 that it found nothing and 1 that it
  // found the extension, so the 0 expected at the end also proves that the lookup took place.
  std::atomic<int> found{-1};
  auto task = Task(u"c", u"", ptMain, [&] {
    started.SetEvent();
    // The task holds its lookup back until the disposal is under way. The configuration has to be
    // disposed before the pool begins to wait for this worker, or each would wait for the other.
    disposing.WaitFor(10000);
    found = ZvQueryExtension<IZvThreadPoolConfigACe>(root) ? 1 : 0;
  });
  ZvGetExtension<IZvThreadPoolACe>(root)->AddAndStart(AsTask(task));
  // Disposal must find the task running; a task still queued would not put the lookup into the
  // critical moment.
  ASSERT_EQ(started.WaitFor(5000), TWaitResult::wrSignaled);
  // The disposal gets a thread of its own so that this one can measure how long it takes.
  std::thread disposer([&] {
    Supports<IZvDisposable>(root)->Dispose();
    done.SetEvent();
  });
  // Half of the shutdown limit is 5000 ms. A lookup stuck on the context's lock would hold the
  // pool for the full 10000 ms and miss this.
  EXPECT_EQ(done.WaitFor(TThreadPool::Times().ShutdownWaitMs / 2), TWaitResult::wrSignaled);
  disposer.join();
  EXPECT_EQ(found.load(), 0);
  EXPECT_EQ(task->Execs.load(), 1);
  // The fixture's reference outlives the locals of this test, but the configuration points at one
  // of them, so the context is let go before they are.
  FRoot = nullptr;
}
