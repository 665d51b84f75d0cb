#include "StdCtrls.h"

#include "Styles.h"
#include "Forms.h"
#include "Clock.h"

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
  ZvRegisterListAndButtonStyleHookClasses();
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

void ZvDrawButtonMark(TZvCanvas* ACanvas, const TRect& ABox, UINT AFrameState, TThemedButton ADetail, bool AEnabled) {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled())
    DrawFrameControl(ACanvas, ABox, DFC_BUTTON, AFrameState | FlagIf(!AEnabled, DFCS_INACTIVE));
  else
    style->DrawElement(ACanvas, style->GetElementDetails(ADetail), ABox);
}

void ZvPaintButtonMark(TButtonControl* AControl, TZvCanvas* ACanvas, UINT AFrameState, TThemedButton ADetail,
                       int ABoxSize) {
  if (!ACanvas) return;
  int top = (AControl->Height() - ABoxSize) / 2;
  TRect box = Rect(0, top, ABoxSize, top + ABoxSize);
  bool enabled = AControl->Enabled();
  ZvDrawButtonMark(ACanvas, box, AFrameState, ADetail, enabled);
  if (TStyleManager::StylesOff())
    ACanvas->SetTextColor(ColorToRGB(enabled ? AControl->Font().Color : clGrayText));
  else
    ACanvas->SetTextColor(StyleServices()->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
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
  // The note lives in the native window (a command link shows it).
  Perform(BCM_SETNOTE, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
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
  bool commandLink = fNativeType == BS_COMMANDLINK || fNativeType == BS_DEFCOMMANDLINK;
  switch (Message.Msg) {
    case BCM_SETNOTE:
      fCommandLinkHint = Message.LParam ? UnicodeString(reinterpret_cast<const char16_t*>(Message.LParam)) : u"";
      Invalidate();
      Message.Result = commandLink ? 1 : 0;
      return;
    case BCM_GETNOTELENGTH: Message.Result = static_cast<LRESULT>(fCommandLinkHint.size()); return;
    case BCM_GETNOTE: {
      auto* size = reinterpret_cast<uint32_t*>(Message.WParam);
      auto* buffer = reinterpret_cast<char16_t*>(Message.LParam);
      if (!size || !buffer || *size <= fCommandLinkHint.size()) {
        // Too small: the size needed (with the closing zero).
        if (size) *size = static_cast<uint32_t>(fCommandLinkHint.size() + 1);
        Message.Result = 0;
        return;
      }
      std::copy(fCommandLinkHint.begin(), fCommandLinkHint.end(), buffer);
      buffer[fCommandLinkHint.size()] = 0;
      Message.Result = 1;
      return;
    }
    case BCM_SETDROPDOWNSTATE:
      fDropDownOpen = Message.WParam != 0;
      Invalidate();
      Message.Result = fNativeType == BS_SPLITBUTTON || fNativeType == BS_DEFSPLITBUTTON ? 1 : 0;
      return;
  }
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
    TRect part = Rect(fWidth - kSplitWidth, 0, fWidth, fHeight);
    if (fDropDownOpen) {
      if (TStyleManager::StylesOff())
        DrawFrameControl(c, part, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
      else
        StyleServices()->DrawElement(c, StyleServices()->GetElementDetails(tbPushButtonPressed), part);
    }
    c->SetPenColor(ColorToRGB(clBtnShadow));
    c->Polyline({{part.Left, 4}, {part.Left, fHeight - 4}});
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

void TRadioButton::DefaultHandler(TMessage& Message) {
  TButtonControl::DefaultHandler(Message);
  if (Message.Msg == WM_SETFOCUS && !fChecked && !fMouseDown && fEnabled) NotifyClick();
}

void TRadioButton::Paint() {
  TThemedButton detail = fChecked ? (fEnabled ? tbRadioButtonCheckedNormal : tbRadioButtonCheckedDisabled)
                                  : (fEnabled ? tbRadioButtonUncheckedNormal : tbRadioButtonUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), DFCS_BUTTONRADIO | FlagIf(fChecked, DFCS_CHECKED), detail,
                    TCustomCheckBox::kBoxSize);
}
// ---------------------------------------------------------------------------
// TListBoxStrings: every call through the box's native messages.

namespace {

[[noreturn]] void ListIndexError(int AIndex) { throw EListError(Format(SListIndexError, {AIndex})); }

bool StartsWithIgnoringCase(const UnicodeString& S, const UnicodeString& APrefix) {
  return S.size() >= APrefix.size() && CompareText(S.substr(0, APrefix.size()), APrefix) == 0;
}

}  // namespace

int TListBoxStrings::Count() const { return static_cast<int>(fBox->Perform(LB_GETCOUNT)); }

UnicodeString TListBoxStrings::Get(int AIndex) const {
  LRESULT len = fBox->Perform(LB_GETTEXTLEN, static_cast<WPARAM>(AIndex));
  if (len == LB_ERR) ListIndexError(AIndex);
  UnicodeString s(static_cast<size_t>(len), u'\0');
  fBox->Perform(LB_GETTEXT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(s.data()));
  return s;
}

void TListBoxStrings::Put(int AIndex, const UnicodeString& S) {
  if (!fBox->ValidIndex(AIndex)) ListIndexError(AIndex);
  if (!fBox->fSorted) {
    fBox->fList[AIndex].Text = S;
    fBox->Invalidate();
    return;
  }
  // A sorted box takes the item out and back at its new place, whole.
  TCustomListBox::TItem item = fBox->fList[AIndex];
  int caret = fBox->fCaret;
  Delete(AIndex);
  int at = fBox->NativeInsert(-1, S);
  item.Text = S;
  item.Height = fBox->fList[at].Height;
  fBox->fList[at] = item;
  if (caret == AIndex) fBox->fCaret = at;
}

TObject* TListBoxStrings::GetObject(int AIndex) const {
  LRESULT r = fBox->Perform(LB_GETITEMDATA, static_cast<WPARAM>(AIndex));
  if (r == LB_ERR && !fBox->ValidIndex(AIndex)) ListIndexError(AIndex);
  return reinterpret_cast<TObject*>(r);
}

void TListBoxStrings::PutObject(int AIndex, TObject* AObject) {
  if (fBox->Perform(LB_SETITEMDATA, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(AObject)) == LB_ERR)
    ListIndexError(AIndex);
}

void TListBoxStrings::Clear() { fBox->Perform(LB_RESETCONTENT); }

void TListBoxStrings::Delete(int AIndex) {
  if (fBox->Perform(LB_DELETESTRING, static_cast<WPARAM>(AIndex)) == LB_ERR) ListIndexError(AIndex);
}

void TListBoxStrings::Insert(int AIndex, const UnicodeString& S) {
  if (fBox->fSorted) throw EListError(u"Operation not allowed on sorted list");
  if (fBox->Perform(LB_INSERTSTRING, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(S.c_str())) < 0)
    ListIndexError(AIndex);
}

int TListBoxStrings::Add(const UnicodeString& S) {
  return static_cast<int>(fBox->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::Exchange(int AIndex1, int AIndex2) {
  if (!fBox->ValidIndex(AIndex1)) ListIndexError(AIndex1);
  if (!fBox->ValidIndex(AIndex2)) ListIndexError(AIndex2);
  std::swap(fBox->fList[AIndex1], fBox->fList[AIndex2]);
  fBox->Invalidate();
}

void TListBoxStrings::Move(int ACurIndex, int ANewIndex) {
  if (!fBox->ValidIndex(ACurIndex)) ListIndexError(ACurIndex);
  if (!fBox->ValidIndex(ANewIndex)) ListIndexError(ANewIndex);
  TCustomListBox::TItem item = fBox->fList[ACurIndex];
  fBox->fList.erase(fBox->fList.begin() + ACurIndex);
  fBox->fList.insert(fBox->fList.begin() + ANewIndex, item);
  fBox->Invalidate();
}

int TListBoxStrings::IndexOf(const UnicodeString& S) const {
  return static_cast<int>(fBox->Perform(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::SetUpdateState(bool AUpdating) {
  if (fBox->HandleAllocated()) SendMessageW(fBox->Handle(), WM_SETREDRAW, AUpdating ? 0 : 1, 0);
  if (!AUpdating) fBox->Invalidate();
}

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), fItems(std::make_unique<TListBoxStrings>(this)) {
  fWidth = 121;
  fHeight = 97;
  fTabStop = true;
  fColor = clWindow;
  // Clicks come from the native selection notification.
  fControlStyle.Exclude(csClickEvents);
  fControlStyle.Include(csOpaque);
  ZvRegisterListAndButtonStyleHookClasses();
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"LISTBOX";
  AParams.Style |= ListStyleBits();
  AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (Count() == 0) return true;
  int notches = WheelDelta / WHEEL_DELTA;
  int step = fColumns > 0 ? RowsPerColumn() : 3;
  SetTopIndex(std::clamp(fTopIndex - notches * step, 0, Count() - 1));
  return true;
}

bool TCustomListBox::OwnerDraw() const {
  if (fHandle) return (GetWindowLongPtrW(fHandle, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  // Without a window: what the window would be made with.
  return (ListStyleBits() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

uint32_t TCustomListBox::ListStyleBits() const {
  uint32_t bits = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  if (fSorted) bits |= LBS_SORT;
  if (fMultiSelect) bits |= fExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (fStyle == lbOwnerDrawFixed) bits |= LBS_OWNERDRAWFIXED;
  if (fStyle == lbOwnerDrawVariable) bits |= LBS_OWNERDRAWVARIABLE;
  if (fColumns > 0) bits |= LBS_MULTICOLUMN;
  return bits;
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  if (fControlState.Contains(csRecreating) && fMultiSelect)
    for (auto& item : fList) item.Selected = false;
}

LRESULT TCustomListBox::NotifyParent(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  if (parent && FindControl(parent)) return SendMessageW(parent, AMsg, AWParam, ALParam);
  return Perform(CN_BASE + AMsg, AWParam, ALParam);
}

void TCustomListBox::NotifySelChange() {
  NotifyParent(WM_COMMAND, static_cast<WPARAM>(LBN_SELCHANGE) << 16, static_cast<LPARAM>(fHandle));
}

int TCustomListBox::ItemIndex() {
  return static_cast<int>(Perform(fMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL));
}

void TCustomListBox::SetItemIndex(int AValue) {
  if (ItemIndex() == AValue) return;
  if (fMultiSelect)
    Perform(LB_SETCARETINDEX, static_cast<WPARAM>(AValue));
  else
    Perform(LB_SETCURSEL, static_cast<WPARAM>(AValue));
}

void TCustomListBox::SetStyle(TListBoxStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  if (fStyle == lbOwnerDrawVariable)
    for (int i = 0; i < Count(); ++i) {
      int h = fItemHeight;
      MeasureItem(i, h);
      fList[i].Height = h;
    }
  RecreateWnd();
  Invalidate();
}

int TCustomListBox::ItemHeight() { return fStyle == lbStandard ? NativeItemHeight() : fItemHeight; }

void TCustomListBox::SetItemHeight(int AValue) {
  if (AValue <= 0) return;
  fItemHeight = AValue;
  Perform(LB_SETITEMHEIGHT, 0, AValue);
}

int TCustomListBox::NativeItemHeight() const {
  if (fNativeItemHeight > 0) return fNativeItemHeight;
  return fStyle == lbStandard ? ZvFixedTextHeight(fFont) : fItemHeight;
}

int TCustomListBox::RowsPerColumn() {
  return std::max(ClientHeight() / std::max(NativeItemHeight(), 1), 1);
}

int TCustomListBox::FirstVisible() {
  // Whole columns scroll: the top item's column shows from its start.
  return fColumns > 0 ? (fTopIndex / RowsPerColumn()) * RowsPerColumn() : fTopIndex;
}

int TCustomListBox::ColumnWidth() { return fColumnWidth > 0 ? fColumnWidth : ClientWidth(); }

bool TCustomListBox::NativeItemRect(int AIndex, TRect& ARect) {
  if (!ValidIndex(AIndex)) return false;
  int width = ClientWidth();
  if (fColumns > 0) {
    int rows = RowsPerColumn(), h = NativeItemHeight(), cw = ColumnWidth();
    // Whole columns scroll: the top item starts its column.
    int first = (fTopIndex / rows) * rows;
    int k = AIndex - first;
    int col = k >= 0 ? k / rows : -((-k + rows - 1) / rows);
    int row = k - col * rows;
    ARect = Rect(col * cw, row * h, (col + 1) * cw, (row + 1) * h);
    return true;
  }
  if (fStyle != lbOwnerDrawVariable) {
    int h = NativeItemHeight(), y = (AIndex - fTopIndex) * h;
    ARect = Rect(0, y, width, y + h);
    return true;
  }
  int y = 0;
  auto heightOf = [&](int i) { return fList[i].Height; };
  if (AIndex >= fTopIndex)
    for (int i = fTopIndex; i < AIndex; ++i) y += heightOf(i);
  else
    for (int i = AIndex; i < fTopIndex; ++i) y -= heightOf(i);
  ARect = Rect(0, y, width, y + heightOf(AIndex));
  return true;
}

int TCustomListBox::ItemAtPos(TPoint APos, bool AExisting) {
  TRect client = ClientRect();
  if (APos.X >= client.Left && APos.X < client.Right && APos.Y >= client.Top && APos.Y < client.Bottom) {
    for (int i = FirstVisible(); i < Count(); ++i) {
      TRect r;
      Perform(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      if (APos.X >= r.Left && APos.X < r.Right && APos.Y >= r.Top && APos.Y < r.Bottom) return i;
      // The items after one past the client area lie past it too.
      if (r.Left >= client.Right || r.Top >= client.Bottom) break;
    }
    if (!AExisting) return Count();
  }
  return -1;
}

TRect TCustomListBox::ItemRect(int AIndex) {
  TRect r;
  if (Perform(LB_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
    // Past the last item: where the next one would stand.
    if (AIndex == Count() && AIndex > 0 && NativeItemRect(AIndex - 1, r)) {
      int h = r.Height();
      r.Top += h, r.Bottom += h;
      return r;
    }
    return TRect{};
  }
  return r;
}

int TCustomListBox::TopIndex() { return static_cast<int>(Perform(LB_GETTOPINDEX)); }
void TCustomListBox::SetTopIndex(int AValue) {
  if (TopIndex() != AValue) Perform(LB_SETTOPINDEX, static_cast<WPARAM>(AValue));
}

void TCustomListBox::SetMultiSelect(bool AValue) {
  if (fMultiSelect == AValue) return;
  fMultiSelect = AValue;
  if (!AValue) {
    // A single selection keeps the caret item only.
    for (int i = 0; i < Count(); ++i) fList[i].Selected = false;
    if (ValidIndex(fCaret)) fList[fCaret].Selected = true;
  }
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool AValue) {
  if (fExtendedSelect == AValue) return;
  fExtendedSelect = AValue;
  RecreateWnd();
}

bool TCustomListBox::Selected(int AIndex) {
  LRESULT r = Perform(LB_GETSEL, static_cast<WPARAM>(AIndex));
  if (r == LB_ERR) ListIndexError(AIndex);
  return r != 0;
}

void TCustomListBox::SetSelected(int AIndex, bool AValue) {
  if (fMultiSelect) {
    if (Perform(LB_SETSEL, AValue ? 1 : 0, AIndex) == LB_ERR) ListIndexError(AIndex);
  } else if (!ValidIndex(AIndex)) {
    ListIndexError(AIndex);
  } else if (AValue) {
    SetItemIndex(AIndex);
  } else if (ItemIndex() == AIndex) {
    SetItemIndex(-1);
  }
}

int TCustomListBox::SelCount() { return static_cast<int>(Perform(LB_GETSELCOUNT)); }

void TCustomListBox::ClearSelection() {
  if (fMultiSelect)
    Perform(LB_SETSEL, 0, -1);
  else
    SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
  if (fMultiSelect) Perform(LB_SETSEL, 1, -1);
}

void TCustomListBox::DeleteSelected() {
  if (!fMultiSelect) {
    if (int i = ItemIndex(); i >= 0) fItems->Delete(i);
    return;
  }
  fItems->BeginUpdate();
  for (int i = Count() - 1; i >= 0; --i)
    if (fList[i].Selected) fItems->Delete(i);
  fItems->EndUpdate();
}

void TCustomListBox::SetColumns(int AValue) {
  AValue = std::max(AValue, 0);
  if (fColumns == AValue) return;
  bool multi = (fColumns == 0) != (AValue == 0);
  fColumns = AValue;
  if (multi) RecreateWnd();
  Perform(LB_SETCOLUMNWIDTH, fColumns > 0 ? std::max((fWidth + fColumns - 3) / fColumns, 1) : 0);
  Invalidate();
}

void TCustomListBox::SetSorted(bool AValue) {
  if (fSorted == AValue) return;
  fSorted = AValue;
  if (fSorted)
    std::stable_sort(fList.begin(), fList.end(),
                     [](const TItem& a, const TItem& b) { return CompareText(a.Text, b.Text) < 0; });
  RecreateWnd();
  Invalidate();
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool resized = AWidth != fWidth;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized && fColumns > 0) Perform(LB_SETCOLUMNWIDTH, std::max((fWidth + fColumns - 3) / fColumns, 1));
}

void TCustomListBox::MeasureItem(int AIndex, int& AHeight) {
  if (OnMeasureItem) OnMeasureItem(this, AIndex, AHeight);
}

void TCustomListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (OnDrawItem) {
    OnDrawItem(this, AIndex, ARect, AState);
    return;
  }
  TZvCanvas* c = Canvas();
  if (!c) return;
  c->FillRect(ARect);
  if (!ValidIndex(AIndex)) return;
  TRect text = ARect;
  text.Left += 2;
  c->DrawText(fList[AIndex].Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int TCustomListBox::FindString(int AStart, const UnicodeString& S, bool AExact) const {
  int n = Count();
  if (n == 0) return static_cast<int>(LB_ERR);
  int from = AStart < 0 || AStart >= n ? 0 : AStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const UnicodeString& t = fList[i].Text;
    if (AExact ? CompareText(t, S) == 0 : StartsWithIgnoringCase(t, S)) return i;
  }
  return static_cast<int>(LB_ERR);
}

int TCustomListBox::NativeInsert(int AIndex, const UnicodeString& S) {
  if (AIndex < 0 || AIndex > Count()) {
    AIndex = Count();
    if (fSorted)
      for (AIndex = 0; AIndex < Count() && CompareText(fList[AIndex].Text, S) <= 0; ++AIndex) {
      }
  }
  TItem item;
  item.Text = S;
  fList.insert(fList.begin() + AIndex, item);
  if (fCaret >= AIndex) ++fCaret;
  if (fAnchor >= AIndex) ++fAnchor;
  if (fStyle == lbOwnerDrawVariable) {
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, 0, static_cast<UINT>(AIndex), static_cast<UINT>(ClientWidth()),
                          static_cast<UINT>(fItemHeight), 0, fHandle};
    NotifyParent(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    fList[AIndex].Height = static_cast<int>(mis.itemHeight);
  }
  Invalidate();
  return AIndex;
}

void TCustomListBox::SelectRange(int AFrom, int ATo, bool AValue) {
  if (AFrom > ATo) std::swap(AFrom, ATo);
  for (int i = std::max(AFrom, 0); i <= ATo && i < Count(); ++i) fList[i].Selected = AValue;
}

void TCustomListBox::EnsureVisible(int AIndex) {
  if (!ValidIndex(AIndex)) return;
  if (AIndex < fTopIndex) {
    fTopIndex = AIndex;
    return;
  }
  if (fColumns > 0) {
    int rows = RowsPerColumn(), cols = std::max(ClientWidth() / std::max(ColumnWidth(), 1), 1);
    int firstCol = fTopIndex / rows, col = AIndex / rows;
    if (col >= firstCol + cols) fTopIndex = (col - cols + 1) * rows;
    return;
  }
  TRect r;
  while (fTopIndex < AIndex && NativeItemRect(AIndex, r) && r.Bottom > ClientHeight()) ++fTopIndex;
}

void TCustomListBox::MoveCaret(int AIndex, WPARAM AKeys) {
  if (Count() == 0) return;
  AIndex = std::clamp(AIndex, 0, Count() - 1);
  bool shift = AKeys & MK_SHIFT, ctrl = AKeys & MK_CONTROL;
  if (!fMultiSelect) {
    for (auto& it : fList) it.Selected = false;
    fList[AIndex].Selected = true;
    fAnchor = AIndex;
  } else if (fExtendedSelect) {
    if (shift && ValidIndex(fAnchor)) {
      if (!ctrl)
        for (auto& it : fList) it.Selected = false;
      SelectRange(fAnchor, AIndex, true);
    } else if (!ctrl) {
      for (auto& it : fList) it.Selected = false;
      fList[AIndex].Selected = true;
      fAnchor = AIndex;
    }
  }
  fCaret = AIndex;
  EnsureVisible(AIndex);
  Invalidate();
}

void TCustomListBox::ItemPressed(int AIndex, WPARAM AKeys) {
  if (!ValidIndex(AIndex)) return;
  if (fMultiSelect && (!fExtendedSelect || (AKeys & MK_CONTROL))) {
    if (fExtendedSelect && (AKeys & MK_SHIFT)) {
      MoveCaret(AIndex, AKeys);
    } else {
      // Toggled, and the start of the next range.
      fList[AIndex].Selected = !fList[AIndex].Selected;
      fCaret = fAnchor = AIndex;
      Invalidate();
    }
  } else {
    MoveCaret(AIndex, AKeys);
  }
  NotifySelChange();
}

void TCustomListBox::TypeAhead(char16_t AChar) {
  uint64_t now = PlatformTickCount64();
  if (now - fLastKeyTime >= kTypeAheadDelay) fFilter.clear();
  fLastKeyTime = now;
  if (AChar == VK_BACK) {
    if (!fFilter.empty()) fFilter.pop_back();
  } else {
    fFilter += AChar;
  }
  int found = fFilter.empty() ? (Count() > 0 ? 0 : -1) : FindString(-1, fFilter, false);
  if (found < 0) return;
  if (fMultiSelect) {
    for (auto& it : fList) it.Selected = false;
    fList[found].Selected = true;
    fAnchor = found;
  }
  MoveCaret(found, 0);
  NotifySelChange();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fEnabled) {
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
        TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
        ItemPressed(ItemAtPos(p, true), Message.WParam);
      }
      break;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == LBN_SELCHANGE) Click();
      if (HiWord(Message.WParam) == LBN_DBLCLK) DblClick();
      return;
    case CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      int h = fItemHeight;
      if (fStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(mis->itemID), h);
      mis->itemHeight = static_cast<UINT>(std::max(h, 0));
      Message.Result = 1;
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
      fCanvas = dis->hDC;
      try {
        if (dis->itemState & ODS_SELECTED) {
          TCustomStyleServices* style = StyleServices();
          fCanvas->SetBrushColor(style->GetSystemColor(clHighlight));
          fCanvas->SetTextColor(style->GetSystemColor(clHighlightText));
        }
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState);
      } catch (...) {
        fCanvas = old;
        throw;
      }
      fCanvas = old;
      Message.Result = 1;
      return;
    }
    case CN_CTLCOLORLISTBOX: {
      // The box's own colours, as the style shows them.
      auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam);
      TCustomStyleServices* style = StyleServices();
      dc->SetBrushColor(style->GetSystemColor(fColor));
      dc->SetTextColor(style->GetSystemColor(fFont.Color));
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
  int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
  auto text = [&] { return UnicodeString(reinterpret_cast<const char16_t*>(Message.LParam)); };
  LRESULT& r = Message.Result;
  switch (Message.Msg) {
    case LB_ADDSTRING: r = NativeInsert(-1, text()); return;
    case LB_INSERTSTRING:
      if (index < -1 || index > Count()) {
        r = LB_ERR;
        return;
      }
      r = NativeInsert(index < 0 ? Count() : index, text());
      return;
    case LB_DELETESTRING:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fList.erase(fList.begin() + index);
      if (fCaret > index || fCaret >= Count()) --fCaret;
      if (fAnchor > index || fAnchor >= Count()) --fAnchor;
      fTopIndex = std::clamp(fTopIndex, 0, std::max(Count() - 1, 0));
      Invalidate();
      r = Count();
      return;
    case LB_RESETCONTENT:
      fList.clear();
      fCaret = fAnchor = -1;
      fTopIndex = 0;
      Invalidate();
      return;
    case LB_GETCOUNT: r = Count(); return;
    case LB_GETTEXTLEN: r = ValidIndex(index) ? static_cast<LRESULT>(fList[index].Text.size()) : LB_ERR; return;
    case LB_GETTEXT:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      std::copy(fList[index].Text.begin(), fList[index].Text.end(), reinterpret_cast<char16_t*>(Message.LParam));
      r = static_cast<LRESULT>(fList[index].Text.size());
      return;
    case LB_GETITEMDATA: r = ValidIndex(index) ? static_cast<LRESULT>(fList[index].Data) : LB_ERR; return;
    case LB_SETITEMDATA:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fList[index].Data = static_cast<uintptr_t>(Message.LParam);
      r = 1;
      return;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: r = FindString(index, text(), Message.Msg == LB_FINDSTRINGEXACT); return;
    case LB_SELECTSTRING: {
      int found = FindString(index, text(), false);
      if (fMultiSelect || found < 0) {
        r = LB_ERR;
        return;
      }
      MoveCaret(found, 0);
      r = found;
      return;
    }
    case LB_SETCURSEL:
      if (fMultiSelect) {
        r = LB_ERR;
        return;
      }
      for (auto& it : fList) it.Selected = false;
      if (!ValidIndex(index)) {
        fCaret = -1;
        Invalidate();
        r = LB_ERR;
        return;
      }
      MoveCaret(index, 0);
      r = index;
      return;
    case LB_GETCURSEL:
      if (fMultiSelect) {
        r = fCaret;
        return;
      }
      r = LB_ERR;
      for (int i = 0; i < Count(); ++i)
        if (fList[i].Selected) r = i;
      return;
    case LB_SETSEL: {
      int at = static_cast<int>(Message.LParam);
      if (!fMultiSelect || (at != -1 && !ValidIndex(at))) {
        r = LB_ERR;
        return;
      }
      if (at == -1)
        SelectRange(0, Count() - 1, Message.WParam != 0);
      else
        fList[at].Selected = Message.WParam != 0;
      Invalidate();
      return;
    }
    case LB_SELITEMRANGE:
      if (!fMultiSelect) {
        r = LB_ERR;
        return;
      }
      SelectRange(ZvLParamX(Message.LParam), ZvLParamY(Message.LParam), Message.WParam != 0);
      Invalidate();
      return;
    case LB_GETSEL: r = ValidIndex(index) ? (fList[index].Selected ? 1 : 0) : LB_ERR; return;
    case LB_GETSELCOUNT:
      r = fMultiSelect ? std::count_if(fList.begin(), fList.end(), [](const TItem& i) { return i.Selected; }) : LB_ERR;
      return;
    case LB_SETCARETINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fCaret = index;
      EnsureVisible(index);
      Invalidate();
      return;
    case LB_GETCARETINDEX: r = fCaret; return;
    case LB_SETANCHORINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fAnchor = index;
      return;
    case LB_GETANCHORINDEX: r = fAnchor; return;
    case LB_SETTOPINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fTopIndex = index;
      Invalidate();
      return;
    case LB_GETTOPINDEX: r = fTopIndex; return;
    case LB_SETITEMHEIGHT:
      if (Message.LParam <= 0 || Message.LParam > 255) {
        r = LB_ERR;
        return;
      }
      if (fStyle == lbOwnerDrawVariable && ValidIndex(index))
        fList[index].Height = static_cast<int>(Message.LParam);
      else
        fNativeItemHeight = static_cast<int>(Message.LParam);
      Invalidate();
      return;
    case LB_GETITEMHEIGHT:
      r = fStyle == lbOwnerDrawVariable ? (ValidIndex(index) ? fList[index].Height : LB_ERR) : NativeItemHeight();
      return;
    case LB_GETITEMRECT: {
      TRect rect;
      if (!NativeItemRect(index, rect)) {
        r = LB_ERR;
        return;
      }
      *reinterpret_cast<TRect*>(Message.LParam) = rect;
      r = 1;
      return;
    }
    case LB_ITEMFROMPOINT: {
      TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      int i = ItemAtPos(p, true);
      bool outside = i < 0;
      if (outside) i = std::max(Count() - 1, 0);
      r = MakeLParam(i, outside ? 1 : 0);
      return;
    }
    case LB_SETCOLUMNWIDTH:
      fColumnWidth = index;
      Invalidate();
      return;
    case WM_KEYDOWN: {
      if (Count() == 0) break;
      WPARAM keys = FlagIf(GetKeyState(VK_SHIFT) < 0, MK_SHIFT) | FlagIf(GetKeyState(VK_CONTROL) < 0, MK_CONTROL);
      int cur = std::max(fCaret, 0), page = std::max(RowsPerColumn() - 1, 1), to = -1;
      switch (Message.WParam) {
        case VK_UP: to = cur - 1; break;
        case VK_DOWN: to = fCaret < 0 ? 0 : cur + 1; break;
        case VK_LEFT: to = fColumns > 0 ? cur - RowsPerColumn() : cur - 1; break;
        case VK_RIGHT: to = fColumns > 0 ? cur + RowsPerColumn() : cur + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = Count() - 1; break;
        case VK_PRIOR: to = cur - page; break;
        case VK_NEXT: to = cur + page; break;
        case VK_SPACE:
          if (fMultiSelect && ValidIndex(fCaret)) {
            ItemPressed(fCaret, MK_CONTROL);
            return;
          }
          break;
      }
      if (to < 0 && Message.WParam != VK_UP && Message.WParam != VK_LEFT && Message.WParam != VK_PRIOR) break;
      // Plain moves in a multiple (not extended) box move the caret only.
      if (fMultiSelect && !fExtendedSelect) {
        fCaret = std::clamp(to, 0, Count() - 1);
        EnsureVisible(fCaret);
        Invalidate();
      } else {
        MoveCaret(to, keys);
      }
      NotifySelChange();
      return;
    }
    case WM_CHAR:
      if (fAutoComplete && (Message.WParam >= u' ' || Message.WParam == VK_BACK)) {
        TypeAhead(static_cast<char16_t>(Message.WParam));
        return;
      }
      break;
  }
  TCustomControl::DefaultHandler(Message);
}

void TCustomListBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // The parent (or a style hook) picks the colours first.
  c->SetBrushColor(ColorToRGB(fColor));
  c->SetTextColor(ColorToRGB(fFont.Color));
  NotifyParent(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(c), static_cast<LPARAM>(fHandle));
  TColor back = c->BrushColor(), fore = c->TextColor();
  c->FillRect(ClientRect());
  int bottom = ClientHeight(), right = ClientWidth();
  bool focused = Focused();
  for (int i = FirstVisible(); i < Count(); ++i) {
    TRect r;
    NativeItemRect(i, r);
    if (r.Top >= bottom || r.Left >= right) break;
    TOwnerDrawState state = FlagIf(fList[i].Selected, ODS_SELECTED) | FlagIf(focused && i == fCaret, ODS_FOCUS) |
                            FlagIf(!fEnabled, ODS_DISABLED);
    c->SetBrushColor(back);
    c->SetTextColor(fore);
    if (OwnerDraw()) {
      DRAWITEMSTRUCT dis{ODT_LISTBOX, 0, static_cast<UINT>(i), ODA_DRAWENTIRE, state, fHandle, c, r,
                         fList[i].Data};
      NotifyParent(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (fList[i].Selected) {
      TCustomStyleServices* style = StyleServices();
      c->SetBrushColor(style->GetSystemColor(clHighlight));
      c->SetTextColor(style->GetSystemColor(clHighlightText));
    }
    c->FillRect(r);
    TRect text = r;
    text.Left += 2;
    c->DrawText(fList[i].Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
