// The Swiss pain.001 writer: the payment type of each row, the structured
// references, and every written file against its Swiss schema; once
// directly through the SEPA services and once end to end through the
// driver's exports.
#include <unistd.h>

#include <map>

#include "DateUtils.h"
#include "SEPATestSupport.h"
#include "TestSupport.h"
#include "iLocalization.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uSEPADriverServices.h"
#include "uXML.h"

namespace {
using PO = CFxSEPADriverPaymentOrder;

const std::string kQRIBAN = "CH4431999123000889012";
const std::string kIBAN = "CH9300762011623852957";
const std::string kReferenceAccount = "210000000003139471430009017";

struct SwissRow {
  std::string account, currency, country, swift, vs, extra;
  std::string amount = "10.5";
  std::string name = "Empfänger &amp; Co";
  SwissRow(std::string a, std::string cur = "CHF", std::string ctry = "CH", std::string sw = "",
           std::string v = "12345", std::string x = "")
      : account(std::move(a)), currency(std::move(cur)), country(std::move(ctry)), swift(std::move(sw)),
        vs(std::move(v)), extra(std::move(x)) {}
};

std::string SwissRowText(const SwissRow& r, int position) {
  return "<Row><Position>" + std::to_string(position) + "</Position><Amount>" + r.amount +
         "</Amount><CurrencyCode>" + r.currency + "</CurrencyCode><CountryCode>" + r.country +
         "</CountryCode><DueDate>20240603</DueDate><TargetBankAccount>" + r.account +
         "</TargetBankAccount><SwiftCode>" + r.swift + "</SwiftCode><VarSymbol>" + r.vs +
         "</VarSymbol><TargetBankName>Bank of Payee</TargetBankName><TargetBankStreet>Main Street 1</TargetBankStreet>"
         "<TargetBankCity>New York</TargetBankCity><TargetCompany><Name>" +
         r.name + "</Name><Street>Bahnhofstrasse 12</Street><City>Zürich</City><PostCode>8001</PostCode><Country>" +
         r.country + "</Country></TargetCompany>" + r.extra + "</Row>";
}

std::string SwissOrder(const std::vector<SwissRow>& rows, bool rowDueDates, const std::string& ownSwift = "UBSWCHZH80A") {
  std::string x = "<PaymentOrder><CompanyName>Muster AG</CompanyName><LocalCountryCode>CH</LocalCountryCode>"
                  "<LocalCurrencyCode>CHF</LocalCurrencyCode><UseRowsDueDates>" +
                  std::string(rowDueDates ? "A" : "N") + "</UseRowsDueDates><BankAccount><IBANCode>" + kIBAN +
                  "</IBANCode><CurrencyCode>CHF</CurrencyCode><SwiftCode>" + ownSwift +
                  "</SwiftCode></BankAccount><CompanyAddress><Street>Seestrasse 3</Street><City>Bern</City>"
                  "<Country>CH</Country></CompanyAddress><Rows>";
  for (size_t i = 0; i < rows.size(); ++i) x += SwissRowText(rows[i], int(i + 1));
  return x + "</Rows></PaymentOrder>";
}

// The text between each opening of AName and its closing.
std::vector<std::string> Blocks(const std::string& f, const std::string& name) {
  std::vector<std::string> r;
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (size_t p = f.find(open); p != std::string::npos; p = f.find(open, p + 1))
    r.push_back(f.substr(p, f.find(close, p) + close.size() - p));
  return r;
}

std::string SchemaOf(int format) {
  if (format == hbsofPain2) return kXsd + "pain.001.001.02.xsd";
  return kXsd + (format == hbsofPain3 ? "pain.001.001.03.ch.02.xsd" : "pain.001.001.09.ch.03.xsd");
}

class SwissFiles : public ::testing::Test {
 protected:
  TTempFolder Folder{"olvar-swiss"};
  const std::string Dir = Folder.Path();
  THBDParamsPtr P = HBDNewParams();
  THBDParamsPtr Extra = HBDNewParams();
  TCountingIdentifiers Ids;

  void SetUp() override {
    CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
    SetFixedClock(EncodeDate(2024, 5, 31) + 0.5);
    HBDSetParamStr(*P, HBDKey::ExportPath, U16(Dir));
    HBDSetParamStr(*P, HBDKey::SEPAExportFileExt, u"XML");
    HBDSetParamStr(*P, HBDKey::Bank, IntToStr(hbbUBS_CH));
  }
  void TearDown() override {
    CFxLocalization::SetKind(CFxLocalization::lkCzech);
    ResetClock();
  }
  // Sends the order through the SEPA services; the file's text, empty when
  // none was written.
  std::string Send(const std::string& xml, UnicodeString* result = nullptr) {
    IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
    TBytes bytes(xml.begin(), xml.end());
    EXPECT_TRUE(doc->LoadFromBytes(bytes, true));
    doc->OpenRoot();
    UnicodeString r;
    if (!CFxSEPADriverServices::SendPaymentOrder(doc, *P, *Extra, true, 4, r)) {
      if (result) *result = r;
      return {};
    }
    if (result) *result = r;
    return ReadMasked(Dir + "240531004.XML");
  }
};
}  // namespace

// The Swiss schemas require the creditor's name (the older generic
// version does not) and every version an execution date: such a row
// refuses the order, naming the row, and no file is written.
TEST_F(SwissFiles, RowsNoSchemaAcceptsAreRefused) {
  SwissRow nameless{kIBAN};
  nameless.name = "  ";
  std::string undated = SwissOrder({SwissRow{kIBAN}, SwissRow{kIBAN}}, true);
  undated.erase(undated.rfind("<DueDate>20240603</DueDate>"), 27);
  // Blanks around a date leave it that date, as in the MultiCash files.
  std::string blanks = SwissOrder({SwissRow{kIBAN}}, true);
  blanks.replace(blanks.rfind("<DueDate>20240603</DueDate>"), 27, "<DueDate>\n 20240603 </DueDate>");
  struct TCase {
    int format;
    std::string order, fault;  // no fault: written and valid
  } cases[] = {
      {hbsofPain3, SwissOrder({SwissRow{kIBAN}, nameless}, true), "Na řádku 2 není vyplněn název příjemce."},
      {hbsofPain9, SwissOrder({nameless}, true), "Na řádku 1 není vyplněn název příjemce."},
      {hbsofPain2, SwissOrder({nameless}, true), ""},
      {hbsofPain9, undated, "Na řádku 2 není vyplněno platné datum splatnosti."},
      {hbsofPain9, blanks, ""},
      {hbsofPain3, SwissOrder({SwissRow{"12345678", "USD", "US", "CHAS"}}, true),
       "Na řádku 1 není platný kód SWIFT (BIC) banky příjemce CHAS."},
      {hbsofPain9, SwissOrder({SwissRow{kIBAN}}, true, "UBSW"), "Kód SWIFT (BIC) vlastního účtu UBSW není platný."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fault);
    unlink((Dir + "240531004.XML").c_str());
    HBDSetParamStr(*P, HBDKey::SEPAOrderFormat, IntToStr(c.format));
    HBDSetParamStr(*P, HBDKey::ErrorMessage_NV, u"");
    if (c.fault.empty()) {
      EXPECT_EQ(SchemaErrors(Dir + "240531004.XML", SchemaOf(c.format)), "file does not parse");
      EXPECT_FALSE(Send(c.order).empty());
      EXPECT_EQ(SchemaErrors(Dir + "240531004.XML", SchemaOf(c.format)), "");
      continue;
    }
    EXPECT_THROW(Send(c.order), EAbort);
    EXPECT_EQ(S8(HBDParamStr(*P, HBDKey::ErrorMessage_NV, u"")), c.fault + "\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_EQ(S8(HBDParamStr(*P, HBDKey::Result_State, u"")), "N");
    EXPECT_TRUE(ListDir(Dir).empty());
  }
  // A format that names no version is no choice of the current one: the
  // send's caller tells the reason.
  HBDSetParamStr(*P, HBDKey::SEPAOrderFormat, u"7");
  try {
    Send(SwissOrder({SwissRow{kIBAN}}, true));
    ADD_FAILURE() << "written in a version nobody chose";
  } catch (const Exception& e) {
    EXPECT_EQ(S8(e.Message()),
              "Nastavení \"ZvHBDSEPAOrderFormat\" má hodnotu 7, kterou ovladač nezná; platné hodnoty jsou 0 až 2.");
  }
  EXPECT_TRUE(ListDir(Dir).empty());
}

TEST_F(SwissFiles, PaymentTypes) {
  struct Case {
    TZvHBDBank bank;
    std::string account;
    bool sepa, foreign;
    int mode;
  } cases[] = {
      {hbbPostFinance_CH, "80-2-2", false, false, chModeDomestic},
      {hbbPostFinance_CH, "80-2-2", false, true, chModeForeign},
      {hbbUBS_CH, kReferenceAccount, false, false, chModeReference},
      {hbbUBS_CH, "21 00000 00003 13947 14300 09017", false, true, chModeReference},
      {hbbUBS_CH, "<2100000000031394714300090/17>", false, false, chModeReference},
      {hbbUBS_CH, kIBAN, false, false, chModeDomesticIBAN},
      {hbbUBS_CH, kIBAN, true, false, chModeSEPALocal},
      {hbbUBS_CH, "DE89370400440532013000", true, true, chModeSEPA},
      {hbbUBS_CH, "DE89370400440532013000", false, true, chModeForeign},
      {hbbCantonalBank_CH, "12345678", false, true, chModeForeign},
      {hbbKB_CZ, "80-2-2", false, false, chModeNotSwiss},
      {hbbNone, kIBAN, true, false, chModeNotSwiss},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PO::DetermineMode(c.bank, U16(c.account), u"CHF", c.sepa, c.foreign), c.mode) << c.account;
  EXPECT_EQ(S8(PO::CHPaymentInstrument(chModeReference)), "CH01");
  EXPECT_EQ(S8(PO::CHPaymentInstrument(chModeDomestic)), "CH02");
  EXPECT_EQ(S8(PO::CHPaymentInstrument(chModeDomestic2)), "CH03");
  EXPECT_EQ(S8(PO::CHPaymentInstrument(chModeSEPA)), "SEPA");
  EXPECT_EQ(S8(PO::CHPaymentInstrument(chModeDomesticIBAN)), "");
}

// A QR reference only where the text can be one; a longer or non-numeric
// text gets the creditor reference, or neither when it cannot be one.
TEST_F(SwissFiles, References) {
  EXPECT_TRUE(PO::IsQRIBAN(U16(kQRIBAN)));
  EXPECT_FALSE(PO::IsQRIBAN(U16(kIBAN)));
  EXPECT_FALSE(PO::IsQRIBAN(u"CH4431999123000889013")) << "no IBAN";
  EXPECT_FALSE(PO::IsQRIBAN(u"DE4431999123000889012"));

  struct Case {
    std::string text, qr, sco;
  } cases[] = {
      {"12345", "000000000000000000000123457", "RF7812345"},
      {" 12 345 ", "000000000000000000000123457", "RF7812345"},
      {"21000000000313947143000901", "210000000003139471430009017", ""},
      {"210000000003139471430009017", "210000000003139471430009017", ""},
      {"210000000003139471430009018", "", ""},                   // 27 digits, wrong check digit
      {"1234567890123456789012345678", "", ""},                   // longer than a QR reference
      {"ABC123", "", "RF47ABC123"},
      {"abc123", "", "RF47ABC123"},
      {"AB-123", "", ""},
      {"", "", ""},
      // The creditor's reference as the invoice prints it stays itself;
      // one whose check digits are wrong is only text to refer to.
      {"RF18539007547034", "", "RF18539007547034"},
      {" rf18 5390 0754 7034 ", "", "RF18539007547034"},
      {"RF40123456789012345678901", "", "RF40123456789012345678901"},
      {"RF19539007547034", "", "RF49RF19539007547034"},
      {"ABCDEFGHIJ123456789012", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S8(PO::MakeQRReference(U16(c.text))), c.qr) << c.text;
    EXPECT_EQ(S8(PO::MakeSCOReference(U16(c.text))), c.sco) << c.text;
  }
}

// Every Swiss payment type in both Swiss versions (and the older
// pain.001.001.02), one block per row, each file against its schema.
TEST_F(SwissFiles, TypeTableValidates) {
  const std::vector<SwissRow> rows = {
      {"80-2-2"},                                                       // 21 postal account
      {kReferenceAccount},                                              // 10 reference account
      {kQRIBAN, "CHF", "CH", "POFICHBEXXX"},                            // 30 QR-IBAN
      {kIBAN, "EUR", "CH", "UBSWCHZH80A"},                              // -1 SEPA at home
      {"DE89370400440532013000", "EUR", "DE", "DEUTDEFF", ""},          // 50 SEPA abroad, no reference
      {"12345678", "USD", "US", "CHASUS33", "INV-7", "<ForeignIssue>2</ForeignIssue>"},  // 60 foreign
      {kIBAN, "CHF", "CH", "", "1234567890123456789012345678"},        // 30, reference too long for any
  };
  for (int format : {hbsofPain2, hbsofPain3, hbsofPain9}) {
    unlink((Dir + "240531004.XML").c_str());
    HBDSetParamStr(*P, HBDKey::SEPAOrderFormat, IntToStr(format));
    UnicodeString result;
    const std::string f = Send(SwissOrder(rows, true), &result);
    ASSERT_FALSE(f.empty()) << S8(result) << S8(HBDParamStr(*P, HBDKey::ErrorMessage_NV, u""));
    EXPECT_EQ(SchemaErrors(Dir + "240531004.XML", SchemaOf(format)), "") << f;
    if (format == hbsofPain2) {
      // The older version, when asked: its own names for the reference and
      // for an account that is no IBAN.
      EXPECT_NE(f.find("<Grpg>MIXD</Grpg>"), std::string::npos);
      EXPECT_NE(f.find("<CdtrRefTp><Cd>SCOR</Cd></CdtrRefTp><CdtrRef>RF7812345</CdtrRef>"), std::string::npos);
      EXPECT_NE(f.find("<PrtryAcct><Id>80-2-2</Id></PrtryAcct>"), std::string::npos);
      EXPECT_EQ(f.find("<BtchBookg>"), std::string::npos);
      continue;
    }
    const bool v9 = format == hbsofPain9;
    EXPECT_NE(f.find(v9 ? "xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.09\""
                        : "xmlns=\"http://www.six-interbank-clearing.com/de/pain.001.001.03.ch.02.xsd\""),
              std::string::npos);
    EXPECT_NE(f.find("<NbOfTxs>7</NbOfTxs>"), std::string::npos);
    EXPECT_NE(f.find("<InitgPty><Nm>Muster AG</Nm></InitgPty>"), std::string::npos);
    const auto b = Blocks(f, "PmtInf");
    ASSERT_EQ(b.size(), rows.size()) << f;
    for (const std::string& blk : b) {
      EXPECT_NE(blk.find(v9 ? "<ReqdExctnDt><Dt>2024-06-03</Dt></ReqdExctnDt>" : "<ReqdExctnDt>2024-06-03</ReqdExctnDt>"),
                std::string::npos);
      EXPECT_NE(blk.find(v9 ? "<DbtrAgt><FinInstnId><BICFI>UBSWCHZH80A</BICFI>"
                            : "<DbtrAgt><FinInstnId><BIC>UBSWCHZH80A</BIC>"),
                std::string::npos);
      EXPECT_NE(blk.find("<BtchBookg>true</BtchBookg>"), std::string::npos);
    }
    const std::string bic = v9 ? "BICFI" : "BIC";
    // Postal account: CH02, the account as it is, no creditor agent.
    EXPECT_NE(b[0].find("<PmtTpInf><LclInstrm><Prtry>CH02</Prtry></LclInstrm></PmtTpInf>"), std::string::npos);
    EXPECT_NE(b[0].find("<CdtrAcct><Id><Othr><Id>80-2-2</Id></Othr></Id></CdtrAcct>"), std::string::npos) << b[0];
    EXPECT_EQ(b[0].find("<CdtrAgt>"), std::string::npos);
    EXPECT_NE(b[0].find("<StrtNm>Bahnhofstrasse</StrtNm><BldgNb>12</BldgNb><PstCd>8001</PstCd><TwnNm>Zurich</TwnNm>"),
              std::string::npos) << b[0];
    EXPECT_NE(b[0].find("<Cd>SCOR</Cd></CdOrPrtry></Tp><Ref>RF7812345</Ref>"), std::string::npos);
    EXPECT_NE(b[0].find("<Nm>Empfanger + Co</Nm>"), std::string::npos);
    // Reference account: CH01.
    EXPECT_NE(b[1].find("<Prtry>CH01</Prtry>"), std::string::npos);
    EXPECT_NE(b[1].find("<Othr><Id>" + kReferenceAccount + "</Id></Othr>"), std::string::npos);
    EXPECT_EQ(b[1].find("<CdtrAgt>"), std::string::npos);
    // QR-IBAN: the QR reference of the symbol.
    EXPECT_NE(b[2].find("<PmtTpInf/>"), std::string::npos) << b[2];
    EXPECT_NE(b[2].find("<CdtrAgt><FinInstnId><" + bic + ">POFICHBEXXX</" + bic + "></FinInstnId></CdtrAgt>"),
              std::string::npos);
    EXPECT_NE(b[2].find("<IBAN>" + kQRIBAN + "</IBAN>"), std::string::npos);
    EXPECT_NE(b[2].find("<CdOrPrtry><Prtry>QRR</Prtry></CdOrPrtry></Tp><Ref>000000000000000000000123457</Ref>"),
              std::string::npos) << b[2];
    // SEPA at home: no type, a creditor agent.
    EXPECT_NE(b[3].find("<PmtTpInf/>"), std::string::npos);
    EXPECT_NE(b[3].find("<CdtrAgt>"), std::string::npos);
    EXPECT_EQ(b[3].find("<ChrgBr>"), std::string::npos);
    // SEPA abroad: service level, SLEV for the block, address lines.
    EXPECT_NE(b[4].find("<PmtTpInf><SvcLvl><Cd>SEPA</Cd></SvcLvl></PmtTpInf>"), std::string::npos);
    EXPECT_NE(b[4].find("<ChrgBr>SLEV</ChrgBr><CdtTrfTxInf>"), std::string::npos) << b[4];
    EXPECT_EQ(b[4].find("<CdtrAgt>"), std::string::npos);
    EXPECT_NE(b[4].find("<PstlAdr><Ctry>DE</Ctry><AdrLine>Bahnhofstrasse 12</AdrLine><AdrLine>8001 Zurich</AdrLine>"),
              std::string::npos) << b[4];
    EXPECT_EQ(b[4].find("<RmtInf>"), std::string::npos) << "no reference, no remittance";
    EXPECT_NE(b[4].find("<EndToEndId>---</EndToEndId>"), std::string::npos);
    // Foreign: no type, charges shared, the agent with its address, text.
    EXPECT_EQ(b[5].find("<PmtTpInf>"), std::string::npos);
    EXPECT_NE(b[5].find("</Amt><ChrgBr>SHAR</ChrgBr>"), std::string::npos);
    EXPECT_NE(b[5].find("<" + bic + ">CHASUS33</" + bic + "><Nm>Bank of Payee</Nm><PstlAdr><Ctry>US</Ctry>"
                        "<AdrLine>Main Street 1</AdrLine><AdrLine>New York</AdrLine></PstlAdr>"),
              std::string::npos) << b[5];
    EXPECT_NE(b[5].find("<Othr><Id>12345678</Id></Othr>"), std::string::npos);
    EXPECT_NE(b[5].find("<RmtInf><Ustrd>INV-7</Ustrd></RmtInf>"), std::string::npos);
    // A reference that can be neither goes as text; an agent without BIC.
    EXPECT_NE(b[6].find("<RmtInf><Ustrd>1234567890123456789012345678</Ustrd></RmtInf>"), std::string::npos);
    EXPECT_NE(b[6].find("<CdtrAgt><FinInstnId/></CdtrAgt>"), std::string::npos) << b[6];
    unlink((Dir + "240531004.XML").c_str());
  }
}

// The acceptance: a QR-IBAN with a reference longer than a QR
// reference is written with the creditor reference, never as QRR.
TEST_F(SwissFiles, LongReferenceToQRIBANIsNoQRReference) {
  SwissRow r{kQRIBAN};
  r.vs = "ABCDEFGHIJ1234567890";  // 20 characters, no digits only
  SwissRow longDigits{kQRIBAN};
  longDigits.vs = "12345678901234567890123456789";
  const std::string f = Send(SwissOrder({r, longDigits}, false));
  ASSERT_FALSE(f.empty());
  const std::string file = Dir + "240531004.XML";
  using V = std::vector<std::string>;
  const std::string type = "RmtInf/Strd/CdtrRefInf/Tp/CdOrPrtry/";
  EXPECT_EQ(ElementTexts(file, type + "Prtry"), V{}) << f;
  EXPECT_EQ(ElementTexts(file, type + "Cd"), V{"SCOR"}) << f;
  EXPECT_EQ(ElementTexts(file, "RmtInf/Strd/CdtrRefInf/Ref"), V{S8(PO::MakeSCOReference(U16(r.vs)))});
  EXPECT_EQ(ElementTexts(file, "RmtInf/Ustrd"), V{longDigits.vs});
  EXPECT_EQ(SchemaErrors(file, SchemaOf(hbsofPain9)), "") << f;
}

// A creditor reference from the invoice, as printed there, reaches the
// creditor as that reference: not wrapped in a second "RF" of its own.
TEST_F(SwissFiles, CreditorReferenceGoesAsItIs) {
  SwissRow printed{kIBAN};
  printed.vs = "RF18 5390 0754 7034";
  SwissRow compact{kIBAN};
  compact.vs = "RF18539007547034";
  const std::string f = Send(SwissOrder({printed, compact}, false));
  ASSERT_FALSE(f.empty());
  const std::string file = Dir + "240531004.XML";
  using V = std::vector<std::string>;
  EXPECT_EQ(ElementTexts(file, "RmtInf/Strd/CdtrRefInf/Ref"), (V{"RF18539007547034", "RF18539007547034"})) << f;
  EXPECT_EQ(SchemaErrors(file, SchemaOf(hbsofPain9)), "") << f;
  unlink(file.c_str());
}

// The message and each payment block get their own identifier, from the
// source the services are given; by default new packed GUIDs.
TEST_F(SwissFiles, IdentifiersPerMessageAndBlock) {
  const std::string file = Dir + "240531004.XML";
  const std::string order = SwissOrder({{"80-2-2"}, {kIBAN}, {kReferenceAccount}}, true);
  ASSERT_FALSE(Send(order).empty());
  EXPECT_EQ(Identifiers(file), (std::vector<std::string>{"ID1", "ID2", "ID3", "ID4"}));
  unlink(file.c_str());
  CFxSEPADriverServices::SetIdentifierSource(nullptr);
  ASSERT_FALSE(Send(order).empty());
  EXPECT_EQ(Identifiers(file).size(), 4u);
  EXPECT_TRUE(DistinctPackedGuids(Identifiers(file))) << ::testing::PrintToString(Identifiers(file));
}

// The message's control sum is the sum of the amounts as written: of 56
// payments of 1.10, and one of more than fifteen digits.
TEST_F(SwissFiles, ControlSumIsTheSumOfTheAmounts) {
  SwissRow small{kIBAN}, big{kIBAN}, bigger{kIBAN};
  small.amount = "1.10";
  big.amount = "5000000000000.01";
  bigger.amount = "5000000000000.02";
  for (const auto& [rows, sum] : {std::pair<std::vector<SwissRow>, std::string>{std::vector<SwissRow>(56, small), "61.6"},
                                  {{big, bigger, small}, "10000000000001.13"}}) {
    unlink((Dir + "240531004.XML").c_str());
    ASSERT_FALSE(Send(SwissOrder(rows, true)).empty());
    EXPECT_EQ(ElementTexts(Dir + "240531004.XML", "GrpHdr/CtrlSum"), std::vector<std::string>{sum});
    EXPECT_EQ(SchemaErrors(Dir + "240531004.XML", SchemaOf(hbsofPain9)), "");
  }
}

// A bank outside Switzerland under the Swiss localization: mode 0 for
// every row; without own SWIFT code the agent is named by the clearing
// number; all rows in one block unless the order asks for row dates.
TEST_F(SwissFiles, NonSwissBankAndClearingNumber) {
  HBDSetParamStr(*P, HBDKey::Bank, IntToStr(hbbKB_CZ));
  HBDSetParamStr(*P, HBDKey::BankIID, u"230");
  for (int format : {hbsofPain3, hbsofPain9}) {
    HBDSetParamStr(*P, HBDKey::SEPAOrderFormat, IntToStr(format));
    const std::string f = Send(SwissOrder({{"80-2-2"}, {kIBAN}, {"DE89370400440532013000", "EUR", "DE", "DEUTDEFF"}}, false, ""));
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(SchemaErrors(Dir + "240531004.XML", SchemaOf(format)), "") << f;
    EXPECT_EQ(Blocks(f, "PmtInf").size(), 1u);
    const auto tx = Blocks(f, "CdtTrfTxInf");
    ASSERT_EQ(tx.size(), 3u);
    for (const std::string& t : tx) {
      EXPECT_NE(t.find("<PmtTpInf/>"), std::string::npos) << t;
      EXPECT_NE(t.find("<CdtrAgt>"), std::string::npos) << t;
      EXPECT_NE(t.find("<Cd>SCOR</Cd>"), std::string::npos) << t;
    }
    EXPECT_NE(f.find("<DbtrAgt><FinInstnId><ClrSysMmbId><ClrSysId><Cd>CHBCC</Cd></ClrSysId><MmbId>CHBCC230</MmbId>"),
              std::string::npos) << f;
    unlink((Dir + "240531004.XML").c_str());
  }
}

TEST_F(SwissFiles, NamespaceIsASetting) {
  HBDSetParamStr(*P, HBDKey::SEPAOrderFormat, IntToStr(hbsofPain3));
  const UnicodeString def = PO::SwissPain3Namespace();
  EXPECT_EQ(S8(def), "http://www.six-interbank-clearing.com/de/pain.001.001.03.ch.02.xsd");
  PO::SetSwissPain3Namespace(u"http://www.iso-payments.ch");
  const std::string f = Send(SwissOrder({{"80-2-2"}}, false));
  PO::SetSwissPain3Namespace(def);
  EXPECT_NE(f.find("xsi:schemaLocation=\"http://www.iso-payments.ch  pain.001.001.03.ch.02.xsd\""), std::string::npos)
      << f.substr(0, 400);
}

TEST_F(SwissFiles, FailedSaveKeepsTheFileAndSaysSo) {
  { std::ofstream(Dir + "240531004.XML") << "mine"; }
  UnicodeString result;
  EXPECT_EQ(Send(SwissOrder({{"80-2-2"}}, false), &result), "");
  EXPECT_EQ(ReadFile(Dir + "240531004.XML"), "mine");
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"240531004.XML"});
  EXPECT_NE(S8(result).find("nelze vytvořit."), std::string::npos) << S8(result);
  EXPECT_EQ(S8(HBDParamStr(*P, HBDKey::Result_State, u"")), "N");
}

// End to end: the host's order through the driver's exports under the
// Swiss localization with a Swiss bank.
// Sends the order through the driver's exports with a Swiss bank, the
// file numbered 2; a MultiCash version for an order with rows the driver
// takes for foreign ones.
int32_t SendThroughTheExports(TZvMultiCashDriver& driver, const std::string& dir, const std::string& xml,
                              const UnicodeString& version = u"") {
  driver.AfterConstruction();
  uSEPADriverServices_Initialize();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::ExportPath, U16(dir));
  HBDSetParamStr(*p, HBDKey::SEPAExportFileExt, u"XML");
  HBDSetParamStr(*p, HBDKey::SEPAOrderMode, IntToStr(hbsmSEPAForEU));
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbPostFinance_CH));
  if (!version.empty()) HBDSetParamStr(*p, HBDKey::Version, version);
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  EXPECT_EQ(CFxHBDExports::InitDriverProperties(&driver, ms.Memory(), int32_t(ms.Size())), 1);
  driver.SetExtraProperty(HBDKey::FileOrderSEPA, u"2");
  const int32_t sent =
      CFxHBDExports::SendPaymentOrder(&driver, reinterpret_cast<const uint8_t*>(xml.data()), int32_t(xml.size()));
  TZvMultiCashDriver::SetSEPAWriter(nullptr);
  return sent;
}

TEST_F(SwissFiles, ThroughTheExports) {
  TZvMultiCashDriver driver;
  const std::string xml = SwissOrder({{"DE89370400440532013000", "EUR", "DE", "DEUTDEFF"}, {"80-2-2"}}, false);
  ASSERT_EQ(SendThroughTheExports(driver, Dir, xml), 1) << S8(HBDParamStr(driver.Params(), HBDKey::ErrorMessage_NV, u""));
  const std::string file = Dir + "240531002.XML";
  const std::string f = ReadMasked(file);
  ASSERT_FALSE(f.empty()) << ::testing::PrintToString(ListDir(Dir));
  EXPECT_EQ(SchemaErrors(file, SchemaOf(hbsofPain9)), "") << f;
  EXPECT_NE(f.find("<SvcLvl><Cd>SEPA</Cd></SvcLvl>"), std::string::npos);
  EXPECT_NE(f.find("<Prtry>CH02</Prtry>"), std::string::npos) << f;
  EXPECT_NE(f.find("<ReqdExctnDt><Dt>2024-06-03</Dt></ReqdExctnDt>"), std::string::npos);
  EXPECT_NE(S8(HBDParamStr(driver.Params(), HBDKey::ErrorMessage_NV, u"")).find("240531002.XML byl úspěšně vytvořen."),
            std::string::npos);
  // The domestic row is in the Swiss file: no domestic order file repeats it.
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"240531002.XML"});
  EXPECT_EQ(driver.ExportFileCount(), 1);
}

// Country codes the host writes in small letters are those countries: a
// national account abroad is that country's IBAN and goes as SEPA, a
// domestic row stays domestic, and so does the order's own national
// account. They counted as other countries: the Czech account went as a
// foreign payment under its national number, the Swiss postal account as
// a foreign one, and the own account as an IBAN with wrong check digits.
TEST_F(SwissFiles, CountryCodesInSmallLettersAreThoseCountries) {
  const std::string ownIBAN = "<IBANCode>" + kIBAN + "</IBANCode>";
  for (const char* country : {"CZ", "cz", "Cz"}) {
    SCOPED_TRACE(country);
    // SEPA whatever the country list says.
    SwissRow czech{"19-2000145399/0800", "EUR", country, "GIBACZPX", "12345",
                   "<PaymentType>2</PaymentType><SEPAPayment>A</SEPAPayment>"};
    SwissRow postal{"80-2-2"};
    postal.extra = "<TargetBankCountryCode>" + std::string(country[1] == 'Z' ? "CH" : "ch") +
                   "</TargetBankCountryCode>";
    std::string xml = SwissOrder({czech, postal}, true);
    xml.replace(xml.find(ownIBAN), ownIBAN.size(),
                "<BankAccount>19-123456789/0800</BankAccount><BankCountryCode>" + std::string(country) +
                    "</BankCountryCode>");
    TZvMultiCashDriver driver;
    ASSERT_EQ(SendThroughTheExports(driver, Dir, xml, IntToStr(mcv301)), 1)
        << S8(HBDParamStr(driver.Params(), HBDKey::ErrorMessage_NV, u""));
    const std::string file = Dir + "240531002.XML";
    const std::string f = ReadMasked(file);
    EXPECT_EQ(SchemaErrors(file, SchemaOf(hbsofPain9)), "") << f;
    const std::vector<std::string> blocks = Blocks(f, "PmtInf");
    ASSERT_EQ(blocks.size(), 2u) << f;
    for (const std::string& b : blocks)
      EXPECT_NE(b.find("<DbtrAcct><Id><IBAN>CZ6108000000190123456789</IBAN>"), std::string::npos) << b;
    EXPECT_NE(blocks[0].find("<SvcLvl><Cd>SEPA</Cd></SvcLvl>"), std::string::npos) << blocks[0];
    EXPECT_NE(blocks[0].find("<CdtrAcct><Id><IBAN>CZ6508000000192000145399</IBAN>"), std::string::npos) << blocks[0];
    EXPECT_NE(blocks[0].find("<Cdtr><Nm>Empfanger + Co</Nm><PstlAdr><Ctry>CZ</Ctry>"), std::string::npos) << blocks[0];
    EXPECT_NE(blocks[1].find("<Prtry>CH02</Prtry>"), std::string::npos) << blocks[1];
    unlink(file.c_str());
  }
}
