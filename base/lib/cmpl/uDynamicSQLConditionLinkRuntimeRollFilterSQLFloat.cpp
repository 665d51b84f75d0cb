/*
 * Writes a comparison of a column with floating-point numbers, given either as one value or as a
 * separated text. Each source has its own flag, because 0 is a valid value and cannot mean "not
 * set". BuildCondition reads the flags and throws when neither is set.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLFloat.h"

#include "StringList.h"
#include "iZRLFloats.h"
#include "iZRLStrings.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLChangeComparison)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat)
  return TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::QueryInterface(iid, obj);
}

void TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat::SetSemicolonValues(const UnicodeString& AValue) {
  TStringList pieces;
  // The comma separates values here and is no decimal sign: "1,5" gives the two numbers 1 and 5,
  // "1.5" gives one.
  ZvRollFilterSplitValues(AValue, &pieces);
  fValues.clear();
  for (int i = 0; i < pieces.Count(); ++i) fValues.push_back(ZRLFloat::StrToFloat(pieces.Get(i), u"."));
  fIsSetValues = !fValues.empty();
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat::BuildCondition() {
  if (!fIsSetValue && !fIsSetValues)
    throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoValue(SZvRollFilterSQLNoValue);
  // Each value as the very number it is: fifteen digits may name a
  // neighbour (a third, 0.1 + 0.2), which no row holds.
  if (fIsSetValue) return fSetFragment + fComparison + ZvDynSqlExactNumber(fValue);
  // A list of one is written with "=" and does not use fComparison, which applies only to the
  // value from SetValue.
  if (fValues.size() == 1) return fSetFragment + u"=" + ZvDynSqlExactNumber(fValues.front());
  std::vector<UnicodeString> items;
  items.reserve(fValues.size());
  for (double v : fValues) items.push_back(ZvDynSqlExactNumber(v));
  return ZvRollFilterInList(fSetFragment, items);
}
