// The definition form of a date and time range: the range form with the
// own setting of the from time and the to time below the dates.
#pragma once

#include "fDateFromToFormat.h"

class TZvDateTimeFiltersForm : public TZvDateFromToFiltersForm {
 public:
  explicit TZvDateTimeFiltersForm(TComponent* AOwner);

  static bool Popup(TControl* AControl, const IRef<IZvConditionLink>& ALink, const TRect& ARect);
  static bool Popup(TControl* AControl, TZvParameter* ABag, const TRect& ARect);

  // The range entries, then the six time depend flags, then the six values.
  void ReadFrom(TZvParameter* ABag) override;
  void WriteTo(TZvParameter* ABag) override;

  TZvDateFilterSet& TimeFrom() { return fTimeFrom; }
  TZvDateFilterSet& TimeTo() { return fTimeTo; }
  ZV_DATE_FILTER_TIME(TimeFrom, fTimeFrom)
  ZV_DATE_FILTER_TIME(TimeTo, fTimeTo)

  TZvGroupBox* gbTimeFrom = nullptr;
  TZvGroupBox* gbTimeTo = nullptr;

 private:
  TZvDateFilterSet fTimeFrom, fTimeTo;
};

void fDateTimeFormatInitialization();
void fDateTimeFormatFinalization();
