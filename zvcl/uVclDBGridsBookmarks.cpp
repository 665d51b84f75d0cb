// The marked rows of a grid: a hash set of bookmark bytes (same length
// and bytes: the same member), an update bracket for the change event and
// a cached array of the members, dropped on every change.
#include <cassert>

#include "iGenericsCollectionsFactory.h"
#include "uVclDBGrids.h"

namespace {

// By default a data set offers the interface by implementing it.
TZvInvalidBookmarksQuery& InvalidBookmarksQuery() {
  static TZvInvalidBookmarksQuery q = [](TDataSet* D) { return dynamic_cast<IZvOwnGetInvalidBookmaks*>(D); };
  return q;
}

}  // namespace

void ZvSetInvalidBookmarksQuery(TZvInvalidBookmarksQuery AQuery) { InvalidBookmarksQuery() = std::move(AQuery); }

TBookmarkList::TBookmarkList(TZVclCustomDBGrid* AGrid)
    : FList(CFxHashSetFactory<TBytes>::New(0)), FGrid(AGrid) {}

TBookmarkList::~TBookmarkList() {
  // The grid is going away: no repaint, no event.
  fUpdates = 1;
  Clear();
}

TDataSet* TBookmarkList::DataSet() const { return FGrid ? FGrid->DataLink()->DataSet() : nullptr; }

void TBookmarkList::AddBookmark(const TBytes& B) {
  FList->Add(B);
  FTempValid = false;
  FTempArray.clear();
  if (fUpdates == 0) OnChange(this);
}

void TBookmarkList::RemoveBookmark(const TBytes& B) {
  if (!FList->Contains(B)) throw EListError(SListIndexOutOfBounds);
  FList->Remove(B);
  FTempValid = false;
  FTempArray.clear();
  OnChange(this);
}

void TBookmarkList::Clear() {
  if (FList->GetCount() == 0) return;
  FList->Clear();
  FTempValid = false;
  FTempArray.clear();
  if (fUpdates == 0) {
    if (FGrid) FGrid->Invalidate();
    OnChange(this);
  }
}

void TBookmarkList::EndUpdate() {
  if (fUpdates == 0) return;
  if (--fUpdates == 0) {
    OnChange(this);
    if (FGrid) FGrid->Invalidate();
  }
}

void TBookmarkList::LinkActive(bool Value) {
  Clear();
  FLinkActive = Value;
}

int TBookmarkList::CompareBookmarks(const TBytes& A, const TBytes& B) {
  TDataSet* ds = DataSet();
  return ds ? ds->CompareBookmarks(TBookmark(A), TBookmark(B)) : (A == B ? 0 : 1);
}

TBytes TBookmarkList::CurrentRow() {
  if (!FLinkActive) RaiseGridError(SDataSetClosed);
  return DataSet()->Bookmark().Bytes();
}

bool TBookmarkList::CurrentRowSelected() {
  const TBytes b = CurrentRow();
  return !b.empty() && FList->Contains(b);
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
  const TBytes b = CurrentRow();
  if (b.empty() || FList->Contains(b) == Value) return;
  if (Value)
    AddBookmark(b);
  else
    RemoveBookmark(b);
  if (FGrid) FGrid->InvalidateRow(FGrid->Row());
}

void TBookmarkList::SetSelected(const TBytes& Item, bool Value) {
  if (Item.empty() || FList->Contains(Item) == Value) return;
  if (Value)
    AddBookmark(Item);
  else
    RemoveBookmark(Item);
  if (fUpdates == 0 && FGrid) FGrid->InvalidateRow(FGrid->Row());
}

const std::vector<TBytes>& TBookmarkList::ToArray() {
  if (!FTempValid) {
    FTempArray = FList->ToArray();
    FTempValid = true;
  }
  return FTempArray;
}

bool TBookmarkList::FindInArray(const TBytes& Item, int& Index) {
  const auto& a = ToArray();
  for (int n = 0; n < static_cast<int>(a.size()); ++n) {
    Index = n;
    if (CompareBookmarks(a[static_cast<size_t>(n)], Item) == 0) return true;
  }
  return false;
}

int TBookmarkList::IndexOfInArray(const TBytes& Item) {
  int i = -1;
  return FindInArray(Item, i) ? i : -1;
}

TBytes TBookmarkList::SomeOne() {
  if (FList->GetCount() == 0) throw EAssertionFailed(u"The bookmark list is empty");
  auto e = FList->GetEnumerator();
  e->MoveNext();
  return e->GetCurrent();
}

void TBookmarkList::Delete() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  ds->DisableControls();
  struct TEnable {
    TDataSet* D;
    ~TEnable() { D->EnableControls(); }
  } enable{ds};
  const std::vector<TBytes> snapshot = ToArray();
  for (const TBytes& b : snapshot) {
    ds->GotoBookmark(TBookmark(b));
    ds->Delete();
    RemoveBookmark(b);
  }
}

bool TBookmarkList::Refresh() {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  IZvOwnGetInvalidBookmaks* own = InvalidBookmarksQuery() ? InvalidBookmarksQuery()(ds) : nullptr;
  bool removed = false;
  struct TFinish {
    TDataSet* D;
    TZVclCustomDBGrid* G;
    bool& Removed;
    ~TFinish() {
      D->UpdateCursorPos();
      if (Removed && G) G->Invalidate();
    }
  } finish{ds, FGrid, removed};
  ds->CheckBrowseMode();
  if (FList->GetCount() != 1 && own) {
    IRef<IZvHashSet<TBytes>> invalid = own->GetInvalidBookmarks(this);
    if (invalid)
      invalid->Each([&](const TBytes& b) {
        if (FList->Contains(b)) {
          RemoveBookmark(b);
          removed = true;
        }
      });
  } else {
    FList->Each([&](const TBytes& b) {
      if (!ds->BookmarkValid(TBookmark(b))) {
        RemoveBookmark(b);
        removed = true;
      }
    });
  }
  return removed;
}
