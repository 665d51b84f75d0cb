/*
 * Tests the text and number helpers: placeholder substitution, addresses, quoting, number
 * formatting, article codes and digests. Most are plain functions checked by input and result. Two
 * kinds of state lie outside the arguments: the thread's separators, which LocalSeparators sets
 * for the length of a test, and the customer portal salt, which its test sets and clears again.
 */
#include "FloatFormat.h"
#include "StringList.h"
#include "TestSupport.h"
#include "iFormatSettings.h"
#include "uHelperTStrings.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "ZALShaHash.h"

namespace {
// Runs a test with the given local separators.
class LocalSeparators {
 public:
  // Starts from fresh settings and changes just the two separators. The object needs a name in the
  // test: an unnamed temporary would be destroyed, and the settings reset, before the first check.
  LocalSeparators(Char dec, Char thousands) {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = dec;
    fs.ThousandSeparator = thousands;
    ZRLFormatSettings::SetThreadSettings(fs);
  }
  // Earlier settings are not saved, so two of these objects must not overlap on one thread.
  ~LocalSeparators() { ZRLFormatSettings::ResetThread(); }
};
}  // namespace

TEST(Placeholders, FileParameters) {
  // %1 is the folder and file name joined, %2 the folder with its trailing separator.
  EXPECT_EQ(ZvSubstituteFileParameters(u"run %1 in %2", u"C:\\Out\\", u"ST0101.STA"),
            u"run C:\\Out\\ST0101.STA in C:\\Out\\");
  // %3 is the file name, %4 the name without extension and %5 the extension without its dot, which
  // is empty for "noext".
  EXPECT_EQ(ZvSubstituteFileParameters(u"%4|%5|%3", u"/x/", u"ST0101.STA"), u"ST0101|STA|ST0101.STA");
  EXPECT_EQ(ZvSubstituteFileParameters(u"%4|%5", u"", u"noext"), u"noext|");
  // One pass: a folder that contains a placeholder is not substituted again.
  EXPECT_EQ(ZvSubstituteFileParameters(u"%2", u"/a%3b/", u"f.txt"), u"/a%3b/");
}

TEST(Placeholders, ReplaceByListIsOnePassAndCaseInsensitive) {
  TStringList list;
  list.Add(u"{Name}=jan");
  list.Add(u"{Loop}=x{Loop}y");
  list.Add(u"{A}={B}");
  list.Add(u"{B}=b");
  list.Add(u"no separator");
  // {name} finds {Name} despite the case. {A} yields {B} and not b, because inserted text is not
  // searched again; the same rule keeps {Loop} from running forever. The entry without an equals
  // sign is passed over.
  EXPECT_EQ(ZvReplaceByList(u"{name}, {Loop}, {A}, {B}", &list, false), u"jan, x{Loop}y, {B}, b");
  // The flag puts the inserted value in capitals.
  EXPECT_EQ(ZvReplaceByList(u"{NAME}", &list, true), u"JAN");
  EXPECT_EQ(ZvReplaceByList(u"{Name}", nullptr, true), u"{Name}");
}

TEST(Placeholders, ReplaceByParams) {
  TZvParameters params;
  params.New<TZvStringParameter>(u"Firma")->SetAsString(u"Kůň a.s.");
  params.New<TZvIntegerParameter>(u"Pocet")->SetAsInteger(12);
  // Bare parameter names serve as placeholders, with no brackets around them. Capitals apply to
  // inserted values only, so "ks" stays small.
  EXPECT_EQ(ZvReplaceByParams(u"Firma: Pocet ks", &params, true), u"KŮŇ A.S.: 12 ks");
  EXPECT_EQ(ZvReplaceByParams(u"Firma", nullptr, false), u"Firma");
}

TEST(TextHelpers, OfficialAddress) {
  // Parts 0 to 2 are street, town and house number. The number is taken from the end of the
  // street, with a following letter, or from the town if the street is empty. A leading number, as
  // in "1. máje", belongs to the name, and 0 is no house number.
  struct Case {
    const char16_t* street;
    const char16_t* town;
    const char16_t* parts[3];
  } cases[] = {
      {u"Hlavní 12", u"Brno", {u"Hlavní", u"Brno", u"12"}},
      {u"Hlavní 12 a", u"Brno", {u"Hlavní", u"Brno", u"12 a"}},
      {u"", u"Horní Lhota 25", {u"", u"Horní Lhota", u"25"}},
      {u"Náměstí Míru", u"Praha", {u"Náměstí Míru", u"Praha", u""}},
      {u"Hlavní 0", u"Brno", {u"Hlavní 0", u"Brno", u""}},
      {u"Hlavní12", u"Brno", {u"Hlavní", u"Brno", u"12"}},
      {u"1. máje", u"Brno", {u"1. máje", u"Brno", u""}},
  };
  for (const auto& c : cases)
    for (int part = 0; part < 3; ++part)
      EXPECT_EQ(S8(ZvOfficialAddress(c.street, c.town, part)), S8(c.parts[part])) << S8(c.street) << " " << part;
  EXPECT_EQ(ZvOfficialAddress(u"Hlavní 12", u"Brno", 3), u"");
  // Position 0 means that no house number was found.
  EXPECT_EQ(ZvOfficialAddressHouseNrPos(u""), 0);
}

TEST(TextHelpers, EscapesNamesAndQuotes) {
  // The five XML special characters become entities; the control character 01 passes unchanged.
  EXPECT_EQ(ZvReplaceXMLSpecialChars(u"a<b & \"c\" 'd'>\x01"), u"a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;\x01");
  EXPECT_THROW(ZvXMLSpecialCharToString(u'a'), EAssertionFailed);
  // Matches names ending in _ID and the whole name OBJID, in either case. ZvIsIDField below
  // accepts plain ID instead of OBJID.
  for (auto n : {u"Firm_ID", u"_ID", u"objid", u"x_iD"}) EXPECT_TRUE(ZvIsReferenceParamName(n)) << S8(n);
  for (auto n : {u"ID", u"FirmID", u"OBJIDX", u""}) EXPECT_FALSE(ZvIsReferenceParamName(n)) << S8(n);
  for (auto n : {u"ID", u"id", u"Firm_id"}) EXPECT_TRUE(ZvIsIDField(n)) << S8(n);
  for (auto n : {u"OBJID", u"I", u"FirmID"}) EXPECT_FALSE(ZvIsIDField(n)) << S8(n);
  EXPECT_EQ(ZvGetTextWithoutDoublequotedText(u"a\"bc\"d"), u"ad");
  // An unclosed quote drops the text up to the end.
  EXPECT_EQ(ZvGetTextWithoutDoublequotedText(u"a\"bcd"), u"a");
  // A doubled quote stands for one, and reading stops at the closing quote, so " rest" is left
  // out.
  EXPECT_EQ(ZvExtractQuotedString(u"'it''s' rest", u'\''), u"it's");
  EXPECT_EQ(ZvExtractQuotedString(u"no quote", u'\''), u"");
  // Inner apostrophes go too, not just those at the ends.
  EXPECT_EQ(ZvTrimApostrofes(u"'a'b'"), u"ab");
  EXPECT_TRUE(ZvCompareText(u"Příliš", u"PŘÍLIŠ"));
  EXPECT_TRUE(ZvLanguageToBool(u"Ano"));
  EXPECT_FALSE(ZvLanguageToBool(u"ano"));
  EXPECT_EQ(ZvBoolToLanguage(false), u"Ne");
}

TEST(TextHelpers, ListsAndOperations) {
  TStringList items;
  items.Add(u"a");
  items.Add(u"b");
  EXPECT_EQ(ZvStringsToCkListStr(&items), u"'a'\r\n'b'");
  // A quote inside a value stays inside its literal.
  items.Add(u"x' OR '1'='1");
  EXPECT_EQ(ZvStringsToCkListStr(&items), u"'a'\r\n'b'\r\n'x'' OR ''1''=''1'");
  EXPECT_EQ(ZvStrToCkSingleStr(u"N"), u"'N'");
  EXPECT_THROW(ZvStringsToCkListStr(nullptr), EAssertionFailed);
  TStringList ops;
  TGUID g{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  ZvAddUniqueOperation(ops, g, 7);
  // The same GUID again adds nothing and leaves the first number, 7, in place.
  ZvAddUniqueOperation(ops, g, 9);
  ASSERT_EQ(ops.Count(), 1);
  EXPECT_EQ(ops[0].size(), 26u);
  EXPECT_EQ(TStringsHelper::GetIntegers(ops, 0), 7);
  TStringList first, second;
  first.Add(u"old");
  // The first list loses its old content; the second receives the zero-based index of each item.
  ZvFillStringArrayToStrings({u"x", u"y"}, &first, &second);
  EXPECT_EQ(first.Text(), u"x\r\ny\r\n");
  EXPECT_EQ(second.Text(), u"0\r\n1\r\n");
}

TEST(Numbers, FormatFloatStrGroupsIntegerPart) {
  LocalSeparators sep(u',', u' ');
  // Digits are grouped from the right up to the decimal point: 1234567 gives 1 234 567. The sign
  // is not counted as a digit and the fraction is left alone. A point ends the integer part even
  // though the local separator is a comma.
  EXPECT_EQ(ZvFormatFloatStr(u"-1234567.891", true), u"-1 234 567.891");
  EXPECT_EQ(ZvFormatFloatStr(u"123", true), u"123");
  // Grouping stops at the exponent as well.
  EXPECT_EQ(ZvFormatFloatStr(u"1234E5", true), u"1 234E5");
  EXPECT_EQ(ZvFormatFloatStr(u"+1234,5", true), u"+1 234,5");
  EXPECT_EQ(ZvFormatFloatStr(u"-1234567.891", false), u"-1234567.891");
  EXPECT_EQ(ZvRemoveThousandSeparator(u"1 234 567"), u"1234567");
}

TEST(Numbers, ParsingAndFormatting) {
  EXPECT_DOUBLE_EQ(ZvStrToFloat(u"12,5", u','), 12.5);
  // Text that is no number gives 0 without an exception; ZvIsValidFloat below can tell it from a
  // real zero.
  EXPECT_EQ(ZvStrToFloat(u"abc", u'.'), 0);
  EXPECT_EQ(ZvStrToFloat(u"  ", u'.'), 0);
  double v = -1;
  const Char dot = u'.';
  EXPECT_TRUE(ZvIsValidFloat(u"1e3", v, &dot));
  EXPECT_DOUBLE_EQ(v, 1000);
  v = -1;
  EXPECT_FALSE(ZvIsValidFloat(u"1 000", v, &dot));
  // On failure the output argument keeps its earlier value.
  EXPECT_EQ(v, -1);
  EXPECT_EQ(ZvFormatNumeric(u"#.##", 1234.5, nullptr, u"."), u"1234.5");
  // The # places show no needless zeros, so zero itself gives an empty text.
  EXPECT_EQ(ZvFormatNumeric(u"#.##", 0, nullptr, u"."), u"");
  EXPECT_TRUE(IsNumericFormat(u""));
  EXPECT_FALSE(IsNumericFormat(u"Castka"));
}

TEST(Numbers, DisplayFormatsFromDataSource) {
  struct TFormats : TInterfacedObject, IZvDisplayFormats {
    UnicodeString GetDisplayFormat(const UnicodeString& AName) override {
      return AName == u"Castka" ? u"0.00" : u"";
    }
  };
  auto src = MakeObj<TFormats>();
  // "Castka" is no numeric picture, so it is looked up as a name in the source, which supplies
  // 0.00.
  EXPECT_EQ(ZvFormatNumeric(u"Castka", 2.5, src.get(), u"."), u"2.50");
  EXPECT_EQ(ZvFormatNumeric(u" ", 2.5, src.get(), u"."), u"2.5");  // the default picture
  // A numeric picture is used directly. 2.25 is exact in binary, so 2,3 shows that a half is
  // rounded up and not to the even digit 2.
  EXPECT_EQ(ZvFormatNumeric(u"0.0", 2.25, src.get(), u","), u"2,3");
}

TEST(Numbers, DigitsBitsAndNop) {
  // Digits on both sides of the letter are joined.
  EXPECT_EQ(ZvGetNumericPart(u"12a3"), 123);
  EXPECT_EQ(ZvGetNumericPart(u"abc"), 0);
  EXPECT_EQ(ZvGetCharPart(u"a1b2"), u"ab");
  EXPECT_TRUE(ZvIsNumeric(u""));
  EXPECT_FALSE(ZvIsNumeric(u"1.0"));
  EXPECT_FALSE(ZvCheckBit(0, 0));
  EXPECT_TRUE(ZvCheckBit(1, 0));
  EXPECT_TRUE(ZvCheckBit(1, -5));
  EXPECT_TRUE(ZvCheckBit(4, 2));
  EXPECT_FALSE(ZvCheckBit(static_cast<int32_t>(0x80000000u), 31));
  // The bit number wraps at 32: 33 becomes 1, and 1 shifted by 1 is 2.
  EXPECT_EQ(ZvCreateMask(33), 2u);
  EXPECT_TRUE(ZvNop({5}));
  EXPECT_FALSE(ZvNop({0}));
  EXPECT_TRUE(ZvNop({true}));
  EXPECT_FALSE(ZvNop({u"x"}));
}

TEST(Numbers, ArticleCodes) {
  // Weights 1 and 3 alternate from the left: 20 + 3 * 23 = 89, and 1 is missing to 90.
  UnicodeString c = u"400638133393";
  ZvCorrectEAN13(c);
  EXPECT_EQ(c, u"4006381333931");
  c = u"4006381333932";
  ZvCorrectEAN13(c);
  EXPECT_EQ(c, u"4006381333931");
  EXPECT_TRUE(ZvIsItEAN(u"4006381333931"));
  EXPECT_FALSE(ZvIsItEAN(u"4006381333932"));
  EXPECT_TRUE(ZvIsItEAN(u" 4006381333931 "));
  // Nothing is missing to the next ten here, so the check digit has to be 0 and not 10.
  c = u"100000000003";  // weighted sum 10
  ZvCorrectEAN13(c);
  EXPECT_EQ(c, u"1000000000030");
  EXPECT_FALSE(ZvIsItEAN(u"1000000000035"));
  // A letter among the first seven places makes the check digit impossible to work out, and x
  // fills the whole code.
  c = u"123A5670";
  ZvCorrectEAN8(c);
  EXPECT_EQ(c, u"xxxxxxxx");
  // The eighth place is overwritten, so a letter there does no harm: 3 * 16 + 12 = 60 gives 0.
  c = u"1234567A";
  ZvCorrectEAN8(c);
  EXPECT_EQ(c, u"12345670");
  c = u"12345";
  ZvCorrectEAN8(c);
  EXPECT_EQ(c, u"12345000");
  // UPC starts with weight 3: 3 * 14 + 16 = 58, so the check digit is 2.
  c = u"03600029145";
  ZvCorrectUPC12(c);
  EXPECT_EQ(c, u"036000291452");
  EXPECT_TRUE(ZvIsItEAN(u"036000291452"));
  EXPECT_TRUE(ZvIsItEAN(u"96385074"));
  // Nine digits fit none of the code lengths.
  EXPECT_FALSE(ZvIsItEAN(u"123456789"));
}

TEST(TextHelpers, CustomerPortalLoginDigest) {
  EXPECT_EQ(ZvGetCustomerPortalLoginMD5(u"jan", u"x"), u"");  // no salt configured
  ZvSetCustomerPortalLoginSalt(u"12345678");
  EXPECT_EQ(ZvGetCustomerPortalLoginMD5(u" ", u"x"), u"");
  EXPECT_EQ(ZvGetCustomerPortalLoginMD5(u"jan", u""), u"");
  // MD5 of "@jan12345678ABC".
  EXPECT_EQ(ZvGetCustomerPortalLoginMD5(u"jan", u"abc"), u"92BD7CB1919A19A2145C502AB9DF77F0");
  // The salt is process-wide, so it is cleared for tests that run later.
  ZvSetCustomerPortalLoginSalt(u"");
  // Digests of the 1250 bytes: "č" is the single byte E8.
  TBytes d = ZALShaHash::HashOfString(u"č", aMD5);
  EXPECT_EQ(d, ZALShaHash::HashOfBytes(TBytes{0xE8}, aMD5));
  // Empty input still has a digest, 20 bytes long for SHA-1.
  EXPECT_EQ(ZALShaHash::HashOfBytes(TBytes{}, aSHA1).size(), 20u);
}
