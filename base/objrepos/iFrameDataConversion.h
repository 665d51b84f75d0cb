// A converter of a frame's settings: run when a host's settings hold no
// node for the frame yet, it may fill the new node from anything in the
// whole list (settings kept under an earlier key, for one).
#pragma once

#include "Interfaces.h"

class TZvParameters;

struct IZvFrameDataConversion : public virtual IInterface {
  static constexpr TGUID IID{0x6D8AC5E3, 0x5BD0, 0x4751, {0x98, 0xB9, 0xA9, 0x1E, 0xCF, 0x6B, 0xD5, 0xA4}};
  virtual void Convert(TZvParameters* ACrate, TZvParameters* ATarget) = 0;
};
