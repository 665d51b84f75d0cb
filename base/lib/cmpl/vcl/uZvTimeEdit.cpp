/*
 * Registers the time edit class and its style hook when the start count leaves zero and removes
 * the hook when it returns there; the ancestor unit starts and ends on each call.
 */
#include "uZvTimeEdit.h"

#include "Styles.h"
#include "TypInfo.h"

namespace {
int gZvTimeEditStarts = 0;
}  // namespace

void uZvTimeEditInitialization() {
  uZCLTimeEditInitialization();
  if (gZvTimeEditStarts++ > 0) return;
  TZvClassBuilder<TZvTimeEdit>(u"TZvTimeEdit", ZvClassInfo<TZCLTimeEdit>()).Owned();
  ZvRegisterEditStyleHook(u"TZvTimeEdit");
}

void uZvTimeEditFinalization() {
  if (gZvTimeEditStarts > 0 && --gZvTimeEditStarts == 0) ZvUnregisterEditStyleHook(u"TZvTimeEdit");
  uZCLTimeEditFinalization();
}
