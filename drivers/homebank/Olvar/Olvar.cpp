// The thirteen exports: each forwards to the module's one driver object.
#include "iHBDExports.h"
#include "UnitInit.h"
#include "uHBDDriver.h"
#include "uHBDExports.h"

// The entry (ModuleEntry.cpp) is linked after every library so that its
// load hook runs once all of their static objects exist; it calls these,
// and this reference makes sure the linker keeps them.
__attribute__((used)) static void (*const kEntryProcs[])() = {InitializeUnits, FinalizeUnits};

int32_t GetDriverName(char16_t* ABuffer, int32_t ASize) { return CFxHBDExports::GetDriverName(ZvHBDDriver(), ABuffer, ASize); }
void GetDriverID(TGUID* AID) { CFxHBDExports::GetDriverID(ZvHBDDriver(), AID); }
int32_t GetBankInfo() { return CFxHBDExports::GetBankInfo(ZvHBDDriver()); }
int32_t GetSupportedStructureID() { return CFxHBDExports::GetSupportedStructureID(ZvHBDDriver()); }
int32_t InitDriverProperties(const uint8_t* ABytes, int32_t ACount) {
  return CFxHBDExports::InitDriverProperties(ZvHBDDriver(), ABytes, ACount);
}
int32_t EditProperties() { return CFxHBDExports::EditProperties(ZvHBDDriver()); }
int32_t GetPropertiesSize() { return CFxHBDExports::GetPropertiesSize(ZvHBDDriver()); }
int32_t GetPropertiesData(uint8_t* ABuffer, int32_t ACapacity) {
  return CFxHBDExports::GetPropertiesData(ZvHBDDriver(), ABuffer, ACapacity);
}
int32_t SendPaymentOrder(const uint8_t* ABytes, int32_t ACount) {
  return CFxHBDExports::SendPaymentOrder(ZvHBDDriver(), ABytes, ACount);
}
int32_t ReceiveBankStatement() { return CFxHBDExports::ReceiveBankStatement(ZvHBDDriver()); }
int32_t GetReceivedData(uint8_t* ABuffer, int32_t ACapacity) {
  return CFxHBDExports::GetReceivedData(ZvHBDDriver(), ABuffer, ACapacity);
}
int32_t GetWhoIsWho() { return CFxHBDExports::GetWhoIsWho(ZvHBDDriver()); }
int32_t SetExtraProperty(const char16_t* AName, const char16_t* AValue) {
  return CFxHBDExports::SetExtraProperty(ZvHBDDriver(), AName, AValue);
}
