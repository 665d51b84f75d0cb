// The repository's backend commands, their replies and their execution,
// and the operations clients build them with.
//
// A command carries one request (a root, a key path of names each one level
// below the previous, and what to do there); on the backend its Run walks
// the path in the session's repository storage and answers. Reading and
// deleting never fail for missing keys (they answer empty); writing
// creates missing keys and raises TError when one cannot be made.
//
// The repository password lives under ROOT "\SECURITY", value "DATA",
// scrambled with the framework's reversible scrambler (an older layout kept
// a streamed string parameter there; it is converted on first read). It is
// compared in constant time and never written to a log, a profiler scope
// or a debug text; the two password commands carry it in clear, their
// safety resting on the backend transport.
#pragma once

#include <vector>

#include "Backend.Op.h"
#include "Backend.Repos.Types.h"
#include "Backend.Types.h"
#include "iRepository.h"

inline constexpr const char16_t* SReposCannotOpenKey = u"Nepodařilo se otevřít klíč v repozitoři: %s";
inline constexpr const char16_t* SReposCannotDeleteKey = u"Nepodařilo se smazat klíč v repozitoři: %s/%s";

using TReposPath = std::vector<UnicodeString>;

// ---------------------------------------------------------------------------
// Command interfaces

struct IReposPathCmd : public virtual ICmd {
  virtual TZvRootKey Root() = 0;
  virtual TReposPath Path() = 0;
};
struct IReposNamedCmd : public virtual IReposPathCmd {
  virtual UnicodeString Name() = 0;
};

struct IGetReposKeysCmd : public virtual IReposPathCmd {
  static constexpr TGUID IID{0xDA8A1552, 0x335D, 0x4553, {0x8B, 0xB8, 0x11, 0xE0, 0xA0, 0xCA, 0xB5, 0xAF}};
  virtual bool WithValues() = 0;
  virtual TReposPath Names() = 0;
};
struct IDeleteReposKeyCmd : public virtual IReposNamedCmd {
  static constexpr TGUID IID{0x0B17BAD6, 0x2694, 0x41C4, {0x8E, 0xF3, 0xC5, 0x8D, 0x90, 0xB9, 0x4C, 0xC0}};
};
struct IReposValueExistsCmd : public virtual IReposNamedCmd {
  static constexpr TGUID IID{0x102B0B05, 0x7163, 0x4A09, {0x8E, 0x8C, 0x89, 0xA4, 0xD3, 0x81, 0x9F, 0x1F}};
};
struct IGetReposValueNamesCmd : public virtual IReposPathCmd {
  static constexpr TGUID IID{0x328D993F, 0x13F8, 0x4AAD, {0x8B, 0x83, 0xBE, 0x26, 0xC0, 0x94, 0xD7, 0x79}};
};
struct IGetReposValuesCmd : public virtual IReposPathCmd {
  static constexpr TGUID IID{0x32DB47F3, 0x6713, 0x4B57, {0x84, 0x2E, 0x8C, 0xC6, 0xD1, 0x35, 0xB1, 0x1C}};
};
struct IReadReposValueCmd : public virtual IReposNamedCmd {
  static constexpr TGUID IID{0xAD6A8A2F, 0x05B5, 0x4402, {0x8F, 0x58, 0xD6, 0x31, 0x02, 0xB6, 0xB7, 0x22}};
};
struct IWriteReposValueCmd : public virtual IReposNamedCmd {
  static constexpr TGUID IID{0x8A7F1FB8, 0x8865, 0x4FD6, {0x98, 0xB1, 0x9E, 0x24, 0x3A, 0x6D, 0x80, 0x0C}};
  virtual Variant Value() = 0;
};
struct IDeleteReposValueCmd : public virtual IReposNamedCmd {
  static constexpr TGUID IID{0xAB2153DA, 0x2BA3, 0x4055, {0xAE, 0x50, 0xB5, 0x47, 0x1E, 0xBE, 0xEA, 0xEF}};
};
struct IUpdateReposTimestampCmd : public virtual ICmd {
  static constexpr TGUID IID{0xFE6845F9, 0x5623, 0x499A, {0x93, 0x58, 0x68, 0x6B, 0x62, 0xD1, 0xF1, 0x55}};
};
struct IVerifyPasswordCmd : public virtual ICmd {
  static constexpr TGUID IID{0xA5ADCE9C, 0xF93B, 0x41CE, {0xAB, 0xD3, 0x17, 0x7F, 0x7C, 0x31, 0xB5, 0xAD}};
  virtual UnicodeString Password() = 0;
};
struct ISetPasswordCmd : public virtual ICmd {
  static constexpr TGUID IID{0x231B287B, 0xC494, 0x4810, {0xBC, 0x31, 0x5F, 0xAA, 0xA1, 0x7D, 0x31, 0x04}};
  virtual UnicodeString OldPassword() = 0;
  virtual UnicodeString NewPassword() = 0;
};

// ---------------------------------------------------------------------------
// Message interfaces

struct IReposKeysMsg : public virtual IMsg {
  static constexpr TGUID IID{0x2563F014, 0xA256, 0x42B5, {0xA8, 0x51, 0x3C, 0x72, 0x29, 0xA4, 0xA2, 0x05}};
  virtual std::vector<UnicodeString> Keys() = 0;
};
struct IReposKeysWithValuesMsg : public virtual IMsg {
  static constexpr TGUID IID{0xB910DABB, 0x2DB6, 0x4376, {0x83, 0x42, 0x2E, 0xB3, 0x5D, 0x2B, 0x6E, 0x29}};
  virtual std::vector<TReposKeyItem> Keys() = 0;
};
struct IReposValuesMsg : public virtual IMsg {
  static constexpr TGUID IID{0x9A832DA1, 0xD938, 0x4579, {0x89, 0x94, 0x5A, 0x7A, 0x60, 0x5E, 0x82, 0x7D}};
  virtual std::vector<TReposValueItem> Values() = 0;
};

// ---------------------------------------------------------------------------
// Command classes

// Root and path, the first fields of every key command.
class TReposPathCmd : public TCmd, public virtual IReposPathCmd {
 public:
  TZvRootKey Root() override { return fRoot; }
  TReposPath Path() override { return fPath; }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 protected:
  // Selects the root and opens the top key, then each path element in
  // turn. AWalked: the elements opened or tried so far joined with "\",
  // "\" when the top key failed.
  // A path into the security key raises the open-key error instead.
  bool Walk(IZvComStorage& AStorage, bool ACreate, UnicodeString& AWalked);
  // Whether the subkey AName of the opened key is (in) the security key.
  bool IsSecuritySubkey(IZvComStorage& AStorage, const UnicodeString& AName);
  TZvRootKey fRoot = ROOT;
  TReposPath fPath;
};

// ... and a key or value name.
class TReposNamedCmd : public TReposPathCmd, public virtual IReposNamedCmd {
 public:
  UnicodeString Name() override { return fName; }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 protected:
  UnicodeString fName;
};

class TGetReposKeysCmd : public TReposPathCmd, public virtual IGetReposKeysCmd {
 public:
  static IRef<IGetReposKeysCmd> New(TZvRootKey ARoot, const TReposPath& APath, bool AWithValues,
                                    const TReposPath& ANames);
  bool WithValues() override { return fWithValues; }
  TReposPath Names() override { return fNames; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  bool fWithValues = false;
  TReposPath fNames;
};

class TDeleteReposKeyCmd : public TReposNamedCmd, public virtual IDeleteReposKeyCmd {
 public:
  static IRef<IDeleteReposKeyCmd> New(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TReposValueExistsCmd : public TReposNamedCmd, public virtual IReposValueExistsCmd {
 public:
  static IRef<IReposValueExistsCmd> New(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TGetReposValueNamesCmd : public TReposPathCmd, public virtual IGetReposValueNamesCmd {
 public:
  static IRef<IGetReposValueNamesCmd> New(TZvRootKey ARoot, const TReposPath& APath);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TGetReposValuesCmd : public TReposPathCmd, public virtual IGetReposValuesCmd {
 public:
  static IRef<IGetReposValuesCmd> New(TZvRootKey ARoot, const TReposPath& APath);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TReadReposValueCmd : public TReposNamedCmd, public virtual IReadReposValueCmd {
 public:
  static IRef<IReadReposValueCmd> New(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TWriteReposValueCmd : public TReposNamedCmd, public virtual IWriteReposValueCmd {
 public:
  static IRef<IWriteReposValueCmd> New(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName,
                                       const Variant& AValue);
  Variant Value() override { return fValue; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  Variant fValue;
};

class TDeleteReposValueCmd : public TReposNamedCmd, public virtual IDeleteReposValueCmd {
 public:
  static IRef<IDeleteReposValueCmd> New(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TUpdateReposTimestampCmd : public TCmd, public virtual IUpdateReposTimestampCmd {
 public:
  static IRef<IUpdateReposTimestampCmd> New() { return MakeObj<TUpdateReposTimestampCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TVerifyPasswordCmd : public TCmd, public virtual IVerifyPasswordCmd {
 public:
  static IRef<IVerifyPasswordCmd> New(const UnicodeString& APassword);
  UnicodeString Password() override { return fPassword; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteString(fPassword); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fPassword = AReader->ReadString(); }

 private:
  UnicodeString fPassword;
};

class TSetPasswordCmd : public TCmd, public virtual ISetPasswordCmd {
 public:
  static IRef<ISetPasswordCmd> New(const UnicodeString& AOldPassword, const UnicodeString& ANewPassword);
  UnicodeString OldPassword() override { return fOldPassword; }
  UnicodeString NewPassword() override { return fNewPassword; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  UnicodeString fOldPassword;
  UnicodeString fNewPassword;
};

// ---------------------------------------------------------------------------
// Message classes

// Key names (also the value names of a key). Environment: "Keys", a
// variant array of the names.
class TReposKeysMsg : public TMsg, public virtual IReposKeysMsg {
 public:
  static IRef<IReposKeysMsg> New(std::vector<UnicodeString> AKeys);
  std::vector<UnicodeString> Keys() override { return fKeys; }
  IRef<IEnv> NewEnv() override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  std::vector<UnicodeString> fKeys;
};

class TReposKeysWithValuesMsg : public TMsg, public virtual IReposKeysWithValuesMsg {
 public:
  static IRef<IReposKeysWithValuesMsg> New(std::vector<TReposKeyItem> AKeys);
  std::vector<TReposKeyItem> Keys() override { return fKeys; }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  std::vector<TReposKeyItem> fKeys;
};

// Environment: every value under its own name.
class TReposValuesMsg : public TMsg, public virtual IReposValuesMsg {
 public:
  static IRef<IReposValuesMsg> New(std::vector<TReposValueItem> AValues);
  std::vector<TReposValueItem> Values() override { return fValues; }
  IRef<IEnv> NewEnv() override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  std::vector<TReposValueItem> fValues;
};

// The stored repository password ("" when none is stored); a password in
// the older binary layout is stored scrambled on the way.
UnicodeString ReadRepositoryPassword(const IRef<IContext>& AContext);
void WriteRepositoryPassword(const IRef<IContext>& AContext, const UnicodeString& APassword);

// ---------------------------------------------------------------------------
// Operations (nothing is sent when they are built)

namespace Op {
TOp<std::vector<UnicodeString>> GetKeys(TZvRootKey ARoot, const TReposPath& APath);
// Empty names: all values of every subkey.
TOp<std::vector<TReposKeyItem>> GetKeysWithValues(TZvRootKey ARoot, const TReposPath& APath,
                                                  const TReposPath& ANames);
TOp<TVoid> DeleteKey(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
TOp<bool> ValueExists(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
TOp<std::vector<UnicodeString>> GetValueNames(TZvRootKey ARoot, const TReposPath& APath);
TOp<std::vector<TReposValueItem>> GetValues(TZvRootKey ARoot, const TReposPath& APath);
TOp<Variant> ReadValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
TOp<TVoid> WriteValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName, const Variant& AValue);
TOp<TVoid> DeleteValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName);
TOp<TVoid> UpdateTimestamp();

// Connection records under ROOT "PERSISTENCE\CONNECTIONS\<packed id>",
// value "Data".
TOp<std::vector<TGUID>> GetConnectionIds();
TOp<std::vector<TConnection>> GetConnections();
// The stored record with the asked Id; absent when there is none.
TOp<TMaybe<TConnection>> GetConnection(const TGUID& AConnectionId);
TOp<TVoid> WriteConnection(const TConnection& AConnection);
TOp<TVoid> DeleteConnection(const TGUID& AConnectionId);

// The start banner under ROOT "BANNER", value "Data".
TOp<bool> BannerExists();
TOp<TMaybe<TBanner>> GetBanner();
TOp<TVoid> WriteBanner(const TBanner& ABanner);
TOp<TVoid> DeleteBanner();

TOp<bool> VerifyPassword(const UnicodeString& APassword);
// True when the old password matched and the new one is stored.
TOp<bool> SetPassword(const UnicodeString& AOldPassword, const UnicodeString& ANewPassword);

// The name of the first value equal to the text; "" for none.
TOp<UnicodeString> GetNameForValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AValue);
}  // namespace Op

void BackendReposInitialization();
