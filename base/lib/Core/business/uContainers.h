// Small serializable containers: lists of strings, GUIDs, pointers,
// integers and interfaces; string-keyed maps of pointers, class
// references, interfaces and serializable objects; boxed single values.
// Each saves itself into a data-tree node and is recreated from one through
// ZvMarshal by its class identifier ("StringList", "IntegerList", ...).
//
// Raw pointers and class references mean nothing outside the running
// process: the pointer list and pointer map write their low 32 bits, the
// class map refuses to save or load content as the interface variants do.
#pragma once

#include <memory>
#include <typeinfo>

#include "Lists.h"
#include "iRtti.h"
#include "uClasses.h"
#include "uMarshal.h"

ZRL_DECLARE_EXCEPTION(EZvList, Exception);

class TZvHashedStringList;
struct IZvStringList;
struct IZvIntegerList;

struct IZvCommonList : virtual IZvSerializable {
  static constexpr TGUID IID{0x1AC69EDD, 0x4D25, 0x46EC, {0x80, 0x2C, 0x2D, 0x72, 0xE5, 0x77, 0x73, 0xAA}};
  virtual int GetCount() = 0;
  virtual TDuplicates GetDuplicates() = 0;
  virtual bool GetSorted() = 0;
  virtual void SetDuplicates(TDuplicates AValue) = 0;
  virtual void SetSorted(bool AValue) = 0;
  virtual void Exchange(int AIndex1, int AIndex2) = 0;
};

struct IZvStringList : virtual IZvCommonList {
  static constexpr TGUID IID{0x5C589158, 0xF6D0, 0x4FA5, {0x91, 0x1A, 0x56, 0xED, 0xF6, 0x7C, 0xF5, 0x3C}};
  virtual bool GetCaseSensitive() = 0;
  virtual void SetCaseSensitive(bool AValue) = 0;
  virtual int Add(const UnicodeString& AValue) = 0;
  virtual void Insert(const UnicodeString& AValue, int AIndex) = 0;
  virtual UnicodeString Remove(int AIndex) = 0;
  virtual void RemoveValue(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, const UnicodeString& AValue) = 0;
  virtual int IndexOf(const UnicodeString& AValue) = 0;
  virtual UnicodeString Join(StringView ASeparator, StringView APrefix, StringView ASuffix) = 0;
  virtual void Split(StringView ASeparator, StringView AValue) = 0;
  virtual IRef<IZvStringList> Complement(const IRef<IZvStringList>& AList) = 0;
  virtual IRef<IZvStringList> Intersection(const IRef<IZvStringList>& AList) = 0;
  virtual IRef<IZvStringList> Union(const IRef<IZvStringList>& AList) = 0;
  virtual void MergeWith(const IRef<IZvStringList>& AList) = 0;
  virtual void CopyFrom(const IRef<IZvStringList>& AList) = 0;
  virtual UnicodeString GetTextStr() = 0;
  virtual void SetTextStr(const UnicodeString& AValue) = 0;
};

struct IZvGUIDList : virtual IZvCommonList {
  static constexpr TGUID IID{0x94221745, 0x4338, 0x433E, {0xAB, 0xBF, 0x86, 0xA0, 0x77, 0x84, 0x0D, 0xAD}};
  virtual int Add(const TGUID& AValue) = 0;
  virtual void Insert(const TGUID& AValue, int AIndex) = 0;
  virtual TGUID Remove(int AIndex) = 0;
  virtual void RemoveValue(const TGUID& AValue) = 0;
  virtual TGUID GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, const TGUID& AValue) = 0;
  virtual int IndexOf(const TGUID& AValue) = 0;
};

struct IZvCustomPointerList : virtual IZvCommonList {
  virtual TZvCompareValuesProcObject GetCompareValues() = 0;
  virtual void SetCompareValues(TZvCompareValuesProcObject ACompareValues) = 0;
};

struct IZvPointerList : virtual IZvCustomPointerList {
  static constexpr TGUID IID{0xB389FCA8, 0x19E8, 0x4C3D, {0x98, 0x3F, 0x96, 0x4A, 0x4C, 0x47, 0x54, 0x05}};
  virtual int Add(void* AValue) = 0;
  virtual void Insert(void* AValue, int AIndex) = 0;
  virtual void* Remove(int AIndex) = 0;
  virtual void RemoveValue(void* AValue) = 0;
  virtual void* GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, void* AValue) = 0;
  virtual int IndexOf(void* AValue) = 0;
  virtual bool Exist(void* AValue, const TZvCompareValuesProcObject& ACompare = {}) = 0;
  virtual bool FindFirst(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare = {}) = 0;
  virtual bool FindLast(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare = {}) = 0;
};

struct IZvIntegerList : virtual IZvCommonList {
  static constexpr TGUID IID{0x3776AF14, 0xD043, 0x44F5, {0x91, 0x48, 0x5F, 0x1F, 0xBF, 0x98, 0x48, 0x4D}};
  virtual int Add(int32_t AValue) = 0;
  virtual void Insert(int32_t AValue, int AIndex) = 0;
  virtual int32_t Remove(int AIndex) = 0;
  virtual void RemoveValue(int32_t AValue) = 0;
  virtual int32_t GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, int32_t AValue) = 0;
  virtual int IndexOf(int32_t AValue) = 0;
  virtual UnicodeString Join(StringView ASeparator, StringView APrefix, StringView ASuffix) = 0;
  virtual IRef<IZvIntegerList> Complement(const IRef<IZvIntegerList>& AList) = 0;
  virtual IRef<IZvIntegerList> Intersection(const IRef<IZvIntegerList>& AList) = 0;
  virtual IRef<IZvIntegerList> Union(const IRef<IZvIntegerList>& AList) = 0;
};

struct IZvInterfaceList : virtual IZvCustomPointerList {
  static constexpr TGUID IID{0x02654D86, 0x3FB8, 0x4083, {0xB9, 0x22, 0x83, 0xC5, 0xDB, 0x6B, 0xB8, 0x07}};
  virtual int Add(const IRef<IInterface>& AValue) = 0;
  virtual void Insert(const IRef<IInterface>& AValue, int AIndex) = 0;
  virtual IRef<IInterface> Remove(int AIndex) = 0;
  virtual void RemoveValue(const IRef<IInterface>& AValue) = 0;
  virtual IRef<IInterface> GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, const IRef<IInterface>& AValue) = 0;
  virtual int IndexOf(const IRef<IInterface>& AValue) = 0;
  virtual bool Exist(const IRef<IInterface>& AValue, const TZvCompareValuesProcObject& ACompare = {}) = 0;
  virtual bool FindFirst(const IRef<IInterface>& AValue, int& AIndex,
                         const TZvCompareValuesProcObject& ACompare = {}) = 0;
  virtual bool FindLast(const IRef<IInterface>& AValue, int& AIndex,
                        const TZvCompareValuesProcObject& ACompare = {}) = 0;
};

struct IZvCommonMap : virtual IInterface {
  static constexpr TGUID IID{0x7ADF44EB, 0x3011, 0x425D, {0xA1, 0xB9, 0x40, 0x13, 0x6F, 0x0A, 0xD8, 0x17}};
  virtual UnicodeString GetKey(int AIndex) = 0;
  virtual int GetCount() = 0;
  virtual bool GetSorted() = 0;
  virtual void SetSorted(bool AValue) = 0;
  virtual int IndexOfKey(const UnicodeString& AKey) = 0;
  virtual void Clear() = 0;
  virtual IRef<IZvStringList> GetAllKeys() = 0;
};

// The seven value operations of a map whose values are V.
template <class V>
struct IZvMapOf : virtual IZvCommonMap {
  virtual int Add(const UnicodeString& AKey, V AValue) = 0;
  virtual V RemoveKey(const UnicodeString& AKey) = 0;
  virtual V GetValue(const UnicodeString& AKey) = 0;
  virtual void SetValue(const UnicodeString& AKey, V AValue) = 0;
  virtual V GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, V AValue) = 0;
  virtual V Remove(int AIndex) = 0;
};

struct IZvPointerMap : virtual IZvMapOf<void*> {
  static constexpr TGUID IID{0x8B34C0CE, 0x35CF, 0x4700, {0x91, 0x29, 0x53, 0x95, 0x95, 0xDC, 0x40, 0xC9}};
};
struct IZvClassMap : virtual IZvMapOf<TZvClassRef> {
  static constexpr TGUID IID{0xB8A6041E, 0xAA1C, 0x401E, {0x80, 0x01, 0xBC, 0xB5, 0x5E, 0xA7, 0xA2, 0xAA}};
};
struct IZvInterfaceMap : virtual IZvMapOf<IRef<IInterface>> {
  static constexpr TGUID IID{0x18CE4628, 0xA0EF, 0x4B23, {0xA3, 0x73, 0x88, 0xB4, 0x4F, 0xFD, 0x50, 0xFB}};
};
struct IZvSerializableMap : virtual IZvMapOf<IRef<IZvSerializable>> {
  static constexpr TGUID IID{0x19E121C2, 0xAC25, 0x4DC4, {0x94, 0x20, 0x77, 0x3D, 0x34, 0xB1, 0x4F, 0x9E}};
};

template <class T>
struct IZvValueOf : virtual IZvSerializable {
  virtual T GetValue() = 0;
  virtual void SetValue(T AValue) = 0;
};
struct IZvInteger : virtual IZvValueOf<int32_t> {
  static constexpr TGUID IID{0xEF659BFE, 0x10E4, 0x4CBE, {0xB8, 0x34, 0xF0, 0xCA, 0xF7, 0xE7, 0xE9, 0x89}};
};
struct IZvInt64 : virtual IZvValueOf<int64_t> {
  static constexpr TGUID IID{0x41A0ABB3, 0xBDF1, 0x46B8, {0x80, 0xE4, 0x3C, 0x14, 0x9A, 0x48, 0xE6, 0x62}};
};
struct IZvBoolean : virtual IZvValueOf<bool> {
  static constexpr TGUID IID{0x86D469DF, 0xEF66, 0x47B1, {0xA9, 0xFC, 0x4D, 0xF7, 0xD2, 0xB6, 0x80, 0x51}};
};
struct IZvString : virtual IZvValueOf<UnicodeString> {
  static constexpr TGUID IID{0x1BBF95A4, 0x2B37, 0x47C2, {0xBD, 0x4D, 0x53, 0xE2, 0xFC, 0xCB, 0x67, 0x40}};
};

// ---------------------------------------------------------------------------
// String lists

class TZvCustomStringList : public TZvSerializableObject, public virtual IZvCommonList {
 public:
  TZvCustomStringList();
  ~TZvCustomStringList() override;

  int GetCount() override;
  TDuplicates GetDuplicates() override;
  bool GetSorted() override;
  void SetDuplicates(TDuplicates AValue) override;
  void SetSorted(bool AValue) override;
  void Exchange(int AIndex1, int AIndex2) override;
  int Count() { return GetCount(); }

  // The items trimmed, blank ones skipped, each framed by prefix and suffix.
  UnicodeString Join(StringView ASeparator, StringView APrefix, StringView ASuffix);
  // Clears, then adds the trimmed pieces of AValue between separators.
  void Split(StringView ASeparator, StringView AValue);

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override;
  void DoSave(const IRef<IZvDataTreeNode>& AData) override;
  void DoClear() override;
  TZvHashedStringList& Items() { return *fItems; }

 private:
  std::unique_ptr<TZvHashedStringList> fItems;
};

class TZvStringList : public TZvCustomStringList, public virtual IZvStringList {
 public:
  static IRef<IZvStringList> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  static IRef<IZvStringList> New(std::initializer_list<UnicodeString> AItems);

  bool GetCaseSensitive() override;
  void SetCaseSensitive(bool AValue) override;
  int Add(const UnicodeString& AValue) override;
  void Insert(const UnicodeString& AValue, int AIndex) override;
  UnicodeString Remove(int AIndex) override;
  void RemoveValue(const UnicodeString& AValue) override;
  UnicodeString GetItem(int AIndex) override;
  void SetItem(int AIndex, const UnicodeString& AValue) override;
  int IndexOf(const UnicodeString& AValue) override;
  UnicodeString Join(StringView ASeparator, StringView APrefix, StringView ASuffix) override {
    return TZvCustomStringList::Join(ASeparator, APrefix, ASuffix);
  }
  void Split(StringView ASeparator, StringView AValue) override { TZvCustomStringList::Split(ASeparator, AValue); }
  IRef<IZvStringList> Complement(const IRef<IZvStringList>& AList) override;
  IRef<IZvStringList> Intersection(const IRef<IZvStringList>& AList) override;
  IRef<IZvStringList> Union(const IRef<IZvStringList>& AList) override;
  void MergeWith(const IRef<IZvStringList>& AList) override;
  void CopyFrom(const IRef<IZvStringList>& AList) override;
  UnicodeString GetTextStr() override;
  void SetTextStr(const UnicodeString& AValue) override;
};

class TZvGUIDList : public TZvCustomStringList, public virtual IZvGUIDList {
 public:
  static IRef<IZvGUIDList> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(const TGUID& AValue) override;
  void Insert(const TGUID& AValue, int AIndex) override;
  TGUID Remove(int AIndex) override;
  void RemoveValue(const TGUID& AValue) override;
  TGUID GetItem(int AIndex) override;
  void SetItem(int AIndex, const TGUID& AValue) override;
  int IndexOf(const TGUID& AValue) override;
};

// ---------------------------------------------------------------------------
// Pointer-based lists

class TZvCustomPointerList : public TZvSerializableObject, public virtual IZvCustomPointerList {
 public:
  TZvCustomPointerList();
  ~TZvCustomPointerList() override;
  void BeforeDestruction() override;

  int GetCount() override { return fItems.Count(); }
  TDuplicates GetDuplicates() override { return fDuplicates; }
  bool GetSorted() override { return fSorted; }
  void SetDuplicates(TDuplicates AValue) override { fDuplicates = AValue; }
  void SetSorted(bool AValue) override;
  void Exchange(int AIndex1, int AIndex2) override { fItems.Exchange(AIndex1, AIndex2); }
  TZvCompareValuesProcObject GetCompareValues() override { return fCompareValues; }
  void SetCompareValues(TZvCompareValuesProcObject ACompareValues) override;
  int Count() { return GetCount(); }
  void* GetItemPtr(int AIndex) const { return fItems.Get(AIndex); }

  // Sorted: binary search (the first equal item, or the insertion point);
  // unsorted: the first equal item from the start (AIndex unchanged when
  // none). An empty comparison means the list's own.
  virtual bool FindFirst(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare);
  // The mirror: the last equal item, or the last item before the insertion
  // point (-1 when none); unsorted from the end.
  virtual bool FindLast(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare);

  // The low 32 bits of two items subtracted, wrapping.
  static int DefaultCompare(void* AItem1, void* AItem2);

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override;
  void DoSave(const IRef<IZvDataTreeNode>& AData) override;
  void DoClear() override;
  bool DoSameAs(const IRef<IZvSerializable>& AObject) override;
  virtual void LoadItem(const IRef<IZvDataTreeNode>& ANode);
  virtual void SaveItem(const IRef<IZvDataTreeNode>& ANode, int AIndex);
  virtual bool ItemSameAs(int AIndex, TZvCustomPointerList& AOther) { return false; }
  virtual UnicodeString ItemToText(void* AItem);

  // The pointer-list operations the typed lists are made of.
  int PAdd(void* AValue);
  void PInsert(void* AValue, int AIndex);
  void* PRemove(int AIndex);
  void PRemoveValue(void* AValue);
  void* PGet(int AIndex) const { return fItems.Get(AIndex); }
  void PSet(int AIndex, void* AValue);
  int PIndexOf(void* AValue);
  bool PExist(void* AValue, const TZvCompareValuesProcObject& ACompare) {
    int i = 0;
    return FindFirst(AValue, i, ACompare);
  }
  TList& Items() { return fItems; }

 private:
  bool Find(void* AValue, int& AIndex);
  TList fItems;
  TDuplicates fDuplicates = dupAccept;
  bool fSorted = false;
  TZvCompareValuesProcObject fCompareValues;
};

class TZvPointerList : public TZvCustomPointerList, public virtual IZvPointerList {
 public:
  static IRef<IZvPointerList> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(void* AValue) override { return PAdd(AValue); }
  void Insert(void* AValue, int AIndex) override { PInsert(AValue, AIndex); }
  void* Remove(int AIndex) override { return PRemove(AIndex); }
  void RemoveValue(void* AValue) override { PRemoveValue(AValue); }
  void* GetItem(int AIndex) override { return PGet(AIndex); }
  void SetItem(int AIndex, void* AValue) override { PSet(AIndex, AValue); }
  int IndexOf(void* AValue) override { return PIndexOf(AValue); }
  bool Exist(void* AValue, const TZvCompareValuesProcObject& ACompare) override { return PExist(AValue, ACompare); }
  bool FindFirst(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare) override {
    return TZvCustomPointerList::FindFirst(AValue, AIndex, ACompare);
  }
  bool FindLast(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare) override {
    return TZvCustomPointerList::FindLast(AValue, AIndex, ACompare);
  }

 protected:
  bool ItemSameAs(int AIndex, TZvCustomPointerList& AOther) override;
};

class TZvCustomIntegerList : public TZvCustomPointerList {};

class TZvIntegerList : public TZvCustomIntegerList, public virtual IZvIntegerList {
 public:
  static IRef<IZvIntegerList> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  static IRef<IZvIntegerList> New(std::initializer_list<int32_t> AValues);
  int Add(int32_t AValue) override { return PAdd(Box(AValue)); }
  void Insert(int32_t AValue, int AIndex) override { PInsert(Box(AValue), AIndex); }
  int32_t Remove(int AIndex) override { return Unbox(PRemove(AIndex)); }
  void RemoveValue(int32_t AValue) override { PRemoveValue(Box(AValue)); }
  int32_t GetItem(int AIndex) override { return Unbox(PGet(AIndex)); }
  void SetItem(int AIndex, int32_t AValue) override { PSet(AIndex, Box(AValue)); }
  int IndexOf(int32_t AValue) override { return PIndexOf(Box(AValue)); }
  UnicodeString Join(StringView ASeparator, StringView APrefix, StringView ASuffix) override;
  IRef<IZvIntegerList> Complement(const IRef<IZvIntegerList>& AList) override;
  IRef<IZvIntegerList> Intersection(const IRef<IZvIntegerList>& AList) override;
  IRef<IZvIntegerList> Union(const IRef<IZvIntegerList>& AList) override;
  bool FindFirst(int32_t AValue, int& AIndex) { return TZvCustomPointerList::FindFirst(Box(AValue), AIndex, {}); }
  bool FindLast(int32_t AValue, int& AIndex) { return TZvCustomPointerList::FindLast(Box(AValue), AIndex, {}); }

  // A 32-bit integer in a pointer-sized slot, widened with its sign.
  static void* Box(int32_t AValue) { return reinterpret_cast<void*>(static_cast<intptr_t>(AValue)); }
  static int32_t Unbox(void* AItem) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(AItem)); }

 protected:
  bool ItemSameAs(int AIndex, TZvCustomPointerList& AOther) override;
};

// Each slot holds one reference owned by the list.
class TZvCustomInterfaceList : public TZvCustomPointerList {
 protected:
  void DoClear() override;
  void LoadItem(const IRef<IZvDataTreeNode>& ANode) override;
  void SaveItem(const IRef<IZvDataTreeNode>& ANode, int AIndex) override;
};

class TZvInterfaceList : public TZvCustomInterfaceList, public virtual IZvInterfaceList {
 public:
  static IRef<IZvInterfaceList> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(const IRef<IInterface>& AValue) override;
  void Insert(const IRef<IInterface>& AValue, int AIndex) override;
  IRef<IInterface> Remove(int AIndex) override;
  void RemoveValue(const IRef<IInterface>& AValue) override;
  IRef<IInterface> GetItem(int AIndex) override;
  void SetItem(int AIndex, const IRef<IInterface>& AValue) override;
  int IndexOf(const IRef<IInterface>& AValue) override { return PIndexOf(AValue.get()); }
  bool Exist(const IRef<IInterface>& AValue, const TZvCompareValuesProcObject& ACompare) override {
    return PExist(AValue.get(), ACompare);
  }
  bool FindFirst(const IRef<IInterface>& AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare) override {
    return TZvCustomPointerList::FindFirst(AValue.get(), AIndex, ACompare);
  }
  bool FindLast(const IRef<IInterface>& AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare) override {
    return TZvCustomPointerList::FindLast(AValue.get(), AIndex, ACompare);
  }

 protected:
  bool ItemSameAs(int AIndex, TZvCustomPointerList& AOther) override;
};

// ---------------------------------------------------------------------------
// Maps: keys compared without regard to case, each value in its key's slot.

class TZvCustomPointerMap : public TZvSerializableObject, public virtual IZvCommonMap {
 public:
  TZvCustomPointerMap();
  ~TZvCustomPointerMap() override;
  void BeforeDestruction() override;

  UnicodeString GetKey(int AIndex) override;
  int GetCount() override;
  bool GetSorted() override;
  void SetSorted(bool AValue) override;
  int IndexOfKey(const UnicodeString& AKey) override;
  void Clear() override { TZvSerializableObject::Clear(); }
  IRef<IZvStringList> GetAllKeys() override;
  int Count() { return GetCount(); }

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override;
  void DoSave(const IRef<IZvDataTreeNode>& AData) override;
  void DoClear() override;
  // ANode is none when a key has no value node after it.
  virtual void LoadValue(const IRef<IZvDataTreeNode>& ANode, const UnicodeString& AKey);
  virtual void SaveValue(const IRef<IZvDataTreeNode>& ANode, int AIndex);

  // Raw slot operations.
  int MAdd(const UnicodeString& AKey, void* AValue);
  void* MGet(int AIndex);
  void MPut(int AIndex, void* AValue);
  void MDelete(int AIndex);

 private:
  std::unique_ptr<TZvHashedStringList> fItems;
};

class TZvPointerMap : public TZvCustomPointerMap, public virtual IZvPointerMap {
 public:
  static IRef<IZvPointerMap> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(const UnicodeString& AKey, void* AValue) override { return MAdd(AKey, AValue); }
  void* RemoveKey(const UnicodeString& AKey) override;
  void* GetValue(const UnicodeString& AKey) override;
  void SetValue(const UnicodeString& AKey, void* AValue) override;
  void* GetItem(int AIndex) override { return MGet(AIndex); }
  void SetItem(int AIndex, void* AValue) override { MPut(AIndex, AValue); }
  void* Remove(int AIndex) override;
};

class TZvCustomClassMap : public TZvCustomPointerMap {
 protected:
  void LoadValue(const IRef<IZvDataTreeNode>& ANode, const UnicodeString& AKey) override;
  void SaveValue(const IRef<IZvDataTreeNode>& ANode, int AIndex) override;
};

class TZvClassMap : public TZvCustomClassMap, public virtual IZvClassMap {
 public:
  static IRef<IZvClassMap> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(const UnicodeString& AKey, TZvClassRef AValue) override { return MAdd(AKey, Raw(AValue)); }
  TZvClassRef RemoveKey(const UnicodeString& AKey) override;
  TZvClassRef GetValue(const UnicodeString& AKey) override;
  void SetValue(const UnicodeString& AKey, TZvClassRef AValue) override;
  TZvClassRef GetItem(int AIndex) override { return static_cast<TZvClassRef>(MGet(AIndex)); }
  void SetItem(int AIndex, TZvClassRef AValue) override { MPut(AIndex, Raw(AValue)); }
  TZvClassRef Remove(int AIndex) override;

 private:
  static void* Raw(TZvClassRef c) { return const_cast<TZvClassInfo*>(c); }
};

// Each value holds one reference owned by the map.
class TZvCustomInterfaceMap : public TZvCustomPointerMap {
 protected:
  void DoClear() override;
  void LoadValue(const IRef<IZvDataTreeNode>& ANode, const UnicodeString& AKey) override;
  void SaveValue(const IRef<IZvDataTreeNode>& ANode, int AIndex) override;
  int IAdd(const UnicodeString& AKey, const IRef<IInterface>& AValue);
  IRef<IInterface> ITake(int AIndex);  // removes the entry, handing its reference over
  IRef<IInterface> IGet(int AIndex);
  void IPut(int AIndex, const IRef<IInterface>& AValue);
};

class TZvInterfaceMap : public TZvCustomInterfaceMap, public virtual IZvInterfaceMap {
 public:
  static IRef<IZvInterfaceMap> New();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(const UnicodeString& AKey, IRef<IInterface> AValue) override { return IAdd(AKey, AValue); }
  IRef<IInterface> RemoveKey(const UnicodeString& AKey) override;
  IRef<IInterface> GetValue(const UnicodeString& AKey) override;
  void SetValue(const UnicodeString& AKey, IRef<IInterface> AValue) override;
  IRef<IInterface> GetItem(int AIndex) override { return IGet(AIndex); }
  void SetItem(int AIndex, IRef<IInterface> AValue) override { IPut(AIndex, AValue); }
  IRef<IInterface> Remove(int AIndex) override { return ITake(AIndex); }
};

class TZvSerializableMap : public TZvCustomInterfaceMap, public virtual IZvSerializableMap {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int Add(const UnicodeString& AKey, IRef<IZvSerializable> AValue) override { return IAdd(AKey, AValue); }
  IRef<IZvSerializable> RemoveKey(const UnicodeString& AKey) override;
  IRef<IZvSerializable> GetValue(const UnicodeString& AKey) override;
  void SetValue(const UnicodeString& AKey, IRef<IZvSerializable> AValue) override;
  IRef<IZvSerializable> GetItem(int AIndex) override { return Ser(IGet(AIndex)); }
  void SetItem(int AIndex, IRef<IZvSerializable> AValue) override { IPut(AIndex, AValue); }
  IRef<IZvSerializable> Remove(int AIndex) override { return Ser(ITake(AIndex)); }

 protected:
  void LoadValue(const IRef<IZvDataTreeNode>& ANode, const UnicodeString& AKey) override;
  void SaveValue(const IRef<IZvDataTreeNode>& ANode, int AIndex) override;

 private:
  static IRef<IZvSerializable> Ser(const IRef<IInterface>& i) { return Supports<IZvSerializable>(i); }
};

// ---------------------------------------------------------------------------
// Boxed single values

template <class I, class T>
class TZvValueBox : public TZvSerializableObject, public virtual I {
 public:
  T GetValue() override { return fValue; }
  void SetValue(T AValue) override { fValue = std::move(AValue); }

 protected:
  void DoClear() override { fValue = T{}; }
  T fValue{};
};

class TZvInteger : public TZvValueBox<IZvInteger, int32_t> {
 public:
  static IRef<IZvInteger> New(int32_t AValue);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  static IRef<IZvInteger> NewOrNil(int32_t AValue, int32_t ADefault);

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override { fValue = AData->GetAsInteger(); }
  void DoSave(const IRef<IZvDataTreeNode>& AData) override { AData->SetAsInteger(fValue); }
};

class TZvInt64 : public TZvValueBox<IZvInt64, int64_t> {
 public:
  static IRef<IZvInt64> New(int64_t AValue);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override { fValue = AData->GetAsInt64(); }
  void DoSave(const IRef<IZvDataTreeNode>& AData) override { AData->SetAsInt64(fValue); }
};

class TZvBoolean : public TZvValueBox<IZvBoolean, bool> {
 public:
  static IRef<IZvBoolean> New(bool AValue);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  static IRef<IZvBoolean> NewOrNil(bool AValue, bool ADefault);

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override { fValue = AData->GetAsBoolean(); }
  void DoSave(const IRef<IZvDataTreeNode>& AData) override { AData->SetAsBoolean(fValue); }
};

class TZvString : public TZvValueBox<IZvString, UnicodeString> {
 public:
  static IRef<IZvString> New(const UnicodeString& AValue);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  static IRef<IZvString> NewOrNil(const UnicodeString& AValue, const UnicodeString& ADefault);

 protected:
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override { fValue = AData->GetAsString(); }
  void DoSave(const IRef<IZvDataTreeNode>& AData) override { AData->SetAsString(fValue); }
};

void uContainersInitialization();
void uContainersFinalization();
