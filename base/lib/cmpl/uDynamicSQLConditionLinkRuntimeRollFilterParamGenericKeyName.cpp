/*
 * Looks the key up by its name; parsing, the choice of builder and the condition itself are left
 * to the base class, shared with the lookup by expression.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName.h"

#include "iBusinessKeys.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName)
  return TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName::QueryInterface(iid, obj);
}

TZvBusinessKeyDescRecord TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName::FindKey(const UnicodeString& AText) {
  return fKeys->FindByName(AText);
}
