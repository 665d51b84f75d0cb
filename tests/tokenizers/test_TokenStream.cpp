// The rule-based token stream.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "uRegExTokenizerRule.h"

namespace {

enum TKind : uint8_t { kWord, kDigits, kOther };

// A stream whose rules are given as rows of kind and pattern, tried in the order of the rows. The
// optional correction may change the matched text before it becomes the token's value.
class TTestStream : public TZvTokenizer<TKind> {
 public:
  using TRows = std::vector<std::pair<TKind, UnicodeString>>;
  TTestStream(const UnicodeString& AData, TRows ARows, TZvTokenizerCorrectValue ACorrect = nullptr)
      : fRows(std::move(ARows)), fCorrect(std::move(ACorrect)) {
    // Init reaches the InitRules override, which needs fRows and fCorrect, so it is called here,
    // once both members are built. It also reads the first token, which is why a text that is
    // wrong from its first character already fails in the constructor.
    Init(AData);
  }

 protected:
  void InitRules(const UnicodeString& AData) override {
    // Each rule gets the whole text and not just the rest of it, so a pattern can look at what
    // stands before the current position.
    for (auto& r : fRows) AddRule(MakeObj<TZvRegExTokenizerRule<TKind>>(AData, r.first, r.second, fCorrect));
  }

 private:
  TRows fRows;
  TZvTokenizerCorrectValue fCorrect;
};

// The digit pattern has no repeat, so "12" gives two tokens. No row accepts "?", which the tests
// below use to stop the reading.
const TTestStream::TRows kRows = {{kWord, u"[a-z]+"}, {kDigits, u"\\d"}, {kOther, u"[ ,]"}};

TEST(TokenStream, PositionsOfTheTokens) {
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(u"ab12", kRows);
  std::vector<int> positions;
  std::vector<TKind> kinds;
  for (; !t->Eof(); t->Next()) {
    positions.push_back(t->GetPosition());
    kinds.push_back(t->GetCurrent()->GetToken());
  }
  EXPECT_EQ(positions, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(kinds, (std::vector<TKind>{kWord, kDigits, kDigits}));
  // At the end the position is one past the last character, 4 + 1 here. A further Next is allowed
  // and changes nothing about Eof.
  EXPECT_EQ(t->GetPosition(), 5);
  t->Next();
  EXPECT_TRUE(t->Eof());
}

TEST(TokenStream, NilRuleAndTokenlessLink) {
  struct TNilRule : TZvTokenizer<TKind> {
    // The nil rule is refused while Init runs, so the exception comes out of the constructor and
    // MakeObj never returns an object.
    TNilRule() { Init(u"a"); }
    void InitRules(const UnicodeString&) override { AddRule(nullptr); }
  };
  EXPECT_RAISES(MakeObj<TNilRule>(), ENilRule, u"Pravidlo nemůže být nil.");
  EXPECT_RAISES(MakeObj<TZvTokenizerChain<TKind>>(nullptr), ETokenizerChainNotAssignedToken,
                u"Parametr AToken musí být vyplněn.");
}

TEST(TokenStream, EmptyText) {
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(u"", kRows);
  EXPECT_TRUE(t->Eof());
  // With no token ever read the position is 0, unlike the end of a text that was read, which is
  // its length plus 1.
  EXPECT_EQ(t->GetPosition(), 0);
  EXPECT_RAISES(t->GetCurrent(), ENilCurrent, u"Aktuální pozice není definována");
}

TEST(TokenStream, FirstRuleWinsAndBoundariesSeeTheTextBefore) {
  // SET before SET NOCOUNT ON: the shorter rule takes the word.
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(
      u"SET NOCOUNT ON", TTestStream::TRows{{kWord, u"\\bSET\\b"}, {kDigits, u"SET\\s+NOCOUNT\\s+ON"}, {kOther, u"."}});
  EXPECT_EQ(S8(t->GetCurrent()->GetValue()), "SET");
  EXPECT_EQ(t->GetCurrent()->GetToken(), kWord);
  // "x" after "a" is no word start; the look-behind sees the "a" as well.
  IRef<IZvTokenizer<TKind>> b = MakeObj<TTestStream>(
      u"ax", TTestStream::TRows{{kWord, u"\\bx"}, {kDigits, u"(?<!a)x"}, {kOther, u"."}});
  // The first token is "a", taken by the "." row. At "x" both earlier rows fail because of that
  // "a", and "." takes it again.
  b->Next();
  EXPECT_EQ(b->GetCurrent()->GetToken(), kOther);
}

TEST(TokenStream, NotMatchedShowsWhereReadingStopped) {
  EXPECT_RAISES(MakeObj<TTestStream>(u"?", kRows), ENotMatched, u"Data nebyla rozpoznána žádným pravidlem. Část dat: ^^^?");
  // The message shows at most 15 characters on each side of the mark. Here only the 4 of "abcd"
  // stand before it, while the part after it is cut at "r".
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(u"abcd?efghijklmnopqrstuvwxyz", kRows);
  // The word abcd is current; reading "?" fails.
  EXPECT_RAISES(t->Next(), ENotMatched, u"Data nebyla rozpoznána žádným pravidlem. Část dat: abcd^^^?efghijklmnopqr");
  // The stream is as it was.
  EXPECT_EQ(S8(t->GetCurrent()->GetValue()), "abcd");
  EXPECT_EQ(t->GetPosition(), 1);

  UnicodeString long30 = u"abcdefghijklmnopqrstuvwxyzabc?defghijklmnopqrstuvwxyz";
  try {
    IRef<IZvTokenizer<TKind>> s = MakeObj<TTestStream>(long30, TTestStream::TRows{{kWord, u"[a-z]"}});
    // The constructor reads the first of the 29 letters and 28 calls read the others, so the 29th
    // call meets the "?" and throws before the loop ends.
    for (int i = 0; i < 30; ++i) s->Next();
    FAIL();
  } catch (const ENotMatched& e) {
    // Characters 15 to 29, the mark, 30 to 44.
    EXPECT_EQ(S8(e.Message()), "Data nebyla rozpoznána žádným pravidlem. Část dat: opqrstuvwxyzabc^^^?defghijklmnopq");
  }
}

TEST(TokenStream, EmptyCorrectionIsRefused) {
  // Turns the value "b" into an empty one and leaves any other value alone, so a test can choose
  // which token fails.
  auto blank = [](const UnicodeString& v) { return v == u"b" ? UnicodeString() : v; };
  EXPECT_RAISES(MakeObj<TTestStream>(u"b", TTestStream::TRows{{kWord, u"."}}, blank), EEmptyValue,
                u"Value nemůže být prázdný řetězec.");
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(u"ab", TTestStream::TRows{{kWord, u"."}}, blank);
  EXPECT_THROW(t->Next(), EEmptyValue);
  // The failed read moved nothing: "a" is still current, and trying again meets the same "b".
  EXPECT_EQ(S8(t->GetCurrent()->GetValue()), "a");
  EXPECT_THROW(t->Next(), EEmptyValue);  // still on the same text
}

TEST(TokenStream, FirstThenNextWalksTheTokensRead) {
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(u"ab 1 cd", kRows);
  std::vector<std::string> seen;
  for (; !t->Eof(); t->Next()) seen.push_back(S8(t->GetCurrent()->GetValue()));
  // First goes back to the first token, and Next then gives the same tokens with the same
  // positions as the first pass.
  t->First();
  std::vector<std::string> again;
  std::vector<int> positions;
  for (; !t->Eof(); t->Next()) {
    again.push_back(S8(t->GetCurrent()->GetValue()));
    positions.push_back(t->GetPosition());
  }
  EXPECT_EQ(again, seen);
  EXPECT_EQ(positions, (std::vector<int>{1, 3, 4, 5, 6}));
  // Half-way back, then on past the tokens read so far.
  t->First();
  t->Next();
  EXPECT_EQ(t->GetPosition(), 3);
  EXPECT_EQ(t->GetCurrent()->GetToken(), kOther);
}

TEST(TokenStream, LongChainIsReleasedLinkByLink) {
  // A million links: a recursive release would overflow the stack.
  UnicodeString text(1'000'000, u'7');
  IRef<IZvTokenizer<TKind>> t = MakeObj<TTestStream>(text, TTestStream::TRows{{kDigits, u"\\d"}});
  int n = 0;
  for (; !t->Eof(); t->Next()) ++n;
  EXPECT_EQ(n, 1'000'000);
  // Dropping the only reference here makes the release of the whole stream part of the test.
  t = nullptr;
}

}  // namespace
