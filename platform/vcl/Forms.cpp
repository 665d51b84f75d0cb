/*
 * Runs the life of forms and the application around them: windows made, shown, activated, closed
 * and run modally, the message loop, the screen with its monitors, and mouse and key input turned
 * into posted messages. Application() and Screen() are the shared objects: forms enter the
 * screen's list when constructed, and the loop takes one step at a time through ProcessOne, which
 * modal forms and the pump use as well. Focus passes through MoveFocus, which keeps form, screen
 * and window focus in step. Scrolling controls derive bars, ranges and child positions from each
 * other, with flags against re-entry. The last part registers the properties and events of the
 * control classes.
 */
#include "Forms.h"

#include <cstdlib>

#include "Clock.h"

#include <cairo.h>

#include <algorithm>
#include <mutex>

#include "ThreadSync.h"
#include "Styles.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "ZvInteractive.h"
#include "ZvScreenBackend.h"
#include "ZvWindowFrame.h"
#include "ControlsInternal.h"

namespace {

// Guards the hook. ZvModalHook hands out a copy made under the lock, so the hook itself runs with
// the lock released and may set another one.
std::mutex gHookLock;
TZvModalHook gModalHook;

LRESULT AppWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(h, msg, wp, lp); }

// The squared distance from a point to the nearest pixel of the rectangle, 0 inside it. Right and
// bottom lie outside: for (0, 0, 1920, 1080) the point (1922, -4) is 3 and 4 away, giving 25. The
// sum is 64 bits wide because squares of coordinates can overflow an int.
int64_t DistanceTo(const TRect& r, TPoint p) {
  int64_t dx = p.X < r.Left ? r.Left - p.X : (p.X >= r.Right ? p.X - r.Right + 1 : 0);
  int64_t dy = p.Y < r.Top ? r.Top - p.Y : (p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0);
  return dx * dx + dy * dy;
}

}  // namespace

// ---------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  // Forms start without automatic scrolling, hidden and with a font of their own; the class
  // information at the end of the file gives the same defaults for AutoScroll and ParentFont.
  SetAutoScroll(false);
  fVisible = false;
  fColor = clBtnFace;
  fParentFont = false;
  fWidth = 320, fHeight = 240;
  Screen()->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs while the form's controls are still in place, so its handler can read them.
  // After that the screen and the application drop their pointers to the form before anything is
  // taken apart.
  Destroying();
  if (OnDestroy) OnDestroy(this);
  Screen()->RemoveForm(this);
  if (Application()->fMainForm == this) Application()->fMainForm = nullptr;
  // The parts still see the form while they leave.
  while (!fControls.empty()) fControls.back()->SetParent(nullptr);
  // The window the form came over takes the keys while the form still
  // shows: the desktop then hands the keyboard on to it as well. The
  // form's own handlers belong to parts already gone and hear nothing.
  if (fHandle && !fParent && GetActiveWindow() == fHandle)
    if (const HWND heir = ActivationHeir()) {
      OnDeactivate = nullptr;
      SetActiveWindow(heir);
    }
  DestroyHandle();
}

HWND TCustomForm::ActivationHeir() {
  // The remembered window is used up by the call, whatever the outcome, so a later hiding can't go
  // back to a window from an earlier showing.
  const HWND before = fActiveBefore;
  fActiveBefore = 0;
  // A visible owner comes first. The application's own window is hidden and so never passes this
  // test.
  const HWND owner = GetWindow(fHandle, GW_OWNER);
  if (owner && IsWindowVisible(owner)) return owner;
  // A form without an owner window (a popup, a wait or progress window)
  // has only the application's hidden window above it: without the window
  // it came over no window was active, and what the user typed next
  // reached no control.
  if (before && before != fHandle && IsWindow(before) && IsWindowVisible(before) && IsWindowEnabled(before))
    return before;
  return 0;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle AValue) {
  if (fBorderStyle == AValue) return;
  fBorderStyle = AValue;
  // The border is part of the styles given when the window is made, so an existing window has to
  // be made again.
  if (HandleAllocated()) RecreateWnd();
  // The bounds stay; the new frame gives the client another size.
  Realign();
}

void TCustomForm::SetBorderIcons(TBorderIcons AValue) {
  if (fBorderIcons == AValue) return;
  fBorderIcons = AValue;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState AValue) {
  if (fWindowState == AValue) return;
  fWindowState = AValue;
  // Before the form is shown the state is only stored; SetVisible applies it once there is a
  // window. A parented form stores it and nothing more.
  if (fHandle && fVisible && !fParent) ApplyWindowState();
}

// Turns the stored state into bounds and style bits. It can run repeatedly for the same state, as
// SetVisible calls it at each showing.
void TCustomForm::ApplyWindowState() {
  if (fWindowState == wsMaximized) {
    // The normal bounds are saved only once. Applied again to a form that is already maximized,
    // this would otherwise save the maximized bounds and lose the way back.
    if (!fHasNormalBounds) {
      fNormalBounds = BoundsRect();
      fHasNormalBounds = true;
    }
    // The form's middle chooses the monitor, so a form lying across two goes to the one that holds
    // its centre.
    TRect wa = Screen()->MonitorFromPoint(TPoint{fLeft + fWidth / 2, fTop + fHeight / 2})->WorkareaRect;
    SetBounds(wa.Left, wa.Top, wa.Width(), wa.Height());
  } else if (fWindowState == wsNormal && fHasNormalBounds) {
    // Cleared with the restore, so the next maximizing saves the bounds the form has by then.
    fHasNormalBounds = false;
    SetBounds(fNormalBounds.Left, fNormalBounds.Top, fNormalBounds.Width(), fNormalBounds.Height());
  }
  if (!fHandle) return;
  // Both state bits are removed first, so going from minimized to maximized doesn't leave the two
  // set together.
  intptr_t style = GetWindowLongPtrW(fHandle, GWL_STYLE) & ~intptr_t{WS_MAXIMIZE | WS_MINIMIZE};
  if (fWindowState == wsMaximized) style |= WS_MAXIMIZE;
  if (fWindowState == wsMinimized) style |= WS_MINIMIZE;
  SetWindowLongPtrW(fHandle, GWL_STYLE, style);
}

void TCustomForm::SetFormStyle(TFormStyle AValue) {
  if (fFormStyle == AValue) return;
  // True only when the change enters or leaves fsStayOnTop; between other styles the window's
  // order is left alone.
  bool topMost = (fFormStyle == fsStayOnTop) != (AValue == fsStayOnTop);
  fFormStyle = AValue;
  if (topMost && HandleAllocated() && !fParent)
    SetWindowPos(fHandle, AValue == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetMenu(TMainMenu* AValue) {
  if (fMenu == AValue) return;
  // The notification pair makes the menu tell the form when it is destroyed, and Notification then
  // clears fMenu. Without it the form would keep a pointer to a deleted menu.
  if (fMenu) fMenu->RemoveFreeNotification(this);
  fMenu = AValue;
  if (fMenu) fMenu->FreeNotification(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fMenu) fMenu = nullptr;
}

void TCustomForm::SetPopupParent(TCustomForm* AValue) {
  if (fPopupParent == AValue) return;
  fPopupParent = AValue;
  // Clearing the popup parent leaves the mode as it is; the window then belongs to the
  // application's window again.
  if (AValue) fPopupMode = pmExplicit;
  if (HandleAllocated() && !fParent) {
    HWND owner = AValue ? AValue->Handle() : Application()->Handle();
    SetWindowLongPtrW(fHandle, GWL_HWNDPARENT, static_cast<intptr_t>(owner));
  }
}

void TCustomForm::SetAlphaBlend(bool v) {
  if (fAlphaBlend == v) return;
  fAlphaBlend = v;
  // Without a window the field is enough: CreateParams adds the layered style when one is made.
  if (HandleAllocated()) {
    intptr_t ex = GetWindowLongPtrW(fHandle, GWL_EXSTYLE);
    SetWindowLongPtrW(fHandle, GWL_EXSTYLE, v ? (ex | WS_EX_LAYERED) : (ex & ~WS_EX_LAYERED));
  }
}

// Scales the form once, from the resolution it was designed for to the screen's: designed at 96
// and shown at 144, a width of 320 becomes 480. SetVisible clears the mark when the screen turns
// out to be another one, and the scaling then starts from the resolution last reached.
void TCustomForm::ScaleToScreen() {
  if (fScaledDone) return;
  fScaledDone = true;
  int ppi = Screen()->PixelsPerInch();
  if (!fScaled || ppi == fPixelsPerInch) return;
  ChangeScale(ppi, fPixelsPerInch);
  fPixelsPerInch = ppi;
}

namespace {

// The window styles of a top-level form's border style.
void BorderStyles(TFormBorderStyle ABorderStyle, uint32_t& AStyle, uint32_t& AExStyle) {
  // Adds bits to what the caller passes in. CreateParams and ZvTopLevelFrame both use it, so the
  // frame reckoned before the window exists belongs to the styles the window will get.
  switch (ABorderStyle) {
    case TFormBorderStyle::bsNone: AStyle |= WS_POPUP; break;
    case TFormBorderStyle::bsSingle: AStyle |= WS_CAPTION | WS_BORDER; break;
    case TFormBorderStyle::bsToolWindow:
      AStyle |= WS_CAPTION | WS_BORDER;
      AExStyle |= WS_EX_TOOLWINDOW;
      break;
    case TFormBorderStyle::bsSizeable: AStyle |= WS_CAPTION | WS_THICKFRAME; break;
    case TFormBorderStyle::bsSizeToolWin:
      AStyle |= WS_CAPTION | WS_THICKFRAME;
      AExStyle |= WS_EX_TOOLWINDOW;
      break;
    case TFormBorderStyle::bsDialog:
      AStyle |= WS_POPUP | WS_CAPTION;
      AExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
}

}  // namespace

TRect ZvTopLevelFrame(const TControl* AControl) {
  // A parented control has none: asked first, as controls ask while they
  // align.
  if (AControl->Parent()) return TRect{};
  auto* form = dynamic_cast<const TCustomForm*>(AControl);
  if (!form) return TRect{};
  // The window, once made, knows its styles (a descendant may have changed
  // them) and the frame the desktop put round it.
  if (form->HandleAllocated()) return ZvWindowFrame(const_cast<TCustomForm*>(form)->Handle());
  uint32_t style = 0, ex = 0;
  BorderStyles(form->BorderStyle(), style, ex);
  // Like the other results, this holds the widths of the four sides and not a place: callers
  // subtract Left + Right from a width and Top + Bottom from a height.
  return ZvFrameInsets(style, ex);
}

void TCustomForm::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  // A form inside a parent is an ordinary child window and keeps the inherited parameters. For a
  // top-level form the inherited styles are replaced, not added to.
  if (fParent) return;
  AParams.Style = WS_CLIPCHILDREN;
  AParams.ExStyle = 0;
  BorderStyles(fBorderStyle, AParams.Style, AParams.ExStyle);
  // Without a border there is nowhere to show icons, so BorderIcons count only for the other
  // styles, and dialogs never get the minimize and maximize boxes.
  if (fBorderStyle != TFormBorderStyle::bsNone) {
    if (fBorderIcons.Contains(biSystemMenu)) AParams.Style |= WS_SYSMENU;
    if (fBorderIcons.Contains(biMinimize) && fBorderStyle != bsDialog) AParams.Style |= WS_MINIMIZEBOX;
    if (fBorderIcons.Contains(biMaximize) && fBorderStyle != bsDialog) AParams.Style |= WS_MAXIMIZEBOX;
  }
  if (!fEnabled) AParams.Style |= WS_DISABLED;
  if (fAlphaBlend) AParams.ExStyle |= WS_EX_LAYERED;
  if (fFormStyle == fsStayOnTop) AParams.ExStyle |= WS_EX_TOPMOST;
  // The owner window: the popup parent when there is one, else the application's hidden window.
  AParams.WndParent = fPopupParent ? fPopupParent->Handle() : Application()->Handle();
  AParams.WinClassName = ClassName().empty() ? UnicodeString(u"TForm") : UnicodeString(ClassName());
}

void TCustomForm::CreateHandle() {
  // Scaling comes before the window is made, so the window gets its final size from the start.
  ScaleToScreen();
  TWinControl::CreateHandle();
  // A window made again while the form is visible, as after a change of border, comes back shown.
  if (fHandle && fVisible && !fParent) ShowWindow(fHandle, SW_SHOW);
}

// Moves a form placed for the old work area to the new one. The tolerance of one pixel takes up
// the rounding of odd sizes. A form of 320 by 240 at (800, 400) is centred in 1920 by 1040; in a
// work area of 2560 by 1400 it goes to (1120, 580).
void TCustomForm::FitToNewScreen(const TRect& AOld, TPoint AOldMiddle) {
  TRect wa = Screen()->MonitorFromPoint(AOldMiddle)->WorkareaRect;
  int left = fLeft, top = fTop;
  // Centred on the old screen: centred on the new one.
  if (std::abs(AOldMiddle.X - (AOld.Left + AOld.Right) / 2) <= 1 &&
      std::abs(AOldMiddle.Y - (AOld.Top + AOld.Bottom) / 2) <= 1) {
    left = wa.Left + (wa.Width() - fWidth) / 2;
    top = wa.Top + (wa.Height() - fHeight) / 2;
  }
  // Wholly on the screen where it fits, its top left corner on it where not.
  left = std::max<int>(wa.Left, std::min<int>(left, wa.Right - fWidth));
  top = std::max<int>(wa.Top, std::min<int>(top, wa.Bottom - fHeight));
  if (left != fLeft || top != fTop) SetBounds(left, top, fWidth, fHeight);
}

// Centres the form in a work area or over another form. Positions not named here keep the bounds
// the form has.
void TCustomForm::ApplyPosition() {
  if (fParent) return;
  TRect wa;
  switch (fPosition) {
    case poScreenCenter:
    case poDesktopCenter: wa = Screen()->MonitorFromPoint(TPoint{fLeft, fTop})->WorkareaRect; break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* o = fPosition == poMainFormCenter ? Application()->MainForm() : dynamic_cast<TCustomForm*>(Owner());
      // Without a main form or an owner that is a form, or when that is this form itself, the
      // popup parent serves instead; without one the form stays where it is.
      if (!o || o == this) o = fPopupParent;
      if (!o) return;
      wa = o->BoundsRect();
      break;
    }
    default: return;
  }
  SetBounds(wa.Left + (wa.Width() - fWidth) / 2, wa.Top + (wa.Height() - fHeight) / 2, fWidth, fHeight);
}

// Showing runs in a fixed order: choose the screen, scale, place, make the window, apply the
// window state, run OnShow, then show and activate. Hiding runs OnHide first, while the form still
// counts as visible. A form inside a parent skips all of this and behaves as a control with OnShow
// and OnHide added.
void TCustomForm::SetVisible(bool AValue) {
  if (fParent) {
    TWinControl::SetVisible(AValue);
    if (AValue) DoShow(); else DoHide();
    return;
  }
  if (fVisible == AValue) return;
  if (AValue) {
    // The first form decides where forms show: the desktop or nowhere.
    // Starting the desktop brings its monitors and scale; a form made and
    // placed before (for the headless screen) is scaled and placed anew.
    const TPoint middle{fLeft + fWidth / 2, fTop + fHeight / 2};
    const TRect before = Screen()->MonitorFromPoint(middle)->WorkareaRect;
    const int ppiBefore = Screen()->PixelsPerInch();
    ZvChooseWindowBackend();
    const TRect after = Screen()->MonitorFromPoint(middle)->WorkareaRect;
    const bool newScreen = before != after || ppiBefore != Screen()->PixelsPerInch();
    // Lets ScaleToScreen run once more; if the resolution is unchanged it finds nothing to scale.
    if (newScreen) fScaledDone = false;
    ScaleToScreen();
    if (newScreen && !fParent) FitToNewScreen(before, middle);
    ApplyPosition();
    // Set before the window is made, because CreateHandle shows the window only of a form that is
    // visible.
    fVisible = true;
    fFormState.Include(fsVisible);
    HandleNeeded();
    ApplyWindowState();
    DoShow();
    ShowWindow(fHandle, SW_SHOW);
    // A window marked as not to be activated, such as one shown beside the user's typing, leaves
    // the active window alone.
    if (!(GetWindowLongPtrW(fHandle, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
      const HWND before = GetActiveWindow();
      // Remembered for ActivationHeir. The form itself is never stored, as it can't hand the keys
      // to itself.
      if (before != fHandle) fActiveBefore = before;
      SetActiveWindow(fHandle);
    }
  } else {
    DoHide();
    fVisible = false;
    fFormState.Exclude(fsVisible);
    if (fHandle) {
      // The activation is handed on before the window disappears, so the keyboard isn't left
      // without an active window in between.
      if (GetActiveWindow() == fHandle)
        if (const HWND heir = ActivationHeir()) SetActiveWindow(heir);
      ShowWindow(fHandle, SW_HIDE);
    }
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

// Tells the screen and the program first and then settles the focus. The focus is read after
// OnActivate, so a control focused by that handler is respected.
void TCustomForm::Activate() {
  fActive = true;
  Screen()->SetActiveForm(this);
  if (OnActivate) OnActivate(this);
  TWinControl* const focused = FindControl(GetFocus());
  const bool inside = focused && ContainsControl(focused);
  // A form whose designer chose no control to focus gives the focus to the
  // first in tab order, as the user expects: keys typed at once must reach
  // a control, not the form. Forms off the desktop paint with the same
  // engine and so show that focus as well.
  if (!fActiveControl && fHandle && (!inside || focused == this))
    fActiveControl = FindNextControl(nullptr, true, true, false);
  // The form's window takes the focus itself only when no control can have it and the focus isn't
  // already somewhere inside the form.
  if (fActiveControl && fActiveControl->CanFocus()) {
    if (!fActiveControl->Focused()) ::SetFocus(fActiveControl->Handle());
  } else if (fHandle && GetFocus() != fHandle && !inside) {
    ::SetFocus(fHandle);
  }
}

void TCustomForm::Deactivate() {
  fActive = false;
  if (OnDeactivate) OnDeactivate(this);
}

bool TCustomForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

// Closes the form in the way its state asks for. OnCloseQuery may refuse first, and OnClose may
// then change the action: caNone keeps the form open, caFree deletes it, anything else hides it.
void TCustomForm::Close() {
  if (fFormState.Contains(fsModal)) {
    // A modal form isn't closed here: the result ends the loop in ShowModal, which asks CloseQuery
    // and runs DoClose itself. Doing both here would run the handlers twice.
    fModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application, whatever action other than caNone was chosen.
  if (Application()->MainForm() == this) {
    Application()->Terminate();
    SetVisible(false);
  } else if (action == caFree) {
    Release();
  } else {
    SetVisible(false);
  }
}

// Deletion is posted, not done at once, so a handler of the form that asks for it can still
// finish; Dispatch deletes the form when the message arrives.
void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

namespace {
// The log is shared by all modal forms; readers get a copy made under this lock.
std::mutex gModalLogLock;
std::vector<std::string> gModalLog;
}  // namespace

std::vector<std::string> ZvModalLog() {
  std::lock_guard<std::mutex> g(gModalLogLock);
  return gModalLog;
}

void ZvClearModalLog() {
  std::lock_guard<std::mutex> g(gModalLogLock);
  gModalLog.clear();
}

// Shows the form and runs a message loop of its own until a result is accepted. The other windows
// are disabled meanwhile, and one restoring step serves both the normal end and an exception.
int TCustomForm::ShowModal() {
  if (fVisible || !fEnabled || fFormState.Contains(fsModal))
    throw EInvalidOperation(u"Cannot make a visible window modal");
  // A control of another window may still hold the mouse, for example after the press that opened
  // this form; it would go on receiving the input meant for the form.
  if (GetCapture()) ReleaseCapture();
  fFormState.Include(fsModal);
  HWND activeBefore = GetActiveWindow();
  std::vector<HWND> disabled;
  HWND own = Handle();
  // Only windows that are visible and enabled now are disabled and remembered. With nested modal
  // forms the inner one therefore leaves alone what the outer one disabled, and its end doesn't
  // enable those windows too early.
  for (HWND h : ZvTopLevelWindows())
    if (h != own && IsWindowVisible(h) && IsWindowEnabled(h)) {
      EnableWindow(h, false);
      disabled.push_back(h);
    }
  fModalResult = mrNone;
  bool refused = false;
  ++Application()->fModalLevel;
  // The other windows are enabled before the form hides, since ActivationHeir passes over a
  // disabled window and the activation would find no place to go.
  auto restore = [&] {
    --Application()->fModalLevel;
    for (HWND h : disabled) EnableWindow(h, true);
    if (fVisible) SetVisible(false);
    fFormState.Exclude(fsModal);
    if (activeBefore && IsWindow(activeBefore) && IsWindowVisible(activeBefore)) SetActiveWindow(activeBefore);
  };
  try {
    SetVisible(true);
    // Showing may have made the window anew (a style or parent the show
    // changed): the loop asks after the window that shows.
    own = Handle();
    // On the desktop the user answers; the hook answers headless runs.
    if (TZvModalHook hook = ZvModalHook(); hook && !ZvScreenWindowId(own)) hook(this);
    for (;;) {
      // A result is only a wish to close. When OnCloseQuery refuses, or OnClose sets caNone, it is
      // reset to mrNone and the loop goes on.
      if (fModalResult != mrNone) {
        TCloseAction action = caNone;
        if (CloseQuery()) {
          action = caHide;
          DoClose(action);
        } else {
          refused = true;
        }
        if (action == caNone) fModalResult = mrNone;
        if (fModalResult != mrNone) break;
      }
      // Leaves with mrNone when the application ends, so the form is then closed as cancelled
      // below.
      if (Application()->Terminated()) break;
      // On a desktop an idle loop waits for the user; headless nobody comes.
      if (!Application()->ProcessOne() && !ZvScreenWait(own)) break;
    }
    // Nobody answered (or the form refused every answer), and no input can
    // come: the form closes as cancelled all the same, its OnClose runs
    // with that result, and the modal log says why.
    if (fModalResult == mrNone) {
      // Set before DoClose, so an OnClose handler reads mrCancel. The action it chooses has no
      // effect here: restore hides the form in any case.
      fModalResult = mrCancel;
      std::string name = U8(Name().empty() ? ClassName() : Name());
      {
        std::lock_guard<std::mutex> g(gModalLogLock);
        gModalLog.push_back(name + ": no answer, closed as cancelled" + (refused ? "; OnCloseQuery refused" : ""));
      }
      TCloseAction action = caHide;
      DoClose(action);
    }
  } catch (...) {
    // An exception from a handler or the hook must not leave the other windows disabled or the
    // modal level raised.
    restore();
    throw;
  }
  restore();
  return fModalResult;
}

void TCustomForm::SendCancelMode(TControl* ASender) {
  if (fActiveControl) fActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(ASender));
}

void TCustomForm::SetActiveControl(TWinControl* AControl) {
  // Both fields must agree before nothing is done: a control chosen while the form was hidden is
  // active but not yet focused.
  if (AControl == fActiveControl && AControl == fFocusedControl) return;
  if (AControl && (AControl == this || GetParentForm(AControl) != this || !AControl->CanFocus()))
    throw EInvalidOperation(SCannotFocus);
  // Before the form shows, the choice is only noted; Activate gives that control the focus later.
  if (!fVisible || !fHandle) {
    fActiveControl = AControl;
    return;
  }
  FocusControl(AControl);
}

// Unlike SetActiveControl it accepts the form itself. Any other control must belong to this form
// and be able to take the focus.
void TCustomForm::FocusControl(TWinControl* AControl) {
  if (AControl && AControl != this && (GetParentForm(AControl) != this || !AControl->CanFocus()))
    throw EInvalidOperation(SCannotFocus);
  if (!fVisible) {
    fActiveControl = AControl;
    return;
  }
  // The form already counts this control as focused, so only the window focus is brought back,
  // with no leaving or entering.
  if (AControl == fFocusedControl) {
    if (AControl && !AControl->Focused()) ::SetFocus(AControl->Handle());
    return;
  }
  MoveFocus(AControl, true);
}

// The one place where the focus changes: the old control is left, the fields change, the window
// focus follows if asked, the new control is entered, and all controls are told. ASetWindowFocus
// is false when the window focus has already moved by itself.
void TCustomForm::MoveFocus(TWinControl* AControl, bool ASetWindowFocus) {
  TWinControl* old = fFocusedControl;
  // While this is set, FocusArrived ignores the news that SetFocus below causes; otherwise the
  // same move would start a second time inside itself.
  fFocusing = true;
  try {
    // A control the focus stays inside is neither left nor entered: a grid
    // whose in-place editor takes the focus is not left, and the grid the
    // editor hands the focus back to is not entered again (its OnEnter would
    // run once more for a focus it never lost).
    const bool moves = old && AControl && old != AControl;
    if (old && !(moves && old->ContainsControl(AControl))) old->Perform(CM_EXIT);
    // Changed after the exit and before the entry, so an OnEnter handler already reads the new
    // active control.
    fFocusedControl = fActiveControl = AControl;
    if (AControl) {
      if (ASetWindowFocus) ::SetFocus(AControl->Handle());
      if (!(moves && AControl->ContainsControl(old))) AControl->Perform(CM_ENTER);
    }
    ZvSendToAllControls(this, CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(AControl));
  } catch (...) {
    fFocusing = false;
    throw;
  }
  fFocusing = false;
  // Told last, when the move is complete, so a handler of the screen's event may move the focus
  // again.
  Screen()->SetActiveControl(AControl);
}

// Reports a window focus that moved without the form's doing; the form then catches up, and
// SetFocus isn't called again.
void TCustomForm::FocusArrived(TWinControl* AControl) {
  if (fFocusing || AControl == fFocusedControl) return;
  MoveFocus(AControl, false);
}

// For a control leaving the form: whatever pointer leads to it or into it is cleared, without any
// exit message, so none outlives the control.
void TCustomForm::ControlRemoved(TWinControl* AControl) {
  if (fActiveControl && AControl->ContainsControl(fActiveControl)) fActiveControl = nullptr;
  if (fFocusedControl && AControl->ContainsControl(fFocusedControl)) fFocusedControl = nullptr;
  if (Screen()->ActiveControl() && AControl->ContainsControl(Screen()->ActiveControl()))
    Screen()->SetActiveControl(nullptr);
}

// The form's handler is asked first; menus and action lists get the key only if it didn't take it.
bool TCustomForm::IsShortCut(uint16_t Key, TShiftState Shift) {
  bool handled = false;
  if (OnShortCut) OnShortCut(Key, Shift, handled);
  return handled || ZvFormIsShortCut(this, Key, Shift);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE:
      // The low word tells how the window was activated and is 0 when it loses the activation.
      if (Message.WParam & 0xFFFF)
        Activate();
      else
        Deactivate();
      return;
    case WM_SYSCOMMAND:
      // Alt with a letter arrives here with the letter in LParam and is offered to the controls as
      // an accelerator. Space, which opens the system menu, and 0, Alt pressed alone, go on to the
      // default handling. The mask drops the low four bits, which the system uses for itself.
      if ((Message.WParam & 0xFFF0) == SC_KEYMENU && Message.LParam != u' ' && Message.LParam != 0 &&
          Perform(CM_DIALOGCHAR, static_cast<WPARAM>(Message.LParam), 0) != 0)
        return;
      DefaultHandler(Message);
      return;
    // Keys the focused control didn't want. Tab moves through the tab order, backwards with Shift,
    // but not with Ctrl held.
    case CM_DIALOGKEY: {
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      bool shift = GetKeyState(VK_SHIFT) < 0;
      if (key == VK_TAB && !(GetKeyState(VK_CONTROL) < 0)) {
        SelectNext(fActiveControl, !shift, true);
        Message.Result = 1;
        return;
      }
      // The four arrow codes are consecutive, left, up, right, down, so a range test catches them.
      // They move only among the siblings of the active control, right and down forwards, and also
      // reach controls without a tab stop.
      if (key >= VK_LEFT && key <= VK_DOWN && fActiveControl) {
        TWinControl* p = fActiveControl->Parent() ? fActiveControl->Parent() : this;
        p->SelectNext(fActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
        Message.Result = 1;
        return;
      }
      TScrollingWinControl::Dispatch(Message);
      return;
    }
    // The object is gone after this, so nothing may touch it on the way out.
    case CM_RELEASE: delete this; return;
  }
  TScrollingWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // Work queued for the main thread is run by ProcessOne. The empty message wakes a loop that is
  // waiting, so that it gets there.
  TThread::SetWakeMainThread([] { PostThreadMessageW(MainThreadID(), WM_NULL, 0, 0); });
  SetApplicationExceptionHandler(
      [this](TObject* Sender, const std::exception& E) { HandleException(Sender, E); });
}

TApplication::~TApplication() {
  // Both callbacks are taken back, as the exception handler holds a pointer to this object.
  TThread::SetWakeMainThread(nullptr);
  SetApplicationExceptionHandler(nullptr);
  if (fHandle) DestroyWindow(fHandle);
}

namespace {
// Held in a function so that it exists at its first use, even when another unit sets a maker while
// static objects are still being constructed.
std::function<void(TIcon&)>& IconMaker() {
  static std::function<void(TIcon&)> maker;
  return maker;
}
}  // namespace

void TApplication::SetIconMaker(std::function<void(TIcon&)> AMaker) { IconMaker() = std::move(AMaker); }

TIcon& TApplication::Icon() {
  // Made at the first request. A maker set after that has no effect on the icon already built.
  if (!fIcon) {
    fIcon = std::make_unique<TIcon>();
    if (const auto& maker = IconMaker()) maker(*fIcon);
  }
  return *fIcon;
}

HWND TApplication::Handle() {
  // A stored handle counts only while its window exists; after the window is gone a new one is
  // made.
  if (fHandle && IsWindow(fHandle)) return fHandle;
  if (!IsClassRegistered(u"TApplication")) RegisterClassW(u"TApplication", &AppWndProc);
  // Hidden, with its own task-bar entry.
  fHandle = CreateWindowExW(WS_EX_APPWINDOW, u"TApplication", fTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0,
                            0, 0);
  return fHandle;
}

void TApplication::SetTitle(const UnicodeString& v) {
  fTitle = v;
  // Without a window the title is just kept; Handle passes it on when it makes one.
  if (fHandle) SetWindowTextW(fHandle, v);
}

// The flag makes loops that test it stop at once, and the quit message reaches a loop that is
// waiting for one.
void TApplication::Terminate() {
  fTerminated = true;
  PostQuitMessage(0);
}

// One step of the loop: desktop events, calls queued for the main thread, then at most one
// message. It returns false only when none of the three had anything to do.
bool TApplication::ProcessOne() {
  // The desktop's events become messages first (nothing without a desktop).
  bool ran = ZvScreenPoll();
  // The call stands before the ||, so it runs even when the poll already did something.
  ran = TThread::CheckSynchronize() || ran;
  MSG m;
  if (PeekMessageW(m, 0, 0, 0, PM_REMOVE)) {
    ProcessMessage(m);
    ran = true;
  }
  // Idle: what was painted goes onto the desktop.
  if (!ran) ZvScreenPresent();
  return ran;
}

// Keys are offered to the menus first, then to the controls, and only what neither takes is
// translated and dispatched. An exception ends here, so one failing handler doesn't end the loop.
void TApplication::ProcessMessage(MSG& AMsg) {
  if (AMsg.message == WM_QUIT) {
    fTerminated = true;
    return;
  }
  try {
    if (AMsg.message >= WM_KEYFIRST && AMsg.message <= WM_KEYLAST && ZvMenuKeyMessage(AMsg)) return;
    if (AMsg.message >= WM_KEYFIRST && AMsg.message <= WM_KEYLAST && TWinControl::IsKeyMsg(AMsg)) return;
    TranslateMessage(AMsg);
    DispatchMessageW(AMsg);
  } catch (const std::exception& e) {
    HandleException(this, e);
  }
}

void TApplication::ProcessMessages() {
  while (ProcessOne()) {
  }
}

// One step, or one idle round when there was nothing to do. It returns without waiting, so a
// caller may repeat it.
void TApplication::HandleMessage() {
  if (ProcessOne()) return;
  if (OnIdle) OnIdle(this);
  ZvActionIdle();
}

// Idle work runs only when no step had anything to do. The loop ends on Terminate, or when nothing
// can bring further input.
void TApplication::Run() {
  while (!fTerminated) {
    if (ProcessOne()) continue;
    if (OnIdle) OnIdle(this);
    ZvActionIdle();
    // The idle work may have posted messages; waiting now would leave them lying until the next
    // input.
    if (ZvQueueHasPosted()) continue;
    // Without a visible main form, or where waiting isn't possible, as in a headless run, the loop
    // ends with its queue empty instead of spinning.
    if (!fMainForm || !fMainForm->Visible() || !ZvScreenWait(fMainForm->Handle())) break;
  }
}

namespace {
// Atomic, because it may be set on one thread while another reads it; ShowException reads it once
// into a local before the test and the call.
std::atomic<TApplication::TZvExceptionBox> gExceptionBox{nullptr};
}  // namespace

void TApplication::SetExceptionBox(TZvExceptionBox ABox) { gExceptionBox = ABox; }

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  // A handler of the program takes over completely: nothing is recorded and no box appears.
  if (OnException) {
    OnException(Sender, E);
    return;
  }
  UnicodeString cls = u"Exception";
  if (auto* ex = dynamic_cast<const Exception*>(&E)) {
    cls = ex->ClassName();
    HandledExceptions.push_back(cls + u": " + ex->Message());
  } else {
    HandledExceptions.push_back(cls + u": " + U16(E.what()));
  }
  // The user clicked and must learn why nothing happened; a run without a
  // user has nobody to tell (the record above keeps it). A box belongs to
  // the thread that runs the windows: another thread (a data set closing
  // on a worker) would wait for it while it may be waiting for that thread.
  if (dynamic_cast<const EAbort*>(&E) || !ZvInteractive() || !TThread::IsMainThread()) return;
  // A box handles messages while it is open, so further failures can arrive meanwhile. They are
  // recorded above, but don't open a second box over the first.
  if (fShowingException.exchange(true)) return;
  try {
    ShowException(E);
  } catch (...) {
    // A box that cannot show has nobody to tell either; the failure it
    // reports is recorded above, and a handler must not fail in its turn.
  }
  fShowingException = false;
}

void TApplication::ShowException(const std::exception& E) {
  const UnicodeString caption = fTitle.empty() ? UnicodeString(u"Chyba") : fTitle;
  const UnicodeString text = ExceptionMessage(E);
  if (TZvExceptionBox box = gExceptionBox.load()) {
    box(caption, text);
    return;
  }
  MessageBoxW(0, text, caption, MB_OK | MB_ICONHAND);
}

// ---------------------------------------------------------------------------
// TScreen

TScreen::TScreen() {
  // The screen starts with one monitor of 1920 by 1080 and a work area 40 lower, so code can ask
  // for monitors before any desktop is there.
  TMonitor m;
  m.BoundsRect = Rect(0, 0, 1920, 1080);
  m.WorkareaRect = Rect(0, 0, 1920, 1040);
  m.Primary = true;
  fMonitors.push_back(m);
  TFont system;
  system.SetName(u"Segoe UI");
  // A negative height means the height of the characters without the leading: 12 pixels, which is
  // 9 points at 96 per inch.
  system.SetHeight(-12);
  MessageFont = MenuFont = HintFont = IconFont = system;
}

TMonitor* TScreen::PrimaryMonitor() {
  for (auto& m : fMonitors)
    if (m.Primary) return &m;
  // The list is never empty: the constructor fills it and SetMonitors refuses an empty one.
  return &fMonitors.front();
}

// The monitor that holds the point, else by ADefault none, the primary or the nearest. At equal
// distance the earlier one stays. The pointer leads into the list and must not be kept across
// SetMonitors.
TMonitor* TScreen::MonitorFromPoint(TPoint P, TMonitorDefaultTo ADefault) {
  TMonitor* best = nullptr;
  int64_t bestD = 0;
  for (auto& m : fMonitors) {
    int64_t d = DistanceTo(m.BoundsRect, P);
    if (d == 0) return &m;
    if (!best || d < bestD) best = &m, bestD = d;
  }
  if (ADefault == mdNull) return nullptr;
  return ADefault == mdPrimary ? PrimaryMonitor() : best;
}

// The monitor with the largest overlap: of a window 100 wide with 30 pixels on the first and 70 on
// the second, the second. A rectangle that overlaps none is judged by its middle point.
TMonitor* TScreen::MonitorFromRect(const TRect& R, TMonitorDefaultTo ADefault) {
  TMonitor* best = nullptr;
  int64_t bestArea = 0;
  for (auto& m : fMonitors) {
    int64_t w = std::min(R.Right, m.BoundsRect.Right) - std::max(R.Left, m.BoundsRect.Left);
    int64_t h = std::min(R.Bottom, m.BoundsRect.Bottom) - std::max(R.Top, m.BoundsRect.Top);
    if (w > 0 && h > 0 && w * h > bestArea) best = &m, bestArea = w * h;
  }
  if (best) return best;
  return MonitorFromPoint(TPoint{R.Left + R.Width() / 2, R.Top + R.Height() / 2}, ADefault);
}

TMonitor* TScreen::MonitorFromWindow(HWND AHandle, TMonitorDefaultTo ADefault) {
  TRect r;
  if (!GetWindowRect(AHandle, r)) return ADefault == mdNull ? nullptr : PrimaryMonitor();
  return MonitorFromRect(r, ADefault);
}

void TScreen::SetMonitors(std::vector<TMonitor> AMonitors) {
  if (AMonitors.empty()) return;
  bool primary = false;
  for (size_t i = 0; i < AMonitors.size(); ++i) {
    // Numbers follow the position in the list, whatever the caller had set. If no monitor is
    // marked primary, the first one becomes it.
    AMonitors[i].MonitorNum = static_cast<int>(i);
    primary = primary || AMonitors[i].Primary;
  }
  if (!primary) AMonitors.front().Primary = true;
  fMonitors = std::move(AMonitors);
}

// The event runs only on a real change, so setting the same control again is harmless for its
// handlers.
void TScreen::SetActiveControl(TWinControl* AControl) {
  if (fActiveControl == AControl) return;
  fActiveControl = AControl;
  if (OnActiveControlChange) OnActiveControlChange(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* AForm) {
  if (fActiveForm == AForm) return;
  fActiveForm = AForm;
  if (OnActiveFormChange) OnActiveFormChange(nullptr);
}

void TScreen::AddForm(TCustomForm* AForm) { fForms.push_back(AForm); }

void TScreen::RemoveForm(TCustomForm* AForm) {
  fForms.erase(std::remove(fForms.begin(), fForms.end(), AForm), fForms.end());
  // A form being destroyed is dropped here without the change events, so no handler runs in the
  // middle of its destruction on its account.
  if (fActiveForm == AForm) fActiveForm = nullptr;
  if (fActiveControl && GetParentForm(fActiveControl) == AForm) fActiveControl = nullptr;
}

TApplication* Application() {
  // Made at the first use and never deleted, so it can still be used while static objects are
  // destroyed at the end of the program. The screen below is kept the same way.
  static TApplication* app = new TApplication(nullptr);
  return app;
}

TScreen* Screen() {
  static TScreen* screen = new TScreen();
  return screen;
}

// ---------------------------------------------------------------------------
// Headless backend

void ZvSetModalHook(TZvModalHook AHook) {
  std::lock_guard<std::mutex> g(gHookLock);
  gModalHook = std::move(AHook);
}

TZvModalHook ZvModalHook() {
  std::lock_guard<std::mutex> g(gHookLock);
  return gModalHook;
}

// Runs steps until nothing is left or AMax is reached; the limit ends the pumping even when
// messages keep posting new ones. The result says whether anything ran.
bool ZvPump(int AMax) {
  bool any = false;
  for (int i = 0; i < AMax && Application()->ProcessOne(); ++i) any = true;
  return any;
}

// Presses and releases one key as a user would, pumping after each half. In AShift the bits 1, 2
// and 4 stand for Shift, Alt and Ctrl. The release goes to the window that got the press, even if
// the press moved the focus.
void ZvSimulateKey(uint16_t AKey, TShiftState AShift) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return;
  bool alt = (AShift & 2) != 0;
  // The modifier state is set before the message is posted, because handlers ask for it while the
  // message is handled, and cleared again at the end.
  ZvSetKeyDown(VK_SHIFT, (AShift & 1) != 0);
  ZvSetKeyDown(VK_CONTROL, (AShift & 4) != 0);
  ZvSetKeyDown(VK_MENU, alt);
  LPARAM data = 1 | (alt ? static_cast<LPARAM>(KF_ALTDOWN_BIT) : 0) |
                 ((AShift & 4) ? static_cast<LPARAM>(KF_ZV_CTRLDOWN_BIT) : 0);
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, AKey, data);
  ZvPump();
  // Bits 30 and 31 mark a release: the key was down before and is now going up.
  PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, AKey, data | (static_cast<LPARAM>(3) << 30));
  ZvPump();
  ZvSetKeyDown(VK_SHIFT, false);
  ZvSetKeyDown(VK_CONTROL, false);
  ZvSetKeyDown(VK_MENU, false);
}

// Another cursor than the default holds for the whole screen. Going back to the default, the
// window under the pointer is asked for its own, and the arrow is shown when there is no window or
// it doesn't answer.
void TScreen::SetCursor(int v) {
  fCursor = v;
  if (v != crDefault) {
    ZvSetShownCursor(v);
    return;
  }
  TPoint p;
  GetCursorPos(p);
  HWND h = WindowFromPoint(p);
  if (!h || !SendMessageW(h, WM_SETCURSOR, h, HTCLIENT | (static_cast<LPARAM>(WM_MOUSEMOVE) << 16)))
    ZvSetShownCursor(crArrow);
}

namespace {

// What the last press was, to tell whether the next one makes a double click.
struct TMouseState {
  uint64_t LastDown = 0;
  TControl* LastDownControl = nullptr;
  TMouseButton LastButton = mbLeft;
  TPoint LastDownPos;
  bool Armed = false;  // the next press may be the second of a double click
} gMouse;

WPARAM MouseKeys(TShiftState AShift) {
  WPARAM k = 0;
  if (AShift & 1) k |= MK_SHIFT;
  if (AShift & 4) k |= MK_CONTROL;
  if (AShift & ssLeft) k |= MK_LBUTTON;
  if (AShift & ssRight) k |= MK_RBUTTON;
  if (AShift & ssMiddle) k |= MK_MBUTTON;
  return k;
}

// The window that gets the input at P and its hit-test code.
HWND MouseTarget(TPoint P, LRESULT& AHit) {
  AHit = HTCLIENT;
  // A window holding the mouse gets the input wherever the pointer is.
  if (HWND cap = GetCapture()) {
    AHit = ZvScrollTrackingHit(cap);
    return cap;
  }
  HWND h = WindowFromPoint(P);
  // A window that calls itself transparent at this point passes the input to its parent, and so on
  // up; past the topmost the result is none.
  while (h) {
    AHit = SendMessageW(h, WM_NCHITTEST, 0, ZvPointToLParam(P.X, P.Y));
    if (AHit != HTTRANSPARENT) break;
    h = GetParent(h);
  }
  return h;
}

// The child control at the point, including one without a window, else the windowed control
// itself. A window that belongs to no control gives none.
TControl* ControlUnder(HWND h, TPoint P) {
  TWinControl* w = TWinControl::FindControl(h);
  if (!w) return nullptr;
  TPoint o = w->ClientToScreen(TPoint{0, 0});
  if (TControl* g = w->ControlAtPos(TPoint{P.X - o.X, P.Y - o.Y})) return g;
  return w;
}

// Posts the mouse message in the window's client coordinates and pumps;
// over a window's scroll bar the non-client message with the hit code and
// the screen point.
void PostMouse(HWND h, UINT AMsg, TShiftState AShift, TPoint P, LRESULT AHit, bool APump) {
  // The client and non-client mouse messages run in the same order at a fixed distance, so one
  // subtraction converts them: WM_LBUTTONDOWN, 0x201, less 0x160 is 0xA1, WM_NCLBUTTONDOWN.
  if (AHit != HTCLIENT && AHit != HTTRANSPARENT && AHit != HTNOWHERE) {
    PostMessageW(h, AMsg - (UINT{WM_MOUSEMOVE} - UINT{WM_NCMOUSEMOVE}), static_cast<WPARAM>(AHit), ZvPointToLParam(P.X, P.Y));
  } else {
    const TPoint o = ZvClientOrigin(h);
    PostMessageW(h, AMsg, MouseKeys(AShift), ZvPointToLParam(P.X - o.X, P.Y - o.Y));
  }
  if (APump) ZvPump();
}

HWND Hover(TPoint P, LRESULT& AHit) {
  ZvSetCursorPos(P);
  HWND h = MouseTarget(P, AHit);
  // While a window holds the mouse, neither the control under the pointer nor the cursor changes,
  // so a drag doesn't disturb what it passes over.
  if (!GetCapture()) {
    ZvSetMouseControl(h ? ControlUnder(h, P) : nullptr);
    if (h) SendMessageW(h, WM_SETCURSOR, h, (AHit & 0xFFFF) | (static_cast<LPARAM>(WM_MOUSEMOVE) << 16));
  }
  return h;
}

UINT ButtonMsg(TMouseButton B, int AKind) {  // 0 down, 1 up, 2 double
  // The rows go by button and the columns by kind. The middle button has no double click here: its
  // third entry is the plain press.
  static const UINT m[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                               {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                               {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDOWN}};
  return m[B][AKind];
}

}  // namespace

// For a control that goes away: the remembered press would otherwise hold a dangling pointer, and
// a new control at the same address could match it.
void ZvMousePressForget(TControl* AControl) {
  if (gMouse.LastDownControl == AControl) gMouse = {};
}

// Posts the move and leaves the handling to the running loop; ZvSimulateMouseMove pumps as well,
// so its effects are there when it returns. The other Input and Simulate pairs differ in the same
// way.
void ZvInputMouseMove(int X, int Y, TShiftState AShift) {
  LRESULT hit;
  if (HWND h = Hover(TPoint{X, Y}, hit); h && IsWindowEnabled(h)) PostMouse(h, WM_MOUSEMOVE, AShift, TPoint{X, Y}, hit, false);
}

void ZvSimulateMouseMove(int X, int Y, TShiftState AShift) {
  ZvInputMouseMove(X, Y, AShift);
  ZvPump();
}

namespace {

void MouseDown(TMouseButton AButton, int X, int Y, TShiftState AShift, bool APump) {
  TPoint p{X, Y};
  LRESULT hit;
  HWND h = Hover(p, hit);
  if (!h || !IsWindowEnabled(h)) return;
  TControl* c = ControlUnder(h, p);
  uint64_t now = PlatformTickCount64();
  // The second press must hit the same control with the same button, in time and within 2 pixels
  // each way, and the control must want double clicks.
  bool dbl = gMouse.Armed && c && c == gMouse.LastDownControl && AButton == gMouse.LastButton &&
             AButton != mbMiddle && now - gMouse.LastDown <= GetDoubleClickTime() &&
             std::abs(X - gMouse.LastDownPos.X) <= 2 && std::abs(Y - gMouse.LastDownPos.Y) <= 2 &&
             c->ControlStyle().Contains(csDoubleClicks);
  // A press that was a double click disarms the next one: four quick presses give single, double,
  // single, double.
  gMouse = TMouseState{now, c, AButton, p, !dbl};
  // The message of a press names the pressed button among the keys held; the one of a release, in
  // MouseUp, doesn't add it.
  TShiftState b = AButton == mbLeft ? ssLeft : AButton == mbRight ? ssRight : ssMiddle;
  PostMouse(h, ButtonMsg(AButton, dbl ? 2 : 0), AShift | b, p, hit, APump);
}

void MouseUp(TMouseButton AButton, int X, int Y, TShiftState AShift, bool APump) {
  TPoint p{X, Y};
  LRESULT hit;
  HWND h = Hover(p, hit);
  if (h && IsWindowEnabled(h)) PostMouse(h, ButtonMsg(AButton, 1), AShift, p, hit, APump);
}

void MouseWheel(int ADelta, int X, int Y, TShiftState AShift) {
  TPoint p{X, Y};
  LRESULT hit;
  // The wheel goes to the focused window, and to the one under the pointer only when nothing has
  // the focus.
  HWND h = GetFocus();
  if (!h) h = MouseTarget(p, hit);
  if (!h) return;
  // The turn sits in the high word as 16 bits, so -120 is sent as 0xFF88. The cast to 16 bits
  // keeps the sign from spilling into the bits above.
  WPARAM w = MouseKeys(AShift) | (static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16);
  PostMessageW(h, WM_MOUSEWHEEL, w, ZvPointToLParam(X, Y));
}

// A focused control that was hidden (or lies in a hidden panel) keeps the
// window focus until the program moves it, as a grid hiding its editor for
// a moment does; what the user types meanwhile goes to the active window,
// as without a focus, never into a control the user cannot see.
HWND KeyTarget() {
  HWND target = GetFocus();
  return target && IsWindowVisible(target) ? target : GetActiveWindow();
}

}  // namespace

void ZvSimulateMouseDown(TMouseButton AButton, int X, int Y, TShiftState AShift) {
  MouseDown(AButton, X, Y, AShift, true);
}

void ZvSimulateMouseUp(TMouseButton AButton, int X, int Y, TShiftState AShift) {
  MouseUp(AButton, X, Y, AShift, true);
}

void ZvInputMouseButton(bool ADown, TMouseButton AButton, int X, int Y, TShiftState AShift) {
  if (ADown)
    MouseDown(AButton, X, Y, AShift, false);
  else
    MouseUp(AButton, X, Y, AShift, false);
}

void ZvInputMouseWheel(int ADelta, int X, int Y, TShiftState AShift) { MouseWheel(ADelta, X, Y, AShift); }

namespace {
// A desktop key's message; ALetter, when given, its character, posted
// right after it.
void PostInputKey(bool ADown, uint16_t AKey, bool ARepeat, char16_t ALetter) {
  HWND target = KeyTarget();
  if (!target) return;
  // Unlike ZvSimulateKey, this takes the modifiers from the present key state, which the caller's
  // earlier key events have to have set.
  bool alt = GetKeyState(VK_MENU) < 0;
  // The key data: a repeat count of one, the text-apart mark, Alt; a
  // release and a repeat say the key was down before.
  LPARAM data = 1 | static_cast<LPARAM>(KF_ZV_TEXTAPART_BIT) | (alt ? static_cast<LPARAM>(KF_ALTDOWN_BIT) : 0) |
                (GetKeyState(VK_CONTROL) < 0 ? static_cast<LPARAM>(KF_ZV_CTRLDOWN_BIT) : 0) |
                (ALetter ? static_cast<LPARAM>(KF_ZV_CHARAPART_BIT) : 0);
  if (!ADown) data |= static_cast<LPARAM>(3) << 30;
  if (ARepeat) data |= static_cast<LPARAM>(1) << 30;
  PostMessageW(target, ADown ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP), AKey, data);
  if (ALetter) PostMessageW(target, alt ? WM_SYSCHAR : WM_CHAR, ALetter, data);
}
}  // namespace

void ZvInputKey(bool ADown, uint16_t AKey, bool ARepeat) { PostInputKey(ADown, AKey, ARepeat, 0); }

void ZvInputAltLetterKey(uint16_t AKey, char16_t ALetter, bool ARepeat) { PostInputKey(true, AKey, ARepeat, ALetter); }

void ZvInputText(StringView AText) {
  HWND target = KeyTarget();
  if (!target) return;
  // One message for each UTF-16 unit, so a character outside the basic plane arrives as two.
  for (char16_t c : AText) PostMessageW(target, WM_CHAR, c, 1);
}

void ZvSimulateClick(int X, int Y, TMouseButton AButton) {
  // The move comes first, so the control under the pointer is entered before it is pressed, as
  // with a real mouse.
  ZvSimulateMouseMove(X, Y);
  ZvSimulateMouseDown(AButton, X, Y);
  ZvSimulateMouseUp(AButton, X, Y);
}

void ZvSimulateMouseWheel(int ADelta, int X, int Y, TShiftState AShift) {
  MouseWheel(ADelta, X, Y, AShift);
  ZvPump();
}

void ZvSimulateText(StringView AText) {
  ZvInputText(AText);
  ZvPump();
}

// Paints the control into a picture by putting its own canvas in place of the paint target for one
// immediate redraw. A control without an inside still gives a picture of 1 by 1.
void ZvRenderToPng(TWinControl* AControl, const UnicodeString& AFileName) {
  // A form's picture is what lies inside its frame.
  const TRect f = ZvTopLevelFrame(AControl);
  TZvCanvas image(std::max(AControl->Width() - f.Left - f.Right, 1), std::max(AControl->Height() - f.Top - f.Bottom, 1),
                  clWhite);
  TZvCanvas* oldTarget = ZvPaintTarget();
  TPoint oldOrigin = ZvPaintTargetOrigin();
  // The client's screen position becomes the origin, so its top left corner lands at (0, 0) of the
  // picture.
  ZvSetPaintTarget(&image, AControl->ClientToScreen(TPoint{0, 0}));
  try {
    // The redraw has to finish within this call, hence RDW_UPDATENOW: after it the old target is
    // back, on failure too.
    RedrawWindow(AControl->Handle(), nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  } catch (...) {
    ZvSetPaintTarget(oldTarget, oldOrigin);
    throw;
  }
  ZvSetPaintTarget(oldTarget, oldOrigin);
  // Cairo may hold back drawing; it must reach the surface before the file is written.
  cairo_surface_flush(image.Surface());
  if (cairo_surface_write_to_png(image.Surface(), U8(AFileName).c_str()) != CAIRO_STATUS_SUCCESS)
    throw EInOutError(Format(u"Cannot write picture \"%s\"", {AFileName}));
}

// Puts the shared state back to its start, so that one run leaves nothing behind for the next:
// hooks, input, windows, the application's handlers and the logs. Forms that still exist aren't
// deleted.
void ZvResetHeadless() {
  ZvSetModalHook(nullptr);
  Application()->ResetHints();
  ZvResetMouse();
  // The remembered press points to a control that may not exist in the next run.
  gMouse = {};
  ZvResetWindowManager();
  Screen()->SetCursor(crDefault);
  Application()->ResetTerminated();
  Application()->OnIdle = nullptr;
  Application()->OnException = nullptr;
  Application()->OnGetActiveFormHandle = nullptr;
  Application()->HandledExceptions.clear();
  Application()->OnActionExecute = Application()->OnActionUpdate = nullptr;
  Application()->HintShortCuts = true;
  if (TPopupMenu* m = ZvActivePopupMenu()) m->CloseMenu();
  Screen()->SetPixelsPerInch(96);
  // The same single monitor the screen's constructor sets up.
  Screen()->SetMonitors({TMonitor{0, Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true, 96}});
  Screen()->SetActiveControl(nullptr);
  Screen()->SetActiveForm(nullptr);
  ZvSetMessageLogging(false);
  ZvClearMessageLog();
  ZvClearWindowManagerLog();
  ZvClearPaintLog();
  ZvClearModalLog();
}

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// ---------------------------------------------------------------------------
// Scrolling controls

void TControlScrollBar::SetRange(int AValue) {
  // A range set by hand ends automatic scrolling; otherwise the next update would replace it with
  // the extent of the children.
  fControl->fAutoScroll = false;
  fRange = std::max(AValue, 0);
  fControl->UpdateScrollBars();
}

int TControlScrollBar::ControlSize() const {
  TRect r = fControl->ClientRect();
  return fKind == sbHorizontal ? r.Width() : r.Height();
}

// The position goes from 0 to the range less the visible size: with a range of 500 and 200
// visible, up to 300. Going from 0 to 50 moves the children by -50.
void TControlScrollBar::SetPosition(int AValue) {
  int limit = std::max(fRange - ControlSize(), 0);
  AValue = std::clamp(AValue, 0, limit);
  if (AValue == fPosition) return;
  int delta = fPosition - AValue;
  // Stored before the children move, because CalcAutoRange adds the position to their places and
  // the two must fit together.
  fPosition = AValue;
  if (fKind == sbHorizontal)
    fControl->ScrollBy(delta, 0);
  else
    fControl->ScrollBy(0, delta);
  if (fControl->HandleAllocated()) SetScrollPos(fControl->Handle(), fKind == sbHorizontal ? SB_HORZ : SB_VERT, fPosition, true);
}

void TControlScrollBar::SetVisible(bool AValue) {
  fVisible = AValue;
  fControl->UpdateScrollBars();
}

// Every case relies on SetPosition to keep the limits, so paging past an end stops there and
// SB_BOTTOM can simply ask for the whole range.
void TControlScrollBar::ScrollMessage(UINT ACode, int APos) {
  int page = ControlSize();
  switch (ACode) {
    case SB_LINEUP: SetPosition(fPosition - fIncrement); break;
    case SB_LINEDOWN: SetPosition(fPosition + fIncrement); break;
    case SB_PAGEUP: SetPosition(fPosition - page); break;
    case SB_PAGEDOWN: SetPosition(fPosition + page); break;
    case SB_THUMBTRACK:
      if (fTracking) SetPosition(APos);
      break;
    case SB_THUMBPOSITION: SetPosition(APos); break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(fRange); break;
    default: break;
  }
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), fHorz(this, sbHorizontal), fVert(this, sbVertical) {}

void TScrollingWinControl::SetAutoScroll(bool AValue) {
  fAutoScroll = AValue;
  UpdateScrollBars();
}

// What is left inside the frame of a top-level form and beside the bars now shown, never less than
// 0. It depends on fShown, so it changes when UpdateScrollBars shows or hides a bar.
TRect TScrollingWinControl::ClientRect() {
  const TRect f = ZvTopLevelFrame(this);
  return Rect(0, 0, std::max(fWidth - f.Left - f.Right - (fVert.fShown ? GetSystemMetrics(SM_CXVSCROLL) : 0), 0),
              std::max(fHeight - f.Top - f.Bottom - (fHorz.fShown ? GetSystemMetrics(SM_CYHSCROLL) : 0), 0));
}

void TScrollingWinControl::CalcAutoRange() {
  // The extent of the children at the origin of the content.
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Only visible children without alignment make the extent; aligned ones follow the client area
    // and would make it depend on itself.
    if (!c->Visible() || c->Align() != alNone) continue;
    // The position is added because scrolled children have moved: one 100 wide at -50 with the
    // position at 50 still reaches to 100.
    right = std::max(right, c->Left() + c->Width() + fHorz.fPosition);
    bottom = std::max(bottom, c->Top() + c->Height() + fVert.fPosition);
  }
  fHorz.fRange = right;
  fVert.fRange = bottom;
}

// Decides which bars show, tells the window and pulls the positions into range. The result says
// whether a bar appeared or disappeared, which AlignControls uses to align again. The flag stops
// the calls that come back here from setting the bars.
bool TScrollingWinControl::UpdateScrollBars() {
  if (fUpdating) return false;
  fUpdating = true;
  try {
    if (fAutoScroll) CalcAutoRange();
    // Each bar takes room from the other direction: decided twice.
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // With bars 17 wide, a control of 200 by 200 and ranges of 190 and 300, the first pass finds
    // only the vertical bar needed. It leaves 183 across, so the second pass finds the horizontal
    // one needed too.
    bool v = false, h = false;
    for (int pass = 0; pass < 2; ++pass) {
      h = fHorz.fVisible && fHorz.fRange > fWidth - (v ? bar : 0);
      v = fVert.fVisible && fVert.fRange > fHeight - (h ? bar : 0);
    }
    bool changed = h != fHorz.fShown || v != fVert.fShown;
    fHorz.fShown = h, fVert.fShown = v;
    SendBarsToWindow();
    // Positions stay within the new ranges.
    fHorz.SetPosition(fHorz.fPosition);
    // Set to its own value, it changes only if the range has shrunk below it; the children then
    // move back with it.
    fVert.SetPosition(fVert.fPosition);
    // Cleared before Realign, whose AlignControls must be able to call this method again.
    fUpdating = false;
    // The client area changed: aligned children take the new one (inside
    // an alignment the caller aligns again).
    if (changed && !fControlState.Contains(csAligning)) Realign();
    return changed;
  } catch (...) {
    fUpdating = false;
    throw;
  }
}

void TScrollingWinControl::SendBarsToWindow() {
  if (!HandleAllocated()) return;
  for (TControlScrollBar* b : {&fHorz, &fVert}) {
    int bar = b->fKind == sbHorizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // The native range includes its last value, hence - 1. With the page given, the bar itself
    // stops at range less page, the same limit SetPosition keeps.
    si.nMax = b->fShown ? b->fRange - 1 : 0;
    si.nPage = b->fShown ? static_cast<UINT>(b->ControlSize()) : 0;
    si.nPos = b->fPosition;
    SetScrollInfo(fHandle, bar, si, true);
    if (!b->fShown) ShowScrollBar(fHandle, bar, false);
  }
}

void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  // A window just made knows nothing of the bars decided earlier.
  SendBarsToWindow();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  // Showing or hiding a bar changes the client area: aligned once more.
  for (int pass = 0; pass < 3; ++pass) {
    // Three rounds at most, so a layout in which a bar keeps coming and going still ends.
    TWinControl::AlignControls(AControl, ARect);
    if (!UpdateScrollBars()) break;
    ARect = ClientRect();
  }
}

// Moves the children that have no alignment and then the window's picture. Alignment is held off
// during the loop, as each SetBounds would otherwise start one.
void TScrollingWinControl::ScrollBy(int ADeltaX, int ADeltaY) {
  if (ADeltaX == 0 && ADeltaY == 0) return;
  DisableAlign();
  try {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() == alNone) c->SetBounds(c->Left() + ADeltaX, c->Top() + ADeltaY, c->Width(), c->Height());
    }
  } catch (...) {
    // Each DisableAlign needs its EnableAlign, on failure as well, or the control would never
    // align its children again.
    EnableAlign();
    throw;
  }
  if (HandleAllocated()) ScrollWindowEx(fHandle, ADeltaX, ADeltaY, nullptr, 0);
  // The children moved by the offset: the ranges stay as they were.
  fControlState.Exclude(csAlignmentNeeded);
  EnableAlign();
}

// Scrolls just far enough to show a direct child. For one larger than the view its left and top
// edges win: 300 wide at 150 in a view of 200, it scrolls by 150, not by the 250 its right edge
// would need.
void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || AControl->Parent() != this) return;
  TRect c = ClientRect();
  if (AControl->Left() < 0)
    fHorz.SetPosition(fHorz.fPosition + AControl->Left());
  else if (AControl->Left() + AControl->Width() > c.Right)
    fHorz.SetPosition(fHorz.fPosition + std::min(AControl->Left(), AControl->Left() + AControl->Width() - c.Right));
  if (AControl->Top() < 0)
    fVert.SetPosition(fVert.fPosition + AControl->Top());
  else if (AControl->Top() + AControl->Height() > c.Bottom)
    fVert.SetPosition(fVert.fPosition + std::min(AControl->Top(), AControl->Top() + AControl->Height() - c.Bottom));
}

bool TScrollingWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // Shift, or a missing vertical bar, turns the wheel into horizontal scrolling.
  TControlScrollBar& bar = (Shift & 1) || !fVert.fShown ? fHorz : fVert;
  if (!bar.fShown) return false;
  // A whole notch, 120, moves three increments and turning forwards lowers the position.
  // Multiplying first keeps partial notches: 40 still moves one increment.
  bar.SetPosition(bar.fPosition - WheelDelta * 3 * bar.fIncrement / WHEEL_DELTA);
  return true;
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // LParam is 0 for the window's own bars; a message from a scroll bar control names it there
      // and goes to the inherited handling.
      if (Message.LParam == 0) {
        TControlScrollBar& bar = Message.Msg == WM_HSCROLL ? fHorz : fVert;
        // The native bar's full track position while it is dragged (the
        // word holds 16 bits only); else the word.
        int pos = Message.WParamHi();
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS | SIF_POS;
        if (HandleAllocated() && GetScrollInfo(fHandle, Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, si) &&
            si.nTrackPos != si.nPos)
          pos = si.nTrackPos;
        bar.ScrollMessage(Message.WParamLo(), pos);
        Message.Result = 0;
        return;
      }
      break;
    case WM_SIZE:
      UpdateScrollBars();
      break;
  }
  TWinControl::Dispatch(Message);
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  fWidth = 320;
  fHeight = 240;
  fControlStyle.Include(csAcceptsControls);
  fTabStop = false;
}

// Makes a frame from its class information and takes it through loading. No class gives no frame;
// a class that can't be created with an owner, or isn't a frame, raises an exception.
TCustomFrame* TCustomFrame::New(TZvClassRef AClass, TComponent* AOwner) {
  if (!AClass) return nullptr;
  if (!AClass->CreateOwned || !AClass->InheritsFrom(ZvClassInfo<TCustomFrame>()))
    throw EInvalidOperation(u"Class " + AClass->ClassName + u" makes no frame");
  auto* frame = dynamic_cast<TCustomFrame*>(AClass->CreateOwned(AOwner));
  if (!frame) throw EInvalidOperation(u"Class " + AClass->ClassName + u" makes no frame");
  try {
    // The frame and the components it owns go through loading together, and that ends before
    // AfterConstruction, so that step finds them complete.
    TComponentLoading loading(frame);
    frame->ForEachOwned([&loading](TComponent* c) { loading.Add(c); });
    loading.Finish();
    frame->AfterConstruction();
  } catch (...) {
    // A frame that fails to load is freed before the error goes on, so its owner doesn't keep a
    // half-made one.
    frame->Free();
    throw;
  }
  return frame;
}

int TCustomFrame::ScreenFontHeight() {
  const int ppi = Screen()->PixelsPerInch();
  // A design height of -12 becomes -18 at 144 pixels per inch.
  return ppi == 96 ? fDesignFontHeight : MulDiv(fDesignFontHeight, ppi, 96);
}

void TCustomFrame::Loaded() {
  // Scaled once only, before the inherited Loaded. For -12 and -18 the call is ChangeScale(18,
  // 12); both signs are turned because the heights are negative.
  if (!fScaledDone) {
    fScaledDone = true;
    const int screen = ScreenFontHeight();
    if (screen != fDesignFontHeight && fDesignFontHeight != 0) ChangeScale(-screen, -fDesignFontHeight);
  }
  TScrollingWinControl::Loaded();
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  fWidth = 185;
  fHeight = 41;
  fColor = clBtnFace;
  fControlStyle.Include(csAcceptsControls);
  fTabStop = false;
}

void TScrollBox::SetBorderStyle(TFormBorderStyle AValue) {
  // Only two borders exist here: every style other than bsNone counts as bsSingle, and is reduced
  // before the comparison, so going from one such style to another changes nothing.
  if (AValue != TFormBorderStyle::bsNone) AValue = bsSingle;
  if (fBorderStyle == AValue) return;
  fBorderStyle = AValue;
  if (HandleAllocated()) RecreateWnd();
  Realign();
  Invalidate();
}

void TScrollBox::CreateParams(TCreateParams& AParams) {
  TScrollingWinControl::CreateParams(AParams);
  if (fBorderStyle == bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
  AParams.WinClassName = u"TScrollBox";
}

void TScrollBox::AdjustClientRect(TRect& ARect) {
  TScrollingWinControl::AdjustClientRect(ARect);
  // Keeps aligned children off the sunken edge that PaintWindow draws.
  if (fBorderStyle == bsSingle) ARect = Rect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
}

void TScrollBox::PaintWindow(HDC ADC) {
  if (!ADC) return;
  // A style hook for this control paints the background in place of the code below, edge included.
  if (auto* hook = dynamic_cast<TScrollBoxStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->PaintControlBackground(ADC);
    return;
  }
  TCustomStyleServices* style = StyleServices();
  TRect r = ClientRect();
  ADC->SetBrushColor(TStyleManager::IsCustomStyleActive() ? style->GetStyleColor(scWindow) : ColorToRGB(fColor));
  ADC->FillRect(r);
  if (fBorderStyle == bsSingle) DrawEdge(ADC, r, EDGE_SUNKEN, BF_RECT);
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

bool ZvFormIsShortCut(TCustomForm* AForm, uint16_t AKey, TShiftState AShift) {
  // Offers the key to the form's menu, then to its other main menus, to the popup menus from the
  // focused control up through its parents, and last to the action lists. The first that takes it
  // ends the search, so this order decides when two share a shortcut.
  TShortCut sc = ShortCut(AKey, AShift);
  if (!sc) return false;
  if (AForm->Menu() && AForm->Menu()->IsShortCut(sc)) return true;
  for (int i = 0; i < AForm->ComponentCount(); ++i)
    if (auto* m = dynamic_cast<TMainMenu*>(AForm->Components(i)); m && m != AForm->Menu() && m->IsShortCut(sc))
      return true;
  for (TControl* c = TWinControl::FindControl(GetFocus()); c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(sc)) return true;
  for (int i = 0; i < AForm->ComponentCount(); ++i)
    if (auto* l = dynamic_cast<TCustomActionList*>(AForm->Components(i)); l && l->IsShortCut(sc)) return true;
  return false;
}

namespace {

// Lets the control and everything inside it, at any depth, bring its action up to date.
// UpdateItemActions does the same for a menu's items and their submenus.
void UpdateControlActions(TControl* AControl) {
  AControl->InitiateAction();
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    for (int i = 0; i < w->ControlCount(); ++i) UpdateControlActions(w->Controls(i));
}

void UpdateItemActions(TMenuItem* AItem) {
  for (int i = 0; i < AItem->Count(); ++i) {
    AItem->Items(i)->InitiateAction();
    UpdateItemActions(AItem->Items(i));
  }
}

}  // namespace

void ZvActionIdle() {
  // The count is read anew each time round, as a handler run by the update may open or close
  // forms.
  for (int f = 0; f < Screen()->FormCount(); ++f) {
    TCustomForm* form = Screen()->Forms(f);
    if (!form->Visible() || !form->HandleAllocated()) continue;
    // Caught for each form, so a failing update in one doesn't keep the others from theirs.
    try {
      UpdateControlActions(form);
      for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* m = dynamic_cast<TMenu*>(form->Components(i))) UpdateItemActions(m->Items());
    } catch (const std::exception& e) {
      Application()->HandleException(form, e);
    }
  }
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Components that aren't controls and have no parent are reached only through their owner, so
  // they are offered when the form is itself the root. The controls follow through the inherited
  // method.
  if (Root == this)
    for (int i = 0; i < ComponentCount(); ++i) {
      TComponent* c = Components(i);
      if (!c->HasParent() && !dynamic_cast<TControl*>(c)) Proc(c);
    }
  TWinControl::GetChildren(Proc, Root);
}

// ---------------------------------------------------------------------------
// Class information of the controls and forms

namespace {

// In this and the following lists the position alone ties a name to its value, so the order has to
// be that of the enumerators.
const TZvEnumInfo& CheckBoxStateInfo() {
  static const TZvEnumInfo info{u"TCheckBoxState", {u"cbUnchecked", u"cbChecked", u"cbGrayed"}};
  return info;
}

const TZvEnumInfo& FontStyleInfo() {
  static const TZvEnumInfo info{u"TFontStyle", {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"}};
  return info;
}

const TZvEnumInfo& FormStyleInfo() {
  static const TZvEnumInfo info{u"TFormStyle", {u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop"}};
  return info;
}

const TZvEnumInfo& WindowStateInfo() {
  static const TZvEnumInfo info{u"TWindowState", {u"wsNormal", u"wsMinimized", u"wsMaximized"}};
  return info;
}

const TZvEnumInfo& AlignInfo() {
  static const TZvEnumInfo info{u"TAlign", {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient",
                                            u"alCustom"}};
  return info;
}

const TZvEnumInfo& AnchorKindInfo() {
  static const TZvEnumInfo info{u"TAnchorKind", {u"akLeft", u"akTop", u"akRight", u"akBottom"}};
  return info;
}

const TZvEnumInfo& StyleElementInfo() {
  static const TZvEnumInfo info{u"TStyleElement", {u"seFont", u"seClient", u"seBorder"}};
  return info;
}

// The size limits as the form file's "Constraints.MinWidth" and its kin.
void ConstraintProps(TZvClassBuilder<TControl>& AControl) {
  struct {
    const char16_t* Name;
    int TSizeConstraints::*Field;
  } const limits[] = {{u"Constraints.MaxHeight", &TSizeConstraints::MaxHeight},
                      {u"Constraints.MaxWidth", &TSizeConstraints::MaxWidth},
                      {u"Constraints.MinHeight", &TSizeConstraints::MinHeight},
                      {u"Constraints.MinWidth", &TSizeConstraints::MinWidth}};
  for (const auto& l : limits) {
    // Copied into a local, so that the functions stored with the property hold the field itself
    // and not a reference to the loop's entry.
    const auto field = l.Field;
    AControl
        .ValueProp<int>(
            l.Name, [field](TControl* c) { return c->Constraints().*field; },
            [field](TControl* c, int AValue) {
              // The limits are read whole, changed in one field and set again, so the other three
              // keep their values and the control learns of the change through its setter.
              TSizeConstraints limits = c->Constraints();
              limits.*field = AValue;
              c->SetConstraints(limits);
            })
        .Default(0);
  }
}

// Describes the classes to the streaming code. Each base has to come before its descendants,
// because a descendant asks for the finished information of its base.
void RegisterControlClassInfo() {
  // A font is written whole (no defaults): a control read back takes its
  // parent's font first, which an unwritten default would keep.
  TZvClassBuilder<TGraphicsObject>(u"TGraphicsObject", ZvClassInfo<TPersistent>());
  TZvClassBuilder<TFont>(u"TFont", ZvClassInfo<TGraphicsObject>())
      .Prop(u"Color", &TFont::Color, &TFont::SetColor)
      .Prop(u"Height", &TFont::Height, &TFont::SetHeight)
      .Prop(u"Name", &TFont::Name, &TFont::SetName)
      .SetProp(u"Style", &FontStyleInfo(), &TFont::Style, &TFont::SetStyle);
  TZvClassBuilder<TControl> control(u"TControl", ZvClassInfo<TComponent>());
  // Left and Top have a default and may be left out when they are 0. Width and Height have none,
  // as the constructors start the classes at different sizes.
  control.Prop(u"Left", &TControl::Left, &TControl::SetLeft)
      .Default(0)
      .Prop(u"Top", &TControl::Top, &TControl::SetTop)
      .Default(0)
      .Prop(u"Width", &TControl::Width, &TControl::SetWidth)
      .Prop(u"Height", &TControl::Height, &TControl::SetHeight)
      .ObjectProp<TBasicAction>(u"Action", &TControl::Action, &TControl::SetAction)
      .EnumProp(u"Align", &AlignInfo(), &TControl::Align, &TControl::SetAlign)
      .Default(static_cast<int32_t>(alNone))
      .SetProp(u"Anchors", &AnchorKindInfo(), &TControl::Anchors, &TControl::SetAnchors)
      .Default(Variant(static_cast<int64_t>(TAnchors{akLeft, akTop}.Bits())));
  ConstraintProps(control);
  // The font and ShowHint are stored only when the control doesn't take them from its parent;
  // stored regardless, they would pin a value that is meant to follow the parent.
  control.ObjectProp<TPopupMenu>(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
      .SetProp(u"StyleElements", &StyleElementInfo(), &TControl::StyleElements, &TControl::SetStyleElements)
      .Default(Variant(static_cast<int64_t>(TStyleElements{seFont, seClient, seBorder}.Bits())))
      .Prop(u"StyleName", &TControl::StyleName, &TControl::SetStyleName)
      .Default(Variant(UnicodeString()))
      .Prop(u"Visible", &TControl::Visible, &TControl::SetVisible)
      .Default(true)
      .Prop(u"Enabled", &TControl::Enabled, &TControl::SetEnabled)
      .Default(true)
      .Prop(u"Hint", &TControl::Hint, &TControl::SetHint)
      .Prop(u"Color", &TControl::Color, &TControl::SetColor)
      .ObjectProp<TFont>(u"Font", static_cast<TFont& (TControl::*)()>(&TControl::Font))
      .Stored([](TControl* c) { return !c->ParentFont(); })
      .Prop(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
      .Default(true)
      .Prop(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
      .Default(true)
      .Prop(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Stored([](TControl* c) { return !c->ParentShowHint(); })
      .Event<&TControl::OnClick>(u"OnClick")
      .Event<&TControl::OnDblClick>(u"OnDblClick")
      .Event<&TControl::OnResize>(u"OnResize")
      .Event<&TControl::OnMouseEnter>(u"OnMouseEnter")
      .Event<&TControl::OnMouseLeave>(u"OnMouseLeave");
  TZvClassBuilder<TWinControl>(u"TWinControl", ZvClassInfo<TControl>())
      .Prop(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
      .Prop(u"Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
      .Stored([](TWinControl* c) { return !c->ParentCtl3D(); })
      .Prop(u"ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D)
      .Default(true)
      .Event<&TWinControl::OnEnter>(u"OnEnter")
      .Event<&TWinControl::OnExit>(u"OnExit");
  TZvClassBuilder<TGraphicControl>(u"TGraphicControl", ZvClassInfo<TControl>());
  TZvClassBuilder<TCustomControl>(u"TCustomControl", ZvClassInfo<TWinControl>());
  TZvClassBuilder<TButtonControl>(u"TButtonControl", ZvClassInfo<TCustomControl>())
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Prop(u"WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap)
      .Default(false);

  TZvClassBuilder<TCustomLabel>(u"TCustomLabel", ZvClassInfo<TGraphicControl>())
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Prop(u"AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize)
      .Default(true)
      .Prop(u"WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap)
      .Default(false);
  // The classes a form can hold directly add Owned(); the bases meant only for inheriting do
  // without it.
  TZvClassBuilder<TLabel>(u"TLabel", ZvClassInfo<TCustomLabel>()).Owned();
  TZvClassBuilder<TCustomEdit>(u"TCustomEdit", ZvClassInfo<TWinControl>())
      .Prop(u"Text", &TControl::Text, &TControl::SetText)
      .Prop(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength)
      .Default(0)
      .Prop(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly)
      .Default(false)
      .Event<&TCustomEdit::OnChange>(u"OnChange");
  TZvClassBuilder<TEdit>(u"TEdit", ZvClassInfo<TCustomEdit>()).Owned();
  TZvClassBuilder<TCustomMemo>(u"TCustomMemo", ZvClassInfo<TCustomEdit>());
  TZvClassBuilder<TMemo>(u"TMemo", ZvClassInfo<TCustomMemo>()).Owned();
  TZvClassBuilder<TCustomCheckBox>(u"TCustomCheckBox", ZvClassInfo<TButtonControl>())
      .Prop(u"AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed)
      .Default(false)
      .EnumProp(u"State", &CheckBoxStateInfo(), &TCustomCheckBox::State, &TCustomCheckBox::SetState)
      .Default(static_cast<int32_t>(cbUnchecked));
  TZvClassBuilder<TCheckBox>(u"TCheckBox", ZvClassInfo<TCustomCheckBox>()).Owned();
  TZvClassBuilder<TRadioButton>(u"TRadioButton", ZvClassInfo<TButtonControl>())
      .Owned()
      .Prop(u"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
      .Default(false);
  TZvClassBuilder<TCustomButton>(u"TCustomButton", ZvClassInfo<TButtonControl>())
      .Prop(u"Default", &TCustomButton::Default, &TCustomButton::SetDefault)
      .Default(false)
      .Prop(u"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel)
      .Default(false);
  TZvClassBuilder<TButton>(u"TButton", ZvClassInfo<TCustomButton>()).Owned();
  TZvClassBuilder<TCustomListControl>(u"TCustomListControl", ZvClassInfo<TCustomControl>());
  TZvClassBuilder<TCustomMultiSelectListControl>(u"TCustomMultiSelectListControl", ZvClassInfo<TCustomListControl>());
  TZvClassBuilder<TCustomCombo>(u"TCustomCombo", ZvClassInfo<TCustomListControl>());
  TZvClassBuilder<TCustomComboBox>(u"TCustomComboBox", ZvClassInfo<TCustomCombo>())
      .Prop(u"Text", &TControl::Text, &TControl::SetText)
      .Event<&TCustomComboBox::OnChange>(u"OnChange")
      .Event<&TCustomComboBox::OnSelect>(u"OnSelect");
  TZvClassBuilder<TComboBox>(u"TComboBox", ZvClassInfo<TCustomComboBox>()).Owned();
  TZvClassBuilder<TCustomListBox>(u"TCustomListBox", ZvClassInfo<TCustomMultiSelectListControl>());
  TZvClassBuilder<TListBox>(u"TListBox", ZvClassInfo<TCustomListBox>()).Owned();
  TZvClassBuilder<TCustomGroupBox>(u"TCustomGroupBox", ZvClassInfo<TCustomControl>())
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption);
  TZvClassBuilder<TGroupBox>(u"TGroupBox", ZvClassInfo<TCustomGroupBox>()).Owned();
  TZvClassBuilder<TScrollBar>(u"TScrollBar", ZvClassInfo<TWinControl>())
      .Owned()
      .Prop(u"Min", &TScrollBar::Min, &TScrollBar::SetMin)
      .Default(0)
      .Prop(u"Max", &TScrollBar::Max, &TScrollBar::SetMax)
      .Default(100)
      .Prop(u"Position", &TScrollBar::Position, &TScrollBar::SetPosition)
      .Default(0)
      .Event<&TScrollBar::OnChange>(u"OnChange");
  TZvClassBuilder<TProgressBar>(u"TProgressBar", ZvClassInfo<TWinControl>())
      .Owned()
      .Prop(u"Min", &TProgressBar::Min, &TProgressBar::SetMin)
      .Default(0)
      .Prop(u"Max", &TProgressBar::Max, &TProgressBar::SetMax)
      .Default(100)
      .Prop(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition)
      .Default(0)
      .Prop(u"Step", &TProgressBar::Step, &TProgressBar::SetStep)
      .Default(10)
      .Prop(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth)
      .Default(false);
  TZvClassBuilder<TCustomPanel>(u"TCustomPanel", ZvClassInfo<TCustomControl>())
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption);
  TZvClassBuilder<TPanel>(u"TPanel", ZvClassInfo<TCustomPanel>()).Owned();

  TZvClassBuilder<TScrollingWinControl>(u"TScrollingWinControl", ZvClassInfo<TWinControl>());
  TZvClassBuilder<TMenu>(u"TMenu", ZvClassInfo<TComponent>());
  TZvClassBuilder<TMainMenu>(u"TMainMenu", ZvClassInfo<TMenu>()).Owned();
  // ParentFont is declared again with the default false, because a form's constructor switches it
  // off while other controls start with true. With the inherited default, a form's own value would
  // be judged against the wrong one.
  TZvClassBuilder<TCustomForm>(u"TCustomForm", ZvClassInfo<TScrollingWinControl>())
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Prop(u"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
      .Default(false)
      .EnumProp(u"FormStyle", &FormStyleInfo(), &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
      .Default(static_cast<int32_t>(fsNormal))
      .Prop(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
      .Default(false)
      .Prop(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
      .Default(false)
      .ObjectProp<TMainMenu>(u"Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
      .EnumProp(u"WindowState", &WindowStateInfo(), &TCustomForm::WindowState, &TCustomForm::SetWindowState)
      .Default(static_cast<int32_t>(wsNormal))
      .Event<&TCustomForm::OnShow>(u"OnShow")
      .Event<&TCustomForm::OnHide>(u"OnHide")
      .Event<&TCustomForm::OnActivate>(u"OnActivate")
      .Event<&TCustomForm::OnDeactivate>(u"OnDeactivate")
      .Event<&TCustomForm::OnCreate>(u"OnCreate")
      .Event<&TCustomForm::OnDestroy>(u"OnDestroy");
  TZvClassBuilder<TForm>(u"TForm", ZvClassInfo<TCustomForm>()).Owned();
  TZvClassBuilder<TCustomFrame>(u"TCustomFrame", ZvClassInfo<TScrollingWinControl>());
  TZvClassBuilder<TFrame>(u"TFrame", ZvClassInfo<TCustomFrame>()).Owned();

  // Registering makes these classes findable by name, which reading a form needs; the bases above
  // only pass on their properties.
  for (TZvClassRef c : {ZvClassInfo<TLabel>(), ZvClassInfo<TEdit>(), ZvClassInfo<TMemo>(), ZvClassInfo<TCheckBox>(),
                        ZvClassInfo<TRadioButton>(), ZvClassInfo<TButton>(), ZvClassInfo<TComboBox>(),
                        ZvClassInfo<TListBox>(), ZvClassInfo<TGroupBox>(), ZvClassInfo<TScrollBar>(),
                        ZvClassInfo<TProgressBar>(), ZvClassInfo<TPanel>(), ZvClassInfo<TForm>(),
                        ZvClassInfo<TMainMenu>()})
    RegisterClass(c);
}

}  // namespace

void ZvRegisterControlClasses() {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // The information for TControl serves as the mark that everything is registered, so calling
  // again does nothing. The lock is held for the whole registration, so a second thread waits and
  // never sees it half done.
  if (!ZvClassInfo<TControl>()) RegisterControlClassInfo();
}
