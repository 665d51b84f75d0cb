// Copying of short runs of UTF-16 characters, as the writers of XML text
// put names and texts into their buffers.
#pragma once

#include <cstring>

#include "System.h"

// Copies AText to AOut and returns the end of the copy. Names and texts are
// mostly a few characters: they are copied eight bytes at a time inline
// rather than through a call each.
[[gnu::always_inline]] inline Char* ZRLCopyChars(Char* AOut, StringView AText) {
  const Char* q = AText.data();
  size_t n = AText.size();
  if (n > 64) {
    std::memcpy(AOut, q, n * sizeof(Char));
    return AOut + n;
  }
  for (; n >= 4; n -= 4, AOut += 4, q += 4) std::memcpy(AOut, q, 8);
  if (n & 2) {
    std::memcpy(AOut, q, 4);
    AOut += 2;
    q += 2;
  }
  if (n & 1) *AOut++ = *q;
  return AOut;
}
