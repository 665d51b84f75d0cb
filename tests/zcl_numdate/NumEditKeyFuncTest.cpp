// The key corrections of number entry.
#include <gtest/gtest.h>

#include "uNumEditFunc.h"

namespace {

// Both corrections change the character in place through a reference, so each check works on a
// copy. The settings are passed in, so no fixture is needed.
TEST(NumEditKeyFunc, SeparatorsAndTheCzechNumberRow) {
  TFormatSettings fs;
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u' ';
  struct Case {
    char16_t In, Out;
  } separators[] = {{u'.', u','}, {u',', u','}, {u'5', u'5'}, {u' ', u' '}};
  for (const Case& c : separators) {
    char16_t k = c.In;
    CFxNumEditKeyFunc::CorrectDecimalSeparator(k, fs);
    EXPECT_EQ(k, c.Out) << int(c.In);
  }
  // A full stop that separates thousands stays one.
  fs.ThousandSeparator = u'.';
  char16_t k = u'.';
  CFxNumEditKeyFunc::CorrectDecimalSeparator(k, fs);
  EXPECT_EQ(k, u'.');

  // The position in the string is the digit: row[0] "é" gives 0 and row[4] "č" gives 4. Each
  // letter must stay a single precomposed character, or the later positions shift.
  const char16_t row[] = u"é+ěščřžýáí";
  for (int i = 0; i < 10; ++i) {
    char16_t d = row[i];
    CFxNumEditKeyFunc::CorrectCzechCharAsNumber(d);
    EXPECT_EQ(d, u'0' + i);
  }
  // A character outside the row passes through untouched.
  char16_t other = u'a';
  CFxNumEditKeyFunc::CorrectCzechCharAsNumber(other);
  EXPECT_EQ(other, u'a');
}

}  // namespace
