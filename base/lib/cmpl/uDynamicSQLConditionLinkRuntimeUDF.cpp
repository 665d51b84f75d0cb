/*
 * Builds the SQL text that restricts a statement by one user-defined field, with placeholders such
 * as {:VALUE} or {:LOW} where its values belong. GetConditionFragment chooses a fragment by data
 * type and edit method, and TypeFragment reads the field's description once and hands it to the
 * fragment of that type. Those fragments ask HistoryCall for the value first and use
 * ValueReference alone when it returns an empty text. For a field kept in rows, the condition then
 * has to go through WrapConditionForStorage, whose subquery brings STRINGFIELDVALUE into scope.
 * The business object is created on first use and shared by later calls.
 */
#include "uDynamicSQLConditionLinkRuntimeUDF.h"

#include <algorithm>

#include "iBOExtensions.h"
#include "iDBTypes.h"
#include "iLocalization.h"
#include "iOID.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uMixFunc.h"
#include "uParams.h"

namespace {

// The closing parenthesis belongs to the constant: callers write "TO_NUMBER(" + value + ", " +
// kUdfToNumber and must not close the call again.
constexpr const char16_t* kUdfToNumber = u"'999999999999999999.999999999999999999')";
constexpr const char16_t* kUdfSelectionHead = u"SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='";

// "SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='<id>'" with a selection ID of
// seven characters of 0-9 and A-Z, "~" and two more: a selection and
// nothing else.
bool UdfIsSelection(const UnicodeString& AValue) {
  const UnicodeString head = kUdfSelectionHead;
  // The exact length (head, ten characters of ID, closing quote) is tested first, so the substr
  // calls below stay within the text. The head matches in any case, the ID only in capitals:
  // ABC1234~01 passes, abc1234~01 does not. RollMemoFragment pastes an accepted value into the SQL
  // as it stands, so nothing may precede or follow it.
  if (AValue.size() != head.size() + 11 || !AnsiSameText(AValue.substr(0, head.size()), head) ||
      AValue.back() != u'\'')
    return false;
  const UnicodeString id = AValue.substr(head.size(), 10);
  for (size_t i = 0; i < id.size(); ++i) {
    const Char c = id[i];
    const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    if (i == 7 ? c != u'~' : !alnum) return false;
  }
  return true;
}

}  // namespace

IRef<IZvConditionLink> TZvDynamicSQLConditionLinkRuntimeUDF::New(
    const IRef<IZvDynamicSQLResolver>& ADynamicSQLResolver, TZvDynamicSQLConditionDesc* ADynamicSQLConditionDesc,
    const IRef<IZvSelectionManager>& ASelectionManager, const IRef<IZvObjectSpace>& AObjectSpace,
    const IRef<IZvDynamicSQLController>& ADynamicSQLController, const IRef<IZvApplicationContext>& AAppContext,
    const IRef<IZvDynamicSQL>& ADynamicSQL) {
  IRef<TZvDynamicSQLConditionLinkRuntimeUDF> link = MakeObj<TZvDynamicSQLConditionLinkRuntimeUDF>();
  link->Connect(ADynamicSQLResolver, ADynamicSQLConditionDesc, ASelectionManager, AObjectSpace, ADynamicSQLController,
                AAppContext, ADynamicSQL);
  return IRef<IZvConditionLink>(static_cast<IZvConditionLink*>(link.get()));
}

// The object is made once from the packed class ID and kept until DoDispose drops it; a call after
// that creates a new one.
IRef<IZvBusinessObject> TZvDynamicSQLConditionLinkRuntimeUDF::BusinessObject() {
  if (!fBusinessObject) fBusinessObject = fObjectSpace->CreateObject(ZRLGuid::Unpack(GetParamValue(u"FakeUDFCLSID")));
  return fBusinessObject;
}

// Returns a copy of the description and looks it up anew on each call. A class without
// IZvBusinessData or a field code it does not know ends in an assertion, so callers need not test
// the result.
TZvBusinessFieldDescRecord TZvDynamicSQLConditionLinkRuntimeUDF::FieldDesc() {
  IRef<IZvBusinessData> data = Supports<IZvBusinessData>(BusinessObject());
  ZRL_ASSERT(data);
  PZvBusinessFieldDescRecord desc = data->GetFieldDesc(IntParam(u"FakeUDFFieldCode"));
  ZRL_ASSERT(desc);
  return *desc;
}

TZvEditMethod TZvDynamicSQLConditionLinkRuntimeUDF::GetEditMethod() {
  // Only the low byte of the parameter counts: 257 is read as 1.
  return static_cast<TZvEditMethod>(IntParam(u"FakeUDFEditMethod") & 0xFF);
}

TZvUFDDataType TZvDynamicSQLConditionLinkRuntimeUDF::GetFieldDBType() {
  return static_cast<TZvUFDDataType>(IntParam(u"FakeUDFFieldDBType") & 0xFF);
}

bool TZvDynamicSQLConditionLinkRuntimeUDF::IsColumnStored() {
  const int32_t code = IntParam(u"FakeUDFFieldCode");
  return code >= 800000 && code <= 999999;
}

TZvDataType TZvDynamicSQLConditionLinkRuntimeUDF::GetFieldDataType() { return FieldDesc().DataType; }

bool TZvDynamicSQLConditionLinkRuntimeUDF::IsWageAgenda() {
  const UnicodeString clsid = GetParamValue(u"FakeUDFCLSID");
  return clsid == ZRLGuid::Pack(ZvWageClassCLSID1) || clsid == ZRLGuid::Pack(ZvWageClassCLSID2);
}

// The column form names the outer table's alias and can stand anywhere in the statement. The bare
// STRINGFIELDVALUE names a column of the user-data table and resolves only in a subquery over that
// table.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::ValueReference() {
  return IsColumnStored() ? GetFakeUDFAlias() + u"." + fFieldName : UnicodeString(u"STRINGFIELDVALUE");
}

// An empty result means that the field has no history, which is what the fragments test for.
// Otherwise it gives, for example, StringValueOfField(<alias>.ID, '<class ID>', 1234,
// {$HistoryDate}), with the date still a placeholder. Microsoft SQL Server needs the dbo. prefix,
// since it calls scalar functions only by a qualified name. On Firebird the fragments select
// SValue from the call instead of using it as an expression.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::HistoryCall(const TZvBusinessFieldDescRecord& ADesc) {
  if (!ZvHasFieldKind(ADesc.Kind, fkHistory)) return UnicodeString();
  UnicodeString function = IsWageAgenda() ? u"WageStringValueOfFld" : u"StringValueOfField";
  if (ZvIsMSSQL()) function = u"dbo." + function;
  return function + u"(" + GetFakeUDFAlias() + u".ID, '" + GetParamValue(u"FakeUDFCLSID") + u"', " +
         IntToStr(IntParam(u"FakeUDFFieldCode")) + u", {$HistoryDate})";
}

// The parentheses around ACondition are needed because fragments may hold a bare OR. Without them,
// "x OR y" would loosen the FIELDCODE, CLSID and ID tests, and rows of other fields or objects
// could satisfy the subquery.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::WrapConditionForStorage(const UnicodeString& ACondition) {
  return u"exists (SELECT 1 FROM " + BusinessObject()->UserDataTableName() + u" WHERE FIELDCODE=" +
         IntToStr(FieldDesc().Code) + u" AND CLSID='" + GetParamValue(u"FakeUDFCLSID") + u"' AND ID = " +
         GetFakeUDFAlias() + u".ID AND (" + ACondition + u"))";
}

// Extends the condition to objects that have no value. The result is a chain of ORs without outer
// parentheses, so it must be enclosed before it is joined to anything with AND.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::CompleteWithMissingValue(const UnicodeString& ACondition) {
  const bool roll = GetEditMethod() == emRoll;
  if (IsColumnStored()) {
    const UnicodeString v = ValueReference();
    // A roll field also counts as missing when it holds the null identifier or an empty text. On
    // Oracle an empty text is NULL, so there the first added term covers that case.
    if (roll) return ACondition + u" OR (" + v + u" is Null) OR (" + v + u" = '0000000000') OR (" + v + u" = '')";
    return ACondition + u" OR (" + v + u" is Null)";
  }
  const UnicodeString where = u" WHERE FIELDCODE=" + IntToStr(IntParam(u"FakeUDFFieldCode")) + u" AND CLSID='" +
                              GetParamValue(u"FakeUDFCLSID") + u"' AND ID = " + GetFakeUDFAlias() + u".ID";
  const UnicodeString table = BusinessObject()->UserDataTableName();
  // A row-stored field without a value may have no row at all, which a test of STRINGFIELDVALUE
  // could not see; hence the "not exists".
  UnicodeString r = ACondition + u" OR not exists(SELECT 1 FROM " + table + where + u")";
  // Used as a scalar, this subselect relies on at most one row per FIELDCODE, CLSID and ID; the
  // databases raise an error if it returns more.
  if (roll) r += u" OR ((SELECT STRINGFIELDVALUE FROM " + table + where + u") LIKE '0000000000')";
  return r;
}

// The special edit methods are tested before the plain types. A roll over text keeps the link's
// own kind, because its SQL differs between one value and a list, while the other fields get a
// kind fixed by their type.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::GetConditionFragment() {
  const TZvDataType type = GetFieldDataType();
  const TZvEditMethod edit = GetEditMethod();
  if ((type == dtString || type == dtMemo) && edit == emRoll) return TypeFragment(GetUsedKind());
  if (type == dtInteger && edit != emDefault) return EnumerationFragment();
  if (type == dtString && edit == emCheckListBox) return CheckListFragment();
  const bool range = type == dtInteger || type == dtFloat || type == dtDateTime;
  return TypeFragment(range ? ckRange : ckSingle);
}

// Only TextFragment looks at AKind. Number and date fragments contain {:LOW} and {:HIGH} whatever
// the kind is.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::TypeFragment(TZvDynSQLConditionKind AKind) {
  const TZvBusinessFieldDescRecord desc = FieldDesc();
  switch (desc.DataType) {
    case dtString:
    case dtMemo: return TextFragment(AKind, desc);
    case dtInteger:
    case dtFloat: return NumberFragment(desc);
    case dtBoolean: return BooleanFragment(desc);
    case dtDateTime: return DateTimeFragment(desc);
    default: return CommonFragment(desc);
  }
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::TextFragment(TZvDynSQLConditionKind AKind,
                                                                 const TZvBusinessFieldDescRecord& ADesc) {
  const UnicodeString h = HistoryCall(ADesc);
  const bool column = IsColumnStored();
  UnicodeString v;
  if (h.empty()) {
    v = ValueReference();
  } else if (ZvIsOracle()) {
    if (column)
      v = GetFieldDBType() == udtIdentifier ? u"(Coalesce(" + h + u", CAST(A." + ADesc.Name + u" AS NVARCHAR2(10))))"
                                            : u"(Coalesce(" + h + u", A." + ADesc.Name + u" @{COLLATEUNICODE}))";
    else
      v = u"(" + h + u")";
  } else if (ZvIsMSSQL()) {
    v = column ? u"(Coalesce(" + h + u", A." + ADesc.Name + u"))" : u"(" + h + u")";
  } else {
    v = column ? u"Coalesce((SELECT SValue FROM " + h + u"), A." + ADesc.Name + u")" : u"(SELECT SValue FROM " + h + u")";
  }
  bool marks;
  if (!HasHighFieldCode() && (ADesc.DataType == dtMemo || GetFieldDBType() == udtIdentifier)) {
    marks = true;
  } else {
    TZvParameter* p = GetValueBag()->ParamByName(u"{IGNORECASE}");
    marks = p && !p->GetAsBoolean();
  }
  // The unmarked text is kept because the object-link branch compares it with STRINGFIELDVALUE;
  // with the << >> marks around it, that test would fail.
  const UnicodeString plain = v;
  if (marks) v = u"<<" + v + u">>";

  const bool negated = SupportNegation() && GetIsNegation() && !IsSecurityLink();
  if (ZvHasFieldKind(ADesc.Kind, fkObjectLink)) {
    UnicodeString collated = v;
    // Only the shared text column gets an explicit collation. A column of its own or a history
    // value is compared under the collation it already has.
    if (AnsiSameText(plain, u"STRINGFIELDVALUE")) {
      if (ZvIsOracle()) collated = u"CAST(" + v + u" AS VARCHAR2(500)) COLLATE USING_NLS_COMP ";
      else if (ZvIsMSSQL())
        collated = v + u" COLLATE " +
                   CFxDatabaseLocalization::MSSQL_Unicode_Collation_Case_Sensitive(CFxLocalization::Kind()) + u" ";
    }
    const bool firm = ADesc.CLSID == ZvFirmClassCLSID;
    UnicodeString r;
    if (AKind == ckSingle)
      r = firm ? u"(" + v + u" = {:VALUE} OR " + collated + u" IN (SELECT ID FROM Firms WHERE Firm_ID = {:VALUE}))"
               : v + u" = {:VALUE}";
    else
      r = firm ? u"(" + collated + u" IN ({:LIST}) OR " + collated +
                     u" IN (SELECT ID FROM Firms WHERE Firm_ID IN ({:LIST})))"
               : collated + u" IN ({:LIST})";
    // No NOT is written here. The added terms make unlinked rows part of the condition, so a NOT
    // placed around the whole keeps them out of the inverse. Oracle needs "is null" because it
    // treats '' as NULL, and a comparison with '' is never true there.
    if (negated)
      r = u"(" + r + u") OR (" + v + u" = '0000000000') OR (" + v + (ZvIsOracle() ? u" is null)" : u" = '')");
    return r;
  }
  // A roll over a memo field delivers its whole choice as one text, hence the assertion. That text
  // is worked into the SQL directly and leaves no {:VALUE} to fill. Object-link fields have
  // already returned above.
  if (ADesc.DataType == dtMemo && GetEditMethod() == emRoll) {
    ZRL_ASSERT(GetValueCount() == 1);
    return RollMemoFragment(FValues->GetParam(0)->GetAsString(), v);
  }
  // With ~ as the escape character, a value has to carry it before a literal wildcard: 50~% finds
  // "50%", whereas 50% finds everything that starts with 50.
  return v + u" LIKE {:VALUE} ESCAPE '~'";
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::RollMemoFragment(const UnicodeString& AValue,
                                                                 const UnicodeString& AColumn) {
  const UnicodeString concat = ZvIsMSSQL() ? u"+" : u"||";
  // For a selection, the memo text is searched for each OBJ_ID the selection holds, and one hit is
  // enough.
  if (UdfIsSelection(AValue))
    return u"EXISTS (" + AValue + u" AND " + AColumn + u" LIKE '%' " + concat + u" OBJ_ID " + concat + u" '%')";
  // Anything else is a comma list of quoted object identifiers.
  UnicodeString r;
  // Identifiers 'X', 'Y' become <column> LIKE '%X%' OR <column> LIKE '%Y%'. Blanks are trimmed
  // before the quotes, so that the quotes stand at the ends of the item. The ORs come back without
  // parentheses, and the caller has to enclose them.
  size_t start = 0;
  for (;;) {
    const size_t comma = AValue.find(u',', start);
    const UnicodeString item =
        ZvTrimApostrofes(Trim(AValue.substr(start, comma == UnicodeString::npos ? UnicodeString::npos : comma - start)));
    // The value may come from a stored condition: refused as a value, not asserted.
    if (!item.empty() && !CFxOID::IsValid(item))
      throw EDynamicSQL(Format(SZvDynSqlBadValue, {GetID(), QuotedStr(AValue)}));
    if (!r.empty()) r += u" OR ";
    r += AColumn + u" LIKE " + QuotedStr(u"%" + item + u"%");
    if (comma == UnicodeString::npos) break;
    start = comma + 1;
  }
  return r;
}

// Size 10 with Precision 2 casts to NUMERIC(10,2), Size 25 is cut to 18, and Size 1 with Precision
// 2 also takes 18. History values arrive as text and need the cast before they compare as numbers.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::NumberFragment(const TZvBusinessFieldDescRecord& ADesc) {
  const UnicodeString h = HistoryCall(ADesc);
  const bool column = IsColumnStored();
  // A size below the decimals (a field defined with more decimals than
  // digits, or whose size was never set) tells nothing of the values: the
  // widest size. The databases refuse a cast whose scale exceeds its
  // precision, and Firebird one too narrow for a value, and the whole
  // statement with it.
  const UnicodeString s = IntToStr(ADesc.Size < ADesc.Precision ? 18 : std::clamp(ADesc.Size, 1, 18)),
                      p = IntToStr(ADesc.Precision);
  if (!h.empty()) {
    UnicodeString e;
    if (ZvIsOracle())
      e = column ? u"Coalesce((TO_NUMBER(" + h + u", " + kUdfToNumber + u"), A." + ADesc.Name + u")"
                 : u"(TO_NUMBER(" + h + u", " + kUdfToNumber + u")";
    else if (ZvIsMSSQL())
      e = column ? u"Coalesce((SELECT CAST(" + h + u" AS NUMERIC(" + s + u"," + p + u"))), A." + ADesc.Name + u")"
                 : u"(SELECT CAST(" + h + u" AS NUMERIC(" + s + u", " + p + u")))";
    else
      e = column ? u"Coalesce((SELECT CAST(SValue AS NUMERIC(" + s + u"," + p + u")) FROM " + h + u"), A." +
                       ADesc.Name + u")"
                 : u"(SELECT CAST(SValue AS NUMERIC(" + s + u"," + p + u")) FROM " + h + u")";
    return e + u" >= {:LOW} AND " + e + u" <= {:HIGH}";
  }
  const UnicodeString v = ValueReference();
  const UnicodeString e = ZvIsOracle() && !column ? u"TO_NUMBER(" + v + u", " + kUdfToNumber
                                                   : u"CAST(" + v + u" AS NUMERIC(" + s + u"," + p + u"))";
  // BETWEEN includes both bounds, as do the >= and <= of the history form above, so {:HIGH} is
  // itself a match.
  return e + u" BETWEEN {:LOW} AND {:HIGH}";
}

// Dates are compared as day numbers whose fraction is the time of day. Unlike NumberFragment, a
// row-stored history field falls back to STRINGFIELDVALUE when the history has no value.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::DateTimeFragment(const TZvBusinessFieldDescRecord& ADesc) {
  const UnicodeString h = HistoryCall(ADesc);
  const bool column = IsColumnStored();
  const UnicodeString v = ValueReference();
  UnicodeString e;
  if (!h.empty()) {
    if (ZvIsOracle())
      e = u"Coalesce(TO_NUMBER(" + h + u", " + kUdfToNumber + u", " +
          (column ? u"A." + ADesc.Name : u"TO_NUMBER(" + v + u", " + kUdfToNumber) + u")";
    else if (ZvIsMSSQL())
      e = u"COALESCE((SELECT CAST(" + h + u" AS NUMERIC(18,10))), " +
          (column ? u"A." + ADesc.Name : u"CAST(" + v + u" AS NUMERIC(18,10))") + u")";
    else
      e = u"COALESCE((SELECT CAST(SValue AS NUMERIC(18,10)) FROM " + h + u"), " +
          (column ? u"A." + ADesc.Name : u"CAST(" + v + u" AS NUMERIC(18,10))") + u")";
  } else {
    e = ZvIsOracle() && !column ? u"TO_NUMBER(" + v + u", " + kUdfToNumber : u"CAST(" + v + u" AS NUMERIC(18,10))";
  }
  // The upper bound is excluded, so it must lie past the last moment wanted: for day 45000, the
  // bounds 45000 and 45001 take in 45000.75 (18:00) but not midnight of the next day.
  return e + u" >= {:LOW} AND " + e + u" < {:HIGH}";
}

// A history value is cut to its first character before the comparison; a value without history is
// compared whole.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::BooleanFragment(const TZvBusinessFieldDescRecord& ADesc) {
  const UnicodeString h = HistoryCall(ADesc);
  UnicodeString e;
  if (h.empty()) e = ValueReference();
  else if (ZvIsOracle()) e = u"ib_string_left(" + h + u" ,1)";
  else if (ZvIsMSSQL()) e = u"dbo.ib_string_left(" + h + u" ,1)";
  else e = u"(SELECT ib_string_left(SValue, 1) FROM " + h + u")";
  return e + (ZvIsOracle() ? u" = {:VALUE}" : u" LIKE {:VALUE}");
}

// Takes the types for which TypeFragment has no case and compares them as text, falling back to
// the column when a column-stored field has no history value.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::CommonFragment(const TZvBusinessFieldDescRecord& ADesc) {
  const UnicodeString h = HistoryCall(ADesc);
  const bool column = IsColumnStored();
  UnicodeString e;
  if (h.empty()) e = ValueReference();
  else if (ZvIsOracle()) e = column ? u"COALESCE(" + h + u", A." + ADesc.Name + u")" : u"(" + h + u")";
  else if (ZvIsMSSQL())
    e = column ? u"COALESCE((SELECT " + h + u" AS SValue ), A." + ADesc.Name + u")" : u"(SELECT " + h + u" AS SValue)";
  else
    e = column ? u"COALESCE((SELECT SValue FROM " + h + u"), A." + ADesc.Name + u")" : u"(SELECT SValue FROM " + h + u")";
  TZvParameter* p = GetValueBag()->ParamByName(u"{IGNORECASE}");
  if (p && p->GetAsBoolean()) e = u"<<" + e + u">>";
  return e + u" LIKE {:VALUE} ESCAPE '~'";
}

// Writes one ##CASEOR branch per item, labelled with the code it compares. Only the number of
// items matters, not their text: three items with FirstValue 0 give branches 0, 1 and 2. A missing
// or unreadable FirstValue counts as 1.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::EnumerationFragment() {
  TStringList items;
  items.SetText(GetParamValue(u"FakeUDFEnumSource"));
  int32_t first = 1;
  if (!TryStrToInt(Trim(GetParamValue(u"FirstValue")), first)) first = 1;
  const UnicodeString v = ValueReference();
  UnicodeString r = u"\r\n##CASEOR {:VALUE} #\r\n";
  for (int i = 0; i < items.Count(); ++i) {
    const UnicodeString code = IntToStr(first + i);
    r += u"##" + code + u"#" + v + u" = " + ZvStrToCkSingleStr(code) + u"\r\n";
  }
  return r + u"##END#\r\n";
}

// The stored value is a string of flags, one position per line of the source, and each line that
// reads "=1" after its key gets a branch testing its position. With the lines a=1, b=0, c=1,
// branch 1 is LIKE '1%' and branch 2 is LIKE '__1'. Branch numbers count only the lines used, so
// they can differ from the positions.
UnicodeString TZvDynamicSQLConditionLinkRuntimeUDF::CheckListFragment() {
  TStringList items;
  items.SetText(GetParamValue(u"FakeUDFKeyEnumSource"));
  const int n = items.Count();
  const UnicodeString v = ValueReference();
  UnicodeString r = u"\r\n##CASEOR {:VALUE} #\r\n";
  int branch = 0;
  for (int p = 1; p <= n; ++p) {
    const UnicodeString line = items.Get(p - 1);
    const size_t eq = line.find(u'=');
    if (eq == UnicodeString::npos || line.substr(eq + 1) != u"1") continue;
    if (branch > 0 || p > 1) r += u"\r\n";
    ++branch;
    UnicodeString pattern(static_cast<size_t>(p - 1), u'_');
    pattern += u"1";
    // The last position gets no trailing %, so its pattern fits only a value of exactly n
    // characters.
    if (p < n) pattern += u"%";
    r += u"##" + IntToStr(branch) + u"#" + v + u" LIKE " + QuotedStr(pattern);
  }
  return r + u"\r\n##END#\r\n";
}

// {IGNORECASE} is written only as false. With FakeUDFIgnoreCase set nothing is stored here, and
// the fragments treat a missing parameter as a case of its own, so do not replace its absence with
// a value.
void TZvDynamicSQLConditionLinkRuntimeUDF::DoSetDefaultValues() {
  TZvGeneratedConditionLink::DoSetDefaultValues();
  if (!GetBooleanParamValue(u"FakeUDFIgnoreCase"))
    GetValueBag()->GetOrCreateParam(dtBoolean, u"{IGNORECASE}")->SetAsBoolean(false);
}
