#include "uHBDProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "aRunConsts.h"

extern char** environ;

std::vector<UnicodeString> HBDSplitCommandLine(const UnicodeString& ACommand) { return ZvSplitCommandLine(ACommand); }

UnicodeString HBDSubstituteFileParameters(const UnicodeString& ATemplate, const UnicodeString& APath,
                                          const UnicodeString& AFileName) {
  const size_t dot = AFileName.find_last_of(u'.');
  const UnicodeString base = dot == UnicodeString::npos ? AFileName : AFileName.substr(0, dot);
  const UnicodeString ext = dot == UnicodeString::npos ? UnicodeString() : AFileName.substr(dot + 1);
  UnicodeString out;
  for (size_t i = 0; i < ATemplate.size(); ++i) {
    const Char c = ATemplate[i];
    if (c == u'%' && i + 1 < ATemplate.size() && ATemplate[i + 1] >= u'1' && ATemplate[i + 1] <= u'5') {
      UnicodeString value;
      switch (ATemplate[++i]) {
        case u'1': value = APath + AFileName; break;
        case u'2': value = APath; break;
        case u'3': value = AFileName; break;
        case u'4': value = base; break;
        case u'5': value = ext; break;
      }
      // The names come from the bank folder, where anyone may put a file:
      // one that would begin the argument with "-" reaches the program as
      // a path, never as an option.
      if (out.empty() && ATemplate[i] != u'5' && !value.empty() && value[0] == u'-') out += u"./";
      out += value;
    } else {
      out += c;
    }
  }
  return out;
}

bool HBDSpawnAndWait(const std::vector<UnicodeString>& AArgs, int* AExitCode) {
  if (AExitCode) *AExitCode = -1;
  if (AArgs.empty() || AArgs[0].empty()) return false;
  std::vector<std::string> args;
  args.reserve(AArgs.size());
  for (const UnicodeString& a : AArgs) args.push_back(StringToUTF8(a));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (AExitCode && WIFEXITED(status)) *AExitCode = WEXITSTATUS(status);
  // posix_spawnp may report a missing program only through the child's
  // exit status 127.
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}
