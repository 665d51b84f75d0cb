// Hints: the small window that shows a control's hint under the mouse,
// and what the application asks before it shows one. The application's
// hint handling (HintMouseMessage, ActivateHint, CancelHint) runs on the
// platform clock through a timer: HintPause after the mouse comes to a
// control with a hint (HintShortPause while another hint was just shown),
// then HintHidePause until the hint goes again.
#pragma once

#include "Controls.h"

// What CM_HINTSHOW (lParam) and OnShowHint may change before a hint shows.
struct THintInfo {
  TControl* HintControl = nullptr;
  // The screen point of the window's top-left.
  TPoint HintPos;
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  // Client coordinates of HintControl: leaving this rectangle ends the hint.
  TRect CursorRect;
  TPoint CursorPos;
  // Milliseconds the hint stays (0: until the mouse leaves).
  int HideTimeout = 0;
  UnicodeString HintStr;
};

// A hint text's parts: the short one shows in the window, the long one is
// the application's Hint (status lines); "short|long".
UnicodeString GetShortHint(const UnicodeString& AHint);
UnicodeString GetLongHint(const UnicodeString& AHint);

// The hint window: a top-level window that never takes the activation,
// drawn as a framed box in its colour with the text word-wrapped in the
// screen's hint font.
class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* AOwner);
  // The box the text needs at most AMaxWidth wide, at (0, 0).
  virtual TRect CalcHintRect(int AMaxWidth, const UnicodeString& AHint);
  // Shows the text in the screen rectangle (moved inside the monitor's work
  // area).
  virtual void ActivateHint(TRect ARect, const UnicodeString& AHint);
  // Hides the window.
  void ReleaseHandle();
  bool Showing() const override { return fShowing; }
  void Paint() override;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  bool fShowing = false;
};
