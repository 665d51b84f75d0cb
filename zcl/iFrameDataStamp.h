// A stamp of the data a frame shows: the frame keeps it and hands it out,
// its users compare the hashes.
#pragma once

#include "Interfaces.h"

struct IZvFrameDataStamp : public virtual IInterface {
  static constexpr TGUID IID{0x0F56375E, 0xD5F6, 0x46CB, {0x93, 0x65, 0xA6, 0x8B, 0xE0, 0xA1, 0xEF, 0x73}};
  virtual uint32_t Hash() = 0;
};
