/*
 * Maps SEPA settings and countries to fixed texts or codes, and answers the country, locality and
 * payment type questions asked around an order. The functions keep no state between calls. Those
 * that map a value return an empty string for one they do not know, so a caller gets no error.
 */
#include "uHBDConsts.h"

#include "iLocalization.h"
#include "uXML.h"

bool HBDIsSEPACountry(const UnicodeString& ACountryCode) {
  // Pos counts from 1 and gives 0 for no match, so "BE", first in the list, yields 1 and passes.
  return Pos(ACountryCode, HBDSEPACountries) > 0;
}

UnicodeString HBDSEPAModeText(TZvHBDSEPAMode AMode) {
  switch (AMode) {
    case hbsmNone: return u"Nepoužívat SEPA ISO XML";
    case hbsmSEPAOnly: return u"Používat pouze SEPA ISO XML";
    case hbsmSEPAForEU: return u"SEPA ISO XML pouze pro příkazy do oblasti SEPA";
    case hbsmSEPAForAllForeign: return u"SEPA ISO XML pro všechny zahraniční příkazy";
  }
  return UnicodeString();
}

UnicodeString HBDSEPAOrderFormatText(TZvHBDSEPAOrderFormat AFormat) {
  switch (AFormat) {
    case hbsofPain2: return u"pain.001.001.02";
    case hbsofPain3: return u"pain.001.001.03";
    case hbsofPain9: return u"pain.001.001.09";
  }
  return UnicodeString();
}

UnicodeString HBDSEPAStatementModeText(int AMode) {
  switch (AMode) {
    case 0: return u"Nepoužívat výpis SEPA ISO XML";
    case 1: return u"Používat pouze výpis SEPA ISO XML";
    case 2: return u"Používat oba formáty naráz";
  }
  // AMode is a plain int, so a setting such as 3 ends here.
  return UnicodeString();
}

UnicodeString CFxHBDriverCommon::CountryCode(TZvHBDCountry ACountry) {
  switch (ACountry) {
    case hcCzech: return u"CZ";
    case hcSlovak: return u"SK";
    case hcSwitzer: return u"CH";
  }
  return UnicodeString();
}

bool CFxHBDriverCommon::LocalPaymentAccordingDriver(TZvPaymentOrderType APaymentType, bool& AIsLocalPayment) {
  // AIsLocalPayment is left untouched here; TZvHBDDriver::IsLocalPayment then compares the two
  // banks' country codes instead.
  if (APaymentType == potAutomatic) return true;
  AIsLocalPayment = APaymentType == potLocal;
  return false;
}

bool CFxHBDriverCommon::IsDriverUsedInHomeLand() {
  switch (CFxLocalization::Kind()) {
    // With HBDCountry() fixed at hcSlovak, only lkSlovak gives true.
    case CFxLocalization::lkCzech: return HBDCountry() == hcCzech;
    case CFxLocalization::lkSlovak: return HBDCountry() == hcSlovak;
    case CFxLocalization::lkSwitzer: return HBDCountry() == hcSwitzer;
  }
  ZRL_ASSERT(false);
  return false;
}

bool CFxHBDriverCommon::IsThereAutomaticPaymentType(const IRef<IZvXMLDOMDocument>& AXMLDoc) {
  if (!AXMLDoc) return false;
  IRef<IZvXMLDOMDocument> x = AXMLDoc->Clone();
  if (!x->OpenElement(u"Rows") || !x->HasSubElements()) return false;
  const int n = x->GetElementCount();
  for (int i = 0; i < n; ++i) {
    // Each row gets its own clone, because opening a row moves the cursor and x must stay on Rows
    // for the next index.
    IRef<IZvXMLDOMDocument> r = x->Clone();
    if (!r->OpenElement(i) || r->GetElementType() == xeText) continue;
    // The default 0 equals potAutomatic, so rows with 1, 2 and no PaymentType give true at the
    // third.
    if (r->ReadAsInteger(u"PaymentType", 0) == 0) return true;
  }
  return false;
}
