// The site form's print and export commands, its lookups, the listing of
// the user's rights and the run-after entry point.
#include "Printers.h"
#include "StringList.h"
#include "fChoice.h"
#include "fSite.h"
#include "iBusinessObjectsX.h"
#include "iObjectSpaces.h"
#include "iSiteHostServices.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uDynamicSQLDescriptors.h"
#include "uEditorMaster.h"
#include "uError.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uRunAfterController.h"
#include "uSecurityFunc.h"
#include "uSitePrintMenuList.h"
#include "uZvObjects.h"
#include "iSimpleIOC.h"

namespace {

// Enter and leave lines of a print step on the business-roll log.
class TPrintStepLog {
 public:
  // The leave line is written by the destructor with the same text, so a step that ends in an
  // early return or an exception still closes its pair in the log.
  explicit TPrintStepLog(UnicodeString AText) : fText(std::move(AText)) {
    CFxLog::Log(ZvLogByName(u"RollOperation"), llEnter, fText);
  }
  ~TPrintStepLog() { CFxLog::Log(ZvLogByName(u"RollOperation"), llLeave, fText); }
  // A copy would write a second leave line for a single enter line.
  TPrintStepLog(const TPrintStepLog&) = delete;
  TPrintStepLog& operator=(const TPrintStepLog&) = delete;

 private:
  UnicodeString fText;
};

constexpr const char16_t* kNoPrinter =
    u"Není možné tisknout. Není definována žádná tiskárna nebo není definována výchozí tiskárna.";

// Without the report layer's check: the platform's printer list.
bool PlatformHasPrinters(TCustomForm* AForm) {
  // The message is shown here, so a caller that gets false only has to stop.
  if (!Printer()->Printers().empty()) return true;
  ZvShowMessage(u"Informační sdělení", kNoPrinter, mdError, dynamic_cast<TForm*>(AForm), false, 0);
  return false;
}

// What every selection site gets: the print mark, the program point, the
// empty selection and, unless the list says otherwise, the form that the
// selection answers.
void SetSelectionParams(TZvParameters* AParams, const TGUID& AProgPoint, TZvParameters* ASelected, TSiteForm* AForm) {
  // Each entry is fetched or created by name, so a second pass over the same list overwrites the
  // values instead of adding duplicates.
  ZRL_ASSERT(AParams);
  AParams->GetOrCreateParam(dtInteger, u"OK_IS_PRINT")->SetAsInteger(1);
  AParams->GetOrCreateParam(dtGuid, u"_PROGPOINT")->SetAsGuid(AProgPoint);
  AParams->GetOrCreateParam(dtObject, u"_SelectedList")->SetAsObject(ASelected);
  // The form is left out only when SetRequestObject is present and false; a list without that
  // entry gets the form.
  if (!AParams->ParamExist(u"SetRequestObject") || AParams->ParamAsBoolean(u"SetRequestObject", true))
    AParams->GetOrCreateParam(dtObject, u"_AsyncRequestObject")->SetAsObject(AForm);
}

}  // namespace

// ---------------------------------------------------------------------------
// Lookups

IRef<IZvRoll> TSiteForm::GetRoll(const TGUID& AClassID, int32_t AMask) {
  // A missing context raises an error, while a context that offers no roll provider gives null.
  // Callers have to test the result, as GetRollWithParams does.
  IRef<IZvContext> context = GetSiteContext();
  if (!context) throw ZvError(ZvErrCannotReturnRoll, SZvCannotReturnRoll, esSerious, {ZRLGuid::ToString(AClassID)});
  IRef<IZvRollProvider> rolls = Supports<IZvRollProvider>(context);
  return rolls ? rolls->GetRoll(AClassID, AMask) : nullptr;
}

// The parameters are applied before the roll is handed out; a null from GetRoll passes through
// unchanged.
IRef<IZvRoll> TSiteForm::GetRollWithParams(const TGUID& AClassID, int32_t AMask, TZvParameters* AParams) {
  IRef<IZvRoll> roll = GetRoll(AClassID, AMask);
  if (roll) roll->InitParams(AParams);
  return roll;
}

// Asks the roll's class object, so no roll is opened for it. Unlike GetRoll, which can answer
// null, a class that does not offer IZvRollClass raises an exception here.
int32_t TSiteForm::GetRollDefaultSecurityMask(const TGUID& AClassID) {
  IRef<IZvObjectFactoryACe> factory = ZvGetExtension<IZvObjectFactoryACe>(GetAppContext());
  IRef<IZvRollClass> rollClass = Supports<IZvRollClass>(factory->CreateObject(AClassID));
  if (!rollClass)
    throw ESimpleIOC_HaveNotBeenRegistered(Format(SSimpleIOCHaveNotBeenRegistered, {ZRLGuid::ToString(AClassID)}));
  return rollClass->GetDefaultSecurityMask(GetBaseObjectSpace());
}

// ---------------------------------------------------------------------------
// The user's effective rights

void TSiteForm::miShowSecurityRightsClick(TObject*) {
  // The answer is the position in this list of captions, and the switch below relies on that
  // order: 0 to 2 have their own cases and 3 falls to the default. A fifth caption would also land
  // in the default branch unless it got a case of its own.
  const int choice = ZvChoiceDialog(
      GetSiteAppForm(), u"Práva - náhled",
      {u"Privilegia", u"Práva k objektům", u"Práva ke všem funkcím", u"Práva k funkcím aktuální agendy"}, 0, 0, u"");
  if (choice < 0) return;
  IRef<IZvCompanyCache> company = GetCompanyCache();
  ZRL_ASSERT(company);
  IRef<IZvObjectSpace> space = Supports<IZvObjectSpace>(GetCompanyObjectSpace());
  const UnicodeString user = company->GetUserID();
  TStringList lines;
  UnicodeString title;
  switch (choice) {
    case 0:
      ZvGetAllUserEffectivePrivileges(company, space, &lines, user);
      title = Format(u"Efektivní privilegia pro uživatele: %s", {company->GetUserName()});
      break;
    case 1:
      ZvGetAllUserEffectiveObjectSecurityRights(company, space, &lines, user);
      title = Format(u"Efektivní práva k objektům pro uživatele: %s", {company->GetUserName()});
      break;
    case 2:
      ZvGetAllUserEffectiveFunctionSecurityRights(company, space, &lines, user);
      title = Format(u"Efektivní práva k funkcím pro uživatele: %s", {company->GetUserName()});
      break;
    // Only this choice depends on the open site: the rights are narrowed to its class id, so the
    // site has to offer IZvCOMObject.
    default: {
      IRef<IZvCOMObject> site = Supports<IZvCOMObject>(GetSite());
      ZRL_ASSERT(site);
      ZvGetAgendaUserEffectiveFunctionSecurityRights(company, space, &lines, user, site->GetCOMCLSID());
      title = u"Práva k funkcím aktuální agendy";
      break;
    }
  }
  ZvShowEditorSite(GetSiteContext(), title + u"\r\n\r\n" + lines.Text(), false, true);
}

// ---------------------------------------------------------------------------
// Print and export

void TSiteForm::Print(TZvPrintOrExport AKind) {
  // Both vectors grow together: captions is what the dialog shows, entries leads from a dialog row
  // back to the menu list. With four items of which item 1 cannot print, entries is {0, 2, 3}, so
  // row 1 of the dialog means item 2.
  std::vector<UnicodeString> captions;
  std::vector<int> entries;
  for (int i = 0; i < fPrintMenuList->Count(); ++i) {
    TZvSitePrintMenuListItem* item = fPrintMenuList->GetItem(i);
    if (!item->CanPrint()) continue;
    captions.push_back(item->Caption());
    entries.push_back(i);
  }
  const bool print = AKind == pePrint;
  if (captions.empty()) {
    if (print)
      ShowSiteMessage(u"Tisk", u"Momentálně nejsou k dispozici žádné tiskové funkce.", 4, false);
    else
      ShowSiteMessage(u"Export", u"Momentálně nejsou k dispozici žádné exportovací funkce.", 4, false);
    return;
  }
  // -1 stands for no choice so far. The field outlives the call, so the next dialog opens on the
  // row chosen last.
  if (fLastPrintNode == -1) fLastPrintNode = GetDefaultPrintIndex();
  fLastPrintNode = ZvChoiceDialog(GetSiteAppForm(), print ? u"Zvolte co tisknout" : u"Zvolte co exportovat", captions,
                                  fLastPrintNode, 0, u"");
  if (fLastPrintNode < 0 || fLastPrintNode >= static_cast<int>(entries.size())) return;
  // A site without a default program point prints nothing from here.
  if (ZRLGuid::IsNull(fClass->GetReportProgramPoint(GetSiteCLSID()))) return;
  // The item is passed on by its id, and ConcretePrint looks it up again to find its program
  // point. The null parameters become an empty list in ConcretePrintEx, the null form becomes the
  // site's application form in PrintCopy.
  ConcretePrint(fPrintMenuList->GetItem(entries[static_cast<size_t>(fLastPrintNode)])->Id(), nullptr, AKind, nullptr);
}

// The menu item's own program point wins over the class's default. The default stays when the id
// is not in the list or its item has a null point; if that default is null too, CheckProgPoint
// stops the print later.
void TSiteForm::ConcretePrint(const UnicodeString& APrintID, TZvParameters* AParams, TZvPrintOrExport AKind,
                              TCustomForm* AParentForm) {
  TGUID point = fClass->GetReportProgramPoint(GetSiteCLSID());
  int index = -1;
  if (fPrintMenuList && fPrintMenuList->Find(APrintID, index) &&
      !ZRLGuid::IsNull(fPrintMenuList->GetItem(index)->ProgramReportPoint()))
    point = fPrintMenuList->GetItem(index)->ProgramReportPoint();
  ConcretePrintEx(APrintID, AParams, point, AKind, AParentForm);
}

void TSiteForm::ConcretePrintEx(const UnicodeString& APrintID, TZvParameters* AParams,
                                const TGUID& AReportProgramPoint, TZvPrintOrExport AKind, TCustomForm* AParentForm) {
  // The steps work on this copy, so entries they add do not appear in the caller's list. It is
  // declared before the scope exit and therefore still exists when AfterPrint receives it.
  TZvParameters copy;
  if (AParams) copy.Assign(AParams);
  // AfterPrint runs also when the print stops or fails.
  TZvScopeExit atEnd([&] { AfterPrint(APrintID, &copy); });
  PrintCopy(APrintID, &copy, AReportProgramPoint, AKind, AParentForm);
}

// The steps run in a fixed order on one shared list, so each script hook and each preparation step
// sees what the earlier ones put there. The size question comes after them because they may still
// change the selection.
void TSiteForm::PrintCopy(const UnicodeString& APrintID, TZvParameters* ACopy, const TGUID& AReportProgramPoint,
                          TZvPrintOrExport AKind, TCustomForm* AParentForm) {
  BeforePrint(APrintID, ACopy);
  if (HasScript(u"BeforePrint_Hook"))
    RunScript(u"BeforePrint_Hook", fPackedFormSiteClsid,
              CreateScriptingArgs({static_cast<const TObject*>(this), APrintID, static_cast<const TObject*>(ACopy)}));
  PreparePrintParams(APrintID, ACopy, AKind);
  BeforePrintExecute(APrintID, ACopy);
  if (HasScript(u"_AfterBeforePrint_Hook"))
    RunScript(u"_AfterBeforePrint_Hook", fPackedFormSiteClsid,
              CreateScriptingArgs({static_cast<const TObject*>(this), APrintID, static_cast<const TObject*>(ACopy)}));
  const bool first = APrintID == SZvLargeSelectionPrintA, second = APrintID == SZvLargeSelectionPrintB;
  if (first || second) {
    // A SELECTION entry that is absent or not a parameter list gives null and no question is
    // asked. The limit is exclusive: 1000 records go on silently, 1001 ask.
    auto* selection = dynamic_cast<TZvParameters*>(ACopy->ParamByName(u"SELECTION"));
    if (selection && selection->Count() > 1000) {
      const UnicodeString question =
          first ? u"Tato operace s více než tisícem vět může trvat dlouho, přejete si pokračovat?"
                : u"Tato operace s více než tisícem vět může trvat dlouho. Lze ji urychlit zvolením volby \"s "
                  u"občerstvením\".\r\nPřejete si přesto pokračovat?";
      // Declining ends only this method; AfterPrint still runs from the scope exit in
      // ConcretePrintEx, and both hooks have already run.
      if (SiteMessageBox(u"Otázka", question, 3, mdbYesNo, 0, 0, false, 525) == mrNo) return;
    }
  }
  TCustomForm* parent = AParentForm ? AParentForm : GetSiteAppForm();
  switch (AKind) {
    case pePrint: PrintReport(AReportProgramPoint, ACopy, parent); break;
    case peExport:
    // Both kinds of export share one path, and ExportDefinition picks the selection site by AKind.
    // The parent form chosen above serves the print branch only.
    case peB2BExport: ExportDefinition(AReportProgramPoint, ACopy, AKind); break;
    default: ZRLAssertFailed(u"Neznámý druh tisku", __FILE__, __LINE__);
  }
}

void TSiteForm::PrintReport(const TGUID& AProgPoint, TZvParameters* AParams, TCustomForm* AParentForm) {
  TPrintStepLog log(fClass->ClassName() + u".PrintReport");
  TCustomForm* appForm = GetSiteAppForm();
  // A check installed in the seams takes precedence; the platform's printer list is asked only
  // when none is set.
  const bool printers = ZvSiteFormSeams().AreThereAvailablePrinters
                            ? ZvSiteFormSeams().AreThereAvailablePrinters(appForm)
                            : PlatformHasPrinters(appForm);
  if (!printers) return;
  // Must come before the selection site opens: a bad program point leaves by exception, so nothing
  // below runs.
  CheckProgPoint(AProgPoint);
  SetSelectionParams(AParams, AProgPoint, fFakeSelectedList.get(), this);
  AParams->GetOrCreateParam(dtObject, u"_SiteWhereCallReport")->SetAsObject(this);
  ZvShowRoll(GetSiteContext(), dynamic_cast<TForm*>(AParentForm ? AParentForm : appForm), CLSID_ZvPrintSelectionSite,
             AParams, 0, u"");
}

void TSiteForm::ExportDefinition(const TGUID& AProgPoint, TZvParameters* AParams, TZvPrintOrExport AKind) {
  CheckProgPoint(AProgPoint);
  SetSelectionParams(AParams, AProgPoint, fFakeSelectedList.get(), this);
  ZvShowRoll(GetSiteContext(), dynamic_cast<TForm*>(GetSiteAppForm()),
             AKind == peExport ? CLSID_ZvExportSelectionSite : CLSID_ZvB2BExportSelectionSite, AParams, 0, u"");
}

// Returns only for a program point that is not null, can be opened and has at least one related
// definition. Otherwise the user sees one message and EAbort ends the command.
void TSiteForm::CheckProgPoint(const TGUID& AProgPoint) {
  // This never returns normally, so each check below can rely on the ones before it having passed.
  auto fail = [this](const UnicodeString& AText) {
    ShowSiteMessage(u"Chyba", AText, 0, false);
    throw EAbort(u"");
  };
  if (ZRLGuid::IsNull(AProgPoint)) fail(u"Není definován žádný ProgPoint!");
  const UnicodeString packed = ZRLGuid::Pack(AProgPoint);
  {
    // The enclosing braces end the descriptor's life before the relations are read.
    TZvProgPointDescriptor descriptor(GetAppContext());
    if (!descriptor.Open(AProgPoint, toReadOnly)) fail(Format(u"Požadovaný ProgPoint %s nebyl nalezen!", {packed}));
  }
  auto relations = TZvProgPointRelationsIterator::Create(GetAppContext(), AProgPoint);
  if (!relations || relations->GetCount() == 0)
    fail(Format(u"K požadovanému ProgPointu %s neexistují žádné DynSQLDefinice!", {packed}));
}

// ---------------------------------------------------------------------------
// Run-after points


