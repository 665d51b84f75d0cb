// The regular-expression tokenizer base.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "uCustomTokenizer.h"

namespace {

// Kinds: 0 end, 1 word, 2 digits, 3 line break, 4 catch-all.
class TTestTokenizer : public TZvCustomTokenizer {
 public:
  explicit TTestTokenizer(const UnicodeString& AText, std::vector<TZvTokenRec> ARows = DefaultRows())
      : TZvCustomTokenizer(AText) {
    // The order of the rows is the numbering of the kinds: Next returns the index of the row that
    // matched, so moving a row in a test's table changes the numbers that test expects.
    SetTokens(std::move(ARows));
  }
  static std::vector<TZvTokenRec> DefaultRows() {
    return {{u"end", u"$"}, {u"word", u"[a-z]+"}, {u"digits", u"\\d+"}, {u"break", u"\\r?\\n"}, {u"other", u""}};
  }
};

TEST(CustomTokenizer, FirstMatchingRowWinsGreedily) {
  // Both "d+" and "." match at the start. The earlier row gives kind 1 and takes both letters, so
  // the next read is already the end.
  TTestTokenizer t(u"dd", {{u"end", u""}, {u"d", u"d+"}, {u"any", u"."}, {u"other", u""}});
  UnicodeString v;
  EXPECT_EQ(t.Next(v), 1);
  EXPECT_EQ(S8(v), "dd");
  EXPECT_EQ(t.Next(v), 0);
  EXPECT_TRUE(v.empty());
}

TEST(CustomTokenizer, EndAndCatchAllDoNotMove) {
  UnicodeString v = u"x";
  TTestTokenizer empty(u"");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(empty.Next(v), 0);
    EXPECT_TRUE(v.empty());
  }
  // "$" never matches (no empty match): the end comes from the fall-back.
  TTestTokenizer t(u"ab?");
  EXPECT_EQ(t.Next(v), 1);
  // No row matches "?", so the catch-all answers with an empty value and the position stays put. A
  // loop that waits only for kind 0 would never leave this text.
  EXPECT_EQ(t.Next(v), 4);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(t.Next(v), 4);
  EXPECT_EQ(S8(t.RemainingText()), "?");
  EXPECT_RAISES(t.UnknownToken(), EZvTokenError, u"Neznámý symbol \"\" - řádek 1, sloupec 3\r\n\r\nab?");
}

TEST(CustomTokenizer, LineAndColumnCountOnlyCrLf) {
  UnicodeString v;
  TTestTokenizer t(u"ab\r\ncd");
  t.Next(v);
  t.Next(v);
  EXPECT_EQ(S8(v), "\r\n");
  EXPECT_EQ(t.Line(), 2);
  EXPECT_EQ(t.Column(), 1);
  t.Next(v);
  EXPECT_EQ(t.Line(), 2);
  EXPECT_EQ(t.Column(), 3);

  TTestTokenizer lf(u"ab\ncd");
  lf.Next(v);
  lf.Next(v);
  lf.Next(v);
  EXPECT_EQ(lf.Line(), 1);
  EXPECT_EQ(lf.Column(), 6);
}

TEST(CustomTokenizer, PushBackOnce) {
  UnicodeString a, b;
  TTestTokenizer t(u"ab 12");
  ASSERT_EQ(t.Next(a), 1);
  t.PushLastTokenBack();
  // Pushing back returns to the start of the token, so the remaining text includes "ab" again and
  // the next read repeats it.
  EXPECT_EQ(S8(t.RemainingText()), "ab 12");
  EXPECT_EQ(t.Next(b), 1);
  EXPECT_EQ(a, b);
  t.PushLastTokenBack();
  // Only one token can be given back between two reads. The refused second call leaves the first
  // push-back in force, as the read below shows.
  try {
    t.PushLastTokenBack();
    FAIL() << "expected an assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Assertion failure", 0), 0u);
  }
  EXPECT_EQ(t.Next(b), 1);
  EXPECT_EQ(S8(b), "ab");
}

TEST(CustomTokenizer, ErrorTexts) {
  UnicodeString v;
  TTestTokenizer t(u"ab\r\n12");
  t.Next(v);
  t.Next(v);
  t.Next(v);
  // The token has already been read, so the column in the message is the one after "12", not the
  // one where it starts.
  EXPECT_RAISES(t.UnexpectedToken(), EZvTokenError,
                u"Symbol \"digits\" s hodnotou \"12\" nebyl očekáván - řádek 2, sloupec 3.\r\n\r\nab\r\n12");
  TTestTokenizer c(u"ab");
  EXPECT_RAISES(c.CheckNext(2, v), EZvTokenError,
                u"Byl očekáván symbol \"digits\", ale byl vrácen symbol \"word\" s hodnotou \"ab\" - řádek 1, sloupec "
                u"3.\r\n\r\nab");
}

TEST(CustomTokenizer, SkippedKindsAreReadOver) {
  class TSkipBlanks : public TTestTokenizer {
   public:
    using TTestTokenizer::TTestTokenizer;
    // Kind 5 is the index of the "blank" row below. The two unnamed rows with empty patterns hold
    // places 3 and 4, which puts the catch-all at 6.
    bool IsSkippedToken(int AToken) const override { return AToken == 5; }
  };
  TSkipBlanks t(u"ab  12", {{u"end", u""}, {u"word", u"[a-z]+"}, {u"digits", u"\\d+"}, {u"", u""},
                            {u"", u""}, {u"blank", u" +"}, {u"other", u""}});
  UnicodeString v;
  EXPECT_EQ(t.Next(v), 1);
  EXPECT_EQ(t.Next(v), 2);
  EXPECT_EQ(S8(v), "12");
  // Counted from 1, the "1" of "12" is the fifth character: the offset is the start of the token
  // returned, after the skipped blanks.
  EXPECT_EQ(t.ActualOffset(), 5);
}

}  // namespace
