#include "iRtti.h"

namespace {

[[noreturn]] void RaiseUnknownProperty(StringView name) {
  throw EPropertyError(Format(u"Property %s does not exist", {UnicodeString(name)}));
}

const TZvPropInfo& FindOrRaise(TObject* instance, StringView name) {
  TZvClassRef ci = ZvClassInfoOf(instance);
  const TZvPropInfo* p = ci ? ci->FindProp(name) : nullptr;
  if (!p) RaiseUnknownProperty(name);
  return *p;
}

}  // namespace

// ---------------------------------------------------------------------------

UnicodeString CFxRTTI::EnumName(const TZvEnumInfo* typeInfo, int ix) {
  if (!typeInfo || ix < 0 || ix >= static_cast<int>(typeInfo->Names.size())) return UnicodeString();
  return typeInfo->Names[static_cast<size_t>(ix)];
}

bool CFxRTTI::HasProp(TObject* instance, StringView name) {
  TZvClassRef ci = ZvClassInfoOf(instance);
  return ci && ci->FindProp(name) != nullptr;
}

Variant CFxRTTI::GetPropValue(TObject* instance, StringView name) {
  const TZvPropInfo& p = FindOrRaise(instance, name);
  if (p.Kind == tkEnumeration && !p.IsBoolean()) return Variant(EnumName(p.EnumType, p.GetValue(instance).AsInteger()));
  if (!p.GetValue) throw EPropertyError(Format(u"Invalid property type: %s", {p.Name}));
  return p.GetValue(instance);
}

void CFxRTTI::SetPropValue(TObject* instance, StringView name, const Variant& value) {
  const TZvPropInfo& p = FindOrRaise(instance, name);
  if (!p.SetValue) throw EPropertyError(Format(u"Property %s is read only", {p.Name}));
  if (p.Kind == tkEnumeration && !p.IsBoolean() && value.IsString()) {
    int ord = p.EnumType ? p.EnumType->ValueOf(value.AsString()) : -1;
    if (ord < 0) throw EPropertyError(Format(u"Invalid property value: %s", {value.AsString()}));
    p.SetValue(instance, Variant(ord));
    return;
  }
  p.SetValue(instance, value);
}

bool CFxRTTI::HasAttribute(TZvClassRef classType, TZvClassRef attribute) {
  if (!classType || !attribute) return false;
  for (TZvClassRef a : classType->Attributes)
    if (a && a->InheritsFrom(attribute)) return true;
  return false;
}

bool CFxRTTI::HasAttribute(const IRef<IInterface>& instance, TZvClassRef attribute) {
  auto* obj = dynamic_cast<TObject*>(instance.get());
  return HasAttribute(ZvClassInfoOf(obj), attribute);
}
