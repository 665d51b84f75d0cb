/*
 * Computes message digests by hiding nettle's C functions behind one virtual three-step interface.
 * CreateHash turns the algorithm value into a fresh hash object; the HashOf functions then run
 * Initialize, Hash and Finalize on it and return the raw digest bytes. Texts are first turned into
 * code page 1250 bytes and take the path of byte arrays, while streams are fed in chunks, so their
 * size does not affect memory use. The hash state lives in the object, so one object serves one
 * computation at a time.
 */
#include "ZALShaHash.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <nettle/sha3.h>

#include <vector>

#include "iZRLEncodings.h"

namespace {
// One nettle digest behind the framework's three steps.
template <class Ctx, void (*Init)(Ctx*), void (*Update)(Ctx*, size_t, const uint8_t*),
          void (*Digest)(Ctx*, size_t, uint8_t*), size_t Size>
class TNettleHash final : public ZALShaHash::TSHAHash {
 public:
  // Must run before the first Hash: nothing else here gives fContext its starting values.
  void Initialize() override { Init(&fContext); }
  void Hash(const void* ABuffer, size_t ACount) override {
    // An empty array may hand over a null pointer with count 0; skipping the update leaves the
    // state as it was, which gives the digest of empty input.
    if (ACount) Update(&fContext, ACount, static_cast<const uint8_t*>(ABuffer));
  }
  TBytes Finalize() override {
    // Size is the algorithm's full digest length, for example 32 bytes for SHA-256.
    TBytes out(Size);
    Digest(&fContext, Size, out.data());
    return out;
  }

 private:
  Ctx fContext;
};

using TSHA1Hash = TNettleHash<sha1_ctx, sha1_init, sha1_update, sha1_digest, SHA1_DIGEST_SIZE>;
using TSHA256Hash = TNettleHash<sha256_ctx, sha256_init, sha256_update, sha256_digest, SHA256_DIGEST_SIZE>;
using TSHA384Hash = TNettleHash<sha384_ctx, sha384_init, sha384_update, sha384_digest, SHA384_DIGEST_SIZE>;
using TSHA512Hash = TNettleHash<sha512_ctx, sha512_init, sha512_update, sha512_digest, SHA512_DIGEST_SIZE>;
using TMD5Hash = TNettleHash<md5_ctx, md5_init, md5_update, md5_digest, MD5_DIGEST_SIZE>;
using TSHA3_224Hash =
    TNettleHash<sha3_224_ctx, sha3_224_init, sha3_224_update, sha3_224_digest, SHA3_224_DIGEST_SIZE>;
using TSHA3_256Hash =
    TNettleHash<sha3_256_ctx, sha3_256_init, sha3_256_update, sha3_256_digest, SHA3_256_DIGEST_SIZE>;
using TSHA3_384Hash =
    TNettleHash<sha3_384_ctx, sha3_384_init, sha3_384_update, sha3_384_digest, SHA3_384_DIGEST_SIZE>;
using TSHA3_512Hash =
    TNettleHash<sha3_512_ctx, sha3_512_init, sha3_512_update, sha3_512_digest, SHA3_512_DIGEST_SIZE>;
}  // namespace

std::unique_ptr<ZALShaHash::TSHAHash> ZALShaHash::CreateHash(TShaHashAlgoritm AAlgorithm) {
  switch (AAlgorithm) {
    case aSHA1: return std::make_unique<TSHA1Hash>();
    case aSHA256: return std::make_unique<TSHA256Hash>();
    case aSHA384: return std::make_unique<TSHA384Hash>();
    case aSHA512: return std::make_unique<TSHA512Hash>();
    case aMD5: return std::make_unique<TMD5Hash>();
    case aSHA3_224: return std::make_unique<TSHA3_224Hash>();
    case aSHA3_256: return std::make_unique<TSHA3_256Hash>();
    case aSHA3_384: return std::make_unique<TSHA3_384Hash>();
    case aSHA3_512: return std::make_unique<TSHA3_512Hash>();
    default: break;
  }
  // The two HMAC values have no case above and end here; aHMAC_SHA256, for instance, is reported
  // as number 9.
  throw EZALShaHash(Format(SZALUnsupportedAlgorithm, {static_cast<int>(AAlgorithm)}));
}

TBytes ZALShaHash::HashOfBytes(const TBytes& ABytes, TShaHashAlgoritm AAlgorithm) {
  auto h = CreateHash(AAlgorithm);
  h->Initialize();
  h->Hash(ABytes.data(), ABytes.size());
  return h->Finalize();
}

TBytes ZALShaHash::HashOfStream(TStream& AStream, TShaHashAlgoritm AAlgorithm) {
  auto h = CreateHash(AAlgorithm);
  h->Initialize();
  AStream.SetPosition(0);
  std::vector<uint8_t> buffer(BufferSize);
  // A read may give less than asked before the end (a pipe, a socket): only
  // an empty one ends the stream.
  for (int32_t n; (n = AStream.Read(buffer.data(), BufferSize)) > 0;) h->Hash(buffer.data(), static_cast<size_t>(n));
  return h->Finalize();
}

TBytes ZALShaHash::HashOfString(const UnicodeString& AString, TShaHashAlgoritm AAlgorithm) {
  return HashOfBytes(ZRLEncoding::Convert(AString, 1250), AAlgorithm);
}
