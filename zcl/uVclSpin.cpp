#include "uVclSpin.h"

#include "StdCtrls.h"
#include "Styles.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "ZvResources.h"

namespace {

constexpr UINT kSpinInitRepeatPause = 400, kSpinRepeatPause = 100;
constexpr uint16_t kSpinVkSpace = 0x20, kSpinVkUp = 0x26, kSpinVkDown = 0x28;

bool SpinStyled() { return TStyleManager::IsCustomStyleActive(); }
bool SpinStylesEnabled() { return !TStyleManager::StylesOff(); }

// Whether the held button still takes the mouse: a disabled button, a
// disabled parent or a window disabled under a modal form does not, even
// though nothing has released the mouse capture.
bool SpinButtonTakesInput(TControl* AButton) {
  for (TControl* c = AButton; c; c = c->Parent()) {
    if (!c->Enabled()) return false;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated() && !IsWindowEnabled(w->Handle()))
      return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The repeating button

TVCLTimerSpeedButton::TVCLTimerSpeedButton(TComponent* AOwner) : TVCLSpeedButton(AOwner) {}

TVCLTimerSpeedButton::~TVCLTimerSpeedButton() = default;

void TVCLTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TVCLSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!fTimeBtnState.Contains(tbAllowTimer)) return;
  if (!fRepeatTimer) {
    fRepeatTimer = new TTimer(this);
    fRepeatTimer->SetEnabled(false);
    fRepeatTimer->OnTimer = [this](TObject* S) { TimerExpired(S); };
  }
  fRepeatTimer->SetInterval(kSpinInitRepeatPause);
  fRepeatTimer->SetEnabled(true);
}

void TVCLTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (fRepeatTimer) fRepeatTimer->SetEnabled(false);
  // Released while disabled (a modal form came up over the held button):
  // the press ends without the release's click, as if let go outside.
  if (!SpinButtonTakesInput(this)) X = Y = -1;
  TVCLSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TVCLTimerSpeedButton::TimerExpired(TObject*) {
  fRepeatTimer->SetInterval(kSpinRepeatPause);
  if (!SpinButtonTakesInput(this)) {
    fRepeatTimer->SetEnabled(false);
    return;
  }
  if (FState == bsDown && MouseCapture()) {
    try {
      Click();
    } catch (...) {
      fRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

void TVCLTimerSpeedButton::Paint() {
  auto* spin = dynamic_cast<TVCLSpinButton*>(Parent());
  TZvCanvas* c = Canvas();
  if (!c) return;
  bool pressed = FState == bsDown || FState == bsExclusive;
  if (SpinStyled() && spin) {
    TColor back, front;
    if (!spin->Enabled()) {
      back = Colors.BackDisabled, front = Colors.FrontDisabled;
    } else if (pressed) {
      back = Colors.BackFocused, front = Colors.FrontHot;
    } else if (MouseInControl()) {
      back = Colors.BackHot, front = Colors.FrontHot;
    } else {
      back = Colors.BackEnabled, front = Colors.FrontEnabled;
    }
    c->SetBrushColor(ColorToRGB(back));
    c->FillRect(Rect(0, 0, Width(), Height()));
    // A triangle of size 3 from (centre x - 3, centre y - 2).
    int x = Width() / 2 - 3, y = Height() / 2 - 2;
    ZvDrawArrow(c, Rect(x, y, x + 7, y + 4), fDownButton ? 1 : 0, ColorToRGB(front));
  } else {
    TVCLSpeedButton::Paint();
  }
  if (fTimeBtnState.Contains(tbFocusRect)) {
    TRect r = Rect(3, 3, Width() - 3, Height() - 3);
    if (pressed) r = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    ZvDrawFocusRect(c, r);
  }
}

// ---------------------------------------------------------------------------
// The spin button

TVCLSpinButton::TVCLSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  fControlStyle.Exclude(csAcceptsControls);
  fControlStyle.Exclude(csSetCaption);
  fControlStyle.Include(csFramed);
  fControlStyle.Include(csOpaque);
  if (SpinStylesEnabled()) fControlStyle.Exclude(csFramed);
  SetTabStop(false);
  fUpButton = CreateButton(false);
  fDownButton = CreateButton(true);
  SetUpGlyph(nullptr);
  SetDownGlyph(nullptr);
  TWinControl::SetBounds(fLeft, fTop, 20, 25);
  AdjustButtons();
  fFocusedButton = fUpButton;
}

TVCLTimerSpeedButton* TVCLSpinButton::CreateButton(bool ADown) {
  auto* b = new TVCLTimerSpeedButton(this);
  b->OnClick = [this](TObject* S) { BtnClick(S); };
  b->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { BtnMouseDown(S, B, Sh, X, Y); };
  b->SetVisible(true);
  b->SetEnabled(true);
  b->TimeBtnState() = TTimeBtnState{tbAllowTimer};
  b->SetDownButton(ADown);
  b->SetParent(this);
  return b;
}

void TVCLSpinButton::CreateWnd() {
  TWinControl::CreateWnd();
  fDoubleBuffered = SpinStylesEnabled();
}

void TVCLSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  AdjustButtons();
}

void TVCLSpinButton::Loaded() {
  TWinControl::Loaded();
  AdjustButtons();
}

void TVCLSpinButton::AdjustButtons() {
  if (!fUpButton || !fDownButton || ComponentState().Contains(csLoading)) return;
  int w = Width(), h = Height();
  if (w < 15) {
    w = 15;
    TWinControl::SetBounds(fLeft, fTop, w, h);
  }
  int half = (h + 1) / 2;
  if (!SpinStyled()) {
    fUpButton->SetBounds(0, 1, w, half - 1);
    fDownButton->SetBounds(0, fUpButton->Height(), w, half - 1);
  } else {
    fUpButton->SetBounds(0, 0, w, half);
    fDownButton->SetBounds(0, fUpButton->Height() - 1, w, half);
  }
}

void TVCLSpinButton::SetUpGlyph(TBitmap* AValue) {
  if (AValue) {
    fUpButton->SetGlyph(AValue);
    return;
  }
  TBitmap b;
  try {
    b.LoadFromResourceName(HInstance(), u"SpinUp");
  } catch (const EResNotFound&) {
    return;  // the module carries no pictures: a button without a glyph
  }
  fUpButton->SetGlyph(&b);
  fUpButton->SetNumGlyphs(1);
  fUpButton->Invalidate();
}

void TVCLSpinButton::SetDownGlyph(TBitmap* AValue) {
  if (AValue) {
    fDownButton->SetGlyph(AValue);
    return;
  }
  TBitmap b;
  try {
    b.LoadFromResourceName(HInstance(), u"SpinDown");
  } catch (const EResNotFound&) {
    return;
  }
  fDownButton->SetGlyph(&b);
  fDownButton->SetNumGlyphs(1);
  fDownButton->Invalidate();
}

void TVCLSpinButton::SetColors(TColor TVCLSpinColors::*AField, TColor AValue) {
  fColors.*AField = AValue;
  fUpButton->Colors.*AField = AValue;
  fDownButton->Colors.*AField = AValue;
  Invalidate();
}

void TVCLSpinButton::SetButtonBackColorEnabled(TColor v) { SetColors(&TVCLSpinColors::BackEnabled, v); }
void TVCLSpinButton::SetButtonBackColorDisabled(TColor v) { SetColors(&TVCLSpinColors::BackDisabled, v); }
void TVCLSpinButton::SetButtonBackColorHot(TColor v) { SetColors(&TVCLSpinColors::BackHot, v); }
void TVCLSpinButton::SetButtonBackColorFocused(TColor v) { SetColors(&TVCLSpinColors::BackFocused, v); }
void TVCLSpinButton::SetButtonFrontColorEnabled(TColor v) { SetColors(&TVCLSpinColors::FrontEnabled, v); }
void TVCLSpinButton::SetButtonFrontColorDisabled(TColor v) { SetColors(&TVCLSpinColors::FrontDisabled, v); }
void TVCLSpinButton::SetButtonFrontColorHot(TColor v) { SetColors(&TVCLSpinColors::FrontHot, v); }

void TVCLSpinButton::SetFocusControl(TWinControl* AValue) {
  fFocusControl = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TVCLSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fFocusControl) fFocusControl = nullptr;
}

void TVCLSpinButton::BtnClick(TObject* Sender) {
  if (Sender == fUpButton && OnUpClick) OnUpClick(this);
  if (Sender == fDownButton && OnDownClick) OnDownClick(this);
}

void TVCLSpinButton::BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  SetFocusedButton(dynamic_cast<TVCLTimerSpeedButton*>(Sender));
  if (fFocusControl && fFocusControl->TabStop() && fFocusControl->CanFocus() &&
      GetFocus() != fFocusControl->Handle()) {
    fFocusControl->SetFocus();
  } else if (TabStop() && GetFocus() != Handle() && CanFocus()) {
    SetFocus();
  }
}

void TVCLSpinButton::SetFocusedButton(TVCLTimerSpeedButton* AButton) {
  if (!AButton || !TabStop() || !CanFocus() || AButton == fFocusedButton) return;
  fFocusedButton->TimeBtnState().Exclude(tbFocusRect);
  fFocusedButton = AButton;
  if (HandleAllocated() && GetFocus() == Handle()) {
    fFocusedButton->TimeBtnState().Include(tbFocusRect);
    Invalidate();
  }
}

void TVCLSpinButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  switch (Key) {
    case kSpinVkSpace: fFocusedButton->Click(); break;
    case kSpinVkUp:
      SetFocusedButton(fUpButton);
      fUpButton->Click();
      break;
    case kSpinVkDown:
      SetFocusedButton(fDownButton);
      fDownButton->Click();
      break;
    default: TWinControl::KeyDown(Key, Shift); break;
  }
}

void TVCLSpinButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_SETFOCUS:
      fFocusedButton->TimeBtnState().Include(tbFocusRect);
      fFocusedButton->Invalidate();
      break;
    case WM_KILLFOCUS:
      fFocusedButton->TimeBtnState().Exclude(tbFocusRect);
      fFocusedButton->Invalidate();
      break;
    case WM_ERASEBKGND:
      if (SpinStyled()) {
        auto dc = reinterpret_cast<HDC>(Message.WParam);
        if (dc) {
          dc->SetBrushColor(StyleServices()->GetSystemColor(clBtnFace));
          dc->FillRect(ClientRect());
        }
        Message.Result = 1;
        return;
      }
      break;
    case WM_SIZE:
      TWinControl::WndProc(Message);
      AdjustButtons();
      return;
    default: break;
  }
  TWinControl::WndProc(Message);
}

void uVclSpinInitialization() {
  if (ZvClassInfo<TVCLSpinButton>()) return;
  using B = TVCLSpinButton;
  TZvClassBuilder<B>(u"TVCLSpinButton", ZvClassInfo<TWinControl>())
      .Owned()
      .ObjectProp<TBitmap>(u"DownGlyph", &B::DownGlyph, &B::SetDownGlyph)
      .Prop(u"DownNumGlyphs", &B::DownNumGlyphs, &B::SetDownNumGlyphs)
      .Default(1)
      .ObjectProp<TWinControl>(u"FocusControl", &B::FocusControl, &B::SetFocusControl)
      .Prop(u"TabStop", &B::TabStop, &B::SetTabStop)
      .Default(false)
      .ObjectProp<TBitmap>(u"UpGlyph", &B::UpGlyph, &B::SetUpGlyph)
      .Prop(u"UpNumGlyphs", &B::UpNumGlyphs, &B::SetUpNumGlyphs)
      .Default(1)
      .Event<&B::OnDownClick>(u"OnDownClick")
      .Event<&B::OnUpClick>(u"OnUpClick")
      .Prop(u"ButtonBackColorEnabled", &B::ButtonBackColorEnabled, &B::SetButtonBackColorEnabled)
      .Prop(u"ButtonBackColorDisabled", &B::ButtonBackColorDisabled, &B::SetButtonBackColorDisabled)
      .Prop(u"ButtonBackColorHot", &B::ButtonBackColorHot, &B::SetButtonBackColorHot)
      .Prop(u"ButtonBackColorFocused", &B::ButtonBackColorFocused, &B::SetButtonBackColorFocused)
      .Prop(u"ButtonFrontColorEnabled", &B::ButtonFrontColorEnabled, &B::SetButtonFrontColorEnabled)
      .Prop(u"ButtonFrontColorDisabled", &B::ButtonFrontColorDisabled, &B::SetButtonFrontColorDisabled)
      .Prop(u"ButtonFrontColorHot", &B::ButtonFrontColorHot, &B::SetButtonFrontColorHot);
}
