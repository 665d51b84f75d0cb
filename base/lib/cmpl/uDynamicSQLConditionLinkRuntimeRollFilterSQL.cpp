#include "uDynamicSQLConditionLinkRuntimeRollFilterSQL.h"

#include "iZRLStrings.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDisposable)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQL)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::GetSQL() {
  CheckRegEx();
  if (fIsRegEx) throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported(SZvRollFilterSQLRegexNotSupported);
  if (ZRLString::IsBlank(fSetFragment))
    throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoFragment(SZvRollFilterSQLNoFragment);
  UnicodeString r = BuildCondition();
  if (fIsNegation) r = u"not " + r;
  return r;
}

void ZvRollFilterSplitValues(const UnicodeString& AText, TStrings* AList) {
  UnicodeString text = ZRLString::SearchReplace(AText, u",", u";", srAll);
  text = ZRLString::SearchReplace(text, u"\r\n", u";", srAll);
  ZRLString::Split(text, u";", AList);
}
