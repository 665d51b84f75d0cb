// Names, national bank codes and BICs of the banks, and the module's bank
// list (the banks of the driver's country).
#pragma once

#include "iHBD.h"

class CFxHBDBanks {
 public:
  CFxHBDBanks() = delete;
  static UnicodeString Name(TZvHBDBank ABank);
  // Four characters, empty where the bank has none.
  static UnicodeString BankCode(TZvHBDBank ABank);
  // Empty where the bank has none.
  static UnicodeString SwiftCode(TZvHBDBank ABank);
  // The banks of the driver's country, stored when the unit starts.
  static const TZvHBDBankArray& ModuleBanks();
  // True for a bank value inside the table.
  static bool IsValid(int AOrdinal);
};

// Unit start: fixes the module's bank list and the date-dependent BIC.
void uHBDBanks_Initialize();
