// Outside JSON through the parser: any input either gives a value (or none)
// or raises the parse failure; what parses prints and parses back to the
// same text, escaped or not, indented or not.
#include <cstdint>
#include <cstdlib>

#include "iJSONSuperObjectFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes in(data, data + size);
  for (int mode = 0; mode < 3; ++mode) {
    IRef<IZvJSONSuperObject> v;
    try {
      v = CFxJSONSuperObjectFactory::ParseBytes(in, mode != 1, true, mode == 2 ? &TEncoding::UTF8() : nullptr);
    } catch (const Exception&) {
      continue;
    }
    if (!v) continue;
    UnicodeString plain = v->AsJson(false, false);
    for (bool indent : {false, true}) {
      UnicodeString text = v->AsJson(indent, true);
      auto again = CFxJSONSuperObjectFactory::ParseString(text.c_str(), true);
      if (!again || again->AsJson(false, false) != plain) std::abort();
    }
    (void)v->AsString();
    (void)v->AsInteger();
    (void)v->AsCurrency();
    (void)v->Clone()->CalcSize(true, false);
  }
  return 0;
}
