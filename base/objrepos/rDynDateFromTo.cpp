/*
 * Extends the date condition to a pair of days stored as DATEFROM and DATETO. The load, save and
 * dialog sequence is inherited; the overrides here supply the two edits, their bag entries and the
 * range form. Leaving an edit runs the order check, in which the first date prevails.
 */
#include "rDynDateFromTo.h"

#include <cmath>

#include "TypInfo.h"
#include "fDateFromToFormat.h"
#include "rDynNumbers.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvDateEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

// The second argument selects the inherited constructor that makes no single date edit, so edDate
// stays null and the methods using it are overridden here.
TZvDynDateFromToFrame::TZvDynDateFromToFrame(TComponent* AOwner) : TZvDynDateFrame(AOwner, true) {
  lblFrom = ZvMakeDynLabel(this, pnAll, u"lblFrom", u"od", 31);
  edDateFrom = MakeDateEdit(u"edDateFrom", 50);
  lblTo = ZvMakeDynLabel(this, pnAll, u"lblTo", u"do", 138);
  edDateTo = MakeDateEdit(u"edDateTo", 157);
}

void TZvDynDateFromToFrame::UpdateValueControls() {
  // Kind 0 shows both edits with their labels; any other kind shows only the definition's text
  // beside the button.
  const bool dates = FilterKind() == 0;
  edDateFrom->SetVisible(dates);
  edDateTo->SetVisible(dates);
  lblFrom->SetVisible(dates);
  lblTo->SetVisible(dates);
  lblInfo->SetVisible(!dates);
  btnButton->SetVisible(true);
}

void TZvDynDateFromToFrame::LoadValueFromLink() {
  edDateFrom->Clear();
  edDateTo->Clear();
  if (fLink->GetUsedKind() == ckUnknown) return;
  TZvParameter* bag = fLink->GetValueBag();
  // Each end is loaded on its own, so a missing entry leaves that edit cleared. The qualified call
  // bypasses virtual dispatch: an override of SetValue in a descendant does not take part.
  if (TZvParameter* from = bag->ParamByName(u"DATEFROM")) TZvDynDateFromToFrame::SetValue(from->GetAsDateTime());
  if (TZvParameter* to = bag->ParamByName(u"DATETO")) TZvDynDateFromToFrame::SetValueHigh(to->GetAsDateTime());
}

void TZvDynDateFromToFrame::SaveValueToLink() {
  TZvParameter* bag = fLink->GetValueBag();
  const TDateTime from = TZvDynDateFromToFrame::GetValue();
  const TDateTime to = TZvDynDateFromToFrame::GetValueHigh();
  bag->GetOrCreateParam(dtDateTime, u"DATEFROM")->SetAsDateTime(from);
  bag->GetOrCreateParam(dtDateTime, u"DATETO")->SetAsDateTime(to);
  // The ad hoc entries follow the new dates where they exist; a missing one is not added.
  if (TZvParameter* adhoc = bag->ParamByName(u"ADHOC_DATEFROM")) adhoc->SetAsDateTime(from);
  if (TZvParameter* adhoc = bag->ParamByName(u"ADHOC_DATETO")) adhoc->SetAsDateTime(to);
}

// The form comes in as a plain function pointer, so another range form can share the copy and
// restore steps.
bool TZvDynDateFromToFrame::RunForm(bool (*APopup)(TControl*, TZvParameter*, const TRect&)) {
  TZvValueBagCopy saved(fLink->GetValueBag());
  const bool ok = APopup(btnButton, fLink->GetValueBag(), ButtonScreenRect());
  if (!ok) saved.Restore();
  return ok;
}

bool TZvDynDateFromToFrame::ExecuteFilterDialog() {
  // The lambda captures nothing, which it needs to convert to the function pointer RunForm takes.
  return RunForm([](TControl* AControl, TZvParameter* ABag, const TRect& ARect) {
    return TZvDateFromToFiltersForm::Popup(AControl, ABag, ARect);
  });
}

TDateTime TZvDynDateFromToFrame::GetValue() { return std::trunc(edDateFrom->GetDate()); }
TDateTime TZvDynDateFromToFrame::GetValueHigh() { return std::trunc(edDateTo->GetDate()); }
void TZvDynDateFromToFrame::SetValue(TDateTime AValue) { edDateFrom->SetDate(std::trunc(AValue)); }
void TZvDynDateFromToFrame::SetValueHigh(TDateTime AValue) { edDateTo->SetDate(std::trunc(AValue)); }

void TZvDynDateFromToFrame::CheckDateOrder() {
  // A text that names no day reads as day 0: it neither moves the other
  // end nor is overwritten by it.
  if (InvalidDateEdit()) return;
  // The end is moved up, never the start down: from 45010 and to 45000 become 45010 and 45010,
  // even if the end was the date just edited.
  if (GetValue() > GetValueHigh()) SetValueHigh(GetValue());
}

TZCLCustDateTimeEdit* TZvDynDateFromToFrame::InvalidDateEdit() {
  // The first edit is tested first, so with two bad dates the user is told of that one.
  if (NamesNoDate(edDateFrom)) return edDateFrom;
  return NamesNoDate(edDateTo) ? edDateTo : nullptr;
}

void rDynDateFromToInitialization() {
  TZvClassBuilder<TZvDynDateFromToFrame>(u"TZvDynDateFromToFrame", ZvClassInfo<TZvDynDateFrame>()).Owned();
}

void rDynDateFromToFinalization() {}
