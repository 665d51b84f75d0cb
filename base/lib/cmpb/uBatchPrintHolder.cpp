/*
 * Counts nested batches and prints the collected records when the outermost one ends. At that
 * point DeactivateAndPrint asks whether the print is wanted, lets the derived holder gather record
 * IDs, and passes them as a list condition to the site form's report. Each end needs an earlier
 * Activate, which Deactivate asserts.
 */
#include "uBatchPrintHolder.h"

#include "fSite.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "uDynamicSQLDescriptors.h"
#include "uParams.h"

IRef<IZvCompanyCache> ZvSpaceCompanyCache(const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvCompanyCache> company = ZvQueryInterface<IZvCompanyCache>(IRef<IInterface>(AObjectSpace));
  return company ? company : Supports<IZvCompanyCache>(AObjectSpace);
}

std::unique_ptr<TStringList> ZvNewSortedUniqueList() {
  auto list = std::make_unique<TStringList>();
  // Duplicates are ignored only in a sorted list, so the two settings belong together.
  list->SetSorted(true);
  list->SetDuplicates(dupIgnore);
  return list;
}

void ZvAddDynSqlListCondition(TZvParameters* AParams, const UnicodeString& AConditionID, TStrings* AList) {
  auto* definition = dynamic_cast<TZvParameters*>(AParams->GetOrCreateParam(dtList, u"DYNSQLDEF"));
  ZRL_ASSERT(definition);
  CFxDynSqlConditionHelper::AddListCondition(definition, AConditionID, AList);
}

TZvBatchPrintHolder::TZvBatchPrintHolder() : fPrintList(ZvNewSortedUniqueList()) {}

TZvBatchPrintHolder::~TZvBatchPrintHolder() = default;

int TZvBatchPrintHolder::Activate() {
  // A nested batch must not empty the lists, or the records of the outer one would be lost.
  if (fActivateCounter == 0) ClearCollections();
  return ++fActivateCounter;
}

int TZvBatchPrintHolder::Deactivate() {
  ZRL_ASSERT(fActivateCounter > 0);
  return --fActivateCounter;
}

void TZvBatchPrintHolder::ClearCollections() { fPrintList->Clear(); }

void TZvBatchPrintHolder::Release() {
  fObjectSpace = nullptr;
  ClearCollections();
}

int TZvBatchPrintHolder::DeactivateAndPrint(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite,
                                            bool& AIsInAsyncRequest, const TGUID& AReportPoint,
                                            const std::function<bool(IZvCompanyCache&)>& AWanted,
                                            const std::function<bool()>& ACollect) {
  ZRL_ASSERT(AObjectSpace && ASite);
  AIsInAsyncRequest = false;
  // With two batches open, the first end answers 1 and prints nothing; the second answers 0 and
  // goes on.
  const int result = Deactivate();
  if (result != 0) return result;
  // Set up only after the nested case has returned, so an inner end keeps the collections. From
  // here each exit, exceptions included, releases the holder.
  TZvScopeExit atEnd([&] { Release(); });
  IRef<IZvCompanyCache> company = ZvSpaceCompanyCache(AObjectSpace);
  if (!company || !AWanted(*company)) return result;
  // Has to be set before ACollect runs, as the collecting code reads it from the holder.
  fObjectSpace = AObjectSpace;
  if (!ACollect()) return result;
  TZvParameters params;
  ZvAddDynSqlListCondition(&params, u"ID", fPrintList.get());
  ASite->PrintReport(AReportPoint, &params, ASite->GetSiteAppForm());
  // Read after PrintReport because the answer comes back through the parameters; when absent it
  // counts as false.
  AIsInAsyncRequest = params.ParamAsBoolean(u"_AsyncRequest", false);
  return result;
}
