// Module entry and exports. Until the driver object is wired in, every
// export answers its failure result.
#include "iHBDExports.h"

int32_t GetDriverName(char16_t*, int32_t) { return 0; }
void GetDriverID(TGUID* AID) {
  if (AID) *AID = TGUID{};
}
int32_t GetBankInfo() { return 0; }
int32_t GetSupportedStructureID() { return 0; }
int32_t InitDriverProperties(const uint8_t*, int32_t) { return 0; }
int32_t EditProperties() { return 0; }
int32_t GetPropertiesSize() { return 0; }
int32_t GetPropertiesData(uint8_t*, int32_t) { return 0; }
int32_t SendPaymentOrder(const uint8_t*, int32_t) { return 0; }
int32_t ReceiveBankStatement() { return 0; }
int32_t GetReceivedData(uint8_t*, int32_t) { return 0; }
int32_t GetWhoIsWho() { return 0; }
int32_t SetExtraProperty(const char16_t*, const char16_t*) { return 0; }
