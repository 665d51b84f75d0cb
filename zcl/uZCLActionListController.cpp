/*
 * Rebuilds, from one action list, the controls in a control box, the sub-items of a menu item and
 * the links to the actions' own tool controls. Changing the list, the box or the menu item ends in
 * RefreshActions, which first tears down what the previous run made and then walks the actions in
 * index order. Virtual hooks decide what an action gets: the base class keeps the lists and the
 * order of work, TZCLActionListController picks the classes. Made controls and menu items are
 * freed through the controller's lists, while tool controls are just referenced.
 */
#include "uZCLActionListController.h"

#include <climits>
#include <vector>

#include "TypInfo.h"
#include "iDPIScaling.h"
#include "iZRLProperties.h"
#include "iZRLStrings.h"
#include "uHelperTControl.h"
#include "uZCLCheckAction.h"
#include "uZCLCheckBox.h"
#include "uZCLComboButton.h"
#include "uZCLMultiAction.h"
#include "uZCLSeparatorAction.h"

namespace {
// Starts not yet balanced by a finalization; the classes are registered when it leaves 0.
int gControllerUnitStarts = 0;
}  // namespace

// The first two lists own their entries, so clearing them frees the controls and menu items. The
// tool controls come from the actions, so their list merely refers to them.
TZCLCustActionListController::TZCLCustActionListController(TComponent* AOwner)
    : TComponent(AOwner),
      fControls(std::make_unique<TComponentList>(true)),
      fMenuItems(std::make_unique<TComponentList>(true)),
      fToolControls(std::make_unique<TComponentList>(false)),
      fActiveShortCut(std::make_unique<TStringList>()) {
  fActiveShortCut->SetSorted(true);
}

TZCLCustActionListController::~TZCLCustActionListController() {
  // Sets csDestroying, which makes ClearActionControls leave the tool controls' properties alone.
  // The lists are reset after that call because it still uses them.
  Destroying();
  ClearActionControls();
  fActiveShortCut.reset();
  fControls.reset();
  fMenuItems.reset();
  fToolControls.reset();
}

void TZCLCustActionListController::SetActionList(TActionList* AValue) {
  if (fActionList == AValue) return;
  if (fActionList) fActionList->RemoveFreeNotification(this);
  // Has to run before the assignment, since it cleans the actions of the list that fActionList
  // still points to.
  ClearActionControls();
  fActionList = AValue;
  if (fActionList) fActionList->FreeNotification(this);
  RefreshActions();
}

void TZCLCustActionListController::SetControlBox(TZCLControlBox* AValue) {
  if (fControlBox == AValue) return;
  if (fControlBox) fControlBox->RemoveFreeNotification(this);
  fControls->Clear();
  fControlBox = AValue;
  if (fControlBox) {
    fControlBox->FreeNotification(this);
    // The box takes the distance at the moment it is assigned, so the distance should be set
    // first; the keep-apart box reads it whenever it is made.
    fControlBox->SetLayoutDistance(fControlsDistance);
  }
  RefreshActions();
}

void TZCLCustActionListController::SetMenuItem(TMenuItem* AValue) {
  if (fMenuItem == AValue) return;
  if (fMenuItem) fMenuItem->RemoveFreeNotification(this);
  // These items sit inside the old menu item, so they are freed before the field moves on to the
  // new one.
  fMenuItems->Clear();
  fMenuItem = AValue;
  if (fMenuItem) fMenuItem->FreeNotification(this);
  RefreshActions();
}

void TZCLCustActionListController::SetHiddenControlBox(bool AValue) {
  if (fHiddenControlBox == AValue) return;
  fHiddenControlBox = AValue;
  if (!fControlBox) return;
  if (AValue) {
    // Hiding works through the width: a box 120 wide is remembered as 120, set to 0 and given 120
    // again when shown. While the flag is set, SizeActionControl returns early, so a refresh does
    // not widen the box.
    fHiddenControlBoxWidth = fControlBox->Width();
    fControlBox->SetWidth(0);
  } else {
    fControlBox->SetWidth(fHiddenControlBoxWidth);
  }
}

void TZCLCustActionListController::Notification(TComponent* AComponent, TOperation Operation) {
  // The keep-apart box goes with the control box, its parent (children
  // here are only let go by their parent, so the controller frees it).
  if (Operation == opRemove && AComponent == fControlBox) FreeKeepApartBox();
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Given null, the setters drop the reference, free what was made for the removed component and
  // rebuild the rest.
  if (AComponent == fActionList) SetActionList(nullptr);
  if (AComponent == fControlBox) SetControlBox(nullptr);
  if (AComponent == fMenuItem) SetMenuItem(nullptr);
}

// An action takes part unless the handler clears the flag. On false RefreshActions skips the
// action altogether: no shortcut entry, control, menu item or tool control binding.
bool TZCLCustActionListController::DoPrepare(TContainedAction* AAction) {
  bool active = true;
  if (OnPrepare) OnPrepare(this, AAction, active);
  return active;
}

void TZCLCustActionListController::FreeKeepApartBox() {
  TZCLControlBox* box = fKeepApartBox;
  // Cleared before the delete, so that code run by the destruction already finds no box.
  fKeepApartBox = nullptr;
  delete box;
}

// Undoes a refresh. The actions are cleaned while their controls still exist, and the keep-apart
// box goes last, when the controls inside it have already been freed through fControls.
void TZCLCustActionListController::ClearActionControls() {
  if (fActionList)
    for (int i = 0; i < fActionList->ActionCount(); ++i)
      if (auto* a = dynamic_cast<TZCLCustAction*>(fActionList->Actions(i))) a->Clean();
  fControls->Clear();
  fMenuItems->Clear();
  // Outside destruction a tool control outlives its binding, so it is unlinked, loses its click
  // handler and is disabled until a later refresh binds it again.
  if (!ComponentState().Contains(csDestroying)) {
    for (int i = 0; i < fToolControls->Count(); ++i) {
      auto* c = dynamic_cast<TControl*>(fToolControls->Get(i));
      if (!c) continue;
      c->SetAction(nullptr);
      TControlHelper::SetOnClickValue(c, nullptr);
      c->SetEnabled(false);
    }
  }
  fToolControls->Clear();
  FreeKeepApartBox();
}

// Puts a control at the edge where the next one belongs: with ldVertical in a box 200 high its top
// becomes 200, below what is there, while the two reversed directions use 0. Called before
// SetParent, so the control already has this position when it joins the box.
void TZCLCustActionListController::AdjustPosition(TZCLCustControlBox* ABox, TControl* AControl) {
  switch (ABox->LayoutDirection()) {
    case ldVertical: AControl->SetTop(ABox->Height()); break;
    case ldHorizontal: AControl->SetLeft(ABox->Width()); break;
    case ldVerticalBottom: AControl->SetTop(0); break;
    case ldHorizontalRight: AControl->SetLeft(0); break;
  }
}

// One pass handles an action's shortcut, control, menu item and tool control, in that order.
// Kept-apart menu items are only collected on the way and moved once the loop is done.
void TZCLCustActionListController::RefreshActions() {
  if (fRefreshActionsIsRunning) return;
  fRefreshActionsIsRunning = true;
  if (fControlBox) fControlBox->DisableAlign();
  std::vector<TMenuItem*> keepApartItems;
  // Runs on success and on an exception alike. Otherwise alignment would stay switched off and the
  // running flag would make later refreshes return at once.
  auto finish = [&] {
    if (fControlBox) fControlBox->EnableAlign();
    fRefreshActionsIsRunning = false;
  };
  try {
    ClearActionControls();
    if (fActionList) {
      if (fMenuItem) fMenuItem->SetSubMenuImages(fActionList->Images());
      fActiveShortCut->Clear();
      for (int i = 0; i < fActionList->ActionCount(); ++i) {
        TContainedAction* action = fActionList->Actions(i);
        if (!DoPrepare(action)) continue;
        auto* zaction = dynamic_cast<TZCLCustAction*>(action);
        // Actions sharing a shortcut drop it while disabled, so the key
        // reaches the enabled one.
        if (zaction) {
          // Reset on every run, because an earlier one may have set it for a shortcut that is no
          // longer shared.
          zaction->SetClearShortCutWhenDisable(false);
          if (zaction->ShortCut() != 0) {
            // The list maps the shortcut's number, as text, to the first action that has it. With
            // three actions on one shortcut the first is stored, and the second and third each
            // mark themselves and the first.
            const UnicodeString key = IntToStr(zaction->ShortCut());
            int at = fActiveShortCut->IndexOf(key);
            if (at < 0) {
              fActiveShortCut->AddObject(key, zaction);
            } else {
              zaction->SetClearShortCutWhenDisable(true);
              // The cast holds because only TZCLCustAction objects are added to this list.
              static_cast<TZCLCustAction*>(fActiveShortCut->GetObject(at))->SetClearShortCutWhenDisable(true);
            }
          }
        }
        if (fControlBox) {
          if (TControl* control = CreateActionControl(action)) {
            // An action named Save gets a control named CSave and a menu item named MSave.
            control->SetName(u"C" + action->Name());
            control->SetShowHint(true);
            if (zaction && zaction->KeepApart()) {
              // Made when the first kept-apart action with a control turns up, then shared by the
              // later ones of this run. It copies direction and colours from the control box so
              // that it looks like part of it.
              if (!fKeepApartBox) {
                fKeepApartBox = NewControlBox();
                fKeepApartBox->SetCaption(u"");
                fKeepApartBox->SetParent(fControlBox);
                fKeepApartBox->SetBevelOuter(bvNone);
                fKeepApartBox->SetAutoSize(true);
                fKeepApartBox->SetLayoutDirection(fControlBox->LayoutDirection());
                fKeepApartBox->SetLayoutDistance(fControlsDistance);
                fKeepApartBox->SetColor(fControlBox->Color());
                fKeepApartBox->SetPanelColor(fControlBox->PanelColor());
                // Both vertical directions dock the inner box at the bottom, both horizontal ones
                // at the right.
                const bool vertical = fControlBox->LayoutDirection() == ldVertical ||
                                      fControlBox->LayoutDirection() == ldVerticalBottom;
                fKeepApartBox->SetAlign(vertical ? alBottom : alRight);
              }
              AdjustPosition(fKeepApartBox, control);
              control->SetParent(fKeepApartBox);
              SizeActionControl(action, control);
            }
            // A kept-apart control already has the inner box as its parent and skips this.
            if (!control->Parent()) {
              AdjustPosition(fControlBox, control);
              control->SetParent(fControlBox);
              SizeActionControl(action, control);
            }
            fControls->Add(control);
          }
        }
        if (fMenuItem) {
          if (TMenuItem* item = CreateActionMenuItem(action)) {
            item->SetName(u"M" + action->Name());
            fMenuItem->Add(item);
            // The menu item shows the entry; this list is what frees it at the next clear.
            fMenuItems->Add(item);
            if (zaction && zaction->KeepApart()) keepApartItems.push_back(item);
          }
          if (auto* multi = dynamic_cast<TZCLCustMultiAction*>(action)) {
            if (multi->Control()) {
              // The multi action's own control goes beside the control box, under the same parent,
              // not into it.
              if (fControlBox) multi->Control()->SetParent(fControlBox->Parent());
              multi->Control()->SetVisible(true);
            }
          }
        }
        if (TObject* object = GetActionObject(action)) {
          // Only a class known to the streaming system publishes properties.
          if (ZvClassInfoOf(object) && ZRLProperty::HasProperty(object, u"Images"))
            ZRLProperty::SetObjectProp(object, u"Images", fActionList->Images());
          if (auto* c = dynamic_cast<TControl*>(object)) {
            // Linking an action can bring along its hint and click handler, so both are adjusted
            // after this call.
            c->SetAction(action);
            UnicodeString hint = c->Hint();
            c->SetHint(ZRLToken::GetToken(hint, u"\r\n"));
            if (zaction)
              TControlHelper::SetOnClickValue(c, [zaction](TObject* s) { zaction->StandardClickEvent(s); });
            // Remembered so that the next clear can unlink the control.
            fToolControls->Add(c);
          }
        }
      }
      // A position beyond the other children puts the keep-apart box last in the tab order.
      if (fKeepApartBox) fKeepApartBox->SetTabOrder(32767);
      if (fMenuItem && !keepApartItems.empty()) {
        // The separator goes in behind the ordinary items, then the kept-apart ones move to the
        // end in turn and keep their order. With K1 and K2 kept apart, A, K1, B, K2 becomes A, B,
        // separator, K1, K2.
        auto* separator = new TMenuItem(this);
        separator->SetCaption(u"-");
        fMenuItem->Add(separator);
        fMenuItems->Add(separator);
        for (TMenuItem* item : keepApartItems) item->SetMenuIndex(INT_MAX);
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// ---------------------------------------------------------------------------
// TZCLActionListController

bool TZCLActionListController::DoPrepare(TContainedAction* AAction) {
  auto* action = dynamic_cast<TZCLCustAction*>(AAction);
  // Actions that are not framework actions are left out without asking a handler.
  if (!action) return false;
  bool active = true;
  if (OnPrepare) OnPrepare(this, AAction, active);
  // Runs second, sees the controller's answer in the flag and can overrule it.
  if (action->OnPrepare) action->OnPrepare(this, AAction, active);
  // The actions of every page stay.
  if (!active && action->Category() == u"*") active = true;
  return active;
}

// The first matching kind decides, and an action of none of the four kinds gets no control. The
// action becomes the owner of its control, so the pointer captured by the click handlers stays
// valid as long as the control lives.
TControl* TZCLActionListController::CreateActionControl(TContainedAction* AAction) {
  auto* action = dynamic_cast<TZCLCustAction*>(AAction);
  if (!action || !action->ShowControl()) return nullptr;
  // A percentage used by ScaleBy: at 80, a button 75 wide becomes 75 * 80 / 100 = 60.
  const int unscale = CFxDPIScaling::DescaleByFontHeight(100);
  if (auto* multi = dynamic_cast<TZCLCustMultiAction*>(action)) {
    TZCLCustComboButton* b = NewComboButton(action);
    b->SetDefault(multi->Default());
    b->SetCancel(multi->Cancel());
    b->SetAction(multi);
    b->SetHint(multi->ControlHint());
    b->SetBounds(MarginWidth(), b->Top(), 75, ButtonHeight());
    b->ScaleBy(unscale, 100);
    b->SetCaptionAlignment(taLeftJustify);
    b->OnClick = [multi](TObject* s, int i) { multi->StandardMultiClickEvent(s, i); };
    // Comes after SetAction, so that the short caption wins over the caption taken from the
    // action.
    if (!multi->ShortCaption().empty()) b->SetCaption(multi->ShortCaption());
    b->OnPopup = multi->OnPopup;
    b->SetForcedMenu(multi->ForcedMenu());
    return b;
  }
  if (dynamic_cast<TZCLCustSeparatorAction*>(action)) {
    TZCLPanel* p = NewPanel(action);
    p->SetBounds(MarginWidth(), p->Top(), 10, SeparatorHeight());
    // RefreshActions names the panel later; with this style flag left in, the name would become
    // its caption.
    p->ControlStyle().Exclude(csSetCaption);
    p->SetCaption(u"");
    p->SetBevelOuter(bvNone);
    p->SetPanelColor(TZCLCustPanel::pcTransparent);
    return p;
  }
  if (auto* check = dynamic_cast<TZCLCustCheckAction*>(action)) {
    TZCLCheckBox* c = NewCheckBox(action);
    // Taken over while no action is linked yet, so a click raised by this change cannot run the
    // action.
    c->SetChecked(check->Checked());
    c->SetAction(check);
    if (!check->ShortCaption().empty()) c->SetCaption(check->ShortCaption());
    return c;
  }
  if (auto* plain = dynamic_cast<TZCLAction*>(action)) {
    TZCLCustButton* b = NewButton(action);
    b->SetAction(plain);
    b->SetBounds(MarginWidth(), b->Top(), 75, ButtonHeight());
    b->ScaleBy(unscale, 100);
    b->SetDefault(plain->Default());
    b->SetCancel(plain->Cancel());
    b->OnClick = [plain](TObject* s) { plain->StandardClickEvent(s); };
    b->SetCaptionAlignment(taLeftJustify);
    if (!plain->ShortCaption().empty()) b->SetCaption(plain->ShortCaption());
    return b;
  }
  return nullptr;
}

void TZCLActionListController::SizeActionControl(TContainedAction* AAction, TControl* AControl) {
  // A hidden box has width 0 and has to keep it; widening it here would bring it back into view.
  if (HiddenControlBox() || !dynamic_cast<TZCLCustAction*>(AAction)) return;
  const bool at96 = Screen()->PixelsPerInch() == 96;
  int width = 0, height = 0;
  if (auto* b = dynamic_cast<TZCLCustButton*>(AControl)) {
    width = b->GetOptimalWidth();
    // Height 0 stands for leaving the height alone, as at 96 pixels per inch nothing needs
    // scaling.
    height = at96 ? 0 : CFxDPIScaling::Scale(AControl->Height());
  } else if (auto* c = dynamic_cast<TZCLCheckBox*>(AControl)) {
    width = c->GetOptimalWidth();
  }
  // Kept-apart controls are measured against the main box as well, not against the inner one.
  TZCLControlBox* box = ControlBox();
  if (width > 0 && box) {
    // The box grows to fit the widest control and is not narrowed here. At 96 pixels per inch a
    // control of 100 with border width 2 and distance 8 needs 100 + 4 + 16 = 120: a box of 90
    // grows to 120, one of 150 stays.
    const int distance = 2 * box->LayoutDistance();
    width += 2 * box->BorderWidth() + (at96 ? distance : CFxDPIScaling::Scale(distance));
    if (box->Width() < width) box->SetWidth(width);
  }
  if (height > 0) AControl->SetHeight(height);
}

TMenuItem* TZCLActionListController::CreateActionMenuItem(TContainedAction* AAction) {
  auto* action = dynamic_cast<TZCLCustAction*>(AAction);
  return action && action->ShowMenuItem() ? action->CreateMenuItem() : nullptr;
}

TObject* TZCLActionListController::GetActionObject(TContainedAction* AAction) {
  auto* action = dynamic_cast<TZCLCustAction*>(AAction);
  return action ? action->ToolControl() : nullptr;
}

// Has no owner, so FreeKeepApartBox must delete it; the controls made below get an owner passed
// in.
TZCLControlBox* TZCLActionListController::NewControlBox() { return new TZCLControlBox(nullptr); }
TZCLCustButton* TZCLActionListController::NewButton(TComponent* AOwner) { return new TZCLButton(AOwner); }
TZCLCheckBox* TZCLActionListController::NewCheckBox(TComponent* AOwner) { return new TZCLCheckBox(AOwner); }
TZCLPanel* TZCLActionListController::NewPanel(TComponent* AOwner) { return new TZCLPanel(AOwner); }
TZCLCustComboButton* TZCLActionListController::NewComboButton(TComponent* AOwner) {
  return new TZCLComboButton(AOwner);
}

void uZCLActionListControllerInitialization() {
  if (gControllerUnitStarts++ > 0) return;
  // The base class goes first, because the second builder looks up its class info as the parent.
  TZvClassBuilder<TZCLCustActionListController>(u"TZCLCustActionListController", ZvClassInfo<TComponent>());
  TZvClassBuilder<TZCLActionListController>(u"TZCLActionListController",
                                            ZvClassInfo<TZCLCustActionListController>())
      .Owned();
}

void uZCLActionListControllerFinalization() {
  // Balances one start. The count does not drop below 0, and the class registrations stay in
  // place.
  if (gControllerUnitStarts == 0 || --gControllerUnitStarts > 0) return;
}
