// The application context's registry of classes that live outside the
// module (the statement's controller, the condition-values dialog): it
// creates an object of a registered class and tells whether a class is
// registered. Reached as an extension of the application context.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

struct IZvClassRegistry : public virtual IInterface {
  static constexpr TGUID IID{0x87AC64E0, 0x87FF, 0x4CA5, {0xB8, 0x1C, 0xAD, 0x49, 0x49, 0x42, 0x70, 0x3D}};
  // A new object of the class; nil when the class is not registered.
  virtual IRef<IInterface> CreateObject(const TGUID& ACLSID) = 0;
  virtual bool IsRegistered(const UnicodeString& APackedCLSID) = 0;
  virtual int32_t GetCount() = 0;
};
