// The up-down control: two arrow buttons that step a position between a
// minimum and a maximum, usually beside an associated edit. Only what the
// framework's handlers read of it: the range, the position and the edit.
#pragma once

#include <functional>

#include "Controls.h"

enum TUpDownDirection : uint8_t { updNone, updUp, updDown };

class TUpDown;
using TUDChangingEventEx =
    std::function<void(TObject* Sender, bool& AllowChange, int16_t NewValue, TUpDownDirection Direction)>;

class TUpDown : public TWinControl {
 public:
  using TWinControl::TWinControl;
  int Min() const { return fMin; }
  void SetMin(int AValue) { fMin = AValue; }
  int Max() const { return fMax; }
  void SetMax(int AValue) { fMax = AValue; }
  int Position() const { return fPosition; }
  void SetPosition(int AValue) { fPosition = AValue; }
  TWinControl* Associate() const { return fAssociate; }
  void SetAssociate(TWinControl* AValue) { fAssociate = AValue; }
  TUDChangingEventEx OnChangingEx;
  // One step as a click on an arrow makes it: asks OnChangingEx, then moves
  // the position within the range when allowed.
  void Click(TUpDownDirection ADirection) {
    const int next = fPosition + (ADirection == updUp ? 1 : ADirection == updDown ? -1 : 0);
    bool allow = true;
    if (OnChangingEx) OnChangingEx(this, allow, static_cast<int16_t>(next), ADirection);
    if (allow && next >= fMin && next <= fMax) fPosition = next;
  }

 private:
  int fMin = 0, fMax = 100, fPosition = 0;
  TWinControl* fAssociate = nullptr;
};
