/*
 * Writes small configuration files into a temporary folder, loads them and checks what the
 * process's settings then hold, including corrected, defaulted and ignored values. Load hands out
 * a reference to the settings, not a snapshot, so values should be checked before the next Load.
 * The tests at the end cover helpers that need no file: the locale for a localization, the
 * question for an interface and the default for an empty string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "FileSupport.h"
#include "iLocalization.h"
#include "iZALCrypt.h"
#include "iZRLSystem.h"
#include "uObjects.h"

namespace {

// Writes ZELVO.CFG into a temporary folder and loads it; the settings of
// the process are restored from the real folder afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  TTempFolder dir{"olvar-settings"};
  ~SettingsTest() override { ZvLoadHttpProxyConfig(); }
  const TZvFrameworkSettings& Load(const std::string& AText) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir.Path() + "ZELVO.CFG") << AText;
    LoadConfiguration(U16(dir.Path()));
    return ZvSettings();
  }
};

TEST_F(SettingsTest, CorrectionsAndDefaults) {
  // Out-of-range values are corrected, not refused: a record count of 5 is raised to 250, a wait
  // of -7 loses its sign, a byte count of -1 becomes 100000000, and an empty StorageFile becomes
  // "Storage".
  const auto& s = Load(
      "[Client]\nRestoreTransactionRecordCount=5\nPOSMaxWaitTime=-7\nLocal=0\nServerName=db01\n"
      "RestoreTransactionByteCount=-1\n[Server]\nStorageFile=\n");
  EXPECT_EQ(s.RestoreTransactionRecordCount, 250);
  EXPECT_EQ(s.POSMaxWaitTime, 7);
  EXPECT_FALSE(s.Local);
  EXPECT_EQ(s.ServerName, u"db01");
  EXPECT_EQ(s.StorageFile, u"Storage");
  EXPECT_EQ(s.RestoreTransactionByteCount, 100000000);
  // Keys absent from the file keep their defaults; the locale and the
  // storage library get theirs from the localization and the folder.
  EXPECT_TRUE(s.QueryCaching);
  EXPECT_EQ(s.SQLDataBlockSizeLimit, 4096);
  EXPECT_EQ(s.BusinessObjectEditLockTimeOut, 600000);
  EXPECT_EQ(s.Locale, u"cs_CZ.cp1250");
  EXPECT_EQ(s.StorageDLL, U16(dir.Path()) + u"ZvStg.dll");
  EXPECT_EQ(s.ServerRecvTimeout, 60000);
  EXPECT_EQ(s.RecvTimeout, -2);

  // 1000 is above the 250 of the first case and stays as written. The empty [Server] heading is
  // needed, for without it the file would be ignored.
  EXPECT_EQ(Load("[Client]\nRestoreTransactionRecordCount=1000\n[Server]\n").RestoreTransactionRecordCount, 1000);
}

TEST_F(SettingsTest, LocalInstallationUsesTheComputersName) {
  // Local=1 wins over the name given in the file: db01 is dropped for the computer's own name.
  const auto& s = Load("[Client]\nLocal=1\nServerName=db01\n[Server]\n");
  EXPECT_TRUE(s.Local);
  EXPECT_EQ(s.ServerName, ZRLSystem::GetHostComputerName());
  // An empty name also gives the computer's name.
  EXPECT_EQ(Load("[Client]\nLocal=0\nServerName=\n[Server]\n").ServerName, ZRLSystem::GetHostComputerName());
}

TEST_F(SettingsTest, FileWithoutBothSectionsOrNoFileChangesNothing) {
  // [Server] is missing here, so the whole file is ignored, its complete [HttpProxy] and
  // [Scripting] sections included.
  const auto& s = Load(
      "[Client]\nQueryCaching=0\nBusinessObjectEditLockTimeOut=5\n[HttpProxy]\nProxyServer=proxy\n"
      "[Scripting]\nAllowDeveloperScripting=1\n");
  EXPECT_TRUE(s.QueryCaching);
  EXPECT_EQ(s.SQLDataBlockSizeLimit, 4096);
  EXPECT_EQ(s.BusinessObjectEditLockTimeOut, 600000);
  EXPECT_EQ(s.HttpProxy.ProxyServer, u"");
  EXPECT_FALSE(s.AllowDeveloperScripting);
  EXPECT_FALSE(s.Local);

  std::remove((dir.Path() + "ZELVO.CFG").c_str());
  LoadConfiguration(U16(dir.Path()));
  EXPECT_FALSE(ZvSettings().Local);
  // Without a file the corrections do not run either: the name stays empty and is not replaced by
  // the computer's, and StorageDLL gets no folder.
  EXPECT_EQ(ZvSettings().ServerName, u"");
  EXPECT_EQ(ZvSettings().StorageFile, u"Storage");
  EXPECT_EQ(ZvSettings().StorageDLL, u"");
}

TEST_F(SettingsTest, ScrambledProxyPassword) {
  // Ten characters are scrambled and the first five come back; loading drops the other five. Text
  // that cannot be unscrambled gives an empty password and no exception, and without
  // ProxyPasswordType the text is taken as it stands.
  std::string scrambled = U8(ZALPassword::Scramble(u"heslo12345"));
  const auto& s = Load("[Client]\n[Server]\n[HttpProxy]\nProxyPasswordType=1\nProxyPassword=" + scrambled + "\n");
  EXPECT_EQ(s.HttpProxy.ProxyPassword, u"heslo");
  EXPECT_EQ(Load("[Client]\n[Server]\n[HttpProxy]\nProxyPasswordType=1\nProxyPassword=zz!\n").HttpProxy.ProxyPassword,
            u"");
  EXPECT_EQ(Load("[Client]\n[Server]\n[HttpProxy]\nProxyPassword=plain\n").HttpProxy.ProxyPassword, u"plain");
}

TEST(ObjectHelpers, DefaultServerLocaleByLocalization) {
  // Puts the Czech localization back even if the test is left by an exception; the expected locale
  // in the settings test above depends on it.
  struct Restore {
    ~Restore() { CFxLocalization::SetKind(CFxLocalization::lkCzech); }
  } restore;
  const std::pair<CFxLocalization::TKind, const char16_t*> cases[] = {
      {CFxLocalization::lkCzech, u"cs_CZ.cp1250"},
      {CFxLocalization::lkSlovak, u"sk_SK.cp1250"},
      {CFxLocalization::lkSwitzer, u"de_CH.utf8"}};
  for (auto [kind, locale] : cases) {
    CFxLocalization::SetKind(kind);
    EXPECT_EQ(GetDefaultServerLocale(), locale);
  }
}

struct IOne : public virtual IInterface {
  static constexpr TGUID IID{0x11111111, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
};
struct ITwo : public virtual IInterface {
  static constexpr TGUID IID{0x22222222, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
};
class TOne : public TInterfacedObject, public IOne {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IOne::IID) {
      // The caller receives a counted reference, so the count goes up before the pointer is handed
      // out. The cast matters because the result passes through void* and must be the address of
      // the IOne part.
      _AddRef();
      *obj = static_cast<IOne*>(this);
      return S_OK;
    }
    return TInterfacedObject::QueryInterface(iid, obj);
  }
};

TEST(ObjectHelpers, HasInterfaceLeavesTheCount) {
  IRef<IOne> one = MakeObj<TOne>();
  // The count is not reachable through IOne, hence the cast to the class itself.
  auto* obj = dynamic_cast<TOne*>(one.get());
  int32_t before = obj->RefCount();
  // A successful QueryInterface adds a reference, so the helper has to release it; otherwise each
  // question would keep the object alive for good.
  EXPECT_TRUE(ZvHasInterface(one, IOne::IID));
  EXPECT_EQ(obj->RefCount(), before);
  EXPECT_FALSE(ZvHasInterface(one, ITwo::IID));
  EXPECT_EQ(obj->RefCount(), before);
  EXPECT_THROW(ZvHasInterface(nullptr, IOne::IID), EAssertionFailed);
}

// Only a string of length zero is replaced; a single blank counts as a value.
TEST(ObjectHelpers, DefaultStringDoesNotTrim) {
  EXPECT_EQ(DefaultString(u"", u"x"), u"x");
  EXPECT_EQ(DefaultString(u" ", u"x"), u" ");
}

}  // namespace
