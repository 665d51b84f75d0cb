/*
 * Makes a data set out of business objects: a row's data item leads through its moniker to the
 * object, and values travel between object, row parameters and record buffer. ReadObjectIntoRow
 * and ParamsToRecord bring them to the screen; StoreFieldData takes an edited field back into the
 * object when forced updates are on. An inserted row has no item yet, so fNewObject stands in for
 * it until post or cancel. Saving, deleting and refreshing work on the item and then bring fields
 * and linked data sets up to date. ZvAssignDataset turns a second data set into a working copy.
 */
#include "uCustomObjectDataSet.h"

#include <algorithm>

#include "StringList.h"
#include "TypInfo.h"
#include "iAppContext.h"
#include "iBusinessFields.h"
#include "iBusinessObjects.h"
#include "iBusinessObjectsX.h"
#include "iBusinessStructure.h"
#include "iCmplZelvo.h"
#include "iDataProtection.h"
#include "iGenericsCollections.h"
#include "iZALCrypt.h"
#include "iZRLGuids.h"
#include "iZRLProperties.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uBOFieldInfo.h"
#include "uCoreFunc.h"
#include "uDataCol.h"
#include "uError.h"
#include "uFunc.h"
#include "uKeysDefinition.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uParams.h"

namespace {

// Error codes compared with ZvError::ErrorCode(). They decide whether an error is shown as a
// validation message, taken as a missing object or passed on.
constexpr int32_t kObjDsErrValidationFailed = 1520;
constexpr int32_t kObjDsErrObjectNotFound = 1107;
constexpr int32_t kObjDsErrCookieInvalid = 3301;

// The states are a bit set indexed by the enumeration value. For a state with value 2 the mask is
// 4: a set of 6 contains it, a set of 3 does not.
bool ObjDsHas(TZvBusinessObjectStates AStates, TZvBusinessObjectState AState) {
  return (AStates & (1u << AState)) != 0;
}

// EAbort is the platform's silent exception: it stops the running operation without a further
// message. It is used here after the user has been told, or when there is nothing to tell.
[[noreturn]] void ObjDsAbort() { throw EAbort(u"Operation aborted"); }

// For interfaces the caller cannot do without: a missing one raises here. Code that can go on
// without the interface calls ZvBusinessObjectSupports itself and tests for null.
template <class I>
IRef<I> ObjDsRequire(const IRef<IZvBusinessObject>& AObject) {
  IRef<I> r = ZvBusinessObjectSupports<I>(AObject);
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}

// The events a working copy takes over, in the order they are copied.
struct TObjDsEventCopy {
  // Used when Copy is null: ZvAssignDataset then hands the name to AssignEventFrom.
  const char16_t* Name;
  void (*Copy)(TZvCustomObjectDataSet* ATarget, TZvCustomObjectDataSet* ASource);
};
// The lambda captures nothing, so it converts to the plain function pointer of the table. The
// empty u"" literal joins with Name and makes it a UTF-16 string.
#define OBJDS_EVENT(Name, Member) \
  {u"" Name, [](TZvCustomObjectDataSet* T, TZvCustomObjectDataSet* S) { T->Member = S->Member; }}
const TObjDsEventCopy kObjDsEvents[] = {
    OBJDS_EVENT("OnClose", OnClose),
    OBJDS_EVENT("OnInsertObject", OnInsertObject),
    OBJDS_EVENT("OnBeforePrefillObject", OnBeforePrefillObject),
    OBJDS_EVENT("OnFinalPrefillObject", OnFinalPrefillObject),
    OBJDS_EVENT("OnDeleteObject", OnDeleteObject),
    OBJDS_EVENT("OnChangeOrder", OnChangeOrder),
    {u"OnGetObjectSpace",
     [](TZvCustomObjectDataSet* T, TZvCustomObjectDataSet* S) { T->SetOnGetObjectSpace(S->OnGetObjectSpace()); }},
    OBJDS_EVENT("AfterCancel", AfterCancel),
    OBJDS_EVENT("AfterClose", AfterClose),
    OBJDS_EVENT("AfterDelete", AfterDelete),
    OBJDS_EVENT("AfterEdit", AfterEdit),
    OBJDS_EVENT("AfterInsert", AfterInsert),
    OBJDS_EVENT("AfterPost", AfterPost),
    OBJDS_EVENT("AfterScroll", AfterScroll),
    OBJDS_EVENT("AfterOpen", AfterOpen),
    OBJDS_EVENT("BeforeCancel", BeforeCancel),
    OBJDS_EVENT("BeforeClose", BeforeClose),
    OBJDS_EVENT("BeforeDelete", BeforeDelete),
    OBJDS_EVENT("BeforeEdit", BeforeEdit),
    OBJDS_EVENT("BeforeInsert", BeforeInsert),
    OBJDS_EVENT("BeforeOpen", BeforeOpen),
    OBJDS_EVENT("BeforePost", BeforePost),
    OBJDS_EVENT("BeforeScroll", BeforeScroll),
    OBJDS_EVENT("OnCalcFields", OnCalcFields),
    OBJDS_EVENT("OnDeleteError", OnDeleteError),
    OBJDS_EVENT("OnEditError", OnEditError),
    {u"OnFilterRecord",
     [](TZvCustomObjectDataSet* T, TZvCustomObjectDataSet* S) { T->SetOnFilterRecord(S->OnFilterRecord()); }},
    OBJDS_EVENT("OnNewRecord", OnNewRecord),
    OBJDS_EVENT("OnPostError", OnPostError),
    OBJDS_EVENT("OnValidate", OnValidate),
    OBJDS_EVENT("OnValidateDelete", OnValidateDelete),
    OBJDS_EVENT("OnGetFakeFields", OnGetFakeFields),
    OBJDS_EVENT("OnSetFakeFields", OnSetFakeFields),
    OBJDS_EVENT("OnFocusControl", OnFocusControl),
    OBJDS_EVENT("OnBeforeFocusControl", OnBeforeFocusControl),
    OBJDS_EVENT("OnValidateHide", OnValidateHide),
    OBJDS_EVENT("OnAfterUpdateFields", OnAfterUpdateFields),
    OBJDS_EVENT("OnCorrectField", OnCorrectField),
    OBJDS_EVENT("OnSoftValidateAbort", OnSoftValidateAbort),
    OBJDS_EVENT("OnItemValidateCannotDeleteMessage", OnItemValidateCannotDeleteMessage),
    {u"OnCanAddIndex", nullptr},
    {u"OnAddIndex", nullptr},
    {u"OnAfterSort", nullptr},
    OBJDS_EVENT("OnParentForm", OnParentForm),
};
#undef OBJDS_EVENT

}  // namespace

TZvCustomObjectDataSet::TZvCustomObjectDataSet(TComponent* AOwner)
    : TZvDataDataSet(AOwner), fMappings(std::make_unique<TStringList>()) {}

TZvCustomObjectDataSet::~TZvCustomObjectDataSet() {
  // Closing belongs in this destructor: virtual calls made by the close still reach this class's
  // overrides and its members still exist. In the base destructor neither would hold.
  Destroying();
  CloseWhileDestroying();
}

HRESULT TZvCustomObjectDataSet::QueryInterface(const TGUID& iid, void** obj) {
  // The interfaces added by this class are tried first; anything else is left to the base class.
  if (ZvQueryOwnInterfaces<IZvCustomObjectDataSet, IZvObjectSpaceKeeper, IZvDatasetDataProtection, IZvDatasetFields,
                           IZvDatasetHashOfCurrentObject, IZvDatasetHashOfActiveBuffer, IZvContextualObject>(
          this, iid, obj) == S_OK)
    return S_OK;
  return TZvDataDataSet::QueryInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// Identity, object space, keys

void TZvCustomObjectDataSet::SetBusinessObjectCLSID(const UnicodeString&) {
  // Only data sets that hold the identifier themselves can take one.
  ZRL_ASSERT(false);
}

UnicodeString TZvCustomObjectDataSet::GetPackedBusinessObjectCLSID() {
  // A real identifier is kept after the first call. An empty or null one is asked for again each
  // time, so a class that becomes known later is still picked up.
  if (fPackedBusinessObjectCLSID.empty() || fPackedBusinessObjectCLSID == ZRLGuid::Pack(TGUID{}))
    fPackedBusinessObjectCLSID = ZRLGuid::Pack(GetBusinessObjectCLSID());
  return fPackedBusinessObjectCLSID;
}

IRef<IZvBusinessObject> TZvCustomObjectDataSet::DoInsertObject() {
  // Null without a handler, which tells CreateBusinessObject to make the object itself.
  return OnInsertObject ? OnInsertObject(this) : nullptr;
}

IRef<IZvObjectSpace> TZvCustomObjectDataSet::FindObjectSpace() {
  return CFxCmplZelvo::FindObjectSpace(fOnGetObjectSpace, {Owner()});
}

IRef<IZvKeysDefinition> TZvCustomObjectDataSet::CreateKeysDefinition() {
  TStringList none;
  return CfxKeysDefinitionFactory::New(GetBusinessObjectCLSID(), &none, FindObjectSpace());
}

IRef<IZvContext> TZvCustomObjectDataSet::GetContext() {
  return ZvGetContext(IRef<IInterface>(FindObjectSpace()));
}

UnicodeString TZvCustomObjectDataSet::DoBookmarkToID(const TBookmark& ABookmark) {
  EnsureCollection();
  TZvDataItem* item = nullptr;
  // An empty bookmark and one that leads to no item both give an empty identifier.
  if (!ABookmark.Empty()) fCollection->GetDataItemByBookmark(ABookmark.Bytes(), item);
  return item ? item->GetID() : UnicodeString();
}

void TZvCustomObjectDataSet::AssignSortFrom(TZvDataDataSet* ASource) {
  EnsureCollection();
  IRef<IZvCustomDataCollection> source = ASource->Collection();
  // Sorting is switched off while direction and key change and takes the source's setting last, so
  // the collection is not sorted by a half-set order. A source without a collection leaves this
  // one unsorted.
  fCollection->SetSorted(false);
  if (!source) return;
  fCollection->SetDescendingOrder(source->GetDescendingOrder());
  SetKeyTitle(ASource->KeyTitle());
  fCollection->SetSorted(source->GetSorted());
}

void TZvCustomObjectDataSet::AssignGroupingFrom(TZvDataDataSet* ASource) {
  SetGrouped(ASource->Grouped());
  SetGroupFieldName(ASource->GroupFieldName());
  SetGroupKeyName(ASource->GroupKeyName());
}

// ---------------------------------------------------------------------------
// The objects of the rows

IRef<IZvBusinessObject> TZvCustomObjectDataSet::ItemObject(TZvDataItem* AItem) {
  // Only moniker items carry an object; other items, and null, give null.
  auto* moniker = dynamic_cast<TZvMonikerData*>(AItem);
  if (!moniker) return nullptr;
  try {
    return moniker->GetMoniker()->GetBusinessObject();
  } catch (const ZvError& e) {
    // The item's package cookie is gone: the row has no object any more.
    if (e.ErrorCode() == kObjDsErrCookieInvalid) return nullptr;
    throw;
  }
}

IRef<IZvBusinessObject> TZvCustomObjectDataSet::GetCurrentObject() {
  // A row being inserted has no item in the collection. The flag covers the time when its
  // calculated fields are made, because the state is then no longer dsInsert.
  if (State() == dsInsert || fAfterInsertCalcFields) return fNewObject;
  TZvDataItem* item = nullptr;
  try {
    item = GetCurrentItem();
  } catch (const EDatabaseError&) {
    // Having no current record counts as having no object, so callers test for null and need not
    // catch the error.
    item = nullptr;
  }
  return item ? ItemObject(item) : nullptr;
}

UnicodeString TZvCustomObjectDataSet::GetCurrentObjectOID() {
  if (!Active()) return UnicodeString();
  IRef<IZvBusinessObject> bo = GetCurrentObject();
  return bo ? bo->GetOID() : UnicodeString();
}

IRef<IZvBusinessObject> TZvCustomObjectDataSet::GetActiveObject() {
  if (fAfterInsertCalcFields) return fNewObject;
  // The new object belongs to one buffer only. Comparing the buffer, and not just the state, lets
  // the other rows read during an insert fall through to their own items.
  if (fNewObject && fActiveBufferFromInsert) {
    // The inserted row's buffer, also while its calculated fields are made.
    if ((State() == dsInsert && ActiveBuffer() == fActiveBufferFromInsert) ||
        (State() == dsCalcFields && CalcBuffer() == fActiveBufferFromInsert))
      return fNewObject;
  }
  TZvDataItem* item = GetActiveItem();
  return item ? ItemObject(item) : nullptr;
}

IRef<IZvBusinessObject> TZvCustomObjectDataSet::CreateBusinessObject() {
  // An object from the handler is taken as it comes: New, OnBeforePrefillObject and Prefill run
  // only for one created here. OnFinalPrefillObject runs for both kinds.
  IRef<IZvBusinessObject> bo = DoInsertObject();
  if (!bo) {
    IRef<IZvObjectSpace> os = FindObjectSpace();
    if (!os) throw Exception(SZvObjectSpaceNotAssigned);
    bo = os->CreateObject(GetBusinessObjectCLSID());
    if (bo) {
      bo->New();
      // Between New and Prefill, so the handler can set values on the initialised object before
      // the prefill runs.
      if (OnBeforePrefillObject) OnBeforePrefillObject(this, bo);
      bo->Prefill();
    }
  }
  if (!bo) RaiseDatabaseError(SZvInsertNotSupported, this, 0);
  if (OnFinalPrefillObject) OnFinalPrefillObject(this, bo);
  return bo;
}

void TZvCustomObjectDataSet::ReadObjectIntoRow(const IRef<IZvBusinessObject>& AObject) {
  IRef<IZvBusinessData> data = ObjDsRequire<IZvBusinessData>(AObject);
  TZvParameters* row = GetRow();
  IRef<IRc<TZvParameters>> enabled;
  // With data protection only the enabled fields are read from the object. For a row with A and B
  // where B is disabled, A gets its value and B is cleared. When nothing has to be excluded the
  // whole row is read directly.
  if (data->ExcludeDisabledFields(row, enabled, false, false) && enabled) {
    data->GetFieldValues(enabled->Get(), false);
    // Fields the protection disables arrive cleared.
    data->FillValuesFromEnabledFields(row, enabled->Get(), dpfmClear);
  } else {
    data->GetFieldValues(row, false);
  }
}

void TZvCustomObjectDataSet::DoOnNewRecord() {
  fNewObject = CreateBusinessObject();
  // Assigned after the prefill, so values carried over from the former row replace prefilled ones.
  if (fCarriedObject) fNewObject->Assign(fCarriedObject);
  {
    TZvDataSetProfilerScope scope(this, u"DataProtectionDoOnNewRecord");
    ReadObjectIntoRow(fNewObject);
  }
  ParamsToRecord(GetRow(), ActiveBuffer(), true, false);
  // Remembered so that GetActiveObject and DoOnCalcFields can tell the inserted row from the
  // others. Post and cancel reset it.
  fActiveBufferFromInsert = ActiveBuffer();
  NotifyLinkedDataSets(1);
  // The inherited step comes last, when the record already holds the new object's values.
  TZvDataDataSet::DoOnNewRecord();
}

void TZvCustomObjectDataSet::AppendWithCarry() {
  // Taken before the append, while the former row is still current; DoOnNewRecord reads it. The
  // scope guard clears it even when the append raises.
  fCarriedObject = GetCurrentObject();
  TZvScopeExit atEnd([&] { fCarriedObject = nullptr; });
  TZvDataDataSet::AppendWithCarry();
}

void TZvCustomObjectDataSet::DoAfterCancel() {
  // In the platform's cancel InternalCancel has already run, so the kept values have been written
  // back by now and can go. The insert's objects and buffer mark go with them.
  ForgetValuesBeforeWriteThrough();
  fNewObject = nullptr;
  fCarriedObject = nullptr;
  fActiveBufferFromInsert = nullptr;
  TZvDataDataSet::DoAfterCancel();
}

void TZvCustomObjectDataSet::DoAfterPost() {
  // Once posted, the values written through are meant to stay, so the kept old ones are dropped
  // without being written back.
  ForgetValuesBeforeWriteThrough();
  fNewObject = nullptr;
  fCarriedObject = nullptr;
  fActiveBufferFromInsert = nullptr;
  TZvDataDataSet::DoAfterPost();
}

// ---------------------------------------------------------------------------
// Field values

void TZvCustomObjectDataSet::UpdateFields(bool AWithoutChilds, bool AWithChangeFields) {
  // A closed data set has no record to fill, so the call does nothing and the event is not fired.
  if (State() == dsInactive) return;
  InternalUpdateFields(AWithoutChilds, AWithChangeFields);
  if (OnAfterUpdateFields) OnAfterUpdateFields(this);
}

void TZvCustomObjectDataSet::InternalUpdateFields(bool AWithoutChilds, bool AWithChangeFields) {
  // Without an object the row keeps its present values, and these go into the buffer.
  if (IRef<IZvBusinessObject> bo = GetCurrentObject()) {
    TZvDataSetProfilerScope scope(this, u"DataProtectionInternalUpdateFields");
    ReadObjectIntoRow(bo);
  }
  TRecordBuffer buffer = ActiveBuffer();
  if (!buffer) return;
  ParamsToRecord(GetRow(), buffer, true, AWithChangeFields);
  // Calculating fields changes the state, and GetCurrentObject would then look for an item the
  // inserted row does not have. The former value is put back, not false, so a nested call does not
  // end the outer one's setting.
  const bool savedAfterInsert = fAfterInsertCalcFields;
  if (State() == dsInsert) fAfterInsertCalcFields = true;
  fDoNotNotifyChilds = AWithoutChilds;
  {
    TZvScopeExit atEnd([&] {
      fDoNotNotifyChilds = false;
      fAfterInsertCalcFields = savedAfterInsert;
    });
    // Runs with fDoNotNotifyChilds set as asked, so field changes made by the calculation reach
    // linked data sets only when the caller wants that. The guard resets both flags if it raises.
    GetCalcFields(buffer);
  }
  if (IsEditMode(State())) SetModified(true);
  DataEvent(deRecordChange, 0);
}

void TZvCustomObjectDataSet::StoreFieldData(TField* AField, TRecordBuffer ABuffer) {
  TZvDataDataSet::StoreFieldData(AField, ABuffer);
  // Without forced updates, or with doNoUpdate, the value stays in the record buffer and the
  // object does not see it yet.
  if (HasOption(doNoUpdate) || !fForcedFieldUpdates) return;
  TZvParameters* row = GetRow();
  RecordToParams(row, ABuffer, true);
  IRef<IZvBusinessObject> bo = GetCurrentObject();
  TZvParameters values;
  CollectWritableValues(&values, AField, false);
  if (values.Count() > 0 && bo) {
    // Only an edit needs the old values. Cancelling an insert drops the whole new object, so
    // nothing has to go back.
    if (State() == dsEdit) KeepValuesBeforeWriteThrough(bo, &values);
    try {
      ObjDsRequire<IZvBusinessData>(bo)->SetFieldValues(&values);
    } catch (const ZvError& e) {
      // Only a refusal of the change is explained to the user and ended quietly; other errors pass
      // on. As the abort comes before the row is read back, linked data sets hear nothing of the
      // refused value.
      if (e.ErrorCode() != ZvErrValueChangeNotAllowed) throw;
      const UnicodeString label = AField->DisplayLabel();
      ZvShowMessage(SZvWarningCaption, Format(SZvFieldChangeNotAllowedFmt, {label, label, UnicodeString(e.Message())}),
                    mdWarning, ZvDataSetMessageParent(FindParentForm()));
      ObjDsAbort();
    }
  }
  SetFakeFields(ABuffer, AField);
  // Values the object derived from the change show at once.
  if (bo) ReadObjectIntoRow(bo);
  // Goes back into the buffer after the object was read, since setting one field may have changed
  // others. The fake fields are fetched after that, from the filled buffer.
  ParamsToRecord(row, ABuffer, true, false);
  GetFakeFields(ABuffer);
  DataEvent(deRecordChange, 0);
  if (!fDoNotNotifyChilds) NotifyLinkedDataSets(2);
}

void TZvCustomObjectDataSet::KeepValuesBeforeWriteThrough(const IRef<IZvBusinessObject>& AObject,
                                                          TZvParameters* AValues) {
  // The kept values belong to one object; a write to another one starts a new list.
  if (fWrittenThrough && fWrittenThrough.get() != AObject.get()) ForgetValuesBeforeWriteThrough();
  TZvParameters before;
  for (TZvParameter* p : *AValues)
    if (!fWrittenThroughBefore.ParamByName(p->Name())) before.Add(p->Clone());
  if (before.Count() == 0) return;
  // Has to run before the new values are set, or it would read those. It fills a local list, so an
  // error here adds no entries without values to the kept one.
  ObjDsRequire<IZvBusinessData>(AObject)->GetFieldValues(&before, false);
  for (TZvParameter* p : before) fWrittenThroughBefore.Add(p->Clone());
  fWrittenThrough = AObject;
}

void TZvCustomObjectDataSet::ForgetValuesBeforeWriteThrough() {
  fWrittenThroughBefore.ClearMembers();
  fWrittenThrough = nullptr;
}

// A cancelled edit leaves nothing in the object: what the write-through put
// there goes back, so a later save does not store the cancelled values with
// its own. The object derives its other values from these again. A row
// taken out of the collection before the cancel has been handed on (a
// join's secondary, whose primary posted the object, is emptied and then
// cancelled) or is gone: its object keeps what it holds.
void TZvCustomObjectDataSet::InternalCancel() {
  // The inherited cancel comes first. Without a write-through there is nothing more to do.
  TZvDataDataSet::InternalCancel();
  if (!fWrittenThrough || fWrittenThroughBefore.Count() == 0) return;
  TZvDataItem* edited = GetActiveItem();
  if (!edited || fCollection->IndexOf(edited) < 0) {
    ForgetValuesBeforeWriteThrough();
    return;
  }
  IRef<IZvBusinessObject> object = fWrittenThrough;
  TZvParameters before;
  // Copied and forgotten before writing back, so a write that raises leaves no old values behind
  // for a later edit.
  before.Assign(&fWrittenThroughBefore);
  ForgetValuesBeforeWriteThrough();
  try {
    ObjDsRequire<IZvBusinessData>(object)->SetFieldValues(&before);
  } catch (const std::exception& e) {
    // The error is logged and not raised, so the cancel itself still completes.
    ZvErrorLog().LogException(e);
  }
}

void TZvCustomObjectDataSet::WriteBlobToObject(TBlobField* AField) {
  IRef<IZvBusinessObject> bo = GetCurrentObject();
  if (!bo) return;
  IRef<IZvBusinessData> data = ObjDsRequire<IZvBusinessData>(bo);
  TZvParameters values;
  TStringList names;
  names.Add(AField->FieldName());
  // Asks the object for a parameter of the field's own type. A field the object does not know
  // gives none, and nothing is written.
  data->GetFields(&names, &values);
  TZvParameter* p = values.ParamByName(AField->FieldName());
  if (!p) return;
  TRecordBuffer buffer = ActiveBuffer();
  TStream* blob = buffer ? GetBlobStream(AField, buffer) : nullptr;
  if (blob) {
    // Rewound because earlier reading or writing may have left the stream at another position. The
    // parameter's type then decides how it loads: raw bytes or memo.
    blob->SetPosition(0);
    if (auto* raw = dynamic_cast<TZvRawParameter*>(p))
      raw->LoadDataFromStream(*blob);
    else if (auto* memo = dynamic_cast<TZvCustomMemoParameter*>(p))
      memo->LoadDataFromStream(*blob);
  }
  data->SetFieldValues(&values);
}

bool TZvCustomObjectDataSet::AccessibleByField(TField* AField) {
  // Protection can only be asked of an object. No field, no object or an object without data
  // protection counts as accessible.
  if (!AField) return true;
  IRef<IZvBusinessObject> bo = GetActiveObject();
  if (!bo) return true;
  IRef<IZvDataProtectionBusinessObject> dp = ZvBusinessObjectSupports<IZvDataProtectionBusinessObject>(bo);
  return !dp || dp->Accessible(AField->FieldName());
}

bool TZvCustomObjectDataSet::Accessible(const UnicodeString& AFieldName, const UnicodeString& AObjectLinkField) {
  // For a value shown through a link, the link field decides and not the field's own name. A name
  // the data set lacks gives a null field and so true.
  const UnicodeString& name = ZvIsBlank(AObjectLinkField) ? AFieldName : AObjectLinkField;
  return AccessibleByField(FindField(name));
}

void TZvCustomObjectDataSet::RaiseProtected(TField* AField, const IRef<IZvBusinessObject>& AObject) {
  throw EDataProtection_CannotRead(
      Format(SZvProtectedFieldFmt, {AField->FieldName(), AObject->GetDisplayTypeName(), AObject->GetOID()}));
}

void TZvCustomObjectDataSet::CheckFieldAccess(TField* AField) {
  // Uses the active object, not the current one, so the check fits the row whose buffer is being
  // read or written.
  IRef<IZvBusinessObject> bo = GetActiveObject();
  if (!bo) return;
  IRef<IZvDataProtectionBusinessObject> dp = ZvBusinessObjectSupports<IZvDataProtectionBusinessObject>(bo);
  if (dp && !dp->Accessible(AField->FieldName())) RaiseProtected(AField, bo);
}

bool TZvCustomObjectDataSet::GetFieldData(TField* Field, void* Buffer) {
  // The check comes first, so a protected value is never copied into the caller's buffer.
  CheckFieldAccess(Field);
  return TZvDataDataSet::GetFieldData(Field, Buffer);
}

void TZvCustomObjectDataSet::SetFieldData(TField* Field, const void* Buffer, bool NativeFormat) {
  CheckFieldAccess(Field);
  TZvDataDataSet::SetFieldData(Field, Buffer, NativeFormat);
}

void TZvCustomObjectDataSet::SetFieldData(TField* Field, const void* Buffer) {
  CheckFieldAccess(Field);
  TZvDataDataSet::SetFieldData(Field, Buffer);
  // From here on only stored references matter: a reference may change what the protection allows,
  // other values end the call.
  if (!ZvIsReferenceParamName(Field->FieldName())) return;
  IRef<IZvBusinessObject> bo = GetActiveObject();
  if (!bo) return;
  IRef<IZvBusinessData> data = ZvBusinessObjectSupports<IZvBusinessData>(bo);
  PZvBusinessFieldDescRecord desc = nullptr;
  if (!data || !data->FindFieldDesc(Field->FieldName(), desc) || !desc) return;
  // Kind is a bit set. The field must be an object link and must not be owned; an owned object is
  // part of this one and does not count.
  if (!(desc->Kind & (1u << fkObjectLink)) || (desc->Kind & (1u << fkOwned))) return;
  // A link to a person-like class changes which values the object may show.
  if (std::find(std::begin(ZvProtectionRelevantLinkClasses), std::end(ZvProtectionRelevantLinkClasses), desc->CLSID) ==
      std::end(ZvProtectionRelevantLinkClasses))
    return;
  if (IRef<IZvDataProtectionBusinessObject> dp = ZvBusinessObjectSupports<IZvDataProtectionBusinessObject>(bo))
    dp->RefreshUnaccessible();
}

uint32_t TZvCustomObjectDataSet::GetHashOfCurrentObject() {
  IRef<IZvBusinessObject> bo = GetCurrentObject();
  TZvParameters values;
  if (bo) {
    IRef<IZvBusinessData> data = ObjDsRequire<IZvBusinessData>(bo);
    // No name list is given, and the current values are then read into the parameters the object
    // supplies.
    data->GetFields(nullptr, &values);
    data->GetFieldValues(&values, false);
  }
  const UnicodeString text = values.GetText();
  // The length is in bytes: each UTF-16 unit takes two, so a text of 10 units is hashed over 20
  // bytes. Without an object the text of an empty parameter list is hashed.
  return ZALCRC32::Calc(text.data(), static_cast<uint32_t>(text.size() * sizeof(char16_t)));
}

uint32_t TZvCustomObjectDataSet::GetHashOfActiveBuffer() {
  TRecordBuffer buffer = nullptr;
  // Without an active buffer the hash is that of zero bytes, so callers get a value and no error.
  if (!GetActiveRecordBuffer(buffer) || !buffer) return ZALCRC32::Calc(nullptr, 0);
  return ZALCRC32::Calc(buffer, static_cast<uint32_t>(GetRecordSize()));
}

// ---------------------------------------------------------------------------
// Structure

IRef<IZvFieldsStructure> TZvCustomObjectDataSet::GetFieldDescriptions(TStrings* AFieldNames) {
  // The prototype object answers; while designing only the fixed fields.
  IRef<IZvObjectSpace> os = FindObjectSpace();
  // Without an object space there is no object to ask for the structure, so opening cannot go on
  // and this raises.
  if (!os) throw Exception(SZvObjectSpaceNotAssigned);
  IRef<IZvBusinessObject> proto = os->GetDummyObject(GetBusinessObjectCLSID());
  const TZvFieldsSource kind = ComponentState().Contains(csDesigning) ? fsFixed : fFieldsSource;
  return ObjDsRequire<IZvBusinessData>(proto)->GetFieldDescriptions(AFieldNames, kind);
}

void TZvCustomObjectDataSet::PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) {
  IRef<IZvObjectSpace> os = FindObjectSpace();
  if (!os) throw Exception(SZvObjectSpaceNotAssigned);
  // The dummy object supplies the parameters of the row; no object of a real row is needed for
  // that.
  ObjDsRequire<IZvBusinessData>(os->GetDummyObject(GetBusinessObjectCLSID()))->GetFields(AFieldNames, ARow);
}

void TZvCustomObjectDataSet::InternalInitFieldDefs() {
  TZvDataDataSet::InternalInitFieldDefs();
  IRef<IZvObjectSpace> os = FindObjectSpace();
  // Display formats are an extra: without an object space or the extension the field definitions
  // stay as the base class made them.
  if (!os) return;
  IRef<IZvBusinessObject> bo = os->CreateObject(GetPackedBusinessObjectCLSID());
  IRef<IZvFieldInfoExtension> ext = bo ? ZvBusinessObjectSupports<IZvFieldInfoExtension>(bo) : nullptr;
  if (!ext) return;
  // This object only answers questions about its fields and is released when the method ends.
  bo->NewWithoutIdentity();
  for (int i = 0; i < FieldCount(); ++i)
    if (auto* f = dynamic_cast<TFloatField*>(Fields()[i]))
      if (IRef<IZvFieldInfo> info = ext->FindField(f->FieldName())) f->SetDisplayFormat(info->GetDisplayFormat());
}

void TZvCustomObjectDataSet::InitExternalLoadCache() {
  TZvDataDataSet::InitExternalLoadCache();
  // Only a cache that supports the injection gets the object space; others stay as the base class
  // set them up.
  if (IRef<IZvObjectSpaceInjection> inject = Supports<IZvObjectSpaceInjection>(GetExternalLoadCache()))
    inject->SetObjectSpace(GetObjectSpace());
}

void TZvCustomObjectDataSet::DoOnCalcFields() {
  try {
    TZvDataSetProfilerScope scope(this, u"DoOnCalcFields");
    IRef<IZvBusinessObject> bo;
    bool looked = false;
    // Finds the row's object at the first field that needs it and keeps the answer for the rest,
    // also when it is null. Rows without dotted fields never look for it.
    auto object = [&]() {
      if (!looked) {
        looked = true;
        // The flag or the buffer shows that the inserted row is being calculated. Any other row
        // takes its object from the navigator's item.
        const bool inserting = fAfterInsertCalcFields || (fNewObject && CalcBuffer() == fActiveBufferFromInsert);
        if (inserting) {
          bo = fNewObject;
        } else if (TZvDataItem* item = fNavigator ? fNavigator->GetCurrentItem() : nullptr) {
          bo = ItemObject(item);
        }
      }
      return bo;
    };
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Fields()[i];
      const UnicodeString& name = f->FieldName();
      // Exactly one dot marks a value of a linked object. Hidden fields are skipped, which saves
      // the lookup.
      if (!f->Visible() || f->FieldKind() != fkCalculated || std::count(name.begin(), name.end(), u'.') != 1) continue;
      try {
        IRef<IZvBusinessObject> o = object();
        IRef<IZvBusinessValidation> v = o ? ZvBusinessObjectSupports<IZvBusinessValidation>(o) : nullptr;
        IRef<IZvBusinessData> data = o ? ZvBusinessObjectSupports<IZvBusinessData>(o) : nullptr;
        if (!v || !data) continue;
        const size_t dot = name.find(u'.');
        // Example: "A_ID.Code" has its dot at index 4, so the field code is that of "A_ID" and the
        // text asked for is "Code". An exception is dropped for this field alone and the loop goes
        // on to the next.
        f->SetAsString(v->GetRollTextFieldValue(data->GetFieldCode(name.substr(0, dot)), name.substr(dot + 1)));
      } catch (...) {
      }
    }
    // The inherited step follows, so a value it sets for one of these fields replaces the one
    // found here.
    TZvDataDataSet::DoOnCalcFields();
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Saving, removing, deleting

void TZvCustomObjectDataSet::SaveItem(TZvDataItem* AItem) {
  try {
    TZvDataDataSet::SaveItem(AItem);
  } catch (const Exception& E) {
    auto* moniker = dynamic_cast<TZvMonikerData*>(AItem);
    IRef<IZvBusinessObject> bo = moniker ? moniker->GetMoniker()->GetBusinessObject() : nullptr;
    // Without an object the states are 0, which leads into the first branch; the recovering branch
    // is thus entered only when bo exists.
    const TZvBusinessObjectStates states = bo ? bo->GetState() : 0;
    const auto* zv = dynamic_cast<const ZvError*>(&E);
    const bool validation = zv && zv->ErrorCode() == kObjDsErrValidationFailed;
    UnicodeString suffix;
    // osInvalid decides what follows. If it is not set, the object keeps the user's values and the
    // user can correct them: a validation error shows its text, moves to the field and aborts
    // quietly.
    if (!ObjDsHas(states, osInvalid)) {
      if (validation && moniker) {
        UnicodeString field;
        const UnicodeString msg = moniker->GetErrorMsg(field);
        ZvShowMessage(GetItemDisplayName(AItem), msg, mdWarning, ZvDataSetMessageParent(FindParentForm()));
        FocusControl(field);
        ObjDsAbort();
      }
      suffix = UnicodeString(u"\r\n") + SZvCannotSave;
    } else {
      UnicodeString report;
      if (validation && moniker) {
        UnicodeString field;
        // Read before the recovery below, which refreshes the item or starts the object afresh.
        report = moniker->GetErrorMsg(field);
      }
      bool recovered = false;
      // An object that is not new can be reloaded through its item. A new one has no stored
      // values, so it is started and prefilled again, and only with automatic recovery on.
      if (!ObjDsHas(states, osNew)) {
        try {
          RefreshItem(AItem);
        } catch (const Exception& R) {
          if (zv && zv->Known()) throw;
          UnicodeString text = R.Message();
          if (fInteractiveErrorMessages)
            text = Format(UnicodeString(SZvRefreshFailedFmt) + u"\r\n" + SZvCannotSave, {UnicodeString(R.Message())});
          RaiseDatabaseError(text, nullptr, 0);
        }
        NotifyLinkedDataSets(1);
        // Called without the linked data sets, which were told just before.
        UpdateFields(true, false);
        recovered = true;
      } else if (fAutomaticRecover) {
        bo->New();
        bo->Prefill();
        NotifyLinkedDataSets(1);
        UpdateFields(true, false);
        recovered = true;
      }
      if (recovered) {
        suffix = SZvRecoveredSuffix;
        if (!report.empty()) suffix = Format(SZvSavingReportFmt, {suffix, report});
      }
    }
    // A known error goes on with its own type and text. Others become a database error, with the
    // suffix added only when interactive messages are on.
    if (zv && zv->Known()) throw;
    UnicodeString msg = E.Message();
    if (fInteractiveErrorMessages) msg += suffix;
    RaiseDatabaseError(msg, nullptr, 0);
  }
}

void TZvCustomObjectDataSet::RemoveItem(TZvDataItem* AItem) {
  try {
    // A handler replaces the inherited removal completely; it is then responsible for deleting the
    // object.
    if (OnDeleteObject)
      OnDeleteObject(this, ItemObject(AItem));
    else
      TZvDataDataSet::RemoveItem(AItem);
  } catch (const Exception& E) {
    const bool aborted = dynamic_cast<const EAbort*>(&E) != nullptr;
    const auto* zv = dynamic_cast<const ZvError*>(&E);
    UnicodeString msg = E.Message();
    if (zv && zv->ErrorCode() == kObjDsErrValidationFailed)
      if (auto* moniker = dynamic_cast<TZvMonikerData*>(AItem)) {
        UnicodeString field;
        // The validation text is fetched before the refresh below, which works on the same item.
        msg = moniker->GetErrorMsg(field);
      }
    try {
      // Brings the row back in step with the stored object after the failed deletion. Other
      // ZvError exceptions raised here are dropped, so the original error is the one reported.
      RefreshItem(AItem);
    } catch (const ZvError& R) {
      // The object is gone already: nothing to report.
      if (R.ErrorCode() == kObjDsErrObjectNotFound) ObjDsAbort();
    }
    // An abort stays an abort and does not turn into a database error with a message.
    if (aborted) ObjDsAbort();
    if (zv && zv->Known()) throw;
    RaiseDatabaseError(msg, nullptr, 0);
  }
}

void TZvCustomObjectDataSet::InternalDelete() {
  TZvDataSetProfilerScope scope(this, u"InternalDelete");
  TZvDataItem* item = GetCurrentItem();
  // When Hide started the deletion and a handler is set, the handler checks the row in place of
  // the usual validation. Either check can stop the deletion by raising, since nothing has been
  // applied yet.
  if (fTemporaryDelete && OnValidateHide)
    OnValidateHide(this, GetCurrentObject());
  else
    ValidateDeleteItem(item);
  ApplyItemUpdate(item, uoDelete);
  const int count = GetRecordCount();
  // After the last row is deleted the position lies past the end and steps back. With 3 rows and
  // position 2, the count falls to 2 and the position becomes 1; for a single row it goes from 0
  // to -1. A negative count leaves it alone.
  if (fRecNo >= count && count >= 0) --fRecNo;
}

void TZvCustomObjectDataSet::Hide() {
  // Runs the ordinary Delete with the flag that InternalDelete tests. The guard clears it even
  // when the delete is refused, so the next real delete is validated as usual.
  fTemporaryDelete = true;
  TZvScopeExit atEnd([&] { fTemporaryDelete = false; });
  Delete();
}

void TZvCustomObjectDataSet::DoOpen() {
  if (OnOpen) OnOpen(this);
}

void TZvCustomObjectDataSet::DoClose() {
  if (OnClose) OnClose(this);
}

void TZvCustomObjectDataSet::SoftValidateAbort() {
  // Fills the record from the object again, linked data sets included, before the inherited step.
  UpdateFields(false, false);
  TZvDataDataSet::SoftValidateAbort();
}

// ---------------------------------------------------------------------------
// Refreshing

void TZvCustomObjectDataSet::InternalEdit() {
  try {
    IRef<IZvBusinessObject> bo = GetCurrentObject();
    if (!bo) return;
    const TZvBusinessObjectStates states = bo->GetState();
    // A new object has no stored version to reload. Others are reloaded when the refresh is forced
    // or their state says they were updated. An error on the way is dropped, and the edit starts
    // with the values at hand.
    if (!ObjDsHas(states, osNew) && (fForcedRefresh || ObjDsHas(states, osUpdated))) {
      RefreshItem(GetCurrentItem());
      // The edit starts from the reloaded values: the record still shows the
      // old ones, and a post writes the record back into the object.
      UpdateFields(true, false);
    }
  } catch (...) {
  }
}

void TZvCustomObjectDataSet::RefreshBeforeChange(bool AAskFirst) {
  TForm* parent = ZvDataSetMessageParent(FindParentForm());
  try {
    if (AAskFirst) {
      TZvDataItem* item = GetCurrentItem();
      // The message only informs; the refresh below runs in any case. Deleting passes false and
      // skips it.
      if (item && item->NeedRefreshBeforeEdit() && fInteractiveMode)
        ZvShowMessage(SZvInformationCaption, SZvChangedByOtherUser, mdInformation, parent);
    }
    RefreshCurrentItem();
  } catch (const Exception&) {
    ZvShowMessage(SZvErrorCaption, SZvRecordNotFound, mdError, parent);
    // A row that cannot be refreshed must not be edited or deleted, so after the message the abort
    // stops the operation that was about to start.
    ObjDsAbort();
  }
}

void TZvCustomObjectDataSet::DoBeforeEdit() {
  // Comes before the inherited step, so whatever that runs already sees the refreshed values.
  if (fRefreshBeforeEdit) RefreshBeforeChange(true);
  TZvDataDataSet::DoBeforeEdit();
}

void TZvCustomObjectDataSet::DoBeforeDelete() {
  if (fRefreshBeforeDelete) RefreshBeforeChange(false);
  TZvDataDataSet::DoBeforeDelete();
}

void TZvCustomObjectDataSet::RefreshCurrentItem() {
  fRefreshCurrentItemMode = true;
  TZvScopeExit atEnd([&] { fRefreshCurrentItemMode = false; });
  RefreshItem(GetCurrentItem());
  // The fields are filled without telling the linked data sets; these get one notice below, when
  // the record is complete.
  UpdateFields(true, false);
  NotifyLinkedDataSets(1);
}

bool TZvCustomObjectDataSet::RefreshAndRestoreLastSelectedItem() {
  TZvDataSetProfilerScope scope(this, u"RefreshAndRestoreLastSelectedItem");
  // Stands for "no row to go back to": no active item, a row the filter does not accept, or an
  // error while reading the identifier.
  const UnicodeString nullID = u"0000000000";
  UnicodeString id = nullID;
  try {
    if (TZvDataItem* item = GetActiveItem())
      if (IsRecordAccepted()) id = item->GetID();
  } catch (...) {
  }
  TDataSetNotifyEvent afterScroll = AfterScroll;
  // Taken off during the refresh, so the handler does not react to rows passed on the way. The
  // guard puts it back even when the refresh raises.
  AfterScroll = nullptr;
  {
    TZvScopeExit atEnd([&] { AfterScroll = afterScroll; });
    Refresh();
  }
  if (id != nullID) {
    if (SeekID(id)) return true;
    // The row is no longer there: descendants are told, and the scroll step held back during the
    // refresh runs once for the row now current.
    DoLastSelectedItemNotFound();
  }
  DoAfterScroll();
  return false;
}

// ---------------------------------------------------------------------------
// Selection and items by identifier

namespace {
TZvDataItem* ObjDsItemByID(IZvCustomDataCollection* ACollection, const UnicodeString& AID) {
  // Works in two steps: the collection turns the identifier into a bookmark and the bookmark into
  // the item. No collection or an unknown identifier gives null.
  TBytes bookmark;
  if (!ACollection || !ACollection->SeekID(AID, bookmark)) return nullptr;
  TZvDataItem* item = nullptr;
  ACollection->GetDataItemByBookmark(bookmark, item);
  return item;
}
}  // namespace

void TZvCustomObjectDataSet::SetSelected(TZvDataItem* ADataItem, bool ARefresh) {
  // Null is ignored, so callers can pass the result of a search directly.
  if (!ADataItem) return;
  ADataItem->SetSelected(true);
  if (ARefresh) RefreshItem(ADataItem);
}

void TZvCustomObjectDataSet::SetSelected(const UnicodeString& AID, bool ARefresh) {
  EnsureCollection();
  if (TZvDataItem* item = ObjDsItemByID(fCollection.get(), AID)) SetSelected(item, ARefresh);
}

void TZvCustomObjectDataSet::SetSelected(const IRef<IZvHashSet<UnicodeString>>& AIDs, bool ARefresh) {
  EnsureCollection();
  if (!AIDs) return;
  // One walk over the rows with a set lookup for each, in place of a seek for every identifier.
  // Identifiers without a row have no effect, and rows outside the set keep their marks.
  for (int i = 0; i < fCollection->GetCount(); ++i) {
    TZvDataItem* item = fCollection->GetItem(i);
    if (item && AIDs->Contains(item->GetID())) SetSelected(item, ARefresh);
  }
}

void TZvCustomObjectDataSet::DataChanged(const UnicodeString& AID) {
  EnsureCollection();
  // The cast also takes care of an identifier that was not found: null stays null and nothing
  // happens.
  if (auto* moniker = dynamic_cast<TZvMonikerData*>(ObjDsItemByID(fCollection.get(), AID))) moniker->DataChanged();
}

void TZvCustomObjectDataSet::RefreshDataItem(const UnicodeString& AID) {
  EnsureCollection();
  // Refreshes the item alone. Unlike RefreshCurrentItem it neither fills the record again nor
  // tells linked data sets.
  if (TZvDataItem* item = ObjDsItemByID(fCollection.get(), AID)) item->Refresh();
}

IRef<IZvBusinessMoniker> TZvCustomObjectDataSet::GetMonikerById(const UnicodeString& AID) {
  EnsureCollection();
  auto* moniker = dynamic_cast<TZvMonikerData*>(ObjDsItemByID(fCollection.get(), AID));
  IRef<IZvBusinessMoniker> result = moniker ? moniker->GetMoniker() : nullptr;
  // The caller must ask for an identifier that is in the collection; a missing row fails the
  // assertion here.
  ZRL_ASSERT(result != nullptr);
  return result;
}

// ---------------------------------------------------------------------------
// Read-only controls

void TZvCustomObjectDataSet::UpdateReadOnlyControlsState(TControl* AControl) {
  ZRL_ASSERT(AControl != nullptr);
  IRef<IZvReadOnlyControlsService> service = ZvReadOnlyControlsService();
  UnicodeString dataField;
  // A control that the service finds no data field for is left as it is.
  if (!service || !service->GetDataField(AControl, dataField)) return;
  IRef<IZvBusinessObject> bo = GetCurrentObject();
  if (!bo) {
    // With no object there is nothing to write to, so the control is locked. This comes before the
    // test for a blank field name, so such a control is locked too.
    service->SetReadOnly(AControl, true);
    return;
  }
  if (ZRLString::IsBlank(dataField)) return;
  service->SetReadOnly(AControl, !bo->CanUpdateField(dataField));
}

void TZvCustomObjectDataSet::UpdateReadOnlyControlsState(std::initializer_list<TControl*> AControls) {
  for (TControl* c : AControls) UpdateReadOnlyControlsState(c);
}

void TZvCustomObjectDataSet::UpdateReadOnlyControlsStateRecursive(TControl* AControl) {
  ZRL_ASSERT(AControl != nullptr);
  IRef<IZvReadOnlyControlsService> service = ZvReadOnlyControlsService();
  if (!service) return;
  std::vector<TControl*> children;
  bool updateSelf = true;
  // The service decides which children are walked and whether the control itself is updated; the
  // children come first.
  service->GetWalkChildren(AControl, children, updateSelf);
  for (TControl* c : children) UpdateReadOnlyControlsStateRecursive(c);
  if (updateSelf) UpdateReadOnlyControlsState(AControl);
}

// ---------------------------------------------------------------------------
// Working copies

bool TZvCustomObjectDataSet::PublishesBusinessObjectCLSID() { return CFxRTTI::HasProp(this, u"BusinessObjectCLSID"); }

void TZvCustomObjectDataSet::SetMappings(TStrings* Value) {
  // Copies the lines, so the caller keeps its list; null leaves the present mappings.
  if (Value) fMappings->Assign(*Value);
}

void TZvCustomObjectDataSet::ZvAssignDataset(TZvCustomObjectDataSet* ASource) {
  ZRL_ASSERT(ASource != nullptr);
  if (IRef<IZvObjectSpace> os = ASource->FindObjectSpace()) {
    IRef<IZvContext> context = ZvGetContext(IRef<IInterface>(os));
    IRef<IZvCentralCache> central = context ? context->GetCentralCache() : nullptr;
    IRef<IZvScriptingEngine> engine = central ? central->GetScriptEngine() : nullptr;
    // The scripting engine is told while the source still has its fields, which are moved away
    // below.
    if (IRef<IZvScriptingDatasetAssign> assign = Supports<IZvScriptingDatasetAssign>(engine))
      assign->DatasetAssigned(ASource->ClassName(), ASource, this);
  }
  if (PublishesBusinessObjectCLSID()) SetBusinessObjectCLSID(ASource->GetPackedBusinessObjectCLSID());
  while (ASource->FieldCount() > 0) ASource->Fields()[0]->SetDataSet(this);
  SetAutoCalcFields(ASource->AutoCalcFields());
  SetCachedUpdates(ASource->CachedUpdates());
  SetFiltered(ASource->Filtered());
  fForcedFieldUpdates = ASource->fForcedFieldUpdates;
  fRefreshBeforeEdit = ASource->fRefreshBeforeEdit;
  fRefreshBeforeDelete = ASource->fRefreshBeforeDelete;
  fForcedRefresh = ASource->fForcedRefresh;
  SetMasterSource(ASource->MasterSource());
  SetMasterFields(ASource->MasterFields());
  SetOptions(ASource->Options());
  SetSelectFieldName(ASource->SelectFieldName());
  AssignSortFrom(ASource);
  SetReadOnly(ASource->ReadOnly());
  AssignGroupingFrom(ASource);
  SetLoadCache(ASource->GetLoadCache());
  // Only a descendant that publishes the property takes it over. Mappings differ: without the
  // published property they are copied through SetMappings.
  if (CFxRTTI::HasProp(this, u"KeyNames"))
    ZRLProperty::SetObjectProp(this, u"KeyNames", ZRLProperty::GetObjectProp(ASource, u"KeyNames"));
  if (CFxRTTI::HasProp(this, u"Mappings"))
    ZRLProperty::SetObjectProp(this, u"Mappings", ZRLProperty::GetObjectProp(ASource, u"Mappings"));
  else
    SetMappings(ASource->Mappings());
  // The events are members here: every one this class has is copied, those
  // of descendants through AssignEventFrom.
  for (const TObjDsEventCopy& e : kObjDsEvents) {
    if (e.Copy)
      e.Copy(this, ASource);
    else
      AssignEventFrom(e.Name, ASource);
  }
}

// ---------------------------------------------------------------------------
// Class information

void uCustomObjectDataSetInitialization() {
  // TDataSet is described here only if nobody has done it yet, because the class below names it as
  // its parent. The next line makes a second call harmless.
  if (!ZvClassInfo<TDataSet>()) TZvClassBuilder<TDataSet>(u"TDataSet", nullptr);
  if (ZvClassInfo<TZvCustomObjectDataSet>()) return;
  using D = TZvCustomObjectDataSet;
  TZvClassBuilder<D>(u"TZvCustomObjectDataSet", ZvClassInfo<TDataSet>())
      .Prop(u"ForcedFieldUpdates", &D::ForcedFieldUpdates, &D::SetForcedFieldUpdates)
      .Default(false)
      .Prop(u"ForcedRefresh", &D::ForcedRefresh, &D::SetForcedRefresh)
      .Default(false)
      .Prop(u"RefreshBeforeEdit", &D::RefreshBeforeEdit, &D::SetRefreshBeforeEdit)
      .Default(false)
      .Prop(u"RefreshBeforeDelete", &D::RefreshBeforeDelete, &D::SetRefreshBeforeDelete)
      .Default(true)
      .Prop(u"AutomaticRecover", &D::AutomaticRecover, &D::SetAutomaticRecover)
      .Default(true)
      .Prop(u"InteractiveMode", &D::InteractiveMode, &D::SetInteractiveMode)
      .Default(true);
}

void uCustomObjectDataSetFinalization() {}
