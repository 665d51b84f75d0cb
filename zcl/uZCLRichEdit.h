// The framework's rich edit: the platform's, at a zoom of 100 percent.
#pragma once

#include "ComCtrls.h"

class TZCLCustRichEdit : public TRichEdit {
 public:
  using TRichEdit::TRichEdit;
};

class TZCLRichEdit : public TZCLCustRichEdit {
 public:
  explicit TZCLRichEdit(TComponent* AOwner) : TZCLCustRichEdit(AOwner) { SetZoom(100); }
};

void uZCLRichEditInitialization();
void uZCLRichEditFinalization();
