#include "TestSupport.h"
#include "aRunConsts.h"

namespace {

struct CmdLine {
  explicit CmdLine(std::vector<UnicodeString> ps) {
    ps.insert(ps.begin(), u"/opt/app/host");
    ZvSetCmdLineParams(std::move(ps));
  }
  ~CmdLine() { ZvSetCmdLineParams({}); }
};

}  // namespace

TEST(CmdLine, FindsWholeNamesOnly) {
  CmdLine c({u"-quietly", u"/QUIET", u"-", u"/", u"--"});
  EXPECT_TRUE(ZvFindCmdLineSwitch(u"quiet"));
  EXPECT_TRUE(ZvFindCmdLineSwitch(u""));  // "--" is a switch with an empty name
  EXPECT_EQ(S8(ZvGetCmdLineSwitchValue(u"quiet")), "ly");
  CmdLine d({u"-quietly", u"-", u"/"});
  EXPECT_FALSE(ZvFindCmdLineSwitch(u"quiet"));
  EXPECT_FALSE(ZvFindCmdLineSwitch(u""));
}

TEST(CmdLine, ValueAfterPrefixAndSeparator) {
  for (const char16_t* p : {u"-ExportDataToOffice=1", u"/exportdatatooffice:1", u"--EXPORTDATATOOFFICE1"}) {
    CmdLine c({u"other", p, u"-exportdatatooffice=2"});
    EXPECT_EQ(S8(ZvGetCmdLineSwitchValue(u"ExportDataToOffice")), "1") << S8(p);
  }
  CmdLine c({u"ExportDataToOffice=1"});
  EXPECT_EQ(S8(ZvGetCmdLineSwitchValue(u"ExportDataToOffice")), "");
}

TEST(CmdLine, ProcessCommandLineIsRead) {
  ZvSetCmdLineParams({});
  ASSERT_FALSE(ZvCmdLineParams().empty());
  EXPECT_NE(ZvCmdLineParams()[0].find(u"test_logs"), UnicodeString::npos);
}

TEST(CmdLine, SecretValuesAreMasked) {
  CmdLine c({u"-password=secret", u"/ConnectionPassphrase:secret", u"--PASSWORDsecret", u"-login=joe", u"-password"});
  UnicodeString text = ZvCmdLineLogText();
  EXPECT_EQ(text.find(u"secret"), UnicodeString::npos) << S8(text);
  EXPECT_EQ(S8(text), "-password=*** /ConnectionPassphrase:*** --PASSWORD*** -login=joe -password");
  EXPECT_EQ(S8(ZvGetCmdLineSwitchValue(u"password")), "secret");
}

TEST(CmdLine, HelpTableAgreesWithTheSwitches) {
  const auto& rows = ZvCmdLineSwitchHelp();
  ASSERT_EQ(rows.size(), 19u);
  CmdLine c({});
  for (const auto& r : rows) {
    UnicodeString name = LowerCase(r.Name);
    // Syntax and example both name the switch as it is typed.
    EXPECT_EQ(S8(UnicodeString(r.Syntax).substr(0, name.size() + 1)), "-" + S8(name)) << S8(r.Name);
    EXPECT_NE(S8(ZvCmdLineSwitchExample(r)).find("host "), std::string::npos);
    EXPECT_NE(S8(LowerCase(r.Sample)).find("-" + S8(name)), std::string::npos) << S8(r.Name);
  }
  EXPECT_EQ(S8(rows[12].Description), "Provede update všech spojení, které mají nastaven příznak \"update\".");
  EXPECT_EQ(S8(ZvCmdLineSwitchExample(rows.back())), "host -exportdatatooffice=2");
}

// Every form a secret value takes on a command line is hidden, and only
// the value: the switch, the key and the other arguments stay readable.
TEST(CmdLine, EverySecretFormIsMasked) {
  const std::pair<std::vector<UnicodeString>, std::string> cases[] = {
      {{u"-passphrase", u"VALUE", u"-x"}, "-passphrase *** -x"},
      {{u"--prop", u"Password=VALUE", u"--prop", u"Bank=3"}, "--prop Password=*** --prop Bank=3"},
      {{u"--prop=DbPwd=VALUE"}, "--prop=DbPwd=***"},
      {{u"-ApiToken:VALUE", u"/client_SECRET=VALUE", u"-pwd", u"VALUE"}, "-ApiToken:*** /client_SECRET=*** -pwd ***"},
      {{u"UserPassword=VALUE", u"name=VALUE"}, "UserPassword=*** name=VALUE"},
      {{u"-token", u"-next"}, "-token ***"},  // a secret may begin with "-": the next argument is its value
  };
  for (const auto& [args, masked] : cases) {
    CmdLine c(args);
    EXPECT_EQ(S8(ZvCmdLineLogText()), masked);
  }
}
