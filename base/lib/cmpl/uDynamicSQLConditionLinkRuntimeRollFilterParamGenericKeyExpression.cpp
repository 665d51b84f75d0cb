/*
 * Looks the key up by its expression; the base class has already cut the prefix and modifiers from
 * the name, and builds the condition from the record returned here.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression.h"

#include "iBusinessKeys.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression)
  return TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName::QueryInterface(iid, obj);
}

TZvBusinessKeyDescRecord TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression::FindKey(const UnicodeString& AText) {
  return fKeys->FindByExpression(AText);
}
