// Base of the framework's small hand-driven scanners (the HTML scanners,
// the date-time format scanner). A descendant fills the token table; the
// base walks the text with one regular-expression object.
//
// A kind is an index into the table. Kind 0 is the end of the text and the
// last kind is the catch-all answered where no row matches inside the text;
// neither moves the position. Matching is case-insensitive and anchored at
// the current position, and never accepts an empty match, so a row that can
// only match the empty text (such as "$") never matches.
#pragma once

#include <vector>

#include "uRegex.h"

struct TZvTokenRec {
  UnicodeString Name;   // display name, used in error messages
  UnicodeString RegEx;  // an empty pattern is never tried
};

ZRL_DECLARE_EXCEPTION(EZvTokenError, Exception);

inline constexpr const char16_t* SZvTokenUnexpectedExpected =
    u"Byl očekáván symbol \"%s\", ale byl vrácen symbol \"%s\" s hodnotou \"%s\" - řádek %d, sloupec %d.\r\n\r\n%s";
inline constexpr const char16_t* SZvTokenUnknown = u"Neznámý symbol \"%s\" - řádek %d, sloupec %d\r\n\r\n%s";
inline constexpr const char16_t* SZvTokenUnexpected =
    u"Symbol \"%s\" s hodnotou \"%s\" nebyl očekáván - řádek %d, sloupec %d.\r\n\r\n%s";

class TZvCustomTokenizer : public TObject {
 public:
  explicit TZvCustomTokenizer(const UnicodeString& AText);
  ~TZvCustomTokenizer() override;
  TZvCustomTokenizer(const TZvCustomTokenizer&) = delete;
  TZvCustomTokenizer& operator=(const TZvCustomTokenizer&) = delete;

  // The next token's kind and text (empty for the end and the catch-all).
  int Next(UnicodeString& AValue);
  // Next, raising through UnexpectedToken(AToken) when the kind differs.
  void CheckNext(int AToken, UnicodeString& AValue);
  // The following Next answers the last token once more; a second push
  // before that Next is an internal error.
  void PushLastTokenBack();

  [[noreturn]] void UnknownToken() const;
  [[noreturn]] void UnexpectedToken() const;
  [[noreturn]] void UnexpectedToken(int AExpectedToken) const;

  // Of the current position; only the pair CR LF ends a line.
  int Line() const;
  int Column() const;
  const UnicodeString& Text() const { return fText; }
  // 1-based position where the last match began.
  int ActualOffset() const { return fRegEx->MatchedOffset(); }
  UnicodeString RemainingText() const;

  virtual bool IsSkippedToken(int AToken) const { return false; }
  virtual TZvPerlRegExOption GetDefaultOptions() const { return PreOpt(preCaseLess) | PreOpt(preAnchored); }

  // Descendants read the groups of the last match here.
  TZvRegEx* RegEx() const { return fRegEx; }

 protected:
  // The descendant's table, in the order of its kind enumeration.
  void SetTokens(std::vector<TZvTokenRec> ATokens) { fTokens = std::move(ATokens); }
  const std::vector<TZvTokenRec>& Tokens() const { return fTokens; }
  int CurrentPosition() const { return fRegEx->Start(); }

  TZvRegEx* fRegEx;
  UnicodeString fText;
  int fBracketLevel = 0;
  int fLastToken = 0;
  UnicodeString fLastValue;
  bool fReturnLastToken = false;
  std::vector<TZvTokenRec> fTokens;

 private:
  int MatchToken();
  UnicodeString TokenName(int AToken) const;
};
