// The framework's published tool bar: the names under which its buttons'
// image lists are registered in the application's image-list registry
// (the framework's tool buttons read them).
#pragma once

#include "uZCLToolBar.h"

class TZvToolBar : public TZCLToolBar {
 public:
  using TZCLToolBar::TZCLToolBar;
  const UnicodeString& ImageListName() const { return fImageListName; }
  // A name set at design time clears Images: the list comes from the
  // registry.
  void SetImageListName(const UnicodeString& AValue);
  const UnicodeString& DisableImageListName() const { return fDisableImageListName; }
  // The same for DisabledImages.
  void SetDisableImageListName(const UnicodeString& AValue);

 private:
  UnicodeString fImageListName;
  UnicodeString fDisableImageListName;
};
