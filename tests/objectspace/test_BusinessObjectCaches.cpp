// The business-object cache and the load cache that data sets lend to the
// business objects they make.
#include <gtest/gtest.h>

#include "ObjectSpaceFixture.h"
#include "iZRLGuids.h"
#include "uBusinessObjectLoadCache.h"

namespace {

class BusinessObjectCacheTest : public ObjectSpaceFixture {
 protected:
  void SetUp() override {
    ObjectSpaceFixture::SetUp();
    world.DefineObjects(kFirmClass, {u"0000000001", u"0000000002"});
    world.DefineObjects(kStoreClass, {u"0000000001"});
    os = NewSpace();
  }
  // Counts by identifier alone, over every class and every object space that writes to the world's
  // log, so equal identifiers of two classes add up.
  size_t Loads(const UnicodeString& AOID) {
    size_t n = 0;
    for (const auto& c : *world.Log) n += c.ends_with(u" Load " + AOID);
    return n;
  }
  IRef<TZvObjectSpace> os;
};

TEST_F(BusinessObjectCacheTest, KeptObjectsAndLoadsThroughTheObjectSpace) {
  TZvBusinessObjectCache cache;
  cache.ConnectToObjectSpace(IRef<IZvObjectSpace>(os));
  IRef<IZvBusinessObject> a = cache.LoadBusinessObject(kFirmClass, u"0000000001", true);
  EXPECT_EQ(cache.LoadBusinessObject(kFirmClass, u"0000000001", true).get(), a.get());
  EXPECT_NE(cache.LoadBusinessObject(kStoreClass, u"0000000001", true).get(), a.get());
  // Three requests so far but two loads: one for the firm and one for the store with the same
  // identifier. The repeated firm request was answered from the cache.
  EXPECT_EQ(Loads(u"0000000001"), 2u);
  EXPECT_EQ(TZvBusinessObjectCache::Key(kFirmClass, u"0000000001"), ZRLGuid::Pack(kFirmClass) + u"0000000001");

  // An object that took another identity is dropped and loaded anew.
  world.Objects[0]->OID = u"0000000002";
  IRef<IZvBusinessObject> b = cache.LoadBusinessObject(kFirmClass, u"0000000001", true);
  // The test still holds a, so a newly made object cannot reuse its address and the pointer
  // comparison is reliable.
  EXPECT_NE(b.get(), a.get());
  EXPECT_EQ(b->GetOID(), u"0000000001");
  // The reloaded firm took the place of the dropped one under the same key; the store is the other
  // entry.
  EXPECT_EQ(cache.Count(), 2);
  // So is one deleted or outdated since it was kept.
  for (TZvBusinessObjectStates gone : {1u << osDeleted, 1u << osInvalid}) {
    // The newest object in the world is the firm kept at this point: b from the reload above, then
    // the object loaded in the previous pass.
    world.Objects.back()->State = gone;
    IRef<IZvBusinessObject> again = cache.LoadBusinessObject(kFirmClass, u"0000000001", true);
    EXPECT_NE(again.get(), b.get());
    EXPECT_EQ(again->GetState(), 0);
    // The replacement is itself kept, so the next request finds it without another load.
    EXPECT_EQ(cache.LoadBusinessObject(kFirmClass, u"0000000001", true).get(), again.get());
    b = again;
  }
  EXPECT_EQ(cache.Count(), 2);

  // Not found: nil, nothing kept; without the test the object is loaded.
  EXPECT_EQ(cache.LoadBusinessObject(kFirmClass, u"0000000009", true), nullptr);
  EXPECT_EQ(cache.Count(), 2);
  // With the existence test off, even an unknown identifier gives an object, and that object is
  // kept like the others: the count goes from 2 to 3.
  EXPECT_NE(cache.LoadBusinessObject(kFirmClass, u"0000000009", false), nullptr);
  EXPECT_EQ(cache.Count(), 3);
  cache.ClearLoadedBusinessObjects();
  EXPECT_EQ(cache.Count(), 0);

  TZvBusinessObjectCache unconnected;
  // Loading needs a connected object space; without one it fails an assertion instead of returning
  // null.
  EXPECT_THROW(unconnected.LoadBusinessObject(kFirmClass, u"0000000001", true), EAssertionFailed);
}

TEST_F(BusinessObjectCacheTest, TheObjectSpacesCachesServeTheLoadsToo) {
  TZvBusinessObjectCache cache;
  cache.ConnectToObjectSpace(IRef<IZvObjectSpace>(os));
  os->UseCache(Types({oscInstanceLoadedBusinessObject}), [&] {
    // The space keeps this object while the caching type is on. The cache under test is still
    // empty, so it has to load through the space and receives the same instance.
    IRef<IZvBusinessObject> fromSpace = os->Load(kFirmClass, u"0000000001", true, sbocEnable);
    EXPECT_EQ(cache.LoadBusinessObject(kFirmClass, u"0000000001", true).get(), fromSpace.get());
  });
}

TEST_F(BusinessObjectCacheTest, ALoadCacheSharedByTwoObjects) {
  IRef<IZvBusinessObjectLoadCache> shared = TZvBusinessObjectLoadCache::New();
  Supports<IZvObjectSpaceInjection>(shared)->SetObjectSpace(IRef<IZvObjectSpace>(os));
  EXPECT_EQ(Supports<IZvObtainObjectSpace>(shared)->GetObjectSpace().get(), static_cast<IZvObjectSpace*>(os.get()));
  IRef<TTestBusinessObject> first(Supports<TTestBusinessObject>(os->CreateObject(kStoreClass)));
  IRef<TTestBusinessObject> second(Supports<TTestBusinessObject>(os->CreateObject(kStoreClass)));
  for (const auto& holder : {first, second}) Supports<IZvExternalLoadCache>(holder)->SetExternalLoadCache(shared);

  IRef<IZvBusinessObject> viaFirst = first->LoadReference(kFirmClass, u"0000000001");
  EXPECT_EQ(second->LoadReference(kFirmClass, u"0000000001").get(), viaFirst.get());
  // Two objects asked for the same reference, yet the world saw a single load, because both use
  // the one shared cache.
  EXPECT_EQ(Loads(u"0000000001"), 1u);
  shared->ClearLoadedBusinessObjects();
  // viaFirst is still referenced here, so a different pointer proves a fresh load after the
  // clearing.
  EXPECT_NE(second->LoadReference(kFirmClass, u"0000000001").get(), viaFirst.get());
  EXPECT_EQ(Loads(u"0000000001"), 2u);
  EXPECT_EQ(first->LoadReference(kFirmClass, u"0000000009"), nullptr);
}

TEST_F(BusinessObjectCacheTest, HandingLoadedObjectsOverToALoadCache) {
  // An object's own cache of loaded references, then a load cache set on it.
  TZvBusinessObjectCache own;
  // A space of its own for the source cache lets the end of the test tell whether the handover
  // also changed the target's object space.
  IRef<TZvObjectSpace> ownSpace = NewSpace();
  own.ConnectToObjectSpace(IRef<IZvObjectSpace>(ownSpace));
  IRef<IZvBusinessObject> loaded = own.LoadBusinessObject(kFirmClass, u"0000000002", true);

  IRef<IZvBusinessObjectLoadCache> shared = TZvBusinessObjectLoadCache::New();
  Supports<IZvObjectSpaceInjection>(shared)->SetObjectSpace(IRef<IZvObjectSpace>(os));
  auto internals = Supports<IZvBusinessObjectLoadCacheInternalServices>(shared);
  shared->LoadBusinessObject(kStoreClass, u"0000000001", true);
  // A null source changes nothing: the store loaded just before stays as the one entry.
  internals->AssignBusinessObjectLoadCache(nullptr);
  EXPECT_EQ(internals->GetBusinessObjectCache()->Count(), 1);
  internals->AssignBusinessObjectLoadCache(&own);
  TZvBusinessObjectCache* inner = internals->GetBusinessObjectCache();
  EXPECT_EQ(inner->Count(), 1);  // emptied, then the source's entries
  EXPECT_EQ(shared->LoadBusinessObject(kFirmClass, u"0000000002", true).get(), loaded.get());
  // The log covers both spaces, so one load in total means the request was answered by the entry
  // handed over and not by a second load through os.
  EXPECT_EQ(Loads(u"0000000002"), 1u);
  // The entries are copied into the existing inner cache, so a pointer obtained before the
  // handover stays valid.
  EXPECT_EQ(internals->GetBusinessObjectCache(), inner);
  // The object space stays the load cache's own.
  EXPECT_EQ(inner->ObjectSpace().get(), static_cast<IZvObjectSpace*>(os.get()));
}

}  // namespace
