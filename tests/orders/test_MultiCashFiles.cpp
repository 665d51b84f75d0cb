// Domestic and foreign order files of the MultiCash driver, end to end
// through the export bodies: order XML in, files in the export folder out.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "DateUtils.h"
#include "FileSupport.h"
#include "OrderTestSupport.h"
#include "TestSupport.h"
#include "uHBDExports.h"
#include "uHBDFiles.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"

// Sends whole orders through the export functions and reads back what lands in the folder: file
// names, tag lines, totals and refusal messages. Rows go to a SEPA writer, to a domestic .SKI file
// or to a foreign .SKA file, and one order can feed all three. An order that is refused must leave
// its folder empty, so those cases run in a folder of their own. The SEPA writer and the way
// temporary files are made are set outside the driver object, so the tests that change them set
// them back.
TEST_F(MultiCashFiles, DomesticFileLinesAndFooter) {
  Settings({});
  ASSERT_EQ(Send(Order(LocalRow("1234.56", "<Description>Úhrada faktúry</Description>"
                                           "<ConstSymbolCode>8</ConstSymbolCode>"))),
            1)
      << Setting(HBDKey::ErrorMessage_NV);
  ASSERT_EQ(ListDir(Dir), std::vector<std::string>{"24_01_31_01.SKI"});
  const std::string f = ReadFile(Dir + "24_01_31_01.SKI");
  // Searching backwards from position 0 can match only at the start, so this line must open the
  // file. It holds the date, the own bank's code 0200 and, before the last number, the count of
  // rows.
  EXPECT_EQ(f.rfind("HD:11 240131 0200 1 1100\r\n", 0), 0u) << f;
  // Amounts stand in hundredths without a decimal sign: 1234.56 becomes 123456.
  EXPECT_NE(f.find("\r\nKC:123456 000000 EUR\r\n"), std::string::npos) << f;
  // 19-123456789 is filled up with zeros to six and ten digits. The payee's account below has no
  // prefix, and there the prefix is left out, not written as zeros.
  EXPECT_NE(f.find("\r\nUD:000019 0123456789 -\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("\r\nUK: 0987654321\r\n"), std::string::npos) << f;
  // A given constant symbol is filled up to four digits, 8 to 0008.
  EXPECT_NE(f.find("\r\nEC:0008\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("\r\nAV:UHRADA FAKTURY\r\n"), std::string::npos) << f;
  // The address follows the name on continuation lines, each set in by three blanks.
  EXPECT_NE(f.find("\r\nDI:FIRMA S.R.O.\r\n   HLAVNI 1\r\n   PRAHA\r\n"), std::string::npos) << f;
  // S1 holds the row count in nine digits and the sum in hundredths. The footer text begins with
  // the end of the AV line, so nothing may stand between that line and S1, and nothing after S3.
  const std::string footer = "FAKTURY\r\nS1:000000001 123456\r\nS3:000000000 000\r\n";
  EXPECT_EQ(f.substr(f.size() - footer.size()), footer);
}

// Hundredths are written as they are (a third decimal never reaches the
// file: the order is refused), and a blank constant symbol as 0.
TEST_F(MultiCashFiles, HundredthsAndBlankConstSymbol) {
  Settings({});
  ASSERT_EQ(Send(Order(LocalRow("0.02") + LocalRow("0.03"))), 1);
  const std::string f = ReadFile(Dir + "24_01_31_01.SKI");
  EXPECT_NE(f.find("KC:2 000000 EUR"), std::string::npos);
  EXPECT_NE(f.find("KC:3 000000 EUR"), std::string::npos);
  EXPECT_NE(f.find("\r\nEC:0\r\n"), std::string::npos);
  // The 2 is the row count; the footer below has it again with the sum, 2 + 3 = 5 hundredths.
  EXPECT_NE(f.find("HD:11 240131 0200 2 1100"), std::string::npos);
  EXPECT_NE(f.find("S1:000000002 5\r\nS3:000000000 000\r\n"), std::string::npos) << f;
}

TEST_F(MultiCashFiles, DailySequenceAndCompactNames) {
  Settings({});
  ASSERT_EQ(Send(Order(LocalRow("1"))), 1);
  ASSERT_EQ(Send(Order(LocalRow("2"))), 1);
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"24_01_31_01.SKI", "24_01_31_02.SKI"}));
  // This bank's names have no underscores, and such a name starts at 01 although the day already
  // has two files named the other way.
  Settings({{HBDKey::Bank, IntToStr(hbbCSOB_SK)}, {HBDKey::Version, IntToStr(mcv201)}});
  ASSERT_EQ(Send(Order(LocalRow("3"))), 1);
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"24013101.SKI", "24_01_31_01.SKI", "24_01_31_02.SKI"}));
}

TEST_F(MultiCashFiles, ForeignFileForVersion301) {
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, IntToStr(mcv301)}});
  const std::string row =
      "<Row><Position>1</Position><Amount>1500</Amount><CurrencyCode>USD</CurrencyCode><CountryCode>US</CountryCode>"
      "<DueDate>20240131</DueDate><TargetBankAccount>12345678</TargetBankAccount><SwiftCode>TATRSKBX</SwiftCode>"
      "<TargetBankCountryCode>US</TargetBankCountryCode><ForeignIssue>2</ForeignIssue><PaymentType>2</PaymentType>"
      "<TargetCompany><Name>Payee Inc</Name></TargetCompany></Row>";
  // The row is sent twice because the separator between messages shows only with a second one.
  ASSERT_EQ(Send(Order(row + row, "19-123456789/1100")), 1) << Setting(HBDKey::ErrorMessage_NV);
  ASSERT_EQ(ListDir(Dir), std::vector<std::string>{"24_01_31_01.SKA"});
  const std::string f = ReadFile(Dir + "24_01_31_01.SKA");
  // :07: repeats the file name up to and including the dot. Both BICs have an A in ninth place:
  // 1100 is filled up to 1100XXXXAXXX, and TATRSKBX becomes TATRSKBXAXXX.
  EXPECT_NE(f.find("\r\n:07:24_01_31_01.\r\n{1:F011100XXXXAXXX0001000001}{2:I100TATRSKBXAXXXN1}{4:\r\n"),
            std::string::npos)
      << f;
  EXPECT_NE(f.find("1500,00"), std::string::npos);
  // ForeignIssue 2 in the row comes out as BN1.
  EXPECT_NE(f.find("\r\n:71A:BN1\r\n"), std::string::npos);
  EXPECT_NE(f.find("-}${1:F011100XXXXAXXX0001000002}"), std::string::npos) << "Tatra separates messages with $";
  // The $ stands only between messages; the last one ends with a plain line break.
  EXPECT_EQ(f.substr(f.size() - 4), "-}\r\n");
}

TEST_F(MultiCashFiles, DispatchWritesSepaThenDomesticThenForeign) {
  std::vector<std::string> order;
  // Stands in for the real writer: it writes no file, and returning true reports success. It notes
  // how many files the folder holds at the moment of the call, which is how the order of the steps
  // is seen.
  TZvMultiCashDriver::SetSEPAWriter([&](TZvHBDPaymentOrder&, TZvParameters&, TZvParameters&, int32_t,
                                        UnicodeString& AResult) {
    order.push_back("sepa:" + std::to_string(ListDir(Dir).size()));
    AResult = u"SEPA hotovo";
    return true;
  });
  Settings({{HBDKey::SEPAOrderMode, IntToStr(hbsmSEPAForEU)}, {HBDKey::Version, IntToStr(mcv201)}});
  const std::string foreign =
      "<Row><Position>3</Position><Amount>10</Amount><CurrencyCode>USD</CurrencyCode><CountryCode>US</CountryCode>"
      "<TargetBankAccount>1</TargetBankAccount><SwiftCode>CHASUS33</SwiftCode><PaymentType>0</PaymentType></Row>";
  // Comes last in the order XML, yet it must be handled first.
  const std::string sepa =
      "<Row><Position>4</Position><Amount>10</Amount><CurrencyCode>EUR</CurrencyCode><CountryCode>DE</CountryCode>"
      "<TargetBankAccount>DE89370400440532013000</TargetBankAccount><SEPAPayment>A</SEPAPayment></Row>";
  ASSERT_EQ(Send(Order(LocalRow("1") + LocalRow("2") + foreign + sepa)), 1) << Setting(HBDKey::ErrorMessage_NV);
  TZvMultiCashDriver::SetSEPAWriter(nullptr);
  EXPECT_EQ(order, std::vector<std::string>{"sepa:0"});  // before any MultiCash file
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"24_01_31_01.SKA", "24_01_31_01.SKI"}));
  // The SEPA step counts as a file, so two files in the folder make three.
  EXPECT_EQ(D->ExportFileCount(), 3);
  // The writer's own text comes first in the message, which is filled on success too.
  EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV).rfind("SEPA hotovo\r\n", 0), 0u);
}

// Amounts at and beyond what the fields hold: the largest one is written
// whole; one more, a negative one and a sum beyond the footer refuse the
// order with nothing written. An amount text that is no finite number is
// refused too, before the rows are routed, never sent as a zero payment.
namespace {
std::string NoAmount(std::string ARow) {
  // 9 is the length of the closing tag. The whole element goes, which is a different case from an
  // Amount element with nothing in it.
  const size_t from = ARow.find("<Amount>"), to = ARow.find("</Amount>") + 9;
  return ARow.erase(from, to - from);
}
}  // namespace

TEST_F(MultiCashFiles, AmountsBeyondTheFieldsAreRefused) {
  const std::string foreignTail =
      "</Amount><CurrencyCode>USD</CurrencyCode><CountryCode>US</CountryCode><DueDate>20240131</DueDate>"
      "<TargetBankAccount>1</TargetBankAccount><SwiftCode>CHASUS33</SwiftCode><PaymentType>2</PaymentType></Row>";
  // Position 7 sets the foreign row apart from the local row's 1, so a message shows which of them
  // was refused.
  auto foreign = [&](const std::string& a) { return "<Row><Position>7</Position><Amount>" + a + foreignTail; };

  // An empty Refused means that the order must pass and Written must be in the file. The domestic
  // limit is 15 digits in hundredths; the foreign one is 15 characters with the comma, so it is
  // ten times lower. Two rows of 5000000000000 fit one by one, but their sum of 10000000000000.00
  // is a cent over the footer's limit. 1e20 and 1e300 are numbers out of range, while 1e400 is
  // beyond a double and counts as unreadable.
  struct TCase {
    std::string Rows, Written, Refused;
  } cases[] = {
      {LocalRow("9999999999999.99"), "KC:999999999999999 000000 EUR", ""},
      {LocalRow("10000000000000"), "", "Částka na řádku 1 je mimo rozsah, který soubor příkazu pojme (0 až 9999999999999.99)."},
      {LocalRow("1e20"), "", "Částka na řádku 1 je mimo rozsah, který soubor příkazu pojme (0 až 9999999999999.99)."},
      {LocalRow("-0.01"), "", "Částka na řádku 1 je mimo rozsah, který soubor příkazu pojme (0 až 9999999999999.99)."},
      {LocalRow("5000000000000") + LocalRow("5000000000000"), "",
       "Součet částek příkazu je mimo rozsah, který soubor příkazu pojme (0 až 9999999999999.99)."},
      {foreign("999999999999.99"), ":32A:240131USD999999999999,99", ""},
      {foreign("1000000000000"), "", "Částka na řádku 7 je mimo rozsah, který soubor příkazu pojme (0 až 999999999999.99)."},
      {foreign("1e300"), "", "Částka na řádku 7 je mimo rozsah, který soubor příkazu pojme (0 až 999999999999.99)."},
      {LocalRow("nan"), "", "Na řádku 1 nelze přečíst částku \"nan\"."},
      {LocalRow("12 Kč"), "", "Na řádku 1 nelze přečíst částku \"12 Kč\"."},
      {LocalRow("1") + foreign("1e400"), "", "Na řádku 7 nelze přečíst částku \"1e400\"."},
      {foreign("inf"), "", "Na řádku 7 nelze přečíst částku \"inf\"."},
      // A megabyte of text is quoted cut, as the statement readers quote.
      {LocalRow(std::string(1 << 20, '9') + "x"), "",
       "Na řádku 1 nelze přečíst částku \"" + std::string(80, '9') + "...\"."},
      // No amount, or one that rounds to 0.00, is no zero payment.
      {LocalRow(""), "", "Na řádku 1 chybí částka."},
      {LocalRow(" \t "), "", "Na řádku 1 chybí částka."},
      {NoAmount(LocalRow("1")), "", "Na řádku 1 chybí částka."},
      {LocalRow("2") + NoAmount(foreign("1")), "", "Na řádku 7 chybí částka."},
      {foreign(""), "", "Na řádku 7 chybí částka."},
      {LocalRow("-0"), "", "Na řádku 1 je částka \"-0\" po zaokrouhlení nulová."},
      {LocalRow("1e-20"), "", "Na řádku 1 je částka \"1e-20\" po zaokrouhlení nulová."},
      {LocalRow("0.004"), "", "Na řádku 1 je částka \"0.004\" po zaokrouhlení nulová."},
      {LocalRow("0.005"), "", "Na řádku 1 je částka \"0.005\" po zaokrouhlení nulová."},
      {foreign("0"), "", "Na řádku 7 je částka \"0\" po zaokrouhlení nulová."},
      // Nothing finer than a hundredth is rounded away: a third decimal
      // refuses the order, trailing zeros do not.
      {LocalRow("12.345"), "", "Na řádku 1 je částka \"12.345\" s více než dvěma desetinnými místy."},
      {LocalRow("1.005"), "", "Na řádku 1 je částka \"1.005\" s více než dvěma desetinnými místy."},
      {LocalRow("1") + foreign("0.125"), "", "Na řádku 7 je částka \"0.125\" s více než dvěma desetinnými místy."},
      {LocalRow("12.3400"), "KC:1234 ", ""},
      {foreign("1.5e2"), ":32A:240131USD150,", ""},
  };

  // Where several faults could apply, the table fixes which one is named: 0.005 is reported as
  // zero and not as having three decimals, while 1.005 is reported for its decimals. An exponent
  // is accepted, so 1.5e2 is written as 150. In mixed orders the good local row is refused along
  // with the bad one.
  for (const TCase& c : cases) {
    // Cut to 80 characters, since one case has a megabyte of digits in its row.
    SCOPED_TRACE(c.Rows.substr(0, 80));
    TTempFolder out("olvar-amounts");
    Settings({{HBDKey::Version, IntToStr(mcv201)}, {HBDKey::ExportPath, U16(out.Path())}});
    const int32_t r = Send(Order(c.Rows));
    if (c.Refused.empty()) {
      ASSERT_EQ(r, 1) << Setting(HBDKey::ErrorMessage_NV);
      ASSERT_EQ(ListDir(out.Path()).size(), 1u);
      const std::string f = ReadFile(out.Path() + ListDir(out.Path())[0]);
      EXPECT_NE(f.find(c.Written), std::string::npos) << f;
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV), c.Refused + "\r\nPlatební příkaz nelze vyexportovat.");
      EXPECT_EQ(Setting(HBDKey::Result_State), "N");
      EXPECT_TRUE(ListDir(out.Path()).empty());
    }
  }
}

// Invalid UTF-16 from the host, in a property or in the order XML: a lone
// surrogate is one replacement character (the set's "?", or U+FFFD in
// UTF-8) and the character after it stays.
TEST_F(MultiCashFiles, LoneSurrogatesTakeNoNeighbour) {
  // One lone high surrogate stands before a letter and one lone low surrogate ends the text. A
  // converter that takes the unit after the first as its partner would swallow the B.
  UnicodeString desc = u"A";
  desc += char16_t(0xD800);
  desc += u"B";
  desc += char16_t(0xDC00);
  // The last byte of U+FFFD and the B are separate literals because B is a hex digit and would
  // otherwise be read as part of the escape.
  for (const auto& [encoding, expected] :
       {std::pair<const char16_t*, std::string>{u"0", "UK: 0987654321 A?B?"}, {u"1", "UK: 0987654321 A\xEF\xBF\xBD" "B\xEF\xBF\xBD"}}) {
    TTempFolder out("olvar-surrogate");
    Settings({{HBDKey::ExportPath, U16(out.Path())}, {HBDKey::EnterBeneficiaryAccount, u"A"},
              {HBDKey::SupportEncoding, u"A"}, {HBDKey::ExportEncoding, encoding}});
    CFxHBDExports::SetExtraProperty(D.get(), HBDKey::BeneficiaryAccount, desc.c_str());
    ASSERT_EQ(Send(Order(LocalRow("1"))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string f = ReadFile(out.Path() + "24_01_31_01.SKI");
    EXPECT_NE(f.find("\r\n" + expected + "\r\n"), std::string::npos) << f;
  }
  UnicodeString xml = U16(Order(LocalRow("1", "<Description>AB</Description>")));
  // Puts the surrogate between the A and the B of the description.
  xml.insert(xml.find(u"AB</Description>") + 1, 1, char16_t(0xD800));
  // A lone surrogate has no valid UTF-8 form, so this order goes in as UTF-16: the mark FF FE,
  // then each unit with its low byte first. Send passes on the bytes of a narrow string, so the
  // export function is called directly.
  TBytes bytes{0xFF, 0xFE};
  for (Char c : xml) bytes.insert(bytes.end(), {uint8_t(c & 0xFF), uint8_t(c >> 8)});
  Settings({});
  ASSERT_EQ(CFxHBDExports::SendPaymentOrder(D.get(), bytes.data(), int32_t(bytes.size())), 1)
      << Setting(HBDKey::ErrorMessage_NV);
  const std::string f = ReadFile(Dir + "24_01_31_01.SKI");
  EXPECT_NE(f.find("\r\nAV:A?B\r\n"), std::string::npos) << f;
}

// The domestic footer (S1) and the foreign header (:02:) hold the sum of
// the rows' amounts to the cent: a thousand payments of up to ten billion
// each, whose sum added as doubles is a cent off.
TEST_F(MultiCashFiles, SumsAreTheSumsOfTheAmountsToTheCent) {
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, IntToStr(mcv301)}});
  std::string rows;
  int64_t sum = 0;
  uint64_t x = 1;
  for (int i = 0; i < 1000; ++i) {
    // A fixed start value gives the same thousand amounts on each run. The unsigned product wraps
    // by design, and the shift drops the low bits, which repeat soonest in such a generator.
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    // Between 1 and 1000000000000 hundredths, so no amount is zero and each fits both kinds of
    // file.
    const int64_t h = int64_t((x >> 24) % 1000000000000ULL) + 1;
    sum += h;
    // Built from whole numbers, so the expected text never passes through a double: 5 hundredths
    // become "0.05".
    const std::string amount = std::to_string(h / 100) + "." + std::to_string(h % 100 / 10) + std::to_string(h % 10);
    rows += LocalRow(amount) +
            "<Row><Position>2</Position><Amount>" + amount +
            "</Amount><CurrencyCode>USD</CurrencyCode><CountryCode>US</CountryCode><DueDate>20240131</DueDate>"
            "<TargetBankAccount>12345678</TargetBankAccount><SwiftCode>CHASUS33</SwiftCode><PaymentType>2</PaymentType>"
            "<TargetCompany><Name>Payee Inc</Name></TargetCompany></Row>";
  }
  // Pins the series itself: if this fails, the generator above has changed and not the driver.
  ASSERT_EQ(sum, 464492448899511);
  ASSERT_EQ(Send(Order(rows, "19-123456789/1100")), 1) << Setting(HBDKey::ErrorMessage_NV);
  const std::string domestic = ReadFile(Dir + "24_01_31_01.SKI"), abroad = ReadFile(Dir + "24_01_31_01.SKA");
  EXPECT_EQ(domestic.substr(domestic.rfind("\r\nS1:")), "\r\nS1:000001000 464492448899511\r\nS3:000000000 000\r\n");
  // The same total as in the footer, here with a decimal comma and a plain count. It is larger
  // than 999999999999.99, so that limit applies to single foreign amounts and not to their sum.
  EXPECT_NE(abroad.find("\r\n:02:4644924488995,11 \r\n:03:1000 \r\n"), std::string::npos) << abroad.substr(0, 80);
}

// A field cut to its length ends before a character of two UTF-16 units
// that the cut would halve (an emoji): the file holds whole characters and
// no replacement character, in a tag line, a continuation line and the
// payee's name of a foreign message.
TEST_F(MultiCashFiles, FieldsAreCutOnACharactersEdge) {
  // Four bytes in UTF-8 and two units in UTF-16, so the cut can fall in its middle.
  const std::string smile = "\xF0\x9F\x98\x80";
  // Each length leaves one unit free where the emoji needs two: 34 of 35 in the tag line, 31 of 32
  // in a continuation line, 15 of 16 in the :20: field.
  const std::string a34(34, 'A'), b31(31, 'B'), c15(15, 'C');
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, IntToStr(mcv301)},
            {HBDKey::SupportEncoding, u"A"}, {HBDKey::ExportEncoding, u"1"}});
  const std::string foreign =
      "<Row><Position>2</Position><Amount>15</Amount><CurrencyCode>USD</CurrencyCode><CountryCode>US</CountryCode>"
      "<DueDate>20240131</DueDate><TargetBankAccount>12345678</TargetBankAccount><SwiftCode>CHASUS33</SwiftCode>"
      "<PaymentType>2</PaymentType><TargetCompany><Name>" +
      c15 + smile + "</Name></TargetCompany></Row>";
  ASSERT_EQ(Send(Order(LocalRow("1", "<Description>" + a34 + smile + "</Description><PDocumentsDisplayNames>" + b31 +
                                         smile + "D</PDocumentsDisplayNames>") +
                           foreign,
                       "19-123456789/1100")),
            1)
      << Setting(HBDKey::ErrorMessage_NV);
  const std::string domestic = ReadFile(Dir + "24_01_31_01.SKI"), abroad = ReadFile(Dir + "24_01_31_01.SKA");
  // The tag line drops the emoji, but the continuation text loses nothing: there it moves to the
  // next line, together with the D.
  EXPECT_NE(domestic.find("\r\nAV:" + a34 + "\r\n   " + b31 + "\r\n   " + smile + "D\r\n"), std::string::npos)
      << domestic;
  // The free 16th place is filled with a blank.
  EXPECT_NE(abroad.find("\r\n:20:" + c15 + " \r\n"), std::string::npos) << abroad;
  EXPECT_NE(abroad.find("\r\n" + c15 + smile + "\r\n"), std::string::npos) << "the payee's line keeps it whole";
  for (const std::string* f : {&domestic, &abroad}) EXPECT_EQ(f->find("\xEF\xBF\xBD"), std::string::npos) << *f;
}

#include <sys/wait.h>

// Several processes sending into one export folder at once: each probes
// the same free name of the daily sequence, and only one may have it.
// Both ways of publishing: a nameless file linked under its name, and the
// named temporary file of file systems without nameless ones.
TEST_F(MultiCashFiles, ConcurrentSendsNeverShareAFile) {
  for (bool nameless : {true, false}) {
    SCOPED_TRACE(nameless);
    // Has to be set before the child processes start, since they do the sending.
    HBDUseNamelessTempFiles(nameless);
    ConcurrentSends();
    HBDUseNamelessTempFiles(true);
    // Clears the folder, so the second round starts again at number 01 and its count of files is
    // exact.
    for (const std::string& f : ListDir(Dir)) unlink((Dir + f).c_str());
  }
}

void MultiCashFiles::ConcurrentSends() {
  Settings({});
  // 4 processes with 6 orders each need 24 names, well below the 99 a day allows.
  constexpr int kProcesses = 4, kSends = 6, kRows = 1500;
  const std::vector<int> statuses = ZvRunAtOnceInChildProcesses(kProcesses, [&](int p) {
    int ok = 0;
    for (int s = 0; s < kSends; ++s) {
      std::string rows;
      // Every order has an amount of its own, 1 to 6 in the first process, 101 to 106 in the
      // second, so a file can be told by its amount.
      for (int r = 0; r < kRows; ++r) rows += LocalRow(std::to_string(p * 100 + s + 1));
      ok += Send(Order(rows)) == 1;
    }
    // A failed check inside a child would not reach the parent's test result, so the outcome is
    // handed back as the return value.
    return ok == kSends;
  });
  ASSERT_EQ(statuses.size(), size_t(kProcesses));
  for (int status : statuses) EXPECT_TRUE(ZvChildSucceeded(status)) << ZvChildEnd(status);
  const std::vector<std::string> files = ListDir(Dir);
  ASSERT_EQ(files.size(), size_t(kProcesses * kSends));
  std::set<std::string> amounts;
  for (const std::string& f : files) {
    const std::string text = ReadFile(Dir + f);
    const size_t kc = text.find("\r\nKC:");
    ASSERT_NE(kc, std::string::npos) << f;
    // The 5 skips the line break and "KC:"; the amount ends at the next blank.
    const std::string amount = text.substr(kc + 5, text.find(' ', kc) - kc - 5);
    // The amount read is already in hundredths: a row of 101 reads 10100, and 1500 rows give
    // 15150000. The footer closes the file, so a right sum at the very end shows that no other
    // process wrote into it or cut it short.
    const std::string footer = "S1:000001500 " + std::to_string(std::stoll(amount) * kRows) + "\r\nS3:000000000 000\r\n";
    EXPECT_EQ(text.substr(text.size() - footer.size()), footer) << f << " is not whole";
    amounts.insert(amount);
  }
  // Equal amounts fall together in the set, so 24 different ones mean that each order has exactly
  // one file.
  EXPECT_EQ(amounts.size(), size_t(kProcesses * kSends)) << "an order was lost";
  // Walks the folder itself, looking for temporary files that were not renamed or removed.
  for (const auto& e : std::filesystem::directory_iterator(Dir))
    EXPECT_NE(e.path().filename().string().rfind(".olvar-tmp-", 0), 0u) << "left behind: " << e.path();
}

TEST(MultiCashFormat, FieldHelpers) {
  // The cut counts characters, blank included: six of them give "ZLUTY ", without accents and in
  // capitals.
  EXPECT_EQ(TZvMultiCashDriver::FormatField(u"žlutý kůň", 6), u"ZLUTY ");
  // With these flags the zeros go in front of the value.
  EXPECT_EQ(TZvMultiCashDriver::FormatField(u"7", 4, true, u'0', true), u"0007");
  // Each line takes 32 characters after the three blanks of indent, 35 in all. Three lines hold 96
  // of the 100 letters, and the last four are dropped.
  EXPECT_EQ(TZvMultiCashDriver::FormatContinuationLines(UnicodeString(100, u'a'), 3, u"   "),
            u"\r\n   " + UnicodeString(32, u'A') + u"\r\n   " + UnicodeString(32, u'A') + u"\r\n   " +
                UnicodeString(32, u'A'));
  // Without a hyphen there is no prefix; the number before the slash must not be taken for one.
  EXPECT_EQ(TZvMultiCashDriver::GetAccountPrefix(u"123456789/0200"), u"");
  EXPECT_EQ(TZvMultiCashDriver::EscapePercent(u"5%"), u"5%%");
}
