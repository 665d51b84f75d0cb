/*
 * Supplies the stateless helpers that the rest of the runtime builds on: joining, splitting and
 * cleaning texts, rounding and splitting numbers, and calendar arithmetic. Many functions are
 * one-line forwards to the ZRL, ZAL and CFx classes; those with logic of their own mostly reduce
 * to a few shared ones. Joining runs through ZvIncStringEx, taking tokens off a text through
 * ZvToken, and month, quarter and half-year limits through StartOfMonth and EndOfMonth. Text
 * positions computed here count from 1, with 0 for "not found". Failure takes two forms, so check
 * which one a function has: some answer a neutral value such as 0, false or the null date, others
 * raise EConvertError.
 */
#include "uCoreFunc.h"

#include <unistd.h>

#include <cmath>

#include "DateUtils.h"
#include "StringList.h"
#include "Variants.h"
#include "iDateTime.h"
#include "iZRLFileUtils.h"
#include "iFormatSettings.h"
#include "iLocalization.h"
#include "iOID.h"
#include "iZALJclUtils.h"
#include "iZRLBools.h"
#include "iZRLEncodings.h"
#include "iZRLStrings.h"
#include "iZRLTempFunc.h"

// ---------------------------------------------------------------------------
// Lists, characters, paths

UnicodeString ZvIncStringEx(StringView text, StringView addition, StringView separator, bool blank) {
  // The separator goes in only between two non-empty texts, so a list can be built up from an
  // empty text without a leading or trailing separator.
  if (text.empty()) return UnicodeString(addition);
  if (addition.empty()) return UnicodeString(text);
  UnicodeString r(text);
  r += separator;
  if (blank) r += u' ';
  r += addition;
  return r;
}

// "a" and "b" give "a, b"; "" and "b" give just "b".
UnicodeString ZvIncString(StringView text, StringView addition) { return ZvIncStringEx(text, addition, u",", true); }

// Each character found in from is replaced by the one at the same position in to; where to is
// shorter, the character is dropped. With from "abc" and to "x", "cab" becomes "x". If from holds
// a character twice, its first position counts.
UnicodeString ZvChrTran(StringView text, StringView from, StringView to) {
  UnicodeString r;
  r.reserve(text.size());
  for (Char c : text) {
    size_t p = from.find(c);
    if (p == StringView::npos) r.push_back(c);
    else if (p < to.size()) r.push_back(to[p]);
  }
  return r;
}

// An empty path also gets the delimiter and so becomes the delimiter alone; ZvCorrectPath is the
// form that leaves a blank path empty.
UnicodeString ZvAddPathDelimiter(StringView path) {
  UnicodeString r(path);
  if (r.empty() || r.back() != PathDelim) r.push_back(PathDelim);
  return r;
}

UnicodeString ZvAddSlash(StringView path) { return ZvAddPathDelimiter(path); }

// Takes off one delimiter at most, and a path that is only the delimiter becomes empty.
UnicodeString ZvDelSlash(StringView path) {
  UnicodeString r(path);
  if (!r.empty() && r.back() == PathDelim) r.pop_back();
  return r;
}

// The test for empty comes after trimming: without it a path of blanks would turn into the root
// directory.
UnicodeString ZvCorrectPath(StringView path) {
  UnicodeString r = Trim(path);
  return r.empty() ? r : ZvAddPathDelimiter(r);
}

UnicodeString ZvComposePath(const std::vector<UnicodeString>& parts) {
  UnicodeString r;
  for (const auto& p : parts) {
    // A blank part is passed over before the delimiter is added, so it leaves no doubled delimiter
    // behind.
    if (ZRLString::IsBlank(p)) continue;
    if (!r.empty() && r.back() != PathDelim) r.push_back(PathDelim);
    r += p;
  }
  return r;
}

UnicodeString ZvComposePath(std::initializer_list<UnicodeString> parts) {
  return ZvComposePath(std::vector<UnicodeString>(parts));
}

UnicodeString ZvLeft(StringView text, int count) { return ZRLString::Left(text, count); }
UnicodeString ZvRight(StringView text, int count) { return ZRLString::Right(text, count); }

UnicodeString ZvNextToken(StringView text, StringView separator, int& position) {
  // position counts from 1 and is both input and output: the call leaves it just behind the
  // separator it found. For "a;b" with ";" the calls give "a" (position becomes 3), then "b"
  // (position becomes 5). An empty token may also stand between two separators, so the end is told
  // by position lying beyond the text, not by an empty result.
  if (position < 1) position = 1;
  size_t from = static_cast<size_t>(position - 1);
  size_t sep = from <= text.size() && !separator.empty() ? text.find(separator, from) : StringView::npos;
  // Without a further separator the token runs to the end, as if a separator stood right behind
  // the last character. An empty separator is treated the same way.
  int sepPos = sep == StringView::npos ? static_cast<int>(text.size()) + 1 : static_cast<int>(sep) + 1;
  // The test on from keeps substr within the text; past the end, sepPos - position could also be
  // negative.
  UnicodeString token = from < text.size() ? Trim(text.substr(from, sepPos - position)) : UnicodeString();
  position = sepPos + static_cast<int>(separator.size());
  return token;
}

// Counts runs of characters that are not separators, so neighbouring, leading and trailing
// separators add nothing: ";a;;b;" with ";" counts 2.
int ZvTokenCount(StringView text, StringView separators) {
  int count = 0;
  bool inToken = false;
  for (Char c : text) {
    bool sep = separators.find(c) != StringView::npos;
    if (!sep && !inToken) ++count;
    inToken = !sep;
  }
  return count;
}

// ---------------------------------------------------------------------------
// Numbers and rounding

UnicodeString ZvFloatToIBStr(double v) { return CFxFloat::FloatToStr(v, u"."); }

// The decimal point is tried first, then ZRLFloat's own reading. Blank and unreadable texts both
// answer 0; a caller that must tell them from a real zero needs ZvIBTryStrToFloat.
double ZvIBStrToFloat(StringView text) {
  if (ZRLString::IsBlank(text)) return 0;
  try {
    double v;
    if (CFxFloat::TryStrToFloat(text, v, u".")) return v;
    return ZRLFloat::StrToFloat(text);
  } catch (...) {
    return 0;
  }
}

// Reads in the same order as ZvIBStrToFloat but reports failure, and also refuses infinity and
// NaN. The number is parsed into a local first, so value keeps its old content whenever the answer
// is false.
bool ZvIBTryStrToFloat(StringView text, double& value) {
  if (ZRLString::IsBlank(text)) return false;
  double v = 0;
  try {
    if (!CFxFloat::TryStrToFloat(text, v, u".")) v = ZRLFloat::StrToFloat(text);
  } catch (...) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

double ZvRound(double v, TZvRounding r) {
  // ctNone must leave before RoundByValue, which would otherwise be handed a rounding without a
  // type.
  if (r.RoundType() == ctNone) return v;
  return ZRLFloat::RoundByValue(v, r.RoundType(), r.Step());
}

double ZvRound(double v, int32_t r) { return ZvRound(v, TZvRounding::ToRounding(r)); }

double ZvRoundingPriceField(double v, int type) {
  switch (type) {
    case 0:
      return ZvRound(v, ZvPriceRounding2);
    case 1:
      return ZvRound(v, ZvPriceRounding3);
    case 2:
      return ZvRound(v, ZvPriceRounding4);
    // Every type other than 0, 1 and 2, negative ones included, lands here.
    default:
      return ZvRound(v, ZvPriceRounding5);
  }
}

double ZvRoundByValue(double v, TZvRoundTypes t, double step) { return ZRLFloat::RoundByValue(v, t, step); }

int64_t ZvValueToBaseAndExponent(double value, int16_t& base, int8_t& exponent) {
  int e = 0;
  // A NaN would fail every range comparison further down and reach the integer casts, which are
  // undefined for it.
  if (!std::isfinite(value)) {
    base = 0;
    exponent = 0;
    return 0;
  }
  // Zero is left out because the second loop would divide it by 10 for ever: 0 always passes as a
  // multiple of 10.
  if (value != 0) {
    // Moves decimals into the whole part while the result stays below the 16-bit limit. 12.5
    // becomes 125 with exponent -1; one third stops at 3333.33 with exponent -4, since another
    // step would exceed 32767, and is then rounded to 3333.
    while (std::fabs(value - std::nearbyint(value)) > 1e-9 && value * 10 < 32767) {
      value *= 10;
      --e;
    }
    // Takes trailing zeros off again, so the base is as short as possible: 1200 becomes 12 with
    // exponent 2.
    while (std::fabs(std::nearbyint(value / 10) * 10 - value) < 1e-9) {
      value /= 10;
      ++e;
    }
  }
  double r = std::nearbyint(value);
  // A number that does not fit the 16-bit base or the 8-bit exponent sets both to 0; the return
  // value still carries the whole number. 123456 gives base 0, exponent 0 and returns 123456.
  if (r > 32767 || r < -32768 || e < -128 || e > 127) {
    base = 0;
    exponent = 0;
  } else {
    base = static_cast<int16_t>(r);
    exponent = static_cast<int8_t>(e);
  }
  // The bound lies a little under the largest int64_t, so the cast stays defined.
  return std::fabs(r) < 9.0e18 ? static_cast<int64_t>(r) : 0;
}

// The way back from ZvValueToBaseAndExponent: 125 and -1 give 12.5.
double ZvBaseAndExponentToValue(int16_t base, int8_t exponent) { return base * ZRLFloat::IntPower(10, exponent); }

void ZvISwap(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}

// Both t and f are evaluated before the call, unlike with the ?: operator, so neither may depend
// on c being true or false.
Variant ZvIIf(bool c, const Variant& t, const Variant& f) { return c ? t : f; }
int ZvIIfInt(bool c, int t, int f) { return c ? t : f; }
UnicodeString ZvIIfStr(bool c, StringView t, StringView f) { return UnicodeString(c ? t : f); }

UnicodeString ZvBoolToString(bool v) { return v ? u"True" : u"False"; }
// Reads what ZvBoolToString writes, in either letter case; any other text, "1" and the empty one
// included, is false. ZvBoolToStr and ZvStrToBool are a separate pair whose texts ZRLBool decides.
bool ZvStringToBool(StringView s) { return AnsiUpperCase(s) == u"TRUE"; }
UnicodeString ZvBoolToStr(bool v) { return ZRLBool::ToStr(v); }
bool ZvStrToBool(StringView s) { return ZRLBool::ToBool(s); }

const UnicodeString& ZvCheckTexts(int index) {
  static const UnicodeString texts[2] = {u"Ano", u"Ne"};
  // Index 0 is the "yes" word and every other index the "no" word, the reverse of a boolean's 0
  // and 1. The array is static, so the returned reference outlives the call.
  return texts[index == 0 ? 0 : 1];
}

// ---------------------------------------------------------------------------
// Dates

Word ZvDecodeDate(TDateTime d, int what) {
  Word y, m, dd;
  DecodeDate(d, y, m, dd);
  // what selects the part: 0 year, 1 month, 2 day; another value answers 0.
  switch (what) {
    case 0:
      return y;
    case 1:
      return m;
    case 2:
      return dd;
    default:
      return 0;
  }
}

Word ZvGetYear(TDateTime d) { return ZvDecodeDate(d, 0); }
Word ZvGetMonth(TDateTime d) { return ZvDecodeDate(d, 1); }
Word ZvGetDay(TDateTime d) { return ZvDecodeDate(d, 2); }

TDateTime ZvEncodeDate(Word year, Word month, Word day) {
  int y = year;
  // A year below 100 is moved to the century that brings it nearest to the current year, so the
  // result depends on the clock. In 2024, 80 becomes 1980 (44 years away against 56), while 74 is
  // 50 years away from both 1974 and 2074 and becomes 2074. Years from 100 up are taken as they
  // are.
  if (y < 100) {
    const int c = CurrentYear();
    const int b = c / 100 * 100;
    int best = b + y - 100;
    for (int cand : {b + y, b + y + 100})
      if (std::abs(cand - c) <= std::abs(best - c)) best = cand;  // ties go to the later
    y = best;
  }
  if (y > 9999) throw EConvertError(u"Invalid argument to date encode");
  return EncodeDate(static_cast<Word>(y), month, day);
}

// Writes the date as YYYYMMDD into the caller's buffer, 5 March 2024 as "20240305". The view
// points into that buffer, has no terminating zero and is valid only as long as the buffer is; day
// 0 answers an empty view and leaves the buffer alone.
StringView ZvDateToChars(Char (&ABuffer)[8], TDateTime d) {
  if (d == 0) return StringView();
  Word y, m, dd;
  DecodeDate(d, y, m, dd);
  unsigned v = y % 10000;
  for (int i = 3; i >= 0; --i, v /= 10) ABuffer[i] = static_cast<Char>(u'0' + v % 10);
  ABuffer[4] = static_cast<Char>(u'0' + m / 10);
  ABuffer[5] = static_cast<Char>(u'0' + m % 10);
  ABuffer[6] = static_cast<Char>(u'0' + dd / 10);
  ABuffer[7] = static_cast<Char>(u'0' + dd % 10);
  return StringView(ABuffer, 8);
}

UnicodeString ZvDateToStr(TDateTime d) {
  Char buf[8];
  return UnicodeString(ZvDateToChars(buf, d));
}

// Takes digits only, so signs and blanks fail. There is no overflow test: callers pass a few
// digits at most. After a false answer v may hold a partial number.
static bool DigitsToInt(StringView s, int& v) {
  if (s.empty()) return false;
  v = 0;
  for (Char c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  return true;
}

// Reads the form ZvDateToStr writes. Anything but eight digits naming a real date, such as
// "20240230" or an empty text, answers the null date instead of raising; YYYYMMDDToDate is the
// strict counterpart.
TDateTime ZvStrToDate(StringView s) {
  int y, m, d;
  TDateTime v;
  if (s.size() != 8 || !DigitsToInt(s.substr(0, 4), y) || !DigitsToInt(s.substr(4, 2), m) ||
      !DigitsToInt(s.substr(6, 2), d) || !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), v))
    return CFxDate::NullDate();
  return v;
}

// ---------------------------------------------------------------------------
// Object identifiers

bool ZvIsEmptyOID(StringView id) { return CFxOID::IsEmpty(id); }
bool ZvIsSystemOID(StringView id) { return CFxOID::IsSystem(id); }
UnicodeString ZvIntToOID(int64_t v, StringView site) { return CFxOID::ToOID(v, site); }
int64_t ZvOIDToInt(StringView id) { return CFxOID::ToInt(id); }

// ---------------------------------------------------------------------------
// Client identifier

namespace {

// readlink writes no terminating zero, so the text is built from the returned length. A link that
// cannot be read gives an empty name.
UnicodeString ExecutableName() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return UnicodeString();
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return U16(slash == std::string::npos ? p : p.substr(slash + 1));
}

}  // namespace

// Builds "program(pid) suffix, user, computer, address". The closing bracket is trimmed together
// with the suffix so that an empty suffix leaves no blank, and ZvIncString drops the comma of a
// part that is empty.
UnicodeString ZvGetClientIdentifier(StringView suffix) {
  UnicodeString t = ExecutableName() + u"(" + IntToStr(getpid()) + Trim(u") " + UnicodeString(suffix));
  const UnicodeString computer = ZALJclUtils::GetLocalComputerName();
  t = ZvIncString(t, ZALJclUtils::GetLocalUserName());
  t = ZvIncString(t, computer);
  // The address is looked up by computer name, so without a name the lookup is skipped.
  t = ZvIncString(t, computer.empty() ? UnicodeString() : ZALJclUtils::GetIPAddress(computer));
  return t;
}

// ---------------------------------------------------------------------------
// Thin forms

UnicodeString ZvToken(UnicodeString& text, StringView seps) { return ZRLToken::GetToken(text, seps); }
UnicodeString ZvTokenR(UnicodeString& text, StringView seps) { return ZRLToken::GetTokenR(text, seps); }
void ZvTokenToStrings(StringView text, Char sep, TStrings* list, bool skipBlank) {
  ZRLToken::TokenToStrings(text, sep, list, skipBlank);
}
UnicodeString ZvTokenFromStrings(Char sep, const TStrings* list) { return ZRLToken::TokenFromStrings(sep, list); }
UnicodeString ZvTrim(StringView text, StringView chars) { return ZRLString::Trim(text, chars); }
UnicodeString ZvTrimL(StringView text, StringView chars) { return ZRLString::TrimL(text, chars); }
UnicodeString ZvTrimR(StringView text, StringView chars) { return ZRLString::TrimR(text, chars); }
int ZvCharPos(StringView chars, StringView text) { return ZRLString::CharPos(chars, text); }
int ZvAt(StringView sub, StringView text) { return ZRLString::Pos(sub, text); }
int ZvAtR(StringView sub, StringView text) { return ZRLString::PosAtR(sub, text); }
UnicodeString ZvRest(StringView text, int pos) { return ZRLString::Rest(text, pos); }
bool ZvIsBlank(StringView text) { return ZRLString::IsBlank(text); }
UnicodeString ZvReplicate(Char c, int count) { return ZRLString::Replicate(c, count); }
UnicodeString ZvPadC(StringView text, int len, Char c) { return ZRLString::PadC(text, len, c); }
UnicodeString ZvPadL(StringView text, int len, Char c) { return ZRLString::PadL(text, len, c); }
UnicodeString ZvPadR(StringView text, int len, Char c) { return ZRLString::PadR(text, len, c); }
int ZvCharCount(Char c, StringView text) { return ZRLString::CharCount(c, text); }
bool ZvCreateTempFile(UnicodeString& fileName) { return ZRLTempFunc::CreateTempFile(fileName); }

// ---------------------------------------------------------------------------
// CFxString

namespace {

// Lower case without diacritics, for searching words in a text.
UnicodeString PlainLower(StringView s) { return ZRLEncoding::RemoveDiacritics(AnsiLowerCase(s)); }


}  // namespace

int CFxString::AnsiCompareStrWithStringSort(StringView a, StringView b, bool useLocale) {
  return ZRLString::CompareStrWithStringSort(a, b, useLocale);
}

int CFxString::AnsiCompareTextWithStringSort(StringView a, StringView b, bool useLocale) {
  return ZRLString::CompareTextWithStringSort(a, b, useLocale);
}

bool CFxString::AnsiSame(StringView a, StringView b) {
  return ZALJclUtils::StrCompare(UnicodeString(a), UnicodeString(b), false) == 0;
}

// True when each word of searching occurs somewhere in searched, in whatever order and also inside
// longer words, ignoring case and diacritics: "nov pra" matches "Praha, Nové Město". A search text
// without words matches everything.
bool CFxString::AnsiSearchTokensInText(StringView searching, StringView searched) {
  UnicodeString hay = PlainLower(searched);
  UnicodeString words(searching);
  for (;;) {
    UnicodeString w = ZvToken(words, u" ");
    if (w.empty()) {
      // An empty word ends the search only when the rest is blank too, so words behind a run of
      // spaces are still tested.
      if (ZRLString::IsBlank(words)) break;
      continue;
    }
    if (hay.find(PlainLower(w)) == UnicodeString::npos) return false;
  }
  return true;
}

UnicodeString CFxString::GetBefore(StringView text, StringView seps) {
  UnicodeString r(text);
  // seps is a set of characters, not one string: each is applied by itself to what the previous
  // one left.
  for (Char c : seps) r = ZALJclUtils::StrBefore(UnicodeString(1, c), r);
  return r;
}

UnicodeString CFxString::Upper(StringView text) { return ZALJclUtils::StrUpper(UnicodeString(text)); }
UnicodeString CFxString::Lower(StringView text) { return AnsiLowerCase(text); }

// The whole replacement stands in for each excluded character, unlike ZvChrTran's mapping by
// position; an empty replacement removes them.
UnicodeString CFxString::ExcludeChars(StringView text, StringView chars, StringView replacement) {
  UnicodeString r;
  r.reserve(text.size());
  for (Char c : text) {
    if (chars.find(c) != StringView::npos) r += replacement;
    else r.push_back(c);
  }
  return r;
}

int CFxString::PosRight(StringView sub, StringView str) {
  // rfind finds an empty text at the very end, which would otherwise be answered as a position
  // behind the last character.
  if (sub.empty()) return 0;
  size_t p = str.rfind(sub);
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

namespace {
// Characters the host's documents must not hold: the C0 controls but line
// feed and carriage return (tab included), and five C1 characters.
inline bool IsXmlBanned(Char c) {
  if (c < 0x20) return c != u'\n' && c != u'\r';
  return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
}
}  // namespace

bool CFxString::HasXmlBannedChars(StringView text) {
  for (Char c : text)
    if (IsXmlBanned(c)) return true;
  return false;
}

UnicodeString CFxString::RemoveXmlBannedChars(StringView text) {
  // Texts almost never hold one: copy them as they are.
  size_t i = 0;
  while (i < text.size() && !IsXmlBanned(text[i])) ++i;
  if (i == text.size()) return UnicodeString(text);
  // Everything before i has already passed the test and is copied in one piece; the filter goes on
  // from the first banned character.
  UnicodeString r(text.substr(0, i));
  for (; i < text.size(); ++i)
    if (!IsXmlBanned(text[i])) r.push_back(text[i]);
  return r;
}

void CFxString::TokensToList(StringView str, StringView seps, TStrings* list, bool clear) {
  ZRL_ASSERT(list != nullptr);
  if (clear) list->Clear();
  // ZvToken shortens the text it is given, so the loop works on a copy. With clear false the
  // tokens are added behind those already in the list.
  UnicodeString rest(str);
  for (;;) {
    UnicodeString t = ZvToken(rest, seps);
    if (t.empty()) break;
    list->Add(t);
  }
}

bool CFxString::IsBlank(StringView s) { return ZRLString::IsBlank(s); }

// Changes to in place and also returns a copy of the new text. ZvIncStringEx finishes its result
// before the assignment, so what may be a view into to itself.
UnicodeString CFxString::Append(UnicodeString& to, StringView what, StringView delim) {
  to = ZvIncStringEx(to, what, delim, false);
  return to;
}

UnicodeString CFxString::Prepend(UnicodeString& to, StringView what, StringView delim) {
  to = ZvIncStringEx(what, to, delim, false);
  return to;
}

UnicodeString CFxString::AppendLines(UnicodeString& to, StringView what) { return Append(to, what, u"\r\n"); }
UnicodeString CFxString::PrependLines(UnicodeString& to, StringView what) { return Prepend(to, what, u"\r\n"); }

// "a", LF, "b" with an indent of two blanks gives two indented lines, each closed by CR LF. Empty
// lines inside the text are indented as well; a line break at the very end opens no further line,
// and an empty text stays empty.
UnicodeString CFxString::IndentLines(StringView what, StringView indent) {
  // Lines end with CR LF, LF or CR; every line gets CR LF, the last included.
  UnicodeString r;
  size_t i = 0;
  const size_t n = what.size();
  while (i < n) {
    size_t e = i;
    while (e < n && what[e] != u'\r' && what[e] != u'\n') ++e;
    r += indent;
    r += what.substr(i, e - i);
    r += u"\r\n";
    // CR LF must be skipped as one break, or every such line would be followed by an additional
    // empty one.
    if (e < n) e += (what[e] == u'\r' && e + 1 < n && what[e + 1] == u'\n') ? 2 : 1;
    i = e;
  }
  return r;
}

// ---------------------------------------------------------------------------
// CFxDate

TZvIntervalsStates::TZvIntervalsStates(std::initializer_list<TZvIntervalsState> states) {
  for (auto s : states) Include(s);
}

bool CFxDate::IsNullDate(TDateTime v) { return SameDateTime(v, NullDate()); }
int CFxDate::CompareDateTime(TDateTime a, TDateTime b) { return ::CompareDateTime(a, b); }
bool CFxDate::Equal(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }

// A month outside 1 to 12 is not refused; it falls into quarter 4.
Word CFxDate::QuarterForMonth(Word m) {
  if (m >= 1 && m <= 3) return 1;
  if (m >= 4 && m <= 6) return 2;
  if (m >= 7 && m <= 9) return 3;
  return 4;
}

Word CFxDate::HalfYearForMonth(Word m) { return m > 6 ? 2 : 1; }

TDateTime CFxDate::StartOfMonth(Word y, Word m) { return ::EncodeDate(y, m, 1); }
TDateTime CFxDate::StartOfMonth(TDateTime d) { return StartOfMonth(ZvGetYear(d), ZvGetMonth(d)); }
// One day before the first of the next month, which settles month lengths, leap years and
// December: for February 2024 it is 1 March less a day, the 29th. The result is midnight at the
// start of that last day.
TDateTime CFxDate::EndOfMonth(Word y, Word m) { return IncMonth(StartOfMonth(y, m), 1) - 1; }
TDateTime CFxDate::EndOfMonth(TDateTime d) { return EndOfMonth(ZvGetYear(d), ZvGetMonth(d)); }

TDateTime CFxDate::StartOfQuarter(TDateTime d) {
  // The first month of quarter q is 3q - 2: May lies in quarter 2, which starts in month 4.
  return StartOfMonth(ZvGetYear(d), static_cast<Word>(3 * QuarterForMonth(ZvGetMonth(d)) - 2));
}
TDateTime CFxDate::EndOfQuarter(TDateTime d) {
  return EndOfMonth(ZvGetYear(d), static_cast<Word>(3 * QuarterForMonth(ZvGetMonth(d))));
}
TDateTime CFxDate::StartOfHalfYear(TDateTime d) {
  // The first month of half-year h is 6h - 5, so 1 or 7.
  return StartOfMonth(ZvGetYear(d), static_cast<Word>(6 * HalfYearForMonth(ZvGetMonth(d)) - 5));
}
TDateTime CFxDate::EndOfHalfYear(TDateTime d) {
  return EndOfMonth(ZvGetYear(d), static_cast<Word>(6 * HalfYearForMonth(ZvGetMonth(d))));
}

UnicodeString CFxDate::LongDateStr(TDateTime d) {
  return d == NullDate() ? UnicodeString() : CFxDateTime::FormatDateTime(u"dddddd", d);
}
UnicodeString CFxDate::ShortDateStr(TDateTime d) {
  return d == NullDate() ? UnicodeString() : CFxDateTime::FormatDateTime(u"ddddd", d);
}

UnicodeString CFxDate::ShortDateTimeFormat() {
  TFormatSettings fs = ZRLFormatSettings::New();
  return fs.ShortDateFormat + u" " + fs.ShortTimeFormat;
}

// Formats the null date like any other, whereas LongDateStr and ShortDateStr answer an empty text
// for it.
UnicodeString CFxDate::ShortDateTimeStr(TDateTime d) { return CFxDateTime::FormatDateTime(ShortDateTimeFormat(), d); }

bool CFxDate::TryStrToDate(StringView s, TDateTime& d) {
  // Exceptions from reading the settings or the text count as "not a date", so this form does not
  // raise.
  try {
    return CFxDateTime::TryStrToDateFmt(ZRLFormatSettings::New().ShortDateFormat, s, d);
  } catch (...) {
    return false;
  }
}

TDateTime CFxDate::StrToDate(StringView s) {
  TDateTime d;
  if (!TryStrToDate(s, d)) throw EConvertError(u"'" + UnicodeString(s) + u"' is not a valid date");
  return d;
}

bool CFxDate::TryStrToDateTime(StringView s, TDateTime& d) {
  try {
    return CFxDateTime::TryStrToDateFmt(ShortDateTimeFormat(), s, d);
  } catch (...) {
    return false;
  }
}

TDateTime CFxDate::StrToDateTime(StringView s) {
  TDateTime d;
  if (!TryStrToDateTime(s, d)) throw EConvertError(u"'" + UnicodeString(s) + u"' is not a valid date");
  return d;
}

// An empty fmt or sep keeps the value from the settings, and only the first character of sep is
// used.
static TFormatSettings DateSettings(StringView fmt, StringView sep) {
  TFormatSettings fs = ZRLFormatSettings::New();
  if (!fmt.empty()) fs.ShortDateFormat = UnicodeString(fmt);
  if (!sep.empty()) fs.DateSeparator = sep[0];
  return fs;
}

UnicodeString CFxDate::DateToStr(TDateTime d, StringView fmt, StringView sep) {
  return ::DateToStr(d, DateSettings(fmt, sep));
}

TDateTime CFxDate::StrToDateEx(StringView s, StringView fmt, StringView sep) {
  return ::StrToDate(s, DateSettings(fmt, sep));
}

TDateTime CFxDate::YYYYMMDDToDate(StringView s) {
  // A part starting at or behind the end becomes an empty text for StrToInt, because substr raises
  // its own kind of exception for a start beyond the end. Characters after the eighth are ignored.
  auto part = [&](size_t from, size_t len) { return StrToInt(from < s.size() ? s.substr(from, len) : StringView()); };
  int y = part(0, 4), m = part(4, 2), d = part(6, 2);
  // Checked before the casts to Word, which would silently wrap a negative part: -1 would become
  // 65535.
  if (y < 0 || y > 65535 || m < 0 || m > 65535 || d < 0 || d > 65535)
    throw EConvertError(u"Invalid argument to date encode");
  return EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d));
}

UnicodeString CFxDate::DateToYYYYMMDD(TDateTime d) { return CFxDateTime::FormatDateTime(u"YYYYMMDD", d); }

// Counts the calendar months lying wholly between the two dates, both included. From 15 January to
// 31 March, January is skipped as already begun and February and March count, giving 2. When to
// lies before from the answer is 0.
int CFxDate::CountOfCalendarMonths(TDateTime from, TDateTime to) {
  TDateTime s = StartOfMonth(from);
  if (from > s) s = IncMonth(s, 1);
  int count = 0;
  while (to >= IncMonth(s, 1) - 1) {
    ++count;
    s = IncMonth(s, 1);
  }
  return count;
}

bool CFxDate::DateIsInPreviousMonths(TDateTime first, TDateTime second) {
  // Compares whole months: two dates in the same month answer false, whatever their days.
  return CompareDateTime(EndOfMonth(first), StartOfMonth(second)) < 0;
}

Word CFxDate::DayOfTheWeek(TDateTime d) { return static_cast<Word>(::DayOfTheWeek(d)); }

Word CFxDate::WeekNumber(TDateTime d) {
  // The week (Monday to Sunday) belongs to the year that holds its Thursday.
  TDateTime day = DateOf(d);
  // With Monday as 1 and Sunday as 7 this is the Thursday of the same week. 1 January 2021, a
  // Friday, leads to 31 December 2020, which is 365 days after that year's 1 January: 365 / 7 + 1
  // gives week 53.
  TDateTime thursday = day - DayOfTheWeek(day) + 4;
  Word y = ZvGetYear(thursday);
  TDateTime jan1 = ::EncodeDate(y, 1, 1);
  return static_cast<Word>(static_cast<int>(thursday - jan1) / 7 + 1);
}

// The Monday of the week WeekNumber numbers so: week 1 is the week of the
// year's first Thursday. A year that began on a Thursday had its first week
// begin on the Monday after, whose WeekNumber is 2.
TDateTime CFxDate::BeginOfWeekDate(Word year, Word week) {
  TDateTime j = ::EncodeDate(year, 1, 1);
  int c = DayOfTheWeek(j);
  // When 1 January falls on Monday to Thursday its own week is week 1, and the Monday may lie in
  // the previous year; otherwise week 1 starts on the next Monday. For 2021 (a Friday, 5) that is
  // 1 - 5 + 8, the 4th of January.
  TDateTime first = c <= 4 ? j - c + 1 : j - c + 8;
  // week is not checked against the year: 0 or a number too high simply steps whole weeks out of
  // it.
  return first + 7.0 * (week - 1);
}

TDateTime CFxDate::EasterDate(Word year) {
  // The Gregorian computus (anonymous algorithm), valid for every year.
  int y = year;
  int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  int f = (b + 8) / 25, g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4, k = c % 4;
  int l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  // h + l - 7m is the number of days after 22 March, and 114 makes the division by 31 yield the
  // month and the remainder the day less one. For 2024, h is 4, l is 5 and m is 0: 123 / 31 gives
  // month 3, and the remainder 30 gives the 31st.
  int month = (h + l - 7 * m + 114) / 31;
  int day = (h + l - 7 * m + 114) % 31 + 1;
  return ::EncodeDate(year, static_cast<Word>(month), static_cast<Word>(day));
}

bool CFxDate::DateIsHoliday(TDateTime d) { return DateIsHoliday(d, CFxLocalization::Kind()); }

bool CFxDate::DateIsHoliday(TDateTime d, CFxLocalization::TKind localization) {
  struct MD {
    Word m, d;
  };
  static const MD czech[] = {{1, 1}, {5, 1}, {5, 8}, {7, 5}, {7, 6}, {9, 28}, {10, 28}, {11, 17}, {12, 24}, {12, 25}, {12, 26}};
  static const MD slovak[] = {{1, 1},  {1, 6},  {5, 1},   {5, 8},   {7, 5},   {8, 29},
                              {9, 1},  {9, 15}, {11, 1},  {11, 17}, {12, 24}, {12, 25}, {12, 26}};
  using L = CFxLocalization;
  // lkSwitzer is accepted but has no list of its own: below, everything that is not Slovak uses
  // the Czech dates and the Czech rule for Good Friday.
  if (localization != L::lkCzech && localization != L::lkSlovak && localization != L::lkSwitzer)
    ZRLAssertFailed(Format(u"Unknown national localization %0:s", {IntToStr(static_cast<int>(localization))}), __FILE__,
                    __LINE__);
  if (d != std::trunc(d)) return false;  // a time of day never matches
  Word y = ZvGetYear(d);
  // Year 0 stands for a date that cannot be decoded, and EncodeDate could not build the dates to
  // compare with.
  if (y == 0) return false;
  const bool sk = localization == L::lkSlovak;
  const MD* list = sk ? slovak : czech;
  const size_t n = sk ? std::size(slovak) : std::size(czech);
  for (size_t i = 0; i < n; ++i)
    if (d == ::EncodeDate(y, list[i].m, list[i].d)) return true;
  TDateTime easter = EasterDate(y);
  // The movable holidays: Easter Monday counts in every year, Good Friday in every year for Slovak
  // but otherwise only from 2016. In 2024 they are 1 April and 29 March.
  if (d == easter + 1) return true;
  if (d == easter - 2 && (sk || y > 2015)) return true;
  return false;
}

static UnicodeString UnitWord(Word n, StringView loc, const char16_t* one, const char16_t* few, const char16_t* many) {
  // Czech has three forms: 1 den, 2 to 4 dny, and dnů for 0 and from 5 up. A language code other
  // than the exact "CZ" or "EN" gives an empty text.
  if (loc == u"CZ") return n == 1 ? one : (n >= 2 && n <= 4 ? few : many);
  if (loc == u"EN") return n == 1 ? one : few;
  return UnicodeString();
}

UnicodeString CFxDate::DayDescription(Word n, StringView loc) { return UnitWord(n, loc, u"den", u"dny", u"dnů"); }
UnicodeString CFxDate::MonthDescription(Word n, StringView loc) {
  return UnitWord(n, loc, u"měsíc", u"měsíce", u"měsíců");
}
UnicodeString CFxDate::YearDescription(Word n, StringView loc) { return UnitWord(n, loc, u"rok", u"roky", u"let"); }

UnicodeString CFxDate::DateToDayAndHours(StringView format, TDateTime d, StringView dayText, StringView hourText) {
  // format is searched for the words NULL, DAYS and TIME in any letter case. NULL makes the null
  // date an empty text; with neither DAYS nor TIME the upper-cased text is used as an ordinary
  // date format.
  UnicodeString f = AnsiUpperCase(format);
  if (f.find(u"NULL") != UnicodeString::npos && d == NullDate()) return UnicodeString();
  const bool days = f.find(u"DAYS") != UnicodeString::npos;
  const bool time = f.find(u"TIME") != UnicodeString::npos;
  if (!days && !time) return CFxDateTime::FormatDateTime(f, d);
  UnicodeString D = days ? IntToStr(static_cast<int64_t>(std::trunc(d))) : UnicodeString();
  UnicodeString T = time ? CFxDateTime::FormatDateTime(u"T", d) : UnicodeString();
  UnicodeString r = D;
  // dayText is added whether or not DAYS was asked for, while hourText appears only together with
  // a time.
  if (!dayText.empty()) r += u" " + UnicodeString(dayText);
  if (!T.empty()) {
    // A colon in second place means a one-digit hour, which gets a leading zero: "6:00" becomes
    // "06:00".
    if (T.size() > 1 && T[1] == u':') T.insert(0, 1, u'0');
    r += u" " + T;
    if (!hourText.empty()) r += u" " + UnicodeString(hourText);
  }
  return Trim(r);
}

TDateTime CFxDate::AddHours(TDateTime d, double hours) {
  // Whole days are held in 16 bits; beyond that (or negative) no time exists.
  if (!(hours >= 0 && hours < 65536.0 * 24)) throw EConvertError(u"Invalid argument to time encode");
  double h = std::floor(hours);
  Word days = static_cast<Word>(static_cast<int64_t>(std::trunc(h / 24)));
  int64_t hour = static_cast<int64_t>(std::fmod(h, 24));
  // The minutes of a decimal fraction of an hour lie a hair below their
  // whole number in binary (0.3 hours is 17.99999999999998 minutes): a
  // tolerance far below a second keeps 2.3 hours at 2:18, not 2:17.
  int64_t minutes =
      static_cast<int64_t>(std::floor((hours - days * 24.0 - static_cast<double>(hour)) * 60 + 1e-7));
  // Out-of-range numbers become 65535, which EncodeTime refuses, instead of wrapping round to a
  // believable hour or minute.
  auto word = [](int64_t v) -> Word { return v < 0 || v > 65535 ? Word(65535) : static_cast<Word>(v); };
  // 50.5 hours add 2 days and 2:30. Seconds are always 0, so what is left below a whole minute is
  // dropped: 0.01 hours add nothing.
  return d + days + EncodeTime(word(hour), word(minutes), 0, 0);
}

TZvIntervalsStates CFxDate::CheckIntervalsState(TStringList* list) {
  ZRL_ASSERT(list != nullptr);
  // Reorders the caller's list. Items have the form "YYYYMMDD|YYYYMMDD", so sorting them as text
  // puts them in order of their start dates, on which the comparison with the previous item
  // relies. An empty list answers an empty set.
  list->Sort();
  TZvIntervalsStates st;
  TDateTime latest = 0;
  for (int i = 0; i < list->Count(); ++i) {
    UnicodeString item = list->Get(i);
    size_t bar = item.find(u'|');
    // An item without a bar keeps -1 for both dates and so does not count as reverted; a part that
    // is no date raises out of YYYYMMDDToDate.
    TDateTime start = -1, end = -1;
    if (bar != UnicodeString::npos) {
      start = YYYYMMDDToDate(StringView(item).substr(0, bar));
      end = YYYYMMDDToDate(StringView(item).substr(bar + 1, 8));
    }
    if (start > end) {
      st.Include(tistReverted);
      st.Exclude(tistContinuous);
    } else if (i == 0) {
      st = {tistContinuous};
    } else if (start == latest + 1) {
      if (!st.Contains(tistContinuous) && !st.Contains(tistDiscontinuous) && !st.Contains(tistOverlapped) &&
          !st.Contains(tistReverted))
        st.Include(tistContinuous);
    } else {
      // End dates belong to their interval, so the next one must start exactly a day later. After
      // an end on 31 January, a start on 1 February continues, one on 31 January overlaps and one
      // on 3 February leaves a gap. Continuity once lost does not return, while the other states
      // add up.
      st.Include(start < latest + 1 ? tistOverlapped : tistDiscontinuous);
      st.Exclude(tistContinuous);
    }
    latest = start > end ? start : end;
  }
  return st;
}
