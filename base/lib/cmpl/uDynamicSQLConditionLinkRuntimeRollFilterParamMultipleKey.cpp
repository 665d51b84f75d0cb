/*
 * Turns one parameter into an OR of text comparisons, taking the keys from its name and the values
 * from its text, paired by position. The base class supplies the keys through fKeys, and one
 * string builder writes each comparison in turn.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey.h"

#include "StringList.h"
#include "iBusinessKeys.h"
#include "iZRLStrings.h"
#include "uParams.h"

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey)
  return TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys::QueryInterface(iid, obj);
}

// For example, the name "@$!K1;K2" with the text "5;7" gives not ((c1='5') OR (c2='7')), where c1
// and c2 are the columns of the keys and the marking of the literals is left out.
UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey::DoGetSQLFragment(TZvParameter* AParams) {
  UnicodeString T = ZRLString::Rest(AParams->Name(), 3);
  bool negation = false, regEx = false;
  if (!T.empty() && (T[0] == u'!' || T[0] == u'^')) {
    (T[0] == u'!' ? negation : regEx) = true;
    T.erase(0, 1);
  }
  TStringList names, values;
  ZRLString::Split(T, u";", &names);
  ZRLString::Split(AParams->GetAsString(), u";", &values);
  if (names.Count() != values.Count())
    throw EZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKeyValuesDifferKeys(SZvRollFilterValuesDifferKeys);

  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString> builder =
      Registry()->NewAs<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>(kStringSQL);
  builder->SetIsRegEx(regEx);
  UnicodeString r;
  for (int i = 0; i < names.Count(); ++i) {
    // SetFragment and SetValue both replace what the previous round left, so the one builder
    // carries only the current key and value.
    builder->SetFragment(KeyFragment(fKeys->FindByName(names.Get(i))));
    builder->SetValue(values.Get(i));
    if (!ZRLString::IsBlank(r)) r += u" OR ";
    r += u"(" + builder->GetSQL() + u")";
  }
  // The outer parentheses make the "not " below cover the whole OR and not just its first
  // comparison.
  if (!ZRLString::IsBlank(r)) r = u"(" + r + u")";
  if (negation) r = u"not " + r;
  return r;
}
