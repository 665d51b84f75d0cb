// The lexer of Object Pascal sources: the script editors' parser reads the
// text token by token. A token keeps its text as written; keywords are told
// apart from identifiers case-insensitively, as the language does.
#pragma once

#include <cstdint>

#include "SysUtils.h"

enum TZvPasTokenKind : uint8_t {
  ptEnd,         // the end of the text
  ptIdentifier,  // a name that is no reserved word (directives such as forward are names)
  ptKeyword,     // a reserved word
  ptNumber,      // 12, 1.5e3, $FF
  ptString,      // 'text', #13, 'a'#10'b' (one token)
  ptSymbol,      // ( ) [ ] , ; : . .. := = <> < <= > >= + - * / ^ @
};

class TZvPasLexer {
 public:
  // The text is read from the start; it must outlive the lexer.
  explicit TZvPasLexer(StringView AText);

  // Moves to the next token, skipping blanks and comments.
  void Next();
  // The token after the current one, without moving.
  TZvPasTokenKind PeekKind();
  UnicodeString PeekText();

  TZvPasTokenKind Kind() const { return FKind; }
  // The token as written ("Begin", "'Lib.pas'").
  UnicodeString Text() const { return UnicodeString(FText.substr(FTokenStart, FTokenEnd - FTokenStart)); }
  // Upper-cased text of a keyword or identifier, to compare with a word.
  const UnicodeString& Upper() const { return FUpper; }
  // The current token is the given reserved word (upper case).
  bool IsKey(StringView AWord) const { return FKind == ptKeyword && FUpper == AWord; }
  // The current token is the given name or directive (upper case).
  bool IsName(StringView AWord) const { return FKind == ptIdentifier && FUpper == AWord; }
  bool IsSymbol(StringView ASymbol) const {
    return FKind == ptSymbol && StringView(FText.substr(FTokenStart, FTokenEnd - FTokenStart)) == ASymbol;
  }

  // 0-based line of the current token.
  int32_t LineNumber() const { return FLine; }
  // Offset in the text of the start of the current token's line.
  int32_t LinePos() const { return FLineStart; }
  // Offset in the text of the current token.
  int32_t TokenPos() const { return static_cast<int32_t>(FTokenStart); }
  // Offset just behind the current token: where reading goes on.
  int32_t RunPos() const { return static_cast<int32_t>(FTokenEnd); }

  static bool IsReservedWord(StringView AUpper);

 private:
  struct TScan {
    size_t Start = 0, End = 0;
    int32_t Line = 0, LineStart = 0;
    TZvPasTokenKind Kind = ptEnd;
  };
  // Reads the token that starts at or after APos (line state given).
  TScan Scan(size_t APos, int32_t ALine, int32_t ALineStart) const;
  void Take(const TScan& AScan);

  StringView FText;
  TZvPasTokenKind FKind = ptEnd;
  size_t FTokenStart = 0, FTokenEnd = 0;
  int32_t FLine = 0, FLineStart = 0;
  UnicodeString FUpper;
  // The scanned next token, valid while FPeeked.
  bool FPeeked = false;
  TScan FPeek;
};
