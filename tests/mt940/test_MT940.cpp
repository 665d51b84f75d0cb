// MT940 reading: the tokenizer and field readers, statement filling, the
// ČSOB sub-field parser and the receive path through the driver.
#include <unistd.h>

#include <fstream>

#include "DateUtils.h"
#include "TestSupport.h"
#include "iLocalization.h"
#include "uHBDExports.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uXML.h"

namespace {
// Exposes the transaction fields for the field-reader checks.
class TProbeParser : public TZvCSOBMT940Parser {
 public:
  using TZvCSOBMT940Parser::TZvCSOBMT940Parser;
  using TZvCustomMT940Parser::fBankReference;
  using TZvCustomMT940Parser::fBookDate;
  using TZvCustomMT940Parser::fItemDate;
};

struct Statement {
  THBDParamsPtr Settings = HBDNewParams();
  THBDParamsPtr Extra = HBDNewParams();
  TZvHBDBankStatement S;
  std::unique_ptr<TProbeParser> P;
  void Read(const UnicodeString& text) {
    P = std::make_unique<TProbeParser>(text, u',', *Settings, *Extra);
    P->FillBankStatement(S, false, false);
  }
};

const char16_t* kCSOB =
    u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n"
    u":20:STMT1\r\n"
    u":25:0300/1234567890\r\n"
    u":28C:00045/001\r\n"
    u":60F:C240130CZK1000,00\r\n"
    u":61:2401310131C1500,00NTRFNONREF//B1\r\n"
    u":86:111?20123/0300?21VS:0456?22SS:?23KS:0308?24Payment\r\n"
    u":61:240131D12,50NTRFNONREF\r\n"
    u":86:111?20?21VS:77?24Fee\r\n"
    u"?25more\r\n"
    u":62F:C240131CZK2487,50\r\n"
    u":64:C240131CZK2487,50\r\n"
    u"-}";
}  // namespace

TEST(MT940, TransactionLine) {
  Statement st;
  st.Read(u":20:X\r\n:61:2303150315D1234,56NTRFNONREF//REF123\r\n");
  ASSERT_EQ(st.S.RowCount(), 1);
  const TZvHBDBankStatementRow& r = st.S.Rows(0);
  EXPECT_EQ(r.DocDate, EncodeDate(2023, 3, 15));
  EXPECT_EQ(st.P->fBookDate, EncodeDate(2023, 3, 15));
  EXPECT_FALSE(r.Credit);
  EXPECT_DOUBLE_EQ(r.Amount, 1234.56);
  EXPECT_EQ(st.P->fBankReference, u"REF123");

  Statement st2;
  st2.Read(u":20:X\r\n:61:230315RD12,00NTRF\r\n");
  ASSERT_EQ(st2.S.RowCount(), 1);
  EXPECT_TRUE(st2.S.Rows(0).Credit);
  EXPECT_DOUBLE_EQ(st2.S.Rows(0).Amount, 12.00);
  EXPECT_EQ(st2.P->fBookDate, st2.P->fItemDate);
}

TEST(MT940, HeaderFieldsAndStatementNumbers) {
  Statement st;
  st.Read(u":20:X\r\n:25:0800/1234567890\r\n:28C:00045/001\r\n:61:230315C1,00\r\n");
  EXPECT_EQ(st.S.Rows(0).OwnBankAccount, u"1234567890");
  EXPECT_EQ(st.S.ExternalNumber, u"45");
  EXPECT_EQ(st.S.Rows(0).ExternalNumber, 0);  // set with the details only

  Statement st2;
  st2.Read(u":20:X\r\n:28C:12\r\n");
  EXPECT_EQ(st2.S.ExternalNumber, u"0");

  Statement st3;  // two statements with different numbers: no common number
  st3.Read(u":20:A\r\n:28C:45/1\r\n:61:230315C1,00\r\n:86:111\r\n-}\r\n:20:B\r\n:28C:46/1\r\n:61:230315C2,00\r\n:86:111\r\n");
  EXPECT_EQ(st3.S.ExternalNumber, u"");
  ASSERT_EQ(st3.S.RowCount(), 2);
  EXPECT_EQ(st3.S.Rows(0).ExternalNumber, 45);
  EXPECT_EQ(st3.S.Rows(1).ExternalNumber, 46);
}

TEST(MT940, StructureErrors) {
  Statement st;
  EXPECT_RAISES(st.Read(u"-}\r\n:20:X\r\n"), Exception,
                u"Chybná struktura souboru:\r\nKonec výpisu je uveden před hlavičkou výpisu.");
  Statement st2;  // a value date cut short is a reported error, not an assertion
  EXPECT_THROW(st2.Read(u":20:X\r\n:61:2303\r\n"), Exception);
  try {
    Statement st3;
    st3.Read(u":20:X\r\n:61:2303\r\n");
  } catch (const Exception& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Chybná struktura souboru:", 0), 0u);
    EXPECT_EQ(e.ClassName(), u"Exception");
  }
  Statement st4;
  st4.Read(u"");
  EXPECT_EQ(st4.S.RowCount(), 0);
  EXPECT_EQ(st4.S.DocDate, 0);
}

TEST(MT940, FormatBankAccount) {
  EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(u"19-123456/0800"), u"19-0000123456/0800");
  EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(u"123/0100"), u"0000000123/0100");
  EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(u"DE89370400440532013000"), u"DE89370400440532013000");
  EXPECT_EQ(TZvCustomMT940Parser::SlashAccountToDash(u"0123/456789/0300"), u"0123-456789/0300");
}

TEST(MT940, CSOBSubFieldsAndSeveralLines) {
  Statement st;
  st.Read(kCSOB);
  ASSERT_EQ(st.S.RowCount(), 2);
  const TZvHBDBankStatementRow& a = st.S.Rows(0);
  EXPECT_EQ(a.BankAccount, u"0000000123/0300");
  EXPECT_EQ(a.VarSymbol(), u"0456");
  EXPECT_EQ(a.SpecSymbol, u"");
  EXPECT_EQ(a.ConstSymbolCode, u"0308");
  EXPECT_EQ(a.Description, u"Payment");
  EXPECT_TRUE(a.Credit);
  EXPECT_EQ(a.CurrencyCode, u"CZK");
  const TZvHBDBankStatementRow& b = st.S.Rows(1);
  EXPECT_EQ(b.Description, u"Fee, more");  // continuation line joined before splitting
  EXPECT_EQ(b.DocDate, EncodeDate(2024, 1, 31));
  EXPECT_EQ(st.S.DocDate, EncodeDate(2024, 1, 31));
  EXPECT_EQ(st.S.ExternalNumber, u"45");
}

TEST(MT940, CSOBSlovakSEPASymbols) {
  Statement st;
  st.P = std::make_unique<TProbeParser>(u"", u',', *st.Settings, *st.Extra);
  auto p = std::make_unique<TZvCSOBSKMT940Parser>(u":20:X\r\n:61:230315C1,00\r\n:86:115?21VS123/SS456/KS0308\r\n",
                                                  u',', *st.Settings, *st.Extra);
  p->FillBankStatement(st.S, false, false);
  ASSERT_EQ(st.S.RowCount(), 1);
  EXPECT_EQ(st.S.Rows(0).VarSymbol(), u"123");
  EXPECT_EQ(st.S.Rows(0).SpecSymbol, u"456");
  EXPECT_EQ(st.S.Rows(0).ConstSymbolCode, u"0308");
}

TEST(MT940, ReceiveThroughTheDriver) {
  char tmpl[] = "/tmp/olvar-mt940-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/";
  const std::string file = dir + "v.sta";
  {
    std::ofstream o(file, std::ios::binary);
    o << StringToUTF8(kCSOB);  // ASCII apart from nothing: the encoding does not matter here
  }
  uMT940Parsers_Initialize();  // what the unit initialization does in the module
  TZvMultiCashDriver d;
  d.AfterConstruction();
  auto run = [&](int bank) {
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamStr(*p, HBDKey::Bank, IntToStr(bank));
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
    UnicodeString f = U16(file);
    CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
    return CFxHBDExports::ReceiveBankStatement(&d);
  };
  ASSERT_GT(run(hbbCSOB_CZ), 0) << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  TBytes b(1 << 16);
  b.resize(size_t(CFxHBDExports::GetReceivedData(&d, b.data(), int32_t(b.size()))));
  const UnicodeString xml = BytesToUnicode(b.data() + 2, b.size() - 2);
  EXPECT_NE(xml.find(u"<Amount>1500</Amount>"), UnicodeString::npos) << S8(xml);
  EXPECT_NE(xml.find(u"0000000123/0300"), UnicodeString::npos) << S8(xml);

  EXPECT_EQ(run(hbbNone), 0);
  EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u"")).rfind(
                "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\n", 0),
            0u)
      << S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::Result_State, u"")), "N");
  unlink(file.c_str());
  rmdir(dir.c_str());
}
