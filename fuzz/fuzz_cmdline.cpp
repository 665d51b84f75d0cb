// Command lines from the settings: splitting them into arguments must
// never crash, and quoting each argument must give them back unchanged.
// The same line split as the driver splits a settings value, and masked as
// the log shows it: one masked word for each word, and the value of every
// "--password=" hidden.
#include <cstddef>
#include <cstdint>

#include "aRunConsts.h"
#include "iZRLSystem.h"

namespace {

void CheckMasking(const UnicodeString& ALine) {
  const std::vector<UnicodeString> words = ZvSplitCommandLine(ALine);
  const std::vector<UnicodeString> masked = ZvMaskSecretArguments(words);
  if (masked.size() != words.size()) __builtin_trap();
  const UnicodeString password = u"--password=", hidden = SZvSecretMask;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].size() <= password.size() || words[i].compare(0, password.size(), password) != 0) continue;
    if (masked[i] != hidden && masked[i] != password + hidden) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnicodeString line(size / 2, u'\0');
  for (size_t i = 0; i < line.size(); ++i) line[i] = Char(data[2 * i] | data[2 * i + 1] << 8);
  CheckMasking(line);
  std::vector<UnicodeString> args;
  try {
    args = ZRLSystem::SplitCommandLine(line);
  } catch (const Exception&) {
    return 0;
  }
  UnicodeString again;
  for (const auto& a : args) again += ZRLSystem::QuoteArgument(a) + u" ";
  if (ZRLSystem::SplitCommandLine(again) != args) __builtin_trap();
  return 0;
}
