// Runs a procedure on a control with its painting and alignment switched
// off; nested runs for one control switch only once (the outermost run).
#pragma once

#include <functional>

#include "Controls.h"

ZRL_DECLARE_EXCEPTION(EZCLSetRedraw, Exception);
inline constexpr const char16_t* SZCLSetRedrawNotSupported = u"Windows zpráva WM_SETREDRAW není podporována.";

class CFxAntiFlicker {
 public:
  CFxAntiFlicker() = delete;
  // Redraw is switched off only for a control on a visible page, and only
  // while the client setting "AntiFlickerRedrawWindow" is on; switching it
  // on again repaints the control with its frame and children.
  static void Run(TWinControl* AControl, const std::function<void()>& AProc, bool AWithDisableRedraw = true,
                  bool AWithDisableAlign = true);
  // Some control of this thread is under treatment.
  static bool Active();
};

void iAntiFlickerInitialization();
void iAntiFlickerFinalization();
