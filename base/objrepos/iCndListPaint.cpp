// The condition list drawn and driven: the geometry of its rows, the
// selection and the vertical scroll bar, the painting of rows and check
// boxes, keys, mouse and wheel, the navigator bar under the rows and the
// simple view (a read-only text summary of the restriction).
#include <algorithm>

#include "Forms.h"
#include "Styles.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "iCndList.h"
#include "iDPIScaling.h"
#include "iLocalization.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLStrings.h"
#include "rCndListFrame.h"
#include "uCtlFunc.h"
#include "uFunc.h"
#include "uHelperTWinControl.h"
#include "uObjects.h"
#include "uOrderByPanel.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {
constexpr const char16_t* kCndListScrollingHook = u"TZCLScrollingStyleHook";
// Counts the starts, so that nested initialization and finalization register and unregister once.
int gCndListPaintStarts = 0;

// Turns a design measure into pixels for the current font height; fixed distances in the drawing
// code go through it.
int CndS(int AValue) { return CFxDPIScaling::ScaleByFontHeight(AValue); }
const TZvCndListMetrics& CndM() { return CndListMetrics(); }

// A colour of the framework's colour style; a process without a style
// manager (no GUI project started) paints in the given colour.
TColor CndListStyleColor(const char16_t* AName, TColor AFallback) {
  try {
    return ZCLStyleColor(AName);
  } catch (const std::exception&) {
    return AFallback;
  }
}

bool CndListCustomStyle() { return TStyleManager::IsCustomStyleActive(); }

// Edges that merely touch do not meet: a row ending at 20 and a paint area starting at 20 share no
// pixel, and the row is not drawn.
bool CndListMeets(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// Right and bottom lie outside, so a point on the border of two rows belongs to the lower one
// alone.
bool CndListHolds(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Keeps a canvas's pen, brush and font for the scope and gives them back.
struct TCndListCanvasKeeper {
  TCanvas& Canvas;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  explicit TCndListCanvasKeeper(TCanvas& ACanvas)
      : Canvas(ACanvas), Pen(ACanvas.Pen), Brush(ACanvas.Brush), Font(ACanvas.Font) {}
  ~TCndListCanvasKeeper() {
    Canvas.Font = Font;
    Canvas.Brush = Brush;
    Canvas.Pen = Pen;
  }
};

UnicodeString CndListVideoAddress() {
  // An empty result means there is no video, either because the host is blank or because the
  // language is another one. PaintSimpleView then creates no link and OpenInstructionVideo opens
  // nothing.
  const TZvFrameworkSettings& s = ZvSettings();
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
      return ZRLString::IsBlank(s.InstructionVideoHostCZ) ? UnicodeString()
                                                    : u"https://" + Trim(s.InstructionVideoHostCZ) + ZvCndListVideoPathCZ;
    case CFxLocalization::lkSlovak:
      return ZRLString::IsBlank(s.InstructionVideoHostSK) ? UnicodeString()
                                                    : u"https://" + Trim(s.InstructionVideoHostSK) + ZvCndListVideoPathSK;
    default: return UnicodeString();
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Rows

int TZvCustomConditionListItem::Width() {
  // What remains of the client width after the indentation and the check box column. With a width
  // of 300, an indent of 16 per level and a column of 24, a row of level 1 gets 260.
  return fList->ClientWidth() - Level() * CndM().LevelIndent - (fList->AllowChecks() ? CndM().CheckWidth : 0);
}

int TZvCustomConditionListItem::Height() {
  int h = CndM().RowHeight;
  const int selected = fList->ItemIndex();
  // The row grows by its frame when it is the selected one and its frame may show. Heights
  // therefore change as frames come and go, and rectangles taken before that are out of date.
  if (fFrame && selected >= 0 && selected < fList->Count() && fList->GetItems(selected) == this &&
      (Checked() || !fList->AllowChecks()))
    h += fFrame->FrameHeight();
  return h;
}

int TZvCustomConditionList::ItemsAreaHeight() {
  int h = ClientHeight();
  // The navigator covers the bottom of the client area, and rows behind it would not be seen.
  if (fNavPanel && fNavPanel->Visible()) h -= fNavPanel->Height();
  return h;
}

int TZvCustomConditionList::RowTop(int AIndex) {
  const int row = CndM().RowHeight;
  // Positions are relative to the top row, so rows above it come out negative: with rows of 20 and
  // top index 2, row 0 stands at -40.
  if (AIndex < fTopIndex) return (AIndex - fTopIndex) * row;
  // Only the selected row can be taller; it counts once it lies above. A
  // selected row above the top row is out of view and shifts nothing.
  if (fItemIndex < fTopIndex || fItemIndex >= AIndex || fItemIndex >= Count()) return (AIndex - fTopIndex) * row;
  // One plain row is replaced by the selected row's real height. With rows of 20, top index 2 and
  // a selected row 3 that is 70 high, row 5 starts at 2 * 20 + 70 = 110.
  return (AIndex - fTopIndex - 1) * row + GetItems(fItemIndex)->Height();
}

TRect TZvCustomConditionList::GetRowRect(int AIndex) {
  const int top = RowTop(AIndex);
  // An index outside the list gives a rectangle of no height. PaintWindow uses the one for Count()
  // to learn where the rows end.
  const int h = AIndex >= 0 && AIndex < Count() ? GetItems(AIndex)->Height() : 0;
  return Rect(0, top, ClientWidth(), top + h);
}

TRect TZvCustomConditionList::GetItemRect(int AIndex) {
  TRect r = GetRowRect(AIndex);
  // The left edge moves past the indentation and the check box column, which MouseButtonDown and
  // PaintItem treat as a separate strip.
  if (AIndex >= 0 && AIndex < Count()) r.Left = ClientWidth() - GetItems(AIndex)->Width() - CndS(1);
  return r;
}

// Counts the rows that fit completely, from the top row down. The result can be 0 when the top
// row, made higher by its frame, exceeds the area.
int TZvCustomConditionList::VisibleItems() {
  const int area = ItemsAreaHeight();
  int n = 0, sum = 0;
  for (int i = std::max(fTopIndex, 0); i < Count(); ++i) {
    sum += GetItems(i)->Height();
    if (sum > area) break;
    ++n;
  }
  return n;
}

int TZvCustomConditionList::ItemAtPos(const TPoint& APos, bool) {
  // The search starts at the top row, since rows above it lie outside the client area.
  for (int i = std::max(fTopIndex, 0); i < Count(); ++i)
    if (CndListHolds(GetRowRect(i), APos.X, APos.Y)) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Selection and the top row

void TZvCustomConditionList::SetItemIndex(int AValue) {
  // The index is brought into the range -1 to Count() - 1; in an empty list that leaves -1, no
  // selection.
  if (AValue >= Count()) AValue = Count() - 1;
  if (AValue < -1) AValue = -1;
  if (AValue == fItemIndex) return;
  // The old frame is saved and destroyed while fItemIndex still means its row. Left alive, it
  // would be chosen again by ShowActiveFrame in place of the new row.
  DestroyActiveFrame(true);
  fItemIndex = AValue;
  if (fItemIndex < 0) {
    fTopIndex = 0;
  } else if (VisibleItems() > 0) {
    // Scrolls as little as needed to bring the selected row into view. With plain rows, five
    // fitting, top index 0 and row 7 selected, the top index stops at 3, where rows 3 to 7 are
    // visible.
    if (fTopIndex > fItemIndex) fTopIndex = fItemIndex;
    while (fTopIndex < fItemIndex && VisibleItems() < fItemIndex - fTopIndex + 1) ++fTopIndex;
  }
  if (fItemIndex >= 0 && (GetItems(fItemIndex)->Checked() || !fAllowChecks)) {
    // A new frame makes the row higher and can move the top row. In that case the second call
    // places the frame's controls by the final position.
    const int top = fTopIndex;
    ShowActiveFrame();
    if (fTopIndex != top) ShowActiveFrame();
  }
  Invalidate();
  UpdateNavigatorButtons();
}

void TZvCustomConditionList::SetTopIndex(int AValue) {
  if (AValue < 0) AValue = 0;
  // An index past the end is ignored rather than clamped, which also covers the empty list.
  if (AValue == fTopIndex || AValue >= Count()) return;
  fTopIndex = AValue;
  // The selection may not lie above the view: when the top row passes it, the new top row becomes
  // the selected one.
  if (fItemIndex < fTopIndex) SetItemIndex(fTopIndex);
  // The frame's controls are children of the list at fixed positions and do not scroll with the
  // painted rows, so they are placed again.
  ShowActiveFrame();
  Invalidate();
}

void TZvCustomConditionList::MoveSelection(int ADelta) {
  if (fSimpleViewRegime) {
    // Never above the text's start, also when the text fits.
    const int last = fSimpleContentHeight - Height() + 20;
    // Without a selection the text itself moves, 10 pixels a step. With content 500 and height 300
    // the last position is 220, so a step down from 215 ends there.
    fSimpleTopLine = std::max(0, std::min(std::max(0, fSimpleTopLine + 10 * ADelta), last));
    Repaint();
    return;
  }
  if (Count() == 0) return;
  // From no selection (-1) a step in either direction lands on the first row.
  SetItemIndex(std::clamp(fItemIndex + ADelta, 0, Count() - 1));
}

void TZvCustomConditionList::EnsureItemIndexVisible() {
  // Without a window there is no real client height to measure rows against.
  if (!HandleAllocated()) return;
  const int top = fTopIndex;
  // The selected row is below the view: the top row moves down until it fits or until the selected
  // row is itself the top one.
  if (fItemIndex >= 0 && fItemIndex > fTopIndex + VisibleItems() - 1) {
    while (fTopIndex < fItemIndex && fTopIndex + VisibleItems() - 1 < fItemIndex) ++fTopIndex;
  } else if (fItemIndex < fTopIndex) {
    fTopIndex = std::max(fItemIndex, 0);
  }
  // The top row may now be further down than needed, or the area may have grown; this fills the
  // free space at the end with rows from above.
  FitTopIndex();
  if (fTopIndex != top) {
    ShowActiveFrame();
    Invalidate();
  }
}

void TZvCustomConditionList::FitTopIndex() {
  if (!HandleAllocated() || fTopIndex <= 0) return;
  const int area = ItemsAreaHeight();
  int c = 0;
  // Adds up the heights from the top row down until the area is full or the rows end.
  for (int i = fTopIndex; i < Count() && c < area; ++i) c += GetItems(i)->Height();
  if (c >= area) c = area;
  int i = std::min(fTopIndex, Count());
  // Rows above are added while there is room. With an area of 100, ten rows of 20 and top index 8,
  // the sum starts at 40, passes 100 at row 4, and the top becomes 5. An area already full goes
  // over with the next row, which keeps the top index.
  while (c <= area && i > 0) {
    --i;
    c += GetItems(i)->Height();
  }
  SetTopIndex(c > area ? i + 1 : i);
}

void TZvCustomConditionList::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The bounds are also set while the item list does not exist yet or is being taken down; there
  // are no rows to measure then. The inherited call comes first, so that the rows are fitted to
  // the new size.
  if (fCleaning || !fItems) return;
  EnsureItemIndexVisible();
  Invalidate();
}

// ---------------------------------------------------------------------------
// The vertical scroll bar

void TZvCustomConditionList::ShowScrollBar(bool AVisible) {
  if (!HandleAllocated()) return;
  const intptr_t style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  // PaintWindow calls this after painting, so an unchanged state must do nothing; changing the
  // window's frame each time would bring on further painting.
  if (((style & WS_VSCROLL) != 0) == AVisible) return;
  SetWindowLongPtrW(Handle(), GWL_STYLE, AVisible ? style | WS_VSCROLL : style & ~static_cast<intptr_t>(WS_VSCROLL));
  // Windows keeps the old frame measurements after a style change until SWP_FRAMECHANGED asks for
  // new ones.
  SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TZvCustomConditionList::UpdateScrollBar() {
  if (!HandleAllocated() || !fVScrollBarVisible || Count() == 0) return;
  SCROLLINFO old{};
  old.cbSize = sizeof(old);
  old.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, old);
  SCROLLINFO si = old;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (!fSimpleViewRegime) {
    // In the list the bar stands for the selection, not for pixels. The maximum is chosen so that
    // the last reachable position equals the row count: ten rows give page 10 and maximum 19,
    // hence positions 1 to 10.
    si.nMin = 1;
    si.nPage = static_cast<UINT>(Count());
    si.nMax = std::max(2 * Count() - 1, Count() + 1);
    si.nPos = fItemIndex;
  } else {
    si.nMin = 0;
    // In the simple view the range is in pixels and ends where MoveSelection stops scrolling. The
    // page is kept at 1 or more, as the formula falls below that for short texts: a maximum of 300
    // gives 30 - 40 = -10.
    si.nMax = std::max(0, fSimpleContentHeight - Height() + 20);
    si.nPage = static_cast<UINT>(std::max(1, si.nMax / 10 - 40));
    si.nPos = fSimpleTopLine;
  }
  // The bar keeps its position within its range: compared unclamped, the
  // first row (position 0 below the minimum 1) would be written at every paint.
  const int lastPos = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
  si.nPos = std::clamp(si.nPos, si.nMin, std::max(si.nMin, lastPos));
  // This runs at the end of painting too, so the bar is written when something in it differs and
  // left alone otherwise.
  if (si.nMin == old.nMin && si.nMax == old.nMax && si.nPage == old.nPage && si.nPos == old.nPos) return;
  WriteScrollInfo(si);
}

void TZvCustomConditionList::WriteScrollInfo(const SCROLLINFO& AInfo) {
  TWinControlHelper::SetStyledScrollInfo(Handle(), SB_VERT, AInfo, true);
}

void TZvCustomConditionList::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  ZvSelfPaintedListParams(AParams, fBorderStyle, Ctl3D());
}

void TZvCustomConditionList::CreateWnd() {
  TCustomControl::CreateWnd();
  ZvStartVertScrollRange(this);
  // A newly created window starts without scroll values, so they are written as soon as the handle
  // exists, also after RecreateWnd.
  UpdateScrollBar();
}

void TZvCustomConditionList::SetBorderStyle(TBorderStyle AValue) {
  if (AValue == fBorderStyle) return;
  fBorderStyle = AValue;
  // The border goes in through CreateParams when the window is made, so an existing window has to
  // be built anew. Without one, the stored value waits for the first creation.
  if (HandleAllocated()) RecreateWnd();
}

void TZvCustomConditionList::SetCtl3D(bool AValue) {
  if (AValue == fCtl3D) return;
  fCtl3D = AValue;
  if (HandleAllocated()) {
    RecreateWnd();
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// Commands, keys, mouse

int TZvCustomConditionList::CommandOfKey(uint16_t AKey) {
  // Translates keys to the codes of ExecuteCommand; 0 means no command. Codes 8 and 9 have no key
  // and come from the scroll bar, while 1 and 14 fall to the default branch of ExecuteCommand.
  switch (AKey) {
    case VK_F2: return 1;
    case VK_LEFT: return 4;
    case VK_RIGHT: return 5;
    case VK_UP: return 6;
    case VK_DOWN: return 7;
    case VK_PRIOR: return 10;
    case VK_NEXT: return 11;
    case VK_HOME: return 12;
    case VK_END: return 13;
    case VK_ESCAPE: return 14;
    case VK_SPACE: return 15;
    default: return 0;
  }
}

void TZvCustomConditionList::ExecuteCommand(int ACode) {
  switch (ACode) {
    // Codes 4 to 7 do nothing in the simple view, whereas 8 and 9 pass on to MoveSelection in both
    // views and scroll the text there.
    case 4:
    case 6:
      if (!fSimpleViewRegime) MoveSelection(-1);
      break;
    case 5:
    case 7:
      if (!fSimpleViewRegime) MoveSelection(1);
      break;
    case 8: MoveSelection(-1); break;
    // A page is the number of fully visible rows at this moment; when no row fits completely, the
    // selection stays.
    case 9: MoveSelection(1); break;
    case 10: MoveSelection(-VisibleItems()); break;
    case 11: MoveSelection(VisibleItems()); break;
    case 12:
      if (fSimpleViewRegime) {
        fSimpleTopLine = 0;
        Invalidate();
      } else if (Count() > 0) {
        SetItemIndex(0);
      }
      break;
    case 13:
      if (fSimpleViewRegime) {
        fSimpleTopLine = std::max(0, fSimpleContentHeight - Height());
        Invalidate();
      } else if (Count() > 0) {
        SetItemIndex(Count() - 1);
      }
      break;
    case 15:
      // The selected row is toggled, provided the list offers check boxes and something is
      // selected.
      if (!fSimpleViewRegime && fAllowChecks && fItemIndex >= 0 && fItemIndex < Count()) {
        ToggleCheck(fItemIndex, !GetItems(fItemIndex)->Checked());
        Invalidate();
      }
      break;
    default: break;
  }
}

void TZvCustomConditionList::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited call runs the key event first. A handler there may set Key to 0, which then maps
  // to no command.
  TCustomControl::KeyDown(Key, Shift);
  if (!fSimpleViewRegime) ExecuteCommand(CommandOfKey(Key));
}

void TZvCustomConditionList::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  TZvCustomConditionListHeader* header = fConnectedConditionListHeader;
  // Control characters are dropped except Escape, which clears the search text, and Backspace,
  // which shortens it. Without a connected header there is nowhere to type.
  if (!header || (Key < 32 && Key != 27 && Key != 8)) return;
  // Typing on the list types into the header's fast search (a blank too,
  // which also toggles the selected row).
  UnicodeString text = header->GetSearchText();
  if (Key == 8) {
    // The whole last character goes: an emoji's two halves together, so
    // that no half of one is left to search for.
    if (!text.empty()) text.resize(ZRLString::WholeCharEdge(text, text.size() - 1));
  } else if (Key == 27) {
    text.clear();
  } else {
    text += Key;
  }
  header->SetSearchText(text);
}

bool TZvCustomConditionList::EnsureFocus() {
  // A list that cannot take the focus still counts as ready. False comes back when the focus was
  // asked for and did not arrive; the callers then drop the rest of their action.
  if (Focused() || !TWinControlHelper::CanFocusInForm(this)) return true;
  SetFocus();
  return Focused();
}

void TZvCustomConditionList::ScrollMessage(TMessage& Message) {
  if (!EnsureFocus()) return;
  // The scroll code sits in the low word. Dragging messages have no case here, so the list moves
  // when the thumb is released.
  switch (static_cast<int>(Message.WParam & 0xFFFF)) {
    case SB_LINEUP: ExecuteCommand(8); break;
    case SB_LINEDOWN: ExecuteCommand(9); break;
    case SB_PAGEUP: ExecuteCommand(10); break;
    case SB_PAGEDOWN: ExecuteCommand(11); break;
    case SB_TOP: ExecuteCommand(12); break;
    case SB_BOTTOM: ExecuteCommand(13); break;
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_ALL;
      // The position is read from the bar because the message carries just 16 bits of it.
      GetScrollInfo(Handle(), SB_VERT, si);
      if (fSimpleViewRegime) {
        fSimpleTopLine = si.nTrackPos;
        // Positions up to the minimum mean the first row and those from the row count on mean the
        // last, so both ends can be reached exactly.
        Invalidate();
      } else if (si.nTrackPos <= 1) {
        ExecuteCommand(12);
      } else if (si.nTrackPos >= Count()) {
        ExecuteCommand(13);
      } else {
        SetItemIndex(si.nTrackPos);
      }
      break;
    }
    default: break;
  }
}

void TZvCustomConditionList::MouseButtonDown(TMessage& Message) {
  const int x = ZvLParamX(Message.LParam), y = ZvLParamY(Message.LParam);
  int found = -1;
  for (int i = std::max(fTopIndex, 0); i < Count() && found < 0; ++i)
    if (CndListHolds(GetRowRect(i), x, y)) found = i;
  if (found >= 0) {
    bool box = false;
    if (fAllowChecks) {
      const int l = GetItemRect(found).Left;
      // The sensitive strip lies directly left of the item and reaches down a fixed height from
      // the row's top. In a row made higher by its frame, the space beside the frame does not
      // toggle the check.
      box = l - CndM().CheckWidth < x && x < l && y < GetRowRect(found).Top + CndM().CheckHitHeight;
      if (box) {
        // The input is saved while the row is still checked, since SaveActiveFrame passes over
        // unchecked rows.
        SaveActiveFrame();
        ToggleCheck(found, !GetItems(found)->Checked());
        Invalidate();
      }
    }
    // A click on the check box does not select the row here, and a click on the selected row
    // leaves its frame as it is.
    if (!box && found != fItemIndex) SetItemIndex(found);
  }
  // The inherited handling comes last, with the selection already settled, and is left out when
  // the list did not get the focus.
  if (EnsureFocus()) TCustomControl::WndProc(Message);
}

bool TZvCustomConditionList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // The inherited handler has the first say; the list moves its selection when that did not take
  // the message.
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TZvCustomConditionList::DoMouseWheelDown(TShiftState, TPoint) {
  // With a date or time popup open the wheel is not consumed here and the frame under the popup
  // stays alive.
  if (IsDatePopupOpen()) return false;
  // The selection moves one row while the list or something in it is active. The result is true
  // even at the last row or without focus, so the wheel goes no further.
  if (TWinControlHelper::ContainsActiveWindow(this) && fItemIndex < Count() - 1) SetItemIndex(fItemIndex + 1);
  return true;
}

bool TZvCustomConditionList::DoMouseWheelUp(TShiftState, TPoint) {
  if (IsDatePopupOpen()) return false;
  // Stops at row 0, so the wheel cannot clear the selection.
  if (TWinControlHelper::ContainsActiveWindow(this) && fItemIndex > 0) SetItemIndex(fItemIndex - 1);
  return true;
}

void TZvCustomConditionList::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Arrow keys and characters go to the list instead of moving through the dialog; the inherited
    // answer is not asked for.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_VSCROLL:
    case WM_HSCROLL: ScrollMessage(Message); return;
    case WM_LBUTTONDOWN: MouseButtonDown(Message); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selected row's colour and the focus outline depend on the focus, so the list is
      // repainted after it changes.
      TCustomControl::WndProc(Message);
      Invalidate();
      return;
    case ZV_WM_SETREADONLY:
      SetReadOnly(Message.WParam != 0);
      Invalidate();
      return;
    case WM_ZV_STYLECHANGED:
      TCustomControl::WndProc(Message);
      // The row colours are kept in fields and have to be read again from the new style.
      LoadColors();
      return;
    case WM_PAINT: {
      TRect r;
      // The update area must be read before the inherited handler, because beginning the paint
      // marks it as done. PaintWindow draws the rows that meet fPaintRect.
      if (!HandleAllocated() || !GetUpdateRect(Handle(), r)) r = TRect();
      if (CndListCustomStyle() && r.IsEmpty()) r = ClientRect();
      fPaintRect = r;
      TCustomControl::WndProc(Message);
      return;
    }
    case WM_SIZE:
      TCustomControl::WndProc(Message);
      // The row rectangles follow the new size, and the frame's controls have to follow them.
      if (fItemIndex >= 0 && fItemIndex < Count() && (GetItems(fItemIndex)->Checked() || !fAllowChecks))
        ShowActiveFrame();
      if (fNavPanel) fNavPanel->SetAlign(alBottom);
      return;
    default: break;
  }
  TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Creation, colours, the navigator

void TZvCustomConditionList::CreateControls() {
  SetBounds(0, 0, 100, 100);
  fSimpleTopLine = 0;
  fSimpleContentHeight = CndS(100);
  SetParentColor(false);
  SetColor(clWindow);
  fDoubleBuffered = true;
  // The list paints its whole surface itself, so nothing needs to be erased beneath it.
  ControlStyle().Include(csOpaque);
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csClickEvents);
  ControlStyle().Include(csNeedsBorderPaint);
  SetTabStop(true);
  // The list's font height is already scaled; the panel and the navigator receive it in design
  // units.
  const int designFont = CFxDPIScaling::DescaleByFontHeight(Font().Height());
  fNavPanel = new TZvPanel(this);
  fNavPanel->SetName(u"pnNav");
  fNavPanel->SetParent(this);
  fNavPanel->SetAlign(alBottom);
  fNavPanel->SetBounds(0, 0, 300, 24);
  fNavPanel->SetBevelOuter(bvNone);
  fNavPanel->SetBevelInner(bvNone);
  fNavPanel->SetShowCaption(false);
  fNavPanel->SetCaption(u"");
  fNavPanel->Font().SetName(u"MS Shell Dlg 2");
  fNavPanel->Font().SetHeight(designFont);
  // The bar stays hidden until ShowNavigator or leaving the simple view turns it on.
  fNavPanel->SetVisible(false);
  fNavigator = new TZvDBNavigator(this);
  fNavigator->SetName(u"Navigator");
  fNavigator->SetParent(fNavPanel);
  fNavigator->SetAlign(alLeft);
  fNavigator->SetBounds(0, 1, 400, 23);
  fNavigator->Font().SetName(u"MS Shell Dlg 2");
  fNavigator->Font().SetHeight(designFont);
  fNavigator->SetBtnWidth(90);
  // Each button shown here has its case in NavigatorClick; the two user buttons get their own
  // captions and hints below.
  fNavigator->SetVisibleButtons(
      TZvButtonSet{zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbUp, zvnbDown, zvnbUser1, zvnbUser2});
  fNavigator->SetNavCaption(zvnbUser1, u"Vyčistit");
  fNavigator->SetNavHint(zvnbUser1, u"Zruší všechna zatržení podmínek.");
  fNavigator->SetNavCaption(zvnbUser2, u"Skrýt podmínku");
  fNavigator->SetNavHint(zvnbUser2, u"Umožňuje skrytí/odkrytí jednotlivých podmínek.");
  fNavigator->SetShowHint(true);
  fNavigator->OnClick = [this](TObject* Sender, TZvNavigateBtn AButton) { NavigatorClick(Sender, AButton); };
  LoadColors();
}

void TZvCustomConditionList::LoadColors() {
  // The second value is the system colour used by a process without a style manager. PaintItem
  // takes these three from the fields rather than asking the style for every row.
  fColorActiveCondition = CndListStyleColor(u"acl_RestrictionListGridBack", clHighlight);
  fColorBackGrndNonSelected = CndListStyleColor(u"acl_CndListBackGrndNonActive", clWindow);
  fColorBackGrndSelected = CndListStyleColor(u"acl_RestrictionListGridBackWithoutFocus", clBtnFace);
}

void TZvCustomConditionList::ShowNavigator(bool AValue) {
  // In the simple view the bar stays hidden whatever is asked.
  if (fNavPanel) fNavPanel->SetVisible(AValue && !fSimpleViewRegime);
}

void TZvCustomConditionList::PassRestrictionTextNote(const UnicodeString& ATxtNote) {
  // The first line break parts heading and note: "Title\r\nBody\r\nMore" gives "Title" and
  // "Body\r\nMore". A text without a break replaces the note and leaves the heading as it was.
  const size_t at = ATxtNote.find(u"\r\n");
  if (at == UnicodeString::npos) {
    fTxtNote = ATxtNote;
    return;
  }
  fTxtNoteHeader = ATxtNote.substr(0, at);
  fTxtNote = ATxtNote.substr(at + 2);
}

void TZvCustomConditionList::NavigatorClick(TObject*, TZvNavigateBtn AButton) {
  switch (AButton) {
    case zvnbFirst:
      if (Count() > 0) SetItemIndex(0);
      break;
    case zvnbPrior: MoveSelection(-1); break;
    case zvnbNext: MoveSelection(1); break;
    // In an empty list this passes -1, which SetItemIndex takes as no selection.
    case zvnbLast: SetItemIndex(Count() - 1); break;
    case zvnbUp:
      if (fItemIndex >= 0) MoveItem(fItemIndex, -1);
      break;
    case zvnbDown:
      if (fItemIndex >= 0) MoveItem(fItemIndex, 1);
      break;
    case zvnbUser1: DoClearConditions(); break;
    case zvnbUser2: ToggleHiddenByUser(); break;
    default: break;
  }
}

void TZvCustomConditionList::UpdateNavigatorButtons() {
  if (!fNavigator) return;
  TZvCustomConditionListItem* selected = fItemIndex >= 0 && fItemIndex < Count() ? GetItems(fItemIndex) : nullptr;
  // A checked condition cannot be hidden, so the button needs an unchecked selected row. Its
  // caption names what the next click does.
  fNavigator->GetButton(zvnbUser2)->SetEnabled(selected && !selected->Checked());
  fNavigator->SetNavCaption(zvnbUser2, selected && selected->HiddenByUser() ? u"Odkrýt podmínku" : u"Skrýt podmínku");
}

void TZvCustomConditionList::UpdateMoveButtons() {
  TZvCustomConditionListHeader* header = fConnectedConditionListHeader;
  if (!header || !fNavigator) return;
  // Moving a row has a meaning when the list shows its own full order: not sorted by the alphabet,
  // not filtered, and with the switch on all conditions.
  const bool can = !header->GetSortAlphabetically() && !header->IsActuallyFiltered() && header->GetSwitchState() == fvAll;
  fNavigator->GetButton(zvnbUp)->SetEnabled(can);
  fNavigator->GetButton(zvnbDown)->SetEnabled(can);
}

void TZvCustomConditionList::SetSimpleViewRegime(bool AValue) {
  if (AValue == fSimpleViewRegime) return;
  // The frame's controls stand on the list: they go, saved, before the
  // summary is drawn where they were.
  if (AValue) DestroyActiveFrame(true);
  // The flag changes before the calls below, because SetTopIndex can reach ShowActiveFrame, which
  // builds no frame in the simple view.
  fSimpleViewRegime = AValue;
  if (fNavPanel) fNavPanel->SetVisible(!AValue);
  if (fConnectedConditionListHeader) fConnectedConditionListHeader->SetVisible(!AValue);
  fSimpleTopLine = 0;
  SetTopIndex(0);
  RefreshItemsList();
}

// The base list has no ordering to report, and PaintSimpleView then leaves the heading out. An
// override fills the text and returns true.
bool TZvCustomConditionList::SimpleViewOrdering(UnicodeString&) { return false; }

void TZvCustomConditionList::OpenInstructionVideo(TObject*) {
  const UnicodeString address = CndListVideoAddress();
  if (!address.empty()) ZvOpenBrowser(address, 0, dynamic_cast<TForm*>(GetParentForm(this)));
}

// ---------------------------------------------------------------------------
// Painting

void TZvCustomConditionList::PaintWindow(HDC ADC) {
  if (!ADC) return;
  // A paint that did not come through WM_PAINT paints what the context clips.
  if (fPaintRect.IsEmpty()) fPaintRect = ADC->ClipRect();
  TCanvas c(ADC);
  // The paint area is cleared on failure as well; a leftover one would limit the next paint that
  // comes without WM_PAINT.
  try {
    if (fSimpleViewRegime) {
      PaintSimpleView(c);
    } else {
      for (int i = std::max(fTopIndex, 0); i < Count(); ++i)
        if (CndListMeets(GetRowRect(i), fPaintRect)) PaintItem(c, i);
      // The space between the last row and the navigator belongs to no row and is filled here, as
      // the background is not erased for this control.
      const TRect below = Rect(0, GetRowRect(Count()).Top, ClientWidth(), ItemsAreaHeight());
      if (!below.IsEmpty() && CndListMeets(below, fPaintRect)) {
        c.Brush.SetStyle(bsSolid);
        c.Brush.SetColor(CndListCustomStyle() ? CndListStyleColor(u"acl_CndListBackGrndNonActive", clWindow) : Color());
        c.FillRect(below);
      }
      // The bar is needed when the rows leave no free space below them, or when rows are scrolled
      // out above.
      fVScrollBarVisible = below.Height() <= 0 || fTopIndex > 0;
      // The button and the link belong to the simple view and would otherwise remain standing over
      // the rows.
      if (fButtonMiddle) fButtonMiddle->SetVisible(false);
      if (fVideoLink) fVideoLink->SetVisible(false);
    }
  } catch (...) {
    fPaintRect = TRect();
    throw;
  }
  fPaintRect = TRect();
  // The bar changes after the drawing, since both views work out its visibility while they paint.
  ShowScrollBar(fVScrollBarVisible);
  UpdateScrollBar();
}

void TZvCustomConditionList::PaintItem(TCanvas& ACanvas, int AIndex) {
  TCndListCanvasKeeper keep(ACanvas);
  TZvCustomConditionListItem* item = GetItems(AIndex);
  const TRect r = GetItemRect(AIndex), w = GetRowRect(AIndex);
  const bool selected = AIndex == fItemIndex, focused = Focused(), custom = CndListCustomStyle();
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(fColorBackGrndNonSelected);
  // The strip with the indentation and the check box keeps the plain background, also in the
  // selected row.
  ACanvas.FillRect(Rect(0, w.Top, r.Left, w.Bottom));
  TColor body;
  if (selected)
    body = focused || item->Checked() ? fColorActiveCondition : fColorBackGrndSelected;
  else
    body = item->HasFrame() || item->Hidden() ? fColorBackGrndNonSelected : clBtnFace;
  // The frame's check boxes are children of the list and take on the row's colour. They are set
  // when the colour differs, because each setting would ask for another paint.
  if (selected)
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* box = dynamic_cast<TZvCheckBox*>(Controls(i)); box && box->Color() != body) box->SetColor(body);
  TColor text;
  // A text colour of 0 counts as not set, and the row's state then decides.
  if (item->TextColor() != 0)
    text = item->TextColor();
  else if (selected)
    text = custom ? CndListStyleColor(u"acl_RestrictionListGridFont", clHighlightText) : clHighlightText;
  else
    text = clBlack;
  ACanvas.Font.SetName(u"MS Shell Dlg 2");
  ACanvas.Font.SetHeight(CndS(-11));
  ACanvas.Font.SetStyle(item->Checked() ? TFontStyles{fsBold} : TFontStyles{});
  ACanvas.Font.SetColor(text);
  const UnicodeString caption = item->Caption();
  // Measured while the caption's font is set, bold for a checked row, because the description
  // starts right after this width.
  const int captionWidth = ACanvas.TextWidth(caption);
  ACanvas.Brush.SetColor(body);
  ACanvas.TextRect(r, r.Left + CndS(4), r.Top + CndS(9), caption);
  // A selected checked row shows its frame and needs no description. A hidden condition shows its
  // text when selected, as well as when checked.
  if ((item->Checked() && !selected) || (selected && item->Hidden())) {
    const UnicodeString description = item->Description();
    const UnicodeString line = ZRLString::IsBlank(description) ? UnicodeString() : u"- " + description;
    ACanvas.Font.SetStyle(TFontStyles{});
    // The caption begins one CndS(4) inside the row, and the other two make the gap before the
    // description.
    TRect d = Rect(r.Left + 3 * CndS(4) + captionWidth, r.Top + CndS(9), r.Right - CndS(4),
                   r.Bottom + CndM().DescriptionBottom);
    // The text goes over the body colour already painted, so it must not fill a background of its
    // own.
    ACanvas.Brush.SetStyle(bsClear);
    if (!line.empty()) ACanvas.DrawText(line, d, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ACanvas.Brush.SetStyle(bsSolid);
  }
  if (TZvConditionListFrame* frame = item->Frame()) {
    // Labels and check boxes of the frame follow the row's text colour; the comparison keeps
    // painting from setting off more painting.
    for (int i = 0; i < frame->ComponentCount(); ++i) {
      if (auto* label = dynamic_cast<TZvLabel*>(frame->Components(i))) {
        if (label->Font().Color() != text) label->Font().SetColor(text);
      } else if (auto* box = dynamic_cast<TZvCheckBox*>(frame->Components(i))) {
        if (box->Font().Color() != text) box->Font().SetColor(text);
      }
    }
  }
  if (fAllowChecks) DrawCheck(ACanvas, AIndex);
  if (selected && focused) {
    TRect f = r;
    // Raises the outline by the height of the focus border, so that its lower edge keeps clear of
    // the line between the rows.
    f.Bottom -= GetSystemMetrics(SM_CYFOCUSBORDER);
    ACanvas.Brush.SetStyle(bsClear);
    ACanvas.Pen.SetColor(CndListStyleColor(u"acl_RestrictionListGridBack", clHighlight));
    ACanvas.RoundRect(f, 3, 3);
    ACanvas.Brush.SetStyle(bsSolid);
  }
  ACanvas.Pen.SetColor(CndListStyleColor(u"acl_CndListLineColor", clBtnFace));
  ACanvas.MoveTo(w.Left + 2, w.Bottom - 1);
  ACanvas.LineTo(w.Right - 3, w.Bottom - 1);
}

void TZvCustomConditionList::DrawCheck(TCanvas& ACanvas, int AIndex) {
  TZvCustomConditionListItem* item = GetItems(AIndex);
  // A condition that is always checked shows its tick whatever its own state, and looks disabled
  // like the boxes of a read-only list.
  const bool checked = item->AlwaysChecked() || item->Checked();
  const bool disabled = item->AlwaysChecked() || fReadOnly;
  const int top = GetRowRect(AIndex).Top;
  const int indent = item->Level() * CndM().LevelIndent;
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled()) {
    const TThemedButton element = checked ? (disabled ? tbCheckBoxCheckedDisabled : tbCheckBoxCheckedNormal)
                                          : (disabled ? tbCheckBoxUncheckedDisabled : tbCheckBoxUncheckedNormal);
    const int y = top + CndM().CheckTop;
    style->DrawElement(ACanvas.Target(), style->GetElementDetails(element),
                       Rect(indent, y, indent + CndS(20), y + CndS(20)));
    return;
  }
  // The strip holds four cells: 0 unchecked, 1 checked, 2 and 3 the same disabled. A checked box
  // in a read-only list is 1 + 2 = 3.
  const int cell = (checked ? 1 : 0) + (disabled ? 2 : 0);
  TBitmap& strip = ZvSystemCheckBoxes();
  const int x = CndS(5) + indent, y = top + CndS(4), size = ZvSystemCheckBoxCell;
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(Color());
  ACanvas.FillRect(Rect(x, y, x + size, y + size));
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      // Pixels in the strip's transparent colour are skipped, so the background filled above shows
      // through.
      const TColor p = strip.Pixel(cell * size + i, j);
      if (p != strip.TransparentColor()) ACanvas.Target()->SetPixel(x + i, y + j, p);
    }
}

void TZvCustomConditionList::DrawSimpleLine(TCanvas& ACanvas, int& AY, const UnicodeString& AText, int ASize,
                                            TColor AColor, bool ABold, bool AUnderline) {
  ACanvas.Font.SetName(u"Tahoma");
  ACanvas.Font.SetSize(ASize, Screen()->PixelsPerInch());
  ACanvas.Font.SetColor(AColor);
  TFontStyles style;
  if (ABold) style.Include(fsBold);
  if (AUnderline) style.Include(fsUnderline);
  ACanvas.Font.SetStyle(style);
  // A blank text draws nothing and takes no height, but the font is set by now. DrawSimpleText
  // relies on this to measure words in the right font.
  if (ZRLString::IsBlank(AText)) return;
  const TSize extent = ACanvas.TextExtent(AText);
  // AY counts from the start of the content, and taking off the scroll position gives the place in
  // the window: 50 scrolled by 30 is drawn at 20. A line that starts above the view is left out,
  // yet AY still advances, so the total height stays right.
  if (AY >= fSimpleTopLine) {
    TRect r = Rect(CndS(10), AY - fSimpleTopLine, CndS(10) + extent.cx + CndS(5), AY - fSimpleTopLine + extent.cy + CndS(1));
    ACanvas.Brush.SetStyle(bsClear);
    ACanvas.DrawText(AText, r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ACanvas.Brush.SetStyle(bsSolid);
  }
  AY += extent.cy + CndS(6);
}

void TZvCustomConditionList::DrawSimpleText(TCanvas& ACanvas, int AMaxWidth, int& AY, const UnicodeString& AText,
                                            int ASize, TColor AColor, bool ABold, bool AUnderline) {
  // Draws nothing; it sets the font that TextWidth below measures with.
  DrawSimpleLine(ACanvas, AY, UnicodeString(), ASize, AColor, ABold, AUnderline);
  UnicodeString line;
  size_t start = 0;
  while (start < AText.size()) {
    size_t blank = AText.find(u' ', start);
    if (blank == UnicodeString::npos) blank = AText.size();
    // Each word carries its blank, so the words of a line join without further care and the last
    // one may end in a spare blank.
    const UnicodeString word = AText.substr(start, blank - start) + u" ";
    start = blank + 1;
    // A word that no longer fits closes the line and begins the next. On an empty line it is wider
    // than the whole width, so it gets a line of its own, unbroken.
    if (ACanvas.TextWidth(line + word) > AMaxWidth) {
      if (line.empty()) {
        DrawSimpleLine(ACanvas, AY, word, ASize, AColor, ABold, AUnderline);
      } else {
        DrawSimpleLine(ACanvas, AY, line, ASize, AColor, ABold, AUnderline);
        line = word;
      }
    } else {
      line += word;
    }
  }
  // Puts out what was collected last; an empty line adds no height.
  DrawSimpleLine(ACanvas, AY, line, ASize, AColor, ABold, AUnderline);
}

void TZvCustomConditionList::PaintSimpleView(TCanvas& ACanvas) {
  TCndListCanvasKeeper keep(ACanvas);
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(CndListCustomStyle() ? CndListStyleColor(u"acl_CndListBackGrndNonActive", clWindow) : Color());
  // The whole client area is filled whatever part was asked for, since the text has no rows to
  // repaint one by one.
  ACanvas.FillRect(ClientRect());
  // Runs through the whole content, scrolled or not, and ends up as its total height.
  int y = CndS(4);
  if (!ZRLString::IsBlank(fTxtNoteHeader + fTxtNote)) {
    if (!ZRLString::IsBlank(fTxtNoteHeader))
      DrawSimpleLine(ACanvas, y, TrimLeft(fTxtNoteHeader), 12, CndListStyleColor(u"acl_ConditionListTitleFont", clBlack),
                     true, false);
    DrawSimpleText(ACanvas, ClientWidth(), y, fTxtNote, 8, clBlack, false, false);
    y += CndS(10);
  }
  DrawSimpleLine(ACanvas, y, u"Podmínky:", 10, clBlack, true, false);
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    TZvCustomConditionListItem* item = GetItems(i);
    if (!item->Checked()) continue;
    any = true;
    UnicodeString t = item->Caption();
    // A condition under a parent gets a dash. One with children of its own shows dots in place of
    // a value, as the children carry the values.
    if (item->Parent()) t = u"- " + t;
    if (item->HasChildren()) {
      t += u"...";
    } else if (auto* linked = dynamic_cast<TZvConditionListItem*>(item); linked && linked->Link()) {
      // A link that cannot tell its value leaves the rest of the summary
      // standing, as a row's description does.
      UnicodeString value;
      try {
        value = linked->Link()->GetDisplayText();
      } catch (const std::exception&) {
        value = SZvCndListNoDescription;
      }
      t += u": ... " + value;
    }
    DrawSimpleLine(ACanvas, y, u"     " + t, 8, clBlack, false, false);
  }
  if (!any) DrawSimpleLine(ACanvas, y, u"     žádné", 8, clBlack, false, false);
  UnicodeString ordering;
  if (SimpleViewOrdering(ordering)) {
    DrawSimpleLine(ACanvas, y, u"Třídění:", 10, clBlack, true, false);
    DrawSimpleLine(ACanvas, y, u"     " + ordering, 8, clBlack, false, false);
  }
  DrawSimpleLine(ACanvas, y, u"Připojená definice sloupců:", 10, clBlack, true, false);
  DrawSimpleLine(ACanvas, y, u"     " + (ZRLString::IsBlank(fColDefName) ? UnicodeString(u"Žádná") : fColDefName), 8, clBlack,
                 false, false);
  // The button needs both a caption and a handler.
  const bool button = !ZRLString::IsBlank(fButtonCaption) && static_cast<bool>(OnButtonClick);
  if (button) {
    // Made once, at the first paint that needs it, and kept hidden until its place is known.
    if (!fButtonMiddle) {
      fButtonMiddle = new TZvButton(this);
      fButtonMiddle->SetName(u"btnMiddle");
      fButtonMiddle->Font().SetName(u"MS Shell Dlg 2");
      fButtonMiddle->SetVisible(false);
      fButtonMiddle->SetParent(this);
    }
    fButtonMiddle->SetCaption(fButtonCaption);
    fButtonMiddle->SetWidth(CFxCaptionFunc::GetCaptionWidth(fButtonCaption, false) + CndS(30));
    fButtonMiddle->SetHeight(CndS(25));
    fButtonMiddle->OnClick = OnButtonClick;
    // The button is shown when it fits whole above the lower edge with a margin. It follows the
    // text as it scrolls, so the place is worked out at each paint.
    const bool fits = y - fSimpleTopLine < Height() - fButtonMiddle->Height() - CndS(20);
    if (fits) fButtonMiddle->SetBounds(CndS(10), y + CndS(10) - fSimpleTopLine, fButtonMiddle->Width(), fButtonMiddle->Height());
    fButtonMiddle->SetVisible(fits);
  }
  const CFxLocalization::TKind kind = CFxLocalization::Kind();
  // The link is made once as well, for the two languages with a video and a configured host.
  if (!fVideoLink && (kind == CFxLocalization::lkCzech || kind == CFxLocalization::lkSlovak) &&
      !CndListVideoAddress().empty()) {
    fVideoLink = new TZvLabel(this);
    fVideoLink->SetName(u"lblVideo");
    fVideoLink->SetVisible(false);
    fVideoLink->SetParent(this);
    fVideoLink->SetStyle(TZCLCustLabel::lsLink);
    fVideoLink->SetAutoSize(true);
    fVideoLink->Font().SetName(u"MS Shell Dlg 2");
    fVideoLink->SetCaption(u"Tip: Instruktážní video k záložce Omezení");
    fVideoLink->SetHint(
        u"Pokud jste připojeni k internetu, spustí se ve webovém prohlížeči instruktážní video pro seznámení se "
        u"záložkou Omezení");
    fVideoLink->SetShowHint(true);
    fVideoLink->OnClick =
        TZvNotifyEvent::Bind<TZvCustomConditionList, &TZvCustomConditionList::OpenInstructionVideo>(this);
  }
  if (fVideoLink) {
    if (button && fButtonMiddle) {
      // Beside a button the link shares its line and visibility, and stands slightly lower than
      // the button's top.
      fVideoLink->SetLeft(CndS(10) + fButtonMiddle->Width() + CndS(15));
      fVideoLink->SetTop(CndS(6) + fButtonMiddle->Top());
      fVideoLink->SetVisible(fButtonMiddle->Visible());
    } else {
      // Without a button the link stands where the button would.
      const bool fits = y - fSimpleTopLine < Height() - fVideoLink->Height() - CndS(20);
      fVideoLink->SetLeft(CndS(10));
      fVideoLink->SetTop(y + CndS(10) - fSimpleTopLine);
      fVideoLink->SetVisible(fits);
    }
  }
  if (button) y += fButtonMiddle->Height() + CndS(10);
  // The height found here is what MoveSelection, ExecuteCommand and UpdateScrollBar work with
  // until the next paint.
  fSimpleContentHeight = y;
  // The bar shows when the text is scrolled or reaches the lower edge. Testing the scroll position
  // too keeps a way back to the start when the remaining text would fit.
  fVScrollBarVisible = fSimpleTopLine > 0 || y - fSimpleTopLine >= Height() - CndS(10);
}

// ---------------------------------------------------------------------------

void iCndListPaintInitialization() {
  // Later starts are counted and register nothing more.
  if (gCndListPaintStarts++ > 0) return;
  // The base class comes first, as the next registration names it as its ancestor.
  TZvClassBuilder<TZvCustomConditionList>(u"TZvCustomConditionList", ZvClassInfo<TCustomControl>());
  TZvClassBuilder<TZvConditionList>(u"TZvConditionList", ZvClassInfo<TZvCustomConditionList>())
      .Owned()
      .Prop(u"AllowChecks", &TZvConditionList::AllowChecks, &TZvConditionList::SetAllowChecks)
      .Prop(u"ButtonCaption", &TZvConditionList::ButtonCaption, &TZvConditionList::SetButtonCaption);
  TZvClassBuilder<TZvOrderByPanel>(u"TZvOrderByPanel", ZvClassInfo<TZvPanel>())
      .Owned()
      .Prop(u"UseOnlyMainDataset", &TZvOrderByPanel::UseOnlyMainDataset, &TZvOrderByPanel::SetUseOnlyMainDataset);
  if (!TStyleEngine::IsStyleHookRegistered(u"TZvConditionList", kCndListScrollingHook))
    TStyleEngine::RegisterStyleHook(u"TZvConditionList", kCndListScrollingHook);
}

void iCndListPaintFinalization() {
  // The count does not fall below zero, and the hook goes with the last finalization: after two
  // starts the first call leaves it registered. The class registrations are not undone here.
  if (gCndListPaintStarts > 0 && --gCndListPaintStarts == 0 &&
      TStyleEngine::IsStyleHookRegistered(u"TZvConditionList", kCndListScrollingHook))
    TStyleEngine::UnRegisterStyleHook(u"TZvConditionList", kCndListScrollingHook);
}
