// From an interface back to the framework COM object behind it, for code
// that needs the object's class-level services.
#pragma once

#include "uZvObjects.h"

class CFxCOMObjects {
 public:
  CFxCOMObjects() = delete;
  // None gives none; an interface without IZvInstance, or whose object is
  // not a TZvCOMObject, raises EInvalidCast.
  static TZvCOMObject* Interface2Instance(const IRef<IInterface>& AInterface);
};
