// Payment-order XML from the host read on every road the send may take,
// against the plain one: the whole document parsed, the order read from its
// tree. The driver's road reads the rows from the bytes as the parser ends
// them, in one pass, or in parts of one, two or five rows on several
// threads (a large order's road, taken here however small the order): each
// must give the plain road's rows, field by field with their user fields,
// or its refusal with the same text; the parts must also leave the one
// pass's header document. What the parts' readers tell of the rows (the
// first rows without an amount fault, the spans of rows of one kind) must
// hold of the rows read. The first difference stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "OrderRoadsSupport.h"
#include "UnitInit.h"

namespace {
void Differs(const std::string& ARoad, const std::string& AExpected, const std::string& AOther) {
  std::fprintf(stderr, "road %s differs\nexpected: %.600s\nread:     %.600s\n", ARoad.c_str(), AExpected.c_str(),
               AOther.c_str());
  std::abort();
}

// What the readers of the parts told of the rows, where it does not hold
// of the rows (empty where it holds).
std::string ToldUntrue(const std::string& AXml, size_t APartRows) {
  TZvHBDPaymentOrder::SetPartRows(APartRows);
  std::string r;
  try {
    TZvHBDPaymentOrder o;
    o.LoadFromBuffer(reinterpret_cast<const uint8_t*>(AXml.data()), AXml.size(), true);
    o.LoadFromXML(o.XML());
    const size_t n = static_cast<size_t>(o.RowCount());
    if (o.RowsWithoutAmountFault() > n) r = "more rows without an amount fault than rows";
    for (size_t i = 0; r.empty() && i < o.RowsWithoutAmountFault(); ++i)
      if (o.Rows(int(i)).AmountFault != TZvHBDPaymentOrderRow::afNone) r = "row " + std::to_string(i) + "'s amount";
    size_t after = 0;
    for (const TZvHBDPaymentOrder::TRowSpan& span : o.RowsOfOneKind()) {
      if (span.From < after || span.To <= span.From || span.To > n) {
        r = "a span out of place";
        break;
      }
      const TZvHBDPaymentOrderRow& first = o.Rows(int(span.From));
      for (size_t i = span.From + 1; r.empty() && i < span.To; ++i) {
        const TZvHBDPaymentOrderRow& row = o.Rows(int(i));
        if (row.PaymentType != first.PaymentType || row.IsSEPAPayment != first.IsSEPAPayment ||
            row.TargetBankAccount.BankCountryCode != first.TargetBankAccount.BankCountryCode ||
            row.CurrencyCode != first.CurrencyCode)
          r = "row " + std::to_string(i) + "'s kind";
      }
      after = span.To;
    }
  } catch (const std::exception&) {
    // A refused order tells nothing.
  }
  TZvHBDPaymentOrder::SetPartRows(0);
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  const std::string xml(reinterpret_cast<const char*>(data), size);
  const std::string plain = OrderReadWhole(xml);
  const std::string rows = OrderReadInParts(xml, SIZE_MAX, false);
  if (rows != plain) Differs("of the rows read while parsing", plain, rows);
  const std::string onePass = OrderReadInParts(xml, SIZE_MAX);
  for (const size_t part : {size_t(1), size_t(2), size_t(5)}) {
    const std::string inParts = OrderReadInParts(xml, part);
    if (inParts != onePass) Differs("in parts of " + std::to_string(part) + " rows", onePass, inParts);
    if (const std::string untrue = ToldUntrue(xml, part); !untrue.empty())
      Differs("in parts of " + std::to_string(part) + " rows, told of", "the rows read", untrue);
  }
  return 0;
}
