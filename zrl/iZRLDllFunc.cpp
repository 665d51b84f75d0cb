#include "iZRLDllFunc.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {
// One text for the process, written on the thread that loads libraries.
UnicodeString& LastError() {
  static UnicodeString s;
  return s;
}
}  // namespace

HMODULE ZRLDllFunc::LoadLibrary(const UnicodeString& ALibFileName) {
  LastError().clear();
  std::string name = U8(ALibFileName);
  void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h) return reinterpret_cast<HMODULE>(h);
  const char* err = ::dlerror();
  // A file that is there but does not load is a bad image; anything else
  // is a module that could not be found.
  struct stat st {};
  bool present = name.find('/') != std::string::npos && ::stat(name.c_str(), &st) == 0;
  int code = present ? ZRL_ERROR_BAD_EXE_FORMAT : ZRL_ERROR_MOD_NOT_FOUND;
  UnicodeString msg = err ? U16(err) : UnicodeString(u"The specified module could not be found.");
  if (present && !err) msg = u"%1 is not a valid shared library.";
  msg += u' ';
  UnicodeString text = Format(u"%0:s(err.code %1:d)", {msg, code});
  LastError() = StringReplace(text, u"%1", ALibFileName, rfReplaceAll);
  return 0;
}

void* ZRLDllFunc::GetProcAddress(HMODULE ALib, const UnicodeString& AProcName) {
  if (!ALib) return nullptr;
  return ::dlsym(reinterpret_cast<void*>(ALib), U8(AProcName).c_str());
}

bool ZRLDllFunc::FreeLibrary(HMODULE ALib) { return ALib && ::dlclose(reinterpret_cast<void*>(ALib)) == 0; }

UnicodeString ZRLDllFunc::GetLoadErrorString() { return LastError(); }
