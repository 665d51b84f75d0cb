// Validity vocabulary of the VAT-number check.
#pragma once

#include "SysUtils.h"

enum TZvVIESCheckVATResult : uint8_t {
  vcrNotVerified,  // "Neověřeno"
  vcrValid,        // "Platné"
  vcrInvalid,      // "Neplatné"
};

UnicodeString ZvVIESCheckVATResultCaption(TZvVIESCheckVATResult AResult);
