// The time edit: the date and time edit in its time kind, with the spin
// button's colours of the framework's look and the width its format needs.
#pragma once

#include "uZCLDateEdit.h"

class TCanvas;

class TZCLCustTimeEdit : public TZCLCustDateTimeEdit {
 public:
  explicit TZCLCustTimeEdit(TComponent* AOwner);
  // The nominal width of the time format, scaled by the font height.
  virtual int OptimalWidth(TCanvas* ACanvas);
};

class TZCLTimeEdit : public TZCLCustTimeEdit {
 public:
  using TZCLCustTimeEdit::TZCLCustTimeEdit;
  TDateTime Time() { return GetTime(); }
};

void uZCLTimeEditInitialization();
void uZCLTimeEditFinalization();
