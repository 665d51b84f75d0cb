// The browser control the framework's forms place: the language, the
// code page, the find dialog, the load-error log and the page scripts'
// calls of the user's library scripts.
#pragma once

#include <functional>

#include "uZALChromium.h"

struct IZvContext;

using TZvOnGetContextEvent = std::function<IRef<IZvContext>(TObject* Sender)>;

class TZvWriter;
class Variant;

// The script and function of a page's call reference "Script.Function":
// trailing dots are cut, the text after the last dot is the function and
// the text before it (again without trailing dots) the script; without a
// dot all of it is the function.
void ZvSplitScriptReference(const UnicodeString& AReference, UnicodeString& AScript, UnicodeString& AFunction);
// One value of a bridge answer: a text, an integer (its smallest form), a
// number, a Boolean, empty (vaNil) or null; an array cannot be written
// ("Stream write error").
void ZvWriteBridgeValue(TZvWriter& AWriter, const Variant& AValue);
// The script's parameters: the context's handle, then the page's
// arguments from index 2 on (Booleans, integers, numbers, texts; any
// other kind stays empty).
Variant ZvBridgeScriptParams(int64_t AContextHandle, const TZALValueList& AArgs);

// The Accept-Language header for a user-interface language.
UnicodeString ZvChromiumAcceptLanguage(const UnicodeString& ALanguage);

class TZvChromium : public TZALChromium {
 public:
  // The session context in which page scripts run.
  TZvOnGetContextEvent OnGetContext;
  // The control's form (none: it sits on no form); its context serves
  // when OnGetContext gives none.
  std::function<IRef<IInterface>()> GetParentForm;

  std::unique_ptr<TZvBrowserFindDialog> CreateFindDialog() override;
  int GetCodePage() override;
  UnicodeString GetAcceptLanguage() override;
  // Writes "<text> (code: <code>) error occurred while loading <address>
  // page" to the log "HTTP"; the address without its query and fragment,
  // which may carry tokens.
  void DoLoadError(int AErrorCode, const UnicodeString& AFailedUrl, const UnicodeString& AErrorText) override;

 protected:
  // Runs the library script's function that the page names (argument 1,
  // "Script.Function") with the context's handle and the page's further
  // arguments; the answer is its result, or the exception marker with the
  // reason the call was not run.
  void DoScriptCall(const TZALValueList& AArgs, TZvWriter& AWriter, const UnicodeString& AName) override;
};
