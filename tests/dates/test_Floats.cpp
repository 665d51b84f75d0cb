// Tolerant comparisons, rounding types and float texts of the framework.
#include "TestSupport.h"
#include "iFormatSettings.h"
#include "iZRLFloats.h"

TEST(ZRLFloat, ComparisonsAtPrecision) {
  EXPECT_TRUE(ZRLFloat::Equal2(1.004, 1.0));
  // Binary 1.005 lies slightly below its decimal value, so the rounding has to make up for that to
  // reach 1.01.
  EXPECT_FALSE(ZRLFloat::Equal2(1.005, 1.0));  // 1.005 rounds to 1.01
  EXPECT_EQ(ZRLFloat::Compare2(1.005, 1.0), 1);
  EXPECT_FALSE(ZRLFloat::Equal3(1.004, 1.0));
  EXPECT_TRUE(ZRLFloat::GreaterThan2(1.006, 1.0));
  // The value is rounded to six places before the test, so 0.0000004 becomes 0 while 0.000001
  // remains.
  EXPECT_TRUE(ZRLFloat::IsZero6(0.0000004));
  EXPECT_FALSE(ZRLFloat::IsZero6(0.000001));
  EXPECT_TRUE(ZRLFloat::Equal2(0.1 + 0.2, 0.3));
  EXPECT_EQ(ZRLFloat::Compare2(-1.0, -1.004), 0);
  EXPECT_EQ(ZRLFloat::Max2(1.001, 1.002), 1.002);  // equal at 2 places: the second
  EXPECT_EQ(ZRLFloat::Min2(1.0, 2.0), 1.0);
  // The arguments are low, value, high. All three are 1.00 at two places, so the value is inside
  // although 1.004 exceeds 1.001.
  EXPECT_TRUE(ZRLFloat::Between2(1.0, 1.004, 1.001));
  EXPECT_FALSE(ZRLFloat::Between2(1.0, 1.02, 1.01));
  // The low bound 2.0 is above the high bound 1.0, which is asserted before any comparison result.
  EXPECT_RAISES(ZRLFloat::Between2(2.0, 1.5, 1.0), EAssertionFailed, u"Assertion failure (iZRLFloats, line 231)");
}

TEST(ZRLFloat, RoundingTypes) {
  // Halves and ctUp move away from zero, so -2.341 goes up to -2.35. An excess as small as in
  // 2.3400000001 is taken as noise. ctArithmeticSK keeps a non-zero value from vanishing: 0.003
  // becomes 0.01, but 0 stays 0. Negative places round before the decimal point.
  struct Case {
    double v;
    TZvRoundTypes t;
    int p;
    double expected;
  } cases[] = {
      {2.345, ctArithmetic, 2, 2.35}, {-2.345, ctArithmetic, 2, -2.35}, {2.345, ctDown, 2, 2.34},
      {2.345, ctUp, 2, 2.35},         {2.3400000001, ctUp, 2, 2.34},    {-2.341, ctUp, 2, -2.35},
      {0.003, ctArithmeticSK, 2, 0.01}, {0.003, ctArithmetic, 2, 0},    {0, ctArithmeticSK, 2, 0},
      {2.5, ctArithmetic, 0, 3},      {1234.5678, ctNone, 2, 1234.5678}, {1.15, ctArithmetic, 1, 1.2},
      {125, ctArithmetic, -1, 130},
  };
  for (auto& c : cases) EXPECT_DOUBLE_EQ(ZRLFloat::Round(c.v, c.t, c.p), c.expected) << c.v << " " << c.t;
  // 12.3 / 5 = 2.46 rounds to 2 steps, which is 10; 13 / 5 = 2.6 rounds to 3, which is 15. A step
  // of 0 returns the value unchanged.
  EXPECT_EQ(ZRLFloat::RoundByValue(12.3, ctArithmetic, 5), 10);
  EXPECT_EQ(ZRLFloat::RoundByValue(13, ctArithmetic, 5), 15);
  EXPECT_EQ(ZRLFloat::RoundByValue(12.3, ctArithmetic, 0), 12.3);
  // Halves go to the even neighbour here, unlike Round with ctArithmetic, which takes 2.5 to 3.
  EXPECT_EQ(ZRLFloat::RoundToInt(2.5), 2);
  EXPECT_EQ(ZRLFloat::RoundToInt(3.5), 4);
  // The quotient, about 5e319, is beyond the range of a double and must throw instead of passing
  // on an infinity.
  EXPECT_THROW(ZRLFloat::RoundByValue(0.5, ctArithmetic, 1e-320), EOverflow);
}

TEST(ZRLFloat, DivisionAndPowers) {
  EXPECT_EQ(ZRLFloat::DivideDef2(10, 0.001, 7), 7);  // the divisor is zero at 2 places
  EXPECT_DOUBLE_EQ(ZRLFloat::DivideDef2(10, 3, 7), 3.33);
  EXPECT_RAISES(ZRLFloat::Divide(1, 0), EZeroDivide, u"Floating point division by zero");
  EXPECT_RAISES(ZRLFloat::Divide(0, 0), EInvalidOp, u"Invalid floating point operation");
  EXPECT_RAISES(ZRLFloat::Divide(1e308, 1e-10), EOverflow, u"Floating point overflow");
  // At six places 1e-5 is not zero, so the division takes place and its overflow throws; the
  // default covers only a zero divisor.
  EXPECT_THROW(ZRLFloat::DivideDef6(1e308, 1e-5, 0), EOverflow);

  EXPECT_EQ(ZRLFloat::IntPower(10, -2), 0.01);
  EXPECT_EQ(ZRLFloat::IntPower(2, 10), 1024);
  int16_t base;
  int8_t exp;
  // The pair gives only the leading digit and its power of ten here, 1 * 10^3, so it does not lead
  // back to 1234.5.
  ZRLFloat::ValueToBaseAndExponent(1234.5, base, exp);
  EXPECT_EQ(base, 1);
  EXPECT_EQ(exp, 3);
  ZRLFloat::ValueToBaseAndExponent(0, base, exp);
  EXPECT_EQ(base, 0);
  EXPECT_EQ(exp, 1);
  EXPECT_EQ(ZRLFloat::BaseAndExponentToValue(5, -2), 0.05);

  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(12.340), 2);
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(5), 0);
  // A negative count tells how many zeros end a whole number: 1200 is 12 * 10^2.
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(1200), -2);
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(0.1 + 0.2), 1);
  // Values the float text writes with an exponent.
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(0.000001), 6);
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(0.000015), 6);
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(-2.5e-7), 8);
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(1e20), -20);
  // The float text keeps 15 significant digits, so the last three of the 18 count as zeros.
  EXPECT_EQ(ZRLFloat::DecimalPlacesCount(123456789012345678.0), -3);
}

TEST(ZRLFloat, PackedRoundingAndTexts) {
  // The low byte holds the type (01), the next two the base (0001) and the top byte the signed
  // exponent (FE is -2).
  TZvRounding r = TZvRounding::ToRounding(static_cast<int32_t>(0xFE000101u));
  EXPECT_EQ(r.RoundType(), ctArithmetic);
  EXPECT_EQ(r.Base(), 1);
  EXPECT_EQ(r.Exponent(), -2);
  EXPECT_EQ(r.Step(), 0.01);
  EXPECT_EQ(TZvRounding::Make(ctArithmetic, 1, -2).All, r.All);
  // A negative base must stay within its 16 bits and leave the type and exponent beside it intact.
  TZvRounding n = TZvRounding::Make(ctDown, -300, 5);
  EXPECT_EQ(n.RoundType(), ctDown);
  EXPECT_EQ(n.Base(), -300);
  EXPECT_EQ(n.Exponent(), 5);
  EXPECT_EQ(S8(ZvRoundTypeCaption(ctArithmeticSK)), "Aritm. s minimem");

  EXPECT_EQ(ZRLFloat::StrToFloat(u"1.5", u"."), 1.5);
  EXPECT_EQ(ZRLFloat::StrToFloat(u"1,5"), 1.5);  // the framework's Czech decimal comma
  // Without an explicit separator only the decimal comma is accepted; there is no fallback as in
  // ZvIBStrToFloat.
  EXPECT_THROW(ZRLFloat::StrToFloat(u"1.5"), EConvertError);
  EXPECT_EQ(ZRLFloat::StrToFloatDef(u"x", 3, u"."), 3);
  EXPECT_EQ(S8(ZRLFloat::FloatToStr(0.1 + 0.2, u".")), "0.3");
  EXPECT_EQ(S8(ZRLFloat::FloatToStr(1234.5)), "1234,5");
  EXPECT_EQ(S8(ZRLFloat::FormatFloat(u"0.00", 2.345, u".")), "2.35");
  EXPECT_EQ(S8(ZRLFloat::Format(u"%.2f", {1.5}, u".")), "1.50");
}
