// The class object of a business class. The host's business layer
// implements it; the object space asks its registry for one by class GUID.
#pragma once

#include "Interfaces.h"

class TStrings;

struct IZvBusinessClass : public virtual IInterface {
  static constexpr TGUID IID{0xCA2D6CE3, 0xA9E3, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual int32_t ObjectCount() = 0;
  virtual UnicodeString GetObjectDisplayName(const UnicodeString& AOID) = 0;
  virtual TGUID GetSecurityID() = 0;
  virtual void AllOIDs(TStrings* AList) = 0;
  virtual UnicodeString GetDisplayTypeName() = 0;
};
