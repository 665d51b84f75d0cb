// The framework's number edit and the small calculator it drops down.
// The edit keeps a floating-point value, shows it with a fixed number of
// decimals and thousands separators, refuses keys that would not leave a
// number, clamps to its limits and binds to a numeric field. The
// calculator is a panel of buttons with a key interpreter of four
// operations, square root, reciprocal, percent and sign; in the popup the
// edit mirrors its display. The rules stand in docs/contracts/edits.md.
#pragma once

#include <memory>

#include "SysUtils.h"
#include "uZCLEdit.h"
#include "uZCLPanel.h"
#include "uZCLPopupWindow.h"
#include "uZCLSpeedButton.h"

class TLabel;
class TGraphic;

enum TCalcBtnKind {
  cbNone, cbNum0, cbNum1, cbNum2, cbNum3, cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9, cbSgn, cbDcm,
  cbDiv, cbMul, cbSub, cbAdd, cbSqr, cbPcnt, cbRev, cbEql, cbBck, cbClr, cbMP, cbMS, cbMR, cbMC, cbOk, cbCancel
};
enum TZvCalcState { csFirst, csValid, csError };
enum TCalcPanelLayout { clDialog, clPopup };

using TZvCalcKeyEvent = std::function<void(TObject* Sender, char16_t& Key)>;

// One button of the calculator; its Tag is the key's place in the key
// string (-1 for the memory keys, OK and Cancel).
class TCalcButton : public TZCLSpeedButton {
 public:
  TCalcButton(TComponent* AOwner, TCalcBtnKind AKind);
  TCalcBtnKind Kind() const { return fKind; }
  void WndProc(TMessage& Message) override;

 private:
  TCalcBtnKind fKind;
  bool fFontChanging = false;
};

class TCalculatorPanel : public TZCLPanel {
 public:
  TCalculatorPanel(TComponent* AOwner, TCalcPanelLayout ALayout);
  ~TCalculatorPanel() override;

  // A key typed at the calculator: the button it names is clicked, other
  // keys go to the interpreter.
  void CalcKeyPress(TObject* Sender, char16_t& Key);
  void ProcessCalcKey(char16_t Key);
  double GetDisplayValue();
  void SetDisplayValue(double AValue);
  void Copy();
  void Paste();
  TCalcButton* FindButton(char16_t Key);
  void ButtonClick(TObject* Sender);

  const UnicodeString& DisplayText() const { return fText; }
  void SetDisplayText(const UnicodeString& AValue);
  TZvCalcState State() const { return fStatus; }
  double Memory() const { return fMemory; }
  char16_t PendingOperator() const { return fOperator; }
  bool BeepOnError() const { return fBeepOnError; }
  void SetBeepOnError(bool AValue) { fBeepOnError = AValue; }
  TCalcPanelLayout Layout() const { return fLayout; }
  TLabel* MemoryLabel() const { return fMemoryLabel; }
  TControl* AttachedControl() const { return fControl; }
  void SetAttachedControl(TControl* AValue) { fControl = AValue; }
  const TFormatSettings& FormatSettings() const { return fFrmtSettings; }
  // Back to a fresh entry: state csFirst, no pending operator.
  void ResetEntry();

  TZvNotifyEvent OnError, OnOk, OnCancel, OnResult, OnTextChange, OnDisplayChange;
  TZvCalcKeyEvent OnCalcKey;

 protected:
  virtual void TextChanged();

 private:
  void CheckFirst();
  void Clear();
  void Error();
  void ErrorBeep();
  void UpdateMemoryLabel();
  UnicodeString fText = u"0";
  TZvCalcState fStatus = csFirst;
  char16_t fOperator = u'=';
  double fOperand = 0;
  double fMemory = 0;
  bool fBeepOnError = true;
  TZCLPanel* fMemoryPanel = nullptr;
  TLabel* fMemoryLabel = nullptr;
  TControl* fControl = nullptr;
  TFormatSettings fFrmtSettings;
  TCalcPanelLayout fLayout;
  std::unique_ptr<TBitmap> fGlyphs;
};

// The calculator in its popup layout: never a focus target, its window
// enabled all the same.
class TLocCalculator : public TCalculatorPanel {
 public:
  explicit TLocCalculator(TComponent* AOwner);
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
};

class TPopupCalculator : public TZCLPopupWindow {
 public:
  explicit TPopupCalculator(TComponent* AOwner);
  TLocCalculator* Calculator() const { return fCalcPanel; }
  IRef<IInterface> GetValue() override;
  void SetValue(const IRef<IInterface>& AValue) override;
  UnicodeString GetPopupText() override;
  void Show(TPoint AOrigin) override;
  // A key the edit hands over while the popup is open.
  void PopupKeyPress(char16_t& Key);
  void SetBeepOnError(bool AValue);

 private:
  void CalcResult(TObject*);
  void CalcTextChange(TObject*);
  TLocCalculator* fCalcPanel = nullptr;
};

TPopupCalculator* CreatePopupCalculator(TWinControl* AEdit);
TCalcButton* CreateCalcBtn(TWinControl* AParent, TCalcBtnKind AKind, TZvNotifyEvent AOnClick, TCalcPanelLayout ALayout,
                           Char ADecimalSeparator);
void SetDefaultFont(TFont& AFont, TCalcPanelLayout ALayout);
TColor BtnColor(TCalcBtnKind AKind);
// The cell AIndex of a picture of AColumns x ARows cells into ADest.
void AssignBitmapCell(TGraphic* ASource, TBitmap* ADest, int AColumns, int ARows, int AIndex);
// Left, top, width and height of a kind's button in a layout (left 0: no
// such button).
TRect CalcButtonBounds(TCalcBtnKind AKind, TCalcPanelLayout ALayout);
// The glyph cell of a dialog button (-1: a caption).
int CalcButtonGlyph(TCalcBtnKind AKind);

class TZCLCustNumEdit : public TZCLCustButtonedEdit {
 public:
  explicit TZCLCustNumEdit(TComponent* AOwner);

  double Value();
  void SetValue(double AValue);
  // The whole part of the value; a value no 64-bit integer holds raises the
  // range error.
  int64_t AsInteger();
  void SetAsInteger(int64_t AValue) { SetValue(static_cast<double>(AValue)); }
  void SetText(const UnicodeString& AValue) override;
  void Clear() { SetText(u""); }
  uint32_t DecimalPlaces() const { return fDecimalPlaces; }
  void SetDecimalPlaces(uint32_t AValue);
  uint32_t MandatoryDecimalPlaces() const { return fMandatoryDecimalPlaces; }
  void SetMandatoryDecimalPlaces(uint32_t AValue);
  bool IsMandatoryDecimalPlacesStored() const { return fMandatoryDecimalPlaces != fDecimalPlaces; }
  bool ThousandSepar() const { return fThousandSepar; }
  void SetThousandSepar(bool AValue);
  double MinValue() const { return fMinValue; }
  void SetMinValue(double AValue);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double AValue);
  double ShowRate() const { return fShowRate; }
  void SetShowRate(double AValue);
  bool FormatOnEditing() const { return fFormatOnEditing; }
  void SetFormatOnEditing(bool AValue);
  bool HasButton() const { return fHasButton; }
  void SetHasButton(bool AValue);
  bool BeepOnError() const { return fBeepOnError; }
  void SetBeepOnError(bool AValue) { fBeepOnError = AValue; }
  bool ZeroEmpty() const { return fZeroEmpty; }
  void SetZeroEmpty(bool AValue);
  const UnicodeString& DisplayFormat() const { return fDisplayFormat; }
  void SetDisplayFormat(const UnicodeString& AValue);
  bool DecimalPlaceRound() const { return fDecimalPlaceRound; }
  void SetDecimalPlaceRound(bool AValue) { fDecimalPlaceRound = AValue; }
  bool DirectInput() const { return fDirectInput; }
  void SetDirectInput(bool AValue);
  bool DoNotCorrectParams() const { return fDoNotCorrectParams; }
  void SetDoNotCorrectParams(bool AValue) { fDoNotCorrectParams = AValue; }
  bool ProhibitSelectAllInDataChange() const { return fProhibitSelectAllInDataChange; }
  void SetProhibitSelectAllInDataChange(bool AValue) { fProhibitSelectAllInDataChange = AValue; }
  bool LeaveZeros() const { return fLeaveZeros; }
  void SetLeaveZeros(bool AValue) { fLeaveZeros = AValue; }
  const UnicodeString& BeforePopupText() const { return fBeforePopupText; }
  TFormatSettings& FormatSettings() { return fFrmtSettings; }

  // Introduced operations, in their slot order.
  virtual void DecimalsFromDisplayFormat();
  virtual void UpdateFieldParams();

  double CheckValue(double AValue, bool ARaiseOnRange = false);
  // ERangeError with the limits when the number of the text lies beyond
  // them.
  void RefuseTypedBeyondLimits();
  [[noreturn]] void RaiseRangeError(double AMin, double AMax);
  [[noreturn]] void RaiseRangeError(const UnicodeString& AMin, const UnicodeString& AMax);
  double GetMinValue();
  double GetMaxValue();
  UnicodeString NormalizeNumberText(const UnicodeString& AText, bool AStrict) const;
  UnicodeString InsertThousandSeparators(const UnicodeString& AText) const;
  void FormatValue(bool AReformatting);
  void FormatWhileEditing();
  void ParseEditText();
  void Reformat();

  double RoundValue(double AValue) const;
  static double LimitValue(double AValue, double AMin, double AMax);
  bool IsMisplacedGroupSeparator(char16_t AKey);
  bool IsValidChar(char16_t AKey) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void Change() override;
  void Reset() override;
  bool CanExit() override;
  void UpdateFocusState() override;
  void CheckCursorHook() override;
  void AfterPaste() override;
  void BeforeCut() override;
  void BeforePaste() override;
  void EditErrorRestored() override;
  void DataChange() override;
  void UpdateData() override;
  void DataFieldChanged() override { UpdateFieldParams(); }
  void DataSourceChanged() override { UpdateFieldParams(); }
  void ActiveChange() override { UpdateFieldParams(); }
  TZCLPopupWindow* CreatePopup() override;
  void DoDropDown() override;
  void DoCloseUp() override {}
  void CloseUp(bool AAccept) override;
  bool IsPopupValueChanged() override;
  void AcceptPopupValue() override;
  void SetDefaultButtonImages() override;
  void UpdateButtonColors() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void SetValueFromText(const UnicodeString& AText);
  // The decimals as a field's description gives them (no formatting).
  void SetFieldDecimals(uint32_t ADecimals, uint32_t AMandatory) {
    fDecimalPlaces = ADecimals;
    fMandatoryDecimalPlaces = AMandatory;
  }
  bool fFormatting = false;

 private:
  void SpanGroupSeparator(bool ABackward);
  double fValue = 0;
  double fMinValue = 0;
  double FMaxValue = 0;
  uint32_t fDecimalPlaces = 2;
  uint32_t fMandatoryDecimalPlaces = 2;
  bool fBeepOnError = true;
  bool fZeroEmpty = false;
  bool fFormatOnEditing = false;
  UnicodeString fDisplayFormat;
  bool fDecimalPlaceRound = false;
  TFormatSettings fFrmtSettings;
  UnicodeString fBeforePopupText;
  // Set when a closing calculator hands its value to the edit.
  bool fPopupAccepted = false;
  bool fThousandSepar = true;
  bool fLeaveZeros = true;
  bool fHasButton = false;
  bool fDirectInput = true;
  double fShowRate = 1.0;
  bool fProhibitSelectAllInDataChange = false;
  bool fDoNotCorrectParams = false;
  bool fIsFocusing = false;
};

class TZCLNumEdit : public TZCLCustNumEdit {
 public:
  using TZCLCustNumEdit::TZCLCustNumEdit;
};

// The resource text of the calculator's error state.
extern const char16_t* const SCalcError;

void uZCLNumEditInitialization();
void uZCLNumEditFinalization();
