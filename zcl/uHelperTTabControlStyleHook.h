// What the platform's tab hook knows of the mouse and the page area, for
// the framework's painters.
#pragma once

#include "Styles.h"

class TTabControlStyleHookHelper {
 public:
  TTabControlStyleHookHelper() = delete;
  // The tab under the mouse; -1 off every tab.
  static int HotTabIndex(const TTabControlStyleHook* AHook) { return AHook->HotTabIndex(); }
  static bool MouseInControl(const TTabControlStyleHook* AHook) { return AHook->MouseInControl(); }
  static TRect DisplayRect(const TTabControlStyleHook* AHook) { return AHook->DisplayRect(); }
};
