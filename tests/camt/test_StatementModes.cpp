// Statement mode 2: one archive holds the MT940 statement and the camt.053
// one; the driver reads the MT940 rows first, then the camt.053 rows, into
// one statement.
#include <cstdlib>
#include <fstream>

#include "FileSupport.h"
#include "TestSupport.h"
#include "iLocalization.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uMultiCashDriver.h"
#include "uSEPAStatementImport.h"

// Packs two one-entry statements into a zip, has the multi-cash driver receive it through the
// module's exports, and looks for both entries in the returned XML. Settings reach the driver as a
// saved parameter stream, and the archive's path follows as an extra property. The entries carry
// different variable symbols, 111 and 222, so their positions in the answer show which was written
// first.
TEST(StatementModes, MT940RowsThenCamtRows) {
  const TTempFolder folder("olvar-modes");
  const std::string& dir = folder.Path();
  std::ofstream(dir + "s.sta", std::ios::binary)
      << ":20:STMT\r\n:25:1100/1234567890\r\n:28C:12/1\r\n:60F:C240130EUR1000,00\r\n"
         ":61:240131C11,00\r\n:86:000?21VS111?23Prvni\r\n-}\r\n";
  std::ofstream(dir + "c.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
         "<GrpHdr><MsgId>M1</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr><Stmt><LglSeqNb>7</LglSeqNb>"
         "<Ntry><Amt Ccy=\"EUR\">22.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-31</Dt></BookgDt>"
         "<NtryDtls><TxDtls><Refs><EndToEndId>/VS222</EndToEndId></Refs><RmtInf><Ustrd>Druhy</Ustrd></RmtInf>"
         "</TxDtls></NtryDtls></Ntry></Stmt></BkToCstmrStmt></Document>";
  // The loose files are deleted once zipped, so the rows can come only from the archive. Chaining
  // with && makes a failure of any step give a non-zero status.
  ASSERT_EQ(std::system(("cd " + dir + " && zip -q v.zip s.sta c.xml && rm s.sta c.xml").c_str()), 0);
  CFxLocalization::SetKind(CFxLocalization::lkSlovak);
  uMT940Parsers_Initialize();
  uSEPAStatementImport_Initialize();
  TZvMultiCashDriver d;
  d.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbTatra_SK));
  HBDSetParamInt(*p, HBDKey::Version, mcv301);
  HBDSetParamInt(*p, HBDKey::SEPAStatementMode, 2);
  HBDSetParamBool(*p, HBDKey::StatementZipped, true);
  HBDSetParamStr(*p, HBDKey::ImportFileExt, u"sta");
  HBDSetParamStr(*p, HBDKey::SEPAImportFileExt, u"xml");
  HBDSetParamStr(*p, HBDKey::ImportPath, U16(dir));
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(dir));
  HBDSetParamInt(*p, HBDKey::ImportEncoding, 1);
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
  UnicodeString archive = U16(dir + "v.zip");
  CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, archive.c_str());
  const int32_t n = CFxHBDExports::ReceiveBankStatement(&d);
  // The language is switched before the assertion because a failing ASSERT_GT leaves the test at
  // once, and Slovak would stay set for later tests in the process.
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  ASSERT_GT(n, 0) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  TBytes b(static_cast<size_t>(n));
  b.resize(size_t(CFxHBDExports::GetReceivedData(&d, b.data(), n)));
  const std::string xml = S8(BytesToUnicode(b.data() + 2, b.size() - 2));
  const size_t first = xml.find("<VarSymbol>111</VarSymbol>"), second = xml.find("<VarSymbol>222</VarSymbol>");
  ASSERT_NE(first, std::string::npos) << xml;
  // Needed before the comparison: npos is the largest size_t, so a missing second row would still
  // satisfy first < second.
  ASSERT_NE(second, std::string::npos) << xml;
  EXPECT_LT(first, second);
}
