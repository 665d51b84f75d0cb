// The framework's masked edit of one date or one time of day (or a
// duration in hours). The kind decides the mask (day, month and year in
// the locale's order; hours, minutes and optionally seconds and
// milliseconds), the edit button with the popup calendar (date) or the
// spin button inside the edit (time). The value 0 is the empty edit. The
// keyboard steps the part under the caret, moves between parts on
// separator keys, checks digits when asked and steps the whole value on
// the keypad's plus and minus. The rules stand in docs/contracts/edits.md.
#pragma once

#include "SysUtils.h"
#include "uZCLEdit.h"

class TVCLSpinButton;
struct TZvEnumInfo;

enum TDateTimeEditKind { dtekDate, dtekTime, dtekDateTime };
enum TZvTimeFormat { tfHHmm, tfHHmmss, tfHHmmssMSec };
enum TZvDateTimeEditedPart {
  dtpDay1, dtpDay2, dtpMonth1, dtpMonth2, dtpYear1, dtpYear24, dtpHour1, dtpHour2, dtpMinute1, dtpMinute2,
  dtpSecond1, dtpSecond2, dtpMiliSecound1, dtpMiliSecound2, dtpMiliSecound3
};

// The nominal width of a time format: 50, 66 or 98.
int ZvTimeFormatWidth(TZvTimeFormat AFormat);

// The five lines of the date edit's button hint.
extern const char16_t* const SDateEditButtonHint;

class TZCLCustDateTimeEdit : public TZCLCustButtonedEdit {
 public:
  explicit TZCLCustDateTimeEdit(TComponent* AOwner);
  ~TZCLCustDateTimeEdit() override;

  TDateTimeEditKind Kind() const { return fKind; }
  TZvTimeFormat TimeFormat() const { return fTimeFormat; }
  bool AllowTimeMoreThan24() const { return fAllowTimeMoreThan24; }
  void SetAllowTimeMoreThan24(bool AValue) { fAllowTimeMoreThan24 = AValue; }
  bool OnEditValidate_Date() const { return fOnEditValidate_Date; }
  void SetOnEditValidate_Date(bool AValue) { fOnEditValidate_Date = AValue; }
  bool OnEditValidate_Time() const { return fOnEditValidate_Time; }
  void SetOnEditValidate_Time(bool AValue) { fOnEditValidate_Time = AValue; }
  TVCLSpinButton* TimeSpin() const { return fTimeSpin; }
  bool DroppedDown() { return PopupVisible(); }
  int HourPlaces() const { return fHourPlaces; }
  const UnicodeString& DateFormat() const { return fDateFormat; }
  int DayPos() const { return fDayPos; }
  int MonthPos() const { return fMonthPos; }
  int YearPos() const { return fYearPos; }
  int HourPosRight() const { return fHourPosRight; }
  int MinPosRight() const { return fMinPosRight; }
  int SecPosRight() const { return fSecPosRight; }
  int MSecPosRight() const { return fMSecPosRight; }
  const UnicodeString& DateMask() const { return fDateMask; }
  const UnicodeString& TimeMask() const { return fTimeMask; }
  const TFormatSettings& FormatSettings() const { return fFrmtSettings; }
  // The linked field while bound and active.
  TField* GetField();
  // Set by an owner that refuses a text naming no date itself and tells the
  // user why. Without it the exit check raises EDBEditError with the
  // edit's own text of the refusal. Either way leaving keeps the text for
  // correcting (and the focus). Called from the exit check, before the
  // focus is taken back.
  TZvNotifyEvent OnInvalidText;

  // Values: whole days for the date kind, the time of day (or hours of a
  // duration) for the time kind.
  TDateTime GetDate();
  void SetDate(TDateTime AValue);
  TDateTime GetTime();
  void SetTime(TDateTime AValue);
  void SetValue(TDateTime AValue);
  bool TryGetValue(TDateTime& AValue);
  bool TryParseText(TDateTime& AValue);
  void ShowValue(TDateTime AValue);
  UnicodeString ValueToText(TDateTime AValue);
  UnicodeString HoursToText(TDateTime AValue);
  bool ParseHours(const UnicodeString& AText, TDateTime& ATime);
  int HourPlacesFor(TDateTime AValue) const;
  void SetHourPlaces(int AValue);
  void UpdateMasks();
  void Clear();
  void SelectAll();

  // Introduced operations, in their slot order.
  virtual void SetKind(TDateTimeEditKind AValue);
  virtual void SetTimeFormat(TZvTimeFormat AValue);
  virtual void SetDateFromPopup(TDateTime AValue);
  virtual void SetCalendarDate(TDateTime AValue);
  virtual TDateTime GetCalendarDate();

  // The keyboard: the part under the caret and stepping.
  TZvDateTimeEditedPart GetEditedPart();
  void SelectPart(TZvDateTimeEditedPart APart);
  int GetDigit(TZvDateTimeEditedPart APart);
  void StepPart(int ADirection);
  void StepDate(TShiftState AShift, int ADirection);
  void StepTime(TShiftState AShift, int ADirection);
  int HourStart();
  int MinuteStart();
  int SecondStart();
  int MSecStart();

  TZCLPopupWindow* CreatePopup() override;
  void DoDropDown() override;
  void DoCloseUp() override {}
  bool IsPopupValueChanged() override;
  void AcceptPopupValue() override;
  bool CanExit() override;
  void DataChange() override;
  void BeforeDataChange(TObject* Sender) override;
  void BeforeUpdateData() override {}
  void UpdateData() override;
  void SetDefaultButtonImages() override;
  void UpdateButtonColors() override;
  void UpdateEditMargins() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void PositionTimeSpin();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  TDateTime CalendarValue();
  // False when the edit is bound and its record takes no change.
  bool EditBoundRecord();
  // Whether the last exit found the text invalid (its update writes nothing).
  bool fInvalidAtExit = false;

 private:
  // Whether a typed separator names the blank part the caret has just
  // entered over that very separator.
  bool SeparatorAlreadyPassed(char16_t AKey, TZvDateTimeEditedPart APart);
  // The place (0-based) of the first digit of the two-digit part APart
  // names (its first or second digit); -1 for parts of other widths.
  int TwoDigitPartStart(TZvDateTimeEditedPart APart);
  // Notes the digit about to be typed at the caret: the first of a part, or
  // the last, after which the caret is carried over the separator.
  void NoteTypedDigit(TZvDateTimeEditedPart APart);
  // A part of which only the first digit was typed (the caret still behind
  // it) is that one digit: "9" becomes "09", as "9:5" means 09:05. The
  // caret stays on the part's last digit.
  bool CompleteHalfTypedPart();
  // Where the last typed digit left the caret (-1: no typing to continue),
  // and the part's start when it was a part's first digit.
  int fTypedCaret = -1, fHalfPartStart = -1;
  void SetPart(int APos, int ALength, const UnicodeString& AText, TZvDateTimeEditedPart ASelect, int ASelLength);
  TDateTimeEditKind fKind = dtekDate;
  TZvTimeFormat fTimeFormat = tfHHmm;
  TFormatSettings fFrmtSettings;
  Char fDateSepar = u'.';
  UnicodeString fDateFormat;
  int fDayPos = 0, fMonthPos = 0, fYearPos = 0;
  int fHourPosRight = 0, fMinPosRight = 0, fSecPosRight = 0, fMSecPosRight = 0;
  UnicodeString fDateMask, fTimeMask;
  bool fOnEditValidate_Date = false;
  bool fOnEditValidate_Time = false;
  bool fAllowTimeMoreThan24 = false;
  TVCLSpinButton* fTimeSpin = nullptr;
  int fHourPlaces = 2;
};

class TZCLDateEdit : public TZCLCustDateTimeEdit {
 public:
  using TZCLCustDateTimeEdit::TZCLCustDateTimeEdit;
  TDateTime Date() { return GetDate(); }
};

// The enumerations as form files name them.
const TZvEnumInfo& DateTimeEditKindInfo();
const TZvEnumInfo& TimeFormatInfo();

void uZCLDateEditInitialization();
void uZCLDateEditFinalization();
