// A desktop of the test's own for forms shown as a user meets them: the
// virtual display and the interactive scope under which a shown form
// starts the screen backend on it, and their end, which leaves the next
// test headless again.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "Forms.h"
#include "VirtualDisplay.h"
#include "ZvInteractive.h"
#include "ZvScreenBackend.h"

class TZvDesktopRun {
 public:
  // The display may not start: the caller's OLVAR_REQUIRE_DISPLAY(Display())
  // then skips or fails.
  void Begin() {
    ZvResetHeadless();
    fDisplay = std::make_unique<TZvVirtualDisplay>();
    if (fDisplay->Started()) fUser.emplace();
  }
  // After the test's forms are gone.
  void End() {
    ZvStopScreen();
    fUser.reset();
    fDisplay.reset();
    ZvResetHeadless();
  }
  TZvVirtualDisplay& Display() { return *fDisplay; }
  // Lets the events an input tool sent arrive and be handled.
  static void Settle(HWND AWindow, int AMilliseconds = 300) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
    while (std::chrono::steady_clock::now() < until)
      if (!Application()->ProcessOne()) ZvScreenWait(AWindow);
  }

 private:
  std::unique_ptr<TZvVirtualDisplay> fDisplay;
  std::optional<TZvInteractiveScope> fUser;
};
