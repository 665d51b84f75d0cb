/*
 * Writes a comparison of a column with whole numbers, from a single value or a separated text. The
 * setters only store numbers and flags; the SQL appears when the base's GetSQL calls
 * BuildCondition, which throws if nothing was set.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLInteger.h"

#include "StringList.h"
#include "iZRLStrings.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger)
  return TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::QueryInterface(iid, obj);
}

// Each call replaces the earlier list but leaves a value from SetValue untouched.
void TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger::SetSemicolonValues(const UnicodeString& AValue) {
  TStringList pieces;
  ZvRollFilterSplitValues(AValue, &pieces);
  fValues.clear();
  for (int i = 0; i < pieces.Count(); ++i) fValues.push_back(StrToInt(pieces.Get(i)));
  fIsSetValues = !fValues.empty();
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger::BuildCondition() {
  if (!fIsSetValue && !fIsSetValues)
    throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoValue(SZvRollFilterSQLNoValue);
  // With the text "4" the result is F=4, with "4;7;9" it is F IN (4,7,9), F being the column;
  // after SetValue(3) both give F=3.
  if (fIsSetValue) return fSetFragment + u"=" + IntToStr(fValue);
  if (fValues.size() == 1) return fSetFragment + u"=" + IntToStr(fValues.front());
  std::vector<UnicodeString> items;
  items.reserve(fValues.size());
  for (int32_t v : fValues) items.push_back(IntToStr(v));
  return ZvRollFilterInList(fSetFragment, items);
}
