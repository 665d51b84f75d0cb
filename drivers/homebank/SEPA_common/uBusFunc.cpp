/*
 * Looks up the symbol rules by the current localization kind at each call, and computes the check
 * digit independently of that kind. The three switches must stay in step: a new kind needs a case
 * in each.
 */
#include "uBusFunc.h"

#include "SysUtils.h"
#include "iLocalization.h"

namespace {

// An unknown kind fails the consistency check; when checks do not stop the
// program the Czech answers stand.
[[noreturn]] void UnknownLocalization(int ALine) {
  ZRLAssertFailed(CFxLocalization::UnknownLocalizationMessage(), __FILE__, ALine);
}

}  // namespace

bool CFxVarSymbol::AllowNumericOnly() {
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
    case CFxLocalization::lkSlovak:
      return true;
    case CFxLocalization::lkSwitzer:
      return false;
  }
  UnknownLocalization(__LINE__);
}

int CFxVarSymbol::FieldMaxLength() {
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
    case CFxLocalization::lkSlovak:
      return 10;
    case CFxLocalization::lkSwitzer:
      return 30;
  }
  UnknownLocalization(__LINE__);
}

// Covers one character only; the length limit comes separately from FieldMaxLength.
UnicodeString CFxVarSymbol::FieldValidChars() {
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
    case CFxLocalization::lkSlovak:
      return u"[0-9]";
    case CFxLocalization::lkSwitzer:
      return u"[a-zA-Z0-9-]";
  }
  UnknownLocalization(__LINE__);
}

UnicodeString CFxVarSymbol::GetCheckDigitModulo10Recursive(const UnicodeString& ARefernenceNr) {
  static constexpr int kTable[10] = {0, 9, 4, 6, 8, 2, 7, 1, 3, 5};
  int carry = 0;
  bool any = false;
  for (Char c : ARefernenceNr) {
    if (c == u' ' || c == u'\t') continue;
    if (c < u'0' || c > u'9') return UnicodeString();
    // For "12" the carry goes 0, kTable[1] = 9, kTable[(9 + 2) % 10] = 9, giving check digit 1.
    carry = kTable[(carry + (c - u'0')) % 10];
    any = true;
  }
  // "0" also leaves a carry of 0, so only the flag tells a blank reference apart.
  if (!any) return UnicodeString();
  // The outer modulo turns 10 into 0 when the carry is 0, keeping the result one digit.
  return UnicodeString(1, Char(u'0' + (10 - carry) % 10));
}
