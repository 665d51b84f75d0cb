// Banks, row classification, settings keys and the command runner.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "HBDTestDriver.h"
#include "LogSupport.h"
#include "TestSupport.h"
#include "iHBD.h"
#include "uHBDBanks.h"
#include "uHBDFunc.h"
#include "uHBDSettings.h"
#include "uMixFuncHBD.h"
#include "uMultiCashConsts.h"

// IsSEPA wins over a fixed type, as potForeign with the flag set gives hbdRtSEPA even under
// hbsmNone. Without the flag a fixed type ignores the mode; only potAutomatic rows are decided by
// countries, currency and mode. Under hbsmSEPAForEU the country code is matched by case: "DE"
// gives SEPA, "de" gives foreign.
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

  // keep starts with one bank so that the AT call can show that a country without a list leaves
  // the caller's array as it was, neither cleared nor extended.
  TZvHBDBankArray cz, sk, ch, keep = {hbbUBS_CH};
  CFxHBDBankCommon::BanksForCountry(u"CZ", cz);
  CFxHBDBankCommon::BanksForCountry(u"SK", sk);
  CFxHBDBankCommon::BanksForCountry(u"CH", ch);
  CFxHBDBankCommon::BanksForCountry(u"AT", keep);
  EXPECT_EQ(cz.size(), 34u);
  EXPECT_EQ(sk.size(), 15u);
  EXPECT_EQ(ch.size(), 5u);
  // Order counts as well as size: the last entry is fixed here, and the comparison with
  // ModuleBanks() goes element by element.
  EXPECT_EQ(sk.back(), hbbSber_SK);
  EXPECT_EQ(keep, TZvHBDBankArray{hbbUBS_CH});
  // The module's list is the driver country's (Slovak) list.
  EXPECT_EQ(CFxHBDBanks::ModuleBanks(), sk);
  // No bank value from 0 to HBDBankCount - 1 belongs to AT, not even hbbBTV_AT, which counts under
  // CH. Membership therefore can't be read from the suffix of the constant.
  for (int b = 0; b < HBDBankCount; ++b) EXPECT_FALSE(CFxHBDBankCommon::IsBankForCountry(u"AT", TZvHBDBank(b)));
  EXPECT_TRUE(CFxHBDBankCommon::IsBankForCountry(u"CH", hbbBTV_AT));

  EXPECT_TRUE(CFxMultiCashConsts::IsVersionAllowed(hbbCSOB_SK, mcvW1SE));
  EXPECT_FALSE(CFxMultiCashConsts::IsVersionAllowed(hbbTatra_SK, mcv201));
  // A bank may have no default version; mcvNone reports that.
  EXPECT_EQ(CFxMultiCashConsts::DefaultVersion(hbbVUB_SK), mcvNone);
  EXPECT_EQ(CFxMultiCashConsts::DefaultVersion(hbbSlSp_SK), mcv301);
  // A Czech build carrying the Slovak driver is not at home.
  EXPECT_FALSE(CFxHBDriverCommon::IsDriverUsedInHomeLand());
}

TEST(HBDVocabulary, SettingKeysCarryDefaultsAndOldNames) {
  const TZvHBDKeyInfo* k = CFxHBDSettingKeys::Find(u"zvhbdstatementzipext");
  // ASSERT ends the test here on a null result, because the next line dereferences k.
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(S8(k->DialogDefault), "ZIP");
  // Old names are compared letter by letter, so their spelling must stay exactly as it is.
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
  // %1 is folder plus name with no separator added, so the folder has to bring its own slash. %2
  // is the folder alone and %3 the name alone, which turns "%2backup/%3" into "/out/backup/a.txt".
  auto args = ZvCommandArguments(u"copy %1 %2backup/%3", u"/out/", u"a.txt");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(S8(args[0]), "copy");
  EXPECT_EQ(S8(args[1]), "/out/a.txt");
  EXPECT_EQ(S8(args[2]), "/out/backup/a.txt");

  // A name with a quote, a semicolon or a blank stays one argument and is
  // never scanned for placeholders again.
  args = ZvCommandArguments(u"tool \"%3\" %4 %5", u"/in/", u"x\"; rm -rf %2.sta");
  // The quotes around %3 belong to the template and are dropped, while the quote inside the name
  // survives. %4 and %5 split the name at its last dot, giving "sta" for %5.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(S8(args[1]), "x\"; rm -rf %2.sta");
  EXPECT_EQ(S8(args[2]), "x\"; rm -rf %2");
  EXPECT_EQ(S8(args[3]), "sta");
  EXPECT_TRUE(ZvCommandArguments(u"   ", u"/", u"a").empty());

  // A name from the bank folder that would read as an option begins with
  // "./" where it begins the argument; inside an argument it stays as it is.
  args = ZvCommandArguments(u"tool %3 %4.pdf %1 --in=%3 %5 x%3", u"", u"-x.sta");
  // The folder is empty, so %1 begins with the name itself and gets "./" just like %3 and %4.pdf.
  // In "--in=%3" and "x%3" other text comes first, so nothing is added.
  const std::vector<std::string> want = {"tool", "./-x.sta", "./-x.pdf", "./-x.sta", "--in=-x.sta", "sta", "x-x.sta"};
  ASSERT_EQ(args.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(S8(args[i]), want[i]) << i;
  // With a folder in front the argument begins with "/", so the dash needs no "./".
  args = ZvCommandArguments(u"tool %1 %2", u"/bank/", u"-x.sta");
  EXPECT_EQ(S8(args[1]), "/bank/-x.sta");
  EXPECT_EQ(S8(args[2]), "/bank/");
}

TEST(HBDVocabulary, ProgramRunsWithoutShellAndIsWaitedFor) {
  const std::string dir = MakeTempDir();
  const UnicodeString name = u"we\"ird;name $(x).txt";
  EXPECT_TRUE(ZvRunCommand(u"touch %1", U16(dir), name));
  // The file must be there as soon as the call returns, which holds only if the call waits for
  // touch to end.
  EXPECT_TRUE(Exists(dir + S8(name)));
  {
    // The run goes on either way: the log says what became of the program.
    TLogToMemory log(ZvSysLog());
    EXPECT_FALSE(ZvRunCommand(u"/no/such/program %1", U16(dir), name));
    // False means only that the program could not be started. A non-zero exit code still returns
    // true and shows up in the log alone.
    EXPECT_TRUE(ZvRunCommand(u"sh -c \"exit 3\" %1", U16(dir), name));
    EXPECT_TRUE(ZvRunCommand(u"true %1", U16(dir), name));
    const std::string text = log.Text();
    EXPECT_NE(text.find("Olvar.hbd: Program \"/no/such/program\" se nepodařilo spustit."), std::string::npos) << text;
    EXPECT_NE(text.find("Olvar.hbd: Program \"sh\" skončil s chybou (kód 3)."), std::string::npos) << text;
    // A run that ends with code 0 leaves no message naming the program.
    EXPECT_EQ(text.find("\"true\""), std::string::npos) << text;
  }

  // What the program gets for a file named like an option.
  const std::string seen = dir + "argv.txt";
  // A doubled quote inside a quoted argument stands for one quote, so the script holds "$@". The
  // "sh" after it becomes $0, leaving %3 and %4 as the arguments, printed one per line.
  EXPECT_TRUE(ZvRunCommand(U16("sh -c \"printf '%s\\n' \"\"$@\"\" > " + seen + "\" sh %3 %4"), U16(dir), u"-x.sta"));
  std::ifstream in(seen);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(a, "./-x.sta");
  EXPECT_EQ(b, "./-x");
  RemoveTree(dir);
}

// A statement file moved into its folder never replaces what is there,
// whatever kind of entry it is and however late it appeared.
TEST(HBDVocabulary, AMovedStatementKeepsWhatIsInTheTargetFolder) {
  namespace fs = std::filesystem;
  const std::string dir = MakeTempDir(), folder = dir + "done";
  fs::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next step.
  auto put = [](const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
  auto read = [](const std::string& p) {
    // A file that can't be opened reads as an empty string, so a match with expected text also
    // proves that the file exists.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  auto move = [&](const std::string& source) {
    TZvStatementFileAction act;
    act.ProcessedAll = true;
    // With this value and ProcessedAll set, the file is moved into StatementMoveFolder, given here
    // without a trailing slash.
    act.ActionType = 1;
    act.StatementFileName = U16(source);
    act.StatementMoveFolder = U16(folder);
    return CFxHBDUtil::ManageStatementFileAfterProcesing(act, false);
  };
  struct TCase {
    const char* Name;
    // ASSERT needs a function returning void and leaves only that function, not the whole test.
    std::function<void(const std::string&)> Make;  // puts something at the target's name
  };
  // A check that follows links would take the dangling link for a free name, and one that looks
  // for regular files only would miss the pipe.
  const TCase cases[] = {
      {"a file", [&](const std::string& t) { put(t, "kept"); }},
      {"a link to nowhere", [](const std::string& t) { ASSERT_EQ(::symlink("/nonexistent/x", t.c_str()), 0); }},
      {"a pipe", [](const std::string& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string source = dir + "stmt.sta", target = folder + "/stmt.sta";
    // Clears the entry left by the previous round; a missing target is no error in the first one.
    fs::remove(target);
    put(source, "statement");
    c.Make(target);
    // symlink_status looks at the link itself; status would follow it and report not_found.
    const fs::file_type before = fs::symlink_status(target).type();
    EXPECT_FALSE(move(source));
    EXPECT_EQ(read(source), "statement") << "the statement stays where it was";
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    // Only the regular file has content to compare. Opening the pipe for reading would block, as
    // nobody writes to it.
    if (before == fs::file_type::regular) {
      EXPECT_EQ(read(target), "kept");
    }
  }
  // An empty place takes it.
  put(dir + "other.sta", "statement");
  EXPECT_TRUE(move(dir + "other.sta"));
  EXPECT_FALSE(Exists(dir + "other.sta"));
  EXPECT_EQ(read(folder + "/other.sta"), "statement");
  RemoveTree(dir);
}
