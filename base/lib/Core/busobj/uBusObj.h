// The base business object: one record of one business class in memory.
// Callers hold it through its interfaces; business classes derive from it
// and override its virtual operations, and describe their class through a
// class descriptor (TZvBusinessObjectClass) whose virtual members stand
// for the class-level operations (registration of the structure, whether
// the class takes user-defined fields, scripts, revisions).
//
// The implementation is split by concern: uBusObj.cpp (unit, states,
// update block, extensions, helpers), uBusObjStructure.cpp (structures and
// system fields), uBusObjFields.cpp (values by code), uBusObjPaths.cpp
// (names, paths, value records), uBusObjHooks.cpp (script hooks),
// uBusObjBinding.cpp (object space, profiler, registration, fast search),
// uBusObjMonikers.cpp (monikers, ownership, SQL helpers, the owned
// collections' notifications), uBusObjPersistence.cpp (new, load, save,
// delete, the save steps), uBusObjValidation.cpp (validation and the field
// checks), uBusObjErrors.cpp (validation errors), uBusObjRolls.cpp (code
// lists of reference fields), uBusObjChanges.cpp (corrections, field
// changes, dependencies), uBusObjEditLock.cpp (the record's edit lock),
// uBusObjXML.cpp (XML export) and uBusObjSOAP.cpp (the remotable form and
// the collection helpers), besides the user-data, history, protection and
// revision sources.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "Core.Types.h"
#include "iBOExtensions.h"
#include "iBusinessObjectHasScriptCache.h"
#include "iBusinessObjectInternals.h"
#include "iBusinessObjectLoadCache.h"
#include "iBusinessObjects.h"
#include "iBusinessObjectsX.h"
#include "iBusinessStructure.h"
#include "iDataChangesLogs.h"
#include "iBusinessRevisions.h"
#include "iDataProtection.h"
#include "iHistoryData.h"
#include "iObjectSpaces.h"
#include "iProfiler.h"
#include "iScriptEngine.h"
#include "iScripting.h"
#include "iUserData.h"
#include "uObjLink.h"
#include "uBusinessObjectEditLock.h"
#include "uObjectSpaces.h"
#include "uZvSOAPBusinessObjects.h"

class TInterfaceList;
class TZvCustomRowBuffer;
class TZvInputRowBuffer;
class TZvParamMultiRowsBuffer;
class TZvBusinessObjectCache;
class TZvComObjectFactory;
struct IZvProfiler;
struct IZvDataProtectionLogic;
struct IZvSimpleIOC;
struct IZvCompanyCache;
struct IZvApplicationContext;

// The sink of a business object's change notifications: 1 data changed,
// 2 (re)initialised, 3 deleted, 4 saved.
struct IZvBusinessObjectEvents : public virtual IInterface {
  static constexpr TGUID IID{0x7B827F80, 0xB81C, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual void Changed(int32_t ACode) = 0;
};
constexpr int32_t ZvBOChangeData = 1;
constexpr int32_t ZvBOChangeInit = 2;
constexpr int32_t ZvBOChangeDeleted = 3;
constexpr int32_t ZvBOChangeSaved = 4;

// The object space's service of user-defined structures (built by the host
// from the database's user-field definitions). Its second operation hands
// out the class's structure as the asked interface.
struct IZvUserDefinedStructureService : public virtual IInterface {
  static constexpr TGUID IID{0x2DFB1400, 0x0C3F, 0x11D5, {0xA0, 0xBB, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual void ClearStructures() = 0;
  virtual void GetStructure(const TGUID& AClassID, const TGUID& AIID, IRef<IInterface>& AStructure) = 0;
};

// The definition of a user-defined field (host side).
struct IZvUserFieldDef2 : public virtual IInterface {
  static constexpr TGUID IID{0x4B0E6C21, 0x5A43, 0x4D0C, {0x9C, 0x11, 0x7E, 0x55, 0x2A, 0x90, 0x1B, 0x6D}};
  virtual UnicodeString GetFlags() = 0;
  virtual UnicodeString GetFieldRollCLSID() = 0;
  virtual int32_t GetEditMethod() = 0;
  virtual UnicodeString GetEnumeration() = 0;
  virtual UnicodeString GetDefaultValue() = 0;
  // What dynamic SQL offers of the field; a definition that does not tell
  // has a plain text field with no roll text field.
  virtual TZvUFDDataType GetFieldDBType() { return udtString; }
  // The decimal places, -1 for none.
  virtual int32_t GetFieldPrecision() { return -1; }
  // The value of the first line of an enumeration.
  virtual int32_t GetFirstValue() { return 0; }
  virtual UnicodeString GetTextField() { return UnicodeString(); }
  // What a form needs to show the field: its name parts (prefix, name and
  // suffix joined name it in the data set), type, captions, sizes, limits
  // (a pair of zero limits means none) and flags.
  virtual UnicodeString GetFieldName() { return UnicodeString(); }
  virtual UnicodeString GetFieldPrefix() { return UnicodeString(); }
  virtual UnicodeString GetFieldSuffix() { return UnicodeString(); }
  virtual TZvDataType GetFieldDataType() { return dtString; }
  virtual UnicodeString GetFieldDisplayLabel() { return UnicodeString(); }
  virtual UnicodeString GetFieldDisplayHint() { return UnicodeString(); }
  // In characters.
  virtual int32_t GetFieldDisplayWidth() { return 0; }
  virtual int32_t GetFieldSize() { return 0; }
  // A TZvFieldAlignment; 0 the type's own.
  virtual int32_t GetFieldAlignment() { return 0; }
  virtual bool GetShowTime() { return false; }
  virtual bool GetHasHistory() { return false; }
  virtual bool GetIsReadOnly() { return false; }
  virtual double GetMinValueFloat() { return 0; }
  virtual double GetMaxValueFloat() { return 0; }
  virtual int32_t GetMinValueInteger() { return 0; }
  virtual int32_t GetMaxValueInteger() { return 0; }
};

// What the moniker factory's managed monikers answer: the release lets the
// moniker drop what it holds; the owned-moniker side takes a new owner.
struct IZvBusinessMonikerRelease : public virtual IInterface {
  static constexpr TGUID IID{0x1F7A3C52, 0x66B0, 0x4E27, {0xA4, 0x31, 0x0D, 0x5E, 0x91, 0x7C, 0x22, 0x48}};
  virtual void Release() = 0;
};
struct IZvOwnedBusinessMoniker : public virtual IInterface {
  static constexpr TGUID IID{0x6C2D8E14, 0x3B9F, 0x4A70, {0xB6, 0x5D, 0x41, 0x08, 0xE3, 0x7A, 0x9C, 0x05}};
  virtual void SetOwner(TZvCOMObject* AOwner) = 0;
};

// The fast-search services of an object space: per class a definition,
// enabled or not, with fields and an index that actualizes one object.
struct IZvFastSearchDefinition : public virtual IInterface {
  static constexpr TGUID IID{0x3E91B0C7, 0x2F44, 0x4C8A, {0x8D, 0x12, 0x5A, 0x63, 0x0B, 0xF4, 0x71, 0x9E}};
  virtual bool GetEnabled() = 0;
  virtual void AddField(const UnicodeString& ACaption, const UnicodeString& AFieldPath) = 0;
  virtual void Actualize(const IRef<IZvBusinessObject>& AObject) = 0;
};
struct IZvFastSearchServices : public virtual IInterface {
  static constexpr TGUID IID{0x9A5C27E3, 0x7D18, 0x4B6F, {0x93, 0x40, 0xC1, 0x2B, 0x6E, 0x85, 0x0A, 0xD4}};
  // Nil when the class has no definition.
  virtual IRef<IZvFastSearchDefinition> GetDefinition(const TGUID& AClassID) = 0;
};

// The extra-fields class of a business class (the class whose records
// carry its extra fields); the null GUID when it has none.
struct IZvBusinessObjectExtraFields : public virtual IInterface {
  static constexpr TGUID IID{0x5D13A8F0, 0x4C27, 0x4E9B, {0xA0, 0x6E, 0x37, 0xB2, 0x18, 0xC4, 0x5F, 0x61}};
  virtual TGUID GetExtraFieldsCLSID() = 0;
};

struct IZvBusinessRevision : public virtual IInterface {
  static constexpr TGUID IID{0x52F19F96, 0x0975, 0x4D73, {0x82, 0x78, 0x09, 0x14, 0x99, 0x8E, 0x72, 0x10}};
  virtual IRef<IZvBusinessMoniker> GetRevided_ID() = 0;
  virtual UnicodeString GetRevisionDescription() = 0;
  virtual TDateTime GetRevisionDate() = 0;
  virtual IRef<IZvBusinessMoniker> GetRevisionAuthor_ID() = 0;
  virtual int32_t GetRevision() = 0;
};

// A record that may hide itself from users (host classes answer it).
struct IZvHiddenObject : public virtual IInterface {
  static constexpr TGUID IID{0x5ED9F440, 0x64EB, 0x11D2, {0xA8, 0x68, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  virtual bool GetHidden() = 0;
};


// The key-value evaluator of business objects. Expressions are evaluated
// elsewhere: that layer registers how evaluators are made
// (ZvSetKeyValueEvaluatorFactory); each thread keeps a pool of them.
struct TZvKeyValueResult {
  enum TKind { resInt, resDouble, resString, resBool, resError };
  TKind Kind = resError;
  int64_t IntValue = 0;
  double DblValue = 0;
  UnicodeString StrValue;  // the error text for resError
  bool BoolValue = false;
};
class TZvKeyValueEvaluator {
 public:
  virtual ~TZvKeyValueEvaluator() = default;
  // In use while prepared; it is unprepared again when an evaluation ends,
  // also when it raises.
  virtual bool GetPrepared() const = 0;
  virtual TZvKeyValueResult EvalObject(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpression) = 0;
  // A report channel made for the object space (through the context's
  // channel extension) serves the evaluations until it is dropped again.
  virtual void OpenReportChannel(const IRef<IZvApplicationContext>& AContext,
                                 const IRef<IZvObjectSpace>& AObjectSpace) = 0;
  virtual void DropReportChannel() = 0;
};
using TZvKeyValueEvaluatorFactory = std::function<std::unique_ptr<TZvKeyValueEvaluator>()>;
void ZvSetKeyValueEvaluatorFactory(TZvKeyValueEvaluatorFactory AFactory);

// The application server's clock, an extension of the application
// context that the host supplies.
struct IZvServerDateTime : public virtual IInterface {
  static constexpr TGUID IID{0x3C3935D9, 0x8B22, 0x4A70, {0xA2, 0xC6, 0x94, 0xBD, 0x84, 0xED, 0xD6, 0x55}};
  virtual TDateTime GetServerDateTime() = 0;
};

// An extension of a business object that follows it into the owned objects
// and rows it assigns; it hears every assignment of the object it sits on.
struct IZvBOPropagatingExtension : public virtual IInterface {
  static constexpr TGUID IID{0xD679B3CC, 0xB30C, 0x4B0D, {0x8F, 0x90, 0xFF, 0x89, 0xE0, 0x18, 0x93, 0x86}};
  virtual void Propagate(const IRef<IZvBusinessObject>& ASource, const IRef<IZvBusinessObject>& ATarget) = 0;
};

class TZvCustomLog;
// The enter and leave lines of a lifecycle operation in the log
// "BOOperation"; the leave line is written also when the operation fails.
class TZvBOOperationLog {
 public:
  TZvBOOperationLog(const UnicodeString& AClassName, const char16_t* AOperation);
  ~TZvBOOperationLog();
  TZvBOOperationLog(const TZvBOOperationLog&) = delete;
  TZvBOOperationLog& operator=(const TZvBOOperationLog&) = delete;

 private:
  TZvCustomLog* fLog;
  UnicodeString fClass;
  UnicodeString fOperation;
};

// The caller's procedure of an action's result and the entity receiving it.
using TZvActionResultProc = std::function<void(const TActionResult&, const IRef<IEntity>&)>;

// Whether a state set holds the state of that ordinal.
constexpr bool ZvHasState(uint8_t ASet, int AOrdinal) { return (ASet >> AOrdinal) & 1u; }

class TZvCustomBusinessObject;

// The class side of a business class. One static instance per class; a
// descendant's descriptor derives from its parent's and overrides what
// its class changes. The name is the class's own spelling.
class TZvBusinessObjectClass {
 public:
  TZvBusinessObjectClass(const char16_t* AClassName, const char16_t* ADisplayTypeName = u"")
      : fClassName(AClassName), fDisplayTypeName(ADisplayTypeName) {}
  virtual ~TZvBusinessObjectClass() = default;

  const UnicodeString& ClassName() const { return fClassName; }
  // The description of the class's factory: the display type name.
  const UnicodeString& DisplayTypeName() const { return fDisplayTypeName; }

  // True for every class but the base itself.
  virtual bool SupportsUserFields() const;
  virtual bool SupportsScripting() const { return SupportsUserFields(); }
  virtual bool SupportsDataChangesLogging() const { return false; }
  virtual bool ClassSupportsRevisions() const { return false; }
  // The class under which records are stored: the class itself for a
  // business class, a fixed identifier of its own for the base.
  virtual TGUID PersistCLSID(const TGUID& AClassID) const;

  // The system fields (four, or nine with revisions); descendants call the
  // inherited one and register their own fields.
  virtual void RegisterStructure(const TGUID& AClassID) const;
  // A chance to change the "DisplayName" field before it is registered.
  virtual void AdjustDisplayNameField(TZvBusinessFieldDescRecord& ADesc) const {}
  // Registers one field and resets the caller's record.
  virtual void RegisterFieldStructure(const TGUID& AClassID, TZvBusinessFieldDescRecord& ADesc) const;
  virtual void UnregisterFieldStructure(const TGUID& AClassID, int32_t ACode) const;
  static void UnregisterStructure(const TGUID& AClassID);

  // The repository entries of the class, written when its factory is
  // registered and removed when it is unregistered; in the local repository
  // of the given context (the process-wide one by default).
  virtual void FactoryUpdateRegistry(const TGUID& AClassID, bool ARegister,
                                     const IRef<IZvApplicationContext>& AContext = nullptr) const;

 private:
  UnicodeString fClassName;
  UnicodeString fDisplayTypeName;
};

class TZvBusinessObjectOLEView;
class TZvBusinessObjectExtensionView;

// The object answers its automation and extension copies of the main
// interface (IZvBusinessObjectOLE, IZvBusinessObjectExtensionInternals)
// through views of its own (uBusObjViews.h); every other interface is the
// object itself.
class TZvCustomBusinessObject : public TZvConnectableCOMObject,
                                public virtual IZvBusinessObject,
                                public virtual IZvBusinessData,
                                public virtual IZvBusinessDataDataProtectionInternals,
                                public virtual IZvBusinessPersistence,
                                public virtual IZvObtainObjectSpace,
                                public virtual IZvConnectObjectSpace,
                                public virtual IZvBusinessClasses,
                                public virtual IZvBusinessObjectHasScript,
                                public virtual IZvBORegisterExtension,
                                public virtual IZvBusinessObjectExtensions,
                                public virtual IZvBusinessObjectOwnershipContext,
                                public virtual IZvBusinessObjectBoundFrom,
                                public virtual IZvSecretBusinessObjectHooks,
                                public virtual IZvBusinessObjectInternalServices,
                                public virtual IZvBusinessObjectSetterState,
                                public virtual IZvBusinessMonikerClient,
                                public virtual IZvBusinessRevision,
                                public virtual IZvDataProtectionObject,
                                public virtual IZvAppContext,
                                public virtual IZvAppContext2,
                                public virtual IZvBusinessValidation,
                                public virtual IZvBusinessObjectLoadCache,
                                public virtual IZvExternalLoadCache,
                                public virtual IZvUserFieldFlags,
                                public virtual IZvBusinessObjectErrorMessages,
                                public virtual IZvBusinessKeys,
                                public virtual IZvBusinessObjectCollectionInternals,
                                public virtual IZvBusinessObjectCollections,
                                public virtual IZvUserDataHelper,
                                public virtual IZvDataChangesLogging,
                                public virtual IZvTransactionCallback,
                                public virtual IZvBusinessObjectInternalUserData,
                                public virtual IZvIEBusinessObject,
                                public virtual IZvBusinessObjectUserParams,
                                public virtual IZvHistoryBusinessObject,
                                public virtual IZvDataProtectionBusinessObject,
                                public virtual IZvDataProtectionBusinessObjectFields,
                                public virtual IZvDataProtectionBusinessObjectFieldsInjection,
                                public virtual IZvDataProtectionBusinessObjectShield,
                                public virtual IZvGDPRSubjectFields,
                                public virtual IZvBusinessRevisionServices,
                                public virtual IZvBusinessObjectXLinks,
                                public virtual IZvBusinessObjectEditLock,
                                public virtual IZvWABusinessObjectEditLock,
                                public virtual IZvWABusinessObject,
                                public virtual IZvSOAPBusinessObject,
                                public virtual IZvScriptHooksHolder,
                                public virtual IZvBusinessObjectInfo,
                                public virtual IZvFastSearchSupport {
 public:
  static const TZvBusinessObjectClass& Class();
  // With a context, as if connected to it before the initialization.
  TZvCustomBusinessObject(const TGUID& AClassID, const TZvBusinessObjectClass& AClass = Class(),
                          IRef<IZvApplicationContext> AAppContext = nullptr);
  ~TZvCustomBusinessObject() override;

  const TZvBusinessObjectClass& ClassType() const { return *fClass; }
  UnicodeString ClassName() const override { return fClass->ClassName(); }
  bool SupportsUserFields() const { return fClass->SupportsUserFields(); }
  const UnicodeString& GetPackedClsid() const { return fPackedClsid; }

  void Initialize() override;
  HRESULT ObjQueryInterface(const TGUID& iid, void** obj) override;
  // Query and counting go to the controller when the object is aggregated,
  // else to the object's own ObjQueryInterface, ObjAddRef and ObjRelease.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override;
  int32_t _Release() override;
  // The object's own count. It is atomic; the last release first lets go of
  // the managed monikers, which may hold the object as their owner, on the
  // releasing thread before the count drops: nobody can add a reference
  // meanwhile, since the object hands out no uncounted pointer to itself
  // (its up-moniker client is weak). During the destruction it answers 0
  // and counts nothing; a destruction that raises is written to the
  // debugger output and passed on.
  int32_t ObjAddRef() { return TZvConnectableCOMObject::_AddRef(); }
  int32_t ObjRelease();

  // Aggregation: an object made for an outer object (its controller, not
  // counted) answers every query, add-reference and release of its
  // interfaces through the controller. The outer object owns the one
  // reference of the object's own count that comes back and gives it up
  // with ObjRelease; it reaches the object's interfaces with
  // ObjQueryInterface.
  template <class T, class... A>
  static T* CreateAggregated(IInterface* AController, A&&... Args) {
    IRef<T> obj = MakeObj<T>(std::forward<A>(Args)...);
    static_cast<TZvCustomBusinessObject*>(obj.get())->fController = AController;
    return obj.detach();
  }
  IInterface* Controller() const { return fController; }

  // --- identity and state
  TZvBusinessObjectStates GetState() override { return FState; }
  virtual void SetState(TZvBusinessObjectStates AState);
  void SetStateWithoutNotification(TZvBusinessObjectStates AState) override;
  TZvBusinessObjectInternalStates GetInternalState() override { return FInternalState; }
  void IncludeInternalState(TZvBusinessObjectInternalState AState);
  void ExcludeInternalState(TZvBusinessObjectInternalState AState);
  void CheckNotInvalid();
  void CheckNotInTransition();
  UnicodeString GetOID() override { return FOID; }
  int32_t GetVersion() override { return FVersion; }
  UnicodeString GetDisplayName() override { return UnicodeString(); }
  UnicodeString GetDisplayTypeName() override { return fClass->DisplayTypeName(); }
  UnicodeString GetDisplayNameForSort() override { return GetDisplayName(); }
  bool SupportsHidden() override;
  bool GetValidated() override { return fValidated; }
  bool GetSoftValidated() override { return fSoftValidated; }
  bool GetIsCorrected() override { return fIsCorrected; }
  bool GetExplicitTransaction() override { return FExplicitTransaction; }
  // Changing it runs CheckNotInTransition first.
  void SetExplicitTransaction(bool Value) override;
  // The free tag: kept, never used by the object itself.
  UnicodeString GetBOTag() override { return fBoTag; }
  void SetBOTag(const UnicodeString& AValue) override { fBoTag = AValue; }

  // --- update block and notification
  void BeginUpdate() override { ++FUpdateCount; }
  void EndUpdate(bool ACallSetUpdateOnFinalEnd) override;
  void EndFailedUpdate();
  virtual void SetUpdated();
  void NotifyConnections(int32_t ACode);
  int32_t GetUpdateCount() const { return FUpdateCount; }
  bool GetInternalUpdate() const { return FInternalUpdate; }
  // Unless invalidation is disabled, DoInvalidate.
  void Invalidate() override;
  // Clears the validated flags; when switched on, invalidates the bound
  // objects of the validated object-link fields.
  virtual void DoInvalidate();

  // --- extensions
  void RegisterExtension(const IRef<IInterface>& AExtension) override;
  bool FindExtension(const TGUID& IID, IRef<IInterface>& AExtension) override { return QueryExtension(IID, AExtension); }
  bool QueryExtension(const TGUID& IID, IRef<IInterface>& AExtension);

  // --- structures
  bool FindFieldDesc(int32_t AFldCode, PZvBusinessFieldDescRecord& ADesc) override;
  bool FindFieldDesc(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) override;
  bool FindFieldDescIfSupported(int32_t AFldCode, PZvBusinessFieldDescRecord& ADesc);
  IRef<IZvBOFieldsStructure> GetFieldsStructure() const { return fFStructure; }
  IRef<IZvKeysStructure> GetKeysStructure() const { return fKStructure; }
  IRef<IZvBOFieldsStructure> GetUserFieldsStructure();
  IRef<IZvKeysStructure> GetUserKeysStructure();
  // Whether a name is one of the user-defined structure (S_, U_, X_, Y_).
  static bool IsUserFieldName(const UnicodeString& AName);

  // --- field access by code
  int32_t GetFieldCode(const UnicodeString& AName) override;
  // The copy of the setting taken at initialization.
  bool GetDisableBOAnsiStringValidation() const { return fDisableBOAnsiStringValidation; }
  PZvBusinessFieldDescRecord GetFieldDesc(int32_t ACode) override;
  PZvBusinessFieldDescRecord GetFieldDesc(const UnicodeString& AFldName) override;
  UnicodeString GetFieldName(int32_t ACode);
  int32_t GetCount() override;
  int32_t GetUserFieldCount() override;
  void GetFieldNames(TStrings* AList) override;
  void GetUserFieldNames(TStrings* AList, bool AAdditive) override;
  void PrepareFieldParameters(TZvParameters* AParams);
  void AddOIDParameter(TZvParameters* AParams);
  void GetFields(TStrings* ANames, TZvParameters* AParams) override;
  UnicodeString GetFieldAsString(TZvParameter* AValue, int32_t ACode) override;
  void GetFieldEnumerationValues(int32_t ACode, TStrings* ANames, TStrings* AValues) override;
  void GetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) override;
  void InternalSetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection);
  void SetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) override {
    InternalSetFieldValue(ACode, AValue, AIgnoreDataProtection);
  }
  void UpdateFields(TZvParameters* AParams, bool ARefresh, bool AIgnoreDataProtection);
  bool IsSystemParameter(TZvParameter* AParam);
  void DoAfterDataChange();
  IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) override;
  IRef<IZvBusinessMonikerCollection> ResolveCollectionReference(int32_t ACode) override;
  IRef<IZvBusinessMonikerCollection> ResolveLoadedCollectionReference(int32_t ACode) override {
    return ResolveCollectionReference(ACode);
  }
  virtual void UnbindReference(int32_t ACode);
  std::map<int32_t, IRef<IZvBusinessMoniker>>& GetUserFieldMonikers() { return fUserFieldMOnikers; }
  bool UseOfDataProtection();
  bool Accessible(const UnicodeString& AFieldName) override;
  bool Accessible(int32_t AFieldCode);
  // Nil and false when nothing is removed; never changes AAll.
  bool ExcludeDisabledFields(TZvParameters* AAll, IRef<IRc<TZvParameters>>& AEnabled, bool AWrite,
                             bool AIgnoreDataProtection) override;
  IRef<IZvDataProtectionLogic> GetDataProtection() const { return fDataProtection; }
  TZvParameters* GetUserFieldValues() const { return fUserFieldValues.get(); }
  TZvParameters* GetExtraFieldValues() const { return fExtraFieldValues.get(); }
  bool CanGetUserDefinedFields() override;

  // --- names, paths and value records
  static UnicodeString GetPureFldName(const UnicodeString& AName);
  IRef<IZvBusinessMoniker> GetCollectionItem(int32_t ACode, const UnicodeString& ASegment);
  int32_t GetInternalIndex(const IRef<IZvBusinessMonikerCollection>& ACollection, const UnicodeString& ASegment);
  // Owned by the caller.
  TZvParameter* CreateFieldParamRec(const UnicodeString& APath) override;
  void GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden, bool AIgnoreDataProtection) override;
  void SetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden) override;
  void GetFieldValues(TZvParameters* AParams, bool AIgnoreDataProtection) override;
  void SetFieldValues(TZvParameters* AParams) override;
  void SetFieldsFromTemplate(TZvParameters* AParams) override;
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* APaths, TZvFieldsSource AKind) override;
  TZvBusinessFieldDescRecord GetFieldDescription(const UnicodeString& APath) override;
  bool HasField(const UnicodeString& AFieldName) override { return GetFieldCode(AFieldName) > 0; }
  UnicodeString GetFieldValueAsString(const UnicodeString& AFieldName) override;
  int32_t GetFieldValueAsInteger(const UnicodeString& AFieldName) override;
  double GetFieldValueAsFloat(const UnicodeString& AFieldName) override;
  TDateTime GetFieldValueAsDateTime(const UnicodeString& AFieldName) override;
  TDateTime GetFieldValueAsDateTime(int32_t AFieldCode) override;
  bool GetFieldValueAsBoolean(const UnicodeString& AFieldName) override;
  TBytes GetFieldValueAsBytes(const UnicodeString& AFieldName) override;
  void SetFieldValueAsString(const UnicodeString& AFieldName, const UnicodeString& AValue) override;
  void SetFieldValueAsInteger(const UnicodeString& AFieldName, int32_t AValue) override;
  void SetFieldValueAsFloat(const UnicodeString& AFieldName, double AValue) override;
  void SetFieldValueAsDateTime(const UnicodeString& AFieldName, TDateTime AValue) override;
  void SetFieldValueAsBoolean(const UnicodeString& AFieldName, bool AValue) override;
  void SetFieldValueAsBytes(const UnicodeString& AFieldName, const TBytes& AValue) override;

  // --- script hooks
  bool HasScript(const UnicodeString& AHookName) override;
  IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache() override;
  IRef<IZvScriptingEngine> GetScriptingEngine() const { return fScriptingEngine; }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs);
  Variant RunHook(const UnicodeString& AHookName, Variant AArgs);
  void RunHookVar(const UnicodeString& AHookName, Variant& AArgs);
  void RunHookSelf(const UnicodeString& AHookName);
  bool HasScript__AfterSetFieldValue();
  bool HasScript_AfterSetFieldValue();
  // "_GetFieldRollInfo_Hook": the roll class and mask in and out.
  bool Run_GetFieldRollInfo_Hook(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask, bool AResult);
  bool Run_CanModifyField_Hook(int32_t AFieldCode);
  bool Run_CanUpdateField_Hook(int32_t AFieldCode);
  bool Run_CanShowField_Hook(int32_t AFieldCode);
  bool Run_GetFieldRollForcedField_Hook(int32_t AFieldCode);
  // The roll parameter hooks mark the related filter first: the script
  // may add filters.
  void Run_FillRollInitParams_Hook(int32_t AFieldCode, TZvBOFieldRollParams& AParams);
  void RunCompleteRollValidateParams_Hook(int32_t AFieldCode, TZvBOFieldRollParams& AParams);
  bool Run_AllowDateValidate_PostHook(int32_t AFieldCode, bool AResult);
  bool Run_FieldValidate_PostHook(int32_t AFieldCode, bool AResult);
  void RunAfterRollValidate_Hook(int32_t AFieldCode, bool AResult, TZvParameters* AParams, int32_t AType);
  void RunAfterConnectToObjectSpace_Hook();
  void RunCreate_Hook();
  // Runs the after-save step and then "AfterSave_Hook" (cache check).
  void DoAfterSave();
  void DoAfterDelete();

  // --- object space and environment
  IRef<IZvObjectSpace> GetObjectSpace() override;
  bool GetConnected() override { return static_cast<bool>(GetObjectSpace()); }
  IRef<IZvBusinessClassCache> GetBusinessClasses() override { return fBusinessClasses; }
  void ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent& AObjectSpaceEvent) override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  IRef<IZvApplicationContext> GetAppContext() override;
  IRef<IZvObjectSpaceClassServices> GetClassServices();
  IRef<IZvProfiler> GetProfiler();
  void EnterProfilerScope(const UnicodeString& AScope);
  void ExitProfilerScope(const UnicodeString& AScope);
  // The step between the profiler's enter and exit of the scope, left also
  // when it raises.
  template <class F>
  void RunProfiled(StringView AScope, F&& AStep) {
    TZvProfilerScope profiled(GetProfiler(), fPackedClsid, AScope);
    std::forward<F>(AStep)();
  }
  void SetMetaData(const UnicodeString& AName, int32_t AValue) override;
  void SetMetaData(const UnicodeString& AName, const UnicodeString& AValue) override;
  TMaybe<int32_t> GetMetaDataInt(const UnicodeString& AName) override;
  TMaybe<UnicodeString> GetMetaDataStr(const UnicodeString& AName) override;
  TGUID GetFieldClassID(const UnicodeString& AFieldName) override;
  virtual void LoadCollection(int32_t AFieldCode, const IRef<IZvBusinessMonikerCollection>& ACollection,
                              bool AReleaseAction);
  virtual TMaybe<TVec<IRef<IEntityValues>>> GetPrefetchedCollectionEntityValues(int32_t AFieldCode);
  // Rows read ahead for a collection field (none here); LoadCollection
  // takes them once and then forgets them.
  virtual IRef<IRc<TZvParamMultiRowsBuffer>> GetPrefetchedCollectionData(int32_t AFieldCode) { return nullptr; }
  virtual void ClearPrefetchedCollectionData(int32_t AFieldCode) {}

  // --- object and class actions (the caller runs the operations)
  TOp<TEntityProcRef> CreateObjectActionOp(int32_t ACode, const TZvActionResultProc& AProc);
  TOp<TEntityProcRef> CreateObjectActionOp(int32_t ACode, const std::function<void(TZvInputRowBuffer&)>& ASetParams,
                                           const TZvActionResultProc& AProc);
  TOp<TActionResult> CreateLoadCollectionOp(const UnicodeString& AObjId, int32_t AFieldCode);
  TOp<TEntityProcRef> CreateLoadCollectionOp(const UnicodeString& AObjId, int32_t AFieldCode,
                                             const TZvActionResultProc& AProc);
  IRef<IZvPersistAction> LoadCollectionMonikerPsa(int32_t AFldCode,
                                                  const IRef<IZvBusinessMonikerCollection>& ACollection) override;
  // The base action number of a collection field's fill action (none here).
  int32_t GetCollectionFillActionCode(int32_t ACode) override { return -1; }
  // The readers answer whether a row came; the persist action is released
  // on every way out.
  bool GetStringFromObjectAction(int32_t AAction, TZvParameters* AParams, UnicodeString& AString);
  bool GetStringFromClassAction(int32_t AAction, TZvParameters* AParams, UnicodeString& AString);
  bool LoadStringsFromObjectAction(int32_t AAction, TZvParameters* AParams, TStrings* AStrings);
  bool LoadStringsFromObjectAction(int32_t AAction, TZvParameters* AParams, const IRef<IZvStrings<TVoid>>& AStrings);
  bool LoadStringsFromClassAction(int32_t AAction, TZvParameters* AParams, TStrings* AStrings);
  bool LoadParamsListFromObjectAction(TZvParameters* AParamsList, int32_t AAction, TZvParameters* AParams);
  // The collections interface of the class (none here).
  IRef<IInterface> GetCollections() override { return nullptr; }
  // Name, firm name, street and city of the residence address.
  void AddFastSearchFields(const IRef<IInterface>& ADefinition) override;
  bool FastSearchTryActualize();
  void FastSearchActualize();
  // The wait between fast-search attempts (tests shorten it).
  static void SetFastSearchWait(std::function<void(int32_t AMilliseconds)> AWait);

  // --- monikers and ownership
  IRef<IZvBusinessMoniker> CreateMoniker() override;
  virtual IRef<IZvBusinessMoniker> CreateOwnedMoniker(int32_t AMonID, const TGUID& ACLSID, const UnicodeString& AName);
  virtual IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                            const UnicodeString& AName);
  IRef<IInterface> CreateOwnedMonikerEx(int32_t AMonID, const TGUID& ACLSID, const UnicodeString& AName);
  IRef<IInterface> CreateOwnedCachedMonikerEx(int32_t AMonID, const TGUID& ACLSID, const UnicodeString& AName);
  IRef<IZvBusinessMoniker> CreateManagedMoniker(const TGUID& ACLSID, const UnicodeString& AName, int32_t AMonID = 1);
  TInterfaceList* GetManagedMonikers();
  void ReleaseManagedMonikers();
  bool IsOwned() override;
  IRef<IZvBusinessObject> Owner() override;
  TGUID OwnerClassID() override;
  UnicodeString MonikerName() override;
  TZvCOMObject* GetUpMonikerClient() override;
  void SetUpMonikerClient(TZvCOMObject* AValue) override;
  UnicodeString GetUpMonikerName() override { return fUpMonikerName; }
  void SetUpMonikerName(const UnicodeString& AValue) override { fUpMonikerName = AValue; }
  void BindToMaster(TZvCOMObject*) override {}
  void UnbindFromMaster(TZvCOMObject*) override {}
  // The owned collections' and monikers' notifications.
  void CollectionItemBound(TObject* ASender) override;
  void CollectionItemUnbound(TObject* ASender) override;
  void MonikerChanged(TObject* ASender, int32_t ACode) override;
  void MonikerClientHookA(TObject*, int32_t) override {}
  void MonikerClientHookB(TObject*, int32_t) override {}
  virtual TGUID GetPersistCLSID() override { return fClass->PersistCLSID(GetCOMCLSID()); }
  TGUID GetSecurityID() override { return GetPersistCLSID(); }
  void CreateHook(const IRef<IInterface>& AObjectSpace) override;
  void GetPersistentFieldSQLFragment(const IRef<IZvKeysDefinition>& AKeys, UnicodeString& ASQLFragment) override;
  UnicodeString GetTableName() override;
  void BuildCollectionKeyFields(const IRef<IZvKeysDefinition>& AKeys, int32_t ABaseAction, int32_t& AAction,
                                UnicodeString& ASQLFragment);

  // --- revision fields (live object: no revision)
  IRef<IZvBusinessMoniker> GetRevided_ID() override { return fRevided_ID; }
  UnicodeString GetRevisionDescription() override { return fRevisionDescription; }
  TDateTime GetRevisionDate() override { return fRevisionDate; }
  IRef<IZvBusinessMoniker> GetRevisionAuthor_ID() override { return fRevisionAuthor_ID; }
  int32_t GetRevision() override { return fRevision; }

  // --- internal services
  void NewWithIdentity(const UnicodeString& AOID) override;
  // Only a new object imports (1543 otherwise).
  void SetImportingMode() override;
  bool ImportingMode() override { return fImportingMode; }
  bool GetInCanDelete() override { return fInCanDelete; }
  bool GetInDelete() override { return fInDelete; }
  // Asked of the server-time service once until validation resets it.
  TDateTime GetInternalValidateServerDateTime() override;
  bool CanShowField(int32_t AFieldCode) override;
  bool CanShowField(const UnicodeString& AFieldName) override;

  // --- the data-protection view of the object
  void AccessParams(const IRef<IZvDataProtectionDriverProvider>& AProvider, TZvParameters* AResult) override;
  TGUID GetClassID() override { return GetCOMCLSID(); }
  TZvDataProtectionField FieldProperties(const UnicodeString& AFieldName) override;
  void AccessSubjectPerson(TZvParameters* AResult, const UnicodeString& ASubjectOID) override;
  void AccessSubjectFirm(TZvParameters* AResult, const UnicodeString& ASubjectOID) override;
  UnicodeString GetSubjectFieldName(TZvDataProtectionSubjectType ASubjectType) override;
  TGUID GetCOMCLSID() override { return TZvConnectableCOMObject::GetCOMCLSID(); }
  bool FindFieldDesc(int32_t AFldCode, TZvBusinessFieldDescRecord& AFldDesc) override;
  bool FindFieldDesc(const UnicodeString& AFldName, TZvBusinessFieldDescRecord& AFldDesc) override;

  // --- operations whose bodies come with persistence, validation and copying
  void LoadEntityValues(const IRef<IEntityValues>& AValues) override;
  TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) override;
  bool CanQueryEntity() override;
  bool IsFieldChange(int32_t ACode) override;
  bool IsFieldChange(const UnicodeString& AFieldName) override;
  bool IsFieldChange(const std::vector<int32_t>& ACodes) override;
  bool IsFieldChange(const std::vector<UnicodeString>& AFieldNames) override;
  void GetValidateErrors(TStrings* AStrings) override;
  UnicodeString GetValidateTextErrors() override;
  TVec<TValidationRec> GetValidations() override;
  void ClearValidateErrors() override;
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override;
  void New() override;
  void NewWithoutIdentity() override;
  void Save() override;
  void Delete() override;
  void MarkForDelete() override;
  void Refresh() override;
  void Load(const UnicodeString& AOID, const TZvParameters* AData) override;
  bool Test(const UnicodeString& AOID) override;
  bool Validate() override;
  bool Validate(bool AValidateAll) override;
  bool SoftValidate() override;
  void Correct() override;
  bool SoftDelete() override;
  bool CanDelete() override;
  void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) override;

  // --- keys: the fixed keys, then those of the user-defined fields
  int32_t GetKeysCount() override;
  void GetKeyNames(TStrings* AList) override;
  IRef<IZvKeysStructure> GetKeyDescriptions(TStrings* AKeyNames) override;
  void GetKeys(TStrings* AList, TZvParameters* AData) override;
  void GetKeyValues(TZvParameters* AParams) override;
  // 1522 for a name that neither structure knows.
  PZvBusinessKeyDescRecord FindKeyDesc(const UnicodeString& AName);
  // AProc with the object's data-protection shield off; it is on again
  // afterwards, also when AProc raises.
  void CallProcWithShieldsOff(const std::function<void()>& AProc);
  // The same with the shields of the objects reached through the link
  // fields the collector names turned off too.
  void CallProcWithShieldsOff(const std::function<void(const IRef<IZvStrings<UnicodeString>>&)>& ACollector,
                              const std::function<void()>& AProc);
  void Assign(const IRef<IZvBusinessObject>& ASource) override;
  void FakeAssign(const IRef<IZvBusinessObject>& ASource) override;
  void Prefill() override;
  IRef<IZvBusinessObject> Clone() override;
  TGUID GetDefaultDynSourceID() override;
  // The class's own answer, without the script.
  TGUID GetDefaultDynSourceIDStatic() { return DoGetDefaultDynSourceID(); }
  bool CanModifyField(int32_t AFieldCode) override;
  bool CanModifyField(const UnicodeString& AFieldName) override;
  bool CanUpdateField(int32_t AFieldCode) override;
  bool CanUpdateField(const UnicodeString& AFieldName) override;
  void BeginModifyFields() override { ++fModifyFieldsCounter; }
  void EndModifyFields() override { --fModifyFieldsCounter; }
  int32_t GetModifyFieldsCounter() const { return fModifyFieldsCounter; }
  void DwarfSave(int32_t ADwarfCode) override;
  bool NeedSave() override;
  bool NeedValidate() override;
  void SetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override;
  void GetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) override;
  UnicodeString UserDataTableName() override;
  UnicodeString HistoryDataTableName() override;
  bool DifferentFromOriginal(int32_t AFieldCode) override;
  bool DifferentFromOriginal(const UnicodeString& AFieldName) override;
  bool CanAssignRow() override;
  void GetOriginalValue(const UnicodeString& AFieldName, UnicodeString& AResult) override;
  void GetOriginalValue(const UnicodeString& AFieldName, double& AResult) override;
  void GetOriginalValue(const UnicodeString& AFieldName, int32_t& AResult) override;
  void GetOriginalValue(const UnicodeString& AFieldName, bool& AResult) override;
  void GetOriginalDateTimeValue(const UnicodeString& AFieldName, TDateTime& AResult) override;
  void GetOriginalValues(TStrings* AFields, TZvParameters* AValues) override;
  // A view of the kept original, nil for a user field without one; it
  // stays valid until the originals are stored again.
  void GetOriginalValue(const UnicodeString& AFieldName, const TZvParameter*& AResult);
  UnicodeString GetOriginalValueAsString(const UnicodeString& AFieldName);
  double GetOriginalValueAsFloat(const UnicodeString& AFieldName);
  int32_t GetOriginalValueAsInteger(const UnicodeString& AFieldName);
  bool GetOriginalValueAsBoolean(const UnicodeString& AFieldName);
  TDateTime GetOriginalValueAsDateTime(const UnicodeString& AFieldName);
  void CopyFieldValueFrom(const IRef<IZvBusinessObject>& ASource, const UnicodeString& AFieldName) override;
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, TStrings* AFieldNames,
                           bool AOnlyModifiable) override;
  void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, const std::vector<UnicodeString>& AFieldNames,
                           bool AOnlyModifiable) override;
  void CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, bool AOnlyReplicateable,
                               bool AOnlyImportable) override;
  bool IsSameUserFieldValues(const IRef<IZvBusinessObject>& ACompare) override;
  bool UsingField(const UnicodeString& AFieldName) override;
  void MarkAsInvalid(const UnicodeString& AMsg) override;

  // --- automation clients: called before they save or validate the object
  virtual void BeforeSaveFromOLE() {}
  virtual void BeforeValidateFromOLE() {}

  // --- the script-hook catalogue and the scripting switches
  // The base object's hooks, in their order; a class registers its own
  // beside them.
  virtual void RegisterScriptHooks(TZvScriptHooks* AScriptHooks) override;
  // Asks the engine, not the class's cache.
  bool HasScript_DecisionWhetherToCancelConfirmation();
  bool SupportsScripting() override { return fClass->SupportsScripting(); }
  bool GetHasScriptingSupport() { return SupportsScripting(); }
  // False for the base object itself (its class name decides).
  bool IsDescendantClass() override;

  // --- the remotable form and the collection helpers
  // A new tree the caller owns: every field by name, linked objects short
  // (owned ones whole), owned collections row by row.
  TZvSOAPBusinessObject* GetSOAPBusinessObject() override;
  // Changes only what differs; rows missing from the form are marked for
  // delete. Nil does nothing.
  void LoadFromSOAPBusinessObject(TZvSOAPBusinessObject* ASOAPBusinessObject) override;
  IRef<IZvBusinessMonikerCollection> GetCollectionMonikerForFieldCode(int32_t ACode) {
    return ResolveCollectionReference(ACode);
  }
  IRef<IZvBusinessMonikerCollection> GetLoadedCollectionMonikerForFieldCode(int32_t ACode) override {
    return ResolveLoadedCollectionReference(ACode);
  }
  // The text of the stored action that fills the collection; empty when
  // the class's persistence descriptor does not open.
  void GetCollectionSQLFragment(int32_t AFieldCode, const UnicodeString& AFieldName,
                                UnicodeString& ASQLFragment) override;
  void DeleteUserDataOnCollections(bool& AHasOwnedCollections) override;

  // --- XML export (the loads read nothing)
  void SaveToXMLDocument(const IRef<IZvXMLDOMDocument>& ADocument) override;
  void LoadFromXMLDocument(const IRef<IZvXMLDOMDocument>&) override {}
  void SaveToXMLStream(TStream* AStream) override;
  void LoadFromXMLStream(TStream*) override {}
  void SaveToXMLFile(const UnicodeString& AFileName) override;
  void LoadFromXMLFile(const UnicodeString&) override {}

  // --- the record's edit lock (a new object needs none and asks no server)
  bool Acquire(TZvLockInfo& ALockInfo) override;
  bool AcquireWA(TZvLockInfo& ALockInfo) override;
  bool IsAcquired() override;
  bool IsAcquired(TGUID& AGUID) override;
  void Release() override;
  void Release(const TGUID& AGUID) override;
  // The lock this object holds: null for none, all bits set for a new object.
  const TGUID& GetInternalLockInfoGUID() const { return fInternalLockInfoGUID; }

  // --- code lists (rolls) of reference fields
  bool GetFieldRollInfo(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask) override;
  bool GetFieldRollForcedField(int32_t AFieldCode) override;
  bool GetFieldRollMultiChoice(int32_t AFieldCode) override { return false; }
  // The kind of code list the class's reference fields use; nothing in the
  // object asks it.
  virtual int32_t GetFieldRollKind() { return 2; }
  bool FillRollInitParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams) override;
  void CompleteRollValidateParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams, TZvValidate AValidate) override;
  void CompleteRollValidateParams(int32_t AFieldCode, TZvParameters* AParams, TZvValidate AValidate) override;
  void AfterRollValidate(int32_t AFieldCode, bool AResult, TZvBOFieldRollParams& AParams,
                         TZvValidate AValidate) override;
  IRef<IZvBusinessObject> GetValidationObjectDottedField(UnicodeString& AFieldName) override;
  IRef<IZvBusinessObject> GetDummyValidationObjectDottedField(UnicodeString& AFieldName) override;
  UnicodeString GetRollTextFieldValue(int32_t ACode, const UnicodeString& ATextField) override;
  bool RollValidate(int32_t AFieldCode, bool AAddError) override;
  bool CompanyRollValidate(int32_t AFieldCode) override;
  void RollPrefill(int32_t AFieldCode, const TZvRollParamsProc& AProc) override;
  void RollPrefillWithValue(int32_t AFieldCode, const UnicodeString& ATextField, const UnicodeString& AText,
                            bool APartial) override;
  void RollPrefillWithOID(int32_t AFieldCode, const UnicodeString& AOID) override;
  void RollValidateOrPrefill(int32_t AFieldCode) override;
  void DisableSecurityObjectsValidation() override { fSecurityObjectsValidationDisabled = true; }
  bool IsSecurityObjectsValidationDisabled() override { return fSecurityObjectsValidationDisabled; }
  IRef<IZvRoll> GetInitializedRoll(int32_t AFieldCode) override;
  IRef<IZvRoll> GetInitializedRoll(const UnicodeString& AFieldName) override;
  IRef<IZvRoll> GetInitializedRoll(int32_t AFieldCode, TZvBOFieldRollParams& AInitParams);
  bool BaseRollPrefill(int32_t AFieldCode, TZvPrefillingMethod APrefilling, const TZvRollParamsProc& AProc);
  bool BaseRollFind(TZvValidate AValidate, int32_t AFieldCode, const TZvRollParamsProc& ASetParams,
                    const TZvRollParamsProc& AGetResult);
  bool BaseRollValidate(int32_t AFieldCode, const std::function<UnicodeString()>& AGetID);
  bool RollLookUp(int32_t AFieldCode, const TZvRollParamsProc& ASetParams, const TZvRollParamsProc& AGetResult) {
    return BaseRollFind(vkLookUp, AFieldCode, ASetParams, AGetResult);
  }
  bool RollLookUpTextField(int32_t AFieldCode, const UnicodeString& ATextField, UnicodeString& AText);
  bool AllowDateValidate(int32_t AFieldCode);
  bool ValidateDateField(int32_t AFieldCode);
  bool FieldValidate(int32_t AFieldCode);
  // "Záznam <name> je skrytý." for a reference to a hidden record.
  virtual UnicodeString GetHiddenRecordMessage(int32_t AFieldCode);
  // Whether a field the object has is in use (UsingField); true here.
  virtual bool IsFieldUsed(const UnicodeString& AFieldName) { return true; }
  // True leaves the user data of that owned collection's rows alone when
  // the object deletes its rows' user data.
  virtual bool KeepCollectionUserData(int32_t ACode) { return false; }

  // --- user-field flags
  bool GetUserFieldFlags(TZvParameters* AFlags) override;
  bool GetUserFieldFlag(const UnicodeString& AFlagName, int32_t AFieldCode) override;

  // --- load cache of referenced objects
  IRef<IZvBusinessObject> LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID, bool ATest) override;
  void ClearLoadedBusinessObjects() override;
  IRef<IZvBusinessObjectLoadCache> GetExternalLoadCache() override { return fExternalLoadCache; }
  void SetExternalLoadCache(const IRef<IZvBusinessObjectLoadCache>& AValue) override;
  // The own cache, nil until first used.
  TZvBusinessObjectCache* GetOwnLoadCache() const { return fBusinessObjectLoadCache.get(); }

  // --- user data and user-defined fields (uBusObjUserData.cpp)
  // The user-data values, read from the user-data class at first use.
  TZvParameters* UserFieldValues();
  bool GetUserFieldValuesLoaded() const { return fUserFieldValuesLoaded; }
  // Whether the user-defined structure has user-data, or extra, fields.
  bool HasStoredUserFields();
  bool HasExtraUserFields();
  UnicodeString GetUserDataTableName();
  void FillUserData();
  void SaveUserData();
  void DeleteUserData() override;
  // The original user-data values by field name; nil until first filled.
  TZvParameters* GetOldUserFields() const { return fOldUserFields.get(); }
  // 1555 for a name the user-defined structure does not know or a value
  // of another data type than its field.
  void DirectSaveUserFields_CheckInput(TZvParameters* AValues);
  // Writes user-defined fields of a stored, unchanged object: the extra
  // fields by one UPDATE of the class's table, the user-data fields by the
  // user-data save; the object is read again afterwards. Adds "ID" to
  // AValues.
  void DirectSaveUserFields(TZvParameters* AValues) override;
  void DeleteLanguageTranslations();
  void DeleteUserParameters();
  IRef<IRc<TZvParameters>> GetUserParamGroupsListWithParamsAndValues() override;
  void ClearCacheUserParamGroupsListWithParamsAndValues() override;

  // --- history data (uBusObjHistory.cpp)
  // Whether the class has history fields; unknown (and not cached) while
  // neither structure says so and the user-defined one is not known yet.
  virtual bool ObjectHasHistory();
  bool HasHistory() override { return ObjectHasHistory(); }
  TDateTime GetActualDate() override { return fActualDate; }
  void SetActualDate(TDateTime AValue) override;
  TDateTime GetDateOfChange() override { return fDateOfChange; }
  // Below the minimum date of change the minimum is stored.
  void SetDateOfChange(TDateTime AValue) override;
  TDateTime GetMinDateOfChange() override;
  TDateTime GetHistoryMinDate() override;
  void PrepareDateOfChange() override;
  bool GetFieldHistoryWithDeleted(int32_t AFieldCode, TZvParameters* AHistory) override;
  bool GetFieldHistory(int32_t AFieldCode, TZvParameters* AHistory) override;
  // Merges AHistory into the field's entries; false when the field had no
  // history data before (they are created).
  bool SetFieldHistory(int32_t AFieldCode, TZvParameters* AHistory) override;
  int32_t GetOldestHistoryIndex(TZvParameters* AHistory) override;
  // The history data, read at first use; nil for an object without history.
  TZvParameters* GetHistoryFieldValues();
  bool GetHistoryFieldValuesLoaded() const { return fHistoryFieldValuesLoaded; }
  void ClearHistoryData();
  void FillHistoryData();
  void SaveHistoryData();
  void DeleteHistoryData();
  UnicodeString GetHistoryDataTableName();
  virtual void ActualizeActualDate();
  virtual TDateTime GetViewedDate();
  virtual void SetViewedDate(TDateTime AValue);
  void ActualizeHistoryFromField(const TZvBusinessFieldDescRecord& ADesc);
  void ActualizeHistoryFromFields();
  // The history fields take their values at the actual date; the object is
  // not marked updated by it.
  void ApplyHistoryAtActualDate();
  void SetFieldsFromDeletedLastHistory();
  // Writes the values as of a date: history fields get a dated entry,
  // other fields their value.
  void SetHistoryFieldValuesToDate(TDateTime ADate, TZvParameters* AParams) override;
  bool GetNeedDateOfChange() const { return fNeedDateOfChange; }

  // --- data protection (uBusObjDataProtection.cpp)
  // The logic, switched to the no-company behaviour while it has no engine.
  IRef<IZvDataProtectionLogic> GetDataProtectionLogic();
  bool IsProtected(const UnicodeString& AFieldName) override;
  UnicodeString DataProtectionDisplayText(const UnicodeString& AFieldName);
  UnicodeString DisplayText(const UnicodeString& AFieldName) override { return DataProtectionDisplayText(AFieldName); }
  UnicodeString DisplayName() override;
  void DataProtectionRefreshUnaccessible();
  void RefreshUnaccessible() override { DataProtectionRefreshUnaccessible(); }
  // Forgets the protected and unaccessible fields computed for the record
  // the object stood for (before it is loaded or made new).
  void ForgetRecordDataProtection();
  IRef<IZvDataProtectionFields> GetProtected() override;
  IRef<IZvDataProtectionFields> GetUnaccessible() override;
  IRef<IZvDataProtectionFields> GetClassProtected() override;
  void SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) override;
  void SetProtected(const IRef<IZvDataProtectionFields>& AValue) override;
  void SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) override;
  bool GetActive() override;
  void TurnOff() override;
  void TurnOn() override;
  void CallProcWithTurnOff(const UnicodeString& AIndexExpression, const std::function<void()>& AProc) override {
    DataProtectionCallProcWithTurnOff(AIndexExpression, AProc);
  }
  // AProc with the object's shield and those of the objects its expression
  // reaches through links turned off; each is restored afterwards, also
  // when AProc raises.
  void DataProtectionCallProcWithTurnOff(const UnicodeString& AIndexExpression, const std::function<void()>& AProc);
  void Fill(TZvParameters* AData) override {}
  virtual bool SupportsDataProtection() { return true; }
  virtual bool SupportsFreeDataProtection() { return false; }
  // The data subjects of a record found by the subject query: one "Subject"
  // per subject identifier read.
  void DataProtectionAccessSubject(TZvParameters* AParams, TZvParameters* AQueryParams);
  void FillValuesFromEnabledFields(TZvParameters* AParamsAll, TZvParameters* AParamsEnabled,
                                   TZvDataProtectionDisabledFieldsFillMode ADisabledFieldsFillMode) override;
  // The link fields an expression reaches ("A.B.C+D.E": A with the data
  // "B.C", and D).
  void DataProtectionGetObjectLinkFieldsFromExpression(const UnicodeString& AExpression,
                                                       const IRef<IZvStrings<UnicodeString>>& AList);
  void DataProtectionGetObjectLinkFields(const IRef<IZvStrings<UnicodeString>>& AList);
  void DataProtectionBOShieldDeactivate(const IRef<IZvStrings<UnicodeString>>& ANames,
                                        const IRef<IZvStrings<IRef<IZvDataProtectionBusinessObjectShield>>>& AShields,
                                        bool& ADeactivated);
  void DataProtectionRestoreBOShieldActive(
      const IRef<IZvStrings<IRef<IZvDataProtectionBusinessObjectShield>>>& AShields, bool ADeactivated);

  // --- revisions and cross-links (uBusObjRevisions.cpp)
  UnicodeString CreateRevision(const UnicodeString& ADescription, TZvParameters* AChangedValues) override;
  bool SupportsRevisions() override { return fClass->ClassSupportsRevisions(); }
  bool IsRevisionData();
  void GetRevisionsData(TZvRevisionsData* AData) override;
  void ChangeRevisionDescription(const UnicodeString& ARevisionID, const UnicodeString& ADescription) override;
  void RevisionDelete(const UnicodeString& ARevisionID) override;
  int32_t GetLastRevision() override;
  bool CanCompareFieldWithRevision(int32_t AFieldCode) override;
  void AddRevisionParameters(TZvParameters* AParams);
  UnicodeString GetLinkDescription(TObject* ASiteForm) override;
  void AddLinks(TStringList* AGroups, TStringList* AObjects, TObject* ASiteForm) override;
  // The local date of a new revision (tests set a clock).
  static void SetRevisionClock(std::function<TDateTime()> AClock);

  // --- persistence
  using TZvLoadValues = TEither<IRef<IEntityValues>, IRef<IRc<TZvParameters>>>;
  void LoadEntityValues(const UnicodeString& AObjId, const TZvLoadValues& AValues, bool AIsRefresh);
  void TransactionEnded(bool ACommitted) override;
  void TransactionFinished(bool ACommitted);
  // The end of a save or delete in the caller's transaction; ABefore is the
  // state the object had before the operation.
  void FinishInExplicitTransaction(TZvBusinessObjectStates ABefore);
  TZvParameters* GetOldFields() const { return fOldFields.get(); }
  TGUID GetGeneratorCLSID() override;
  // The class's own identifier here.
  TGUID GetExtraFieldsCLSID() override { return GetCOMCLSID(); }
  bool IsDifferentExtraFieldsCLSID() override;
  // Classes with collection fields answer these; the base fails its
  // assertion and answers false.
  bool IsCollectionLoaded(int32_t ACode) override;
  bool IsCollectionUpdated(int32_t ACode) override;

  // --- corrections, changes and dependencies
  void CorrectFields(TStrings* AList) override;
  // Called where user data are loaded and written; nothing here.
  virtual void CorrectUserData(TZvParameters* AUserData) {}
  virtual void CorrectRollUserData(int32_t AFieldCode, TZvParameter* AValue) {}
  TVec<int32_t> FieldDependsOn(int32_t AFldCode) override;
  void GetMultiChangeableFields(const IRef<IZvFieldsStructure>& AFields, bool ANormalFields,
                                bool AUserFields) override;
  bool GetHasUserFields() override { return SupportsUserFields(); }
  bool GetHasNormalMultiChangeableFields() override;
  bool GetHasUserMultiChangeableFields() override;
  TZvEditMethod GetFieldEditMethod(int32_t ACode, TStrings* AEnumeration) override;
  // --- the change list of a save and the data-change log
  void SaveChangesToParameters(TZvParameters* AParams, int32_t AOperation) override;
  bool SupportsDataChangesLogging() override { return fClass->SupportsDataChangesLogging(); }
  bool GetDoNotSaveChangesSeparately() override { return fDoNotSaveChangesSeparately; }
  void SetDoNotSaveChangesSeparately(bool AValue) override { fDoNotSaveChangesSeparately = AValue; }
  bool IsAnyOperationLogged() override;
  // The identity string of the object as a row of a collection (none
  // here), and the one kept with the originals.
  UnicodeString GetCollectionIdentityString() override { return UnicodeString(); }
  UnicodeString GetOldCollectionIdentityString() override { return fOldCollectionIdentityString; }
  void DisableDataChangesLogging() override { ++fDataChangesLoggingBlock; }
  void EnableDataChangesLogging() override { --fDataChangesLoggingBlock; }
  // Whether the session's settings log that kind of change for the class.
  bool IsOperationLogged(TZvBusinessObjectOperation AOperation);
  bool GetHasChangesLog() { return SupportsDataChangesLogging(); }
  // The steps of a logged save or delete: the change list is taken before
  // anything is written, the record saved after the object's own writes,
  // both in the object's transaction.
  void StartSaveChangesToLogObject(TZvBusinessObjectOperation AStatus);
  void CollectChangesToLogObject(TZvBusinessObjectOperation AStatus);
  void FinishSaveChangesToLogObject(TZvBusinessObjectOperation AStatus);
  void EndJointLogging();
  IRef<IZvDataChangesLog> GetLogObject() const { return fLogObject; }

  // --- validation steps and field checks
  bool InternalFieldValidate(TZvBusinessFieldDescRecord& ADesc);
  virtual bool InternalValidate(bool AValidateAll);
  // Refuses a record whose edit lock another session holds, or took over
  // since this object acquired it (with pessimistic locking on).
  virtual bool InternalValidateEditLock();

  // --- validation errors
  void AddValidateError(int32_t AFieldCode, const UnicodeString& AMessage) override;
  void AddValidateErrorFmt(int32_t AFieldCode, const UnicodeString& AMessage, TVarRecs AArgs) override;
  void AddValidateErrorStrings(const UnicodeString& APrefix, TStrings* AStrings) override;
  void AddValidateErrorString(const UnicodeString& AFieldName, const UnicodeString& AMessage) override;
  bool HasValidateErorrs() override;

 protected:
  // Overridable steps, in the order the object uses them.
  virtual bool IdentityOnNew() { return true; }
  // The next identifier of the class from the backend.
  virtual UnicodeString CreateOID();
  // Drops "ID" and "ObjVersion" (and the revision fields) from the kept
  // originals after a load.
  virtual void RemoveSystemFields();
  virtual void DoStateChanged() {}
  virtual void DoNotifyConnections(int32_t ACode) {}
  virtual void InitNewIdentity();
  virtual void AfterSave();
  virtual void AfterDelete();
  virtual void AfterDataChange();
  virtual void DoGetFieldValue(int32_t ACode, TZvParameter* AValue);
  virtual void DoSetFieldValue(int32_t ACode, TZvParameter* AValue);
  virtual bool HasOldValueRule() { return false; }
  virtual int32_t GetOldValueRule() { return 0; }
  virtual void HandleUnknownParameter(TZvParameter* AParam, bool AIgnoreDataProtection) {}
  virtual void AfterConnectToObjectSpace();
  // The protection logic takes the object space's engine (none when the
  // space keeps none) and is switched on or off for the company.
  void ConnectDataProtection();
  virtual void AfterInitialize() {}
  virtual void InitializeObjectData();
  virtual void ResetRevisionProperties();
  virtual void AssertCondition(bool ACondition);
  virtual int32_t GetCollectionSQLActionCode(int32_t ACode) { return -1; }
  virtual bool DoIsOwned() { return false; }
  virtual TGUID DoGetOwnerClassID() { return TGUID{}; }
  virtual UnicodeString DoGetMonikerName() { return UnicodeString(); }
  virtual bool DoGetFieldRollInfo(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask);
  virtual bool DoGetFieldRollForcedField(int32_t AFieldCode);
  virtual void DoFillRollInitParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams) {}
  virtual void DoCompleteRollValidateParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams,
                                            TZvValidate AValidate) {}
  virtual void DoAfterRollValidate(int32_t AFieldCode, bool AResult, TZvBOFieldRollParams& AParams,
                                   TZvValidate AValidate) {}
  virtual bool DoAllowDateValidate(int32_t AFieldCode) { return AFieldCode < 800000; }
  // The class's own modify rule (true here); updates follow it.
  virtual bool DoCanModifyField(int32_t AFieldCode) { return true; }
  virtual bool DoCanUpdateField(int32_t AFieldCode) { return DoCanModifyField(AFieldCode); }
  virtual bool DoCanShowField(int32_t AFieldCode) { return true; }
  // True, except for the date of change while a history field changed
  // without one (the error is reported once).
  virtual bool DoFieldValidate(int32_t AFieldCode);
  virtual bool GetUserFieldFlagDefinitions(TZvParameters* AFlags) { return false; }
  virtual IRef<IZvBusinessObject> DoLoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID);
  virtual void ExternalLoadCacheChanged() {}
  // The write rule of a field: 1531 when the field may not be changed
  // (no check while loading, replicating or inside BeginModifyFields).
  virtual void CheckCanModifyField(int32_t ACode);
  // Persistence steps (empty unless noted).
  virtual void OriginalValuesReset() {}
  virtual void AfterNewOrLoad() {}
  virtual bool DoCanQueryEntity() { return SupportsUserFields(); }
  virtual bool DirectSave(TZvParameters* AParams) { return false; }
  virtual void DoTransactionFinished(bool ACommitted) {}
  virtual void LoadChildren() {}
  virtual void BeforeSaveChildren() {}
  virtual void SaveChildren();
  virtual void DeleteChildren();
  virtual void BeforeLoad() {}
  virtual void BeforeSave() {}
  virtual void BeforeDelete();
  virtual void BeforeSaveBlock() {}
  virtual void SaveRelatedObjects() {}
  virtual void FinalizeSave();
  virtual bool DoDwarfValidate(int32_t ACode) { return true; }
  virtual void InternalDwarfSave(int32_t ACode);
  virtual void CheckDwarfCode(int32_t ACode);
  virtual int32_t GetDwarfActionCode(int32_t ACode);
  virtual void FillDwarfParams(int32_t ACode, TZvParameters* AParams) {}
  virtual bool DoNeedSave() { return FState != 0; }
  virtual bool DoNeedValidate();
  // Validation steps (true unless noted).
  // The server time is read again in each run.
  virtual void DoBeforeValidate() { fInternalValidateServerDateTime = 0; }
  virtual bool DoAfterValidate(bool AResult) { return AResult; }
  virtual TVec<TOp<bool>> GetValidateOps() { return TVec<TOp<bool>>(); }
  // Every validated collection is validated; a class answering false
  // limits that to a collection already loaded.
  virtual bool NeedValidateCollection(int32_t ACode) { return true; }
  virtual bool NeedValidateChars(int32_t ACode) { return true; }
  virtual void DoBeforeSoftValidate() {}
  virtual void DoSoftValidate() {}
  virtual void DoAfterSoftValidate() {}
  virtual void DoBeforeSoftDelete() {}
  virtual void DoSoftDelete() {}
  virtual void DoAfterSoftDelete() {}
  virtual bool CanSoftDeleteCollection(int32_t ACode) { return true; }
  virtual void DoBeforeCanDelete() {}
  virtual bool DoCanDelete() { return true; }
  virtual void DoAfterCanDelete(bool AResult) {}
  virtual bool CanDeleteOwnedCollection(int32_t ACode) { return true; }
  virtual bool IsSystemRecordProtected() { return false; }
  // The check of a history field's dated entries that differ from AValue
  // (RollValidate with AUseRollValidate, else FieldValidate), each at its
  // date; without history data every field passes.
  virtual bool ValidateFieldHistory(int32_t AFieldCode, bool AUseRollValidate, TZvParameter* AValue);
  virtual UnicodeString DoGetUserDataTableName() { return u"USERDATA"; }
  virtual UnicodeString DoGetHistoryDataTableName() { return u"HISTORYDATA"; }
  // Called after a user-defined field or its history changed.
  virtual void UserFieldHistoryChanged(int32_t AFieldCode) {}
  // Revision steps: the values of a new revision record, the owned
  // objects' and collections' own revisions.
  virtual void BeforeInsertRevision(TZvParameters* AValues) {}
  virtual bool DoCanCreateRevisionForOwnedObject(const IRef<IZvBusinessObject>& AObject);
  virtual bool DoCanCreateRevisionForOwnedCollection(int32_t AFieldCode) { return true; }
  virtual UnicodeString DoGetLinkDescription(TObject* ASiteForm) { return UnicodeString(); }
  // The class's revision statements (none here).
  virtual int32_t GetLastRevisionActionCode() { return -1; }
  virtual int32_t GetRevisionsDataActionCode() { return -1; }
  virtual int32_t ChangeRevisionDescriptionActionCode() { return -1; }
  virtual int32_t RevisionDeleteActionCode() { return -1; }
  // Correction steps (nothing here) and the class's own dependencies.
  virtual void DoFieldCorrect(int32_t AFieldCode) {}
  virtual void DoCorrect() {}
  virtual void DoBeforeCorrect() {}
  virtual void DoAfterCorrect() {}
  virtual TVec<int32_t> FieldDependsOnInternal(int32_t AFldCode) { return TVec<int32_t>(); }
  // Copy steps: the values about to be written by an assignment, the match
  // of an owned collection's rows, the copy itself, the initial values and
  // the end of an assignment.
  virtual void DoBeforeAssignValues(TZvParameters* AValues, const IRef<IZvBusinessObject>& ASource) {}
  virtual void AssignCollection(const IRef<IZvBusinessObject>& ASource, int32_t ACode);
  virtual void DoAssign(const IRef<IZvBusinessObject>& ASource);
  virtual void DoPrefill();
  virtual void DoAfterAssign(TZvBusinessObjectInternalState AState) {}
  // The defaults of the user-defined fields.
  void DoPrefillUserFields();
  // The extensions that follow the object into an owned object or row,
  // unless that one has such an extension already.
  void PropagateExtensionsTo(const IRef<IZvBusinessObject>& ATarget);
  // The class's default dynamic source (none here); GetDefaultDynSourceID
  // offers it to the script first.
  virtual TGUID DoGetDefaultDynSourceID() { return TGUID{}; }
  // The parameters of a collection field's load action (none here).
  virtual void FillCollectionLoadParams(int32_t AFieldCode, TZvParameters* AParams) {}
  // A revision field's value taken from a parameter named like it.
  virtual bool SetRevisionFieldValue(TZvParameter* AParam);

  [[noreturn]] void RaiseUnknownField(const UnicodeString& AText);
  // The extensions that take part in field access, in list order.
  std::vector<IRef<IZvBOStructureExtension>> StructureExtensions();

 private:
  void SelfHook(const char16_t* AHookName);
  // Opens an object or class action with AParams, executes it and hands
  // each row to ARow until it answers false; whether a row came.
  bool ReadAction(bool AObjectAction, int32_t AAction, TZvParameters* AParams,
                  const std::function<bool(TZvCustomRowBuffer&)>& ARow);
  bool LoggingChanges();
  // The kept original of a field (the user-field originals for user
  // fields); nil when there is none.
  TZvParameter* OriginalParam(const TZvBusinessFieldDescRecord& ADesc) const;
  bool CachedSelfHook(bool (IZvBusinessObjectHasScriptCache::*AQuery)(const IRef<IZvBusinessObjectHasScript>&),
                      const char16_t* AHookName);
  void InternalNew(int32_t AKind, const UnicodeString& AOID);
  TZvParameters* OldFields();
  IRef<IEntityValues> ReadEntity(const UnicodeString& AOID);
  UnicodeString LoadDataKey(const UnicodeString& AOID) const;
  void LoadValuesInto(const UnicodeString& AObjId, const TZvLoadValues& AValues, bool AIsRefresh);
  void DoBeforeDataChange();
  void ForgetUserFieldValues();
  // The user-defined values as a save found them, given back when the save
  // does not commit (its writes of them are rolled back with it).
  void KeepUserFieldsOfSave();
  void RestoreUserFieldsOfSave();
  IRef<IZvObjectSpaceInternalServices> TransactionServices();
  void CheckExplicitTransaction();
  void RunInTransaction(const std::function<void()>& ASteps);
  [[noreturn]] void RaiseChangedByAnotherUser(const std::exception& E);
  void InternalSave();
  // After a failed save or delete: true when the object keeps its values (not invalid).
  bool KeepsValuesAfterFailedWrite(const std::exception& E) const;
  void WriteEntity(TZvParameters* AParams);
  void RunAddingErrors(const std::function<void()>& AStep);
  void DoBeforeSaveBlock();
  void GetCreatedCorrectedUserAndDate();
  void DoBeforeSave();
  void DoSaveChildren();
  void DoSaveRelatedObjects();
  void DoFinalizeSave();
  void DoBeforeLoad();
  void DoLoadChildren();
  void DoBeforeDelete();
  void DoDeleteChildren();
  IRef<IZvBusinessObject> WalkDottedField(
      UnicodeString& AFieldName, const char16_t* AScope,
      const std::function<IRef<IZvBusinessObject>(int32_t, PZvBusinessFieldDescRecord)>& ANext);
  // The answer of a post hook asked only when the step said false.
  bool FalsePostHook(const char16_t* AHookName);
  // The fixed fields whose kinds hold both, in structure order.
  std::vector<PZvBusinessFieldDescRecord> FieldsOfKinds(TZvBusinessFieldKind A, TZvBusinessFieldKind B);
  bool InternalRunValidate(bool AValidateAll);
  void AfterValidateStep(bool AResult);
  bool ValidateOps();
  bool ValidateFields(const IRef<IZvBOFieldsStructure>& AStructure, bool AValidateAll);
  IRef<IZvBusinessObject> BoundLinkedObject(int32_t ACode);
  // Each validated link holding its object in memory: ACheck of the object,
  // and its lines and records added when that fails.
  bool CheckLinkedObjects(const std::function<bool(IZvBusinessObject&)>& ACheck, bool AStopAtFirst);
  bool ValidateObjects(bool AValidateAll);
  bool RevalidateAllRows();
  void SoftValidateCollections();
  bool ValidateCollections(bool AValidateAll);
  bool CheckFloatField(const TZvBusinessFieldDescRecord& ADesc);
  bool CheckIntegerField(const TZvBusinessFieldDescRecord& ADesc);
  bool CheckStringField(const TZvBusinessFieldDescRecord& ADesc);
  bool CheckCodePage(const TZvBusinessFieldDescRecord& ADesc);
  bool CheckRequiredUserField(const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString GetFieldValueAsText(const TZvBusinessFieldDescRecord& ADesc);
  void GetStructureObjects();
  void CreateNullStructureObjects();
  void UserFieldGet(int32_t ACode, TZvParameter* AValue);
  void CopyUserFieldsToOriginals();
  UnicodeString HookedTableName(const UnicodeString& AName, const char16_t* AHook);
  // The company cache the object space serves as, nil when none.
  IRef<IZvCompanyCache> CompanyCache();
  void DirectSaveStatement(TZvParameters* AValues);
  TZvParameter* FindHistoryEntry(TZvParameter* AEntries, TDateTime ADate);
  void InitHistoryData();
  void RegisterDateOfChangeField();
  void SetFieldHistoryValueAtDate(int32_t ACode, TDateTime ADate, TZvParameter* AValue);
  bool FieldHistoryList(int32_t AFieldCode, TZvParameters* AHistory, bool AWithDeleted);
  IRef<IZvPersistAction> RevisionAction(int32_t ACode);
  void RunRevisionStatement(int32_t ACode, const std::function<void(TZvInputRowBuffer&)>& AInputs);
  void CreateRevisionsForOwnedObjects(const UnicodeString& ARevisionID, TZvParameters* AValues);
  void CreateRevisionsForOwnedCollections(const UnicodeString& ARevisionID);
  bool CanCreateRevisionForOwnedObject(const IRef<IZvBusinessObject>& AObject);
  bool CanCreateRevisionForOwnedCollection(int32_t AFieldCode);
  TZvBusinessFieldDescRecord GetOwnerFieldDesc(const IRef<IZvBusinessObject>& AObject);
  void UserFieldSet(int32_t ACode, TZvParameter* AValue);
  bool HookCache(bool (IZvBusinessObjectHasScriptCache::*AQuery)(const IRef<IZvBusinessObjectHasScript>&));
  IRef<IZvBusinessObjectHasScript> SelfHasScript();
  IRef<IInterface> NewMonikerFrom(bool AOwned, int32_t AMonID, const TGUID& ACLSID, bool ACached,
                                  const UnicodeString& AName, bool AEx);
  void DottedValueRec(TZvParameter* AValue, bool AWrite, bool AIgnoreDataProtection);
  void RaiseProtected(bool AWrite, const UnicodeString& AField, const UnicodeString& ATypeName,
                      const UnicodeString& AOID);

  const TZvBusinessObjectClass* fClass;
  int64_t _CalcNewID = 0;
  std::unique_ptr<TInterfaceList> fExtensions;
  IRef<IZvObjectSpaceClassServices> fClassServices;
  IRef<IZvBusinessClass> FCommonClass;
  TZvBusinessObjectStates FState = 0;
  TZvBusinessObjectInternalStates FInternalState = 0;
  UnicodeString FOID;
  int32_t FVersion = 0;
  IRef<IZvBOFieldsStructure> fFStructure;
  IRef<IZvBOFieldsStructure> fFUDFStructure;
  IRef<IZvKeysStructure> fKStructure;
  IRef<IZvKeysStructure> fKUDFStructure;
  TZvConnectionPoint* FEvents = nullptr;  // owned by the container
  bool FInternalUpdate = false;
  int32_t FUpdateCount = 0;
  bool FExplicitTransaction = false;
  std::unique_ptr<TInterfaceList> fManagedMonikers;
  bool fValidated = false;
  bool fIsCorrected = false;
  bool fFakeAssign = false;
  bool fSoftValidated = false;
  bool fDisableInvalidate = false;
  bool fUserFieldValuesLoaded = false;
  std::unique_ptr<TZvParameters> fUserFieldValues;
  std::unique_ptr<TZvParameters> fUserFieldsOfSave;
  bool fUserFieldsOfSaveLoaded = false;
  std::unique_ptr<TZvParameters> fExtraFieldValues;
  std::unique_ptr<TZvParameters> fHistoryFieldValues;
  bool fHistoryFieldValuesLoaded = false;
  bool fNeedDateOfChange = false;
  TDateTime fActualDate = 0;
  TDateTime fDateOfChange = 0;
  bool fImportingMode = false;
  IRef<IZvBusinessClassCache> fBusinessClasses;
  bool fInCanDelete = false;
  bool fInDelete = false;
  bool fNoCheckUserForcedFields = false;
  int32_t fModifyFieldsCounter = 0;
  IRef<IZvBusinessMoniker> fRevided_ID;
  UnicodeString fRevisionDescription;
  TDateTime fRevisionDate = 0;
  IRef<IZvBusinessMoniker> fRevisionAuthor_ID;
  int32_t fRevision = 2147483647;
  // The owner holding this object through a moniker: a weak reference,
  // nil once the owner is gone.
  std::shared_ptr<TZvCustomBusinessObject*> fUpMonikerClient;
  std::shared_ptr<TZvCustomBusinessObject*> fSelfWeak;
  UnicodeString fUpMonikerName;
  int32_t fDataChangesLoggingBlock = 0;
  bool fSecurityObjectsValidationDisabled = false;
  bool fDisableBOAnsiStringValidation = false;
  IRef<IZvScriptingEngine> fScriptingEngine;
  UnicodeString fPackedClsid;
  bool fDoInvalidate = false;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerAsked = false;
  TDateTime fInternalValidateServerDateTime = 0;
  IRef<IZvDataProtectionLogic> fDataProtection;
  std::map<int32_t, IRef<IZvBusinessMoniker>> fUserFieldMOnikers;
  bool fForcedFillUserData = false;
  IRef<IZvBusinessObjectHasScriptCache> fHasScriptCache;
  UnicodeString fBoTag;
  TMaybe<bool> fObjectHasHistory;
  std::map<UnicodeString, std::unique_ptr<TZvParameter>> fAPIMetaData;
  bool fReleasingMonikers = false;
  IInterface* fController = nullptr;  // not counted
  std::unique_ptr<TZvBusinessObjectOLEView> fOLEView;
  std::unique_ptr<TZvBusinessObjectExtensionView> fExtensionView;
  std::unique_ptr<TZvBusinessObjectCache> fBusinessObjectLoadCache;
  IRef<IZvBusinessObjectLoadCache> fExternalLoadCache;
  std::unique_ptr<TStrings> fValidateErrors;
  std::unique_ptr<TZvParameters> fOldFields;
  std::unique_ptr<TZvParameters> fOldUserFields;
  UnicodeString fOldCollectionIdentityString;
  IRef<IZvDataChangesLog> fLogObject;
  bool fDoNotSaveChangesSeparately = false;
  bool fMarkedAsInvalid = false;
  UnicodeString fMarkedAsInvalidMsg;
  std::vector<TValidationRec> fValidations;
  std::unique_ptr<TZvBusinessObjectEditLock> fEditLock;
  TGUID fInternalLockInfoGUID{};
  // The lock client of the object space's session, made on first use.
  TZvBusinessObjectEditLock& EditLock();
};

// The host's business class of that identifier as the interface the
// object calls (its user-data, history, translation classes); 1553 when
// the object space supplies none.
[[noreturn]] void ZvRaiseNoHostClass(const TGUID& ACLSID);
template <class I>
IRef<I> ZvHostBusinessClass(const IRef<IZvBusinessClassCache>& ACache, const TGUID& ACLSID) {
  IRef<IZvBusinessClass> c = ACache ? ACache->GetBusinessClass(ACLSID) : nullptr;
  IRef<I> r = c ? ZvQueryInterface<I>(IRef<IInterface>(c)) : nullptr;
  if (!r) ZvRaiseNoHostClass(ACLSID);
  return r;
}

// One row of the base object's script-hook catalogue; Params is nil for a
// hook without parameters of its own.
struct TZvBusinessObjectHookRow {
  const char16_t* Name;
  const char16_t* Params;
  const char16_t* Description;
  const char16_t* Example;
};
// The rows in registration order, and the head shown for a row.
std::span<const TZvBusinessObjectHookRow> ZvBusinessObjectHookRows();
UnicodeString ZvBusinessObjectHookHead(const TZvBusinessObjectHookRow& ARow);

// The names of the kinds of new objects, by kind (0 New, 1 NewWithIdentity,
// 2 NewWithoutIdentity).
extern const char16_t* const ZvNewKindNames[3];

// The names of the internal states ("osLoading" .. "osCanDeleting").
extern const char16_t* const ZvBusinessObjectInternalStateNames[7];
// The names of the set's members in ordinal order, one blank between.
UnicodeString ZvInternalStatesText(TZvBusinessObjectInternalStates AStates);

// The unit's service registry ("BusinessClasses", "DataProtection",
// "BusinessObjectHasScriptCache").
IRef<IZvSimpleIOC> ZvBusinessObjectServices();

// A free evaluator of the calling thread's pool (a new one when all are
// in use); the pool owns it. Nil while no evaluator factory is registered.
TZvKeyValueEvaluator* ZvGetKeyValueEvaluator();
void ZvAddValidateError(const IRef<IInterface>& AObject, const UnicodeString& AMessage, int32_t AFieldCode);
void ZvAddValidateErrorStrings(const UnicodeString& APrefix, const IRef<IZvBusinessObject>& ASource,
                               const IRef<IInterface>& ATarget);
bool ZvParamHasDefaultValue(const TZvParameter* AParam);
bool ZvIsCountField(const UnicodeString& AName);
// What a lifecycle operation raises in place of what it caught: a new
// EAbort, or ZvError.Convert of the exception.
std::exception_ptr ConvertException(const std::exception& E);
// The rollback after a failed step. The step's failure is what the user
// must read: a rollback that fails as well (the database may have ended the
// transaction on its own, as SQLite does when a trigger raises ROLLBACK)
// goes to the error log instead of replacing it.
void ZvRollBackKeepingFailure(const std::function<void()>& ARollBack);
// Temporary identifiers start again from 1 (tests).
void ZvResetTemporaryIdentifiersForTesting();
// Frees the calling thread's objects of the unit.
void uBusObjFinalizeThread();
// Forgets the calling thread's list of document classes.
void ZvFreeThreadDocumentClasses();

void uBusObjInitialization();
void uBusObjFinalization();
