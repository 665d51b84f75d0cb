// The multi-choice texts rolls give for several records: items separated
// by commas, an item holding a comma or an apostrophe written in
// apostrophes with inner apostrophes doubled.
#pragma once

#include "SysUtils.h"

class TZvRegEx;

struct ZALToken {
  // Takes the first item off AText and answers it (dequoted); nothing
  // found: "" with AText as it was. A rest of only blanks, commas and
  // apostrophes is dropped. ARegEx is the caller's to reuse (nullptr: one
  // of the call's own).
  static UnicodeString GetTokenFromMultiChoiceText(UnicodeString& AText, TZvRegEx* ARegEx = nullptr);
  // Each item once, in sorted order (letter case ignored), with "(n)"
  // after an item seen n > 1 times; items joined by "; ".
  static UnicodeString CompactTokenedMultiChoiceString(const UnicodeString& AString);
};
