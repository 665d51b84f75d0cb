// The static helpers over the run-time class information of the platform
// (TypInfo).
#pragma once

#include "TypInfo.h"

// Static helpers over the class information.
class CFxRTTI {
 public:
  CFxRTTI() = delete;
  static UnicodeString EnumName(const TZvEnumInfo* typeInfo, int ix);
  // True when the instance's class has a published property of that name
  // (never raises; false for nil or an unregistered class).
  static bool HasProp(TObject* instance, StringView name);
  // Value of a published property; enumerations come back as their
  // identifiers, Booleans as Booleans. An absent property raises
  // EPropertyError "Property X does not exist".
  static Variant GetPropValue(TObject* instance, StringView name);
  // Writes a published property, converting the variant to its type; an
  // enumeration accepts its identifier or its ordinal.
  static void SetPropValue(TObject* instance, StringView name, const Variant& value);
  static bool HasAttribute(TZvClassRef classType, TZvClassRef attribute);
  static bool HasAttribute(const IRef<IInterface>& instance, TZvClassRef attribute);
};
