// Loading shared libraries at run time, with the text of the last load
// failure.
#pragma once

#include "SysUtils.h"

using HMODULE = NativeUInt;

class ZRLDllFunc {
 public:
  ZRLDllFunc() = delete;
  // Clears the last error text and loads the library; 0 on failure, with
  // the error text left for GetLoadErrorString. Never raises.
  static HMODULE LoadLibrary(const UnicodeString& ALibFileName);
  // nil for a missing export.
  static void* GetProcAddress(HMODULE ALib, const UnicodeString& AProcName);
  static bool FreeLibrary(HMODULE ALib);
  // "<system message>(err.code N)"; empty after a successful load.
  static UnicodeString GetLoadErrorString();
};

// Error codes of load failures in the framework's numbering.
inline constexpr int ZRL_ERROR_MOD_NOT_FOUND = 126;
inline constexpr int ZRL_ERROR_BAD_EXE_FORMAT = 193;
