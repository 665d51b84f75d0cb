/*
 * Holds a by-value copy of the key descriptions of one class and answers lookups on it by
 * expression or by name. Fill has to run before the lookups, since they search only what it
 * stored. The multiple-key parameter takes each of its columns from here through FindByName.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamKeys.h"

#include "iBusinessStructure.h"
#include "iZRLStrings.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeysInternal)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// A null structure adds no keys but the class name is still stored; a null description is skipped,
// so an index in Items need not equal the key's index in AKeys.
void TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys::Fill(const IRef<IZvKeysStructure>& AKeys,
                                                                const UnicodeString& AClassName) {
  for (int32_t i = 0; AKeys && i < AKeys->GetKeyCount(); ++i)
    if (PZvBusinessKeyDescRecord d = AKeys->GetKeyDesc(i)) Items.push_back(*d);
  mBOClassName = AClassName;
}

TZvBusinessKeyDescRecord TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys::FindByExpression(
    const UnicodeString& AExpression) {
  for (const TZvBusinessKeyDescRecord& k : Items)
    if (ZRLString::CompareTextWithStringSort(k.fExpression, AExpression) == 0) return k;
  // No match gives a default-constructed record, not an error, so the caller has to notice the
  // missing key itself.
  return TZvBusinessKeyDescRecord();
}

TZvBusinessKeyDescRecord TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys::FindByName(const UnicodeString& AName) {
  for (const TZvBusinessKeyDescRecord& k : Items)
    if (ZRLString::CompareTextWithStringSort(k.fName, AName) == 0) return k;
  return TZvBusinessKeyDescRecord();
}
