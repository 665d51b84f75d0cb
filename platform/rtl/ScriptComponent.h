// Stand-in for the script engine pack's script component. No interpreter
// runs here: what the framework asks of the component is its table of
// constants, which scripts would see by name (names ignore ASCII case).
#pragma once

#include <map>

#include "Classes.h"
#include "Variants.h"

struct TScriptConstant {
  UnicodeString Name;
  UnicodeString Typ;
  Variant Value;
  UnicodeString Description;
};

class TScriptComponent : public TComponent {
 public:
  explicit TScriptComponent(TComponent* AOwner) : TComponent(AOwner) {}

  // Defines a constant; a name defined again takes the new definition.
  void AddConst(const UnicodeString& Name, const UnicodeString& Typ, const Variant& Value,
                const UnicodeString& Description);
  // The entry of a name, or nil.
  const TScriptConstant* Find(StringView Name) const;
  int ConstCount() const { return static_cast<int>(FConsts.size()); }

 private:
  std::map<UnicodeString, TScriptConstant> FConsts;  // by the upper-cased name
};
