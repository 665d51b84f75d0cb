#include "uDynamicSQLConditionLinkRuntimeRollFilterParamAndWhere.h"

#include "uMixFunc.h"
#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"
#include "uParams.h"
#include "uSql.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamAndWhere::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvRollFilterParam)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed)
  return TZvRollFilterServices::QueryInterface(iid, obj);
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterParamAndWhere::GetSQLFragment(TZvParameter* AParams) {
  if (AParams->Name() != u"_AndWhere") return UnicodeString();
  const UnicodeString text = AParams->GetAsString();
  // The author's SQL may read what the user may not (the filter is there
  // to limit the user): no table rights are asked, only its words.
  if (!ZRLString::IsBlank(text) && ZvReadOnlyConditionCheck(text, nullptr) != zsqlAllowed)
    throw EDynamicSQL(Format(SZvRollFilterBadAndWhere, {AParams->Name(), text}));
  // The author wrote the text whole: marks inside its literals are data, not
  // places the preparation fills.
  return ZRLString::IsBlank(text) ? text : ZvDynSqlMarkPasted(text);
}
