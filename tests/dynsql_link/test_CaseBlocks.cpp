// "##CASE" and "##CASEOR" blocks of condition templates.
#include "LinkRig.h"

namespace {

// Runs one expansion with a single string parameter. With AWithValues false the expansion gets a
// null parameter list, which is a different case from an empty value.
UnicodeString CaseExpand(const UnicodeString& AText, const UnicodeString& AValue, bool AUpper = false,
                         bool AWithValues = true) {
  TZvParameters values;
  // The name includes the braces and the colon, because the block header refers to it in just that
  // form.
  values.NewFromDataType(dtString, u"{:VALUE}")->SetAsString(AValue);
  IRef<TZvFinalSQL> f = MakeObj<TZvFinalSQL>();
  return f->ExpandCaseOrMacro(AText, AWithValues ? &values : nullptr, AUpper);
}

const char16_t* const kCaseBlock = u"##CASE {:VALUE} #\r\n##1#A = 1\r\n##2#A = 2\r\n##ELSE#\r\nA = 0\r\n##END#\r\n";
const char16_t* const kOrBlock = u"##CASEOR {:VALUE} #\r\n##1#A = 1\r\n##2#A = 2\r\n##3#A = 3\r\n##END#\r\n";

}  // namespace

// For "1" the branch gives "A = 1\r\n", and the final "\n" is what stays of the line break after
// "##END#". The break after "##ELSE#" loses its "\r" in the same way, hence the leading "\n" of
// the default. An empty value takes the default too.
TEST(CaseBlocks, PlainBlockTakesItsBranchOrTheDefault) {
  struct Case {
    const char16_t* Value;
    const char* Expected;
  } cases[] = {{u"1", "A = 1\r\n\n"}, {u"2", "A = 2\r\n\n"}, {u"3", "\nA = 0\r\n\n"}, {u"", "\nA = 0\r\n\n"}};
  for (const Case& c : cases) EXPECT_EQ(S8(CaseExpand(kCaseBlock, c.Value)), c.Expected) << S8(c.Value);
}

TEST(CaseBlocks, OrBlockJoinsItsBranches) {
  // The value is split at ";" and the matching branches are joined by OR inside one pair of
  // parentheses.
  EXPECT_EQ(S8(CaseExpand(kOrBlock, u"1;3")), " ( A = 1\r\n OR A = 3\r\n) \n");
  // Empty items are skipped, so only branch 2 is left and no OR appears.
  EXPECT_EQ(S8(CaseExpand(kOrBlock, u";;2;")), " ( A = 2\r\n) \n");
  // Without a match there are no empty parentheses, which would break the SQL; even the closing
  // "\n" is gone.
  EXPECT_EQ(S8(CaseExpand(kOrBlock, u"7;8")), "");
  EXPECT_EQ(S8(CaseExpand(kOrBlock, u"")), "");
}

TEST(CaseBlocks, TextWithoutBlocksOrWithoutValuesIsUnchanged) {
  // Expansion touches blocks only: a parameter mark outside them stays as it is.
  EXPECT_EQ(S8(CaseExpand(u"A = {:VALUE}", u"1")), "A = {:VALUE}");
  EXPECT_EQ(S8(CaseExpand(kCaseBlock, u"1", false, false)), S8(kCaseBlock));
}

// Marks are accepted in small letters. Upper-case mode raises the value but not the branch names:
// "b" becomes "B" and meets "##B#", while "a" becomes "A" and misses "##a#".
TEST(CaseBlocks, UpperCaseModeMatchesCapitalBranchesOnly) {
  const char16_t* text = u"##case {:VALUE} #\r\n##a#lower\r\n##B#upper\r\n##end#";
  EXPECT_EQ(S8(CaseExpand(text, u"a")), "lower\r\n");
  EXPECT_EQ(S8(CaseExpand(text, u"a", true)), "");
  EXPECT_EQ(S8(CaseExpand(text, u"b", true)), "upper\r\n");
}

// If the outer block went first, the inner "##1#" and "##END#" would be taken for its own marks.
// For "1" the inner block leaves "inner\r\n" and "\n", and the outer end adds another "\n".
TEST(CaseBlocks, NestedBlocksExpandFirst) {
  const char16_t* text =
      u"X ##CASE {:VALUE} #\r\n##1#B ##CASE {:VALUE} #\r\n##1#inner\r\n##END#\r\n##2#two\r\n##END#\r\nY";
  EXPECT_EQ(S8(CaseExpand(text, u"1")), "X B inner\r\n\n\nY");
  EXPECT_EQ(S8(CaseExpand(text, u"2")), "X two\r\n\nY");
}

TEST(CaseBlocks, MalformedBlocksStayInTheirText) {
  // An end mark before its header is text; a block without end runs to the end.
  EXPECT_EQ(S8(CaseExpand(u"##END# ##CASE {:VALUE} #\r\n##1#A\r\n", u"1")), "##END# A\r\n");
  // A header whose name is followed directly by "#" loses the name's last
  // character: "{:VALUE}X" is read as "{:VALUE}", "{:VALUE}" as "{:VALUE".
  EXPECT_EQ(S8(CaseExpand(u"##CASE {:VALUE}X#\r\n##1#A\r\n##END#", u"1")), "A\r\n");
  EXPECT_EQ(S8(CaseExpand(u"##CASE {:VALUE}#\r\n##1#A\r\n##END#", u"1")), "");
  // Without a parameter name or branches the result is empty.
  EXPECT_EQ(S8(CaseExpand(u"##CASE#", u"1")), "");
}

// The quoted "##CASE" opens nothing and the quoted "##END#" does not close the branch; the last,
// unquoted one does.
TEST(CaseBlocks, MarksInsideLiteralsAreText) {
  EXPECT_EQ(S8(CaseExpand(u"A = '##CASE x #' ##CASE {:VALUE} #\r\n##1#B = '##END#'\r\n##END#", u"1")),
            "A = '##CASE x #' B = '##END#'\r\n");
}
