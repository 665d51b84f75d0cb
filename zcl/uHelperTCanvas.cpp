#include "iZRLScope.h"
#include "uHelperTCanvas.h"

void TCanvasHelper::AngleTextOut(TCanvas* ACanvas, int AAngle, int AX, int AY, const UnicodeString& AText) {
  int saved = ACanvas->SaveDC();
  TBrushStyle brush = ACanvas->Brush.Style();
  TZvScopeExit atEnd([&] {
    ACanvas->Brush.SetStyle(brush);
    ACanvas->RestoreDC(saved);
  });
  ACanvas->Brush.SetStyle(bsClear);
  ACanvas->Font.SetOrientation(AAngle);
  ACanvas->TextOut(AX, AY, AText);
}

void TCanvasHelper::RotatedTextOut(TCanvas* ACanvas, int AX, int AY, int AAngle, const UnicodeString& AText) {
  // A font of its own: the canvas font is selected back afterwards, so its
  // orientation stays as it was.
  TFont previous = ACanvas->Font;
  TFontStyles style = ACanvas->Font.Style();
  ACanvas->Font.SetOrientation(AAngle);
  ACanvas->Font.SetStyle(style);
  TZvScopeExit atEnd([&] { ACanvas->Font = previous; });
  ACanvas->TextOut(AX, AY, AText);
}
