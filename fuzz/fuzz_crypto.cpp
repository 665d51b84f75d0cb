// Arbitrary bytes as signed or enveloped messages (DER and Base64, attached
// and detached) against an empty store folder, and as page addresses for
// the browser's origin rule. Every outcome is false, an origin text or the
// crypto layer's exception; never a crash or a read out of bounds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "iZALCryptObjects.h"
#include "uZALChromiumEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static const bool folder = [] {
    std::string f = "/tmp/olvar-fuzz-certs-" + std::to_string(::getpid());
    ::mkdir(f.c_str(), 0700);
    TZvCrypt::SetStoreFolder(U16(f));
    return true;
  }();
  (void)folder;
  const TBytes bytes(data, data + size);
  for (int form = 0; form < 4; ++form) {
    auto signer = TZvCrypt::CreateSimpleSigner();
    signer->SetEncodeBase64(form & 1);
    signer->SetDetached(form & 2);
    signer->SetContent(TBytes{'x'});
    (void)signer->Verify(bytes);
  }
  if (size > 0) {
    auto enc = TZvCrypt::CreateSimpleEncrypter();
    enc->SetContent(bytes);
    try {
      enc->Decrypt(TZvCrypt::GetCertSystemStores(csslCurrentUser)->GetStores(u"My"));
    } catch (const ECryptoObjectsException&) {
    }
  }
  UnicodeString url;
  for (size_t i = 0; i + 1 < size; i += 2) url += static_cast<Char>(data[i] | (data[i + 1] << 8));
  (void)ZALUrlOrigin(url);
  return 0;
}
