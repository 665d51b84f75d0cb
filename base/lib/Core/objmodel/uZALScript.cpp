/*
 * Passes script constants on to TScriptComponent, answers name checks through Find, and exposes
 * IZvDefineEntities through QueryInterface, which refuses any other identifier with E_NOINTERFACE.
 */
#include "iZALScript.h"

void TZALScript::AddConst(const UnicodeString& Name, const UnicodeString& Typ, const Variant& Value,
                          const UnicodeString& Description) {
  TScriptComponent::AddConst(Name, Typ, Value, Description);
}

bool TZALScript::Exists(const UnicodeString& AName) { return Find(AName) != nullptr; }

HRESULT TZALScript::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvDefineEntities::IID) {
    *obj = static_cast<IZvDefineEntities*>(this);
    return S_OK;
  }
  if (obj) *obj = nullptr;
  return E_NOINTERFACE;
}
