/*
 * Presents folders of certificate files as the current user's certificate stores, and uses their
 * certificates to sign, verify, encrypt and decrypt CMS messages through OpenSSL. TZvCrypt gives
 * out the stores object, whose stores lead to certificate lists and on to certificates with an
 * optional private key. Lists and keys are read on first use and then kept, so later changes on
 * disk show only through a newly obtained stores object. Counted references run downwards from
 * store to certificate; the pointers back up are plain and are cleared when the store is
 * destroyed. The signer and the encrypter are filled through their setters before their operation
 * is called.
 */
#include "iZALCryptObjects.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "DateUtils.h"
#include "iDateTime.h"
#include "iZRLStrings.h"
#include "iZRLTempFunc.h"

// Indexed by the TZvCryptAlgorithm value, as the error texts below do, so the order of entries
// must follow that enumeration.
const char16_t* const ZvCryptAlgorithmNames[ZvCryptAlgorithmCount] = {
    u"RSA",     u"MD2 RSA", u"MD4 RSA", u"MD5 RSA",      u"SETOAEP RSA", u"SHA1 RSA",   u"SHA256 RSA",
    u"SHA384 RSA", u"SHA512 RSA", u"RC2 CBC", u"RC4", u"DES EDE3 CBC", u"RC5 CBC Pad",
};

// Runs parallel to ZvCryptAlgorithmNames: entry i is the object identifier of name i. The order is
// not numeric; SETOAEP, ending in 1.1.6, stands before SHA1 RSA, ending in 1.1.5. A new algorithm
// needs an entry at the same place in both tables.
const char* const ZvCryptAlgorithmOIDs[ZvCryptAlgorithmCount] = {
    "1.2.840.113549.1.1.1",  "1.2.840.113549.1.1.2",  "1.2.840.113549.1.1.3", "1.2.840.113549.1.1.4",
    "1.2.840.113549.1.1.6",  "1.2.840.113549.1.1.5",  "1.2.840.113549.1.1.11", "1.2.840.113549.1.1.12",
    "1.2.840.113549.1.1.13", "1.2.840.113549.3.2",    "1.2.840.113549.3.4",   "1.2.840.113549.3.7",
    "1.2.840.113549.3.9",
};

// The location number stands in the upper 16 bits. The numbers have a gap, 3 is not used, so they
// are listed one by one instead of being calculated. A value outside the enumeration gives 0.
uint32_t ZvCryptLocationFlag(TZvCryptCertSystemStoreLocation ALocation) {
  switch (ALocation) {
    case csslCurrentUser: return 0x00010000;
    case csslLocalMachine: return 0x00020000;
    case csslCurrentService: return 0x00040000;
    case csslServices: return 0x00050000;
    case csslUsers: return 0x00060000;
    case csslCurrentUserGroupPolicy: return 0x00070000;
    case csslLocalMachineGroupPolicy: return 0x00080000;
    case csslLocalMachineEnterprise: return 0x00090000;
  }
  return 0;
}

namespace {

// ---------------------------------------------------------------------------
// Errors

// The one form of every failure of the crypto layer: code and text. The
// text is cleaned of a known misspelling of the system's message.
[[noreturn]] void RaiseCryptoError(int ACode, const UnicodeString& AText) {
  // For example "certifikát ani soukromý klíče pro dešifrování" becomes "certifikát, ani soukromé
  // klíče pro dešifrování". The message at the end of Decrypt passes through here too.
  UnicodeString text = StringReplace(AText, u" ani soukromý klíče", u", ani soukromé klíče", rfReplaceAll | rfIgnoreCase);
  throw ECryptoObjectsException(Format(SZvCryptApiError, {ACode, text}));
}

// OpenSSL's last error (its queue is emptied), else the given fallback.
[[noreturn]] void RaiseOpenSSLError(const UnicodeString& AFallback) {
  // The newest entry is taken before the queue is emptied; entries left behind would be reported
  // by a later, unrelated failure. With an empty queue the code is -1 and the fallback, usually
  // the name of the failed call, becomes the text.
  unsigned long e = ERR_peek_last_error();
  ERR_clear_error();
  if (e == 0) RaiseCryptoError(-1, AFallback);
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  RaiseCryptoError(static_cast<int>(ERR_GET_REASON(e)), U16(buf));
}

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct CmsFree {
  void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};
// Gives back one reference; the certificate itself goes when the last holder has released it.
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct StoreFree {
  void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
// Frees the stack alone. It is for stacks of borrowed certificates, which stay owned by their
// certificate objects; freeing those here would release them twice.
struct StackFree {
  void operator()(STACK_OF(X509) * s) const { sk_X509_free(s); }
};
// A stack whose every certificate holds a reference of its own.
struct OwningStackFree {
  void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
struct MdFree {
  void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};
struct CipherFree {
  void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;
using StackPtr = std::unique_ptr<STACK_OF(X509), StackFree>;
using OwningStackPtr = std::unique_ptr<STACK_OF(X509), OwningStackFree>;

// The BIO reads AData in place without copying, so the array must outlive the BIO and stay
// unchanged meanwhile. OpenSSL refuses a null buffer, which an empty array may have, so an empty
// input points at a dummy byte with length 0.
BioPtr MemBio(const TBytes& AData) {
  static const uint8_t kNone = 0;
  BioPtr b(BIO_new_mem_buf(AData.empty() ? &kNone : AData.data(), static_cast<int>(AData.size())));
  if (!b) RaiseOpenSSLError(u"BIO_new_mem_buf");
  return b;
}

// The memory belongs to the BIO and goes with it, so the bytes are copied out. An empty BIO gives
// an empty array.
TBytes BioBytes(BIO* ABio) {
  char* p = nullptr;
  long n = BIO_get_mem_data(ABio, &p);
  return TBytes(reinterpret_cast<uint8_t*>(p), reinterpret_cast<uint8_t*>(p) + std::max(0L, n));
}

// ---------------------------------------------------------------------------
// Files

std::mutex gFolderLock;
// Read and written under gFolderLock. Empty means that no folder was set and DefaultStoreFolder
// decides.
UnicodeString gFolder;

// The user's data folder, or without one (no HOME, as for a service) the
// user's checked private temporary folder: never a fixed folder of the
// shared one, which another user could make first.
UnicodeString DefaultStoreFolder() {
  // A relative or empty XDG_DATA_HOME is passed over and HOME is tried by the same rule.
  // HOME=/home/u, for example, gives /home/u/.local/share/olvar/certstores.
  const char* x = std::getenv("XDG_DATA_HOME");
  if (x && *x == '/') return U16(std::string(x) + "/olvar/certstores");
  const char* h = std::getenv("HOME");
  if (h && *h == '/') return U16(std::string(h) + "/.local/share/olvar/certstores");
  const UnicodeString temp = ZRLTempFunc::GetTempDir();
  // The parts are joined without a slash, so this relies on GetTempDir returning a path that ends
  // in one. An empty result stays empty, and PrivateStoreFolder then refuses it.
  return temp.empty() ? UnicodeString() : temp + u"olvar/certstores";
}

// A store folder made when missing, or taken only when it is a real folder
// of this user that nobody else may write to (nor any folder that others
// may write to above it): a planted folder would hand its certificates to
// the user's trust.
bool PrivateStoreFolder(const std::string& APath) {
  return !APath.empty() && ZRLTempFunc::ForcePrivateDirs(U16(APath));
}

// stat follows links, so a link to a folder counts as a folder. A missing path or a failed call
// gives false.
bool IsDir(const std::string& APath) {
  struct stat st{};
  return ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A regular file read whole. With AOwnerOnly (a key) only when it is no
// link, belongs to this user and nobody else may touch it; certificates
// are public and may be links (to the system's, say).
bool ReadWholeFile(const std::string& APath, bool AOwnerOnly, TBytes& AData) {
  // With O_NOFOLLOW the open itself fails when the last part of the path is a link.
  int fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC | (AOwnerOnly ? O_NOFOLLOW : 0));
  if (fd < 0) return false;
  struct stat st{};
  // The checks ask the open descriptor, not the path, so they concern the very file that is read
  // even if the name is replaced meanwhile. Folders, devices and files over 16 MiB (16777216
  // bytes) are refused.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= (16 << 20);
  // The mask 077 covers all rights of group and others: mode 0600 passes, 0640 does not.
  if (ok && AOwnerOnly) ok = st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
  if (ok) {
    AData.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return less than asked, so it is repeated until the size taken from fstat is
    // reached. If the file ends earlier, the array is cut to what arrived.
    while (got < AData.size()) {
      ssize_t r = ::read(fd, AData.data() + got, AData.size() - got);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    AData.resize(got);
  }
  ::close(fd);
  return ok;
}

// Only the characters of s are lowered, so the suffix must be given in lower case: "A.PEM" matches
// ".pem", but nothing would match ".PEM".
bool EndsWithCI(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// Key files (.key) are left out on purpose of the listing; they are reached through the name of
// their certificate.
bool IsCertificateFile(const std::string& AName) {
  return EndsWithCI(AName, ".pem") || EndsWithCI(AName, ".crt") || EndsWithCI(AName, ".cer") ||
         EndsWithCI(AName, ".der");
}

// Every certificate of a PEM file (several may stand in one), or the one
// of a DER file.
std::vector<X509Ptr> ParseCertificates(const TBytes& AData) {
  std::vector<X509Ptr> r;
  // Reading stops at the first block that cannot be read, which is also how the end of the file
  // shows.
  BioPtr b = MemBio(AData);
  while (X509* x = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr)) r.emplace_back(x);
  // DER is tried only when no PEM certificate was found.
  if (r.empty()) {
    // d2i_X509 moves the pointer it is given, so it gets a copy.
    const unsigned char* p = AData.data();
    if (X509* x = d2i_X509(nullptr, &p, static_cast<long>(AData.size()))) r.emplace_back(x);
  }
  // The end of a PEM file leaves an error in OpenSSL's queue even after success. Without clearing
  // it, RaiseOpenSSLError could later report it for something else.
  ERR_clear_error();
  return r;
}

// An unencrypted key, PEM or DER; never asks for a pass phrase.
PkeyPtr ParsePrivateKey(const TBytes& AData) {
  BioPtr b = MemBio(AData);
  // With no callback OpenSSL would ask for the pass phrase on the terminal and could hold up the
  // program. This one answers with a phrase of length 0.
  auto noPass = [](char*, int, int, void*) -> int { return 0; };
  PkeyPtr k(PEM_read_bio_PrivateKey(b.get(), nullptr, noPass, nullptr));
  if (!k) {
    const unsigned char* p = AData.data();
    k.reset(d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(AData.size())));
  }
  ERR_clear_error();
  return k;
}

// ---------------------------------------------------------------------------
// Texts of a certificate

UnicodeString Cut127(UnicodeString s) {
  // The limit counts UTF-16 units and leaves shorter texts unchanged.
  if (s.size() > 127) s.resize(127);
  return s;
}

// Takes the first entry of the given kind; -1 starts the search before entry 0. An absent entry,
// or one that cannot be converted, gives the empty text, which lets SimpleName go on to its next
// choice.
UnicodeString EntryText(X509_NAME* AName, int ANid) {
  int i = X509_NAME_get_index_by_NID(AName, ANid, -1);
  if (i < 0) return {};
  ASN1_STRING* d = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(AName, i));
  unsigned char* u8 = nullptr;
  int n = ASN1_STRING_to_UTF8(&u8, d);
  if (n < 0) return {};
  UnicodeString r = U16(std::string_view(reinterpret_cast<char*>(u8), static_cast<size_t>(n)));
  // ASN1_STRING_to_UTF8 allocates the text for the caller, and it must be released by OpenSSL's
  // own function.
  OPENSSL_free(u8);
  return r;
}

// The simple display name: the common name, else the organizational
// unit, the organization, the e-mail address, else the first entry.
UnicodeString SimpleName(X509_NAME* AName) {
  if (!AName) return {};
  // The order is the preference, and an empty entry counts as absent: a name with an organization
  // and an organizational unit but no common name shows the unit.
  for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName, NID_pkcs9_emailAddress}) {
    UnicodeString s = EntryText(AName, nid);
    if (!s.empty()) return Cut127(s);
  }
  if (X509_NAME_entry_count(AName) > 0) {
    X509_NAME_ENTRY* e = X509_NAME_get_entry(AName, 0);
    return Cut127(EntryText(AName, OBJ_obj2nid(X509_NAME_ENTRY_get_object(e))));
  }
  return {};
}

TDateTime AsnTimeToDateTime(const ASN1_TIME* ATime) {
  struct tm t{};
  // The null check must come first, because ASN1_TIME_to_tm fills in the current time for a null
  // pointer. A result of 0 stands for a missing or unreadable time.
  if (!ATime || ASN1_TIME_to_tm(ATime, &t) != 1) return 0;
  TDateTime d = 0, tm = 0;
  // struct tm counts years from 1900 and months from 0, so March 2025 arrives as 125 and 2.
  // Certificate times are in UTC and are not shifted to local time here.
  if (!TryEncodeDate(static_cast<Word>(t.tm_year + 1900), static_cast<Word>(t.tm_mon + 1),
                     static_cast<Word>(t.tm_mday), d))
    return 0;
  TryEncodeTime(static_cast<Word>(t.tm_hour), static_cast<Word>(t.tm_min), static_cast<Word>(t.tm_sec), 0, tm);
  return ComposeDateTime(d, tm);
}

// ---------------------------------------------------------------------------
// Stores

bool SameText(const UnicodeString& a, const UnicodeString& b) { return CompareText(a, b) == 0; }

// Localized names of the well-known stores.
UnicodeString LocalizedStoreName(const UnicodeString& AName) {
  static const std::pair<const char16_t*, const char16_t*> names[] = {
      {u"My", u"Osobní"},
      {u"Root", u"Důvěryhodné kořenové certifikační autority"},
      {u"CA", u"Zprostředkující certifikační autority"},
      {u"AddressBook", u"Ostatní uživatelé"},
      {u"TrustedPublisher", u"Důvěryhodní vydavatelé"},
      {u"Disallowed", u"Nedůvěryhodné certifikáty"},
      {u"Trust", u"Vztah důvěryhodnosti v rámci organizace"},
  };
  // Names are compared without regard to case; one that is not in the table is its own display
  // name.
  for (auto& [n, d] : names)
    if (SameText(AName, n)) return d;
  return AName;
}

class TZvCryptCertStore;

// One certificate of a store. It owns the OpenSSL object and looks for its private key only when a
// key is first asked for. A certificate may outlive its store, so its store pointer can become
// null.
class TZvCryptCertificate : public TInterfacedObject,
                            public virtual IZvCryptCertificate,
                            public virtual IZvCryptCertificateInternals {
 public:
  TZvCryptCertificate(X509Ptr ACert, IZvCryptCertStore* AStore, std::string AKeyFile, bool AStoreWritable)
      : fContext(std::move(ACert)), fStore(AStore), fKeyFile(std::move(AKeyFile)),
        fStoreWritable(AStoreWritable) {
    ZRL_ASSERT_MSG(fContext != nullptr, SZvCryptNoContext);
  }

  UnicodeString GetSubjectName() override { return SimpleName(X509_get_subject_name(fContext.get())); }
  UnicodeString GetIssuerName() override { return SimpleName(X509_get_issuer_name(fContext.get())); }
  TDateTime GetValidFrom() override { return AsnTimeToDateTime(X509_get0_notBefore(fContext.get())); }
  TDateTime GetValidTo() override { return AsnTimeToDateTime(X509_get0_notAfter(fContext.get())); }
  UnicodeString GetDisplayName() override {
    return Format(SZvCryptDisplayName,
                  {GetSubjectName(), GetIssuerName(), CFxDateTime::FormatDateTime(u"d.m.yyyy", GetValidTo())});
  }
  // The SHA-1 digest of the whole certificate in DER form, 20 bytes, as Base64. IndexOf compares
  // this text exactly, so callers must search with the same form.
  UnicodeString GetHash() override {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (X509_digest(fContext.get(), EVP_sha1(), md, &n) != 1) RaiseOpenSSLError(u"X509_digest");
    return ZRLBase64::EncodeBase64(TBytes(md, md + n));
  }
  // Nil once the store is gone (a certificate may outlive its store).
  IRef<IZvCryptCertStore> GetStore() override { return IRef<IZvCryptCertStore>(fStore); }
  // Called through the certificate list when the store is destroyed; otherwise fStore would point
  // at a dead object.
  void DetachStore() { fStore = nullptr; }
  UnicodeString GetSerialNumber() override {
    const ASN1_INTEGER* s = X509_get0_serialNumber(fContext.get());
    if (!s) return {};
    static const char16_t* hex = u"0123456789ABCDEF";
    UnicodeString r;
    const unsigned char* p = ASN1_STRING_get0_data(s);
    // The bytes are stored most significant first and each gives two digits, so the bytes 01 A3
    // become "01A3" with the leading zero kept.
    for (int i = 0; i < ASN1_STRING_length(s); ++i) {
      r += hex[p[i] >> 4];
      r += hex[p[i] & 15];
    }
    return r;
  }
  UnicodeString GetDescriptionName() override {
    int len = 0;
    // The alias is an optional label that OpenSSL's trusted certificate format can carry. The
    // pointer belongs to the certificate and must not be freed.
    unsigned char* alias = X509_alias_get0(fContext.get(), &len);
    if (alias && len > 0)
      return Cut127(U16(std::string_view(reinterpret_cast<char*>(alias), static_cast<size_t>(len))));
    return GetSubjectName();
  }
  // The path of the key file stands in for a provider name. Asking for the name or the type loads
  // the key, since both depend on whether a matching one exists.
  UnicodeString GetProviderName() override { return HasKey() ? Cut127(U16(fKeyFile)) : UnicodeString(); }
  uint32_t GetProviderType() override { return HasKey() ? 1u : 0u; }

  // A borrowed pointer: it is valid while this object lives, and a caller that keeps it longer
  // must take a reference of its own.
  x509_st* GetContext() override { return fContext.get(); }
  bool HasAccessState() override { return fStoreWritable; }
  // Keys are tied to certificates by file name, so a provider cannot be assigned and the call ends
  // in an exception.
  void SetProvider(const UnicodeString&, uint32_t) override {
    throw ECryptoObjectsException(Format(SZvCryptSetProviderError, {1, U16(strerror(EPERM))}));
  }
  // Null when there is no usable key. The pointer stays owned by this object.
  evp_pkey_st* GetPrivateKey() override {
    LoadKey();
    return fKey.get();
  }

 private:
  X509Ptr fContext;
  // The store holds its certificates; they point back without a count,
  // so the two never keep each other alive.
  IZvCryptCertStore* fStore;
  std::string fKeyFile;  // where a key may stand; empty outside "My"
  bool fStoreWritable;
  bool fKeyLoaded = false;
  PkeyPtr fKey;

  bool HasKey() { return GetPrivateKey() != nullptr; }
  void LoadKey() {
    if (fKeyLoaded) return;
    // Set before the attempt, so a failure is remembered as well: a key file that appears later is
    // not noticed by this object.
    fKeyLoaded = true;
    if (fKeyFile.empty()) return;
    TBytes data;
    if (!ReadWholeFile(fKeyFile, true, data)) return;
    PkeyPtr k = ParsePrivateKey(data);
    std::fill(data.begin(), data.end(), 0);
    // A key that does not belong to the certificate is none of its own.
    if (k && X509_check_private_key(fContext.get(), k.get()) == 1) fKey = std::move(k);
    ERR_clear_error();
  }
};

// The certificates of one folder, read when an index, a count or a search first needs them.
// Indexes stay the same for the life of the object, because the folder is read once.
class TZvCryptCertificates : public TInterfacedObject, public virtual IZvCryptCertificates {
 public:
  TZvCryptCertificates(IZvCryptCertStore* AStore, std::string AFolder, bool AWithKeys)
      : fStore(AStore), fFolder(std::move(AFolder)), fWithKeys(AWithKeys) {}

  IRef<IZvCryptCertificate> GetItems(int AIndex) override {
    List();
    ZRL_ASSERT(AIndex >= 0 && static_cast<size_t>(AIndex) < fCertificates.size());
    return fCertificates[static_cast<size_t>(AIndex)];
  }
  int GetCount() override {
    List();
    return static_cast<int>(fCertificates.size());
  }
  int IndexOf(const IRef<IZvCryptCertificate>& ACertificate) override {
    List();
    auto in = Supports<IZvCryptCertificateInternals>(ACertificate);
    if (!in) return -1;
    for (size_t i = 0; i < fCertificates.size(); ++i) {
      auto mine = Supports<IZvCryptCertificateInternals>(fCertificates[i]);
      // Compares issuer and serial number, not object identity, so a certificate obtained from
      // another stores object is found too.
      if (X509_issuer_and_serial_cmp(mine->GetContext(), in->GetContext()) == 0) return static_cast<int>(i);
    }
    return -1;
  }
  // The store goes: its certificates and this list may stay behind.
  void DetachStore() {
    fStore = nullptr;
    // The cast holds because List is the one place that fills the vector, and it creates this
    // class. A list not read yet can still be read afterwards; its certificates then start with a
    // null store.
    for (auto& c : fCertificates) dynamic_cast<TZvCryptCertificate*>(c.get())->DetachStore();
  }
  int IndexOf(const UnicodeString& AHash) override {
    List();
    for (size_t i = 0; i < fCertificates.size(); ++i)
      if (fCertificates[i]->GetHash() == AHash) return static_cast<int>(i);
    return -1;
  }

 private:
  IZvCryptCertStore* fStore;  // the owner; not counted
  std::string fFolder;
  bool fWithKeys;
  bool fListed = false;
  std::vector<IRef<IZvCryptCertificate>> fCertificates;

  void List() {
    if (fListed) return;
    // Marks the folder as read before the work begins, so an empty or unreadable folder is not
    // tried again on the next call.
    fListed = true;
    if (fFolder.empty()) return;
    std::vector<std::string> files;
    if (DIR* d = ::opendir(fFolder.c_str())) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.' && IsCertificateFile(e->d_name)) files.emplace_back(e->d_name);
      ::closedir(d);
    }
    // readdir gives names in no fixed order; sorting makes the indexes repeatable as long as the
    // files stay the same.
    std::sort(files.begin(), files.end());
    // Asked once for the folder and handed to its certificates, which report it from
    // HasAccessState.
    const bool writable = ::access(fFolder.c_str(), W_OK) == 0;
    for (const std::string& f : files) {
      TBytes data;
      // A file that cannot be read is skipped and does not spoil the rest of the list.
      if (!ReadWholeFile(fFolder + "/" + f, false, data)) continue;
      std::string keyFile;
      // The last extension is replaced: "a.b.pem" leads to "a.b.key". Several certificates of one
      // file share this path, and LoadKey gives the key just to those it fits.
      if (fWithKeys) keyFile = fFolder + "/" + f.substr(0, f.rfind('.')) + ".key";
      for (X509Ptr& x : ParseCertificates(data))
        fCertificates.push_back(MakeObj<TZvCryptCertificate>(std::move(x), fStore, keyFile, writable));
    }
  }
};

// A named store over a folder. The folder need not exist; the store then has no certificates and
// GetStore returns an empty text.
class TZvCryptCertStore : public TInterfacedObject,
                          public virtual IZvCryptCertStore,
                          public virtual IZvCryptCertStoreInternals {
 public:
  TZvCryptCertStore(UnicodeString AName, std::string AFolder) : fName(std::move(AName)), fFolder(std::move(AFolder)) {
    ZRL_ASSERT(!fName.empty());
  }
  ~TZvCryptCertStore() override {
    // Certificates and lists may still be held elsewhere, and their plain pointers to this store
    // must be cleared before it goes.
    if (fCertificates) fCertificates->DetachStore();
  }
  UnicodeString GetName() override { return fName; }
  UnicodeString GetDisplayName() override { return LocalizedStoreName(fName); }
  IRef<IZvCryptCertificates> GetCertificates() override {
    // The list is created once and kept. A folder missing at this moment is passed as an empty
    // path and the list stays empty, even if the folder is made later. Keys are looked for in "My"
    // alone.
    if (!fCertificates)
      fCertificates = MakeObj<TZvCryptCertificates>(this, IsDir(fFolder) ? fFolder : std::string(),
                                                    SameText(fName, u"My"));
    return fCertificates;
  }
  UnicodeString GetStore() override { return IsDir(fFolder) ? U16(fFolder) : UnicodeString(); }

 private:
  UnicodeString fName;
  std::string fFolder;
  IRef<TZvCryptCertificates> fCertificates;
};

// The stores of one location, found by scanning the store folder in the constructor. fNames and
// fStores grow together in Add, so one index fits both.
class TZvCryptCertSystemStores : public TInterfacedObject, public virtual IZvCryptCertStores {
 public:
  explicit TZvCryptCertSystemStores(TZvCryptCertSystemStoreLocation ALocation) {
    // Other locations have no folder here and give a list without stores.
    if (ALocation != csslCurrentUser) return;
    const std::string root = U8(TZvCrypt::StoreFolder());
    // A folder that is refused leaves the list empty, without even the standard stores.
    if (!PrivateStoreFolder(root)) return;
    // The three standard stores always, then the other folders by name; a
    // store's folder is checked as the stores' folder is.
    std::vector<std::pair<UnicodeString, std::string>> found;
    if (DIR* d = ::opendir(root.c_str())) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.' && IsDir(root + "/" + e->d_name)) found.emplace_back(U16(e->d_name), e->d_name);
      ::closedir(d);
    }
    std::sort(found.begin(), found.end());
    for (const char16_t* standard : {u"My", u"Root", u"CA"}) {
      // The default path for a standard store without a folder; it is not created here, and the
      // store is simply empty.
      std::string folder = root + "/" + U8(standard);
      for (auto it = found.begin(); it != found.end(); ++it)
        if (SameText(it->first, standard)) {
          // The name on disk may differ in case: a folder "root" serves the store "Root", and its
          // real spelling must be used for the path.
          folder = root + "/" + it->second;
          // A standard store whose folder is refused stays in the list but empty, while the other
          // stores below are left out altogether.
          if (!PrivateStoreFolder(folder)) folder.clear();
          // Taken out so that the last loop does not add it a second time. The erase invalidates
          // the iterator, so the loop must end right after it.
          found.erase(it);
          break;
        }
      Add(standard, folder);
    }
    for (auto& [name, folder] : found)
      if (PrivateStoreFolder(root + "/" + folder)) Add(name, root + "/" + folder);
  }

  int GetCount() override { return static_cast<int>(fNames.size()); }
  UnicodeString GetNames(int AIndex) override {
    ZRL_ASSERT(AIndex >= 0 && AIndex < GetCount());
    return fNames[static_cast<size_t>(AIndex)];
  }
  // The name is matched without regard to case; an unknown one gives a null reference, which
  // callers must test for.
  IRef<IZvCryptCertStore> GetStores(const UnicodeString& AName) override {
    IRef<IZvCryptCertStore> r;
    for (size_t i = 0; i < fNames.size(); ++i)
      if (SameText(fNames[i], AName)) r = fStores[i];
    return r;
  }
  IRef<IZvCryptCertStore> GetItems(int AIndex) override {
    ZRL_ASSERT(AIndex >= 0 && AIndex < GetCount());
    return fStores[static_cast<size_t>(AIndex)];
  }

 private:
  std::vector<UnicodeString> fNames;
  std::vector<IRef<IZvCryptCertStore>> fStores;

  void Add(const UnicodeString& AName, const std::string& AFolder) {
    fNames.push_back(AName);
    fStores.push_back(MakeObj<TZvCryptCertStore>(AName, AFolder));
  }
};

// ---------------------------------------------------------------------------
// Signer and encrypter

IRef<IZvCryptCertificateInternals> Internals(const IRef<IZvCryptCertificate>& ACert) {
  // The interfaces given to callers do not show the OpenSSL objects; this gets at them, or throws
  // when the certificate does not offer them.
  auto in = Supports<IZvCryptCertificateInternals>(ACert);
  if (!in || !in->GetContext()) throw ECryptoObjectsException(SZvCryptNoContext);
  return in;
}

// A digest of the default provider; the legacy ones (MD2, MD4) are not
// loaded, and the members that are no hash refuse.
std::unique_ptr<EVP_MD, MdFree> FetchDigest(TZvCryptAlgorithm AAlg) {
  const char* name = nullptr;
  switch (AAlg) {
    case algRSA_MD2RSA: name = "MD2"; break;
    case algRSA_MD4RSA: name = "MD4"; break;
    case algRSA_MD5RSA: name = "MD5"; break;
    case algRSA_SHA1RSA: name = "SHA1"; break;
    case algRSA_SHA256RSA: name = "SHA256"; break;
    case algRSA_SHA384RSA: name = "SHA384"; break;
    case algRSA_SHA512RSA: name = "SHA512"; break;
    default: break;
  }
  // Values without a name, such as algRSA_RSA, skip the fetch and end in the same error as a
  // digest that OpenSSL does not provide.
  std::unique_ptr<EVP_MD, MdFree> md(name ? EVP_MD_fetch(nullptr, name, nullptr) : nullptr);
  if (!md) RaiseCryptoError(-1, u"Nepodporovaný algoritmus: " + UnicodeString(ZvCryptAlgorithmNames[AAlg]));
  return md;
}

std::unique_ptr<EVP_CIPHER, CipherFree> FetchCipher(TZvCryptAlgorithm AAlg) {
  const char* name = nullptr;
  switch (AAlg) {
    case algRSA_RC2CBC: name = "RC2-CBC"; break;
    case algRSA_RC4: name = "RC4"; break;
    case algRSA_DES_EDE3_CBC: name = "DES-EDE3-CBC"; break;
    case algRSA_RC5_CBCPad: name = "RC5-CBC"; break;
    default: break;
  }
  // In OpenSSL 3 RC2, RC4 and RC5 belong to the legacy provider. Unless that is loaded, the fetch
  // gives null and the algorithm is reported as not supported; DES-EDE3-CBC comes from the default
  // provider.
  std::unique_ptr<EVP_CIPHER, CipherFree> c(name ? EVP_CIPHER_fetch(nullptr, name, nullptr) : nullptr);
  ERR_clear_error();
  if (!c) RaiseCryptoError(-1, u"Nepodporovaný algoritmus: " + UnicodeString(ZvCryptAlgorithmNames[AAlg]));
  return c;
}

TBytes EncodeOutput(CMS_ContentInfo* ACms, bool ABase64) {
  BioPtr out(BIO_new(BIO_s_mem()));
  if (!out || i2d_CMS_bio(out.get(), ACms) != 1) RaiseOpenSSLError(u"i2d_CMS_bio");
  TBytes der = BioBytes(out.get());
  if (!ABase64) return der;
  UnicodeString text = ZRLBase64::EncodeBase64(der);
  return TBytes(text.begin(), text.end());  // Base64 is ASCII: one byte a character
}

// The input of Verify and Decrypt: DER, or Base64 text in US-ASCII.
bool DecodeInput(const TBytes& AData, bool ABase64, TBytes& ADer) {
  if (!ABase64) {
    ADer = AData;
    return true;
  }
  UnicodeString text;
  text.reserve(AData.size());
  for (uint8_t b : AData) {
    // Checked before the byte is widened to a character, so text in another encoding is refused
    // here and never reaches the Base64 decoder.
    if (b > 0x7F) return false;
    text += static_cast<Char>(b);
  }
  // A decoding error becomes false, so that each caller can answer in its own way: Verify with
  // false, Decrypt with its message about a bad format.
  try {
    ADer = ZRLBase64::DecodeBase64(text);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

CmsPtr ReadCms(const TBytes& ADer) {
  BioPtr in = MemBio(ADer);
  // Null when the bytes are no CMS message. The error stays in OpenSSL's queue, and the callers
  // clear it.
  return CmsPtr(d2i_CMS_bio(in.get(), nullptr));
}

// Trusted certificates for a signature without a chosen signer: the
// user's "Root" store; "CA" gives the certificates between. Those go into
// the verification store too, where the chain is built (the signature
// check takes its extra certificates only to find signers); a chain must
// still end at a root of "Root". The store and the stack hold references
// of their own: the store objects that own the certificates are gone
// before the signature is checked.
StorePtr UserTrustStore(OwningStackPtr& AUntrusted) {
  StorePtr store(X509_STORE_new());
  AUntrusted.reset(sk_X509_new_null());
  // A new stores object is made for each check, so certificates added to or removed from the
  // folders count at once.
  auto stores = TZvCrypt::GetCertSystemStores(csslCurrentUser);
  for (const char16_t* name : {u"Root", u"CA"}) {
    auto s = stores->GetStores(name);
    if (!s) continue;
    auto certs = s->GetCertificates();
    for (int i = 0; i < certs->GetCount(); ++i) {
      X509* x = Internals(certs->GetItems(i))->GetContext();
      // The store takes a reference of its own, so x itself may stay borrowed.
      X509_STORE_add_cert(store.get(), x);
      // Only certificates of "CA" go on to the stack. It frees its certificates itself, so each
      // needs an extra reference first; when the push fails, that reference is given back at once.
      if (name[0] != u'R' && X509_up_ref(x) == 1 && !sk_X509_push(AUntrusted.get(), x)) X509_free(x);
    }
  }
  ERR_clear_error();
  return store;
}

// Holds the settings for Sign and Verify. fContent is what Sign signs, and for a detached
// signature it is also what Verify checks against, so it must be set before either.
class TZvCryptSimpleSigner : public TInterfacedObject, public virtual IZvCryptSimpleSigner {
 public:
  TBytes GetContent() override { return fContent; }
  IRef<IZvCryptCertificate> GetCertificate() override { return fCertificate; }
  bool GetDetached() override { return fDetached; }
  TZvCryptAlgorithm GetHashAlgorithm() override { return fHashAlgorithm; }
  bool GetEncodeBase64() override { return fEncodeBase64; }
  void SetContent(const TBytes& AValue) override { fContent = AValue; }
  void SetCertificate(const IRef<IZvCryptCertificate>& AValue) override {
    ZRL_ASSERT(AValue);
    fCertificate = AValue;
  }
  void SetDetached(bool AValue) override { fDetached = AValue; }
  void SetHashAlgorithm(TZvCryptAlgorithm AValue) override { fHashAlgorithm = AValue; }
  void SetEncodeBase64(bool AValue) override { fEncodeBase64 = AValue; }
  TBytes GetDecodedMessage() override { return fDecodedMessage; }

  TBytes Sign() override {
    auto in = Internals(fCertificate);
    // The initial value algRSA_RSA names no digest, so Sign fails here until SetHashAlgorithm has
    // chosen one.
    auto md = FetchDigest(fHashAlgorithm);
    EVP_PKEY* key = in->GetPrivateKey();
    if (!key) RaiseCryptoError(-1, u"Certifikát nemá soukromý klíč");
    // CMS_BINARY keeps line ends as they are, and CMS_NOATTR leaves out signed attributes such as
    // the signing time. CMS_PARTIAL keeps the message open so that a signer with the chosen digest
    // can be added; CMS_DETACHED leaves the content out of the result.
    const int flags = CMS_BINARY | CMS_NOATTR | CMS_PARTIAL | (fDetached ? CMS_DETACHED : 0);
    BioPtr data = MemBio(fContent);
    CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
    if (!cms) RaiseOpenSSLError(u"CMS_sign");
    if (!CMS_add1_signer(cms.get(), in->GetContext(), key, md.get(), flags)) RaiseOpenSSLError(u"CMS_add1_signer");
    // Must follow the adding of the signer: this step reads the content, computes the digest and
    // completes the signature.
    if (CMS_final(cms.get(), data.get(), nullptr, flags) != 1) RaiseOpenSSLError(u"CMS_final");
    return EncodeOutput(cms.get(), fEncodeBase64);
  }

  // Whatever goes wrong, from a bad format to an exception, comes out as false; the reason is not
  // passed on.
  bool Verify(const TBytes& ASign) override {
    try {
      return DoVerify(ASign);
    } catch (const std::exception&) {
      ERR_clear_error();
      return false;
    }
  }

 private:
  TBytes fContent;
  IRef<IZvCryptCertificate> fCertificate;
  bool fDetached = false;
  TZvCryptAlgorithm fHashAlgorithm = algRSA_RSA;
  bool fEncodeBase64 = false;
  TBytes fDecodedMessage;

  bool DoVerify(const TBytes& ASign) {
    TBytes der;
    if (!DecodeInput(ASign, fEncodeBase64, der)) return false;
    CmsPtr cms = ReadCms(der);
    if (!cms) {
      ERR_clear_error();
      return false;
    }
    STACK_OF(CMS_SignerInfo)* sis = CMS_get0_SignerInfos(cms.get());
    // Exactly one signer is accepted, since the comparison below looks at entry 0 alone.
    if (!sis || sk_CMS_SignerInfo_num(sis) != 1) return false;
    BioPtr dcont;
    // A detached signature carries no content, so it is supplied from fContent. Otherwise dcont
    // stays null and OpenSSL uses the content inside the message.
    if (fDetached) dcont = MemBio(fContent);
    BioPtr out(BIO_new(BIO_s_mem()));
    int ok;
    if (fCertificate) {
      // The signer must be the chosen certificate itself.
      X509* want = Internals(fCertificate)->GetContext();
      // Compares the signer's identifier in the message with the certificate; 0 means a match.
      // This is a quick refusal, and the signature itself is checked by CMS_verify.
      if (CMS_SignerInfo_cert_cmp(sk_CMS_SignerInfo_value(sis, 0), want) != 0) return false;
      StackPtr certs(sk_X509_new_null());
      sk_X509_push(certs.get(), want);
      // CMS_NOINTERN keeps certificates embedded in the message from being used as the signer.
      // CMS_NO_SIGNER_CERT_VERIFY skips the chain, so neither the issuer nor the validity period
      // of the chosen certificate is examined here.
      ok = CMS_verify(cms.get(), certs.get(), nullptr, dcont.get(), out.get(),
                      CMS_BINARY | CMS_NOINTERN | CMS_NO_SIGNER_CERT_VERIFY);
    } else {
      OwningStackPtr untrusted;
      StorePtr store = UserTrustStore(untrusted);
      // Without a chosen certificate the signer may come from the message or from the stack, and
      // its chain is verified against the user's store.
      ok = CMS_verify(cms.get(), untrusted.get(), store.get(), dcont.get(), out.get(), CMS_BINARY);
    }
    ERR_clear_error();
    if (ok != 1) return false;
    if (!fDetached) {
      TBytes decoded = BioBytes(out.get());
      // The decoded message is replaced only by non-empty content of a verified signature that is
      // not detached; in other cases the previous value stays.
      if (!decoded.empty()) fDecodedMessage = std::move(decoded);
    }
    return true;
  }
};

// Holds the settings for both directions. fContent is the plain data for Encrypt and the encrypted
// message for Decrypt; the certificate and the algorithm matter to Encrypt alone.
class TZvCryptSimpleEncrypter : public TInterfacedObject, public virtual IZvCryptSimpleEncrypter {
 public:
  TBytes GetContent() override { return fContent; }
  IRef<IZvCryptCertificate> GetCertificate() override { return fCertificate; }
  TZvCryptAlgorithm GetEncryptAlgorithm() override { return fEncryptAlgorithm; }
  bool GetEncodeBase64() override { return fEncodeBase64; }
  void SetContent(const TBytes& AValue) override {
    ZRL_ASSERT(!AValue.empty());
    fContent = AValue;
  }
  void SetCertificate(const IRef<IZvCryptCertificate>& AValue) override {
    ZRL_ASSERT(AValue);
    fCertificate = AValue;
  }
  void SetEncryptAlgorithm(TZvCryptAlgorithm AValue) override { fEncryptAlgorithm = AValue; }
  void SetEncodeBase64(bool AValue) override { fEncodeBase64 = AValue; }

  TBytes Encrypt() override {
    auto in = Internals(fCertificate);
    // The initial algRSA_RSA names no cipher, so SetEncryptAlgorithm must be called first.
    auto cipher = FetchCipher(fEncryptAlgorithm);
    StackPtr recipients(sk_X509_new_null());
    sk_X509_push(recipients.get(), in->GetContext());
    BioPtr data = MemBio(fContent);
    // OpenSSL encrypts the content with a fresh random key and that key with the recipient's
    // public key. The sender therefore needs no private key, and only the holder of the
    // recipient's key can read the result.
    CmsPtr cms(CMS_encrypt(recipients.get(), data.get(), cipher.get(), CMS_BINARY));
    if (!cms) RaiseOpenSSLError(u"CMS_encrypt");
    return EncodeOutput(cms.get(), fEncodeBase64);
  }

  TBytes Decrypt(const IRef<IZvCryptCertStore>& AStore) override {
    TBytes der;
    if (!DecodeInput(fContent, fEncodeBase64, der)) RaiseCryptoError(-1, u"Chybný formát zprávy");
    CmsPtr cms = ReadCms(der);
    // A cut or empty message is told as a bad one, not in the library's words.
    if (!cms) {
      ERR_clear_error();
      RaiseCryptoError(-1, u"Chybný formát zprávy");
    }
    // Without a store there are no keys to try, and control goes straight to the error for a
    // missing key.
    if (AStore) {
      auto certs = AStore->GetCertificates();
      for (int i = 0; i < certs->GetCount(); ++i) {
        auto c = Internals(certs->GetItems(i));
        EVP_PKEY* key = c->GetPrivateKey();
        // Certificates without a key of their own cannot decrypt and are passed over.
        if (!key) continue;
        // A new output for each attempt, so that bytes written by a failed one cannot mix into the
        // result.
        BioPtr out(BIO_new(BIO_s_mem()));
        // The certificate is passed along so that OpenSSL picks the recipient entry that belongs
        // to it. A failure just means going on to the next certificate.
        if (CMS_decrypt(cms.get(), key, c->GetContext(), nullptr, out.get(), CMS_BINARY) == 1) {
          ERR_clear_error();
          return BioBytes(out.get());
        }
        ERR_clear_error();
      }
    }
    // The system's text for a message whose recipient's key is missing.
    RaiseCryptoError(static_cast<int>(0x8009200C), u"Nelze najít certifikát ani soukromý klíče pro dešifrování.");
  }

 private:
  TBytes fContent;
  IRef<IZvCryptCertificate> fCertificate;
  TZvCryptAlgorithm fEncryptAlgorithm = algRSA_RSA;
  bool fEncodeBase64 = false;
};

}  // namespace

// ---------------------------------------------------------------------------

IRef<IZvCryptCertStores> TZvCrypt::GetCertSystemStores(TZvCryptCertSystemStoreLocation ALocation) {
  // A new object with each call, which scans the store folder again.
  return MakeObj<TZvCryptCertSystemStores>(ALocation);
}

IRef<IZvCryptSimpleSigner> TZvCrypt::CreateSimpleSigner() { return MakeObj<TZvCryptSimpleSigner>(); }

IRef<IZvCryptSimpleEncrypter> TZvCrypt::CreateSimpleEncrypter() { return MakeObj<TZvCryptSimpleEncrypter>(); }

TBytes TZvCrypt::SignMessage(const TBytes& AMessage, const IRef<IZvCryptCertificate>& ACert,
                             TZvCryptAlgorithm AHashAlgorithm, bool ADetached, bool AEncodeBase64) {
  ZRL_ASSERT(ACert);
  auto s = CreateSimpleSigner();
  s->SetContent(AMessage);
  s->SetCertificate(ACert);
  s->SetHashAlgorithm(AHashAlgorithm);
  s->SetDetached(ADetached);
  s->SetEncodeBase64(AEncodeBase64);
  return s->Sign();
}

TBytes TZvCrypt::EncryptMessage(const TBytes& AMessage, const IRef<IZvCryptCertificate>& ACert,
                                TZvCryptAlgorithm AEncryptAlgorithm, bool AEncodeBase64) {
  ZRL_ASSERT(ACert);
  auto e = CreateSimpleEncrypter();
  // The encrypter asserts that its content is not empty, so an empty message is refused here,
  // while SignMessage accepts one.
  e->SetContent(AMessage);
  e->SetCertificate(ACert);
  e->SetEncryptAlgorithm(AEncryptAlgorithm);
  e->SetEncodeBase64(AEncodeBase64);
  return e->Encrypt();
}

UnicodeString TZvCrypt::StoreFolder() {
  std::lock_guard<std::mutex> l(gFolderLock);
  // The text is returned by value, so the caller's copy is not affected by a later SetStoreFolder.
  return gFolder.empty() ? DefaultStoreFolder() : gFolder;
}

void TZvCrypt::SetStoreFolder(const UnicodeString& AFolder) {
  std::lock_guard<std::mutex> l(gFolderLock);
  // An empty text brings back the default folder. Trailing slashes are removed because paths are
  // joined with one: "/srv/certs//" becomes "/srv/certs", while "/" alone is kept. Stores objects
  // that already exist keep the folder they were made with.
  gFolder = AFolder;
  while (gFolder.size() > 1 && gFolder.back() == u'/') gFolder.pop_back();
}
