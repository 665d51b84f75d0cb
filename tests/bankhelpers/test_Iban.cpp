#include "TestSupport.h"
#include "aClasses.h"
#include "uMixFunc.h"

TEST(Iban, RecognisesIbanWithBlanksAndRejectsVariants) {
  EXPECT_TRUE(ZvIsIBAN(u"CZ65 0800 0000 1920 0014 5399"));
  EXPECT_TRUE(ZvIsIBAN(u"CZ6508000000192000145399"));
  EXPECT_FALSE(ZvIsIBAN(u"cz65 0800 0000 1920 0014 5399"));  // country letters as written
  EXPECT_FALSE(ZvIsIBAN(u"CZ66 0800 0000 1920 0014 5399"));
  EXPECT_FALSE(ZvIsIBAN(u"CZ65"));
  EXPECT_FALSE(ZvIsIBAN(u""));
  EXPECT_FALSE(ZvIsIBAN(UnicodeString(u"CZ65") + UnicodeString(32, u'1')));  // 36 characters
  // Andorra is not in the table; AN is.
  EXPECT_FALSE(ZvIsIBAN(u"AD1200012030200359100100"));
  EXPECT_EQ(ZvGetIBANCountry(u"AN"), 2);
  EXPECT_EQ(ZvGetIBANCountry(u"--xx"), 0);
  EXPECT_EQ(ZvGetIBANCountry(u"C"), 0);
  EXPECT_TRUE(ZvIsIBAN(u"DE89370400440532013000"));
  EXPECT_TRUE(ZvIsIBAN(u"GB82WEST12345698765432"));
}

TEST(Iban, CountryTableIsConsistent) {
  EXPECT_EQ(UnicodeString(IBANCountryCodes[0]), u"--");
  EXPECT_EQ(UnicodeString(IBANPatterns[0]), u"");
  EXPECT_EQ(UnicodeString(IBANCountryCodes[12]), u"CZ");
  EXPECT_EQ(UnicodeString(IBANCountryCodes[60]), u"SK");
  EXPECT_EQ(UnicodeString(IBANCountryCodes[73]), u"TL");
  for (int i = 1; i < IBANCountryCount; ++i) EXPECT_EQ(UnicodeString(IBANPatterns[i]).substr(0, 2), u"LL") << i;
}

TEST(Iban, NationalAccountParts) {
  struct Case {
    const char16_t* account;
    const char16_t* parts[4];
  } cases[] = {
      {u"19-2000145399/0800", {u"000019", u"2000145399", u"0800", u"19-2000145399"}},
      {u"2000145399/0800", {u"000000", u"2000145399", u"0800", u"2000145399"}},
      {u"192000145399", {u"000019", u"2000145399", u"0000", u"192000145399"}},
      // A hyphen four places before the slash belongs to the number.
      {u"123-456/0800", {u"000000", u"0000123456", u"0800", u"123456"}},
      {u"19-123-456/0800", {u"000019", u"0000123456", u"0800", u"19-123456"}},
      {u"   ", {u"", u"", u"", u""}},
      // IBANs, compact and in groups.
      {u"CZ6508000000192000145399", {u"000019", u"2000145399", u"0800", u"0000192000145399"}},
      {u"CZ65 0800 0000 1920 0014 5399", {u"000019", u"2000145399", u"0800", u"0000192000145399"}},
      {u"DE89370400440532013000", {u"", u"0532013000", u"37040044", u"0532013000"}},
  };
  for (const auto& c : cases)
    for (uint8_t part = 0; part < 4; ++part)
      EXPECT_EQ(S8(ZvGetBankAccountPart(c.account, part)), S8(c.parts[part])) << S8(c.account) << " part " << int(part);
  // National accounts have no country, check digits or branch.
  EXPECT_EQ(ZvGetBankAccountPart(u"19-2000145399/0800", bapCountry), u"");
  EXPECT_EQ(ZvGetBankAccountPart(u"19-2000145399/0800", 13), u"");
}

TEST(Iban, PrefixOfZerosGivesNumberAlone) {
  UnicodeString iban = ZvConvertToIBAN(u"2000145399/0800", u"CZ");
  EXPECT_TRUE(ZvIsIBAN(iban));
  EXPECT_EQ(ZvGetBankAccountPart(iban, bapPrefixAndNumber), u"2000145399");
}

TEST(Iban, PartsByPattern) {
  EXPECT_EQ(ZvGetIBANPartByPatern(u"CZ6508000000192000145399", bapCountry), u"CZ");
  EXPECT_EQ(ZvGetIBANPartByPatern(u"CZ6508000000192000145399", bapCheckDigits), u"65");
  EXPECT_EQ(ZvGetIBANPartByPatern(u"PT50000201231234567890154", bapFixedDigits), u"50");
  EXPECT_EQ(ZvGetIBANPartByPatern(u"GB82WEST12345698765432", bapBranch), u"123456");
  EXPECT_EQ(ZvGetIBANPartByPatern(u"GB82WEST12345698765432", bapPrefix), u"");
  // Walk stops at the text's end, not the pattern's.
  EXPECT_EQ(ZvGetIBANPartByPatern(u"CZ65080000001920", bapNumber), u"20");
  EXPECT_EQ(ZvGetIBANPartByPatern(u"XX65080000001920", bapNumber), u"");
}

TEST(Iban, ConvertsNationalAccount) {
  EXPECT_EQ(ZvConvertToIBAN(u"19-2000145399/0800", u"CZ"), u"CZ6508000000192000145399");
  EXPECT_EQ(ZvConvertToIBAN(u"19-2000145399/0800", u"SK"), u"SK6308000000192000145399");
  // An IBAN is returned as given, blanks included.
  EXPECT_EQ(ZvConvertToIBAN(u"CZ65 0800 0000 1920 0014 5399", u"SK"), u"CZ65 0800 0000 1920 0014 5399");
  EXPECT_EQ(ZvConvertToIBAN(u"", u"CZ"), u"CZ" + ZvIBANGetCheckSumNr(u"CZ00"));
  // A mistyped IBAN is no national number: it stays, for its check to
  // fail, and is never made an IBAN of another account. One in small
  // letters is that IBAN.
  EXPECT_EQ(ZvConvertToIBAN(u"CZ0008000000192000145399", u"CZ"), u"CZ0008000000192000145399");
  EXPECT_EQ(ZvConvertToIBAN(u"cz6508000000192000145399", u"CZ"), u"CZ6508000000192000145399");
  EXPECT_EQ(ZvConvertToIBAN(u"cz0008000000192000145399", u"CZ"), u"cz0008000000192000145399");
  // A national account that its parts cannot hold whole stays as well:
  // a letter or another sign among the digits, a digit too many, a foreign
  // bank code. Made an IBAN of, each named another account (or one with a
  // letter in it) with check digits that pass.
  for (const char16_t* account :
       {u"19-2000145399/O8OO", u"19-2000145399/08a0", u"19-20001A5399/0800", u"192000145399/0800x",
        u"19-2000145399/0800/1", u"12345678901234567/0800", u"1234567-2000145399/0800", u"19-12345678901/0800",
        u"532013000/37040044", u"\t2000145399/0800", u"2000145399/0800\t", u"\u221219-2000145399/0800",
        u"2000145399/08-00"})
    EXPECT_EQ(ZvConvertToIBAN(account, u"CZ"), account) << S8(UnicodeString(account));
  // Blanks go, and parts shorter than their places are filled with zeros.
  EXPECT_EQ(ZvConvertToIBAN(u"1 9-2000 145399/0800 ", u"CZ"), u"CZ6508000000192000145399");
  EXPECT_EQ(ZvConvertToIBAN(u"192000145399/0800", u"CZ"), u"CZ6508000000192000145399");
  EXPECT_EQ(ZvConvertToIBAN(u"123456-1234567890/0800", u"CZ"), ZvConvertToIBAN(u"1234561234567890/0800", u"CZ"));
  EXPECT_TRUE(ZvIsIBAN(ZvConvertToIBAN(u"123456-1234567890/0800", u"CZ")));
  EXPECT_EQ(ZvConvertToIBAN(u"19-123-456/0800", u"CZ"), u"CZ" + ZvIBANGetCheckSumNr(u"08000000190000123456CZ00") +
                                                            u"08000000190000123456");
}

TEST(Iban, CheckDigitArithmetic) {
  EXPECT_EQ(ZvIBANGetCheckSumNr(u""), u"98");
  EXPECT_EQ(ZvIBANStrMod97(u""), 0);
  EXPECT_EQ(ZvIBANConvertAlphaChars(u"AZ9a-"), u"103590000");
  // Long digit strings reduce piecewise exactly like one big number.
  EXPECT_EQ(ZvIBANStrMod97(u"3214282912345698765432161182"), 1);
  EXPECT_EQ(ZvIBANStrMod97(u"97"), 0);
  EXPECT_EQ(ZvIBANStrMod97(u"970000000001"), 1);
}

TEST(Iban, CreditorReference) {
  EXPECT_EQ(ZvAssembleISORefNumber(u"539007547034"), u"RF18539007547034");
  EXPECT_TRUE(ZvIsISORefNumber(u"RF18539007547034"));
  EXPECT_FALSE(ZvIsISORefNumber(u"RF19539007547034"));
  EXPECT_FALSE(ZvIsISORefNumber(u"rf18539007547034"));
  EXPECT_FALSE(ZvIsISORefNumber(u"R"));
  // Lower-case letters count as "00", not as their upper-case value.
  EXPECT_NE(ZvAssembleISORefNumber(u"abc"), u"RF" + ZvIBANGetCheckSumNr(u"ABCRF00") + u"abc");
  EXPECT_TRUE(ZvIsISORefNumber(ZvAssembleISORefNumber(u"abc")));
}
