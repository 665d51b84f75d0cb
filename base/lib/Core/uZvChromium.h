// The browser control the framework's forms place: the language, the
// code page, the find dialog, the load-error log and the page scripts'
// calls of the user's library scripts.
#pragma once

#include <functional>

#include "uZALChromium.h"

struct IZvContext;

using TZvOnGetContextEvent = std::function<IRef<IZvContext>(TObject* Sender)>;

// The Accept-Language header for a user-interface language.
UnicodeString ZvChromiumAcceptLanguage(const UnicodeString& ALanguage);

class TZvChromium : public TZALChromium {
 public:
  // The session context in which page scripts run.
  TZvOnGetContextEvent OnGetContext;
  // The control's form as a contextual object (none: no form).
  std::function<IRef<IInterface>()> GetParentForm;

  std::unique_ptr<TFindDialog> CreateFindDialog() override;
  int GetCodePage() override;
  UnicodeString GetAcceptLanguage() override;
  // Writes "<text> (code: <code>) error occurred while loading <address>
  // page" to the log "HTTP"; the address without its query and fragment,
  // which may carry tokens.
  void DoLoadError(int AErrorCode, const UnicodeString& AFailedUrl, const UnicodeString& AErrorText) override;
};
