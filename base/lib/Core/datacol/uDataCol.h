// Data items and data collections: the in-memory rows under the framework's
// data sets. A collection owns its items, keeps them in an order (by hand
// or by key), tells its owners when the content changes, numbers groups of
// neighbouring items, turns items into data bookmarks and back, and hands
// pages of items to a loader before a browser reaches them.
//
// A data bookmark is 8 bytes: the little-endian image of the item's handle
// in the one handle table (never its address), so a bookmark of a freed
// item resolves to nothing instead of to freed memory. Bookmarks are valid
// inside the process only and never stored.
#pragma once

#include <functional>
#include <memory>

#include "NotifyMethod.h"
#include "iBusinessKeys.h"
#include "iDataProtectionInternals.h"
#include "iGenericsCollections.h"
#include "iZRLObjects.h"
#include "uClasses.h"
#include "uZvObjects.h"

class TDataSet;
class TZvParameter;
class TZvParameters;
struct IZvKeysDefinition;
struct IZvBusinessMoniker;
struct IZvNotifyEventList;
struct IZvCustomDataCollection;

// Error codes of collections and their navigators.
inline constexpr int ZvErrDataCollectionIndexOutOfBounds = 3400;
inline constexpr int ZvErrDataCollectionBookmarkNotFound = 3401;
inline constexpr int ZvErrDataCollectionNotConnected = 3403;
inline constexpr int ZvErrKeyDataTypeCannotBeChanged = 3406;
inline constexpr int ZvErrKeyDataTypeInvalid = 3407;
inline constexpr int ZvErrDataCollectionInvalidOrder = 3408;

inline constexpr const char16_t* SZvIndexOutOfBounds = u"IndexOutOfBounds";
inline constexpr const char16_t* SZvBookmarkNotFound = u"BookmarkNotFound";
inline constexpr const char16_t* SZvDataCollectionNotConnected = u"DataCollectionNotConnected";
inline constexpr const char16_t* SZvKeyDataTypeCannotBeChanged = u"KeyDataTypeCannotBeChanged";
inline constexpr const char16_t* SZvKeyDataTypeInvalid = u"KeyDataTypeInvalid";
inline constexpr const char16_t* SZvDataCollectionInvalidOrder = u"DataCollectionInvalidOrder";
inline constexpr const char16_t* SZvDataCollectionInvalidOrderName = u"DataCollectionInvalidOrderName";
inline constexpr const char16_t* SZvInvalidBookmark = u"Invalid bookmark";
inline constexpr const char16_t* SZvSortingCollection = u"\u0158azen\u00ED kolekce...";
inline constexpr const char16_t* SZvSortingByKey = u"podle kl\u00ED\u010De: %s";

// deChangeID: the item's identifier may have changed (a new object's
// identity given at its save); the collection files it under the new one.
enum TZvDataItemEventType : uint8_t { deRemove, deInsert, deChangeKey, deDeleteData, deChangeGroupKey, deChangeID };
enum TZvPrefetchDirection : uint8_t { PrefetchPrev, PrefetchNext };

class TZvDataItem;
using TZvDataItemNotifyEvent = std::function<void(TZvDataItem* AItem)>;

ZRL_DECLARE_EXCEPTION(EBookmark, Exception);

// One row of in-memory data. Its owner (the collection it belongs to, else
// whoever made it) frees it; interface references are not counted.
class TZvDataItem : public TZvNoRefCountObject, public virtual IZvProfilerInjection2 {
 public:
  TZvDataItem() = default;
  // Leaves its collection first, so no collection keeps a freed item.
  ~TZvDataItem() override;

  virtual UnicodeString GetKey();
  // The owning collection's group key name; empty without a collection.
  virtual UnicodeString GetCollectionName();
  virtual UnicodeString GetGroupKey();
  virtual void GetFieldValues(TZvParameters* AParams);
  virtual void SetFieldValues(TZvParameters* AParams);
  virtual void Refresh();
  virtual void Save();
  virtual void Delete();
  // The result names the field that failed; Msg its message.
  virtual UnicodeString Validate(UnicodeString& Msg, bool& ACanSave);
  virtual bool ValidateDelete(UnicodeString& Msg, bool& ACanDelete);
  virtual UnicodeString GetID();
  virtual UnicodeString GetAdditionalKey(int AIndex);
  virtual UnicodeString GetAdditionalKeyByName(const UnicodeString& AName);
  virtual UnicodeString GetAdditionalKeyByExpression(const UnicodeString& AExpression);
  virtual UnicodeString GetDisplayName();
  virtual bool NeedRefreshBeforeEdit();
  virtual TBytes AsDataBookmark();
  // Whether the identifier may still change without a notice to the
  // collection: here an empty one (a row not yet filled in).
  virtual bool IsIdentityProvisional();

  IZvCustomDataCollection* Collection() const { return fCollection; }
  // Leaves the current collection (deRemove) and joins Value (deInsert).
  void SetCollection(IZvCustomDataCollection* Value);
  void NotifyCollection(TZvDataItemEventType Event);
  bool GetSelected() const { return fSelected; }
  void SetSelected(bool Value) { fSelected = Value; }
  int GroupID() const { return fGroupID; }
  void SetGroupID(int Value) { fGroupID = Value; }

  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override;

 protected:
  bool QueryOwnInterface(const TGUID& iid, void** obj) override;
  const IRef<IZvProfiler>& Profiler() const { return fProfiler; }

 private:
  friend class TZvDataCollection;
  // Not counted: the collection owns its items, not the other way round.
  IZvCustomDataCollection* fCollection = nullptr;
  bool fSelected = false;
  int fGroupID = 0;
  IRef<IZvProfiler> fProfiler;
};

// A list of items that never owns them.
struct IZvDataItemList : public virtual IZvList<TZvDataItem*> {
  static constexpr TGUID IID{0x6C1E8F52, 0x3B7A, 0x4D19, {0xA0, 0x4E, 0x92, 0x1D, 0x5F, 0x60, 0xC8, 0x37}};
};

class CFxDataItemListFactory {
 public:
  CFxDataItemListFactory() = delete;
  static IRef<IZvDataItemList> New();
};

// The item of a data bookmark: EBookmark "Invalid bookmark" for any length
// but 8; nil when the item is gone.
TZvDataItem* ZvBookmarkToDataItem(const TBytes& ABookmark);

struct IZvCustomDataCollection : public virtual IInterface {
  static constexpr TGUID IID{0x84E71E07, 0x00AB, 0x420F, {0xB0, 0xFA, 0x25, 0x22, 0xC5, 0xE6, 0xF1, 0x70}};
  virtual void DataItemNotify(TZvDataItem* AItem, TZvDataItemEventType AEvent) = 0;
  virtual TZvDataItem* CurrentItem() = 0;
  virtual bool GotoID(const UnicodeString& AOID) = 0;
  virtual bool ExistsID(const UnicodeString& AOID) = 0;
  virtual void MoveFirst() = 0;
  virtual void MoveLast() = 0;
  virtual bool MovePrev() = 0;
  virtual bool MoveNext() = 0;
  virtual void FindInSort(const UnicodeString& ASortValue) = 0;
  virtual int AddItem(TZvDataItem* Item) = 0;
  virtual void InsertItem(int Index, TZvDataItem* Item) = 0;
  virtual void RegisterLink(const TNotifyEventMethod& EventProc, bool Register) = 0;
  virtual int IndexOf(TZvDataItem* Item) = 0;
  virtual bool Exists(const TBytes& Item) = 0;
  virtual int IndexOfKey(const UnicodeString& AKey, bool Partial, bool Approx) = 0;
  virtual int Remove(TZvDataItem* Item) = 0;
  virtual void Exchange(int Index1, int Index2) = 0;
  virtual void Move(int CurIndex, int NewIndex) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void BeginGroupUpdate() = 0;
  virtual void EndGroupUpdate() = 0;
  virtual void SortedSoftly() = 0;
  virtual int RecordCount() = 0;
  virtual bool IsEmpty() = 0;
  virtual bool Seek(const UnicodeString& AKey, TZvSeekFlags AFlags, TBytes& DataBookmark) = 0;
  virtual bool SeekID(const UnicodeString& AID, TBytes& DataBookmark) = 0;
  virtual void GetDataItemByBookmark(const TBytes& ABookmark, TZvDataItem*& DataItem) = 0;
  virtual int GetDataItemIndexByOID(const UnicodeString& AOID) = 0;
  virtual IRef<IZvDataItemList> GetAllItems() = 0;
  virtual bool GetSorted() = 0;
  virtual void SetSorted(bool Value) = 0;
  virtual bool GetDescendingOrder() = 0;
  virtual void SetDescendingOrder(bool Value) = 0;
  virtual int GetCount() = 0;
  virtual TObject* GetDataPointer() = 0;
  virtual void SetDataPointer(TObject* Value) = 0;
  virtual UnicodeString GetGroupKeyName() = 0;
  virtual void SetGroupKeyName(const UnicodeString& Value) = 0;
  virtual int GetOrder() = 0;
  virtual void SetOrder(int Value) = 0;
  virtual bool GetGrouped() = 0;
  virtual void SetGrouped(bool Value) = 0;
  virtual TDataSet* GetDataset() = 0;
  virtual TZvDataItem* GetItem(int AIndex) = 0;
  virtual IRef<IZvKeysDefinition> GetKeysDefinition() = 0;
  virtual void SetKeysDefinition(const IRef<IZvKeysDefinition>& Value) = 0;
  virtual UnicodeString GetKeyTitle() = 0;
  virtual void SetKeyTitle(const UnicodeString& Value) = 0;
  virtual bool GetCheckBeforeSort() = 0;
  virtual void SetCheckBeforeSort(bool Value) = 0;
  virtual TZvKeyDataType GetKeyDataType() = 0;
  virtual void SetKeyDataType(TZvKeyDataType Value) = 0;
  virtual TNotifyEvent GetOnDataChange() = 0;
  virtual void SetOnDataChange(const TNotifyEvent& Value) = 0;
  virtual TZvDataItemNotifyEvent GetOnDeleteDataItem() = 0;
  virtual void SetOnDeleteDataItem(const TZvDataItemNotifyEvent& Value) = 0;
  virtual UnicodeString GetOrderKeyName() = 0;
  virtual void PostFinished(TZvDataItem* AValue) = 0;
  virtual void SetMaxCapacity(int AValue) = 0;
  virtual void FillAllIDToParam(TZvParameter* AParam) = 0;
  virtual TZvDataItem* GetItemFromMemory(const UnicodeString& AID) = 0;
  virtual int GetOptimalPageItemsCount() = 0;
};

struct IZvDataCollection : public virtual IZvCustomDataCollection {
  static constexpr TGUID IID{0x1A252A19, 0xBF0E, 0x4372, {0x81, 0x08, 0x21, 0x45, 0x65, 0xC8, 0x77, 0x3A}};
  // Hands the page of items around AItem to the loader when it asks for it.
  virtual void Prefetch(int AItem, TZvPrefetchDirection ADirection) = 0;
};

// The base of collections: notify links, the owner's parked pointer and
// the events.
class TZvDataItemCollection : public TZvInterfacedObject {
 public:
  explicit TZvDataItemCollection(TDataSet* ADataset);
  ~TZvDataItemCollection() override;
  virtual int GetOptimalPageItemsCount() { return 60; }
  void RegisterLink(const TNotifyEventMethod& EventProc, bool Register);
  // Calls every link in registration order; a link removed meanwhile is
  // not called any more.
  void NotifyLinks();
  TDataSet* Dataset() const { return fDataset; }

 protected:
  IRef<IZvNotifyEventList> fLinks;
  TObject* fDataPointer = nullptr;
  TNotifyEvent fOnDataChange;
  TZvDataItemNotifyEvent fOnDeleteDataItem;
  TDataSet* fDataset;
};

class TZvDataCollection : public TZvDataItemCollection, public virtual IZvDataCollection {
 public:
  class TZvDataItemCustomComparer : public TInterfacedObject, public virtual IComparer<TZvDataItem*> {
   public:
    explicit TZvDataItemCustomComparer(bool ADescOrder) : fDescOrder(ADescOrder) {}
    // Keyless items after the others, equal keys by ID, descending the
    // exact reverse.
    int Compare(TZvDataItem* const& Left, TZvDataItem* const& Right) override;

   protected:
    virtual int CompareKeys(const UnicodeString& ALeft, const UnicodeString& ARight) = 0;

   private:
    bool fDescOrder;
  };
  class TZvDataItemStringComparer;
  class TZvDataItemASCIIComparer;
  class TZvDataItemIntegerComparer;
  class TZvDataItemFloatComparer;

  // The comparers, each made on first request.
  struct TZvComparerCache {
    IRef<IComparer<TZvDataItem*>> fStringComparer, fStringComparerDesc, fASCIIComparer, fASCIIComparerDesc,
        fIntegerComparer, fIntegerComparerDesc, fFloatComparer, fFloatComparerDesc;
    // Nil for ktUnknown and ktCurrency.
    IRef<IComparer<TZvDataItem*>> GetComparer(TZvKeyDataType AKeyDataType, bool ADescending);
  };

  explicit TZvDataCollection(TDataSet* ADataset = nullptr);
  // Frees the items that still belong here, without notifications.
  ~TZvDataCollection() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvCustomDataCollection
  void DataItemNotify(TZvDataItem* AItem, TZvDataItemEventType AEvent) override;
  TZvDataItem* CurrentItem() override;
  bool GotoID(const UnicodeString& AOID) override;
  bool ExistsID(const UnicodeString& AOID) override;
  void MoveFirst() override;
  void MoveLast() override;
  bool MovePrev() override;
  bool MoveNext() override;
  void FindInSort(const UnicodeString& ASortValue) override;
  int AddItem(TZvDataItem* Item) override;
  void InsertItem(int Index, TZvDataItem* Item) override;
  void RegisterLink(const TNotifyEventMethod& EventProc, bool Register) override {
    TZvDataItemCollection::RegisterLink(EventProc, Register);
  }
  int IndexOf(TZvDataItem* Item) override;
  bool Exists(const TBytes& Item) override;
  int IndexOfKey(const UnicodeString& AKey, bool Partial, bool Approx) override;
  int Remove(TZvDataItem* Item) override;
  void Exchange(int Index1, int Index2) override;
  void Move(int CurIndex, int NewIndex) override;
  void Delete(int Index) override;
  void Clear() override;
  void BeginGroupUpdate() override;
  void EndGroupUpdate() override;
  void SortedSoftly() override;
  int RecordCount() override { return GetCount(); }
  bool IsEmpty() override { return GetCount() == 0; }
  bool Seek(const UnicodeString& AKey, TZvSeekFlags AFlags, TBytes& DataBookmark) override;
  bool SeekID(const UnicodeString& AID, TBytes& DataBookmark) override;
  void GetDataItemByBookmark(const TBytes& ABookmark, TZvDataItem*& DataItem) override;
  int GetDataItemIndexByOID(const UnicodeString& AOID) override;
  IRef<IZvDataItemList> GetAllItems() override;
  bool GetSorted() override { return fSorted; }
  void SetSorted(bool Value) override;
  bool GetDescendingOrder() override { return fDescendingOrder; }
  void SetDescendingOrder(bool Value) override;
  int GetCount() override;
  TObject* GetDataPointer() override { return fDataPointer; }
  void SetDataPointer(TObject* Value) override { fDataPointer = Value; }
  UnicodeString GetGroupKeyName() override { return fGroupKeyName; }
  void SetGroupKeyName(const UnicodeString& Value) override;
  int GetOrder() override { return fOrder; }
  void SetOrder(int Value) override;
  bool GetGrouped() override { return fGrouped; }
  void SetGrouped(bool Value) override;
  TDataSet* GetDataset() override { return fDataset; }
  TZvDataItem* GetItem(int AIndex) override;
  IRef<IZvKeysDefinition> GetKeysDefinition() override;
  void SetKeysDefinition(const IRef<IZvKeysDefinition>& Value) override;
  UnicodeString GetKeyTitle() override { return fKeyTitle; }
  void SetKeyTitle(const UnicodeString& Value) override { fKeyTitle = Value; }
  bool GetCheckBeforeSort() override { return fCheckBeforeSort; }
  void SetCheckBeforeSort(bool Value) override { fCheckBeforeSort = Value; }
  TZvKeyDataType GetKeyDataType() override { return fKeyDataType; }
  void SetKeyDataType(TZvKeyDataType Value) override;
  TNotifyEvent GetOnDataChange() override { return fOnDataChange; }
  void SetOnDataChange(const TNotifyEvent& Value) override { fOnDataChange = Value; }
  TZvDataItemNotifyEvent GetOnDeleteDataItem() override { return fOnDeleteDataItem; }
  void SetOnDeleteDataItem(const TZvDataItemNotifyEvent& Value) override { fOnDeleteDataItem = Value; }
  UnicodeString GetOrderKeyName() override { return fOrderKeyName; }
  // A posted row may carry a new identifier.
  void PostFinished(TZvDataItem* AValue) override;
  void SetMaxCapacity(int AValue) override;
  void FillAllIDToParam(TZvParameter* AParam) override;
  TZvDataItem* GetItemFromMemory(const UnicodeString& AID) override;
  int GetOptimalPageItemsCount() override { return TZvDataItemCollection::GetOptimalPageItemsCount(); }

  // IZvDataCollection
  void Prefetch(int AItem, TZvPrefetchDirection ADirection) override;

  void BeginStopNotifyLinks();
  void EndStopNotifyLinks();

 protected:
  virtual void Changed();
  virtual void Regroup();
  virtual void UpdateGroupIDs(int AFromIndex);
  // A new item of the collection's kind; none here.
  virtual TZvDataItem* CreateDataItem() { return nullptr; }
  virtual void DoSort();
  virtual void WaitWinStart(const UnicodeString&) {}
  virtual void WaitWinChangeText(const UnicodeString&) {}
  virtual void WaitWinStop() {}
  virtual bool NeedPrefetch(int, TZvPrefetchDirection) { return false; }
  virtual void DoPrefetch(const std::vector<TZvDataItem*>&) {}

  void FreeItem(TZvDataItem* Item);
  int InsertSorted(TZvDataItem* Item);
  void Resort();
  void UpdateOrderKey();

 private:
  friend class TZvDataItem;
  // Takes an item out of the list without any notice (an item whose
  // leaving notice failed while it is being freed).
  void DropItem(TZvDataItem* Item);
  void ReportIndexOutOfBounds();
  int CompareProbe(TZvDataItem* AItem, const UnicodeString& AKey, bool APartial);
  int KeyBound(const UnicodeString& AKey, bool AStrict);
  int IndexOfKeyPrefix(const UnicodeString& AKey, bool Approx);
  // The identifier index: each item under the identifier it had when it
  // joined or last told of a change; built on the first lookup, kept on
  // every join, leave and notice, dropped (rebuilt on the next lookup)
  // when an item fails to answer.
  struct TZvIDIndex;
  void IDIndexJoin(TZvDataItem* AItem);
  void IDIndexLeave(TZvDataItem* AItem);
  void IDIndexRefile(TZvDataItem* AItem);
  TZvIDIndex& EnsureIDIndex();
  // Each item's place in the list, so finding an item's index does not
  // walk the list: made on the asks that follow a change of order, kept on
  // appends, dropped by any other change of order.
  struct TZvPlaces;
  // The list's order changed: the places known are dropped.
  void PositionsMoved();
  void PlaceAppended(TZvDataItem* AItem, int AIndex);
  // The first item in list order whose identifier is AID (case-sensitive).
  TZvDataItem* FindByID(const UnicodeString& AID);

  IRef<IZvList<TZvDataItem*>> fItems;
  bool fSorted = false;
  int fOrder = -1;
  TZvKeyDataType fKeyDataType = ktString;
  IRef<IZvKeysDefinition> fKeysDefinition;
  UnicodeString fOrderKeyName;
  UnicodeString fGroupKeyName;
  bool fGrouped = false;
  int fGroupUpdateCount = 0;
  int fStopNotifyLinks = 0;
  bool fDescendingOrder = false;
  UnicodeString fKeyTitle;
  bool fCheckBeforeSort = false;
  TZvComparerCache fComparers;
  std::unique_ptr<TZvIDIndex> fIDIndex;
  std::unique_ptr<TZvPlaces> fPlaces;
};

// The item over a business-object moniker: its editing operations act on
// the moniker's object, honouring personal-data protection.
class TZvMonikerData : public TZvDataItem {
 public:
  virtual IRef<IZvBusinessMoniker> GetMoniker();
  virtual UnicodeString GetMonikerOID();
  virtual bool HasMoniker();
  // Descendants report key and group-key changes here.
  virtual void DataChanged() {}

  void GetFieldValues(TZvParameters* AParams) override;
  void SetFieldValues(TZvParameters* AParams) override;
  void Refresh() override;
  void Save() override;
  void Delete() override;
  UnicodeString Validate(UnicodeString& Msg, bool& ACanSave) override;
  bool ValidateDelete(UnicodeString& Msg, bool& ACanDelete) override;
  UnicodeString GetID() override { return GetMonikerOID(); }
  // Also while the moniker's object is new: its identity may be given at
  // a save the item does not see (an owner saving its owned objects).
  bool IsIdentityProvisional() override;
  UnicodeString GetDisplayName() override;
  bool NeedRefreshBeforeEdit() override;
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld);
};

