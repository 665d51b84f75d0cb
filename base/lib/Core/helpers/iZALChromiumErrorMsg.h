// Texts of the browser's network error codes for the user.
#pragma once

#include "SysUtils.h"

class ZALChromiumErrorMsg {
 public:
  ZALChromiumErrorMsg() = delete;
  // "Chyba <code>\r\n(<description>)": the English name of a known code,
  // else the Czech name of the code's group (by its absolute value).
  static UnicodeString GetErrorText(int AValue);
};
