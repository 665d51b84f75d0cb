#include "uHelperTControl.h"

#include "ActnList.h"
#include "Forms.h"

bool TControlHelper::IsCaptionStoredByAction(TControl* AControl) {
  TControlActionLink* link = AControl->ActionLink();
  return !(link && link->IsCaptionLinked());
}

bool TControlHelper::IsOwnerLoading(TControl* AControl) {
  TComponent* owner = AControl->Owner();
  if (auto* form = dynamic_cast<TCustomForm*>(owner)) return form->FormState().Contains(fsCreating);
  if (auto* control = dynamic_cast<TControl*>(owner)) return control->ComponentState().Contains(csLoading);
  return false;
}

void TControlHelper::ZvActionChange(TControl* AControl, TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (CheckDefaults && !AControl->Enabled()) return;
  AControl->SetEnabled(action->Enabled());
}

void* TControlHelper::FindInterfaceBy(TControl* AControl, void* (*AProbe)(TControl*)) {
  if (!AControl) return nullptr;
  if (void* found = AProbe(AControl)) return found;
  if (auto* owner = dynamic_cast<TControl*>(AControl->Owner()))
    if (void* found = FindInterfaceBy(owner, AProbe)) return found;
  return FindInterfaceBy(AControl->Parent(), AProbe);
}
