// The report-function library: the functions expressions may call, found
// in the application context of the report channel's object space. The
// compiler asks it for an element of an upper-cased name; an unknown name
// gives a TQREvElementError.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

class TQREvElement;

struct IZvReportFunctionLibrary : public virtual IInterface {
  static constexpr TGUID IID{0x120AC491, 0xD462, 0x4414, {0xA2, 0xE2, 0xCE, 0x5C, 0x1F, 0xBE, 0xC0, 0x10}};
  // A new element, owned by the caller.
  virtual TQREvElement* CreateFunctionElement(const UnicodeString& AName) = 0;
};
