// Reads a date, a time or both out of free-typed text by a format in the
// letters of the platform's date-time formats ("dd.mm.yyyy", "hh:nn:ss").
// There is no century rule and no default from today: a part the text
// does not give stays missing, and a date needs day, month and year.
#pragma once

#include <memory>

#include "uCustomTokenizer.h"

enum TZvDTFormatToken { dttEof, dttD, dttM, dttY, dttH, dttN, dttS, dttUnImportant };

// dtsoExact: the text follows the format character by character (every
// format character that is no part letter takes one text character);
// dtsoOrder: only the order of the parts counts, anything but digits
// between the numbers is skipped.
enum TZvDateTimeScannerOption { dtsoExact, dtsoOrder };

class TZvDTFormatTokenizer : public TZvCustomTokenizer {
 public:
  explicit TZvDTFormatTokenizer(const UnicodeString& AFormat);
  TZvDTFormatToken NextToken(UnicodeString& AValue);
};

class TZvDateTimeScanner {
 public:
  TZvDateTimeScanner(const UnicodeString& AFormat, TZvDateTimeScannerOption AOption);
  ~TZvDateTimeScanner();
  TZvDateTimeScanner(const TZvDateTimeScanner&) = delete;
  TZvDateTimeScanner& operator=(const TZvDateTimeScanner&) = delete;

  // Writes ADateTime only for a complete date or a complete time; false for
  // an impossible one (or a number beyond 65535).
  bool Scan(const UnicodeString& ADTString, TDateTime& ADateTime);

  // The null date when the text gives nothing valid (the null date is also
  // the start, so a text with neither a complete date nor time gives it).
  static TDateTime ConvertDateTimeFormat(const UnicodeString& ADTString, const UnicodeString& AFormat,
                                         TZvDateTimeScannerOption AOption);
  // By the framework's short date format, a blank and the short time
  // format (its "m" read as minutes).
  static TDateTime ConvertDateTime(const UnicodeString& ADTString, TZvDateTimeScannerOption AOption);

 private:
  int ReadNumber(const UnicodeString& AText, int& APos) const;
  int ReadMonthName(const UnicodeString& AText, int& APos) const;
  std::unique_ptr<TZvDTFormatTokenizer> fDTTok;
  TZvDateTimeScannerOption fOption;
};
