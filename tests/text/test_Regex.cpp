#include "TestSupport.h"
#include "uRegex.h"

namespace {

UnicodeString ReplaceOnce(const UnicodeString& subject, const UnicodeString& pattern, const UnicodeString& repl) {
  TZvRegEx re;
  re.SetSubject(subject);
  re.SetRegEx(pattern);
  re.SetReplacement(repl);
  EXPECT_TRUE(re.Match());
  return re.Replace();
}

TEST(TZvRegEx, ReplacementExpansion) {
  struct Case {
    const char16_t *repl, *expect;
  };
  const Case cases[] = {
      {u"$2 $1", u"world hello"},
      {u"\\U1", u"HELLO"},
      {u"\\F2", u"World"},
      {u"\\u2x", u"WORLDx"},
      {u"$$1", u"$1"},
      {u"\\$1", u"$1"},
      {u"\\\\", u"\\"},
      {u"${2}", u"world"},
      {u"$9", u""},
      {u"$12", u"hello2"},  // two digits only while the number is a group
      {u"[$&]", u"[hello world]"},
      {u"$+", u"world"},
      {u"\\2-\\1", u"world-hello"},
      {u"a$", u"a$"},  // a lone trailing "$" or "\" stays
      {u"a\\", u"a\\"},
      {u"\\Ux", u"\\Ux"},  // a case mode needs a group number
      {u"${x", u"${x"},
      {u"\\gx", u"\\gx"},
      {u"\\g<nope>!", u"!"},  // an unknown name vanishes
      {u"$_", u"hello world"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(S8(ReplaceOnce(u"hello world", u"(\\w+) (\\w+)", c.repl)), S8(c.expect)) << S8(c.repl);

  EXPECT_EQ(S8(ReplaceOnce(u"jan novák", u"(?<name>\\w+) (?<sur>\\w+)", u"\\g<sur>, ${name}")), "novák, jan");
  EXPECT_EQ(S8(ReplaceOnce(u"ŽLUŤOUČKÝ KŮŇ", u"(.+)", u"\\I1")), "Žluťoučký Kůň");
  EXPECT_EQ(S8(ReplaceOnce(u"o'neil-smith", u"(.+)", u"\\I1")), "O'neil-Smith");
  EXPECT_EQ(S8(ReplaceOnce(u"x", u"(x)", u"\\L1\\U1")), "xX");
}

TEST(TZvRegEx, SurroundingTextAndSubjectUpdate) {
  TZvRegEx re;
  re.SetSubject(u"abc");
  re.SetRegEx(u"b");
  re.SetReplacement(u"<$`|$'>");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(S8(re.Replace()), "<a|c>");
  EXPECT_EQ(S8(re.Subject()), "a<a|c>c");
  EXPECT_FALSE(re.FoundMatch());
  EXPECT_EQ(re.Start(), 7);
}

TEST(TZvRegEx, MatchPositionsAndEmptyMatches) {
  TZvRegEx re;
  re.SetSubject(u"bab");
  re.SetRegEx(u"a*");  // an empty string is never a match
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(re.MatchedOffset(), 2);
  EXPECT_EQ(re.MatchedLength(), 1);

  re.SetSubject(u"x ab cd");
  re.SetRegEx(u"[a-z]{2}");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(re.MatchedOffset(), 3);
  EXPECT_EQ(re.Start(), 5);
  ASSERT_TRUE(re.MatchAgain());
  EXPECT_EQ(S8(re.MatchedExpression()), "cd");
  EXPECT_FALSE(re.MatchAgain());
  EXPECT_FALSE(re.FoundMatch());

  // Unicode: \w knows Czech letters; a character beyond the BMP is one.
  re.SetSubject(u"cena 12 Kč 😀x");
  re.SetRegEx(u"(\\w+)$");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(S8(re.SubExpressions(1)), "x");
  re.SetRegEx(u"K\\w");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(S8(re.MatchedExpression()), "Kč");
  re.SetRegEx(u"😀.");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(re.MatchedLength(), 3);  // UTF-16 units
  // Any Unicode line break ends a line.
  re.SetSubject(u"a\u2028b");
  re.SetRegEx(u"^b");
  re.SetOptions(PreOpt(preMultiLine));
  re.SetRegEx(u"^b$");
  EXPECT_TRUE(re.Match());
  // A stray surrogate in the subject does not break matching.
  re.SetSubject(UnicodeString(u"x") + static_cast<Char>(0xD800) + u"y");
  re.SetRegEx(u"y");
  EXPECT_TRUE(re.Match());
  // The same compiled expression over a well-formed text again, and one
  // shared with other expressions.
  re.SetSubject(u"xy");
  EXPECT_TRUE(re.Match());
  EXPECT_EQ(re.MatchedOffset(), 2);
  re.SetSharedSubject(std::make_shared<const UnicodeString>(UnicodeString(u"\xDC00yy")));
  re.SetStart(3);
  EXPECT_TRUE(re.MatchAgain());
  EXPECT_EQ(re.MatchedOffset(), 3);
  // Anchored is at the start given, also where a stray surrogate stands
  // before the next place the expression would match.
  re.SetSubject(UnicodeString(u"a") + static_cast<Char>(0xDC61) + u" b");
  re.SetOptions(PreOpt(preAnchored));
  re.SetRegEx(u"\\s");
  EXPECT_FALSE(re.Match());
  re.SetStart(2);
  EXPECT_FALSE(re.MatchAgain());
  re.SetStart(3);
  EXPECT_TRUE(re.MatchAgain());
  EXPECT_EQ(re.MatchedOffset(), 3);
}

TEST(TZvRegEx, GroupsAndErrors) {
  TZvRegEx re;
  re.SetSubject(u"abc");
  EXPECT_RAISES(re.Match(), EZvRegex, u"Není zadaný regulární výraz");
  re.SetRegEx(u" \t");
  EXPECT_RAISES(re.Study(), EZvRegex, u"Není zadaný regulární výraz");
  re.SetRegEx(u"(");
  EXPECT_THROW(re.Match(), EPCREError);
  re.SetRegEx(u"x");
  EXPECT_FALSE(re.Match());
  EXPECT_RAISES(re.SubExpressionCount(), EZvRegex,
                u"Zjištění počtu nalezených skupin je možné po předchozím nalezení shody");
  EXPECT_RAISES(re.Replace(), EZvRegex, u"Pro nahrazení je vyžadováno předchozí nalezení shody");
  re.SetRegEx(u"b");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(re.SubExpressionCount(), 0);
  re.SetRegEx(u"(a)|(x)(b)");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(re.SubExpressionOffsets(1), 1);
  EXPECT_EQ(re.SubExpressionOffsets(2), 0);
  EXPECT_EQ(S8(re.SubExpressions(5)), "");
  // The object stays usable after an error; a bad start offset is an error.
  re.SetStart(50);
  EXPECT_THROW(re.MatchAgain(), EZvRegex);
  EXPECT_TRUE(re.Match());
}

TEST(TZvRegEx, CatastrophicBacktrackingEndsWithAnError) {
  TZvRegEx re;
  re.SetSubject(UnicodeString(5000, u'a') + u"!");
  re.SetRegEx(u"^(\\w+\\s?)+$");
  bool raised = false;
  try {
    re.Match();
  } catch (const EZvRegex& e) {
    raised = true;
    EXPECT_EQ(S8(e.Message()).rfind("Chyba při provádění regulárního výrazu (", 0), 0u) << S8(e.Message());
  }
  EXPECT_TRUE(raised);
  // Nested quantifiers that PCRE cannot shortcut.
  re.SetSubject(UnicodeString(40, u'a') + u"!b");
  re.SetRegEx(u"(a|aa)+b");
  EXPECT_THROW(re.Match(), EZvRegex);
}

TEST(TZvRegEx, OptionsApplyAtTheNextCompilation) {
  TZvRegEx re;
  re.SetSubject(u"a A a");
  re.SetRegEx(u"A");
  ASSERT_TRUE(re.Match());
  EXPECT_EQ(re.MatchedOffset(), 3);
  re.SetOptions(PreOpt(preCaseLess));
  EXPECT_EQ(re.Options(), PreOpt(preCaseLess));
  EXPECT_FALSE(re.MatchAgain());  // still the case-sensitive expression: the last "a" is no match

  re.SetReplacement(u"x");
  re.SetSubject(u"A a");
  ASSERT_TRUE(re.Match());
  re.Replace();  // the next match compiles with the new options
  ASSERT_TRUE(re.MatchAgain());
  EXPECT_EQ(re.MatchedOffset(), 3);
}

TEST(ZRLRegEx, OneShotHelpers) {
  UnicodeString s = u"banana";
  EXPECT_TRUE(ZRLRegEx::Replace(s, u"a", u"[$&]"));
  EXPECT_EQ(S8(s), "b[a]n[a]n[a]");
  s = u"banana";
  EXPECT_FALSE(ZRLRegEx::Replace(s, u"x", u"y"));
  EXPECT_EQ(S8(s), "banana");
  s = u"Banana";
  EXPECT_TRUE(ZRLRegEx::Replace(s, u"b", u"c", PreOpt(preCaseLess)));
  EXPECT_EQ(S8(s), "canana");
  // Replacements longer and shorter than the match keep the positions right.
  s = u"1-22-333";
  EXPECT_TRUE(ZRLRegEx::Replace(s, u"\\d+", u"<$&$&>"));
  EXPECT_EQ(S8(s), "<11>-<2222>-<333333>");

  EXPECT_TRUE(ZRLRegEx::Match(u"abc", u"b"));
  EXPECT_EQ(S8(ZRLRegEx::FindFirst(u"abc", u"b")), "");
  EXPECT_EQ(S8(ZRLRegEx::FindFirst(u"abc", u"(b)(c)")), "b");
  auto all = ZRLRegEx::FindAll(u"2024-05", u"(\\d+)-(\\d+)");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(S8(all[1]), "05");
  EXPECT_TRUE(ZRLRegEx::FindAll(u"x", u"(\\d+)").empty());

  EXPECT_EQ(S8(TZvRegEx::EscapeRegExChars(u"a.b*c")), "a\\.b\\*c");
  EXPECT_EQ(S8(TZvRegEx::EscapeRegExChars(u"a-b")), "a-b");
  EXPECT_EQ(S8(TZvRegEx::EscapeRegExChars(u"$()*+.?[\\]^{|}")), "\\$\\(\\)\\*\\+\\.\\?\\[\\\\\\]\\^\\{\\|\\}");
  EXPECT_EQ(S8(TZvRegEx::EscapeRegExChars(UnicodeString(1, u'\0'))), "\\0");
}

}  // namespace
