/*
 * Stores the names of a tool bar's image lists; at design time a non-empty name drops the list
 * assigned directly.
 */
#include "uZvToolBar.h"

void TZvToolBar::SetImageListName(const UnicodeString& AValue) {
  fImageListName = AValue;
  if (!AValue.empty() && ComponentState().Contains(csDesigning)) SetImages(nullptr);
}

void TZvToolBar::SetDisableImageListName(const UnicodeString& AValue) {
  fDisableImageListName = AValue;
  if (!AValue.empty() && ComponentState().Contains(csDesigning)) SetDisabledImages(nullptr);
}
