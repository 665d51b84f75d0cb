// The word parser: delimiters, their blank rules, escapes and phrases.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "uWordParser.h"

namespace {

using TWordTokens = std::vector<std::pair<std::string, std::string>>;

// Splits texts with TZvWordParser and compares the result as pairs of the delimiter before a word
// and the word itself. WordTokens parses a text and walks it to the end, and AndParser supplies
// the delimiters most tests share. A word with no delimiter before it has an empty first part, and
// two delimiters in a row give an empty word between them.
TWordTokens WordTokens(TZvWordParser& AParser, const UnicodeString& AText) {
  TWordTokens r;
  AParser.Parse(AText);
  for (; !AParser.Eof(); AParser.Next()) r.emplace_back(S8(AParser.GetToken()), S8(AParser.GetTokenText()));
  return r;
}

TZvWordParser AndParser() {
  TZvWordParser p;
  // With true the delimiter counts only as a word of its own, so ANDERSON and xAND stay whole; the
  // bracket, added with false, splits (a with no blank around it.
  p.AddDelimWord(u"AND", true);
  p.AddDelimWord(u"(", false);
  p.AddDelimWord(u" ", false);
  p.AddDelimWord(u"AND", false);  // listed already: ignored
  return p;
}

TEST(DynSqlWordParser, DelimitersAndTheirBlankRules) {
  struct {
    const char16_t* Text;
    TWordTokens Tokens;
  } cases[] = {
      {u"a AND b", {{"", "a"}, {" ", ""}, {"AND", ""}, {" ", "b"}}},
      {u"ANDERSON", {{"", "ANDERSON"}}},
      {u"xAND y", {{"", "xAND"}, {" ", "y"}}},
      {u"(a", {{"(", "a"}}},
      {u"a AND", {{"", "a"}, {" ", ""}, {"AND", ""}}},
      {u"", {{"", ""}}},
  };
  TZvWordParser p = AndParser();
  EXPECT_EQ(p.DelimWordCount(), 3);
  for (const auto& c : cases) EXPECT_EQ(WordTokens(p, c.Text), c.Tokens) << S8(c.Text);
}

TEST(DynSqlWordParser, PhrasesAndEscapes) {
  TZvWordParser p = AndParser();
  p.PhraseChar = u'\'';
  EXPECT_EQ(WordTokens(p, u"x 'a AND (b' y"), (TWordTokens{{"", "x"}, {" ", "a AND (b"}, {" ", "y"}}));
  // An unterminated phrase takes the rest of the text, end boundary included.
  EXPECT_EQ(WordTokens(p, u"x 'a b"), (TWordTokens{{"", "x"}}));

  TZvWordParser e = AndParser();
  e.EscapeChar = u'\\';
  EXPECT_EQ(WordTokens(e, u"a\\ b c"), (TWordTokens{{"", "a b"}, {" ", "c"}}));
  // The escape takes the delimiter role from the whole word AND, which becomes the text after the
  // blank.
  EXPECT_EQ(WordTokens(e, u"a \\AND b"), (TWordTokens{{"", "a"}, {" ", "AND"}, {" ", "b"}}));
  // The invisible dot-above mark never belongs to a word.
  EXPECT_EQ(WordTokens(e, u"a\u02D9b"), (TWordTokens{{"", "ab"}}));
}

TEST(DynSqlWordParser, Navigation) {
  TZvWordParser p = AndParser();
  p.Parse(u"a b");
  // Parse stops on the first word, not on the start boundary before it.
  EXPECT_FALSE(p.Bof());
  p.Last();
  EXPECT_TRUE(p.Eof());
  EXPECT_EQ(p.GetToken(), u"");
  EXPECT_EQ(p.GetTokenText(), u"");
  // Positions count from 1 and the end boundary lies one past the last character, so three
  // characters give 4.
  EXPECT_EQ(p.GetTokenPos().Position, 4);
  EXPECT_EQ(p.GetTokenPos().DelimIndex, ZvDelimBoundary);
  p.Previous();
  EXPECT_EQ(p.GetToken(), u" ");
  EXPECT_EQ(p.GetTokenText(), u"b");
  p.Previous();
  // From b, one step back reaches a and this one the start boundary, which has no text.
  p.Previous();
  EXPECT_TRUE(p.Bof());
  EXPECT_EQ(p.GetTokenText(), u"");

  TZvDelimPointList l;
  l.AddValue({5, 0});
  l.InsertValue(0, {1, -1});
  // The insert at index 0 moved the point at position 5 to index 1.
  EXPECT_EQ(l.Point(1).Position, 5);
  l.DeleteAndFree(0);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_THROW(l.DeleteAndFree(3), EAssertionFailed);
}

}  // namespace
