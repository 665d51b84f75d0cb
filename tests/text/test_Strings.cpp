/*
 * Checks the string helpers: searching and replacing, splitting and joining, tokens, Base64,
 * padding and affixes, quoting, character tests and conversions, among them currency text. Most
 * checks call a static function and compare its result with a literal, converted by S8.
 * StringsItems turns a list into comparable strings, and B turns a literal into bytes. Some calls
 * also change an argument, such as the text a token is cut from or the count of replacements, and
 * the line after the call then checks it.
 */
#include "TestSupport.h"
#include "Variants.h"
#include "iZRLStrings.h"

namespace {

using TTexts = std::vector<std::string>;

TTexts StringsItems(const TStrings& l) {
  TTexts r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(S8(l.Get(i)));
  return r;
}

// The length comes from strlen, so the closing zero is not among the bytes.
TBytes B(const char* s) { return TBytes(s, s + std::strlen(s)); }

TEST(ZRLString, SearchReplaceWholeWordsIgnoringCase) {
  int n = -1;
  // Case is ignored unless srCase is given, and the first match alone is replaced unless srAll is.
  // "xab" stays because a letter stands before its "ab".
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"Ab ab xab", u"ab", u"X", srWord | srAll, n)), "X X xab");
  EXPECT_EQ(n, 2);
  // A match at the start of the unexamined rest counts as preceded by a break.
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"abab", u"ab", u"X", srWord | srAll, n)), "abX");
  // The first "ab" is followed by a letter and refused. The second opens the rest and ends the
  // text, so it is the one replacement.
  EXPECT_EQ(n, 1);
  // An empty pattern matches nothing: the text comes back as it was and the count is 0.
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"abc", u"", u"X", srAll, n)), "abc");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"aAaA", u"a", u"-", 0, n)), "-AaA");  // first only
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"aAaA", u"a", u"-", srCase | srAll, n)), "-A-A");
  EXPECT_EQ(n, 2);
  // Non-ASCII case folding keeps positions aligned with the original.
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"Žluť žluť", u"ŽLUŤ", u"x", srAll, n)), "x x");
  // "ß" is not widened to "ss". A folding that changed the length would shift the positions found
  // in the original.
  EXPECT_EQ(S8(ZRLString::SearchReplace(u"straße STRASSE", u"strasse", u"x", srAll, n)), "straße x");
  // The result counts from the start position, not from the start of the text: from the third
  // character on, the rest is " ab", where "ab" is at 2.
  EXPECT_EQ(ZRLString::Search(u"xx ab", u"AB", srWord, 3), 2);
  EXPECT_EQ(ZRLString::Search(u"xab ab", u"ab", srWord, 1), 5);  // rejected match skipped
  EXPECT_EQ(ZRLString::Search(u"ab", u"AB", srCase, 1), 0);
}

TEST(ZRLString, SplitTrapAndJoin) {
  TStringList l;
  // The list is emptied before it is filled, so one list serves all the calls. A separator at the
  // end adds no empty item, but one at the start does.
  ZRLString::Split(u"a;;b;", u";", &l);
  EXPECT_EQ(StringsItems(l), (TTexts{"a", "", "b"}));
  ZRLString::Split(u";a", u";", &l);
  EXPECT_EQ(StringsItems(l), (TTexts{"", "a"}));
  ZRLString::Split(u"", u";", &l);
  EXPECT_EQ(l.Count(), 0);
  ZRLString::Split(u"a<>b", u"<>", &l);
  EXPECT_EQ(StringsItems(l), (TTexts{"a", "b"}));
  // With an empty separator the whole text becomes one item.
  ZRLString::Split(u"a;b", u"", &l);
  EXPECT_EQ(StringsItems(l), (TTexts{"a;b"}));
  EXPECT_THROW(ZRLString::Split(u"a", u";", nullptr), EAssertionFailed);

  ZRLString::TrapStrToStrings(u"a;;b;", u';', &l);
  EXPECT_EQ(StringsItems(l), (TTexts{"a", "", "b"}));
  UnicodeString s = u" x \t;rest";
  // The part before the separator is returned trimmed, and s is left with what follows the
  // separator.
  EXPECT_EQ(S8(ZRLString::TrapStrTrim(s, u';')), "x");
  EXPECT_EQ(S8(s), "rest");

  l.Clear();
  for (auto t : {u"", u" ", u"a"}) l.Add(t);
  // Blank text in front of an item gets no separator, yet the blank itself is kept.
  EXPECT_EQ(S8(ZRLString::Join(&l, u",")), " a");
  EXPECT_EQ(S8(ZRLString::Join(nullptr, u",")), "");
}

TEST(ZRLToken, Tokens) {
  UnicodeString s = u";;a;b";
  // By default leading delimiters are skipped. The token and the delimiter after it are cut from
  // s.
  EXPECT_EQ(S8(ZRLToken::GetToken(s, u";")), "a");
  EXPECT_EQ(S8(s), "b");

  UnicodeString t, r = u",a";
  // With false the leading delimiter ends an empty token, and the returned true tells that a token
  // was taken.
  EXPECT_TRUE(ZRLToken::GetToken(r, u",", t, false));
  EXPECT_EQ(S8(t), "");
  EXPECT_EQ(S8(r), "a");

  TStringList l;
  ZRLToken::TokenToStrings(u"a,,b", u',', &l, false);
  EXPECT_EQ(StringsItems(l), (TTexts{"a", "", "b"}));
  ZRLToken::TokenToStrings(u"a,", u',', &l, false);
  EXPECT_EQ(StringsItems(l), (TTexts{"a"}));
  ZRLToken::TokenToStrings(u",,a,,,b,", u',', &l, true);
  EXPECT_EQ(StringsItems(l), (TTexts{"a", "b"}));
  // In the X form each character of the second argument is a delimiter by itself, and runs of them
  // give no empty items.
  ZRLToken::TokenToStringsX(u" a  b;c ", u" ;", &l);
  EXPECT_EQ(StringsItems(l), (TTexts{"a", "b", "c"}));

  UnicodeString rr = u"a/b//c//";
  // Working from the right, the two slashes at the end are skipped, and both slashes before "c" go
  // with the token.
  EXPECT_EQ(S8(ZRLToken::GetTokenR(rr, u"/")), "c");
  EXPECT_EQ(S8(rr), "a/b");

  l.Clear();
  for (auto x : {u"", u"a", u"", u"b"}) l.Add(x);
  // Empty items at the start leave no delimiter, but one after some text does, hence the two
  // between "a" and "b".
  EXPECT_EQ(S8(ZRLToken::TokenFromStrings(u';', &l)), "a;;b");
  EXPECT_EQ(S8(ZRLToken::TokenFromStringsX(u"--", &l)), "a----b");
}

TEST(ZRLBase64, EncodeAndDecode) {
  EXPECT_EQ(S8(ZRLBase64::EncodeBase64(B("abc"))), "YWJj");
  EXPECT_EQ(S8(ZRLBase64::EncodeBase64(B("ab"))), "YWI=");
  EXPECT_EQ(S8(ZRLBase64::EncodeBase64(B("a"))), "YQ==");
  EXPECT_EQ(S8(ZRLBase64::EncodeBase64(TBytes{})), "");
  EXPECT_EQ(ZRLBase64::DecodeBase64(u"YW\r\nJj"), B("abc"));
  // The padding may be missing. Two characters carry 12 bits, enough for one byte, while the
  // single character below carries 6 and gives none.
  EXPECT_EQ(ZRLBase64::DecodeBase64(u"YQ"), B("a"));
  EXPECT_EQ(ZRLBase64::DecodeBase64(u"Y"), TBytes{});
  EXPECT_EQ(ZRLBase64::DecodeBase64(u"Y-W_Jžj"), B("abc"));  // non-alphabet characters are skipped

  // 256 bytes are 85 groups of three and one byte over, so the round trip covers every byte value
  // and a padded end.
  TBytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(ZRLBase64::DecodeBase64(ZRLBase64::EncodeBase64(all)), all);

  TMemoryStream m(B("hello"));
  m.SetPosition(3);
  // The whole stream is encoded although its position is 3, and the position is put back
  // afterwards.
  EXPECT_EQ(S8(ZRLBase64::EncodeBase64(&m)), "aGVsbG8=");
  EXPECT_EQ(m.Position(), 3);
  EXPECT_THROW(ZRLBase64::EncodeBase64(static_cast<TStream*>(nullptr)), EAssertionFailed);
}

TEST(ZRLString, PaddingCuttingAndAffixes) {
  // Three characters are missing; the odd one goes to the right. A text that is too long loses as
  // much at both ends, as "uvwxyz" does below.
  EXPECT_EQ(S8(ZRLString::PadC(u"ab", 5, u'*')), "*ab**");
  EXPECT_EQ(S8(ZRLString::PadC(u"uvwxyz", 2, u'*')), "wx");
  // Padding on the left also shortens, and then keeps the start of the text.
  EXPECT_EQ(S8(ZRLString::PadL(u"abc", 2, u'*')), "ab");
  EXPECT_EQ(S8(ZRLString::PadL(u"7", 3, u'0')), "007");
  EXPECT_EQ(S8(ZRLString::PadR(u"7", 3, u'.')), "7..");
  EXPECT_EQ(S8(ZRLString::Right(u"abc", 5)), "abc");
  EXPECT_EQ(S8(ZRLString::Right(u"abc", 0)), "");
  // Positions count from 1, and 0 is taken as the start.
  EXPECT_EQ(S8(ZRLString::Rest(u"abc", 0)), "abc");
  EXPECT_EQ(S8(ZRLString::Rest(u"abc", 3)), "c");
  // Filling stops at the end of the text: from position 5 just two of the ten characters fit.
  EXPECT_EQ(S8(ZRLString::FillChar(u"uvwxyz", 5, 10, u'*')), "uvwx**");
  EXPECT_EQ(S8(ZRLString::FillChar(u"abc", 4, 1, u'*')), "abc");
  EXPECT_THROW(ZRLString::FillChar(u"abc", 0, 1, u'*'), EAssertionFailed);
  EXPECT_EQ(S8(ZRLString::GetDelimitedSubstr(u"a[b]c", u"[", u"]")), "b");
  // The last argument decides whether a missing end delimiter gives the rest of the text or
  // nothing.
  EXPECT_EQ(S8(ZRLString::GetDelimitedSubstr(u"a[bc", u"[", u"]", true)), "bc");
  EXPECT_EQ(S8(ZRLString::GetDelimitedSubstr(u"a[bc", u"[", u"]", false)), "");
  EXPECT_EQ(S8(ZRLString::RemovePrefix(u"UVW", u"uvwxyz")), "xyz");
  EXPECT_EQ(S8(ZRLString::RemovePrefix(u"uvw", u"uvwxyz")), "uvwxyz");
  EXPECT_EQ(S8(ZRLString::RemoveSufix(u"XYZ", u"uvwxyz")), "uvw");
  EXPECT_EQ(S8(ZRLString::EnsureNoPrefix(u"čes", u"ČESKO")), "KO");
  EXPECT_EQ(S8(ZRLString::EnsureNoSuffix(u".TXT", u"a.txt")), "a");
  EXPECT_EQ(S8(ZRLString::AddSuffix(u"\\", u"C:\\x")), "C:\\x\\");
  EXPECT_EQ(S8(ZRLString::AddSuffix(u"\\", u"C:\\x\\")), "C:\\x\\");
  EXPECT_EQ(S8(ZRLString::Trim(u"--a-b--", u"-")), "a-b");
  EXPECT_EQ(S8(ZRLString::TrimL(u"--a--", u"-")), "a--");
  EXPECT_EQ(S8(ZRLString::TrimR(u"---", u"-")), "");
  EXPECT_EQ(S8(ZRLString::StripNonAlphaNumeric(u"a-1 ž_B")), "a1B");
  EXPECT_EQ(S8(ZRLString::RemoveDuplicateCharacters(u"a  b   c", u" ")), "a b c");
  EXPECT_EQ(S8(ZRLString::UpperFirstCharacter(u"žába")), "žába");  // ASCII letters only
  EXPECT_EQ(S8(ZRLString::UpperFirstCharacter(u"abc")), "Abc");
  // The order is that of the language, not of the code units, which would put "C" first.
  EXPECT_EQ(S8(ZRLString::SortChars(u"čbCa")), "abCč");
}

// A cut ends on a character's edge: the first half of a character of two
// units (with its second half or alone) never ends what is kept.
TEST(ZRLString, WholeCharEdge) {
  // The character beyond the BMP takes two units, so this text has five. A cut after three would
  // part the halves and moves back to 2.
  const UnicodeString smile = u"ab\U0001F600c";
  const UnicodeString lone = UnicodeString(u"ab") + Char(0xD83D) + u"c";
  // A second half standing alone may end the kept part, so a cut after it stays at 3. A count
  // beyond the text, such as 9 above, is returned unchanged.
  const UnicodeString tail = UnicodeString(u"ab") + Char(0xDE00) + u"c";
  struct TCase {
    const UnicodeString* Text;
    size_t Units, Edge;
  } cases[] = {
      {&smile, 0, 0}, {&smile, 2, 2}, {&smile, 3, 2}, {&smile, 4, 4}, {&smile, 5, 5}, {&smile, 9, 9},
      {&lone, 3, 2},  {&lone, 4, 4},  {&tail, 3, 3},  {&tail, 2, 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(ZRLString::WholeCharEdge(*c.Text, c.Units), c.Edge) << c.Units;
}

TEST(ZRLString, QuotingAndEncoding) {
  // This form adds the outer quotes and leaves the inner one single; the Sys form below doubles
  // it.
  EXPECT_EQ(S8(ZRLString::QuotedStr(u"it's")), "'it's'");
  EXPECT_EQ(S8(ZRLString::SysQuotedStrWhenContainsChars(u"it's", u"'")), "'it''s'");
  EXPECT_EQ(S8(ZRLString::SysQuotedStrWhenContainsChars(u"it's", u" ")), "it's");
  EXPECT_EQ(S8(ZRLString::QuotedStrIfNeed(u"'x'")), "'x'");
  // One quote cannot both open and close a text, so it does not count as quoted already. For the
  // same reason DeQuotedStr leaves it alone.
  EXPECT_EQ(S8(ZRLString::QuotedStrIfNeed(u"'")), "'''");
  EXPECT_EQ(S8(ZRLString::DeQuotedStr(u"'x'")), "x");
  EXPECT_EQ(S8(ZRLString::DeQuotedStr(u"'")), "'");
  EXPECT_EQ(S8(ZRLString::DoubleQuotedStr(u"a\"b")), "\"a\"b\"");
  // Each character outside ASCII becomes the prefix and four hexadecimal digits.
  EXPECT_EQ(S8(ZRLString::EncodeNotAsciiAsHex(u"aé", u"%")), "a%00E9");
}

TEST(ZRLString, Tests) {
  EXPECT_TRUE(ZRLString::IsNumeric(u""));
  EXPECT_FALSE(ZRLString::IsInteger(u""));
  EXPECT_FALSE(ZRLString::IsInteger(u"+"));
  EXPECT_FALSE(ZRLString::IsInteger(u"+-1"));
  EXPECT_TRUE(ZRLString::IsInteger(u"-12"));
  EXPECT_TRUE(ZRLString::IsInteger(u"5"));
  // Read low byte first, 4100 is the unit 0x0041. 410 is not a whole unit, and 4142 is refused for
  // its non-zero high byte.
  EXPECT_TRUE(ZRLString::IsWideHexString(u"4100"));
  EXPECT_FALSE(ZRLString::IsWideHexString(u"410"));
  EXPECT_FALSE(ZRLString::IsWideHexString(u"4142"));
  EXPECT_TRUE(ZRLString::IsHexString(u"0aF9"));
  EXPECT_FALSE(ZRLString::IsHexString(u"0g"));
  EXPECT_TRUE(ZRLString::IsBlank(u" \t\r\n\x01"));
  EXPECT_FALSE(ZRLString::IsBlankEx(u" \x01"));
  EXPECT_TRUE(ZRLString::IsBlankEx(u" \t\r\n"));
  EXPECT_EQ(ZRLString::SpecCharCount(u"a\u201D\"b#"), 2);  // U+201D counts, the plain quote does not
  EXPECT_EQ(ZRLString::DigitCount(u"a1٣b"), 2);           // Arabic-Indic digit counts too
  EXPECT_EQ(ZRLString::CapsLetterCount(u"AbČd"), 2);
  EXPECT_EQ(ZRLString::LowLetterCount(u"AbČd"), 2);
  EXPECT_TRUE(ZRLString::Same(u"abc", u"ABC"));
  EXPECT_FALSE(ZRLString::Same(u"č", u"Č"));  // only ASCII letters fold
  EXPECT_FALSE(ZRLString::Same(u"abc", u"ABC", true));
  // Overlapping places count, so the last "aa" in "aaaa" starts at 3.
  EXPECT_EQ(ZRLString::PosAtR(u"aa", u"aaaa"), 3);
  EXPECT_EQ(ZRLString::Pos(u"", u"abc"), 0);
  // The Inv forms look for a character outside the set, from the left or, with R, from the right.
  // 0 means there is none.
  EXPECT_EQ(ZRLString::CharPosInv(u" ", u"  x "), 3);
  EXPECT_EQ(ZRLString::CharPosInvR(u" ", u"  x "), 3);
  EXPECT_EQ(ZRLString::CharPosInv(u" ", u"   "), 0);
  EXPECT_EQ(ZRLString::CharPosR(u",;", u"a,b;c"), 4);
  EXPECT_TRUE(ZRLString::ValidateThruPattern(u"abba", ZvCharPattern(u"ab")));
  EXPECT_FALSE(ZRLString::ValidateThruPattern(u"abč", ZvCharPattern(u"abč")));  // above U+00FF never in a set
  EXPECT_LT(ZRLString::CompareStrWithStringSort(u"hrad", u"chata"), 0);         // Czech "ch" after "h"
  EXPECT_GT(ZRLString::CompareStrWithStringSort(u"hrad", u"chata", false), 0);
  EXPECT_EQ(ZRLString::CompareTextWithStringSort(u"ABC", u"abc"), 0);
  EXPECT_NE(ZRLString::CompareStrWithStringSort(u"a-b", u"ab"), 0);  // punctuation is significant
  // The text differs from run to run, so its length and its alphabet are checked.
  UnicodeString r = ZRLString::Random(40);
  EXPECT_EQ(r.size(), 40u);
  EXPECT_TRUE(ZRLString::ValidateThruPattern(r, ZvCharPattern(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
}

TEST(ZRLString, Conversions) {
  EXPECT_EQ(ZRLString::StrToIntDef(u"x", 7), 7);
  EXPECT_THROW(ZRLString::StrToInt(u"x"), EConvertError);
  // Scaled holds ten-thousandths, so 12,5 is 125000 and Currency{7} below is 0,0007. The decimal
  // sign is a comma.
  EXPECT_EQ(ZRLString::StrToCurr(u"12,5").Scaled, 125000);
  EXPECT_EQ(ZRLString::StrToCurrDef(u"x", Currency{7}).Scaled, 7);
  EXPECT_EQ(S8(ZRLString::CurrToStr(Currency{125000})), "12,5");
}

// Amounts are read and written to the last of their four decimals, up to
// the largest the type holds; a half at the fifth decimal goes to the even
// neighbour.
TEST(ZRLString, CurrencyTextEveryDigit) {
  // A row gives the text read, the scaled amount and the text written back. 0,00015 is 1.5
  // ten-thousandths and goes to 2; 0,00025 is 2.5 and also goes to 2; 0,000251 lies past the half
  // and goes to 3.
  struct Case {
    const char16_t* text;
    int64_t scaled;
    const char* written;
  } cases[] = {
      {u"922337203685477,5807", INT64_MAX, "922337203685477,5807"},
      {u"-922337203685477,5808", INT64_MIN, "-922337203685477,5808"},
      {u"1234567890123,4567", 12345678901234567, "1234567890123,4567"},
      {u"0,00015", 2, "0,0002"},
      {u"0,00025", 2, "0,0002"},
      {u"0,000251", 3, "0,0003"},
      {u"-0,00005", 0, "0"},
      {u"-0,00015", -2, "-0,0002"},
      {u" 12,50 ", 125000, "12,5"},
      {u"+7", 70000, "7"},
      {u"1,5e3", 15000000, "1500"},
      {u"25E-4", 25, "0,0025"},
      {u"1e-400", 0, "0"},
      {u"0,0100", 100, "0,01"},
      {u",5", 5000, "0,5"},
  };
  for (const Case& c : cases) {
    Currency v = ZRLString::StrToCurr(c.text);
    EXPECT_EQ(v.Scaled, c.scaled) << S8(c.text);
    EXPECT_EQ(S8(ZRLString::CurrToStr(v)), c.written) << S8(c.text);
  }
  // The first two lie one ten-thousandth beyond either end of the range.
  for (const char16_t* bad : {u"922337203685477,5808", u"-922337203685477,5809", u"1e30", u"1.5", u"1 000", u"",
                              u"-", u"1e", u"1,2,3", u"nan"})
    EXPECT_THROW(ZRLString::StrToCurr(bad), EConvertError) << S8(bad);
  EXPECT_TRUE(ZRLString::StrToBool(u"true"));
  EXPECT_TRUE(ZRLString::StrToBool(u"-1"));
  EXPECT_FALSE(ZRLString::StrToBool(u"0"));
  EXPECT_THROW(ZRLString::StrToBool(u"ano"), EConvertError);
  // The bytes are UTF-16 units, low byte first, so 0D 01 below is U+010D.
  EXPECT_EQ(ZRLString::BytesOf(u"A"), (TBytes{0x41, 0x00}));
  EXPECT_EQ(S8(ZRLString::StringOf(TBytes{0x0D, 0x01})), "č");
  EXPECT_EQ(ZRLString::ByteLength(UnicodeString(u"ab")), 4);
  EXPECT_EQ(S8(ZRLString::LineBreak(2)), "\r\n\r\n");
  EXPECT_EQ(S8(ZRLString::Replicate(u'x', -1)), "");
  // Bytes outside ASCII keep their value.
  EXPECT_EQ(ZRLAnsiString::LowerCase("AbC\xC8"), "abc\xC8");
}

}  // namespace
