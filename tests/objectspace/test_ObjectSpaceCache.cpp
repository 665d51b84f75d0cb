// The object-space cache (generic cache of interfaces, object loading
// through the object and load-data caches, forgetting changed objects and
// classes) and the class handlers.
#include <gtest/gtest.h>

#include <functional>

#include "ObjectSpaceFixture.h"
#include "iZRLGuids.h"
#include "uManagedCache.h"
#include "uPersistAction.h"

namespace {

using uObjectSpaceCache::TLoadData;

// The tests drive one object space over the fixture's in-memory world and read the effect of
// caching from counters and logs. SetUp installs a hand-moved clock, defines two firms and one
// store, and then takes two interfaces of the space's cache: one to ask and notify, one to look
// inside. A function built by Func raises a counter when it runs, so a hit shows as an unchanged
// count. For business objects the same role falls to pointer identity, the number of objects made
// and the world's log. Object caching works inside a UseCache call and is emptied at its end, so
// checks on kept objects stand inside the procedure passed to it.
IRef<IRc<TZvParameters>> Params(const char16_t* AValue) {
  auto p = TRc<TZvParameters>::New(new TZvParameters());
  p->Get()->GetOrCreateParam(dtString, u"A")->SetAsString(AValue);
  return p;
}

// A key is the identifier together with the contents of the parameter list. Lists a and b are
// separate objects that both hold A=1, so they must compare equal and hash alike, or a repeated
// question would miss its entry. A missing list and a reference that holds no list both differ
// from a filled one.
TEST(ObjectSpaceCacheKeys, EqualListsAndTheSameReferenceMatch) {
  uObjectSpaceCache::T::TDataEC ec;
  auto a = Params(u"1"), b = Params(u"1"), c = Params(u"2");
  const TGUID id{1, 2, 3, {4}}, other{1, 2, 3, {5}};
  EXPECT_TRUE(ec.Equals({id, a}, {id, b}));
  EXPECT_EQ(ec.GetHashCode({id, a}), ec.GetHashCode({id, b}));
  EXPECT_FALSE(ec.Equals({id, a}, {id, c}));
  EXPECT_FALSE(ec.Equals({other, a}, {id, a}));
  EXPECT_FALSE(ec.Equals({id, a}, {id, nullptr}));
  EXPECT_FALSE(ec.Equals({id, a}, {id, TRc<TZvParameters>::New(nullptr)}));
  EXPECT_TRUE(ec.Equals({id, nullptr}, {id, nullptr}));
  // With no list on either side the identifier alone must separate the hashes; the two differ in
  // their last part, 4 against 5.
  EXPECT_NE(ec.GetHashCode({id, nullptr}), ec.GetHashCode({other, nullptr}));
}

// The time in milliseconds that the caches see. Tests move it by hand, so expiry needs no waiting.
// It is a global because the clock source is a plain function and can't carry the fixture.
uint64_t gNow = 0;
uint64_t FakeNow() { return gNow; }

class ObjectSpaceCacheTest : public ObjectSpaceFixture {
 protected:
  // The clock is replaced before the space is created, so entries get their times from gNow,
  // starting at 1000.
  void SetUp() override {
    ObjectSpaceFixture::SetUp();
    gNow = 1000;
    CFxManagedCacheClock::SetSource(&FakeNow);
    world.DefineObjects(kFirmClass, {u"0000000001", u"0000000002"});
    world.DefineObjects(kStoreClass, {u"0000000001"});
    os = NewSpace();
    cache = os->GetCache();
    data = Supports<IZvObjectSpaceDataCache>(cache);
  }
  // The clock source is shared by the process, so the fake one is taken out before the next test
  // runs.
  void TearDown() override {
    CFxManagedCacheClock::SetSource(nullptr);
    ObjectSpaceFixture::TearDown();
  }
  // A function counting its calls, answering AResult.
  TZvObjectSpaceFunc Func(IRef<IInterface> AResult = nullptr) {
    // The function holds a plain pointer to the fixture and must not be called after the test
    // ends. Its check shows that the cache passes on its own space and no other.
    return [this, AResult](const IRef<IZvObjectSpace>& AOs) {
      EXPECT_EQ(AOs.get(), static_cast<IZvObjectSpace*>(os.get()));
      ++calls;
      return AResult;
    };
  }
  // Switches on both the business objects and their load data while AProc runs.
  void WithObjectCaching(const std::function<void()>& AProc) {
    os->UseCache(Types({oscInstanceLoadedBusinessObject, oscBussinesObjectLoadData}), AProc);
  }
  // Filler for load-data entries; the tests look at which keys are present and not at this
  // content.
  static TLoadData SomeData() { return TLoadData::FromRight(Params(u"x")); }

  IRef<TZvObjectSpace> os;
  IRef<IZvObjectSpaceCache> cache;
  IRef<IZvObjectSpaceDataCache> data;
  // Runs of the functions from Func. Google Test builds a new fixture for each test, so it starts
  // at 0.
  int calls = 0;
  const TGUID id{0xABC, 1, 2, {3}};
};

// The first request runs the function, and the second, with another list of equal contents, is
// answered from the cache.
TEST_F(ObjectSpaceCacheTest, GetInterfaceStoresAClonedKey) {
  IRef<IInterface> value(MakeObj<TZvInterfacedObject>());
  auto mine = Params(u"1");
  EXPECT_EQ(cache->GetInterface(id, mine, Func(value)).get(), value.get());
  EXPECT_EQ(cache->GetInterface(id, Params(u"1"), Func(value)).get(), value.get());
  EXPECT_EQ(calls, 1);
  // The caller's list changes; the stored key does not.
  mine->Get()->ParamByName(u"A")->SetAsString(u"2");
  cache->GetInterface(id, mine, Func(value));
  EXPECT_EQ(calls, 2);
  // Had the cache kept the caller's own list, the stored key would now read 2 and this request
  // would run the function a third time.
  cache->GetInterface(id, Params(u"1"), Func(value));
  EXPECT_EQ(calls, 2);
  // The form without a list is another key; nil is kept like any answer.
  EXPECT_EQ(cache->GetInterface(id, Func()), nullptr);
  // This function would answer value if it ran. Getting nil back shows that a stored nil counts as
  // a hit and not as an empty slot.
  EXPECT_EQ(cache->GetInterface(id, Func(value)), nullptr);
  EXPECT_EQ(calls, 3);

  // The entry is found by equal contents, so a new list removes it and the next request raises
  // calls from 3 to 4.
  cache->RemoveCache(id, Params(u"1"));
  cache->GetInterface(id, Params(u"1"), Func(value));
  EXPECT_EQ(calls, 4);
  // The forms that take a list refuse a missing one, whether the reference or the list inside it
  // is null. The assertion comes before the function is run, so calls stays at 4.
  EXPECT_THROW(cache->RemoveCache(id, nullptr), EAssertionFailed);
  EXPECT_THROW(cache->RemoveCache(id, TRc<TZvParameters>::New(nullptr)), EAssertionFailed);
  EXPECT_THROW(cache->GetInterface(id, nullptr, Func(value)), EAssertionFailed);
  EXPECT_EQ(calls, 4);
}

// The entry is made at 1000 and is still valid at 61000, exactly 60000 ms later. One more
// millisecond expires it. The hit at 61000 did not extend its life, as otherwise the request at
// 61001 would have been answered too.
TEST_F(ObjectSpaceCacheTest, GenericCacheLimitsComeFromTheClientConfiguration) {
  cache->GetInterface(id, Func());
  gNow += 60000;
  cache->GetInterface(id, Func());
  EXPECT_EQ(calls, 1);
  gNow += 1;
  cache->GetInterface(id, Func());
  EXPECT_EQ(calls, 2);
  // The renewed entry for id and the first 999 of these make 1000 entries; the last one exceeds
  // the limit and pushes out id. Each key is new, so calls grows from 2 to 1002.
  for (uint32_t i = 1; i <= 1000; ++i) cache->GetInterface(TGUID{i, 7, 7, {7}}, Func());
  EXPECT_EQ(calls, 1002);
  cache->GetInterface(TGUID{1000, 7, 7, {7}}, Func());
  EXPECT_EQ(calls, 1002);
  cache->GetInterface(id, Func());  // the oldest went
  EXPECT_EQ(calls, 1003);
}

// An age of more seconds than the cache's milliseconds hold keeps the
// longest age it can: entries still expire, and hits still do not move them.
TEST_F(ObjectSpaceCacheTest, AGenericCacheAgeBeyondTheMillisecondsStaysAnAge) {
  // 3000000 seconds are 3000000000 ms, more than the 2147483647 that a signed 32-bit number holds,
  // which is a little under 25 days.
  struct TLongAges : TZvZelvoClientACE {
    int32_t GetBusinessObjectCacheMaxAge() override { return 3000000; }  // about 35 days
  };
  // The extension registered before has to go first, and the space is created after the new one is
  // in place, because the space from SetUp was built with the old limits.
  Supports<IZvApplicationContextInternals>(app.Context())->UnregisterExtension(IZvZelvoClientACe::IID, false);
  app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(MakeObj<TLongAges>()));
  IRef<TZvObjectSpace> space = NewSpace();
  IRef<IZvObjectSpaceCache> fresh = space->GetCache();
  auto count = [this](const IRef<IZvObjectSpace>&) {
    ++calls;
    return IRef<IInterface>();
  };
  fresh->GetInterface(id, count);
  // After 24 days the entry is still within the longest age. Two more days bring it to 26, past
  // that age, and the function runs again; the hit on day 24 has not restarted the count.
  gNow += 24ull * 24 * 3600 * 1000;
  fresh->GetInterface(id, count);
  EXPECT_EQ(calls, 1);
  gNow += 2ull * 24 * 3600 * 1000;
  fresh->GetInterface(id, count);
  EXPECT_EQ(calls, 2);
}

// Caching must be switched on in the space and also allowed by the single call. If either is
// missing, the caller gets an object of its own.
TEST_F(ObjectSpaceCacheTest, BOLoadUsesTheObjectCacheOnlyWhenBothAllowIt) {
  IRef<IZvBusinessObject> first = os->Load(kFirmClass, u"0000000001", false, sbocEnable);
  EXPECT_NE(os->Load(kFirmClass, u"0000000001", false, sbocEnable).get(), first.get());  // caching off
  WithObjectCaching([&] {
    const int made = world.Made;
    IRef<IZvBusinessObject> a = os->Load(kFirmClass, u"0000000001", true, sbocDisable);
    IRef<IZvBusinessObject> b = os->Load(kFirmClass, u"0000000001", true, sbocDisable);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(data->GetBO()->GetCount(), 0);
    IRef<IZvBusinessObject> c = os->Load(kFirmClass, u"0000000001", true, sbocEnable);
    EXPECT_EQ(os->Load(kFirmClass, u"0000000001", true, sbocEnable).get(), c.get());
    // A call that disables caching gets a new object even while a kept one exists.
    EXPECT_EQ(os->Load(kFirmClass, u"0000000001", true, sbocDisable).get() == c.get(), false);
    // The four are a, b, c and the one from the last disabled call; the repeated enabled call made
    // none.
    EXPECT_EQ(world.Made - made, 4);
    // Objects are numbered as they are made. The newest belongs to the disabled call, so the one
    // before it is c, which was loaded once although it was asked for twice.
    EXPECT_EQ(CountCalls(world.Log, u"#" + IntToStr(world.Made - 1) + u" Load 0000000001"), 1u);
  });
  EXPECT_EQ(data->GetBO()->GetCount(), 0);  // emptied when object caching ends
}

// Identifiers that are zero, empty, blank or too short are answered with nil and no Test call. The
// well-formed 0000000009 is tested and turns out not to exist, while 0000000002 is tested and
// loaded.
TEST_F(ObjectSpaceCacheTest, BOLoadTestsTheIdentifierFirst) {
  struct TCase {
    const char16_t* oid;
    bool found;
    bool tested;
  } cases[] = {
      {u"0000000000", false, false}, {u"", false, false}, {u"          ", false, false},
      {u"001", false, false},        {u"0000000009", false, true}, {u"0000000002", true, true},
  };
  for (const auto& c : cases) {
    world.Log->clear();
    IRef<IZvBusinessObject> bo = os->Load(kFirmClass, c.oid, true, sbocEnable);
    EXPECT_EQ(bo != nullptr, c.found) << S8(c.oid);
    const UnicodeString test = u"#" + IntToStr(world.Made) + u" Test " + c.oid;
    EXPECT_EQ(CountCalls(world.Log, test), c.tested ? 1u : 0u) << S8(c.oid);
  }
  // Without the test flag the object is loaded as asked.
  EXPECT_EQ(os->Load(kFirmClass, u"0000000009", false, sbocEnable)->GetOID(), u"0000000009");
}

// A kept object that took another identity, was deleted, or became invalid
// when its record changed under it is no longer the one asked for.
TEST_F(ObjectSpaceCacheTest, ACachedObjectWithAnotherIdentifierOrOutdatedIsLoadedAnew) {
  // Each change alters the kept object directly, without telling the cache, so the cache has to
  // notice it when the object is next asked for.
  const std::function<void(TTestBusinessObject&)> changes[] = {
      [](TTestBusinessObject& o) { o.OID = u"0000000002"; },
      [](TTestBusinessObject& o) { o.State = 1u << osDeleted; },
      [](TTestBusinessObject& o) { o.State = (1u << osInvalid) | (1u << osUpdated); },
  };
  WithObjectCaching([&] {
    for (const auto& change : changes) {
      IRef<IZvBusinessObject> a = os->Load(kFirmClass, u"0000000001", true, sbocEnable);
      // The newest object in the world is the one just loaded as a.
      change(*world.Objects.back());
      IRef<IZvBusinessObject> b = os->Load(kFirmClass, u"0000000001", true, sbocEnable);
      EXPECT_NE(a.get(), b.get());
      EXPECT_EQ(b->GetOID(), u"0000000001");
      EXPECT_EQ(b->GetState(), 0);
      // The new object has taken the place of the outdated one, so a further load returns it.
      EXPECT_EQ(os->Load(kFirmClass, u"0000000001", true, sbocEnable).get(), b.get());
      // The next change then starts from an empty object cache.
      data->GetBO()->Clear();
    }
  });
}

// Forgetting a class reaches the object cache, the load-data cache, the context of the related
// class and the company cache.
TEST_F(ObjectSpaceCacheTest, NotifyBOChangeOfAClassForgetsThatClassOnly) {
  IRef<TTestCompanyCache> company = MakeObj<TTestCompanyCache>();
  ConnectSessionCaches(os, company);
  const TGUID relatedClass{0x5E1A7ED, 1, 1, {1}};
  related->Related[kFirmClass] = relatedClass;
  WithObjectCaching([&] {
    IRef<IZvBusinessObject> firm1 = os->Load(kFirmClass, u"0000000001", true, sbocEnable);
    IRef<IZvBusinessObject> firm2 = os->Load(kFirmClass, u"0000000002", true, sbocEnable);
    IRef<IZvBusinessObject> store = os->Load(kStoreClass, u"0000000001", true, sbocEnable);
    // One load-data entry per class, so the count after the notification shows whether the other
    // class was spared.
    for (const auto& key : {uObjectSpaceCache::T::Key(kFirmClass, u"0000000001"),
                            uObjectSpaceCache::T::Key(kStoreClass, u"0000000001")})
      data->GetBOLoadData()->Add(key, SomeData());
    company->Log->clear();
    cache->NotifyBOChange(kFirmClass);
    // The order matters here: the related class is invalidated first, and then the company cache
    // hears of the changed class itself.
    EXPECT_EQ(*company->Log, (std::vector<UnicodeString>{u"CreateContext", u"InvalidateClass " + ZRLGuid::Pack(relatedClass),
                                                         u"ClassChanged " + ZRLGuid::Pack(kFirmClass)}));
    // Of two firms and one store only the store remains.
    EXPECT_EQ(data->GetBO()->GetCount(), 1);
    EXPECT_EQ(data->GetBOLoadData()->GetCount(), 1);
    TLoadData kept;
    EXPECT_TRUE(data->GetBOLoadData()->Find(uObjectSpaceCache::T::Key(kStoreClass, u"0000000001"), kept));
    EXPECT_EQ(os->Load(kStoreClass, u"0000000001", true, sbocEnable).get(), store.get());
    EXPECT_NE(os->Load(kFirmClass, u"0000000001", true, sbocEnable).get(), firm1.get());
    // A class without a related one reaches no context.
    company->Log->clear();
    cache->NotifyBOChange(kStoreClass);
    EXPECT_EQ(*company->Log, (std::vector<UnicodeString>{u"ClassChanged " + ZRLGuid::Pack(kStoreClass)}));
  });
}

// Both firms share the class, so a cache that forgot by class would be left with 0 entries instead
// of 1. The company cache is told the class and identifier of the one object.
TEST_F(ObjectSpaceCacheTest, NotifyBOChangeOfAnObjectForgetsExactlyItsKey) {
  IRef<TTestCompanyCache> company = MakeObj<TTestCompanyCache>();
  ConnectSessionCaches(os, company);
  WithObjectCaching([&] {
    IRef<IZvBusinessObject> firm1 = os->Load(kFirmClass, u"0000000001", true, sbocEnable);
    IRef<IZvBusinessObject> firm2 = os->Load(kFirmClass, u"0000000002", true, sbocEnable);
    data->GetBOLoadData()->Add(uObjectSpaceCache::T::Key(kFirmClass, u"0000000001"), SomeData());
    data->GetBOLoadData()->Add(uObjectSpaceCache::T::Key(kFirmClass, u"0000000002"), SomeData());
    company->Log->clear();
    cache->NotifyBOChange(firm1);
    EXPECT_EQ(*company->Log,
              (std::vector<UnicodeString>{u"ObjectChanged " + ZRLGuid::Pack(kFirmClass) + u" 0000000001"}));
    EXPECT_EQ(data->GetBO()->GetCount(), 1);
    EXPECT_EQ(data->GetBOLoadData()->GetCount(), 1);
    EXPECT_EQ(os->Load(kFirmClass, u"0000000002", true, sbocEnable).get(), firm2.get());
  });
}

TEST_F(ObjectSpaceCacheTest, ClearEmptiesEveryCache) {
  WithObjectCaching([&] {
    cache->GetInterface(id, Func());
    os->Load(kFirmClass, u"0000000001", true, sbocEnable);
    data->GetBOLoadData()->Add(u"k", SomeData());
    // The clearing happens inside the caching block; leaving the block empties the object cache
    // anyway and would hide what this call did.
    os->ClearCaches();
    EXPECT_EQ(data->GetBO()->GetCount(), 0);
    EXPECT_EQ(data->GetBOLoadData()->GetCount(), 0);
    cache->GetInterface(id, Func());
    EXPECT_EQ(calls, 2);
  });
}

// UseCache calls nest, and the generic cache lives until the outermost one ends. The outer call
// counts although it names no cache type.
TEST_F(ObjectSpaceCacheTest, TheLastUseCacheEmptiesTheGenericCache) {
  os->UseCache(Types({}), [&] {
    os->UseCache(Types({oscPersistActionExecute}), [&] { cache->GetInterface(id, Func()); });
    cache->GetInterface(id, Func());  // still kept inside the outer piece of work
  });
  EXPECT_EQ(calls, 1);
  cache->GetInterface(id, Func());
  EXPECT_EQ(calls, 2);
}

// A handler keeps its class object, and both ReinitClassHandler and ClearCaches make it build a
// new one. That gives three objects in all: the first, one after the reinit and one after the
// clearing. Asking for the handler itself makes none.
TEST_F(ObjectSpaceCacheTest, ClassHandlersKeepTheClassObjectUntilReinit) {
  world.DefineClassObject(kStoreClass);
  IRef<IZvBusinessClass> cls = os->GetBusinessClass(kStoreClass);
  EXPECT_EQ(os->GetBusinessClass(kStoreClass).get(), cls.get());
  IRef<IZvObjectSpaceInternalServices> internal(os);
  auto handler = internal->GetClassServices(kStoreClass);
  EXPECT_EQ(internal->GetClassServices(kStoreClass).get(), handler.get());
  EXPECT_EQ(handler->GetObjectSpaceServices().get(), internal.get());
  EXPECT_EQ(Supports<IZvObjectSpaceClassHandlerInternals>(handler)->GetCLSID(), kStoreClass);
  internal->ReinitClassHandler(kStoreClass);
  IRef<IZvBusinessClass> again = os->GetBusinessClass(kStoreClass);
  EXPECT_NE(again.get(), cls.get());
  internal->ClearCaches();
  EXPECT_NE(os->GetBusinessClass(kStoreClass).get(), again.get());
  EXPECT_EQ(world.Made, 3);
}

// An action carries its own inputs and reading position, so two callers must not share one. The
// handler fills in its class; an object action also carries the identifier, which a class action
// leaves unset.
TEST_F(ObjectSpaceCacheTest, FastActionsAreNewOnEveryCall) {
  auto handler = IRef<IZvObjectSpaceInternalServices>(os)->GetClassServices(kFirmClass);
  IRef<IZvPersistAction> a = handler->GetFastClassAction(5, true), b = handler->GetFastClassAction(5, true);
  EXPECT_NE(a.get(), b.get());
  auto item = Supports<TZvFastPersistAction>(a)->Item();
  EXPECT_EQ(item.PersistClassId, kFirmClass);
  EXPECT_EQ(item.Code, 5);
  EXPECT_TRUE(item.TriggeredByUser);
  EXPECT_FALSE(item.ObjId.GetIsJust());
  auto objectItem = Supports<TZvFastPersistAction>(handler->GetFastObjectAction(6, u"0000000001", false))->Item();
  EXPECT_EQ(objectItem.ObjId.fValue, u"0000000001");
  EXPECT_FALSE(objectItem.TriggeredByUser);
}

}  // namespace
