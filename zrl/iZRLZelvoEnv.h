// Where the framework's files lie: the folder of its runtime package
// (marker file "zrl280.bpl" beside the module or in its parent folder),
// else the module's own folder.
#pragma once

#include "SysUtils.h"

inline constexpr const char16_t* SZRLPackageFileName = u"zrl280.bpl";

class ZRLZelvoEnv {
 public:
  ZRLZelvoEnv() = delete;
  // Full file name of the shared object (or program) this code is linked
  // into, from its real location.
  static UnicodeString ModuleFileName();
  // The package folder for a module of that file name, always ending in
  // the delimiter; looks at the disk on every call.
  static UnicodeString PackagePathOf(StringView AModuleFileName);
  static UnicodeString ZRLPackagePath();
  // ZRLPackagePath followed directly by ARelativePath.
  static UnicodeString GetFilePath(StringView ARelativePath);
};
