#include "uZCLDatasetSeams.h"

#include "Forms.h"
#include "iZCLDialogs.h"
#include "uDataset.h"

TCustomForm* ZvDatasetParentFormOf(TComponent* AComponent) {
  auto* form = dynamic_cast<TCustomForm*>(AComponent);
  if (!form) return nullptr;
  // A docked form shows its messages over the form that hosts it.
  if (auto* docked = dynamic_cast<IZvDockedForm*>(form)) return docked->GetHostForm(true);
  return form;
}

void uZCLDatasetSeamsInitialization() {
  ZvSetDataSetParentFormResolver(ZvDatasetParentFormOf, [](TCustomForm* AForm) { return dynamic_cast<TForm*>(AForm); });
}

void uZCLDatasetSeamsFinalization() { ZvSetDataSetParentFormResolver(nullptr); }
