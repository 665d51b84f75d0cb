// The environment extension: folders of the installation and user flags.
#pragma once

#include "iAppContext.h"

// Gives the installation's folders as texts, answers questions about a path, and holds flags about
// the user. The folders are read-only here, while some flags can also be set, so their value may
// change between two calls and should be asked for when needed.
struct IZvZelvoEnvACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xE13ABA32, 0x1328, 0x4AFA, {0xB2, 0x1D, 0x43, 0x8A, 0xD0, 0x54, 0xC0, 0xA5}};
  virtual UnicodeString GetExePath() = 0;
  virtual UnicodeString GetLocalDir() = 0;
  virtual UnicodeString GetDevtoolsDir() = 0;
  virtual UnicodeString GetDefsDir_Export() = 0;
  virtual UnicodeString GetDefsDir_Report() = 0;
  virtual UnicodeString GetDefsDir_B2BExport() = 0;
  virtual UnicodeString GetDefsDir_UserForms() = 0;
  virtual UnicodeString GetDatabaseDir() = 0;
  virtual bool Exists(const UnicodeString& APath) = 0;
  virtual bool IsFromLocalDir(const UnicodeString& APath) = 0;
  virtual bool GetIsSystemUser() = 0;
  virtual void SetIsSystemUser(bool Value) = 0;
  virtual bool GetIsDeveloper() = 0;
  virtual void SetIsDeveloper(bool Value) = 0;
  // Has no setter here, unlike the other three flags.
  virtual bool GetIsWageDeveloper() = 0;
  virtual bool GetIsSecretOle() = 0;
  virtual void SetIsSecretOle(bool Value) = 0;
};
