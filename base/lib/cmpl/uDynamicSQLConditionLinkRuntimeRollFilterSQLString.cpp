/*
 * Writes a comparison of a column with texts, which the setters turn into quoted literals at once
 * and keep in fValues. BuildCondition first normalises them, then picks a form by their number and
 * the kind of column: a false condition, IS NULL, an equality, an IN list or a subquery on the
 * selection table. The application context and the selection data matter only for long identifier
 * lists.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLString.h"

#include "StringList.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLStrings.h"
#include "iZelvoClientACe.h"
#include "uCoreFunc.h"
#include "uMixFunc.h"

namespace {

// Inner quotes are doubled so that the value cannot end the literal early: O'Brien becomes
// 'O''Brien'.
UnicodeString Literal(StringView AValue) {
  UnicodeString r = u"'";
  for (Char c : AValue) {
    if (c == u'\'') r += u'\'';
    r += c;
  }
  return r + u"'";
}

// The value inside a literal, doubled quotes made single again.
UnicodeString Unliteral(const UnicodeString& ALiteral) {
  UnicodeString r;
  if (ALiteral.size() < 2) return r;
  for (size_t i = 1; i + 1 < ALiteral.size(); ++i) {
    r += ALiteral[i];
    // In 'a''b' the first inner quote is kept and the second skipped, giving a'b. The test on i +
    // 2 keeps the closing quote from being taken for the second half of a pair.
    if (ALiteral[i] == u'\'' && i + 2 < ALiteral.size() && ALiteral[i + 1] == u'\'') ++i;
  }
  return r;
}

// Only spaces are cut; tabs and line breaks stay.
UnicodeString TrimBlanks(const UnicodeString& AText) {
  size_t a = AText.find_first_not_of(u' ');
  if (a == UnicodeString::npos) return UnicodeString();
  size_t b = AText.find_last_not_of(u' ');
  return AText.substr(a, b - a + 1);
}

bool IsReferenceColumn(const UnicodeString& AFragment) {
  return ZvIsReferenceParamName(AFragment) || ZRLString::Same(ZRLString::Right(AFragment, 3), u".ID");
}

}  // namespace

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvAppContext2)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvAppContext)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvSelectionDataInjection)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString)
  return TZvDynamicSQLConditionLinkRuntimeRollFilterSQL::QueryInterface(iid, obj);
}

void TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString::SetValue(const UnicodeString& AValue) {
  // One value replaces any list set before; here the last setter called wins, unlike in the number
  // builders.
  fValues.assign(1, Literal(AValue));
}

void TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString::SetStringsValues(const TStrings* AStrings) {
  // A null list leaves no values, which BuildCondition turns into a condition that is never true.
  fValues.clear();
  for (int i = 0; AStrings && i < AStrings->Count(); ++i) fValues.push_back(Literal(AStrings->Get(i)));
}

void TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString::SetSemicolonValues(const UnicodeString& AValue) {
  TStringList pieces;
  ZvRollFilterSplitValues(AValue, &pieces);
  SetStringsValues(&pieces);
}

// GetSQL calls this first, so the refusal can quote the first value; with no values that part of
// the message stays empty.
void TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString::CheckRegEx() {
  if (!fIsRegEx) return;
  const UnicodeString first = fValues.empty() ? UnicodeString() : u" (" + fValues.front() + u")";
  throw EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported(
      Format(SZvRollFilterSQLStringRegexNotSupported, {first}));
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString::BuildCondition() {
  const UnicodeString& F = fSetFragment;
  const bool reference = IsReferenceColumn(F);
  std::vector<UnicodeString> values;
  values.reserve(fValues.size());
  for (const UnicodeString& v : fValues) {
    // Identifiers are unquoted, trimmed and quoted again, so ' X1 ' becomes 'X1'. Values for other
    // columns keep their spaces.
    UnicodeString l = reference ? Literal(TrimBlanks(Unliteral(v))) : v;
    // An empty text is compared as a single space, whatever the column.
    if (l == u"''") l = u"' '";
    values.push_back(std::move(l));
  }
  // An empty IN () is not valid in common SQL dialects, so a condition that is always false stands
  // in, with the column kept in the remark.
  if (values.empty()) return u"1=0 /* " + F + u" IN ()  -- Optimization for empty list */";
  // The literals are what the user typed: wrapped, so that a preparation
  // fills no mark inside them.
  if (values.size() == 1) {
    if (reference && ZvIsEmptyOID(Unliteral(values.front()))) return F + u" IS NULL";
    return F + u"=" + ZvDynSqlMarkPasted(values.front());
  }
  // Without a connected context the client's default holds.
  const int32_t limit =
      fApplicationContext ? ZvGetExtension<IZvZelvoClientACe>(fApplicationContext)->GetLimitForUseSeldat() : 200;
  // With the default of 200, 199 identifiers stay in an IN list and 200 go to the selection table.
  // The cast keeps the comparison signed.
  if (reference && static_cast<int64_t>(values.size()) >= limit) {
    IRef<IZvList<UnicodeString>> selection = CFxCollectionsFactory<UnicodeString>::NewList();
    // The selection gets the values still quoted as literals, without the empty identifiers.
    for (const UnicodeString& v : values)
      if (!ZvIsEmptyOID(Unliteral(v))) selection->Add(v);
    if (!fSelectionData) throw EDynamicSQL(SZvRollFilterNoSelectionData);
    return F + u" IN (SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='" + fSelectionData->CreateSelection(selection) + u"' )";
  }
  // Marking comes last because the checks above read the plain quoted form through Unliteral.
  for (UnicodeString& v : values) v = ZvDynSqlMarkPasted(v);
  return ZvRollFilterInList(F, values);
}
