// The host's run-time properties (SetExtraProperty) with any names and
// values, then a receive and a send through the exports, as a host that
// sets them between its calls. The input is records split at '\n'; a
// record's first byte picks the property (one of the driver's own, or the
// record's text up to '=' as a name of its own) and whether the value is
// UTF-8 or raw UTF-16 units (lone surrogates included). File and folder
// values stay inside the scratch folder: their '/' are dropped and the
// folder put before them.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "iHBD.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"

namespace {
constexpr const char16_t* kProperties[] = {HBDKey::RunVisual,     HBDKey::ImportFile,        HBDKey::ImportPath,
                                           HBDKey::ExportPath,    HBDKey::ExportFile,        HBDKey::FileOrderSEPA,
                                           HBDKey::BeneficiaryAccount, HBDKey::OwnBankAccount};
constexpr size_t kPathFrom = 1, kPathTo = 4;  // ImportFile .. ExportFile

constexpr std::string_view kStatement =
    ":20:STMT\r\n:25:1100/1234567890\r\n:28C:12/1\r\n:60F:C240130EUR1000,00\r\n"
    ":61:240131C11,00\r\n:86:000?21VS111?23Prvni\r\n-}\r\n";
constexpr std::string_view kOrder = R"(<?xml version="1.0" encoding="UTF-8"?>
<PaymentOrder><CompanyName>Olvar s.r.o.</CompanyName><OrdNumber>42</OrdNumber>
<DocDate>20240131</DocDate><DueDate>20240201</DueDate><LocalCountryCode>SK</LocalCountryCode>
<LocalCurrencyCode>EUR</LocalCurrencyCode><BankAccount><Name>Tatra banka</Name>
<BankAccount>SK3112000000198742637541</BankAccount><CurrencyCode>EUR</CurrencyCode>
<SwiftCode>TATRSKBX</SwiftCode></BankAccount><Rows><Row><Position>1</Position>
<Description>Faktúra 2024001</Description><Amount>1234.50</Amount><CurrencyCode>EUR</CurrencyCode>
<CountryCode>SK</CountryCode><VarSymbol>2024001</VarSymbol><ConstSymbolCode>0308</ConstSymbolCode>
<TargetBankAccount>SK8975000000000012345671</TargetBankAccount><PaymentType>1</PaymentType></Row></Rows>
</PaymentOrder>)";

UnicodeString Value(std::string_view ABytes, bool AUtf16) {
  if (!AUtf16) return UTF8ToString(std::string(ABytes));
  UnicodeString v;
  for (size_t i = 0; i + 1 < ABytes.size(); i += 2)
    v.push_back(char16_t(uint8_t(ABytes[i]) | uint8_t(ABytes[i + 1]) << 8));
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  const std::string& dir = FuzzScratchDir("extra");
  // A driver of each input's own: the properties of one never reach the
  // next (the host sets them on the driver it loaded).
  TZvMultiCashDriver own;
  own.AfterConstruction();
  TZvMultiCashDriver* driver = &own;
  std::ofstream(dir + "s.sta", std::ios::binary) << kStatement;
  THBDParamsPtr settings = HBDNewParams();
  HBDSetParamInt(*settings, HBDKey::Bank, hbbTatra_SK);
  HBDSetParamStr(*settings, HBDKey::ImportFileExt, u"sta");
  HBDSetParamInt(*settings, HBDKey::ImportEncoding, 1);
  HBDSetParamStr(*settings, HBDKey::ImportPath, UTF8ToString(dir));
  HBDSetParamStr(*settings, HBDKey::ExportPath, UTF8ToString(dir));
  HBDSetParamStr(*settings, HBDKey::SEPAExportFileExt, u"XML");
  HBDSetParamBool(*settings, HBDKey::EnterBeneficiaryAccount, size % 2);
  TMemoryStream blob;
  HBDSaveParams(*settings, blob);
  CFxHBDExports::InitDriverProperties(driver, blob.Memory(), int32_t(blob.Size()));
  const UnicodeString file = UTF8ToString(dir + "s.sta");
  CFxHBDExports::SetExtraProperty(driver, HBDKey::ImportFile, file.c_str());

  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < in.size();) {
    const size_t end = std::min(in.find('\n', at), in.size());
    std::string_view record = in.substr(at, end - at);
    at = end + 1;
    if (record.empty()) continue;
    const uint8_t pick = uint8_t(record[0]);
    record.remove_prefix(1);
    UnicodeString name;
    const size_t index = pick & 0x0F;
    if (index < std::size(kProperties)) {
      name = kProperties[index];
    } else {
      const size_t eq = std::min(record.find('='), record.size());
      name = UTF8ToString(std::string(record.substr(0, eq)));
      record.remove_prefix(std::min(eq + 1, record.size()));
    }
    UnicodeString value = Value(record, pick & 0x80);
    if (index >= kPathFrom && index <= kPathTo) {
      UnicodeString inside;
      for (char16_t c : value)
        if (c != u'/') inside.push_back(c);
      value = UTF8ToString(dir) + inside;
    }
    CFxHBDExports::SetExtraProperty(driver, name.c_str(), value.c_str());
  }

  const int32_t n = CFxHBDExports::ReceiveBankStatement(driver);
  if (n > 0) {
    TBytes answer(static_cast<size_t>(n));
    if (CFxHBDExports::GetReceivedData(driver, answer.data(), n) != n) __builtin_trap();
  }
  CFxHBDExports::SendPaymentOrder(driver, reinterpret_cast<const uint8_t*>(kOrder.data()), int32_t(kOrder.size()));
  FuzzEmptyDir(dir);
  return 0;
}
