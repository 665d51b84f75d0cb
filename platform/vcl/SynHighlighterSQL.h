// The editor pack's SQL highlighter: key words, data types and built-in
// functions of the chosen dialect, identifiers, quoted identifiers,
// parameters (":name"), numbers, strings, line and block comments (a block
// comment carries over to the following lines) and one-character symbols,
// so that every bracket is a token of its own.
#pragma once

#include <unordered_set>

#include "SynEditHighlighter.h"

enum TSQLDialect { sqlStandard, sqlInterbase6, sqlSQLite };

class TSynSQLSyn : public TSynCustomHighlighter {
 public:
  explicit TSynSQLSyn(TComponent* AOwner);

  TSQLDialect SQLDialect() const { return fDialect; }
  void SetSQLDialect(TSQLDialect AValue);

  void Next() override;
  TSynHighlighterAttributes* GetTokenAttribute() override { return fTokenAttri; }
  TSynHighlighterAttributes* GetDefaultAttribute(int AIndex) override;
  int GetRange() const override { return fRange; }
  void SetRange(int AValue) override { fRange = AValue; }
  void ResetRange() override { fRange = 0; }
  // Whether the word (any case) is a key word of the dialect.
  bool IsKeyword(const UnicodeString& AWord) const;

  TSynHighlighterAttributes* CommentAttri() const { return fComment; }
  TSynHighlighterAttributes* DataTypeAttri() const { return fDataType; }
  TSynHighlighterAttributes* DelimitedAttri() const { return fDelimited; }
  TSynHighlighterAttributes* FunctionAttri() const { return fFunction; }
  TSynHighlighterAttributes* IdentifierAttri() const { return fIdentifier; }
  TSynHighlighterAttributes* KeyAttri() const { return fKey; }
  TSynHighlighterAttributes* NumberAttri() const { return fNumber; }
  TSynHighlighterAttributes* SpaceAttri() const { return fSpace; }
  TSynHighlighterAttributes* StringAttri() const { return fString; }
  TSynHighlighterAttributes* SymbolAttri() const { return fSymbol; }
  TSynHighlighterAttributes* VariableAttri() const { return fVariable; }

 private:
  void LoadWords();
  void ScanBlockComment();
  TSQLDialect fDialect = sqlStandard;
  int fRange = 0;  // 1 inside a block comment
  TSynHighlighterAttributes* fTokenAttri = nullptr;
  TSynHighlighterAttributes *fComment, *fDataType, *fDelimited, *fFunction, *fIdentifier, *fKey, *fNumber,
      *fSpace, *fString, *fSymbol, *fVariable;
  std::unordered_set<UnicodeString> fKeywords, fDataTypes, fFunctions;
};
