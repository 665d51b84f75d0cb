// Containers and scrolling: the scroll bar over the native class
// "SCROLLBAR" (its range and page, the requests its parent reflects back)
// and the group box (its frame, caption and client area, its accelerator).
#include "StdCtrls.h"
#include "StdCtrlsInternal.h"

#include "Styles.h"
#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 121;
  // The bar starts out horizontal, so its thickness is the system's height for a horizontal scroll
  // bar.
  fHeight = GetSystemMetrics(SM_CYHSCROLL);
  fTabStop = true;
  // The native window tracks the mouse itself.
  fControlStyle.Exclude(csCaptureMouse);
  fControlStyle.Exclude(csDoubleClicks);
}

void TScrollBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  // The window class has to be registered before a window can be created under its name.
  ZvRegisterScrollBarClass();
  AParams.WinClassName = u"SCROLLBAR";
  AParams.Style |= fKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  // Range, page and position set while there was no handle live only in the fields; this hands
  // them to the new window.
  SendToWindow();
}

void TScrollBar::SendToWindow() {
  if (!HandleAllocated()) return;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = fMin, si.nMax = fMax, si.nPage = static_cast<UINT>(fPageSize), si.nPos = fPosition;
  SetScrollInfo(fHandle, SB_CTL, si, true);
}

void TScrollBar::SetKind(TScrollBarKind AValue) {
  if (fKind == AValue) return;
  fKind = AValue;
  // The bar turns: width and height swap.
  SetBounds(fLeft, fTop, fHeight, fWidth);
  // The direction is a creation style, chosen in CreateParams, so an existing window has to be
  // made anew.
  RecreateWnd();
}

void TScrollBar::SetPageSize(int AValue) {
  if (AValue == fPageSize) return;
  // A page runs from 0 to the number of positions: 101 for a range of 0 to 100. The test stands
  // before the assignment, so a refused value changes nothing.
  if (AValue < 0 || AValue > fMax - fMin + 1) throw EInvalidOperation(SScrollBarRange);
  fPageSize = AValue;
  // Passing the unchanged range and position through SetParams pulls the position in under the new
  // page. In a range of 0 to 100 at position 95, a page of 10 moves it to 91 and fires Change.
  SetParams(fPosition, fMin, fMax);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // The range must hold at least one position and the whole current page, so to shrink it below
  // the page, lower the page first.
  if (AMax < AMin || AMax - AMin + 1 < fPageSize) throw EInvalidOperation(SScrollBarRange);
  // With a page, the last position is the one at which the page ends on the maximum: 100 - 10 + 1
  // = 91. Without one it is the maximum itself.
  int last = fPageSize > 0 ? AMax - fPageSize + 1 : AMax;
  APosition = std::clamp(APosition, AMin, std::max(last, AMin));
  bool moved = APosition != fPosition;
  fMin = AMin, fMax = AMax, fPosition = APosition;
  SendToWindow();
  // This runs after the fields and the window are up to date, so a handler reads the new position.
  if (moved) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode AScrollCode, int& AScrollPos) {
  if (OnScroll) OnScroll(this, AScrollCode, AScrollPos);
}

void TScrollBar::DoScroll(UINT ACode, int AWordPos) {
  int pos = fPosition;
  // A code with no case below still reaches the scroll event, as scEndScroll with the position
  // unchanged.
  TScrollCode code = scEndScroll;
  switch (ACode) {
    case SB_LINEUP: code = scLineUp, pos -= fSmallChange; break;
    case SB_LINEDOWN: code = scLineDown, pos += fSmallChange; break;
    case SB_PAGEUP: code = scPageUp, pos -= fLargeChange; break;
    case SB_PAGEDOWN: code = scPageDown, pos += fLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The full track position (the message's word holds 16 bits only).
      code = ACode == SB_THUMBTRACK ? scTrack : scPosition;
      pos = AWordPos;
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS | SIF_POS;
      // The queried position replaces the message's 16-bit one only if it differs from the
      // window's stored position; without a handle, or if the query fails, the message's value
      // stands.
      if (HandleAllocated() && GetScrollInfo(fHandle, SB_CTL, si) && si.nTrackPos != si.nPos) pos = si.nTrackPos;
      break;
    }
    case SB_TOP: code = scTop, pos = fMin; break;
    case SB_BOTTOM: code = scBottom, pos = fMax; break;
    default: break;
  }
  int last = fPageSize > 0 ? fMax - fPageSize + 1 : fMax;
  // Steps and jumps may overshoot. With a range of 0 to 100 and a page of 10, SB_BOTTOM asks for
  // 100 and gets 91.
  pos = std::clamp(pos, fMin, std::max(last, fMin));
  // The handler receives pos by reference and may change it; what it leaves there goes to
  // SetPosition.
  Scroll(code, pos);
  SetPosition(pos);
}

void TScrollBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
      DoScroll(Message.WParamLo(), Message.WParamHi());
      Message.Result = 0;
      return;
    // Claims the arrow keys, which dialog navigation would otherwise use to move the focus.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // The control's events, then the native tracking.
      TWinControl::Dispatch(Message);
      // The return after this keeps the message from being dispatched a second time at the end of
      // the method.
      DefaultHandler(Message);
      return;
    case WM_CANCELMODE:
      // Here the native handling comes first and the control's own follows.
      DefaultHandler(Message);
      break;
  }
  TWinControl::Dispatch(Message);
}

void TScrollBar::PaintWindow(HDC ADC) {
  // The native window paints the bar.
  if (fHandle && ADC) {
    // WM_PRINTCLIENT makes the native class draw into the given device context.
    TMessage m{WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), 0, 0};
    DefaultHandler(m);
  }
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

namespace {
constexpr uint32_t kGroupBoxStyle = 0x7;  // BS_GROUPBOX
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  fWidth = 185;
  fHeight = 105;
  fParentColor = true;
  fControlStyle.Include(csAcceptsControls);
  fControlStyle.Include(csParentBackground);
}

void TCustomGroupBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.Style |= kGroupBoxStyle;
  AParams.WinClassName = u"BUTTON";
}

void TCustomGroupBox::SetParentBackground(bool v) {
  fParentBackground = v;
  Invalidate();
}

void TCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  // The caption's row comes off the top, then 2 pixels off each side. With a text height of 13, a
  // rectangle of 0, 0, 185, 105 becomes 2, 15, 183, 103.
  ARect.Top += ZvTextMetrics().TextHeight(fFont);
  ARect = Rect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
}

void TCustomGroupBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // A group box style hook does the whole painting, so nothing below runs.
  if (auto* hook = dynamic_cast<TGroupBoxStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->PaintControl(c);
    return;
  }
  TCustomStyleServices* style = StyleServices();
  int th = ZvTextMetrics().TextHeight(fFont);
  // Only the measuring uses the stripped text; the drawing calls get fText with its accelerator
  // mark.
  UnicodeString shown = StripAccel(fText);
  // The frame starts at half the text height, so its top line runs through the middle of the
  // caption: at 6 for a height of 13.
  TRect frame = Rect(0, th / 2, fWidth, fHeight);
  TRect caption = Rect(8, 0, 8 + ZvTextMetrics().TextWidth(fFont, shown) + (shown.empty() ? 0 : 4), th);
  bool custom = TStyleManager::IsCustomStyleActive();
  if (!style->Enabled() || !fParentBackground) {
    c->SetBrushColor(custom ? style->GetStyleColor(scPanel) : ColorToRGB(fColor));
    c->FillRect(Rect(0, 0, fWidth, fHeight));
  }
  if (!style->Enabled()) {
    TRect r = frame;
    DrawEdge(c, r, EDGE_ETCHED, BF_RECT);
  } else {
    style->DrawElement(c, style->GetElementDetails(fEnabled ? tbGroupBoxNormal : tbGroupBoxDisabled), frame);
  }
  if (shown.empty()) return;
  // The caption cuts the frame's top line.
  c->SetBrushColor(custom ? style->GetStyleColor(scPanel) : ColorToRGB(fColor));
  // This has to follow the frame's drawing, since it wipes the piece of line behind the caption.
  c->FillRect(caption);
  TRect text = Rect(caption.Left + 2, 0, caption.Right, th);
  if (style->Enabled()) {
    TStyleTextOptions o;
    o.Flags = stfTextColor;
    o.TextColor = custom ? style->GetStyleFontColor(fEnabled ? sfWindowTextNormal : sfButtonTextDisabled)
                         : ColorToRGB(fEnabled ? fFont.Color() : clGrayText);
    style->DrawText(c, style->GetElementDetails(fEnabled ? tbGroupBoxNormal : tbGroupBoxDisabled), fText, text,
                    tfSingleLine | tfLeft, o);
  } else {
    c->SetTextColor(ColorToRGB(fEnabled ? fFont.Color() : clGrayText));
    c->DrawText(fText, text, DT_SINGLELINE);
  }
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && fEnabled && IsAccel(static_cast<uint16_t>(Message.WParam), fText) && CanFocus()) {
    // The group box passes its accelerator on to a control inside it, and the result of 1 marks
    // the key as used.
    SelectFirst();
    Message.Result = 1;
    return;
  }
  // The font decides how much AdjustClientRect takes off the top, so the children have to be laid
  // out again.
  if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) Realign();
  TCustomControl::Dispatch(Message);
}
