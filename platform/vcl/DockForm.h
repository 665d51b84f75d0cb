// The form a floated control lives in: a top-level window of its own that
// parents the control while it floats.
#pragma once

#include "Forms.h"

class TCustomDockForm : public TForm {
 public:
  explicit TCustomDockForm(TComponent* AOwner) : TForm(AOwner) {}
};
