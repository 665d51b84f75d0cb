#include "StdCtrls.h"

#include "Styles.h"

#include <algorithm>

namespace {

// The text as drawn: "&" markers dropped ("&&" stays one "&").
UnicodeString StripAccel(const UnicodeString& S) {
  UnicodeString r;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&') {
      r += S[i];
    } else if (i + 1 < S.size() && S[i + 1] == u'&') {
      r += u'&';
      ++i;
    }
  }
  return r;
}

inline uint16_t HiWord(WPARAM W) { return static_cast<uint16_t>((W >> 16) & 0xFFFF); }

}  // namespace

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 65;
  fHeight = 17;
  fParentColor = true;
  AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool v) {
  fAutoSize = v;
  AdjustBounds();
}
void TCustomLabel::SetWordWrap(bool v) {
  fWordWrap = v;
  AdjustBounds();
  Invalidate();
}
void TCustomLabel::SetAlignment(TAlignment v) {
  fAlignment = v;
  Invalidate();
}
void TCustomLabel::SetLayout(TTextLayout v) {
  fLayout = v;
  Invalidate();
}
void TCustomLabel::SetShowAccelChar(bool v) {
  fShowAccelChar = v;
  AdjustBounds();
  Invalidate();
}
void TCustomLabel::SetTransparent(bool v) {
  fTransparent = v;
  Invalidate();
}

void TCustomLabel::SetText(const UnicodeString& AValue) {
  if (AValue == fText) return;
  TGraphicControl::SetText(AValue);
  AdjustBounds();
  Invalidate();
}

uint32_t TCustomLabel::TextFlags() const {
  uint32_t f = fWordWrap ? DT_WORDBREAK : 0;
  if (fAlignment == taRightJustify) f |= DT_RIGHT;
  if (fAlignment == taCenter) f |= DT_CENTER;
  if (!fShowAccelChar) f |= DT_NOPREFIX;
  if (fEllipsis) f |= DT_END_ELLIPSIS;
  return f;
}

void TCustomLabel::AdjustBounds() {
  if (!fAutoSize || (fControlState.Contains(csReadingState))) return;
  UnicodeString shown = fShowAccelChar ? StripAccel(fText) : fText;
  if (shown.empty()) shown = u" ";
  int w = fWordWrap ? fWidth : ZvFixedTextWidth(fFont, shown);
  int lines = 1;
  if (fWordWrap && w > 0) {
    // Fixed metrics: whole words per line, as the text call breaks them.
    int lineWidth = 0;
    size_t start = 0;
    while (start <= shown.size()) {
      size_t blank = shown.find(u' ', start);
      UnicodeString word = shown.substr(start, blank == UnicodeString::npos ? UnicodeString::npos : blank - start);
      int ww = ZvFixedTextWidth(fFont, word);
      int sep = lineWidth > 0 ? ZvFixedTextWidth(fFont, u" ") : 0;
      if (lineWidth > 0 && lineWidth + sep + ww > w) {
        ++lines;
        lineWidth = ww;
      } else {
        lineWidth += sep + ww;
      }
      if (blank == UnicodeString::npos) break;
      start = blank + 1;
    }
  }
  int h = lines * ZvFixedTextHeight(fFont);
  int left = fLeft;
  if (!fWordWrap && fAlignment == taRightJustify) left = fLeft + fWidth - w;
  SetBounds(left, fTop, w, h);
}

void TCustomLabel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (!fTransparent) {
    c->SetBrushColor(ColorToRGB(fColor));
    c->FillRect(r);
  }
  TColor text = fEnabled ? fFont.Color : clGrayText;
  if (TStyleManager::IsCustomStyleActive()) text = StyleServices()->GetStyleFontColor(fEnabled ? sfTextLabelNormal : sfButtonTextDisabled);
  c->SetTextColor(ColorToRGB(text));
  uint32_t flags = TextFlags();
  if (fLayout != tlTop) {
    TRect calc = r;
    c->DrawText(fText, calc, flags | DT_CALCRECT);
    int off = fLayout == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
    r.Top += off;
  }
  c->DrawText(DisplayText(), r, flags);
}

void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && fFocusControl && fEnabled && fShowAccelChar &&
      IsAccel(static_cast<uint16_t>(Message.WParam), fText) && fFocusControl->CanFocus()) {
    fFocusControl->SetFocus();
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_FONTCHANGED) AdjustBounds();
  TGraphicControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  fWidth = 97;
  fHeight = 17;
  fTabStop = true;
  fParentColor = true;
}

void TCustomCheckBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"BUTTON";
}

void TCustomCheckBox::SetState(TCheckBoxState AValue) {
  if (fState == AValue) return;
  fState = AValue;
  Invalidate();
  if (!fClicksDisabled) Click();
}

void TCustomCheckBox::Toggle() {
  switch (fState) {
    case cbUnchecked: SetState(fAllowGrayed ? cbGrayed : cbChecked); break;
    case cbGrayed: SetState(cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
  }
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case BM_GETCHECK:
      Message.Result = fState == cbChecked ? BST_CHECKED : fState == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
      return;
    case BM_SETCHECK: {
      // The native state changes without a click.
      bool old = fClicksDisabled;
      fClicksDisabled = true;
      SetState(Message.WParam == BST_CHECKED ? cbChecked : Message.WParam == BST_INDETERMINATE ? cbGrayed : cbUnchecked);
      fClicksDisabled = old;
      return;
    }
    case BM_CLICK:
      if (fEnabled) Toggle();
      return;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED && fEnabled) Toggle();
      return;
    default:
      TCustomControl::Dispatch(Message);
  }
}

void TCustomCheckBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  int top = (fHeight - kBoxSize) / 2;
  TRect box = Rect(0, top, kBoxSize, top + kBoxSize);
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    UINT state = DFCS_BUTTONCHECK;
    if (fState == cbChecked) state |= DFCS_CHECKED;
    if (fState == cbGrayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!fEnabled) state |= DFCS_INACTIVE;
    DrawFrameControl(c, box, DFC_BUTTON, state);
    c->SetTextColor(ColorToRGB(fEnabled ? fFont.Color : clGrayText));
  } else {
    TThemedButton detail =
        fState == cbChecked ? (fEnabled ? tbCheckBoxCheckedNormal : tbCheckBoxCheckedDisabled)
                            : (fEnabled ? tbCheckBoxUncheckedNormal : tbCheckBoxUncheckedDisabled);
    style->DrawElement(c, style->GetElementDetails(detail), box);
    c->SetTextColor(style->GetStyleFontColor(fEnabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  TRect text = Rect(kBoxSize + 4, 0, fWidth, fHeight);
  c->DrawText(fText, text, DT_SINGLELINE | DT_VCENTER);
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// ---------------------------------------------------------------------------
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 121;
  fHeight = GetSystemMetrics(SM_CYHSCROLL);
  fTabStop = true;
  // The native window tracks the mouse itself.
  fControlStyle.Exclude(csCaptureMouse);
  fControlStyle.Exclude(csDoubleClicks);
}

void TScrollBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"SCROLLBAR";
  AParams.Style |= fKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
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
  RecreateWnd();
}

void TScrollBar::SetPageSize(int AValue) {
  if (AValue == fPageSize) return;
  if (AValue < 0 || AValue > fMax - fMin + 1) throw EInvalidOperation(SScrollBarRange);
  fPageSize = AValue;
  SetParams(fPosition, fMin, fMax);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin || AMax - AMin + 1 < fPageSize) throw EInvalidOperation(SScrollBarRange);
  int last = fPageSize > 0 ? AMax - fPageSize + 1 : AMax;
  APosition = std::clamp(APosition, AMin, std::max(last, AMin));
  bool moved = APosition != fPosition;
  fMin = AMin, fMax = AMax, fPosition = APosition;
  SendToWindow();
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
      if (HandleAllocated() && GetScrollInfo(fHandle, SB_CTL, si) && si.nTrackPos != si.nPos) pos = si.nTrackPos;
      break;
    }
    case SB_TOP: code = scTop, pos = fMin; break;
    case SB_BOTTOM: code = scBottom, pos = fMax; break;
    default: break;
  }
  int last = fPageSize > 0 ? fMax - fPageSize + 1 : fMax;
  pos = std::clamp(pos, fMin, std::max(last, fMin));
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
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // The control's events, then the native tracking.
      TWinControl::Dispatch(Message);
      DefaultHandler(Message);
      return;
    case WM_CANCELMODE:
      DefaultHandler(Message);
      break;
  }
  TWinControl::Dispatch(Message);
}

void TScrollBar::DefaultHandler(TMessage& Message) {
  if (!fHandle) return;
  if (Message.Msg == WM_PAINT) {
    TWinControl::DefaultHandler(Message);
    return;
  }
  Message.Result = ZvScrollBarControlProc(fHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TScrollBar::PaintWindow(HDC ADC) {
  if (fHandle && ADC) ZvScrollBarControlProc(fHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), 0);
}

// ---------------------------------------------------------------------------
// The label's ellipsis

namespace {

UnicodeString EndEllipsis(const TFont& F, UnicodeString S, int W, bool AWord) {
  TZvTextMetrics& m = ZvTextMetrics();
  const UnicodeString dots = u"...";
  while (!S.empty() && m.TextWidth(F, S + dots) > W) {
    if (AWord) {
      size_t blank = S.find_last_of(u' ');
      S.erase(blank == UnicodeString::npos ? 0 : blank);
      while (!S.empty() && S.back() == u' ') S.pop_back();
    } else {
      S.pop_back();
    }
  }
  return S + dots;
}

}  // namespace

UnicodeString ZvEllipsisText(const TFont& AFont, const UnicodeString& AText, int AWidth, TEllipsisPosition APosition) {
  TZvTextMetrics& m = ZvTextMetrics();
  if (APosition == epNone || m.TextWidth(AFont, AText) <= AWidth) return AText;
  if (APosition != epPathEllipsis) return EndEllipsis(AFont, AText, AWidth, APosition == epWordEllipsis);
  // A path keeps its last part and loses characters before it.
  size_t cut = AText.find_last_of(u"\\/");
  if (cut == UnicodeString::npos || cut == 0) return EndEllipsis(AFont, AText, AWidth, false);
  UnicodeString head = AText.substr(0, cut), tail = AText.substr(cut);
  while (!head.empty() && m.TextWidth(AFont, head + u"..." + tail) > AWidth) head.pop_back();
  if (head.empty()) return EndEllipsis(AFont, u"..." + tail, AWidth, false);
  return head + u"..." + tail;
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition AValue) {
  fEllipsisPosition = AValue;
  fEllipsis = AValue == epEndEllipsis;
  Invalidate();
}

UnicodeString TCustomLabel::DisplayText() const {
  if (fWordWrap) return fText;
  return ZvEllipsisText(fFont, fText, fWidth, fEllipsisPosition);
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

namespace {
constexpr uint32_t kGroupBoxStyle = 0x7;  // BS_GROUPBOX
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  fWidth = 185;
  fHeight = 105;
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
  ARect.Top += ZvTextMetrics().TextHeight(fFont);
  ARect = Rect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
}

void TCustomGroupBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  if (auto* hook = dynamic_cast<TGroupBoxStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->PaintControl(c);
    return;
  }
  TCustomStyleServices* style = StyleServices();
  int th = ZvTextMetrics().TextHeight(fFont);
  UnicodeString shown = StripAccel(fText);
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
  c->FillRect(caption);
  TRect text = Rect(caption.Left + 2, 0, caption.Right, th);
  if (style->Enabled()) {
    TStyleTextOptions o;
    o.Flags = stfTextColor;
    o.TextColor = custom ? style->GetStyleFontColor(fEnabled ? sfWindowTextNormal : sfButtonTextDisabled)
                         : ColorToRGB(fEnabled ? fFont.Color : clGrayText);
    style->DrawText(c, style->GetElementDetails(fEnabled ? tbGroupBoxNormal : tbGroupBoxDisabled), fText, text,
                    tfSingleLine | tfLeft, o);
  } else {
    c->SetTextColor(ColorToRGB(fEnabled ? fFont.Color : clGrayText));
    c->DrawText(fText, text, DT_SINGLELINE);
  }
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && fEnabled && IsAccel(static_cast<uint16_t>(Message.WParam), fText) && CanFocus()) {
    SelectFirst();
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) Realign();
  TCustomControl::Dispatch(Message);
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
