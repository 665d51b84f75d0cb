// What a roll really searched for while the user typed: the whisperer's
// popup shows that text instead of the typed one when asked to.
#pragma once

#include "Interfaces.h"

struct IZvWhispererActuallySearched : public virtual IInterface {
  static constexpr TGUID IID{0x619FDE8F, 0x8557, 0x40ED, {0x95, 0x58, 0x11, 0xC8, 0x14, 0xB9, 0x9E, 0x79}};
  virtual UnicodeString GetActuallySearched() = 0;
  virtual bool GetUseActuallySearched() = 0;
  virtual void SetActuallySearched(const UnicodeString& Value) = 0;
  virtual void SetUseActuallySearched(bool Value) = 0;
};
