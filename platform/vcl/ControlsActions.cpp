// The control's context menu and action: on a right click or the
// context-menu key OnContextPopup, else the popup menu, else the parent's
// menu; and the action link that carries an action's caption, enabled and
// visible state, hint and check state.
#include "Controls.h"

#include "AppEvnts.h"
#include "Forms.h"
#include "Menus.h"

// ---------------------------------------------------------------------------
// The control's context menu and action

namespace {
// The button messages a linked control's check state travels as.
constexpr UINT kBmGetCheck = 0x00F0, kBmSetCheck = 0x00F1;
}  // namespace

void TControl::SetPopupMenu(TPopupMenu* AValue) {
  if (fPopupMenu == AValue) return;
  if (fPopupMenu) fPopupMenu->RemoveFreeNotification(this);
  fPopupMenu = AValue;
  if (AValue) AValue->FreeNotification(this);
}

TBasicAction* TControl::Action() const { return fActionLink ? fActionLink->Action() : nullptr; }

TControlActionLink* TControl::CreateActionLink() { return new TControlActionLink(this); }

void TControl::SetAction(TBasicAction* AValue) {
  TBasicAction* old = Action();
  if (old == AValue) return;
  if (old) old->RemoveFreeNotification(this);
  if (!AValue) {
    fActionLink.reset();
    return;
  }
  if (!fActionLink) fActionLink.reset(CreateActionLink());
  fActionLink->SetAction(AValue);
  ActionChange(AValue, ComponentState().Contains(csLoading));
  AValue->FreeNotification(this);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || fText.empty() || fText == Name()) SetCaption(a->Caption());
  if (!CheckDefaults || fEnabled) SetEnabled(a->Enabled());
  if (!CheckDefaults || fHint.empty()) SetHint(a->Hint());
  if (!CheckDefaults || fVisible) SetVisible(a->Visible());
  if (!CheckDefaults || Perform(kBmGetCheck) == 0) Perform(kBmSetCheck, a->Checked() ? 1 : 0);
}

void TControl::InitiateAction() {
  if (fActionLink) fActionLink->Update();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fPopupMenu) fPopupMenu = nullptr;
  if (fActionLink && AComponent == fActionLink->Action()) SetAction(nullptr);
}

bool TControlActionLink::IsCaptionLinked() { return Custom() && fControl->Caption() == Custom()->Caption(); }
bool TControlActionLink::IsCheckedLinked() {
  return Custom() && (fControl->Perform(kBmGetCheck) == 1) == Custom()->Checked();
}
bool TControlActionLink::IsEnabledLinked() { return Custom() && fControl->Enabled() == Custom()->Enabled(); }
bool TControlActionLink::IsHintLinked() { return Custom() && fControl->Hint() == Custom()->Hint(); }
bool TControlActionLink::IsVisibleLinked() { return Custom() && fControl->Visible() == Custom()->Visible(); }

void TControlActionLink::SetCaption(const UnicodeString& v) {
  if (IsCaptionLinked()) fControl->SetCaption(v);
}
void TControlActionLink::SetChecked(bool v) {
  if (IsCheckedLinked()) fControl->Perform(kBmSetCheck, v ? 1 : 0);
}
void TControlActionLink::SetEnabled(bool v) {
  if (IsEnabledLinked()) fControl->SetEnabled(v);
}
void TControlActionLink::SetHint(const UnicodeString& v) {
  if (IsHintLinked()) fControl->SetHint(v);
}
void TControlActionLink::SetVisible(bool v) {
  if (IsVisibleLinked()) fControl->SetVisible(v);
}

bool TControlActionLink::DoShowHint(UnicodeString& AHintStr) {
  TCustomAction* a = Custom();
  if (a && a->DoHint(AHintStr) && Application()->HintShortCuts && a->ShortCut() != 0 && !AHintStr.empty())
    AHintStr = Format(u"%s (%s)", {AHintStr, ShortCutToText(a->ShortCut())});
  return true;
}

bool ZvControlContextMenu(TControl* AControl, TMessage& AMessage) {
  TPoint pos{ZvLParamX(AMessage.LParam), ZvLParamY(AMessage.LParam)};
  bool keyboard = pos.X == -1 && pos.Y == -1;
  TPoint origin = AControl->ClientToScreen(TPoint{0, 0});
  if (AControl->OnContextPopup) {
    bool handled = false;
    AControl->OnContextPopup(AControl, keyboard ? pos : TPoint{pos.X - origin.X, pos.Y - origin.Y}, handled);
    if (handled) {
      AMessage.Result = 1;
      return true;
    }
  }
  TPopupMenu* menu = AControl->PopupMenu();
  if (menu && menu->AutoPopup()) {
    menu->SetPopupComponent(AControl);
    if (keyboard) pos = origin;
    menu->Popup(pos.X, pos.Y);
    AMessage.Result = 1;
    return true;
  }
  if (!AControl->Parent()) return false;
  AMessage.Result = AControl->Parent()->Perform(WM_CONTEXTMENU, AMessage.WParam, AMessage.LParam);
  return true;
}

void ZvControlRightButtonUp(TControl* AControl, int X, int Y) {
  TPoint p = AControl->ClientToScreen(TPoint{X, Y});
  auto* w = dynamic_cast<TWinControl*>(AControl);
  if (!w) w = AControl->Parent();
  HWND h = w && w->HandleAllocated() ? w->Handle() : 0;
  AControl->Perform(WM_CONTEXTMENU, h, ZvPointToLParam(p.X, p.Y));
}
