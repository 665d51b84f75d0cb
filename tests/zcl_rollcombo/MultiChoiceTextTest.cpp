// The multi-choice texts of rolls: items off the front, quoted items with
// commas and apostrophes, the dropped rest, and the compacted summary.
#include <gtest/gtest.h>

#include "iZALStrings.h"
#include "uRegex.h"

namespace {

TEST(MultiChoiceText, ItemsComeOffTheFront) {
  struct Case {
    const char16_t* Text;
    const char16_t* Item;
    const char16_t* Rest;
  } cases[] = {
      {u"ABC01,ABD02", u"ABC01", u"ABD02"},
      {u"ABD02", u"ABD02", u""},
      {u"'a,b',c", u"a,b", u"c"},
      {u"'it''s',x", u"it's", u"x"},
      {u" abc , def", u" abc ", u" def"},  // blanks round an unquoted item stay
      {u"abc,,,", u"abc", u""},            // a rest of commas only goes
      {u"abc, ' ,", u"abc", u""},          // blanks and apostrophes too
      {u"", u"", u""},
      {u"'", u"", u"'"},  // nothing to take: the text stays
      {u"'a,b', c", u"a,b", u" c"},
      {u"'it''s'", u"it's", u""},
      // An unclosed quote: the item after the apostrophe, the rest cut at
      // the end of the match (not counted from the first character).
      {u"'abc", u"abc", u""},
      {u"'abc,d", u"abc", u"d"},
  };
  TZvRegEx regEx;
  for (const Case& c : cases) {
    UnicodeString text = c.Text;
    EXPECT_EQ(ZALToken::GetTokenFromMultiChoiceText(text, &regEx), c.Item) << U8(c.Text);
    EXPECT_EQ(text, c.Rest) << U8(c.Text);
  }
  // Written by the quoting rule and read back, item by item.
  UnicodeString text = u"'x,y','O''Neil',plain";
  std::vector<UnicodeString> items;
  while (!text.empty()) items.push_back(ZALToken::GetTokenFromMultiChoiceText(text));
  EXPECT_EQ(items, (std::vector<UnicodeString>{u"x,y", u"O'Neil", u"plain"}));
}

TEST(MultiChoiceText, AnUnclosedQuoteOfAnyLengthIsReadWithoutBacktracking) {
  // Text from a roll: a quote never closed, with pairs inside, must not
  // make the search try every split of it.
  UnicodeString text = u"'" + UnicodeString(20000, u'a') + u"''" + UnicodeString(20000, u'b');
  UnicodeString item = ZALToken::GetTokenFromMultiChoiceText(text);
  EXPECT_EQ(item, UnicodeString(20000, u'a')) << "the unquoted run after the stray apostrophe";
  // The quote closed by the first apostrophe of the pair: the second
  // starts the rest.
  EXPECT_EQ(text, u"'" + UnicodeString(20000, u'b'));
  UnicodeString quote = u"'" + UnicodeString(5000, u'x');
  EXPECT_EQ(ZALToken::GetTokenFromMultiChoiceText(quote), UnicodeString(5000, u'x'));
  EXPECT_EQ(quote, u"");
}

TEST(MultiChoiceText, CompactingCountsEqualItemsInSortedOrder) {
  EXPECT_EQ(ZALToken::CompactTokenedMultiChoiceString(u"b,a,b,'c,d',a,A"), u"a(3); b(2); c,d");
  EXPECT_EQ(ZALToken::CompactTokenedMultiChoiceString(u"Alfa"), u"Alfa");
  EXPECT_EQ(ZALToken::CompactTokenedMultiChoiceString(u"  "), u"");
  // One apostrophe alone: nothing can be taken, the loop ends.
  EXPECT_EQ(ZALToken::CompactTokenedMultiChoiceString(u"'"), u"");
  EXPECT_EQ(ZALToken::CompactTokenedMultiChoiceString(u"Beta,Alpha,Beta"), u"Alpha; Beta(2)");
}

}  // namespace
