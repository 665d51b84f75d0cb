// The roll columns of the multi-line grid and the exchange of the wait
// window's board during their look-ups.
#include <cstring>

#include "Forms.h"
#include "Roll.Interfaces.h"
#include "StringList.h"
#include "iBusinessObjects.h"
#include "iBusinessObjectsX.h"
#include "iDataProtection.h"
#include "iObjectSpaces.h"
#include "iZCLFunc.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uBOFieldRollParams.h"
#include "uCustomObjectDataSet.h"
#include "uError.h"
#include "iDatasetDataProtection.h"
#include "uHelperTControlCmpl.h"
#include "uHelperTField.h"
#include "uObjectHandles.h"
#include "uParams.h"
#include "uRollMaster.h"
#include "uZvMultiGrid.h"
#include "uWaitWin.h"
#include "uZvWaitWinManager.h"

namespace {

// Stands in for the text when data protection denies it. It travels as an ordinary _Text value, so
// the code that reads the parameters back needs no special case.
constexpr const char16_t* kProtectedText = u"*****";
constexpr const char16_t* kEmptyID = u"0000000000";

// Creates the entry or overwrites it, so a caller may replace a value that SaveToParams has
// already put in.
void SetStringParam(TZvParameters* AParams, const UnicodeString& AName, const UnicodeString& AValue) {
  AParams->GetOrCreateParam(dtString, AName)->SetAsString(AValue);
}

// Left, top, right, bottom as four 32-bit integers in the machine's order.
TBytes RectBytes(const TRect& R) {
  // The result is always 16 bytes: an edit at 10, 20 that is 100 wide and 20 high gives 10, 20,
  // 110, 40 at four bytes each.
  const int32_t parts[4] = {R.Left, R.Top, R.Right, R.Bottom};
  TBytes bytes(sizeof parts);
  std::memcpy(bytes.data(), parts, sizeof parts);
  return bytes;
}

[[noreturn]] void RollAssertion(int ALine) { ZRLAssertFailed(u"Assertion failure", "uZvMultiGrid", ALine); }

// A flag set for a scope, cleared again also when the scope fails.
struct TFlagScope {
  // The destructor sets the flag to false and does not bring back its earlier value. A nested
  // scope on the same flag would therefore clear it too early, so test the flag before opening a
  // scope, as CorrectDataText does.
  bool& F;
  explicit TFlagScope(bool& AFlag) : F(AFlag) { F = true; }
  ~TFlagScope() { F = false; }
};

}  // namespace

// ---------------------------------------------------------------------------
// The exchange of the wait window's board

TZvExchangeWaitWinBoard::TZvExchangeWaitWinBoard() = default;

// Releases the remembered boards without putting any of them back; that happens in RestoreBoard
// alone, so each exchange has to be undone before this object goes.
TZvExchangeWaitWinBoard::~TZvExchangeWaitWinBoard() { fPreviousBoards.clear(); }

void TZvExchangeWaitWinBoard::Init(const IRef<IZvContext>& AContext, TZvForModalStatus AForModalStatus) {
  fContext = AContext;
  fForModalStatus = AForModalStatus;
}

void TZvExchangeWaitWinBoard::SetContext(const IRef<IZvContext>& AContext) { fContext = AContext; }

// Puts a new board in place only if the form kind matches the status. With fmsModal and a context
// without the modal mark, modal is false, so the method returns before anything is remembered and
// the current board stays.
void TZvExchangeWaitWinBoard::OverrideBoard(const IRef<IZvWaitBoard>& ANewBoard) {
  if (fForModalStatus == fmsNone) return;
  // Tested after the fmsNone exit, so a missing context is allowed as long as no exchange is
  // wanted. LookUpQuietly relies on this order.
  if (!fContext) RollAssertion(__LINE__);
  // Contexts of modal forms carry the modal mark.
  IRef<IZvContextMarks> marks = Supports<IZvContextMarks>(fContext);
  const bool modal = marks && marks->HasMark(ZvModalFormContextMark);
  const bool exchange = fForModalStatus == fmsAny || (fForModalStatus == fmsModal && modal) ||
                        (fForModalStatus == fmsModeless && !modal);
  if (!exchange) return;
  TZvWaitWinManager& manager = ZvWaitWinManager();
  // The boards form a stack. If A is current and B and then C are set, the stack holds A, B, and
  // two restores bring back B and then A.
  fPreviousBoards.push_back(manager.Board());
  manager.SetBoard(ANewBoard);
}

void TZvExchangeWaitWinBoard::OverrideWithNullBoard() { OverrideBoard(ZvNullWaitWinBoard()); }

void TZvExchangeWaitWinBoard::RestoreBoard() {
  // An OverrideBoard that exchanged nothing also remembered nothing, so its matching restore ends
  // here.
  if (fPreviousBoards.empty()) return;
  // The local reference keeps the board alive between its removal from the list and its handover
  // to the manager.
  IRef<IZvWaitBoard> board = fPreviousBoards.back();
  fPreviousBoards.pop_back();
  ZvWaitWinManager().SetBoard(board);
}

// ---------------------------------------------------------------------------
// The roll column

TZvMultiGridCustomRollColumn::TZvMultiGridCustomRollColumn(TComponent* AOwner)
    : TZvMultiGridCustomColumn(AOwner), FParameters(std::make_unique<TStringList>()) {
  FComplete = true;
  FKind = ckUser;
}

TZvMultiGridCustomRollColumn::~TZvMultiGridCustomRollColumn() {
  // A late answer names this column by its handle, which dies with it.
  FRoll = nullptr;
  fExchangeWaitWinBoard.reset();
}

UnicodeString TZvMultiGridCustomRollColumn::ClassID() const { return ZRLGuid::Pack(FClassID); }

void TZvMultiGridCustomRollColumn::SetClassID(const UnicodeString& Value) {
  // The comparison is made on the unpacked identifier, so assigning the same class again keeps the
  // loaded roll.
  const TGUID id = ZRLGuid::Unpack(Value);
  if (id == FClassID) return;
  FClassID = id;
  DropRoll();
}

void TZvMultiGridCustomRollColumn::SetSecurityMask(int Value) {
  if (Value == FSecurityMask) return;
  FSecurityMask = Value;
  // The cached roll was fetched for the old mask as well as the class, so a change of either must
  // make Roll() fetch again.
  DropRoll();
}

void TZvMultiGridCustomRollColumn::DropRoll() { FRoll = nullptr; }

TStrings* TZvMultiGridCustomRollColumn::Parameters() const { return FParameters.get(); }

void TZvMultiGridCustomRollColumn::SetParameters(TStrings* Value) {
  // Copies the lines into the column's own list; the caller keeps its list, and null leaves the
  // present lines alone.
  if (Value) FParameters->Assign(*Value);
}

// Created at first use and owned by the column, so callers must not delete the pointer or keep it
// longer than the column lives.
TZvExchangeWaitWinBoard* TZvMultiGridCustomRollColumn::ExchangeWaitWinBoard() {
  if (!fExchangeWaitWinBoard) fExchangeWaitWinBoard = std::make_unique<TZvExchangeWaitWinBoard>();
  return fExchangeWaitWinBoard.get();
}

// Loads the roll at first need and caches it. Without a class, or with a context that provides no
// rolls, the answer is null; nothing is cached then, so the next call tries again.
IRef<IZvRoll> TZvMultiGridCustomRollColumn::Roll() {
  if (FRoll) return FRoll;
  if (FClassID.IsEmpty()) return nullptr;
  IRef<IZvRollProvider> provider = Supports<IZvRollProvider>(GetContext());
  if (!provider) return nullptr;
  FRoll = provider->GetRoll(FClassID, FSecurityMask);
  // FRoll is already set when the event fires, so a handler that calls Roll() gets the new roll
  // and does not start a second load.
  if (FRoll && OnAfterLoadRoll) OnAfterLoadRoll(this, FRoll);
  return FRoll;
}

// At run time the first answer is kept in FTextField: a name already set, else the default key of
// the roll, else Code. It reads FRoll and does not load a roll, so the result depends on whether
// Roll() has succeeded before.
UnicodeString TZvMultiGridCustomRollColumn::TextField() {
  if (!ComponentState().Contains(csDesigning) && FTextField.empty()) {
    if (FRoll) FTextField = FRoll->GetDefaultTextKey();
    if (FTextField.empty()) FTextField = u"Code";
  }
  return FTextField;
}

bool TZvMultiGridCustomRollColumn::IsClassIDEmpty() {
  // The handler runs before the test and may still supply a class. SetDataText, LoadText and
  // GetDisplayText ignore the result and call this method for that effect alone.
  if (OnCheckClassID) OnCheckClassID(this);
  return FClassID.IsEmpty();
}

IRef<IZvContext> TZvMultiGridCustomRollColumn::GetContext() { return FGrid ? FGrid->Context() : nullptr; }

void TZvMultiGridCustomRollColumn::SetDataText(const UnicodeString& Value) {
  IsClassIDEmpty();
  if (Value != FDataText) FDataText = Value;
}

void TZvMultiGridCustomRollColumn::SaveToParams(TZvParameters* AParams, TZvValidate) {
  if (!AParams) return;
  // Everything already in the set is lost here, so overrides add their entries after the base
  // call, and callers such as GetDisplayText replace _ID or _TextField only after saving.
  AParams->Clear();
  SetStringParam(AParams, u"_ID", GetDataText());
  SetStringParam(AParams, u"_Text", FText);
  // A forced column sends no entry at all.
  if (!GetForcedField()) AParams->GetOrCreateParam(dtBoolean, u"_ForcedField")->SetAsBoolean(false);
  // Without an in-place edit the rectangle is still sent, as four zeros.
  TZvInplaceEdit* edit = FGrid ? FGrid->GetInplaceEdit() : nullptr;
  AParams->GetOrCreateParam(dtBytes, u"_Rect")
      ->SetAsBytes(RectBytes(edit ? ZCLRect::AbsoluteBoundsRect(edit) : TRect{}));
  if (const UnicodeString field = TextField(); !field.empty()) SetStringParam(AParams, u"_TextField", field);
  ZvStringsToParameters(FParameters.get(), AParams);
  // Named by its handle: an answer after the column is gone finds nothing.
  if (FGrid && TControlCmplHelper::IsOnSiteForm(FGrid))
    AParams->GetOrCreateParam(dtObject, u"_AsyncRequestObject")->SetAsObject(this);
}

void TZvMultiGridCustomRollColumn::LoadFromParams(TZvParameters* AParams) {
  if (!AParams) return;
  // A missing entry leaves the current value unchanged, so an answer may carry the identifier or
  // the text alone.
  if (TZvParameter* id = AParams->ParamByName(u"_ID")) FDataText = id->GetAsString();
  if (TZvParameter* text = AParams->ParamByName(u"_Text")) FText = text->GetAsString();
}

void TZvMultiGridCustomRollColumn::DoBeforeValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) {
  if (OnBeforeValidate) OnBeforeValidate(this, AResult, AParams, AType);
}

void TZvMultiGridCustomRollColumn::DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) {
  if (OnAfterValidate) OnAfterValidate(this, AResult, AParams, AType);
}

bool TZvMultiGridCustomRollColumn::Validate(TZvValidate ATyp) {
  // Only one request may be open. A second one would overwrite fAsyncType and fAsyncRecord, by
  // which the first answer is later judged.
  if (fInAsyncRequest) throw ZvError(ZvErrRollAsyncRequest, SZvRollAsyncRequest, esSerious);
  IRef<IZvRoll> roll = Roll();
  if (!roll) return false;
  // A hidden column counts as valid without asking the roll, but only once a roll has been found.
  if (!FVisible) return true;
  TZvParameters params;
  {
    // The flag is up only while Validate collects its parameters. TZvMultiGridRollColumn reads it
    // to call InitParams here, but not for look-ups or completion.
    TFlagScope allow(fAllowRollInitParams);
    SaveToParams(&params, ATyp);
  }
  DoBeforeValidate(false, &params, ATyp);
  bool result = false;
  if (ATyp == vkList) {
    TForm* form = FGrid ? dynamic_cast<TForm*>(GetParentForm(FGrid)) : nullptr;
    // Through the host's registered roll form, which takes the roll of the
    // class and mask from the context.
    result = ZvShowRoll(GetContext(), form, FClassID, &params, FSecurityMask, u"");
    const bool async = params.ParamAsBoolean(u"_AsyncRequest", false);
    // Nothing chosen and no later answer: the user closed the list.
    if (!async && !result) throw EAbort(u"");
    // Remembers a choice made in the list, so that the validation which follows when the value is
    // posted accepts it without searching again. PostValue clears the flag.
    fIDSelectedFromRoll = result;
  } else if (fIDSelectedFromRoll) {
    result = true;
  } else {
    try {
      result = roll->DeprecatedValidate(ATyp, &params, TZvPrefillingMethod::pmOnlyIfOne);
    } catch (const EDataProtection&) {
      // Protected data counts as valid: the text becomes the mask, while _ID still holds the
      // identifier saved above, so the record keeps its reference.
      SetStringParam(&params, u"_Text", kProtectedText);
      result = true;
    }
  }
  // Read after the call because it is the roll that reports through the parameters whether its
  // answer comes later.
  fInAsyncRequest = params.ParamAsBoolean(u"_AsyncRequest", false);
  fAsyncType = ATyp;
  if (!fInAsyncRequest) {
    ApplyValidateResult(ATyp, &params, result);
  } else if (TDataSet* ds = FColumnLink ? FColumnLink->DataSet() : nullptr) {
    // Notes the record the question was asked for; OnAsyncRecord compares it with the current one
    // when the answer arrives.
    fAsyncRecord = ds->GetBookmark().Bytes();
    fAsyncInserting = ds->State() == dsInsert;
  }
  return result;
}

bool TZvMultiGridCustomRollColumn::OnAsyncRecord() {
  TDataSet* ds = FColumnLink ? FColumnLink->DataSet() : nullptr;
  if (!ds || !ds->Active()) return false;
  // Example for a new record: both bookmarks are empty and fAsyncInserting is true, so the answer
  // fits while the state is dsInsert and no longer fits once the state changes. If just one
  // bookmark is empty, the records differ.
  const TBytes now = ds->GetBookmark().Bytes();
  // A new record has no bookmark yet: it is still the one while it is
  // being inserted.
  if (now.empty() || fAsyncRecord.empty())
    return now.empty() && fAsyncRecord.empty() && fAsyncInserting == (ds->State() == dsInsert);
  return ds->CompareBookmarks(TBookmark(fAsyncRecord), TBookmark(now)) == 0;
}

// Takes over the outcome for direct and late answers alike, then writes the field and tells the
// handlers last. After a failure AParams is filled anew for the second question, so
// DoAfterValidate sees those values and not the first ones.
void TZvMultiGridCustomRollColumn::ApplyValidateResult(TZvValidate AType, TZvParameters* AParams, bool AResult) {
  if (AResult) {
    LoadFromParams(AParams);
  } else if (IRef<IZvRoll> roll = Roll()) {
    // The previous identifier stays while its record still exists: the
    // question names the identifier alone (the typed text just failed).
    SaveToParams(AParams, vkFindExact);
    SetStringParam(AParams, u"_Text", u"");
    try {
      // With identifier 0000000123 and a typed text that failed, the roll is asked for 0000000123
      // alone. If it is found, FDataText stays; if not, the null identifier replaces it.
      if (!roll->FindExact(AParams)) FDataText = roll->GetNullID();
    } catch (const EDataProtection&) {
      FText = kProtectedText;
      FDataText = roll->GetNullID();
    }
  }
  // False is needed here: with true, PostDataText would call CorrectDataText and so start another
  // validation from within this one.
  PostDataText(false);
  DoAfterValidate(AResult, AParams, AType);
}

void TZvMultiGridCustomRollColumn::PostDataText(bool ACorrect) {
  if (!FColumnLink->Editing()) return;
  if (ACorrect) CorrectDataText();
  TField* f = Field();
  // An equal value is not written again, so the field is not touched without need.
  if (f && TFieldHelper::DataProtectedText(f) != GetDataText()) TFieldHelper::DataProtectedSetText(f, GetDataText());
}

bool TZvMultiGridCustomRollColumn::CorrectDataText() {
  // Handlers called during validation may lead back here; the nested call returns false and leaves
  // the work to the outer one.
  if (fCorrectingDataText) return false;
  TFlagScope guard(fCorrectingDataText);
  if (ReadOnly()) return false;
  // A failed validation has already kept a still existing identifier or
  // put the null one in its place; resetting it here would lose the first.
  return Validate(vkFindExact);
}

void TZvMultiGridCustomRollColumn::SetText(const UnicodeString& Value) {
  if (!LinkHasField()) return;
  // Has to be set before CorrectDataText, because SaveToParams takes the _Text to search for from
  // FText.
  FText = Value;
  CorrectDataText();
  if (FColumnLink->Editing()) TFieldHelper::DataProtectedSetText(Field(), GetDataText());
}

// Completes typed text by a partial search without going through Validate. AText and the
// identifier change only on a match; protected data counts as no match. The field itself is not
// written here.
bool TZvMultiGridCustomRollColumn::CompleteText(UnicodeString& AText) {
  IRef<IZvRoll> roll = Roll();
  if (!roll) return false;
  TZvParameters params;
  SaveToParams(&params, vkFindPart);
  SetStringParam(&params, u"_Text", AText);
  DoBeforeValidate(false, &params, vkFindPart);
  bool result = false;
  try {
    result = roll->FindPart(&params);
  } catch (const EDataProtection&) {
    result = false;
  }
  DoAfterValidate(result, &params, vkFindPart);
  if (result) {
    AText = params.ParamAsString(u"_Text", AText);
    SetDataText(params.ParamAsString(u"_ID", GetDataText()));
  }
  return result;
}

void TZvMultiGridCustomRollColumn::UserAction() {
  TZvMultiGridCustomColumn::UserAction();
  if (ReadOnly()) return;
  // Validate throws EAbort when the list is closed without a choice, so PostValue is then not
  // reached. With a request still open PostValue returns at once, and AsyncRollAnswer calls it
  // later.
  PostValue(Validate(vkList));
}

void TZvMultiGridCustomRollColumn::PostValue(bool) {
  if (fInAsyncRequest || !FColumnLink) return;
  try {
    FColumnLink->Modified();
    FColumnLink->UpdateRecord();
  } catch (...) {
    // Selects the rejected entry so the user can type over it, then passes the error on.
    if (TZvInplaceEdit* edit = FGrid ? FGrid->GetInplaceEdit() : nullptr) edit->SelectAll();
    throw;
  }
  // Cleared only after UpdateRecord, since a validation during that call still has to see that the
  // identifier came from the list.
  fIDSelectedFromRoll = false;
}

void TZvMultiGridCustomRollColumn::UpdateData() { PostDataText(true); }

void TZvMultiGridCustomRollColumn::AsyncRollAnswer(TMessage& Message) {
  Message.Result = 0;
  if (!fInAsyncRequest) return;
  auto* request = dynamic_cast<IZvValidateRequest*>(TZvObjectHandles::Lookup(static_cast<int64_t>(Message.WParam)));
  if (!request) return;
  // Holds the request until the method ends, because its parameters are used while handlers and
  // the data set run.
  const IRef<IZvValidateRequest> hold(request);
  // Must come before the result is applied: while the flag is set, PostValue does nothing and
  // Validate throws.
  fInAsyncRequest = false;
  const bool result = hold->GetResult();
  // The choice belongs to the record the list was opened for; once the
  // user has gone on to another record it is not written there.
  if (!OnAsyncRecord()) return;
  // A list closed without a choice changes nothing.
  if (fAsyncType != vkList || result) {
    ApplyValidateResult(fAsyncType, hold->GetParams(), result);
    PostValue(result);
  }
  Message.Result = 0;
}

void TZvMultiGridCustomRollColumn::Dispatch(TMessage& Message) {
  if (Message.Msg == ZvAsyncRollAnswer) {
    AsyncRollAnswer(Message);
    return;
  }
  TZvMultiGridCustomColumn::Dispatch(Message);
}

void TZvMultiGridCustomRollColumn::RefreshColumnText() {
  TZvMultiGridCustomColumn::RefreshColumnText();
  if (TField* f = LinkHasField() ? Field() : nullptr) {
    SetDataText(TFieldHelper::DataProtectedText(f));
    // LoadText ends in an assertion without a roll, hence the test. SetDataText comes first
    // because the look-up goes by the identifier.
    if (Roll()) LoadText();
  } else {
    FText.clear();
    if (IRef<IZvRoll> roll = Roll()) FDataText = roll->GetNullID();
  }
}

void TZvMultiGridCustomRollColumn::LookUpQuietly(TZvParameters* AParams) {
  IRef<IZvRoll> roll = Roll();
  if (!roll) RollAssertion(__LINE__);
  TZvExchangeWaitWinBoard* board = ExchangeWaitWinBoard();
  // Init, the change to fmsNone and the override must keep this order: Init sets the status anew,
  // and OverrideBoard acts on it.
  board->Init(GetContext(), TZvExchangeWaitWinBoard::fmsModal);
  // No context: nothing to tell a modal form by, so nothing is exchanged.
  if (!GetContext()) board->SetForModalStatus(TZvExchangeWaitWinBoard::fmsNone);
  board->OverrideWithNullBoard();
  struct TRestore {
    TZvExchangeWaitWinBoard* B;
    // Puts the board back when LookUp throws as well, including errors that are not caught below.
    ~TRestore() { B->RestoreBoard(); }
  } restore{board};
  try {
    roll->LookUp(AParams);
  } catch (const EDataProtection&) {
    SetStringParam(AParams, u"_Text", kProtectedText);
  }
}

void TZvMultiGridCustomRollColumn::LoadText() {
  IsClassIDEmpty();
  FText.clear();
  TZvParameters params;
  SaveToParams(&params, vkLookUp);
  SetStringParam(&params, u"_TextField", TextField());
  LookUpQuietly(&params);
  FText = params.ParamAsString(u"_Text", u"");
}

// Works out the text from the field's present value and leaves FText and FDataText as they are, so
// drawing a cell does not disturb the value being edited.
UnicodeString TZvMultiGridCustomRollColumn::GetDisplayText() {
  if (ComponentState().Contains(csDesigning)) return FText;
  IsClassIDEmpty();
  TField* f = LinkHasField() ? Field() : nullptr;
  const UnicodeString id = f ? f->AsString() : UnicodeString();
  // The empty identifier shows nothing and asks nobody.
  if (!f || id == kEmptyID || ZRLString::IsBlank(id)) return {};
  TZvParameters params;
  SaveToParams(&params, vkLookUp);
  // Replaces the identifier SaveToParams took from the column with the one read from the field.
  SetStringParam(&params, u"_ID", id);
  SetStringParam(&params, u"_TextField", TextField());
  TDataSet* ds = FGrid && FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
  // Access is checked before the look-up, so for a denied field the roll is not asked.
  if (ds && !TComponentHelper::DataProtectionAccessible(this, ds, FFieldName, TextField())) {
    SetStringParam(&params, u"_Text", kProtectedText);
  } else {
    LookUpQuietly(&params);
  }
  UnicodeString text = params.ParamAsString(u"_Text", u"");
  if (fCallGetTextEvent && OnGetTextEvent) OnGetTextEvent(this, text);
  return text;
}

bool TZvMultiGridCustomRollColumn::GetCustomReadOnly(TObject* AObject) {
  if (!AObject || !FColumnLink || !Field()) return false;
  IRef<IZvDataProtectionBusinessObject> protection =
      Supports<IZvDataProtectionBusinessObject>(IRef<IInterface>(dynamic_cast<IInterface*>(AObject)));
  if (!protection) return false;
  // The right is asked for the text behind the reference: field Partner with text field Code is
  // checked as Partner.Code. The answer is also kept in FReadOnly; the early exits leave that
  // value alone.
  FReadOnly = !protection->Accessible(FColumnLink->FieldName() + u"." + TextField());
  return FReadOnly;
}

void TZvMultiGridCustomRollColumn::AfterSetInplaceEdit() {
  TZvMultiGridCustomColumn::AfterSetInplaceEdit();
  TZvInplaceEdit* edit = FGrid ? FGrid->GetInplaceEdit() : nullptr;
  if (!edit) return;
  edit->Button()->SetImageIndex(2);
  edit->Button()->SetDisabledImageIndex(0);
  edit->Button()->SetHotImageIndex(4);
  edit->Button()->SetPressedImageIndex(4);
  edit->ResetColors(false);
}

// ---------------------------------------------------------------------------
// The published roll column

void TZvMultiGridRollColumn::SaveToParams(TZvParameters* AParams, TZvValidate ATyp) {
  TZvMultiGridCustomRollColumn::SaveToParams(AParams, ATyp);
  if (!AParams || !fAllowRollInitParams) return;
  // Has to follow the base call, which clears the set.
  if (IRef<IZvRoll> roll = Roll()) roll->InitParams(AParams);
}

// ---------------------------------------------------------------------------
// The roll column of a business object's field

namespace {

TZvCustomObjectDataSet* ObjectDataSetOf(TZvFieldDataLink* ALink) {
  if (!ALink || !ALink->DataSource()) return nullptr;
  return dynamic_cast<TZvCustomObjectDataSet*>(ALink->DataSet());
}

struct TFieldValidation {
  IRef<IZvBusinessValidation> Validation;
  int32_t Code = 0;
};

// Finds the validation object for a field of the current record. A null Validation means there is
// nobody to ask, and callers then skip their step.
TFieldValidation FieldValidationOf(TZvFieldDataLink* ALink, const UnicodeString& AFieldName) {
  TFieldValidation result;
  TZvCustomObjectDataSet* data = ObjectDataSetOf(ALink);
  if (!data || AFieldName.empty()) return result;
  IRef<IZvBusinessValidation> current = Supports<IZvBusinessValidation>(data->CurrentObject());
  if (!current) return result;
  UnicodeString name = AFieldName;
  // The same local name goes into both calls, so the field code is asked for with the name as the
  // first call left it.
  result.Validation = Supports<IZvBusinessValidation>(current->GetValidationObjectDottedField(name));
  if (result.Validation) result.Code = result.Validation->GetFieldCode(name);
  return result;
}

}  // namespace

// Derives class and mask from the business class through a dummy object, so no current record is
// needed. If any step fails, the empty class and mask 0 are assigned, which also drops a roll
// loaded earlier.
void TZvMultiGridObjectRollColumn::AssignClassFromField() {
  TGUID roll{};
  int32_t mask = 0;
  TZvCustomObjectDataSet* data = ObjectDataSetOf(FColumnLink.get());
  if (data && !FFieldName.empty()) {
    IRef<IZvObjectSpace> space = data->ObjectSpace();
    const TGUID cls = data->GetBusinessObjectCLSID();
    if (space && !cls.IsEmpty()) {
      UnicodeString field = FFieldName;
      IRef<IZvBusinessValidation> dummy = Supports<IZvBusinessValidation>(space->GetDummyObject(cls));
      IRef<IZvBusinessValidation> owner =
          dummy ? Supports<IZvBusinessValidation>(dummy->GetDummyValidationObjectDottedField(field)) : nullptr;
      TGUID answered{};
      int32_t answeredMask = 0;
      // The answer goes into separate variables, so values left by a refused request do not reach
      // the column.
      if (owner && owner->GetFieldRollInfo(owner->GetFieldCode(field), answered, answeredMask)) {
        roll = answered;
        mask = answeredMask;
      }
    }
  }
  SetClassID(ZRLGuid::Pack(roll));
  SetSecurityMask(mask);
}

void TZvMultiGridObjectRollColumn::Loaded() {
  TZvMultiGridCustomRollColumn::Loaded();
  if (!ComponentState().Contains(csDesigning)) AssignClassFromField();
}

void TZvMultiGridObjectRollColumn::UpdateDataLink() {
  TZvMultiGridCustomRollColumn::UpdateDataLink();
  // Skipped during loading, when other properties may still be unset; Loaded does the assignment
  // afterwards.
  if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) AssignClassFromField();
}

void TZvMultiGridObjectRollColumn::SetFieldName(const UnicodeString& Value) {
  TZvMultiGridCustomRollColumn::SetFieldName(Value);
  AssignClassFromField();
}

bool TZvMultiGridObjectRollColumn::IsClassIDEmpty() {
  // Tries again only while the class is empty, so a class supplied by an OnCheckClassID handler is
  // not overwritten here.
  if (FClassID.IsEmpty()) AssignClassFromField();
  return TZvMultiGridCustomRollColumn::IsClassIDEmpty();
}

bool TZvMultiGridObjectRollColumn::GetForcedField() {
  const TFieldValidation v = FieldValidationOf(FColumnLink.get(), FFieldName);
  return v.Validation && v.Validation->GetFieldRollForcedField(v.Code);
}

// The business object adds to the base entries: first its initial values, which the roll sees only
// if FillRollInitParams agrees, then the completion, which has the last word. fAllowRollInitParams
// is not consulted, so this happens for look-ups too.
void TZvMultiGridObjectRollColumn::SaveToParams(TZvParameters* AParams, TZvValidate ATyp) {
  TZvMultiGridCustomRollColumn::SaveToParams(AParams, ATyp);
  const TFieldValidation v = AParams ? FieldValidationOf(FColumnLink.get(), FFieldName) : TFieldValidation{};
  if (!v.Validation) return;
  TZvBOFieldRollParams record = ZvBOFieldRollParams::New(AParams);
  if (v.Validation->FillRollInitParams(v.Code, record))
    if (IRef<IZvRoll> roll = Roll()) roll->InitParams(AParams);
  v.Validation->CompleteRollValidateParams(v.Code, record, ATyp);
}

void TZvMultiGridObjectRollColumn::DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) {
  // The column's own event runs first, so the business object is told after the handler.
  // CompleteText comes this way too, with vkFindPart.
  TZvMultiGridCustomRollColumn::DoAfterValidate(AResult, AParams, AType);
  const TFieldValidation v = AParams ? FieldValidationOf(FColumnLink.get(), FFieldName) : TFieldValidation{};
  if (!v.Validation) return;
  TZvBOFieldRollParams record = ZvBOFieldRollParams::New(AParams);
  v.Validation->AfterRollValidate(v.Code, AResult, record, AType);
}
