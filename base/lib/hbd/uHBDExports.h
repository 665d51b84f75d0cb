// The bodies of the thirteen exports, over a given driver object. Each
// translates the host's raw buffers and answers its failure result (0,
// false, the null GUID) when anything is raised: nothing leaves them.
#pragma once

#include <cstdint>

#include "System.h"

class TZvHBDDriver;

class CFxHBDExports {
 public:
  CFxHBDExports() = delete;
  // An odd size is a caller error and answers 0 without touching the buffer.
  static int32_t GetDriverName(TZvHBDDriver* ADriver, char16_t* ABuffer, int32_t ASize) noexcept;
  static void GetDriverID(TZvHBDDriver* ADriver, TGUID* AID) noexcept;
  static int32_t GetBankInfo(TZvHBDDriver* ADriver) noexcept;
  static int32_t GetSupportedStructureID(TZvHBDDriver* ADriver) noexcept;
  static int32_t InitDriverProperties(TZvHBDDriver* ADriver, const uint8_t* ABytes, int32_t ACount) noexcept;
  static int32_t EditProperties(TZvHBDDriver* ADriver) noexcept;
  static int32_t GetPropertiesSize(TZvHBDDriver* ADriver) noexcept;
  static int32_t GetPropertiesData(TZvHBDDriver* ADriver, uint8_t* ABuffer, int32_t ACapacity) noexcept;
  static int32_t SendPaymentOrder(TZvHBDDriver* ADriver, const uint8_t* ABytes, int32_t ACount) noexcept;
  static int32_t ReceiveBankStatement(TZvHBDDriver* ADriver) noexcept;
  static int32_t GetReceivedData(TZvHBDDriver* ADriver, uint8_t* ABuffer, int32_t ACapacity) noexcept;
  static int32_t GetWhoIsWho(TZvHBDDriver* ADriver) noexcept;
  static int32_t SetExtraProperty(TZvHBDDriver* ADriver, const char16_t* AName, const char16_t* AValue) noexcept;
};
