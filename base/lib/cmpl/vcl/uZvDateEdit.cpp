#include "uZvDateEdit.h"

#include "Styles.h"
#include "TypInfo.h"

namespace {
int gZvDateEditStarts = 0;
constexpr const char16_t* kZvDateEditHook = u"TZCLCustEditStyleHook";
}  // namespace

void uZvDateEditInitialization() {
  uZCLDateEditInitialization();
  if (gZvDateEditStarts++ > 0) return;
  TZvClassBuilder<TZvDateEdit>(u"TZvDateEdit", ZvClassInfo<TZCLDateEdit>()).Owned();
  if (!TStyleEngine::IsStyleHookRegistered(u"TZvDateEdit", kZvDateEditHook)) TStyleEngine::RegisterStyleHook(u"TZvDateEdit", kZvDateEditHook);
}

void uZvDateEditFinalization() {
  if (gZvDateEditStarts > 0 && --gZvDateEditStarts == 0 && TStyleEngine::IsStyleHookRegistered(u"TZvDateEdit", kZvDateEditHook))
    TStyleEngine::UnRegisterStyleHook(u"TZvDateEdit", kZvDateEditHook);
  uZCLDateEditFinalization();
}
