/*
 * Runs the steps shared by the fragment builders and holds two helpers for value lists, one that
 * splits a text and one that writes IN. GetSQL fixes the order of the checks, and derived classes
 * fill in CheckRegEx and BuildCondition.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQL.h"

#include <algorithm>

#include "iZRLStrings.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDisposable)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQL)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::GetSQL() {
  // Runs before the general refusal so that a derived class can throw its own, more telling
  // message.
  CheckRegEx();
  if (fIsRegEx) throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported(SZvRollFilterSQLRegexNotSupported);
  if (ZRLString::IsBlank(fSetFragment))
    throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoFragment(SZvRollFilterSQLNoFragment);
  UnicodeString r = BuildCondition();
  if (fIsNegation) r = u"not " + r;
  return r;
}

void ZvRollFilterSplitValues(const UnicodeString& AText, TStrings* AList) {
  // Both replacements come before the split, so "1,2\r\n3" becomes "1;2;3" and gives three pieces.
  UnicodeString text = ZRLString::SearchReplace(AText, u",", u";", srAll);
  text = ZRLString::SearchReplace(text, u"\r\n", u";", srAll);
  ZRLString::Split(text, u";", AList);
}

UnicodeString ZvRollFilterInList(const UnicodeString& AFragment, const std::vector<UnicodeString>& AItems) {
  constexpr size_t kMostInOneList = 1000;
  UnicodeString r;
  // 2500 items give three lists of 1000, 1000 and 500. No items give an empty text, so callers
  // deal with an empty list beforehand.
  for (size_t from = 0; from < AItems.size(); from += kMostInOneList) {
    if (from > 0) r += u" OR ";
    r += AFragment + u" IN (";
    const size_t to = std::min(AItems.size(), from + kMostInOneList);
    for (size_t i = from; i < to; ++i) {
      if (i > from) r += u",";
      r += AItems[i];
    }
    r += u")";
  }
  return AItems.size() > kMostInOneList ? u"(" + r + u")" : r;
}
