// The user's registry file as the platform reads it: any bytes as the
// file, then the keys and values it names looked up, and a value written.
// The write replaces the file whole, and every value read before it reads
// the same afterwards (the escapes of the file survive the round trip).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "FuzzScratch.h"
#include "Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = FuzzScratchDir("registry");
  static const bool pointed = (TRegistry::SetFolder(UTF8ToString(dir)), true);
  (void)pointed;
  std::ofstream(dir + "registry", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::tuple<UnicodeString, UnicodeString, UnicodeString>> seen;
  UnicodeString firstKey;
  TRegistry reg;
  bool open = false;
  UnicodeString key;
  for (size_t at = 0; at < text.size() && seen.size() < 64;) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      key = UTF8ToString(std::string(line.substr(1, line.size() - 2)));
      (void)reg.KeyExists(key);
      open = reg.OpenKey(key, false);
      if (open && firstKey.empty()) firstKey = key;
      continue;
    }
    const size_t eq = line.find('=');
    if (!open || eq == std::string_view::npos) continue;
    const UnicodeString name = UTF8ToString(std::string(line.substr(0, eq)));
    if (reg.ValueExists(name)) seen.emplace_back(key, name, reg.ReadString(name));
  }
  if (!firstKey.empty() && reg.OpenKey(firstKey, false)) {
    const UnicodeString written = u"a=b\n[c]\\\r\x1F\u010D";
    try {
      reg.WriteString(u"Olvar fuzz", written);
    } catch (const Exception&) {
      return 0;
    }
    if (reg.ReadString(u"Olvar fuzz") != written) __builtin_trap();
    for (const auto& [k, n, v] : seen) {
      if (!reg.OpenKey(k, false)) __builtin_trap();
      if (SameText(n, u"Olvar fuzz")) continue;
      if (reg.ReadString(n) != v) __builtin_trap();
    }
  }
  return 0;
}
