#include "uDynamicSQLConditionLinkRuntimeLikeFilter.h"

#include "iDynamicSQLInternals.h"
#include "uDynamicSQLResolver.h"

TZvDynamicSQLConditionLinkRuntimeLikeFilter::TZvDynamicSQLConditionLinkRuntimeLikeFilter()
    : TZvRuntimeFilterConditionLink(ZvLikeFilterLinkID, SZvLikeFilterCaption) {}

HRESULT TZvDynamicSQLConditionLinkRuntimeLikeFilter::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeLikeFilter)
  return TZvRuntimeFilterConditionLink::QueryInterface(iid, obj);
}

void TZvDynamicSQLConditionLinkRuntimeLikeFilter::BuildSQLFragment(const UnicodeString& ASQLExpression,
                                                                   TZvDataType ADataType) {
  fSQL.clear();
  switch (ADataType) {
    case dtString:
    case dtMemo:
      fSQL = ASQLExpression + u" LIKE @{LookUpData} ESCAPE '~'";
      break;
    case dtSmallint:
    case dtInteger:
    case dtWord:
    case dtBoolean:
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtTime:
    case dtDateTime:
      fSQL = ASQLExpression + u"=@{LookUpData}";
      break;
    default:
      break;
  }
  SetUsedKind(ckSingle);
}
