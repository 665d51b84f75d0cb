// The master script through which the framework defines what scripts see.
#pragma once

#include "ScriptComponent.h"

struct IZvDefineEntities : public virtual IInterface {
  static constexpr TGUID IID{0x6E4B46E6, 0x1B6A, 0x4303, {0x9B, 0x2E, 0x41, 0xF3, 0x8F, 0x89, 0x27, 0x56}};
  // Defines a script constant with a type name, a value and a description.
  virtual void AddConst(const UnicodeString& Name, const UnicodeString& Typ, const Variant& Value,
                        const UnicodeString& Description) = 0;
  // Whether the script already knows the name.
  virtual bool Exists(const UnicodeString& AName) = 0;
};

// Its interface counts no references (that of the component): the script
// lives as a component of its owner.
class TZALScript : public TScriptComponent, public virtual IZvDefineEntities {
 public:
  explicit TZALScript(TComponent* AOwner) : TScriptComponent(AOwner) {}
  void AddConst(const UnicodeString& Name, const UnicodeString& Typ, const Variant& Value,
                const UnicodeString& Description) override;
  bool Exists(const UnicodeString& AName) override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
};
