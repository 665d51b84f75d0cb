// The framework's bevel.
#pragma once

#include "uZCLBevel.h"

class TZvBevel : public TZCLBevel {
 public:
  using TZCLBevel::TZCLBevel;
};
