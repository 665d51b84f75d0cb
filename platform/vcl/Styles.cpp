/*
 * Draws classic control parts and edges straight onto a canvas, and hosts the style hooks that
 * repaint VCL controls in the active style. A hook's WndProc receives the control's messages,
 * keeps hover, press or colour state in its fields, paints through StyleServices and calls
 * SetHandled where the message should go no further. Edit hooks paint on the shared paint target
 * with a moved origin, scrolling hooks on the window's own canvas, and check boxes through
 * ZvHookPaintMessage. Hook classes are registered by name in ZvRegisterStyleHookClasses, which has
 * to run before controls are paired with those names.
 */
#include "Styles.h"

#include "StyleHookPaint.h"

#include <string>
#include <optional>

#include "Controls.h"
#include "StdCtrls.h"
#include "VclGraphics.h"

#include "Controls.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Controls.h"
#include "WinApi.h"

namespace {

std::string StyleRectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

// Right and Bottom are exclusive, so the far lines lie at Right - 1 and Bottom - 1: for Rect(0, 0,
// 13, 13) they run along 12. Swapping the two colours turns a raised edge into a sunken one, which
// is how the callers use it.
void Frame(HDC DC, const TRect& R, TColor ATopLeft, TColor ABottomRight) {
  DC->SetPenColor(ColorToRGB(ATopLeft));
  DC->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
  DC->SetPenColor(ColorToRGB(ABottomRight));
  DC->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
}

}  // namespace

namespace {

}  // namespace

// A disc centred in the square of side D at (L, T), filled row by row.
void ZvFillDisc(HDC DC, int L, int T, double D, TColor AColor) {
  DC->SetBrushColor(ColorToRGB(AColor));
  // Distances are taken from pixel centres, hence the 0.5 below. With D = 6 at (0, 0), row 0 has
  // dy = -2.5 and half = 1.66, so x0 = 1 and x1 = 5 and four pixels are filled; row 2 has half =
  // 2.96 and fills all six.
  double r = D / 2, cx = L + r, cy = T + r;
  for (int y = T; y < T + static_cast<int>(D); ++y) {
    double dy = y + 0.5 - cy;
    // A row whose centre lies outside the circle is skipped, which also keeps the square root's
    // argument from going negative.
    if (std::abs(dy) > r) continue;
    double half = std::sqrt(r * r - dy * dy);
    int x0 = static_cast<int>(std::lround(cx - half)), x1 = static_cast<int>(std::lround(cx + half));
    if (x1 > x0) DC->FillRect(Rect(x0, y, x1, y + 1));
  }
}

// The ring of a round button: its upper left half in the first colour.
void ZvDrawRing(HDC DC, int L, int T, int D, TColor AUpperLeft, TColor ALowerRight) {
  double r = D / 2.0, cx = L + r, cy = T + r;
  for (int y = T; y < T + D; ++y)
    for (int x = L; x < L + D; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
      // Only pixels whose centre lies within 1.2 of the outer radius are set. With D = 13 the band
      // runs from 5.3 to 6.5, so the pixel at (0, 6), at distance 6, belongs to it.
      if (d > r || d < r - 1.2) continue;
      // The sign of dx + dy splits the ring along the diagonal from lower left to upper right;
      // pixels exactly on that diagonal take the lower right colour.
      DC->SetPixel(x, y, ColorToRGB(dx + dy < 0 ? AUpperLeft : ALowerRight));
    }
}

// A filled triangle pointing in a direction (0 up, 1 down, 2 left, 3 right)
// centred in the rectangle.
void ZvDrawArrow(HDC DC, const TRect& R, int ADirection, TColor AColor) {
  // A quarter of the shorter side, but at least 2, so that a tiny button still shows a triangle. A
  // 17 by 17 rectangle gives size 4, with rows 1, 3, 5 and 7 pixels wide.
  int size = std::max(2, std::min(R.Width(), R.Height()) / 4);
  int cx = R.Left + R.Width() / 2, cy = R.Top + R.Height() / 2;
  DC->SetBrushColor(ColorToRGB(AColor));
  // Row 0 is the tip and later rows widen away from it. With size 4 and cy = 8, direction 0 fills
  // y = 6 to 9 downwards, while direction 1 starts at y = 10 and goes up to 7. Any direction other
  // than 0, 1 or 2 points right.
  for (int i = 0; i < size; ++i) {
    int half = i;  // row i of the triangle is 2i+1 wide
    switch (ADirection) {
      case 0: DC->FillRect(Rect(cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1)); break;
      case 1: DC->FillRect(Rect(cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1)); break;
      case 2: DC->FillRect(Rect(cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1)); break;
      default: DC->FillRect(Rect(cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1)); break;
    }
  }
}

// The check mark: a short stroke down, a long one up, two pixels thick.
void ZvDrawCheckMark(HDC DC, const TRect& R, TColor AColor) {
  int w = R.Width(), h = R.Height();
  // The corners are laid out in thirteenths of the rectangle: a 13 by 13 box gives (3, 6), (5, 8)
  // and (10, 3), a 26 by 26 box twice that. Multiplying before dividing matters, since 3 / 13
  // alone would be 0 in integers.
  int x0 = R.Left + w * 3 / 13, y0 = R.Top + h * 6 / 13;
  int x1 = R.Left + w * 5 / 13, y1 = R.Top + h * 8 / 13;
  int x2 = R.Left + w * 10 / 13, y2 = R.Top + h * 3 / 13;
  DC->SetPenColor(ColorToRGB(AColor));
  for (int d = 0; d < 3; ++d) DC->Polyline({{x0, y0 + d}, {x1, y1 + d}, {x2, y2 + d}});
}

namespace {

void Cross(HDC DC, const TRect& R, TColor AColor) {
  // The margin is a quarter of the shorter side and never under 3, so the cross keeps clear of the
  // button's edge.
  int m = std::max(3, std::min(R.Width(), R.Height()) / 4);
  DC->SetPenColor(ColorToRGB(AColor));
  // The second pass repeats both diagonals one pixel to the right, which thickens them without
  // changing their height.
  for (int d = 0; d < 2; ++d) {
    DC->Polyline({{R.Left + m + d, R.Top + m}, {R.Right - 1 - m + d, R.Bottom - 1 - m}});
    DC->Polyline({{R.Right - 1 - m + d, R.Top + m}, {R.Left + m + d, R.Bottom - 1 - m}});
  }
}

void Box(HDC DC, const TRect& R, TColor AColor, bool AThickTop) {
  DC->SetPenColor(ColorToRGB(AColor));
  DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}, {R.Left, R.Top}});
  // The extra line under the top edge stands for a window's title bar in the maximize and restore
  // glyphs.
  if (AThickTop) DC->Polyline({{R.Left, R.Top + 1}, {R.Right - 1, R.Top + 1}});
}

}  // namespace

bool DrawFrameControl(HDC DC, const TRect& R, UINT AType, UINT AState) {
  // Logged before the canvas is tested, so a call without a canvas still leaves an entry although
  // it draws nothing and returns false.
  ZvStyleDrawLogAdd("DrawFrameControl " + std::to_string(AType) + " " + std::to_string(AState) + " " + StyleRectText(R));
  if (!DC) return false;
  bool inactive = AState & DFCS_INACTIVE, pushed = AState & DFCS_PUSHED;
  TColor glyph = inactive ? clGrayText : clBtnText;
  if (AType == DFC_MENU) {
    // Only the glyph, on what the menu painted: the sub-menu arrow, the
    // check mark or the radio bullet.
    TColor c = DC->TextColor();
    // For menus AState is compared as a whole value, not tested bit by bit: 0 is the arrow, 2 the
    // bullet and anything else the check mark. The colour is the canvas's current text colour, so
    // the menu must set that before calling.
    if (AState == 0) ZvDrawArrow(DC, R, 3, c);
    else if (AState == 2) ZvFillDisc(DC, R.Left + R.Width() / 2 - 3, R.Top + R.Height() / 2 - 3, 6, c);
    else ZvDrawCheckMark(DC, R, c);
    return true;
  }
  // DFCS_BUTTONCHECK has no bit of its own, so a check box is whatever is left of DFC_BUTTON once
  // the push button and, further down, the radio button have been told apart.
  if (AType == DFC_BUTTON && !(AState & DFCS_BUTTONPUSH)) {
    TColor well = inactive || pushed ? clBtnFace : clWindow;
    // The three-state box shares the grey mark of a disabled one, which is what sets a grayed mark
    // apart from a checked one.
    TColor mark = inactive || (AState & DFCS_BUTTON3STATE) ? clGrayText : clWindowText;
    if (AState & DFCS_BUTTONRADIO) {
      // A round well with its dot.
      int d = std::min(R.Width(), R.Height());
      // The circle needs a square, so the shorter side is used and centred: in a 20 by 12
      // rectangle d is 12 and l is R.Left + 4.
      int l = R.Left + (R.Width() - d) / 2, t = R.Top + (R.Height() - d) / 2;
      // The well goes first, the two nested rings over its rim, and the dot last; filling the well
      // later would wipe out the rings.
      ZvFillDisc(DC, l, t, d, well);
      ZvDrawRing(DC, l, t, d, clBtnShadow, clBtnHighlight);
      ZvDrawRing(DC, l + 1, t + 1, d - 2, cl3DDkShadow, cl3DLight);
      // The dot is a third of the well plus one pixel: d = 12 gives a diameter of 5. Its position
      // is passed as int, so the offset of 3.5 is cut to 3.
      if (AState & DFCS_CHECKED) ZvFillDisc(DC, l + d / 2.0 - d / 6.0 - 0.5, t + d / 2.0 - d / 6.0 - 0.5, d / 3.0 + 1, mark);
      return true;
    }
    // Check boxes: a sunken white box with the mark.
    DC->SetBrushColor(ColorToRGB(well));
    DC->FillRect(R);
    Frame(DC, R, clBtnShadow, clBtnHighlight);
    if (AState & DFCS_CHECKED) ZvDrawCheckMark(DC, R, mark);
    return true;
  }
  // Push buttons, scroll buttons and caption buttons all get this face and edge; only the last two
  // add a glyph below.
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(R);
  if (!(AState & DFCS_FLAT)) {
    if (pushed)
      Frame(DC, R, clBtnShadow, clBtnHighlight);
    else
      Frame(DC, R, clBtnHighlight, cl3DDkShadow);
  }
  // A pushed glyph moves a pixel down and right.
  TRect g = pushed ? Rect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1) : R;
  if (AType == DFC_SCROLL) {
    // The low byte selects the glyph, and the state bits such as DFCS_PUSHED and DFCS_INACTIVE lie
    // above it, so they must be masked off before comparing.
    UINT kind = AState & 0xFF;
    if (kind <= DFCS_SCROLLRIGHT) {
      static const int kDirections[4] = {0, 1, 2, 3};
      // The light copy one pixel down and right has to come before the grey arrow, which then
      // covers most of it; what stays visible makes the disabled glyph look engraved.
      if (inactive) ZvDrawArrow(DC, Rect(g.Left + 1, g.Top + 1, g.Right + 1, g.Bottom + 1), kDirections[kind], clBtnHighlight);
      ZvDrawArrow(DC, g, kDirections[kind], glyph);
    } else if (kind == 8) {
      // The size grip: three diagonal lines in the corner.
      for (int i = 0; i < 3; ++i) {
        // The offsets are 3, 7 and 11 pixels from the corner. Each dark diagonal gets a light one
        // a pixel further in, which gives the ridge its relief.
        int o = 3 + i * 4;
        DC->SetPenColor(ColorToRGB(clBtnShadow));
        DC->Polyline({{R.Right - 1 - o, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1 - o}});
        DC->SetPenColor(ColorToRGB(clBtnHighlight));
        DC->Polyline({{R.Right - 2 - o, R.Bottom - 1}, {R.Right - 1, R.Bottom - 2 - o}});
      }
    }
  } else if (AType == DFC_CAPTION) {
    // Close, minimize, maximize, restore.
    int m = std::max(3, std::min(g.Width(), g.Height()) / 4);
    TRect in = Rect(g.Left + m, g.Top + m, g.Right - m, g.Bottom - m);
    switch (AState & 0xFF) {
      case 0: Cross(DC, g, glyph); break;
      case 1:
        DC->SetBrushColor(ColorToRGB(glyph));
        DC->FillRect(Rect(in.Left, in.Bottom - 2, in.Right - 2, in.Bottom));
        break;
      case 2: Box(DC, in, glyph, true); break;
      case 3:
        // Two overlapping windows: the back one is outlined up and to the right, the face colour
        // then clears the place of the front one, and the front is outlined last. For a glyph area
        // of (4, 4, 12, 12) the back box is (6, 4, 12, 10) and the front (4, 6, 10, 12). Without
        // the fill the back outline would show through the front window.
        Box(DC, Rect(in.Left + 2, in.Top, in.Right, in.Bottom - 2), glyph, true);
        DC->SetBrushColor(ColorToRGB(clBtnFace));
        DC->FillRect(Rect(in.Left + 1, in.Top + 3, in.Right - 2, in.Bottom - 1));
        Box(DC, Rect(in.Left, in.Top + 2, in.Right - 2, in.Bottom), glyph, true);
        break;
    }
  }
  return true;
}

// Returns one shared strip of four columns and three rows: check boxes, radio buttons and
// three-state boxes. Callers get a reference to the same bitmap each time, so they must neither
// delete it nor draw on it unless every other user should see the change.
TBitmap& ZvSystemCheckBoxes() {
  // Made once and kept for the process, as the system keeps its bitmaps.
  static TBitmap* strip = [] {
    constexpr int n = ZvSystemCheckBoxCell;
    auto* b = new TBitmap(4 * n, 3 * n);
    b->SetTransparent(true);
    TCanvas& c = b->Canvas();
    c.Brush.SetColor(clFuchsia);
    // The cells are drawn on a fuchsia ground, which stays visible where a glyph does not cover
    // its cell, as round the radio buttons.
    c.FillRect(Rect(0, 0, 4 * n, 3 * n));
    const UINT kinds[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) {
        // Bit 0 of the column means checked and the two right columns are disabled. Row 1, column
        // 3 is thus a checked, disabled radio button, at (3n, n) in the strip.
        const UINT state = kinds[row] | ((col & 1) ? DFCS_CHECKED : 0u) | (col >= 2 ? DFCS_INACTIVE : 0u);
        // Goes through the normal drawing routine, so building the strip also adds its twelve
        // cells to the draw log, once, on the first call.
        DrawFrameControl(c.Target(), Rect(col * n, row * n, col * n + n, row * n + n), DFC_BUTTON, state);
      }
    return b;
  }();
  return *strip;
}

bool DrawEdge(HDC DC, TRect& R, UINT AEdge, UINT AFlags) {
  if (!DC) return false;
  int width = 0;
  // The outer ring is drawn first and counted in width. If both the raised and the sunken bit are
  // set, raised wins.
  if (AEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = AEdge & BDR_RAISEDOUTER;
    Frame(DC, R, raised ? clBtnHighlight : clBtnShadow, raised ? cl3DDkShadow : clBtnHighlight);
    ++width;
  }
  if (AEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = AEdge & BDR_RAISEDINNER;
    // The inner ring sits one pixel further in only when an outer ring was drawn; on its own it
    // lies on R itself.
    TRect in = Rect(R.Left + width, R.Top + width, R.Right - width, R.Bottom - width);
    Frame(DC, in, raised ? cl3DLight : cl3DDkShadow, raised ? clBtnShadow : cl3DLight);
    ++width;
  }
  // R is an in-out argument: with BF_ADJUST it comes back as the area inside the edge, moved only
  // on the sides whose flags are set. Two rings with all four sides turn (0, 0, 20, 20) into (2,
  // 2, 18, 18). Without the flag R is left as it was.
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
      // The flag makes MouseEnter and MouseLeave strictly alternate, so a repeated message
      // triggers no second repaint. It is changed before the virtual call, so that an override
      // already reads the new state. The message is not marked handled and goes on to the control.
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
  // The base runs first so that fMouseInControl is up to date, and its MouseEnter or MouseLeave
  // has asked for a repaint, before this class looks at the message.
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
    // Focus and the enabled state both go into the colours chosen below, so a change needs a
    // repaint. The message itself is left to the control.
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
  // HandleAllocated is tested before Handle because reading Handle in the VCL creates the window
  // when there is none, and asking for a colour must not do that.
  bool focused = w && w->HandleAllocated() && GetFocus() == w->Handle();
  // A disabled control never gets the highlight, even under the mouse. An enabled one gets it when
  // focused or hovered.
  if (Control()->Enabled() && (focused || fMouseInControl)) return StyleServices()->GetSystemColor(clHighlight);
  return StyleServices()->GetStyleColor(scBorder);
}

TColor TEditStyleHook::BackgroundColor() const {
  return StyleServices()->GetStyleColor(Control()->Enabled() ? scEdit : scEditDisabled);
}

void TEditStyleHook::PaintOnTarget(void (TEditStyleHook::*APaint)(HDC)) {
  TZvCanvas* target = ZvPaintTarget();
  // Without a paint target nothing is drawn, yet WndProc still marks the message as handled.
  if (!target) return;
  TPoint saved = target->Origin(), at = Control()->ClientToScreen(TPoint{0, 0}), base = ZvPaintTargetOrigin();
  // The painting methods draw from (0, 0), so the target's origin is moved to the control's place
  // on it. A control at screen (120, 80) on a target that starts at (100, 50) gets the origin (20,
  // 30).
  target->SetOrigin(at.X - base.X, at.Y - base.Y);
  try {
    (this->*APaint)(target);
  } catch (...) {
    // The target is shared, so its origin is put back before the exception goes on; otherwise
    // whatever is painted next would be shifted.
    target->SetOrigin(saved.X, saved.Y);
    throw;
  }
  target->SetOrigin(saved.X, saved.Y);
}

void TEditStyleHook::PaintBackground(HDC ACanvas) {
  ACanvas->SetBrushColor(BackgroundColor());
  // Leaves a one-pixel rim free, which is where PaintNC draws the border, so that erasing does not
  // wipe it out.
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
  // The strips for the scroll bars lie inside the border. In a 200 by 100 memo the vertical one
  // covers x = 182 to 198 and y = 1 to 98. With both bars they overlap in the corner, which does
  // no harm since they share one brush.
  ACanvas->SetBrushColor(StyleServices()->GetStyleColor(scPanel));
  if (style & WS_VSCROLL)
    ACanvas->FillRect(Rect(width - 1 - kEditHookScrollBarSize, 1, width - 1, height - 1));
  if (style & WS_HSCROLL)
    ACanvas->FillRect(Rect(1, height - 1 - kEditHookScrollBarSize, width - 1, height - 1));
}

void ZvRegisterEditStyleHooks(bool ARegister) {
  static const std::pair<const char16_t*, const char16_t*> kHooks[] = {
      {u"TEdit", u"TEditStyleHook"}, {u"TMaskEdit", u"TEditStyleHook"}, {u"TMemo", u"TMemoStyleHook"}};
  // The table below names hooks by string, so the classes behind those names are registered first.
  ZvRegisterStyleHookClasses();
  for (auto& [control, hook] : kHooks) {
    // The test before each step makes repeated calls harmless. There is no use count here, unlike
    // in ZvRegisterStandardStyleHooks: a single call with false removes the pairs however often
    // they were asked for.
    bool registered = TStyleEngine::IsStyleHookRegistered(control, hook);
    if (ARegister && !registered) TStyleEngine::RegisterStyleHook(control, hook);
    if (!ARegister && registered) TStyleEngine::UnRegisterStyleHook(control, hook);
  }
}

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.


// ---------------------------------------------------------------------------
// TCheckBoxStyleHook, TRadioButtonStyleHook

void TCheckBoxStyleHook::WndProc(TMessage& Message) {
  TMouseTrackControlStyleHook::WndProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
      PaintMessage();
      SetHandled(true);
      break;
    case WM_ERASEBKGND:
      // Reports the background as erased without drawing; PaintTo fills it during WM_PAINT
      // instead, so the control does not flash in between.
      Message.Result = 1;
      SetHandled(true);
      break;
    default: break;
  }
}

void TCheckBoxStyleHook::InvalidateControl() { Control()->Invalidate(); }

bool TCheckBoxStyleHook::ControlFocused() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  return w && w->Focused();
}

bool TCheckBoxStyleHook::IsRightAligned() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  if (!w) return false;
  // Either the reading direction or the BS_LEFTTEXT window style moves the mark to the right side.
  // The style can only be read once the window exists.
  return w->UseRightToLeftAlignment() ||
         (w->HandleAllocated() && (GetWindowLongPtrW(w->Handle(), GWL_STYLE) & BS_LEFTTEXT) != 0);
}

void ZvHookPaintMessage(TWinControl* AControl, const std::function<void(TZvCanvas*)>& APaint) {
  if (!AControl || !AControl->HandleAllocated()) return;
  PAINTSTRUCT ps;
  // BeginPaint also validates the update region; without it the system would keep sending
  // WM_PAINT. From here on each way out has to reach EndPaint.
  BeginPaint(AControl->Handle(), ps);
  TZvCanvas* target = ZvPaintTarget();
  // Without a target the painting runs on a scratch canvas of one pixel.
  std::optional<TZvRecordingCanvas> scratch;
  // The callback thus gets a canvas in either case and need not test for null. The optional is
  // declared outside the branch because canvas may point into it until the end.
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  TPoint saved = canvas->Origin();
  // With a scratch canvas the base equals the control's own position, so the origin becomes (0,
  // 0).
  TPoint at = AControl->ClientToScreen(TPoint{0, 0}), base = target ? ZvPaintTargetOrigin() : at;
  canvas->SetOrigin(at.X - base.X, at.Y - base.Y);
  try {
    APaint(canvas);
  } catch (...) {
    canvas->SetOrigin(saved.X, saved.Y);
    EndPaint(AControl->Handle(), ps);
    throw;
  }
  canvas->SetOrigin(saved.X, saved.Y);
  EndPaint(AControl->Handle(), ps);
}

void TCheckBoxStyleHook::PaintMessage() {
  // A control that is no TWinControl gives null here, and ZvHookPaintMessage then returns without
  // painting.
  ZvHookPaintMessage(dynamic_cast<TWinControl*>(Control()), [this](TZvCanvas* c) { PaintTo(c); });
}

void TCheckBoxStyleHook::PaintTo(TZvCanvas* ACanvas) {
  // The background has to come first, since the mark and text are drawn over it and WM_ERASEBKGND
  // has drawn nothing.
  PaintBackground(ACanvas);
  Paint(ACanvas);
}

void TCheckBoxStyleHook::PaintBackground(TZvCanvas* ACanvas) {
  ACanvas->SetBrushColor(StyleServices()->GetSystemColor(Control()->Color()));
  ACanvas->FillRect(Rect(0, 0, Control()->Width(), Control()->Height()));
}

TThemedElementDetails TCheckBoxStyleHook::MarkDetails() {
  TControl* c = Control();
  LRESULT check = c->Perform(BM_GETCHECK);
  bool pressed = (c->Perform(BM_GETSTATE) & BST_PUSHED) != 0;
  int base = check == BST_UNCHECKED ? tbCheckBoxUncheckedNormal : tbCheckBoxCheckedNormal;
  // Normal, hot, pressed, disabled in this order; grayed: the disabled
  // checked mark (the styles have no mixed one).
  int offset = !c->Enabled() || check == BST_INDETERMINATE ? 3 : pressed ? 2 : MouseInControl() ? 1 : 0;
  return StyleServices()->GetElementDetails(static_cast<TThemedButton>(base + offset));
}

TThemedElementDetails TRadioButtonStyleHook::MarkDetails() {
  TControl* c = Control();
  bool checked = c->Perform(BM_GETCHECK) == BST_CHECKED;
  bool pressed = (c->Perform(BM_GETSTATE) & BST_PUSHED) != 0;
  int base = checked ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal;
  int offset = !c->Enabled() ? 3 : pressed ? 2 : MouseInControl() ? 1 : 0;
  return StyleServices()->GetElementDetails(static_cast<TThemedButton>(base + offset));
}

void TCheckBoxStyleHook::DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails,
                                         const UnicodeString& AText, TRect& ARect, TTextFormat AFlags) {
  TCustomStyleServices* style = StyleServices();
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(Control()->Enabled() ? sfButtonTextNormal : sfButtonTextDisabled);
  // The colour is set on the canvas as well as in the options, so that both carry the same value
  // when the style draws the text.
  ACanvas->SetTextColor(options.TextColor);
  style->DrawText(ACanvas, ADetails, AText, ARect, AFlags, options);
}

void TCheckBoxStyleHook::Paint(TZvCanvas* ACanvas) {
  TControl* c = Control();
  int w = c->Width(), h = c->Height();
  TThemedElementDetails details = MarkDetails();
  bool right = IsRightAligned();
  // The mark is centred in height and the text keeps 3 pixels from it. If kMarkSize were 13, a
  // control 17 high would get top = 2 and, when left-aligned, text from x = 16.
  int top = (h - kMarkSize) / 2;
  TRect mark = right ? Rect(w - kMarkSize, top, w, top + kMarkSize) : Rect(0, top, kMarkSize, top + kMarkSize);
  StyleServices()->DrawElement(ACanvas, details, mark);
  TRect text = right ? Rect(0, 0, w - kMarkSize - 3, h) : Rect(kMarkSize + 3, 0, w, h);
  auto* button = dynamic_cast<TButtonControl*>(c);
  TTextFormat flags = tfVerticalCenter | (button && button->WordWrap() ? tfWordBreak : tfSingleLine) |
                      (right ? tfRight : tfLeft);
  UnicodeString caption = ZvCaptionShown(c->Caption());
  DrawControlText(ACanvas, details, caption, text, flags);
  if (ControlFocused() && !caption.empty()) {
    // The focus frame round the caption.
    TRect calc = text;
    // DT_CALCRECT only measures and writes the size back into the rectangle, so it works on a
    // copy. The frame then hugs the measured caption rather than the whole text area; an empty
    // caption gets no frame.
    ACanvas->DrawText(caption, calc, TextFormatFlags(flags) | DT_CALCRECT);
    TRect f = Rect(calc.Left - 2, calc.Top - 1, calc.Right + 2, calc.Bottom + 1);
    ACanvas->SetPenColor(StyleServices()->GetSystemColor(clBtnFace));
    ACanvas->Polyline({{f.Left, f.Top}, {f.Right - 1, f.Top}, {f.Right - 1, f.Bottom - 1}, {f.Left, f.Bottom - 1},
                       {f.Left, f.Top}});
  }
}

// ---------------------------------------------------------------------------
// TListBoxStyleHook

TListBoxStyleHook::TListBoxStyleHook(TControl* AControl) : TScrollingStyleHook(AControl) {
  // Not virtual here: a descendant's own colours come from its overrides
  // on the next colour request.
  TListBoxStyleHook::UpdateColors();
}

// The colours are cached here and handed out in WndProc, so they have to be refreshed whenever the
// enabled state changes. The constructor calls this once so that the first colour request finds
// valid values.
void TListBoxStyleHook::UpdateColors() {
  TCustomStyleServices* style = StyleServices();
  bool enabled = Control()->Enabled();
  fBrush = style->GetStyleColor(enabled ? scListBox : scListBoxDisabled);
  fFontColor = style->GetStyleFontColor(enabled ? sfWindowTextNormal : sfButtonTextDisabled);
}

void TListBoxStyleHook::WndProc(TMessage& Message) {
  TScrollingStyleHook::WndProc(Message);
  if (Message.Msg == CM_ENABLEDCHANGED) {
    UpdateColors();
    return;
  }
  // The range takes in the colour requests from message box to static, which the VCL parent
  // reflects to the control as CN_ messages with the canvas in WParam.
  if (Message.Msg >= static_cast<UINT>(CN_BASE) + WM_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
    auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam);
    if (dc) {
      dc->SetTextColor(ColorToRGB(fFontColor));
      dc->SetBrushColor(ColorToRGB(fBrush));
    }
    Message.Result = 1;
    SetHandled(true);
  }
}
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// ---------------------------------------------------------------------------
// The scrolling hook

namespace {

int BarOfHit(WPARAM AHit) { return AHit == HTVSCROLL ? SB_VERT : AHit == HTHSCROLL ? SB_HORZ : -1; }
// Left and top count as inside, right and bottom do not, so touching parts never both claim a
// point. The point (-1, -1) lies in no rectangle that starts at 0 or later.
bool InRect(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }
WPARAM ScrollWParam(UINT ACode, int APos) {
  // Packs the code into the low word and the position into the high word: SB_THUMBTRACK (5) at 300
  // gives 0x012C0005. The position keeps only 16 bits, so 70000 arrives as 4464.
  return (ACode & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(APos)) << 16);
}

}  // namespace

TScrollingStyleHook::TScrollingStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {}

HWND TScrollingStyleHook::Handle() const {
  auto* w = dynamic_cast<TWinControl*>(Control());
  // Gives 0 instead of creating a window; the callers use that as the sign that there is nothing
  // to paint or scroll.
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
  // Only the thumb being dragged, part 3 of the pressed bar, is moved; otherwise the rectangle
  // reported by the window is used.
  if (P.Thumb.IsEmpty() || fPressBar != ABar || fPressPart != 3) return P.Thumb;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), ABar, si);
  int len = P.Vertical ? P.Thumb.Height() : P.Thumb.Width();
  int room = (P.Vertical ? P.Track.Height() : P.Track.Width()) - len;
  // The span is the number of steps the position can take, with a page of 0 counted as 1. For 0 to
  // 99 with a page of 10 it is 90; on a 200 pixel track with a 20 pixel thumb, room is 180 and
  // position 45 lands 90 pixels in. A span of 0 or less keeps the thumb at the start and avoids
  // the division.
  double span = static_cast<double>(si.nMax) - si.nMin + 1 - std::max<UINT>(si.nPage, 1);
  int off = span > 0 ? static_cast<int>((fScrollPos - si.nMin) * room / span + 0.5) : 0;
  return P.Vertical ? Rect(P.Thumb.Left, P.Track.Top + off, P.Thumb.Right, P.Track.Top + off + len)
                    : Rect(P.Track.Left + off, P.Thumb.Top, P.Track.Left + off + len, P.Thumb.Bottom);
}

TPoint TScrollingStyleHook::WindowPoint(const TMessage& Message, bool AScreen) {
  TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
  // Non-client messages carry screen coordinates, client messages do not, so AScreen has to match
  // the message. With the window at (300, 200), the screen point (310, 240) becomes (10, 40).
  if (!AScreen) return p;  // client coordinates: the client origin is the window's
  TRect r;
  GetWindowRect(Handle(), r);
  return TPoint{p.X - r.Left, p.Y - r.Top};
}

void TScrollingStyleHook::OnWindowCanvas(const std::function<void(HDC)>& APaint) {
  if (HWND h = Handle()) ZvOnWindowCanvas(h, APaint);
}

void TScrollingStyleHook::PaintNC(HDC) {
  // The border goes first so that the bars lie on top of it. Both open the window canvas
  // themselves, so the one passed in is not used.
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
  // A bar without height is not shown, so nothing is drawn for it.
  if (!DC || bar.Height() <= 0) return;
  TCustomStyleServices* s = StyleServices();
  s->DrawElement(DC, s->GetElementDetails(tsUpperTrackHorzNormal), HorzTrackRect());
  // The track is already down, so the thumb covers it; the arrow buttons come last. The look of
  // each part comes from the state fields that the mouse methods set.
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
      // The control draws its own content first and the hook paints over it. Marking the message
      // handled afterwards keeps the default painting from running a second time over the result.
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
      // A point outside every part clears all hot states. During a press this is skipped, so the
      // pressed look survives the mouse leaving the window.
      if (fPressBar < 0) UpdateHot(TPoint{-1, -1});
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // Ends the press when another window has taken the mouse. The test of GetCapture matters
      // because taking or keeping the capture oneself must not count as losing it.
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
  // Set before the enabled test, so a click on a disabled bar is swallowed rather than passed on
  // to the system's own bar.
  SetHandled(true);
  if (!P.Enabled) return;
  bool v = bar == SB_VERT;
  // Parts are numbered along the bar: 1 first arrow, 2 track before the thumb, 3 thumb, 4 track
  // after it, 5 second arrow. The line and page codes have the same values for left and right as
  // for up and down, so one set serves both bars.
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
    // Position and mouse point at the press are kept as the fixed reference from which Drag works.
    fScrollPos = fDownPos = static_cast<float>(GetScrollPos(h, bar));
    fDownPoint = p;
  } else {
    // Above or left of the thumb pages back, beyond it pages forward.
    part = (v ? p.Y < thumb.Top : p.X < thumb.Left) ? 2 : 4;
    code = part == 2 ? SB_PAGEUP : SB_PAGEDOWN;
  }
  // The press is recorded, captured and painted before the message is sent, because handling the
  // scroll message comes back into this hook and repaints from these fields. Pressing the thumb
  // sends nothing until it moves.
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
  // A thumb as long as its track cannot move; returning here also prevents a division by zero
  // below.
  if (room <= 0) return;
  int moved = v ? AWindowPoint.Y - fDownPoint.Y : AWindowPoint.X - fDownPoint.X;
  double span = static_cast<double>(si.nMax) - si.nMin + 1 - std::max<UINT>(si.nPage, 1);
  // Computed from the start of the drag, not from the last move, so rounding does not add up. With
  // room = 180, span = 90 and a start at 10, moving 40 pixels gives 10 + 40 * 90 / 180 = 30.
  double pos = fDownPos + moved * span / room;
  // For 0 to 99 with a page of 10 the limits are 0 and 90. A negative span counts as 0, since
  // std::clamp needs its lower limit not to exceed the upper one.
  pos = std::clamp(pos, static_cast<double>(si.nMin), static_cast<double>(si.nMin) + std::max(span, 0.0));
  if (static_cast<float>(pos) == fScrollPos) return;
  // Stored before painting, because SliderRect places the dragged thumb by this field. The owner
  // is told afterwards, with the position rounded to a whole number.
  fScrollPos = static_cast<float>(pos);
  PaintScroll();
  SendMessageW(h, v ? WM_VSCROLL : WM_HSCROLL, ScrollWParam(SB_THUMBTRACK, static_cast<int>(std::lround(fScrollPos))), 0);
}

void TScrollingStyleHook::SetDragReference(const TMessage& Message, float APos) {
  // Takes client coordinates, as WM_MOUSEMOVE delivers them, and makes the given position both the
  // start and the current one for the next Drag.
  fDownPoint = WindowPoint(Message, false);
  fDownPos = fScrollPos = APos;
}

void TScrollingStyleHook::UpdateHot(TPoint p) {
  auto hot = [&](TThemedScrollBar& AState, const TRect& R, TThemedScrollBar ANormal) {
    // Relies on the hot value directly following the normal one in TThemedScrollBar.
    TThemedScrollBar next = InRect(R, p) ? static_cast<TThemedScrollBar>(ANormal + 1) : ANormal;
    bool changed = AState != next;
    AState = next;
    return changed;
  };
  bool changed = hot(fVertUpState, VertUpButtonRect(), tsArrowBtnUpNormal);
  // The call to hot stands on the left of the || on purpose: the other way round, a first change
  // would skip the remaining calls and leave their states stale. The bars are then repainted once,
  // however many parts changed.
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
    // Only the thumb follows the mouse. With an arrow or the track pressed, the move is just
    // swallowed, so no part turns hot during the press.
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
  // With the mouse captured, moves arrive as client messages even over the bar, so dragging has to
  // be handled here as well as in WMNCMouseMove.
  if (fPressPart == 3) Drag(WindowPoint(Message, false));
  SetHandled(true);
}

// The release ends the press: a dragged thumb asks for its last position
// first, then the scrolling ends.
void TScrollingStyleHook::EndPress() {
  HWND h = Handle();
  // Copied because the fields are cleared below while both values are still needed for the
  // messages.
  int bar = fPressBar, part = fPressPart;
  if (bar < 0) return;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  if (part == 3 && h) SendMessageW(h, msg, ScrollWParam(SB_THUMBPOSITION, static_cast<int>(std::lround(fScrollPos))), 0);
  // Cleared before ReleaseCapture: that call sends WM_CAPTURECHANGED back to this window, and a
  // press still recorded would invite a second EndPress.
  fPressBar = -1, fPressPart = 0;
  fHorzSliderState = tsThumbBtnHorzNormal, fVertSliderState = tsThumbBtnVertNormal;
  fHorzUpState = tsArrowBtnLeftNormal, fHorzDownState = tsArrowBtnRightNormal;
  fVertUpState = tsArrowBtnUpNormal, fVertDownState = tsArrowBtnDownNormal;
  // Released only if still held here; after a lost capture it belongs to another window.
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
  // The default handling moves the position first, so the bars are repainted where they now stand.
  // Marking the message handled keeps the scroll from being carried out twice.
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
  // Removes the accelerator marks so that the width matches the visible text: "&File" is measured
  // as "File" and "A && B" as "A & B". A single "&" at the end is dropped.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != u'&') text += all[i];
    else if (i + 1 < all.size() && all[i + 1] == u'&') text += all[++i];  // "&&" is one "&"
  }
  int w = text.empty() ? 0 : ZvTextMetrics().TextWidth(c->Font(), text);
  // An empty caption gives a rectangle of no width but full text height. Paint needs both: IsEmpty
  // then skips the text, while the height still places the frame.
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
  // The frame's top edge runs through the middle of the caption: a text 16 high puts it at y = 8.
  TRect box = Rect(0, caption.Height() / 2, c->Width(), c->Height());
  DrawFrame(ACanvas, box);
  if (caption.IsEmpty()) return;
  ACanvas->SetBrushColor(s->GetStyleColor(scPanel));
  // Clears a gap in the frame line, 2 pixels wider than the caption on each side. It must come
  // after DrawFrame and before the text.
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
  // Only a scroll box with the WS_EX_CLIENTEDGE style gets a border.
  if (!w || !(GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  OnWindowCanvas([&](HDC DC) {
    DC->SetPenColor(StyleServices()->GetStyleColor(scBorder));
    TRect r = w->ClientRect();
    DC->Polyline({{0, 0}, {r.Right - 1, 0}, {r.Right - 1, r.Bottom - 1}, {0, r.Bottom - 1}, {0, 0}});
  });
}

bool BitBlt(HDC ADest, int AX, int Y, int W, int H, HDC ASource, int AXSrc, int YSrc, uint32_t ARop) {
  // Only plain copying of non-negative sizes is supported; anything else returns false with the
  // destination untouched.
  if (!ADest || !ASource || ARop != SRCCOPY || W < 0 || H < 0) return false;
  // A block keeps its pixels' order on a mirrored context.
  const int XSrc = ASource == ADest ? ADest->MirroredRect(Rect(AXSrc, 0, AXSrc + W, 0)).Left : AXSrc;
  TZvUprightBlock upright(ADest, Rect(AX, Y, AX + W, Y + H));
  const int X = upright.Where.Left;
  TPoint so = ASource->Origin(), dO = ADest->Origin();
  for (int y = 0; y < H; ++y) {
    // Both canvases' origins are added by hand because the rows are addressed directly in pixel
    // coordinates, past the drawing calls.
    int sy = so.Y + YSrc + y, dy = dO.Y + Y + y;
    uint32_t* src = ASource->PixelRow(sy);
    uint32_t* dst = ADest->PixelRow(dy);
    if (!src || !dst) continue;
    for (int x = 0; x < W; ++x) {
      int sx = so.X + XSrc + x, dx = dO.X + X + x;
      // Clipping is done pixel by pixel on both sides, so a block that sticks out copies what it
      // can. If sx starts at -2 with a width of 5, the first two destination pixels keep their old
      // value and three are copied.
      if (sx < 0 || sx >= ASource->Width() || dx < 0 || dx >= ADest->Width()) continue;
      dst[dx] = src[sx];
    }
  }
  // The pixels were written through row pointers, so the canvas has to be told of the change.
  ADest->MarkDirty();
  return true;
}


// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

int TTabControlStyleHook::TabCount() const {
  TWinControl* c = TabControl();
  return c && c->HandleAllocated() ? static_cast<int>(c->Perform(TCM_GETITEMCOUNT)) : 0;
}

TRect TTabControlStyleHook::TabRect(int AIndex) const {
  TWinControl* c = TabControl();
  TRect r;
  // A missing window or a refused request gives an all-zero rectangle, which DrawTab recognises by
  // its Right of 0.
  if (!c || !c->HandleAllocated() ||
      !c->Perform(TCM_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r)))
    return TRect{};
  return r;
}

int TTabControlStyleHook::TabIndex() const {
  TWinControl* c = TabControl();
  return c && c->HandleAllocated() ? static_cast<int>(c->Perform(TCM_GETCURSEL)) : -1;
}

UnicodeString TTabControlStyleHook::TabCaption(int AIndex) const {
  TWinControl* c = TabControl();
  if (!c || !c->HandleAllocated()) return u"";
  // The buffer holds up to 4095 characters and the closing zero, and starts zero-filled. The
  // result ends at the first zero.
  std::vector<char16_t> buffer(4096, 0);
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  if (!c->Perform(TCM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item))) return u"";
  return buffer.data();
}

TRect TTabControlStyleHook::DisplayRect() const {
  TWinControl* c = TabControl();
  if (!c) return TRect{};
  TRect r = Rect(0, 0, c->Width(), c->Height());
  // TCM_ADJUSTRECT with a WParam of 0 turns the window's rectangle into the area left for the
  // page, in place. Without a window the full size is returned.
  if (c->HandleAllocated()) c->Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

uint32_t TTabControlStyleHook::TabStyle() const {
  TWinControl* c = TabControl();
  return c && c->HandleAllocated() ? static_cast<uint32_t>(GetWindowLongPtrW(c->Handle(), GWL_STYLE)) : 0;
}

void TTabControlStyleHook::PaintBackground(TZvCanvas* ACanvas) {
  TControl* c = Control();
  if (!ACanvas || !c) return;
  TCustomStyleServices* style = StyleServices();
  // A style without a window colour reports clNone, in which case the button face is used.
  ACanvas->SetBrushColor(style->GetStyleColor(scWindow) == clNone ? ColorToRGB(clBtnFace)
                                                                   : style->GetStyleColor(scWindow));
  ACanvas->FillRect(Rect(0, 0, c->Width(), c->Height()));
  TRect pane = DisplayRect();
  // The pane frame is drawn 2 pixels outside the page area on each side, so that it surrounds the
  // page.
  style->DrawElement(ACanvas, {teTab, 9, 0}, Rect(pane.Left - 2, pane.Top - 2, pane.Right + 2, pane.Bottom + 2));
}

void TTabControlStyleHook::DrawTab(TZvCanvas* ACanvas, int AIndex) {
  TRect r = TabRect(AIndex);
  // Also drops tabs that lie wholly left of the control after scrolling, not only those without a
  // rectangle.
  if (!ACanvas || r.Right <= 0) return;
  bool selected = AIndex == TabIndex(), hot = AIndex == fHotTabIndex && fMouseInControl;
  if (TabStyle() & TCS_OWNERDRAWFIXED) {
    // An owner-drawn tab stays the control's own.
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_TAB;
    dis.itemID = static_cast<UINT>(AIndex);
    dis.itemState = selected ? UINT(ODS_SELECTED) : 0u;
    dis.hwndItem = TabControl()->Handle();
    dis.hDC = ACanvas;
    dis.rcItem = r;
    Control()->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  bool enabled = Control()->Enabled();
  TCustomStyleServices* style = StyleServices();
  // Disabled comes before selected and selected before hot, so a selected tab does not change
  // under the mouse.
  int state = !enabled ? 4 : selected ? 3 : hot ? 2 : 1;
  TThemedElementDetails details{teTab, 1, state};
  // A strip wider than the control scrolls: what lies under its arrows is
  // not drawn.
  const int count = TabCount(), width = Control()->Width();
  const bool vertical = TabStyle() & TCS_VERTICAL;
  int limit = width;
  // The strip overflows if its last tab ends beyond the right edge, or if its first one has been
  // scrolled off to the left. In a control 200 wide, a last tab ending at 230 lowers the limit by
  // kTabArrowsWidth. Vertical tabs keep the full width.
  if (!vertical && count > 0 && (TabRect(count - 1).Right > width - 2 || TabRect(0).Left < 2))
    limit = width - kTabArrowsWidth;
  if (r.Left >= limit) return;
  // The clip would otherwise stay on the canvas and cut off whatever is drawn next, so the state
  // is saved here and restored after the text.
  const int saved = ACanvas->SaveDC();
  ACanvas->IntersectClipRect(Rect(0, 0, limit, Control()->Height()));
  style->DrawElement(ACanvas, details, r);
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled);
  ACanvas->SetTextColor(options.TextColor);
  style->DrawText(ACanvas, details, TabCaption(AIndex), r, tfCenter | tfVerticalCenter | tfSingleLine, options);
  ACanvas->RestoreDC(saved);
}

void TTabControlStyleHook::Paint(TZvCanvas* ACanvas) {
  PaintBackground(ACanvas);
  int selected = TabIndex();
  for (int i = 0, n = TabCount(); i < n; ++i)
    if (i != selected) DrawTab(ACanvas, i);
  // The selected tab is drawn last so that it lies over its neighbours where they overlap. No
  // selection gives -1 and skips this step.
  if (selected >= 0) DrawTab(ACanvas, selected);
}

void TTabControlStyleHook::MouseLeave() {
  // Only a tab that was hot needs a repaint when the mouse leaves.
  if (fHotTabIndex < 0) return;
  fHotTabIndex = -1;
  Control()->Invalidate();
}

void TTabControlStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      TWinControl* c = TabControl();
      TCHITTESTINFO info;
      info.pt = TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      int hot = c && c->HandleAllocated()
                    ? static_cast<int>(c->Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)))
                    : -1;
      // Set here as well because this case returns without calling the base class. CM_MOUSELEAVE
      // then still finds the flag set and calls MouseLeave.
      fMouseInControl = true;
      // Repaints only when the mouse crosses to another tab or off the tabs, not on each move.
      if (hot != fHotTabIndex) {
        fHotTabIndex = hot;
        Control()->Invalidate();
      }
      return;  // the control goes on with the move
    }
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<TZvCanvas*>(Message.WParam));
      Message.Result = 1;
      SetHandled(true);
      return;
    default: TMouseTrackControlStyleHook::WndProc(Message);
  }
}

void TFormStyleHook::InvalidateFrame() {
  if (auto* w = dynamic_cast<TWinControl*>(Control()); w && w->HandleAllocated())
    RedrawWindow(w->Handle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

TRect TFormStyleHook::GetBorderSize() const {
  TCustomForm* f = Form();
  // The result holds four thicknesses, not a position. All zero means that the hook draws no
  // frame, and the other methods test Top for that.
  if (!f || f->BorderStyle() == TFormBorderStyle::bsNone || TStyleManager::StylesOff()) return TRect{};
  TFormBorderStyle b = f->BorderStyle();
  bool tool = b == bsToolWindow || b == bsSizeToolWin;
  int frame = (b == bsSizeable || b == bsSizeToolWin) ? kSizeableFrame : kDialogFrame;
  return Rect(frame, tool ? kSmallCaptionHeight : kCaptionHeight, frame, frame);
}

int TFormStyleHook::Width() const { return Control() ? Control()->Width() : 0; }
int TFormStyleHook::Height() const { return Control() ? Control()->Height() : 0; }

TRect TFormStyleHook::CaptionRect() const {
  TRect b = GetBorderSize();
  if (b.Top == 0) return TRect{};
  return Rect(b.Left, fYOffset, Width() - b.Right, b.Top + fYOffset);
}

TRect TFormStyleHook::ButtonRect(int ASlot) const {
  TRect b = GetBorderSize();
  int size = b.Top - 4;
  if (size <= 0) return TRect{};
  // Slots count from the right, 2 pixels apart. For a caption of 26, a frame of 4 and a form 300
  // wide, size is 22: slot 0 spans x = 272 to 294 and slot 1 spans 248 to 270.
  int right = Width() - b.Right - 2 - ASlot * (size + 2);
  return Rect(right - size, 2 + fYOffset, right, 2 + size + fYOffset);
}

TRect TFormStyleHook::CloseButtonRect() const {
  TCustomForm* f = Form();
  return f && f->BorderIcons().Contains(biSystemMenu) ? ButtonRect(0) : TRect{};
}

TRect TFormStyleHook::MaxButtonRect() const {
  TCustomForm* f = Form();
  // Without the system menu icon the form shows no caption buttons, whatever the other icons say.
  if (!f || !f->BorderIcons().Contains(biSystemMenu) || !f->BorderIcons().Contains(biMaximize)) return TRect{};
  return ButtonRect(1);
}

TRect TFormStyleHook::MinButtonRect() const {
  TCustomForm* f = Form();
  if (!f || !f->BorderIcons().Contains(biSystemMenu) || !f->BorderIcons().Contains(biMinimize)) return TRect{};
  // Takes slot 2 beside a maximize button and moves up to slot 1 when there is none, so that no
  // gap is left.
  return ButtonRect(f->BorderIcons().Contains(biMaximize) ? 2 : 1);
}

TRect TFormStyleHook::SysMenuButtonRect() const {
  TCustomForm* f = Form();
  TRect b = GetBorderSize();
  int size = b.Top - 4;
  if (!f || size <= 0 || !f->BorderIcons().Contains(biSystemMenu) || f->BorderStyle() == bsDialog) return TRect{};
  return Rect(b.Left + 2, 2 + fYOffset, b.Left + 2 + size, 2 + size + fYOffset);
}

void TFormStyleHook::PaintNC(TZvCanvas* ACanvas) {
  // Counted before the tests below, so calls that end up drawing nothing are included.
  ++fNCPaints;
  TCustomForm* f = Form();
  TRect b = GetBorderSize();
  if (!ACanvas || !f || b.Top == 0) return;
  TCustomStyleServices* style = StyleServices();
  int state = fFormActive ? 1 : 2;
  // Part 1 the caption, 7 to 9 the left, right and bottom frames, 15 to
  // 18 the close, maximize, minimize and system buttons.
  style->DrawElement(ACanvas, {teWindow, 1, state}, Rect(0, 0, Width(), b.Top));
  style->DrawElement(ACanvas, {teWindow, 7, state}, Rect(0, b.Top, b.Left, Height() - b.Bottom));
  style->DrawElement(ACanvas, {teWindow, 8, state}, Rect(Width() - b.Right, b.Top, Width(), Height() - b.Bottom));
  style->DrawElement(ACanvas, {teWindow, 9, state}, Rect(0, Height() - b.Bottom, Width(), Height()));
  std::pair<TRect, int> buttons[] = {
      {CloseButtonRect(), 15}, {MaxButtonRect(), 16}, {MinButtonRect(), 17}, {SysMenuButtonRect(), 18}};
  for (auto& [r, part] : buttons)
    if (!r.IsEmpty()) style->DrawElement(ACanvas, {teWindow, part, state}, r);
  TRect text = CaptionRect();
  if (TRect sys = SysMenuButtonRect(); !sys.IsEmpty()) text.Left = sys.Right + 4;
  TRect buttonsLeft = MinButtonRect().IsEmpty() ? CloseButtonRect() : MinButtonRect();
  if (!buttonsLeft.IsEmpty()) text.Right = buttonsLeft.Left - 4;
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(sfCaptionTextNormal);
  ACanvas->SetTextColor(options.TextColor);
  style->DrawText(ACanvas, {teWindow, 1, state}, f->Caption(), text, tfLeft | tfVerticalCenter | tfSingleLine,
                  options);
}

void TFormStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCACTIVATE:
      // Stored before the frame is invalidated, since PaintNC chooses the active or inactive look
      // by this field. The message is not marked handled and still goes to the base class.
      fFormActive = Message.WParam != 0;
      InvalidateFrame();
      break;
    case WM_SETTEXT:
    case WM_SIZE: InvalidateFrame(); break;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

namespace {
// WM_ERASEBKGND fills the control's whole area on the canvas it carries;
// true when it was that message.
bool EraseInColour(TMessage& Message, TControl* AControl, TColor AColor) {
  // Without a canvas in WParam this reports false, so the caller passes the message on as usual.
  if (Message.Msg != WM_ERASEBKGND || !Message.WParam || !AControl) return false;
  auto* canvas = reinterpret_cast<TZvCanvas*>(Message.WParam);
  canvas->SetBrushColor(AColor);
  canvas->FillRect(Rect(0, 0, AControl->Width(), AControl->Height()));
  Message.Result = 1;
  return true;
}
}  // namespace

TColor TTreeViewStyleHook::BackgroundColor() const {
  TColor c = StyleServices()->GetStyleColor(scTreeView);
  // When the style has no tree colour, the control's own colour is used, or the window colour
  // without a control.
  return c == clNone ? ColorToRGB(Control() ? Control()->Color() : clWindow) : c;
}

void TTreeViewStyleHook::WndProc(TMessage& Message) {
  // Caught before the scrolling base class, which would answer the same message with its own
  // PaintBackground and leave it unhandled.
  if (EraseInColour(Message, Control(), BackgroundColor())) {
    SetHandled(true);
    return;
  }
  TScrollingStyleHook::WndProc(Message);
}

TColor TRichEditStyleHook::BackgroundColor() const {
  bool enabled = !Control() || Control()->Enabled();
  TColor c = StyleServices()->GetStyleColor(enabled ? scEdit : scEditDisabled);
  return c == clNone ? ColorToRGB(enabled ? clWindow : clBtnFace) : c;
}

void TRichEditStyleHook::PaintBorder(TZvCanvas* ACanvas) {
  if (!ACanvas || !Control()) return;
  bool enabled = Control()->Enabled();
  // State 3 is disabled, 2 under the mouse and 1 normal; a disabled control ignores the mouse.
  StyleServices()->DrawElement(ACanvas, {teEdit, 1, enabled ? (fMouseInControl ? 2 : 1) : 3},
                               Rect(0, 0, Control()->Width(), Control()->Height()));
}

void TRichEditStyleHook::WndProc(TMessage& Message) {
  if (EraseInColour(Message, Control(), BackgroundColor())) {
    SetHandled(true);
    return;
  }
  TScrollingStyleHook::WndProc(Message);
}

namespace {

// Counts the calls that still want the tab hooks. Each call to register needs its matching call to
// unregister.
int gStandardHookUsers = 0;

}  // namespace

void ZvRegisterStandardStyleHooks() {
  // Only the first user registers. After two registrations and one removal the count is 1 and the
  // hooks stay in place.
  if (gStandardHookUsers++ > 0) return;
  ZvRegisterStyleHookClasses();
  for (const char16_t* c : {u"TTabControl", u"TPageControl"})
    if (!TStyleEngine::IsStyleHookRegistered(c, u"TTabControlStyleHook"))
      TStyleEngine::RegisterStyleHook(c, u"TTabControlStyleHook");
}

void ZvUnRegisterStandardStyleHooks() {
  // A removal without a registration is ignored, so the count never falls below 0. Only the last
  // user takes the hooks out.
  if (gStandardHookUsers == 0 || --gStandardHookUsers > 0) return;
  for (const char16_t* c : {u"TTabControl", u"TPageControl"})
    TStyleEngine::UnRegisterStyleHook(c, u"TTabControlStyleHook");
}

namespace {
template <class H>
TStyleHookFactory HookFactory() {
  // The lambda captures nothing and makes a new hook for the given control on each call; the
  // caller owns it through the unique_ptr.
  return [](TControl* C) -> std::unique_ptr<TStyleHook> { return std::make_unique<H>(C); };
}
}  // namespace

void ZvRegisterStyleHookClasses() {
  // The initialiser of a local static runs once per process, so the registering functions can call
  // this freely. A new hook class needs a line here, with the same spelling that RegisterStyleHook
  // is given.
  static const bool kDone = [] {
    TStyleEngine::RegisterStyleHookClass(u"TEditStyleHook", HookFactory<TEditStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TMemoStyleHook", HookFactory<TMemoStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TCheckBoxStyleHook", HookFactory<TCheckBoxStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TRadioButtonStyleHook", HookFactory<TRadioButtonStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TListBoxStyleHook", HookFactory<TListBoxStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TScrollingStyleHook", HookFactory<TScrollingStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TGroupBoxStyleHook", HookFactory<TGroupBoxStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TScrollBoxStyleHook", HookFactory<TScrollBoxStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TTabControlStyleHook", HookFactory<TTabControlStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TFormStyleHook", HookFactory<TFormStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TStatusBarStyleHook", HookFactory<TStatusBarStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TTreeViewStyleHook", HookFactory<TTreeViewStyleHook>());
    TStyleEngine::RegisterStyleHookClass(u"TRichEditStyleHook", HookFactory<TRichEditStyleHook>());
    return true;
  }();
  (void)kDone;
}
