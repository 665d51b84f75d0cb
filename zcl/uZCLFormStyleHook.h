// The framework's form hook under a custom style: a caption without icon
// and title for forms that ask for it, the borders of maximized windows
// covering the frame the system keeps off-screen, no menu bar for MDI
// children and forms without menu items, accelerators only with Alt, and
// a repainted frame where the platform's hook leaves stale pictures.
#pragma once

#include "Styles.h"

class TZCLFormStyleHook : public TFormStyleHook {
 public:
  explicit TZCLFormStyleHook(TControl* AControl);
  ~TZCLFormStyleHook() override;
  TRect GetBorderSize() const override;
  void PaintNC(TZvCanvas* ACanvas) override;
  void FreeMainMenuBarHook();
  // Alt-key dialog characters that reached the accelerator handling.
  int DialogChars() const { return fDialogChars; }
  // The major version of the GUI the border rules follow.
  static constexpr int kGuiMajorVersion = 10;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void InvalidateNC();
  int fDialogChars = 0;
};

void uZCLFormStyleHookInitialization();
void uZCLFormStyleHookFinalization();
