// The one way byte-array values are made.
#pragma once

#include "iBinary.h"

class CFxBinaryFactory {
 public:
  // A new value holding a copy of AData.
  static IRef<IZvBinary> New(const TBytes& AData);
};
