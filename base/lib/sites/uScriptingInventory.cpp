/*
 * Lists the user's active and inactive script packages and the active scripts, then shows the list
 * in the editor or mails it as an archive. Execute asks for the output. Both ways build the same
 * text through BuildInventory, and mailing goes on through BuildZip and MailZip. The text and the
 * archive lie under fixed names in the temp folder, so a new run replaces the last one. The
 * archive has to outlive the call, since the mail program may read it later, so its path is kept
 * until the module ends.
 */
#include "uScriptingInventory.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>

#include <unistd.h>

#include "Encoding.h"
#include "Lists.h"
#include "StringList.h"
#include "WholeFile.h"
#include "fChoice.h"
#include "iLocalization.h"
#include "iScriptEngine.h"
#include "iSiteSettings.h"
#include "iZRLGuids.h"
#include "iZRLTempFunc.h"
#include "uEditorMaster.h"
#include "uFunc.h"
#include "uMapiEmail.h"
#include "uParams.h"
#include "uWaitWin.h"
#include "uZipFile.h"
#include "uZvSecurity.h"

namespace {

constexpr const char16_t* kWaitCaption = u"Inventura skriptů";

// The wait window over a step, closed also when the step fails.
class TWaitScope {
 public:
  // Callers give this object a block of its own, so that the wait window is gone before an editor,
  // a mail window or a message opens.
  explicit TWaitScope(const UnicodeString& AText) { ZvWaitWinStart(kWaitCaption, AText, 0); }
  ~TWaitScope() { ZvWaitWinStop(100); }
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;
};

void AddTitle(TStringList& ALines, const UnicodeString& ATitle) {
  ALines.Add(ATitle);
  // The underline is as long as the title: "Abc" gets "---".
  ALines.Add(UnicodeString(ATitle.size(), u'-'));
}

void AddPackages(TStringList& ALines, TObjectList& APackages, bool AActive) {
  if (APackages.Count() == 0) {
    ALines.Add(AActive ? u"[žádný balíček skriptů není pro Vás aktivní]"
                       : u"[žádný balíček skriptů není pro Vás neaktivní]");
    return;
  }
  ALines.Add(u"Název, Vytvořil, Stav, Stav v testovacím spojení");
  for (int i = 0; i < APackages.Count(); ++i) {
    // The cast is unchecked, so the list must hold TZvParameters objects. Missing values read as
    // an empty text or 0, and the line is still written.
    auto* p = static_cast<TZvParameters*>(APackages.Get(i));
    ALines.Add(p->ParamAsString(u"ScriptPackageName", u"") + u", " + p->ParamAsString(u"CreatedByName", u"") + u", " +
               CFxScriptPackagesFunc::GetUsageStateText(p->ParamAsInteger(u"UsageState", 0)) + u", " +
               CFxScriptPackagesFunc::GetUsageStateTestConnectionText(p->ParamAsInteger(u"UsageStateTestConnection", 0)));
  }
}

// The archive last handed to the mail program. The program reads its
// attachment when it likes, long after it started: the archive stays until
// the next run replaces it, and goes when the module ends.
class TMailedArchive {
 public:
  ~TMailedArchive() {
    // Removes only the path kept last. An empty path means that nothing was mailed in this run of
    // the module.
    if (!fPath.empty()) ::unlink(fPath.c_str());
  }
  // Replaces the path without deleting the older file, because BuildZip reuses one file name and
  // the new archive normally stands at the same path.
  void Keep(const UnicodeString& APath) {
    std::lock_guard<std::mutex> l(fLock);
    fPath = U8(APath);
  }

 private:
  std::mutex fLock;
  std::string fPath;
};

TMailedArchive& MailedArchive() {
  // Created on the first use, so its destructor, which deletes the archive, runs at the end of the
  // module and not after each mailing.
  static TMailedArchive archive;
  return archive;
}

}  // namespace

TZvScriptingInventory::TZvScriptingInventory(TCustomForm* AParentForm, const IRef<IZvContext>& AContext)
    : fParentForm(AParentForm), fContext(AContext) {}

UnicodeString TZvScriptingInventory::InventoryFolder() { return ZRLTempFunc::GetTempDir(); }

// The folder and the name are joined with nothing between them, so any separator must already be
// in one of the two.
UnicodeString TZvScriptingInventory::TextFileName() const { return InventoryFolder() + SZvScriptsInventoryText; }

UnicodeString TZvScriptingInventory::ZipFileName() const { return InventoryFolder() + SZvScriptsInventoryZip; }

// The result is the index of the chosen item, which Execute switches on. Reordering the texts
// means reordering its cases.
int TZvScriptingInventory::SelectOutputKind() {
  return ZvChoiceDialog(fParentForm, u"Vyberte formu výstupu inventury skriptování",
                        {u"Zobrazit inventuru v interním editoru", u"Odeslat inventuru e-mailem"}, 0, 0, u"");
}

// Index 1 adds the exported packages and needs the privilege. SendInventory takes a negative
// result as cancelled.
int TZvScriptingInventory::SelectAttachmentKind() {
  return ZvChoiceDialog(fParentForm, u"Vyberte formu obsah přílohy e-mailu",
                        {u"Odeslat pouze inventuru skriptování", u"Odeslat také vyexportované balíčky"}, 0, 0, u"");
}

void TZvScriptingInventory::GetActivePackagesList(TObjectList* AList) {
  fContext->GetCentralCache()->GetActivePackagesList(AList);
}

void TZvScriptingInventory::GetNotActivePackagesList(TObjectList* AList) {
  fContext->GetCentralCache()->GetNotActivePackagesList(AList);
}

bool TZvScriptingInventory::GetActiveScriptsList(TStrings* AScripts, TStrings* AErrors) {
  return fContext->GetCentralCache()->GetActiveScriptsList(AScripts, AErrors);
}

// Collects all the data first and then writes three sections: active packages, active scripts with
// their errors, inactive packages. An empty list gets a bracketed note instead of an empty
// section.
UnicodeString TZvScriptingInventory::BuildInventory() {
  TStringList lines;
  TObjectList active(true), inactive(true);
  TStringList scripts, errors;
  GetActivePackagesList(&active);
  GetActiveScriptsList(&scripts, &errors);
  GetNotActivePackagesList(&inactive);
  AddTitle(lines, u"Seznam aktivních balíčků skriptů:");
  AddPackages(lines, active, true);
  lines.Add(u"");
  AddTitle(lines, u"Seznam aktivních skriptů:");
  if (scripts.Count() == 0) {
    lines.Add(u"[nespouštějí se Vám žádné skripty]");
  } else {
    lines.AddStrings(scripts);
    if (errors.Count() > 0) {
      lines.Add(u"");
      lines.Add(u"Seznam chyb:");
      lines.AddStrings(errors);
    }
  }
  lines.Add(u"");
  AddTitle(lines, u"Seznam neaktivních balíčků skriptů:");
  AddPackages(lines, inactive, false);
  UnicodeString text;
  for (int i = 0; i < lines.Count(); ++i) {
    // Line ends go between lines only, so "a" and "b" give "a", CR LF, "b" with no line end after
    // the last.
    if (i > 0) text += u"\r\n";
    text += lines.Strings(i);
  }
  return text;
}

void TZvScriptingInventory::Execute() {
  switch (SelectOutputKind()) {
    case 0: ShowInventory(); break;
    case 1: SendInventory(); break;
    // Any other answer, such as a cancelled dialog, does nothing.
    default: break;
  }
}

void TZvScriptingInventory::ShowInventory() {
  UnicodeString text;
  {
    TWaitScope wait(u"Probíhá vytváření inventury skriptů ...");
    // Built inside the inner block so that the wait window closes before the editor opens.
    text = BuildInventory();
  }
  ZvShowEditorSite(fContext, text, false, true);
}

// Writes the inventory text to a file, packs it, with the exported packages if asked, and returns
// the archive's path. A failure while packing removes the text file and is passed on to the
// caller.
UnicodeString TZvScriptingInventory::BuildZip(bool AWithPackages) {
  const UnicodeString folder = InventoryFolder();
  // With an empty folder both names would be relative and the files would land in the current
  // directory.
  if (folder.empty()) throw EInOutError(u"Dočasná složka není k dispozici.");
  const UnicodeString textFile = TextFileName();
  const UnicodeString zipFile = ZipFileName();
  // The text in the ANSI code page of the localization.
  std::unique_ptr<TEncoding> ansi = TEncoding::GetEncoding(CFxLocalization::AnsiCodePage());
  // Mode 0600 lets only the owner read the list. The archive gets the same mode.
  TWholeFileStream::WriteFile(textFile, ansi->GetBytes(BuildInventory()), 0600);
  try {
    // Written whole beside its name: a mail program still reading the
    // last run's archive keeps reading that one.
    TWholeFileStream stream(zipFile, 0600);
    IRef<IZvZipFile> zip = CfxZipFileFactory::NewZipFile();
    zip->Open(stream, zfomWrite);
    zip->Add(textFile, SZvScriptsInventoryText);
    if (AWithPackages) fContext->GetCentralCache()->AddExportedPackagesToZip(zip);
    // Close comes before Commit because a zip's directory is written at its end: committing
    // earlier would publish an archive that cannot be opened. An exception before this point skips
    // Commit.
    zip->Close();
    stream.Commit();
  } catch (...) {
    ::unlink(U8(textFile).c_str());
    throw;
  }
  return zipFile;
}

// Asks for the content, checks the privilege, builds the archive and mails it. A cancelled choice
// or a missing privilege ends it before any file is written.
void TZvScriptingInventory::SendInventory() {
  const int kind = SelectAttachmentKind();
  if (kind < 0) return;
  const bool withPackages = kind == 1;
  // Only the exported packages need the privilege. The plain inventory goes without this check.
  if (withPackages) {
    UnicodeString message;
    const TGUID privilege = ZRLGuid::UnpackEx(ZvSiteSettings().SendScriptPackagesPrivilege);
    if (!ZvCheckPrivilege(fContext, privilege, message)) {
      ZvMessageBox(u"Neoprávněný přístup", Format(u"Vyexportované balíčky skriptů nelze odeslat.\r\n%s", {message}),
                   mdExclamation, mdbOk, 0, 0, dynamic_cast<TForm*>(fParentForm));
      return;
    }
  }
  UnicodeString zip;
  {
    TWaitScope wait(u"Probíhá vytváření a odesílání inventury skriptů ...");
    zip = BuildZip(withPackages);
  }
  // Recorded before mailing, so the archive is also cleaned up when mailing fails. It stays on
  // disk until then, because the error message points the user to it.
  MailedArchive().Keep(zip);
  MailZip(zip);
}

bool TZvScriptingInventory::MailZip(const UnicodeString& AZipFile) {
  // The constructor already looks for the clients and picks the route, so both answers can be
  // asked for at once.
  TZvMapiEmail mail(CFxZelvoCfg::ZelvoCfg().Client().UseOutLookWithOLE());
  if (!mail.AnyClientInstalled()) {
    ZvShowSimpleMessage(u"Není instalován žádný poštovní klient.", dynamic_cast<TForm*>(fParentForm));
    return false;
  }
  try {
    mail.ConnectionKind = ctAutomatic;
    mail.Clear();
    // Must follow Clear, which turns HtmlBody off. Only the Outlook route gets an HTML message.
    if (mail.NeedOpenOutlookOLE()) mail.HtmlBody = true;
    UnicodeString address;
    // Czech and Slovak share one address and the Swiss edition has its own. A new localization
    // needs a case here, otherwise it ends in the assertion.
    switch (CFxLocalization::Kind()) {
      case CFxLocalization::lkCzech:
      case CFxLocalization::lkSlovak: address = ZvSiteSettings().SupportEmail; break;
      case CFxLocalization::lkSwitzer: address = ZvSiteSettings().SupportEmailSwiss; break;
      default: ZRLAssertFailed(CFxLocalization::UnknownLocalizationMessage(), __FILE__, __LINE__);
    }
    mail.AddRecipient(address, rkTO);
    // This text also serves to find the mail window by its caption after Send.
    mail.Subject = u"Inventura skriptů";
    mail.Body = u"";
    mail.Attachments.push_back(AZipFile);
    // Asks for the composer, so true below means that the message was handed over and the user
    // still sends it.
    mail.Send(true);
    return true;
  } catch (const Exception& E) {
    ZvMessageBox(u"Chyba", Format(u"Nepodařilo se odeslat e-mail.\r\n(%s)\r\nVýsledný soubor: %s.", {E.Message(), AZipFile}),
                 mdWarning, mdbOk, 0, 0, dynamic_cast<TForm*>(fParentForm));
    return false;
  }
}
