// The categorization links of the firm list: for every category item an
// item link that joins the item's row of FirmCategoriesMetadata, under it a
// value link (the firm's own field, a linked fixed field, or the stored
// value by its data type and the database's dialect) and a link on the
// date the value last changed. Every link goes to the end of the
// resolver's links.
#pragma once

#include "iDynamicSQL.h"
#include "iDynamicSQLInternals.h"
#include "uParams.h"
#include "uZvObjects.h"

// The condition data type of a category data type (0 to 4); any other
// fails the assertion.
TZvDynamicConditionDataType ZvConvertCatDataTypeToDynSQLDataType(int32_t ACatDataType);
// The condition data type of a field's data type.
TZvDynamicConditionDataType ZvDataTypeToConditionDataType(TZvDataType ADataType);

class TZvDynamicSQLCategorizationLinksForAliasMaker : public TZvInterfacedObject,
                                                      public virtual IZvDynamicSQLResolverInjection,
                                                      public virtual IZvDynamicSQLCategorizationLinksForAliasMaker {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void SetDynamicSQLResolver(const IRef<IZvDynamicSQLResolver>& AValue) override { fDynaminSQLRecolver = AValue; }
  void Make(const UnicodeString& AnAlias) override;

 private:
  struct TItem;
  IRef<IZvConditionLink> AddLink(TZvDynamicConditionDataType ADataType, int32_t ASubtype,
                                 std::unique_ptr<TZvDynamicSQLConditionDesc> ADesc, bool AUDF = false,
                                 const UnicodeString& AFieldName = {});
  IRef<IZvConditionLink> MakeItemLink(const TItem& AItem);
  void MakeStoredValueLink(const TItem& AItem, const UnicodeString& AnAlias, const UnicodeString& AParentID);
  void MakeChangeDateLink(const TItem& AItem, const UnicodeString& AParentID);
  bool MakeUserFieldValueLink(const UnicodeString& AFieldName, const UnicodeString& AnAlias,
                              const UnicodeString& AParentID, const UnicodeString& AID, const UnicodeString& ACaption);
  bool MakeLinkedFieldValueLink(const UnicodeString& AFieldName, const UnicodeString& AParentID,
                                const UnicodeString& AID);

  IRef<IZvDynamicSQLResolver> fDynaminSQLRecolver;
};
