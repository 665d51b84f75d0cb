// A data set that decides which characters an edit bound to one of its
// fields accepts.
#pragma once

#include "Interfaces.h"

struct IZvValidationCharObject : public virtual IInterface {
  static constexpr TGUID IID{0x5B0E8C21, 0x7A4D, 0x4F63, {0x9E, 0x2A, 0x41, 0xC7, 0x0D, 0x93, 0x6B, 0x58}};
  virtual bool IsValidChar(const UnicodeString& AFieldName, char16_t AChar) = 0;
};
