// The multi-line grid driven by keys, clicks, the wheel and the scroll bar:
// the key tables of the grid and of its editor, the navigation commands,
// record and column moves with their special cases, and the scroll bar.
#include <algorithm>
#include <atomic>

#include "WinApi.h"
#include "iZRLStrings.h"
#include "uDataset.h"
#include "uHelperTWinControl.h"
#include "uZvMultiGrid.h"

namespace {

uint16_t LoWord(uintptr_t W) { return static_cast<uint16_t>(W & 0xFFFF); }
uint16_t HiWord(uintptr_t W) { return static_cast<uint16_t>((W >> 16) & 0xFFFF); }

// Nested vertical-scroll messages are ignored, process-wide.
std::atomic<int> gVScrollDepth{0};

// Scoped counter: the destructor lowers the depth on each way out of the scope, an exception
// included, so a scroll that fails halfway can't leave the count raised and block the scroll
// messages after it.
struct TDepth {
  explicit TDepth(std::atomic<int>& A) : F(A) { ++F; }
  ~TDepth() { --F; }
  std::atomic<int>& F;
};

// Bof alone isn't enough: a dataset sets it after First or after a move that ran into the start,
// not merely because the cursor stands on record 1. Sequenced sets are therefore also asked for
// their record number.
bool OnFirstRecord(TDataSet* ADs) { return ADs->Bof() || (ADs->IsSequenced() && ADs->RecNo() == 1); }
bool OnLastRecord(TDataSet* ADs) {
  return ADs->Eof() || (ADs->IsSequenced() && ADs->RecNo() == ADs->RecordCount());
}

}  // namespace

// ---------------------------------------------------------------------------
// Commands

void TZvMultiGrid::DoCommand(TZvGridCommand ACommand) {
  // With no active dataset each command is a no-op, so callers need not test for it. The cases
  // below can use ds freely.
  if (!FGridLink->Active() || ACommand == gcNone) return;
  TDataSet* ds = FGridLink->DataSet();
  const int page = FGridLink->BufferCount();
  switch (ACommand) {
    case gcToggleEdit: SetEditMode(!FEditMode); break;
    case gcPrevColumn: MoveColumn(false); break;
    case gcNextColumn: MoveColumn(true); break;
    // MoveRecord doesn't call AfterMove itself; each caller adds it. The third and fourth record
    // commands pass true instead, which scrolls the window and keeps the cursor on its screen row.
    case gcPrevRecord: MoveRecord(-1, false), AfterMove(); break;
    case gcNextRecord: MoveRecord(1, false), AfterMove(); break;
    case gcLineUp: MoveRecord(-1, true), AfterMove(); break;
    case gcLineDown: MoveRecord(1, true), AfterMove(); break;
    case gcPageUp: MoveRecord(-page, false), AfterMove(); break;
    case gcPageDown: MoveRecord(page, false), AfterMove(); break;
    case gcFirst: ds->First(), AfterMove(); break;
    case gcLast: ds->Last(), AfterMove(); break;
    case gcInsert:
      // Inserting needs the option, a grid that may show its editor and one that isn't read-only.
      // The dataset enters the insert state first, so the editor opens on the new record and not
      // on the one left behind.
      if (FOptions.Contains(goAllowInsert) && CanEditShow() && !FReadOnly) {
        ds->Insert();
        SetEditMode(true);
        SetFirstColumn();
      }
      break;
    case gcAppend:
      if (FOptions.Contains(goAllowAppend) && CanEditShow() && !FReadOnly) {
        CFxDataset::Append(ds);
        SetEditMode(true);
        SetFirstColumn();
      }
      break;
    case gcDelete: DoDelete(); break;
    case gcCancel:
      FGridLink->Reset();
      ds->Cancel();
      // Under goAlwaysShowEditor the editor stays open after the cancel; otherwise cancelling also
      // leaves edit mode.
      if (!FOptions.Contains(goAlwaysShowEditor)) SetEditMode(false);
      break;
    case gcMarkUp: MoveSelection(true, -1, 2, true, ssShift); break;
    case gcMarkDown: MoveSelection(true, 1, 2, true, ssShift); break;
    case gcMarkPageUp: MoveSelection(true, -page, 2, true, ssShift), Invalidate(); break;
    case gcMarkPageDown: MoveSelection(true, page, 2, true, ssShift), Invalidate(); break;
    case gcInvertUp: MoveSelection(true, -1, 1, false, ssShift | ssCtrl); break;
    case gcInvertDown: MoveSelection(true, 1, 1, false, ssShift | ssCtrl); break;
    case gcInvertPageUp: MoveSelection(true, -page, 1, true, ssShift | ssCtrl), Invalidate(); break;
    case gcInvertPageDown: MoveSelection(true, page, 1, true, ssShift | ssCtrl), Invalidate(); break;
    case gcToggleDown: MoveSelection(true, 1, 1, false, 0); break;
    case gcMarkAll: SelectAll(); break;
    case gcUnmarkAll: UnselectAll(); break;
    case gcCopy: SaveSelectedRowsToClipboard(); break;
    case gcFind:
      if (!ds->IsEmpty()) FindValueInGrid();
      break;
    default: break;
  }
}

// Moves by ADelta records, negative meaning upwards. A pending insert is settled first, then the
// old row is marked dirty, the cursor moved, and a move past the end may append. With
// AFromScrollBar the records slide under a fixed row and nothing is ever appended by the move.
void TZvMultiGrid::MoveRecord(int ADelta, bool AFromScrollBar) {
  if (!FGridLink->Active() || ADelta == 0) return;
  TDataSet* ds = FGridLink->DataSet();
  if (ds->State() == dsInsert) {
    // Text still held by the controls must reach the record before Modified is asked, or a row
    // just typed into would count as untouched and be cancelled.
    ds->UpdateRecord();
    if (!ds->Modified() && !FGridLink->IsModified()) {
      // An untouched new record is dropped instead of posted, and the cancel takes the place of
      // the move. Going down at Eof it is kept, so repeated Down presses on the blank last row
      // neither remove it nor pile up new ones.
      if (ADelta < 0 || !ds->Eof()) {
        ds->Cancel();
        LeaveColumn(true);
        InvalidateEditor();
      }
      return;
    }
    ds->Post();
  }
  // Ends a pending edit before the cursor moves: a modified record is posted, an unmodified one
  // cancelled. If the post raises, the move below never happens and the user stays on the record.
  ds->CheckBrowseMode();
  if (FActiveRows->GetExists(FRowIndex)) FActiveRows->GetRows(FRowIndex)->SetDirty(true);
  InvalidateDataRow(FRowIndex);
  int target = FRowIndex;
  if (AFromScrollBar) {
    // Overshoots to one step beyond the window edge so that the window scrolls, then steps back.
    // With 10 buffered rows, row 3 active and ADelta 1, first is 1+10-3-1 = 7; the cursor passes
    // the bottom row by one, and the second move of 1-7 = -6 returns it to row 3, one record
    // further on. For ADelta -1 the moves are -4 and +3.
    const int first = ADelta < 1 ? ADelta - FRowIndex : ADelta + FGridLink->BufferCount() - FRowIndex - 1;
    const int moved = ds->MoveBy(first);
    // Uses the count really moved, not the one asked for, so the net move is still ADelta when the
    // overshoot hits either end of the data.
    ds->MoveBy(ADelta - moved);
  } else {
    target = FRowIndex + ADelta;
    const int moved = ds->MoveBy(ADelta);
    if ((target < 0 || target >= FGridLink->BufferCount()) && moved == ADelta) ds->MoveBy(ds->MoveBy(0));
  }
  // Eof after a step of one means there was no next record: going down from the last record opens
  // a new one. Page moves and the scroll bar fail this test, so they stop at the end.
  if (ADelta == 1 && ds->Eof() && !AFromScrollBar && FOptions.Contains(goAllowAppend) && CanEditShow() &&
      !FReadOnly) {
    CFxDataset::Append(ds);
    SetEditMode(true);
    SetFirstColumn();
  } else if (FEditMode && !FSelectedColumn) {
    UpdateEdit();
  }
  // The target is a plain sum and may lie outside the window, for example -1 when moving up from
  // row 0. Only a row inside it can be marked and redrawn.
  if (target >= 0 && target < FGridLink->BufferCount()) {
    if (FActiveRows->GetExists(target)) FActiveRows->GetRows(target)->SetDirty(true);
    InvalidateDataRow(target);
  }
}

// Steps to the neighbouring editable column and, when the search runs off the row, on to the
// neighbouring record. The wrap result of NextEditableColumn serves directly as the record delta,
// so its sign gives the direction.
void TZvMultiGrid::MoveColumn(bool AForward) {
  TZvMultiGridCustomColumn* old = FSelectedColumn ? FSelectedColumn : GetSelectedColumn();
  const int col = FInplaceCol;
  LeaveColumn(true);
  int wrap = 0;
  FInplaceCol = NextEditableColumn(AForward, AForward ? col + 1 : col - 1, wrap);
  // The flag stays set while the record move and AfterMove run, so code reached from them can tell
  // a wrap from an ordinary record move. The new column is already in FInplaceCol by then.
  FWrapFlag = wrap;
  if (wrap != 0) {
    MoveRecord(wrap, false);
    AfterMove();
  }
  FWrapFlag = 0;
  UpdateEdit();
  if (FSelectedColumn != old && OnCellChange) OnCellChange(old, FSelectedColumn);
}

// Tells whether Tab should go to another control. Backwards that takes the first record, forwards
// the last one, and in both cases no editable column left in that direction. NextEditableColumn is
// used purely as a query: its column is dropped and only the wrap counts.
bool TZvMultiGrid::CanLeaveByTab(TShiftState AShift) {
  TDataSource* src = DataSource();
  TDataSet* ds = src ? src->DataSet() : nullptr;
  if (!ds || !ds->Active()) return false;
  int wrap = 0;
  if (AShift == ssShift && OnFirstRecord(ds)) {
    NextEditableColumn(false, FInplaceCol - 1, wrap);
    return wrap != 0;
  }
  // When appending is allowed, Tab at the end normally opens a new record. If the user is already
  // on a new one and has typed nothing, Tab leaves instead, as otherwise the grid could never be
  // left by Tab.
  const bool untouchedInsert = ds->State() == dsInsert && !ds->Modified() && !FGridLink->IsModified();
  if (AShift == 0 && OnLastRecord(ds) && (!FOptions.Contains(goAllowAppend) || untouchedInsert)) {
    NextEditableColumn(true, FInplaceCol + 1, wrap);
    return wrap != 0;
  }
  return false;
}

// Makes a visible row current by turning the row distance into a record move: from row 2 to row 5
// is MoveBy(3). A row beyond the data rows moves nothing and is merely marked dirty. The old row
// is marked first, while FRowIndex still names it.
void TZvMultiGrid::MoveToRow(int ARow) {
  if (FActiveRows->GetExists(FRowIndex)) FActiveRows->GetRows(FRowIndex)->SetDirty(true);
  if (FGridLink->Active() && ARow < FDataRowCount) {
    TDataSet* ds = FGridLink->DataSet();
    int current = FRowIndex;
    if (FGridLink->Editing() && !ds->Modified() && !FGridLink->IsModified() && ds->State() == dsInsert &&
        FRowIndex == FDataRowCount - 1 && ARow > FRowIndex)
      --current;
    ds->MoveBy(ARow - current);
    AfterMove();
  }
  if (FActiveRows->GetExists(ARow)) FActiveRows->GetRows(ARow)->SetDirty(true);
}

bool TZvMultiGrid::DateColumnPopupShown() {
  auto* date = dynamic_cast<TZvMultiGridDateColumn*>(FSelectedColumn);
  return date && date->PopupVisible();
}

bool TZvMultiGrid::RollPopupVisible() { return FInplaceEdit && FInplaceEdit->WhispererVisible(); }

// Gives 0 when the selected column is not a roll column or there is no editor, so the test for
// exactly one item in ChildKey fails for other columns.
int TZvMultiGrid::RollPopupItemCount() {
  const bool roll = dynamic_cast<TZvMultiGridCustomRollColumn*>(FSelectedColumn) != nullptr;
  return roll && FInplaceEdit ? FInplaceEdit->WhispererItemCount() : 0;
}

void TZvMultiGrid::AcceptRollPopup() {
  if (FInplaceEdit && FInplaceEdit->EditStyle() == esEllipsis &&
      dynamic_cast<TZvMultiGridCustomRollColumn*>(FSelectedColumn))
    FInplaceEdit->CloseUp(true);
}

// ---------------------------------------------------------------------------
// Keys

void TZvMultiGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited call comes first, and a handler there can consume the key by setting it to 0.
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  // Shift state can also carry mouse button bits. They are masked off because the tests below
  // compare for equality, and a held button would otherwise make every shortcut fail.
  const TShiftState sh = Shift & (ssShift | ssCtrl | ssAlt);
  if (sh == (ssShift | ssAlt) && (Key == VK_LEFT || Key == VK_RIGHT)) {
    if (TZvMultiGridCustomColumn* c = GetSelectedColumn())
      ResizeColumn(c, c->Width() + (Key == VK_LEFT ? -2 : 2), false);
    Key = 0;
    return;
  }
  TZvGridCommand cmd = gcNone;
  switch (Key) {
    case VK_ESCAPE: cmd = gcCancel; break;
    case VK_SPACE:
      if (sh == ssCtrl) {
        SetVisibleLine(fVisibleLine >= 0 ? -1 : 0);
        Key = 0;
      } else if (sh == (ssCtrl | ssShift)) {
        ShowVisibleLineMenu(0, 0);
        Key = 0;
      }
      break;
    // Combinations not listed fall back to the plain move, so Ctrl+PageUp still pages. Insert,
    // Delete and the letters below are stricter: an unlisted combination gives gcNone and the key
    // is left untouched.
    case VK_PRIOR: cmd = sh == ssShift ? gcMarkPageUp : sh == (ssShift | ssCtrl) ? gcInvertPageUp : gcPageUp; break;
    case VK_NEXT:
      cmd = sh == ssShift ? gcMarkPageDown : sh == (ssShift | ssCtrl) ? gcInvertPageDown : gcPageDown;
      break;
    case VK_END: cmd = gcLast; break;
    case VK_HOME: cmd = gcFirst; break;
    case VK_LEFT: cmd = gcPrevRecord; break;
    case VK_RIGHT: cmd = gcNextRecord; break;
    case VK_UP: cmd = sh == ssShift ? gcMarkUp : sh == (ssShift | ssCtrl) ? gcInvertUp : gcPrevRecord; break;
    case VK_DOWN: cmd = sh == ssShift ? gcMarkDown : sh == (ssShift | ssCtrl) ? gcInvertDown : gcNextRecord; break;
    case VK_INSERT:
      cmd = sh == 0 ? gcToggleDown : sh == ssAlt ? gcInsert : sh == ssCtrl ? gcMarkAll
                                                         : sh == (ssCtrl | ssAlt) ? gcAppend : gcNone;
      break;
    case VK_DELETE: cmd = sh == ssCtrl ? gcUnmarkAll : sh == ssAlt ? gcDelete : gcNone; break;
    case 'A': cmd = sh == ssCtrl ? gcMarkAll : sh == (ssCtrl | ssShift) ? gcUnmarkAll : gcNone; break;
    case 'C': cmd = sh == ssCtrl ? gcCopy : gcNone; break;
    case 'F': cmd = sh == ssCtrl ? gcFind : gcNone; break;
    case VK_F2: cmd = gcToggleEdit; break;
    default: break;
  }
  // The key is cleared even if the command found nothing to do. ChildKey relies on this: it passes
  // a copy of its key and reads 0 as handled.
  if (cmd != gcNone) {
    DoCommand(cmd);
    Key = 0;
  }
}

void TZvMultiGrid::KeyPress(char16_t& Key) {
  const bool always = FOptions.Contains(goAlwaysShowEditor);
  // Pending editor text is written to the record before the inherited call, so a handler run from
  // there sees current field values.
  if (!always && Key == VK_RETURN && FGridLink->Active()) FGridLink->UpdateRecord();
  TCustomControl::KeyPress(Key);
  // Key is tested again because the inherited call may have changed or cleared it. What remains of
  // Enter opens a closed editor, and is swallowed whether or not the editor was open.
  if (always || Key != VK_RETURN) return;
  if (!FEditMode) {
    LeaveColumn(true);
    SetEditMode(true);
  }
  Key = 0;
}

void TZvMultiGrid::KeyUp(uint16_t& Key, TShiftState Shift) { TCustomControl::KeyUp(Key, Shift); }

void TZvMultiGrid::DblClick() { TCustomControl::DblClick(); }

// Handles keys pressed in a control inside the grid, mostly the in-place editor. Result 1 reports
// the key as used and 0 leaves it to the control. Some cases forward a copy to KeyDown and return;
// the others choose a command that is run at the end.
void TZvMultiGrid::ChildKey(TMessage& Message) {
  Message.Result = 0;
  auto* child = reinterpret_cast<TWinControl*>(Message.LParam);
  if (IsDesigning() || child == this) return;
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  const TShiftState sh = GetShiftState();
  // The event gets the key first, with the child as sender, and can consume it by setting it to 0.
  if (OnKeyDown) OnKeyDown(child, key, sh);
  if (key == 0) {
    Message.Result = 1;
    return;
  }
  const LRESULT dlg = child ? child->Perform(WM_GETDLGCODE) : 0;
  const bool wantsAll = (dlg & DLGC_WANTALLKEYS) != 0;
  // True implies that FInplaceEdit exists, which the Alt+Down case below relies on when it calls
  // CloseUp without a test.
  const bool popupOpen = FInplaceEdit && (FInplaceEdit->ListVisible() || DateColumnPopupShown() || RollPopupVisible());
  TZvGridCommand cmd = gcNone;
  switch (key) {
    case VK_TAB:
      // Ctrl+Tab is left alone, and so is Tab in a control that asks for tabs itself. An open roll
      // choice is accepted before the column is left.
      if (!(sh & ssCtrl) && !(dlg & DLGC_WANTTAB)) {
        AcceptRollPopup();
        if (CanLeaveByTab(sh)) {
          uint16_t k = key;
          KeyDown(k, sh);
          // The focus leaves from the grid itself: counted from its editor
          // the way back would reach the grid first.
          if (TCustomForm* form = GetParentForm(this)) {
            form->SelectNext(this, !(sh & ssShift), true);
            Message.Result = 1;
          }
          return;
        }
        cmd = (sh & ssShift) ? gcPrevColumn : gcNextColumn;
      }
      break;
    case VK_RETURN:
      if (sh == 0 && FInplaceEdit) {
        UpdateText();
        // Blank text is not passed on to UpdateData. Result stays 0 here, so Enter still reaches
        // the control.
        if (!ZRLString::IsBlank(FInplaceEdit->Text())) UpdateData();
      }
      return;
    case VK_ESCAPE:
      // Escape closes one thing at a time: the list, else the date popup. With neither open,
      // Result stays 0 and no cancel command is run from here.
      if (FInplaceEdit && FInplaceEdit->ListVisible()) {
        FInplaceEdit->CloseUpList(false);
        Message.Result = 1;
      } else if (DateColumnPopupShown()) {
        FSelectedColumn->DoExit();
        Message.Result = 1;
      }
      return;
    case VK_SPACE:
      if (sh == ssCtrl || sh == (ssCtrl | ssShift)) {
        uint16_t k = key;
        KeyDown(k, sh);
        if (k == 0) Message.Result = 1;
      }
      return;
    case VK_PRIOR:
    case VK_NEXT:
      if (!wantsAll) {
        uint16_t k = key;
        KeyDown(k, sh);
        if (k == 0) Message.Result = 1;
      }
      return;
    case VK_END:
    case VK_HOME:
      // Plain Home and End stay with the editor, where they move the caret; only with Ctrl do they
      // jump to the first or last record. Ctrl+End is also left alone while the roll popup shows.
      if ((sh & ssCtrl) && !wantsAll && !(key == VK_END && RollPopupVisible())) cmd = key == VK_END ? gcLast : gcFirst;
      break;
    case VK_UP:
      if (wantsAll) break;
      if (!FInplaceEdit || !popupOpen) {
        uint16_t k = key;
        KeyDown(k, sh);
        if (k == 0) Message.Result = 1;
        return;
      }
      // An open popup uses Up and Down to walk its items. With a single item there is nowhere to
      // walk, so the key accepts it and moves on to the neighbouring record.
      if (RollPopupItemCount() == 1) {
        AcceptRollPopup();
        cmd = gcPrevRecord;
      }
      break;
    case VK_DOWN:
      if (wantsAll) break;
      if (popupOpen) {
        if (sh & ssAlt) {
          FInplaceEdit->CloseUp(true);
          Message.Result = 1;
          return;
        }
        if (RollPopupItemCount() == 1) {
          AcceptRollPopup();
          cmd = gcNextRecord;
        }
      } else if (!(sh & ssAlt)) {
        uint16_t k = key;
        KeyDown(k, sh);
        if (k == 0) Message.Result = 1;
        return;
      }
      break;
    case VK_DELETE: cmd = sh == ssCtrl ? gcUnmarkAll : sh == ssAlt ? gcDelete : gcNone; break;
    case VK_F2: cmd = gcToggleEdit; break;
    default: break;
  }
  if (cmd != gcNone) {
    DoCommand(cmd);
    Message.Result = 1;
  }
}

// ---------------------------------------------------------------------------
// Hit tests and clicks

int TZvMultiGrid::ColumnAtPoint(TPoint P, bool AInRow) {
  int row = RowAtPoint(P);
  if (row == -2) return 0;
  if (row == -1) row = FRowIndex;
  int r = 0;
  const TRect data = AInRow ? DataRect(DisplayRow(row)) : DataRect(0);
  auto find = [&] {
    // Layouts can differ from row to row, so the row's own layout is used when the row object
    // exists. The search runs inside WithActiveRecord because the fallback, ActiveLayout, depends
    // on the active record.
    auto layout = GetLayouts(FActiveRows->GetExists(row) ? FActiveRows->GetRows(row)->Layout() : ActiveLayout());
    if (!layout) return;
    std::vector<TZvMultiGridCustomColumn*> cols = layout->ToArray();
    for (size_t i = 0; i < cols.size(); ++i) {
      if (!cols[i]->Visible()) continue;
      TRect b = cols[i]->GetBoundsRect();
      b = Rect(b.Left + data.Left, b.Top + data.Top, b.Right + data.Left, b.Bottom + data.Top);
      // Right and bottom edges are excluded, so a point on the border of two columns belongs to
      // one only. With data.Left 20, a column spanning 0 to 50 is hit from 20 to 69.
      if (P.X >= b.Left && P.X < b.Right && P.Y >= b.Top && P.Y < b.Bottom) {
        r = static_cast<int>(i);
        return;
      }
    }
  };
  WithActiveRecord(row, find);
  return r;
}

bool TZvMultiGrid::PointInCurrentRow(TPoint P) {
  const TRect r = DataRect(DisplayRow(FRowIndex));
  return P.X >= r.Left && P.X < r.Right && P.Y >= r.Top && P.Y < r.Bottom;
}

void TZvMultiGrid::ClickInRows(int X, int Y) {
  TZvMultiGridCustomColumn* old = FSelectedColumn;
  for (int i = 0; i < FDataRowCount; ++i) {
    TRect r = RowRect(DisplayRow(i));
    r.Left -= EdgeLeft;
    r.Right += EdgeRight;
    if (X < r.Left || X >= r.Right || Y < r.Top || Y >= r.Bottom) continue;
    // FClicking is true only while the click is processed; the destructor clears it on the break
    // below and also if a move or post raises.
    struct TClick {
      bool& F;
      explicit TClick(bool& A) : F(A) { F = true; }
      ~TClick() { F = false; }
    } clicking(FClicking);
    // The record move must come first: the layout and column looked up below are those of the now
    // active record.
    if (i != FRowIndex) MoveToRow(i);
    if (FEditMode) {
      const int col = ColumnAtPoint(TPoint{X, Y}, true);
      auto layout = GetLayouts(ActiveLayout());
      // A record without a layout (or an empty one) keeps the editor's column.
      const bool known = layout && col >= 0 && col < layout->GetCount();
      const bool readOnly = !known || layout->GetItem(col)->ReadOnly();
      // A click on a read-only column still selects the row, but the editor stays in the column it
      // had.
      if (!readOnly) FInplaceCol = col;
      if (FEditTextModified) AcceptRollPopup();
      FGridLink->UpdateRecord();
      LeaveColumn(!readOnly);
      UpdateEdit();
    }
    break;
  }
  if (FSelectedColumn != old && OnCellChange) OnCellChange(old, FSelectedColumn);
}

// ---------------------------------------------------------------------------
// The wheel and the scroll bar

bool TZvMultiGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TZvMultiGrid::DoMouseWheelDown(TShiftState, TPoint) {
  // One record per message, whatever the size of the delta. The message is reported as handled
  // even when the roll popup is open or the focus is elsewhere, so it does not travel on.
  if (!RollPopupVisible() && TWinControlHelper::ContainsActiveWindow(this)) DoCommand(gcNextRecord);
  return true;
}

bool TZvMultiGrid::DoMouseWheelUp(TShiftState, TPoint) {
  if (!RollPopupVisible() && TWinControlHelper::ContainsActiveWindow(this)) DoCommand(gcPrevRecord);
  return true;
}

void TZvMultiGrid::HandleScroll(TMessage& Message) {
  if (!FGridLink->Active()) return;
  // Outside edit mode the grid must first get the focus; if it can't, the scroll request is
  // dropped.
  if (!FEditMode && !AcquireFocus()) return;
  TDataSet* ds = FGridLink->DataSet();
  switch (LoWord(static_cast<uint32_t>(Message.WParam))) {
    case SB_LINEUP: DoCommand(gcLineUp); break;
    case SB_LINEDOWN: DoCommand(gcLineDown); break;
    case SB_PAGEUP: DoCommand(gcPageUp); break;
    case SB_PAGEDOWN: DoCommand(gcPageDown); break;
    case SB_THUMBPOSITION:
      if (ds->IsSequenced()) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        // The position is read from the bar because the message carries only 16 bits of it, which
        // would wrap for sets above 65535 records.
        GetScrollInfo(Handle(), SB_VERT, si);
        if (si.nTrackPos <= 1)
          DoCommand(gcFirst);
        else if (si.nTrackPos >= ds->RecordCount())
          DoCommand(gcLast);
        else {
          ds->SetRecNo(si.nTrackPos);
          AfterMove();
        }
      } else {
        // Without record numbers the bar has five positions, 0 to 4, and rests at 2. The drop
        // position acts as a command: the ends jump, 1 and 3 page, and 2 does nothing.
        switch (HiWord(static_cast<uint32_t>(Message.WParam))) {
          case 0: DoCommand(gcFirst); break;
          case 1: DoCommand(gcPageUp); break;
          case 3: DoCommand(gcPageDown); break;
          case 4: DoCommand(gcLast); break;
          default: break;
        }
      }
      break;
    case SB_TOP: DoCommand(gcFirst); break;
    case SB_BOTTOM: DoCommand(gcLast); break;
    default: break;
  }
}

void TZvMultiGrid::UpdateScrollBar() {
  if (!FGridLink->Active() || !HandleAllocated()) return;
  TDataSet* ds = FGridLink->DataSet();
  SCROLLINFO old{};
  old.cbSize = sizeof(old);
  old.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, old);
  SCROLLINFO si = old;
  if (ds->IsSequenced()) {
    si.nMin = 1;
    si.nPage = static_cast<UINT>(std::max(FRowCount, 0));
    // Windows lets the thumb reach nMax - (nPage - 1), so the page is added to make the last
    // position equal the record count: 100 records and 10 rows give nMax 109 and a last position
    // of 100. The lower bound, 11 for 10 rows, keeps the range larger than the page, so the bar
    // doesn't vanish for short sets.
    si.nMax = std::max(ds->RecordCount() + static_cast<int>(si.nPage) - 1, static_cast<int>(si.nPage) + 1);
    // In other states, such as insert, the old thumb position is kept and no record number is
    // read.
    if (ds->State() == dsInactive || ds->State() == dsBrowse || ds->State() == dsEdit) si.nPos = ds->RecNo();
  } else {
    si.nMin = 0;
    si.nPage = 0;
    si.nMax = 4;
    si.nPos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
  }
  // The bar keeps its position within its range (an empty set has record
  // number 0); compared unclamped, every paint would set the bar again and
  // its redraw would ask for another paint.
  const int lastPos = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
  // The inner max keeps the upper bound from falling below nMin, which std::clamp requires. Record
  // number 0 of an empty set becomes 1.
  si.nPos = std::clamp(si.nPos, si.nMin, std::max(si.nMin, lastPos));
  if (si.nMin == old.nMin && si.nMax == old.nMax && si.nPage == old.nPage && si.nPos == old.nPos) return;
  si.fMask = SIF_ALL;
  const int width = ClientWidth();
  TWinControlHelper::SetStyledScrollInfo(Handle(), SB_VERT, si, true);
  // A bar that appears or goes takes or gives back client width.
  if (ClientWidth() != width) {
    CalcColumnPositions();
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// The window messages of keys and the mouse

bool TZvMultiGrid::KeyMessage(TMessage& Message) {
  switch (Message.Msg) {
    case CM_CHILDKEY: ChildKey(Message); return Message.Result != 0;
    // Asks for arrows and characters, so a dialog doesn't use the arrow keys to change focus. Tab
    // is not requested.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
    case WM_CHAR: {
      const char16_t ch = static_cast<char16_t>(Message.WParam);
      // Ctrl+Space and Ctrl+Shift+Space are the visible-line commands, which
      // the key down has run: their space is no typing.
      if (ch == u' ' && (GetShiftState() & ssCtrl)) return true;
      // Typing opens the editor with the typed character. Backspace counts as typing; other
      // control characters such as Enter (13) and Escape (27) fall through.
      if (CanEditShow() && !FReadOnly && (ch == VK_BACK || ch >= 32)) {
        ShowEditorChar(ch);
        return true;
      }
      return false;
    }
    case WM_COMMAND: {
      if (!FInplaceEdit || !FInplaceEdit->HandleAllocated() ||
          static_cast<HWND>(Message.LParam) != FInplaceEdit->Handle())
        return true;
      const UINT code = HiWord(static_cast<uint32_t>(Message.WParam));
      if (code == EN_SETFOCUS) Invalidate();
      if (code == EN_CHANGE) {
        // The notification is reflected to the editor first, so it has processed its own change
        // before the grid takes over the text.
        FInplaceEdit->Perform(CN_COMMAND, Message.WParam, Message.LParam);
        UpdateText();
      }
      return true;
    }
    case WM_VSCROLL: {
      // Scrolling can itself cause another vertical scroll message; that one is reported as
      // handled and ignored, which prevents recursion.
      if (gVScrollDepth > 0) return true;
      TDepth depth(gVScrollDepth);
      HandleScroll(Message);
      return true;
    }
    case WM_HSCROLL: HandleScroll(Message); return true;
    case WM_LBUTTONDOWN: {
      if (!FGridLink->Active()) return false;
      const int x = ZvLParamX(Message.LParam), y = ZvLParamY(Message.LParam);
      const TRect button = VisibleLineButtonRect();
      if (HasVisibleLineButton() && x >= button.Left && x < button.Right && y >= button.Top && y < button.Bottom) {
        // Pressing only arms the button. The toggle happens on release, and only if the mouse is
        // still over it.
        fVisibleLineClick = true;
      } else if (FOptions.Contains(goHeaders) && x >= GapSize() && y >= 0 && y < FRowHeight) {
        return false;
      } else {
        ClickInRows(x, y);
      }
      if (AcquireFocus()) return false;
      return true;
    }
    case WM_LBUTTONUP: {
      if (!fVisibleLineClick) return false;
      // Cleared before the hit test, so a release outside the button abandons the click and a
      // later release can't trigger it.
      fVisibleLineClick = false;
      const int x = ZvLParamX(Message.LParam), y = ZvLParamY(Message.LParam);
      const TRect button = VisibleLineButtonRect();
      if (HasVisibleLineButton() && x >= button.Left && x < button.Right && y >= button.Top && y < button.Bottom) {
        SetVisibleLine(fVisibleLine >= 0 ? -1 : 0);
        return true;
      }
      return false;
    }
    case WM_LBUTTONDBLCLK:
      if (FRowCount > 0 && PointInCurrentRow(TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)}))
        DblClick();
      return false;
    default: return false;
  }
}
