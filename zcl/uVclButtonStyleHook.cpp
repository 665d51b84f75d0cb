#include "uVclButtonStyleHook.h"

#include "StdCtrls.h"
#include "StyleHookPaint.h"
#include "iZRLScope.h"

void TVclButtonStyleHook::WndProc(TMessage& Message) {
  TMouseTrackControlStyleHook::WndProc(Message);
  auto* button = dynamic_cast<TButtonControl*>(Control());
  bool automaticDrag = button && button->DragMode() == dmAutomatic;
  switch (Message.Msg) {
    case WM_PAINT:
      PaintMessage();
      SetHandled(true);
      break;
    case WM_ERASEBKGND:
      Message.Result = 1;
      SetHandled(true);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (automaticDrag) break;
      fMouseDown = true;
      SetPressed(true);
      break;
    case WM_LBUTTONUP:
      if (automaticDrag) break;
      fMouseDown = false;
      SetPressed(false);
      break;
    case WM_MOUSEMOVE:
      if (fMouseDown) {
        auto* w = dynamic_cast<TWinControl*>(Control());
        TPoint p = Control()->ClientToScreen(
            TPoint{static_cast<int16_t>(Message.LParam & 0xFFFF), static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF)});
        bool over = w && WindowFromPoint(p) == w->Handle();
        fMouseInControl = over;
        SetPressed(over);
      }
      break;
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) SetPressed(true);
      break;
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE) SetPressed(false);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Control()->Invalidate();
      break;
    default: break;
  }
}

void TVclButtonStyleHook::SetPressed(bool AValue) {
  if (fPressed == AValue) return;
  fPressed = AValue;
  Control()->Invalidate();
}

bool TVclButtonStyleHook::ControlFocused() const {
  auto* w = dynamic_cast<TWinControl*>(Control());
  return w && w->HandleAllocated() && w->Focused();
}

void TVclButtonStyleHook::PaintMessage() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  ZvHookPaintMessage(w, [&](TZvCanvas* canvas) {
    // The face stays inside the button.
    TRect savedClip = canvas->SurfaceClip();
    canvas->IntersectClipRect(Rect(0, 0, w->Width(), w->Height()));
    TZvScopeExit atEnd([&] { canvas->SetSurfaceClip(savedClip); });
    PaintTo(canvas);
  });
}

void TVclButtonStyleHook::PaintTo(TZvCanvas* ACanvas) {
  PaintBackground(ACanvas);
  Paint(ACanvas);
}

void TVclButtonStyleHook::PaintBackground(TZvCanvas* ACanvas) {
  TWinControl* parent = Control()->Parent();
  TColor color = parent ? parent->Color() : Control()->Color();
  ACanvas->SetBrushColor(StyleServices()->GetSystemColor(color));
  ACanvas->FillRect(Rect(0, 0, Control()->Width(), Control()->Height()));
}

void TVclButtonStyleHook::DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails,
                                          const UnicodeString& AText, TRect& ARect, TTextFormat AFlags) {
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor =
      StyleServices()->GetStyleFontColor(Control()->Enabled() ? sfButtonTextNormal : sfButtonTextDisabled);
  ACanvas->SetFont(ZvCanvasFont(Control()->Font()));
  ACanvas->SetTextColor(options.TextColor);
  StyleServices()->DrawText(ACanvas, ADetails, AText, ARect, AFlags, options);
}
