// camt.053 statement files from the bank: the whole import, from the file
// bytes to the statement object and the host's answer. The first byte chooses the bank (its
// readers take different paths), the encoding and whether the rows go to
// the statement object or to the statement document. The amounts answered
// are checked against those the input holds.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCamtInput.h"
#include "FuzzSupport.h"
#include "UnitInit.h"
#include "iHBD.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uSEPAStatementImport.h"
#include "uXML.h"

namespace {
// The amounts the input's Amt elements hold; false where their texts could
// read otherwise through the parser (character references, CDATA, a
// UTF-16 file), so the answer cannot be checked against them.
bool InputAmounts(std::string_view AText, std::vector<double>& AAmounts) {
  if (AText.find('\0') != std::string_view::npos || AText.find("CDATA") != std::string_view::npos) return false;
  for (size_t p = AText.find("Amt"); p != std::string_view::npos; p = AText.find("Amt", p + 3)) {
    if (p == 0 || (AText[p - 1] != '<' && AText[p - 1] != ':') || p + 3 >= AText.size()) continue;
    const char after = AText[p + 3];
    if (after != '>' && after != ' ' && after != '\t' && after != '\r' && after != '\n') continue;
    const size_t open = AText.find('>', p);
    const size_t close = open == std::string_view::npos ? open : AText.find('<', open);
    if (close == std::string_view::npos) continue;
    std::string text(AText.substr(open + 1, close - open - 1));
    if (text.find('&') != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str()) AAmounts.push_back(v);
  }
  return true;
}

// Every amount answered is 0 (an entry that leaves it to its transactions)
// or one the input holds: nothing unread becomes money.
void CheckAnsweredAmounts(const TZvHBDBankStatement& AStatement, const std::vector<double>& AInput) {
  for (int i = 0; i < AStatement.RowCount(); ++i) {
    const double a = AStatement.Rows(i).Amount;
    if (a == 0) continue;
    bool found = false;
    for (double v : AInput) found = found || std::fabs(v - a) <= 1e-9 * std::max(1.0, std::fabs(v));
    if (!found || !(a > 0)) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size == 0) return 0;
  const TFuzzCamtInput input("camt", data, size);
  const THBDParamsPtr &settings = input.Settings, &extra = input.Extra;
  // Every other input is read as a long statement is: its entries in parts
  // (cut at every entry, or by default), or, where no parts are cut, parsed
  // on a thread of its own while its entries are read.
  static const uint64_t threadedFrom = CFxSEPAStatementImport::SetThreadedFrom(0);
  CFxSEPAStatementImport::SetThreadedFrom(size % 2 ? 0 : threadedFrom);
  CFxSEPAStatementImport::SetPartEntries(size % 6 == 1 ? 1 : size % 6 == 3 ? SIZE_MAX : 0);
  // Half of those on one processor, where the file comes through a window,
  // here of a page a chunk, its pages moving on from the bytes done with.
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  [[maybe_unused]] static const auto previousWindow = CFxSEPAStatementImport::SetPartsWindow(page, 2 * page);
  cpu_set_t all, one;
  CPU_ZERO(&one);
  CPU_SET(std::max(sched_getcpu(), 0), &one);
  const bool alone = (size / 2) % 2 == 1 && sched_getaffinity(0, sizeof all, &all) == 0 &&
                     sched_setaffinity(0, sizeof one, &one) == 0;
  try {
    if (data[0] & 0x80) {
      // The statement document's form: rows as elements.
      IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
      doc->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
      CFxSEPAStatementImport::ReceiveBankStatement(doc, *settings, *extra);
    } else {
      TZvHBDBankStatement statement;
      if (CFxSEPAStatementImport::ReceiveBankStatement(statement, *settings, *extra)) {
        std::vector<double> amounts;
        // PostFinance adds the fees its texts name to an entry's amount.
        if (data[0] % HBDBankCount != hbbPostFinance_CH &&
            InputAmounts(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), amounts))
          CheckAnsweredAmounts(statement, amounts);
        HBDCheckStatementAmounts(statement);
        TBytes answer;
        HBDWriteStatementAnswer(&statement, answer);
      }
    }
  } catch (const std::exception&) {
  }
  if (alone) sched_setaffinity(0, sizeof all, &all);
  return 0;
}
