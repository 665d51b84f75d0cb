/*
 * Registers the check box class and its style hook on top of the base check box unit, which it
 * starts and stops.
 */
#include "uZvCheckBox.h"

#include "TypInfo.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvCheckBoxUnitStarts = 0;
}  // namespace

void uZvCheckBoxInitialization() {
  if (gZvCheckBoxUnitStarts++ > 0) return;
  uZCLCheckBoxInitialization();
  TZvClassBuilder<TZvCheckBox>(u"TZvCheckBox", ZvClassInfo<TZCLCheckBox>()).Owned();
  ZvRegisterControlHook(u"TZvCheckBox", u"TZCLCustCheckBoxStyleHook");
}

void uZvCheckBoxFinalization() {
  if (gZvCheckBoxUnitStarts == 0 || --gZvCheckBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvCheckBox", u"TZCLCustCheckBoxStyleHook");
  // The base unit stops last, in the reverse of the start order.
  uZCLCheckBoxFinalization();
}
