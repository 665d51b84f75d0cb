/*
 * Keeps one record for each registered C++ type in a process-wide map and answers questions about
 * it by walking the Parent links from a class up to its root. A record is made on first
 * registration, filled through the returned reference and then read through const pointers. A call
 * by name goes from the object's dynamic type to its record, then to the entry matching name and
 * argument count, whose Invoke converts the arguments. No lock guards the map or the handle hooks.
 */
#include "TypInfo.h"

#include <algorithm>

#include "Classes.h"

#include <map>
#include <memory>
#include <typeindex>

namespace {

struct TTypeRegistry {
  // Each record has its own allocation, so Parent links and builder references stay valid as the
  // map grows.
  std::map<std::type_index, std::unique_ptr<TZvClassInfo>> ByType;
};

TTypeRegistry& Registry() {
  // Built on the first call, so static initializers of other units can register whatever their
  // order.
  static TTypeRegistry r;
  return r;
}

}  // namespace

int TZvEnumInfo::ValueOf(StringView name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], name)) return static_cast<int>(i);
  return -1;
}

// IsBoolean compares the address of this object, so a copy with the same names would not count as
// Boolean.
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
  // A descendant that declares an ancestor's property again (a default of
  // its own) takes the ancestor's place.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TZvPropInfo& p : (*it)->Props) {
      auto same = std::find_if(out.begin(), out.end(), [&](const TZvPropInfo* q) { return q->Name == p.Name; });
      // With ancestor properties A, B and a descendant's B, C, the result is A, the descendant's
      // B, C.
      if (same != out.end()) *same = &p;
      else out.push_back(&p);
    }
  return out;
}

// A nearer method with another argument count does not end the search, so an ancestor's overload
// stays reachable.
const TZvCallInfo* TZvClassInfo::FindCall(StringView name, size_t ACount) const {
  for (const TZvClassInfo* c = this; c; c = c->Parent)
    for (const TZvCallInfo& m : c->Calls)
      if (m.ArgCount == ACount && SameText(m.Name, name)) return &m;
  return nullptr;
}

namespace {
int64_t (*gCallHandleOf)(const TObject*) = nullptr;
TObject* (*gCallLookup)(int64_t) = nullptr;

const TZvCallInfo& NeedCall(TZvClassRef AClass, StringView AName, size_t ACount, bool AClassMethod) {
  const TZvCallInfo* m = AClass ? AClass->FindCall(AName, ACount) : nullptr;
  if (!m || m->IsClassMethod != AClassMethod)
    throw EInvalidOperation(Format(u"Method %s not found", {UnicodeString(AName)}));
  return *m;
}
}  // namespace

void ZvSetCallObjectHandles(int64_t (*AHandleOf)(const TObject*), TObject* (*ALookup)(int64_t)) {
  gCallHandleOf = AHandleOf;
  gCallLookup = ALookup;
}

Variant ZvCallObjectToVariant(const TObject* AObject) {
  // Nil travels as 0 and needs no handle table; the way back reads 0 as nil before any lookup.
  if (!AObject) return Variant(static_cast<int64_t>(0));
  if (!gCallHandleOf) throw EInvalidCast(u"Invalid class typecast");
  return Variant(gCallHandleOf(AObject));
}

TObject* ZvCallObjectFromVariant(const Variant& AValue) {
  if (AValue.IsEmpty() || AValue.IsNull()) return nullptr;
  const int64_t handle = AValue.AsInt64();
  if (handle == 0) return nullptr;
  TObject* o = gCallLookup ? gCallLookup(handle) : nullptr;
  if (!o) throw EInvalidCast(u"Invalid class typecast");
  return o;
}

// The size of AArgs selects the overload, so var arguments need a slot too.
Variant ZvCallMethod(TObject* AInstance, StringView AName, std::vector<Variant>& AArgs) {
  if (!AInstance) throw EInvalidOperation(Format(u"Method %s not found", {UnicodeString(AName)}));
  return NeedCall(ZvClassInfoOf(AInstance), AName, AArgs.size(), false).Invoke(AInstance, AArgs);
}

Variant ZvCallClassMethod(TZvClassRef AClass, StringView AName, std::vector<Variant>& AArgs) {
  return NeedCall(AClass, AName, AArgs.size(), true).Invoke(nullptr, AArgs);
}

TMethod (*TZvClassInfo::FindMethod(StringView name) const)(TObject*) {
  for (const TZvClassInfo* c = this; c; c = c->Parent)
    for (const auto& m : c->Methods)
      if (SameText(m.first, name)) return m.second;
  return nullptr;
}

// Compares record addresses, which works because a type has a single record.
bool TZvClassInfo::InheritsFrom(const TZvClassInfo* ancestor) const {
  for (const TZvClassInfo* c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

TZvClassInfo& ZvRegisterClassInfo(const std::type_info& type, const UnicodeString& className, TZvClassRef parent) {
  auto& slot = Registry().ByType[std::type_index(type)];
  // A repeated registration keeps the first name and parent and ignores the new ones.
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

// The match is exact: an unregistered descendant of a registered class gives nullptr, not its
// ancestor's record.
TZvClassRef ZvClassInfoOf(const TObject* obj) { return obj ? ZvFindClassInfo(typeid(*obj)) : nullptr; }

TZvClassRef ZvFindClassInfoByName(StringView className) {
  for (auto& [k, v] : Registry().ByType)
    if (v->ClassName == className) return v.get();
  return nullptr;
}

// Every class, property or call pointer handed out earlier dangles after this.
void ZvUnRegisterAllClassInfo() { Registry().ByType.clear(); }

// ---------------------------------------------------------------------------
// Class registration by name

void RegisterClass(TZvClassRef AClass) {
  // Nothing is stored here, since GetClass searches the registry itself.
  if (!AClass) throw EClassNotFound(Format(SClassNotFound, {u"nil"}));
}

TZvClassRef GetClass(StringView AClassName) { return ZvFindClassInfoByName(AClassName); }

TZvClassRef FindClass(StringView AClassName) {
  TZvClassRef c = GetClass(AClassName);
  if (!c) throw EClassNotFound(Format(SClassNotFound, {UnicodeString(AClassName)}));
  return c;
}
