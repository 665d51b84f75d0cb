/*
 * Derives the framework's folder from the path of the running module, probing the disk for the
 * marker file and falling back to the module's folder.
 */
#include "iZRLZelvoEnv.h"

#include "iZRLSystem.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "iZRLFileUtils.h"

namespace {

UnicodeString FolderOf(StringView fileName) {
  size_t p = fileName.rfind(PathDelim);
  return p == StringView::npos ? UnicodeString() : UnicodeString(fileName.substr(0, p + 1));
}

}  // namespace

UnicodeString ZRLZelvoEnv::ModuleFileName() {
  // The shared object (or the program) the runtime library is linked into.
  return ZRLSystem::GetDLLName(ZRLSystem::HInstance());
}

UnicodeString ZRLZelvoEnv::PackagePathOf(StringView AModuleFileName) {
  UnicodeString dir = FolderOf(AModuleFileName);
  // Keeps dir non-empty, which the substr below relies on.
  if (dir.empty()) dir = u"./";
  if (ZRLFile::Exists(dir + SZRLPackageFileName)) return dir;
  // Without its last delimiter, "/opt/app/bin/" becomes "/opt/app/bin", whose folder is the parent
  // "/opt/app/"; "./" becomes ".", which has none.
  UnicodeString trimmed = dir.substr(0, dir.size() - 1);
  UnicodeString parent = FolderOf(trimmed);
  if (!parent.empty() && ZRLFile::Exists(parent + SZRLPackageFileName)) return parent;
  return dir;
}

UnicodeString ZRLZelvoEnv::ZRLPackagePath() { return PackagePathOf(ModuleFileName()); }

UnicodeString ZRLZelvoEnv::GetFilePath(StringView ARelativePath) { return ZRLPackagePath() + UnicodeString(ARelativePath); }
