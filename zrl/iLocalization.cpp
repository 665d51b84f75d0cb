/*
 * Keeps the process-wide localization in one atomic value, Czech until SetKind stores another, and
 * derives the codes from it at each call.
 */
#include "iLocalization.h"

#include <atomic>

#include "SysUtils.h"

// Code() indexes this array with the kind's numeric value, so the order must follow TKind.
const char16_t* const ZvLocalizationCodes[3] = {u"CZ", u"SK", u"CH"};

static std::atomic<uint8_t> gKind{CFxLocalization::lkCzech};

CFxLocalization::TKind CFxLocalization::Kind() { return static_cast<TKind>(gKind.load(std::memory_order_relaxed)); }
void CFxLocalization::SetKind(TKind kind) { gKind.store(kind, std::memory_order_relaxed); }

UnicodeString CFxLocalization::Code() { return ZvLocalizationCodes[Kind()]; }

UnicodeString CFxLocalization::LanguageCode() {
  switch (Kind()) {
    case lkCzech:
      return u"cs";
    case lkSlovak:
      return u"sk";
    case lkSwitzer:
      return u"de";
  }
  ZRL_ASSERT_MSG(false, UnknownLocalizationMessage());
}

// Czech and Slovak share 1250.
int CFxLocalization::AnsiCodePage() { return Kind() == lkSwitzer ? 1252 : 1250; }

UnicodeString CFxLocalization::UnknownLocalizationMessage() {
  return Format(u"Unknown national localization %0:s", {Code()});
}
