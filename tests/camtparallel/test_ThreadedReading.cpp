// Reading a long document with the parser on a second thread: the elements
// handed to the calling thread are the subtrees the one-thread load hands,
// the rest of the tree is the same, failures come in the same order, and a
// camt.053 statement read so gives the rows and reports of the one-thread
// reading.
#include <sched.h>
#include <unistd.h>

#include <fstream>

#include "CamtReceiveSupport.h"
#include "DateUtils.h"
#include "FileSupport.h"
#include "TestSupport.h"
#include "uHBDExports.h"
#include "uHBDObj.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uSEPAStatementImport.h"
#include "uXML.h"
#include "uZRLXml.h"

namespace {

// The node and its subtree as text: kind, name, namespace, value,
// attributes, children.
std::string Dump(const TZRLXmlNode* n) {
  std::string s = std::to_string(n->NodeType()) + "<" + S8(n->NodeName()) + "|" + S8(n->NamespaceURI()) + "|" +
                  (n->IsNullValue() ? "-" : S8(n->NodeValue()));
  for (const TZRLXmlNode* a : n->AttributeNodes())
    s += " @" + S8(a->NodeName()) + "|" + S8(a->NamespaceURI()) + "=" + S8(a->NodeValue());
  for (const TZRLXmlNode* c : n->ChildNodes()) s += Dump(c);
  return s + ">";
}

// The text in pieces of 4 KiB.
TZRLXmlPieces PiecesOf(const std::string& AXml, size_t& AAt) {
  return [&AXml, &AAt](const uint8_t*& AData, size_t& ASize) {
    AData = reinterpret_cast<const uint8_t*>(AXml.data()) + AAt;
    ASize = std::min<size_t>(4096, AXml.size() - AAt);
    AAt += ASize;
    return AAt == AXml.size();
  };
}

bool InS(const TZRLXmlNode* AParent) { return AParent && AParent->NodeName() == u"S"; }

struct TLoad {
  std::vector<std::string> Handed;  // the elements in the order handed
  std::string Tree;                 // what stays
  std::string Error;                // the class and text raised
  bool Done = true;
};

// The one-thread load, handing elements as they end; AFailAt: the handed
// element whose reading raises.
TLoad Serial(const std::string& AXml, size_t AFailAt = SIZE_MAX) {
  TLoad r;
  auto doc = MakeObj<TZRLXmlDocument>();
  doc->SetElementEndHandler(u"E", [&](TZRLXmlNode* AElement) {
    if (!InS(AElement->ParentNode())) return false;
    if (r.Handed.size() == AFailAt) throw EConvertError(u"entry " + IntToStr(int(AFailAt)));
    r.Handed.push_back(Dump(AElement));
    return true;
  });
  size_t at = 0;
  try {
    doc->LoadFromPieces(PiecesOf(AXml, at));
    r.Tree = Dump(doc->DocumentNode());
  } catch (const Exception& e) {
    r.Error = S8(e.ClassName() + u": " + e.Message());
  }
  return r;
}

TLoad Threaded(const std::string& AXml, size_t AFailAt = SIZE_MAX) {
  TLoad r;
  auto doc = MakeObj<TZRLXmlDocument>();
  size_t at = 0;
  try {
    r.Done = doc->LoadFromPiecesHandingOff(PiecesOf(AXml, at), u"E", InS,
                                            [&](TZRLXmlNode* AElement, const TZRLXmlNode* AParent) {
                                              EXPECT_TRUE(AParent != nullptr);
                                              if (r.Handed.size() == AFailAt)
                                                throw EConvertError(u"entry " + IntToStr(int(AFailAt)));
                                              r.Handed.push_back(Dump(AElement));
                                            });
    r.Tree = Dump(doc->DocumentNode());
  } catch (const Exception& e) {
    r.Error = S8(e.ClassName() + u": " + e.Message());
  }
  return r;
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Many elements, so that the blocks between the threads fill and wait.
std::string Many(int ACount, const std::string& ATail = "") {
  std::string xml = kHead + "<Doc xmlns=\"urn:d\"><S>";
  for (int i = 0; i < ACount; ++i) xml += "<E n=\"" + std::to_string(i) + "\"><V>value " + std::to_string(i) + "</V></E>\n";
  return xml + ATail + "</S></Doc>";
}

}  // namespace

TEST(ThreadedReading, HandsTheSubtreesTheOneThreadLoadHands) {
  // Namespaces inherited from a prefixed and a default declaration,
  // attributes, text around comments, processing instructions, CDATA and
  // entities, a nested element of the same name, elements of the name
  // outside the accepted parents, text beside the handed ones.
  const std::string xml =
      kHead +
      "<r:Doc xmlns:r=\"urn:r\" xmlns=\"urn:d\"><L><S a=\"1\">before"
      "<E k=\"v&amp;w\" m=\"&#x17D;\">t1<!--c--><?pi some data?><![CDATA[<x>&]]>t&lt;2<E>nested</E><F/></E>"
      "between<E>  </E>\n<E>second \xC5\xBD</E><X><E>not in S</E></X>after</S>"
      "<r:S><E>in a prefixed S</E></r:S><S><E/></S></L><E>top</E></r:Doc>";
  const TLoad serial = Serial(xml);
  ASSERT_EQ(serial.Error, "");
  ASSERT_EQ(serial.Handed.size(), 4u);
  const TLoad threaded = Threaded(xml);
  ASSERT_EQ(threaded.Error, "");
  EXPECT_TRUE(threaded.Done);
  EXPECT_EQ(threaded.Handed, serial.Handed);
  EXPECT_EQ(threaded.Tree, serial.Tree);

  const std::string many = Many(20000);
  const TLoad a = Serial(many), b = Threaded(many);
  ASSERT_EQ(b.Handed.size(), 20000u);
  EXPECT_EQ(b.Handed, a.Handed);
  EXPECT_EQ(b.Tree, a.Tree);
}

TEST(ThreadedReading, FailuresComeInTheOrderOfTheOneThreadLoad) {
  struct Case {
    const char* Name;
    std::string Xml;
    size_t FailAt;
    std::string Error;  // of the threaded load; empty: as the one-thread load
    size_t Handed;
  } cases[] = {
      // A parse error is raised after every element that ended before it.
      {"parse error", Many(20000, "<E><V></E>"), SIZE_MAX, "", 20000},
      {"bad byte", Many(20000, "<E>\xFF</E>"), SIZE_MAX, "", 20000},
      // The handler's failure wins over a later parse error, and stops the
      // parser; the one-thread load wraps it as its parse error.
      {"handler", Many(20000), 3, "EConvertError: entry 3", 3},
      {"handler, then a parse error", Many(20000, "<E><V></E>"), 19990, "EConvertError: entry 19990", 19990},
      {"parse error, then the handler", Many(100, "<E><V></E>") + Many(10), 150, "", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLoad serial = Serial(c.Xml, c.FailAt), threaded = Threaded(c.Xml, c.FailAt);
    ASSERT_NE(serial.Error, "");
    EXPECT_EQ(threaded.Error, c.Error.empty() ? serial.Error : c.Error);
    EXPECT_EQ(threaded.Handed.size(), c.Handed);
    EXPECT_EQ(threaded.Handed, serial.Handed);
    EXPECT_EQ(threaded.Tree, "");
  }
}

TEST(ThreadedReading, ElementsItsOwnTreeCouldNotShowAlikeAreRefused) {
  for (const char* inner : {"<r:V/>", "<V r:a=\"1\"/>", "<V xmlns=\"urn:other\"/>", "<V xmlns:q=\"urn:q\"/>"}) {
    SCOPED_TRACE(inner);
    const std::string xml = kHead + "<Doc xmlns=\"urn:d\" xmlns:r=\"urn:r\"><S><E>1</E><E>" + inner + "</E><E>3</E></S></Doc>";
    ASSERT_EQ(Serial(xml).Error, "");
    const TLoad threaded = Threaded(xml);
    EXPECT_FALSE(threaded.Done);
    EXPECT_EQ(threaded.Error, "");
    EXPECT_LE(threaded.Handed.size(), 1u);
    EXPECT_EQ(threaded.Tree, Dump(MakeObj<TZRLXmlDocument>()->DocumentNode()));
  }
}

namespace {

std::string Entry(int i, const std::string& AExtra = "") {
  const std::string n = std::to_string(i);
  std::string details = "<TxDtls><Refs><EndToEndId>/VS" + n + "/SS7/KS0308</EndToEndId></Refs><RltdPties><Dbtr><Nm>Firma " +
                        n + "</Nm></Dbtr><DbtrAcct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></DbtrAcct></RltdPties>"
                        "<RmtInf><Ustrd>Faktura " + n + "</Ustrd></RmtInf></TxDtls>";
  // A batch's transactions state their parts of the entry's sum.
  if (i % 7 == 3) {
    auto withPart = [&details](const std::string& APart) {
      std::string t = details;
      return t.insert(t.find("</Refs>") + 7, "<Amt Ccy=\"CZK\">" + APart + "</Amt>");
    };
    details = "<Btch><NbOfTxs>2</NbOfTxs></Btch>" + withPart(n + ".25") + withPart("0.25");
  }
  return "<Ntry><Amt Ccy=\"CZK\">" + n + ".50</Amt><CdtDbtInd>" + (i % 2 ? "DBIT" : "CRDT") +
         "</CdtDbtInd><BookgDt><Dt>2024-01-30</Dt></BookgDt>" + AExtra + "<NtryDtls>" + details + "</NtryDtls></Ntry>\n";
}

std::string Statement(int ACount, int ASeq, const std::function<std::string(int)>& AExtra) {
  std::string s = "<Stmt><LglSeqNb>" + std::to_string(ASeq) +
                  "</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n";
  for (int i = 0; i < ACount; ++i) s += Entry(i, AExtra(i));
  return s + "</Stmt>";
}

std::string Camt(const std::string& AStatements, const std::string& ATail = "") {
  return kHead + "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><GrpHdr>"
         "<MsgId>M</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr>" + AStatements + ATail +
         "</BkToCstmrStmt></Document>";
}

// The statement's rows, or the class and text of what the receive raised.
// APacked: whether the statement came holding its rows packed for the answer.
std::string Received(const std::string& AXml, bool AThreaded, bool AExpectThreaded = true, bool* APacked = nullptr) {
  const TTempFolder folder("olvar-camt-threads");
  std::ofstream(folder.Path() + "s.xml", std::ios::binary) << AXml;
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  HBDSetParamInt(*settings, HBDKey::Bank, hbbCSOB_CZ);
  HBDSetParamStr(*settings, HBDKey::SEPAImportPath, U16(folder.Path()));
  HBDSetParamInt(*settings, HBDKey::ImportEncoding, 1);
  HBDSetParamStr(*extra, HBDKey::ImportFile, U16(folder.Path() + "s.xml"));
  const uint64_t from = CFxSEPAStatementImport::SetThreadedFrom(AThreaded ? 0 : UINT64_MAX);
  const long threaded = CFxSEPAStatementImport::ThreadedLoads();
  TZvHBDBankStatement s;
  std::string r;
  try {
    EXPECT_TRUE(CFxSEPAStatementImport::ReceiveBankStatement(s, *settings, *extra));
    if (APacked) *APacked = s.AnswerCounted();
    r = S8(FormatDateTime(u"yyyymmdd", s.DocDate)) + "\n";
    for (int i = 0; i < s.RowCount(); ++i) {
      const TZvHBDBankStatementRow& row = s.Rows(i);
      r += std::to_string(row.LegalSeqNumber) + "|" + S8(FormatDateTime(u"yyyymmdd", row.DocDate)) + "|" +
           (row.Credit ? "A" : "N") + "|" + std::to_string(row.Amount) + "|" + S8(row.CurrencyCode) + "|" +
           S8(row.VarSymbol()) + "|" + S8(row.SpecSymbol) + "|" + S8(row.ConstSymbolCode) + "|" +
           S8(row.OwnBankAccount) + "|" + S8(row.BankAccount) + "|" + S8(row.FirmName) + "|" + S8(row.Description) +
           "\n";
    }
  } catch (const Exception& e) {
    r = S8(e.ClassName() + u": " + e.Message());
  }
  CFxSEPAStatementImport::SetThreadedFrom(from);
  EXPECT_EQ(CFxSEPAStatementImport::ThreadedLoads(), threaded + (AThreaded && AExpectThreaded ? 1 : 0));
  return r;
}

std::string None(int) { return ""; }

}  // namespace

TEST(ThreadedReading, AStatementReadsAsOnOneThread) {
  // Two statements of many entries (several blocks between the threads,
  // rows enough to be given their statement's parts on threads), batches
  // among them.
  const std::string good = Camt(Statement(4000, 4, None) + Statement(20, 5, None));
  const std::string rows = Received(good, false);
  ASSERT_GT(rows.size(), 300000u);
  EXPECT_EQ(Received(good, true), rows);

  // An entry that does not read, a file that breaks off after some
  // entries, and both: the reports are the one-thread reading's.
  auto badAt = [](int AAt) {
    return [AAt](int i) { return i == AAt ? std::string("<NtryDtls><Btch><NbOfTxs>x</NbOfTxs></Btch></NtryDtls>") : ""; };
  };
  for (const std::string& xml : {Camt(Statement(3000, 4, badAt(5))), Camt(Statement(3000, 4, None), "<Stmt>"),
                                 Camt(Statement(3000, 4, badAt(2990)), "</Stmt>"),
                                 Camt(Statement(3000, 4, badAt(10)) + "<Stmt><Ntry>", "<Ntry>")}) {
    const std::string serial = Received(xml, false);
    EXPECT_EQ(serial.rfind("E", 0), 0u) << serial.substr(0, 200);  // a report, not rows
    EXPECT_EQ(Received(xml, true, false), serial);
  }

  // An entry with a namespace of its own is read the one-thread way.
  const std::string declared = Camt(Statement(
      300, 4, [](int i) { return i == 200 ? std::string("<AddtlNtryInf xmlns=\"urn:x\">Info</AddtlNtryInf>") : ""; }));
  EXPECT_EQ(Received(declared, true, false), Received(declared, false));
}

namespace {

// The rows (or the report) of a statement read in parts of AEntries
// entries; AParts: whether the parts road is expected to read it.
// Each is read twice: as it comes, and on one processor, where the file
// comes a window at a time, here of a page a chunk (the look reading parts
// itself almost at once); the two must read alike.
std::string ReceivedInParts(const std::string& AXml, size_t AEntries, bool AParts, bool AThreaded = true) {
  const size_t saved = CFxSEPAStatementImport::SetPartEntries(AEntries);
  const long parts = CFxSEPAStatementImport::PartsLoads();
  std::string r = Received(AXml, true, AThreaded);
  EXPECT_EQ(CFxSEPAStatementImport::PartsLoads(), parts + (AParts ? 1 : 0));
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const auto window = CFxSEPAStatementImport::SetPartsWindow(page, 2 * page);
  cpu_set_t all, one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  const bool pinned = sched_getaffinity(0, sizeof all, &all) == 0 && sched_setaffinity(0, sizeof one, &one) == 0;
  EXPECT_TRUE(pinned);
  EXPECT_EQ(Received(AXml, true, AThreaded), r) << "in a window of a page on one processor";
  if (pinned) sched_setaffinity(0, sizeof all, &all);
  CFxSEPAStatementImport::SetPartsWindow(window.first, window.second);
  EXPECT_EQ(CFxSEPAStatementImport::PartsLoads(), parts + (AParts ? 2 : 0));
  CFxSEPAStatementImport::SetPartEntries(saved);
  return r;
}

// The host's answer to a receive of the file through the module's exports.
std::string AnswerThroughTheExports(const std::string& AXml) {
  const TTempFolder folder("olvar-camt-parts");
  std::ofstream(folder.Path() + "s.xml", std::ios::binary) << AXml;
  uSEPAStatementImport_Initialize();
  TZvMultiCashDriver d;
  StartCamtReceive(d, folder.Path(), "s.xml");
  const int32_t size = CFxHBDExports::ReceiveBankStatement(&d);
  if (size <= 0) return "failed: " + S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  std::string b(size_t(size), '\0');
  b.resize(size_t(CFxHBDExports::GetReceivedData(&d, reinterpret_cast<uint8_t*>(b.data()), size)));
  return b;
}

}  // namespace

TEST(PartsReading, EntriesReadInPartsReadAsInOnePass) {
  // Three statements, the middle one without entries, the last one with a
  // child after its entries; batches, a comment, references and Czech text
  // in entries; a document element with a prefixed schema location; CRLF.
  const std::string rich = Camt(
      Statement(260, 4,
                [](int i) {
                  return i == 17 ? std::string("<!-- </Ntr> --><AddtlNtryInf>Ko\xC5\xA1&amp;&#x10C; 1:2</AddtlNtryInf>")
                                 : "";
                }) +
      "<Stmt><LglSeqNb>5</LglSeqNb></Stmt>\r\n" +
      Statement(90, 6, None));
  std::string withTail = rich;
  // The children after the entries run over several pages: the window
  // must keep what the statement holds besides its entries.
  std::string tail;
  for (int i = 0; i < 500; ++i) tail += "<AddtlStmtInf>konec</AddtlStmtInf>\r\n";
  withTail.insert(withTail.rfind("</Stmt>"), tail);
  withTail.replace(withTail.find("<Document "), 10,
                   "<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:x a.xsd\" ");
  std::string lower = Camt(Statement(50, 2, None));
  lower.replace(lower.find("UTF-8"), 5, "utf-8");
  for (const std::string& xml : {withTail, lower}) {
    const std::string serial = Received(xml, false);
    ASSERT_EQ(serial.rfind("2024", 0), 0u) << serial.substr(0, 300);
    // Cut at every entry, at a few, at more than there are, and by default.
    for (const size_t entries : {size_t(1), size_t(3), size_t(64), size_t(100000), size_t(0)}) {
      SCOPED_TRACE(entries);
      EXPECT_EQ(ReceivedInParts(xml, entries, true), serial);
    }
    // The parser on a second thread, where no parts are cut.
    EXPECT_EQ(ReceivedInParts(xml, SIZE_MAX, false), serial);
  }
  // The host's answer is the one the one pass gives, byte for byte.
  const uint64_t from = CFxSEPAStatementImport::SetThreadedFrom(UINT64_MAX);
  const std::string oneAnswer = AnswerThroughTheExports(withTail);
  CFxSEPAStatementImport::SetThreadedFrom(0);
  const size_t saved = CFxSEPAStatementImport::SetPartEntries(7);
  const long parts = CFxSEPAStatementImport::PartsLoads();
  EXPECT_EQ(AnswerThroughTheExports(withTail), oneAnswer);
  EXPECT_EQ(CFxSEPAStatementImport::PartsLoads(), parts + 1);
  CFxSEPAStatementImport::SetPartEntries(saved);
  CFxSEPAStatementImport::SetThreadedFrom(from);
  EXPECT_GT(oneAnswer.size(), 100000u);
}

TEST(PartsReading, RowsTakeTheirStatementsPartsWhereTheyAreRead) {
  // The statement's account or number standing after its entries: what its
  // children before them tell is not what the statement says.
  auto after = [](std::string AXml, const std::string& AWhat) {
    AXml.erase(AXml.find(AWhat), AWhat.size());
    return AXml.insert(AXml.find("</Stmt>"), AWhat);
  };
  const std::string two = Camt(Statement(300, 4, None) + Statement(50, 5, None));
  // Entries that name no currency are in the account's.
  std::string euro = two;
  for (size_t at; (at = euro.find(" Ccy=\"CZK\"")) != std::string::npos;) euro.erase(at, 10);
  for (size_t at = 0; (at = euro.find("</Id></Acct>", at)) != std::string::npos; at += 12)
    euro.insert(at + 5, "<Ccy>EUR</Ccy>");
  const std::string euroAccount = "<Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id><Ccy>EUR</Ccy></Acct>";
  const struct {
    std::string Xml;
    bool Packed;  // the parts packed the rows as they read them
  } cases[] = {
      {two, true},
      {after(two, "<Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>"), false},
      {after(two, "<LglSeqNb>4</LglSeqNb>"), false},
      {euro, true},
      {after(euro, euroAccount), false},
  };
  for (const auto& c : cases) {
    const std::string serial = Received(c.Xml, false);
    ASSERT_EQ(serial.rfind("2024", 0), 0u) << serial.substr(0, 300);
    if (c.Xml.find("CZK") == std::string::npos) {
      size_t rows = 0, euros = 0;
      for (size_t at = serial.find('\n'); at + 1 < serial.size(); at = serial.find('\n', at + 1)) {
        ++rows;
        euros += serial.compare(serial.find('|', serial.find('|', serial.find('|', serial.find('|', at) + 1) + 1) + 1),
                                5, "|EUR|") == 0;
      }
      EXPECT_GT(rows, 300u);
      EXPECT_EQ(euros, rows) << serial.substr(0, 300);
    }
    EXPECT_EQ(ReceivedInParts(c.Xml, 16, true), serial);
    const size_t saved = CFxSEPAStatementImport::SetPartEntries(16);
    bool packed = !c.Packed;
    EXPECT_EQ(Received(c.Xml, true, true, &packed), serial);
    EXPECT_EQ(packed, c.Packed);
    CFxSEPAStatementImport::SetPartEntries(saved);
  }
}

TEST(PartsReading, WhatThePartsCannotReadAlikeIsReadInOnePass) {
  auto at = [](int AAt, std::string AText) {
    return [AAt, AText](int i) { return i == AAt ? AText : std::string(); };
  };
  auto cut = [](std::string AXml, const std::string& AFind, const std::string& AWith) {
    const size_t i = AXml.find(AFind, AXml.size() / 2);
    return AXml.replace(i, AFind.size(), AWith);
  };
  const std::string good = Camt(Statement(200, 4, None));
  struct TCase {
    std::string Xml;
    bool HandedOff;  // the second thread's reading takes it
    bool Parts = false;  // the parts are read, and the reading then found wanting
  } cases[] = {
      // A namespace of an entry's own, a prefix in an entry.
      {Camt(Statement(200, 4, at(150, "<AddtlNtryInf xmlns=\"urn:x\">Info</AddtlNtryInf>"))), false},
      {Camt(Statement(200, 4, at(150, "<AddtlNtryInf xmlns:q=\"urn:q\" q:a=\"1\">Info</AddtlNtryInf>"))), false},
      // An entry in an entry, one in a CDATA section, an end tag with a blank.
      {Camt(Statement(200, 4, at(150, "<Ntry><Amt Ccy=\"CZK\">1</Amt></Ntry>"))), true},
      {Camt(Statement(200, 4, at(150, "<AddtlNtryInf><![CDATA[</Ntry>]]></AddtlNtryInf>"))), true},
      {cut(good, "</Ntry>", "</Ntry >"), true},
      // Between the entries: a comment, text, a processing instruction.
      {cut(good, "<Ntry>", "<!-- c --><Ntry>"), true},
      {cut(good, "<Ntry>", "x<Ntry>"), true},
      {cut(good, "<Ntry>", "<?pi x?><Ntry>"), true},
  };
  for (const TCase& c : cases) {
    const std::string serial = Received(c.Xml, false);
    EXPECT_EQ(ReceivedInParts(c.Xml, 16, c.Parts, c.HandedOff), serial) << serial.substr(0, 200);
  }
  // Entries in a second list of statements: no reading takes the file.
  const std::string twoLists =
      Camt(Statement(200, 4, None) + "</BkToCstmrStmt><BkToCstmrStmt>" + Statement(20, 5, None));
  for (const bool threaded : {false, true}) {
    const size_t saved = CFxSEPAStatementImport::SetPartEntries(16);
    EXPECT_NE(Received(twoLists, threaded).find("obsahuje více výpisů (prvků BkToCstmrStmt)"), std::string::npos);
    CFxSEPAStatementImport::SetPartEntries(saved);
  }
}

TEST(PartsReading, AFaultInALaterPartIsReportedAsTheOnePassReportsIt) {
  auto at = [](int AAt, std::string AText) {
    return [AAt, AText](int i) { return i == AAt ? AText : std::string(); };
  };
  const std::string good = Camt(Statement(300, 4, None));
  std::string mismatched = good, broken = good.substr(0, good.size() - 900), notUtf8 = good;
  mismatched.replace(mismatched.rfind("</Amt>"), 6, "</Amx>");
  notUtf8[notUtf8.rfind("Firma") + 1] = '\xFF';
  for (const std::string& xml :
       {Camt(Statement(300, 4, at(290, "<NtryDtls><Btch><NbOfTxs>x</NbOfTxs></Btch></NtryDtls>"))), mismatched, broken,
        Camt(Statement(300, 4, None) + Statement(10, 5, at(6, "<NtryDtls><Btch><NbOfTxs>2x</NbOfTxs></Btch></NtryDtls>")))}) {
    const std::string serial = Received(xml, false);
    EXPECT_EQ(serial.rfind("E", 0), 0u) << serial.substr(0, 200);  // a report, not rows
    EXPECT_EQ(ReceivedInParts(xml, 10, false, false), serial);
  }
  // A byte that is not UTF-8 sends the file to the converted reading.
  EXPECT_EQ(ReceivedInParts(notUtf8, 10, false, false), Received(notUtf8, false));
}

namespace {

// A statement of 60 entries with the 41st made of AEntry (a part of 16
// entries holds it with 15 others).
std::string WithEntry(const std::string& AEntry) {
  std::string s = "<Stmt><LglSeqNb>4</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n";
  for (int i = 0; i < 60; ++i) s += i == 40 ? AEntry + "\n" : Entry(i);
  return Camt(s + "</Stmt>");
}

// An entry of the amount and mark, the children before its details, and
// its details.
std::string EntryOf(const std::string& AAmount, const std::string& AMark, const std::string& AInner,
                    const std::string& ADetails) {
  return "<Ntry>" + AAmount + "<CdtDbtInd>" + AMark + "</CdtDbtInd><BookgDt><Dt>2024-01-30</Dt></BookgDt>" + AInner +
         "<NtryDtls>" + ADetails + "</NtryDtls></Ntry>";
}
const std::string kAmount = "<Amt Ccy=\"CZK\">12.50</Amt>";
std::string Tx(const std::string& AInner) { return "<TxDtls>" + AInner + "</TxDtls>"; }

}  // namespace

TEST(PartsReading, EntriesReadFromTheirBytesReadAsTheTreeReadsThem) {
  const std::string party = "<RltdPties><Dbtr><Nm>Firma</Nm></Dbtr><DbtrAcct><Id><IBAN>CZ65</IBAN></Id></DbtrAcct>"
                            "</RltdPties>";
  // How the entry is read: from its bytes, by a tree of its own, its part
  // by a tree (the plain reading of the entry alone did not take it), or
  // not at all (a field refused: the one pass reports it).
  enum TRoad { Bytes, Tree, PartTree, Refused };
  const struct {
    const char* Name;
    std::string Entry;
    TRoad Road;
  } cases[] = {
      {"blanks, quotes, empty elements, Czech",
       EntryOf("<Amt  Ccy = 'CZK' > 12.50\t</Amt>", "CRDT", "\n\t<AddtlNtryInf/>",
               Tx("<Refs><EndToEndId> /VS0012/SS007/KS0308 </EndToEndId><MsgId></MsgId></Refs>\n" + party +
                  "<RmtInf><Ustrd>  </Ustrd><Ustrd>Druhý</Ustrd></RmtInf><AddtlTxInf> Žluťoučký kůň </AddtlTxInf>")),
       Bytes},
      {"names in another case, the creditor of a debit, the narratives",
       EntryOf(kAmount, "DBIT", "",
               Tx("<rltdpties><CDTR><nm>Věřitel</nm></CDTR><CdtrAcct><Nm>Účet</Nm></CdtrAcct></rltdpties>"
                  "<ADDTLNTRYINF><Nrtv>Poznámka</Nrtv><NtryInf><Nrtv>Další</Nrtv></NtryInf></ADDTLNTRYINF>"
                  "<AddtlTxInf><TxInf2><Nrtv>Třetí</Nrtv></TxInf2></AddtlTxInf>")),
       Bytes},
      {"no entry amount: the transaction's amount and currency",
       EntryOf("<Amt>0</Amt>", "CRDT", "", Tx("<Amt Ccy=\"EUR\">3.10</Amt>" + party)), Bytes},
      {"an account of a void bank code with its agent's code, the party's name in Pty",
       EntryOf(kAmount, "CRDT", "",
               Tx("<RltdPties><Dbtr><Pty><Nm>Nová</Nm></Pty></Dbtr><DbtrAcct><Id><Othr><Id>19-123/0000</Id></Othr></Id>"
                  "</DbtrAcct></RltdPties><RltdAgts><DbtrAgt><FinInstnId><Othr><Id> 0800 </Id></Othr></FinInstnId>"
                  "</DbtrAgt></RltdAgts><Refs><EndToEndId>RF18539007547034</EndToEndId></Refs>")),
       Bytes},
      {"a batch without details", EntryOf(kAmount, "DBIT", "<Refs><EndToEndId>/VS5</EndToEndId></Refs>",
                                          "<Btch><NbOfTxs> 3 </NbOfTxs></Btch>"),
       Bytes},
      {"a batch of two, the booking time, unknown elements, text among elements nobody asks for",
       EntryOf(kAmount, "CRDT", "<Sts>BO<X/>OK</Sts>",
               "<Btch><NbOfTxs>2</NbOfTxs></Btch>" + Tx("<Amt Ccy=\"CZK\">11.50</Amt>" + party + "<Acct><Nm>Dávka</Nm></Acct><Zzz/>") +
                   Tx("<Amt Ccy=\"CZK\">1</Amt>")),
       Bytes},
      {"names of every name byte, of sixteen bytes and longer",
       EntryOf(kAmount, "CRDT", "<Sixteen_Bytes-16><Unknown_Element-Of.Bytes27/></Sixteen_Bytes-16><A1.b-c_D2\n>x</A1.b-c_D2 >",
               Tx(party + "<RmtInf><Ustrd>Dlouhé</Ustrd></RmtInf><ZzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzZ/>")),
       Bytes},
      {"two transactions of one entry: the last one's row",
       EntryOf(kAmount, "CRDT", "", Tx(party) + Tx("<RmtInf><Ustrd>Poslední</Ustrd></RmtInf>")), Bytes},
      {"references", EntryOf(kAmount, "CRDT", "", Tx("<RmtInf><Ustrd>A&amp;B &#x10C;</Ustrd></RmtInf>")), Tree},
      {"an attribute not read", EntryOf(kAmount, "CRDT", "", Tx("<RltdPties><Dbtr><Nm lang=\"cs\">F</Nm></Dbtr></RltdPties>")),
       Tree},
      {"a line end of CR LF", EntryOf(kAmount, "CRDT", "\r\n", Tx(party)), Tree},
      {"text among the elements of a text asked for",
       EntryOf(kAmount, "CRDT", "", Tx("<AddtlTxInf>a<TxInf2><Nrtv>b</Nrtv></TxInf2>c</AddtlTxInf>")), Tree},
      {"an amount without its element", EntryOf("", "CRDT", "", Tx(party)), Refused},
      {"CDATA", EntryOf(kAmount, "CRDT", "", Tx("<RmtInf><Ustrd><![CDATA[a<b]]></Ustrd></RmtInf>")), PartTree},
      {"a comment", EntryOf(kAmount, "CRDT", "<!-- c -->", Tx(party)), PartTree},
      {"a processing instruction", EntryOf(kAmount, "CRDT", "<?p x?>", Tx(party)), PartTree},
      {"a second amount", EntryOf(kAmount + kAmount, "CRDT", "", Tx(party)), Refused},
      {"an amount of a comma", EntryOf("<Amt Ccy=\"CZK\">1,50</Amt>", "CRDT", "", Tx(party)), Refused},
      {"no such day", "<Ntry>" + kAmount + "<CdtDbtInd>CRDT</CdtDbtInd><ValDt><Dt>2024-02-30</Dt></ValDt></Ntry>", Refused},
      {"neither mark", EntryOf(kAmount, "CRD", "", Tx(party)), Refused},
      {"a batch whose second transaction the bytes do not read",
       EntryOf(kAmount, "CRDT", "",
               "<Btch><NbOfTxs>2</NbOfTxs></Btch>" + Tx("<Amt Ccy=\"CZK\">12</Amt>" + party) +
                   Tx("<Amt Ccy=\"CZK\">0.50</Amt><AddtlTxInf>a<TxInf2><Nrtv>b</Nrtv></TxInf2>c</AddtlTxInf>")),
       PartTree},
      {"a batch whose second transaction's amount is refused",
       EntryOf("<Amt Ccy=\"CZK\">0</Amt>", "CRDT", "",
               "<Btch><NbOfTxs>2</NbOfTxs></Btch>" + Tx("<Amt Ccy=\"CZK\">1.50</Amt>" + party) +
                   Tx("<Amt Ccy=\"CZK\">1,50</Amt>")),
       Refused},
      {"the day of the entries before with blanks about it",
       "<Ntry>" + kAmount + "<CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>\n 2024-01-30\t</Dt></BookgDt><NtryDtls>" + Tx(party) +
           "</NtryDtls></Ntry>",
       Bytes},
      {"the day of the entries before in a date-time's place",
       "<Ntry>" + kAmount + "<CdtDbtInd>CRDT</CdtDbtInd><BookgDt><DtTm>2024-01-30</DtTm></BookgDt><NtryDtls>" + Tx(party) +
           "</NtryDtls></Ntry>",
       Refused},
      {"a count that is no number", EntryOf(kAmount, "CRDT", "", "<Btch><NbOfTxs>x</NbOfTxs></Btch>"), Refused},
      {"a batch whose transactions state their parts as the older versions do",
       EntryOf(kAmount, "DBIT", "",
               "<Btch><NbOfTxs>2</NbOfTxs></Btch>" +
                   Tx("<AmtDtls><TxAmt><Amt Ccy=\"CZK\">10.00</Amt></TxAmt></AmtDtls>" + party) +
                   Tx("<AmtDtls><TxAmt><Amt Ccy=\"CZK\">2.50</Amt></TxAmt></AmtDtls>")),
       Bytes},
      {"a batch whose transactions do not each state their part: one row of its sum",
       EntryOf(kAmount, "DBIT", "<Refs><EndToEndId>/VS5/SS6</EndToEndId></Refs>",
               "<Btch><NbOfTxs>3</NbOfTxs></Btch>" + Tx("<Amt Ccy=\"CZK\">1,50</Amt>" + party) + Tx(party) +
                   Tx("<AddtlTxInf>a<TxInf2><Nrtv>b</Nrtv></TxInf2>c</AddtlTxInf>")),
       Bytes},
      {"transactions that each state their part, without a count: a row for each",
       EntryOf(kAmount, "CRDT", "",
               Tx("<Amt Ccy=\"CZK\">10</Amt>" + party + "<Acct><Nm>Dávka</Nm></Acct>") +
                   Tx("<AmtDtls><TxAmt><Amt>2.50</Amt></TxAmt></AmtDtls><RmtInf><Ustrd>Druhá</Ustrd></RmtInf>")),
       Bytes},
      {"transactions that each state their part, counted as one: the last one's row",
       EntryOf(kAmount, "CRDT", "",
               "<Btch><NbOfTxs> 1 </NbOfTxs></Btch>" + Tx("<Amt Ccy=\"CZK\">10</Amt>" + party) +
                   Tx("<Amt Ccy=\"CZK\">2.50</Amt><RmtInf><Ustrd>Poslední</Ustrd></RmtInf>")),
       Bytes},
      {"a second details element", EntryOf(kAmount, "CRDT", "<NtryDtls>" + Tx(party) + "</NtryDtls>", Tx(party)),
       Refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string xml = WithEntry(c.Entry);
    const std::string serial = Received(xml, false);
    ASSERT_EQ(serial.rfind(c.Road == Refused ? "EConvertError" : "2024", 0), 0u) << serial.substr(0, 300);
    const long before = CFxSEPAStatementImport::BytesEntries();
    EXPECT_EQ(ReceivedInParts(xml, 16, c.Road != Refused, c.Road != Refused), serial);
    // Read twice (as it comes and on one processor): 60 entries, or 59, or
    // the 44 outside the part, each time.
    if (c.Road != Refused) {
      EXPECT_EQ(CFxSEPAStatementImport::BytesEntries() - before, c.Road == Bytes ? 120 : c.Road == Tree ? 118 : 88);
    }
    // And with the entries' bytes never read so.
    const bool saved = CFxSEPAStatementImport::SetEntriesFromBytes(false);
    EXPECT_EQ(ReceivedInParts(xml, 16, c.Road != Refused, c.Road != Refused), serial);
    CFxSEPAStatementImport::SetEntriesFromBytes(saved);
  }
}

TEST(PartsReading, ANameAsTheEntryBeforesButForOneByteIsReadAsTheTreeReadsIt) {
  // The entries before hold a name of every kind of name byte at a place;
  // the entry after holds there the same name in other cases (read from
  // its bytes), or with one byte a name may not hold that differs from the
  // name's own only in the bit of a letter's case (the file refused). That
  // entry has the shape of the others, or one more element before the
  // name, as an entry long before it had.
  const std::string name = "Zz_a-b.c1";
  auto statement = [&](const std::string& AName, bool AMoved) {
    std::string s = "<Stmt><LglSeqNb>4</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n";
    for (int i = 0; i < 60; ++i) {
      const std::string n = i == 40 ? AName : name, moved = AMoved && (i == 20 || i == 40) ? "<Sts>BOOK</Sts>" : "";
      s += EntryOf(kAmount, "CRDT", moved + "<" + n + ">x</" + n + ">", Tx("<RmtInf><Ustrd>F</Ustrd></RmtInf>")) + "\n";
    }
    return Camt(s + "</Stmt>");
  };
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved" : "in place");
    const std::string good = statement("zZ_A-B.C1", moved);
    const std::string serial = Received(good, false);
    ASSERT_EQ(serial.rfind("2024", 0), 0u) << serial.substr(0, 300);
    const long before = CFxSEPAStatementImport::BytesEntries();
    EXPECT_EQ(ReceivedInParts(good, 16, true), serial);
    EXPECT_EQ(CFxSEPAStatementImport::BytesEntries() - before, 120);
    for (const auto& [from, to] : {std::pair{'_', '\x7F'}, {'-', '\r'}, {'.', '\x0E'}, {'1', '\x11'}}) {
      SCOPED_TRACE(int(to));
      std::string bad = name;
      bad[bad.find(from)] = to;
      const std::string xml = statement(bad, moved);
      const std::string refused = Received(xml, false);
      EXPECT_EQ(refused.rfind("E", 0), 0u) << refused.substr(0, 200);
      EXPECT_EQ(ReceivedInParts(xml, 16, false, false), refused);
    }
  }
}

TEST(PartsReading, RowsAfterRicherOnesKeepNothingOfTheirTexts) {
  // Each kind of entry after each other: one with every text the rows take
  // (longer than a short text's room), a batch whose later transaction
  // gives fewer, a batch without details, one without details or a day, and
  // one the bytes do not read; cut in parts of one entry, of a few (a part
  // then makes its rows where the part before left its own) and of all.
  const std::string longText(40, 'x');
  const std::string rich =
      EntryOf("<Amt Ccy=\"EUR\">7.25</Amt>", "CRDT", "<ValDt><Dt>2024-01-29</Dt></ValDt>",
              Tx("<Refs><EndToEndId>/VS123456789/SS987654/KS0308</EndToEndId><MsgId>Zpráva " + longText +
                 "</MsgId></Refs><RltdPties><Dbtr><Nm>Dlouhý plátce " + longText +
                 "</Nm></Dbtr><DbtrAcct><Id><IBAN>CZ6508000000192000145399</IBAN></Id><Nm>Účet " + longText +
                 "</Nm></DbtrAcct></RltdPties><RmtInf><Ustrd>Faktura " + longText + "</Ustrd></RmtInf><AddtlTxInf>" +
                 longText + "</AddtlTxInf><AddtlNtryInf><Nrtv>Poznámka " + longText + "</Nrtv></AddtlNtryInf>"));
  const std::string batch =
      EntryOf(kAmount, "DBIT", "",
              "<Btch><NbOfTxs>2</NbOfTxs></Btch>" +
                  Tx("<Refs><EndToEndId>/VS42/SS9/KS1</EndToEndId></Refs><Amt Ccy=\"CZK\">11.50</Amt><RltdPties><Cdtr><Nm>Věřitel " + longText +
                     "</Nm></Cdtr><CdtrAcct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></CdtrAcct></RltdPties>"
                     "<Acct><Nm>Dávka " + longText + "</Nm></Acct>") +
                  Tx("<Amt Ccy=\"CZK\">1</Amt>"));
  const std::string sum = EntryOf(kAmount, "CRDT", "<Refs><EndToEndId>/VS5</EndToEndId></Refs>",
                                  "<Btch><NbOfTxs>3</NbOfTxs></Btch>");
  const std::string bare = "<Ntry><Amt Ccy=\"CZK\">1.00</Amt><CdtDbtInd>DBIT</CdtDbtInd></Ntry>";
  const std::string tree = EntryOf(kAmount, "CRDT", "", Tx("<RmtInf><Ustrd>A&amp;B</Ustrd></RmtInf>"));
  const std::string kinds[] = {rich, batch, sum, bare, tree};
  std::string s = "<Stmt><LglSeqNb>4</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n";
  for (const std::string& first : kinds)
    for (const std::string& second : kinds) s += first + "\n" + second + "\n";
  const std::string xml = Camt(s + "</Stmt>");
  const std::string serial = Received(xml, false);
  ASSERT_EQ(serial.rfind("2024", 0), 0u) << serial.substr(0, 300);
  for (const size_t entries : {size_t(1), size_t(3), size_t(100000)}) {
    SCOPED_TRACE(entries);
    const long before = CFxSEPAStatementImport::BytesEntries();
    EXPECT_EQ(ReceivedInParts(xml, entries, true), serial);
    // The 40 entries of the bytes' form, read twice.
    EXPECT_EQ(CFxSEPAStatementImport::BytesEntries() - before, 80);
  }
}
