// Objects handed to scripts inside variants that own them: the object is
// freed (through its free procedure) when the last copy of the variant
// goes. With the switch off, the variant carries the object's address as a
// 64-bit integer and owns nothing.
#pragma once

#include <functional>

#include "Variants.h"

using TARCFreeProc = std::function<void(TObject* AInstance)>;

// The holder a variant of this kind carries (as its interface value).
struct IARCData : public virtual IInterface {
  virtual TObject* Instance() const = 0;
};

class TARCData {
 public:
  TARCData() = delete;
  // Frees the object with delete when the last copy goes.
  static Variant New(TObject* AInstance);
  static Variant CreateVariant(TObject* AInstance, TARCFreeProc AARCFreeProc);
  // The object of a variant made here (nullptr for any other variant).
  static TObject* Instance(const Variant& V);
  static bool IsARCData(const Variant& V);
  // Number of variant copies referring to the object (0 for other variants).
  static int RefCount(const Variant& V);
};

// On by default; nothing in the system turns it off.
bool& ARCVariantsOn();
