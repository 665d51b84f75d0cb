// Digests of texts and bytes (nettle).
#pragma once

#include "SysUtils.h"

enum TZALHashAlgorithm { haMD5, haSHA1, haSHA256, haSHA512 };

class ZALShaHash {
 public:
  ZALShaHash() = delete;
  static TBytes HashOfBytes(const TBytes& AData, TZALHashAlgorithm AAlgorithm);
  // The digest of the text's bytes in the default code page (1250).
  static TBytes HashOfString(const UnicodeString& AText, TZALHashAlgorithm AAlgorithm);
};
