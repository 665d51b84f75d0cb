/*
 * Keeps a cursor over a data collection as an index, the item at that index and a status. Moves by
 * a number of rows go through Move and MoveBy, which turn status and index into a target and hand
 * it to SetCurrent, or park the cursor at BOF or EOF. Changes in the collection arrive through
 * CollectionChanged and end in Synchronize, which finds the item again or takes the one now at its
 * index. Moves made before a collection is set end in the fatal error of CheckConnected.
 */
#include "uDataCollectionNavigators.h"

#include "iZRLScope.h"
#include "iZRLSystem.h"
#include "uError.h"

namespace {
[[noreturn]] void NavigatorFatal(int ACode, const char16_t* AText) { throw ZvError(ACode, AText, esFatal); }
}  // namespace

void TZvNavigator::SetStatus(TZvNavigatorStatus Value) {
  if (Status == Value) return;
  Status = Value;
  // Stays set until a row is taken, so that SetCurrent and SetBookmark do not mistake a return
  // from BOF or EOF to the same row for no move.
  StatusChanged = true;
}

TZvDataCollectionNavigator::~TZvDataCollectionNavigator() { DisconnectLink(); }

HRESULT TZvDataCollectionNavigator::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvGetInterface<IZvDataCollectionNavigator>(this, iid, obj)) return S_OK;
  return TZvNavigator::QueryInterface(iid, obj);
}

void TZvDataCollectionNavigator::ConnectLink() {
  if (Collection)
    Collection->RegisterLink(
        TNotifyEventMethod::Bind<TZvDataCollectionNavigator, &TZvDataCollectionNavigator::CollectionChanged>(this),
        true);
}

void TZvDataCollectionNavigator::DisconnectLink() {
  if (Collection)
    Collection->RegisterLink(
        TNotifyEventMethod::Bind<TZvDataCollectionNavigator, &TZvDataCollectionNavigator::CollectionChanged>(this),
        false);
}

void TZvDataCollectionNavigator::CollectionChanged(TObject*) {
  CheckConnected();
  if (Status == nsBrowse) Synchronize();
}

void TZvDataCollectionNavigator::CheckConnected() {
  if (!Collection) NavigatorFatal(ZvErrDataCollectionNotConnected, SZvDataCollectionNotConnected);
}

void TZvDataCollectionNavigator::SetCollection(const IRef<IZvCustomDataCollection>& Value) {
  if (Value.get() == Collection.get()) return;
  // Must run while Collection still names the old one. Status and index are reset before Refresh
  // because Refresh does nothing at BOF or EOF.
  DisconnectLink();
  Collection = Value;
  Bookmark = nullptr;
  if (Collection) {
    ConnectLink();
    SetStatus(nsBrowse);
    Current = 0;
    Refresh();
  }
}

int TZvDataCollectionNavigator::GetCount() { return Collection ? Collection->GetCount() : 0; }
bool TZvDataCollectionNavigator::IsEmpty() { return !Collection || Collection->IsEmpty(); }
bool TZvDataCollectionNavigator::IsBOF() { return Status == nsBOF || IsEmpty(); }
bool TZvDataCollectionNavigator::IsEOF() { return Status == nsEOF || IsEmpty(); }

TZvDataItem* TZvDataCollectionNavigator::GetCurrentItem() {
  CheckConnected();
  if (Status != nsBrowse || Collection->IsEmpty()) return nullptr;
  return Collection->GetItem(Current);
}

void TZvDataCollectionNavigator::SetCurrent(int Value) {
  CheckConnected();
  if (Value == Current && !StatusChanged) return;
  int count = Collection->GetCount();
  if (Value < 0 || Value >= count) NavigatorFatal(ZvErrDataCollectionIndexOutOfBounds, SZvIndexOutOfBounds);
  TZvDataItem* item = Collection->GetItem(Value);
  StatusChanged = false;
  Status = nsBrowse;
  // Has to be worked out before Current changes. Of 5 rows, going from 1 to 3 asks for the rows
  // after; going to 4, the last, asks for those before, as does a step back.
  TZvPrefetchDirection direction = Value >= Current && Value != count - 1 ? PrefetchNext : PrefetchPrev;
  Current = Value;
  Bookmark = item;
  if (!IsClosing)
    if (IRef<IZvDataCollection> c = Supports<IZvDataCollection>(Collection)) c->Prefetch(Current, direction);
}

void TZvDataCollectionNavigator::MoveFirst() {
  CheckConnected();
  if (!Collection->IsEmpty()) SetCurrent(0);
}

void TZvDataCollectionNavigator::MoveLast() {
  CheckConnected();
  if (!Collection->IsEmpty()) SetCurrent(Collection->GetCount() - 1);
}

void TZvDataCollectionNavigator::Move(int Rows) {
  CheckConnected();
  if (Rows == 0) return;
  if (Collection->IsEmpty()) {
    SetStatus(nsBOF);
    return;
  }
  MoveBy(Rows);
}

// BOF counts as index -1 and EOF as the row count: with 5 rows, one step forward from BOF gives 1
// - 1 = 0 and one back from EOF gives 5 - 1 = 4. Current keeps its old value when the target falls
// outside.
void TZvDataCollectionNavigator::MoveBy(int Rows) {
  int count = Collection->GetCount();
  int target;
  if (Status == nsBOF)
    target = Rows - 1;
  else if (Status == nsEOF)
    target = count + Rows;
  else
    target = Current + Rows;
  if (target < 0) {
    SetStatus(nsBOF);
  } else if (target >= count) {
    SetStatus(nsEOF);
  } else {
    SetStatus(nsBrowse);
    SetCurrent(target);
  }
}

void TZvDataCollectionNavigator::MoveToBOF() {
  MoveFirst();
  if (!IsBOF()) MovePrev();
}

void TZvDataCollectionNavigator::MoveToEOF() {
  MoveLast();
  if (!IsEOF()) MoveNext();
}

// One more than the count, because from BOF a step of 5 over 5 rows would only reach row 4; 6
// gives target 5, which is EOF.
void TZvDataCollectionNavigator::MoveToNavigatorCountIncOne() { Move(GetCount() + 1); }

void TZvDataCollectionNavigator::MoveFirstBeforeClose() {
  // Keeps SetCurrent from prefetching rows; the scope exit clears the flag even if the move
  // throws.
  IsClosing = true;
  TZvScopeExit atEnd([&] { IsClosing = false; });
  MoveFirst();
}

void TZvDataCollectionNavigator::MovePrevAndGetResult(TGetResult& Result) {
  MovePrev();
  if (IsBOF()) Result = grBOF;
}

void TZvDataCollectionNavigator::SetBookmark(TZvDataItem* Value) {
  CheckConnected();
  if (Value == Bookmark && !StatusChanged && Value) return;
  int i = Value ? Collection->IndexOf(Value) : -1;
  // Raised before any field changes, so a failed search, or a null item, leaves the cursor where
  // it was.
  if (i < 0) NavigatorFatal(ZvErrDataCollectionBookmarkNotFound, SZvBookmarkNotFound);
  Status = nsBrowse;
  StatusChanged = false;
  Bookmark = Value;
  Current = i;
}

TBytes TZvDataCollectionNavigator::GetBookmarkDelphi() {
  // Without a bookmark item: the handle of no item, which finds nothing.
  return Bookmark ? Bookmark->AsDataBookmark() : TBytes(8, 0);
}

void TZvDataCollectionNavigator::SetBookmarkDelphi(const TBytes& Value) { SetBookmark(ZvBookmarkToDataItem(Value)); }

void TZvDataCollectionNavigator::GotoBookmark(const TBytes& ABookmark, int& fRecNo) {
  SetBookmark(ZvBookmarkToDataItem(ABookmark));
  fRecNo = Current;
}

void TZvDataCollectionNavigator::CheckCurrent() {
  // Needs a non-empty collection, which Reposition has checked. With 3 rows left an index of 3
  // becomes 2.
  int count = Collection->GetCount();
  if (Current < 0) Current = 0;
  if (Current >= count) Current = count - 1;
  StatusChanged = false;
  Status = nsBrowse;
  Bookmark = Collection->GetItem(Current);
}

void TZvDataCollectionNavigator::GotoBookmarkItem() {
  int i = Bookmark ? Collection->IndexOf(Bookmark) : -1;
  if (i < 0) NavigatorFatal(ZvErrDataCollectionBookmarkNotFound, SZvBookmarkNotFound);
  StatusChanged = false;
  Status = nsBrowse;
  Current = i;
}

void TZvDataCollectionNavigator::Reposition(bool AFollowItem) {
  CheckConnected();
  if (Status == nsBOF || Status == nsEOF) return;
  if (Collection->IsEmpty()) {
    SetStatus(nsBOF);
    return;
  }
  if (AFollowItem)
    GotoBookmarkItem();
  else
    CheckCurrent();
}

void TZvDataCollectionNavigator::Refresh() { Reposition(false); }

void TZvDataCollectionNavigator::Resync() { Reposition(true); }

void TZvDataCollectionNavigator::Synchronize() {
  int i = Bookmark ? Collection->IndexOf(Bookmark) : -1;
  if (i == Current && Bookmark) return;
  if (i < 0) {
    Bookmark = nullptr;
    SetStatus(nsDeleted);
  }
  // A handler replaces the default step and has to place the cursor itself. Without one, a deleted
  // row 2 of 5 hands its index to the former row 3, and a deleted last row 4 falls back to 3.
  if (OnSynchronize)
    OnSynchronize(this);
  else if (Status == nsDeleted)
    Refresh();
  else
    Resync();
}

// Stops one row before the match, so that the next step forward lands on it: a match at 3 gives
// fRecno 2 and true. A match at 0 gives -1 and false without a move; no match gives false and
// leaves fRecno alone.
bool TZvDataCollectionNavigator::InternalFirstGotoID(int& fRecno, const UnicodeString& fIDForOpen) {
  CheckConnected();
  for (int m = 0, n = Collection->GetCount(); m < n; ++m) {
    if (Collection->GetItem(m)->GetID() != fIDForOpen) continue;
    fRecno = m - 1;
    if (m == 0) return false;
    SetCurrent(m - 1);
    return true;
  }
  return false;
}

void TZvDataCollectionNavigator::SetPositionToID(int& fRecno, const UnicodeString& AID) {
  CheckConnected();
  for (int m = 0, n = Collection->GetCount(); m < n; ++m) {
    if (Collection->GetItem(m)->GetID() != AID) continue;
    fRecno = m;
    SetCurrent(m);
    return;
  }
}

void TZvDataCollectionNavigator::SetChanged(const UnicodeString& AId) {
  CheckConnected();
  int i = Collection->IndexOfKey(AId, false, false);
  if (i >= 0) Collection->GetItem(i)->SetSelected(true);
}

void TZvDataCollectionNavigator::FindInSort(const UnicodeString&) { ZRLSystem::NotImplemented(); }
