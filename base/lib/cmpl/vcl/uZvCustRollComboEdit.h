// The code-list (roll) combo edit: a combo edit bound to the roll of a
// business class (its class GUID and a security mask). Its value is the
// data text, the identifier of the chosen record ("0000000000" the empty
// one), or in multi-choice mode identifiers joined by ";"; it shows another
// field of the record (Code by default). Typed text is validated against
// the roll, an answer that finds nothing is tried once more exactly and
// else clears the value, a connected control (a label) shows a further
// field, and a changed value is admitted once to OnAdmit after the record
// update.
#pragma once

#include <functional>
#include <memory>

#include "iBusinessObjectsX.h"
#include "iProfiler.h"
#include "uZvCustComboEdit.h"

class TZvParameters;
class TStringList;
class TTimer;

class TZvCustRollComboEdit : public TZvCustComboEdit {
 public:
  using TGetDataTextEvent = std::function<UnicodeString(TObject* Sender, const UnicodeString& ADataText)>;
  using TEventRoll = std::function<void(TObject* Sender, const IRef<IZvRoll>& ARoll)>;
  using TEventValidate = std::function<void(TObject* Sender, bool& AResult, TZvParameters* AParams, TZvValidate AType)>;
  using TAdmitEvent = std::function<void(TObject* Sender, bool ARollValidationResult)>;

  explicit TZvCustRollComboEdit(TComponent* AOwner);
  ~TZvCustRollComboEdit() override;

  // The class and mask of the roll; a change releases the cached roll.
  const TGUID& ClassGUID() const { return fClassID; }
  void SetClassGUID(const TGUID& AValue);
  int32_t SecurityMask() const { return fSecurityMask; }
  void SetSecurityMask(int32_t AValue);
  // The cached roll, made on first use; nil without a class or context.
  IRef<IZvRoll> GetRoll();
  void DropRoll() { fRoll = nullptr; }
  const UnicodeString& TextField() const { return fTextField; }
  void SetTextField(const UnicodeString& AValue);
  TControl* ConnectedControl() const { return fConnectedControl; }
  void SetConnectedControl(TControl* AValue);
  const UnicodeString& ConnectedControlField() const { return fConnectedControlField; }
  void SetConnectedControlField(const UnicodeString& AValue) { fConnectedControlField = AValue; }
  // Extra request parameters, name=value lines.
  TStringList* Parameters() const { return fParameters.get(); }
  void SetParameters(TStrings* AValue);
  bool MultiChoice() const { return fMultiChoice; }
  void SetMultiChoice(bool AValue) { fMultiChoice = AValue; }
  TZvPrefillingMethod Prefilling() const { return fPrefilling; }
  void SetPrefilling(TZvPrefillingMethod AValue) { fPrefilling = AValue; }
  bool ForcedField() const { return fForcedField; }
  void SetForcedField(bool AValue) { fForcedField = AValue; }
  bool InAsyncRequest() const { return fInAsyncRequest; }

  UnicodeString DataText();
  void SetDataText(const UnicodeString& AValue);
  bool IsEmpty();

  TGetDataTextEvent OnGetDataText;
  TEventRoll OnAfterLoadRoll;
  TEventValidate OnBeforeValidate, OnAfterValidate;
  TAdmitEvent OnAdmit;

  // One request of the kind; a list request fails an assertion.
  bool RollValidate(TZvValidate AType);
  void Prefill();
  // Validates exactly; when nothing is found, tells the user the item is
  // to be filled in (AWholeText, else a text naming AFieldDescription) and
  // puts the focus back here.
  bool ValidateWithAlert(const UnicodeString& AFieldDescription, const UnicodeString& AWholeText = {});
  // The roll's text of the field for the current value.
  UnicodeString LookUpText(const UnicodeString& AField);

  // Introduced operations, in their slot order.
  virtual void CheckClassID();
  virtual void PrepareValidateParameters(TZvParameters* AParams, TZvValidate AType);
  virtual bool PrepareWhispererParameters(TZvParameters*, TZvValidate) { return false; }
  virtual void FillRollParameters(TZvParameters* AParams, const UnicodeString& AID, const UnicodeString& AText,
                                  TZvValidate AType);
  virtual void ApplyValidateResult(TZvParameters* AParams);
  virtual void DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType);
  virtual void DoBeforeValidate(bool AResult, TZvParameters* AParams, TZvValidate AType);
  virtual TZvPrefillingMethod GetPrefilling() { return fPrefilling; }
  virtual bool GetMultiChoice() { return fMultiChoice; }
  virtual bool GetForcedField() { return fForcedField; }
  virtual bool AdmitChangeOnValidate() { return false; }
  // The roll form for the request; true when a record was chosen.
  virtual bool ShowRoll(TZvParameters* AParams);

  // The button: the roll's selection, on a read-only edit the record's
  // agenda; errors other than a silent abort are shown.
  void ButtonClick() override;
  void TogglePopup() override {}
  // The record's agenda (without its start command while Shift is held).
  void OpenAgenda();
  // No popup menu of the edit's own (set before the roll is made).
  bool DisableRollPopupMenu() const { return fDisableRollPopupMenu; }
  void SetDisableRollPopupMenu(bool AValue) { fDisableRollPopupMenu = AValue; }

  void ApplyTypedText() override;
  bool SearchText(const UnicodeString& AText) override;
  void SetText(const UnicodeString& AValue) override;
  bool AssignDataText(const UnicodeString& AValue, bool AForce) override;
  void ClearValue() override;
  UnicodeString GetTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength, bool& AFound) override;
  bool IsWhispererMode() override { return !fMultiChoice; }
  bool ApplyCompletion(const UnicodeString& AID, bool AForce) override;
  void Change() override;
  // "Vyčistit" and Ctrl+Delete: the empty identifier, for an editable edit
  // only (a bound one through the field).
  void ClearByUser();
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void Dispatch(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  // Read-only as asked, and always while the bound field's roll text is
  // hidden by data protection; the button stays usable (it opens the
  // record's agenda then).
  void SetReadOnly(bool AValue);
  void CorrectDataProtectionAccessible() override { SetReadOnly(fBaseReadOnly); }
  // Whether data protection lets the bound field's roll text be seen.
  bool RollTextAccessible();

  // The display settings: the text field, the connected control's field,
  // the width of the sizing control and the connected control's left and
  // width. Read in 96-DPI units; written in device pixels. The defaults are
  // the values before the first change, kept in 96-DPI units so that
  // comparing and reverting meet the same units at any DPI.
  struct TExtraProperties {
    UnicodeString TextField, ConnectedControlField;
    int Width = 0, ConnectedControlLeft = 0, ConnectedControlWidth = 0;
    bool operator==(const TExtraProperties&) const = default;
  };
  TExtraProperties GetExtraProperties();
  void SetExtraProperties(const TExtraProperties& ADevicePixels);
  TExtraProperties GetDefaultExtraProperties();
  void RevertToDefaultExtraProperties();
  bool IsExtraPropertiesSet() { return !(GetExtraProperties() == GetDefaultExtraProperties()); }
  // "text field;connected field;width;left;connected width" (96-DPI units).
  UnicodeString GetPackedExtraProperties();
  // A missing part, no number or a number of 0 or less takes the default
  // (width 30, left 0, width 0); so does a width above 10,000, which no
  // stored setting of a real form holds.
  void SetPackedExtraProperties(const UnicodeString& AValue);
  // The control whose width the settings change (the edit by default).
  std::function<TControl*()> OnGetControlForSizing;
  TControl* GetControlForSizing() { return OnGetControlForSizing ? OnGetControlForSizing() : this; }
  // The type-ahead list: on by default, single choice with a roll that has
  // one. Typing schedules a refresh after the client's typing pause; Enter,
  // a click or leaving takes the chosen record.
  bool Whisperer() const { return fWhisperer; }
  void SetWhisperer(bool AValue);
  TZCLPopupWindow* CreatePopup() override;
  void UpdateWhispererWindow() override;
  bool IsPopupValueChanged() override { return true; }
  bool AcceptOnAutoCloseUp() override { return true; }
  bool CanAcceptWithoutPopup() override;
  void AcceptPopupValue() override;
  void BeforeExitUpdate() override;
  // A refresh of the type-ahead list waits for the typing pause.
  bool WhispererRefreshPending() const;
  // A field of an object data set: multi-choice as the field's edit
  // method says ("_MultiChoice=A"); any other data set: single choice.
  void DataFieldChanged() override;
  // Bound: the field holds the data text; the edit shows its record's text.
  void DataChange() override;
  void UpdateData() override;

 protected:
  // After an answer, the data text goes into a field being edited.
  void WriteDataTextToField();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A request of the kind prepared as a validation or selection.
  void PrepareRequest(TZvParameters* AParams, TZvValidate AType);
  // The request's answer: found, or retried exactly and else cleared.
  void ApplyAnswer(TZvValidate AType, TZvParameters* AParams, bool AFound);
  void RefreshConnectedControl(bool AClear = false);
  // The edit's own menu: copy, select all, the display settings, the
  // record's agenda, clearing (tag 100, shown only while editable).
  void BuildRollPopupMenu();
  bool CorrectDataText();
  void Admit(bool AResult);

  IRef<IZvRoll> fRoll;
  int32_t fSecurityMask = 0;
  UnicodeString fTextField = u"Code";
  std::unique_ptr<TStringList> fParameters;
  TControl* fConnectedControl = nullptr;
  UnicodeString fConnectedControlField;
  bool fChangeAdmited = false;
  bool fDisableAdmiting = false;
  UnicodeString fDataText;
  bool fMultiChoice = false;
  TZvPrefillingMethod fPrefilling = TZvPrefillingMethod::pmNone;
  bool fForcedField = false;
  TGUID fClassID{};
  bool fInAsyncRequest = false;
  bool fDoSetParamsEvent = false;
  TZvValidate fHackType = vkFindExact;
  UnicodeString fDataTextForActualConnectedControlText, fActualConnectedControlText;
  bool fHasActualConnectedControlText = false;
  bool fCorrectingDataText = false;
  bool fDataTextChanged = false;
  bool fDisableRollPopupMenu = false;
  bool fIsDefaultsFilled = false;
  TExtraProperties fDefaults;
  // Multi-choice typing: the part of the current item typed so far, and
  // the guard of the rewrite a typed comma makes.
  UnicodeString fTempText;
  // The text the edit shows for its value, as the last answer, clearing or
  // reading of the field left it: Escape gives it back over typed text.
  UnicodeString fValueText;
  bool fTextChanging = false;

  // The business object being edited: the current object of a bound
  // object data set.
  IRef<IZvBusinessObject> CurrentBusinessObject();
  void ConfigWhisperer();

 private:
  void ScheduleWhispererRefresh();
  void StopWhispererRefresh();
  void ProcessChangeTimer();
  bool fWhisperer = true;
  TTimer* fChangeTimer = nullptr;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerLookedUp = false;

  // The later answer of a roll form (a handle of the object handle table).
  void AsyncRollAnswer(TMessage& Message);
  bool SearchFirstPart(const UnicodeString& AText);
  bool SearchMultiChoice(const UnicodeString& AText);
  UnicodeString MultiChoiceTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength, bool& AFound);
  // Multi-choice keys before the combo edit's own; true when consumed.
  bool MultiChoiceKeyDown(uint16_t Key, TShiftState Shift);
};

class TZvParameters;
// The display settings of every roll combo edit below AControl whose
// settings differ from its defaults, as string parameters named by the
// path of component names ("\Dialog\Panel\Edit") with the packed form.
void ZvGetRollComboBoxesProperties(TZvParameter* AList, TControl* AControl, const UnicodeString& APath = {});
// Gives each roll combo edit below AControl the settings stored under its path.
void ZvSetRollComboBoxesProperties(TZvParameter* AList, TControl* AControl, const UnicodeString& APath = {});

// Every roll combo edit below AControl back to its defaults, except the
// controls a frame owns (a frame keeps its own settings).
void ZvSetDefaultRollComboBoxesProperties(TControl* AControl, const UnicodeString& APath = {});

void uZvCustRollComboEditInitialization();
void uZvCustRollComboEditFinalization();
