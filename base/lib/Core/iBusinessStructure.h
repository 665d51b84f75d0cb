// Helpers of the business structure.
#pragma once

#include "System.h"

class CFxStructure {
 public:
  CFxStructure() = delete;
  // True when the whole name is an ASCII letter or underscore followed by
  // ASCII letters, digits, underscores and dollar signs: a name that may
  // stand in SQL text as it is.
  static bool ValidateNameForSQL(StringView AName);
};
