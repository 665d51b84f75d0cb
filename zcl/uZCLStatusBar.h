// The component layer's status bar: a hint of its own for every panel
// (line i of Hints, "|" a line break), and no size grip while its form is
// maximized.
#pragma once

#include <memory>

#include "ComCtrls.h"
#include "Forms.h"
#include "Styles.h"
#include "StringList.h"

// The private message that switches the size grip (WParam: shown).
inline constexpr UINT ZCL_SETSIZEGRIP = 2943;

class TZCLCustStatusBar : public TStatusBar {
 public:
  explicit TZCLCustStatusBar(TComponent* AOwner);
  ~TZCLCustStatusBar() override;
  TStrings* Hints() const { return FHints.get(); }
  // Taken only when its text differs.
  void SetHints(TStrings* AValue);
  // The panel whose hint is current, -1 for none.
  int CurrentPanel() const { return FPrev; }
  // The panel under X: the first whose left edge is at most X and whose
  // right edge is at least X; past them all, the last.
  int PanelAt(int X);
  void Dispatch(TMessage& Message) override;

 protected:
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Resize() override;
  // The shown hint goes so that the new panel's shows.
  virtual void CancelShownHint() { Application()->CancelHint(); }

 private:
  std::unique_ptr<TStringList> FHints;
  int32_t FX = 0;
  int32_t FPrev = -1;
};

class TZCLStatusBar : public TZCLCustStatusBar {
 public:
  using TZCLCustStatusBar::TZCLCustStatusBar;
};

class TZCLStatusBarStyleHook : public TStatusBarStyleHook {
 public:
  using TStatusBarStyleHook::TStatusBarStyleHook;
};

void uZCLStatusBarInitialization();
void uZCLStatusBarFinalization();
