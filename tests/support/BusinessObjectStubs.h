// Test doubles of business objects, monikers and object spaces: every
// operation raises ENotImplemented; a test overrides what it exercises.
#pragma once

#include "iBOExtensions.h"
#include "iBusinessObjectsX.h"
#include "iObjectSpaces.h"

// Supplies test doubles with default bodies for the methods of business objects, monikers, object
// spaces, field data and field validation, so that a double overrides just the calls its test
// exercises. A call the test did not foresee throws ENotImplemented carrying the method's name,
// which points at the missing override instead of returning a made-up value. The three XML loading
// methods of the data stub differ: they return without doing anything. The stubs hold no fields
// and their methods do not call one another, so overriding one leaves its neighbours raising. The
// object, moniker and object-space stubs bring TInterfacedObject along; the data and validation
// stubs are mixins without it.
class TZvBusinessObjectStub : public TInterfacedObject, public virtual IZvBusinessObject {
 public:
  // IEntity
  void LoadEntityValues(const IRef<IEntityValues>& AValues) override { throw ENotImplemented(u"LoadEntityValues"); }
  TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) override { throw ENotImplemented(u"AfterLoadEntityValues"); }
  // Yes/no questions raise too, rather than answer false: a default answer would send the code
  // under test down one branch without the test having chosen it.
  bool CanQueryEntity() override { throw ENotImplemented(u"CanQueryEntity"); }
  // IZvBusinessObject
  TZvBusinessObjectStates GetState() override { throw ENotImplemented(u"GetState"); }
  // TBoundMoniker::GetOID forwards here while it holds an object, so a stub placed in a bound
  // moniker needs this override before the moniker can tell its identifier.
  UnicodeString GetOID() override { throw ENotImplemented(u"GetOID"); }
  int32_t GetVersion() override { throw ENotImplemented(u"GetVersion"); }
  // Reached through TBoundMoniker::GetDisplayName as well, when the moniker holds the object. An
  // unbound moniker answers with an empty string and does not come here.
  UnicodeString GetDisplayName() override { throw ENotImplemented(u"GetDisplayName"); }
  UnicodeString GetDisplayTypeName() override { throw ENotImplemented(u"GetDisplayTypeName"); }
  UnicodeString GetDisplayNameForSort() override { throw ENotImplemented(u"GetDisplayNameForSort"); }
  bool GetValidated() override { throw ENotImplemented(u"GetValidated"); }
  bool GetSoftValidated() override { throw ENotImplemented(u"GetSoftValidated"); }
  bool GetIsCorrected() override { throw ENotImplemented(u"GetIsCorrected"); }
  // The four overloads raise the same text, "IsFieldChange", so the message does not tell which
  // one was called. A double that overrides one of them also hides the other three for calls made
  // through its own type; a using-declaration brings them back, while calls through the interface
  // still find them.
  bool IsFieldChange(int32_t ACode) override { throw ENotImplemented(u"IsFieldChange"); }
  bool IsFieldChange(const UnicodeString& AFieldName) override { throw ENotImplemented(u"IsFieldChange"); }
  // The list forms do not loop over the single-field ones. A double that answers IsFieldChange(5)
  // still raises for a list holding just 5 until this overload is overridden as well.
  bool IsFieldChange(const std::vector<int32_t>& ACodes) override { throw ENotImplemented(u"IsFieldChange"); }
  bool IsFieldChange(const std::vector<UnicodeString>& AFieldNames) override { throw ENotImplemented(u"IsFieldChange"); }
  // Throws before AStrings is touched, so lines the caller had collected earlier stay in the list.
  void GetValidateErrors(TStrings* AStrings) override { throw ENotImplemented(u"GetValidateErrors"); }
  UnicodeString GetValidateTextErrors() override { throw ENotImplemented(u"GetValidateTextErrors"); }
  TVec<TValidationRec> GetValidations() override { throw ENotImplemented(u"GetValidations"); }
  void ClearValidateErrors() override { throw ENotImplemented(u"ClearValidateErrors"); }
  // ErrorFld is a second result passed back by reference. The throw comes before any assignment,
  // so the caller's variable keeps its old text; an override has to set both the message and the
  // field.
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override { throw ENotImplemented(u"GetErrorMsg"); }
  bool GetExplicitTransaction() override { throw ENotImplemented(u"GetExplicitTransaction"); }
  void SetExplicitTransaction(bool Value) override { throw ENotImplemented(u"SetExplicitTransaction"); }
  void New() override { throw ENotImplemented(u"New"); }
  void NewWithoutIdentity() override { throw ENotImplemented(u"NewWithoutIdentity"); }
  // Reaching this body means the code under test tried to store the object. A double that expects
  // saving replaces it, for instance with a counter, as TBoundMoniker does for Unbind.
  void Save() override { throw ENotImplemented(u"Save"); }
  void Delete() override { throw ENotImplemented(u"Delete"); }
  void MarkForDelete() override { throw ENotImplemented(u"MarkForDelete"); }
  void Refresh() override { throw ENotImplemented(u"Refresh"); }
  void Load(const UnicodeString& AOID, const TZvParameters* AData) override { throw ENotImplemented(u"Load"); }
  bool Test(const UnicodeString& AOID) override { throw ENotImplemented(u"Test"); }
  void BeginUpdate() override { throw ENotImplemented(u"BeginUpdate"); }
  // Pairs with BeginUpdate, so a double needs both. If a guard object calls this from its
  // destructor, the exception ends the program through std::terminate, because destructors are
  // noexcept by default.
  void EndUpdate(bool ACallSetUpdateOnFinalEnd) override { throw ENotImplemented(u"EndUpdate"); }
  bool Validate() override { throw ENotImplemented(u"Validate"); }
  // Not reached from the overload without arguments: a double that overrides Validate() alone
  // still raises on Validate(true). Where both should agree, let one override call the other.
  bool Validate(bool AValidateAll) override { throw ENotImplemented(u"Validate"); }
  bool SoftValidate() override { throw ENotImplemented(u"SoftValidate"); }
  void Correct() override { throw ENotImplemented(u"Correct"); }
  bool SoftDelete() override { throw ENotImplemented(u"SoftDelete"); }
  bool CanDelete() override { throw ENotImplemented(u"CanDelete"); }
  // A double may return a new TBoundMoniker holding itself. That moniker keeps the object through
  // an IRef, so an object that also stores the moniker in an IRef member forms a cycle, and
  // neither is freed until one of the links is cleared.
  IRef<IZvBusinessMoniker> CreateMoniker() override { throw ENotImplemented(u"CreateMoniker"); }
  void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) override { throw ENotImplemented(u"PopulateKeys"); }
  void BindToMaster(TZvCOMObject* AObject) override { throw ENotImplemented(u"BindToMaster"); }
  void UnbindFromMaster(TZvCOMObject* AObject) override { throw ENotImplemented(u"UnbindFromMaster"); }
  void Assign(const IRef<IZvBusinessObject>& ASource) override { throw ENotImplemented(u"Assign"); }
  void FakeAssign(const IRef<IZvBusinessObject>& ASource) override { throw ENotImplemented(u"FakeAssign"); }
  void Prefill() override { throw ENotImplemented(u"Prefill"); }
  // The stub has no state to copy and does not know the derived type, so an override has to create
  // an instance of its own class and carry its fields over.
  IRef<IZvBusinessObject> Clone() override { throw ENotImplemented(u"Clone"); }
  TGUID GetSecurityID() override { throw ENotImplemented(u"GetSecurityID"); }
  TGUID GetDefaultDynSourceID() override { throw ENotImplemented(u"GetDefaultDynSourceID"); }
  bool CanModifyField(int32_t AFieldCode) override { throw ENotImplemented(u"CanModifyField"); }
  // The code and name forms are independent here, and no mapping between names and codes exists in
  // this class. A double that refuses a field should override both, or the outcome depends on
  // which form the caller uses.
  bool CanModifyField(const UnicodeString& AFieldName) override { throw ENotImplemented(u"CanModifyField"); }
  bool CanUpdateField(int32_t AFieldCode) override { throw ENotImplemented(u"CanUpdateField"); }
  bool CanUpdateField(const UnicodeString& AFieldName) override { throw ENotImplemented(u"CanUpdateField"); }
  void BeginModifyFields() override { throw ENotImplemented(u"BeginModifyFields"); }
  // The closing half of BeginModifyFields. With just the opening half overridden, a test gets
  // through the start of a field change and then fails here with "EndModifyFields".
  void EndModifyFields() override { throw ENotImplemented(u"EndModifyFields"); }
  void DwarfSave(int32_t ADwarfCode) override { throw ENotImplemented(u"DwarfSave"); }
  void Invalidate() override { throw ENotImplemented(u"Invalidate"); }
  bool NeedSave() override { throw ENotImplemented(u"NeedSave"); }
  bool NeedValidate() override { throw ENotImplemented(u"NeedValidate"); }
  void SetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override { throw ENotImplemented(u"SetUserFieldByName"); }
  // AValue is meant to carry the result back. It is left as the caller passed it, since the throw
  // happens before any write.
  void GetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override { throw ENotImplemented(u"GetUserFieldByName"); }
  bool CanGetUserDefinedFields() override { throw ENotImplemented(u"CanGetUserDefinedFields"); }
  UnicodeString UserDataTableName() override { throw ENotImplemented(u"UserDataTableName"); }
  UnicodeString HistoryDataTableName() override { throw ENotImplemented(u"HistoryDataTableName"); }
  bool DifferentFromOriginal(int32_t AFieldCode) override { throw ENotImplemented(u"DifferentFromOriginal"); }
  bool DifferentFromOriginal(const UnicodeString& AFieldName) override { throw ENotImplemented(u"DifferentFromOriginal"); }
  bool CanAssignRow() override { throw ENotImplemented(u"CanAssignRow"); }
  // The overload is chosen by the type of the variable that receives the result. Non-const
  // references accept no conversion, so an int32_t variable picks the int32_t form, and a float
  // variable matches none of the four and does not compile.
  void GetOriginalValue(const UnicodeString& AFieldName, UnicodeString& AResult) override { throw ENotImplemented(u"GetOriginalValue"); }
  void GetOriginalValue(const UnicodeString& AFieldName, double& AResult) override { throw ENotImplemented(u"GetOriginalValue"); }
  void GetOriginalValue(const UnicodeString& AFieldName, int32_t& AResult) override { throw ENotImplemented(u"GetOriginalValue"); }
  void GetOriginalValue(const UnicodeString& AFieldName, bool& AResult) override { throw ENotImplemented(u"GetOriginalValue"); }
  void GetOriginalDateTimeValue(const UnicodeString& AFieldName, TDateTime& AResult) override { throw ENotImplemented(u"GetOriginalDateTimeValue"); }
  void GetOriginalValues(TStrings* AFields, TZvParameters* AValues) override { throw ENotImplemented(u"GetOriginalValues"); }
  void CopyFieldValueFrom(const IRef<IZvBusinessObject>& ASource, const UnicodeString& AFieldName) override { throw ENotImplemented(u"CopyFieldValueFrom"); }
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, TStrings* AFieldNames, bool AOnlyModifiable) override { throw ENotImplemented(u"CopyFieldValuesFrom"); }
  // Passing an empty pair of braces for the names selects the TStrings* overload with a null
  // pointer, because that conversion ranks above building a vector. Write
  // std::vector<UnicodeString>{} to reach this one with no names.
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, const std::vector<UnicodeString>& AFieldNames, bool AOnlyModifiable) override { throw ENotImplemented(u"CopyFieldValuesFrom"); }
  void CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, bool AOnlyReplicateable, bool AOnlyImportable) override { throw ENotImplemented(u"CopyUserFieldValuesFrom"); }
  bool IsSameUserFieldValues(const IRef<IZvBusinessObject>& ACompare) override { throw ENotImplemented(u"IsSameUserFieldValues"); }
  // The typed readers do not convert through one another: a double that returns "12" here still
  // raises for GetFieldValueAsInteger on the same field. Override the reader of the type that the
  // tested code asks for.
  UnicodeString GetFieldValueAsString(const UnicodeString& AFieldName) override { throw ENotImplemented(u"GetFieldValueAsString"); }
  int32_t GetFieldValueAsInteger(const UnicodeString& AFieldName) override { throw ENotImplemented(u"GetFieldValueAsInteger"); }
  double GetFieldValueAsFloat(const UnicodeString& AFieldName) override { throw ENotImplemented(u"GetFieldValueAsFloat"); }
  TDateTime GetFieldValueAsDateTime(const UnicodeString& AFieldName) override { throw ENotImplemented(u"GetFieldValueAsDateTime"); }
  // The one typed reader in this class that also takes a field code; the others take a name.
  // Overriding the form by name does not cover it.
  TDateTime GetFieldValueAsDateTime(int32_t AFieldCode) override { throw ENotImplemented(u"GetFieldValueAsDateTime"); }
  bool GetFieldValueAsBoolean(const UnicodeString& AFieldName) override { throw ENotImplemented(u"GetFieldValueAsBoolean"); }
  TBytes GetFieldValueAsBytes(const UnicodeString& AFieldName) override { throw ENotImplemented(u"GetFieldValueAsBytes"); }
  // Nothing is stored by the typed writers. A double whose test writes a value and reads it back
  // has to override both sides over a shared store, as the stub provides none.
  void SetFieldValueAsString(const UnicodeString& AFieldName, const UnicodeString& AValue) override { throw ENotImplemented(u"SetFieldValueAsString"); }
  void SetFieldValueAsInteger(const UnicodeString& AFieldName, int32_t AValue) override { throw ENotImplemented(u"SetFieldValueAsInteger"); }
  void SetFieldValueAsFloat(const UnicodeString& AFieldName, double AValue) override { throw ENotImplemented(u"SetFieldValueAsFloat"); }
  void SetFieldValueAsDateTime(const UnicodeString& AFieldName, TDateTime AValue) override { throw ENotImplemented(u"SetFieldValueAsDateTime"); }
  void SetFieldValueAsBoolean(const UnicodeString& AFieldName, bool AValue) override { throw ENotImplemented(u"SetFieldValueAsBoolean"); }
  void SetFieldValueAsBytes(const UnicodeString& AFieldName, const TBytes& AValue) override { throw ENotImplemented(u"SetFieldValueAsBytes"); }
  bool HasField(const UnicodeString& AFieldName) override { throw ENotImplemented(u"HasField"); }
  bool UsingField(const UnicodeString& AFieldName) override { throw ENotImplemented(u"UsingField"); }
  void MarkAsInvalid(const UnicodeString& AMsg) override { throw ENotImplemented(u"MarkAsInvalid"); }
  bool SupportsHidden() override { throw ENotImplemented(u"SupportsHidden"); }
};

// Base of TBoundMoniker, which answers from an object pointer and an identifier. That class leaves
// GetConnected, GetState, GetName, SetName, Save, SetEntityValues and IsLoaded as they are here,
// so those raise on TOwnedTestMoniker too. The stub declares no QueryInterface of its own;
// TBoundMoniker adds one for the interfaces it offers.
class TZvBusinessMonikerStub : public TInterfacedObject, public virtual IZvBusinessMoniker {
 public:
  // IZvBusinessMoniker
  bool GetConnected() override { throw ENotImplemented(u"GetConnected"); }
  // TBoundMoniker accepts the space and ignores it. GetConnected is not overridden there, so
  // asking whether the moniker is connected afterwards still raises.
  void ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) override { throw ENotImplemented(u"ConnectToObjectSpace"); }
  // TBoundMoniker derives the answer from its object pointer alone. After
  // BindToIdentity(u"0000000107") the pointer is null and this is false, although GetOID returns
  // "0000000107" and GetIsNull is false as well.
  bool GetBinded() override { throw ENotImplemented(u"GetBinded"); }
  UnicodeString GetOID() override { throw ENotImplemented(u"GetOID"); }
  // TBoundMoniker returns the pointer it was given and loads nothing, so the result is null after
  // BindToIdentity even with a real identifier. Code under test that expects loading on demand
  // needs another override.
  IRef<IZvBusinessObject> GetBusinessObject() override { throw ENotImplemented(u"GetBusinessObject"); }
  TGUID GetCLSID() override { throw ENotImplemented(u"GetCLSID"); }
  // In TBoundMoniker a moniker is null when it has no object and its identifier is empty or
  // "0000000000". With an object it is false at once, without asking the object for its
  // identifier.
  bool GetIsNull() override { throw ENotImplemented(u"GetIsNull"); }
  UnicodeString GetDisplayName() override { throw ENotImplemented(u"GetDisplayName"); }
  // Not forwarded to the object by TBoundMoniker, unlike the identifier and the display name: it
  // raises even when a bound object could tell its state.
  TZvBusinessObjectStates GetState() override { throw ENotImplemented(u"GetState"); }
  // TOwnedTestMoniker has a member called Name, but that one just labels its log entries; reading
  // the name through the interface still ends here.
  UnicodeString GetName() override { throw ENotImplemented(u"GetName"); }
  void SetName(const UnicodeString& AValue) override { throw ENotImplemented(u"SetName"); }
  // TBoundMoniker only counts the calls and keeps its object, so GetBinded stays true after
  // unbinding. Tests check its Unbinds counter to see that the call came.
  void Unbind() override { throw ENotImplemented(u"Unbind"); }
  void Save() override { throw ENotImplemented(u"Save"); }
  // TBoundMoniker answers null, meaning no prepared values, while SetEntityValues stays raising.
  // Storing values in such a moniker therefore takes an override of both.
  IRef<IEntityValues> GetEntityValues() override { throw ENotImplemented(u"GetEntityValues"); }
  void SetEntityValues(const IRef<IEntityValues>& AValues) override { throw ENotImplemented(u"SetEntityValues"); }
  bool IsLoaded() override { throw ENotImplemented(u"IsLoaded"); }
};

// For code that needs an object space passed in but should hardly use it. The fixtures of
// BusObjSupport.h do not build on this class; they work with a TZvObjectSpace, which creates
// objects and runs over the test tables.
class TZvObjectSpaceStub : public TInterfacedObject, public virtual IZvObjectSpace {
 public:
  // IZvObjectSpaceCommonServices
  bool GetInTransaction() override { throw ENotImplemented(u"GetInTransaction"); }
  IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) override { throw ENotImplemented(u"CreateObject"); }
  // Independent of the TGUID form. A double that serves both can compare APackedClsid with
  // ZRLGuid::Pack of the class it knows, the packing TTestUserDataStore uses for its keys.
  IRef<IZvBusinessObject> CreateObject(const UnicodeString& APackedClsid) override { throw ENotImplemented(u"CreateObject"); }
  IRef<IZvBusinessClass> CreateClassObject(const TGUID& clsid) override { throw ENotImplemented(u"CreateClassObject"); }
  // IZvObjectSpace
  IRef<IConnectionItem> GetConnection() override { throw ENotImplemented(u"GetConnection"); }
  UnicodeString GetConnectionName() override { throw ENotImplemented(u"GetConnectionName"); }
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override { throw ENotImplemented(u"GetBusinessClass"); }
  void StartTransaction(TZvTransactionType ATransactionType) override { throw ENotImplemented(u"StartTransaction"); }
  void Commit() override { throw ENotImplemented(u"Commit"); }
  // Worth overriding, along with StartTransaction and Commit, when the tested code rolls back
  // inside a catch block: an ENotImplemented thrown there takes the place of the error being
  // handled, and the test sees the wrong failure.
  void RollBack() override { throw ENotImplemented(u"RollBack"); }
  void Open(const TGUID& AConnection, const UnicodeString& APassphrase, bool AIsSupporting) override { throw ENotImplemented(u"Open"); }
  void OpenInServiceMode(const TGUID& AConnection) override { throw ENotImplemented(u"OpenInServiceMode"); }
  // AProc is not run, so the work wrapped in the caching scope does not happen. An override has to
  // call AProc itself for the code under test to go on.
  void UseCache(TZvObjecSpaceCachingTypes ACachingTypes, const TProcRef& AProc) override { throw ENotImplemented(u"UseCache"); }
  // Like UseCache, this leaves AProc uncalled. An override can return AProc() to hand the wrapped
  // code's own result to the caller.
  bool UseCacheFunc(TZvObjecSpaceCachingTypes ACachingTypes, const std::function<bool()>& AProc) override { throw ENotImplemented(u"UseCacheFunc"); }
  IRef<IZvObjectSpaceCache> GetCache() override { throw ENotImplemented(u"GetCache"); }
  void DeprecatedStartBussinesObjectLoadDataCaching() override { throw ENotImplemented(u"DeprecatedStartBussinesObjectLoadDataCaching"); }
  void DeprecatedStopBussinesObjectLoadDataCaching() override { throw ENotImplemented(u"DeprecatedStopBussinesObjectLoadDataCaching"); }
  void SuspendQueryCaching() override { throw ENotImplemented(u"SuspendQueryCaching"); }
  // Counterpart of SuspendQueryCaching. Where a scope guard resumes from its destructor, the
  // double needs a body that does not throw, or the process terminates.
  void ResumeQueryCaching() override { throw ENotImplemented(u"ResumeQueryCaching"); }
  bool GetQueryCaching() override { throw ENotImplemented(u"GetQueryCaching"); }
  bool GetQueryCachingSuspended() override { throw ENotImplemented(u"GetQueryCachingSuspended"); }
  IRef<IZvManagedCache<UnicodeString, TActionResult>> GetQueryCache() override { throw ENotImplemented(u"GetQueryCache"); }
  bool GetBussinesObjectLoadDataCaching() override { throw ENotImplemented(u"GetBussinesObjectLoadDataCaching"); }
  bool GetBussinesObjectCaching() override { throw ENotImplemented(u"GetBussinesObjectCaching"); }
  bool TableExists(const UnicodeString& AName) override { throw ENotImplemented(u"TableExists"); }
  bool TableColumnExists(const UnicodeString& ATableName, const UnicodeString& ATableColumnName) override { throw ENotImplemented(u"TableColumnExists"); }
  bool ProcedureExists(const UnicodeString& AName) override { throw ENotImplemented(u"ProcedureExists"); }
  bool TriggerExists(const UnicodeString& AName) override { throw ENotImplemented(u"TriggerExists"); }
  // Raises with AList untouched. An override adds names to the caller's list rather than returning
  // a new one, so it must not keep the pointer after the call.
  void GetTables(TStrings* AList) override { throw ENotImplemented(u"GetTables"); }
  void GetProcedures(TStrings* AList) override { throw ENotImplemented(u"GetProcedures"); }
  void GetTriggers(TStrings* AList) override { throw ENotImplemented(u"GetTriggers"); }
  UnicodeString GetPrimaryKey(const UnicodeString& ATableName) override { throw ENotImplemented(u"GetPrimaryKey"); }
  void ClearDummyBusinessObject(const TGUID& AClsid) override { throw ENotImplemented(u"ClearDummyBusinessObject"); }
  void ClearDummyBusinessObject(const UnicodeString& APackedClsid) override { throw ENotImplemented(u"ClearDummyBusinessObject"); }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override { throw ENotImplemented(u"GetDummyObject"); }
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APackedClsid) override { throw ENotImplemented(u"GetDummyObject"); }
  IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache(const TGUID& ACLSID) override { throw ENotImplemented(u"GetHasScriptCache"); }
  void ClearHasScriptCache() override { throw ENotImplemented(u"ClearHasScriptCache"); }
  IRef<IZvApplicationContext> GetAppContext() override { throw ENotImplemented(u"GetAppContext"); }
  IRef<IZvBusinessObject> Load(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest, TZvSupportsBOCaching ASupportsBOCaching) override { throw ENotImplemented(u"Load"); }
  // Raising is not the same as "does not exist". A double that plays a missing object has to
  // override this and return null.
  IRef<IZvBusinessObject> LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID) override { throw ENotImplemented(u"LoadWhenExists"); }
  bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult) override { throw ENotImplemented(u"LoadWhenExists"); }
  // The three LoadWhenExists forms do not share a body, so a missing object has to be played in
  // the form the tested code calls. Here that means returning false and setting both AResult and
  // AErrorTxt, which the stub leaves as they came in.
  bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult, UnicodeString& AErrorTxt) override { throw ENotImplemented(u"LoadWhenExists"); }
  IRef<IZvBusinessMoniker> GetBusinessMoniker(const TGUID& ACLSID, const UnicodeString& AOID, bool AUseCompanyCache) override { throw ENotImplemented(u"GetBusinessMoniker"); }
};

// The field data of a business object: every operation raises
// ENotImplemented; a test double overrides what it exercises.
class TZvBusinessDataStub : public virtual IZvBusinessData,
                            public virtual IZvBusinessDataDataProtectionInternals {
 public:
  // This class derives from interfaces alone, so a double usually combines it with a stub such as
  // TZvBusinessObjectStub. The virtual inheritance lets interfaces common to both exist once in
  // the combined object.
  int32_t GetCount() override { throw ENotImplemented(u"GetCount"); }
  int32_t GetUserFieldCount() override { throw ENotImplemented(u"GetUserFieldCount"); }
  void GetFieldNames(TStrings*) override { throw ENotImplemented(u"GetFieldNames"); }
  void GetUserFieldNames(TStrings*, bool) override { throw ENotImplemented(u"GetUserFieldNames"); }
  TZvBusinessFieldDescRecord GetFieldDescription(const UnicodeString&) override {
    throw ENotImplemented(u"GetFieldDescription");
  }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*, TZvFieldsSource) override {
    throw ENotImplemented(u"GetFieldDescriptions");
  }
  TZvParameter* CreateFieldParamRec(const UnicodeString&) override { throw ENotImplemented(u"CreateFieldParamRec"); }
  // The third argument is called AIgnoreDataProtection in TTestFirm's override of the same
  // signature. There, a protected Name raises EDataProtection unless the flag is true; a double
  // that tests protection has to look at it as well.
  void GetFieldValueRec(TZvParameter*, TZvDataTypes, bool) override { throw ENotImplemented(u"GetFieldValueRec"); }
  void SetFieldValueRec(TZvParameter*, TZvDataTypes) override { throw ENotImplemented(u"SetFieldValueRec"); }
  void GetFields(TStrings*, TZvParameters*) override { throw ENotImplemented(u"GetFields"); }
  void GetFieldValues(TZvParameters*, bool) override { throw ENotImplemented(u"GetFieldValues"); }
  void GetFieldEnumerationValues(int32_t, TStrings*, TStrings*) override {
    throw ENotImplemented(u"GetFieldEnumerationValues");
  }
  void SetFieldValues(TZvParameters*) override { throw ENotImplemented(u"SetFieldValues"); }
  void SetHistoryFieldValuesToDate(TDateTime, TZvParameters*) override {
    throw ENotImplemented(u"SetHistoryFieldValuesToDate");
  }
  TGUID GetFieldClassID(const UnicodeString&) override { throw ENotImplemented(u"GetFieldClassID"); }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t) override { throw ENotImplemented(u"ResolveReference"); }
  IRef<IZvBusinessMonikerCollection> ResolveCollectionReference(int32_t) override {
    throw ENotImplemented(u"ResolveCollectionReference");
  }
  // Separate from ResolveCollectionReference, so a double can answer differently for a collection
  // that is already loaded. Overriding one of the two does not serve the other.
  IRef<IZvBusinessMonikerCollection> ResolveLoadedCollectionReference(int32_t) override {
    throw ENotImplemented(u"ResolveLoadedCollectionReference");
  }
  int32_t GetFieldCode(const UnicodeString&) override { throw ENotImplemented(u"GetFieldCode"); }
  void SaveChangesToParameters(TZvParameters*, int32_t) override { throw ENotImplemented(u"SaveChangesToParameters"); }
  void SaveToXMLDocument(const IRef<IZvXMLDOMDocument>&) override { throw ENotImplemented(u"SaveToXMLDocument"); }
  void LoadFromXMLDocument(const IRef<IZvXMLDOMDocument>&) override {}
  void SaveToXMLStream(TStream*) override { throw ENotImplemented(u"SaveToXMLStream"); }
  void LoadFromXMLStream(TStream*) override {}
  void SaveToXMLFile(const UnicodeString&) override { throw ENotImplemented(u"SaveToXMLFile"); }
  void LoadFromXMLFile(const UnicodeString&) override {}
  bool IsCollectionLoaded(int32_t) override { throw ENotImplemented(u"IsCollectionLoaded"); }
  bool IsCollectionUpdated(int32_t) override { throw ENotImplemented(u"IsCollectionUpdated"); }
  PZvBusinessFieldDescRecord GetFieldDesc(int32_t) override { throw ENotImplemented(u"GetFieldDesc"); }
  PZvBusinessFieldDescRecord GetFieldDesc(const UnicodeString&) override { throw ENotImplemented(u"GetFieldDesc"); }
  // A lookup that finds nothing has to be played by an override returning false; the stub raises
  // for known and unknown codes alike and leaves the record argument unchanged.
  bool FindFieldDesc(int32_t, PZvBusinessFieldDescRecord&) override { throw ENotImplemented(u"FindFieldDesc"); }
  bool FindFieldDesc(const UnicodeString&, PZvBusinessFieldDescRecord&) override {
    throw ENotImplemented(u"FindFieldDesc");
  }
  UnicodeString GetFieldAsString(TZvParameter*, int32_t) override { throw ENotImplemented(u"GetFieldAsString"); }
  void SetFieldsFromTemplate(TZvParameters*) override { throw ENotImplemented(u"SetFieldsFromTemplate"); }
  TGUID GetExtraFieldsCLSID() override { throw ENotImplemented(u"GetExtraFieldsCLSID"); }
  TGUID GetGeneratorCLSID() override { throw ENotImplemented(u"GetGeneratorCLSID"); }
  bool IsDifferentExtraFieldsCLSID() override { throw ENotImplemented(u"IsDifferentExtraFieldsCLSID"); }
  void GetMultiChangeableFields(const IRef<IZvFieldsStructure>&, bool, bool) override {
    throw ENotImplemented(u"GetMultiChangeableFields");
  }
  TZvEditMethod GetFieldEditMethod(int32_t, TStrings*) override { throw ENotImplemented(u"GetFieldEditMethod"); }
  void CorrectFields(TStrings*) override { throw ENotImplemented(u"CorrectFields"); }
  IRef<IZvBusinessMonikerCollection> GetLoadedCollectionMonikerForFieldCode(int32_t) override {
    throw ENotImplemented(u"GetLoadedCollectionMonikerForFieldCode");
  }
  // The second argument is a reference to a counted pointer, through which an override can hand
  // back a new parameter list. Here the caller's pointer keeps what it held.
  bool ExcludeDisabledFields(TZvParameters*, IRef<IRc<TZvParameters>>&, bool, bool) override {
    throw ENotImplemented(u"ExcludeDisabledFields");
  }
  void FillValuesFromEnabledFields(TZvParameters*, TZvParameters*, TZvDataProtectionDisabledFieldsFillMode) override {
    throw ENotImplemented(u"FillValuesFromEnabledFields");
  }
  TVec<int32_t> FieldDependsOn(int32_t) override { throw ENotImplemented(u"FieldDependsOn"); }
  // IZvBusinessDataDataProtectionInternals
  void GetFieldValue(int32_t, TZvParameter*, bool) override { throw ENotImplemented(u"GetFieldValue"); }
  // Comes from the second base, IZvBusinessDataDataProtectionInternals, and addresses the field by
  // code. An override of SetFieldValueRec does not catch writes made through it.
  void SetFieldValue(int32_t, TZvParameter*, bool) override { throw ENotImplemented(u"SetFieldValue"); }
};

// The code-list services of a business object: every operation raises
// ENotImplemented; a test double overrides what it exercises.
class TZvBusinessValidationStub : public virtual IZvBusinessValidation {
 public:
  // TZvBusinessDataStub has a method of the same signature. In a double derived from both stubs,
  // an unqualified call is ambiguous until the double declares its own GetFieldCode, and that
  // single override then serves both interfaces.
  int32_t GetFieldCode(const UnicodeString&) override { throw ENotImplemented(u"GetFieldCode"); }
  // The class and the number are results passed by reference, and both stay unchanged when this
  // raises. An override returning true should set the two of them.
  bool GetFieldRollInfo(int32_t, TGUID&, int32_t&) override { throw ENotImplemented(u"GetFieldRollInfo"); }
  bool GetFieldRollForcedField(int32_t) override { throw ENotImplemented(u"GetFieldRollForcedField"); }
  bool GetFieldRollMultiChoice(int32_t) override { throw ENotImplemented(u"GetFieldRollMultiChoice"); }
  bool FillRollInitParams(int32_t, TZvBOFieldRollParams&) override { throw ENotImplemented(u"FillRollInitParams"); }
  void CompleteRollValidateParams(int32_t, TZvBOFieldRollParams&, TZvValidate) override {
    throw ENotImplemented(u"CompleteRollValidateParams");
  }
  // Same name as the form above but with a plain parameter list in place of TZvBOFieldRollParams.
  // Both raise the same text, so look at the argument type in the call to see which one needs the
  // override.
  void CompleteRollValidateParams(int32_t, TZvParameters*, TZvValidate) override {
    throw ENotImplemented(u"CompleteRollValidateParams");
  }
  void AfterRollValidate(int32_t, bool, TZvBOFieldRollParams&, TZvValidate) override {
    throw ENotImplemented(u"AfterRollValidate");
  }
  IRef<IZvBusinessObject> GetValidationObjectDottedField(UnicodeString&) override {
    throw ENotImplemented(u"GetValidationObjectDottedField");
  }
  // The name is taken by non-const reference, so an override can change the caller's variable, and
  // a string literal cannot be passed. A test that reuses the name after the call should keep a
  // copy.
  IRef<IZvBusinessObject> GetDummyValidationObjectDottedField(UnicodeString&) override {
    throw ENotImplemented(u"GetDummyValidationObjectDottedField");
  }
  UnicodeString GetRollTextFieldValue(int32_t, const UnicodeString&) override {
    throw ENotImplemented(u"GetRollTextFieldValue");
  }
  bool RollValidate(int32_t, bool) override { throw ENotImplemented(u"RollValidate"); }
  bool CompanyRollValidate(int32_t) override { throw ENotImplemented(u"CompanyRollValidate"); }
  // The callback is not invoked, so parameters it would fill in remain unset. A double that checks
  // them has to call it with parameters of its own.
  void RollPrefill(int32_t, const TZvRollParamsProc&) override { throw ENotImplemented(u"RollPrefill"); }
  void RollPrefillWithValue(int32_t, const UnicodeString&, const UnicodeString&, bool) override {
    throw ENotImplemented(u"RollPrefillWithValue");
  }
  void RollPrefillWithOID(int32_t, const UnicodeString&) override { throw ENotImplemented(u"RollPrefillWithOID"); }
  void RollValidateOrPrefill(int32_t) override { throw ENotImplemented(u"RollValidateOrPrefill"); }
  void DisableSecurityObjectsValidation() override { throw ENotImplemented(u"DisableSecurityObjectsValidation"); }
  // Belongs with DisableSecurityObjectsValidation. The stub keeps no flag between the two calls,
  // so a double needs a member that the first sets and this one reads.
  bool IsSecurityObjectsValidationDisabled() override { throw ENotImplemented(u"IsSecurityObjectsValidationDisabled"); }
  IRef<IZvRoll> GetInitializedRoll(int32_t) override { throw ENotImplemented(u"GetInitializedRoll"); }
  // The lookup by name does not go through GetFieldCode to the overload by code. A double that
  // supplies a roll overrides the form in use, or both.
  IRef<IZvRoll> GetInitializedRoll(const UnicodeString&) override { throw ENotImplemented(u"GetInitializedRoll"); }
};
