// The environment extension: the module's own folder, the optional local
// folder named by LOCALDIR with its standard subfolders, and the per-user
// flags from the environment and the per-user key
// "\Software\Kvor Software\Zelvo". In this module the flags unlock
// diagnostics only (developer tools, a forced look).
#pragma once

#include "iZelvoEnvACe.h"
#include "uAppContext.h"

inline constexpr const char16_t* SZvZelvoRegistryKey = u"\\Software\\Kvor Software\\Zelvo";

ZRL_DECLARE_EXCEPTION(EZvZelvoEnvACe, Exception);

class TZvZelvoEnvACe : public TZvApplicationContextExtension, public virtual IZvZelvoEnvACe {
 public:
  TZvZelvoEnvACe() { Expose<IZvZelvoEnvACe>(); }

  UnicodeString GetExePath() override;
  UnicodeString GetLocalDir() override;
  UnicodeString GetDevtoolsDir() override;
  UnicodeString GetDefsDir_Export() override;
  UnicodeString GetDefsDir_Report() override;
  UnicodeString GetDefsDir_B2BExport() override;
  UnicodeString GetDefsDir_UserForms() override;
  UnicodeString GetDatabaseDir() override;
  bool Exists(const UnicodeString& APath) override;
  // Without a local folder every path counts as coming from it.
  bool IsFromLocalDir(const UnicodeString& APath) override;
  bool GetIsSystemUser() override;
  void SetIsSystemUser(bool Value) override;
  // Any value of ZELVO_IS_DEVELOPER but "0" makes a developer; a variable
  // that is not defined, or defined empty, leaves it to the registry value.
  bool GetIsDeveloper() override;
  void SetIsDeveloper(bool Value) override;
  bool GetIsWageDeveloper() override;
  bool GetIsSecretOle() override;
  void SetIsSecretOle(bool Value) override;

 private:
  UnicodeString LocalSubDir(StringView ASubPath);
  UnicodeString fExePath;
  UnicodeString fLocalDir;
};

// The flag of an environment variable: false in ADefined when it is not
// defined or empty; otherwise true unless the text is exactly "0".
bool ZvReadEnvironmentFlag(const char* AName, bool& ADefined);
// The per-user registry flag: only the text "1" is true.
bool ZvReadRegistryFlag(const UnicodeString& AName);
