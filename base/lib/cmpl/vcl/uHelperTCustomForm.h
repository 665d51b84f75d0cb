// The form's stored style for other units (the framework's form style hook
// tells MDI child forms apart by it).
#pragma once

#include "Forms.h"

struct TCustomFormHelper {
  static TFormStyle GetFormStyle(const TCustomForm* AForm) { return AForm->FormStyle(); }
};
