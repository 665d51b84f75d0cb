// An environment extension for tests that only knows the developer flag.
#pragma once

#include "iZelvoEnvACe.h"
#include "uAppContext.h"

// Answers environment queries with empty paths and false, and keeps one piece of state, the
// developer flag, which the constructor sets and SetIsDeveloper can change during a test.
class TFakeEnvACe : public TZvApplicationContextExtension, public IZvZelvoEnvACe {
 public:
  explicit TFakeEnvACe(bool ADeveloper = false) : fDeveloper(ADeveloper) {
    // Makes the interface available under its IID, so the object can be found once it is
    // registered as an extension.
    Expose<IZvZelvoEnvACe>(IZvZelvoEnvACe::IID);
  }
  UnicodeString GetExePath() override { return {}; }
  UnicodeString GetLocalDir() override { return {}; }
  UnicodeString GetDevtoolsDir() override { return {}; }
  UnicodeString GetDefsDir_Export() override { return {}; }
  UnicodeString GetDefsDir_Report() override { return {}; }
  UnicodeString GetDefsDir_B2BExport() override { return {}; }
  UnicodeString GetDefsDir_UserForms() override { return {}; }
  UnicodeString GetDatabaseDir() override { return {}; }
  bool Exists(const UnicodeString&) override { return false; }
  bool IsFromLocalDir(const UnicodeString&) override { return false; }
  bool GetIsSystemUser() override { return false; }
  // The value is ignored, so GetIsSystemUser stays false; SetIsSecretOle does the same.
  void SetIsSystemUser(bool) override {}
  bool GetIsDeveloper() override { return fDeveloper; }
  void SetIsDeveloper(bool Value) override { fDeveloper = Value; }
  bool GetIsWageDeveloper() override { return false; }
  bool GetIsSecretOle() override { return false; }
  void SetIsSecretOle(bool) override {}

 private:
  bool fDeveloper;
};
