#include "DateUtils.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

// ---------------------------------------------------------------------------
// Calendar arithmetic on a proleptic Gregorian calendar (days since 1970)

namespace {

constexpr int64_t kMSecsPerDay = 86400000;

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// Day number and milliseconds of the day, rounded to the millisecond the way
// the platform does (a time that rounds up to midnight carries into the day).
void SplitDateTime(TDateTime v, int64_t& day, int64_t& msec) {
  if (!std::isfinite(v) || std::fabs(v) > 1.0e10) {
    day = 0;
    msec = 0;
    return;
  }
  double whole = std::trunc(v);
  int64_t ms = std::llround(std::fabs(v - whole) * MSecsPerDay);
  day = static_cast<int64_t>(whole);
  if (ms >= kMSecsPerDay) {
    ms -= kMSecsPerDay;
    day += v < 0 ? -1 : 1;
  }
  msec = ms;
}

}  // namespace

bool IsLeapYear(Word year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  static const Word days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(Word year, Word month, Word day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& value) {
  if (!IsValidDate(year, month, day)) return false;
  value = static_cast<double>(DaysFromCivil(year, month, day)) + UnixDateDelta;
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime v;
  if (!TryEncodeDate(year, month, day, v)) throw EConvertError(u"Invalid argument to date encode");
  return v;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& value) {
  if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
  value = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime v;
  if (!TryEncodeTime(hour, min, sec, msec, v)) throw EConvertError(u"Invalid argument to time encode");
  return v;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  double d = std::trunc(date);
  double t = std::fabs(time - std::trunc(time));
  return d < 0 ? d - t : d + t;
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) {
  int64_t dn, ms;
  SplitDateTime(value, dn, ms);
  int64_t y;
  unsigned m, d;
  CivilFromDays(dn - static_cast<int64_t>(UnixDateDelta), y, m, d);
  if (y < 1 || y > 9999) {
    year = month = day = 0;
    return;
  }
  year = static_cast<Word>(y);
  month = static_cast<Word>(m);
  day = static_cast<Word>(d);
}

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec) {
  int64_t dn, ms;
  SplitDateTime(value, dn, ms);
  hour = static_cast<Word>(ms / 3600000);
  min = static_cast<Word>(ms / 60000 % 60);
  sec = static_cast<Word>(ms / 1000 % 60);
  msec = static_cast<Word>(ms % 1000);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

Word YearOf(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return y;
}
Word MonthOf(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return m;
}
Word DayOf(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return d;
}

TDateTime DateOf(TDateTime value) {
  int64_t dn, ms;
  SplitDateTime(value, dn, ms);
  return static_cast<double>(dn);
}

TDateTime TimeOf(TDateTime value) {
  int64_t dn, ms;
  SplitDateTime(value, dn, ms);
  return static_cast<double>(ms) / MSecsPerDay;
}

static int64_t DayNumber(TDateTime v) {
  int64_t dn, ms;
  SplitDateTime(v, dn, ms);
  return dn;
}

int DayOfWeek(TDateTime value) {
  // Day 0 (30.12.1899) was a Saturday.
  int64_t r = (DayNumber(value) + 6) % 7;
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

int DayOfTheWeek(TDateTime value) {
  int64_t r = (DayNumber(value) + 5) % 7;
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

TDateTime IncMonth(TDateTime value, int months) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  if (y == 0) return value;
  int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  int64_t ny = total >= 0 ? total / 12 : (total - 11) / 12;
  int nm = static_cast<int>(total - ny * 12) + 1;
  if (ny < 1 || ny > 9999) throw EConvertError(u"Invalid argument to date encode");
  Word maxDay = DaysInAMonth(static_cast<Word>(ny), static_cast<Word>(nm));
  if (d > maxDay) d = maxDay;
  return ComposeDateTime(EncodeDate(static_cast<Word>(ny), static_cast<Word>(nm), d), TimeOf(value));
}

int CompareDateTime(TDateTime a, TDateTime b) {
  if (std::fabs(a - b) < 1.0 / MSecsPerDay) return 0;
  return a < b ? -1 : 1;
}

bool SameDateTime(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }

// ---------------------------------------------------------------------------
// Clock

namespace {
std::atomic<TClockFunc> gClock{nullptr};
std::atomic<bool> gFixed{false};
std::atomic<double> gFixedValue{0};
}  // namespace

void SetClock(TClockFunc clock) {
  gFixed = false;
  gClock = clock;
}

void SetFixedClock(TDateTime now) {
  gFixedValue = now;
  gFixed = true;
}

void ResetClock() {
  gFixed = false;
  gClock = nullptr;
}

TDateTime SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  // The local seconds straight from the clock's: the value
  // UniversalToLocal(UnixToDateTime(secs)) gives, without the way there and
  // back through a day count (and its rounding, a call into the
  // mathematics library the first log line of a start would make).
  time_t t = static_cast<time_t>(secs);
  struct tm lt;
  const int64_t local = localtime_r(&t, &lt) ? secs + lt.tm_gmtoff : secs;
  return UnixToDateTime(local) + static_cast<double>(ms - secs * 1000) / MSecsPerDay;
}

TDateTime Now() {
  if (gFixed) return gFixedValue;
  if (TClockFunc f = gClock) return f();
  return SystemNow();
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }
Word CurrentYear() {
  if (gFixed || gClock) return YearOf(Now());
  // Asked for every two-digit year of a statement: the local year is worked
  // out again only when the clock has moved on to another second.
  thread_local int64_t cachedSecond = -1;
  thread_local Word cachedYear = 0;
  const int64_t second = static_cast<int64_t>(std::time(nullptr));
  if (second != cachedSecond) {
    cachedYear = YearOf(SystemNow());
    cachedSecond = second;
  }
  return cachedYear;
}

// ---------------------------------------------------------------------------
// Local time and UTC

// Adding hours to a value before 30 December 1899 itself moved its moment
// the wrong way: an hour east of UTC, 1 January 1850 at midnight came out as
// 1:00 of the same day instead of 23:00 of the day before.
double DateTimeToLinearDays(TDateTime v) {
  if (v >= 0) return v;
  const double day = std::trunc(v);
  return day + std::fabs(v - day);
}

TDateTime LinearDaysToDateTime(double days) {
  if (days >= 0) return days;
  const double day = std::floor(days);
  return day - (days - day);
}

int64_t DateTimeToUnix(TDateTime utc) { return std::llround((DateTimeToLinearDays(utc) - UnixDateDelta) * SecsPerDay); }

static double LinearDaysOfUnix(int64_t seconds) {
  int64_t days = seconds >= 0 ? seconds / SecsPerDay : (seconds - (SecsPerDay - 1)) / SecsPerDay;
  int64_t rest = seconds - days * SecsPerDay;
  return static_cast<double>(days) + UnixDateDelta + static_cast<double>(rest) / SecsPerDay;
}

TDateTime UnixToDateTime(int64_t seconds) { return LinearDaysToDateTime(LinearDaysOfUnix(seconds)); }

// Whole seconds of a value and the milliseconds below them; both conversions
// move whole seconds only, so the milliseconds survive unchanged.
static void SplitSeconds(TDateTime v, int64_t& secs, int64_t& ms) {
  int64_t total = std::llround((DateTimeToLinearDays(v) - UnixDateDelta) * MSecsPerDay);
  secs = total >= 0 ? total / 1000 : (total - 999) / 1000;
  ms = total - secs * 1000;
}

TDateTime LocalToUniversal(TDateTime local) {
  int64_t secs, ms;
  SplitSeconds(local, secs, ms);
  // The local fields of the moment, read as if they were UTC.
  time_t asUtc = static_cast<time_t>(secs);
  struct tm t;
  if (!gmtime_r(&asUtc, &t)) return local;
  t.tm_isdst = -1;
  time_t real = mktime(&t);
  if (real == static_cast<time_t>(-1)) return local;
  return LinearDaysToDateTime(LinearDaysOfUnix(static_cast<int64_t>(real)) + static_cast<double>(ms) / MSecsPerDay);
}

TDateTime UniversalToLocal(TDateTime utc) {
  int64_t secs, ms;
  SplitSeconds(utc, secs, ms);
  time_t t = static_cast<time_t>(secs);
  struct tm lt;
  if (!localtime_r(&t, &lt)) return utc;
  return LinearDaysToDateTime(LinearDaysOfUnix(static_cast<int64_t>(secs) + lt.tm_gmtoff) + static_cast<double>(ms) / MSecsPerDay);
}

// ---------------------------------------------------------------------------
// FormatDateTime

namespace {

UnicodeString Num(unsigned v, int digits) {
  UnicodeString s = AsciiToString(std::to_string(v));
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), u'0');
  return s;
}

bool StartsNoCase(StringView s, size_t at, StringView what) {
  if (at + what.size() > s.size()) return false;
  for (size_t k = 0; k < what.size(); ++k)
    if (CharUpper(s[at + k]) != CharUpper(what[k])) return false;
  return true;
}

// Whether an am/pm specifier follows (outside quotes) from position `from`.
bool HasAmPmAfter(StringView f, size_t from) {
  for (size_t i = from; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t e = f.find(c, i + 1);
      if (e == StringView::npos) return false;
      i = e;
      continue;
    }
    if (StartsNoCase(f, i, u"am/pm") || StartsNoCase(f, i, u"a/p") || StartsNoCase(f, i, u"ampm")) return true;
  }
  return false;
}

struct TDateParts {
  Word y, m, d, h, n, s, z;
  int dow;  // 1 = Sunday
  bool hasTime;
};

void AppendFormat(UnicodeString& out, StringView f, const TDateParts& p, const TFormatSettings& fs, int level) {
  Char lastToken = 0;
  size_t i = 0;
  auto count = [&](Char upper) {
    size_t n = 1;
    while (i + n < f.size() && CharUpper(f[i + n]) == upper) ++n;
    return static_cast<int>(n);
  };
  while (i < f.size()) {
    Char c = f[i];
    Char token = CharUpper(c);
    if (token >= u'A' && token <= u'Z') {
      if (token == u'M' && lastToken == u'H') token = u'N';
      lastToken = token;
    }
    switch (token) {
      case u'Y': {
        int n = count(u'Y');
        out += n <= 2 ? Num(p.y % 100, 2) : Num(p.y, 4);
        i += n;
        break;
      }
      case u'E': {  // era year: the Gregorian year here
        int n = count(u'E');
        out += Num(p.y, n >= 2 ? 2 : 1);
        i += n;
        break;
      }
      case u'G': {  // era name: none in this calendar
        i += count(u'G');
        break;
      }
      case u'M': {
        int n = count(u'M');
        if (n == 1) out += Num(p.m, 1);
        else if (n == 2) out += Num(p.m, 2);
        else if (p.m >= 1 && p.m <= 12) out += n == 3 ? fs.ShortMonthNames[p.m - 1] : fs.LongMonthNames[p.m - 1];
        i += n;
        break;
      }
      case u'D': {
        int n = count(u'D');
        if (n <= 2) out += Num(p.d, n);
        else if (n == 3) out += fs.ShortDayNames[p.dow - 1];
        else if (n == 4) out += fs.LongDayNames[p.dow - 1];
        else if (level < 2) AppendFormat(out, n == 5 ? fs.ShortDateFormat : fs.LongDateFormat, p, fs, level + 1);
        i += n;
        break;
      }
      case u'H': {
        int n = count(u'H');
        Word h = p.h;
        if (HasAmPmAfter(f, i + n)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += Num(h, n >= 2 ? 2 : 1);
        i += n;
        break;
      }
      case u'N': {
        // "m" after an hour reads as minutes; count the letter actually used.
        int n = count(CharUpper(c));
        out += Num(p.n, n >= 2 ? 2 : 1);
        i += n;
        break;
      }
      case u'S': {
        int n = count(u'S');
        out += Num(p.s, n >= 2 ? 2 : 1);
        i += n;
        break;
      }
      case u'Z': {
        int n = count(u'Z');
        out += Num(p.z, n >= 3 ? 3 : 1);
        i += n;
        break;
      }
      case u'T': {
        int n = count(u'T');
        if (level < 2) AppendFormat(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, level + 1);
        i += n;
        break;
      }
      case u'C': {
        int n = count(u'C');
        if (level < 2) {
          AppendFormat(out, fs.ShortDateFormat, p, fs, level + 1);
          if (p.hasTime) {
            out += u' ';
            AppendFormat(out, fs.LongTimeFormat, p, fs, level + 1);
          }
        }
        i += n;
        break;
      }
      case u'A': {
        bool pm = p.h >= 12;
        if (StartsNoCase(f, i, u"am/pm")) {
          StringView src = f.substr(i + (pm ? 3 : 0), 2);
          out.append(src.begin(), src.end());
          i += 5;
        } else if (StartsNoCase(f, i, u"a/p")) {
          out += f[i + (pm ? 2 : 0)];
          i += 3;
        } else if (StartsNoCase(f, i, u"ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          i += 4;
        } else {
          out += c;
          ++i;
        }
        break;
      }
      case u'/':
        if (fs.DateSeparator != 0) out += fs.DateSeparator;
        ++i;
        break;
      case u':':
        if (fs.TimeSeparator != 0) out += fs.TimeSeparator;
        ++i;
        break;
      case u'\'':
      case u'"': {
        size_t e = f.find(c, i + 1);
        if (e == StringView::npos) e = f.size();
        out.append(f.substr(i + 1, e - i - 1));
        i = e + 1;
        break;
      }
      default:
        out += c;
        ++i;
    }
  }
}

}  // namespace

UnicodeString FormatDateTime(StringView format, TDateTime value, const TFormatSettings& fs) {
  TDateParts p;
  DecodeDateTime(value, p.y, p.m, p.d, p.h, p.n, p.s, p.z);
  p.dow = DayOfWeek(value);
  p.hasTime = p.h != 0 || p.n != 0 || p.s != 0 || p.z != 0;
  UnicodeString out;
  AppendFormat(out, format.empty() ? StringView(u"c") : format, p, fs, 0);
  return out;
}

UnicodeString FormatDateTime(StringView format, TDateTime value) {
  return FormatDateTime(format, value, GlobalFormatSettings());
}

UnicodeString DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime(u"c", value, fs); }
UnicodeString DateTimeToStr(TDateTime value) { return DateTimeToStr(value, GlobalFormatSettings()); }
UnicodeString DateToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime(u"ddddd", value, fs); }
UnicodeString DateToStr(TDateTime value) { return DateToStr(value, GlobalFormatSettings()); }
UnicodeString TimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime(u"tt", value, fs); }
UnicodeString TimeToStr(TDateTime value) { return TimeToStr(value, GlobalFormatSettings()); }

// ---------------------------------------------------------------------------
// Readers

TDateOrder GetDateOrder(StringView dateFormat) {
  for (Char c : dateFormat) {
    switch (CharUpper(c)) {
      case u'D':
        return doDMY;
      case u'M':
        return doMDY;
      case u'Y':
      case u'E':
        return doYMD;
      default:
        break;
    }
  }
  return doDMY;
}

namespace {

struct TScanner {
  StringView s;
  size_t pos = 0;

  void Blanks() {
    while (pos < s.size() && s[pos] == u' ') ++pos;
  }
  // Up to four digits: digits are taken while the value is below 1000. A
  // fifth digit fails the number: left unread, it began the time of a date
  // and time ("1.1.20245" was 1.1.2024 at five o'clock).
  bool Number(int& value, int& len) {
    Blanks();
    size_t start = pos;
    int n = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && n < 1000) {
      n = n * 10 + (s[pos] - u'0');
      ++pos;
    }
    if (pos == start || (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9')) return false;
    value = n;
    len = static_cast<int>(pos - start);
    return true;
  }
  bool Ch(Char c) {
    Blanks();
    if (c != 0 && pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool Text(StringView what) {
    Blanks();
    if (what.empty() || !StartsNoCase(s, pos, what)) return false;
    pos += what.size();
    return true;
  }
  bool AtEnd() const { return pos >= s.size(); }
};

bool ScanDate(TScanner& sc, TDateTime& value, const TFormatSettings& fs) {
  TDateOrder order = GetDateOrder(fs.ShortDateFormat);
  if (!fs.ShortDateFormat.empty() && (fs.ShortDateFormat[0] == u'g' || fs.ShortDateFormat[0] == u'G')) {
    while (sc.pos < sc.s.size() && !(sc.s[sc.pos] >= u'0' && sc.s[sc.pos] <= u'9')) ++sc.pos;
  }
  int n1, n2, n3, l1, l2, l3;
  if (!(sc.Number(n1, l1) && sc.Ch(fs.DateSeparator) && sc.Number(n2, l2))) return false;
  int y, m, d;
  if (sc.Ch(fs.DateSeparator)) {
    if (!sc.Number(n3, l3)) return false;
    int yl;
    switch (order) {
      case doMDY:
        y = n3, yl = l3, m = n1, d = n2;
        break;
      case doDMY:
        y = n3, yl = l3, m = n2, d = n1;
        break;
      default:
        y = n1, yl = l1, m = n2, d = n3;
        break;
    }
    if (yl <= 2) {
      int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
      y += base / 100 * 100;
      if (fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
  } else {
    y = CurrentYear();
    if (order == doDMY) d = n1, m = n2;
    else m = n1, d = n2;
  }
  sc.Ch(fs.DateSeparator);
  sc.Blanks();
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), value);
}

bool ScanTime(TScanner& sc, TDateTime& value, const TFormatSettings& fs) {
  int ampm = -1;
  auto scanAmPm = [&]() {
    if (sc.Text(fs.TimeAMString) || sc.Text(u"AM")) ampm = 0;
    else if (sc.Text(fs.TimePMString) || sc.Text(u"PM")) ampm = 1;
  };
  scanAmPm();
  int h = 0, n = 0, s = 0, z = 0, junk;
  if (!sc.Number(h, junk)) return false;
  if (sc.Ch(fs.TimeSeparator)) {
    if (!sc.Number(n, junk)) return false;
    if (sc.Ch(fs.TimeSeparator)) {
      if (!sc.Number(s, junk)) return false;
      if (sc.Ch(fs.DecimalSeparator) && !sc.Number(z, junk)) return false;
    }
  }
  if (ampm < 0) scanAmPm();
  if (ampm >= 0) {
    if (h == 0 || h > 12) return false;
    if (h == 12) h = 0;
    if (ampm == 1) h += 12;
  }
  sc.Blanks();
  return TryEncodeTime(static_cast<Word>(h), static_cast<Word>(n), static_cast<Word>(s), static_cast<Word>(z), value);
}

[[noreturn]] void ConvertError(const char16_t* what, StringView s) {
  throw EConvertError(u"'" + UnicodeString(s) + u"' is not a valid " + what);
}

}  // namespace

bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& fs) {
  TScanner sc{s};
  TDateTime v;
  if (!ScanDate(sc, v, fs) || !sc.AtEnd()) return false;
  value = v;
  return true;
}
bool TryStrToDate(StringView s, TDateTime& value) { return TryStrToDate(s, value, GlobalFormatSettings()); }

TDateTime StrToDate(StringView s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDate(s, v, fs)) ConvertError(u"date", s);
  return v;
}
TDateTime StrToDate(StringView s) { return StrToDate(s, GlobalFormatSettings()); }

TDateTime StrToDateDef(StringView s, TDateTime def, const TFormatSettings& fs) {
  TDateTime v;
  return TryStrToDate(s, v, fs) ? v : def;
}

bool TryStrToTime(StringView s, TDateTime& value, const TFormatSettings& fs) {
  TScanner sc{s};
  TDateTime v;
  if (!ScanTime(sc, v, fs) || !sc.AtEnd()) return false;
  value = v;
  return true;
}
bool TryStrToTime(StringView s, TDateTime& value) { return TryStrToTime(s, value, GlobalFormatSettings()); }

TDateTime StrToTime(StringView s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToTime(s, v, fs)) ConvertError(u"time", s);
  return v;
}
TDateTime StrToTime(StringView s) { return StrToTime(s, GlobalFormatSettings()); }

bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& fs) {
  TScanner sc{s};
  TDateTime d, t = 0;
  if (ScanDate(sc, d, fs) && (sc.AtEnd() || (ScanTime(sc, t, fs) && sc.AtEnd()))) {
    value = ComposeDateTime(d, t);
    return true;
  }
  return TryStrToTime(s, value, fs);
}
bool TryStrToDateTime(StringView s, TDateTime& value) { return TryStrToDateTime(s, value, GlobalFormatSettings()); }

TDateTime StrToDateTime(StringView s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, fs)) ConvertError(u"date and time", s);
  return v;
}
TDateTime StrToDateTime(StringView s) { return StrToDateTime(s, GlobalFormatSettings()); }

TDateTime StrToDateTimeDef(StringView s, TDateTime def, const TFormatSettings& fs) {
  TDateTime v;
  return TryStrToDateTime(s, v, fs) ? v : def;
}
