// Copying of short runs of UTF-16 characters, as the writers of XML text
// put names and texts into their buffers, and comparing of short runs of
// bytes, as the readers of XML bytes compare names and rows.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether ACount bytes at a and b are the same: sixteen at a time, the last
// sixteen overlapping those before; eight at a time below sixteen, and one
// by one below eight. Nothing beyond the ACount bytes is read.
inline bool ZRLSameBytes(const uint8_t* a, const uint8_t* b, size_t ACount) {
#if defined(__SSE2__)
  if (ACount >= 16) {
    auto same16 = [](const uint8_t* x, const uint8_t* y) {
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)))) == 0xFFFF;
    };
    for (size_t i = 0; i + 16 < ACount; i += 16)
      if (!same16(a + i, b + i)) return false;
    return same16(a + ACount - 16, b + ACount - 16);
  }
#endif
  auto word = [](const uint8_t* q) {
    uint64_t w;
    std::memcpy(&w, q, sizeof w);
    return w;
  };
  if (ACount >= 8) {
    for (size_t i = 0; i + 8 < ACount; i += 8)
      if (word(a + i) != word(b + i)) return false;
    return word(a + ACount - 8) == word(b + ACount - 8);
  }
  for (size_t i = 0; i < ACount; ++i)
    if (a[i] != b[i]) return false;
  return true;
}
