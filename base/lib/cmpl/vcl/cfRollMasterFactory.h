// Makes the framework's roll masters; the unit's start hands the factory
// to the helpers' roll-master seam.
#pragma once

#include "Roll.Interfaces.h"

class CFRollMaster {
 public:
  CFRollMaster() = delete;
  static IRef<IZvRollMaster> New();
};

void cfRollMasterFactoryInitialization();
void cfRollMasterFactoryFinalization();
