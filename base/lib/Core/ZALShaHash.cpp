/*
 * Computes digests in one pass: HashOfBytes picks the nettle functions and digest length for the
 * algorithm, and Run drives them over a context that lives only for that call.
 */
#include "ZALShaHash.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include "iZRLEncodings.h"

namespace {
template <class Ctx, void (*Init)(Ctx*), void (*Update)(Ctx*, size_t, const uint8_t*),
          void (*Digest)(Ctx*, size_t, uint8_t*)>
TBytes Run(const TBytes& data, size_t size) {
  Ctx ctx;
  Init(&ctx);
  Update(&ctx, data.size(), data.data());
  TBytes out(size);
  Digest(&ctx, size, out.data());
  return out;
}
}  // namespace

TBytes ZALShaHash::HashOfBytes(const TBytes& AData, TZALHashAlgorithm AAlgorithm) {
  switch (AAlgorithm) {
    case haMD5: return Run<md5_ctx, md5_init, md5_update, md5_digest>(AData, MD5_DIGEST_SIZE);
    case haSHA1: return Run<sha1_ctx, sha1_init, sha1_update, sha1_digest>(AData, SHA1_DIGEST_SIZE);
    case haSHA256: return Run<sha256_ctx, sha256_init, sha256_update, sha256_digest>(AData, SHA256_DIGEST_SIZE);
    case haSHA512: return Run<sha512_ctx, sha512_init, sha512_update, sha512_digest>(AData, SHA512_DIGEST_SIZE);
  }
  // Reached only by a value outside the four enumerators, such as a bad cast from a number.
  ZRL_ASSERT(false);
}

TBytes ZALShaHash::HashOfString(const UnicodeString& AText, TZALHashAlgorithm AAlgorithm) {
  // The digest depends on this encoding: "abc" is hashed as 3 bytes, not as the 6 of its UTF-16
  // form.
  return HashOfBytes(ZRLEncoding::Convert(AText, 1250), AAlgorithm);
}
