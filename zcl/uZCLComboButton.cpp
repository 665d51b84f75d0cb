/*
 * Registers the two combo button classes and their style hook on the first start, and withdraws
 * the control's hook at the last matching finalization.
 */
#include "uZCLComboButton.h"

#include "TypInfo.h"
#include "uZCLHookRegistry.h"

namespace {
int gComboButtonUnitStarts = 0;
}  // namespace

void uZCLComboButtonInitialization() {
  if (gComboButtonUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustComboButton>(u"TZCLCustComboButton", ZvClassInfo<TZCLCustButton>());
  TZvClassBuilder<TZCLComboButton>(u"TZCLComboButton", ZvClassInfo<TZCLCustComboButton>()).Owned();
  ZvRegisterHookClass<TZCLCustComboButtonStyleHook>(kZCLComboButtonStyleHook);
  ZvRegisterControlHook(u"TZCLComboButton", kZCLComboButtonStyleHook);
}

void uZCLComboButtonFinalization() {
  // After two starts, the first call only lowers the count to 1; the second reaches 0 and
  // unregisters.
  if (gComboButtonUnitStarts == 0 || --gComboButtonUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLComboButton", kZCLComboButtonStyleHook);
}
