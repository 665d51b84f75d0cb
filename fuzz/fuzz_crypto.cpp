// Arbitrary bytes as signed or enveloped messages (DER and Base64, attached
// and detached) against a store folder with a root in "Root" and an
// intermediate in "CA" (made at start), and as page addresses for
// the browser's origin rule. Every outcome is false, an origin text or the
// crypto layer's exception; never a crash or a read out of bounds.
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "iZALCryptObjects.h"
#include "uZALChromiumEngine.h"

namespace {

// A CA certificate over a new P-256 key, signed by AIssuer (itself when nil);
// written as PEM to APath.
EVP_PKEY* WriteCA(const std::string& APath, const char* AName, long ASerial, X509* AIssuerCert, EVP_PKEY* AIssuerKey,
                  X509** ACert) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* c = X509_new();
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), ASerial);
  ASN1_TIME_set_string(X509_getm_notBefore(c), "20200101000000Z");
  ASN1_TIME_set_string(X509_getm_notAfter(c), "20400101000000Z");
  X509_set_pubkey(c, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(AName), -1, -1, 0);
  X509_set_issuer_name(c, X509_get_subject_name(AIssuerCert ? AIssuerCert : c));
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, AIssuerCert ? AIssuerCert : c, c, nullptr, nullptr, 0);
  if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE")) {
    X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(c, AIssuerKey ? AIssuerKey : key, EVP_sha256());
  if (FILE* f = fopen(APath.c_str(), "w")) {
    PEM_write_X509(f, c);
    fclose(f);
  }
  *ACert = c;
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static const bool folder = [] {
    std::string f = FuzzScratchDir("certs");
    f.pop_back();
    ::mkdir((f + "/Root").c_str(), 0700);
    ::mkdir((f + "/CA").c_str(), 0700);
    X509 *root = nullptr, *ca = nullptr;
    EVP_PKEY* rootKey = WriteCA(f + "/Root/root.pem", "Fuzz Root", 1, nullptr, nullptr, &root);
    EVP_PKEY* caKey = WriteCA(f + "/CA/ca.pem", "Fuzz Intermediate", 2, root, rootKey, &ca);
    X509_free(ca);
    X509_free(root);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(rootKey);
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
