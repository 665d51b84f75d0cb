// The definition form of a date range: the range kinds, and the own setting
// of the from date and of the to date side by side.
#pragma once

#include "fDateFormat.h"

class TZvDateFromToFiltersForm : public TZvCustomDateFiltersForm {
 public:
  explicit TZvDateFromToFiltersForm(TComponent* AOwner);

  static bool Popup(TControl* AControl, const IRef<IZvConditionLink>& ALink, const TRect& ARect);
  static bool Popup(TControl* AControl, TZvParameter* ABag, const TRect& ARect);

  TZvDateFilterSet& DateFrom() { return fFrom; }
  TZvDateFilterSet& DateTo() { return fTo; }
  ZV_DATE_FILTER_DATE(DateFrom, fFrom)
  ZV_DATE_FILTER_DATE(DateTo, fTo)

  TZvGroupBox* gbFrom = nullptr;
  TZvGroupBox* gbTo = nullptr;

 protected:
  TZvDateFromToFiltersForm(TComponent* AOwner, const char16_t* AName, const char* AUnit, int AClientHeight);

 private:
  void BuildRange();
  TZvDateFilterSet fFrom, fTo;
};

void fDateFromToFormatInitialization();
void fDateFromToFormatFinalization();
