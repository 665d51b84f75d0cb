/*
 * Registers the status bar class and ties it to a style hook on the first start. The hook is
 * removed when the last counted start has been finalized.
 */
#include "uZvStatusBar.h"

#include "TypInfo.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvStatusBarStarts = 0;
}

void uZvStatusBarInitialization() {
  uZCLStatusBarInitialization();
  if (gZvStatusBarStarts++ > 0) return;
  TZvClassBuilder<TZvStatusBar>(u"TZvStatusBar", ZvClassInfo<TZCLStatusBar>()).Owned();
  ZvRegisterControlHook(u"TZvStatusBar", u"TZCLStatusBarStyleHook");
}

void uZvStatusBarFinalization() {
  if (gZvStatusBarStarts > 0 && --gZvStatusBarStarts == 0)
    ZvUnregisterControlHook(u"TZvStatusBar", u"TZCLStatusBarStyleHook");
  uZCLStatusBarFinalization();
}
