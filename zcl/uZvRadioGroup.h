// The radio group of the framework's upper layer: its frame may start at
// the top edge when it has no caption (DrawFrameFromTop), in every style
// mode.
#pragma once

#include "uZCLRadioGroup.h"

class TZvRadioGroup : public TZCLRadioGroup {
 public:
  using TZCLRadioGroup::TZCLRadioGroup;
  bool DrawFrameFromTop() const { return fDrawFrameFromTop; }
  void SetDrawFrameFromTop(bool AValue);
  void Paint() override;

 private:
  bool fDrawFrameFromTop = false;
};

class TZvRadioGrouptStyleHook : public TZCLRadioGrouptStyleHook {
 public:
  using TZCLRadioGrouptStyleHook::TZCLRadioGrouptStyleHook;
  bool GetDrawFrameFromTop() override;
};

void uZvRadioGroupInitialization();
void uZvRadioGroupFinalization();
