/*
 * Two edits hold the ends of a range, and leaving one of them pulls the other along if the ends
 * have crossed. The same class lays out integer and decimal ranges, chosen by a constructor flag;
 * its loading accepts integers only, so the decimal frame brings its own. The helpers at the top
 * also serve the single integer frame.
 */
#include "rDynNumbers.h"

#include "TypInfo.h"
#include "iDynamicSQL.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "rDynFloat.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uZvLabel.h"
#include "uZvNumEdit.h"
#include "uZvPanel.h"

TZvNumEdit* ZvMakeDynIntegerEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ALeft,
                                 int AWidth) {
  auto* e = new TZvNumEdit(AOwner);
  e->SetName(AName);
  e->SetParent(AParent);
  e->SetBounds(ALeft, 0, AWidth, 21);
  e->SetDecimalPlaces(0);
  e->SetMandatoryDecimalPlaces(0);
  e->SetFormatOnEditing(true);
  e->SetThousandSepar(false);
  e->SetMinValue(-999999999);
  e->SetMaxValue(999999999);
  return e;
}

TZvLabel* ZvMakeDynLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                         int ALeft, int ATop) {
  auto* l = new TZvLabel(AOwner);
  l->SetName(AName);
  l->SetParent(AParent);
  l->SetCaption(ACaption);
  l->SetLeft(ALeft);
  l->SetTop(ATop);
  return l;
}

bool ZvDynLinkShowsSeparators(const IRef<IZvConditionLink>& ALink) {
  // The link's runtime type decides, so a class derived from the user-defined one counts as well.
  return dynamic_cast<TZvDynamicSQLConditionLinkRuntimeUDF*>(ALink.get()) != nullptr;
}

// Callers test for blank text first, since it would end in the exception. "-15" returns -15, while
// "12.5" throws.
int32_t ZvDynStoredInteger(const IRef<IZvConditionLink>& ALink, const UnicodeString& AText) {
  int32_t v;
  if (TryStrToInt(AText, v)) return v;
  // A number the SQL takes (a decimal, one beyond the edit's range) that the
  // integer edits cannot show: refused in the user's words, naming the
  // condition, where the conversion would answer in its own.
  throw EDynamicSQL(Format(u"Podmínka DynSQL \"%s\": hodnota %s není celé číslo.", {ALink->GetID(), QuotedStr(AText)}));
}

TZvDynNumbersFrame::TZvDynNumbersFrame(TComponent* AOwner) : TZvDynNumbersFrame(AOwner, false) {}

// ADecimal picks the kind of edit and the matching positions. The second label starts 5 after the
// first edit either way: 24 + 91 + 5 = 120 for decimals, 24 + 85 + 5 = 114 for integers.
TZvDynNumbersFrame::TZvDynNumbersFrame(TComponent* AOwner, bool ADecimal) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, ADecimal ? 235 : 237, Height());
  lblFrom = ZvMakeDynLabel(this, pnAll, u"lblFrom", u"od", 5);
  edFrom = ADecimal ? ZvMakeDynDecimalEdit(this, pnAll, u"edFrom", 24) : ZvMakeDynIntegerEdit(this, pnAll, u"edFrom", 24, 85);
  edFrom->OnExit = TZvNotifyEvent::Bind<TZvDynNumbersFrame, &TZvDynNumbersFrame::edFromExit>(this);
  lblTo = ZvMakeDynLabel(this, pnAll, u"lblTo", u"do", ADecimal ? 120 : 114);
  edTo = ADecimal ? ZvMakeDynDecimalEdit(this, pnAll, u"edTo", 137) : ZvMakeDynIntegerEdit(this, pnAll, u"edTo", 131, 85);
  // Until a link is loaded the upper end stands at the edit's maximum; loading resets it to 0.
  edTo->SetValue(999999999);
  edTo->OnExit = TZvNotifyEvent::Bind<TZvDynNumbersFrame, &TZvDynNumbersFrame::edToExit>(this);
}

void TZvDynNumbersFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  // Cleared first, so an unused link or a blank end shows 0 and not the previous link's number.
  edFrom->SetValue(0);
  edTo->SetValue(0);
  const bool separators = ZvDynLinkShowsSeparators(ALink);
  edFrom->SetThousandSepar(separators);
  edTo->SetThousandSepar(separators);
  if (ALink->GetUsedKind() == ckUnknown) return;
  const UnicodeString low = ALink->GetValue();
  // A text that is no integer throws here and ends the load before the upper end is read.
  if (!ZRLString::IsBlank(low)) edFrom->SetValue(ZvDynStoredInteger(ALink, low));
  const UnicodeString high = ALink->GetValueHigh();
  if (!ZRLString::IsBlank(high)) edTo->SetValue(ZvDynStoredInteger(ALink, high));
}

void TZvDynNumbersFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  ALink->SetUsedKind(ckRange);
  ALink->SetValue(ZvFloatToIBStr(edFrom->Value()));
  ALink->SetValueHigh(ZvFloatToIBStr(edTo->Value()));
}

void TZvDynNumbersFrame::SetFirstFocus() {
  if (edFrom->CanFocus()) edFrom->SetFocus();
}

void TZvDynNumbersFrame::GetNegationPosition(int& ALeft, int& ATop) {
  ALeft = ZvDynDesignPlace(this, lblFrom).X;
  // The left edge comes from the label and the top from the edit, because the label sits 4 lower
  // than the edit. With the edit 21 high the result is 26 below the edit's top.
  ATop = ZvDynDesignPlace(this, edFrom).Y + edFrom->Height() + 5;
}

void TZvDynNumbersFrame::edFromExit(TObject*) {
  // The end just left wins: with 10 to 5, leaving "from" gives 10 to 10, while leaving "to" gives
  // 5 to 5. Equal ends are left as they are.
  if (edFrom->Value() > edTo->Value()) edTo->SetValue(edFrom->Value());
}

void TZvDynNumbersFrame::edToExit(TObject*) {
  if (edFrom->Value() > edTo->Value()) edFrom->SetValue(edTo->Value());
}

void rDynNumbersInitialization() {
  TZvClassBuilder<TZvDynNumbersFrame>(u"TZvDynNumbersFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynNumbersFinalization() {}
