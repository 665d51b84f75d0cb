// Shows the errors the project reports to its extensions in a stop-type
// message box, while the process has a user.
#pragma once

#include "uProjectExtension.h"

class TZvMessageBoxWhenErrorProject : public TZvProjectExtension {
 protected:
  void DoOnError(const IRef<IZvProject>& AProject, const std::exception* E, const UnicodeString& AMessage) override;
  void DoOnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                              const UnicodeString& AMessage) override;
  virtual void ShowErrorMessage(const IRef<IZvProject>& AProject, const UnicodeString& AMessage);
};
