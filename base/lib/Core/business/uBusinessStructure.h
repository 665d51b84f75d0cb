// Structures of business classes: the ordered field and key descriptions
// of a class with their indexes, the checks every registered field and
// key passes, filtered clones (cached per filter in a class's structure)
// and the process-wide structure manager.
//
// A structure's own operations take no lock: registration, removal and
// reset happen when classes register, not beside readers of the same
// structure. The manager finds structures under a shared lock and creates,
// removes and resets them under the exclusive one.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "iBusinessStructure.h"
#include "iGenericsCollections.h"
#include "ThreadSafety.h"
#include "uClasses.h"
#include "uZvObjects.h"

// Error codes of structure registration.
constexpr int ZvErrStructureDuplicateKey = 1525;
constexpr int ZvErrStructureDuplicateCode = 1526;
constexpr int ZvErrStructureLinkWithoutClass = 1532;
constexpr int ZvErrStructureFixedFieldPrefix = 1544;
constexpr int ZvErrStructureDuplicateName = 1545;

inline constexpr const char16_t* SZvFixedFieldUserPrefix =
    u"Název fixní položky nesmí začínat uživatelským prefixem. Chyba nastala u položky %s.";
inline constexpr const char16_t* SZvDuplicateFieldCode = u"Duplicitní kód položky %s";
inline constexpr const char16_t* SZvDuplicateFieldName = u"Duplicitní název položky %s";
inline constexpr const char16_t* SZvLinkWithoutClass = u"Pro položku typu odkaz chybí identifikace třídy %s";
inline constexpr const char16_t* SZvDuplicateKey = u"Duplicitní klíč %s";
inline constexpr const char16_t* SZvInvalidKeyName =
    u"Klíč %s nemá platný název. Název musí začínat písmenem nebo podtržítkem a může obsahovat alfanumerické "
    u"znaky bez diakritiky a podtržítko.";
inline constexpr const char16_t* SZvInvalidKeyStructure =
    u"Klíč %s je invalidní. Pokud neobsahuje flag kfNoSQLFragment, musí být SQL a Map položky obě vyplněné, v "
    u"opačném případě musí být obě prázdné.";

// Extra (user-defined) fields are counted separately.
constexpr int32_t ZvLastExtraFieldCode = 999999;

class TZvStructure : public TZvInterfacedObject,
                     public virtual IZvBOFieldsStructure,
                     public virtual IZvKeysStructureCloneServices,
                     public virtual IZvFieldsStructureCloneServices,
                     public virtual IZvKeysStructure,
                     public virtual IZvStructureDefinition {
 public:
  TZvStructure();
  ~TZvStructure() override;

  // IZvStructure
  bool GetCloned() override { return fCloned; }
  UnicodeString GetClsid() override { return UnicodeString(); }

  // IZvFieldsStructure
  bool FindCode(const UnicodeString& AName, int32_t& ACode) override;
  bool FindDescByName(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) override;
  int32_t GetCount() override { return static_cast<int32_t>(fFieldDescriptors.size()); }
  int32_t GetExtraFldCount() override { return fExtraFieldCount; }
  PZvBusinessFieldDescRecord GetDesc(int32_t Indx) override;
  void FillNames(TStrings* AList, bool AAdditive) override;
  IRef<IZvFieldsStructure> Clone(PZvStructureCloneRecord AFilter) override;
  TZvStructureCloneRecord EmptyFilter() override { return TZvStructureCloneRecord(); }
  TZvBusinessFieldDescArray CreateArray() override;
  bool GetHasUniqueCodes() override { return fHasUniqueCodes; }
  bool IsEmpty() override { return fFieldDescriptors.empty() && fKeyDescriptors.empty(); }

  // IZvBOFieldsStructure
  bool FindDesc(int32_t ACode, PZvBusinessFieldDescRecord& ADesc) override;
  bool HasField(int32_t ACode) override { return fFieldCodes->ContainsKey(ACode); }
  bool GetHasHistoryField() override { return fHasHistoryField; }

  // IZvKeysStructure
  int32_t GetKeyCount() override { return static_cast<int32_t>(fKeyDescriptors.size()); }
  void FillKeyNames(TStrings* AList, bool AAdditive) override;
  bool FindKeyDesc(const UnicodeString& AName, PZvBusinessKeyDescRecord& ADesc) override;
  IRef<IZvKeysStructure> CloneKeys() override;
  bool IndexOfName(const UnicodeString& AName, int32_t& AIndex) override;
  bool IsKeysEmpty() override { return fKeyDescriptors.empty(); }
  PZvBusinessKeyDescRecord GetKeyDesc(int32_t Indx) override;

  // IZvStructureDefinition
  void RegisterField(const TZvBusinessFieldDescRecord& ADesc) override;
  void UnregisterField(int32_t ACode) override;
  void RegisterKey(const TZvBusinessKeyDescRecord& ADesc) override;
  bool TryRegisterKey(const TZvBusinessKeyDescRecord& ADesc) override;
  void UnregisterKey(const UnicodeString& AKeyName) override;

  // IZvFieldsStructureCloneServices
  void AddFields(const IRef<IZvFieldsStructure>& AFields) override;
  bool AddFieldByName(const IRef<IZvFieldsStructure>& AFields, const UnicodeString& AName,
                      const UnicodeString& ANewName) override;
  void AddField(const TZvBusinessFieldDescRecord& ADesc, const UnicodeString& ANewName) override;
  void AddFieldArray(const TZvBusinessFieldDescArray& AArray) override;

  // IZvKeysStructureCloneServices
  void AddKeys(const IRef<IZvKeysStructure>& AKeys) override;
  bool AddKeyByName(const IRef<IZvKeysStructure>& AKeys, const UnicodeString& AName) override;
  void AddKey(const TZvBusinessKeyDescRecord& ADesc) override;

  // Empties fields, keys and indexes and resets the flags.
  virtual void Clear();

 protected:
  // A new clone runs AfterClone with ACreated true once it is filled.
  virtual void AfterClone(const IRef<IZvFieldsStructure>& AClone, const UnicodeString& AKey,
                          const TZvStructureCloneRecord& AFilter, bool ACreated) {}
  virtual IRef<IZvFieldsStructure> CreateClone(const TZvStructureCloneRecord& AFilter, UnicodeString& AKey,
                                               bool& ACreated);
  // Fixed fields (codes below 800000) may not carry a user prefix.
  virtual void CheckFieldName(const TZvBusinessFieldDescRecord& ADesc);
  // A new filtered clone of this structure (not yet filled).
  IRef<IZvFieldsStructure> NewClone();

 private:
  void CheckField(TZvBusinessFieldDescRecord& R);
  void CheckKey(const TZvBusinessKeyDescRecord& ADesc);
  void CheckDuplicateKey(const TZvBusinessKeyDescRecord& ADesc);
  void AddFieldDescriptor(PZvBusinessFieldDescRecord R);
  void AddKeyDescriptor(PZvBusinessKeyDescRecord R);
  void AddOwnedKey(const TZvBusinessKeyDescRecord& ADesc, bool ACheck);
  void RebuildFieldIndexes();
  void RebuildKeyIndex();

  std::vector<PZvBusinessFieldDescRecord> fFieldDescriptors;
  std::vector<std::unique_ptr<TZvBusinessFieldDescRecord>> fOwnedFieldDescriptors;
  int32_t fExtraFieldCount = 0;
  IRef<IZvDictionary<int32_t, int32_t>> fFieldCodes;
  IRef<IZvDictionary<UnicodeString, int32_t>> fFieldNames;
  std::vector<PZvBusinessKeyDescRecord> fKeyDescriptors;
  std::vector<std::unique_ptr<TZvBusinessKeyDescRecord>> fOwnedKeyDescriptors;
  IRef<IZvDictionary<UnicodeString, int32_t>> fKeyNames;
  bool fCloned = false;
  bool fHasUniqueCodes = true;
  bool fHasHistoryField = false;
  TFormatSettings fSettings;

  friend class TZvClonedStructure;
};

// A fresh structure: any names pass.
class TZvNewStructure : public TZvStructure {
 protected:
  void CheckFieldName(const TZvBusinessFieldDescRecord&) override {}
};

// The structure of one business class, with its cache of clones. A clone
// is found by its filter's 16 bytes; their rotate-and-xor value only picks
// the bucket, so two filters with the same value never share a clone.
class TZvManagerStructure : public TZvStructure, public virtual IZvManagerStructure {
 public:
  explicit TZvManagerStructure(const UnicodeString& AClsid) : fStructureClsid(AClsid) {}
  ~TZvManagerStructure() override { ClearClonedStructures(); }

  bool GetCloned() override { return false; }
  UnicodeString GetClsid() override { return fStructureClsid; }
  void ClearClonedStructures() override { fFldsClonedStructures.clear(); }
  void Clear() override;

  // The 32-bit rotate-and-xor value of a filter as signed decimal text.
  static UnicodeString CloneCacheKey(const TZvStructureCloneRecord& AFilter);

 protected:
  void AfterClone(const IRef<IZvFieldsStructure>& AClone, const UnicodeString& AKey,
                  const TZvStructureCloneRecord& AFilter, bool ACreated) override;
  IRef<IZvFieldsStructure> CreateClone(const TZvStructureCloneRecord& AFilter, UnicodeString& AKey,
                                       bool& ACreated) override;

 private:
  struct TCachedClone {
    UnicodeString fKey;
    TZvStructureCloneRecord fFilter;
    IRef<IZvFieldsStructure> fClone;
  };
  std::vector<TCachedClone> fFldsClonedStructures;
  UnicodeString fStructureClsid;
};

// A filtered clone: its records belong to the source, which it keeps alive.
class TZvClonedStructure : public TZvStructure {
 public:
  explicit TZvClonedStructure(IRef<IZvStructure> ASource) : fSourceStructure(std::move(ASource)) {}
  bool GetCloned() override { return true; }
  UnicodeString GetClsid() override { return fSourceStructure->GetClsid(); }
  void AppendByReference(PZvBusinessFieldDescRecord R) { AddFieldDescriptor(R); }

 private:
  IRef<IZvStructure> fSourceStructure;
};

class TZvCustStructureManager : public TZvInterfacedObject,
                                public virtual IZvStructureManagerService,
                                public virtual IZvStructureManager {
 public:
  TZvCustStructureManager();
  ~TZvCustStructureManager() override;

  // IZvStructureManager
  using IZvStructureManager::CreateNewStructure;
  using IZvStructureManager::FindStructure;
  using IZvStructureManager::FindStructureByClsid;
  using IZvStructureManager::GetNullStructure;
  using IZvStructureManager::GetStructure;
  using IZvStructureManager::GetStructureByClsid;
  IRef<IInterface> GetStructure(const TGUID& AClassID, TZvStructureQuery AQuery) override;
  IRef<IInterface> GetStructureByClsid(const UnicodeString& AClsid, TZvStructureQuery AQuery) override;
  IRef<IInterface> FindStructure(const TGUID& AClassID, TZvStructureQuery AQuery) override;
  IRef<IInterface> FindStructureByClsid(const UnicodeString& AClsid, TZvStructureQuery AQuery) override;
  IRef<IInterface> CreateNewStructure(TZvStructureQuery AQuery) override;
  IRef<IInterface> GetNullStructure(TZvStructureQuery AQuery) override;

  // IZvStructureManagerService
  void RemoveStructure(const TGUID& AClassID) override;
  void ResetStructure(const TGUID& AClassID) override;

 protected:
  virtual IRef<IZvStructure> CreateStructure(const UnicodeString& AClsid) = 0;

 private:
  static void Reset(const IRef<IInterface>& AStructure);
  IRef<IZvStructure> Find(const UnicodeString& AClsid) const ZV_REQUIRES_SHARED(fMREW);

  // Guards fStructureList, fIndex and fNullStructure: the object space's threads look structures up (shared) while
  // one that misses creates and inserts the structure (unique).
  mutable TZvSharedMutex fMREW;
  std::unique_ptr<TZvSortedInterfaceList> fStructureList ZV_GUARDED_BY(fMREW);
  // The list's structures by exact key: lookups skip the list's locale-aware
  // binary search. Kept beside the list, which holds the references.
  std::unordered_map<UnicodeString, IZvStructure*> fIndex ZV_GUARDED_BY(fMREW);
  IRef<IZvStructure> fNullStructure ZV_GUARDED_BY(fMREW);
};

class TZvStructureManager : public TZvCustStructureManager {
 protected:
  IRef<IZvStructure> CreateStructure(const UnicodeString& AClsid) override;
};

// The process-wide structure manager, from the unit's start to its end.
class StructureManager {
 public:
  StructureManager() = delete;
  using TProc = std::function<void(const IRef<IZvStructureManager>&)>;
  // Calls AProc with the manager when there is one (lookups).
  static void Read(const TProc& AProc);
  // Calls AProc with the manager (registration).
  static void Write(const TProc& AProc);
};

void uBusinessStructureInitialization();
void uBusinessStructureFinalization();
