/*
 * Turns values into UTF-16 text and back: class names, formatted arguments, integers, letter case,
 * Czech ordering and raw bytes. The Format overloads all run through DoFormat, which parses the
 * specifiers, checks the argument kinds and takes separators from the settings passed in or from
 * the shared global ones. The Try functions for integers do the parsing, and the raising and
 * defaulting variants just wrap them. Text comparison comes in three strengths: by code unit, by
 * ASCII case folding, and by Czech collation, where a small rank table answers for plain ASCII and
 * ICU for the rest. The settings, the locale flags and the collators are built on first use and
 * then shared.
 */
#include "SysUtils.h"

#include <cxxabi.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <typeinfo>

#include "FloatFormat.h"

// ---------------------------------------------------------------------------
// Class names

UnicodeString ClassNameOf(const std::type_info& ti) {
  // The demangler allocates its result with malloc, so the text is copied into name and then
  // freed; free accepts the null of a failed call. On failure the raw type name is used.
  int status = 0;
  char* dem = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && dem) ? dem : ti.name();
  std::free(dem);
  // Strip qualifiers outside template arguments: "A::B<C::D>" -> "B<C::D>".
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return AsciiToString(name.substr(cut));
}

UnicodeString TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

namespace {
std::atomic<TObject::TFreedHook> gHandleFreedHook{nullptr};
}
void TObject::SetHandleFreedHook(TFreedHook AHook) { gHandleFreedHook.store(AHook, std::memory_order_release); }
void TObject::ObjectHandleFreed(TObject* AObject) {
  // The hook is loaded once, so the pointer tested is the pointer called even if another thread
  // replaces it in between. Acquire pairs with the release store, which makes whatever the
  // installer wrote before it visible here.
  if (TFreedHook h = gHandleFreedHook.load(std::memory_order_acquire)) h(AObject);
}
UnicodeString Exception::ClassName() const { return ClassNameOf(typeid(*this)); }

const char* Exception::what() const noexcept {
  try {
    // The UTF-8 text is made on the first call and kept in FWhat, because the returned pointer
    // must outlive this call.
    if (FWhat.empty()) FWhat = StringToUTF8(FMessage);
    return FWhat.c_str();
  } catch (...) {
    // The conversion may run out of memory, and an exception leaving a noexcept function would end
    // the program.
    return "Exception";
  }
}

UnicodeString ExceptionClassName(const std::exception& e) {
  if (auto* z = dynamic_cast<const Exception*>(&e)) return z->ClassName();
  // The standard library's own out-of-memory exception is reported under the platform's class
  // name; other foreign exceptions appear simply as "Exception".
  if (dynamic_cast<const std::bad_alloc*>(&e)) return u"EOutOfMemory";
  return u"Exception";
}

UnicodeString ExceptionMessage(const std::exception& e) {
  if (auto* z = dynamic_cast<const Exception*>(&e)) return z->Message();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return u"Out of memory";
  return UTF8ToString(e.what());
}

void ZRLAssertFailed(const UnicodeString& msg, const char* file, int line) {
  // Keeps the part after the last separator of either kind, so "src/rtl/a.cpp" is reported as
  // "a.cpp".
  const char* base = file;
  for (const char* p = file; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  throw EAssertionFailed(Format(u"%s (%s, line %d)", {msg, AsciiToString(base), line}));
}

// ---------------------------------------------------------------------------
// Format settings

static void FillCzechNames(TFormatSettings& f) {
  static const char16_t* sm[12] = {u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"VIII", u"IX", u"X", u"XI", u"XII"};
  static const char16_t* lm[12] = {u"leden", u"únor", u"březen", u"duben", u"květen", u"červen",
                                   u"červenec", u"srpen", u"září", u"říjen", u"listopad", u"prosinec"};
  static const char16_t* sd[7] = {u"ne", u"po", u"út", u"st", u"čt", u"pá", u"so"};
  static const char16_t* ld[7] = {u"neděle", u"pondělí", u"úterý", u"středa", u"čtvrtek", u"pátek", u"sobota"};
  for (int i = 0; i < 12; ++i) {
    f.ShortMonthNames[i] = sm[i];
    f.LongMonthNames[i] = lm[i];
  }
  for (int i = 0; i < 7; ++i) {
    f.ShortDayNames[i] = sd[i];
    f.LongDayNames[i] = ld[i];
  }
}

TFormatSettings TFormatSettings::Czech() {
  TFormatSettings f;
  FillCzechNames(f);
  return f;
}

TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings f;
  f.DecimalSeparator = u'.';
  f.ThousandSeparator = u',';
  f.DateSeparator = u'/';
  f.ShortDateFormat = u"MM/dd/yyyy";
  f.LongDateFormat = u"dddd, dd MMMMM yyyy HH:mm:ss";
  f.ShortTimeFormat = u"HH:mm";
  f.LongTimeFormat = u"HH:mm:ss";
  f.TimeAMString = u"AM";
  f.TimePMString = u"PM";
  f.CurrencyString = u"\u00A4";
  f.ListSeparator = u',';
  static const char16_t* sm[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  static const char16_t* lm[12] = {u"January", u"February", u"March", u"April", u"May", u"June",
                                   u"July", u"August", u"September", u"October", u"November", u"December"};
  static const char16_t* sd[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  static const char16_t* ld[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  for (int i = 0; i < 12; ++i) {
    f.ShortMonthNames[i] = sm[i];
    f.LongMonthNames[i] = lm[i];
  }
  for (int i = 0; i < 7; ++i) {
    f.ShortDayNames[i] = sd[i];
    f.LongDayNames[i] = ld[i];
  }
  return f;
}

// Handed out by reference: a change made through it shows in each later Format call that passes no
// settings of its own.
TFormatSettings& GlobalFormatSettings() {
  static TFormatSettings g = TFormatSettings::Czech();
  return g;
}

TSysLocale& SysLocale() {
  static TSysLocale l = [] {
    TSysLocale r;
    const char* name = nullptr;
    // The first variable that is set and not empty decides alone: with LC_ALL=cs_CZ and
    // LANG=ja_JP, FarEast is not set here.
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"})
      if (const char* v = std::getenv(var); v && *v) {
        name = v;
        break;
      }
    if (name)
      for (const char* lang : {"ja", "zh", "ko"})
        if (std::strncmp(name, lang, 2) == 0 && (name[2] == 0 || name[2] == '_' || name[2] == '.')) r.FarEast = true;
    return r;
  }();
  return l;
}

// ---------------------------------------------------------------------------
// Format

[[noreturn]] static void FormatError(StringView fmt) {
  throw EConvertError(u"Format '" + UnicodeString(fmt) + u"' invalid or incompatible with argument");
}

static UnicodeString ApplyDecimal(const std::string& s, Char dec) {
  UnicodeString r = AsciiToString(s);
  for (auto& c : r)
    if (c == u'.') c = dec;
  return r;
}

// Groups the integer digits from the right and leaves sign and fraction alone: "-1234567.5" with a
// comma becomes "-1,234,567.5". The test for i > 0 keeps "123456" from starting with a separator,
// and a thousand separator of 0 turns grouping off.
static UnicodeString GroupThousands(const UnicodeString& digitsWithDec, Char dec, Char thousand) {
  // digitsWithDec: optional '-', integer digits, optional dec + fraction
  size_t start = (!digitsWithDec.empty() && digitsWithDec[0] == u'-') ? 1 : 0;
  size_t decPos = digitsWithDec.find(dec);
  size_t intEnd = decPos == UnicodeString::npos ? digitsWithDec.size() : decPos;
  UnicodeString intPart = digitsWithDec.substr(start, intEnd - start);
  UnicodeString out;
  int cnt = 0;
  for (size_t i = intPart.size(); i-- > 0;) {
    out.insert(out.begin(), intPart[i]);
    if (++cnt % 3 == 0 && i > 0 && thousand != 0) out.insert(out.begin(), thousand);
  }
  return digitsWithDec.substr(0, start) + out + digitsWithDec.substr(intEnd);
}

// %g in the platform's manner: up to prec significant digits (15 by
// default), no trailing zeros, exponent form "1E20" when needed.
static std::string GeneralFloat(double v, int prec) {
  if (prec <= 0 || prec > 18) prec = 15;
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  char buf[64];
  // The exponent is read from the rounded text, not from v, so rounding up to the next power of
  // ten is counted: 9.9996 with 4 digits prints as 1.000e+01, giving exponent 1.
  CSnprintf(buf, sizeof buf, "%.*e", prec - 1, v);
  // parse exponent
  std::string s = buf;
  size_t e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  // From 0.00001 up to prec integer digits the number is written out in full; outside that range
  // it takes the exponent form.
  if (exp < -5 || exp >= prec) {
    std::string mant = s.substr(0, e);
    if (mant.find('.') != std::string::npos) {
      while (!mant.empty() && mant.back() == '0') mant.pop_back();
      if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%s%02d", exp < 0 ? "-" : "+", std::abs(exp));
    // The platform writes "1E20" / "1E-7" without a plus sign or padding.
    std::snprintf(eb, sizeof eb, "E%d", exp);
    return mant + eb;
  }
  // Leaves prec significant digits in total: 1234.5 with 15 digits has exponent 3, so 11 decimals
  // are printed, and stripping the zeros gives "1234.5".
  int decimals = prec - 1 - exp;
  if (decimals < 0) decimals = 0;
  CSnprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string r = buf;
  if (r.find('.') != std::string::npos) {
    while (!r.empty() && r.back() == '0') r.pop_back();
    if (!r.empty() && r.back() == '.') r.pop_back();
  }
  if (r == "-0") r = "0";
  return r;
}

// A template, so that the argument list of the first two overloads and a vector share one parser;
// it needs size() and a begin() that can be advanced by an index.
template <class Args>
static UnicodeString DoFormat(StringView fmt, const Args& args, const TFormatSettings& fs) {
  UnicodeString out;
  out.reserve(fmt.size() + 16);
  // The argument the next specifier takes. An explicit index moves it for good: after "%1:s" a
  // plain "%s" takes argument 2.
  size_t argIndex = 0;
  const size_t nargs = args.size();
  auto argAt = [&](size_t i) -> const TVarRec& {
    // The one bounds check for arguments; a specifier without an argument raises instead of
    // reading past the end.
    if (i >= nargs) FormatError(fmt);
    return *(args.begin() + i);
  };
  size_t i = 0;
  while (i < fmt.size()) {
    Char c = fmt[i];
    if (c != u'%') {
      out.push_back(c);
      ++i;
      continue;
    }
    ++i;
    if (i >= fmt.size()) FormatError(fmt);
    if (fmt[i] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    // [index:]
    auto readNum = [&](int& val) -> bool {
      if (i < fmt.size() && fmt[i] == u'*') {
        const TVarRec& a = argAt(argIndex++);
        if (a.kind() != TVarRec::vtInteger && a.kind() != TVarRec::vtInt64) FormatError(fmt);
        val = static_cast<int>(a.AsInt());
        ++i;
        return true;
      }
      bool any = false;
      val = 0;
      while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') {
        // A number past 32 bits is no width, index or precision: it wrapped
        // (a width of 99999999999 wrote 1 215 752 191 blanks).
        if (val > (INT32_MAX - (fmt[i] - u'0')) / 10) FormatError(fmt);
        val = val * 10 + (fmt[i] - u'0');
        ++i;
        any = true;
      }
      return any;
    };
    // Digits here may be an index or a width, and the colon after them decides. In "%5d" there is
    // none, so i goes back and the 5 is read again as the width.
    size_t save = i;
    int num = 0;
    if (readNum(num) && i < fmt.size() && fmt[i] == u':') {
      argIndex = static_cast<size_t>(num);
      ++i;
    } else if (i == save && i < fmt.size() && fmt[i] == u':') {
      // "%:0d": an empty index is index 0, as the platform reads it.
      argIndex = 0;
      ++i;
    } else {
      i = save;
    }
    bool left = false;
    if (i < fmt.size() && fmt[i] == u'-') {
      left = true;
      ++i;
    }
    int width = -1, prec = -1;
    {
      int w;
      if (readNum(w)) width = w;
    }
    if (i < fmt.size() && fmt[i] == u'.') {
      ++i;
      int p;
      if (readNum(p)) prec = p;
      else prec = 0;
    }
    if (i >= fmt.size()) FormatError(fmt);
    Char t = fmt[i] | 0x20;  // lower case
    ++i;
    const TVarRec& a = argAt(argIndex++);
    UnicodeString piece;
    auto isInt = a.kind() == TVarRec::vtInteger || a.kind() == TVarRec::vtInt64 || a.kind() == TVarRec::vtUInt64;
    // Takes floating-point arguments only: an integer passed to "%f" raises and is not converted.
    auto asDouble = [&]() -> double {
      if (a.kind() == TVarRec::vtExtended) return a.AsFloat();
      FormatError(fmt);
    };
    switch (t) {
      case u'd':
      case u'u': {
        if (!isInt) FormatError(fmt);
        int64_t v = a.AsInt();
        bool neg = false;
        UnicodeString digits;
        // Tested first, because AsInt hands back the bits as signed and a value of 2^63 or more
        // would look negative.
        if (a.kind() == TVarRec::vtUInt64) {
          digits = UIntToStr(static_cast<uint64_t>(v));
        } else if (t == u'u' && v < 0) {
          // The argument's own size decides how a negative number wraps: -1 gives 4294967295 as a
          // 32-bit integer and 18446744073709551615 as a 64-bit one.
          digits = UIntToStr(a.kind() == TVarRec::vtInteger ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v));
        } else {
          neg = v < 0;
          // Negated as unsigned, since the smallest int64_t has no positive counterpart.
          digits = UIntToStr(neg ? 0ull - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
        }
        // Precision counts digits without the sign, which is added afterwards: "%.5d" with -42
        // gives "-00042".
        if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), u'0');
        piece = neg ? u"-" + digits : digits;
        break;
      }
      case u'x': {
        if (!isInt) FormatError(fmt);
        uint64_t v = static_cast<uint64_t>(a.AsInt());
        // Drops the sign extension, so a 32-bit -1 prints as FFFFFFFF and not as sixteen digits.
        if (a.kind() == TVarRec::vtInteger) v = static_cast<uint32_t>(v);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
        piece = AsciiToString(buf);
        if (prec > 0 && static_cast<int>(piece.size()) < prec) piece.insert(0, prec - piece.size(), u'0');
        break;
      }
      case u'p': {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(a.AsInt()));
        piece = AsciiToString(buf);
        break;
      }
      case u'e': {
        double v = asDouble();
        // Precision counts all digits of the mantissa, so one less goes behind the point: "%.3e"
        // with 1234.5 gives 1.23E+003, using a point as separator.
        int p = prec < 0 ? 15 : (prec == 0 ? 1 : prec);
        char buf[64];
        CSnprintf(buf, sizeof buf, "%.*E", p - 1, v);
        std::string s = buf;
        // platform: mantissa with p digits, exponent with at least 3 digits and sign
        size_t e = s.find('E');
        int exp = std::atoi(s.c_str() + e + 1);
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%03d", exp < 0 ? '-' : '+', std::abs(exp));
        piece = ApplyDecimal(s.substr(0, e) + eb, fs.DecimalSeparator);
        break;
      }
      case u'f':
      case u'n':
      case u'm': {
        double v = asDouble();
        int p = prec < 0 ? (t == u'm' ? fs.CurrencyDecimals : 2) : prec;
        // The limit keeps the text inside buf: the largest double has 309 integer digits, and 18
        // decimals, point and sign still fit in 512.
        if (p > 18) p = 18;
        char buf[512];
        CSnprintf(buf, sizeof buf, "%.*f", p, v);
        std::string s = buf;
        // A small negative number can round to zero: -0.001 with two decimals prints as "-0.00",
        // and the minus is removed.
        if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
        piece = ApplyDecimal(s, fs.DecimalSeparator);
        if (t != u'f') piece = GroupThousands(piece, fs.DecimalSeparator, fs.ThousandSeparator);
        if (t == u'm') {
          // The currency sign goes behind the number and the minus stays in front: -1234.5 as
          // "%.2m" with the invariant settings gives "-1,234.50 ¤".
          bool neg = !piece.empty() && piece[0] == u'-';
          if (neg) piece.erase(0, 1);
          piece = piece + u" " + fs.CurrencyString;
          if (neg) piece = u"-" + piece;
        }
        break;
      }
      case u'g': {
        double v = asDouble();
        piece = ApplyDecimal(GeneralFloat(v, prec < 0 ? 15 : prec), fs.DecimalSeparator);
        break;
      }
      case u's': {
        if (a.kind() == TVarRec::vtString || a.kind() == TVarRec::vtChar || a.kind() == TVarRec::vtAnsi)
          piece = a.AsString();
        else
          FormatError(fmt);
        // For texts the precision is a maximum length, counted in UTF-16 units.
        if (prec >= 0 && static_cast<int>(piece.size()) > prec) piece.resize(prec);
        break;
      }
      default:
        FormatError(fmt);
    }
    // The width only pads; a longer piece is written whole.
    if (width > 0 && static_cast<int>(piece.size()) < width) {
      UnicodeString pad(width - piece.size(), u' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}

UnicodeString Format(StringView fmt, TVarRecs args) { return DoFormat(fmt, args, GlobalFormatSettings()); }
UnicodeString Format(StringView fmt, TVarRecs args, const TFormatSettings& fs) { return DoFormat(fmt, args, fs); }
UnicodeString Format(StringView fmt, const std::vector<TVarRec>& args, const TFormatSettings& fs) {
  return DoFormat(fmt, args, fs);
}

// ---------------------------------------------------------------------------
// Integers

UnicodeString UIntToStr(uint64_t v) {
  // The largest value has 20 digits, so 24 is enough. They are produced from the last to the first
  // and copied out in reverse; the do loop makes 0 give "0".
  char16_t buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v);
  UnicodeString r;
  r.reserve(n);
  while (n) r.push_back(buf[--n]);
  return r;
}

UnicodeString IntToStr(int64_t v) {
  // The unsigned subtraction also handles the smallest int64_t, for which -v would overflow.
  if (v < 0) return u"-" + UIntToStr(0ull - static_cast<uint64_t>(v));
  return UIntToStr(static_cast<uint64_t>(v));
}

// The number of digits is a minimum: 255 with 4 gives "00FF", while 0x12345 with 2 still gives
// "12345".
UnicodeString IntToHex(uint64_t v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(v));
  return AsciiToString(buf);
}

// Accepts blanks around the text, one sign, and "$" or "0x" for hexadecimal. On failure v keeps
// its old value, since it is assigned only after the whole text has passed.
bool TryStrToInt64(StringView s, int64_t& v) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] <= u' ') ++i;
  while (n > i && s[n - 1] <= u' ') --n;
  if (i >= n) return false;
  bool neg = false;
  if (s[i] == u'-' || s[i] == u'+') {
    neg = s[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && s[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a prefix with no digits behind it is not a number.
  if (i >= n) return false;
  uint64_t acc = 0;
  for (; i < n; ++i) {
    Char c = s[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    // Checks before multiplying that the new digit still fits in 64 bits; after a wrap the
    // overflow could no longer be seen.
    if (acc > (UINT64_MAX - d) / base) return false;
    acc = acc * base + d;
  }
  if (base == 10) {
    if (neg) {
      // The negative range reaches one further than the positive: -9223372036854775808 is valid,
      // the same digits without the minus are not.
      if (acc > static_cast<uint64_t>(INT64_MAX) + 1) return false;
      v = static_cast<int64_t>(0ull - acc);
    } else {
      if (acc > static_cast<uint64_t>(INT64_MAX)) return false;
      v = static_cast<int64_t>(acc);
    }
  } else {
    // Hexadecimal digits are taken as a bit pattern, so "$FFFFFFFFFFFFFFFF" gives -1 and is not
    // out of range.
    v = neg ? -static_cast<int64_t>(acc) : static_cast<int64_t>(acc);
  }
  return true;
}

bool TryStrToInt(StringView s, int32_t& v) {
  int64_t w;
  if (!TryStrToInt64(s, w)) return false;
  // hexadecimal texts may spell a negative 32-bit value ("$FFFFFFFF")
  if (w > INT32_MAX && w <= static_cast<int64_t>(UINT32_MAX)) {
    // The text has already parsed as a number, so one of these characters can only belong to the
    // prefix. 4294967295 in decimal is refused, while "$FFFFFFFF" becomes -1.
    bool hex = s.find(u'$') != StringView::npos || s.find(u'x') != StringView::npos || s.find(u'X') != StringView::npos;
    if (!hex) return false;
    w = static_cast<int32_t>(static_cast<uint32_t>(w));
  }
  if (w < INT32_MIN || w > INT32_MAX) return false;
  v = static_cast<int32_t>(w);
  return true;
}

int32_t StrToInt(StringView s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError(u"'" + UnicodeString(s) + u"' is not a valid integer value");
  return v;
}
int64_t StrToInt64(StringView s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError(u"'" + UnicodeString(s) + u"' is not a valid integer value");
  return v;
}
// The default stands for malformed and out-of-range texts alike.
int32_t StrToIntDef(StringView s, int32_t def) {
  int32_t v;
  return TryStrToInt(s, v) ? v : def;
}
int64_t StrToInt64Def(StringView s, int64_t def) {
  int64_t v;
  return TryStrToInt64(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Texts

UnicodeString Trim(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return UnicodeString(s.substr(b, e - b));
}
UnicodeString TrimLeft(StringView s) {
  size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  return UnicodeString(s.substr(b));
}
UnicodeString TrimRight(StringView s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return UnicodeString(s.substr(0, e));
}
// Changes ASCII letters only; AnsiUpperCase also covers accented ones.
UnicodeString UpperCase(StringView s) {
  UnicodeString r(s);
  for (auto& c : r)
    if (c >= u'a' && c <= u'z') c -= 32;
  return r;
}
UnicodeString LowerCase(StringView s) {
  UnicodeString r(s);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c += 32;
  return r;
}
Char CharUpper(Char c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? c - 32 : c;
  // Half of a surrogate pair has no case of its own, so characters outside the 16-bit range stay
  // as they are.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  UChar32 u = u_toupper(c);
  // A mapping that does not fit one unit is dropped. One unit therefore always gives one unit, and
  // the Ansi case functions keep the length, which StringReplace relies on.
  return u <= 0xFFFF ? static_cast<Char>(u) : c;
}
Char CharLower(Char c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? c + 32 : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  UChar32 u = u_tolower(c);
  return u <= 0xFFFF ? static_cast<Char>(u) : c;
}
UnicodeString AnsiUpperCase(StringView s) {
  UnicodeString r(s);
  for (auto& c : r) c = CharUpper(c);
  return r;
}
UnicodeString AnsiLowerCase(StringView s) {
  UnicodeString r(s);
  for (auto& c : r) c = CharLower(c);
  return r;
}
int CompareStr(StringView a, StringView b) {
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
// Folds to capitals, which settles where the characters between the two alphabets sort: "_" comes
// after all letters, so "aB" is less than "a_".
int CompareText(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    Char x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
bool SameStr(StringView a, StringView b) { return a == b; }
// ASCII folding never changes the length, so texts of different length are rejected without a
// comparison.
bool SameText(StringView a, StringView b) { return a.size() == b.size() && CompareText(a, b) == 0; }

namespace {
struct CollatorHolder {
  UCollator* cs = nullptr;
  UCollator* ci = nullptr;
  CollatorHolder() {
    UErrorCode st = U_ZERO_ERROR;
    cs = ucol_open("cs_CZ", &st);
    if (U_FAILURE(st)) cs = nullptr;
    st = U_ZERO_ERROR;
    ci = ucol_open("cs_CZ", &st);
    if (U_FAILURE(st)) ci = nullptr;
    else ucol_setStrength(ci, UCOL_SECONDARY);
  }
  ~CollatorHolder() {
    if (cs) ucol_close(cs);
    if (ci) ucol_close(ci);
  }
};
std::mutex gCollMutex;
CollatorHolder& Coll() {
  static CollatorHolder h;
  return h;
}
int CollCompare(UCollator* c, StringView a, StringView b, bool ci) {
  // Without a collator the order falls back to code units, after folding accented letters as well
  // when case is to be ignored.
  if (!c) return ci ? CompareText(AnsiUpperCase(a), AnsiUpperCase(b)) : CompareStr(a, b);
  // The collators are shared by all threads, so calls into ICU run one at a time.
  std::lock_guard<std::mutex> g(gCollMutex);
  UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                    reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}
}  // namespace

namespace {
// The printable ASCII characters in the order the Czech collation gives
// them when case is ignored: the space, punctuation and symbols, digits,
// then the letters, each capital equal to its small letter; the digraph
// "ch" (in any case) sorts as one letter between h and i. Keys, names and
// identifiers are compared so without ICU's collator, which the module's
// start then need not load. test_Format checks the order against ICU's.
constexpr char kAsciiCollationOrder[] = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789abcdefghijklmnopqrstuvwxyz";

struct TAsciiCollation {
  uint8_t Rank[128] = {};
  uint8_t ChRank = 0;
  constexpr TAsciiCollation() {
    uint8_t r = 0;
    for (const char* p = kAsciiCollationOrder; *p; ++p) {
      // Steps of two leave a free rank after each character: h gets 102, "ch" 103 and i 104. The
      // last one, z, is 138 and fits in uint8_t.
      r += 2;
      Rank[static_cast<unsigned char>(*p)] = r;
      if (*p >= 'a' && *p <= 'z') Rank[static_cast<unsigned char>(*p - 32)] = r;
      if (*p == 'h') ChRank = r + 1;
    }
  }
};
constexpr TAsciiCollation kAsciiCollation;

// Must hold before the rank table is used: it has 128 entries, and control characters would share
// rank 0.
bool PrintableAscii(StringView s) {
  for (Char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Moves i past what it read, one unit or the two of "ch"; the caller must make sure that i is
// inside the text.
int NextAsciiRank(StringView s, size_t& i) {
  const Char c = s[i++];
  if ((c == u'c' || c == u'C') && i < s.size() && (s[i] == u'h' || s[i] == u'H')) {
    ++i;
    return kAsciiCollation.ChRank;
  }
  return kAsciiCollation.Rank[c];
}

int AsciiCompareText(StringView a, StringView b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // The two positions can move apart, since "ch" takes two units on one side: "chata" against
    // "hrad" compares 103 with 102 and comes after it.
    const int x = NextAsciiRank(a, i), y = NextAsciiRank(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  // With equal ranks so far, the text that still has characters left is the greater one.
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}
}  // namespace

int AnsiCompareStr(StringView a, StringView b) {
  int r = CollCompare(Coll().cs, a, b, false);
  // Texts the collator finds equal are ordered by code unit, so 0 means the texts are identical.
  return r != 0 ? r : CompareStr(a, b);
}
int AnsiCompareText(StringView a, StringView b) {
  // The table must agree with the collator: in one sorted list some pairs are compared here and
  // others by ICU, and two orders would contradict each other.
  if (PrintableAscii(a) && PrintableAscii(b)) return AsciiCompareText(a, b);
  return CollCompare(Coll().ci, a, b, true);
}
// Compares by case folding alone and does not use the collation, so no collator is loaded.
bool AnsiSameText(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && CharUpper(a[i]) != CharUpper(b[i])) return false;
  return true;
}

// Positions count from 1 and 0 means not found: "b" in "abcb" from offset 3 gives 4. An empty sub
// is never found.
int Pos(StringView sub, StringView s, int offset) {
  if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  size_t p = s.find(sub, offset - 1);
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}
UnicodeString Copy(StringView s, int index, int count) {
  if (index < 1) index = 1;
  // A start past the end gives an empty text here, because substr would throw; a count past the
  // end is cut by substr, so Copy("abcdef", 5, 10) is "ef".
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return UnicodeString();
  return UnicodeString(s.substr(index - 1, count));
}
UnicodeString QuotedStr(StringView s, Char quote) {
  UnicodeString r(1, quote);
  for (Char c : s) {
    r.push_back(c);
    // A quote inside the text is doubled, so it's becomes 'it''s' with the single quote.
    if (c == quote) r.push_back(c);
  }
  r.push_back(quote);
  return r;
}
UnicodeString StringOfChar(Char c, int count) { return count > 0 ? UnicodeString(count, c) : UnicodeString(); }

UnicodeString StringReplace(StringView s, StringView oldPattern, StringView newPattern, int flags) {
  // An empty pattern would match at the same position again and again, and the loop would not end.
  if (oldPattern.empty()) return UnicodeString(s);
  bool ic = flags & rfIgnoreCase;
  // The search runs in a folded copy, but the output is cut from s, so unreplaced text keeps its
  // case. Both have the same length, so a position found in one is valid in the other.
  UnicodeString hay = ic ? AnsiUpperCase(s) : UnicodeString(s);
  UnicodeString pat = ic ? AnsiUpperCase(oldPattern) : UnicodeString(oldPattern);
  UnicodeString out;
  size_t pos = 0;
  while (true) {
    size_t f = hay.find(pat, pos);
    if (f == UnicodeString::npos) break;
    out.append(s.substr(pos, f - pos));
    out.append(newPattern);
    // Goes on behind the match in the source, so inserted text is not searched again: replacing
    // all "a" by "aa" in "aba" gives "aabaa".
    pos = f + pat.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out.append(s.substr(pos));
  return out;
}

// Writes the low byte first whatever the byte order of the machine: U+010D becomes 0D 01.
TBytes UnicodeToBytes(StringView s) {
  TBytes b(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    b[2 * i] = static_cast<uint8_t>(s[i] & 0xFF);
    b[2 * i + 1] = static_cast<uint8_t>(s[i] >> 8);
  }
  return b;
}
// The reverse of UnicodeToBytes. An odd last byte is ignored, so 5 bytes give 2 characters.
UnicodeString BytesToUnicode(const uint8_t* p, size_t n) {
  UnicodeString r(n / 2, u'\0');
  for (size_t i = 0; i < n / 2; ++i) r[i] = static_cast<Char>(p[2 * i] | (p[2 * i + 1] << 8));
  return r;
}
