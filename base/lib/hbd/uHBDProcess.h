// Starting a configured program without a shell: the command template is
// split into an argument vector, so nothing in a substituted file name can
// change which program runs or add arguments.
#pragma once

#include <vector>

#include "SysUtils.h"

// Splits at blanks and tabs; a double-quoted stretch belongs to the
// argument it is in and its quotes are removed ("" inside quotes is one
// quote character).
std::vector<UnicodeString> HBDSplitCommandLine(const UnicodeString& ACommand);

// Replaces, in one pass from left to right, "%1" by path + file name, "%2"
// by the path, "%3" by the file name, "%4" by the file name without its
// extension and "%5" by the extension without its dot. Substituted text is
// never scanned again.
UnicodeString HBDSubstituteFileParameters(const UnicodeString& ATemplate, const UnicodeString& APath,
                                          const UnicodeString& AFileName);

// Starts the program (looked up in PATH when the first argument has no
// slash) and waits until it ends. False when it could not be started;
// AExitCode, when given, gets the program's exit code (-1 for one ended by
// a signal or never started).
bool HBDSpawnAndWait(const std::vector<UnicodeString>& AArgs, int* AExitCode = nullptr);
