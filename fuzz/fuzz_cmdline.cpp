// Command lines from the settings: splitting them into arguments must
// never crash, and quoting each argument must give them back unchanged.
#include <cstddef>
#include <cstdint>

#include "iZRLSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnicodeString line(size / 2, u'\0');
  for (size_t i = 0; i < line.size(); ++i) line[i] = Char(data[2 * i] | data[2 * i + 1] << 8);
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
