// Storage data types of the key/value repository and its two records.
#pragma once

#include "System.h"

enum TZvStorageDataType : uint8_t {
  zvUnknown,
  zvCurrency,
  zvBinary,
  zvBoolean,
  zvDateTime,
  zvFloat,
  zvInteger,
  zvAnsiString,
  zvString,
};

inline constexpr const char16_t* const ZvStorageDataTypeNames[] = {
    u"Unknown", u"Currency", u"Binary", u"Boolean", u"DateTime", u"Float", u"Integer", u"AnsiString", u"String"};

struct TZvKeyInfo {
  int32_t NumSubKeys = 0;
  int32_t MaxSubKeyLen = 0;
  int32_t NumValues = 0;
  int32_t MaxValueLen = 0;
  int32_t MaxDataLen = 0;
};

struct TZvDataInfo {
  TZvStorageDataType DataType = zvUnknown;
  int32_t DataSize = 0;
};

// ---------------------------------------------------------------------------
// The repository storage: one key tree per root, each key holding named,
// typed values. The storage component lives outside this module; the
// repository facade (uRepos) reaches it only through this interface.

#include "Variants.h"
#include "iRepository.h"

class TStrings;

struct IZvComStorage : public virtual IInterface {
  static constexpr TGUID IID{0x6F6DC081, 0x1FF4, 0x11D1, {0x8D, 0x57, 0xB4, 0xB1, 0x2E, 0x3D, 0x80, 0x1B}};
  virtual UnicodeString Get_CurrentMachine() = 0;
  virtual UnicodeString Get_CurrentPath() = 0;
  virtual UnicodeString Get_CurrentUser() = 0;
  virtual UnicodeString Get_FileName() = 0;
  virtual UnicodeString Get_Id() = 0;
  virtual TZvRootKey Get_RootKey() = 0;
  virtual void Set_RootKey(TZvRootKey ARootKey) = 0;
  virtual UnicodeString Get_RootPath() = 0;
  virtual void Close() = 0;
  virtual void CloseKey() = 0;
  virtual bool CloseStorage() = 0;
  virtual bool CreateKey(const UnicodeString& AKey) = 0;
  virtual bool DeleteKey(const UnicodeString& AKey) = 0;
  virtual bool DeleteValue(const UnicodeString& AName) = 0;
  // AValue: an array [data type, size].
  virtual bool GetDataInfo(const UnicodeString& AValueName, Variant& AValue) = 0;
  virtual int32_t GetDataSize(const UnicodeString& AValueName) = 0;
  virtual TZvStorageDataType GetDataType(const UnicodeString& AValueName) = 0;
  // AValue: an array of the five key-information numbers in their order.
  virtual bool GetKeyInfo(Variant& AValue) = 0;
  virtual void GetKeyNames(TStrings* AStrings) = 0;
  virtual UnicodeString GetStringOfType(const Variant& AValue) = 0;
  virtual void GetValueNames(TStrings* AStrings) = 0;
  virtual bool HasSubKeys() = 0;
  virtual bool KeyExists(const UnicodeString& AKey) = 0;
  virtual bool LoadKey(const UnicodeString& AFileName) = 0;
  virtual bool LockKey(bool& AWasUnLocked) = 0;
  virtual bool MoveKey(const UnicodeString& AnOldName, const UnicodeString& ANewName, bool ADelete) = 0;
  virtual void Open(const UnicodeString& AMachineName, const UnicodeString& AUserName) = 0;
  virtual bool OpenKey(const UnicodeString& AKey, bool ACanCreate) = 0;
  virtual Variant ReadData(const UnicodeString& AName) = 0;
  // ANames: the value names, each followed by ";"; AValues: one element each.
  virtual void ReadValues(const UnicodeString& ANames, Variant& AValues) = 0;
  virtual bool ReadValuesEx(const UnicodeString& AKey, bool ACanCreate, bool AStayIn, const UnicodeString& ANames,
                            Variant& AValues) = 0;
  virtual bool RenameStorage(const UnicodeString& AnOldName, const UnicodeString& ANewName) = 0;
  virtual bool RenameValue(const UnicodeString& AnOldName, const UnicodeString& ANewName) = 0;
  virtual bool SaveKey(const UnicodeString& AFileName) = 0;
  virtual bool UnLockKey() = 0;
  virtual bool ValueExists(const UnicodeString& AName) = 0;
  virtual void WriteData(const UnicodeString& AName, const Variant& ABuffer) = 0;
  virtual void WriteValues(const UnicodeString& ANames, const Variant& AValues) = 0;
  virtual bool WriteValuesEx(const UnicodeString& AKey, bool ACanCreate, bool AStayIn, const UnicodeString& ANames,
                             const Variant& AValues) = 0;
  virtual TBytes GetStorageBytes() = 0;
  virtual TGUID GetTimestamp() = 0;
};

// Class identifiers of the storage objects the object factory makes.
inline constexpr TGUID CLSID_ZvLocalStorage{0x6F6DC082, 0x1FF4, 0x11D1, {0x8D, 0x57, 0xB4, 0xB1, 0x2E, 0x3D, 0x80, 0x1B}};
inline constexpr TGUID CLSID_ZvServerStorage{0x7F6DC082, 0x1FF4, 0x11D1, {0x8D, 0x57, 0xB4, 0xB1, 0x2E, 0x3D, 0x80, 0x1B}};
// The interface of the server storage object through which its storage is
// reached.
inline constexpr TGUID IID_ZvServerStorage{0x60E7A003, 0x6E7B, 0x442C, {0xBA, 0xE7, 0xCF, 0xFE, 0x99, 0x34, 0x1B, 0x3F}};

// The application services' pool of local storages, an extension of the
// application context: a pooled storage (nil when the pool has none) and
// its return.
struct IZvLocalStoragePool : public virtual IInterface {
  static constexpr TGUID IID{0x398F240E, 0x8809, 0x4CE7, {0x91, 0x75, 0x98, 0x3B, 0x96, 0x18, 0x95, 0x26}};
  virtual IRef<IZvComStorage> TakeStorage() = 0;
  virtual void ReturnStorage(const IRef<IZvComStorage>& AStorage) = 0;
};
