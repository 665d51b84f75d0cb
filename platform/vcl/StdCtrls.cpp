#include "StdCtrls.h"

#include "Styles.h"
#include "Forms.h"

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
void TCustomLabel::SetEllipsisEnd(bool v) {
  fEllipsis = v;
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
  c->DrawText(fText, r, flags);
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

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 97;
  fHeight = 17;
  fTabStop = true;
  fParentColor = true;
}

uint32_t TCustomCheckBox::ButtonStyleBits() const { return fAllowGrayed ? BS_3STATE : BS_CHECKBOX; }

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
    default:
      TButtonControl::Dispatch(Message);
  }
}

void TCustomCheckBox::Paint() {
  UINT state = DFCS_BUTTONCHECK;
  if (fState == cbChecked) state |= DFCS_CHECKED;
  if (fState == cbGrayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  TThemedButton detail = fState == cbChecked ? (fEnabled ? tbCheckBoxCheckedNormal : tbCheckBoxCheckedDisabled)
                                             : (fEnabled ? tbCheckBoxUncheckedNormal : tbCheckBoxUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), state, detail, kBoxSize);
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

namespace {

bool PointInside(TControl* C, LPARAM L) {
  int x = ZvLParamX(L), y = ZvLParamY(L);
  return x >= 0 && y >= 0 && x < C->Width() && y < C->Height();
}

// The flag when the condition holds, else nothing.
template <class T>
uint32_t FlagIf(bool ACondition, T AFlag) {
  return ACondition ? static_cast<uint32_t>(AFlag) : 0u;
}

bool IsDefaultType(uint32_t AType) {
  return AType == BS_DEFPUSHBUTTON || AType == BS_DEFSPLITBUTTON || AType == BS_DEFCOMMANDLINK;
}

}  // namespace

// ---------------------------------------------------------------------------
// TButtonControl

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  fTabStop = true;
  // The native part tells clicks (BN_CLICKED), not the mouse handling.
  fControlStyle.Exclude(csClickEvents);
}

void TButtonControl::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"BUTTON";
  AParams.Style |= ButtonStyleBits() | FlagIf(fWordWrap, BS_MULTILINE);
}

void TButtonControl::SetWordWrap(bool AValue) {
  if (fWordWrap == AValue) return;
  fWordWrap = AValue;
  RecreateWnd();
  Invalidate();
}

void TButtonControl::SetPressed(bool AValue) {
  if (fPressed == AValue) return;
  fPressed = AValue;
  Invalidate();
}

void TButtonControl::NotifyClick() {
  WPARAM w = static_cast<WPARAM>(BN_CLICKED) << 16;
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  if (parent && FindControl(parent))
    SendMessageW(parent, WM_COMMAND, w, static_cast<LPARAM>(fHandle));
  else
    Perform(CN_COMMAND, w, static_cast<LPARAM>(fHandle));
}

void TButtonControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_BUTTON; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fEnabled) {
        fMouseDown = true;
        SetPressed(true);
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
      }
      break;
    case WM_MOUSEMOVE:
      if (fMouseDown) SetPressed(PointInside(this, Message.LParam));
      break;
    case WM_LBUTTONUP: {
      bool click = fMouseDown && PointInside(this, Message.LParam);
      fMouseDown = false;
      SetPressed(false);
      TCustomControl::Dispatch(Message);
      if (click && fEnabled) NotifyClick();
      return;
    }
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
      fMouseDown = false;
      SetPressed(false);
      break;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED && fEnabled) ButtonClick();
      return;
  }
  TCustomControl::Dispatch(Message);
}

void TButtonControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) {
        if (fEnabled) SetPressed(true);
        return;
      }
      break;
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE) {
        if (fPressed && !fMouseDown) {
          SetPressed(false);
          if (fEnabled) NotifyClick();
        }
        return;
      }
      break;
    case WM_CHAR:
      if (Message.WParam == u' ') return;
      break;
    case BM_CLICK:
      if (fEnabled) NotifyClick();
      return;
    case BM_GETSTATE:
      Message.Result = FlagIf(fPressed, BST_PUSHED) | FlagIf(Focused(), BST_FOCUS);
      return;
    case BM_SETSTATE: SetPressed(Message.WParam != 0); return;
  }
  TCustomControl::DefaultHandler(Message);
}

void ZvPaintButtonMark(TButtonControl* AControl, TZvCanvas* ACanvas, UINT AFrameState, TThemedButton ADetail,
                       int ABoxSize) {
  if (!ACanvas) return;
  int top = (AControl->Height() - ABoxSize) / 2;
  TRect box = Rect(0, top, ABoxSize, top + ABoxSize);
  bool enabled = AControl->Enabled();
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    DrawFrameControl(ACanvas, box, DFC_BUTTON, AFrameState | FlagIf(!enabled, DFCS_INACTIVE));
    ACanvas->SetTextColor(ColorToRGB(enabled ? AControl->Font().Color : clGrayText));
  } else {
    style->DrawElement(ACanvas, style->GetElementDetails(ADetail), box);
    ACanvas->SetTextColor(style->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  TRect text = Rect(ABoxSize + 4, 0, AControl->Width(), AControl->Height());
  ACanvas->DrawText(AControl->Caption(), text,
                    AControl->WordWrap() ? DT_WORDBREAK | DT_VCENTER : DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------------------
// TCustomButton

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 75;
  fHeight = 25;
}

uint32_t TCustomButton::ButtonStyleBits() const {
  uint32_t type = fStyle == bsCommandLink ? BS_COMMANDLINK : fStyle == bsSplitButton ? BS_SPLITBUTTON : BS_PUSHBUTTON;
  return fActive ? type | 1 : type;
}

void TCustomButton::SetActive(bool AValue) {
  bool changed = fActive != AValue;
  fActive = AValue;
  // The native window shows the default look through its button type.
  uint32_t type = ButtonStyleBits();
  if (type != fNativeType || changed) Perform(BM_SETSTYLE, type, 1);
}

void TCustomButton::SetDefault(bool AValue) {
  fDefault = AValue;
  TCustomForm* form = GetParentForm(this);
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  SetActive(dynamic_cast<TCustomButton*>(focused) ? focused == this : fDefault);
}

void TCustomButton::SetStyle(TButtonStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  Perform(BM_SETSTYLE, ButtonStyleBits(), 1);
}

void TCustomButton::SetCommandLinkHint(const UnicodeString& AValue) {
  fCommandLinkHint = AValue;
  Invalidate();
}

void TCustomButton::Click() {
  if (fModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(fModalResult);
  TButtonControl::Click();
}

void TCustomButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = static_cast<UINT>(DLGC_BUTTON) | (fActive ? static_cast<UINT>(DLGC_DEFPUSHBUTTON) : static_cast<UINT>(DLGC_UNDEFPUSHBUTTON));
      return;
    case CM_DIALOGKEY: {
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      bool alt = (KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)) & 2) != 0;
      if (!alt && ((key == VK_RETURN && fActive) || (key == VK_ESCAPE && fCancel)) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    }
    case CM_FOCUSCHANGED: {
      auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
      SetActive(dynamic_cast<TCustomButton*>(sender) ? sender == this : fDefault);
      return;
    }
    case WM_LBUTTONUP:
      // A release on the split part drops the menu instead of clicking.
      if (fStyle == bsSplitButton && fMouseDown && PointInside(this, Message.LParam) &&
          ZvLParamX(Message.LParam) >= fWidth - kSplitWidth) {
        fMouseDown = false;
        SetPressed(false);
        TCustomControl::Dispatch(Message);
        NMHDR hdr{fHandle, 0, BCN_DROPDOWN};
        HWND parent = fHandle ? GetParent(fHandle) : 0;
        if (parent && FindControl(parent))
          SendMessageW(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
        else
          Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
        return;
      }
      break;
    case CN_NOTIFY:
      if (Message.LParam && reinterpret_cast<const NMHDR*>(Message.LParam)->code == BCN_DROPDOWN && OnDropDownClick)
        OnDropDownClick(this);
      return;
  }
  TButtonControl::Dispatch(Message);
}

void TCustomButton::DefaultHandler(TMessage& Message) {
  if (Message.Msg == BM_SETSTYLE) {
    fNativeType = static_cast<uint32_t>(Message.WParam) & BS_TYPEMASK;
    if (fHandle) {
      intptr_t style = GetWindowLongPtrW(fHandle, GWL_STYLE);
      SetWindowLongPtrW(fHandle, GWL_STYLE, (style & ~static_cast<intptr_t>(BS_TYPEMASK)) | fNativeType);
    }
    if (Message.LParam) Invalidate();
    return;
  }
  TButtonControl::DefaultHandler(Message);
}

void TCustomButton::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  bool isDefault = IsDefaultType(fNativeType);
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    TRect face = r;
    if (isDefault) {
      // The default look: a dark frame round the face.
      c->SetPenColor(ColorToRGB(clWindowFrame));
      c->Polyline({{0, 0}, {fWidth - 1, 0}, {fWidth - 1, fHeight - 1}, {0, fHeight - 1}, {0, 0}});
      face = Rect(1, 1, fWidth - 1, fHeight - 1);
    }
    UINT state = DFCS_BUTTONPUSH | FlagIf(fPressed, DFCS_PUSHED) | FlagIf(!fEnabled, DFCS_INACTIVE);
    DrawFrameControl(c, face, DFC_BUTTON, state);
    c->SetTextColor(ColorToRGB(fEnabled ? clBtnText : clGrayText));
  } else {
    TThemedButton d = !fEnabled  ? tbPushButtonDisabled
                      : fPressed ? tbPushButtonPressed
                      : isDefault ? tbPushButtonDefaulted
                                  : tbPushButtonNormal;
    style->DrawElement(c, style->GetElementDetails(d), r);
    c->SetTextColor(style->GetStyleFontColor(fEnabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  if (fStyle == bsCommandLink) {
    // The caption beside the arrow, the hint under it.
    TRect top = Rect(28, 4, fWidth - 4, fHeight / 2);
    c->DrawText(fText, top, DT_SINGLELINE | DT_VCENTER);
    TRect bottom = Rect(28, fHeight / 2, fWidth - 4, fHeight - 4);
    c->DrawText(fCommandLinkHint, bottom, DT_WORDBREAK);
    return;
  }
  TRect text = Rect(4, 0, fStyle == bsSplitButton ? fWidth - kSplitWidth : fWidth - 4, fHeight);
  if (fStyle == bsSplitButton) {
    c->SetPenColor(ColorToRGB(clBtnShadow));
    c->Polyline({{fWidth - kSplitWidth, 4}, {fWidth - kSplitWidth, fHeight - 4}});
  }
  c->DrawText(fText, text, fWordWrap ? DT_CENTER | DT_VCENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 113;
  fHeight = 17;
  fTabStop = false;
  fParentColor = true;
}

void TRadioButton::SetChecked(bool AValue) {
  if (fChecked == AValue) return;
  fChecked = AValue;
  fTabStop = AValue;
  Invalidate();
  if (!AValue) return;
  if (fParent)
    for (int i = 0; i < fParent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(fParent->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  if (!fClicksDisabled) Click();
}

void TRadioButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case BM_GETCHECK: Message.Result = fChecked ? BST_CHECKED : BST_UNCHECKED; return;
    case BM_SETCHECK: {
      bool old = fClicksDisabled;
      fClicksDisabled = true;
      try {
        SetChecked(Message.WParam == BST_CHECKED);
      } catch (...) {
        fClicksDisabled = old;
        throw;
      }
      fClicksDisabled = old;
      return;
    }
    case WM_GETDLGCODE: Message.Result = static_cast<UINT>(DLGC_BUTTON) | DLGC_RADIOBUTTON; return;
  }
  TButtonControl::Dispatch(Message);
}

void TRadioButton::Paint() {
  TThemedButton detail = fChecked ? (fEnabled ? tbRadioButtonCheckedNormal : tbRadioButtonCheckedDisabled)
                                  : (fEnabled ? tbRadioButtonUncheckedNormal : tbRadioButtonUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), DFCS_BUTTONRADIO | FlagIf(fChecked, DFCS_CHECKED), detail,
                    TCustomCheckBox::kBoxSize);
}
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
