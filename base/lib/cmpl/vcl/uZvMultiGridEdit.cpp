// The multi-line grid's editing: which column the editor sits on, when it
// is shown, moved and hidden, how typed text reaches the field of the
// current record, and the grid's reactions to its data link.
#include <algorithm>

#include "WinApi.h"
#include "ZRLMessageBox.h"
#include "uFunc.h"
#include "uHelperTWinControl.h"
#include "iZRLScope.h"
#include "uZvMultiGrid.h"

namespace {

// Posted to take the focus back once a focus change that failed is over.
constexpr UINT kGridRefocus = WM_USER + 0x3A1;

}  // namespace

// ---------------------------------------------------------------------------
// Edit mode

void TZvMultiGrid::SetEditMode(bool Value) {
  // Switching on is a request: when CanEditShow refuses, the mode silently stays off. Switching
  // off is not conditional and writes pending text on the way.
  if (Value == FEditMode) return;
  if (!Value)
    HideEditor();
  else if (CanEditShow())
    ShowEditor();
}

void TZvMultiGrid::ShowEditor() {
  InvalidateRow(DisplayRow(FRowIndex));
  FEditMode = true;
  UpdateEdit();
}

void TZvMultiGrid::HideEditor() {
  // Cleared first, so that an UpdateEdit reached during the next two steps returns at once instead
  // of showing the editor again. HideEdit then takes over the typed text, and LeaveColumn has it
  // written to the record.
  FEditMode = false;
  HideEdit();
  LeaveColumn(true);
}

void TZvMultiGrid::HideEdit() {
  if (!FInplaceEdit) return;
  // The text is read while the column is still selected; UpdateText does nothing once
  // FSelectedColumn is null. FEditMode is left alone, so losing the focus can hide the editor
  // without ending edit mode.
  UpdateText();
  FInplaceEdit->Hide();
}

void TZvMultiGrid::ShowEditorChar(char16_t Ch) {
  ShowEditor();
  // The key that opened the editor is posted, so it arrives after the current message is done and
  // is handled as if typed there. ShowEditor may leave no editor at all, for example when no
  // column can be selected, hence the test.
  if (FInplaceEdit && FInplaceEdit->HandleAllocated()) PostMessageW(FInplaceEdit->Handle(), WM_CHAR, Ch, 0);
}

void TZvMultiGrid::CreateEditor() {
  FInplaceEdit = new TZvInplaceEdit(this);
  FInplaceEdit->SetGrid(this);
  FInplaceEdit->SetParent(this);
}

// Copies the typed text and selection out, but only if the text is a real pending edit and the
// editor still shows what was recorded. With a false answer AEdit is left untouched.
bool TZvMultiGrid::TakePendingEdit(TZvPendingEdit& AEdit) {
  // Typed by the user: the link was marked modified before the text changed.
  if (!FEditMode || !FInplaceEdit || !FSelectedColumn || !FEditTextModified || !FGridLink->Active() ||
      !FGridLink->IsModified() || FInplaceEdit->Text() != FEditText)
    return false;
  AEdit.Text = FEditText;
  AEdit.SelStart = FInplaceEdit->SelStart();
  AEdit.SelLength = FInplaceEdit->SelLength();
  return true;
}

void TZvMultiGrid::RestorePendingEdit(const TZvPendingEdit& AEdit) {
  if (!FEditMode || !FInplaceEdit || !FSelectedColumn) return;
  // The text goes in before the selection, since replacing the text of an edit control resets its
  // caret. FEditText and the modified flag are set as well, so that a later LeaveColumn still
  // writes the text.
  FInplaceEdit->SetText(AEdit.Text);
  FEditText = AEdit.Text;
  FEditTextModified = true;
  FInplaceEdit->SetSelStart(AEdit.SelStart);
  FInplaceEdit->SetSelLength(AEdit.SelLength);
}

// Puts the editor on the selected cell, creating it on first need. It finds the column through
// GetSelectedColumn, lets that column set up the button, moves the editor, and then either gives
// back the typed text or selects the content.
void TZvMultiGrid::UpdateEdit() {
  if (!FEditMode || IsDestroying()) return;
  // Restores the former value instead of clearing it, so a nested call does not switch the flag
  // off for the outer one, and an early return or exception resets it too.
  struct TUpdating {
    bool& F;
    bool Keep;
    explicit TUpdating(bool& AFlag) : F(AFlag), Keep(AFlag) { F = true; }
    ~TUpdating() { F = Keep; }
  } updating(fInPlaceEditUpdating);
  // The editor placed anew in the same cell (the columns or the window
  // resized) keeps the user's text; a move to another cell or record has
  // written it before (or forgotten the cell, which ends this).
  TZvMultiGridCustomColumn* const before = FSelectedColumn;
  TZvPendingEdit typed;
  // Must be taken before the column is determined and the editor set up anew below, because either
  // may change what the test looks at.
  const bool sameCell = FInplaceRow >= 0 && FInplaceRow == FRowIndex && TakePendingEdit(typed);
  if (FInplaceRow < 0) FInplaceRow = FRowIndex;
  FSelectedColumn = GetSelectedColumn();
  if (!FSelectedColumn) return;
  if (FSelectedColumn->ReadOnly()) {
    // A read-only column stays selected, but the editor is hidden and the method ends without
    // placing it.
    if (FInplaceEdit) FInplaceEdit->Hide();
    return;
  }
  if (!FInplaceEdit) CreateEditor();
  // Hidden first; AfterSetInplaceEdit shows it again when the edit style calls for one.
  FInplaceEdit->Button()->SetVisible(false);
  FSelectedColumn->AfterSetInplaceEdit();
  TRect cell = FSelectedColumn->GetBoundsRect();
  const TRect data = DataRect(DisplayRow(FInplaceRow));
  // Column bounds are relative to the data row, so the row's origin is added. The bottom is cut at
  // the row: with a row from 100 to 120 and a column from 0 to 34, the editor ends at 120, not
  // 134.
  cell = Rect(data.Left + cell.Left, data.Top + cell.Top, data.Left + cell.Right,
              data.Top + std::min(cell.Bottom, data.Bottom - data.Top));
  FInplaceEdit->Move(cell);
  const bool kept = sameCell && FSelectedColumn == before;
  if (kept) RestorePendingEdit(typed);
  FCanEditModify = FInplaceEdit->MaxLength() != -1;
  const HWND focus = GetFocus();
  // Selecting the whole text lets the next key replace it. This is skipped for kept text, whose
  // selection was just restored, and when the focus is outside the grid and its editor.
  if (!kept && focus && ((HandleAllocated() && focus == Handle()) ||
                (FInplaceEdit->HandleAllocated() && focus == FInplaceEdit->Handle())))
    FInplaceEdit->SelectAll();
}

void TZvMultiGrid::InvalidateEditor() {
  if (FEditMode && FClicking) return;
  // Leaves the cell but remembers its column. With the row and column reset, UpdateEdit then finds
  // the same column again on the current row through FLastSelectedColumn.
  LeaveColumn(false);
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEdit();
}

void TZvMultiGrid::UpdateText() {
  if (FSelectedColumn && FInplaceEdit) SetEditText(FSelectedColumn, FInplaceEdit->Text());
}

UnicodeString TZvMultiGrid::GetEditText() {
  // While edit mode is suspended by a lost focus, the typed text is handed back instead of the
  // field's value, which would overwrite it.
  if (FEditTextModified && FSuspendedEditMode) return FEditText;
  if (FGridLink->Active() && FSelectedColumn) {
    FSelectedColumn->RefreshColumnText();
    return FSelectedColumn->GetText();
  }
  return u"";
}

void TZvMultiGrid::SetEditText(TZvMultiGridCustomColumn*, const UnicodeString& Value) {
  // Equal text does not count as a change, so hiding an untouched editor writes nothing.
  if (Value == FEditText) return;
  FEditText = Value;
  FEditTextModified = true;
}

UnicodeString TZvMultiGrid::InplaceEditText() { return FInplaceEdit ? FInplaceEdit->Text() : FEditText; }

// Writes the pending text to the column's field, but only if the source is already in edit or
// insert state. In other states the text is dropped, as the flag is cleared below. If SetText
// throws, that line is not reached and the edit stays pending.
void TZvMultiGrid::UpdateData() {
  if (FSelectedColumn && FEditTextModified) {
    TDataSource* src = DataSource();
    const TDataSetState st = src ? src->State() : dsInactive;
    if ((st == dsEdit || st == dsInsert) && FGridLink->Edit()) {
      // A refused text stays the user's pending edit: the next move is
      // refused again instead of leaving the record without it.
      FSelectedColumn->SetText(FEditText);
      if (!IsDestroying()) RepaintCurrentRow();
    }
  }
  FEditTextModified = false;
}

void TZvMultiGrid::LeaveColumn(bool AForgetLast) {
  // Comes first on purpose: if the record refuses the text, the exception leaves before the
  // selection is touched, and the user is still in the same cell.
  if (FEditTextModified && !IsDestroying() && FGridLink->Active()) FGridLink->UpdateRecord();
  if (FLastSelectedColumn) {
    try {
      FLastSelectedColumn->DoExit();
      if (FInplaceEdit && FInplaceEdit->ListVisible()) FInplaceEdit->CloseUpList(true);
    } catch (const std::exception&) {
      // An error from the exit handler or from closing the list is swallowed. The column is
      // forgotten, so that the same handler is not run again on the next leave.
      FLastSelectedColumn = nullptr;
    }
  }
  // Callers pass false when the editor is to come back in the same column, perhaps on another row,
  // and true when another column is being chosen or editing ends.
  if (AForgetLast) FLastSelectedColumn = nullptr;
  FSelectedColumn = nullptr;
  if (!IsDestroying()) InvalidateDataRow(FRowIndex);
}

bool TZvMultiGrid::CanEditShow() {
  return FLayouts->GetCount() > 0 && FOptions.Contains(goAllowEdit) && CanEditAnyColumn();
}

bool TZvMultiGrid::CanEditAnyColumn() {
  if (!FGridLink->Active() || FReadOnly || IsDesigning()) return false;
  TDataSet* ds = FGridLink->DataSet();
  if (!ds || !ds->CanModify()) return false;
  int readOnly = 0;
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray())
    if (c->ReadOnly()) ++readOnly;
  // One column that is not read-only is enough. A grid without columns gives 0 < 0 and cannot be
  // edited.
  return readOnly < FColumns->GetCount();
}

// More than a question: a true answer means the data set has been put into edit state and the link
// marked modified. TakePendingEdit relies on that mark to recognise typed text.
bool TZvMultiGrid::CanEditModify() {
  if (FReadOnly || !FGridLink->Active() || FGridLink->ReadOnly()) return false;
  TZvMultiGridCustomColumn* col = FSelectedColumn;
  if (!col || col->ReadOnly()) return false;
  TField* f = col->Field();
  if (!f || !f->CanModify()) return false;
  // A blob field other than a wide memo needs its own OnSetText handler to take typed text.
  if (dynamic_cast<TBlobField*>(f) && f->DataType() != ftWideMemo && !f->OnSetText) return false;
  FGridLink->Edit();
  if (!FGridLink->Editing()) return false;
  FGridLink->Modified();
  return true;
}

// For a lookup column a key is accepted only if the text typed so far still begins an item of the
// pick list, without regard to case.
bool TZvMultiGrid::CanEditAcceptKey(char16_t Key) {
  TZvMultiGridCustomColumn* col = FSelectedColumn;
  if (!col || !col->IsValidChar(Key)) return false;
  if (col->Kind() != ckLookup || !FInplaceEdit) return true;
  DWORD s = 0, e = 0;
  FInplaceEdit->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  const UnicodeString text = FInplaceEdit->Text();
  // The whole text is selected and will be replaced, so a valid character may start a new search.
  // An empty text passes here as well.
  if (s == 0 && e == text.size()) return true;
  // Text after the selection start is ignored: with Praha, the caret at 2 and the key a, the
  // candidate is Pra.
  UnicodeString candidate = s > 0 || e > 0 ? text.substr(0, s) + Key : text + Key;
  TStrings* items = col->PickList();
  for (int i = 0; i < items->Count(); ++i) {
    const UnicodeString item = items->Strings(i);
    if (item.size() >= candidate.size() && AnsiCompareText(item.substr(0, candidate.size()), candidate) == 0)
      return true;
  }
  return false;
}

void TZvMultiGrid::EditButtonClick() {
  ProfilerEnter(u"EditButtonClick");
  try {
    TZvMultiGridCustomColumn* col = FSelectedColumn;
    // Asked before the handler, which receives the answer and may change it. The call also starts
    // the edit state that UpdateData needs further down.
    bool allow = CanEditModify();
    if (col && col->OnAllowUserAction) col->OnAllowUserAction(col, allow);
    if (allow && col) {
      // The typed text is written to the field before the column's action, so that the action
      // works with what the user sees. UpdateEdit afterwards shows what the action left.
      UpdateText();
      UpdateData();
      col->UserAction();
      UpdateEdit();
    }
  } catch (const EAbort&) {
    // EAbort goes on to the caller without a message; other errors are shown here and end here.
    // The profiler entry is closed on each way out.
    ProfilerExit(u"EditButtonClick");
    throw;
  } catch (const std::exception& e) {
    ProfilerExit(u"EditButtonClick");
    ZvShowMessage(u"Chyba", ExceptionMessage(e), mdExclamation, dynamic_cast<TForm*>(GetParentForm(this)), false,
                  0);
    return;
  }
  ProfilerExit(u"EditButtonClick");
}

// ---------------------------------------------------------------------------
// The selected column

int TZvMultiGrid::NextEditableColumn(bool AForward, int AStart, int& AWrap) {
  AWrap = 0;
  if (FInplaceRow == -1) return 0;
  auto layout = GetLayouts(ActiveLayout());
  if (!layout) return 0;
  std::vector<TZvMultiGridCustomColumn*> cols = layout->ToArray();
  const int n = static_cast<int>(cols.size());
  auto editable = [&](int i) {
    TZvMultiGridCustomColumn* c = cols[static_cast<size_t>(i)];
    return c->Visible() && !c->ReadOnly() && c->Width() > 0;
  };
  if (AForward) {
    if (AStart > n - 1) {
      AWrap = 1;
      return 0;
    }
    for (int i = std::max(AStart, 0); i < n; ++i)
      if (editable(i)) return i;
    AWrap = 1;
    return 0;
  }
  for (int i = std::min(AStart, n - 1); i >= 0; --i)
    if (editable(i)) return i;
  AWrap = -1;
  return 0;
}

// Returns the selected column or determines one: near the last selected column, else from the edge
// FWrapFlag points to, else from FInplaceCol if that is in range, else the first editable one. The
// result is kept in FSelectedColumn until LeaveColumn clears it.
TZvMultiGridCustomColumn* TZvMultiGrid::GetSelectedColumn() {
  if (FInplaceRow < 0) FInplaceRow = FRowIndex;
  if (FSelectedColumn) return FSelectedColumn;
  auto layout = GetLayouts(ActiveLayout());
  const int count = layout ? layout->GetCount() : 0;
  int wrap = 0;
  if (FLastSelectedColumn) {
    const TRect data = DataRect(DisplayRow(FInplaceRow));
    const TPoint p{data.Left + FLastSelectedColumn->Left(), data.Top + FLastSelectedColumn->Top()};
    FInplaceCol = ColumnIndexByOrder(p, FLastSelectedColumn->Order());
    // Another row may use another layout, so the index found by position counts only if it is in
    // range and the field name matches. Otherwise the column at that point is taken.
    if (FInplaceCol < 0 || FInplaceCol >= count ||
        FieldNamesDiffer(layout->GetItem(FInplaceCol), FLastSelectedColumn))
      FInplaceCol = -1;
    if (FInplaceCol == -1) {
      FInplaceCol = ColumnAtPoint(p, true);
      if (FInplaceCol < 0) FInplaceCol = 0;
    }
    if (FInplaceCol > 0 && FInplaceCol < count) {
      const int forward = NextEditableColumn(true, FInplaceCol, wrap);
      // The search goes right first and turns left if nothing is there. With five columns, the
      // last one used at 3 and both 3 and 4 read-only, forward wraps and backward from 3 can give
      // 2.
      FInplaceCol = forward > 0 && forward < count && wrap == 0 ? forward : NextEditableColumn(false, FInplaceCol, wrap);
    } else {
      FInplaceCol = NextEditableColumn(true, 0, wrap);
    }
  } else if (FWrapFlag != 0) {
    const int start = FWrapFlag < 0 ? count - 1 : 0;
    const int next = NextEditableColumn(FWrapFlag > 0, start, wrap);
    // If no column is editable, the edge column itself is taken.
    FInplaceCol = wrap == 0 ? next : start;
  } else if (FInplaceCol <= 0 || FInplaceCol >= count) {
    FInplaceCol = NextEditableColumn(true, 0, wrap);
  }
  FSelectedColumn = layout && FInplaceCol >= 0 && FInplaceCol < count ? layout->GetItem(FInplaceCol) : nullptr;
  if (!FLastSelectedColumn) FLastSelectedColumn = FSelectedColumn;
  return FSelectedColumn;
}

void TZvMultiGrid::SetSelectedColumn(TZvMultiGridCustomColumn* AValue) {
  if (AValue == FSelectedColumn) return;
  // May itself fill FSelectedColumn through GetSelectedColumn, which is why the old column is read
  // only after it.
  SetIme();
  TZvMultiGridCustomColumn* old = FSelectedColumn;
  if (OnCellChange) OnCellChange(old, AValue);
  // Writes the old cell's text and clears both column pointers, so the new column has to be set
  // afterwards. If the text is refused, the exception keeps the old column selected.
  LeaveColumn(true);
  FSelectedColumn = AValue;
  FLastSelectedColumn = AValue;
}

void TZvMultiGrid::SetFirstColumn() {
  int wrap = 0;
  FInplaceCol = NextEditableColumn(true, 0, wrap);
  // The handler may name another column; it is taken only if it belongs to the active layout, is
  // visible and can be written.
  if (OnSelectFirstColumn && FInplaceRow >= 0) {
    TZvMultiGridCustomColumn* chosen = nullptr;
    OnSelectFirstColumn(this, chosen);
    if (auto layout = GetLayouts(ActiveLayout()); layout && chosen) {
      const int i = layout->IndexOf(chosen);
      if (i >= 0 && chosen->Visible() && !chosen->ReadOnly()) FInplaceCol = i;
    }
  }
  // The remembered column has to go first, or GetSelectedColumn would return to it instead of
  // using FInplaceCol.
  LeaveColumn(true);
  UpdateEdit();
}

// On success it also sets FInplaceCol to the index found; without a match FInplaceCol stays as it
// was.
TZvMultiGridCustomColumn* TZvMultiGrid::FindEditableColumn(int ALayout, TField* AField) {
  if (auto layout = GetLayouts(ALayout)) {
    std::vector<TZvMultiGridCustomColumn*> cols = layout->ToArray();
    for (size_t i = 0; i < cols.size(); ++i)
      if (cols[i]->Field() == AField && cols[i]->Visible() && !cols[i]->ReadOnly()) {
        FInplaceCol = static_cast<int>(i);
        return cols[i];
      }
  }
  return nullptr;
}

bool TZvMultiGrid::FieldNamesDiffer(TZvMultiGridCustomColumn* A, TZvMultiGridCustomColumn* B) {
  return A && B && AnsiCompareText(A->FieldName(), B->FieldName()) != 0;
}

void TZvMultiGridCustomColumn::AfterSetInplaceEdit() {
  TZvInplaceEdit* edit = FGrid ? FGrid->GetInplaceEdit() : nullptr;
  if (!edit) return;
  edit->Button()->SetImageIndex(2);
  edit->Button()->SetDisabledImageIndex(0);
  edit->Button()->SetHotImageIndex(4);
  edit->Button()->SetPressedImageIndex(4);
  edit->ResetColors(false);
  edit->Button()->SetVisible(edit->EditStyle() != esSimple);
}

// ---------------------------------------------------------------------------
// The link's notifications

void TZvMultiGrid::ActiveChanged() {
  FBookmarks->SetLinkActive(FGridLink->Active());
  // The rows of a data set closed or opened are other rows.
  fAnchorUnsure = true;
  int row = 0;
  if (FGridLink->Active()) {
    row = FGridLink->ActiveRecord();
    // Text typed before the change belongs to a record of the earlier state and must not be
    // written to the new one.
    FEditTextModified = false;
    fOldRecordCount = FGridLink->RecordCount();
  } else {
    SetEditMode(false);
    fOldRecordCount = 0;
  }
  UpdateDataRowCount();
  SetCurrentRow(row);
  UpdateScrollBar();
  // After opening, the editor appears only if it is meant to stay visible; otherwise edit mode is
  // switched off.
  if (FGridLink->Active()) SetEditMode(FOptions.Contains(goAlwaysShowEditor));
  RepaintGrid();
}

void TZvMultiGrid::DataSetChanged() {
  DataSetChangedUnderMarks();
  UpdateDataRowCount();
  // EditingChanged sets this flag when an edit ends with the number of records unchanged. Then
  // marking the current row dirty is enough; in other cases the whole grid is repainted.
  if (FRecordChanged) {
    if (FActiveRows->GetExists(FRowIndex)) FActiveRows->GetRows(FRowIndex)->SetDirty(true);
    Invalidate();
    if (FEditMode && FInplaceEdit) FInplaceEdit->UpdateContents();
  } else {
    RepaintGrid();
  }
  FRecordChanged = false;
  UpdateActive();
  if (FWrapFlag != 0) {
    int wrap = 0;
    if (FWrapFlag > 0) {
      // UpdateActive has just set the column to 0 for a forward wrap, so the search starts at the
      // first column. A hit gives wrap 0, which ends the wrap.
      FInplaceCol = NextEditableColumn(true, FInplaceCol, wrap);
      FWrapFlag = wrap;
    }
    if (FWrapFlag < 0) {
      auto layout = GetLayouts(ActiveLayout());
      FInplaceCol = layout ? NextEditableColumn(false, layout->GetCount() - 1, wrap) : 0;
    }
    // The remembered column is dropped so that UpdateEdit uses the column just chosen, not the one
    // the move started from.
    LeaveColumn(true);
  }
  UpdateEdit();
  fOldRecordCount = FGridLink->Active() ? FGridLink->RecordCount() : 0;
}

void TZvMultiGrid::DataSetScrolled(int Distance) {
  if (Distance != 0) {
    FActiveRows->Scroll(Distance);
    Invalidate();
  }
  UpdateDataRowCount();
  UpdateActive();
}

void TZvMultiGrid::UpdateActive() {
  if (FGridLink->Active()) SetCurrentRow(FGridLink->ActiveRecord());
  if (FWrapFlag == 0) {
    // Without a wrap the editor follows to the same column of the new row. In a wrap only the
    // starting edge is set here, and DataSetChanged does the search.
    InvalidateEditor();
  } else if (FWrapFlag < 0) {
    auto layout = GetLayouts(ActiveLayout());
    FInplaceCol = layout ? layout->GetCount() - 1 : -1;
  } else {
    FInplaceCol = 0;
  }
  if (FSelectedColumn) LeaveColumn(false);
  UpdateScrollBar();
}

void TZvMultiGrid::EditingChanged() {
  const bool editing = FGridLink->Editing();
  // The focus is required, so that an edit started elsewhere on the same data set does not open
  // the editor here.
  if (editing && (Focused() || IsGridFocused())) SetEditMode(true);
  if (!editing && !FOptions.Contains(goAlwaysShowEditor)) SetEditMode(false);
  bool repainted = false;
  if (FInserting) {
    RepaintGrid();
    repainted = true;
  }
  TDataSet* ds = FGridLink->DataSet();
  // Remembered for the next call: when the state changes after an insert, the grid is repainted in
  // full, since rows may have moved.
  FInserting = ds && ds->State() == dsInsert;
  FRecordChanged = !editing;
  // A different number of records means more than one row has changed, so the light repaint in
  // DataSetChanged is ruled out.
  if (!editing && !repainted && FGridLink->Active() && FGridLink->RecordCount() != fOldRecordCount)
    FRecordChanged = false;
  // Undoes what FocusControl did when it had to leave the single visible line to reach a field.
  if (!editing && fHideLinesAfterEdit >= 0) {
    SetVisibleLine(fHideLinesAfterEdit);
    fHideLinesAfterEdit = -1;
  }
  RepaintCurrentRow();
}

void TZvMultiGrid::RecordChanged(TField* Field) {
  // A null field stands for the whole record. In edit mode a change to a field other than the
  // selected column's repaints nothing here.
  if (FEditMode && (!Field || (FSelectedColumn && FSelectedColumn->Field() == Field))) {
    if (FOptions.Contains(goRepaintAllLines)) {
      RepaintGrid();
    } else {
      if (FActiveRows->GetExists(FRowIndex)) FActiveRows->GetRows(FRowIndex)->SetDirty(true);
      InvalidateDataRow(FRowIndex);
    }
  } else if (!FEditMode) {
    // Browsing: a changed record shows its new values.
    RepaintCurrentRow();
  }
  fOldRecordCount = FGridLink->Active() ? FGridLink->RecordCount() : 0;
}

void TZvMultiGrid::FocusControl(TField** Field) {
  if (!Field || !*Field || !FEditMode) return;
  // The first pass searches the layout in use. If the field is not there and the grid is limited
  // to one line, the second pass lifts that limit and searches again.
  for (int pass = 0; pass < 2; ++pass) {
    const int keep = FInplaceCol;
    if (FindEditableColumn(ActiveLayout(), *Field)) {
      const int found = FInplaceCol;
      LeaveColumn(true);
      TWinControlHelper::TrySetFocus(this);
      // Taking the focus can select a column again through UpdateIme and UpdateEdit, so the cell
      // is left a second time and the index found is put back.
      LeaveColumn(true);
      FInplaceCol = found;
      FWrapFlag = 0;
      UpdateEdit();
      *Field = nullptr;
      return;
    }
    FInplaceCol = keep;
    FWrapFlag = 0;
    if (pass > 0 || fVisibleLine < 0) return;
    fHideLinesAfterEdit = fVisibleLine;
    SetVisibleLine(-1);
  }
}

// ---------------------------------------------------------------------------
// Focus and the input method. Names, modes and layouts are kept and given
// back; composition itself comes only from simulated input.

void TZvMultiGrid::UpdateIme() {
  if (FColumns->GetCount() == 0) return;
  GetSelectedColumn();
  FNeedRestoreImeName = !FOriginalImeName.empty();
}

void TZvMultiGrid::SetIme() { UpdateIme(); }

void TZvMultiGrid::GridExit() {
  if (FOptions.Contains(goClearHighlightRowOnLostFocus))
    for (int i = 0; i < FActiveRows->RowCount(); ++i) FActiveRows->GetRows(i)->SetDirty(true);
  if (!FGridLink->Active()) return;
  TDataSet* ds = FGridLink->DataSet();
  try {
    // An inserted record is cancelled only if neither the data set, nor the link, nor the editor
    // holds a change; otherwise leaving the grid writes the pending text.
    if (FOptions.Contains(goCancelOnExit) && ds && ds->State() == dsInsert && !ds->Modified() &&
        !FGridLink->IsModified() && !FEditTextModified)
      ds->Cancel();
    else
      FGridLink->UpdateRecord();
  } catch (...) {
    // The user stays in the grid with the text that could not be written.
    if (HandleAllocated()) PostMessageW(Handle(), kGridRefocus, 0, 0);
    throw;
  }
}

void TZvMultiGrid::ShowRefusal(const UnicodeString& ACaption, const UnicodeString& AMessage) {
  const bool was = FShowingRefusal;
  // The message box takes the focus away, which reaches LeftTo. With the flag set, LeftTo does not
  // try to write the refused text a second time. The former value is restored, so nested refusals
  // work.
  FShowingRefusal = true;
  TZvScopeExit restore([&] { FShowingRefusal = was; });
  // The box takes the focus while it shows; closed, it hands the focus back
  // to where the refused text was typed, so that the user mends it there.
  const HWND focused = GetFocus();
  const bool inEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && focused == FInplaceEdit->Handle();
  const bool inGrid = inEditor || (HandleAllocated() && focused == Handle());
  ZvShowMessage(ACaption, AMessage, mdError, dynamic_cast<TForm*>(GetParentForm(this)), false, 0);
  // Nothing is done if the focus was elsewhere before the box, has already come back, or cannot be
  // taken.
  if (!inGrid || GetFocus() == focused || !CanFocus()) return;
  ::SetFocus(Handle());
  if (inEditor && FInplaceEdit && FInplaceEdit->HandleAllocated() && FInplaceEdit->Visible())
    ::SetFocus(FInplaceEdit->Handle());
}

void TZvMultiGrid::LeftTo(HWND ATo) {
  if (FShowingRefusal) return;
  TWinControl* target = ATo ? TWinControl::FindControl(ATo) : nullptr;
  // A move to the grid itself or to a control inside it, such as the editor, is not leaving. A
  // null handle or a window without a VCL control counts as leaving.
  if ((HandleAllocated() && ATo == Handle()) || (target && ContainsControl(target))) return;
  try {
    GridExit();
  } catch (const EAbort&) {
    // Refused input was reported where it was refused.
  } catch (const std::exception& e) {
    // This runs inside a focus message, so the error is reported here instead of being thrown
    // through the window procedure.
    Application()->HandleException(this, e);
  }
}

// Returns true for a message dealt with here, including the inherited handling where it is wanted;
// false leaves it to the caller.
bool TZvMultiGrid::EditMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      TCustomControl::WndProc(Message);
      const HWND from = static_cast<HWND>(Message.WParam);
      const bool fromEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && from == FInplaceEdit->Handle();
      if (!fromEditor) {
        UpdateIme();
        InvalidateDataRow(FRowIndex);
        if (FEditMode && !FClicking) UpdateEdit();
      }
      if (FSuspendedEditMode) {
        UpdateEdit();
        // Cleared only after UpdateEdit, because GetEditText hands back the pending text only
        // while the flag is set.
        FSuspendedEditMode = false;
      }
      if (!FEditMode) InvalidateDataRow(FRowIndex);
      RepaintGrid();
      return true;
    }
    case WM_KILLFOCUS: {
      TCustomControl::WndProc(Message);
      const HWND to = static_cast<HWND>(Message.WParam);
      const bool toEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && to == FInplaceEdit->Handle();
      if (!toEditor) FSuspendedEditMode = FEditMode;
      // Done before LeftTo, so that the typed text is already in FEditText when GridExit writes
      // the record.
      if (FEditMode && FInplaceEdit && !toEditor && !FOptions.Contains(goAlwaysShowEditor)) HideEdit();
      if (!FEditMode) InvalidateDataRow(FRowIndex);
      RepaintCurrentRow();
      RepaintSelectedRows();
      if (!toEditor) LeftTo(to);
      return true;
    }
    case CM_EXIT:
      // The form tells this also when the focus goes to the grid's own
      // editor; leaving the grid is handled where the target is known.
      TCustomControl::WndProc(Message);
      return true;
    case kGridRefocus:
      if (CanFocus()) SetFocus();
      return true;
    default: return false;
  }
}
