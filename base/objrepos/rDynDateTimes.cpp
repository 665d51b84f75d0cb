/*
 * The frame adds a time of day to each end of a date range and lets a check box turn those times
 * on or off. Loading goes through the base frame first, then creates the box if needed, sets it
 * from the link's bag and calls UpdateTimeControls, which shows or hides the time edits and shifts
 * the "to" controls. Saving writes the times as fractions of a day, beside the dates that the base
 * handles. TimesEntered decides whether the edits or the whole-day limits count.
 */
#include "rDynDateTimes.h"

#include <cmath>

#include "StringList.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "fDateTimeFormat.h"
#include "uParams.h"
#include "uZvCheckBox.h"
#include "uZvDateEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"
#include "uZvTimeEdit.h"

namespace {
// 23:59:59 as a fraction of a day: 86399 of 86400 seconds, about 0.999988.
constexpr TDateTime kLastSecondOfDay = 86399.0 / 86400.0;
constexpr const char16_t* kWithTimeCaption = u"Zadávat i čas";

// Drops the whole days and keeps the time of day: 45000.75 gives 0.75, which is 18:00.
double DayFraction(TDateTime AValue) { return AValue - std::floor(AValue); }
}  // namespace

// Both time edits exist from here on, hidden; the check box does not, so methods that can run
// before the first load test chkWithTime for null.
TZvDynDateTimesFrame::TZvDynDateTimesFrame(TComponent* AOwner) : TZvDynDateFromToFrame(AOwner) {
  SetBounds(0, 0, 384, Height());
  lblTo->SetLeft(210);
  edDateTo->SetLeft(229);
  // Builds one time edit, so that both share format, size and handlers and differ in name and left
  // edge alone.
  auto time = [this](const char16_t* AName, int ALeft) {
    auto* e = new TZvTimeEdit(this);
    e->SetName(AName);
    e->SetParent(pnAll);
    e->SetTimeFormat(tfHHmmss);
    e->SetBounds(ALeft, 0, 73, 21);
    e->SetVisible(false);
    e->OnExit = TZvNotifyEvent::Bind<TZvDynDateTimesFrame, &TZvDynDateTimesFrame::edTimeExit>(this);
    // An impossible time (12:61) is refused and kept for correcting, as an
    // impossible date is: cleared, it ended the range at midnight.
    e->OnInvalidText = TZvNotifyEvent::Bind<TZvDynDateFrame, &TZvDynDateTimesFrame::edDateInvalid>(this);
    e->OnEnter = TZvNotifyEvent::Bind<TZvDynDateTimesFrame, &TZvDynDateTimesFrame::edTimeTyped>(this);
    e->OnChange = TZvNotifyEvent::Bind<TZvDynDateTimesFrame, &TZvDynDateTimesFrame::edTimeTyped>(this);
    return e;
  };
  edTimeFrom = time(u"edTimeFrom", 132);
  edTimeTo = time(u"edTimeTo", 311);
}

// A box not yet created counts as times entered, so LoadValueFromLink then reads the bag's times.
// UpdateTimeControls takes the opposite view and keeps the edits hidden until a box exists and is
// checked.
bool TZvDynDateTimesFrame::TimesEntered() const { return !chkWithTime || chkWithTime->Checked(); }

void TZvDynDateTimesFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvDynDateFromToFrame::LoadDataFromLink(ALink);
  // The box is made on the first load and kept for later ones.
  if (!chkWithTime) {
    chkWithTime = new TZvCheckBox(this);
    chkWithTime->SetName(u"chkWithTime");
    chkWithTime->SetParent(pnAll);
    chkWithTime->SetParentColor(false);
    chkWithTime->SetParentFont(false);
    chkWithTime->SetCaption(kWithTimeCaption);
    chkWithTime->Font().SetName(u"MS Shell Dlg 2");
    chkWithTime->Font().SetColor(clCaptionText);
    chkWithTime->SetBounds(0, 0, CndListCaptionWidth(kWithTimeCaption) + 30, 20);
    chkWithTime->SetChecked(false);
    chkWithTime->OnClick = TZvNotifyEvent::Bind<TZvDynDateTimesFrame, &TZvDynDateTimesFrame::chkWithTimeClick>(this);
    // LayoutControls returns early while there is no box, so it has to run after the box is made.
    LayoutControls();
  }
  // A bag without the flag leaves the box as it stands, which is unchecked when it has just been
  // created.
  if (TZvParameter* flag = ALink->GetValueBag()->ParamByName(ZvBagDatesWithTime)) {
    // Set quietly: the click would save the frame while it loads.
    const TZvNotifyEvent click = chkWithTime->OnClick;
    chkWithTime->OnClick = nullptr;
    chkWithTime->SetChecked(flag->GetAsString() == u"1");
    chkWithTime->OnClick = click;
  }
  // False, because loading must not write back into the link.
  UpdateTimeControls(false);
}

void TZvDynDateTimesFrame::LayoutControls() {
  TZvDynDateFromToFrame::LayoutControls();
  if (!chkWithTime) return;
  // The box sits 20 above fLastTop, at the next free left position; fLastLeft then moves past it
  // with a gap of 10, so that a later control does not overlap it.
  chkWithTime->SetBounds(fLastLeft, fLastTop - 20, chkWithTime->Width(), chkWithTime->Height());
  chkWithTime->SetVisible(true);
  // Comes after SetBounds, so that the new position is the one recorded.
  RecordCoordinates(chkWithTime);
  fLastLeft += chkWithTime->Width() + 10;
}

void TZvDynDateTimesFrame::CalcFrameHeight(int& AHeight) {
  TZvDynDateFromToFrame::CalcFrameHeight(AHeight);
  // The time box needs the option row even when no option box stands in it.
  const TZvCndListMetrics& m = CndListMetrics();
  // Adds the row just when the base has not made room for it. With a frame height of 30 and a row
  // of 20, a base result of 30 becomes 50, while 50 stays 50.
  if (AHeight < m.FrameHeight + m.OptionRowHeight) AHeight += m.OptionRowHeight;
}

void TZvDynDateTimesFrame::UpdateValueControls() {
  TZvDynDateFromToFrame::UpdateValueControls();
  UpdateTimeControls(false);
}

// Moves the control now and also stores its design position under its name as "left,top", so that
// the two agree after a shift. ADesignTop goes into the stored text only; the control's actual top
// is not touched.
void TZvDynDateTimesFrame::PlaceAt(TControl* AControl, int ALeft, int ADesignLeft, int ADesignTop) {
  AControl->SetLeft(ALeft);
  OriginalCoordinates()->SetValues(AControl->Name(), Format(u"%d,%d", {ADesignLeft, ADesignTop}));
}

void TZvDynDateTimesFrame::UpdateTimeControls(bool ASave) {
  const TZvCndListMetrics& m = CndListMetrics();
  const bool times = chkWithTime && chkWithTime->Checked();
  // Without times the "to" controls close the gap left by the hidden first time edit, by moving
  // left by its width (73 as constructed). The current width is used, so the shift follows a
  // resized edit.
  const int shift = times ? 0 : edTimeFrom->Width();
  // A time edit needs its date edit to be visible too, so a hidden date never leaves a lone time
  // behind.
  edTimeFrom->SetVisible(times && edDateFrom->Visible());
  edTimeTo->SetVisible(times && edDateTo->Visible());
  PlaceAt(lblTo, m.DateTimeToLabelLeft - shift, m.DateTimeToLabelDesign - shift, m.DateTimeLabelTop);
  PlaceAt(edDateTo, m.DateTimeToDateLeft - shift, m.DateTimeToDateDesign - shift, 0);
  PlaceAt(edTimeTo, m.DateTimeToTimeLeft - shift, m.DateTimeToTimeDesign - shift, 0);
  // Saving comes before the caption is set, so that the text shown is taken from the link after
  // the change.
  if (ASave && fLink) SaveDataToLink(fLink);
  // An unused link has no text to show yet.
  if (fLink && fLink->GetUsedKind() != ckUnknown) lblInfo->SetCaption(fLink->GetDisplayText());
}

void TZvDynDateTimesFrame::chkWithTimeClick(TObject*) { UpdateTimeControls(true); }

// Times can put a range out of order within a single day, such as 15:00 to 10:00, so leaving a
// time edit checks the order as well.
void TZvDynDateTimesFrame::edTimeExit(TObject*) { CheckDateOrder(); }

// Entering or changing either time edit clears the remembered refusal, so it does not outlast new
// input.
void TZvDynDateTimesFrame::edTimeTyped(TObject*) { fRefusedAtExit = nullptr; }

// Returns the first edit with a bad text: the base's dates come first, then the "from" time, then
// the "to" time. Null means none was found.
TZCLCustDateTimeEdit* TZvDynDateTimesFrame::InvalidDateEdit() {
  if (TZCLCustDateTimeEdit* bad = TZvDynDateFromToFrame::InvalidDateEdit()) return bad;
  // Times that are not entered are not saved either.
  if (!TimesEntered()) return nullptr;
  if (NamesNoDate(edTimeFrom)) return edTimeFrom;
  return NamesNoDate(edTimeTo) ? edTimeTo : nullptr;
}

// Needs fLink to be set. The edits first get the whole day, 00:00:00 to 23:59:59, and keep it when
// the link is unused, when times are off, or for an end whose parameter is missing.
void TZvDynDateTimesFrame::LoadValueFromLink() {
  TZvDynDateFromToFrame::LoadValueFromLink();
  edTimeFrom->SetTime(0);
  edTimeTo->SetTime(kLastSecondOfDay);
  if (fLink->GetUsedKind() == ckUnknown || !TimesEntered()) return;
  TZvParameter* bag = fLink->GetValueBag();
  // DayFraction discards any date part the stored value carries.
  if (TZvParameter* from = bag->ParamByName(u"TIMEFROM")) edTimeFrom->SetTime(DayFraction(from->GetAsDateTime()));
  if (TZvParameter* to = bag->ParamByName(u"TIMETO")) edTimeTo->SetTime(DayFraction(to->GetAsDateTime()));
}

// Needs fLink to be set. TIMEFROM and TIMETO are written even with times off, as 0 and 23:59:59,
// so the bag then holds the limits of a whole day.
void TZvDynDateTimesFrame::SaveValueToLink() {
  TZvDynDateFromToFrame::SaveValueToLink();
  TZvParameter* bag = fLink->GetValueBag();
  const bool times = TimesEntered();
  const TDateTime from = times ? DayFraction(edTimeFrom->GetTime()) : 0;
  const TDateTime to = times ? DayFraction(edTimeTo->GetTime()) : kLastSecondOfDay;
  bag->GetOrCreateParam(dtDateTime, u"TIMEFROM")->SetAsDateTime(from);
  bag->GetOrCreateParam(dtDateTime, u"TIMETO")->SetAsDateTime(to);
  // The floor removes a time added by an earlier save, so that saving twice does not add it twice:
  // 45000.75 saved again with 18:00 stays 45000.75. A missing ADHOC parameter is not created.
  if (TZvParameter* adhoc = bag->ParamByName(u"ADHOC_DATEFROM"))
    adhoc->SetAsDateTime(std::floor(adhoc->GetAsDateTime()) + from);
  if (TZvParameter* adhoc = bag->ParamByName(u"ADHOC_DATETO"))
    adhoc->SetAsDateTime(std::floor(adhoc->GetAsDateTime()) + to);
}

// Before the box exists nothing is written, so a flag already in the bag survives. On loading,
// only "1" checks the box.
void TZvDynDateTimesFrame::SaveExtraToLink(const IRef<IZvConditionLink>& ALink) {
  if (chkWithTime)
    ALink->GetValueBag()->GetOrCreateParam(dtString, ZvBagDatesWithTime)->SetAsString(chkWithTime->Checked() ? u"1" : u"0");
}

// The box picks the form: the one with times when checked, the base frame's own otherwise.
bool TZvDynDateTimesFrame::ExecuteFilterDialog() {
  if (chkWithTime && chkWithTime->Checked())
    return RunForm([](TControl* AControl, TZvParameter* ABag, const TRect& ARect) {
      return TZvDateTimeFiltersForm::Popup(AControl, ABag, ARect);
    });
  return TZvDynDateFromToFrame::ExecuteFilterDialog();
}

// Adds the time edit's fraction to the base's value without asking the box; after a whole-day load
// that fraction is 0.
TDateTime TZvDynDateTimesFrame::GetValue() {
  return TZvDynDateFromToFrame::GetValue() + DayFraction(edTimeFrom->GetTime());
}

TDateTime TZvDynDateTimesFrame::GetValueHigh() {
  return TZvDynDateFromToFrame::GetValueHigh() + DayFraction(edTimeTo->GetTime());
}

// The base gets the full value and the time edit its fraction: 45000.25 sets 06:00.
void TZvDynDateTimesFrame::SetValue(TDateTime AValue) {
  TZvDynDateFromToFrame::SetValue(AValue);
  edTimeFrom->SetTime(DayFraction(AValue));
}

void TZvDynDateTimesFrame::SetValueHigh(TDateTime AValue) {
  TZvDynDateFromToFrame::SetValueHigh(AValue);
  edTimeTo->SetTime(DayFraction(AValue));
}

void rDynDateTimesInitialization() {
  TZvClassBuilder<TZvDynDateTimesFrame>(u"TZvDynDateTimesFrame", ZvClassInfo<TZvDynDateFromToFrame>()).Owned();
}

void rDynDateTimesFinalization() {}
