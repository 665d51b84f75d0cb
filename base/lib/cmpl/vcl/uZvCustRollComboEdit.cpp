/*
 * Edits a reference to a record of a roll: the user sees a text, while the value is the identifier
 * in fDataText. Typed text enters through ApplyTypedText, a choice from the list through
 * AcceptPopupValue and a stored identifier through AssignDataText. They lead to RollValidate and
 * ApplyAnswer, which ask the roll, show its text, write the identifier to the bound field and
 * refresh the connected control. GetRoll loads the roll on first need and keeps it. Flags set for
 * the length of a call keep these steps from setting each other off again.
 */
#include "uZvCustRollComboEdit.h"

#include "iDBComboDialog.h"

#include "Clipbrd.h"
#include "Forms.h"
#include "Menus.h"
#include "iZRLScope.h"
#include "uZvPopupMenu.h"
#include "iDPIScaling.h"
#include "iZRLStrings.h"
#include "Roll.Interfaces.h"
#include "StringList.h"
#include "iDataProtection.h"
#include "iDatasetDataProtection.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uFunc.h"
#include "uHelperTControlCmpl.h"
#include "uHelperTField.h"
#include "uRollMaster.h"
#include "uHelperTWinControl.h"
#include "uParams.h"
#include "uRegex.h"
#include "iFrame.h"
#include "ExtCtrls.h"
#include "iProfilerACe.h"
#include "iZelvoClientACe.h"
#include "iZRLObjects.h"
#include "uCustomObjectDataSet.h"
#include "iBOExtensions.h"
#include "iBusinessFields.h"
#include "iObjectSpaces.h"
#include "iZRLBools.h"
#include "uZvRollComboEditPopup.h"
#include "uObjectHandles.h"
#include "iZALStrings.h"

namespace {

constexpr int kRollClassError = 2500;
constexpr const char16_t* kNullID = u"0000000000";
constexpr uint16_t kRollVkDelete = 0x2E, kRollVkShift = 0x10, kRollVkBack = 0x08, kRollVkEnd = 0x23, kRollVkHome = 0x24,
                   kRollVkLeft = 0x25, kRollVkRight = 0x27, kRollVkEscape = 0x1B;
constexpr TShiftState kRollShiftShift = 1, kRollShiftAlt = 2, kRollShiftCtrl = 4;
// Shown in place of a record's text when the roll raises EDataProtection.
constexpr const char16_t* kProtectedText = u"*****";
constexpr const char16_t* kTextFieldHint =
    u"Pomocí pravého tlačítka myši můžete nastavit vlastnosti číselníkové položky.\r\nAktuální zadávaný údaj je %s.";

void SetStringParam(TZvParameter* AParams, const UnicodeString& AName, const UnicodeString& AValue) {
  AParams->GetOrCreateParam(dtString, AName)->SetAsString(AValue);
}

void SetBooleanParam(TZvParameters* AParams, const UnicodeString& AName, bool AValue) {
  AParams->GetOrCreateParam(dtBoolean, AName)->SetAsBoolean(AValue);
}

// Left, top, right, bottom as four 32-bit integers in the machine's order.
TBytes RectBytes(const TRect& R) {
  const int32_t parts[4] = {R.Left, R.Top, R.Right, R.Bottom};
  TBytes bytes(sizeof parts);
  std::memcpy(bytes.data(), parts, sizeof parts);
  return bytes;
}

}  // namespace

TZvCustRollComboEdit::TZvCustRollComboEdit(TComponent* AOwner)
    : TZvCustComboEdit(AOwner), fParameters(std::make_unique<TStringList>()) {
  // Goes through the setter so that the button's hint is filled from the start as well.
  SetTextField(u"Code");
}

TZvCustRollComboEdit::~TZvCustRollComboEdit() { fRoll = nullptr; }

void TZvCustRollComboEdit::SetClassGUID(const TGUID& AValue) {
  if (AValue == fClassID) return;
  fClassID = AValue;
  // The roll held was loaded for the old class identifier.
  DropRoll();
}

void TZvCustRollComboEdit::SetSecurityMask(int32_t AValue) {
  if (AValue == fSecurityMask) return;
  fSecurityMask = AValue;
  DropRoll();
}

IRef<IZvRoll> TZvCustRollComboEdit::GetRoll() {
  if (fRoll) return fRoll;
  // Each missing piece answers null and nothing is kept, so a later call tries again, for instance
  // once a context has become available.
  if (fClassID.IsEmpty()) return nullptr;
  IRef<IZvContext> context = GetContext();
  if (!context) return nullptr;
  IRef<IZvRollProvider> provider = Supports<IZvRollProvider>(context);
  if (!provider) return nullptr;
  fRoll = provider->GetRoll(fClassID, fSecurityMask);
  if (!fRoll) return nullptr;
  // fRoll is already set, so a handler that calls GetRoll gets this roll and does not load it a
  // second time.
  if (OnAfterLoadRoll) OnAfterLoadRoll(this, fRoll);
  TStringList names, values;
  fRoll->EditableFields(&names, &values);
  if (names.Count() > 0 && !fDisableRollPopupMenu && !PopupMenu()) BuildRollPopupMenu();
  return fRoll;
}

void TZvCustRollComboEdit::SetTextField(const UnicodeString& AValue) {
  fTextField = AValue;
  Button()->SetHint(Format(kTextFieldHint, {AValue}));
}

void TZvCustRollComboEdit::SetConnectedControl(TControl* AValue) {
  if (AValue == fConnectedControl) return;
  // Checked before anything changes: a refused control leaves the old one connected.
  if (AValue && !ZvHasProperty(AValue, u"Caption"))
    throw Exception(Format(u"Prvek %s nelze použít, protože nemá zveřejněnou vlastnost Caption",
                           {AValue->ClassName() + u"." + AValue->Name()}));
  const bool designing = ComponentState().Contains(csDesigning);
  if (fConnectedControl) {
    // The old control would otherwise go on showing the text of a record it no longer follows.
    if (!designing) ZvSetStrProp(fConnectedControl, u"Caption", u"");
    fConnectedControl->RemoveFreeNotification(this);
  }
  fConnectedControl = AValue;
  fHasActualConnectedControlText = false;
  if (fConnectedControl) {
    // Asks for the opRemove notice by which Notification drops the pointer when the control is
    // freed before the edit.
    fConnectedControl->FreeNotification(this);
    if (!designing) ZvSetStrProp(fConnectedControl, u"Caption", u"");
  }
}

void TZvCustRollComboEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TZvCustComboEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fConnectedControl) fConnectedControl = nullptr;
}

void TZvCustRollComboEdit::SetParameters(TStrings* AValue) {
  if (AValue) fParameters->Assign(*AValue);
}

// A handler may replace the stored identifier, so comparisons and requests go through this method
// and not through fDataText.
UnicodeString TZvCustRollComboEdit::DataText() { return OnGetDataText ? OnGetDataText(this, fDataText) : fDataText; }

void TZvCustRollComboEdit::SetDataText(const UnicodeString& AValue) {
  const bool saved = fDisableAdmiting;
  // A value set by the program is not the user's change, so it must not mark one for OnAdmit. The
  // former flag is put back because the call may run inside another that has set it.
  fDisableAdmiting = true;
  {
    TZvScopeExit atEnd([&] { fDisableAdmiting = saved; });
    AssignDataText(AValue, false);
  }
  // The assigned text becomes its own predecessor, so UpdatePreviousText has no older text to
  // bring back.
  fPreviousText = EditText();
}

bool TZvCustRollComboEdit::IsEmpty() { return ZvIsEmptyOID(DataText()); }

// ---------------------------------------------------------------------------
// Requests

void TZvCustRollComboEdit::CheckClassID() {
  if (ComponentState().Contains(csDesigning) || !fClassID.IsEmpty()) return;
  throw ZvError(kRollClassError, u"Nesprávná třída číselníku (%s)", esSerious, {u"Control=" + Name()});
}

void TZvCustRollComboEdit::PrepareValidateParameters(TZvParameters* AParams, TZvValidate AType) {
  FillRollParameters(AParams, DataText(), EditText(), AType);
}

void TZvCustRollComboEdit::FillRollParameters(TZvParameters* AParams, const UnicodeString& AID,
                                              const UnicodeString& AText, TZvValidate) {
  if (!AParams) return;
  // Clearing lets one parameter object serve several requests, as ApplyAnswer and
  // SearchMultiChoice do; nothing of the previous answer stays in it.
  AParams->Clear();
  SetStringParam(AParams, u"_ID", AID);
  SetStringParam(AParams, u"_Text", AText);
  SetBooleanParam(AParams, u"_ForcedField", GetForcedField());
  SetBooleanParam(AParams, u"_MultiChoice", GetMultiChoice());
  // The rectangle goes out in screen coordinates: an edit 150 wide and 21 high at 100, 200 gives
  // 100, 200, 250, 221 in sixteen bytes.
  const TPoint origin = ClientToScreen(TPoint{0, 0});
  AParams->GetOrCreateParam(dtBytes, u"_Rect")
      ->SetAsBytes(RectBytes(Rect(origin.X, origin.Y, origin.X + Width(), origin.Y + Height())));
  if (!fTextField.empty()) SetStringParam(AParams, u"_TextField", fTextField);
  ZvStringsToParameters(fParameters.get(), AParams);
  if (TControlCmplHelper::IsOnSiteForm(this)) AParams->GetOrCreateParam(dtObject, u"_AsyncRequestObject")->SetAsObject(this);
}

void TZvCustRollComboEdit::DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) {
  if (OnAfterValidate) OnAfterValidate(this, AResult, AParams, AType);
}

void TZvCustRollComboEdit::DoBeforeValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) {
  if (OnBeforeValidate) OnBeforeValidate(this, AResult, AParams, AType);
}

void TZvCustRollComboEdit::PrepareRequest(TZvParameters* AParams, TZvValidate AType) {
  // The published edit adds its event and the roll's parameters meanwhile.
  fDoSetParamsEvent = true;
  fHackType = AType;
  TZvScopeExit atEnd([&] { fDoSetParamsEvent = false; });
  PrepareValidateParameters(AParams, AType);
}

bool TZvCustRollComboEdit::RollValidate(TZvValidate AType) {
  // Choosing from the roll's form has its own way through ButtonClick.
  if (AType == vkList) ZRLAssertFailed(u"Assertion failure", "uZvCustRollComboEdit", __LINE__);
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return false;
  // A disabled edit counts as valid without a request; text and identifier stay as this call finds
  // them.
  if (!Enabled()) return true;
  TZvParameters params;
  PrepareRequest(&params, AType);
  bool found = false;
  try {
    found = roll->DeprecatedValidate(AType, &params, GetPrefilling());
  } catch (const EDataProtection&) {
    // A protected record exists, so it counts as found. Taken as not found it would send
    // ApplyAnswer to its second search, which can end in ClearValue and lose the identifier.
    SetStringParam(&params, u"_Text", kProtectedText);
    found = true;
  }
  // The text still shown belongs to an earlier value. Emptied here, it does not go out as _Text in
  // the second search of ApplyAnswer.
  if (!found && AType == vkLookUp) TZvCustComboEdit::SetText(u"");
  ApplyAnswer(AType, &params, found);
  return found;
}

void TZvCustRollComboEdit::ApplyAnswer(TZvValidate AType, TZvParameters* AParams, bool AFound) {
  if (AFound) {
    ApplyValidateResult(AParams);
  } else if (IRef<IZvRoll> roll = GetRoll()) {
    // A second try before the value is given up. The parameters hold the first answer by now, so
    // they are filled again from the edit.
    PrepareValidateParameters(AParams, vkFindExact);
    try {
      AFound = roll->FindExact(AParams);
      if (AFound)
        ApplyValidateResult(AParams);
      else
        ClearValue();
    } catch (const EDataProtection&) {
      TZvCustComboEdit::SetText(kProtectedText);
      SetStringParam(AParams, u"_Text", kProtectedText);
      AFound = true;
    }
  }
  // The text that belongs to the value; Escape in KeyPress goes back to it.
  fValueText = EditText();
  // The field is written before the event, so a handler of OnAfterValidate finds the new
  // identifier in the record.
  WriteDataTextToField();
  DoAfterValidate(AFound, AParams, AType);
  RefreshConnectedControl();
  // While a key is down the older text has to stay, since KeyUp and BeforeExitUpdate compare with
  // it to see that the user typed.
  if (!fWasKeyDown) fTextBeforeKeyDown = EditText();
}

void TZvCustRollComboEdit::ApplyValidateResult(TZvParameters* AParams) {
  // An answer without _ID, or with the present one, changes only the text and marks no change for
  // OnAdmit.
  if (TZvParameter* id = AParams->ParamByName(u"_ID"); id && id->GetAsString() != DataText()) {
    fDataText = id->GetAsString();
    fDataTextChanged = true;
    if (AdmitChangeOnValidate() && !fDisableAdmiting) fChangeAdmited = true;
  }
  // The answer's text is shown without starting a completion of it.
  fDoNotFindFirstValid = true;
  TZvScopeExit atEnd([&] { fDoNotFindFirstValid = false; });
  // An answer without _Text leaves the shown text as it is.
  TZvCustComboEdit::SetText(AParams->ParamAsString(u"_Text", EditText()));
}

UnicodeString TZvCustRollComboEdit::LookUpText(const UnicodeString& AField) {
  CheckClassID();
  TZvParameters params;
  PrepareValidateParameters(&params, vkLookUp);
  // The other field goes into the local parameters only. The answer is not applied either:
  // fTextField, the identifier and the shown text stay untouched.
  if (params.ParamExist(u"_TextField")) SetStringParam(&params, u"_TextField", AField);
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return {};
  try {
    roll->LookUp(&params);
  } catch (const EDataProtection&) {
    return kProtectedText;
  }
  return params.ParamAsString(u"_Text", u"");
}

bool TZvCustRollComboEdit::AssignDataText(const UnicodeString& AValue, bool AForce) {
  CheckClassID();
  // False has two meanings, an unchanged value and a record not found; DataChange tells them apart
  // by fDataTextChanged.
  if (!AForce && AValue == DataText()) return false;
  // Stored before the request because PrepareValidateParameters reads the identifier to look up
  // from DataText.
  fDataText = AValue;
  fDataTextChanged = true;
  if (!RollValidate(vkLookUp)) return false;
  RefreshConnectedControl();
  return true;
}

void TZvCustRollComboEdit::ClearValue() {
  TZvCustComboEdit::SetText(u"");
  fValueText.clear();
  // An empty multiple choice is an empty string, while an empty single choice is the null
  // identifier of its roll. Without a roll the identifier is empty too.
  IRef<IZvRoll> roll = fMultiChoice || fClassID.IsEmpty() ? nullptr : GetRoll();
  fDataText = roll ? roll->GetNullID() : UnicodeString();
  RefreshConnectedControl(true);
}

void TZvCustRollComboEdit::SetText(const UnicodeString& AValue) {
  if (AValue != EditText()) {
    // An emptied edit clears the connected control directly, without a look-up.
    TZvCustComboEdit::SetText(AValue);
    if (!ComponentState().Contains(csDesigning)) RefreshConnectedControl(AValue.empty());
  } else if (AValue.empty() && IsEmpty()) {
    RefreshConnectedControl(true);
  }
}

void TZvCustRollComboEdit::RefreshConnectedControl(bool AClear) {
  if (!fConnectedControl) return;
  UnicodeString text;
  if (!AClear) {
    const UnicodeString data = DataText();
    // While the identifier stays the same the control keeps the cached text: with "Praha" chosen
    // and "Pr" being typed it goes on showing "Praha". This serves only a control that shows the
    // edit's own field; another field is looked up on each refresh.
    const bool same = fHasActualConnectedControlText && data == fDataTextForActualConnectedControlText;
    if (fConnectedControlField.empty())
      text.clear();
    else if (!SameText(fConnectedControlField, fTextField))
      text = LookUpText(fConnectedControlField);
    else
      text = same ? fActualConnectedControlText : EditText();
    fDataTextForActualConnectedControlText = data;
    fActualConnectedControlText = text;
    fHasActualConnectedControlText = true;
  }
  if (ZvHasProperty(fConnectedControl, u"Caption")) ZvSetStrProp(fConnectedControl, u"Caption", text);
}

// ---------------------------------------------------------------------------
// Typed text

void TZvCustRollComboEdit::ApplyTypedText() {
  // During an open asynchronous request the typed text waits, since AsyncRollAnswer will bring the
  // value.
  if (fInAsyncRequest || ReadOnly()) return;
  if (CanAcceptWithoutPopup() && EditCanModify()) AcceptValueStep();
  // An edit bound to a data source is corrected here only when its link holds a change, so merely
  // passing through it does not look the text up again.
  if (!DataLink() || DataLink()->IsModified() || !DataLink()->DataSource()) {
    const bool result = CorrectDataText();
    Admit(result);
    if (fMultiChoice) fTextFirst.clear();
  }
}

bool TZvCustRollComboEdit::CorrectDataText() {
  // The second flag stops another pass when a step of the look-up leads back here.
  if (ReadOnly() || fCorrectingDataText) return false;
  fCorrectingDataText = true;
  bool result = false;
  {
    TZvScopeExit atEnd([&] { fCorrectingDataText = false; });
    // An empty text is not searched for; it clears the value, just as a text that no record
    // matches does.
    result = !EditText().empty() && RollValidate(vkFindExact);
    if (!result) ClearValue();
  }
  return result;
}

void TZvCustRollComboEdit::Admit(bool AResult) {
  if (IsBound() && !ReadOnly()) {
    TDataSet* data = DataLink()->DataSet();
    if (data && (data->State() == dsEdit || data->State() == dsInsert || data->State() == dsSetKey)) {
      try {
        DataLink()->UpdateRecord();
      } catch (...) {
        // The user stays on the refused value. The exception leaves before fChangeAdmited is
        // cleared, so a later successful pass still raises OnAdmit.
        SelectAll();
        TWinControlHelper::TrySetFocus(this);
        throw;
      }
    }
  }
  const bool marked = fChangeAdmited;
  // Cleared before the event, so a handler that comes back to Admit does not raise OnAdmit twice
  // for one change.
  fChangeAdmited = false;
  if (marked && OnAdmit) OnAdmit(this, AResult);
}

void TZvCustRollComboEdit::Change() {
  if (!fDisableAdmiting) fChangeAdmited = true;
  TZvCustComboEdit::Change();
  // Typing on while the list is open: the list follows after the pause.
  if (fPopup && fPopup->Visible() && Enabled() && Visible() && !ReadOnly() && !fDisableWhispererWindowUpdate)
    ScheduleWhispererRefresh();
}

// ---------------------------------------------------------------------------
// The type-ahead list

void TZvCustRollComboEdit::SetWhisperer(bool AValue) {
  if (AValue && IsPopupVisible()) CloseUp(false);
  fWhisperer = AValue;
}

TZCLPopupWindow* TZvCustRollComboEdit::CreatePopup() {
  if (fMultiChoice || fClassID.IsEmpty()) return nullptr;
  // The popup gets a function and not the roll itself, so after a change of class it asks for the
  // right one.
  IRef<IZvRoll> roll = GetRoll();
  if (!roll || !roll->HasWhisperer()) return nullptr;
  auto* popup = new TZvRollComboEditPopup(this);
  popup->SetOnGetRollEvent([this] { return GetRoll(); });
  popup->SetOnSetTextToEditEvent([this](TObject*, const UnicodeString& AText) {
    SetText(AText);
    SetSelStart(static_cast<int>(EditText().size()));
    SetSelLength(0);
  });
  // The component area's profiler, of the context's application context.
  if (!fProfilerLookedUp) {
    // Set before the search, so a profiler that is not offered is not looked for again with the
    // next popup.
    fProfilerLookedUp = true;
    IRef<IZvApplicationContext> app;
    if (IRef<IZvAppContext> owner = Supports<IZvAppContext>(GetContext())) app = owner->GetAppContext();
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(app ? app : AppContext())) fProfiler = profilers->GetCPNTProfiler();
  }
  popup->SetProfiler(fProfiler);
  return popup;
}

void TZvCustRollComboEdit::ConfigWhisperer() {
  if (fMultiChoice) return;
  IRef<IZvRoll> roll = GetRoll();
  if (!roll || !roll->HasWhisperer()) return;
  TZvParameters params;
  ZvStringsToParameters(fParameters.get(), &params);
  PrepareWhispererParameters(&params, vkFindPart);
  roll->ConfigWhisperer(fTextField, &params);
}

void TZvCustRollComboEdit::UpdateWhispererWindow() {
  // AutoComplete sets this flag while it writes its own completion, which must not open the list.
  if (fDisableWhispererWindowUpdate) return;
  TZCLPopupWindow* popup = GetPopup();
  // A list already visible is refreshed from Change and needs no second start here.
  if (!popup || popup->Visible() || !Enabled() || !Visible() || ReadOnly() || !fWhisperer) return;
  ConfigWhisperer();
  ScheduleWhispererRefresh();
}

namespace {
int WhispererDelay(const IRef<IZvContext>& AContext) {
  IRef<IZvApplicationContext> app;
  // Without an application context of its own the global one is asked. Where no delay is offered
  // the answer is 0, which the caller raises to 1.
  if (IRef<IZvAppContext> owner = Supports<IZvAppContext>(AContext)) app = owner->GetAppContext();
  IRef<IZvZelvoClientACe> client = ZvQueryExtension<IZvZelvoClientACe>(app ? app : AppContext());
  return client ? client->GetDelayToShowWhisperer() : 0;
}
}  // namespace

void TZvCustRollComboEdit::ScheduleWhispererRefresh() {
  // A blank text has nothing to search for, so a waiting refresh is dropped and an open list
  // closes.
  if (ZRLString::IsBlank(EditText())) {
    StopWhispererRefresh();
    if (IsPopupVisible()) CloseUp(false);
    return;
  }
  if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup)) popup->StartUpdateWhisperer();
  if (fChangeTimer) {
    // Switching the timer off and on starts the pause anew. With a delay of 300 ms, keys at 0 and
    // 200 ms give one refresh at 500 ms.
    fChangeTimer->SetEnabled(false);
  } else {
    fChangeTimer = new TTimer(this);
    fChangeTimer->SetEnabled(false);
    fChangeTimer->OnTimer = [this](TObject*) { ProcessChangeTimer(); };
  }
  // A timer with interval 0 never fires, so the pause is at least 1 ms.
  fChangeTimer->SetInterval(static_cast<UINT>(std::max(WhispererDelay(GetContext()), 1)));
  fChangeTimer->SetEnabled(true);
}

void TZvCustRollComboEdit::StopWhispererRefresh() {
  TTimer* timer = fChangeTimer;
  // The pointer goes first, so WhispererRefreshPending and CanAcceptWithoutPopup no longer see the
  // timer while it is being freed.
  fChangeTimer = nullptr;
  if (timer) {
    timer->SetEnabled(false);
    delete timer;
  }
  if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup)) popup->StopUpdateWhisperer();
}

bool TZvCustRollComboEdit::WhispererRefreshPending() const { return fChangeTimer && fChangeTimer->Enabled(); }

bool TZvCustRollComboEdit::CanAcceptWithoutPopup() {
  // A waiting refresh means the user was faster than the list; AcceptPopupValue then searches by
  // itself and needs no open list.
  return fChangeTimer ? fChangeTimer->Enabled() : TZvCustComboEdit::CanAcceptWithoutPopup();
}

IRef<IZvBusinessObject> TZvCustRollComboEdit::CurrentBusinessObject() {
  // The record's object accompanies the search only when the edit is bound to an object data set;
  // otherwise the search gets null.
  auto* data = DataLink() && DataLink()->DataSource() ? dynamic_cast<TZvCustomObjectDataSet*>(DataLink()->DataSet())
                                                      : nullptr;
  return data ? data->CurrentObject() : nullptr;
}

void TZvCustRollComboEdit::ProcessChangeTimer() {
  TZvProfilerScope profiled(fProfiler, [this] { return ClassName(); }, u"ProcessChangeTimer");
  // One pause gives one refresh; the next typed character creates the timer again.
  StopWhispererRefresh();
  if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(GetPopup())) {
    // The answer decides about the list: true opens it without a change of the text, false closes
    // one that is still open from the former text.
    if (popup->UpdateWhisperer(EditText(), CurrentBusinessObject()))
      DropDown(false);
    else if (IsPopupVisible())
      CloseUp(false);
  }
}

void TZvCustRollComboEdit::AcceptPopupValue() {
  // Read before the stop, which frees the timer that this answer depends on.
  const bool pending = WhispererRefreshPending();
  StopWhispererRefresh();
  if (ZRLString::IsBlank(EditText())) return;
  IRef<IZvWhispererItem> item;
  // With no refresh waiting the list matches the typed text, so its current item is the choice.
  if (!pending) {
    if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(GetPopup())) item = popup->GetItem();
  } else if (IRef<IZvRoll> roll = fMultiChoice ? nullptr : GetRoll(); roll && roll->HasWhisperer()) {
    // Faster than the pause: the first record matching what was typed.
    ConfigWhisperer();
    if (IRef<IZvWhispererItems> items = roll->GetWhispererItems(EditText(), true, CurrentBusinessObject())) {
      items->First();
      if (!items->Eof()) item = items->GetItem();
    }
  }
  // Forced, because the typed text may differ while the identifier is the same; the look-up then
  // still brings back the record's own text.
  if (item && !ZvIsEmptyOID(item->GetID()) && ApplyCompletion(item->GetID(), true)) Admit(true);
}

void TZvCustRollComboEdit::BeforeExitUpdate() {
  // Leaving takes the list's choice before the typed text is applied (the
  // focus goes on: the closing list does not take it back).
  if (IsPopupVisible()) {
    fForcedFocusOnPopupClose = false;
    CloseUp(AcceptOnAutoCloseUp());
  }
  // A timer left running would open the list after the focus has gone.
  StopWhispererRefresh();
  TZvCustComboEdit::BeforeExitUpdate();
}

bool TZvCustRollComboEdit::SearchText(const UnicodeString& AText) {
  if (fMultiChoice) return SearchMultiChoice(AText);
  // A search that fails must not leave the former record's text to be completed.
  fTextFirst.clear();
  return SearchFirstPart(AText);
}

// Keeps the last found text when nothing is found: multi-choice typing
// compares it with what was typed when a comma closes the item.
bool TZvCustRollComboEdit::SearchFirstPart(const UnicodeString& AText) {
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return false;
  TZvParameters params;
  FillRollParameters(&params, u"", AText, vkFindPart);
  DoBeforeValidate(false, &params, vkFindPart);
  bool found = false;
  try {
    found = roll->FindPart(&params);
  } catch (const EDataProtection&) {
    // Unlike in RollValidate, a protected record counts as not found here, so the asterisks are
    // never completed into the text being typed.
    found = false;
  }
  DoAfterValidate(found, &params, vkFindPart);
  if (found) {
    fTextFirst = params.ParamAsString(u"_Text", u"");
    fIDFirst = params.ParamAsString(u"_ID", u"");
  }
  return found;
}

namespace {
// An item of a multi-choice text as the text writes it: in apostrophes
// when it holds a comma or an apostrophe.
UnicodeString QuotedMultiChoiceItem(const UnicodeString& AItem) {
  return ZRLString::SysQuotedStrWhenContainsChars(AItem, u",'");
}
}  // namespace

bool TZvCustRollComboEdit::SearchMultiChoice(const UnicodeString& AText) {
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return false;
  TZvParameters params;
  UnicodeString texts, ids, rest = AText;
  bool result = false;
  TZvRegEx regEx;
  while (true) {
    // Each call takes one item off rest, and the first blank one ends the loop. For "a,x,b" with x
    // unknown the texts become "a,b" and the identifiers two, joined by a semicolon; the answer is
    // true.
    const UnicodeString item = ZALToken::GetTokenFromMultiChoiceText(rest, &regEx);
    if (ZRLString::IsBlank(item)) break;
    // In apostrophes an item with a comma of its own still reaches the roll as one item.
    FillRollParameters(&params, u"", QuotedMultiChoiceItem(item), vkFindExact);
    DoBeforeValidate(result, &params, vkFindExact);
    try {
      result = roll->FindExact(&params);
    } catch (const EDataProtection&) {
      SetStringParam(&params, u"_Text", kProtectedText);
      result = true;
    }
    DoAfterValidate(result, &params, vkFindExact);
    if (result) {
      ids += (ids.empty() ? u"" : u";") + params.ParamAsString(u"_ID", u"");
      texts += (texts.empty() ? u"" : u",") + params.ParamAsString(u"_Text", u"");
    }
  }
  // An identifier has ten characters: one found item of a one-letter text
  // still counts.
  if (texts.size() >= 2 || ids.size() > 1) {
    fTextFirst = texts;
    fIDFirst = ids;
    return true;
  }
  return result;
}

UnicodeString TZvCustRollComboEdit::GetTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength,
                                                  bool& AFound) {
  if (fMultiChoice) return MultiChoiceTokenAtPos(AText, APos, AStart, ALength, AFound);
  // Commas do not divide a single choice: for "Nov" with the caret at 2 the part is "No", start 1
  // and length 3, so AutoComplete replaces the whole text.
  AFound = false;
  AStart = 1;
  ALength = static_cast<int>(AText.size());
  return AText.substr(0, static_cast<size_t>(std::clamp(APos, 0, ALength)));
}

UnicodeString TZvCustRollComboEdit::MultiChoiceTokenAtPos(const UnicodeString& AText, int APos, int& AStart,
                                                          int& ALength, bool& AFound) {
  AFound = false;
  UnicodeString candidate;
  bool hit = false;
  const int size = static_cast<int>(AText.size());
  if (APos > 0 && APos <= size) {
    // fTempText holds what the user typed of the current item, apart from the completion shown
    // behind it. When empty it is rebuilt: "ab,cd" at position 5 gives the buffer "c" and the
    // candidate "cd".
    if (fTempText.empty()) {
      // The typing buffer starts with the item's text before the key.
      const UnicodeString before = AText.substr(0, static_cast<size_t>(APos - 1));
      const size_t comma = before.rfind(u',');
      fTempText = comma == UnicodeString::npos ? before : before.substr(comma + 1);
    }
    const UnicodeString typed(1, AText[static_cast<size_t>(APos - 1)]);
    candidate = fTempText + typed;
    hit = SearchFirstPart(candidate);
    // MultiChoiceKeyDown leaves a comma at the end of the buffer after taking a whole item.
    // "Praha," with "B" finds nothing, so the search is repeated with "B" alone.
    if (!hit && !fTempText.empty() && fTempText.back() == u',') {
      candidate = typed;
      hit = SearchFirstPart(candidate);
    }
  }
  // Works because SearchFirstPart keeps the last found text when the comma makes the search fail.
  // The flag stops the text written below from coming through here again.
  if (!AText.empty() && AText.back() == u',' && !fTextFirst.empty() && SameText(fTextFirst, fTempText) && !hit &&
      !fTextChanging) {
    // A comma after a whole item: the item as the roll writes it, the
    // caret after the comma.
    fTextChanging = true;
    TZvScopeExit atEnd([&] { fTextChanging = false; });
    // For "praha," the buffer has 5 characters and the cut takes 6, the comma included; "Praha,"
    // is then written in its place.
    const size_t cut = std::min(AText.size(), fTempText.size() + 1);
    SetText(AText.substr(0, AText.size() - cut) + QuotedMultiChoiceItem(fTextFirst) + u",");
    SetSelLength(0);
    ZvPostKey(kRollVkEnd, 0, true);
  } else if (hit) {
    fTempText = candidate;
    ALength = static_cast<int>(candidate.size());
    // The item is taken to stand at the end: "ab,cd" with the candidate "cd" gives 5 - 2 + 1 = 4.
    AStart = size - ALength + 1;
    // The search above has filled fTextFirst already; true spares AutoComplete a SearchText, which
    // would look up whole items instead of a beginning.
    AFound = true;
    return candidate;
  }
  // Without a match the typed part is forgotten, and the empty answer makes AutoComplete stop.
  fTempText.clear();
  fTextFirst.clear();
  AStart = 0;
  ALength = 0;
  return {};
}

bool TZvCustRollComboEdit::ApplyCompletion(const UnicodeString& AID, bool AForce) {
  // A multiple choice holds a list, so one completed identifier must not replace it.
  return !fMultiChoice && AssignDataText(AID, AForce);
}

void TZvCustRollComboEdit::Prefill() {
  // Emptied first, so the prefilling request does not carry the former identifier.
  AssignDataText(u"", false);
  RollValidate(vkPrefill);
}

bool TZvCustRollComboEdit::ValidateWithAlert(const UnicodeString& AFieldDescription, const UnicodeString& AWholeText) {
  if (RollValidate(vkFindExact)) return true;
  ZvShowMessage(u"Nevyplněný údaj",
                AWholeText.empty() ? Format(u"Je nutné vyplnit údaj %s.", {AFieldDescription}) : AWholeText,
                mdWarning, dynamic_cast<TForm*>(GetParentForm(this)));
  TWinControlHelper::TrySetFocus(this);
  return false;
}

// ---------------------------------------------------------------------------
// The roll form and the agenda

namespace {
// An error of a command, shown over the edit's form; a silent abort is
// the command's own way to end.
template <class F>
void RollCommand(TZvCustRollComboEdit* AEdit, F AStep) {
  try {
    AStep();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    ZvShowMessage(u"Chyba", ExceptionMessage(e), mdExclamation, dynamic_cast<TForm*>(GetParentForm(AEdit)));
  }
}
}  // namespace

bool TZvCustRollComboEdit::ShowRoll(TZvParameters* AParams) {
  return ZvShowRoll(GetContext(), dynamic_cast<TForm*>(GetParentForm(this)), fClassID, AParams, fSecurityMask, u"");
}

void TZvCustRollComboEdit::ButtonClick() {
  TZvCustComboEdit::ButtonClick();
  // A read-only edit offers no choice; the button shows the present record instead.
  if (ReadOnly()) {
    OpenAgenda();
    return;
  }
  RollCommand(this, [this] {
    if (fInAsyncRequest) throw ZvError(ZvErrRollAsyncRequest, SZvRollAsyncRequest, esSerious);
    IRef<IZvRoll> roll = GetRoll();
    if (!roll || fTextField.empty() || !Enabled()) return;
    TZvParameters params;
    PrepareRequest(&params, vkList);
    // A different text means the user has typed since the value was set. The form then opens with
    // the record found for the typed text, or with an empty identifier if there is none.
    if (EditText() != LookUpText(fTextField))
      SetStringParam(&params, u"_ID", SearchText(EditText()) ? fIDFirst : UnicodeString());
    const bool chosen = ShowRoll(&params);
    fInAsyncRequest = params.ParamAsBoolean(u"_AsyncRequest", false);
    // The form is still open and nothing has been chosen; the answer comes later as a message to
    // AsyncRollAnswer.
    if (fInAsyncRequest) return;
    // Leaving the form without a choice ends the command silently, and neither text nor identifier
    // has been changed by it.
    if (!chosen) throw EAbort(u"");
    ApplyAnswer(vkList, &params, true);
    Admit(true);
  });
}

void TZvCustRollComboEdit::OpenAgenda() {
  RollCommand(this, [this] {
    TZvParameters params;
    SetBooleanParam(&params, u"_Detailed", true);
    SetBooleanParam(&params, u"_InOtherSlot", false);
    SetStringParam(&params, u"_ID", DataText());
    SetBooleanParam(&params, u"_WithoutDecision", true);
    params.GetOrCreateParam(dtObject, u"_AsyncRequestObject")->SetAsObject(this);
    // A negative state means the key is down; with Shift the form is opened without the command
    // that names the record.
    const bool shift = GetKeyState(kRollVkShift) < 0;
    ZvShowRoll(GetContext(), dynamic_cast<TForm*>(GetParentForm(this)), fClassID, &params, 0,
               shift ? UnicodeString() : u"DoShow;" + DataText());
  });
}

// ---------------------------------------------------------------------------
// The edit's menu

namespace {
// Marks the menu items that the popup handler hides while the edit is read-only.
constexpr int kClearItemTag = 100;
}  // namespace

void TZvCustRollComboEdit::BuildRollPopupMenu() {
  // The edit owns the menu, so the handlers that capture the edit do not outlive it.
  auto* menu = new TZvPopupMenu(this);
  auto add = [menu](const UnicodeString& ACaption, std::function<void()> AClick) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(ACaption);
    if (AClick) item->OnClick = [AClick](TObject*) { AClick(); };
    menu->Items()->Add(item);
    return item;
  };
  add(u"Kopírovat do schránky", [this] { Clipboard()->SetAsText(EditText()); });
  add(u"Vybrat vše", [this] {
    TWinControlHelper::TrySetFocus(this);
    SelectAll();
  });
  add(u"-", nullptr);
  // The settings dialog is a registered service; where the program offers
  // none the user is told so.
  add(u"Nastavit zobrazení", [this] {
    if (IRef<IZvEditComboDialog> dialog = ZvOfferedEditComboDialog())
      dialog->Execute(GetContext(), this);
    else
      ZvTellEditComboDialogUnavailable(this);
  });
  add(u"Výchozí nastavení zobrazení", [this] { RevertToDefaultExtraProperties(); });
  TMenuItem* agenda = add(u"Otevřít agendu pro dohledání detailů", [this] { OpenAgenda(); });
  add(u"-", nullptr);
  TMenuItem* clear = add(u"Vyčistit", [this] { ClearByUser(); });
  clear->SetShortCut(ShortCut(kRollVkDelete, kRollShiftCtrl));
  clear->SetTag(kClearItemTag);
  // Judged at each opening, because the read-only state and the protection of the field may change
  // after the menu is built.
  menu->OnPopup = [this, menu, agenda](TObject*) {
    const bool editable = !ReadOnly();
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      TMenuItem* item = menu->Items()->Items(i);
      if (item->Tag() == kClearItemTag) item->SetVisible(editable);
    }
    agenda->SetEnabled(RollTextAccessible());
  };
  SetPopupMenu(menu);
  SetTextField(fTextField);
}

// ---------------------------------------------------------------------------
// Clearing and the user's own changes

void TZvCustRollComboEdit::ClearByUser() {
  // A read-only or protected value is not the user's to clear.
  if (ReadOnly()) return;
  fTextBeforeKeyDown.clear();
  // Ctrl+Delete comes here from KeyDown; with the mark gone, the KeyUp that follows does not
  // report a typed text.
  fWasKeyDown = false;
  if (TField* field = Field()) {
    // A bound edit writes only to the field, and only when the data set agrees to be edited.
    if (DataLink()->Edit()) TFieldHelper::DataProtectedSetText(field, kNullID);
    return;
  }
  SetDataText(kNullID);
  // SetDataText marks no change, so Change has to do it; otherwise Admit would not raise OnAdmit.
  Change();
  Admit(false);
}

bool TZvCustRollComboEdit::MultiChoiceKeyDown(uint16_t Key, TShiftState Shift) {
  const TShiftState mods = Shift & (kRollShiftShift | kRollShiftAlt | kRollShiftCtrl);
  if (Key == kRollVkRight && mods == 0 && SelLength() > 0) {
    // One more character of the completion is taken.
    const int start = SelStart(), end = start + SelLength();
    // With "Pra" typed and "Praha" shown, the "h" at position 3 joins the buffer and the selection
    // shrinks from 3..5 to 4..5.
    fTempText += EditText()[static_cast<size_t>(start)];
    Perform(EM_SETSEL, static_cast<WPARAM>(start + 1), static_cast<LPARAM>(end));
    return true;
  }
  if (Key == kRollVkRight && mods == kRollShiftCtrl) {
    // The whole completed item is taken and a new one begins.
    fTempText = fTextFirst;
    if (fTempText.empty()) return false;
    SetText(EditText() + u",");
    SetSelStart(static_cast<int>(EditText().size()));
    // The buffer ends with the comma, so the next key starts the new item.
    fTempText += u',';
    fTextFirst.clear();
    return true;
  }
  return false;
}

void TZvCustRollComboEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (fMultiChoice && !IsPopupVisible() && MultiChoiceKeyDown(Key, Shift)) {
    Key = 0;
    return;
  }
  // Kept aside because the inherited handling may change Key.
  const uint16_t key = Key;
  TZvCustComboEdit::KeyDown(Key, Shift);
  // After these keys the buffer no longer matches the characters before the caret;
  // MultiChoiceTokenAtPos builds it again from the text.
  if (key == kRollVkBack || key == kRollVkEnd || key == kRollVkHome || key == kRollVkLeft || key == kRollVkDelete)
    fTempText.clear();
  // The key works here even where the menu with the same shortcut was not built.
  if (key == kRollVkDelete && (Shift & (kRollShiftShift | kRollShiftAlt | kRollShiftCtrl)) == kRollShiftCtrl) {
    ClearByUser();
    Key = 0;
  }
}

void TZvCustRollComboEdit::KeyPress(char16_t& Key) {
  // Escape over typed text gives the value's text back, so leaving does not
  // look the typed text up and lose the record chosen before; a second
  // Escape goes on to the form. A bound edit resets through its field, an
  // open list closes first.
  if (Key == kRollVkEscape && !fMultiChoice && !Field() && !IsPopupVisible() && !ReadOnly() &&
      EditText() != fValueText) {
    StopWhispererRefresh();
    fDoNotFindFirstValid = true;
    TZvScopeExit atEnd([&] { fDoNotFindFirstValid = false; });
    TZvCustComboEdit::SetText(fValueText);
    // This and the two flags below take back each sign of typing, so leaving the edit does not
    // look the discarded text up.
    fTextBeforeKeyDown = fValueText;
    fChangedByUser = false;
    fChangeAdmited = false;
    fTempText.clear();
    SelectAll();
    Key = 0;
    return;
  }
  TZvCustComboEdit::KeyPress(Key);
  // A comma would overwrite the selected completion. A completion that itself holds a comma is
  // left to the usual handling.
  if (!fMultiChoice || Key != u',' || SelLength() == 0 || fTextFirst.empty() || fTextFirst.find(u',') != UnicodeString::npos) return;
  // The completion stays; the comma follows it.
  SetSelLength(0);
  ZvPostKey(kRollVkEnd, 0, true);
  ZvSendText(u",");
  Key = 0;
}

void TZvCustRollComboEdit::AsyncRollAnswer(TMessage& Message) {
  Message.Result = 0;
  // Only the answer to this edit's own open request, by a live handle.
  if (!fInAsyncRequest) return;
  auto* request = dynamic_cast<IZvValidateRequest*>(TZvObjectHandles::Lookup(static_cast<int64_t>(Message.WParam)));
  if (!request) return;
  // The reference keeps the request, and with it the parameters used below, alive to the end of
  // the method.
  const IRef<IZvValidateRequest> hold(request);
  // Cleared before the answer is judged: even a refused one ends the request and frees the button
  // for the next.
  fInAsyncRequest = false;
  TZvParameters* params = hold->GetParams();
  if (!hold->GetResult() || !params) return;
  RollCommand(this, [&] {
    ApplyAnswer(vkList, params, true);
    Admit(true);
  });
}

void TZvCustRollComboEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == ZvAsyncRollAnswer) {
    try {
      AsyncRollAnswer(Message);
    } catch (const EAbort&) {
    }
    return;
  }
  // The menu is built with the roll: a context menu makes sure of both.
  if (Message.Msg == WM_CONTEXTMENU && !fClassID.IsEmpty()) GetRoll();
  TZvCustComboEdit::Dispatch(Message);
  switch (Message.Msg) {
    // Cut and paste change the text without a key that KeyUp could judge, so they are marked as
    // the user's change here.
    case WM_CUT:
    case WM_PASTE: fChangedByUser = true; break;
    case WM_CONTEXTMENU: break;
    case EM_REPLACESEL:
      fChangedByUser = true;
      if (IsBound()) DataLink()->Edit();
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Read-only state

bool TZvCustRollComboEdit::RollTextAccessible() {
  // An edit without a bound field has nothing to protect.
  if (!IsBound()) return true;
  return TComponentHelper::DataProtectionAccessible(this, DataLink()->DataSet(), DataField(), fTextField);
}

void TZvCustRollComboEdit::SetReadOnly(bool AValue) {
  // The wish is stored apart from the effective state. SetExtraProperties can so judge the
  // protection again without turning a protected field into a lasting read-only wish.
  fBaseReadOnly = AValue;
  const bool effective = AValue || !RollTextAccessible();
  SetEditReadOnly(effective);
  if (DataLink() && DataLink()->DataSource() && !ComponentState().Contains(csLoading))
    DataLink()->SetReadOnly(effective);
}

void TZvCustRollComboEdit::WndProc(TMessage& Message) {
  TZvCustComboEdit::WndProc(Message);
  // The button has to work in a read-only edit too, since ButtonClick then opens the agenda.
  if (Message.Msg == EM_SETREADONLY) Button()->SetEnabled(true);
}

// ---------------------------------------------------------------------------
// Display settings

namespace {
constexpr int kDefaultRollWidth = 30, kLargestRollWidth = 10000;
}  // namespace

TZvCustRollComboEdit::TExtraProperties TZvCustRollComboEdit::GetExtraProperties() {
  TExtraProperties p;
  p.TextField = fTextField;
  p.ConnectedControlField = fConnectedControlField;
  // Sizes leave in units independent of the screen's scaling, so settings saved on one screen fit
  // another.
  p.Width = CFxDPIScaling::Descale(GetControlForSizing()->Width());
  if (fConnectedControl) {
    p.ConnectedControlLeft = CFxDPIScaling::Descale(fConnectedControl->Left());
    p.ConnectedControlWidth = CFxDPIScaling::Descale(fConnectedControl->Width());
  }
  return p;
}

void TZvCustRollComboEdit::SetExtraProperties(const TExtraProperties& ADevicePixels) {
  // Only the first change records the defaults; later ones would record settings that are already
  // changed.
  if (!fIsDefaultsFilled) {
    fDefaults = GetExtraProperties();
    fIsDefaultsFilled = true;
  }
  SetTextField(ADevicePixels.TextField);
  fConnectedControlField = ADevicePixels.ConnectedControlField;
  GetControlForSizing()->SetWidth(ADevicePixels.Width);
  if (fConnectedControl) {
    fConnectedControl->SetLeft(ADevicePixels.ConnectedControlLeft);
    fConnectedControl->SetWidth(ADevicePixels.ConnectedControlWidth);
  }
  // The shown text and the connected control follow the new fields.
  if (!fClassID.IsEmpty()) {
    const UnicodeString value = fDataText;
    // Emptied so that AssignDataText sees a difference and asks the roll for the text of the new
    // field; an empty value needs no request.
    fDataText.clear();
    fHasActualConnectedControlText = false;
    AssignDataText(value, false);
  }
  // Access depends on the text field, which has just changed, so the effective read-only state is
  // worked out again.
  SetReadOnly(fBaseReadOnly);
}

TZvCustRollComboEdit::TExtraProperties TZvCustRollComboEdit::GetDefaultExtraProperties() {
  if (!fIsDefaultsFilled) return GetExtraProperties();
  TExtraProperties p = fDefaults;
  // A control disconnected since the defaults were taken has no place to go back to.
  if (!fConnectedControl) p.ConnectedControlLeft = p.ConnectedControlWidth = 0;
  return p;
}

void TZvCustRollComboEdit::RevertToDefaultExtraProperties() {
  TExtraProperties p = GetDefaultExtraProperties();
  // The defaults are stored without scaling, while SetExtraProperties takes device pixels.
  p.Width = CFxDPIScaling::Scale(p.Width);
  p.ConnectedControlLeft = CFxDPIScaling::Scale(p.ConnectedControlLeft);
  p.ConnectedControlWidth = CFxDPIScaling::Scale(p.ConnectedControlWidth);
  SetExtraProperties(p);
  // From here the edit counts as unchanged, and the next change records its defaults anew.
  fIsDefaultsFilled = false;
}

UnicodeString TZvCustRollComboEdit::GetPackedExtraProperties() {
  const TExtraProperties p = GetExtraProperties();
  // Five parts in a fixed order, such as "Code;Name;200;210;150"; SetPackedExtraProperties reads
  // them in the same order.
  return p.TextField + u";" + p.ConnectedControlField + u";" + IntToStr(static_cast<int64_t>(p.Width)) + u";" +
         IntToStr(static_cast<int64_t>(p.ConnectedControlLeft)) + u";" +
         IntToStr(static_cast<int64_t>(p.ConnectedControlWidth));
}

void TZvCustRollComboEdit::SetPackedExtraProperties(const UnicodeString& AValue) {
  UnicodeString rest = AValue;
  auto number = [&rest](int ADefault, int ALargest) {
    // Each call takes the next part off the text, so the order of the calls below is the order of
    // the format.
    const UnicodeString part = ZRLString::TrapStr(rest, u';');
    int value = 0;
    // A missing, unreadable, zero, negative or too large number becomes the default: a width of
    // "0" or "20000" gives 30 before scaling.
    if (!TryStrToInt(part, value) || value <= 0 || value > ALargest) value = ADefault;
    return value;
  };
  TExtraProperties p;
  p.TextField = ZRLString::TrapStr(rest, u';');
  p.ConnectedControlField = ZRLString::TrapStr(rest, u';');
  p.Width = CFxDPIScaling::Scale(number(kDefaultRollWidth, kLargestRollWidth));
  p.ConnectedControlLeft = CFxDPIScaling::Scale(number(0, INT32_MAX));
  p.ConnectedControlWidth = CFxDPIScaling::Scale(number(0, INT32_MAX));
  SetExtraProperties(p);
}

namespace {
UnicodeString RollSettingsPath(const UnicodeString& APath, TControl* AControl) {
  UnicodeString path = APath;
  // "Main" and "Main\" both lead to "Main\Name" for a control called Name, and an empty path gives
  // "\Name".
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return path + AControl->Name();
}

template <class F>
void ForEachRollComboEdit(TControl* AControl, const UnicodeString& APath, F AStep) {
  if (!AControl) return;
  if (auto* roll = dynamic_cast<TZvCustRollComboEdit*>(AControl)) {
    // The walk ends at a roll edit; the controls inside it are not visited.
    AStep(roll, RollSettingsPath(APath, roll));
    return;
  }
  auto* parent = dynamic_cast<TWinControl*>(AControl);
  if (!parent) return;
  // The names of the parents are part of the key, so equally named edits in different panels keep
  // separate settings.
  const UnicodeString path = RollSettingsPath(APath, AControl);
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) ForEachRollComboEdit(child, path, AStep);
}
}  // namespace

void ZvGetRollComboBoxesProperties(TZvParameter* AList, TControl* AControl, const UnicodeString& APath) {
  if (!AList) return;
  ForEachRollComboEdit(AControl, APath, [AList](TZvCustRollComboEdit* AEdit, const UnicodeString& AName) {
    // Edits still at their defaults are left out, so they follow later changes of those defaults.
    if (AEdit->IsExtraPropertiesSet()) SetStringParam(AList, AName, AEdit->GetPackedExtraProperties());
  });
}

void ZvSetRollComboBoxesProperties(TZvParameter* AList, TControl* AControl, const UnicodeString& APath) {
  if (!AList) return;
  ForEachRollComboEdit(AControl, APath, [AList](TZvCustRollComboEdit* AEdit, const UnicodeString& AName) {
    // An edit without a stored entry keeps its present settings.
    if (TZvParameter* stored = AList->ParamByName(AName)) AEdit->SetPackedExtraProperties(stored->GetAsString());
  });
}

void ZvSetDefaultRollComboBoxesProperties(TControl* AControl, const UnicodeString& APath) {
  // A frame keeps the settings of its own controls.
  if (!AControl || dynamic_cast<IZvFrame*>(AControl->Owner())) return;
  if (auto* roll = dynamic_cast<TZvCustRollComboEdit*>(AControl)) {
    roll->RevertToDefaultExtraProperties();
    return;
  }
  auto* parent = dynamic_cast<TWinControl*>(AControl);
  if (!parent) return;
  const UnicodeString path = RollSettingsPath(APath, AControl);
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) ZvSetDefaultRollComboBoxesProperties(child, path);
}

// ---------------------------------------------------------------------------
// Binding

namespace {
bool RollEditing(TDataSet* ADataSet) {
  return ADataSet && (ADataSet->State() == dsEdit || ADataSet->State() == dsInsert || ADataSet->State() == dsSetKey);
}
}  // namespace

void TZvCustRollComboEdit::DataFieldChanged() {
  TZvCustComboEdit::DataFieldChanged();
  TDataSet* data = DataLink() && DataLink()->DataSource() ? DataLink()->DataSet() : nullptr;
  if (!data) return;
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(data);
  if (!objects) {
    fMultiChoice = false;
    return;
  }
  IRef<IZvObjectSpace> space = objects->ObjectSpace();
  const TGUID cls = objects->GetBusinessObjectCLSID();
  if (!space || cls.IsEmpty() || DataField().empty()) return;
  // The settings of the field come from a dummy object of the class, so no record has to be
  // loaded.
  IRef<IZvBusinessData> dummy = Supports<IZvBusinessData>(space->GetDummyObject(cls));
  PZvBusinessFieldDescRecord desc = nullptr;
  if (!dummy || !dummy->FindFieldDesc(DataField(), desc) || ZvIsSystemFieldCode(desc->Code)) return;
  TStringList settings;
  dummy->GetFieldEditMethod(desc->Code, &settings);
  fMultiChoice = ZRLBool::ToBool(settings.Values(u"_MultiChoice"));
}

void TZvCustRollComboEdit::DataChange() {
  TField* field = Field();
  if (!field) {
    TZvCustComboEdit::DataChange();
    return;
  }
  CheckClassID();
  SetAlignment(field->Alignment());
  if (EditMask() != field->EditMask()) SetEditMask(field->EditMask());
  // Tells after AssignDataText whether the identifier changed.
  fDataTextChanged = false;
  const bool memo = field->DataType() == ftMemo || field->DataType() == ftWideMemo;
  const UnicodeString stored =
      memo ? TFieldHelper::DataProtectedAsString(field) : TFieldHelper::DataProtectedText(field);
  const bool saved = fDisableAdmiting;
  fDisableAdmiting = true;
  try {
    AssignDataText(stored, false);
    // With the same identifier nothing was looked up, yet the user may have typed over the text,
    // so the record's text is shown again.
    if (!fDataTextChanged) {
      fDoNotFindFirstValid = true;
      TZvCustComboEdit::SetText(LookUpText(fTextField));
      fValueText = EditText();
      fDoNotFindFirstValid = false;
      RefreshConnectedControl();
    }
  } catch (...) {
    fDoNotFindFirstValid = false;
    fDisableAdmiting = saved;
    throw;
  }
  fDisableAdmiting = saved;
}

void TZvCustRollComboEdit::UpdateData() {
  TField* field = Field();
  if (!field) ZRLAssertFailed(u"Assertion failure", "uZvCustRollComboEdit", __LINE__);
  // The typed text is turned into an identifier first; otherwise the field would get the one that
  // belongs to the text before.
  CorrectDataText();
  TFieldHelper::DataProtectedSetText(field, DataText());
}

void TZvCustRollComboEdit::WriteDataTextToField() {
  ValidateEdit();
  TField* field = Field();
  // Showing a record also passes through here; outside an edit state that must not write to the
  // data set.
  if (!field || !DataLink()->Editing() || !RollEditing(DataLink()->DataSet())) return;
  const bool text = field->DataType() == ftString || field->DataType() == ftWideString;
  const UnicodeString data = DataText();
  if (fMultiChoice && text && field->Size() > 0 && static_cast<int>(data.size()) > field->Size()) {
    ZvShowMessage(u"Příliš mnoho odkazů",
                  u"Do dané položky není možné vybrat takové množství odkazů z číselníku.\r\n"
                  u"Přebytečné odkazy budou odstraněny.",
                  mdInformation);
    // Cut after the last whole identifier: half an identifier would name
    // another record or none.
    UnicodeString cut = data.substr(0, static_cast<size_t>(field->Size()));
    // Size 25 cuts three identifiers of ten characters inside the third; the last semicolon is at
    // 21, so two whole ones remain. Size 21 ends just before a semicolon, and nothing more is cut.
    if (data[cut.size()] != u';')
      if (const size_t last = cut.rfind(u';'); last != UnicodeString::npos) cut.erase(last);
    // Leads back here through ApplyAnswer, now with the shortened text, and shows the texts of the
    // identifiers that remain.
    AssignDataText(cut, false);
    TFieldHelper::DataProtectedSetText(field, DataText());
    DataChange();
    return;
  }
  TFieldHelper::DataProtectedSetText(field, data);
}

// Nothing is registered at this level; the call only raises the counter below, so each start needs
// its finalization.
void uZvCustRollComboEditInitialization() { uZvCustComboEditInitialization(); }
void uZvCustRollComboEditFinalization() { uZvCustComboEditFinalization(); }
