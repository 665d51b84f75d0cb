/*
 * The decimal range reuses the layout, saving and order checks of the integer range frame and
 * replaces only its loading.
 */
#include "rDynFloats.h"

#include "TypInfo.h"
#include "rDynFloat.h"
#include "uCoreFunc.h"
#include "uZvNumEdit.h"

void TZvDynFloatsFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  // Calls the base frame directly: the integer frame's loading would refuse a value such as 12.5
  // and reset the thousands separators.
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  edFrom->SetValue(0);
  edTo->SetValue(0);
  if (ALink->GetUsedKind() == ckUnknown) return;
  ZvApplyDynDecimalPlaces(edFrom, ALink);
  // Copied from the first edit, so both ends always show the same places.
  edTo->SetDecimalPlaces(edFrom->DecimalPlaces());
  edTo->SetMandatoryDecimalPlaces(edFrom->MandatoryDecimalPlaces());
  edFrom->SetValue(ZvIBStrToFloat(ALink->GetValue()));
  edTo->SetValue(ZvIBStrToFloat(ALink->GetValueHigh()));
}

void rDynFloatsInitialization() {
  TZvClassBuilder<TZvDynFloatsFrame>(u"TZvDynFloatsFrame", ZvClassInfo<TZvDynNumbersFrame>()).Owned();
}

void rDynFloatsFinalization() {}
