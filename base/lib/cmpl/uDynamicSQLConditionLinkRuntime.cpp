#include "uDynamicSQLConditionLinkRuntime.h"

#include <memory>

#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uMixFunc.h"
#include "uParams.h"

int32_t TZvGeneratedConditionLink::IntParam(const UnicodeString& AName) {
  const UnicodeString v = GetParamValue(AName);
  if (v.empty()) throw EZvEmptyParameterValue(Format(u"Param name %s", {AName}));
  return StrToInt(v);
}

bool TZvGeneratedConditionLink::HasHighFieldCode() { return IntParam(u"FakeUDFFieldCode") > 999999; }

UnicodeString TZvGeneratedConditionLink::GetIdentToHash() {
  return TZvConditionLink::GetIdentToHash() + (HasHighFieldCode() ? u"-1" : u"0");
}

UnicodeString TZvGeneratedConditionLink::GetFinalSQL() {
  if (fDynamicSQL && fDynamicSQL->GetNoSelect()) return UnicodeString();
  FillFValuesWithDates();
  UnicodeString text = GetConditionFragment();
  const bool negated = SupportNegation() && GetIsNegation();
  const TZvDataType fieldType = GetFieldDataType();
  const bool memoLike = fieldType == dtMemo || GetFieldDBType() == udtIdentifier;
  const TZvEditMethod edit = GetEditMethod();
  const bool roll = edit == emRoll;
  const bool high = HasHighFieldCode();
  bool upper = false;
  if (!GetCaseSensitive()) {
    bool ignore = true;
    if (TZvParameter* p = GetValueBag()->ParamByName(u"{IGNORECASE}")) ignore = p->GetAsBoolean();
    if (high || !memoLike) {
      text = ApplyCaseMarks(text, !ignore, false, roll);
    } else {
      text = ApplyCaseMarks(text, ignore, true, roll);
      upper = ignore && !roll;
    }
  } else if (!high && memoLike) {
    text = ApplyCaseMarks(text, true, true, roll);
    upper = !roll;
  }

  std::unique_ptr<TZvParameters> values(static_cast<TZvParameters*>(GetValuesParams()->CloneList()));
  if (GetConvertWildChars())
    for (int32_t i = 0; i < values->Count(); ++i)
      values->GetParam(i)->SetAsString(ZvConvertWildChars(values->GetParam(i)->GetAsString()));
  if (IsNeedNationalConstPrefix()) {
    const UnicodeString prefix = ZvIsOracle() || ZvIsMSSQL() ? u"N" : u"";
    for (int32_t i = 0; i < values->Count(); ++i)
      values->GetParam(i)->SetAsString(prefix + values->GetParam(i)->GetAsString());
  }
  // The link's own values (not the copy's), read without the use checks.
  auto own = [this](int32_t AIndex) {
    return AIndex < GetValueCount() ? FValues->GetParam(AIndex)->GetAsString() : UnicodeString();
  };
  const UnicodeString value = own(0);
  bool rewritten = false;
  if (!IsColumnStored() && !IsSecurityLink() && fieldType == dtBoolean &&
      AnsiSameText(value, ZvStrToCkSingleStr(u"N"))) {
    TZvParameter* v = values->ParamByName(u"{:VALUE}");
    ZRL_ASSERT(v);
    v->SetAsString(ZvStrToCkSingleStr(u"A"));
    rewritten = true;
  }
  if (GetDataType() == ctDateTime && GetUsedKind() == ckRange)
    if (TZvParameter* h = values->ParamByName(u"{:HIGH}")) h->SetAsString(GetDateToValueHighIncreased());
  if (upper || GetDoUpper())
    text = ZRLString::SearchReplace(text, u"{:VALUE}", u"UPPER({:VALUE})", srAll);
  text = ExpandCaseOrMacro(text, values.get(), GetDoUpper());
  text = ZvReplaceByParams(text, values.get(), GetDoUpper());
  if (ZvIsBlank(text)) return text;
  if (!rewritten && negated && !IsSecurityLink()) text = u"NOT (" + text + u")";
  if (!IsColumnStored()) {
    text = WrapConditionForStorage(text);
    if (rewritten) text = u"NOT (" + text + u")";
  }

  auto number = [](const UnicodeString& AValue) { return ZvIBStrToFloat(AValue); };
  auto zeroInside = [&]() {
    const double low = number(value), highValue = number(own(1));
    return negated ? (highValue < 0 || low > 0) : (low <= 0 && highValue >= 0);
  };
  bool complete;
  switch (fieldType) {
    case dtString:
    case dtMemo:
      complete = roll ? (GetWithNull() || (!GetUsed() && GetSecurityWithNull())) : negated;
      break;
    case dtInteger:
      complete = edit == emDefault
                     ? zeroInside()
                     : (SupportNegation() && !GetIsNegation() && value.substr(0, 1) == u"0" && high);
      break;
    case dtFloat: complete = edit == emDefault ? zeroInside() : negated; break;
    case dtBoolean:
      complete = !rewritten && ((negated && AnsiSameText(value, ZvStrToCkSingleStr(u"A"))) ||
                                (!negated && AnsiSameText(value, ZvStrToCkSingleStr(u"N"))));
      break;
    default: complete = negated; break;
  }
  if (complete) text = CompleteWithMissingValue(text);
  return text;
}
