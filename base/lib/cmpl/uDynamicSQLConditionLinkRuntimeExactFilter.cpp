#include "uDynamicSQLConditionLinkRuntimeExactFilter.h"

#include "iDynamicSQLInternals.h"
#include "uDynamicSQLResolver.h"

TZvDynamicSQLConditionLinkRuntimeExactFilter::TZvDynamicSQLConditionLinkRuntimeExactFilter()
    : TZvRuntimeFilterConditionLink(ZvExactFilterLinkID, SZvExactFilterCaption) {}

HRESULT TZvDynamicSQLConditionLinkRuntimeExactFilter::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeExactFilter)
  return TZvRuntimeFilterConditionLink::QueryInterface(iid, obj);
}

void TZvDynamicSQLConditionLinkRuntimeExactFilter::BuildSQLFragment(const UnicodeString& ASQLExpression,
                                                                    TZvDataType ADataType) {
  switch (ADataType) {
    case dtString:
    case dtSmallint:
    case dtInteger:
    case dtWord:
    case dtBoolean:
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtTime:
    case dtDateTime:
    case dtMemo:
      fSQL = ASQLExpression + u"=@{LookUpData}";
      break;
    default:
      ZRL_ASSERT(false);
  }
  SetUsedKind(ckSingle);
}
