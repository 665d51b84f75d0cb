// Switches on the command line of the process that hosts the framework.
// A parameter is a switch when it has at least two characters and starts
// with "--", "-" or "/"; the switch's name is the rest after that prefix.
#pragma once

#include <vector>

#include "SysUtils.h"

// The process's parameters, parameter 0 being the program; read once from
// /proc/self/cmdline unless set by ZvSetCmdLineParams.
const std::vector<UnicodeString>& ZvCmdLineParams();
// Replaces the parameters (tests); an empty list goes back to the process's.
void ZvSetCmdLineParams(std::vector<UnicodeString> params);

bool ZvFindCmdLineSwitch(StringView ASwitch);
// The text after the switch's first characters that equal ASwitch (one
// leading ":" or "=" dropped); empty when no switch starts with ASwitch.
UnicodeString ZvGetCmdLineSwitchValue(StringView ASwitch);

// Splits a command line into words at blanks, tabs and line ends; a
// double-quoted stretch belongs to the word it stands in ("a\"b c\"d" is
// one word "ab cd"), two quotes inside it stand for one.
std::vector<UnicodeString> ZvSplitCommandLine(const UnicodeString& ACommand);

// Parameters 1 and following joined by blanks, masked as
// ZvMaskSecretArguments masks them.
UnicodeString ZvCmdLineLogText();
// The arguments as a log may show them: the value of every switch or key
// whose name holds "password", "passphrase", "pwd", "secret", "token",
// "key", "apikey", "heslo" or "pin" (any case) becomes "***", in every
// form: "-n v" (a secret switch with no value after "=" or ":" hides the
// next argument), "-n=v", "-n:v", "-nVALUE", "--prop N=v", a bare "N=v",
// and such switches inside a value that carries a command line
// ("RunAfterExport=/bin/true --password=v"). A "/" starts a switch only
// where no further "/" follows in its name. The one masking of arguments.
std::vector<UnicodeString> ZvMaskSecretArguments(const std::vector<UnicodeString>& AArgs);
// Whether a key or input of that name carries a secret ("password",
// "passphrase", "pwd", "secret" or "token", any case), and the text shown
// in place of its value.
bool ZvIsSecretName(StringView AName);
inline constexpr const char16_t* SZvSecretMask = u"***";
// Writes the command line (masked) and the framework's folders to the system log.
void ZvLogCmdLineParams();
void ZvLogAdditionalInfo();

inline constexpr const char16_t* SZvCmdLineLogged = u"Aplikace byla spuštěna z příkazové řádky s těmito parametry: %s";

// Help on the host program's switches: name, description, syntax, and a
// sample value that follows the program's file name in an example.
struct TZvCmdLineSwitchHelp {
  const char16_t* Name;
  const char16_t* Description;
  const char16_t* Syntax;
  const char16_t* Sample;
};
const std::vector<TZvCmdLineSwitchHelp>& ZvCmdLineSwitchHelp();
// The example command line of a row: the program's file name, a blank, the sample.
UnicodeString ZvCmdLineSwitchExample(const TZvCmdLineSwitchHelp& row);
