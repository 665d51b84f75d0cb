// Rules of the MultiCash driver that choose what goes into the order files:
// the HSBC ordering-party checks, the common payee-account description,
// row user fields, the foreign-order switch, bank-specific lines, the BIC
// form of version 2.01, the daily counter and the own account of statements.
#include <fstream>

#include "OrderTestSupport.h"

namespace {

// Sends small orders under chosen bank, version and switch settings, then compares lines of the
// written files, or the refusal text, with a table of cases. Orders are built as text: the helpers
// add or cut elements of the template XML, and Between takes one stretch out of a file. The driver
// lives through the whole loop of a test, so settings that differ between cases are passed again
// for each. Some loops also make a new folder per case and so know the file's name or take the
// only one. Others write on into the shared folder and read the last name listed, which is the
// newest because the daily number grows.
std::string WithCountry(std::string order) {
  const std::string city = "<City>Praha</City>";
  return order.replace(order.find(city), city.size(), city + "<Country>CZ</Country>");
}

std::string Without(std::string order, std::initializer_list<std::string> parts) {
  // A part that is not in the order makes erase throw std::out_of_range, so a changed template
  // stops the test instead of leaving the part in unnoticed.
  for (const std::string& part : parts) order.erase(order.find(part), part.size());
  return order;
}

// The country argument fills only the row's own CountryCode; the bank's country stays US. Position
// 3 is the number that the messages about this row quote.
std::string ForeignRow(const std::string& extra, const std::string& country = "US") {
  return "<Row><Position>3</Position><Amount>10</Amount><CurrencyCode>USD</CurrencyCode><CountryCode>" + country +
         "</CountryCode><TargetBankCountryCode>US</TargetBankCountryCode><DueDate>20240131</DueDate>"
         "<TargetBankAccount>12345678</TargetBankAccount><SwiftCode>CHASUS33</SwiftCode><PaymentType>2</PaymentType>"
         "<TargetCompany><Name>Payee Inc</Name></TargetCompany>" +
         extra + "</Row>";
}

// The result starts with the opening text itself and stops before the closing one: from "xaby",
// with "a" and "y", comes "ab". No opening text gives an empty string, no closing text gives the
// rest of the file.
std::string Between(const std::string& s, const std::string& from, const std::string& to) {
  size_t a = s.find(from);
  if (a == std::string::npos) return "";
  size_t b = s.find(to, a + from.size());
  return s.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

}  // namespace

TEST_F(MultiCashFiles, HsbcRefusesForeignRowsWithoutOrderingPartyOrSymbol) {
  const std::string refused = "Platební příkaz nelze vyexportovat.";
  // The template order has name, street and city but no country, so the first case gets one
  // complaint. The second has all four cut and gets four in a single message, which shows that
  // checking goes on after the first gap. The last two have a full ordering party: a blank symbol
  // on a CZ row is reported as a missing variable symbol, a US row with no symbol as a missing
  // description.
  struct Case {
    std::string order, message;
  } cases[] = {
      {Order(LocalRow("1") + ForeignRow("<VarSymbol>1</VarSymbol>")),
       "Není vyplněna země příkazce. Vyplňte zemi v adrese firmy ve firemním nastavení.\r\n" + refused},
      {Without(Order(ForeignRow("<VarSymbol>1</VarSymbol>")),
               {"<CompanyName>Firma s.r.o.</CompanyName>", "<Street>Hlavní 1</Street>", "<City>Praha</City>"}),
       "Není vyplněno jméno příkazce. Vyplňte jméno firmy ve firemním nastavení.\r\n"
       "Není vyplněna ulice příkazce. Vyplňte ulici v adrese firmy ve firemním nastavení.\r\n"
       "Není vyplněno město příkazce. Vyplňte město v adrese firmy ve firemním nastavení.\r\n"
       "Není vyplněna země příkazce. Vyplňte zemi v adrese firmy ve firemním nastavení.\r\n" + refused},
      {WithCountry(Order(ForeignRow("<VarSymbol> </VarSymbol>", "CZ"))),
       "Na řádku 3 není vyplněn variabilní symbol platby.\r\n" + refused},
      {WithCountry(Order(ForeignRow(""))), "Na řádku 3 není vyplněn popis platby.\r\n" + refused},
  };
  Settings({{HBDKey::Bank, IntToStr(hbbHSBC_CZ)}, {HBDKey::Version, IntToStr(mcv201)}});
  for (const auto& c : cases) {
    EXPECT_EQ(Send(c.order), 0);
    EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV), c.message);
    EXPECT_EQ(Setting(HBDKey::Result_State), "N");
    EXPECT_TRUE(ListDir(Dir).empty()) << "the abort comes before any file";
  }
  // Local rows alone are not checked; a complete foreign row passes.
  ASSERT_EQ(Send(Order(LocalRow("1"))), 1) << Setting(HBDKey::ErrorMessage_NV);
  ASSERT_EQ(Send(WithCountry(Order(ForeignRow("<VarSymbol>77</VarSymbol>")))), 1) << Setting(HBDKey::ErrorMessage_NV);
  // Both files have number 01 although they were sent one after the other: the .SKI file already
  // there does not move the number of the .SKA file.
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"24_01_31_01.SKA", "24_01_31_01.SKI"}));
  EXPECT_NE(ReadFile(Dir + "24_01_31_01.SKA").find("\r\nPARTNER ID\r\n77"), std::string::npos);
}

// UniCredit's foreign orders carry a long payee name on two lines, wrapped
// at a blank or a hyphen and kept as written; a short name, and any name of
// another bank, is the field's 35 characters as every field is written.
TEST_F(MultiCashFiles, UniCreditWrapsALongPayeeName) {
  // The first name has 34 characters up to "Gama", so "Delta" goes to the second line. In the
  // second name the part after the hyphen has 20 characters; with the 16 before it that makes 36,
  // one too many for 35, so the line ends after the hyphen, which is kept. In the CSOB case the
  // 35th character is the blank after "GAMA", and it stays in the field.
  struct Case {
    TZvHBDBank bank;
    std::string name, lines;
  } cases[] = {
      {hbbUniCredit_CZ, "Obchodni spolecnost Alfa Beta Gama Delta Epsilon s.r.o.",
       "Obchodni spolecnost Alfa Beta Gama\r\nDelta Epsilon s.r.o."},
      {hbbUniCredit_CZ, "Spolecnost Alfa-Betagamadeltaepsilon Praha", "Spolecnost Alfa-\r\nBetagamadeltaepsilon Praha"},
      {hbbUniCredit_CZ, "Kratky nazev s.r.o.", "KRATKY NAZEV S.R.O."},
      {hbbCSOB_CZ, "Obchodni spolecnost Alfa Beta Gama Delta Epsilon s.r.o.", "OBCHODNI SPOLECNOST ALFA BETA GAMA "},
  };
  for (const auto& c : cases) {
    TTempFolder folder("olvar-rules");
    Settings({{HBDKey::ExportPath, U16(folder.Path())}, {HBDKey::Bank, IntToStr(c.bank)},
              {HBDKey::Version, IntToStr(mcv201)}});
    std::string row = ForeignRow("<VarSymbol>1</VarSymbol>");
    // 9 is the length of "Payee Inc", the name in the row template.
    row.replace(row.find("Payee Inc"), 9, c.name);
    ASSERT_EQ(Send(Order(row)), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string f = ReadFile(folder.Path() + ListDir(folder.Path()).front());
    // Takes in the account line and the payee lines up to the :70: tag, so an extra or missing
    // line break fails as well.
    EXPECT_EQ(Between(f, ":59:/", "\r\n:70:"), ":59:/12345678\r\n" + c.lines) << c.name;
  }
}

TEST_F(MultiCashFiles, CommonPayeeAccountDescription) {
  // The description needs both the switch "A" and a text: with "N" a given text is ignored, and
  // with "A" and an empty text the line ends right after the account number.
  struct Case {
    const char* enter;
    const char16_t* property;
    std::string uk;
  } cases[] = {{"N", u"Spolecny", "\r\nUK: 0987654321\r\n"},
               {"A", u"Spolecny", "\r\nUK: 0987654321 Spolecny\r\n"},
               {"A", nullptr, "\r\nUK: 0987654321\r\n"}};
  for (const auto& c : cases) {
    Settings({{HBDKey::EnterBeneficiaryAccount, U16(c.enter)}});
    // Set in every case, with an empty text too, so that the third case does not depend on the
    // text of the second.
    CFxHBDExports::SetExtraProperty(D.get(), HBDKey::BeneficiaryAccount, c.property ? c.property : u"");
    ASSERT_EQ(Send(Order(LocalRow("1") + LocalRow("2"))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::vector<std::string> files = ListDir(Dir);
    const std::string f = ReadFile(Dir + files.back());
    // One description for every row of the order.
    size_t first = f.find(c.uk);
    EXPECT_NE(first, std::string::npos) << c.enter << f;
    // The search starts one past the first match, so it can succeed only on the second row's line.
    // With no first match, npos + 1 wraps to 0 and this search fails too.
    EXPECT_NE(f.find(c.uk, first + 1), std::string::npos) << c.enter << f;
  }
}

TEST_F(MultiCashFiles, UserFieldPrefixesInTheirOrder) {
  // The prefix decides, not the place in the XML: Y_ wins over an X_ that comes before it, and S_
  // over an earlier U_. The value is trimmed, as " Uname " shows, and Z_ is not looked at, so the
  // payee's name is used.
  struct Case {
    std::string fields, ki;
  } cases[] = {
      {"<Y_FirmName> </Y_FirmName><X_FirmName>Xname</X_FirmName>", "KI:PAYEE"},  // a blank first one hides the rest
      {"<X_FirmName>Xname</X_FirmName><Y_FirmName>Yname</Y_FirmName>", "KI:YNAME"},
      {"<U_FirmName>Uname</U_FirmName><S_FirmName>Sname</S_FirmName>", "KI:SNAME"},
      {"<U_FirmName> Uname </U_FirmName>", "KI:UNAME"},
      {"<Z_FirmName>Zname</Z_FirmName>", "KI:PAYEE"},
  };
  Settings({{HBDKey::Bank, IntToStr(hbbUniCredit_CZ)}});
  for (const auto& c : cases) {
    ASSERT_EQ(Send(Order(LocalRow("1", "<TargetCompany><Name>Payee</Name></TargetCompany><UserFields>" + c.fields +
                                           "</UserFields>"))),
              1)
        << Setting(HBDKey::ErrorMessage_NV);
    const std::string f = ReadFile(Dir + ListDir(Dir).back());
    EXPECT_NE(f.find("\r\n" + c.ki + "\r\n"), std::string::npos) << c.fields << "\n" << f;
  }
}

TEST_F(MultiCashFiles, ForeignOrderSwitchSendsOtherCurrenciesAbroad) {
  // The payee's country and account are domestic in each case, so only the currency and the switch
  // can move the row to the foreign file.
  const auto row = [](const std::string& currency) {
    return "<Row><Position>1</Position><Amount>5</Amount><CurrencyCode>" + currency +
           "</CurrencyCode><CountryCode>CZ</CountryCode><DueDate>20240131</DueDate>"
           "<TargetBankAccount>987654321/1100</TargetBankAccount><SwiftCode>GIBACZPX</SwiftCode>"
           "<PaymentType>0</PaymentType></Row>";
  };
  // The third case has the switch on but the order's own currency in small letters: "czk" must
  // count as CZK and stay domestic.
  struct Case {
    const char* createForeign;
    std::string currency, ext;
  } cases[] = {{"N", "USD", "SKI"}, {"A", "USD", "SKA"}, {"A", "czk", "SKI"}};
  for (const auto& c : cases) {
    TTempFolder folder("olvar-rules");
    Settings({{HBDKey::ExportPath, U16(folder.Path())},
              {HBDKey::CreateForeignOrder, U16(c.createForeign)},
              {HBDKey::Version, IntToStr(mcv201)}});
    ASSERT_EQ(Send(Order(row(c.currency))), 1) << Setting(HBDKey::ErrorMessage_NV);
    EXPECT_EQ(ListDir(folder.Path()), std::vector<std::string>{"24_01_31_01." + c.ext})
        << c.createForeign << " " << c.currency;
  }
}

TEST_F(MultiCashFiles, SymbolLinesOfSomeBanks) {
  // The row has variable symbol 123 and no special symbol. Three banks therefore get 0 in AD and
  // 123 in ZD, hbbUniCredit_SK gets both tags with nothing after them even though a symbol is
  // given, and the last two get neither line.
  struct Case {
    TZvHBDBank bank;
    std::string ad, zd;  // empty: no such line
  } cases[] = {{hbbComm_CZ, "AD:0", "ZD:123"},         {hbbTatra_SK, "AD:0", "ZD:123"},
               {hbbVUB_SK, "AD:0", "ZD:123"},          {hbbUniCredit_SK, "AD:", "ZD:"},
               {hbbKB_CZ, "", ""},                     {hbbCSOB_CZ, "", ""}};
  for (const auto& c : cases) {
    TTempFolder folder("olvar-rules");
    Settings({{HBDKey::ExportPath, U16(folder.Path())}, {HBDKey::Bank, IntToStr(c.bank)},
              {HBDKey::Version, IntToStr(mcv301)}});
    ASSERT_EQ(Send(Order(LocalRow("1", "<VarSymbol>123</VarSymbol>"))), 1) << Setting(HBDKey::ErrorMessage_NV);
    const std::string f = ReadFile(folder.Path() + ListDir(folder.Path()).front());
    // AD is looked for only between UD and DI, and ZD only between EC and ZK, so a line in the
    // wrong block counts as missing.
    const std::string ud = Between(f, "\r\nUD:", "\r\nDI:"), ec = Between(f, "\r\nEC:", "\r\nZK:");
    EXPECT_EQ(ud.find("\r\nAD:") != std::string::npos, !c.ad.empty()) << int(c.bank) << f;
    EXPECT_EQ(ec.find("\r\nZD:") != std::string::npos, !c.zd.empty()) << int(c.bank) << f;
    // Compares everything from the tag to the end of the block, so AD must also be the last line
    // before DI; the next check does the same for ZD before ZK. The + 2 steps over the line break.
    if (!c.ad.empty()) { EXPECT_EQ(ud.substr(ud.find("\r\nAD:") + 2), c.ad) << int(c.bank); }
    if (!c.zd.empty()) { EXPECT_EQ(ec.substr(ec.find("\r\nZD:") + 2), c.zd) << int(c.bank); }
  }
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, IntToStr(mcv301)}});
  ASSERT_EQ(Send(Order(LocalRow("1", "<SpecSymbol>77</SpecSymbol>"))), 1);
  EXPECT_NE(ReadFile(Dir + ListDir(Dir).back()).find("\r\nAD:77\r\nDI:"), std::string::npos);
}

TEST_F(MultiCashFiles, Version201BicsCarryNoBranchLetter) {
  // In version 2.01 CHASUS33 is filled up with XXX to 11 characters; version 3.01 puts an A in
  // ninth place and has 12. The sender is formed alike from the own account's bank code: 1100
  // becomes 1100XXXXXXX.
  Settings({{HBDKey::Bank, IntToStr(hbbING_SK)}, {HBDKey::Version, IntToStr(mcv201)}});
  ASSERT_EQ(Send(Order(ForeignRow(""), "19-123456789/1100")), 1) << Setting(HBDKey::ErrorMessage_NV);
  EXPECT_NE(ReadFile(Dir + "24_01_31_01.SKA").find("{1:F011100XXXXXXX0001000001}{2:I100CHASUS33XXXN1}{4:"),
            std::string::npos);
  // Without a version, or with one the bank does not have, the BIC form
  // is unknown: nothing is written.
  for (const char16_t* version : {u"", u"1"}) {
    Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, UnicodeString(version)}});
    EXPECT_EQ(Send(Order(ForeignRow(""), "19-123456789/1100")), 0);
    // The one file is that of the first send; the two refused orders add none.
    EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"24_01_31_01.SKA"});
  }
}

// Past 99 files a day the name stays at 99, and a run without a user
// never overwrites it: the order is refused with nothing lost.
TEST_F(MultiCashFiles, DailyCounterStopsAt99) {
  // Each file holds its own number as text, so a changed content of file 99 would show below.
  for (int n = 1; n <= 99; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "24_01_31_%02d.SKI", n);
    std::ofstream(Dir + name) << n;
  }
  Settings({});
  EXPECT_EQ(Send(Order(LocalRow("1"))), 0);
  EXPECT_EQ(ReadFile(Dir + "24_01_31_99.SKI"), "99");
  EXPECT_EQ(ListDir(Dir).size(), 99u);
  EXPECT_NE(Setting(HBDKey::ErrorMessage_NV).find("24_01_31_99.SKI"), std::string::npos)
      << Setting(HBDKey::ErrorMessage_NV);
}

TEST_F(MultiCashFiles, OwnAccountOfStatementRows) {
  // The account is spelt out as a prefix of six digits, a number of ten and the bank's code:
  // 19-123456789 gives 000019, 0123456789 and 0100. For hbbCSOB_CZ the leading 000019 is dropped
  // when it equals the configured prefix; 999 does not match and changes nothing. An IBAN comes
  // back as given, and the short name is matched without its outer blanks.
  struct Case {
    TZvHBDBank bank;
    const char* recognise;
    const char16_t* prefix;
    const char16_t* account;
    const char* expected;
  } cases[] = {
      {hbbKB_CZ, "A", u"", u"19-123456789", "000019" "0123456789" "0100"},
      {hbbKB_CZ, "N", u"", u"19-123456789", ""},
      {hbbKB_CZ, "A", u"", u" Moje ", ""},  // the account's short name
      {hbbKB_CZ, "A", u"", u"CZ6508000000192000145399", "CZ6508000000192000145399"},
      {hbbCSOB_CZ, "A", u"000019", u"19-123456789", "01234567890300"},
      {hbbCSOB_CZ, "A", u"999", u"19-123456789", "00001901234567890300"},
      {hbbKB_CZ, "A", u"000019", u"19-123456789", "00001901234567890100"},  // other banks keep it
  };
  for (const auto& c : cases) {
    Settings({{HBDKey::Bank, IntToStr(c.bank)},
              {HBDKey::RecogniseOwnBankAccount, U16(c.recognise)},
              {HBDKey::ForeignAccountPrefix, c.prefix},
              {HBDKey::ShortAccountName, u"Moje"}});
    EXPECT_EQ(S8(D->NormalizeOwnAccount(c.account)), c.expected) << S8(c.account) << " " << S8(c.prefix);
  }
}
