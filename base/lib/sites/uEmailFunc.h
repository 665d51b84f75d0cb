// Names shared by the e-mail units: the framework log they write to and
// the program of the desktop's mail composer.
#pragma once

inline constexpr const char16_t* SZvEmailLogName = u"Email";
inline constexpr const char16_t* SZvDesktopMailProgram = u"xdg-email";
