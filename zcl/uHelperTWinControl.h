// Operations the framework adds to windowed controls: the veil behind a
// modal dialog.
#pragma once

#include "Controls.h"
#include "iAppContext.h"

class TWinControlHelper {
 public:
  TWinControlHelper() = delete;
  // Lays a white veil (blend 180) over the control unless the client
  // setting "ModalDialogVeil" is off.
  static void BlurDialog(TWinControl* AControl, const IRef<IZvApplicationContext>& AAppContext);
  // Frees the first veil among the control's direct children.
  static void UnblurDialog(TWinControl* AControl);
};
