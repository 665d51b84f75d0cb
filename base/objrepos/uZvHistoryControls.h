// Data-bound controls for fields that keep a history: a small button at
// the control's left opens the field's history in the history editor and
// writes the edited history back into the business object behind the
// record; the inner control edits the value as usual.
#pragma once

#include <functional>
#include <memory>

#include "Controls.h"
#include "StdCtrls.h"
#include "uZCLDateEdit.h"
#include "uZvSpeedButton.h"

class TDataSource;
class TForm;
class TStringList;
class TStrings;
class TZvCheckListBox;
class TZvCustRollComboEdit;
class TZvDateTimeEdit;
class TZvEdit;
class TZvHistoryFieldParameters;
class TZvNumEdit;
class TZvParameters;
class TCustomMaskEdit;
struct IZvBusinessObject;
struct IZvContext;

using TZvHistoryButtonAlternativeClickFunction =
    std::function<int(const IRef<IZvContext>& AContext, TForm* AParentForm, TZvHistoryFieldParameters* AFieldParameters,
                      TZvParameters* ARows, bool AReadOnly, bool AShowTime)>;
// The history view's question: the handler may make it read-only.
using TEditHistoryEvent = TZvEvent<void(TObject* Sender, bool& AReadOnly)>;

class TZvDBHistoryEditButton : public TZvSpeedButton {
 public:
  explicit TZvDBHistoryEditButton(TComponent* AOwner);
  ~TZvDBHistoryEditButton() override;

  const UnicodeString& DataField() const { return fDataField; }
  void SetDataField(const UnicodeString& AValue);
  TDataSource* DataSource() const { return fDataSource; }
  void SetDataSource(TDataSource* AValue);
  const UnicodeString& TextField() const { return fTextField; }
  void SetTextField(const UnicodeString& AValue) { fTextField = AValue; }
  TStrings* Enumeration() const;
  void SetEnumeration(TStrings* AValue);
  TStrings* Values() const;
  void SetValues(TStrings* AValue);
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue) { fReadOnly = AValue; }
  TZvHistoryFieldParameters* FieldParameters() const { return fHFieldPars.get(); }
  TZvNotifyEvent BeforeCorrectPars;
  TZvHistoryButtonAlternativeClickFunction AlternativeClickFunction;

  // The object that owns the field (a dotted name leads through its link
  // fields) and the field's code there; nil without an object data set.
  IRef<IZvBusinessObject> GetHistoryObject(int32_t& AFieldCode);
  void UpdateFieldParameters();
  virtual int InternalEditHistory(const IRef<IZvContext>& AContext, TForm* AParentForm,
                                  TZvHistoryFieldParameters* AFieldParameters, TZvParameters* ARows, bool AReadOnly,
                                  bool AShowTime);
  void Click() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  UnicodeString fDataField;
  TDataSource* fDataSource = nullptr;
  std::unique_ptr<TZvHistoryFieldParameters> fHFieldPars;
  UnicodeString fTextField = u"Code";
  bool fReadOnly = false;
  std::unique_ptr<TStringList> fEnumeration, fValues;
};

// The button and an inner data-bound control beside it.
class TZvCustomHistoryDBControl : public TCustomControl {
 public:
  explicit TZvCustomHistoryDBControl(TComponent* AOwner);
  ~TZvCustomHistoryDBControl() override;

  TZvDBHistoryEditButton* HistoryButton() const { return cbHButton; }
  TWinControl* HistoryControl() const { return edHistoryControl; }

  virtual UnicodeString GetDataField();
  virtual TDataSource* GetDataSource();
  virtual UnicodeString GetTextField();
  virtual TStrings* GetEnumeration();
  virtual bool GetReadOnly();
  virtual bool GetWithHistory() { return fWithHistory; }
  virtual void SetDataField(const UnicodeString& AValue);
  virtual void SetDataSource(TDataSource* AValue);
  virtual void SetTextField(const UnicodeString& AValue);
  virtual void SetEnumeration(TStrings* AValue);
  virtual void SetWithHistory(bool AValue);
  void SetReadOnly(bool AValue);
  UnicodeString DataField() { return GetDataField(); }
  TDataSource* DataSource() { return GetDataSource(); }
  bool ReadOnly() { return GetReadOnly(); }
  bool WithHistory() { return GetWithHistory(); }
  bool HistoryTabStop() const;
  void SetHistoryTabStop(bool AValue);

  TZvNotifyEvent OnChangeEvent;
  TEditHistoryEvent OnEditHistorySecurity;

  void SetFocus() override;
  void Resize() override;
  // The button and the inner control are the control's own making: a
  // stream never holds them, or reading would make them twice.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  // Made once by the constructor's caller (Construct): the concrete class
  // makes its inner control, keeps it and answers it.
  virtual void EditKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual TWinControl* CreateHistoryControl() { return nullptr; }
  virtual void PlaceHistoryButton();
  virtual void PlaceHistoryControl();
  virtual void SetControlOnKeyUp();
  // Creates, places and hooks the inner control (run by each concrete
  // constructor: the virtual maker is its own there).
  void Construct();
  void WndProc(TMessage& Message) override;

  TZvDBHistoryEditButton* cbHButton = nullptr;
  TWinControl* edHistoryControl = nullptr;
  bool fWithHistory = true;
  int fDeltaLeft = 14;
};

// The classes with their published properties (form files, the read-only
// rules by class name).
void uZvHistoryControlsInitialization();
void uZvHistoryControlsFinalization();

class TZvHistoryCustomMaskEdit : public TZvCustomHistoryDBControl {
 public:
  explicit TZvHistoryCustomMaskEdit(TComponent* AOwner);
  int MaxLength();
  void SetMaxLength(int AValue);
  bool AutoSelect();
  void SetAutoSelect(bool AValue);
  TBorderStyle BorderStyle();
  void SetBorderStyle(TBorderStyle AValue);

 protected:
  TCustomMaskEdit* edHMaskEdit = nullptr;
};

class TZvHistoryDBEdit : public TZvHistoryCustomMaskEdit {
 public:
  explicit TZvHistoryDBEdit(TComponent* AOwner);
  void SetDataField(const UnicodeString& AValue) override;
  void SetDataSource(TDataSource* AValue) override;
  TZvEdit* Edit() const { return fEdit; }
  UnicodeString Text();
  TField* Field();
  bool Modified();
  void SetModified(bool AValue);

 protected:
  TWinControl* CreateHistoryControl() override;

 private:
  TZvEdit* fEdit = nullptr;
};

class TZvHistoryDBNumEdit : public TZvHistoryCustomMaskEdit {
 public:
  enum TPopupAlign { epaRight, epaLeft };
  explicit TZvHistoryDBNumEdit(TComponent* AOwner);
  void SetDataField(const UnicodeString& AValue) override;
  void SetDataSource(TDataSource* AValue) override;
  TZvNumEdit* NumEdit() const { return fNumEdit; }
  uint32_t DecimalPlaces();
  void SetDecimalPlaces(uint32_t AValue);
  double Value();
  void SetValue(double AValue);
  bool HasButton();
  void SetHasButton(bool AValue);
  double MaxValue();
  void SetMaxValue(double AValue);
  double MinValue();
  void SetMinValue(double AValue);
  bool BeepOnError();
  void SetBeepOnError(bool AValue);
  bool FormatOnEditing();
  void SetFormatOnEditing(bool AValue);
  bool ThousandSepar();
  void SetThousandSepar(bool AValue);
  bool DoNotCorrectParams();
  void SetDoNotCorrectParams(bool AValue);
  UnicodeString Text();
  bool DirectInput() const { return false; }
  void SetDirectInput(bool) {}
  TPopupAlign PopupAlign() const { return epaRight; }
  void SetPopupAlign(TPopupAlign) {}

 protected:
  TWinControl* CreateHistoryControl() override;
  void KeyPress(char16_t& Key) override;

 private:
  TZvNumEdit* fNumEdit = nullptr;
};

class TZvHistoryDBDateEdit : public TZvCustomHistoryDBControl {
 public:
  explicit TZvHistoryDBDateEdit(TComponent* AOwner);
  void SetDataField(const UnicodeString& AValue) override;
  void SetDataSource(TDataSource* AValue) override;
  TZvDateTimeEdit* DateTimeEdit() const { return edDateTime; }
  int EditWidth();
  TDateTimeEditKind Kind();
  void SetKind(TDateTimeEditKind AValue);
  TDateTime DateTime();
  void SetDateTime(TDateTime AValue);
  // These four write the inner edit only when the value differs.
  TZvTimeFormat TimeFormat();
  void SetTimeFormat(TZvTimeFormat AValue);
  bool AllowTimeMoreThan24();
  void SetAllowTimeMoreThan24(bool AValue);
  bool OnEditValidate_Date();
  void SetOnEditValidate_Date(bool AValue);
  bool OnEditValidate_Time();
  void SetOnEditValidate_Time(bool AValue);

 protected:
  TWinControl* CreateHistoryControl() override;

 private:
  TZvDateTimeEdit* edDateTime = nullptr;
};

// The roll combo form: no concrete class derives from it; its forwarded
// glyph properties answer fixed values so that stored forms still load.
class TZvHistoryCustomDBComboEdit : public TZvCustomHistoryDBControl {
 public:
  enum TGlyphKind { gkCustom, gkDefault, gkDropDown, gkEllipsis };
  explicit TZvHistoryCustomDBComboEdit(TComponent* AOwner);
  TGlyphKind GlyphKind() const { return gkDefault; }
  void SetGlyphKind(TGlyphKind) {}
  int NumGlyphs() const { return 1; }
  void SetNumGlyphs(int) {}
  int ButtonWidth() const { return 0; }
  void SetButtonWidth(int) {}
  bool DirectInput() const { return false; }
  void SetDirectInput(bool) {}
  void SetTextField(const UnicodeString& AValue) override;

 protected:
  TZvCustRollComboEdit* cbHComboEdit = nullptr;
};

class TZvHistoryDBCheckListBox : public TZvCustomHistoryDBControl {
 public:
  explicit TZvHistoryDBCheckListBox(TComponent* AOwner);
  void SetDataField(const UnicodeString& AValue) override;
  void SetDataSource(TDataSource* AValue) override;
  void SetEnumeration(TStrings* AValue) override;
  TZvCheckListBox* CheckListBox() const { return fCheckListBox; }
  int Columns();
  void SetColumns(int AValue);
  TStrings* Items();
  void SetItems(TStrings* AValue);
  TStrings* KeyItems();
  void SetKeyItems(TStrings* AValue);
  int FitHeight();
  int FitWidth();

 protected:
  TWinControl* CreateHistoryControl() override;
  void PlaceHistoryButton() override;

 private:
  TZvCheckListBox* fCheckListBox = nullptr;
};
