#include "uZCLFormStyleHook.h"

#include <cmath>

#include "Menus.h"
#include "VclGraphics.h"
#include "iDPIScaling.h"
#include "uHelperTFormStyleHook.h"
#include "uZCLForm.h"
#include "uZCLHookRegistry.h"

TZCLFormStyleHook::TZCLFormStyleHook(TControl* AControl) : TFormStyleHook(AControl) {
  // A form with a main menu gets its bar's painter.
  if (TCustomForm* f = Form(); f && f->Menu())
    TFormStyleHookHelper::SetMainMenuBarHook(this, std::make_unique<TZvMainMenuBarHook>(this));
}

TZCLFormStyleHook::~TZCLFormStyleHook() { FreeMainMenuBarHook(); }

void TZCLFormStyleHook::FreeMainMenuBarHook() { TFormStyleHookHelper::FreeMainMenuBarHook(this); }

void TZCLFormStyleHook::InvalidateNC() {
  if (auto* w = dynamic_cast<TWinControl*>(Control()); w && w->HandleAllocated())
    RedrawWindow(w->Handle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

TRect TZCLFormStyleHook::GetBorderSize() const {
  TCustomForm* f = Form();
  if (!f || f->BorderStyle() == TFormBorderStyle::bsNone || TStyleManager::StylesOff()) return TRect{};
  // The style's element sizes: the caption at the form's PPI, the frames
  // as they are.
  const int ppi = f->PixelsPerInch() > 0 ? f->PixelsPerInch() : 96;
  const int screenPpi = Screen()->PixelsPerInch() > 0 ? Screen()->PixelsPerInch() : 96;
  TRect r = TFormStyleHook::GetBorderSize();
  r.Top = MulDiv(r.Top, ppi, 96);
  // The computation places the caption: the platform hook's offsets start at 0.
  auto* self = const_cast<TZCLFormStyleHook*>(this);
  self->SetXOffset(0);
  self->SetYOffset(0);
  // Only a maximized window has frame parts the system keeps off-screen
  // (a window minimized to be restored maximized does not occur here).
  const bool maximized = f->WindowState() == wsMaximized;
  if (f->ComponentState().Contains(csDesigning) || !maximized) return r;
  int caption = kCaptionHeight, h, v;
  TFormBorderStyle b = f->BorderStyle();
  if (kGuiMajorVersion > 5 && !TStyleManager::StylesOff()) {
    h = static_cast<int>(std::round(ppi * 5.0 / screenPpi + 0.01)) + 3;
    v = h;
    caption = MulDiv(caption, ppi, screenPpi);
  } else if (b == bsSizeable || b == bsSizeToolWin) {
    h = v = kSizeableFrame;
  } else {
    h = v = kDialogFrame;
  }
  r.Left = std::max(r.Left, h);
  r.Right = std::max(r.Right, h);
  r.Bottom = std::max(r.Bottom, v);
  if (f->FormStyle() == fsMDIChild) r.Top = v + caption;
  int old = r.Top;
  r.Top += v - 1;
  self->SetYOffset(std::max(0, r.Top - old));
  self->SetXOffset(h);
  return r;
}

void TZCLFormStyleHook::PaintNC(TZvCanvas* ACanvas) {
  auto* form = dynamic_cast<TZCLForm*>(Form());
  if (!ACanvas || !form || !form->SuppressIconAndTitle() || TStyleManager::StylesOff() ||
      !TStyleManager::IsCustomStyleActive()) {
    TFormStyleHook::PaintNC(ACanvas);
    return;
  }
  const int caption = GetBorderSize().Top;
  const int width = Width();
  if (width <= 0 || caption <= 0) {
    TFormStyleHook::PaintNC(ACanvas);
    return;
  }
  TBitmap bitmap(width, caption);
  TFormStyleHook::PaintNC(bitmap.Canvas().Target());
  // The caption's own colour covers the title and the icon.
  TColor back = bitmap.Pixel(CFxDPIScaling::Scale(7), CFxDPIScaling::Scale(7));
  bitmap.Canvas().Brush.SetColor(back);
  bitmap.Canvas().Pen.SetColor(back);
  for (TRect r : {CaptionRect(), SysMenuButtonRect()})
    if (!r.IsEmpty()) bitmap.Canvas().FillRect(r);
  TCanvas target(ACanvas);
  target.Draw(0, 0, bitmap);
  target.Brush.SetColor(back);
  const int h = Height();
  target.FillRect(Rect(0, 0, 6, h));
  target.FillRect(Rect(width - 6, 0, width, h));
  target.FillRect(Rect(0, h - 6, width, h));
}

void TZCLFormStyleHook::WndProc(TMessage& Message) {
  TCustomForm* f = Form();
  switch (Message.Msg) {
    case CM_DIALOGCHAR:
      // Only Alt combinations (the context bit of the key data) are accelerators.
      if (Message.LParam & (LPARAM(1) << 29)) {
        ++fDialogChars;
        TFormStyleHook::WndProc(Message);
      }
      return;
    case WM_NCCALCSIZE:
      if (!f || f->FormStyle() == fsMDIChild || !f->Menu() || !f->Menu()->Items() ||
          f->Menu()->Items()->Count() == 0)
        FreeMainMenuBarHook();
      break;
    case WM_SETTEXT:
      CallDefaultProc(Message);
      if (!f || !f->FormState().Contains(fsShowing)) InvalidateNC();
      SetHandled(true);
      return;
    case CM_TEXTCHANGED:
      // The caption set through the control (our window manager stores a
      // window's text without sending WM_SETTEXT).
      if (!f || !f->FormState().Contains(fsShowing)) InvalidateNC();
      break;
    case WM_SIZE:
      // An iconic window of an application without a main form keeps its frame.
      if (f && f->WindowState() == wsMinimized && !Application()->MainForm()) return;
      break;
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
      if (f && f->WindowState() == wsNormal) InvalidateNC(), SetHandled(false);
      break;
    case WM_SYSCOMMAND:
    case WM_NCLBUTTONDOWN:
      if (f && f->WindowState() == wsMaximized) InvalidateNC(), SetHandled(false);
      break;
  }
  TFormStyleHook::WndProc(Message);
}

namespace {
int gFormHookStarts = 0;
}

void uZCLFormStyleHookInitialization() {
  if (gFormHookStarts++ > 0) return;
  ZvRegisterHookClass<TZCLFormStyleHook>(u"TZCLFormStyleHook");
}

void uZCLFormStyleHookFinalization() {
  if (gFormHookStarts > 0) --gFormHookStarts;
}
