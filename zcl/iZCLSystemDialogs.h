// The owner window of the system dialogs' data records.
#pragma once

#include "Dialogs.h"

class ZCLSystemDialogs {
 public:
  ZCLSystemDialogs() = delete;
  // A window other than 0 becomes the record's owner; 0 leaves it alone.
  static void SetDialogDataParentWnd(HWND AParentWnd, TZvDialogDataHeader& ADialogData) {
    if (AParentWnd != 0) ADialogData.hwndOwner = AParentWnd;
  }
};
