#include "uVclButtonStyleHook.h"

#include "Clock.h"
#include "StdCtrls.h"
#include "StyleHookPaint.h"
#include "iZRLScope.h"

namespace {

// One channel of each colour: A of 256 parts AFrom's, the rest ATo's.
uint32_t Mix(uint32_t AFrom, uint32_t ATo, uint32_t AToParts) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t f = (AFrom >> shift) & 0xFF, t = (ATo >> shift) & 0xFF;
    out |= ((f * (256 - AToParts) + t * AToParts) >> 8) << shift;
  }
  return out;
}

}  // namespace

TVclButtonStyleHook::~TVclButtonStyleHook() {
  if (fTimerWnd) KillTimer(fTimerWnd, FadeTimer);
}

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
      StopFade();
      Control()->Invalidate();
      break;
    case WM_TIMER:
      if (Message.WParam != FadeTimer) break;
      if (!fFadeFrom || PlatformTickCount64() - fFadeStart >= FadeDuration) StopFade();
      Control()->Invalidate();
      SetHandled(true);
      break;
    default: break;
  }
}

void TVclButtonStyleHook::SetPressed(bool AValue) {
  if (fPressed == AValue) return;
  StopFade();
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

void TVclButtonStyleHook::StartFade(bool AWasInControl) {
  TControl* c = Control();
  auto* w = dynamic_cast<TWinControl*>(c);
  TCustomStyleServices* style = StyleServices();
  if (w && w->HandleAllocated() && w->Showing() && style->Enabled() && !style->IsSystemStyle() && !fPressed &&
      c->Width() > 0 && c->Height() > 0) {
    // What is on the screen now, a fade under way included.
    auto from = std::make_unique<TZvCanvas>(c->Width(), c->Height());
    bool inControl = fMouseInControl;
    fMouseInControl = AWasInControl;
    PaintTo(from.get());
    fMouseInControl = inControl;
    fFadeFrom = std::move(from);
    fFadeStart = PlatformTickCount64();
    if (!fTimerWnd) {
      fTimerWnd = w->Handle();
      SetTimer(fTimerWnd, FadeTimer, FadeStep);
    }
  }
  c->Invalidate();
}

void TVclButtonStyleHook::StopFade() {
  fFadeFrom.reset();
  if (fTimerWnd) KillTimer(fTimerWnd, FadeTimer);
  fTimerWnd = 0;
}

void TVclButtonStyleHook::PaintTo(TZvCanvas* ACanvas) {
  if (fFadeFrom && (PlatformTickCount64() - fFadeStart >= FadeDuration || fFadeFrom->Width() != Control()->Width() ||
                    fFadeFrom->Height() != Control()->Height()))
    StopFade();
  // A vector page (printing) takes the present state alone.
  if (fFadeFrom && !ACanvas->Vector()) {
    PaintFading(ACanvas);
    return;
  }
  PaintBackground(ACanvas);
  Paint(ACanvas);
}

void TVclButtonStyleHook::PaintFading(TZvCanvas* ACanvas) {
  int w = fFadeFrom->Width(), h = fFadeFrom->Height();
  TZvCanvas now(w, h);
  now.SetFont(ACanvas->Font());
  PaintBackground(&now);
  Paint(&now);
  auto toParts = static_cast<uint32_t>((PlatformTickCount64() - fFadeStart) * 256 / FadeDuration);
  TPoint origin = ACanvas->Origin();
  TRect clip = ACanvas->SurfaceClip();
  for (int y = 0; y < h; ++y) {
    int sy = origin.Y + y;
    if (sy < clip.Top || sy >= clip.Bottom) continue;
    uint32_t* target = ACanvas->PixelRow(sy);
    const uint32_t* from = fFadeFrom->PixelRow(y);
    const uint32_t* to = now.PixelRow(y);
    for (int x = 0; x < w; ++x) {
      int sx = origin.X + x;
      if (sx >= clip.Left && sx < clip.Right) target[sx] = Mix(from[x], to[x], toParts);
    }
  }
  ACanvas->MarkDirty();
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
