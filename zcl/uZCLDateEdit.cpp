/*
 * Edits a date or a time as masked text that is also the working copy of the value: TryParseText
 * reads it back and ShowValue writes it, for the setters, the popup and the bound field alike.
 * UpdateMasks builds the mask and notes where each part stands; caret tests, stepping and typing
 * all count on these positions, so it has to run after a change of kind, time format or hour
 * places. Keys go through KeyDown for movement and stepping, then KeyPress for digits and
 * separators. On leaving, CanExit checks the text before UpdateData stores it.
 */
#include "uZCLDateEdit.h"

#include <cmath>

#include "DateUtils.h"
#include "Styles.h"
#include "TypInfo.h"
#include "Themes.h"
#include "iAppContext.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iKVORStylesACe.h"
#include "iZRLStrings.h"
#include "uVclSpin.h"
#include "uZCLPopupWindow.h"

const char16_t* const SDateEditButtonHint =
    u"Pohyb po dnech tam a zpět - Num+ a Num-\r\n"
    u"Pohyb po měsících tam a zpět - Shift+Num+ a Shift+Num-\r\n"
    u"Pohyb po rocích tam a zpět - Ctrl+Shift+Num+ a Ctrl+Shift+Num-\r\n"
    u"\r\n"
    u"Více informací naleznete v nápovědě...";

namespace {

constexpr const char* kDateEditUnit = "uZCLDateEdit";
constexpr uint16_t kDateVkAdd = 0x6B, kDateVkSubtract = 0x6D, kDateVkA = 0x41, kDateVkT = 0x54, kDateVkLButton = 0x01;
constexpr TShiftState kDateShift = 1, kDateAlt = 2, kDateCtrl = 4;

// The refusals of a text that names no date or no time, as the other
// editors of the framework word them.
const char16_t* const SDateEditBadDate = u"Chybně zadané datum.";
const char16_t* const SDateEditBadTime = u"Chybně zadaný čas.";

// Never returns, so a switch that ends in it needs no value or break after it.
[[noreturn]] void DateEditAssert(int ALine) { ZRLAssertFailed(u"Assertion failure", kDateEditUnit, ALine); }

// A TDateTime counts whole days before the point and the time of day after it: 45000.75 splits
// into day 45000 and 0.75, which is 18:00. Truncation goes towards zero, so a negative value keeps
// its sign in both halves.
double DateFrac(double v) { return v - std::trunc(v); }
double DateInt(double v) { return std::trunc(v); }

bool DateEditStyled() { return TStyleManager::IsCustomStyleActive(); }

// A number of the digits of a text, -1 when it holds anything else.
int DateDigits(const UnicodeString& AText) {
  UnicodeString t = Trim(AText);
  // A blank text gives -1 and not 0, so that callers can tell a part not filled in from a typed
  // zero.
  if (t.empty()) return -1;
  int v = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

// Pads on the left only: 7 at width 2 gives "07", while a number already wider than the width is
// left whole.
UnicodeString PadNumber(int AValue, int AWidth) {
  UnicodeString s = IntToStr(AValue);
  while (static_cast<int>(s.size()) < AWidth) s.insert(s.begin(), u'0');
  return s;
}

}  // namespace

// SetTimeFormat uses only the difference of two of these widths, so a control keeps the extra
// width it was given by hand.
int ZvTimeFormatWidth(TZvTimeFormat AFormat) {
  switch (AFormat) {
    case tfHHmm: return 50;
    case tfHHmmss: return 66;
    case tfHHmmssMSec: return 98;
  }
  ZRLAssertFailed(u"Assertion failure", "uZCLTimeEdit", __LINE__);
}

// ---------------------------------------------------------------------------
// Construction

TZCLCustDateTimeEdit::TZCLCustDateTimeEdit(TComponent* AOwner)
    : TZCLCustButtonedEdit(AOwner), fFrmtSettings(ZRLFormatSettings::New()) {
  // The hour places, the separator and the date format have to be set before UpdateMasks, which
  // builds the mask from them and asserts on fewer than two hour places.
  fHourPlaces = 2;
  fDateSepar = fFrmtSettings.DateSeparator;
  fDateFormat = CFxDateTime::DefDateFormat();
  UpdateMasks();
  Button()->SetVisible(true);
  Button()->SetEnabled(true);
  Button()->SetHint(SDateEditButtonHint);
  // The spin button is owned by the edit but has no parent yet, so it stays unseen until SetKind
  // turns the edit into a time edit.
  fTimeSpin = new TVCLSpinButton(this);
  fTimeSpin->OnUpClick = [this](TObject*) { StepPart(1); };
  fTimeSpin->OnDownClick = [this](TObject*) { StepPart(-1); };
  ShowValue(0);
  SetWidth(80);
  // A hook looked up while the edit was being made was looked up for a base
  // class: the made edit looks its own up on its next message.
  TStyleEngine::ControlDestroyed(this);
}

TZCLCustDateTimeEdit::~TZCLCustDateTimeEdit() = default;

void TZCLCustDateTimeEdit::CreateParams(TCreateParams& AParams) {
  TZCLCustButtonedEdit::CreateParams(AParams);
  AParams.Style |= ES_MULTILINE;
}

void TZCLCustDateTimeEdit::CreateWnd() {
  TZCLCustButtonedEdit::CreateWnd();
  UpdateMasks();
}

// Gives nullptr for an unbound edit and also for a bound one whose data link is not active, so a
// result can be used without a further check of the link.
TField* TZCLCustDateTimeEdit::GetField() { return IsBound() && DataLink()->Active() ? DataLink()->Field() : nullptr; }

// ---------------------------------------------------------------------------
// Masks and texts

void TZCLCustDateTimeEdit::UpdateMasks() {
  // The time formats are rebuilt from the separators and the chosen time format, replacing those
  // that came with the settings. Formatting, parsing and the mask below then agree on the same
  // layout.
  const UnicodeString tsep(1, fFrmtSettings.TimeSeparator), dsep(1, fFrmtSettings.DecimalSeparator);
  fFrmtSettings.ShortTimeFormat = u"HH" + tsep + u"mm";
  switch (fTimeFormat) {
    case tfHHmm: fFrmtSettings.LongTimeFormat = u"HH" + tsep + u"mm"; break;
    case tfHHmmss: fFrmtSettings.LongTimeFormat = u"HH" + tsep + u"mm" + tsep + u"ss"; break;
    case tfHHmmssMSec: fFrmtSettings.LongTimeFormat = u"HH" + tsep + u"mm" + tsep + u"ss" + dsep + u"zzz"; break;
    default: DateEditAssert(__LINE__);
  }
  // The date mask, left to right.
  fDayPos = fMonthPos = fYearPos = 0;
  // Positions count from 1 at the left, and only the first letter of each kind adds digits, so
  // "d.M.yyyy" and "dd.MM.yyyy" give the same mask. With that format the day is at 1, the month at
  // 4 and the year at 7. A part the format lacks keeps position 0.
  fDateMask.clear();
  int pos = 1;
  for (char16_t c : fDateFormat) {
    char16_t l = c >= u'A' && c <= u'Z' ? c + 32 : c;
    if (l == u'd') {
      if (fDayPos == 0) fDayPos = pos, fDateMask += u"99", pos += 2;
    } else if (l == u'm') {
      if (fMonthPos == 0) fMonthPos = pos, fDateMask += u"99", pos += 2;
    } else if (l == u'y') {
      if (fYearPos == 0) fYearPos = pos, fDateMask += u"9999", pos += 4;
    } else if (c == u'/') {
      // The backslash makes the mask take the next character as a literal, so a separator with a
      // meaning of its own in masks still shows as itself.
      fDateMask += UnicodeString(u"\\") + fDateSepar;
      ++pos;
    } else if (c == u'-' || c == u'.' || c == u'\\') {
      fDateMask += fDateSepar;
      ++pos;
    }
  }
  // The time mask, right to left: the minutes keep their place when the
  // hours grow.
  if (fHourPlaces < 2) DateEditAssert(__LINE__);
  // Each position is the distance of a part's first digit from the end of the text. For HH:mm:ss
  // with two hour places the seconds get 2, the minutes 5 and the hours 8. In the eight characters
  // of "12:34:56" MinuteStart is then 8 - 5 + 1 = 4, and in "100:34:56" it is 9 - 5 + 1 = 5, with
  // the stored distance unchanged.
  fHourPosRight = fMinPosRight = fSecPosRight = fMSecPosRight = 0;
  fTimeMask.clear();
  int width = 0;
  const UnicodeString& lt = fFrmtSettings.LongTimeFormat;
  for (auto it = lt.rbegin(); it != lt.rend(); ++it) {
    char16_t c = *it;
    char16_t l = c >= u'A' && c <= u'Z' ? c + 32 : c;
    if (l == u'h') {
      if (fHourPosRight == 0) {
        fTimeMask = UnicodeString(fHourPlaces, u'9') + fTimeMask;
        width += fHourPlaces;
        fHourPosRight = width;
      }
    } else if (l == u'm') {
      if (fMinPosRight == 0) fTimeMask = u"99" + fTimeMask, width += 2, fMinPosRight = width;
    } else if (l == u's') {
      if (fSecPosRight == 0) fTimeMask = u"99" + fTimeMask, width += 2, fSecPosRight = width;
    } else if (l == u'z') {
      if (fMSecPosRight == 0) fTimeMask = u"999" + fTimeMask, width += 3, fMSecPosRight = width;
    } else if (c == fFrmtSettings.TimeSeparator || c == fFrmtSettings.DecimalSeparator) {
      fTimeMask = UnicodeString(u"\\") + c + fTimeMask;
      ++width;
    }
  }
  // The field after the first semicolon keeps the literals in the text, and the last one is the
  // blank character: a space for dates, a zero for times. TryParseText and SeparatorAlreadyPassed
  // rely on this difference.
  if (fKind == dtekDate)
    SetEditMask(fDateMask + u";1; ");
  else if (fKind == dtekTime)
    SetEditMask(fTimeMask + u";1;0");
  else
    DateEditAssert(__LINE__);
}

// Formatting yields only the hour within the day, so the whole days are added to it as 24 hours
// each. A value of 1.5 formats as "12:00" and becomes 1 * 24 + 12, that is "36:00"; the text from
// the first separator on is kept.
UnicodeString TZCLCustDateTimeEdit::HoursToText(TDateTime AValue) {
  UnicodeString s = FormatDateTime(fFrmtSettings.LongTimeFormat, AValue, fFrmtSettings);
  if (AValue >= 1) {
    size_t sep = s.find(fFrmtSettings.TimeSeparator);
    int hours = DateDigits(s.substr(0, sep));
    if (hours < 0) hours = 0;
    s = IntToStr(static_cast<int64_t>(DateInt(AValue)) * 24 + hours) + s.substr(sep == UnicodeString::npos ? s.size() : sep);
  }
  return s;
}

UnicodeString TZCLCustDateTimeEdit::ValueToText(TDateTime AValue) {
  // Zero stands for no value in both kinds, so midnight in a time edit is shown by the blank mask
  // as well.
  if (AValue == 0) return {};
  UnicodeString s;
  if (fKind == dtekDate)
    s = CFxDateTime::FormatDateTime(fDateFormat, AValue);
  else if (fAllowTimeMoreThan24)
    s = HoursToText(AValue);
  else
    s = FormatDateTime(fFrmtSettings.LongTimeFormat, DateFrac(AValue), fFrmtSettings);
  // Runs of one or two digits take two places, of three or four four
  // (dates only); a run that ends the text stays as it is.
  UnicodeString r, run;
  // The mask has fixed places, so a short run of digits would push the following ones out of
  // position: "5.3.2024" has to become "05.03.2024". Hours of three or more digits in a time keep
  // their own length.
  for (char16_t c : s) {
    if (c >= u'0' && c <= u'9') {
      run += c;
      continue;
    }
    if (!run.empty()) {
      int n = static_cast<int>(run.size());
      int width = n <= 2 ? 2 : (n <= 4 && fKind != dtekTime) ? 4 : n;
      while (static_cast<int>(run.size()) < width) run.insert(run.begin(), u'0');
    }
    r += run;
    run.clear();
    r += c;
  }
  return r + run;
}

// Reads hours without an upper limit and checks only that the parts are digits; the caller has
// already checked the ranges of minutes and seconds. A text without a time separator counts as
// zero and succeeds.
bool TZCLCustDateTimeEdit::ParseHours(const UnicodeString& AText, TDateTime& ATime) {
  ATime = 0;
  const char16_t ts = fFrmtSettings.TimeSeparator, ds = fFrmtSettings.DecimalSeparator;
  size_t first = AText.find(ts);
  if (first == UnicodeString::npos) return true;
  UnicodeString rest = AText.substr(first + 1);
  int hours = DateDigits(AText.substr(0, first)), minutes = 0, seconds = 0, msec = 0;
  auto num = [](const UnicodeString& s, int& v) {
    v = DateDigits(s);
    return v >= 0;
  };
  bool ok = hours >= 0;
  switch (fTimeFormat) {
    case tfHHmm: ok = ok && num(rest, minutes); break;
    case tfHHmmss:
      if (size_t p = rest.find(ts); p != UnicodeString::npos)
        ok = ok && num(rest.substr(0, p), minutes) && num(rest.substr(p + 1), seconds);
      break;
    case tfHHmmssMSec: {
      size_t p = rest.find(ts);
      if (p == UnicodeString::npos) {
        ok = ok && num(rest, minutes);
        break;
      }
      ok = ok && num(rest.substr(0, p), minutes);
      UnicodeString sec = rest.substr(p + 1);
      size_t d = sec.find(ds);
      if (d == UnicodeString::npos) {
        ok = ok && num(sec, seconds);
      } else {
        ok = ok && num(sec.substr(0, d), seconds) && num(sec.substr(d + 1), msec);
      }
      break;
    }
    default: DateEditAssert(__LINE__);
  }
  if (!ok) return false;
  // The parts are added as fractions of a day, so "36:30" gives 1.5 + 30 / 1440, about 1.5208.
  // Such sums are rarely exact, which is why SetTime compares with a tolerance.
  ATime = hours / 24.0 + minutes / 1440.0 + seconds / 86400.0 + msec / 86400000.0;
  return true;
}

// Returns true with zero for an empty text and false only for one that cannot be read. Callers
// that must tell an empty edit from a wrong one need this result, since GetDate and GetTime give 0
// in both cases.
bool TZCLCustDateTimeEdit::TryParseText(TDateTime& AValue) {
  const UnicodeString text = EditText();
  AValue = 0;
  if (fKind != dtekTime) {
    UnicodeString head = text.substr(0, 10);
    int filled = 0;
    for (char16_t c : head)
      if (c != u' ') ++filled;
    // The two separators of an empty date mask are always there, so up to two characters that are
    // not spaces mean that nothing was typed. A single digit makes three, and the text then has to
    // parse as a date.
    if (filled > 2) {
      TDateTime d;
      if (!CFxDateTime::TryStrToDateFmt(fDateFormat, head, d)) return false;
      AValue = d;
    }
    return true;
  }
  UnicodeString bare;
  for (char16_t c : text)
    if (c != fFrmtSettings.TimeSeparator && c != fFrmtSettings.DecimalSeparator) bare += c;
  if (ZRLString::IsBlank(bare)) return true;
  TDateTime t = 0;
  if (fAllowTimeMoreThan24) {
    // The minutes and seconds are found from the right end because the number of hour digits
    // varies: in "100:30" the minutes start at 6 - 2 = 4, counted from 0. This path checks their
    // limits of 60 itself, as ParseHours does not.
    int len = static_cast<int>(text.size());
    int minutes = DateDigits(text.substr(len - fMinPosRight, 2));
    if (minutes < 0 || minutes >= 60) return false;
    if (fTimeFormat != tfHHmm) {
      int seconds = DateDigits(text.substr(len - fSecPosRight, 2));
      if (seconds < 0 || seconds >= 60) return false;
    }
    if (!ParseHours(text, t)) return false;
  } else if (!TryStrToTime(text, t, fFrmtSettings)) {
    return false;
  }
  AValue += t;
  return true;
}

// Gives the digits needed for the whole hours, at least two: 4.5 days are 108 hours and need three
// places. The sign is dropped before counting.
int TZCLCustDateTimeEdit::HourPlacesFor(TDateTime AValue) const {
  int64_t hours = static_cast<int64_t>(AValue * 24);
  int places = static_cast<int>(IntToStr(hours < 0 ? -hours : hours).size());
  return std::max(places, 2);
}

void TZCLCustDateTimeEdit::SetHourPlaces(int AValue) {
  if (AValue == fHourPlaces) return;
  if (fHourPlaces < 2) DateEditAssert(__LINE__);
  fHourPlaces = AValue;
  // The old text was laid out for the old number of places, so it is emptied before the new mask
  // is set. The caller has to show its value again, as SetTime does.
  TCustomEdit::SetText(u"");
  UpdateMasks();
}

// ---------------------------------------------------------------------------
// Values

TDateTime TZCLCustDateTimeEdit::GetDate() {
  TDateTime v;
  if (!TryParseText(v)) return 0;
  return DateInt(v);
}

void TZCLCustDateTimeEdit::SetDate(TDateTime AValue) {
  TDateTime d = DateInt(AValue), cur;
  // A text that already shows this date is left alone, so setting the same date again does not
  // rewrite it.
  if (TryParseText(cur) && cur == d && !EditText().empty()) return;
  ShowValue(d);
}

TDateTime TZCLCustDateTimeEdit::GetTime() {
  TDateTime v;
  if (!TryParseText(v)) return 0;
  return fAllowTimeMoreThan24 ? v : DateFrac(v);
}

void TZCLCustDateTimeEdit::SetTime(TDateTime AValue) {
  // The hour places are settled before the text is compared and shown, because changing them
  // empties the text and moves the parts.
  if (fAllowTimeMoreThan24)
    SetHourPlaces(HourPlacesFor(AValue));
  else
    AValue = DateFrac(AValue);
  TDateTime cur;
  // The tolerance of 1e-9 day is about 0.09 ms, below the smallest step the edit can show. It
  // absorbs the rounding of parsed times without hiding a change of one millisecond.
  if (TryParseText(cur) && std::fabs(cur - AValue) < 1e-9 && !EditText().empty()) return;
  ShowValue(AValue);
}

void TZCLCustDateTimeEdit::SetValue(TDateTime AValue) {
  if (fKind == dtekDate)
    SetDate(AValue);
  else if (fKind == dtekTime)
    SetTime(AValue);
  else
    DateEditAssert(__LINE__);
}

// Stricter than TryParseText in that a negative value is refused too. On failure the output is
// zeroed, so it never holds a half-read value.
bool TZCLCustDateTimeEdit::TryGetValue(TDateTime& AValue) {
  if (TryParseText(AValue) && AValue >= 0) return true;
  AValue = 0;
  return false;
}

void TZCLCustDateTimeEdit::ShowValue(TDateTime AValue) {
  UnicodeString s = ValueToText(AValue);
  if (s.empty()) {
    TCustomMaskEdit::SetText(u"");
    return;
  }
  TCustomMaskEdit::SetText(s);
}

void TZCLCustDateTimeEdit::Clear() {
  TCustomMaskEdit::SetText(u"");
  SetValue(0);
}

void TZCLCustDateTimeEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

// ---------------------------------------------------------------------------
// Kind and format

void TZCLCustDateTimeEdit::SetKind(TDateTimeEditKind AValue) {
  if (AValue == fKind) return;
  if (AValue == dtekDateTime) DateEditAssert(__LINE__);
  TDateTime v;
  // The value has to be read while the old kind, mask and positions still hold; after UpdateMasks
  // the same text would be read by the wrong rules.
  if (!TryParseText(v)) v = 0;
  // A time on its own has no day, so today's date is put under it: 14:30 turned into a date edit
  // shows today. In the other direction a date has no time of day to hand over, and the time edit
  // starts empty.
  if (fKind == dtekTime && v != 0) v = DateInt(Now()) + DateFrac(v);
  if (fKind == dtekDate) v = DateInt(v);
  // The kind changes before UpdateMasks, which picks the date or the time mask by it.
  fKind = AValue;
  UpdateMasks();
  v = fKind == dtekDate ? DateInt(v) : DateFrac(v);
  Button()->SetVisible(fKind != dtekTime);
  // The calendar button and the spin button take turns: a time edit hides the button and takes the
  // spin in as a child, and a date edit gives the spin no parent, which removes it from view.
  if (fKind != dtekDate) {
    fTimeSpin->SetParent(this);
    fTimeSpin->SetBounds(fTimeSpin->Left(), -1, 6, Height() - 5);
  } else {
    fTimeSpin->SetParent(nullptr);
  }
  UpdateEditMargins();
  ShowValue(v);
  SetValue(v);
  PositionTimeSpin();
}

void TZCLCustDateTimeEdit::SetTimeFormat(TZvTimeFormat AValue) {
  if (AValue == fTimeFormat) return;
  int width = Width();
  // The width is adjusted only for a change made at run time or in the designer. While properties
  // are being read, the width is taken as it stands, or it would grow again with each load. From
  // tfHHmm to tfHHmmss the edit gains 66 - 50 = 16 pixels.
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading))
    width += ZvTimeFormatWidth(AValue) - ZvTimeFormatWidth(fTimeFormat);
  fTimeFormat = AValue;
  UpdateMasks();
  SetBounds(Left(), Top(), width, Height());
}

void TZCLCustDateTimeEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TZCLCustButtonedEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  PositionTimeSpin();
}

// Keeps the spin at the right edge when the edit changes size. SetBounds and WM_SIZE both call it,
// since the window can be resized without SetBounds.
void TZCLCustDateTimeEdit::PositionTimeSpin() {
  if (!fTimeSpin) return;
  if (fKind == dtekTime) fTimeSpin->SetLeft(Width() - fTimeSpin->Width() - 3);
  if (fKind != dtekDate) fTimeSpin->SetHeight(Height() - 1);
}

void TZCLCustDateTimeEdit::UpdateEditMargins() {
  if (fKind == dtekDate || !fTimeSpin) {
    TZCLCustButtonedEdit::UpdateEditMargins();
    return;
  }
  // Margins belong to the window, so there is nothing to set before its handle exists.
  if (!HandleAllocated()) return;
  int button = Button() && Button()->Visible() ? Button()->Width() : 0;
  // The low word is the left margin and the high word the right one. With the button hidden, a
  // spin 6 pixels wide reserves 5 on the right, so that digits do not run under it.
  Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MakeLParam(0, fTimeSpin->Width() + button - 1));
  Invalidate();
}

// ---------------------------------------------------------------------------
// Popup

TZCLPopupWindow* TZCLCustDateTimeEdit::CreatePopup() { return CreatePopupCalendar(this); }

void TZCLCustDateTimeEdit::DoDropDown() {
  TDateTime v;
  // An unreadable text opens the calendar at today. An empty one parses as 0, which
  // SetCalendarDate replaces by today too.
  if (!TryParseText(v)) v = Now();
  SetCalendarDate(v);
}

void TZCLCustDateTimeEdit::SetCalendarDate(TDateTime AValue) {
  auto* calendar = dynamic_cast<TZCLPopupCalendar*>(GetPopup());
  if (calendar && calendar->Calendar()) calendar->Calendar()->SetDate(AValue > 0 ? AValue : Now());
}

// Gives -1 when there is no calendar or it has no date. CalendarValue turns that into -1 for a
// date and 0 for a time, and neither passes the test for a value above zero in
// IsPopupValueChanged.
TDateTime TZCLCustDateTimeEdit::GetCalendarDate() {
  auto* calendar = dynamic_cast<TZCLPopupCalendar*>(fPopup);
  if (calendar && calendar->Calendar() && calendar->Calendar()->Date() > 0) return calendar->Calendar()->Date();
  return -1;
}

// A bound edit steps or sets its value only when the record takes the
// change: on a field that cannot be modified the text would show a value
// that is never stored.
bool TZCLCustDateTimeEdit::EditBoundRecord() {
  // An unbound edit, or one whose link is inactive, has no record to ask and may always change.
  return !(IsBound() && DataLink()->Active()) || DataLink()->Edit();
}

TDateTime TZCLCustDateTimeEdit::CalendarValue() {
  TDateTime v = GetCalendarDate();
  return fKind == dtekDate ? DateInt(v) : DateFrac(v);
}

bool TZCLCustDateTimeEdit::IsPopupValueChanged() { return CalendarValue() > 0; }

void TZCLCustDateTimeEdit::AcceptPopupValue() { SetValue(CalendarValue()); }

// Besides the popup, the keyboard steps and the T key come through here, so all of them ask the
// record first. SetValue then takes the part of the value that fits the kind.
void TZCLCustDateTimeEdit::SetDateFromPopup(TDateTime AValue) {
  if (!EditBoundRecord()) return;
  SetValue(AValue);
  SelectAll();
}

// ---------------------------------------------------------------------------
// Exit and binding

bool TZCLCustDateTimeEdit::CanExit() {
  if (!TZCLCustButtonedEdit::CanExit()) return false;
  // A part left with one digit is completed before the check, so a day typed as "5" is read as
  // "05" and not refused as a broken date.
  CompleteHalfTypedPart();
  TDateTime v;
  bool ok = TryGetValue(v);
  // An invalid text stays as typed, to be put right or given up with
  // Escape, and the record keeps its value: the exit's update of the record
  // writes nothing from this edit.
  fInvalidAtExit = !ok;
  if (!ok) {
    // With a handler the edit reports the bad text there and keeps the focus by returning false;
    // without one the exception does the same work and carries the message.
    if (OnInvalidText) {
      OnInvalidText(this);
      return false;
    }
    throw EDBEditError(fKind == dtekTime ? SDateEditBadTime : SDateEditBadDate);
  }
  // Shows the accepted value in its full form, with the padding ValueToText gives it.
  ShowValue(v);
  return ok;
}

void TZCLCustDateTimeEdit::BeforeDataChange(TObject*) {
  if (ComponentState().Contains(csDesigning)) SetValue(0);
}

void TZCLCustDateTimeEdit::DataChange() {
  TField* f = DataLink() ? DataLink()->Field() : nullptr;
  if (!f || ComponentState().Contains(csDesigning)) return;
  // The text is about to be replaced by the record's value, so a refusal of the earlier text no
  // longer counts.
  fInvalidAtExit = false;
  if (!DataProtectionAccessible()) {
    SetValue(0);
    // The mask accepts only digits, so it has to go before the asterisks can be shown. When a
    // readable value comes later, the missing mask is the sign to build it again.
    SetEditMask(u"");
    TCustomEdit::SetText(u"*****");
    return;
  }
  if (!IsMasked()) UpdateMasks();
  SetValue(f->IsNull() ? 0 : f->AsFloat());
}

void TZCLCustDateTimeEdit::UpdateData() {
  TField* f = IsBound() && DataLink()->Active() ? DataLink()->Field() : nullptr;
  if (!f) DateEditAssert(__LINE__);
  // The edit holds asterisks or nothing in this state, so the field is left untouched rather than
  // overwritten.
  if (!DataProtectionAccessible()) return;
  CompleteHalfTypedPart();
  if (fInvalidAtExit) {
    fInvalidAtExit = false;
    return;
  }
  // A date and a time edit may share one field, so each replaces its own half. With 45000.75
  // stored, the date 45001 gives 45001.75, and the time 6:00 gives 45000.25. Midnight beside a
  // date is stored as 45000 and does not clear the field.
  double current = f->IsNull() ? 0 : f->AsFloat();
  // The empty edit is no date: the field is cleared, never given day 0 (the
  // 30th of December 1899) that a grid, a report or a query would take for
  // a real one. An empty time clears it when no date stands beside it.
  if (fKind == dtekDate) {
    const TDateTime date = GetDate();
    if (date == 0)
      f->Clear();
    else
      f->SetAsFloat(date + DateFrac(current));
  } else {
    const TDateTime time = GetTime();
    // When more than 24 hours are allowed, the whole days belong to the typed hours, so the stored
    // ones must not be added a second time.
    const double day = fAllowTimeMoreThan24 ? 0 : DateInt(current);
    if (time == 0 && day == 0)
      f->Clear();
    else
      f->SetAsFloat(time + day);
  }
}

// ---------------------------------------------------------------------------
// Look

void TZCLCustDateTimeEdit::SetDefaultButtonImages() {
  TZCLCustButtonedEdit::SetDefaultButtonImages();
  Button()->SetImageIndex(26);
  Button()->SetDisabledImageIndex(24);
  Button()->SetHotImageIndex(28);
  Button()->SetPressedImageIndex(26);
}

void TZCLCustDateTimeEdit::UpdateButtonColors() {
  TZCLCustButtonedEdit::UpdateButtonColors();
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  // Without a style manager each colour looked up by name comes out as clFuchsia.
  auto color = [&](const char16_t* AKey) { return styles ? styles->GetKVORColor(AKey) : clFuchsia; };
  if (!DateEditStyled())
    SetEditButtonColors(clFuchsia, clFuchsia, color(u"acl_EditButtonHot"), EditButtonFocusedColor());
  else
    SetEditButtonColors(color(u"acl_EditBack"), color(u"acl_EditBack"), color(u"acl_EditBack"), color(u"acl_BlankColor"));
}

void TZCLCustDateTimeEdit::WndProc(TMessage& Message) {
  // The base handles the message first, so ReadOnly() and the size are read in their new state
  // below.
  TZCLCustButtonedEdit::WndProc(Message);
  if (Message.Msg == EM_SETREADONLY && fTimeSpin) fTimeSpin->SetEnabled(!ReadOnly());
  if (Message.Msg == WM_SIZE) PositionTimeSpin();
}

void TZCLCustDateTimeEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_ENTER) {
    // A negative key state means the button is down, so the focus came from a click. Then only the
    // first two characters are selected, while entry by keyboard selects the whole text if
    // AutoSelect is on.
    bool leftDown = GetKeyState(kDateVkLButton) < 0;
    if (AutoSelect() && !leftDown) SelectAll();
    if (leftDown) Perform(EM_SETSEL, 0, 2);
  }
  TZCLCustButtonedEdit::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The part under the caret

int TZCLCustDateTimeEdit::HourStart() { return static_cast<int>(EditText().size()) - fHourPosRight + 1; }
int TZCLCustDateTimeEdit::MinuteStart() { return static_cast<int>(EditText().size()) - fMinPosRight + 1; }
int TZCLCustDateTimeEdit::SecondStart() { return static_cast<int>(EditText().size()) - fSecPosRight + 1; }
int TZCLCustDateTimeEdit::MSecStart() { return static_cast<int>(EditText().size()) - fMSecPosRight + 1; }

TZvDateTimeEditedPart TZCLCustDateTimeEdit::GetEditedPart() {
  // SelStart counts from 0 and the part positions from 1, so p is the caret and a the character
  // after it. For "dd.MM.yyyy" with the month at 4, a caret at 3 is before the first month digit,
  // and one at 4 before the second.
  int p = SelStart(), a = p + 1;
  TZvDateTimeEditedPart part = dtpDay1;
  if (fKind != dtekTime) {
    if (a > fYearPos) part = dtpYear24;
    else if (a == fYearPos) part = dtpYear1;
    else if (p == fMonthPos) part = dtpMonth2;
    else if (a == fMonthPos) part = dtpMonth1;
    else if (p == fDayPos) part = dtpDay2;
    else part = dtpDay1;
    return part;
  }
  // The later tests override the earlier ones on purpose: a caret in the seconds or milliseconds
  // is also past the minutes. Each smaller unit is therefore tested after the larger one, and only
  // if the format shows it.
  if (a > MinuteStart()) part = dtpMinute2;
  else if (a == MinuteStart()) part = dtpMinute1;
  else if (p == HourStart()) part = dtpHour2;
  else if (a == HourStart()) part = dtpHour1;
  if (fTimeFormat != tfHHmm) {
    if (a > SecondStart()) part = dtpSecond2;
    else if (a == SecondStart()) part = dtpSecond1;
  }
  if (fTimeFormat == tfHHmmssMSec) {
    if (a > MSecStart() + 1) part = dtpMiliSecound3;
    else if (p == MSecStart()) part = dtpMiliSecound2;
    else if (a == MSecStart()) part = dtpMiliSecound1;
  }
  return part;
}

void TZCLCustDateTimeEdit::SelectPart(TZvDateTimeEditedPart APart) {
  // The caret is set before the named digit, counting from 0. A part that the current kind does
  // not have leaves pos at -1, and the caret stays where it is.
  int pos = -1;
  if (fKind != dtekTime) {
    switch (APart) {
      case dtpDay1: pos = fDayPos - 1; break;
      case dtpDay2: pos = fDayPos; break;
      case dtpMonth1: pos = fMonthPos - 1; break;
      case dtpMonth2: pos = fMonthPos; break;
      case dtpYear1: pos = fYearPos - 1; break;
      case dtpYear24: pos = fYearPos; break;
      default: break;
    }
  }
  if (fKind != dtekDate) {
    switch (APart) {
      case dtpHour1: pos = HourStart() - 1; break;
      case dtpHour2: pos = HourStart(); break;
      case dtpMinute1: pos = MinuteStart() - 1; break;
      case dtpMinute2: pos = MinuteStart(); break;
      case dtpSecond1: pos = SecondStart() - 1; break;
      case dtpSecond2: pos = SecondStart(); break;
      case dtpMiliSecound1: pos = MSecStart() - 1; break;
      case dtpMiliSecound2: pos = MSecStart(); break;
      case dtpMiliSecound3: pos = MSecStart() + 1; break;
      default: break;
    }
  }
  if (pos < 0) return;
  SetSelStart(pos);
  SetSelLength(0);
}

// Positions count from 1, and dtpYear24 reads the last three year digits at once. A digit not yet
// typed raises EConvertError, which KeyPress catches and turns into -1.
int TZCLCustDateTimeEdit::GetDigit(TZvDateTimeEditedPart APart) {
  const UnicodeString text = EditText();
  int start = 0, length = 1;
  switch (APart) {
    case dtpDay1: start = fDayPos; break;
    case dtpDay2: start = fDayPos + 1; break;
    case dtpMonth1: start = fMonthPos; break;
    case dtpMonth2: start = fMonthPos + 1; break;
    case dtpYear1: start = fYearPos; break;
    case dtpYear24: start = fYearPos + 1, length = 3; break;
    case dtpHour1: start = HourStart(); break;
    case dtpHour2: start = HourStart() + 1; break;
    case dtpMinute1: start = MinuteStart(); break;
    case dtpMinute2: start = MinuteStart() + 1; break;
    case dtpSecond1: start = SecondStart(); break;
    case dtpSecond2: start = SecondStart() + 1; break;
    default: return StrToInt(u"");  // milliseconds read nothing
  }
  return StrToInt(start >= 1 ? text.substr(start - 1, length) : UnicodeString());
}

// ---------------------------------------------------------------------------
// Stepping

void TZCLCustDateTimeEdit::SetPart(int APos, int ALength, const UnicodeString& AText, TZvDateTimeEditedPart ASelect,
                                  int ASelLength) {
  UnicodeString text = EditText();
  // The text is changed only where the range lies fully inside it. The new text should be as long
  // as the part it replaces, or the parts after it would move off their mask positions.
  if (APos >= 1 && APos - 1 + ALength <= static_cast<int>(text.size())) text.replace(APos - 1, ALength, AText);
  SetEditText(text);
  // SelectPart clears the selection length, so the length is set after it.
  SelectPart(ASelect);
  SetSelLength(ASelLength);
}

void TZCLCustDateTimeEdit::StepPart(int ADirection) {
  if (ADirection != 1 && ADirection != -1) DateEditAssert(__LINE__);
  if (!EditBoundRecord()) return;
  const UnicodeString text = EditText();
  // Focus comes before the part is looked up, because entering the edit can change the selection
  // that GetEditedPart reads.
  if (CanFocus()) SetFocus();
  TZvDateTimeEditedPart part = GetEditedPart();
  auto read = [&](int APos, int ALength) {
    int v = APos >= 1 ? DateDigits(text.substr(APos - 1, ALength)) : -1;
    return v < 0 ? 0 : v;
  };
  switch (part) {
    case dtpDay1: case dtpDay2: case dtpMonth1: case dtpMonth2: {
      bool day = part == dtpDay1 || part == dtpDay2;
      int limit = day ? 31 : 12;
      int pos = day ? fDayPos : fMonthPos;
      // A blank part reads as 0. Day 31 stepped up gives 32 and wraps to 1, and day 1 stepped down
      // gives 0 and wraps to 31. A blank part stepped down becomes 65535 in the unsigned type, is
      // over the limit and so gives 1.
      uint16_t v = static_cast<uint16_t>(read(pos, 2) + ADirection);
      if (v == 0) v = limit;
      else if (v > limit) v = 1;
      SetPart(pos, 2, PadNumber(v, 2), day ? dtpDay1 : dtpMonth1, 2);
      return;
    }
    case dtpYear1: case dtpYear24: {
      // Adding 10000 before the remainder keeps the result from going negative: year 0 stepped
      // down gives 9999, and 9999 stepped up gives 0000.
      int v = (read(fYearPos, 4) + ADirection + 10000) % 10000;
      SetPart(fYearPos, 4, PadNumber(v, 4), dtpYear1, 4);
      return;
    }
    default: break;
  }
  if (fKind == dtekDate) return;
  TDateTime value = GetTime();
  Word h, m, s, ms;
  DecodeTime(DateFrac(value), h, m, s, ms);
  // The whole days are set aside and added back after encoding, since DecodeTime and EncodeTime
  // handle a single day only.
  double days = fAllowTimeMoreThan24 ? DateInt(value) : 0;
  switch (part) {
    case dtpHour1: case dtpHour2: {
      TDateTime nv;
      if (fAllowTimeMoreThan24) {
        // The hours wrap at the largest number the current places can show. With two places the
        // limit is 100, so 99 stepped up gives 0 and 0 stepped down gives 99. The result is split
        // again into days and an hour within the day: 36 becomes 1 day and 12 hours.
        int64_t hours = h + static_cast<int64_t>(days) * 24;
        int64_t limit = 1;
        for (int i = 0; i < fHourPlaces; ++i) limit *= 10;
        hours = (limit + hours + ADirection) % limit;
        nv = EncodeTime(static_cast<Word>(hours % 24), m, s, ms) + static_cast<double>(hours / 24);
      } else {
        nv = EncodeTime(static_cast<Word>((h + ADirection + 24) % 24), m, s, ms);
      }
      SetTime(nv);
      SelectPart(dtpHour1);
      // Read after SetTime, which may have changed the number of hour places; the selection then
      // covers the hours as they now stand.
      SetSelLength(fHourPlaces);
      return;
    }
    case dtpMinute1: case dtpMinute2:
      // Each unit wraps within itself and carries nothing over: 10:59 stepped up in the minutes
      // gives 10:00, not 11:00.
      SetTime(EncodeTime(h, static_cast<Word>((m + ADirection + 60) % 60), s, ms) + days);
      SelectPart(dtpMinute1);
      SetSelLength(2);
      return;
    case dtpSecond1: case dtpSecond2:
      SetTime(EncodeTime(h, m, static_cast<Word>((s + ADirection + 60) % 60), ms) + days);
      SelectPart(dtpSecond1);
      SetSelLength(2);
      return;
    case dtpMiliSecound1: case dtpMiliSecound2: case dtpMiliSecound3:
      SetTime(EncodeTime(h, m, s, static_cast<Word>((ms + ADirection + 1000) % 1000)) + days);
      SelectPart(dtpMiliSecound1);
      SetSelLength(3);
      return;
    default: return;
  }
}

void TZCLCustDateTimeEdit::StepDate(TShiftState AShift, int ADirection) {
  TDateTime base = CFxMonthCalendar::NvlDate(GetDate(), Now());
  // Only the three modifier keys are compared, so other bits of the shift state, such as mouse
  // buttons, do not matter. A combination not listed below, for example Ctrl alone, changes
  // nothing.
  TShiftState keys = AShift & (kDateShift | kDateAlt | kDateCtrl);
  bool up = ADirection > 0;
  if (keys == 0)
    SetDateFromPopup(base + ADirection);
  else if (keys == kDateShift)
    SetDateFromPopup(up ? CFxMonthCalendar::IncMonth(base) : CFxMonthCalendar::DecMonth(base));
  else if (keys == (kDateShift | kDateCtrl))
    SetDateFromPopup(up ? CFxMonthCalendar::IncYear(base) : CFxMonthCalendar::DecYear(base));
}

void TZCLCustDateTimeEdit::StepTime(TShiftState AShift, int ADirection) {
  TDateTime t = GetTime();
  TShiftState keys = AShift & (kDateShift | kDateAlt | kDateCtrl);
  bool up = ADirection > 0;
  if (keys == 0)
    SetDateFromPopup(up ? CFxMonthCalendar::IncHour(t) : CFxMonthCalendar::DecHour(t));
  else if (keys == kDateShift)
    SetDateFromPopup(up ? CFxMonthCalendar::IncMin(t) : CFxMonthCalendar::DecMin(t));
  else if (keys == (kDateShift | kDateCtrl) && fTimeFormat != tfHHmm)
    SetDateFromPopup(up ? CFxMonthCalendar::IncSec(t) : CFxMonthCalendar::DecSec(t));
}

// ---------------------------------------------------------------------------
// Keys

void TZCLCustDateTimeEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TShiftState keys = Shift & (kDateShift | kDateAlt | kDateCtrl);
  // With the popup open or the edit read-only, none of these keys is taken here and the base class
  // gets them unchanged.
  if (!IsPopupVisible() && !ReadOnly()) {
    if (Key == VK_LEFT && keys == 0 && SelLength() >= 2) {
      // A selected part is first reduced to a single character, and the key still goes on to the
      // base. With characters 3 and 4 selected, Left selects character 2, while Right below
      // selects character 4.
      int start = std::max(SelStart() - 1, 0);
      SetSelStart(start);
      SetSelLength(1);
    } else if (Key == VK_RIGHT && keys == 0) {
      if (SelLength() >= 2) {
        int at = SelStart() + SelLength() - 1;
        SetSelStart(at);
        SetSelLength(1);
      } else if (SelLength() == 1 && SelStart() == static_cast<int>(EditText().size()) - 1) {
        // On the last character there is nowhere further to go, so the key is swallowed.
        Key = 0;
      }
    } else if (Key == VK_UP && keys == 0) {
      StepPart(1);
      Key = 0;
    } else if (Key == VK_DOWN && keys == 0) {
      StepPart(-1);
      Key = 0;
    } else if (Key == kDateVkA && keys == kDateCtrl) {
      Key = 0;
      SelectAll();
      return;
    } else if (Key == kDateVkT) {
      // The letter does its work in KeyPress, where it arrives as a character.
      Key = 0;
    } else if (Key == kDateVkAdd || Key == kDateVkSubtract) {
      int direction = Key == kDateVkAdd ? 1 : -1;
      if (fKind == dtekDate)
        StepDate(Shift, direction);
      else if (fKind == dtekTime)
        StepTime(Shift, direction);
      else
        DateEditAssert(__LINE__);
      Key = 0;
    }
  }
  TZCLCustButtonedEdit::KeyDown(Key, Shift);
}

// Tells whether a typed separator is the one directly before the caret, with the part after it
// still blank. In "12.  .    " with the caret at 3, a typed point names the month already reached.
// With more than one character selected the answer is false.
bool TZCLCustDateTimeEdit::SeparatorAlreadyPassed(char16_t AKey, TZvDateTimeEditedPart APart) {
  if (SelLength() > 1) return false;
  const UnicodeString text = EditText();
  const int p = SelStart();
  if (p < 1 || p > static_cast<int>(text.size())) return false;
  const char16_t before = text[p - 1];
  int length = 0;
  char16_t blank = u' ';
  if (fKind == dtekDate) {
    const bool dateKey = AKey == fDateSepar || AKey == u',' || AKey == u'.' || AKey == u'/';
    if (!dateKey || before != fDateSepar) return false;
    if (APart == dtpMonth1) length = 2;
    else if (APart == dtpYear1) length = 4;
  } else {
    // The time mask's blank is the zero.
    blank = u'0';
    const char16_t ts = fFrmtSettings.TimeSeparator, ds = fFrmtSettings.DecimalSeparator;
    if (AKey == ts && before == ts && (APart == dtpMinute1 || APart == dtpSecond1)) length = 2;
    else if (AKey == ds && before == ds && APart == dtpMiliSecound1 && fTimeFormat == tfHHmmssMSec) length = 3;
  }
  if (length == 0 || p + length > static_cast<int>(text.size())) return false;
  for (int i = p; i < p + length; ++i)
    if (text[i] != blank && text[i] != u' ') return false;
  return true;
}

// Gives the part's first digit counted from 0, or -1 for a part that is not of two digits or not
// in this kind. Hours qualify only with two places, since a longer number of hours cannot be
// completed by one leading zero.
int TZCLCustDateTimeEdit::TwoDigitPartStart(TZvDateTimeEditedPart APart) {
  switch (APart) {
    case dtpDay1: case dtpDay2: return fKind == dtekTime ? -1 : fDayPos - 1;
    case dtpMonth1: case dtpMonth2: return fKind == dtekTime ? -1 : fMonthPos - 1;
    case dtpHour1: case dtpHour2: return fKind == dtekDate || fHourPlaces != 2 ? -1 : HourStart() - 1;
    case dtpMinute1: case dtpMinute2: return fKind == dtekDate ? -1 : MinuteStart() - 1;
    case dtpSecond1: case dtpSecond2: return fKind == dtekDate || fTimeFormat == tfHHmm ? -1 : SecondStart() - 1;
    default: return -1;
  }
}

// Runs before the digit is in the text and foresees where the caret will be afterwards. A later
// key compares the real caret with fTypedCaret, so a click or an arrow key in between makes the
// note invalid by itself.
void TZCLCustDateTimeEdit::NoteTypedDigit(TZvDateTimeEditedPart APart) {
  fTypedCaret = fHalfPartStart = -1;
  const int start = TwoDigitPartStart(APart);
  if (start < 0) return;
  const int caret = SelStart();
  if (caret == start) {
    // The first digit leaves the part half typed with the caret one further on. After the second
    // digit the caret is expected past the separator: for a day at 0 that is position 3.
    fHalfPartStart = start;
    fTypedCaret = start + 1;
  } else if (caret == start + 1 && start + 2 < static_cast<int>(EditText().size())) {
    fTypedCaret = start + 3;  // over the separator after the part
  }
}

// Turns a lone first digit into a full part: a 5 typed into the minutes "00" shows "50" and
// becomes "05". The note is used up on each call, whether or not the caret still matches it.
bool TZCLCustDateTimeEdit::CompleteHalfTypedPart() {
  const int start = fHalfPartStart;
  const bool half = start >= 0 && fTypedCaret >= 0 && SelStart() == fTypedCaret;
  fTypedCaret = fHalfPartStart = -1;
  if (!half) return false;
  const UnicodeString text = EditText();
  if (start + 2 > static_cast<int>(text.size())) return false;
  const char16_t digit = text[start];
  if (digit < u'0' || digit > u'9') return false;
  // "00" would be replaced by itself, so the text is left as it is, but the part still counts as
  // completed.
  if (text[start + 1] == u'0' && digit == u'0') return true;
  // In place of the two digits, as typed: the change is the user's, undone
  // with the typing and written like it.
  Perform(EM_SETSEL, static_cast<WPARAM>(start), start + 2);
  SetSelText(UnicodeString(1, u'0') + digit);
  // The caret on the part's last digit, where the separator typed next
  // steps on from.
  Perform(EM_SETSEL, static_cast<WPARAM>(start + 1), start + 1);
  return true;
}

void TZCLCustDateTimeEdit::KeyPress(char16_t& Key) {
  TZvDateTimeEditedPart part = GetEditedPart();
  // A tab character must not reach the text.
  if (Key == 9) {
    Key = 0;
    return;
  }
  // Holds the digit's value only for a digit key; a point, a comma or a slash gives a negative
  // number, which the "greater than" tests below let pass.
  int d = static_cast<int>(Key) - u'0';
  // A check that needs a first digit still blank does not refuse the key.
  auto digit = [this](TZvDateTimeEditedPart APart) {
    try {
      return GetDigit(APart);
    } catch (const EConvertError&) {
      return -1;
    }
  };
  bool refuse = false;
  // Each digit is judged as it is typed, by its place and the digit before it: after a first day
  // digit 3 only 0 and 1 are taken, and after a first month digit 1 only 0 to 2. Whether the whole
  // date exists is left to the parsing of the full text.
  if (fOnEditValidate_Date && fKind != dtekTime) {
    refuse = (part == dtpDay1 && d > 3) || (part == dtpDay2 && digit(dtpDay1) == 0 && d == 0) ||
             (part == dtpDay2 && digit(dtpDay1) == 3 && d > 1) || (part == dtpMonth1 && d > 1) ||
             (part == dtpMonth2 && digit(dtpMonth1) == 0 && d == 0) ||
             (part == dtpMonth2 && digit(dtpMonth1) == 1 && d > 2) || (part == dtpYear1 && d == 0);
  }
  // Refuses a first hour digit above 2, and one above 3 after a 2, so that hours end at 23; tens
  // of minutes and seconds end at 5.
  if (!refuse && fOnEditValidate_Time && fKind != dtekDate) {
    refuse = (part == dtpHour1 && d > 2) || (part == dtpHour2 && digit(dtpHour1) == 2 && d > 3) ||
             (part == dtpMinute1 && d > 5) || (part == dtpSecond1 && d > 5);
  }
  if (refuse) {
    Key = 0;
    return;
  }
  const bool separator = fKind == dtekDate ? (Key == fDateSepar || Key == u',' || Key == u'.' || Key == u'/')
                                           : (Key == fFrmtSettings.TimeSeparator || Key == fFrmtSettings.DecimalSeparator);
  if (separator && fTypedCaret >= 0 && SelStart() == fTypedCaret) {
    // Typing goes on: a separator after a part's last digit is the one the
    // caret was carried over; after its first digit the part is that digit.
    if (fHalfPartStart < 0) {
      fTypedCaret = -1;
      Key = 0;
      return;
    }
    // After the completion the caret stands on the part's second digit, so the part is looked up
    // again. The separator then moves on from it in the steps below: "5" and a point give "05" and
    // the caret in the month.
    CompleteHalfTypedPart();
    part = GetEditedPart();
  } else if (d >= 0 && d <= 9 && !ReadOnly()) {
    NoteTypedDigit(part);
  } else {
    // Any other key ends the run of typing, so a separator after it is judged only by where the
    // caret stands.
    fTypedCaret = fHalfPartStart = -1;
  }
  // The second digit of a part carries the caret over the literal after it,
  // so a separator typed next finds the caret already at the blank part it
  // names: it is taken there, not read as a step on to the part after.
  if (SeparatorAlreadyPassed(Key, part)) {
    Key = 0;
    return;
  }
  // Any of the usual date separators steps from the day to the month and from the month to the
  // year, whichever one the mask shows. In the year there is no next part, and the key goes on.
  if (Key == fDateSepar || Key == u',' || Key == u'.' || Key == u'/') {
    if (part == dtpDay1 || part == dtpDay2) {
      SelectPart(dtpMonth1);
      Key = 0;
    } else if (part == dtpMonth1 || part == dtpMonth2) {
      SelectPart(dtpYear1);
      Key = 0;
    }
  }
  // A key already used up by the step above is 0 and must not move the caret a second time.
  if (Key != 0 && Key == fFrmtSettings.TimeSeparator) {
    if (part == dtpHour1 || part == dtpHour2) {
      SelectPart(dtpMinute1);
      Key = 0;
    } else if (part == dtpMinute1 || (part == dtpMinute2 && fTimeFormat != tfHHmm)) {
      SelectPart(dtpSecond1);
      Key = 0;
    }
  }
  // The milliseconds exist only in the longest format.
  if (Key != 0 && Key == fFrmtSettings.DecimalSeparator && part >= dtpHour1 && part <= dtpSecond2 &&
      fTimeFormat == tfHHmmssMSec) {
    SelectPart(dtpMiliSecound1);
    Key = 0;
  }
  if (Key == u'T' || Key == u't') {
    if (!IsPopupVisible() && !ReadOnly()) {
      // SetValue inside takes today's date for a date edit and the time of day for a time edit.
      SetDateFromPopup(Now());
      Key = 0;
    }
  }
  // Ctrl+A arrives here as character 1, and the keypad plus and minus as characters too. KeyDown
  // has already acted on them, so the characters are dropped.
  if (!IsPopupVisible() && (Key == 1 || Key == u'+' || Key == u'-' || Key == u'A' || Key == u'a')) Key = 0;
  TZCLCustButtonedEdit::KeyPress(Key);
}

// ---------------------------------------------------------------------------
// Unit start

namespace {
// Counts the starts so that classes and the style hook are registered once; the hook is removed
// when the last start has been matched by a finalization.
int gDateEditStarts = 0;
}  // namespace

const TZvEnumInfo& DateTimeEditKindInfo() {
  static const TZvEnumInfo info{u"TDateTimeEditKind", {u"dtekDate", u"dtekTime", u"dtekDateTime"}};
  return info;
}

const TZvEnumInfo& TimeFormatInfo() {
  static const TZvEnumInfo info{u"TZvTimeFormat", {u"tfHHmm", u"tfHHmmss", u"tfHHmmssMSec"}};
  return info;
}

void uZCLDateEditInitialization() {
  // Called on every start, before the count is looked at, because the finalization calls its
  // counterpart every time as well.
  uZCLEditInitialization();
  if (gDateEditStarts++ > 0) return;
  // The base class is registered first, since the class after it names it as its parent.
  TZvClassBuilder<TZCLCustDateTimeEdit>(u"TZCLCustDateTimeEdit", ZvClassInfo<TZCLCustButtonedEdit>());
  TZvClassBuilder<TZCLDateEdit>(u"TZCLDateEdit", ZvClassInfo<TZCLCustDateTimeEdit>())
      .Owned()
      .Prop(u"Date", &TZCLDateEdit::Date, &TZCLDateEdit::SetDate)
      .Default(0.0)
      // The date carries the value; the text follows it.
      .Prop(u"Text", &TControl::Text, &TZCLDateEdit::SetText)
      .Stored([](TZCLDateEdit*) { return false; });
  ZvRegisterEditStyleHook(u"TZCLDateEdit");
}

void uZCLDateEditFinalization() {
  if (gDateEditStarts > 0 && --gDateEditStarts == 0) ZvUnregisterEditStyleHook(u"TZCLDateEdit");
  uZCLEditFinalization();
}
