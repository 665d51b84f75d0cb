/*
 * Turns mouse messages over controls into a popup hint, and holds both the popup window and the
 * application logic that times it. HintMouseMessage notes the control in fHintControl and starts
 * the one shared timer. On expiry, HintTimerExpired either calls ActivateHint, which asks the
 * control and OnShowHint before it measures, places and shows the window, or hides the hint. The
 * window and timer are created on first use and kept until ResetHints deletes them.
 */
#include "HintWindow.h"

#include <algorithm>

#include "ExtCtrls.h"
#include "Forms.h"

// Text without a bar serves as both parts. "Save|Saves the file" gives "Save" here and "Saves the
// file" from GetLongHint; "|Ready" gives an empty short part, so no window appears.
UnicodeString GetShortHint(const UnicodeString& AHint) {
  size_t bar = AHint.find(u'|');
  return bar == UnicodeString::npos ? AHint : AHint.substr(0, bar);
}

UnicodeString GetLongHint(const UnicodeString& AHint) {
  size_t bar = AHint.find(u'|');
  return bar == UnicodeString::npos ? AHint : AHint.substr(bar + 1);
}

namespace {

// Measuring and painting share these flags, so text wraps in Paint as CalcHintRect measured it.
// DT_NOPREFIX keeps an ampersand as a plain character.
constexpr uint32_t kHintTextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
// The text's distance from the window's edges (inside the frame).
constexpr int kHintPadX = 3, kHintPadY = 2;
// How far below the cursor's hot spot a hint starts.
constexpr int kHintCursorMargin = 20;

// The hint of a control: its own, else the nearest parent's.
UnicodeString HintOf(TControl* AControl) {
  for (TControl* c = AControl; c; c = c->Parent())
    if (!c->Hint().empty()) return c->Hint();
  return {};
}

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  fColor = clInfoBk;
  fParentFont = false;
  fFont = Screen()->HintFont;
  fVisible = false;
  fControlStyle.Include(csOpaque);
}

void THintWindow::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  // Assigned rather than combined, so style bits set by the base class are dropped.
  AParams.Style = WS_POPUP;
  AParams.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  AParams.WndParent = Application()->Handle();
  AParams.WinClassName = u"THintWindow";
}

TRect THintWindow::CalcHintRect(int AMaxWidth, const UnicodeString& AHint) {
  // Padding comes off before layout and is added back after: a limit of 200 wraps at 194, and text
  // measuring 50 x 13 gives a 56 x 17 box. The floor of 1 keeps the layout width positive.
  int inner = std::max(AMaxWidth - 2 * kHintPadX, 1);
  TZvTextLayout layout = ZvLayoutText(fFont, AHint, Rect(0, 0, inner, 0), kHintTextFlags | DT_CALCRECT);
  return Rect(0, 0, layout.Bounds.Width() + 2 * kHintPadX, layout.Bounds.Height() + 2 * kHintPadY);
}

void THintWindow::ActivateHint(TRect ARect, const UnicodeString& AHint) {
  // Inside the work area of the monitor the hint starts on.
  TRect wa = Screen()->MonitorFromPoint(TPoint{ARect.Left, ARect.Top})->WorkareaRect;
  // Limiting the size first keeps each upper bound below at or above its lower one, as std::clamp
  // requires. With a work area from 0 to 1920, a 100 wide hint at 1900 moves to 1820.
  int w = std::min(ARect.Width(), wa.Width()), h = std::min(ARect.Height(), wa.Height());
  int left = std::clamp(ARect.Left, wa.Left, wa.Right - w), top = std::clamp(ARect.Top, wa.Top, wa.Bottom - h);
  SetCaption(AHint);
  SetBounds(left, top, w, h);
  HandleNeeded();
  fVisible = true;
  fShowing = true;
  ShowWindow(fHandle, SW_SHOWNOACTIVATE);
  Invalidate();
}

// Despite its name this only hides the window; the handle stays for the next hint.
void THintWindow::ReleaseHandle() {
  fShowing = false;
  fVisible = false;
  if (HandleAllocated()) ShowWindow(fHandle, SW_HIDE);
}

void THintWindow::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(r);
  c->SetPenColor(ColorToRGB(clWindowFrame));
  c->Polyline({{0, 0}, {fWidth - 1, 0}, {fWidth - 1, fHeight - 1}, {0, fHeight - 1}, {0, 0}});
  c->SetTextColor(ColorToRGB(clInfoText));
  TRect text = Rect(kHintPadX, kHintPadY, fWidth - kHintPadX, fHeight - kHintPadY);
  c->DrawText(fText, text, kHintTextFlags);
}

// ---------------------------------------------------------------------------
// The application's hint handling

void TApplication::SetShowHint(bool AValue) {
  fShowHint = AValue;
  if (!AValue) CancelHint();
}

void TApplication::SetHint(const UnicodeString& AValue) {
  // OnHint fires only when the text changes.
  if (fHint == AValue) return;
  fHint = AValue;
  if (OnHint) OnHint(this);
}

void TApplication::StartHintTimer(unsigned AMilliseconds, bool AShowing) {
  if (!fHintTimer) {
    fHintTimer = new TTimer(this);
    fHintTimer->OnTimer = [this](TObject*) { HintTimerExpired(); };
  }
  // Stopping first drops any wait in progress, as showing and hiding share this timer.
  fHintTimer->SetEnabled(false);
  fHintTimerShows = AShowing;
  fHintTimer->SetInterval(AMilliseconds);
  fHintTimer->SetEnabled(true);
}

void TApplication::HideHint() {
  if (fHintTimer) fHintTimer->SetEnabled(false);
  if (fHintWindow) fHintWindow->ReleaseHandle();
}

// Forgetting the control makes the next mouse message over it count as a fresh entry.
void TApplication::CancelHint() {
  HideHint();
  fHintControl = nullptr;
}

void TApplication::HintMouseMessage(TControl* AControl, const TMessage& AMessage) {
  if (!fShowHint) return;
  TPoint screen = AControl->ClientToScreen(TPoint{ZvLParamX(AMessage.LParam), ZvLParamY(AMessage.LParam)});
  // Read before HideHint clears it, since it selects the shorter pause further down.
  bool shown = fHintWindow && fHintWindow->Showing();
  if (AControl == fHintControl) {
    // Leaving the hint's rectangle takes the hint away; a new one comes
    // after the short pause.
    bool inside = screen.X >= fHintCursorRect.Left && screen.X < fHintCursorRect.Right &&
                  screen.Y >= fHintCursorRect.Top && screen.Y < fHintCursorRect.Bottom;
    if (shown && !inside) {
      HideHint();
      StartHintTimer(HintShortPause, true);
    }
    // Moves within the same control leave a running timer alone, so the pause counts from entry.
    return;
  }
  HideHint();
  fHintControl = AControl;
  UnicodeString hint = HintOf(AControl);
  SetHint(GetLongHint(hint));
  // The text may come from a parent, but ShowHint is asked of the control itself.
  if (AControl->ShowHint() && !GetShortHint(hint).empty())
    StartHintTimer(shown ? HintShortPause : HintPause, true);
}

void TApplication::ActivateHint(TPoint ACursorPos) {
  TControl* control = fHintControl;
  HideHint();
  if (!control || !fShowHint || !control->ShowHint()) return;
  THintInfo info;
  info.HintControl = control;
  info.HintPos = TPoint{ACursorPos.X, ACursorPos.Y + kHintCursorMargin};
  info.HintMaxWidth = Screen()->Width();
  info.HintColor = HintColor;
  info.CursorRect = control->ClientRect();
  info.CursorPos = control->ScreenToClient(ACursorPos);
  info.HideTimeout = static_cast<int>(HintHidePause);
  info.HintStr = GetShortHint(HintOf(control));
  // The control may edit info through the pointer; a result of 0 permits the hint, and OnShowHint
  // can still overrule it.
  bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (OnShowHint) OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) return;
  if (!fHintWindow) fHintWindow = new THintWindow(this);
  fHintWindow->SetColor(info.HintColor);
  TRect r = fHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr);
  fHintWindow->ActivateHint(Rect(info.HintPos.X, info.HintPos.Y, info.HintPos.X + r.Width(), info.HintPos.Y + r.Height()),
                            info.HintStr);
  TPoint origin = control->ClientToScreen(TPoint{0, 0});
  // Kept in screen coordinates, as HintMouseMessage compares screen points: a client rectangle of
  // 80 x 20 at origin (300, 200) becomes 300, 200, 380, 220.
  fHintCursorRect = Rect(info.CursorRect.Left + origin.X, info.CursorRect.Top + origin.Y,
                         info.CursorRect.Right + origin.X, info.CursorRect.Bottom + origin.Y);
  if (info.HideTimeout > 0) StartHintTimer(static_cast<unsigned>(info.HideTimeout), false);
}

void TApplication::HintTimerExpired() {
  // Makes each start fire once.
  fHintTimer->SetEnabled(false);
  if (!fHintTimerShows) {
    // The hint's time is up: it stays away until the mouse comes again.
    HideHint();
    return;
  }
  TPoint p;
  GetCursorPos(p);
  ActivateHint(p);
}

void TApplication::ResetHints() {
  delete fHintWindow;
  fHintWindow = nullptr;
  delete fHintTimer;
  fHintTimer = nullptr;
  fHintControl = nullptr;
  fShowHint = true;
  HintPause = 500, HintShortPause = 50, HintHidePause = 2500;
  HintColor = clInfoBk;
  fHint.clear();
  OnHint = nullptr;
  OnShowHint = nullptr;
}
