/*
 * Makes doubles behave like decimal amounts: values are compared after rounding, and rounding
 * forgives a fraction that misses a half or a full step by a hair. The comparisons end in Compare,
 * which calls Round, which turns decimal places into a step for RoundByValue, where the arithmetic
 * happens. TZvRounding keeps such a step and its rounding type in one integer. The text functions
 * pass the framework's conversions the settings that SettingsRef keeps per thread.
 */
#include "iZRLFloats.h"

#include <cmath>
#include <string>

#include "iFormatSettings.h"

namespace {

// Tolerances that absorb the representation error of decimal fractions.
constexpr double kHalf = 0.4999999;
constexpr double kUp = 0.0000001;
// From here on a fraction counts as a full step when rounding down: 0.29 / 0.01 comes out as
// 28.999999999999996 and must still give 29.
constexpr double kDown = 0.9999999;

// Tells the causes of a bad quotient apart: 1/0 is infinite with a zero divisor and raises
// EZeroDivide, 1e308/1e-10 is infinite with a nonzero one and raises EOverflow, while 0/0 is NaN
// and raises EInvalidOp.
void CheckQuotient(double q, double divisor) {
  if (std::isinf(q)) {
    if (divisor == 0) throw EZeroDivide(u"Floating point division by zero");
    throw EOverflow(u"Floating point overflow");
  }
  if (std::isnan(q)) throw EInvalidOp(u"Invalid floating point operation");
}

}  // namespace

const UnicodeString& ZvRoundTypeCaption(TZvRoundTypes t) {
  static const UnicodeString captions[5] = {u"Žádné", u"Aritmeticky", u"Nahoru", u"Dolů", u"Aritm. s minimem"};
  static const UnicodeString empty;
  int i = static_cast<int>(t);
  return i >= 0 && i < 5 ? captions[i] : empty;
}

// ---------------------------------------------------------------------------
// TZvRounding

void TZvRounding::SetRoundType(TZvRoundTypes t) {
  All = static_cast<int32_t>((static_cast<uint32_t>(All) & 0xFFFFFF00u) | (static_cast<uint32_t>(t) & 0xFF));
}
void TZvRounding::SetBase(int16_t b) {
  // The cast through uint16_t stops the sign of a negative base from spreading into the exponent
  // byte.
  All = static_cast<int32_t>((static_cast<uint32_t>(All) & 0xFF0000FFu) | (static_cast<uint32_t>(static_cast<uint16_t>(b)) << 8));
}
void TZvRounding::SetExponent(int8_t e) {
  All = static_cast<int32_t>((static_cast<uint32_t>(All) & 0x00FFFFFFu) | (static_cast<uint32_t>(static_cast<uint8_t>(e)) << 24));
}
double TZvRounding::Step() const { return ZRLFloat::BaseAndExponentToValue(Base(), Exponent()); }

TZvRounding TZvRounding::ToRounding(int32_t v) {
  TZvRounding r;
  r.All = v;
  return r;
}

// Make(ctUp, 5, -2) packs to 0xFE000502: type 2 in the low byte, base 0x0005 above it, exponent
// 0xFE on top; Step then gives 5 x 0.01 = 0.05.
TZvRounding TZvRounding::Make(TZvRoundTypes t, int16_t b, int8_t e) {
  TZvRounding r;
  r.SetRoundType(t);
  r.SetBase(b);
  r.SetExponent(e);
  return r;
}

// ---------------------------------------------------------------------------
// Comparison

int ZRLFloat::Compare(double a, double b, int p) {
  double r1 = Round(a, ctArithmetic, p);
  double r2 = Round(b, ctArithmetic, p);
  // Rounded again to shed the noise of the subtraction, so that values one step apart give the
  // very double the next line computes: 1.01 and 1.00 differ at two places, while 1.004 rounds to
  // 1.00 and is equal to it.
  double d = Round(std::fabs(r1 - r2), ctArithmetic, p);
  if (1.0 / IntPower(10, p) > d) return 0;
  return a < b ? -1 : 1;
}

bool ZRLFloat::LessThan(double a, double b, int p) { return Compare(a, b, p) < 0; }
bool ZRLFloat::LessOrEqual(double a, double b, int p) { return Compare(a, b, p) <= 0; }
bool ZRLFloat::Equal(double a, double b, int p) { return Compare(a, b, p) == 0; }
bool ZRLFloat::GreaterOrEqual(double a, double b, int p) { return Compare(a, b, p) >= 0; }
bool ZRLFloat::GreaterThan(double a, double b, int p) { return Compare(a, b, p) > 0; }
bool ZRLFloat::IsZero(double v, int p) { return Equal(v, 0, p); }

bool ZRLFloat::Between(double low, double v, double high, int p) {
  if (GreaterThan(low, high, p)) ZRLAssertFailed(u"Assertion failure", "iZRLFloats", 231);
  return GreaterOrEqual(v, low, p) && LessOrEqual(v, high, p);
}

double ZRLFloat::Max(double a, double b, int p) { return GreaterThan(a, b, p) ? a : b; }
double ZRLFloat::Min(double a, double b, int p) { return LessThan(a, b, p) ? a : b; }

double ZRLFloat::Divide(double a, double b) {
  double q = a / b;
  CheckQuotient(q, b);
  return q;
}

double ZRLFloat::DivideDef(double a, double b, double def, int p) {
  // The divisor is judged at p places, so 0.004 counts as zero at two places. The default is
  // returned unrounded.
  if (IsZero(b, p)) return def;
  return RoundArithmetic(Divide(a, b), p);
}

// ---------------------------------------------------------------------------
// Rounding

double ZRLFloat::Round(double v, TZvRoundTypes t, int p) {
  if (t == ctNone) return v;
  return RoundByValue(v, t, IntPower(10, -p));
}

double ZRLFloat::RoundArithmetic(double v, int p) { return Round(v, ctArithmetic, p); }
double ZRLFloat::RoundUp(double v, int p) { return Round(v, ctUp, p); }
double ZRLFloat::RoundDown(double v, int p) { return Round(v, ctDown, p); }

// Works on the magnitude and puts the sign back at the end, so ctUp moves away from zero: -1.21 at
// step 0.1 gives -1.3. For 1.005 at step 0.01 the 1 is set aside, 0.005 / 0.01 leaves a fraction
// just under 0.5, kHalf accepts it, and 0.01 + 1 gives 1.01.
double ZRLFloat::RoundByValue(double value, TZvRoundTypes t, double factor) {
  if (factor == 0) return value;
  double s = value < 0 ? -1 : 1;
  double x = std::fabs(value);
  // ctArithmeticSK lifts a nonzero amount below one step to a full step: 0.02 at step 0.05 gives
  // 0.05, where ctArithmetic gives 0. The type test must stay first: LessThan and IsZero come back
  // here through Round with ctArithmetic, and that test ends the recursion.
  bool small = t == ctArithmeticSK && LessThan(x, factor, 6) && !IsZero(x, 6);
  double i = 0;
  // The integer part is set aside so that dividing by a small step loses no
  // precision.
  if (factor < 1) {
    i = std::trunc(x);
    x -= i;
  }
  x /= factor;
  CheckQuotient(x, factor);
  double tr = std::trunc(x);
  double f = x - tr;
  double n;
  switch (t) {
    case ctArithmetic:
      n = f >= kHalf ? tr + 1 : tr;
      break;
    case ctUp:
      n = f > kUp ? tr + 1 : tr;
      break;
    case ctDown:
      n = f >= kDown ? tr + 1 : tr;
      break;
    case ctArithmeticSK:
      n = small ? (f > kUp ? tr + 1 : tr) : (f >= kHalf ? tr + 1 : tr);
      break;
    default:
      n = x;
      break;
  }
  double r = n * factor * s;
  if (factor < 1) r += i * s;
  return r;
}

int ZRLFloat::RoundToInt(double v) {
  double r = std::nearbyint(v);
  // Checked before the cast, as converting an out-of-range double to int is undefined; the negated
  // form also catches NaN.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw EInvalidOp(u"Invalid floating point operation");
  return static_cast<int>(r);
}

double ZRLFloat::IntPower(int base, int exponent) {
  double result = 1, b = base;
  // Negated as unsigned, because -exponent would overflow for the smallest int.
  unsigned e = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
  while (e) {
    if (e & 1) result *= b;
    b *= b;
    e >>= 1;
  }
  return exponent < 0 ? 1.0 / result : result;
}

double ZRLFloat::Frac(double v) { return v - std::trunc(v); }

void ZRLFloat::ValueToBaseAndExponent(double v, int16_t& base, int8_t& exponent) {
  // Zero has no logarithm, so it gets a fixed pair. Its base of 0 yields a step of 0, which
  // RoundByValue takes as no rounding.
  if (v == 0) {
    base = 0;
    exponent = 1;
    return;
  }
  if (!std::isfinite(v)) {
    base = 0;
    exponent = 0;
    return;
  }
  // For 0.05 the logarithm is about -1.3, so the exponent is -2 and the base 0.05 x 100 = 5.
  // Digits after the first are dropped: 1200 gives base 1, exponent 3.
  int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  exponent = static_cast<int8_t>(e);
  base = static_cast<int16_t>(std::floor(v * IntPower(10, -e)));
}

double ZRLFloat::BaseAndExponentToValue(int16_t base, int8_t exponent) { return base * IntPower(10, exponent); }

// The float text turns to exponent form below 0.0001 and from fifteen
// integer digits on ("1E-6", "1,5E20"): the exponent shifts the places the
// digits before it show, where it was counted as digits of the fraction or
// as none (a rate of 0.000001 had no decimal place).
int ZRLFloat::DecimalPlacesCount(double v) {
  UnicodeString s = FloatToStr(v, u".");
  int exponent = 0;
  size_t e = s.find(u'E');
  if (e != UnicodeString::npos) {
    exponent = ::StrToIntDef(StringView(s).substr(e + 1), 0);
    s.resize(e);
  }
  size_t dot = s.find(u'.');
  UnicodeString ip = dot == UnicodeString::npos ? s : s.substr(0, dot);
  UnicodeString fr = dot == UnicodeString::npos ? UnicodeString() : s.substr(dot + 1);
  while (!fr.empty() && fr.back() == u'0') fr.pop_back();
  // 1.5E20 has one fraction digit and gives 1 - 20 = -19; 1.25E-7 gives 2 + 7 = 9.
  if (!fr.empty()) return static_cast<int>(fr.size()) - exponent;
  int zeros = 0;
  for (size_t k = ip.size(); k-- > 0 && ip[k] == u'0';) ++zeros;
  // A lone "0" would otherwise count as one trailing zero and give -1.
  return ip == u"0" ? 0 : -zeros - exponent;
}

// ---------------------------------------------------------------------------
// Texts

TFormatSettings ZRLFloat::Settings(StringView sep) { return SettingsRef(sep); }

namespace {

// The settings with a replaced decimal separator, kept per thread for the
// last separator asked for: amounts are written by the thousand, and a copy
// of the whole record for each would cost more than the conversion itself.
// Reached through a plain thread-local pointer that outlives the thread's
// objects, so a conversion during process exit still finds valid settings.
struct TFloatSettingsCache {
  unsigned Generation = 0;
  Char Separator = 0;
  TFormatSettings Settings;
};

thread_local TFloatSettingsCache* tlsFloatSettings = nullptr;

struct TFloatSettingsOwner {
  ~TFloatSettingsOwner() {
    delete tlsFloatSettings;
    // Cleared so that a later conversion on this thread allocates afresh instead of using the
    // freed record.
    tlsFloatSettings = nullptr;
  }
};

}  // namespace

// The record behind the reference is refilled by the next call on this thread that asks for
// another separator or follows a settings change, so the reference must not be kept across calls;
// Settings returns a copy.
const TFormatSettings& ZRLFloat::SettingsRef(StringView sep) {
  unsigned gen = ZRLFormatSettings::ThreadGeneration();
  Char want = sep.empty() ? Char(0) : sep[0];
  TFloatSettingsCache* c = tlsFloatSettings;
  if (!c) {
    thread_local TFloatSettingsOwner owner;
    (void)owner;
    c = tlsFloatSettings = new TFloatSettingsCache;
    c->Generation = gen + 1;  // forces the fill below
  }
  if (c->Generation != gen || c->Separator != want) {
    c->Settings = ZRLFormatSettings::New();
    if (want != 0) c->Settings.DecimalSeparator = want;
    // The key is stored last: if New raises, the old key stays and the next call tries again.
    c->Generation = gen;
    c->Separator = want;
  }
  return c->Settings;
}

UnicodeString ZRLFloat::FloatToStr(double v, StringView sep) { return ::FloatToStr(v, SettingsRef(sep)); }

UnicodeString ZRLFloat::FloatToStrF(double v, TFloatFormat f, int precision, int digits, StringView sep) {
  return ::FloatToStrF(v, f, precision, digits, SettingsRef(sep));
}

UnicodeString ZRLFloat::FormatFloat(StringView f, double v, StringView sep) { return ::FormatFloat(f, v, SettingsRef(sep)); }

UnicodeString ZRLFloat::Format(StringView f, TVarRecs args, StringView sep) { return ::Format(f, args, SettingsRef(sep)); }

UnicodeString ZRLFloat::Format(StringView f, const std::vector<TVarRec>& args, StringView sep) {
  return ::Format(f, args, SettingsRef(sep));
}

bool ZRLFloat::TryStrToFloat(StringView s, double& v, StringView sep) { return ::TryStrToFloat(s, v, SettingsRef(sep)); }
double ZRLFloat::StrToFloat(StringView s, StringView sep) { return ::StrToFloat(s, SettingsRef(sep)); }
double ZRLFloat::StrToFloatDef(StringView s, double def, StringView sep) {
  return ::StrToFloatDef(s, def, SettingsRef(sep));
}
bool ZRLFloat::TextToFloat(const Char* buf, double& v, TFloatValue t, StringView sep) {
  return ::TextToFloat(buf, v, t, SettingsRef(sep));
}
