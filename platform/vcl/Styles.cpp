#include "Styles.h"

#include <string>

#include <algorithm>
#include <cmath>
#include <optional>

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

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// ---------------------------------------------------------------------------
// The scrolling hook

namespace {

int BarOfHit(WPARAM AHit) { return AHit == HTVSCROLL ? SB_VERT : AHit == HTHSCROLL ? SB_HORZ : -1; }
bool InRect(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }
WPARAM ScrollWParam(UINT ACode, int APos) {
  return (ACode & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(APos)) << 16);
}

}  // namespace

TScrollingStyleHook::TScrollingStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {}

HWND TScrollingStyleHook::Handle() const {
  auto* w = dynamic_cast<TWinControl*>(Control());
  return w && w->HandleAllocated() ? w->Handle() : 0;
}

TRect TScrollingStyleHook::HorzScrollRect() { return ZvScrollBarParts(Handle(), SB_HORZ).Bar; }
TRect TScrollingStyleHook::VertScrollRect() { return ZvScrollBarParts(Handle(), SB_VERT).Bar; }
TRect TScrollingStyleHook::HorzUpButtonRect() { return ZvScrollBarParts(Handle(), SB_HORZ).Arrow1; }
TRect TScrollingStyleHook::HorzDownButtonRect() { return ZvScrollBarParts(Handle(), SB_HORZ).Arrow2; }
TRect TScrollingStyleHook::VertUpButtonRect() { return ZvScrollBarParts(Handle(), SB_VERT).Arrow1; }
TRect TScrollingStyleHook::VertDownButtonRect() { return ZvScrollBarParts(Handle(), SB_VERT).Arrow2; }
TRect TScrollingStyleHook::HorzTrackRect() { return ZvScrollBarParts(Handle(), SB_HORZ).Track; }
TRect TScrollingStyleHook::VertTrackRect() { return ZvScrollBarParts(Handle(), SB_VERT).Track; }
TRect TScrollingStyleHook::HorzSliderRect() { return SliderRect(SB_HORZ); }
TRect TScrollingStyleHook::VertSliderRect() { return SliderRect(SB_VERT); }

// The thumb; while dragged, where ScrollPos puts it.
TRect TScrollingStyleHook::SliderRect(int ABar) {
  TZvScrollBarParts P = ZvScrollBarParts(Handle(), ABar);
  if (P.Thumb.IsEmpty() || fPressBar != ABar || fPressPart != 3) return P.Thumb;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), ABar, si);
  int len = P.Vertical ? P.Thumb.Height() : P.Thumb.Width();
  int room = (P.Vertical ? P.Track.Height() : P.Track.Width()) - len;
  double span = static_cast<double>(si.nMax) - si.nMin + 1 - std::max<UINT>(si.nPage, 1);
  int off = span > 0 ? static_cast<int>((fScrollPos - si.nMin) * room / span + 0.5) : 0;
  return P.Vertical ? Rect(P.Thumb.Left, P.Track.Top + off, P.Thumb.Right, P.Track.Top + off + len)
                    : Rect(P.Track.Left + off, P.Thumb.Top, P.Track.Left + off + len, P.Thumb.Bottom);
}

TPoint TScrollingStyleHook::WindowPoint(const TMessage& Message, bool AScreen) {
  TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
  if (!AScreen) return p;  // client coordinates: the client origin is the window's
  TRect r;
  GetWindowRect(Handle(), r);
  return TPoint{p.X - r.Left, p.Y - r.Top};
}

void TScrollingStyleHook::OnWindowCanvas(const std::function<void(HDC)>& APaint) {
  HWND h = Handle();
  if (!h) return;
  TZvCanvas* target = ZvPaintTarget();
  std::optional<TZvRecordingCanvas> scratch;
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  TPoint saved = canvas->Origin();
  TRect screen;
  GetWindowRect(h, screen);
  TPoint base = target ? ZvPaintTargetOrigin() : TPoint{screen.Left, screen.Top};
  canvas->SetOrigin(screen.Left - base.X, screen.Top - base.Y);
  try {
    APaint(canvas);
  } catch (...) {
    canvas->SetOrigin(saved.X, saved.Y);
    throw;
  }
  canvas->SetOrigin(saved.X, saved.Y);
}

void TScrollingStyleHook::PaintNC(HDC) {
  DrawBorder();
  PaintScroll();
}

void TScrollingStyleHook::DrawBorder() {}

void TScrollingStyleHook::PaintScroll() {
  OnWindowCanvas([this](HDC DC) {
    DrawHorzScroll(DC);
    DrawVertScroll(DC);
  });
}

void TScrollingStyleHook::DrawHorzScroll(HDC DC) {
  TRect bar = HorzScrollRect();
  if (!DC || bar.Height() <= 0) return;
  TCustomStyleServices* s = StyleServices();
  s->DrawElement(DC, s->GetElementDetails(tsUpperTrackHorzNormal), HorzTrackRect());
  TRect thumb = HorzSliderRect();
  if (!thumb.IsEmpty()) s->DrawElement(DC, s->GetElementDetails(fHorzSliderState), thumb);
  s->DrawElement(DC, s->GetElementDetails(fHorzUpState), HorzUpButtonRect());
  s->DrawElement(DC, s->GetElementDetails(fHorzDownState), HorzDownButtonRect());
}

void TScrollingStyleHook::DrawVertScroll(HDC DC) {
  TRect bar = VertScrollRect();
  if (!DC || bar.Width() <= 0) return;
  TCustomStyleServices* s = StyleServices();
  s->DrawElement(DC, s->GetElementDetails(tsUpperTrackVertNormal), VertTrackRect());
  TRect thumb = VertSliderRect();
  if (!thumb.IsEmpty()) s->DrawElement(DC, s->GetElementDetails(fVertSliderState), thumb);
  s->DrawElement(DC, s->GetElementDetails(fVertUpState), VertUpButtonRect());
  s->DrawElement(DC, s->GetElementDetails(fVertDownState), VertDownButtonRect());
}

void TScrollingStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCPAINT:
      OnWindowCanvas([&](HDC DC) { PaintNC(DC); });
      SetHandled(true);
      return;
    case WM_ERASEBKGND:
      OnWindowCanvas([&](HDC DC) { PaintBackground(DC); });
      return;
    case WM_PAINT:
      CallDefaultProc(Message);
      OnWindowCanvas([&](HDC DC) { Paint(DC); });
      SetHandled(true);
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDown(Message); return;
    case WM_NCMOUSEMOVE: WMNCMouseMove(Message); return;
    case WM_MOUSEMOVE: WMMouseMove(Message); return;
    case WM_NCLBUTTONUP: WMNCLButtonUp(Message); return;
    case WM_LBUTTONUP: WMLButtonUp(Message); return;
    case WM_HSCROLL: WMHScroll(Message); return;
    case WM_VSCROLL: WMVScroll(Message); return;
    case CM_CHILDKEY: CMChildKey(Message); return;
    case CM_MOUSELEAVE:
      if (fPressBar < 0) UpdateHot(TPoint{-1, -1});
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (fPressBar >= 0 && GetCapture() != Handle()) EndPress();
      break;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

void TScrollingStyleHook::WMNCLButtonDown(TMessage& Message) {
  int bar = BarOfHit(Message.WParam);
  HWND h = Handle();
  if (bar < 0 || !h) return;
  TPoint p = WindowPoint(Message, true);
  TZvScrollBarParts P = ZvScrollBarParts(h, bar);
  SetHandled(true);
  if (!P.Enabled) return;
  bool v = bar == SB_VERT;
  int part = 0;
  UINT code = SB_ENDSCROLL;
  TRect thumb = SliderRect(bar);
  if (InRect(P.Arrow1, p)) {
    part = 1, code = SB_LINEUP;
    (v ? fVertUpState : fHorzUpState) = v ? tsArrowBtnUpPressed : tsArrowBtnLeftPressed;
  } else if (InRect(P.Arrow2, p)) {
    part = 5, code = SB_LINEDOWN;
    (v ? fVertDownState : fHorzDownState) = v ? tsArrowBtnDownPressed : tsArrowBtnRightPressed;
  } else if (thumb.IsEmpty()) {
    return;
  } else if (InRect(thumb, p)) {
    part = 3;
    (v ? fVertSliderState : fHorzSliderState) = v ? tsThumbBtnVertPressed : tsThumbBtnHorzPressed;
    fScrollPos = fDownPos = static_cast<float>(GetScrollPos(h, bar));
    fDownPoint = p;
  } else {
    part = (v ? p.Y < thumb.Top : p.X < thumb.Left) ? 2 : 4;
    code = part == 2 ? SB_PAGEUP : SB_PAGEDOWN;
  }
  fPressBar = bar, fPressPart = part;
  SetCapture(h);
  PaintScroll();
  if (part != 3) SendMessageW(h, v ? WM_VSCROLL : WM_HSCROLL, ScrollWParam(code, 0), 0);
}

void TScrollingStyleHook::Drag(TPoint AWindowPoint) {
  HWND h = Handle();
  TZvScrollBarParts P = ZvScrollBarParts(h, fPressBar);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(h, fPressBar, si);
  bool v = fPressBar == SB_VERT;
  TRect thumb = P.Thumb;
  int room = (v ? P.Track.Height() - thumb.Height() : P.Track.Width() - thumb.Width());
  if (room <= 0) return;
  int moved = v ? AWindowPoint.Y - fDownPoint.Y : AWindowPoint.X - fDownPoint.X;
  double span = static_cast<double>(si.nMax) - si.nMin + 1 - std::max<UINT>(si.nPage, 1);
  double pos = fDownPos + moved * span / room;
  pos = std::clamp(pos, static_cast<double>(si.nMin), static_cast<double>(si.nMin) + std::max(span, 0.0));
  if (static_cast<float>(pos) == fScrollPos) return;
  fScrollPos = static_cast<float>(pos);
  PaintScroll();
  SendMessageW(h, v ? WM_VSCROLL : WM_HSCROLL, ScrollWParam(SB_THUMBTRACK, static_cast<int>(std::lround(fScrollPos))), 0);
}

void TScrollingStyleHook::UpdateHot(TPoint p) {
  auto hot = [&](TThemedScrollBar& AState, const TRect& R, TThemedScrollBar ANormal) {
    TThemedScrollBar next = InRect(R, p) ? static_cast<TThemedScrollBar>(ANormal + 1) : ANormal;
    bool changed = AState != next;
    AState = next;
    return changed;
  };
  bool changed = hot(fVertUpState, VertUpButtonRect(), tsArrowBtnUpNormal);
  changed = hot(fVertDownState, VertDownButtonRect(), tsArrowBtnDownNormal) || changed;
  changed = hot(fHorzUpState, HorzUpButtonRect(), tsArrowBtnLeftNormal) || changed;
  changed = hot(fHorzDownState, HorzDownButtonRect(), tsArrowBtnRightNormal) || changed;
  changed = hot(fVertSliderState, VertSliderRect(), tsThumbBtnVertNormal) || changed;
  changed = hot(fHorzSliderState, HorzSliderRect(), tsThumbBtnHorzNormal) || changed;
  if (changed) PaintScroll();
}

void TScrollingStyleHook::WMNCMouseMove(TMessage& Message) {
  TPoint p = WindowPoint(Message, true);
  if (fPressBar >= 0) {
    if (fPressPart == 3) Drag(p);
    SetHandled(true);
    return;
  }
  UpdateHot(p);
}

void TScrollingStyleHook::WMMouseMove(TMessage& Message) {
  if (fPressBar < 0) {
    UpdateHot(WindowPoint(Message, false));  // over the client: nothing of the bars is hot
    return;
  }
  if (fPressPart == 3) Drag(WindowPoint(Message, false));
  SetHandled(true);
}

// The release ends the press: a dragged thumb asks for its last position
// first, then the scrolling ends.
void TScrollingStyleHook::EndPress() {
  HWND h = Handle();
  int bar = fPressBar, part = fPressPart;
  if (bar < 0) return;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  if (part == 3 && h) SendMessageW(h, msg, ScrollWParam(SB_THUMBPOSITION, static_cast<int>(std::lround(fScrollPos))), 0);
  fPressBar = -1, fPressPart = 0;
  fHorzSliderState = tsThumbBtnHorzNormal, fVertSliderState = tsThumbBtnVertNormal;
  fHorzUpState = tsArrowBtnLeftNormal, fHorzDownState = tsArrowBtnRightNormal;
  fVertUpState = tsArrowBtnUpNormal, fVertDownState = tsArrowBtnDownNormal;
  if (h && GetCapture() == h) ReleaseCapture();
  if (h) {
    SendMessageW(h, msg, ScrollWParam(SB_ENDSCROLL, 0), 0);
    PaintScroll();
  }
}

void TScrollingStyleHook::WMNCLButtonUp(TMessage& Message) {
  if (fPressBar < 0) return;
  EndPress();
  SetHandled(true);
}

void TScrollingStyleHook::WMLButtonUp(TMessage& Message) {
  if (fPressBar < 0) return;
  EndPress();
  SetHandled(true);
}

void TScrollingStyleHook::WMHScroll(TMessage& Message) {
  CallDefaultProc(Message);
  PaintScroll();
  SetHandled(true);
}

void TScrollingStyleHook::WMVScroll(TMessage& Message) {
  CallDefaultProc(Message);
  PaintScroll();
  SetHandled(true);
}

void TScrollingStyleHook::CMChildKey(TMessage&) {}

// ---------------------------------------------------------------------------
// The group-box and scroll-box hooks

TRect TGroupBoxStyleHook::GetCaptionRect(HDC) {
  TControl* c = Control();
  UnicodeString text;
  const UnicodeString& all = c->Caption();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != u'&') text += all[i];
    else if (i + 1 < all.size() && all[i + 1] == u'&') text += all[++i];  // "&&" is one "&"
  }
  int w = text.empty() ? 0 : ZvTextMetrics().TextWidth(c->Font(), text);
  return Rect(8, 0, 8 + w, ZvTextMetrics().TextHeight(c->Font()));
}

void TGroupBoxStyleHook::PaintBackground(HDC ACanvas) {
  TControl* c = Control();
  ACanvas->SetBrushColor(StyleServices()->GetStyleColor(scPanel));
  ACanvas->FillRect(Rect(0, 0, c->Width(), c->Height()));
}

void TGroupBoxStyleHook::DrawFrame(HDC ACanvas, const TRect& ABox) {
  TCustomStyleServices* s = StyleServices();
  s->DrawElement(ACanvas, s->GetElementDetails(Control()->Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled), ABox);
}

void TGroupBoxStyleHook::Paint(HDC ACanvas) {
  TControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  PaintBackground(ACanvas);
  TRect caption = GetCaptionRect(ACanvas);
  TRect box = Rect(0, caption.Height() / 2, c->Width(), c->Height());
  DrawFrame(ACanvas, box);
  if (caption.IsEmpty()) return;
  ACanvas->SetBrushColor(s->GetStyleColor(scPanel));
  ACanvas->FillRect(Rect(caption.Left - 2, caption.Top, caption.Right + 2, caption.Bottom));
  TStyleTextOptions o;
  o.Flags = stfTextColor;
  o.TextColor = s->GetStyleFontColor(c->Enabled() ? sfWindowTextNormal : sfButtonTextDisabled);
  s->DrawText(ACanvas, s->GetElementDetails(c->Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled), c->Caption(),
              caption, tfSingleLine | tfLeft, o);
}

void TScrollBoxStyleHook::PaintBackground(HDC ACanvas) {
  TControl* c = Control();
  ACanvas->SetBrushColor(StyleServices()->GetStyleColor(scWindow));
  ACanvas->FillRect(c->ClientRect());
}

void TScrollBoxStyleHook::DrawBorder() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  if (!w || !(GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  OnWindowCanvas([&](HDC DC) {
    DC->SetPenColor(StyleServices()->GetStyleColor(scBorder));
    TRect r = w->ClientRect();
    DC->Polyline({{0, 0}, {r.Right - 1, 0}, {r.Right - 1, r.Bottom - 1}, {0, r.Bottom - 1}, {0, 0}});
  });
}

bool BitBlt(HDC ADest, int X, int Y, int W, int H, HDC ASource, int XSrc, int YSrc, uint32_t ARop) {
  if (!ADest || !ASource || ARop != SRCCOPY || W < 0 || H < 0) return false;
  TPoint so = ASource->Origin(), dO = ADest->Origin();
  for (int y = 0; y < H; ++y) {
    int sy = so.Y + YSrc + y, dy = dO.Y + Y + y;
    uint32_t* src = ASource->PixelRow(sy);
    uint32_t* dst = ADest->PixelRow(dy);
    if (!src || !dst) continue;
    for (int x = 0; x < W; ++x) {
      int sx = so.X + XSrc + x, dx = dO.X + X + x;
      if (sx < 0 || sx >= ASource->Width() || dx < 0 || dx >= ADest->Width()) continue;
      dst[dx] = src[sx];
    }
  }
  ADest->MarkDirty();
  return true;
}

void ZvRegisterContainerStyleHookClasses() {
  static const bool done = [] {
    TStyleEngine::RegisterStyleHookClass(u"TScrollingStyleHook",
                                         [](TControl* c) { return std::make_unique<TScrollingStyleHook>(c); });
    TStyleEngine::RegisterStyleHookClass(u"TGroupBoxStyleHook",
                                         [](TControl* c) { return std::make_unique<TGroupBoxStyleHook>(c); });
    TStyleEngine::RegisterStyleHookClass(u"TScrollBoxStyleHook",
                                         [](TControl* c) { return std::make_unique<TScrollBoxStyleHook>(c); });
    return true;
  }();
  (void)done;
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
