// The exchange objects and both XML forms.
#include <bit>
#include <thread>

#include "DateUtils.h"
#include "HBDTestDriver.h"
#include "OneProcessor.h"
#include "OrderRoadsSupport.h"
#include "TestSupport.h"
#include "uCoreFunc.h"
#include "uHBDServices.h"
#include "uXML.h"

namespace {
IRef<IZvXMLDOMDocument> Doc(const std::string& xml) {
  IRef<IZvXMLDOMDocument> d = ZvCreateXMLDOMDocument();
  d->LoadFromBytes(TBytes(xml.begin(), xml.end()), true);
  return d;
}

std::string SaveUTF8(TZvHBDBankStatement& st) {
  IRef<IZvXMLDOMDocument> d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
  st.SaveToXML(d);
  TBytes b;
  d->SaveToBytes(b, 65001);
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST(HBDExchange, AmountAndDateForms) {
  struct Case {
    double Value;
    const char* Text;
  } cases[] = {{1234.567, "1234.57"}, {100, "100"}, {0, ""}, {0.5, ".5"}, {0.006, ".01"}, {0.004, ""},
               {-12.3, "-12.3"},      {1.005, "1.01"}, {1e9 + 0.25, "1000000000.25"},
               // Whole parts of one digit, of two, and beyond 32 bits.
               {7, "7"}, {-10, "-10"}, {-4294967296.5, "-4294967296.5"}, {9999999999999.99, "9999999999999.99"}};
  for (const Case& c : cases) EXPECT_EQ(S8(HBDAmountToXML(c.Value)), c.Text) << c.Value;
  EXPECT_EQ(S8(HBDDateToXML(45322)), "20240131");
  EXPECT_EQ(S8(HBDDateToXML(0)), "");
  EXPECT_EQ(S8(HBDCleanXMLText(u"a\tb\r\nc\x01\u0098")), "ab\r\nc");
}

TEST(HBDExchange, StatementXMLLayout) {
  TZvHBDBankStatement st;
  EXPECT_EQ(SaveUTF8(st).find("<KVOR-VQ-BankStatement><Rows"), SaveUTF8(st).find("<KVOR-VQ-BankStatement>"));
  EXPECT_EQ(SaveUTF8(st).find("DocDate"), std::string::npos);
  EXPECT_EQ(SaveUTF8(st).find("ExternalNumber"), std::string::npos);

  st.DocDate = 45322;
  st.ExternalNumber = u"17";
  TZvHBDBankStatementRow& r = st.AddRow();
  r.Amount = 1234.567;
  r.TAmount = 0.004;
  r.LocalAmount = 0.006;
  r.Credit = true;
  r.Description = u"a\tb\nc";
  TZvHBDBankStatementRow& r2 = st.AddRow();
  r2.Amount = 0;
  const std::string xml = SaveUTF8(st);
  EXPECT_NE(xml.find("<DocDate>20240131</DocDate><ExternalNumber>17</ExternalNumber><Rows><Row><DocDate"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<Credit>A</Credit><Amount>1234.57</Amount><LocalAmount>.01</LocalAmount><CurrencyCode"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("TAmount"), std::string::npos);
  // The tab goes, the line break stays (the writer may write it as CR LF).
  EXPECT_TRUE(xml.find("<Description>ab\nc<") != std::string::npos ||
              xml.find("<Description>ab\r\nc<") != std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("OwnBankAccount"), std::string::npos);
  // A zero amount is an empty element.
  const size_t second = xml.find("<Row>", xml.find("</Row>"));
  const std::string row2 = xml.substr(second);
  EXPECT_TRUE(row2.find("<Amount/>") != std::string::npos || row2.find("<Amount></Amount>") != std::string::npos)
      << row2;
}

// Rows keep their places while a statement grows block by block (past the
// large blocks too) and when statements read apart are joined; rows added
// after a join follow the joined ones, and all are released with the
// statement.
TEST(HBDExchange, StatementRowsAcrossBlocksAndJoins) {
  TZvHBDBankStatement first, second;
  std::vector<const TZvHBDBankStatementRow*> places;
  for (int i = 0; i < 20000; ++i) {
    TZvHBDBankStatementRow& r = first.AddRow();
    r.Amount = i;
    r.Description = u"row text longer than the string's own room " + IntToStr(i);
    places.push_back(&r);
  }
  for (int i = 0; i < 300; ++i) second.AddRow().Amount = 20000 + i;
  const TZvHBDBankStatementRow* joined = &second.Rows(0);
  first.AppendRows(std::move(second));
  EXPECT_EQ(second.RowCount(), 0);
  for (int i = 0; i < 200; ++i) first.AddRow().Amount = 20300 + i;
  ASSERT_EQ(first.RowCount(), 20500);
  for (int i = 0; i < first.RowCount(); ++i) ASSERT_EQ(first.Rows(i).Amount, i) << i;
  for (size_t i = 0; i < places.size(); ++i) ASSERT_EQ(&first.Rows(static_cast<int>(i)), places[i]) << i;
  EXPECT_EQ(&first.Rows(20000), joined);
  EXPECT_EQ(first.Rows(19999).Description, u"row text longer than the string's own room 19999");
  // The joined statement takes rows again.
  second.AddRow().Amount = 1;
  EXPECT_EQ(second.RowCount(), 1);
}

namespace {
void FillRows(TZvHBDBankStatement& st, int AFrom, int ACount) {
  for (int i = AFrom; i < AFrom + ACount; ++i) {
    TZvHBDBankStatementRow& r = st.AddRow();
    r.TrimZeroes = i % 2 == 0;
    r.SetVarSymbol(i % 3 ? u" 0 5 " : u"00" + IntToStr(i));  // trimmed to " 5" with TrimZeroes
    r.Credit = i % 5 == 0;
    r.DocDate = i % 4 ? 45322.0 : 45322.0 + i;
    r.Amount = i % 6 ? -0.0 : 0.1 * i;
    r.TAmount = i % 2 ? r.Amount : 3.25;
    r.LocalAmount = i % 7 ? 0 : 1e12 + i;
    r.CurrencyCode = u"CZK";
    r.OwnBankAccount = i % 10 < 5 ? u"" : u"19-2000145399/0800";
    r.BankAccount = IntToStr(i * 13);
    r.Description = i % 9 ? u"Nákup " + IntToStr(i) : UnicodeString(70, u'\u20AC');
    r.ExternalNumber = i / 3;
    r.LegalSeqNumber = -i;
    r.FirmName = i % 11 ? u"" : u"Firma & syn\u0001";
  }
}
void ExpectSameRows(const TZvHBDBankStatement& a, const TZvHBDBankStatement& b) {
  ASSERT_EQ(a.RowCount(), b.RowCount());
  for (int i = 0; i < a.RowCount(); ++i) {
    const TZvHBDBankStatementRow &x = a.Rows(i), &y = b.Rows(i);
    EXPECT_EQ(x.TrimZeroes, y.TrimZeroes) << i;
    EXPECT_EQ(x.Credit, y.Credit) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(x.DocDate), std::bit_cast<uint64_t>(y.DocDate)) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(x.Amount), std::bit_cast<uint64_t>(y.Amount)) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(x.TAmount), std::bit_cast<uint64_t>(y.TAmount)) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(x.LocalAmount), std::bit_cast<uint64_t>(y.LocalAmount)) << i;
    EXPECT_EQ(x.VarSymbol(), y.VarSymbol()) << i;
    EXPECT_EQ(x.CurrencyCode, y.CurrencyCode) << i;
    EXPECT_EQ(x.OwnBankAccount, y.OwnBankAccount) << i;
    EXPECT_EQ(x.CurrencyBankCode, y.CurrencyBankCode) << i;
    EXPECT_EQ(x.ConstSymbolCode, y.ConstSymbolCode) << i;
    EXPECT_EQ(x.BankAccount, y.BankAccount) << i;
    EXPECT_EQ(x.Description, y.Description) << i;
    EXPECT_EQ(x.SpecSymbol, y.SpecSymbol) << i;
    EXPECT_EQ(x.ExternalNumber, y.ExternalNumber) << i;
    EXPECT_EQ(x.LegalSeqNumber, y.LegalSeqNumber) << i;
    EXPECT_EQ(x.IBANCode, y.IBANCode) << i;
    EXPECT_EQ(x.FirmName, y.FirmName) << i;
  }
}
}  // namespace

// A reader's counted rows are held packed and freed; looking at a row,
// adding one or joining a statement whose rows are made brings every row
// back as it was, field by field, and the answer stays the serial one.
TEST(HBDExchange, CountedRowsHeldPackedComeBackWhole) {
  TZvHBDBankStatement plain;
  FillRows(plain, 0, 9000);
  TBytes expected;
  HBDWriteStatementAnswer(&plain, expected);

  // Looked at, added to, dropped, and joined packed to packed or to made rows.
  enum { kLook, kAdd, kDrop, kJoinPacked, kJoinMade };
  for (int way : {kLook, kAdd, kDrop, kJoinPacked, kJoinMade}) {
    auto st = std::make_unique<TZvHBDBankStatement>();
    TZvHBDBankStatement second;
    FillRows(*st, 0, way >= kJoinPacked ? 5000 : 9000);
    st->CountAnswerRows();
    ASSERT_TRUE(st->AnswerCounted()) << way;
    if (way >= kJoinPacked) {
      FillRows(second, 5000, 4000);
      if (way == kJoinPacked) second.CountAnswerRows();
      st->AppendRows(std::move(second));
      EXPECT_EQ(st->AnswerCounted(), way == kJoinPacked) << way;
    }
    if (way == kDrop) st->DropAnswerCount();
    if (way == kAdd) {
      FillRows(*st, 9000, 1);
      TZvHBDBankStatement more;
      FillRows(more, 0, 9001);
      ExpectSameRows(*st, more);
      continue;
    }
    ASSERT_EQ(st->RowCount(), 9000) << way;
    if (way == kJoinPacked) {
      // Still packed: the answer takes the packed rows as they are.
      const TZvHBDStatementAnswer answer(std::move(st));
      std::vector<uint8_t> buf(answer.Size());
      ASSERT_EQ(answer.CopyTo(buf.data(), buf.size()), expected.size());
      EXPECT_TRUE(std::equal(buf.begin(), buf.end(), expected.begin()));
      continue;
    }
    ExpectSameRows(*st, plain);
    TBytes again;
    HBDWriteStatementAnswer(st.get(), again);
    EXPECT_TRUE(again == expected) << way;
  }
}

// A reader that holds its rows as views packs them straight: the rows of
// several forms (those above, texts of every length narrow and wide, texts
// differing from the row before at one place), given as views of texts
// that are written over once each row is packed, must give the answer of
// the rows made, byte for byte and across blocks, and the same rows at a
// look; an amount the answer cannot carry is refused as the count refuses it.
TEST(HBDExchange, RowsPackedFromViewsAsRowsMade) {
  std::vector<std::unique_ptr<TZvHBDBankStatement>> forms;
  forms.push_back(std::make_unique<TZvHBDBankStatement>());
  FillRows(*forms.back(), 0, 9000);
  forms.push_back(std::make_unique<TZvHBDBankStatement>());
  for (Char wide : {Char(0), Char(0x159)})
    for (size_t n = 0; n <= 40; ++n) {
      UnicodeString text;
      for (size_t k = 0; k < n; ++k) text += static_cast<Char>(u'a' + k % 26);
      if (wide && n > 0) text[n / 2] = wide;
      for (int again = 0; again < 2; ++again) {
        TZvHBDBankStatementRow& r = forms.back()->AddRow();
        r.Amount = static_cast<double>(n) + 0.5;
        r.TAmount = again ? r.Amount : 0;
        r.CurrencyCode = text.substr(0, std::min<size_t>(n, 3));
        r.Description = text;
        r.OwnBankAccount = again ? text : UnicodeString();
        r.IBANCode = text + text;
      }
    }
  forms.push_back(std::make_unique<TZvHBDBankStatement>());
  for (size_t n = 1; n <= 20; ++n)
    for (Char c : {Char(u'b'), Char(u'&'), Char(0x9F), Char(0x100), Char(0xFF)})
      for (size_t at = 0; at < n; ++at) {
        UnicodeString text;
        for (size_t k = 0; k < n; ++k) text += static_cast<Char>(u'a' + k % 7);
        for (int changed = 0; changed < 2; ++changed) {
          TZvHBDBankStatementRow& r = forms.back()->AddRow();
          r.Amount = 1;
          if (changed) text[at] = c;
          r.SpecSymbol = text;
          r.BankAccount = text.substr(0, at + 1);
          r.ConstSymbolCode = text;
        }
      }
  // A wide text, then a narrow one of as many characters whose characters
  // are the first bytes the wide one is packed into.
  forms.push_back(std::make_unique<TZvHBDBankStatement>());
  for (const UnicodeString& t : {UnicodeString(u"\u0159"), UnicodeString(u"Y"), UnicodeString(u"a\u0159"),
                                 UnicodeString(u"a", 1) + Char(0)}) {
    TZvHBDBankStatementRow& r = forms.back()->AddRow();
    r.Amount = 2;
    r.Description = t;
  }
  // Long texts, several in a row, narrow and wide: the room grows within a row.
  forms.push_back(std::make_unique<TZvHBDBankStatement>());
  for (size_t n : {size_t(255), size_t(256), size_t(3000), size_t(40000), size_t(7)}) {
    TZvHBDBankStatementRow& r = forms.back()->AddRow();
    r.Amount = 3;
    r.BankAccount = UnicodeString(n, u'a');
    r.Description = UnicodeString(n + 1, u'\u0159');
    r.FirmName = UnicodeString(2 * n, u'z');
  }
  // Packed from views of texts that are written over once each row is packed.
  auto pack = [](const TZvHBDBankStatement& AMade) {
    auto packed = std::make_unique<TZvHBDBankStatement>();
    TZvHBDRowPacker packer(*packed);
    UnicodeString held[10];
    for (int i = 0; i < AMade.RowCount(); ++i) {
      const TZvHBDBankStatementRow& r = AMade.Rows(i);
      const UnicodeString* texts[] = {&r.CurrencyCode, &r.CurrencyBankCode, nullptr,          &r.OwnBankAccount,
                                      &r.BankAccount,  &r.SpecSymbol,       &r.ConstSymbolCode, &r.Description,
                                      &r.IBANCode,     &r.FirmName};
      for (size_t k = 0; k < 10; ++k) held[k] = texts[k] ? *texts[k] : r.VarSymbol();
      TZvHBDRowView v;
      HBDCopyRowNumbers(r, v);
      StringView* views[] = {&v.CurrencyCode, &v.CurrencyBankCode, &v.VarSymbol,       &v.OwnBankAccount,
                             &v.BankAccount,  &v.SpecSymbol,       &v.ConstSymbolCode, &v.Description,
                             &v.IBANCode,     &v.FirmName};
      for (size_t k = 0; k < 10; ++k) *views[k] = held[k];
      packer.Add(v);
      for (UnicodeString& t : held) std::fill(t.begin(), t.end(), u'#');
    }
    packer.End();
    return packed;
  };
  for (size_t f = 0; f < forms.size(); ++f) {
    const TZvHBDBankStatement& made = *forms[f];
    TBytes expected;
    HBDWriteStatementAnswer(&made, expected);
    // On a thread of its own, whose packing room starts empty.
    std::unique_ptr<TZvHBDBankStatement> packed;
    std::thread([&] { packed = pack(made); }).join();
    ASSERT_TRUE(packed->AnswerCounted()) << f;
    ASSERT_EQ(packed->RowCount(), made.RowCount()) << f;
    // The answer takes the packed rows as they are.
    const TZvHBDStatementAnswer answer(std::move(packed));
    std::vector<uint8_t> buf(answer.Size());
    ASSERT_EQ(answer.CopyTo(buf.data(), buf.size()), expected.size()) << f;
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), expected.begin())) << f;
    ExpectSameRows(*pack(made), made);
  }
  TZvHBDBankStatement refused;
  TZvHBDRowPacker packer(refused);
  TZvHBDRowView v;
  v.Amount = 1e20;
  EXPECT_RAISES(packer.Add(v), EConvertError,
                u"Částka je mimo rozsah, který odpověď pojme (-9999999999999.99 až 9999999999999.99).");
}

TEST(HBDExchange, VarSymbolTrimming) {
  TZvHBDBankStatementRow r;
  r.SetVarSymbol(u"  000123 ");
  EXPECT_EQ(S8(r.VarSymbol()), "000123");
  r.TrimZeroes = true;
  r.SetVarSymbol(u"  000123 ");
  EXPECT_EQ(S8(r.VarSymbol()), "123");
  // Set again from its own characters, longer than the room a short text
  // has, then shorter in the room a long one left.
  r.TrimZeroes = false;
  r.SetVarSymbol(u" 0001234567890123456789 ");
  r.TrimZeroes = true;
  r.SetVarSymbol(r.VarSymbol());
  EXPECT_EQ(S8(r.VarSymbol()), "1234567890123456789");
  r.SetVarSymbol(StringView(r.VarSymbol()).substr(10));
  EXPECT_EQ(S8(r.VarSymbol()), "123456789");
  r.SetVarSymbol(u"9");
  EXPECT_EQ(S8(r.VarSymbol()), "9");
}

TEST(HBDExchange, OrderXMLValuesAndDefaults) {
  TZvHBDPaymentOrder o;
  o.LoadFromXML(Doc(
      "<Order><CompanyName>Firma</CompanyName><DueDate>2024-01-31</DueDate><DocDate>20240131</DocDate>"
      "<OrdNumber>12a</OrdNumber><LocalCountryCode>SK</LocalCountryCode>"
      "<BankAccount><BankAccount>123/1100</BankAccount></BankAccount>"
      "<UserFields><Note>n1</Note><Note>n2</Note><Other>o</Other></UserFields>"
      "<Rows>"
      "<Row><Position>1</Position><Amount>10.5</Amount><CountryCode>DE</CountryCode><SEPAPayment>a</SEPAPayment>"
      "<TargetBankAccount>DE89370400440532013000</TargetBankAccount><PaymentType>2</PaymentType>"
      "<TargetCompany><Name>Payee</Name><City>Berlin</City></TargetCompany></Row>"
      "<Row><CountryCode>AT</CountryCode><TargetBankCountryCode>CZ</TargetBankCountryCode>"
      "<SEPAPayment>Y</SEPAPayment><UserFields><MsgForReceiver>hi</MsgForReceiver></UserFields></Row>"
      "</Rows></Order>"));
  EXPECT_EQ(S8(o.CompanyName), "Firma");
  EXPECT_EQ(o.DueDate, 0);
  EXPECT_EQ(o.DocDate, 45322);
  EXPECT_EQ(o.OrdNumber, 0);
  EXPECT_EQ(S8(o.BankAccount.BankCountryCode), "SK");
  EXPECT_EQ(S8(HBDParamStr(o.UserFields(), u"Note", u"")), "n1");
  EXPECT_EQ(S8(HBDParamStr(o.UserFields(), u"Other", u"")), "o");
  ASSERT_EQ(o.RowCount(), 2);
  TZvHBDPaymentOrderRow& a = o.Rows(0);
  EXPECT_TRUE(a.IsSEPAPayment);
  EXPECT_EQ(S8(a.TargetBankAccount.BankCountryCode), "DE");
  EXPECT_EQ(S8(a.TargetBankAccount.IBANCode), "DE89370400440532013000");
  EXPECT_EQ(a.PaymentType, potForeign);
  EXPECT_EQ(S8(a.TargetCompanyName), "Payee");
  EXPECT_EQ(S8(a.TargetCompanyAddress.City), "Berlin");
  EXPECT_EQ(o.Rows(1).Owner(), &o);
  EXPECT_FALSE(o.Rows(1).IsSEPAPayment);
  EXPECT_EQ(S8(o.Rows(1).TargetBankAccount.BankCountryCode), "CZ");
  EXPECT_EQ(S8(HBDParamStr(o.Rows(1).UserFields(), u"MsgForReceiver", u"")), "hi");
  EXPECT_DOUBLE_EQ(o.TotalAmount(), 10.5);
  EXPECT_THROW(o.Rows(2), EListError);
}

// A row's fields are looked up as the document's own lookups find them:
// without regard to case, the first of several children of a name wins,
// whatever kind of node it is.
TEST(HBDExchange, OrderRowFieldsFirstMatchWithoutCase) {
  TZvHBDPaymentOrder o;
  o.LoadFromXML(Doc(
      "<O><Rows>"
      "<Row><POSITION>3</POSITION><Position>4</Position><amount>1.5</amount><Amount>2</Amount>"
      "<?VarSymbol pi?><VarSymbol>77</VarSymbol><DueDate>2024013</DueDate>"
      "<targetcompany><NAME>a</NAME><Name>b</Name></targetcompany><TargetCompany><Name>c</Name></TargetCompany>"
      "<userfields><X>1</X><x>2</x></userfields></Row>"
      "<!-- a comment is a row too -->"
      "<Row/></Rows></O>"));
  ASSERT_EQ(o.RowCount(), 3);
  const TZvHBDPaymentOrderRow& r = o.Rows(0);
  EXPECT_EQ(r.Position, 3);
  EXPECT_DOUBLE_EQ(r.Amount, 1.5);
  EXPECT_EQ(S8(r.VarSymbol), "");
  EXPECT_EQ(S8(r.DueDateText), "2024013");
  EXPECT_EQ(r.DueDate, 0);
  EXPECT_TRUE(r.HasTargetCompany);
  EXPECT_EQ(S8(r.TargetCompanyName), "a");
  EXPECT_EQ(S8(HBDParamStr(o.Rows(0).UserFields(), u"X", u"")), "1");
  EXPECT_FALSE(o.Rows(1).HasTargetCompany);
  EXPECT_EQ(o.Rows(2).Position, 0);
}

// A row due the day the row before is keeps that day; a row whose date
// differs, is blank, missing or unreadable after one that was read gets its
// own, on the tree's road and on the bytes' road alike.
TEST(HBDExchange, OrderRowsDueDatesOfTheirOwn) {
  const char* const dates[] = {"20240603", "20240603", "20240604", "", nullptr, "20240604", "2024-06-04",
                               "20240604", " 20240604", "20240230", "20240229"};
  std::string xml = "<O><Rows>";
  for (const char* d : dates)
    xml += d ? std::string("<Row><DueDate>") + d + "</DueDate></Row>" : std::string("<Row><Position>1</Position></Row>");
  xml += "</Rows></O>";
  auto day = [](Word y, Word m, Word d) {
    TDateTime v = 0;
    EXPECT_TRUE(TryEncodeDate(y, m, d, v));
    return v;
  };
  const TDateTime june3 = day(2024, 6, 3), june4 = day(2024, 6, 4), none = ZvStrToDate(u"");
  // A date with blanks around it is that date.
  const TDateTime want[] = {june3, june3, june4, none, 0, june4, none, june4, june4, none, day(2024, 2, 29)};
  TZvHBDPaymentOrder tree, bytes;
  tree.LoadFromXML(Doc(xml));
  bytes.LoadFromBuffer(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), true);
  for (TZvHBDPaymentOrder* o : {&tree, &bytes}) {
    ASSERT_EQ(o->RowCount(), static_cast<int>(std::size(dates)));
    for (int i = 0; i < o->RowCount(); ++i) EXPECT_EQ(o->Rows(i).DueDate, want[i]) << i << (o == &tree ? " tree" : " bytes");
  }
}

// Rows read while the document loads (and dropped from its tree) give the
// order that reading the whole tree gives, also where the row-by-row
// reading has to give way to it.
TEST(HBDExchange, OrderRowsReadWhileLoadingAsFromTheTree) {
  auto describe = [](TZvHBDPaymentOrder& o) {
    std::string r = S8(o.CompanyName) + ":";
    for (int i = 0; i < o.RowCount(); ++i)
      r += " " + std::to_string(o.Rows(i).Position) + "/" + S8(o.Rows(i).TargetCompanyName) + "/" +
           S8(HBDParamStr(o.Rows(i).UserFields(), u"U", u""));
    return r;
  };
  const std::string row2 = "<Row><Position>2</Position><TargetCompany><Name>b</Name></TargetCompany></Row>";
  const std::string cases[] = {
      "<O><Rows><Row><Position>1</Position></Row>" + row2 + "</Rows><CompanyName>F</CompanyName></O>",
      "<O><rows><Row><Position>1</Position><UserFields><U>u</U></UserFields></Row>" + row2 + "</rows></O>",
      // a comment is a row of its own, in its place
      "<O><Rows><Row><Position>1</Position></Row><!--c-->" + row2 + "</Rows></O>",
      "<O><Rows><?pi x?><Row><Position>1</Position></Row>" + row2 + "</Rows></O>",
      // the first node named Rows is the list, whatever it is
      "<O><?Rows x?><Rows><Row><Position>1</Position></Row></Rows></O>",
      "<O><Rows/><Rows>" + row2 + "</Rows></O>",
      "<O><Rows>" + row2 + "</Rows><Rows><Row><Position>3</Position></Row></Rows></O>",
      // without a Rows element the document element's children are the rows
      "<O><Row><Position>1</Position></Row>" + row2 + "</O>",
      "<Rows>" + row2 + "<Rows>" + row2 + "</Rows></Rows>",
      "<O><X><Rows>" + row2 + "</Rows></X></O>",
  };
  for (const std::string& xml : cases) {
    TZvHBDPaymentOrder whole;
    whole.LoadFromXML(Doc(xml));
    TZvHBDPaymentOrder read;
    read.LoadFromBuffer(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), true);
    read.LoadFromXML(read.XML());
    EXPECT_EQ(describe(read), describe(whole)) << xml;
  }
  // The rows read are out of the tree; the header stays.
  const std::string& xml = cases[0];
  TZvHBDPaymentOrder o;
  o.LoadFromBuffer(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), true);
  EXPECT_EQ(o.RowCount(), 2);
  IRef<IZvXMLDOMDocument> rows = o.XML()->Clone();
  ASSERT_TRUE(rows->OpenElement(u"Rows"));
  EXPECT_EQ(rows->GetElementCount(), 0);
  EXPECT_EQ(S8(o.XML()->ReadAsString(u"CompanyName", u"")), "F");
}

namespace {
// An order loaded as the driver loads it, its rows read in parts of
// APartRows (SIZE_MAX: in one pass): the header document, every field of
// every row and the user fields, or what the load raised.
std::string LoadInParts(const std::string& xml, size_t APartRows) { return OrderReadInParts(xml, APartRows); }
// The default parts again when a test ends.
struct TPartRowsRestore {
  ~TPartRowsRestore() { TZvHBDPaymentOrder::SetPartRows(0); }
};
}  // namespace

// A row's IBAN is its own account's in its own bank's country, also where
// the row before pays the same account (or the same account in another
// country), on every road the rows are read.
TEST(HBDExchange, OrderRowsOfOneCreditorKeepTheirOwnIBAN) {
  const TPartRowsRestore restore;
  const std::pair<std::string, std::string> rows[] = {
      {"19-2000145399/0800", "CZ"}, {"19-2000145399/0800", "CZ"}, {"19-2000145399/0800", "SK"},
      {"19-2000145399/0800", "CZ"}, {"2000145399/0800", "CZ"},    {"DE89370400440532013000", "CZ"},
      {"DE89370400440532013000", "DE"}, {"", "CZ"}, {"", ""}, {"19-2000145399/0800", ""}};
  std::string xml = "<O><Rows>";
  for (int k = 0; k < 60; ++k)
    for (const auto& [account, country] : rows)
      xml += "<Row><TargetBankAccount>" + account + "</TargetBankAccount><CountryCode>" + country +
             "</CountryCode></Row>";
  xml += "</Rows></O>";
  for (size_t part : {size_t(0), size_t(3), SIZE_MAX}) {
    TZvHBDPaymentOrder::SetPartRows(part);
    TZvHBDPaymentOrder o;
    o.LoadFromBuffer(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), true);
    o.LoadFromXML(o.XML());
    ASSERT_EQ(o.RowCount(), 600);
    for (int i = 0; i < o.RowCount(); ++i) {
      const auto& [account, country] = rows[size_t(i) % std::size(rows)];
      const UnicodeString a = U16(account), c = U16(country);
      EXPECT_EQ(S8(o.Rows(i).TargetBankAccount.IBANCode), S8(HBDIsIBAN(a) ? a : HBDConvertToIBAN(a, c)))
          << part << " " << i;
    }
  }
}

// A large order's rows are read on several threads, each from a part of
// the bytes in a document of its own: the order and its document are those
// of one pass, in every form of bytes, and bytes the parts cannot be cut
// from (or that fail) are read in one pass, which names the fault as it
// always has.
TEST(HBDExchange, OrderRowsReadInPartsAsInOnePass) {
  const TPartRowsRestore restore;
  auto load = LoadInParts;
  // Rows with an attribute are read through the document, rows without one
  // from their bytes: both forms, with every case around them.
  std::string rowOpen;
  auto rows = [&rowOpen](int n, const std::string& AAt5 = "") {
    std::string s;
    for (int i = 1; i <= n; ++i) {
      if (i == 5 && !AAt5.empty()) {
        s += AAt5;
        continue;
      }
      s += rowOpen + "<Position>" + std::to_string(i) + "</Position><Amount>" + std::to_string(i) +
           ".25</Amount><Description>Faktura &amp; &#x17E; " + std::to_string(i) +
           "</Description><VarSymbol> 00" + std::to_string(i) +
           " </VarSymbol><DueDate>20240603</DueDate><TargetBankAccount>DE89370400440532013000</TargetBankAccount>"
           "<TargetCompany><Name>M\xC3\xBCller</Name></TargetCompany><UserFields><U>u" +
           std::to_string(i) + "</U></UserFields></Row>\r\n ";
      if (i % 4 == 0) s += "<Row/>";
    }
    return s;
  };
  const std::string head = "<O><CompanyName>F</CompanyName><Rows>";
  for (const char* open : {"<Row a=\"x>/y\">", "<Row>"}) {
    rowOpen = open;
    const std::string cases[] = {
        head + rows(9) + "</Rows><BankAccount><BankAccount>19-123/0800</BankAccount></BankAccount></O>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<O>\n <rows>\n" + rows(8) + "</rows>\n</O>\n",
        "<?xml version=\"1.0\"?><O><Rows>" + rows(7) + "</Rows><Rows>" + rows(3) + "</Rows></O>",
        head + rows(9, "<Row><Rows><Row><Position>77</Position></Row></Rows><Amount>x</Amount></Row>") + "</Rows></O>",
        head + rows(6, "<Row><Amount>0.001</Amount></Row>") + "</Rows></O>",
        // cut in one pass: another encoding, a comment, a CDATA section, a
        // processing instruction, text between rows, namespaces, a document type
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><O><Rows>" + rows(4) +
            "<Row><Description>\x9E</Description></Row></Rows></O>",
        head + rows(9, "<!-- a row -->") + "</Rows></O>",
        head + rows(9, "<Row><Description><![CDATA[<&>]]></Description></Row>") + "</Rows></O>",
        head + rows(9, "<?pi x?>") + "</Rows></O>",
        head + rows(9, "text") + "</Rows></O>",
        "<O xmlns=\"urn:x\"><Rows>" + rows(9) + "</Rows></O>",
        "<x:O xmlns:x=\"urn:x\"><Rows>" + rows(9) + "</Rows></x:O>",
        "<!DOCTYPE O [<!ATTLIST Row a CDATA \"d\">]><O><Rows>" + rows(9) + "</Rows></O>",
        "<O><Rows/><Rows>" + rows(9) + "</Rows></O>",
        "<O>" + rows(9) + "</O>",
        // faults in a later part
        head + rows(9, "<Row><Position>5</Posit></Row>") + "</Rows></O>",
        head + rows(9, "<Row><Description>\xC3</Description></Row>") + "</Rows></O>",
        head + rows(9) + "</Rows></O><O/>",
        head + rows(9) + "</Rows>",
    };
    for (const std::string& xml : cases) {
      const std::string one = load(xml, SIZE_MAX);
      for (size_t part : {size_t(1), size_t(2), size_t(5)}) EXPECT_EQ(load(xml, part), one) << part << " " << xml;
    }
  }
  // Orders damaged at random (a markup byte put in, or one taken out) read
  // as the one pass reads them, whatever the look through the bytes makes
  // of them.
  for (const char* open : {"<Row a=\"x>/y\">", "<Row>"}) {
    rowOpen = open;
    const std::string base = head + rows(12) + "</Rows><CompanyName>F</CompanyName></O>";
    const char marks[] = {'<', '>', '/', '"', '\'', '!', '?', '=', ' ', ':'};
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int k = 0; k < 80; ++k) {
      std::string xml = base;
      const size_t at = next() % xml.size();
      if (k % 2)
        xml.erase(at, 1);
      else
        xml.insert(at, 1, marks[next() % sizeof marks]);
      EXPECT_EQ(load(xml, 2), load(xml, SIZE_MAX)) << xml;
    }
  }
  // Without a setting, so many rows that the default parts are cut and
  // the rows are let go a few hundred a thread.
  for (const char* open : {"<Row a=\"x>/y\">", "<Row>"}) {
    rowOpen = open;
    std::string large = head;
    for (int k = 0; k < 420; ++k) large += rows(8);
    large += "</Rows></O>";
    EXPECT_EQ(load(large, 0), load(large, SIZE_MAX));
  }
}

// Rows of the plain form read from their bytes one after another: a row
// with the names of the row before in other places, in other cases, or
// holding other elements, and the rows like the others after it, read as
// the whole document gives them, in parts of every size.
TEST(HBDExchange, OrderRowsUnlikeTheRowBeforeAsInOnePass) {
  const TPartRowsRestore restore;
  auto plain = [](int i) {
    const std::string n = std::to_string(i);
    return "<Row><Position>" + n + "</Position><Amount>" + n + ".25</Amount><Description>Faktura " + n +
           "</Description><DueDate>20240603</DueDate><TargetBankAccount>DE89370400440532013000</TargetBankAccount>"
           "<TargetCompany><Name>M\xC3\xBCller " + n + "</Name></TargetCompany><UserFields><U>u" + n +
           "</U></UserFields></Row>";
  };
  const std::string unlike[] = {
      // the same names, other cases
      "<Row><POSITION>6</POSITION><Amount>6.25</Amount><description>D</description><DueDate>20240604</DueDate>"
      "<TargetBankAccount>1</TargetBankAccount><TargetCompany><NAME>N</NAME></TargetCompany><UserFields><u>x</u>"
      "</UserFields></Row>",
      // other names of the same lengths in the same places
      "<Row><Posizion>6</Posizion><Amoumt>6.25</Amoumt><Description>D</Description><DueDate>20240604</DueDate>"
      "<TargetBankAccount>1</TargetBankAccount><TargetCompany><City>C</City></TargetCompany><UserFields><V>x</V>"
      "</UserFields></Row>",
      // the same names in other places
      "<Row><Amount>6.25</Amount><Position>7</Position><Description>D</Description><DueDate>20240604</DueDate>"
      "<TargetCompany><Name>N</Name></TargetCompany><TargetBankAccount>1</TargetBankAccount><UserFields><U>x</U>"
      "</UserFields></Row>",
      // holding other elements, or none
      "<Row><Position>6</Position><Amount><Name>7</Name></Amount><Description>D</Description><DueDate>20240604"
      "</DueDate><TargetBankAccount>1</TargetBankAccount><TargetCompany/><UserFields><U>x</U></UserFields></Row>",
      "<Row><Position>6</Position><Amount>6.25</Amount><Description>D</Description><DueDate>20240604</DueDate>"
      "<TargetBankAccount>1</TargetBankAccount><TargetCompany><Name>N</Name><City>C</City></TargetCompany>"
      "<UserFields><U>x</U></UserFields></Row>",
      "<Row><Position>6</Position><Amount>6.25</Amount><Description>D</Description><DueDate>20240604</DueDate>"
      "<TargetBankAccount>1</TargetBankAccount><TargetCompany><Name>N</Name></TargetCompany><UserFields/></Row>",
      // the same names one after another, under other elements
      "<Row><Position>6</Position><Amount>6.25</Amount><Description>D</Description><DueDate>20240604</DueDate>"
      "<TargetBankAccount>1</TargetBankAccount><TargetCompany/><Name>N</Name><UserFields><U>x</U></UserFields></Row>",
  };
  for (const std::string& row : unlike) {
    std::string xml = "<O><CompanyName>F</CompanyName><Rows>";
    for (int i = 1; i <= 5; ++i) xml += plain(i);
    xml += row;
    for (int i = 7; i <= 12; ++i) xml += plain(i);
    xml += row + plain(13) + "</Rows></O>";
    const std::string one = OrderReadInParts(xml, SIZE_MAX);
    for (size_t part : {size_t(3), size_t(7), size_t(100)}) EXPECT_EQ(OrderReadInParts(xml, part), one) << part << " " << row;
  }
}

// Rows whose bytes are the row before's but for their texts, as most rows
// of an order are: every text changed in each way a text may change (made
// blank or made from blanks, longer, shorter, with references, characters
// of several bytes, '\r' or ']'), or the bytes between texts changed
// (blanks between elements, a text become an element, a name's case), and
// a row cut short: each read as the document reads it, on every road.
TEST(HBDExchange, OrderRowsLikeTheRowBeforeButForTheirTextsAsInOnePass) {
  const TPartRowsRestore restore;
  auto row = [](const std::string& APos, const std::string& AAmount, const std::string& ADesc,
                const std::string& AVs, const std::string& AName, const std::string& ABetween = "") {
    return "<Row><Position>" + APos + "</Position><Amount>" + AAmount + "</Amount><Description>" + ADesc +
           "</Description>" + ABetween + "<VarSymbol>" + AVs + "</VarSymbol><DueDate>20240603</DueDate>"
           "<TargetCompany><Name>" + AName + "</Name><City>Berlin</City></TargetCompany><UserFields><U>" + AVs +
           "</U></UserFields></Row>";
  };
  const std::string base = row("1", "100.25", "Faktura 1", "100000", "M\xC3\xBCller &amp; S\xC3\xB6hne");
  const std::string like[] = {
      row("2", "101.25", "Faktura 2", "100001", "M\xC3\xBCller &amp; S\xC3\xB6hne"),
      row("3", "7", "A much longer description of the third payment", "1", "N"),
      row("4", "  ", "Faktura 4", " \t\n ", "Name"),
      row("5", "5.5", " ", "&#32;", "&#x17E;&#382;&#x1F600; \xE2\x82\xAC"),
      row("6", "&#49;2.5", "a &lt;b&gt; &quot;c&apos;", "12", "x"),
      row("7", "1.5", "line\r\nend", "12", "x"),
      row("8", "1.5", "a]]>b", "12", "x"),
      row("9", "1.5", "a]b", "12", "x"),
      row("10", "1.5", "D", "12", "x", "\n  "),
      row("11", "1.5", "D", "<V>1</V>", "x"),
      "<Row><POSITION>12</POSITION>" + row("12", "1.5", "D", "12", "x").substr(28),
      row("13", "", "", "", ""),
      row("14", "1.5", "&bad;", "12", "x"),
      row("15", "1.5", "\xC3", "12", "x"),
      row("16", "1.5", "D", "100001", "x").insert(row("16", "1.5", "D", "100001", "x").size() - 6, "<W/>"),
  };
  for (const std::string& r : like) {
    for (const bool cut : {false, true}) {
      std::string xml = "<O><CompanyName>F</CompanyName><Rows>" + base + base + r + r + base + r;
      if (cut) xml += r.substr(0, r.size() / 2);
      xml += "</Rows></O>";
      const std::string one = OrderReadInParts(xml, SIZE_MAX);
      if (!cut) {
        EXPECT_EQ(OrderReadInParts(xml, SIZE_MAX, false), OrderReadWhole(xml)) << r;
      }
      for (size_t part : {size_t(2), size_t(3), size_t(100)})
        EXPECT_EQ(OrderReadInParts(xml, part), one) << part << " " << cut << " " << r;
    }
  }
}

// A row's amount read from its bytes as from its text: its value, its
// fault and the text the fault names.
TEST(HBDExchange, OrderRowAmountsFromBytesAsFromText) {
  const TPartRowsRestore restore;
  const char* const amounts[] = {"100.25", "0.004",   "12.345", "0.00", "1e1",  " 5",       "5 ",
                                 "&#49;2.5", "",      "12.",    ".5",   "-1.5", "1234567890123456", "999999999999.99"};
  std::string xml = "<O><Rows>";
  for (const char* a : amounts)
    xml += std::string("<Row><Position>1</Position><Amount>") + a + "</Amount><DueDate>20240603</DueDate></Row>";
  xml += "<Row><Position>1</Position><DueDate>20240603</DueDate></Row></Rows></O>";
  const std::string one = OrderReadInParts(xml, SIZE_MAX);
  for (size_t part : {size_t(2), size_t(100)}) EXPECT_EQ(OrderReadInParts(xml, part), one) << part;
  TZvHBDPaymentOrder o;
  TZvHBDPaymentOrder::SetPartRows(100);
  o.LoadFromBuffer(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), true);
  ASSERT_EQ(o.RowCount(), static_cast<int>(std::size(amounts)) + 1);
  EXPECT_DOUBLE_EQ(o.Rows(0).Amount, 100.25);
  EXPECT_EQ(o.Rows(0).AmountFault, TZvHBDPaymentOrderRow::afNone);
  EXPECT_EQ(o.Rows(1).AmountFault, TZvHBDPaymentOrderRow::afZero);
  EXPECT_EQ(S8(o.Rows(1).UnreadableAmount), "0.004");
  EXPECT_EQ(o.Rows(2).AmountFault, TZvHBDPaymentOrderRow::afTooManyDecimals);
  EXPECT_EQ(S8(o.Rows(2).UnreadableAmount), "12.345");
  EXPECT_EQ(o.Rows(std::size(amounts)).AmountFault, TZvHBDPaymentOrderRow::afMissing);
}

// Rows of the plain form a host writes are read from their own bytes
// without a document: every field as the document gives it (first child
// of a name without regard to case, blank text dropped, references read,
// user fields), and a row of any other form (attributes, text beside
// elements, '\r', ']', deep elements) read through its document instead,
// with the rows of the part read before it made again. Faults are the one
// pass's.
TEST(HBDExchange, OrderRowsReadFromTheirBytesAsFromTheirDocument) {
  const TPartRowsRestore restore;
  const std::string plain =
      "<Row><Position>7</Position><Amount>12.50</Amount><Description>Faktura &amp; &lt;&gt;&quot;&apos; "
      "&#x17E;&#382;&#x1F600; \xC5\xBE\xE2\x82\xAC\xF0\x9F\x98\x80\tz\nk</Description><VarSymbol> 0012 </VarSymbol>"
      "<ConstSymbolCode>0308</ConstSymbolCode><SpecSymbol></SpecSymbol><CurrencyCode>EUR</CurrencyCode>"
      "<CountryCode>DE</CountryCode><ForeignIssue>2</ForeignIssue><Urgent>1</Urgent><DueDate>20240603</DueDate>"
      "<TargetBankAccount>DE89370400440532013000</TargetBankAccount><TargetBankName>Bank</TargetBankName>"
      "<SwiftCode>DEUTDEFF</SwiftCode><TargetBankStreet>S</TargetBankStreet><TargetBankCity>C</TargetBankCity>"
      "<TargetBankPostCode>1</TargetBankPostCode><TargetBankCountry>DE</TargetBankCountry>"
      "<TargetCompany><Name>M\xC3\xBCller</Name><Street>Hauptstra\xC3\x9F" "e 5</Street><City>Berlin</City>"
      "<PostCode>10115</PostCode><Country>DE</Country></TargetCompany><PDocumentsDisplayNames>d"
      "</PDocumentsDisplayNames><SEPAPayment>1</SEPAPayment><PaymentType>2</PaymentType>"
      "<UserFields><U>u</U><u>second</u><V.a-1_>v</V.a-1_><W/></UserFields></Row>";
  const std::string cases[] = {
      plain,
      // names in other cases, the first of a name wins, blanks between
      // elements, blank text dropped (also where a reference makes it)
      "<Row>\n <position>3</position>\t<POSITION>4</POSITION><amount>1</amount><Amount>2</Amount>"
      "<Description> \n\t</Description><VarSymbol>&#32;&#x9;</VarSymbol><SpecSymbol>&#32;a</SpecSymbol>"
      "<targetcompany><NAME>a</NAME><Name>b</Name></targetcompany><TargetCompany><Name>c</Name></TargetCompany>"
      "<userfields><X>1</X><x>2</x><Y>  </Y></userfields><UserFields><Z>z</Z></UserFields>\n</Row>",
      // names that differ from a field's in one byte only, at its start, in
      // its middle or at its end, beside the field's in other cases
      "<Row><TargetBankAccounx>a</TargetBankAccounx><xargetBankAccount>b</xargetBankAccount>"
      "<TargetBank_ccount>c</TargetBank_ccount><TARGETBANKACCOUNT>d</TARGETBANKACCOUNT><Descriptio_>e</Descriptio_>"
      "<dESCRIPTION>f</dESCRIPTION><Urgen_>1</Urgen_><Currency-Code>x</Currency-Code><CurrencyCod3>y</CurrencyCod3></Row>",
      "<Row><Amoun_>1</Amoun_><aMOUNT>2</aMOUNT><DueDat_>x</DueDat_><Urgen>1</Urgen><Amount>3</Amount>"
      "<TargetCompany><Nam_>a</Nam_><cITY>c</cITY><Countr>x</Countr><COUNTRY>DE</COUNTRY><NAME>n</NAME>"
      "<Stree_>s</Stree_><sTREET>t</sTREET></TargetCompany></Row>",
      // numbers of every form the reading of a whole number takes or refuses
      "<Row><Position>0012</Position><ForeignIssue>+3</ForeignIssue><Urgent> 1</Urgent><PaymentType>$A</PaymentType></Row>",
      "<Row><Position>2147483648</Position><PaymentType>0x1F</PaymentType><Urgent>999999999</Urgent></Row>",
      "<Row><Position>-5</Position><Urgent>1a</Urgent><ForeignIssue>&#x31;2</ForeignIssue><PaymentType>9999999999</PaymentType></Row>",
      // empty elements, an element holding elements read as text, unknown
      // elements at any depth
      "<Row/>",
      "<Row><Description/><Amount><b>1</b></Amount><Other><a><b><c>deep</c></b></a></Other>"
      "<TargetCompany/><UserFields/></Row>",
      "<Row><TargetCompany>only text</TargetCompany><UserFields>text</UserFields><Amount>0.001</Amount></Row>",
      "<Row><Amount>abc</Amount><Position>x</Position><DueDate>2024-13-01</DueDate></Row>",
      // read through the document: attributes, blanks in tags, text beside
      // elements, '\r', ']', CDATA-like text, very deep elements, names
      // beyond ASCII
      "<Row a=\"1\"><Position>5</Position></Row>",
      "<Row><Position a='1'>5</Position></Row>",
      "<Row ><Position>5</Position ></Row>",
      "<Row>text<Position>5</Position></Row>",
      "<Row><Position>5</Position>text</Row>",
      "<Row><Description>a\r\nb\rc</Description></Row>",
      "<Row><Description>a]b]]c</Description></Row>",
      "<Row><TargetCompany>x<Name>n</Name></TargetCompany></Row>",
      "<Row><A><B><C><D><E><F><G><H><I>9</I></H></G></F></E></D></C></B></A><Position>5</Position></Row>",
      "<Row><Popis>p</Popis><P\xC5\x99\xC3\xADjemce>x</P\xC5\x99\xC3\xADjemce><Position>5</Position></Row>",
      // faults: the one pass names them
      "<Row><Position>5</Posit></Row>",
      "<Row><Description>\xC3</Description></Row>",
      "<Row><Description>\xED\xA0\x80</Description></Row>",
      "<Row><Description>\xEF\xBF\xBE</Description></Row>",
      "<Row><Description>a\x01</Description></Row>",
      "<Row><Description>&nbsp;</Description></Row>",
      "<Row><Description>&#0;</Description></Row>",
      "<Row><Description>&#xD800;</Description></Row>",
      "<Row><Description>&amp</Description></Row>",
      "<Row><Description>a]]>b</Description></Row>",
      "<Row><Description>a</Description>",
      "<Row><1a>x</1a></Row>",
      // a row's end tag's bytes in a comment, a section or an instruction,
      // a row inside a row, an end tag with a blank: the rows are not cut
      // there
      "<Row><Position>5</Position><!-- </Row> --></Row>",
      "<Row><Position>5</Position><!-- </Row> <Row/> --></Row>",
      "<Row><Description><![CDATA[a</Row>b]]></Description></Row>",
      "<Row><?pi </Row>?><Position>5</Position></Row>",
      "<Row><Row><Position>6</Position></Row><Position>5</Position></Row>",
      "<Row><Position>5</Position></Row ><Row><Position>6</Position></Row\n>",
      "<Row><Description>a</Row>",
  };
  const std::string head = "<O><CompanyName>F</CompanyName><Rows>\n";
  for (const std::string& c : cases) {
    // The case among rows of the plain form, in the first, a middle and the
    // last part.
    for (int at : {0, 3, 5}) {
      std::string xml = head;
      for (int i = 0; i < 6; ++i) xml += (i == at ? c : plain) + "\n";
      xml += "</Rows></O>";
      const std::string one = LoadInParts(xml, SIZE_MAX);
      for (size_t part : {size_t(1), size_t(2), size_t(4)})
        EXPECT_EQ(LoadInParts(xml, part), one) << part << " " << at << " " << c;
    }
  }
  // Bound to one processor, a large order's rows are read as the look
  // through the bytes finds them; a row of another form starts a part read
  // through a document, and the rows after it are read straight again.
  const TZvOnOneProcessor bound;
  ASSERT_TRUE(bound.Bound());
  for (const std::string& c : cases) {
    std::string xml = head;
    for (int i = 0; i < 700; ++i) xml += (i == 350 || i == 352 || i == 699 ? c : plain);
    xml += "</Rows></O>";
    ASSERT_GE(xml.size(), size_t(256) << 10);
    EXPECT_EQ(LoadInParts(xml, 0), LoadInParts(xml, SIZE_MAX)) << c;
  }
}

#include "StringList.h"
#include "uHBDUserFields.h"

TEST(HBDExchange, AutomaticRowsAndUserFieldRegistry) {
  EXPECT_TRUE(CFxHBDriverCommon::IsThereAutomaticPaymentType(
      Doc("<O><Rows><Row><PaymentType>1</PaymentType></Row><Row/></Rows></O>")));
  EXPECT_FALSE(CFxHBDriverCommon::IsThereAutomaticPaymentType(
      Doc("<O><Rows><Row><PaymentType>2</PaymentType></Row></Rows></O>")));
  EXPECT_FALSE(CFxHBDriverCommon::IsThereAutomaticPaymentType(Doc("<O><Rows/></O>")));
  EXPECT_FALSE(CFxHBDriverCommon::IsThereAutomaticPaymentType(Doc("<O/>")));

  TStringList fields;
  CFxHBDriverUserFields::AddPaymentOrderUserFieldName(fields, 7, u"MsgForReceiver");
  EXPECT_EQ(S8(CFxHBDriverUserFields::GetPaymentOrderUserFieldName(fields, 7)), "MsgForReceiver");
  EXPECT_EQ(S8(CFxHBDriverUserFields::GetPaymentOrderUserFieldName(fields, 8)), "");
  TZvHBDPaymentOrder o;
  o.LoadFromXML(Doc("<O><Rows><Row><UserFields><MsgForReceiver>hi</MsgForReceiver></UserFields></Row></Rows></O>"));
  UnicodeString v;
  EXPECT_TRUE(CFxHBDriverUserFields::GetUserFieldValue(o.Rows(0), u"MsgForReceiver", v));
  EXPECT_EQ(S8(v), "hi");
  EXPECT_FALSE(CFxHBDriverUserFields::GetUserFieldValue(o.Rows(0), u"Other", v));
}

// The host's answer is written as text without a document tree; it must be
// the very bytes the statement document is saved as, whatever the texts hold.
TEST(HBDExchange, StatementAnswerEqualsTheDocumentForm) {
  auto viaDocument = [](TZvHBDBankStatement* st) {
    IRef<IZvXMLDOMDocument> d = ZvCreateXMLDOMDocument();
    d->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
    if (st) st->SaveToXML(d);
    TBytes b;
    d->SaveToBytes(b, 1200);
    return b;
  };
  auto viaText = [](TZvHBDBankStatement* st) {
    TBytes b;
    HBDWriteStatementAnswer(st, b);
    return b;
  };
  EXPECT_EQ(viaText(nullptr), viaDocument(nullptr));

  TZvHBDBankStatement st;
  EXPECT_EQ(viaText(&st), viaDocument(&st));  // no rows: an empty "Rows"
  st.DocDate = 45322;
  st.ExternalNumber = u"45";
  const UnicodeString texts[] = {u"", u"Tom & Jerry <s.r.o.>", u"\"quoted\" 'single'", u"line\r\nbreak\nlone\rCR",
                                 u"tab\there\x01\u0081\u0098", u"Příliš žluťoučký kůň \U0001F600", u"]]> &amp;"};
  int i = 0;
  for (const UnicodeString& t : texts) {
    TZvHBDBankStatementRow& r = st.AddRow();
    r.DocDate = 45322 + i;
    r.Credit = i % 2 == 0;
    r.Amount = 12.5 * i;
    r.TAmount = i % 3 ? 1.01 : 0;
    r.LocalAmount = i % 2 ? 7 : 0;
    r.CurrencyCode = u"CZK";
    r.SetVarSymbol(t);
    r.OwnBankAccount = i % 2 ? t : UnicodeString();
    r.BankAccount = t;
    r.SpecSymbol = t;
    r.ConstSymbolCode = u"0308";
    r.Description = t + t;
    r.ExternalNumber = i;
    r.LegalSeqNumber = -i;
    r.IBANCode = t;
    r.FirmName = t;
    ++i;
  }
  // Large enough for the text to go out in several pieces.
  for (int k = 0; k < 3000; ++k) st.AddRow().Description = u"Platba " + IntToStr(k);
  st.AddRow().Description = UnicodeString(40000, u'&');  // one text larger than a piece
  const TBytes a = viaText(&st), b = viaDocument(&st);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
}

// The answer the host fetches is counted first and then written straight
// into the host's buffer: the count and the bytes written in place (or in
// pieces, into a buffer at an odd address or a short one) must be those of
// the written text, whatever the texts hold.
TEST(HBDExchange, StatementAnswerCountedAndWrittenInPlace) {
  auto st = std::make_unique<TZvHBDBankStatement>();
  st->DocDate = 45322;
  const UnicodeString texts[] = {u"", u"Tom & Jerry <s.r.o.>", u"\"quoted\" 'single'", u"line\r\nbreak\nlone\rCR",
                                 u"tab\there\x01\u0081\u0098", u"Příliš žluťoučký kůň \U0001F600",
                                 UnicodeString(40000, u'&')};
  int i = 0;
  for (const UnicodeString& t : texts) {
    TZvHBDBankStatementRow& r = st->AddRow();
    r.DocDate = i < 3 ? 45322 : 45322 + i;  // a date shared by rows, then dates of their own
    r.Amount = -1234.5 * i;
    r.TAmount = i % 3 ? 0.07 : 0;
    r.CurrencyCode = u"CZK";
    r.SetVarSymbol(t);
    r.OwnBankAccount = t;
    r.Description = t + t;
    r.ExternalNumber = -i;
    r.LegalSeqNumber = 2147483647 - i;
    r.FirmName = t;
    ++i;
  }
  TBytes expected;
  HBDWriteStatementAnswer(st.get(), expected);
  const TZvHBDStatementAnswer answer(std::move(st));
  ASSERT_EQ(answer.Size(), expected.size());
  std::vector<uint8_t> buf(expected.size() + 1);
  for (size_t at : {0, 1}) {
    EXPECT_EQ(answer.CopyTo(buf.data() + at, expected.size()), expected.size()) << at;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin() + at)) << at;
  }
  EXPECT_EQ(answer.CopyTo(buf.data(), 1001), 1001u);
  EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 1001, buf.begin()));
}

namespace {
// The statement's answer counted and written in blocks of ABlockRows rows
// (on several threads from AParallelFrom bytes, each writing blocks of
// AShareChars characters or more) is the very text of the serial writer.
void ExpectAnswerInBlocksAsSerial(std::unique_ptr<TZvHBDBankStatement> AStatement, size_t ABlockRows,
                                  size_t AShareChars = TZvHBDAnswerBlocking{}.ShareChars,
                                  size_t AParallelFrom = 0) {
  TBytes expected;
  HBDWriteStatementAnswer(AStatement.get(), expected);
  const TZvHBDStatementAnswer answer(std::move(AStatement),
                                     TZvHBDAnswerBlocking{ABlockRows, AParallelFrom, AShareChars});
  ASSERT_EQ(answer.Size(), expected.size());
  std::vector<uint8_t> buf(expected.size());
  ASSERT_EQ(answer.CopyTo(buf.data(), buf.size()), buf.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin()));
}
}  // namespace

// The row writer of a large answer copies a text as it stands only where
// it holds nothing to escape or drop, testing the text several characters
// at once: each such character, at each place of a text of seventeen, must
// come out as the serial writer writes it (and its near neighbours, which
// go as they are, too).
TEST(HBDExchange, StatementAnswerLooksAtEveryPlaceOfAText) {
  const Char marked[] = {0x00, 0x09, 0x1F, u'"', u'&', u'\'', u'<', u'>', 0x80, 0x85, 0x9F};
  const Char plain[] = {0x20, 0x21, 0x25, 0x28, 0x3B, 0x3D, 0x3F, 0x7F, 0xA0, 0x7E, 0xFFFD};
  auto st = std::make_unique<TZvHBDBankStatement>();
  for (const auto* set : {&marked, &plain})
    for (Char c : *set)
      for (size_t at = 0; at < 17; ++at) {
        TZvHBDBankStatementRow& r = st->AddRow();
        r.Amount = 1;
        r.Description = UnicodeString(17, u'x');
        r.Description[at] = c;
        r.FirmName = r.Description.substr(0, at + 1);
      }
  ExpectAnswerInBlocksAsSerial(std::move(st), 16);
}

// The answer's rows are written straight from their packed bytes, a text
// widened several characters at a time up to its last character and no
// further: texts of every length up to a few blocks of sixteen, narrow and
// wide, each in a row of its own and again in the row after it (where the
// packed row takes it from the row before), must come out as the serial
// writer writes them, in blocks of a few rows, in one block in place, into
// a buffer just long enough, and with the process bound to one processor.
TEST(HBDExchange, StatementAnswerTextsOfEveryLength) {
  auto make = [] {
    auto st = std::make_unique<TZvHBDBankStatement>();
    for (Char wide : {Char(0), Char(0x159)})
      for (size_t n = 0; n <= 49; ++n) {
        UnicodeString text;
        for (size_t k = 0; k < n; ++k) text += static_cast<Char>(u'a' + k % 26);
        if (wide && n > 0) text[n / 2] = wide;
        for (int again = 0; again < 2; ++again) {
          TZvHBDBankStatementRow& r = st->AddRow();
          r.DocDate = 45322;
          r.Amount = static_cast<double>(n) + 0.5;
          r.TAmount = again ? r.Amount : 0;
          r.CurrencyCode = text.substr(0, std::min<size_t>(n, 3));
          r.Description = text;
          r.OwnBankAccount = again ? text : UnicodeString();
          r.FirmName = text + text;
          r.ExternalNumber = static_cast<int32_t>(n);
        }
      }
    return st;
  };
  TBytes expected;
  HBDWriteStatementAnswer(make().get(), expected);
  const size_t n = expected.size();
  auto check = [&](const TZvHBDAnswerBlocking& ABlocking, const char* AWay) {
    const TZvHBDStatementAnswer answer(make(), ABlocking);
    ASSERT_EQ(answer.Size(), n) << AWay;
    std::vector<uint8_t> buf(n + 1, 0xCC);
    EXPECT_EQ(answer.CopyTo(buf.data(), n), n) << AWay;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin())) << AWay;
    EXPECT_EQ(buf[n], 0xCC) << AWay;
  };
  check({1, 0}, "blocks of one row");
  check({5, 0}, "blocks of five rows");
  check({}, "one block");
  const TZvOnOneProcessor bound;
  ASSERT_TRUE(bound.Bound());
  check({3, 0}, "blocks of three rows on one processor");
}

// A packed row leaves out a text the row before holds, and narrows a text
// whose characters all fit a byte, both tested several characters at once
// and the last few by overlapping the ones before: a text of every length
// up to a few blocks, followed by one that differs from it at a single
// place (a plain character, one to escape, one beyond a byte), must come
// out as the serial writer writes it, in blocks of a few rows and in one.
TEST(HBDExchange, StatementAnswerTextsDifferingAtOnePlace) {
  auto make = [] {
    auto st = std::make_unique<TZvHBDBankStatement>();
    for (size_t n = 1; n <= 35; ++n)
      for (Char c : {Char(u'b'), Char(u'&'), Char(0x9F), Char(0x100), Char(0x159)})
        for (size_t at = 0; at < n; ++at) {
          UnicodeString text;
          for (size_t k = 0; k < n; ++k) text += static_cast<Char>(u'a' + k % 7);
          for (int changed = 0; changed < 2; ++changed) {
            TZvHBDBankStatementRow& r = st->AddRow();
            r.Amount = 1;
            if (changed) text[at] = c;
            r.CurrencyCode = text;
            r.BankAccount = text.substr(0, at + 1);
            r.Description = text;
          }
        }
    return st;
  };
  for (size_t rows : {size_t(3), size_t(4096)}) ExpectAnswerInBlocksAsSerial(make(), rows);
  // Blocks of three rows written each alone, a few following each other
  // to a writer, or all by one writer (the answer too small for threads).
  for (size_t share : {size_t(1), size_t(2000)}) ExpectAnswerInBlocksAsSerial(make(), 3, share);
  ExpectAnswerInBlocksAsSerial(make(), 3, 1, SIZE_MAX);
}

// The count of a large answer takes an amount's length without writing
// it: every form of amount must count as many characters as it writes.
TEST(HBDExchange, StatementAnswerCountsEveryFormOfAmount) {
  const double amounts[] = {0,     0.004,  -0.004, 0.005, 0.01,     0.1,    0.07,          0.5,
                            1,     -1,     9.99,   10,    10.1,     99.5,   100,           123456.78,
                            -0.01, -10.05, 1e6,    1e9,   4294967295.99, 4294967296.01, 9999999999999.99,
                            -9999999999999.99};
  // And the whole parts on either side of each power of ten.
  std::vector<double> all(std::begin(amounts), std::end(amounts));
  for (double p = 10; p < 1e13; p *= 10)
    for (double a : {p - 1, p, p - 0.5, p + 0.25, p / 10 - 0.01}) all.push_back(a);
  all.push_back(9999999999999);
  auto st = std::make_unique<TZvHBDBankStatement>();
  for (double a : all) {
    TZvHBDBankStatementRow& r = st->AddRow();
    r.Amount = a;
    r.TAmount = -a;
    r.LocalAmount = a / 3;
  }
  ExpectAnswerInBlocksAsSerial(std::move(st), 5);
}

// A large answer is counted and written in blocks of rows on several
// threads, each block into its own place: cut in blocks of a few rows it
// must be the very text of the serial writer, whole and for short buffers,
// and an amount it cannot carry must raise what the serial count raises.
TEST(HBDExchange, StatementAnswerWrittenInBlocks) {
  auto make = [](int ABadRow) {
    auto st = std::make_unique<TZvHBDBankStatement>();
    st->DocDate = 45322;
    st->ExternalNumber = u"7";
    for (int i = 0; i < 50; ++i) {
      TZvHBDBankStatementRow& r = st->AddRow();
      r.DocDate = 45322 + i / 7;  // the date changes inside blocks and across them
      r.Credit = i % 2 == 0;
      r.Amount = -1.25 * i;
      r.TAmount = i % 3 ? 0.07 : 0;
      r.LocalAmount = i % 4 ? 0 : 1e6 + i;
      r.CurrencyCode = u"CZK";
      r.SetVarSymbol(IntToStr(1000 + i));
      r.OwnBankAccount = i % 2 ? u"123-456/0800" : u"";
      r.Description = i % 5 ? UnicodeString(static_cast<size_t>(i) * 37, u'x') : u"Tom & Jerry <s.r.o.>\x01\r\n";
      // Quotes, a C1 character the answer keeps and one it drops: each row
      // whose texts hold any such character is written as the serial writer writes it.
      if (i % 5 == 3) r.BankAccount = i % 2 ? u"\"a'\u0085" : u"b\u0081\u009F";
      r.ExternalNumber = -i;
      r.LegalSeqNumber = i;
      r.FirmName = u"Příliš žluťoučký kůň";
      if (i == ABadRow || i == ABadRow + 20) r.TAmount = 1e15;
    }
    return st;
  };
  TBytes expected;
  HBDWriteStatementAnswer(make(-100).get(), expected);
  const size_t n = expected.size();
  // Blocks of one row, uneven ones, one short last block, a single block;
  // the last written serially after a count in blocks.
  const TZvHBDAnswerBlocking blockings[] = {{1, 0}, {3, 0}, {7, 0}, {49, 0}, {50, 0}, {3, n + 1}};
  for (const TZvHBDAnswerBlocking& b : blockings) {
    const TZvHBDStatementAnswer answer(make(-100), b);
    ASSERT_EQ(answer.Size(), n) << b.BlockRows;
    std::vector<uint8_t> buf(n + 3);
    for (size_t at : {0, 1}) {  // an odd address takes the piecewise path
      std::fill(buf.begin(), buf.end(), uint8_t{0xCC});
      EXPECT_EQ(answer.CopyTo(buf.data() + at, n), n) << b.BlockRows << " " << at;
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin() + static_cast<ptrdiff_t>(at)))
          << b.BlockRows << " " << at;
      EXPECT_EQ(buf[n + at], 0xCC) << b.BlockRows << " " << at;  // nothing past the answer
    }
    for (size_t capacity : {size_t{1}, size_t{1001}, n - 1}) {
      std::fill(buf.begin(), buf.end(), uint8_t{0xCC});
      EXPECT_EQ(answer.CopyTo(buf.data(), capacity), capacity) << b.BlockRows;
      EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + static_cast<ptrdiff_t>(capacity), buf.begin()))
          << b.BlockRows << " " << capacity;
      EXPECT_EQ(buf[capacity], 0xCC) << b.BlockRows << " " << capacity;
    }
  }

  // Amounts out of range in a late block (and in one later still).
  UnicodeString serial;
  try {
    TZvHBDStatementAnswer answer(make(29));
  } catch (const EConvertError& e) {
    serial = e.Message();
  }
  ASSERT_FALSE(serial.empty());
  for (size_t rows : {1, 3, 7}) EXPECT_RAISES(TZvHBDStatementAnswer(make(29), {rows, 0}), EConvertError, serial);
}
