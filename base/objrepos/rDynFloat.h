// The single decimal condition, always written as the range x to x; the
// link's "DecimalPlaces" and "MandatoryDecimalPlaces" shape the edit.
#pragma once

#include "rDynBase.h"

class TZvNumEdit;

// A decimal edit of the condition frames: thousands separators, ±999999999.
TZvNumEdit* ZvMakeDynDecimalEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ALeft);
// The decimal places of a used link's parameters; a missing or negative
// value keeps 2 and the resulting places.
void ZvApplyDynDecimalPlaces(TZvNumEdit* AEdit, const IRef<IZvConditionLink>& ALink);

class TZvDynFloatFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynFloatFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return true; }

  TZvNumEdit* edValue = nullptr;
};

void rDynFloatInitialization();
void rDynFloatFinalization();
