// Moving the current row of a data set one place up or down in its order
// (the navigator's move buttons ask a data source's data set for it).
#pragma once

#include "Interfaces.h"

struct IZvMoveRecord : public virtual IInterface {
  static constexpr TGUID IID{0xC14638E8, 0xE9B9, 0x4F1B, {0x96, 0x3D, 0xBE, 0x05, 0x10, 0xD3, 0x4F, 0x6D}};
  virtual void MoveUp() = 0;
  virtual void MoveDown() = 0;
};
