/*
 * Adds the bound data set's veto to the directory edit's own character check, and registers the
 * class and its style hook on the first start.
 */
#include "uZvDirectoryEdit.h"

#include "TypInfo.h"
#include "uZvEdit.h"

// The base check comes first, so the data set is asked only about characters the edit itself
// accepts.
bool TZvDirectoryEdit::IsValidChar(char16_t AKey) {
  return TZCLDirectoryEdit::IsValidChar(AKey) && ZvBoundDataSetAcceptsChar(this, AKey);
}

namespace {
int gZvDirectoryEditStarts = 0;
}

void uZvDirectoryEditInitialization() {
  uZCLDirectoryEditInitialization();
  if (gZvDirectoryEditStarts++ > 0) return;
  TZvClassBuilder<TZvDirectoryEdit>(u"TZvDirectoryEdit", ZvClassInfo<TZCLDirectoryEdit>()).Owned();
  ZvRegisterEditStyleHook(u"TZvDirectoryEdit");
}

void uZvDirectoryEditFinalization() {
  if (gZvDirectoryEditStarts > 0 && --gZvDirectoryEditStarts == 0) ZvUnregisterEditStyleHook(u"TZvDirectoryEdit");
  uZCLDirectoryEditFinalization();
}
