/*
 * Copies text between strings and raw UTF-16 buffers, and allocates such buffers. A block from
 * MakeBuffer is a new[] array and belongs to the caller until FreeBuffer.
 */
#include "iZRLPCharBuffers.h"

#include <cstring>

int32_t ZRLPCharStringBuff::CopyStringToBuffer(const UnicodeString& AStringSrc, char16_t* ABufferDest,
                                               int32_t ABufferCharSize) {
  const int32_t len = static_cast<int32_t>(AStringSrc.size());
  // Checked before copying, so on failure the buffer stays untouched; a length equal to the
  // capacity passes.
  if (len > ABufferCharSize)
    throw EZRLTooSmallBuffer(Format(
        u"Buffer pro z\u00E1pis \u0159et\u011Bzce je p\u0159\u00EDli\u0161 mal\u00FD. Velikost bufferu %d znak\u016F. "
        u"Pokus o z\u00E1pis %d znak\u016F",
        {ABufferCharSize, len}));
  if (len > 0) {
    ZRL_ASSERT(ABufferDest != nullptr);
    std::memcpy(ABufferDest, AStringSrc.data(), static_cast<size_t>(len) * sizeof(char16_t));
  }
  return len;
}

UnicodeString ZRLPCharStringBuff::GetStringFormBuffer(const char16_t* ABufferDest) {
  if (!ABufferDest) return UnicodeString();
  return UnicodeString(ABufferDest);
}

char16_t* ZRLPCharStringBuff::MakeBuffer(int32_t ACharSize) {
  // A negative size counts as 0, so even then one terminator is allocated; 5 gives 6 characters.
  const size_t n = static_cast<size_t>(ACharSize < 0 ? 0 : ACharSize) + 1;
  return new char16_t[n]();
}

void ZRLPCharStringBuff::FreeBuffer(char16_t* ABuffer) { delete[] ABuffer; }
