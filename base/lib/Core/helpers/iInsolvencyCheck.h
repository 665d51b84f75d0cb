// Vocabularies of the insolvency check: the overall result of checking one
// subject and the state of one proceeding with the register's code.
#pragma once

#include "SysUtils.h"

enum TZvInsolvencyCheckResult : uint8_t {
  icrCheckError,     // "chyba při ověřování"
  icrCannotCheck,    // "insolvenci nebylo možné ověřit"
  icrRunning,        // "insolvenční řízení běží"
  icrAllFinished,    // "všechna insolvenční řízení ukončena"
  icrNoRecord,       // "bez záznamu v insolvenčním rejstříku"
  icrNotChecked,     // "ověření dosud neproběhlo"
};

enum TZvInsolvencyProceedingState : uint8_t {
  ipsCleanRecord,
  ipsMistakenEntry,
  ipsFinallyDecided,
  ipsTickedOff,
  ipsBeforeDecision,
  ipsRevivedBankruptcy,
  ipsSettled,
  ipsDeclaredBankruptcy,
  ipsCancelledByHighCourt,
  ipsBankruptcyAfterCancellation,
  ipsInsolvency,
  ipsReorganization,
  ipsDebtRelief,
  ipsMoratorium,
  ipsReferred,
  ipsUnknown,
};

UnicodeString ZvInsolvencyCheckResultCaption(TZvInsolvencyCheckResult AResult);
UnicodeString ZvInsolvencyCheckResultShortCaption(TZvInsolvencyCheckResult AResult);
// The code the register uses ("KONKURS", "ÚPADEK", ...), exactly as written.
UnicodeString ZvInsolvencyProceedingStateCode(TZvInsolvencyProceedingState AState);
UnicodeString ZvInsolvencyProceedingStateCaption(TZvInsolvencyProceedingState AState);
// The state of a code; ipsUnknown for a code not listed.
TZvInsolvencyProceedingState ZvInsolvencyProceedingStateOfCode(StringView ACode);
