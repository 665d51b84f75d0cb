/*
 * Drives a choice of roll records: Init stores the settings, GetRoll fetches the roll on demand,
 * and Execute builds a parameter list, shows the roll and passes the outcome to FinishChoice. When
 * the roll reports the choice as asynchronous, Execute returns without finishing it, and Dispatch
 * does so once the answer message arrives. fTempParams carries the chosen identifiers along both
 * paths, so nothing else may use it while an answer is awaited. Until Init has run there is no
 * roll, and the display text, the correction and the prefill answer accordingly.
 */
#include "uRollMaster.h"

#include "iDataProtection.h"
#include "iZALStrings.h"
#include "iZCLFunc.h"
#include "uError.h"
#include "uParams.h"
#include "uSiteRequestMessanger.h"

TZvRollMaster::TZvRollMaster() { AfterConstruction(); }

TZvRollMaster::~TZvRollMaster() {
  // The messenger may still hold a docked choice's answer for this master.
  if (TZvSiteRequestMessenger* messenger = ZvFindSiteRequestMessenger()) messenger->CancelObject(this);
  BeforeDestruction();
}

// Creates the two lists that the other methods use without a null check. Calling it again would
// replace both lists and require another Init.
void TZvRollMaster::AfterConstruction() {
  fTempParams = std::make_unique<TZvParameters>();
  fAddOnFilterParams = std::make_unique<TZvParameters>();
  fInAsyncRequest = false;
  fInitializated = false;
}

void TZvRollMaster::BeforeDestruction() {
  fTempParams.reset();
  fAddOnFilterParams.reset();
  fRoll = nullptr;
}

void TZvRollMaster::Init(const IRef<IZvContext>& AContext, const TGUID& AClass, int32_t AMask,
                         const UnicodeString& ATextField, const UnicodeString& ADisplayField) {
  fContext = AContext;
  fClass = AClass;
  fMask = AMask;
  fTextField = ATextField;
  fDisplayField = ADisplayField;
  fInitializated = true;
  // The cached roll belongs to the previous class and mask; dropping it makes the next GetRoll
  // fetch one for the new settings.
  fRoll = nullptr;
}

IRef<IZvRoll> TZvRollMaster::GetRoll() {
  if (!fInitializated) return nullptr;
  // Only a roll that was found is cached; after a null answer the next call asks the provider
  // again.
  if (!fRoll && fContext)
    if (IRef<IZvRollProvider> provider = Supports<IZvRollProvider>(fContext)) fRoll = provider->GetRoll(fClass, fMask);
  return fRoll;
}

void TZvRollMaster::SetAddOnFilterParams(TZvParameters* AValue) {
  if (AValue) {
    fAddOnFilterParams->Assign(AValue);
  } else {
    fAddOnFilterParams->Clear();
  }
}

// Up to ten identifiers are looked up; with twelve the answer is "Podle výběru (12)" and the roll
// is not touched. One record is shown by the display field, several by the text field with their
// texts compacted.
UnicodeString TZvRollMaster::GetDisplayText(TZvParameters* AListOID) {
  const UnicodeString none = SZvRollMasterNoneSelected;
  if (!fInitializated || !AListOID || AListOID->Count() == 0) return none;
  const int count = AListOID->Count();
  const UnicodeString countText = IntToStr(static_cast<int64_t>(count));
  if (count > ZvRollMasterLookUpLimit) return Format(SZvRollMasterBySelection, {countText});
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return none;
  UnicodeString ids;
  for (int i = 0; i < count; ++i) ids += (i ? u";" : u"") + AListOID->GetParam(i)->GetAsString();
  TZvParameters list;
  list.GetOrCreateParam(dtString, u"_Text")->SetAsString(u"");
  list.GetOrCreateParam(dtBoolean, u"_MultiChoice")->SetAsBoolean(true);
  list.GetOrCreateParam(dtString, u"_ID")->SetAsString(ids);
  list.GetOrCreateParam(dtString, u"_TextField")->SetAsString(count == 1 ? fDisplayField : fTextField);
  // With a count of one, ids is the bare identifier without a separator, so it can be compared
  // with the null identifier; a match counts as nothing selected.
  if (count == 1 && roll->IsNullID(ids)) return none;
  try {
    roll->LookUp(&list);
  } catch (const EDataProtection&) {
    // A protected record still shows its count: a single one reads "(1): *****".
    list.GetOrCreateParam(dtString, u"_Text")->SetAsString(u"*****");
  }
  const UnicodeString text = list.ParamAsString(u"_Text", u"");
  return u"(" + countText + u"): " + (count == 1 ? text : ZALToken::CompactTokenedMultiChoiceString(text));
}

void TZvRollMaster::CorrectSelected(TZvParameters* AListOID, TZvParameters* AParams) {
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return;
  TZvParameters copy;
  if (AParams) copy.Assign(AParams);
  // Set after the Assign so that these two entries override the caller's, and in the copy so that
  // AParams does not receive them.
  copy.GetOrCreateParam(dtBoolean, u"_All")->SetAsBoolean(false);
  copy.GetOrCreateParam(dtObject, u"_SelectedList")->SetAsObject(AListOID);
  try {
    roll->CorrectSelected(&copy);
  } catch (const EDataProtection&) {
  }
}

bool TZvRollMaster::Prefill() {
  IRef<IZvRoll> roll = GetRoll();
  if (!roll) return false;
  TZvParameters list;
  list.GetOrCreateParam(dtString, u"_ID")->SetAsString(u"");
  if (fOnBeforeValidate) fOnBeforeValidate(this, true, &list, vkPrefill);
  bool result;
  try {
    result = roll->Prefill(&list, TZvPrefillingMethod::pmOnlyIfOne);
  } catch (const EDataProtection&) {
    // Protected data counts as a successful prefill; only the text is masked.
    result = true;
    list.GetOrCreateParam(dtString, u"_Text")->SetAsString(u"*****");
  }
  const UnicodeString id = list.ParamAsString(u"_ID", u"");
  // An "_ID" left empty differs from the null identifier as well.
  if (id != roll->GetNullID()) {
    // A list of its own, since fTempParams may hold the identifiers of a docked choice still
    // waiting.
    TZvParameters chosen;
    chosen.GetOrCreateParam(dtString, u"_ID")->SetAsString(id);
    if (fOnValidateFinished) fOnValidateFinished(&chosen, result);
  }
  return result;
}

bool TZvRollMaster::Execute(TForm* AParentForm, TZvParameters* AListOID, TWinControl* AControl, bool AMultiSelect,
                            const UnicodeString& AText) {
  // One choice at a time, as the roll edits keep it: a second docked site
  // would share the chosen list with the first, and whichever request the
  // shell delivered first would finish the choice and drop the other's
  // answer. A queue the shell dropped unanswered frees the master.
  if (fInAsyncRequest) {
    TZvSiteRequestMessenger* messenger = ZvFindSiteRequestMessenger();
    if (messenger && messenger->Holds(nullptr, this))
      throw ZvError(ZvErrRollAsyncRequest, SZvRollAsyncRequest, esSerious);
    fInAsyncRequest = false;
  }
  TZvParameters list;
  if (AControl) {
    const TRect rect = ZCLRect::AbsoluteBoundsRect(AControl);
    list.GetOrCreateParam(dtBytes, u"_Rect")->SetData(&rect, sizeof rect);
  }
  list.GetOrCreateParam(dtString, u"_Text")->SetAsString(AText);
  list.GetOrCreateParam(dtBoolean, u"_All")->SetAsBoolean(false);
  // The selection goes into a member because a docked choice outlives this call and its local
  // list. The Clear also covers a null AListOID, which starts with nothing chosen.
  fTempParams->Clear();
  if (AListOID) fTempParams->Assign(AListOID);
  if (AMultiSelect) {
    list.GetOrCreateParam(dtObject, u"_SelectedList")->SetAsObject(fTempParams.get());
  } else {
    // A single choice starts from the first identifier and ignores the rest: A and B give A, an
    // empty list an empty "_ID".
    list.GetOrCreateParam(dtString, u"_ID")->SetAsString(fTempParams->Count() > 0 ? fTempParams->GetParam(0)->GetAsString()
                                                                                  : UnicodeString());
  }
  if (!fTextField.empty()) list.GetOrCreateParam(dtString, u"_TextField")->SetAsString(fTextField);
  list.GetOrCreateParam(dtObject, u"_AsyncRequestObject")->SetAsObject(this);
  ZvCopyParameters(fAddOnFilterParams.get(), &list, true);
  // Called last before the roll is shown, so the handler sees the complete list, add-on filters
  // included.
  if (fOnBeforeValidate) fOnBeforeValidate(this, true, &list, vkList);
  const bool result = ZvShowRoll(fContext, AParentForm, fClass, &list, fMask, u"");
  // Must be read after ZvShowRoll; a missing entry means the choice has ended and is finished at
  // once. For a docked choice the returned result is not yet the outcome.
  fInAsyncRequest = list.ParamAsBoolean(u"_AsyncRequest", false);
  if (!fInAsyncRequest) FinishChoice(vkList, &list, result);
  return result;
}

void TZvRollMaster::FinishChoice(TZvValidate AKind, TZvParameters* AParams, bool AResult) {
  if (fOnAfterValidate) fOnAfterValidate(this, AResult, AParams, AKind);
  if (!fOnValidateFinished) return;
  // A choice of several records left its identifiers in fTempParams
  // through "_SelectedList".
  if (!AParams->ParamExist(u"_SelectedList")) {
    // Runs after the after-validate handler, so an "_ID" changed there is the one passed on. The
    // list always ends with exactly one entry, an empty string when "_ID" is missing.
    fTempParams->Clear();
    fTempParams->NewFromDataType(dtString, u"")->SetAsString(AParams->ParamAsString(u"_ID", u""));
  }
  fOnValidateFinished(fTempParams.get(), AResult);
}

void TZvRollMaster::Dispatch(TMessage& Message) {
  if (Message.Msg != ZvMsgRollRequestAnswer) return TInterfacedObject::Dispatch(Message);
  Message.Result = 0;
  if (!fInAsyncRequest) return;
  IRef<IZvValidateRequest> request = Supports<IZvValidateRequest>(ZvSiteRequestFromMessage(Message));
  if (!request) return;
  // Cleared before the handlers run, so that one of them may start the next choice through
  // Execute.
  fInAsyncRequest = false;
  FinishChoice(vkList, request->GetParams(), request->GetResult());
}
