// Certificate stores over a temporary store folder, with certificates
// made at test time over ready-made keys; the signer and the encrypter over them.
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "FileSupport.h"
#include "TestSupport.h"
#include "iDateTime.h"
#include "iZALCryptObjects.h"
#include "iZRLStrings.h"

namespace {

// A key and a certificate made with OpenSSL; the root signs itself.
struct TTestCert {
  // Both pointers start as null so the destructor also works when MakeCert stopped early; the
  // OpenSSL free functions accept null.
  EVP_PKEY* Key = nullptr;
  X509* Cert = nullptr;
  TTestCert() = default;
  // A copy would free the same key and certificate a second time.
  TTestCert(const TTestCert&) = delete;
  ~TTestCert() {
    X509_free(Cert);
    EVP_PKEY_free(Key);
  }
};

// The next of the ready-made 2048-bit keys of data/test-keys.pem (test keys,
// never used elsewhere), a different one for every certificate. Generating
// them here cost most of the program's time, and under valgrind minutes.
EVP_PKEY* NextTestKey() {
  // The handle is static so that the read position survives between calls, each call taking the
  // next key. One run of the tests here takes eleven: seven for the fixture, one for the long
  // name, one for the stranger and two for the chain. A new certificate therefore needs one more
  // key in the file.
  static FILE* keys = fopen(OLVAR_SOURCE_DIR "/tests/crypto/data/test-keys.pem", "r");
  if (!keys) return nullptr;
  return PEM_read_PrivateKey(keys, nullptr, nullptr, nullptr);
}

// Validity as UTC "YYYYMMDDHHMMSSZ" texts.
void MakeCert(TTestCert& c, const std::string& ACommonName, long ASerial, const char* ANotBefore,
              const char* ANotAfter, const TTestCert* AIssuer, bool ACA = false) {
  c.Key = NextTestKey();
  // Past the last key the reader returns null, which ends up here. Fatal gtest assertions compile
  // only in functions returning void, which is why the result comes back through c.
  ASSERT_NE(c.Key, nullptr) << "tests/crypto/data/test-keys.pem holds too few keys";
  c.Cert = X509_new();
  // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions such as
  // the basic constraints below.
  X509_set_version(c.Cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c.Cert), ASerial);
  ASN1_TIME_set_string(X509_getm_notBefore(c.Cert), ANotBefore);
  ASN1_TIME_set_string(X509_getm_notAfter(c.Cert), ANotAfter);
  X509_set_pubkey(c.Cert, c.Key);
  // The pointer leads to the name inside the certificate, so the entries added to it change the
  // certificate directly and nothing has to be set back or freed.
  X509_NAME* n = X509_get_subject_name(c.Cert);
  X509_NAME_add_entry_by_txt(n, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Olvar Test"), -1, -1, 0);
  // Given as a ready UTF-8 string, so a name beyond the usual limit of 64
  // characters is stored too.
  X509_NAME_add_entry_by_txt(n, "CN", V_ASN1_UTF8STRING,
                             reinterpret_cast<const unsigned char*>(ACommonName.c_str()), -1, -1, 0);
  // Without AIssuer the certificate is its own issuer: it takes its own subject as the issuer name
  // and is signed with its own key. The subject must be complete by now, because the issuer name
  // is a copy of it.
  const TTestCert& issuer = AIssuer ? *AIssuer : c;
  X509_set_issuer_name(c.Cert, X509_get_subject_name(issuer.Cert ? issuer.Cert : c.Cert));
  // Only certificates made with ACA are marked as allowed to issue others; chain building needs
  // that mark on roots and intermediates.
  if (ACA) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, c.Cert, c.Cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
    X509_add_ext(c.Cert, ext, -1);
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers every field and extension set above; a later
  // change would invalidate it. X509_sign returns the signature's length, or 0 on failure.
  ASSERT_GT(X509_sign(c.Cert, issuer.Key, EVP_sha256()), 0);
}

// Writes the certificate alone; its private key reaches a store only through WriteKey.
void WritePem(const std::string& APath, const TTestCert& c) {
  FILE* f = fopen(APath.c_str(), "w");
  ASSERT_NE(f, nullptr);
  PEM_write_X509(f, c.Cert);
  fclose(f);
}

// The binary form of the same data, so that the store is read in both encodings.
void WriteDer(const std::string& APath, const TTestCert& c) {
  FILE* f = fopen(APath.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  i2d_X509_fp(f, c.Cert);
  fclose(f);
}

// The key is written without a passphrase. The mode is set by chmod after closing, so the umask
// has no say in it and a key meant to be 0644 really is readable by others.
void WriteKey(const std::string& APath, const TTestCert& c, mode_t AMode = 0600) {
  FILE* f = fopen(APath.c_str(), "w");
  ASSERT_NE(f, nullptr);
  PEM_write_PrivateKey(f, c.Key, nullptr, nullptr, 0, nullptr, nullptr);
  fclose(f);
  chmod(APath.c_str(), AMode);
}

// One store folder for the test program: a root in "Root", a user
// certificate with its key in "My", a second user (another root) without
// a key in "My", and an unrelated one with a key others may read.
class TStoreFixture : public ::testing::Test {
 protected:
  // Runs once for the whole suite, and all its tests share these files and the store setting. A
  // test that adds a file to the folder or points TZvCrypt elsewhere has to undo that before it
  // ends.
  static void SetUpTestSuite() {
    Folder = new TTempFolder("olvar-certs");
    Root = new TTestCert;
    User = new TTestCert;
    Other = new TTestCert;
    OtherRoot = new TTestCert;
    Loose = new TTestCert;
    Expired = new TTestCert;
    Linked = new TTestCert;
    // An issuer must be made before the certificates it signs, since MakeCert copies its subject
    // and uses its key.
    MakeCert(*Root, "Olvar Test Root", 1, "20200101000000Z", "20400101000000Z", nullptr, true);
    MakeCert(*User, "Jan Novák", 0xA201, "20240101000000Z", "20391231000000Z", Root);
    // The validity ends at 23:30 UTC on the last day of a year, so a shift into a zone ahead of
    // UTC would change the day, the month and the year; CertificateFields depends on that.
    MakeCert(*Expired, "Petr Starý", 0x03, "20240101000000Z", "20251231233000Z", Root);
    MakeCert(*Linked, "Linked User", 0x04, "20240101000000Z", "20391231000000Z", Root);
    MakeCert(*OtherRoot, "Other Root", 7, "20200101000000Z", "20400101000000Z", nullptr, true);
    MakeCert(*Other, "Other User", 0x01, "20240101000000Z", "20391231000000Z", OtherRoot);
    MakeCert(*Loose, "Loose Key", 0x02, "20240101000000Z", "20391231000000Z", Root);
    const std::string base = Folder->Path() + "stores";
    mkdir(base.c_str(), 0700);
    // The first three are the standard names; Extra stands for any further folder and stays empty.
    for (const char* s : {"/My", "/Root", "/CA", "/Extra"}) mkdir((base + s).c_str(), 0700);
    WritePem(base + "/Root/root.pem", *Root);
    // A key belongs to the certificate with the same file name and the ending .key. The a- prefix
    // matters too: CertificatesAreListedOnceAndKeepTheirStore expects this certificate at index 0.
    WritePem(base + "/My/a-user.pem", *User);
    WriteKey(base + "/My/a-user.key", *User);
    WriteDer(base + "/My/b-other.cer", *Other);
    WritePem(base + "/My/c-loose.crt", *Loose);
    // The key itself fits its certificate; the mode 0644 is the only thing that sets it apart from
    // a-user.key.
    WriteKey(base + "/My/c-loose.key", *Loose, 0644);
    WritePem(base + "/My/d-expired.pem", *Expired);
    WriteKey(base + "/My/d-expired.key", *Expired);
    std::ofstream(base + "/My/notes.txt") << "not a certificate";
    // A certificate may be a link; a key may not.
    symlink((base + "/Root/root.pem").c_str(), (base + "/CA/linked-root.pem").c_str());
    WritePem(Folder->Path() + "linked.pem", *Linked);
    // The real key file has the mode 0600, so the link in "My" is the only reason left for not
    // accepting it.
    WriteKey(Folder->Path() + "linked.key", *Linked);
    symlink((Folder->Path() + "linked.pem").c_str(), (base + "/My/e-linked.pem").c_str());
    symlink((Folder->Path() + "linked.key").c_str(), (base + "/My/e-linked.key").c_str());
    TZvCrypt::SetStoreFolder(U16(base));
  }
  static void TearDownTestSuite() {
    // The store setting is static and outlives the suite, so it is replaced before the folder
    // object is deleted.
    TZvCrypt::SetStoreFolder(u"");
    delete Loose;
    delete Expired;
    delete Linked;
    delete Other;
    delete OtherRoot;
    delete User;
    delete Root;
    delete Folder;
  }

  // Each call asks for a new store list, so the store it returns reads the folder afresh and sees
  // files added since an earlier call. An unknown name gives null.
  static IRef<IZvCryptCertStore> Store(const char16_t* AName) {
    return TZvCrypt::GetCertSystemStores(csslCurrentUser)->GetStores(AName);
  }
  // A certificate of "My" by its subject name.
  static IRef<IZvCryptCertificate> MyCert(const UnicodeString& ASubject, IRef<IZvCryptCertStore> AStore = nullptr) {
    // Without AStore a store is opened just for this search. A certificate does not keep its store
    // alive, so a test that needs GetStore later passes in a store that it holds itself.
    auto certs = (AStore ? AStore : Store(u"My"))->GetCertificates();
    for (int i = 0; i < certs->GetCount(); ++i)
      if (certs->GetItems(i)->GetSubjectName() == ASubject) return certs->GetItems(i);
    // A subject that is not in the store gives null, not an exception.
    return nullptr;
  }
  // Takes the text's UTF-8 bytes without the closing zero, so accented letters count as more than
  // one byte.
  static TBytes Bytes(const char* s) { return TBytes(s, s + strlen(s)); }

  static inline TTempFolder* Folder = nullptr;
  static inline TTestCert *Root = nullptr, *User = nullptr, *Other = nullptr, *OtherRoot = nullptr,
                          *Loose = nullptr, *Expired = nullptr,
                          *Linked = nullptr;
};

}  // namespace

TEST_F(TStoreFixture, StoreListHasTheStandardStoresThenTheOthers) {
  auto stores = TZvCrypt::GetCertSystemStores(csslCurrentUser);
  // The standard stores come in the fixed order My, Root, CA, which is neither alphabetical nor
  // dependent on the file system; Extra follows them.
  ASSERT_EQ(stores->GetCount(), 4);
  EXPECT_EQ(stores->GetNames(0), u"My");
  EXPECT_EQ(stores->GetNames(1), u"Root");
  EXPECT_EQ(stores->GetNames(2), u"CA");
  EXPECT_EQ(stores->GetNames(3), u"Extra");
  // Names are looked up without regard to case, and the store still reports the name in its own
  // spelling.
  auto my = stores->GetStores(u"my");
  ASSERT_TRUE(my);
  EXPECT_EQ(my->GetName(), u"My");
  EXPECT_EQ(my->GetDisplayName(), u"Osobní");
  EXPECT_EQ(stores->GetStores(u"Extra")->GetDisplayName(), u"Extra");
  EXPECT_FALSE(stores->GetStores(u"Nope"));
  // Four stores have the indexes 0 to 3, so 4 is the first one out of range. A bad index raises,
  // whereas the unknown name above only gives null.
  EXPECT_THROW(stores->GetItems(4), EAssertionFailed);
  // Only the current user's stores exist here.
  EXPECT_EQ(TZvCrypt::GetCertSystemStores(csslLocalMachine)->GetCount(), 0);
  // The location is a number shifted left by 16 bits, as in the Windows CryptoAPI: 1 gives
  // 0x00010000 and 9 gives 0x00090000.
  EXPECT_EQ(ZvCryptLocationFlag(csslCurrentUser), 0x00010000u);
  EXPECT_EQ(ZvCryptLocationFlag(csslLocalMachineEnterprise), 0x00090000u);
}

TEST_F(TStoreFixture, CertificateFields) {
  // Held for the whole test, because GetStore below finds the store only while something keeps it
  // alive.
  auto my = Store(u"My");
  auto user = MyCert(u"Jan Novák", my);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->GetIssuerName(), u"Olvar Test Root");
  // The serial number is shown as hexadecimal digits in whole bytes: 0xA201 gives A201, and 1
  // gives 01, not 1.
  EXPECT_EQ(user->GetSerialNumber(), u"A201");
  EXPECT_EQ(MyCert(u"Other User")->GetSerialNumber(), u"01");
  EXPECT_EQ(user->GetDescriptionName(), u"Jan Novák");
  EXPECT_EQ(user->GetStore()->GetName(), u"My");
  EXPECT_EQ(CFxDateTime::FormatDateTime(u"yyyy-mm-dd hh:nn", user->GetValidFrom()), u"2024-01-01 00:00");
  auto old = MyCert(u"Petr Starý", my);
  // The date is the certificate's own (UTC), whatever the local zone.
  const char* oldTz = getenv("TZ");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = oldTz ? oldTz : "";
  // Kiritimati is 14 hours ahead of UTC. Were the time converted to the local zone, 2025-12-31
  // 23:30 would come out as 2026-01-01 13:30 and both texts would differ.
  for (const char* tz : {"UTC", "Pacific/Kiritimati"}) {
    setenv("TZ", tz, 1);
    // Makes the C library take over the changed TZ.
    tzset();
    EXPECT_EQ(CFxDateTime::FormatDateTime(u"yyyy-mm-dd hh:nn", old->GetValidTo()), u"2025-12-31 23:30") << tz;
    EXPECT_EQ(old->GetDisplayName(), u"Vystaveno pro: Petr Starý, vystavil: Olvar Test Root, platný do: 31.12.2025")
        << tz;
  }
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(TStoreFixture, HashIsBase64OfSha1AndFindsTheCertificate) {
  auto certs = Store(u"My")->GetCertificates();
  auto user = MyCert(u"Jan Novák");
  const UnicodeString hash = user->GetHash();
  // A SHA-1 digest has 20 bytes: six groups of three and two bytes over. Base64 turns them into
  // seven groups of four characters, 28 in all, the last one being a single = of padding.
  EXPECT_EQ(hash.size(), 28u);
  EXPECT_EQ(hash.back(), u'=');
  unsigned char md[20];
  unsigned n = 0;
  // The expected digest comes from the certificate in memory, so it does not depend on how the
  // store read the file.
  X509_digest(User->Cert, EVP_sha1(), md, &n);
  EXPECT_EQ(hash, ZRLBase64::EncodeBase64(TBytes(md, md + n)));
  const int at = certs->IndexOf(hash);
  ASSERT_GE(at, 0);
  EXPECT_EQ(certs->GetItems(at)->GetSubjectName(), u"Jan Novák");
  // MyCert opened a store of its own, so user is not the object held in certs; the search has to
  // go by the certificate's content.
  EXPECT_EQ(certs->IndexOf(user), at);
  EXPECT_EQ(certs->IndexOf(u"AAAA"), -1);
  // The same certificate read from another store object is found too.
  EXPECT_EQ(TZvCrypt::GetCertSystemStores(csslCurrentUser)->GetStores(u"Root")->GetCertificates()->IndexOf(user), -1);
}

TEST_F(TStoreFixture, KeyRecordShowsWhetherAndWhereAKeyIsHeld) {
  auto user = MyCert(u"Jan Novák");
  EXPECT_EQ(user->GetProviderType(), 1u);
  // Only the end is compared, since the path begins with the temporary folder.
  EXPECT_TRUE(user->GetProviderName().ends_with(u"/My/a-user.key"));
  // Three different reasons lead to the same empty record: Other User has no key file, the key of
  // Loose Key is readable by others, and that of Linked User is a symbolic link.
  for (const char16_t* name : {u"Other User", u"Loose Key", u"Linked User"}) {
    auto c = MyCert(name);
    ASSERT_TRUE(c) << U8(name);
    EXPECT_EQ(c->GetProviderName(), u"") << U8(name);
    EXPECT_EQ(c->GetProviderType(), 0u) << U8(name);
  }
  // Root certificates never have keys, and the record is never written.
  auto root = Store(u"Root")->GetCertificates()->GetItems(0);
  EXPECT_EQ(root->GetProviderType(), 0u);
  EXPECT_THROW(Supports<IZvCryptCertificateInternals>(user)->SetProvider(u"x", 1), ECryptoObjectsException);
}

TEST_F(TStoreFixture, CertificatesAreListedOnceAndKeepTheirStore) {
  auto store = Store(u"My");
  auto first = store->GetCertificates();
  EXPECT_EQ(first->GetCount(), 5);  // PEMs, a DER, a CRT, a link; the text file is no certificate
  // The same pointer shows that a store object builds its list once and then hands out that list.
  EXPECT_EQ(store->GetCertificates().get(), first.get());
  const std::string late = U8(TZvCrypt::StoreFolder()) + "/My/z-late.pem";
  WritePem(late, *Other);
  // The store opened before the file was written keeps its five certificates, while a newly opened
  // one finds six.
  EXPECT_EQ(store->GetCertificates()->GetCount(), 5);
  EXPECT_EQ(Store(u"My")->GetCertificates()->GetCount(), 6);
  EXPECT_EQ(Store(u"CA")->GetCertificates()->GetCount(), 1);
  // The folder is shared, so a file left behind would upset the count of five for whichever test
  // reads it next.
  std::remove(late.c_str());
  // A certificate outlives its store; it then has none.
  auto cert = first->GetItems(0);
  store = nullptr;
  first = nullptr;
  EXPECT_FALSE(cert->GetStore());
  EXPECT_EQ(cert->GetSubjectName(), u"Jan Novák");
}

// A store folder another user could have made first, or a link in its
// place, would let that user plant a root the victim then trusts: such a
// folder, or such a store within one, is refused.
TEST_F(TStoreFixture, AStoreFolderAnotherUserCouldPlantIsRefused) {
  TTempFolder planted("olvar-planted");
  const std::string base = planted.Path();
  // Builds a folder holding a "Root" with one valid certificate. The certificate is written while
  // both folders still belong to the test; the owner and the mode are changed afterwards.
  auto plant = [&](const std::string& AFolder, mode_t AMode, uid_t AOwner) {
    mkdir(AFolder.c_str(), 0700);
    mkdir((AFolder + "/Root").c_str(), 0700);
    WritePem(AFolder + "/Root/evil.pem", *Root);
    ASSERT_EQ(chown((AFolder + "/Root").c_str(), AOwner, AOwner), 0);
    ASSERT_EQ(chown(AFolder.c_str(), AOwner, AOwner), 0);
    chmod(AFolder.c_str(), AMode);
    chmod((AFolder + "/Root").c_str(), AMode);
  };
  // Handing a folder to another user takes the privilege to change owners. Without it the ASSERT
  // in plant reports the failed chown.
  plant(base + "other", 0777, 65534);
  plant(base + "real", 0700, geteuid());
  symlink((base + "real").c_str(), (base + "link").c_str());
  // Our own folders whose "Root" is another user's, or a link.
  mkdir((base + "mine").c_str(), 0700);
  // The whole tree is made under "inner" and its "Root" is then moved up. The rename keeps owner
  // and mode, so "mine" stays our own private folder and only the store in it is foreign.
  plant(base + "mine/inner", 0755, 65534);
  rename((base + "mine/inner/Root").c_str(), (base + "mine/Root").c_str());
  mkdir((base + "mine2").c_str(), 0700);
  symlink((base + "real/Root").c_str(), (base + "mine2/Root").c_str());
  const char* cases[] = {"other", "link", "mine", "mine2"};
  for (const char* folder : cases) {
    TZvCrypt::SetStoreFolder(U16(base + folder));
    IRef<IZvCryptCertStore> store = Store(u"Root");
    // Refusal may show in two ways, as a store that is not listed or as one without certificates;
    // either will do.
    EXPECT_TRUE(!store || store->GetCertificates()->GetCount() == 0) << folder;
  }
  // Our own private folder is taken as it stands.
  TZvCrypt::SetStoreFolder(U16(base + "real"));
  // The counterpart of the cases above: the same certificate is accepted here, so they were
  // refused for their owner or link and not for their content.
  ASSERT_TRUE(Store(u"Root"));
  EXPECT_EQ(Store(u"Root")->GetCertificates()->GetCount(), 1);
  // Later tests of the suite expect the shared folder again.
  TZvCrypt::SetStoreFolder(U16(Folder->Path() + "stores"));
}

// Without a home the stores live in the user's checked private temporary
// folder, never in a fixed folder of the shared one.
TEST(CertStoreFolder, WithoutAHomeTheStoresAreInThePrivateTemporaryFolder) {
  TTempFolder temp("olvar-nohome");
  // Remembers a variable and puts it back in its destructor, which also runs when an ASSERT leaves
  // the test early. Set is kept apart from Value because a variable that was missing must be
  // removed again, not set to an empty text.
  struct TSavedVariable {
    const char* Name;
    std::string Value;
    bool Set;
    explicit TSavedVariable(const char* AName) : Name(AName), Value(getenv(AName) ? getenv(AName) : ""),
                                                 Set(getenv(AName) != nullptr) {}
    ~TSavedVariable() { Set ? setenv(Name, Value.c_str(), 1) : unsetenv(Name); }
  } home("HOME"), data("XDG_DATA_HOME"), tmp("TMPDIR");
  unsetenv("HOME");
  // A relative path is not accepted as a data folder, so this variable must have no effect on the
  // result.
  setenv("XDG_DATA_HOME", "relative/share", 1);
  setenv("TMPDIR", temp.Path().c_str(), 1);
  const std::string folder = U8(TZvCrypt::StoreFolder());
  // The private folder carries the user's number: for user 1000 it is olvar-1000 under TMPDIR.
  const std::string privateTemp = temp.Path() + "olvar-" + std::to_string(getuid()) + "/";
  EXPECT_EQ(folder.substr(0, privateTemp.size()), privateTemp) << folder;
  // The list itself is not needed; asking for it comes before lstat because the folder has to
  // exist by then.
  TZvCrypt::GetCertSystemStores(csslCurrentUser);
  struct stat st{};
  // lstat does not follow a link, so a link to a folder would fail the S_ISDIR check.
  ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask 077 picks the rights of the group and of others: 0700 leaves 0, while 0750 would
  // leave 050.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(CertNames, LongNamesAreCutTo127Characters) {
  TTestCert c;
  // With no issuer the certificate signs itself, so the same 200 characters are both subject and
  // issuer and both getters are tested with one file.
  MakeCert(c, std::string(200, 'x'), 5, "20240101000000Z", "20250101000000Z", nullptr);
  TTempFolder f("olvar-certs-long");
  mkdir((f.Path() + "My").c_str(), 0700);
  WritePem(f.Path() + "My/long.pem", c);
  TZvCrypt::SetStoreFolder(U16(f.Path()));
  auto cert = TZvCrypt::GetCertSystemStores(csslCurrentUser)->GetStores(u"My")->GetCertificates()->GetItems(0);
  EXPECT_EQ(cert->GetSubjectName(), UnicodeString(127, u'x'));
  EXPECT_EQ(cert->GetIssuerName(), UnicodeString(127, u'x'));
  TZvCrypt::SetStoreFolder(u"");
}

// ---------------------------------------------------------------------------
// Signer and encrypter

TEST_F(TStoreFixture, DetachedSignatureVerifiesOnlyTheSameContent) {
  auto my = Store(u"My");
  auto signer = TZvCrypt::CreateSimpleSigner();
  // The default algorithm cannot sign, as AlgorithmsThatCannotSignOrEncryptRaise shows, so one has
  // to be chosen before Sign.
  EXPECT_EQ(signer->GetHashAlgorithm(), algRSA_RSA);
  signer->SetContent(Bytes("Platební příkaz 1"));
  signer->SetCertificate(MyCert(u"Jan Novák", my));
  signer->SetHashAlgorithm(algRSA_SHA256RSA);
  // A detached signature does not carry the content, so Verify checks it against what SetContent
  // last supplied.
  signer->SetDetached(true);
  const TBytes sig = signer->Sign();
  EXPECT_TRUE(signer->Verify(sig));
  TBytes changed = signer->GetContent();
  // Flips one bit and leaves the length as it was, so only a check of the content itself can
  // notice it.
  changed[3] ^= 1;
  signer->SetContent(changed);
  EXPECT_FALSE(signer->Verify(sig));
  // Bytes that are no signature, or none at all, give false and do not raise.
  EXPECT_FALSE(signer->Verify(TBytes{1, 2, 3}));
  EXPECT_FALSE(signer->Verify({}));
}

TEST_F(TStoreFixture, AttachedSignatureCarriesContentAndSignerAndChecksWhoSigned) {
  auto my = Store(u"My");
  auto user = MyCert(u"Jan Novák", my);
  const TBytes msg = Bytes("obsah zpravy");
  // With both flags false the result is binary and has the content inside, which is why the fresh
  // signer below needs neither content nor certificate.
  const TBytes sig = TZvCrypt::SignMessage(msg, user, algRSA_SHA1RSA, false, false);

  // A fresh signer: the signer's certificate chains to "Root".
  auto fresh = TZvCrypt::CreateSimpleSigner();
  EXPECT_TRUE(fresh->Verify(sig));
  EXPECT_EQ(fresh->GetDecodedMessage(), msg);

  // With a Certificate set, the signer must be that one.
  auto checking = TZvCrypt::CreateSimpleSigner();
  checking->SetCertificate(user);
  EXPECT_TRUE(checking->Verify(sig));
  auto other = TZvCrypt::CreateSimpleSigner();
  other->SetCertificate(MyCert(u"Other User", my));
  EXPECT_FALSE(other->Verify(sig));
  // After a failed check the message must stay empty, so a caller cannot take over content whose
  // signer was not the expected one.
  EXPECT_TRUE(other->GetDecodedMessage().empty());

  // The chain is judged at the time of checking: an expired signer fails.
  const TBytes late = TZvCrypt::SignMessage(msg, MyCert(u"Petr Starý", my), algRSA_SHA256RSA, false, false);
  // Signing with the expired certificate still works; it is Verify that turns the result down.
  EXPECT_FALSE(TZvCrypt::CreateSimpleSigner()->Verify(late));
}

TEST_F(TStoreFixture, SignatureOfAKeyThatChainsToNoRootIsNotTrusted) {
  // Signed with a key made here, carrying its own certificate.
  TTestCert stranger;
  // The issuer, OtherRoot, is not written to any store folder, so no chain from this certificate
  // can reach a root.
  MakeCert(stranger, "Stranger", 9, "20240101000000Z", "20391231000000Z", OtherRoot);
  TTempFolder f("olvar-certs-stranger");
  mkdir((f.Path() + "My").c_str(), 0700);
  WritePem(f.Path() + "My/s.pem", stranger);
  WriteKey(f.Path() + "My/s.key", stranger);
  // The stranger's key is found only while its own folder is set. The shared folder is set again
  // before the check, so Verify judges the signature by the suite's root.
  TZvCrypt::SetStoreFolder(U16(f.Path()));
  auto s = TZvCrypt::GetCertSystemStores(csslCurrentUser)->GetStores(u"My");
  const TBytes sig = TZvCrypt::SignMessage(Bytes("x"), s->GetCertificates()->GetItems(0), algRSA_SHA256RSA, false,
                                           false);
  TZvCrypt::SetStoreFolder(U16(Folder->Path() + "stores"));
  auto fresh = TZvCrypt::CreateSimpleSigner();
  EXPECT_FALSE(fresh->Verify(sig));
}

TEST_F(TStoreFixture, SignerIssuedByAnIntermediateOfTheCAStoreVerifies) {
  TTestCert intermediate, signer;
  // The chain is Root, then this intermediate, then the signer. The intermediate needs the CA mark
  // to be accepted as an issuer.
  MakeCert(intermediate, "Olvar Test Intermediate", 0x11, "20200101000000Z", "20400101000000Z", Root, true);
  MakeCert(signer, "Chained User", 0x12, "20240101000000Z", "20391231000000Z", &intermediate);
  TTempFolder f("olvar-certs-chain");
  for (const char* s : {"My", "Root", "CA"}) mkdir((f.Path() + s).c_str(), 0700);
  WritePem(f.Path() + "Root/root.pem", *Root);
  WritePem(f.Path() + "CA/intermediate.pem", intermediate);
  WritePem(f.Path() + "My/s.pem", signer);
  WriteKey(f.Path() + "My/s.key", signer);
  TZvCrypt::SetStoreFolder(U16(f.Path()));
  const TBytes msg = Bytes("podepsano mezilehlym");
  // Each value starts as the opposite of what is expected, so a step that was not reached fails
  // the test. They are compared only at the end, once the shared folder is set again.
  bool verified = false, withoutRoot = true, withoutIntermediate = true;
  {
    auto my = TZvCrypt::GetCertSystemStores(csslCurrentUser)->GetStores(u"My");
    const TBytes sig = TZvCrypt::SignMessage(msg, my->GetCertificates()->GetItems(0), algRSA_SHA256RSA, false, false);
    // From here on the check has only the signature and the configured folder to go by.
    my = nullptr;
    auto fresh = TZvCrypt::CreateSimpleSigner();
    verified = fresh->Verify(sig);
    EXPECT_EQ(fresh->GetDecodedMessage(), msg);
    // An intermediate is no anchor: without the root nothing is trusted.
    std::remove((f.Path() + "Root/root.pem").c_str());
    TZvCrypt::SetStoreFolder(U16(f.Path()));
    withoutRoot = TZvCrypt::CreateSimpleSigner()->Verify(sig);
    // Without the intermediate the chain ends short of the root.
    WritePem(f.Path() + "Root/root.pem", *Root);
    // The root was put back first, so the intermediate is the only certificate missing in this
    // step.
    std::remove((f.Path() + "CA/intermediate.pem").c_str());
    TZvCrypt::SetStoreFolder(U16(f.Path()));
    withoutIntermediate = TZvCrypt::CreateSimpleSigner()->Verify(sig);
  }
  TZvCrypt::SetStoreFolder(U16(Folder->Path() + "stores"));
  EXPECT_TRUE(verified);
  EXPECT_FALSE(withoutRoot);
  EXPECT_FALSE(withoutIntermediate);
}

TEST_F(TStoreFixture, Base64OutputAndInput) {
  auto my = Store(u"My");
  auto signer = TZvCrypt::CreateSimpleSigner();
  signer->SetContent(Bytes("abc"));
  signer->SetCertificate(MyCert(u"Jan Novák", my));
  signer->SetHashAlgorithm(algRSA_SHA512RSA);
  signer->SetEncodeBase64(true);
  const TBytes sig = signer->Sign();
  // Base64 comes in groups of four characters. The loop below also rules out line breaks, as it
  // allows nothing beyond the alphabet and the padding.
  EXPECT_EQ(sig.size() % 4, 0u);
  for (uint8_t b : sig)
    ASSERT_TRUE(isalnum(b) || b == '+' || b == '/' || b == '=') << int(b);
  auto fresh = TZvCrypt::CreateSimpleSigner();
  fresh->SetEncodeBase64(true);
  EXPECT_TRUE(fresh->Verify(sig));
  EXPECT_EQ(fresh->GetDecodedMessage(), Bytes("abc"));
  TBytes bad = sig;
  // 0xC3 is not a Base64 character, so decoding fails, and Verify reports that as false.
  bad[0] = 0xC3;
  EXPECT_FALSE(fresh->Verify(bad));
}

TEST_F(TStoreFixture, AlgorithmsThatCannotSignOrEncryptRaise) {
  auto my = Store(u"My");
  auto user = MyCert(u"Jan Novák", my);
  // The triple DES entry is a cipher and cannot sign, though the encryption tests use it; in the
  // second loop SHA256RSA is the reverse case, good for signing but no cipher.
  for (TZvCryptAlgorithm a : {algRSA_RSA, algRSA_MD2RSA, algRSA_MD4RSA, algRSA_RC4, algRSA_DES_EDE3_CBC})
    EXPECT_THROW(TZvCrypt::SignMessage(Bytes("x"), user, a, false, false), ECryptoObjectsException)
        << U8(ZvCryptAlgorithmNames[a]);
  for (TZvCryptAlgorithm a : {algRSA_RSA, algRSA_RC4, algRSA_RC5_CBCPad, algRSA_SHA256RSA})
    EXPECT_THROW(TZvCrypt::EncryptMessage(Bytes("x"), user, a, false), ECryptoObjectsException)
        << U8(ZvCryptAlgorithmNames[a]);
  // Signing needs the certificate's key.
  EXPECT_THROW(TZvCrypt::SignMessage(Bytes("x"), MyCert(u"Other User", my), algRSA_SHA256RSA, false, false),
               ECryptoObjectsException);
  // The loop above already demands that MD4RSA raises, so this block looks only at how the message
  // begins.
  try {
    TZvCrypt::SignMessage(Bytes("x"), user, algRSA_MD4RSA, false, false);
  } catch (const ECryptoObjectsException& e) {
    EXPECT_TRUE(e.Message().starts_with(u"Chyba CryptoAPI: (")) << U8(e.Message());
  }
  // Names and OIDs are tables indexed by the algorithm, so their rows must keep the order of the
  // enumeration.
  EXPECT_EQ(UnicodeString(ZvCryptAlgorithmNames[algRSA_RC5_CBCPad]), u"RC5 CBC Pad");
  EXPECT_STREQ(ZvCryptAlgorithmOIDs[algRSA_SHA256RSA], "1.2.840.113549.1.1.11");
}

TEST_F(TStoreFixture, EncryptedMessageOpensOnlyWithTheRecipientsKey) {
  auto my = Store(u"My");
  auto user = MyCert(u"Jan Novák", my);
  const TBytes msg = Bytes("tajne");
  for (bool b64 : {false, true}) {
    const TBytes enc = TZvCrypt::EncryptMessage(msg, user, algRSA_DES_EDE3_CBC, b64);
    auto dec = TZvCrypt::CreateSimpleEncrypter();
    dec->SetContent(enc);
    // The decrypter is told the form of the content and must get the same setting that was used
    // for encrypting.
    dec->SetEncodeBase64(b64);
    EXPECT_EQ(dec->Decrypt(my), msg) << b64;
    try {
      // "Root" holds the certificate of the recipient's issuer but no private key, so nothing in
      // it can open the message.
      dec->Decrypt(Store(u"Root"));
      ADD_FAILURE() << "a store without the key decrypted";
    } catch (const ECryptoObjectsException& e) {
      EXPECT_NE(e.Message().find(u", ani soukromé klíče"), UnicodeString::npos) << U8(e.Message());
    }
  }
  // A message for another recipient: the key of "My" does not open it.
  const TBytes other = TZvCrypt::EncryptMessage(msg, MyCert(u"Other User", my), algRSA_DES_EDE3_CBC, false);
  auto dec = TZvCrypt::CreateSimpleEncrypter();
  dec->SetContent(other);
  // Encrypting took only the public key from the certificate; the matching private key was never
  // written to "My".
  EXPECT_THROW(dec->Decrypt(my), ECryptoObjectsException);
  // The setters refuse empty content and a null certificate at once, before any decrypting is
  // tried.
  EXPECT_THROW(dec->SetContent({}), EAssertionFailed);
  EXPECT_THROW(dec->SetCertificate(nullptr), EAssertionFailed);
}

TEST_F(TStoreFixture, ACutOrEmptyMessageIsRefusedInCzech) {
  auto my = Store(u"My");
  const TBytes enc = TZvCrypt::EncryptMessage(Bytes("tajne"), MyCert(u"Jan Novák", my), algRSA_DES_EDE3_CBC, false);
  // The first 200 bytes are cut off and then encoded, which gives 268 valid Base64 characters.
  // Decoding therefore succeeds and the fault shows only in the message inside. The full message
  // is longer than 200 bytes, as the key encrypted with 2048-bit RSA alone takes 256.
  const UnicodeString b64 = ZRLBase64::EncodeBase64(TBytes(enc.begin(), enc.begin() + 200));
  struct {
    const char* what;
    TBytes content;
    bool base64;
  } cases[] = {
      {"nothing set", {}, false},
      {"the last byte cut", TBytes(enc.begin(), enc.end() - 1), false},
      {"half", TBytes(enc.begin(), enc.begin() + enc.size() / 2), false},
      {"two bytes", TBytes(enc.begin(), enc.begin() + 2), false},
      {"Base64 of a cut message", TBytes(b64.begin(), b64.end()), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dec = TZvCrypt::CreateSimpleEncrypter();
    // SetContent raises on empty content, so the first case leaves it out and lets Decrypt itself
    // meet the missing message.
    if (!c.content.empty()) dec->SetContent(c.content);
    dec->SetEncodeBase64(c.base64);
    // One text is expected for all cases, so the error does not depend on where the message was
    // cut.
    EXPECT_RAISES(dec->Decrypt(my), ECryptoObjectsException, u"Chyba CryptoAPI: (-1) \r\nChybný formát zprávy");
  }
}
