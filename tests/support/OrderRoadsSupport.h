// An order's rows as the roads of the send read them, written out whole, so
// that two roads can be compared to the byte: the plain road (the whole
// document parsed, then read from its tree) and the driver's road (the rows
// read from the bytes as the parser ends them, in parts on several threads
// for a large order). Used by the exchange tests and the roads' fuzz target.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "Classes.h"
#include "SysUtils.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uXML.h"

// Every field of every row and its user fields, after the company's name.
inline std::string DescribeOrderRows(TZvHBDPaymentOrder& AOrder) {
  auto s8 = [](const UnicodeString& s) { return StringToUTF8(s); };
  std::string r = s8(AOrder.CompanyName) + ":";
  for (int i = 0; i < AOrder.RowCount(); ++i) {
    TZvHBDPaymentOrderRow& w = AOrder.Rows(i);
    const UnicodeString texts[] = {
        w.UnreadableAmount, w.Description, w.VarSymbol, w.ConstSymbolCode, w.SpecSymbol,
        w.CountryCode, w.CurrencyCode, w.DueDateText, w.TargetBankAccount.BankAccount,
        w.TargetBankAccount.Name, w.TargetBankAccount.SwiftCode, w.TargetBankAccount.BankCountryCode,
        w.TargetBankAccount.IBANCode, w.TargetBankAddress.Street, w.TargetBankAddress.City,
        w.TargetBankAddress.PostCode, w.TargetBankAddress.Country, w.TargetCompanyName,
        w.TargetCompanyAddress.Street, w.TargetCompanyAddress.City, w.TargetCompanyAddress.PostCode,
        w.TargetCompanyAddress.Country, w.PDocumentsDisplayNames};
    r += " [" + std::to_string(w.Position) + "/" + std::to_string(w.Amount) + "/" + std::to_string(int(w.AmountFault)) +
         "/" + std::to_string(int(w.ForeignIssue)) + "/" + std::to_string(int(w.Urgent)) + "/" +
         std::to_string(w.DueDate) + "/" + std::to_string(w.HasTargetCompany) + "/" +
         std::to_string(w.IsSEPAPayment) + "/" + std::to_string(int(w.PaymentType));
    for (const UnicodeString& t : texts) r += "|" + s8(t);
    TMemoryStream ms;
    HBDSaveParams(w.UserFields(), ms);
    r += "|" + std::string(reinterpret_cast<const char*>(ms.Memory()), size_t(ms.Size())) + "]";
  }
  return r;
}

// What a load raised, as the host would read it.
inline std::string DescribeOrderFailure(const std::exception& AError) {
  return "raised: " + StringToUTF8(ExceptionMessage(AError));
}

// The driver's road: the rows read from the bytes, in parts of APartRows
// rows (0: the default, SIZE_MAX: one pass); with AHeader the document the
// rows leave behind is written first.
inline std::string OrderReadInParts(const std::string& AXml, size_t APartRows, bool AHeader = true) {
  TZvHBDPaymentOrder::SetPartRows(APartRows);
  std::string r;
  try {
    TZvHBDPaymentOrder o;
    o.LoadFromBuffer(reinterpret_cast<const uint8_t*>(AXml.data()), AXml.size(), true);
    if (AHeader) {
      TBytes header;
      o.XML()->SaveToBytes(header, 65001);
      r = std::string(header.begin(), header.end()) + "\n";
    }
    o.LoadFromXML(o.XML());
    r += DescribeOrderRows(o);
  } catch (const std::exception& e) {
    r = DescribeOrderFailure(e);
  }
  TZvHBDPaymentOrder::SetPartRows(0);
  return r;
}

// The plain road: the whole document parsed, the order read from its tree.
inline std::string OrderReadWhole(const std::string& AXml) {
  try {
    IRef<IZvXMLDOMDocument> d = ZvCreateXMLDOMDocument();
    d->LoadFromBytes(TBytes(AXml.begin(), AXml.end()), true);
    TZvHBDPaymentOrder o;
    o.LoadFromXML(d);
    return DescribeOrderRows(o);
  } catch (const std::exception& e) {
    return DescribeOrderFailure(e);
  }
}
