// The settings file ZELVO.CFG (and the run-after files, read by the same
// reader): any text must read without a crash, and a value or section name
// read back must be what some line of the text holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "iZelvoCfg.h"
#include "uLogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TZvMemIniFile ini;
  ini.SetText(UTF8ToString(bytes));
  UnicodeString text = UTF8ToString(bytes);
  for (const char16_t* section : {u"Logs", u"Client", u"OLE", u"a"}) {
    for (const char16_t* key : {u"Level", u"MaxLogSize", u"Target", u"x"}) {
      UnicodeString v = ini.ReadString(section, key, u"\x01");
      if (v != u"\x01" && !v.empty() && text.find(v) == UnicodeString::npos) __builtin_trap();
      ini.ReadInteger(section, key, 0);
      ZvParseLogTargets(v, 0);
    }
  }
  // Every section name listed is one the text holds, and it is found.
  for (const UnicodeString& name : ini.SectionNames())
    if (!ini.SectionExists(name) || text.find(name) == UnicodeString::npos) __builtin_trap();
  int32_t n;
  ZvIniTryStrToInt(text, n);
  return 0;
}
