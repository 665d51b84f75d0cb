// A generated camt.053 statement through the whole receive path: file
// bytes to the statement object. Entries alternate single payments with
// symbols and three-transaction batches. The peak resident size of the
// process is reported beside the rate.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "UnitInit.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uSEPAStatementImport.h"

namespace {

std::string Tx(int i) {
  return "<TxDtls><Refs><EndToEndId>/VS" + std::to_string(100000 + i) +
         "/SS77/KS0308</EndToEndId></Refs><RltdPties><Dbtr><Nm>Firma " + std::to_string(i) +
         " s.r.o.</Nm></Dbtr><DbtrAcct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></DbtrAcct></RltdPties>"
         "<RltdAgts><DbtrAgt><FinInstnId><BIC>GIBACZPX</BIC></FinInstnId></DbtrAgt></RltdAgts>"
         "<RmtInf><Ustrd>Faktura " + std::to_string(i) + "</Ustrd></RmtInf></TxDtls>";
}

// Writes the file once per entry count; answers its name.
std::string MakeFile(int AEntries) {
  const std::string name = "/tmp/olvar-bench-camt-" + std::to_string(AEntries) + ".xml";
  struct stat st {};
  if (stat(name.c_str(), &st) == 0) return name;
  std::ofstream o(name, std::ios::binary);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
       "<BkToCstmrStmt><GrpHdr><MsgId>B</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr><Stmt><Id>1</Id>"
       "<LglSeqNb>1</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n";
  for (int i = 0; i < AEntries; ++i) {
    const bool batch = i % 4 == 3;
    o << "<Ntry><Amt Ccy=\"CZK\">" << (i % 1000) << ".50</Amt><CdtDbtInd>" << (i % 2 ? "DBIT" : "CRDT")
      << "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-01-30</Dt></BookgDt><ValDt><Dt>2024-01-30</Dt></ValDt>"
      << "<NtryDtls>" << (batch ? "<Btch><NbOfTxs>3</NbOfTxs></Btch>" + Tx(i) + Tx(i + 1) + Tx(i + 2) : Tx(i))
      << "</NtryDtls></Ntry>\n";
  }
  o << "</Stmt></BkToCstmrStmt></Document>\n";
  return name;
}

void BM_CamtReceive(benchmark::State& state) {
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  const int entries = int(state.range(0));
  const std::string file = MakeFile(entries);
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  HBDSetParamInt(*settings, HBDKey::Bank, hbbCSOB_CZ);
  HBDSetParamInt(*settings, HBDKey::ImportEncoding, 1);
  HBDSetParamStr(*settings, HBDKey::SEPAImportPath, u"/tmp");
  HBDSetParamStr(*extra, HBDKey::ImportFile, UTF8ToString(file));
  int rows = 0;
  for (auto _ : state) {
    TZvHBDBankStatement statement;
    CFxSEPAStatementImport::ReceiveBankStatement(statement, *settings, *extra);
    rows = statement.RowCount();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.SetItemsProcessed(state.iterations() * entries);
  state.counters["rows"] = rows;
  state.counters["peak_MiB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_CamtReceive)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
