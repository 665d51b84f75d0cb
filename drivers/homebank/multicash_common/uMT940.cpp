#include "uMT940.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "DateUtils.h"
#include "Threading.h"
#include "iLocalization.h"
#include "iZRLFloats.h"
#include "uCoreFunc.h"
#include "uFunc.h"
#include "uHBDSettings.h"
#include "uMixFunc.h"
#include "uParams.h"

namespace {
const UnicodeString kMT940CRLF = u"\r\n";

// Whether a block of sixteen characters holds one below AMax + 1 (the
// compiler tests the sixteen at once).
bool AnyAtMost(const Char* ABlock, Char AMax) {
  uint16_t any = 0;
  for (int k = 0; k < 16; ++k) any |= static_cast<uint16_t>(-(ABlock[k] <= AMax));
  return any != 0;
}
#if !defined(__SSE2__)
bool AnyEqual(const Char* ABlock, Char AChar) {
  uint16_t any = 0;
  for (int k = 0; k < 16; ++k) any |= static_cast<uint16_t>(-(ABlock[k] == AChar));
  return any != 0;
}
#endif

#if defined(__SSE2__)
// The first of the characters at or after AFrom that AMatch marks (it
// sets every bit of a marked character's lane in a block of eight), npos
// when there is none: sixteen and eight at a time, the text's last eight
// read again for its rest (without the characters already looked at), so
// a line's end is found without a look at each character.
//
// Sixteen at a time, AMatchSixteen marks a byte for each of the sixteen
// characters of two blocks of eight.
template <class M, class S>
[[gnu::always_inline]] inline size_t FirstMarked(StringView AText, size_t AFrom, M AMatch, S AMatchSixteen) {
  const size_t n = AText.size();
  const Char* const d = AText.data();
  size_t i = AFrom;
  for (; i + 16 <= n; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8));
    if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(AMatchSixteen(low, high))))
      return i + static_cast<size_t>(std::countr_zero(m));
  }
  auto marks = [&](size_t AAt) {
    return static_cast<unsigned>(_mm_movemask_epi8(AMatch(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + AAt)))));
  };
  for (; i + 8 <= n; i += 8)
    if (const unsigned m = marks(i)) return i + static_cast<size_t>(std::countr_zero(m)) / 2;
  if (i >= n) return StringView::npos;
  if (n >= 8) {
    const size_t last = n - 8;  // i - last is 1 to 7
    const unsigned seen = (1u << (2 * (i - last))) - 1;
    if (const unsigned m = marks(last) & ~seen) return last + static_cast<size_t>(std::countr_zero(m)) / 2;
    return StringView::npos;
  }
  return StringView::npos - 1;  // a text of fewer than eight: looked at one by one
}

// The marks of sixteen characters, each of the two blocks of eight
// marked by AMatch.
template <class M>
[[gnu::always_inline]] inline auto SixteenOf(M AMatch) {
  return [AMatch](__m128i ALow, __m128i AHigh) { return _mm_packs_epi16(AMatch(ALow), AMatch(AHigh)); };
}

// Sixteen characters narrowed to a byte each, without a change to those
// below 256 that are not 0 or 255: one from 256 to 0x7FFF becomes 255,
// and one from 0x8000 (a negative number to the narrowing) becomes 0. So
// a character of 1 to 254 is found among sixteen by one compare of bytes.
[[gnu::always_inline]] inline __m128i NarrowSixteen(__m128i ALow, __m128i AHigh) {
  return _mm_packus_epi16(ALow, AHigh);
}

// AChar in each of eight lanes, made in a register: made by the compiler,
// a character known only at run time went through memory, stored as two
// bytes and read back as four, which the processor cannot take from its
// store and waits for.
[[gnu::always_inline]] inline __m128i EveryLane(Char AChar) {
  return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(uint32_t(AChar) * 0x10001u)), 0);
}
// Its low byte in each of sixteen lanes (for a character below 256).
[[gnu::always_inline]] inline __m128i EveryByteLane(Char AChar) {
  return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>((uint32_t(AChar) & 0xFFu) * 0x01010101u)), 0);
}
#endif

// Index of the first AChar at or after AFrom, npos when there is none:
// blocks without one are passed over at once.
size_t FindChar(StringView AText, Char AChar, size_t AFrom = 0) {
#if defined(__SSE2__)
  const __m128i c = EveryLane(AChar);
  const auto match = [c](__m128i ABlock) { return _mm_cmpeq_epi16(ABlock, c); };
  size_t at;
  if (AChar > 0 && AChar < 255) {
    const __m128i narrow = EveryByteLane(AChar);
    at = FirstMarked(AText, AFrom, match,
                     [narrow](__m128i ALow, __m128i AHigh) { return _mm_cmpeq_epi8(NarrowSixteen(ALow, AHigh), narrow); });
  } else {
    at = FirstMarked(AText, AFrom, match, SixteenOf(match));
  }
  if (at != StringView::npos - 1) return at;
#else
  size_t i = AFrom;
  while (i + 16 <= AText.size() && !AnyEqual(AText.data() + i, AChar)) i += 16;
  AFrom = i;
#endif
  return AText.find(AChar, AFrom);
}

// Index of the first line break at or after AFrom, else the text's length:
// lines are scanned a block at a time, past blocks holding no control
// character.
size_t LineEnd(StringView AText, size_t AFrom) {
  const size_t n = AText.size();
  size_t i = AFrom;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n');
  const __m128i cr8 = _mm_set1_epi8('\r'), lf8 = _mm_set1_epi8('\n');
  const size_t at = FirstMarked(
      AText, AFrom,
      [cr, lf](__m128i ABlock) { return _mm_or_si128(_mm_cmpeq_epi16(ABlock, cr), _mm_cmpeq_epi16(ABlock, lf)); },
      [cr8, lf8](__m128i ALow, __m128i AHigh) {
        const __m128i narrow = NarrowSixteen(ALow, AHigh);
        return _mm_or_si128(_mm_cmpeq_epi8(narrow, cr8), _mm_cmpeq_epi8(narrow, lf8));
      });
  if (at == StringView::npos) return n;
  if (at != StringView::npos - 1) return at;
#endif
  for (;;) {
    while (i + 16 <= n && !AnyAtMost(AText.data() + i, u'\r')) i += 16;
    const size_t blockEnd = std::min(i + 16, n);
    for (; i < blockEnd; ++i)
      if (AText[i] == u'\r' || AText[i] == u'\n') return i;
    if (i >= n) return n;
  }
}

// LineEnd, and whether the line holds a brace: only such a line can be a
// statement header, so the tokenizer looks no further at any other.
size_t LineEndNotingBrace(StringView AText, size_t AFrom, bool& ABrace) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n'), brace = _mm_set1_epi16(u'{');
  const __m128i cr8 = _mm_set1_epi8('\r'), lf8 = _mm_set1_epi8('\n'), brace8 = _mm_set1_epi8('{');
  const size_t at = FirstMarked(
      AText, AFrom,
      [cr, lf, brace](__m128i ABlock) {
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(ABlock, cr), _mm_cmpeq_epi16(ABlock, lf));
        return _mm_or_si128(breaks, _mm_cmpeq_epi16(ABlock, brace));
      },
      [cr8, lf8, brace8](__m128i ALow, __m128i AHigh) {
        const __m128i narrow = NarrowSixteen(ALow, AHigh);
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(narrow, cr8), _mm_cmpeq_epi8(narrow, lf8));
        return _mm_or_si128(breaks, _mm_cmpeq_epi8(narrow, brace8));
      });
  if (at == StringView::npos) {
    ABrace = false;
    return AText.size();
  }
  if (at != StringView::npos - 1) {
    ABrace = AText[at] == u'{';
    return ABrace ? LineEnd(AText, at + 1) : at;
  }
#endif
  const size_t end = LineEnd(AText, AFrom);
  ABrace = FindChar(AText.substr(0, end), u'{', AFrom) != StringView::npos;
  return end;
}

bool IsDigitAt(StringView s, size_t i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; }

// substr where APos is known to lie within the text (at its end at most):
// without the check and the throw that keep substr out of line.
[[gnu::always_inline]] inline StringView ViewAt(StringView s, size_t APos, size_t ACount = StringView::npos) {
  return StringView(s.data() + APos, std::min(ACount, s.size() - APos));
}

// The text without the blanks and controls at its ends (asked of every
// sub-field: made inline).
[[gnu::always_inline]] inline StringView TrimView(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return StringView(s.data() + b, e - b);
}

// StrToIntDef of the two characters at APos; tags, sub-field codes and
// date parts are two digits, read here without a string of their own.
[[gnu::always_inline]] inline bool TwoDigitsAt(StringView s, size_t APos, int& AValue) {
  if (!IsDigitAt(s, APos) || !IsDigitAt(s, APos + 1)) return false;
  AValue = (s[APos] - u'0') * 10 + (s[APos + 1] - u'0');
  return true;
}
[[gnu::noinline]] int TwoCharsDef(StringView s, size_t APos, int ADefault) {
  return StrToIntDef(UnicodeString(s.substr(APos, 2)), ADefault);
}
// Every tag and sub-field code is read so: the two digits inline, any
// other text apart.
inline int TwoDigitsDef(StringView s, size_t APos, int ADefault) {
  int v;
  return TwoDigitsAt(s, APos, v) ? v : TwoCharsDef(s, APos, ADefault);
}

const char16_t* const SStructureError = u"Chybná struktura souboru:";
const char16_t* const SMessageEndBeforeHeader = u"Konec výpisu je uveden před hlavičkou výpisu.";
const char16_t* const SRowBeforeHeader = u"Pohyb (pole :61:) je uveden před hlavičkou výpisu.";
const char16_t* const SMessageNotEnded =
    u"Soubor končí uprostřed zprávy výpisu (chybí její konec \"-}\"); soubor je zřejmě neúplný.";
const char16_t* const SInvalidDate = u"Neplatné datum %s v poli %s.";
const char16_t* const SNoMark = u"V řádku %s chybí označení pohybu (C, D, RC nebo RD).";
const char16_t* const SNoAmount = u"V řádku %s chybí částka.";
const char16_t* const SBadAmount = u"V řádku %s nelze přečíst částku.";
const char16_t* const SNoCurrency = u"V řádku %s chybí měna počátečního zůstatku.";

// The tag of a field line as a reason names it (":61:", ":60F:").
UnicodeString FieldOf(StringView ALine) {
  const size_t p = ALine.size() > 3 ? ALine.find(u':', 3) : UnicodeString::npos;
  return UnicodeString(ALine.substr(0, p == UnicodeString::npos || p > 6 ? std::min<size_t>(ALine.size(), 5) : p + 1));
}

// Index of the first "//" at or after AFrom, npos when there is none.
size_t FindDoubleSlash(StringView AText, size_t AFrom) {
  for (size_t p = FindChar(AText, u'/', AFrom); p != StringView::npos; p = FindChar(AText, u'/', p + 1))
    if (p + 1 < AText.size() && AText[p + 1] == u'/') return p;
  return StringView::npos;
}

bool IsLetterAt(StringView s, size_t i) {
  return i < s.size() && ((s[i] >= u'A' && s[i] <= u'Z') || (s[i] >= u'a' && s[i] <= u'z'));
}

// Set while this thread reads a piece of a text. A piece that fails is
// read again with the whole text, which reports the failure: the piece
// stops without an exception of the framework's own, which would be
// logged once for nothing.
thread_local bool tReadingPiece = false;
struct TPieceAbandoned {};
}  // namespace

void TZvRowDocDateServant::SetUpDocDate(TDateTime AItemDate) {
  if (fFirstRow) {
    fDocDate = AItemDate;
    fFirstRow = false;
  } else if (AItemDate != fDocDate) {
    fDocDate = 0;
  }
}

TZvCustomMT940Parser::TZvCustomMT940Parser(const UnicodeString& AText, Char ANumberDelimiter, TZvParameters& AParams,
                                           TZvParameters& AExtraParameters)
    : fText(AText), fNumberDelimiter(ANumberDelimiter), fParams(HBDNewParams()), fExtraParameters(HBDNewParams()) {
  fParams->Assign(&AParams);
  fExtraParameters->Assign(&AExtraParameters);
  StartLines(fText);
}

void TZvCustomMT940Parser::ReadInPlace(StringView AText) {
  // The reference read last was a view into the text that goes.
  fBankReference = StringView();
  fText.clear();
  StartLines(AText);
}

void TZvCustomMT940Parser::StartLines(StringView AText) {
  // A text read in UTF-8 or UTF-16 keeps the byte-order mark its file
  // starts with (editors write one): it is no character of the first line.
  if (!AText.empty() && AText.front() == u'\uFEFF') AText.remove_prefix(1);
  fLines = AText;
  fRest = AText;
  NextLine();
}

bool TZvCustomMT940Parser::NextLine() {
  if (fRest.empty()) {
    fLine = StringView();
    fLineHasBrace = false;
    fEof = true;
    return false;
  }
  const size_t end = LineEndNotingBrace(fRest, 0, fLineHasBrace);
  fLine = StringView(fRest.data(), end);
  size_t next = end;
  if (next < fRest.size()) next += fRest[next] == u'\r' && next + 1 < fRest.size() && fRest[next + 1] == u'\n' ? 2 : 1;
  fRest.remove_prefix(next);
  fEof = false;
  return true;
}

bool TZvCustomMT940Parser::SkipBlankLinesBeforeText() {
  const StringView line = fLine, rest = fRest;
  const bool eof = fEof, brace = fLineHasBrace;
  while (NextLine() && fLine.empty()) {
  }
  // A lone hyphen ends a message written without blocks.
  const StringView l = fLine;
  if (!fEof && l[0] != u':' && l != u"-" && !(l.size() >= 2 && l[0] == u'-' && l[1] == u'}') &&
      !(fLineHasBrace && IsStatementHeader(l)))
    return true;
  fLine = line, fRest = rest, fEof = eof, fLineHasBrace = brace;
  return false;
}

TZvCustomMT940Parser::~TZvCustomMT940Parser() = default;

size_t TZvCustomMT940Parser::LineEndOf(StringView AText, size_t AFrom, bool& ABrace) {
  return LineEndNotingBrace(AText, AFrom, ABrace);
}

size_t TZvCustomMT940Parser::FindCharOf(StringView AText, Char AChar, size_t AFrom) {
  return FindChar(AText, AChar, AFrom);
}


bool TZvCustomMT940Parser::IsStatementHeader(StringView ALine) {
  // Asked of every line: most hold no brace at all.
  if (FindChar(ALine, u'{') == UnicodeString::npos) return false;
  const size_t a = ALine.find(u"{1:");
  if (a == UnicodeString::npos) return false;
  const size_t b = ALine.find(u"}{2:", a + 4);
  if (b == UnicodeString::npos) return false;
  return ALine.find(u"}{4:", b + 5) != UnicodeString::npos;
}

void TZvCustomMT940Parser::RaiseStructureError(const UnicodeString& AReason) {
  if (tReadingPiece) throw TPieceAbandoned{};
  throw Exception(UnicodeString(SStructureError) + kMT940CRLF + AReason);
}

TDateTime TZvCustomMT940Parser::DecodeDate(StringView AText, StringView AShown) {
  // The rows of a statement mostly share their dates: the text decoded last
  // is known.
  if (AText.size() == std::size(fLastDateText) && fLastDateKnown &&
      std::equal(AText.begin(), AText.end(), std::begin(fLastDateText)))
    return fLastDate;
  int y = 0, m = 0, d = 0;
  if (AText.size() == 6 && TwoDigitsAt(AText, 0, y) && TwoDigitsAt(AText, 2, m) && TwoDigitsAt(AText, 4, d)) {
    // A piece leaves what the date encoding would refuse (29 February too,
    // whose year the encoding chooses) to the reading of the whole text.
    if (tReadingPiece && (m < 1 || m > 12 || d < 1 || d > DaysInAMonth(2001, static_cast<Word>(m))))
      throw TPieceAbandoned{};
    try {
      const TDateTime date = ZvEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d));
      std::copy(AText.begin(), AText.end(), std::begin(fLastDateText));
      fLastDate = date;
      fLastDateKnown = true;
      return date;
    } catch (const EConvertError&) {
      // 30 February, month 22: reported below as the text the file holds
    }
  }
  RaiseStructureError(Format(SInvalidDate, {HBDQuotedInput(UnicodeString(AShown.empty() ? AText : AShown)),
                                            Eof() ? UnicodeString() : FieldOf(CurrentLine())}));
}

double TZvCustomMT940Parser::StrToAmount(const UnicodeString& AText) { return ZvStrToFloat(AText, fNumberDelimiter); }

namespace {
// The usual amount, digits with at most one decimal sign and fifteen digits
// in all ("1234,56"), read at once: the digits as a whole number divided by
// a power of ten is the nearest double, as the general reading gives it
// (both operands are exact, and one division rounds once). False leaves any
// other text to the general reading.
constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
bool ReadPlainAmount(StringView AText, Char ADelimiter, double& AValue) {
  uint64_t m = 0;
  size_t digits = 0, whole = 0, decimals = 0;
  bool point = false;
  for (Char c : AText) {
    if (c >= u'0' && c <= u'9') {
      m = m * 10 + static_cast<uint64_t>(c - u'0');
      ++digits;
      if (point) ++decimals; else ++whole;
    } else if (c == ADelimiter && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (whole == 0 || (point && decimals == 0) || digits > 15) return false;
  AValue = static_cast<double>(m) / kPowers[decimals];
  return true;
}
}  // namespace

bool TZvCustomMT940Parser::TryStrToAmount(StringView AText, double& AValue) {
  if (ReadPlainAmount(AText, fNumberDelimiter, AValue)) return true;
  bool digit = false;
  for (Char c : AText)
    if (c >= u'0' && c <= u'9') digit = true;
  if (!digit) return false;
  double v = 0;
  try {
    if (!ZRLFloat::TryStrToFloat(TrimView(AText), v, StringView(&fNumberDelimiter, 1))) return false;
  } catch (const Exception&) {
    return false;
  }
  AValue = v;
  return true;
}

bool TZvCustomMT940Parser::ReadOriginalAmount(StringView ALine, UnicodeString& ACurrency,
                                              double& AAmount) {
  const size_t ocmt = ALine.find(u"/OCMT/");
  if (ocmt == UnicodeString::npos) return false;
  const size_t c = ocmt + 6;
  if (!IsLetterAt(ALine, c) || !IsLetterAt(ALine, c + 1) || !IsLetterAt(ALine, c + 2)) return false;
  size_t e = c + 3;
  while (e < ALine.size() && IsAmountChar(ALine[e])) ++e;
  double v = 0;
  if (!TryStrToAmount(ALine.substr(c + 3, e - c - 3), v)) return false;
  ACurrency = ALine.substr(c, 3);
  AAmount = v;
  return true;
}

bool TZvCustomMT940Parser::RecogniseOwnBankAccount() {
  return HBDParamBool(*fParams, HBDKey::RecogniseOwnBankAccount, true);
}

TZvCustomMT940Parser::TToken TZvCustomMT940Parser::NextToken() {
  if (Eof()) return tkEnd;
  const StringView line = CurrentLine();
  if (line.size() >= 2 && line[0] == u'-' && line[1] == u'}') {
    SkipInCurrentLine(2);
    if (!fLineHasBrace || !IsStatementHeader(CurrentLine())) NextLine();
    return tkMessageEnd;
  }
  if (fLineHasBrace && IsStatementHeader(line)) {
    NextLine();
    return tkHeader;
  }
  if (!line.empty() && line[0] == u':') {
    const int tag = line.size() >= 3 ? TwoDigitsDef(line, 1, -1) : -1;
    switch (tag) {
      case 20:
        return ReadField20();
      case 21:
        ReadField21();
        return tkField21;
      case 25:
        ++fOwnBankAccountReads;
        ReadField25();
        return tkField25;
      case 28:
        ReadField28();
        return tkField28;
      case 60:
        ReadField60();
        return tkField60;
      case 61:
        ReadField61();
        return tkField61;
      case 62:
        ReadField62();
        return tkField62;
      case 64:
        ReadField64();
        return tkField64;
      case 65:
        ReadField65();
        return tkField65;
      case 86:
        ReadField86();
        return tkField86;
      default:
        break;
    }
  }
  NextLine();
  return tkOther;
}

TZvCustomMT940Parser::TToken TZvCustomMT940Parser::ReadField20() {
  while (Trim(CurrentLine()) == u":20:STARTDISP") {
    do {
      if (!NextLine()) return tkEnd;
    } while (CurrentLine().compare(0, 4, u":20:") != 0);
  }
  NextLine();
  return tkField20;
}

void TZvCustomMT940Parser::ReadField25() {
  const StringView line = CurrentLine();
  const size_t slash = line.find(u'/');
  if (slash != UnicodeString::npos) {
    fOwnBankAccount = Trim(line.substr(slash + 1));
  } else {
    const size_t p = TagEnd(line);
    fOwnBankAccount = p == UnicodeString::npos ? UnicodeString() : Trim(line.substr(p + 1));
  }
  NextLine();
}

void TZvCustomMT940Parser::ReadField28() {
  const StringView line = CurrentLine();
  fExternalNumber = 0;
  const size_t p = TagEnd(line);
  if (p != UnicodeString::npos) {
    // The statement number, then "/" and the sequence number, which may
    // be left out (":28C:12" is statement 12).
    const size_t slash = line.find(u'/', p + 1);
    if (slash == UnicodeString::npos)
      fExternalNumber = StrToIntDef(Trim(line.substr(p + 1)), 0);
    else if (slash > p + 1)
      fExternalNumber = StrToIntDef(UnicodeString(line.substr(p + 1, slash - p - 1)), 0);
  }
  NextLine();
}

void TZvCustomMT940Parser::ReadField60() {
  const StringView line = CurrentLine();
  const size_t p = TagEnd(line);
  // Mark, date, currency, amount: the rows take this currency, so a line
  // without one is refused rather than read as no currency.
  if (p == UnicodeString::npos || !IsLetterAt(line, p + 8) || !IsLetterAt(line, p + 9) || !IsLetterAt(line, p + 10))
    RaiseStructureError(Format(SNoCurrency, {HBDQuotedInput(UnicodeString(line))}));
  fHeaderCurrencyCode = line.substr(p + 8, 3);
  NextLine();
}

void TZvCustomMT940Parser::ReadField64() {
  const StringView line = CurrentLine();
  const size_t p = TagEnd(line);
  fDocDate = DecodeDate(p == UnicodeString::npos || p + 2 > line.size() ? UnicodeString()
                                                                        : UnicodeString(line.substr(p + 2, 6)));
  NextLine();
}

void TZvCustomMT940Parser::ReadField61() {
  // Value date 6!n, entry date [4!n] (some banks leave it blank), mark
  // C, D, RC or RD, funds code [1!a], amount 15d, then the rest.
  const StringView line = CurrentLine();
  const size_t p = TagEnd(line);
  size_t i = p == UnicodeString::npos ? line.size() : p + 1;
  // Mostly the currency of the row before: compared in line, the usual
  // three letters at once.
  const size_t currencyLength = fCurrencyCode.size();
  if (currencyLength != fHeaderCurrencyCode.size()) {
    fCurrencyCode = fHeaderCurrencyCode;
  } else if (currencyLength == 3) {
    const Char* const a = fCurrencyCode.data();
    const Char* const b = fHeaderCurrencyCode.data();
    if (((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) != 0) fCurrencyCode = fHeaderCurrencyCode;
  } else if (StringView(fCurrencyCode) != StringView(fHeaderCurrencyCode)) {
    fCurrencyCode = fHeaderCurrencyCode;
  }
  const StringView valueDate = i < line.size() ? ViewAt(line, i, 6) : StringView();
  fItemDate = DecodeDate(valueDate);
  i += 6;
  if (IsDigitAt(line, i)) {
    // MMDD in the value date's year
    const StringView entryDate = ViewAt(line, i, 4);
    const size_t year = std::min<size_t>(valueDate.size(), 2);
    if (year == 2 && entryDate.size() == 4 && entryDate[0] == valueDate[2] && entryDate[1] == valueDate[3] &&
        entryDate[2] == valueDate[4] && entryDate[3] == valueDate[5]) {
      // Mostly the value date's own day, just decoded (so a date).
      fBookDate = fItemDate;
    } else {
      // DecodeDate knows the text it read last.
      Char bookDate[6];
      if (year == 2 && entryDate.size() == 4) {
        // The usual dates: copied character by character, without a call.
        bookDate[0] = valueDate[0];
        bookDate[1] = valueDate[1];
        for (size_t k = 0; k < 4; ++k) bookDate[2 + k] = entryDate[k];
      } else {
        std::copy_n(valueDate.begin(), year, bookDate);
        std::copy(entryDate.begin(), entryDate.end(), bookDate + year);
      }
      fBookDate = DecodeDate(StringView(bookDate, year + entryDate.size()), entryDate);
      // The entry date has no year of its own: it is the one nearest the
      // value date (a value date in December booked in January was booked
      // in the next year).
      if (std::fabs(fBookDate - fItemDate) > 183) {
        Word y, m, d;
        ::DecodeDate(fBookDate, y, m, d);
        TDateTime nearer;
        if (TryEncodeDate(static_cast<Word>(fBookDate > fItemDate ? y - 1 : y + 1), m, d, nearer)) fBookDate = nearer;
      }
    }
    i += 4;
  } else {
    if (line.compare(std::min(i, line.size()), 4, u"    ") == 0) i += 4;
    if (BookDateSourceTag() == 61) fBookDate = fItemDate;
  }
  size_t markLength = 0;
  if (i < line.size() && (line[i] == u'C' || line[i] == u'D'))
    markLength = 1;
  else if (i + 1 < line.size() && line[i] == u'R' && (line[i + 1] == u'C' || line[i + 1] == u'D'))
    markLength = 2;
  if (markLength == 0) RaiseStructureError(Format(SNoMark, {HBDQuotedInput(UnicodeString(line))}));
  fCredit = line[i + markLength - 1] == (markLength == 1 ? u'C' : u'D');
  i += markLength;
  // The funds code is one capital letter; anything else before the amount
  // ("C-5,00", "C 12,00") is no amount to take, not a sign to drop.
  if (i < line.size() && !IsAmountChar(line[i])) {
    if (line[i] < u'A' || line[i] > u'Z') RaiseStructureError(Format(SBadAmount, {HBDQuotedInput(UnicodeString(line))}));
    ++i;
  }
  const size_t amountStart = i;
  // The amount's digits are read as they are passed: the usual amount
  // needs no second look (as ReadPlainAmount reads it).
  uint64_t digitsValue = 0;
  size_t digits = 0, delimiters = 0, decimals = 0;
  for (; i < line.size(); ++i) {
    const Char c = line[i];
    if (c >= u'0' && c <= u'9') {
      digitsValue = digitsValue * 10 + static_cast<uint64_t>(c - u'0');
      ++digits;
      decimals += delimiters;
    } else if (c == fNumberDelimiter) {
      ++delimiters;
    } else {
      break;
    }
  }
  // An amount broken onto the next line is no amount of 0, and one written
  // with the other decimal sign is not its whole part.
  const StringView amount = amountStart < line.size() ? ViewAt(line, amountStart, i - amountStart) : StringView();
  // The amount ends where the transaction type (N, F or S) or the bank's
  // reference ("//") starts, or with the line: a stray character inside it
  // ("12a4,57", "1e20") would otherwise leave only the digits before it,
  // and a second decimal sign would read as a smaller amount.
  const StringView rest = ViewAt(line, i);
  const bool ends = rest.empty() || rest[0] == u'N' || rest[0] == u'F' || rest[0] == u'S' ||
                    rest.starts_with(u"//") || TrimView(rest).empty();
  if (!amount.empty() && (!ends || delimiters != 1))
    RaiseStructureError(Format(SBadAmount, {HBDQuotedInput(UnicodeString(line))}));
  if (delimiters == 1 && digits <= 15 && decimals > 0 && digits > decimals)
    fAmount = static_cast<double>(digitsValue) / kPowers[decimals];
  else if (!TryStrToAmount(amount, fAmount))
    RaiseStructureError(Format(SNoAmount, {HBDQuotedInput(UnicodeString(line))}));
  fTAmount = fAmount;
  // The bank's reference is the transaction's own: one that names none has
  // none, not the reference (and so the kind) of the transaction before it.
  const size_t ref = FindDoubleSlash(line, i);
  fBankReference = ref != UnicodeString::npos ? TrimView(ViewAt(line, ref + 2)) : StringView();
  if (NextLine()) {
    const StringView next = CurrentLine();
    if (!next.empty() && next[0] != u':') ReadField61Supplement(next);
  }
}

void TZvCustomMT940Parser::ReadField86() {
  UnicodeString& text = fDetailsText;
  // The text starts after the tag's colon; where the first line holds
  // none, the first colon of the lines joined ends the tag.
  const StringView first = CurrentLine();
  const size_t tag = TagEnd(first);
  const StringView firstText = tag == UnicodeString::npos ? first : ViewAt(first, tag + 1);
  // The text is copied only where it goes on onto a next line: the lines
  // stay where they are while the details are read.
  fDetailsJoined = false;
  while (NextLine()) {
    // A blank line is no end of the details: the text after it, up to the
    // next field or the message's end, is theirs as well.
    if (CurrentLine().empty() && !SkipBlankLinesBeforeText()) break;
    const StringView l = CurrentLine();
    if (l[0] == u':') break;
    // The end of the message (a lone hyphen in a message written without
    // blocks) and the next one's header are no text of the details, whose
    // lines never start with a hyphen.
    if ((l.size() >= 2 && l[0] == u'-' && l[1] == u'}') || l == u"-" || (fLineHasBrace && IsStatementHeader(l)))
      break;
    if (!fDetailsJoined) HBDSetText(text, firstText);
    text.append(kMT940CRLF).append(l);
    fDetailsJoined = true;
  }
  // Details of no row (the statement's own information after its
  // balances, a second field 86) are not parsed: they go nowhere.
  if (!fRowOpen) return;
  ClearDetails();
  if (!fDetailsJoined) {
    if (tag != UnicodeString::npos && ParseDetailsInPlace(firstText)) {
      DetailsRead();
      return;
    }
    HBDSetText(text, firstText);
  }
  if (tag == UnicodeString::npos) {
    const size_t p = TagEnd(text);
    if (p == UnicodeString::npos)
      text.clear();
    else
      text.erase(0, p + 1);
  }
  PrepareDetailsText(text);
  ParseDetailsText(text);
  DetailsRead();
}

void TZvCustomMT940Parser::DetailsRead() {
  if (!fRowDocDateServant) return;
  if (RecogniseOwnBankAccount()) {
    // Only rows of the account the host asked for share the date.
    const UnicodeString own = HBDParamStr(*fExtraParameters, HBDKey::OwnBankAccount, UnicodeString());
    const UnicodeString a = ZvGetBankAccountPart(fOwnBankAccount, 0) + ZvGetBankAccountPart(fOwnBankAccount, 1);
    const UnicodeString b = ZvGetBankAccountPart(own, 0) + ZvGetBankAccountPart(own, 1);
    if (AnsiUpperCase(a) != AnsiUpperCase(b)) return;
  }
  fRowDocDateServant->SetUpDocDate(fItemDate);
}

void TZvCustomMT940Parser::FinishStatement(TZvHBDBankStatement& ABankStatement) {
  if (fRowDocDateServant && fDocDate == 0) {
    fDocDate = fRowDocDateServant->DocDate();
    ABankStatement.DocDate = fDocDate;
  }
}

void TZvCustomMT940Parser::Notify(const UnicodeString& AText) {
  // Told once, by the reading of the whole text.
  if (tReadingPiece) throw TPieceAbandoned{};
  if (HBDParamStr(*fExtraParameters, HBDKey::RunVisual, UnicodeString()) == HBDRunVisualYes)
    ZvShowMessage(UnicodeString(), AText, mdInformation);
  else
    fNotices.push_back(AText);
}

void TZvCustomMT940Parser::ClearDetails() {
  fBankAccountView = TDetailView();
  fVarSymbolView = TDetailView();
  fSpecSymbolView = TDetailView();
  fConstSymbolView = TDetailView();
  fDescriptionView = TDetailView();
  fBankAccount.clear();
  fIBANCode.clear();
  fVarSymbol.clear();
  fSpecSymbol.clear();
  fConstSymbol.clear();
  fDescription.clear();
}

namespace {
// The usual counter-account, one to ten digits, "/" and a bank code of
// four digits, in its national form: the number padded to ten digits with
// the bank code (an empty prefix and the hyphen after it go). False for
// any other form.
bool UsualAccountForm(StringView AAccount, UnicodeString& AForm) {
  const size_t n = AAccount.size();
  if (n < 6 || n > 15 || AAccount[n - 5] != u'/') return false;
  auto digits = [&](size_t AFrom, size_t ATo) {
    for (size_t k = AFrom; k < ATo; ++k)
      if (AAccount[k] < u'0' || AAccount[k] > u'9') return false;
    return true;
  };
#if defined(__SSE2__)
  if (n >= 8) {
    // Every row asks: the first eight characters and the last eight (the
    // slash fourth of them), tested at once. Between them they hold every
    // character of at most sixteen; a character is a digit when it less
    // '0' (the sum wrapping round) is at most 9.
    const auto load = [&](size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(AAccount.data() + i)); };
    const auto digitBits = [](__m128i c) {
      const __m128i over = _mm_subs_epu16(_mm_sub_epi16(c, _mm_set1_epi16(u'0')), _mm_set1_epi16(9));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())));
    };
    const size_t number = std::min<size_t>(n - 5, 8);
    const unsigned firstWanted = (1u << (2 * number)) - 1, lastWanted = 0xFFFFu & ~0xC0u;
    if ((digitBits(load(0)) & firstWanted) != firstWanted || (digitBits(load(n - 8)) & lastWanted) != lastWanted)
      return false;
  } else if (!digits(0, n - 5) || !digits(n - 4, n)) {
    return false;
  }
#else
  if (!digits(0, n - 5) || !digits(n - 4, n)) return false;
#endif
  // Into the room the text has (a row made again keeps it), written in
  // place unless the account lies in it.
  const auto at = reinterpret_cast<uintptr_t>(AAccount.data()), own = reinterpret_cast<uintptr_t>(AForm.data());
  if (at + n * sizeof(Char) > own && at < own + (AForm.capacity() + 1) * sizeof(Char)) {
    Char form[15];
    std::fill_n(form, 15 - n, u'0');
    std::copy(AAccount.begin(), AAccount.end(), form + (15 - n));
    AForm.assign(form, 15);
    return true;
  }
  // Mostly the form of the row before, of the same length.
  if (AForm.size() != 15) AForm.resize(15);
  Char* const out = AForm.data();
#if defined(__SSE2__)
  if (n >= 8) {
    // Zeros over the fifteen characters, then the account's first eight
    // and last eight over their end.
    const auto at = [out](size_t i) { return reinterpret_cast<__m128i*>(out + i); };
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AAccount.data()));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AAccount.data() + n - 8));
    _mm_storeu_si128(at(0), _mm_set1_epi16(u'0'));
    _mm_storeu_si128(at(7), _mm_set1_epi16(u'0'));
    _mm_storeu_si128(at(15 - n), first);
    _mm_storeu_si128(at(7), last);
    return true;
  }
#endif
  std::fill_n(out, 15 - n, u'0');
  std::copy(AAccount.begin(), AAccount.end(), out + (15 - n));
  return true;
}
}  // namespace

UnicodeString TZvCustomMT940Parser::FormatBankAccount(const UnicodeString& AAccount) {
  // "prefix-number/bank" without its leading zeros and then hyphens, made
  // on the stack and copied once into the answer's text.
  auto trimmed = [](const Char* ABegin, size_t ALength) {
    size_t k = 0;
    while (k < ALength && ABegin[k] == u'0') ++k;
    while (k < ALength && ABegin[k] == u'-') ++k;
    return UnicodeString(ABegin + k, ALength - k);
  };
  if (UnicodeString form; UsualAccountForm(AAccount, form)) return form;
  if (!ZvIsIBAN(AAccount)) {
    // Each row formats an account: its parts are written in place.
    Char joined[22];
    return trimmed(joined, ZvJoinNationalAccountParts(AAccount, joined));
  }
  const UnicodeString cc = AnsiUpperCase(AAccount.substr(0, 2));
  if (cc != u"CZ" && cc != u"SK") return AAccount;
  UnicodeString prefix, number, bank;
  ZvSplitBankAccount(AAccount, prefix, number, bank);
  const UnicodeString joined = prefix + u"-" + number + u"/" + bank;
  return trimmed(joined.data(), joined.size());
}

UnicodeString TZvCustomMT940Parser::SlashAccountToDash(const UnicodeString& AText) {
  const size_t s = AText.find(u'/');
  if (s == UnicodeString::npos || AText.find(u'/', s + 1) == UnicodeString::npos) return AText;
  UnicodeString r = AText;
  r[s] = u'-';
  return Trim(r);
}

UnicodeString TZvCustomMT940Parser::AccountWithBankCode(const UnicodeString& AAccount, const UnicodeString& ABankCode) {
  // "DE89.../0800" would be split as a national number into another account.
  if (ZvIsIBAN(AAccount)) return AAccount;
  return AAccount + u"/" + ABankCode;
}

namespace {
// The rows' texts are made one after another in fresh heap memory, a page
// fault for each of its pages. Where the process runs on one processor,
// the pages a step ahead of the text made last are made present in one
// call instead, as the rows' own blocks are (on several processors the
// call would hold the address space while the other threads' heaps grow).
// The step is small: the cleared pages are still in the cache when the
// texts fill them, and the last step leaves little unused. Each reading of
// a text starts anew: the room of an earlier one may have gone back to the
// system. (The pieces of a text make no rows: they pack them from views.)
class TTextsAhead {
 public:
  TTextsAhead() : fOn(HBDOrderThreads(2) == 1) { tPresentTo = 0; }
  explicit operator bool() const { return fOn; }
  void Before(const UnicodeString& AText) {
    // Only a text of its own lies in the heap.
    if (AText.capacity() <= kInline) return;
    const auto at = reinterpret_cast<uintptr_t>(AText.data());
    if (at + kMargin <= tPresentTo) return;
    const uintptr_t from = std::max(at, tPresentTo);
    PrefaultPages(reinterpret_cast<uint8_t*>(from), at + kStep - from);
    tPresentTo = at + kStep;
  }

 private:
  static constexpr size_t kInline = 15 / sizeof(Char);
  static constexpr uintptr_t kStep = uintptr_t(64) << 10, kMargin = uintptr_t(16) << 10;
  bool fOn;
  static inline thread_local uintptr_t tPresentTo = 0;
};
}  // namespace

// Made in line: asked once a row, by the statement loop alone.
[[gnu::always_inline]] inline void TZvCustomMT940Parser::FillView(TZvHBDRowView& AView, UnicodeString& AAccount) {
  // As the details go into a row made (below), the row's texts empty till now.
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
    case CFxLocalization::lkSwitzer:
      if (!fBankAccountView.Set)
        AAccount = FormatBankAccount(fBankAccount);
      else if (!UsualAccountForm(fBankAccountView.Text, AAccount))
        AAccount = FormatBankAccount(UnicodeString(fBankAccountView.Text));
      AView.BankAccount = AAccount;
      break;
    case CFxLocalization::lkSlovak:
      AView.BankAccount = fBankAccountView.Or(fBankAccount);
      break;
  }
  AView.IBANCode = fIBANCode;
  AView.VarSymbol = HBDVarSymbolView(fVarSymbolView.Or(fVarSymbol), AView.TrimZeroes);
  AView.SpecSymbol = fSpecSymbolView.Or(fSpecSymbol);
  AView.ConstSymbolCode = fConstSymbolView.Or(fConstSymbol);
  AView.Description = fDescriptionView.Or(fDescription);
  AView.CurrencyCode = fCurrencyCode;
  if (std::fabs(AView.Amount - fAmount) >= 0.0000005) AView.Amount = fAmount;
  if (std::fabs(AView.TAmount - fTAmount) >= 0.0000005) AView.TAmount = fTAmount;
}

namespace {
// A row view emptied field by field, each text by a store of sixteen
// bytes. Not from an empty one made on the stack: its texts were stored
// eight bytes at a time and read back sixteen at a time, which the
// processor cannot take from its stores and waits for; nor by a copy of an
// empty one, which the compiler makes a string instruction slow to start.
[[gnu::always_inline]] inline void EmptyRowView(TZvHBDRowView& AView) {
  AView.TrimZeroes = AView.Credit = false;
  AView.LocalAmount = AView.Amount = AView.TAmount = 0;
  AView.DocDate = 0;
  AView.ExternalNumber = AView.LegalSeqNumber = 0;
#if defined(__SSE2__)
  // An empty view is sixteen bytes of zeros (a length and a pointer).
  static_assert(sizeof(StringView) == 16 && std::is_trivially_copyable_v<StringView>);
  const __m128i zero = _mm_setzero_si128();
  const auto empty = [zero](StringView& AText) { _mm_storeu_si128(reinterpret_cast<__m128i*>(&AText), zero); };
#else
  const auto empty = [](StringView& AText) { AText = StringView(); };
#endif
  empty(AView.CurrencyCode);
  empty(AView.CurrencyBankCode);
  empty(AView.VarSymbol);
  empty(AView.OwnBankAccount);
  empty(AView.BankAccount);
  empty(AView.SpecSymbol);
  empty(AView.ConstSymbolCode);
  empty(AView.Description);
  empty(AView.IBANCode);
  empty(AView.FirmName);
}
}  // namespace

void TZvCustomMT940Parser::FillBankStatement(TZvHBDBankStatement& ABankStatement, bool ATrimZeroes,
                                             bool AUseBookDate,
                                             const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount) {
  if (UsesRowDocDate() && !fRowDocDateServant) fRowDocDateServant = std::make_unique<TZvRowDocDateServant>();
  bool inStatement = false, dateSet = false, numberSet = false;
  // Whether a message opened by its header has not been closed yet.
  bool inMessage = false;
  // The row the details that follow belong to (none once they are read):
  // the one added last, which stays where it was made.
  TZvHBDBankStatementRow* openRow = nullptr;
  int32_t lastNumber = -1;
  // The rows of a statement share their own account: its form is made
  // once for each account the text names, not once a row.
  UnicodeString ownRead, ownForm;
  bool ownKnown = false;
  size_t ownReads = 0;
  auto ownAccount = [&]() -> const UnicodeString& {
    if (!AOwnAccount) return fOwnBankAccount;
    // The account is compared only after field 25 was read again.
    if (ownKnown && ownReads == fOwnBankAccountReads) return ownForm;
    ownReads = fOwnBankAccountReads;
    if (!ownKnown || fOwnBankAccount != ownRead) {
      ownRead = fOwnBankAccount;
      ownForm = AOwnAccount(fOwnBankAccount);
      ownKnown = true;
    }
    return ownForm;
  };
  // A piece after the text's first reads on from where the statements
  // before it left the reading: what it reads before having read it itself
  // makes it unsure.
  TPieceReport* const piece = fPiece;
  bool ownRead25 = false, currencyRead = false, rowRead = false;
  auto unsureUnless = [piece](bool AReadHere) {
    if (!AReadHere && piece->Follows) piece->Unsure = true;
  };
  TToken last = tkEnd;
  bool lastAtEnd = false;
  bool anyStatement = false;
  TTextsAhead textsAhead;
  // A piece's rows are packed for the answer as they are read, never made:
  // the row is held as views of the text and of the texts read for it until
  // its details are read (or the next row starts, or the text ends). Its
  // currency and own account are held apart, as the fields read before its
  // details may change them. A piece whose amounts the answer cannot carry
  // is left to the whole text's reading, which makes its rows.
  std::optional<TZvHBDRowPacker> packer;
  if (piece) packer.emplace(ABankStatement);
  TZvHBDRowView view;
  UnicodeString viewCurrency, viewOwn, viewAccount;
  Char viewCurrencyChars[8];
  bool viewOpen = false;
  auto packView = [&] {
    viewOpen = fRowOpen = false;
    try {
      packer->Add(view);
    } catch (const EConvertError&) {
      throw TPieceAbandoned{};
    }
  };
  // Field 86 after the balances (or in the next statement) is the
  // statement's own information, no row's details: the row before them
  // stays without details.
  auto closeRow = [&] {
    openRow = nullptr;
    fRowOpen = false;
    if (viewOpen) packView();
  };
  for (TToken t = NextToken(); t != tkEnd; t = NextToken()) {
    if (piece) {
      last = t;
      lastAtEnd = Eof();
    }
    switch (t) {
      case tkHeader:
        inMessage = true;
        [[fallthrough]];
      case tkField20:
        closeRow();
        inStatement = anyStatement = true;
        break;
      case tkField62:
      case tkField65:
        closeRow();
        break;
      case tkField25:
        ownRead25 = true;
        break;
      case tkField60:
        currencyRead = true;
        break;
      case tkField28:
        if (!inStatement) break;
        if (piece && !piece->HasNumber) {
          piece->HasNumber = true;
          piece->FirstNumber = fExternalNumber;
        }
        if (fExternalNumber != lastNumber && lastNumber != -1) {
          ABankStatement.ExternalNumber.clear();
          numberSet = true;
        }
        lastNumber = fExternalNumber;
        if (!numberSet) {
          ABankStatement.ExternalNumber = IntToStr(lastNumber);
          numberSet = true;
        }
        break;
      case tkField61: {
        if (!inStatement) RaiseStructureError(SRowBeforeHeader);
        if (piece) {
          // The row carries the statement's number too: a statement
          // without field 28 numbers its rows by the one read before.
          unsureUnless(ownRead25 && currencyRead && piece->HasNumber);
          rowRead = true;
        }
        if (packer) {
          if (viewOpen) packView();
          EmptyRowView(view);
          view.TrimZeroes = ATrimZeroes;
          view.DocDate = AUseBookDate ? fBookDate : fItemDate;
          view.Credit = fCredit;
          view.Amount = fAmount;
          view.TAmount = fTAmount;
          if (lastNumber != -1) view.ExternalNumber = lastNumber;
          // The currency is a few characters, held without a text of its
          // own. The own account's form stays as it is until the next row
          // asks for it; the account as read, until field 25 is read again.
          if (const size_t cn = fCurrencyCode.size(); cn == 3) {
            // The usual three letters, set one by one (a copy of a length
            // known only now is a call of its own).
            viewCurrencyChars[0] = fCurrencyCode[0];
            viewCurrencyChars[1] = fCurrencyCode[1];
            viewCurrencyChars[2] = fCurrencyCode[2];
            view.CurrencyCode = StringView(viewCurrencyChars, 3);
          } else if (cn <= std::size(viewCurrencyChars)) {
            std::copy(fCurrencyCode.begin(), fCurrencyCode.end(), viewCurrencyChars);
            view.CurrencyCode = StringView(viewCurrencyChars, cn);
          } else {
            viewCurrency = fCurrencyCode;
            view.CurrencyCode = viewCurrency;
          }
          if (AOwnAccount) {
            view.OwnBankAccount = ownAccount();
          } else {
            if (StringView(viewOwn) != StringView(fOwnBankAccount)) viewOwn = fOwnBankAccount;
            view.OwnBankAccount = viewOwn;
          }
          viewOpen = fRowOpen = true;
          break;
        }
        TZvHBDBankStatementRow& row = ABankStatement.AddRow();
        row.TrimZeroes = ATrimZeroes;
        row.DocDate = AUseBookDate ? fBookDate : fItemDate;
        row.CurrencyCode = fCurrencyCode;
        row.Credit = fCredit;
        row.Amount = fAmount;
        row.TAmount = fTAmount;
        // The statement's number, also for a row without details.
        if (lastNumber != -1) row.ExternalNumber = lastNumber;
        row.OwnBankAccount = ownAccount();
        if (textsAhead) textsAhead.Before(row.OwnBankAccount);
        openRow = &row;
        fRowOpen = true;
        break;
      }
      case tkField86: {
        if (piece) unsureUnless(rowRead && (!inStatement || !viewOpen || piece->HasNumber));
        if (packer) {
          if (!inStatement || !viewOpen) break;
          FillView(view, viewAccount);
          if (lastNumber != -1) view.ExternalNumber = lastNumber;
          packView();
          // The description went to the row, as it does into a row made.
          fDescription.clear();
          break;
        }
        if (!inStatement || !openRow || ABankStatement.RowCount() == 0) break;
        TZvHBDBankStatementRow& row = *openRow;
        // The row's texts are empty until now: an empty detail is not
        // copied.
        switch (CFxLocalization::Kind()) {
          case CFxLocalization::lkCzech:
          case CFxLocalization::lkSwitzer:
            // An account left in the details text is copied only where
            // its form is not the usual one.
            if (!fBankAccountView.Set)
              row.BankAccount = FormatBankAccount(fBankAccount);
            else if (!UsualAccountForm(fBankAccountView.Text, row.BankAccount))
              row.BankAccount = FormatBankAccount(UnicodeString(fBankAccountView.Text));
            break;
          case CFxLocalization::lkSlovak:
            HBDSetText(row.BankAccount, fBankAccountView.Or(fBankAccount));
            break;
        }
        if (!fIBANCode.empty()) row.IBANCode = fIBANCode;
        row.SetVarSymbol(fVarSymbolView.Or(fVarSymbol));
        if (const StringView t = fSpecSymbolView.Or(fSpecSymbol); !t.empty()) HBDSetText(row.SpecSymbol, t);
        if (const StringView t = fConstSymbolView.Or(fConstSymbol); !t.empty()) HBDSetText(row.ConstSymbolCode, t);
        // The description goes to the row as it stands; the row's empty
        // text, with its room, takes the next one.
        if (fDescriptionView.Set) {
          HBDSetText(row.Description, fDescriptionView.Text);
        } else if (!fDescription.empty()) {
          row.Description.swap(fDescription);
          fDescription.clear();
        }
        if (row.CurrencyCode != fCurrencyCode) row.CurrencyCode = fCurrencyCode;
        if (std::fabs(row.Amount - fAmount) >= 0.0000005) row.Amount = fAmount;
        if (std::fabs(row.TAmount - fTAmount) >= 0.0000005) row.TAmount = fTAmount;
        if (lastNumber != -1) row.ExternalNumber = lastNumber;
        openRow = nullptr;
        fRowOpen = false;
        break;
      }
      case tkField64:
        closeRow();
        if (inStatement && !dateSet) {
          ABankStatement.DocDate = fDocDate;
          dateSet = true;
        }
        break;
      case tkMessageEnd:
        if (!inStatement)
          RaiseStructureError(SMessageEndBeforeHeader);
        closeRow();
        inStatement = inMessage = false;
        break;
      default:
        break;
    }
  }
  // A message its header opened ends with "-}": a text that stops before
  // it was cut short (a download or a copy that did not finish), and its
  // last rows may be missing or cut. A mark left at the end of the last
  // line, not on a line of its own, still ends the message.
  if (inMessage && !TrimView(fLines).ends_with(u"-}")) RaiseStructureError(SMessageNotEnded);
  if (viewOpen) packView();
  if (packer) packer->End();
  // A text of something else (an archive, any binary) is no empty
  // statement; a blank one is.
  // (A line is blank when it holds nothing above a space, and so is the
  // text when every line is.)
  if (!anyStatement && !TrimView(fLines).empty()) {
    if (tReadingPiece) throw TPieceAbandoned{};
    throw EZvMT940NoStatement(u"The text holds no statement.");
  }
  if (piece) {
    // The token read last ends the piece: its line was the last one.
    piece->EndsAtMessageEnd = last == tkMessageEnd && lastAtEnd;
    piece->LastNumber = lastNumber;
    piece->DateSet = dateSet;
  }
  FinishStatement(ABankStatement);
}

namespace {
// Where the line starting at APos ends and where the next one starts.
void LineAt(StringView AText, size_t APos, size_t& AEnd, size_t& ANext) {
  AEnd = LineEnd(AText, APos);
  ANext = AEnd;
  if (ANext < AText.size()) ANext += AText[ANext] == u'\r' && ANext + 1 < AText.size() && AText[ANext + 1] == u'\n' ? 2 : 1;
}

// The start of the first statement header at or after AFrom whose line
// follows a line that is the end of a message alone ("-}"): there one
// statement surely ends and the next begins, whatever the lines before
// held. npos when there is none; then, with ACutOff, where the first
// candidate lies whose test reached the text's end (in a window of a
// longer text, the first one a larger window may judge otherwise).
size_t NextStatementStart(StringView AText, size_t AFrom, size_t* ACutOff = nullptr) {
  const size_t n = AText.size();
  auto cutOff = [&](size_t AAt) {
    if (ACutOff) *ACutOff = AAt;
    return StringView::npos;
  };
  // Each "-}" found by its '-', several characters at a time.
  auto endMark = [&AText, n](size_t AAt) {
    for (size_t p = FindChar(AText, u'-', AAt); p != StringView::npos; p = FindChar(AText, u'-', p + 1))
      if (p + 1 < n && AText[p + 1] == u'}') return p;
    return StringView::npos;
  };
  for (size_t p = endMark(AFrom); p != StringView::npos; p = endMark(p + 1)) {
    if (p == 0 || (AText[p - 1] != u'\n' && AText[p - 1] != u'\r')) continue;
    size_t end, next;
    LineAt(AText, p, end, next);
    if (end == n || next >= n) return cutOff(p);
    if (end != p + 2) continue;
    size_t headerEnd, afterHeader;
    LineAt(AText, next, headerEnd, afterHeader);
    // The header test of the tokenizer, on the line alone.
    const StringView header = AText.substr(next, headerEnd - next);
    const size_t a = header.find(u"{1:");
    const size_t b = a == StringView::npos ? a : header.find(u"}{2:", a + 4);
    if (b == StringView::npos || header.find(u"}{4:", b + 5) == StringView::npos) {
      if (headerEnd == n) return cutOff(p);
      continue;
    }
    return next;
  }
  // A "-}" the end may have cut in two.
  return cutOff(std::max(AFrom, n > 0 ? n - 1 : 0));
}
}  // namespace

size_t TZvCustomMT940Parser::ReadBankStatement(StringView AText, TZvHBDBankStatement& ABankStatement, bool ATrimZeroes,
                                               bool AUseBookDate,
                                               const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount,
                                               const TZvMT940ParserMaker& AMakeParser, TZvMT940Pieces APieces) {
  // A text that holds more rows than an answer can carry is refused before
  // they are made; only a text long enough to hold that many is counted.
  constexpr size_t kRowLineChars = 5;  // ":61:" and the line end
  if (AText.size() / kRowLineChars > size_t(std::numeric_limits<int32_t>::max()) / HBDAnswerRowBytesAtLeast()) {
    size_t rows = AText.starts_with(u":61:") ? 1 : 0;
    for (const char16_t* start : {u"\n:61:", u"\r:61:"})
      for (size_t p = AText.find(start); p != StringView::npos; p = AText.find(start, p + 5)) ++rows;
    HBDCheckAnswerRows(rows + ABankStatement.RowCount());
  }
  // The rows of a piece are counted from the statement's first: a statement
  // that already holds rows is read whole.
  std::vector<size_t> cuts;
  if (AText.size() >= APieces.MinChars && APieces.Pieces > 1 && WorkerThreads(4) > 1 && ABankStatement.RowCount() == 0 &&
      ReadsStatementsApart()) {
    for (size_t k = 1; k < APieces.Pieces; ++k) {
      const size_t from = std::max(AText.size() / APieces.Pieces * k, cuts.empty() ? 0 : cuts.back() + 1);
      const size_t cut = NextStatementStart(AText, from);
      if (cut == StringView::npos) break;
      cuts.push_back(cut);
    }
  }
  if (!cuts.empty() &&
      FillFromPieces(AText, nullptr, cuts, ABankStatement, ATrimZeroes, AUseBookDate, AOwnAccount, AMakeParser))
    return cuts.size() + 1;
  ReadInPlace(AText);
  FillBankStatement(ABankStatement, ATrimZeroes, AUseBookDate, AOwnAccount);
  return 1;
}

namespace {
// NextStatementStart in a text read later: its characters from just before
// AFrom are decoded into a window, which grows until it holds the start or
// reaches the text's end. A start found in a window is the one the whole
// text gives (what its test looks at lies before it); a candidate the
// window's end may have cut off is looked at again in the larger window.
// npos also where a read fails (the whole text's reading then says so).
// The window is AWindow, kept for the next search. It grows no further
// than ALimit: a start past it is not looked for (npos), as a start the
// window's end cuts off is not; a cut left out only makes a piece longer.
size_t NextStatementStart(const TZvStatementText& AText, size_t AFrom, size_t ALimit, std::vector<Char>& AWindow) {
  const size_t n = std::min(AText.Size(), ALimit), begin = AFrom > 0 ? AFrom - 1 : 0;
  // Each larger window decodes only the characters the smaller one lacked,
  // and each looks again only from the first candidate the smaller one
  // could not judge.
  size_t decoded = begin, scanFrom = AFrom - begin;
  for (size_t size = size_t(16) << 10;; size *= 2) {
    const size_t end = std::min(n, begin + size);
    if (AWindow.size() < end - begin) AWindow.resize(end - begin);
    if (!AText.DecodeInto(decoded, end - decoded, AWindow.data() + (decoded - begin))) return StringView::npos;
    decoded = end;
    const size_t at = NextStatementStart(StringView(AWindow.data(), end - begin), scanFrom, &scanFrom);
    if (at != StringView::npos) return begin + at;
    if (end == n) return StringView::npos;
  }
}

// The rows a text read later holds as the whole text's count finds them
// (":61:" at its start or after a line break), its characters decoded a
// block at a time with the few after it; false where a read fails.
bool CountRowLines(const TZvStatementText& AText, size_t& ARows) {
  constexpr size_t kBlock = size_t(256) << 10, kAfter = 4;
  const size_t n = AText.Size();
  std::vector<Char> window(kBlock + kAfter);
  ARows = 0;
  for (size_t from = 0; from < n; from += kBlock) {
    const size_t to = std::min(n, from + kBlock), end = std::min(n, to + kAfter);
    if (!AText.DecodeInto(from, end - from, window.data())) return false;
    const StringView w(window.data(), end - from);
    if (from == 0 && w.starts_with(u":61:")) ++ARows;
    // Each line start counted in the block it starts in.
    for (const char16_t* start : {u"\n:61:", u"\r:61:"})
      for (size_t p = w.find(start); p != StringView::npos && p < to - from; p = w.find(start, p + 5)) ++ARows;
  }
  return true;
}
}  // namespace

size_t TZvCustomMT940Parser::ReadBankStatement(const TZvStatementText& AText, TZvHBDBankStatement& ABankStatement,
                                               bool ATrimZeroes, bool AUseBookDate,
                                               const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount,
                                               const TZvMT940ParserMaker& AMakeParser, TZvMT940Pieces APieces) {
  // The conditions of the reading in pieces, and the count of the rows of
  // a text long enough to hold more than an answer can carry, are those of
  // the whole text.
  constexpr size_t kRowLineChars = 5;
  const size_t n = AText.Size();
  if (AText.IsDeferred() &&
      n / kRowLineChars > size_t(std::numeric_limits<int32_t>::max()) / HBDAnswerRowBytesAtLeast()) {
    size_t rows = 0;
    // A read that fails fails as the whole text's reading does.
    if (!CountRowLines(AText, rows)) (void)AText.View();
    HBDCheckAnswerRows(rows + ABankStatement.RowCount());
  }
  if (!AText.IsDeferred() || n < APieces.MinChars || APieces.Pieces < 2 || WorkerThreads(4) < 2 ||
      ABankStatement.RowCount() != 0 || !ReadsStatementsApart())
    return ReadBankStatement(AText.View(), ABankStatement, ATrimZeroes, AUseBookDate, AOwnAccount, AMakeParser,
                             APieces);
  const size_t pieces = std::max(APieces.Pieces, n / kDeferredPieceChars);
  std::vector<size_t> cuts;
  std::vector<Char> window;
  // Each search looks no further than a little past where the next one
  // starts: a text of one long statement is not decoded to its end at
  // every piece's search, nor into a window as long as itself.
  constexpr size_t kSearchPast = size_t(64) << 10;
  auto searchLimit = [&](size_t AK, size_t AFrom) {
    const size_t limit = AK + 1 < pieces ? n / pieces * (AK + 1) + kSearchPast : n;
    return std::max(limit, AFrom + kSearchPast);
  };
  // Each search starts where its share of the text starts, unless the cut
  // before lies past it; so the searches from the shares' starts are made
  // beforehand on the threads the pieces are read on (each decoding its
  // own windows), and only a search after a long statement is made again
  // here. The cuts are those of the searches one after another.
  const size_t searchers = std::min(HBDOrderThreads(4), pieces - 1);
  std::vector<size_t> found;
  if (searchers > 1) {
    found.assign(pieces, StringView::npos);
    ForEachBlock(searchers, searchers, [&](size_t AFirst) {
      std::vector<Char> own;
      for (size_t k = 1 + AFirst; k < pieces && n / pieces * k < n; k += searchers)
        found[k] = NextStatementStart(AText, n / pieces * k, searchLimit(k, n / pieces * k), own);
    });
  }
  for (size_t k = 1; k < pieces; ++k) {
    const size_t share = n / pieces * k, from = std::max(share, cuts.empty() ? 0 : cuts.back() + 1);
    if (from >= n) break;
    const size_t cut =
        !found.empty() && from == share ? found[k] : NextStatementStart(AText, from, searchLimit(k, from), window);
    if (cut != StringView::npos) cuts.push_back(cut);
  }
  if (!cuts.empty() && FillFromPieces(StringView(nullptr, n), &AText, cuts, ABankStatement, ATrimZeroes, AUseBookDate,
                                      AOwnAccount, AMakeParser))
    return cuts.size() + 1;
  ReadInPlace(AText.View());
  FillBankStatement(ABankStatement, ATrimZeroes, AUseBookDate, AOwnAccount);
  return 1;
}

bool TZvCustomMT940Parser::FillFromPieces(StringView AText, const TZvStatementText* ADeferred,
                                          const std::vector<size_t>& ACuts, TZvHBDBankStatement& ABankStatement,
                                          bool ATrimZeroes, bool AUseBookDate,
                                          const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount,
                                          const TZvMT940ParserMaker& AMakeParser) {
  const size_t count = ACuts.size() + 1;
  struct TPiece {
    std::unique_ptr<TZvCustomMT940Parser> Parser;
    TZvHBDBankStatement Statement;
    TPieceReport Report;
    bool Read = false;
  };
  std::vector<TPiece> pieces(count);
  // The caller's settings are read by one thread at a time: by the making
  // of each piece's parser (which copies them) on the thread that reads
  // the piece, and for the own account's form.
  std::mutex ownLock;
  std::function<UnicodeString(const UnicodeString&)> ownAccount;
  if (AOwnAccount)
    ownAccount = [&](const UnicodeString& AAccount) {
      std::lock_guard<std::mutex> lock(ownLock);
      return AOwnAccount(AAccount);
    };
  std::atomic<bool> dropped{false};
  // As many threads as the process may run on at once, six at most: on one
  // processor the pieces are read one after another, as threads there
  // would only grow heaps of their own; past six, the fresh memory of each
  // thread's first piece and the threads beside each other cost more than
  // another thread gains.
  const size_t workers = std::min(HBDOrderThreads(6), count);
  // The places the pieces of a text read later are decoded into, each as
  // large as the largest piece: a thread takes one for a piece and gives
  // it back for the next, so the text's memory is that of a few pieces.
  size_t largest = 0;
  for (size_t k = 0; k < count; ++k)
    largest = std::max(largest, (k + 1 < count ? ACuts[k] : AText.size()) - (k == 0 ? 0 : ACuts[k - 1]));
  std::mutex placesLock;
  std::vector<std::unique_ptr<Char[]>> places;
  std::atomic<size_t> started{0};
  ForEachBlock(count, workers, [&](size_t k) {
    if (dropped.load(std::memory_order_relaxed)) return;
    started.fetch_add(1, std::memory_order_relaxed);
    // The first piece of the second round starts once the heaps and places
    // of the first have been made: the answer's writers are made from here.
    if (k == workers && workers > 1) HBDPrepareAnswerWriters();
    TPiece& p = pieces[k];
    tReadingPiece = true;
    std::unique_ptr<Char[]> place;
    try {
      {
        std::lock_guard<std::mutex> lock(ownLock);
        p.Parser = AMakeParser();
      }
      if (!p.Parser) throw TPieceAbandoned{};
      p.Report.Follows = k > 0;
      p.Parser->fPiece = &p.Report;
      const size_t from = k == 0 ? 0 : ACuts[k - 1], to = k + 1 < count ? ACuts[k] : AText.size();
      // Room at once for what the thread's heap holds: the packed rows it
      // keeps for the answer (about half a byte a character), beside other
      // threads those of its share, so that its heap does not grow while
      // the others' pages are made; on one processor those of one piece,
      // as the heap grows for the next ones without holding anyone up. The
      // same room for every piece: only a thread's first piece asks for it.
      ReserveThreadHeap(workers > 1 ? AText.size() / workers / 2 : largest / 2);
      StringView text;
      if (!ADeferred) {
        text = AText.substr(from, to - from);
      } else {
        {
          std::lock_guard<std::mutex> lock(placesLock);
          if (!places.empty()) {
            place = std::move(places.back());
            places.pop_back();
          }
        }
        if (!place) place = std::make_unique_for_overwrite<Char[]>(largest);
        if (!ADeferred->DecodeInto(from, to - from, place.get())) throw TPieceAbandoned{};
        text = StringView(place.get(), to - from);
      }
      p.Parser->ReadInPlace(text);
      p.Parser->FillBankStatement(p.Statement, ATrimZeroes, AUseBookDate, ownAccount);
      p.Read = !p.Report.Unsure && (k + 1 == count || p.Report.EndsAtMessageEnd) && p.Parser->Notices().empty();
    } catch (...) {
      p.Read = false;
    }
    tReadingPiece = false;
    // The parser goes with its piece, on the thread that made it.
    p.Parser.reset();
    // Where every piece is taken, no piece will take this place again: it
    // is freed here, by the thread that used it, not all at once by the
    // caller's thread after the reading.
    if (started.load(std::memory_order_relaxed) >= count) place.reset();
    if (place) {
      std::lock_guard<std::mutex> lock(placesLock);
      places.push_back(std::move(place));
    }
    if (!p.Read) dropped = true;
  });
  if (dropped) return false;
  // The statement's date is the first a piece set; its number the first
  // read, unless two statements following each other differ.
  int32_t lastNumber = -1;
  bool numberSet = false, dateSet = false;
  for (TPiece& p : pieces) {
    const TPieceReport& r = p.Report;
    if (r.DateSet && !dateSet) {
      ABankStatement.DocDate = p.Statement.DocDate;
      dateSet = true;
    }
    if (r.HasNumber) {
      if (r.FirstNumber != lastNumber && lastNumber != -1) {
        ABankStatement.ExternalNumber.clear();
        numberSet = true;
      }
      if (!numberSet) {
        ABankStatement.ExternalNumber = IntToStr(r.FirstNumber);
        numberSet = true;
      }
      // The piece's own number is empty when its statements differ.
      if (p.Statement.ExternalNumber.empty()) ABankStatement.ExternalNumber.clear();
      lastNumber = r.LastNumber;
    }
    ABankStatement.AppendRows(std::move(p.Statement));
  }
  return true;
}

// ---------------------------------------------------------------------------

void TZvCustomDelimitedMT940Parser::PrepareDetailsText(UnicodeString& AText) {
  // Only the joining of lines puts a line break into the details.
  if (fDetailsJoined && FindChar(AText, u'\r') != UnicodeString::npos)
    AText = StringReplace(AText, u"\r\n", u"", rfReplaceAll);
}

int TZvCustomSubFieldsMT940Parser::OtherItemCode(StringView AItem) { return TwoDigitsDef(AItem, 0, -1); }

void TZvCustomDelimitedMT940Parser::SplitDetailsText(const UnicodeString& AText, std::vector<StringView>& AList) {
  AList.clear();
  ForEachItem(AText, GetSubFieldDelimiter(), [&AList](StringView AItem) { AList.push_back(AItem); });
}

void TZvCustomDelimitedMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  SplitDetailsText(AText, fSubFields);
  if (!fSubFields.empty()) ParseSubFields(fSubFields);
}

void TZvCustomSubFieldsMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  if (fListDetailsFirst)
    TZvCustomDelimitedMT940Parser::ParseDetailsText(AText);
  else
    ParseItems(AText);
}

bool TZvCustomSubFieldsMT940Parser::ParseDetailsInPlace(StringView AText) {
  if (fListDetailsFirst) return false;
  ParseItems(AText);
  return true;
}

void TZvCustomSubFieldsMT940Parser::ParseItems(StringView AText) {
  ParseItemsWith(AText, [this](int ACode, StringView AText, TZvHBDTransactionType AType) {
    ParseSubFieldText(ACode, AText, AType);
  });
}

void TZvCustomSubFieldsMT940Parser::ParseSubFields(const std::vector<StringView>& AList) {
  const TZvHBDTransactionType type = GetTransactionType(AList[0]);
  const bool trim = TrimSubFields();
  auto step = [this](int ACode, StringView AText, TZvHBDTransactionType AType) {
    ParseSubFieldText(ACode, AText, AType);
  };
  for (size_t i = 1; i < AList.size(); ++i) StepItem(AList[i], type, trim, false, step);
  SubFieldsParsed(type);
}


void TZvCustomSubFieldsMT940Parser::ParseSubFieldText(int ACode, StringView AText, TZvHBDTransactionType ATransType) {
  fSubFieldText.assign(AText);
  ParseSubField(ACode, fSubFieldText, ATransType);
}

void TZvCustomSubFieldsMT940Parser::AddDescription(StringView AText, StringView AUnless) {
  if (AText.empty() || (!AUnless.empty() && AText == AUnless)) return;
  if (fDescription.empty()) {
    HBDSetText(fDescription, AText);
    return;
  }
  // A part of the description itself is copied before the description grows.
  const auto at = reinterpret_cast<uintptr_t>(AText.data()), own = reinterpret_cast<uintptr_t>(fDescription.data());
  if (at >= own && at < own + fDescription.size() * sizeof(Char)) {
    const UnicodeString copy(AText);
    fDescription.append(u", ").append(copy);
    return;
  }
  fDescription.append(u", ").append(AText);
}

void TZvCustomSubFieldsMT940Parser::AddDescriptionInPlace(StringView AText) {
  if (AText.empty() || AText == u".") return;
  if (!fDescriptionView.Set && fDescription.empty()) {
    fDescriptionView = AText;
    return;
  }
  // A second part: the description is made from here on.
  if (fDescriptionView.Set) {
    HBDSetText(fDescription, fDescriptionView.Text);
    fDescriptionView = TDetailView();
  }
  AddDescription(AText);
}

UnicodeString CFxMt940::GetVarSymbolFromText(StringView AText) {
  const StringView t = TrimView(AText);
  for (Char c : t)
    if (c < u'0' || c > u'9') return UnicodeString();
  return UnicodeString(t);
}
