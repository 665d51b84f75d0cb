// SQL texts of the framework's dialect as tokens: the standard keywords and
// punctuation plus named parameters (":name"), brace macros ("{$x}", "{x}"),
// texts between percent signs and the dialect section markers. Every
// character of a text lands in some token (white space and comments too),
// so callers can rebuild the text or pick the tokens they need.
#pragma once

#include <optional>
#include <string_view>

#include "uRegExTokenizerRule.h"

class TStrings;

// The kinds, in this order: callers also compare ordinal ranges (every kind
// after zstSet is no keyword). No rule yields zstBegin.
enum TZvSqlToken : uint8_t {
  zstComment,
  zstSelect,
  zstInsert,
  zstUpdate,
  zstDelete,
  zstFrom,
  zstWhere,
  zstOrderBy,
  zstGroupBy,
  zstHaving,
  zstUnionAll,
  zstUnion,
  zstAs,
  zstJoin,
  zstLeft,
  zstFull,
  zstInner,
  zstOuter,
  zstOn,
  zstCase,
  zstWhen,
  zstThen,
  zstElse,
  zstEnd,
  zstNull,
  zstNot,
  zstAnd,
  zstOr,
  zstSet,
  zstLeftParen,
  zstRightParen,
  zstDot,
  zstComma,
  zstAsterisk,
  zstSlash,
  zstPlus,
  zstMinus,
  zstConcat,
  zstEqual,
  zstNotEqual,
  zstLessThan,
  zstGreaterThan,
  zstParameter,
  zstColon,
  zstReplacement1,
  zstReplacement2,
  zstReplacement3,
  zstSectionALL,
  zstSectionIB,
  zstSectionORA,
  zstSectionMS,
  zstLeftBrace,
  zstRightBrace,
  zstWhiteSpace,
  zstNumber,
  zstString,
  zstIdent,
  zstBegin,
  zstSetNoCountOn,
  zstLeftSquareBracket,
  zstRightSquareBracket,
  zstLineComment,
  zstSemicolon,
};
inline constexpr int ZvSqlTokenCount = zstSemicolon + 1;

using IZvSqlTokenizer = IZvTokenizer<TZvSqlToken>;
using IZvSqlTokenizerToken = IZvTokenizerToken<TZvSqlToken>;

struct TZvSqlRule {
  TZvSqlToken Token;
  const char16_t* RegEx;
  // The ASCII characters that can begin a match (letters in either case);
  // nullptr: any.
  const char* Start;
};
// The rules in the order they are tried: the first that matches wins.
extern const TZvSqlRule ZvSqlRules[62];

class TZvSqlTokenizer : public TZvTokenizer<TZvSqlToken> {
 public:
  using TZvSqlRegExTokenizerRule = TZvRegExTokenizerRule<TZvSqlToken>;

  // The first token is read at once; a text no rule recognises at its
  // start raises ENotMatched.
  // AStartSets false: every rule is tried at every position (the reference
  // against which the first-character lists are checked).
  explicit TZvSqlTokenizer(const UnicodeString& ASql, bool AStartSets = true) : fStartSets(AStartSets) { Init(ASql); }
  static IRef<IZvSqlTokenizer> New(const UnicodeString& ASql);

 protected:
  void InitRules(const UnicodeString& AData) override;

 private:
  bool fStartSets;
};

// A text as the databases read it (SQLite, Firebird, and the MSSQL and
// Oracle forms the framework writes), for the checks that decide what a
// user's or an author's SQL may do. Unlike TZvSqlTokenizer it knows none of
// the framework's own marks: "%" is an operator, and "{" or "}" cannot be
// placed. Every span the dialects read otherwise than each other is Bad, so
// a check that meets one refuses the text:
// - '...' with '' and "..." with "" (the same in every dialect);
// - [...] names (SQLite, MSSQL) holding no quote, parenthesis, bracket,
//   ";" or comment start (to Firebird a bracket is a subscript); a
//   backquote (SQLite's other name quote) is Bad;
// - words of ASCII letters, digits, "_", "@", "#", "$" and other
//   characters only when they are letters or digits;
// - q'<d>...<d>' literals (Firebird, Oracle) holding no apostrophe (to
//   SQLite they are a word and plain literals);
// - "--" comments up to a line feed and holding no lone carriage return;
//   "/* */" comments closed and holding no "/*" (MSSQL nests them);
// - unclosed literals, names and comments, control characters, "\", "{", "}".
enum class TZvSqlLexKind : uint8_t {
  Space,
  Comment,
  Word,     // a keyword or a plain name (also a parameter's "@x", "$x", "#x")
  Name,     // a quoted or bracketed name
  String,   // a literal, also N'...', X'...' and q'...'
  Number,
  LeftParen,
  RightParen,
  Comma,
  Dot,
  Semicolon,
  Operator,  // any other character the dialects place
  Bad,
};

struct TZvSqlLexToken {
  TZvSqlLexKind Kind;
  size_t Start;
  size_t Length;
};

// Reads without copying: the text must outlive the lexer. After a Bad
// token the lexer is at the end.
class TZvSqlLexer {
 public:
  explicit TZvSqlLexer(StringView AText) : fText(AText) {}
  // The next token; false at the end of the text.
  bool Next(TZvSqlLexToken& AToken);
  // A name's text without its quotes (doubled closing quotes made single),
  // any other token's text as written.
  UnicodeString Text(const TZvSqlLexToken& AToken) const;
  // Whether a Word token is the ASCII keyword (upper case), in any case.
  bool IsWord(const TZvSqlLexToken& AToken, std::string_view AUpper) const;

 private:
  size_t QuotedEnd(size_t AFrom, Char AClose, bool ADoubled) const;
  bool HarmlessName(size_t AFrom, size_t ATo) const;
  StringView fText;
  size_t fPos = 0;
};

// The text with every comment outside literals and names replaced by one
// space; nullopt when the lexer cannot place a part of it.
std::optional<UnicodeString> ZvSqlWithoutComments(StringView AText);

ZRL_DECLARE_EXCEPTION(EZvSqlError, Exception);

inline constexpr const char16_t* SZvSqlNotSelect = u"SQL dotaz není typu SELECT";
inline constexpr const char16_t* SZvSqlUnexpectedEnd = u"Neočekávaný konec dotazu";
// A text with a span the databases read otherwise than each other.
inline constexpr const char16_t* SZvSqlUnreadable = u"SQL dotaz nelze jednoznačně přečíst";

class CFxSql {
 public:
  CFxSql() = delete;
  // Whether the text, past leading block comments, begins with SELECT
  // (leading white space or a line comment makes it no SELECT).
  static bool IsSelect(const UnicodeString& AQuery);
  // Appends the name of each top-level select-list item (its alias, else
  // its last identifier outside parentheses, else the empty text).
  static void GetSelectFields(const UnicodeString& AQuery, TStrings* AFields);
  // Whether "alias." occurs in the text as a word of its own (also inside
  // strings and comments). The alias is matched literally.
  static bool IsTableAliasUsed(const UnicodeString& AAlias, const UnicodeString& ASql);
  // Whether the text can stand inside "(" ... ")" as one closed piece of a
  // condition: TZvSqlLexer reads it whole (no Bad span), its parentheses outside
  // literals never fall below zero and end at zero, and it holds no ";" and
  // no comment (nor the start of one) outside literals; outside parentheses
  // it holds no UNION, INTERSECT, EXCEPT or MINUS and at most one SELECT (a
  // stored query part is one SELECT; a condition holds its queries inside
  // parentheses).
  static bool IsFragment(const UnicodeString& AText);
};

// Whether a character continues a name or a number as the databases read
// it (the lexer's own rule): two such characters side by side are one token.
bool ZvSqlIsWordChar(Char AChar);

// A token's text as the SQL helpers compare it: trimmed, and a quoted
// identifier without its quotes (doubled quotes inside made single).
UnicodeString ZvSqlTokenText(TZvSqlToken AToken, const UnicodeString& AValue);
