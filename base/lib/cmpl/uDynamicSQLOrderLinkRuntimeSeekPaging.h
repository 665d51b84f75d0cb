// The seek-paging order of a statement's main data set: the sort
// expressions and the row ID, all in the paging direction, matching the
// seek-paging condition.
#pragma once

#include <memory>

#include "iDBTypes.h"
#include "uDynamicSQLOrderLink.h"

struct IZvDynamicSQLOrderLinkRuntimeSeekPaging : public virtual IInterface {
  static constexpr TGUID IID{0xA5CA70D2, 0xAAF0, 0x4454, {0xB7, 0xDB, 0x3E, 0x81, 0x99, 0xCE, 0x43, 0xBA}};
  virtual void PrepareSQLFragment(const UnicodeString& AField, TZvOrderKind AOrderKind, TZvDatabaseType ADatabaseType,
                                  const UnicodeString& AAlias, TZvDataType ADataType) = 0;
};

// Base of the seek order's errors, so a caller can catch the empty-field error through it.
ZRL_DECLARE_EXCEPTION(EDynamicSQLOrderLinkRuntimeSeek, Exception);
ZRL_DECLARE_EXCEPTION(EDynamicSQLOrderLinkRuntimeSeekEmptyField, EDynamicSQLOrderLinkRuntimeSeek);

inline constexpr const char16_t* SZvSeekOrderCaption = u"Klíč pro třídění při stránkování datasetu.";
inline constexpr const char16_t* SZvSeekOrderEmptyField = u"Třídící klíč není možné nastavit na prázdnou položku.";

// The class derives from the ordinary sort key, so it can stand among the other order links, and
// adds the two interfaces through which its data set and its text are set.
class TZvDynamicSQLOrderLinkRuntimeSeekPaging : public TZvOrderLink,
                                                public virtual IZvDatasetInjection,
                                                public virtual IZvDynamicSQLOrderLinkRuntimeSeekPaging {
 public:
  TZvDynamicSQLOrderLinkRuntimeSeekPaging();
  ~TZvDynamicSQLOrderLinkRuntimeSeekPaging() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SetDataset(int32_t AValue) override;
  void PrepareSQLFragment(const UnicodeString& AField, TZvOrderKind AOrderKind, TZvDatabaseType ADatabaseType,
                          const UnicodeString& AAlias, TZvDataType ADataType) override;
  // Returns the text of the last PrepareSQLFragment call, empty before the first one and after one
  // with okNone. SetUsedKind alone does not change it. The using line keeps the overload with a
  // direction visible, which this override would otherwise hide.
  UnicodeString GetFinalSQL() override { return fSQL; }
  using TZvOrderLink::GetFinalSQL;

 private:
  explicit TZvDynamicSQLOrderLinkRuntimeSeekPaging(std::unique_ptr<TZvDynamicSQLKeyDesc> ADesc);
  // Owns the description that the base class holds as a plain pointer, so it must not be replaced
  // during the link's life.
  std::unique_ptr<TZvDynamicSQLKeyDesc> fLinkDesc;
  UnicodeString fSQL;
};
