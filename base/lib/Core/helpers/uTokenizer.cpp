#include "uTokenizer.h"

#include <algorithm>

void ZvRaiseTokenizerNotMatched(const UnicodeString& AData, int32_t APos) {
  const size_t at = static_cast<size_t>(std::max<int32_t>(APos, 1) - 1);
  const size_t from = at > 15 ? at - 15 : 0;
  UnicodeString part = AData.substr(from, at - from);
  part += u"^^^";
  if (at < AData.size()) part += AData.substr(at, 15);
  throw ENotMatched(Format(SZvTokenizerNotMatched, {part}));
}
