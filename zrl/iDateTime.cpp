#include "iDateTime.h"

#include <algorithm>
#include <cmath>

#include "FloatFormat.h"
#include "Thread.Vars.h"
#include "iFormatSettings.h"
#include "iZRLStrings.h"

namespace {

// This thread's copy of the framework settings for the date reader, the
// default formats and the duration texts; taken once and kept, refreshed only
// when the thread's settings record is replaced. Held through a plain
// thread-local pointer, so a release after the thread's objects are gone
// touches nothing.
struct TDateCache {
  unsigned Generation = 0;
  TFormatSettings Settings;
};

thread_local TDateCache* tlsDateCache = nullptr;

void ReleaseDateCache() {
  delete tlsDateCache;
  tlsDateCache = nullptr;
}

struct TDateCacheOwner {
  ~TDateCacheOwner() { ReleaseDateCache(); }
};

const TFormatSettings& Cached() {
  unsigned gen = ZRLFormatSettings::ThreadGeneration();
  if (!tlsDateCache) {
    thread_local TDateCacheOwner owner;
    (void)owner;
    tlsDateCache = new TDateCache;
    tlsDateCache->Settings = ZRLFormatSettings::New();
    tlsDateCache->Generation = gen;
  } else if (tlsDateCache->Generation != gen) {
    tlsDateCache->Settings = ZRLFormatSettings::New();
    tlsDateCache->Generation = gen;
  }
  return tlsDateCache->Settings;
}

constexpr int kCenturyWindowOffset = 60;

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

// ---- aligned reading: the text as if typed into an edit mask of the format

// The places [start, end) of the first run of at least `minRun` letters
// `field` of the upper-cased format; false when the format has no such run.
bool FindRun(const UnicodeString& upperFormat, Char field, size_t minRun, size_t& start, size_t& end) {
  const size_t n = upperFormat.size();
  for (size_t i = 0; i < n;) {
    if (upperFormat[i] != field) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && upperFormat[j] == field) ++j;
    if (j - i >= minRun) {
      start = i;
      end = j;
      return true;
    }
    i = j;
  }
  return false;
}

// Characters of the text under the first run of at least `minRun` letters
// `field` of the upper-cased format; false when the format has no such run.
bool Collect(const UnicodeString& upperFormat, StringView text, Char field, size_t minRun, UnicodeString& out) {
  size_t start, end;
  if (!FindRun(upperFormat, field, minRun, start, end)) return false;
  out.clear();
  for (size_t k = start; k < end && k < text.size(); ++k)
    if (text[k] != u' ') out.push_back(text[k]);
  return true;
}

int DigitsValue(const UnicodeString& s) {
  if (s.empty() || s.size() > 9) return -1;
  int v = 0;
  for (Char c : s) {
    if (!IsDigit(c)) return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

// A field whose places hold something other than digits gives kNoNumber,
// which no date part takes: for the year -1 stands for a blank field (the
// current year), and a year typed as "202x" or caught across a separator
// must not read as one.
constexpr int kNoNumber = -2;

int NumericField(const UnicodeString& upperFormat, StringView text, bool aligned, Char field, int blank, int def) {
  UnicodeString got;
  if (!aligned || !Collect(upperFormat, text, field, 1, got)) return def;
  if (got.empty()) return blank;
  const int v = DigitsValue(got);
  return v < 0 ? kNoNumber : v;
}

// The place after the first run of at least `minRun` letters `field` of
// the upper-cased format, 0 when there is none.
size_t RunEnd(const UnicodeString& upperFormat, Char field, size_t minRun) {
  size_t start, end;
  return FindRun(upperFormat, field, minRun, start, end) ? end : 0;
}

// A digit or a letter of the text just after the places of the format's
// last date field continues that field: "1.1.20245" or "1.1.2024x" under
// "d.m.yyyy h:nn" is no date of the format, not 1.1.2024 with the rest
// dropped. What a format has after its date (a time) may follow a blank.
bool RunsOnAfterDate(const UnicodeString& upperFormat, StringView text) {
  const size_t end = std::max({RunEnd(upperFormat, u'D', 1), RunEnd(upperFormat, u'M', 1),
                               RunEnd(upperFormat, u'M', 3), RunEnd(upperFormat, u'Y', 1)});
  if (end == 0 || end >= text.size()) return false;
  const Char c = text[end];
  return IsDigit(c) || CharUpper(c) != c || CharLower(c) != c;
}

int MonthByName(const UnicodeString& upperFormat, StringView text, bool aligned, const TFormatSettings& fs) {
  UnicodeString got;
  if (!aligned || !Collect(upperFormat, text, u'M', 3, got)) return 0;
  if (got.empty()) return -1;
  for (int m = 0; m < 12; ++m) {
    UnicodeString head = fs.LongMonthNames[m].substr(0, got.size());
    if (ZRLString::CompareTextWithStringSort(head, got, true) == 0) return m + 1;
  }
  return -1;
}

bool Valid(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 &&
         d <= DaysInAMonth(static_cast<Word>(y), static_cast<Word>(m));
}

// ---- free scan, the fallback for texts the mask reading does not fit

struct TFreeScan {
  StringView s;
  size_t pos = 0;
  void Blanks() {
    while (pos < s.size() && s[pos] == u' ') ++pos;
  }
  bool Number(int& v) {
    Blanks();
    size_t start = pos;
    v = 0;
    while (pos < s.size() && IsDigit(s[pos]) && v < 1000) v = v * 10 + (s[pos++] - u'0');
    return pos > start;
  }
  bool Sep(Char c) {
    Blanks();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
};

bool FreeScan(StringView text, TDateOrder order, int& y, int& m, int& d) {
  const TFormatSettings& fs = Cached();
  TFreeScan sc{text};
  if (!fs.ShortDateFormat.empty() && fs.ShortDateFormat[0] == u'g')
    while (sc.pos < text.size() && !IsDigit(text[sc.pos])) ++sc.pos;
  int n1, n2, n3;
  if (!sc.Number(n1) || !sc.Sep(fs.DateSeparator) || !sc.Number(n2)) return false;
  if (sc.Sep(fs.DateSeparator)) {
    if (!sc.Number(n3)) return false;
    switch (order) {
      case doMDY:
        m = n1, d = n2, y = n3;
        break;
      case doDMY:
        d = n1, m = n2, y = n3;
        break;
      default:
        y = n1, m = n2, d = n3;
        break;
    }
    y = CFxDateTime::ExpandYear(y);
  } else {
    y = CurrentYear();
    if (order == doDMY) d = n1, m = n2;
    else m = n1, d = n2;
  }
  sc.Sep(fs.DateSeparator);
  sc.Blanks();
  // Far-East dates may carry the day's name after them.
  if (SysLocale().FarEast && fs.ShortDateFormat.find(u"ddd") != UnicodeString::npos) {
    if (!fs.ShortTimeFormat.empty() && IsDigit(fs.ShortTimeFormat[0])) {
      while (sc.pos < text.size() && !IsDigit(text[sc.pos])) ++sc.pos;
    } else {
      auto startsWith = [&](const UnicodeString& w) {
        return !w.empty() &&
               ZRLString::CompareTextWithStringSort(UnicodeString(text.substr(sc.pos, w.size())), w, true) == 0;
      };
      do {
        while (sc.pos < text.size() && text[sc.pos] != u' ') ++sc.pos;
        sc.Blanks();
      } while (sc.pos < text.size() && !startsWith(fs.TimeAMString) && !startsWith(fs.TimePMString));
    }
  }
  return Valid(y, m, d) && sc.pos >= text.size();
}

// ---- ISO 8601 helpers

int NumberAt(StringView s, int pos, int len) {
  // 1-based; a position beyond the text reads as 0.
  if (pos > static_cast<int>(s.size())) return 0;
  return StrToInt(s.substr(pos - 1, len));
}

}  // namespace

UnicodeString CFxDateTime::DateTimeToStr(TDateTime v) { return ::DateTimeToStr(v, ZRLFormatSettings::New()); }

UnicodeString CFxDateTime::FormatDateTime(StringView format, TDateTime v) {
  return ::FormatDateTime(format, v, ZRLFormatSettings::New());
}

TDateTime CFxDateTime::StrToDateTime(StringView s) { return ::StrToDateTime(s, ZRLFormatSettings::New()); }

TDateTime CFxDateTime::StrToDateTimeDef(StringView s, TDateTime def) {
  return ::StrToDateTimeDef(s, def, ZRLFormatSettings::New());
}

bool CFxDateTime::TryStrToDateTime(StringView s, TDateTime& value) {
  return ::TryStrToDateTime(s, value, ZRLFormatSettings::New());
}

UnicodeString CFxDateTime::ToStr(TDateTime v) {
  const TFormatSettings& fs = Cached();
  return ::FormatDateTime(fs.ShortDateFormat + u" " + fs.LongTimeFormat, v, fs);
}

int CFxDateTime::ExpandYear(int y) {
  int cy = CurrentYear();
  if (y == -1) return cy;
  if (y >= 100 || y < 0) return y;
  int low = cy - kCenturyWindowOffset;
  y += low / 100 * 100;
  if (y < low) y += 100;
  return y;
}

bool CFxDateTime::TryStrToDateFmt(StringView dateFormat, StringView text, TDateTime& date) {
  if (text.empty()) {
    date = 0;
    return true;
  }
  const TFormatSettings& fs = Cached();
  UnicodeString upper(dateFormat);
  for (auto& c : upper) c = CharUpper(c);
  const bool aligned = text.size() <= upper.size() && !RunsOnAfterDate(upper, text);

  int month = MonthByName(upper, text, aligned, fs);
  if (month == 0) month = NumericField(upper, text, aligned, u'M', MonthOf(Now()), 0);
  int day = NumericField(upper, text, aligned, u'D', -1, 1);
  int year = NumericField(upper, text, aligned, u'Y', -1, CurrentYear());
  year = ExpandYear(year);
  if (!Valid(year, month, day) && !FreeScan(text, GetDateOrder(dateFormat), year, month, day)) return false;
  return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date);
}

TDateTime CFxDateTime::StrToDateFmt(StringView dateFormat, StringView text) {
  TDateTime v;
  if (!TryStrToDateFmt(dateFormat, text, v))
    throw EConvertError(u"'" + UnicodeString(text) + u"' is not a valid date and time");
  return v;
}

TDateTime CFxDateTime::StrToDateFmt(StringView text) { return StrToDateFmt(Cached().ShortDateFormat, text); }

TDateTime CFxDateTime::StrToDateFmtDef(StringView dateFormat, StringView text, TDateTime def) {
  TDateTime v;
  return TryStrToDateFmt(dateFormat, text, v) ? v : std::trunc(def);
}

UnicodeString CFxDateTime::DefDateFormat() {
  const char16_t* f;
  switch (GetDateOrder(Cached().ShortDateFormat)) {
    case doMDY:
      f = u"MM%0:sDD%0:sYYYY";
      break;
    case doYMD:
      f = u"YYYY%0:sMM%0:sDD";
      break;
    default:
      f = u"DD%0:sMM%0:sYYYY";
      break;
  }
  return Format(f, {UnicodeString(1, ZRLFormatSettings::New().DateSeparator)});
}

UnicodeString CFxDateTime::DefDateMask(Char blanksChar) {
  UnicodeString m = GetDateOrder(Cached().ShortDateFormat) == doYMD ? u"!9999/99/99;1;" : u"!99/99/9999;1;";
  return m + blanksChar;
}

bool CFxDateTime::ValidDate(TDateTime v) {
  // The decoder reads a value it cannot count in days (not a number,
  // infinite, far past the calendar) as day 0, the valid 30.12.1899: such
  // a value is kept off it. The bounds are 1.1.0001 and the day after
  // 31.12.9999.
  if (!(v > -693594.0 && v < 2958466.0)) return false;
  Word y, m, d;
  DecodeDate(v, y, m, d);
  return IsValidDate(y, m, d);
}

TDateTime CFxDateTime::JsonDateToDateTime(StringView json) {
  UnicodeString t = Trim(json);
  static const StringView head = u"/Date(", tail = u")/";
  if (t.size() < head.size() + tail.size() || t.compare(0, head.size(), head) != 0 ||
      t.compare(t.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  double ms = StrToFloat(StringView(t).substr(head.size(), t.size() - head.size() - tail.size()), GlobalFormatSettings());
  return DateTimeUTC2Local(LinearDaysToDateTime(ms / MSecsPerDay + UnixDateDelta));
}

UnicodeString CFxDateTime::DateTimeToJsonDate(TDateTime v) {
  double ms = (DateTimeToLinearDays(DateTimeLocal2UTC(v)) - UnixDateDelta) * MSecsPerDay;
  return u"/Date(" + ::FloatToStr(ms, GlobalFormatSettings()) + u")/";
}

TDateTime CFxDateTime::ISO8601ToDateTime(StringView iso) {
  UnicodeString datePart, timePart;
  size_t t = iso.find(u'T');
  if (t == StringView::npos) {
    datePart = iso;
    timePart = u"00:00:00.000";
  } else {
    datePart = iso.substr(0, t);
    timePart = iso.substr(t + 1);
  }
  bool utc = false;
  int offsetSign = 0;
  int64_t offsetMs = 0;
  size_t z = timePart.find(u'Z');
  if (z != UnicodeString::npos) {
    timePart.resize(z);
    utc = true;
  } else {
    size_t sign = timePart.find(u'+');
    if (sign == UnicodeString::npos) sign = timePart.find(u'-');
    if (sign != UnicodeString::npos) {
      offsetSign = timePart[sign] == u'+' ? 1 : -1;
      UnicodeString off = timePart.substr(sign + 1);
      int oh = NumberAt(off, 1, 2);
      int om = off.find(u':') != UnicodeString::npos ? NumberAt(off, 4, 2) : NumberAt(off, 3, 2);
      offsetMs = (static_cast<int64_t>(oh) * 60 + om) * 60000;
      timePart.resize(sign);
      utc = true;
    }
  }
  int y, mo, d;
  if (datePart.find(u'-') == UnicodeString::npos) {
    y = NumberAt(datePart, 1, 4), mo = NumberAt(datePart, 5, 2), d = NumberAt(datePart, 7, 2);
  } else {
    y = NumberAt(datePart, 1, 4), mo = NumberAt(datePart, 6, 2), d = NumberAt(datePart, 9, 2);
  }
  int h, mi, s, ms;
  if (timePart.find(u':') == UnicodeString::npos) {
    h = NumberAt(timePart, 1, 2), mi = NumberAt(timePart, 3, 2), s = NumberAt(timePart, 5, 2),
    ms = NumberAt(timePart, 8, 3);
  } else {
    h = NumberAt(timePart, 1, 2), mi = NumberAt(timePart, 4, 2), s = NumberAt(timePart, 7, 2),
    ms = NumberAt(timePart, 10, 3);
  }
  auto word = [](int v) -> Word { return v < 0 || v > 65535 ? Word(65535) : static_cast<Word>(v); };
  TDateTime date = EncodeDate(word(y), word(mo), word(d));
  TDateTime time = EncodeTime(word(h), word(mi), word(s), word(ms));
  // Whole milliseconds are added and subtracted, so the sum stays exact; on
  // the plain line of days, so that a time before 30 December 1899 lands on
  // its own day.
  int64_t total = std::llround(date * MSecsPerDay) + std::llround(time * MSecsPerDay) - offsetSign * offsetMs;
  TDateTime v = LinearDaysToDateTime(static_cast<double>(total) / MSecsPerDay);
  return utc ? UniversalToLocal(v) : v;
}

UnicodeString CFxDateTime::DateTimeToISO8601(TDateTime v) {
  TFormatSettings fs = ZRLFormatSettings::New();
  return ::FormatDateTime(u"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'", LocalToUniversal(v), fs);
}

bool CFxDateTime::IsISO8601DateTime(StringView s) {
  if (s.size() <= 7 || !IsDigit(s[0])) return false;
  try {
    ISO8601ToDateTime(s);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

UnicodeString CFxDateTime::FormatDurationInS(double dur, int precision, bool doubleDigitHour) {
  if (std::isnan(dur)) dur = 0;
  if (dur < 0) return u"-" + FormatDurationInS(-dur, precision, doubleDigitHour);
  // Far beyond any real duration; keeps the second count an integer.
  if (dur > 9.0e15) dur = 9.0e15;
  if (precision < 0) precision = 0;
  if (precision > 4) precision = 4;
  const TFormatSettings& fs = Cached();
  UnicodeString timeSep(1, fs.TimeSeparator), decSep(1, fs.DecimalSeparator);
  double whole = precision > 0 ? std::trunc(dur) : std::nearbyint(dur);
  int64_t secs = static_cast<int64_t>(whole);
  int64_t fraction = 0;
  if (precision > 0) {
    int64_t scale = 1;
    for (int i = 0; i < precision; ++i) scale *= 10;
    fraction = static_cast<int64_t>(std::nearbyint((dur - whole) * static_cast<double>(scale)));
    // A fraction that rounds up to a whole unit carries into the seconds
    // instead of growing a digit.
    if (fraction >= scale) {
      fraction -= scale;
      ++secs;
    }
  }
  int64_t h = secs / 3600, m = secs % 3600 / 60, s = secs % 60;
  if (precision == 0)
    return Format(doubleDigitHour ? u"%0:.2d%3:1.1s%1:.2d%3:1.1s%2:.2d" : u"%0:d%3:1.1s%1:.2d%3:1.1s%2:.2d",
                  {h, m, s, timeSep});
  return Format(doubleDigitHour ? u"%0:.2d%5:1.1s%1:.2d%5:1.1s%2:.2d%6:1.1s%3:.*d"
                                : u"%0:d%5:1.1s%1:.2d%5:1.1s%2:.2d%6:1.1s%3:.*d",
                {h, m, s, precision, fraction, timeSep, decSep});
}

UnicodeString CFxDateTime::FormatDurationInDateTime(double days, int precision) {
  return FormatDurationInS(days * SecsPerDay, precision, false);
}

TDateTime CFxDateTime::IncMonth(TDateTime v, int months) { return ::IncMonth(v, months); }

TDateTime CFxDateTime::IncMonthWithCorrectLastDay(TDateTime v, int months, TDateTime tmpl) {
  TDateTime r = ::IncMonth(v, months);
  Word y, m, d;
  DecodeDate(r, y, m, d);
  Word td = DayOf(tmpl), last = DaysInAMonth(y, m);
  if (d < td && d < last) r = ComposeDateTime(EncodeDate(y, m, td < last ? td : last), TimeOf(r));
  return r;
}

TDateTime CFxDateTime::FindNextDate(TDateTime start, int months, TDateTime actual) {
  if (actual == 0) actual = Now();
  TDateTime d = start;
  // A step that does not move forward would never pass the actual date.
  if (months <= 0) return d;
  while (!(d > actual)) d = IncMonthWithCorrectLastDay(d, months, start);
  return d;
}

TDateTime CFxDateTime::DateTimeLocal2UTC(TDateTime v) { return v == 0 ? 0 : LocalToUniversal(v); }
TDateTime CFxDateTime::DateTimeUTC2Local(TDateTime v) { return v == 0 ? 0 : UniversalToLocal(v); }

void iDateTime_Initialize() { RegisterFinalizeProc(ReleaseDateCache); }
void iDateTime_Finalize() { UnregisterFinalizeProc(ReleaseDateCache); }
