// The condition link's default values by data type and subtype, and its
// display text with the cache and the decorations.
#include <cmath>
#include <memory>

#include "DateUtils.h"
#include "FloatFormat.h"
#include "iAppContext.h"
#include "iBOExtensions.h"
#include "iBusinessFields.h"
#include "iDynamicSQL.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iObjectSpaces.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "uDynamicSQLConditionLink.h"
#include "uError.h"
#include "uMixFunc.h"
#include "uParams.h"

namespace {

// Czech texts shown to the user: "From %s to %s", "By selection (%d)", "None selected" and "No
// choice".
constexpr const char16_t* kTextRange = u"Od %s do %s";
constexpr const char16_t* kTextBySelection = u"Podle výběru (%d)";
constexpr const char16_t* kTextNoneSelected = u"Žádné vybrané";
constexpr const char16_t* kTextNoChoice = u"Žádná volba";

// A null bag or a missing parameter counts as false. Values that are not Boolean are read as text,
// so "True" and " 1 " are true and "yes" is not.
bool TextBagTrue(TZvParameter* ABag, StringView AName) {
  TZvParameter* p = ABag ? ABag->ParamByName(AName) : nullptr;
  if (!p) return false;
  if (p->GetDataType() == dtBoolean) return p->GetAsBoolean();
  const UnicodeString t = AnsiUpperCase(Trim(p->GetAsString()));
  return t == u"TRUE" || t == u"1";
}

// ";"-separated parts, blanks kept.
std::vector<UnicodeString> TextParts(const UnicodeString& AText) {
  // An empty text gives one empty part, and "1;;3" gives three. OptionName depends on this, since
  // it pairs values and names by position.
  std::vector<UnicodeString> r;
  size_t start = 0;
  for (;;) {
    const size_t semi = AText.find(u';', start);
    r.push_back(AText.substr(start, semi == UnicodeString::npos ? UnicodeString::npos : semi - start));
    if (semi == UnicodeString::npos) break;
    start = semi + 1;
  }
  return r;
}

// Uses the largest unit that divides the size without a remainder, so nothing is rounded away:
// 2048 shows as "2 kB", 1536 as "1536 B" and 1610612736 as "1536 MB". Zero is handled first
// because every unit divides it, and it would show as "0 GB".
UnicodeString TextByteSize(const UnicodeString& AValue) {
  const double v = ZvIBStrToFloat(AValue);
  if (v == 0) return u"0 B";
  static const struct {
    double Unit;
    const char16_t* Name;
  } kUnits[] = {{1073741824.0, u"GB"}, {1048576.0, u"MB"}, {1024.0, u"kB"}, {1.0, u"B"}};
  for (const auto& u : kUnits)
    if (std::fmod(v, u.Unit) == 0) return FormatFloat(u"0", v / u.Unit) + u" " + u.Name;
  return FormatFloat(u"0", v) + u" B";
}

}  // namespace

// SetRollDefault and RollDisplayText both go through here, so default and display work on the same
// class and security mask. "Code" and "DisplayName" apply only when the parameter is missing; one
// that exists but is empty is passed on empty.
void TZvConditionLink::InitRollMaster(const IRef<IZvRollMaster>& ARollMaster, const IRef<IZvContext>& AContext) {
  const UnicodeString packed = GetParamValue(u"ClassID");
  const TGUID clsid = packed.empty() ? TGUID{} : ZRLGuid::Unpack(packed);
  const UnicodeString text = ParamExist(u"TextField") ? GetParamValue(u"TextField") : UnicodeString(u"Code");
  const UnicodeString display =
      ParamExist(u"DisplayField") ? GetParamValue(u"DisplayField") : UnicodeString(u"DisplayName");
  ARollMaster->Init(AContext, clsid, GetSecurityMask(), text, display);
}

// --- defaults

void TZvConditionLink::SetComboDefault(int32_t AIndex) {
  TStringList names, values;
  if (fController) fController->FillComboValues(Self(), &names, &values);
  // An index outside the list, which without a controller means any index, leaves the link's kind
  // and value as they were.
  if (AIndex < 0 || AIndex >= values.Count()) return;
  SetUsedKind(ckSingle);
  StoreValue(0, values.Get(AIndex), false);
}

// Finds the name by comparing the stored text with the combo values; the first equal one wins. A
// value that is no longer in the list shows as empty text.
UnicodeString TZvConditionLink::GetComboDisplayText() {
  TStringList names, values;
  if (fController) fController->FillComboValues(Self(), &names, &values);
  if (GetValueCount() == 0) return UnicodeString();
  const UnicodeString v = FValues->GetParam(0)->GetAsString();
  for (int i = 0; i < values.Count() && i < names.Count(); ++i)
    if (values.Get(i) == v) return names.Get(i);
  return UnicodeString();
}

// The null ID is taken from the roll itself, which first has to be set up for the link's class.
void TZvConditionLink::SetRollDefault() {
  IRef<IZvRollMaster> master = ZvNewRollMaster();
  InitRollMaster(master, GetContext());
  SetUsedKind(ckSingle);
  StoreValue(0, master->GetRoll()->GetSQLNullID(), false);
}

// Gives the link its starting kind and values by data type, and for ctSpecial by subtype. Types
// and subtypes without a case keep what they have. The values chosen here have to suit
// ComputeDisplayText, which reads the same slots and value bag entries.
void TZvConditionLink::SetDefaultValues() {
  auto comboIndex = [this](int32_t ADefault) {
    int32_t i = ADefault;
    // The index is set again after a failed parse, so a missing or unreadable DefaultComboIndex
    // gives the caller's default: 1 for Booleans, 0 for the special subtypes.
    if (!TryStrToInt(Trim(GetParamValue(u"DefaultComboIndex")), i)) i = ADefault;
    return i;
  };
  const bool multi = GetIsMultiSetup();
  switch (GetDataType()) {
    case ctString:
      if (multi) {
        SetUsedKind(ckRange);
        // Text values are stored as SQL literals with their quotes, so an empty text is '' and not
        // an empty string.
        StoreValue(0, u"''", false);
        StoreValue(1, u"''", false);
      } else {
        SetUsedKind(ckSingle);
        StoreValue(0, GetAlwaysUsed() ? u"'*'" : u"''", false);
      }
      break;
    case ctInteger:
      if (multi) {
        SetUsedKind(ckRange);
        StoreValue(0, u"0", false);
        StoreValue(1, u"999999999", false);
      } else {
        SetUsedKind(ckSingle);
        StoreValue(0, u"0", false);
      }
      break;
    // A decimal value is a range whether or not the setup is multiple, and ComputeDisplayText
    // accordingly shows both bounds every time.
    case ctExtended:
      SetUsedKind(ckRange);
      StoreValue(0, u"0", false);
      StoreValue(1, u"999999999", false);
      break;
    case ctDateTime: {
      SetUsedKind(ckRange);
      TZvParameter* bag = GetValueBag();
      const TDateTime today = Date();
      // The multiple setup writes only bag entries, from 1 January of the current year to today.
      // The single one also stores today as both values, as a whole day number without a time.
      if (multi) {
        bag->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(0);
        bag->GetOrCreateParam(dtDateTime, u"DATEFROM")->SetAsDateTime(EncodeDate(YearOf(today), 1, 1));
        bag->GetOrCreateParam(dtDateTime, u"DATETO")->SetAsDateTime(today);
        if (GetBooleanParamValue(u"IncludeTime")) {
          bag->GetOrCreateParam(dtDateTime, u"TIMEFROM")->SetAsDateTime(0);
          // Times are fractions of a day: 86399 of 86400 seconds is 23:59:59, the last full
          // second.
          bag->GetOrCreateParam(dtDateTime, u"TIMETO")->SetAsDateTime(86399.0 / 86400.0);
        }
      } else {
        const UnicodeString day = FloatToStr(std::trunc(today), fFS);
        StoreValue(0, day, false);
        StoreValue(1, day, false);
        bag->GetOrCreateParam(dtInteger, u"SINGLEDATEFILTERTYPE")->SetAsInteger(0);
        bag->GetOrCreateParam(dtDateTime, u"DATE")->SetAsDateTime(today);
      }
      break;
    }
    case ctBoolean: SetComboDefault(comboIndex(1)); break;
    case ctDynUserSQL:
      GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERSQL")->SetAsString(UnicodeString());
      GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERNAME")->SetAsString(UnicodeString());
      SetUsedKind(ckSingle);
      break;
    case ctSpecial:
      switch (GetSpecialSubtype()) {
        case 0: case 8: case 18: SetRollDefault(); break;
        case 1: case 6: case 7: case 9: case 10: case 12: case 19: SetComboDefault(comboIndex(0)); break;
        case 2: {
          SetUsedKind(ckSpecial);
          // The underscore is the LIKE wildcard for one character. The loop stops at the link's
          // own number of values when there are fewer than 16.
          const UnicodeString mask = u"'" + UnicodeString(256, u'_') + u"'";
          for (int32_t i = 0; i < 16 && i < GetValueCount(); ++i) StoreValue(i, mask, false);
          break;
        }
        case 3:
          SetUsedKind(ckLink);
          // Without the check box, or when the object space offers no company cache, the bag stays
          // untouched. A parameter value other than 1 stores "0" and writes no caption.
          if (GetEnableWithDocumentsWithoutRowsCheckBox())
            if (IRef<IZvCompanyCache> cc = ZvQueryInterface<IZvCompanyCache>(IRef<IInterface>(fObjectSpace))) {
              TZvParameter* bag = GetValueBag();
              if (cc->GetParameterValue(ZvWithoutRowsParameterID) == 1) {
                bag->GetOrCreateParam(dtString, u"{WITHDOCUMENTSWITHOUTROWS}")
                    ->SetAsString(GetDocumentsWithoutRowsCheckBoxNotChecked() ? u"0" : u"1");
                bag->GetOrCreateParam(dtString, u"{CHECKBOXCAPTION}")
                    ->SetAsString(GetDocumentsWithoutRowsCheckBoxCaption());
              } else {
                bag->GetOrCreateParam(dtString, u"{WITHDOCUMENTSWITHOUTROWS}")->SetAsString(u"0");
              }
            }
          break;
        case 4: SetUsedKind(ckSingle); StoreValue(0, u"'0000000000'", false); break;
        case 5: SetUsedKind(ckSingle); StoreValue(0, u"<", false); break;
        case 11: SetUsedKind(ckSpecial); break;
        case 15: case 17: SetUsedKind(ckSingle); StoreValue(0, UnicodeString(), false); break;
        case 16: {
          // A missing bag or period reads as 0 and so leads to a list; only periods 1 and 2 take a
          // single value.
          const int32_t period = FValueBag ? FValueBag->ParamAsInteger(u"ActualWPeriod", 0) : 0;
          SetUsedKind(period == 1 || period == 2 ? ckSingle : ckList);
          break;
        }
        default: break;
      }
      break;
    default: break;
  }
  // Runs last, so a derived link can add to or replace the defaults set above; the user-field link
  // adds {IGNORECASE} this way.
  DoSetDefaultValues();
}

// --- display texts

void TZvConditionLink::FillSelectedIDs(TStrings* AList) {
  AList->Clear();
  if (FUsedKind == ckSingle && GetValueCount() > 0) {
    AList->Add(ZvTrimApostrofes(FValues->GetParam(0)->GetAsString()));
  } else if (FUsedKind == ckList && FValueList) {
    for (int i = 0; i < FValueList->Count(); ++i) AList->Add(ZvTrimApostrofes(FValueList->Get(i)));
  }
}

// With OptionValues "0;1", OptionNames "All;Open" and {OPTION} "1" the result is "Open". Lists of
// different length cannot be paired and give an empty text, as does an option that is not listed.
// A missing {OPTION} counts as "0".
UnicodeString TZvConditionLink::OptionName() {
  const UnicodeString option = GetValueBag()->ParamAsString(u"{OPTION}", u"0");
  const std::vector<UnicodeString> values = TextParts(GetParamValue(u"OptionValues"));
  const std::vector<UnicodeString> names = TextParts(GetParamValue(u"OptionNames"));
  if (names.size() != values.size()) return UnicodeString();
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == option) return names[i];
  return UnicodeString();
}

UnicodeString TZvConditionLink::RollDisplayText(int32_t ASubtype) {
  IRef<IZvRollMaster> master = ZvNewRollMaster();
  InitRollMaster(master, GetContext());
  UnicodeString prefix;
  // The prefix means "including subordinates". The parameter may be absent, but if present it must
  // be exactly "0" or "1".
  if (ASubtype == 8)
    if (TZvParameter* children = GetValueBag()->ParamByName(u"{WITHCHILDREN}")) {
      const UnicodeString v = children->GetAsString();
      ZRL_ASSERT(v == u"1" || v == u"0");
      if (v == u"1") prefix = u"(Včetně podřízených) ";
    }
  if (ASubtype == 16 && FValueBag) {
    const int32_t period = FValueBag->ParamAsInteger(u"ActualWPeriod", 0);
    if (period > 0) GetValuesForSubType16(period);
  }
  UnicodeString text;
  // Either the link's parameter or the bag entry is enough. The text then reads "current user",
  // and the stored IDs are not looked at.
  if (GetBooleanParamValue(u"UseActiveUser") || TextBagTrue(GetValueBag(), u"{USEACTIVEUSER}")) {
    text = u"Aktuální uživatel";
  } else {
    TStringList ids;
    FillSelectedIDs(&ids);
    TZvParameters list;
    for (int i = 0; i < ids.Count(); ++i) list.NewFromDataType(dtString, UnicodeString())->SetAsString(ids.Get(i));
    text = master->GetDisplayText(&list);
  }
  text = prefix + text;
  if (ASubtype == 18) text = Format(u"%s (%s)", {text, OptionName()});
  return text;
}

UnicodeString TZvConditionLink::ObjectDisplayText() {
  const UnicodeString packed = GetParamValue(u"ClassID");
  const TGUID clsid = packed.empty() ? TGUID{} : ZRLGuid::Unpack(packed);
  // Without a class the IDs themselves are shown, and only then does the separator passed in play
  // a part.
  auto names = [&](const std::vector<UnicodeString>& AIDs, const UnicodeString& ASeparator) {
    if (!ZRLGuid::IsNull(clsid)) return ZvGetBODisplayNames(fObjectSpace, clsid, AIDs);
    UnicodeString r;
    for (size_t i = 0; i < AIDs.size(); ++i) r += (i > 0 ? ASeparator : UnicodeString()) + AIDs[i];
    return r;
  };
  if (FUsedKind == ckSingle && GetValueCount() > 0) {
    const UnicodeString v = FValues->GetParam(0)->GetAsString();
    // Compared with its quotes, since this is the literal that SetDefaultValues stores for subtype
    // 4.
    if (v == u"'0000000000'") return kTextNoneSelected;
    return names({ZvTrimApostrofes(v)}, u"; ");
  }
  if (FUsedKind == ckList && FValueList) {
    const int n = FValueList->Count();
    // From 16 entries on only the count appears and no names are fetched; 15 entries still show as
    // "(15): " and their names.
    if (n >= 16) return Format(kTextBySelection, {n});
    std::vector<UnicodeString> ids;
    for (int i = 0; i < n; ++i) ids.push_back(ZvTrimApostrofes(FValueList->Get(i)));
    return u"(" + IntToStr(n) + u"): " + names(ids, u"; ");
  }
  return UnicodeString();
}

// Turns a stored list of item numbers into names. With FirstValue 1 and the names A, B, C, the
// value "1;3" shows as "A; C". Parts that are not numbers or lie outside the list are skipped and
// not counted.
UnicodeString TZvConditionLink::ChoiceDisplayText() {
  TStringList names, values;
  if (fController) fController->FillComboValues(Self(), &names, &values);
  if (values.Count() == 0) return kTextNoChoice;
  int32_t first = 1;
  if (!TryStrToInt(Trim(GetParamValue(u"FirstValue")), first)) first = 1;
  UnicodeString text;
  int parts = 0;
  const UnicodeString v = GetValueCount() > 0 ? FValues->GetParam(0)->GetAsString() : UnicodeString();
  for (const UnicodeString& part : TextParts(v)) {
    int32_t n = 0;
    if (!TryStrToInt(Trim(part), n) || n < first || n >= first + values.Count() || n - first >= names.Count()) continue;
    text += u"; " + names.Get(n - first);
    ++parts;
  }
  // The limit applies to the parts recognised: ten are still named, eleven show only as a count.
  if (parts > 10) return Format(kTextBySelection, {parts});
  // This test must precede the substr, which drops the leading "; " and would throw on an empty
  // text.
  if (text.empty()) return kTextNoChoice;
  return text.substr(2);
}

UnicodeString TZvConditionLink::BusinessObjectDisplayText() {
  TStringList ids;
  // Checked before any ID is copied, so a list of more than 20 objects is never loaded just to be
  // displayed.
  if (FUsedKind == ckList && FValueList && FValueList->Count() > 20) return Format(kTextBySelection, {FValueList->Count()});
  FillSelectedIDs(&ids);
  const UnicodeString packed = GetParamValue(u"ClassID");
  const TGUID clsid = packed.empty() ? TGUID{} : ZRLGuid::Unpack(packed);
  std::vector<UnicodeString> found;
  for (int i = 0; i < ids.Count(); ++i)
    if (!ids.Get(i).empty()) found.push_back(ids.Get(i));
  if (found.empty()) return kTextNoneSelected;
  const UnicodeString field = GetParamValue(u"DisplayField");
  int32_t length = 20;
  if (!TryStrToInt(Trim(GetParamValue(u"DisplayLength")), length)) length = 20;
  UnicodeString text;
  for (const UnicodeString& id : found) {
    try {
      IRef<IZvBusinessObject> object;
      // Without an object space, or when the object no longer exists, the ID takes the place of
      // the field's text.
      if (fObjectSpace && fObjectSpace->LoadWhenExists(clsid, id, object)) {
        IRef<IZvBusinessData> data = Supports<IZvBusinessData>(object);
        ZRL_ASSERT(data);
        // The parameter record comes back as a raw pointer; unique_ptr frees it even when reading
        // the field throws.
        std::unique_ptr<TZvParameter> value(data->CreateFieldParamRec(field));
        data->GetFieldValueRec(value.get(), 0, false);
        // A negative DisplayLength is raised to 0, because cast to size_t it would become huge and
        // switch off the cut. The text is appended only after the field has been read, so a
        // failure leaves no half entry behind.
        text += value->GetAsString().substr(0, static_cast<size_t>(std::max(length, 0))) + u" ;";
      } else {
        text += id + u" ;";
      }
    } catch (const Exception&) {
      // An object that cannot be read leaves its ID out.
    }
  }
  if (text.empty()) return kTextNoneSelected;
  return text;
}

UnicodeString TZvConditionLink::ComputeDisplayText() {
  const bool multi = GetIsMultiSetup();
  // An index past the stored values gives an empty text, so a range with a value missing can still
  // be formatted.
  auto value = [this](int32_t AIndex) {
    return AIndex < GetValueCount() ? FValues->GetParam(AIndex)->GetAsString() : UnicodeString();
  };
  switch (GetDataType()) {
    case ctString: {
      // The stored literal shows as the text the user typed.
      auto text = [&](int32_t AIndex) { return ZvDynLiteralText(value(AIndex)); };
      return multi ? Format(kTextRange, {text(0), text(1)}) : text(0);
    }
    case ctInteger: {
      auto grouped = [this](const UnicodeString& AValue) { return FormatFloat(u",0", ZvIBStrToFloat(AValue), fFS); };
      return multi ? Format(kTextRange, {grouped(value(0)), grouped(value(1))}) : grouped(value(0));
    }
    case ctExtended: {
      UnicodeString format = u",#0.00";
      int32_t places = 0;
      if (ParamExist(u"DecimalPlaces") && TryStrToInt(Trim(GetParamValue(u"DecimalPlaces")), places)) {
        // Without a readable MandatoryDecimalPlaces, all DecimalPlaces are mandatory. If
        // DecimalPlaces is itself missing or unreadable, the format with two decimals stays.
        int32_t mandatory = places;
        if (!TryStrToInt(Trim(GetParamValue(u"MandatoryDecimalPlaces")), mandatory)) mandatory = places;
        format = ZvCreateDisplayFormatEx(places, mandatory, false);
      }
      return Format(kTextRange, {FormatFloat(format, ZvIBStrToFloat(value(0)), fFS),
                                 FormatFloat(format, ZvIBStrToFloat(value(1)), fFS)});
    }
    case ctDateTime:
      if (multi)
        return ZvGetDisplayTextFromDateFromToConditionLinkParams(static_cast<TZvParameters*>(GetValueBag()),
                                                                 GetDateFromValue(), GetDateToValueHighIncreased(),
                                                                 IsTimeLink());
      return ZvGetDisplayTextFromDateConditionLinkParams(static_cast<TZvParameters*>(GetValueBag()), GetDateValue());
    case ctBoolean: return GetComboDisplayText();
    case ctDynUserSQL: {
      const UnicodeString name = GetValueBag()->ParamAsString(u"DYNUSERNAME", UnicodeString());
      // The name given to the user's SQL comes first; without one the text says only "none" or
      // "filled in by the user".
      if (!name.empty()) return name;
      return GetValueBag()->ParamAsString(u"DYNUSERSQL", UnicodeString()).empty() ? u"Žádný" : u"Vyplněno uživatelem";
    }
    case ctSpecial: {
      const int32_t subtype = GetSpecialSubtype();
      switch (subtype) {
        case 0: case 8: case 16: case 18: case 21: return RollDisplayText(subtype);
        case 1: case 5: case 6: case 7: case 9: case 10: case 12: return GetComboDisplayText();
        case 2: return u"Definovány";
        case 4: return ObjectDisplayText();
        case 11: return u"Použito";
        case 13: return BusinessObjectDisplayText();
        case 14: case 22: return ChoiceDisplayText();
        case 15: return GetParamValue(u"ForcedLinkText");
        case 17: return Format(u"%s (%s)", {value(0), OptionName()});
        case 19: {
          // An empty value must not reach Unpack, hence the test below. Without an application
          // context or its GUID names extension the text stays empty.
          const UnicodeString packed = ZvTrimApostrofes(value(0));
          IRef<IZvGuidNames> names =
              fAppContext ? ZvQueryExtension<IZvGuidNames>(fAppContext) : IRef<IZvGuidNames>();
          return names && !packed.empty() ? names->GetGuidName(ZRLGuid::Unpack(packed)) : UnicodeString();
        }
        case 24: return Format(kTextRange, {TextByteSize(value(0)), TextByteSize(value(1))});
        // Subtype 3 ends up here as well: its base text is empty, and GetDisplayText may add the
        // note on documents without rows.
        default: return UnicodeString();
      }
    }
    default: return UnicodeString();
  }
}

// Only the base text is cached; the decorations are added on each call, so a change of negation
// shows at once. What ComputeDisplayText reads, such as the values, {OPTION} or {WITHCHILDREN},
// shows a change only after fDisplayTextCacheActive has been cleared. The flag is set after the
// computation, so an exception there leaves the cache inactive and the next call tries again.
UnicodeString TZvConditionLink::GetDisplayText() {
  if (!fDisplayTextCacheActive) {
    fDisplayTextCacheBuffer = ComputeDisplayText();
    fDisplayTextCacheActive = true;
  }
  UnicodeString text = fDisplayTextCacheBuffer;
  // The decorations read, in order: "inverse of the selection", "extend by documents without
  // rows", "ask" and "do not use if not filled in".
  if (SupportNegation() && GetIsNegation()) text = u"(Inverze výběru) " + text;
  if (GetDataType() == ctSpecial && GetSpecialSubtype() == 3 && GetWithDocumentsWithoutRows())
    text += u" (Rozšířit o doklady bez řádků)";
  if (TextBagTrue(GetValueBag(), u"{QUERRYVALUES}")) text += u" [dotázat se]";
  if (SupportExcludeIfEmpty() && GetExcludeIfEmpty()) text += u" [nepoužít nevyplněné]";
  return text;
}
