// Message digests of bytes, streams and texts by algorithm (nettle).
#pragma once

#include <memory>

#include "Classes.h"
#include "SysUtils.h"

enum TShaHashAlgoritm : uint8_t {
  aSHA1,
  aSHA256,
  aSHA384,
  aSHA512,
  aMD5,
  aSHA3_224,
  aSHA3_256,
  aSHA3_384,
  aSHA3_512,
  aHMAC_SHA256,  // declared, not supported
  aHMAC_SHA512,  // declared, not supported
};

ZRL_DECLARE_EXCEPTION(EZALShaHash, Exception);

inline constexpr const char16_t* SZALUnsupportedAlgorithm = u"Nepodporovaný algoritmus(%d)";

class ZALShaHash {
 public:
  ZALShaHash() = delete;

  // One digest computation: Initialize, Hash over the data, Finalize.
  class TSHAHash : public TObject {
   public:
    virtual void Initialize() = 0;
    virtual void Hash(const void* ABuffer, size_t ACount) = 0;
    virtual TBytes Finalize() = 0;
  };

  // Streams are read in chunks of this many bytes.
  static constexpr int32_t BufferSize = 65536;

  static TBytes HashOfBytes(const TBytes& ABytes, TShaHashAlgoritm AAlgorithm);
  // From position 0 to the end, wherever the stream stood.
  static TBytes HashOfStream(TStream& AStream, TShaHashAlgoritm AAlgorithm);
  // The digest of the text's bytes in the default code page (1250); a
  // character outside it counts as the code page's replacement.
  static TBytes HashOfString(const UnicodeString& AString, TShaHashAlgoritm AAlgorithm);

  // The hash object of an algorithm; EZALShaHash for one not supported.
  static std::unique_ptr<TSHAHash> CreateHash(TShaHashAlgoritm AAlgorithm);
};
