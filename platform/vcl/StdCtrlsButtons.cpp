// The buttons: the check box, the button base over the native class
// "BUTTON" (clicks, the pressed state, accelerators), the drawing of
// marks, focus rectangles and captions, the push button with its default
// and cancel roles and command links, and the radio button.
#include "StdCtrls.h"
#include "StdCtrlsInternal.h"

#include "Styles.h"
#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 97;
  fHeight = 17;
  fTabStop = true;
  fParentColor = true;
}

// BS_3STATE and BS_CHECKBOX are the types that do not change their state on a click by themselves,
// so a new state has to come through SetState.
uint32_t TCustomCheckBox::ButtonStyleBits() const { return fAllowGrayed ? BS_3STATE : BS_CHECKBOX; }

void TCustomCheckBox::SetState(TCheckBoxState AValue) {
  // Setting the state it already has ends here, without a repaint or a click. Since fState is
  // stored before Click runs, a click handler reads the new state, and setting that same state
  // again from there stops at this test.
  if (fState == AValue) return;
  fState = AValue;
  Invalidate();
  // A state read from a stream is no click.
  if (!fClicksDisabled && !ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::Toggle() {
  // With fAllowGrayed the round is unchecked, grayed, checked, unchecked. Without it the grayed
  // step is left out, but a box that is grayed all the same still moves on to checked.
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
      // Any value other than BST_CHECKED and BST_INDETERMINATE counts as unchecked.
      SetState(Message.WParam == BST_CHECKED ? cbChecked : Message.WParam == BST_INDETERMINATE ? cbGrayed : cbUnchecked);
      // The former value comes back, not a plain false, so a BM_SETCHECK that arrives while clicks
      // are already off leaves them off.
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
  // Only the normal or the disabled element is chosen here. ZvPaintButtonMark moves on from the
  // normal one to the hot or pressed one.
  TThemedButton detail = fState == cbChecked ? (fEnabled ? tbCheckBoxCheckedNormal : tbCheckBoxCheckedDisabled)
                                             : (fEnabled ? tbCheckBoxUncheckedNormal : tbCheckBoxUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), state, detail, kBoxSize);
}

namespace {

// The left and top edges belong to the control, the right and bottom ones do not: at a width of 97
// the x of 96 is inside and 97 is outside.
bool PointInside(TControl* C, LPARAM L) {
  int x = ZvLParamX(L), y = ZvLParamY(L);
  return x >= 0 && y >= 0 && x < C->Width() && y < C->Height();
}

// Each of these is its plain type plus one, which is why ButtonStyleBits can get them by setting
// the lowest bit.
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
  ZvRegisterStyleHookClasses();
}

// The inherited parameters are filled in first. The class name then replaces theirs, while the
// style bits are added to what the base has set.
void TButtonControl::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"BUTTON";
  AParams.Style |= ButtonStyleBits() | FlagIf(fWordWrap, BS_MULTILINE);
}

void TButtonControl::SetWordWrap(bool AValue) {
  if (fWordWrap == AValue) return;
  fWordWrap = AValue;
  // Wrapping is the window style BS_MULTILINE, which CreateParams puts in, so the window is made
  // anew to take it up.
  RecreateWnd();
  Invalidate();
}

// This changes the look only. Whether a press becomes a click is decided where the mouse button or
// the space bar is released.
void TButtonControl::SetPressed(bool AValue) {
  if (fPressed == AValue) return;
  fPressed = AValue;
  Invalidate();
}

// Tells the click the way a native button does: WM_COMMAND goes to the parent, whose part is to
// reflect it as CN_COMMAND, and Dispatch then calls ButtonClick. With no parent window that
// belongs to a control, the button performs CN_COMMAND on itself, so the click still arrives.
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
    // The second press of a double click comes as its own message. Handling it like the first lets
    // two quick clicks count as two.
    case WM_LBUTTONDBLCLK:
      if (fEnabled) {
        // This has to be set before SetFocus below. TRadioButton looks at it when the focus
        // arrives, to tell a mouse press from the keyboard.
        fMouseDown = true;
        SetPressed(true);
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
      }
      break;
    case WM_MOUSEMOVE:
      // Dragging off the button shows it released and dragging back shows it pressed again.
      // fMouseDown stays set meanwhile, so the place of the release decides about the click.
      if (fMouseDown) SetPressed(PointInside(this, Message.LParam));
      break;
    case WM_LBUTTONUP: {
      // This is worked out before fMouseDown is cleared, since the result depends on it.
      bool click = fMouseDown && PointInside(this, Message.LParam);
      fMouseDown = false;
      SetPressed(false);
      TCustomControl::Dispatch(Message);
      // The click comes last, when the pressed state is gone and the base class has finished with
      // the release. fEnabled is read only now, so a handler that disabled the button during the
      // release also stops the click.
      if (click && fEnabled) NotifyClick();
      return;
    }
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
      // A press that is broken off must not click later. With fMouseDown cleared, the release that
      // follows finds no press to complete.
      fMouseDown = false;
      SetPressed(false);
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      fMouseInside = Message.Msg == CM_MOUSEENTER;
      Invalidate();
      break;
    case CN_COMMAND:
      // The test of fEnabled covers commands that did not come through the mouse or key handling,
      // such as one sent by other code.
      if (HiWord(Message.WParam) == BN_CLICKED && fEnabled) ButtonClick();
      return;
    case CM_DIALOGCHAR:
      // The letter must match the caption's accelerator and the button must be able to take the
      // focus. Otherwise the message goes on to the base class. The result 1 reports the key as
      // used.
      if (IsAccel(static_cast<uint16_t>(Message.WParam), fText) && CanFocus()) {
        AccelClick();
        Message.Result = 1;
        return;
      }
      break;
  }
  TCustomControl::Dispatch(Message);
}

// The click depends on the focus really arriving. If something keeps or moves it elsewhere, for
// instance an exit handler of the control left behind, there is no click.
void TButtonControl::AccelClick() {
  SetFocus();
  // A radio button the focus checked is checked already (no second click).
  if (Focused()) ButtonClick();
}

void TButtonControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) {
        // A held key repeats WM_KEYDOWN, but SetPressed ignores the repeats, and the click waits
        // for the release.
        if (fEnabled) SetPressed(true);
        return;
      }
      break;
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE) {
        // Space clicks only if its press is still in force: WM_KILLFOCUS clears fPressed, so
        // leaving the button with the key held cancels the click. While the mouse holds the
        // button, the press belongs to the mouse and its release decides.
        if (fPressed && !fMouseDown) {
          SetPressed(false);
          if (fEnabled) NotifyClick();
        }
        return;
      }
      break;
    case WM_CHAR:
      // The key messages have dealt with the space already, so its character is dropped.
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

UnicodeString ZvCaptionShown(const UnicodeString& ACaption) { return StripAccel(ACaption); }

void ZvDrawFocusRect(TZvCanvas* ACanvas, const TRect& R) {
  if (!ACanvas || R.Width() < 2 || R.Height() < 2) return;
  TColor pen = ACanvas->PenColor();
  ACanvas->SetPenColor(ACanvas->TextColor());
  // Right and Bottom lie just outside the rectangle, so the line runs at one less: for 0, 0, 10, 5
  // the far corner is 9, 4. The first point is repeated to close the outline.
  ACanvas->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                     {R.Left, R.Top}});
  // The caller gets its own pen colour back.
  ACanvas->SetPenColor(pen);
}

void ZvDrawDottedFocusRect(TZvCanvas* ACanvas, const TRect& R) {
  if (!ACanvas || R.Width() < 2 || R.Height() < 2) return;
  // Every other pixel round the rectangle, in the text's colour.
  TColor color = ACanvas->TextColor();
  // From Left 0 to Right 10 the dots fall on 0, 2, 4, 6 and 8. The columns below are dotted in the
  // same way from Top.
  for (int x = R.Left; x < R.Right; x += 2) {
    ACanvas->SetPixel(x, R.Top, color);
    ACanvas->SetPixel(x, R.Bottom - 1, color);
  }
  for (int y = R.Top; y < R.Bottom; y += 2) {
    ACanvas->SetPixel(R.Left, y, color);
    ACanvas->SetPixel(R.Right - 1, y, color);
  }
}

// The disabled look reaches the two ways of drawing differently: the classic frame needs
// DFCS_INACTIVE, while a style takes it from ADetail, which the caller has already chosen.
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
  // The box is centred in the height: a box of 13 in a control 17 high starts at 2.
  int top = (AControl->Height() - ABoxSize) / 2;
  TRect box = Rect(0, top, ABoxSize, top + ABoxSize);
  bool enabled = AControl->Enabled();
  // The normal element of a state, hot under the mouse, pressed while held.
  if (enabled && AControl->Pressed())
    ADetail = static_cast<TThemedButton>(ADetail + 2);
  else if (enabled && AControl->MouseInside())
    ADetail = static_cast<TThemedButton>(ADetail + 1);
  ZvDrawButtonMark(ACanvas, box, AFrameState | FlagIf(enabled && AControl->Pressed(), DFCS_PUSHED), ADetail, enabled);
  // The control's own font colour counts only while styles are off. An active style brings its own
  // text colours.
  if (TStyleManager::StylesOff())
    ACanvas->SetTextColor(ColorToRGB(enabled ? AControl->Font().Color() : clGrayText));
  else
    ACanvas->SetTextColor(StyleServices()->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
  TRect text = Rect(ABoxSize + 4, 0, AControl->Width(), AControl->Height());
  const UnicodeString caption = StripAccel(AControl->Caption());
  // StripAccel has taken out the accelerator marks already, so DT_NOPREFIX keeps DrawText from
  // treating an ampersand that is left as another one.
  const UINT format = DT_NOPREFIX | (AControl->WordWrap() ? DT_WORDBREAK | DT_VCENTER : DT_SINGLELINE | DT_VCENTER);
  ACanvas->DrawText(caption, text, format);
  // The focus shows round the caption, as the styled box shows it: a box
  // without it would leave the user guessing where the keys go.
  if (caption.empty() || !AControl->Focused()) return;
  // The text is measured with the same format it was drawn with, so a wrapped caption gives the
  // height of all its lines. DT_CALCRECT changes the rectangle and draws nothing.
  TRect calc = text;
  ACanvas->DrawText(caption, calc, format | DT_CALCRECT);
  // The measured rectangle is not centred, so the top is worked out here: a text 13 high in a
  // control of 17 starts at 2. A text taller than the control starts at 0.
  const int textTop = std::max(0, (AControl->Height() - calc.Height()) / 2);
  ZvDrawDottedFocusRect(ACanvas, Rect(calc.Left - 1, textTop, std::min(calc.Right + 2, AControl->Width()),
                                      std::min(textTop + calc.Height() + 1, AControl->Height())));
}

// ---------------------------------------------------------------------------
// TCustomButton

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 75;
  fHeight = 25;
}

uint32_t TCustomButton::ButtonStyleBits() const {
  uint32_t type = fStyle == bsCommandLink ? BS_COMMANDLINK : fStyle == bsSplitButton ? BS_SPLITBUTTON : BS_PUSHBUTTON;
  // Setting the lowest bit turns each of the three types into its default counterpart, for example
  // BS_PUSHBUTTON into BS_DEFPUSHBUTTON.
  return fActive ? type | 1 : type;
}

// fActive marks the button that Enter presses at the moment, which may differ from the one with
// fDefault. BM_SETSTYLE ends in DefaultHandler, which keeps the type in fNativeType, and Paint
// reads the default look from there.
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
  // A focused push button takes the active role for itself. With the focus on any other control,
  // or on none, the role falls to the button marked as default.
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

// The form's modal result is set before the inherited click, so a click handler can still change
// it or set it back to keep the dialog open.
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
      // Only the plain key: Shift, Ctrl or Alt with it is some other command.
      bool plain = KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)) == 0;
      // Enter goes to the active button, which need not be the default one. Escape goes to the
      // cancel button whether it is active or not.
      if (plain && ((key == VK_RETURN && fActive) || (key == VK_ESCAPE && fCancel)) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    }
    case CM_FOCUSCHANGED: {
      auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
      // The same rule as in SetDefault, applied as the focus moves: a focused push button is
      // active alone, and when the focus goes to another kind of control the default button takes
      // over again.
      SetActive(dynamic_cast<TCustomButton*>(sender) ? sender == this : fDefault);
      return;
    }
    // The split part is the last kSplitWidth pixels: if that were 15, a button 75 wide would have
    // it from x 60 on. The press must have begun on this button too, or the release is handled as
    // usual.
    case WM_LBUTTONUP:
      // A release on the split part drops the menu instead of clicking.
      if (fStyle == bsSplitButton && fMouseDown && PointInside(this, Message.LParam) &&
          ZvLParamX(Message.LParam) >= fWidth - kSplitWidth) {
        fMouseDown = false;
        SetPressed(false);
        // This goes past TButtonControl to its base, and the return below ends the handling, so no
        // click is told.
        TCustomControl::Dispatch(Message);
        // The header lives on the stack. That is enough, as both ways of sending it below return
        // only after it has been handled.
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
  // The native type counts here, not fStyle, so the results below follow what the last BM_SETSTYLE
  // asked for.
  bool commandLink = fNativeType == BS_COMMANDLINK || fNativeType == BS_DEFCOMMANDLINK;
  switch (Message.Msg) {
    case BCM_SETNOTE:
      fCommandLinkHint = Message.LParam ? UnicodeString(reinterpret_cast<const char16_t*>(Message.LParam)) : u"";
      Invalidate();
      // The note is kept for every type of button. The result only tells whether the type is one
      // that shows it.
      Message.Result = commandLink ? 1 : 0;
      return;
    case BCM_GETNOTELENGTH: Message.Result = static_cast<LRESULT>(fCommandLinkHint.size()); return;
    case BCM_GETNOTE: {
      auto* size = reinterpret_cast<uint32_t*>(Message.WParam);
      auto* buffer = reinterpret_cast<char16_t*>(Message.LParam);
      // The size counts characters and must leave room for the closing zero: a note of 5 needs at
      // least 6. Given 5, the call fails and writes 6 back, so the caller can try again.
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
    // Only the type bits are kept, and below only they are replaced in the window's style, so
    // flags such as BS_MULTILINE survive. Without a window the type is just remembered.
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
      // The face gives up one pixel on each side, or it would cover the frame just drawn.
      face = Rect(1, 1, fWidth - 1, fHeight - 1);
    }
    UINT state = DFCS_BUTTONPUSH | FlagIf(fPressed, DFCS_PUSHED) | FlagIf(!fEnabled, DFCS_INACTIVE);
    DrawFrameControl(c, face, DFC_BUTTON, state);
    c->SetTextColor(ColorToRGB(fEnabled ? clBtnText : clGrayText));
  } else {
    // The first match wins: disabled goes before pressed, pressed before hot, and hot before the
    // default look.
    TThemedButton d = !fEnabled      ? tbPushButtonDisabled
                      : fPressed     ? tbPushButtonPressed
                      : fMouseInside ? tbPushButtonHot
                      : isDefault    ? tbPushButtonDefaulted
                                     : tbPushButtonNormal;
    style->DrawElement(c, style->GetElementDetails(d), r);
    c->SetTextColor(style->GetStyleFontColor(fEnabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  bool focused = fHandle && GetFocus() == fHandle;
  if (fStyle == bsCommandLink) {
    // The arrow at the left, the caption beside it, the hint under it.
    TThemedElementDetails glyph{teButton, 7, !fEnabled ? 4 : fPressed ? 3 : fMouseInside ? 2 : 1};
    // The colour chosen above is put back after the glyph, so the caption keeps it whatever the
    // drawing of the glyph leaves set.
    TColor text = c->TextColor();
    if (style->Enabled())
      style->DrawElement(c, glyph, Rect(0, 0, 28, std::min(fHeight, 28)));
    else
      TSystemStyle::DrawTableElement(c, glyph, Rect(0, 0, 28, std::min(fHeight, 28)));
    c->SetTextColor(text);
    if (focused) ZvDrawDottedFocusRect(c, Rect(2, 2, fWidth - 2, fHeight - 2));
    // The caption gets the upper half and the hint the lower: at a height of 60 they take 4 to 30
    // and 30 to 56.
    TRect top = Rect(28, 4, fWidth - 4, fHeight / 2);
    c->DrawText(StripAccel(fText), top, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    TRect bottom = Rect(28, fHeight / 2, fWidth - 4, fHeight - 4);
    c->DrawText(fCommandLinkHint, bottom, DT_WORDBREAK | DT_NOPREFIX);
    return;
  }
  // On a split button the caption is centred in what the drop-down part leaves free, so the two do
  // not overlap.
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
  c->DrawText(StripAccel(fText), text,
              DT_NOPREFIX | (fWordWrap ? DT_CENTER | DT_VCENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  if (focused) ZvDrawDottedFocusRect(c, Rect(3, 3, fWidth - 3, fHeight - 3));
}

// ---------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 113;
  fHeight = 17;
  // An unchecked radio button is no tab stop. SetChecked moves the stop along with the mark, so
  // Tab reaches a group at its checked button.
  fTabStop = false;
  fParentColor = true;
}

void TRadioButton::SetChecked(bool AValue) {
  if (fChecked == AValue) return;
  fChecked = AValue;
  fTabStop = AValue;
  Invalidate();
  // Unchecking stops here, without a click and without touching the siblings. This also ends the
  // recursion, since the loop below unchecks the others through this same method.
  if (!AValue) return;
  if (fParent)
    for (int i = 0; i < fParent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(fParent->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  // The click comes after the siblings are cleared, so its handler finds this button as the only
  // one checked in the parent.
  if (!fClicksDisabled) Click();
}

void TRadioButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case BM_GETCHECK: Message.Result = fChecked ? BST_CHECKED : BST_UNCHECKED; return;
    case BM_SETCHECK: {
      bool old = fClicksDisabled;
      fClicksDisabled = true;
      // The flag must come back even when something in SetChecked throws, or the button would stay
      // without clicks.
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
  // Focus arriving by keyboard checks the button through a click. During a mouse press fMouseDown
  // is already set, so the focus does nothing and the release gives the one click.
  if (Message.Msg == WM_SETFOCUS && !fChecked && !fMouseDown && fEnabled) NotifyClick();
}

// The mark has the same size as that of the check box, so both kinds line up when they are mixed
// on a form.
void TRadioButton::Paint() {
  TThemedButton detail = fChecked ? (fEnabled ? tbRadioButtonCheckedNormal : tbRadioButtonCheckedDisabled)
                                  : (fEnabled ? tbRadioButtonUncheckedNormal : tbRadioButtonUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), DFCS_BUTTONRADIO | FlagIf(fChecked, DFCS_CHECKED), detail,
                    TCustomCheckBox::kBoxSize);
}
