/*
 * Gives the Czech captions for a firm's VAT reliability state and for the publication state of a
 * bank account, each function picking one column of a constant table by the enum value.
 */
#include "iUnreliableFirmObj.h"

namespace {

struct TFirmCaptions {
  const char16_t* Short;
  const char16_t* Register;
  const char16_t* List;
};
// The row is chosen by TZvUnreliableFirmState, so the order must match that enum. Neighbouring
// literals without a comma between them form one string, as in the last column of the last two
// rows.
const TFirmCaptions kFirm[] = {
    {u"Nekontrolována", u"Firma nebyla v registru plátců DPH zkontrolována.",
     u"Firma nebyla v seznamu plátců DPH s důvodem na zrušení registrace zkontrolována."},
    {u"Nenalezena", u"Firma nebyla v registru plátců DPH nalezena.",
     u"Firma nebyla v seznamu plátců DPH s důvodem na zrušení registrace nalezena."},
    {u"Spolehlivá", u"Firma je v registru plátců DPH v intervalu zjišťování zpětně uvedena jako spolehlivá.",
     u"Firma je dle seznamu plátců DPH s důvodem na zrušení registrace v intervalu zjišťování zpětně vyhodnocena "
     u"jako spolehlivá."},
    {u"Nespolehlivá", u"Firma je v registru plátců DPH v intervalu zjišťování zpětně uvedena jako nespolehlivá.",
     u"Firma je dle seznamu plátců DPH s důvodem na zrušení registrace v intervalu zjišťování zpětně uvedena jako "
     u"nespolehlivá."},
};

struct TAccountCaptions {
  const char16_t* Short;
  const char16_t* Long;
};
// The same holds for TZvBankAccountPublicationState: its value is the row number.
const TAccountCaptions kAccount[] = {
    {u"Nekontrolován", u"Zveřejnění bankovního účtu v registru plátců DPH nebylo zkontrolováno."},
    {u"Nezveřejněn", u"Bankovní účet není zveřejněn v registru plátců DPH."},
    {u"Zveřejněn", u"Bankovní účet je zveřejněn v registru plátců DPH."},
    {u"Zveřejnění ukončeno", u"Zveřejnění bankovního účtu je v registru plátců DPH ukončeno."},
};

}  // namespace

UnicodeString ZvUnreliableFirmStateShortCaption(TZvUnreliableFirmState s) {
  // A value above ufsUnreliable gives an empty text, so a state added behind it stays without
  // captions until this bound is moved in all three firm functions.
  return s <= ufsUnreliable ? kFirm[s].Short : u"";
}
UnicodeString ZvUnreliableFirmStateCaption(TZvUnreliableFirmState s) {
  return s <= ufsUnreliable ? kFirm[s].Register : u"";
}
UnicodeString ZvUnreliableFirmStateListCaption(TZvUnreliableFirmState s) {
  return s <= ufsUnreliable ? kFirm[s].List : u"";
}
UnicodeString ZvBankAccountPublicationStateShortCaption(TZvBankAccountPublicationState s) {
  return s <= bapsPublicationEnded ? kAccount[s].Short : u"";
}
UnicodeString ZvBankAccountPublicationStateCaption(TZvBankAccountPublicationState s) {
  return s <= bapsPublicationEnded ? kAccount[s].Long : u"";
}
