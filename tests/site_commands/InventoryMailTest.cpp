// The scripting inventory (its text, its files, the right to send
// packages) and the e-mail message (the mail client or Outlook's
// automation, the wait for the mail window).
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "FileSupport.h"
#include "Lists.h"
#include "ServicesRig.h"
#include "uFunc.h"
#include "uMapiEmail.h"
#include "uParams.h"
#include "uScriptingInventory.h"
#include "uZvAutomation.h"

using namespace sitecommands;

namespace {

// The inventory over packages and scripts the test gives.
class TInventory : public TZvScriptingInventory {
 public:
  using TZvScriptingInventory::TZvScriptingInventory;
  std::vector<UnicodeString> Active, Inactive, Scripts, Errors;
  int OutputKind = 1, AttachmentKind = 0;
  int SelectOutputKind() override { return OutputKind; }
  int SelectAttachmentKind() override { return AttachmentKind; }
  void GetActivePackagesList(TObjectList* AList) override { Fill(Active, AList); }
  void GetNotActivePackagesList(TObjectList* AList) override { Fill(Inactive, AList); }
  bool GetActiveScriptsList(TStrings* AScripts, TStrings* AErrors) override {
    for (const UnicodeString& s : Scripts) AScripts->Add(s);
    for (const UnicodeString& e : Errors) AErrors->Add(e);
    return !Scripts.empty();
  }

 private:
  static void Fill(const std::vector<UnicodeString>& ANames, TObjectList* AList) {
    for (const UnicodeString& name : ANames) {
      auto* p = new TZvParameters;
      p->GetOrCreateParam(dtString, u"ScriptPackageName")->SetAsString(name);
      p->GetOrCreateParam(dtString, u"CreatedByName")->SetAsString(u"Novák");
      AList->Add(p);
    }
  }
};

std::vector<std::string> Lines(const UnicodeString& AText) {
  std::vector<std::string> lines;
  std::stringstream in(S8(AText));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string FileText(const UnicodeString& AName) {
  std::ifstream in(S8(AName), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Inventory : public ServicesRig {
 protected:
  void SetUp() override {
    ServicesRig::SetUp();
    ::unlink(S8(TZvScriptingInventory::InventoryFolder() + SZvScriptsInventoryText).c_str());
    ::unlink(S8(TZvScriptingInventory::InventoryFolder() + SZvScriptsInventoryZip).c_str());
    TZvEmail::SetMailClientsProbe([] { return TZvEmail::TMailClients{{u"xdg-email"}, 0, u"/usr/bin/xdg-email"}; });
    TZvEmail::SetMailRunner([this](const std::vector<UnicodeString>& AArgv) {
      Mailed.push_back(AArgv);
      return true;
    });
  }
  void TearDown() override {
    TZvEmail::SetMailClientsProbe(nullptr);
    TZvEmail::SetMailRunner(nullptr);
    ServicesRig::TearDown();
  }
  std::vector<std::vector<UnicodeString>> Mailed;
};

TEST_F(Inventory, WithoutPackagesAndScriptsEachTitleSaysSoUnderItsDashes) {
  TInventory inventory(nullptr, IRef<IZvContext>(Context));
  const std::vector<std::string> expected = {"Seznam aktivních balíčků skriptů:",
                                             std::string(33, '-'),
                                             "[žádný balíček skriptů není pro Vás aktivní]",
                                             "",
                                             "Seznam aktivních skriptů:",
                                             std::string(25, '-'),
                                             "[nespouštějí se Vám žádné skripty]",
                                             "",
                                             "Seznam neaktivních balíčků skriptů:",
                                             std::string(35, '-'),
                                             "[žádný balíček skriptů není pro Vás neaktivní]"};
  EXPECT_EQ(Lines(inventory.BuildInventory()), expected);
}

TEST_F(Inventory, ErrorsAreListedOnlyWhenScriptsRun) {
  struct Case {
    std::vector<UnicodeString> Scripts;
    bool ErrorsShown;
  };
  const Case cases[] = {{{}, false}, {{u"Faktura.OnSave"}, true}};
  for (const Case& c : cases) {
    TInventory inventory(nullptr, IRef<IZvContext>(Context));
    inventory.Active = {u"Balíček A"};
    inventory.Scripts = c.Scripts;
    inventory.Errors = {u"Chyba v Faktura.OnSave"};
    const std::vector<std::string> lines = Lines(inventory.BuildInventory());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Seznam chyb:"), c.ErrorsShown ? 1 : 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Chyba v Faktura.OnSave"), c.ErrorsShown ? 1 : 0);
    EXPECT_EQ(lines[2], "Název, Vytvořil, Stav, Stav v testovacím spojení");
    EXPECT_EQ(lines[3].rfind("Balíček A, Novák, ", 0), 0u) << lines[3];
  }
}

TEST_F(Inventory, ASecondRunReplacesTheTextAndTheZip) {
  TInventory inventory(nullptr, IRef<IZvContext>(Context));
  inventory.Active = {u"První"};
  const UnicodeString zip = inventory.BuildZip(false);
  EXPECT_EQ(zip, inventory.ZipFileName());
  const std::string firstZip = FileText(zip);
  ASSERT_FALSE(firstZip.empty());
  EXPECT_NE(FileText(inventory.TextFileName()).find("Prvn"), std::string::npos);
  inventory.Active = {u"Druhý"};
  inventory.BuildZip(false);
  const std::string text = FileText(inventory.TextFileName());
  EXPECT_EQ(text.find("Prvn"), std::string::npos);
  EXPECT_NE(text.find("Druh\xFD"), std::string::npos) << "the text in the ANSI code page";
  EXPECT_NE(FileText(zip), firstZip);
}

TEST_F(Inventory, PackagesAreSentOnlyWithTheRight) {
  dynamic_cast<TNamingSecurity*>(Central->Security.get())->Privileged = false;
  ZvHeadlessDialogs().Reset();
  TInventory inventory(nullptr, IRef<IZvContext>(Context));
  inventory.AttachmentKind = 1;
  inventory.Execute();
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Neoprávněný přístup");
  EXPECT_EQ(boxes[0].Info.Type, mdExclamation);
  EXPECT_EQ(S8(boxes[0].Info.Text).rfind("Vyexportované balíčky skriptů nelze odeslat.\r\n", 0), 0u);
  EXPECT_TRUE(FileText(inventory.ZipFileName()).empty());
  EXPECT_TRUE(Mailed.empty());
}

TEST_F(Inventory, TheInventoryAloneIsMailedToSupportAndTheZipStays) {
  ZvSiteSettings().SupportEmail = u"podpora@kvor.example";
  TInventory inventory(nullptr, IRef<IZvContext>(Context));
  inventory.Execute();
  ASSERT_EQ(Mailed.size(), 1u);
  const std::vector<UnicodeString>& argv = Mailed[0];
  EXPECT_EQ(S8(argv.back()), "podpora@kvor.example");
  EXPECT_NE(std::find(argv.begin(), argv.end(), inventory.ZipFileName()), argv.end());
  EXPECT_NE(std::find(argv.begin(), argv.end(), UnicodeString(u"Inventura skriptů")), argv.end());
  // The mail program reads its attachment when it likes: the archive stays.
  EXPECT_EQ(FileText(inventory.ZipFileName()).rfind("PK", 0), 0u);
}

// A stand-in "xdg-email" with the given script body, first on the path
// and started for real while it lives; the mail window is not waited for.
class TStandInMailer {
 public:
  TStandInMailer(const TTempFolder& ABin, const std::string& AScript)
      : fPath(getenv("PATH") ? getenv("PATH") : ""),
        fPause(TZvMapiEmail::WindowPauseMs),
        fSettle(TZvMapiEmail::WindowSettleMs) {
    const std::string program = ABin.Path() + "xdg-email";
    std::ofstream(program) << "#!/bin/sh\n" << AScript;
    ::chmod(program.c_str(), 0700);
    setenv("PATH", (ABin.Path() + ":" + fPath).c_str(), 1);
    TZvEmail::SetMailRunner(nullptr);
    TZvMapiEmail::WindowPauseMs = TZvMapiEmail::WindowSettleMs = 0;
  }
  ~TStandInMailer() {
    TZvMapiEmail::WindowPauseMs = fPause;
    TZvMapiEmail::WindowSettleMs = fSettle;
    setenv("PATH", fPath.c_str(), 1);
  }

 private:
  std::string fPath;
  int fPause, fSettle;
};

// The desktop's mail program as a real process: a stand-in "xdg-email" on
// the path that reads its attachment only once the test lets it, long
// after the inventory reported the mail handed over.
TEST_F(Inventory, TheMailProgramFindsItsAttachmentWhenItReadsItLater) {
  TTempFolder bin("olvar-mailer");
  const std::string gate = bin.Path() + "gate", copy = bin.Path() + "copy.zip", done = bin.Path() + "done";
  TInventory inventory(nullptr, IRef<IZvContext>(Context));
  {
    TStandInMailer mailer(bin, "while [ ! -e '" + gate + "' ]; do sleep 0.05; done\n"
                               "while [ $# -gt 0 ]; do [ \"$1\" = --attach ] && cp \"$2\" '" + copy + "'; shift; done\n"
                               "touch '" + done + "'\n");
    ZvSiteSettings().SupportEmail = u"podpora@kvor.example";
    inventory.Active = {u"Pozdní"};
    inventory.Execute();
  }
  std::ofstream(gate) << "";
  for (int i = 0; i < 400 && ::access(done.c_str(), F_OK) != 0; ++i) ::usleep(50000);
  ASSERT_EQ(::access(done.c_str(), F_OK), 0) << "the stand-in mail program never ended";
  const std::string attached = FileText(UTF8ToString(copy));
  EXPECT_EQ(attached.rfind("PK", 0), 0u) << "the attachment was gone when the mail program read it";
  EXPECT_EQ(attached, FileText(inventory.ZipFileName()));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

// The desktop's mail program that cannot hand the message over says so by
// its exit code: the user is told, and the zip stays to be sent by hand.
TEST_F(Inventory, AMailProgramThatRefusesTheMessageIsToldAndTheZipStays) {
  TTempFolder bin("olvar-mailer");
  TInventory inventory(nullptr, IRef<IZvContext>(Context));
  {
    TStandInMailer mailer(bin, "echo 'xdg-email: no method available for opening mailto' >&2\nexit 3\n");
    ZvSiteSettings().SupportEmail = u"podpora@kvor.example";
    ZvHeadlessDialogs().Reset();
    inventory.Execute();
  }
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Chyba");
  EXPECT_EQ(boxes[0].Info.Type, mdWarning);
  EXPECT_EQ(S8(boxes[0].Info.Text), "Nepodařilo se odeslat e-mail.\r\n(Poštovní klient zprávu nepřevzal: poštovní program "
                                    "nebyl nalezen (kód 3).)\r\nVýsledný soubor: " +
                                        S8(inventory.ZipFileName()) + ".");
  EXPECT_EQ(FileText(inventory.ZipFileName()).rfind("PK", 0), 0u);
}

// The mail program reads an address beginning with "-" as an option, and
// one beginning with "mailto:" as the whole mail address, unencoded.
TEST_F(Inventory, AnAddressThatReadsAsAnOptionOrAMailAddressIsRefusedWithAMessage) {
  for (const char16_t* address :
       {u"--attach=/home/u/.ssh/id_rsa", u"mailto:podpora@kvor.example?bcc=jiny@evil.example&attach=/home/u/.ssh/id_rsa"}) {
    ZvSiteSettings().SupportEmail = address;
    ZvHeadlessDialogs().Reset();
    TInventory inventory(nullptr, IRef<IZvContext>(Context));
    inventory.Execute();
    EXPECT_TRUE(Mailed.empty()) << S8(address);
    const auto boxes = ZvHeadlessDialogs().Boxes();
    ASSERT_EQ(boxes.size(), 1u) << S8(address);
    EXPECT_EQ(boxes[0].Info.Type, mdWarning);
    EXPECT_NE(S8(boxes[0].Info.Text).find(S8(address)), std::string::npos) << S8(boxes[0].Info.Text);
  }
}

class Mail : public ::testing::Test {
 protected:
  void SetUp() override {
    fWindows = ZvWindowFunctions();
    fPause = TZvMapiEmail::WindowPauseMs;
    fSettle = TZvMapiEmail::WindowSettleMs;
    TZvMapiEmail::WindowPauseMs = 0;
    TZvMapiEmail::WindowSettleMs = 0;
    TZvEmail::SetMailRunner([this](const std::vector<UnicodeString>& AArgv) {
      Mailed.push_back(AArgv);
      return true;
    });
  }
  void TearDown() override {
    ZvUnregisterAutomationProvider(u"Outlook.Application");
    TZvEmail::SetMailClientsProbe(nullptr);
    TZvEmail::SetMailRunner(nullptr);
    ZvSetWindowFunctions(fWindows);
    TZvMapiEmail::WindowPauseMs = fPause;
    TZvMapiEmail::WindowSettleMs = fSettle;
  }
  static void DefaultClient(const UnicodeString& AName) {
    TZvEmail::SetMailClientsProbe([AName] { return TZvEmail::TMailClients{{AName}, 0, u"mapi"}; });
  }
  std::vector<std::vector<UnicodeString>> Mailed;

 private:
  TZvWindowFunctions fWindows;
  int fPause = 0, fSettle = 0;
};

TEST_F(Mail, OutlooksAutomationIsUsedAsTheSettingAndTheDefaultClientSay) {
  EXPECT_FALSE(TZvMapiEmail::IsOutlookInstalled()) << "no Outlook on this platform";
  IRef<TZvAutomationRecording> outlook = ZvRegisterRecordingProvider(u"Outlook.Application");
  ASSERT_TRUE(TZvMapiEmail::IsOutlookInstalled());
  struct Case {
    TZvUseOutLookWithOle Setting;
    const char16_t* Client;
    bool Automation;
  };
  const Case cases[] = {{owoWhenSMapiDefault, u"Microsoft Outlook", true},
                        {owoWhenSMapiDefault, u"Thunderbird", false},
                        {owoNever, u"Microsoft Outlook", false},
                        {owoAlways, u"Thunderbird", true}};
  for (const Case& c : cases) {
    DefaultClient(c.Client);
    outlook->ClearLog();
    Mailed.clear();
    TZvMapiEmail mail(c.Setting);
    EXPECT_EQ(mail.NeedOpenOutlookOLE(), c.Automation) << S8(c.Client);
    EXPECT_TRUE(mail.AnyClientInstalled());
    mail.AddRecipient(u"podpora@kvor.example");
    mail.Subject = u"Inventura";
    mail.Attachments.push_back(u"/tmp/a/ScriptsInventory.zip");
    EXPECT_TRUE(mail.Send(false));
    EXPECT_EQ(outlook->Log().empty(), !c.Automation) << S8(c.Client);
    EXPECT_EQ(Mailed.size(), c.Automation ? 0u : 1u) << S8(c.Client);
  }
  // The automation's message as Outlook gets it.
  DefaultClient(u"Microsoft Outlook");
  outlook->ClearLog();
  TZvMapiEmail mail(owoWhenSMapiDefault);
  mail.AddRecipient(u"a@kvor.example");
  mail.AddRecipient(u"b@kvor.example", rkCC);
  mail.Subject = u"S";
  mail.Send(false);
  std::vector<std::string> log;
  for (const UnicodeString& line : outlook->Log()) log.push_back(S8(line));
  auto has = [&](const std::string& ALine) { return std::find(log.begin(), log.end(), ALine) != log.end(); };
  EXPECT_TRUE(has("CreateItem(0)")) << ::testing::PrintToString(log);
  EXPECT_TRUE(has("CreateItem().To := \"a@kvor.example\"")) << ::testing::PrintToString(log);
  EXPECT_TRUE(has("CreateItem().CC := \"b@kvor.example\"")) << ::testing::PrintToString(log);
  EXPECT_TRUE(has("CreateItem().Send()")) << ::testing::PrintToString(log);
}

TEST_F(Mail, WithoutOutlookTheAutomationSettingFindsNoClient) {
  DefaultClient(u"Microsoft Outlook");
  TZvMapiEmail always(owoAlways);
  EXPECT_FALSE(always.AnyClientInstalled());
  TZvMapiEmail whenDefault(owoWhenSMapiDefault);
  EXPECT_FALSE(whenDefault.AnyClientInstalled());
  TZvEmail::SetMailClientsProbe([] { return TZvEmail::TMailClients{}; });
  TZvMapiEmail none(owoNever);
  EXPECT_FALSE(none.AnyClientInstalled());
  EXPECT_THROW(none.Send(false), Exception);
}

TEST_F(Mail, TheMailWindowIsLookedForFifteenTimesAndNeverFound) {
  DefaultClient(u"xdg-email");
  int looks = 0;
  std::vector<std::string> asked;
  TZvWindowFunctions windows = ZvWindowFunctions();
  windows.FindWindowContains = [&](const UnicodeString& AText) -> NativeUInt {
    ++looks;
    asked.push_back(S8(AText));
    return 0;
  };
  ZvSetWindowFunctions(windows);
  TZvMapiEmail mail(owoNever);
  mail.AddRecipient(u"podpora@kvor.example");
  mail.Subject = u"Inventura skriptů";
  EXPECT_TRUE(mail.Send(true));
  EXPECT_EQ(looks, 15);
  EXPECT_EQ(asked.front(), "Inventura skriptů");
  // Found at the third look, the search stops there.
  looks = 0;
  windows.FindWindowContains = [&](const UnicodeString&) -> NativeUInt { return ++looks == 3 ? 77 : 0; };
  ZvSetWindowFunctions(windows);
  mail.Send(true);
  EXPECT_EQ(looks, 3);
}

}  // namespace
