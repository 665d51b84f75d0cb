// The MultiCash driver as a host drives it: settings, an order in XML,
// the files in a fresh export folder.
#pragma once

#include <memory>
#include <string>

#include "DateUtils.h"
#include "FileSupport.h"
#include "TestSupport.h"
#include "uHBDExports.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"

// Runs each test against a new driver, its own export folder and a clock fixed at noon on 31
// January 2024, so names built from the date can be foretold. A test passes its parameters through
// Settings, then an order through Send, which returns the export's result code. Setting reads back
// what the driver left in its parameters, such as the error text.
class MultiCashFiles : public ::testing::Test {
 protected:
  std::unique_ptr<TZvMultiCashDriver> D;
  TTempFolder Folder{"olvar-orders"};
  // Initialised from Folder, so Folder must stay declared above it.
  const std::string Dir = Folder.Path();

  void SetUp() override {
    D = std::make_unique<TZvMultiCashDriver>();
    D->AfterConstruction();
    SetFixedClock(EncodeDate(2024, 1, 31) + 0.5);
  }
  void TearDown() override { ResetClock(); }
  // A failed ASSERT in here leaves only this function; the test itself goes on.
  void Settings(std::initializer_list<std::pair<const char16_t*, UnicodeString>> kv) {
    THBDParamsPtr p = HBDNewParams();
    // Goes in first, so an ExportPath among the given pairs replaces the fixture's folder.
    HBDSetParamStr(*p, HBDKey::ExportPath, U16(Dir));
    for (auto& [k, v] : kv) HBDSetParamStr(*p, k, v);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(CFxHBDExports::InitDriverProperties(D.get(), ms.Memory(), int32_t(ms.Size())), 1);
  }
  int32_t Send(const std::string& xml) {
    return CFxHBDExports::SendPaymentOrder(D.get(), reinterpret_cast<const uint8_t*>(xml.data()), int32_t(xml.size()));
  }
  std::string Setting(const char16_t* n) { return S8(HBDParamStr(D->Params(), n, u"")); }
  void ConcurrentSends();
};

inline std::string Order(const std::string& rows, const std::string& own = "19-123456789/0200") {
  return "<PaymentOrder><CompanyName>Firma s.r.o.</CompanyName><LocalCountryCode>CZ</LocalCountryCode>"
         "<LocalCurrencyCode>CZK</LocalCurrencyCode><BankAccount><BankAccount>" +
         own +
         "</BankAccount><CurrencyCode>CZK</CurrencyCode><SwiftCode>KOMBCZPP</SwiftCode></BankAccount>"
         "<CompanyAddress><Street>Hlavní 1</Street><City>Praha</City></CompanyAddress><Rows>" +
         rows + "</Rows></PaymentOrder>";
}

// The amount is put in as raw text, so a test can also pass "nan" or an empty one.
inline std::string LocalRow(const std::string& amount, const std::string& extra = "") {
  return "<Row><Position>1</Position><Amount>" + amount +
         "</Amount><CurrencyCode>EUR</CurrencyCode><CountryCode>CZ</CountryCode><DueDate>20240131</DueDate>"
         "<TargetBankAccount>987654321/1100</TargetBankAccount><PaymentType>1</PaymentType>" +
         extra + "</Row>";
}
