/*
 * Registers the radio button class and its style hook on the first start and removes the hook with
 * the last.
 */
#include "uZvRadioButton.h"

#include "TypInfo.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvRadioButtonStarts = 0;
constexpr const char16_t* kRadioHook = u"TZCLCustRadioButtonStyleHook";
}  // namespace

void uZvRadioButtonInitialization() {
  // Runs on every start, as its counterpart does on every end.
  uZCLRadioButtonInitialization();
  if (gZvRadioButtonStarts++ > 0) return;
  TZvClassBuilder<TZvRadioButton>(u"TZvRadioButton", ZvClassInfo<TZCLRadioButton>()).Owned();
  ZvRegisterControlHook(u"TZvRadioButton", kRadioHook);
}

void uZvRadioButtonFinalization() {
  if (gZvRadioButtonStarts > 0 && --gZvRadioButtonStarts == 0) ZvUnregisterControlHook(u"TZvRadioButton", kRadioHook);
  uZCLRadioButtonFinalization();
}
