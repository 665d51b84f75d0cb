// MT940 reading: the tokenizer and field readers, statement filling, the
// ČSOB sub-field parser and the receive path through the driver.
#include <sys/resource.h>

#include <fstream>
#include <limits>

#include "DateUtils.h"
#include "FileSupport.h"
#include "TestSupport.h"
#include "iLocalization.h"
#include "uHBDBanks.h"
#include "uHBDExports.h"
#include "uHBDFiles.h"
#include "uHBDObj.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uMixFunc.h"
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
  using TZvCustomDelimitedMT940Parser::SplitDetailsText;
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
  EXPECT_EQ(st.S.Rows(0).ExternalNumber, 45);  // also a row without details

  Statement st2;
  st2.Read(u":20:X\r\n:28C:12\r\n");  // without the sequence number
  EXPECT_EQ(st2.S.ExternalNumber, u"12");
  for (const char16_t* line : {u":28C:/001", u":28C:A1/1", u":28C:"}) {
    Statement st4;
    st4.Read(u":20:X\r\n" + UnicodeString(line) + u"\r\n");
    EXPECT_EQ(st4.S.ExternalNumber, u"0") << S8(line);
  }

  Statement st3;  // two statements with different numbers: no common number
  st3.Read(u":20:A\r\n:28C:45/1\r\n:61:230315C1,00\r\n:86:111\r\n-}\r\n:20:B\r\n:28C:46/1\r\n:61:230315C2,00\r\n:86:111\r\n");
  EXPECT_EQ(st3.S.ExternalNumber, u"");
  ASSERT_EQ(st3.S.RowCount(), 2);
  EXPECT_EQ(st3.S.Rows(0).ExternalNumber, 45);
  EXPECT_EQ(st3.S.Rows(1).ExternalNumber, 46);
}

// Field 61 as SWIFT writes it: value date, an optional entry date (digits
// or four blanks), the mark, an optional funds code, the amount.
TEST(MT940, TransactionLineForms) {
  struct Case {
    const char16_t* Line;
    bool Credit;
    double Amount;
    int BookDay;  // of March 2024
  };
  const Case cases[] = {
      {u":61:2403120311C100,00NTRFNONREF", true, 100.00, 11},
      {u":61:240312C100,00NTRFNONREF", true, 100.00, 12},
      {u":61:240312    C100,00NTRFNONREF", true, 100.00, 12},
      {u":61:240312    RD7,5NTRF", true, 7.50, 12},
      {u":61:2403120311D0,01NCHG", false, 0.01, 11},
      {u":61:240312RC12,00NTRF", false, 12.00, 12},
      {u":61:240312RD12,00NTRF", true, 12.00, 12},
      {u":61:240312CE250,00NTRF", true, 250.00, 12},   // funds code E
      {u":61:240312RCD3,00NTRF", false, 3.00, 12},     // funds code D after RC
      {u":61:240312D1,NTRF", false, 1.00, 12},
      {u":61:240312C2,50  ", true, 2.50, 12},          // the line ends after the amount
      {u":61:240312C2,50//B1", true, 2.50, 12},        // the bank's reference right after it
  };
  for (const Case& c : cases) {
    Statement st;
    st.Read(u":20:X\r\n" + UnicodeString(c.Line) + u"\r\n");
    ASSERT_EQ(st.S.RowCount(), 1) << S8(c.Line);
    EXPECT_EQ(st.S.Rows(0).Credit, c.Credit) << S8(c.Line);
    EXPECT_DOUBLE_EQ(st.S.Rows(0).Amount, c.Amount) << S8(c.Line);
    EXPECT_DOUBLE_EQ(st.S.Rows(0).TAmount, c.Amount) << S8(c.Line);
    EXPECT_EQ(st.P->fItemDate, EncodeDate(2024, 3, 12)) << S8(c.Line);
    EXPECT_EQ(st.P->fBookDate, EncodeDate(2024, 3, Word(c.BookDay))) << S8(c.Line);
  }
  // The entry date has no year: across the year's end it is the nearer one.
  const struct {
    const char16_t* Line;
    TDateTime Book;
  } yearEnds[] = {
      {u":61:2312310102C5,00NTRF", EncodeDate(2024, 1, 2)},
      {u":61:2401021231D5,00NTRF", EncodeDate(2023, 12, 31)},
      {u":61:2312011231C5,00NTRF", EncodeDate(2023, 12, 31)},
      {u":61:2401310102C5,00NTRF", EncodeDate(2024, 1, 2)},
      {u":61:2311300102C5,00NTRF", EncodeDate(2024, 1, 2)},
      {u":61:2407010102C5,00NTRF", EncodeDate(2024, 1, 2)},  // half a year before: as written
      {u":61:2406300105C5,00NTRF", EncodeDate(2024, 1, 5)},
  };
  for (const auto& c : yearEnds) {
    Statement st;
    st.Read(u":20:X\r\n" + UnicodeString(c.Line) + u"\r\n");
    ASSERT_EQ(st.S.RowCount(), 1) << S8(c.Line);
    EXPECT_EQ(st.P->fBookDate, c.Book) << S8(c.Line);
  }
}

// Whatever cannot be read whole refuses the statement with the structure
// error and a reason that names what the file holds; nothing is read as 0
// and no row is dropped.
TEST(MT940, StructureErrors) {
  const UnicodeString E = u"Chybná struktura souboru:\r\n";
  struct Case {
    const char16_t* Text;
    UnicodeString Reason;
  };
  const Case cases[] = {
      {u"-}\r\n:20:X\r\n", u"Konec výpisu je uveden před hlavičkou výpisu."},
      {u":25:0300/1\r\n:61:240312C1,00\r\n:86:111\r\n:20:X\r\n",
       u"Pohyb (pole :61:) je uveden před hlavičkou výpisu."},
      {u":20:X\r\n:61:240312C1,00\r\n-}\r\n:61:240312C2,00\r\n",
       u"Pohyb (pole :61:) je uveden před hlavičkou výpisu."},
      // The amount broken onto the next line.
      {u":20:X\r\n:61:1811261126CR\r\n30,00N062NONREF\r\n", u"V řádku \":61:1811261126CR\" chybí částka."},
      {u":20:X\r\n:61:240312CNTRF\r\n", u"V řádku \":61:240312CNTRF\" chybí částka."},
      {u":20:X\r\n:61:240312C100.50NTRF\r\n", u"V řádku \":61:240312C100.50NTRF\" nelze přečíst částku."},
      {u":20:X\r\n:61:240312 C100,00NTRF\r\n",
       u"V řádku \":61:240312 C100,00NTRF\" chybí označení pohybu (C, D, RC nebo RD)."},
      {u":20:X\r\n:61:240312R100,00NTRF\r\n",
       u"V řádku \":61:240312R100,00NTRF\" chybí označení pohybu (C, D, RC nebo RD)."},
      {u":20:X\r\n:61:240230C1,00\r\n", u"Neplatné datum \"240230\" v poli :61:."},
      {u":20:X\r\n:61:2403122201C1,00\r\n", u"Neplatné datum \"2201\" v poli :61:."},
      {u":20:X\r\n:61:2403\r\n", u"Neplatné datum \"2403\" v poli :61:."},
      {u":20:X\r\n:61:24AB12C1,00\r\n", u"Neplatné datum \"24AB12\" v poli :61:."},
      {u":20:X\r\n:64:C241322CZK1,00\r\n", u"Neplatné datum \"241322\" v poli :64:."},
      {u":20:X\r\n:64:C\r\n", u"Neplatné datum \"\" v poli :64:."},
      {u":20:X\r\n:60F:C240130\r\n", u"V řádku \":60F:C240130\" chybí měna počátečního zůstatku."},
  };
  for (const Case& c : cases) {
    Statement st;
    EXPECT_RAISES(st.Read(c.Text), Exception, E + c.Reason);
  }
  try {
    Statement st;
    st.Read(u":20:X\r\n:61:2403\r\n");
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), u"Exception");  // the platform's plain failure, no assertion
  }
  // A long line is quoted cut.
  Statement longLine;
  EXPECT_RAISES(longLine.Read(u":20:X\r\n:61:240312C" + UnicodeString(200, u'N') + u"\r\n"), Exception,
                E + u"V řádku \":61:240312C" + UnicodeString(69, u'N') + u"...\" chybí částka.");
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
  // The form is the account's parts joined, without the zeros and then the
  // hyphens in front: blanks, a hyphen inside the number, no bank code, a
  // number longer than ten digits, a blank text and Czech IBANs.
  const struct {
    const char16_t* Account;
    const char16_t* Form;
  } cases[] = {
      {u"414003/0300", u"0000414003/0300"},
      {u"1/0300", u"0000000001/0300"},
      {u"1234567890/0300", u"1234567890/0300"},
      {u"12345678901/0300", u"1-2345678901/0300"},
      {u"0000000000/0000", u"0000000000/0000"},
      {u"/0300", u"0000000000/0300"},
      {u"123/030", u"0000000123/0030"},
      {u"123/03001", u"0000000123/0300"},
      {u"12a/0300", u"000000012a/0300"},
      {u"19 - 2000145399 / 0800", u"19-2000145399/0800"},
      {u"123-456/0800", u"0000123456/0800"},
      {u"000019-0000000123/0100", u"19-0000000123/0100"},
      {u"2000145399", u"2000145399/0000"},
      {u"1234567890123/0300", u"123-4567890123/0300"},
      {u"", u"/"},
      {u"   ", u"/"},
      {u"CZ6508000000192000145399", u"19-2000145399/0800"},
      {u"SK3112000000198742637541", u"19-8742637541/1200"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(c.Account), c.Form) << StringToUTF8(c.Account);
    UnicodeString prefix, number, bank;
    ZvSplitBankAccount(c.Account, prefix, number, bank);
    UnicodeString joined = prefix + u"-" + number + u"/" + bank;
    joined.erase(0, std::min(joined.find_first_not_of(u'0'), joined.size()));
    joined.erase(0, std::min(joined.find_first_not_of(u'-'), joined.size()));
    EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(c.Account), joined) << StringToUTF8(c.Account);
  }
}

// The usual counter-account "digits/four digits" is told at every length
// and with one character out of place anywhere: a character next to the
// digits, one whose low byte is a digit, a wide digit, the slash and a
// blank. Where the form is not the usual one, the account's parts are
// joined as for any other.
TEST(MT940, UsualAccountFormAtEveryLengthAndPlace) {
  auto joined = [](const UnicodeString& AAccount) {
    Char parts[22];
    UnicodeString form(parts, ZvJoinNationalAccountParts(AAccount, parts));
    form.erase(0, std::min(form.find_first_not_of(u'0'), form.size()));
    form.erase(0, std::min(form.find_first_not_of(u'-'), form.size()));
    return form;
  };
  const Char kOutOfPlace[] = {u'/', u':', u' ', u'\u0130', u'\u0139', u'\u3030', u'\uFF10', u'\u002F' + 0x100};
  for (size_t digits = 1; digits <= 10; ++digits) {
    UnicodeString account;
    for (size_t k = 0; k < digits; ++k) account += static_cast<Char>(u'1' + (k % 9));
    account += u"/0309";
    const UnicodeString padded = UnicodeString(10 - digits, u'0') + account;
    EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(account), padded) << StringToUTF8(account);
    for (size_t at = 0; at < account.size(); ++at) {
      if (at == digits) continue;
      for (const Char c : kOutOfPlace) {
        UnicodeString changed = account;
        changed[at] = c;
        EXPECT_EQ(TZvCustomMT940Parser::FormatBankAccount(changed), joined(changed))
            << digits << " digits, U+" << std::hex << unsigned(c) << " at " << std::dec << at;
      }
    }
  }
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

// Field 86 ends before the message's end and the next message's header,
// which are no text of its, and the statement's own information after its
// balances is no row's details: the row before stays without details, in
// its statement.
TEST(MT940, DetailsEndWhereTheMessageOrItsBalancesDo) {
  const UnicodeString header = u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n";
  Statement st;
  st.Read(header + u":20:A\r\n:25:0300/1234567890\r\n:28C:7/1\r\n:60F:C240130CZK1,00\r\n"
                   u":61:240131C1,00NTRF//B1\r\n:86:111?24First\r\n-}\r\n" +
          header + u":20:B\r\n:25:0300/1234567890\r\n:28C:7/1\r\n:60F:C240130EUR1,00\r\n"
                   u":61:240131C2,00NTRF//B2\r\n:86:111?24Second\r\n"
                   u":61:240131C3,00NTRF//B3\r\n:62F:C240131EUR6,00\r\n"
                   u":86:111?24Statement's own information\r\n-}\r\n" +
          header + u":20:C\r\n:25:0300/1234567890\r\n:28C:7/1\r\n:60F:C240130CZK1,00\r\n"
                   u":61:240131C4,00NTRF//B4\r\n:64:C240131CZK5,00\r\n:86:111?24Information\r\n-}");
  const struct {
    const char16_t *Description, *Currency;
  } want[] = {{u"First", u"CZK"}, {u"Second", u"EUR"}, {u"", u"EUR"}, {u"", u"CZK"}};
  ASSERT_EQ(st.S.RowCount(), int(std::size(want)));
  for (int i = 0; i < st.S.RowCount(); ++i) {
    EXPECT_EQ(st.S.Rows(i).Description, want[i].Description) << i;
    EXPECT_EQ(st.S.Rows(i).CurrencyCode, want[i].Currency) << i;
    EXPECT_EQ(st.S.Rows(i).ExternalNumber, 7) << i;
  }
  EXPECT_EQ(st.S.ExternalNumber, u"7");
  EXPECT_EQ(st.S.DocDate, EncodeDate(2024, 1, 31));
}

// A blank line inside field 86 does not end it: the text after it, up to
// the next field or the message's end, is the row's as well; blank lines
// before a field, the message's end or the text's end change nothing.
TEST(MT940, DetailsGoOnOverBlankLines) {
  const UnicodeString head = u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n:20:A\r\n"
                             u":25:0300/1234567890\r\n:28C:7/1\r\n:60F:C240130CZK1,00\r\n"
                             u":61:240131C1,00NTRF//B1\r\n:86:111?20?21VS:77?24Fee";
  const struct {
    const char16_t *Tail, *Description, *VarSymbol;
  } cases[] = {
      {u"\r\n\r\n?25more\r\n:62F:C240131CZK2,00\r\n-}", u"Fee, more", u"77"},
      {u"\n\n\n?25more\n?26last\n-}", u"Fee, more, last", u"77"},
      {u"\r\n\r\n?21VS:88\r\n-}", u"Fee", u"88"},
      {u"\r\n\r\n:62F:C240131CZK2,00\r\n-}", u"Fee", u"77"},
      {u"\r\n\r\n-}", u"Fee", u"77"},
      {u"\r\n\r\n\r\n-}\r\n\r\n", u"Fee", u"77"},
  };
  for (const auto& c : cases) {
    Statement st;
    st.Read(head + c.Tail);
    ASSERT_EQ(st.S.RowCount(), 1) << S8(c.Tail);
    EXPECT_EQ(st.S.Rows(0).Description, c.Description) << S8(c.Tail);
    EXPECT_EQ(st.S.Rows(0).VarSymbol(), c.VarSymbol) << S8(c.Tail);
  }
}

// Each row takes the account and the symbols of its own details only: a
// row that names none after one that named them all has none, a sub-field
// named twice gives its later text, and the rows of other types read
// theirs from their own places.
TEST(MT940, CSOBRowsTakeOnlyTheirOwnDetails) {
  Statement st;
  st.Read(u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n"
          u":20:STMT1\r\n:25:0300/1234567890\r\n:28C:00045/001\r\n:60F:C240130CZK1000,00\r\n"
          u":61:2401310131C1,00NTRFNONREF//B1\r\n"
          u":86:111?20123/0300?21VS:0456?22SS:77?23KS:0308?24First\r\n"
          u":61:2401310131C2,00NTRFNONREF//B2\r\n"
          u":86:111?24Second\r\n"
          u":61:2401310131C3,00NTRFNONREF//B3\r\n"
          u":86:111?2019-55/0800?21VS:1?21VS: 2 ?23KS:1\r\n"
          u":61:2401310131C4,00NTRFNONREF//B4\r\n"
          u":86:040?00Other?20VS:9?25SS:1?26KS:0558\r\n"
          u":61:2401310131C5,00NTRFNONREF//B5\r\n"
          u":86:030?20Foreign?22 4455?31DE89370400440532013000\r\n"
          u":61:2401310131C6,00NTRFNONREF//B6\r\n"
          u":86:111?20\r\n"
          u":62F:C240131CZK1021,00\r\n-}");
  struct Want {
    const char16_t *Account, *Var, *Spec, *Const, *Description;
  };
  // A row without an account has the national form of none.
  const Want want[] = {{u"0000000123/0300", u"0456", u"77", u"0308", u"First"},
                       {u"/", u"", u"", u"", u"Second"},
                       {u"19-0000000055/0800", u"2", u"", u"1", u""},
                       {u"/", u"9", u"1", u"0558", u"Other"},
                       {u"DE89370400440532013000", u"4455", u"", u"", u"Foreign, 4455"},
                       {u"/", u"", u"", u"", u""}};
  ASSERT_EQ(st.S.RowCount(), int(std::size(want)));
  for (int i = 0; i < st.S.RowCount(); ++i) {
    const TZvHBDBankStatementRow& r = st.S.Rows(i);
    EXPECT_EQ(r.BankAccount, want[i].Account) << i;
    EXPECT_EQ(r.VarSymbol(), want[i].Var) << i;
    EXPECT_EQ(r.SpecSymbol, want[i].Spec) << i;
    EXPECT_EQ(r.ConstSymbolCode, want[i].Const) << i;
    EXPECT_EQ(r.Description, want[i].Description) << i;
  }
}

// A row's type is told from its three-character code, blanks and controls
// around it aside: each code read as the code it stands for, and a code
// close to one (a character more or less, one whose low byte is a digit, a
// wide digit, the Slovak code in a Czech file) as no known code.
TEST(MT940, CSOBTransactionCodes) {
  auto rowOf = [](const UnicodeString& ACode) {
    Statement st;
    st.Read(u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n:20:STMT1\r\n:25:0300/1234567890\r\n"
            u":28C:00045/001\r\n:60F:C240130CZK1000,00\r\n:61:2401310131C1,00NTRFNONREF//B1\r\n:86:" +
            ACode + u"?00Zero?20123/0300?21VS:5?22 7?24Text?25SS:3?31DE89370400440532013000\r\n"
                    u":62F:C240131CZK1001,00\r\n-}");
    EXPECT_EQ(st.S.RowCount(), 1) << StringToUTF8(ACode);
    const TZvHBDBankStatementRow& r = st.S.Rows(0);
    return r.BankAccount + u"|" + r.VarSymbol() + u"|" + r.SpecSymbol + u"|" + r.Description;
  };
  const UnicodeString none = rowOf(u"999");
  const UnicodeString domestic = rowOf(u"111"), foreign = rowOf(u"030"), other = rowOf(u"040");
  EXPECT_NE(domestic, none);
  EXPECT_NE(foreign, none);
  EXPECT_NE(other, none);
  const struct {
    const char16_t* Code;
    const UnicodeString& As;
  } cases[] = {{u" 111", domestic}, {u"111 ", domestic}, {u"\t030\t", foreign}, {u" 040 ", other},
               {u"1111", none},     {u"11", none},       {u"", none},           {u"0301", none},
               {u"115", none},      {u"\u0131\u0131\u0131", none},             {u"\uFF10\uFF14\uFF10", none},
               {u"1 11", none},     {u"04", none},       {u"\u0100\u0130\u0130", none}};
  for (const auto& c : cases) EXPECT_EQ(rowOf(c.Code), c.As) << StringToUTF8(c.Code);
}

// The lines are split and searched several characters at a time: lines of
// every length around those blocks, with each form of line end and with the
// searched characters at every place, read to the same rows.
TEST(MT940, LinesOfEveryLengthWithEachLineEnd) {
  for (const UnicodeString eol : {u"\r\n", u"\n", u"\r"})
    for (const bool endsWithLineEnd : {false, true}) {
    UnicodeString text = u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:" + eol + u":20:STMT1" + eol +
                         u":25:0300/1234567890" + eol + u":28C:00045/001" + eol + u":60F:C240130CZK1000,00" + eol;
    for (int k = 0; k <= 20; ++k) {
      text += u":61:2401310131C1,00NTRFNONREF//B" + IntToStr(k) + eol;
      text += u":86:111?20123/0300?24" + UnicodeString(size_t(k), u'x') + eol + u"?25" +
              UnicodeString(size_t(20 - k), u'{') + eol;
    }
    // The last rows' details end the text, with or without a line end.
    text += u":62F:C240131CZK1021,00" + eol + u":64:C240131CZK1021,00" + eol + u"-}" + eol;
    text += u":20:STMT2" + eol + u":61:2401310131C1,00NTRFNONREF//C" + eol + u":86:111?24last";
    if (endsWithLineEnd) text += eol;
    Statement st;
    st.Read(text);
    ASSERT_EQ(st.S.RowCount(), 22) << S8(eol).size() << endsWithLineEnd;
    for (int k = 0; k <= 20; ++k) {
      const UnicodeString x(size_t(k), u'x'), brace(size_t(20 - k), u'{');
      EXPECT_EQ(st.S.Rows(k).Description, k == 0 ? brace : k == 20 ? x : x + u", " + brace) << k;
      EXPECT_EQ(st.S.Rows(k).BankAccount, u"0000000123/0300") << k;
    }
    EXPECT_EQ(st.S.Rows(21).Description, u"last") << S8(eol).size() << endsWithLineEnd;
  }
}

// Lines are ended, and their braces and delimiters found, sixteen
// characters at a time narrowed to a byte each: a character that narrows
// to a line end, a brace or a sub-field mark, or lies next to one, at
// every place of the lines, is no line end, brace or mark; the true ones
// next to it still are.
TEST(MT940, CharactersNearLineEndsAndMarksAtEveryPlace) {
  const Char near[] = {0x0000, 0x0009, 0x000B, 0x000C, 0x000E, 0x003E, 0x0040, 0x007A, 0x007C, 0x00FF,
                       0x010A, 0x010D, 0x013F, 0x017B, 0x0A0D, 0x0D0A, 0x3F00, 0x7B00, 0x7FFF, 0x8000,
                       0x800A, 0x800D, 0x803F, 0x807B, 0xFF0A, 0xFF0D, 0xFF3F, 0xFF7B, 0xFFFF};
  for (const Char c : near) {
    UnicodeString text = u":20:STMT1\r\n:25:0300/1234567890\r\n:60F:C240130CZK1000,00\r\n";
    std::vector<UnicodeString> expected;
    for (size_t k = 0; k <= 40; ++k) {
      // The character at place k of the details, of the rest of the
      // sub-field ("?25") and of the line after field 61's amount.
      UnicodeString x(40, u'x');
      x[k % 40] = c;
      const UnicodeString y = x.substr(0, k % 17);
      text += u":61:2401310131C1,00NTRFNONREF//B" + x.substr(0, k % 23) + u"\r\n";
      text += u":86:111?20123/0300?24a" + x + u"b?25d" + y + u"c\r\n";
      expected.push_back(u"a" + x + u"b, d" + y + u"c");
    }
    Statement st;
    st.Read(text);
    ASSERT_EQ(st.S.RowCount(), 41) << int(c);
    for (size_t k = 0; k <= 40; ++k) {
      EXPECT_EQ(st.S.Rows(int(k)).Description, expected[k]) << int(c) << " " << k;
      EXPECT_EQ(st.S.Rows(int(k)).BankAccount, u"0000000123/0300") << int(c) << " " << k;
    }
  }
}

// The details are cut at their delimiters several characters at a time:
// a delimiter at every place around those blocks, an empty item between two
// delimiters and one closing the details leave the same items.
TEST(MT940, DetailsCutAtEveryPlace) {
  for (const bool closed : {false, true}) {
    UnicodeString text = u":20:STMT1\r\n:25:0300/1234567890\r\n:60F:C240130CZK1000,00\r\n";
    for (int k = 0; k <= 20; ++k) {
      text += u":61:2401310131C1,00NTRFNONREF//B" + IntToStr(k) + u"\r\n";
      text += u":86:111?24" + UnicodeString(size_t(k), u'x') + u"??25" + UnicodeString(size_t(20 - k), u'y') +
              (closed ? u"?" : u"") + u"\r\n";
    }
    Statement st;
    st.Read(text);
    ASSERT_EQ(st.S.RowCount(), 21);
    for (int k = 0; k <= 20; ++k) {
      const UnicodeString x(size_t(k), u'x'), y(size_t(20 - k), u'y');
      EXPECT_EQ(st.S.Rows(k).Description, k == 0 ? y : k == 20 ? x : x + u", " + y) << k << closed;
    }
  }
  // The items themselves, for delimiters at every place of texts up to
  // three blocks long.
  Statement st;
  st.Read(u"");
  std::vector<StringView> items;
  for (size_t n = 0; n <= 24; ++n)
    for (size_t at = 0; at < n; ++at)
      for (size_t other : {n, at + 1, n - 1}) {
        UnicodeString text(n, u'a');
        for (size_t k = 0; k < n; ++k) text[k] = Char(u'a' + k % 26);
        text[at] = u'?';
        if (other < n) text[other] = u'?';
        st.P->SplitDetailsText(text, items);
        std::vector<UnicodeString> expected;
        size_t start = 0;
        for (size_t k = 0; k < n; ++k)
          if (text[k] == u'?') {
            expected.emplace_back(text.substr(start, k - start));
            start = k + 1;
          }
        if (start < n) expected.emplace_back(text.substr(start));
        ASSERT_EQ(items.size(), expected.size()) << S8(text);
        for (size_t k = 0; k < items.size(); ++k) EXPECT_EQ(UnicodeString(items[k]), expected[k]) << S8(text);
      }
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

namespace {
// One receive through the exports: a statement file read under the bank's
// settings by a driver of its own (Result_State, once "N", stays so).
struct TDriverRun {
  TTempFolder Folder{"olvar-mt940"};
  TZvMultiCashDriver D;
  TDriverRun() {
    uMT940Parsers_Initialize();  // what the unit initialization does in the module
    D.AfterConstruction();
  }
  std::string File() const { return Folder.Path() + "v.sta"; }
  int Run(int ABank, const UnicodeString& AText) {
    return RunBytes(ABank, StringToUTF8(AText));  // ASCII: the encoding does not matter here
  }
  int RunBytes(int ABank, const std::string& ABytes) {
    const std::string file = File();
    std::ofstream(file, std::ios::binary) << ABytes;
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamStr(*p, HBDKey::Bank, IntToStr(ABank));
    // MultiCash 3.01, a version every bank with versions has.
    HBDSetParamInt(*p, HBDKey::Version, mcv301);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    CFxHBDExports::InitDriverProperties(&D, ms.Memory(), int32_t(ms.Size()));
    UnicodeString f = U16(file);
    CFxHBDExports::SetExtraProperty(&D, HBDKey::ImportFile, f.c_str());
    return CFxHBDExports::ReceiveBankStatement(&D);
  }
  std::string Message() { return S8(HBDParamStr(D.Params(), HBDKey::ErrorMessage_NV, u"")); }
  std::string State() { return S8(HBDParamStr(D.Params(), HBDKey::Result_State, u"")); }
  UnicodeString Answer() {
    TBytes b(1 << 16);
    b.resize(size_t(CFxHBDExports::GetReceivedData(&D, b.data(), int32_t(b.size()))));
    return BytesToUnicode(b.data() + 2, b.size() - 2);
  }
};

// The answer of a receive of the text that must succeed, empty when it fails.
std::string ReceivedAnswer(TZvHBDBank ABank, const UnicodeString& AText) {
  TDriverRun r;
  if (r.Run(ABank, AText) > 0) return S8(r.Answer());
  ADD_FAILURE() << r.Message();
  return std::string();
}
}  // namespace

TEST(MT940, ReceiveThroughTheDriver) {
  TDriverRun r;
  ASSERT_GT(r.Run(hbbCSOB_CZ, kCSOB), 0) << r.Message();
  const UnicodeString xml = r.Answer();
  EXPECT_NE(xml.find(u"<Amount>1500</Amount>"), UnicodeString::npos) << S8(xml);
  EXPECT_NE(xml.find(u"0000000123/0300"), UnicodeString::npos) << S8(xml);

  EXPECT_EQ(r.Run(hbbNone, kCSOB), 0);
  EXPECT_EQ(r.Message(), "Není nastavena banka (klíč Bank), podle níž se výpis MT940 čte.\r\nVýpis nelze načíst.");
  EXPECT_EQ(r.State(), "N");
}

// Tatra banka leaves the currency sub-field of a foreign, card or cheque
// movement empty when it is the statement's currency: the row keeps the
// currency of its statement, and a currency the details name still wins.
TEST(MT940, TatraEmptyCurrencySubFieldKeepsTheStatementsCurrency) {
  const UnicodeString head = u"{1:F01TATRSKBXAXXX0000000000}{2:I940TATRSKBXXXXXN}{4:\r\n:20:V1\r\n"
                             u":25:SK3112000000198742637541\r\n:28C:00012/001\r\n:60F:C240130EUR5000,00\r\n";
  struct Case {
    const char16_t* Details;
    const char* Currency;
  };
  const Case cases[] = {
      {u"000?23000000000010000?24?60Z", "EUR"},
      {u"000?23000000000010000?24USD?60Z", "USD"},
      {u"000?20Shop?23150324?25000000000010000?26?60K", "EUR"},
      {u"000?20Shop?23150324?25000000000010000?26CZK?60K", "CZK"},
      {u"000?21Cheque?22000000000010000?23?60S", "EUR"},
  };
  for (const Case& c : cases) {
    const std::string xml =
        ReceivedAnswer(hbbTatra_SK, head + u":61:2401310131D100,00NTRFNONREF//1\r\n:86:" + c.Details + u"\r\n-}\r\n");
    EXPECT_NE(xml.find("<Amount>100</Amount>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CurrencyCode>" + std::string(c.Currency) + "</CurrencyCode>"), std::string::npos)
        << S8(c.Details) << "\n" << xml;
  }
}

// A message written without blocks ends with a lone hyphen: after details
// that close a statement without balances it is no text of theirs, neither
// of a sub-field nor of free text, also where the next statement follows.
TEST(MT940, DetailsEndAtTheHyphenOfAMessageWithoutBlocks) {
  struct Case {
    TZvHBDBank Bank;
    const char16_t* Details;
    const char *Description, *VarSymbol;
  };
  const Case cases[] = {
      {hbbVUB_CZ, u"000?20VS:55?26Rent", "Rent", "55"},
      {hbbVUB_CZ, u"000?26Rent?20VS:55", "Rent", "55"},
      {hbbCSOB_CZ, u"111?24Rent\r\n?21VS:55", "Rent", "55"},
      {hbbKB_CZ, u"/VS/55/REMI/Rent", "Rent", "55"},
      {hbbUniCredit_CZ, u"Rent", "Rent", ""},
      {hbbHSBC_CZ, u"Rent", "Rent", ""},
  };
  for (const Case& c : cases) {
    const UnicodeString statement = u":20:S\r\n:25:0300/1234567890\r\n:28C:7/1\r\n:60F:C240130CZK1,00\r\n"
                                    u":61:240131C1,00NTRF\r\n:86:" +
                                    UnicodeString(c.Details) + u"\r\n-\r\n";
    for (const UnicodeString& text : {statement, statement + statement}) {
      const std::string xml = ReceivedAnswer(c.Bank, text);
      EXPECT_NE(xml.find("<Description>" + std::string(c.Description) + "</Description>"), std::string::npos)
          << S8(c.Details) << "\n" << xml;
      EXPECT_NE(xml.find("<VarSymbol>" + std::string(c.VarSymbol) + "</VarSymbol>"), std::string::npos)
          << S8(c.Details) << "\n" << xml;
      EXPECT_EQ(xml.find("-</"), std::string::npos) << S8(c.Details) << "\n" << xml;
    }
  }
}

// The statement's own account in the answer: a national number in the
// bank's national form, an IBAN as written, and an IBAN whose check digits
// are wrong also as written, never split into another, valid-looking
// national number.
TEST(MT940, OwnAccountOfTheStatementInTheAnswer) {
  struct Case {
    const char16_t* Field25;
    const char* Answered;
  };
  const Case cases[] = {
      {u"0300/0000123456789", "00000001234567890300"},
      {u"SK3112000000198742637541", "SK3112000000198742637541"},
      {u"SK3212000000198742637541", "SK3212000000198742637541"},
      {u"CZ6603000000000123456789", "CZ6603000000000123456789"},
  };
  for (const Case& c : cases) {
    const std::string xml = ReceivedAnswer(hbbCSOB_CZ, u":20:X\r\n:25:" + UnicodeString(c.Field25) +
                                                           u"\r\n:60F:C240130CZK1000,00\r\n:61:240131C1,00\r\n-}\r\n");
    EXPECT_NE(xml.find("<OwnBankAccount>" + std::string(c.Answered) + "</OwnBankAccount>"), std::string::npos)
        << S8(c.Field25) << "\n" << xml;
  }
}

// A refused statement reaches the host as a failed receive with the
// reader's own reason, never as an assertion.
TEST(MT940, RefusedStatementThroughTheDriver) {
  const std::string head = "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\n";
  struct Case {
    TZvHBDBank Bank;
    const char16_t* Text;
    std::string Reason;
  };
  const Case cases[] = {
      {hbbCSOB_CZ, u":61:240312C1,00\r\n:20:X\r\n",
       "Chybná struktura souboru:\r\nPohyb (pole :61:) je uveden před hlavičkou výpisu."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240230C1,00\r\n", "Chybná struktura souboru:\r\nNeplatné datum \"240230\" v poli :61:."},
      {hbbSlSp_SK, u":20:X\r\n:61:240131C1,00\r\n:86:166?20x\r\n",
       "Transakce s kódem \"166\" není ovladačem podporována."},
      {hbbPPFBank_CZ, u":20:X\r\n", "Výpis banky " + S8(CFxHBDBanks::Name(hbbPPFBank_CZ)) +
                                         " nelze načíst ve formátu MT940."},
      // An amount that stops at a stray character is not its digits before it.
      {hbbCSOB_CZ, u":20:X\r\n:61:240312C12a4,57NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312C12a4,57NTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312C1e20NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312C1e20NTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312D1,50,00NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312D1,50,00NTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312D150NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312D150NTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312C1,5XTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312C1,5XTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312C1,5 X\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312C1,5 X\" nelze přečíst částku."},
      // The funds code is one letter: a sign or a space there is no amount.
      {hbbCSOB_CZ, u":20:X\r\n:61:240312C-5,00NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312C-5,00NTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312C 1234,57NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312C 1234,57NTRF\" nelze přečíst částku."},
      {hbbCSOB_CZ, u":20:X\r\n:61:240312D+5,00NTRF\r\n",
       "Chybná struktura souboru:\r\nV řádku \":61:240312D+5,00NTRF\" nelze přečíst částku."},
      // The answer's hundredths would cut a dinar's thousandths, booked
      // or in the details' original amount.
      {hbbCSOB_CZ, u":20:X\r\n:60F:C240311BHD0,000\r\n:61:240312C1,500NTRF\r\n:61:240312C1234,567NTRF\r\n",
       "Částka 1234.567 BHD na řádku 2 výpisu má více desetinných míst, než odpověď pojme (nejvýše dvě)."},
      {hbbCSOB_CZ, u":20:X\r\n:60F:C240311CZK0,00\r\n:61:240312C1,50NTRF\r\n/OCMT/KWD0,004\r\n",
       "Částka 0.004 KWD na řádku 1 výpisu má více desetinných míst, než odpověď pojme (nejvýše dvě)."},
  };
  for (const Case& c : cases) {
    TDriverRun r;
    EXPECT_EQ(r.Run(c.Bank, c.Text), 0) << c.Reason;
    EXPECT_EQ(r.Message(), head + c.Reason);
    EXPECT_EQ(r.State(), "N");
  }
}

// A file that is not blank but holds no statement (an archive, any binary,
// a text of something else) is said to hold none; an empty or blank one is
// an empty statement.
TEST(MT940, ContentWithoutAStatementIsRefused) {
  struct {
    std::string Bytes;
    bool Refused;
  } const cases[] = {
      {std::string("PK\3\4\x14\0\0\0\x08\0", 10) + std::string(40, '\x9c'), true},
      {std::string("\x7f" "ELF\2\1\1\0\0\0", 10), true},
      {"Dobrý den,\r\nvýpis přijde zítra.\r\n", true},
      {":86:text without a statement\r\n", true},
      {"", false},
      {"\r\n  \r\n", false},
      {":20:X\r\n", false},
  };
  for (const auto& c : cases) {
    TDriverRun r;
    const int size = r.RunBytes(hbbCSOB_CZ, c.Bytes);
    if (!c.Refused) {
      EXPECT_GT(size, 0) << r.Message();
      continue;
    }
    EXPECT_EQ(size, 0);
    EXPECT_EQ(r.Message(), "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nSoubor " + r.File() +
                               " neobsahuje žádný výpis.");
    EXPECT_EQ(r.State(), "N");
  }
}

// A statement of more rows than an answer of 2 GiB can carry is refused
// when its rows are counted, before they are made, and headed as the other
// failures of a receive.
TEST(MT940, AnswerBeyondTwoGiBIsRefusedBeforeTheRowsAreMade) {
  const size_t rows = size_t(std::numeric_limits<int32_t>::max()) / HBDAnswerRowBytesAtLeast() + 1;
  std::string text = ":20:X\r\n:25:0300/1\r\n";
  const std::string line = ":61:240312C1,00\r\n";
  text.reserve(text.size() + rows * line.size());
  for (size_t i = 0; i < rows; ++i) text += line;
  ASSERT_LT(int64_t(text.size()), kHBDMaxStatementBytes);
  TDriverRun r;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_EQ(r.RunBytes(hbbCSOB_CZ, text), 0);
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(r.Message(), "MultiCash: Výpis je příliš velký: odpověď by přesáhla 2 GiB, které lze předat.");
  EXPECT_EQ(r.State(), "N");
  // The rows would have taken gigabytes; the text and its lines take less
  // than one.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 1L << 20) << "KiB";
}
