/*
 * Counts nested starts and stops, so that the class and its style hook are registered when the
 * count leaves zero and the hook is removed when it returns there.
 */
#include "uZvCheckListBox.h"

#include "uZCLHookRegistry.h"
#include "TypInfo.h"

namespace {
int gZvCheckListUnitStarts = 0;
constexpr const char16_t* kZvCheckListHookClass = u"TZCLCheckListBoxStyleHook";
}  // namespace

void uZvCheckListBoxInitialization() {
  if (gZvCheckListUnitStarts++ > 0) return;
  uZCLCheckListBoxInitialization();
  TZvClassBuilder<TZvCheckListBox>(u"TZvCheckListBox", ZvClassInfo<TZCLCheckListBox>()).Owned();
  ZvRegisterControlHook(u"TZvCheckListBox", kZvCheckListHookClass);
}

void uZvCheckListBoxFinalization() {
  // A surplus stop at zero changes nothing.
  if (gZvCheckListUnitStarts == 0 || --gZvCheckListUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvCheckListBox", kZvCheckListHookClass);
  uZCLCheckListBoxFinalization();
}
