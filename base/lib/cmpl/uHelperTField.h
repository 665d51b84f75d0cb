// What the framework adds to the platform's fields: their texts read and
// written only when the protection of personal data lets the current user
// see the field; otherwise reads show "*****" and writes are dropped.
// Data-aware controls, grid columns and the framework's data sets use these
// in place of the field's own text properties.
#pragma once

#include "DB.h"

inline constexpr const char16_t* SZvProtectedFieldText = u"*****";

class TFieldHelper {
 public:
  TFieldHelper() = delete;
  // Whether the field's data set lets the user see it (true without a data
  // set or without protection).
  static bool DataProtectionAccessible(TField* AField);
  static UnicodeString DataProtectedAsString(TField* AField);
  // The display text (OnGetText with DisplayText true when assigned).
  static UnicodeString DataProtectedDisplayText(TField* AField);
  // The edit text (DisplayText false).
  static UnicodeString DataProtectedText(TField* AField);
  // Through OnSetText when assigned; nothing when the field is protected.
  static void DataProtectedSetText(TField* AField, const UnicodeString& AValue);
};
