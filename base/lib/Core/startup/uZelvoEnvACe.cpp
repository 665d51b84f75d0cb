#include "uZelvoEnvACe.h"

#include <sys/stat.h>

#include <cstdlib>

#include "Registry.h"
#include "iZRLFileUtils.h"
#include "iZRLZelvoEnv.h"
#include "uCoreFunc.h"

namespace {

const char16_t* const SCannotWriteRegistry = u"Nepodařilo se uložit hodnotu do registrů windows (%s)";

void WriteRegistryFlag(const UnicodeString& AName, bool AValue) {
  TRegistry reg;
  if (AValue) {
    if (!reg.OpenKey(SZvZelvoRegistryKey, true))
      throw EZvZelvoEnvACe(
          Format(SCannotWriteRegistry, {UnicodeString(u"HKEY_CURRENT_USER/") + SZvZelvoRegistryKey + u"/" + AName}));
    reg.WriteString(AName, u"1");
  } else if (reg.OpenKey(SZvZelvoRegistryKey, false)) {
    reg.DeleteValue(AName);
  }
}

}  // namespace

bool ZvReadEnvironmentFlag(const char* AName, bool& ADefined) {
  const char* v = getenv(AName);
  ADefined = v != nullptr && *v != '\0';
  return ADefined && std::string(v) != "0";
}

bool ZvReadRegistryFlag(const UnicodeString& AName) {
  TRegistry reg;
  return reg.OpenKey(SZvZelvoRegistryKey, false) && reg.ValueExists(AName) && reg.ReadString(AName) == u"1";
}

UnicodeString TZvZelvoEnvACe::GetExePath() {
  if (fExePath.empty()) {
    UnicodeString module = ZRLZelvoEnv::ModuleFileName();
    size_t slash = module.rfind(PathDelim);
    fExePath = slash == UnicodeString::npos ? UnicodeString() : module.substr(0, slash + 1);
  }
  return fExePath;
}

UnicodeString TZvZelvoEnvACe::GetLocalDir() {
  if (fLocalDir.empty()) {
    const char* v = getenv("LOCALDIR");
    if (v && *v) fLocalDir = ZvAddPathDelimiter(UTF8ToString(v));
  }
  return fLocalDir;
}

UnicodeString TZvZelvoEnvACe::LocalSubDir(StringView ASubPath) {
  UnicodeString local = GetLocalDir();
  return local.empty() ? local : local + UnicodeString(ASubPath);
}

UnicodeString TZvZelvoEnvACe::GetDevtoolsDir() { return LocalSubDir(u"devtools/"); }
UnicodeString TZvZelvoEnvACe::GetDefsDir_Export() { return LocalSubDir(u"defs/exports/"); }
UnicodeString TZvZelvoEnvACe::GetDefsDir_Report() { return LocalSubDir(u"defs/reports/"); }
UnicodeString TZvZelvoEnvACe::GetDefsDir_B2BExport() { return LocalSubDir(u"defs/b2bexports/"); }
UnicodeString TZvZelvoEnvACe::GetDefsDir_UserForms() { return LocalSubDir(u"defs/userforms/"); }

UnicodeString TZvZelvoEnvACe::GetDatabaseDir() {
  UnicodeString local = GetLocalDir();
  return local.empty() ? GetExePath() : local + u"db/";
}

bool TZvZelvoEnvACe::Exists(const UnicodeString& APath) { return ZRLFile::Exists(APath); }

bool TZvZelvoEnvACe::IsFromLocalDir(const UnicodeString& APath) {
  UnicodeString local = GetLocalDir();
  UnicodeString full = ZRLFile::GetFullPath(APath, u"");
  // Paths on this platform differ by letter case; the folder's trailing "/" keeps "/xy" out of "/x/".
  return full.size() >= local.size() && StringView(full).substr(0, local.size()) == StringView(local);
}

bool TZvZelvoEnvACe::GetIsDeveloper() {
  bool defined;
  bool value = ZvReadEnvironmentFlag("ZELVO_IS_DEVELOPER", defined);
  return defined ? value : ZvReadRegistryFlag(u"Development");
}

bool TZvZelvoEnvACe::GetIsSystemUser() {
  if (GetIsDeveloper()) return true;
  bool defined;
  bool value = ZvReadEnvironmentFlag("ZELVO_IS_SYSTEM_USER", defined);
  return defined ? value : ZvReadRegistryFlag(u"SystemUser");
}

bool TZvZelvoEnvACe::GetIsWageDeveloper() { return ZvReadRegistryFlag(u"WageDevelopment"); }
bool TZvZelvoEnvACe::GetIsSecretOle() { return ZvReadRegistryFlag(u"SecretOLE"); }

void TZvZelvoEnvACe::SetIsDeveloper(bool Value) { WriteRegistryFlag(u"Development", Value); }
void TZvZelvoEnvACe::SetIsSystemUser(bool Value) { WriteRegistryFlag(u"SystemUser", Value); }
void TZvZelvoEnvACe::SetIsSecretOle(bool Value) { WriteRegistryFlag(u"SecretOLE", Value); }
