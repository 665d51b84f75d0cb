// The framework's group box: under a custom style its caption is painted
// in the framework's condensed look and the style manager's colours, 10
// pixels from the edge, with the frame interrupted 5 pixels either side.
#pragma once

#include "StdCtrls.h"
#include "Styles.h"

class TZCLCustGroupBox : public TCustomGroupBox {
 public:
  using TCustomGroupBox::TCustomGroupBox;
  void SetName(const UnicodeString& NewName) override;
  bool IsCaptionStored();
};

class TZCLGroupBox : public TZCLCustGroupBox {
 public:
  using TZCLCustGroupBox::TZCLCustGroupBox;
};

class TZCLGroupBoxStyleHook : public TGroupBoxStyleHook {
 public:
  using TGroupBoxStyleHook::TGroupBoxStyleHook;
  // (10, 0)-(10 + text width, text height); right to left 10 pixels from
  // the right edge. An empty caption has no width and the height of "Wy".
  TRect GetCaptionRect(HDC ACanvas) override;
  // (0, text height div 2 + 1)-(width, height).
  TRect GetBoxRect(HDC ACanvas);
  // The part of the frame the caption interrupts (empty for an empty
  // caption).
  TRect FrameGapRect(HDC ACanvas);

 protected:
  void Paint(HDC ACanvas) override;
  void PaintBackground(HDC ACanvas) override { TGroupBoxStyleHook::PaintBackground(ACanvas); }
};

void uZCLGroupBoxInitialization();
void uZCLGroupBoxFinalization();
