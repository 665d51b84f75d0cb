// Marking rows of the framework grid: all of them, by IDs, inverted, and
// handing the marks out; over a framework data set by its collection,
// over any other by walking the rows.
#include <algorithm>
#include <unordered_set>

#include "iZRLScope.h"
#include "iZvPagingDataSet.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "Lists.h"
#include "iBusinessObjects.h"
#include "iGenericsCollectionsFactory.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "uError.h"
#include "uKeysDefinition.h"
#include "uParams.h"
#include "uValue.h"
#include "uWaitWin.h"
#include "uZvDBGrid.h"

namespace {
// The wait window of a marking walk, stopped on every way out.
class TMarkingWait {
 public:
  TMarkingWait(const char16_t* ACaption = SZvMarkingRecordsCaption, const char16_t* AText = SZvMarkingRecordsText,
               const char16_t* ACount = SZvMarkingRecordsCount)
      : fCount(ACount) {
    ZvWaitWinStart(ACaption, AText, 0);
  }
  ~TMarkingWait() { ZvWaitWinStop(100); }
  void Progress(int AIndex, int AMarked) {
    if (AIndex % 100 == 0) ZvWaitWinChangeText(Format(fCount, {IntToStr(AMarked)}));
  }

 private:
  const char16_t* fCount;
};

// Runs AWork inside a change bracket of the grid; the bracket closes (and
// reports) after the work, and closes without hiding the first failure
// when the work raises.
template <class F>
auto InChangeBracket(TZvDBGrid* AGrid, F AWork) {
  AGrid->BeginSelectedRowsChange();
  try {
    auto r = AWork();
    AGrid->EndSelectedRowsChange();
    return r;
  } catch (...) {
    try {
      AGrid->EndSelectedRowsChange();
    } catch (...) {
    }
    throw;
  }
}

// Runs AWork with the bookmark list's notifications held: one change
// notice and one repaint at the end instead of one per mark.
template <class F>
void InListUpdate(TBookmarkList* AList, F AWork) {
  AList->BeginUpdate();
  TZvScopeExit atEnd([&] { AList->EndUpdate(); });
  AWork();
}

std::vector<UnicodeString> SplitRows(const UnicodeString& ARows) {
  std::vector<UnicodeString> r;
  size_t start = 0;
  while (start <= ARows.size()) {
    size_t end = ARows.find(u';', start);
    if (end == UnicodeString::npos) end = ARows.size();
    UnicodeString part = ARows.substr(start, end - start);
    if (!part.empty()) r.push_back(part);
    start = end + 1;
  }
  return r;
}
}  // namespace

int TZvDBGrid::SelectRows(const UnicodeString& ARows) {
  TStringList list;
  for (const UnicodeString& id : SplitRows(ARows)) list.Add(id);
  return SelectRows(&list);
}

int TZvDBGrid::SelectRows(TStrings* ARows) {
  TProfilerScope scope(this, u"SelectRows");
  TDataSet* ds = LinkedDataSet();
  if (!ds) return 0;
  if (IsDataSetSequenced()) return SelectRowsSequenced(ARows);
  if (auto* selector = SupportsPtr<IZvDataSetRowSelector>(ds))
    return InChangeBracket(this, [&] {
      TMarkingWait wait;
      ds->DisableControls();
      const TBookmark kept = ds->Bookmark();
      {
        TZvScopeExit atEnd([&] { ds->EnableControls(); });
        std::vector<UnicodeString> ids;
        for (int i = 0; ARows && i < ARows->Count(); ++i) ids.push_back(ARows->Strings(i));
        selector->SelectRows(SelectedRows(), ids);
        if (!kept.Empty() && ds->Bookmark().Bytes() != kept.Bytes()) ds->GotoBookmark(kept);
      }
      return SelectedRows()->Count();
    });
  return SelectRowsInCommonDataSet(hsAll, ARows);
}

int TZvDBGrid::SelectRowsSequenced(TStrings* ARows) {
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data || data->OnFilterRecord()) return SelectRowsInCommonDataSet(hsAll, ARows);
  const int marked = InChangeBracket(this, [&] {
    TMarkingWait wait;
    IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
    TBookmarkList* marks = SelectedRows();
    if (!ARows || ARows->Count() == 0) {
      InListUpdate(marks, [&] {
        for (int i = 0; i < items->GetCount(); ++i) {
          wait.Progress(i, marks->Count());
          marks->SetSelected(items->GetItem(i)->AsDataBookmark(), true);
        }
      });
      return marks->Count();
    }
    // Each row's ID looked up among the wanted ones: one pass over the rows.
    std::unordered_set<UnicodeString> wanted;
    for (int i = 0; i < ARows->Count(); ++i) wanted.insert(ARows->Strings(i));
    InListUpdate(marks, [&] {
      for (int i = 0; i < items->GetCount(); ++i) {
        wait.Progress(i, marks->Count());
        TZvDataItem* item = items->GetItem(i);
        if (wanted.count(item->GetID())) marks->SetSelected(item->AsDataBookmark(), true);
      }
    });
    return marks->Count();
  });
  Invalidate();
  return marked;
}

int TZvDBGrid::SelectRowsInCommonDataSet(TZvHowSelect AHow, TStrings* AList) {
  TProfilerScope scope(this, u"SelectRowsInCommonDataSet");
  TDataSet* ds = LinkedDataSet();
  if (!ds) return 0;
  TMarkingWait wait;
  ds->DisableControls();
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  const bool byIDs = data && AList && AList->Count() > 0;
  std::unordered_set<UnicodeString> wanted;
  for (int i = 0; byIDs && i < AList->Count(); ++i) wanted.insert(AList->Strings(i));
  const TBookmark kept = ds->Bookmark();
  TBookmarkList* marks = SelectedRows();
  try {
    InChangeBracket(this, [&] {
      int row = 0;
      InListUpdate(marks, [&] {
        for (ds->First(); !ds->Eof(); ds->Next()) {
          const TBytes b = ds->Bookmark().Bytes();
          if (AHow == hsInverse) {
            marks->SetSelected(b, !marks->Contains(b));
          } else if (!marks->Contains(b)) {
            TZvDataItem* item = byIDs ? data->CurrentItem() : nullptr;
            if (!byIDs || (item && wanted.count(item->GetID()))) marks->SetSelected(b, true);
          }
          ++row;
          if (row % 100 == 0) ZvWaitWinChangeText(Format(SZvMarkingRecordsCount, {IntToStr(marks->Count())}));
        }
        // Every row marked, and more marks than rows: a mark kept of a row
        // gone (which a memory table still calls valid) goes, or it would
        // count as one more.
        if (AHow != hsInverse && !byIDs && marks->Count() > row) {
          const std::vector<TBytes> all = marks->ToArray();
          for (const TBytes& b : all) {
            const TBookmark mark(b);
            bool there = ds->BookmarkValid(mark);
            if (there) {
              ds->GotoBookmark(mark);
              there = ds->CompareBookmarks(ds->Bookmark(), mark) == 0;
            }
            if (!there) marks->SetSelected(b, false);
          }
        }
      });
      if (!kept.Empty() && ds->BookmarkValid(kept)) {
        if (ds->Bookmark().Bytes() != kept.Bytes()) ds->GotoBookmark(kept);
      } else {
        ds->First();
      }
      return 0;
    });
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
  return marks->Count();
}

void TZvDBGrid::SelectAll() { SelectRowsFromParams(nullptr); }

int TZvDBGrid::UnselectAll() { return UnSelectRows(nullptr); }

int TZvDBGrid::SelectRowsFromParams(TZvParameters* AParams) {
  TStringList ids;
  if (AParams) {
    if (AParams->Count() == 0) return 0;
    if (CfxBusinessKeyTyped::KeyDataTypeFromDataType(AParams->GetParam(0)->GetDataType()) != ktString)
      throw ZvError(1, SZvSelectingOnlyByIDs, esSerious);
    ZvParametersValuesToStrings(AParams, &ids);
  }
  return SelectRows(&ids);
}

int TZvDBGrid::UnSelectRows(TZvParameters* AParams) {
  TDataSet* ds = LinkedDataSet();
  if (!ds) return 0;
  if (AParams) return AParams->Count() == 0 ? 0 : UnSelectRowsByParams(AParams);
  if (dynamic_cast<TZvDataDataSet*>(ds)) {
    InChangeBracket(this, [&] {
      SelectedRows()->Clear();
      return 0;
    });
    Invalidate();
    return SelectedRows()->Count();
  }
  const int removed = SelectedRows()->Count();
  SelectedRows()->Clear();
  return removed;
}

int TZvDBGrid::UnSelectRowsByParams(TZvParameters* AParams) {
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) throw EInvalidCast(u"Invalid class typecast");
  TBookmarkList* marks = SelectedRows();
  if (IsDataSetSequenced()) {
    const int marked = InChangeBracket(this, [&] {
      TMarkingWait wait(SZvUnmarkingRecordsCaption, SZvUnmarkingRecordsText, SZvUnmarkingRecordsCount);
      // The collection's IDs sorted once; each parameter found by binary
      // search in the parameter's own comparison.
      IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
      std::vector<std::pair<UnicodeString, TZvDataItem*>> byID;
      byID.reserve(items->GetCount());
      for (int i = 0; i < items->GetCount(); ++i) byID.emplace_back(items->GetItem(i)->GetID(), items->GetItem(i));
      std::sort(byID.begin(), byID.end(), [](const auto& a, const auto& b) {
        return CfxBusinessKeyTyped::Compare(dtString, a.first, b.first) < 0;
      });
      InListUpdate(marks, [&] {
        for (int i = 0; i < AParams->Count(); ++i) {
          wait.Progress(i, marks->Count());
          TZvParameter* p = AParams->GetParam(i);
          auto it = std::lower_bound(byID.begin(), byID.end(), p, [](const auto& e, TZvParameter* v) {
            return CfxBusinessKeyTyped::CompareParameterWithString(v, e.first) > 0;
          });
          for (; it != byID.end() && CfxBusinessKeyTyped::CompareParameterWithString(p, it->first) == 0; ++it)
            marks->SetSelected(it->second->AsDataBookmark(), false);
        }
      });
      return marks->Count();
    });
    Invalidate();
    return marked;
  }
  return InChangeBracket(this, [&] {
    TMarkingWait wait(SZvUnmarkingRecordsCaption, SZvUnmarkingRecordsText, SZvUnmarkingRecordsCount);
    TStringList ids;
    ZvParametersValuesToStrings(AParams, &ids);
    ids.SetSorted(true);
    data->DisableControls();
    const TBookmark kept = data->Bookmark();
    {
      TZvScopeExit atEnd([&] { data->EnableControls(); });
      InListUpdate(marks, [&] {
        const std::vector<TBytes> snapshot = marks->ToArray();
        int index = 0;
        for (const TBytes& b : snapshot) {
          wait.Progress(index++, marks->Count());
          int at;
          if (ids.Find(GetID(b), at)) marks->SetSelected(b, false);
        }
      });
      if (!kept.Empty() && data->Bookmark().Bytes() != kept.Bytes()) data->GotoBookmark(kept);
    }
    return marks->Count();
  });
}

void TZvDBGrid::InvertSelectedRows() {
  TProfilerScope scope(this, u"InvertSelectedRows");
  TDataSet* ds = LinkedDataSet();
  if (!ds) return;
  if (!IsDataSetSequenced())
    if (auto* selector = SupportsPtr<IZvDataSetRowSelector>(ds)) {
      InChangeBracket(this, [&] {
        TMarkingWait wait;
        selector->InvertSelection(SelectedRows());
        return 0;
      });
      return;
    }
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  if (data && !data->OnFilterRecord() && IsDataSetSequenced()) {
    // The collection's items toggled directly: walking the data set's rows
    // would read every record.
    InChangeBracket(this, [&] {
      TMarkingWait wait;
      IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
      TBookmarkList* marks = SelectedRows();
      InListUpdate(marks, [&] {
        for (int i = 0; i < items->GetCount(); ++i) {
          wait.Progress(i, marks->Count());
          const TBytes b = items->GetItem(i)->AsDataBookmark();
          marks->SetSelected(b, !marks->Contains(b));
        }
      });
      return 0;
    });
    Invalidate();
    return;
  }
  SelectRowsInCommonDataSet(hsInverse, nullptr);
}

void TZvDBGrid::CheckNotPaging(const char16_t* AOperation) {
  if (SupportsPtr<IZvPagingDataSet>(LinkedDataSet()))
    throw ENotSupportedException(Format(SZvNotOnPagingDataSet, {UnicodeString(AOperation)}));
}

TZvDataItem* TZvDBGrid::DataItem(const TBytes& ABookmark) {
  TDataSet* ds = LinkedDataSet();
  if (SupportsPtr<IZvPagingDataSet>(ds)) throw ZvError(1, SZvDataItemNotOnPagingDataSet, esSerious);
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  // Resolved through the data set, so a stale bookmark is nil rather than
  // a dangling item.
  if (!data || ABookmark.size() != 8 || !data->Collection() || !data->Collection()->Exists(ABookmark)) return nullptr;
  TZvDataItem* item = nullptr;
  data->Collection()->GetDataItemByBookmark(ABookmark, item);
  return item;
}

UnicodeString TZvDBGrid::GetID(const TBytes& ABookmark) {
  if (auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(LinkedDataSet()))
    return objects->BookmarkToID(TBookmark(ABookmark));
  TZvDataItem* item = DataItem(ABookmark);
  return item ? item->GetID() : UnicodeString();
}

std::vector<TBytes> TZvDBGrid::MarksInDataOrder() {
  TDataSet* ds = LinkedDataSet();
  if (dynamic_cast<TZvDataDataSet*>(ds)) return GetSortedSelectedRows();
  std::vector<TBytes> marks = SelectedRows()->ToArray();
  std::sort(marks.begin(), marks.end(), [ds](const TBytes& a, const TBytes& b) {
    return ds->CompareBookmarks(TBookmark(a), TBookmark(b)) < 0;
  });
  return marks;
}

void TZvDBGrid::FillListFromCurrentRow(const IRef<IZvDataItemList>& AList) {
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) return;
  CheckNotPaging(u"FillListFromCurrentRow");
  AList->Clear();
  if (TZvDataItem* item = data->CurrentItem()) AList->Add(item);
}

void TZvDBGrid::FillListFromCurrentRow(TStrings* AList) {
  ZRL_ASSERT(AList);
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) return;
  CheckNotPaging(u"FillListFromCurrentRow");
  AList->Clear();
  if (TZvDataItem* item = data->CurrentItem()) AList->Add(item->GetID());
}

void TZvDBGrid::FillListFromSelectedRows(const IRef<IZvDataItemList>& AList, bool AUseRowSelect) {
  TProfilerScope scope(this, u"FillListFromSelectedRows.IZvList");
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) return;
  CheckNotPaging(u"FillListFromSelectedRows");
  AList->Clear();
  if (SelectedRows()->Count() == 0) {
    if (AUseRowSelect)
      if (TZvDataItem* item = data->CurrentItem()) AList->Add(item);
    return;
  }
  for (const TBytes& b : SelectedRows()->ToArray())
    if (TZvDataItem* item = DataItem(b)) AList->Add(item);
}

void TZvDBGrid::FillListFromSelectedRows(TStrings* AList, bool AUseRowSelect) {
  TProfilerScope scope(this, u"FillListFromSelectedRows.TStrings");
  ZRL_ASSERT(AList);
  AList->Clear();
  TDataSet* ds = LinkedDataSet();
  if (!dynamic_cast<TZvDataDataSet*>(ds)) return;
  if (SelectedRows()->Count() == 0) {
    if (AUseRowSelect && ds->BookmarkValid(ds->Bookmark())) AList->Add(GetID(ds->Bookmark().Bytes()));
    return;
  }
  for (const TBytes& b : SelectedRows()->ToArray()) AList->Add(GetID(b));
}

void TZvDBGrid::FillSortedListFromSelectedRows(const IRef<IZvDataItemList>& AList) {
  TProfilerScope scope(this, u"FillSortedListFromSelectedRows");
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) return;
  CheckNotPaging(u"FillSortedListFromSelectedRows");
  AList->Clear();
  TBookmarkList* marks = SelectedRows();
  if (marks->Count() == 0) {
    if (TZvDataItem* item = data->CurrentItem()) AList->Add(item);
    return;
  }
  IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
  for (int i = 0; i < items->GetCount() && AList->GetCount() < marks->Count(); ++i)
    if (marks->Contains(items->GetItem(i)->AsDataBookmark())) AList->Add(items->GetItem(i));
}

void TZvDBGrid::FillSortedListFromSelectedRows(TStrings* AList) {
  ZRL_ASSERT(AList);
  AList->Clear();
  IRef<IZvDataItemList> items = CFxDataItemListFactory::New();
  FillSortedListFromSelectedRows(items);
  for (int i = 0; i < items->GetCount(); ++i) AList->Add(items->GetItem(i)->GetID());
}

void TZvDBGrid::FillStringFromSelectedRows(UnicodeString& AString, bool AUseRowSelect) {
  TProfilerScope scope(this, u"FillStringFromSelectedRows");
  if (!dynamic_cast<TZvDataDataSet*>(LinkedDataSet())) return;
  TStringList ids;
  FillListFromSelectedRows(&ids, AUseRowSelect);
  AString.clear();
  for (int i = 0; i < ids.Count(); ++i) {
    if (i > 0) AString += u";";
    AString += ids.Strings(i);
  }
}

bool TZvDBGrid::GotoBookmarkBeside(bool ANext) {
  TDataSet* ds = LinkedDataSet();
  if (!ds || !ds->Active() || SelectedRows()->Count() == 0) return false;
  const TBytes current = ds->Bookmark().Bytes();
  const std::vector<TBytes> marks = MarksInDataOrder();
  const TBytes* target = nullptr;
  if (ANext) {
    for (const TBytes& b : marks)
      if (ds->BookmarkValid(TBookmark(b)) && ds->CompareBookmarks(TBookmark(b), TBookmark(current)) > 0) {
        target = &b;
        break;
      }
  } else {
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
      if (ds->BookmarkValid(TBookmark(*it)) && ds->CompareBookmarks(TBookmark(*it), TBookmark(current)) < 0) {
        target = &*it;
        break;
      }
  }
  if (!target) return false;
  ds->GotoBookmark(TBookmark(*target));
  RefreshInfoGridPanel();
  return true;
}

bool TZvDBGrid::GotoNextBookmark() { return GotoBookmarkBeside(true); }

bool TZvDBGrid::GotoPrevBookmark() { return GotoBookmarkBeside(false); }

// ---------------------------------------------------------------------------
// The further hand-out forms

std::vector<UnicodeString> TZvDBGrid::SelectedIDs(bool AUseRowSelect) {
  std::vector<UnicodeString> ids;
  TDataSet* ds = LinkedDataSet();
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  if (!data) return ids;
  TBookmarkList* marks = SelectedRows();
  if (IsDataSetSequenced()) {
    // The items' IDs, as the item forms hand them out.
    if (marks->Count() == 0) {
      if (AUseRowSelect)
        if (TZvDataItem* item = data->CurrentItem()) ids.push_back(item->GetID());
      return ids;
    }
    for (const TBytes& b : std::vector<TBytes>(marks->ToArray()))
      if (TZvDataItem* item = DataItem(b)) ids.push_back(item->GetID());
    return ids;
  }
  if (marks->Count() == 0) {
    if (AUseRowSelect && ds->BookmarkValid(ds->Bookmark())) ids.push_back(GetID(ds->Bookmark().Bytes()));
    return ids;
  }
  for (const TBytes& b : std::vector<TBytes>(marks->ToArray())) ids.push_back(GetID(b));
  return ids;
}

void TZvDBGrid::FillListFromCurrentRow(const IRef<IZvList<UnicodeString>>& AList) {
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) return;
  AList->Clear();
  if (TZvDataItem* item = data->CurrentItem()) AList->Add(item->GetID());
}

void TZvDBGrid::FillListFromSelectedRows(TList* AList, bool AUseRowSelect) {
  ZRL_ASSERT(AList);
  AList->Clear();
  IRef<IZvDataItemList> items = CFxDataItemListFactory::New();
  FillListFromSelectedRows(items, AUseRowSelect);
  for (int i = 0; i < items->GetCount(); ++i) AList->Add(items->GetItem(i));
}

void TZvDBGrid::FillListFromSelectedRows(const IRef<IZvList<UnicodeString>>& AList, bool AUseRowSelect) {
  if (!dynamic_cast<TZvDataDataSet*>(LinkedDataSet())) return;
  AList->Clear();
  for (const UnicodeString& id : SelectedIDs(AUseRowSelect)) AList->Add(id);
}

void TZvDBGrid::FillListFromSelectedRows(const IRef<IZvHashSet<UnicodeString>>& AList, bool AUseRowSelect) {
  if (!dynamic_cast<TZvDataDataSet*>(LinkedDataSet())) return;
  AList->Clear();
  for (const UnicodeString& id : SelectedIDs(AUseRowSelect)) AList->Add(id);
}

void TZvDBGrid::FillListFromSelectedRows(const IRef<IZvListOfMonikers>& AList, bool AUseRowSelect) {
  ZRL_ASSERT(AList);
  AList->Clear();
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(LinkedDataSet());
  if (!objects) return;
  TBookmarkList* marks = SelectedRows();
  if (marks->Count() == 0) {
    if (AUseRowSelect && objects->BookmarkValid(objects->Bookmark()))
      AList->Add(objects->GetMonikerById(GetID(objects->Bookmark().Bytes())));
    return;
  }
  for (const TBytes& b : std::vector<TBytes>(marks->ToArray())) AList->Add(objects->GetMonikerById(GetID(b)));
}

void TZvDBGrid::FillListFromSelectedRows(const IRef<IZvBookmarkList>& AList, bool AUseRowSelect) {
  ZRL_ASSERT(AList);
  AList->Clear();
  TBookmarkList* marks = SelectedRows();
  if (marks->Count() == 0) {
    TDataSet* ds = LinkedDataSet();
    if (AUseRowSelect && ds && ds->Active() && !ds->Bookmark().Empty()) AList->Add(ds->Bookmark());
    return;
  }
  for (const TBytes& b : std::vector<TBytes>(marks->ToArray())) AList->Add(TBookmark(b));
}

void TZvDBGrid::FillSortedListFromSelectedRows(TList* AList) {
  ZRL_ASSERT(AList);
  AList->Clear();
  IRef<IZvDataItemList> items = CFxDataItemListFactory::New();
  FillSortedListFromSelectedRows(items);
  for (int i = 0; i < items->GetCount(); ++i) AList->Add(items->GetItem(i));
}

void TZvDBGrid::FillSortedListFromSelectedRows(const IRef<IZvBookmarkList>& AList) {
  ZRL_ASSERT(AList);
  AList->Clear();
  TDataSet* ds = LinkedDataSet();
  if (!ds || !ds->Active()) return;
  TBookmarkList* marks = SelectedRows();
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  if (marks->Count() == 0) {
    const bool hasRow = data ? data->CurrentItem() != nullptr : ds->RecordCount() != 0;
    if (hasRow && !ds->Bookmark().Empty()) AList->Add(ds->Bookmark());
    return;
  }
  if (data || !IsDataSetSequenced()) {
    for (const TBytes& b : MarksInDataOrder()) AList->Add(TBookmark(b));
    return;
  }
  // Another data set walked from its first row; the user's row is kept.
  ds->DisableControls();
  const TBookmark kept = ds->Bookmark();
  TZvScopeExit atEnd([&] { ds->EnableControls(); });
  for (ds->First(); !ds->Eof() && AList->GetCount() < marks->Count(); ds->Next()) {
    const TBookmark b = ds->Bookmark();
    if (marks->Contains(b.Bytes())) AList->Add(b);
  }
  if (!kept.Empty() && ds->BookmarkValid(kept)) ds->GotoBookmark(kept);
}

void TZvDBGrid::FillSortedStringsFromSelectedRows(TStrings* AList) {
  TProfilerScope scope(this, u"FillSortedStringsFromSelectedRows");
  ZRL_ASSERT(AList);
  AList->Clear();
  auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
  if (!data) return;
  TBookmarkList* marks = SelectedRows();
  if (marks->Count() == 0) {
    if (TZvDataItem* item = data->CurrentItem()) AList->Add(item->GetID());
    return;
  }
  if (IsDataSetSequenced()) {
    IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
    for (int i = 0; i < items->GetCount() && AList->Count() < marks->Count(); ++i)
      if (marks->Contains(items->GetItem(i)->AsDataBookmark())) AList->Add(items->GetItem(i)->GetID());
    return;
  }
  for (const TBytes& b : data->SortBookmarkList(marks->ToArray())) AList->Add(GetID(b));
}

void TZvDBGrid::FillSortedListFromSelectedRows(const IRef<IZvList<UnicodeString>>& AList) {
  AList->Clear();
  TStringList ids;
  FillSortedStringsFromSelectedRows(&ids);
  for (int i = 0; i < ids.Count(); ++i) AList->Add(ids.Strings(i));
}

void TZvDBGrid::FillSortedListFromSelectedRows(const IRef<IZvListOfMonikers>& AList) {
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(LinkedDataSet());
  if (!objects) return;
  TStringList ids;
  FillSortedStringsFromSelectedRows(&ids);
  for (int i = 0; i < ids.Count(); ++i) AList->Add(objects->GetMonikerById(ids.Strings(i)));
}

IRef<IZvValueList> TZvDBGrid::GetSelectedIDs() {
  IRef<IZvValueList> r = ZvCreateValueList();
  IRef<IZvDataItemList> items = CFxDataItemListFactory::New();
  FillListFromSelectedRows(items, true);
  for (int i = 0; i < items->GetCount(); ++i) r->Add(items->GetItem(i)->GetID());
  return r;
}

void TZvDBGrid::SelectedToParam(TZvParameter* AParam) {
  ZRL_ASSERT(AParam);
  for (const TBytes& b : std::vector<TBytes>(SelectedRows()->ToArray()))
    AParam->NewFromDataType(dtString, u"")->SetAsString(GetID(b));
}

IRef<IZvDataItemList> TZvDBGrid::GetSelectedOrCurrentRows(bool AActiveDetail) {
  IRef<IZvDataItemList> r = CFxDataItemListFactory::New();
  if (AActiveDetail || SelectedRows()->Count() == 0)
    FillListFromCurrentRow(r);
  else
    FillSortedListFromSelectedRows(r);
  return r;
}
