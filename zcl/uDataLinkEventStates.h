// The events a data-aware control is handling now, so that what the
// control does in answer (a click raised by a state read from the field)
// is not taken for the user's change.
#pragma once

#include <cstdint>

enum TZvDataEvent : uint8_t { desDataChange };

class TZvDataLinkEventStates {
 public:
  bool Contains(TZvDataEvent AState) const { return (fState & Bit(AState)) != 0; }
  uint8_t State() const { return fState; }
  void Add(TZvDataEvent AState) { fState |= Bit(AState); }
  void Remove(TZvDataEvent AState) { fState &= static_cast<uint8_t>(~Bit(AState)); }

 private:
  // Members above 7 do not fit the set and are ignored.
  static uint8_t Bit(TZvDataEvent AState) { return AState > 7 ? 0 : static_cast<uint8_t>(1u << AState); }
  uint8_t fState = 0;
};
