// The framework's tool button: it names its image lists (its own names, or
// its tool bar's) and takes them from the registry of named image lists.
#pragma once

#include "uZCLToolButton.h"

class TZvToolButton : public TZCLToolButton {
 public:
  using TZCLToolButton::TZCLToolButton;
  // The button's own name, else its TZvToolBar's, else empty.
  UnicodeString ImageListName() const;
  void SetImageListName(const UnicodeString& AValue) { fImageListName = AValue; }
  UnicodeString DisableImageListName() const;
  void SetDisableImageListName(const UnicodeString& AValue) { fDisableImageListName = AValue; }
  int ImageIndex() const { return TToolButton::ImageIndex(); }
  // A registered list that holds the index becomes the tool bar's (normal
  // and disabled images); the index is taken in any case.
  void SetImageIndex(int AValue);

 private:
  UnicodeString fImageListName;
  UnicodeString fDisableImageListName;
};

void uZvToolButtonInitialization();
void uZvToolButtonFinalization();
