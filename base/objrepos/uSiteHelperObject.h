// The base of the site form's helper classes (the print menu list, the
// shortcut links, the secured controls, the after-save and run-after
// points): the five conversions by which scripts reach such an object, as
// a handle of the object handle table, never as an address.
#pragma once

#include "uHelperTObject.h"

class TZvSiteHelperObject : public TObject {
 public:
  NativeInt ToScriptingInstance() const { return TObjectHelper::ToScriptingInstance(this); }
  NativeInt ZvToNativeInt() const { return TObjectHelper::ZvToNativeInt(this); }
  void* ToPointer() const { return TObjectHelper::ToPointer(this); }
  Variant ToARCScriptingInstance() { return TObjectHelper::ToARCScriptingInstance(this); }
  Variant ToARCScriptingInstance(TARCFreeProc AARCFreeProc) {
    return TObjectHelper::ToARCScriptingInstance(this, std::move(AARCFreeProc));
  }
};
