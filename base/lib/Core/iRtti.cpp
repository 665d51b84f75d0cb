#include "iRtti.h"

#include <map>
#include <memory>
#include <typeindex>

namespace {

struct TRegistry {
  std::map<std::type_index, std::unique_ptr<TZvClassInfo>> ByType;
};

TRegistry& Registry() {
  static TRegistry r;
  return r;
}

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

int TZvEnumInfo::ValueOf(StringView name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], name)) return static_cast<int>(i);
  return -1;
}

const TZvEnumInfo& ZvBooleanEnumInfo() {
  static const TZvEnumInfo info{u"Boolean", {u"False", u"True"}};
  return info;
}

const TZvPropInfo* TZvClassInfo::FindProp(StringView name) const {
  for (const TZvClassInfo* c = this; c; c = c->Parent)
    for (const TZvPropInfo& p : c->Props)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

std::vector<const TZvPropInfo*> TZvClassInfo::AllProps() const {
  std::vector<const TZvClassInfo*> chain;
  for (const TZvClassInfo* c = this; c; c = c->Parent) chain.push_back(c);
  std::vector<const TZvPropInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TZvPropInfo& p : (*it)->Props) out.push_back(&p);
  return out;
}

bool TZvClassInfo::InheritsFrom(const TZvClassInfo* ancestor) const {
  for (const TZvClassInfo* c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

TZvClassInfo& ZvRegisterClassInfo(const std::type_info& type, const UnicodeString& className, TZvClassRef parent) {
  auto& slot = Registry().ByType[std::type_index(type)];
  if (!slot) {
    slot = std::make_unique<TZvClassInfo>();
    slot->ClassName = className;
    slot->Parent = parent;
    slot->Type = &type;
  }
  return *slot;
}

TZvClassRef ZvFindClassInfo(const std::type_info& type) {
  auto& m = Registry().ByType;
  auto it = m.find(std::type_index(type));
  return it == m.end() ? nullptr : it->second.get();
}

TZvClassRef ZvClassInfoOf(const TObject* obj) { return obj ? ZvFindClassInfo(typeid(*obj)) : nullptr; }

TZvClassRef ZvFindClassInfoByName(StringView className) {
  for (auto& [k, v] : Registry().ByType)
    if (v->ClassName == className) return v.get();
  return nullptr;
}

void ZvUnRegisterAllClassInfo() { Registry().ByType.clear(); }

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
