// Work-stealing queue, sparse array and instance caches.
#include <atomic>
#include <thread>

#include "System.Threading.zv.h"
#include "TestSupport.h"
#include "iPerformance.h"

namespace {

using TQueue = TWorkStealingQueue<int>;

// The array doubles one item early: with 31 items in 32 slots the next push moves to 64 slots
// instead of filling the last one.
TEST(WorkStealingQueue, GrowsWhenItHoldsLengthMinusOneAndKeepsTheOrder) {
  TQueue q;
  for (int i = 1; i <= 31; ++i) q.LocalPush(i);
  EXPECT_EQ(q.Slots().size(), 32u);
  q.LocalPush(32);
  auto slots = q.Slots();
  ASSERT_EQ(slots.size(), 64u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(slots[i], i + 1);
  EXPECT_EQ(q.Count(), 32);
  // After the head moved on, growth still copies from the head.
  int v;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(q.TrySteal(v));
  // Twelve items, 21 to 32, are left after the steals, and 58 more make 70. That is more than 64
  // slots hold, so a second growth must happen with the head at 20 instead of 0.
  for (int i = 33; i <= 90; ++i) q.LocalPush(i);
  std::vector<int> stolen;
  while (q.TrySteal(v)) stolen.push_back(v);
  ASSERT_EQ(stolen.size(), 70u);
  // Index 0 must give 21 and index 69 must give 90; a copy that began at slot 0 would break the
  // run.
  for (size_t i = 0; i < stolen.size(); ++i) EXPECT_EQ(stolen[i], static_cast<int>(i) + 21);
}

// The owner pops at the end it pushes to, and a thief takes from the opposite end. After 4, 1 and
// 2 are gone, 3 is the last item and both ends meet on it.
TEST(WorkStealingQueue, PopIsLastInFirstOutAndStealFirstInFirstOut) {
  TQueue q;
  for (int i = 1; i <= 4; ++i) q.LocalPush(i);
  int v;
  ASSERT_TRUE(q.LocalPop(v));
  EXPECT_EQ(v, 4);
  ASSERT_TRUE(q.TrySteal(v));
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(q.TrySteal(v));
  EXPECT_EQ(v, 2);
  ASSERT_TRUE(q.LocalPop(v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(q.LocalPop(v));
  EXPECT_FALSE(q.TrySteal(v));
  EXPECT_TRUE(q.IsEmpty());
}

TEST(WorkStealingQueue, RemovedMiddleItemLeavesAHoleThatPopAndStealSkip) {
  TQueue q;
  for (int i = 1; i <= 5; ++i) q.LocalPush(i);
  EXPECT_TRUE(q.LocalFindAndRemove(3));
  EXPECT_FALSE(q.LocalFindAndRemove(3));
  // The hole still counts: four live items remain, but Count measures the span between the two
  // ends.
  EXPECT_EQ(q.Count(), 5);
  int v;
  ASSERT_TRUE(q.LocalPop(v));
  EXPECT_EQ(v, 5);
  ASSERT_TRUE(q.LocalPop(v));
  EXPECT_EQ(v, 4);
  ASSERT_TRUE(q.LocalPop(v));
  EXPECT_EQ(v, 2);  // the hole at 3 skipped
  EXPECT_TRUE(q.LocalFindAndRemove(1));  // at the head: the head moves on
  EXPECT_TRUE(q.IsEmpty());
  // The first part met the hole from the pop end; here 7 is taken out from between 6 and 8 so that
  // the steal end has to step over it.
  for (int i = 6; i <= 8; ++i) q.LocalPush(i);
  EXPECT_TRUE(q.Remove(7));
  ASSERT_TRUE(q.TrySteal(v));
  EXPECT_EQ(v, 6);
  ASSERT_TRUE(q.TrySteal(v));
  EXPECT_EQ(v, 8);
}

TEST(WorkStealingQueue, PopAndStealOfTheOnlyItemGiveItToExactlyOne) {
  for (int round = 0; round < 200; ++round) {
    TQueue q;
    q.LocalPush(round + 1);
    // Both threads add what they took. An item lost gives 0 and an item handed out twice gives
    // twice its value, so the sum equals round + 1 in no case but a single taker.
    std::atomic<int> got{0};
    std::atomic<bool> go{false};
    std::thread thief([&] {
      // Spinning instead of sleeping lets the thief start at nearly the same moment as the pop
      // below, which is the race this round is after.
      while (!go.load()) {
      }
      int v;
      if (q.TrySteal(v, 1000)) got += v;
    });
    go.store(true);
    int v;
    if (q.LocalPop(v)) got += v;
    thief.join();
    ASSERT_EQ(got.load(), round + 1);
  }
}

TEST(WorkStealingQueue, StealWithoutWaitingPassesOverALockedQueue) {
  TQueue q;
  q.LocalPush(1);
  std::atomic<bool> locked{false}, release{false};
  std::thread owner([&] {
    q.Lock().Enter();
    locked.store(true);
    while (!release.load()) std::this_thread::yield();
    q.Lock().Exit();
  });
  while (!locked.load()) std::this_thread::yield();
  int v = 0;
  // The owner lets go only after the steal has answered, so a steal that
  // waited for the lock would never come back: no clock is needed.
  EXPECT_FALSE(q.TrySteal(v, 0));
  // The release has to come before the join, because the owner spins until it sees the flag.
  release.store(true);
  owner.join();
  EXPECT_TRUE(q.TrySteal(v, 0));
  EXPECT_EQ(v, 1);
}

TEST(SparseArray, FullArrayDoublesAndFreedSlotsAreReused) {
  TSparseArray<int> a(16);
  // The values start at 100 so that a value cannot be mistaken for the slot index that Add
  // returns.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.Add(100 + i), i);
  EXPECT_EQ(a.Add(200), 16);
  EXPECT_EQ(a.Current().size(), 32u);
  a.Remove(103);
  // Remove takes a value: 103 sat in slot 3, so that slot is filled first. Slot 16 holds 200,
  // which makes 17 the next free one.
  EXPECT_EQ(a.Add(300), 3);
  EXPECT_EQ(a.Add(301), 17);
  TSparseArray<int> tiny(0);
  EXPECT_EQ(tiny.Current().size(), 1u);
}

struct TCachedThing : TObject {
  int64_t Payload[4] = {};
};

TEST(ObjectCache, HoldsAtMost51InstancesOfItsOwnClass) {
  TObjectCache cache(typeid(TCachedThing));
  EXPECT_EQ(cache.Remove(), nullptr);
  std::vector<void*> blocks;
  // These are raw blocks without a constructed object in them; the cache deals in memory, and the
  // class is told to it separately.
  for (int i = 0; i < 52; ++i) blocks.push_back(::operator new(sizeof(TCachedThing)));
  for (int i = 0; i < 51; ++i) EXPECT_TRUE(cache.Insert(blocks[i], typeid(TCachedThing))) << i;
  EXPECT_FALSE(cache.Insert(blocks[51], typeid(TCachedThing)));
  EXPECT_EQ(cache.Count(), 51);
  void* top = cache.Remove();
  EXPECT_EQ(top, blocks[50]);  // last in, first out
  // There is room again, with 50 blocks held, so this refusal comes from the class and not from
  // the limit.
  EXPECT_FALSE(cache.Insert(blocks[51], typeid(TObject)));
  // The cache takes this block over, which leaves top as the one block the test still has to free.
  EXPECT_TRUE(cache.Insert(blocks[51], typeid(TCachedThing)));
  ::operator delete(top);
}

TEST(ObjectCache, WorkItemsAndTasksAreRecycled) {
  ASSERT_NE(FindObjectCache(typeid(TTask)), nullptr);
  ASSERT_NE(FindObjectCache(typeid(TThreadPool::TWorkerData)), nullptr);
  void* first;
  {
    // The inner scope drops the last reference, so the task's memory goes back to the cache before
    // the next Create asks for some.
    IRef<ITask> t = TTask::Create([] {});
    first = dynamic_cast<TTask*>(t.get());
  }
  IRef<ITask> again = TTask::Create([] {});
  // The old pointer is compared as an address and not followed, since its task is gone by now.
  EXPECT_EQ(dynamic_cast<TTask*>(again.get()), first);
  EXPECT_EQ(again->GetStatus(), TTaskStatus::Created);
}

}  // namespace
