// The multi-line grid's row marks: the change bracket, the keyboard range
// with its anchor, and the bulk operations under the wait window.
#include <algorithm>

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
  try {
    AProc();
  } catch (...) {
    ZvWaitWinStop(100);
    AGrid->RepaintGrid();
    throw;
  }
  ZvWaitWinStop(100);
  AGrid->RepaintGrid();
}

// Runs AProc with the data set's controls disabled, enabled again in every case.
template <class F>
void ControlsDisabled(TDataSet* ADataSet, F&& AProc) {
  ADataSet->DisableControls();
  try {
    AProc();
  } catch (...) {
    ADataSet->EnableControls();
    throw;
  }
  ADataSet->EnableControls();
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
    const bool keepAnchor = fLastShift == AShift && AShift == ssShift;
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

// ---------------------------------------------------------------------------
// Bulk operations

void TZvMultiGrid::SelectAll() {
  if (!MultiSelect()) return;
  TBracket bracket(this);
  auto body = [&] {
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || ds->IsEmpty()) return;
    const TDataSetNotifyEvent afterScroll = ds->AfterScroll;
    ds->AfterScroll = nullptr;
    try {
      ControlsDisabled(ds, [&] {
        const TBookmark keep = ds->Bookmark();
        ds->First();
        int n = 0;
        while (!ds->Eof()) {
          FBookmarks->AddItem(ds->Bookmark().Bytes());
          Progress(++n);
          ds->Next();
        }
        ds->GotoBookmark(keep);
      });
    } catch (...) {
      ds->AfterScroll = afterScroll;
      throw;
    }
    ds->AfterScroll = afterScroll;
    fSelectedRowsChanged = true;
  };
  UnderWaitWindow(this, body);
}

void TZvMultiGrid::UnselectAll() {
  if (!MultiSelect()) return;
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
    for (const TBytes& b : marked) FBookmarks->DeleteItem(b);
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
