// The banks the drivers know, and which of them belong to a country.
#pragma once

#include <vector>

#include "SysUtils.h"

// Stored as a byte; the setting "Bank" holds the ordinal.
enum TZvHBDBank : uint8_t {
  hbbNone,
  hbbABN_CZ,
  hbbUniCredit_CZ,
  hbbBNP_CZ,
  hbbCiti_CZ,
  hbbComm_CZ,
  hbbCredit_CZ,
  hbbCEB_CZ,
  hbbCS_CZ,
  hbbCSOB_CZ,
  hbbDeut_CZ,
  hbbEBanka_CZ,
  hbbGECB_CZ,
  hbbING_CZ,
  hbbInter_CZ,
  hbbKB_CZ,
  hbbKoB_CZ,
  hbbPB_CZ,
  hbbJT_CZ,
  hbbPMB_CZ,
  hbbRaiff_CZ,
  hbbSocie_CZ,
  hbbUnion_CZ,
  hbbSber_CZ,
  hbbZIBA_CZ,
  hbbOTP_SK,
  hbbCNB_CZ,
  hbbBNPParibas_CZ,
  hbbSlSp_SK,
  hbbUni_SK,
  hbbIstro_SK,
  hbbCSOB_SK,
  hbbING_SK,
  hbbKB_SK,
  hbbExpobank_CZ,
  hbbTatra_SK,
  hbbVUB_SK,
  hbbLUBA_SK,
  hbbOberbank_CZ,
  hbbCiti_SK,
  hbbHVB_SK,
  hbbUniCredit_SK,
  hbbFio_CZ,
  hbbDexia_SK,
  hbbWaldViertler_CZ,
  hbbVUB_CZ,
  hbbHSBC_CZ,
  hbbSber_SK,
  hbbmBank_CZ,
  hbbERBBank_CZ,
  hbbPPFBank_CZ,
  hbbCitfin_CZ,
  hbbPrimaBanka_SK,
  hbbEquaBank_CZ,
  hbbCreditSuisse_CH,
  hbbUBS_CH,
  hbbPostFinance_CH,
  hbbCantonalBank_CH,
  hbbBTV_AT,
  hbbFio_SK,
};
constexpr int HBDBankCount = hbbFio_SK + 1;

using TZvHBDBankArray = std::vector<TZvHBDBank>;

class CFxHBDBankCommon {
 public:
  CFxHBDBankCommon() = delete;
  // The banks of the country code "CZ", "SK" or "CH"; any other code leaves
  // the array as it was.
  static void BanksForCountry(const UnicodeString& ACountry, TZvHBDBankArray& ABanks);
  static bool IsBankForCountry(const UnicodeString& ACountry, TZvHBDBank ABank);
};
