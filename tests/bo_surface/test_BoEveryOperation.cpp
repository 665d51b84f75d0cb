// A descendant that overrides every overridable operation of the business
// object, each override recording its name and calling the inherited one,
// and a table of the steps that reach each override.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BusObjSupport.h"
#include "Lists.h"
#include "UserDataSupport.h"
#include "uBOFieldRollParams.h"
#include "uBusinessStructure.h"
#include "uRevisionsData.h"
#include "uScriptHelper.h"

namespace {

// The list the overrides write to, or null while nothing is recorded. It is global because the
// class operations run on one shared const object that knows no test. The tests point it at their
// fixture's own vector, and TearDown sets it back to null before that vector is destroyed.
std::vector<UnicodeString>* gHits = nullptr;
// Names are appended in call order and repeats are kept, so one step can leave the same name many
// times. The checks search for a name and look at neither its position nor its count.
void Hit(const char16_t* AName) {
  if (gHits) gHits->push_back(AName);
}

// The class operations.
class TEveryOpClass : public TTestFirmClass {
 public:
  // The class operations log into the same list as the object's overrides below. SupportsScripting
  // and SupportsDataChangesLogging exist on both sides under one name, so a hit on either does not
  // tell whether the class or the object was asked.
  bool SupportsUserFields() const override {
    Hit(u"SupportsUserFields");
    return TTestFirmClass::SupportsUserFields();
  }
  bool SupportsScripting() const override {
    Hit(u"SupportsScripting");
    return TTestFirmClass::SupportsScripting();
  }
  bool SupportsDataChangesLogging() const override {
    Hit(u"SupportsDataChangesLogging");
    return TTestFirmClass::SupportsDataChangesLogging();
  }
  bool ClassSupportsRevisions() const override {
    Hit(u"ClassSupportsRevisions");
    return TTestFirmClass::ClassSupportsRevisions();
  }
  // Recorded as GetPersistCLSID, not under its own name, so it counts as the same operation as the
  // object's GetPersistCLSID. The Save step is satisfied by a hit from either of the two.
  TGUID PersistCLSID(const TGUID& AClassID) const override {
    Hit(u"GetPersistCLSID");
    return TTestFirmClass::PersistCLSID(AClassID);
  }
  // The firm's fields and three more that reach the steps of replicated,
  // character-checked and validated owned fields.
  void RegisterStructure(const TGUID& AClassID) const override {
    Hit(u"RegisterStructure");
    TTestFirmClass::RegisterStructure(AClassID);
    // Alias, code 10, takes digits by its ValidChars pattern, so the value 12 from the SetField
    // step fits and the character check has a field to look at. The record is a named local
    // because RegisterFieldStructure takes it by non-const reference.
    TZvBusinessFieldDescRecord alias;
    alias.Name = u"Alias";
    alias.Code = 10;
    alias.DataType = dtString;
    alias.Size = 10;
    alias.Kind = ZvFieldKinds({fkPersistent, fkReplicatable});
    alias.ValidChars = u"[0-9]";
    RegisterFieldStructure(AClassID, alias);
    // Lines, code 11, is an owned collection of rows marked for validation and replication. The
    // same code is the key under which NewEveryOpFirm puts the collection object, so the two
    // numbers must change together.
    ZvTestRegisterField(*this, AClassID, u"Lines", 11, dtString, 10,
                        ZvFieldKinds({fkObjectCollection, fkOwned, fkObjectValidate, fkReplicatable}), u"",
                        kTestRowClass);
  }
  void AdjustDisplayNameField(TZvBusinessFieldDescRecord& ADesc) const override {
    Hit(u"AdjustDisplayNameField");
    TTestFirmClass::AdjustDisplayNameField(ADesc);
  }
  void RegisterFieldStructure(const TGUID& AClassID, TZvBusinessFieldDescRecord& ADesc) const override {
    Hit(u"RegisterFieldStructure");
    TTestFirmClass::RegisterFieldStructure(AClassID, ADesc);
  }
  void UnregisterFieldStructure(const TGUID& AClassID, int32_t ACode) const override {
    Hit(u"UnregisterFieldStructure");
    TTestFirmClass::UnregisterFieldStructure(AClassID, ACode);
  }
  void FactoryUpdateRegistry(const TGUID& AClassID, bool ARegister,
                             const IRef<IZvApplicationContext>& AContext) const override {
    Hit(u"FactoryUpdateRegistry");
    TTestFirmClass::FactoryUpdateRegistry(AClassID, ARegister, AContext);
  }
};
// One instance, built on first use and alive until the program ends, so the reference given to the
// descendant's base constructor stays valid however long the object lives. The class adds no
// fields; what it records goes to gHits.
const TEveryOpClass& EveryOpClass() {
  static TEveryOpClass c;
  return c;
}

// Each override records its name first and then goes on to the base. That order matters: where the
// base raises, as some steps allow, the hit is already in the list. A few overrides also bend the
// answer, through Owned, OldValueRule, LastRevisionAction, Prefetched and kDwarf, to open paths
// the steps need. A recorded name must match the string in the test's lists letter for letter.
class TEveryOpFirm : public TTestFirm {
  using Base = TTestFirm;

 public:
  // Hands the recording class to the base in place of the firm's own, so that questions the base
  // puts to its class are recorded as well.
  explicit TEveryOpFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext), EveryOpClass()) {}
  // The dwarf code the class offers.
  static constexpr int32_t kDwarf = 3;
  // Answers as an owned object.
  bool Owned = false;
  // Keeps no previous value for the change hooks.
  bool OldValueRule = false;
  // The class action that reads the last revision number, where a
  // revision is written (-1: the base's).
  int32_t LastRevisionAction = -1;

  // Runs while the space is still creating the object, before the caller has a pointer to it. The
  // Create step can see it because recording is already on when make() is called.
  void Initialize() override {
    Hit(u"Initialize");
    Base::Initialize();
  }
  // Result code and output pointer come straight from the base, so recording does not change which
  // interfaces the object offers. The Query step provokes it with one bare ZvQueryInterface call.
  HRESULT ObjQueryInterface(const TGUID& iid, void** obj) override {
    Hit(u"ObjQueryInterface");
    return Base::ObjQueryInterface(iid, obj);
  }
  void InitializeObjectData() override {
    Hit(u"InitializeObjectData");
    Base::InitializeObjectData();
  }

  void SetState(TZvBusinessObjectStates AState) override {
    Hit(u"SetState");
    Base::SetState(AState);
  }
  // No step calls this directly. The Names step asks for the sort name and the type name and
  // expects this hit too, so it also checks that the inherited answers go through the display
  // name.
  UnicodeString GetDisplayName() override {
    Hit(u"GetDisplayName");
    return Base::GetDisplayName();
  }
  UnicodeString GetDisplayTypeName() override {
    Hit(u"GetDisplayTypeName");
    return Base::GetDisplayTypeName();
  }
  UnicodeString GetDisplayNameForSort() override {
    Hit(u"GetDisplayNameForSort");
    return Base::GetDisplayNameForSort();
  }
  void DoInvalidate() override {
    Hit(u"DoInvalidate");
    Base::DoInvalidate();
  }
  UnicodeString GetFieldAsString(TZvParameter* AValue, int32_t ACode) override {
    Hit(u"GetFieldAsString");
    return Base::GetFieldAsString(AValue, ACode);
  }
  void GetFieldEnumerationValues(int32_t ACode, TStrings* ANames, TStrings* AValues) override {
    Hit(u"GetFieldEnumerationValues");
    Base::GetFieldEnumerationValues(ACode, ANames, AValues);
  }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) override {
    Hit(u"ResolveReference");
    return Base::ResolveReference(ACode);
  }
  IRef<IZvBusinessMonikerCollection> ResolveCollectionReference(int32_t ACode) override {
    Hit(u"ResolveCollectionReference");
    return Base::ResolveCollectionReference(ACode);
  }
  IRef<IZvBusinessMonikerCollection> ResolveLoadedCollectionReference(int32_t ACode) override {
    Hit(u"ResolveLoadedCollectionReference");
    return Base::ResolveLoadedCollectionReference(ACode);
  }
  void UnbindReference(int32_t ACode) override {
    Hit(u"UnbindReference");
    Base::UnbindReference(ACode);
  }
  void LoadCollection(int32_t AFieldCode, const IRef<IZvBusinessMonikerCollection>& ACollection,
                      bool AReleaseAction) override {
    Hit(u"LoadCollection");
    Base::LoadCollection(AFieldCode, ACollection, AReleaseAction);
  }
  TMaybe<TVec<IRef<IEntityValues>>> GetPrefetchedCollectionEntityValues(int32_t AFieldCode) override {
    Hit(u"GetPrefetchedCollectionEntityValues");
    return Base::GetPrefetchedCollectionEntityValues(AFieldCode);
  }
  // Rows read ahead, when a step hands some over; they serve once.
  IRef<IRc<TZvParamMultiRowsBuffer>> GetPrefetchedCollectionData(int32_t AFieldCode) override {
    Hit(u"GetPrefetchedCollectionData");
    // Served as long as Prefetched is set, without asking the base; nothing is dropped here.
    // ClearPrefetchedCollectionData does that, so a load that left out the clearing would get the
    // same rows again.
    if (Prefetched) return Prefetched;
    return Base::GetPrefetchedCollectionData(AFieldCode);
  }
  void ClearPrefetchedCollectionData(int32_t AFieldCode) override {
    Hit(u"ClearPrefetchedCollectionData");
    // The object's own reference goes first, then the base clears its part. After this call
    // GetPrefetchedCollectionData falls through to the base again.
    Prefetched = nullptr;
    Base::ClearPrefetchedCollectionData(AFieldCode);
  }
  // Counted reference to rows a step hands over. The LoadCollection step sets it from outside with
  // a freshly made buffer, which is enough to take the read-ahead path.
  IRef<IRc<TZvParamMultiRowsBuffer>> Prefetched;
  // Reached through GetCollectionSQLFragment on field 8, together with GetCollectionSQLActionCode.
  // The step swallows what the fragment call raises, so it proves that both codes are asked for,
  // not that a fragment comes out.
  int32_t GetCollectionFillActionCode(int32_t ACode) override {
    Hit(u"GetCollectionFillActionCode");
    return Base::GetCollectionFillActionCode(ACode);
  }
  IRef<IInterface> GetCollections() override {
    Hit(u"GetCollections");
    return Base::GetCollections();
  }
  IRef<IZvBusinessMoniker> CreateOwnedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                              const UnicodeString& AName) override {
    Hit(u"CreateOwnedMoniker");
    return Base::CreateOwnedMoniker(AMonID, ACLSID, AName);
  }
  IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                    const UnicodeString& AName) override {
    Hit(u"CreateOwnedCachedMoniker");
    return Base::CreateOwnedCachedMoniker(AMonID, ACLSID, AName);
  }
  // A null value means no client: the BoundFrom step passes one, and a raise there would be
  // reported. In the edit-lock tests the same inherited call decides whether a loaded record is
  // checked for a lock at all.
  void SetUpMonikerClient(TZvCOMObject* AValue) override {
    Hit(u"SetUpMonikerClient");
    Base::SetUpMonikerClient(AValue);
  }
  void SetUpMonikerName(const UnicodeString& AValue) override {
    Hit(u"SetUpMonikerName");
    Base::SetUpMonikerName(AValue);
  }
  void BindToMaster(TZvCOMObject* a0) override {
    Hit(u"BindToMaster");
    Base::BindToMaster(a0);
  }
  void UnbindFromMaster(TZvCOMObject* a0) override {
    Hit(u"UnbindFromMaster");
    Base::UnbindFromMaster(a0);
  }
  // The client callbacks from here to MonikerClientHookB are driven by the MonikerClient step with
  // null senders, so the inherited versions must cope with null; a raised exception would fail the
  // step.
  void CollectionItemBound(TObject* ASender) override {
    Hit(u"CollectionItemBound");
    Base::CollectionItemBound(ASender);
  }
  void CollectionItemUnbound(TObject* ASender) override {
    Hit(u"CollectionItemUnbound");
    Base::CollectionItemUnbound(ASender);
  }
  void MonikerChanged(TObject* ASender, int32_t ACode) override {
    Hit(u"MonikerChanged");
    Base::MonikerChanged(ASender, ACode);
  }
  void MonikerClientHookA(TObject* a0, int32_t a1) override {
    Hit(u"MonikerClientHookA");
    Base::MonikerClientHookA(a0, a1);
  }
  void MonikerClientHookB(TObject* a0, int32_t a1) override {
    Hit(u"MonikerClientHookB");
    Base::MonikerClientHookB(a0, a1);
  }
  TGUID GetPersistCLSID() override {
    Hit(u"GetPersistCLSID");
    return Base::GetPersistCLSID();
  }
  void AccessParams(const IRef<IZvDataProtectionDriverProvider>& AProvider, TZvParameters* AResult) override {
    Hit(u"AccessParams");
    Base::AccessParams(AProvider, AResult);
  }
  TGUID GetClassID() override {
    Hit(u"GetClassID");
    return Base::GetClassID();
  }
  TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) override {
    Hit(u"AfterLoadEntityValues");
    return Base::AfterLoadEntityValues(AObjId);
  }
  bool CanAssignRow() override {
    Hit(u"CanAssignRow");
    return Base::CanAssignRow();
  }
  void BeforeSaveFromOLE() override {
    Hit(u"BeforeSaveFromOLE");
    Base::BeforeSaveFromOLE();
  }
  void BeforeValidateFromOLE() override {
    Hit(u"BeforeValidateFromOLE");
    Base::BeforeValidateFromOLE();
  }
  void RegisterScriptHooks(TZvScriptHooks* AScriptHooks) override {
    Hit(u"RegisterScriptHooks");
    Base::RegisterScriptHooks(AScriptHooks);
  }
  bool SupportsScripting() override {
    Hit(u"SupportsScripting");
    return Base::SupportsScripting();
  }
  bool IsDescendantClass() override {
    Hit(u"IsDescendantClass");
    return Base::IsDescendantClass();
  }
  bool GetFieldRollMultiChoice(int32_t AFieldCode) override {
    Hit(u"GetFieldRollMultiChoice");
    return Base::GetFieldRollMultiChoice(AFieldCode);
  }
  int32_t GetFieldRollKind() override {
    Hit(u"GetFieldRollKind");
    return Base::GetFieldRollKind();
  }
  // This name stands in kElsewhere: no step of the tables lists it, and the count at the end of
  // the first test accepts it for that reason.
  UnicodeString GetHiddenRecordMessage(int32_t AFieldCode) override {
    Hit(u"GetHiddenRecordMessage");
    return Base::GetHiddenRecordMessage(AFieldCode);
  }
  bool IsFieldUsed(const UnicodeString& AFieldName) override {
    Hit(u"IsFieldUsed");
    return Base::IsFieldUsed(AFieldName);
  }
  bool KeepCollectionUserData(int32_t ACode) override {
    Hit(u"KeepCollectionUserData");
    return Base::KeepCollectionUserData(ACode);
  }
  IRef<IZvBusinessObject> LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID, bool ATest) override {
    Hit(u"LoadBusinessObject");
    return Base::LoadBusinessObject(ACLSID, AOID, ATest);
  }
  TDateTime GetMinDateOfChange() override {
    Hit(u"GetMinDateOfChange");
    return Base::GetMinDateOfChange();
  }
  TDateTime GetHistoryMinDate() override {
    Hit(u"GetHistoryMinDate");
    return Base::GetHistoryMinDate();
  }
  void ActualizeActualDate() override {
    Hit(u"ActualizeActualDate");
    Base::ActualizeActualDate();
  }
  TDateTime GetViewedDate() override {
    Hit(u"GetViewedDate");
    return Base::GetViewedDate();
  }
  // The history test expects this during Validate: the entry changed as of 45020 is checked at its
  // own date, and the viewed date must read 45100 again when Validate returns.
  void SetViewedDate(TDateTime AValue) override {
    Hit(u"SetViewedDate");
    Base::SetViewedDate(AValue);
  }
  void Fill(TZvParameters* AData) override {
    Hit(u"Fill");
    Base::Fill(AData);
  }
  bool SupportsDataProtection() override {
    Hit(u"SupportsDataProtection");
    return Base::SupportsDataProtection();
  }
  bool SupportsFreeDataProtection() override {
    Hit(u"SupportsFreeDataProtection");
    return Base::SupportsFreeDataProtection();
  }
  bool CanCompareFieldWithRevision(int32_t AFieldCode) override {
    Hit(u"CanCompareFieldWithRevision");
    return Base::CanCompareFieldWithRevision(AFieldCode);
  }
  TGUID GetGeneratorCLSID() override {
    Hit(u"GetGeneratorCLSID");
    return Base::GetGeneratorCLSID();
  }
  TGUID GetExtraFieldsCLSID() override {
    Hit(u"GetExtraFieldsCLSID");
    return Base::GetExtraFieldsCLSID();
  }
  bool IsCollectionLoaded(int32_t ACode) override {
    Hit(u"IsCollectionLoaded");
    return Base::IsCollectionLoaded(ACode);
  }
  bool IsCollectionUpdated(int32_t ACode) override {
    Hit(u"IsCollectionUpdated");
    return Base::IsCollectionUpdated(ACode);
  }
  void GetMultiChangeableFields(const IRef<IZvFieldsStructure>& AFields, bool ANormalFields,
                                bool AUserFields) override {
    Hit(u"GetMultiChangeableFields");
    Base::GetMultiChangeableFields(AFields, ANormalFields, AUserFields);
  }
  bool GetHasNormalMultiChangeableFields() override {
    Hit(u"GetHasNormalMultiChangeableFields");
    return Base::GetHasNormalMultiChangeableFields();
  }
  TZvEditMethod GetFieldEditMethod(int32_t ACode, TStrings* AEnumeration) override {
    Hit(u"GetFieldEditMethod");
    return Base::GetFieldEditMethod(ACode, AEnumeration);
  }
  bool SupportsDataChangesLogging() override {
    Hit(u"SupportsDataChangesLogging");
    return Base::SupportsDataChangesLogging();
  }
  UnicodeString GetCollectionIdentityString() override {
    Hit(u"GetCollectionIdentityString");
    return Base::GetCollectionIdentityString();
  }
  bool InternalValidate(bool AValidateAll) override {
    Hit(u"InternalValidate");
    return Base::InternalValidate(AValidateAll);
  }
  // Passes the base's verdict on unchanged. The Validate step works on a new record, which needs
  // no lock from the service, so the operation is reached without setting one up.
  bool InternalValidateEditLock() override {
    Hit(u"InternalValidateEditLock");
    return Base::InternalValidateEditLock();
  }
  void DoStateChanged() override {
    Hit(u"DoStateChanged");
    Base::DoStateChanged();
  }
  void DoNotifyConnections(int32_t ACode) override {
    Hit(u"DoNotifyConnections");
    Base::DoNotifyConnections(ACode);
  }
  void InitNewIdentity() override {
    Hit(u"InitNewIdentity");
    Base::InitNewIdentity();
  }
  void AfterSave() override {
    Hit(u"AfterSave");
    Base::AfterSave();
  }
  void AfterDelete() override {
    Hit(u"AfterDelete");
    Base::AfterDelete();
  }
  void AfterDataChange() override {
    Hit(u"AfterDataChange");
    Base::AfterDataChange();
  }
  void DoGetFieldValue(int32_t ACode, TZvParameter* AValue) override {
    Hit(u"DoGetFieldValue");
    Base::DoGetFieldValue(ACode, AValue);
  }
  void DoSetFieldValue(int32_t ACode, TZvParameter* AValue) override {
    Hit(u"DoSetFieldValue");
    Base::DoSetFieldValue(ACode, AValue);
  }
  // With the flag set the base is not asked, since || stops at the first true operand; with it
  // clear the base decides. The ScriptedSet step sets the flag so that the change path goes on to
  // GetOldValueRule.
  bool HasOldValueRule() override {
    Hit(u"HasOldValueRule");
    return OldValueRule || Base::HasOldValueRule();
  }
  int32_t GetOldValueRule() override {
    Hit(u"GetOldValueRule");
    return Base::GetOldValueRule();
  }
  // Receives a value handed to Load whose name is no field of the class, such as Neznama in the
  // UnknownValue step. The base decides what becomes of it.
  void HandleUnknownParameter(TZvParameter* AParam, bool AIgnoreDataProtection) override {
    Hit(u"HandleUnknownParameter");
    Base::HandleUnknownParameter(AParam, AIgnoreDataProtection);
  }
  void AfterConnectToObjectSpace() override {
    Hit(u"AfterConnectToObjectSpace");
    Base::AfterConnectToObjectSpace();
  }
  void AfterInitialize() override {
    Hit(u"AfterInitialize");
    Base::AfterInitialize();
  }
  void ResetRevisionProperties() override {
    Hit(u"ResetRevisionProperties");
    Base::ResetRevisionProperties();
  }
  void AssertCondition(bool ACondition) override {
    Hit(u"AssertCondition");
    Base::AssertCondition(ACondition);
  }
  int32_t GetCollectionSQLActionCode(int32_t ACode) override {
    Hit(u"GetCollectionSQLActionCode");
    return Base::GetCollectionSQLActionCode(ACode);
  }
  // Owned forces the answer to true without asking the base; false leaves the base's answer. The
  // flag can therefore add ownership but not take it away.
  bool DoIsOwned() override {
    Hit(u"DoIsOwned");
    return Owned || Base::DoIsOwned();
  }
  // This and the next override are recorded with the prefix DataProtection, which the method names
  // lack. The Protection step and kOverridden carry the longer spelling, so all three places must
  // change together.
  void AccessSubjectPerson(TZvParameters* AResult, const UnicodeString& ASubjectOID) override {
    Hit(u"DataProtectionAccessSubjectPerson");
    Base::AccessSubjectPerson(AResult, ASubjectOID);
  }
  void AccessSubjectFirm(TZvParameters* AResult, const UnicodeString& ASubjectOID) override {
    Hit(u"DataProtectionAccessSubjectFirm");
    Base::AccessSubjectFirm(AResult, ASubjectOID);
  }
  TGUID DoGetOwnerClassID() override {
    Hit(u"DoGetOwnerClassID");
    return Base::DoGetOwnerClassID();
  }
  UnicodeString DoGetMonikerName() override {
    Hit(u"DoGetMonikerName");
    return Base::DoGetMonikerName();
  }
  // The class ID and the mask are outputs by reference and go to the base as they are, so the
  // caller's variables receive the base's answer. The Rolls step asks for link field 7.
  bool DoGetFieldRollInfo(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask) override {
    Hit(u"DoGetFieldRollInfo");
    return Base::DoGetFieldRollInfo(AFieldCode, ARollCLSID, ARollMask);
  }
  bool DoGetFieldRollForcedField(int32_t AFieldCode) override {
    Hit(u"DoGetFieldRollForcedField");
    return Base::DoGetFieldRollForcedField(AFieldCode);
  }
  void DoFillRollInitParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams) override {
    Hit(u"DoFillRollInitParams");
    Base::DoFillRollInitParams(AFieldCode, AParams);
  }
  void DoCompleteRollValidateParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams, TZvValidate AValidate) override {
    Hit(u"DoCompleteRollValidateParams");
    Base::DoCompleteRollValidateParams(AFieldCode, AParams, AValidate);
  }
  void DoAfterRollValidate(int32_t AFieldCode, bool AResult, TZvBOFieldRollParams& AParams,
                           TZvValidate AValidate) override {
    Hit(u"DoAfterRollValidate");
    Base::DoAfterRollValidate(AFieldCode, AResult, AParams, AValidate);
  }
  bool DoAllowDateValidate(int32_t AFieldCode) override {
    Hit(u"DoAllowDateValidate");
    return Base::DoAllowDateValidate(AFieldCode);
  }
  bool DoCanModifyField(int32_t AFieldCode) override {
    Hit(u"DoCanModifyField");
    return Base::DoCanModifyField(AFieldCode);
  }
  bool DoCanUpdateField(int32_t AFieldCode) override {
    Hit(u"DoCanUpdateField");
    return Base::DoCanUpdateField(AFieldCode);
  }
  bool DoCanShowField(int32_t AFieldCode) override {
    Hit(u"DoCanShowField");
    return Base::DoCanShowField(AFieldCode);
  }
  bool DoFieldValidate(int32_t AFieldCode) override {
    Hit(u"DoFieldValidate");
    return Base::DoFieldValidate(AFieldCode);
  }
  bool GetUserFieldFlagDefinitions(TZvParameters* AFlags) override {
    Hit(u"GetUserFieldFlagDefinitions");
    return Base::GetUserFieldFlagDefinitions(AFlags);
  }
  IRef<IZvBusinessObject> DoLoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID) override {
    Hit(u"DoLoadBusinessObject");
    return Base::DoLoadBusinessObject(ACLSID, AOID);
  }
  void ExternalLoadCacheChanged() override {
    Hit(u"ExternalLoadCacheChanged");
    Base::ExternalLoadCacheChanged();
  }
  void OriginalValuesReset() override {
    Hit(u"OriginalValuesReset");
    Base::OriginalValuesReset();
  }
  void AfterNewOrLoad() override {
    Hit(u"AfterNewOrLoad");
    Base::AfterNewOrLoad();
  }
  bool DoCanQueryEntity() override {
    Hit(u"DoCanQueryEntity");
    return Base::DoCanQueryEntity();
  }
  bool DirectSave(TZvParameters* AParams) override {
    Hit(u"DirectSave");
    return Base::DirectSave(AParams);
  }
  void DoTransactionFinished(bool ACommitted) override {
    Hit(u"DoTransactionFinished");
    Base::DoTransactionFinished(ACommitted);
  }
  void LoadChildren() override {
    Hit(u"LoadChildren");
    Base::LoadChildren();
  }
  void BeforeSaveChildren() override {
    Hit(u"BeforeSaveChildren");
    Base::BeforeSaveChildren();
  }
  void SaveChildren() override {
    Hit(u"SaveChildren");
    Base::SaveChildren();
  }
  void DeleteChildren() override {
    Hit(u"DeleteChildren");
    Base::DeleteChildren();
  }
  void BeforeLoad() override {
    Hit(u"BeforeLoad");
    Base::BeforeLoad();
  }
  void BeforeSave() override {
    Hit(u"BeforeSave");
    Base::BeforeSave();
  }
  void BeforeDelete() override {
    Hit(u"BeforeDelete");
    Base::BeforeDelete();
  }
  void BeforeSaveBlock() override {
    Hit(u"BeforeSaveBlock");
    Base::BeforeSaveBlock();
  }
  void SaveRelatedObjects() override {
    Hit(u"SaveRelatedObjects");
    Base::SaveRelatedObjects();
  }
  void FinalizeSave() override {
    Hit(u"FinalizeSave");
    Base::FinalizeSave();
  }
  bool DoDwarfValidate(int32_t ACode) override {
    Hit(u"DoDwarfValidate");
    return Base::DoDwarfValidate(ACode);
  }
  void InternalDwarfSave(int32_t ACode) override {
    Hit(u"InternalDwarfSave");
    Base::InternalDwarfSave(ACode);
  }
  void CheckDwarfCode(int32_t ACode) override {
    Hit(u"CheckDwarfCode");
    // Code 3 is accepted here; any other code gets the base's check. Leaving that check out for 3
    // lets the Dwarf step go on to the validation, the parameters and the save.
    if (ACode != kDwarf) Base::CheckDwarfCode(ACode);
  }
  int32_t GetDwarfActionCode(int32_t ACode) override {
    Hit(u"GetDwarfActionCode");
    return Base::GetDwarfActionCode(ACode);
  }
  void FillDwarfParams(int32_t ACode, TZvParameters* AParams) override {
    Hit(u"FillDwarfParams");
    Base::FillDwarfParams(ACode, AParams);
  }
  bool DoNeedSave() override {
    Hit(u"DoNeedSave");
    return Base::DoNeedSave();
  }
  bool DoNeedValidate() override {
    Hit(u"DoNeedValidate");
    return Base::DoNeedValidate();
  }
  void DoBeforeValidate() override {
    Hit(u"DoBeforeValidate");
    Base::DoBeforeValidate();
  }
  bool DoAfterValidate(bool AResult) override {
    Hit(u"DoAfterValidate");
    return Base::DoAfterValidate(AResult);
  }
  TVec<TOp<bool>> GetValidateOps() override {
    Hit(u"GetValidateOps");
    return Base::GetValidateOps();
  }
  bool NeedValidateCollection(int32_t ACode) override {
    Hit(u"NeedValidateCollection");
    return Base::NeedValidateCollection(ACode);
  }
  // Alias is the field that brings the validation here: its ValidChars pattern gives it characters
  // to check.
  bool NeedValidateChars(int32_t ACode) override {
    Hit(u"NeedValidateChars");
    return Base::NeedValidateChars(ACode);
  }
  void DoBeforeSoftValidate() override {
    Hit(u"DoBeforeSoftValidate");
    Base::DoBeforeSoftValidate();
  }
  void DoSoftValidate() override {
    Hit(u"DoSoftValidate");
    Base::DoSoftValidate();
  }
  void DoAfterSoftValidate() override {
    Hit(u"DoAfterSoftValidate");
    Base::DoAfterSoftValidate();
  }
  void DoBeforeSoftDelete() override {
    Hit(u"DoBeforeSoftDelete");
    Base::DoBeforeSoftDelete();
  }
  void DoSoftDelete() override {
    Hit(u"DoSoftDelete");
    Base::DoSoftDelete();
  }
  void DoAfterSoftDelete() override {
    Hit(u"DoAfterSoftDelete");
    Base::DoAfterSoftDelete();
  }
  // Asked with a collection's field code during SoftDelete, as CanDeleteOwnedCollection is during
  // CanDelete. The two steps use different objects, stored and bo, since bo has already been
  // through Delete by then.
  bool CanSoftDeleteCollection(int32_t ACode) override {
    Hit(u"CanSoftDeleteCollection");
    return Base::CanSoftDeleteCollection(ACode);
  }
  void DoBeforeCanDelete() override {
    Hit(u"DoBeforeCanDelete");
    Base::DoBeforeCanDelete();
  }
  bool DoCanDelete() override {
    Hit(u"DoCanDelete");
    return Base::DoCanDelete();
  }
  void DoAfterCanDelete(bool AResult) override {
    Hit(u"DoAfterCanDelete");
    Base::DoAfterCanDelete(AResult);
  }
  bool CanDeleteOwnedCollection(int32_t ACode) override {
    Hit(u"CanDeleteOwnedCollection");
    return Base::CanDeleteOwnedCollection(ACode);
  }
  bool IsSystemRecordProtected() override {
    Hit(u"IsSystemRecordProtected");
    return Base::IsSystemRecordProtected();
  }
  UnicodeString DoGetUserDataTableName() override {
    Hit(u"DoGetUserDataTableName");
    return Base::DoGetUserDataTableName();
  }
  UnicodeString DoGetHistoryDataTableName() override {
    Hit(u"DoGetHistoryDataTableName");
    return Base::DoGetHistoryDataTableName();
  }
  void UserFieldHistoryChanged(int32_t AFieldCode) override {
    Hit(u"UserFieldHistoryChanged");
    Base::UserFieldHistoryChanged(AFieldCode);
  }
  // This and the next two are reached on the way to writing a revision row, which takes a revision
  // table and an action for the last revision number. The revision test sets those up; the
  // Revisions step of the first test does not list these names.
  void BeforeInsertRevision(TZvParameters* AValues) override {
    Hit(u"BeforeInsertRevision");
    Base::BeforeInsertRevision(AValues);
  }
  bool DoCanCreateRevisionForOwnedObject(const IRef<IZvBusinessObject>& AObject) override {
    Hit(u"DoCanCreateRevisionForOwnedObject");
    return Base::DoCanCreateRevisionForOwnedObject(AObject);
  }
  bool DoCanCreateRevisionForOwnedCollection(int32_t AFieldCode) override {
    Hit(u"DoCanCreateRevisionForOwnedCollection");
    return Base::DoCanCreateRevisionForOwnedCollection(AFieldCode);
  }
  UnicodeString DoGetLinkDescription(TObject* ASiteForm) override {
    Hit(u"DoGetLinkDescription");
    return Base::DoGetLinkDescription(ASiteForm);
  }
  int32_t GetLastRevisionActionCode() override {
    Hit(u"GetLastRevisionActionCode");
    // A negative value leaves the base's code; zero and above is taken as the action itself. The
    // revision test sets 50, the code under which it registers its select.
    return LastRevisionAction >= 0 ? LastRevisionAction : Base::GetLastRevisionActionCode();
  }
  int32_t GetRevisionsDataActionCode() override {
    Hit(u"GetRevisionsDataActionCode");
    return Base::GetRevisionsDataActionCode();
  }
  int32_t ChangeRevisionDescriptionActionCode() override {
    Hit(u"ChangeRevisionDescriptionActionCode");
    return Base::ChangeRevisionDescriptionActionCode();
  }
  int32_t RevisionDeleteActionCode() override {
    Hit(u"RevisionDeleteActionCode");
    return Base::RevisionDeleteActionCode();
  }
  void DoFieldCorrect(int32_t AFieldCode) override {
    Hit(u"DoFieldCorrect");
    Base::DoFieldCorrect(AFieldCode);
  }
  void DoCorrect() override {
    Hit(u"DoCorrect");
    Base::DoCorrect();
  }
  void DoBeforeCorrect() override {
    Hit(u"DoBeforeCorrect");
    Base::DoBeforeCorrect();
  }
  void DoAfterCorrect() override {
    Hit(u"DoAfterCorrect");
    Base::DoAfterCorrect();
  }
  TVec<int32_t> FieldDependsOnInternal(int32_t AFldCode) override {
    Hit(u"FieldDependsOnInternal");
    return Base::FieldDependsOnInternal(AFldCode);
  }
  void DoBeforeAssignValues(TZvParameters* AValues, const IRef<IZvBusinessObject>& ASource) override {
    Hit(u"DoBeforeAssignValues");
    Base::DoBeforeAssignValues(AValues, ASource);
  }
  // Reached from Assign with a source loaded from the same record. Both objects come from
  // NewEveryOpFirm, so source and target have collections under the same codes, 8 and 11.
  void AssignCollection(const IRef<IZvBusinessObject>& ASource, int32_t ACode) override {
    Hit(u"AssignCollection");
    Base::AssignCollection(ASource, ACode);
  }
  void DoAssign(const IRef<IZvBusinessObject>& ASource) override {
    Hit(u"DoAssign");
    Base::DoAssign(ASource);
  }
  void DoPrefill() override {
    Hit(u"DoPrefill");
    Base::DoPrefill();
  }
  void DoAfterAssign(TZvBusinessObjectInternalState AState) override {
    Hit(u"DoAfterAssign");
    Base::DoAfterAssign(AState);
  }
  TGUID DoGetDefaultDynSourceID() override {
    Hit(u"DoGetDefaultDynSourceID");
    return Base::DoGetDefaultDynSourceID();
  }
  void FillCollectionLoadParams(int32_t AFieldCode, TZvParameters* AParams) override {
    Hit(u"FillCollectionLoadParams");
    Base::FillCollectionLoadParams(AFieldCode, AParams);
  }
  UnicodeString CreateOID() override {
    Hit(u"CreateOID");
    return Base::CreateOID();
  }
  void RemoveSystemFields() override {
    Hit(u"RemoveSystemFields");
    Base::RemoveSystemFields();
  }
  bool IdentityOnNew() override {
    Hit(u"IdentityOnNew");
    return Base::IdentityOnNew();
  }
};

// The firm class's structure becomes the descendant's, and the factory
// makes the descendant for it.
template <class TFixture>
void UseEveryOpFirms(TFixture& AFixture) {
  // The descendant keeps the firm's class ID, so code that asks the space for kTestFirmClass gets
  // it without knowing. The firm's structure is therefore taken out first and the wider one, with
  // Alias and Lines, registered under the same ID. The registration is made through the class and
  // not the fixture, so it lasts beyond this call.
  TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
  EveryOpClass().RegisterStructure(kTestFirmClass);
  // The maker captures the fixture by reference, so the fixture must outlive the factory's last
  // use of it.
  AFixture.factory->MakeOther = [&AFixture](const TGUID& ACLSID) -> IRef<IInterface> {
    // The cast to IZvBusinessObject chooses which of the object's interfaces the result is built
    // from. The temporary from MakeObj lives until the end of the return statement, so the result
    // holds its own reference before the temporary lets go. Class IDs other than the firm's go to
    // the fixture's OtherClass.
    if (ACLSID == kTestFirmClass)
      return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TEveryOpFirm>(AFixture.app.Context()).get()));
    return AFixture.OtherClass(ACLSID);
  };
}

// A descendant from the space with its collections, owned value and link.
IRef<IZvBusinessObject> NewEveryOpFirm(IZvObjectSpace& ASpace) {
  // Must run after UseEveryOpFirms: the cast below finds a descendant when the factory has been
  // told to make one. The returned reference keeps the object alive; f is a borrowed pointer to
  // the same object.
  IRef<IZvBusinessObject> bo = ASpace.CreateObject(kTestFirmClass);
  auto* f = dynamic_cast<TEveryOpFirm*>(bo.get());
  // The containers are keyed by field code. 8 and 11 get collections, 11 being Lines; 10 is Alias,
  // entered as owned; 7 gets a link moniker with no object bound to it. A field code changed in
  // the structure has to be changed here as well.
  f->Collections[8] = MakeObj<TTestCollection>();
  f->Collections[11] = MakeObj<TTestCollection>();
  f->Own.insert(10);
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  return bo;
}

// The using declarations lift three inherited members to public, since UseEveryOpFirms is a free
// function template and reads them on the fixture given to it.
class BoEveryOperation : public BusObjSpaceFixture {
 public:
  using BusObjSpaceFixture::app;
  using BusObjSpaceFixture::factory;
  using BusObjSpaceFixture::OtherClass;

 protected:
  void SetUp() override {
    BusObjSpaceFixture::SetUp();
    UseEveryOpFirms(*this);
  }
  void TearDown() override {
    // Recording stops before the base tears down, so objects released there add nothing, and no
    // pointer to hits is left behind when the fixture is destroyed.
    gHits = nullptr;
    BusObjSpaceFixture::TearDown();
  }
  std::vector<UnicodeString> hits;
};

}  // namespace

// Two tables are run in order, and each step names the overrides it must hit. The first follows
// one record on bo from New to Delete, then uses stored for loading and what comes after; the
// second goes through interfaces and public operations, mostly on x. At the end the names in the
// tables are compared with the hand-kept list of overrides, so a forgotten or misspelt name fails
// the test.
TEST_F(BoEveryOperation, EachOverrideIsReachedFromItsStep) {
  // Set before the first object is made. What these preparations record is thrown away, as the
  // loop empties hits before each step.
  gHits = &hits;
  auto make = [&] { return NewEveryOpFirm(*os); };
  IRef<IZvBusinessObject> bo = make();
  IRef<IZvBusinessObject> stored = make();
  // Run does the work and Reached names the hits it must leave. Reached is a minimum: other hits
  // are ignored, so a name need not be repeated at each later step that also causes it.
  struct TStep {
    const char* Name;
    std::function<void()> Run;
    std::vector<const char16_t*> Reached;
  };
  // The order is part of the test. SetField gives bo the values that Validate and Save work with,
  // Refresh needs a saved record, and Delete comes after the steps that still use it. Moving a
  // step can leave a later one without the state it expects.
  const TStep steps[] = {
      {"Create",
       [&] { make(); },
       {u"AfterConnectToObjectSpace", u"AfterInitialize", u"CreateOwnedCachedMoniker", u"Initialize",
        u"InitializeObjectData", u"ResetRevisionProperties", u"SetState", u"SupportsUserFields"}},
      {"New",
       [&] { bo->New(); },
       {u"AfterNewOrLoad", u"CreateOID", u"DoInvalidate", u"DoNotifyConnections", u"DoStateChanged",
        u"GetGeneratorCLSID", u"IdentityOnNew", u"InitNewIdentity", u"OriginalValuesReset"}},
      {"SetField",
       [&] {
         // The values are meant for the validation to come: Alias has a character pattern, [0-9],
         // which 12 meets, and Datum gets a date with a time, day 36526 at noon, since .5 is half
         // a day.
         bo->SetFieldValueAsString(u"Name", u"Firma A");
         bo->SetFieldValueAsString(u"Code", u"A1");
         bo->SetFieldValueAsString(u"Alias", u"12");
         bo->SetFieldValueAsDateTime(u"Datum", 36526.5);
       },
       {u"DoSetFieldValue"}},
      {"SoftValidate",
       [&] { bo->SoftValidate(); },
       {u"DoAfterSoftValidate", u"DoBeforeSoftValidate", u"DoSoftValidate", u"NeedValidateCollection",
        u"ResolveCollectionReference", u"ResolveLoadedCollectionReference"}},
      {"Validate",
       [&] { bo->Validate(); },
       {u"DoAfterValidate", u"DoAllowDateValidate", u"DoBeforeValidate", u"DoFieldValidate", u"DoGetFieldValue",
        u"DoNeedValidate", u"GetValidateOps", u"InternalValidate", u"InternalValidateEditLock", u"NeedValidateChars"}},
      {"Save",
       [&] { bo->Save(); },
       {u"AfterSave", u"AssertCondition", u"BeforeSave", u"BeforeSaveBlock", u"BeforeSaveChildren",
        u"ClassSupportsRevisions", u"DirectSave", u"DoTransactionFinished", u"FinalizeSave",
        u"GetCollectionIdentityString", u"GetPersistCLSID", u"ObjQueryInterface", u"SaveChildren",
        u"SaveRelatedObjects", u"SupportsDataChangesLogging"}},
      {"Refresh",
       [&] { bo->Refresh(); },
       {u"AfterDataChange", u"AfterLoadEntityValues", u"LoadChildren", u"RemoveSystemFields", u"ResolveReference",
        u"UnbindReference"}},
      {"CanDelete",
       [&] { bo->CanDelete(); },
       {u"CanDeleteOwnedCollection", u"DoAfterCanDelete", u"DoBeforeCanDelete", u"DoCanDelete",
        u"IsSystemRecordProtected"}},
      {"Correct", [&] { bo->Correct(); }, {u"DoAfterCorrect", u"DoBeforeCorrect", u"DoCorrect", u"DoFieldCorrect"}},
      {"Prefill", [&] { bo->Prefill(); }, {u"DoPrefill"}},
      {"NeedSave",
       [&] {
         // The answers are dropped, since the hits are what counts. NeedValidate is called too,
         // but its hit DoNeedValidate is already required at the Validate step, so it is not
         // listed again.
         bo->NeedSave();
         bo->NeedValidate();
       },
       {u"DoNeedSave"}},
      {"Delete",
       [&] { bo->Delete(); },
       {u"AfterDelete", u"BeforeDelete", u"DeleteChildren", u"KeepCollectionUserData"}},
      {"Load", [&] { stored->Load(u"0000000107", nullptr); }, {u"BeforeLoad"}},
      {"Dwarf",
       [&] {
         // A raise from the base is accepted here: the overrides record their names on entry,
         // ahead of their base calls, so the names count even when the save does not complete.
         try {
           stored->DwarfSave(TEveryOpFirm::kDwarf);
         } catch (const std::exception&) {
         }
       },
       {u"CheckDwarfCode", u"DoDwarfValidate", u"FillDwarfParams", u"GetDwarfActionCode", u"InternalDwarfSave"}},
      {"SoftDelete",
       [&] { stored->SoftDelete(); },
       {u"CanSoftDeleteCollection", u"DoAfterSoftDelete", u"DoBeforeSoftDelete", u"DoSoftDelete"}},
      {"LoadCollection",
       [&] {
         auto* sf = dynamic_cast<TEveryOpFirm*>(stored.get());
         // The first load finds the buffer handed over and clears it; the second finds Prefetched
         // null and turns to the base and the database. One step thus covers both paths, and just
         // the second may raise. Without the buffer both loads would take the database path.
         sf->Prefetched = TRc<TZvParamMultiRowsBuffer>::New(new TZvParamMultiRowsBuffer());
         sf->LoadCollection(11, MakeObj<TTestCollection>(), true);  // the rows read ahead
         try {
           sf->LoadCollection(11, MakeObj<TTestCollection>(), true);  // from the database
         } catch (const std::exception&) {
         }
       },
       {u"ClearPrefetchedCollectionData", u"FillCollectionLoadParams", u"GetPrefetchedCollectionData",
        u"GetPrefetchedCollectionEntityValues", u"LoadCollection"}},
  };
  // Operations reached through the interfaces and public operations that
  // call them; some of their base answers raise, which the step bears.
  IRef<IZvBusinessObject> x = make();
  // The second table mostly shares this one loaded object, with xf as the same object seen as its
  // class. What a step leaves on it is met by the later ones, which is why Ownership puts its flag
  // back.
  auto* xf = dynamic_cast<TEveryOpFirm*>(x.get());
  x->Load(u"0000000107", nullptr);
  IRef<IInterface> xu(x.get());
  TStringList names, values;
  TZvParameters params;
  TZvBOFieldRollParams roll = ZvBOFieldRollParams::New();
  TGUID rollClass;
  int32_t mask = 0;
  std::unique_ptr<TZvParameter> text(TZvParameter::CreateFromDataType(dtString, u"Name"));
  const TStep through[] = {
      {"OLE",
       [&] {
         ZvQueryInterface<IZvBusinessObjectOLE>(xu)->BeforeSaveFromOLE();
         ZvQueryInterface<IZvBusinessObjectOLE>(xu)->BeforeValidateFromOLE();
       },
       {u"BeforeSaveFromOLE", u"BeforeValidateFromOLE"}},
      {"Names",
       [&] {
         x->GetDisplayNameForSort();
         x->GetDisplayTypeName();
       },
       {u"GetDisplayName", u"GetDisplayNameForSort", u"GetDisplayTypeName"}},
      {"Links", [&] { Supports<IZvBusinessObjectXLinks>(x)->GetLinkDescription(nullptr); }, {u"DoGetLinkDescription"}},
      {"UnknownValue",
       [&] {
         TZvParameters data;
         data.GetOrCreateParam(dtString, u"Name")->SetAsString(u"Firma A");
         // Name is a field of the firm; Neznama is not, and it is this second value that sends
         // Load to HandleUnknownParameter. A new object is used so that x keeps the values it was
         // loaded with.
         data.GetOrCreateParam(dtString, u"Neznama")->SetAsString(u"x");
         make()->Load(u"0000000107", &data);
       },
       {u"HandleUnknownParameter"}},
      {"ScriptedSet",
       [&] {
         // The setup for a change hook: scripting on, a hook name given to the engine, then a new
         // object. The flag is set after New, so that the rule is asked for on the field change.
         // Scripting is not switched off in this step, so the later steps of the table run with it
         // on.
         CFxScripting::SetOn();
         central->Engine->Hooks = {u"AfterSetFieldValue_Hook"};
         IRef<IZvBusinessObject> y = make();
         y->New();
         dynamic_cast<TEveryOpFirm*>(y.get())->OldValueRule = true;
         y->SetFieldValueAsString(u"Name", u"Firma B");
       },
       {u"GetOldValueRule", u"HasOldValueRule", u"SupportsScripting"}},
      {"Info",
       [&] {
         auto i = Supports<IZvBusinessObjectInfo>(x);
         i->IsDescendantClass();
         i->SupportsScripting();
       },
       {u"IsDescendantClass"}},
      {"Collections", [&] { Supports<IZvBusinessObjectCollections>(x)->GetCollections(); }, {u"GetCollections"}},
      {"Hooks",
       [&] {
         TZvScriptHooks hooks;
         Supports<IZvScriptHooksHolder>(x)->RegisterScriptHooks(&hooks);
       },
       {u"RegisterScriptHooks"}},
      {"Entity",
       [&] {
         Supports<IEntity>(x)->CanQueryEntity();
         x->GetDefaultDynSourceID();
       },
       {u"DoCanQueryEntity", u"DoGetDefaultDynSourceID"}},
      {"Query", [&] { ZvQueryInterface<IZvBusinessData>(xu); }, {u"ObjQueryInterface"}},
      {"Data",
       [&] {
         auto d = Supports<IZvBusinessData>(x);
         d->GetFieldEnumerationValues(1, &names, &values);
         d->GetFieldAsString(text.get(), 1);
         d->GetFieldEditMethod(1, &names);
         d->GetExtraFieldsCLSID();
         // A new structure to collect into. Casting it to IZvBOFieldsStructure first fixes the
         // base through which IZvFieldsStructure is reached. The two flags ask for normal and user
         // fields alike.
         IRef<TZvStructure> target = MakeObj<TZvStructure>();
         d->GetMultiChangeableFields(IRef<IZvFieldsStructure>(static_cast<IZvBOFieldsStructure*>(target.get())), true,
                                     true);
         Supports<IZvUserDataHelper>(x)->GetHasNormalMultiChangeableFields();
         d->FieldDependsOn(1);
       },
       {u"FieldDependsOnInternal", u"GetExtraFieldsCLSID", u"GetFieldAsString", u"GetFieldEditMethod",
        u"GetFieldEnumerationValues", u"GetHasNormalMultiChangeableFields", u"GetMultiChangeableFields"}},
      {"CollectionState",
       [&] {
         auto d = Supports<IZvBusinessData>(x);
         // Each question has its own try, so a raise from the first does not keep the second from
         // being asked. The hit is recorded before the base answers, so a raise does not lose it.
         try {
           d->IsCollectionLoaded(8);
         } catch (...) {
         }
         try {
           d->IsCollectionUpdated(8);
         } catch (...) {
         }
       },
       {u"IsCollectionLoaded", u"IsCollectionUpdated"}},
      {"Rights",
       [&] {
         x->CanModifyField(1);
         x->CanUpdateField(1);
         xf->CanShowField(1);
         x->UsingField(u"Name");
         x->CanAssignRow();
       },
       {u"CanAssignRow", u"DoCanModifyField", u"DoCanShowField", u"DoCanUpdateField", u"IsFieldUsed"}},
      {"Tables",
       [&] {
         x->UserDataTableName();
         x->HistoryDataTableName();
       },
       {u"DoGetHistoryDataTableName", u"DoGetUserDataTableName"}},
      {"Protection",
       [&] {
         auto o = Supports<IZvDataProtectionObject>(x);
         // No provider is given, so the base must answer AccessParams with a null one; a raise
         // would be reported against this step. The same params object is passed on by later
         // steps, so it need not be empty there.
         o->AccessParams(nullptr, &params);
         o->GetClassID();
         o->AccessSubjectPerson(&params, u"0000000001");
         o->AccessSubjectFirm(&params, u"0000000001");
         Supports<IZvGDPRSubjectFields>(x)->Fill(&params);
         xf->SupportsDataProtection();
         xf->SupportsFreeDataProtection();
       },
       {u"AccessParams", u"DataProtectionAccessSubjectFirm", u"DataProtectionAccessSubjectPerson", u"Fill",
        u"GetClassID", u"SupportsDataProtection", u"SupportsFreeDataProtection"}},
      {"Ownership",
       [&] {
         // The flag goes up before the owner questions and is put back afterwards because x serves
         // later steps too; left set, it would present x to them as an owned object.
         xf->Owned = true;
         xf->IsOwned();
         xf->OwnerClassID();
         xf->MonikerName();
         xf->Owned = false;
       },
       {u"DoGetMonikerName", u"DoGetOwnerClassID", u"DoIsOwned"}},
      {"BoundFrom",
       [&] {
         auto b = Supports<IZvBusinessObjectBoundFrom>(x);
         b->SetUpMonikerName(u"Rows");
         b->SetUpMonikerClient(nullptr);
       },
       {u"SetUpMonikerClient", u"SetUpMonikerName"}},
      {"MonikerClient",
       [&] {
         auto c = Supports<IZvBusinessMonikerClient>(x);
         c->CollectionItemBound(nullptr);
         c->CollectionItemUnbound(nullptr);
         c->MonikerChanged(nullptr, 1);
         c->MonikerClientHookA(nullptr, 1);
         c->MonikerClientHookB(nullptr, 1);
         x->BindToMaster(nullptr);
         x->UnbindFromMaster(nullptr);
       },
       {u"BindToMaster", u"CollectionItemBound", u"CollectionItemUnbound", u"MonikerChanged", u"MonikerClientHookA",
        u"MonikerClientHookB", u"UnbindFromMaster"}},
      {"LoadCache",
       [&] {
         // The ID is that of the stored test record, and the expected hit on DoLoadBusinessObject
         // shows that the request gets down to a load. Setting the external cache, even to null,
         // must give the ExternalLoadCacheChanged notice.
         Supports<IZvBusinessObjectLoadCache>(x)->LoadBusinessObject(kTestFirmClass, u"0000000107", false);
         Supports<IZvExternalLoadCache>(x)->SetExternalLoadCache(nullptr);
       },
       {u"DoLoadBusinessObject", u"ExternalLoadCacheChanged", u"LoadBusinessObject"}},
      {"History",
       [&] { Supports<IZvHistoryBusinessObject>(x)->GetHistoryMinDate(); },
       {u"GetHistoryMinDate", u"GetMinDateOfChange"}},
      {"Flags", [&] { Supports<IZvUserFieldFlags>(x)->GetUserFieldFlags(&params); }, {u"GetUserFieldFlagDefinitions"}},
      {"Rolls",
       [&] {
         // The calls follow the course of a roll check on link field 7: information about the
         // target, parameters filled, then completed, then the outcome reported. The same roll
         // object is handed to the last three, so they must stay in this order.
         auto v = Supports<IZvBusinessValidation>(x);
         v->GetFieldRollInfo(7, rollClass, mask);
         v->GetFieldRollForcedField(7);
         v->GetFieldRollMultiChoice(7);
         v->FillRollInitParams(7, roll);
         v->CompleteRollValidateParams(7, roll, TZvValidate{});
         v->AfterRollValidate(7, true, roll, TZvValidate{});
         xf->GetFieldRollKind();
       },
       {u"DoAfterRollValidate", u"DoCompleteRollValidateParams", u"DoFillRollInitParams", u"DoGetFieldRollForcedField",
        u"DoGetFieldRollInfo", u"GetFieldRollKind", u"GetFieldRollMultiChoice"}},
      {"SQLFragment",
       [&] {
         UnicodeString sql;
         try {
           Supports<IZvWABusinessObject>(x)->GetCollectionSQLFragment(8, u"Rows", sql);
         } catch (...) {
         }
       },
       {u"GetCollectionFillActionCode", u"GetCollectionSQLActionCode"}},
      {"Revisions",
       [&] {
         // The test itself sets up no revision table, so calls that reach for one may raise. Each
         // is wrapped on its own: under one common try, a raise in GetLastRevision would skip the
         // others and their action codes would go unasked. The step checks that the codes are
         // looked up, not that a revision is made.
         auto r = Supports<IZvBusinessRevisionServices>(x);
         r->CanCompareFieldWithRevision(1);
         try {
           r->GetLastRevision();
         } catch (...) {
         }
         TZvRevisionsData data;
         try {
           r->GetRevisionsData(&data);
         } catch (...) {
         }
         try {
           r->ChangeRevisionDescription(u"0000000001", u"Popis");
         } catch (...) {
         }
         try {
           r->RevisionDelete(u"0000000001");
         } catch (...) {
         }
         try {
           r->CreateRevision(u"Popis", &params);
         } catch (...) {
         }
       },
       {u"CanCompareFieldWithRevision", u"ChangeRevisionDescriptionActionCode", u"GetLastRevisionActionCode",
        u"GetRevisionsDataActionCode", u"RevisionDeleteActionCode"}},
      {"Assign",
       [&] {
         // The source holds the same stored record as x but is loaded separately, so Assign copies
         // between two distinct objects, each with collections.
         IRef<IZvBusinessObject> source = make();
         source->Load(u"0000000107", nullptr);
         x->Assign(source);
       },
       {u"AssignCollection", u"DoAfterAssign", u"DoAssign", u"DoBeforeAssignValues"}},
      {"Monikers", [&] { xf->CreateOwnedMoniker(1, kTestFirmClass, UnicodeString()); }, {u"CreateOwnedMoniker"}},
      {"Class",
       [&] {
         // This step has to stay last: it replaces the registered structure and then removes field
         // 9 from it, so an object made afterwards would rest on a different structure.
         // Unregistering comes first, as in UseEveryOpFirms. The registry update is run in both
         // directions, true to register and false to take it back.
         TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
         EveryOpClass().RegisterStructure(kTestFirmClass);
         EveryOpClass().UnregisterFieldStructure(kTestFirmClass, 9);
         EveryOpClass().FactoryUpdateRegistry(kTestFirmClass, true, app.Context());
         EveryOpClass().FactoryUpdateRegistry(kTestFirmClass, false, app.Context());
       },
       {u"AdjustDisplayNameField", u"FactoryUpdateRegistry", u"RegisterFieldStructure", u"RegisterStructure",
        u"UnregisterFieldStructure"}},
  };
  // Reached only on rigs of their own: history data and revisions by the
  // two tests below on the user-data rig; the hidden-record message by the
  // failed roll check of a link to a hidden record, on the roll rig of the
  // business-object tests (BusObjRolls.AFailedCheckNamesTheHiddenRecord).
  const std::set<UnicodeString> kElsewhere = {u"ActualizeActualDate",
                                              u"GetViewedDate",
                                              u"SetViewedDate",
                                              u"UserFieldHistoryChanged",
                                              u"BeforeInsertRevision",
                                              u"DoCanCreateRevisionForOwnedObject",
                                              u"DoCanCreateRevisionForOwnedCollection",
                                              u"GetHiddenRecordMessage"};
  std::vector<const TStep*> all_steps;
  for (const TStep& s : steps) all_steps.push_back(&s);
  for (const TStep& s : through) all_steps.push_back(&s);
  // Collects the names the tables list, whether or not the hit came; a missing hit is reported by
  // the EXPECT, and the comparison at the end still works on complete lists. A name listed at two
  // steps counts once.
  std::set<UnicodeString> placed;
  for (const TStep* sp : all_steps) {
    const TStep& s = *sp;
    // Emptied for each step, so a name must be hit by its own step and cannot be carried by an
    // earlier one.
    hits.clear();
    try {
      s.Run();
    } catch (const std::exception& e) {
      // The exception is reported with the step's name and the run goes on, so the names hit
      // before it are still checked and the later steps still run.
      ADD_FAILURE() << s.Name << ": " << e.what();
    }
    for (const char16_t* n : s.Reached) {
      EXPECT_NE(std::find(hits.begin(), hits.end(), n), hits.end()) << s.Name << " does not reach " << U8(n);
      placed.insert(n);
    }
  }
  // Every override of the descendant has its step (or is one of those above).
  const char16_t* kOverridden[] = {u"AccessParams",
                                   u"Initialize",
                                   u"ObjQueryInterface",
                                   u"InitializeObjectData",
                                   u"DataProtectionAccessSubjectPerson",
                                   u"DataProtectionAccessSubjectFirm",
                                   u"ActualizeActualDate",
                                   u"AdjustDisplayNameField",
                                   u"AfterConnectToObjectSpace",
                                   u"AfterDataChange",
                                   u"AfterDelete",
                                   u"AfterInitialize",
                                   u"AfterLoadEntityValues",
                                   u"AfterNewOrLoad",
                                   u"AfterSave",
                                   u"AssertCondition",
                                   u"AssignCollection",
                                   u"BeforeDelete",
                                   u"BeforeInsertRevision",
                                   u"BeforeLoad",
                                   u"BeforeSave",
                                   u"BeforeSaveBlock",
                                   u"BeforeSaveChildren",
                                   u"BeforeSaveFromOLE",
                                   u"BeforeValidateFromOLE",
                                   u"BindToMaster",
                                   u"CanAssignRow",
                                   u"CanCompareFieldWithRevision",
                                   u"CanDeleteOwnedCollection",
                                   u"CanSoftDeleteCollection",
                                   u"ChangeRevisionDescriptionActionCode",
                                   u"CheckDwarfCode",
                                   u"ClassSupportsRevisions",
                                   u"ClearPrefetchedCollectionData",
                                   u"CollectionItemBound",
                                   u"CollectionItemUnbound",
                                   u"CreateOID",
                                   u"CreateOwnedCachedMoniker",
                                   u"CreateOwnedMoniker",
                                   u"DeleteChildren",
                                   u"DirectSave",
                                   u"DoAfterAssign",
                                   u"DoAfterCanDelete",
                                   u"DoAfterCorrect",
                                   u"DoAfterRollValidate",
                                   u"DoAfterSoftDelete",
                                   u"DoAfterSoftValidate",
                                   u"DoAfterValidate",
                                   u"DoAllowDateValidate",
                                   u"DoAssign",
                                   u"DoBeforeAssignValues",
                                   u"DoBeforeCanDelete",
                                   u"DoBeforeCorrect",
                                   u"DoBeforeSoftDelete",
                                   u"DoBeforeSoftValidate",
                                   u"DoBeforeValidate",
                                   u"DoCanCreateRevisionForOwnedCollection",
                                   u"DoCanCreateRevisionForOwnedObject",
                                   u"DoCanDelete",
                                   u"DoCanModifyField",
                                   u"DoCanQueryEntity",
                                   u"DoCanShowField",
                                   u"DoCanUpdateField",
                                   u"DoCompleteRollValidateParams",
                                   u"DoCorrect",
                                   u"DoDwarfValidate",
                                   u"DoFieldCorrect",
                                   u"DoFieldValidate",
                                   u"DoFillRollInitParams",
                                   u"DoGetDefaultDynSourceID",
                                   u"DoGetFieldRollForcedField",
                                   u"DoGetFieldRollInfo",
                                   u"DoGetFieldValue",
                                   u"DoGetHistoryDataTableName",
                                   u"DoGetLinkDescription",
                                   u"DoGetMonikerName",
                                   u"DoGetOwnerClassID",
                                   u"DoGetUserDataTableName",
                                   u"DoInvalidate",
                                   u"DoIsOwned",
                                   u"DoLoadBusinessObject",
                                   u"DoNeedSave",
                                   u"DoNeedValidate",
                                   u"DoNotifyConnections",
                                   u"DoPrefill",
                                   u"DoSetFieldValue",
                                   u"DoSoftDelete",
                                   u"DoSoftValidate",
                                   u"DoStateChanged",
                                   u"DoTransactionFinished",
                                   u"ExternalLoadCacheChanged",
                                   u"FactoryUpdateRegistry",
                                   u"FieldDependsOnInternal",
                                   u"Fill",
                                   u"FillCollectionLoadParams",
                                   u"FillDwarfParams",
                                   u"FinalizeSave",
                                   u"GetClassID",
                                   u"GetCollectionFillActionCode",
                                   u"GetCollectionIdentityString",
                                   u"GetCollectionSQLActionCode",
                                   u"GetCollections",
                                   u"GetDisplayName",
                                   u"GetDisplayNameForSort",
                                   u"GetDisplayTypeName",
                                   u"GetDwarfActionCode",
                                   u"GetExtraFieldsCLSID",
                                   u"GetFieldAsString",
                                   u"GetFieldEditMethod",
                                   u"GetFieldEnumerationValues",
                                   u"GetFieldRollKind",
                                   u"GetFieldRollMultiChoice",
                                   u"GetGeneratorCLSID",
                                   u"GetHasNormalMultiChangeableFields",
                                   u"GetHiddenRecordMessage",
                                   u"GetHistoryMinDate",
                                   u"GetLastRevisionActionCode",
                                   u"GetMinDateOfChange",
                                   u"GetMultiChangeableFields",
                                   u"GetOldValueRule",
                                   u"GetPersistCLSID",
                                   u"GetPrefetchedCollectionData",
                                   u"GetPrefetchedCollectionEntityValues",
                                   u"GetRevisionsDataActionCode",
                                   u"GetUserFieldFlagDefinitions",
                                   u"GetValidateOps",
                                   u"GetViewedDate",
                                   u"HandleUnknownParameter",
                                   u"HasOldValueRule",
                                   u"IdentityOnNew",
                                   u"InitNewIdentity",
                                   u"InternalDwarfSave",
                                   u"InternalValidate",
                                   u"InternalValidateEditLock",
                                   u"IsCollectionLoaded",
                                   u"IsCollectionUpdated",
                                   u"IsDescendantClass",
                                   u"IsFieldUsed",
                                   u"IsSystemRecordProtected",
                                   u"KeepCollectionUserData",
                                   u"LoadBusinessObject",
                                   u"LoadChildren",
                                   u"LoadCollection",
                                   u"MonikerChanged",
                                   u"MonikerClientHookA",
                                   u"MonikerClientHookB",
                                   u"NeedValidateChars",
                                   u"NeedValidateCollection",
                                   u"OriginalValuesReset",
                                   u"RegisterFieldStructure",
                                   u"RegisterScriptHooks",
                                   u"RegisterStructure",
                                   u"RemoveSystemFields",
                                   u"ResetRevisionProperties",
                                   u"ResolveCollectionReference",
                                   u"ResolveLoadedCollectionReference",
                                   u"ResolveReference",
                                   u"RevisionDeleteActionCode",
                                   u"SaveChildren",
                                   u"SaveRelatedObjects",
                                   u"SetState",
                                   u"SetUpMonikerClient",
                                   u"SetUpMonikerName",
                                   u"SetViewedDate",
                                   u"SupportsDataChangesLogging",
                                   u"SupportsDataProtection",
                                   u"SupportsFreeDataProtection",
                                   u"SupportsScripting",
                                   u"SupportsUserFields",
                                   u"UnbindFromMaster",
                                   u"UnbindReference",
                                   u"UnregisterFieldStructure",
                                   u"UserFieldHistoryChanged"};
  // Each set gives 0 or 1 for a name, so the sum must be exactly 1. A sum of 0 means an override
  // with neither a step nor an exemption; 2 means a name that a step lists although it still
  // stands in kElsewhere.
  for (const char16_t* n : kOverridden) EXPECT_TRUE(placed.count(n) + kElsewhere.count(n) == 1) << U8(n);
  // Covers the other direction: a name in a table or in kElsewhere that kOverridden lacks would
  // pass the loop above but makes this count too high. With 8 names in kElsewhere, placed must
  // hold 8 fewer than kOverridden. A new override therefore needs its name in kOverridden and
  // either in a step or in kElsewhere.
  EXPECT_EQ(placed.size() + kElsewhere.size(), std::size(kOverridden));
}

namespace {

// The history operations on the user-data rig, whose space defines a
// history field and whose company cache keeps the viewed date.
class BoEveryOperationHistory : public UserDataFixture {
 public:
  using UserDataFixture::app;
  using UserDataFixture::factory;
  using UserDataFixture::OtherClass;

 protected:
  // Code of the history field U_Price. It is used as a number when the field is defined and as
  // text, 1000006, when it names the stored history, so both must come from this constant.
  static constexpr int32_t kPrice = 1000006;
  void SetUp() override {
    UserDataFixture::SetUp();
    UseEveryOpFirms(*this);
    // Added to the space after the firm's structure was exchanged: the field is known to the space
    // and is not part of the structure registered for the class. The fkHistory kind gives it dated
    // values.
    os->Add(u"U_Price", kPrice, dtString, ZvFieldKinds({fkPersistent, fkHistory}));
  }
  void TearDown() override {
    gHits = nullptr;
    // The registration is not tied to the fixture, so the firm's own structure is put back under
    // its class ID before the base goes down. Unregistering the whole structure also takes away
    // Part_ID, which the revision test adds. Without this, later tests in the same program could
    // meet the descendant's fields.
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
    TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
    UserDataFixture::TearDown();
  }
  std::vector<UnicodeString> hits;
};

}  // namespace

// The three steps build on each other: the value is read, then changed, then validated. Change
// must come before Validate, since it is the changed entry that is checked at its own date.
TEST_F(BoEveryOperationHistory, TheHistoryOperationsAreReachedFromTheirSteps) {
  // Puts the history straight into the test store, under class and record ID, as a list parameter
  // named by the field code in text. It is in place before the record is loaded below.
  TZvParameter* field = store->StoredHistory(kTestFirmClass, u"0000000107").GetOrCreateParam(dtList, IntToStr(kPrice));
  // Two dated entries, A from 45000 and B from 45010. With the viewed date at 45100 both have
  // begun and the later one counts, so the Read step expects B.
  ZvTestAddHistoryEntry(field, 45000, u"A", 2);
  ZvTestAddHistoryEntry(field, 45010, u"B", 0);
  IRef<IZvBusinessObject> bo = NewEveryOpFirm(*os);
  auto* f = dynamic_cast<TEveryOpFirm*>(bo.get());
  f->Load(u"0000000107", nullptr);
  company->ViewedDate = 45100;
  gHits = &hits;
  struct TStep {
    const char* Name;
    std::function<void()> Run;
    std::vector<const char16_t*> Reached;
  };
  const TStep steps[] = {
      {"Read", [&] { EXPECT_EQ(f->GetFieldValueAsString(u"U_Price"), u"B"); }, {u"ActualizeActualDate"}},
      {"Change", [&] { f->SetFieldValueAsString(u"U_Price", u"C"); }, {u"UserFieldHistoryChanged"}},
      // The changed entry is checked at its own date, the viewed date kept.
      {"Validate",
       [&] {
         // The change is dated 45020, after B's 45010 and before the viewed 45100. The date of the
         // check thus differs from the viewed one, and a viewed date not put back would show in
         // the EXPECT that follows.
         f->SetDateOfChange(45020);
         f->Validate();
         EXPECT_EQ(company->ViewedDate, 45100);
       },
       {u"GetViewedDate", u"SetViewedDate", u"ActualizeActualDate"}},
  };
  // No try here, unlike in the first test: a raise ends the test, and with it the steps that would
  // build on the failed one.
  for (const TStep& s : steps) {
    hits.clear();
    s.Run();
    for (const char16_t* n : s.Reached)
      EXPECT_NE(std::find(hits.begin(), hits.end(), n), hits.end()) << s.Name << " does not reach " << U8(n);
  }
}

// A revision of the firm, written into a revision table as the revision
// tests keep it: the values are prepared, the owned collections asked.
TEST_F(BoEveryOperationHistory, TheRevisionOperationsAreReachedFromARevision) {
  // The columns stand in the order of the insert's values below, as that insert names no columns.
  // ID takes the revision's own ID and REVIDED_ID the ID of the record it was made from.
  Sql().Exec(
      u"create table REV(ID VARCHAR(10), OBJVERSION INTEGER, NAME VARCHAR(20), REVIDED_ID VARCHAR(10),"
      u" REVDESC VARCHAR(500), REVDATE FLOAT, AUTHOR VARCHAR(10), REVISION INTEGER);");
  auto& d = Sql().DefineClass(kTestFirmClass);
  d.CmdInsert =
      u"insert into REV values(:OBJID, :ObjVersion, :Name, :Revided_ID, :RevisionDescription,"
      u" :RevisionDate$DATE, :RevisionAuthor_ID, :Revision)";
  // Sorting downwards puts the highest revision number in the first row. For a record without
  // revisions the select is empty, and the revision made below gets number 1. The code 50 is the
  // one LastRevisionAction is set to.
  d.SetCmdClassAction(50, u"select REVISION from REV where REVIDED_ID = :Revided_ID order by REVISION desc");
  // An owned object (a row, which keeps no revisions) is asked before the revision is written.
  ZvTestRegisterField(EveryOpClass(), kTestFirmClass, u"Part_ID", 12, dtString, 10, ZvFieldKinds({fkObjectLink, fkOwned}),
                      u"", kTestRowClass);
  IRef<IZvBusinessObject> bo = NewEveryOpFirm(*os);
  auto* f = dynamic_cast<TEveryOpFirm*>(bo.get());
  // Field 12 was registered before the firm was made, so its structure knows the link. The moniker
  // is bound to a live row object, unlike link 7, which NewEveryOpFirm leaves without one, so
  // there is an owned object to ask about a revision.
  f->Links[12] = MakeObj<TBoundMoniker>(kTestRowClass, os->CreateObject(kTestRowClass));
  f->Load(u"0000000107", nullptr);
  f->LastRevisionAction = 50;
  gHits = &hits;
  // The call returns the ID of the new revision row, by which the next line reads it back:
  // description and number joined by a slash give první/1.
  const UnicodeString id = f->CreateRevision(u"první", nullptr);
  EXPECT_EQ(Column(u"select REVDESC || '/' || REVISION from REV where ID = '" + id + u"'"), u"první/1");
  // Recording began after the load and nothing but CreateRevision was called on the firm since, so
  // the names found here come from making the revision.
  for (const char16_t* n :
       {u"BeforeInsertRevision", u"DoCanCreateRevisionForOwnedObject", u"DoCanCreateRevisionForOwnedCollection"})
    EXPECT_NE(std::find(hits.begin(), hits.end(), n), hits.end()) << "the revision does not reach " << U8(n);
}
