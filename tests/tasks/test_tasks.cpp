// Tasks, waits and aggregated exceptions.
#include <atomic>
#include <memory>

#include "TaskTestSupport.h"
#include "TestSupport.h"

namespace {

// Each test gets a pool of its own, built after the short times are set and ended before they are
// restored, so its workers live wholly under the short times.
class Tasks : public FastPoolTimes {
 protected:
  void SetUp() override {
    FastPoolTimes::SetUp();
    FPool = std::make_unique<TThreadPool>();
  }
  void TearDown() override {
    // The pool's end waits for its workers, which may still be using the gate and other members of
    // the fixture.
    FPool.reset();
    FastPoolTimes::TearDown();
  }
  // A pool with one worker, busy until Release.
  void OccupySingleWorker() {
    FPool->SetMinWorkerThreads(1);
    FPool->SetMaxWorkerThreads(1);
    FBlocker = TTask::Run(
        [this] {
          FBlockerStarted.SetEvent();
          // The limit lets the worker go on by itself if a test stops before it calls Release.
          FGate.WaitFor(10000);
        },
        FPool.get());
    // Without this wait the blocker might still be queued when the test goes on, and a later
    // assertion on a waiting task could not tell what it is waiting behind.
    ASSERT_EQ(FBlockerStarted.WaitFor(5000), TWaitResult::wrSignaled);
  }
  void Release() { FGate.SetEvent(); }

  std::unique_ptr<TThreadPool> FPool;
  IRef<ITask> FBlocker;
  TLightweightEvent FGate, FBlockerStarted;
};

TEST_F(Tasks, RunsOnceAndStartIsGuarded) {
  std::atomic<int> runs{0};
  // The gate keeps the task unfinished, so the second Start meets one that is queued or running.
  // After completion the same call raises, as checked further down.
  TLightweightEvent gate;
  IRef<ITask> t = TTask::Create(
      [&] {
        ++runs;
        gate.WaitFor(5000);
      },
      FPool.get());
  EXPECT_EQ(t->GetStatus(), TTaskStatus::Created);
  t->Start();
  t->Start();  // not queued again, no error
  gate.SetEvent();
  EXPECT_TRUE(t->Wait());
  EXPECT_TRUE(WaitUntil([&] { return FPool->QueuedRequestCount() == 0; }));
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(t->GetStatus(), TTaskStatus::Completed);
  EXPECT_RAISES(t->Start(), EInvalidOperation, u"Cannot start a task that has already completed");
  EXPECT_RAISES(TTask::Create(), ENoConstructException, u"Cannot construct an ITask in this manner");
  EXPECT_NE(t->GetId(), 0);
  EXPECT_EQ(t->GetId(), t->GetId());
}

TEST_F(Tasks, NotifyHandlerGetsItsSender) {
  struct TReceiver : TObject {
    std::atomic<TObject*> Got{nullptr};
    void OnWork(TObject* sender) { Got.store(sender); }
  } receiver;
  TObject sender;
  IRef<ITask> t =
      TTask::Run(&sender, TNotifyEventMethod::Bind<TReceiver, &TReceiver::OnWork>(&receiver), FPool.get());
  // Receiver and sender are locals that the running task refers to, so the test must not end
  // before the wait has succeeded.
  EXPECT_TRUE(t->Wait());
  EXPECT_EQ(receiver.Got.load(), &sender);
}

TEST_F(Tasks, ARaisingTaskIsReportedOnceThroughWaitForAll) {
  IRef<ITask> bad = TTask::Run([] { throw EConvertError(u"bad value"); }, FPool.get());
  IRef<ITask> good = TTask::Run([] {}, FPool.get());
  // Waiting on the task itself reports that it has ended, not how; the exception is kept for
  // WaitForAll.
  EXPECT_TRUE(bad->Wait());  // raises nothing
  EXPECT_EQ(bad->GetStatus(), TTaskStatus::Exception);
  bool raised = false;
  try {
    TTask::WaitForAll({good, bad});
  } catch (const EAggregateException& e) {
    raised = true;
    EXPECT_EQ(S8(e.Message()), "One or more errors occurred");
    // The task that ended well adds no entry to the aggregate.
    ASSERT_EQ(e.Count(), 1);
    EXPECT_EQ(S8(e.InnerMessage(0)), "bad value");
    EXPECT_EQ(S8(e.InnerClassName(0)), "EConvertError");
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(TTask::WaitForAll({good, bad}));  // taken out: nothing raised now
}

TEST_F(Tasks, TimeOutsAndNilTasks) {
  OccupySingleWorker();
  IRef<ITask> waiting = TTask::Run([] {}, FPool.get());
  // The gate stays closed through these timed waits, so none of them can succeed. WaitForAny says
  // so with -1, as 0 is the index of the first task.
  EXPECT_FALSE(FBlocker->Wait(20));
  EXPECT_FALSE(TTask::WaitForAll({FBlocker, waiting}, 20u));
  EXPECT_EQ(TTask::WaitForAny({FBlocker, waiting}, 20u), -1);
  // The nil check must come before the waiting: this call has no time limit, and its other task
  // cannot run while the blocker holds the worker.
  EXPECT_RAISES(TTask::WaitForAll({waiting, nullptr}), EArgumentNilException, u"At least one task in array nil");
  EXPECT_RAISES(TTask::WaitForAny({nullptr}), EArgumentNilException, u"At least one task in array nil");
  EXPECT_THROW(TTask::WaitForAll({waiting}, -1.0), EArgumentOutOfRangeException);
  Release();
  EXPECT_TRUE(TTask::WaitForAll({FBlocker, waiting}));
  // Both tasks are finished by now, and the first one in the list is the one reported.
  EXPECT_EQ(TTask::WaitForAny({FBlocker, waiting}), 0);
}

TEST_F(Tasks, AQueuedTaskCanceledBeforeItRunsIsFinishedAtOnce) {
  OccupySingleWorker();
  std::atomic<bool> ran{false};
  IRef<ITask> t = TTask::Run([&] { ran.store(true); }, FPool.get());
  std::atomic<int> completions{0};
  // The handler is added while the task is still queued, so that it sees the completion that
  // Cancel brings about.
  Supports<IInternalTask>(t)->AddCompleteEvent([&](const IRef<ITask>&) { ++completions; });
  EXPECT_EQ(t->GetStatus(), TTaskStatus::WaitingToRun);
  t->Cancel();
  EXPECT_EQ(t->GetStatus(), TTaskStatus::Canceled);
  // Cancel completes the task on the calling thread, so the handler has already run. No worker was
  // needed; the only one is still held.
  EXPECT_EQ(completions.load(), 1);
  EXPECT_TRUE(t->Wait(INFINITE));
  EXPECT_TRUE(TTask::WaitForAll({t}));  // cancellation alone raises nothing
  EXPECT_RAISES(t->CheckCanceled(), EOperationCancelled, u"Operation Cancelled");
  Release();
  EXPECT_TRUE(FBlocker->Wait());
  // The worker now comes to the cancelled entry. It has to drop it without running the body and
  // without a second completion, which the next two checks confirm.
  EXPECT_TRUE(WaitUntil([&] { return FPool->QueuedRequestCount() == 0; }));
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(completions.load(), 1);
  // Cancelled before it was started: Start then does nothing.
  IRef<ITask> never = TTask::Create([&] { ran.store(true); }, FPool.get());
  never->Cancel();
  never->Start();
  EXPECT_TRUE(never->Wait(1000));
  EXPECT_EQ(never->GetStatus(), TTaskStatus::Canceled);
  EXPECT_FALSE(ran.load());
}

TEST_F(Tasks, WaitForAnyWhoseFirstFinishedTaskWasCanceledRaises) {
  OccupySingleWorker();
  IRef<ITask> queued = TTask::Run([] {}, FPool.get());
  std::thread canceler([&] {
    // The delay lets WaitForAny begin its wait first. The blocker cannot finish meanwhile, so the
    // cancelled task is the first one done.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    queued->Cancel();
  });
  EXPECT_RAISES(TTask::WaitForAny({FBlocker, queued}), EOperationCancelled, u"Operation Cancelled");
  canceler.join();
  Release();
}

TEST_F(Tasks, CompletionProcedureOfAFinishedTaskRunsAtOnceOnTheCaller) {
  IRef<ITask> t = TTask::Run([] {}, FPool.get());
  ASSERT_TRUE(t->Wait());
  // A plain variable is enough here, because the handler runs on this thread before
  // AddCompleteEvent returns.
  std::thread::id where;
  IRef<ITask> seen;
  Supports<IInternalTask>(t)->AddCompleteEvent([&](const IRef<ITask>& task) {
    where = std::this_thread::get_id();
    seen = task;
  });
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(seen, t);
}

TEST_F(Tasks, ATaskWaitingForItsChildrenOnASingleWorkerRunsThemInline) {
  // With one worker, the parent's wait could never be served by another
  // thread: the children still on its own queue run right there.
  FPool->SetMinWorkerThreads(1);
  FPool->SetMaxWorkerThreads(1);
  std::atomic<int> leaves{0};
  // The function has to be a named std::function so that it can call itself. Tasks hold it by
  // reference, which is sound because each level waits for its children and the test waits for the
  // root.
  std::function<void(int)> tree = [&](int depth) {
    if (depth == 0) {
      ++leaves;
      return;
    }
    std::vector<IRef<ITask>> children;
    // No pool is given, so the child goes to the pool of the task that is running, the one with
    // the single worker.
    for (int i = 0; i < 3; ++i) children.push_back(TTask::Run([&tree, depth] { tree(depth - 1); }));
    TTask::WaitForAll(children);
  };
  IRef<ITask> root = TTask::Run([&] { tree(4); }, FPool.get());
  ASSERT_TRUE(root->Wait(10000));
  EXPECT_EQ(root->GetStatus(), TTaskStatus::Completed);
  // Three children on each of four levels make 3 * 3 * 3 * 3 = 81 leaves. A parent that blocked
  // its worker would leave the count short and let the wait above run out.
  EXPECT_EQ(leaves.load(), 81);
  EXPECT_EQ(FPool->QueuedRequestCount(), 0);
}

TEST(AggregateException, ToStringListsTenAndHandleRaisesTheRest) {
  std::vector<std::exception_ptr> inner;
  // Twelve exceptions are two more than the text lists: #0 to #9 appear, and a line of dots stands
  // for the rest.
  for (int i = 0; i < 12; ++i) inner.push_back(std::make_exception_ptr(EConvertError(u"e" + IntToStr(i))));
  EAggregateException a(inner);
  const std::string text = S8(a.ToString());
  // Searching backwards from position 0 can match at the very start or not at all, so this tests
  // how the text begins.
  EXPECT_EQ(text.rfind("One or more errors occurred\r\n12 exception(s):\r\n#0 EConvertError: e0\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("#9 EConvertError: e9"), std::string::npos);
  EXPECT_EQ(text.find("#10"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 5), "\r\n...");
  bool raised = false;
  try {
    a.Handle([](const std::exception_ptr& e, bool& handled) {
      try {
        std::rethrow_exception(e);
      } catch (const Exception& x) {
        // All but e5 are marked as handled. Handle calls this for each inner exception and raises
        // a new aggregate of those left over, here one.
        handled = x.Message() != u"e5";
      }
    });
  } catch (const EAggregateException& rest) {
    raised = true;
    ASSERT_EQ(rest.Count(), 1);
    EXPECT_EQ(S8(rest.InnerMessage(0)), "e5");
  }
  EXPECT_TRUE(raised);
  EAggregateException all({std::make_exception_ptr(EConvertError(u"x"))});
  EXPECT_NO_THROW(all.Handle([](const std::exception_ptr&, bool& handled) { handled = true; }));
}

TEST_F(Tasks, TasksOnTheDefaultPoolAndTheCurrentTasksPool) {
  ASSERT_NE(TThreadPool::Default(), nullptr);
  std::atomic<TThreadPool*> inner{nullptr};
  std::atomic<bool> currentSeen{false};
  IRef<ITask> outer = TTask::Run(
      [&] {
        currentSeen.store(TTask::CurrentTask() != nullptr);
        IRef<ITask> child = TTask::Create([] {});
        // Pool belongs to the class and not to the ITask interface, hence the cast. A task made
        // without a pool takes that of the task creating it; outside of any task it gets the
        // default pool, as the end of this test shows.
        inner.store(dynamic_cast<TTask*>(child.get())->Pool());
      },
      FPool.get());
  ASSERT_TRUE(outer->Wait());
  EXPECT_TRUE(currentSeen.load());
  EXPECT_EQ(inner.load(), FPool.get());
  EXPECT_EQ(TTask::CurrentTask(), nullptr);
  IRef<ITask> plain = TTask::Run([] {});
  EXPECT_TRUE(plain->Wait());
  EXPECT_EQ(dynamic_cast<TTask*>(plain.get())->Pool(), TThreadPool::Default());
}

}  // namespace
