/*
 * Keeps script constants in a map keyed by the upper-cased name, so AddConst and Find must fold
 * names the same way.
 */
#include "ScriptComponent.h"

void TScriptComponent::AddConst(const UnicodeString& Name, const UnicodeString& Typ, const Variant& Value,
                                const UnicodeString& Description) {
  FConsts[UpperCase(Name)] = TScriptConstant{Name, Typ, Value, Description};
}

const TScriptConstant* TScriptComponent::Find(StringView Name) const {
  auto it = FConsts.find(UpperCase(Name));
  return it == FConsts.end() ? nullptr : &it->second;
}
