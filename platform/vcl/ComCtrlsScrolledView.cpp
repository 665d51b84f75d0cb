// The scrolled owner-drawn view the tree and list views stand on: the top
// row and the vertical bar, the client inside the bars, the bars after
// every change of size, the scroll messages and the wheel.
#include "ComCtrls.h"

#include <algorithm>

namespace {

// The position a scroll-bar message asks for, from APos and the bar's
// page and range; false for a request that moves nothing.
bool ZvScrollMessagePos(HWND AHandle, int ABar, WPARAM AWParam, int ALine, int& APos) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(AHandle, ABar, si);
  // The low word holds the request; for the thumb requests the high word holds the position, which
  // therefore lies within 0 to 65535.
  switch (AWParam & 0xFFFF) {
    case SB_LINEUP: APos -= ALine; return true;
    case SB_LINEDOWN: APos += ALine; return true;
    case SB_PAGEUP: APos -= static_cast<int>(si.nPage); return true;
    case SB_PAGEDOWN: APos += static_cast<int>(si.nPage); return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: APos = static_cast<int>((AWParam >> 16) & 0xFFFF); return true;
    case SB_TOP: APos = 0; return true;
    // This is the last row, not the last possible top row; SetVertBar cuts it back.
    case SB_BOTTOM: APos = si.nMax; return true;
    default: return false;
  }
}

}  // namespace

void TZvScrolledView::CreateWnd() {
  TCustomControl::CreateWnd();
  // Needs the window handle, so it follows the inherited call.
  UpdateScrollBars();
}

TRect TZvScrolledView::ClientRect() {
  TRect r;
  if (HandleAllocated() && GetClientRect(Handle(), r)) return r;
  return TCustomControl::ClientRect();
}

void TZvScrolledView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateScrollBars();
}

void TZvScrolledView::UpdateScrollBars() {
  if (!HandleAllocated() || fUpdatingBars) return;
  // Showing or hiding a bar can change the client size, and the WM_SIZE that follows leads back
  // here through Dispatch; the flag stops that loop.
  fUpdatingBars = true;
  try {
    UpdateBars();
  } catch (...) {
    // Without this reset an exception would leave the bars frozen for good.
    fUpdatingBars = false;
    throw;
  }
  fUpdatingBars = false;
}

void TZvScrolledView::SetVertBar(int ACount, int APage) {
  // With 100 rows and a page of 20 the top row stays within 0 to 80; when all rows fit it becomes
  // 0.
  fTopIndex = std::clamp(fTopIndex, 0, std::max(ACount - APage, 0));
  SCROLLINFO v;
  v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range includes its maximum, so it ends at the last row's index.
  v.nMin = 0, v.nMax = std::max(ACount - 1, 0), v.nPage = static_cast<UINT>(APage), v.nPos = fTopIndex;
  if (ACount > APage) SetScrollInfo(Handle(), SB_VERT, v, true);
  else ShowScrollBar(Handle(), SB_VERT, false);
}

bool TZvScrolledView::ScrollMessage(TMessage& Message, int ABar, int ALine, int& APos) {
  // Works on a copy, so APos is unchanged when the request moves nothing.
  int pos = APos;
  if (!ZvScrollMessagePos(Handle(), ABar, Message.WParam, ALine, pos)) return false;
  APos = std::max(pos, 0);
  UpdateScrollBars();
  Invalidate();
  Message.Result = 0;
  return true;
}

void TZvScrolledView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL:
      ScrollMessage(Message, SB_VERT, 1, fTopIndex);
      return;
    case WM_SIZE:
      TCustomControl::Dispatch(Message);
      UpdateScrollBars();
      return;
    default: break;
  }
  TCustomControl::Dispatch(Message);
}

bool TZvScrolledView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // A notch of 120 moves three rows, up for a positive delta. Multiplying first keeps small deltas
  // alive: 40 gives one row, while 30 gives 0 and is reported as unhandled.
  const int rows = -WheelDelta * 3 / 120;
  if (rows == 0) return false;
  fTopIndex = std::max(fTopIndex + rows, 0);
  UpdateScrollBars();
  Invalidate();
  return true;
}

void TZvScrolledView::ScrollRowIntoView(int ARow, int APage) {
  if (ARow < 0) return;
  // Moves as little as possible: with top 0 and page 20, row 25 gives top 6. A page below 1 counts
  // as one row.
  const int top = ARow < fTopIndex ? ARow : ARow >= fTopIndex + std::max(APage, 1) ? ARow - std::max(APage, 1) + 1 : fTopIndex;
  if (top == fTopIndex) return;
  fTopIndex = top;
  UpdateScrollBars();
  Invalidate();
}
