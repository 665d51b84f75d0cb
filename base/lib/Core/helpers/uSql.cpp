/*
 * Reads SQL in two separate ways. TZvSqlTokenizer cuts the framework's own dialect into tokens by
 * trying the expressions of ZvSqlRules in table order, and IsSelect and GetSelectFields walk that
 * stream one token at a time. TZvSqlLexer is a hand-written scanner over the caller's text that
 * yields spans instead of copies and gives up with one Bad token on what it cannot place;
 * ZvSqlWithoutComments and IsFragment ask it for tokens until the text ends or such a token
 * refuses it. The two share no state, so a change to the rules of one does not reach the other.
 */
#include "uSql.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstring>

#include "StringList.h"

// A quoted text is a run of plain characters and doubled quotes, each taken
// whole: nested repeats would try every split of an unterminated text, which
// grows exponentially with its length.
const TZvSqlRule ZvSqlRules[62] = {
    {zstComment, uR"(/\*(?:.|\n|\r)*?\*/)", "/"},
    {zstSelect, uR"(\bSELECT\b)", "s"},
    {zstInsert, uR"(\bINSERT\b)", "i"},
    {zstUpdate, uR"(\bUPDATE\b)", "u"},
    {zstDelete, uR"(\bDELETE\b)", "d"},
    {zstFrom, uR"(\bFROM\b)", "f"},
    {zstWhere, uR"(\bWHERE\b)", "w"},
    {zstOrderBy, uR"(\bORDER\s+BY\b)", "o"},
    {zstGroupBy, uR"(\bGROUP\s+BY\b)", "g"},
    {zstHaving, uR"(\bHAVING\b)", "h"},
    {zstUnionAll, uR"(\bUNION\s+ALL\b)", "u"},
    {zstUnion, uR"(\bUNION\b)", "u"},
    {zstAs, uR"(\bAS\b)", "a"},
    {zstJoin, uR"(\bJOIN\b)", "j"},
    {zstLeft, uR"(\bLEFT\b)", "l"},
    {zstFull, uR"(\bFULL\b)", "f"},
    {zstInner, uR"(\bINNER\b)", "i"},
    {zstOuter, uR"(\bOUTER\b)", "o"},
    {zstOn, uR"(\bON\b)", "o"},
    {zstCase, uR"(\bCASE\b)", "c"},
    {zstWhen, uR"(\bWHEN\b)", "w"},
    {zstThen, uR"(\bTHEN\b)", "t"},
    {zstElse, uR"(\bELSE\b)", "e"},
    {zstEnd, uR"(\bEND(?!\$)\b)", "e"},
    {zstNull, uR"(\bNULL\b)", "n"},
    {zstNot, uR"(\bNOT\b)", "n"},
    {zstAnd, uR"(\bAND\b)", "a"},
    {zstOr, uR"(\bOR\b)", "o"},
    {zstSetNoCountOn, uR"(\bSET\s+NOCOUNT\s+ON\b)", "s"},
    {zstSet, uR"(\bSET\b)", "s"},
    {zstLeftParen, uR"(\()", "("},
    {zstRightParen, uR"(\))", ")"},
    {zstDot, uR"(\.)", "."},
    {zstComma, uR"(,)", ","},
    {zstSemicolon, uR"(;)", ";"},
    {zstAsterisk, uR"(\*)", "*"},
    {zstSlash, uR"(/)", "/"},
    {zstPlus, uR"(\+)", "+"},
    {zstLineComment, uR"(\-\-[^\n]*(?:\n|$))", "-"},
    {zstMinus, uR"(-)", "-"},
    {zstConcat, uR"(\|\|)", "|"},
    {zstEqual, uR"(=)", "="},
    {zstNotEqual, uR"(<>|!=)", "<!"},
    {zstLessThan, uR"(<)", "<"},
    {zstGreaterThan, uR"(>)", ">"},
    {zstLeftSquareBracket, uR"(\[)", "["},
    {zstRightSquareBracket, uR"(\])", "]"},
    {zstParameter, uR"(\:(?:"(?:[^"]++|"")*"|[_a-z][_a-z0-9$]*))", ":"},
    {zstColon, uR"(\:)", ":"},
    {zstReplacement1, uR"(\{\$.+?\})", "{"},
    {zstReplacement2, uR"((?<!@)\{.+?\})", "{"},
    {zstReplacement3, uR"(%.+?%)", "%"},
    {zstSectionALL, uR"(#ALL)", "#"},
    {zstSectionIB, uR"(#IB)", "#"},
    {zstSectionORA, uR"(#ORA)", "#"},
    {zstSectionMS, uR"(#MS)", "#"},
    {zstLeftBrace, uR"(\{)", "{"},
    {zstRightBrace, uR"(\})", "}"},
    {zstWhiteSpace, uR"(\s*)", "\t\n\v\f\r "},
    {zstNumber, uR"(\d+(?:\.\d+)?)", "0123456789"},
    {zstString, uR"('(?:[^']++|'')*')", "'"},
    {zstIdent, uR"((?:"(?:[^"]++|"")*"|[_a-z@#][_a-z0-9$@#]*))", "\"_@#abcdefghijklmnopqrstuvwxyz"},
};

IRef<IZvSqlTokenizer> TZvSqlTokenizer::New(const UnicodeString& ASql) { return MakeObj<TZvSqlTokenizer>(ASql); }

// Adds the rules in the order of ZvSqlRules, because the first-character table stores indices into
// that array and the stream uses them as indices into its own rule list. A rule added before the
// loop would shift every index.
void TZvSqlTokenizer::InitRules(const UnicodeString& AData) {
  TZvTokenizer<TZvSqlToken>::InitRules(AData);
  // One copy of the text for every rule of the stream.
  auto text = std::make_shared<const UnicodeString>(AData);
  // Checked once here and handed to every rule, since all of them run over the same text.
  const int wellFormed = TZvRegEx::IsWellFormed(AData) ? 1 : 0;
  for (const TZvSqlRule& r : ZvSqlRules)
    AddRule(MakeObj<TZvSqlRegExTokenizerRule>(text, r.Token, r.RegEx, nullptr, wellFormed));
  // Built at the first call and shared by all tokenizers; being static, it outlives each stream
  // that keeps a pointer to it.
  static const TZvTokenizerFirstCharRules firstChars = [] {
    TZvTokenizerFirstCharRules table;
    // Going through the rules in ascending order keeps each character's list in rule order, so the
    // first match still wins: "U" gets the rules for UPDATE, UNION ALL, UNION and identifiers, in
    // that order.
    for (uint16_t i = 0; i < std::size(ZvSqlRules); ++i) {
      const char* start = ZvSqlRules[i].Start;
      for (int c = 0; c < 128; ++c) {
        // The Start strings hold lower-case letters only, so an upper-case character is looked up
        // by its small form.
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // strchr also finds the terminating zero, so without the test for c != 0 the zero
        // character would be listed for every rule.
        if (!start || (c != 0 && std::strchr(start, lower))) table[static_cast<size_t>(c)].push_back(i);
      }
    }
    return table;
  }();
  if (fStartSets) SetFirstCharRules(&firstChars);
}

UnicodeString ZvSqlTokenText(TZvSqlToken AToken, const UnicodeString& AValue) {
  UnicodeString v = Trim(AValue);
  // The length test keeps a lone quote, which is both first and last character, from being taken
  // for a quoted name and making the size below wrap around.
  if (AToken == zstIdent && v.size() >= 2 && v.front() == u'"' && v.back() == u'"') {
    UnicodeString r;
    r.reserve(v.size() - 2);
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      r += v[i];
      // Steps over the second quote of a pair: "a""b" becomes a"b. The bound i + 2 leaves the
      // closing quote out of the pairing.
      if (v[i] == u'"' && i + 2 < v.size() && v[i + 1] == u'"') ++i;
    }
    return r;
  }
  return v;
}

namespace {
// A template so that it takes both the plain tokenizer object and the interface. It stops at white
// space, which is a token of its own.
template <class S>
void SkipLeadingComments(S& ATokenizer) {
  while (!ATokenizer.Eof() && ATokenizer.GetCurrent()->GetToken() == zstComment) ATokenizer.Next();
}
}  // namespace

bool CFxSql::IsSelect(const UnicodeString& AQuery) {
  // A plain object: nothing takes a counted reference to it.
  TZvSqlTokenizer t(AQuery);
  SkipLeadingComments(t);
  return !t.Eof() && t.GetCurrent()->GetToken() == zstSelect;
}


namespace {
// Past ASCII only letters and digits: SQLite takes any character into a
// name, MSSQL only letters, Firebird none unquoted; a no-break space or a
// Greek question mark is a name to one and a separator to another.
bool LexWordStart(Char c) {
  if (c < 0x80)
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'@' || c == u'#' || c == u'$';
  // Half of a surrogate pair cannot be classified alone, so letters outside the basic plane are no
  // word characters and Next makes them Bad.
  return !U16_IS_SURROGATE(c) && u_isalpha(c);
}
bool LexWordChar(Char c) {
  if (c < 0x80) return LexWordStart(c) || (c >= u'0' && c <= u'9');
  return !U16_IS_SURROGATE(c) && u_isalnum(c);
}
bool LexDigit(Char c) { return c >= u'0' && c <= u'9'; }
bool LexSpace(Char c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
// Operators are taken one character at a time: "<=" comes out as two tokens, and ":name" as an
// Operator followed by a Word.
bool LexOperator(Char c) {
  switch (c) {
    case u'+': case u'-': case u'*': case u'/': case u'%': case u'<': case u'>': case u'=': case u'!':
    case u'|': case u'&': case u'~': case u'^': case u'?': case u':':
      return true;
    default:
      return false;
  }
}
// Folds ASCII only, so no other letter can turn into part of a keyword.
Char LexUpper(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - u'a' + u'A') : c; }
// The closing delimiter of a q'...' literal.
Char LexQClose(Char c) {
  switch (c) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    case u'<': return u'>';
    default: return c;
  }
}
}  // namespace

bool ZvSqlIsWordChar(Char AChar) { return LexWordChar(AChar); }

// AFrom is the first character behind the opening delimiter; the result is the index behind the
// closing one, or npos when there is none. For 'a''b' from 1, the pair at 2 and 3 is skipped and
// the quote at 5 gives 6.
size_t TZvSqlLexer::QuotedEnd(size_t AFrom, Char AClose, bool ADoubled) const {
  for (size_t i = AFrom; i < fText.size(); ++i) {
    if (fText[i] != AClose) continue;
    if (ADoubled && i + 1 < fText.size() && fText[i + 1] == AClose) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return StringView::npos;
}

// Checks the half-open range between the brackets. The look-ahead stops at ATo, so the closing
// bracket is never read as part of the name: [a-b] passes, [a--b] does not.
bool TZvSqlLexer::HarmlessName(size_t AFrom, size_t ATo) const {
  for (size_t i = AFrom; i < ATo; ++i) {
    const Char c = fText[i];
    const Char next = i + 1 < ATo ? fText[i + 1] : Char(0);
    switch (c) {
      case u'\'': case u'"': case u'`': case u'(': case u')': case u'[': case u';': case u'{': case u'}': case u'\\':
        return false;
      case u'-':
        if (next == u'-') return false;
        break;
      case u'/':
        if (next == u'*') return false;
        break;
      default:
        if (c < 0x20) return false;
        break;
    }
  }
  return true;
}

// Tokens lie side by side and hold at least one character, so a loop over Next ends, and without a
// Bad token their spans add up to the whole text.
bool TZvSqlLexer::Next(TZvSqlLexToken& AToken) {
  const size_t n = fText.size();
  if (fPos >= n) return false;
  const size_t at = fPos;
  const Char c = fText[at];
  // Zero at the end of the text, so the two-character tests below need no bound check.
  const Char next = at + 1 < n ? fText[at + 1] : Char(0);
  TZvSqlLexKind kind = TZvSqlLexKind::Operator;
  size_t end = at + 1;
  // Takes the whole rest of the text, because after a span of uncertain length no later position
  // can be trusted as a token start.
  auto bad = [&] {
    kind = TZvSqlLexKind::Bad;
    end = n;
  };
  if (LexSpace(c)) {
    kind = TZvSqlLexKind::Space;
    while (end < n && LexSpace(fText[end])) ++end;
  } else if (c == u'-' && next == u'-') {
    kind = TZvSqlLexKind::Comment;
    end = at + 2;
    while (end < n && fText[end] != u'\n') {
      // A carriage return alone ends the comment to some readers only.
      if (fText[end] == u'\r' && !(end + 1 < n && fText[end + 1] == u'\n')) {
        bad();
        break;
      }
      ++end;
    }
    if (kind != TZvSqlLexKind::Bad && end < n) ++end;
  } else if (c == u'/' && next == u'*') {
    kind = TZvSqlLexKind::Comment;
    const size_t close = fText.find(u"*/", at + 2);
    const size_t nested = fText.find(u"/*", at + 2);
    if (close == StringView::npos || nested < close) bad();
    else end = close + 2;
  } else if (c == u'\'') {
    kind = TZvSqlLexKind::String;
    end = QuotedEnd(at + 1, u'\'', true);
    if (end == StringView::npos) bad();
  } else if (c == u'"' || c == u'[') {
    kind = TZvSqlLexKind::Name;
    const Char close = c == u'[' ? u']' : c;
    end = QuotedEnd(at + 1, close, true);
    // The npos test must come first, as end - 1 is the index of the closing bracket only when one
    // was found.
    if (end == StringView::npos || (c != u'"' && !HarmlessName(at + 1, end - 1))) bad();
  } else if (LexDigit(c) || (c == u'.' && LexDigit(next))) {
    kind = TZvSqlLexKind::Number;
    auto digits = [&](bool AHex) {
      while (end < n && (LexDigit(fText[end]) ||
                         (AHex && LexUpper(fText[end]) >= u'A' && LexUpper(fText[end]) <= u'F')))
        ++end;
    };
    if (c == u'0' && LexUpper(next) == u'X') {
      end = at + 2;
      digits(true);
    } else {
      digits(false);
      if (end < n && fText[end] == u'.') {
        ++end;
        digits(false);
      }
      if (end < n && LexUpper(fText[end]) == u'E') {
        // Looks ahead without moving end: "1e-5" is one number, while in "1e" the end stays before
        // the "e", which the word-character test below then makes Bad.
        size_t e = end + 1;
        if (e < n && (fText[e] == u'+' || fText[e] == u'-')) ++e;
        if (e < n && LexDigit(fText[e])) {
          end = e;
          digits(false);
        }
      }
    }
    // "1UNION" is a number and a keyword to MSSQL, an error to SQLite.
    if (end < n && LexWordChar(fText[end])) bad();
  } else if (LexWordStart(c)) {
    kind = TZvSqlLexKind::Word;
    while (end < n && LexWordChar(fText[end])) ++end;
    // Only an apostrophe directly behind the word can make it a literal's prefix; after any other
    // word it starts a String token of its own.
    if (end < n && fText[end] == u'\'') {
      const size_t len = end - at;
      const bool q = (len == 1 && LexUpper(c) == u'Q') ||
                     (len == 2 && LexUpper(c) == u'N' && LexUpper(fText[at + 1]) == u'Q');
      if (q) {
        // Firebird and Oracle read one literal up to the closing delimiter
        // and an apostrophe; SQLite and MSSQL a word and plain literals. With
        // no apostrophe inside, both readings end the same.
        kind = TZvSqlLexKind::String;
        if (end + 1 >= n) {
          bad();
        } else {
          // The delimiter stands at end + 1 and the content starts at end + 2. In q'[ab]' end is
          // 1, the scan stops at the "]" at 5, and the token ends at 7.
          const Char close = LexQClose(fText[end + 1]);
          size_t i = end + 2;
          while (i + 1 < n && !(fText[i] == close && fText[i + 1] == u'\'')) ++i;
          if (i + 1 >= n || fText.substr(end + 2, i - end - 2).find(u'\'') != StringView::npos || LexSpace(fText[end + 1]))
            bad();
          else
            end = i + 2;
        }
      } else if (len == 1 && (LexUpper(c) == u'N' || LexUpper(c) == u'X')) {
        // N'...', X'...': a prefix and a plain literal, as every dialect reads it.
        const size_t close = QuotedEnd(end + 1, u'\'', true);
        if (close == StringView::npos) bad();
        else {
          kind = TZvSqlLexKind::String;
          end = close;
        }
      }
    }
  } else if (c == u'(') {
    kind = TZvSqlLexKind::LeftParen;
  } else if (c == u')') {
    kind = TZvSqlLexKind::RightParen;
  } else if (c == u',') {
    kind = TZvSqlLexKind::Comma;
  } else if (c == u'.') {
    kind = TZvSqlLexKind::Dot;
  } else if (c == u';') {
    kind = TZvSqlLexKind::Semicolon;
  } else if (!LexOperator(c)) {
    bad();
  }
  AToken = {kind, at, end - at};
  fPos = end;
  return true;
}

// The token must come from a lexer over the same text, since it holds positions only. The closing
// quote is read from the span itself, so [a]]b] gives a]b.
UnicodeString TZvSqlLexer::Text(const TZvSqlLexToken& AToken) const {
  const StringView v = fText.substr(AToken.Start, AToken.Length);
  if (AToken.Kind != TZvSqlLexKind::Name || v.size() < 2) return UnicodeString(v);
  const Char close = v.back();
  UnicodeString r;
  r.reserve(v.size() - 2);
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    r += v[i];
    if (v[i] == close && i + 2 < v.size() && v[i + 1] == close) ++i;
  }
  return r;
}

// Only the text is folded, so AUpper must be given in capitals. A quoted "select" is a Name and
// never counts as the keyword.
bool TZvSqlLexer::IsWord(const TZvSqlLexToken& AToken, std::string_view AUpper) const {
  if (AToken.Kind != TZvSqlLexKind::Word || AToken.Length != AUpper.size()) return false;
  for (size_t i = 0; i < AUpper.size(); ++i)
    if (LexUpper(fText[AToken.Start + i]) != static_cast<Char>(AUpper[i])) return false;
  return true;
}

std::optional<UnicodeString> ZvSqlWithoutComments(StringView AText) {
  TZvSqlLexer lex(AText);
  UnicodeString r;
  r.reserve(AText.size());
  for (TZvSqlLexToken t; lex.Next(t);) {
    if (t.Kind == TZvSqlLexKind::Bad) return std::nullopt;
    if (t.Kind == TZvSqlLexKind::Comment) r += u' ';
    else r.append(AText.substr(t.Start, t.Length));
  }
  return r;
}

// An empty text passes, as nothing in it is refused and the depth stays zero.
bool CFxSql::IsFragment(const UnicodeString& AText) {
  TZvSqlLexer lex(AText);
  int depth = 0;
  int topSelects = 0;
  for (TZvSqlLexToken t; lex.Next(t);) {
    switch (t.Kind) {
      case TZvSqlLexKind::Operator:
        // The end of a comment the statement around might have begun.
        if (AText[t.Start] == u'*' && t.Start + 1 < AText.size() && AText[t.Start + 1] == u'/') return false;
        break;
      case TZvSqlLexKind::LeftParen: ++depth; break;
      case TZvSqlLexKind::RightParen:
        // Checked at each step, not just at the end: "a) OR (b" has as many opening as closing
        // parentheses, yet would close the one put around it.
        if (--depth < 0) return false;
        break;
      case TZvSqlLexKind::Semicolon:
      case TZvSqlLexKind::Comment:
      case TZvSqlLexKind::Bad: return false;
      case TZvSqlLexKind::Word:
        // Inside parentheses queries are free: "id IN (SELECT a FROM x UNION SELECT b FROM y)"
        // passes.
        if (depth > 0) break;
        // Outside parentheses a set operator or a second query would answer
        // another query's rows as the statement's own (MINUS is Oracle's
        // EXCEPT).
        if (lex.IsWord(t, "UNION") || lex.IsWord(t, "INTERSECT") || lex.IsWord(t, "EXCEPT") ||
            lex.IsWord(t, "MINUS"))
          return false;
        if (lex.IsWord(t, "SELECT") && ++topSelects > 1) return false;
        break;
      default: break;
    }
  }
  return depth == 0;
}

// Keeps the last identifier seen at depth zero and adds it at each top-level comma and at FROM.
// "SELECT a.id, COUNT(x) AS n FROM t" adds id and n; without the alias the second would be COUNT.
void CFxSql::GetSelectFields(const UnicodeString& AQuery, TStrings* AFields) {
  ZRL_ASSERT(AFields);
  if (!IsSelect(AQuery)) throw EZvSqlError(SZvSqlNotSelect);
  IRef<IZvSqlTokenizer> t = TZvSqlTokenizer::New(AQuery);
  SkipLeadingComments(*t);
  int depth = 0;
  UnicodeString last;
  for (; !t->Eof(); t->Next()) {
    IRef<IZvSqlTokenizerToken> tok = t->GetCurrent();
    switch (tok->GetToken()) {
      case zstLeftParen:
        ++depth;
        break;
      case zstRightParen:
        --depth;
        break;
      case zstIdent:
        if (depth == 0) last = ZvSqlTokenText(zstIdent, tok->GetValue());
        break;
      case zstComma:
        if (depth == 0) {
          AFields->Add(last);
          last.clear();
        }
        break;
      case zstFrom:
        // A FROM inside parentheses belongs to a subquery or a function's arguments and does not
        // end the list.
        if (depth == 0) {
          AFields->Add(last);
          return;
        }
        break;
      default:
        break;
    }
  }
  // Reached when no top-level FROM follows, as in "SELECT 1". Names added at earlier commas stay
  // in AFields.
  throw EZvSqlError(SZvSqlUnexpectedEnd);
}

bool CFxSql::IsTableAliasUsed(const UnicodeString& AAlias, const UnicodeString& ASql) {
  // The alias is escaped: whatever it holds, it can only stand for itself.
  TZvRegEx re;
  re.SetOptions(PreOpt(preCaseLess));
  // The leading boundary keeps a longer name from matching: alias "t" is found in "T.id" but not
  // in "at.id".
  re.SetRegEx(u"\\b" + TZvRegEx::EscapeRegExChars(AAlias) + u"\\.");
  re.SetSubject(ASql);
  return re.Match();
}
