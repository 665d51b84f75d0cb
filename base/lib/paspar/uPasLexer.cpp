/*
 * Reads Pascal text as a chain of tokens without copying it: the constructor loads the first one,
 * and Next moves on from where the current token ends. Scan does the reading and changes no
 * member, so the same code serves Next and the one-token look-ahead. Take stores a scan as the
 * current token and tells reserved words from names. No token spans a line break, so the line
 * state of a token's start still holds at its end, where the next scan begins.
 */
#include "uPasLexer.h"

#include <algorithm>
#include <array>

namespace {

// Everything from 0x80 up counts as a letter, so accented names, and characters made of two
// surrogates, stay in one identifier.
bool IsIdentStart(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80; }
bool IsIdentChar(Char c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(Char c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Sorted, so a word is found by a binary search.
constexpr std::array<std::u16string_view, 63> kReserved = {
    u"AND",          u"ARRAY",       u"AS",             u"ASM",       u"BEGIN",     u"CASE",      u"CLASS",
    u"CONST",        u"CONSTRUCTOR", u"DESTRUCTOR",     u"DISPINTERFACE", u"DIV", u"DO",        u"DOWNTO",
    u"ELSE",         u"END",         u"EXCEPT",         u"EXPORTS",   u"FILE",      u"FINALIZATION", u"FINALLY",
    u"FOR",          u"FUNCTION",    u"GOTO",           u"IF",        u"IMPLEMENTATION", u"IN",  u"INHERITED",
    u"INITIALIZATION", u"INTERFACE",      u"IS",        u"LABEL",     u"LIBRARY",   u"MOD",
    u"NIL",          u"NOT",         u"OBJECT",         u"OF",        u"OR",        u"PACKED",       u"PROCEDURE",   u"PROGRAM",        u"PROPERTY",  u"RAISE",     u"RECORD",    u"REPEAT",
    u"RESOURCESTRING", u"SET",       u"SHL",            u"SHR",       u"STRING",    u"THEN",      u"THREADVAR",
    u"TO",           u"TRY",         u"TYPE",           u"UNIT",      u"UNTIL",     u"USES",      u"VAR",
    u"WHILE",        u"WITH",        u"XOR"};

static_assert(std::is_sorted(kReserved.begin(), kReserved.end()), "the reserved words are searched by halves");

}  // namespace

// The table holds upper-case words only, so the caller must upper-case first: "begin" as written
// would not be found.
bool TZvPasLexer::IsReservedWord(StringView AUpper) {
  return std::binary_search(kReserved.begin(), kReserved.end(), AUpper);
}

TZvPasLexer::TZvPasLexer(StringView AText) : FText(AText) {
  Take(Scan(0, 0, 0));
}

TZvPasLexer::TScan TZvPasLexer::Scan(size_t APos, int32_t ALine, int32_t ALineStart) const {
  const size_t n = FText.size();
  size_t p = APos;
  int32_t line = ALine, lineStart = ALineStart;
  // Takes the index of a line-end character, updates the line state and returns the index behind
  // the whole break. For CR LF at 10 and 11 it returns 12, and the line number rises by one, not
  // two.
  auto newLine = [&](size_t at) {
    // CR LF, a lone CR and a lone LF each end one line.
    if (FText[at] == u'\r' && at + 1 < n && FText[at + 1] == u'\n') ++at;
    ++line;
    lineStart = static_cast<int32_t>(at + 1);
    return at + 1;
  };
  // Blanks and comments; an unclosed comment runs to the end of the text.
  for (;;) {
    if (p >= n) break;
    Char c = FText[p];
    if (c == u'\r' || c == u'\n') {
      p = newLine(p);
    } else if (c <= u' ') {
      ++p;
    } else if (c == u'{') {
      ++p;
      while (p < n && FText[p] != u'}') p = (FText[p] == u'\r' || FText[p] == u'\n') ? newLine(p) : p + 1;
      if (p < n) ++p;
    } else if (c == u'(' && p + 1 < n && FText[p + 1] == u'*') {
      // Both opening characters are passed before the search, so in "(*)" the star cannot also
      // serve as the start of the closing pair.
      p += 2;
      while (p < n && !(FText[p] == u'*' && p + 1 < n && FText[p + 1] == u')'))
        p = (FText[p] == u'\r' || FText[p] == u'\n') ? newLine(p) : p + 1;
      // For an unclosed comment p already equals n, and the minimum keeps it from running past the
      // text.
      p = std::min(n, p + 2);
    } else if (c == u'/' && p + 1 < n && FText[p + 1] == u'/') {
      while (p < n && FText[p] != u'\r' && FText[p] != u'\n') ++p;
    } else {
      break;
    }
  }
  TScan s;
  s.Start = p;
  s.Line = line;
  s.LineStart = lineStart;
  if (p >= n) {
    // The end is an empty token at the text's length, so its text is empty and its offsets stay
    // within range.
    s.Start = s.End = n;
    s.Kind = ptEnd;
    return s;
  }
  Char c = FText[p];
  if (IsIdentStart(c)) {
    while (p < n && IsIdentChar(FText[p])) ++p;
    s.Kind = ptIdentifier;  // told from keywords by Take
  } else if (IsDigit(c) || (c == u'$' && p + 1 < n && IsHexDigit(FText[p + 1]))) {
    if (c == u'$') {
      ++p;
      while (p < n && IsHexDigit(FText[p])) ++p;
    } else {
      while (p < n && IsDigit(FText[p])) ++p;
      // "1..5" is a range, not a real number.
      if (p + 1 < n && FText[p] == u'.' && IsDigit(FText[p + 1])) {
        ++p;
        while (p < n && IsDigit(FText[p])) ++p;
      }
      if (p < n && (FText[p] == u'e' || FText[p] == u'E')) {
        // q looks ahead without committing. "1.5e3" becomes one number, while in "2e+" no digit
        // follows, so the number stays "2" and the "e" starts the next token.
        size_t q = p + 1;
        if (q < n && (FText[q] == u'+' || FText[q] == u'-')) ++q;
        if (q < n && IsDigit(FText[q])) {
          p = q;
          while (p < n && IsDigit(FText[p])) ++p;
        }
      }
    }
    s.Kind = ptNumber;
  } else if (c == u'\'' || c == u'#') {
    // Quoted pieces and character codes next to each other form one string.
    while (p < n && (FText[p] == u'\'' || FText[p] == u'#')) {
      if (FText[p] == u'\'') {
        ++p;
        for (;;) {
          if (p >= n || FText[p] == u'\r' || FText[p] == u'\n') break;  // unclosed: ends at the line
          if (FText[p] == u'\'') {
            // A doubled quote stands for a quote inside the string: 'it''s' goes on past the pair
            // and ends at the last quote.
            if (p + 1 < n && FText[p + 1] == u'\'') {
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          ++p;
        }
      } else {
        ++p;
        if (p < n && FText[p] == u'$') {
          ++p;
          while (p < n && IsHexDigit(FText[p])) ++p;
        } else {
          while (p < n && IsDigit(FText[p])) ++p;
        }
      }
    }
    s.Kind = ptString;
  } else {
    static constexpr std::u16string_view kTwo[] = {u"..", u":=", u"<>", u"<=", u">=", u"(.", u".)"};
    // A symbol takes one character unless a listed pair starts here. At the last character substr
    // gives a single one, which matches no pair. "1..5" thus yields "1", ".." and "5".
    size_t len = 1;
    for (auto t : kTwo)
      if (FText.substr(p, 2) == t) len = 2;
    p += len;
    s.Kind = ptSymbol;
  }
  s.End = p;
  return s;
}

void TZvPasLexer::Take(const TScan& AScan) {
  FKind = AScan.Kind;
  FTokenStart = AScan.Start;
  FTokenEnd = AScan.End;
  FLine = AScan.Line;
  FLineStart = AScan.LineStart;
  // Cleared for each token, so a number or symbol never carries the word of the token before it.
  FUpper.clear();
  if (FKind == ptIdentifier) {
    FUpper = UpperCase(FText.substr(FTokenStart, FTokenEnd - FTokenStart));
    if (IsReservedWord(FUpper)) FKind = ptKeyword;
  }
}

void TZvPasLexer::Next() {
  // A peeked token was already scanned from the current end, so it is taken over instead of being
  // read a second time.
  if (FPeeked) {
    FPeeked = false;
    Take(FPeek);
    return;
  }
  // The end stays the end.
  if (FKind == ptEnd) return;
  Take(Scan(FTokenEnd, FLine, FLineStart));
}

TZvPasTokenKind TZvPasLexer::PeekKind() {
  if (!FPeeked) {
    FPeek = FKind == ptEnd ? TScan{FTokenEnd, FTokenEnd, FLine, FLineStart, ptEnd} : Scan(FTokenEnd, FLine, FLineStart);
    FPeeked = true;
  }
  // The stored scan keeps ptIdentifier and only the answer says keyword, because Take does its own
  // sorting when the token becomes current.
  if (FPeek.Kind == ptIdentifier && IsReservedWord(UpperCase(FText.substr(FPeek.Start, FPeek.End - FPeek.Start))))
    return ptKeyword;
  return FPeek.Kind;
}

UnicodeString TZvPasLexer::PeekText() {
  // Called for its effect: it fills FPeek. The text comes back as written, so a caller comparing
  // it with a word must upper-case it.
  PeekKind();
  return UnicodeString(FText.substr(FPeek.Start, FPeek.End - FPeek.Start));
}
