/*
 * A single number edit is filled from the link's stored text and saved back as both ends of a
 * range. The two free functions build and configure such an edit, so that the decimal range frame
 * can share them. Loading resets the edit first, then applies the link's decimal places and value
 * if the link is used.
 */
#include "rDynFloat.h"

#include "TypInfo.h"
#include "uCoreFunc.h"
#include "uZvNumEdit.h"
#include "uZvPanel.h"

TZvNumEdit* ZvMakeDynDecimalEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ALeft) {
  auto* e = new TZvNumEdit(AOwner);
  e->SetName(AName);
  e->SetParent(AParent);
  e->SetBounds(ALeft, 0, 91, 21);
  e->SetThousandSepar(true);
  e->SetMinValue(-999999999);
  e->SetMaxValue(999999999);
  return e;
}

void ZvApplyDynDecimalPlaces(TZvNumEdit* AEdit, const IRef<IZvConditionLink>& ALink) {
  auto param = [&ALink](const char16_t* AName) {
    // Blank or non-numeric text also becomes -1, the same as a missing parameter, so "3" gives 3
    // places while "abc" falls back to 2.
    return ALink->ParamExist(AName) ? StrToIntDef(Trim(ALink->GetParamValue(AName)), -1) : -1;
  };
  const int places = param(u"DecimalPlaces");
  AEdit->SetDecimalPlaces(places < 0 ? 2u : static_cast<uint32_t>(places));
  const int mandatory = param(u"MandatoryDecimalPlaces");
  if (mandatory >= 0) AEdit->SetMandatoryDecimalPlaces(static_cast<uint32_t>(mandatory));
}

TZvDynFloatFrame::TZvDynFloatFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, 121, Height());
  edValue = ZvMakeDynDecimalEdit(this, pnAll, u"edValue", 5);
}

void TZvDynFloatFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  edValue->SetValue(0);
  // An unused link stops here: the edit shows 0 and its decimal places are not touched.
  if (ALink->GetUsedKind() == ckUnknown) return;
  ZvApplyDynDecimalPlaces(edValue, ALink);
  edValue->SetValue(ZvIBStrToFloat(ALink->GetValue()));
}

void TZvDynFloatFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  // Converted once, so that both ends of the range get the identical text.
  const UnicodeString number = ZvFloatToIBStr(edValue->Value());
  ALink->SetUsedKind(ckRange);
  ALink->SetValue(number);
  ALink->SetValueHigh(number);
}

void TZvDynFloatFrame::SetFirstFocus() {
  if (edValue->CanFocus()) edValue->SetFocus();
}

void TZvDynFloatFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, edValue);
  ALeft = place.X;
  // Places the negation control 5 below the edit.
  ATop = place.Y + edValue->Height() + 5;
}

void rDynFloatInitialization() {
  TZvClassBuilder<TZvDynFloatFrame>(u"TZvDynFloatFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynFloatFinalization() {}
