// The record's edit lock through the business object: two sessions on the
// SQLite test database, served by the test lock service, and the check
// the validation makes with it.
#include <gtest/gtest.h>

#include <fstream>

#include "BusObjSupport.h"
#include "FileSupport.h"
#include "iDateTime.h"
#include "uObjects.h"

namespace {

// All bits set: the identity a new record's object holds after Acquire. It differs from TGUID{},
// which stands for no lock, so a new object that was locked can be told from one that was not.
constexpr TGUID kFull{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

// Two object spaces, each its own session, over the table FIRMA.
class BoEditLock : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    lock().ByLockName = true;
    lock().CreatedAt = 46000.5;
    // Both spaces answer with the same central cache but stay separate sessions, so a lock taken
    // through first is foreign to second. The callback captures the fixture, so the spaces must
    // not outlive it.
    for (IRef<TZvObjectSpace>* os : {&first, &second}) {
      *os = OpenSpace();
      (*os)->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
      ZvTestDefineFirmTable(SQL(*os));
    }
  }
  void TearDown() override {
    first = second = nullptr;
    LoadConfiguration(U16(dir.Path()));  // no file: the defaults again
    BusObjFixture::TearDown();
  }
  TTestLockService& lock() { return *factory->LockService; }
  IRef<TTestFirm> Loaded(const IRef<TZvObjectSpace>& AOs) {
    IRef<TTestFirm> f(dynamic_cast<TTestFirm*>(AOs->CreateObject(kTestFirmClass).get()));
    f->Load(u"0000000107", nullptr);
    return f;
  }
  static IRef<IZvBusinessObjectEditLock> EL(const IRef<TTestFirm>& AFirm) {
    return Supports<IZvBusinessObjectEditLock>(IRef<IZvBusinessObject>(AFirm.get()));
  }
  // A validation of a changed record (an unchanged one is not checked).
  static bool Check(const IRef<TTestFirm>& AFirm) {
    // Each call appends one more x, so the code differs from the last one even on a second check
    // of the same object: A becomes Ax, then Axx. Without a change the expected refusals would not
    // come.
    AFirm->SetFieldValueAsString(u"Code", AFirm->GetFieldValueAsString(u"Code") + u"x");
    return AFirm->Validate();
  }
  static UnicodeString Errors(const IRef<TTestFirm>& AFirm) {
    TStringList l;
    AFirm->GetValidateErrors(&l);
    return l.Text();
  }
  IRef<TZvObjectSpace> first, second;
  TTempFolder dir{"olvar-bo-editlock"};
  const UnicodeString at = CFxDateTime::ToStr(46000.5);
};

}  // namespace

TEST_F(BoEditLock, NewObjectNeedsNoLock) {
  IRef<TTestFirm> f(dynamic_cast<TTestFirm*>(first->CreateObject(kTestFirmClass).get()));
  f->New();
  TZvLockInfo info;
  ASSERT_TRUE(EL(f)->Acquire(info));
  EXPECT_EQ(f->GetInternalLockInfoGUID(), kFull);
  EXPECT_TRUE(EL(f)->IsAcquired());
  EXPECT_TRUE(lock().Calls.empty());
  EXPECT_TRUE(f->InternalValidateEditLock());
  EL(f)->Release();
  EXPECT_EQ(f->GetInternalLockInfoGUID(), TGUID{});
  EXPECT_TRUE(lock().Calls.empty());
}

TEST_F(BoEditLock, OwnLockPassesAndTheOtherSessionIsRefused) {
  lock().UserName = u"Jan Novák";
  lock().KvorLoginUserName = u"novak";
  IRef<TTestFirm> mine = Loaded(first), theirs = Loaded(second);
  TZvLockInfo info;
  ASSERT_TRUE(EL(mine)->Acquire(info));
  EXPECT_NE(mine->GetInternalLockInfoGUID(), TGUID{});
  EXPECT_EQ(mine->GetInternalLockInfoGUID(), info.GUID);
  TGUID held;
  ASSERT_TRUE(EL(theirs)->IsAcquired(held));
  EXPECT_EQ(held, info.GUID);
  EXPECT_TRUE(Check(mine));

  TZvLockInfo holder;
  EXPECT_FALSE(EL(theirs)->Acquire(holder));
  EXPECT_EQ(holder.KvorLoginUserName, u"novak");
  EXPECT_EQ(theirs->GetInternalLockInfoGUID(), TGUID{});
  EXPECT_FALSE(Check(theirs));
  EXPECT_EQ(Errors(theirs), u"Unknown=Záznam opravuje uživatel novak od " + at + u".\r\n");

  // Without a user name only the time is told.
  lock().Locks.begin()->second.UserName = u"";
  // The login name is still set in the stored lock. The emptied UserName alone selects the text
  // without a name, although the text with a name shows the login name.
  EXPECT_FALSE(Check(theirs));
  EXPECT_EQ(Errors(theirs), u"Unknown=Na záznamu probíhá od " + at + u" oprava.\r\n");

  EL(mine)->Release();
  EXPECT_EQ(mine->GetInternalLockInfoGUID(), TGUID{});
  // A negative answer also clears the output: held still carried the first session's GUID and must
  // come back as TGUID{}. The next check passes without a lock of its own, since a free record is
  // enough.
  EXPECT_FALSE(EL(theirs)->IsAcquired(held));
  EXPECT_EQ(held, TGUID{});
  EXPECT_TRUE(Check(theirs));
}

TEST_F(BoEditLock, LockTakenOverIsReported) {
  IRef<TTestFirm> mine = Loaded(first);
  TZvLockInfo info;
  ASSERT_TRUE(EL(mine)->Acquire(info));
  // Another session takes the lock over: a new identity, another owner.
  IRef<TTestFirm> theirs = Loaded(second);
  // Releasing by GUID frees the lock at the service but leaves the object's own identity in place.
  // With that old identity still held, the check reports a takeover and not an edit by another
  // user.
  EL(mine)->Release(info.GUID);
  EXPECT_EQ(mine->GetInternalLockInfoGUID(), info.GUID);
  lock().UserName = u"Jan Novák";
  lock().KvorLoginUserName = u"novak";
  ASSERT_TRUE(EL(theirs)->Acquire(info));
  EXPECT_FALSE(Check(mine));
  EXPECT_EQ(Errors(mine), u"Unknown=Opravu záznamu převzal uživatel novak od " + at + u".\r\n");
  lock().Locks.begin()->second.UserName = u"";
  EXPECT_FALSE(Check(mine));
  EXPECT_EQ(Errors(mine), u"Unknown=Oprava záznamu byla převzata v " + at + u".\r\n");
  EXPECT_TRUE(Check(theirs));
}

TEST_F(BoEditLock, ConfigurationOwnerAndFailingRelease) {
  IRef<TTestFirm> mine = Loaded(first), theirs = Loaded(second);
  TZvLockInfo info;
  ASSERT_TRUE(EL(mine)->Acquire(info));
  // An object bound from an owner's moniker is not checked.
  IRef<TTestFirm> owner = Loaded(second);
  theirs->SetUpMonikerClient(owner.get());
  EXPECT_TRUE(theirs->InternalValidateEditLock());
  theirs->SetUpMonikerClient(nullptr);
  EXPECT_FALSE(theirs->InternalValidateEditLock());

  // Pessimistic locking off: the server is not asked.
  std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\nPessimisticEditLock=0\n[Server]\nPort=8090\n";
  // The temporary stream above is destroyed at the end of its statement, so the file is flushed
  // and closed before it is read here.
  LoadConfiguration(U16(dir.Path()));
  ASSERT_FALSE(ZvSettings().PessimisticEditLock);
  // The first session still holds the lock, so the pass below comes from the setting alone; the
  // unchanged call count shows that the service was not asked.
  size_t calls = lock().Calls.size();
  EXPECT_TRUE(theirs->InternalValidateEditLock());
  EXPECT_EQ(lock().Calls.size(), calls);
  std::remove((dir.Path() + "ZELVO.CFG").c_str());

  // The object forgets its lock also when the server refuses the release.
  lock().FailUnlock = true;
  EXPECT_THROW(EL(mine)->Release(), Exception);
  EXPECT_EQ(mine->GetInternalLockInfoGUID(), TGUID{});
}

TEST_F(BoEditLock, WithoutWaitingUsesTheTextKey) {
  IRef<TTestFirm> mine = Loaded(first), theirs = Loaded(second);
  IRef<IZvWABusinessObjectEditLock> wa = Supports<IZvWABusinessObjectEditLock>(IRef<IZvBusinessObject>(mine.get()));
  ASSERT_TRUE(wa);
  TZvLockInfo info;
  ASSERT_TRUE(wa->AcquireWA(info));
  // This way of locking leaves the object's lock identity at zero; the caller learns the lock from
  // info. The key is text: the packed class ID followed by the record's ID, here 0000000107.
  EXPECT_EQ(mine->GetInternalLockInfoGUID(), TGUID{});
  EXPECT_TRUE(lock().Calls.back().ends_with(ZRLGuid::Pack(kTestFirmClass) + u"0000000107"));
  TZvLockInfo holder;
  EXPECT_FALSE(Supports<IZvWABusinessObjectEditLock>(IRef<IZvBusinessObject>(theirs.get()))->AcquireWA(holder));
  EXPECT_EQ(holder.GUID, info.GUID);
}
