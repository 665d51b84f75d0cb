// The generated camt.053 statement the receive's benchmarks read: entries
// alternate single payments with symbols and three-transaction batches.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>

// Builds a bank statement on disk as concatenated XML: the file writer emits a header, then one
// entry per index, calling the transaction builder once or three times for each. Text goes in
// without escaping, so it must stay free of markup characters.
inline std::string BenchCamtTx(int i) {
  return "<TxDtls><Refs><EndToEndId>/VS" + std::to_string(100000 + i) +
         "/SS77/KS0308</EndToEndId></Refs><RltdPties><Dbtr><Nm>Firma " + std::to_string(i) +
         " s.r.o.</Nm></Dbtr><DbtrAcct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></DbtrAcct></RltdPties>"
         "<RltdAgts><DbtrAgt><FinInstnId><BIC>GIBACZPX</BIC></FinInstnId></DbtrAgt></RltdAgts>"
         "<RmtInf><Ustrd>Faktura " + std::to_string(i) + "</Ustrd></RmtInf></TxDtls>";
}

// Writes the file once per entry count; answers its name.
inline std::string BenchCamtFile(int AEntries) {
  const std::string name = "/tmp/olvar-bench-camt-" + std::to_string(AEntries) + ".xml";
  struct stat st {};
  // An existing file is returned unread, so after changing the generated text delete the old one,
  // or the earlier content stays in use.
  if (stat(name.c_str(), &st) == 0) return name;
  std::ofstream o(name, std::ios::binary);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
       "<BkToCstmrStmt><GrpHdr><MsgId>B</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr><Stmt><Id>1</Id>"
       "<LglSeqNb>1</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n";
  for (int i = 0; i < AEntries; ++i) {
    // Entries 3, 7, 11 and so on are batches; entry 3 holds transactions 3, 4 and 5, so symbols
    // 100004 and 100005 come again in entries 4 and 5.
    const bool batch = i % 4 == 3;
    o << "<Ntry><Amt Ccy=\"CZK\">" << (i % 1000) << ".50</Amt><CdtDbtInd>" << (i % 2 ? "DBIT" : "CRDT")
      << "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-01-30</Dt></BookgDt><ValDt><Dt>2024-01-30</Dt></ValDt>"
      << "<NtryDtls>"
      << (batch ? "<Btch><NbOfTxs>3</NbOfTxs></Btch>" + BenchCamtTx(i) + BenchCamtTx(i + 1) + BenchCamtTx(i + 2)
                : BenchCamtTx(i))
      << "</NtryDtls></Ntry>\n";
  }
  o << "</Stmt></BkToCstmrStmt></Document>\n";
  return name;
}
