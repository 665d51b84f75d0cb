/*
 * Casts a component to the form or the parent control the data sets ask for, with nullptr for a
 * component of another kind. The finalization clears the two registrations in reverse order, so
 * the framework calls no resolver of this unit once it has run.
 */
#include "uZCLDatasetSeams.h"

#include "Controls.h"
#include "Forms.h"
#include "iCmplZelvo.h"
#include "iZCLDialogs.h"
#include "uDataset.h"

TCustomForm* ZvDatasetParentFormOf(TComponent* AComponent) {
  auto* form = dynamic_cast<TCustomForm*>(AComponent);
  if (!form) return nullptr;
  // A docked form shows its messages over the form that hosts it.
  if (auto* docked = dynamic_cast<IZvDockedForm*>(form)) return docked->GetHostForm(true);
  return form;
}

TComponent* ZvDatasetParentControlOf(TComponent* AComponent) {
  auto* control = dynamic_cast<TControl*>(AComponent);
  return control ? control->Parent() : nullptr;
}

void uZCLDatasetSeamsInitialization() {
  CFxCmplZelvo::SetParentResolver(ZvDatasetParentControlOf);
  ZvSetDataSetParentFormResolver(ZvDatasetParentFormOf, [](TCustomForm* AForm) { return dynamic_cast<TForm*>(AForm); });
}

void uZCLDatasetSeamsFinalization() {
  ZvSetDataSetParentFormResolver(nullptr);
  CFxCmplZelvo::SetParentResolver(nullptr);
}
