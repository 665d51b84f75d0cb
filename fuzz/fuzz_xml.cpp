// Outside XML through the cursor document: any input either loads or
// raises the framework's parse error; what loads saves and loads again.
#include <cstdint>
#include <cstdlib>

#include "uXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes in(data, data + size);
  for (bool skip : {true, false}) {
    auto d = ZvCreateXMLDOMDocument();
    try {
      d->LoadFromBytes(in, skip);
    } catch (const EXMLDocError&) {
      continue;
    }
    TBytes out;
    d->SaveToBytes(out, 65001);
    auto again = ZvCreateXMLDOMDocument();
    try {
      again->LoadFromBytes(out, skip);
    } catch (const EXMLDocError&) {
      std::abort();  // our own output must always read back
    }
    d->SaveToBytes(out, 1200);
    (void)d->GetPreviewString();
  }
  return 0;
}
