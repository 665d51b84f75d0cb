// Key corrections of number entry, shared by the number edit and the
// multi-line grid's in-place editor.
#pragma once

#include "SysUtils.h"

class CFxNumEditKeyFunc {
 public:
  CFxNumEditKeyFunc() = delete;
  // Comma and full stop type the decimal separator, unless the character
  // is the thousands separator.
  static void CorrectDecimalSeparator(char16_t& AKey, const TFormatSettings& AFormatSettings);
  // The Czech keyboard's number row typed without Shift ("é+ěščřžýáí")
  // gives the digits 0 to 9.
  static void CorrectCzechCharAsNumber(char16_t& AKey);
};
