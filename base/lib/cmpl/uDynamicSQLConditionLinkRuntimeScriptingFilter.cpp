/*
 * Keeps a caller's condition once it has passed the check, and sets the link's kind to match.
 * GetFinalSQL adds parentheses, so an OR inside stays together next to other conditions.
 */
#include "uDynamicSQLConditionLinkRuntimeScriptingFilter.h"

#include "uMixFunc.h"
#include "iDynamicSQLInternals.h"
#include "uDynamicSQLResolver.h"
#include "uSql.h"

TZvDynamicSQLConditionLinkRuntimeScriptingFilter::TZvDynamicSQLConditionLinkRuntimeScriptingFilter()
    : TZvRuntimeFilterConditionLink(ZvScriptingFilterLinkID, SZvScriptingFilterCaption) {}

HRESULT TZvDynamicSQLConditionLinkRuntimeScriptingFilter::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeScriptingFilter)
  return TZvRuntimeFilterConditionLink::QueryInterface(iid, obj);
}

void TZvDynamicSQLConditionLinkRuntimeScriptingFilter::SetSQL(const UnicodeString& ASQL) {
  // The check comes before either assignment, so a refused text changes neither the SQL nor the
  // kind.
  if (!ASQL.empty() && ZvReadOnlyConditionCheck(ASQL, nullptr) != zsqlAllowed)
    throw EDynamicSQL(Format(SZvScriptingFilterRefused, {QuotedStr(ASQL)}));
  fSQL = ASQL;
  SetUsedKind(ASQL.empty() ? ckUnknown : ckSingle);
}
