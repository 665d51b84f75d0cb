// The timer component: OnTimer every Interval milliseconds of the platform
// clock, through a window timer of its own hidden window (so it runs only
// while its thread handles messages).
#pragma once

#include "Controls.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool AValue);
  UINT Interval() const { return fInterval; }
  void SetInterval(UINT AValue);
  TNotifyEvent OnTimer;

 private:
  static LRESULT WndProc(HWND, UINT, WPARAM, LPARAM);
  void Update();
  HWND fWindow = 0;
  bool fEnabled = true;
  UINT fInterval = 1000;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
