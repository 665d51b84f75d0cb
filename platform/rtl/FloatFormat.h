// Stand-in for the platform's float-to-text and text-to-float routines.
//
// Floats are turned into decimal digits at 15 significant digits (the
// platform's precision for a double) and rounded half away from zero on those
// digits: 0.1 + 0.2 prints "0.3" and FormatFloat("0.00", 2.345) gives "2.35",
// where the C++ library's shortest round-trip or binary-exact forms would not.
// The overloads without a settings record use GlobalFormatSettings().
#pragma once

#include <cstddef>

#include "SysUtils.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
enum TFloatValue { fvExtended, fvCurrency };

// General format, 15 significant digits: fixed notation while the value has
// at most 15 integer digits and is at least 0.0001, else "1.5E-7" / "1E20".
UnicodeString FloatToStr(double value, const TFormatSettings& fs);
UnicodeString FloatToStr(double value);

// precision: significant digits (clamped to 2..15 for the fixed formats, to
// 1..15 otherwise); digits: decimals (ffFixed, ffNumber, ffCurrency; 0..18)
// or the minimum exponent digits (ffGeneral, ffExponent; 0..4).
UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);
UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// Picture formats: up to three sections "positive;negative;zero"; 0 and #
// digit placeholders, "." decimal point, "," thousands grouping, "E+00",
// "E-00" (also lower case) scientific, quoted literals, anything else copied.
UnicodeString FormatFloat(StringView format, double value, const TFormatSettings& fs);
UnicodeString FormatFloat(StringView format, double value);

// Blanks around the number are allowed; the decimal separator is the
// settings' one only; no thousands separators. Overflow fails.
bool TryStrToFloat(StringView s, double& value, const TFormatSettings& fs);
bool TryStrToFloat(StringView s, double& value);
double StrToFloat(StringView s, const TFormatSettings& fs);  // "'%s' is not a valid floating point value"
double StrToFloat(StringView s);
double StrToFloatDef(StringView s, double def, const TFormatSettings& fs);
double StrToFloatDef(StringView s, double def);
// Reads a zero-terminated buffer; fvCurrency rounds to four decimals.
bool TextToFloat(const Char* buffer, double& value, TFloatValue valueType, const TFormatSettings& fs);

// The C library's readers and writers of numbers follow the process's
// LC_NUMERIC, which the host may have set (a desktop toolkit sets it from the
// user's language, and Czech writes "1,5"): these always take and give the
// decimal point, whatever the host chose. They are strtod and snprintf
// otherwise.
double CStrToD(const char* s, char** end);
int CSnprintf(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
