// In-place editing: when the editor shows, how values pass between grid
// and editor, the editor's keys and mouse, and the list editor with its
// ellipsis and drop-down buttons and the pick list with type-ahead.
#include <algorithm>

#include "Clock.h"
#include "Forms.h"
#include "Styles.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "iZRLScope.h"
#include "uVclGrids.h"

namespace {

// Moves text between the grid's current cell and a single child editor that is reused from cell to
// cell. UpdateInplaceEditor fills the editor and then records the cell in FInplaceCol and
// FInplaceRow; HideInplaceEditor stores the text under those recorded coordinates before resetting
// them to -1, so the grid may already stand on another cell. While it has the window focus, the
// editor offers keys to the grid and keeps those that edit text. The list editor looks at messages
// before that, because an open list has to receive keys although the focus stays in the editor.
inline constexpr TShiftState kEdShift = 1, kEdAlt = 2, kEdCtrl = 4;

// Letter case ignored for every letter, so a typed "č" finds "Česká".
bool StartsWithText(StringView AText, StringView APrefix) {
  if (APrefix.size() > AText.size()) return false;
  return AnsiSameText(AText.substr(0, APrefix.size()), APrefix);
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid side

bool TZVclCustomGrid::CanEditShow() {
  // FEditorMode is required even with goAlwaysShowEditor; that option only lifts the demand that
  // the grid be active.
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
         !ComponentState().Contains(csDesigning) && HandleAllocated() &&
         (FOptions.Contains(goAlwaysShowEditor) || IsGridActive());
}

// The grid is only the owner here; UpdateInplaceEditor links the editor to it and makes it the
// parent.
TZVclInplaceEdit* TZVclCustomGrid::CreateInplaceEditor() { return new TZVclInplaceEdit(this); }

void TZVclCustomGrid::ShowEditor() {
  // Set before the update, which asks CanEditShow. If that still refuses, the flag stays set and a
  // later update can bring the editor up.
  FEditorMode = true;
  UpdateInplaceEditor();
}

void TZVclCustomGrid::HideEditor() {
  // Cleared first, so an update triggered while the text is being stored finds CanEditShow false
  // and doesn't show the editor again.
  FEditorMode = false;
  HideInplaceEditor();
}

void TZVclCustomGrid::SetEditorMode(bool Value) {
  if (Value) {
    ShowEditor();
    // A refill leaves the whole text selected; here the caret goes behind the last character
    // instead.
    if (FInplaceEdit) FInplaceEdit->Deselect();
  } else {
    HideEditor();
  }
}

void TZVclCustomGrid::ShowEditorChar(char16_t Ch) {
  ShowEditor();
  // Posted rather than sent, so the character arrives through the message queue after the editor
  // is filled. After a refill the text is all selected, so typing replaces it; an editor already
  // on this cell keeps its selection.
  if (FInplaceEdit && FInplaceEdit->HandleAllocated()) PostMessageW(FInplaceEdit->Handle(), WM_CHAR, Ch, 0);
}

void TZVclCustomGrid::InvalidateEditor() {
  // With no cell recorded, the update sees a mismatch and refills from the grid, and
  // StoreEditorText writes nothing on the way. Text not yet stored is therefore dropped in favour
  // of the grid's value.
  FInplaceCol = FInplaceRow = -1;
  UpdateInplaceEditor();
}

// Creates the editor on first use, refills it when the current cell has changed, and otherwise
// only moves it, which keeps the text and caret of an edit in progress.
void TZVclCustomGrid::UpdateInplaceEditor() {
  if (!CanEditShow()) return;
  auto refill = [this] {
    // The cell is named only after the editor holds its text: the
    // refill's own change notices must not store into it (clearing the
    // editor first would empty the cell).
    FInplaceCol = FInplaceRow = -1;
    FInplaceEdit->RefreshContents();
    FInplaceCol = Col();
    FInplaceRow = Row();
    // A limit of -1 turns modification off. It must be asked of the grid, since RefreshContents
    // hands the editor 0 in its place.
    FCanEditModify = FInplaceEdit->MaxLength() != -1 && GetEditLimit() != -1;
    FInplaceEdit->SetColor(Color());
    FInplaceEdit->SetFont(Font());
    FInplaceEdit->SelectAll();
  };
  if (!FInplaceEdit) {
    FInplaceEdit = CreateInplaceEditor();
    // Needed before the refill: RefreshContents returns at once when the editor has no grid.
    FInplaceEdit->SetGrid(this);
    FInplaceEdit->SetParent(this);
    refill();
  } else if (Col() != FInplaceCol || Row() != FInplaceRow) {
    // Stores the old text while the old cell is still recorded. Going from column 1 to column 2,
    // the text lands in column 1 before column 2 is read.
    HideInplaceEditor();
    refill();
  }
  // Asked again because storing and refilling call grid methods that can change the state tested
  // at the top.
  if (CanEditShow()) FInplaceEdit->Move(CellRect(Col(), Row()));
}

void TZVclCustomGrid::StoreEditorText() {
  // Negative coordinates mean that the editor belongs to no cell, as during a refill.
  if (!FInplaceEdit || FInplaceCol < 0 || FInplaceRow < 0) return;
  SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TZVclCustomGrid::HideInplaceEditor() {
  if (!FInplaceEdit) return;
  {
    // Runs when the inner block ends, even if storing throws, so a rejected value can't leave the
    // editor visible or tied to its cell. The cell is forgotten before hiding, since hiding may
    // move the focus.
    TZvScopeExit atEnd([&] {
      FInplaceCol = FInplaceRow = -1;
      FInplaceEdit->HideEditor();
    });
    StoreEditorText();
  }
  if (fDoubleBuffered) Invalidate();
}

// ---------------------------------------------------------------------------
// The editor

TZVclInplaceEdit::TZVclInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  SetParentColor(false);
  SetVisible(false);
  SetTabStop(false);
  SetBorderStyle(TFormBorderStyle::bsNone);
  fDoubleBuffered = false;
}

void TZVclInplaceEdit::CreateParams(TCreateParams& AParams) {
  TCustomMaskEdit::CreateParams(AParams);
  AParams.Style &= ~(WS_BORDER | WS_TABSTOP);
  AParams.ExStyle &= ~WS_EX_CLIENTEDGE;
}

// The common gate for deleting, typing, pasting and cutting; an editor without a grid is freely
// editable.
bool TZVclInplaceEdit::EditCanModify() { return FGrid ? FGrid->CanEditModify() : true; }

void TZVclInplaceEdit::RefreshContents() {
  if (!FGrid) return;
  // Emptied before the mask changes, so the previous cell's text never meets the new cell's mask.
  TCustomMaskEdit::SetText(u"");
  SetEditMask(FGrid->GetEditMask(FGrid->Col(), FGrid->Row()));
  TCustomMaskEdit::SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
  int limit = FGrid->GetEditLimit();
  // Negative limits become 0, so -1 is not passed on as a length.
  SetMaxLength(std::max(limit, 0));
}

void TZVclInplaceEdit::Deselect() {
  int n = static_cast<int>(EditText().size());
  SetSelStart(n);
  SetSelLength(0);
}

// Keeps 2 pixels free at left, top and right: a 64 by 20 editor gets the text area 2, 2, 62, 20.
// It depends on the current size, so it has to run after each resize.
void TZVclInplaceEdit::BoundsChanged() { FTextRect = Rect(2, 2, Width() - 2, Height()); }

void TZVclInplaceEdit::InvalidateEditor() {
  if (!HandleAllocated()) return;
  Invalidate();
  if (FGrid && FGrid->HandleAllocated()) {
    // The grid is the parent, so these bounds are already in its client coordinates.
    TRect r = BoundsRect();
    InvalidateRect(FGrid->Handle(), &r, false);
  }
}

void TZVclInplaceEdit::HideEditor() {
  if (!HandleAllocated() || !Visible()) return;
  // Read before hiding, because a hidden window loses the focus and the grid could no longer tell
  // that it should take it back.
  bool hadFocus = Focused();
  InvalidateEditor();
  SetVisible(false);
  if (hadFocus && FGrid && FGrid->CanFocus()) FGrid->SetFocus();
}

bool TZVclInplaceEdit::EditorVisible() const { return fHandle != 0 && Visible(); }

// The window focus alone: the form's focused control stays the grid.
void TZVclInplaceEdit::SetEditorFocus() {
  if (EditorVisible()) ::SetFocus(Handle());
}

bool TZVclInplaceEdit::PosEqual(const TRect& ARect) { return BoundsRect() == ARect; }

void TZVclInplaceEdit::PlaceEditor(const TRect& ARect, bool Redraw) {
  // A cell without a visible area gets no editor; the text is not stored here.
  if (ARect.IsEmpty()) {
    HideEditor();
    return;
  }
  // InvalidateEditor does nothing without a window handle, so the handle comes first.
  HandleNeeded();
  if (!Visible()) Redraw = true;
  // Marks the old position for repainting; after SetBoundsRect it would no longer be known.
  InvalidateEditor();
  SetBoundsRect(ARect);
  BringToFront();
  SetVisible(true);
  BoundsChanged();
  if (Redraw) Invalidate();
  // Hands over the focus only if the grid itself has it, so placing the editor doesn't take it
  // from another control.
  if (FGrid && FGrid->Focused()) SetEditorFocus();
}

void TZVclInplaceEdit::SendToParent(uint16_t& Key, TShiftState Shift) {
  if (FGrid) FGrid->KeyDown(Key, Shift);
  // Zeroed whatever the grid did with it, so the caller neither fires OnKeyDown for it again nor
  // lets the edit control act on it.
  Key = 0;
}

void TZVclInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  const int len = static_cast<int>(EditText().size());
  // Empty text counts as all selected (0 equals 0), so an empty editor is at its start and its end
  // at once.
  auto allSelected = [&] { return SelLength() == len; };
  auto atStart = [&] { return (SelStart() == 0 && SelLength() == 0) || allSelected(); };
  auto atEnd = [&] { return (SelStart() == len && SelLength() == 0) || allSelected(); };
  const bool always = FGrid && FGrid->Options().Contains(goAlwaysShowEditor);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: SendToParent(Key, Shift); break;
    case VK_TAB:
      if (!(Shift & kEdAlt)) SendToParent(Key, Shift);
      break;
    case VK_INSERT:
      // Plain Insert goes to the grid. Shift+Insert pastes, so it is swallowed when the cell can't
      // be modified.
      if (!(Shift & (kEdShift | kEdAlt | kEdCtrl))) SendToParent(Key, Shift);
      else if (Shift == kEdShift && !EditCanModify()) Key = 0;
      break;
    case VK_DELETE:
      if (Shift & kEdCtrl) SendToParent(Key, Shift);
      else if (!EditCanModify()) Key = 0;
      break;
    case VK_LEFT:
    case VK_HOME:
      // Caret keys leave the cell only with goAlwaysShowEditor, and then with Ctrl or at the
      // text's edge. In "abc" with the caret at 3, Right moves the grid; at 2 it moves the caret.
      if (always && ((Shift & kEdCtrl) || atStart())) SendToParent(Key, Shift);
      break;
    case VK_RIGHT:
    case VK_END:
      if (always && ((Shift & kEdCtrl) || atEnd())) SendToParent(Key, Shift);
      break;
    case VK_F2:
      if (FGrid && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
      // The handler may have cleared or replaced the key; the caret moves only if F2 survived.
      // Returning below keeps the handler from being called twice.
      if (Key == VK_F2) {
        Deselect();
        Key = 0;
      }
      return;
  }
  // Reached with a key only if it wasn't sent to the grid above; the handler can still zero it to
  // keep it from the edit control.
  if (Key && FGrid && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  if (Key) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TZVclInplaceEdit::KeyPress(char16_t& Key) {
  if (FGrid) FGrid->KeyPress(Key);
  // Control codes below 32 skip this test; the grid's own KeyPress has already had its chance to
  // clear the key.
  if (Key >= 32 && FGrid && !FGrid->CanEditAcceptKey(Key)) {
    Key = 0;
    ZvWindowManagerLogLine("Beep");
  }
  switch (Key) {
    case 0: return;
    case VK_TAB:
    case VK_ESCAPE: Key = 0; return;
    case VK_RETURN: {
      const int len = static_cast<int>(EditText().size());
      // Return toggles: a fully selected text gets the caret at its end, any other state selects
      // everything.
      if (SelStart() == 0 && SelLength() == len) Deselect();
      else SelectAll();
      Key = 0;
      return;
    }
    case VK_BACK:
    case 0x16:  // Ctrl+V
    case 0x18:  // Ctrl+X
      if (!EditCanModify()) Key = 0;
      break;
    default:
      // Other control codes pass even in a read-only cell, so Ctrl+C (code 3) can still copy.
      if (Key >= 32 && !EditCanModify()) Key = 0;
      break;
  }
  if (Key) TCustomMaskEdit::KeyPress(Key);
}

void TZVclInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (FGrid) FGrid->KeyUp(Key, Shift);
}

void TZVclInplaceEdit::DblClick() {
  if (FGrid) FGrid->DblClick();
}

bool TZVclInplaceEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  return FGrid ? FGrid->DoMouseWheel(Shift, WheelDelta, MousePos) : false;
}

void TZVclInplaceEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETFOCUS) {
    // The form keeps the grid as its focused control while the editor
    // has the window focus.
    if (TCustomForm* form = GetParentForm(this); form && FGrid) form->FocusArrived(FGrid);
    DefaultHandler(Message);
    return;
  }
  // Joins a press to an earlier click recorded in FClickTime. With a recorded time of 1000 and a
  // double-click time of 500 ms, a press at 1300 becomes a double click. Zeroing the field makes
  // the next press an ordinary one.
  if (Message.Msg == WM_LBUTTONDOWN && FClickTime != 0 &&
      static_cast<int64_t>(PlatformTickCount64()) - FClickTime < static_cast<int64_t>(GetDoubleClickTime())) {
    FClickTime = 0;
    Message.Msg = WM_LBUTTONDBLCLK;
  }
  TCustomMaskEdit::WndProc(Message);
}

void TZVclInplaceEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      TCustomMaskEdit::Dispatch(Message);
      // Added after the inherited call, which sets the result that this flag extends.
      if (FGrid && FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
      return;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
      // These messages can come without a key press, for instance from the context menu, so the
      // checks in KeyPress don't cover them.
      if (!EditCanModify()) return;
      break;
    case CM_SHOWINGCHANGED: return;  // shown and hidden only by the grid
  }
  TCustomMaskEdit::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The pick list

TPopupListbox::TPopupListbox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetVisible(false);
  SetTabStop(false);
}

void TPopupListbox::CreateParams(TCreateParams& AParams) {
  TCustomListBox::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

// Type-ahead: each character extends the search text and the first item starting with it is
// selected. With "Bar" and "Beta", "b" picks "Bar" and a prompt "e" then picks "Beta"; without a
// match the selection stays.
void TPopupListbox::KeyPress(char16_t& Key) {
  switch (Key) {
    case VK_BACK:
    case VK_ESCAPE: FSearchText.clear(); break;
    default:
      if (Key >= 32) {
        uint64_t now = PlatformTickCount64();
        // A pause longer than kSearchDelay starts a new word.
        if (now - FSearchTickCount > kSearchDelay) FSearchText.clear();
        FSearchTickCount = now;
        if (static_cast<int>(FSearchText.size()) < kMaxSearch) FSearchText += Key;
        for (int i = 0; i < Items()->Count(); ++i)
          if (StartsWithText(Items()->Get(i), FSearchText)) {
            SetItemIndex(i);
            break;
          }
        // Cleared so that the list box's own character search doesn't move the selection again.
        Key = 0;
      }
      break;
  }
  TCustomListBox::KeyPress(Key);
}

// ---------------------------------------------------------------------------
// The list editor

TZVclInplaceEditList::TZVclInplaceEditList(TComponent* AOwner) : TZVclInplaceEdit(AOwner) {
  FButtonWidth = GetSystemMetrics(SM_CXVSCROLL);
}

void TZVclInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value == FEditStyle) return;
  FEditStyle = Value;
  // The text area depends on whether there is a button, so it is worked out anew.
  BoundsChanged();
  Invalidate();
}

TCustomListBox* TZVclInplaceEditList::PickList() {
  // Created on first request and kept for later cells; RefreshContents only clears FActiveList and
  // the loaded flag.
  if (!FPickList) {
    FPickList = new TPopupListbox(this);
    // Headless, the list is a child of the grid, laid over its cells (the
    // window layer draws siblings in their creation order, so a list over
    // the form would lie below the grid).
    FPickList->SetParent(FGrid ? static_cast<TWinControl*>(FGrid) : this);
    FPickList->SetItemHeight(11);
    FPickList->OnMouseUp = TMouseEvent::Bind<TZVclInplaceEditList, &TZVclInplaceEditList::PickListMouseUp>(this);
  }
  return FPickList;
}

void TZVclInplaceEditList::RefreshContents() {
  FActiveList = nullptr;
  FPickListLoaded = false;
  FButtonWidth = GetSystemMetrics(SM_CXVSCROLL);
  // The style decides whether this cell has a list at all; FActiveList stays null for the others,
  // and DropDown then does nothing.
  if (FGrid) FEditStyle = FGrid->GetEditStyle(FGrid->Col(), FGrid->Row());
  if (FEditStyle == esPickList) FActiveList = PickList();
  TZVclInplaceEdit::RefreshContents();
}

void TZVclInplaceEditList::BoundsChanged() {
  TZVclInplaceEdit::BoundsChanged();
  if (FEditStyle != esSimple) {
    // With a width of 100 and a 17 pixel button, the right edge goes from 98 to 79 while the
    // button starts at 83. Mirrored, the left edge goes from 2 to 17, just where the button ends.
    if (FGrid && FGrid->UseRightToLeftAlignment()) FTextRect.Left += FButtonWidth - 2;
    else FTextRect.Right -= FButtonWidth + 2;
  }
}

TRect TZVclInplaceEditList::EditButtonRect() {
  if (FGrid && FGrid->UseRightToLeftAlignment()) return Rect(0, 0, FButtonWidth, Height());
  return Rect(Width() - FButtonWidth, 0, Width(), Height());
}

void TZVclInplaceEditList::DoEditButtonClick() { OnEditButtonClick(FGrid); }

void TZVclInplaceEditList::LoadPickListItems() {
  if (FPickListLoaded || !FGrid) return;
  OnGetPickListItems(FGrid->Col(), FGrid->Row(), PickList()->Items());
  // An empty result doesn't count as loaded, so the next drop-down asks for the items again.
  FPickListLoaded = PickList()->Items()->Count() > 0;
}

void TZVclInplaceEditList::DropDown() {
  if (FListVisible || !FActiveList) return;
  FActiveList->SetWidth(Width());
  int height = FActiveList->Height();
  // Only the built-in pick list is filled and sized here; another active list keeps its height and
  // takes the editor's width.
  if (FActiveList == FPickList) {
    LoadPickListItems();
    FPickList->SetColor(Color());
    FPickList->SetFont(Font());
    const int count = FPickList->Items()->Count();
    // A row limit of 8 with 3 items gives 3 rows; a limit of 0 or less shows all items.
    const int rows = FDropDownRows > 0 && FDropDownRows <= count ? FDropDownRows : count;
    height = rows * FPickList->ItemHeight() + 4;
    UnicodeString text = Text();
    FPickList->SetItemIndex(text.empty() ? -1 : FPickList->Items()->IndexOf(text));
    int widest = 0;
    for (int i = 0; i < count; ++i)
      widest = std::max(widest, ZvTextMetrics().TextWidth(FPickList->Font(), FPickList->Items()->Get(i)));
    FPickList->SetWidth(std::max(Width(), widest + 4));
  }
  TWinControl* host = FActiveList->Parent();
  TPoint below = ClientToScreen(TPoint{0, Height()});
  TPoint at = host ? host->ScreenToClient(below) : below;
  const int bottom = host ? host->ClientToScreen(TPoint{0, host->ClientHeight()}).Y : Screen()->Height();
  // Compared in screen coordinates, moved in the host's. With the editor's bottom at 580, a height
  // of 92 and a limit of 600, 672 is too low; a 20 pixel high editor moves the list up by 112, so
  // it ends at the editor's top.
  if (below.Y + height > std::min(bottom, Screen()->Height())) at.Y -= Height() + height;
  FActiveList->SetBounds(at.X, at.Y, FActiveList->Width(), height);
  FActiveList->SetVisible(true);
  FActiveList->BringToFront();
  FListVisible = true;
  Invalidate();
  // The focus remains in the editor, which forwards keys to the list; losing it would close the
  // list.
  if (FGrid && FGrid->Focused()) SetEditorFocus();
}

void TZVclInplaceEditList::CloseUp(bool Accept) {
  if (!FListVisible) return;
  // Ends any mouse capture before the list goes away. If the editor holds it, its WM_CANCELMODE
  // branch stops the button tracking.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  UnicodeString value;
  bool taken = false;
  if (FPickList && FPickList->ItemIndex() >= 0) {
    value = FPickList->Items()->Get(FPickList->ItemIndex());
    taken = true;
  }
  if (FActiveList) FActiveList->SetVisible(false);
  FListVisible = false;
  Invalidate();
  // Picking the value already shown neither marks the editor modified nor writes to the cell.
  if (Accept && taken && value != Text()) {
    TCustomMaskEdit::SetText(value);
    SetModified(true);
    if (FGrid) FGrid->SetEditText(FGrid->Col(), FGrid->Row(), value);
  }
}

void TZVclInplaceEditList::RestoreContents() {
  Reset();
  // The cell is brought in line with the editor's text after the reset.
  if (FGrid) FGrid->StoreEditorText();
}

// A key set to 0 has been used up, which Dispatch checks. Return and Escape count only while the
// list is open; Alt+Up and Alt+Down open it, or close it and accept.
void TZVclInplaceEditList::HandleListKey(uint16_t& Key, TShiftState Shift) {
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && FListVisible && !(Shift & kEdAlt)) {
    CloseUp(Key == VK_RETURN);
    Key = 0;
    return;
  }
  if ((Key == VK_UP || Key == VK_DOWN) && (Shift & kEdAlt)) {
    if (FListVisible) CloseUp(true);
    else DropDown();
    Key = 0;
  }
}

void TZVclInplaceEditList::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (FEditStyle == esEllipsis &&
      ((Key == VK_RETURN && (Shift & kEdCtrl)) || (Key == VK_DOWN && (Shift & kEdAlt)))) {
    DoEditButtonClick();
    MSG m;
    // Removes the character that the key press may have queued, so it doesn't reach the editor.
    // PeekMessageW can return WM_QUIT despite the filter, so that message is posted again and the
    // application can still end.
    if (PeekMessageW(m, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE) && m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
    Key = 0;
    return;
  }
  TZVclInplaceEdit::KeyDown(Key, Shift);
}

void TZVclInplaceEditList::Dispatch(TMessage& Message) {
  if (FEditStyle == esPickList &&
      (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN || Message.Msg == WM_CHAR)) {
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    TShiftState shift = KeyDataToShiftState(static_cast<uint32_t>(Message.LParam));
    if (Message.Msg == WM_SYSKEYDOWN) shift |= kEdAlt;
    // Characters must not be read as key codes: "&" has code 38, the same as VK_UP.
    if (Message.Msg != WM_CHAR) {
      HandleListKey(key, shift);
      if (!key) return;
    }
    // The open list takes the keys: the pick list or the data list shown.
    if (FListVisible && FActiveList && FActiveList->HandleAllocated()) {
      Message.Result = SendMessageW(FActiveList->Handle(), Message.Msg, Message.WParam, Message.LParam);
      return;
    }
  }
  switch (Message.Msg) {
    case CM_CANCELMODE:
      // LParam holds the control concerned; the editor itself and its pick list don't close the
      // list.
      if (reinterpret_cast<TControl*>(Message.LParam) != this && reinterpret_cast<TControl*>(Message.LParam) != FPickList)
        CloseUp(false);
      break;
    case WM_CANCELMODE:
      StopTracking();
      break;
    case WM_KILLFOCUS:
      CloseUp(false);
      break;
    case WM_SETCURSOR: {
      TPoint p;
      GetCursorPos(p);
      p = ScreenToClient(p);
      TRect b = EditButtonRect();
      if (FEditStyle != esSimple && p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom) {
        ZvSetShownCursor(crArrow);
        // A non-zero result together with the return keeps the inherited handling from setting the
        // text cursor over the button.
        Message.Result = 1;
        return;
      }
      break;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      FMouseInControl = Message.Msg == CM_MOUSEENTER;
      if (StyleServices()->Enabled() && FEditStyle != esSimple) Invalidate();
      break;
  }
  TZVclInplaceEdit::Dispatch(Message);
}

void TZVclInplaceEditList::PickListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft || !FPickList) return;
  // Releasing the button outside the list's client area closes it without taking the value.
  CloseUp(X >= 0 && X < FPickList->ClientWidth() && Y >= 0 && Y < FPickList->ClientHeight());
}

void TZVclInplaceEditList::StopTracking() {
  if (!FTracking) return;
  // A Y of -1 lies above the button, whose top is 0, so this releases its pressed look.
  TrackButton(-1, -1);
  FTracking = false;
  SetMouseCapture(false);
}

void TZVclInplaceEditList::TrackButton(int X, int Y) {
  TRect b = EditButtonRect();
  bool pressed = X >= b.Left && X < b.Right && Y >= b.Top && Y < b.Bottom;
  // Repaints only when the pointer crosses the button's edge, not on each mouse move.
  if (pressed != FPressed) {
    FPressed = pressed;
    Invalidate();
  }
}

void TZVclInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TRect b = EditButtonRect();
  if (Button == mbLeft && FEditStyle != esSimple && X >= b.Left && X < b.Right && Y >= b.Top && Y < b.Bottom) {
    if (Shift & ssDouble) return;  // a double click on the button is no click
    if (FListVisible) {
      CloseUp(false);
    } else {
      // With the capture, moves and the release still arrive when the pointer has left the editor.
      SetMouseCapture(true);
      FTracking = true;
      TrackButton(X, Y);
      // A list opens on the press; the ellipsis button waits for MouseUp.
      if (FActiveList) DropDown();
    }
  }
  TZVclInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TZVclInplaceEditList::MouseMove(TShiftState Shift, int X, int Y) {
  if (FTracking) {
    TrackButton(X, Y);
    if (FListVisible && FActiveList) {
      TPoint p = FActiveList->ScreenToClient(ClientToScreen(TPoint{X, Y}));
      TRect c = FActiveList->ClientRect();
      if (p.X >= c.Left && p.X < c.Right && p.Y >= c.Top && p.Y < c.Bottom) {
        // Dragging from the button into the open list passes the mouse on: the editor gives up its
        // capture first, then the list gets a press at the same point in its own coordinates.
        StopTracking();
        if (FActiveList->HandleAllocated())
          SendMessageW(FActiveList->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(p.X, p.Y));
        return;
      }
    }
  }
  TZVclInplaceEdit::MouseMove(Shift, X, Y);
}

void TZVclInplaceEditList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Saved first, since StopTracking clears FPressed. A release away from the button is therefore
  // no click.
  bool wasPressed = FPressed;
  StopTracking();
  if (Button == mbLeft && FEditStyle == esEllipsis && wasPressed) DoEditButtonClick();
  TZVclInplaceEdit::MouseUp(Button, Shift, X, Y);
}

void TZVclInplaceEditList::DblClick() {
  // A double-click handler on the grid takes precedence over stepping through the list or pressing
  // the ellipsis button.
  if (FEditStyle == esSimple || (FGrid && FGrid->OnDblClick)) {
    TZVclInplaceEdit::DblClick();
    return;
  }
  if (FEditStyle == esPickList && FActiveList == FPickList) {
    LoadPickListItems();
    TStrings* items = PickList()->Items();
    if (items->Count() > 0) {
      // Steps to the next item and wraps around: of 3 items, index 2 leads to 0. Text not in the
      // list gives -1 and so leads to the first item; the count test above keeps the division from
      // zero.
      int next = (items->IndexOf(Text()) + 1) % items->Count();
      TCustomMaskEdit::SetText(items->Get(next));
      SetModified(true);
      if (FGrid) FGrid->SetEditText(FGrid->Col(), FGrid->Row(), items->Get(next));
      SelectAll();
    }
  } else if (FEditStyle == esEllipsis) {
    DoEditButtonClick();
  }
}

void TZVclInplaceEditList::PaintWindow(HDC ADC) {
  TZVclInplaceEdit::PaintWindow(ADC);
  if (FEditStyle == esSimple || !ADC) return;
  TCanvas c(ADC);
  TRect b = EditButtonRect();
  const bool styled = StyleServices()->Enabled();
  if (FEditStyle == esEllipsis) {
    if (styled) {
      TThemedGrid e = FPressed ? tgEllipsisButtonPressed : FMouseInControl ? tgEllipsisButtonHot : tgEllipsisButtonNormal;
      StyleServices()->DrawElement(ADC, ZvElementDetails(e), b);
    } else {
      c.Brush.SetColor(clBtnFace);
      c.FillRect(b);
      TRect e = b;
      DrawEdge(ADC, e, FPressed ? UINT(BDR_SUNKENINNER) : UINT(EDGE_RAISED), BF_RECT);
    }
    // Three square dots with gaps of the same size span 5 * d. A 17 pixel button gives d = 2 and a
    // span of 10, so the dots start 3, 7 and 11 pixels from its left edge; pressed, they shift by
    // 1.
    const int d = std::max(FButtonWidth / 8, 1);
    TColor dot = clBlack;
    if (TStyleManager::IsCustomStyleActive()) {
      TColor t = clNone;
      TThemedElementDetails pd = StyleServices()->GetElementDetails(FPressed ? tbPushButtonPressed : tbPushButtonNormal);
      // Falls back to the style's button text colour when the element has no text colour of its
      // own.
      dot = ZvGetElementColor(StyleServices(), pd, ecTextColor, t) && t != clNone ? t : StyleServices()->GetSystemColor(clBtnText);
    }
    int x = b.Left + (b.Width() - 5 * d) / 2 + (FPressed ? 1 : 0);
    int y = b.Top + (b.Height() - d) / 2 + (FPressed ? 1 : 0);
    c.Brush.SetColor(dot);
    for (int i = 0; i < 3; ++i) c.FillRect(Rect(x + i * 2 * d, y, x + i * 2 * d + d, y + d));
  } else {
    if (styled) {
      // Without an active list the button is drawn disabled, whatever the mouse state.
      TThemedGrid e = !FActiveList ? tgDropDownButtonDisabled
                      : FPressed   ? tgDropDownButtonPressed
                      : FMouseInControl ? tgDropDownButtonHot
                                        : tgDropDownButtonNormal;
      StyleServices()->DrawElement(ADC, ZvElementDetails(e), b);
      ZvDrawArrow(ADC, b, 1, 0x606060);
    } else {
      UINT state = DFCS_SCROLLDOWN | (FActiveList ? 0u : UINT(DFCS_INACTIVE)) | (FPressed ? UINT(DFCS_FLAT | DFCS_PUSHED) : 0u);
      DrawFrameControl(ADC, b, DFC_SCROLL, state);
    }
  }
}
