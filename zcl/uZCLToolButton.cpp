/*
 * Applies the caption rules when a tool button is renamed and registers its classes with the
 * stored test on Caption; a counter lets repeated starts register them once.
 */
#include "uZCLToolButton.h"

#include "TypInfo.h"
#include "iDatasetDataProtection.h"
#include "uHelperTControl.h"

void TZCLCustToolButton::SetName(const UnicodeString& NewName) {
  TToolButton::SetName(NewName);
  if (TComponentHelper::DfmImprintNameToProperty(this, nullptr, Caption())) SetCaption(NewName);
}

bool TZCLCustToolButton::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

namespace {
int gToolButtonStarts = 0;
}

void uZCLToolButtonInitialization() {
  if (gToolButtonStarts++ > 0) return;
  TZvClassBuilder<TZCLCustToolButton>(u"TZCLCustToolButton", ZvClassInfo<TGraphicControl>());
  TZvClassBuilder<TZCLToolButton>(u"TZCLToolButton", ZvClassInfo<TZCLCustToolButton>())
      .Owned()
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Stored([](TZCLToolButton* b) { return b->IsCaptionStored(); });
}

void uZCLToolButtonFinalization() {
  // The count never drops below zero. The classes stay registered, and a start from zero runs the
  // builders again.
  if (gToolButtonStarts > 0) --gToolButtonStarts;
}
