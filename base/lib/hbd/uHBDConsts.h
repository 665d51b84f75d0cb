// The driver's country, SEPA modes and order formats, row kinds and the
// SEPA country list.
#pragma once

#include "SysUtils.h"

enum TZvHBDCountry : uint8_t { hcCzech, hcSlovak, hcSwitzer };

// Setting "SEPAOrderMode".
enum TZvHBDSEPAMode : uint8_t { hbsmNone, hbsmSEPAOnly, hbsmSEPAForEU, hbsmSEPAForAllForeign };
// Setting "ZvHBDSEPAOrderFormat".
enum TZvHBDSEPAOrderFormat : uint8_t { hbsofPain2, hbsofPain3, hbsofPain9 };
enum TZvHBDRowType : uint8_t { hbdRtLocal, hbdRtForeign, hbdRtSEPA };
// How the host classifies a payment-order row.
enum TZvPaymentOrderType : uint8_t { potAutomatic, potLocal, potForeign };

// The SEPA area, searched with a plain substring test.
inline constexpr const char16_t* HBDSEPACountries =
    u"BE|EE|FI|FR|IE|IT|CY|LT|LV|LU|MT|DE|NL|PT|AT|GR|SK|SI|ES|MC|AD|GB|BG|HR|HU|IS|DK|CZ|LI|NO|PL|RO|SM|SE|CH";
bool HBDIsSEPACountry(const UnicodeString& ACountryCode);

UnicodeString HBDSEPAModeText(TZvHBDSEPAMode AMode);
UnicodeString HBDSEPAOrderFormatText(TZvHBDSEPAOrderFormat AFormat);
// Setting "SEPAStatementMode": 0 MT940 only, 1 camt.053 only, 2 both.
UnicodeString HBDSEPAStatementModeText(int AMode);

struct IZvXMLDOMDocument;
template <class T>
class IRef;

class CFxHBDriverCommon {
 public:
  CFxHBDriverCommon() = delete;
  // The driver's country is fixed for this module.
  static TZvHBDCountry HBDCountry() { return hcSlovak; }
  // "CZ", "SK", "CH".
  static UnicodeString CountryCode(TZvHBDCountry ACountry);
  // True for potAutomatic (the driver decides); otherwise false, with
  // AIsLocalPayment true exactly for potLocal.
  static bool LocalPaymentAccordingDriver(TZvPaymentOrderType APaymentType, bool& AIsLocalPayment);
  // The module's national localization names the driver's country.
  static bool IsDriverUsedInHomeLand();
  // On a copy of the cursor: the current element has a Rows element with
  // rows, and one of them has PaymentType 0 or none.
  static bool IsThereAutomaticPaymentType(const IRef<IZvXMLDOMDocument>& AXMLDoc);
};

