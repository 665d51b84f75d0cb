// The national localization the module is built for.
#pragma once

#include "System.h"

struct CFxLocalization {
  enum TKind : uint8_t { lkCzech, lkSlovak, lkSwitzer };
  using TKindSet = uint8_t;  // bit (1 << kind)
  static constexpr TKindSet KindBit(TKind k) { return static_cast<TKindSet>(1u << k); }

  static TKind Kind();
  static UnicodeString Code();          // "CZ", "SK", "CH"
  static UnicodeString LanguageCode();  // "cs", "sk", "de"
  static int AnsiCodePage();            // 1250 (1252 for lkSwitzer)
  // "Unknown national localization %0:s" with Code: the text of the
  // assertion in the else branch of a case over the kinds.
  static UnicodeString UnknownLocalizationMessage();

  // The module is built for lkCzech. Tests of the other national variants
  // switch the kind; the shared ANSI encoding made at start-up stays.
  static void SetKind(TKind kind);
};

extern const char16_t* const ZvLocalizationCodes[3];
