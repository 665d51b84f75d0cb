// The repository facade: how framework code reads and writes the key/value
// repository. It stores nothing itself: every operation goes to a storage
// behind IZvComStorage. The facade keeps the storage's current key path
// and root as far as it knows them, so that opening the key it already
// stands on costs no storage call, converts typed values to and from
// variants and exports a key tree as text.
//
// One facade serves one caller at a time (no lock). Without a storage
// (the context supplied none) every operation but the destructor fails the
// assertion.
#pragma once

#include "Variants.h"
#include "iAppContext.h"
#include "iZelvoBase.h"

class TStream;
class TStrings;

inline constexpr const char16_t* SZvRepositoryPointerMustBeNil = u"PointerMustBeNil";

class TZvRepository {
 public:
  TZvRepository(const IRef<IZvApplicationContext>& AAppContext, bool AUseLocalStorage);
  virtual ~TZvRepository();
  TZvRepository(const TZvRepository&) = delete;
  TZvRepository& operator=(const TZvRepository&) = delete;

  UnicodeString FileName();
  UnicodeString CurrentUser();
  UnicodeString CurrentMachine();
  // The cached key; asked of the storage (and cached) when unknown.
  UnicodeString CurrentPath();
  TZvRootKey GetRootKey() const;
  // Resets the cached key to "\".
  void SetRootKey(TZvRootKey Value);
  TZvRootKey RootKey() const { return GetRootKey(); }
  bool HasStorage() const { return bool(fStorage); }

  void CloseKey();
  bool CloseStorage();
  bool CreateKey(const UnicodeString& Key);
  bool DeleteKey(const UnicodeString& Key);
  bool DeleteValue(const UnicodeString& Name);
  bool GetDataInfo(const UnicodeString& ValueName, TZvDataInfo& Value);
  int32_t GetDataSize(const UnicodeString& ValueName);
  TZvStorageDataType GetDataType(const UnicodeString& ValueName);
  bool GetKeyInfo(TZvKeyInfo& Value);
  void GetKeyNames(TStrings* Strings);
  void GetValueNames(TStrings* Strings);
  bool HasSubKeys();
  bool KeyExists(const UnicodeString& Key);
  bool ValueExists(const UnicodeString& Name);
  bool LoadKey(const UnicodeString& FileName);
  bool SaveKey(const UnicodeString& FileName);
  bool LockKey(bool& WasUnLocked);
  bool UnLockKey();
  bool MoveKey(const UnicodeString& OldName, const UnicodeString& NewName, bool Delete);
  bool OpenKey(const UnicodeString& Key, bool CanCreate);
  bool RenameKey(const UnicodeString& OldName, const UnicodeString& NewName);
  bool RenameValue(const UnicodeString& OldName, const UnicodeString& NewName);

  // Buffer must be empty (ZvError 1800 otherwise); it receives the bytes
  // of an array value and the count is answered; 0 for any other value.
  int32_t ReadBinaryData(const UnicodeString& Name, TBytes& Buffer);
  bool ReadBool(const UnicodeString& Name);
  Currency ReadCurrency(const UnicodeString& Name);
  TDateTime ReadDate(const UnicodeString& Name);
  TDateTime ReadDateTime(const UnicodeString& Name);
  double ReadFloat(const UnicodeString& Name);
  int32_t ReadInteger(const UnicodeString& Name);
  UnicodeString ReadString(const UnicodeString& Name);
  TDateTime ReadTime(const UnicodeString& Name);
  void ReadValues(const UnicodeString& Names, Variant& Values);
  bool ReadValuesEx(const UnicodeString& Key, bool CanCreate, bool StayIn, const UnicodeString& Names,
                    Variant& Values);

  // The current key and every key below it as text, in the ANSI code page;
  // true when every step succeeded.
  bool SaveKeyToText(const UnicodeString& FileName);

  void WriteBinaryData(const UnicodeString& Name, const void* Value, int32_t Size);
  void WriteBool(const UnicodeString& Name, bool Value);
  void WriteCurrency(const UnicodeString& Name, Currency Value);
  void WriteDate(const UnicodeString& Name, TDateTime Value);
  void WriteDateTime(const UnicodeString& Name, TDateTime Value);
  void WriteFloat(const UnicodeString& Name, double Value);
  void WriteInteger(const UnicodeString& Name, int32_t Value);
  void WriteString(const UnicodeString& Name, const UnicodeString& Value);
  void WriteTime(const UnicodeString& Name, TDateTime Value);
  void WriteValues(const UnicodeString& Names, const Variant& Values);
  bool WriteValuesEx(const UnicodeString& Key, bool CanCreate, bool StayIn, const UnicodeString& Names,
                     const Variant& Values);

 protected:
  // Obtains the storage: a local one from the context's pool, else from the
  // object factory; the server one through the object factory.
  virtual IRef<IZvComStorage> CreateStorage();

 private:
  IZvComStorage& Storage();
  void CacheOpened(const UnicodeString& Key);
  void ExportKey(const UnicodeString& AKey, TStrings& ALines);

  IRef<IZvComStorage> fStorage;
  TZvRootKey fCachedRoot = ROOT;
  UnicodeString fCachedKey;
  IRef<IZvApplicationContext> fAppContext;
  bool fUseLocalStorage;
};

// A stream's content into a variant byte array and back (the whole stream,
// from its start).
void ZvLoadStreamFromVariant(TStream& Stream, const Variant& Value);
void ZvSaveStreamToVariant(TStream& Stream, Variant& Value);
