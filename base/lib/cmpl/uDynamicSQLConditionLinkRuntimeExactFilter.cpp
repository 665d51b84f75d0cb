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
  ZRL_ASSERT(ADataType == dtString || ADataType == dtMemo || ADataType == dtBoolean ||
             ZvDynSqlIsNumberOrDateType(ADataType));
  fSQL = ASQLExpression + u"=@{LookUpData}";
  SetUsedKind(ckSingle);
}
