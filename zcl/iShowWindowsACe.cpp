/*
 * Finds the window that a box or dialog belongs to and prepares windows around it. MessageBox
 * takes the active window from ActiveFormHandle, chooses an owner, disables the other visible
 * windows, shows the system box and then puts everything back. The form-parameter methods only
 * edit the TCreateParams they are given, so they have to run before the form's window is created.
 * The task-bar and style methods change the extended style of a window that exists already.
 */
#include "iShowWindowsACe.h"

#include "iInteractiveACe.h"
#include "iZRLScope.h"
#include "uAppContext.h"
#include "uLogs.h"
#include "uZvWaitWinManager.h"

namespace {

TZvCustomLog* WindowsInfo() { return ZvLogByName(u"WindowsInfo"); }

bool Visible(HWND h) { return h && IsWindowVisible(h); }

HWND AppHandle() { return Application()->Handle(); }

// Keeps the size, stacking order and activation of the window. Centred on a rectangle of its own
// size, a window lands exactly on that rectangle.
void CenterOn(HWND h, const TRect& ARect) {
  TRect r;
  GetWindowRect(h, r);
  SetWindowPos(h, 0, ARect.Left + (ARect.Width() - r.Width()) / 2, ARect.Top + (ARect.Height() - r.Height()) / 2, 0,
               0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

}  // namespace

// The owner is the window asked for, else the active one, else the application window; the
// top-most marker gives 0. The without-popup marker passes through the choice as if it were a
// window and is turned into 0 only just before the box is shown.
int CFxShowWindows::MessageBox(const UnicodeString& AText, const UnicodeString& ACaption, uint32_t AFlags,
                               HWND APopupWnd) {
  CFxLog::Log(WindowsInfo(), llEnter, u"CFxShowWindows.MessageBox");
  HWND active = ActiveFormHandle();
  CFxLog::Log(WindowsInfo(), llDebug, u"ShowWindows.MessageBox: ActiveWindow - %d", {static_cast<int64_t>(active)});
  HWND owner;
  if (APopupWnd == ZvParentWndTopMost)
    owner = 0;
  else if (APopupWnd)
    owner = APopupWnd;
  else if (active)
    owner = active;
  else
    owner = AppHandle();
  CFxLog::Log(WindowsInfo(), llDebug, u"ShowWindows.MessageBox: TaskActiveWindow - %d", {static_cast<int64_t>(owner)});
  // Asked before any window is moved or disabled, so an exception from this check leaves nothing
  // to put back.
  if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext()))
    interactive->CheckCanShowWindow(ACaption + u" " + AText, nullptr);

  // The system box shows on the application window's monitor: bring that
  // window to the active window's monitor for the time of the box.
  HWND app = AppHandle();
  // Filled only when the application window is moved, and read only when moved is true.
  TRect appRect;
  bool moved = false;
  if (active && Screen()->MonitorFromWindow(active) != Screen()->MonitorFromWindow(app)) {
    GetWindowRect(app, appRect);
    CenterOn(app, Screen()->MonitorFromWindow(active)->BoundsRect);
    moved = true;
  }
  // Holds only the windows disabled here. One that was disabled before the box is not listed and
  // so stays disabled afterwards.
  std::vector<HWND> disabled;
  for (HWND h : ZvTopLevelWindows())
    if (h != active && h != app && IsWindowVisible(h) && IsWindowEnabled(h)) {
      EnableWindow(h, false);
      disabled.push_back(h);
    }
  HWND focus = GetFocus();
  uint32_t flags = AFlags;
  if (Application()->UseRightToLeftReading()) flags |= MB_RTLREADING;
  // Without a popup the box has no owner but is not top-most; only the
  // asked-for top-most box (and one with nothing to own it) stays on top.
  bool withoutPopup = owner == ZvParentWndWithoutPopup;
  // The marker is not a real window handle and must not reach MessageBoxW.
  if (withoutPopup) owner = 0;
  if (owner == 0 && !withoutPopup) flags |= MB_TOPMOST;
  // Windows are enabled before activation and focus return, because a disabled window cannot take
  // the focus. The IsWindow tests cover windows destroyed while the box was open. Centring on
  // appRect gives the application window its old place, as its size was not changed.
  auto restore = [&] {
    if (moved) CenterOn(app, appRect);
    for (HWND h : disabled) EnableWindow(h, true);
    if (active && IsWindow(active)) SetActiveWindow(active);
    if (focus && IsWindow(focus)) ::SetFocus(focus);
    CFxLog::Log(WindowsInfo(), llLeave, u"CFxShowWindows.MessageBox");
  };
  int result;
  {
    // Runs restore when the block is left, also by an exception, so the other windows do not stay
    // disabled.
    TZvScopeExit atEnd([&] { restore(); });
    result = MessageBoxW(owner, AText, ACaption, flags);
  }
  return result;
}

HWND CFxShowWindows::ActiveWindowHandle() {
  for (HWND h = GetActiveWindow(); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h)) return h;
  return 0;
}

void CFxShowWindows::CreateModalFormParams(TCustomForm*, TCreateParams&) {}

// A form without the interface, or with its flag off, keeps its parameters. The flag is set by the
// modal routine in iZCLDialogs.cpp before each show, so a window created earlier does not see the
// new value here.
void CFxShowWindows::CreateModalFormParamsWithoutPopupForm(TCustomForm* AForm, TCreateParams& AParams) {
  auto* f = dynamic_cast<IZvShowWithoutPopupForm*>(AForm);
  if (f && f->GetWithoutPopupForm()) AParams.WndParent = GetDesktopWindow();
}

void CFxShowWindows::CreateModalFormTopMostForm(TCustomForm* AForm, TCreateParams& AParams) {
  auto* f = dynamic_cast<IZvShowTopMostForm*>(AForm);
  if (f && f->GetTopMostForm()) {
    AParams.WndParent = GetDesktopWindow();
    AParams.ExStyle |= WS_EX_TOPMOST;
  }
}

// An application window that is not a tool window gets its own task-bar button, and with the
// desktop as parent it does not depend on another window of the program.
void CFxShowWindows::CreatePopupFormParams(TCustomForm*, TCreateParams& AParams) {
  AParams.ExStyle = (AParams.ExStyle | WS_EX_APPWINDOW) & ~static_cast<uint32_t>(WS_EX_TOOLWINDOW);
  AParams.WndParent = GetDesktopWindow();
}

void CFxShowWindows::CreateRuntimePopupFormParams(TCustomForm* AForm, TCreateParams& AParams) {
  CreatePopupFormParams(AForm, AParams);
  // The main form's popup children are the forms it owns as popup parent.
  if (Application()->MainForm() && AForm->PopupParent() == Application()->MainForm()) AForm->SetPopupParent(nullptr);
}

// Leaves the parent as it is; the form gets no forced task-bar button and a click does not
// activate it.
void CFxShowWindows::CreateTestingPopupFormParams(TCustomForm*, TCreateParams& AParams) {
  AParams.ExStyle = (AParams.ExStyle & ~static_cast<uint32_t>(WS_EX_APPWINDOW)) | WS_EX_NOACTIVATE;
}

// Tries three sources in order: the application's event, the thread's active window, then a
// visible window owned by the application window. A hidden window counts as no answer and lets the
// next source try. Returns 0 when none has one.
HWND CFxShowWindows::ActiveFormHandle() {
  TZvCustomLog* log = WindowsInfo();
  CFxLog::Log(log, llEnter, u"CFxShowWindows.ActiveFormHandle");
  const UnicodeString name = u"CFxShowWindows.ActiveFormHandle";
  HWND h = 0;
  if (Application()->OnGetActiveFormHandle) {
    h = Application()->OnGetActiveFormHandle();
    CFxLog::Log(log, llDebug, u"%s - event - %d", {name, static_cast<int64_t>(h)});
    if (!Visible(h)) h = 0;
  }
  if (!h) {
    h = GetActiveWindow();
    CFxLog::Log(log, llDebug, u"%s - GetActiveWindow - %d", {name, static_cast<int64_t>(h)});
    if (!Visible(h)) h = 0;
  }
  if (!h) {
    // The last active popup of the application window: its newest visible
    // owned window.
    HWND app = AppHandle();
    for (HWND w : ZvTopLevelWindows())
      if (GetWindow(w, GW_OWNER) == app && IsWindowVisible(w)) {
        h = w;
        break;
      }
    CFxLog::Log(log, llDebug, u"%s - GetLastActivePopup - %d", {name, static_cast<int64_t>(h)});
    if (!Visible(h) || h == app) h = 0;
  }
  CFxLog::Log(log, llLeave, u"CFxShowWindows.ActiveFormHandle");
  return h;
}

// Null when there is no active window, or when the window found does not belong to a form.
TCustomForm* CFxShowWindows::ActiveForm() {
  return dynamic_cast<TCustomForm*>(TWinControl::FindControl(ActiveFormHandle()));
}

void CFxShowWindows::ShowWindowOnTaskBar(HWND AHandle) {
  uint32_t ex = static_cast<uint32_t>(GetWindowLongPtrW(AHandle, GWL_EXSTYLE));
  SetWindowLongPtrW(AHandle, GWL_EXSTYLE, (ex & ~static_cast<uint32_t>(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW);
}

void CFxShowWindows::ShowAppOnTaskBar(HWND AHandle) { ShowWindowOnTaskBar(AHandle); }

void CFxShowWindows::HideAppOnTaskBar(HWND AHandle) {
  uint32_t ex = static_cast<uint32_t>(GetWindowLongPtrW(AHandle, GWL_EXSTYLE));
  SetWindowLongPtrW(AHandle, GWL_EXSTYLE, ex & ~static_cast<uint32_t>(WS_EX_APPWINDOW));
  // The frame-changed flag makes the system apply the style just written; the window is also
  // hidden, without being moved, resized or activated.
  SetWindowPos(AHandle, 0, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void CFxShowWindows::SetWindowText(HWND AHandle, const UnicodeString& AText) { SetWindowTextW(AHandle, AText); }

void CFxShowWindows::InitializeApplicationHandle(HWND AHandle) { ShowWindowOnTaskBar(AHandle); }

// Calls come in pairs: each true needs a later false on the same thread, also after a failure, or
// the wait window stays suspended. The window handle is not used.
void CFxShowWindows::MessageBoxHandler(HWND, bool ABefore) {
  if (ABefore)
    ZvWaitWinManager().Break();
  else
    ZvWaitWinManager().UnBreak();
}

void CFxShowWindows::ModalDialogHandler(HWND APopupWnd, bool ABefore) { MessageBoxHandler(APopupWnd, ABefore); }

uint32_t CFxShowWindows::GetAppExtStyle() {
  return static_cast<uint32_t>(GetWindowLongPtrW(AppHandle(), GWL_EXSTYLE));
}

// Writes only a style that differs, so putting back an unchanged style does not touch the window.
void CFxShowWindows::SetAppExtStyle(uint32_t AExtStyle) {
  if (GetAppExtStyle() != AExtStyle) SetWindowLongPtrW(AppHandle(), GWL_EXSTYLE, AExtStyle);
}
