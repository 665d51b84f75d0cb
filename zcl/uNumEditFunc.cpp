/*
 * Rewrites a typed character in place and leaves it alone when no rule fits; the row begins with é
 * for 0 and + for 1.
 */
#include "uNumEditFunc.h"

void CFxNumEditKeyFunc::CorrectDecimalSeparator(char16_t& AKey, const TFormatSettings& AFormatSettings) {
  if ((AKey == u',' || AKey == u'.') && AKey != AFormatSettings.ThousandSeparator)
    AKey = AFormatSettings.DecimalSeparator;
}

void CFxNumEditKeyFunc::CorrectCzechCharAsNumber(char16_t& AKey) {
  static constexpr char16_t kRow[] = u"é+ěščřžýáí";
  for (int i = 0; i < 10; ++i)
    if (kRow[i] == AKey) {
      AKey = static_cast<char16_t>(u'0' + i);
      return;
    }
}
