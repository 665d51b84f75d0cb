/*
 * Ties the file-name edit's character check to the bound data set and registers the edit's class
 * and style hook. The base unit is started and ended at each call, the class and hook are
 * registered at the first start.
 */
#include "uZvFilenameEdit.h"

#include "TypInfo.h"
#include "uZvEdit.h"
#include "uZCLHookRegistry.h"

bool TZvFilenameEdit::IsValidChar(char16_t AKey) {
  return TZCLFilenameEdit::IsValidChar(AKey) && ZvBoundDataSetAcceptsChar(this, AKey);
}

namespace {
int gZvFilenameEditStarts = 0;
constexpr const char16_t* kEditHook = u"TZCLCustEditStyleHook";
}  // namespace

void uZvFilenameEditInitialization() {
  uZCLFilenameEditInitialization();
  if (gZvFilenameEditStarts++ > 0) return;
  TZvClassBuilder<TZvFilenameEdit>(u"TZvFilenameEdit", ZvClassInfo<TZCLFilenameEdit>()).Owned();
  ZvRegisterControlHook(u"TZvFilenameEdit", kEditHook);
}

void uZvFilenameEditFinalization() {
  if (gZvFilenameEditStarts > 0 && --gZvFilenameEditStarts == 0) ZvUnregisterControlHook(u"TZvFilenameEdit", kEditHook);
  uZCLFilenameEditFinalization();
}
