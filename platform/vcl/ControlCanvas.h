// A canvas bound to a control for measuring its texts: its font is the one
// every new font starts as (the layer's default), widths come from the
// text metrics in use (fixed in tests, shaped by pango in use).
#pragma once

#include "Canvas.h"

class TControl;

class TControlCanvas {
 public:
  TControlCanvas() = default;
  TControlCanvas(const TControlCanvas&) = delete;
  TControlCanvas& operator=(const TControlCanvas&) = delete;
  TControl* Control() const { return fControl; }
  void SetControl(TControl* AControl) { fControl = AControl; }
  int TextWidth(StringView AText) const { return ZvTextMetrics().TextWidth(Font, AText); }
  int TextHeight(StringView) const { return ZvTextMetrics().TextHeight(Font); }
  TFont Font;

 private:
  TControl* fControl = nullptr;
};
