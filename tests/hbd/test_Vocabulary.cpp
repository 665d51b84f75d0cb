// Banks, row classification, settings keys and the command runner.
#include <unistd.h>

#include "HBDTestDriver.h"
#include "TestSupport.h"
#include "iHBD.h"
#include "uHBDBanks.h"
#include "uHBDFunc.h"
#include "uHBDSettings.h"
#include "uMultiCashConsts.h"

TEST(HBDVocabulary, DetermineRowTypeForAutomaticAndFixedRows) {
  struct Case {
    TZvPaymentOrderType Type;
    bool IsSEPA;
    const char16_t *Target, *Local, *Currency;
    TZvHBDSEPAMode Mode;
    TZvHBDRowType Expected;
  } cases[] = {
      {potAutomatic, false, u"SK", u"SK", u"EUR", hbsmNone, hbdRtForeign},
      {potAutomatic, false, u"SK", u"SK", u"CZK", hbsmNone, hbdRtLocal},
      {potAutomatic, false, u"US", u"SK", u"EUR", hbsmSEPAForEU, hbdRtForeign},
      {potAutomatic, false, u"DE", u"SK", u"EUR", hbsmSEPAForEU, hbdRtSEPA},
      {potAutomatic, false, u"de", u"SK", u"EUR", hbsmSEPAForEU, hbdRtForeign},
      {potAutomatic, false, u"US", u"SK", u"CZK", hbsmSEPAForAllForeign, hbdRtSEPA},
      {potAutomatic, false, u"SK", u"SK", u"EUR", hbsmSEPAForAllForeign, hbdRtSEPA},
      {potAutomatic, false, u"SK", u"SK", u"CZK", hbsmSEPAOnly, hbdRtSEPA},
      {potForeign, true, u"US", u"SK", u"USD", hbsmNone, hbdRtSEPA},
      {potLocal, false, u"DE", u"SK", u"EUR", hbsmSEPAOnly, hbdRtLocal},
      {potForeign, false, u"DE", u"SK", u"EUR", hbsmSEPAOnly, hbdRtForeign},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFxHBDFunctions::DetermineRowType(c.Type, c.IsSEPA, c.Target, c.Local, c.Currency, c.Mode), c.Expected)
        << S8(c.Target) << " " << S8(c.Currency) << " mode " << int(c.Mode);
}

TEST(HBDVocabulary, BankTablesAndCountryLists) {
  EXPECT_EQ(S8(CFxHBDBanks::Name(hbbNone)), "<Žádná>");
  EXPECT_EQ(S8(CFxHBDBanks::BankCode(hbbCS_CZ)), "0800");
  EXPECT_EQ(S8(CFxHBDBanks::SwiftCode(hbbFio_SK)), "FIOZSKBA");
  EXPECT_EQ(S8(CFxHBDBanks::SwiftCode(hbbExpobank_CZ)), "EXPNCZPP");
  EXPECT_EQ(S8(CFxHBDBanks::SwiftCode(hbbFio_CZ)), "");

  TZvHBDBankArray cz, sk, ch, keep = {hbbUBS_CH};
  CFxHBDBankCommon::BanksForCountry(u"CZ", cz);
  CFxHBDBankCommon::BanksForCountry(u"SK", sk);
  CFxHBDBankCommon::BanksForCountry(u"CH", ch);
  CFxHBDBankCommon::BanksForCountry(u"AT", keep);
  EXPECT_EQ(cz.size(), 34u);
  EXPECT_EQ(sk.size(), 15u);
  EXPECT_EQ(ch.size(), 5u);
  EXPECT_EQ(sk.back(), hbbSber_SK);
  EXPECT_EQ(keep, TZvHBDBankArray{hbbUBS_CH});
  // The module's list is the driver country's (Slovak) list.
  EXPECT_EQ(CFxHBDBanks::ModuleBanks(), sk);
  for (int b = 0; b < HBDBankCount; ++b) EXPECT_FALSE(CFxHBDBankCommon::IsBankForCountry(u"AT", TZvHBDBank(b)));
  EXPECT_TRUE(CFxHBDBankCommon::IsBankForCountry(u"CH", hbbBTV_AT));

  EXPECT_TRUE(CFxMultiCashConsts::IsVersionAllowed(hbbCSOB_SK, mcvW1SE));
  EXPECT_FALSE(CFxMultiCashConsts::IsVersionAllowed(hbbTatra_SK, mcv201));
  EXPECT_EQ(CFxMultiCashConsts::DefaultVersion(hbbVUB_SK), mcvNone);
  EXPECT_EQ(CFxMultiCashConsts::DefaultVersion(hbbSlSp_SK), mcv301);
  // A Czech build carrying the Slovak driver is not at home.
  EXPECT_FALSE(CFxHBDriverCommon::IsDriverUsedInHomeLand());
}

TEST(HBDVocabulary, SettingKeysCarryDefaultsAndOldNames) {
  const TZvHBDKeyInfo* k = CFxHBDSettingKeys::Find(u"zvhbdstatementzipext");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(S8(k->DialogDefault), "ZIP");
  EXPECT_EQ(S8(CFxHBDSettingKeys::Find(u"SEPAExportFileExt")->OldName), "OutExtesion");
  EXPECT_EQ(S8(CFxHBDSettingKeys::Find(u"RecogniseOwnBankAccount")->OldName), "CheckOwnBankAcc");
  EXPECT_EQ(S8(CFxHBDSettingKeys::Find(u"ExportFileExt")->DialogDefault), "SKI");
  EXPECT_EQ(S8(CFxHBDSettingKeys::Find(u"ForeignExportFileExt")->DialogDefault), "SKA");
  EXPECT_EQ(CFxHBDSettingKeys::Find(u"TrimZeros")->Type, hktBoolean);
  EXPECT_EQ(S8(CFxHBDSettingKeys::Find(u"TrimZeros")->ReaderDefault), "N");
  EXPECT_EQ(S8(CFxHBDSettingKeys::Find(u"InExtesion")->ReaderDefault), "xml");
  EXPECT_EQ(CFxHBDSettingKeys::Find(u"NoSuchKey"), nullptr);
}

TEST(HBDVocabulary, CommandTemplateIsSplitBeforeSubstitution) {
  auto args = ZvCommandArguments(u"copy %1 %2backup/%3", u"/out/", u"a.txt");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(S8(args[0]), "copy");
  EXPECT_EQ(S8(args[1]), "/out/a.txt");
  EXPECT_EQ(S8(args[2]), "/out/backup/a.txt");

  // A name with a quote, a semicolon or a blank stays one argument and is
  // never scanned for placeholders again.
  args = ZvCommandArguments(u"tool \"%3\" %4 %5", u"/in/", u"x\"; rm -rf %2.sta");
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(S8(args[1]), "x\"; rm -rf %2.sta");
  EXPECT_EQ(S8(args[2]), "x\"; rm -rf %2");
  EXPECT_EQ(S8(args[3]), "sta");
  EXPECT_TRUE(ZvCommandArguments(u"   ", u"/", u"a").empty());
}

TEST(HBDVocabulary, ProgramRunsWithoutShellAndIsWaitedFor) {
  const std::string dir = MakeTempDir();
  const UnicodeString name = u"we\"ird;name $(x).txt";
  EXPECT_TRUE(ZvRunCommand(u"touch %1", U16(dir), name));
  EXPECT_TRUE(Exists(dir + S8(name)));
  EXPECT_FALSE(ZvRunCommand(u"/no/such/program %1", U16(dir), name));
  RemoveTree(dir);
}
