/*
 * Gathers book entry IDs while a batch is active and turns them into a list of records to print.
 * AddItem fills the entry list, and Deactivate passes it to CollectPrintList through a callback
 * given to DeactivateAndPrint. FillPrintParams runs the same collection on a caller's list and
 * puts the result into report parameters. CollectPrintList needs fObjectSpace set beforehand; it
 * leaves the records in fPrintList and the names of documents that gave none in a second list.
 */
#include "uLiquidatingList.h"

#include "fSite.h"
#include "iBusinessClasses.h"
#include "iBusinessObjects.h"
#include "iZelvo.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uFunc.h"
#include "uParams.h"

namespace {

std::unique_ptr<TZvLiquidatingListHolder> gLiquidatingListHolder;

}  // namespace

TZvLiquidatingListHolder::TZvLiquidatingListHolder()
    : fBookEntriesList(ZvNewSortedUniqueList()), fIncompletedAccDocumetDisplayNames(ZvNewSortedUniqueList()) {}

TZvLiquidatingListHolder::~TZvLiquidatingListHolder() = default;

void TZvLiquidatingListHolder::AddItem(const UnicodeString& ABookEntryID) {
  ZRL_ASSERT(!ABookEntryID.empty() && ABookEntryID != ZRLGuid::NullPacked());
  // With the activation counter at zero the ID is dropped silently, so the holder must be
  // activated before entries are added.
  if (ActivateCounter() > 0) fBookEntriesList->Add(ABookEntryID);
}

void TZvLiquidatingListHolder::ClearCollections() {
  TZvBatchPrintHolder::ClearCollections();
  fBookEntriesList->Clear();
  fIncompletedAccDocumetDisplayNames->Clear();
}

bool TZvLiquidatingListHolder::CollectPrintList(TStrings* AList) {
  ZRL_ASSERT(fObjectSpace);
  fPrintList->Clear();
  fIncompletedAccDocumetDisplayNames->Clear();
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(fObjectSpace);
  ZRL_ASSERT(services);
  IRef<IZvLiquidatingListQuestion> question =
      Supports<IZvLiquidatingListQuestion>(services->GetClassServices(CLSID_ZvBookEntries)->GetCommonBusinessClass());
  ZRL_ASSERT(question);
  // A copy: AList may be the holder's own collection.
  TStringList entries;
  entries.Assign(*AList);
  for (int i = 0; i < entries.Count(); ++i) {
    const UnicodeString id = entries.Strings(i);
    int at = 0;
    // Records of earlier entries are already in fPrintList; an entry whose own ID is among them is
    // not asked about again.
    if (fPrintList->Find(id, at)) continue;
    TStringList records;
    if (question->GetLiquidatingList(id, &records)) {
      for (int r = 0; r < records.Count(); ++r) fPrintList->Add(records.Strings(r));
    } else {
      IRef<IZvBusinessObject> document = fObjectSpace->CreateObject(CLSID_ZvAccountingDocument);
      document->Load(id, nullptr);
      fIncompletedAccDocumetDisplayNames->Add(document->GetDisplayName());
    }
  }
  return fPrintList->Count() > 0;
}

int TZvLiquidatingListHolder::Deactivate(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite,
                                         bool& AIsInAsyncRequest, TZvLiquidatingListOption APrint) {
  return DeactivateAndPrint(
      AObjectSpace, ASite, AIsInAsyncRequest, ZvLiquidatingListReportPoint,
      [&](IZvCompanyCache& ACompany) {
        // The comparison is strict: a company value of 1 passes for lloRequest (0) but not for
        // lloAlways (1), which needs at least 2.
        return ACompany.GetParameterValue(ZvLiquidatingListPrintParameter) > static_cast<int32_t>(APrint);
      },
      [&] { return CollectPrintList(fBookEntriesList.get()); });
}

bool TZvLiquidatingListHolder::FillPrintParams(const IRef<IZvObjectSpace>& AObjectSpace, TCustomForm* AParentForm,
                                               TStrings* AList, TZvParameters* APrintParams) {
  ZRL_ASSERT(AObjectSpace && AList && AList->Count() > 0 && APrintParams);
  // Releases on the EAbort path too, and only after the name list below has been read.
  TZvScopeExit atEnd([&] { Release(); });
  fObjectSpace = AObjectSpace;
  const bool result = CollectPrintList(AList);
  // Added before the user is asked, so APrintParams already carries the condition when a refusal
  // throws.
  ZvAddDynSqlListCondition(APrintParams, u"ID", fPrintList.get());
  if (fIncompletedAccDocumetDisplayNames->Count() > 0) {
    UnicodeString names;
    for (int i = 0; i < fIncompletedAccDocumetDisplayNames->Count(); ++i)
      names += fIncompletedAccDocumetDisplayNames->Strings(i) + u"\r\n";
    if (ZvMessageBox(SZvLiquidatingListsCaption, Format(SZvLiquidatingListsIncomplete, {names}), mdWarning,
                     mdbYesNo, 2, 0, dynamic_cast<TForm*>(AParentForm)) != mrYes)
      throw EAbort(u"");
  }
  return result;
}

TZvLiquidatingListHolder* ZvLiquidatingListHolder() { return gLiquidatingListHolder.get(); }

// A repeated call destroys the earlier holder with its entries, and pointers taken before it
// dangle.
void uLiquidatingListInitialization() { gLiquidatingListHolder = std::make_unique<TZvLiquidatingListHolder>(); }

void uLiquidatingListFinalization() { gLiquidatingListHolder.reset(); }
