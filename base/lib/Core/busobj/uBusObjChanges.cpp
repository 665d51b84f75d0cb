// Field-level services of a business object while a record is edited: the
// corrections before a save (texts longer than their field are cut), whether
// one field differs from its loaded value, which fields depend on a field,
// the fields a dialog may change on many records at once, and how an editor
// presents a user-defined field.
#include "uBusObj.h"

#include "Lists.h"
#include "iBusinessStructure.h"
#include "iZRLFloats.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"

// ---------------------------------------------------------------------------
// Corrections

void TZvCustomBusinessObject::Correct() {
  // While the flag is set, the whole sequence is skipped, hooks included, so repeated calls before
  // one save correct the object once.
  if (fIsCorrected) return;
  SelfHook(u"_BeforeCorrect_PreHook");
  DoBeforeCorrect();
  SelfHook(u"_BeforeCorrect_PostHook");
  auto after = [&] {
    SelfHook(u"_AfterCorrect_PreHook");
    DoAfterCorrect();
    SelfHook(u"_AfterCorrect_PostHook");
  };
  {
    // The guard runs the after-correct steps when this inner block closes, even if a correction
    // threw. They therefore finish before the flag below is set.
    TZvScopeExit atEnd([&] { after(); });
    CorrectFields(nullptr);
    DoCorrect();
    SelfHook(u"Correct_Hook");
  }
  // Only a correction that ran to its end counts: a failed one runs again.
  fIsCorrected = true;
}

// For each field the text is cut first, then DoFieldCorrect runs, then the script hook. Both of
// the later steps thus see a text that already fits its field.
void TZvCustomBusinessObject::CorrectFields(TStrings* AList) {
  std::unique_ptr<TZvParameters> fields = std::make_unique<TZvParameters>();
  GetFields(AList, fields.get());
  for (int32_t i = 0; i < fields->Count(); ++i) {
    TZvParameter* p = fields->GetParam(i);
    PZvBusinessFieldDescRecord d = GetFieldDesc(GetFieldCode(p->Name()));
    // Strings that are not stored are left at full length, since they have no column to fit.
    if (d->Code > 0 && ZvHasFieldKind(d->Kind, fkPersistent) && d->DataType == dtString) {
      std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(dtString, d->Name));
      GetFieldValue(d->Code, value.get(), true);
      UnicodeString text = value->GetAsString();
      // A negative Size means no limit, while zero empties the text. With Size 5, a text of 5
      // units passes untouched and one of 8 is cut, to the length WholeCharEdge gives for 5.
      if (d->Size >= 0 && static_cast<int32_t>(text.size()) > d->Size) {
        value->SetAsString(text.substr(0, ZRLString::WholeCharEdge(text, static_cast<size_t>(d->Size))));
        SetFieldValue(d->Code, value.get(), false);
      }
    }
    // Links among the user-defined fields, whose codes start at 800000, skip the field correction
    // and its hook. The test stands after the cut, so it does not hold that back.
    bool userReference = SupportsUserFields() && d->Code >= 800000 && ZvHasFieldKind(d->Kind, fkObjectLink);
    if (userReference) continue;
    DoFieldCorrect(d->Code);
    if (HookCache(&IZvBusinessObjectHasScriptCache::Has_FieldCorrect_PostHook))
      RunHook(u"_FieldCorrect_PostHook", CreateScriptingArgs({static_cast<const TObject*>(this), d->Code}));
  }
}

// ---------------------------------------------------------------------------
// Changes and dependencies

TZvParameter* TZvCustomBusinessObject::OriginalParam(const TZvBusinessFieldDescRecord& ADesc) const {
  // Originals are kept in two lists split by code: 799999 is looked up in the first, 800000 in the
  // second. The result still belongs to its list, so callers must not free it. Null means that no
  // original is held.
  TZvParameters* originals = ADesc.Code < 800000 ? fOldFields.get() : fOldUserFields.get();
  return originals ? originals->ParamByName(ADesc.Name) : nullptr;
}

// Where nothing can be compared the answer is true: an unknown code, a field that is not stored, a
// missing original or an unresolved collection. Collections answer for themselves and are not
// compared by value.
bool TZvCustomBusinessObject::IsFieldChange(int32_t ACode) {
  // Every field of a new object counts as changed; an object neither
  // updated nor inside an update block has changed nothing.
  if (ZvHasState(FState, osNew)) return true;
  if (!ZvHasState(FState, osUpdated) && FUpdateCount == 0) return false;
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(ACode, d)) return true;
  if (ZvHasFieldKind(d->Kind, fkObjectCollection)) {
    IRef<IZvBusinessMonikerCollection> c = ResolveCollectionReference(ACode);
    return !c || c->IsChange();
  }
  if (!ZvHasFieldKind(d->Kind, fkPersistent)) return true;
  TZvParameter* original = OriginalParam(*d);
  if (!original) return true;
  // The clone gives the current value a parameter of the original's name and type, and keeps the
  // original itself from being overwritten.
  std::unique_ptr<TZvParameter> now(original->Clone());
  GetFieldValue(ACode, now.get(), true);
  // Floats are compared at the field's own precision, so that calculation noise does not count as
  // an edit.
  if (d->DataType == dtFloat) return !ZRLFloat::Equal(original->GetAsFloat(), now->GetAsFloat(), d->Precision);
  return !now->IsSame(original, ckBasic);
}

// The built-in dependencies go to the script as an editable list, and what the script leaves there
// is the result. From 5 and 7, a script that adds 9 makes the method return 5, 7 and 9.
TVec<int32_t> TZvCustomBusinessObject::FieldDependsOn(int32_t AFldCode) {
  TVec<int32_t> result = FieldDependsOnInternal(AFldCode);
  if (!HasScript(u"FieldDependsOn_Hook")) return result;
  std::unique_ptr<TZvParameters> params = std::make_unique<TZvParameters>();
  TZvParameters* list = dynamic_cast<TZvParameters*>(params->NewFromDataType(dtList, u"FldList"));
  for (int32_t i = 0; i < result.GetCount(); ++i)
    list->NewFromDataType(dtInteger, u"FldCode")->SetAsInteger(result.GetItem(i));
  RunHook(u"FieldDependsOn_Hook", CreateScriptingArgs({static_cast<const TObject*>(this), AFldCode,
                                                      static_cast<const TObject*>(params.get())}));
  // The list is looked up again because the script may have replaced or removed it, which would
  // leave the earlier pointer dangling. A parameter of another type fails the cast and ends in the
  // assertion too.
  list = dynamic_cast<TZvParameters*>(params->ParamByName(u"FldList"));
  if (!list) ZRLAssertFailed(Format(u"Parametr %0:s je povinný.", {UnicodeString(u"FldList")}),
                             "base/lib/Core/uBusObj", __LINE__);
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < list->Count(); ++i) codes.push_back(list->GetParam(i)->GetAsInteger());
  return Vec::Create(codes);
}

// ---------------------------------------------------------------------------
// Multi-changeable fields and edit methods

namespace {

// The multi-change kind alone is not enough: being a collection, automatically read-only or closed
// to user edits each rules a field out.
bool MultiChangeable(const TZvBusinessFieldDescRecord& ADesc) {
  return ZvHasFieldKind(ADesc.Kind, fkMultiChangeable) && !ZvHasFieldKind(ADesc.Kind, fkObjectCollection) &&
         !ZvHasFieldKind(ADesc.Kind, fkAutoRO) && !ZvHasFieldKind(ADesc.Kind, fkNotUserEdit);
}

// This asks for more than CopyMultiChangeable does, as the field must also be stored. A missing
// structure gives false, which lets callers pass the user-field structure unchecked.
bool AnyStoredMultiChangeable(const IRef<IZvBOFieldsStructure>& AStructure) {
  for (int32_t i = 0; AStructure && i < AStructure->GetCount(); ++i) {
    const TZvBusinessFieldDescRecord& d = *AStructure->GetDesc(i);
    if (MultiChangeable(d) && ZvHasFieldKind(d.Kind, fkPersistent)) return true;
  }
  return false;
}

// Each qualifying field of AFrom, by name, into the structure AInto clones.
void CopyMultiChangeable(const IRef<IZvBOFieldsStructure>& AFrom, IZvFieldsStructureCloneServices& AInto) {
  for (int32_t i = 0; AFrom && i < AFrom->GetCount(); ++i) {
    const TZvBusinessFieldDescRecord& d = *AFrom->GetDesc(i);
    if (MultiChangeable(d)) AInto.AddFieldByName(IRef<IZvFieldsStructure>(AFrom), d.Name, d.Name);
  }
}

}  // namespace

// Fields are added to the caller's structure, which must offer the clone services. Normal fields
// go in before user-defined ones.
void TZvCustomBusinessObject::GetMultiChangeableFields(const IRef<IZvFieldsStructure>& AFields, bool ANormalFields,
                                                       bool AUserFields) {
  IRef<IZvFieldsStructureCloneServices> clone = Supports<IZvFieldsStructureCloneServices>(AFields);
  AssertCondition(static_cast<bool>(clone));
  if (ANormalFields) CopyMultiChangeable(fFStructure, *clone);
  if (AUserFields && SupportsUserFields()) CopyMultiChangeable(GetUserFieldsStructure(), *clone);
}

bool TZvCustomBusinessObject::GetHasNormalMultiChangeableFields() { return AnyStoredMultiChangeable(fFStructure); }

bool TZvCustomBusinessObject::GetHasUserMultiChangeableFields() {
  return AnyStoredMultiChangeable(GetUserFieldsStructure());
}

TZvEditMethod TZvCustomBusinessObject::GetFieldEditMethod(int32_t ACode, TStrings* AEnumeration) {
  // The list is cleared before the early return, so a field without an edit method of its own does
  // not leave the caller with the previous field's choices.
  if (AEnumeration) AEnumeration->Clear();
  PZvBusinessFieldDescRecord d = nullptr;
  // Built-in fields, with codes below 800000, and unknown codes get the default editor. Past this
  // line the field must carry a user-field definition.
  if (ACode < 800000 || !FindFieldDesc(ACode, d)) return emDefault;
  IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(d->UserFieldDef2);
  AssertCondition(static_cast<bool>(def));
  if (AEnumeration) AEnumeration->SetText(def->GetEnumeration());
  return static_cast<TZvEditMethod>(def->GetEditMethod());
}
