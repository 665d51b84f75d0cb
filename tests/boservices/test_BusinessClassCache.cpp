// The per-session business-class cache over a counting object space.
#include <gtest/gtest.h>

#include "BusinessObjectStubs.h"
#include "iBusinessClasses.h"
#include "uBusinessClassCache.h"

namespace {
const TGUID kA{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kB{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};

class TClass : public TInterfacedObject, public virtual IZvBusinessClass {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return u""; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return u""; }
};

class TCountingSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override {
    ++Asked;
    return ACLSID == kA ? Class : nullptr;
  }
  int Asked = 0;
  IRef<IZvBusinessClass> Class;
};
}  // namespace

TEST(BusinessClassCache, AsksTheObjectSpaceOncePerClass) {
  auto cache = MakeObj<TZvBusinessClassCache>();
  EXPECT_FALSE(cache->GetObjectSpace());
  EXPECT_FALSE(cache->GetBusinessClass(kA));  // no object space: nil, nothing kept

  auto space = MakeObj<TCountingSpace>();
  space->Class = IRef<IZvBusinessClass>(MakeObj<TClass>());
  IRef<IZvObjectSpace> spaceRef(space);
  cache->ConnectToObjectSpace([&](TObject*) { return spaceRef; });
  EXPECT_EQ(cache->GetObjectSpace(), spaceRef);
  EXPECT_EQ(cache->GetBusinessClass(kA), space->Class);
  EXPECT_EQ(cache->GetBusinessClass(kA), space->Class);
  EXPECT_FALSE(cache->GetBusinessClass(kB));
  EXPECT_FALSE(cache->GetBusinessClass(kB));
  EXPECT_EQ(space->Asked, 2);  // nil answers are kept as well

  // Connecting again empties the cache.
  cache->ConnectToObjectSpace([&](TObject*) { return spaceRef; });
  cache->GetBusinessClass(kA);
  EXPECT_EQ(space->Asked, 3);
}
