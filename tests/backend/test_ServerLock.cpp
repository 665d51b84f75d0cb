// The server-lock handle against the test lock service.
#include <gtest/gtest.h>

#include "GuidUtils.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "iGenericsCollectionsFactory.h"
#include "iZALJclUtils.h"
#include "iZRLGuids.h"
#include "uServerLock.h"

namespace {
const TGUID kLock{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
// The two connections differ only in their last byte, so a key built from part of the GUID would
// mix them up.
const TGUID kConn1{0xAAAAAAAA, 0x1, 0x2, {0, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kConn2{0xAAAAAAAA, 0x1, 0x2, {0, 0, 0, 0, 0, 0, 0, 2}};

class ServerLock : public ::testing::Test {
 protected:
  void SetUp() override { app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory)); }
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  // All handles made from one context reach this same service, which lets the tests see how they
  // affect each other.
  TTestLockService& service() { return *factory->LockService; }
};

IRef<IZvStringSet> Set(std::initializer_list<UnicodeString> AKeys) {
  auto s = CFxHashSetFactory<UnicodeString>::New(0);
  for (auto& k : AKeys) s->Add(k);
  return s;
}
}  // namespace

TEST_F(ServerLock, ServiceKeys) {
  TZvServerLock a(kLock, kConn1, 30, app.Context());
  TZvServerLock b(kLock, kConn2, 30, app.Context());
  // The service sees one flat key: packed lock GUID, packed connection GUID, then the caller's
  // key. This is why a and b can both hold "K" below.
  EXPECT_EQ(a.ServiceKey(u"K"), ZRLGuid::Pack(kLock) + ZRLGuid::Pack(kConn1) + u"K");
  EXPECT_NE(a.ServiceKey(u"K"), b.ServiceKey(u"K"));
  EXPECT_TRUE(a.Acquire(u"K"));
  EXPECT_EQ(service().LastTimeOut, 30);
  EXPECT_TRUE(b.Acquire(u"K"));
  TZvLockInfo info;
  // A second Acquire by the same handle is refused too; a lock is not counted. Acquire passes the
  // release flag as true and AcquireWA as false.
  EXPECT_FALSE(a.Acquire(u"K", info));
  EXPECT_TRUE(service().LastReleaseFlag);
  EXPECT_FALSE(a.AcquireWA(u"K", info));
  EXPECT_FALSE(service().LastReleaseFlag);
  EXPECT_TRUE(a.IsAcquired(u"K"));
  // Releases with the GUID that the refused attempts reported in info.
  a.Release(u"K", info.GUID);
  EXPECT_FALSE(a.IsAcquired(u"K"));
  EXPECT_TRUE(b.IsAcquired(u"K"));

  EXPECT_FALSE(a.IsAnyAcquired(u""));
  // An empty key leaves only the prefix, so the question covers every key of this lock and
  // connection. The text "IsAnyLocked " accounts for the 12 characters added below.
  EXPECT_EQ(service().Calls.back(), u"IsAnyLocked " + ZRLGuid::Pack(kLock) + ZRLGuid::Pack(kConn1));
  EXPECT_EQ(service().Calls.back().size(), 12u + TZvServerLock::KeyPrefixLength);
  EXPECT_TRUE(b.IsAnyAcquired(u""));
  b.ReleaseAll();
  EXPECT_TRUE(service().Locks.empty());
}

TEST_F(ServerLock, SetsAnswerTheCallersKeys) {
  TZvServerLock a(kLock, kConn1, 0, app.Context());
  TZvServerLock other(kLock, kConn2, 0, app.Context());
  EXPECT_TRUE(other.Acquire(u"x"));
  EXPECT_TRUE(a.Acquire(u"y"));
  // The service answers the keys it took; the handle strips its prefix.
  IRef<IZvStringSet> got = a.Acquire(Set({u"x", u"y", u"z"}));
  EXPECT_EQ(got->GetCount(), 2);
  EXPECT_TRUE(got->Contains(u"x"));
  EXPECT_TRUE(got->Contains(u"z"));
  a.Release(Set({u"x", u"z"}));
  EXPECT_FALSE(a.IsAcquired(u"x"));
  EXPECT_TRUE(other.IsAcquired(u"x"));
}

TEST_F(ServerLock, LocalFileAccess) {
  // The first two attempts are refused and the third succeeds, hence 3 lock calls but a single run
  // of the procedure.
  service().RefuseCount = 2;
  int runs = 0;
  TZvServerLock::ClientAccessToLocalFile(u"C:\\data\\a.txt", [&] { ++runs; }, app.Context());
  EXPECT_EQ(runs, 1);
  // The null GUID stands in the place of the connection, so all connections compete for the same
  // key. The computer name keeps equal paths on different machines apart.
  UnicodeString key = ZRLGuid::Pack(TZvServerLock::LocalFileLockID) + ZRLGuid::NullPacked() +
                      ZALJclUtils::GetLocalComputerName() + u" C:\\data\\a.txt";
  EXPECT_EQ(service().LockCalls, 3);
  EXPECT_EQ(service().LastTimeOut, -1);
  EXPECT_EQ(service().Calls.back(), u"Unlock " + key);
  // An error inside the procedure reaches the caller, and the lock is released first: the second
  // unlock belongs to this call.
  EXPECT_THROW(TZvServerLock::ClientAccessToLocalFile(u"b", [] { throw TError(u"inside"); }, app.Context()), TError);
  EXPECT_EQ(service().UnlockCalls, 2);
  EXPECT_TRUE(service().Locks.empty());
}

TEST(ServerLockCreate, NeedsTheLockService) {
  TTestAppContext empty;
  EXPECT_THROW(TZvServerLock(kLock, kConn1, 0, empty.Context()), EInvalidCast);
  // A factory that knows no lock service.
  class TNoLocks : public TTestObjectFactory {
   public:
    // The factory is found but returns nil for the service. The constructor raises the same
    // EInvalidCast as it does without any factory.
    IRef<IInterface> CreateObject(const TGUID&) override { return nullptr; }
  };
  TTestAppContext app;
  app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(MakeObj<TNoLocks>()));
  EXPECT_THROW(TZvServerLock(kLock, kConn1, 0, app.Context()), EInvalidCast);
}
