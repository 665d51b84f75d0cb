// The framework's small list classes and list routines: factories of the
// platform's lists (the string list is the framework's own), the string
// list that owns its objects, interfaces kept under sorted text or GUID
// keys, the hashed string list, and sorting and searching over an index
// range through callbacks.
#pragma once

#include <functional>
#include <memory>

#include "Lists.h"
#include "iGenericsCollections.h"
#include "uHelperTObject.h"
#include "uZRLHashes.h"

// Seek options of the framework's searchable lists; a set holds bit
// (1 << flag).
enum TZvSeekFlag : uint8_t { sfPartial = 0, sfApprox = 1 };
using TZvSeekFlags = uint8_t;
constexpr TZvSeekFlags ZvSeekFlag(TZvSeekFlag f) { return static_cast<TZvSeekFlags>(1u << f); }

// Compares two items: below 0, 0 or above 0.
using TZvCompareValuesProcObject = std::function<int(void* AItem1, void* AItem2)>;

// ---------------------------------------------------------------------------
// Factories: each answers a new list that belongs to the caller.

std::unique_ptr<TStringList> ZvCreateTStringList();
std::unique_ptr<TStringList> ZvCreateTStringList(bool ASorted, TDuplicates ADuplicates);
std::unique_ptr<TList> ZvCreateTList();
std::unique_ptr<TObjectList> ZvCreateTObjectList(bool AOwnsObjects = true);
std::unique_ptr<TInterfaceList> ZvCreateTInterfaceList();

// ---------------------------------------------------------------------------

// A string list whose items' objects belong to it: replacing, deleting and
// clearing free them.
class TZvObjectStringList : public TZRLStringList {
 public:
  using TZRLStringList::TZRLStringList;
  ~TZvObjectStringList() override;
  // Storing another object frees the one held; storing the same does nothing.
  void PutObject(int Index, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
};

// The hashed string list under the name the framework's other layers use.
class TZvHashedStringList : public TZRLHashedStringList {
 public:
  using TZRLHashedStringList::TZRLHashedStringList;
};

// Interfaces under text keys kept sorted. Each interface has a slot; slots
// are appended and never removed while the list lives (deleting a key
// empties its slot), so slot numbers stay valid.
class TZvSortedInterfaceList : public TObject {
 public:
  // Duplicate keys raise the string-keyed list's duplicates error unless
  // another mode is given.
  explicit TZvSortedInterfaceList(TDuplicates ADuplicates = dupError);
  ~TZvSortedInterfaceList() override;
  TZvSortedInterfaceList(const TZvSortedInterfaceList&) = delete;
  TZvSortedInterfaceList& operator=(const TZvSortedInterfaceList&) = delete;

  // Appends AObject in a new slot and files AValue under it; answers the
  // slot (not the key's position). A refused key leaves the slot unnamed.
  int Add(const UnicodeString& AValue, const IRef<IInterface>& AObject);
  // Empties the key's slot and deletes the key; nothing when absent.
  void Delete(const UnicodeString& AValue);
  void Delete(int AIndex);
  void Clear();
  int IndexOf(const UnicodeString& AValue) const;
  bool Find(const UnicodeString& AValue, int& AIndex) const;
  IRef<IInterface> FindObject(const UnicodeString& AValue) const;
  IRef<IInterface> FindObjectByKey(int AnIndex) const;
  int GetCount() const;
  int Count() const { return GetCount(); }
  UnicodeString GetItem(int AIndex) const;
  IRef<IInterface> GetObject(int AIndex) const;
  void SetObject(int AIndex, const IRef<IInterface>& AValue);
  IRef<IInterface> GetObjectByObjectIndex(int AIndex) const;
  // The slot of a key that must be present (else the key list's index error).
  int GetObjectIndexOf(const UnicodeString& AValue) const;

  NativeInt ToScriptingInstance() const { return TObjectHelper::ToScriptingInstance(this); }
  NativeInt ZvToNativeInt() const { return TObjectHelper::ZvToNativeInt(this); }
  void* ToPointer() { return TObjectHelper::ToPointer(this); }
  Variant ToARCScriptingInstance() { return TObjectHelper::ToARCScriptingInstance(this); }
  Variant ToARCScriptingInstance(TARCFreeProc AARCFreeProc) {
    return TObjectHelper::ToARCScriptingInstance(this, std::move(AARCFreeProc));
  }

 private:
  IRef<IZvStrings<int32_t>> fValues;
  std::unique_ptr<TInterfaceList> fObjects;
};

// The same under GUID keys, filed by their packed text.
class TZvSortedGUIDsInterfaceList : public TZvSortedInterfaceList {
 public:
  using TZvSortedInterfaceList::TZvSortedInterfaceList;
  using TZvSortedInterfaceList::Add;
  using TZvSortedInterfaceList::Delete;
  using TZvSortedInterfaceList::FindObject;
  int Add(const TGUID& AValue, const IRef<IInterface>& AObject);
  void Delete(const TGUID& AValue);
  IRef<IInterface> FindObject(const TGUID& AValue) const;
};

// ---------------------------------------------------------------------------
// Sorting and searching over positions of whatever AContext holds.

using TZvQuickSortExchange = void (*)(void* AContext, int I, int J);
using TZvQuickSortCompare = int (*)(void* AContext, int I, int J);
using TZvQuickSortCompareMethod = std::function<int(void* AContext, int I, int J)>;

// Sorts positions L to R (middle pivot, not stable). The exchange is called
// also for equal positions.
void ZvQuickSort(int L, int R, void* AContext, TZvQuickSortExchange AExchange, TZvQuickSortCompare ACompare);
void ZvQuickSort(int L, int R, void* AContext, TZvQuickSortExchange AExchange,
                 const TZvQuickSortCompareMethod& ACompare);

using TZvGetItemMethod = std::function<void*(void* AContext, int Index)>;

// Binary search of positions 0 to ACount - 1 of a sorted collection: the
// position of an equal item (not necessarily the first of several) with
// AFound, else the insert position.
int ZvBinarySearch(void* AContext, void* AValue, int ACount, const TZvGetItemMethod& AGetItem,
                   const TZvCompareValuesProcObject& ACompare, bool& AFound);
