/*
 * Checks the order, limits and ownership of a cache that forgets entries by age and by number. A
 * replaceable clock drives it: the fixture installs FakeNow, and tests move gNow forward in
 * milliseconds instead of waiting. Entries stand in a line from oldest to newest, and Keys reads
 * that line through the internal interface, so a test sees which entries were dropped or moved.
 * The clock source is shared by all caches, so the fixture resets it after each test.
 */
#include <vector>

#include "TestSupport.h"
#include "uManagedCache.h"

namespace {

uint64_t gNow = 1000;
uint64_t FakeNow() { return gNow; }

class ManagedCache : public ::testing::Test {
 protected:
  void SetUp() override {
    gNow = 1000;
    CFxManagedCacheClock::SetSource(&FakeNow);
  }
  void TearDown() override { CFxManagedCacheClock::SetSource(nullptr); }

  // Reads the keys from head to tail without calling Find, which could itself purge or move
  // entries.
  static std::vector<int> Keys(const IRef<IZvManagedCache<int, UnicodeString>>& c) {
    std::vector<int> r;
    for (const auto& p : Supports<IZvManagedCacheInternal<int, UnicodeString>>(c)->GetAllItems()) r.push_back(p.Key);
    return r;
  }
};

using TCache = TZvManagedCache<int, UnicodeString>;

// Adding 4 to a full cache drops the head. With age -1 the hit on 1 moves nothing, so 1 goes; with
// age 0 the hit moves it to the tail, giving 2, 3, 1, and 2 goes.
TEST_F(ManagedCache, ItemLimitKeepsInsertionOrderOrMovesHits) {
  struct {
    int age;
    std::vector<int> kept;
  } cases[] = {{-1, {2, 3, 4}}, {0, {3, 1, 4}}};
  for (const auto& tc : cases) {
    auto c = TCache::New(tc.age, 3);
    for (int k : {1, 2, 3}) c->Add(k, u"v");
    UnicodeString v;
    EXPECT_TRUE(c->Find(1, v));
    c->Add(4, u"v");
    EXPECT_EQ(Keys(c), tc.kept) << "age " << tc.age;
  }
}

TEST_F(ManagedCache, AgeLimitPurgesFromTheHeadOnly) {
  auto c = TCache::New(500, -1);
  c->Add(1, u"old");  // 600 ms old at the find
  gNow += 100;
  c->Add(2, u"edge");  // exactly 500 ms old
  gNow += 100;
  c->Add(3, u"young");  // 400 ms old
  gNow += 400;
  UnicodeString v = u"unchanged";
  // Even a find that misses purges old entries and leaves the caller's value alone. The limit is
  // inclusive: 500 ms stays, 600 ms goes.
  EXPECT_FALSE(c->Find(99, v));
  EXPECT_EQ(S8(v), "unchanged");
  EXPECT_EQ(Keys(c), (std::vector<int>{2, 3}));

  // An old entry behind a young head survives: only the head is looked at.
  auto d = TCache::New(500, -1);
  d->Add(1, u"a");
  gNow += 400;
  d->Add(2, u"b");
  gNow += 200;  // 1 is 600 ms old, 2 is 200 ms old
  d->Remove(1);
  d->Add(1, u"a2");  // new head is 2, the tail is the fresh 1
  gNow += 310;       // 2 is 510 ms old, 1 is 310 ms old
  EXPECT_TRUE(d->Find(1, v));
  EXPECT_EQ(Keys(d), (std::vector<int>{1}));
}

TEST_F(ManagedCache, AddReplacesKeepingPositionAndAge) {
  auto c = TCache::New(500, -1);
  c->Add(1, u"a");
  gNow += 300;
  c->Add(2, u"b");
  c->Add(1, u"A");  // replaced, still oldest, age not renewed
  EXPECT_EQ(Keys(c), (std::vector<int>{1, 2}));
  gNow += 250;  // 1 is 550 ms old
  UnicodeString v;
  // Entry 1 is dropped by its first Add, 550 ms ago; entry 2 is 250 ms old and stays.
  EXPECT_FALSE(c->Find(1, v));
  EXPECT_TRUE(c->Find(2, v));
  EXPECT_EQ(S8(v), "b");
}

TEST_F(ManagedCache, ZeroItemsEmptyCacheAssignAndPolicyChange) {
  auto none = TCache::New(-1, 0);
  none->Add(1, u"x");
  EXPECT_EQ(none->GetCount(), 0);
  EXPECT_EQ((Supports<IZvManagedCacheInternal<int, UnicodeString>>(none)->GetAllItems().GetCount()), 0);

  auto src = TCache::New(0, -1);
  for (int k : {5, 1, 3}) src->Add(k, u"s");
  UnicodeString v;
  src->Find(5, v);  // no item limit: a hit moves nothing
  auto dst = TCache::New(-1, -1);
  dst->Add(9, u"gone");
  // Assign replaces the former content, so 9 disappears, and takes over the order of the source.
  dst->Assign(src);
  EXPECT_EQ(Keys(dst), (std::vector<int>{5, 1, 3}));

  // A changed limit waits for the next Add.
  TZvManagedCacheForgetWhen two(-1, 2);
  dst->SetForgetWhen(&two);
  EXPECT_EQ(dst->GetCount(), 3);
  // Adding 7 makes four entries against a limit of 2, so 5 and 1 leave from the head.
  dst->Add(7, u"n");
  EXPECT_EQ(Keys(dst), (std::vector<int>{3, 7}));
  // The returned policy is the cache's own and can be changed in place. The following Find already
  // applies the new limit.
  dst->GetForgetWhen()->MaxItems = 1;
  dst->Find(7, v);
  EXPECT_EQ(Keys(dst), (std::vector<int>{7}));

  dst->Clear();
  EXPECT_EQ(dst->GetCount(), 0);
}

// Offers the public interface but not the internal one through which Assign reads the entries.
struct TPlainCache : TInterfacedObject, IZvManagedCache<int, UnicodeString> {
  void Assign(const IRef<IZvManagedCache<int, UnicodeString>>&) override {}
  void Clear() override {}
  void Add(const int&, const UnicodeString&) override {}
  bool Find(const int&, UnicodeString&) override { return false; }
  TZvManagedCacheForgetWhen* GetForgetWhen() override { return nullptr; }
  void SetForgetWhen(const TZvManagedCacheForgetWhen*) override {}
  void Remove(const int&) override {}
  int32_t GetCount() override { return 0; }
};

TEST_F(ManagedCache, AssignFromAForeignCacheIsACastError) {
  auto c = TCache::New(-1, -1);
  c->Add(1, u"kept");
  EXPECT_THROW(c->Assign(IRef<IZvManagedCache<int, UnicodeString>>(MakeObj<TPlainCache>())), EIntfCastError);
  // The cast fails before the target is cleared, so its entry survives.
  EXPECT_EQ(c->GetCount(), 1);
}

TEST_F(ManagedCache, InterfaceValuesAreReleasedWhenEntriesLeave) {
  struct TProbe : TInterfacedObject {
    int* alive;
    explicit TProbe(int* a) : alive(a) { ++*alive; }
    ~TProbe() override { --*alive; }
  };
  int alive = 0;
  {
    auto c = TZvManagedCache<UnicodeString, IRef<IInterface>>::New(-1, 1);
    c->Add(u"a", IRef<IInterface>(MakeObj<TProbe>(&alive)));
    c->Add(u"b", IRef<IInterface>(MakeObj<TProbe>(&alive)));
    // The limit of 1 pushed "a" out when "b" came, which released its probe; the second goes with
    // the cache at the end of the block.
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
