// A custom style for tests and benchmarks: every element filled in one
// colour, texts through the canvas, fixed style and font colours.
#pragma once

#include "Themes.h"

class TTestStyle : public TCustomStyleServices {
 public:
  UnicodeString StyleName = u"Test";
  UnicodeString Name() const override { return StyleName; }
  TColor GetStyleColor(TStyleColor) const override { return 0x102030; }
  TColor GetStyleFontColor(TStyleFont) const override { return 0x405060; }

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails&, const TRect& R, const TRect*, int) override {
    DC->SetBrushColor(0x00FF00);
    DC->FillRect(R);
    return true;
  }
  bool DoDrawText(HDC DC, const TThemedElementDetails&, StringView S, TRect& R, TTextFormat F,
                  const TStyleTextOptions&, int) override {
    DC->DrawText(S, R, TextFormatFlags(F));
    return true;
  }
};

// The test style with a focus rectangle of its own: a solid red frame.
class TTestFocusStyle : public TTestStyle {
 protected:
  bool DoDrawFocusRect(HDC DC, const TRect& R) override {
    DC->SetPenColor(clRed);
    DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}, {R.Left, R.Top}});
    return true;
  }
};
