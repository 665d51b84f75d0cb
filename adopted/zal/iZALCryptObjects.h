// Certificate stores and certificates, and the simple signer and encrypter
// over them (CMS: signed-data carrying the signer's certificate, attached
// or detached; enveloped-data for one recipient), over OpenSSL.
//
// The stores are our own layer: one owner-only folder per user, one
// subfolder per store ("My", "Root", "CA" and any other), certificates as
// PEM or DER files (".pem", ".crt", ".cer", ".der"). A private key of a
// certificate in "My" is a file beside it with the same name and the
// extension ".key" (PEM or DER, unencrypted), owned by the user and
// readable by nobody else, and no link; any other key file is ignored.
// Certificates are public and may be links.
// Keys are only read, never written, and never reach a log or a message.
//
// Objects run on the caller's thread and are not shared between threads.
#pragma once

#include <vector>

#include "Interfaces.h"
#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(ECryptoObjectsException, Exception);

enum TZvCryptCertSystemStoreLocation {
  csslCurrentUser,
  csslLocalMachine,
  csslCurrentService,
  csslServices,
  csslUsers,
  csslCurrentUserGroupPolicy,
  csslLocalMachineGroupPolicy,
  csslLocalMachineEnterprise,
};

// The location flag of each member, by its meaning (only the current
// user's stores exist here; the other locations list none).
uint32_t ZvCryptLocationFlag(TZvCryptCertSystemStoreLocation ALocation);

enum TZvCryptAlgorithm {
  algRSA_RSA,
  algRSA_MD2RSA,
  algRSA_MD4RSA,
  algRSA_MD5RSA,
  algRSA_SETOAEP_RSA,
  algRSA_SHA1RSA,
  algRSA_SHA256RSA,
  algRSA_SHA384RSA,
  algRSA_SHA512RSA,
  algRSA_RC2CBC,
  algRSA_RC4,
  algRSA_DES_EDE3_CBC,
  algRSA_RC5_CBCPad,
};
inline constexpr int ZvCryptAlgorithmCount = algRSA_RC5_CBCPad + 1;

// Display names ("SHA256 RSA", ...) and object identifiers, by member.
extern const char16_t* const ZvCryptAlgorithmNames[ZvCryptAlgorithmCount];
extern const char* const ZvCryptAlgorithmOIDs[ZvCryptAlgorithmCount];

struct IZvCryptCertStore;

struct IZvCryptCertificate : public virtual IInterface {
  virtual UnicodeString GetSubjectName() = 0;
  virtual UnicodeString GetIssuerName() = 0;
  // As stored: UTC, no conversion to local time.
  virtual TDateTime GetValidFrom() = 0;
  virtual TDateTime GetValidTo() = 0;
  virtual UnicodeString GetDisplayName() = 0;
  // SHA-1 of the DER bytes, Base64 (28 characters).
  virtual UnicodeString GetHash() = 0;
  virtual IRef<IZvCryptCertStore> GetStore() = 0;
  // Upper-case hexadecimal, most significant byte first.
  virtual UnicodeString GetSerialNumber() = 0;
  virtual UnicodeString GetDescriptionName() = 0;
  // The private-key record: where the key is held (its file) and its
  // kind (1 = a key file); empty and 0 when the certificate has no key.
  virtual UnicodeString GetProviderName() = 0;
  virtual uint32_t GetProviderType() = 0;
};

// OpenSSL's objects behind a certificate (borrowed, valid while the
// certificate lives).
struct x509_st;
struct evp_pkey_st;

struct IZvCryptCertificateInternals : public virtual IInterface {
  virtual x509_st* GetContext() = 0;
  // Whether the certificate's store can be changed by this user.
  virtual bool HasAccessState() = 0;
  // The key record is never written here: always raises.
  virtual void SetProvider(const UnicodeString& AProviderName, uint32_t AProviderType) = 0;
  // The certificate's private key, loaded on first use; nil when none.
  virtual evp_pkey_st* GetPrivateKey() = 0;
};

struct IZvCryptCertificates : public virtual IInterface {
  virtual IRef<IZvCryptCertificate> GetItems(int AIndex) = 0;
  virtual int GetCount() = 0;
  virtual int IndexOf(const IRef<IZvCryptCertificate>& ACertificate) = 0;
  virtual int IndexOf(const UnicodeString& AHash) = 0;
};

struct IZvCryptCertStore : public virtual IInterface {
  virtual UnicodeString GetName() = 0;
  virtual UnicodeString GetDisplayName() = 0;
  // The same list object on every call, read once.
  virtual IRef<IZvCryptCertificates> GetCertificates() = 0;
};

struct IZvCryptCertStoreInternals : public virtual IInterface {
  // The store's folder; empty when the store does not exist.
  virtual UnicodeString GetStore() = 0;
};

struct IZvCryptCertStores : public virtual IInterface {
  virtual int GetCount() = 0;
  virtual UnicodeString GetNames(int AIndex) = 0;
  // By name without regard to case (the last match); nil when none.
  virtual IRef<IZvCryptCertStore> GetStores(const UnicodeString& AName) = 0;
  virtual IRef<IZvCryptCertStore> GetItems(int AIndex) = 0;
};

struct IZvCryptSimpleSigner : public virtual IInterface {
  virtual TBytes GetContent() = 0;
  virtual IRef<IZvCryptCertificate> GetCertificate() = 0;
  virtual bool GetDetached() = 0;
  virtual TZvCryptAlgorithm GetHashAlgorithm() = 0;
  virtual bool GetEncodeBase64() = 0;
  virtual void SetContent(const TBytes& AValue) = 0;
  virtual void SetCertificate(const IRef<IZvCryptCertificate>& AValue) = 0;
  virtual void SetDetached(bool AValue) = 0;
  virtual void SetHashAlgorithm(TZvCryptAlgorithm AValue) = 0;
  virtual void SetEncodeBase64(bool AValue) = 0;
  virtual TBytes Sign() = 0;
  // Whether the signature is good and its signer trusted: with a
  // Certificate set, the signer must be that certificate; without one,
  // the signer's certificate must chain to the user's "Root" store.
  // Never raises.
  virtual bool Verify(const TBytes& ASign) = 0;
  virtual TBytes GetDecodedMessage() = 0;
};

struct IZvCryptSimpleEncrypter : public virtual IInterface {
  virtual TBytes GetContent() = 0;
  virtual IRef<IZvCryptCertificate> GetCertificate() = 0;
  virtual TZvCryptAlgorithm GetEncryptAlgorithm() = 0;
  virtual bool GetEncodeBase64() = 0;
  virtual void SetContent(const TBytes& AValue) = 0;
  virtual void SetCertificate(const IRef<IZvCryptCertificate>& AValue) = 0;
  virtual void SetEncryptAlgorithm(TZvCryptAlgorithm AValue) = 0;
  virtual void SetEncodeBase64(bool AValue) = 0;
  virtual TBytes Encrypt() = 0;
  // The recipient's key is looked for among the store's certificates.
  virtual TBytes Decrypt(const IRef<IZvCryptCertStore>& AStore) = 0;
};

class TZvCrypt {
 public:
  TZvCrypt() = delete;
  static IRef<IZvCryptCertStores> GetCertSystemStores(TZvCryptCertSystemStoreLocation ALocation);
  static IRef<IZvCryptSimpleSigner> CreateSimpleSigner();
  static IRef<IZvCryptSimpleEncrypter> CreateSimpleEncrypter();
  static TBytes SignMessage(const TBytes& AMessage, const IRef<IZvCryptCertificate>& ACert,
                            TZvCryptAlgorithm AHashAlgorithm, bool ADetached, bool AEncodeBase64);
  static TBytes EncryptMessage(const TBytes& AMessage, const IRef<IZvCryptCertificate>& ACert,
                               TZvCryptAlgorithm AEncryptAlgorithm, bool AEncodeBase64);

  // The folder of the user's stores: $XDG_DATA_HOME/olvar/certstores
  // (else ~/.local/share/olvar/certstores, else, without a home, in the
  // user's private temporary folder), made owner-only when the stores are
  // listed. A folder, or a store's folder, that is a link, another user's
  // or open to others' writing lists no stores (no certificates). Tests
  // point it elsewhere; empty restores it.
  static UnicodeString StoreFolder();
  static void SetStoreFolder(const UnicodeString& AFolder);
};

// The texts of the failures.
inline constexpr const char16_t* SZvCryptApiError = u"Chyba CryptoAPI: (%d) \r\n%s";
inline constexpr const char16_t* SZvCryptNoContext = u"Není nastavený certifikační kontext";
inline constexpr const char16_t* SZvCryptSetProviderError =
    u"Chyba při nastavování informací o poskytovateli kryptovacích služeb na privátním klíči (Last error: %d = %s)";
inline constexpr const char16_t* SZvCryptDisplayName = u"Vystaveno pro: %s, vystavil: %s, platný do: %s";
