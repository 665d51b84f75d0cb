#include "uLinkBusinessObject.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "iBOExtensions.h"
#include "iBusinessObjectsX.h"
#include "iDataProtection.h"
#include "iObjectSpaces.h"
#include "iTCPComm.h"
#include "uBusObj.h"
#include "uObjectHandles.h"
#include "uZvObjects.h"

// ---------------------------------------------------------------------------
// Errors across threads

void TZvLinkError::Catch(const std::exception& E) {
  ExceptionStr = ExceptionMessage(E);
  ErrorClass = lecException;
  ErrorCode = 0;
  Severity = esInformational;
  if (dynamic_cast<const EDataProtection*>(&E)) {
    ErrorClass = lecDataProtection;
  } else if (dynamic_cast<const ETCPDisconnected*>(&E)) {
    ErrorClass = lecTCPDisconnected;
  } else if (dynamic_cast<const EAbort*>(&E)) {
    ErrorClass = lecAbort;
  } else if (auto* z = dynamic_cast<const ZvError*>(&E)) {
    ErrorClass = lecZvError;
    ErrorCode = z->ErrorCode();
    Severity = z->Severity();
  }
}

void TZvLinkError::Raise() const {
  switch (ErrorClass) {
    case lecDataProtection: throw EDataProtection(ExceptionStr);
    case lecTCPDisconnected: throw ETCPDisconnected(ExceptionStr);
    case lecAbort: throw EAbort(ExceptionStr);
    case lecZvError: throw ZvError(ErrorCode, ExceptionStr, Severity);
    default: throw Exception(ExceptionStr);
  }
}

// ---------------------------------------------------------------------------
// Live call records

namespace {

struct TRecordTable {
  std::mutex Lock;
  std::map<int64_t, std::pair<TZvLinkCallRecords::TKind, void*>> Live;
  int64_t Next = 0;
};

TRecordTable& Records() {
  static TRecordTable* table = new TRecordTable;  // outlives late workers
  return *table;
}

}  // namespace

int64_t TZvLinkCallRecords::Add(TKind AKind, void* ARecord) {
  TRecordTable& t = Records();
  std::lock_guard<std::mutex> g(t.Lock);
  const int64_t id = ++t.Next;
  t.Live.emplace(id, std::make_pair(AKind, ARecord));
  return id;
}

void* TZvLinkCallRecords::Find(int64_t AId, TKind AKind) {
  TRecordTable& t = Records();
  std::lock_guard<std::mutex> g(t.Lock);
  auto it = t.Live.find(AId);
  return it != t.Live.end() && it->second.first == AKind ? it->second.second : nullptr;
}

void TZvLinkCallRecords::Remove(int64_t AId) {
  TRecordTable& t = Records();
  std::lock_guard<std::mutex> g(t.Lock);
  t.Live.erase(AId);
}

size_t TZvLinkCallRecords::Count() {
  TRecordTable& t = Records();
  std::lock_guard<std::mutex> g(t.Lock);
  return t.Live.size();
}

// ---------------------------------------------------------------------------
// The record

namespace {
constexpr int kDataTypeCount = dtInt64 + 1;
}

void TWMZvLinkBusinessObject::ConvertTZvDataTypesToInteger(TZvDataTypes AValue, int APos) {
  int64_t bits = 0;
  for (int i = 0; i < kDataTypeCount; ++i)
    if (AValue & (TZvDataTypes(1) << i)) bits |= int64_t(1) << i;
  Params[static_cast<size_t>(APos)] = Variant(bits);
}

TZvDataTypes TWMZvLinkBusinessObject::ConvertIntegerToTZvDataTypes(int APos) const {
  const int64_t bits = Params[static_cast<size_t>(APos)].AsInt64();
  TZvDataTypes r = 0;
  for (int i = 0; i < kDataTypeCount; ++i)
    if (bits & (int64_t(1) << i)) r |= TZvDataTypes(1) << i;
  return r;
}

// ---------------------------------------------------------------------------
// The link

namespace {

// The record of one call in the table while the send is under way; the
// record is removed and freed however the send ends.
class TBusinessObjectCall {
 public:
  TBusinessObjectCall(int64_t ABO, const char16_t* AFunc, size_t AParamCount) {
    fRecord.BO = ABO;
    fRecord.Func = AFunc;
    fRecord.Params.resize(AParamCount);
    fId = TZvLinkCallRecords::Add(TZvLinkCallRecords::rkBusinessObject, &fRecord);
  }
  ~TBusinessObjectCall() {
    TZvLinkCallRecords::Remove(fId);
    delete fRecord.DataP;  // a result nobody took
  }
  TWMZvLinkBusinessObject& Record() { return fRecord; }

  void Send(HWND AWindow) {
    const LRESULT answer =
        SendMessageW(AWindow, WM_ZV_LINKBUSINESSOBJECT, static_cast<WPARAM>(fId), 0);
    switch (static_cast<int32_t>(answer)) {
      case 1: return;
      case 2: fRecord.Error.Raise();
      default: throw EZvLinkBusinessObject(SZvHandledObjectNotResponse);
    }
  }

 private:
  TWMZvLinkBusinessObject fRecord;
  int64_t fId = 0;
};

}  // namespace

class TZvLinkBusinessObject : public TZvInterfacedObject,
                              public virtual IZvBusinessData,
                              public virtual IZvBusinessObject,
                              public virtual IZvLinkBusinessObject {
 public:
  TZvLinkBusinessObject(const IRef<IZvBusinessObject>& AHandledBO, HWND ABOSourceHandle)
      : fHandledBO(AHandledBO), fBOSourceHandle(ABOSourceHandle) {
    ZRL_ASSERT(AHandledBO);
    auto* bo = dynamic_cast<TZvCustomBusinessObject*>(AHandledBO.get());
    if (!bo) throw EInvalidCast(u"Invalid class typecast");
    fPointerToBO = TZvObjectHandles::HandleOf(bo);
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvBusinessData, IZvBusinessObject, IEntity, IZvLinkBusinessObject>(this, iid, obj) ==
        S_OK)
      return S_OK;
    return TZvInterfacedObject::QueryInterface(iid, obj);
  }

  // IEntity
  void LoadEntityValues(const IRef<IEntityValues>& AValues) override { Refused(); }
  TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) override { Refused(); }
  bool CanQueryEntity() override { Refused(); }
  // IZvBusinessObject
  TZvBusinessObjectStates GetState() override { Refused(); }
  UnicodeString GetOID() override { Refused(); }
  int32_t GetVersion() override { Refused(); }
  UnicodeString GetDisplayName() override { Refused(); }
  UnicodeString GetDisplayTypeName() override { Refused(); }
  UnicodeString GetDisplayNameForSort() override { Refused(); }
  bool GetValidated() override { Refused(); }
  bool GetSoftValidated() override { Refused(); }
  bool GetIsCorrected() override { Refused(); }
  bool IsFieldChange(int32_t ACode) override { Refused(); }
  bool IsFieldChange(const UnicodeString& AFieldName) override { Refused(); }
  bool IsFieldChange(const std::vector<int32_t>& ACodes) override { Refused(); }
  bool IsFieldChange(const std::vector<UnicodeString>& AFieldNames) override { Refused(); }
  void GetValidateErrors(TStrings* AStrings) override { Refused(); }
  UnicodeString GetValidateTextErrors() override { Refused(); }
  TVec<TValidationRec> GetValidations() override { Refused(); }
  void ClearValidateErrors() override { Refused(); }
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override { Refused(); }
  bool GetExplicitTransaction() override { Refused(); }
  void SetExplicitTransaction(bool Value) override { Refused(); }
  void New() override { Refused(); }
  void NewWithoutIdentity() override { Refused(); }
  void Save() override { Refused(); }
  void Delete() override { Refused(); }
  void MarkForDelete() override { Refused(); }
  void Refresh() override { Refused(); }
  void Load(const UnicodeString& AOID, const TZvParameters* AData) override { Refused(); }
  bool Test(const UnicodeString& AOID) override { Refused(); }
  void BeginUpdate() override { Refused(); }
  void EndUpdate(bool ACallSetUpdateOnFinalEnd) override { Refused(); }
  bool Validate() override { Refused(); }
  bool Validate(bool AValidateAll) override { Refused(); }
  bool SoftValidate() override { Refused(); }
  void Correct() override { Refused(); }
  bool SoftDelete() override { Refused(); }
  bool CanDelete() override { Refused(); }
  IRef<IZvBusinessMoniker> CreateMoniker() override { Refused(); }
  void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) override { Refused(); }
  void BindToMaster(TZvCOMObject* AObject) override { Refused(); }
  void UnbindFromMaster(TZvCOMObject* AObject) override { Refused(); }
  void Assign(const IRef<IZvBusinessObject>& ASource) override { Refused(); }
  void FakeAssign(const IRef<IZvBusinessObject>& ASource) override { Refused(); }
  void Prefill() override { Refused(); }
  IRef<IZvBusinessObject> Clone() override { Refused(); }
  TGUID GetSecurityID() override { Refused(); }
  TGUID GetDefaultDynSourceID() override { Refused(); }
  bool CanModifyField(int32_t AFieldCode) override { Refused(); }
  bool CanModifyField(const UnicodeString& AFieldName) override { Refused(); }
  bool CanUpdateField(int32_t AFieldCode) override { Refused(); }
  bool CanUpdateField(const UnicodeString& AFieldName) override { Refused(); }
  void BeginModifyFields() override { Refused(); }
  void EndModifyFields() override { Refused(); }
  void DwarfSave(int32_t ADwarfCode) override { Refused(); }
  void Invalidate() override { Refused(); }
  bool NeedSave() override { Refused(); }
  bool NeedValidate() override { Refused(); }
  void SetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override { Refused(); }
  void GetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override { Refused(); }
  bool CanGetUserDefinedFields() override { Refused(); }
  UnicodeString UserDataTableName() override { Refused(); }
  UnicodeString HistoryDataTableName() override { Refused(); }
  bool DifferentFromOriginal(int32_t AFieldCode) override { Refused(); }
  bool DifferentFromOriginal(const UnicodeString& AFieldName) override { Refused(); }
  bool CanAssignRow() override { Refused(); }
  void GetOriginalValue(const UnicodeString& AFieldName, UnicodeString& AResult) override { Refused(); }
  void GetOriginalValue(const UnicodeString& AFieldName, double& AResult) override { Refused(); }
  void GetOriginalValue(const UnicodeString& AFieldName, int32_t& AResult) override { Refused(); }
  void GetOriginalValue(const UnicodeString& AFieldName, bool& AResult) override { Refused(); }
  void GetOriginalDateTimeValue(const UnicodeString& AFieldName, TDateTime& AResult) override { Refused(); }
  void GetOriginalValues(TStrings* AFields, TZvParameters* AValues) override { Refused(); }
  void CopyFieldValueFrom(const IRef<IZvBusinessObject>& ASource, const UnicodeString& AFieldName) override { Refused(); }
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, TStrings* AFieldNames, bool AOnlyModifiable) override { Refused(); }
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, const std::vector<UnicodeString>& AFieldNames, bool AOnlyModifiable) override { Refused(); }
  void CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, bool AOnlyReplicateable, bool AOnlyImportable) override { Refused(); }
  bool IsSameUserFieldValues(const IRef<IZvBusinessObject>& ACompare) override { Refused(); }
  UnicodeString GetFieldValueAsString(const UnicodeString& AFieldName) override { Refused(); }
  int32_t GetFieldValueAsInteger(const UnicodeString& AFieldName) override { Refused(); }
  double GetFieldValueAsFloat(const UnicodeString& AFieldName) override { Refused(); }
  TDateTime GetFieldValueAsDateTime(const UnicodeString& AFieldName) override { Refused(); }
  TDateTime GetFieldValueAsDateTime(int32_t AFieldCode) override { Refused(); }
  bool GetFieldValueAsBoolean(const UnicodeString& AFieldName) override { Refused(); }
  TBytes GetFieldValueAsBytes(const UnicodeString& AFieldName) override { Refused(); }
  void SetFieldValueAsString(const UnicodeString& AFieldName, const UnicodeString& AValue) override { Refused(); }
  void SetFieldValueAsInteger(const UnicodeString& AFieldName, int32_t AValue) override { Refused(); }
  void SetFieldValueAsFloat(const UnicodeString& AFieldName, double AValue) override { Refused(); }
  void SetFieldValueAsDateTime(const UnicodeString& AFieldName, TDateTime AValue) override { Refused(); }
  void SetFieldValueAsBoolean(const UnicodeString& AFieldName, bool AValue) override { Refused(); }
  void SetFieldValueAsBytes(const UnicodeString& AFieldName, const TBytes& AValue) override { Refused(); }
  bool HasField(const UnicodeString& AFieldName) override { Refused(); }
  bool UsingField(const UnicodeString& AFieldName) override { Refused(); }
  void MarkAsInvalid(const UnicodeString& AMsg) override { Refused(); }
  bool SupportsHidden() override { Refused(); }
  // IZvBusinessData
  int32_t GetCount() override { Refused(); }
  int32_t GetUserFieldCount() override { Refused(); }
  void GetFieldNames(TStrings*) override { Refused(); }
  void GetUserFieldNames(TStrings*, bool) override { Refused(); }
  TZvBusinessFieldDescRecord GetFieldDescription(const UnicodeString&) override { Refused(); }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*, TZvFieldsSource) override { Refused(); }
  TZvParameter* CreateFieldParamRec(const UnicodeString& AFieldName) override;
  void GetFieldValueRec(TZvParameter* AParam, TZvDataTypes ForbiddenTypes, bool AIgnoreDataProtection) override;
  void SetFieldValueRec(TZvParameter*, TZvDataTypes) override { Refused(); }
  void GetFields(TStrings*, TZvParameters*) override { Refused(); }
  void GetFieldValues(TZvParameters*, bool) override { Refused(); }
  void GetFieldEnumerationValues(int32_t, TStrings*, TStrings*) override { Refused(); }
  void SetFieldValues(TZvParameters*) override { Refused(); }
  void SetHistoryFieldValuesToDate(TDateTime, TZvParameters*) override { Refused(); }
  TGUID GetFieldClassID(const UnicodeString&) override { Refused(); }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t) override { Refused(); }
  IRef<IZvBusinessMonikerCollection> ResolveCollectionReference(int32_t) override { Refused(); }
  IRef<IZvBusinessMonikerCollection> ResolveLoadedCollectionReference(int32_t) override { Refused(); }
  int32_t GetFieldCode(const UnicodeString&) override { Refused(); }
  void SaveChangesToParameters(TZvParameters*, int32_t) override { Refused(); }
  void SaveToXMLDocument(const IRef<IZvXMLDOMDocument>&) override { Refused(); }
  void LoadFromXMLDocument(const IRef<IZvXMLDOMDocument>&) override { Refused(); }
  void SaveToXMLStream(TStream*) override { Refused(); }
  void LoadFromXMLStream(TStream*) override { Refused(); }
  void SaveToXMLFile(const UnicodeString&) override { Refused(); }
  void LoadFromXMLFile(const UnicodeString&) override { Refused(); }
  bool IsCollectionLoaded(int32_t) override { Refused(); }
  bool IsCollectionUpdated(int32_t) override { Refused(); }
  PZvBusinessFieldDescRecord GetFieldDesc(int32_t) override { Refused(); }
  PZvBusinessFieldDescRecord GetFieldDesc(const UnicodeString&) override { Refused(); }
  bool FindFieldDesc(int32_t, PZvBusinessFieldDescRecord&) override { Refused(); }
  bool FindFieldDesc(const UnicodeString&, PZvBusinessFieldDescRecord&) override { Refused(); }
  UnicodeString GetFieldAsString(TZvParameter*, int32_t) override { Refused(); }
  void SetFieldsFromTemplate(TZvParameters*) override { Refused(); }
  TGUID GetExtraFieldsCLSID() override { Refused(); }
  TGUID GetGeneratorCLSID() override { Refused(); }
  bool IsDifferentExtraFieldsCLSID() override { Refused(); }
  void GetMultiChangeableFields(const IRef<IZvFieldsStructure>&, bool, bool) override { Refused(); }
  TZvEditMethod GetFieldEditMethod(int32_t, TStrings*) override { Refused(); }
  void CorrectFields(TStrings*) override { Refused(); }
  IRef<IZvBusinessMonikerCollection> GetLoadedCollectionMonikerForFieldCode(int32_t) override { Refused(); }
  bool ExcludeDisabledFields(TZvParameters*, IRef<IRc<TZvParameters>>& AEnabled, bool, bool) override {
    AEnabled = nullptr;
    Refused();
  }
  void FillValuesFromEnabledFields(TZvParameters*, TZvParameters*, TZvDataProtectionDisabledFieldsFillMode) override {
    Refused();
  }
  TVec<int32_t> FieldDependsOn(int32_t) override { Refused(); }

 private:
  [[noreturn]] static void Refused() { ZRLAssertFailed(u"Assertion failure", "uLinkBusinessObject", 0); }

  IRef<IZvBusinessObject> fHandledBO;
  int64_t fPointerToBO = 0;
  HWND fBOSourceHandle = 0;
};

TZvParameter* TZvLinkBusinessObject::CreateFieldParamRec(const UnicodeString& AFieldName) {
  TBusinessObjectCall call(fPointerToBO, u"CreateFieldParamRec", 1);
  call.Record().Params[0] = Variant(AFieldName);
  call.Send(fBOSourceHandle);
  TZvParameter* r = call.Record().DataP;
  call.Record().DataP = nullptr;
  return r;
}

void TZvLinkBusinessObject::GetFieldValueRec(TZvParameter* AParam, TZvDataTypes ForbiddenTypes,
                                             bool AIgnoreDataProtection) {
  TBusinessObjectCall call(fPointerToBO, u"GetFieldValueRec", 3);
  call.Record().Params[0] = Variant(TZvObjectHandles::HandleOf(AParam));
  call.Record().ConvertTZvDataTypesToInteger(ForbiddenTypes, 1);
  call.Record().Params[2] = Variant(AIgnoreDataProtection);
  call.Send(fBOSourceHandle);
}

IRef<IZvLinkBusinessObject> ZvCreateLinkBusinessObject(const IRef<IZvBusinessObject>& AHandledBO,
                                                       HWND ABOSourceHandle) {
  return IRef<IZvLinkBusinessObject>(MakeObj<TZvLinkBusinessObject>(AHandledBO, ABOSourceHandle));
}

// ---------------------------------------------------------------------------
// The window's end

namespace {

// The business data of a live framework object; nil once it is gone.
IZvBusinessData* DataOf(int64_t ABO) {
  auto* bo = dynamic_cast<TZvCustomBusinessObject*>(TZvObjectHandles::Lookup(ABO));
  return bo ? dynamic_cast<IZvBusinessData*>(bo) : nullptr;
}

}  // namespace

void ZvHandleLinkBusinessObjectMessage(TMessage& AMessage) {
  AMessage.Result = 0;
  try {
    auto* record = static_cast<TWMZvLinkBusinessObject*>(
        TZvLinkCallRecords::Find(static_cast<int64_t>(AMessage.WParam), TZvLinkCallRecords::rkBusinessObject));
    if (!record) return;
    record->Error = TZvLinkError();
    IZvBusinessData* data = DataOf(record->BO);
    if (!data) return;  // the object is gone
    try {
      if (SameText(record->Func, u"CreateFieldParamRec")) {
        record->DataP = data->CreateFieldParamRec(record->Params.at(0).AsString());
        AMessage.Result = 1;
      } else if (SameText(record->Func, u"GetFieldValueRec")) {
        auto* param = dynamic_cast<TZvParameter*>(TZvObjectHandles::Lookup(record->Params.at(0).AsInt64()));
        if (!param) return;
        data->GetFieldValueRec(param, record->ConvertIntegerToTZvDataTypes(1), record->Params.at(2).AsBoolean());
        AMessage.Result = 1;
      }
    } catch (const Exception& e) {
      record->Error.Catch(e);
      AMessage.Result = 2;
    }
  } catch (...) {
    AMessage.Result = 0;
  }
}
