/*
 * Reads and writes published properties through the property table registered for the object's
 * class. The accessors look up the entry by name, check its kind or the presence of the needed
 * function, and then call that function with the object. A property of the wrong kind, or without
 * the needed function, is treated like an absent one. Enumeration names are translated to ordinals
 * and pass through the ordinal accessors.
 */
#include "iZRLProperties.h"

namespace {

const TZvPropInfo* Find(TObject* Obj, StringView Name) {
  ZRL_ASSERT(Obj != nullptr);
  TZvClassRef ci = ZvClassInfoOf(Obj);
  ZRL_ASSERT(ci != nullptr);
  return ci->FindProp(Name);
}

bool IsOrdinal(const TZvPropInfo* p) {
  return p->Kind == tkInteger || p->Kind == tkEnumeration || p->Kind == tkInt64 || p->Kind == tkChar ||
         p->Kind == tkWChar;
}

// Variants count as text here, so the string accessors reach them too; reading converts the value
// with VarToStr.
bool IsText(const TZvPropInfo* p) {
  return p->Kind == tkUString || p->Kind == tkString || p->Kind == tkLString || p->Kind == tkWString ||
         p->Kind == tkVariant;
}

}  // namespace

bool ZRLProperty::HasProperty(TObject* TestedObject, StringView PropertyName) {
  return Find(TestedObject, PropertyName) != nullptr;
}

int32_t ZRLProperty::GetOrdProp(TObject* Obj, StringView PropertyName) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (!p || !IsOrdinal(p) || !p->GetValue) return 0;
  Variant v = p->GetValue(Obj);
  // A boolean is mapped by hand, so true reads as 1 whatever number the variant conversion would
  // give.
  return v.VarType() == varBoolean ? (v.AsBoolean() ? 1 : 0) : v.AsInteger();
}

void ZRLProperty::SetOrdProp(TObject* Obj, StringView PropertyName, int32_t Value) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (!p || !IsOrdinal(p) || !p->SetValue) return;
  // A boolean property gets a boolean variant: writing 5 stores true, which then reads back as 1.
  if (p->IsBoolean())
    p->SetValue(Obj, Variant(Value != 0));
  else
    p->SetValue(Obj, Variant(Value));
}

UnicodeString ZRLProperty::GetEnumProp(TObject* Obj, StringView PropertyName) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (!p || p->Kind != tkEnumeration) return UnicodeString();
  return CFxRTTI::EnumName(p->EnumType, GetOrdProp(Obj, PropertyName));
}

void ZRLProperty::SetEnumProp(TObject* Obj, StringView PropertyName, StringView Value) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (!p || p->Kind != tkEnumeration || !p->EnumType) return;
  int ord = p->EnumType->ValueOf(Value);
  // An unknown value name throws, while an absent property or one of another kind was ignored
  // above.
  if (ord < 0) throw EPropertyError(Format(u"Invalid property value: %s", {UnicodeString(Value)}));
  // The ordinal setter repeats the lookup and picks the boolean or integer form, so both ways of
  // writing store the same kind of variant.
  SetOrdProp(Obj, PropertyName, ord);
}

double ZRLProperty::GetFloatProp(TObject* Obj, StringView PropertyName) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  return p && p->Kind == tkFloat && p->GetValue ? p->GetValue(Obj).AsDouble() : 0;
}

void ZRLProperty::SetFloatProp(TObject* Obj, StringView PropertyName, double Value) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (p && p->Kind == tkFloat && p->SetValue) p->SetValue(Obj, Variant(Value));
}

UnicodeString ZRLProperty::GetStrProp(TObject* Obj, StringView PropertyName) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  return p && IsText(p) && p->GetValue ? VarToStr(p->GetValue(Obj)) : UnicodeString();
}

void ZRLProperty::SetStrProp(TObject* Obj, StringView PropertyName, const UnicodeString& Value) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (p && IsText(p) && p->SetValue) p->SetValue(Obj, Variant(Value));
}

TObject* ZRLProperty::GetObjectProp(TObject* Obj, StringView PropertyName) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  // Object and method properties are recognised by their accessor functions alone; the kind is not
  // checked.
  return p && p->GetObject ? p->GetObject(Obj) : nullptr;
}

void ZRLProperty::SetObjectProp(TObject* Obj, StringView PropertyName, TObject* Value) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (p && p->SetObject) p->SetObject(Obj, Value);
}

TMethod ZRLProperty::GetMethodProp(TObject* Obj, StringView PropertyName) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  return p && p->GetMethod ? p->GetMethod(Obj) : TMethod{};
}

void ZRLProperty::SetMethodProp(TObject* Obj, StringView PropertyName, const TMethod& Value) {
  const TZvPropInfo* p = Find(Obj, PropertyName);
  if (p && p->SetMethod) p->SetMethod(Obj, Value);
}
