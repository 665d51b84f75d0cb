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
