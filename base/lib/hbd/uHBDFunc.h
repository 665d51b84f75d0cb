// Classification of payment-order rows and the runner of the configured
// before-import and after-export programs.
#pragma once

#include <vector>

#include "uHBDConsts.h"

class CFxHBDFunctions {
 public:
  CFxHBDFunctions() = delete;
  // Whether a row goes out as a local, foreign or SEPA payment. Country and
  // currency codes compare exactly (case-sensitive).
  static TZvHBDRowType DetermineRowType(TZvPaymentOrderType APaymentType, bool AIsSEPA,
                                        const UnicodeString& ATargetBankCountryCode,
                                        const UnicodeString& ALocalCountryCode, const UnicodeString& ACurrencyCode,
                                        TZvHBDSEPAMode ASEPAMode);
};

// Runs a configured program for a file: the template is split into
// arguments first (blanks separate, double quotes group), then in every
// argument "%1" becomes path + file name, "%2" the path, "%3" the file name,
// "%4" the file name without its extension and "%5" the extension without
// its dot. The program runs without a shell and is waited for. A blank
// template does nothing. Returns whether the program could be started.
bool ZvRunCommand(const UnicodeString& ACommand, const UnicodeString& APath, const UnicodeString& AFileName);
// The argument vector ZvRunCommand starts (empty for a blank template).
std::vector<UnicodeString> ZvCommandArguments(const UnicodeString& ACommand, const UnicodeString& APath,
                                              const UnicodeString& AFileName);
