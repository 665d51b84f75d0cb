// The pain.001 writer end to end through the driver's exports: order XML
// in, files in the export folder out, each checked against its schema.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <map>
#include <set>
#include <sstream>
#include <chrono>
#include <thread>
#include <future>

#include "DateUtils.h"
#include "ChildProcess.h"
#include "TestSupport.h"
#include "iLocalization.h"
#include "iZRLEncodings.h"
#include "uCoreFunc.h"
#include "uHBDEncoding.h"
#include "uHBDExports.h"
#include "uHBDFiles.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uSEPADriverServices.h"
#include "SEPATestSupport.h"

namespace {
class SEPAFiles : public ::testing::Test {
 protected:
  std::unique_ptr<TZvMultiCashDriver> D;
  TTempFolder Folder{"olvar-sepa"};
  const std::string Dir = Folder.Path();
  TCountingIdentifiers Ids;

  void SetUp() override {
    D = std::make_unique<TZvMultiCashDriver>();
    D->AfterConstruction();
    uSEPADriverServices_Initialize();
    SetFixedClock(EncodeDate(2024, 5, 31) + 0.5);
  }
  void TearDown() override {
    TZvMultiCashDriver::SetSEPAWriter(nullptr);
    TZvMultiCashDriver::SetSEPAFileNamer(nullptr);
    ResetClock();
  }
  void Settings(const std::vector<std::pair<const char16_t*, UnicodeString>>& kv) {
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamStr(*p, HBDKey::ExportPath, U16(Dir));
    HBDSetParamStr(*p, HBDKey::SEPAExportFileExt, u"XML");
    HBDSetParamStr(*p, HBDKey::SEPAOrderMode, IntToStr(hbsmSEPAForEU));
    // MultiCash 3.01, a version every bank with versions has.
    HBDSetParamStr(*p, HBDKey::Version, IntToStr(mcv301));
    for (auto& [k, v] : kv) HBDSetParamStr(*p, k, v);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(CFxHBDExports::InitDriverProperties(D.get(), ms.Memory(), int32_t(ms.Size())), 1);
  }
  int32_t Send(const std::string& xml) {
    return CFxHBDExports::SendPaymentOrder(D.get(), reinterpret_cast<const uint8_t*>(xml.data()), int32_t(xml.size()));
  }
  std::string Setting(const char16_t* n) { return S8(HBDParamStr(D->Params(), n, u"")); }
  // The one pain.001 file of the folder.
  std::string XmlFile() {
    for (auto& f : ListDir(Dir))
      if (f.size() > 4 && f.substr(f.size() - 4) == ".XML") return Dir + f;
    return {};
  }
  // Each transaction of that file by its end-to-end reference; the file
  // is removed.
  std::map<std::string, std::string> Transactions() {
    std::map<std::string, std::string> r;
    const std::string file = XmlFile();
    if (file.empty()) return r;
    const std::string f = ReadMasked(file);
    unlink(file.c_str());
    for (size_t at = f.find("<CdtTrfTxInf>"); at != std::string::npos; at = f.find("<CdtTrfTxInf>", at + 1)) {
      const std::string t = f.substr(at, f.find("</CdtTrfTxInf>", at) - at);
      const size_t id = t.find("<EndToEndId>");
      r[t.substr(id, t.find("</EndToEndId>") - id)] = t;
    }
    return r;
  }
};

std::string Order(const std::string& rows, const std::string& extra = "") {
  return "<PaymentOrder><CompanyName>Firma s.r.o.</CompanyName><LocalCountryCode>CZ</LocalCountryCode>"
         "<LocalCurrencyCode>CZK</LocalCurrencyCode><BankAccount><BankAccount>19-123456789/0800</BankAccount>"
         "<CurrencyCode>EUR</CurrencyCode><SwiftCode>GIBACZPX</SwiftCode></BankAccount>"
         "<CompanyAddress><Street>Hlavní 1</Street><City>Praha</City><PostCode>110 00</PostCode>"
         "</CompanyAddress>" +
         extra + "<Rows>" + rows + "</Rows></PaymentOrder>";
}

struct RowSpec {
  int position = 1;
  std::string amount = "100.5";
  std::string country = "DE";  // row's CountryCode; no TargetBankCountryCode
  std::string currency = "EUR";
  std::string swift = "DEUTDEFF";
  std::string account = "DE89370400440532013000";
  std::string name = "Müller &amp; Söhne Straße";
  std::string description = "Faktura 12/2024";
  std::string vs = "123", ss = "456", ks = "0308";
  std::string extra;
};

std::string Row(const RowSpec& r) {
  return "<Row><Position>" + std::to_string(r.position) + "</Position><Amount>" + r.amount +
         "</Amount><CurrencyCode>" + r.currency + "</CurrencyCode><CountryCode>" + r.country +
         "</CountryCode><DueDate>20240603</DueDate><TargetBankAccount>" + r.account +
         "</TargetBankAccount><SwiftCode>" + r.swift + "</SwiftCode><VarSymbol>" + r.vs + "</VarSymbol><SpecSymbol>" +
         r.ss + "</SpecSymbol><ConstSymbolCode>" + r.ks + "</ConstSymbolCode><Description>" + r.description +
         "</Description><TargetCompany><Name>" + r.name +
         "</Name><Street>Hauptstraße 5</Street><City>Berlin</City><Country>DE</Country><PostCode>10115</PostCode>"
         "</TargetCompany>" +
         r.extra + "</Row>";
}
}  // namespace

TEST_F(SEPAFiles, NameSequenceMappingAndDefaultEncoding) {
  Settings({});
  D->SetExtraProperty(HBDKey::FileOrderSEPA, u"3");
  ASSERT_EQ(Send(Order(Row({}))), 1) << Setting(HBDKey::ErrorMessage_NV);
  ASSERT_EQ(ListDir(Dir), std::vector<std::string>{"240531003.XML"});
  EXPECT_EQ(D->ExportFileCount(), 1);
  const std::string f = ReadMasked(Dir + "240531003.XML");
  EXPECT_NE(f.find("<Nm>Muller a Sohne Strasse</Nm>"), std::string::npos) << f;
  EXPECT_EQ(f.find("encoding=\"UTF-8\""), f.find("encoding=")) << f.substr(0, 80);
  EXPECT_NE(Setting(HBDKey::ErrorMessage_NV).find("240531003.XML byl úspěšně vytvořen."), std::string::npos);
  EXPECT_EQ(SchemaErrors(Dir + "240531003.XML", kXsd + "pain.001.001.03.xsd"), "");
}

TEST_F(SEPAFiles, TextCleaning) {
  EXPECT_EQ(S8(CFxSEPADriverServices::NormalizeText(u"Müller & Söhne Straße", true)), "Muller a Sohne Strasse");
  EXPECT_EQ(S8(CFxSEPADriverServices::NormalizeText(u"Müller & Söhne", false)), "Müller a Söhne");
  EXPECT_EQ(S8(CFxSEPADriverServices::NormalizeText(u"\u0001ß\tč\u0081&\r\nß", false)), "ssča\r\nss");
  CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
  EXPECT_EQ(S8(CFxSEPADriverServices::NormalizeText(u"Müller & Söhne", true)), "Muller + Sohne");
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  EXPECT_EQ(S8(CFxSEPADriverServices::CutText(u"abcdef", 3)), "abc");
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::SEPAExportPath, u"/out");
  HBDSetParamStr(*p, HBDKey::SEPAExportFileExt, u"  xml ");
  EXPECT_EQ(S8(CFxSEPADriverServices::ExportFolder(*p) + CFxSEPADriverServices::MakeFileName(*p, u"  7")),
            "/out/240531007.xml");
}

// A row's remittance text is its description without the characters the
// host's documents must not hold (the tab, five C1 characters) and, where
// so set, without marks (Latin letters one for one, others as the general
// removal gives them), trimmed, before its symbols.
TEST_F(SEPAFiles, RemittanceTextsLoseBannedCharactersAndMarks) {
  const struct {
    const char* Description;
    const char* Plain;   // without marks
    const char* Marked;  // with them
  } cases[] = {
      {"Faktura x", "Faktura x", "Faktura x"},
      {"a\xC2\x81" "b c", "ab c", "ab c"},
      {"\xC3\x9Ahrada \xC4\x8D. 5", "Uhrada c. 5", "\xC3\x9Ahrada \xC4\x8D. 5"},
      {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 1", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB1\xCE\xB4\xCE\xB1 1",
       "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 1"},
      {"Stra\xC3\x9F" "e \xC9\x8F\xC9\x90", "Stra\xC3\x9F" "e \xC9\x8F\xC9\x90", "Stra\xC3\x9F" "e \xC9\x8F\xC9\x90"},
      {"tab\there", "tabhere", "tabhere"},
      {"  \xC3\xA9t\xC3\xA9\n ", "ete", "\xC3\xA9t\xC3\xA9"},
      {"x\xC2\x98y\xC3\xA4", "xya", "xy\xC3\xA4"},
  };
  for (const char* removeDiacritics : {"A", "N"}) {
    Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}, {HBDKey::RemoveDiacritics, U16(removeDiacritics)}});
    std::string rows;
    int position = 0;
    for (const auto& c : cases) {
      RowSpec r;
      r.position = ++position;
      r.vs = std::to_string(100 + position);
      r.ss = r.ks = "";
      r.description = c.Description;
      rows += Row(r);
    }
    ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::vector<std::string> texts = ElementTexts(XmlFile(), "RmtInf/Ustrd");
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(texts[i], std::string(*removeDiacritics == 'A' ? cases[i].Plain : cases[i].Marked) + " /VS" +
                              std::to_string(101 + i) + "/SS/KS")
          << removeDiacritics << " " << cases[i].Description;
    for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
  }
}

TEST_F(SEPAFiles, DefaultVersionPerBank) {
  EXPECT_EQ(CFxSEPADriverServices::GetSEPAOrderFormat(hbbNone), hbsofPain3);
  EXPECT_EQ(CFxSEPADriverServices::GetSEPAOrderFormat(hbbKB_CZ), hbsofPain3);
  EXPECT_EQ(CFxSEPADriverServices::GetSEPAOrderFormat(hbbHSBC_CZ), hbsofPain2);
  EXPECT_EQ(CFxSEPADriverServices::GetSEPAOrderFormat(hbbUniCredit_SK), hbsofPain2);
  EXPECT_EQ(CFxSEPADriverServices::GetSEPAOrderFormat(hbbCreditSuisse_CH), hbsofPain9);

  Settings({{HBDKey::Bank, IntToStr(hbbHSBC_CZ)}});
  ASSERT_EQ(Send(Order(Row({}))), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_NE(ReadMasked(XmlFile()).find("pain.001.001.02\""), std::string::npos);
  EXPECT_EQ(SchemaErrors(XmlFile(), kXsd + "pain.001.001.02.xsd"), "");
}

TEST_F(SEPAFiles, RegulatoryReportCode) {
  struct Case {
    std::string amount, ks, code;
  } cases[] = {{"50000", "", "000"},      {"50000.01", "", "120"},   {"50000.01", "0308", "120"},
               {"10", " 110 ", "110"},    {"10", "0308", "000"},     {"70000", "999", "999"}};
  for (const Case& c : cases) {
    Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}});
    RowSpec r;
    r.amount = c.amount;
    r.ks = c.ks;
    ASSERT_EQ(Send(Order(Row(r))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string file = XmlFile();
    const std::string f = ReadMasked(file);
    EXPECT_NE(f.find("<RgltryRptg><Dtls><Cd>" + c.code + "</Cd></Dtls></RgltryRptg>"), std::string::npos)
        << c.amount << " " << c.ks << "\n" << f;
    unlink(file.c_str());
  }
}

TEST_F(SEPAFiles, WindowsEncodingAndNoLeakIntoLaterFiles) {
  Settings({{HBDKey::SEPAOrderEncoding, u"0"}, {HBDKey::RemoveDiacritics, u"N"}});
  RowSpec r;
  r.name = "Žluťoučký kůň";
  const std::string local =
      "<Row><Position>2</Position><Amount>10</Amount><CurrencyCode>CZK</CurrencyCode><CountryCode>CZ</CountryCode>"
      "<DueDate>20240603</DueDate><TargetBankAccount>987654321/1100</TargetBankAccount></Row>";
  ASSERT_EQ(Send(Order(Row(r) + local)), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadMasked(XmlFile());
  EXPECT_EQ(f.rfind("<?xml", 0), 0u);
  EXPECT_NE(f.substr(0, 80).find("encoding=\"WINDOWS-1250\""), std::string::npos) << f.substr(0, 80);
  EXPECT_NE(f.find("<Nm>\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2</Nm>"), std::string::npos) << "windows-1250 bytes";
  EXPECT_EQ(SchemaErrors(XmlFile(), kXsd + "pain.001.001.03.xsd"), "");
  // The SEPA check is this file's own: domestic files keep the settings'
  // encoding, in this export and in later ones.
  EXPECT_FALSE(HBDParamExists(D->Params(), HBDKey::SEPACheckEncoding));
  EXPECT_EQ(CFxHBDEncoding::PaymentOrderEncoding(CFxHBDEncoding::SettingsOf(&D->Params())), hbdWINDOWS_1250);
  EXPECT_EQ(D->ExportFileCount(), 2);
}

TEST_F(SEPAFiles, ExistingFileIsKeptWithoutAUser) {
  Settings({});
  { std::ofstream(Dir + "240531000.XML") << "mine"; }
  // Without a number from the host the file takes the day's next free one.
  EXPECT_EQ(Send(Order(Row({}))), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_EQ(ReadFile(Dir + "240531000.XML"), "mine");
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"240531000.XML", "240531001.XML"}));
  // A number the host names whose file exists refuses the order.
  D->SetExtraProperty(HBDKey::FileOrderSEPA, u"0");
  EXPECT_EQ(Send(Order(Row({}))), 0) << "a file not written is a failed export";
  EXPECT_EQ(ReadFile(Dir + "240531000.XML"), "mine");
  EXPECT_EQ(ListDir(Dir).size(), 2u) << "no temporary file stays";
  EXPECT_EQ(Setting(HBDKey::Result_State), "N");
  EXPECT_NE(Setting(HBDKey::ErrorMessage_NV).find("240531000.XML již existuje"), std::string::npos);
  EXPECT_EQ(D->ExportFileCount(), 0);
}

TEST_F(SEPAFiles, UniCreditRemittanceOverrideStaysInItsExport) {
  Settings({{HBDKey::Bank, IntToStr(hbbUniCredit_CZ)}});
  RowSpec r;
  r.position = 7;
  r.extra = "<UserFields><U_MsgForReceiver>Za zbozi</U_MsgForReceiver><U_FirmName>Jiny prijemce</U_FirmName>"
            "</UserFields>";
  ASSERT_EQ(Send(Order(Row(r))), 1) << Setting(HBDKey::ErrorMessage_NV);
  std::string f = ReadMasked(XmlFile());
  EXPECT_NE(f.find("<Ustrd>Za zbozi</Ustrd>"), std::string::npos) << f;
  EXPECT_NE(f.find("<Nm>Jiny prijemce</Nm>"), std::string::npos);
  EXPECT_NE(f.find("VS/0000000123KS/0308SS/0000000456"), std::string::npos);
  EXPECT_FALSE(HBDParamExists(D->Params(), u"Ustrd7"));
  EXPECT_EQ(SchemaErrors(XmlFile(), kXsd + "pain.001.001.02.xsd"), "");
  unlink(XmlFile().c_str());
  // The next order of the same row position has no override of its own.
  r.extra.clear();
  ASSERT_EQ(Send(Order(Row(r))), 1);
  f = ReadMasked(XmlFile());
  EXPECT_EQ(f.find("Za zbozi"), std::string::npos);
  EXPECT_NE(f.find("<Ustrd>Faktura 12/2024 /VS123/SS456/KS0308</Ustrd>"), std::string::npos) << f;
}

// UniCredit Bank (CZ) takes the symbols in places of ten, four and ten
// digits: a longer one refuses the order, where it was cut to another
// symbol; the other banks write it whole.
TEST_F(SEPAFiles, UniCreditSymbolLongerThanItsPlaceIsRefused) {
  RowSpec vs, ss, ks, fits;
  vs.vs = "12345678901";
  ss.ss = "12345678901";
  ks.ks = "03081";
  fits.vs = " 1234567890 ";
  const std::pair<const RowSpec*, std::string> cases[] = {
      {&vs, "Na řádku 1 je variabilní symbol \"12345678901\" delší než 10 znaků."},
      {&ss, "Na řádku 1 je specifický symbol \"12345678901\" delší než 10 znaků."},
      {&ks, "Na řádku 1 je konstantní symbol \"03081\" delší než 4 znaky."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    Settings({{HBDKey::Bank, IntToStr(hbbUniCredit_CZ)}});
    EXPECT_EQ(Send(Order(Row(*c.first))), 0);
    EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV), c.second + "\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_TRUE(ListDir(Dir).empty());
    Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}});
    ASSERT_EQ(Send(Order(Row(*c.first))), 1) << Setting(HBDKey::ErrorMessage_NV);
    EXPECT_NE(ReadFile(XmlFile()).find(c.first == &ks ? "/KS03081" : "12345678901"), std::string::npos);
    unlink(XmlFile().c_str());
  }
  Settings({{HBDKey::Bank, IntToStr(hbbUniCredit_CZ)}});
  ASSERT_EQ(Send(Order(Row(fits))), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_NE(ReadFile(XmlFile()).find("VS/1234567890KS/0308SS/0000000456"), std::string::npos);
  unlink(XmlFile().c_str());
}

// Rows that share a position (a host that numbers them so, or sends none)
// each pay their own creditor: the name, address and remittance text of a
// row's own user fields, not those of the first row of that position.
TEST_F(SEPAFiles, UniCreditOverridesOfRowsSharingAPosition) {
  Settings({{HBDKey::Bank, IntToStr(hbbUniCredit_SK)}});
  std::string rows;
  for (const char* who : {"Alfa", "Beta", ""}) {
    RowSpec r;
    r.position = 0;
    r.name = std::string("Firma ") + (*who ? who : "Gama");
    if (*who)
      r.extra = std::string("<UserFields><U_MsgForReceiver>Pro ") + who + "</U_MsgForReceiver><U_FirmName>Jiny " + who +
                "</U_FirmName><U_FirmCity>Mesto " + who + "</U_FirmCity></UserFields>";
    rows += Row(r);
  }
  ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadMasked(XmlFile());
  auto all = [&f](const std::string& AOpen, const std::string& AClose) {
    std::vector<std::string> found;
    for (size_t at = f.find(AOpen); at != std::string::npos; at = f.find(AOpen, at + 1)) {
      const size_t from = at + AOpen.size();
      found.push_back(f.substr(from, f.find(AClose, from) - from));
    }
    return found;
  };
  auto creditor = [](const std::string& AName, const std::string& ACity) {
    return "<Nm>" + AName + "</Nm><PstlAdr><AdrLine>Hauptstrasse 5</AdrLine><AdrLine>" + ACity +
           "</AdrLine><Ctry>DE</Ctry></PstlAdr>";
  };
  EXPECT_EQ(all("<Cdtr>", "</Cdtr>"), (std::vector<std::string>{creditor("Jiny Alfa", "Mesto Alfa"),
                                                                 creditor("Jiny Beta", "Mesto Beta"),
                                                                 creditor("Firma Gama", "Berlin")}))
      << f;
  EXPECT_EQ(all("<Ustrd>", "</Ustrd>"),
            (std::vector<std::string>{"Pro Alfa", "Pro Beta", "Faktura 12/2024 /VS123/SS456/KS0308"}));
  EXPECT_FALSE(HBDParamExists(D->Params(), u"Ustrd0"));
  EXPECT_FALSE(HBDParamExists(D->Params(), u"UstrdRow1"));
  EXPECT_EQ(SchemaErrors(XmlFile(), kXsd + "pain.001.001.02.xsd"), "");
}

// Every bank rule of a table of orders, in the version each bank gets, and
// each file against its schema.
TEST_F(SEPAFiles, BankTableValidates) {
  const std::string longText(300, 'x');
  struct Case {
    TZvHBDBank bank;
    int format;  // -1: the bank's default
    std::vector<std::string> present, absent;
  } cases[] = {
      {hbbKB_CZ, -1, {"<StrtNm>Hlavni</StrtNm>", "<BldgNb>1</BldgNb>", "<PstCd>11000</PstCd>"}, {}},
      {hbbCS_CZ, -1, {"<CdtrAgt><FinInstnId/></CdtrAgt>"}, {"<RgltryRptg>", "<InitgPty><Nm>Firma s.r.o.</Nm><PstlAdr>"}},
      {hbbCSOB_CZ, -1, {"<BtchBookg>false</BtchBookg>"}, {"<RgltryRptg>"}},
      {hbbING_CZ, -1, {}, {"<CtgyPurp>"}},
      {hbbBNPParibas_CZ, -1, {"<NbOfTxs>3</NbOfTxs>"}, {"<InstrId>", "<CdtrAgt>"}},
      {hbbUniCredit_CZ, -1, {"pain.001.001.02\"", "<ChrgBr>SLEV</ChrgBr>"}, {}},
      {hbbUniCredit_CZ, hbsofPain3, {"<Nm>Deutsche Bank</Nm>"}, {}},
      {hbbHSBC_CZ, -1, {"<PrtryAcct>", "<BkPtyId>CUST1</BkPtyId>"}, {}},
      {hbbHSBC_CZ, hbsofPain3, {"<Othr><Id>CUST1</Id></Othr>"}, {"<BkPtyId>"}},
      {hbbCiti_CZ, -1, {"<Cd>SEPA</Cd>"}, {}},
      {hbbRaiff_CZ, hbsofPain9, {"pain.001.001.03\"", "<InstrId>VS123/SS456/KS0308</InstrId>"}, {}},
      {hbbTatra_SK, -1, {"<NbOfTxs>3</NbOfTxs>", "<Othr><Id>NOTPROVIDED</Id></Othr>"}, {"<Dbtr><Nm>Firma s.r.o.</Nm><PstlAdr><Ctry>CZ</Ctry><AdrLine>Hlavni 1</AdrLine><AdrLine>Praha</AdrLine></PstlAdr><Id>"}},
      {hbbVUB_SK, -1, {}, {"<InitgPty><Nm>Firma s.r.o.</Nm><PstlAdr><Ctry>CZ</Ctry><AdrLine>Hlavni 1</AdrLine><AdrLine>Praha</AdrLine></PstlAdr><Id>"}},
      {hbbSlSp_SK, -1, {}, {"<RgltryRptg>"}},
      {hbbCSOB_SK, -1, {"<EndToEndId>VS123/SS456/KS0308</EndToEndId>"}, {}},
      {hbbOTP_SK, -1, {"<Ustrd>Faktura 12-2024 -VS123-SS456-KS0308</Ustrd>"}, {}},
      {hbbOTP_SK, hbsofPain2, {"<Grpg>MIXD</Grpg>"}, {"<RgltryRptg>"}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<const char16_t*, UnicodeString>> kv = {{HBDKey::Bank, IntToStr(c.bank)},
                                                                 {HBDKey::ConnectCustomerID, u"CUST 1"}};
    if (c.format >= 0) kv.push_back({HBDKey::SEPAOrderFormat, IntToStr(c.format)});
    Settings(kv);

    RowSpec a, b, big;
    b.position = 2;
    b.swift = "";
    b.ks = "110";
    b.extra = "<TargetBankName>Deutsche Bank</TargetBankName>";
    big.position = 3;
    big.name = longText;
    big.description = longText;
    big.vs = "1234567890";
    big.ss = "1234567890";
    big.ks = "1234";
    big.amount = "60000";
    big.extra = "<TargetBankName>Deutsche Bank</TargetBankName>";
    a.extra = big.extra;
    const std::string local =
        "<Row><Position>9</Position><Amount>5</Amount><CurrencyCode>CZK</CurrencyCode><CountryCode>CZ</CountryCode>"
        "<DueDate>20240603</DueDate><TargetBankAccount>987654321/1100</TargetBankAccount></Row>";
    ASSERT_EQ(Send(Order(Row(a) + local + Row(b) + Row(big))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string file = XmlFile();
    ASSERT_FALSE(file.empty()) << int(c.bank) << " " << Setting(HBDKey::ErrorMessage_NV);
    const std::string f = ReadMasked(file);
    const bool v2 = f.find("pain.001.001.02\"") != std::string::npos;
    EXPECT_EQ(SchemaErrors(file, kXsd + (v2 ? "pain.001.001.02.xsd" : "pain.001.001.03.xsd")), "")
        << "bank " << int(c.bank) << "\n" << f;
    EXPECT_EQ(Count(f, "<CdtTrfTxInf>"), 3u) << int(c.bank);
    // One block for the banks that take every transaction together; the
    // local row between them changes nothing.
    const bool together = c.bank == hbbUniCredit_CZ || c.bank == hbbBNPParibas_CZ || c.bank == hbbTatra_SK ||
                          c.bank == hbbVUB_SK;
    EXPECT_EQ(Count(f, "<PmtInf>"), together ? 1u : 3u) << int(c.bank);
    if (c.bank == hbbKB_CZ) {
      EXPECT_EQ(Count(f, "<CdtrAgt>"), 2u) << "no creditor agent without a SWIFT code";
    }
    for (auto& s : c.present) EXPECT_NE(f.find(s), std::string::npos) << "bank " << int(c.bank) << ": " << s << "\n" << f;
    for (auto& s : c.absent) EXPECT_EQ(f.find(s), std::string::npos) << "bank " << int(c.bank) << ": " << s;
    for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
  }
}

// Rows whose data no schema accepts refuse the whole order, naming the
// row, with no file written (the domestic row of the order included).
TEST_F(SEPAFiles, RowsNoSchemaAcceptsAreRefused) {
  auto with = [](std::string row, const std::string& from, const std::string& to) {
    return row.replace(row.find(from), from.size(), to);
  };
  RowSpec r;
  r.position = 4;
  const std::string good = Row(r);
  RowSpec three = r;
  three.position = 3;
  const std::string before = Row(three);  // a row that passes, due the day the row after names
  RowSpec negative = r, huge = r, badBIC = r, noNumber = r;
  negative.amount = "-0.01";
  huge.amount = "10000000000000";
  noNumber.amount = "nan";
  badBIC.swift = "DEUT";
  const std::string amount = "Částka na řádku 4 je mimo rozsah, který soubor příkazu pojme (0 až 9999999999999.99).";
  const std::pair<std::string, std::string> cases[] = {
      {with(good, "<DueDate>20240603</DueDate>", ""), "Na řádku 4 není vyplněno platné datum splatnosti."},
      {with(good, "20240603", "20240231"), "Na řádku 4 není vyplněno platné datum splatnosti."},
      {with(good, "20240603", "2024-6-3"), "Na řádku 4 není vyplněno platné datum splatnosti."},
      {before + with(good, "20240603", "20240231"), "Na řádku 4 není vyplněno platné datum splatnosti."},
      {before + with(good, "20240603", "20240603x"), "Na řádku 4 není vyplněno platné datum splatnosti."},
      {Row(negative), amount},
      {Row(huge), amount},
      {Row(noNumber), "Na řádku 4 nelze přečíst částku \"nan\"."},
      {with(good, "<Amount>" + r.amount + "</Amount>", ""), "Na řádku 4 chybí částka."},
      {with(good, "<Amount>" + r.amount + "</Amount>", "<Amount> </Amount>"), "Na řádku 4 chybí částka."},
      {with(good, "<Amount>" + r.amount + "</Amount>", "<Amount>0.004</Amount>"),
       "Na řádku 4 je částka \"0.004\" po zaokrouhlení nulová."},
      {with(good, "<Amount>" + r.amount + "</Amount>", "<Amount>12.345</Amount>"),
       "Na řádku 4 je částka \"12.345\" s více než dvěma desetinnými místy."},
      {Row(badBIC), "Na řádku 4 není platný kód SWIFT (BIC) banky příjemce DEUT."},
  };
  const std::string local =
      "<Row><Position>9</Position><Amount>5</Amount><CurrencyCode>CZK</CurrencyCode><CountryCode>CZ</CountryCode>"
      "<DueDate>20240603</DueDate><TargetBankAccount>987654321/1100</TargetBankAccount></Row>";
  for (TZvHBDBank bank : {hbbKB_CZ, hbbUniCredit_CZ}) {
    Settings({{HBDKey::Bank, IntToStr(bank)}});
    for (const auto& [row, fault] : cases) {
      SCOPED_TRACE(fault);
      EXPECT_EQ(Send(Order(local + row)), 0);
      EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV), fault + "\r\nPlatební příkaz nelze vyexportovat.");
      EXPECT_EQ(Setting(HBDKey::Result_State), "N");
      EXPECT_TRUE(ListDir(Dir).empty());
    }
    std::string badOwn = Order(good);
    badOwn.replace(badOwn.find("GIBACZPX"), 8, "GIBA");
    EXPECT_EQ(Send(badOwn), 0);
    EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV),
              "Kód SWIFT (BIC) vlastního účtu GIBA není platný.\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_TRUE(ListDir(Dir).empty());
    // The largest amount goes, and the file validates.
    RowSpec largest = r;
    largest.amount = "9999999999999.99";
    ASSERT_EQ(Send(Order(Row(largest))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string file = XmlFile();
    const bool v2 = ReadFile(file).find("pain.001.001.02\"") != std::string::npos;
    EXPECT_EQ(SchemaErrors(file, kXsd + (v2 ? "pain.001.001.02.xsd" : "pain.001.001.03.xsd")), "");
    EXPECT_NE(ReadFile(file).find(">9999999999999.99</InstdAmt>"), std::string::npos);
    for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
  }
}

// Rows without TargetBankCountryCode: the driver routes each one by its
// CountryCode, and every row is in exactly one of the written files.
TEST_F(SEPAFiles, EveryRowLandsInExactlyOneFile) {
  Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}, {HBDKey::Version, IntToStr(mcv301)}});
  std::string rows;
  std::map<std::string, std::string> where;  // amount -> expected file
  auto add = [&](const std::string& amount, const std::string& country, const std::string& currency,
                 const std::string& account, const std::string& kind) {
    rows += "<Row><Position>" + std::to_string(where.size() + 1) + "</Position><Amount>" + amount +
            "</Amount><CurrencyCode>" + currency + "</CurrencyCode><CountryCode>" + country +
            "</CountryCode><DueDate>20240603</DueDate><TargetBankAccount>" + account +
            "</TargetBankAccount><SwiftCode>DEUTDEFF</SwiftCode><TargetCompany><Name>Payee</Name></TargetCompany>"
            "</Row>";
    where[amount] = kind;
  };
  add("11.11", "CZ", "CZK", "987654321/1100", "SKI");
  add("22.22", "DE", "EUR", "DE89370400440532013000", "XML");
  add("33.33", "US", "USD", "12345678", "SKA");
  add("44.44", "CZ", "CZK", "123456789/0800", "SKI");
  add("55.55", "AT", "EUR", "AT611904300234573201", "XML");
  ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_EQ(D->ExportFileCount(), 3);
  std::map<std::string, std::string> files;
  for (auto& name : ListDir(Dir)) files[name.substr(name.rfind('.') + 1)] += ReadMasked(Dir + name);
  ASSERT_EQ(files.size(), 3u);
  for (auto& [amount, kind] : where) {
    const std::string plain = amount;
    const std::string comma = amount.substr(0, amount.find('.')) + "," + amount.substr(amount.find('.') + 1);
    const std::string hundredths = amount.substr(0, amount.find('.')) + amount.substr(amount.find('.') + 1);
    int seen = 0;
    for (auto& [k, text] : files) {
      const bool in = k == "XML"   ? Count(text, ">" + plain + "<") > 0
                      : k == "SKA" ? Count(text, comma) > 0
                                   : Count(text, "KC:" + hundredths + " ") > 0;
      if (in) {
        ++seen;
        EXPECT_EQ(k, kind) << amount;
      }
    }
    EXPECT_EQ(seen, 1) << amount;
  }
  EXPECT_EQ(Count(files["XML"], "<CdtTrfTxInf>"), 2u);
}

// The message and each payment block get their own identifier, from the
// source the services are given; by default new packed GUIDs.
TEST_F(SEPAFiles, IdentifiersPerMessageAndBlock) {
  Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}});
  RowSpec second;
  second.position = 2;
  const std::string order = Order(Row({}) + Row(second));
  ASSERT_EQ(Send(order), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_EQ(Identifiers(XmlFile()), (std::vector<std::string>{"ID1", "ID2", "ID3"}));
  unlink(XmlFile().c_str());
  CFxSEPADriverServices::SetIdentifierSource(nullptr);
  ASSERT_EQ(Send(order), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_EQ(Identifiers(XmlFile()).size(), 3u);
  EXPECT_TRUE(DistinctPackedGuids(Identifiers(XmlFile()))) << ::testing::PrintToString(Identifiers(XmlFile()));
}

// Each set of the settings: the declaration names it and the bytes read in
// that set give the text of the UTF-8 file, letters the set lacks as "?".
TEST_F(SEPAFiles, EverySetOfTheSettingsHoldsTheSameText) {
  RowSpec r;
  r.name = "Žluťoučký kůň &amp; Straße \xE2\x82\xAC";
  r.description = "Zpráva – 12/2024";
  const std::string order = Order(Row(r));
  std::map<int, std::string> text;
  for (int e = 0; e < HBDEncodingCount; ++e) {
    Settings({{HBDKey::SEPAOrderEncoding, IntToStr(e)}, {HBDKey::RemoveDiacritics, u"N"}});
    ASSERT_EQ(Send(order), 1) << e << " " << Setting(HBDKey::ErrorMessage_NV);
    const std::string file = XmlFile();
    const std::string f = ReadFile(file);
    unlink(file.c_str());
    const int cp = HBDEncodingCodePages[e];
    const TBytes bytes(f.begin(), f.end());
    const std::string decoded = S8(ZRLEncoding::NewEncoding(cp)->GetString(bytes));
    const UnicodeString name = CFxSEPADriverServices::EncodingNameFor(D->Params());
    EXPECT_NE(decoded.substr(0, 80).find("encoding=\"" + S8(name) + "\""), std::string::npos) << e << decoded;
    // The message and batch ids are new in each file.
    text[e] = MaskGenerated(decoded.substr(decoded.find("?>")));
    EXPECT_NE(decoded.find("<CdtTrfTxInf>"), std::string::npos) << e;
  }
  const std::string utf8 = text[hbdUTF_8];
  EXPECT_NE(utf8.find("<Nm>Žluťoučký kůň a Strasse €</Nm>"), std::string::npos) << utf8;
  EXPECT_EQ(text[hbdUTF_16], utf8);
  EXPECT_EQ(text[hbdWINDOWS_1250], utf8);
  std::string lacking = utf8;
  for (const std::string sign : {"€", "–"}) lacking.replace(lacking.find(sign), sign.size(), "?");
  for (int e : {hbdISO_8859_2, hbdCP_852, hbdCP_895}) EXPECT_EQ(text[e], lacking) << e;
}

// A byte-order mark inside a text has no place in the file; other
// characters of that range stay.
TEST_F(SEPAFiles, ByteOrderMarksInTextsAreDropped) {
  Settings({{HBDKey::RemoveDiacritics, u"N"}});
  RowSpec r;
  r.description = "A\xEF\xBB\xBF" "B\xEF\xBC\xA1" "C\xEF\xBB\xBF";
  ASSERT_EQ(Send(Order(Row(r))), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadMasked(XmlFile());
  EXPECT_NE(f.find("<Ustrd>AB\xEF\xBC\xA1" "C"), std::string::npos) << f;
  EXPECT_EQ(f.find("\xEF\xBB\xBF"), std::string::npos);
}

// The encoding's name is put into the declaration only: a payment text that
// happens to say "UTF-16LE" reaches the bank as it was written.
TEST_F(SEPAFiles, EncodingNameOnlyInTheDeclaration) {
  Settings({});
  RowSpec r;
  r.description = "Converter UTF-16LE";
  ASSERT_EQ(Send(Order(Row(r))), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadMasked(XmlFile());
  EXPECT_EQ(f.find("encoding=\"UTF-8\""), f.find("encoding=")) << f.substr(0, 80);
  EXPECT_NE(f.find("Converter UTF-16LE"), std::string::npos) << f;
  EXPECT_EQ(SchemaErrors(XmlFile(), kXsd + "pain.001.001.03.xsd"), "");
}

// A large order's rows are read and written in blocks on several threads:
// the file is the one a single pass writes, whether the rows fill their
// blocks or not, with one payment block per row or one for all, and a row
// refused in a later block is reported as a single pass reports it.
TEST_F(SEPAFiles, RowsInBlocksGiveTheSingleFile) {
  struct TBlockSize {
    ~TBlockSize() { CFxSEPADriverServices::SetRowBlock(0); }
  } restore;
  const std::string local =
      "<Row><Position>50</Position><Amount>5</Amount><CurrencyCode>CZK</CurrencyCode><CountryCode>CZ</CountryCode>"
      "<DueDate>20240603</DueDate><TargetBankAccount>987654321/1100</TargetBankAccount></Row>";
  auto rows = [&](int n, int refused) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
      RowSpec r;
      r.position = i;
      r.amount = std::to_string(i) + ".25";
      r.vs = std::to_string(1000 + i);
      r.description = "Faktura č. " + std::to_string(i) + (i % 3 ? "" : " &amp; Straße \xE2\x82\xAC");
      if (i == refused) r.swift = "DEUT";
      s += Row(r);
      if (i == 4) s += local;
    }
    return s;
  };
  // The file (or the report) of a send with blocks of so many rows.
  auto send = [&](const std::string& order, size_t block) {
    CFxSEPADriverServices::SetRowBlock(block);
    TCountingIdentifiers ids;
    const int32_t ok = Send(order);
    const std::string file = XmlFile();
    std::string out = ok == 1 && !file.empty() ? ReadFile(file) : Setting(HBDKey::ErrorMessage_NV);
    for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
    return std::to_string(ok) + " " + out;
  };
  struct Case {
    TZvHBDBank bank;
    int encoding;
    int rows, refused;
  } cases[] = {
      {hbbKB_CZ, hbdUTF_8, 9, 0},          // a payment block per row, blocks filled
      {hbbKB_CZ, hbdWINDOWS_1250, 10, 0},  // the last block short
      {hbbTatra_SK, hbdUTF_8, 10, 0},      // one payment block for all
      {hbbUniCredit_CZ, hbdUTF_8, 10, 0},  // remittance texts of the settings
      {hbbCSOB_SK, hbdUTF_16, 8, 0},
      {hbbKB_CZ, hbdUTF_8, 10, 8},         // refused in the third block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bank " << int(c.bank) << ", " << c.rows << " rows");
    Settings({{HBDKey::Bank, IntToStr(c.bank)}, {HBDKey::SEPAOrderEncoding, IntToStr(c.encoding)}});
    const std::string order = Order(rows(c.rows, c.refused));
    const std::string single = send(order, 1000);
    EXPECT_EQ(single.substr(0, 1), c.refused ? "0" : "1") << single;
    EXPECT_EQ(send(order, 3), single);
    EXPECT_EQ(send(order, 1), single);
    // Blocks growing from one row to eight.
    EXPECT_EQ(send(order, 8), single);
  }
  // Without a source the blocks draw new identifiers, none twice.
  Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}});
  CFxSEPADriverServices::SetRowBlock(3);
  CFxSEPADriverServices::SetIdentifierSource(nullptr);
  ASSERT_EQ(Send(Order(rows(10, 0))), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::vector<std::string> ids = Identifiers(XmlFile());
  EXPECT_EQ(ids.size(), 11u);
  EXPECT_TRUE(DistinctPackedGuids(ids)) << ::testing::PrintToString(ids);
}

// A large order's rows are let go after the send has answered: the host
// may reuse its bytes at once, send again (the next send waits for the
// release), fork and send in the child, and end the driver meanwhile.
TEST_F(SEPAFiles, ALargeOrderLetGoAfterTheAnswerLeavesTheNextCallsAlone) {
  std::string rows;
  for (int i = 1; i <= 1100; ++i) {
    RowSpec r;
    r.position = i;
    r.vs = std::to_string(i);
    rows += Row(r);
  }
  Settings({});
  auto sent = [&](int32_t ok, size_t count) {
    const std::string file = XmlFile();
    const std::string f = ok == 1 && !file.empty() ? ReadFile(file) : Setting(HBDKey::ErrorMessage_NV);
    if (!file.empty()) unlink(file.c_str());
    return std::to_string(ok) + " " + std::to_string(count) + " " +
           (f.find("<NbOfTxs>" + std::to_string(count) + "</NbOfTxs>") != std::string::npos ? "counted" : f);
  };
  for (int round = 0; round < 2; ++round) {
    auto host = std::make_unique<std::string>(Order(rows));
    const int32_t ok = Send(*host);
    // The host's bytes overwritten and given back while the rows go.
    std::fill(host->begin(), host->end(), '<');
    host.reset();
    EXPECT_EQ(sent(ok, 1100), "1 1100 counted");
  }
  const std::string small = Order(Row(RowSpec()));
#ifndef OLVAR_THREAD_CHECKED
  ASSERT_EQ(Send(Order(rows)), 1);
  // The child has none of the threads that let the rows go; it must not
  // wait for them.
  const int status = ZvRunInChildProcess([&] {
    alarm(20);
    return Send(small) == 1;
  });
  EXPECT_TRUE(ZvChildSucceeded(status)) << ZvChildEnd(status);
  for (auto& f : ListDir(Dir)) unlink((Dir + f).c_str());
#endif
  ASSERT_EQ(Send(Order(rows)), 1);
  D.reset();
  D = std::make_unique<TZvMultiCashDriver>();
  D->AfterConstruction();
  Settings({});
  for (auto& f : ListDir(Dir)) unlink((Dir + f).c_str());
  EXPECT_EQ(sent(Send(small), 1), "1 1 counted");
}

// A fork while another thread waits for what is let go: the fork waits
// for the wait, and the child, which has none of the parent's threads,
// lets go and waits for its own as any process does.
TEST(SEPALetGo, AForkWhileAnotherThreadWaitsLeavesTheChildFree) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the thread checker does not follow threads made after a fork";
#else
  if (!HBDCanLetGoLater()) GTEST_SKIP() << "one processor: nothing is let go later";
  std::promise<void> open;
  const std::shared_future<void> opened = open.get_future().share();
  HBDLetGoLater([opened] { opened.wait(); });
  // Holds the wait's lock until the work above may end.
  std::thread waiter([] { HBDWaitLetGo(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::thread opener([&open] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    open.set_value();
  });
  const int status = ZvRunInChildProcess([] {
    alarm(20);
    bool ran = false;
    HBDLetGoLater([&ran] { ran = true; });
    HBDWaitLetGo();
    return ran;
  });
  opener.join();
  waiter.join();
  EXPECT_TRUE(ZvChildSucceeded(status)) << ZvChildEnd(status);
#endif
}

// What a send lets go while it is open waits for its end and then goes
// to a thread, the work in the order it was given; a wait meanwhile lets
// it go at once. Nested sends hand it over at the outer end.
TEST(SEPALetGo, WorkGivenDuringASendWaitsForItsEnd) {
  if (!HBDCanLetGoLater()) GTEST_SKIP() << "one processor: nothing is let go later";
  std::mutex m;
  std::string ran;
  auto work = [&](char c) {
    return [&m, &ran, c] {
      std::lock_guard<std::mutex> hold(m);
      ran += c;
    };
  };
  auto seen = [&] {
    std::lock_guard<std::mutex> hold(m);
    return ran;
  };
  {
    const THBDLetGoAtEnd outer;
    {
      const THBDLetGoAtEnd inner;
      HBDLetGoLater(work('a'));
    }
    HBDLetGoLater(work('b'));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(seen(), "");
  }
  HBDWaitLetGo();
  EXPECT_EQ(seen(), "ab");
  {
    const THBDLetGoAtEnd open;
    HBDLetGoLater(work('c'));
    HBDWaitLetGo();
    EXPECT_EQ(seen(), "abc");
  }
  HBDWaitLetGo();
  EXPECT_EQ(seen(), "abc");
}

// The file of a large order is written while its rows are still being
// written, but appears only once whole: where it is not to be made (a name
// taken already, a folder that is not there,
// a nameless file the system refuses), nothing of it stays, a file there
// is untouched, and the report is the one of a single pass.
TEST_F(SEPAFiles, FileWrittenAheadAppearsOnlyWhenMade) {
  struct TRestore {
    ~TRestore() {
      CFxSEPADriverServices::SetRowBlock(0);
      CFxSEPADriverServices::SetDrainBytes(0);
      HBDUseNamelessTempFiles(true);
    }
  } restore;
  std::string rows;
  for (int i = 1; i <= 10; ++i) {
    RowSpec r;
    r.position = i;
    rows += Row(r);
  }
  const std::string order = Order(rows);
  const std::string name = Dir + "240531000.XML";
  // What a send leaves: its result, the report and the folder's files;
  // drain: in what steps a file written in one pass goes out.
  auto send = [&](size_t block, bool taken, const char16_t* folder, size_t drain = SIZE_MAX) {
    CFxSEPADriverServices::SetRowBlock(block);
    CFxSEPADriverServices::SetDrainBytes(drain);
    Settings({{HBDKey::SEPAExportPath, folder ? UnicodeString(folder) : U16(Dir)}});
    if (taken) std::ofstream(name) << "mine";
    TCountingIdentifiers ids;
    const int32_t ok = Send(order);
    std::string out = std::to_string(ok) + " " + Setting(HBDKey::Result_State) + " " +
                      Setting(HBDKey::ErrorMessage_NV) + " |";
    for (auto& f : ListDir(Dir)) {
      out += " " + f + "=" + std::to_string(ReadFile(Dir + f).size());
      unlink((Dir + f).c_str());
    }
    return out;
  };
  for (bool nameless : {true, false}) {
    HBDUseNamelessTempFiles(nameless);
    for (bool taken : {false, true})
      for (const char16_t* folder : {static_cast<const char16_t*>(nullptr), u"/nonexistent/olvar/"}) {
        SCOPED_TRACE(::testing::Message() << "nameless " << nameless << ", taken " << taken << ", folder "
                                          << (folder ? "missing" : "there"));
        const std::string single = send(1000, taken, folder);
        EXPECT_EQ(send(3, taken, folder), single);
        // Out after every row, or after a few.
        EXPECT_EQ(send(1000, taken, folder, 1), single);
        EXPECT_EQ(send(1000, taken, folder, 3000), single);
      }
  }
}

// A file that goes out as it is made and fails on the way (the disk will
// take no more), in one pass or in payment blocks written ahead, is
// reported as the same file kept whole until it is published, and leaves
// nothing; one that the disk takes is the same file.
TEST_F(SEPAFiles, FileGoingOutAsItIsMadeFailsAsTheWholeFile) {
  struct TRestore {
    rlimit Limit{};
    void (*Signal)(int) = nullptr;
    TRestore() {
      getrlimit(RLIMIT_FSIZE, &Limit);
      // Past the limit a write fails with EFBIG instead of ending the program.
      Signal = signal(SIGXFSZ, SIG_IGN);
    }
    ~TRestore() {
      setrlimit(RLIMIT_FSIZE, &Limit);
      signal(SIGXFSZ, Signal);
      CFxSEPADriverServices::SetDrainBytes(0);
      CFxSEPADriverServices::SetRowBlock(0);
    }
  } restore;
  std::string rows;
  for (int i = 1; i <= 40; ++i) {
    RowSpec r;
    r.position = i;
    r.vs = std::to_string(i);
    rows += Row(r);
  }
  Settings({});
  auto send = [&](size_t drain, rlim_t limit, size_t block = 0) {
    CFxSEPADriverServices::SetDrainBytes(drain);
    CFxSEPADriverServices::SetRowBlock(block);
    rlimit l = restore.Limit;
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
    const int32_t ok = Send(Order(rows));
    setrlimit(RLIMIT_FSIZE, &restore.Limit);
    std::string out = std::to_string(ok) + " " + Setting(HBDKey::Result_State) + " " +
                      Setting(HBDKey::ErrorMessage_NV) + " |";
    for (auto& f : ListDir(Dir)) {
      out += " " + f + "=" + ReadMasked(Dir + f);
      unlink((Dir + f).c_str());
    }
    return out;
  };
  for (rlim_t limit : {rlim_t(10000), rlim_t(30000), restore.Limit.rlim_cur}) {
    SCOPED_TRACE(limit);
    const std::string whole = send(SIZE_MAX, limit);
    for (size_t drain : {size_t(1), size_t(4096), size_t(20000)}) EXPECT_EQ(send(drain, limit), whole) << drain;
    for (size_t block : {size_t(1), size_t(3)}) EXPECT_EQ(send(SIZE_MAX, limit, block), whole) << "blocks of " << block;
    if (limit != restore.Limit.rlim_cur) {
      EXPECT_NE(whole.find("nelze zapsat"), std::string::npos) << whole;
    }
  }
}

// An amount of the file is written as the general conversion writes it:
// whole hundredths of every size it takes, and the values that are no whole
// number of hundredths, none or out of range, which take that conversion.
TEST(SEPAAmounts, WrittenAsTheGeneralConversionWrites) {
  std::vector<double> values = {0.01, 0.1, 0.5, 1, 10, 100.25, 100.5, 0.3, 1.005, 0.1 + 0.2, 1.0 / 3, 12.345,
                                9999999999999.99, 1e13, 1e13 - 0.01, 123456789012.34, 5e-324, 0, -0.0, -1.25,
                                1e15, 1e20, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(42);
  for (long long top = 10; top <= 1000000000000000LL; top *= 10)
    for (int i = 0; i < 200; ++i) {
      const long long h = static_cast<long long>(random() % static_cast<unsigned long long>(top));
      values.push_back(static_cast<double>(h) / 100.0);
      values.push_back(std::nextafter(static_cast<double>(h) / 100.0, 1e300));
    }
  for (double v : values) EXPECT_EQ(S8(CFxSEPADriverServices::AmountText(v)), S8(ZvFloatToIBStr(v))) << v;
}

// A control sum is the sum of the amounts as written, in the message's
// header and in a block of all rows (Tatra banka) or of one row each
// (ČSOB): 56 payments of 1.10 (added as doubles they make
// 61.6000000000001) and a sum of more than fifteen digits. The bank adds
// the amounts and refuses a file whose sum differs.
TEST_F(SEPAFiles, ControlSumsAreTheSumsOfTheAmounts) {
  const struct {
    std::vector<std::string> amounts;
    std::string sum;
  } orders[] = {{std::vector<std::string>(56, "1.10"), "61.6"},
                {{"5000000000000.01", "5000000000000.02", "0.1"}, "10000000000000.13"}};
  for (TZvHBDBank bank : {hbbTatra_SK, hbbCSOB_CZ})
    for (const auto& order : orders) {
      SCOPED_TRACE(order.sum + " for bank " + std::to_string(int(bank)));
      Settings({{HBDKey::Bank, IntToStr(bank)}});
      std::string rows;
      std::vector<std::string> each;
      for (const std::string& amount : order.amounts) {
        RowSpec r;
        r.position = int(each.size()) + 1;
        r.amount = amount;
        r.vs = std::to_string(r.position);
        rows += Row(r);
        each.push_back(S8(CFxSEPADriverServices::AmountText(std::stod(amount))));
      }
      ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
      const std::string file = XmlFile();
      EXPECT_EQ(SchemaErrors(file, kXsd + "pain.001.001.03.xsd"), "");
      EXPECT_EQ(ElementTexts(file, "GrpHdr/CtrlSum"), std::vector<std::string>{order.sum});
      EXPECT_EQ(ElementTexts(file, "PmtInf/CtrlSum"), bank == hbbTatra_SK ? std::vector<std::string>{order.sum} : each);
      unlink(file.c_str());
    }
}

// Rows to the same creditor and to others, by turns, and to one whose
// address differs in its post code only: each row's address is its own,
// split into street and house number as KB takes it.
TEST_F(SEPAFiles, EachRowKeepsItsCreditorsAddress) {
  Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}, {HBDKey::RemoveDiacritics, u"N"}});
  auto row = [](int position, const std::string& street, const std::string& city, const std::string& post) {
    RowSpec r;
    r.position = position;
    std::string s = Row(r);
    for (auto [from, to] : {std::pair<std::string, std::string>{"Hauptstraße 5", street}, {"Berlin", city},
                            {"10115", post}})
      s.replace(s.find(from), from.size(), to);
    return s;
  };
  ASSERT_EQ(Send(Order(row(1, "Lange Gasse 12", "Wien", "1010") + row(2, "Lange Gasse 12", "Wien", "1010") +
                       row(3, "Hauptstraße 5", "Berlin", "10115") + row(4, "Lange Gasse 12", "Wien", "1020") +
                       row(5, "Lange Gasse 12", "Wien", "1030"))),
            1)
      << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadMasked(XmlFile());
  std::vector<std::string> addresses;
  for (size_t at = f.find("<Cdtr>"); at != std::string::npos; at = f.find("<Cdtr>", at + 1))
    addresses.push_back(f.substr(f.find("<PstlAdr>", at), f.find("</PstlAdr>", at) - f.find("<PstlAdr>", at)));
  const std::string wien = "<PstlAdr><StrtNm>Lange Gasse</StrtNm><BldgNb>12</BldgNb><PstCd>";
  ASSERT_EQ(addresses.size(), 5u) << f;
  EXPECT_EQ(addresses[0], wien + "1010</PstCd><TwnNm>Wien</TwnNm><Ctry>DE</Ctry>");
  EXPECT_EQ(addresses[1], addresses[0]);
  EXPECT_EQ(addresses[2], "<PstlAdr><StrtNm>Hauptstrasse</StrtNm><BldgNb>5</BldgNb><PstCd>10115</PstCd>"
                          "<TwnNm>Berlin</TwnNm><Ctry>DE</Ctry>");
  EXPECT_EQ(addresses[3], wien + "1020</PstCd><TwnNm>Wien</TwnNm><Ctry>DE</Ctry>");
  EXPECT_EQ(addresses[4], wien + "1030</PstCd><TwnNm>Wien</TwnNm><Ctry>DE</Ctry>");
}

// A national account of a row whose country the host writes in small
// letters is the IBAN of that country; the small letters counted as zeros
// in its check digits, so the send was refused naming an IBAN nobody wrote.
TEST_F(SEPAFiles, ANationalAccountOfACountryInSmallLettersIsItsIBAN) {
  Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}});
  for (const char* country : {"SK", "sk", "Sk"}) {
    SCOPED_TRACE(country);
    RowSpec r;
    r.country = country;
    r.account = "19-2000145399/0800";
    r.swift = "GIBASKBX";
    r.extra = "<PaymentType>2</PaymentType><SEPAPayment>A</SEPAPayment>";  // SEPA, whatever the country list says
    ASSERT_EQ(Send(Order(Row(r))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string f = ReadFile(XmlFile());
    EXPECT_NE(f.find("<IBAN>SK6308000000192000145399</IBAN>"), std::string::npos) << f;
    unlink(XmlFile().c_str());
  }
  // Without a country no IBAN can be made of it: the refusal names the
  // account as the host wrote it.
  RowSpec none;
  none.country = "";
  none.account = "19-2000145399/0800";
  none.extra = "<PaymentType>2</PaymentType><SEPAPayment>A</SEPAPayment>";
  EXPECT_EQ(Send(Order(Row(none))), 0);
  EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV),
            "Na řádku 1 není platný IBAN příjemce 19-2000145399/0800.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_TRUE(ListDir(Dir).empty());
  // The order's own national account the same way.
  std::string order = Order(Row({}));
  order.insert(order.find("</BankAccount><CompanyAddress>"), "<BankCountryCode>cz</BankCountryCode>");
  ASSERT_EQ(Send(order), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadFile(XmlFile());
  EXPECT_NE(f.find("<DbtrAcct><Id><IBAN>CZ6108000000190123456789</IBAN>"), std::string::npos) << f;
  unlink(XmlFile().c_str());
}

// A row like the one before it (the same creditor, bank name, country,
// currency and kind) takes what that row gave; every row's transaction is
// still the one it has sent alone, whichever texts it shares with the row
// before and whatever that row was (one of another kind, left out of the
// file, included).
TEST_F(SEPAFiles, RowsAfterALikeRowAreWrittenAsAlone) {
  std::vector<RowSpec> kinds(10);
  kinds[1].name = "Jan Novák &amp; syn";
  kinds[2].country = "AT";
  kinds[2].account = "AT611904300234573201";
  kinds[2].swift = "BKAUATWW";
  kinds[3].country = "US";  // abroad, beyond SEPA: not in this file
  kinds[3].extra = "<PaymentType>2</PaymentType>";
  kinds[4].country = "CZ";  // at home in crowns: not in this file
  kinds[4].currency = "CZK";
  kinds[4].account = "19-2000145399/0800";
  kinds[5].extra = "<TargetBankName>Banka</TargetBankName><SEPAPayment>1</SEPAPayment>";
  kinds[6].extra = "<TargetCompany><Name>Dup</Name></TargetCompany>";
  kinds[6].name = "M\xC3\xBCller &amp; S\xC3\xB6hne  ";
  kinds[7].currency = "CZK";  // crowns abroad: not in this file
  kinds[8].country = "CZ";    // one national account in two countries
  kinds[8].account = "19-2000145399/0800";
  kinds[8].swift = "GIBACZPX";
  kinds[9] = kinds[8];
  kinds[9].country = "SK";
  const int sequence[] = {0, 0, 1, 1, 0, 2, 2, 3, 0, 3, 4, 0, 5, 5, 0, 6, 6, 1, 0, 7, 0, 8, 8, 9, 8};
  for (const char* removeDiacritics : {"A", "N"}) {
    Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}, {HBDKey::RemoveDiacritics, U16(removeDiacritics)}});
    std::string rows;
    std::map<std::string, std::string> alone;
    int position = 0;
    for (int k : sequence) {
      RowSpec r = kinds[size_t(k)];
      r.position = ++position;
      r.vs = std::to_string(1000 + position);
      rows += Row(r);
      Send(Order(Row(r)));
      for (auto& [id, t] : Transactions()) alone[id] = t;
    }
    ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::map<std::string, std::string> together = Transactions();
    EXPECT_EQ(together.size(), 21u);
    EXPECT_EQ(together, alone) << removeDiacritics;
    for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
  }
  // Every row goes to the output of its own kind: crowns abroad after a
  // payment in euros to the same country go to the file of foreign
  // payments, not to the SEPA file.
  auto outputs = [&](const std::string& rows) {
    EXPECT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
    std::set<std::string> kinds;
    for (auto& name : ListDir(Dir)) {
      kinds.insert(name.substr(name.rfind('.')));
      unlink((Dir + name).c_str());
    }
    return kinds;
  };
  Settings({{HBDKey::Bank, IntToStr(hbbKB_CZ)}});
  std::set<std::string> apart;
  for (int k : {0, 7, 4}) apart.merge(outputs(Row(kinds[size_t(k)])));
  std::string rows;
  for (int k : {0, 7, 0, 4, 4, 0, 7}) rows += Row(kinds[size_t(k)]);
  EXPECT_EQ(outputs(rows), apart);
  EXPECT_GE(apart.size(), 3u);
}

// A large order's readers judge its rows as they read them, each its own
// part: the amounts, and whether a part's rows are all of one kind. The
// send then sorts and refuses as it does for an order read in one pass:
// the same files, the same message, the same first faulty row, whatever
// the parts.
TEST_F(SEPAFiles, AnOrderReadInPartsIsSortedAndRefusedAsReadInOnePass) {
  struct TPartRows {
    ~TPartRows() { TZvHBDPaymentOrder::SetPartRows(0); }
  } restore;
  std::vector<RowSpec> kinds(6);
  kinds[1].country = "CZ";  // at home in crowns
  kinds[1].currency = "CZK";
  kinds[1].account = "19-2000145399/0800";
  kinds[2].country = "US";  // abroad, beyond SEPA
  kinds[2].extra = "<PaymentType>2</PaymentType>";
  kinds[3].currency = "CZK";  // crowns to a SEPA country: abroad
  kinds[4].extra = "<PaymentType>2</PaymentType>";  // differs from a SEPA row in its type alone
  kinds[5].extra = "<SEPAPayment>1</SEPAPayment>";  // and in its flag alone
  const std::vector<int> mixed = {0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 3, 0, 0, 4, 0, 5, 0, 0, 0, 0, 0, 1};
  auto order = [&](const std::vector<int>& AKinds, const std::map<int, std::string>& AAmounts) {
    std::string rows;
    for (size_t i = 0; i < AKinds.size(); ++i) {
      RowSpec r = kinds[size_t(AKinds[i])];
      r.position = int(i) + 1;
      r.vs = std::to_string(1000 + i);
      r.amount = AAmounts.count(r.position) ? AAmounts.at(r.position) : std::to_string(i + 1) + ".5";
      rows += Row(r);
    }
    return Order(rows);
  };
  // The answer and every file the send left (the folder emptied).
  auto send = [&](const std::string& AOrder, size_t APartRows) {
    TZvHBDPaymentOrder::SetPartRows(APartRows);
    TCountingIdentifiers ids;
    std::string out = std::to_string(Send(AOrder));
    out += " " + Setting(HBDKey::ErrorMessage_NV);
    for (auto& name : ListDir(Dir)) {
      out += "\n" + name.substr(name.rfind('.')) + ":\n" + ReadMasked(Dir + name);
      unlink((Dir + name).c_str());
    }
    return out;
  };
  const std::vector<int> sepa(20, 0);
  const struct {
    const char* Name;
    std::vector<int> Kinds;
    std::map<int, std::string> Amounts;
  } cases[] = {
      {"kinds mixed", mixed, {}},
      {"SEPA rows only", sepa, {}},
      {"faults in two parts", sepa, {{8, "nan"}, {14, "0.004"}}},
      {"a fault in the last row", mixed, {{22, ""}}},
      {"a fault in the first row", sepa, {{1, "12.345"}}},
  };
  for (TZvHBDBank bank : {hbbKB_CZ, hbbUniCredit_CZ}) {
    Settings({{HBDKey::Bank, IntToStr(bank)}});
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      const std::string o = order(c.Kinds, c.Amounts);
      const std::string whole = send(o, SIZE_MAX);
      EXPECT_EQ(whole.substr(0, 1), c.Amounts.empty() ? "1" : "0") << whole;
      for (size_t part : {1, 2, 3, 5, 7}) EXPECT_EQ(send(o, part), whole) << "parts of " << part;
    }
  }
}

// Payment blocks one after another share most of their head (the service
// level, the due date, the debtor, the charges), written once and copied
// while it stays the same: each block of rows due on other days, of other
// kinds and levels, is written as it is when its row is sent alone.
TEST_F(SEPAFiles, PaymentBlocksOneAfterAnotherAreWrittenAsAlone) {
  // Each payment block by its transaction's end-to-end reference, its own
  // identifier masked; the file is removed.
  auto blocks = [&] {
    std::map<std::string, std::string> r;
    const std::string file = XmlFile();
    if (file.empty()) return r;
    std::string f = ReadMasked(file);
    unlink(file.c_str());
    for (size_t at = f.find("<PmtInf>"); at != std::string::npos; at = f.find("<PmtInf>", at + 1)) {
      std::string b = f.substr(at, f.find("</PmtInf>", at) - at);
      const size_t id = b.find("<PmtInfId>");
      b.erase(id, b.find("</PmtInfId>") - id);
      const size_t e = b.find("<EndToEndId>");
      r[b.substr(e, b.find("</EndToEndId>") - e)] = b;
    }
    return r;
  };
  const char* const days[] = {"20240603", "20240603", "20240604", "20240604", "20240603", "20240605"};
  const char* const countries[] = {"DE", "DE", "CH", "US", "AT", "CH", "DE", "NO"};
  for (const TZvHBDBank bank : {hbbKB_CZ, hbbCiti_CZ}) {
    for (const TZvHBDSEPAMode mode : {hbsmSEPAForEU, hbsmSEPAForAllForeign}) {
      Settings({{HBDKey::Bank, IntToStr(bank)}, {HBDKey::SEPAOrderMode, IntToStr(mode)}});
      std::string rows;
      std::map<std::string, std::string> alone;
      for (int i = 0; i < 24; ++i) {
        RowSpec r;
        r.position = i + 1;
        r.vs = std::to_string(1000 + i);
        r.country = countries[size_t(i) % std::size(countries)];
        std::string row = Row(r);
        row.replace(row.find("20240603"), 8, days[size_t(i) % std::size(days)]);
        rows += row;
        if (Send(Order(row, "<UseRowsDueDates>1</UseRowsDueDates>")) != 1) continue;
        for (auto& [id, b] : blocks()) alone[id] = b;
      }
      for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
      ASSERT_EQ(Send(Order(rows, "<UseRowsDueDates>1</UseRowsDueDates>")), 1) << Setting(HBDKey::ErrorMessage_NV);
      const std::map<std::string, std::string> together = blocks();
      EXPECT_GE(together.size(), 6u) << bank << " " << mode;
      EXPECT_EQ(together, alone) << bank << " " << mode;
      for (auto& name : ListDir(Dir)) unlink((Dir + name).c_str());
    }
  }
}

// A creditor paid on several rows one after another has its part of each
// transaction (agent, name, address, account) written once and copied:
// a row that differs from the one before in any one of those texts has
// its own part, as it has when sent alone, for banks that write the
// creditor's agent, bank name and address each their own way.
TEST_F(SEPAFiles, ARowDifferingFromTheRowBeforeInOneTextHasItsOwnCreditor) {
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
  };
  const RowSpec base = [] {
    RowSpec r;
    r.extra = "<TargetBankName>Deutsche Bank</TargetBankName>";
    return r;
  }();
  // Each variant changes one text of the base row.
  const std::vector<std::function<std::string(const RowSpec&)>> variants = {
      [&](const RowSpec& r) { return Row(r); },
      [&](const RowSpec& r) { return replaced(Row(r), "DEUTDEFF", "COBADEFF"); },
      [&](const RowSpec& r) { return replaced(Row(r), "DE89370400440532013000", "DE75512108001245126199"); },
      [&](const RowSpec& r) { return replaced(Row(r), "Söhne Straße", "Söhne GmbH"); },
      [&](const RowSpec& r) { return replaced(Row(r), "Hauptstraße 5", "Hauptstraße 7"); },
      [&](const RowSpec& r) { return replaced(Row(r), "<City>Berlin", "<City>Bonn"); },
      [&](const RowSpec& r) { return replaced(Row(r), "10115", "10117"); },
      [&](const RowSpec& r) { return replaced(Row(r), "<Country>DE", "<Country>AT"); },
      [&](const RowSpec& r) { return replaced(Row(r), "Deutsche Bank", "Commerzbank"); },
  };
  const int sequence[] = {0, 0, 1, 0, 2, 2, 0, 3, 0, 4, 4, 0, 5, 0, 6, 0, 7, 7, 0, 8, 0, 8};
  for (const TZvHBDBank bank : {hbbKB_CZ, hbbUniCredit_CZ, hbbRaiff_CZ})
    for (const TZvHBDSEPAOrderFormat version : {hbsofPain2, hbsofPain3}) {
      Settings({{HBDKey::Bank, IntToStr(bank)}, {HBDKey::SEPAOrderFormat, IntToStr(version)}});
      std::string rows;
      std::map<std::string, std::string> alone;
      int position = 0;
      for (int k : sequence) {
        RowSpec r = base;
        r.position = ++position;
        r.vs = std::to_string(1000 + position);
        const std::string row = variants[size_t(k)](r);
        rows += row;
        ASSERT_EQ(Send(Order(row)), 1) << Setting(HBDKey::ErrorMessage_NV);
        for (auto& [id, t] : Transactions()) alone[id] = t;
      }
      ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
      const std::map<std::string, std::string> together = Transactions();
      EXPECT_EQ(together.size(), std::size(sequence)) << bank << " " << version;
      EXPECT_EQ(together, alone) << bank << " " << version;
    }
}

// A UTF-8 file is written straight into its bytes, the debtor's part of
// every payment block copied from the first; the UTF-16 file goes the
// encoded way. Their texts are the same for banks whose debtor parts
// differ, rows of several blocks, and texts with references, wide
// characters and characters beyond the first plane.
TEST_F(SEPAFiles, UTF8FileHoldsTheTextOfTheUTF16File) {
  // The file's text of an order sent with these settings in UTF-8 and in
  // UTF-16, masked; empty where the send failed.
  auto texts = [&](const std::string& order, std::vector<std::pair<const char16_t*, UnicodeString>> settings) {
    std::map<int, std::string> text;
    for (int e : {hbdUTF_8, hbdUTF_16}) {
      settings.emplace_back(HBDKey::SEPAOrderEncoding, IntToStr(e));
      Settings(settings);
      settings.pop_back();
      EXPECT_EQ(Send(order), 1) << e << " " << Setting(HBDKey::ErrorMessage_NV);
      const std::string file = XmlFile();
      if (file.empty()) continue;
      const std::string f = ReadFile(file);
      unlink(file.c_str());
      const TBytes bytes(f.begin(), f.end());
      const std::string decoded = S8(ZRLEncoding::NewEncoding(HBDEncodingCodePages[e])->GetString(bytes));
      text[e] = MaskGenerated(decoded.substr(decoded.find("?>")));
    }
    return text;
  };
  std::string rows;
  for (int i = 1; i <= 4; ++i) {
    RowSpec r;
    r.position = i;
    r.vs = std::to_string(100 + i);
    r.name = i % 2 ? "Müller &amp; Söhne &lt;GmbH&gt; \xF0\x9F\x98\x80" : "Jan \"Novák\" &apos;ml.&apos;";
    r.description = "Zpráva č. " + std::to_string(i) + " \xE2\x82\xAC &#xD;&#xA; \xF0\x90\x8D\x88 konec";
    rows += Row(r);
  }
  for (TZvHBDBank bank : {hbbKB_CZ, hbbHSBC_CZ, hbbTatra_SK, hbbCS_CZ, hbbUniCredit_CZ}) {
    SCOPED_TRACE(::testing::Message() << "bank " << int(bank));
    auto text = texts(Order(rows), {{HBDKey::Bank, IntToStr(bank)}, {HBDKey::RemoveDiacritics, u"N"}});
    EXPECT_EQ(text[hbdUTF_8], text[hbdUTF_16]);
    EXPECT_NE(text[hbdUTF_8].find("\xF0\x9F\x98\x80"), std::string::npos) << text[hbdUTF_8];
  }
  // Citi's service level follows the row: the payment type part changes
  // from block to block.
  std::string mixed;
  for (int i = 1; i <= 4; ++i) {
    RowSpec r;
    r.position = i;
    if (i % 2 == 0) {
      r.currency = "USD";
      r.country = "US";
      r.swift = "CITIUS33";
      r.account = "US64SVBKUS6S3300958879";
    }
    mixed += Row(r);
  }
  auto text = texts(Order(mixed), {{HBDKey::Bank, IntToStr(hbbCiti_CZ)},
                                   {HBDKey::SEPAOrderMode, IntToStr(hbsmSEPAForAllForeign)}});
  EXPECT_EQ(text[hbdUTF_8], text[hbdUTF_16]);
  const std::string& t = text[hbdUTF_8];
  EXPECT_NE(t.find("<Cd>URGP</Cd>"), std::string::npos) << t;
  EXPECT_NE(t.find("<Cd>SEPA</Cd>", t.find("<Cd>URGP</Cd>")), std::string::npos) << t;
}

// UniCredit's user fields belong to the row itself: rows out of their
// positions' order find theirs, and so do two that share a position.
TEST_F(SEPAFiles, UniCreditOverridesFollowTheRowsPositions) {
  Settings({{HBDKey::Bank, IntToStr(hbbUniCredit_CZ)}});
  std::string rows;
  for (auto [position, text] : {std::pair<int, const char*>{9, "Zprava A"}, {3, "Zprava B"}, {9, "Zprava C"}}) {
    RowSpec r;
    r.position = position;
    r.extra = std::string("<UserFields><U_MsgForReceiver>") + text + "</U_MsgForReceiver></UserFields>";
    rows += Row(r);
  }
  ASSERT_EQ(Send(Order(rows)), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadMasked(XmlFile());
  std::vector<std::string> texts;
  for (size_t at = f.find("<Ustrd>"); at != std::string::npos; at = f.find("<Ustrd>", at + 1))
    texts.push_back(f.substr(at + 7, f.find("</Ustrd>", at) - at - 7));
  EXPECT_EQ(texts, (std::vector<std::string>{"Zprava A", "Zprava B", "Zprava C"})) << f;
}
