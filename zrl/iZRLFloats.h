// Arithmetic on money-like doubles: comparison at a number of decimal places
// with fixed tolerances, rounding by a rounding type to places or to any step,
// guarded division, and texts with an optional decimal separator.
#pragma once

#include "FloatFormat.h"

enum TZvRoundTypes { ctNone, ctArithmetic, ctUp, ctDown, ctArithmeticSK };

// Captions of the rounding types ("Žádné", "Aritmeticky", ...).
const UnicodeString& ZvRoundTypeCaption(TZvRoundTypes AType);

// A rounding rule packed into one 32-bit integer: byte 0 the rounding type,
// bytes 1-2 a signed base, byte 3 a signed decimal exponent; the step is
// Base x 10^Exponent.
struct TZvRounding {
  int32_t All = 0;

  TZvRoundTypes RoundType() const { return static_cast<TZvRoundTypes>(static_cast<uint32_t>(All) & 0xFF); }
  int16_t Base() const { return static_cast<int16_t>((static_cast<uint32_t>(All) >> 8) & 0xFFFF); }
  int8_t Exponent() const { return static_cast<int8_t>((static_cast<uint32_t>(All) >> 24) & 0xFF); }
  void SetRoundType(TZvRoundTypes t);
  void SetBase(int16_t b);
  void SetExponent(int8_t e);
  double Step() const;

  static TZvRounding ToRounding(int32_t AValue);
  static TZvRounding Make(TZvRoundTypes AType, int16_t ABase, int8_t AExponent);
};

#define ZRL_FLOAT_FIXED_2(R, Name)                                                   \
  static R Name##2(double A, double B) { return Name(A, B, 2); }                     \
  static R Name##3(double A, double B) { return Name(A, B, 3); }                     \
  static R Name##4(double A, double B) { return Name(A, B, 4); }                     \
  static R Name##5(double A, double B) { return Name(A, B, 5); }                     \
  static R Name##6(double A, double B) { return Name(A, B, 6); }

class ZRLFloat {
 public:
  // 0 when equal at the precision, else -1 / 1 by the unrounded values.
  static int Compare(double AFloat1, double AFloat2, int APrecision);
  static bool LessThan(double AFloat1, double AFloat2, int APrecision);
  static bool LessOrEqual(double AFloat1, double AFloat2, int APrecision);
  static bool Equal(double AFloat1, double AFloat2, int APrecision);
  static bool GreaterOrEqual(double AFloat1, double AFloat2, int APrecision);
  static bool GreaterThan(double AFloat1, double AFloat2, int APrecision);
  static bool IsZero(double AValue, int APrecision);
  // ALow above AHigh at the precision is an assertion failure.
  static bool Between(double ALow, double AValue, double AHigh, int APrecision);
  static double Max(double AFloat1, double AFloat2, int APrecision);
  static double Min(double AFloat1, double AFloat2, int APrecision);
  // EZeroDivide / EOverflow / EInvalidOp for an infinite or invalid quotient.
  static double Divide(double ADividend, double ADivisor);
  static double DivideDef(double ADividend, double ADivisor, double ADefault, int APrecision);

  ZRL_FLOAT_FIXED_2(int, Compare)
  ZRL_FLOAT_FIXED_2(bool, LessThan)
  ZRL_FLOAT_FIXED_2(bool, LessOrEqual)
  ZRL_FLOAT_FIXED_2(bool, Equal)
  ZRL_FLOAT_FIXED_2(bool, GreaterOrEqual)
  ZRL_FLOAT_FIXED_2(bool, GreaterThan)
  ZRL_FLOAT_FIXED_2(double, Max)
  ZRL_FLOAT_FIXED_2(double, Min)
  static bool IsZero2(double V) { return IsZero(V, 2); }
  static bool IsZero3(double V) { return IsZero(V, 3); }
  static bool IsZero4(double V) { return IsZero(V, 4); }
  static bool IsZero5(double V) { return IsZero(V, 5); }
  static bool IsZero6(double V) { return IsZero(V, 6); }
  static bool Between2(double L, double V, double H) { return Between(L, V, H, 2); }
  static bool Between3(double L, double V, double H) { return Between(L, V, H, 3); }
  static bool Between4(double L, double V, double H) { return Between(L, V, H, 4); }
  static bool Between5(double L, double V, double H) { return Between(L, V, H, 5); }
  static bool Between6(double L, double V, double H) { return Between(L, V, H, 6); }
  static double DivideDef2(double A, double B, double D) { return DivideDef(A, B, D, 2); }
  static double DivideDef3(double A, double B, double D) { return DivideDef(A, B, D, 3); }
  static double DivideDef4(double A, double B, double D) { return DivideDef(A, B, D, 4); }
  static double DivideDef5(double A, double B, double D) { return DivideDef(A, B, D, 5); }
  static double DivideDef6(double A, double B, double D) { return DivideDef(A, B, D, 6); }

  static double Round(double AValue, TZvRoundTypes AType, int APrecision);
  static double RoundArithmetic(double AValue, int APrecision);
  static double RoundUp(double AValue, int APrecision);
  static double RoundDown(double AValue, int APrecision);
  // Rounds the magnitude to a multiple of AFactor (0 leaves the value).
  static double RoundByValue(double AValue, TZvRoundTypes AType, double AFactor);
  // Nearest integer, ties to even.
  static int RoundToInt(double AValue);
  static double IntPower(int Base, int Exponent);
  static double Frac(double AValue);
  static void ValueToBaseAndExponent(double AValue, int16_t& ABase, int8_t& AExponent);
  static double BaseAndExponentToValue(int16_t ABase, int8_t AExponent);
  // 12.340 -> 2, 5 -> 0, 1200 -> -2.
  static int DecimalPlacesCount(double AFloat);

  // Texts with the framework settings, the decimal separator replaced by the
  // first character of ADecimalSeparator when that is not empty.
  static UnicodeString FloatToStr(double AValue, StringView ADecimalSeparator = u"");
  static UnicodeString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                                   StringView ADecimalSeparator = u"");
  static UnicodeString FormatFloat(StringView AFormat, double AValue, StringView ADecimalSeparator = u"");
  static UnicodeString Format(StringView AFormat, TVarRecs AArgs, StringView ADecimalSeparator = u"");
  static UnicodeString Format(StringView AFormat, const std::vector<TVarRec>& AArgs, StringView ADecimalSeparator = u"");
  static bool TryStrToFloat(StringView AStr, double& AValue, StringView ADecimalSeparator = u"");
  static double StrToFloat(StringView AStr, StringView ADecimalSeparator = u"");
  static double StrToFloatDef(StringView AStr, double ADefault, StringView ADecimalSeparator = u"");
  static bool TextToFloat(const Char* ABuffer, double& AValue, TFloatValue AValueType,
                          StringView ADecimalSeparator = u"");
  // The framework settings with the decimal separator replaced as above.
  static TFormatSettings Settings(StringView ADecimalSeparator);

 private:
  static const TFormatSettings& SettingsRef(StringView ADecimalSeparator);
};

#undef ZRL_FLOAT_FIXED_2
