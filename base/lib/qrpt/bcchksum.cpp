/*
 * Sums the digits with alternating weights in one pass.
 */
#include "bcchksum.h"

#include "SysUtils.h"

UnicodeString CheckSumModulo10(const UnicodeString& AData) {
  const int n = static_cast<int>(AData.size());
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    int digit = StrToInt(StringView(&AData[i], 1));
    sum += ((n - 1 - i) % 2 == 0) ? 3 * digit : digit;
  }
  // "123" sums to 3+2+9=14, so the digit is 6.
  int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
  return AData + static_cast<Char>(u'0' + check);
}
