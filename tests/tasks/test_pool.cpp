// The work-stealing thread pool.
#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "TaskTestSupport.h"
#include "TestSupport.h"

namespace {

using Pool = FastPoolTimes;

// The expected limits fit a maximum of twice the processor count and a minimum of a quarter of it,
// but at least 2: 16 processors give 4 and 32, while 4 processors give 2 and 8.
TEST_F(Pool, LimitsFollowTheProcessorCount) {
  struct {
    int processors, min, max;
  } cases[] = {{1, 2, 2}, {4, 2, 8}, {16, 4, 32}, {12, 3, 24}};
  for (auto c : cases) {
    TThreadPool::TTimes t = TThreadPool::Times();
    t.ProcessorCount = c.processors;
    // The count has to be in place before the pool is built, because the limits are checked on a
    // fresh pool.
    TThreadPool::SetTimes(t);
    TThreadPool pool;
    EXPECT_EQ(pool.GetMinWorkerThreads(), c.min) << c.processors;
    EXPECT_EQ(pool.GetMaxWorkerThreads(), c.max) << c.processors;
    // Building a pool starts no thread; workers come with the first items.
    EXPECT_EQ(pool.WorkerThreadCount(), 0);
  }
  // The processor count is still 12 from the last case, hence the 3 and 24 below. The two refused
  // calls must leave these values as they were.
  TThreadPool pool;
  EXPECT_FALSE(pool.SetMinWorkerThreads(-1));
  EXPECT_FALSE(pool.SetMaxWorkerThreads(0));
  EXPECT_EQ(pool.GetMinWorkerThreads(), 3);
  EXPECT_EQ(pool.GetMaxWorkerThreads(), 24);
  EXPECT_TRUE(pool.SetMinWorkerThreads(0));
  EXPECT_TRUE(pool.SetMaxWorkerThreads(1));
  EXPECT_EQ(pool.GetMinWorkerThreads(), 0);
  EXPECT_EQ(pool.GetMaxWorkerThreads(), 1);
}

TEST_F(Pool, RunsEveryItemAndSurvivesRaisingOnes) {
  TThreadPool pool;
  std::atomic<int> ran{0};
  for (int i = 0; i < 200; ++i) {
    pool.QueueWorkItem([&ran, i] {
      ++ran;
      // The item counts itself before it raises, so the 29 raising items (0, 7, up to 196) are
      // part of the 200. An exception must not cost the pool the items that follow.
      if (i % 7 == 0) throw Exception(u"item failed");
    });
  }
  EXPECT_TRUE(WaitUntil([&] { return ran.load() == 200; }));
  EXPECT_TRUE(WaitUntil([&] { return pool.QueuedRequestCount() == 0; }));
  EXPECT_LE(pool.WorkerThreadCount(), pool.GetMaxWorkerThreads());
}

TEST_F(Pool, ItemsQueuedByAWorkerStayOffTheGlobalQueue) {
  // The item of `pool` uses `other`: `pool` goes first, running it out.
  TThreadPool other, pool;
  std::atomic<int> globalAfterQueue{-1}, innerRan{0};
  std::atomic<TThreadPool*> innerPool{nullptr}, otherPool{nullptr};
  TLightweightEvent done;
  pool.QueueWorkItem([&] {
    pool.QueueWorkItem([&] {
      innerPool.store(TThreadPool::CurrentWorkerPool());
      ++innerRan;
    });
    // An item queued from a worker goes to that worker's own queue, so the global count stays at
    // 0. The pool is asked from inside the item, before this worker can have gone on to the inner
    // one.
    globalAfterQueue.store(pool.GlobalQueueCount());
    // For the other pool this thread is a stranger, although it is a worker: the item must run on
    // a worker of other, not on this one.
    other.QueueWorkItem([&] {
      otherPool.store(TThreadPool::CurrentWorkerPool());
      done.SetEvent();
    });
  });
  ASSERT_EQ(done.WaitFor(5000), TWaitResult::wrSignaled);
  EXPECT_TRUE(WaitUntil([&] { return innerRan.load() == 1; }));
  EXPECT_EQ(globalAfterQueue.load(), 0);
  EXPECT_EQ(innerPool.load(), &pool);
  EXPECT_EQ(otherPool.load(), &other);
  EXPECT_EQ(TThreadPool::CurrentWorkerPool(), nullptr);
}

TEST_F(Pool, ItemWithARaisedControlFlagIsSkippedAndStillCounted) {
  TThreadPool pool;
  // With a single worker held at the gate, both items below are certain to be still queued when
  // the flag is raised.
  pool.SetMinWorkerThreads(1);
  pool.SetMaxWorkerThreads(1);
  TLightweightEvent gate, started;
  pool.QueueWorkItem([&] {
    started.SetEvent();
    gate.WaitFor(5000);
  });
  ASSERT_EQ(started.WaitFor(5000), TWaitResult::wrSignaled);
  IRef<IControlFlag> flag = TThreadPool::NewControlFlag();
  EXPECT_EQ(flag->Value(), -1);
  std::atomic<bool> skippedRan{false}, afterRan{false};
  pool.QueueWorkItem([&] { skippedRan.store(true); }, flag);
  pool.QueueWorkItem([&] { afterRan.store(true); });
  // The item standing at the gate has been taken and no longer counts; the two behind it do.
  EXPECT_EQ(pool.QueuedRequestCount(), 2);
  flag->Increment();  // cancelled before any worker took it
  gate.SetEvent();
  EXPECT_TRUE(WaitUntil([&] { return afterRan.load(); }));
  // The skipped item has to be counted off as well, or the count would stay at 1 for good.
  EXPECT_TRUE(WaitUntil([&] { return pool.QueuedRequestCount() == 0; }));
  EXPECT_FALSE(skippedRan.load());
}

TEST_F(Pool, IdleWorkersRetireAndTheNextItemBringsOneBack) {
  // With a maximum age of 0 a worker is too old as soon as it goes idle and asks.
  TThreadPool::SetThreadMaxAgeSource([]() -> uint32_t { return 0; });
  TThreadPool pool;
  std::atomic<int> ran{0};
  for (int i = 0; i < 20; ++i) pool.QueueWorkItem([&] { ++ran; });
  ASSERT_TRUE(WaitUntil([&] { return ran.load() == 20; }));
  // The default minimum is 2 even for one processor, yet it does not hold idle workers back: the
  // count may fall to 0. The next item then has to start a thread, as none is left to wake.
  EXPECT_TRUE(WaitUntil([&] { return pool.WorkerThreadCount() == 0; }));
  pool.QueueWorkItem([&] { ++ran; });
  EXPECT_TRUE(WaitUntil([&] { return ran.load() == 21; }));
}

TEST_F(Pool, AWorkerWithoutConfigurationRetiresWithoutEndingTheProcess) {
  // An exception that leaves a thread's function ends the process through std::terminate. The
  // worker therefore has to catch this one, and it retires as if it were too old.
  TThreadPool::SetThreadMaxAgeSource([]() -> uint32_t { throw Exception(sNoThreadPoolConfig); });
  TThreadPool pool;
  std::atomic<int> ran{0};
  pool.QueueWorkItem([&] { ++ran; });
  ASSERT_TRUE(WaitUntil([&] { return ran.load() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return pool.WorkerThreadCount() == 0; }));
}

// The sources below are lambdas without captures and reach the test's state through these globals.
// The two pointers refer to locals of the test and are set before the source that reads them is
// installed.
std::atomic<int> gMaxAgeAsked{0};
TLightweightEvent* gMaxAgeEntered = nullptr;
TLightweightEvent* gMaxAgeRelease = nullptr;

TEST_F(Pool, AnIdleWorkerAsksTheMaxAgeOnceAndRemovingTheSourceWaitsForACallInFlight) {
  gMaxAgeAsked = 0;
  TThreadPool::SetThreadMaxAgeSource([]() -> uint32_t {
    ++gMaxAgeAsked;
    return 300;
  });
  {
    // The block ends this pool before the second part, so none of its workers can enter the source
    // installed there.
    TThreadPool pool;
    std::atomic<int> ran{0};
    pool.QueueWorkItem([&] { ++ran; });
    ASSERT_TRUE(WaitUntil([&] { return gMaxAgeAsked.load() > 0; }));
    // The pause covers more than two idle rounds of 40 ms, time for other workers that were
    // started to go idle and ask as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int asked = gMaxAgeAsked.load();  // once by each worker that went idle
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // five more idle rounds
    EXPECT_EQ(gMaxAgeAsked.load(), asked);
    EXPECT_EQ(ran.load(), 1);
  }

  TLightweightEvent entered, release;
  gMaxAgeEntered = &entered;
  gMaxAgeRelease = &release;
  TThreadPool::SetThreadMaxAgeSource([]() -> uint32_t {
    gMaxAgeEntered->SetEvent();
    gMaxAgeRelease->WaitFor(30000);
    return 300;
  });
  TThreadPool pool;
  pool.QueueWorkItem([] {});
  ASSERT_EQ(entered.WaitFor(30000), TWaitResult::wrSignaled);
  std::atomic<bool> removed{false};
  // Removal runs on its own thread because it must block while a worker is inside the old source.
  // Once it returns, the caller may free what that source used, which here means the two events.
  std::thread remover([&] {
    TThreadPool::SetThreadMaxAgeSource(nullptr);
    removed = true;
  });
  // The pause gives the remover time to reach the call. If it is slow, the check below still
  // holds, because nothing has been removed yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(removed.load());  // the worker is still inside the old source
  release.SetEvent();
  remover.join();
  EXPECT_TRUE(removed.load());
}

TEST_F(Pool, TheLastWorkerLeavesNoQueuedItemBehind) {
  // Workers retire at every idle check; items keep arriving in bursts
  // while they do, and every one of them runs.
  TThreadPool::SetThreadMaxAgeSource([]() -> uint32_t { return 0; });
  TThreadPool pool;
  pool.SetMinWorkerThreads(1);
  pool.SetMaxWorkerThreads(2);
  std::atomic<int> ran{0};
  int queued = 0;
  for (int burst = 0; burst < 15; ++burst) {
    for (int i = 0; i < 5; ++i, ++queued) pool.QueueWorkItem([&] { ++ran; });
    // The pauses cycle through 0, 20 and 40 ms against an idle round of 40 ms, so that bursts
    // arrive before, during and about the time a worker retires. In all 75 items are queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(burst % 3 * 20));
  }
  EXPECT_TRUE(WaitUntil([&] { return ran.load() == queued; }));
}

TEST_F(Pool, DestroyingWaitsForTheLongItemAndRunsThoseQueuedBehindIt) {
  std::atomic<int> ran{0};
  TLightweightEvent started;
  {
    auto pool = std::make_unique<TThreadPool>();
    pool->SetMinWorkerThreads(1);
    pool->SetMaxWorkerThreads(1);
    pool->QueueWorkItem([&] {
      started.SetEvent();
      // The item outlasts the queuing of the five below, yet stays far under the shutdown limit of
      // 10000 ms that the fixture sets.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ++ran;
    });
    ASSERT_EQ(started.WaitFor(5000), TWaitResult::wrSignaled);
    for (int i = 0; i < 5; ++i) pool->QueueWorkItem([&] { ++ran; });
    // The destructor returns after the running item and the five queued ones are done, so the
    // count is read without polling: 1 + 5 = 6.
    pool.reset();
    EXPECT_EQ(ran.load(), 6);
  }
}

TEST_F(Pool, WorkIsSpreadOverSeveralWorkers) {
  TThreadPool pool;
  pool.SetMinWorkerThreads(3);
  pool.SetMaxWorkerThreads(3);
  std::mutex m;
  std::set<std::thread::id> threads;
  std::atomic<int> ran{0};
  // One item fans out locally; idle workers must steal to help.
  pool.QueueWorkItem([&] {
    for (int i = 0; i < 60; ++i) {
      pool.QueueWorkItem([&] {
        // One worker alone would need at least 120 ms for the 60 items, which leaves the idle ones
        // time to come and steal.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard<std::mutex> l(m);
        threads.insert(std::this_thread::get_id());
        // The count goes up after the thread's id is recorded and under the same lock, so a count
        // of 60 means that the set is complete.
        ++ran;
      });
    }
  });
  ASSERT_TRUE(WaitUntil([&] { return ran.load() == 60; }));
  std::lock_guard<std::mutex> l(m);
  // Two of the three workers are enough, since the system's scheduling may leave one without an
  // item.
  EXPECT_GE(threads.size(), 2u);
}

}  // namespace
