#include "uTokenizer.h"

#include <algorithm>

void ZvRaiseTokenizerNotMatched(const UnicodeString& AData, int32_t APos) {
  const size_t at = static_cast<size_t>(std::max<int32_t>(APos, 1) - 1);
  // The message never holds half a character: a pair cut at either end
  // loses its half, which no log or XML answer could carry.
  const auto trail = [](Char c) { return c >= 0xDC00 && c <= 0xDFFF; };
  size_t from = at > 15 ? at - 15 : 0;
  if (from > 0 && from < at && trail(AData[from])) ++from;
  UnicodeString part = AData.substr(from, at - from);
  part += u"^^^";
  if (at < AData.size()) {
    size_t count = std::min<size_t>(15, AData.size() - at);
    if (at + count < AData.size() && trail(AData[at + count]) && count > 1) --count;
    part += AData.substr(at, count);
  }
  throw ENotMatched(Format(SZvTokenizerNotMatched, {part}));
}
