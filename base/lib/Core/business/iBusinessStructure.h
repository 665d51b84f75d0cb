// The structure of a business class as its users see it: the fields and
// keys interfaces, registration, the clone services, the structure manager
// and the clone filter. The classes are in uBusinessStructure.
//
// The fields and the keys interfaces share operation names; in C++ the
// keys interface names its own with "Key" (GetKeyCount, FillKeyNames,
// FindKeyDesc, CloneKeys, IsKeysEmpty, GetKeyDesc), so one structure
// object can answer both.
#pragma once

#include "iBusinessFields.h"
#include "iBusinessKeys.h"

class TStrings;

ZRL_DECLARE_EXCEPTION(EZvStructure, Exception);
ZRL_DECLARE_EXCEPTION(EZvInvalidKeyName, EZvStructure);
ZRL_DECLARE_EXCEPTION(EZvInvalidKeyStructure, EZvStructure);

// A field code range: FromCode passes, ToCode no longer; both 0: no range.
struct TZvStructureCloneFldCodesRecord {
  int32_t FromCode = 0;
  int32_t ToCode = 0;
};

// The filter of structure clones: 16 bytes (included kinds, excluded
// kinds, the two codes), each little-endian. The empty filter passes all.
struct TZvStructureCloneRecord {
  TZvBusinessFieldKinds IncludedKinds = 0;
  TZvBusinessFieldKinds ExcludedKinds = 0;
  TZvStructureCloneFldCodesRecord FldCodes;

  void Clear() { *this = TZvStructureCloneRecord(); }
  // The record's 16 bytes in order.
  void GetBytes(uint8_t (&ABytes)[16]) const;
  // Whether a field of this kind and code passes.
  bool Passes(TZvBusinessFieldKinds AKind, int32_t ACode) const;
  friend bool operator==(const TZvStructureCloneRecord& a, const TZvStructureCloneRecord& b) {
    return a.IncludedKinds == b.IncludedKinds && a.ExcludedKinds == b.ExcludedKinds &&
           a.FldCodes.FromCode == b.FldCodes.FromCode && a.FldCodes.ToCode == b.FldCodes.ToCode;
  }
};
using PZvStructureCloneRecord = const TZvStructureCloneRecord*;

class CFxStructure {
 public:
  CFxStructure() = delete;
  static void ClearFieldStructure(TZvBusinessFieldDescRecord& AField) { AField.Clear(); }
  static void ClearKeyStructure(TZvBusinessKeyDescRecord& AKey) { AKey.Clear(); }
  // An ASCII letter or "_", then ASCII letters, digits, "_" and "$".
  static bool ValidateNameForSQL(StringView AName);
};

struct IZvStructure : public virtual IInterface {
  static constexpr TGUID IID{0xC7B5472B, 0x679C, 0x45D5, {0x87, 0x4E, 0xCA, 0x6B, 0xDD, 0x09, 0x6E, 0x8E}};
  virtual bool GetCloned() = 0;
  // The packed class GUID of the structure's class; empty for fresh ones.
  virtual UnicodeString GetClsid() = 0;
};

struct IZvFieldsStructure : public virtual IZvStructure {
  static constexpr TGUID IID{0x50F82674, 0xC2E8, 0x4FEA, {0x9E, 0xA9, 0x56, 0x98, 0x91, 0xD6, 0xAC, 0x9D}};
  virtual bool FindCode(const UnicodeString& AName, int32_t& ACode) = 0;
  virtual bool FindDescByName(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) = 0;
  virtual int32_t GetCount() = 0;
  virtual int32_t GetExtraFldCount() = 0;
  // The record itself, no copy.
  virtual PZvBusinessFieldDescRecord GetDesc(int32_t Indx) = 0;
  virtual void FillNames(TStrings* AList, bool AAdditive) = 0;
  virtual IRef<IZvFieldsStructure> Clone(PZvStructureCloneRecord AFilter) = 0;
  virtual TZvStructureCloneRecord EmptyFilter() = 0;
  virtual TZvBusinessFieldDescArray CreateArray() = 0;
  virtual bool GetHasUniqueCodes() = 0;
  // Neither fields nor keys.
  virtual bool IsEmpty() = 0;
};

struct IZvBOFieldsStructure : public virtual IZvFieldsStructure {
  static constexpr TGUID IID{0x764A3B20, 0x951D, 0x45BF, {0x9A, 0xCA, 0x39, 0xC7, 0xF0, 0xD2, 0x7B, 0x59}};
  virtual bool FindDesc(int32_t ACode, PZvBusinessFieldDescRecord& ADesc) = 0;
  virtual bool HasField(int32_t ACode) = 0;
  virtual bool GetHasHistoryField() = 0;
};

struct IZvKeysStructure : public virtual IZvStructure {
  static constexpr TGUID IID{0x53756BF3, 0x8192, 0x4894, {0x88, 0xCA, 0x27, 0x94, 0x2B, 0xA3, 0xBD, 0x01}};
  virtual int32_t GetKeyCount() = 0;
  virtual void FillKeyNames(TStrings* AList, bool AAdditive) = 0;
  virtual bool FindKeyDesc(const UnicodeString& AName, PZvBusinessKeyDescRecord& ADesc) = 0;
  // Not supported: an assertion failure.
  virtual IRef<IZvKeysStructure> CloneKeys() = 0;
  virtual bool IndexOfName(const UnicodeString& AName, int32_t& AIndex) = 0;
  // True when the structure has no keys (fields do not count).
  virtual bool IsKeysEmpty() = 0;
  virtual PZvBusinessKeyDescRecord GetKeyDesc(int32_t Indx) = 0;
};

struct IZvStructureDefinition : public virtual IInterface {
  static constexpr TGUID IID{0x96B87425, 0x6FE5, 0x413D, {0xB3, 0x65, 0xB0, 0xC8, 0xF5, 0x23, 0x1D, 0x2A}};
  virtual void RegisterField(const TZvBusinessFieldDescRecord& ADesc) = 0;
  virtual void UnregisterField(int32_t ACode) = 0;
  virtual void RegisterKey(const TZvBusinessKeyDescRecord& ADesc) = 0;
  virtual bool TryRegisterKey(const TZvBusinessKeyDescRecord& ADesc) = 0;
  virtual void UnregisterKey(const UnicodeString& AKeyName) = 0;
};

struct IZvFieldsStructureCloneServices : public virtual IInterface {
  static constexpr TGUID IID{0x87F7D935, 0x48C6, 0x49BD, {0xBC, 0xD2, 0x9E, 0x62, 0xA4, 0xB6, 0x2B, 0xD4}};
  virtual void AddFields(const IRef<IZvFieldsStructure>& AFields) = 0;
  virtual bool AddFieldByName(const IRef<IZvFieldsStructure>& AFields, const UnicodeString& AName,
                              const UnicodeString& ANewName) = 0;
  virtual void AddField(const TZvBusinessFieldDescRecord& ADesc, const UnicodeString& ANewName) = 0;
  virtual void AddFieldArray(const TZvBusinessFieldDescArray& AArray) = 0;
};

struct IZvKeysStructureCloneServices : public virtual IInterface {
  static constexpr TGUID IID{0xA6D5A230, 0xDB59, 0x4416, {0xA5, 0x1D, 0x0B, 0x9F, 0x03, 0xA6, 0x5D, 0xC1}};
  // The other structure's records themselves, unchecked.
  virtual void AddKeys(const IRef<IZvKeysStructure>& AKeys) = 0;
  virtual bool AddKeyByName(const IRef<IZvKeysStructure>& AKeys, const UnicodeString& AName) = 0;
  virtual void AddKey(const TZvBusinessKeyDescRecord& ADesc) = 0;
};

struct IZvManagerStructure : public virtual IInterface {
  static constexpr TGUID IID{0xD4D968A8, 0x0A1F, 0x4172, {0xBF, 0x41, 0x02, 0xD0, 0xF9, 0xC9, 0x23, 0x3A}};
  virtual void ClearClonedStructures() = 0;
  virtual void Clear() = 0;
};

// How the manager answers a structure as the caller's interface: the
// query must answer the structure as that interface (else an assertion).
using TZvStructureQuery = IRef<IInterface> (*)(const IRef<IZvStructure>& AStructure);
template <class I>
IRef<IInterface> ZvStructureAs(const IRef<IZvStructure>& AStructure) {
  return IRef<IInterface>(Supports<I>(AStructure));
}

struct IZvStructureManager : public virtual IInterface {
  static constexpr TGUID IID{0x4189C510, 0x6BB7, 0x49DF, {0x82, 0x35, 0x5F, 0x35, 0x67, 0xE7, 0xB6, 0xB6}};
  virtual IRef<IInterface> GetStructure(const TGUID& AClassID, TZvStructureQuery AQuery) = 0;
  // Finds or creates the class's structure.
  virtual IRef<IInterface> GetStructureByClsid(const UnicodeString& AClsid, TZvStructureQuery AQuery) = 0;
  virtual IRef<IInterface> FindStructure(const TGUID& AClassID, TZvStructureQuery AQuery) = 0;
  // Nil when the class has no structure yet.
  virtual IRef<IInterface> FindStructureByClsid(const UnicodeString& AClsid, TZvStructureQuery AQuery) = 0;
  // A fresh structure the manager does not keep.
  virtual IRef<IInterface> CreateNewStructure(TZvStructureQuery AQuery) = 0;
  // The one empty structure shared by classes without user fields.
  virtual IRef<IInterface> GetNullStructure(TZvStructureQuery AQuery) = 0;

  // The same with the interface as a type: Obj is set, or nil.
  template <class I>
  void GetStructure(const TGUID& AClassID, IRef<I>& Obj) {
    Obj = Supports<I>(GetStructure(AClassID, &ZvStructureAs<I>));
  }
  template <class I>
  void GetStructureByClsid(const UnicodeString& AClsid, IRef<I>& Obj) {
    Obj = Supports<I>(GetStructureByClsid(AClsid, &ZvStructureAs<I>));
  }
  template <class I>
  bool FindStructure(const TGUID& AClassID, IRef<I>& Obj) {
    Obj = Supports<I>(FindStructure(AClassID, &ZvStructureAs<I>));
    return static_cast<bool>(Obj);
  }
  template <class I>
  bool FindStructureByClsid(const UnicodeString& AClsid, IRef<I>& Obj) {
    Obj = Supports<I>(FindStructureByClsid(AClsid, &ZvStructureAs<I>));
    return static_cast<bool>(Obj);
  }
  template <class I>
  void CreateNewStructure(IRef<I>& Obj) {
    Obj = Supports<I>(CreateNewStructure(&ZvStructureAs<I>));
  }
  template <class I>
  void GetNullStructure(IRef<I>& Obj) {
    Obj = Supports<I>(GetNullStructure(&ZvStructureAs<I>));
  }
};

struct IZvStructureManagerService : public virtual IInterface {
  static constexpr TGUID IID{0xF4956339, 0xD34E, 0x420B, {0x95, 0xBA, 0x7A, 0xCC, 0xF2, 0x19, 0xB6, 0x82}};
  // Resets the class's structure and forgets it; nothing when it has none.
  virtual void RemoveStructure(const TGUID& AClassID) = 0;
  // Resets the class's structure and keeps it.
  virtual void ResetStructure(const TGUID& AClassID) = 0;
};
