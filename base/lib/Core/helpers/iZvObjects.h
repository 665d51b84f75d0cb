// The business layer's object interfaces: an object that can keep itself
// alive, access to the implementing object behind an interface, and the
// class ID of a business object's COM class.
#pragma once

#include "iZRLObjects.h"

struct IZvHeldObject : public virtual IInterface {
  static constexpr TGUID IID{0xA700E7EB, 0xB21A, 0x45BD, {0x8F, 0x98, 0x7E, 0xE1, 0x8E, 0xCF, 0xFE, 0x8D}};
  // Pins the object: it survives while no outside reference exists.
  virtual void Hold() = 0;
  // Drops the pin; the object may be destroyed by this call.
  virtual void Unhold() = 0;
};

struct IZvInstance : public virtual IInterface {
  static constexpr TGUID IID{0x4ADA26F6, 0xACF9, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual TObject* GetInstance() = 0;
};

struct IZvCOMObject : public virtual IInterface {
  static constexpr TGUID IID{0x4ADA26F5, 0xACF9, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual TGUID GetCOMCLSID() = 0;
};
