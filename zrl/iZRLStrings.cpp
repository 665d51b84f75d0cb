/*
 * Implements the string toolkit: conversions between text, numbers and bytes, comparison,
 * searching, cutting, padding, quoting, tokens, Base64 and raw character buffers. Text mostly
 * comes in as a view and goes out as a new string, while the Trap and GetToken functions also
 * shorten the string they are given, so repeated calls walk through it. Position functions count
 * from 1 and answer 0 for "not found", which the cutting functions test before they subtract.
 * Search and SearchReplace share one matcher, and the collating comparisons share one set of ICU
 * collators with the sort keys.
 */
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZRLSortKeys.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <cstdlib>
#include <random>

#include "FloatFormat.h"
#include "Variants.h"
#include "iFormatSettings.h"

namespace {

// The character arrays convert to a view that ends at their terminating zero, so the zero itself
// is not part of the set.
bool InChars(Char c, StringView chars) { return chars.find(c) != StringView::npos; }

// Characters a whole-word match must be bounded by.
constexpr char16_t kWordBreaks[] = u".,:;!?-+*/=%$\u00A7~|\\'\"<>(){}[] \t\r\n";

// The special-character set counted by SpecCharCount.
constexpr char16_t kSpecChars[] = u" \u201D#$%&\u2019()*+,-./:;<=>?@[\\]^_`{|!}~";

UnicodeString Str(StringView s) { return UnicodeString(s); }

// Owns four ICU collators: Czech and locale-neutral, each at default strength and at a strength
// that ignores case. A collator that fails to open stays null, and the users below test for that.
struct TCollators {
  UCollator* Locale = nullptr;
  UCollator* Invariant = nullptr;
  UCollator* LocaleCI = nullptr;
  UCollator* InvariantCI = nullptr;
  TCollators() {
    // ICU calls return at once when the status they receive already holds a failure, so st is
    // reset before each open; otherwise one failed open would make the following ones fail too.
    UErrorCode st = U_ZERO_ERROR;
    Locale = ucol_open("cs_CZ", &st);
    st = U_ZERO_ERROR;
    Invariant = ucol_open("", &st);
    st = U_ZERO_ERROR;
    LocaleCI = ucol_open("cs_CZ", &st);
    st = U_ZERO_ERROR;
    InvariantCI = ucol_open("", &st);
    // Case-insensitive: letters, accents, but no case level.
    if (LocaleCI) ucol_setStrength(LocaleCI, UCOL_SECONDARY);
    if (InvariantCI) ucol_setStrength(InvariantCI, UCOL_SECONDARY);
  }
  ~TCollators() {
    for (UCollator* c : {Locale, Invariant, LocaleCI, InvariantCI})
      if (c) ucol_close(c);
  }
};

// Built on first use and kept until the program ends, because opening a collator is costly. The
// language guarantees that concurrent first calls construct it only once.
TCollators& Collators() {
  static TCollators c;
  return c;
}

// Answers -1, 0 or 1, or -2 when there is no collator, a value no real comparison gives. Lengths
// are passed explicitly, so the views need no terminating zero.
int CollateCompare(UCollator* c, StringView a, StringView b) {
  if (!c) return -2;
  UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                    reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// Folds only the 26 ASCII letters, 32 codes apart; accented letters come back unchanged. One
// character always maps to one character, so lengths and positions stay the same.
Char AsciiUpper(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }
Char AsciiLower(Char c) { return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c; }

// Finds the next accepted match of key in upper (the comparison copy of
// str) from off; word rules as SearchReplace applies them. Returns the
// 0-based index or npos; rejected matches are skipped.
struct TMatcher {
  // A view of the caller's text, not a copy, so the text must outlive the matcher.
  StringView S;
  // U and K are what is compared, but positions found in U are used as indexes into S and the
  // caller's text. Upper-casing must therefore keep the length and place of every character.
  UnicodeString U, K;
  bool Word;
  TMatcher(StringView s, StringView key, TZRLSROptions opt) : S(s), Word(opt & srWord) {
    if (opt & srCase) {
      U = Str(s);
      K = Str(key);
    } else {
      U = AnsiUpperCase(s);
      K = AnsiUpperCase(key);
    }
  }
  // The raw next occurrence from off.
  size_t Next(size_t off) const { return K.empty() ? StringView::npos : U.find(K, off); }
  // Whether the occurrence at a, with the unexamined rest starting at off,
  // stands as a whole word.
  bool Accept(size_t a, size_t off) const {
    // An occurrence right at off passes the left-hand test without a look at S[a - 1], which also
    // covers a == 0. With key "cat" in "concat", a is 3 and S[2] is "n", no word break, so the
    // occurrence is rejected.
    if (!Word) return true;
    bool before = a == off || ZRLString::IsWordBreak(S[a - 1]);
    size_t end = a + K.size();
    bool after = end >= S.size() || ZRLString::IsWordBreak(S[end]);
    return before && after;
  }
};

}  // namespace

// Characters from 256 up are left out, as the pattern has no place for them; ValidateThruPattern
// accordingly refuses such characters in a text.
TZvCharPattern ZvCharPattern(StringView chars) {
  TZvCharPattern p;
  for (Char c : chars)
    if (c < 256) p.set(c);
  return p;
}

// ---------------------------------------------------------------------------
// ZRLString: conversions

UnicodeString ZRLString::LineBreak() { return u"\r\n"; }
UnicodeString ZRLString::LineBreak(int ACount) { return DupeString(u"\r\n", ACount); }

Cardinal ZRLString::StrLen(const char* Str) { return Str ? static_cast<Cardinal>(std::strlen(Str)) : 0; }
Cardinal ZRLString::StrLen(const Char* Str) {
  if (!Str) return 0;
  Cardinal n = 0;
  while (Str[n]) ++n;
  return n;
}

UnicodeString ZRLString::DupeString(StringView AText, int ACount) {
  UnicodeString r;
  if (ACount <= 0) return r;
  // The count is known to be positive here; a negative one would turn into a huge size in this
  // unsigned multiplication.
  r.reserve(AText.size() * ACount);
  for (int i = 0; i < ACount; ++i) r += AText;
  return r;
}

// The leading :: selects the global routine of the same name. Without it the call would find the
// member itself and recurse without end; the same holds for the wrappers below.
UnicodeString ZRLString::StringOfChar(Char Ch, int Count) { return ::StringOfChar(Ch, Count); }
// The length check comes first because the string constructor takes an unsigned count, and a
// negative Len would become an enormous one.
UnicodeString ZRLString::Replicate(Char Ch, int Len) { return Len <= 0 ? UnicodeString() : UnicodeString(Len, Ch); }
UnicodeString ZRLString::AnsiUpperCase(StringView S) { return ::AnsiUpperCase(S); }
UnicodeString ZRLString::AnsiLowerCase(StringView S) { return ::AnsiLowerCase(S); }
// Offsets below 1 are raised to 1, the first character.
int ZRLString::PosEx(StringView SubStr, StringView S, int Offset) { return ::Pos(SubStr, S, Offset < 1 ? 1 : Offset); }
bool ZRLString::TryStrToInt(StringView S, int& Value) { return ::TryStrToInt(S, Value); }
int ZRLString::StrToIntDef(StringView S, int Default) { return ::StrToIntDef(S, Default); }
int ZRLString::StrToInt(StringView S) { return ::StrToInt(S); }
int64_t ZRLString::StrToInt64(StringView S) { return ::StrToInt64(S); }
int64_t ZRLString::StrToInt64Def(StringView S, int64_t Default) { return ::StrToInt64Def(S, Default); }
UnicodeString ZRLString::IntToStr(int64_t Value) { return ::IntToStr(Value); }

// Money is read digit by digit into the scaled integer: through a double,
// amounts of more than fifteen digits lost their last ones, the largest
// amount overflowed, and a half at the fifth decimal went either way as its
// binary form happened to fall. The text is what the float reader takes
// (sign, digits with one decimal separator, an exponent); a half rounds to
// the even neighbour.
static bool TryStrToCurrency(StringView S, Currency& v) {
  // On false, v is left untouched; the callers then raise an error or use their default. Blanks
  // around the number are allowed, blanks inside it are not, since scanning must reach the end of
  // the trimmed text.
  UnicodeString t = ::Trim(S);
  const Char decimal = ZRLFormatSettings::New().DecimalSeparator;
  size_t i = 0;
  const size_t e = t.size();
  bool negative = false;
  if (i < e && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  std::string digits;  // significant digits, without leading zeros
  int fracDigits = 0, mantDigits = 0;
  bool point = false;
  for (; i < e; ++i) {
    Char c = t[i];
    // Leading zeros count towards mantDigits and fracDigits but are not stored. So "0.05" gives
    // digits "5" with two fraction digits, and "0" is still recognised as a number although digits
    // stays empty.
    if (c >= u'0' && c <= u'9') {
      ++mantDigits;
      if (point) ++fracDigits;
      if (!digits.empty() || c != u'0') digits.push_back(static_cast<char>(c));
    } else if (c == decimal && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Refuses an empty text, a lone sign or a lone separator; "5." and ".5" pass with a point as
  // separator.
  if (mantDigits == 0) return false;
  int64_t exponent = 0;
  if (i < e && (t[i] == u'E' || t[i] == u'e')) {
    ++i;
    bool expNegative = false;
    if (i < e && (t[i] == u'+' || t[i] == u'-')) expNegative = t[i++] == u'-';
    int expDigits = 0;
    // Digits beyond the cap are still consumed but no longer added, so a very long exponent cannot
    // overflow: the value stays below 1,000,000.
    for (; i < e && t[i] >= u'0' && t[i] <= u'9'; ++i, ++expDigits)
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - u'0');
    if (expDigits == 0) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != e) return false;
  // The value is digits x 10^shift in units of 1/10,000.
  const int64_t shift = exponent - fracDigits + 4;
  const int64_t n = static_cast<int64_t>(digits.size());
  const int64_t whole = n + shift;  // digits left of the scaled point
  // A negative whole means less than a tenth of a unit, which rounds to zero. Zero itself is
  // answered here as well, before the size check, so a zero with a huge exponent is accepted.
  if (digits.empty() || whole < 0) {
    v = Currency{};
    return true;
  }
  // The first stored digit is never zero, so twenty or more digits mean at least 10^19, beyond
  // what the signed 64-bit amount can hold.
  if (whole > 19) return false;
  uint64_t scaled = 0;  // nineteen digits at most: within 64 bits
  // When the exponent reaches past the stored digits, k runs beyond n and zeros are filled in:
  // "2E3" has one digit and whole 8, giving 20000000 units.
  for (int64_t k = 0; k < whole; ++k) scaled = scaled * 10 + (k < n ? digits[static_cast<size_t>(k)] - '0' : 0);
  if (whole < n) {
    const char first = digits[static_cast<size_t>(whole)];
    bool rest = false;
    for (int64_t k = whole + 1; k < n && !rest; ++k) rest = digits[static_cast<size_t>(k)] != '0';
    // Rounds up above a half; at exactly a half only when scaled is odd. "0.00015" leaves 1 unit
    // and a half and becomes 2; "0.00025" leaves 2 and a half and stays 2.
    if (first > '5' || (first == '5' && (rest || (scaled & 1)))) ++scaled;
  }
  // The negative range reaches one unit further than the positive one. Subtracting from zero in
  // unsigned arithmetic below lets that lowest value through without signed overflow.
  const uint64_t limit = static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0);
  if (scaled > limit) return false;
  v = Currency{negative ? static_cast<int64_t>(0 - scaled) : static_cast<int64_t>(scaled)};
  return true;
}

Currency ZRLString::StrToCurr(StringView S) {
  Currency v;
  if (!TryStrToCurrency(S, v))
    throw EConvertError(Format(u"'%s' is not a valid floating point value", {UnicodeString(S)}));
  return v;
}

Currency ZRLString::StrToCurrDef(StringView S, Currency Default) {
  Currency v;
  return TryStrToCurrency(S, v) ? v : Default;
}

// Every digit of the amount, as the float text writes one of fifteen digits
// or fewer: no thousands, the fraction without its trailing zeros.
UnicodeString ZRLString::CurrToStr(Currency Value) {
  const bool negative = Value.Scaled < 0;
  // Negated as unsigned, because the lowest 64-bit value has no positive signed counterpart.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(Value.Scaled) : static_cast<uint64_t>(Value.Scaled);
  UnicodeString out = ::IntToStr(static_cast<int64_t>(magnitude / 10000));
  // The sign is put in front separately, since the whole part may be 0 and would lose it: -5000
  // units must give "-0.5" with a point as separator.
  if (negative) out.insert(out.begin(), u'-');
  uint64_t frac = magnitude % 10000;
  // The test for zero also lets the loop end: zero is divisible by ten forever. For 10500 units
  // frac is 500, cut to 5 with width 2, so one zero is put before it and the text is "1.05".
  if (frac) {
    int width = 4;
    while (frac % 10 == 0) {
      frac /= 10;
      --width;
    }
    UnicodeString f = ::IntToStr(static_cast<int64_t>(frac));
    out += ZRLFormatSettings::New().DecimalSeparator;
    out.append(static_cast<size_t>(width) - f.size(), u'0');
    out += f;
  }
  return out;
}

// Takes the words True and False in either case, then any number in the current format settings,
// where only zero is false. Anything else raises EConvertError quoting the untrimmed text.
bool ZRLString::StrToBool(StringView S) {
  UnicodeString t = ::Trim(S);
  if (SameText(t, u"True")) return true;
  if (SameText(t, u"False")) return false;
  double d;
  if (TryStrToFloat(t, d, ZRLFormatSettings::New())) return d != 0;
  throw EConvertError(Format(u"'%s' is not a valid boolean value", {UnicodeString(S)}));
}

UnicodeString ZRLString::VarToStr(const Variant& V) { return ::VarToStr(V); }

// A negative length counts as 0; passed on unchanged it would become a huge unsigned size. Growing
// fills the new places with zero characters.
void ZRLString::SetLength(UnicodeString& S, int NewLength) { S.resize(NewLength < 0 ? 0 : NewLength); }
void ZRLString::SetLength(AnsiString& S, int NewLength) { S.resize(NewLength < 0 ? 0 : NewLength); }
int ZRLString::ByteLength(const UnicodeString& AText) { return static_cast<int>(AText.size() * 2); }
int ZRLString::ByteLength(const RawByteString& AText) { return static_cast<int>(AText.size()); }
TBytes ZRLString::BytesOf(StringView AString) { return UnicodeToBytes(AString); }
// Bytes are copied one to one with no code page applied, here and in the two functions that go the
// other way.
TBytes ZRLString::AnsiBytesOf(const AnsiString& AString) { return TBytes(AString.begin(), AString.end()); }
UnicodeString ZRLString::UnicodeStringOf(const TBytes& ABytes) {
  // An empty vector may have a null data pointer, so it is answered without calling the converter.
  return ABytes.empty() ? UnicodeString() : BytesToUnicode(ABytes.data(), ABytes.size());
}
UnicodeString ZRLString::StringOf(const TBytes& ABytes) { return UnicodeStringOf(ABytes); }
AnsiString ZRLString::AnsiStringOf(const TBytes& ABytes) { return AnsiString(ABytes.begin(), ABytes.end()); }
AnsiString ZRLString::ZvAnsiStringOf(const TBytes& ABytes) { return AnsiString(ABytes.begin(), ABytes.end()); }

UnicodeString ZRLString::Random(int Len) {
  // Each thread has its own generator, seeded once at its first call, so no lock is needed.
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> d(0, 35);
  UnicodeString r;
  for (int i = 0; i < Len; ++i) {
    int v = d(gen);
    // Values 0 to 9 become digits and 10 to 35 the letters "A" to "Z".
    r += static_cast<Char>(v < 10 ? u'0' + v : u'A' + v - 10);
  }
  return r;
}

// ---------------------------------------------------------------------------
// ZRLString: comparisons, positions and tests

bool ZRLString::Same(StringView AText1, StringView AText2, bool ACaseSensitive) {
  // Different lengths can never match, as ASCII folding keeps the length; the check also keeps
  // AText2[i] within range in the loop.
  if (AText1.size() != AText2.size()) return false;
  if (ACaseSensitive) return AText1 == AText2;
  for (size_t i = 0; i < AText1.size(); ++i)
    if (AsciiUpper(AText1[i]) != AsciiUpper(AText2[i])) return false;
  return true;
}

// A result of -2 means that the collator could not be opened, so callers should not read every
// negative value as "less".
int ZRLString::CompareStrWithStringSort(StringView S1, StringView S2, bool AUseLocale) {
  auto& c = Collators();
  return CollateCompare(AUseLocale ? c.Locale : c.Invariant, S1, S2);
}

int ZRLString::CompareTextWithStringSort(StringView S1, StringView S2, bool AUseLocale) {
  auto& c = Collators();
  return CollateCompare(AUseLocale ? c.LocaleCI : c.InvariantCI, S1, S2);
}

// Picks the collator by the same flags as the two comparisons above, so comparing two keys byte by
// byte orders texts as those functions do. Without a collator the key is empty for every text.
std::string ZvStringSortKey(StringView S, bool ACaseSensitive, bool AUseLocale) {
  auto& c = Collators();
  UCollator* col = ACaseSensitive ? (AUseLocale ? c.Locale : c.Invariant) : (AUseLocale ? c.LocaleCI : c.InvariantCI);
  if (!col) return std::string();
  std::string key(S.size() * 4 + 16, '\0');
  for (;;) {
    // ICU returns the size the whole key needs, even when the buffer is too small. In that case
    // the buffer is enlarged to exactly that size and the call repeated; a result of 0 signals an
    // error and yields an empty key.
    int32_t n = ucol_getSortKey(col, reinterpret_cast<const UChar*>(S.data()), static_cast<int32_t>(S.size()),
                                reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (n <= static_cast<int32_t>(key.size())) {
      // The key ends with its terminating zero byte, which orders nothing.
      key.resize(n > 0 ? n - 1 : 0);
      return key;
    }
    key.assign(n, '\0');
  }
}

int ZRLString::Pos(StringView SubStr, StringView Str) {
  // An empty search text is "not found" by convention; find would report it at the very start,
  // which would come out as position 1.
  if (SubStr.empty()) return 0;
  size_t p = Str.find(SubStr);
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

// Finds the last occurrence but still counts from the left: "b" in "abcb" gives 4, where Pos gives
// 2.
int ZRLString::PosAtR(StringView SubStr, StringView Str) {
  if (SubStr.empty() || SubStr.size() > Str.size()) return 0;
  size_t p = Str.rfind(SubStr);
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

int ZRLString::CharPos(StringView Chars, StringView Str) {
  size_t p = Str.find_first_of(Chars);
  return p == StringView::npos || Chars.empty() ? 0 : static_cast<int>(p) + 1;
}

int ZRLString::CharPosR(StringView Chars, StringView Str) {
  size_t p = Str.find_last_of(Chars);
  return p == StringView::npos || Chars.empty() ? 0 : static_cast<int>(p) + 1;
}

// Finds the first character that is not in Chars. With empty Chars that is simply the first
// character, so the answer is 1 for any text that is not empty.
int ZRLString::CharPosInv(StringView Chars, StringView Str) {
  size_t p = Str.find_first_not_of(Chars);
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

int ZRLString::CharPosInvR(StringView Chars, StringView Str) {
  size_t p = Str.find_last_not_of(Chars);
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

int ZRLString::CharCount(Char ACh, StringView AStr) {
  int n = 0;
  for (Char c : AStr) n += c == ACh;
  return n;
}

// Counts UTF-16 units by their Unicode category, so accented letters count as letters. The halves
// of a surrogate pair have a category of their own and are not counted here.
static int CountCategory(StringView s, int8_t category) {
  int n = 0;
  for (Char c : s) n += u_charType(c) == category;
  return n;
}

int ZRLString::DigitCount(StringView AStr) { return CountCategory(AStr, U_DECIMAL_DIGIT_NUMBER); }
int ZRLString::CapsLetterCount(StringView AStr) { return CountCategory(AStr, U_UPPERCASE_LETTER); }
int ZRLString::LowLetterCount(StringView AStr) { return CountCategory(AStr, U_LOWERCASE_LETTER); }

int ZRLString::SpecCharCount(StringView AStr) {
  int n = 0;
  for (Char c : AStr) n += InChars(c, kSpecChars);
  return n;
}

// Every code up to the space counts as blank, control characters included, whereas IsBlankEx
// accepts only CR, LF, tab and space. Both answer true for an empty text.
bool ZRLString::IsBlank(StringView Str) {
  for (Char c : Str)
    if (c > u' ') return false;
  return true;
}

bool ZRLString::IsBlankEx(StringView Str) { return Str.find_first_not_of(u"\r\n\t ") == StringView::npos; }

// True for an empty text as well; callers that need at least one digit must check that themselves,
// as IsInteger does.
bool ZRLString::IsNumeric(StringView Str) {
  for (Char c : Str)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool ZRLString::IsInteger(StringView Str) {
  if (Str.empty()) return false;
  // A sign is cut off only when something follows it, so a lone "+" reaches the digit test and
  // fails there. No range is checked: any number of digits passes.
  if (Str.size() >= 2 && (Str[0] == u'+' || Str[0] == u'-')) return IsNumeric(Str.substr(1));
  return IsNumeric(Str);
}

bool ZRLString::IsHexString(StringView AStr) {
  for (Char c : AStr) {
    c = AsciiLower(c);
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

// Accepts hex written as two-byte units whose second byte is 00, the way UTF-16 little-endian
// holds characters below 256. "41004200" passes: in both groups of four the last two digits are
// zeros.
bool ZRLString::IsWideHexString(StringView AStr) {
  if (!IsHexString(AStr) || AStr.size() % 4 != 0) return false;
  for (size_t i = 0; i < AStr.size(); i += 4)
    if (AStr[i + 2] != u'0' || AStr[i + 3] != u'0') return false;
  return true;
}

bool ZRLString::ValidateThruPattern(StringView AText, const TZvCharPattern& APattern) {
  // The range is tested first so that the pattern is never asked about a code it does not cover.
  for (Char c : AText)
    if (c > 255 || !APattern.test(c)) return false;
  return true;
}

bool ZRLString::IsWordBreak(Char C) { return InChars(C, kWordBreaks); }

int ZRLString::Search(StringView Str, StringView SearchStr, TZRLSROptions Options, int FirstSearchChar) {
  if (FirstSearchChar < 1) FirstSearchChar = 1;
  // One place past the end is still allowed and gives an empty part; anything further would make
  // substr throw.
  if (static_cast<size_t>(FirstSearchChar) > Str.size() + 1) return 0;
  StringView part = Str.substr(FirstSearchChar - 1);
  TMatcher m(part, SearchStr, Options);
  size_t off = 0;
  for (size_t a = m.Next(off); a != StringView::npos; a = m.Next(off)) {
    // The position counts within the part that begins at FirstSearchChar: looking for "c" in
    // "abcabc" from 4 answers 3.
    if (m.Accept(a, off)) return static_cast<int>(a) + 1;
    off = a + m.K.size();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// ZRLString: cutting, building and cleaning

UnicodeString ZRLString::Left(StringView AText, int ALen) {
  if (ALen <= 0) return {};
  return Str(AText.substr(0, static_cast<size_t>(ALen)));
}

// Moves a cut back by one unit when it would separate the two halves of a surrogate pair. In "a"
// followed by one such pair, a cut after 2 units becomes 1. An AUnits at or beyond the end is
// returned unchanged, so it may exceed the length.
size_t ZRLString::WholeCharEdge(StringView AText, size_t AUnits) {
  if (AUnits == 0 || AUnits >= AText.size()) return AUnits;
  const Char last = AText[AUnits - 1];
  return last >= 0xD800 && last <= 0xDBFF ? AUnits - 1 : AUnits;
}

UnicodeString ZRLString::Right(StringView AText, int ALen) {
  if (ALen <= 0) return {};
  if (static_cast<size_t>(ALen) >= AText.size()) return Str(AText);
  return Str(AText.substr(AText.size() - ALen));
}

// Pos counts from 1 and is raised to it if lower; a position past the end gives an empty text.
// Rest("hello", 3) is "llo".
UnicodeString ZRLString::Rest(StringView Str, int Pos) {
  if (Pos < 1) Pos = 1;
  if (static_cast<size_t>(Pos) > Str.size()) return {};
  return UnicodeString(Str.substr(Pos - 1));
}

UnicodeString ZRLString::GetDelimitedSubstr(StringView AStr, StringView ALeftDelimiter, StringView ARightDelimiter,
                                            bool AAlowOpenEnd) {
  // For "x[ab]y" with "[" and "]", l is 2, t becomes "ab]y" and r is 3, so "ab" is cut out. An
  // empty left delimiter is never found and gives an empty result.
  int l = Pos(ALeftDelimiter, AStr);
  if (l == 0) return {};
  StringView t = AStr.substr(l - 1 + ALeftDelimiter.size());
  int r = Pos(ARightDelimiter, t);
  if (r == 0) return AAlowOpenEnd ? Str(t) : UnicodeString();
  return Str(t.substr(0, r - 1));
}

UnicodeString ZRLString::FillChar(StringView AStr, int AIndex, int ACount, Char AChar) {
  ZRL_ASSERT(AIndex > 0);
  UnicodeString r(AStr);
  if (static_cast<size_t>(AIndex) > r.size() || ACount <= 0) return r;
  // The run is clipped at the end of the text, so the length never changes: FillChar("abcdef", 3,
  // 2, '*') gives "ab**ef".
  size_t n = std::min<size_t>(static_cast<size_t>(ACount), r.size() - (AIndex - 1));
  for (size_t i = 0; i < n; ++i) r[AIndex - 1 + i] = AChar;
  return r;
}

// Cuts the part before the first separator off Str and returns it; the separator itself is
// dropped. Without a separator the whole text is returned and Str is left empty, which is what
// ends the loop in TrapStrToStrings.
UnicodeString ZRLString::TrapStr(UnicodeString& Str, Char Separator) {
  size_t p = Str.find(Separator);
  UnicodeString r;
  if (p == UnicodeString::npos) {
    r.swap(Str);
    return r;
  }
  r = Str.substr(0, p);
  Str.erase(0, p + 1);
  return r;
}

UnicodeString ZRLString::TrapStrTrim(UnicodeString& Str, Char Separator) { return Trim(TrapStr(Str, Separator), u" \t"); }

void ZRLString::TrapStrToStrings(StringView AStr, Char ASeparator, TStrings* AList) {
  ZRL_ASSERT(AList != nullptr);
  AList->Clear();
  // Works on a copy, since TrapStr consumes its argument. "a;;b;" gives "a", an empty item and
  // "b"; a separator at the very end adds no empty item.
  UnicodeString rest(AStr);
  while (!rest.empty()) AList->Add(TrapStr(rest, ASeparator));
}

void ZRLString::Split(StringView AText, StringView ADelimiter, TStrings* AList) {
  ZRL_ASSERT(AList != nullptr);
  AList->Clear();
  // An empty delimiter matches at every place without moving index forward, so the loop below
  // would never end; the text is taken as one item instead.
  if (ADelimiter.empty()) {
    if (!AText.empty()) AList->Add(Str(AText));
    return;
  }
  size_t index = 0;
  for (size_t p = AText.find(ADelimiter); p != StringView::npos; p = AText.find(ADelimiter, index)) {
    AList->Add(Str(AText.substr(index, p - index)));
    index = p + ADelimiter.size();
  }
  // Only a remainder that is not empty is added: "a--b--" split at "--" gives two items, while
  // empty pieces between delimiters are kept.
  if (index < AText.size()) AList->Add(Str(AText.substr(index)));
}

UnicodeString ZRLString::Join(const TStrings* AList, StringView ADelimiter) {
  UnicodeString r;
  if (!AList) return r;
  for (int i = 0; i < AList->Count(); ++i) {
    // The delimiter goes in only once r holds something other than blanks. With ",", the items "",
    // "a", "b" give "a,b", but "a", "", "b" give "a,,b".
    if (!IsBlank(r)) r += ADelimiter;
    r += AList->Get(i);
  }
  return r;
}

UnicodeString ZRLString::Trim(StringView Str, StringView Chars) { return TrimL(TrimR(Str, Chars), Chars); }

UnicodeString ZRLString::TrimL(StringView Str, StringView Chars) {
  size_t p = Str.find_first_not_of(Chars);
  return p == StringView::npos ? UnicodeString() : UnicodeString(Str.substr(p));
}

UnicodeString ZRLString::TrimR(StringView Str, StringView Chars) {
  size_t p = Str.find_last_not_of(Chars);
  return p == StringView::npos ? UnicodeString() : UnicodeString(Str.substr(0, p + 1));
}

UnicodeString ZRLString::StripNonAlphaNumeric(StringView Str) {
  // Allocated at full length, filled from the front and cut to the number of characters kept. Only
  // ASCII letters and digits count, so accented letters are dropped.
  UnicodeString r(Str.size(), u'\0');
  size_t n = 0;
  for (Char c : Str)
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) r[n++] = c;
  r.resize(n);
  return r;
}

UnicodeString ZRLString::RemoveDuplicateCharacters(StringView Str, StringView Chars) {
  UnicodeString r(Str);
  for (Char c : Chars) {
    // One pass replaces pairs that do not overlap, so a long run needs several: five spaces shrink
    // to three, then two, then one.
    UnicodeString pair(2, c), one(1, c);
    while (Pos(pair, r) > 0) r = SearchReplace(r, pair, one, srAll);
  }
  return r;
}

UnicodeString ZRLString::UpperFirstCharacter(StringView AText) {
  UnicodeString r(AText);
  if (!r.empty()) r[0] = AsciiUpper(r[0]);
  return r;
}

UnicodeString ZRLString::SortChars(StringView AString) {
  TStringList l;
  for (Char c : AString) l.Add(UnicodeString(1, c));
  l.Sort();
  UnicodeString r;
  for (int i = 0; i < l.Count(); ++i) r += l.GetRef(i);
  return r;
}

// A text longer than Len is cut, and PadL too keeps its beginning: "7" padded with "0" to 3 gives
// "007", but "12345" gives "123".
UnicodeString ZRLString::PadL(StringView Str, int Len, Char Ch) {
  if (Len <= 0) return {};
  if (Str.size() < static_cast<size_t>(Len)) return UnicodeString(Len - Str.size(), Ch) + UnicodeString(Str);
  return UnicodeString(Str.substr(0, Len));
}

UnicodeString ZRLString::PadR(StringView Str, int Len, Char Ch) {
  if (Len <= 0) return {};
  if (Str.size() < static_cast<size_t>(Len)) return UnicodeString(Str) + UnicodeString(Len - Str.size(), Ch);
  return UnicodeString(Str.substr(0, Len));
}

UnicodeString ZRLString::PadC(StringView Str, int Len, Char Ch) {
  if (Len <= 0) return {};
  int n = static_cast<int>(Str.size());
  if (n < Len) {
    // When the padding is odd the extra character goes to the right: "ab" padded with "*" to 5
    // gives "*ab**". A text that is too long keeps its middle instead, so "abcde" at 3 gives
    // "bcd".
    int side = (Len - n) / 2;
    UnicodeString r = UnicodeString(side, Ch) + UnicodeString(Str) + UnicodeString(side, Ch);
    if (static_cast<int>(r.size()) < Len) r += Ch;
    return r;
  }
  return UnicodeString(Str.substr((n - Len) / 2, Len));
}

// Takes off one occurrence at most, regardless of case; the rest of the text keeps its own case.
UnicodeString ZRLString::EnsureNoPrefix(StringView APrefix, StringView AText) {
  if (!APrefix.empty() && AText.size() >= APrefix.size() && AnsiSameText(AText.substr(0, APrefix.size()), APrefix))
    return Str(AText.substr(APrefix.size()));
  return Str(AText);
}

UnicodeString ZRLString::EnsureNoSuffix(StringView ASuffix, StringView AText) {
  if (!ASuffix.empty() && AText.size() >= ASuffix.size() &&
      SameText(AText.substr(AText.size() - ASuffix.size()), ASuffix))
    return Str(AText.substr(0, AText.size() - ASuffix.size()));
  return Str(AText);
}

// Only the text is upper-cased, so APrefix must be given in upper case to match; one with
// lower-case letters is never removed. RemoveSufix follows the same rule.
UnicodeString ZRLString::RemovePrefix(StringView APrefix, StringView AText) {
  if (AText.size() >= APrefix.size() && UpperCase(AText.substr(0, APrefix.size())) == APrefix)
    return Str(AText.substr(APrefix.size()));
  return Str(AText);
}

UnicodeString ZRLString::RemoveSufix(StringView ASufix, StringView AText) {
  if (AText.size() >= ASufix.size() && UpperCase(AText.substr(AText.size() - ASufix.size())) == ASufix)
    return Str(AText.substr(0, AText.size() - ASufix.size()));
  return Str(AText);
}

UnicodeString ZRLString::AddSuffix(StringView ASuffix, StringView AText) {
  // This comparison respects case, so ".TXT" does not count as ".txt" and the suffix is added.
  if (AText.size() >= ASuffix.size() && AText.substr(AText.size() - ASuffix.size()) == ASuffix) return Str(AText);
  return Str(AText) + Str(ASuffix);
}

// Only wraps the text; quotes inside it stay as they are.
UnicodeString ZRLString::QuotedStr(StringView AValue) { return u"'" + Str(AValue) + u"'"; }
UnicodeString ZRLString::DoubleQuotedStr(StringView AValue) { return u"\"" + Str(AValue) + u"\""; }

UnicodeString ZRLString::QuotedStrIfNeed(StringView AValue) {
  // The length check matters for a text of one single quote, which is both its first and its last
  // character yet not a quoted text.
  if (AValue.size() >= 2 && AValue.front() == u'\'' && AValue.back() == u'\'') return Str(AValue);
  return QuotedStr(AValue);
}

UnicodeString ZRLString::DeQuotedStr(StringView AValue) {
  if (AValue.size() >= 2 && AValue.front() == u'\'' && AValue.back() == u'\'')
    return Str(AValue.substr(1, AValue.size() - 2));
  return Str(AValue);
}

UnicodeString ZRLString::SysQuotedStrWhenContainsChars(StringView AStr, StringView AChars) {
  // The :: calls the global QuotedStr, not the member above that merely wraps the text.
  if (CharPos(AChars, AStr) > 0) return ::QuotedStr(AStr);
  return Str(AStr);
}

UnicodeString ZRLString::EncodeNotAsciiAsHex(StringView AString, StringView AHexPrefix) {
  UnicodeString r;
  for (Char c : AString) {
    // Works on UTF-16 units: with prefix "#x" the character U+0160 becomes "#x0160", and one
    // stored as a surrogate pair becomes two such groups.
    if (c > 0x7F) {
      r += AHexPrefix;
      r += IntToHex(c, 4);
    } else {
      r += c;
    }
  }
  return r;
}

UnicodeString ZRLString::SearchReplace(StringView Str, StringView SearchStr, StringView ReplaceStr,
                                       TZRLSROptions Options) {
  int n;
  return SearchReplace(Str, SearchStr, ReplaceStr, Options, n);
}

UnicodeString ZRLString::SearchReplace(StringView Str, StringView SearchStr, StringView ReplaceStr,
                                       TZRLSROptions Options, int& ACount) {
  ACount = 0;
  TMatcher m(Str, SearchStr, Options);
  UnicodeString r;
  size_t off = 0;
  for (size_t a = m.Next(off); a != StringView::npos; a = m.Next(off)) {
    // Untouched text is copied from Str and not from the matcher's upper-case copy, so its case
    // survives. The replacement goes straight to the result and is never searched again.
    r.append(Str.substr(off, a - off));
    // Accept needs the old off to judge the left-hand boundary, so it must be called before off
    // moves past the occurrence.
    bool accept = m.Accept(a, off);
    off = a + m.K.size();
    if (accept) {
      r.append(ReplaceStr);
      ++ACount;
    } else {
      r.append(Str.substr(a, m.K.size()));
    }
    if (!(Options & srAll)) break;
  }
  r.append(Str.substr(off));
  return r;
}

// ---------------------------------------------------------------------------
// ZRLAnsiString

AnsiString ZRLAnsiString::LowerCase(const AnsiString& S) {
  // Changes only the bytes "A" to "Z"; bytes above 127 pass through whatever the code page.
  AnsiString r(S);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// ---------------------------------------------------------------------------
// ZRLToken

static void DropLeading(UnicodeString& s, StringView seps) {
  // When the text consists of separators alone, nothing is found and everything is erased.
  size_t p = s.find_first_not_of(seps);
  s.erase(0, p == UnicodeString::npos ? s.size() : p);
}

static void DropTrailing(UnicodeString& s, StringView seps) {
  size_t p = s.find_last_not_of(seps);
  s.resize(p == UnicodeString::npos ? 0 : p + 1);
}

// Separators before and after the token are dropped, so runs of them never produce empty tokens: "
// a, b" with " ," returns "a" and leaves "b". An empty result therefore means that no token is
// left, which TokenToStringsX uses to stop.
UnicodeString ZRLToken::GetToken(UnicodeString& AStr, StringView ASeparators) {
  DropLeading(AStr, ASeparators);
  int p = ZRLString::CharPos(ASeparators, AStr);
  UnicodeString r;
  if (p <= 0) {
    r.swap(AStr);
    return r;
  }
  r = AStr.substr(0, p - 1);
  AStr.erase(0, p - 1);
  DropLeading(AStr, ASeparators);
  return r;
}

// The result tells whether a token was taken, as Token itself may be empty when IgnoreBlank is
// false: "a,,b" then yields "a", an empty token and "b". A separator at the very end yields no
// further token.
bool ZRLToken::GetToken(UnicodeString& Str, StringView Separators, UnicodeString& Token, bool IgnoreBlank) {
  if (IgnoreBlank) DropLeading(Str, Separators);
  int p = ZRLString::CharPos(Separators, Str);
  if (p <= 0) {
    Token = Str;
    Str.clear();
    return !Token.empty();
  }
  Token = Str.substr(0, p - 1);
  Str.erase(0, p - 1);
  if (IgnoreBlank)
    DropLeading(Str, Separators);
  else
    Str.erase(0, 1);
  return true;
}

UnicodeString ZRLToken::GetTokenR(UnicodeString& Str, StringView Separators) {
  DropTrailing(Str, Separators);
  int p = ZRLString::CharPosR(Separators, Str);
  UnicodeString r;
  if (p <= 0) {
    r.swap(Str);
    return r;
  }
  // p counts from 1, so as a 0-based index it points just behind the last separator. "a;b;c;"
  // first loses its last ";", then returns "c" and leaves "a;b".
  r = Str.substr(p);
  Str.resize(p);
  DropTrailing(Str, Separators);
  return r;
}

void ZRLToken::TokenToStrings(StringView Str, Char Separator, TStrings* List, bool IgnoreBlank) {
  ZRL_ASSERT(List != nullptr);
  List->Clear();
  UnicodeString rest(Str), token;
  UnicodeString seps(1, Separator);
  while (GetToken(rest, seps, token, IgnoreBlank)) List->Add(token);
}

void ZRLToken::TokenToStringsX(StringView Str, StringView Separators, TStrings* List, bool AClear) {
  ZRL_ASSERT(List != nullptr);
  if (AClear) List->Clear();
  UnicodeString rest(Str);
  for (UnicodeString t = GetToken(rest, Separators); !t.empty(); t = GetToken(rest, Separators)) List->Add(t);
}

UnicodeString ZRLToken::TokenFromStrings(Char Separator, const TStrings* List) {
  return TokenFromStringsX(StringView(&Separator, 1), List);
}

UnicodeString ZRLToken::TokenFromStringsX(StringView Separator, const TStrings* List) {
  UnicodeString r;
  if (!List) return r;
  for (int i = 0; i < List->Count(); ++i) {
    // Tests r, not the item number, so empty items at the start add no separator, while blank ones
    // do, unlike in ZRLString::Join.
    if (!r.empty()) r += Separator;
    r += List->Get(i);
  }
  return r;
}

// ---------------------------------------------------------------------------
// ZRLBase64

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Answers the six-bit value of a digit, or 64 for anything else, "=" included; DecodeBase64 skips
// whatever yields 64.
int B64Value(uint8_t b) {
  if (b >= 'A' && b <= 'Z') return b - 'A';
  if (b >= 'a' && b <= 'z') return b - 'a' + 26;
  if (b >= '0' && b <= '9') return b - '0' + 52;
  if (b == '+') return 62;
  if (b == '/') return 63;
  return 64;
}
}  // namespace

UnicodeString ZRLBase64::EncodeBase64(const TBytes& AData) {
  size_t n = AData.size();
  UnicodeString r;
  // Each started group of three bytes takes four characters, padding included.
  r.reserve(4 * ((n + 2) / 3));
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    uint8_t b0 = AData[i], b1 = AData[i + 1], b2 = AData[i + 2];
    r += static_cast<Char>(kB64[b0 >> 2]);
    r += static_cast<Char>(kB64[((b0 & 3) << 4) + (b1 >> 4)]);
    r += static_cast<Char>(kB64[((b1 & 15) << 2) + (b2 >> 6)]);
    r += static_cast<Char>(kB64[b2 & 63]);
  }
  // Two bytes left over are 16 bits, which fill three digits with two zero bits at the end. The
  // bytes of "Ma", 4D 61, give 19, 22 and 4, hence "TWE=".
  if (n - i == 2) {
    uint8_t b0 = AData[i], b1 = AData[i + 1];
    r += static_cast<Char>(kB64[b0 >> 2]);
    r += static_cast<Char>(kB64[((b0 & 3) << 4) + (b1 >> 4)]);
    r += static_cast<Char>(kB64[(b1 & 15) << 2]);
    r += u'=';
  } else if (n - i == 1) {
    uint8_t b0 = AData[i];
    r += static_cast<Char>(kB64[b0 >> 2]);
    r += static_cast<Char>(kB64[(b0 & 3) << 4]);
    r += u"==";
  }
  return r;
}

UnicodeString ZRLBase64::EncodeBase64(TStream* AStream) {
  ZRL_ASSERT(AStream != nullptr);
  // The whole stream is encoded whatever its position, which is put back at the end of the inner
  // block even if ReadBuffer throws.
  int64_t pos = AStream->Position();
  TBytes b(static_cast<size_t>(AStream->Size()));
  AStream->SetPosition(0);
  {
    TZvScopeExit atEnd([&] { AStream->SetPosition(pos); });
    if (!b.empty()) AStream->ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  }
  return EncodeBase64(b);
}

TBytes ZRLBase64::DecodeBase64(StringView AText) {
  // The text length is a generous upper bound, as four digits give three bytes; the buffer is cut
  // to w at the end.
  TBytes out(AText.size());
  size_t w = 0;
  uint32_t acc = 0;
  int count = 0;
  for (Char c : AText) {
    // Outside ASCII a character reads as "?", which is no digit.
    int v = c >= 33 && c <= 127 ? B64Value(static_cast<uint8_t>(c)) : 64;
    if (v == 64) continue;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out[w++] = static_cast<uint8_t>(acc >> 16);
      out[w++] = static_cast<uint8_t>(acc >> 8);
      out[w++] = static_cast<uint8_t>(acc);
      acc = 0;
      count = 0;
    }
  }
  // The number of digits left over decides the last bytes, not the "=" signs. For "TWE=" three
  // digits hold 18 bits; dropping the two filler bits leaves 4D 61. A single leftover digit has
  // too few bits for a byte and is ignored.
  if (count == 3) {
    acc >>= 2;
    out[w++] = static_cast<uint8_t>(acc >> 8);
    out[w++] = static_cast<uint8_t>(acc);
  } else if (count == 2) {
    acc >>= 4;
    out[w++] = static_cast<uint8_t>(acc);
  }
  out.resize(w);
  return out;
}

// ---------------------------------------------------------------------------
// ZRLMem

void ZRLMem::CharGetMem(Char*& AP, NativeInt ALength) {
  // ALength counts characters, two bytes each. At least one is requested, because malloc may
  // answer null for size zero, which would look like a lack of memory. The contents are not
  // initialised, unlike those from CharAllocMem.
  AP = static_cast<Char*>(std::malloc(static_cast<size_t>(ALength > 0 ? ALength : 1) * 2));
  if (!AP) throw EOutOfMemory(u"Out of memory");
}

void* ZRLMem::CharAllocMem(NativeInt ASize) {
  void* p = std::calloc(static_cast<size_t>(ASize > 0 ? ASize : 1), 2);
  if (!p) throw EOutOfMemory(u"Out of memory");
  return p;
}

void ZRLMem::CharReallocMem(Char*& AP, NativeInt ALength) {
  // The result goes to p first: when realloc fails the old block still exists, and AP must keep
  // pointing to it so that the caller can release it.
  void* p = std::realloc(AP, static_cast<size_t>(ALength > 0 ? ALength : 1) * 2);
  if (!p) throw EOutOfMemory(u"Out of memory");
  AP = static_cast<Char*>(p);
}

// AP must come from the allocators above or be null, which free ignores. The variable keeps its
// old value, so it must not be used again before a new allocation.
void ZRLMem::CharFreeMem(Char*& AP) { std::free(AP); }
void ZRLMem::CharFreeMem(Char*& AP, NativeInt) { std::free(AP); }
