// Outside date and number texts (statement dates, XML values, user input)
// through the readers, and read values back through the writers.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "DateUtils.h"
#include "FloatFormat.h"
#include "iDateTime.h"
#include "iOID.h"
#include "uCoreFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnicodeString s(reinterpret_cast<const Char*>(data), size / 2);
  size_t cut = s.size() / 2;
  UnicodeString a = s.substr(0, cut), b = s.substr(cut);
  TFormatSettings fs = TFormatSettings::Czech();

  TDateTime d;
  if (CFxDateTime::TryStrToDateFmt(a, b, d) && !CFxDateTime::ValidDate(d) && d != 0) __builtin_trap();
  (void)CFxDateTime::IsISO8601DateTime(s);
  (void)TryStrToDateTime(s, d, fs);
  (void)ZvStrToDate(s);
  (void)CFxDate::TryStrToDate(s, d);
  try {
    (void)CFxDateTime::JsonDateToDateTime(s);
  } catch (const EConvertError&) {
  }

  double v;
  if (TryStrToFloat(s, v, fs) && std::isfinite(v)) {
    // The 15-digit text of a value reads back to the same 15-digit text.
    UnicodeString t = FloatToStr(v, fs);
    double w;
    if (!TryStrToFloat(t, w, fs) || FloatToStr(w, fs) != t) __builtin_trap();
    (void)FormatFloat(a.substr(0, 64), v, fs);
    (void)FormatDateTime(a.substr(0, 64), std::fmod(v, 3.0e6), fs);
    (void)CFxDateTime::FormatDurationInS(v, static_cast<int>(size % 6), size & 1);
  }
  (void)ZvIBStrToFloat(s);

  int64_t n = CFxOID::ToInt(s);
  (void)n;
  (void)CFxOID::IsValid(s);
  (void)CFxOID::Compare(a, b);
  try {
    (void)CFxOID::Inc(s, static_cast<int>(size % 12), a.substr(0, 2));
  } catch (const EOID&) {
  }
  return 0;
}
