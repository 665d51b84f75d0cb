// The threads the process keeps for share-outs of work: every block of a
// share-out done once, the earliest failure raised, a share-out inside a
// share-out while every kept thread is busy, the helpers on the caller's
// processors, the same threads again for the next share-out, a thread's
// reserved heap, and a child of fork that shares out work of its own.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "ChildProcess.h"
#include "TestSupport.h"
#include "Threading.h"

namespace {

// The helpers of a share-out of AWorkers blocks (their threads' numbers),
// each block held until every worker holds one (or ten seconds have passed).
std::set<pid_t> HelperIds(size_t AWorkers) {
  std::mutex m;
  std::condition_variable all;
  std::set<pid_t> ids;
  ForEachBlock(AWorkers, AWorkers, [&](size_t) {
    std::unique_lock<std::mutex> hold(m);
    ids.insert(gettid());
    all.notify_all();
    all.wait_for(hold, std::chrono::seconds(10), [&] { return ids.size() == AWorkers; });
  });
  ids.erase(gettid());
  return ids;
}

TEST(WorkerCrew, EveryBlockOnceAndTheEarliestFailure) {
  struct Case {
    size_t Blocks, Workers;
    size_t Failing;  // SIZE_MAX: none fails
  };
  for (const Case c : {Case{1000, 8, SIZE_MAX}, Case{3, 8, SIZE_MAX}, Case{500, 1, SIZE_MAX}, Case{0, 4, SIZE_MAX},
                       Case{400, 6, 150}, Case{400, 6, 0}, Case{64, 1, 10}}) {
    std::vector<std::atomic<int>> runs(c.Blocks);
    std::string raised;
    try {
      ForEachBlock(c.Blocks, c.Workers, [&](size_t b) {
        runs[b].fetch_add(1);
        if (b == c.Failing || (c.Failing != SIZE_MAX && b == c.Failing + 7)) throw std::runtime_error(std::to_string(b));
      });
    } catch (const std::runtime_error& e) {
      raised = e.what();
    }
    EXPECT_EQ(raised, c.Failing == SIZE_MAX ? "" : std::to_string(c.Failing)) << c.Blocks << "/" << c.Workers;
    for (size_t b = 0; b < c.Blocks; ++b) {
      if (c.Failing == SIZE_MAX || b <= c.Failing)
        ASSERT_EQ(runs[b].load(), 1) << "block " << b << " of " << c.Blocks << "/" << c.Workers;
      else
        ASSERT_LE(runs[b].load(), 1) << "block " << b;
    }
  }
}

// Blocks that share out work of their own, three deep: the kept threads
// are all busy with the outer blocks, and whoever asked always works too,
// so nothing waits for a helper that cannot come.
TEST(WorkerCrew, ShareOutsInsideShareOuts) {
  std::atomic<size_t> leaves{0};
  ForEachBlock(16, 16, [&](size_t) {
    ForEachBlock(8, 8, [&](size_t) {
      ForEachBlock(4, 4, [&](size_t) { leaves.fetch_add(1); });
    });
  });
  EXPECT_EQ(leaves.load(), 16u * 8 * 4);
}

// Published items read by helpers while the publisher goes on, and by the
// publisher itself where it ends first.
TEST(WorkerCrew, PublishedWorkEveryItemOnce) {
  for (size_t workers : {1, 2, 8}) {
    std::atomic<long> sum{0};
    TPublishedWork<int> work(workers, [&](int& AItem) { sum.fetch_add(AItem); });
    for (int i = 1; i <= 2000; ++i) work.Publish(i);
    work.Finish();
    EXPECT_EQ(sum.load(), 2000L * 2001 / 2) << workers;
    EXPECT_EQ(work.Items().size(), 2000u);
  }
}

TEST(WorkerCrew, HelpersRunWhereTheCallerMayRun) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = -1;
  for (int c = 0; c < CPU_SETSIZE && first < 0; ++c)
    if (CPU_ISSET(c, &all)) first = c;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // Each of four blocks held until all four workers hold one, so that
  // three helpers are among them.
  auto helpersOn = [&](const cpu_set_t& AExpected) {
    std::mutex m;
    std::condition_variable all;
    size_t arrived = 0;
    int wrong = 0;
    ForEachBlock(4, 4, [&](size_t) {
      cpu_set_t mine;
      const bool right = sched_getaffinity(0, sizeof mine, &mine) == 0 && CPU_EQUAL(&mine, &AExpected);
      std::unique_lock<std::mutex> hold(m);
      wrong += !right;
      ++arrived;
      all.notify_all();
      all.wait_for(hold, std::chrono::seconds(10), [&] { return arrived == 4; });
    });
    return arrived == 4 ? wrong : -1;
  };
  // Kept threads made while the caller ran anywhere, then asked by a
  // caller bound to one processor, then by one free again.
  EXPECT_EQ(helpersOn(all), 0);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(helpersOn(one), 0);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(helpersOn(all), 0);
}

std::set<pid_t> ThreadsOfTheProcess() {
  std::set<pid_t> ids;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(static_cast<pid_t>(std::stol(e.path().filename().string())));
  return ids;
}

TEST(WorkerCrew, TheNextShareOutMakesNoThread) {
  ASSERT_EQ(HelperIds(4).size(), 3u);
  const std::set<pid_t> before = ThreadsOfTheProcess();
  std::set<pid_t> helpers = HelperIds(4);
  EXPECT_EQ(helpers.size(), 3u);
  for (pid_t id : HelperIds(3)) helpers.insert(id);
  for (pid_t id : helpers) EXPECT_TRUE(before.count(id)) << "thread " << id << " made anew";
  EXPECT_EQ(ThreadsOfTheProcess(), before);
}

// Threads made ahead for a share-out to come: made while the caller goes
// on, as many as it asks for in all, and the share-out then finds them and
// makes none; asking again for no more makes nothing. Seen in a child of
// fork, whose process keeps no thread yet.
TEST(WorkerCrew, ThreadsMadeAheadServeTheShareOut) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the thread checker does not follow threads made after a fork";
#endif
  const pid_t child = ZvForkQuietly();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr size_t kHelpers = 9;
    PrepareWorkerThreads(kHelpers);
    // The caller's thread and the kept ones, their making given a while.
    for (int i = 0; i < 500 && ThreadsOfTheProcess().size() < kHelpers + 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::set<pid_t> before = ThreadsOfTheProcess();
    if (before.size() != kHelpers + 1) _exit(2);
    PrepareWorkerThreads(kHelpers);
    PrepareWorkerThreads(2);
    const std::set<pid_t> helpers = HelperIds(kHelpers + 1);
    if (helpers.size() != kHelpers) _exit(3);
    for (pid_t id : helpers)
      if (!before.count(id)) _exit(4);
    _exit(ThreadsOfTheProcess() == before ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 2: not as many threads made; 3: the share-out not served by as many;
  // 4 or 5: a thread made anew by the share-out.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A reserved heap serves the blocks made after it, and goes back whole.
TEST(WorkerCrew, ReservedHeapServesAndGoes) {
  ForEachBlock(8, 4, [](size_t) {
    ReserveThreadHeap(size_t(4) << 20);
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 20000; ++i) {
      blocks.push_back(std::make_unique<char[]>(100));
      blocks.back()[99] = 'x';
    }
    blocks.clear();
    ReserveThreadHeap(size_t(2) << 20);  // less than reserved: nothing to do
    ReserveThreadHeap(size_t(8) << 20);
    blocks.push_back(std::make_unique<char[]>(1000));
    blocks.clear();
    ReleaseThreadHeap();
    ReleaseThreadHeap();
  });
}

// A child of fork has none of its parent's kept threads: its share-outs
// make threads of their own.
TEST(WorkerCrew, AChildOfForkSharesOutWork) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the thread checker does not follow threads made after a fork";
#endif
  ASSERT_EQ(HelperIds(4).size(), 3u);
  const pid_t child = ZvForkQuietly();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::atomic<size_t> done{0};
    ForEachBlock(200, 4, [&](size_t) { done.fetch_add(1); });
    _exit(done.load() == 200 && HelperIds(4).size() == 3 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
