/*
 * Starts the base speed button unit, then registers the class derived from it.
 */
#include "uZvSpeedButton.h"

#include "TypInfo.h"

void uZvSpeedButtonInitialization() {
  uZCLSpeedButtonInitialization();
  TZvClassBuilder<TZvSpeedButton>(u"TZvSpeedButton", ZvClassInfo<TZCLSpeedButton>()).Owned();
  RegisterClass(ZvClassInfo<TZvSpeedButton>());
}

void uZvSpeedButtonFinalization() {}
