// The date and time range condition: the range frame with a time edit
// beside each date while "Zadávat i čas" is checked; unchecked, the range
// runs from the start of its first day to the last second of its last.
#pragma once

#include "rDynDateFromTo.h"

class TZvTimeEdit;

inline constexpr const char16_t* ZvBagDatesWithTime = u"{DATESWITHTIME}";

class TZvDynDateTimesFrame : public TZvDynDateFromToFrame {
 public:
  explicit TZvDynDateTimesFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void LayoutControls() override;
  void UpdateValueControls() override;
  void LoadValueFromLink() override;
  void SaveValueToLink() override;
  bool ExecuteFilterDialog() override;
  TDateTime GetValue() override;
  TDateTime GetValueHigh() override;
  void SetValue(TDateTime AValue) override;
  void SetValueHigh(TDateTime AValue) override;
  void CalcFrameHeight(int& AHeight) override;
  // Shows or hides the time edits and moves the to controls; with ASave
  // the frame is saved into its link.
  void UpdateTimeControls(bool ASave);
  bool TimesEntered() const;

  TZvTimeEdit* edTimeFrom = nullptr;
  TZvTimeEdit* edTimeTo = nullptr;
  TZvCheckBox* chkWithTime = nullptr;

 protected:
  void SaveExtraToLink(const IRef<IZvConditionLink>& ALink) override;
  // A date edit's, or while times are entered, a time edit's text that
  // names no date or time of day.
  TZCLCustDateTimeEdit* InvalidDateEdit() override;
  void chkWithTimeClick(TObject* Sender);
  void edTimeExit(TObject* Sender);
  void edTimeTyped(TObject* Sender);
  void PlaceAt(TControl* AControl, int ALeft, int ADesignLeft, int ADesignTop);
};

void rDynDateTimesInitialization();
void rDynDateTimesFinalization();
