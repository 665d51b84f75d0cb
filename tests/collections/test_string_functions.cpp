/*
 * Checks string helpers that return or read collections: compacting repeated tokens into counts,
 * splitting into a list, and joining lists or sets. Expected texts pin down blanks, case and empty
 * items.
 */
#include "CollectionsTestSupport.h"
#include "iZRLStrings.h"
#include "uGenericsSpecializedCollections.h"

TEST(StringFunctionsOverCollections, CompactTokenedString) {
  struct {
    const char16_t* In;
    const char16_t* Out;
  } cases[] = {
      {u"b;a,b", u"a; b(2)"},
      {u"", u""},
      {u"   ", u""},
      {u"b; b,b", u" b; b(2)"},  // tokens are not trimmed
      {u"x,X;y", u"x(2); y"},     // equal as the list compares: case-insensitive
      {u"\u010Dap;cap;dub", u"cap; \u010Dap; dub"},  // Czech collation: c < č < d
  };
  for (auto& c : cases) EXPECT_EQ(S8(ZRLToken::CompactTokenedString(c.In)), S8(c.Out)) << S8(c.In);
}

TEST(StringFunctionsOverCollections, SplitIntoANewList) {
  auto l = ZRLString::Split(u"a;;b;", u";");
  // The empty piece between two delimiters is kept, but a delimiter at the very end adds no empty
  // item.
  EXPECT_EQ(l->ToArray(), (std::vector<UnicodeString>{u"a", u"", u"b"}));
  EXPECT_EQ(ZRLString::Split(u"", u";")->GetCount(), 0);
}

TEST(StringFunctionsOverCollections, JoinListsAndSets) {
  auto l = CFxCollectionsFactory<UnicodeString>::NewList();
  l->AddRange({u"x", u"y"});
  EXPECT_EQ(ZRLString::Join(l, u",", true), u"'x','y'");
  EXPECT_EQ(ZRLString::Join(l, u",", false), u"x,y");
  // The delimiter is left out while the text built so far is blank.
  l->Insert(0, u" ");
  // After the first item the text is just a blank, so no comma precedes "x"; by "y" it no longer
  // is.
  EXPECT_EQ(ZRLString::Join(l, u",", false), u" x,y");

  auto s = CFxHashSetFactory<UnicodeString>::New(0);
  EXPECT_EQ(ZRLString::Join(s, u", ", nullptr), u"");
  s->Add(u"");
  s->Add(u"q");
  auto joined = ZRLString::Join(s, u"|", [](const UnicodeString& v) { return u"<" + v + u">"; });
  // Sets have no fixed order, so either one is accepted.
  EXPECT_TRUE(joined == u"<>|<q>" || joined == u"<q>|<>") << S8(joined);
}
