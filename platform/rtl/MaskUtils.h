// Edit masks in the platform's syntax: "mask;save;blank". The mask's
// characters: L/l a letter, A/a a letter or digit, C/c any character,
// 0/9 a digit, # a digit or sign (upper case: required, lower case and 9
// and #: optional); > upper-cases and < lower-cases what follows, <> stops
// that; \ takes the next character literally; ! aligns the text to the
// right (leading optional positions stay blank); : and / stand for the
// time and date separators; _ is a blank literal; anything else is a
// literal. Field 2 "0" means the literals are not saved with the text
// (FormatMaskText then puts them in); field 3 is the blank character.
#pragma once

#include "SysUtils.h"

inline constexpr Char kDefaultBlank = u'_';

// The mask part (field 1), whether literals are saved (field 2 is not
// "0") and the blank character (field 3, kDefaultBlank when absent).
UnicodeString MaskGetMask(StringView EditMask);
bool MaskGetMaskSave(StringView EditMask);
Char MaskGetMaskBlank(StringView EditMask);

// The text as the mask shows it; positions without a character of the
// text show a blank.
UnicodeString FormatMaskText(StringView EditMask, StringView Value);
