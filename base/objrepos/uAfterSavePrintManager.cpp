/*
 * Runs a chain of prints, exports and event handlers after a document is saved, one point per
 * step. PrintAfterSave rewinds the chain and posts a message to the form; FindNextPoint then looks
 * past fCurrentPoint for the next point with something to do and hands it to ExecuteCurrentPoint.
 * A point that has finished or failed posts the next step, while one that reports an asynchronous
 * run posts none. Failures are kept inside the chain, so one bad point does not stop the rest.
 * Print points also read and write their settings in a parameter list, each under its packed ID.
 */
#include "uAfterSavePrintManager.h"

#include "StringList.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "fSite.h"
#include "iBusinessClasses.h"
#include "iObjectSpaces.h"
#include "iSiteHostServices.h"
#include "iSites.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uZvObjects.h"

namespace {

// Stands for no chosen definition. It is the default of fUseRollID, and a direct preview or export
// asserts that something else is set.
constexpr const char16_t* kNullOID = u"0000000000";

TZvCustomLog* AfterSaveLog() { return ZvLogByName(u"AfterSave"); }

// Enter and leave lines of a chain step, the leave line also on failure.
class TAfterSaveLogSection {
 public:
  explicit TAfterSaveLogSection(UnicodeString AText) : fText(std::move(AText)) {
    CFxLog::Log(AfterSaveLog(), llEnter, fText);
  }
  ~TAfterSaveLogSection() { CFxLog::Log(AfterSaveLog(), llLeave, fText); }
  // A copy would write the leave line a second time.
  TAfterSaveLogSection(const TAfterSaveLogSection&) = delete;
  TAfterSaveLogSection& operator=(const TAfterSaveLogSection&) = delete;

 private:
  UnicodeString fText;
};

// The record-set restriction of the documents, in a new list.
std::unique_ptr<TZvParameters> DocumentParams(TStrings* ADocuments) {
  // A restriction needs at least one record. ExecutePoint returns early for an empty list, so
  // direct callers of the print and export methods must see to it themselves.
  ZRL_ASSERT(ADocuments && ADocuments->Count() > 0);
  auto params = std::make_unique<TZvParameters>();
  // Builds LINK_VALUES with ID inside it, which holds UsedKind and Values, all documents being
  // packed into one string.
  auto* link = params->New<TZvParameters>(u"LINK_VALUES");
  auto* id = link->New<TZvParameters>(u"ID");
  id->GetOrCreateParam(dtInteger, u"UsedKind")->SetAsInteger(3);
  id->GetOrCreateParam(dtString, u"Values")->SetAsString(ZvStringsToCkListStr(ADocuments));
  return params;
}

// The print and export sites are the host's; each is closed after use.
void CloseSite(const IRef<IInterface>& ASite) {
  // An object that is no site is passed over quietly, so this can be called from a catch block
  // without hiding the first error.
  if (IRef<IZvSite> site = Supports<IZvSite>(ASite)) site->Close();
}

}  // namespace

// ---------------------------------------------------------------------------
// The print point

TZvAfterSavePrintPoint::TZvAfterSavePrintPoint(const UnicodeString& ADisplayName, const TGUID& APointID,
                                               const TGUID& AReportProgramPoint, const TGUID& ASiteID)
    : fDisplayName(ADisplayName), fID(APointID), fReportProgramPoint(AReportProgramPoint), fSiteID(ASiteID) {
  // Set outside Clear because it belongs to the registration and not to the stored settings; a
  // reload must not change it.
  fHasBO = true;
  Clear();
}

UnicodeString TZvAfterSavePrintPoint::IDText() const { return ZRLGuid::ToString(fID); }
UnicodeString TZvAfterSavePrintPoint::ReportProgramPointText() const { return ZRLGuid::ToString(fReportProgramPoint); }
UnicodeString TZvAfterSavePrintPoint::SiteIDText() const { return ZRLGuid::ToString(fSiteID); }

// Also the first step of LoadFromParams, so a point without a stored entry does nothing instead of
// keeping its former target.
void TZvAfterSavePrintPoint::Clear() {
  fTarget = atoNothing;
  fPrintTarget = rtoPreview;
  fShowRoll = true;
  fUseRollID = kNullOID;
  fPrintToFileKind = pekHTML;
  fPrintToFileCommand.clear();
  fPrintToFileCommandItems.clear();
}

void TZvAfterSavePrintPoint::LoadFromParams(TZvParameters* AParams) {
  Clear();
  if (!AParams) return;
  // An entry under this ID that is not a parameter list counts as missing, and the defaults stay.
  auto* p = dynamic_cast<TZvParameters*>(AParams->ParamByName(ZRLGuid::Pack(fID)));
  if (!p) return;
  // Entries without a version are taken as the oldest form.
  const int32_t version = p->ParamAsInteger(u"Version", 0);
  // A target the program does not know would warn at every save: it is
  // skipped with one log line, and the point does nothing.
  int64_t target = 0;
  // The field changes only after the range check, so a rejected value leaves atoNothing from
  // Clear.
  if (TZvParameter* t = p->ParamByName(u"Target"))
    if (ZvStoredIntInRange(u"Bod po ulo\u017een\u00ed", u"Target", t->GetAsString(), atoNothing, atoB2BExport, target))
      fTarget = static_cast<TZvAspTargetOption>(target);
  int64_t printTarget = 0;
  // Checked in the same way; a rejected value leaves the preview.
  if (TZvParameter* t = p->ParamByName(u"PrintTarget"))
    if (ZvStoredIntInRange(u"Bod po ulo\u017een\u00ed", u"PrintTarget", t->GetAsString(), rtoPreview, rtoKVOREmail,
                           printTarget))
      fPrintTarget = static_cast<TZvReportTargetOption>(printTarget);
  fShowRoll = p->ParamAsBoolean(u"ShowRoll", true);
  fUseRollID = p->ParamAsString(u"UseRollID", kNullOID);
  fPrintToFileCommandItems = p->ParamAsString(u"PrintToFileCommandItems", u"");
  const int32_t fileKind = p->ParamAsInteger(u"PrintToFileKind", 0);
  const int32_t emailKind = p->ParamAsInteger(u"PrintToEmailKind", 0);
  if (version <= 0) {
    if (fPrintTarget == rtoFile) {
      // The oldest form kept the command of a file print under another name and had PDF as its
      // only format.
      fPrintToFileCommand = p->ParamAsString(u"PrintToArpCommand", u"");
      fPrintToFileKind = pekPDF;
    } else if (fPrintTarget == rtoEmail) {
      // The first form had no e-mail of its own: it printed to a file.
      fPrintToFileCommand = p->ParamAsString(u"PrintToFileCommand", u"");
      // The oldest numbering began one lower: a stored 1 is converted as 2, while version 1 hands
      // its number over unshifted.
      fPrintToFileKind = ZvPrintToFileFormatFromInt(fileKind + 1);
      fPrintTarget = rtoFile;
    }
  } else if (version == 1) {
    fPrintToFileCommand = p->ParamAsString(u"PrintToFileCommand", u"");
    // Version 1 still stores numbers that need converting. Later entries hold the
    // TZvPrintExportKind value itself, as SaveToParams writes it.
    fPrintToFileKind = ZvPrintToFileFormatFromInt(fileKind);
    fPrintToEmailKind = ZvPrintToFileFormatFromInt(emailKind);
  } else {
    fPrintToFileCommand = p->ParamAsString(u"PrintToFileCommand", u"");
    fPrintToFileKind = static_cast<TZvPrintExportKind>(fileKind);
    fPrintToEmailKind = static_cast<TZvPrintExportKind>(emailKind);
  }
}

void TZvAfterSavePrintPoint::SaveToParams(TZvParameters* AParams) {
  ZRL_ASSERT(AParams);
  const UnicodeString name = ZRLGuid::Pack(fID);
  // The old entry goes first, so settings the new target does not use cannot linger.
  AParams->DeleteByName(name);
  // A light print is good for one run and is not stored; after the deletion above the point has no
  // entry.
  if (fTarget == atoLightPrint) return;
  auto* p = AParams->New<TZvParameters>(name);
  // Tied to the branches in LoadFromParams: a change in the meaning of a stored number needs a new
  // version here and a branch there.
  p->GetOrCreateParam(dtInteger, u"Version")->SetAsInteger(2);
  p->GetOrCreateParam(dtInteger, u"Target")->SetAsInteger(fTarget);
  p->GetOrCreateParam(dtString, u"PrintToFileCommandItems")->SetAsString(fPrintToFileCommandItems);
  // From here on only settings the target uses are written. An export has no PrintTarget, for
  // example, and loads with the preview default.
  if (fTarget == atoPrint) p->GetOrCreateParam(dtInteger, u"PrintTarget")->SetAsInteger(fPrintTarget);
  if (fTarget == atoPrint || fTarget == atoExport || fTarget == atoB2BExport) {
    p->GetOrCreateParam(dtBoolean, u"ShowRoll")->SetAsBoolean(fShowRoll);
    p->GetOrCreateParam(dtString, u"UseRollID")->SetAsString(fUseRollID);
  }
  if (fTarget == atoPrint && fPrintTarget == rtoFile) {
    p->GetOrCreateParam(dtString, u"PrintToFileCommand")->SetAsString(fPrintToFileCommand);
    p->GetOrCreateParam(dtInteger, u"PrintToFileKind")->SetAsInteger(fPrintToFileKind);
  }
  if (fTarget == atoPrint && fPrintTarget == rtoEmail)
    p->GetOrCreateParam(dtInteger, u"PrintToEmailKind")->SetAsInteger(fPrintToEmailKind);
}

bool TZvAfterSavePrintPoint::ExecutePoint(TSiteForm* ASiteForm, TStrings* ADocuments) {
  ZRL_ASSERT(ASiteForm && ADocuments && fTarget != atoNothing);
  // When the saving form is the point's own site, it fills the list itself. The count is tested
  // only afterwards, as the list may have been empty until then.
  if (fSiteID == ASiteForm->GetSiteCLSID()) ASiteForm->FillAfterSavePrintDocuments(ADocuments);
  if (ADocuments->Count() == 0) return false;
  switch (fTarget) {
    case atoPrint:
    case atoLightPrint:
      // A light print takes the same way as a stored one. The result throughout is true when the
      // work goes on after the return.
      switch (fPrintTarget) {
        case rtoPreview: return PrintToPreview(ASiteForm, ADocuments);
        case rtoPrint: return PrintToPrinter(ASiteForm, ADocuments);
        case rtoFile: return PrintToFile(ASiteForm, ADocuments);
        case rtoEmail: return PrintToEmail(ASiteForm, ADocuments);
        default: ZRLAssertFailed(u"Neplatný cíl tisku", __FILE__, __LINE__); return false;
      }
    case atoExport:
    case atoB2BExport: return ExportDocuments(ASiteForm, ADocuments, fTarget);
    default: ZRLAssertFailed(u"Neplatný druh bodu", __FILE__, __LINE__); return false;
  }
}

TGUID TZvAfterSavePrintPoint::TestAccess(TSiteForm* ASiteForm, const TGUID& AOperation) {
  ZRL_ASSERT(ASiteForm);
  // The right to the operation is checked before any site or object is made. The caller gets back
  // the program point to print or export under.
  ASiteForm->CheckOperation(AOperation, ZRLGuid::Pack(fSiteID), nullptr);
  if (!ZRLGuid::IsNull(fReportProgramPoint)) return fReportProgramPoint;
  // Points registered without a program point carry a null one. The point's site is then created
  // to ask for its own.
  IRef<IZvObjectFactoryACe> factory = ZvGetExtension<IZvObjectFactoryACe>(ASiteForm->GetAppContext());
  IRef<IZvSite> site = Supports<IZvSite>(factory->CreateObject(fSiteID));
  if (!site)
    throw ESimpleIOC_HaveNotBeenRegistered(Format(SSimpleIOCHaveNotBeenRegistered, {ZRLGuid::ToString(fSiteID)}));
  return site->GetReportProgramPoint();
}

// Each of these four names the target it stands for, and RunPrint asserts that it is the one set
// in fPrintTarget. Calling PrintToFile on a point set to e-mail therefore fails instead of
// printing elsewhere.
bool TZvAfterSavePrintPoint::PrintToPreview(TSiteForm* ASiteForm, TStrings* ADocuments) {
  return RunPrint(ASiteForm, ADocuments, rtoPreview);
}
bool TZvAfterSavePrintPoint::PrintToPrinter(TSiteForm* ASiteForm, TStrings* ADocuments) {
  return RunPrint(ASiteForm, ADocuments, rtoPrint);
}
bool TZvAfterSavePrintPoint::PrintToFile(TSiteForm* ASiteForm, TStrings* ADocuments) {
  return RunPrint(ASiteForm, ADocuments, rtoFile);
}
bool TZvAfterSavePrintPoint::PrintToEmail(TSiteForm* ASiteForm, TStrings* ADocuments) {
  return RunPrint(ASiteForm, ADocuments, rtoEmail);
}

bool TZvAfterSavePrintPoint::RunPrint(TSiteForm* ASiteForm, TStrings* ADocuments, TZvReportTargetOption ATarget) {
  ZRL_ASSERT(ASiteForm && ADocuments && ADocuments->Count() > 0);
  ZRL_ASSERT(fTarget == atoPrint || fTarget == atoLightPrint);
  ZRL_ASSERT(fPrintTarget == ATarget);
  // A light print lasts one run, also a failed one.
  struct TLight {
    TZvAfterSavePrintPoint* Point;
    // The guard stands before the access test, so a refused light print is used up as well.
    ~TLight() {
      if (Point->fTarget == atoLightPrint) Point->fTarget = atoNothing;
    }
  } light{this};
  const TGUID programPoint = TestAccess(ASiteForm, ZvAfterSavePrintOperation);
  std::unique_ptr<TZvParameters> params = DocumentParams(ADocuments);
  // Printing straight to the printer skips the form's hook and the loading of the object.
  if (ATarget != rtoPrint) {
    // The object itself, while the form's print hook looks at the print.
    IRef<IZvBusinessObject> object;
    // The object is offered for a single document of a point that has one. With several documents
    // the hook gets only the list of records.
    if (fHasBO && ADocuments->Count() == 1) {
      const TGUID boClass = CFxSite::GetBoClsid(ASiteForm->GetAppContext(), fSiteID);
      if (!ZRLGuid::IsNull(boClass)) {
        IRef<IZvObjectSpaceCommonServices> space =
            Supports<IZvObjectSpaceCommonServices>(ASiteForm->GetBaseObjectSpace());
        ZRL_ASSERT(space);
        object = space->CreateObject(boClass);
        ZRL_ASSERT(object);
        object->Load(ADocuments->Strings(0), nullptr);
        params->GetOrCreateParam(dtObject, u"ActualObject")->SetAsObject(dynamic_cast<TObject*>(object.get()));
        struct TDrop {
          TZvParameters* Params;
          // Runs before the reference in object is released, also when the hook raises. The list
          // thus keeps no pointer to a released object, and the print below gets none.
          ~TDrop() { Params->DeleteByName(u"ActualObject"); }
        } drop{params.get()};
        ASiteForm->BeforePrint(SZvAfterSavePrintID, params.get());
      }
    } else {
      ASiteForm->BeforePrint(SZvAfterSavePrintID, params.get());
    }
  }
  params->GetOrCreateParam(dtBoolean, u"_FilterIsForm")->SetAsBoolean(true);
  // A preview goes through the form in either case. The other targets do so only when the user is
  // to pick the definition; otherwise the print site is used directly.
  if (fShowRoll || ATarget == rtoPreview) {
    switch (ATarget) {
      case rtoPreview:
        if (!fShowRoll) {
          // Without the roll nobody picks a definition, so the point has to name one.
          ZRL_ASSERT(fUseRollID != kNullOID);
          params->GetOrCreateParam(dtString, u"PREVIEW_DIRECTLY")->SetAsString(fUseRollID);
        }
        break;
      // The option is 1 for the printer, 2 for a file and 3 for e-mail in the default branch; a
      // preview leaves it out.
      case rtoPrint: params->GetOrCreateParam(dtInteger, u"REPORT_TARGET_OPTION")->SetAsInteger(1); break;
      case rtoFile:
        params->GetOrCreateParam(dtInteger, u"REPORT_TARGET_OPTION")->SetAsInteger(2);
        params->GetOrCreateParam(dtString, u"REPORT_COMMAND_LINE")->SetAsString(fPrintToFileCommand);
        params->GetOrCreateParam(dtInteger, u"REPORT_TO_FILE_KIND")->SetAsInteger(fPrintToFileKind);
        break;
      default:
        params->GetOrCreateParam(dtInteger, u"REPORT_TARGET_OPTION")->SetAsInteger(3);
        params->GetOrCreateParam(dtInteger, u"REPORT_TO_FILE_KIND")->SetAsInteger(fPrintToEmailKind);
        break;
    }
    ASiteForm->PrintReport(programPoint, params.get(), nullptr);
    // Read from the same list after the call: the print marks there that it goes on. A missing
    // mark means it is done.
    return params->ParamAsBoolean(u"_AsyncRequest", false);
  }
  // The definition printed directly by the host's print site; a command
  // line is handed over as data, never run here.
  IRef<IZvContext> context = ASiteForm->GetSiteContext();
  ZRL_ASSERT(context);
  IRef<IInterface> siteObject = context->CreateContextualObject(CLSID_ZvPrintSite);
  try {
    IRef<IZvPrintSite> printSite = Supports<IZvPrintSite>(siteObject);
    if (!printSite) throw EIntfCastError(u"Tisková agenda nepodporuje rozhraní tisku.");
    switch (ATarget) {
      case rtoPrint: printSite->Print(fUseRollID, params.get(), ASiteForm->GetSiteAppForm()); break;
      case rtoFile: printSite->PrintToFile(fUseRollID, params.get(), fPrintToFileCommand, fPrintToFileKind); break;
      // Only e-mail is left here, as a preview has already returned above.
      default: printSite->PrintToEmail(fUseRollID, params.get(), fPrintToEmailKind); break;
    }
  } catch (...) {
    // The site is closed on failure too, and the exception then goes on to ExecuteCurrentPoint,
    // which reports it.
    CloseSite(siteObject);
    throw;
  }
  CloseSite(siteObject);
  // The direct print leaves nothing pending, so the chain may go on at once.
  return false;
}

bool TZvAfterSavePrintPoint::ExportDocuments(TSiteForm* ASiteForm, TStrings* ADocuments, TZvAspTargetOption ATarget) {
  ZRL_ASSERT(ATarget == atoExport || ATarget == atoB2BExport);
  ZRL_ASSERT(ASiteForm && ADocuments);
  // The two exports share one path and differ in the operation checked, the export kind and the
  // site's class.
  const bool b2b = ATarget == atoB2BExport;
  const TGUID programPoint =
      TestAccess(ASiteForm, b2b ? ZvAfterSaveB2BExportOperation : ZvAfterSaveExportOperation);
  ASiteForm->CheckProgPoint(programPoint);
  std::unique_ptr<TZvParameters> params = DocumentParams(ADocuments);
  if (fShowRoll) {
    params->GetOrCreateParam(dtBoolean, u"_FilterIsForm")->SetAsBoolean(true);
    ASiteForm->ExportDefinition(programPoint, params.get(), b2b ? peB2BExport : peExport);
    return params->ParamAsBoolean(u"_AsyncRequest", false);
  }
  // A direct export has no roll to choose from, so the definition must already be set.
  ZRL_ASSERT(fUseRollID != kNullOID);
  IRef<IZvContext> context = ASiteForm->GetSiteContext();
  ZRL_ASSERT(context);
  IRef<IInterface> siteObject = context->CreateContextualObject(b2b ? CLSID_ZvB2BExportSite : CLSID_ZvExportSite);
  bool async = false;
  try {
    IRef<IZvExportSite> exportSite = Supports<IZvExportSite>(siteObject);
    if (!exportSite) throw EIntfCastError(u"Exportní agenda nepodporuje rozhraní exportu.");
    async = exportSite->Export(ASiteForm, context, fUseRollID, params.get());
  } catch (...) {
    CloseSite(siteObject);
    throw;
  }
  // An asynchronous export keeps its site open until it is done.
  if (!async) CloseSite(siteObject);
  return async;
}

// ---------------------------------------------------------------------------
// The event point

bool TZvAfterSaveEventPoint::Execute() {
  // A handler that does not touch the flag counts as finished, and so does a point without a
  // handler.
  bool async = false;
  if (fOnExecute) fOnExecute(nullptr, async);
  return async;
}

// ---------------------------------------------------------------------------
// The manager

TZvAfterSavePrintManager::~TZvAfterSavePrintManager() = default;

TZvAfterSavePrintPoint* TZvAfterSavePrintManager::RegisterAfterSavePrintPoint(const TGUID& ASiteID,
                                                                              const UnicodeString& ADisplayName,
                                                                              const TGUID& APointID,
                                                                              const TGUID& AReportProgramPoint,
                                                                              bool AHasBO) {
  // The ID has to be unique because settings are stored and documents asked for by it. Event
  // points have none and are passed over.
  for (const auto& item : fPointList)
    if (auto* point = dynamic_cast<TZvAfterSavePrintPoint*>(item.get()))
      if (point->ID() == APointID) ZRLAssertFailed(u"Bod tisku po uložení je již registrován", __FILE__, __LINE__);
  auto point = std::make_unique<TZvAfterSavePrintPoint>(ADisplayName, APointID, AReportProgramPoint, ASiteID);
  point->SetHasBO(AHasBO);
  // The list owns the point. The pointer returned is valid until Clear or the end of the manager.
  TZvAfterSavePrintPoint* result = point.get();
  fPointList.push_back(std::move(point));
  return result;
}

TZvAfterSavePrintPoint* TZvAfterSavePrintManager::RegisterAfterSavePrintPoint(const TGUID& ASiteID,
                                                                              const UnicodeString& ADisplayName,
                                                                              const TGUID& APointID, bool AHasBO) {
  return RegisterAfterSavePrintPoint(ASiteID, ADisplayName, APointID, TGUID{}, AHasBO);
}

void TZvAfterSavePrintManager::RegisterAfterSaveEvent(TZvAfterSavePointEvent AEvent, bool AAsFirst) {
  auto point = std::make_unique<TZvAfterSaveEventPoint>(std::move(AEvent));
  // Each point put first goes before all the earlier ones, so two such events run in the reverse
  // order of their registration.
  if (AAsFirst)
    fPointList.insert(fPointList.begin(), std::move(point));
  else
    fPointList.push_back(std::move(point));
}

// The index counts print points only, matching PointCount: with an event, print A and print B in
// the list, GetPoint(1) gives B.
TZvAfterSavePrintPoint* TZvAfterSavePrintManager::GetPoint(int AIndex) const {
  int n = 0;
  for (const auto& item : fPointList)
    if (auto* point = dynamic_cast<TZvAfterSavePrintPoint*>(item.get())) {
      if (n == AIndex) return point;
      ++n;
    }
  ZRLAssertFailed(u"Neplatný index bodu tisku po uložení", __FILE__, __LINE__);
  return nullptr;
}

int TZvAfterSavePrintManager::PointCount() const {
  int n = 0;
  for (const auto& item : fPointList)
    if (dynamic_cast<TZvAfterSavePrintPoint*>(item.get())) ++n;
  return n;
}

IRef<IZvContext> TZvAfterSavePrintManager::Context() const { return fSiteForm->GetSiteContext(); }

void TZvAfterSavePrintManager::Clear() {
  fPointList.clear();
  // Rewound along with the list, as the old index would point past its end.
  fCurrentPoint = -1;
}

void TZvAfterSavePrintManager::LoadingProperties(TZvParameters* AParams) {
  // Without a list the points keep their settings, whereas a point's own LoadFromParams would
  // reset them.
  if (!AParams) return;
  for (const auto& item : fPointList)
    if (auto* point = dynamic_cast<TZvAfterSavePrintPoint*>(item.get())) point->LoadFromParams(AParams);
}

void TZvAfterSavePrintManager::SavingProperties(TZvParameters* AParams) {
  ZRL_ASSERT(AParams);
  // The list is emptied of everything, so entries of points no longer registered disappear as
  // well.
  AParams->Clear();
  for (const auto& item : fPointList)
    if (auto* point = dynamic_cast<TZvAfterSavePrintPoint*>(item.get())) point->SaveToParams(AParams);
}

void TZvAfterSavePrintManager::PostStep() {
  // Posted and not called, so the next point starts from the message loop after the present one
  // has returned, and a long chain does not nest.
  PostMessageW(fSiteForm->Handle(), WM_ZV_AFTER_SAVE_PRINT, 0, 0);
}

void TZvAfterSavePrintManager::PrintAfterSave() {
  TAfterSaveLogSection log(UnicodeString(u"TZvAfterSavePrintManager.PrintAfterSave"));
  // With -1 the search in FindNextPoint starts at index 0. The flag below must be up before the
  // step arrives, or the step would be ignored.
  fCurrentPoint = -1;
  fPrintingInProgress = true;
  PostStep();
}

void TZvAfterSavePrintManager::FindNextPoint() {
  ++fSteps;
  TAfterSaveLogSection log(UnicodeString(u"TZvAfterSavePrintManager.FindNextPoint"));
  // A step that arrives when no chain is running has nothing to do.
  if (!fPrintingInProgress) return;
  // Starts after the last point run: with fCurrentPoint at 1 the search begins at 2, so no point
  // runs twice in a chain.
  for (int i = fCurrentPoint + 1; i < static_cast<int>(fPointList.size()); ++i) {
    auto* print = dynamic_cast<TZvAfterSavePrintPoint*>(fPointList[static_cast<size_t>(i)].get());
    // An event point has no target of its own; atoEvent takes it past the test for idle points.
    const TZvAspTargetOption target = print ? print->Target() : atoEvent;
    if (target == atoNothing) continue;
    TStringList documents;
    if (print) {
      fSiteForm->GetDocumentsForAfterSavePrintPoint(ZRLGuid::Pack(print->ID()), &documents);
      // The script gets the list the form has just filled and can change it, so the count is
      // looked at only after both.
      if (fSiteForm->HasScript(u"_GetDocumentsForAfterSavePrintPoint_Hook"))
        fSiteForm->RunScript(u"_GetDocumentsForAfterSavePrintPoint_Hook", fSiteForm->PackedFormSiteClsid(),
                             fSiteForm->CreateScriptingArgs({static_cast<const TObject*>(fSiteForm),
                                                             ZRLGuid::Pack(print->ID()),
                                                             static_cast<const TObject*>(&documents)}));
    }
    // Events run without documents. A print point that has none is passed over within the same
    // step.
    if (documents.Count() > 0 || !print) {
      // Set before the run, because ExecuteCurrentPoint finds its point by it and the next step
      // continues from it.
      fCurrentPoint = i;
      // Nothing a point raises leaves the chain, but it is written down,
      // and the chain goes on with the next point.
      bool failed = true;
      try {
        ExecuteCurrentPoint(&documents);
        failed = false;
      } catch (const Exception& e) {
        CFxLog::Log(AfterSaveLog(), llException, u"%s: %s", {e.ClassName(), e.Message()});
      } catch (const std::exception& e) {
        CFxLog::Log(AfterSaveLog(), llException, UTF8ToString(e.what()));
      } catch (...) {
        CFxLog::Log(AfterSaveLog(), llException, u"Neznámá výjimka bodu po uložení");
      }
      // Reached with failed set only when an exception left ExecuteCurrentPoint, for example from
      // showing a message. Its own posting was then skipped, so the step is posted once and not
      // twice.
      if (failed) PostStep();
      return;
    }
  }
  // No point is left. The chain is marked as ended before the form closes, and the close request
  // is used up first, so it closes the site only once.
  fPrintingInProgress = false;
  if (fCanCloseAfterPrint) {
    fCanCloseAfterPrint = false;
    if (IRef<IZvSite> site = fSiteForm->GetSite()) site->Close();
  }
}

bool TZvAfterSavePrintManager::ExecuteCurrentPoint(TStrings* ADocuments) {
  ZRL_ASSERT(ADocuments && fCurrentPoint >= 0);
  // Stays false unless the point reports that it goes on asynchronously; every failure caught
  // below counts as finished.
  bool result = false;
  TZvSiteHelperObject* item = fPointList[static_cast<size_t>(fCurrentPoint)].get();
  if (auto* point = dynamic_cast<TZvAfterSavePrintPoint*>(item)) {
    // A light print is nothing after its run; its failure names a print.
    const TZvAspTargetOption target = point->Target();
    try {
      // The handlers run from narrow to wide, since the first match wins: EAbort and ZvError must
      // stand before Exception.
      result = point->ExecutePoint(fSiteForm, ADocuments);
    } catch (const EAbort&) {
      // A refused operation has already said so in its own box.
      result = false;
    } catch (const ZvError& e) {
      // Errors with these two codes get neither a box nor a log line here, and the chain goes on.
      if (e.ErrorCode() != 3701 && e.ErrorCode() != 11000) {
        ShowPointFailure(point, target, e);
      }
      result = false;
    } catch (const Exception& e) {
      ShowPointFailure(point, target, e);
      result = false;
    } catch (const std::exception& e) {
      // Wrapped because ShowPointFailure takes the library's own exception type for its class name
      // and message.
      ShowPointFailure(point, target, Exception(UTF8ToString(e.what())));
      result = false;
    }
  } else if (auto* event = dynamic_cast<TZvAfterSaveEventPoint*>(item)) {
    try {
      result = event->Execute();
    } catch (const EAbort&) {
      result = false;
    } catch (const Exception& e) {
      ShowEventFailure(e.Message());
      result = false;
    } catch (const std::exception& e) {
      ShowEventFailure(UTF8ToString(e.what()));
      result = false;
    }
  }
  // After an asynchronous start no step is posted here; the chain rests until one is posted when
  // that work is done.
  if (!result) PostStep();
  return result;
}

void TZvAfterSavePrintManager::ShowEventFailure(const UnicodeString& AMessage) {
  CFxLog::Log(AfterSaveLog(), llException, AMessage);
  ZvShowMessage(u"Upozornění", Format(u"Chyba při zpracování po uložení dokladu.\r\n%s", {AMessage}), mdWarning,
                dynamic_cast<TForm*>(fSiteForm->GetSiteAppForm()), false, 0);
}

void TZvAfterSavePrintManager::ShowPointFailure(TZvAfterSavePrintPoint* APoint, TZvAspTargetOption ATarget,
                                                const Exception& AError) {
  CFxLog::Log(AfterSaveLog(), llException, u"%s: %s", {AError.ClassName(), AError.Message()});
  // The general text serves when the point names no definition, for example when the user picks it
  // from the roll.
  UnicodeString text = u"Tisk/export obsahuje chyby nebo chráněné položky a není možné v něm pokračovat";
  const TZvAspTargetOption target = ATarget;
  if (APoint->UseRollID() != kNullOID && target != atoNothing && target != atoEvent) {
    // Prints and light prints both take their names from the report definitions.
    const TGUID definitions = target == atoExport      ? CLSID_ZvExportDefinitions
                              : target == atoB2BExport ? CLSID_ZvB2BExportDefinitions
                                                       : CLSID_ZvReportDefinitions;
    UnicodeString name;
    // The name is an extra: if it cannot be found the failure is only logged, and the user still
    // gets the message, with an empty name.
    try {
      IRef<IZvContext> context = fSiteForm->GetSiteContext();
      IRef<IZvObjectSpaceCommonServices> space =
          context ? Supports<IZvObjectSpaceCommonServices>(context->GetObjectSpace()) : nullptr;
      IRef<IZvBusinessClass> names = space ? space->CreateClassObject(definitions) : nullptr;
      if (names) name = names->GetObjectDisplayName(APoint->UseRollID());
    } catch (const Exception& e) {
      CFxLog::Log(AfterSaveLog(), llException, u"%s: %s", {e.ClassName(), e.Message()});
    }
    const char16_t* format = target == atoExport      ? u"Export \"%s\" obsahuje chyby nebo chráněné položky a není možné v něm pokračovat"
                             : target == atoB2BExport ? u"B2B export \"%s\" obsahuje chyby nebo chráněné položky a není možné v něm pokračovat"
                                                      : u"Tisk \"%s\" obsahuje chyby nebo chráněné položky a není možné v něm pokračovat";
    text = Format(format, {name});
  }
  ZvShowMessage(u"Upozornění", text, mdWarning, dynamic_cast<TForm*>(fSiteForm->GetSiteAppForm()), false, 0);
}

void TZvAfterSaveEventPoint::SetOnExecuteHandler(const Variant& AHandler) {
  // The handler is kept twice, as the callable that Execute runs and as the value to hand back.
  // One that converts to nothing clears both.
  fOnExecute = zv_rtti_detail::ArgFromVariant<TZvAfterSavePointEvent>(AHandler);
  fOnExecuteHandler = fOnExecute ? AHandler : Variant();
}

// ---------------------------------------------------------------------------
// Class information

void uAfterSavePrintManagerInitialization() {
  // The names stand in the order of the enum's values, so a new value needs its name at the same
  // place. The tables are static because the class information is given their addresses.
  static const TZvEnumInfo targets{u"TZvAspTargetOption", {u"atoNothing", u"atoPrint", u"atoExport", u"atoLightPrint",
                                                            u"atoEvent", u"atoB2BExport"}};
  static const TZvEnumInfo printTargets{u"TZvReportTargetOption",
                                        {u"rtoPreview", u"rtoPrint", u"rtoFile", u"rtoEmail", u"rtoKVOREmail"}};
  static const TZvEnumInfo kinds{u"TZvPrintExportKind",
                                 {u"pekExcel", u"pekHTML", u"pekCSV", u"pekRTF", u"pekAscii", u"pekPDF",
                                  u"pekExcelGraphic", u"pekPDFSigned", u"pekExcelXLSX"}};
  using P = TZvAfterSavePrintPoint;
  // DisplayName, ID, ReportProgramPoint and SiteID are given without setters, as they are fixed at
  // registration.
  TZvClassBuilder<P>(u"TZvAfterSavePrintPoint", ZvSiteHelperObjectInfo())
      .Constructor<const UnicodeString&, const TGUID&, const TGUID&, const TGUID&>()
      .Call<&P::LoadFromParams>(u"LoadFromParams")
      .Call<&P::SaveToParams>(u"SaveToParams")
      .Call<&P::Clear>(u"Clear")
      .Call<&P::ExecutePoint>(u"ExecutePoint")
      .Call<&P::PrintToPreview>(u"PrintToPreview")
      .Call<&P::PrintToPrinter>(u"PrintToPrinter")
      .Call<&P::PrintToFile>(u"PrintToFile")
      .Call<&P::PrintToEmail>(u"PrintToEmail")
      .Call<&P::ExportDocuments>(u"ExportDocuments")
      .Call<&P::TestAccess>(u"TestAccess")
      .Prop(u"DisplayName", &P::DisplayName)
      .Prop(u"ID", &P::IDText)
      .EnumProp(u"Target", &targets, &P::Target, &P::SetTarget)
      .EnumProp(u"PrintTarget", &printTargets, &P::PrintTarget, &P::SetPrintTarget)
      .Prop(u"ShowRoll", &P::ShowRoll, &P::SetShowRoll)
      .Prop(u"UseRollID", &P::UseRollID, &P::SetUseRollID)
      .EnumProp(u"PrintToFileKind", &kinds, &P::PrintToFileKind, &P::SetPrintToFileKind)
      .Prop(u"PrintToFileCommand", &P::PrintToFileCommand, &P::SetPrintToFileCommand)
      .Prop(u"PrintToFileCommandItems", &P::PrintToFileCommandItems, &P::SetPrintToFileCommandItems)
      .EnumProp(u"PrintToEmailKind", &kinds, &P::PrintToEmailKind, &P::SetPrintToEmailKind)
      .Prop(u"HasBO", &P::HasBO, &P::SetHasBO)
      .Prop(u"ReportProgramPoint", &P::ReportProgramPointText)
      .Prop(u"SiteID", &P::SiteIDText);
  using E = TZvAfterSaveEventPoint;
  // The handler as a script hands it over (IZvCallHandler), kept as given
  // so reading the property answers it again.
  TZvClassBuilder<E>(u"TZvAfterSaveEventPoint", ZvSiteHelperObjectInfo())
      .Constructor<TZvAfterSavePointEvent>()
      .ValueProp<Variant>(
          u"OnExecute", [](E* e) { return e->OnExecuteHandler(); },
          [](E* e, Variant AHandler) { e->SetOnExecuteHandler(AHandler); });
  using M = TZvAfterSavePrintManager;
  // Both overloads of RegisterAfterSavePrintPoint go under one name, so the casts are needed to
  // tell the compiler which is meant.
  TZvClassBuilder<M>(u"TZvAfterSavePrintManager", ZvSiteHelperObjectInfo())
      .Constructor<TSiteForm*>()
      .Call<static_cast<P* (M::*)(const TGUID&, const UnicodeString&, const TGUID&, const TGUID&, bool)>(
          &M::RegisterAfterSavePrintPoint)>(u"RegisterAfterSavePrintPoint")
      .Call<static_cast<P* (M::*)(const TGUID&, const UnicodeString&, const TGUID&, bool)>(
          &M::RegisterAfterSavePrintPoint)>(u"RegisterAfterSavePrintPoint")
      .Call<&M::RegisterAfterSaveEvent>(u"RegisterAfterSaveEvent")
      .Call<&M::LoadingProperties>(u"LoadingProperties")
      .Call<&M::SavingProperties>(u"SavingProperties")
      .Call<&M::Clear>(u"Clear")
      .Call<&M::PrintAfterSave>(u"PrintAfterSave")
      .Call<&M::CloseAfterPrint>(u"CloseAfterPrint")
      .Call<&M::GetPoint>(u"GetPoint")
      .Prop(u"PointCount", &M::PointCount)
      .ValueProp<Variant>(u"Context", [](M* m) { return zv_rtti_detail::ResultToVariant(m->Context()); });
}

void uAfterSavePrintManagerFinalization() {}
