#include "uInventoryCoupon.h"

#include "fSite.h"
#include "iBusinessClasses.h"
#include "iBusinessObjects.h"
#include "iReposFunc.h"
#include "iZelvo.h"
#include "iZRLGuids.h"
#include "uParams.h"

namespace {

std::unique_ptr<TZvInventoryCouponHolder> gInventoryCouponHolder;

// The class registered for the document type, read afresh in the object
// space's application context.
TGUID ClassOfDocumentType(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& ACode) {
  IRef<IZvApplicationContext> context = AObjectSpace->GetAppContext();
  std::unique_ptr<TStringList> lines;
  CFxRepos::FillStringsFromRepository(context ? context : AppContext(), u"\\DataDocuments", lines);
  if (!lines) return TGUID{};
  const int at = lines->IndexOfName(ACode);
  return at < 0 ? TGUID{} : ZRLGuid::UnpackEx(lines->ValueFromIndex(at));
}

}  // namespace

IRef<IZvCompanyCache> ZvSpaceCompanyCache(const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvCompanyCache> company = ZvQueryInterface<IZvCompanyCache>(IRef<IInterface>(AObjectSpace));
  return company ? company : Supports<IZvCompanyCache>(AObjectSpace);
}

std::unique_ptr<TStringList> ZvNewSortedUniqueList() {
  auto list = std::make_unique<TStringList>();
  list->SetSorted(true);
  list->SetDuplicates(dupIgnore);
  return list;
}

TZvInventoryCouponHolder::TZvInventoryCouponHolder() : fPrintList(ZvNewSortedUniqueList()), fDocumentsList(ZvNewSortedUniqueList()) {}

TZvInventoryCouponHolder::~TZvInventoryCouponHolder() = default;

int TZvInventoryCouponHolder::Activate() {
  if (fActivateCounter == 0) {
    fPrintList->Clear();
    fDocumentsList->Clear();
  }
  return ++fActivateCounter;
}

int TZvInventoryCouponHolder::Deactivate() {
  ZRL_ASSERT(fActivateCounter > 0);
  return --fActivateCounter;
}

void TZvInventoryCouponHolder::AddDocument(const UnicodeString& AStoreDocumentID) { fDocumentsList->Add(AStoreDocumentID); }

void TZvInventoryCouponHolder::Release() {
  fObjectSpace = nullptr;
  fPrintList->Clear();
  fDocumentsList->Clear();
}

int TZvInventoryCouponHolder::Deactivate(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite,
                                         bool& AIsInAsyncRequest) {
  ZRL_ASSERT(AObjectSpace && ASite);
  AIsInAsyncRequest = false;
  const int result = Deactivate();
  if (result != 0) return result;
  try {
    IRef<IZvCompanyCache> company = ZvSpaceCompanyCache(AObjectSpace);
    if (company && company->GetParameterValue(ZvInventoryCouponsOffParameter) == 0 && fDocumentsList->Count() > 0) {
      fPrintList->Clear();
      fObjectSpace = AObjectSpace;
      IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(AObjectSpace);
      ZRL_ASSERT(services);
      IRef<IZvStoreDocumentCoupons> coupons =
          Supports<IZvStoreDocumentCoupons>(services->GetClassServices(CLSID_ZvStoreDocuments)->GetCommonBusinessClass());
      ZRL_ASSERT(coupons);
      const TGUID siteClass = ASite->BusinessObjectCLSID();
      for (int i = 0; i < fDocumentsList->Count(); ++i) {
        const UnicodeString id = fDocumentsList->Strings(i);
        if (ClassOfDocumentType(AObjectSpace, coupons->GetDocumentTypeCode(id)) != siteClass) continue;
        TStringList records;
        coupons->GetCouponRecordIDs(id, &records);
        for (int r = 0; r < records.Count(); ++r) fPrintList->Add(records.Strings(r));
      }
      if (fPrintList->Count() > 0) {
        TZvParameters params;
        ZvAddDynSqlListCondition(&params, u"ID", fPrintList.get());
        ASite->PrintReport(ZvInventoryCouponReportPoint, &params, ASite->GetSiteAppForm());
        AIsInAsyncRequest = params.ParamAsBoolean(u"_AsyncRequest", false);
      }
    }
  } catch (...) {
    Release();
    throw;
  }
  Release();
  return result;
}

bool TZvInventoryCouponHolder::FillPrintParams(const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                               TZvParameters* APrintParams) {
  ZRL_ASSERT(AObjectSpace && AList && AList->Count() > 0 && APrintParams);
  try {
    fObjectSpace = AObjectSpace;
    Activate();
    for (int i = 0; i < AList->Count(); ++i) AddDocument(AList->Strings(i));
    ZvAddDynSqlListCondition(APrintParams, u"Parent_ID", fDocumentsList.get());
    Deactivate();
  } catch (...) {
    Release();
    throw;
  }
  Release();
  return true;
}

bool TZvInventoryCouponHolder::FillPrintParamsByRows(const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                                     TZvParameters* APrintParams) {
  ZRL_ASSERT(AObjectSpace && AList && AList->Count() > 0 && APrintParams);
  try {
    fObjectSpace = AObjectSpace;
    IRef<IZvBusinessObject> row = AObjectSpace->CreateObject(CLSID_ZvStoreDocumentRow);
    IRef<IZvStoreDocumentRowCoupon> coupon = Supports<IZvStoreDocumentRowCoupon>(row);
    ZRL_ASSERT(coupon);
    Activate();
    for (int i = 0; i < AList->Count(); ++i) {
      row->Load(AList->Strings(i), nullptr);
      if (coupon->PrintsInventoryCoupon()) fPrintList->Add(AList->Strings(i));
    }
    ZvAddDynSqlListCondition(APrintParams, u"ID", fPrintList.get());
    Deactivate();
  } catch (...) {
    Release();
    throw;
  }
  Release();
  return true;
}

TZvInventoryCouponHolder* ZvInventoryCouponHolder() { return gInventoryCouponHolder.get(); }

void uInventoryCouponInitialization() { gInventoryCouponHolder = std::make_unique<TZvInventoryCouponHolder>(); }

void uInventoryCouponFinalization() { gInventoryCouponHolder.reset(); }
