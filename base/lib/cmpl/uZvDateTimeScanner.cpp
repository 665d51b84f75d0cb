#include "uZvDateTimeScanner.h"

#include "DateUtils.h"
#include "iFormatSettings.h"
#include "uCoreFunc.h"

namespace {

const std::vector<TZvTokenRec>& DTScannerTokens() {
  static const std::vector<TZvTokenRec> kTokens = {
      {u"Eof", u"$"},      {u"Day", u"d+"},    {u"Month", u"m+"},   {u"Year", u"y+"},
      {u"Hour", u"h+"},    {u"Minute", u"n+"}, {u"Seconds", u"s+"},
      // Any other character separates, a line break too.
      {u"Unimportant", u"(?s)."},
  };
  return kTokens;
}

bool DTScannerDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

}  // namespace

TZvDTFormatTokenizer::TZvDTFormatTokenizer(const UnicodeString& AFormat) : TZvCustomTokenizer(AFormat) {
  SetTokens(DTScannerTokens());
}

TZvDTFormatToken TZvDTFormatTokenizer::NextToken(UnicodeString& AValue) {
  int t = Next(AValue);
  if (t < dttEof || t > dttUnImportant) ZRLAssertFailed(u"Assertion failure", "uZvDateTimeScanner", 78);
  return static_cast<TZvDTFormatToken>(t);
}

TZvDateTimeScanner::TZvDateTimeScanner(const UnicodeString& AFormat, TZvDateTimeScannerOption AOption)
    : fDTTok(std::make_unique<TZvDTFormatTokenizer>(AFormat)), fOption(AOption) {}

TZvDateTimeScanner::~TZvDateTimeScanner() = default;

int TZvDateTimeScanner::ReadNumber(const UnicodeString& AText, int& APos) const {
  int n = static_cast<int>(AText.size());
  if (fOption == dtsoOrder) {
    while (APos <= n && !DTScannerDigit(AText[APos - 1])) ++APos;
    if (APos > n) return -1;
  }
  int start = APos;
  int64_t value = 0;
  while (APos <= n && DTScannerDigit(AText[APos - 1])) {
    // Capped: anything beyond 16 bits is refused later.
    value = std::min<int64_t>(value * 10 + (AText[APos - 1] - u'0'), 1 << 20);
    ++APos;
  }
  return APos == start ? -1 : static_cast<int>(value);
}

int TZvDateTimeScanner::ReadMonthName(const UnicodeString& AText, int& APos) const {
  TFormatSettings fs = ZRLFormatSettings::New();
  size_t from = static_cast<size_t>(APos - 1);
  // The earliest name in the text, the longest there: a name that begins
  // another ("červen" of "červenec") never takes the longer one's month.
  int month = -1;
  size_t bestAt = UnicodeString::npos, bestLength = 0;
  for (int m = 0; m < 12; ++m)
    for (const UnicodeString* name : {&fs.ShortMonthNames[m], &fs.LongMonthNames[m]}) {
      if (name->empty() || from > AText.size()) continue;
      size_t at = fOption == dtsoExact ? (AText.compare(from, name->size(), *name) == 0 ? from : UnicodeString::npos)
                                       : AText.find(*name, from);
      if (at == UnicodeString::npos) continue;
      if (at < bestAt || (at == bestAt && name->size() > bestLength)) {
        bestAt = at, bestLength = name->size(), month = m + 1;
      }
    }
  if (month > 0) APos = static_cast<int>(bestAt + bestLength) + 1;
  return month;
}

bool TZvDateTimeScanner::Scan(const UnicodeString& ADTString, TDateTime& ADateTime) {
  int day = -1, month = -1, year = -1, hour = -1, minute = -1, second = -1;
  int pos = 1;
  int n = static_cast<int>(ADTString.size());
  TFormatSettings fs = ZRLFormatSettings::New();
  bool numericShortMonth = fs.ShortMonthNames[0] == fs.LongMonthNames[0];
  while (pos <= n) {
    UnicodeString value;
    TZvDTFormatToken t = fDTTok->NextToken(value);
    if (t == dttEof) break;
    // Should no token match, the tokenizer stays where it is: the rest of
    // the format then reads nothing instead of the order reading looping.
    if (t == dttUnImportant && value.empty()) break;
    switch (t) {
      case dttD:
        if (value.size() <= 2)
          day = ReadNumber(ADTString, pos);
        else if (fOption == dtsoExact)
          pos += static_cast<int>(value.size());
        break;
      case dttM:
        if (value.size() <= 2 || (value.size() == 3 && numericShortMonth))
          month = ReadNumber(ADTString, pos);
        else
          month = ReadMonthName(ADTString, pos);
        break;
      case dttY: year = ReadNumber(ADTString, pos); break;
      case dttH: hour = ReadNumber(ADTString, pos); break;
      case dttN: minute = ReadNumber(ADTString, pos); break;
      case dttS: second = ReadNumber(ADTString, pos); break;
      default:
        if (fOption == dtsoExact) ++pos;
        break;
    }
  }
  if (second < 0) second = 0;
  // The encoders take 16-bit parts: a longer number is no valid part
  // (rather than its low bits being read as another number).
  auto fits = [](std::initializer_list<int> AParts) {
    for (int v : AParts)
      if (v > 0xFFFF) return false;
    return true;
  };
  bool date = day >= 0 && month >= 0 && year >= 0, time = hour >= 0 && minute >= 0;
  if ((date && !fits({day, month, year})) || (time && !fits({hour, minute, second}))) return false;
  try {
    if (date) {
      TDateTime d = EncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day));
      if (hour >= 0 && minute >= 0)
        d += EncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0);
      ADateTime = d;
    } else if (hour >= 0 && minute >= 0) {
      ADateTime = EncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0);
    }
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

TDateTime TZvDateTimeScanner::ConvertDateTimeFormat(const UnicodeString& ADTString, const UnicodeString& AFormat,
                                                    TZvDateTimeScannerOption AOption) {
  TZvDateTimeScanner scanner(AFormat, AOption);
  TDateTime result = CFxDate::NullDate();
  return scanner.Scan(ADTString, result) ? result : CFxDate::NullDate();
}

TDateTime TZvDateTimeScanner::ConvertDateTime(const UnicodeString& ADTString, TZvDateTimeScannerOption AOption) {
  TFormatSettings fs = ZRLFormatSettings::New();
  UnicodeString time = fs.ShortTimeFormat;
  for (char16_t& c : time)
    if (c == u'm' || c == u'M') c = u'n';
  return ConvertDateTimeFormat(ADTString, fs.ShortDateFormat + u" " + time, AOption);
}
