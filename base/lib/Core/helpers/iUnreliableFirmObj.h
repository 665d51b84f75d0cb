// Vocabularies of the unreliable-payer check: the payer's state and the
// publication state of a bank account, with their Czech captions.
#pragma once

#include "SysUtils.h"

enum TZvUnreliableFirmState : uint8_t { ufsUnchecked, ufsNotFound, ufsReliable, ufsUnreliable };
enum TZvBankAccountPublicationState : uint8_t {
  bapsUnchecked,
  bapsNotPublished,
  bapsPublished,
  bapsPublicationEnded
};

UnicodeString ZvUnreliableFirmStateShortCaption(TZvUnreliableFirmState AState);
// For the payer register.
UnicodeString ZvUnreliableFirmStateCaption(TZvUnreliableFirmState AState);
// For the list of payers with a reason for cancelling the registration.
UnicodeString ZvUnreliableFirmStateListCaption(TZvUnreliableFirmState AState);
UnicodeString ZvBankAccountPublicationStateShortCaption(TZvBankAccountPublicationState AState);
UnicodeString ZvBankAccountPublicationStateCaption(TZvBankAccountPublicationState AState);
