#include "uCustomTokenizer.h"

TZvCustomTokenizer::TZvCustomTokenizer(const UnicodeString& AText) : fRegEx(new TZvRegEx) {
  fRegEx->SetOptions(PreOpt(preCaseLess) | PreOpt(preAnchored));
  fRegEx->SetSubject(AText);
  fText = AText;
}

TZvCustomTokenizer::~TZvCustomTokenizer() { delete fRegEx; }

int TZvCustomTokenizer::MatchToken() {
  for (size_t i = 0; i < fTokens.size(); ++i) {
    const UnicodeString& pattern = fTokens[i].RegEx;
    if (pattern.empty()) continue;
    int start = fRegEx->Start();
    fRegEx->SetRegEx(pattern);
    fRegEx->SetStart(start);
    if (fRegEx->MatchAgain()) return static_cast<int>(i);
  }
  if (fRegEx->Start() > static_cast<int>(fText.size())) return 0;
  return fTokens.empty() ? 0 : static_cast<int>(fTokens.size()) - 1;
}

int TZvCustomTokenizer::Next(UnicodeString& AValue) {
  AValue.clear();
  if (fReturnLastToken) {
    fReturnLastToken = false;
    AValue = fLastValue;
    return fLastToken;
  }
  int kind;
  do {
    kind = MatchToken();
  } while (IsSkippedToken(kind));
  if (fRegEx->FoundMatch()) AValue = fRegEx->MatchedExpression();
  fLastToken = kind;
  fLastValue = AValue;
  return kind;
}

void TZvCustomTokenizer::CheckNext(int AToken, UnicodeString& AValue) {
  if (Next(AValue) != AToken) UnexpectedToken(AToken);
}

void TZvCustomTokenizer::PushLastTokenBack() {
  ZRL_ASSERT(!fReturnLastToken);
  fReturnLastToken = true;
}

UnicodeString TZvCustomTokenizer::TokenName(int AToken) const {
  if (AToken < 0 || AToken >= static_cast<int>(fTokens.size())) return {};
  return fTokens[static_cast<size_t>(AToken)].Name;
}

void TZvCustomTokenizer::UnknownToken() const {
  throw EZvTokenError(Format(SZvTokenUnknown, {fLastValue, Line(), Column(), fText}));
}

void TZvCustomTokenizer::UnexpectedToken() const {
  throw EZvTokenError(Format(SZvTokenUnexpected, {TokenName(fLastToken), fLastValue, Line(), Column(), fText}));
}

void TZvCustomTokenizer::UnexpectedToken(int AExpectedToken) const {
  throw EZvTokenError(Format(SZvTokenUnexpectedExpected,
                             {TokenName(AExpectedToken), TokenName(fLastToken), fLastValue, Line(), Column(), fText}));
}

int TZvCustomTokenizer::Line() const {
  // 1-based positions i < current position with CR at i and LF at i + 1.
  const int pos = CurrentPosition(), len = static_cast<int>(fText.size());
  int line = 1;
  for (int i = 1; i < pos && i < len; ++i)
    if (fText[i - 1] == u'\r' && fText[i] == u'\n') ++line;
  return line;
}

int TZvCustomTokenizer::Column() const {
  const int s = CurrentPosition(), len = static_cast<int>(fText.size());
  for (int i = s; i >= 2; --i)
    if (i <= len && fText[i - 2] == u'\r' && fText[i - 1] == u'\n') return s - i;
  return s;
}

UnicodeString TZvCustomTokenizer::RemainingText() const {
  int from = fReturnLastToken ? ActualOffset() : CurrentPosition();
  if (from < 1) from = 1;
  if (from > static_cast<int>(fText.size())) return {};
  return fText.substr(static_cast<size_t>(from - 1));
}
