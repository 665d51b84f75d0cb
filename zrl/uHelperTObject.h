// An object reference as the scripting engine takes it: the integers are
// handles of the one handle table (uObjectHandles), never addresses.
#pragma once

#include "uObjectHandles.h"
#include "uVariantARC.h"

class TObjectHelper {
 public:
  TObjectHelper() = delete;
  static NativeInt ToScriptingInstance(const TObject* AObject) { return TZvObjectHandles::HandleOf(AObject); }
  static NativeInt ZvToNativeInt(const TObject* AObject) { return TZvObjectHandles::HandleOf(AObject); }
  // For native code only: the object itself, untyped.
  static void* ToPointer(const TObject* AObject) { return const_cast<TObject*>(AObject); }
  // The object of a handle given out above (nil once the object is freed).
  static TObject* FromScriptingInstance(int64_t AHandle) { return TZvObjectHandles::Lookup(AHandle); }
  // A variant that owns the object while ARC variants are on, else its
  // handle as a 64-bit integer.
  static Variant ToARCScriptingInstance(TObject* AObject) { return TARCData::New(AObject); }
  static Variant ToARCScriptingInstance(TObject* AObject, TARCFreeProc AARCFreeProc) {
    return TARCData::CreateVariant(AObject, std::move(AARCFreeProc));
  }
};
