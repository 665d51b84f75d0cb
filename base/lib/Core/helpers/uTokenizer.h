// The rule-based token stream. A descendant adds its rules in InitRules;
// the stream reads one token per step, the first rule that matches at the
// reading position winning, and keeps every token read in a chain of links.
#pragma once

#include <array>
#include <vector>

#include "iGenericsCollectionsFactory.h"
#include "iTokenizer.h"
#include "iZRLObjects.h"

template <class T>
struct IZvTokenizerRule : public virtual IInterface {
  static constexpr TGUID IID{0x62DD71B4, 0x46F9, 0x4745, {0x8D, 0xE9, 0x08, 0x56, 0x73, 0x11, 0x73, 0x96}};
  // Tries the rule at APos; on success APos moves behind the text taken.
  virtual bool Match(int32_t& APos) = 0;
  virtual T GetToken() = 0;
  // The text of the last successful Match.
  virtual UnicodeString GetValue() = 0;
};

template <class T>
struct IZvTokenizerChain : public virtual IInterface {
  static constexpr TGUID IID{0x43369B57, 0x1238, 0x49E6, {0x8C, 0xA3, 0xD9, 0xC1, 0x78, 0x6F, 0x3C, 0x98}};
  virtual IRef<IZvTokenizerToken<T>> GetToken() = 0;
  virtual IRef<IZvTokenizerChain<T>> GetNext() = 0;
  virtual void SetNext(const IRef<IZvTokenizerChain<T>>& AValue) = 0;
};

// For each ASCII character, the indices (in rule order) of the rules whose
// match can begin with it. Only a saving: a rule left out of a character's
// list must be unable to match there. A character above ASCII tries every
// rule (case-insensitive Unicode matching reaches some of them).
using TZvTokenizerFirstCharRules = std::array<std::vector<uint16_t>, 128>;

// Raises ENotMatched for the reading position APos (1-based) of AData,
// showing up to 15 characters on either side.
[[noreturn]] void ZvRaiseTokenizerNotMatched(const UnicodeString& AData, int32_t APos);

template <class T>
class TZvTokenizerToken : public TZRLInterfacedObject, public virtual IZvTokenizerToken<T> {
 public:
  TZvTokenizerToken(T AToken, UnicodeString AValue) : fToken(AToken), fValue(std::move(AValue)) {}
  T GetToken() override { return fToken; }
  const UnicodeString& GetValue() override { return fValue; }

 private:
  T fToken;
  UnicodeString fValue;
};

template <class T>
class TZvTokenizerChain : public TZRLInterfacedObject, public virtual IZvTokenizerChain<T> {
 public:
  explicit TZvTokenizerChain(IRef<IZvTokenizerToken<T>> AToken) : fToken(std::move(AToken)) {
    if (!fToken) throw ETokenizerChainNotAssignedToken(SZvTokenizerChainNotAssignedToken);
  }
  IRef<IZvTokenizerToken<T>> GetToken() override { return fToken; }
  IRef<IZvTokenizerChain<T>> GetNext() override { return fNext; }
  void SetNext(const IRef<IZvTokenizerChain<T>>& AValue) override { fNext = AValue; }

 private:
  IRef<IZvTokenizerToken<T>> fToken;
  IRef<IZvTokenizerChain<T>> fNext;
};

template <class T>
class TZvTokenizerRule : public TZRLInterfacedObject, public virtual IZvTokenizerRule<T> {
 public:
  explicit TZvTokenizerRule(T AToken) : fToken(AToken) {}
  T GetToken() override { return fToken; }

 protected:
  T fToken;
};

template <class T>
class TZvTokenizer : public TZRLInterfacedObject, public virtual IZvTokenizer<T> {
 public:
  using TRule = IZvTokenizerRule<T>;
  using TChain = IZvTokenizerChain<T>;

  // Descendants call Init from their own constructor, since the rules of a
  // descendant can only be added once it is constructed.
  TZvTokenizer() : fRules(CFxCollectionsFactory<IRef<TRule>>::NewList()) {}
  explicit TZvTokenizer(const UnicodeString& AData) : TZvTokenizer() { Init(AData); }

  ~TZvTokenizer() override {
    // One link at a time: each is dropped only after its successor has been
    // taken, so a long chain never releases itself recursively.
    fCurrent = nullptr;
    IRef<TChain> link = std::move(fFirst);
    while (link) link = link->GetNext();
  }

  void First() override {
    fCurrent = fFirst;
    fCurrentPos = 1;
  }

  void Next() override {
    if (!fCurrent) return;
    const int32_t length = static_cast<int32_t>(fCurrent->GetToken()->GetValue().size());
    IRef<TChain> following = fCurrent->GetNext();
    if (!following) {
      IRef<TChain> after = fCurrent;
      ReadToken(after);
      following = fCurrent->GetNext();
    }
    fCurrent = std::move(following);
    fCurrentPos += length;
  }

  IRef<IZvTokenizerToken<T>> GetCurrent() override {
    if (!fCurrent) throw ENilCurrent(SZvTokenizerNilCurrent);
    return fCurrent->GetToken();
  }
  bool Eof() override { return !fCurrent; }
  const UnicodeString& GetData() override { return fData; }
  int32_t GetPosition() override {
    return fFirst ? fCurrentPos : 0;
  }

 protected:
  void Init(const UnicodeString& AData) {
    fDataPos = 1;
    fData = AData;
    fRules->Clear();
    InitRules(AData);
    fRuleOrder.clear();
    for (int i = 0, n = fRules->GetCount(); i < n; ++i) fRuleOrder.push_back(fRules->GetItem(i).get());
    IRef<TChain> none;
    ReadToken(none);
    First();
  }

  virtual void InitRules(const UnicodeString& AData) {}
  virtual IRef<TChain> CreateChain(const IRef<IZvTokenizerToken<T>>& AToken) {
    return MakeObj<TZvTokenizerChain<T>>(AToken);
  }
  // Set in InitRules (or before Init); nil: every rule at every position.
  void SetFirstCharRules(const TZvTokenizerFirstCharRules* ARules) { fFirstCharRules = ARules; }
  void AddRule(const IRef<TRule>& ARule) {
    if (!ARule) throw ENilRule(SZvTokenizerNilRule);
    fRules->Add(ARule);
  }

  IRef<IZvList<IRef<TRule>>> fRules;
  IRef<TChain> fFirst;
  IRef<TChain> fCurrent;
  int32_t fDataPos = 1;
  UnicodeString fData;

 private:
  // Where the current token begins: GetPosition needs no walk along the
  // chain.
  int32_t fCurrentPos = 1;
  // The rules in their order, held by fRules: a token tries every rule, so
  // the walk takes no counted references.
  std::vector<TRule*> fRuleOrder;
  const TZvTokenizerFirstCharRules* fFirstCharRules = nullptr;

  // Reads one token and links it behind ALink (nil when nothing has been
  // read); ALink becomes the new link, or nil at the end of the text. The
  // position moves only once the token is in the chain, so a failure
  // leaves the stream as it was.
  void ReadToken(IRef<TChain>& ALink) {
    if (fDataPos > static_cast<int32_t>(fData.size())) {
      ALink = nullptr;
      return;
    }
    auto tried = [&](TRule* rule) {
      int32_t pos = fDataPos;
      if (!rule->Match(pos)) return false;
      IRef<TChain> link = AddToken(rule, ALink);
      fDataPos = pos;
      ALink = std::move(link);
      return true;
    };
    const Char c = fData[static_cast<size_t>(fDataPos) - 1];
    if (fFirstCharRules && c < 128) {
      for (uint16_t i : (*fFirstCharRules)[c])
        if (tried(fRuleOrder[i])) return;
    } else {
      for (TRule* rule : fRuleOrder)
        if (tried(rule)) return;
    }
    ZvRaiseTokenizerNotMatched(fData, fDataPos);
  }

  IRef<TChain> AddToken(TRule* ARule, const IRef<TChain>& AAfter) {
    if (!ARule) throw ENilRule(SZvTokenizerNilRule);
    UnicodeString value = ARule->GetValue();
    if (value.empty()) throw EEmptyValue(SZvTokenizerEmptyValue);
    IRef<TChain> link = CreateChain(MakeObj<TZvTokenizerToken<T>>(ARule->GetToken(), std::move(value)));
    if (fFirst) {
      if (!AAfter) throw ENilChain(SZvTokenizerNilChain);
      AAfter->SetNext(link);
    } else {
      fFirst = link;
    }
    return link;
  }
};
