/*
 * Collects store document IDs during a batch and turns them into inventory coupons. Documents are
 * added between Activate and Deactivate; the outermost Deactivate given a site form picks those
 * whose type belongs to the form's class and prints their coupon records. The two FillPrintParams
 * methods use the same lists to build report conditions without printing. All callers share one
 * holder, and with it the lists and the batch count.
 */
#include "uInventoryCoupon.h"

#include "fSite.h"
#include "iBusinessClasses.h"
#include "iBusinessObjects.h"
#include "iReposFunc.h"
#include "iZelvo.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uParams.h"

namespace {

// Null before initialization and after finalization, and ZvInventoryCouponHolder then returns
// null.
std::unique_ptr<TZvInventoryCouponHolder> gInventoryCouponHolder;

// The class registered for the document type, read afresh in the object
// space's application context.
TGUID ClassOfDocumentType(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& ACode) {
  IRef<IZvApplicationContext> context = AObjectSpace->GetAppContext();
  std::unique_ptr<TStringList> lines;
  CFxRepos::FillStringsFromRepository(context ? context : AppContext(), u"\\DataDocuments", lines);
  if (!lines) return TGUID{};
  // Each line pairs a type code, as the name, with a class ID, as the value; an unknown code
  // yields an empty GUID.
  const int at = lines->IndexOfName(ACode);
  return at < 0 ? TGUID{} : ZRLGuid::UnpackEx(lines->ValueFromIndex(at));
}

}  // namespace

TZvInventoryCouponHolder::TZvInventoryCouponHolder() : fDocumentsList(ZvNewSortedUniqueList()) {}

TZvInventoryCouponHolder::~TZvInventoryCouponHolder() = default;

void TZvInventoryCouponHolder::AddDocument(const UnicodeString& AStoreDocumentID) { fDocumentsList->Add(AStoreDocumentID); }

void TZvInventoryCouponHolder::ClearCollections() {
  // Activate and Release get here through the virtual call, so both lists are emptied together.
  TZvBatchPrintHolder::ClearCollections();
  fDocumentsList->Clear();
}

bool TZvInventoryCouponHolder::CollectPrintList(const TGUID& ASiteClass) {
  fPrintList->Clear();
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(fObjectSpace);
  ZRL_ASSERT(services);
  IRef<IZvStoreDocumentCoupons> coupons =
      Supports<IZvStoreDocumentCoupons>(services->GetClassServices(CLSID_ZvStoreDocuments)->GetCommonBusinessClass());
  ZRL_ASSERT(coupons);
  for (int i = 0; i < fDocumentsList->Count(); ++i) {
    const UnicodeString id = fDocumentsList->Strings(i);
    // If only the first of two documents has the site's class and its records are 1 and 2, the
    // print list becomes 1 and 2.
    if (ClassOfDocumentType(fObjectSpace, coupons->GetDocumentTypeCode(id)) != ASiteClass) continue;
    TStringList records;
    coupons->GetCouponRecordIDs(id, &records);
    for (int r = 0; r < records.Count(); ++r) fPrintList->Add(records.Strings(r));
  }
  return fPrintList->Count() > 0;
}

int TZvInventoryCouponHolder::Deactivate(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite,
                                         bool& AIsInAsyncRequest) {
  return DeactivateAndPrint(
      AObjectSpace, ASite, AIsInAsyncRequest, ZvInventoryCouponReportPoint,
      [&](IZvCompanyCache& ACompany) {
        // Runs before the holder's object space is set, so it relies on the company cache passed
        // in. A nonzero parameter turns the coupons off, and a batch without documents stops here.
        return ACompany.GetParameterValue(ZvInventoryCouponsOffParameter) == 0 && fDocumentsList->Count() > 0;
      },
      [&] { return CollectPrintList(ASite->BusinessObjectCLSID()); });
}

bool TZvInventoryCouponHolder::FillPrintParams(const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                               TZvParameters* APrintParams) {
  ZRL_ASSERT(AObjectSpace && AList && AList->Count() > 0 && APrintParams);
  TZvScopeExit atEnd([&] { Release(); });
  fObjectSpace = AObjectSpace;
  // The outermost Activate empties the lists, so it has to come before the documents are added.
  Activate();
  for (int i = 0; i < AList->Count(); ++i) AddDocument(AList->Strings(i));
  // Selects by parent document; neither the site's class nor the company parameter is consulted
  // here.
  ZvAddDynSqlListCondition(APrintParams, u"Parent_ID", fDocumentsList.get());
  // The overload without arguments only lowers the count and prints nothing.
  Deactivate();
  return true;
}

bool TZvInventoryCouponHolder::FillPrintParamsByRows(const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                                     TZvParameters* APrintParams) {
  ZRL_ASSERT(AObjectSpace && AList && AList->Count() > 0 && APrintParams);
  TZvScopeExit atEnd([&] { Release(); });
  fObjectSpace = AObjectSpace;
  IRef<IZvBusinessObject> row = AObjectSpace->CreateObject(CLSID_ZvStoreDocumentRow);
  IRef<IZvStoreDocumentRowCoupon> coupon = Supports<IZvStoreDocumentRowCoupon>(row);
  // Checked before Activate, so a failure here leaves the batch count unchanged.
  ZRL_ASSERT(coupon);
  Activate();
  for (int i = 0; i < AList->Count(); ++i) {
    // One row object serves the whole loop, loaded anew for each ID, and coupon asks that same
    // object.
    row->Load(AList->Strings(i), nullptr);
    if (coupon->PrintsInventoryCoupon()) fPrintList->Add(AList->Strings(i));
  }
  // The list holds the rows themselves, so the condition is on "ID" and not on "Parent_ID" as for
  // documents.
  ZvAddDynSqlListCondition(APrintParams, u"ID", fPrintList.get());
  Deactivate();
  return true;
}

TZvInventoryCouponHolder* ZvInventoryCouponHolder() { return gInventoryCouponHolder.get(); }

void uInventoryCouponInitialization() { gInventoryCouponHolder = std::make_unique<TZvInventoryCouponHolder>(); }

void uInventoryCouponFinalization() { gInventoryCouponHolder.reset(); }
