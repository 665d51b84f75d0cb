#include "ExtCtrls.h"

LRESULT TTimer::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<TTimer*>(GetWindowLongPtrW(h, GWL_USERDATA));
    if (t && t->fEnabled && t->OnTimer) {
      try {
        t->OnTimer(t);
      } catch (...) {
        ApplicationHandleException(t);
      }
    }
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (!IsClassRegistered(u"TTimerWindow")) RegisterClassW(u"TTimerWindow", &TTimer::WndProc);
  fWindow = CreateWindowExW(0, u"TTimerWindow", u"", WS_POPUP, 0, 0, 0, 0, 0);
  SetWindowLongPtrW(fWindow, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  Update();
}

TTimer::~TTimer() {
  if (fWindow) {
    KillTimer(fWindow, 1);
    SetWindowLongPtrW(fWindow, GWL_USERDATA, 0);
    DestroyWindow(fWindow);
  }
}

void TTimer::Update() {
  if (!fWindow) return;
  KillTimer(fWindow, 1);
  if (fEnabled && fInterval > 0) SetTimer(fWindow, 1, fInterval);
}

void TTimer::SetEnabled(bool AValue) {
  if (fEnabled == AValue) return;
  fEnabled = AValue;
  Update();
}

void TTimer::SetInterval(UINT AValue) {
  if (fInterval == AValue) return;
  fInterval = AValue;
  Update();
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
