// What the framework's form hook needs of the platform's: its published
// rectangles and offsets, and the main-menu bar hook the framework keeps
// beside it (made for a form with a main menu, freed on demand).
#pragma once

#include <memory>

#include "Styles.h"

// The painter of a form's main-menu bar under a style.
class TZvMainMenuBarHook {
 public:
  explicit TZvMainMenuBarHook(TFormStyleHook* AHook) : fHook(AHook) {}
  TFormStyleHook* FormHook() const { return fHook; }

 private:
  TFormStyleHook* fHook;
};

class TFormStyleHookHelper {
 public:
  TFormStyleHookHelper() = delete;
  static TZvMainMenuBarHook* MainMenuBarHook(const TFormStyleHook* AHook);
  // Takes the object (nullptr: none).
  static void SetMainMenuBarHook(const TFormStyleHook* AHook, std::unique_ptr<TZvMainMenuBarHook> AValue);
  // The field is emptied first, then the object freed.
  static void FreeMainMenuBarHook(const TFormStyleHook* AHook);
  static int Width(const TFormStyleHook* AHook) { return AHook->Width(); }
  static int YOffset(const TFormStyleHook* AHook) { return AHook->YOffset(); }
  static void SetYOffset(TFormStyleHook* AHook, int AValue) { AHook->SetYOffset(AValue); }
  static void SetXOffset(TFormStyleHook* AHook, int AValue) { AHook->SetXOffset(AValue); }
  static bool FormActive(const TFormStyleHook* AHook) { return AHook->FormActive(); }
  static TRect CaptionRect(const TFormStyleHook* AHook) { return AHook->CaptionRect(); }
  static TRect SysMenuButtonRect(const TFormStyleHook* AHook) { return AHook->SysMenuButtonRect(); }
};
