/*
 * Registers TZvDateEdit and its style hook on the first start and removes the hook on the last
 * matching finalization, while the base unit is started and finalized on every call.
 */
#include "uZvDateEdit.h"

#include "Styles.h"
#include "TypInfo.h"

namespace {
int gZvDateEditStarts = 0;
}  // namespace

void uZvDateEditInitialization() {
  uZCLDateEditInitialization();
  if (gZvDateEditStarts++ > 0) return;
  TZvClassBuilder<TZvDateEdit>(u"TZvDateEdit", ZvClassInfo<TZCLDateEdit>()).Owned();
  ZvRegisterEditStyleHook(u"TZvDateEdit");
}

void uZvDateEditFinalization() {
  if (gZvDateEditStarts > 0 && --gZvDateEditStarts == 0) ZvUnregisterEditStyleHook(u"TZvDateEdit");
  uZCLDateEditFinalization();
}
