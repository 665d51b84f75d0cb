#include "uZCLProgressBar.h"

#include "TypInfo.h"

void uZCLProgressBarInitialization() {
  TZvClassBuilder<TZCLProgressBar>(u"TZCLProgressBar", ZvClassInfo<TComponent>())
      .Owned()
      .Prop(u"Left", &TZCLProgressBar::Left, &TZCLProgressBar::SetLeft)
      .Default(0)
      .Prop(u"Top", &TZCLProgressBar::Top, &TZCLProgressBar::SetTop)
      .Default(0)
      .Prop(u"Width", &TZCLProgressBar::Width, &TZCLProgressBar::SetWidth)
      .Prop(u"Height", &TZCLProgressBar::Height, &TZCLProgressBar::SetHeight)
      .Default(TZCLCustProgressBar::kDefaultHeight)
      .Prop(u"Min", &TZCLProgressBar::Min, &TZCLProgressBar::SetMin)
      .Default(0)
      .Prop(u"Max", &TZCLProgressBar::Max, &TZCLProgressBar::SetMax)
      .Default(100)
      .Prop(u"Position", &TZCLProgressBar::Position, &TZCLProgressBar::SetPosition)
      .Default(0)
      .Prop(u"Step", &TZCLProgressBar::Step, &TZCLProgressBar::SetStep)
      .Default(10)
      .Prop(u"Smooth", &TZCLProgressBar::Smooth, &TZCLProgressBar::SetSmooth)
      .Default(false);
}

void uZCLProgressBarFinalization() {}
