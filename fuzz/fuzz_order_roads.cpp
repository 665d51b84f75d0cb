// Payment-order XML from the host read on every road the send may take,
// against the plain one: the whole document parsed, the order read from its
// tree. The driver's road reads the rows from the bytes as the parser ends
// them, in one pass, or in parts of one, two or five rows on several
// threads (a large order's road, taken here however small the order): each
// must give the plain road's rows, field by field with their user fields,
// or its refusal with the same text; the parts must also leave the one
// pass's header document. The first difference stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "OrderRoadsSupport.h"
#include "UnitInit.h"

namespace {
void Differs(const std::string& ARoad, const std::string& AExpected, const std::string& AOther) {
  std::fprintf(stderr, "road %s differs\nexpected: %.600s\nread:     %.600s\n", ARoad.c_str(), AExpected.c_str(),
               AOther.c_str());
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  const std::string xml(reinterpret_cast<const char*>(data), size);
  const std::string plain = OrderReadWhole(xml);
  const std::string rows = OrderReadInParts(xml, SIZE_MAX, false);
  if (rows != plain) Differs("of the rows read while parsing", plain, rows);
  const std::string onePass = OrderReadInParts(xml, SIZE_MAX);
  for (const size_t part : {size_t(1), size_t(2), size_t(5)}) {
    const std::string inParts = OrderReadInParts(xml, part);
    if (inParts != onePass) Differs("in parts of " + std::to_string(part) + " rows", onePass, inParts);
  }
  return 0;
}
