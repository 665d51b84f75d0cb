/*
 * Fills key description records and orders key texts by their data type. Compare turns integer,
 * float, currency and date keys into numbers and leaves the other types to text comparison.
 * CompareTakeIntoAccountKeyType settles unknown keys and empty texts first and then hands over to
 * Compare.
 */
#include "iBusinessKeys.h"

#include <climits>

#include "iZRLFloats.h"
#include "iZRLStrings.h"
#include "uDBFunc.h"

namespace {

UnicodeString Cut(const UnicodeString& AValue, size_t AMax) { return AValue.substr(0, AMax); }

int CompareSign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

template <class T>
int CompareOrder(T a, T b) {
  // Two less-than tests instead of a subtraction, which could overflow for large integers of
  // opposite sign.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// An empty text counts as 0 without a conversion attempt, the same value an unreadable number
// gets.
double AsNumber(StringView s) {
  if (s.empty()) return 0;
  return ZRLFloat::StrToFloatDef(s, 0);
}

}  // namespace

void TZvBusinessKeyDescRecord::Clear() {
  fName.clear();
  fDisplayName.clear();
  fExpressionFieldCode = 0;
  fExpression.clear();
  fSQL.clear();
  fJoinSQL.clear();
  fSimpleFilterCondition.clear();
  fOrderLinkID.clear();
  fCheckClearKeyStructure = INT_MAX;
  DataType = ktUnknown;
  Flags = 0;
  Map = 0;
}

void TZvBusinessKeyDescRecord::InitializeIDKey() {
  // Clearing first drops the join SQL, filter and expression code of an earlier key, so GetJoinSQL
  // falls back to "A.ID".
  Clear();
  SetName(u"ID");
  DataType = ktString;
  SetDisplayName(SZvIDKeyDisplayName);
  fExpression = u"ID";
  SetSQL(u"A.ID");
  Flags = ZvKeyFlags({kfInternal});
}

void TZvBusinessKeyDescRecord::SetName(const UnicodeString& AValue) { fName = Cut(AValue, ZvKeyNameMaxLength); }
void TZvBusinessKeyDescRecord::SetDisplayName(const UnicodeString& AValue) {
  fDisplayName = Cut(AValue, ZvKeyNameMaxLength);
}
// The correction runs here only; SetJoinSQL and direct writes to fSQL store the text as given.
void TZvBusinessKeyDescRecord::SetSQL(const UnicodeString& AValue) { fSQL = ZvCorrectDevelopSQL(AValue, false); }
const UnicodeString& TZvBusinessKeyDescRecord::GetJoinSQL() const {
  return ZRLString::IsBlank(fJoinSQL) ? fSQL : fJoinSQL;
}

int CfxBusinessKey::Compare(TZvKeyDataType ADataType, StringView AKey1, StringView AKey2) {
  switch (ADataType) {
    case ktString:
    case ktUnknown:
      return CompareSign(ZRLString::CompareTextWithStringSort(AKey1, AKey2, true));
    case ktASCIIString:
      return CompareText(AKey1, AKey2);
    case ktInteger:
      return CompareOrder(ZRLString::StrToIntDef(AKey1, 0), ZRLString::StrToIntDef(AKey2, 0));
    case ktFloat:
    case ktCurrency:
    case ktDateTime:
      return CompareOrder(AsNumber(AKey1), AsNumber(AKey2));
  }
  return CompareSign(ZRLString::CompareTextWithStringSort(AKey1, AKey2, true));
}

int CfxBusinessKey::CompareTakeIntoAccountKeyType(StringView AString1, StringView AString2, TZvKeyDataType k) {
  if (k == ktUnknown) return CompareSign(ZRLString::CompareTextWithStringSort(AString1, AString2, true));
  // Must run before Compare, which reads an empty text as 0: "" against "5" gives 1 here and sorts
  // last, while Compare would give -1.
  if ((k == ktInteger || k == ktFloat || k == ktDateTime) && (AString1.empty() || AString2.empty())) {
    if (AString1.empty() && AString2.empty()) return 0;
    return AString2.empty() ? -1 : 1;
  }
  return Compare(k, AString1, AString2);
}
