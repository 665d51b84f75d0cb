/*
 * Routes a click on an item of the combo button to one of three places: the button's own OnClick,
 * the inherited handling, or the linked multi-action.
 */
#include "uZvComboButton.h"

#include "TypInfo.h"
#include "uZCLAction.h"
#include "uZCLHookRegistry.h"
#include "uZvMultiAction.h"

namespace {
int gZvComboButtonUnitStarts = 0;
}  // namespace

TControlActionLink* TZvComboButton::CreateActionLink() { return new TZCLActionLink(this); }

void TZvComboButton::ItemClick(TObject* Sender, int Index) {
  auto* multi = dynamic_cast<TZvMultiAction*>(Action());
  // The button's own handler goes first only when it does not come from the action; the action is
  // then not run here.
  if (OnClick && multi && !OnClickFromAction()) {
    OnClick(Sender, Index);
    return;
  }
  if (ComponentState().Contains(csDesigning) || !multi) {
    TZCLComboButton::ItemClick(Sender, Index);
    return;
  }
  // Reached outside design mode and with a TZvMultiAction linked, so multi is not null here.
  multi->ExecuteItem(Index, false);
}

void uZvComboButtonInitialization() {
  if (gZvComboButtonUnitStarts++ > 0) return;
  uZCLComboButtonInitialization();
  TZvClassBuilder<TZvComboButton>(u"TZvComboButton", ZvClassInfo<TZCLComboButton>()).Owned();
  ZvRegisterControlHook(u"TZvComboButton", kZCLComboButtonStyleHook);
}

void uZvComboButtonFinalization() {
  if (gZvComboButtonUnitStarts == 0 || --gZvComboButtonUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvComboButton", kZCLComboButtonStyleHook);
  uZCLComboButtonFinalization();
}
