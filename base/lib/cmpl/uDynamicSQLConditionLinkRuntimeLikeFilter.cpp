/*
 * Builds the comparison of the like filter by column type into fSQL, which holds the
 * "@{LookUpData}" mark until a caller's value takes its place.
 */
#include "uDynamicSQLConditionLinkRuntimeLikeFilter.h"

#include "iDynamicSQLInternals.h"
#include "uDynamicSQLResolver.h"

TZvDynamicSQLConditionLinkRuntimeLikeFilter::TZvDynamicSQLConditionLinkRuntimeLikeFilter()
    : TZvRuntimeFilterConditionLink(ZvLikeFilterLinkID, SZvLikeFilterCaption) {}

HRESULT TZvDynamicSQLConditionLinkRuntimeLikeFilter::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeLikeFilter)
  return TZvRuntimeFilterConditionLink::QueryInterface(iid, obj);
}

// For a string column A.Name the text is "A.Name LIKE @{LookUpData} ESCAPE '~'"; the "~" must stay
// the character ZvDynSqlLikeLookUpData escapes wildcards with.
void TZvDynamicSQLConditionLinkRuntimeLikeFilter::BuildSQLFragment(const UnicodeString& ASQLExpression,
                                                                   TZvDataType ADataType) {
  fSQL.clear();
  if (ADataType == dtString || ADataType == dtMemo)
    fSQL = ASQLExpression + u" LIKE @{LookUpData} ESCAPE '~'";
  else if (ADataType == dtBoolean || ZvDynSqlIsNumberOrDateType(ADataType))
    fSQL = ASQLExpression + u"=@{LookUpData}";
  SetUsedKind(ckSingle);
}
