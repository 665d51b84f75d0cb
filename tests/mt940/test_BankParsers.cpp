// The banks' MT940 parsers: for each bank a small statement in its layout
// and the rows it must give, the choice of parser by the bank, and the
// receive path for a parser that reports a notice.
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <typeinfo>

#include "DateUtils.h"
#include "GuideExamples.h"
#include "TestSupport.h"
#include "iLocalization.h"
#include "uHBDExports.h"
#include "uHBDSettings.h"
#include "uMT940CzechParsers.h"
#include "uMT940FreeTextParsers.h"
#include "uMT940Parsers.h"
#include "uMT940SlovakParsers.h"
#include "uMultiCashDriver.h"
#include "uParams.h"

namespace {
// Switches the national localization for one test and restores it.
class TLocalization {
 public:
  // The old kind is stored by the initializer before the body sets the new one. As a local object
  // it is put back at the end of its scope, also when a failed ASSERT leaves the test early.
  explicit TLocalization(CFxLocalization::TKind AKind) : fOld(CFxLocalization::Kind()) {
    CFxLocalization::SetKind(AKind);
  }
  ~TLocalization() { CFxLocalization::SetKind(fOld); }

 private:
  CFxLocalization::TKind fOld;
};

// Holds what one read needs and yields: the parameters, the statement with its rows, and the
// notices. Parameters have to be set before Read, because the parser is chosen and created there.
struct Bank {
  THBDParamsPtr Settings = HBDNewParams();
  THBDParamsPtr Extra = HBDNewParams();
  TZvHBDBankStatement S;
  // Copied out of the parser, which is destroyed when Read returns.
  std::vector<UnicodeString> Notices;

  explicit Bank(bool ARecogniseOwnAccount = true) {
    HBDSetParamBool(*Settings, HBDKey::RecogniseOwnBankAccount, ARecogniseOwnAccount);
  }
  // Reads the statement lines (joined with CR LF) with the bank's parser.
  const TZvHBDBankStatement& Read(TZvHBDBank ABank, std::initializer_list<const char16_t*> ALines,
                                  bool AUseBookDate = false) {
    // Every line gets a CR LF, the last one included. A test can still put an extra break inside a
    // single line to make two lines of it.
    UnicodeString text;
    for (const char16_t* l : ALines) text += UnicodeString(l) + u"\r\n";
    std::unique_ptr<TZvCustomMT940Parser> p = ZvCreateMT940Parser(ABank, text, *Settings, *Extra);
    EXPECT_NE(p, nullptr);
    p->FillBankStatement(S, false, AUseBookDate);
    Notices = p->Notices();
    return S;
  }
  const TZvHBDBankStatementRow& Row(int i) { return S.Rows(i); }
};

// The expected values come in the order variable, specific, constant symbol. An empty text means
// the symbol must be missing, not that it is left unchecked.
void ExpectSymbols(const TZvHBDBankStatementRow& r, const char16_t* vs, const char16_t* ss, const char16_t* ks) {
  EXPECT_EQ(S8(r.VarSymbol()), S8(vs));
  EXPECT_EQ(S8(r.SpecSymbol), S8(ss));
  EXPECT_EQ(S8(r.ConstSymbolCode), S8(ks));
}

// The common header lines, picked by index in the tests: reference, account, statement number,
// opening balance. The last one supplies the statement's currency CZK and its date, 30 January
// 2024, so tests that rely on either must include it.
const char16_t* kHead[] = {u":20:STMT", u":25:0800/1234567890", u":28C:12/1", u":60F:C240130CZK1000,00"};
}  // namespace

// Every bank of the dispatch table gets its own parser, others none.
TEST(BankParsers, ParserByBank) {
  struct Case {
    TZvHBDBank Bank;
    // Kept by reference because type_info objects cannot be copied.
    const std::type_info& Type;
  };
  const Case cases[] = {
      {hbbABN_CZ, typeid(TZvABNMT940Parser)},
      {hbbUniCredit_CZ, typeid(TZvUniCreditMT940Parser)},
      {hbbUniCredit_SK, typeid(TZvUniCreditMT940Parser)},
      {hbbHVB_SK, typeid(TZvUniCreditMT940Parser)},
      {hbbComm_CZ, typeid(TZvCommerzMT940Parser)},
      {hbbCS_CZ, typeid(TZvCSMT940Parser)},
      {hbbCSOB_CZ, typeid(TZvCSOBMT940Parser)},
      {hbbDeut_CZ, typeid(TZvDeutscheMT940Parser)},
      {hbbING_CZ, typeid(TZvINGMT940Parser)},
      {hbbING_SK, typeid(TZvINGMT940Parser)},
      {hbbKB_CZ, typeid(TZvKBMT940Parser)},
      {hbbRaiff_CZ, typeid(TZvRaiffeisenMT940Parser)},
      {hbbBNPParibas_CZ, typeid(TZvBNPParibasMT940Parser)},
      {hbbSlSp_SK, typeid(TZvSlSpMT940Parser)},
      {hbbCSOB_SK, typeid(TZvCSOBSKMT940Parser)},
      {hbbExpobank_CZ, typeid(TZvExpobankMT940Parser)},
      {hbbTatra_SK, typeid(TZvTatraSKMT940Parser)},
      {hbbVUB_SK, typeid(TZvVUBSKMT940Parser)},
      {hbbOberbank_CZ, typeid(TZvOberBankMT940Parser)},
      {hbbVUB_CZ, typeid(TZvVUBCZMT940Parser)},
      {hbbHSBC_CZ, typeid(TZvHSBCCZMT940Parser)},
      {hbbSber_SK, typeid(TZvSberBankSKMT940Parser)},
      {hbbEquaBank_CZ, typeid(TZvEquaBankMT940Parser)},
  };
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  int withParser = 0;
  for (int b = 0; b < HBDBankCount; ++b) {
    std::unique_ptr<TZvCustomMT940Parser> p = ZvCreateMT940Parser(TZvHBDBank(b), u"", *settings, *extra);
    if (p) ++withParser;
  }
  // Counting over all banks works in both directions: a bank that gains a parser without an entry
  // in the list above fails here, as does one that loses it.
  EXPECT_EQ(withParser, int(std::size(cases)));
  for (const Case& c : cases) {
    std::unique_ptr<TZvCustomMT940Parser> p = ZvCreateMT940Parser(c.Bank, u"", *settings, *extra);
    ASSERT_NE(p, nullptr) << c.Bank;
    // typeid reports the actual class only for an object of a polymorphic type, so the parser is
    // bound to a reference to its base and typeid is applied to that.
    const TZvCustomMT940Parser& made = *p;
    EXPECT_EQ(typeid(made), c.Type) << c.Bank;
  }
  // The structured setting changes the parser for two of the three banks that otherwise share one;
  // the third keeps the free-text parser, as the check after the loop shows.
  HBDSetParamBool(*settings, HBDKey::StructuredBankStatement, true);
  for (TZvHBDBank b : {hbbUniCredit_CZ, hbbUniCredit_SK}) {
    std::unique_ptr<TZvCustomMT940Parser> p = ZvCreateMT940Parser(b, u"", *settings, *extra);
    const TZvCustomMT940Parser& made = *p;
    EXPECT_EQ(typeid(made), typeid(TZvUniCreditMT940StructuredParser));
  }
  std::unique_ptr<TZvCustomMT940Parser> hvb = ZvCreateMT940Parser(hbbHVB_SK, u"", *settings, *extra);
  const TZvCustomMT940Parser& hvbMade = *hvb;
  EXPECT_EQ(typeid(hvbMade), typeid(TZvUniCreditMT940Parser));
}

TEST(BankParsers, CeskaSporitelna) {
  const std::initializer_list<const char16_t*> text = {
      kHead[0], kHead[1], kHead[2], kHead[3],
      u":61:240131D250,00NTRFNONREF",
      u":86:020?20KS:0308?21VS:777?22SS:55?230800/19 123?25Pay  for   ?26goods",
      u":61:240131C10,00NTRFNONREF",
      u":86:030?22INV 2024-12345 X?25/123?26a",
      u":61:240131C11,00NTRFNONREF",
      u":86:030?29/VS999/SS12/?30KS0308/",
      u"-}"};
  {
    TLocalization sk(CFxLocalization::lkSlovak);  // the account as the parser built it
    Bank b;
    // The same text is read under two localizations. Here the account is compared as
    // "19-123/0800", made from "0800/19 123" in sub-field 30.
    b.Read(hbbCS_CZ, text);
    ASSERT_EQ(b.S.RowCount(), 3);
    EXPECT_EQ(S8(b.Row(0).BankAccount), "19-123/0800");
  }
  Bank b;
  b.Read(hbbCS_CZ, text);
  ASSERT_EQ(b.S.RowCount(), 3);
  ExpectSymbols(b.Row(0), u"777", u"55", u"0308");
  // Pieces joined as they come, with their blanks, then runs of blanks reduced.
  EXPECT_EQ(S8(b.Row(0).Description), "Pay for goods");
  // The first number in running text is the variable symbol; an account
  // starting with "/" is none.
  ExpectSymbols(b.Row(1), u"2024", u"", u"");
  EXPECT_EQ(S8(b.Row(1).Description), "a");
  EXPECT_EQ(S8(b.Row(1).BankAccount), "/");
  // The symbols are found by their slash-led tags wherever they stand: two in sub-field 29 and the
  // constant one in sub-field 30.
  ExpectSymbols(b.Row(2), u"999", u"12", u"0308");
  // The bank code moves from the front to the end. A blank inside the account separates the prefix
  // and becomes a hyphen, and an account already in the national form comes back unchanged.
  EXPECT_EQ(TZvCSMT940Parser::CSAccount(u"0800/1234567890"), u"1234567890/0800");
  EXPECT_EQ(TZvCSMT940Parser::CSAccount(u"0800/19 2000145399"), u"19-2000145399/0800");
  EXPECT_EQ(TZvCSMT940Parser::CSAccount(u"19-123/0800"), u"19-123/0800");
}

TEST(BankParsers, KomercniBankaAndBNPParibas) {
  // Both banks share one layout, so the same statement must give the same rows for each.
  for (TZvHBDBank bank : {hbbKB_CZ, hbbBNPParibas_CZ}) {
    Bank b;
    b.Read(bank, {kHead[0], kHead[1], kHead[3],
                  u":61:240131C100,00NTRF",
                  u":86:VS: 0456 KS:0308 /SS/77/REMI/Invoice 5/INFO/123456/OBK/KOMBCZPPXXX/",
                  u":61:240201D5,00NTRF",
                  u":86:/VS/ss42/REMI/Fee/INFO/99/BBK/NOSUCHBK/"});
    ASSERT_EQ(b.S.RowCount(), 2);
    // The symbols are recognised in three spellings: "VS: 0456" with a blank, "KS:0308" without
    // one and "/SS/77" between slashes. The leading zero of 0456 is kept.
    ExpectSymbols(b.Row(0), u"0456", u"77", u"0308");
    EXPECT_EQ(S8(b.Row(0).Description), "Invoice 5");
    // The number after INFO is padded with zeros to ten digits, 123456 becoming 0000123456, and
    // the bank code is added behind it.
    EXPECT_EQ(S8(b.Row(0).BankAccount), "0000123456/0100");  // OBK's BIC gives the bank code
    EXPECT_EQ(S8(b.Row(1).VarSymbol()), "42");  // "/VS/" then letters s
    EXPECT_EQ(S8(b.Row(1).Description), "Fee");
    EXPECT_EQ(b.S.DocDate, 0);  // two value dates and no field 64
  }
  Bank same;
  same.Read(hbbKB_CZ, {kHead[0], u":61:240131C1,00", u":86:x", u":61:240131C2,00", u":86:y"});
  // Without a field 64 the statement takes the value date of its transactions, provided they all
  // have the same one.
  EXPECT_EQ(same.S.DocDate, EncodeDate(2024, 1, 31));
  Bank field64;
  field64.Read(hbbKB_CZ, {kHead[0], u":61:240131C1,00", u":86:x", u":61:240201C2,00", u":86:y",
                          u":64:C240205CZK3,00"});
  // Field 64 decides the statement date even though the two transactions have different value
  // dates.
  EXPECT_EQ(field64.S.DocDate, EncodeDate(2024, 2, 5));
  EXPECT_EQ(ZvBankCodeOfBIC(u"KOMBCZPP"), u"0100");
  // A BIC that is not known comes back as it is, so the caller gets the written text and not an
  // empty code.
  EXPECT_EQ(ZvBankCodeOfBIC(u"NOSUCHBK"), u"NOSUCHBK");
}

TEST(BankParsers, RaiffeisenAndEquaBank) {
  for (TZvHBDBank bank : {hbbRaiff_CZ, hbbEquaBank_CZ}) {
    Bank b;
    b.Read(bank,
           {kHead[0], kHead[1], kHead[2], u":60F:C240130CZK1000,00",
            u":61:240131C100,00NTRFNONREF//I-GE-CC",
            u":86:000?21KS0308?22VS123?23SS9?25Rent?300100?3112345",
            u":61:240131D5,00NTRFNONREF//GE-FT",
            u":86:000?20Foreign?23PUV EUR12,50?27 4567?31DE89370400440532013000"},
           true);
    ASSERT_EQ(b.S.RowCount(), 2);
    const TZvHBDBankStatementRow& r = b.Row(0);
    // Bank code and account stand in separate sub-fields, 30 and 31; they are joined and the
    // account is padded to ten digits.
    EXPECT_EQ(S8(r.BankAccount), "0000012345/0100");
    ExpectSymbols(r, u"123", u"9", u"0308");
    EXPECT_EQ(S8(r.Description), "Rent");
    EXPECT_EQ(r.DocDate, EncodeDate(2024, 1, 30));  // booking date from the opening balance
    const TZvHBDBankStatementRow& f = b.Row(1);
    EXPECT_EQ(S8(f.CurrencyCode), "EUR");
    // The original amount comes from the details, "PUV EUR12,50", and goes to Amount with its
    // currency. The booked 5.00 of field 61 stays available in TAmount.
    EXPECT_DOUBLE_EQ(f.Amount, 12.5);
    EXPECT_DOUBLE_EQ(f.TAmount, 5.0);
    EXPECT_EQ(S8(f.VarSymbol()), "4567");
    // The pieces are joined with a comma, and the text that gave the symbol, 4567, stays part of
    // the description.
    EXPECT_EQ(S8(f.Description), "Foreign, 4567");
    EXPECT_EQ(S8(f.BankAccount), "DE89370400440532013000");
  }
}

// A Raiffeisenbank or Equa bank transaction line without entry date was
// booked on its statement's opening-balance date, also after one that
// names an entry date of its own and in the next statement of the text.
TEST(BankParsers, RaiffeisenBookingDateWithoutEntryDate) {
  for (TZvHBDBank bank : {hbbRaiff_CZ, hbbEquaBank_CZ}) {
    Bank b;
    b.Read(bank,
           {kHead[0], kHead[1], kHead[2], u":60F:C240130CZK1000,00", u":61:2401310205C1,00NTRFNONREF//I-GE-CC",
            u":61:240131C2,00NTRFNONREF//I-GE-CC", u":86:000?25b", u":61:2401310203C3,00NTRFNONREF//GE-FT",
            u":86:000?20c", u":61:240131C4,00NTRFNONREF//GE-FT", u":62F:C240131CZK1010,00", u":20:NEXT", kHead[1],
            u":28C:13/1", u":60F:C240228CZK1010,00", u":61:240229C5,00NTRFNONREF//I-GE-CC"},
           true);
    // The dates in row order: 0205 and 0203 are entry dates of their own, the second and fourth
    // rows have none and take the opening balance's 30 January. The last row belongs to the next
    // statement and takes that one's 28 February.
    const TDateTime want[] = {EncodeDate(2024, 2, 5), EncodeDate(2024, 1, 30), EncodeDate(2024, 2, 3),
                              EncodeDate(2024, 1, 30), EncodeDate(2024, 2, 28)};
    ASSERT_EQ(b.S.RowCount(), int(std::size(want)));
    for (int i = 0; i < b.S.RowCount(); ++i) EXPECT_EQ(b.Row(i).DocDate, want[i]) << i;
  }
}

// The kind of a transaction told by its reference is its own: one whose
// field 61 names no reference is not read in the kind of the one before.
TEST(BankParsers, TransactionWithoutReferenceHasNoKindOfTheOneBefore) {
  for (TZvHBDBank bank : {hbbRaiff_CZ, hbbEquaBank_CZ}) {
    Bank b;
    b.Read(bank, {kHead[0], kHead[1], kHead[3], u":61:240131C5,00NTRFNONREF//I-GE-CC",
                  u":86:000?22VS123?300800?3119-2000145399", u":61:240131D1,50NCHGNONREF",
                  u":86:000?20Poplatek za vedeni?21uctu?31-"});
    ASSERT_EQ(b.S.RowCount(), 2);
    EXPECT_EQ(S8(b.Row(0).BankAccount), "19-2000145399/0800");
    // The second transaction has no "//" reference. Read in the kind of the first, its sub-fields
    // would be taken for symbols and account; here they are plain description, and the single "-"
    // in sub-field 31 is no account.
    ExpectSymbols(b.Row(1), u"", u"", u"");
    EXPECT_EQ(S8(b.Row(1).Description), "Poplatek za vedeni, uctu");
    EXPECT_EQ(S8(b.Row(1).BankAccount), "/");
  }
  TLocalization sk(CFxLocalization::lkSlovak);
  Bank sber;
  sber.Read(hbbSber_SK, {kHead[0], u":61:240131C5,00NTRFNONREF//O-GE-CC", u":86:000?22VS123?300900?3112345",
                         u":61:240131D1,50NCHG", u":86:000?20Poplatok?22VS9?3154321"});
  ASSERT_EQ(sber.S.RowCount(), 2);
  EXPECT_EQ(S8(sber.Row(0).BankAccount), "12345/0900");
  // Sub-field 22 holds "VS9", but without a reference it is not read as a symbol. Sub-field 31
  // still gives the account, which stays without a bank code since none is named.
  EXPECT_EQ(S8(sber.Row(1).VarSymbol()), "");
  EXPECT_EQ(S8(sber.Row(1).Description), "Poplatok");
  EXPECT_EQ(S8(sber.Row(1).BankAccount), "54321");
}

TEST(BankParsers, UniCreditFreeText) {
  Bank b;
  b.Read(hbbUniCredit_CZ,
         {kHead[0], u":61:240131C1,00", u":86:REF: 1 Najem VS: 777 KS: 0308 SS: 12 Z: NA 19-2000145399/0800",
          u":61:240131C2,00", u":86:REF 55 EUR 100,00 KURS 25,10 Payment for goods", u"PT Invoice 7 /VS 42",
          u":61:240131C3,00", u":86:Just text"});
  ASSERT_EQ(b.S.RowCount(), 3);
  ExpectSymbols(b.Row(0), u"777", u"12", u"0308");
  EXPECT_EQ(S8(b.Row(0).BankAccount), "19-2000145399/0800");
  // The leading reference is cut off, while the symbols and the account are also left standing in
  // the text.
  EXPECT_EQ(S8(b.Row(0).Description), "Najem VS: 777 KS: 0308 SS: 12 , Z: NA 19-2000145399/0800");
  // The text after "PT" on the second line comes first and the payment text of the first line
  // follows it. The reference, the foreign amount and the rate are left out.
  EXPECT_EQ(S8(b.Row(1).Description), "Invoice 7 /VS 42, Payment for goods");
  EXPECT_EQ(S8(b.Row(1).VarSymbol()), "42");
  EXPECT_EQ(S8(b.Row(2).Description), "Just text");
}

TEST(BankParsers, UniCreditStructured) {
  Bank b;
  // Has to be set before Read, since it decides which of the two parsers for this bank is created.
  HBDSetParamBool(*b.Settings, HBDKey::StructuredBankStatement, true);
  b.Read(hbbUniCredit_CZ, {kHead[0], u":61:240131C1,00", u":86:999Free text", u":61:240131C2,00",
                           u":86:001?2019-2000145399/0800?21KS 0308?22VS 99?23SS 1?24Rent?25."});
  ASSERT_EQ(b.S.RowCount(), 2);
  // Code 999 marks free text: everything behind the code is the description.
  EXPECT_EQ(S8(b.Row(0).Description), "Free text");
  EXPECT_EQ(S8(b.Row(1).BankAccount), "19-2000145399/0800");
  ExpectSymbols(b.Row(1), u"99", u"1", u"0308");
  // Sub-field 25 holds a lone full stop, which is not added to the description.
  EXPECT_EQ(S8(b.Row(1).Description), "Rent");
}

TEST(BankParsers, Tatra) {
  TLocalization sk(CFxLocalization::lkSlovak);
  Bank sepa;
  // This setting selects between two layouts of the same bank that use the sub-field numbers
  // differently. In the first, the description is in sub-field 24; in the other, 24 carries a
  // currency in the tests of foreign movements.
  HBDSetParamBool(*sepa.Settings, HBDKey::MT940SEPA, true);
  sepa.Read(hbbTatra_SK, {kHead[0], u":61:240131C1,00",
                          u":86:000?00SEPA?20VS123?21SS456?22KS0308?24Platba?31SK3112000000198742637541"});
  ASSERT_EQ(sepa.S.RowCount(), 1);
  ExpectSymbols(sepa.Row(0), u"123", u"456", u"0308");
  EXPECT_EQ(S8(sepa.Row(0).Description), "Platba");
  EXPECT_EQ(S8(sepa.Row(0).BankAccount), "SK3112000000198742637541");

  Bank classic;
  classic.Read(hbbTatra_SK, {kHead[0], u":61:240131D1,00", u":86:000?20Shop?23150324?25000000000012345?26EUR?60K",
                             u":61:240131C1,00", u":86:000?21VS77?22SS5?23Text?61KS0308"});
  ASSERT_EQ(classic.S.RowCount(), 2);
  // The final sub-field "60K" marks a card movement. Its sub-field 23 is a date written as day,
  // month, year, so 150324 becomes 15.03.24 behind the shop's name.
  EXPECT_EQ(S8(classic.Row(0).Description), "Shop, 15.03.24");
  // The last two of the fifteen digits are cents: 000000000012345 is 123.45. It replaces the
  // booked 1.00 in Amount only.
  EXPECT_DOUBLE_EQ(classic.Row(0).Amount, 123.45);
  EXPECT_EQ(S8(classic.Row(0).CurrencyCode), "EUR");
  ExpectSymbols(classic.Row(1), u"77", u"5", u"0308");
  EXPECT_EQ(S8(classic.Row(1).Description), "Text");
}

// A Tatra banka amount sub-field is digits whose last two are the cents,
// of a foreign, card or cheque movement alike: fifteen as the bank writes
// them, and fewer or more read the same way, the cents never counted
// twice. A text that is no amount leaves the booked one.
TEST(BankParsers, TatraAmountsOfEveryLength) {
  TLocalization sk(CFxLocalization::lkSlovak);
  struct Case {
    const char16_t* Amount;
    double Want;
  };
  // Only the last two digits count as cents at any length: "150" is 1.50, the single digit "5" is
  // 0.05, and a 1 with fourteen zeros is 1e12. "12a45" is not a number, so the booked 9.00 stands.
  const Case cases[] = {
      {u"000000000012345", 123.45}, {u"12345", 123.45},  {u"0000000000012345", 123.45}, {u"150", 1.5},
      {u"5", 0.05},                 {u"05", 0.05},       {u"100000000000000", 1e12},    {u"12a45", 9},
  };
  for (const Case& c : cases) {
    const UnicodeString a(c.Amount);
    // The same amount goes through three kinds of movement, told apart by the final sub-field 60.
    // They keep the amount in sub-field 23, 25 or 22 and the currency in the one after it.
    const UnicodeString details[] = {u":86:000?23" + a + u"?24USD?60Z", u":86:000?20Shop?25" + a + u"?26USD?60K",
                                     u":86:000?21Cheque?22" + a + u"?23USD?60S"};
    for (const UnicodeString& d : details) {
      Bank b;
      b.Read(hbbTatra_SK, {kHead[0], u":61:240131D9,00NTRF", d.c_str()});
      ASSERT_EQ(b.S.RowCount(), 1);
      EXPECT_DOUBLE_EQ(b.Row(0).Amount, c.Want) << S8(d);
      // Whatever becomes of the amount in the details, the booked amount from field 61 must stay
      // as it is.
      EXPECT_DOUBLE_EQ(b.Row(0).TAmount, 9) << S8(d);
    }
  }
}

// A Tatra banka card movement whose date sub-field is empty has no date
// piece in its description, in either layout; a date gives its piece.
TEST(BankParsers, TatraCardWithoutDate) {
  TLocalization sk(CFxLocalization::lkSlovak);
  struct Case {
    bool SEPA;
    const char16_t* Details;
    const char* Description;
  };
  // The date is in sub-field 23 of the classic layout and in 24 of the SEPA one. A sub-field
  // holding only a blank counts as empty, so it must not leave a stray comma either.
  const Case cases[] = {
      {false, u":86:000?20Shop?23?25000000000012345?26EUR?60K", "Shop"},
      {false, u":86:000?20Shop?23 ?21Card 1?60K", "Shop, Card 1"},
      {false, u":86:000?20Shop?23150324?60K", "Shop, 15.03.24"},
      {true, u":86:?00CARD?20Shop?24?32Bratislava", "Shop, Bratislava"},
      {true, u":86:?00CARD?20Shop?24150324?32Bratislava", "Shop, 15.03.24, Bratislava"},
  };
  for (const Case& c : cases) {
    Bank b;
    HBDSetParamBool(*b.Settings, HBDKey::MT940SEPA, c.SEPA);
    b.Read(hbbTatra_SK, {kHead[0], u":61:240131D1,00NTRF", c.Details});
    ASSERT_EQ(b.S.RowCount(), 1);
    EXPECT_EQ(S8(b.Row(0).Description), c.Description) << S8(c.Details);
  }
}

TEST(BankParsers, SlovenskaSporitelna) {
  TLocalization sk(CFxLocalization::lkSlovak);
  Bank b;
  // The three digits after the tag select the layout: 020 has tagged symbols and an account, 021
  // is a collection read without details, and 030 has a foreign account in sub-field 31.
  b.Read(hbbSlSp_SK, {kHead[0], u":61:240131C1,00", u":86:020?20KS:0308?21vs:123?22456?23Desc?24.?270900/0000001234567890",
                      u":61:240131C2,00", u":86:021?20x", u":61:240131C3,00", u":86:021?20y",
                      u":61:240131C4,00", u":86:030?23Abroad?31AT611904300234573201"});
  ASSERT_EQ(b.S.RowCount(), 4);
  // The sixteen digits are a prefix of six and a number of ten. The prefix here is all zeros and
  // is dropped.
  EXPECT_EQ(S8(b.Row(0).BankAccount), "1234567890/0900");
  // The tag is accepted in lower case, "vs:123", and the specific symbol is taken from sub-field
  // 22, which carries no tag at all.
  ExpectSymbols(b.Row(0), u"123", u"456", u"0308");
  EXPECT_EQ(S8(b.Row(0).Description), "Desc");
  // A collection keeps only its field 61, and the notice says so.
  EXPECT_EQ(S8(b.Row(1).Description), "");
  // The amount and direction come from field 61, so the row is complete in these even though its
  // details were passed over.
  EXPECT_EQ(b.Row(2).Amount, 3.0);
  EXPECT_TRUE(b.Row(2).Credit);
  EXPECT_EQ(S8(b.Row(3).BankAccount), "AT611904300234573201");
  // Two collections give one notice with a count, not one notice each.
  ASSERT_EQ(b.Notices.size(), 1u);
  EXPECT_EQ(S8(b.Notices[0]),
            "Z vybraného výpisu nebyly naimportovány podrobnosti všech transakcí. Bankovní výpis obsahuje "
            "transakce, jejichž podrobnosti ovladač nepodporuje: jsou naimportovány jen s datem, částkou a měnou, "
            "bez protiúčtu, symbolů a popisu. Jedná se o transakce typu: inkaso v počtu 2 krát.");
  // A prefix that is not zero is kept with all six digits, 000019. Without a bank code in front,
  // as in the next check, no slash is added.
  EXPECT_EQ(TZvSlSpMT940Parser::SlSpAccount(u"0900/0000191234567890"), u"000019-1234567890/0900");
  EXPECT_EQ(TZvSlSpMT940Parser::SlSpAccount(u"0000001234567890"), u"1234567890");

  Bank unknown;  // a transaction code without a layout ends the read, naming the code
  EXPECT_RAISES(unknown.Read(hbbSlSp_SK, {kHead[0], u":61:240131C1,00", u":86:166?20x"}), Exception,
                u"Transakce s kódem \"166\" není ovladačem podporována.");
}

TEST(BankParsers, VUBSlovakiaStatementDateFromRows) {
  TLocalization sk(CFxLocalization::lkSlovak);
  // The text has no field 60F, 62F or 64, so a date for the statement can come only from the rows.
  const std::initializer_list<const char16_t*> text = {
      kHead[0], u":25:0200/1234567890", u":61:240131C1,00", u":86:000?20VS: 123?21KS:0308?22SS:9?31SK0000?32Desc?33More",
      u":61:240131C2,00", u":86:000?20no symbol"};
  Bank b(false);
  b.Read(hbbVUB_SK, text);
  ASSERT_EQ(b.S.RowCount(), 2);
  ExpectSymbols(b.Row(0), u"123", u"9", u"0308");
  EXPECT_EQ(S8(b.Row(0).BankAccount), "SK0000");
  EXPECT_EQ(S8(b.Row(0).Description), "Desc, More");
  // The words "no symbol" sit in the sub-field of the variable symbol but have no tag, so nothing
  // is taken from them.
  EXPECT_EQ(S8(b.Row(1).VarSymbol()), "");
  EXPECT_EQ(b.S.DocDate, EncodeDate(2024, 1, 31));

  Bank other;  // the host reads another account: its rows do not count
  HBDSetParamStr(*other.Extra, HBDKey::OwnBankAccount, u"999/0200");
  other.Read(hbbVUB_SK, text);
  // The own account handed in is 999/0200 while the statement is for 1234567890, so no row may
  // lend its date and the statement date stays 0.
  EXPECT_EQ(other.S.DocDate, 0);
  Bank own;
  // The host writes the account first and the bank code last, the statement the other way round;
  // they must still be recognised as the same account.
  HBDSetParamStr(*own.Extra, HBDKey::OwnBankAccount, u"1234567890/0200");
  own.Read(hbbVUB_SK, text);
  EXPECT_EQ(own.S.DocDate, EncodeDate(2024, 1, 31));
}

TEST(BankParsers, Sberbank) {
  TLocalization sk(CFxLocalization::lkSlovak);
  Bank b;
  // The amounts in this statement are written with a point, as in 12.50, so the delimiter must be
  // set before they are read.
  HBDSetParamStr(*b.Settings, HBDKey::NumberDelimiter, u".");
  b.Read(hbbSber_SK, {kHead[0], u":61:240131D12.50NTRFNONREF//O-GE-CC", u":86:000?22VS123?25-?26Rent?300900?3112345",
                      u":61:240131D1.00NTRFNONREF//GE-FT", u":86:000?23EUR 0000000000007.25?27Wire"});
  ASSERT_EQ(b.S.RowCount(), 2);
  EXPECT_DOUBLE_EQ(b.Row(0).Amount, 12.5);
  EXPECT_EQ(S8(b.Row(0).VarSymbol()), "123");
  EXPECT_EQ(S8(b.Row(0).BankAccount), "12345/0900");
  // The lone "-" in sub-field 25 is left out of the description.
  EXPECT_EQ(S8(b.Row(0).Description), "Rent");
  EXPECT_DOUBLE_EQ(b.Row(1).Amount, 7.25);  // the last 16 characters
  // Nothing in the details names an account. Under the Slovak localization that is an empty text,
  // where the tests in the default one get "/".
  EXPECT_EQ(S8(b.Row(1).BankAccount), "");
}

// The remaining Czech sub-field layouts, one transaction each.
TEST(BankParsers, OtherCzechSubFieldLayouts) {
  // One line per bank: the transaction line, its details, and the fields they must give. The
  // symbols are listed as variable, specific, constant.
  struct Case {
    TZvHBDBank Bank;
    const char16_t* Line61;
    const char16_t* Details;
    const char* Account;
    const char16_t *VS, *SS, *KS;
    const char* Description;
  };
  // The layouts differ in delimiter, ">", "~" or "?", and in the order of their parts. In the
  // first, sub-field 21 holds the bank code and, after a blank, the constant symbol, and sub-field
  // 22 the prefix and number: 000019/123456 becomes 19-0000123456. A lone full stop as text is
  // kept by the second layout and dropped by the fourth.
  const Case cases[] = {
      {hbbABN_CZ, u":61:240131C1,00", u":86:111>20123 x>210100 XX 0308>22000019/123456>2344 y>24Text",
       "19-0000123456/0100", u"123", u"44", u"0308", "Text"},
      {hbbOberbank_CZ, u":61:240131C1,00", u":86:0~20KONSTANT SYMBOL:0308~22VS:55~25.~30100~31/12345",
       "0000012345/0100", u"55", u"", u"0308", "."},
      {hbbComm_CZ, u":61:240131D1,00", u":86:?21VS123?22SS4?23KS0308?24Text?28/19/2000145399/0800",
       "19-2000145399/0800", u"123", u"4", u"0308", "Text"},
      {hbbDeut_CZ, u":61:240131D1,00", u":86:?20VS:5?23Text?24.?300100?31/999", "0000000999/0100", u"5", u"", u"",
       "Text"},
      {hbbVUB_CZ, u":61:240131C1,00", u":86:000?20VS:12?21KS:0308?22SS:3?23123/0600?26Desc", "0000000123/0600",
       u"12", u"3", u"0308", "Desc"},
  };
  for (const Case& c : cases) {
    Bank b;
    b.Read(c.Bank, {kHead[0], kHead[1], c.Line61, c.Details});
    ASSERT_EQ(b.S.RowCount(), 1) << c.Bank;
    EXPECT_EQ(S8(b.Row(0).BankAccount), c.Account) << c.Bank;
    ExpectSymbols(b.Row(0), c.VS, c.SS, c.KS);
    EXPECT_EQ(S8(b.Row(0).Description), c.Description) << c.Bank;
  }
}

// A counter-party's IBAN in the account sub-field names its bank itself:
// it is the account as written, not joined with the bank code beside it
// (or with none), which made of it a national number of another account.
TEST(BankParsers, IBANBesideABankCodeIsTheAccount) {
  struct Case {
    TZvHBDBank Bank;
    const char16_t* Line61;
    const char16_t* Details;
    const char* Account;
  };
  // A Czech IBAN is turned into the national form: after the country and two check digits come the
  // bank 0800, the prefix 000019 and the number 2000145399, giving 19-2000145399/0800. A foreign
  // IBAN has no such form and stays whole, whichever code stands next to it.
  const Case cases[] = {
      {hbbDeut_CZ, u":61:240131D1,00NTRF", u":86:?20Wire?30DEUTDEFF?31/DE89370400440532013000", "DE89370400440532013000"},
      {hbbDeut_CZ, u":61:240131D1,00NTRF", u":86:?20Wire?31DE89370400440532013000", "DE89370400440532013000"},
      {hbbDeut_CZ, u":61:240131C1,00NTRF", u":86:?20VS:5?300800?31CZ6508000000192000145399", "19-2000145399/0800"},
      {hbbOberbank_CZ, u":61:240131D1,00NTRF", u":86:2~20Wire~30DEUTDEFF~31DE89370400440532013000",
       "DE89370400440532013000"},
      {hbbOberbank_CZ, u":61:240131D1,00NTRF", u":86:5~20Fee~31AT611904300234573201", "AT611904300234573201"},
      {hbbExpobank_CZ, u":61:240131C1,00NTRF", u":86:201?26Wire?30DEUTDEFF?33DE89370400440532013000",
       "DE89370400440532013000"},
      {hbbExpobank_CZ, u":61:240131C1,00NTRF", u":86:101?300800?33CZ6508000000192000145399", "19-2000145399/0800"},
      {hbbRaiff_CZ, u":61:240131C1,00NTRFNONREF//I-GE-CC", u":86:000?22VS1?300800?31CZ6508000000192000145399",
       "19-2000145399/0800"},
      {hbbABN_CZ, u":61:240131C1,00NTRF", u":86:111>20123>210100 XX 0308>22CZ6508000000192000145399",
       "19-2000145399/0800"},
      {hbbKB_CZ, u":61:240131C1,00NTRF", u":86:/REMI/Wire/INFO/DE89370400440532013000/OBK/KOMBCZPPXXX/",
       "DE89370400440532013000"},
      // A national account still takes the bank code.
      {hbbOberbank_CZ, u":61:240131C1,00NTRF", u":86:0~22VS:55~30800~3119-2000145399", "19-2000145399/0800"},
  };
  for (const Case& c : cases) {
    Bank b(false);
    b.Read(c.Bank, {kHead[0], u":25:EXPNCZPP/1234567890", kHead[3], c.Line61, c.Details});
    ASSERT_EQ(b.S.RowCount(), 1) << S8(c.Details);
    EXPECT_EQ(S8(b.Row(0).BankAccount), c.Account) << S8(c.Details);
  }
  // Under this localization the IBAN is not converted to the national form but kept in full.
  TLocalization sk(CFxLocalization::lkSlovak);  // stored as read
  Bank sber;
  sber.Read(hbbSber_SK, {kHead[0], u":61:240131C1,00NTRFNONREF//I-GE-CC",
                         u":86:000?22VS1?300900?31SK3112000000198742637541"});
  ASSERT_EQ(sber.S.RowCount(), 1);
  EXPECT_EQ(S8(sber.Row(0).BankAccount), "SK3112000000198742637541");
}

// A transaction whose details name no bank code has none: its account
// is not given the bank of the transaction before it, in this statement
// or the one before.
TEST(BankParsers, BankCodeOfOneTransactionOnly) {
  struct Case {
    TZvHBDBank Bank;
    const char16_t *First, *Second;
    const char* Account;
  };
  // In each pair the first details name a bank code and the second do not. The second account must
  // then end in "/0000"; 0800 or another code there would have been carried over from the first
  // transaction.
  const Case cases[] = {
      {hbbDeut_CZ, u":86:?20VS:5?300800?3119-2000145399", u":86:?20VS:6?31/12345", "0000012345/0000"},
      {hbbOberbank_CZ, u":86:2~20Wire~30DEUTDEFF~31DE89370400440532013000", u":86:5~20Fee~3112345",
       "0000012345/0000"},
      {hbbABN_CZ, u":86:111>201>210800 XX 0308>2219/2000145399", u":86:111>202>22000019/123456", "19-0000123456/0000"},
  };
  for (const Case& c : cases)
    for (bool nextStatement : {false, true}) {
      Bank b;
      // Held in named variables because an initializer_list does not own its elements; the arrays
      // behind both lists live as long as these do.
      std::initializer_list<const char16_t*> one = {kHead[0], kHead[1], u":61:240131C1,00NTRF", c.First,
                                                    u":61:240131C2,00NTRF", c.Second};
      std::initializer_list<const char16_t*> two = {kHead[0], kHead[1], u":61:240131C1,00NTRF", c.First, u"-}",
                                                    kHead[0], kHead[1], u":61:240131C2,00NTRF", c.Second};
      b.Read(c.Bank, nextStatement ? two : one);
      ASSERT_EQ(b.S.RowCount(), 2) << S8(c.Second);
      // Shows that the first transaction was really read with its own account, so there was a bank
      // code that could have been carried over.
      EXPECT_EQ(S8(b.Row(0).BankAccount).substr(0, 2), c.Bank == hbbOberbank_CZ ? "DE" : "19") << S8(c.First);
      EXPECT_EQ(S8(b.Row(1).BankAccount), c.Account) << S8(c.Second) << nextStatement;
    }
}

TEST(BankParsers, ExpobankLayouts) {
  Bank b(false);
  // Code 101 is a payment with tagged symbols and a national account, while 201 has an original
  // amount in sub-field 25 and an IBAN in 38.
  b.Read(hbbExpobank_CZ, {kHead[0], u":25:SOLACZPP/1234567890", u":61:240131C1,00",
                          u":86:101?23VS:11?24SS:22?25KS:0308?26Desc?300800?331234",
                          u":61:240131C2,00", u":86:201?25Orig: EUR 7,50?26Wire?30BANK?33ACC?38DE89370400440532013000"});
  ASSERT_EQ(b.S.RowCount(), 2);
  EXPECT_EQ(S8(b.Row(0).BankAccount), "0000001234/0800");
  ExpectSymbols(b.Row(0), u"11", u"22", u"0308");
  EXPECT_EQ(S8(b.Row(0).Description), "Desc");
  EXPECT_EQ(S8(b.Row(1).CurrencyCode), "EUR");
  EXPECT_DOUBLE_EQ(b.Row(1).Amount, 7.5);
  // The IBAN from sub-field 38 goes to a field of its own, apart from the account named in
  // sub-field 33.
  EXPECT_EQ(S8(b.Row(1).IBANCode), "DE89370400440532013000");
  EXPECT_EQ(b.S.DocDate, EncodeDate(2024, 1, 31));  // common value date, no field 64

  Bank older(false);  // the older layout: symbols in running text
  // The same code 101 as before, but the symbols stand untagged by sub-field in 26, the text is in
  // 27 and the account, already in national form, in 32.
  older.Read(hbbExpobank_CZ, {kHead[0], kHead[1], u":61:240131C1,00", u":86:101?26VS 123 SS 45?27Desc?3219-2000145399/0800"});
  ExpectSymbols(older.Row(0), u"123", u"45", u"");
  EXPECT_EQ(S8(older.Row(0).Description), "Desc");
  EXPECT_EQ(S8(older.Row(0).BankAccount), "19-2000145399/0800");
}

TEST(BankParsers, ForeignCurrencySupplementOfDeutsche) {
  Bank b;
  // The supplement after field 61 runs over two lines here, and the original amount is on the
  // second. The amount is read from there and the booked 5.00 stays in TAmount.
  b.Read(hbbDeut_CZ, {kHead[0], kHead[3], u":61:240131D5,00NTRFNONREF", u"RE12", u"/OCMT/EUR2,00/", u":86:?20x"});
  ASSERT_EQ(b.S.RowCount(), 1);
  EXPECT_EQ(S8(b.Row(0).CurrencyCode), "EUR");
  EXPECT_DOUBLE_EQ(b.Row(0).Amount, 2.0);
  EXPECT_DOUBLE_EQ(b.Row(0).TAmount, 5.0);
}

// The line after field 61 of ČSOB: the bank's own form, the SWIFT form
// with and without charges, and lines in neither form.
TEST(BankParsers, CSOBOriginalAmount) {
  struct Case {
    const char16_t* Supplement;
    const char* Currency;
    double Amount;
  };
  // The first two entries are in the bank's own form: a second transaction line whose amount
  // belongs to the currency after /OCMT/, so "RD40,5" with USD gives 40.50. In the SWIFT form the
  // charges after /CHGS/ are not added to 11.85. When the currency or the digits are missing, the
  // booked 1000.00 CZK remain.
  const Case cases[] = {
      {u"2401310131D40,00NSMCNONREF/OCMT/EUR", "EUR", 40.00},
      {u"2401310131RD40,5NSMC/OCMT/USD", "USD", 40.50},
      {u"/OCMT/EUR11,85//CHGS/EUR0,50/", "EUR", 11.85},
      {u"/OCMT/CAD47,11", "CAD", 47.11},
      {u"/OCMT/EUR/", "CZK", 1000.00},
      {u"/OCMT/11,85/", "CZK", 1000.00},
      {u"2401310131DNSMC/OCMT/EUR", "CZK", 1000.00},
      {u"NONREF nothing of the kind", "CZK", 1000.00},
  };
  for (TZvHBDBank bank : {hbbCSOB_CZ, hbbCSOB_SK}) {
    for (const Case& c : cases) {
      Bank b;
      b.Read(bank, {kHead[0], kHead[3], u":61:2401310131D1000,00NMSCNONREF", c.Supplement, u":86:030?20x"});
      ASSERT_EQ(b.S.RowCount(), 1) << S8(c.Supplement);
      EXPECT_EQ(S8(b.Row(0).CurrencyCode), c.Currency) << S8(c.Supplement);
      EXPECT_DOUBLE_EQ(b.Row(0).Amount, c.Amount) << S8(c.Supplement);
      EXPECT_DOUBLE_EQ(b.Row(0).TAmount, 1000.00) << S8(c.Supplement);  // the booked amount
    }
  }
}

// An original amount in the details that cannot be read leaves the row's
// booked amount and currency, on every layout that reads one.
TEST(BankParsers, UnreadableOriginalAmountKeepsTheBookedOne) {
  TLocalization sk(CFxLocalization::lkSlovak);
  struct Case {
    TZvHBDBank Bank;
    const char16_t *Line61, *Details;
  };
  // Each text has the mark that announces an original amount but no readable number behind it. The
  // last entry contains a line break, so it becomes two supplement lines after field 61 and there
  // is no field 86 at all.
  const Case cases[] = {
      {hbbRaiff_CZ, u":61:240131D5,00NTRFNONREF//GE-FT", u":86:000?23PUV EUR"},
      {hbbExpobank_CZ, u":61:240131D5,00NTRF", u":86:201?25Orig: EUR x"},
      {hbbSber_SK, u":61:240131D5,00NTRFNONREF//GE-FT", u":86:000?23EUR"},
      {hbbTatra_SK, u":61:240131D5,00NTRF", u":86:000?23?60Z"},
      {hbbDeut_CZ, u":61:240131D5,00NTRFNONREF", u"RE12\r\n/OCMT/EUR/"},
  };
  for (const Case& c : cases) {
    Bank b(false);
    // The opening balance has to be in the text, because it supplies the CZK that the rows must
    // fall back to.
    b.Read(c.Bank, {kHead[0], u":25:SOLACZPP/1234567890", kHead[3], c.Line61, c.Details});
    ASSERT_EQ(b.S.RowCount(), 1) << c.Bank;
    EXPECT_DOUBLE_EQ(b.Row(0).Amount, 5.0) << c.Bank;
    EXPECT_EQ(S8(b.Row(0).CurrencyCode), "CZK") << c.Bank;
  }
}

TEST(BankParsers, ING) {
  Bank b;
  b.Read(hbbING_CZ, {kHead[0], u":61:240131C5,00NTRFNONREF//RE123",
                     u":86:110~20AMT     CZK1,00~250308 123 9~26Novak Jan 0100 19 123456~27Note",
                     u":61:240131D5,00NTRFNONREF//PA1", u":86:110~25ignored 1 2 3 4 5 6~31CZ6508000000192000145399",
                     u":61:240131C5,00NTRFNONREF//RE1", u":86:999~26Text~31x"});
  ASSERT_EQ(b.S.RowCount(), 3);
  // Sub-field 25 is "0308 123 9", which is read by position: constant, variable, specific symbol.
  ExpectSymbols(b.Row(0), u"123", u"9", u"0308");
  // The account is taken from the end of the running text: bank code 0100, prefix 19, number
  // 123456 padded to ten digits.
  EXPECT_EQ(S8(b.Row(0).BankAccount), "19-0000123456/0100");
  // Sub-fields 26 and 27 are joined with nothing between them, and the account digits remain in
  // the text.
  EXPECT_EQ(S8(b.Row(0).Description), "Novak Jan 0100 19 123456Note");
  EXPECT_EQ(S8(b.Row(1).BankAccount), "19-2000145399/0800");  // sub-field 31 of a PA debit
  EXPECT_EQ(S8(b.Row(2).Description), "");  // not a 110 transaction: nothing read
  EXPECT_EQ(S8(b.Row(2).BankAccount), "/");
}

TEST(BankParsers, HSBC) {
  Bank b;
  b.Read(hbbHSBC_CZ, {kHead[0], u":61:240131C1,00", u":86:PlVS12345 KS0308", u"SS777", u":61:240131D1,00",
                      u":86:A/B/C/SPEC/rest", u":61:240131D1,00", u":86:Pay KREF/987/x"});
  ASSERT_EQ(b.S.RowCount(), 3);
  ExpectSymbols(b.Row(0), u"12345", u"777", u"0308");  // "#" (a line break) ends the constant symbol
  // The leading "Pl" is removed, and the description ends at the line break, so the specific
  // symbol of the second line is not in it.
  EXPECT_EQ(S8(b.Row(0).Description), "VS12345 KS0308");
  // The fourth part between the slashes is the specific symbol; the description still keeps the
  // whole text.
  ExpectSymbols(b.Row(1), u"", u"SPEC", u"");
  EXPECT_EQ(S8(b.Row(1).Description), "A/B/C/SPEC/rest");
  EXPECT_EQ(S8(b.Row(2).VarSymbol()), "987");  // from the customer reference
}

// The collection notice of a run without a visible user reaches the host
// through ErrorMessage_NV.
TEST(BankParsers, NoticeThroughTheDriver) {
  // A writable array and not a pointer to a literal, since mkdtemp replaces the X characters in
  // place.
  char tmpl[] = "/tmp/olvar-mt940b-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/";
  const std::string file = dir + "v.sta";
  {
    // The block closes the file, and so flushes it, before the driver opens it. Binary mode keeps
    // the CR LF pairs as written.
    std::ofstream o(file, std::ios::binary);
    o << ":20:X\r\n:25:0900/1234567890\r\n:61:240131C1,00\r\n:86:021?20x\r\n-}\r\n";
  }
  uMT940Parsers_Initialize();
  TZvMultiCashDriver d;
  // Called by hand because C++ does not run such a method after the constructor by itself.
  d.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbSlSp_SK));
  HBDSetParamInt(*p, HBDKey::Version, mcv301);
  TMemoryStream ms;
  // The parameters reach the driver as one block of bytes with its length, so they are first
  // written to a stream. The import file is not among them and is set afterwards as an extra
  // property.
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&d, ms.Memory(), int32_t(ms.Size()));
  UnicodeString f = U16(file);
  CFxHBDExports::SetExtraProperty(&d, HBDKey::ImportFile, f.c_str());
  // Leaving out a collection's details is not a failure: the result is still positive, and the
  // message travels in the parameters.
  EXPECT_GT(CFxHBDExports::ReceiveBankStatement(&d), 0);
  const std::string msg = S8(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u""));
  EXPECT_NE(msg.find("typu: inkaso v počtu 1 krát."), std::string::npos) << msg;
  EXPECT_EQ(S8(HBDParamStr(d.Params(), HBDKey::Result_State, u"")), "N");
  // The file goes first, because rmdir removes only an empty directory.
  unlink(file.c_str());
  rmdir(dir.c_str());
}

// The guide's tables of what each bank's field 86 gives are held to the
// readers: every example of the guide's MT940 section is read by the bank's
// parser and must give exactly the fields it names (the text fields it
// does not name stay empty), every field a layout's table names must be
// shown by one of its examples, and every bank with a layout has one.
TEST(BankParsers, TheGuidesDetailTablesAreWhatTheReadersDo) {
  std::istringstream lines(GuideSection("<!-- mt940-layouts:begin -->", "<!-- mt940-layouts:end -->"));

  // These fields must be empty unless an example names them. Currency and amount are not listed,
  // since the header and field 61 fill them in every example.
  const std::vector<std::string> textFields = {"BankAccount", "IBANCode",        "VarSymbol",
                                               "SpecSymbol",  "ConstSymbolCode", "Description"};
  auto fieldOf = [](const TZvHBDBankStatementRow& r, const std::string& AName) -> std::string {
    if (AName == "BankAccount") return S8(r.BankAccount);
    if (AName == "IBANCode") return S8(r.IBANCode);
    if (AName == "VarSymbol") return S8(r.VarSymbol());
    if (AName == "SpecSymbol") return S8(r.SpecSymbol);
    if (AName == "ConstSymbolCode") return S8(r.ConstSymbolCode);
    if (AName == "Description") return S8(r.Description);
    if (AName == "CurrencyCode") return S8(r.CurrencyCode);
    if (AName == "Amount") return std::to_string(r.Amount);
    // A name in the guide that matches no field gives this text, so a misspelt name fails the
    // comparison and is not skipped.
    return "(no such field)";
  };
  std::string section, line;
  // The two field sets belong to the section being read and are emptied at its end, whereas the
  // set of banks grows over the whole guide.
  std::set<std::string> tableFields, shownFields;
  std::set<int> banksShown;
  int examples = 0;
  // Compares the fields a section's tables name with those its examples have shown, then clears
  // both sets for the next one.
  auto closeSection = [&] {
    for (const std::string& f : tableFields)
      EXPECT_TRUE(shownFields.count(f)) << section << ": the table names `" << f << "`, no example shows it";
    tableFields.clear();
    shownFields.clear();
  };
  while (std::getline(lines, line)) {
    if (line.rfind("### ", 0) == 0) {
      // Runs before the name is changed, so that a failure is reported under the section it
      // belongs to.
      closeSection();
      section = line.substr(4);
    } else if (line.rfind("| ", 0) == 0 && line.find("---") == std::string::npos) {
      // The statement field is the table's last column.
      const size_t last = line.rfind('|', line.size() - 2);
      for (const std::string& n : GuideNamesIn(line.substr(last))) tableFields.insert(n);
    } else if (line.rfind("```mt940 ", 0) == 0) {
      std::vector<int> banks;
      std::vector<std::pair<std::string, std::string>> settings;
      std::string own;
      // Skips the nine characters of the opening mark. What follows is a list of key=value words:
      // "bank" takes several numbers separated by commas, "own" an account, and every other key is
      // passed on as a setting.
      std::istringstream opts(line.substr(9));
      for (std::string o; opts >> o;) {
        const size_t eq = o.find('=');
        ASSERT_NE(eq, std::string::npos) << o;
        const std::string k = o.substr(0, eq), v = o.substr(eq + 1);
        if (k == "bank") {
          std::istringstream bs(v);
          for (std::string b; std::getline(bs, b, ',');) banks.push_back(std::stoi(b));
        } else if (k == "own") {
          own = v;
        } else {
          settings.emplace_back(k, v);
        }
      }
      std::vector<UnicodeString> statement;
      while (std::getline(lines, line) && line.rfind("```", 0) != 0) statement.push_back(UTF8ToString(line));
      std::string gives;
      while (std::getline(lines, line) && !line.empty()) gives += line + " ";
      // The text after an example runs to the next blank line and must begin with "gives ",
      // otherwise there would be nothing to hold the rows to.
      ASSERT_EQ(gives.rfind("gives ", 0), 0u) << section << ": an example without \"gives\"";
      const std::map<std::string, std::string> expected = GuideGivens(gives);
      ++examples;
      for (int bank : banks) {
        SCOPED_TRACE(section + ", Bank " + std::to_string(bank) + ": " + S8(statement.back()));
        // A fresh set of parameters and rows for each bank, so the settings of one example do not
        // reach the next.
        Bank b(false);
        for (const auto& [k, v] : settings) HBDSetParamStr(*b.Settings, UTF8ToString(k), UTF8ToString(v));
        UnicodeString text;
        for (const char16_t* l : kHead) text += UnicodeString(l) + u"\r\n";
        // This account line comes after the one in the common header, so the text then has two.
        if (!own.empty()) text += u":25:" + UTF8ToString(own) + u"\r\n";
        for (const UnicodeString& l : statement) text += l + u"\r\n";
        std::unique_ptr<TZvCustomMT940Parser> p = ZvCreateMT940Parser(TZvHBDBank(bank), text, *b.Settings, *b.Extra);
        ASSERT_NE(p, nullptr);
        p->FillBankStatement(b.S, false, false);
        // One transaction per example; with more rows it would be unclear which one the named
        // fields describe.
        ASSERT_EQ(b.S.RowCount(), 1);
        const TZvHBDBankStatementRow& r = b.Row(0);
        for (const auto& [name, value] : expected) {
          // Amounts are compared as numbers, because the guide's spelling need not have the six
          // decimals that to_string writes.
          if (name == "Amount")
            EXPECT_DOUBLE_EQ(r.Amount, std::stod(value)) << name;
          else
            EXPECT_EQ(fieldOf(r, name), value) << name;
        }
        // A row without a counter-account has the national form of none.
        for (const std::string& f : textFields) {
          if (!expected.count(f)) {
            EXPECT_EQ(fieldOf(r, f), f == "BankAccount" ? "/" : "") << f << " is filled, the example names no value";
          }
        }
        banksShown.insert(bank);
      }
      for (const auto& e : expected) shownFields.insert(e.first);
    }
  }
  // The last section has no heading after it, so it is closed here.
  closeSection();
  // If the markers or the form of the examples changed so that nothing was recognised, the loop
  // would pass without a comparison; this lower bound makes that fail.
  EXPECT_GT(examples, 20);
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  for (int b = 0; b < HBDBankCount; ++b) {
    if (ZvCreateMT940Parser(TZvHBDBank(b), u"", *settings, *extra)) {
      EXPECT_TRUE(banksShown.count(b)) << "Bank " << b << " has an MT940 layout and no example in the guide";
    }
  }
}

// The layouts of sub-fields parse each item as the split finds it; a
// details text split into a list first and then parsed must give every
// layout the same rows: the items at the ends, empty ones, one character
// long, delimiters at the edges of the blocks the split looks at, each
// layout's delimiter and codes, continuation lines.
TEST(BankParsers, SubFieldsParsedAsSplitAsFromAList) {
  // Cut to lengths of 6, 7, 9, 16 and 37 in the texts below, so that delimiters fall at different
  // distances from the start.
  const UnicodeString longText(37, u'w');
  const UnicodeString details[] = {
      u"",
      u"?",
      u"??",
      u"111",
      u"111?",
      u"111??20x",
      u"111?20123/0300?21VS:0456?22SS:?23KS:0308?24Payment",
      u"111?20 4800015/0800 ?21VS:12 ?24 Rent  ?25more?",
      u"?20a?21b",
      u"030?20foreign?22 77 ?23x?31CZ6508000000192000145399",
      u"040?00x?20VS:1?25SS:2?26KS:3?21abc",
      u"115?20SK3112000000198742637541?21/VS123/SS4/KS0308?24x?29y",
      u"999free text?20not a sub-field",
      u"111?2?3?",
      u"111?24" + longText + u"?25" + longText.substr(0, 9) + u"?26" + longText.substr(0, 16) + u"??27",
      u"1234567?20" + longText.substr(0, 6) + u"?21" + longText.substr(0, 7),
      u"111>20123/0300>21VS:5>24desc>",
      u"~20123/0300~21VS:5~24desc~30 0800~31 1234",
      u"NTRF?00CARD?20x?60Z?32Name?33more",
      u"?00SEPA?20/VS1/SS2/KS3?31SK31?32Name?60S",
      u"051?00Platba?20VS0000012345?21SS?22KS0308?30 0300?31 000000123456?32Name?60K",
      // Padded description lines, which some layouts keep with their blanks.
      u"020?20 a ?25  words  in  columns ?26 b ?27 c ?28 d ",
      u"030?20 a ?26  words  in  columns ?27 b ?28 c ",
  };
  // Puts all details texts into one statement, a transaction for each. With the flag set, every
  // text is followed by a line without a tag that repeats it, which the reader has to take as a
  // continuation of field 86.
  auto statement = [&](bool AContinued) {
    UnicodeString text = u":20:STMT\r\n:25:0800/1234567890\r\n:28C:12/1\r\n:60F:C240130CZK1000,00\r\n";
    for (const UnicodeString& d : details) {
      text += u":61:2401310131D12,50NTRFNONREF//R\r\n:86:" + d + u"\r\n";
      if (AContinued) text += u"?24continued?25" + d + u"\r\n";
    }
    return text + u":62F:C240131CZK2487,50\r\n-}\r\n";
  };
  // The answer's bytes, or the reason the text was refused.
  auto answer = [](TZvCustomMT940Parser& AParser) {
    TZvHBDBankStatement s;
    TBytes bytes;
    try {
      AParser.FillBankStatement(s, false, false);
      // Written only after the whole text was read. If reading raises, the bytes stay empty and
      // the message is compared, so both ways must also refuse a text for the same reason.
      HBDWriteStatementAnswer(&s, bytes);
    } catch (const Exception& e) {
      return std::make_pair(bytes, S8(e.Message()));
    }
    return std::make_pair(bytes, std::string());
  };
  int compared = 0;
  for (const auto kind : {CFxLocalization::lkCzech, CFxLocalization::lkSlovak}) {
    // Created anew in each round, so the previous kind is back before the next one is set.
    const TLocalization localization(kind);
    for (const bool structured : {false, true})
      for (const bool sepa : {false, true})
        for (const bool continued : {false, true})
          for (int b = 0; b < HBDBankCount; ++b) {
            const UnicodeString text = statement(continued);
            Bank bank;
            HBDSetParamBool(*bank.Settings, HBDKey::StructuredBankStatement, structured);
            HBDSetParamBool(*bank.Settings, HBDKey::MT940SEPA, sepa);
            std::unique_ptr<TZvCustomMT940Parser> asSplit =
                ZvCreateMT940Parser(TZvHBDBank(b), text, *bank.Settings, *bank.Extra);
            // Banks without a parser are passed over and not counted as compared.
            if (!asSplit) continue;
            // A second parser on the same text and settings; the two differ only in the switch set
            // below, so a difference in the answers can come only from how the sub-fields are
            // split.
            std::unique_ptr<TZvCustomMT940Parser> listed =
                ZvCreateMT940Parser(TZvHBDBank(b), text, *bank.Settings, *bank.Extra);
            listed->ListDetailsFirst(true);
            EXPECT_EQ(answer(*asSplit), answer(*listed)) << b << structured << sepa << continued << int(kind);
            ++compared;
          }
  }
  // Guards against a run in which no bank had a parser and nothing was compared.
  EXPECT_GT(compared, 0);
}
