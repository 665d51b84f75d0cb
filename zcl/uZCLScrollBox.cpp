/*
 * Implements a scroll box that turns a wheel message into one line of scrolling, lets other
 * windows overlap it and fills its background with a style colour. Overlap geometry is reckoned
 * from the control's outer corner, borders included, and the overlap calls go to an executor made
 * on demand. After a non-client paint the overlappers are notified. The control and its style hook
 * take the background from one helper, so both give the same colour.
 */
#include "uZCLScrollBox.h"

#include <cmath>

#include "uZCLHookRegistry.h"
#include "Themes.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "uHelperTWinControl.h"
#include "uZCLListBox.h"
#include "uZCLOverlapControl.h"

namespace {
int gScrollBoxUnitStarts = 0;
constexpr const char16_t* kScrollBoxHookClass = u"TZCLScrollBoxStyleHook";
constexpr TShiftState kWheelShift = 1, kWheelAlt = 2, kWheelCtrl = 4;

TShiftState SbWheelShift(WPARAM AKeys) {
  TShiftState s = MouseKeysToShift(AKeys);
  // The key bits of a wheel message carry no Alt, so it is read from the keyboard; a negative
  // result means the key is down.
  if (GetKeyState(VK_MENU) < 0) s |= kWheelAlt;
  return s;
}

TColor SbBackground(TZCLCustScrollBox* ABox) {
  if (ABox->ScrollBoxColor() == sbcColor) return ABox->Color();
  return ZvHasKvorStyles() ? ZvKvorColor(u"acl_ScrollBoxBackColor", clWhite) : TColor(0xFFFFFF);
}
}  // namespace

TZCLCustScrollBox::TZCLCustScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {}

HRESULT TZCLCustScrollBox::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZCLOverlappedControlInfo, IZCLOverlappedControl, IZvWinControl>(this, iid, obj);
}

void TZCLCustScrollBox::SetScrollBoxColor(TZCLScrollBoxColor AValue) {
  if (fScrollBoxColor == AValue) return;
  fScrollBoxColor = AValue;
  Invalidate();
}

// The outer corner, borders included, since Left and Top count in the parent's client area.
// Without a parent they are returned as they are.
TPoint TZCLCustScrollBox::GetScreenPosition() {
  TPoint p{Left(), Top()};
  return Parent() ? Parent()->ClientToScreen(p) : p;
}

// Gives the strip between R and the control's edge on the side asked for. In a control 200 wide,
// an R from 50 to 120 leaves 0 to 50 on the left and 120 to 200 on the right. A side other than
// the first three counts as the bottom.
TRect TZCLCustScrollBox::GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) {
  switch (ASide) {
    case odLeft: return Rect(0, R.Top, R.Left, R.Bottom);
    case odRight: return Rect(R.Right, R.Top, Width(), R.Bottom);
    case odTop: return Rect(R.Left, 0, R.Right, R.Top);
    default: return Rect(R.Left, R.Bottom, R.Right, Height());
  }
}

TRect TZCLCustScrollBox::GetWindowClientRect() {
  TRect r = ClientRect();
  const TPoint origin = ClientToScreen(TPoint{0, 0}), outer = GetScreenPosition();
  // The distance between the two corners is the width of the border: with 2 pixels, a client area
  // of (0, 0, 96, 96) becomes (2, 2, 98, 98).
  const int dx = origin.X - outer.X, dy = origin.Y - outer.Y;
  return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

TColor TZCLCustScrollBox::GetBackgroundColor() { return SbBackground(this); }

IZCLOverlappedControl* TZCLCustScrollBox::Executor() {
  // NotifyOverlappers comes through here too, so the first non-client paint is enough to make the
  // executor.
  if (!fOverlappedExecutor) fOverlappedExecutor = MakeObj<TZCLOverlappedExecutor>(this);
  return fOverlappedExecutor.get();
}

bool TZCLCustScrollBox::Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) {
  return Executor()->Overlap(AHWND, ARect, ASide, AColor);
}
void TZCLCustScrollBox::ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) {
  Executor()->ReleaseOverlap(AHWND, ASide);
}
void TZCLCustScrollBox::NotifyOverlappers() { Executor()->NotifyOverlappers(); }

UnicodeString TZCLCustScrollBox::TabbedParentPath() { return TWinControlHelper::TabbedParentPath(this); }
bool TZCLCustScrollBox::IsOnVisiblePage() { return TWinControlHelper::IsOnVisiblePage(this); }

void TZCLCustScrollBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEWHEEL: {
      // One line a notch, whatever the delta; never handled, and the
      // platform's wheel handling does not run.
      if (fSuppressMouseWheelEvent) return;
      const TShiftState shift = SbWheelShift(Message.WParam & 0xFFFF);
      // The high word is signed: 0xFF88 must become -120 and scroll down, whereas unsigned it
      // would read 65416 and scroll up.
      const int delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
      const WPARAM code = delta < 0 ? SB_LINEDOWN : SB_LINEUP;
      // Shift or Alt, even together with Ctrl, leaves the wheel without effect.
      if (shift & (kWheelShift | kWheelAlt)) return;
      if (shift & kWheelCtrl) Perform(WM_HSCROLL, code, 0);
      else if (shift == 0) Perform(WM_VSCROLL, code, 0);
      return;
    }
    case WM_NCPAINT:
      // The inherited paint comes first, so the overlappers are told when the frame is already
      // drawn.
      TScrollBox::Dispatch(Message);
      NotifyOverlappers();
      return;
    default: break;
  }
  TScrollBox::Dispatch(Message);
}

TZCLScrollBox::TZCLScrollBox(TComponent* AOwner) : TZCLCustScrollBox(AOwner) { SetBorderStyle(TFormBorderStyle::bsNone); }

// ---------------------------------------------------------------------------
// The style hook

void TZCLScrollBoxStyleHook::PaintBackground(HDC ACanvas) {
  TScrollBoxStyleHook::PaintBackground(ACanvas);
  // The cast is unchecked, so this hook may be registered only for descendants of
  // TZCLCustScrollBox.
  auto* box = static_cast<TZCLCustScrollBox*>(Control());
  ACanvas->SetBrushColor(ColorToRGB(SbBackground(box)));
  ACanvas->FillRect(box->ClientRect());
}

void TZCLScrollBoxStyleHook::WMMouseMove(TMessage& Message) {
  const int bar = PressBar();
  const bool vertical = bar == SB_VERT;
  const bool thumb = PressPart() == 3;
  const bool zeroTrack =
      thumb && ((vertical && VertTrackRect().Height() == 0) || (bar == SB_HORZ && HorzTrackRect().Width() == 0));
  if (!zeroTrack) {
    TScrollBoxStyleHook::WMMouseMove(Message);
    return;
  }
  // No track to divide by: the position stays where the bar says, within
  // its range.
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), bar, si);
  float pos = ScrollPos();
  // The drag position can hold a fraction. It gives way to the bar's own position only when the
  // two differ after rounding, so the fraction is otherwise kept.
  if (std::lround(pos) != si.nPos) pos = static_cast<float>(si.nPos);
  pos = std::clamp(pos, static_cast<float>(si.nMin), static_cast<float>(si.nMax));
  // The last reachable position leaves a full page in view: a range of 0 to 99 with a page of 10
  // ends at 90. Without a page size nMax itself is the limit.
  if (si.nPage != 0 && std::lround(pos) > si.nMax - static_cast<int>(si.nPage) + 1)
    pos = static_cast<float>(si.nMax - static_cast<int>(si.nPage) + 1);
  SetDragReference(Message, pos);
  si.fMask = SIF_POS;
  si.nPos = static_cast<int>(std::lround(pos));
  // The system is told not to redraw the bar, because PaintScroll draws it in the style's look.
  SetScrollInfo(Handle(), bar, si, false);
  PaintScroll();
  SetHandled(true);
}

void uZCLScrollBoxInitialization() {
  if (gScrollBoxUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustScrollBox>(u"TZCLCustScrollBox", ZvClassInfo<TWinControl>());
  TZvClassBuilder<TZCLScrollBox>(u"TZCLScrollBox", ZvClassInfo<TZCLCustScrollBox>()).Owned();
  ZvRegisterHookClass<TZCLScrollBoxStyleHook>(kScrollBoxHookClass);
  ZvRegisterControlHook(u"TZCLScrollBox", kScrollBoxHookClass);
}

void uZCLScrollBoxFinalization() {
  if (gScrollBoxUnitStarts == 0 || --gScrollBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLScrollBox", kScrollBoxHookClass);
}
