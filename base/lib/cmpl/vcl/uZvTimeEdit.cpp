#include "uZvTimeEdit.h"

#include "Styles.h"
#include "TypInfo.h"

namespace {
int gZvTimeEditStarts = 0;
constexpr const char16_t* kZvTimeEditHook = u"TZCLCustEditStyleHook";
}  // namespace

void uZvTimeEditInitialization() {
  uZCLTimeEditInitialization();
  if (gZvTimeEditStarts++ > 0) return;
  TZvClassBuilder<TZvTimeEdit>(u"TZvTimeEdit", ZvClassInfo<TZCLTimeEdit>()).Owned();
  if (!TStyleEngine::IsStyleHookRegistered(u"TZvTimeEdit", kZvTimeEditHook)) TStyleEngine::RegisterStyleHook(u"TZvTimeEdit", kZvTimeEditHook);
}

void uZvTimeEditFinalization() {
  if (gZvTimeEditStarts > 0 && --gZvTimeEditStarts == 0 && TStyleEngine::IsStyleHookRegistered(u"TZvTimeEdit", kZvTimeEditHook))
    TStyleEngine::UnRegisterStyleHook(u"TZvTimeEdit", kZvTimeEditHook);
  uZCLTimeEditFinalization();
}
