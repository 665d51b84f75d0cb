// Registering a style hook for a control class once, and withdrawing it:
// the units of the framework's controls do this when they start and end.
#pragma once

#include <memory>

#include "Themes.h"

inline void ZvRegisterControlHook(const UnicodeString& AControlClass, const UnicodeString& AHookClass) {
  if (!TStyleEngine::IsStyleHookRegistered(AControlClass, AHookClass))
    TStyleEngine::RegisterStyleHook(AControlClass, AHookClass);
}

inline void ZvUnregisterControlHook(const UnicodeString& AControlClass, const UnicodeString& AHookClass) {
  if (TStyleEngine::IsStyleHookRegistered(AControlClass, AHookClass))
    TStyleEngine::UnRegisterStyleHook(AControlClass, AHookClass);
}

// The hook class AHookClass made known to the style engine as THook.
template <class THook>
void ZvRegisterHookClass(const UnicodeString& AHookClass) {
  TStyleEngine::RegisterStyleHookClass(AHookClass, [](TControl* AControl) -> std::unique_ptr<TStyleHook> {
    return std::make_unique<THook>(AControl);
  });
}
