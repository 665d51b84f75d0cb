// An immutable, reference-counted byte-array value.
#pragma once

#include "Interfaces.h"

struct IZvBinary : public virtual IInterface {
  static constexpr TGUID IID{0x9564B1C0, 0x5E18, 0x4EC8, {0x80, 0xAA, 0x68, 0x41, 0x16, 0xA3, 0xAA, 0x74}};
  // A fresh copy of the bytes: changing it leaves the value as it is.
  virtual TBytes GetData() = 0;
  virtual int GetSize() = 0;
  // Same length and same content.
  virtual bool IsSameAs(const IRef<IZvBinary>& AOther) = 0;
  virtual IRef<IZvBinary> Duplicate() = 0;
};
