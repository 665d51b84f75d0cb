/*
 * Supplies the browser control with its find dialog, code page and accept-language header, and
 * logs failed page loads before the base class handles them.
 */
#include "uZvChromium.h"

#include "iLocalization.h"
#include "iZRLProperties.h"
#include "uLogs.h"
#include "uZvFindDialog.h"

UnicodeString ZvChromiumAcceptLanguage(const UnicodeString& ALanguage) {
  static const std::pair<const char16_t*, const char16_t*> table[] = {
      {u"cs", u"cs, sk;q=0.9, en;q=0.8"},
      {u"sk", u"sk, cs;q=0.9, en;q=0.8"},
      {u"en", u"en, cs;q=0.1, sk;q=0.1"},
      {u"de", u"de, cs;q=0.1, sk;q=0.1"},
  };
  // Case does not matter, so "CS" finds the "cs" entry; a language outside the table gets plain
  // "en" without fallbacks.
  for (auto& [lang, header] : table)
    if (CompareText(ALanguage, lang) == 0) return header;
  return u"en";
}

std::unique_ptr<TFindDialog> TZvChromium::CreateFindDialog() { return std::make_unique<TZvFindDialog>(this); }

int TZvChromium::GetCodePage() { return CFxLocalization::AnsiCodePage(); }

UnicodeString TZvChromium::GetAcceptLanguage() { return ZvChromiumAcceptLanguage(CFxUserLang::UserLanguage()); }

void TZvChromium::DoLoadError(int AErrorCode, const UnicodeString& AFailedUrl, const UnicodeString& AErrorText) {
  UnicodeString url = AFailedUrl;
  // Cuts at whichever mark comes first: "page?x=1#top" is logged as "page". The base class still
  // receives the full address, even when there is no log.
  const size_t cut = url.find_first_of(u"?#");
  if (cut != UnicodeString::npos) url.resize(cut);
  if (TZvCustomLog* log = ZvLogByName(u"HTTP"))
    log->WriteEventFmt(logWarning, u"%2:s (code: %1:d) error occurred while loading %0:s page",
                       {url, AErrorCode, AErrorText});
  TZALChromium::DoLoadError(AErrorCode, AFailedUrl, AErrorText);
}
