// The group box of the framework's leaf layer.
#pragma once

#include "uZCLGroupBox.h"

class TZvGroupBox : public TZCLGroupBox {
 public:
  using TZCLGroupBox::TZCLGroupBox;
  // Kept and stored for the forms that set it; a change repaints.
  bool DrawFrameFromTop() const { return fDrawFrameFromTop; }
  void SetDrawFrameFromTop(bool AValue);

 private:
  bool fDrawFrameFromTop = false;
};

void uZvGroupBoxInitialization();
void uZvGroupBoxFinalization();
