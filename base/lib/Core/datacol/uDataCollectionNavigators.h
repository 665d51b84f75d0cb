// The cursor of a data set over a data collection: the current index and
// the item at it (its bookmark), the cursor status, following the
// collection's changes, data-set bookmarks turned into items, and the
// prefetch requests around the position.
#pragma once

#include "DB.h"
#include "uDataCol.h"

// nsBrowse means the cursor stands on an item; nsBOF and nsEOF put it before the first and after
// the last; nsDeleted says the item it stood on has left the collection.
enum TZvNavigatorStatus : uint8_t { nsBrowse, nsBOF, nsEOF, nsDeleted };

struct IZvDataCollectionNavigator : public virtual IInterface {
  static constexpr TGUID IID{0xD60A913E, 0x50B7, 0x4F25, {0x89, 0xC5, 0xF4, 0x94, 0x2A, 0x29, 0xBB, 0xCD}};
  virtual bool InternalFirstGotoID(int& fRecno, const UnicodeString& fIDForOpen) = 0;
  virtual void SetPositionToID(int& fRecno, const UnicodeString& AID) = 0;
  virtual void SetChanged(const UnicodeString& AId) = 0;
  virtual void Refresh() = 0;
  virtual void Resync() = 0;
  virtual void MoveFirst() = 0;
  virtual void MovePrev() = 0;
  virtual void MoveNext() = 0;
  virtual void MoveLast() = 0;
  virtual void Move(int Rows) = 0;
  virtual void MoveFirstBeforeClose() = 0;
  virtual void MoveToNavigatorCountIncOne() = 0;
  virtual void FindInSort(const UnicodeString& ASortValue) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsBOF() = 0;
  virtual bool IsEOF() = 0;
  // fRecNo receives the index of the item found and is left unchanged when the search raises.
  virtual void GotoBookmark(const TBytes& ABookmark, int& fRecNo) = 0;
  virtual IRef<IZvCustomDataCollection> GetCollection() = 0;
  virtual void SetCollection(const IRef<IZvCustomDataCollection>& Value) = 0;
  virtual int GetCurrent() = 0;
  virtual void SetCurrent(int Value) = 0;
  virtual TZvDataItem* GetBookmark() = 0;
  virtual void SetBookmark(TZvDataItem* Value) = 0;
  virtual TZvDataItem* GetCurrentItem() = 0;
  virtual int GetCount() = 0;
  virtual TZvNavigatorStatus GetStatus() = 0;
  virtual TBytes GetBookmarkDelphi() = 0;
  virtual void SetBookmarkDelphi(const TBytes& Value) = 0;
  virtual TNotifyEvent GetOnSynchronize() = 0;
  virtual void SetOnSynchronize(const TNotifyEvent& Value) = 0;
  virtual void MoveToBOF() = 0;
  virtual void MoveToEOF() = 0;
  virtual void MovePrevAndGetResult(TGetResult& Result) = 0;
  virtual void ClearBookmark() = 0;
};

// Holds the state of a navigator: its status, whether that changed since a row was last taken, the
// collection and the handler. Derived classes supply the way to set a collection and to follow its
// changes.
class TZvNavigator : public TZvInterfacedObject {
 public:
  virtual void SetCollection(const IRef<IZvCustomDataCollection>& Value) = 0;
  virtual void Synchronize() = 0;

 protected:
  void SetStatus(TZvNavigatorStatus Value);

  TZvNavigatorStatus Status = nsBrowse;
  // Set by SetStatus on a real change and cleared when an item is taken; while it is set, asking
  // for the current index again still does the full move.
  bool StatusChanged = false;
  IRef<IZvCustomDataCollection> Collection;
  // When assigned, called by Synchronize in place of its own Refresh or Resync.
  TNotifyEvent OnSynchronize;
};

// Status, Current and Bookmark have to change together: once a row is taken, the bookmark is the
// item at Current. A change in the collection can break that match, and Synchronize restores it.
class TZvDataCollectionNavigator : public TZvNavigator, public virtual IZvDataCollectionNavigator {
 public:
  TZvDataCollectionNavigator() = default;
  ~TZvDataCollectionNavigator() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SetCollection(const IRef<IZvCustomDataCollection>& Value) override;
  void Synchronize() override;
  virtual TZvDataItem* GetBookmark() override { return Bookmark; }
  void SetBookmark(TZvDataItem* Value) override;
  TBytes GetBookmarkDelphi() override;
  void SetBookmarkDelphi(const TBytes& Value) override;
  // MoveBy, CheckCurrent and GotoBookmarkItem are the steps that Move and Reposition delegate to,
  // after they have checked that the collection is set and not empty.
  virtual void MoveBy(int Rows);
  virtual void CheckCurrent();
  virtual void GotoBookmarkItem();
  bool IsEmpty() override;

  bool InternalFirstGotoID(int& fRecno, const UnicodeString& fIDForOpen) override;
  void SetPositionToID(int& fRecno, const UnicodeString& AID) override;
  void SetChanged(const UnicodeString& AId) override;
  void Refresh() override;
  void Resync() override;
  void MoveFirst() override;
  // Both single steps run through Move, so a derived MoveBy governs them too.
  void MovePrev() override { Move(-1); }
  void MoveNext() override { Move(1); }
  void MoveLast() override;
  void Move(int Rows) override;
  void MoveFirstBeforeClose() override;
  void MoveToNavigatorCountIncOne() override;
  void FindInSort(const UnicodeString& ASortValue) override;
  bool IsBOF() override;
  bool IsEOF() override;
  void GotoBookmark(const TBytes& ABookmark, int& fRecNo) override;
  IRef<IZvCustomDataCollection> GetCollection() override { return Collection; }
  int GetCurrent() override { return Current; }
  void SetCurrent(int Value) override;
  TZvDataItem* GetCurrentItem() override;
  int GetCount() override;
  TZvNavigatorStatus GetStatus() override { return Status; }
  TNotifyEvent GetOnSynchronize() override { return OnSynchronize; }
  void SetOnSynchronize(const TNotifyEvent& Value) override { OnSynchronize = Value; }
  void MoveToBOF() override;
  void MoveToEOF() override;
  void MovePrevAndGetResult(TGetResult& Result) override;
  void ClearBookmark() override {}

  // For owners that mark the position lost or past an end themselves.
  void SetNavigatorStatus(TZvNavigatorStatus Value) { SetStatus(Value); }

 protected:
  void ConnectLink();
  void DisconnectLink();
  void CollectionChanged(TObject* Sender);
  void CheckConnected();

 private:
  // On an item, at BOF/EOF or empty: keeps the index (taking the item now
  // there) or follows the bookmark item to its index.
  void Reposition(bool AFollowItem);
  // Zero-based; at BOF and EOF it still holds the last row taken, and MoveBy then ignores it.
  int Current = 0;
  // A plain pointer that does not keep the item alive; Synchronize clears it once the collection
  // no longer finds the item.
  TZvDataItem* Bookmark = nullptr;
  // True only during MoveFirstBeforeClose, to hold back prefetching.
  bool IsClosing = false;
};
