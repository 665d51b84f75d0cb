#include <thread>

#include "DateUtils.h"
#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iDateTime.h"
#include "iFormatSettings.h"

// A Japanese short date names the day after the date: on a Far-East system
// the reader skips that name, up to the morning or afternoon text.
TEST(DateReader, FarEastDayNameAfterTheDate) {
  struct Case {
    const char16_t* text;
    bool farEast;
    bool ok;
  } cases[] = {{u"2026/12/15 \u706B\u66DC\u65E5", true, true},
               {u"2026/12/15 \u706B\u66DC\u65E5", false, false},
               {u"2026/12/15 (\u706B) x", true, true},
               {u"2026/12/15 \u706B \u5348\u524D", true, false},  // stops at the morning text
               {u"2026/12/15", true, true}};
  bool saved = SysLocale().FarEast;
  for (const auto& c : cases) {
    bool ok = false;
    TDateTime d = 0;
    SysLocale().FarEast = c.farEast;
    std::thread([&] {
      TFormatSettings ja = TFormatSettings::Invariant();
      ja.ShortDateFormat = u"yyyy/m/d ddd";
      ja.DateSeparator = u'/';
      ja.ShortTimeFormat = u"H:mm";
      ja.TimeAMString = u"\u5348\u524D";
      ja.TimePMString = u"\u5348\u5F8C";
      ZRLFormatSettings::SetThreadSettings(ja);
      ok = CFxDateTime::TryStrToDateFmt(u"yyyy/m/d", c.text, d);
      FinalizeThreadVars();
    }).join();
    EXPECT_EQ(ok, c.ok) << S8(c.text) << " far east " << c.farEast;
    if (c.ok) { EXPECT_EQ(d, EncodeDate(2026, 12, 15)) << S8(c.text); }
  }
  SysLocale().FarEast = saved;
}
