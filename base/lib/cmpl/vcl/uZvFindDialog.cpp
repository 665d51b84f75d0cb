/*
 * Registers the find dialog's class at the first start, while the base unit's start and end run at
 * each call.
 */
#include "uZvFindDialog.h"

#include "TypInfo.h"

namespace {
int gZvFindDialogStarts = 0;
}

void uZvFindDialogInitialization() {
  uZCLFindDialogInitialization();
  if (gZvFindDialogStarts++ > 0) return;
  TZvClassBuilder<TZvFindDialog>(u"TZvFindDialog", ZvClassInfo<TZCLFindDialog>()).Owned();
}

void uZvFindDialogFinalization() {
  if (gZvFindDialogStarts > 0) --gZvFindDialogStarts;
  uZCLFindDialogFinalization();
}
