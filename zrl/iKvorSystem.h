// Codes, names and addresses derived from the system ID of the build.
#pragma once

#include "SysUtils.h"
#include "uSystem.h"

class ZRLKvorSystem {
 public:
  ZRLKvorSystem() = delete;
  static uint8_t SystemID() { return ZvSystemID(); }
  static UnicodeString FileNameCode();
  static UnicodeString FileNameCode(uint8_t ASystemID);
  static UnicodeString SystemIdentification();
  static UnicodeString SystemIdentification(uint8_t ASystemID);
  static UnicodeString InternalSystemCode();
  static UnicodeString RawSystemCode();
  static UnicodeString SystemOutCode();
  static UnicodeString SystemOutCode(uint8_t ASystemID);
  // A platform colour value (0xFF0000 reads as blue).
  static int32_t SystemLinkColor();
  static bool IsActualSystem(uint8_t ASystemID) { return ASystemID == SystemID(); }
  static bool IsKVORIbis() { return SystemID() == 3; }
  static bool IsSystem3() { return SystemID() == 3; }
  static bool IsKVORHawk() { return SystemID() == 2 || SystemID() == 4; }
  static bool IsVardo() { return SystemID() == 10 || SystemID() == 11; }
  static UnicodeString KvorEmail();
  static UnicodeString KvorWWWAddress();
  static UnicodeString SystemEmailAddress();
  static UnicodeString SystemWWWAddress();
  // The edition codes for a given system ID (the build's ones above).
  static UnicodeString InternalSystemCodeOf(uint8_t ASystemID);
  static UnicodeString RawSystemCodeOf(uint8_t ASystemID);
  static int32_t SystemLinkColorOf(uint8_t ASystemID);
};
