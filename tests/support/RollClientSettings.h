// Client settings whose limit for lists in the selection table a test
// chooses (200 unless it says).
#pragma once

#include "uZelvoClientACe.h"

class RollClientSettings : public TZvZelvoClientACE {
 public:
  int32_t GetLimitForUseSeldat() override { return Limit; }
  int32_t Limit = 200;
};
