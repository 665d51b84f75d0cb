// The two-letter Boolean texts of the user interface and data: "A" (yes)
// and "N" (no).
#pragma once

#include "SysUtils.h"

class ZRLBool {
 public:
  ZRLBool() = delete;
  static UnicodeString ToStr(bool Value) { return Value ? u"A" : u"N"; }
  // True only for "A" in either case.
  static bool ToBool(StringView Value) { return Value.size() == 1 && (Value[0] == u'A' || Value[0] == u'a'); }
};
