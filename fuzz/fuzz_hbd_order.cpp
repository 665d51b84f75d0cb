// Payment-order XML from the host through the whole send of the module's
// driver, into a scratch folder: the domestic and foreign MultiCash files
// and pain.001. The first byte chooses the bank, the MultiCash version, the
// SEPA mode and the localization; the rest is the order.
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzOrderInput.h"
#include "FuzzSupport.h"
#include "UnitInit.h"
#include "iHBD.h"
#include "iLocalization.h"
#include "uHBDBanks.h"
#include "uHBDExports.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uSEPADriverServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  const std::string& dir = FuzzScratchDir("order");
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  TZvMultiCashDriver* driver = &FuzzOrderDriver();
  THBDParamsPtr settings = FuzzOrderSettings(pick, dir);
  // Orders of an odd length go through the rows in blocks of two on
  // several threads.
  CFxSEPADriverServices::SetRowBlock(size % 2 ? 2 : 0);
  // A third of the orders are read in parts of one or two rows on several
  // threads (a large order's road, never taken by an input this small
  // otherwise): the parts' reading of the rows' own bytes gets the input too.
  TZvHBDPaymentOrder::SetPartRows(size % 3 == 0 ? 1 + size % 2 : 0);
  TMemoryStream blob;
  HBDSaveParams(*settings, blob);
  CFxHBDExports::InitDriverProperties(driver, blob.Memory(), int32_t(blob.Size()));
  // A send that fails says why, in the driver's words.
  if (CFxHBDExports::SendPaymentOrder(driver, data + 1, int32_t(size - 1)) == 0) {
    const UnicodeString why = HBDParamStr(driver->Params(), HBDKey::ErrorMessage_NV, u"");
    if (Trim(why).empty() || !FuzzSaysWhyInItsOwnWords(why)) __builtin_trap();
  }
  // Each run starts from an empty folder: the daily sequence never runs out.
  FuzzEmptyDir(dir);
  return 0;
}
