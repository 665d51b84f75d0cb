// The regular-expression rule of the token stream: its own expression over
// the whole text, case-insensitive and anchored at the reading position, so
// look-behinds and word boundaries see the text before that position. The
// pattern is compiled once, at the first match.
#pragma once

#include <functional>

#include "uRegex.h"
#include "uTokenizer.h"

using TZvTokenizerCorrectValue = std::function<UnicodeString(const UnicodeString&)>;

template <class T>
class TZvRegExTokenizerRule : public TZvTokenizerRule<T> {
 public:
  TZvRegExTokenizerRule(const UnicodeString& AData, T AToken, const UnicodeString& ARegEx,
                        TZvTokenizerCorrectValue ACorrectValue = nullptr)
      : TZvRegExTokenizerRule(std::make_shared<const UnicodeString>(AData), AToken, ARegEx,
                              std::move(ACorrectValue)) {}
  // Over a text that the rules of one stream share; AWellFormed as in
  // TZvRegEx::SetSharedSubject.
  TZvRegExTokenizerRule(std::shared_ptr<const UnicodeString> AData, T AToken, const UnicodeString& ARegEx,
                        TZvTokenizerCorrectValue ACorrectValue = nullptr, int AWellFormed = -1)
      : TZvTokenizerRule<T>(AToken), fCorrectValue(std::move(ACorrectValue)) {
    fRegEx.SetOptions(PreOpt(preCaseLess) | PreOpt(preAnchored));
    fRegEx.SetRegEx(ARegEx);
    fRegEx.SetSharedSubject(std::move(AData), AWellFormed);
  }

  bool Match(int32_t& APos) override {
    fRegEx.SetStart(APos);
    fMatchedValue.clear();
    if (!fRegEx.MatchAgain()) return false;
    APos = fRegEx.Start();
    fMatchedValue = fRegEx.MatchedExpression();
    if (fCorrectValue) fMatchedValue = fCorrectValue(fMatchedValue);
    return true;
  }
  UnicodeString GetValue() override { return fMatchedValue; }

 private:
  TZvRegEx fRegEx;
  UnicodeString fMatchedValue;
  TZvTokenizerCorrectValue fCorrectValue;
};
