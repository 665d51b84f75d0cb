#include <atomic>
#include <chrono>
#include <thread>

#include "CollectionsTestSupport.h"

#include "uLogs.h"

namespace {

// Gives another thread a chance to run into a lock it must not get.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

}  // namespace

TEST(LockedCollections, DuplicatePolicyOfTheLockedList) {
  TZvCustomLog a(u"A"), b(u"B");
  auto ignore = CFxCollectionsFactory<TZvCustomLog*>::NewThreadList(dupIgnore);
  auto accept = CFxCollectionsFactory<TZvCustomLog*>::NewThreadList(dupAccept);
  auto error = CFxCollectionsFactory<TZvCustomLog*>::NewThreadList(dupError);
  for (auto& l : {ignore, accept, error}) {
    l->Add(&a);
    l->Add(&b);
  }
  EXPECT_EQ(ignore->Add(&a), 0);
  accept->Add(&a);
  EXPECT_RAISES(error->Add(&a), EZRLGenericsCollectionsException,
                u"Pokus o p\u0159id\u00E1n\u00ED duplicitn\u00ED polo\u017Eky do TZvThreadList<TZvCustomLog> seznamu.");
  auto count = [](const IRef<IZvThreadList<TZvCustomLog*>>& l) {
    int n = l->LockList()->GetCount();
    l->UnlockList();
    return n;
  };
  EXPECT_EQ(count(ignore), 2);
  EXPECT_EQ(count(accept), 3);
  EXPECT_EQ(count(error), 2);
  // The failed add gave the lock back: another thread gets in at once.
  std::thread t([&] { error->Remove(&a); });
  t.join();
  EXPECT_EQ(count(error), 1);
  TZvCustomLog c(u"C");
  EXPECT_EQ(error->Remove(&c), -1);
}

TEST(LockedCollections, LockedStringsJudgeDuplicatesByTheString) {
  auto l = CFxCollectionsFactory<int>::NewThreadStrings(dupError);
  l->AddData(u"a", 1);
  EXPECT_RAISES(l->AddData(u"A", 2), EZRLGenericsCollectionsException,
                u"Pokus o p\u0159id\u00E1n\u00ED duplicitn\u00ED polo\u017Eky do TZvThreadStrings<Integer> seznamu.");
  auto s = CFxCollectionsFactory<UnicodeString>::NewThreadStrings(dupError);
  s->Add(u"x");
  auto msg = RaisedMessage([&] { s->Add(u"x"); });
  EXPECT_NE(msg.find(u"TZvThreadStrings<string>"), UnicodeString::npos);
  // Removing an absent string fails with the inner list's index error.
  EXPECT_THROW(l->Remove(u"zz"), EStringListError);
  EXPECT_EQ(l->Remove(u"a"), 0);
  l->SetSorted(true);
  EXPECT_TRUE(l->GetSorted());
  l->AddData(u"c", 3);
  l->AddData(u"b", 2);
  auto inner = l->LockList();
  EXPECT_EQ(inner->ToStringArray(), (std::vector<UnicodeString>{u"b", u"c"}));
  l->UnlockList();
}

TEST(LockedCollections, LockIsReentrantAndCountsPerThread) {
  auto l = CFxCollectionsFactory<int>::NewThreadList(dupAccept);
  auto inner = l->LockList();
  l->LockList();
  l->Add(1);  // the holder is not blocked by its own lock
  std::atomic<bool> added{false};
  std::atomic<bool> sorted{false};
  auto strings = CFxCollectionsFactory<int>::NewThreadStrings(dupIgnore);
  strings->LockList();
  std::thread t([&] {
    sorted = !strings->GetSorted();  // reading the flag does not wait
    l->Add(2);
    added = true;
  });
  Pause();
  EXPECT_FALSE(added);
  l->UnlockList();
  Pause();
  EXPECT_FALSE(added);  // still held once
  EXPECT_EQ(inner->GetCount(), 1);
  l->UnlockList();
  t.join();
  strings->UnlockList();
  EXPECT_TRUE(added);
  EXPECT_TRUE(sorted);
  EXPECT_EQ(inner->ToArray(), (std::vector<int>{1, 2}));
  // Giving back a lock that is not held is refused.
  EXPECT_THROW(l->UnlockList(), EAssertionFailed);
}

TEST(LockedCollections, AddsFromManyThreadsKeepOneOfEach) {
  auto l = CFxCollectionsFactory<int>::NewThreadList(dupIgnore);
  auto s = CFxCollectionsFactory<int>::NewThreadStrings(dupIgnore);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        l->Add(i % 50);
        s->AddData(IntToStr(i % 30), t);
        if (i % 20 == 0) {
          auto inner = l->LockList();
          int n = inner->GetCount();
          for (int k = 0; k < n; ++k) inner->GetItem(k);
          l->UnlockList();
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(l->LockList()->GetCount(), 50);
  l->UnlockList();
  EXPECT_EQ(s->LockList()->GetCount(), 30);
  s->UnlockList();
}

TEST(LockedCollections, ObjectListFreesOnClearAndDestruction) {
  std::vector<int> log;
  auto l = CFxObjectCollectionsFactory<TProbe*>::NewThreadObjectList(true);
  l->Add(new TProbe(1, &log));
  l->Clear();
  EXPECT_EQ(log, (std::vector<int>{1}));
  auto p = new TProbe(2, &log);
  l->Add(p);
  l->Add(new TProbe(3, &log));
  EXPECT_EQ(l->Remove(p), 0);
  l = nullptr;
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(LockedCollections, LastReleaseWhileAnotherThreadHoldsTheLock) {
  std::vector<int> log;
  auto l = CFxObjectCollectionsFactory<TProbe*>::NewThreadObjectList(true);
  l->Add(new TProbe(1, &log));
  IZvThreadObjectList<TProbe*>* raw = l.get();
  std::atomic<int> step{0};
  std::thread holder([&] {
    auto inner = raw->LockList();
    step = 1;
    while (step != 2) std::this_thread::yield();
    // The collection outlives the other thread's last reference while the
    // lock is held; the holder still works on the inner list.
    inner->Add(new TProbe(2, &log));
    inner = nullptr;
    raw->UnlockList();  // the collection goes now
  });
  while (step != 1) std::this_thread::yield();
  l = nullptr;
  EXPECT_TRUE(log.empty());
  step = 2;
  holder.join();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));

  // Released on the thread that holds the lock, it goes at the unlock.
  log.clear();
  auto m = CFxObjectCollectionsFactory<TProbe*>::NewThreadObjectList(true);
  m->Add(new TProbe(3, &log));
  auto* mraw = m.get();
  mraw->LockList();
  m = nullptr;
  EXPECT_TRUE(log.empty());
  mraw->UnlockList();
  EXPECT_EQ(log, (std::vector<int>{3}));
}
