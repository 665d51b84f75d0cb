// The list box: its items as strings over the native messages, single,
// multiple and extended selection, fixed and owner-drawn rows, columns,
// scrolling, type-ahead on the platform clock and the painting.
#include "StdCtrls.h"
#include "StdCtrlsInternal.h"

#include "Styles.h"
#include "Forms.h"
#include "Clock.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TListBoxStrings: every call through the box's native messages.

namespace {

[[noreturn]] void ListIndexError(int AIndex) { throw EListError(Format(SListIndexError, {AIndex})); }

// Case is ignored over the whole of Unicode, as the combo box's search does:
// a Czech keyboard types "č" for the item "Čas".
bool StartsWithIgnoringCase(const UnicodeString& S, const UnicodeString& APrefix) {
  return S.size() >= APrefix.size() && AnsiSameText(StringView(S).substr(0, APrefix.size()), APrefix);
}

}  // namespace

int TListBoxStrings::Count() const { return static_cast<int>(fBox->Perform(LB_GETCOUNT)); }

UnicodeString TListBoxStrings::Get(int AIndex) const {
  LRESULT len = fBox->Perform(LB_GETTEXTLEN, static_cast<WPARAM>(AIndex));
  if (len == LB_ERR) ListIndexError(AIndex);
  UnicodeString s(static_cast<size_t>(len), u'\0');
  fBox->Perform(LB_GETTEXT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(s.data()));
  return s;
}

void TListBoxStrings::Put(int AIndex, const UnicodeString& S) {
  if (!fBox->ValidIndex(AIndex)) ListIndexError(AIndex);
  if (!fBox->fSorted) {
    fBox->fList[AIndex].Text = S;
    fBox->Invalidate();
    return;
  }
  // A sorted box takes the item out and back at its new place, whole.
  TCustomListBox::TItem item = fBox->fList[AIndex];
  int caret = fBox->fCaret;
  Delete(AIndex);
  int at = fBox->NativeInsert(-1, S);
  item.Text = S;
  item.Height = fBox->fList[at].Height;
  fBox->fList[at] = item;
  if (caret == AIndex) fBox->fCaret = at;
}

TObject* TListBoxStrings::GetObject(int AIndex) const {
  LRESULT r = fBox->Perform(LB_GETITEMDATA, static_cast<WPARAM>(AIndex));
  if (r == LB_ERR && !fBox->ValidIndex(AIndex)) ListIndexError(AIndex);
  return reinterpret_cast<TObject*>(r);
}

void TListBoxStrings::PutObject(int AIndex, TObject* AObject) {
  if (fBox->Perform(LB_SETITEMDATA, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(AObject)) == LB_ERR)
    ListIndexError(AIndex);
}

void TListBoxStrings::Clear() { fBox->Perform(LB_RESETCONTENT); }

void TListBoxStrings::Delete(int AIndex) {
  if (fBox->Perform(LB_DELETESTRING, static_cast<WPARAM>(AIndex)) == LB_ERR) ListIndexError(AIndex);
}

void TListBoxStrings::Insert(int AIndex, const UnicodeString& S) {
  if (fBox->fSorted) throw EListError(u"Operation not allowed on sorted list");
  if (fBox->Perform(LB_INSERTSTRING, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(S.c_str())) < 0)
    ListIndexError(AIndex);
}

int TListBoxStrings::Add(const UnicodeString& S) {
  return static_cast<int>(fBox->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::Exchange(int AIndex1, int AIndex2) {
  if (!fBox->ValidIndex(AIndex1)) ListIndexError(AIndex1);
  if (!fBox->ValidIndex(AIndex2)) ListIndexError(AIndex2);
  std::swap(fBox->fList[AIndex1], fBox->fList[AIndex2]);
  fBox->Invalidate();
}

void TListBoxStrings::Move(int ACurIndex, int ANewIndex) {
  if (!fBox->ValidIndex(ACurIndex)) ListIndexError(ACurIndex);
  if (!fBox->ValidIndex(ANewIndex)) ListIndexError(ANewIndex);
  TCustomListBox::TItem item = fBox->fList[ACurIndex];
  fBox->fList.erase(fBox->fList.begin() + ACurIndex);
  fBox->fList.insert(fBox->fList.begin() + ANewIndex, item);
  fBox->Invalidate();
}

int TListBoxStrings::IndexOf(const UnicodeString& S) const {
  return static_cast<int>(fBox->Perform(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::SetUpdateState(bool AUpdating) {
  if (fBox->HandleAllocated()) SendMessageW(fBox->Handle(), WM_SETREDRAW, AUpdating ? 0 : 1, 0);
  if (!AUpdating) fBox->Invalidate();
}

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomMultiSelectListControl(AOwner), fItems(std::make_unique<TListBoxStrings>(this)) {
  fWidth = 121;
  fHeight = 97;
  fTabStop = true;
  fColor = clWindow;
  // Clicks come from the native selection notification.
  fControlStyle.Exclude(csClickEvents);
  fControlStyle.Include(csOpaque);
  ZvRegisterStyleHookClasses();
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"LISTBOX";
  AParams.Style |= ListStyleBits();
  AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (Count() == 0) return true;
  int notches = WheelDelta / WHEEL_DELTA;
  int step = fColumns > 0 ? RowsPerColumn() : 3;
  SetTopIndex(std::clamp(fTopIndex - notches * step, 0, Count() - 1));
  return true;
}

bool TCustomListBox::OwnerDraw() const {
  if (fHandle) return (GetWindowLongPtrW(fHandle, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  // Without a window: what the window would be made with.
  return (ListStyleBits() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

uint32_t TCustomListBox::ListStyleBits() const {
  uint32_t bits = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  if (fSorted) bits |= LBS_SORT;
  if (fMultiSelect) bits |= fExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (fStyle == lbOwnerDrawFixed) bits |= LBS_OWNERDRAWFIXED;
  if (fStyle == lbOwnerDrawVariable) bits |= LBS_OWNERDRAWVARIABLE;
  if (fColumns > 0) bits |= LBS_MULTICOLUMN;
  return bits;
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  if (fControlState.Contains(csRecreating) && fMultiSelect)
    for (auto& item : fList) item.Selected = false;
  std::fill(std::begin(fBarState), std::end(fBarState), -1);
  UpdateScrollBar();
}

TRect TCustomListBox::ClientRect() {
  TRect r;
  if (fHandle && GetClientRect(fHandle, r)) return r;
  return TCustomControl::ClientRect();
}

int TCustomListBox::VisibleRows() {
  int height = ClientHeight();
  if (fStyle != lbOwnerDrawVariable) return std::max(height / std::max(NativeItemHeight(), 1), 1);
  int rows = 0;
  for (int i = fTopIndex, y = 0; i < Count() && (y += fList[i].Height) <= height; ++i) ++rows;
  return std::max(rows, 1);
}

int TCustomListBox::VisibleColumns() { return std::max(ClientWidth() / std::max(ColumnWidth(), 1), 1); }

void TCustomListBox::UpdateScrollBar() {
  if (!fHandle || fUpdatingBar) return;
  int rows = RowsPerColumn();
  int state[4];
  if (fColumns > 0)
    state[0] = SB_HORZ, state[1] = std::max((Count() + rows - 1) / rows - 1, 0), state[2] = VisibleColumns(),
    state[3] = fTopIndex / rows;
  else
    state[0] = SB_VERT, state[1] = std::max(Count() - 1, 0), state[2] = VisibleRows(), state[3] = fTopIndex;
  if (std::equal(std::begin(state), std::end(state), std::begin(fBarState))) return;
  fUpdatingBar = true;
  try {
    // The other bar goes when the columns come or go.
    if (fBarState[0] >= 0 && fBarState[0] != state[0]) ShowScrollBar(fHandle, fBarState[0], false);
    std::copy(std::begin(state), std::end(state), std::begin(fBarState));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0, si.nMax = state[1], si.nPage = static_cast<UINT>(state[2]), si.nPos = state[3];
    SetScrollInfo(fHandle, state[0], si, true);
  } catch (...) {
    fUpdatingBar = false;
    throw;
  }
  fUpdatingBar = false;
}

void TCustomListBox::Scroll(UINT ACode) {
  bool columns = fColumns > 0;
  int unit = columns ? RowsPerColumn() : 1;
  int units = columns ? (Count() + unit - 1) / unit : Count();
  int page = columns ? VisibleColumns() : VisibleRows();
  int pos = fTopIndex / unit, last = std::max(units - page, 0);
  switch (ACode) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(fHandle, columns ? SB_HORZ : SB_VERT, si)) pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  int top = std::clamp(pos, 0, last) * unit;
  if (top == fTopIndex) return;
  fTopIndex = top;
  Invalidate();
}

LRESULT TCustomListBox::NotifyParent(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  if (parent && FindControl(parent)) return SendMessageW(parent, AMsg, AWParam, ALParam);
  return Perform(CN_BASE + AMsg, AWParam, ALParam);
}

void TCustomListBox::NotifySelChange() {
  NotifyParent(WM_COMMAND, static_cast<WPARAM>(LBN_SELCHANGE) << 16, static_cast<LPARAM>(fHandle));
}

int TCustomListBox::ItemIndex() {
  return static_cast<int>(Perform(fMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL));
}

void TCustomListBox::SetItemIndex(int AValue) {
  if (ItemIndex() == AValue) return;
  if (fMultiSelect)
    Perform(LB_SETCARETINDEX, static_cast<WPARAM>(AValue));
  else
    Perform(LB_SETCURSEL, static_cast<WPARAM>(AValue));
}

void TCustomListBox::SetStyle(TListBoxStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  if (fStyle == lbOwnerDrawVariable)
    for (int i = 0; i < Count(); ++i) {
      int h = fItemHeight;
      MeasureItem(i, h);
      fList[i].Height = h;
    }
  RecreateWnd();
  Invalidate();
}

int TCustomListBox::ItemHeight() { return fStyle == lbStandard ? NativeItemHeight() : fItemHeight; }

void TCustomListBox::SetItemHeight(int AValue) {
  if (AValue <= 0) return;
  fItemHeight = AValue;
  Perform(LB_SETITEMHEIGHT, 0, AValue);
}

int TCustomListBox::NativeItemHeight() const {
  if (fNativeItemHeight > 0) return fNativeItemHeight;
  return fStyle == lbStandard ? ZvTextMetrics().TextHeight(fFont) : fItemHeight;
}

int TCustomListBox::RowsPerColumn() {
  return std::max(ClientHeight() / std::max(NativeItemHeight(), 1), 1);
}

int TCustomListBox::FirstVisible() {
  // Whole columns scroll: the top item's column shows from its start.
  return fColumns > 0 ? (fTopIndex / RowsPerColumn()) * RowsPerColumn() : fTopIndex;
}

int TCustomListBox::ColumnWidth() { return fColumnWidth > 0 ? fColumnWidth : ClientWidth(); }

bool TCustomListBox::NativeItemRect(int AIndex, TRect& ARect) {
  if (!ValidIndex(AIndex)) return false;
  int width = ClientWidth();
  if (fColumns > 0) {
    int rows = RowsPerColumn(), h = NativeItemHeight(), cw = ColumnWidth();
    // Whole columns scroll: the top item starts its column.
    int first = (fTopIndex / rows) * rows;
    int k = AIndex - first;
    int col = k >= 0 ? k / rows : -((-k + rows - 1) / rows);
    int row = k - col * rows;
    ARect = Rect(col * cw, row * h, (col + 1) * cw, (row + 1) * h);
    return true;
  }
  if (fStyle != lbOwnerDrawVariable) {
    int h = NativeItemHeight(), y = (AIndex - fTopIndex) * h;
    ARect = Rect(0, y, width, y + h);
    return true;
  }
  int y = 0;
  auto heightOf = [&](int i) { return fList[i].Height; };
  if (AIndex >= fTopIndex)
    for (int i = fTopIndex; i < AIndex; ++i) y += heightOf(i);
  else
    for (int i = AIndex; i < fTopIndex; ++i) y -= heightOf(i);
  ARect = Rect(0, y, width, y + heightOf(AIndex));
  return true;
}

int TCustomListBox::ItemAtPos(TPoint APos, bool AExisting) {
  TRect client = ClientRect();
  if (APos.X >= client.Left && APos.X < client.Right && APos.Y >= client.Top && APos.Y < client.Bottom) {
    for (int i = FirstVisible(); i < Count(); ++i) {
      TRect r;
      Perform(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      if (APos.X >= r.Left && APos.X < r.Right && APos.Y >= r.Top && APos.Y < r.Bottom) return i;
      // The items after one past the client area lie past it too.
      if (r.Left >= client.Right || r.Top >= client.Bottom) break;
    }
    if (!AExisting) return Count();
  }
  return -1;
}

TRect TCustomListBox::ItemRect(int AIndex) {
  TRect r;
  if (Perform(LB_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
    // Past the last item: where the next one would stand.
    if (AIndex == Count() && AIndex > 0 && NativeItemRect(AIndex - 1, r)) {
      int h = r.Height();
      r.Top += h, r.Bottom += h;
      return r;
    }
    return TRect{};
  }
  return r;
}

int TCustomListBox::TopIndex() { return static_cast<int>(Perform(LB_GETTOPINDEX)); }
void TCustomListBox::SetTopIndex(int AValue) {
  if (TopIndex() != AValue) Perform(LB_SETTOPINDEX, static_cast<WPARAM>(AValue));
}

void TCustomListBox::SetMultiSelect(bool AValue) {
  if (fMultiSelect == AValue) return;
  fMultiSelect = AValue;
  if (!AValue) {
    // A single selection keeps the caret item only.
    for (int i = 0; i < Count(); ++i) fList[i].Selected = false;
    if (ValidIndex(fCaret)) fList[fCaret].Selected = true;
  }
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool AValue) {
  if (fExtendedSelect == AValue) return;
  fExtendedSelect = AValue;
  RecreateWnd();
}

bool TCustomListBox::Selected(int AIndex) {
  LRESULT r = Perform(LB_GETSEL, static_cast<WPARAM>(AIndex));
  if (r == LB_ERR) ListIndexError(AIndex);
  return r != 0;
}

void TCustomListBox::SetSelected(int AIndex, bool AValue) {
  if (fMultiSelect) {
    if (Perform(LB_SETSEL, AValue ? 1 : 0, AIndex) == LB_ERR) ListIndexError(AIndex);
  } else if (!ValidIndex(AIndex)) {
    ListIndexError(AIndex);
  } else if (AValue) {
    SetItemIndex(AIndex);
  } else if (ItemIndex() == AIndex) {
    SetItemIndex(-1);
  }
}

int TCustomListBox::SelCount() { return static_cast<int>(Perform(LB_GETSELCOUNT)); }

void TCustomListBox::ClearSelection() {
  if (fMultiSelect)
    Perform(LB_SETSEL, 0, -1);
  else
    SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
  if (fMultiSelect) Perform(LB_SETSEL, 1, -1);
}

void TCustomListBox::CopySelection(TCustomListControl* ADestination) {
  if (!ADestination) return;
  if (!fMultiSelect) {
    if (int i = ItemIndex(); i >= 0) ADestination->AddItem(fItems->Get(i), fItems->GetObject(i));
    return;
  }
  for (int i = 0; i < Count(); ++i)
    if (fList[i].Selected) ADestination->AddItem(fItems->Get(i), fItems->GetObject(i));
}

void TCustomListBox::DeleteSelected() {
  if (!fMultiSelect) {
    if (int i = ItemIndex(); i >= 0) fItems->Delete(i);
    return;
  }
  fItems->BeginUpdate();
  for (int i = Count() - 1; i >= 0; --i)
    if (fList[i].Selected) fItems->Delete(i);
  fItems->EndUpdate();
}

void TCustomListBox::SetColumns(int AValue) {
  AValue = std::max(AValue, 0);
  if (fColumns == AValue) return;
  bool multi = (fColumns == 0) != (AValue == 0);
  fColumns = AValue;
  if (multi) RecreateWnd();
  Perform(LB_SETCOLUMNWIDTH, fColumns > 0 ? std::max((fWidth + fColumns - 3) / fColumns, 1) : 0);
  Invalidate();
}

void TCustomListBox::SetSorted(bool AValue) {
  if (fSorted == AValue) return;
  fSorted = AValue;
  if (fSorted)
    std::stable_sort(fList.begin(), fList.end(),
                     [](const TItem& a, const TItem& b) { return CompareText(a.Text, b.Text) < 0; });
  RecreateWnd();
  Invalidate();
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool resized = AWidth != fWidth;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized && fColumns > 0) Perform(LB_SETCOLUMNWIDTH, std::max((fWidth + fColumns - 3) / fColumns, 1));
}

void TCustomListBox::MeasureItem(int AIndex, int& AHeight) {
  if (OnMeasureItem) OnMeasureItem(this, AIndex, AHeight);
}

void TCustomListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (OnDrawItem) {
    OnDrawItem(this, AIndex, ARect, AState);
    return;
  }
  TZvCanvas* c = Canvas();
  if (!c) return;
  c->FillRect(ARect);
  if (!ValidIndex(AIndex)) return;
  TRect text = ARect;
  text.Left += 2;
  c->DrawText(fList[AIndex].Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int TCustomListBox::FindString(int AStart, const UnicodeString& S, bool AExact) const {
  int n = Count();
  if (n == 0) return static_cast<int>(LB_ERR);
  int from = AStart < 0 || AStart >= n ? 0 : AStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const UnicodeString& t = fList[i].Text;
    if (AExact ? CompareText(t, S) == 0 : StartsWithIgnoringCase(t, S)) return i;
  }
  return static_cast<int>(LB_ERR);
}

int TCustomListBox::NativeInsert(int AIndex, const UnicodeString& S) {
  if (AIndex < 0 || AIndex > Count()) {
    AIndex = Count();
    if (fSorted)
      for (AIndex = 0; AIndex < Count() && CompareText(fList[AIndex].Text, S) <= 0; ++AIndex) {
      }
  }
  TItem item;
  item.Text = S;
  fList.insert(fList.begin() + AIndex, item);
  if (fCaret >= AIndex) ++fCaret;
  if (fAnchor >= AIndex) ++fAnchor;
  if (fStyle == lbOwnerDrawVariable) {
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, 0, static_cast<UINT>(AIndex), static_cast<UINT>(ClientWidth()),
                          static_cast<UINT>(fItemHeight), 0, fHandle};
    NotifyParent(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    fList[AIndex].Height = static_cast<int>(mis.itemHeight);
  }
  Invalidate();
  return AIndex;
}

void TCustomListBox::SelectRange(int AFrom, int ATo, bool AValue) {
  if (AFrom > ATo) std::swap(AFrom, ATo);
  for (int i = std::max(AFrom, 0); i <= ATo && i < Count(); ++i) fList[i].Selected = AValue;
}

void TCustomListBox::EnsureVisible(int AIndex) {
  if (!ValidIndex(AIndex)) return;
  if (AIndex < fTopIndex) {
    fTopIndex = AIndex;
    return;
  }
  if (fColumns > 0) {
    int rows = RowsPerColumn(), cols = std::max(ClientWidth() / std::max(ColumnWidth(), 1), 1);
    int firstCol = fTopIndex / rows, col = AIndex / rows;
    if (col >= firstCol + cols) fTopIndex = (col - cols + 1) * rows;
    return;
  }
  TRect r;
  while (fTopIndex < AIndex && NativeItemRect(AIndex, r) && r.Bottom > ClientHeight()) ++fTopIndex;
}

void TCustomListBox::MoveCaret(int AIndex, WPARAM AKeys) {
  if (Count() == 0) return;
  AIndex = std::clamp(AIndex, 0, Count() - 1);
  bool shift = AKeys & MK_SHIFT, ctrl = AKeys & MK_CONTROL;
  if (!fMultiSelect) {
    for (auto& it : fList) it.Selected = false;
    fList[AIndex].Selected = true;
    fAnchor = AIndex;
  } else if (fExtendedSelect) {
    if (shift && ValidIndex(fAnchor)) {
      if (!ctrl)
        for (auto& it : fList) it.Selected = false;
      SelectRange(fAnchor, AIndex, true);
    } else if (!ctrl) {
      for (auto& it : fList) it.Selected = false;
      fList[AIndex].Selected = true;
      fAnchor = AIndex;
    }
  }
  fCaret = AIndex;
  EnsureVisible(AIndex);
  Invalidate();
}

void TCustomListBox::ItemPressed(int AIndex, WPARAM AKeys) {
  if (!ValidIndex(AIndex)) return;
  if (fMultiSelect && (!fExtendedSelect || (AKeys & MK_CONTROL))) {
    if (fExtendedSelect && (AKeys & MK_SHIFT)) {
      MoveCaret(AIndex, AKeys);
    } else {
      // Toggled, and the start of the next range.
      fList[AIndex].Selected = !fList[AIndex].Selected;
      fCaret = fAnchor = AIndex;
      Invalidate();
    }
  } else {
    MoveCaret(AIndex, AKeys);
  }
  NotifySelChange();
}

void TCustomListBox::TypeAhead(char16_t AChar) {
  uint64_t now = PlatformTickCount64();
  if (now - fLastKeyTime >= kTypeAheadDelay) fFilter.clear();
  fLastKeyTime = now;
  if (AChar == VK_BACK) {
    if (!fFilter.empty()) fFilter.pop_back();
  } else {
    fFilter += AChar;
  }
  // With nothing left to search by, the chosen item stays: Backspace took
  // back a letter, it chose nothing.
  if (fFilter.empty()) return;
  int found = FindString(-1, fFilter, false);
  if (found < 0) return;
  if (fMultiSelect) {
    for (auto& it : fList) it.Selected = false;
    fList[found].Selected = true;
    fAnchor = found;
  }
  MoveCaret(found, 0);
  NotifySelChange();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  DispatchList(Message);
  UpdateScrollBar();
}

void TCustomListBox::DispatchList(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fEnabled) {
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
        TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
        ItemPressed(ItemAtPos(p, true), Message.WParam);
      }
      break;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == LBN_SELCHANGE) Click();
      if (HiWord(Message.WParam) == LBN_DBLCLK) DblClick();
      return;
    case CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      int h = fItemHeight;
      if (fStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(mis->itemID), h);
      mis->itemHeight = static_cast<UINT>(std::max(h, 0));
      Message.Result = 1;
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
      fCanvas = dis->hDC;
      try {
        if (dis->itemState & ODS_SELECTED) {
          TCustomStyleServices* style = StyleServices();
          fCanvas->SetBrushColor(style->GetSystemColor(clHighlight));
          fCanvas->SetTextColor(style->GetSystemColor(clHighlightText));
        }
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState);
        if ((dis->itemState & ODS_FOCUS) && !(dis->itemState & ODS_NOFOCUSRECT)) ZvDrawFocusRect(fCanvas, dis->rcItem);
      } catch (...) {
        fCanvas = old;
        throw;
      }
      fCanvas = old;
      Message.Result = 1;
      return;
    }
    case CN_CTLCOLORLISTBOX: {
      // The box's own colours, as the style shows them.
      auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam);
      TCustomStyleServices* style = StyleServices();
      dc->SetBrushColor(style->GetSystemColor(fColor));
      dc->SetTextColor(style->GetSystemColor(fFont.Color()));
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
  int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
  auto text = [&] {
    auto* p = reinterpret_cast<const char16_t*>(Message.LParam);
    return p ? UnicodeString(p) : UnicodeString();
  };
  LRESULT& r = Message.Result;
  switch (Message.Msg) {
    case LB_ADDSTRING: r = NativeInsert(-1, text()); return;
    case LB_INSERTSTRING:
      if (index < -1 || index > Count()) {
        r = LB_ERR;
        return;
      }
      r = NativeInsert(index < 0 ? Count() : index, text());
      return;
    case LB_DELETESTRING:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fList.erase(fList.begin() + index);
      if (fCaret > index || fCaret >= Count()) --fCaret;
      if (fAnchor > index || fAnchor >= Count()) --fAnchor;
      fTopIndex = std::clamp(fTopIndex, 0, std::max(Count() - 1, 0));
      Invalidate();
      r = Count();
      return;
    case LB_RESETCONTENT:
      fList.clear();
      fCaret = fAnchor = -1;
      fTopIndex = 0;
      Invalidate();
      return;
    case LB_GETCOUNT: r = Count(); return;
    case LB_GETTEXTLEN: r = ValidIndex(index) ? static_cast<LRESULT>(fList[index].Text.size()) : LB_ERR; return;
    case LB_GETTEXT:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      if (auto* out = reinterpret_cast<char16_t*>(Message.LParam)) {
        // The text and its closing zero (the caller sized it by LB_GETTEXTLEN).
        std::copy(fList[index].Text.begin(), fList[index].Text.end(), out);
        out[fList[index].Text.size()] = 0;
      }
      r = static_cast<LRESULT>(fList[index].Text.size());
      return;
    case LB_GETITEMDATA: r = ValidIndex(index) ? static_cast<LRESULT>(fList[index].Data) : LB_ERR; return;
    case LB_SETITEMDATA:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fList[index].Data = static_cast<uintptr_t>(Message.LParam);
      r = 1;
      return;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: r = FindString(index, text(), Message.Msg == LB_FINDSTRINGEXACT); return;
    case LB_SELECTSTRING: {
      int found = FindString(index, text(), false);
      if (fMultiSelect || found < 0) {
        r = LB_ERR;
        return;
      }
      MoveCaret(found, 0);
      r = found;
      return;
    }
    case LB_SETCURSEL:
      if (fMultiSelect) {
        r = LB_ERR;
        return;
      }
      for (auto& it : fList) it.Selected = false;
      if (!ValidIndex(index)) {
        fCaret = -1;
        Invalidate();
        r = LB_ERR;
        return;
      }
      MoveCaret(index, 0);
      r = index;
      return;
    case LB_GETCURSEL:
      if (fMultiSelect) {
        r = fCaret;
        return;
      }
      r = LB_ERR;
      for (int i = 0; i < Count(); ++i)
        if (fList[i].Selected) r = i;
      return;
    case LB_SETSEL: {
      int at = static_cast<int>(Message.LParam);
      if (!fMultiSelect || (at != -1 && !ValidIndex(at))) {
        r = LB_ERR;
        return;
      }
      if (at == -1)
        SelectRange(0, Count() - 1, Message.WParam != 0);
      else
        fList[at].Selected = Message.WParam != 0;
      Invalidate();
      return;
    }
    case LB_SELITEMRANGE:
      if (!fMultiSelect) {
        r = LB_ERR;
        return;
      }
      SelectRange(ZvLParamX(Message.LParam), ZvLParamY(Message.LParam), Message.WParam != 0);
      Invalidate();
      return;
    case LB_GETSEL: r = ValidIndex(index) ? (fList[index].Selected ? 1 : 0) : LB_ERR; return;
    case LB_GETSELCOUNT:
      r = fMultiSelect ? std::count_if(fList.begin(), fList.end(), [](const TItem& i) { return i.Selected; }) : LB_ERR;
      return;
    case LB_GETSELITEMS: {
      // Up to wParam indexes of selected items, ascending, into lParam.
      if (!fMultiSelect) {
        r = LB_ERR;
        return;
      }
      auto* out = reinterpret_cast<int*>(Message.LParam);
      int n = 0;
      for (int i = 0; i < Count() && n < static_cast<int>(Message.WParam); ++i)
        if (fList[i].Selected && out) out[n++] = i;
      r = n;
      return;
    }
    case LB_SETCARETINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fCaret = index;
      EnsureVisible(index);
      Invalidate();
      return;
    case LB_GETCARETINDEX: r = fCaret; return;
    case LB_SETANCHORINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fAnchor = index;
      return;
    case LB_GETANCHORINDEX: r = fAnchor; return;
    case LB_SETTOPINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fTopIndex = index;
      Invalidate();
      return;
    case LB_GETTOPINDEX: r = fTopIndex; return;
    case LB_SETITEMHEIGHT:
      if (Message.LParam <= 0 || Message.LParam > 255) {
        r = LB_ERR;
        return;
      }
      if (fStyle == lbOwnerDrawVariable && ValidIndex(index))
        fList[index].Height = static_cast<int>(Message.LParam);
      else
        fNativeItemHeight = static_cast<int>(Message.LParam);
      Invalidate();
      return;
    case LB_GETITEMHEIGHT:
      r = fStyle == lbOwnerDrawVariable ? (ValidIndex(index) ? fList[index].Height : LB_ERR) : NativeItemHeight();
      return;
    case LB_GETITEMRECT: {
      TRect rect;
      if (!NativeItemRect(index, rect)) {
        r = LB_ERR;
        return;
      }
      *reinterpret_cast<TRect*>(Message.LParam) = rect;
      r = 1;
      return;
    }
    case LB_ITEMFROMPOINT: {
      TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      int i = ItemAtPos(p, true);
      bool outside = i < 0;
      if (outside) i = std::max(Count() - 1, 0);
      r = MakeLParam(i, outside ? 1 : 0);
      return;
    }
    case LB_SETCOLUMNWIDTH:
      fColumnWidth = index;
      Invalidate();
      return;
    case WM_KEYDOWN: {
      if (Count() == 0) break;
      WPARAM keys = FlagIf(GetKeyState(VK_SHIFT) < 0, MK_SHIFT) | FlagIf(GetKeyState(VK_CONTROL) < 0, MK_CONTROL);
      // A page is the rows shown, counted by their own heights when they differ.
      int cur = std::max(fCaret, 0), page = std::max((fColumns > 0 ? RowsPerColumn() : VisibleRows()) - 1, 1), to = -1;
      switch (Message.WParam) {
        case VK_UP: to = cur - 1; break;
        case VK_DOWN: to = fCaret < 0 ? 0 : cur + 1; break;
        case VK_LEFT: to = fColumns > 0 ? cur - RowsPerColumn() : cur - 1; break;
        case VK_RIGHT: to = fColumns > 0 ? cur + RowsPerColumn() : cur + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = Count() - 1; break;
        case VK_PRIOR: to = cur - page; break;
        case VK_NEXT: to = cur + page; break;
        case VK_SPACE:
          if (fMultiSelect && ValidIndex(fCaret)) {
            ItemPressed(fCaret, MK_CONTROL);
            return;
          }
          break;
      }
      if (to < 0 && Message.WParam != VK_UP && Message.WParam != VK_LEFT && Message.WParam != VK_PRIOR) break;
      // Plain moves in a multiple (not extended) box move the caret only.
      if (fMultiSelect && !fExtendedSelect) {
        fCaret = std::clamp(to, 0, Count() - 1);
        EnsureVisible(fCaret);
        Invalidate();
      } else {
        MoveCaret(to, keys);
      }
      NotifySelChange();
      return;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The window's own bar (lParam 0): vertical over items, horizontal
      // over columns.
      if (Message.LParam == 0 && (Message.Msg == WM_HSCROLL) == (fColumns > 0)) {
        Scroll(static_cast<UINT>(Message.WParam & 0xFFFF));
        return;
      }
      break;
    case WM_CHAR:
      if (fAutoComplete && (Message.WParam >= u' ' || Message.WParam == VK_BACK)) {
        TypeAhead(static_cast<char16_t>(Message.WParam));
        return;
      }
      break;
  }
  TCustomControl::DefaultHandler(Message);
}

void TCustomListBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // The parent (or a style hook) picks the colours first.
  c->SetBrushColor(ColorToRGB(fColor));
  c->SetTextColor(ColorToRGB(fFont.Color()));
  NotifyParent(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(c), static_cast<LPARAM>(fHandle));
  TColor back = c->BrushColor(), fore = c->TextColor();
  c->FillRect(ClientRect());
  int bottom = ClientHeight(), right = ClientWidth();
  bool focused = Focused();
  for (int i = FirstVisible(); i < Count(); ++i) {
    TRect r;
    NativeItemRect(i, r);
    if (r.Top >= bottom || r.Left >= right) break;
    TOwnerDrawState state = FlagIf(fList[i].Selected, ODS_SELECTED) | FlagIf(focused && i == fCaret, ODS_FOCUS) |
                            FlagIf(!fEnabled, ODS_DISABLED);
    c->SetBrushColor(back);
    c->SetTextColor(fore);
    if (OwnerDraw()) {
      DRAWITEMSTRUCT dis{ODT_LISTBOX, 0, static_cast<UINT>(i), ODA_DRAWENTIRE, state, fHandle, c, r,
                         fList[i].Data};
      NotifyParent(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (fList[i].Selected) {
      TCustomStyleServices* style = StyleServices();
      c->SetBrushColor(style->GetSystemColor(clHighlight));
      c->SetTextColor(style->GetSystemColor(clHighlightText));
    }
    c->FillRect(r);
    TRect text = r;
    text.Left += 2;
    c->DrawText(fList[i].Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (state & ODS_FOCUS) ZvDrawFocusRect(c, r);
  }
  // An empty focused box shows the frame on its first row.
  if (focused && Count() == 0) ZvDrawFocusRect(c, Rect(0, 0, right, NativeItemHeight()));
}
