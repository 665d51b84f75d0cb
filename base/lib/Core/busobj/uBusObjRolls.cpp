// The code lists (rolls) of reference fields: roll information, the three
// base requests (prefill, find, validate) with their steps and hooks, the
// published roll operations, dotted validation objects, date checks, the
// field check chain, field access rules, user-field flags and the load
// cache of referenced objects.
#include "uBusObj.h"

#include <algorithm>

#include "Lists.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "uBOFieldRollParams.h"
#include "uBusinessObjectCache.h"
#include "uCoreFunc.h"
#include "uError.h"

namespace {

bool RollLinkField(const TZvBusinessFieldDescRecord* D) { return D && ZvHasFieldKind(D->Kind, fkObjectLink); }

// An operation parameter of a roll request, created when absent.
TZvParameter* RollParam(TZvBOFieldRollParams& AParams, TZvDataType AType, const char16_t* AName) {
  return AParams.Params()->GetOrCreateParam(AType, AName);
}

// The integer of a "name=value" line of an enumeration text; nothing when
// the line is absent, 0 when its value is not an integer.
TMaybe<int32_t> EnumerationInteger(const UnicodeString& AText, const UnicodeString& AName) {
  TStringList lines;
  lines.SetText(AText);
  int32_t i = lines.IndexOfName(AName);
  // An absent line gives nothing rather than 0, because DoGetFieldRollInfo tries its second name
  // only in that case. A line "SecurityMask=12" gives 12, and "SecurityMask=abc" gives a present
  // 0.
  if (i < 0) return TMaybe<int32_t>();
  return Maybe::Just<int32_t>(StrToIntDef(lines.ValueFromIndex(i), 0));
}

}  // namespace

// ---------------------------------------------------------------------------
// Steps of every roll request

bool TZvCustomBusinessObject::DoGetFieldRollInfo(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask) {
  // The first structure extension that has the field gives the whole answer, even a negative one.
  // Later extensions and the user field definition below are then not asked.
  for (const IRef<IZvBOStructureExtension>& x : StructureExtensions())
    if (x->HasField(AFieldCode)) return x->GetFieldRollInfo(AFieldCode, ARollCLSID, ARollMask);
  PZvBusinessFieldDescRecord d = nullptr;
  // The tests run from left to right, so the descriptor is looked up only for an object with user
  // fields and a code of 800000 or more. Past this line d is set and can be dereferenced.
  if (!SupportsUserFields() || AFieldCode < 800000 || !CanGetUserDefinedFields() || !FindFieldDesc(AFieldCode, d))
    return false;
  IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(d->UserFieldDef2);
  // The steps below use def without testing it, so a user field whose definition lacks this
  // interface has to stop here.
  AssertCondition(static_cast<bool>(def));
  if (def->GetEditMethod() != emRoll) return false;
  TGUID roll = ZRLGuid::Unpack(def->GetFieldRollCLSID());
  if (roll == TGUID{}) return false;
  // Both outputs are written only after the last refusal. A false answer on the user-field path
  // therefore leaves the caller's two variables as they were.
  ARollCLSID = roll;
  UnicodeString enumeration = def->GetEnumeration();
  // The first name wins whenever its line exists, whatever its value. With "ObjectSecurityMask=0"
  // and "SecurityMask=5" the mask is 0, with the second line alone it is 5, and with neither it is
  // 0.
  TMaybe<int32_t> mask = EnumerationInteger(enumeration, u"ObjectSecurityMask");
  if (mask.GetIsNothing()) mask = EnumerationInteger(enumeration, u"SecurityMask");
  ARollMask = mask.GetIsJust() ? mask.Value() : 0;
  return true;
}

// The hook runs after a negative answer too, and what it returns is the final answer. It can
// therefore refuse a roll that the object found, or report one where the object found none.
bool TZvCustomBusinessObject::GetFieldRollInfo(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask) {
  bool result = DoGetFieldRollInfo(AFieldCode, ARollCLSID, ARollMask);
  return Run_GetFieldRollInfo_Hook(AFieldCode, ARollCLSID, ARollMask, result);
}

// On its own the object calls a field forced only when it is a user field (code 800000 or more)
// whose descriptor has the forced kind. For other fields the answer comes from the hook in
// GetFieldRollForcedField or from an override of this step.
bool TZvCustomBusinessObject::DoGetFieldRollForcedField(int32_t AFieldCode) {
  PZvBusinessFieldDescRecord d = nullptr;
  return SupportsUserFields() && AFieldCode >= 800000 && CanGetUserDefinedFields() && FindFieldDesc(AFieldCode, d) &&
         ZvHasFieldKind(d->Kind, fkForcedField);
}

bool TZvCustomBusinessObject::GetFieldRollForcedField(int32_t AFieldCode) {
  // The hook can only add the requirement. Once the object's own step says true, the hook is not
  // run and cannot lift it.
  return DoGetFieldRollForcedField(AFieldCode) || Run_GetFieldRollForcedField_Hook(AFieldCode);
}

// The answer says whether the set holds anything after both steps, including what the caller had
// put in before. The base requests ignore it and initialize the roll even with an empty set.
bool TZvCustomBusinessObject::FillRollInitParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams) {
  DoFillRollInitParams(AFieldCode, AParams);
  Run_FillRollInitParams_Hook(AFieldCode, AParams);
  return AParams.Params()->Count() > 0;
}

void TZvCustomBusinessObject::CompleteRollValidateParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams,
                                                         TZvValidate AValidate) {
  // The object's own step comes first, so the hook works on parameters that are already completed.
  // Only the own step is told which kind of request is running.
  DoCompleteRollValidateParams(AFieldCode, AParams, AValidate);
  RunCompleteRollValidateParams_Hook(AFieldCode, AParams);
}

void TZvCustomBusinessObject::CompleteRollValidateParams(int32_t AFieldCode, TZvParameters* AParams,
                                                         TZvValidate AValidate) {
  // For callers that hold a plain parameter list: it is put into a roll parameter object and sent
  // through the overload above, so both entries run the same step and hook.
  TZvBOFieldRollParams params = ZvBOFieldRollParams::New(AParams);
  CompleteRollValidateParams(AFieldCode, params, AValidate);
}

// Called with the outcome after successful and failed requests alike. AResult comes by value, so
// neither the step nor the hook can change what the request returns; they can only react to it.
void TZvCustomBusinessObject::AfterRollValidate(int32_t AFieldCode, bool AResult, TZvBOFieldRollParams& AParams,
                                                TZvValidate AValidate) {
  DoAfterRollValidate(AFieldCode, AResult, AParams, AValidate);
  RunAfterRollValidate_Hook(AFieldCode, AResult, AParams.Params(), AValidate);
}

// ---------------------------------------------------------------------------
// The three base requests

IRef<IZvRoll> TZvCustomBusinessObject::GetInitializedRoll(int32_t AFieldCode, TZvBOFieldRollParams& AInitParams) {
  IRef<IZvRoll> roll = ZvGetRoll(AFieldCode, IRef<IZvBusinessValidation>(this));
  if (!roll) ZRLAssertFailed(u"GetInitializedRoll: Unknown Roll, field code: " + IntToStr(AFieldCode), "base/lib/Core/uBusObj", __LINE__);
  // The roll gets its init parameters before it is handed out, so a caller can start a request on
  // it at once.
  roll->InitParams(AInitParams.Params());
  return roll;
}

IRef<IZvRoll> TZvCustomBusinessObject::GetInitializedRoll(int32_t AFieldCode) {
  // This overload fills the init parameters itself, which runs the fill step and its hook on each
  // call. A caller that has to look at the init parameters first, as BaseRollValidate does, fills
  // its own set and uses the overload above.
  TZvBOFieldRollParams init = ZvBOFieldRollParams::New();
  FillRollInitParams(AFieldCode, init);
  return GetInitializedRoll(AFieldCode, init);
}

IRef<IZvRoll> TZvCustomBusinessObject::GetInitializedRoll(const UnicodeString& AFieldName) {
  return GetInitializedRoll(GetFieldCode(AFieldName));
}

bool TZvCustomBusinessObject::BaseRollPrefill(int32_t AFieldCode, TZvPrefillingMethod APrefilling,
                                              const TZvRollParamsProc& AProc) {
  bool result = false;
  RunProfiled(u"BaseRollPrefill", [&] {
    // A field without a roll fails here rather than on a nil roll.
    IRef<IZvRoll> roll = ZvGetRoll(AFieldCode, IRef<IZvBusinessValidation>(this));
    if (!roll) ZRLAssertFailed(u"GetInitializedRoll: Unknown Roll, field code: " + IntToStr(AFieldCode), "base/lib/Core/uBusObj", __LINE__);
    TZvBOFieldRollParams ops = ZvBOFieldRollParams::New();
    // The caller's parameters go in first. RollParam creates a parameter only when it is absent,
    // so an _ID that the caller has supplied is kept by the next line.
    if (AProc) AProc(ops);
    RollParam(ops, dtString, u"_ID");
    // The operation parameters are completed before the roll is asked, so that the object and its
    // hook can still add filters to the request.
    CompleteRollValidateParams(AFieldCode, ops, vkPrefill);
    TZvBOFieldRollParams init = ZvBOFieldRollParams::New();
    FillRollInitParams(AFieldCode, init);
    roll->InitParams(init.Params());
    result = roll->Prefill(ops.Params(), APrefilling);
    // The field is written only after success, from the _ID in the parameters that were given to
    // the roll. It is written before AfterRollValidate, so that step already finds the new value
    // in the field; after a failure the field keeps its old one.
    if (result) InternalSetFieldValue(AFieldCode, RollParam(ops, dtString, u"_ID"), true);
    AfterRollValidate(AFieldCode, result, ops, vkPrefill);
  });
  return result;
}

// The common path of the three searches. ASetParams adds the caller's search parameters before the
// request, AGetResult reads the answer from the same set after it, and AValidate chooses the
// method of the roll.
bool TZvCustomBusinessObject::BaseRollFind(TZvValidate AValidate, int32_t AFieldCode,
                                           const TZvRollParamsProc& ASetParams, const TZvRollParamsProc& AGetResult) {
  bool result = false;
  RunProfiled(u"BaseRollFind", [&] {
    TZvBOFieldRollParams ops = ZvBOFieldRollParams::New();
    if (ASetParams) ASetParams(ops);
    TZvParameter* id = RollParam(ops, dtString, u"_ID");
    // The field's present value goes into _ID after the caller's parameters are set, so the
    // request starts from the object's own state.
    GetFieldValue(AFieldCode, id, true);
    RollParam(ops, dtBoolean, u"_ForcedField")->SetAsBoolean(GetFieldRollForcedField(AFieldCode));
    RollParam(ops, dtBoolean, u"_MultiChoice")->SetAsBoolean(GetFieldRollMultiChoice(AFieldCode));
    // This return leaves only the lambda, with result still false. With an empty _ID the roll is
    // not asked, and neither AfterRollValidate nor AGetResult runs.
    if (id->GetAsString().empty()) return;
    CompleteRollValidateParams(AFieldCode, ops, AValidate);
    IRef<IZvRoll> roll = GetInitializedRoll(AFieldCode);
    switch (AValidate) {
      case vkFindExact:
        result = roll->FindExact(ops.Params());
        break;
      case vkLookUp:
        result = roll->LookUp(ops.Params());
        break;
      case vkFindPart:
        result = roll->FindPart(ops.Params());
        break;
      default:
        // Only the three search kinds belong here; vkPrefill has its own path in BaseRollPrefill.
        AssertCondition(false);
    }
    AfterRollValidate(AFieldCode, result, ops, AValidate);
    // AGetResult runs only on success and after AfterRollValidate, so it reads the parameters as
    // that step left them. Callers that write a field from it need no test of their own for
    // failure.
    if (result && AGetResult) AGetResult(ops);
  });
  return result;
}

// AGetID, when given, supplies the identifier in place of the field's own value.
// RollPrefillWithOID uses this to ask about an identifier before it is written to the field. The
// answer is worked out in decide(), which asks the roll only when no shortcut applies.
bool TZvCustomBusinessObject::BaseRollValidate(int32_t AFieldCode, const std::function<UnicodeString()>& AGetID) {
  bool result = false;
  RunProfiled(u"BaseRollValidate", [&] {
    IRef<IZvRoll> roll = ZvGetRoll(AFieldCode, IRef<IZvBusinessValidation>(this));
    if (!roll) ZRLAssertFailed(u"GetInitializedRoll: Unknown Roll, field code: " + IntToStr(AFieldCode), "base/lib/Core/uBusObj", __LINE__);
    TZvBOFieldRollParams ops = ZvBOFieldRollParams::New();
    TZvParameter* id = RollParam(ops, dtString, u"_ID");
    if (AGetID)
      id->SetAsString(AGetID());
    else
      DoGetFieldValue(AFieldCode, id);
    bool forced = GetFieldRollForcedField(AFieldCode);
    RollParam(ops, dtBoolean, u"_ForcedField")->SetAsBoolean(forced);
    RollParam(ops, dtBoolean, u"_MultiChoice")->SetAsBoolean(GetFieldRollMultiChoice(AFieldCode));
    RollParam(ops, dtBoolean, u"_ExactLookup")->SetAsBoolean(true);
    // The parameter is sent only for a new object outside an import. In other cases it is absent
    // from the set, not present with false.
    if (ZvHasState(FState, osNew) && !ImportingMode()) RollParam(ops, dtBoolean, u"_NewObject")->SetAsBoolean(true);
    CompleteRollValidateParams(AFieldCode, ops, vkLookUp);

    // The request itself: an empty optional value is valid, an unchanged
    // stored one too unless a filter or the roll asks for a fresh look.
    TZvBOFieldRollParams init = ZvBOFieldRollParams::New();
    FillRollInitParams(AFieldCode, init);
    roll->InitParams(init.Params());
    UnicodeString value = id->GetAsString();
    auto decide = [&]() -> bool {
      // A forced field does not pass here when empty; its empty value goes on to the tests below.
      if (!forced && ZvIsEmptyOID(value)) return true;
      PZvBusinessFieldDescRecord d = GetFieldDesc(AFieldCode);
      bool stored = ZvHasFieldKind(d->Kind, fkPersistent);
      // Tests one parameter set. A related filter, or a change in one of the fields that the set
      // depends on, calls for a fresh look. If the set depends on codes 12 and 15 and only 15 has
      // changed, the answer is false and the lookup is made, although the checked field itself was
      // not touched.
      auto unchanged = [&](const TZvBOFieldRollParams& P) {
        if (P.GetRelatedFilter()) return false;
        for (int32_t code : P.InternalDependsOn->ToArray())
          if (IsFieldChange(code)) return false;
        return true;
      };
      bool always = false;
      // The interface is optional. A roll without it counts as one that does not insist on a
      // lookup.
      if (IRef<IZvRollAlwaysLookUp> a = Supports<IZvRollAlwaysLookUp>(roll)) always = a->GetAlwaysLookUp();
      // The lookup is skipped only when everything holds: the field is persistent and unchanged, a
      // forced one is not empty, both the operation and the init parameters are unchanged, and the
      // roll does not insist. Both sets are tested because either of them can narrow the list.
      if (!IsFieldChange(AFieldCode) && stored && (!forced || !ZvIsEmptyOID(value)) && unchanged(ops) &&
          unchanged(init) && !always)
        return true;
      // A field that is not persistent is worth a lookup only when one of the two sets carries a
      // filter. Without one it is accepted as it stands.
      if (!stored && !ops.GetExistFilter() && !init.GetExistFilter()) return true;
      // The init parameters filled above are used again, so the fill step and its hook run once
      // per validation.
      return GetInitializedRoll(AFieldCode, init)->LookUp(ops.Params());
    };
    result = decide();
    // Runs also when a shortcut in decide() gave the answer. The step must therefore not count on
    // ops holding anything that the roll would have written.
    AfterRollValidate(AFieldCode, result, ops, vkLookUp);
  });
  return result;
}

bool TZvCustomBusinessObject::RollLookUpTextField(int32_t AFieldCode, const UnicodeString& ATextField,
                                                  UnicodeString& AText) {
  // The output is cleared at once and filled only after success, so a caller may ignore the result
  // and use the text, as GetRollTextFieldValue does. The name of the wanted field travels in
  // _TextField and the text comes back in _Text.
  AText.clear();
  UnicodeString found;
  bool result = RollLookUp(
      AFieldCode,
      [&](TZvBOFieldRollParams& P) {
        P.Params()->NewFromDataType(dtString, u"_TextField")->SetAsString(ATextField);
        P.Params()->NewFromDataType(dtString, u"_Text")->SetAsString(UnicodeString());
      },
      [&](TZvBOFieldRollParams& P) { found = P.Params()->ParamAsString(u"_Text", UnicodeString()); });
  if (result) AText = found;
  return result;
}

// ---------------------------------------------------------------------------
// Published roll operations

UnicodeString TZvCustomBusinessObject::GetRollTextFieldValue(int32_t ACode, const UnicodeString& ATextField) {
  // The text has two sources. A moniker that is bound or already has entity values is asked for
  // its object, and the field is read from that; otherwise the roll looks the text up by the
  // reference.
  IRef<IZvBusinessMoniker> moniker = ResolveReference(ACode);
  bool loaded = moniker && moniker->GetBinded();
  bool prefetched = moniker && moniker->GetEntityValues();
  if (!loaded && !prefetched) {
    UnicodeString text;
    RollLookUpTextField(ACode, ATextField, text);
    return text;
  }
  // The moniker cannot be null here, since both flags above are false without one.
  IRef<IZvBusinessObject> target = moniker->GetBusinessObject();
  return target ? target->GetFieldValueAsString(ATextField) : UnicodeString();
}

bool TZvCustomBusinessObject::RollValidate(int32_t AFieldCode, bool AAddError) {
  bool result = false;
  RunProfiled(u"RollValidate", [&] {
    // A null AGetID makes the request check the field's own value.
    result = BaseRollValidate(AFieldCode, nullptr);
    if (!AAddError || result) return;
    PZvBusinessFieldDescRecord d = GetFieldDesc(AFieldCode);
    // Codes from 800000 up are user-defined fields and get their own wording: 799999 gives the
    // plain message, 800000 the one for a definable field.
    UnicodeString message = Format(AFieldCode > 799999 ? u"Chyba v zadání definovatelné položky %s"
                                                       : u"Chyba v zadání položky %s",
                                   {d->GetDisplayLabel()});
    TGUID roll{};
    int32_t mask = 0;
    // The hint about missing access rights is added only when the roll has a security mask, and
    // only for a value other than the empty link, because an empty field has no protected object
    // behind it.
    if (GetFieldRollInfo(AFieldCode, roll, mask) && mask != 0) {
      std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(dtString, d->Name));
      GetFieldValue(AFieldCode, value.get(), true);
      if (value->GetAsString() != u"0000000000")
        message += u"\r\nJe možné, že nemáte dostatečná přístupová práva k použití tohoto chráněného objektu.";
    }
    // Empty unless the linked object reports itself as hidden, so the extra line appears only for
    // such a record.
    UnicodeString hidden = GetHiddenRecordMessage(AFieldCode);
    if (!hidden.empty()) message += u"\r\n" + hidden;
    AddValidateError(AFieldCode, message);
  });
  return result;
}

bool TZvCustomBusinessObject::CompanyRollValidate(int32_t AFieldCode) {
  // In an object space without the company cache the field passes unchecked and no error is added.
  if (!Supports<IZvCompanyCache>(GetObjectSpace())) return true;
  return RollValidate(AFieldCode, true);
}

void TZvCustomBusinessObject::RollPrefill(int32_t AFieldCode, const TZvRollParamsProc& AProc) {
  PZvBusinessFieldDescRecord d = nullptr;
  // An unsupported field, or one that may not be modified, is passed over without an error.
  if (FindFieldDescIfSupported(AFieldCode, d) && CanModifyField(AFieldCode))
    BaseRollPrefill(AFieldCode, TZvPrefillingMethod::pmOnlyIfOne, AProc);
}

void TZvCustomBusinessObject::RollPrefillWithValue(int32_t AFieldCode, const UnicodeString& ATextField,
                                                   const UnicodeString& AText, bool APartial) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDescIfSupported(AFieldCode, d) || !CanModifyField(AFieldCode)) return;
  // The text is the search key: APartial asks the roll for a partial match, otherwise for an exact
  // one. If nothing is found, the callback below is not called and the field keeps its value.
  BaseRollFind(
      APartial ? vkFindPart : vkFindExact, AFieldCode,
      [&](TZvBOFieldRollParams& P) {
        P.Params()->NewFromDataType(dtString, u"_TextField")->SetAsString(ATextField);
        P.Params()->NewFromDataType(dtString, u"_Text")->SetAsString(AText);
      },
      [&](TZvBOFieldRollParams& P) {
        if (TZvParameter* id = P.Params()->ParamByName(u"_ID")) InternalSetFieldValue(AFieldCode, id, true);
      });
}

void TZvCustomBusinessObject::RollPrefillWithOID(int32_t AFieldCode, const UnicodeString& AOID) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDescIfSupported(AFieldCode, d)) return;
  // The identifier of an empty link offers nothing to validate, so the roll is left to choose the
  // value.
  if (AOID == u"0000000000") {
    RollPrefill(AFieldCode, nullptr);
    return;
  }
  // The identifier is written only after the roll request has accepted it. A refused one is
  // dropped, and RollPrefill tries to find a value instead.
  if (BaseRollValidate(AFieldCode, [&] { return AOID; })) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, d->Name));
    p->SetAsString(AOID);
    InternalSetFieldValue(AFieldCode, p.get(), true);
  } else {
    RollPrefill(AFieldCode, nullptr);
  }
}

void TZvCustomBusinessObject::RollValidateOrPrefill(int32_t AFieldCode) {
  PZvBusinessFieldDescRecord d = nullptr;
  // A field that validates keeps its value. Prefilling is tried only after a failure, when the
  // validation error has already been added.
  if (FindFieldDescIfSupported(AFieldCode, d) && !RollValidate(AFieldCode, true)) RollPrefill(AFieldCode, nullptr);
}

// ---------------------------------------------------------------------------
// Dotted validation objects

IRef<IZvBusinessObject> TZvCustomBusinessObject::WalkDottedField(
    UnicodeString& AFieldName, const char16_t* AScope,
    const std::function<IRef<IZvBusinessObject>(int32_t, PZvBusinessFieldDescRecord)>& ANext) {
  // Each call takes one step. For "A.B.C" the first call resolves A and leaves "B.C", the object
  // behind A resolves B and leaves "C", and the object behind B finds no dot and returns itself.
  // AFieldName is changed in place, so at the end the caller holds the object and the last name to
  // use on it.
  size_t dot = AFieldName.find(u'.');
  if (dot == UnicodeString::npos) return IRef<IZvBusinessObject>(this);
  IRef<IZvBusinessObject> result;
  RunProfiled(AScope, [&] {
    int32_t code = GetFieldCode(AFieldName.substr(0, dot));
    PZvBusinessFieldDescRecord d = code > 0 ? GetFieldDesc(code) : nullptr;
    // An unknown name leaves d null, and RollLinkField answers false for null, so unknown fields
    // and fields that are not links end in the same error.
    if (!RollLinkField(d)) throw ZvError::Create(1521, u"Požadována položka typu odkaz", esSerious);
    // The name must be shortened before ANext runs, because the callbacks pass this same string on
    // to the next object.
    AFieldName = AFieldName.substr(dot + 1);
    result = ANext(code, d);
  });
  return result;
}

IRef<IZvBusinessObject> TZvCustomBusinessObject::GetValidationObjectDottedField(UnicodeString& AFieldName) {
  return WalkDottedField(AFieldName, u"GetValidationObjectDottedField",
                         [&](int32_t ACode, PZvBusinessFieldDescRecord) -> IRef<IZvBusinessObject> {
                           IRef<IZvBusinessMoniker> moniker = ResolveReference(ACode);
                           // An empty link ends the walk with null. AFieldName has been shortened
                           // by then, so a caller who needs the full path has to keep a copy.
                           if (!moniker || moniker->GetOID() == u"0000000000") return nullptr;
                           IRef<IZvBusinessValidation> next =
                               Supports<IZvBusinessValidation>(moniker->GetBusinessObject());
                           return next ? next->GetValidationObjectDottedField(AFieldName) : nullptr;
                         });
}

// By class, without data: the object space's empty objects of the classes.
IRef<IZvBusinessObject> TZvCustomBusinessObject::GetDummyValidationObjectDottedField(UnicodeString& AFieldName) {
  return WalkDottedField(AFieldName, u"GetDummyValidationObjectDottedField",
                         [&](int32_t, PZvBusinessFieldDescRecord ADesc) -> IRef<IZvBusinessObject> {
                           // The next object is chosen by the class in the field's descriptor, not
                           // by its value, so the walk also gets through links that are empty.
                           // Without an object space or a dummy of that class the result is null.
                           IRef<IZvObjectSpace> os = GetObjectSpace();
                           IRef<IZvBusinessObject> dummy = os ? os->GetDummyObject(ADesc->CLSID) : nullptr;
                           IRef<IZvBusinessValidation> next = Supports<IZvBusinessValidation>(dummy);
                           return next ? next->GetDummyValidationObjectDottedField(AFieldName) : nullptr;
                         });
}

// ---------------------------------------------------------------------------
// Date checks and the field check chain

bool TZvCustomBusinessObject::AllowDateValidate(int32_t AFieldCode) {
  bool result = DoAllowDateValidate(AFieldCode);
  for (const IRef<IZvBOStructureExtension>& x : StructureExtensions()) {
    // The extension gets a copy of the current result, which counts only when the extension
    // returns true. The first one to do so decides and ends the loop; the hook still runs after
    // it.
    bool answer = result;
    if (x->AllowDateValidate(AFieldCode, answer)) {
      result = answer;
      break;
    }
  }
  return Run_AllowDateValidate_PostHook(AFieldCode, result);
}

bool TZvCustomBusinessObject::ValidateDateField(int32_t AFieldCode) {
  std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(dtDateTime, u"Date"));
  GetFieldValue(AFieldCode, value.get(), true);
  // A value of 0 or less counts as not filled in. Nothing else about the date is checked here.
  if (value->GetAsDateTime() > 0) return true;
  AddValidateErrorFmt(AFieldCode,
                      AFieldCode > 799999 ? u"Definovatelná položka %s musí být vyplněna platným datumem."
                                          : u"Položka %s musí být vyplněna platným datumem.",
                      {GetFieldDesc(AFieldCode)->GetDisplayLabel()});
  return false;
}

bool TZvCustomBusinessObject::FieldValidate(int32_t AFieldCode) {
  // The object's own check comes first, and extensions are asked only while the result is still
  // true, so the first refusal ends the chain. Extensions without the validation interface are
  // skipped. The hook gets the result in both cases and its answer is final, so it can also
  // overrule a refusal.
  bool result = DoFieldValidate(AFieldCode);
  if (result && fExtensions) {
    for (int32_t i = 0; i < fExtensions->Count() && result; ++i)
      if (IRef<IZvBOValidationExtension> x = Supports<IZvBOValidationExtension>(fExtensions->Get(i)))
        result = x->FieldValidate(AFieldCode);
  }
  return Run_FieldValidate_PostHook(AFieldCode, result);
}

// ---------------------------------------------------------------------------
// Field access rules

bool TZvCustomBusinessObject::CanUpdateField(int32_t AFieldCode) {
  // Data protection is tested first and ends the question, so neither the object's own rule nor
  // the hook can open a protected field.
  if (UseOfDataProtection() && !Accessible(AFieldCode)) return false;
  bool result = DoCanUpdateField(AFieldCode);
  // The hook is asked only after the object has agreed, so it can take the permission away but not
  // grant it.
  return result ? Run_CanUpdateField_Hook(AFieldCode) : false;
}

bool TZvCustomBusinessObject::CanUpdateField(const UnicodeString& AFieldName) {
  int32_t code = GetFieldCode(AFieldName);
  // An unknown name is answered with false, not treated as an error.
  return code > 0 && CanUpdateField(code);
}

bool TZvCustomBusinessObject::CanShowField(int32_t AFieldCode) {
  bool result = DoCanShowField(AFieldCode);
  // As with updating, the hook can hide a field that the object would show, but not the other way
  // round.
  return result ? Run_CanShowField_Hook(AFieldCode) : false;
}

bool TZvCustomBusinessObject::CanShowField(const UnicodeString& AFieldName) {
  int32_t code = GetFieldCode(AFieldName);
  // Unlike CanUpdateField, this overload takes an unknown name for a mistake of the caller.
  AssertCondition(code > 0);
  return CanShowField(code);
}

// ---------------------------------------------------------------------------
// User-field flags

bool TZvCustomBusinessObject::GetUserFieldFlags(TZvParameters* AFlags) {
  if (!GetUserFieldFlagDefinitions(AFlags)) return false;
  std::vector<TZvParameter*> flags;
  for (int32_t i = 0; i < AFlags->Count(); ++i) flags.push_back(AFlags->GetParam(i));
  // Ordinal, by character code; the shorter name first on a common start.
  std::stable_sort(flags.begin(), flags.end(),
                   [](TZvParameter* A, TZvParameter* B) { return A->Name() < B->Name(); });
  // Positions count from 1 in sorted order: definitions B, A, C get 2, 1, 3. GetUserFieldFlag uses
  // them as indexes into the flags text of a field, so a change of the sort rule, or a new name in
  // the middle, moves the meaning of that text. An entry that is not a parameter list gets no
  // number but still takes up its place.
  for (size_t i = 0; i < flags.size(); ++i)
    if (TZvParameters* list = dynamic_cast<TZvParameters*>(flags[i]))
      list->GetOrCreateParam(dtInteger, u"FlagPosition")->SetAsInteger(static_cast<int32_t>(i + 1));
  return true;
}

bool TZvCustomBusinessObject::GetUserFieldFlag(const UnicodeString& AFlagName, int32_t AFieldCode) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!SupportsUserFields() || AFieldCode < 800000 || !CanGetUserDefinedFields() || !FindFieldDesc(AFieldCode, d))
    return false;
  IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(d->UserFieldDef2);
  AssertCondition(static_cast<bool>(def));
  std::unique_ptr<TZvParameters> flags(new TZvParameters());
  // The definitions are built anew for each question, since the position of one flag follows from
  // the sorted list of all of them.
  if (!GetUserFieldFlags(flags.get())) return false;
  TZvParameters* flag = dynamic_cast<TZvParameters*>(flags->ParamByName(AFlagName));
  if (!flag) return false;
  int32_t position = flag->ParamAsInteger(u"FlagPosition", 0);
  UnicodeString text = def->GetFlags();
  // The text may be shorter than the list of definitions, and a flag beyond its end counts as off.
  // With the text "NAA", position 3 reads the last A and answers true, while position 4 answers
  // false.
  if (position <= 0 || position > static_cast<int32_t>(text.size())) return false;
  Char c = text[position - 1];
  return c == u'A' || c == u'a';
}

// ---------------------------------------------------------------------------
// Load cache of referenced objects

IRef<IZvBusinessObject> TZvCustomBusinessObject::LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID,
                                                                     bool ATest) {
  if (ATest) ZRLAssertFailed(u"not implemented", "base/lib/Core/uBusObj", __LINE__);
  // The external cache is preferred, then the owner is asked, which repeats the same choice one
  // level up. Objects below one owner thus share a single cache, and only an object with neither
  // an external cache nor an owner uses its own.
  if (fExternalLoadCache) return fExternalLoadCache->LoadBusinessObject(ACLSID, AOID, false);
  if (TZvCustomBusinessObject* owner = fUpMonikerClient ? *fUpMonikerClient : nullptr)
    return owner->LoadBusinessObject(ACLSID, AOID, false);
  return DoLoadBusinessObject(ACLSID, AOID);
}

IRef<IZvBusinessObject> TZvCustomBusinessObject::DoLoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID) {
  // The object's own cache is created at the first load and connected to the object space before
  // it is used. An object served by an external cache or an owner does not get one on this path.
  if (!fBusinessObjectLoadCache) {
    fBusinessObjectLoadCache = std::make_unique<TZvBusinessObjectCache>();
    fBusinessObjectLoadCache->ConnectToObjectSpace(GetObjectSpace());
  }
  return fBusinessObjectLoadCache->LoadBusinessObject(ACLSID, AOID, false);
}

void TZvCustomBusinessObject::ClearLoadedBusinessObjects() {
  // The own cache is emptied only when no external cache is set. The monikers of user fields are
  // dropped in both cases.
  if (!fExternalLoadCache && fBusinessObjectLoadCache) fBusinessObjectLoadCache->ClearLoadedBusinessObjects();
  fUserFieldMOnikers.clear();
}

void TZvCustomBusinessObject::SetExternalLoadCache(const IRef<IZvBusinessObjectLoadCache>& AValue) {
  if (AValue) {
    // On attaching, the own cache is offered to the new one before it is cleared, provided that
    // the new one has the internal interface. Only a plain pointer is passed; the unique_ptr here
    // stays the owner.
    if (IRef<IZvBusinessObjectLoadCacheInternalServices> s = Supports<IZvBusinessObjectLoadCacheInternalServices>(AValue))
      if (fBusinessObjectLoadCache) s->AssignBusinessObjectLoadCache(fBusinessObjectLoadCache.get());
    // Must run before fExternalLoadCache is assigned, because ClearLoadedBusinessObjects leaves
    // the own cache alone once an external one is set.
    ClearLoadedBusinessObjects();
  } else if (fExternalLoadCache) {
    // On detaching, the own cache takes over from the external one, so it has to exist first. The
    // member still holds the old cache at this point and is replaced only below.
    if (!fBusinessObjectLoadCache) {
      fBusinessObjectLoadCache = std::make_unique<TZvBusinessObjectCache>();
      fBusinessObjectLoadCache->ConnectToObjectSpace(GetObjectSpace());
    }
    if (IRef<IZvBusinessObjectLoadCacheInternalServices> s =
            Supports<IZvBusinessObjectLoadCacheInternalServices>(fExternalLoadCache))
      fBusinessObjectLoadCache->Assign(s->GetBusinessObjectCache());
  }
  fExternalLoadCache = AValue;
  // Also reached when null replaces null, where neither branch above does anything.
  ExternalLoadCacheChanged();
}
