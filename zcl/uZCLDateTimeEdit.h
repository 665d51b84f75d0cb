// The combined date-time edit: a panel holding one date edit and one time
// edit side by side, shown as one control with one kind, one value, one
// binding and one set of events. A part the kind does not show has no
// size and is disabled; in the date-time kind the time edit takes its
// optimal width at the right.
#pragma once

#include "uZCLDateEdit.h"
#include "uZCLPanel.h"
#include "uZCLTimeEdit.h"

// The width of a kind and time format: 80 for a date, plus the time
// format's width for a time.
int ZvDateTimeEditWidth(TDateTimeEditKind AKind, TZvTimeFormat AFormat);

using TZvDateEditClass = TZCLDateEdit* (*)(TComponent* AOwner);
using TZvTimeEditClass = TZCLTimeEdit* (*)(TComponent* AOwner);

class TZCLDateTimeEdit : public TZCLPanel {
 public:
  explicit TZCLDateTimeEdit(TComponent* AOwner);

  // The classes of the inner edits.
  virtual TZvDateEditClass GetDateEditClass();
  virtual TZvTimeEditClass GetTimeEditClass();

  TZCLDateEdit* DateEdit() const { return fDateEdit; }
  TZCLTimeEdit* TimeEdit() const { return fTimeEdit; }
  TDateTimeEditKind Kind() const { return fKind; }
  void SetKind(TDateTimeEditKind AValue);
  TZvTimeFormat TimeFormat() const;
  void SetTimeFormat(TZvTimeFormat AValue);
  TDateTime DateTime();
  void SetDateTime(TDateTime AValue);
  UnicodeString DataField() const { return fDateEdit->DataField(); }
  void SetDataField(const UnicodeString& AValue);
  TDataSource* DataSource() const { return fDateEdit->DataSource(); }
  void SetDataSource(TDataSource* AValue);
  bool ReadOnly() const { return fDateEdit->ReadOnly(); }
  void SetReadOnly(bool AValue);
  bool GetTabStop() const;
  void SetTabStopBoth(bool AValue);
  bool AllowTimeMoreThan24() const { return fTimeEdit->AllowTimeMoreThan24(); }
  void SetAllowTimeMoreThan24(bool AValue) { fTimeEdit->SetAllowTimeMoreThan24(AValue); }
  bool OnEditValidate_Date() const { return fDateEdit->OnEditValidate_Date(); }
  void SetOnEditValidate_Date(bool AValue) { fDateEdit->SetOnEditValidate_Date(AValue); }
  bool OnEditValidate_Time() const { return fTimeEdit->OnEditValidate_Time(); }
  void SetOnEditValidate_Time(bool AValue) { fTimeEdit->SetOnEditValidate_Time(AValue); }
  bool DroppedDown();
  void SelectAll();

  // The inner edits' events: key down, enter and exit with the panel as
  // the sender (the window control's OnKeyDown, OnEnter, OnExit), change
  // with the inner edit that changed.
  TZvNotifyEvent OnChange;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Loaded() override;
  void SetEnabled(bool AValue) override;
  void SetFocus() override;
  bool CanFocus() override { return false; }
  void WndProc(TMessage& Message) override;
  void Layout(int AWidth, int AHeight);

 protected:
  // The leaves hand their own classes in (a constructor calls no override).
  TZCLDateTimeEdit(TComponent* AOwner, TZvDateEditClass ADateClass, TZvTimeEditClass ATimeClass);

 private:
  void Build(TZvDateEditClass ADateClass, TZvTimeEditClass ATimeClass);
  void Wire(TZCLCustDateTimeEdit* AEdit);
  TZCLDateEdit* fDateEdit = nullptr;
  TZCLTimeEdit* fTimeEdit = nullptr;
  TDateTimeEditKind fKind = dtekDate;
  int fOldH = -1, fOldW = -1;
};

void uZCLDateTimeEditInitialization();
void uZCLDateTimeEditFinalization();
