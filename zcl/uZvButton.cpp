/*
 * Gives the button this library's action link and ties its class to the button style hook while
 * the unit is started.
 */
#include "uZvButton.h"

#include "TypInfo.h"
#include "uZCLAction.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvButtonUnitStarts = 0;
}  // namespace

TControlActionLink* TZvButton::CreateActionLink() { return new TZCLActionLink(this); }

void uZvButtonInitialization() {
  if (gZvButtonUnitStarts++ > 0) return;
  TZvClassBuilder<TZvButton>(u"TZvButton", ZvClassInfo<TZCLButton>()).Owned();
  ZvRegisterControlHook(u"TZvButton", kZCLButtonStyleHook);
}

void uZvButtonFinalization() {
  // The zero test comes first, so a surplus call cannot take the count below zero.
  if (gZvButtonUnitStarts == 0 || --gZvButtonUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvButton", kZCLButtonStyleHook);
}
