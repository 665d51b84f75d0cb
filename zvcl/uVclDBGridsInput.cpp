// The data-aware grid's keys, mouse and wheel: rows are the data link's
// buffer, so moves go through the link and the data set, and rows are
// marked in the bookmark list with Shift and Ctrl.
#include <algorithm>

#include "Clock.h"
#include "Forms.h"
#include "Menus.h"
#include "Themes.h"
#include "WinApi.h"
#include "uVclDBGrids.h"

namespace {

// These are bits of one mask, so a state of 5 means Shift with Ctrl; test them with &, not with
// ==.
inline constexpr TShiftState kShift = 1, kAlt = 2, kCtrl = 4;

// These keys change the record. With Ctrl held, KeyDown drops the marks for them first, while
// Ctrl+Left, Ctrl+Right and Ctrl+Delete keep the marks.
bool IsRowKey(uint16_t Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}

// Closes the grid's update bracket on every path.
struct TUpdateBracket {
  // Brackets nest: Tab holds one while NextRow or PriorRow reaches DoSelection, which opens
  // another, so each BeginUpdate needs its own EndUpdate.
  explicit TUpdateBracket(TZVclCustomDBGrid* AGrid) : G(AGrid) { G->BeginUpdate(); }
  ~TUpdateBracket() { G->EndUpdate(); }
  TZVclCustomDBGrid* G;
};

}  // namespace

// Clearing FSelecting also ends the current Shift run, so the next Shift+arrow sets a new anchor.
void TZVclCustomDBGrid::ClearSelection() {
  if (!FOptions.Contains(dgMultiSelect)) return;
  FBookmarks->Clear();
  FSelecting = false;
}

// Moves the record by Direction and updates the marks around that move. The marks belong to the
// current row, so a row to be unmarked is handled before MoveBy and a row to be marked after it.
// Without Select or Shift all marks are dropped.
void TZVclCustomDBGrid::DoSelection(bool Select, int Direction, TShiftState Shift) {
  TUpdateBracket bracket(this);
  bool addAfter = false;
  if (FOptions.Contains(dgMultiSelect) && FDataLink->Active()) {
    if (Select && (Shift & kShift)) {
      if (!FSelecting) {
        // The first step of a run remembers the row it starts from and marks both that row and the
        // one it moves to.
        FSelectionAnchor = FBookmarks->CurrentRow();
        FBookmarks->SetCurrentRowSelected(true);
        FSelecting = true;
        addAfter = true;
      } else {
        // Away from the anchor the selection grows; towards it, it shrinks.
        addAfter = FBookmarks->CompareBookmarks(FBookmarks->CurrentRow(), FSelectionAnchor) != -Direction;
        // Example with Direction 1: a current row above the anchor compares as -1, which equals
        // -Direction, so the row being left is unmarked. At the anchor (0) or below it (1) the
        // next row is marked instead.
        if (!addAfter) FBookmarks->SetCurrentRowSelected(false);
      }
    } else {
      ClearSelection();
    }
  }
  FDataLink->MoveBy(Direction);
  if (addAfter) FBookmarks->SetCurrentRowSelected(true);
}

// True for a new record in which neither the data set nor the link holds a change. It reads the
// data set without a check, so callers need a link that has one.
bool TZVclCustomDBGrid::EmptyInsert() {
  TDataSet* ds = FDataLink->DataSet();
  return ds->State() == dsInsert && !ds->Modified() && !FDataLink->IsModified();
}

// Goes one record down and opens a new record when that runs past the end. On an untouched new
// record inside the data, the cancel takes the place of the move.
void TZVclCustomDBGrid::NextRow(bool Select, TShiftState Shift) {
  TDataSet* ds = FDataLink->DataSet();
  if (EmptyInsert()) {
    // An untouched new record at the end stays; one inside is dropped.
    if (ds->Eof()) return;
    ds->Cancel();
  } else {
    DoSelection(Select, 1, Shift);
  }
  // Eof is read after the move: it is set when the step found no further record. The grid must be
  // writable and have dgEditing for the append.
  if (ds->Eof() && ds->CanModify() && !FReadOnly && FOptions.Contains(dgEditing)) ds->Append();
}

// On an untouched new record at the end, cancelling is the whole step up; an additional move would
// skip a record.
void TZVclCustomDBGrid::PriorRow(bool Select, TShiftState Shift) {
  TDataSet* ds = FDataLink->DataSet();
  if (EmptyInsert() && ds->Eof())
    ds->Cancel();
  else
    DoSelection(Select, -1, Shift);
}

// Looks for the next column that is a tab stop, wrapping into the next or previous record at the
// row's ends. With FIndicatorOffset 1 and ColCount 4, going forward from column 3 gives 4, so the
// record advances and the search goes on at column 1.
void TZVclCustomDBGrid::Tab(bool GoForward) {
  TUpdateBracket bracket(this);
  const int start = Col();
  int col = start;
  for (;;) {
    if (GoForward) {
      if (++col >= ColCount()) {
        NextRow(false, 0);
        col = FIndicatorOffset;
      }
    } else {
      if (--col < FIndicatorOffset) {
        PriorRow(false, 0);
        col = ColCount() - 1;
      }
    }
    // A full round without a tab stop ends here, otherwise the loop would not stop. The record may
    // already have changed by then, because the wrap comes before this test.
    if (col == start) return;
    if (GetTabStops(col)) {
      MoveCol(col, 0);
      return;
    }
  }
}

// Without dgConfirmDelete the answer is yes and no box appears. The plural question needs at least
// two marked rows; with one or none the singular text is used.
bool TZVclCustomDBGrid::DeletePrompt() {
  const UnicodeString text = FBookmarks->Count() > 1 ? SDeleteMultipleRecordsQuestion : SDeleteRecordQuestion;
  if (!FOptions.Contains(dgConfirmDelete)) return true;
  return MessageBoxW(HandleAllocated() ? Handle() : 0, text, SDeleteQuestionCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

void TZVclCustomDBGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  // This calls TWinControl directly, passing over the key handling of TZVclCustomGrid, since moves
  // here must go through the data link. Key is passed by reference, so the tests below see
  // whatever value it has after this call.
  TWinControl::KeyDown(Key, Shift);
  if (!FDataLink->Active() || !CanGridAcceptKey(Key, Shift)) return;
  // In a right-to-left layout the arrows are swapped once here, so all cases below can think in
  // column order.
  if (UseRightToLeftAlignment()) {
    if (Key == VK_LEFT)
      Key = VK_RIGHT;
    else if (Key == VK_RIGHT)
      Key = VK_LEFT;
  }
  TDataSet* ds = FDataLink->DataSet();
  if (Shift & kCtrl) {
    if (IsRowKey(Key)) ClearSelection();
    switch (Key) {
      case VK_UP:
      // Goes to the first row of the buffer, not of the data set: with ActiveRecord 3 the move is
      // -3.
      case VK_PRIOR: FDataLink->MoveBy(-FDataLink->ActiveRecord()); break;
      case VK_DOWN:
      // Goes to the last buffer row: with BufferCount 10 and ActiveRecord 3 the move is 6, which
      // ends at index 9.
      case VK_NEXT: FDataLink->MoveBy(FDataLink->BufferCount() - FDataLink->ActiveRecord() - 1); break;
      case VK_LEFT: MoveCol(FIndicatorOffset, 1); break;
      case VK_RIGHT: MoveCol(ColCount() - 1, -1); break;
      case VK_HOME: ds->First(); break;
      case VK_END: ds->Last(); break;
      case VK_DELETE:
        // The question comes last in the chain, so the user is asked only when the deletion is
        // possible. Marked rows take precedence over the current record.
        if (!FReadOnly && !ds->IsEmpty() && ds->CanModify() && DeletePrompt()) {
          if (FBookmarks->Count() > 0)
            FBookmarks->Delete();
          else
            ds->Delete();
        }
        break;
      default: break;
    }
    return;
  }
  switch (Key) {
    case VK_TAB:
      if (!(Shift & kAlt)) Tab(!(Shift & kShift));
      break;
    case VK_ESCAPE:
      if (ZvGridPrimaryLanguage() == 18) FIsESCKey = true;
      // With a pending cell edit, Reset redisplays the record and leaves the data set's state
      // alone; without one it cancels the data set's edit. Two presses can therefore be needed to
      // leave an edited record.
      FDataLink->Reset();
      ClearSelection();
      if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
      break;
    case VK_PRIOR:
      ClearSelection();
      FDataLink->MoveBy(-VisibleRowCount());
      break;
    case VK_NEXT:
      ClearSelection();
      FDataLink->MoveBy(VisibleRowCount());
      break;
    case VK_HOME:
    case VK_END:
      // With a single data column, or when whole rows are selected, there is no column to go to,
      // so Home and End move between records.
      if (ColCount() == FIndicatorOffset + 1 || FOptions.Contains(dgRowSelect)) {
        ClearSelection();
        Key == VK_HOME ? ds->First() : ds->Last();
      } else {
        Key == VK_HOME ? MoveCol(FIndicatorOffset, 1) : MoveCol(ColCount() - 1, -1);
      }
      break;
    case VK_UP: PriorRow(true, Shift); break;
    case VK_DOWN: NextRow(true, Shift); break;
    case VK_LEFT:
      // In row-select mode the horizontal arrows step through records. They pass Select as false,
      // so Shift does not extend the marks here as it does with Up and Down.
      if (FOptions.Contains(dgRowSelect))
        PriorRow(false, Shift);
      else
        MoveCol(Col() - 1, -1);
      break;
    case VK_RIGHT:
      if (FOptions.Contains(dgRowSelect))
        NextRow(false, Shift);
      else
        MoveCol(Col() + 1, 1);
      break;
    case VK_INSERT:
      if (ds->CanModify() && !FReadOnly && FOptions.Contains(dgEditing)) {
        ClearSelection();
        ds->Insert();
      }
      break;
    case VK_F2: SetEditorMode(true); break;
    default: break;
  }
}

void TZVclCustomDBGrid::KeyPress(char16_t& Key) {
  // The mark that Escape sets in KeyDown lasts until the next character arrives.
  FIsESCKey = false;
  // Pending text is sent to the link before the base class handles Return.
  if (!FOptions.Contains(dgAlwaysShowEditor) && Key == VK_RETURN) FDataLink->CallUpdateData();
  TZVclCustomGrid::KeyPress(Key);
}

// Sorts the press by where it fell, and the first matching zone wins: sizing border, outside the
// cells, docking corner, expand button, title, data cell. Only the last part moves the record, the
// column and the marks.
void TZVclCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!AcquireFocus()) return;
  // The platform told the double click (DblClick) before this press.
  if (Button == mbLeft && (Shift & ssDouble)) return;
  {
    TGridDrawInfo info;
    ComputeDrawInfo(info);
    TGridState state;
    int index, pos, ofs;
    TZVclCustomGrid::ComputeSizingState(X, Y, state, index, pos, ofs, info);
    // A press on a sizing border belongs wholly to the base class; pending text is stored first,
    // and the record and column stay as they are.
    if (state != gsNormal) {
      FDataLink->CallUpdateData();
      TZVclCustomGrid::MouseDown(Button, Shift, X, Y);
      return;
    }
  }
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < 0 && cell.Y < 0) {
    if (FDataLink->Editing()) FDataLink->CallUpdateData();
    TZVclCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (FDragKind == dkDock && cell.X < FIndicatorOffset && cell.Y < FTitleOffset && !FDesigning) {
    BeginDrag(false);
    return;
  }
  TColumn* master = nullptr;
  // PtInExpandButton fills master when it returns true. The capture is released because this press
  // starts no drag.
  if (PtInExpandButton(X, Y, master)) {
    master->SetExpanded(!master->Expanded());
    SetMouseCapture(false);
    return;
  }
  // Without any of these three conditions a title press falls through: the row test below leaves
  // the record alone, but the column can still change.
  if (cell.Y >= 0 && cell.Y < FTitleOffset &&
      (FDesigning || FOptions.Contains(dgColumnResize) || FOptions.Contains(dgTitleClick))) {
    FDataLink->CallUpdateData();
    TZVclCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (!FDataLink->Active()) return;
  TUpdateBracket bracket(this);
  FDataLink->CallUpdateData();
  HideEditor();
  // Taken before any move, so the end of the method can tell a press on the already current cell,
  // which opens the editor, from one that merely goes to a cell.
  const int oldCol = Col(), oldRow = Row();
  if (cell.Y >= FTitleOffset && cell.Y != Row()) {
    TDataSet* ds = FDataLink->DataSet();
    // Leaving an untouched new record removes its row, so the distance is corrected. From row 3 to
    // a press on row 6 the move is 2 instead of 3, as the rows below close up by one.
    const bool emptyInsert = EmptyInsert();
    if (cell.Y > Row())
      FDataLink->MoveBy(cell.Y - Row() - (emptyInsert ? 1 : 0));
    else
      FDataLink->MoveBy(cell.Y - Row() + (emptyInsert && ds->Eof() ? 1 : 0));
  }
  if (cell.X >= FIndicatorOffset && !FOptions.Contains(dgRowSelect)) MoveCol(cell.X, 0);
  if (Button == mbLeft && FOptions.Contains(dgMultiSelect) && FDataLink->Active()) {
    // A press ends a Shift run. Ctrl toggles the row reached by the move above; otherwise that row
    // becomes the sole marked one, so this must follow the move.
    FSelecting = false;
    if (Shift & kCtrl) {
      FBookmarks->SetCurrentRowSelected(!FBookmarks->CurrentRowSelected());
    } else {
      FBookmarks->Clear();
      FBookmarks->SetCurrentRowSelected(true);
    }
  }
  if (Button == mbLeft && ((Col() == oldCol && Row() == oldRow) || FOptions.Contains(dgAlwaysShowEditor)))
    ShowEditor();
  else
    InvalidateEditor();
}

void TZVclCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Saved before the base class handles the release, which may end the sizing state; a finished
  // resize must not count as a click.
  const TGridState state = FGridState;
  TZVclCustomGrid::MouseUp(Button, Shift, X, Y);
  if (state == gsRowSizing || state == gsColSizing) return;
  // A release over the visible editor belongs to the editor, not to the cell under it.
  if (InplaceEditor() && InplaceEditor()->Visible()) {
    const TRect e = InplaceEditor()->BoundsRect();
    if (X >= e.Left && X < e.Right && Y >= e.Top && Y < e.Bottom) return;
  }
  const TGridCoord cell = MouseCoord(X, Y);
  if (Button != mbLeft || cell.X < FIndicatorOffset || cell.Y < 0) return;
  const int dc = RawToDataColumn(cell.X);
  if (dc >= FColumns->Count()) return;
  if (cell.Y < FTitleOffset)
    TitleClick(FColumns->Items(dc));
  else
    CellClick(FColumns->Items(dc));
}

// The event handler goes first and can claim the notch through handled. Otherwise the wheel moves
// the current record by one; with an inactive link the result is false.
bool TZVclCustomDBGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  OnMouseWheelDown(this, Shift, MousePos, handled);
  if (!handled && FDataLink->Active()) {
    FDataLink->MoveBy(1);
    handled = true;
  }
  return handled;
}

bool TZVclCustomDBGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  OnMouseWheelUp(this, Shift, MousePos, handled);
  if (!handled && FDataLink->Active()) {
    FDataLink->MoveBy(-1);
    handled = true;
  }
  return handled;
}

void TZVclCustomDBGrid::ComputeSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                           int& SizingOfs, TGridDrawInfo& FixedInfo) {
  TZVclCustomGrid::ComputeSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
  TDataSet* ds = FDataLink ? FDataLink->DataSet() : nullptr;
  if (State != gsColSizing || !ds || !ds->ObjectView()) return;
  // Inside the spanned title of an expanded parent a column is not sized.
  const TGridCoord cell = MouseCoord(X, Y);
  const int dc = RawToDataColumn(cell.X);
  // Title rows above the column's own depth belong to its parents. For a Depth of 2, rows 0 and 1
  // refuse sizing and row 2 allows it.
  if (dc >= 0 && dc < FColumns->Count() && cell.Y < FColumns->Items(dc)->Depth()) State = gsNormal;
}

// ---------------------------------------------------------------------------
// The vertical scroll bar

void TZVclCustomDBGrid::WMVScroll(TMessage& Message) {
  Message.Result = 0;
  if (!AcquireFocus() || !FDataLink->Active()) return;
  TDataSet* ds = FDataLink->DataSet();
  switch (Message.WParamLo()) {
    // Aims one row above the buffer, so that the view scrolls at once: with ActiveRecord 3 the
    // move is -4.
    case SB_LINEUP: FDataLink->MoveBy(-FDataLink->ActiveRecord() - 1); break;
    // Aims one row below the filled buffer: with RecordCount 10 and ActiveRecord 3 the move is 7,
    // to index 10, just past the last index 9.
    case SB_LINEDOWN: FDataLink->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord()); break;
    case SB_PAGEUP: FDataLink->MoveBy(-VisibleRowCount()); break;
    case SB_PAGEDOWN: FDataLink->MoveBy(VisibleRowCount()); break;
    case SB_TOP: ds->First(); break;
    case SB_BOTTOM: ds->Last(); break;
    case SB_THUMBPOSITION: {
      // Data sets that cannot seek by number move at most once in two
      // double-click intervals.
      if (PlatformTickCount64() - FLastScrollTime < 2ull * GetDoubleClickTime() && FLastScrollTime != 0) break;
      if (ds->IsSequenced()) {
        // The message carries just 16 bits of the position, so the full tracking position is read
        // from the bar. Positions up to 1 and from RecordCount on become First and Last, which
        // keeps SetRecNo within range.
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        GetScrollInfo(Handle(), SB_VERT, si);
        if (si.nTrackPos <= 1)
          ds->First();
        else if (si.nTrackPos < ds->RecordCount())
          ds->SetRecNo(si.nTrackPos);
        else
          ds->Last();
        break;
      }
      // The time is stamped on leaving the block, after the move and even if it throws, so a slow
      // move does not use up the waiting interval.
      struct TStamp {
        uint64_t& T;
        ~TStamp() { T = PlatformTickCount64(); }
      } stamp{FLastScrollTime};
      const int page = VisibleRowCount();
      // Positions 0 to 4 match the range UpdateScrollBar sets. 1 and 3 page up and down, turning
      // round at the ends; 2 is the resting place and pages only away from an end.
      switch (Message.WParamHi()) {
        case 0: ds->First(); break;
        case 1: FDataLink->MoveBy(ds->Bof() ? page : -page); break;
        case 2:
          if (ds->Bof())
            FDataLink->MoveBy(page);
          else if (ds->Eof())
            FDataLink->MoveBy(-page);
          break;
        case 3: FDataLink->MoveBy(ds->Eof() ? -page : page); break;
        case 4: ds->Last(); break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

// Vertical steps use the same distances as the scroll bar's line buttons. Their flags are removed,
// so the base class gets just the remaining directions.
void TZVclCustomDBGrid::ScrollInDirection(int Flags) {
  if (!FDataLink->Active()) return;
  if (Flags & sdUp) {
    FDataLink->MoveBy(-FDataLink->ActiveRecord() - 1);
    Flags &= ~sdUp;
  }
  if (Flags & sdDown) {
    FDataLink->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord());
    Flags &= ~sdDown;
  }
  if (Flags) TZVclCustomGrid::ScrollInDirection(Flags);
}

void TZVclCustomDBGrid::UpdateScrollBar() {
  if (!FDataLink || !FDataLink->Active()) {
    FOldScrollBarVisible = false;
    return;
  }
  if (!HandleAllocated()) return;
  TDataSet* ds = FDataLink->DataSet();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, si);
  SCROLLINFO next = si;
  bool visible;
  if (ds->IsSequenced()) {
    const int page = VisibleRowCount();
    visible = page < ds->RecordCount();
    if (visible) {
      next.nMin = 1;
      next.nPage = static_cast<UINT>(page);
      // The bar's highest reachable position is nMax - nPage + 1. With 100 records and a page of
      // 10, nMax is 109 and the highest position is 100, the last record's number.
      next.nMax = ds->RecordCount() + page - 1;
      const TDataSetState st = ds->State();
      // In other states, such as an insert, the position read from the bar is kept.
      if (st == dsInactive || st == dsBrowse || st == dsEdit) next.nPos = ds->RecNo();
    }
  } else {
    visible = true;
    next.nMin = 0;
    next.nPage = 0;
    next.nMax = 4;
    // Without record numbers the thumb shows three places: start, end, or somewhere between.
    next.nPos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
  }
  if (visible) {
    SCROLLBARINFO bi;
    // A bar whose rectangle is empty is hidden first, and then shown by the common call below.
    if (GetScrollBarInfo(Handle(), OBJID_VSCROLL, bi) && bi.rcScrollBar.Width() <= 0 &&
        bi.rcScrollBar.Height() <= 0)
      ShowScrollBar(Handle(), SB_VERT, false);
  }
  ShowScrollBar(Handle(), SB_VERT, visible);
  if (visible) {
    next.fMask = SIF_ALL;
    SetScrollInfo(Handle(), SB_VERT, next, true);
    // The frame takes the bar's room when it comes or goes.
    if (visible != FOldScrollBarVisible)
      SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  }
  // A custom style paints the bar in the frame.
  if (TStyleManager::IsCustomStyleActive()) SendMessageW(Handle(), WM_NCPAINT, 0, 0);
  FOldScrollBarVisible = visible;
}

// ---------------------------------------------------------------------------
// Column menus and dragging

bool TZVclCustomDBGrid::PopupColumnMenu(int X, int Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  const int dc = RawToDataColumn(cell.X);
  // False means no column menu was opened: the point is outside the columns, or the column has no
  // menu that pops up by itself.
  if (cell.X < FIndicatorOffset || cell.Y < 0 || dc >= FColumns->Count()) return false;
  TPopupMenu* menu = FColumns->Items(dc)->PopupMenu();
  if (!menu || !menu->AutoPopup()) return false;
  // Ends any mouse capture or drag in progress before the menu takes over the mouse.
  SendMessageW(Handle(), WM_CANCELMODE, 0, 0);
  menu->SetPopupComponent(this);
  const TPoint p = ClientToScreen({X, Y});
  menu->Popup(p.X, p.Y);
  return true;
}

// With an object view the title row under the mouse decides what is dragged: on a parent's title
// it is the parent, and Origin and Destination are set to its index. CheckColumnDrag relies on the
// FDragCol stored here.
bool TZVclCustomDBGrid::BeginColumnDrag(int& Origin, int& Destination, TPoint MousePt) {
  const bool r = TZVclCustomGrid::BeginColumnDrag(Origin, Destination, MousePt);
  TDataSet* ds = FDataLink->DataSet();
  if (!r || !ds || !ds->ObjectView()) return r;
  const int dc = RawToDataColumn(Origin);
  if (dc < 0 || dc >= FColumns->Count()) return r;
  FDragCol = ColumnAtDepth(FColumns->Items(dc), MouseCoord(MousePt.X, MousePt.Y).Y);
  if (FDragCol) Origin = Destination = DataToRawColumn(FDragCol->Index());
  return r;
}

// Keeps a dragged column among its siblings by changing Destination to the nearest place under the
// same parent. Without an object view the base class's answer stands.
bool TZVclCustomDBGrid::CheckColumnDrag(int& Origin, int& Destination, TPoint MousePt) {
  const bool r = TZVclCustomGrid::CheckColumnDrag(Origin, Destination, MousePt);
  TDataSet* ds = FDataLink->DataSet();
  if (!r || !ds || !ds->ObjectView()) return r;
  if (!FDragCol) throw EAssertionFailed(u"Assertion failure (uVclDBGrids.cpp): a column drag without its column");
  if (Destination == Origin) return r;
  const int depth = FDragCol->Depth();
  const int dc = std::clamp(RawToDataColumn(Destination), 0, FColumns->Count() - 1);
  TColumn* c = ColumnAtDepth(FColumns->Items(dc), depth);
  TColumn* parent = FDragCol->ParentColumn();
  if (c && c->ParentColumn() != parent) {
    if (Destination < Origin) {
      // Left of the siblings: the first column after the parent.
      c = parent && parent->Index() + 1 < FColumns->Count() ? FColumns->Items(parent->Index() + 1) : nullptr;
    } else {
      while (c && c->ParentColumn() != parent) c = c->Index() > 0 ? FColumns->Items(c->Index() - 1) : nullptr;
    }
  }
  if (!c) return r;
  if (FDragCol->Index() < c->Index()) {
    // Right of a column with sub-columns: past the last of them.
    TColumn* target = c;
    // If the target is column 3 and columns 4 and 5 lie under it, a drag from the left lands at 5,
    // so the target's group is not split.
    for (int i = c->Index() + 1; i < FColumns->Count() && ColumnAtDepth(FColumns->Items(i), depth) == target; ++i)
      c = FColumns->Items(i);
  }
  Destination = DataToRawColumn(c->Index());
  return r;
}

bool TZVclCustomDBGrid::EndColumnDrag(int& Origin, int& Destination, TPoint MousePt) {
  const bool r = TZVclCustomGrid::EndColumnDrag(Origin, Destination, MousePt);
  // Cleared after the base class has finished, so the next drag starts without a column from this
  // one.
  FDragCol = nullptr;
  return r;
}
