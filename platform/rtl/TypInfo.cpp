#include "TypInfo.h"

#include <algorithm>

#include "Classes.h"

#include <map>
#include <memory>
#include <typeindex>

namespace {

struct TTypeRegistry {
  std::map<std::type_index, std::unique_ptr<TZvClassInfo>> ByType;
};

TTypeRegistry& Registry() {
  static TTypeRegistry r;
  return r;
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
  // A descendant that declares an ancestor's property again (a default of
  // its own) takes the ancestor's place.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TZvPropInfo& p : (*it)->Props) {
      auto same = std::find_if(out.begin(), out.end(), [&](const TZvPropInfo* q) { return q->Name == p.Name; });
      if (same != out.end()) *same = &p;
      else out.push_back(&p);
    }
  return out;
}

TMethod (*TZvClassInfo::FindMethod(StringView name) const)(TObject*) {
  for (const TZvClassInfo* c = this; c; c = c->Parent)
    for (const auto& m : c->Methods)
      if (SameText(m.first, name)) return m.second;
  return nullptr;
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
// Class registration by name

void RegisterClass(TZvClassRef AClass) {
  if (!AClass) throw EClassNotFound(Format(SClassNotFound, {u"nil"}));
}

TZvClassRef GetClass(StringView AClassName) { return ZvFindClassInfoByName(AClassName); }

TZvClassRef FindClass(StringView AClassName) {
  TZvClassRef c = GetClass(AClassName);
  if (!c) throw EClassNotFound(Format(SClassNotFound, {UnicodeString(AClassName)}));
  return c;
}
