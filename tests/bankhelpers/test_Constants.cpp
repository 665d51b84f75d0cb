/*
 * Checks equality of the statement action record, the optional wrapper and the caption tables.
 * Those tables are global state that aClassesLoadCaptions refills for a localisation number. The
 * last test moves from 0 to 1 and must load 0 again before it ends, or later tests would read the
 * wrong captions.
 */
#include "TestSupport.h"
#include "aClasses.h"

TEST(Constants, StatementFileActionComparesEveryFieldExactly) {
  TZvStatementFileAction a;
  a.ProcessedAll = true;
  a.StatementFileName = u"vypis.sta";
  a.ActionType = 1;
  TZvStatementFileAction b = a;
  EXPECT_TRUE(a == b);
  // Differs from a in letter case alone, so names are compared case-sensitively.
  b.StatementFileName = u"VYPIS.STA";
  EXPECT_FALSE(a == b);
  b = a;
  b.Zipped = true;
  EXPECT_TRUE(a != b);
  b = a;
  b.ZippedFileName = u"x.zip";
  EXPECT_FALSE(a == b);
}

TEST(Constants, OptionalBytes) {
  auto just = TMaybe<TBytes>::Create(false, TBytes{1, 2});
  EXPECT_TRUE(just.GetIsJust());
  EXPECT_EQ(just.fValue.size(), 2u);
  EXPECT_TRUE(Maybe::Nothing<TBytes>().GetIsNothing());
}

TEST(Constants, CaptionsFollowTheLocalisation) {
  // The unit initialization loaded the Czech build's captions.
  EXPECT_EQ(ZvNationalLocalization(), 0);
  EXPECT_EQ(VATRateCount, 6);
  EXPECT_EQ(VATRateCaptions[5], u"Sazba 4.pásmo");
  EXPECT_TRUE(EmploymentTypeCaptions[0].empty());
  EXPECT_EQ(EmploymentTermCaptions.size(), 3u);
  EXPECT_EQ(ExpenseCategoryCodes.back(), u"7");

  aClassesLoadCaptions(1);
  EXPECT_EQ(VATRateCount, 2);
  // Index 2 is the first past the two valid rates; entries beyond VATRateCount are blanked, not
  // left over from localisation 0.
  EXPECT_TRUE(VATRateCaptions[2].empty());
  EXPECT_EQ(EmploymentTypeCaptions[9], u"9 - rezerva");
  EXPECT_EQ(EmploymentTermCaptions.back(), u"se žákem učiliště");
  EXPECT_EQ(ExpenseCategoryCaptions[3], u"Ostatní výdaje");
  EXPECT_EQ(ExpenseCategoryCodes.back(), u"111");
  EXPECT_EQ(IncomeCategoryCodes.back(), u"101");
  EXPECT_EQ(IncomeCategoryCaptions.size(), IncomeCategoryCodes.size());
  EXPECT_EQ(ExpenseCategoryCaptions.size(), ExpenseCategoryCodes.size());

  try {
    aClassesLoadCaptions(3);
    ADD_FAILURE() << "expected an assertion";
  } catch (const EAssertionFailed& e) {
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(S8(e.Message()).rfind("Unknown national localization 3 (", 0), 0u) << S8(e.Message());
  }
  aClassesLoadCaptions(0);
  EXPECT_EQ(VATRateCount, 6);
}
