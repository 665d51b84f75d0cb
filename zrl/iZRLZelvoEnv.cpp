#include "iZRLZelvoEnv.h"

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
  // The address of this very function lies in the shared object (or the
  // program) the runtime library is linked into.
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&ZRLZelvoEnv::ModuleFileName), &info) || !info.dli_fname) return {};
  char real[PATH_MAX];
  if (::realpath(info.dli_fname, real)) return U16(real);
  return U16(info.dli_fname);
}

UnicodeString ZRLZelvoEnv::PackagePathOf(StringView AModuleFileName) {
  UnicodeString dir = FolderOf(AModuleFileName);
  if (dir.empty()) dir = u"./";
  if (ZRLFile::Exists(dir + SZRLPackageFileName)) return dir;
  UnicodeString trimmed = dir.substr(0, dir.size() - 1);
  UnicodeString parent = FolderOf(trimmed);
  if (!parent.empty() && ZRLFile::Exists(parent + SZRLPackageFileName)) return parent;
  return dir;
}

UnicodeString ZRLZelvoEnv::ZRLPackagePath() { return PackagePathOf(ModuleFileName()); }

UnicodeString ZRLZelvoEnv::GetFilePath(StringView ARelativePath) { return ZRLPackagePath() + UnicodeString(ARelativePath); }
