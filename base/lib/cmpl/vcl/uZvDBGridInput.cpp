// The framework grid's keys and mouse: the key table of both variants, the
// Shift and Ctrl+Shift selections they drive, the hot title cell, sorting
// by a click on a title, the sort markers, deleting the current or the
// marked rows, the find dialog and the column operations by field name.
#include <cstdlib>

#include "Forms.h"
#include "Themes.h"
#include "WinApi.h"
#include "fConfirm.h"
#include "iBusinessObjects.h"
#include "iBusinessStructure.h"
#include "iGridFindDialog.h"
#include "iObjectSpaces.h"
#include "iZRLDataSetSorter.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uFunc.h"
#include "uMixFunc.h"
#include "uWaitWin.h"
#include "uZRLDataSetSorter.h"
#include "uZvDBGrid.h"

namespace {
// KeyDownVariant matches the whole shift state against these values, so a combination with no case
// of its own, such as Ctrl+Shift+Alt, goes to the default branch and is passed on.
constexpr TShiftState kNone = 0, kShift = ssShift, kCtrl = ssCtrl, kAlt = ssAlt;
constexpr TShiftState kCtrlAlt = ssCtrl | ssAlt, kCtrlShift = ssCtrl | ssShift;
// Virtual key codes of letters equal the code of the capital letter: 65 is A, 70 is F.
constexpr uint16_t kKeyA = 65, kKeyF = 70;

constexpr const char16_t* kDeleteCaption = u"Mazání";
constexpr const char16_t* kDeleteWaitText = u"Okamžik, prosím";
constexpr const char16_t* kDeleteCurrentQuestion = u"Opravdu chcete vymazat aktuální záznam?";
constexpr const char16_t* kBulkDeleteResultCaption = u"Hromadné mazání - výsledek";
constexpr const char16_t* kBulkDeleteResultText = u"Počet smazaných záznamů: %0:s";
constexpr const char16_t* kDeleteAnywayQuestion = u"Chcete záznam přesto smazat?";
constexpr const char16_t* kSortInfoCaption = u"Informační sdělení";
constexpr const char16_t* kCannotSortText = u"Za \"%s\" nelze momentálně třídit.";

// The width of a title's sort-marker strip.
constexpr int kSortMarkerStrip = 10;

// Runs the closing steps of a failed operation without letting one of them
// hide the failure that is travelling.
template <class F>
void Quietly(F AStep) {
  try {
    AStep();
  } catch (...) {
  }
}

// The index of a framework data set's item in its collection; the record
// number (the collection's order is the data set's) is tried first.
int CollectionIndexOf(TZvDataDataSet* AData, TZvDataItem* AItem, int ARecNoHint) {
  // Returns -1 when there is no item or no collection. Record numbers count from 1 and collection
  // indexes from 0, so a hint of 5 is checked at index 4; a hint that is out of range or out of
  // date only costs the search through IndexOf.
  IRef<IZvCustomDataCollection> collection = AData->Collection();
  if (!AItem || !collection) return -1;
  if (ARecNoHint >= 1 && ARecNoHint <= collection->GetCount() && collection->GetItem(ARecNoHint - 1) == AItem)
    return ARecNoHint - 1;
  return collection->IndexOf(AItem);
}
}  // namespace

// ---------------------------------------------------------------------------
// Keys

void TZvDBGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TProfilerScope scope(this, u"KeyDown");
  // The handler runs first, even when no data is active, and gets Key by reference: whatever it
  // leaves there is what the rest of the method works with.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (!DataLink()->Active()) return;
  // A key refused here goes neither to the key table nor to the base.
  if (!CanGridAcceptKey(Key, Shift)) return;
  const bool passOn = IsDataSetSequenced() ? KeyDownSequenced(Key, Shift) : KeyDownNotSequenced(Key, Shift);
  if (!passOn) return;
  // The base would insert or delete with these.
  if (Key == VK_INSERT && (Shift & ssShift) && (Shift & ssAlt)) return;
  // Both combinations get this far because KeyDownVariant returns true for them: Shift+Alt has no
  // case there, and the Ctrl+Shift case knows no Delete.
  if (Key == VK_DELETE && (Shift & ssShift) && (Shift & ssCtrl)) return;
  // OnKeyDown has fired already; the base would fire it again.
  TKeyEvent handler = OnKeyDown;
  OnKeyDown = nullptr;
  // The handler is put back on every way out, also when the base throws; otherwise the grid would
  // stay deaf to its OnKeyDown.
  TZvScopeExit atEnd([&] { OnKeyDown = handler; });
  TZCLDBGrid::KeyDown(Key, Shift);
}

bool TZvDBGrid::KeyDownSequenced(uint16_t& AKey, TShiftState AShift) { return KeyDownVariant(AKey, AShift, true); }

bool TZvDBGrid::KeyDownNotSequenced(uint16_t& AKey, TShiftState AShift) {
  return KeyDownVariant(AKey, AShift, false);
}

// Decides whether Left and Right scroll the grid sideways; without row selection KeyDownVariant
// passes them on to the base.
bool TZvDBGrid::RowSelect() { return Options().Contains(dgRowSelect) || RowHighlight(); }

// The result tells KeyDown what becomes of the key: true passes it on to the base, false means it
// is spent. ASequenced only chooses the way rows are moved and marked, by record number or by
// stepping; which key does what is the same for both.
bool TZvDBGrid::KeyDownVariant(uint16_t& AKey, TShiftState AShift, bool ASequenced) {
  TDataSet* ds = LinkedDataSet();
  if (!ds) return true;
  const int page = VisibleRowCount();
  // A marking move: the sequenced form and the other one.
  auto mark = [&](int ASeqDelta, int ADelta, int AMode, bool ARange) {
    if (ASequenced)
      MoveAndMarkRowsSequenced(true, ASeqDelta, AMode, ARange, AShift);
    else
      MoveAndMarkRows(ADelta, AMode, AShift);
  };
  // Returns false for a key it does not handle, so that the caller can go on to test the arrows.
  auto markLong = [&](int AMode) {
    const int count = ds->RecordCount();
    switch (AKey) {
      case VK_PRIOR: mark(-page, -page, AMode, true); break;
      case VK_NEXT: mark(page, page, AMode, true); break;
      case VK_END: mark(count, 2147483647, AMode, true); break;
      // The count is -2147483647 and not the smallest int, so that std::abs in MarkRowsWhileMoving
      // can still represent its value.
      case VK_HOME: mark(-count, -2147483647, AMode, true); break;
      default: return false;
    }
    Invalidate();
    return true;
  };
  switch (AShift) {
    case kCtrlAlt:
      if (AKey != VK_INSERT) return true;
      // Rows the data set cannot change get no new one: the key is only
      // spent, as the base's Insert key is.
      if (!ReadOnly() && ds->CanModify()) ds->Append();
      // Insert with Ctrl+Alt appends at the end, whereas Insert with Alt alone puts the new row in
      // at the current position.
      return false;
    case kCtrl:
      switch (AKey) {
        case VK_LEFT:
        case VK_RIGHT:
          if (!RowSelect()) return true;
          Perform(WM_HSCROLL, AKey == VK_LEFT ? SB_PAGELEFT : SB_PAGERIGHT, 0);
          return false;
        case VK_INSERT:
        case kKeyA:
          if (MultiSelect()) SelectAll();
          return false;
        case VK_DELETE:
          if (MultiSelect()) UnselectAll();
          return false;
        case kKeyF:
          if (!ds->IsEmpty()) FindValueInGrid();
          return true;
        default: return true;
      }
    case kAlt:
      switch (AKey) {
        case VK_UP: GotoPrevBookmark(); return false;
        case VK_DOWN: GotoNextBookmark(); return false;
        case VK_INSERT:
          if (!ReadOnly() && ds->CanModify()) ds->Insert();
          return false;
        case VK_DELETE:
          if (!ReadOnly()) DoDelete();
          return false;
        default: return true;
      }
    case kShift:
      // Shift uses mode 2: the range follows the cursor and shrinks again when the user turns
      // back.
      if (markLong(2)) return false;
      if (AKey == VK_UP || AKey == VK_DOWN) {
        const int d = AKey == VK_UP ? -1 : 1;
        mark(d, d, 2, true);
        return false;
      }
      return true;
    case kCtrlShift:
      if (markLong(1)) return false;
      if (AKey == VK_UP || AKey == VK_DOWN) {
        const int d = AKey == VK_UP ? -1 : 1;
        // Without a range only the row being left is toggled, by the code that sets the new
        // anchor; the row arrived at keeps its mark. Page, Home and End go through markLong with a
        // range instead.
        mark(d, d, 1, false);
        return false;
      }
      if (AKey == kKeyA) {
        if (MultiSelect()) UnselectAll();
        return false;
      }
      return true;
    case kNone:
      switch (AKey) {
        case VK_PRIOR:
        case VK_NEXT: {
          const int d = AKey == VK_PRIOR ? -page : page;
          // Mode 0 with ASelect false moves only; no mark changes.
          if (ASequenced)
            MoveAndMarkRowsSequenced(false, d, 0, false, AShift);
          else
            MoveRows(d, 0);
          return false;
        }
        case VK_END:
        case VK_HOME:
          if (ASequenced)
            MoveAndMarkRowsSequenced(false, AKey == VK_END ? ds->RecordCount() : -ds->RecordCount(), 0, false, AShift);
          else
            MoveRows(0, AKey == VK_END ? 2 : 1);
          return false;
        case VK_UP: MoveUp(AShift); return false;
        case VK_DOWN: MoveDown(AShift); return false;
        case VK_LEFT:
        case VK_RIGHT:
          if (!RowSelect()) return true;
          Perform(WM_HSCROLL, AKey == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
          return false;
        case VK_INSERT:
          // Toggles the current row's mark and goes one row down.
          if (MultiSelect()) {
            // The toggle happens before the step. On the last row the step is cut to nothing, but
            // the mark still changes.
            if (ASequenced)
              MoveAndMarkRowsSequenced(true, 1, 1, false, AShift);
            else
              MoveAndMarkRows(1, 1, AShift);
          }
          return false;
        default: return true;
      }
    default: return true;
  }
}

bool TZvDBGrid::CanGridAcceptKey(uint16_t Key, TShiftState Shift) {
  bool result = TZCLDBGrid::CanGridAcceptKey(Key, Shift);
  // The handler gets the base's verdict by reference and has the last word: it can refuse an
  // accepted key as well as allow a refused one.
  if (OnAcceptKey) OnAcceptKey(Key, Shift, result);
  return result;
}

void TZvDBGrid::MoveUp(TShiftState AShift) {
  TDataSet* ds = LinkedDataSet();
  // The untouched row appended at the end goes again.
  if (ds->State() == dsInsert && !ds->Modified() && ds->Eof() && !DataLink()->IsModified()) {
    ds->Cancel();
    return;
  }
  if (IsDataSetSequenced())
    MoveAndMarkRowsSequenced(false, -1, 0, false, AShift);
  else
    MoveRows(-1, 0);
}

void TZvDBGrid::MoveDown(TShiftState AShift) {
  TDataSet* ds = LinkedDataSet();
  const bool emptyInsert = ds->State() == dsInsert && !ds->Modified() && !DataLink()->IsModified();
  // Three cases follow. A normal row is left by one step down. An untouched new row in the middle
  // is cancelled without a step, since the row below takes its place. An untouched one at the end
  // is left alone, and the state test further down keeps a second one from being appended.
  if (!emptyInsert) {
    if (IsDataSetSequenced())
      MoveAndMarkRowsSequenced(false, 1, 0, false, AShift);
    else
      MoveRows(1, 0);
  } else if (!ds->Eof()) {
    ds->Cancel();
  }
  // Past the last row a new one is appended; an untouched appended row
  // stays the only one (appending again would post it empty).
  if (ds->Eof() && ds->State() != dsInsert && ds->CanModify() && !ReadOnly() && Options().Contains(dgEditing))
    ds->Append();
}

// ---------------------------------------------------------------------------
// Moves and the Shift selection

void TZvDBGrid::EndMoveUpdate() {
  EndUpdate();
  // Pending painting is done at once, but only when the outermost lock is gone; a nested call
  // leaves that to its caller. The handle test keeps Update away from a grid that has no window
  // yet.
  if (UpdateLock() == 0 && HandleAllocated()) Update();
}

// AKind 0 moves by ACount rows, 1 goes to the first row and 2 to the last; for 1 and 2 ACount is
// ignored. Marks are not touched.
void TZvDBGrid::MoveRows(int ACount, int AKind) {
  TDataSet* ds = LinkedDataSet();
  BeginUpdate();
  try {
    // With nothing to move the closing steps still run, so even an empty move ends a running Shift
    // selection.
    if (!(ACount == 0 && AKind == 0)) {
      auto* data = dynamic_cast<TZvDataDataSet*>(ds);
      if (data && data->OnFilterRecord()) {
        // A filtering handler decides row by row which rows there are.
        if (AKind == 1) {
          while (!ds->Bof()) ds->Prior();
        } else if (AKind == 2) {
          while (!ds->Eof()) ds->Next();
        } else {
          // The sign of ACount lets only one of the two loops run; each stops early at its end of
          // the data set.
          for (int n = ACount; n > 0 && !ds->Eof(); --n) ds->Next();
          for (int n = ACount; n < 0 && !ds->Bof(); ++n) ds->Prior();
        }
      } else if (AKind == 1) {
        ds->First();
      } else if (AKind == 2) {
        ds->Last();
      } else {
        ds->MoveBy(ACount);
      }
    }
  } catch (...) {
    // Clearing the remembered shift state makes the next Shift move set a new anchor. The failure
    // path does the same closing steps as the normal one, quietly, so that the update lock is
    // released and the first exception goes on.
    fLastShift = 0;
    Quietly([&] { RefreshInfoGridPanel(); });
    Quietly([&] { EndMoveUpdate(); });
    throw;
  }
  fLastShift = 0;
  RefreshInfoGridPanel();
  EndMoveUpdate();
}

bool TZvDBGrid::ContinuesShiftSelection(TShiftState AShift) {
  // Both the previous and the present move must be made with Shift alone. A Ctrl+Shift move
  // therefore starts anew each time.
  if (!(fLastShift == kShift && AShift == kShift)) return false;
  // A row moved from outside the grid (code, a navigator, a search) starts
  // the selection anew there: continuing would mark from an anchor the
  // user no longer sees.
  TDataSet* ds = LinkedDataSet();
  return ds && ds->Bookmark().Bytes() == fShiftEndBookmark;
}

void TZvDBGrid::EndMarkingMove(TShiftState AShift) {
  // To be called after the move, because it remembers the row the move ended on.
  // ContinuesShiftSelection compares that row with the current one at the next Shift move.
  fLastShift = AShift;
  TDataSet* ds = LinkedDataSet();
  fShiftEndBookmark = ds ? ds->Bookmark().Bytes() : TBytes{};
  RefreshInfoGridPanel();
}

void TZvDBGrid::SetSelectionAnchor(TShiftState AShift, int ADelta) {
  TDataSet* ds = LinkedDataSet();
  TBookmarkList* marks = SelectedRows();
  if (!ContinuesShiftSelection(AShift)) {
    // A new selection toggles its first row and takes the resulting state as the state to spread.
    // Starting on an unmarked row marks the range; starting on a marked one unmarks it.
    if (MultiSelect() && DataLink()->Active()) marks->SetCurrentRowSelected(!marks->CurrentRowSelected());
    fLastSelection = marks->CurrentRowSelected();
    fLastSelectionDirection = ADelta;
    fLastSelectionBookmark = ds->Bookmark().Bytes();
  }
  // Back at its anchor the selection goes the way of this move.
  if (ds->Bookmark().Bytes() == fLastSelectionBookmark) fLastSelectionDirection = ADelta;
}

// In mode 2 each visited row gets the anchor's state while the move goes away from the anchor, and
// loses the mark when it goes back. Example: the anchor is row 5 and Shift+Down has marked 5 to 7.
// Shift+Up sees remaining -1 against direction 1 and unmarks row 7, steps to row 6 with remaining
// 0, which counts as no direction, and so leaves 6 marked.
void TZvDBGrid::MarkRowsWhileMoving(int ADelta, int AMode) {
  TDataSet* ds = LinkedDataSet();
  TBookmarkList* marks = SelectedRows();
  int remaining = ADelta;
  for (;;) {
    if (AMode == 1) {
      if (std::abs(remaining) > 1) marks->SetCurrentRowSelected(!marks->CurrentRowSelected());
    } else if (AMode == 2) {
      const bool against =
          (remaining > 0 && fLastSelectionDirection < 0) || (remaining < 0 && fLastSelectionDirection > 0);
      marks->SetCurrentRowSelected(fLastSelection && !against);
    }
    if (remaining == 0) break;
    if (remaining < 0) {
      ds->Prior();
      // Prior on the first row stays there and sets Bof, so the loop ends before that row is
      // handled a second time. Next and Eof work likewise at the other end.
      if (ds->Bof()) break;
      ++remaining;
    } else {
      ds->Next();
      if (ds->Eof()) break;
      --remaining;
    }
  }
}

void TZvDBGrid::MoveAndMarkRows(int ADelta, int AMode, TShiftState AShift) {
  TDataSet* ds = LinkedDataSet();
  // The brackets are opened for the marks first and the painting second, and closed in reverse, on
  // failure too. The row reached is recorded while both are still open.
  BeginSelectedRowsChange();
  BeginUpdate();
  auto finish = [&] { EndMarkingMove(AShift); };
  try {
    SetSelectionAnchor(AShift, ADelta);
    if (ADelta != 0) {
      // A lock count of 1 means that only this method's own BeginUpdate is active. Only then are
      // the data set's controls switched off for the walk; inside an outer update that step is
      // left out.
      const bool quiet = UpdateLock() == 1;
      if (quiet) ds->DisableControls();
      try {
        MarkRowsWhileMoving(ADelta, AMode);
      } catch (...) {
        if (quiet) Quietly([&] { ds->EnableControls(); });
        throw;
      }
      if (quiet) ds->EnableControls();
    }
  } catch (...) {
    Quietly(finish);
    Quietly([&] { EndMoveUpdate(); });
    Quietly([&] { EndSelectedRowsChange(); });
    throw;
  }
  finish();
  EndMoveUpdate();
  EndSelectedRowsChange();
}

// Looks up where the anchor row stands now and stores its record number. On false fAnchorRecNo is
// unchanged and the caller anchors anew.
bool TZvDBGrid::FindAnchorRow(TDataSet* ADataSet) {
  const TBookmark anchor(fAnchorBookmark);
  if (anchor.Empty() || !ADataSet->BookmarkValid(anchor)) return false;
  // The search moves the cursor of the data set, so the current row is remembered and gone back
  // to; disabled controls keep the trip from showing.
  const TBookmark keep = ADataSet->Bookmark();
  int at = 0;
  ADataSet->DisableControls();
  {
    TZvScopeExit atEnd([&] { ADataSet->EnableControls(); });
    ADataSet->GotoBookmark(anchor);
    // A memory table calls a deleted row's bookmark valid and stays put.
    at = ADataSet->CompareBookmarks(ADataSet->Bookmark(), anchor) == 0 ? ADataSet->RecNo() : 0;
    ADataSet->GotoBookmark(keep);
  }
  if (at > 0) fAnchorRecNo = at;
  return at > 0;
}

// Mode 1 toggles. Otherwise a row beyond the anchor, seen in the direction of the move, gets the
// anchor's state, and a row passed on the way back to the anchor gets the opposite. With
// fLastSelection true, beyond means marked and not beyond means unmarked; with false it is the
// other way round.
void TZvDBGrid::MarkSequencedRow(const TBytes& ABookmark, bool ABeyond, int AMode) {
  TBookmarkList* marks = SelectedRows();
  if (AMode == 1)
    marks->SetSelected(ABookmark, !marks->Contains(ABookmark));
  else
    marks->SetSelected(ABookmark, (ABeyond && fLastSelection) || (!ABeyond && !fLastSelection));
}

// ASelect allows marks to change at all, ARange extends the change from the starting row to all
// rows passed, and AMode says how they change. Positions are record numbers counted from 1, so
// this needs a data set that can give and take them.
void TZvDBGrid::MoveAndMarkRowsSequenced(bool ASelect, int ADelta, int AMode, bool ARange, TShiftState AShift) {
  TDataSet* ds = LinkedDataSet();
  TBookmarkList* marks = SelectedRows();
  BeginSelectedRowsChange();
  BeginUpdate();
  auto work = [&] {
    const int recNo = ds->RecNo();
    const int count = ds->RecordCount();
    // Without a usable position or any rows nothing moves, but the closing steps below still run.
    if (recNo < 0 || count <= 0) return;
    // The sum of record number and distance is formed in 64 bits, so a very large ADelta cannot
    // overflow it.
    int64_t delta = ADelta;
    // Going up from row 3 by 10 would end at -7; the distance becomes -2, which is row 1.
    if (recNo + delta < 1) delta = 1 - recNo;
    // Row 9 of 10 with a page of 5 moves by 1. A move without marking that starts on the last row
    // is deliberately not cut: it has to run past the end and set Eof, because MoveDown appends a
    // new row on that.
    if ((ASelect || recNo != count) && recNo + delta > count) delta = count - recNo;
    if (fAnchorRecNo == 0) fAnchorRecNo = 1;
    bool continues = ContinuesShiftSelection(AShift);
    // After a change of the data set the selection goes on from the row the
    // user anchored it at, where that row stands now; a gone row anchors
    // anew at the current one.
    if (continues && fAnchorUnsure) continues = FindAnchorRow(ds);
    fAnchorUnsure = false;
    // The anchor is kept both as a record number and as a bookmark: the number serves the
    // comparisons below, the bookmark finds the row again after the data set has changed. The
    // first row is toggled only when marking is wanted.
    if (!continues) {
      fAnchorRecNo = recNo;
      fAnchorBookmark = ds->Bookmark().Bytes();
      if (MultiSelect() && DataLink()->Active() && ASelect) marks->SetCurrentRowSelected(!marks->CurrentRowSelected());
      fLastSelection = marks->CurrentRowSelected();
    }
    // Tested after the anchor is set, so a Shift+click on the current row still toggles its mark
    // although nothing moves.
    if (delta == 0) return;
    const bool ranging = MultiSelect() && ASelect && ARange;
    const bool down = delta > 0;
    auto* data = dynamic_cast<TZvDataDataSet*>(ds);
    if (!ranging || (data && !data->OnFilterRecord())) {
      // Over a framework data set the rows passed are the collection's
      // items between the two positions: no walk over the records.
      const int start = data ? CollectionIndexOf(data, data->CurrentItem(), recNo) : 0;
      // A target farther away than the buffered rows is reached directly by its record number, a
      // near one by a relative move.
      if (std::abs(delta) > DataLink()->BufferCount()) {
        // Only the uncut move from the last row can lead beyond the count; SetRecNo would then get
        // a number that no row has.
        if (recNo + delta > count)
          ds->Last();
        else
          ds->SetRecNo(static_cast<int>(recNo + delta));
      } else {
        ds->MoveBy(static_cast<int>(delta));
      }
      if (!ranging) return;
      // A range gets here only over a framework data set, as the condition above demands, so data
      // is not null.
      IRef<IZvCustomDataCollection> collection = data->Collection();
      const int now = CollectionIndexOf(data, data->CurrentItem(), ds->RecNo());
      // Only a bookmark of 8 bytes is converted to an item; for any other size there is no anchor
      // item to look up.
      TZvDataItem* anchorItem = fAnchorBookmark.size() == 8 ? ZvBookmarkToDataItem(fAnchorBookmark) : nullptr;
      const int anchor = CollectionIndexOf(data, anchorItem, fAnchorRecNo);
      // The cursor has moved already; without both ends of the range no marks are changed.
      if (start < 0 || now < 0) return;
      marks->BeginUpdate();
      try {
        // One pass handles a move across the anchor. Example with fLastSelection true and indexes:
        // anchor 4, start 6, now 2. Items 2 and 3 lie beyond the anchor and are marked, 4 is
        // skipped because its state was set when the selection began, 5 and 6 lie on the way back
        // and are unmarked.
        for (int i = std::min(start, now), last = std::max(start, now); i <= last; ++i) {
          if (i == anchor) continue;
          const bool beyond = down ? i > anchor : i < anchor;
          // The row arrived at on the way back is still part of the selection and keeps its mark.
          if (!beyond && i == now) continue;
          MarkSequencedRow(collection->GetItem(i)->AsDataBookmark(), beyond, AMode);
        }
      } catch (...) {
        Quietly([&] { marks->EndUpdate(); });
        throw;
      }
      marks->EndUpdate();
      return;
    }
    // Any other data set is walked row by row, quietly.
    ds->DisableControls();
    // The handler is taken off for the walk, as it would otherwise be called for every row passed;
    // restore puts it back on failure as well.
    TDataSetNotifyEvent afterScroll = ds->AfterScroll;
    ds->AfterScroll = nullptr;
    auto restore = [&] {
      ds->AfterScroll = afterScroll;
      ds->EnableControls();
    };
    try {
      // The starting row and the target are both visited, so a distance of 3 looks at 4 rows. The
      // rules are those of the loop over items: the anchor is skipped, and the target, at steps 0,
      // changes only if it lies beyond the anchor.
      for (int64_t steps = std::abs(delta);; --steps) {
        const int r = ds->RecNo();
        if (r != fAnchorRecNo) {
          const bool beyond = down ? r > fAnchorRecNo : r < fAnchorRecNo;
          if (beyond || steps > 0) MarkSequencedRow(ds->Bookmark().Bytes(), beyond, AMode);
        }
        if (steps == 0) break;
        if (down)
          ds->Next();
        else
          ds->Prior();
        // The data set may end before the counted steps do; stopping here keeps the end row from
        // being handled twice.
        if (down ? ds->Eof() : ds->Bof()) break;
      }
    } catch (...) {
      Quietly(restore);
      throw;
    }
    restore();
  };
  try {
    work();
  } catch (...) {
    Quietly([&] { EndMarkingMove(AShift); });
    Quietly([&] { EndMoveUpdate(); });
    Quietly([&] { EndSelectedRowsChange(); });
    throw;
  }
  EndMarkingMove(AShift);
  EndMoveUpdate();
  EndSelectedRowsChange();
}

// ---------------------------------------------------------------------------
// Mouse

void TZvDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseCoordinates = TPoint{X, Y};
  if (dynamic_cast<TZvDataDataSet*>(LinkedDataSet()) && DataLink()->Active()) {
    const TGridCoord cell = MouseCoord(X, Y);
    // Only a press on a data row moves: titles and the space outside the
    // cells are no row to go to.
    if (cell.Y >= TitleOffset()) {
      // The distance is counted in grid rows: a click on row 5 while row 2 is current gives 3, a
      // click on the current row 0.
      const int d = cell.Y - Row();
      const bool sequenced = IsDataSetSequenced();
      // The state must be exactly Shift and the left button; with Ctrl held as well the click only
      // moves the row here.
      if (Shift == (ssShift | ssLeft)) {
        if (sequenced)
          MoveAndMarkRowsSequenced(true, d, 2, true, kShift);
        else
          MoveAndMarkRows(d, 2, kShift);
        Invalidate();
      } else if (sequenced) {
        MoveAndMarkRowsSequenced(false, d, 0, false, Shift);
      } else {
        MoveRows(d, 0);
      }
    }
  }
  TZCLDBGrid::MouseDown(Button, Shift, X, Y);
  if (MultiSelect() && DataLink()->Active() && (Shift & ssCtrl)) RefreshInfoGridPanel();
  TColumn* pressed = PressedCol();
  // Read after the base has handled the press. TitleClick sorts only for the column remembered
  // here; -1 stands for none.
  fPressedColIndex = pressed ? pressed->Index() : -1;
}

void TZvDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TZCLDBGrid::MouseUp(Button, Shift, X, Y);
  const TGridCoord cell = MouseCoord(X, Y);
  // The title menu opens on a plain right click in the title row. Its last argument tells whether
  // the click was on the indicator column, left of the data columns.
  if (cell.X >= 0 && cell.Y >= 0 && cell.Y < TitleOffset() && Options().Contains(dgTitles) && TitleButtons() &&
      (Shift & (ssShift | ssCtrl | ssAlt)) == 0 && Button == mbRight) {
    const TPoint at = ClientToScreen(TPoint{X, Y});
    GetTitleMenu()->Show(at.X, at.Y, cell.X < IndicatorOffset());
  }
  fCurrentGridCol = nullptr;
  // A click on the indicator or outside the cells leaves no current column.
  if (cell.X >= 0 && cell.X >= IndicatorOffset()) {
    const int index = RawToDataColumn(cell.X);
    if (index < Columns()->Count()) fCurrentGridCol = dynamic_cast<TZvColumn*>(Columns()->Items(index));
  }
}

void TZvDBGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (!TStyleManager::StylesOff()) {
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X != fMouseCell.X || cell.Y != fMouseCell.Y) {
      const TGridCoord old = fMouseCell;
      const bool dataTitle = cell.Y >= 0 && cell.Y < TitleOffset() && cell.X >= IndicatorOffset();
      // Only entering a data title or leaving a painted one matters. Moving among data cells
      // neither changes the remembered cell nor repaints anything.
      if (dataTitle || fMouseCellPainted) {
        fMouseCell = cell;
        fMouseCellPainted = dataTitle;
        InvalidateSortMarker(old);
        InvalidateSortMarker(cell);
      }
    }
  }
  TZCLDBGrid::MouseMove(Shift, X, Y);
}

void TZvDBGrid::CMMouseLeave() {
  if (TStyleManager::StylesOff()) return;
  const TGridCoord old = fMouseCell;
  // Coordinates of -1 mean no cell; InvalidateSortMarker ignores them.
  fMouseCell = TGridCoord{-1, -1};
  if (fMouseCellPainted) {
    fMouseCellPainted = false;
    InvalidateSortMarker(old);
  }
}

void TZvDBGrid::InvalidateSortMarker(TGridCoord ACoord) {
  if (!HandleAllocated() || ACoord.X < 0 || ACoord.Y < 0) return;
  // A cell from 40 to 120 is repainted from 110 to 120; one narrower than the strip is repainted
  // whole, never beyond its own edge.
  TRect r = CellRect(ACoord.X, ACoord.Y);
  // The strip at the cell's right end, its left one when mirrored.
  if (UseRightToLeftAlignment()) r.Right = std::min(r.Right, r.Left + kSortMarkerStrip);
  else r.Left = std::max(r.Left, r.Right - kSortMarkerStrip);
  // The last argument keeps the background from being erased before the strip is painted.
  InvalidateRect(Handle(), &r, false);
}

// ---------------------------------------------------------------------------
// Titles and sorting

void TZvDBGrid::TitleClick(TColumn* Column) {
  TDataSet* ds = LinkedDataSet();
  // A row being edited is posted first, before the sort can reorder the rows.
  if (ds) CFxDataset::PostIfInEditModes(ds);
  // The click sorts only if the press began on the same column. Every way through this method that
  // does not throw calls the base once, so the title click is reported whether or not anything was
  // sorted.
  if (!Column || Column->Index() != fPressedColIndex || Options().Contains(dgDisableSorting)) {
    TZCLDBGrid::TitleClick(Column);
    return;
  }
  IRef<IZRLDataSetSort> sorter = GetSorterManager()->GetSorter();
  if (!sorter) {
    TZCLDBGrid::TitleClick(Column);
    return;
  }
  const UnicodeString field = TZvSorterManager::GetFieldFromColumn(Column);
  // A column the sorter cannot sort is clicked like any title: the form's
  // handler hears of every title click.
  if (!sorter->CanSortField(field)) {
    TZCLDBGrid::TitleClick(Column);
    return;
  }
  const TZRLDatasetSorting next = GetNextSortingType(Column);
  const UnicodeString caption = Column->Title()->Caption();
  // The horizontal scroll position is kept across the sort and set back before painting is allowed
  // again, so that the columns are not seen to jump.
  const int left = LeftCol();
  DisablePaint();
  try {
    IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
    crate->Add(field, next, caption);
    if (!sorter->SortData(crate))
      ZvShowMessage(kSortInfoCaption, Format(kCannotSortText, {caption}), mdInformation, ParentFormOfGrid());
  } catch (...) {
    Quietly([&] { SetLeftCol(left); });
    Quietly([&] { EnablePaint(); });
    throw;
  }
  SetLeftCol(left);
  EnablePaint();
  TZCLDBGrid::TitleClick(Column);
}

// The direction alternates: a column not sorted yet gets ascending, an ascending one descending, a
// descending one ascending again. There is no step back to unsorted.
TZRLDatasetSorting TZvDBGrid::GetNextSortingType(TColumn* AColumn) {
  IRef<IZRLDataSetSort> sorter = GetSorterManager()->GetSorter();
  if (!sorter) return dssAscending;
  const UnicodeString field = TZvSorterManager::GetFieldFromColumn(AColumn);
  for (int i = 0, n = sorter->GetSortingItemsCount(); i < n; ++i) {
    IRef<IZRLFldSortProps> item = sorter->GetSortingItems(i);
    if (item && IsSortingField(field, item->GetName()))
      return item->GetSortingType() == dssAscending ? dssDescending : dssAscending;
  }
  return dssAscending;
}

bool TZvDBGrid::IsSortingField(const UnicodeString& ASortingField, const UnicodeString& AOrderID) {
  // The sorter may list an item under the field's own name, under the expression of a business key
  // or under a form that only CompareField recognises; the next direction and the marker both rely
  // on this match.
  return SameText(ASortingField, AOrderID) || IsBusinessKeyField(ASortingField, AOrderID) ||
         CZRLSorterLegacy::CompareField(ASortingField, AOrderID);
}

bool TZvDBGrid::IsBusinessKeyField(const UnicodeString& ASortingField, const UnicodeString& AOrderID) {
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(LinkedDataSet());
  if (!objects) return false;
  IRef<IZvObjectSpace> space = GetObjectSpace();
  if (!space) return false;
  // The key descriptions come from a dummy object of the data set's class, so no record needs to
  // be loaded.
  auto keys = Supports<IZvBusinessKeys>(space->GetDummyObject(objects->GetBusinessObjectCLSID()));
  if (!keys) return false;
  IRef<IZvKeysStructure> structure = keys->GetKeyDescriptions(nullptr);
  PZvBusinessKeyDescRecord desc = nullptr;
  if (!structure || !structure->FindKeyDesc(ASortingField, desc) || !desc) return false;
  return SameText(desc->fExpression, AOrderID);
}

void TZvDBGrid::CheckTitleButton(int ACol, int ARow, bool& Enabled) {
  IRef<IZRLDataSetSort> sorter = GetSorterManager()->GetSorter();
  Enabled = sorter && ACol >= 0 && ACol < Columns()->Count() &&
            sorter->CanSortField(TZvSorterManager::GetFieldFromColumn(Columns()->Items(ACol)));
}

void TZvDBGrid::GetBtnParams(TColumn* AColumn, TFont* AFont, TColor& ABackground, TSortMarker& ASortMarker,
                             bool AIsDown) {
  if (AColumn && !ComponentState().Contains(csDesigning)) {
    IRef<IZRLDataSetSort> sorter = GetSorterManager()->GetSorter();
    const UnicodeString field = TZvSorterManager::GetFieldFromColumn(AColumn);
    if (sorter && sorter->CanSortField(field)) {
      // The marker is set only for a sortable column; for others the caller's value goes on to the
      // base unchanged. The first matching sort item decides: ascending shows smUp, descending
      // smDown.
      ASortMarker = smNone;
      for (int i = 0, n = sorter->GetSortingItemsCount(); i < n; ++i) {
        IRef<IZRLFldSortProps> item = sorter->GetSortingItems(i);
        if (item && IsSortingField(field, item->GetName())) {
          ASortMarker = item->GetSortingType() == dssDescending ? smDown : smUp;
          break;
        }
      }
    }
  }
  TZCLDBGrid::GetBtnParams(AColumn, AFont, ABackground, ASortMarker, AIsDown);
}

void TZvDBGrid::WMTitleClick(int AIndex) {
  if (AIndex < 0 || AIndex >= Columns()->Count()) return;
  TColumn* column = Columns()->Items(AIndex);
  const int pressed = fPressedColIndex;
  // Stands in for a mouse press, since TitleClick does not sort a column other than the pressed
  // one. The former index comes back even if the click throws.
  fPressedColIndex = AIndex;
  {
    TZvScopeExit atEnd([&] { fPressedColIndex = pressed; });
    TitleClick(column);
  }
  SetSelectedIndex(AIndex);
  fCurrentGridCol = dynamic_cast<TZvColumn*>(column);
  SetPressedCol(column);
}

// ---------------------------------------------------------------------------
// Deleting

void TZvDBGrid::DoDelete() {
  if (ReadOnly() || !ZvOptions.Contains(ngoAllowDelete)) return;
  TDataSet* ds = LinkedDataSet();
  if (!ds) return;
  TForm* parent = ParentFormOfGrid();
  TBookmarkList* marks = SelectedRows();
  // Marked rows take precedence: with any mark set the current row is deleted only if it is marked
  // itself.
  if (MultiSelect() && marks->Count() > 0) {
    if (ZvMessageBox(ZvApplicationTitle(), ZvGetDeleteSelectedRecordsText(marks->Count()), mdWarning, mdbYesNo, 2, 0,
                     parent) != mrYes)
      return;
    // A copy: deleting a row drops its mark.
    const std::vector<TBytes> doomed = marks->ToArray();
    auto* data = dynamic_cast<TZvDataDataSet*>(ds);
    auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(ds);
    TZvAutoConfirmationMaster* master = fDeleteAutoConfirmation.get();
    // While the marked rows are deleted, the data set's objections go to
    // ValidateDeleteForSelected; the handler is removed again on the normal way and on failure.
    if (data)
      data->OnValidateDelete = [this](TZvDataDataSet* ADataSet, const UnicodeString& AMsg, bool& APerform) {
        ValidateDeleteForSelected(ADataSet, AMsg, APerform);
      };
    try {
      master->Start(kDeleteCaption, kDeleteWaitText);
      fCancelDeleteSelected = false;
      int deleted = 0;
      try {
        for (const TBytes& b : doomed) {
          master->Update();
          // A row gone meanwhile is skipped: going to it would leave the
          // data set where it was, and that row would be deleted instead.
          // A memory table still calls a deleted row's bookmark valid.
          if (!ds->BookmarkValid(TBookmark(b))) continue;
          try {
            ds->GotoBookmark(TBookmark(b));
            if (ds->CompareBookmarks(ds->GetBookmark(), TBookmark(b)) != 0) continue;
            // Cleared for each row, so that a row without a business object is not reported under
            // the name of the one before.
            fActualConfirmationObjectName.clear();
            if (objects)
              if (IRef<IZvBusinessObject> current = objects->CurrentObject())
                fActualConfirmationObjectName = current->GetDisplayName();
            ds->Delete();
            // Reached only when Delete has not thrown, so the result dialog counts real deletions.
            ++deleted;
          } catch (const std::exception& e) {
            // A failed row is noted for the result dialog and the next one is tried; only a Cancel
            // answer in the confirmation ends the loop early.
            master->AddConvertedError(e, fActualConfirmationObjectName);
            if (fCancelDeleteSelected) break;
          }
        }
        master->ShowResultDialog(parent, kBulkDeleteResultCaption, Format(kBulkDeleteResultText, {IntToStr(deleted)}));
      } catch (...) {
        Quietly([&] { master->Stop(); });
        throw;
      }
      master->Stop();
    } catch (...) {
      if (data) data->OnValidateDelete = nullptr;
      throw;
    }
    if (data) data->OnValidateDelete = nullptr;
    return;
  }
  const TDataSetState state = ds->State();
  // Bof and Eof together mean there are no rows, but they can also both hold while the first row
  // is being entered; the editing states therefore still lead to the question.
  if ((ds->Bof() && ds->Eof()) && state != dsEdit && state != dsInsert && state != dsSetKey) return;
  if (ZvMessageBox(ZvApplicationTitle(), kDeleteCurrentQuestion, mdWarning, mdbYesNo, 2, 0, parent) != mrYes) return;
  ZvWaitWinStart(kDeleteCaption, kDeleteWaitText, 0);
  try {
    try {
      ds->Delete();
    } catch (const EAbort&) {
      // A deletion the user or the data set called off is silent.
    }
  } catch (...) {
    // The wait window is closed on failure too, without hiding the exception.
    Quietly([] { ZvWaitWinStop(100); });
    throw;
  }
  ZvWaitWinStop(100);
}

void TZvDBGrid::ValidateDeleteForSelected(TZvDataDataSet* ADataSet, const UnicodeString& AMsg, bool& APerform) {
  const int answer = fDeleteAutoConfirmation->ShowDialog(ParentFormOfGrid(),
                                                          ZvApplicationTitle() + u" " + fActualConfirmationObjectName,
                                                          AMsg + u"\r\n" + kDeleteAnywayQuestion, 2);
  switch (answer) {
    case mrCancel:
      APerform = false;
      // DoDelete reads this flag when the deletion of the row fails, and then leaves the remaining
      // rows alone.
      fCancelDeleteSelected = true;
      break;
    case mrYes: APerform = true; break;
    case mrNo: APerform = false; break;
    // Any other answer leaves APerform as the data set passed it in.
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Finding

void TZvDBGrid::FindValueInGrid() {
  // Where the program offers no find dialog (the bank driver's file list)
  // the user is told so, rather than the find button and Ctrl+F doing
  // nothing at all.
  IRef<IZvGridFindDialog> dialog = CFxGridFindDialog::Service();
  if (!dialog) {
    CFxGridFindDialog::TellUnavailable(ParentFormOfGrid());
    return;
  }
  UnicodeString fields;
  // The form may name further fields to search; without a handler the list stays empty.
  if (OnGetAdditionalFieldsForFindDialog) OnGetAdditionalFieldsForFindDialog(this, fields);
  dialog->ExecuteDBGridFindDialog(ZvGetContext(IRef<IInterface>(GetObjectSpace())), this, fields);
}

// ---------------------------------------------------------------------------
// Columns by field name

namespace {
// The column's field name or its extender's.
bool HasFieldOf(TColumn* AColumn, const std::vector<UnicodeString>& ANames) {
  // Only a TZvColumn has an extender; a plain column is matched by its own field name. The
  // comparison is exact, so case matters here, unlike in the two methods that delete a single
  // column.
  auto* zc = dynamic_cast<TZvColumn*>(AColumn);
  const UnicodeString own = AColumn->FieldName();
  const UnicodeString extended = zc ? zc->ColExtender()->GetFieldName() : UnicodeString();
  for (const UnicodeString& n : ANames)
    if (n == own || (zc && n == extended)) return true;
  return false;
}
}  // namespace

void TZvDBGrid::HideColumnsByFieldNames(const std::vector<UnicodeString>& AFieldNames) {
  for (int i = 0; i < Columns()->Count(); ++i)
    if (HasFieldOf(Columns()->Items(i), AFieldNames)) Columns()->Items(i)->SetVisible(false);
}

void TZvDBGrid::DeleteColumnsByFieldNames(const std::vector<UnicodeString>& AFieldNames) {
  // Runs backwards, because deleting a column moves the later ones down by one and a forward loop
  // would skip the next.
  for (int i = Columns()->Count() - 1; i >= 0; --i)
    if (HasFieldOf(Columns()->Items(i), AFieldNames)) Columns()->Delete(i);
}

namespace {
// Deletes the first column whose field name the comparison finds equal.
template <class F>
void DeleteFirstColumn(TDBGridColumns* AColumns, F ASame) {
  for (int i = 0; i < AColumns->Count(); ++i)
    if (ASame(AColumns->Items(i)->FieldName())) {
      // The forward loop is possible because it ends with the first deletion.
      AColumns->Delete(i);
      return;
    }
}
}  // namespace

void TZvDBGrid::DeleteColumnByFieldName(const UnicodeString& AFieldName) {
  DeleteFirstColumn(Columns(), [&](const UnicodeString& AName) { return SameText(AName, AFieldName); });
}

void TZvDBGrid::DropColumn(const UnicodeString& AColumnFieldName) {
  // AnsiSameText compares by the rules of the user's locale, which also covers accented letters;
  // SameText in the method above does not use the locale.
  DeleteFirstColumn(Columns(), [&](const UnicodeString& AName) { return AnsiSameText(AName, AColumnFieldName); });
}

void ZvEnlargeDBGridColumns(TZvDBGrid* AGrid) {
  if (!AGrid) return;
  TDBGridColumns* columns = AGrid->Columns();
  for (int i = 0; i < columns->Count(); ++i) {
    TColumn* c = columns->Items(i);
    bool button = false;
    AGrid->CheckTitleButton(i, 0, button);
    // Room is added for the margins, and more for a title that can be sorted: a caption of 60
    // pixels needs 80 with the button and 68 without. Columns are only widened, never narrowed.
    const int needed = ZvTextMetrics().TextWidth(AGrid->Font(), c->Title()->Caption()) + (button ? 20 : 8);
    if (c->Width() < needed) c->SetWidth(needed);
  }
}
