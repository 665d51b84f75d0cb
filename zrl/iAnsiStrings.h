// ANSI strings of the framework: every one is Windows-1250 text, whatever
// the system's own code page is.
#pragma once

#include "System.h"

// Bytes of code page 1250.
using TZvAnsiString = AnsiString;

TZvAnsiString ZvAnsiString(StringView s);
UnicodeString ZvAnsiToString(std::string_view s);

// Unit initialization: fixes the process default code page at 1250.
void iAnsiStrings_Initialize();
