/*
 * Stores the form's caption switch, repaints the frame when it changes and registers the class for
 * streaming.
 */
#include "uZCLForm.h"

#include "TypInfo.h"

void TZCLForm::SetSuppressIconAndTitle(bool AValue) {
  if (fSuppressIconAndTitle == AValue) return;
  fSuppressIconAndTitle = AValue;
  // Without a window there is nothing to repaint, and asking for Handle would create one.
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

namespace {
int gFormStarts = 0;
}

void uZCLFormInitialization() {
  if (gFormStarts++ > 0) return;
  TZvClassBuilder<TZCLForm>(u"TZCLForm", ZvClassInfo<TCustomForm>())
      .Owned()
      .Prop(u"SuppressIconAndTitle", &TZCLForm::SuppressIconAndTitle, &TZCLForm::SetSuppressIconAndTitle)
      .Default(false);
}

void uZCLFormFinalization() {
  if (gFormStarts > 0) --gFormStarts;
}
