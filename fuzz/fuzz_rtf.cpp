// Rich text from data: any bytes must read into some document (damaged
// input ends it early), never crash, loop or grow without a bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZvRtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string rtf(reinterpret_cast<const char*>(data), size);
  TZvRichDocument doc = ZvReadRtf(rtf);
  (void)doc.Text();
  return 0;
}
