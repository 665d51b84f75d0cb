// The regular-expression rule of the token stream: its own expression over
// the whole text, case-insensitive and anchored at the reading position, so
// look-behinds and word boundaries see the text before that position. The
// pattern is compiled once, at the first match.
#pragma once

#include <bitset>
#include <functional>

#include "uRegex.h"
#include "uTokenizer.h"

using TZvTokenizerCorrectValue = std::function<UnicodeString(const UnicodeString&)>;

// The ASCII characters with which a rule's match can begin. A rule is not
// tried at an ASCII character outside its set (a character above ASCII is
// always tried: case-insensitive Unicode matching reaches some of them).
// Only a saving: the set must hold every character that can begin a match.
using TZvTokenizerStartSet = std::bitset<128>;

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

  // Without a set every position is tried.
  void SetStartSet(const TZvTokenizerStartSet* AStart) { fStartSet = AStart; }

  bool Match(int32_t& APos) override {
    if (fStartSet) {
      const UnicodeString& text = fRegEx.Subject();
      if (APos >= 1 && static_cast<size_t>(APos) <= text.size()) {
        Char c = text[static_cast<size_t>(APos) - 1];
        if (c < 128 && !(*fStartSet)[c]) {
          fMatchedValue.clear();
          return false;
        }
      }
    }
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
  const TZvTokenizerStartSet* fStartSet = nullptr;
};
