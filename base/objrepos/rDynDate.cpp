/*
 * Edits a condition that holds either a typed date or a definition chosen in the filter form;
 * filter kind 0 in the value bag means a typed date. Loading shows the edit or the definition's
 * text accordingly, and saving writes the date only for kind 0. The edit's events set flags that
 * decide when OnChange is raised and whether a bad date has already been reported. The virtual
 * value, dialog and kind methods let a range frame reuse the same sequence.
 */
#include "rDynDate.h"

#include <cmath>

#include "DateUtils.h"
#include "FloatFormat.h"
#include "TypInfo.h"
#include "fDateFormat.h"
#include "iZCLFunc.h"
#include "uCoreFunc.h"
#include "uFunc.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvDateEdit.h"
#include "uZvLabel.h"
#include "uZvMultiGrid.h"
#include "uZvPanel.h"

TZvValueBagCopy::TZvValueBagCopy(TZvParameter* ABag) : fBag(ABag) {
  // The copy is a clone owned by this object, so changes to the live bag do not reach it. With a
  // null bag nothing is copied and Restore does nothing.
  if (fBag) fCopy.reset(fBag->Clone());
}

TZvValueBagCopy::~TZvValueBagCopy() = default;

void TZvValueBagCopy::Restore() {
  if (fBag && fCopy) fBag->Assign(fCopy.get());
}

// The other constructor builds everything except the date edit, so a descendant with its own edits
// can start from it.
TZvDynDateFrame::TZvDynDateFrame(TComponent* AOwner) : TZvDynDateFrame(AOwner, false) {
  edDate = MakeDateEdit(u"edDate", 31);
}

TZvDynDateFrame::TZvDynDateFrame(TComponent* AOwner, bool) : TZvDynButtonFrame(AOwner) {
  SetBounds(0, 0, 239, 44);
  lblInfo = new TZvLabel(this);
  lblInfo->SetName(u"lblInfo");
  lblInfo->SetParent(pnAll);
  lblInfo->SetLeft(31);
  lblInfo->SetTop(4);
  lblInfo->SetVisible(false);
}

TZvDateEdit* TZvDynDateFrame::MakeDateEdit(const char16_t* AName, int ALeft) {
  auto* e = new TZvDateEdit(this);
  e->SetName(AName);
  e->SetParent(pnAll);
  e->SetBounds(ALeft, 0, 81, 21);
  HookDateEdit(e);
  return e;
}

void TZvDynDateFrame::HookDateEdit(TZvDateEdit* AEdit) {
  AEdit->OnChange = TZvNotifyEvent::Bind<TZvDynDateFrame, &TZvDynDateFrame::edDateChange>(this);
  AEdit->OnEnter = TZvNotifyEvent::Bind<TZvDynDateFrame, &TZvDynDateFrame::edDateEnter>(this);
  AEdit->OnExit = TZvNotifyEvent::Bind<TZvDynDateFrame, &TZvDynDateFrame::edDateExit>(this);
  AEdit->OnKeyDown = TKeyEvent::Bind<TZvDynDateFrame, &TZvDynDateFrame::edDateKeyDown>(this);
  AEdit->OnInvalidText = TZvNotifyEvent::Bind<TZvDynDateFrame, &TZvDynDateFrame::edDateInvalid>(this);
}

int32_t TZvDynDateFrame::FilterKind() {
  if (!fLink) return 0;
  return fLink->GetValueBag()->ParamAsInteger(KindEntry(), 0);
}

void TZvDynDateFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvDynButtonFrame::LoadDataFromLink(ALink);
  const bool used = ALink->GetUsedKind() != ckUnknown;
  if (used) UpdateValueControls();
  // An unused link of kind 0 just gets its edit cleared; a used one of another kind shows the
  // definition's text.
  if (FilterKind() == 0)
    LoadValueFromLink();
  else if (used)
    lblInfo->SetCaption(ALink->GetDisplayText());
}

void TZvDynDateFrame::UpdateValueControls() {
  edDate->SetVisible(FilterKind() == 0);
  // The label and the edit occupy the same place, so exactly one of them is made visible.
  lblInfo->SetVisible(!edDate->Visible());
  btnButton->SetVisible(true);
}

void TZvDynDateFrame::LoadValueFromLink() {
  edDate->Clear();
  if (fLink->GetUsedKind() == ckUnknown) return;
  TZvParameter* bag = fLink->GetValueBag();
  // The DATE entry takes precedence over the link's value. If both are missing, a used link shows
  // today.
  if (TZvParameter* date = bag->ParamByName(u"DATE")) {
    SetValue(date->GetAsDateTime());
    return;
  }
  const UnicodeString value = fLink->GetValue();
  if (value.empty()) {
    SetValue(Date());
    return;
  }
  double number = 0;
  // The value is a day number as text, such as "45000". It is read in the global number format
  // first, and by ZvIBStrToFloat when that fails.
  if (!TryStrToFloat(value, number, GlobalFormatSettings())) number = ZvIBStrToFloat(value);
  SetValue(number);
}

void TZvDynDateFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  // A typed date that names no day would be stored as day 0 and restrict
  // the query to it: the link keeps what it held, the text stays.
  if (FilterKind() == 0 && RefuseInvalidDate()) return;
  TZvDynButtonFrame::SaveDataToLink(ALink);
  // A single day is marked as a range too, whether typed or defined.
  ALink->SetUsedKind(ckRange);
  if (FilterKind() == 0) SaveValueToLink();
  SaveExtraToLink(ALink);
  // The link is told last, when the flags, the date and the descendant's additions are all in the
  // bag.
  ALink->DoOnDataChanged();
}

void TZvDynDateFrame::SaveValueToLink() {
  TZvParameter* bag = fLink->GetValueBag();
  const TDateTime date = GetValue();
  bag->GetOrCreateParam(dtDateTime, u"DATE")->SetAsDateTime(date);
  // The ADHOC_DATE entry is kept equal to the date where it exists, but is not created here.
  if (TZvParameter* adhoc = bag->ParamByName(u"ADHOC_DATE")) adhoc->SetAsDateTime(date);
}

TRect TZvDynDateFrame::ButtonScreenRect() {
  return btnButton->Parent() ? ZCLRect::AbsoluteBoundsRect(btnButton) : TRect{};
}

bool TZvDynDateFrame::ExecuteFilterDialog() {
  // The form works on the live bag, so the copy has to be taken before it opens; a cancel writes
  // it back.
  TZvValueBagCopy saved(fLink->GetValueBag());
  const bool ok = TZvDateFiltersForm::Popup(btnButton, fLink->GetValueBag(), ButtonScreenRect());
  if (!ok) saved.Restore();
  return ok;
}

void TZvDynDateFrame::DoButtonClick() {
  if (!fLink || !ExecuteFilterDialog()) return;
  // The cached text is dropped before the reload, because the reload reads the display text for a
  // definition. OnChange comes last, when the controls show the new state.
  fLink->ClearDisplayTextCacheBuffer();
  LoadDataFromLink(fLink);
  if (OnChange) OnChange(this);
}

// The time of day is cut off here and in SetValue: 45000.75 becomes 45000.
TDateTime TZvDynDateFrame::GetValue() { return std::trunc(edDate->GetDate()); }

void TZvDynDateFrame::SetValue(TDateTime AValue) { edDate->SetDate(std::trunc(AValue)); }

void TZvDynDateFrame::DoChange() {
  if (OnChange) OnChange(this);
}

void TZvDynDateFrame::edDateChange(TObject*) {
  fInEditDateChange = true;
  fRefusedAtExit = nullptr;
}

void TZvDynDateFrame::edDateEnter(TObject*) {
  fInEditDateChange = false;
  fRefusedAtExit = nullptr;
}

void TZvDynDateFrame::edDateExit(TObject*) {
  // The order is checked before the change is announced, so a handler of OnChange sees the
  // adjusted dates.
  CheckDateOrder();
  if (!fInEditDateChange) return;
  fInEditDateChange = false;
  DoChange();
}

void TZvDynDateFrame::edDateKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
  // Key 13 is Enter. It announces the date without leaving the edit and does not reset the change
  // flag, so leaving after a change announces it again.
  if (Key != 13) return;
  // No change is announced for a date that names no day; the edit's own
  // Enter check refuses its text, another edit's is refused here.
  if (TZCLCustDateTimeEdit* bad = InvalidDateEdit()) {
    if (bad != Sender) ShowBadDate(bad);
    return;
  }
  DoChange();
}

void TZvDynDateFrame::edDateInvalid(TObject* Sender) {
  auto* edit = dynamic_cast<TZCLCustDateTimeEdit*>(Sender);
  ShowBadDate(edit);
  // Set after the message, so that a save right after leaving "31 February" is still refused but
  // does not show the message a second time.
  fRefusedAtExit = edit;
}

TZCLCustDateTimeEdit* TZvDynDateFrame::InvalidDateEdit() {
  // The edit is null in a frame built by the two-argument constructor.
  return edDate && NamesNoDate(edDate) ? edDate : nullptr;
}

bool TZvDynDateFrame::NamesNoDate(TZCLCustDateTimeEdit* AEdit) {
  TDateTime v;
  return !AEdit->TryGetValue(v);
}

bool TZvDynDateFrame::RefuseInvalidDate() {
  TZCLCustDateTimeEdit* bad = InvalidDateEdit();
  if (!bad) return false;
  if (bad != fRefusedAtExit) ShowBadDate(bad);
  return true;
}

void TZvDynDateFrame::ShowBadDate(TZCLCustDateTimeEdit* AEdit) {
  TCustomForm* form = AEdit ? GetParentForm(AEdit) : nullptr;
  const char16_t* text = AEdit && AEdit->Kind() == dtekTime ? ZvBadTimeOfDay : SMultiGridBadDate;
  ZvShowMessage(fLink ? fLink->GetCaption() : UnicodeString(), text, mdError, dynamic_cast<TForm*>(form));
}

void rDynDateInitialization() {
  TZvClassBuilder<TZvDynDateFrame>(u"TZvDynDateFrame", ZvClassInfo<TZvDynButtonFrame>()).Owned();
}

void rDynDateFinalization() {}
