// The business-object edit lock against the test lock service.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "FileSupport.h"
#include "TestBackend.h"
#include "iZRLGuids.h"
#include "uBusinessObjectEditLock.h"
#include "uObjects.h"

namespace {
const TGUID kClass{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
const TGUID kOther{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kConn1{0xAAAAAAAA, 0x1, 0x2, {0, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kConn2{0xAAAAAAAA, 0x1, 0x2, {0, 0, 0, 0, 0, 0, 0, 2}};

class EditLock : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
    service().ByLockName = true;
  }
  ~EditLock() override { LoadConfiguration(U16(dir.Path())); }  // no file: the defaults again
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  TTestLockService& service() { return *factory->LockService; }
  TTempFolder dir{"olvar-editlock"};
};
}  // namespace

TEST_F(EditLock, SecondSessionIsRefusedUntilTheFirstReleases) {
  TZvBusinessObjectEditLock first(kConn1, app.Context()), second(kConn2, app.Context());
  service().UserName = u"novak";
  service().CreatedAt = 46000.5;
  TZvLockInfo info;
  ASSERT_TRUE(first.Acquire(kClass, u"0000000001", info));
  EXPECT_EQ(service().Calls.back(), u"Lock " + ZRLGuid::Pack(TZvBusinessObjectEditLock::LockID) +
                                        ZRLGuid::Pack(kConn1) + ZRLGuid::Pack(kClass) + u"0000000001");
  service().UserName = u"svoboda";
  TZvLockInfo holder;
  EXPECT_FALSE(second.Acquire(kClass, u"0000000001", holder));
  EXPECT_EQ(holder.UserName, u"novak");
  EXPECT_EQ(holder.CreatedAt, 46000.5);
  EXPECT_FALSE(holder.IsOwnLock);
  EXPECT_TRUE(second.IsAcquired(kClass, u"0000000001"));
  ASSERT_TRUE(first.IsAcquired(kClass, u"0000000001", holder));
  EXPECT_TRUE(holder.IsOwnLock);
  // Another object or another class is a lock of its own.
  EXPECT_TRUE(second.Acquire(kClass, u"0000000002"));
  EXPECT_TRUE(second.Acquire(kOther, u"0000000001"));

  first.Release(kClass, u"0000000001", info.GUID);
  EXPECT_FALSE(second.IsAcquired(kClass, u"0000000001"));
  EXPECT_TRUE(second.Acquire(kClass, u"0000000001"));
  second.Release(kClass, u"0000000001");
  EXPECT_FALSE(first.IsAcquired(kClass, u"0000000001"));
}

TEST_F(EditLock, BatchSendsEachKeyOnceAndAnswersPairs) {
  TZvBusinessObjectEditLock lock(kConn1, app.Context());
  auto pairs = Vec::Create<TZvEditLockPair>(
      {TZvEditLockPair(kClass, u"0000000001"), TZvEditLockPair(kOther, u"0000000002"),
       TZvEditLockPair(kClass, u"0000000001")});
  TVec<TZvEditLockPair> got = lock.Acquire(pairs);
  EXPECT_EQ(service().LockCalls, 2);
  ASSERT_EQ(got.GetCount(), 2);
  std::set<UnicodeString> keys;
  for (const auto& p : got) keys.insert(ToKey(p.Key, p.Value));
  EXPECT_EQ(keys, (std::set<UnicodeString>{ToKey(kClass, u"0000000001"), ToKey(kOther, u"0000000002")}));
  lock.Release(pairs);
  EXPECT_EQ(service().UnlockCalls, 2);
  EXPECT_TRUE(service().Locks.empty());
}

TEST_F(EditLock, TimeOutComesFromTheConfiguration) {
  {
    TZvBusinessObjectEditLock lock(kConn1, app.Context());
    lock.Acquire(kClass, u"0000000001");
    EXPECT_EQ(service().LastTimeOut, 600000);
  }
  std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\nBusinessObjectEditLockTimeOut=1000\n[Server]\nPort=8090\n";
  LoadConfiguration(U16(dir.Path()));
  ASSERT_EQ(ZvSettings().BusinessObjectEditLockTimeOut, 1000);
  TZvBusinessObjectEditLock lock(kConn2, app.Context());
  lock.Acquire(kClass, u"0000000002");
  EXPECT_EQ(service().LastTimeOut, 1000);
  std::remove((dir.Path() + "ZELVO.CFG").c_str());
}

TEST(EditLockKey, RoundTripAndShortKeys) {
  UnicodeString key = ToKey(kClass, u"0000000001");
  EXPECT_EQ(key, ZRLGuid::Pack(kClass) + u"0000000001");
  EXPECT_EQ(key.size(), 36u);
  TZvEditLockPair p = FromKey(key);
  EXPECT_EQ(p.Key, kClass);
  EXPECT_EQ(p.Value, u"0000000001");
  for (const UnicodeString& shortKey : {UnicodeString(20, u'A'), UnicodeString()}) {
    p = FromKey(shortKey);
    EXPECT_EQ(p.Key, TGUID{});
    EXPECT_EQ(p.Value, u"");
  }
}
