// Cuts a text into tokens at a set of delimiter words: each token is a
// delimiter (or nothing, at the start of the text) with the plain text that
// follows it up to the next delimiter. An escape character makes the
// delimiter right after it plain text; a phrase character encloses text in
// which delimiters are plain text. The full-text conditions split a user's
// search expression with it.
#pragma once

#include <vector>

#include "System.h"

// Delimiter index of a point: 0 or more a delimiter word of the sorted list;
// these two mark a plain boundary (start or end) and a phrase character.
inline constexpr int ZvDelimBoundary = -1;
inline constexpr int ZvDelimPhrase = -2;

struct TZvDelimPoint {
  int Position = 0;  // 1-based character position in the text
  int DelimIndex = ZvDelimBoundary;
};

class TZvDelimPointList {
 public:
  int Count() const { return static_cast<int>(fPoints.size()); }
  void AddValue(const TZvDelimPoint& AValue) { fPoints.push_back(AValue); }
  void InsertValue(int AIndex, const TZvDelimPoint& AValue);
  const TZvDelimPoint& Point(int AIndex) const;
  // An index outside the list fails an assertion.
  void DeleteAndFree(int AIndex);
  void Clear() { fPoints.clear(); }
  std::vector<TZvDelimPoint>& Points() { return fPoints; }

 private:
  std::vector<TZvDelimPoint> fPoints;
};

class TZvWordParser {
 public:
  // #0: none. Set before Parse.
  Char EscapeChar = 0;
  Char PhraseChar = 0;

  // A word delimits only when it is followed by a blank or ends the text
  // (unless it begins with a blank or an operator character); with
  // AWhiteSpaceBeforeWord it also needs a blank before it or the text's
  // start. A word already listed is not added again.
  void AddDelimWord(const UnicodeString& ADelimWord, bool AWhiteSpaceBeforeWord);
  void ClearDelimWords() { fDelimWords.clear(); }
  int DelimWordCount() const { return static_cast<int>(fDelimWords.size()); }

  // Finds the tokens and stands on the first.
  void Parse(const UnicodeString& AText);
  void First() { fPointPos = fPoints.Count() > 0 ? 0 : -1; }
  void Last() { fPointPos = fPoints.Count() - 1; }
  void Next() {
    if (!Eof()) ++fPointPos;
  }
  void Previous() {
    if (!Bof()) --fPointPos;
  }
  bool Bof() const { return fPointPos < 0; }
  // The last point, the end boundary, is never a token.
  bool Eof() const { return fPointPos >= fPoints.Count() - 1; }
  // The delimiter word of the current token; empty for none.
  UnicodeString GetToken() const;
  TZvDelimPoint GetTokenPos() const;
  // The plain text after the delimiter, without escape and phrase
  // characters.
  UnicodeString GetTokenText() const;

 private:
  struct TDelimWord {
    UnicodeString Word;
    bool WhiteBefore;
  };
  void FindOccurrences(const UnicodeString& AWord, int AIndex, bool AWhiteBefore, std::vector<TZvDelimPoint>& APoints);
  int WordLength(int AIndex) const;

  TZvDelimPointList fPoints;
  std::vector<TDelimWord> fDelimWords;
  std::vector<int> fEscPoss;  // sorted positions of characters to drop
  UnicodeString fText;
  int fPointPos = -1;
};
