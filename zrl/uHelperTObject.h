// An object reference as the handles the scripting engine takes.
#pragma once

#include "uVariantARC.h"

class TObjectHelper {
 public:
  TObjectHelper() = delete;
  static NativeInt ZvToNativeInt(const TObject* AObject) { return reinterpret_cast<NativeInt>(AObject); }
  static void* ToPointer(TObject* AObject) { return AObject; }
  static NativeInt ToScriptingInstance(const TObject* AObject) { return ZvToNativeInt(AObject); }
  // A variant that owns the object while ARC variants are on.
  static Variant ToARCScriptingInstance(TObject* AObject) { return TARCData::New(AObject); }
  static Variant ToARCScriptingInstance(TObject* AObject, TARCFreeProc AARCFreeProc) {
    return TARCData::CreateVariant(AObject, std::move(AARCFreeProc));
  }
};
