/*
 * Sorts payment-order rows into local, foreign or SEPA, and runs the configured external programs.
 * The two jobs share no state. ZvRunCommand gets its arguments from ZvCommandArguments, waits for
 * the program and logs a failed start or a non-zero exit code as a warning.
 */
#include "uHBDFunc.h"

#include <vector>

#include "iZRLStrings.h"
#include "uFunc.h"
#include "uHBDProcess.h"
#include "uLogs.h"

TZvHBDRowType CFxHBDFunctions::DetermineRowType(TZvPaymentOrderType APaymentType, bool AIsSEPA,
                                                const UnicodeString& ATargetBankCountryCode,
                                                const UnicodeString& ALocalCountryCode,
                                                const UnicodeString& ACurrencyCode, TZvHBDSEPAMode ASEPAMode) {
  // An explicit type bypasses the country, currency and mode rules; the SEPA flag outweighs even
  // potLocal.
  if (APaymentType != potAutomatic) {
    if (AIsSEPA) return hbdRtSEPA;
    return APaymentType == potLocal ? hbdRtLocal : hbdRtForeign;
  }
  const bool eur = ACurrencyCode == u"EUR";
  const bool sameCountry = ATargetBankCountryCode == ALocalCountryCode;
  // EUR within one country is not settled here: it reaches the switch, where hbsmNone makes it
  // foreign.
  if (ASEPAMode != hbsmSEPAOnly && sameCountry && !eur) return hbdRtLocal;
  if (!eur && ASEPAMode != hbsmSEPAOnly && ASEPAMode != hbsmSEPAForAllForeign) return hbdRtForeign;
  switch (ASEPAMode) {
    case hbsmSEPAOnly: return hbdRtSEPA;
    case hbsmNone: return hbdRtForeign;
    case hbsmSEPAForEU: return HBDIsSEPACountry(ATargetBankCountryCode) ? hbdRtSEPA : hbdRtForeign;
    case hbsmSEPAForAllForeign:
      // Any currency counts here: USD to another country becomes SEPA.
      if (!sameCountry) return hbdRtSEPA;
      return HBDIsSEPACountry(ATargetBankCountryCode) && eur ? hbdRtSEPA : hbdRtForeign;
  }
  return hbdRtForeign;
}

std::vector<UnicodeString> ZvCommandArguments(const UnicodeString& ACommand, const UnicodeString& APath,
                                              const UnicodeString& AFileName) {
  if (ZRLString::IsBlank(ACommand)) return {};
  std::vector<UnicodeString> args = HBDSplitCommandLine(ACommand);
  // Substituted after the split, so a file name with blanks stays one argument.
  for (UnicodeString& a : args) a = HBDSubstituteFileParameters(a, APath, AFileName);
  return args;
}

bool ZvRunCommand(const UnicodeString& ACommand, const UnicodeString& APath, const UnicodeString& AFileName) {
  const std::vector<UnicodeString> args = ZvCommandArguments(ACommand, APath, AFileName);
  // Also guards the args[0] used in the warnings below.
  if (args.empty()) return false;
  // The run goes on whatever the program did, so the log is where an
  // integrator learns that it never ran or failed.
  int code = -1;
  const bool started = HBDSpawnAndWait(args, &code);
  if (!started)
    CFxLog::Log(&ZvSysLog(), llWarning,
                Format(u"Olvar.hbd: Program \"%s\" se nepodařilo spustit.", {args[0]}));
  else if (code != 0)
    CFxLog::Log(&ZvSysLog(), llWarning,
                Format(u"Olvar.hbd: Program \"%s\" skončil s chybou (kód %d).", {args[0], code}));
  // Still true when the program ended with an error code; only the log tells that.
  return started;
}
