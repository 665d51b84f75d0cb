/*
 * Draws the balloon's outline and its buttons, whose look follows the control type, the caption
 * and a hover flag. Dispatch sets that flag when the mouse enters or leaves, and Paint picks the
 * font by it. With auto height on, a new caption is measured and the button resized before it is
 * painted again.
 */
#include "uZALOffice97Balloon.h"

#include "Canvas.h"

TZvOffice97Balloon::TZvOffice97Balloon(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetColor(clZvBalloonBack);
}

void TZvOffice97Balloon::PaintWindow(HDC ADC) {
  TForm::PaintWindow(ADC);
  // The balloon's outline: a dark frame with its corners cut.
  int w = Width(), h = Height();
  ADC->SetPenColor(clGray);
  // Each corner is cut by a 3-pixel diagonal; w - 1 and h - 1 are the last pixels inside, and the
  // first point is repeated to close the line.
  ADC->Polyline({{3, 0}, {w - 4, 0}, {w - 1, 3}, {w - 1, h - 4}, {w - 4, h - 1}, {3, h - 1}, {0, h - 4}, {0, 3}, {3, 0}});
}

TZvOffice97Button::TZvOffice97Button(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 86, 23);
  fHoverFont = Font();
}

void TZvOffice97Button::SetControlType(int AValue) {
  fControlType = AValue;
  Invalidate();
}

void TZvOffice97Button::SetAutoHeight(bool AValue) {
  fAutoHeight = AValue;
  AdjustHeight();
}

void TZvOffice97Button::SetHoverFont(const TFont& AValue) {
  fHoverFont = AValue;
  Invalidate();
}

void TZvOffice97Button::SetText(const UnicodeString& AValue) {
  TGraphicControl::SetText(AValue);
  // Follows the inherited call, since the measuring reads the new caption.
  AdjustHeight();
  Invalidate();
}

void TZvOffice97Button::AdjustHeight() {
  if (!fAutoHeight) return;
  TZvCanvas measure(1, 1);
  measure.SetFont(ZvCanvasFont(Font()));
  // Paint insets the text by 14 on the left; 2 more are kept free here, so a width of 86 wraps at
  // 70.
  TRect r = Rect(0, 0, Width() - 16, 0);
  measure.DrawText(Caption(), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // Two pixels above the text, where Paint starts it, and two below: 26 becomes 30.
  int h = r.Height() + 4;
  if (h != Height()) SetBounds(Left(), Top(), Width(), h);
}

void TZvOffice97Button::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  const TFont& font = fHovered ? fHoverFont : Font();
  c->SetFont(ZvCanvasFont(font));
  c->SetTextColor(ColorToRGB(font.Color()));
  int w = Width(), h = Height();
  int mid = 8;
  TColor mark = ColorToRGB(clNavy);
  if (fControlType == ctTopic) {
    // A small round bullet before the topic.
    c->SetBrushColor(mark);
    // With mid = 8 the three overlapping rectangles fill a 6 by 6 dot, x 2 to 8 and y 5 to 11,
    // without its corners.
    c->FillRect(Rect(3, mid - 2, 7, mid + 2));
    c->FillRect(Rect(4, mid - 3, 6, mid + 3));
    c->FillRect(Rect(2, mid - 1, 8, mid + 1));
  } else if (fControlType == ctPrevious || fControlType == ctNext) {
    // A triangle pointing up to the previous page or down to the next.
    c->SetPenColor(mark);
    // The lines widen from 5..6 to 2..9. For the previous page y runs from 6 down to 9, so the tip
    // is on top; for the next page it runs from 9 up to 6.
    for (int i = 0; i < 4; ++i) {
      int y = fControlType == ctPrevious ? mid - 2 + i : mid + 1 - i;
      c->Polyline({{5 - i, y}, {6 + i, y}});
    }
  } else {
    // A plain button, or an unknown type, draws its centred caption here and returns before the
    // inset caption below.
    c->SetBrushColor(ColorToRGB(Color()));
    c->FillRect(Rect(0, 0, w, h));
    c->SetPenColor(clGray);
    c->Polyline({{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
    TRect r = Rect(0, 0, w, h);
    c->DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  TRect r = Rect(14, 2, w, h);
  c->DrawText(Caption(), r, DT_WORDBREAK | DT_NOPREFIX);
}

void TZvOffice97Button::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    fHovered = Message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
  TGraphicControl::Dispatch(Message);
}
