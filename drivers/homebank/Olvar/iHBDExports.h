// The thirteen plain functions the host calls. Strings are UTF-16
// (char16_t), sizes of string buffers are in bytes, Booleans are 32-bit.
#pragma once
#include <cstdint>

#include "System.h"

#define HBD_EXPORT extern "C" __attribute__((visibility("default")))

HBD_EXPORT int32_t GetDriverName(char16_t* ABuffer, int32_t ASize);
HBD_EXPORT void GetDriverID(TGUID* AID);
HBD_EXPORT int32_t GetBankInfo();
HBD_EXPORT int32_t GetSupportedStructureID();
HBD_EXPORT int32_t InitDriverProperties(const uint8_t* ABytes, int32_t ACount);
HBD_EXPORT int32_t EditProperties();
HBD_EXPORT int32_t GetPropertiesSize();
HBD_EXPORT int32_t GetPropertiesData(uint8_t* ABuffer, int32_t ACapacity);
HBD_EXPORT int32_t SendPaymentOrder(const uint8_t* ABytes, int32_t ACount);
HBD_EXPORT int32_t ReceiveBankStatement();
HBD_EXPORT int32_t GetReceivedData(uint8_t* ABuffer, int32_t ACapacity);
HBD_EXPORT int32_t GetWhoIsWho();
HBD_EXPORT int32_t SetExtraProperty(const char16_t* AName, const char16_t* AValue);
