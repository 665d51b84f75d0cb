// camt.053 reading: symbols of the end-to-end reference, the element
// readers, the rows of entries and batches, fees, check digits, and the
// receive path through the driver's exports.
#include <unistd.h>

#include <bit>
#include <clocale>
#include <fstream>
#include <set>
#include <sstream>

#include "CamtReceiveSupport.h"
#include "DateUtils.h"
#include "FileSupport.h"
#include "GuideExamples.h"
#include "TestSupport.h"
#include "iFormatSettings.h"
#include "iLocalization.h"
#include "uBusFunc.h"
#include "uCoreFunc.h"
#include "uHBDExports.h"
#include "uHBDObj.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uSEPADriverReader.h"
#include "uSEPAStatementImport.h"
#include "uXML.h"

namespace {

using TXML = IRef<IZvXMLDOMDocument>;
using R = CFxSEPADriverReader;


TXML Parse(const std::string& AXml) {
  TXML d = ZvCreateXMLDOMDocument();
  TBytes b(AXml.begin(), AXml.end());
  d->LoadFromBytes(b, true);
  d->OpenRoot();
  return d;
}

// A camt.053 document around the given statement content.
std::string Camt(const std::string& AStmt, const std::string& AVersion = "001.02") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053." + AVersion + "\">"
         "<BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr>"
         "<Stmt>" + AStmt + "</Stmt></BkToCstmrStmt></Document>";
}

std::string Ntry(const std::string& AInner, const std::string& AAmount = "100.00", const std::string& ADir = "CRDT") {
  return "<Ntry><Amt Ccy=\"CZK\">" + AAmount + "</Amt><CdtDbtInd>" + ADir +
         "</CdtDbtInd><BookgDt><Dt>2024-01-30</Dt></BookgDt>" + AInner + "</Ntry>";
}

std::string Tx(const std::string& AE2E, const std::string& AName = "Payer", const std::string& AAmount = "") {
  return "<TxDtls><Refs><EndToEndId>" + AE2E + "</EndToEndId></Refs>" +
         (AAmount.empty() ? "" : "<Amt Ccy=\"CZK\">" + AAmount + "</Amt>") + "<RltdPties><Dbtr><Nm>" + AName +
         "</Nm></Dbtr><DbtrAcct><Id><Othr><Id>19-123457/0000</Id></Othr></Id></DbtrAcct></RltdPties>"
         "<RltdAgts><DbtrAgt><FinInstnId><BIC>KOMBCZPP</BIC><Othr><Id>0100</Id></Othr></FinInstnId></DbtrAgt>"
         "</RltdAgts><RmtInf><Ustrd>Faktura</Ustrd></RmtInf></TxDtls>";
}

// The rows of a camt text read as the import reads them (through the
// document of the host's form).
struct Import {
  THBDParamsPtr Settings = HBDNewParams();
  THBDParamsPtr Extra = HBDNewParams();
  TZvHBDBankStatement S;
  TTempFolder Folder{"olvar-camt"};
  const std::string Dir = Folder.Path();

  explicit Import(TZvHBDBank ABank = hbbCSOB_CZ) {
    HBDSetParamInt(*Settings, HBDKey::Bank, ABank);
    HBDSetParamStr(*Settings, HBDKey::SEPAImportPath, U16(Dir));
    HBDSetParamInt(*Settings, HBDKey::ImportEncoding, 1);
  }
  bool Run(const std::string& AXml) {
    std::ofstream(Dir + "s.xml", std::ios::binary) << AXml;
    HBDSetParamStr(*Extra, HBDKey::ImportFile, U16(Dir + "s.xml"));
    const int before = S.RowCount();
    CFxSEPAStatementImport::ReceiveBankStatement(S, *Settings, *Extra);
    return S.RowCount() > before;
  }
  TZvHBDBankStatementRow& Row(int i) { return S.Rows(i); }
};

}  // namespace

TEST(CamtSymbols, EndToEndReference) {
  struct Case {
    const char *Source, *VS, *SS, *CS;
    TZvHBDBank Bank = hbbCSOB_CZ;
  } cases[] = {
      {"/VS123/SS456/KS0308", "123", "456", "0308"},
      {"VS123/SS456/KS0308", "123", "456", "0308"},
      {"/VS/SS/KS0308", "", "", "0308"},
      {"1234567890", "1234567890", "", ""},
      {"/KS0308/SS456", "", "", "0308"},  // the specific symbol would end before it starts
      {"NOTPROVIDED", "", "", ""},
      // Each mark is the first of its kind, wherever the others are.
      {"/SS456/VS123", "", "456/VS123", ""},
      {"/VS1/VS2/SS3/KS4/KS5", "1/VS2", "3", "4/KS"},
      {"SS456", "", "456", ""},
      {"/vs123/ss4", "", "", ""},
      {"/VS12/KS", "12", "", ""},
      {"/V", "", "", ""},
      {"/VS", "", "", ""},
      // Equa Bank gives digits alone, or "VS" and at most ten characters after it.
      {"0012345", "0012345", "", "", hbbEquaBank_CZ},
      {"VS 987", "987", "", "", hbbEquaBank_CZ},
      {"  VS12345678901234", "1234567890", "", "", hbbEquaBank_CZ},
      {"/VS123/SS456/KS0308", "", "", "", hbbEquaBank_CZ},
      {"KS0308", "", "", "", hbbEquaBank_CZ},
  };
  for (const Case& c : cases) {
    UnicodeString vs, ss, cs;
    R::DecodeSymbolsCZSK(U16(c.Source), vs, ss, cs, c.Bank, false);
    EXPECT_EQ(S8(vs), c.VS) << c.Source;
    EXPECT_EQ(S8(ss), c.SS) << c.Source;
    EXPECT_EQ(S8(cs), c.CS) << c.Source;
  }
  UnicodeString vs, ss, cs;
  R::DecodeSymbolsCZSK(u"/VS000123/SS456/KS0308", vs, ss, cs, hbbCSOB_CZ, true);
  EXPECT_EQ(S8(vs), "123");
  vs.clear(), ss.clear(), cs.clear();
  R::DecodeSymbolsCZSK(u"VS/0042KS/0308SS/77", vs, ss, cs, hbbUniCredit_CZ, true);
  EXPECT_EQ(S8(vs + u"|" + cs + u"|" + ss), "42|308|77");
}

TEST(CamtSymbols, ReadersOfAnEntry) {
  TXML tx = Parse(Tx("/VS123/SS456/KS0308"));
  EXPECT_EQ(S8(R::GetRowVariableSymbol(tx, hbbCSOB_CZ, false, false, true)), "123");
  EXPECT_EQ(S8(R::GetRowSpecificSymbol(tx, hbbCSOB_CZ, false, false)), "456");
  EXPECT_EQ(S8(R::GetRowConstantSymbol(tx, hbbCSOB_CZ, false, false)), "0308");
  EXPECT_EQ(S8(R::GetRowSymbols(tx, hbbCSOB_CZ, false)), "123/0308/456");
  // Counter-account without a bank code takes the agent's code.
  EXPECT_EQ(S8(R::GetRowSourceAccount(tx, hbbCSOB_CZ, true)), "19-123457/0000/0100");
  EXPECT_EQ(S8(R::GetRowFirmName(tx, hbbCSOB_CZ, true)), "Payer");
  EXPECT_EQ(S8(R::GetRowSWIFT(tx, hbbCSOB_CZ)), "KOMBCZPP");
  EXPECT_EQ(S8(R::GetRowDescription(tx, hbbCSOB_CZ, true, false)), "Faktura");

  // Paths compare names without regard to case; dates as YYYYMMDD.
  TXML e = Parse("<Ntry><ValDt><DtTm>2024-01-31T10:00:00</DtTm></ValDt><CdtDbtInd>DBIT</CdtDbtInd>"
                 "<NtryDtls><Btch><NbOfTxs>3</NbOfTxs></Btch></NtryDtls></Ntry>");
  EXPECT_EQ(S8(R::GetRowDocDate(e, hbbCSOB_CZ)), "20240131");
  EXPECT_EQ(S8(R::GetRowIsCredit(e, hbbCSOB_CZ)), "N");
  EXPECT_TRUE(R::GetRowIsBatch(e, hbbCSOB_CZ));
  EXPECT_EQ(S8(R::GetRowAmount(e, hbbCSOB_CZ)), "0");
  TXML odd = Parse("<Ntry><CdtDbtInd>X</CdtDbtInd><NtryDtls><Btch><NbOfTxs>x</NbOfTxs></Btch></NtryDtls></Ntry>");
  EXPECT_EQ(S8(R::GetRowIsCredit(odd, hbbCSOB_CZ)), "A");
  EXPECT_RAISES(R::GetRowIsBatch(odd, hbbCSOB_CZ), EConvertError, u"Počet transakcí \"x\" (NbOfTxs) není celé číslo.");

  TXML head = Parse(Camt(""));
  EXPECT_EQ(S8(R::GetDocDate(head, hbbCSOB_CZ)), "20240131");

  // Structured references and free-text reference numbers.
  TXML ppf = Parse("<TxDtls><RmtInf><Strd><CdtrRefInf><Ref>SS:1</Ref></CdtrRefInf></Strd>"
                   "<Strd><CdtrRefInf><Ref>VS:x1</Ref></CdtrRefInf></Strd>"
                   "<Strd><CdtrRefInf><Ref>VS:778899</Ref></CdtrRefInf></Strd></RmtInf></TxDtls>");
  EXPECT_EQ(S8(R::GetRowVariableSymbol(ppf, hbbPPFBank_CZ, false, false, true)), "778899");
  EXPECT_EQ(S8(R::ChooseRelevantRefNr(u"Platba /NR.4711/ dekujeme")), "4711");
  EXPECT_EQ(S8(R::ChooseRelevantRefNr(u"Faktura c.: 20240017, leden")), "20240017");
  EXPECT_EQ(S8(R::ChooseRelevantRefNr(u"bez cisla")), "");
}

// A path's steps name children without regard to case, the first such
// child taken; a step is the whole text between slashes, never a part of a
// longer name or a name's beginning.
TEST(CamtSymbols, PathStepsNameWholeChildren) {
  TXML tx = Parse("<TxDtls><Dbtr>d</Dbtr><DbtrAcct><Id>i</Id></DbtrAcct><dbtracct><Id>late</Id></dbtracct>"
                  "<\xC4\x8C\xC3\xA1ra><Nm>cz</Nm></\xC4\x8C\xC3\xA1ra><A/><AB>ab</AB><RmtInf><Ustrd/></RmtInf></TxDtls>");
  struct Case {
    const char16_t* Path;
    const char* Text;
  } cases[] = {
      {u"Dbtr", "d"},          {u"DBTR", "d"},        {u"DbtrAcct/Id", "i"},   {u"dbtrACCT/id", "i"},
      {u"Dbt", "?"},           {u"DbtrA", "?"},       {u"DbtrAcctX/Id", "?"},  {u"Dbtr/Id", "?"},
      {u"/DbtrAcct//Id/", "i"}, {u"\u010C\u00E1ra/Nm", "cz"}, {u"\u010D\u00C1RA/nm", "cz"}, {u"AB", "ab"},
      {u"A", ""},              {u"", "?"},            {u"RmtInf/Ustrd", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(S8(R::GetStringFromPath(tx, c.Path, u"?")), c.Text) << S8(c.Path);
  // Nothing to describe: every place asked for is missing or empty.
  EXPECT_EQ(S8(R::GetRowDescription(tx, hbbCSOB_CZ, true, false)), "");
}

TEST(CamtSymbols, SwissReferences) {
  TXML isr = Parse("<TxDtls><RmtInf><Strd><CdtrRefInf><Tp><CdOrPrtry><Prtry>ISR</Prtry></CdOrPrtry></Tp>"
                   "<Ref>210000000003139471430009017</Ref></CdtrRefInf></Strd></RmtInf></TxDtls>");
  // Characters 7 to 26 of the 27-digit reference, without leading zeros.
  EXPECT_EQ(S8(R::GetRowVariableSymbol(isr, hbbPostFinance_CH, false, false, true)), "313947143000901");
  TXML rf = Parse("<TxDtls><RmtInf><Strd><CdtrRefInf><Ref>RF18539007547034</Ref></CdtrRefInf></Strd></RmtInf></TxDtls>");
  EXPECT_EQ(S8(R::GetRowVariableSymbol(rf, hbbPostFinance_CH, false, false, true)), "539007547034");
}

// Tatra banka describes a transaction from its entry too: the entry's own
// narrative, then the entry's structured one, or else the escaped document
// its additional information carries (read without diacritics); text that
// is no document is taken as it stands.
TEST(CamtImport, TatraDescribesFromTheEntry) {
  struct Case {
    const char *Info, *Description;
  } cases[] = {
      {"<AddtlNtryInf><Nrtv>Záloha</Nrtv><NtryInf><Nrtv>Nájem</Nrtv></NtryInf></AddtlNtryInf>",
       "Faktura, Záloha, Nájem"},
      {"<AddtlNtryInf>&lt;R&gt;&lt;Nrtv&gt;Úhrada&lt;/Nrtv&gt;&lt;NtryInf&gt;&lt;Nrtv&gt;Nájem za"
       " leden&lt;/Nrtv&gt;&lt;/NtryInf&gt;&lt;/R&gt;</AddtlNtryInf>",
       "Faktura, Uhrada, Najem za leden"},
      {"<AddtlNtryInf>Platba &lt;bez konce</AddtlNtryInf>", "Faktura, Platba <bez konce"},
      {"<AddtlNtryInf>  </AddtlNtryInf>", "Faktura"},
      {"", "Faktura"},
  };
  for (const Case& c : cases) {
    Import im(hbbTatra_SK);
    ASSERT_TRUE(im.Run(Camt("<Acct><Id><IBAN>SK3112000000198742637541</IBAN></Id></Acct>" +
                            Ntry("<NtryDtls>" + Tx("/VS1") + "</NtryDtls>" + c.Info))))
        << c.Info;
    EXPECT_EQ(S8(im.Row(0).Description), c.Description) << c.Info;
    // Every other bank reads the transaction details' narratives, not the entry's.
    Import other(hbbCSOB_CZ);
    ASSERT_TRUE(other.Run(Camt("<Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>" +
                               Ntry("<NtryDtls>" + Tx("/VS1") + "</NtryDtls>" + c.Info))));
    EXPECT_EQ(S8(other.Row(0).Description), "Faktura") << c.Info;
  }
}

TEST(CamtImport, EntriesBatchesAndSequenceNumbers) {
  Import im;
  const std::string batch3 = Ntry("<NtryDtls><Btch><NbOfTxs>3</NbOfTxs></Btch>" + Tx("/VS1", "A", "100.00") +
                                  Tx("/VS2", "B", "100") + Tx("/VS3", "C", "100.0") + "</NtryDtls>", "300.00");
  const std::string summary = Ntry("<NtryDtls><Btch><NbOfTxs>5</NbOfTxs></Btch></NtryDtls>", "50.00", "DBIT");
  const std::string plain = Ntry("");
  ASSERT_TRUE(im.Run(Camt("<ElctrncSeqNb>12</ElctrncSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>" +
                          batch3 + summary + plain)));
  ASSERT_EQ(im.S.RowCount(), 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(im.Row(i).LegalSeqNumber, 12);
    EXPECT_EQ(S8(HBDDateToXML(im.Row(i).DocDate)), "20240130");
    EXPECT_TRUE(im.Row(i).Credit);
    EXPECT_DOUBLE_EQ(im.Row(i).Amount, 100);
    EXPECT_EQ(S8(im.Row(i).VarSymbol()), std::to_string(i + 1));
    EXPECT_EQ(S8(im.Row(i).FirmName), std::string(1, char('A' + i)));
    EXPECT_EQ(S8(im.Row(i).OwnBankAccount), "CZ6508000000192000145399");
  }
  EXPECT_EQ(S8(im.Row(3).Description), "Kumulovaná platba");
  EXPECT_FALSE(im.Row(3).Credit);
  EXPECT_DOUBLE_EQ(im.Row(3).Amount, 50);
  EXPECT_EQ(S8(im.Row(3).BankAccount + im.Row(3).FirmName), "");
  // No details: empty counter-party and symbols.
  EXPECT_EQ(S8(im.Row(4).BankAccount + im.Row(4).VarSymbol() + im.Row(4).FirmName + im.Row(4).SpecSymbol), "");
  EXPECT_EQ(S8(HBDDateToXML(im.S.DocDate)), "20240131");

  // Without sequence numbers 0; a zero entry amount takes the transaction's.
  HBDSetParamBool(*im.Settings, HBDKey::RecogniseOwnBankAccount, false);
  ASSERT_TRUE(im.Run(Camt("<Acct><Id><IBAN>CZ65</IBAN></Id></Acct>" +
                          Ntry("<NtryDtls>" + Tx("/VS9", "Z", "7.25") + "</NtryDtls>", "0"))));
  EXPECT_EQ(im.Row(5).LegalSeqNumber, 0);
  EXPECT_DOUBLE_EQ(im.Row(5).Amount, 7.25);
  EXPECT_EQ(S8(im.Row(5).OwnBankAccount), "");

  // A statement whose number is none raises; a document of something else
  // holds no statement at all.
  EXPECT_RAISES(im.Run(Camt("<LglSeqNb>x</LglSeqNb>" + plain)), EConvertError,
                u"Pořadové číslo výpisu \"x\" není celé číslo.");
  try {
    im.Run("<Document><Other/></Document>");
    ADD_FAILURE() << "a document without a statement list was read";
  } catch (const Exception& e) {
    EXPECT_TRUE(S8(e.Message()).ends_with("/s.xml neobsahuje žádný výpis.")) << S8(e.Message());
  }
  // A statement whose elements carry a namespace prefix is refused by that.
  try {
    im.Run("<ns2:Document xmlns:ns2=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><ns2:BkToCstmrStmt>"
           "<ns2:Stmt><ns2:Id>1</ns2:Id></ns2:Stmt></ns2:BkToCstmrStmt></ns2:Document>");
    ADD_FAILURE() << "a document of prefixed elements was read";
  } catch (const Exception& e) {
    EXPECT_TRUE(S8(e.Message()).ends_with("/s.xml nelze načíst: prvky dokumentu mají předponu jmenného prostoru "
                                          "\"ns2:\"; výpis camt.053 se čte jen s prvky bez předpony."))
        << S8(e.Message());
  }
}

// PPF banka's rows carry the instructed amount where the file gives one;
// otherwise the booked amount as for the other banks: a batch row's own,
// else the entry's. Never an empty amount and currency.
TEST(CamtImport, PPFInstructedOrBookedAmount) {
  auto tx = [](const std::string& AInner) {
    return "<TxDtls>" + AInner + "<Refs><EndToEndId>/VS1</EndToEndId></Refs></TxDtls>";
  };
  const std::string instd = "<AmtDtls><InstdAmt><Amt Ccy=\"EUR\">4.00</Amt></InstdAmt></AmtDtls>";
  const std::string own = "<Amt Ccy=\"USD\">30.00</Amt>";
  const std::string batch2 = "<Btch><NbOfTxs>2</NbOfTxs></Btch>";
  struct Case {
    const char* Name;
    std::string Entry;
    std::vector<std::pair<const char*, double>> Rows;
  };
  const Case cases[] = {
      {"single, instructed", Ntry("<NtryDtls>" + tx(instd) + "</NtryDtls>"), {{"EUR", 4}}},
      {"single, none", Ntry("<NtryDtls>" + tx("") + "</NtryDtls>"), {{"CZK", 100}}},
      {"single, no details", Ntry(""), {{"CZK", 100}}},
      {"single, booked of its own", Ntry("<NtryDtls>" + tx(own) + "</NtryDtls>"), {{"CZK", 100}}},
      {"entry instructed", Ntry(instd + "<NtryDtls>" + tx("") + "</NtryDtls>"), {{"EUR", 4}}},
      {"batch", Ntry("<NtryDtls>" + batch2 + tx(instd) + tx(own) + tx("") + "</NtryDtls>"),
       {{"EUR", 4}, {"USD", 30}, {"CZK", 100}}},
      {"batch, summary", Ntry("<NtryDtls>" + batch2 + "</NtryDtls>"), {{"CZK", 100}}},
  };
  for (const Case& c : cases) {
    Import im(hbbPPFBank_CZ);
    ASSERT_TRUE(im.Run(Camt(c.Entry))) << c.Name;
    ASSERT_EQ(im.S.RowCount(), int(c.Rows.size())) << c.Name;
    for (int i = 0; i < im.S.RowCount(); ++i) {
      EXPECT_EQ(S8(im.Row(i).CurrencyCode), c.Rows[i].first) << c.Name << " row " << i;
      EXPECT_DOUBLE_EQ(im.Row(i).Amount, c.Rows[i].second) << c.Name << " row " << i;
    }
  }
}

TEST(CamtImport, FilesThatDepartFromTheSchema) {
  // Other versions, a declaration in single quotes, a windows-1250 file, a
  // missing currency and unknown elements are read all the same.
  Import im;
  ASSERT_TRUE(im.Run("<?xml version='1.0' encoding='UTF-8'?>" +
                     Camt("<Unknown/>" + Ntry("<Extra>x</Extra>")).substr(38) ));
  HBDSetParamInt(*im.Settings, HBDKey::ImportEncoding, 0);
  std::string cp1250 = Camt(Ntry("<NtryDtls><TxDtls><RmtInf><Ustrd>P\xF8\xEDjem</Ustrd></RmtInf></TxDtls></NtryDtls>"),
                            "001.08");
  cp1250.replace(cp1250.find("UTF-8"), 5, "windows-1250");
  ASSERT_TRUE(im.Run(cp1250));
  EXPECT_EQ(S8(im.Row(1).Description), "Příjem");
  // Blanks around the declaration's "=", as XML lets them stand.
  cp1250.replace(cp1250.find("encoding="), 9, "encoding = ");
  ASSERT_TRUE(im.Run(cp1250));
  ASSERT_EQ(im.S.RowCount(), 3);
  EXPECT_EQ(S8(im.Row(2).Description), "Příjem");
  // A creation time laid out on a line of its own still dates the statement.
  Import laid;
  std::string xml = Camt(Ntry(""));
  xml.replace(xml.find("2024-01-31T10:00:00"), 19, "\n    2024-01-31T10:00:00\n  ");
  ASSERT_TRUE(laid.Run(xml));
  EXPECT_EQ(S8(HBDDateToXML(laid.S.DocDate)), "20240131");
}

TEST(CamtImport, FeesUnderAnyLocale) {
  EXPECT_DOUBLE_EQ(CFxSEPAStatementImport::DecodeFees(u"Zahlung /KOM.1.50/ x"), 1.5);
  EXPECT_DOUBLE_EQ(CFxSEPAStatementImport::DecodeFees(u"no fee"), 0);
  EXPECT_DOUBLE_EQ(CFxSEPAStatementImport::DecodeFees(u"/KOM.1.50"), 0);
  EXPECT_RAISES(CFxSEPAStatementImport::DecodeFees(u"/KOM.abc/"), EConvertError, u"Poplatek \"abc\" v textu /KOM. není číslo.");
  for (const char16_t* sep : {u",", u"."}) {
    const char* old = setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    setlocale(LC_ALL, "C");
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = sep[0];
    ZRLFormatSettings::SetThreadSettings(fs);
    Import im(hbbPostFinance_CH);
    ASSERT_TRUE(im.Run(Camt("<Acct><Id><IBAN>CH9300762011623852957</IBAN></Id></Acct>" +
                            Ntry("<AddtlNtryInf>Gebuehr /KOM.1.50/</AddtlNtryInf>", "100.00", "DBIT"))));
    ZRLFormatSettings::ResetThread();
    setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(im.S.RowCount(), 2);
    EXPECT_DOUBLE_EQ(im.Row(0).Amount, 101.5);
    EXPECT_DOUBLE_EQ(im.Row(1).Amount, 1.5);
    EXPECT_FALSE(im.Row(1).Credit);
    EXPECT_EQ(S8(im.Row(1).Description), "Bankovní poplatky");
    EXPECT_EQ(S8(im.Row(1).OwnBankAccount), "CH9300762011623852957");
  }
}

TEST(CamtImport, MissingFolderOrFile) {
  THBDParamsPtr p = HBDNewParams(), x = HBDNewParams();
  TZvHBDBankStatement s;
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, u"/nonexistent-olvar/");
  CFxSEPAStatementImport::ReceiveBankStatement(s, *p, *x);
  EXPECT_EQ(S8(HBDParamStr(*p, HBDKey::ErrorMessage_NV, u"")),
            "Adresář /nonexistent-olvar/ neexistuje, proto nelze v operaci pokračovat.");
  EXPECT_EQ(S8(HBDParamStr(*p, HBDKey::Result_State, u"")), "N");
  EXPECT_EQ(HBDParamInt(*p, HBDKey::SEPAStatementEncoding, 0), 1);

  THBDParamsPtr q = HBDNewParams();
  HBDSetParamStr(*q, HBDKey::SEPAImportPath, u"/tmp");
  HBDSetParamStr(*x, HBDKey::ImportFile, u"/tmp/olvar-no-such.xml");
  CFxSEPAStatementImport::ReceiveBankStatement(s, *q, *x);
  EXPECT_EQ(S8(HBDParamStr(*q, HBDKey::ErrorMessage_NV, u"")), "SEPA: Soubor '/tmp/olvar-no-such.xml'\r\nneexistuje.");
  EXPECT_EQ(s.RowCount(), 0);
}

TEST(CheckDigit, RecursiveModulo10) {
  EXPECT_EQ(S8(CFxVarSymbol::GetCheckDigitModulo10Recursive(u"21000000000313947143000901")), "7");
  EXPECT_EQ(CFxVarSymbol::GetCheckDigitModulo10Recursive(u"12 34"),
            CFxVarSymbol::GetCheckDigitModulo10Recursive(u"1234"));
  EXPECT_EQ(CFxVarSymbol::GetCheckDigitModulo10Recursive(u"0000012345"),
            CFxVarSymbol::GetCheckDigitModulo10Recursive(u"12345"));
  EXPECT_EQ(S8(CFxVarSymbol::GetCheckDigitModulo10Recursive(u"12A4")), "");
  EXPECT_EQ(S8(CFxVarSymbol::GetCheckDigitModulo10Recursive(u" \t ")), "");
  EXPECT_EQ(S8(CFxVarSymbol::GetCheckDigitModulo10Recursive(u"")), "");
}

TEST(CheckDigit, FieldRulesFollowTheLocalization) {
  EXPECT_TRUE(CFxVarSymbol::AllowNumericOnly());
  EXPECT_EQ(CFxVarSymbol::FieldMaxLength(), 10);
  CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
  EXPECT_FALSE(CFxVarSymbol::AllowNumericOnly());
  EXPECT_EQ(CFxVarSymbol::FieldMaxLength(), 30);
  EXPECT_EQ(S8(CFxVarSymbol::FieldValidChars()), "[a-zA-Z0-9-]");
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  EXPECT_EQ(S8(CFxVarSymbol::FieldValidChars()), "[0-9]");
}

TEST(CamtImport, ReceiveThroughTheDriver) {
  const TTempFolder folder("olvar-camtd");
  const std::string& dir = folder.Path();
  const std::string file = dir + "v.xml";
  std::ofstream(file, std::ios::binary)
      << Camt("<LglSeqNb>7</LglSeqNb>" + Ntry("<NtryDtls>" + Tx("/VS123/SS456/KS0308") + "</NtryDtls>", "1500.00"));
  uSEPAStatementImport_Initialize();  // what the unit initialization does in the module
  TZvMultiCashDriver d;
  d.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbCSOB_CZ));
  HBDSetParamInt(*p, HBDKey::SEPAStatementMode, 1);
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(dir));
  HBDSetParamInt(*p, HBDKey::ImportEncoding, 1);
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
  UnicodeString f = U16(file);
  CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
  ASSERT_GT(CFxHBDExports::ReceiveBankStatement(&d), 0) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  TBytes b(1 << 16);
  b.resize(size_t(CFxHBDExports::GetReceivedData(&d, b.data(), int32_t(b.size()))));
  const UnicodeString xml = BytesToUnicode(b.data() + 2, b.size() - 2);
  for (const char16_t* part : {u"<Amount>1500</Amount>", u"<VarSymbol>123</VarSymbol>", u"<SpecSymbol>456</SpecSymbol>",
                               u"<ConstSymbolCode>0308</ConstSymbolCode>", u"<LegalSeqNumber>7</LegalSeqNumber>"})
    EXPECT_NE(xml.find(part), UnicodeString::npos) << S8(part) << "\n" << S8(xml);
  EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::StatementFileName, u"")), file);
}

TEST(CamtImport, StatementFromAnArchive) {
  const TTempFolder folder("olvar-camtz");
  const std::string& dir = folder.Path();
  {
    std::ofstream(dir + "s.xml", std::ios::binary)
        << Camt("<LglSeqNb>3</LglSeqNb>" + Ntry("<NtryDtls>" + Tx("/VS55") + "</NtryDtls>", "9.00"));
  }
  ASSERT_EQ(system(("cd " + dir + " && zip -q v.zip s.xml && rm s.xml").c_str()), 0);
  uSEPAStatementImport_Initialize();
  TZvMultiCashDriver d;
  d.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbCSOB_CZ));
  HBDSetParamInt(*p, HBDKey::SEPAStatementMode, 1);
  HBDSetParamBool(*p, HBDKey::StatementZipped, true);
  HBDSetParamStr(*p, HBDKey::ImportFileExt, u"STA");  // what a user has: the MT940 extension
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(dir));
  HBDSetParamInt(*p, HBDKey::ImportEncoding, 1);
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
  UnicodeString f = U16(dir + "v.zip");
  CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
  ASSERT_GT(CFxHBDExports::ReceiveBankStatement(&d), 0) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  TBytes b(1 << 16);
  b.resize(size_t(CFxHBDExports::GetReceivedData(&d, b.data(), int32_t(b.size()))));
  const UnicodeString xml = BytesToUnicode(b.data() + 2, b.size() - 2);
  EXPECT_NE(xml.find(u"<VarSymbol>55</VarSymbol>"), UnicodeString::npos) << S8(xml);
  EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::StatementFileName, u"")), dir + "s.xml");
  ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

TEST(CamtImport, FailedReadFailsTheReceive) {
  // The reader's own message is the only one, and the export answers 0.
  const TTempFolder folder("olvar-camtf");
  const std::string& dir = folder.Path();
  std::ofstream(dir + "empty.xml", std::ios::binary) << "<Document><BkToCstmrStmt/></Document>";
  // A well-formed document of something else holds no statement at all.
  std::ofstream(dir + "other.xml", std::ios::binary)
      << "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
         "<CstmrCdtTrfInitn><GrpHdr><MsgId>1</MsgId></GrpHdr></CstmrCdtTrfInitn></Document>";
  uSEPAStatementImport_Initialize();
  struct {
    std::string Folder, File, Message;
  } const cases[] = {
      {"/nonexistent-olvar/", dir + "v.xml",
       "Adresář /nonexistent-olvar/ neexistuje, proto nelze v operaci pokračovat."},
      {dir, dir + "v.xml", "SEPA: Soubor '" + dir + "v.xml'\r\nneexistuje."},
      {dir, dir, "SEPA: Soubor '" + dir + "'\r\nnení běžný soubor."},
      {dir, "", "SEPA: Nebyl zadán soubor výpisu."},  // a run without a user always says why
      {dir, dir + "other.xml",
       "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nSoubor " + dir + "other.xml neobsahuje žádný výpis."},
  };
  for (const auto& c : cases) {
    TZvMultiCashDriver d;
    d.AfterConstruction();
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbCSOB_CZ));
    HBDSetParamInt(*p, HBDKey::SEPAStatementMode, 1);
    HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(c.Folder));
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
    UnicodeString f = U16(c.File);
    CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
    EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(&d), 0) << c.File;
    EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u"")), c.Message);
    EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::Result_State, u"")), c.Message.empty() ? "" : "N");
    std::unique_ptr<TZvHBDBankStatement> s;
    EXPECT_FALSE(d.ReadBankStatement(s));
    EXPECT_EQ(s, nullptr);
  }
  // A file without statements is read: an empty statement, no failure.
  THBDParamsPtr p = HBDNewParams(), x = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(dir));
  HBDSetParamStr(*x, HBDKey::ImportFile, U16(dir + "empty.xml"));
  TZvHBDBankStatement s;
  EXPECT_TRUE(CFxSEPAStatementImport::ReceiveBankStatement(s, *p, *x));
  EXPECT_EQ(s.RowCount(), 0);
  EXPECT_EQ(S8(HBDParamStr(*p, HBDKey::Result_State, u"")), "");
  ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

// The receive of s.xml in AFolder through the exports, read threaded from
// AThreadedFrom bytes on.
int32_t ReceiveFrom(TZvMultiCashDriver& ADriver, const std::string& AFolder, uint64_t AThreadedFrom) {
  const uint64_t saved = CFxSEPAStatementImport::SetThreadedFrom(AThreadedFrom);
  StartCamtReceive(ADriver, AFolder, "s.xml");
  const int32_t size = CFxHBDExports::ReceiveBankStatement(&ADriver);
  CFxSEPAStatementImport::SetThreadedFrom(saved);
  return size;
}

// The statement XML the host gets from that receive; empty where it failed.
std::string AnswerFrom(const std::string& AFolder, uint64_t AThreadedFrom) {
  TZvMultiCashDriver d;
  const int32_t size = ReceiveFrom(d, AFolder, AThreadedFrom);
  EXPECT_GT(size, 2) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  if (size <= 2) return std::string();
  std::vector<uint8_t> b(static_cast<size_t>(size));
  EXPECT_EQ(CFxHBDExports::GetReceivedData(&d, b.data(), int32_t(b.size())), int32_t(b.size()));
  return S8(BytesToUnicode(b.data() + 2, b.size() - 2));
}

// The entry's amount is the sum of its transactions: where they do not each
// state their part, a batch of them is one row of that sum, never the sum
// once for every transaction; several transactions that each state their
// part are rows of their parts also where the entry names no count. In the
// one-thread and the threaded reading alike.
TEST(CamtImport, TransactionsOfAnEntryShareItsSum) {
  const std::string parts = Tx("/VS1", "A", "10.00") + Tx("/VS2", "B", "50.00");
  struct {
    std::string Details;
    std::vector<std::string> Rows;  // amount, variable symbol, description of each row
  } const cases[] = {
      {"<Btch><NbOfTxs>3</NbOfTxs></Btch>" + Tx("/VS1", "A") + Tx("/VS2", "B") + Tx("/VS3", "C"),
       {"60|5|Kumulovaná platba"}},
      {"<Btch><NbOfTxs>2</NbOfTxs></Btch>" + Tx("/VS1", "A", "10.00") + Tx("/VS2", "B"), {"60|5|Kumulovaná platba"}},
      {parts, {"10|1|Faktura", "50|2|Faktura"}},
      {Tx("/VS1", "A", "10.00") + "<TxDtls><Refs><EndToEndId>/VS2</EndToEndId></Refs><AmtDtls><TxAmt><Amt Ccy=\"CZK\">"
                                  "50</Amt></TxAmt></AmtDtls></TxDtls>",
       {"10|1|Faktura", "50|2|"}},
      {"<Btch><NbOfTxs>2</NbOfTxs></Btch>" + parts, {"10|1|Faktura", "50|2|Faktura"}},
      // Without parts and count: the one row of the entry, as before.
      {Tx("/VS1", "A") + Tx("/VS2", "B"), {"60|2|Faktura"}},
      {Tx("/VS1", "A", "10.00") + Tx("/VS2", "B"), {"60|2|Faktura"}},
      {"<Btch><NbOfTxs>3</NbOfTxs></Btch>" + Tx("/VS1", "A"), {"60|1|Faktura"}},
  };
  uSEPAStatementImport_Initialize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Details);
    const TTempFolder folder("olvar-camtsum");
    std::ofstream(folder.Path() + "s.xml", std::ios::binary)
        << Camt("<LglSeqNb>1</LglSeqNb>" +
                Ntry("<NtryDtls>" + c.Details + "</NtryDtls><Refs><EndToEndId>/VS5</EndToEndId></Refs>", "60.00") +
                Ntry("", "1.00"));
    for (const uint64_t threadedFrom : {uint64_t(1) << 40, uint64_t(0)}) {
      const std::string xml = AnswerFrom(folder.Path(), threadedFrom);
      std::vector<std::string> rows;
      for (size_t at = xml.find("<Row>"); at != std::string::npos; at = xml.find("<Row>", at + 1)) {
        const std::string row = xml.substr(at, xml.find("</Row>", at) - at);
        auto field = [&row](const std::string& AName) {
          const size_t open = row.find("<" + AName + ">");
          if (open == std::string::npos) return std::string();  // written empty
          const size_t from = open + AName.size() + 2;
          return row.substr(from, row.find("</" + AName + ">", from) - from);
        };
        rows.push_back(field("Amount") + "|" + field("VarSymbol") + "|" + field("Description"));
      }
      std::vector<std::string> expected = c.Rows;
      expected.push_back("1||");
      EXPECT_EQ(rows, expected) << xml;
    }
  }
}

// An entry whose amount names no currency, nor do its transactions, is in
// the account's: the statement's own (Acct/Ccy), else its balance's. The
// entry's or a transaction's own currency stands; where nothing names one
// the row has none, as the file has. Through the exports in the one-thread
// and the threaded reading, and in the whole-tree reading (Citibank's).
TEST(CamtImport, AnEntryWithoutACurrencyIsInTheAccounts) {
  const std::string bare = "<Ntry><Amt>1.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2024-01-30</Dt></BookgDt>";
  const std::string bal = "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"USD\">10.00</Amt>"
                          "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-01-30</Dt></Dt></Bal>";
  auto acct = [](const std::string& ACcy) {
    return "<LglSeqNb>1</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id>" + ACcy + "</Acct>";
  };
  const struct {
    std::string Stmt, Currency;
  } cases[] = {
      {acct("<Ccy>EUR</Ccy>") + bare + "</Ntry>", "EUR"},
      {acct("") + bal + bare + "</Ntry>", "USD"},
      {acct("<Ccy>EUR</Ccy>") + bal + bare + "</Ntry>", "EUR"},
      {acct("<Ccy>EUR</Ccy>") + Ntry(""), "CZK"},
      {acct("<Ccy>EUR</Ccy>") + bare + "<NtryDtls>" + Tx("/VS1", "P", "2.00") + "</NtryDtls></Ntry>", "CZK"},
      {acct("") + bare + "</Ntry>", ""},
      {acct("<Ccy>eur</Ccy>") + bare + "</Ntry>", ""},
  };
  for (const auto& c : cases) {
    const TTempFolder folder("olvar-camtccy");
    std::ofstream(folder.Path() + "s.xml", std::ios::binary) << Camt(c.Stmt);
    for (const uint64_t threadedFrom : {uint64_t(1) << 40, uint64_t(0)}) {
      const std::string xml = AnswerFrom(folder.Path(), threadedFrom);
      const std::string written = "<CurrencyCode>" + c.Currency + "</CurrencyCode>";
      EXPECT_NE(xml.find(written), std::string::npos) << c.Stmt << "\n" << xml;
    }
    Import citi(hbbCiti_CZ);
    ASSERT_TRUE(citi.Run(Camt(c.Stmt))) << c.Stmt;
    EXPECT_EQ(S8(citi.Row(0).CurrencyCode), c.Currency) << c.Stmt;
  }
}

// An entry whose money, mark, date or currency cannot be read whole refuses
// the receive with a reason that names the entry and quotes the field, in
// the one-thread and the threaded reading alike; nothing is answered.
TEST(CamtImport, UnreadableEntriesRefuseTheStatement) {
  const std::string good = Ntry("", "1.50", "DBIT");
  auto entry = [](const std::string& AAmt, const std::string& AMark, const std::string& ADate = "<Dt>2024-01-30</Dt>") {
    return "<Ntry>" + AAmt + AMark + "<BookgDt>" + ADate + "</BookgDt></Ntry>";
  };
  const std::string amt = "<Amt Ccy=\"CZK\">1.50</Amt>", dbit = "<CdtDbtInd>DBIT</CdtDbtInd>";
  const std::string head = "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nPohyb č. 2 výpisu: ";
  const std::string places = " (Amt) není nezáporné číslo s nejvýše 2 desetinnými místy.";
  struct {
    std::string Entry, Reason;
  } const cases[] = {
      {Ntry("", "NaN"), "částka \"NaN\"" + places},
      {Ntry("", "INF"), "částka \"INF\"" + places},
      {Ntry("", "0x10"), "částka \"0x10\"" + places},
      {Ntry("", ""), "částka \"\"" + places},
      {Ntry("", "-1.50"), "částka \"-1.50\"" + places},
      {Ntry("", "1.505"), "částka \"1.505\"" + places},
      {Ntry("", "1e2"), "částka \"1e2\"" + places},
      {Ntry("", std::string(100, '1') + "x"), "částka \"" + std::string(80, '1') + "...\"" + places},
      {"<Ntry><Amt Ccy=\"JPY\">100.5</Amt>" + dbit + "</Ntry>",
       "částka \"100.5\" (Amt) není nezáporné číslo s nejvýše 0 desetinnými místy."},
      {"<Ntry><Amt Ccy=\"XPF\">1.5</Amt>" + dbit + "</Ntry>",
       "částka \"1.5\" (Amt) není nezáporné číslo s nejvýše 0 desetinnými místy."},
      {"<Ntry><Amt Ccy=\"TND\">1.5055</Amt>" + dbit + "</Ntry>",
       "částka \"1.5055\" (Amt) není nezáporné číslo s nejvýše 3 desetinnými místy."},
      {entry("<Amt Ccy=\"BHD\">1.500</Amt>", dbit), ""},
      // The answer's hundredths would cut the thousandths of a dinar.
      {entry("<Amt Ccy=\"BHD\">1.505</Amt>", dbit),
       "částka \"1.505\" BHD (Amt) má více desetinných míst, než odpověď pojme (nejvýše dvě)."},
      {entry("<Amt Ccy=\"KWD\">0.004</Amt>", dbit),
       "částka \"0.004\" KWD (Amt) má více desetinných míst, než odpověď pojme (nejvýše dvě)."},
      {entry("<Amt>1.50</Amt>", dbit), ""},  // no currency: the transactions would say it
      {entry("", dbit), "chybí částka (Amt)."},
      {entry("<Amt Ccy=\"czk\">1.50</Amt>", dbit), "měna \"czk\" (Ccy) není kód ze tří písmen."},
      {entry("<Amt Ccy=\"EURO\">1.50</Amt>", dbit), "měna \"EURO\" (Ccy) není kód ze tří písmen."},
      {Ntry("", "1.50", "XXXX"), "označení \"XXXX\" (CdtDbtInd) není CRDT ani DBIT."},
      {Ntry("", "1.50", "dbit"), "označení \"dbit\" (CdtDbtInd) není CRDT ani DBIT."},
      {Ntry("", "1.50", ""), "označení \"\" (CdtDbtInd) není CRDT ani DBIT."},
      {entry(amt, ""), "označení \"\" (CdtDbtInd) není CRDT ani DBIT."},
      {entry(amt, dbit, "<Dt>2024-02-30</Dt>"), "datum \"2024-02-30\" (BookgDt/Dt) není platné datum."},
      {entry(amt, dbit, "<Dt>20240130</Dt>"), "datum \"20240130\" (BookgDt/Dt) není platné datum."},
      {entry(amt, dbit, "<DtTm>2024-13-01T10:00:00</DtTm>"),
       "datum \"2024-13-01T10:00:00\" (BookgDt/DtTm) není platné datum."},
      {entry(amt, dbit, "<Dt>2024-01-30T10:00</Dt>"), "datum \"2024-01-30T10:00\" (BookgDt/Dt) není platné datum."},
      // A transaction's own amount, where the entry's is 0, is read as strictly.
      {Ntry("<NtryDtls>" + Tx("/VS1", "P", "abc") + "</NtryDtls>", "0"), "částka \"abc\"" + places},
  };
  uSEPAStatementImport_Initialize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    const TTempFolder folder("olvar-camtbad");
    std::ofstream(folder.Path() + "s.xml", std::ios::binary) << Camt("<LglSeqNb>1</LglSeqNb>" + good + c.Entry);
    // Through the exports, once threaded where the file is long enough.
    for (const uint64_t threadedFrom : {uint64_t(1) << 40, uint64_t(0)}) {
      TZvMultiCashDriver d;
      const int32_t size = ReceiveFrom(d, folder.Path(), threadedFrom);
      if (c.Reason.empty()) {
        EXPECT_GT(size, 0) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
        continue;
      }
      EXPECT_EQ(size, 0);
      EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u"")), head + c.Reason);
      EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::Result_State, u"")), "N");
      uint8_t b[4];
      EXPECT_EQ(CFxHBDExports::GetReceivedData(&d, b, 4), 0);
    }
  }
}

// The statement's date is its creation time's day; a time that is no day
// refuses the statement as an entry's date does, on both roads.
TEST(CamtImport, CreationTimeThatIsNoDayRefusesTheStatement) {
  const std::string head = "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\n";
  struct {
    std::string Header, Date, Reason;
  } const cases[] = {
      {"<CreDtTm>2024-01-31T10:00:00</CreDtTm>", "<DocDate>20240131</DocDate>", ""},
      {"<CreDtTm> 2024-01-31T10:00:00+01:00 </CreDtTm>", "<DocDate>20240131</DocDate>", ""},
      {"<CreDtTm>2024-01-31</CreDtTm>", "<DocDate>20240131</DocDate>", ""},
      {"", "", ""},  // no time: an undated statement, as before
      {"<CreDtTm>2024-02-30T10:00:00</CreDtTm>", "",
       "Datum vytvoření výpisu \"2024-02-30T10:00:00\" (GrpHdr/CreDtTm) není platné datum."},
      {"<CreDtTm>31.01.2024 10:00</CreDtTm>", "",
       "Datum vytvoření výpisu \"31.01.2024 10:00\" (GrpHdr/CreDtTm) není platné datum."},
  };
  uSEPAStatementImport_Initialize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Header);
    const TTempFolder folder("olvar-camtcre");
    std::ofstream(folder.Path() + "s.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document><BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId>" + c.Header +
               "</GrpHdr><Stmt><LglSeqNb>1</LglSeqNb>" + Ntry("", "1.50", "DBIT") + "</Stmt></BkToCstmrStmt></Document>";
    for (const uint64_t threadedFrom : {uint64_t(1) << 40, uint64_t(0)}) {
      TZvMultiCashDriver d;
      const int32_t size = ReceiveFrom(d, folder.Path(), threadedFrom);
      EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u"")), c.Reason.empty() ? "" : head + c.Reason);
      if (!c.Reason.empty()) {
        EXPECT_EQ(size, 0);
        EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::Result_State, u"")), "N");
        continue;
      }
      ASSERT_GT(size, 0);
      TBytes b(size_t(size) + 16);
      b.resize(size_t(CFxHBDExports::GetReceivedData(&d, b.data(), int32_t(b.size()))));
      const std::string xml = S8(BytesToUnicode(b.data() + 2, b.size() - 2));
      EXPECT_NE(xml.find("<LegalSeqNumber>1</LegalSeqNumber>"), std::string::npos) << xml;
      const std::string start = "<KVOR-VQ-BankStatement>" + (c.Date.empty() ? "<ExternalNumber>" : c.Date);
      EXPECT_NE(xml.find(start), std::string::npos) << xml;
    }
  }
}

// Amounts are read as the general conversion reads their trimmed text,
// whatever their form: short decimals, signs, zeros before and after,
// texts of more digits than a double holds exactly, and the places of
// currencies with other than two.
TEST(CamtImport, AmountsReadAsTheGeneralConversionReadsThem) {
  struct {
    const char *Text, *Currency;
  } const cases[] = {
      {"0.50", "CZK"}, {"+0.50", "CZK"}, {"007.25", "CZK"}, {"5.", "CZK"}, {".5", "CZK"}, {"0.1", "CZK"},
      {"0.3", "CZK"}, {"100", "CZK"}, {" 12.30\n", "CZK"}, {"123456789012.34", "CZK"},
      {"1234567890123.45", "CZK"}, {"12345678901234.56", "CZK"}, {"9007199254740993", "CZK"},
      {"99999999999999.99", "CZK"}, {"1.010", "BHD"}, {"0.100", "KWD"}, {"12345", "JPY"}, {"0.00", "CZK"},
  };
  Import im;
  std::string entries;
  for (const auto& c : cases)
    entries += "<Ntry><Amt Ccy=\"" + std::string(c.Currency) + "\">" + c.Text +
               "</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-30</Dt></BookgDt></Ntry>";
  ASSERT_TRUE(im.Run(Camt(entries)));
  ASSERT_EQ(im.S.RowCount(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Text);
    // As the statement document hands an amount over: written and read back.
    const double read = ZvIBStrToFloat(Trim(U16(cases[i].Text)));
    const double expected = ZvIBStrToFloat(ZvFloatToIBStr(read));
    EXPECT_EQ(std::bit_cast<uint64_t>(im.Row(int(i)).Amount), std::bit_cast<uint64_t>(expected));
  }
}

namespace {
// The statement object the import filled holds what the statement document
// of the same file hands over.
void ExpectSameAsTheDocument(Import& im);
}  // namespace

TEST(CamtImport, StatementObjectMatchesTheStatementDocument) {
  // The statement object is filled straight from the values; it must hold
  // what the statement document would have handed over.
  for (const TZvHBDBank bank : {hbbCSOB_CZ, hbbPostFinance_CH}) {
    Import im(bank);
    HBDSetParamBool(*im.Settings, HBDKey::TrimZeros, true);
    const std::string xml = Camt(
        "<LglSeqNb>4</LglSeqNb><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>" +
        Ntry("<NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>" + Tx("/VS0012/SS0034/KS0308", "A &amp; B") +
             Tx("/VS77", "C", "0.1") + "</NtryDtls>", "0.30") +
        Ntry("<NtryDtls><Btch><NbOfTxs>4</NbOfTxs></Btch></NtryDtls>", "12.34", "DBIT") +
        Ntry("<AddtlNtryInf>x /KOM.2,25/</AddtlNtryInf><NtryDtls>" + Tx(" 00991 ", "Žluťoučký") + "</NtryDtls>",
             " 100. ", "DBIT"));
    ASSERT_TRUE(im.Run(xml));
    ExpectSameAsTheDocument(im);
  }
}

TEST(CamtImport, EntriesReadOneByOneAsTheWholeTreeReadsThem) {
  // The statement object is read entry by entry while the file is parsed;
  // statements whose own parts follow their entries, several statements
  // and banks whose readers look past an entry must still give what the
  // whole document gives; a second list, which the whole document does not
  // read, refuses the file either way.
  const std::string own = "<Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>";
  const std::string entries = Ntry("<NtryDtls>" + Tx("/VS11/SS22/KS0308") + "</NtryDtls>") +
                              Ntry("<NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>" + Tx("/VS33") + Tx("/VS44") +
                                   "</NtryDtls>", "5.00", "DBIT");
  const std::string second = "</Stmt><Stmt><LglSeqNb>8</LglSeqNb><Acct><Id><Othr><Id>123-456/0100</Id></Othr></Id>"
                             "</Acct>" + entries;
  const std::string shapes[] = {
      "<LglSeqNb>4</LglSeqNb>" + own + entries,
      entries + "<LglSeqNb>5</LglSeqNb>" + own,
      "<LglSeqNb>4</LglSeqNb>" + entries + own + second,
  };
  const std::string twoLists =
      "<LglSeqNb>4</LglSeqNb>" + own + entries + "</Stmt></BkToCstmrStmt><BkToCstmrStmt><Stmt>" + entries;
  for (const TZvHBDBank bank : {hbbCSOB_CZ, hbbCiti_CZ, hbbTatra_SK}) {
    for (const std::string& shape : shapes) {
      Import im(bank);
      ASSERT_TRUE(im.Run(Camt(shape)));
      ExpectSameAsTheDocument(im);
    }
    Import im(bank);
    try {
      im.Run(Camt(twoLists));
      ADD_FAILURE() << "a second statement list was read";
    } catch (const Exception& e) {
      EXPECT_NE(S8(e.Message()).find("obsahuje více výpisů (prvků BkToCstmrStmt)"), std::string::npos) << S8(e.Message());
    }
    EXPECT_EQ(im.S.RowCount(), 0);
  }
}

TEST(CamtImport, DeclarationsOfAUTF8StatementReadAlike) {
  // A UTF-8 statement is parsed from its own bytes, its declaration
  // rewritten in place and anything before its first "<" dropped: however
  // it says it is UTF-8 (or says nothing, which means UTF-8), it reads as
  // the plain one does.
  const std::string body = Camt("<LglSeqNb>4</LglSeqNb>" +
                                Ntry("<NtryDtls>" + Tx("/VS11/SS22/KS0308", "Žluťoučký kůň") + "</NtryDtls>") +
                                Ntry("<NtryDtls>" + Tx("/VS33") + "</NtryDtls>", "5.00", "DBIT"))
                               .substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>").size());
  const std::string declarations[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<?xml version=\"1.0\"?>",
      "",
      "<?xml version='1.0' encoding='utf8'?>",
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>",
      " \r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      // XML lets blanks stand around "=".
      "<?xml version=\"1.0\" encoding = \"UTF-8\"?>",
      "<?xml version = '1.0' encoding\t=\r\n'utf-8'?>",
  };
  Import plain;
  ASSERT_TRUE(plain.Run(declarations[0] + body));
  ASSERT_EQ(plain.S.RowCount(), 2);
  EXPECT_EQ(S8(plain.Row(0).FirmName), "Žluťoučký kůň");
  for (const std::string& declaration : declarations) {
    Import im;
    const long own = CFxSEPAStatementImport::OwnBytesLoads();
    ASSERT_TRUE(im.Run(declaration + body)) << declaration;
    // A rewrite gone wrong would not show in the rows: the file would be
    // read converted, only slower.
    EXPECT_EQ(CFxSEPAStatementImport::OwnBytesLoads(), own + 1) << declaration;
    ExpectSameAsTheDocument(im);
    ASSERT_EQ(im.S.RowCount(), plain.S.RowCount()) << declaration;
    for (int i = 0; i < plain.S.RowCount(); ++i) {
      EXPECT_EQ(S8(im.Row(i).FirmName), S8(plain.Row(i).FirmName)) << declaration;
      EXPECT_EQ(S8(im.Row(i).Description), S8(plain.Row(i).Description)) << declaration;
      EXPECT_EQ(S8(im.Row(i).VarSymbol()), S8(plain.Row(i).VarSymbol())) << declaration;
      EXPECT_EQ(im.Row(i).Amount, plain.Row(i).Amount) << declaration;
      EXPECT_EQ(im.Row(i).LegalSeqNumber, plain.Row(i).LegalSeqNumber) << declaration;
    }
  }
}

TEST(CamtImport, ALongUTF8StatementReadsInPiecesAsAShortOne) {
  // A statement of several megabytes is parsed a piece at a time: a name
  // of two-, three- and four-byte characters is put across the first
  // piece's end at every byte; a byte that is not UTF-8 far into the file
  // sends it to the converted reading.
  const std::string mark = "\xC5\xBD\xE2\x82\xAC\xF0\x9F\x98\x80";  // Ž€ and an emoji
  std::string filler;
  for (int i = 0; i < 1800; ++i) filler += Ntry("<NtryDtls>" + Tx("/VS" + std::to_string(i)) + "</NtryDtls>");
  const std::string marked = Ntry("<NtryDtls>" + Tx("/VS1", mark) + "</NtryDtls>");
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  auto statement = [&](size_t APad, const std::string& ATail) {
    std::string xml = Camt("<LglSeqNb>4</LglSeqNb>" + filler + marked + filler + ATail);
    xml.replace(0, xml.find("?>") + 2, decl + std::string(APad, ' '));
    return xml;
  };
  const size_t kPiece = size_t(1) << 20;
  const std::string probe = statement(0, "");
  const size_t at = probe.find(mark);
  ASSERT_LT(at, kPiece);
  for (size_t cut = 1; cut <= mark.size(); ++cut) {
    const size_t pad = kPiece - cut - at;
    Import im;
    const long own = CFxSEPAStatementImport::OwnBytesLoads();
    ASSERT_TRUE(im.Run(statement(pad, ""))) << cut;
    EXPECT_EQ(CFxSEPAStatementImport::OwnBytesLoads(), own + 1) << cut;
    ASSERT_EQ(im.S.RowCount(), 3601) << cut;
    EXPECT_EQ(S8(im.Row(1800).FirmName), mark) << cut;
  }
  Import bad;
  const long own = CFxSEPAStatementImport::OwnBytesLoads();
  ASSERT_TRUE(bad.Run(statement(0, "<!-- \xFF -->")));
  EXPECT_EQ(CFxSEPAStatementImport::OwnBytesLoads(), own);
  ASSERT_EQ(bad.S.RowCount(), 3601);
  EXPECT_EQ(S8(bad.Row(1800).FirmName), mark);
}

namespace {
void ExpectSameAsTheDocument(Import& im) {
  TXML doc = ZvCreateXMLDOMDocument();
  doc->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
  ASSERT_TRUE(CFxSEPAStatementImport::ReceiveBankStatement(doc, *im.Settings, *im.Extra));
  TZvHBDBankStatement viaDoc;
  CFxSEPAStatementImport::FillBankStatementFromXML(viaDoc, doc);
  ASSERT_EQ(viaDoc.RowCount(), im.S.RowCount());
  EXPECT_EQ(viaDoc.DocDate, im.S.DocDate);
  EXPECT_EQ(S8(viaDoc.ExternalNumber), S8(im.S.ExternalNumber));
  for (int i = 0; i < viaDoc.RowCount(); ++i) {
    const TZvHBDBankStatementRow &a = viaDoc.Rows(i), &b = im.Row(i);
    EXPECT_EQ(a.DocDate, b.DocDate);
    EXPECT_EQ(a.Credit, b.Credit);
    EXPECT_EQ(a.Amount, b.Amount);
    EXPECT_EQ(a.TAmount, b.TAmount);
    EXPECT_EQ(a.LocalAmount, b.LocalAmount);
    EXPECT_EQ(a.ExternalNumber, b.ExternalNumber);
    EXPECT_EQ(a.LegalSeqNumber, b.LegalSeqNumber);
    for (auto field : {&TZvHBDBankStatementRow::CurrencyCode, &TZvHBDBankStatementRow::OwnBankAccount,
                       &TZvHBDBankStatementRow::CurrencyBankCode, &TZvHBDBankStatementRow::ConstSymbolCode,
                       &TZvHBDBankStatementRow::BankAccount, &TZvHBDBankStatementRow::Description,
                       &TZvHBDBankStatementRow::SpecSymbol, &TZvHBDBankStatementRow::IBANCode,
                       &TZvHBDBankStatementRow::FirmName})
      EXPECT_EQ(S8(a.*field), S8(b.*field)) << "row " << i;
    EXPECT_EQ(S8(a.VarSymbol()), S8(b.VarSymbol())) << "row " << i;
  }
}
}  // namespace

// Mode 2 reads the MT940 statement and then the camt one: an archive may
// hold either or both, each picked by its own extension.
TEST(CamtImport, ArchiveOfModeTwoHoldsEitherStatement) {
  for (bool withMT940 : {true, false}) {
    SCOPED_TRACE(withMT940);
    const TTempFolder folder("olvar-camt2");
    const std::string& dir = folder.Path();
    std::ofstream(dir + "s.xml", std::ios::binary)
        << Camt("<LglSeqNb>3</LglSeqNb>" + Ntry("<NtryDtls>" + Tx("/VS55") + "</NtryDtls>", "9.00"));
    std::string files = "s.xml";
    if (withMT940) {
      ASSERT_EQ(system(("cp " OLVAR_SOURCE_DIR "/examples/statement.sta " + dir + "stmt.sta").c_str()), 0);
      files += " stmt.sta";
    }
    ASSERT_EQ(system(("cd " + dir + " && zip -q v.zip " + files + " && rm " + files).c_str()), 0);
    uSEPAStatementImport_Initialize();
    TZvMultiCashDriver d;
    d.AfterConstruction();
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbCSOB_CZ));
    HBDSetParamInt(*p, HBDKey::SEPAStatementMode, 2);
    HBDSetParamBool(*p, HBDKey::StatementZipped, true);
    HBDSetParamStr(*p, HBDKey::ImportFileExt, u"STA");
    HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(dir));
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
    UnicodeString f = U16(dir + "v.zip");
    CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
    ASSERT_GT(CFxHBDExports::ReceiveBankStatement(&d), 0) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
    TBytes b(1 << 16);
    b.resize(size_t(CFxHBDExports::GetReceivedData(&d, b.data(), int32_t(b.size()))));
    const UnicodeString xml = BytesToUnicode(b.data() + 2, b.size() - 2);
    EXPECT_NE(xml.find(u"<VarSymbol>55</VarSymbol>"), UnicodeString::npos) << S8(xml);
    EXPECT_EQ(xml.find(u"<Amount>1234.57</Amount>") != UnicodeString::npos, withMT940) << S8(xml);
    // The host's own name for the statement stays the archive.
    EXPECT_EQ(S8(d.ExtraProperty(HBDKey::ImportFile)), dir + "v.zip");
  }
}

// The guide's table of where each statement field comes from is held to the
// reader: its example statement is read through the camt.053 reader and
// every row must give exactly what the guide says below it (the text
// fields it does not name stay empty), and every field of the table must be
// shown by the example.
TEST(CamtImport, TheGuidesFieldTableIsWhatTheReaderDoes) {
  const std::string section = GuideSection("<!-- camt-fields:begin -->", "```\nstatement gives");
  std::set<std::string> tableFields;
  std::istringstream lines(section);
  std::string line, xml;
  int bank = -1;
  while (std::getline(lines, line)) {
    if (line.rfind("| `", 0) == 0) {
      for (const std::string& n : GuideNamesIn(line.substr(0, line.find('|', 2)))) tableFields.insert(n);
    } else if (line.rfind("```camt053 bank=", 0) == 0) {
      bank = std::stoi(line.substr(16));
      while (std::getline(lines, line) && line.rfind("```", 0) != 0) xml += line + "\n";
    }
  }
  ASSERT_GT(bank, 0) << "the guide's camt.053 example";
  const std::string after = GuideSection("```\nstatement gives", "## MT940 details");
  std::vector<std::string> gives;
  std::istringstream paragraphs(after);
  for (std::string l; std::getline(paragraphs, l);)
    if (l.rfind("row ", 0) == 0 || l.find("statement gives") != std::string::npos) gives.push_back(l);
  ASSERT_GE(gives.size(), 2u);

  Import im{TZvHBDBank(bank)};
  ASSERT_TRUE(im.Run(xml));
  ASSERT_EQ(size_t(im.S.RowCount()), gives.size() - 1);
  auto date = [](TDateTime d) { return d == 0 ? std::string() : S8(FormatDateTime(u"yyyymmdd", d)); };
  const std::map<std::string, std::string> statement = GuideGivens(gives[0]);
  EXPECT_EQ(date(im.S.DocDate), statement.at("DocDate"));
  std::set<std::string> shown;
  for (size_t i = 1; i < gives.size(); ++i) {
    SCOPED_TRACE(gives[i].substr(0, 6));
    const TZvHBDBankStatementRow& r = im.Row(int(i) - 1);
    const std::map<std::string, std::string> fields = {
        {"DocDate", date(r.DocDate)},           {"Credit", r.Credit ? "A" : "N"},
        {"CurrencyCode", S8(r.CurrencyCode)},   {"OwnBankAccount", S8(r.OwnBankAccount)},
        {"BankAccount", S8(r.BankAccount)},     {"FirmName", S8(r.FirmName)},
        {"VarSymbol", S8(r.VarSymbol())},       {"SpecSymbol", S8(r.SpecSymbol)},
        {"ConstSymbolCode", S8(r.ConstSymbolCode)}, {"Description", S8(r.Description)},
        {"LegalSeqNumber", std::to_string(r.LegalSeqNumber)}};
    const std::map<std::string, std::string> expected = GuideGivens(gives[i]);
    for (const auto& [name, value] : expected) {
      shown.insert(name);
      if (name == "Amount")
        EXPECT_DOUBLE_EQ(r.Amount, std::stod(value));
      else if (fields.count(name))
        EXPECT_EQ(fields.at(name), value) << name;
      else
        ADD_FAILURE() << "the guide names a field the test does not know: " << name;
    }
    for (const auto& [name, value] : fields)
      if (!expected.count(name) && name != "LegalSeqNumber") {
        EXPECT_EQ(value, "") << name << " is filled";
      }
  }
  for (const std::string& f : tableFields) {
    if (f != "ExternalNumber" && f != "DocDate") {
      EXPECT_TRUE(shown.count(f)) << "the table names `" << f << "`, the example shows it in no row";
    }
  }
}
