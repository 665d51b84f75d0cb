#include "uDynamicSQLConditionLinkRuntimeFilter.h"

#include "StringList.h"
#include "iDynamicSQLInternals.h"
#include "uDBFunc.h"
#include "uDynamicSQLDescriptors.h"
#include "uParams.h"

TZvRuntimeFilterConditionLink::TZvRuntimeFilterConditionLink(const UnicodeString& AID, const UnicodeString& ACaption)
    : fCondDesc(std::make_unique<TZvDynamicSQLConditionDesc>()) {
  TZvDynamicSQLConditionDesc* d = fCondDesc.get();
  d->ID = AID;
  d->DataSet = -1;
  d->DataType = ctDynUserSQL;
  d->SpecialSubtype = 0;
  d->Caption = ACaption;
  d->Alias = u"A";
  d->NewKindParams(ckSingle);
  TStringList params;
  params.Add(ZvParamToString(u"ForceSupportNegation", u"False"));
  params.Add(ZvParamToString(u"Hidden", u"True"));
  d->SetParams(params);
  SetDynamicSQLConditionDesc(d);
}

TZvRuntimeFilterConditionLink::~TZvRuntimeFilterConditionLink() {
  // Released while the own description still stands.
  Dispose();
}

HRESULT TZvRuntimeFilterConditionLink::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDatasetInjection)
  return TZvConditionLink::QueryInterface(iid, obj);
}

UnicodeString TZvRuntimeFilterConditionLink::GetFinalSQL() {
  return TZvDynSqlPastedValueGuard::Active() ? fSQL : ZvDynSqlUnmarkPasted(fSQL);
}

UnicodeString TZvRuntimeFilterConditionLink::GetIdentToHash() {
  return TZvConditionLink::GetIdentToHash() + ZvDynSqlUnmarkPasted(fSQL);
}

void TZvRuntimeFilterConditionLink::SetDataset(int32_t AValue) {
  if (fCondDesc) fCondDesc->DataSet = AValue;
}

bool ZvDynSqlIsNumberOrDateType(TZvDataType AType) {
  switch (AType) {
    case dtSmallint:
    case dtInteger:
    case dtWord:
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtTime:
    case dtDateTime:
      return true;
    default:
      return false;
  }
}

bool ZvDynSqlIsDecimal(const UnicodeString& AText) {
  size_t i = 0;
  if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-')) ++i;
  bool digits = false, separator = false;
  for (; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c >= u'0' && c <= u'9') {
      digits = true;
    } else if ((c == u'.' || c == u',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return digits;
}

UnicodeString ZvDynSqlLikeLookUpData(const UnicodeString& AValue, const UnicodeString& ASuffix) {
  return ZvDBGetLikeSQL(AValue, ASuffix);
}

UnicodeString ZvDynSqlLookUpData(const UnicodeString& AValue, TZvDataType ADataType) {
  if (ADataType == dtString || ADataType == dtMemo || ADataType == dtBoolean) return ZvDBConstText(AValue, true);
  if (!ZvDynSqlIsNumberOrDateType(ADataType) || !ZvDynSqlIsDecimal(AValue))
    throw EDynamicSQL(Format(SZvDynSqlLookUpDataRefused, {QuotedStr(AValue)}));
  UnicodeString r = AValue;
  const size_t comma = r.find(u',');
  if (comma != UnicodeString::npos) r[comma] = u'.';
  return r;
}
