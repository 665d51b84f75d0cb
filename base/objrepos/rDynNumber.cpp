/*
 * One integer edit is loaded from the link's value and saved as either a single value or a range,
 * as the link asks. The edit's construction, the separator rule and the strict reading of stored
 * text come from the integer range frame's helpers.
 */
#include "rDynNumber.h"

#include "TypInfo.h"
#include "iZRLStrings.h"
#include "rDynNumbers.h"
#include "uCoreFunc.h"
#include "uZvNumEdit.h"
#include "uZvPanel.h"

TZvDynNumberFrame::TZvDynNumberFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, 159, Height());
  edNumber = ZvMakeDynIntegerEdit(this, pnAll, u"edNumber", 5, 81);
}

void TZvDynNumberFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  edNumber->SetValue(0);
  // Set before the check for an unused link, so that a new condition gets the right separators
  // too.
  edNumber->SetThousandSepar(ZvDynLinkShowsSeparators(ALink));
  if (ALink->GetUsedKind() == ckUnknown) return;
  const UnicodeString value = ALink->GetValue();
  // Blank text keeps the 0 set above; passed on, it would be refused as no integer.
  if (!ZRLString::IsBlank(value)) edNumber->SetValue(ZvDynStoredInteger(ALink, value));
}

void TZvDynNumberFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  const UnicodeString number = ZvFloatToIBStr(edNumber->Value());
  // For a number 7, a multi setup gets the range 7 to 7; otherwise just the value is set and the
  // high value is left alone.
  if (ALink->GetIsMultiSetup()) {
    ALink->SetUsedKind(ckRange);
    ALink->SetValue(number);
    ALink->SetValueHigh(number);
  } else {
    ALink->SetUsedKind(ckSingle);
    ALink->SetValue(number);
  }
}

void TZvDynNumberFrame::SetFirstFocus() {
  if (edNumber->CanFocus()) edNumber->SetFocus();
}

void TZvDynNumberFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, edNumber);
  ALeft = place.X;
  ATop = place.Y + edNumber->Height() + 5;
}

void rDynNumberInitialization() {
  TZvClassBuilder<TZvDynNumberFrame>(u"TZvDynNumberFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynNumberFinalization() {}
