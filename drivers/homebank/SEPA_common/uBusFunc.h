// What a payment's variable symbol may look like in the national
// localization the module is built for, and the recursive modulo-10 check
// digit of Swiss payment references (ESR and QR reference).
#pragma once

#include "System.h"

class CFxVarSymbol {
 public:
  CFxVarSymbol() = delete;
  // Czech and Slovak symbols are digits only; Swiss references are not.
  static bool AllowNumericOnly();
  static int FieldMaxLength();
  // A regular-expression character class of the allowed characters.
  static UnicodeString FieldValidChars();
  // The check digit ("0" to "9") of the digits of the reference, blanks and
  // tabs ignored; empty for an empty reference or one holding anything but
  // digits. Leading zeros do not change it, so a reference may be padded
  // after the digit is computed.
  static UnicodeString GetCheckDigitModulo10Recursive(const UnicodeString& ARefernenceNr);
};
