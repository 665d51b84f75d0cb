// The date range condition: "od" and "do" date edits kept in order when
// left, or the display text of a range definition (this month, the fiscal
// year, an own setting). It shares the single-date frame's protocol and
// editing rules.
#pragma once

#include "rDynDate.h"

inline constexpr const char16_t* ZvBagDateFilterType = u"DATEFILTERTYPE";

class TZvDynDateFromToFrame : public TZvDynDateFrame {
 public:
  explicit TZvDynDateFromToFrame(TComponent* AOwner);

  void SaveValueToLink() override;
  void LoadValueFromLink() override;
  bool ExecuteFilterDialog() override;
  void UpdateValueControls() override;
  TDateTime GetValue() override;
  virtual TDateTime GetValueHigh();
  void SetValue(TDateTime AValue) override;
  virtual void SetValueHigh(TDateTime AValue);

  TZvLabel* lblFrom = nullptr;
  TZvDateEdit* edDateFrom = nullptr;
  TZvLabel* lblTo = nullptr;
  TZvDateEdit* edDateTo = nullptr;

 protected:
  void CheckDateOrder() override;
  TZCLCustDateTimeEdit* InvalidDateEdit() override;
  const char16_t* KindEntry() const override { return ZvBagDateFilterType; }
  // Runs the form with the bag copied aside; a cancel puts it back.
  bool RunForm(bool (*APopup)(TControl*, TZvParameter*, const TRect&));
};

void rDynDateFromToInitialization();
void rDynDateFromToFinalization();
