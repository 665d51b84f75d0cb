/*
 * Exercises the per-thread registration of a client's language and the one-time filling of a
 * language branch in the local storage. The base fixture takes the calling thread's entry away and
 * switches the mode off after a test, because both outlive the test object. The derived fixture
 * hangs a test factory into an application context, so the instrumentation reaches a storage and a
 * lock service whose contents and calls can be read. Tests that expect loaded data register a
 * foreign language first, then write the storage file, then run the instrumentation.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "TestBackend.h"
#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iZRLGuids.h"
#include "iZRLProperties.h"
#include "iZRLSystem.h"
#include "iZRLZelvoEnv.h"
#include "uNonNativeClient.h"

namespace {

// The clean-up sits in the destructor, so it also runs when a fatal assertion has left the test
// body early. For derived fixtures it runs after their own destructor.
struct NonNativeClients : ::testing::Test {
  ~NonNativeClients() override {
    CFxNonNativeClient::DeleteClient();
    CFxNonNativeClient::SetNonNativeModeForTesting(false);
  }
  // Counts the entries of all threads, not just the caller's, and therefore reads the list between
  // Lock and Unlock. Unlock is called by hand, so a return added between the two would leave the
  // lock held.
  static int Registered() {
    CFxNonNativeClient::Lock();
    int n = CFxNonNativeClient::List()->Count();
    CFxNonNativeClient::Unlock();
    return n;
  }
};

TEST_F(NonNativeClients, RegisterPerThread) {
  const UnicodeString user = CFxUserLang::UserLanguage();
  EXPECT_FALSE(CFxNonNativeClient::IsNonNativeClient());
  EXPECT_EQ(CFxNonNativeClient::ClientLanguage(), user);
  CFxNonNativeClient::DeleteClient();  // no entry: nothing
  // Registering the user's own language makes no entry, hence the count of 0 below.
  CFxNonNativeClient::SetClientLanguage(user);
  EXPECT_EQ(Registered(), 0);

  CFxNonNativeClient::SetClientLanguage(u"en");
  // The first language wins: after "en" the call with "de" neither adds a second entry nor
  // replaces the first, as the "en" further down shows.
  CFxNonNativeClient::SetClientLanguage(u"de");
  EXPECT_TRUE(CFxNonNativeClient::IsNonNativeClient());
  EXPECT_EQ(Registered(), 1);
  // The mode is off: the user language all the same.
  EXPECT_EQ(CFxNonNativeClient::ClientLanguage(), user);
  // The mode affects only which language is answered. IsNonNativeClient was already true above
  // with the mode off.
  CFxNonNativeClient::SetNonNativeModeForTesting(true);
  EXPECT_EQ(CFxNonNativeClient::ClientLanguage(), u"en");

  // Another thread is another client; its entry goes when it ends.
  bool otherSeesMine = true;
  UnicodeString otherLanguage;
  // The flag starts as true, so a false can only come from the thread's own question. The mode set
  // by the main thread holds here too, for "sk" comes back without switching it on again.
  // FinalizeThreadVars has to run inside the thread, as it works on that thread's variables; the
  // count of 1 after the join shows that the "sk" entry went with it.
  std::thread t([&] {
    otherSeesMine = CFxNonNativeClient::IsNonNativeClient();
    CFxNonNativeClient::SetClientLanguage(u"sk");
    otherLanguage = CFxNonNativeClient::ClientLanguage();
    FinalizeThreadVars();
  });
  // The thread writes the captured variables by reference, so they are read only after the join.
  t.join();
  EXPECT_FALSE(otherSeesMine);
  EXPECT_EQ(otherLanguage, u"sk");
  EXPECT_EQ(Registered(), 1);
  CFxNonNativeClient::DeleteClient();
  EXPECT_FALSE(CFxNonNativeClient::IsNonNativeClient());
  EXPECT_EQ(CFxNonNativeClient::ClientLanguage(), user);
}

struct Instrumentation : NonNativeClients {
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  // The branch is named by the user's language, not by the "en" that the tests register; the mode
  // stays off in these tests, and ClientLanguage then answers the user language.
  UnicodeString key = u"\\LANG\\" + CFxUserLang::UserLanguage();
  Instrumentation() { app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory)); }
  // Only a file that ShipStorageFile made is removed; one that was in the package folder before
  // stays.
  ~Instrumentation() override {
    if (shipped) std::remove(U8(file).c_str());
  }
  TTestStorageData& local() { return *factory->LocalStorage; }
  // The shipped storage file in the package folder, with one site.
  void ShipStorageFile() {
    // The file is built from a storage of its own, so the site can reach the factory's local
    // storage only by being loaded.
    auto source = MakeObj<TTestStorageData>();
    source->Put(ROOT, u"\\SITES\\X", u"Data", Variant(u"site"));
    TTestStorage s(source, false);
    ASSERT_TRUE(s.OpenKey(u"\\", false));
    // Set before saving, so that a file left by a failed save is removed as well.
    shipped = true;
    ASSERT_TRUE(s.SaveKey(file));
  }
  UnicodeString file = ZRLZelvoEnv::ZRLPackagePath() + u"Storage.stf";
  bool shipped = false;
};

// With no language registered the call returns before it takes a lock or makes a storage.
TEST_F(Instrumentation, NativeClientsTouchNothing) {
  CFxNonNativeClient::TestInstrumentedStorage(app.Context());
  EXPECT_EQ(factory->LockService->LockCalls, 0);
  EXPECT_EQ(factory->StoragesMade, 0);
}

TEST_F(Instrumentation, ForeignClientFillsTheLanguageBranchOnce) {
  CFxNonNativeClient::SetClientLanguage(u"en");
  // Stops the test before ShipStorageFile could overwrite a file already there and have the
  // destructor delete it.
  ASSERT_FALSE(std::filesystem::exists(U8(file))) << "a Storage.stf is in the way";
  ShipStorageFile();
  CFxNonNativeClient::TestInstrumentedStorage(app.Context());
  EXPECT_EQ(local().LastLoadKeyFile, file);
  // The file's \SITES\X lands below the language branch, so the shipped paths are relative to the
  // key it is loaded into.
  EXPECT_EQ(local().Get(ROOT, key + u"\\SITES\\X", u"Data").AsString(), u"site");
  EXPECT_EQ(local().Get(ROOT, key, u"MachineName").AsString(), ZRLSystem::GetMachineName());
  EXPECT_EQ(local().Get(ROOT, key, u"InstrumentedBy").AsString(), ZRLSystem::GetUserName());
  EXPECT_FALSE(local().Get(ROOT, key, u"InstrumentedAt").AsString().empty());
  // Under the instrumentation lock, keyed by the computer's name, released.
  ASSERT_EQ(factory->LockService->Calls.size(), 2u);
  UnicodeString lockKey = ZRLGuid::Pack(CFxNonNativeClient::InstrumentationLockID) + ZRLGuid::Pack(TGUID()) +
                          ZRLSystem::GetMachineName();
  EXPECT_EQ(factory->LockService->Calls[0], u"Lock " + lockKey);
  EXPECT_EQ(factory->LockService->Calls[1], u"Unlock " + lockKey);
  EXPECT_EQ(factory->LockService->LastTimeOut, -1);

  // The branch exists now: nothing is loaded again.
  int loads = local().Calls("LoadKey");
  CFxNonNativeClient::TestInstrumentedStorage(app.Context());
  EXPECT_EQ(local().Calls("LoadKey"), loads);
}

TEST_F(Instrumentation, TheLockGoesAlsoWhenLoadingFails) {
  CFxNonNativeClient::SetClientLanguage(u"en");
  local().FailOn("LoadKey", u"broken file");
  EXPECT_THROW(CFxNonNativeClient::TestInstrumentedStorage(app.Context()), Exception);
  EXPECT_EQ(factory->LockService->UnlockCalls, 1);
  EXPECT_TRUE(factory->LockService->Locks.empty());
  // A refused lock is not tested: the instrumentation runs all the same.
  local().StopFailing();
  // The failed run has already counted a LoadKey; without the reset the expected 1 would be 2.
  local().ResetCalls();
  factory->LockService->RefuseCount = 1;
  ShipStorageFile();
  CFxNonNativeClient::TestInstrumentedStorage(app.Context());
  EXPECT_EQ(local().Calls("LoadKey"), 1);
  EXPECT_EQ(local().Get(ROOT, key + u"\\SITES\\X", u"Data").AsString(), u"site");
}

// An existing branch is what keeps later clients from loading, so a branch left behind by a
// failure would stay unfilled for good. Both kinds of failure, the false answer and the exception,
// must therefore take the key away again.
TEST_F(Instrumentation, ABranchThatFailedToLoadIsNotKeptAndTheNextClientFillsIt) {
  CFxNonNativeClient::SetClientLanguage(u"en");
  ASSERT_FALSE(std::filesystem::exists(U8(file))) << "a Storage.stf is in the way";
  // The file is missing (the storage answers false), then it raises.
  CFxNonNativeClient::TestInstrumentedStorage(app.Context());
  EXPECT_FALSE(local().Has(ROOT, key));
  local().FailOn("LoadKey", u"broken file");
  EXPECT_THROW(CFxNonNativeClient::TestInstrumentedStorage(app.Context()), Exception);
  EXPECT_FALSE(local().Has(ROOT, key));
  local().StopFailing();
  ShipStorageFile();
  CFxNonNativeClient::TestInstrumentedStorage(app.Context());
  EXPECT_EQ(local().Get(ROOT, key + u"\\SITES\\X", u"Data").AsString(), u"site");
  EXPECT_EQ(local().Get(ROOT, key, u"MachineName").AsString(), ZRLSystem::GetMachineName());
}

}  // namespace
