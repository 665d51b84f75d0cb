// The two copies of the business object's main interface that automation
// clients and extensions hold. Each is a small view that forwards every
// operation to the object and shares its count and identity (a query
// through it is the object's query), so that the copies may answer one
// operation differently: the default dynamic source comes through them
// without the class's script. The object makes each view on first demand
// and keeps it for its life.
#pragma once

#include "uBusObj.h"

template <class I>
class TZvBusinessObjectCopy : public virtual I {
 public:
  // Takes no reference: one held here would be the object's reference to itself, and its count
  // could never fall to zero. AObject must not be null, since the calls go through it without a
  // check.
  explicit TZvBusinessObjectCopy(TZvCustomBusinessObject* AObject) : fObject(AObject) {}
  // Clients hold the address of a view, and the view serves one object for life, so it is neither
  // copied nor turned to another object.
  TZvBusinessObjectCopy(const TZvBusinessObjectCopy&) = delete;
  TZvBusinessObjectCopy& operator=(const TZvBusinessObjectCopy&) = delete;
  virtual ~TZvBusinessObjectCopy() = default;

  // The object picks the pointer and the view adds no answer of its own. That keeps COM's rule of
  // identity: the same question put to the view and to the object gets the same answer.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return B()->QueryInterface(iid, obj); }
  // References taken on a view are counted on the object, so a client that holds only a view keeps
  // the object alive, and the view with it.
  int32_t _AddRef() override { return B()->_AddRef(); }
  // The last release may destroy the object and this view with it, so nothing here may touch a
  // member after the call returns.
  int32_t _Release() override { return B()->_Release(); }

  // The class's own answer: no script sees it here.
  TGUID GetDefaultDynSourceID() override { return fObject->GetDefaultDynSourceIDStatic(); }

  // The call goes through a virtual of the interface, so a business class that overrides the
  // operation is reached through the view too.
  void LoadEntityValues(const IRef<IEntityValues>& AValues) override { B()->LoadEntityValues(AValues); }
  // The returned list goes to the caller as the object built it; the view itself runs none of its
  // entries.
  TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) override {
    return B()->AfterLoadEntityValues(AObjId);
  }
  bool CanQueryEntity() override { return B()->CanQueryEntity(); }
  TZvBusinessObjectStates GetState() override { return B()->GetState(); }
  UnicodeString GetOID() override { return B()->GetOID(); }
  int32_t GetVersion() override { return B()->GetVersion(); }
  UnicodeString GetDisplayName() override { return B()->GetDisplayName(); }
  UnicodeString GetDisplayTypeName() override { return B()->GetDisplayTypeName(); }
  UnicodeString GetDisplayNameForSort() override { return B()->GetDisplayNameForSort(); }
  bool GetValidated() override { return B()->GetValidated(); }
  bool GetSoftValidated() override { return B()->GetSoftValidated(); }
  bool GetIsCorrected() override { return B()->GetIsCorrected(); }
  // The four forms differ only in the argument: a code, a name, or a list of either. Each goes to
  // the object's form of the same type, so the view never turns a name into a code or a list into
  // single calls.
  bool IsFieldChange(int32_t ACode) override { return B()->IsFieldChange(ACode); }
  bool IsFieldChange(const UnicodeString& AFieldName) override { return B()->IsFieldChange(AFieldName); }
  bool IsFieldChange(const std::vector<int32_t>& ACodes) override { return B()->IsFieldChange(ACodes); }
  bool IsFieldChange(const std::vector<UnicodeString>& AFieldNames) override { return B()->IsFieldChange(AFieldNames); }
  void GetValidateErrors(TStrings* AStrings) override { B()->GetValidateErrors(AStrings); }
  UnicodeString GetValidateTextErrors() override { return B()->GetValidateTextErrors(); }
  TVec<TValidationRec> GetValidations() override { return B()->GetValidations(); }
  void ClearValidateErrors() override { B()->ClearValidateErrors(); }
  // ErrorFld is the caller's own string, passed on by reference, so what the object writes there
  // reaches the caller without a copy.
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override { return B()->GetErrorMsg(ErrorFld); }
  bool GetExplicitTransaction() override { return B()->GetExplicitTransaction(); }
  void SetExplicitTransaction(bool Value) override { B()->SetExplicitTransaction(Value); }
  void New() override { B()->New(); }
  void NewWithoutIdentity() override { B()->NewWithoutIdentity(); }
  void Save() override { B()->Save(); }
  void Delete() override { B()->Delete(); }
  void MarkForDelete() override { B()->MarkForDelete(); }
  void Refresh() override { B()->Refresh(); }
  // AData stays the caller's: the view passes the pointer on and neither keeps nor frees it.
  void Load(const UnicodeString& AOID, const TZvParameters* AData) override { B()->Load(AOID, AData); }
  bool Test(const UnicodeString& AOID) override { return B()->Test(AOID); }
  // What an update bracket changes lives in the object, so a bracket opened through a view may be
  // closed on the object or through the other view.
  void BeginUpdate() override { B()->BeginUpdate(); }
  void EndUpdate(bool ACallSetUpdateOnFinalEnd) override { B()->EndUpdate(ACallSetUpdateOnFinalEnd); }
  // Goes to the object's form without an argument instead of choosing a value for AValidateAll
  // here; the object alone decides what the short form means.
  bool Validate() override { return B()->Validate(); }
  bool Validate(bool AValidateAll) override { return B()->Validate(AValidateAll); }
  bool SoftValidate() override { return B()->SoftValidate(); }
  void Correct() override { B()->Correct(); }
  bool SoftDelete() override { return B()->SoftDelete(); }
  bool CanDelete() override { return B()->CanDelete(); }
  IRef<IZvBusinessMoniker> CreateMoniker() override { return B()->CreateMoniker(); }
  void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) override {
    B()->PopulateKeys(AKeys, ADefinition);
  }
  // The object binds itself. The master is passed on as it came and is not told of the view.
  void BindToMaster(TZvCOMObject* AObject) override { B()->BindToMaster(AObject); }
  void UnbindFromMaster(TZvCOMObject* AObject) override { B()->UnbindFromMaster(AObject); }
  // A source may itself be a view, so it travels as an interface and must not be cast to
  // TZvCustomBusinessObject on the strength of its type.
  void Assign(const IRef<IZvBusinessObject>& ASource) override { B()->Assign(ASource); }
  void FakeAssign(const IRef<IZvBusinessObject>& ASource) override { B()->FakeAssign(ASource); }
  void Prefill() override { B()->Prefill(); }
  // The result is what the object returns, not wrapped in a new view, so the special answer of
  // GetDefaultDynSourceID belongs to this view and is not carried over to the clone.
  IRef<IZvBusinessObject> Clone() override { return B()->Clone(); }
  TGUID GetSecurityID() override { return B()->GetSecurityID(); }
  bool CanModifyField(int32_t AFieldCode) override { return B()->CanModifyField(AFieldCode); }
  bool CanModifyField(const UnicodeString& AFieldName) override { return B()->CanModifyField(AFieldName); }
  bool CanUpdateField(int32_t AFieldCode) override { return B()->CanUpdateField(AFieldCode); }
  bool CanUpdateField(const UnicodeString& AFieldName) override { return B()->CanUpdateField(AFieldName); }
  void BeginModifyFields() override { B()->BeginModifyFields(); }
  void EndModifyFields() override { B()->EndModifyFields(); }
  void DwarfSave(int32_t ADwarfCode) override { B()->DwarfSave(ADwarfCode); }
  void Invalidate() override { B()->Invalidate(); }
  bool NeedSave() override { return B()->NeedSave(); }
  bool NeedValidate() override { return B()->NeedValidate(); }
  void SetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override {
    B()->SetUserFieldByName(AName, AValue);
  }
  void GetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override {
    B()->GetUserFieldByName(AName, AValue);
  }
  bool CanGetUserDefinedFields() override { return B()->CanGetUserDefinedFields(); }
  UnicodeString UserDataTableName() override { return B()->UserDataTableName(); }
  UnicodeString HistoryDataTableName() override { return B()->HistoryDataTableName(); }
  bool DifferentFromOriginal(int32_t AFieldCode) override { return B()->DifferentFromOriginal(AFieldCode); }
  bool DifferentFromOriginal(const UnicodeString& AFieldName) override {
    return B()->DifferentFromOriginal(AFieldName);
  }
  bool CanAssignRow() override { return B()->CanAssignRow(); }
  // The type of AResult picks the overload. A non-const reference takes no conversion, so the
  // caller's variable must be exactly a UnicodeString, double, int32_t or bool.
  void GetOriginalValue(const UnicodeString& AFieldName, UnicodeString& AResult) override {
    B()->GetOriginalValue(AFieldName, AResult);
  }
  void GetOriginalValue(const UnicodeString& AFieldName, double& AResult) override {
    B()->GetOriginalValue(AFieldName, AResult);
  }
  void GetOriginalValue(const UnicodeString& AFieldName, int32_t& AResult) override {
    B()->GetOriginalValue(AFieldName, AResult);
  }
  void GetOriginalValue(const UnicodeString& AFieldName, bool& AResult) override {
    B()->GetOriginalValue(AFieldName, AResult);
  }
  void GetOriginalDateTimeValue(const UnicodeString& AFieldName, TDateTime& AResult) override {
    B()->GetOriginalDateTimeValue(AFieldName, AResult);
  }
  void GetOriginalValues(TStrings* AFields, TZvParameters* AValues) override {
    B()->GetOriginalValues(AFields, AValues);
  }
  void CopyFieldValueFrom(const IRef<IZvBusinessObject>& ASource, const UnicodeString& AFieldName) override {
    B()->CopyFieldValueFrom(ASource, AFieldName);
  }
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, TStrings* AFieldNames,
                           bool AOnlyModifiable) override {
    B()->CopyFieldValuesFrom(ASource, AFieldNames, AOnlyModifiable);
  }
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, const std::vector<UnicodeString>& AFieldNames,
                           bool AOnlyModifiable) override {
    B()->CopyFieldValuesFrom(ASource, AFieldNames, AOnlyModifiable);
  }
  void CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, bool AOnlyReplicateable,
                               bool AOnlyImportable) override {
    B()->CopyUserFieldValuesFrom(ASource, AOnlyReplicateable, AOnlyImportable);
  }
  bool IsSameUserFieldValues(const IRef<IZvBusinessObject>& ACompare) override {
    return B()->IsSameUserFieldValues(ACompare);
  }
  UnicodeString GetFieldValueAsString(const UnicodeString& AFieldName) override {
    return B()->GetFieldValueAsString(AFieldName);
  }
  int32_t GetFieldValueAsInteger(const UnicodeString& AFieldName) override {
    return B()->GetFieldValueAsInteger(AFieldName);
  }
  double GetFieldValueAsFloat(const UnicodeString& AFieldName) override {
    return B()->GetFieldValueAsFloat(AFieldName);
  }
  TDateTime GetFieldValueAsDateTime(const UnicodeString& AFieldName) override {
    return B()->GetFieldValueAsDateTime(AFieldName);
  }
  // The only one of the typed reads that also takes a field code; the others go by name.
  TDateTime GetFieldValueAsDateTime(int32_t AFieldCode) override { return B()->GetFieldValueAsDateTime(AFieldCode); }
  bool GetFieldValueAsBoolean(const UnicodeString& AFieldName) override {
    return B()->GetFieldValueAsBoolean(AFieldName);
  }
  TBytes GetFieldValueAsBytes(const UnicodeString& AFieldName) override {
    return B()->GetFieldValueAsBytes(AFieldName);
  }
  void SetFieldValueAsString(const UnicodeString& AFieldName, const UnicodeString& AValue) override {
    B()->SetFieldValueAsString(AFieldName, AValue);
  }
  void SetFieldValueAsInteger(const UnicodeString& AFieldName, int32_t AValue) override {
    B()->SetFieldValueAsInteger(AFieldName, AValue);
  }
  void SetFieldValueAsFloat(const UnicodeString& AFieldName, double AValue) override {
    B()->SetFieldValueAsFloat(AFieldName, AValue);
  }
  void SetFieldValueAsDateTime(const UnicodeString& AFieldName, TDateTime AValue) override {
    B()->SetFieldValueAsDateTime(AFieldName, AValue);
  }
  void SetFieldValueAsBoolean(const UnicodeString& AFieldName, bool AValue) override {
    B()->SetFieldValueAsBoolean(AFieldName, AValue);
  }
  void SetFieldValueAsBytes(const UnicodeString& AFieldName, const TBytes& AValue) override {
    B()->SetFieldValueAsBytes(AFieldName, AValue);
  }
  bool HasField(const UnicodeString& AFieldName) override { return B()->HasField(AFieldName); }
  bool UsingField(const UnicodeString& AFieldName) override { return B()->UsingField(AFieldName); }
  void MarkAsInvalid(const UnicodeString& AMsg) override { B()->MarkAsInvalid(AMsg); }
  bool SupportsHidden() override { return B()->SupportsHidden(); }

 protected:
  // For the derived views, whose extra operations are not part of IZvBusinessObject and so need
  // the concrete class.
  TZvCustomBusinessObject* Object() const { return fObject; }

 private:
  // Going through the interface type makes the compiler choose among the overloads
  // IZvBusinessObject declares, so an overload hidden or made protected in the concrete class does
  // not get in the way.
  IZvBusinessObject* B() const { return fObject; }
  TZvCustomBusinessObject* fObject;  // not counted: the object owns the view
};

// Adds the two steps that automation clients run ahead of a save or a validation. They are
// separate calls: Save and Validate above do not run them, so the client has to make them first.
class TZvBusinessObjectOLEView final : public TZvBusinessObjectCopy<IZvBusinessObjectOLE> {
 public:
  using TZvBusinessObjectCopy::TZvBusinessObjectCopy;
  void BeforeSaveFromOLE() override { Object()->BeforeSaveFromOLE(); }
  void BeforeValidateFromOLE() override { Object()->BeforeValidateFromOLE(); }
};

// Opens to extensions two operations that IZvBusinessObject does not offer, both carried out by
// the object itself.
class TZvBusinessObjectExtensionView final : public TZvBusinessObjectCopy<IZvBusinessObjectExtensionInternals> {
 public:
  using TZvBusinessObjectCopy::TZvBusinessObjectCopy;
  // The object creates the moniker, and the caller gets the object's counted reference unchanged.
  IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                    const UnicodeString& AName) override {
    return Object()->CreateOwnedCachedMoniker(AMonID, ACLSID, AName);
  }
  void SetUpdated() override { Object()->SetUpdated(); }
};
