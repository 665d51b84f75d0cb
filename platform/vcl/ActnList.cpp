/*
 * Routes a command from a client's link to whoever handles it, and carries property changes back
 * from the action to its links. An execute goes from the link to the action, then past the list's
 * handler, the application's, the action's own and last the active form's controls, until one
 * reports it handled. Actions, links and lists hold raw pointers to each other, which the
 * destructors and free notifications here clear. Loops that call out to links or other actions
 * walk a copy of the vector, because the callee may change it.
 */
#include "ActnList.h"

#include "AppEvnts.h"

#include <algorithm>

#include "Forms.h"
#include "Menus.h"

// ---------------------------------------------------------------------------
// TBasicActionLink

TBasicActionLink::~TBasicActionLink() {
  if (fAction) fAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* AValue) {
  if (fAction == AValue) return;
  // The old action is left first: it is reached through fAction, which the next line overwrites.
  if (fAction) fAction->UnRegisterChanges(this);
  fAction = AValue;
  if (AValue) AValue->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  // Held in a local because a handler may point this link at another action; the component is then
  // still cleared on the action that ran, also when the handler throws.
  TBasicAction* a = fAction;
  if (!a) return false;
  a->SetActionComponent(AComponent);
  bool r;
  try {
    r = a->Execute();
  } catch (...) {
    a->SetActionComponent(nullptr);
    throw;
  }
  a->SetActionComponent(nullptr);
  return r;
}

bool TBasicActionLink::Update() { return fAction && fAction->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(fAction);
}

// ---------------------------------------------------------------------------
// TBasicAction

TBasicAction::~TBasicAction() {
  Destroying();
  // Links are detached, not deleted. Setting fAction directly instead of calling UnRegisterChanges
  // leaves fClients unchanged while it is being walked.
  for (TBasicActionLink* l : fClients) l->fAction = nullptr;
  fClients.clear();
  SetActionComponent(nullptr);
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

// The free notification follows the pointer: it is withdrawn from the old component and asked of
// the new one, so that Notification can clear fActionComponent if the component is freed while the
// action runs.
void TBasicAction::SetActionComponent(TComponent* AValue) {
  if (fActionComponent == AValue) return;
  if (fActionComponent) fActionComponent->RemoveFreeNotification(this);
  fActionComponent = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TBasicAction::RegisterChanges(TBasicActionLink* ALink) {
  // A link registered twice is stored once, so one Change reaches it once.
  if (std::find(fClients.begin(), fClients.end(), ALink) == fClients.end()) fClients.push_back(ALink);
  ALink->fAction = this;
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* ALink) {
  fClients.erase(std::remove(fClients.begin(), fClients.end(), ALink), fClients.end());
  if (ALink->fAction == this) ALink->fAction = nullptr;
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fActionComponent) fActionComponent = nullptr;
}

void TBasicAction::Change() {
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(fClients)) l->Change();
}

// ---------------------------------------------------------------------------
// TShortCutList

int TShortCutList::Add(const UnicodeString& AText) {
  // The text is parsed once, here; later lookups compare only the numbers.
  fItems.emplace_back(AText, TextToShortCut(AText));
  return Count() - 1;
}

int TShortCutList::IndexOfShortCut(TShortCut AShortCut) const {
  for (int i = 0; i < Count(); ++i)
    if (fItems[static_cast<size_t>(i)].second == AShortCut) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// TContainedAction

TContainedAction::~TContainedAction() {
  Destroying();
  if (fActionList) fActionList->RemoveAction(this);
}

// fActionList is not set here: AddAction and RemoveAction change it together with the list's
// vector, so the two agree.
void TContainedAction::SetActionList(TCustomActionList* AValue) {
  if (fActionList == AValue) return;
  if (fActionList) fActionList->RemoveAction(this);
  if (AValue) AValue->AddAction(this);
}

int TContainedAction::Index() const { return fActionList ? fActionList->IndexOf(this) : -1; }

void TContainedAction::SetIndex(int AValue) {
  if (!fActionList) return;
  auto& v = fActionList->fActions;
  // The index is the place after the move, clamped to the list. With A, B, C, SetIndex(2) on A
  // first erases it, leaving B, C, and then inserts at 2, giving B, C, A. OnChange is not fired.
  AValue = std::clamp(AValue, 0, static_cast<int>(v.size()) - 1);
  v.erase(v.begin() + Index());
  v.insert(v.begin() + AValue, this);
}

TComponent* TContainedAction::GetParentComponent() { return fActionList; }

namespace {

// The event components are asked before the application's own handler. Handled starts false, so a
// handler that leaves it alone lets the chain go on.
bool ApplicationHandles(TBasicAction* A, bool AExecute) {
  if (ZvApplicationEventsAction(A, AExecute)) return true;
  TApplication* app = Application();
  auto& handler = AExecute ? app->OnActionExecute : app->OnActionUpdate;
  if (!handler) return false;
  bool handled = false;
  handler(A, handled);
  return handled;
}

}  // namespace

bool TContainedAction::Execute() {
  // The chain stops at the first true. TBasicAction::Execute is true whenever OnExecute is
  // assigned, whatever the handler does, so an action with its own handler does not reach the
  // form's controls.
  return (fActionList && fActionList->ExecuteAction(this)) || ApplicationHandles(this, true) ||
         TBasicAction::Execute() || ZvDispatchActionToTargets(this, true);
}

bool TContainedAction::Update() {
  return (fActionList && fActionList->UpdateAction(this)) || ApplicationHandles(this, false) ||
         TBasicAction::Update() || ZvDispatchActionToTargets(this, false);
}

bool ZvDispatchActionToTargets(TBasicAction* AAction, bool AExecute) {
  TCustomForm* form = Screen()->ActiveForm();
  if (!form) return false;
  UINT msg = AExecute ? CM_ACTIONEXECUTE : CM_ACTIONUPDATE;
  // A control gets three chances: the message, its own ExecuteAction or UpdateAction, and the
  // action's HandlesTarget. The third counts as handled once HandlesTarget agrees, since
  // ExecuteTarget and UpdateTarget return nothing.
  auto ask = [&](TControl* c) {
    if (c->Perform(msg, 0, reinterpret_cast<LPARAM>(AAction)) != 0) return true;
    if (AExecute ? c->ExecuteAction(AAction) : c->UpdateAction(AAction)) return true;
    if (!AAction->HandlesTarget(c)) return false;
    if (AExecute)
      AAction->ExecuteTarget(c);
    else
      AAction->UpdateTarget(c);
    return true;
  };
  if (TWinControl* active = form->ActiveControl(); active && ask(active)) return true;
  return ask(form);
}

// ---------------------------------------------------------------------------
// TCustomAction

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

namespace {

// Each link hears the new value before the action takes it (so a link can
// tell whether its client still shows the old one), then the action changes.
template <class T, class F>
bool ChangeProperty(std::vector<TBasicActionLink*>& AClients, T& AField, const T& AValue, F ASet) {
  if (AField == AValue) return false;
  // Only TActionLink clients have the typed setters; a plain TBasicActionLink learns of the change
  // through the Change call that the setters make on a true result.
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(AClients))
    if (auto* al = dynamic_cast<TActionLink*>(l)) ASet(al);
  AField = AValue;
  return true;
}

}  // namespace

void TCustomAction::SetCaption(const UnicodeString& v) {
  if (ChangeProperty(fClients, fCaption, v, [&](TActionLink* l) { l->SetCaption(v); })) Change();
}

void TCustomAction::SetChecked(bool v) {
  // fChecking turns away a nested call, such as a client that answers its link by setting this
  // action's Checked again. The others of the group are unchecked with false, which skips the
  // group loop, so the recursion ends one level down.
  if (fChecking || fChecked == v) return;
  fChecking = true;
  try {
    ChangeProperty(fClients, fChecked, v, [&](TActionLink* l) { l->SetChecked(v); });
    if (v && fGroupIndex > 0 && fActionList)
      for (TContainedAction* c : std::vector<TContainedAction*>(fActionList->fActions))
        if (auto* a = dynamic_cast<TCustomAction*>(c); a && a != this && a->fGroupIndex == fGroupIndex)
          a->SetChecked(false);
  } catch (...) {
    // Without this reset a throwing link would leave the flag set and every later SetChecked would
    // be ignored.
    fChecking = false;
    throw;
  }
  fChecking = false;
  Change();
}

void TCustomAction::SetEnabled(bool v) {
  if (ChangeProperty(fClients, fEnabled, v, [&](TActionLink* l) { l->SetEnabled(v); })) Change();
}

void TCustomAction::SetVisible(bool v) {
  if (ChangeProperty(fClients, fVisible, v, [&](TActionLink* l) { l->SetVisible(v); })) Change();
}

void TCustomAction::SetHint(const UnicodeString& v) {
  if (ChangeProperty(fClients, fHint, v, [&](TActionLink* l) { l->SetHint(v); })) Change();
}

void TCustomAction::SetImageIndex(int v) {
  if (ChangeProperty(fClients, fImageIndex, v, [&](TActionLink* l) { l->SetImageIndex(v); })) Change();
}

void TCustomAction::SetHelpContext(int v) {
  if (ChangeProperty(fClients, fHelpContext, v, [&](TActionLink* l) { l->SetHelpContext(v); })) Change();
}

void TCustomAction::SetShortCut(TShortCut v) {
  if (ChangeProperty(fClients, fShortCut, v, [&](TActionLink* l) { l->SetShortCut(v); })) Change();
}

void TCustomAction::SetAutoCheck(bool v) {
  if (ChangeProperty(fClients, fAutoCheck, v, [&](TActionLink* l) { l->SetAutoCheck(v); })) Change();
}

void TCustomAction::SetGroupIndex(int v) {
  // Group 0 means no group, so moving there unchecks nothing.
  if (!ChangeProperty(fClients, fGroupIndex, v, [&](TActionLink* l) { l->SetGroupIndex(v); })) return;
  // A checked action joining a group unchecks the group's others.
  if (fChecked && v > 0 && fActionList)
    for (TContainedAction* c : std::vector<TContainedAction*>(fActionList->fActions))
      if (auto* a = dynamic_cast<TCustomAction*>(c); a && a != this && a->fGroupIndex == v) a->SetChecked(false);
  Change();
}

bool TCustomAction::Update() {
  bool handled = TContainedAction::Update();
  // An action that nobody updated and that has no OnExecute is disabled. This only disables:
  // assigning OnExecute later does not enable the action again.
  if (!handled && fDisableIfNoHandler && !OnExecute) SetEnabled(false);
  return handled;
}

bool TCustomAction::Execute() {
  if (fActionList && fActionList->State() != asNormal) return false;
  // Update comes before the test so that an update handler can still set Enabled for this very
  // call.
  Update();
  if (!fEnabled) return false;
  // A checked action in a group stays checked, like a radio button. Checked with group 0 turns
  // unchecked, checked with group 3 stays as it is, and an unchecked one turns checked in both
  // cases.
  if (fAutoCheck && (!fChecked || fGroupIndex == 0)) SetChecked(!fChecked);
  return TContainedAction::Execute();
}

bool TCustomAction::DoHint(UnicodeString& AHintStr) {
  // Starts true, so without an OnHint handler the hint is shown unchanged.
  bool can = true;
  if (OnHint) OnHint(AHintStr, can);
  return can;
}

// ---------------------------------------------------------------------------
// TActionLink

TCustomAction* TActionLink::Custom() const { return dynamic_cast<TCustomAction*>(fAction); }

bool TActionLink::DoShowHint(UnicodeString& AHintStr) {
  if (TCustomAction* a = Custom()) a->DoHint(AHintStr);
  return true;
}

// ---------------------------------------------------------------------------
// TCustomActionList

TCustomActionList::~TCustomActionList() {
  // Destroying comes first so that RemoveAction sees csDestroying and keeps OnChange quiet. Each
  // deleted action takes itself out of fActions through its destructor, which is what ends the
  // loop.
  Destroying();
  while (!fActions.empty()) delete fActions.back();
  SetImages(nullptr);
}

int TCustomActionList::IndexOf(const TContainedAction* A) const {
  auto it = std::find(fActions.begin(), fActions.end(), A);
  return it == fActions.end() ? -1 : static_cast<int>(it - fActions.begin());
}

void TCustomActionList::SetImages(TComponent* v) {
  if (fImages == v) return;
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = v;
  if (v) v->FreeNotification(this);
}

void TCustomActionList::SetState(TActionListState AValue) {
  if (fState == AValue) return;
  fState = AValue;
  // The former Enabled values are not kept, so going back to asNormal does not restore them.
  if (AValue == asSuspendedEnabled)
    for (TContainedAction* c : std::vector<TContainedAction*>(fActions))
      if (auto* a = dynamic_cast<TCustomAction*>(c)) a->SetEnabled(true);
}

void TCustomActionList::AddAction(TContainedAction* A) {
  // There is no duplicate check: SetActionList returns early for the same list and leaves the old
  // list before it calls this.
  fActions.push_back(A);
  A->fActionList = this;
  A->FreeNotification(this);
  if (OnChange) OnChange(this);
}

void TCustomActionList::RemoveAction(TContainedAction* A) {
  auto it = std::find(fActions.begin(), fActions.end(), A);
  if (it == fActions.end()) return;
  fActions.erase(it);
  A->fActionList = nullptr;
  A->RemoveFreeNotification(this);
  if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fImages) fImages = nullptr;
  // Unlike RemoveAction, this path neither fires OnChange nor withdraws the free notification, as
  // the component is already on its way out.
  auto it = std::find(fActions.begin(), fActions.end(), AComponent);
  if (it != fActions.end()) {
    (*it)->fActionList = nullptr;
    fActions.erase(it);
  }
}

bool TCustomActionList::ExecuteAction(TBasicAction* AAction) {
  bool handled = false;
  // The list's state is not tested here; TCustomAction::Execute tests it before the chain starts.
  if (OnExecute) OnExecute(AAction, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* AAction) {
  if (fState != asNormal) return false;
  bool handled = false;
  if (OnUpdate) OnUpdate(AAction, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(TWMKey& AMessage) {
  return IsShortCut(ShortCut(AMessage.CharCode, KeyDataToShiftState(static_cast<uint32_t>(AMessage.KeyData))));
}

bool TCustomActionList::IsShortCut(TShortCut AShortCut) {
  // 0 is the value of an action without a shortcut, so letting it through would match the first
  // such action.
  if (!AShortCut) return false;
  for (TContainedAction* c : std::vector<TContainedAction*>(fActions)) {
    auto* a = dynamic_cast<TCustomAction*>(c);
    // The first match decides. If that action is disabled its false is returned, and a later
    // action with the same shortcut is not tried.
    if (a && (a->ShortCut() == AShortCut || a->SecondaryShortCuts().IndexOfShortCut(AShortCut) >= 0))
      return a->HandleShortCut();
  }
  return false;
}
