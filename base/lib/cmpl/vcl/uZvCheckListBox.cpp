#include "uZvCheckListBox.h"

#include "TypInfo.h"

namespace {
int gZvCheckListUnitStarts = 0;
constexpr const char16_t* kZvCheckListHookClass = u"TZCLCheckListBoxStyleHook";
}  // namespace

void uZvCheckListBoxInitialization() {
  if (gZvCheckListUnitStarts++ > 0) return;
  uZCLCheckListBoxInitialization();
  TZvClassBuilder<TZvCheckListBox>(u"TZvCheckListBox", ZvClassInfo<TZCLCheckListBox>()).Owned();
  if (!TStyleEngine::IsStyleHookRegistered(u"TZvCheckListBox", kZvCheckListHookClass))
    TStyleEngine::RegisterStyleHook(u"TZvCheckListBox", kZvCheckListHookClass);
}

void uZvCheckListBoxFinalization() {
  if (gZvCheckListUnitStarts == 0 || --gZvCheckListUnitStarts > 0) return;
  if (TStyleEngine::IsStyleHookRegistered(u"TZvCheckListBox", kZvCheckListHookClass))
    TStyleEngine::UnRegisterStyleHook(u"TZvCheckListBox", kZvCheckListHookClass);
  uZCLCheckListBoxFinalization();
}
