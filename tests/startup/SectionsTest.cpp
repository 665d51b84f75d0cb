// The section reader, the section base's loading rules and log, and the
// client, framework and telemetry sections over test files.
#include <thread>

#include "StartupSupport.h"
#include "StringList.h"
#include "iZRLZelvoEnv.h"
#include "iZelvoCfg.h"
#include "uCfgReaderACe.h"
#include "uZelvoClientACe.h"
#include "uZelvoSectionsACe.h"
#include "uZelvoTelemetryACe.h"

namespace {

TJournal* gACeLines = nullptr;
void CaptureACeLine(TZvCustomLog*, int, const UnicodeString& AText) { gACeLines->push_back(S8(AText)); }

// A fresh context, "ZELVO.CFG" looked for in a test folder, and the lines
// of the extensions' log captured.
struct Sections : FreshContext {
  TTempFolder dir{"olvar-sections"};
  TJournal lines;
  Sections() {
    CFxZelvoCfg::SetFolder(UTF8ToString(dir.Path()));
    gACeLines = &lines;
    ZvSetACeLogSupport(reinterpret_cast<TZvCustomLog*>(&lines), &CaptureACeLine);
  }
  ~Sections() override {
    CFxZelvoCfg::SetFolder(u"");
    uAppContextExtFinalization();
    uAppContextExtInitialization();
  }
  void Cfg(const std::string& AText) { std::ofstream(dir.Path() + "ZELVO.CFG") << AText; }
  // A new extension of class T, registered and reached through the context.
  template <class I, class T>
  IRef<I> Ext() {
    Supports<IZvApplicationContextInternals>(AppContext())->RegisterExtension(I::IID, MakeObj<T>());
    return ZvGetExtension<I>(AppContext());
  }
  // The lines between the two "-----" lines of LogConfiguration.
  TJournal Values() const {
    TJournal r;
    int seps = 0;
    for (const auto& l : lines) {
      if (l == "-----") ++seps;
      else if (seps == 1) r.push_back(l);
    }
    return r;
  }
};

TEST_F(Sections, ReaderNumbersBoundsAndKeys) {
  Cfg("[S]\nZero=0\nBig=99\nHex=0x1F\nDollar=$1F\nText=x\nShort=0x\nFlag=7\nOff=0\n");
  auto reader = MakeObj<TZvSettingsReader>();
  reader->Open(UTF8ToString(dir.Path() + "ZELVO.CFG"), u"S");
  struct {
    const char16_t* key;
    int32_t def, expected;
  } plain[] = {{u"Hex", 0, 31}, {u"Dollar", 0, 31}, {u"Text", 4, 4}, {u"Short", 4, 4}, {u"Missing", 6, 6}};
  for (const auto& c : plain) EXPECT_EQ(reader->ReadInteger(c.key, c.def), c.expected) << S8(c.key);
  EXPECT_EQ(reader->ReadInteger(u"Zero", 1, 10, 5), 1);
  EXPECT_EQ(reader->ReadInteger(u"Big", 1, 10, 5), 10);
  EXPECT_EQ(reader->ReadInteger(u"Missing", 1, 10, 0), 1);  // the default is clamped too
  EXPECT_TRUE(reader->ReadBool(u"Flag", false));
  EXPECT_FALSE(reader->ReadBool(u"Off", true));
  EXPECT_TRUE(reader->ReadBool(u"Missing", true));
  TStringList keys;
  reader->ReadSection(keys);
  EXPECT_EQ(keys.Count(), 8);
  EXPECT_EQ(S8(keys.Get(3)), "Dollar");
  EXPECT_THROW(reader->Open(u"other", u"S"), EAssertionFailed);
}

TEST_F(Sections, WithoutTheFileDefaultsStandAndAreLogged) {
  auto client = Ext<IZvZelvoClientACe, TZvZelvoClientACE>();
  EXPECT_TRUE(client->GetLocal());
  EXPECT_EQ(client->GetLimitForUseSeldat(), 200);
  EXPECT_EQ(S8(client->GetServerName()), "localhost");
  EXPECT_EQ(client->GetNPSMinMinToShowOtherQuestion(), 259200);
  EXPECT_EQ(client->GetIdleMinutToTest(), -1);
  EXPECT_EQ(client->ScriptingStackCount(), 1000);
  EXPECT_EQ(client->GetDBExportThreadCount(), static_cast<int32_t>(std::thread::hardware_concurrency()));
  Supports<IZvCfgSectionACe>(client)->LogConfiguration();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "LogConfiguration()");
  EXPECT_EQ(lines[1], "FileName: " + dir.Path() + "ZELVO.CFG");
  EXPECT_EQ(lines[2], "Section: Client");
  TJournal values = Values();
  ASSERT_EQ(values.size(), 32u);
  EXPECT_EQ(values[0], "Local: Ano");
  EXPECT_EQ(values[1], "HelpUrl: ");
  EXPECT_EQ(values[3], "UseCzechCollate: Ne");
  EXPECT_EQ(values.back(), "PreviewWithoutPrinter: Ne");
  EXPECT_EQ(lines.back(), "");  // the empty leave line
}

TEST_F(Sections, ClientValuesFromTheFile) {
  struct {
    const char* scaleUI;
    bool expected;
  } cases[] = {{"0", false}, {"7", true}, {"x", true}};
  for (const auto& c : cases) {
    Cfg(std::string("[Client]\nScaleUI=") + c.scaleUI + "\nIdleMinutToTest=5\nLimitForUseSeldat=-5\nServerName=srv\n");
    auto client = MakeObj<TZvZelvoClientACE>();
    Supports<IZvApplicationContextExtensionInternals>(client)->Init(AppContext());
    EXPECT_EQ(client->GetScaleUI(), c.expected) << c.scaleUI;
    EXPECT_EQ(client->GetIdleMinutToTest(), 5);
    EXPECT_EQ(client->GetLimitForUseSeldat(), -5);  // no bounds
  }
}

// A section whose defaults can be made to fail.
class TFlakySection : public TZvZelvoConfigSectionACe, public virtual IZvCfgSectionACe {
 public:
  static inline bool Fail = false;
  static inline int Defaults = 0;
  int32_t Value() { return Get(fValue); }

 protected:
  void SetDefaultValues() override {
    ++Defaults;
    if (Fail) throw EConvertError(u"first");
    fValue = 1;
  }
  void LoadSection(const IRef<IZvSectionReader>& AReader) override { ReadKey(AReader, u"Value", fValue); }
  void FillSectionNames(std::vector<UnicodeString>& ANames) override {
    ANames.push_back(u"A");
    ANames.push_back(u"B");  // read after A: overrides it
  }

 private:
  int32_t fValue = 0;
};

TEST_F(Sections, FailedLoadIsWrappedAndTriedAgain) {
  Cfg("[A]\nValue=2\n[B]\nValue=3\n");
  TFlakySection::Fail = false;
  auto s = MakeObj<TFlakySection>();
  Supports<IZvApplicationContextExtensionInternals>(s)->Init(AppContext());
  TFlakySection::Fail = true;
  EXPECT_RAISES(s->Value(), ECfgReaderACe,
                u"Nelze načíst konfiguraci.\r\nNelze nastavit výchozí hodnoty.\r\nfirst");
  TFlakySection::Fail = false;
  int before = TFlakySection::Defaults;
  EXPECT_EQ(s->Value(), 3);
  EXPECT_EQ(TFlakySection::Defaults, before + 1);
  EXPECT_EQ(s->Value(), 3);  // loaded once
  EXPECT_EQ(TFlakySection::Defaults, before + 1);
  // Another file, then back to the default one.
  std::ofstream(dir.Path() + "other.cfg") << "[A]\nValue=7\n";
  s->Reload(UTF8ToString(dir.Path() + "other.cfg"));
  EXPECT_EQ(s->Value(), 7);
  s->Reload(u"");
  EXPECT_EQ(s->Value(), 3);
  // A failure at construction raises the inner message alone.
  TFlakySection::Fail = true;
  EXPECT_RAISES(MakeObj<TFlakySection>(), ECfgReaderACe, u"Nelze nastavit výchozí hodnoty.\r\nfirst");
  TFlakySection::Fail = false;
}

TEST_F(Sections, UnusedNumbersAreClamped) {
  struct {
    const char* cfg;
    int32_t clean, maxProcessed, tryInterval;
  } cases[] = {{"CleanInterval=5\nMaxProcessed=0\n", 10, 1, 30},
               {"CleanInterval=abc\nMaxProcessed=7\nNewOrdNumberTryInterval=-3\n", 20, 7, 1},
               {"", 20, 20, 30}};
  for (const auto& c : cases) {
    Cfg(std::string("[UnusedNumbers]\n") + c.cfg);
    auto u = MakeObj<TZvZelvoUnusedNumbersACe>();
    Supports<IZvApplicationContextExtensionInternals>(u)->Init(AppContext());
    EXPECT_EQ(u->CleanInterval(), c.clean) << c.cfg;
    EXPECT_EQ(u->MaxProcessed(), c.maxProcessed) << c.cfg;
    EXPECT_EQ(u->NewOrdNumberTryInterval(), c.tryInterval) << c.cfg;
  }
  Cfg("[UnusedNumbers]\nMaxProcessed=3\n");
  auto u = Ext<IZvZelvoUnusedNumbersACe, TZvZelvoUnusedNumbersACe>();
  Supports<IZvCfgSectionACe>(u)->LogConfiguration();
  EXPECT_EQ(Values(), (TJournal{"CleanInterval: 20", "CleanCorrectedTimeDelta: 30"}));
}

TEST_F(Sections, BusinessIntelligenceProtocolPathAndServer) {
  struct {
    const char* protocol;
    const char* path;
    const char* expProtocol;
    const char* expPath;
  } cases[] = {{" HTTPS ", "/bi", "https", "bi/"}, {"ftp", "//bi/", "http", "/bi/"},
               {"http", "/", "http", ""},         {"Http", "   ", "http", ""}};
  for (const auto& c : cases) {
    Cfg(std::string("[KvorBI]\nProtocol=") + c.protocol + "\nPath=" + c.path + "\n");
    auto bi = MakeObj<TZvZelvoBIACE>();
    Supports<IZvApplicationContextExtensionInternals>(bi)->Init(AppContext());
    EXPECT_EQ(S8(bi->GetProtocol()), c.expProtocol) << c.protocol;
    EXPECT_EQ(S8(bi->GetServerPath()), c.expPath) << c.path;
  }
  Cfg("[Client]\nServerName=srv\n[KvorBI]\nServerName=\n");
  Ext<IZvZelvoClientACe, TZvZelvoClientACE>();
  auto bi = Ext<IZvZelvoBIACe, TZvZelvoBIACE>();
  EXPECT_EQ(S8(bi->GetServer()), "http://srv:8081/");
  EXPECT_EQ(S8(bi->GetJREPath()), "jre.win\\");
}

TEST_F(Sections, BuildInformationWithAndWithoutHotFix) {
  auto info = Ext<IZvBuildInfoACe, TZvBuildInfoACe>();
  EXPECT_FALSE(info->HasHotfix());
  EXPECT_EQ(S8(info->VersionStringWithHotFix()), "24.0.11");
  EXPECT_EQ(S8(info->BuildConfiguration()), "release");
  EXPECT_EQ(S8(info->GetNationalLocalization()), "CZ");
  Supports<IZvCfgSectionACe>(info)->LogConfiguration();
  const std::string module = S8(ZRLZelvoEnv::ModuleFileName());
  EXPECT_EQ(lines[1], "FileName: " + module.substr(0, module.rfind('/') + 1) + "ServicePack.ver");
  std::ofstream(dir.Path() + "ServicePack.ver") << "[SERVICEPACK]\nVersion=3\n";
  Supports<IZvCfgSectionACe>(info)->Reload(UTF8ToString(dir.Path() + "ServicePack.ver"));
  EXPECT_TRUE(info->HasHotfix());
  EXPECT_EQ(S8(info->VersionStringWithHotFix()), "24.0.11.3");
  EXPECT_EQ(S8(info->VersionString()), "24.0.11");
}

TEST_F(Sections, TelemetryDefaultsAndWhatCountsAsChanged) {
  auto t = Ext<IZvZelvoTelemetryACe, TZvZelvoTelemetryACe>();
  EXPECT_TRUE(t->IsSetDefaultValues());
  EXPECT_EQ(t->GetTimer(), 60);
  EXPECT_EQ(t->GetInterval(tmCrashInfo), 60);
  EXPECT_EQ(t->GetInterval(tmOSVersion), 600);
  EXPECT_EQ(t->GetAppServerConnectionsLogMaxTimeToSave(), 600);
  EXPECT_NE(S8(t->GetMainURL()).find(".invalid/"), std::string::npos);
  struct {
    const char* line;
    bool defaults;
  } cases[] = {{"crashinfo.Interval=60", true},         {"crashinfo.Interval=61", false},
               {"Labels=x", true},                      {"crashinfo.RaiseException=Boom", true},
               {"usedsitesactions.Interval=5", true},   {"usedsiteactions.Interval=5", false},
               {"MainURL=HTTPS://TELEMETRY-TEST.OLVAR.INVALID/COLLECT", false},
               {"Timer=600", false},                    {"AppServerConnectionsLogMaxTimeToSave=1", false}};
  auto cfg = Supports<IZvCfgSectionACe>(t);
  for (const auto& c : cases) {
    Cfg(std::string("[Telemetry]\n") + c.line + "\n");
    cfg->Reload();
    EXPECT_EQ(t->IsSetDefaultValues(), c.defaults) << c.line;
  }
  Cfg("[Telemetry]\nusedsiteactions.Interval=5\nusedsitesactions.Interval=9\ncrashinfo.RaiseException=Boom\n");
  cfg->Reload();
  EXPECT_EQ(t->GetInterval(tmUsedSitesActions), 5);
  EXPECT_EQ(S8(t->GetRaiseException(tmCrashInfo)), "Boom");
  cfg->LogConfiguration();
  TJournal values = Values();
  ASSERT_EQ(values.size(), 32u);  // AppServerConnectionsLogMaxTimeToSave is not logged
  EXPECT_EQ(values[2], "osversion.Interval: 600");
  EXPECT_EQ(values.back(), "Labels: ");
}

}  // namespace
