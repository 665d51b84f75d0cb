// The multi-line grid's row marks: the change bracket, the keyboard range
// with its anchor, and the bulk operations under the wait window.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "iDataSet.h"
#include "iZvPagingDataSet.h"
#include "iZRLScope.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uParams.h"

#include "uWaitWin.h"
#include "uZvInfoGridPanel.h"
#include "uZvMultiGrid.h"

namespace {

constexpr const char16_t* kMarkCaption = u"Označování záznamů";
constexpr const char16_t* kMarkText = u"Označování záznamů v gridu";
constexpr const char16_t* kMarkProgress = u"Označování záznamů v gridu: %s";

// Runs AProc under the marking wait window; the window stops and the grid
// repaints in every case.
template <class F>
void UnderWaitWindow(TZvMultiGrid* AGrid, F&& AProc) {
  ZvWaitWinStart(kMarkCaption, kMarkText, 0);
  TZvScopeExit atEnd([&] {
    ZvWaitWinStop(100);
    AGrid->RepaintGrid();
  });
  AProc();
}

// Runs AProc with the data set's controls disabled, enabled again in every case.
template <class F>
void ControlsDisabled(TDataSet* ADataSet, F&& AProc) {
  ADataSet->DisableControls();
  TZvScopeExit atEnd([&] { ADataSet->EnableControls(); });
  AProc();
}

void Progress(int ACount) {
  if (ACount % 100 == 0) ZvWaitWinChangeText(Format(kMarkProgress, {IntToStr(ACount)}));
}

}  // namespace

// ---------------------------------------------------------------------------
// The change bracket

void TZvMultiGrid::BeginSelectedRowsChange() { ++fSelectedRowsChangeCount; }

void TZvMultiGrid::EndSelectedRowsChange() {
  --fSelectedRowsChangeCount;
  ZRL_ASSERT(fSelectedRowsChangeCount >= 0);
  if (fSelectedRowsChangeCount > 0) return;
  if (fSelectedRowsChanged) DoSelectedRowsChange();
  fSelectedRowsChanged = false;
  Update();
}

void TZvMultiGrid::DoSelectedRowsChange() {
  if (OnSelectedRowsChange) OnSelectedRowsChange(this);
}

namespace {

struct TBracket {
  explicit TBracket(TZvMultiGrid* AGrid) : G(AGrid) { G->BeginSelectedRowsChange(); }
  ~TBracket() noexcept(false) { G->EndSelectedRowsChange(); }
  TZvMultiGrid* G;
};

}  // namespace

// ---------------------------------------------------------------------------
// The keyboard range

void TZvMultiGrid::MoveSelection(bool ASelect, int ADelta, int AMode, bool AExtend, TShiftState AShift) {
  TBracket bracket(this);
  TDataSet* ds = FGridLink->Active() ? FGridLink->DataSet() : nullptr;
  if (!ds) return;
  const int recNo = ds->RecNo();
  const int count = ds->RecordCount();
  if (recNo < 0 || count <= 0) return;
  auto finish = [&] {
    fLastShift = AShift;
    Invalidate();
  };
  try {
    if (ADelta != 0) {
      if (recNo + ADelta <= 0) ADelta = 1 - recNo;
      if (recNo + ADelta > count) ADelta = count - recNo;
    }
    if (fAnchorRecNo <= 0) fAnchorRecNo = 1;
    bool keepAnchor = fLastShift == AShift && AShift == ssShift;
    // After a change of the data set the range goes on from the row the
    // user anchored it at, where that row stands now; a gone row anchors
    // anew at the current one.
    if (keepAnchor && fAnchorUnsure) keepAnchor = FindAnchorRow(ds);
    fAnchorUnsure = false;
    if (!keepAnchor && recNo <= count) {
      fAnchorRecNo = recNo;
      fAnchorBookmark = ds->Bookmark().Bytes();
      if (MultiSelect() && ASelect) {
        FBookmarks->SetCurrentRowSelected(!FBookmarks->CurrentRowSelected());
        fSelectedRowsChanged = true;
      }
      fLastSelection = FBookmarks->CurrentRowSelected() ? 1 : 0;
    }
    if (ADelta == 0) {
      RepaintCurrentRow();
      finish();
      return;
    }
    MoveRecord(ADelta, false);
    const int now = ds->RecNo();
    if (recNo <= count && MultiSelect() && ASelect && AExtend && now != recNo) {
      const TBookmark keep = ds->Bookmark();
      ControlsDisabled(ds, [&] {
        const int lo = std::min(recNo, now), hi = std::max(recNo, now);
        ds->SetRecNo(lo);
        for (int i = lo; i <= hi && !ds->Eof(); ++i) {
          if (i != fAnchorRecNo) {
            const bool beyond = (ADelta > 0 && i > fAnchorRecNo) || (ADelta < 0 && i < fAnchorRecNo);
            if (beyond || i != now) {
              const TBytes b = ds->Bookmark().Bytes();
              const bool target = beyond ? fLastSelection != 0 : fLastSelection == 0;
              if (AMode == 1)
                FBookmarks->InvertItem(b);
              else if (target)
                FBookmarks->AddItem(b);
              else
                FBookmarks->DeleteItem(b);
              fSelectedRowsChanged = true;
            }
          }
          ds->Next();
        }
        ds->GotoBookmark(keep);
      });
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

bool TZvMultiGrid::FindAnchorRow(TDataSet* ADataSet) {
  const TBookmark anchor(fAnchorBookmark);
  if (fAnchorBookmark.empty() || !ADataSet->BookmarkValid(anchor)) return false;
  int at = 0;
  ControlsDisabled(ADataSet, [&] {
    const TBookmark keep = ADataSet->Bookmark();
    ADataSet->GotoBookmark(anchor);
    // A memory table calls a deleted row's bookmark valid and stays where it was.
    if (ADataSet->CompareBookmarks(ADataSet->Bookmark(), anchor) == 0) at = ADataSet->RecNo();
    ADataSet->GotoBookmark(keep);
  });
  if (at <= 0) return false;
  fAnchorRecNo = at;
  return true;
}

void TZvMultiGrid::DataSetChangedUnderMarks() {
  // The grid's own marking and walks change the data set's position under
  // their bracket; that is no change of the rows.
  if (fSelectedRowsChangeCount > 0 || !FGridLink->Active()) return;
  fAnchorUnsure = true;
  TDataSet* ds = FGridLink->DataSet();
  // A data set read page by page keeps its bookmarks valid itself: rows of
  // pages not read are no gone rows.
  if (!ds || FBookmarks->Count() == 0 || SupportsPtr<IZvPagingDataSet>(ds)) return;
  // The check would post or cancel a record being edited: its pending
  // change is no change of the rows.
  const TDataSetState state = ds->State();
  if (state == dsEdit || state == dsInsert || state == dsSetKey) return;
  FBookmarks->Refresh();
}

// ---------------------------------------------------------------------------
// Bulk operations

void TZvMultiGrid::SelectAll() {
  if (!MultiSelect()) return;
  // Over data items the collection is walked, the cursor stays.
  if (DataItemDataSet()) {
    SelectRows(static_cast<TZvParameters*>(nullptr));
    return;
  }
  TBracket bracket(this);
  auto body = [&] {
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || ds->IsEmpty()) return;
    const TDataSetNotifyEvent afterScroll = ds->AfterScroll;
    ds->AfterScroll = nullptr;
    {
      TZvScopeExit atEnd([&] { ds->AfterScroll = afterScroll; });
      ControlsDisabled(ds, [&] {
        const TBookmark keep = ds->Bookmark();
        ds->First();
        int n = 0;
        std::vector<TBytes> all;
        while (!ds->Eof()) {
          all.push_back(ds->Bookmark().Bytes());
          Progress(++n);
          ds->Next();
        }
        // Every row is marked and nothing else: a mark kept of a row gone
        // (which a memory table still calls valid) would count as one more.
        FBookmarks->Clear();
        FBookmarks->AddItems(std::move(all));
        ds->GotoBookmark(keep);
      });
    }
    fSelectedRowsChanged = true;
  };
  UnderWaitWindow(this, body);
}

void TZvMultiGrid::UnselectAll() {
  if (!MultiSelect()) return;
  if (DataItemDataSet()) {
    UnSelectRows(nullptr);
    return;
  }
  TBracket bracket(this);
  UnderWaitWindow(this, [&] {
    if (FBookmarks->Count() > 0) fSelectedRowsChanged = true;
    FBookmarks->Clear();
  });
}

void TZvMultiGrid::InvertSelectedRows() {
  if (!MultiSelect()) return;
  TBracket bracket(this);
  auto body = [&] {
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || ds->IsEmpty()) return;
    const TBookmark keep = ds->Bookmark();
    std::vector<TBytes> marked;
    for (int i = 0; i < FBookmarks->Count(); ++i) marked.push_back(FBookmarks->GetItem(i));
    SelectAll();
    FBookmarks->DeleteItems(marked);
    ds->GotoBookmark(keep);
    fSelectedRowsChanged = true;
  };
  UnderWaitWindow(this, body);
}

void TZvMultiGrid::SetInfoGridPanel(TZvInfoGridPanel* Value) {
  fInfoGridPanel = Value;
  if (Value) {
    Value->SetMultiSelect(MultiSelect());
    Value->FreeNotification(this);
  }
  Invalidate();
}

void TZvMultiGrid::UpdateInfoGridPanel() {
  if (IsDestroying() || !fInfoGridPanel) return;
  TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!ds || !ds->Active()) return;
  fInfoGridPanel->SetAllCount(ds->RecordCount());
  fInfoGridPanel->SetActual(ds->RecNo());
  fInfoGridPanel->SetSelectedCount(FBookmarks->Count());
}

// ---------------------------------------------------------------------------
// Marks by identifier, over a data set of data items

namespace {

constexpr const char16_t* kUnmarkCaption = u"Odznačování záznamů";
constexpr const char16_t* kUnmarkText = u"Odznačování záznamů v gridu";
constexpr const char16_t* kUnmarkProgress = u"Odznačování záznamů v gridu: %s";

// The collection's items by identifier: one map per call, so that n
// identifiers among m rows cost O(m log m + n log m). Identifiers compare
// as the data items compare them, exactly.
std::map<UnicodeString, TZvDataItem*> ItemsByID(TZvDataDataSet* AData) {
  std::map<UnicodeString, TZvDataItem*> r;
  IRef<IZvDataItemList> items = AData->Collection()->GetAllItems();
  for (int i = 0; i < items->GetCount(); ++i) r.emplace(items->GetItem(i)->GetID(), items->GetItem(i));
  return r;
}

}  // namespace

TZvDataDataSet* TZvMultiGrid::DataItemDataSet() {
  return DataSource() ? dynamic_cast<TZvDataDataSet*>(DataSource()->DataSet()) : nullptr;
}

TZvDataItem* TZvMultiGrid::GetSelectedDataItem(int Index) {
  if (Index < 0 || Index >= FBookmarks->Count()) return nullptr;
  return dynamic_cast<TZvDataItem*>(CFxBookmark::BookmarkToObject(FBookmarks->GetItem(Index)));
}

int TZvMultiGrid::MarkByIDs(const std::vector<UnicodeString>* AIDs) {
  TZvDataDataSet* data = DataItemDataSet();
  TBracket bracket(this);
  UnderWaitWindow(this, [&] {
    // The marks are kept in bookmark order, which is not the collection's:
    // added one by one, each would be inserted in the middle of the list.
    // They are gathered and merged in once; the count shown is the one the
    // list will have.
    std::vector<TBytes> gathered;
    std::unordered_set<TZvDataItem*> added;
    const bool anyMarked = FBookmarks->Count() > 0;
    auto mark = [&](TZvDataItem* AItem) {
      TBytes b = AItem->AsDataBookmark();
      int at = 0;
      if (b.empty() || (anyMarked && FBookmarks->Find(b, at)) || !added.insert(AItem).second) return;
      gathered.push_back(std::move(b));
    };
    auto progress = [&] {
      ZvWaitWinChangeText(Format(kMarkProgress, {IntToStr(FBookmarks->Count() + int(added.size()))}));
    };
    IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
    if (!AIDs) {
      for (int i = 0; i < items->GetCount(); ++i) {
        if (i % 100 == 0) progress();
        mark(items->GetItem(i));
      }
    } else {
      const std::map<UnicodeString, TZvDataItem*> byID = ItemsByID(data);
      for (size_t j = 0; j < AIDs->size(); ++j) {
        if (j % 100 == 0) progress();
        auto it = byID.find((*AIDs)[j]);
        if (it != byID.end()) mark(it->second);
      }
    }
    FBookmarks->AddItems(std::move(gathered));
    fSelectedRowsChanged = true;
  });
  UpdateInfoGridPanel();
  return FBookmarks->Count();
}

int TZvMultiGrid::SelectRows(TZvParameters* AParams) {
  TZvDataDataSet* data = DataItemDataSet();
  if (!data || (AParams && AParams->Count() == 0)) return 0;
  std::vector<UnicodeString> ids;
  if (AParams)
    for (int i = 0; i < AParams->Count(); ++i) ids.push_back(AParams->GetParam(i)->GetAsString());
  if (data->OnFilterRecord()) return SelectRowsInCommonDataSet(false, AParams ? &ids : nullptr);
  return MarkByIDs(AParams ? &ids : nullptr);
}

int TZvMultiGrid::SelectRows(const UnicodeString& ARows) {
  if (!DataItemDataSet()) return 0;
  // Every identifier between the separators counts; empty items are skipped
  // (an empty item ends nothing).
  std::vector<UnicodeString> ids;
  size_t start = 0;
  while (start <= ARows.size()) {
    size_t end = ARows.find(u';', start);
    if (end == UnicodeString::npos) end = ARows.size();
    UnicodeString id = Trim(ARows.substr(start, end - start));
    if (!id.empty()) ids.push_back(id);
    start = end + 1;
  }
  return MarkByIDs(&ids);
}

int TZvMultiGrid::SelectRowsInCommonDataSet(bool AHow, const std::vector<UnicodeString>* AIDs) {
  TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!ds) return FBookmarks->Count();
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  ZvWaitWinStart(kMarkCaption, kMarkText, 0);
  {
    TZvScopeExit atEnd([&] { ZvWaitWinStop(100); });
    ControlsDisabled(ds, [&] {
      const TBookmark keep = ds->Bookmark();
      // As in marking by identifiers: the rows' marks are gathered during the
      // walk and go into the sorted list at its end, one merge and one pass,
      // not an insert or erase in its middle a row; the count shown is the
      // one the list will have.
      const bool byIDs = data && AIDs && !AIDs->empty();
      std::unordered_set<UnicodeString> wanted;
      if (byIDs) wanted.insert(AIDs->begin(), AIDs->end());
      std::vector<TBytes> add, drop;
      auto take = [&](TBytes ABookmark) {
        int at = 0;
        if (ABookmark.empty()) return;
        if (!FBookmarks->Find(ABookmark, at))
          add.push_back(std::move(ABookmark));
        else if (AHow)
          drop.push_back(std::move(ABookmark));
      };
      ds->First();
      int n = 0;
      while (!ds->Eof()) {
        if (byIDs && !AHow) {
          TZvDataItem* item = data->GetCurrentItem();
          if (wanted.count(item ? item->GetID() : UnicodeString())) take(ds->Bookmark().Bytes());
        } else {
          take(ds->Bookmark().Bytes());
        }
        ds->Next();
        if (++n % 100 == 0)
          ZvWaitWinChangeText(
              Format(kMarkProgress, {IntToStr(FBookmarks->Count() + int(add.size()) - int(drop.size()))}));
      }
      FBookmarks->DeleteItems(drop);
      FBookmarks->AddItems(std::move(add));
      ds->GotoBookmark(keep);
    });
  }
  return FBookmarks->Count();
}

int TZvMultiGrid::UnSelectRows(TZvParameters* AParams) {
  TZvDataDataSet* data = DataItemDataSet();
  if (!data || (AParams && AParams->Count() == 0)) return 0;
  TBracket bracket(this);
  if (!AParams) {
    FBookmarks->Clear();
    RepaintGrid();
    return 0;
  }
  ZvWaitWinStart(kUnmarkCaption, kUnmarkText, 0);
  {
    TZvScopeExit atEnd([&] {
      ZvWaitWinStop(100);
      RepaintGrid();
    });
    // As in marking: the marks to go are gathered and taken out in one pass
    // (each erased alone would move the rest of the list); the count shown
    // is the one the list will have.
    const std::map<UnicodeString, TZvDataItem*> byID = ItemsByID(data);
    std::vector<TBytes> gone;
    std::unordered_set<TZvDataItem*> unmarked;
    for (int j = 0; j < AParams->Count(); ++j) {
      auto it = byID.find(AParams->GetParam(j)->GetAsString());
      if (it != byID.end()) {
        TBytes b = it->second->AsDataBookmark();
        int at = 0;
        if (!b.empty() && FBookmarks->Find(b, at) && unmarked.insert(it->second).second) gone.push_back(std::move(b));
      }
      if (j % 100 == 0)
        ZvWaitWinChangeText(Format(kUnmarkProgress, {IntToStr(FBookmarks->Count() - int(unmarked.size()))}));
    }
    FBookmarks->DeleteItems(gone);
    fSelectedRowsChanged = true;
  }
  UpdateInfoGridPanel();
  return FBookmarks->Count();
}

void TZvMultiGrid::FillListFromSelectedRows(TStrings* AList, bool AUseRowSelect) {
  ZRL_ASSERT(AList);
  AList->Clear();
  TZvDataDataSet* data = DataItemDataSet();
  if (!data) return;
  for (int i = 0; i < FBookmarks->Count(); ++i)
    if (TZvDataItem* item = GetSelectedDataItem(i)) AList->Add(item->GetID());
  if (FBookmarks->Count() == 0 && AUseRowSelect)
    if (TZvDataItem* item = data->GetCurrentItem()) AList->Add(item->GetID());
}

void TZvMultiGrid::FillListFromSelectedRows(const IRef<IZvDataItemList>& AList, bool AUseRowSelect) {
  TZvDataDataSet* data = DataItemDataSet();
  if (!data || !AList) return;
  for (int i = 0; i < FBookmarks->Count(); ++i)
    if (TZvDataItem* item = GetSelectedDataItem(i)) AList->Add(item);
  if (FBookmarks->Count() == 0 && AUseRowSelect)
    if (TZvDataItem* item = data->GetCurrentItem()) AList->Add(item);
}

void TZvMultiGrid::FillStringsFromSelectedRows(TStrings* AList) {
  TZvDataDataSet* data = DataItemDataSet();
  if (!data || !AList) return;
  for (int i = 0; i < FBookmarks->Count(); ++i)
    if (TZvDataItem* item = GetSelectedDataItem(i)) AList->Add(item->GetID());
  if (FBookmarks->Count() == 0)
    if (TZvDataItem* item = data->GetCurrentItem()) AList->Add(item->GetID());
}

void TZvMultiGrid::FillSortedStringsFromSelectedRows(TStrings* AList) {
  TZvDataDataSet* data = DataItemDataSet();
  if (!data || !AList) return;
  if (FBookmarks->Count() == 0) {
    if (TZvDataItem* item = data->GetCurrentItem()) AList->Add(item->GetID());
    return;
  }
  IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
  int found = 0;
  for (int i = 0; i < items->GetCount() && found < FBookmarks->Count(); ++i) {
    int at = 0;
    if (FBookmarks->Find(items->GetItem(i)->AsDataBookmark(), at)) {
      AList->Add(items->GetItem(i)->GetID());
      ++found;
    }
  }
}
