// camt.053 statement files from the bank: the whole import, from the file
// bytes to the statement object and the host's answer. The first byte chooses the bank (its
// readers take different paths), the encoding and whether the rows go to
// the statement object or to the statement document.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "iHBD.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uSEPAStatementImport.h"
#include "uXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size == 0) return 0;
  static const std::string dir = "/tmp/olvar-fuzz-camt-" + std::to_string(getpid()) + "/";
  static bool made = (mkdir(dir.c_str(), 0700), true);
  (void)made;
  const std::string file = dir + "s.xml";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  HBDSetParamInt(*settings, HBDKey::Bank, data[0] % HBDBankCount);
  HBDSetParamInt(*settings, HBDKey::ImportEncoding, (data[0] >> 6) & 1);
  HBDSetParamStr(*settings, HBDKey::SEPAImportPath, UTF8ToString(dir));
  HBDSetParamStr(*extra, HBDKey::ImportFile, UTF8ToString(file));
  // Every other input is parsed on a thread of its own while its entries
  // are read, as a long statement is.
  static const uint64_t threadedFrom = CFxSEPAStatementImport::SetThreadedFrom(0);
  CFxSEPAStatementImport::SetThreadedFrom(size % 2 ? 0 : threadedFrom);
  try {
    if (data[0] & 0x80) {
      // The statement document's form: rows as elements.
      IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
      doc->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
      CFxSEPAStatementImport::ReceiveBankStatement(doc, *settings, *extra);
    } else {
      TZvHBDBankStatement statement;
      if (CFxSEPAStatementImport::ReceiveBankStatement(statement, *settings, *extra)) {
        HBDCheckStatementAmounts(statement);
        TBytes answer;
        HBDWriteStatementAnswer(&statement, answer);
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
