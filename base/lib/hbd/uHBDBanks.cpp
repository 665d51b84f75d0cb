/*
 * Answers questions about banks from constant data: a table indexed by the enum's ordinal gives
 * name, code and BIC, and separate lists give the banks of a country. The unit's start must run
 * before ModuleBanks and SwiftCode are used, because it sets the two module variables they read. A
 * new bank therefore needs an enum value, a table row at the same position and, to be offered for
 * a country, an entry in that list.
 */
#include "uHBDBanks.h"

#include <ctime>

#include "uHBDConsts.h"

namespace {
struct TBankRow {
  const char16_t* Name;
  const char16_t* Code;
  const char16_t* Swift;
};

// The row's position is the only link to the enum, so an insertion in the middle would shift the
// data of all later banks. A row too many does not compile, but a missing one leaves null pointers
// at the end. Codes are no unique key: 3100 stands in rows 37 and 47, 5600 in rows 43 and 52.
const TBankRow kBanks[HBDBankCount] = {
    {u"<\u017D\u00E1dn\u00E1>", u"", u""},  // 0 hbbNone
    {u"ABN Amro Bank", u"5400", u"ABNACZPP"},  // 1 hbbABN_CZ
    {u"UniCredit Bank (CZ)", u"2700", u"BACXCZPP"},  // 2 hbbUniCredit_CZ
    {u"BNP-Dresdner Bank", u"XXXX", u"BNDBCZPX"},  // 3 hbbBNP_CZ
    {u"CitiBank (CZ)", u"2600", u"CITICZPX"},  // 4 hbbCiti_CZ
    {u"CommerzBank", u"6200", u"COBACZPX"},  // 5 hbbComm_CZ
    {u"Credit Lyonnais Bank", u"5000", u"CRLYCZPP"},  // 6 hbbCredit_CZ
    {u"\u010Cesk\u00E1 exportn\u00ED banka", u"8090", u"CZEECZPP"},  // 7 hbbCEB_CZ
    {u"\u010Cesk\u00E1 spo\u0159itelna", u"0800", u"GIBACZPX"},  // 8 hbbCS_CZ
    {u"\u010CSOB (CZ)", u"0300", u"CEKOCZPP"},  // 9 hbbCSOB_CZ
    {u"Deutsche Bank", u"7910", u"DEUTCZPX"},  // 10 hbbDeut_CZ
    {u"eBanka", u"2400", u"EBNKCZPP"},  // 11 hbbEBanka_CZ
    {u"MONETA Money Bank", u"0600", u"AGBACZPP"},  // 12 hbbGECB_CZ
    {u"ING Bank (CZ)", u"3500", u"INGBCZPP"},  // 13 hbbING_CZ
    {u"InterBanka", u"2500", u"INPACZPP"},  // 14 hbbInter_CZ
    {u"Komer\u010Dn\u00ED banka (CZ)", u"0100", u"KOMBCZPP"},  // 15 hbbKB_CZ
    {u"Konsolida\u010Dn\u00ED banka", u"3300", u"KOBPCZPP"},  // 16 hbbKoB_CZ
    {u"Plze\u0148sk\u00E1 banka", u"4600", u"PLBACZPI"},  // 17 hbbPB_CZ
    {u"J & T Banka", u"5800", u"JTBPCZP1"},  // 18 hbbJT_CZ
    {u"PPF Banka (nepou\u017E\u00EDvat!)", u"6000", u"PMBPCZPP"},  // 19 hbbPMB_CZ
    {u"Raiffeisen Bank", u"5500", u"RZBCCZPP"},  // 20 hbbRaiff_CZ
    {u"Societe Generale", u"1900", u"SOGECZPP"},  // 21 hbbSocie_CZ
    {u"Union banka", u"3400", u"UNBACZ22"},  // 22 hbbUnion_CZ
    {u"Sberbank (CZ)", u"6800", u"VBOECZ2X"},  // 23 hbbSber_CZ
    {u"\u017Divnostensk\u00E1 banka", u"0400", u"ZIBACZPP"},  // 24 hbbZIBA_CZ
    {u"OTP banka", u"5200", u"INRBSKBX"},  // 25 hbbOTP_SK
    {u"\u010CNB", u"0710", u"CNBACZPP"},  // 26 hbbCNB_CZ
    {u"BNP Paribas Bank", u"6300", u"GEBACZPP"},  // 27 hbbBNPParibas_CZ
    {u"Slovensk\u00E1 sporite\u013E\u0148a", u"0900", u"GIBASKBX"},  // 28 hbbSlSp_SK
    {u"UniBanka", u"1200", u"UNCRSKBX"},  // 29 hbbUni_SK
    {u"IstroBanka", u"4900", u"ISTRSKBA"},  // 30 hbbIstro_SK
    {u"\u010CSOB (SK)", u"7500", u"CEKOSKBX"},  // 31 hbbCSOB_SK
    {u"ING Bank (SK)", u"7300", u"INGBSKBX"},  // 32 hbbING_SK
    {u"Komer\u010Dn\u00ED banka (SK)", u"8100", u"KOMBSKBA"},  // 33 hbbKB_SK
    {u"Expobank", u"4000", u"EXPNCZPP"},  // 34 hbbExpobank_CZ
    {u"Tatra Banka", u"1100", u"TATRSKBX"},  // 35 hbbTatra_SK
    {u"V\u0161eobecn\u00E1 \u00FAverov\u00E1 banka (SK)", u"0200", u"SUBASKBX"},  // 36 hbbVUB_SK
    {u"\u013Dudov\u00E1 banka", u"3100", u"LUBASKBX"},  // 37 hbbLUBA_SK
    {u"Oberbank", u"8040", u"OBKLCZ2X"},  // 38 hbbOberbank_CZ
    {u"CitiBank (SK)", u"8130", u"CITISKBA"},  // 39 hbbCiti_SK
    {u"HVB SK", u"8080", u"BACXSKBA"},  // 40 hbbHVB_SK
    {u"UniCredit Bank (SK)", u"1111", u"UNCRSKBX"},  // 41 hbbUniCredit_SK
    {u"Fio (CZ)", u"2010", u""},  // 42 hbbFio_CZ
    {u"Dexia Bank (zru\u0161ena, nyn\u00ED Prima Banka)", u"5600", u"KOMASK2X"},  // 43 hbbDexia_SK
    {u"Waldviertler Sparkasse", u"7940", u"SPWTCZ21"},  // 44 hbbWaldViertler_CZ
    {u"V\u0161eobecn\u00E1 \u00FAverov\u00E1 banka (CZ)", u"6700", u"SUBACZPP"},  // 45 hbbVUB_CZ
    {u"HSBC Bank plc", u"8150", u"MIDLCZPP"},  // 46 hbbHSBC_CZ
    {u"Sberbank (SK)", u"3100", u"LUBASKBX"},  // 47 hbbSber_SK
    {u"mBank", u"6210", u""},  // 48 hbbmBank_CZ
    {u"Evropsko-rusk\u00E1 banka", u"2210", u"FICHCZPP"},  // 49 hbbERBBank_CZ
    {u"PPF Banka", u"6000", u"PMBPCZPP"},  // 50 hbbPPFBank_CZ
    {u"Citfin", u"2060", u"CITFCZPP"},  // 51 hbbCitfin_CZ
    {u"Prima banka", u"5600", u"KOMASK2X"},  // 52 hbbPrimaBanka_SK
    {u"Equa Bank", u"6100", u"EQBKCZPP"},  // 53 hbbEquaBank_CZ
    {u"Credit Suisse (CH)", u"", u"CRESCHXX"},  // 54 hbbCreditSuisse_CH
    {u"UBS (CH)", u"", u"UBSWCHXX"},  // 55 hbbUBS_CH
    {u"Postfinance (CH)", u"", u"POFICHXX"},  // 56 hbbPostFinance_CH
    {u"Kantonal Bank (CH)", u"", u"KBXXCHXX"},  // 57 hbbCantonalBank_CH
    {u"BTV (AT)", u"", u"BTVAATXX"},  // 58 hbbBTV_AT
    {u"FIO (SK)", u"8330", u"FIOZSKBA"},  // 59 hbbFio_SK
};

// Expobank changed its BIC on 7 June 2015 (date value 42162).
constexpr double kExpobankBICChange = 42162;
// Worked out at the unit's start only, so a process that runs past the change date keeps its value
// until the next start.
bool gOldExpobankBIC = false;
TZvHBDBankArray gModuleBanks;

// Whole days since 1970 plus 25569, the day number of 1 January 1970 in the TDateTime count.
// Integer division drops the time of day, and the day turns at midnight UTC: 1433635200 seconds
// are 16593 days, giving 42162.
double TodayDateValue() { return static_cast<double>(std::time(nullptr) / 86400) + 25569.0; }

// These lists decide membership, not the suffix of the enum name. They are filled during static
// initialization, so static initializers elsewhere must not rely on them.
const TZvHBDBankArray kCZBanks = {
    hbbABN_CZ,   hbbUniCredit_CZ,  hbbBNP_CZ,      hbbCiti_CZ,     hbbComm_CZ,         hbbCredit_CZ, hbbCEB_CZ,
    hbbCS_CZ,    hbbCSOB_CZ,       hbbDeut_CZ,     hbbEBanka_CZ,   hbbGECB_CZ,         hbbING_CZ,    hbbInter_CZ,
    hbbKB_CZ,    hbbKoB_CZ,        hbbPB_CZ,       hbbJT_CZ,       hbbPMB_CZ,          hbbRaiff_CZ,  hbbSocie_CZ,
    hbbUnion_CZ, hbbSber_CZ,       hbbZIBA_CZ,     hbbCNB_CZ,      hbbBNPParibas_CZ,   hbbExpobank_CZ,
    hbbOberbank_CZ, hbbFio_CZ,     hbbWaldViertler_CZ, hbbVUB_CZ,  hbbHSBC_CZ,         hbbmBank_CZ,  hbbEquaBank_CZ};
// Not in ordinal order: hbbSber_SK (47) follows hbbPrimaBanka_SK (52), so a search must not assume
// sorting.
const TZvHBDBankArray kSKBanks = {hbbOTP_SK,  hbbSlSp_SK, hbbUni_SK,   hbbIstro_SK,     hbbCSOB_SK,
                                  hbbING_SK,  hbbKB_SK,   hbbTatra_SK, hbbVUB_SK,       hbbLUBA_SK,
                                  hbbCiti_SK, hbbHVB_SK,  hbbUniCredit_SK, hbbPrimaBanka_SK, hbbSber_SK};
// The Austrian hbbBTV_AT is served under the code "CH"; there is no list for Austria.
const TZvHBDBankArray kCHBanks = {hbbCreditSuisse_CH, hbbUBS_CH, hbbPostFinance_CH, hbbCantonalBank_CH, hbbBTV_AT};

// Null marks an unknown country, and both callers test for it. The result points to a module
// constant and must not be freed.
const TZvHBDBankArray* ListFor(const UnicodeString& ACountry) {
  if (ACountry == u"CZ") return &kCZBanks;
  if (ACountry == u"SK") return &kSKBanks;
  if (ACountry == u"CH") return &kCHBanks;
  return nullptr;
}
}  // namespace

// hbbNone is a valid argument here and yields the placeholder text of row 0.
UnicodeString CFxHBDBanks::Name(TZvHBDBank ABank) {
  ZRL_ASSERT(IsValid(ABank));
  return kBanks[ABank].Name;
}

UnicodeString CFxHBDBanks::BankCode(TZvHBDBank ABank) {
  ZRL_ASSERT(IsValid(ABank));
  return kBanks[ABank].Code;
}

UnicodeString CFxHBDBanks::SwiftCode(TZvHBDBank ABank) {
  ZRL_ASSERT(IsValid(ABank));
  // The table holds the newer BIC; before the change date this one bank is answered from here
  // instead.
  if (ABank == hbbExpobank_CZ && gOldExpobankBIC) return u"SOLACZPP";
  return kBanks[ABank].Swift;
}

const TZvHBDBankArray& CFxHBDBanks::ModuleBanks() { return gModuleBanks; }

// Takes a plain int so that a stored ordinal can be tested before it is cast to the byte-sized
// enum. 0 to 59 pass, hbbNone included; -1 and 60 do not.
bool CFxHBDBanks::IsValid(int AOrdinal) { return AOrdinal >= 0 && AOrdinal < HBDBankCount; }

void uHBDBanks_Initialize() {
  gOldExpobankBIC = TodayDateValue() < kExpobankBICChange;
  // Needed because BanksForCountry leaves the array alone for an unknown country: without it, a
  // repeated start could keep the previous country's banks.
  gModuleBanks.clear();
  CFxHBDBankCommon::BanksForCountry(CFxHBDriverCommon::CountryCode(CFxHBDriverCommon::HBDCountry()), gModuleBanks);
}

void CFxHBDBankCommon::BanksForCountry(const UnicodeString& ACountry, TZvHBDBankArray& ABanks) {
  // The assignment replaces the caller's whole array with a copy, so lists of two countries cannot
  // be gathered by calling twice with the same array.
  if (const TZvHBDBankArray* l = ListFor(ACountry)) ABanks = *l;
}

// hbbNone stands in none of the lists, so it gives false for every country, as does any bank when
// the country is unknown.
bool CFxHBDBankCommon::IsBankForCountry(const UnicodeString& ACountry, TZvHBDBank ABank) {
  const TZvHBDBankArray* l = ListFor(ACountry);
  if (!l) return false;
  for (TZvHBDBank b : *l)
    if (b == ABank) return true;
  return false;
}
