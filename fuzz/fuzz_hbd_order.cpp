// Payment-order XML from the host: parse and read it into the order
// object, as SendPaymentOrder does.
#include <cstddef>
#include <cstdint>

#include "UnitInit.h"
#include "uHBDObj.h"
#include "uXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  try {
    IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
    doc->LoadFromBytes(TBytes(data, data + size), true);
    TZvHBDPaymentOrder order;
    order.LoadFromXML(doc);
  } catch (const std::exception&) {
  }
  return 0;
}
