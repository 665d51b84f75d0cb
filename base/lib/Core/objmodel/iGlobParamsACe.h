// The application-wide global parameters: one parameter list, entries by
// name, that sites publish to (a site's entry is named "Site_" + its braced
// CLSID + "_" + the site's own name) and that the rest of the application
// reads. The host registers the extension.
#pragma once

#include "iAppContext.h"

class TZvParameters;

struct IZvGlobParamsACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x5F0B8E21, 0x94C6, 0x4A3D, {0x8B, 0x72, 0x1E, 0xD4, 0x60, 0xA9, 0x3C, 0x57}};
  // The store itself (owned by the extension).
  virtual TZvParameters* GetGlobParams() = 0;
};
