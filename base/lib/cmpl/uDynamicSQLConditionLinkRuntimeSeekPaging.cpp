#include "uDynamicSQLConditionLinkRuntimeSeekPaging.h"

#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uDynamicSQLResolver.h"
#include "uObjects.h"
#include "uParams.h"

namespace {

const char16_t* SeekOperator(TZvOrderKind AKind) {
  switch (AKind) {
    case okAscending: return u">=";
    case okDescending: return u"<=";
    default: return u"=";
  }
}

// Whether the ORDER BY of the paging puts rows without a value after the
// current row.
bool SeekNullsAfter(TZvOrderKind ADirection) {
  if (ZvIsOracle()) return true;
  return ADirection == okDescending;
}

}  // namespace

TZvDynamicSQLConditionLinkRuntimeSeekPaging::TZvDynamicSQLConditionLinkRuntimeSeekPaging()
    : TZvRuntimeFilterConditionLink(ZvSeekPagingLinkID, SZvSeekPagingCaption) {}

HRESULT TZvDynamicSQLConditionLinkRuntimeSeekPaging::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeSeekPaging)
  return TZvRuntimeFilterConditionLink::QueryInterface(iid, obj);
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeSeekPaging::ValueText(TZvParameter* AParam, TZvDataType AType,
                                                                     bool ANational) {
  switch (AType) {
    case dtString:
    case dtMemo:
    case dtBoolean:
      return ZvDBConstText(AParam->GetAsString(), ANational);
    case dtSmallint:
    case dtInteger:
    case dtWord:
    case dtInt64:
      return IntToStr(AParam->GetAsInt64());
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtTime:
    case dtDateTime: {
      // The last row's own value, not a neighbour: else the rows of the
      // same value would come again or be skipped.
      return ZvDynSqlExactNumber(AParam->GetAsFloat());
    }
    default:
      ZRLAssertFailed(SZvSeekPagingTypeNotSupported, "uDynamicSQLConditionLinkRuntimeSeekPaging", __LINE__);
  }
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeSeekPaging::Term(TZvParameter* AParam, const UnicodeString& AOperator,
                                                                bool ANational, TZvDataType AType) {
  const UnicodeString name = AParam->Name();
  // The last row's value is data from outside: kept aside as a pasted value.
  const UnicodeString value = ZvDynSqlMarkPasted(ValueText(AParam, AType, ANational));
  if (ZvSettings().PagingWithNLS && ZvIsOracle() && name == fCondDesc->Alias + u".ID")
    return u"NLSSORT(" + name + u") " + AOperator + u" NLSSORT(" + value + u")";
  return name + u" " + AOperator + u" " + value;
}

void TZvDynamicSQLConditionLinkRuntimeSeekPaging::BuildSQLFragment(TZvParameter* AOrderValue, TZvParameter* AOrderID,
                                                                   TZvOrderKind ADirection) {
  ZRL_ASSERT(AOrderValue && AOrderID);
  TZvDynSqlPastedValueGuard guard;
  const UnicodeString idTerm = Term(AOrderID, ADirection == okAscending ? u"<=" : u">=", false, dtString);
  const UnicodeString column = AOrderValue->Name();
  const bool nullsAfter = SeekNullsAfter(ADirection);
  UnicodeString sql;
  if (AOrderValue->GetDataType() == dtUnknown) {
    // The last row read has no sort value.
    const UnicodeString same = u"(" + column + u" IS NULL AND NOT (" + idTerm + u"))";
    sql = nullsAfter ? same : u"(" + same + u" OR " + column + u" IS NOT NULL)";
  } else {
    const TZvDataType type = AOrderValue->GetDataType();
    sql = Term(AOrderValue, SeekOperator(ADirection), true, type) + u" AND " + u" NOT (" +
          Term(AOrderValue, u"=", true, type) + u" AND " + idTerm + u")";
    if (nullsAfter) sql = u"(" + sql + u") OR " + column + u" IS NULL";
  }
  fSQL = sql;
  SetUsedKind(ckSingle);
}

void TZvDynamicSQLConditionLinkRuntimeSeekPaging::Deactivate() {
  fSQL.clear();
  SetUsedKind(ckUnknown);
}

void TZvDynamicSQLConditionLinkRuntimeSeekPaging::BuildSQLFragmentCompliant(const IRef<IZvObjectSpace>&,
                                                                            const UnicodeString& AField,
                                                                            const UnicodeString& AFieldValue,
                                                                            TZvDataType AFieldType, bool AIsUField,
                                                                            bool AIsUnicode) {
  // The looked-up value is what a user typed: its literal is kept aside.
  TZvDynSqlPastedValueGuard guard;
  fSQL.clear();
  UnicodeString value, pattern;
  auto number = [&](bool AQuoteAsUserField) {
    if (!ZvDynSqlIsDecimal(AFieldValue)) {
      SetUsedKind(ckUnknown);
      throw EDynamicSQL(Format(SZvDynSqlLookUpDataRefused, {QuotedStr(AFieldValue)}));
    }
    value = AFieldValue;
    // A typed "7,5" is read by the database, whose decimal point is "."
    // whatever the user's: left as it is, the comma would end the
    // comparison and the database would refuse the text.
    const size_t comma = value.find(u',');
    if (comma != UnicodeString::npos && (!AIsUField || AQuoteAsUserField)) value[comma] = u'.';
    if (AIsUField) value = u"'" + value + u"'";
  };
  switch (AFieldType) {
    case dtString:
    case dtMemo:
      pattern = ZvDBGetLikeSQL(AFieldValue, u"%");
      break;
    case dtSmallint:
    case dtInteger:
    case dtWord:
    case dtInt64:
      number(false);
      break;
    case dtBoolean:
      value = ZvDBConstText(AnsiUpperCase(AFieldValue), AIsUnicode);
      break;
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtTime:
    case dtDateTime:
      number(true);
      break;
    default:
      // Without a value the comparison would be left open, which the
      // database refuses with its own text.
      SetUsedKind(ckUnknown);
      throw EDynamicSQL(Format(SZvSeekPagingLookUpTypeRefused, {QuotedStr(AFieldValue), AField}));
  }
  if (!ZRLString::IsBlank(pattern))
    fSQL = u"(" + AField + u" LIKE " + ZvDynSqlMarkPasted(pattern) + u" ESCAPE('~')" + u")";
  else
    fSQL = u"(" + AField + u" >= " + ZvDynSqlMarkPasted(value) + u")";
  SetUsedKind(ckSingle);
}
