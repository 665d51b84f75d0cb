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

// Its interface does not count references: the script lives as a component
// of its owner.
class TZALScript : public TScriptComponent, public IZvDefineEntities {
 public:
  TZALScript() = default;
  void AddConst(const UnicodeString& Name, const UnicodeString& Typ, const Variant& Value,
                const UnicodeString& Description) override;
  bool Exists(const UnicodeString& AName) override;

  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
};
