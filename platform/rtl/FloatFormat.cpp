/*
 * Turns doubles into text and text into doubles, with separators and currency layout taken from a
 * TFormatSettings. Writing starts in ToDecimal, which yields sign, digits and exponent already
 * rounded; FixedParts, Group, Scientific and CurrencyText then place those digits and do no
 * rounding of their own. FormatFloat measures its picture first, picks a section by the rounded
 * value, then walks that section again to write it. Reading goes through TryStrToFloat, which
 * rebuilds the input as plain ASCII for std::from_chars. The last two functions run C library
 * calls under one shared "C" locale handle.
 */
#include "FloatFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

// value = 0.D1D2D3... x 10^Exponent; Digits holds no trailing zeros and is
// empty for zero.
struct TDecimal {
  bool Negative = false;
  // NaN and infinity leave Digits empty just as zero does, so test Nan and Inf before taking empty
  // digits for zero.
  bool Nan = false;
  bool Inf = false;
  // 0.00012 is Digits "12" with Exponent -3; 1234.5 is "12345" with Exponent 4.
  int Exponent = 0;
  std::string Digits;
};

// Passed as `decimals` to skip the rounding after the point.
constexpr int kNoLimit = 100000;

// Digits of |v| at `precision` significant digits, further rounded (half away
// from zero) to at most `decimals` digits after the point.
TDecimal ToDecimal(double v, int precision, int decimals) {
  TDecimal r;
  if (std::isnan(v)) {
    r.Nan = true;
    return r;
  }
  r.Negative = std::signbit(v);
  if (std::isinf(v)) {
    r.Inf = true;
    return r;
  }
  // Also true for -0.0, whose sign is dropped here so that zero prints without a minus.
  if (v == 0) {
    r.Negative = false;
    return r;
  }
  if (precision < 1) precision = 1;
  if (precision > 15) precision = 15;
  // Always 15 digits first, then decimal rounding: a value printed at fewer
  // digits rounds as its 15-digit text does (1234.5 at 4 digits is 1235).
  // The digits printf's "%.14e" gives, without its locale
  // and format-string work: this runs for every amount written.
  char buf[64];
  // One digit before the point and 14 after make the 15. The longest result is far shorter than
  // the buffer, so the error code needs no check.
  const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
  const std::string_view s(buf, static_cast<size_t>(end - buf));
  const size_t e = s.find('e');
  int exp10 = 0;
  // from_chars accepts a minus but no plus, so a '+' has to be stepped over.
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), end, exp10);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits.push_back(s[i]);
  r.Exponent = exp10 + 1;
  // Keeps the first `keep` digits and rounds on the next one. keep may be 0: 0.6 at no decimals
  // has digits "6", drops them all, and the carry leaves "1" with Exponent 1, which is 1.
  auto roundAt = [&](long keep) {
    if (keep >= static_cast<long>(digits.size())) return;
    // The first digit lies at least one place below the rounding digit, so nothing can round up:
    // 0.04 at no decimals has Exponent -1 and becomes zero.
    if (keep < 0) {
      digits.clear();
      return;
    }
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return;
    long k = keep - 1;
    while (k >= 0 && digits[k] == '9') {
      digits[k] = '0';
      --k;
    }
    if (k >= 0) {
      ++digits[k];
    } else {
      // All kept digits were nines: 9.99 at one decimal goes from "99" to "00" to "100", and
      // Exponent rises from 1 to 2, giving 10.
      digits.insert(digits.begin(), '1');
      ++r.Exponent;
    }
  };
  roundAt(precision);
  // Exponent counts the integer digits, so 2.345 at two decimals keeps 1 + 2 digits. It must be
  // read after the first rounding, whose carry may have raised it.
  if (decimals < kNoLimit) roundAt(static_cast<long>(r.Exponent) + decimals);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // A value rounded away entirely becomes plain zero: -0.001 at two decimals must not print as
  // "-0.00". FixedParts also relies on Exponent being 0 here.
  if (digits.empty()) {
    r.Negative = false;
    r.Exponent = 0;
  }
  r.Digits = digits;
  return r;
}

UnicodeString SpecialText(const TDecimal& d) {
  if (d.Nan) return u"NAN";
  return d.Negative ? u"-INF" : u"INF";
}

UnicodeString Ascii(const std::string& s) { return AsciiToString(s); }

UnicodeString ExponentText(int exp, int minDigits, bool plusSign) {
  std::string s = std::to_string(std::abs(exp));
  // minDigits is a minimum, never a cut: 7 at two digits gives "07", 120 stays "120".
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
  UnicodeString r;
  if (exp < 0) r += u'-';
  else if (plusSign) r += u'+';
  return r + Ascii(s);
}

// Integer digits of a decimal (at least "0") and its fraction digits.
void FixedParts(const TDecimal& d, std::string& intPart, std::string& frac) {
  intPart.clear();
  frac.clear();
  if (d.Exponent > 0) {
    // Places past the stored digits are zeros that were stripped: "12" with Exponent 6 gives
    // "120000". In the other branch the missing zeros go in front of the fraction: "12" with
    // Exponent -3 gives "00012".
    for (int k = 0; k < d.Exponent; ++k) intPart.push_back(k < static_cast<int>(d.Digits.size()) ? d.Digits[k] : '0');
    if (static_cast<int>(d.Digits.size()) > d.Exponent) frac = d.Digits.substr(d.Exponent);
  } else {
    frac.assign(static_cast<size_t>(-d.Exponent), '0');
    frac += d.Digits;
  }
  if (intPart.empty()) intPart.push_back('0');
}

UnicodeString Group(const std::string& intPart, Char thousand) {
  UnicodeString out;
  int n = static_cast<int>(intPart.size());
  for (int k = 0; k < n; ++k) {
    out += static_cast<Char>(intPart[k]);
    int rest = n - 1 - k;
    // A separator follows a digit when the count still to come is a multiple of three: in
    // "1234567" after the 1 and the 4. A zero separator switches grouping off.
    if (thousand != 0 && rest > 0 && rest % 3 == 0) out += thousand;
  }
  return out;
}

UnicodeString Scientific(const TDecimal& d, int mantissaDigits, int expDigits, bool plusSign, bool padMantissa,
                         Char decSep) {
  std::string digits = d.Digits.empty() ? std::string("0") : d.Digits;
  if (padMantissa && static_cast<int>(digits.size()) < mantissaDigits) digits.append(mantissaDigits - digits.size(), '0');
  UnicodeString out;
  if (d.Negative) out += u'-';
  out += static_cast<Char>(digits[0]);
  if (digits.size() > 1) {
    out += decSep;
    out += Ascii(digits.substr(1));
  }
  out += u'E';
  // One digit stands before the point here, none in TDecimal, hence the minus one: 1234.5 has
  // Exponent 4 and ends in E3.
  out += ExponentText(d.Digits.empty() ? 0 : d.Exponent - 1, expDigits, plusSign);
  return out;
}

UnicodeString General(double v, int precision, int digits, Char decSep) {
  // Out of range means full precision, not the nearest bound: 0 and 20 both become 15.
  if (precision < 1 || precision > 15) precision = 15;
  TDecimal d = ToDecimal(v, precision, kNoLimit);
  if (d.Nan || d.Inf) return SpecialText(d);
  if (d.Digits.empty()) return u"0";
  // Judged on the rounded value: 999.9 at precision 3 becomes 1000, whose Exponent 4 exceeds 3, so
  // it prints "1E3". At the low end 0.0001 has Exponent -3 and stays fixed, while 0.00001 prints
  // "1E-5".
  if (d.Exponent > precision || d.Exponent < -3) return Scientific(d, precision, digits, false, false, decSep);
  std::string ip, fr;
  FixedParts(d, ip, fr);
  UnicodeString out = d.Negative ? u"-" : u"";
  out += Ascii(ip);
  if (!fr.empty()) {
    out += decSep;
    out += Ascii(fr);
  }
  return out;
}

// `number` must come without a sign, since the chosen pattern supplies the minus or the
// parentheses. Format values outside the listed cases take the default pattern.
UnicodeString CurrencyText(const UnicodeString& number, bool negative, const TFormatSettings& fs) {
  const UnicodeString& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 0:
        return c + number;
      case 1:
        return number + c;
      case 2:
        return c + u" " + number;
      default:
        return number + u" " + c;
    }
  }
  const UnicodeString& n = number;
  switch (fs.NegCurrFormat) {
    case 0:
      return u"(" + c + n + u")";
    case 1:
      return u"-" + c + n;
    case 2:
      return c + u"-" + n;
    case 3:
      return c + n + u"-";
    case 4:
      return u"(" + n + c + u")";
    case 5:
      return u"-" + n + c;
    case 6:
      return n + u"-" + c;
    case 7:
      return n + c + u"-";
    case 8:
      return u"-" + n + u" " + c;
    case 9:
      return u"-" + c + u" " + n;
    case 10:
      return n + u" " + c + u"-";
    case 11:
      return c + u" " + n + u"-";
    case 12:
      return c + u" -" + n;
    case 13:
      return n + u"- " + c;
    case 14:
      return u"(" + c + u" " + n + u")";
    default:
      return u"(" + n + u" " + c + u")";
  }
}

}  // namespace

UnicodeString FloatToStr(double value, const TFormatSettings& fs) { return General(value, 15, 0, fs.DecimalSeparator); }
UnicodeString FloatToStr(double value) { return FloatToStr(value, GlobalFormatSettings()); }

UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  if (format == ffGeneral) {
    if (digits < 0) digits = 0;
    if (digits > 4) digits = 4;
    return General(value, precision, digits, fs.DecimalSeparator);
  }
  if (format == ffExponent) {
    if (precision < 1 || precision > 15) precision = 15;
    if (digits < 0) digits = 0;
    if (digits > 4) digits = 4;
    TDecimal d = ToDecimal(value, precision, kNoLimit);
    if (d.Nan || d.Inf) return SpecialText(d);
    return Scientific(d, precision, digits, true, true, fs.DecimalSeparator);
  }
  if (precision < 2) precision = 2;
  if (precision > 15) precision = 15;
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  TDecimal d = ToDecimal(value, precision, digits);
  if (d.Nan || d.Inf) return SpecialText(d);
  // Too many integer digits for the precision: scientific, as the platform does.
  if (d.Exponent > precision) return Scientific(d, precision, 0, false, false, fs.DecimalSeparator);
  std::string ip, fr;
  FixedParts(d, ip, fr);
  // ToDecimal has already limited the fraction to `digits` places, so it can only be too short,
  // never too long.
  if (static_cast<int>(fr.size()) < digits) fr.append(digits - fr.size(), '0');
  UnicodeString number = format == ffFixed ? Ascii(ip) : Group(ip, fs.ThousandSeparator);
  if (digits > 0) {
    number += fs.DecimalSeparator;
    number += Ascii(fr);
  }
  if (format == ffCurrency) return CurrencyText(number, d.Negative, fs);
  return d.Negative ? u"-" + number : number;
}

UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, GlobalFormatSettings());
}

// ---------------------------------------------------------------------------
// FormatFloat

namespace {

struct TSection {
  // A view into the caller's format string, which must outlive the section.
  StringView Text;
  int IntPlaceholders = 0;
  int MinInt = 0;      // integer digits always written (from the first "0")
  int MaxDec = 0;      // placeholders after the point
  int MinDec = 0;      // up to the last "0" after the point
  bool Thousands = false;
  bool Scientific = false;
  int ExpDigits = 0;
};

// Splits at ";" outside quotes.
std::vector<StringView> SplitSections(StringView f) {
  std::vector<StringView> out;
  size_t start = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t e = f.find(c, i + 1);
      // An unclosed quote runs to the end of the format, so a ";" after it does not split.
      i = e == StringView::npos ? f.size() - 1 : e;
    } else if (c == u';') {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
      // After two cuts the remainder is the third section, along with any further ";" in it.
      if (out.size() == 2) break;
    }
  }
  out.push_back(f.substr(start));
  if (out.size() > 3) out.resize(3);
  return out;
}

bool IsExponentAt(StringView f, size_t i) {
  // An E without a sign behind it is ordinary text and gets copied.
  return (f[i] == u'E' || f[i] == u'e') && i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-');
}

// Measures one section before any digit is written. "#,##0.0#" gives IntPlaceholders 4, MinInt 1,
// MaxDec 2, MinDec 1 and Thousands set.
TSection Analyse(StringView f) {
  TSection s;
  s.Text = f;
  bool afterPoint = false;
  int firstZero = -1;
  for (size_t i = 0; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t e = f.find(c, i + 1);
      i = e == StringView::npos ? f.size() - 1 : e;
      continue;
    }
    // Placeholders after the exponent no longer count. Picture copies them as text once expDone is
    // set, and the two walks must agree on this.
    if (s.Scientific) continue;
    if (c == u'0' || c == u'#') {
      if (afterPoint) {
        ++s.MaxDec;
        if (c == u'0') s.MinDec = s.MaxDec;
      } else {
        if (c == u'0' && firstZero < 0) firstZero = s.IntPlaceholders;
        ++s.IntPlaceholders;
      }
    } else if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      if (!afterPoint) s.Thousands = true;
    } else if (IsExponentAt(f, i)) {
      s.Scientific = true;
      size_t k = i + 2;
      while (k < f.size() && f[k] == u'0') {
        ++s.ExpDigits;
        ++k;
      }
    }
  }
  // Each placeholder from the first "0" on forces a digit, even a "#": "0##" has MinInt 3 and
  // writes 5 as "005".
  s.MinInt = firstZero < 0 ? 0 : s.IntPlaceholders - firstZero;
  return s;
}

// Lays the digits of absValue into the section's text. The sign comes from writeMinus alone, so
// absValue must not be negative.
UnicodeString Picture(const TSection& sec, double absValue, bool writeMinus, const TFormatSettings& fs) {
  std::string ip, fr;
  int exponent = 0;
  bool expNegative = false;
  if (sec.Scientific) {
    int intDigits = sec.IntPlaceholders > 0 ? sec.IntPlaceholders : 1;
    TDecimal d = ToDecimal(absValue, std::min(15, intDigits + sec.MaxDec), kNoLimit);
    if (!d.Digits.empty()) {
      // The exponent shrinks by the digits shown before the point: 12345 in "00.0E+0" has Exponent
      // 5, shows two of them and gives "12.3E+3".
      exponent = d.Exponent - intDigits;
      std::string digits = d.Digits;
      if (static_cast<int>(digits.size()) < intDigits) digits.append(intDigits - digits.size(), '0');
      ip = digits.substr(0, intDigits);
      fr = digits.substr(intDigits);
    }
    expNegative = exponent < 0;
    while (!ip.empty() && ip[0] == '0') ip.erase(0, 1);
  } else {
    TDecimal d = ToDecimal(absValue, 15, sec.MaxDec);
    FixedParts(d, ip, fr);
    // A lone zero is dropped so that "#.##" writes 0.5 as ".5"; MinInt puts it back where the
    // picture has a "0".
    if (ip == "0") ip.clear();
  }
  if (static_cast<int>(ip.size()) < sec.MinInt) ip.insert(0, sec.MinInt - ip.size(), '0');
  if (static_cast<int>(fr.size()) < sec.MinDec) fr.append(sec.MinDec - fr.size(), '0');

  UnicodeString out;
  if (writeMinus) out += u'-';
  StringView f = sec.Text;
  int intSeen = 0, decSeen = 0;
  bool afterPoint = false, expDone = false;
  const int n = static_cast<int>(ip.size());
  auto emitInt = [&](int index) {  // index into ip
    out += static_cast<Char>(ip[index]);
    int rest = n - 1 - index;
    if (sec.Thousands && rest > 0 && rest % 3 == 0) out += fs.ThousandSeparator;
  };
  for (size_t i = 0; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t e = f.find(c, i + 1);
      if (e == StringView::npos) e = f.size();
      out.append(f.substr(i + 1, e - i - 1));
      i = e;
      continue;
    }
    if ((c == u'0' || c == u'#') && !expDone) {
      if (!afterPoint) {
        // Digits beyond the placeholders all go at the first one.
        int index = n - (sec.IntPlaceholders - intSeen);
        // Digits align to the right of the placeholders, so index is negative while the number is
        // shorter than the picture. 12345 in "00-00" starts at index 3 - 0 - 0 only after earlier
        // digits are out, giving "123-45".
        if (intSeen == 0)
          for (int k = 0; k < index; ++k) emitInt(k);
        if (index >= 0) emitInt(index);
        ++intSeen;
      } else {
        if (decSeen < static_cast<int>(fr.size())) out += static_cast<Char>(fr[decSeen]);
        ++decSeen;
      }
    } else if (c == u'.' && !afterPoint && !expDone) {
      afterPoint = true;
      if (sec.IntPlaceholders == 0 && n > 0)
        for (int k = 0; k < n; ++k) emitInt(k);
      // Without decimals to show the point goes too: 3 in "0.##" is "3".
      if (!fr.empty()) out += fs.DecimalSeparator;
    } else if (c == u',' && !expDone) {
      // grouping is placed with the digits
    } else if (!expDone && sec.Scientific && IsExponentAt(f, i)) {
      out += c;
      // A minus is written for either form, a plus only for "E+". ExponentText therefore gets the
      // absolute value and adds no sign.
      if (expNegative) out += u'-';
      else if (f[i + 1] == u'+') out += u'+';
      i += 1;
      int k = 0;
      while (i + 1 < f.size() && f[i + 1] == u'0') {
        ++i;
        ++k;
      }
      out += ExponentText(std::abs(exponent), k, false);
      expDone = true;
    } else {
      out += c;
    }
  }
  // A format without placeholders before its point still shows the number.
  if (!afterPoint && sec.IntPlaceholders == 0 && n > 0 && intSeen == 0) {
    for (int k = 0; k < n; ++k) emitInt(k);
  }
  return out;
}

}  // namespace

UnicodeString FormatFloat(StringView format, double value, const TFormatSettings& fs) {
  if (format.empty() || std::isnan(value) || std::isinf(value)) return FloatToStr(value, fs);
  std::vector<StringView> parts = SplitSections(format);
  TSection first = Analyse(parts[0]);
  // Which section applies is decided on the value as the first section rounds it.
  TDecimal rounded = ToDecimal(value, 15, first.Scientific ? kNoLimit : first.MaxDec);
  // -0.001 under "0.00;(0.00)" rounds to zero, so it counts as neither negative nor in need of a
  // minus and prints "0.00".
  bool isZero = rounded.Digits.empty();
  bool negative = rounded.Negative;
  if (isZero && parts.size() >= 3 && !parts[2].empty()) return Picture(Analyse(parts[2]), 0, false, fs);
  // The negative section carries its own sign marks, so no minus is added: -5 under "0;(0)" is
  // "(5)". An empty section falls through to the first one, with a minus.
  if (negative && parts.size() >= 2 && !parts[1].empty()) return Picture(Analyse(parts[1]), -value, false, fs);
  return Picture(first, std::fabs(value), negative, fs);
}

UnicodeString FormatFloat(StringView format, double value) { return FormatFloat(format, value, GlobalFormatSettings()); }

// ---------------------------------------------------------------------------
// Reading

bool TryStrToFloat(StringView s, double& value, const TFormatSettings& fs) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  std::string a;
  a.reserve(e - b);
  size_t i = b;
  if (i < e && (s[i] == u'+' || s[i] == u'-')) a.push_back(static_cast<char>(s[i++]));
  int mantDigits = 0;
  bool point = false, expNegative = false;
  for (; i < e; ++i) {
    Char c = s[i];
    if (c >= u'0' && c <= u'9') {
      a.push_back(static_cast<char>(c));
      ++mantDigits;
    } else if (c == fs.DecimalSeparator && !point) {
      a.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  // Rejects an empty string, a lone sign and a lone separator; ".5" and "5." pass.
  if (mantDigits == 0) return false;
  if (i < e && (s[i] == u'E' || s[i] == u'e')) {
    a.push_back('e');
    ++i;
    if (i < e && (s[i] == u'+' || s[i] == u'-')) {
      expNegative = s[i] == u'-';
      a.push_back(static_cast<char>(s[i++]));
    }
    int expDigits = 0;
    for (; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      a.push_back(static_cast<char>(s[i]));
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  const char* first = a.data();
  // from_chars takes no leading plus.
  if (*first == '+') ++first;
  double v = 0;
  auto res = std::from_chars(first, a.data() + a.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars reports both extremes with the same code, so the sign of the written exponent
    // decides: "1E400" fails, "1E-400" reads as 0.
    if (!expNegative) return false;  // overflow
    v = 0;                           // underflow reads as zero
  } else if (res.ec != std::errc() || res.ptr != a.data() + a.size()) {
    return false;
  }
  // Assigned on success only, so a failed call leaves the caller's value as it was.
  value = v;
  return true;
}

bool TryStrToFloat(StringView s, double& value) { return TryStrToFloat(s, value, GlobalFormatSettings()); }

double StrToFloat(StringView s, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(s, v, fs)) throw EConvertError(u"'" + UnicodeString(s) + u"' is not a valid floating point value");
  return v;
}
double StrToFloat(StringView s) { return StrToFloat(s, GlobalFormatSettings()); }

double StrToFloatDef(StringView s, double def, const TFormatSettings& fs) {
  double v;
  return TryStrToFloat(s, v, fs) ? v : def;
}
double StrToFloatDef(StringView s, double def) { return StrToFloatDef(s, def, GlobalFormatSettings()); }

bool TextToFloat(const Char* buffer, double& value, TFloatValue valueType, const TFormatSettings& fs) {
  if (!buffer) return false;
  double v;
  if (!TryStrToFloat(StringView(buffer), v, fs)) return false;
  if (valueType == fvCurrency) {
    if (std::fabs(v) > 922337203685477.5807) return false;
    // Rounds half away from zero at four decimals: 1.23456 becomes 12345.6, then 12346, then
    // 1.2346.
    v = std::round(v * 10000.0) / 10000.0;
  }
  value = v;
  return true;
}

namespace {
locale_t CNumbers() {
  // Created on first use and kept for the life of the process, so callers must not free it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
}  // namespace

double CStrToD(const char* s, char** end) { return strtod_l(s, end, CNumbers()); }

int CSnprintf(char* buf, size_t size, const char* format, ...) {
  // the thread's own locale for the one call: other threads keep theirs
  const locale_t before = uselocale(CNumbers());
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, size, format, args);
  va_end(args);
  // Without this the thread would stay in the "C" locale after the call.
  uselocale(before);
  return n;
}
