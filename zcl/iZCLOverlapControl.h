// Windows that reach over the border of the containers holding them (the
// page control's tab row): the container paints the strip between its
// edge and the window in the window's colour, and back in its own when
// the window moves or goes.
#pragma once

#include "Controls.h"

enum TZCLOverlappingDirection { odLeft = 0, odRight = 1, odTop = 2, odBottom = 3 };

// What a container tells its executor; rectangles in container-window
// coordinates unless said otherwise.
struct IZCLOverlappedControlInfo : public virtual IInterface {
  static constexpr TGUID IID{0xECA2A1C9, 0xA670, 0x40F4, {0xBA, 0x08, 0x63, 0xD4, 0x98, 0xBD, 0xED, 0x0C}};
  // The container window's top-left on the screen.
  virtual TPoint GetScreenPosition() = 0;
  // The strip between the container's edge on ASide and R.
  virtual TRect GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) = 0;
  virtual HWND GetHandle() = 0;
  virtual TRect GetWindowClientRect() = 0;
  // The colour a strip is restored in.
  virtual TColor GetBackgroundColor() = 0;
};

struct IZCLOverlappedControl : public virtual IInterface {
  static constexpr TGUID IID{0x673ECAAF, 0xBE31, 0x499C, {0x97, 0x88, 0x65, 0x3A, 0x40, 0xAD, 0x0D, 0xD8}};
  // ARect (screen) becomes the container's strip (screen); false when the
  // container is hidden or the strip would lie in its client area.
  virtual bool Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) = 0;
  virtual void ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) = 0;
  // Asks every registered window to register again (WM_ZV_OVERLAPREQUEST).
  virtual void NotifyOverlappers() = 0;
};

struct IZCLOverlapper : public virtual IInterface {
  static constexpr TGUID IID{0x9FE4654A, 0xD367, 0x4321, {0x8C, 0x23, 0x13, 0xD8, 0xE4, 0x5C, 0xF3, 0x1E}};
  virtual void OverlapParents(TControl* AControl, TZCLOverlappingDirection ASide, TColor AColor) = 0;
  virtual void ReleaseParents(TControl* AControl, TZCLOverlappingDirection ASide) = 0;
};
