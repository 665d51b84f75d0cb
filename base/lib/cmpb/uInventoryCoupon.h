// The inventory-coupon holder: collects the store documents a batch makes
// and, when the outermost batch ends, prints the inventory coupons of the
// documents of the site's class; fills print parameters for documents or
// rows. One holder serves the whole module.
#pragma once

#include <memory>

#include "uBatchPrintHolder.h"

inline constexpr TGUID ZvInventoryCouponsOffParameter{0x9B4C1594, 0x1646, 0x4E4A, {0xB2, 0x27, 0xF3, 0xF3, 0xF4, 0xE7, 0x38, 0x38}};
inline constexpr TGUID CLSID_ZvStoreDocuments{0xF2A0BCC4, 0xCCDE, 0x11D3, {0xAF, 0x49, 0x00, 0x10, 0x5A, 0x30, 0x93, 0x59}};
inline constexpr TGUID ZvInventoryCouponReportPoint{0x92838905, 0x4B4D, 0x438B, {0xB4, 0x26, 0x74, 0x9E, 0x5B, 0x0C, 0x4B, 0xE4}};
inline constexpr TGUID CLSID_ZvStoreDocumentRow{0xA8C4B203, 0xD300, 0x11D3, {0xB4, 0xF9, 0x00, 0x10, 0x5A, 0x30, 0x93, 0x59}};
// The store-document class's coupon questions.
struct IZvStoreDocumentCoupons : public virtual IInterface {
  static constexpr TGUID IID{0xBFB052E8, 0xD8F9, 0x452C, {0xAB, 0x8D, 0x66, 0x1E, 0x18, 0x44, 0x5B, 0xCF}};
  virtual UnicodeString GetDocumentTypeCode(const UnicodeString& ADocumentID) = 0;
  virtual void GetCouponRecordIDs(const UnicodeString& ADocumentID, TStrings* AList) = 0;
};
// A store-document row: whether it prints a coupon.
struct IZvStoreDocumentRowCoupon : public virtual IInterface {
  static constexpr TGUID IID{0xE25C2770, 0xE88B, 0x4E47, {0xB0, 0x35, 0xC3, 0xDE, 0x91, 0xCE, 0x9F, 0x05}};
  virtual bool PrintsInventoryCoupon() = 0;
};

class TZvInventoryCouponHolder : public TZvBatchPrintHolder {
 public:
  TZvInventoryCouponHolder();
  ~TZvInventoryCouponHolder() override;
  using TZvBatchPrintHolder::Deactivate;
  void AddDocument(const UnicodeString& AStoreDocumentID);
  int Deactivate(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite, bool& AIsInAsyncRequest);
  bool FillPrintParams(const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList, TZvParameters* APrintParams);
  bool FillPrintParamsByRows(const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList, TZvParameters* APrintParams);
  const TStringList& Documents() const { return *fDocumentsList; }

 protected:
  void ClearCollections() override;

 private:
  // The coupon records of the collected documents of the site's class
  // ASiteClass into the print list; true when there are any.
  bool CollectPrintList(const TGUID& ASiteClass);
  std::unique_ptr<TStringList> fDocumentsList;
};

TZvInventoryCouponHolder* ZvInventoryCouponHolder();

void uInventoryCouponInitialization();
void uInventoryCouponFinalization();

