// The scroll bars: the window bars (WS_HSCROLL, WS_VSCROLL) in the
// non-client area with their records, metrics, tracking and held-press
// repeat, classic and styled painting, and the scroll-bar control (class
// "SCROLLBAR") with its procedure.
#include "WinApi.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "Controls.h"
#include "Styles.h"
#include "VclGraphics.h"
#include "ZvWindowFrame.h"

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

namespace {

// Besides the thickness of a window bar, kBarSize is the most an arrow takes along the bar and the
// thumb length when no page is set. kMinThumb keeps a proportional thumb large enough to grab.
constexpr int kBarSize = 17, kMinThumb = 8;

// ClampLocked keeps Min <= Max, Page within the range and both positions between Min and MaxPosOf.
// A fresh record (0..0, no page) has nothing to scroll and so shows no thumb.
struct TBarRec {
  int Min = 0, Max = 0;
  UINT Page = 0;
  // Pos is what the window has set; a drag moves TrackPos alone. The window must answer the scroll
  // messages by setting the position, or the thumb falls back to Pos on release.
  int Pos = 0, TrackPos = 0;
  bool Tracking = false;
  UINT Disabled = 0;          // ESB_ flags
  bool AutoDisabled = false;  // disabled for want of a range: enabled again by one
};

// The mouse on a bar: the part pressed (1 the first arrow, 2 the page
// before the thumb, 3 the thumb, 4 the page after it, 5 the second arrow).
struct TScrollRec {
  // Indexed by SB_HORZ, SB_VERT and SB_CTL (0, 1, 2), so callers check ABar against that range
  // first.
  TBarRec Bars[3];
  // TrackBar is -1 while nothing is held. Grab is the distance along the bar from the thumb's
  // start to the point pressed.
  int TrackBar = -1, TrackPart = 0, Grab = 0;
  TPoint Press;  // where a held arrow or page press lies
};

// A held arrow or page repeats its request: first after the delay, then
// at the rate (ms of the platform clock).
constexpr uintptr_t kRepeatTimer = 0xFFFE5C01;
constexpr UINT kRepeatDelay = 400, kRepeatRate = 50;

// Guards gScroll. It is not recursive, and handlers of the scroll messages call back into
// SetScrollInfo and its kin, so it must be released before a message is sent.
std::mutex gScrollLock;
std::map<HWND, TScrollRec> gScroll;

// The record of a window (made on demand; records of windows gone are
// dropped now and then: handles are never reused).
TScrollRec& ScrollRecLocked(HWND h) {
  // The caller holds gScrollLock and drops the reference with it, since PurgeScrollRecs may erase
  // a record once the lock is free.
  auto it = gScroll.find(h);
  if (it != gScroll.end()) return it->second;
  return gScroll[h];
}

// Works in three steps: copy the handles under the lock, ask IsWindow without it, then take it
// again to erase. Below 256 records it does nothing.
void PurgeScrollRecs() {
  std::vector<HWND> keys;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    if (gScroll.size() < 256) return;
    for (auto& [h, r] : gScroll) keys.push_back(h);
  }
  std::vector<HWND> gone;
  for (HWND h : keys)
    if (!IsWindow(h)) gone.push_back(h);
  std::lock_guard<std::mutex> g(gScrollLock);
  for (HWND h : gone) gScroll.erase(h);
}

// Having a record is what makes a window count as managed in ZvWindowBarsManaged, even if its
// range has not been set yet.
void TouchScrollRec(HWND h) {
  std::lock_guard<std::mutex> g(gScrollLock);
  ScrollRecLocked(h);
}

// Returns a copy, so geometry can be worked out without the lock. A window without a record gets
// the defaults and no record is made, as that would turn it into a managed one.
TBarRec BarOf(HWND h, int ABar) {
  std::lock_guard<std::mutex> g(gScrollLock);
  auto it = gScroll.find(h);
  return it == gScroll.end() ? TBarRec{} : it->second.Bars[ABar];
}

// Both ends count: 0..99 is 100 positions. 64 bits are needed because the full int range does not
// fit in 32.
int64_t RangeOf(const TBarRec& B) { return static_cast<int64_t>(B.Max) - B.Min + 1; }
// The last position that still shows a full page: 0..99 with a page of 10 gives 99 - 9 = 90.
// Without a page it is Max itself.
int MaxPosOf(const TBarRec& B) {
  int64_t m = static_cast<int64_t>(B.Max) - (B.Page > 0 ? static_cast<int64_t>(B.Page) - 1 : 0);
  return static_cast<int>(std::max<int64_t>(m, B.Min));
}
// A page as large as the range leaves nothing to scroll: 0..99 with a page of 100 gives false,
// with 99 true.
bool Scrollable(const TBarRec& B) { return B.Page > 0 ? RangeOf(B) > B.Page : B.Max > B.Min; }

// The order matters: the page limit needs a valid range, and the position limit needs both. For
// 0..99 with a page of 150, Page becomes 100, MaxPosOf becomes 0 and Pos ends at 0.
void ClampLocked(TBarRec& B) {
  if (B.Max < B.Min) B.Max = B.Min;
  if (B.Page > RangeOf(B)) B.Page = static_cast<UINT>(std::min<int64_t>(RangeOf(B), UINT32_MAX));
  B.Pos = std::clamp(B.Pos, B.Min, MaxPosOf(B));
  B.TrackPos = std::clamp(B.TrackPos, B.Min, MaxPosOf(B));
}

bool IsWindowBar(int ABar) { return ABar == SB_HORZ || ABar == SB_VERT; }

uint32_t StyleOf(HWND h) { return static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE)); }

// Window bars lie outside the client area, so invalidating that would not repaint them; they need
// RDW_FRAME.
void RedrawBar(HWND h, int ABar) {
  if (IsWindowBar(ABar))
    RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_FRAME);
  else
    InvalidateRect(h, nullptr, true);
}

// Shows or hides a window bar by its style bit; the client area changes,
// so the window hears WM_SIZE.
void SetWindowBarShown(HWND h, int ABar, bool AShow) {
  // Comes before the early return below, so the window becomes managed even when its style bit is
  // already right.
  TouchScrollRec(h);
  uint32_t style = StyleOf(h);
  // A value other than SB_VERT and SB_HORZ, such as SB_BOTH, picks both bits.
  uint32_t bits = ABar == SB_VERT ? WS_VSCROLL : ABar == SB_HORZ ? WS_HSCROLL : WS_HSCROLL | WS_VSCROLL;
  uint32_t next = AShow ? style | bits : style & ~bits;
  // This also ends the recursion when a WM_SIZE handler sets its ranges again and arrives at the
  // same style.
  if (next == style) return;
  SetWindowLongPtrW(h, GWL_STYLE, next);
  RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  TRect r;
  // Read after the style change, so that WM_SIZE carries the new client size.
  GetClientRect(h, r);
  SendMessageW(h, WM_SIZE, 0, MakeLParam(r.Width(), r.Height()));
}

int AlongOf(const TZvScrollBarParts& P, TPoint p) { return P.Vertical ? p.Y : p.X; }
int StartOf(const TZvScrollBarParts& P, const TRect& R) { return P.Vertical ? R.Top : R.Left; }
// Right and bottom edges are excluded, so a point on the border of two neighbouring parts hits
// just the second.
bool Inside(const TRect& R, TPoint p) { return p.X >= R.Left && p.X < R.Right && p.Y >= R.Top && p.Y < R.Bottom; }

// Window bars tell their own window, a scroll-bar control its parent.
void NotifyScroll(HWND h, int ABar, UINT ACode, int APos) {
  // Only the low 16 bits of the position fit in the message: 70000 arrives as 4464. A handler with
  // larger ranges reads the full value through GetScrollInfo with SIF_TRACKPOS.
  WPARAM w = (ACode & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(APos)) << 16);
  bool vertical = ABar == SB_VERT || (ABar == SB_CTL && (StyleOf(h) & SBS_VERT));
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  if (ABar == SB_CTL) {
    if (HWND parent = GetParent(h)) SendMessageW(parent, msg, w, static_cast<LPARAM>(h));
  } else {
    SendMessageW(h, msg, w, 0);
  }
}

bool TrackingBar(HWND h, int& ABar, int& APart, int& AGrab);

// A press at the point (window coordinates for window bars, client ones
// for the control).
void BeginTrack(HWND h, int ABar, TPoint p) {
  // Finds the part under the point, records the press, takes the capture and, for arrows and
  // pages, sends the first request and starts the repeat. MoveTrack, RepeatPress and EndTrack
  // carry on from the record.
  TZvScrollBarParts P = ZvScrollBarParts(h, ABar);
  if (!P.Visible || !P.Enabled || !Inside(P.Bar, p)) return;
  int part = 0;
  // A placeholder: a thumb press leaves it in place, but no message is sent for that below.
  UINT code = SB_ENDSCROLL;
  if (Inside(P.Arrow1, p)) {
    if (P.DisabledArrows & ESB_DISABLE_LTUP) return;
    part = 1, code = SB_LINEUP;
  } else if (Inside(P.Arrow2, p)) {
    if (P.DisabledArrows & ESB_DISABLE_RTDN) return;
    part = 5, code = SB_LINEDOWN;
  } else if (P.Thumb.IsEmpty()) {
    // Without a thumb there is no before or after to page towards, so a press on the bare track is
    // ignored.
    return;
  } else if (Inside(P.Thumb, p)) {
    part = 3;
  } else {
    part = AlongOf(P, p) < StartOf(P, P.Thumb) ? 2 : 4;
    code = part == 2 ? SB_PAGEUP : SB_PAGEDOWN;
  }
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TScrollRec& r = ScrollRecLocked(h);
    r.TrackBar = ABar, r.TrackPart = part;
    // MoveTrack subtracts this so the thumb does not jump to the mouse: with the thumb starting at
    // 40 and a press at 45, Grab is 5 and a move to 60 asks for a start of 55.
    r.Grab = AlongOf(P, p) - StartOf(P, P.Thumb);
    r.Press = p;
    if (part == 3) {
      // From here the thumb is drawn from TrackPos, so that must start out equal to Pos.
      r.Bars[ABar].Tracking = true;
      r.Bars[ABar].TrackPos = r.Bars[ABar].Pos;
    }
  }
  // With the capture, moves and the release still arrive here after the mouse has left the bar.
  SetCapture(h);
  RedrawBar(h, ABar);
  if (part != 3) {
    NotifyScroll(h, ABar, code, 0);
    // If the handler ended the press during the notification, this timer still starts, but its
    // first tick finds nothing held and RepeatPress kills it.
    SetTimer(h, kRepeatTimer, kRepeatDelay);
  }
}

// The held press once more: arrows always, a page while the thumb has not
// reached the point pressed.
void RepeatPress(HWND h) {
  int bar, part, grab;
  if (!TrackingBar(h, bar, part, grab) || part == 3) {
    KillTimer(h, kRepeatTimer);
    return;
  }
  // Setting the same id again replaces the first long delay with the short rate. It is done before
  // notifying, so that an EndTrack from within the handler can still kill the timer.
  SetTimer(h, kRepeatTimer, kRepeatRate);
  TPoint p;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    p = ScrollRecLocked(h).Press;
  }
  // Computed anew on each tick, because the handler of the previous request has probably moved the
  // thumb.
  TZvScrollBarParts P = ZvScrollBarParts(h, bar);
  // The timer is left running here, so paging goes on if the thumb moves away from the point again
  // while the button is held.
  if (part == 2 && (P.Thumb.IsEmpty() || AlongOf(P, p) >= StartOf(P, P.Thumb))) return;
  if (part == 4 && (P.Thumb.IsEmpty() || AlongOf(P, p) < StartOf(P, P.Thumb) + (P.Vertical ? P.Thumb.Height() : P.Thumb.Width())))
    return;
  // Indexed by the part pressed; 0 and 3 stay empty because neither gets this far.
  static const UINT kCodes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
  NotifyScroll(h, bar, kCodes[part], 0);
}

// Copies out the press in progress. With nothing held it returns false and leaves the three
// arguments unset, so callers test the result first.
bool TrackingBar(HWND h, int& ABar, int& APart, int& AGrab) {
  std::lock_guard<std::mutex> g(gScrollLock);
  auto it = gScroll.find(h);
  if (it == gScroll.end() || it->second.TrackBar < 0) return false;
  ABar = it->second.TrackBar, APart = it->second.TrackPart, AGrab = it->second.Grab;
  return true;
}

void MoveTrack(HWND h, TPoint p) {
  int bar, part, grab;
  if (!TrackingBar(h, bar, part, grab) || part != 3) return;
  TZvScrollBarParts P = ZvScrollBarParts(h, bar);
  // The mouse less the grab distance is where the thumb should start; that start is then turned
  // into a position.
  int pos = ZvScrollPosFromThumb(h, bar, AlongOf(P, p) - grab);
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TBarRec& b = ScrollRecLocked(h).Bars[bar];
    // Several pixels can map to one position, and only a change of position is worth a redraw and
    // a message.
    if (b.TrackPos == pos) return;
    b.TrackPos = pos;
  }
  RedrawBar(h, bar);
  NotifyScroll(h, bar, SB_THUMBTRACK, pos);
}

void EndTrack(HWND h) {
  int bar, part, grab;
  if (!TrackingBar(h, bar, part, grab)) return;
  int pos = 0;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TScrollRec& r = ScrollRecLocked(h);
    // Cleared before the capture is released: a WM_CAPTURECHANGED that comes of it calls EndTrack
    // again, which must find no press, or the end would be notified twice.
    r.TrackBar = -1, r.TrackPart = 0;
    pos = r.Bars[bar].TrackPos;
  }
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  // Sent while Tracking is still set, so that a handler asking GetScrollInfo for SIF_TRACKPOS gets
  // the dragged position in full and not the old Pos.
  if (part == 3) NotifyScroll(h, bar, SB_THUMBPOSITION, pos);
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    // From now on the thumb is drawn at Pos again, which the handler above has had its chance to
    // set.
    ScrollRecLocked(h).Bars[bar].Tracking = false;
  }
  NotifyScroll(h, bar, SB_ENDSCROLL, 0);
  RedrawBar(h, bar);
}

// Window bar parts are measured from the window's top left corner, not from that of its client
// area.
TPoint ScreenToWindow(HWND h, LPARAM l) {
  TRect r;
  GetWindowRect(h, r);
  return TPoint{ZvLParamX(l) - r.Left, ZvLParamY(l) - r.Top};
}

// One bar the way the style mode draws it; APressed: the part pressed.
void PaintBar(HDC DC, const TZvScrollBarParts& P, int APressed) {
  if (!P.Visible) return;
  TCustomStyleServices* style = StyleServices();
  bool v = P.Vertical;
  bool off1 = !P.Enabled || (P.DisabledArrows & ESB_DISABLE_LTUP);
  bool off2 = !P.Enabled || (P.DisabledArrows & ESB_DISABLE_RTDN);
  if (!style->Enabled()) {
    DC->SetBrushColor(ColorToRGB(cl3DLight));
    DC->FillRect(P.Track);
    auto arrow = [&](const TRect& R, UINT kind, bool off, bool pressed) {
      DrawFrameControl(DC, R, DFC_SCROLL, kind | (off ? UINT{DFCS_INACTIVE} : 0u) | (pressed ? UINT{DFCS_PUSHED} : 0u));
    };
    arrow(P.Arrow1, v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, off1, APressed == 1);
    arrow(P.Arrow2, v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, off2, APressed == 5);
    if (!P.Thumb.IsEmpty()) DrawFrameControl(DC, P.Thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
    return;
  }
  // Added to the normal element of a part, so it relies on the order of the enum: pressed is two
  // further on, disabled three. Disabled wins over pressed.
  auto state = [](bool off, bool pressed) { return off ? 3 : pressed ? 2 : 0; };
  style->DrawElement(DC, style->GetElementDetails(v ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal), P.Track);
  auto a1 = static_cast<TThemedScrollBar>((v ? tsArrowBtnUpNormal : tsArrowBtnLeftNormal) + state(off1, APressed == 1));
  auto a2 =
      static_cast<TThemedScrollBar>((v ? tsArrowBtnDownNormal : tsArrowBtnRightNormal) + state(off2, APressed == 5));
  style->DrawElement(DC, style->GetElementDetails(a1), P.Arrow1);
  style->DrawElement(DC, style->GetElementDetails(a2), P.Arrow2);
  if (!P.Thumb.IsEmpty()) {
    auto t = static_cast<TThemedScrollBar>((v ? tsThumbBtnVertNormal : tsThumbBtnHorzNormal) + (APressed == 3 ? 2 : 0));
    style->DrawElement(DC, style->GetElementDetails(t), P.Thumb);
  }
}

int PressedPart(HWND h, int ABar) {
  std::lock_guard<std::mutex> g(gScrollLock);
  auto it = gScroll.find(h);
  return it != gScroll.end() && it->second.TrackBar == ABar ? it->second.TrackPart : 0;
}

}  // namespace

bool ZvWindowBarsManaged(HWND hWnd) {
  std::lock_guard<std::mutex> g(gScrollLock);
  return gScroll.count(hWnd) != 0;
}

int GetSystemMetrics(int AIndex) {
  switch (AIndex) {
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB: case SM_CYVSCROLL: case SM_CXHSCROLL:
      return kBarSize;
    case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER:
      return 1;
  }
  // A negative ZvFrameMetric result is reported as 0.
  return std::max(ZvFrameMetric(AIndex), 0);
}

// Painting, hit testing and tracking all take their geometry from here, so they agree on where
// each part lies. When there is no such bar, the result returns before Visible is set.
TZvScrollBarParts ZvScrollBarParts(HWND hWnd, int ABar) {
  TZvScrollBarParts P;
  TRect wr;
  if (!GetWindowRect(hWnd, wr) || ABar < SB_HORZ || ABar > SB_CTL) return P;
  int W = wr.Width(), H = wr.Height();
  uint32_t style = StyleOf(hWnd);
  bool vs = style & WS_VSCROLL, hs = style & WS_HSCROLL;
  if (IsWindowBar(ABar) && !ZvWindowBarsManaged(hWnd)) return P;
  // A right-to-left window may keep its vertical bar at the left.
  const bool left = IsWindowBar(ABar) && (GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR);
  // The window bars stand inside the frame, beside the client area.
  const TRect f = IsWindowBar(ABar) ? ZvWindowFrame(hWnd) : TRect{};
  // The right and bottom edges are held at or beyond the left and top, so a window smaller than
  // its frame yields empty bars, not inverted ones.
  const int L = f.Left, T = f.Top, R = std::max(W - f.Right, L), B = std::max(H - f.Bottom, T);
  if (ABar == SB_VERT) {
    if (!vs) return P;
    P.Vertical = true;
    // With both bars present, each stops short of the corner where they would overlap;
    // ZvPaintWindowScrollBars fills that square.
    const int bottom = std::max(B - (hs ? kBarSize : 0), T);
    P.Bar = left ? Rect(L, T, std::min(L + kBarSize, R), bottom) : Rect(std::max(R - kBarSize, L), T, R, bottom);
  } else if (ABar == SB_HORZ) {
    if (!hs) return P;
    const int room = vs ? kBarSize : 0;
    P.Bar = left ? Rect(std::min(L + room, R), std::max(B - kBarSize, T), R, B)
                 : Rect(L, std::max(B - kBarSize, T), std::max(R - room, L), B);
  } else {
    P.Vertical = style & SBS_VERT;
    P.Bar = Rect(0, 0, W, H);
    P.Enabled = IsWindowEnabled(hWnd);
  }
  P.Visible = true;
  TBarRec b = BarOf(hWnd, ABar);
  P.DisabledArrows = b.Disabled;
  // One disabled arrow leaves the bar itself usable; only both together disable it.
  if (b.Disabled == ESB_DISABLE_BOTH) P.Enabled = false;
  int len = P.Vertical ? P.Bar.Height() : P.Bar.Width();
  // A short bar shares its length between the arrows: 100 gives 17 each and a track of 66, 20
  // gives 10 each and no track.
  int a = std::min(kBarSize, len / 2);
  // Turns distances along the bar into a rectangle, so the code below serves both directions.
  auto span = [&](int from, int to) {
    return P.Vertical ? Rect(P.Bar.Left, P.Bar.Top + from, P.Bar.Right, P.Bar.Top + to)
                      : Rect(P.Bar.Left + from, P.Bar.Top, P.Bar.Left + to, P.Bar.Bottom);
  };
  P.Arrow1 = span(0, a);
  P.Arrow2 = span(len - a, len);
  P.Track = span(a, len - a);
  int track = len - 2 * a;
  // The thumb takes the page's share of the track: on a track of 66 with a range of 100, a page of
  // 25 gives 16, while a page of 5 gives 3 and is raised to 8.
  int64_t thumb = b.Page > 0 ? std::max<int64_t>(static_cast<int64_t>(track) * b.Page / RangeOf(b), kMinThumb)
                             : kBarSize;
  // If the thumb would fill the track it is left out; the arrows still work then.
  if (Scrollable(b) && P.Enabled && thumb < track) {
    int pos = b.Tracking ? b.TrackPos : b.Pos;
    int64_t room = track - thumb, spanPos = static_cast<int64_t>(MaxPosOf(b)) - b.Min;
    // Scales the position to the free room, rounded to nearest. For 0..99, a page of 25, track 66
    // and thumb 16, the room is 50 and the last position 75; position 30 gives (1500 + 37) / 75 =
    // 20, so the thumb starts at 17 + 20 = 37.
    int off = a + static_cast<int>(spanPos > 0 ? (room * (static_cast<int64_t>(pos) - b.Min) + spanPos / 2) / spanPos : 0);
    P.Thumb = span(off, off + static_cast<int>(thumb));
  }
  return P;
}

// The inverse of the placing in ZvScrollBarParts: in its example a thumb start of 37 lies 20 into
// the track, and (20 * 75 + 25) / 50 gives position 30 again.
int ZvScrollPosFromThumb(HWND hWnd, int ABar, int AThumbStart) {
  TZvScrollBarParts P = ZvScrollBarParts(hWnd, ABar);
  TBarRec b = BarOf(hWnd, ABar);
  if (P.Thumb.IsEmpty()) return b.Pos;
  int thumb = P.Vertical ? P.Thumb.Height() : P.Thumb.Width();
  int room = (P.Vertical ? P.Track.Height() : P.Track.Width()) - thumb;
  int64_t spanPos = static_cast<int64_t>(MaxPosOf(b)) - b.Min;
  // Dragging beyond either end holds the thumb at that end.
  int64_t at = std::clamp<int64_t>(AThumbStart - StartOf(P, P.Track), 0, room);
  int64_t pos = b.Min + (room > 0 ? (at * spanPos + room / 2) / room : 0);
  return static_cast<int>(std::clamp<int64_t>(pos, b.Min, MaxPosOf(b)));
}

int SetScrollInfo(HWND hWnd, int ABar, const SCROLLINFO& AInfo, bool ARedraw) {
  if (!IsWindow(hWnd) || ABar < SB_HORZ || ABar > SB_CTL) return 0;
  // Must come before the lock below, as it takes the same one itself.
  PurgeScrollRecs();
  bool needed;
  int pos;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TBarRec& b = ScrollRecLocked(hWnd).Bars[ABar];
    // Fields outside the mask keep their values, and the clamp follows once all are in. A position
    // given with a new range is thus judged by that range, and a new range alone may move the
    // position.
    if (AInfo.fMask & SIF_RANGE) b.Min = AInfo.nMin, b.Max = AInfo.nMax;
    if (AInfo.fMask & SIF_PAGE) b.Page = AInfo.nPage;
    if (AInfo.fMask & SIF_POS) b.Pos = AInfo.nPos;
    ClampLocked(b);
    needed = Scrollable(b);
    if ((AInfo.fMask & (SIF_RANGE | SIF_PAGE)) && IsWindowBar(ABar)) {
      // Lifts only a disabling that came from a missing range; one set through EnableScrollBar
      // stays.
      if (needed && b.AutoDisabled) b.Disabled = 0, b.AutoDisabled = false;
      if (!needed && (AInfo.fMask & SIF_DISABLENOSCROLL)) b.Disabled = ESB_DISABLE_BOTH, b.AutoDisabled = true;
    }
    pos = b.Pos;
  }
  // Runs after the lock is released, since it takes it again and may send WM_SIZE. A change of
  // position alone does not show or hide a bar.
  if ((AInfo.fMask & (SIF_RANGE | SIF_PAGE)) && IsWindowBar(ABar))
    SetWindowBarShown(hWnd, ABar, needed || (AInfo.fMask & SIF_DISABLENOSCROLL));
  if (ARedraw) RedrawBar(hWnd, ABar);
  // The position after clamping, which may differ from the one asked for.
  return pos;
}

bool GetScrollInfo(HWND hWnd, int ABar, SCROLLINFO& AInfo) {
  if (!IsWindow(hWnd) || ABar < SB_HORZ || ABar > SB_CTL) return false;
  TBarRec b = BarOf(hWnd, ABar);
  if (AInfo.fMask & SIF_RANGE) AInfo.nMin = b.Min, AInfo.nMax = b.Max;
  if (AInfo.fMask & SIF_PAGE) AInfo.nPage = b.Page;
  if (AInfo.fMask & SIF_POS) AInfo.nPos = b.Pos;
  // Outside a drag the tracking position is simply the current one.
  if (AInfo.fMask & SIF_TRACKPOS) AInfo.nTrackPos = b.Tracking ? b.TrackPos : b.Pos;
  return true;
}

int SetScrollPos(HWND hWnd, int ABar, int APos, bool ARedraw) {
  // Read first, because this returns the previous position, whereas SetScrollInfo returns the new
  // one.
  int old = GetScrollPos(hWnd, ABar);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = APos;
  SetScrollInfo(hWnd, ABar, si, ARedraw);
  return old;
}

int GetScrollPos(HWND hWnd, int ABar) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  // A failed query also gives 0, so callers cannot tell it from a real position 0.
  return GetScrollInfo(hWnd, ABar, si) ? si.nPos : 0;
}

bool SetScrollRange(HWND hWnd, int ABar, int AMin, int AMax, bool ARedraw) {
  if (!IsWindow(hWnd)) return false;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = AMin, si.nMax = AMax;
  SetScrollInfo(hWnd, ABar, si, ARedraw);
  return true;
}

bool GetScrollRange(HWND hWnd, int ABar, int& AMin, int& AMax) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hWnd, ABar, si)) return false;
  AMin = si.nMin, AMax = si.nMax;
  return true;
}

bool ShowScrollBar(HWND hWnd, int ABar, bool AShow) {
  if (!IsWindow(hWnd)) return false;
  if (ABar == SB_CTL) {
    // The control is a window of its own, so it is shown or hidden as one, without activating it.
    ShowWindow(hWnd, AShow ? SW_SHOWNA : SW_HIDE);
    return true;
  }
  SetWindowBarShown(hWnd, ABar, AShow);
  return true;
}

bool EnableScrollBar(HWND hWnd, UINT ABar, UINT AArrows) {
  if (!IsWindow(hWnd)) return false;
  std::vector<int> bars = ABar == SB_BOTH ? std::vector<int>{SB_HORZ, SB_VERT} : std::vector<int>{static_cast<int>(ABar)};
  bool changed = false;
  for (int bar : bars) {
    if (bar < SB_HORZ || bar > SB_CTL) return false;
    std::lock_guard<std::mutex> g(gScrollLock);
    TBarRec& b = ScrollRecLocked(hWnd).Bars[bar];
    // Compared before the write; once true it stays true, so a change to either bar of SB_BOTH is
    // reported.
    changed = changed || b.Disabled != (AArrows & ESB_DISABLE_BOTH);
    b.Disabled = AArrows & ESB_DISABLE_BOTH;
    // Marks the flags as set by the caller, so that the next scrollable range does not clear them.
    b.AutoDisabled = false;
  }
  for (int bar : bars) RedrawBar(hWnd, bar);
  return changed;
}

bool GetScrollBarInfo(HWND hWnd, int32_t AObject, SCROLLBARINFO& AInfo) {
  int bar = AObject == OBJID_VSCROLL ? SB_VERT : AObject == OBJID_HSCROLL ? SB_HORZ : AObject == OBJID_CLIENT ? SB_CTL : -1;
  TRect wr;
  if (bar < 0 || !GetWindowRect(hWnd, wr)) return false;
  // OBJID_CLIENT makes sense only for a window that is itself a scroll bar.
  if (bar == SB_CTL && GetClassNameW(hWnd) != u"SCROLLBAR") return false;
  TZvScrollBarParts P = ZvScrollBarParts(hWnd, bar);
  AInfo = SCROLLBARINFO{};
  // The parts are relative to the window, while the caller gets screen coordinates.
  AInfo.rcScrollBar = Rect(wr.Left + P.Bar.Left, wr.Top + P.Bar.Top, wr.Left + P.Bar.Right, wr.Top + P.Bar.Bottom);
  if (!P.Visible) {
    AInfo.rgstate[0] = STATE_SYSTEM_INVISIBLE;
    return true;
  }
  AInfo.dxyLineButton = P.Vertical ? P.Arrow1.Height() : P.Arrow1.Width();
  if (!P.Thumb.IsEmpty()) {
    // Measured from the start of the bar, not from the window or the screen.
    AInfo.xyThumbTop = StartOf(P, P.Thumb) - StartOf(P, P.Bar);
    AInfo.xyThumbBottom = AInfo.xyThumbTop + (P.Vertical ? P.Thumb.Height() : P.Thumb.Width());
  }
  if (!P.Enabled) AInfo.rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  if (P.DisabledArrows & ESB_DISABLE_LTUP) AInfo.rgstate[1] = STATE_SYSTEM_UNAVAILABLE;
  if (P.DisabledArrows & ESB_DISABLE_RTDN) AInfo.rgstate[5] = STATE_SYSTEM_UNAVAILABLE;
  if (P.Thumb.IsEmpty()) AInfo.rgstate[3] = STATE_SYSTEM_INVISIBLE;
  // Entries 1 to 5 of rgstate follow the same numbering as the parts pressed, so the part serves
  // as the index; entry 0 is the whole bar. The flag is added to what is already there.
  if (int pressed = PressedPart(hWnd, bar)) AInfo.rgstate[pressed] |= STATE_SYSTEM_PRESSED;
  return true;
}

int ZvScrollTrackingHit(HWND hWnd) {
  int bar, part, grab;
  // HTCLIENT covers both no press at all and a press on the control.
  if (!TrackingBar(hWnd, bar, part, grab) || !IsWindowBar(bar)) return HTCLIENT;
  return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
}

void ZvPaintWindowScrollBars(HWND hWnd, TZvCanvas* ACanvas) {
  TZvScrollBarParts v = ZvScrollBarParts(hWnd, SB_VERT), h = ZvScrollBarParts(hWnd, SB_HORZ);
  PaintBar(ACanvas, v, PressedPart(hWnd, SB_VERT));
  PaintBar(ACanvas, h, PressedPart(hWnd, SB_HORZ));
  if (v.Visible && h.Visible) {
    // Takes its columns from the vertical bar and its rows from the horizontal one, so it is right
    // for a bar at the left too.
    TRect corner = Rect(v.Bar.Left, h.Bar.Top, v.Bar.Right, h.Bar.Bottom);
    TCustomStyleServices* style = StyleServices();
    if (style->Enabled()) {
      style->DrawElement(ACanvas, style->GetElementDetails(tsSizeBoxRightAlign), corner);
    } else {
      ACanvas->SetBrushColor(ColorToRGB(clBtnFace));
      ACanvas->FillRect(corner);
    }
  }
}

// True means the message is dealt with and AResult holds the answer; false lets the caller go on
// with its default handling.
bool ZvDefScrollBarProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, LRESULT& AResult) {
  AResult = 0;
  switch (Msg) {
    case WM_NCHITTEST: {
      TPoint p = ScreenToWindow(hWnd, lParam);
      if (Inside(ZvScrollBarParts(hWnd, SB_VERT).Bar, p)) AResult = HTVSCROLL;
      else if (Inside(ZvScrollBarParts(hWnd, SB_HORZ).Bar, p)) AResult = HTHSCROLL;
      else return false;
      return true;
    }
    case WM_NCLBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must scroll like the first.
    case WM_NCLBUTTONDBLCLK:
      if (wParam != HTVSCROLL && wParam != HTHSCROLL) return false;
      BeginTrack(hWnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, ScreenToWindow(hWnd, lParam));
      return true;
    case WM_NCMOUSEMOVE:
      MoveTrack(hWnd, ScreenToWindow(hWnd, lParam));
      return true;
    case WM_NCLBUTTONUP:
      EndTrack(hWnd);
      return true;
    case WM_CANCELMODE:
      EndTrack(hWnd);
      // The press is ended, but the message is passed on for other handling.
      return false;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere: the press ends.
      if (static_cast<HWND>(lParam) != hWnd) EndTrack(hWnd);
      return false;
    case WM_TIMER:
      // Other timer ids belong to the window itself.
      if (wParam != kRepeatTimer) return false;
      RepeatPress(hWnd);
      return true;
    case WM_NCPAINT:
      if (!(StyleOf(hWnd) & (WS_HSCROLL | WS_VSCROLL))) return false;
      ZvOnWindowCanvas(hWnd, [&](TZvCanvas* c) { ZvPaintWindowScrollBars(hWnd, c); });
      return true;
  }
  return false;
}

void ZvRegisterScrollBarClass() {
  // Checked first, so that repeated calls register the class once.
  if (ZvClassWindowProc(u"SCROLLBAR") != &ZvScrollBarControlProc) RegisterClassW(u"SCROLLBAR", &ZvScrollBarControlProc);
}

LRESULT ZvScrollBarControlProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case SBM_SETPOS: return SetScrollPos(hWnd, SB_CTL, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: return GetScrollPos(hWnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // Read before the range is set, since the new range may clamp the position.
      int old = GetScrollPos(hWnd, SB_CTL);
      SetScrollRange(hWnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), Msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam && lParam) GetScrollRange(hWnd, SB_CTL, *reinterpret_cast<int*>(wParam), *reinterpret_cast<int*>(lParam));
      return 0;
    case SBM_ENABLE_ARROWS: return EnableScrollBar(hWnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return lParam ? SetScrollInfo(hWnd, SB_CTL, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0) : 0;
    case SBM_GETSCROLLINFO:
      return lParam && GetScrollInfo(hWnd, SB_CTL, *reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_GETSCROLLBARINFO:
      return lParam && GetScrollBarInfo(hWnd, OBJID_CLIENT, *reinterpret_cast<SCROLLBARINFO*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: BeginTrack(hWnd, SB_CTL, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}); return 0;
    case WM_MOUSEMOVE: MoveTrack(hWnd, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: EndTrack(hWnd); return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) RepeatPress(hWnd);
      return 0;
    // The enabled state shows in the arrows and the thumb, so the whole control is repainted.
    case WM_ENABLE: InvalidateRect(hWnd, nullptr, true); return 0;
    // Keeps a dialog from using the arrow keys to move the focus, so they reach WM_KEYDOWN below.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      UINT code;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      if (!IsWindowEnabled(hWnd)) return 0;
      // A key moves nothing here: the parent is asked, just as for an arrow press, and sets the
      // position itself.
      NotifyScroll(hWnd, SB_CTL, code, 0);
      NotifyScroll(hWnd, SB_CTL, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint marks the window as painted, without which WM_PAINT would keep coming; the
      // drawing itself goes through ZvOnWindowCanvas.
      BeginPaint(hWnd, ps);
      ZvOnWindowCanvas(hWnd, [&](TZvCanvas* c) { PaintBar(c, ZvScrollBarParts(hWnd, SB_CTL), PressedPart(hWnd, SB_CTL)); });
      EndPaint(hWnd, ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      // Here wParam carries the canvas to draw on; without one nothing is drawn.
      if (wParam) PaintBar(reinterpret_cast<TZvCanvas*>(wParam), ZvScrollBarParts(hWnd, SB_CTL), PressedPart(hWnd, SB_CTL));
      return 0;
  }
  return DefWindowProcW(hWnd, Msg, wParam, lParam);
}
