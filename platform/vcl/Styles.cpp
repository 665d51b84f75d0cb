#include "Styles.h"

#include <string>

#include "Controls.h"

namespace {

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

void Frame(HDC DC, const TRect& R, TColor ATopLeft, TColor ABottomRight) {
  DC->SetPenColor(ColorToRGB(ATopLeft));
  DC->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
  DC->SetPenColor(ColorToRGB(ABottomRight));
  DC->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
}

}  // namespace

bool DrawFrameControl(HDC DC, const TRect& R, UINT AType, UINT AState) {
  ZvStyleDrawLogAdd("DrawFrameControl " + std::to_string(AType) + " " + std::to_string(AState) + " " + RectText(R));
  if (!DC) return false;
  bool inactive = AState & DFCS_INACTIVE;
  if (AType == DFC_BUTTON && !(AState & DFCS_BUTTONPUSH)) {
    // Check boxes and radio buttons: a sunken white box with the mark.
    DC->SetBrushColor(ColorToRGB(inactive || (AState & DFCS_PUSHED) ? clBtnFace : clWindow));
    DC->FillRect(R);
    Frame(DC, R, clBtnShadow, clBtnHighlight);
    if (AState & DFCS_CHECKED) {
      DC->SetBrushColor(ColorToRGB(inactive || (AState & DFCS_BUTTON3STATE) ? clGrayText : clWindowText));
      DC->FillRect(Rect(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3));
    }
    return true;
  }
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(R);
  if (AState & DFCS_PUSHED)
    Frame(DC, R, clBtnShadow, clBtnHighlight);
  else
    Frame(DC, R, clBtnHighlight, cl3DDkShadow);
  return true;
}

bool DrawEdge(HDC DC, TRect& R, UINT AEdge, UINT AFlags) {
  if (!DC) return false;
  int width = 0;
  if (AEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = AEdge & BDR_RAISEDOUTER;
    Frame(DC, R, raised ? clBtnHighlight : clBtnShadow, raised ? cl3DDkShadow : clBtnHighlight);
    ++width;
  }
  if (AEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = AEdge & BDR_RAISEDINNER;
    TRect in = Rect(R.Left + width, R.Top + width, R.Right - width, R.Bottom - width);
    Frame(DC, in, raised ? cl3DLight : cl3DDkShadow, raised ? clBtnShadow : cl3DLight);
    ++width;
  }
  if (AFlags & BF_ADJUST) {
    if (AFlags & BF_LEFT) R.Left += width;
    if (AFlags & BF_TOP) R.Top += width;
    if (AFlags & BF_RIGHT) R.Right -= width;
    if (AFlags & BF_BOTTOM) R.Bottom -= width;
  }
  return true;
}

void TMouseTrackControlStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      if (!fMouseInControl) {
        fMouseInControl = true;
        MouseEnter();
      }
      break;
    case CM_MOUSELEAVE:
      if (fMouseInControl) {
        fMouseInControl = false;
        MouseLeave();
      }
      break;
    default:
      break;
  }
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// Width of a window scroll bar.
constexpr int kEditHookScrollBarSize = 17;

void TEditStyleHook::WndProc(TMessage& Message) {
  TMouseTrackControlStyleHook::WndProc(Message);
  switch (Message.Msg) {
    case WM_NCPAINT:
      PaintOnTarget(&TEditStyleHook::PaintNC);
      Message.Result = 0;
      SetHandled(true);
      return;
    case WM_ERASEBKGND:
      PaintOnTarget(&TEditStyleHook::PaintBackground);
      Message.Result = 1;
      SetHandled(true);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
      Control()->Invalidate();
      return;
    default:
      return;
  }
}

void TEditStyleHook::MouseEnter() { Control()->Invalidate(); }
void TEditStyleHook::MouseLeave() { Control()->Invalidate(); }

TColor TEditStyleHook::BorderColor() const {
  auto* w = dynamic_cast<TWinControl*>(Control());
  bool focused = w && w->HandleAllocated() && GetFocus() == w->Handle();
  if (Control()->Enabled() && (focused || fMouseInControl)) return StyleServices()->GetSystemColor(clHighlight);
  return StyleServices()->GetStyleColor(scBorder);
}

TColor TEditStyleHook::BackgroundColor() const {
  return StyleServices()->GetStyleColor(Control()->Enabled() ? scEdit : scEditDisabled);
}

void TEditStyleHook::PaintOnTarget(void (TEditStyleHook::*APaint)(HDC)) {
  TZvCanvas* target = ZvPaintTarget();
  if (!target) return;
  TPoint saved = target->Origin(), at = Control()->ClientToScreen(TPoint{0, 0}), base = ZvPaintTargetOrigin();
  target->SetOrigin(at.X - base.X, at.Y - base.Y);
  try {
    (this->*APaint)(target);
  } catch (...) {
    target->SetOrigin(saved.X, saved.Y);
    throw;
  }
  target->SetOrigin(saved.X, saved.Y);
}

void TEditStyleHook::PaintBackground(HDC ACanvas) {
  ACanvas->SetBrushColor(BackgroundColor());
  ACanvas->FillRect(Rect(1, 1, Control()->Width() - 1, Control()->Height() - 1));
}

void TEditStyleHook::PaintNC(HDC ACanvas) {
  int w = Control()->Width(), h = Control()->Height();
  ACanvas->SetPenColor(BorderColor());
  ACanvas->Polyline({{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
}

void TMemoStyleHook::PaintNC(HDC ACanvas) {
  TEditStyleHook::PaintNC(ACanvas);
  auto* w = dynamic_cast<TWinControl*>(Control());
  if (!w || !w->HandleAllocated()) return;
  intptr_t style = GetWindowLongPtrW(w->Handle(), GWL_STYLE);
  int width = Control()->Width(), height = Control()->Height();
  ACanvas->SetBrushColor(StyleServices()->GetStyleColor(scPanel));
  if (style & WS_VSCROLL)
    ACanvas->FillRect(Rect(width - 1 - kEditHookScrollBarSize, 1, width - 1, height - 1));
  if (style & WS_HSCROLL)
    ACanvas->FillRect(Rect(1, height - 1 - kEditHookScrollBarSize, width - 1, height - 1));
}

void ZvRegisterEditStyleHooks(bool ARegister) {
  static const std::pair<const char16_t*, const char16_t*> kHooks[] = {
      {u"TEdit", u"TEditStyleHook"}, {u"TMaskEdit", u"TEditStyleHook"}, {u"TMemo", u"TMemoStyleHook"}};
  if (ARegister) {
    TStyleEngine::RegisterStyleHookClass(u"TEditStyleHook",
                                         [](TControl* c) { return std::make_unique<TEditStyleHook>(c); });
    TStyleEngine::RegisterStyleHookClass(u"TMemoStyleHook",
                                         [](TControl* c) { return std::make_unique<TMemoStyleHook>(c); });
    for (auto& [control, hook] : kHooks)
      if (!TStyleEngine::IsStyleHookRegistered(control, hook)) TStyleEngine::RegisterStyleHook(control, hook);
  } else {
    for (auto& [control, hook] : kHooks)
      if (TStyleEngine::IsStyleHookRegistered(control, hook)) TStyleEngine::UnRegisterStyleHook(control, hook);
    TStyleEngine::RegisterStyleHookClass(u"TEditStyleHook", nullptr);
    TStyleEngine::RegisterStyleHookClass(u"TMemoStyleHook", nullptr);
  }
}

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
