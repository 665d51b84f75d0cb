#include "uZCLFilenameEdit.h"

#include "TypInfo.h"

TZCLFilenameEdit::TZCLFilenameEdit(TComponent* AOwner) : TZCLEdit(AOwner) { Button()->SetVisible(true); }

namespace {
int gFilenameEditStarts = 0;
}

void uZCLFilenameEditInitialization() {
  if (gFilenameEditStarts++ > 0) return;
  TZvClassBuilder<TZCLFilenameEdit>(u"TZCLFilenameEdit", ZvClassInfo<TZCLEdit>()).Owned();
}

void uZCLFilenameEditFinalization() {
  if (gFilenameEditStarts > 0) --gFilenameEditStarts;
}
