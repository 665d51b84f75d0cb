// The thirteen exports: each forwards to the module's one driver object.
// Their declarations are the public header's, so the two cannot drift.
#include <cstddef>

#include "ModuleEntry.h"
#include "UnitInit.h"
#include "olvar/hbd.h"
#include "uHBDDriver.h"
#include "uHBDExports.h"

// The public record and the framework's identifier are the same 16 bytes.
static_assert(sizeof(OlvarGUID) == sizeof(TGUID) && offsetof(OlvarGUID, Data4) == offsetof(TGUID, D4),
              "the public identifier record differs from the framework's");

// The entry (ModuleEntry.cpp) is linked after every library so that its
// load hook runs once all of their static objects exist; it calls these,
// and this reference makes sure the linker keeps them.
__attribute__((used)) static void (*const kEntryProcs[])() = {InitializeUnits, FinalizeUnits};

// The driver object while the module is attached; nil otherwise, so that
// after a failed start every export answers its failure result.
static TZvHBDDriver* Driver() { return OlvarModuleReady() ? ZvHBDDriver() : nullptr; }

int32_t GetDriverName(OlvarChar16* ABuffer, int32_t ASize) {
  return CFxHBDExports::GetDriverName(Driver(), ABuffer, ASize);
}
void GetDriverID(OlvarGUID* AID) { CFxHBDExports::GetDriverID(Driver(), reinterpret_cast<TGUID*>(AID)); }
int32_t GetBankInfo() { return CFxHBDExports::GetBankInfo(Driver()); }
int32_t GetSupportedStructureID() { return CFxHBDExports::GetSupportedStructureID(Driver()); }
int32_t InitDriverProperties(const uint8_t* ABytes, int32_t ACount) {
  return CFxHBDExports::InitDriverProperties(Driver(), ABytes, ACount);
}
int32_t EditProperties() { return CFxHBDExports::EditProperties(Driver()); }
int32_t GetPropertiesSize() { return CFxHBDExports::GetPropertiesSize(Driver()); }
int32_t GetPropertiesData(uint8_t* ABuffer, int32_t ACapacity) {
  return CFxHBDExports::GetPropertiesData(Driver(), ABuffer, ACapacity);
}
int32_t SendPaymentOrder(const uint8_t* ABytes, int32_t ACount) {
  return CFxHBDExports::SendPaymentOrder(Driver(), ABytes, ACount);
}
int32_t ReceiveBankStatement() { return CFxHBDExports::ReceiveBankStatement(Driver()); }
int32_t GetReceivedData(uint8_t* ABuffer, int32_t ACapacity) {
  return CFxHBDExports::GetReceivedData(Driver(), ABuffer, ACapacity);
}
int32_t GetWhoIsWho() { return CFxHBDExports::GetWhoIsWho(Driver()); }
int32_t SetExtraProperty(const OlvarChar16* AName, const OlvarChar16* AValue) {
  return CFxHBDExports::SetExtraProperty(Driver(), AName, AValue);
}
