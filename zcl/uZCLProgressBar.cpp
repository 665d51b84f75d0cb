#include "uZCLProgressBar.h"

#include "Forms.h"
#include "TypInfo.h"

void uZCLProgressBarInitialization() {
  ZvRegisterControlClasses();
  TZvClassBuilder<TZCLCustProgressBar>(u"TZCLCustProgressBar", ZvClassInfo<TProgressBar>());
  // Its own: the framework's height, not stored when kept.
  TZvClassBuilder<TZCLProgressBar>(u"TZCLProgressBar", ZvClassInfo<TZCLCustProgressBar>())
      .Owned()
      .Prop(u"Height", &TZCLProgressBar::Height, &TZCLProgressBar::SetHeight)
      .Default(TZCLCustProgressBar::kDefaultHeight);
}

void uZCLProgressBarFinalization() {}
