/*
 * Parses a parameter's name into modifiers and a key, then has an SQL builder chosen by the key's
 * data type produce the condition. The subclass supplies the prefix length and the lookup; the
 * value comes from the parameter in the form the builder takes.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName.h"

#include "iBusinessKeys.h"
#include "iZRLStrings.h"
#include "uParams.h"

namespace {

// The empty operator is accepted too, so "[]" passes and the builder keeps its own comparison.
bool IsComparison(const UnicodeString& AOperator) {
  static const char16_t* const kAllowed[] = {u"", u"=", u"<>", u"<", u"<=", u">", u">="};
  for (const char16_t* a : kAllowed)
    if (AOperator == a) return true;
  return false;
}

}  // namespace

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName::DoGetSQLFragment(
    TZvParameter* AParams) {
  const UnicodeString T = ZRLString::Rest(AParams->Name(), GetKeyStart());
  bool negation = false, list = false, regEx = false;
  UnicodeString comparison;
  size_t pos = 0;  // counted from 0: the modifiers may start at the first two characters
  // For "![<]Qty" the "!" moves pos to 1 and "[<]" moves it to 4, leaving "Qty". A bracket ends
  // the loop by its length, so modifiers go before it: "[<]!Qty" would look for the key "!Qty".
  while (pos <= 1 && pos < T.size()) {
    const Char c = T[pos];
    if (c == u'!') {
      negation = true;
    } else if (c == u'#') {
      list = true;
    } else if (c == u'^') {
      regEx = true;
    } else if (c == u'[') {
      const size_t close = T.find(u']', pos + 1);
      ZRL_ASSERT(close != UnicodeString::npos);
      comparison = T.substr(pos + 1, close - pos - 1);
      // The operator is pasted between column and value: only a comparison.
      if (!IsComparison(comparison)) throw EDynamicSQL(Format(SZvRollFilterBadComparison, {comparison, AParams->Name()}));
      pos = close + 1;
      continue;
    } else {
      break;
    }
    ++pos;
  }
  const TZvBusinessKeyDescRecord key = FindKey(T.substr(pos));

  const char16_t* builderKey = nullptr;
  switch (key.DataType) {
    case ktString:
    case ktASCIIString: builderKey = kStringSQL; break;
    case ktInteger: builderKey = kIntegerSQL; break;
    case ktFloat:
    case ktCurrency:
    case ktDateTime: builderKey = kFloatSQL; break;
    // A data type without a builder ends here; the message shows the name with its modifiers.
    default:
      throw EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists(
          Format(SZvRollFilterKeyNotExists, {GetKeyKind(), T, fKeys->GetClassName()}));
  }
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL> builder =
      Registry()->NewAs<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL>(builderKey);
  builder->SetIsNegation(negation);
  builder->SetIsRegEx(regEx);
  builder->SetFragment(KeyFragment(key));
  Inject(builder);

  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues> semicolon =
      Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues>(builder);
  // The list form is tried first, since a builder that takes lists may also take a single value.
  // Without "#" the value is read as the type the builder supports.
  if (list && semicolon) {
    semicolon->SetSemicolonValues(AParams->GetAsString());
  } else if (auto text = Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>(builder)) {
    text->SetValue(AParams->GetAsString());
  } else if (auto whole = Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>(builder)) {
    whole->SetValue(AParams->GetAsInteger());
  } else if (auto number = Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>(builder)) {
    // The comparison is set before GetSQL puts the text together.
    if (!ZRLString::IsBlank(comparison))
      if (auto change = Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLChangeComparison>(builder))
        change->SetComparison(comparison);
    number->SetValue(AParams->GetAsFloat());
  }
  return builder->GetSQL();
}
