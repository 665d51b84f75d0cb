/*
 * Registers the group box with its stored frame flag, whose setter repaints on a change. The base
 * unit starts with the first start here and ends with the last end.
 */
#include "uZvGroupBox.h"

#include "TypInfo.h"

namespace {
int gZvGroupBoxUnitStarts = 0;
}

void TZvGroupBox::SetDrawFrameFromTop(bool AValue) {
  // Setting the same value again costs no repaint.
  if (fDrawFrameFromTop == AValue) return;
  fDrawFrameFromTop = AValue;
  Invalidate();
}

void uZvGroupBoxInitialization() {
  if (gZvGroupBoxUnitStarts++ > 0) return;
  uZCLGroupBoxInitialization();
  TZvClassBuilder<TZvGroupBox>(u"TZvGroupBox", ZvClassInfo<TZCLGroupBox>())
      .Owned()
      .Prop(u"DrawFrameFromTop", &TZvGroupBox::DrawFrameFromTop, &TZvGroupBox::SetDrawFrameFromTop)
      .Default(false);
}

void uZvGroupBoxFinalization() {
  if (gZvGroupBoxUnitStarts == 0 || --gZvGroupBoxUnitStarts > 0) return;
  uZCLGroupBoxFinalization();
}
