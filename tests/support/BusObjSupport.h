// Test business classes over the base business object, a fake scripting
// engine and monikers bound to objects:
// - TTestFirm ("Firma"): Name, Code (code 5, "Kód"), Amount ("Částka"),
//   Datum, Note (memo), Blob, a link Firm_ID and owned Rows of TTestRow;
//   values in a buffer, writes compare, CheckCanModifyField, store and
//   SetUpdated;
// - TTestRow: a row with Code, Name and a position (IZvDataRow);
// - TTestEngine: the scripts define the hooks listed in Hooks; every call
//   is recorded; Run1 hands the arguments to WriteBack;
// - TBoundMoniker and TTestCollection: rows and references in memory;
// - TTestMonikerMaker: the moniker factory's owned monikers, recording
//   release and owner clearing.
#pragma once

#include <map>
#include <set>

#include "BusinessObjectStubs.h"
#include "ObjectSpaceFixture.h"
#include "uBusObj.h"
#include "uError.h"
#include "uBusinessStructure.h"

inline constexpr TGUID kTestFirmClass{0xB0B0F1F1, 0x1, 0x1, {1, 1, 1, 1, 1, 1, 1, 3}};
inline constexpr TGUID kTestRowClass{0xB0B0F2F2, 0x2, 0x2, {2, 2, 2, 2, 2, 2, 2, 3}};

// Registers one field of a class's structure.
void ZvTestRegisterField(const TZvBusinessObjectClass& C, const TGUID& AClassID, const char16_t* AName, int32_t ACode,
                         TZvDataType AType, int32_t ASize, TZvBusinessFieldKinds AKind = ZvFieldKinds({fkPersistent}),
                         const char16_t* ACaption = u"", TGUID ALinked = TGUID{}, int32_t APrecision = 0);

class TTestFirmClass : public TZvBusinessObjectClass {
 public:
  TTestFirmClass() : TZvBusinessObjectClass(u"TTestFirm", u"Firma") {}
  void RegisterStructure(const TGUID& AClassID) const override;
  bool ClassSupportsRevisions() const override { return Revisions; }
  bool Revisions = false;
};

class TTestRowClass : public TZvBusinessObjectClass {
 public:
  TTestRowClass() : TZvBusinessObjectClass(u"TTestRow", u"Řádek") {}
  void RegisterStructure(const TGUID& AClassID) const override;
};

// A business class keeping its own fields in a buffer of parameters.
class TTestBufferObject : public TZvCustomBusinessObject {
 public:
  using TZvCustomBusinessObject::TZvCustomBusinessObject;
  // Own codes answer from the buffer.
  std::set<int32_t> Own;
  std::map<int32_t, std::unique_ptr<TZvParameter>> Values;
  std::set<int32_t> Protected;  // CheckCanModifyField refuses these
  std::map<int32_t, IRef<IZvBusinessMoniker>> Links;
  std::map<int32_t, IRef<IZvBusinessMonikerCollection>> Collections;
  std::vector<UnicodeString> Unknown;
  int Writes = 0;
  int StateChanges = 0;

  void SetStateForTest(TZvBusinessObjectStates AState) { SetState(AState); }
  void SetOIDForTest(const UnicodeString&) {}

 protected:
  void DoGetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  void DoSetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  void CheckCanModifyField(int32_t ACode) override;
  void HandleUnknownParameter(TZvParameter* AParam, bool) override { Unknown.push_back(AParam->Name()); }
  void DoStateChanged() override { ++StateChanges; }

 public:
  IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) override;
  IRef<IZvBusinessMonikerCollection> ResolveCollectionReference(int32_t ACode) override;
};

class TTestFirm : public TTestBufferObject {
 public:
  static const TTestFirmClass& TheClass();
  explicit TTestFirm(IRef<IZvApplicationContext> AContext = nullptr);
  // A descendant's own class descriptor (derived from the firm's).
  TTestFirm(IRef<IZvApplicationContext> AContext, const TTestFirmClass& AClass);
  UnicodeString GetDisplayName() override;
  // With LoadLog set, loading only takes the identifier (GetOID answers it),
  // names the firm "Firma <oid>" and logs "#<Number> Load <oid>"; without,
  // it loads from the object space.
  void Load(const UnicodeString& AOID, const TZvParameters* AData) override;
  UnicodeString GetOID() override { return LoadedOID.empty() ? TTestBufferObject::GetOID() : LoadedOID; }
  // With ProtectName, reading Name without ignoring protection raises
  // EDataProtection.
  void GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden, bool AIgnoreDataProtection) override;
  bool ProtectName = false;
  UnicodeString LoadedOID;
  TTestCallLog LoadLog;
  int Number = 0;
};

// A firm defining three flags of its user fields: "Zeta", "Alfa", "Beta".
class TTestFlaggedFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;

 protected:
  bool GetUserFieldFlagDefinitions(TZvParameters* AFlags) override;
};

// A firm that may be hidden from the user's lists (hidden until told not).
class TTestHidingFirm : public TTestFirm, public virtual IZvHiddenObject {
 public:
  using TTestFirm::TTestFirm;
  bool GetHidden() override { return Hidden; }
  bool Hidden = true;
};

class TTestRow : public TTestBufferObject, public virtual IZvDataRow {
 public:
  static const TTestRowClass& TheClass();
  explicit TTestRow(IRef<IZvApplicationContext> AContext = nullptr);
  HRESULT ObjQueryInterface(const TGUID& iid, void** obj) override;
  int32_t GetPosition() override { return Position; }
  int32_t GetPositionInterval() override { return 1; }
  void SetPosition(int32_t AValue) override { Position = AValue; }
  int32_t GetHighestPosition() override { return Position; }
  TFuncRef<IRef<IZvBusinessMoniker>, bool> DecisionIgnoreRowPositionFunc() override { return nullptr; }
  IRef<IZvBusinessMoniker> GetHeader() override { return nullptr; }
  int32_t Position = 0;
};

// Row and link monikers bound to an object (or null).
class TBoundMoniker : public TZvBusinessMonikerStub, public virtual IZvBusinessMonikerInternalServices {
 public:
  TBoundMoniker(TGUID ACLSID, IRef<IZvBusinessObject> AObject) : CLSID(ACLSID), Object(std::move(AObject)) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  IRef<IZvBusinessObject> GetBusinessObject() override { return Object; }
  bool GetBinded() override { return static_cast<bool>(Object); }
  IRef<IEntityValues> GetEntityValues() override { return nullptr; }
  UnicodeString GetDisplayName() override { return Object ? Object->GetDisplayName() : UnicodeString(); }
  bool GetIsNull() override { return !Object && (OID.empty() || OID == u"0000000000"); }
  UnicodeString GetOID() override { return Object ? Object->GetOID() : OID; }
  TGUID GetCLSID() override { return CLSID; }
  void ConnectToObjectSpace(const IRef<IInterface>&) override {}
  void Unbind() override { ++Unbinds; }
  void BindToObject(const IRef<IZvBusinessObject>& AObject, bool) override { Object = AObject; }
  void BindToIdentity(const UnicodeString& AOID) override {
    Object = nullptr;
    OID = AOID;
  }
  void BindToMoniker(const IRef<IZvBusinessMoniker>&) override {}
  void BindToOwnedMoniker(const IRef<IZvBusinessMoniker>&) override {}
  void BindToInstance(TZvCOMObject*) override {}
  TGUID CLSID;
  IRef<IZvBusinessObject> Object;
  UnicodeString OID;
  int Unbinds = 0;
};

class TTestCollection : public TInterfacedObject, public virtual IZvBusinessMonikerCollection {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  std::vector<IRef<TBoundMoniker>> Rows;
  int32_t GetCount() override { return static_cast<int32_t>(Rows.size()); }
  IRef<IZvBusinessMoniker> GetBusinessMoniker(int32_t AIndex) override {
    return AIndex >= 0 && AIndex < GetCount() ? IRef<IZvBusinessMoniker>(Rows[AIndex]) : nullptr;
  }
  IRef<IZvBusinessObject> GetBusinessObject(int32_t AIndex) override { return Rows.at(AIndex)->Object; }
  bool GetBinded(int32_t AIndex) override { return Rows.at(AIndex)->GetBinded(); }
  int32_t GetLastSender() override { return LastSender; }
  // The bound rows validated in order; the first failing one reports its
  // index, lines and records.
  bool ValidateAll(bool AValidateAll, TStrings* AErrors, int32_t& AErrorIndex,
                   TVec<TValidationRec>& AValidations) override;
  int32_t LastSender = -1;
  // Everything else is not needed by the business object's paths.
#define OLVAR_NI(sig) \
  sig override { throw ENotImplemented(u"collection"); }
  OLVAR_NI(IRef<IZvBusinessMonikerEnumerator> GetEnumerator(const TZvBusinessMonikerFilter&))
  OLVAR_NI(bool GetConnected())
  OLVAR_NI(IRef<IZvObjectSpace> GetObjectSpace())
  OLVAR_NI(void ConnectToObjectSpace(const IRef<IInterface>&))
  OLVAR_NI(TGUID GetCLSID())
  OLVAR_NI(void Unbind(int32_t))
  OLVAR_NI(void UnbindAll())
  OLVAR_NI(void Save(int32_t))
  OLVAR_NI(void SaveAll())
  OLVAR_NI(void DeleteAll())
  OLVAR_NI(void MarkForDeleteAll())
  OLVAR_NI(int32_t GetCountOfNotDeleted())
  OLVAR_NI(bool GetExistsNotDeleted())
  OLVAR_NI(int32_t AddOID(const UnicodeString&))
  OLVAR_NI(int32_t AddObject(const IRef<IZvBusinessObject>&))
  OLVAR_NI(int32_t AddMoniker(const IRef<IZvBusinessMoniker>&))
  OLVAR_NI(IRef<IZvBusinessObject> AddNewObject())
  OLVAR_NI(IRef<IZvBusinessObject> AddNewObjectWithoutIdentity())
  OLVAR_NI(int32_t AddRecord(const TZvCustomRowBuffer*))
  OLVAR_NI(int32_t AddEntityValues(const IRef<IEntityValues>&))
  OLVAR_NI(int32_t AddParams(const TZvParameters*))
  OLVAR_NI(int32_t AddInstance(TZvCOMObject*))
  OLVAR_NI(int32_t IndexOfOID(const UnicodeString&))
  OLVAR_NI(int32_t IndexOfObject(const IRef<IZvBusinessObject>&))
  OLVAR_NI(int32_t IndexOfMoniker(const IRef<IZvBusinessMoniker>&))
  OLVAR_NI(void Remove(int32_t))
  OLVAR_NI(void RemoveAll())
  OLVAR_NI(IRef<IZvBusinessObject> GetBusinessObjectByOID(const UnicodeString&))
  OLVAR_NI(IRef<IZvBusinessMoniker> GetFirstBusinessMoniker())
  OLVAR_NI(IRef<IZvBusinessMoniker> GetLastBusinessMoniker())
  OLVAR_NI(IRef<IZvBusinessObject> GetFirstBusinessObject())
  OLVAR_NI(IRef<IZvBusinessObject> GetLastBusinessObject())
  OLVAR_NI(void Clear())
  OLVAR_NI(void SetKeysDefinition(const IRef<IZvKeysDefinition>&))
  OLVAR_NI(IRef<IZvKeysDefinition> GetKeysDefinition())
  OLVAR_NI(bool GetHasAnyNotDeletedRow())
  OLVAR_NI(void DisableUnique())
  OLVAR_NI(void FillBusinesObjectList(const IRef<IZvInterfaceList>&))
  OLVAR_NI(void FillBusinesObjectListByPosition(TInterfaceList*, bool))
  OLVAR_NI(void FillBusinesMonikerListByKey(const UnicodeString&, TInterfaceList*, bool))
  OLVAR_NI(IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinesMonikerList(bool))
  OLVAR_NI(IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(bool))
  OLVAR_NI(IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(const UnicodeString&, bool))
  OLVAR_NI(IRef<IZvList<IRef<IZvDataRow>>> GetBusinesObjectListByPosition(bool))
  OLVAR_NI(IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinessMonikerListByPosition(bool))
  OLVAR_NI(IRef<IZvDataRow> GetFirstPositionedRow(bool))
  OLVAR_NI(UnicodeString GetOID(int32_t))
  OLVAR_NI(bool GetIsNull(int32_t))
  OLVAR_NI(UnicodeString GetDisplayName(int32_t))
  OLVAR_NI(TMaybe<IRef<IEntityQuery>> GetEntityQuery())
  OLVAR_NI(void SetEntityQuery(const TMaybe<IRef<IEntityQuery>>&))
  OLVAR_NI(bool IsChange())
  OLVAR_NI(bool IsAnyBinded())
#undef OLVAR_NI
};

// The owned monikers the moniker factory makes: they record their
// release and the clearing of their owner into one shared log.
class TOwnedTestMoniker : public TBoundMoniker,
                          public virtual IZvBusinessMonikerRelease,
                          public virtual IZvOwnedBusinessMoniker {
 public:
  TOwnedTestMoniker(TGUID ACLSID, UnicodeString AName, TTestCallLog ALog)
      : TBoundMoniker(ACLSID, nullptr), Name(std::move(AName)), Log(std::move(ALog)) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Release() override { Log->push_back(u"release " + Name); }
  void SetOwner(TZvCOMObject* AOwner) override { Log->push_back(AOwner ? u"owner " + Name : u"clear " + Name); }
  UnicodeString Name;
  TTestCallLog Log;
};

class TTestMonikerMaker : public TTestMonikerFactory {
 public:
  IRef<IZvBusinessMoniker> CreateMoniker(TZvCOMObject* AOwner, int32_t AMonID, const TGUID& ACLSID, bool ACached,
                                         const UnicodeString& AName) override;
  IRef<IInterface> CreateMonikerEx(TZvCOMObject* AOwner, int32_t AMonID, const TGUID& ACLSID, bool ACached,
                                   const UnicodeString& AName) override {
    return IRef<IInterface>(CreateMoniker(AOwner, AMonID, ACLSID, ACached, AName));
  }
  TTestCallLog Log = std::make_shared<std::vector<UnicodeString>>();
  int Made = 0;
};

// AStep raises a ZvError of that code and message (and severity, unless
// -1 is given).
template <class F>
void ZvTestExpectError(F&& AStep, int32_t ACode, const UnicodeString& AMessage, int ASeverity = -1) {
  try {
    AStep();
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), ACode);
    EXPECT_EQ(UnicodeString(e.Message()), AMessage);
    if (ASeverity >= 0) {
      EXPECT_EQ(static_cast<int>(e.Severity()), ASeverity);
    }
  }
}

// A sink of an object's change notifications: the codes in order; it may
// raise or act on each.
class TTestChangeSink : public TInterfacedObject, public virtual IZvBusinessObjectEvents {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvBusinessObjectEvents>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  void Changed(int32_t ACode) override {
    Codes.push_back(ACode);
    if (OnChange) OnChange(ACode);
    if (Raise) throw Exception(u"sink");
  }
  std::vector<int32_t> Codes;
  bool Raise = false;
  std::function<void(int32_t)> OnChange;
};

// A new sink advised on the object's change notifications.
inline IRef<TTestChangeSink> ZvTestAdvise(TZvCustomBusinessObject& O) {
  IRef<TTestChangeSink> s = MakeObj<TTestChangeSink>();
  IRef<IZvConnectionPoint> cp;
  O.Connections()->FindConnectionPoint(IZvBusinessObjectEvents::IID, cp);
  int32_t cookie = 0;
  cp->Advise(IRef<IInterface>(static_cast<IZvBusinessObjectEvents*>(s.get())), cookie);
  return s;
}

class TTestEngine : public TInterfacedObject, public virtual IZvScriptingEngine {
 public:
  std::set<UnicodeString> Hooks;
  std::vector<UnicodeString> Calls;  // "has <hook>", "run <hook>", "run1 <hook>"
  std::vector<Variant> Args;         // the arrays the runs got
  std::function<void(const UnicodeString&, Variant&)> WriteBack;
  std::function<void(const UnicodeString&)> OnRun;
  // Off, the engine only answers (benchmarks ask it millions of times).
  bool Record = true;
  bool IsAvailableScript(TZvScriptKind, const UnicodeString&) override { return true; }
  Variant Run(TZvScriptKind, const UnicodeString&, const UnicodeString& AHook, Variant& AParams) override {
    if (Record) {
      Calls.push_back(u"run " + AHook);
      Args.push_back(AParams);
    }
    if (OnRun) OnRun(AHook);
    return Variant();
  }
  Variant Run1(TZvScriptKind, const UnicodeString&, const UnicodeString& AHook, Variant& AParams) override {
    if (Record) Calls.push_back(u"run1 " + AHook);
    if (WriteBack) WriteBack(AHook, AParams);
    return Variant();
  }
  bool HasScript(TZvScriptKind, const UnicodeString&, const UnicodeString& AHook) override {
    if (Record) Calls.push_back(u"has " + AHook);
    return Hooks.count(AHook) > 0;
  }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs) override {
    return CFxScriptPackagesFunc::CreateScriptingArgs(AArgs);
  }
  void ClearCache(TZvScriptKind) override {}
  UnicodeString ScriptSignature(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return {}; }
  IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds, std::function<bool(const TScriptFunction&)>) override {
    return nullptr;
  }
  std::vector<UnicodeString> Runs() const {
    std::vector<UnicodeString> r;
    for (const UnicodeString& c : Calls)
      if (c.rfind(u"run", 0) == 0) r.push_back(c);
    return r;
  }
};

// A profiler extension whose business-object profiler records.
struct TTestBOProfilerACe : public TTestProfilerACe {
  IRef<IZvProfiler> GetBOProfiler() override { return BO; }
  IRef<TTestProfiler> BO = MakeObj<TTestProfiler>();
};

class TTestScriptCentral : public TTestCentralCache {
 public:
  IRef<IZvScriptingEngine> GetScriptEngine() override { return Engine; }
  IRef<TTestEngine> Engine = MakeObj<TTestEngine>();
};

// The table FIRMA holding one firm ("0000000107", version 3, "Firma A",
// code "A", amount 0, an empty note) and the firm class's load, insert,
// update and delete commands over it.
void ZvTestDefineFirmTable(TTestSQLSession& ASQL);

// The host's classes of user data, history data, language translations
// and user parameters in one double: user and history data kept in memory
// per table, class and identifier, every call recorded ("Fill USERDATA
// <class> <oid>", "Save ...", "Delete ...", "FillHistory ...",
// "SaveHistory ...", "DeleteHistory ...", "DeleteTranslations <oid>",
// "DeleteUserParameters <oid>", "UserParams <oid>", "ClearUserParams
// <oid>"). OnCall may raise for a call.
class TTestUserDataStore : public TInterfacedObject,
                           public virtual IZvBusinessClass,
                           public virtual IZvUserDataClass,
                           public virtual IZvHistoryDataClass,
                           public virtual IZvLanguageTranslationClass,
                           public virtual IZvUserParamClass {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvBusinessClass, IZvUserDataClass, IZvHistoryDataClass, IZvLanguageTranslationClass,
                             IZvUserParamClass>(this, iid, obj) == S_OK)
      return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return UnicodeString(); }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return u"Uživatelská data"; }

  void SaveUserData(const UnicodeString& ATable, const UnicodeString& AClsid, const UnicodeString& AOID,
                    TZvParameters* AValues) override {
    Call(u"Save " + ATable + u" " + AClsid + u" " + AOID);
    // The marks are the object's: stored values carry none.
    std::unique_ptr<TZvParameters> kept(AValues->CloneList());
    for (int32_t i = 0; i < kept->Count(); ++i) kept->GetParam(i)->ClearMembers();
    User[ATable + u"|" + AClsid + u"|" + AOID] = std::move(kept);
    if (Saved) Saved->Assign(AValues);
  }
  void FillUserData(const UnicodeString& ATable, const UnicodeString& AClsid, const UnicodeString& AOID,
                    TZvParameters* AValues, const IRef<IZvBOFieldsStructure>&) override {
    Call(u"Fill " + ATable + u" " + AClsid + u" " + AOID);
    auto it = User.find(ATable + u"|" + AClsid + u"|" + AOID);
    if (it != User.end()) AValues->Assign(it->second.get());
  }
  void DeleteUserData(const UnicodeString& ATable, const UnicodeString& AClsid, const UnicodeString& AOID) override {
    Call(u"Delete " + ATable + u" " + AClsid + u" " + AOID);
    User.erase(ATable + u"|" + AClsid + u"|" + AOID);
  }
  void DeleteHistoryData(const UnicodeString& ATable, const TGUID& AClassID, const UnicodeString& AOID) override {
    Call(u"DeleteHistory " + ATable + u" " + AOID);
    History.erase(ATable + u"|" + ZRLGuid::Pack(AClassID) + u"|" + AOID);
  }
  void FillHistoryData(const UnicodeString& ATable, const TGUID& AClassID, const UnicodeString& AOID,
                       TZvParameters* AValues, const IRef<IZvFieldsStructure>&) override {
    Call(u"FillHistory " + ATable + u" " + AOID);
    auto it = History.find(ATable + u"|" + ZRLGuid::Pack(AClassID) + u"|" + AOID);
    if (it != History.end()) AValues->Assign(it->second.get());
  }
  void SaveHistoryData(const UnicodeString& ATable, const TGUID& AClassID, const UnicodeString& AOID,
                       TZvParameters* AValues) override {
    Call(u"SaveHistory " + ATable + u" " + AOID);
    History[ATable + u"|" + ZRLGuid::Pack(AClassID) + u"|" + AOID].reset(AValues->CloneList());
  }
  void DeleteTranslations(const TGUID&, const UnicodeString& AOID) override { Call(u"DeleteTranslations " + AOID); }
  void DeleteUserParameters(const TGUID&, const UnicodeString& AOID) override { Call(u"DeleteUserParameters " + AOID); }
  IRef<IRc<TZvParameters>> GetUserParamGroupsListWithParamsAndValues(const TGUID&, const UnicodeString& AOID) override {
    Call(u"UserParams " + AOID);
    return TRc<TZvParameters>::New(new TZvParameters());
  }
  void ClearCacheUserParamGroupsListWithParamsAndValues(const TGUID&, const UnicodeString& AOID) override {
    Call(u"ClearUserParams " + AOID);
  }
  // The stored user data of one object (made on first use).
  TZvParameters& Stored(const UnicodeString& AClsid, const UnicodeString& AOID,
                        const UnicodeString& ATable = u"USERDATA") {
    auto& p = User[ATable + u"|" + AClsid + u"|" + AOID];
    if (!p) p = std::make_unique<TZvParameters>();
    return *p;
  }
  TZvParameters& StoredHistory(const TGUID& AClassID, const UnicodeString& AOID,
                               const UnicodeString& ATable = u"HISTORYDATA") {
    auto& p = History[ATable + u"|" + ZRLGuid::Pack(AClassID) + u"|" + AOID];
    if (!p) p = std::make_unique<TZvParameters>();
    return *p;
  }
  std::vector<UnicodeString> Calls;
  std::function<void(const UnicodeString&)> OnCall;
  // When set, takes a copy of what each user-data save got, marks included.
  TZvParameters* Saved = nullptr;
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> User;
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> History;

 private:
  void Call(const UnicodeString& AText) {
    Calls.push_back(AText);
    if (OnCall) OnCall(AText);
  }
};

// The fixture: the classes registered, the moniker maker in the context,
// an object space making the test classes.
class BusObjFixture : public ObjectSpaceFixture {
 protected:
  BusObjFixture() { monikers = maker; }
  void SetUp() override;
  void TearDown() override;
  IRef<TTestFirm> NewFirm() { return MakeObj<TTestFirm>(app.Context()); }
  // A firm made and connected by an object space (scripts on when asked).
  IRef<TTestFirm> SpaceFirm(bool AScripts);
  // An opened object space over the firm table, with the script cache.
  IRef<TZvObjectSpace> OpenFirmSpace() {
    IRef<TZvObjectSpace> os = OpenSpace();
    os->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
    ZvTestDefineFirmTable(SQL(os));
    return os;
  }
  IRef<TTestRow> NewRow(const UnicodeString& ACode, const UnicodeString& AName, int32_t APosition);
  // The row class (its dummy object answers for the rows of owned
  // collections), else the business world's classes.
  IRef<IInterface> OtherClass(const TGUID& ACLSID) {
    if (ACLSID == kTestRowClass)
      return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TTestRow>(app.Context()).get()));
    return world.Make(ACLSID);
  }
  IRef<TTestMonikerMaker> maker = MakeObj<TTestMonikerMaker>();
  IRef<TTestScriptCentral> central = MakeObj<TTestScriptCentral>();
  IRef<TTestUserDataStore> store = MakeObj<TTestUserDataStore>();
  IRef<TZvObjectSpace> space;
};

// The fixture with an opened object space over the firm table, and the
// firm that space creates.
class BusObjSpaceFixture : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    os = OpenFirmSpace();
  }
  void TearDown() override {
    os = nullptr;
    BusObjFixture::TearDown();
  }
  IRef<TTestFirm> Created() {
    IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
    return IRef<TTestFirm>(dynamic_cast<TTestFirm*>(bo.get()));
  }
  IRef<TZvObjectSpace> os;
};

// The server's clock: each question answers one day later.
class TTestServerClock : public TZvApplicationContextExtension, public virtual IZvServerDateTime {
 public:
  TTestServerClock() { Expose<IZvServerDateTime>(); }
  TDateTime GetServerDateTime() override { return 45000 + ++Asked; }
  int Asked = 0;
};

inline void BusObjFixture::SetUp() {
  ObjectSpaceFixture::SetUp();
  TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
  TTestRow::TheClass().RegisterStructure(kTestRowClass);
  factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
    if (ACLSID == kTestFirmClass) return IRef<IInterface>(static_cast<IZvBusinessObject*>(NewFirm().get()));
    return OtherClass(ACLSID);
  };
  world.DefineClassObject(CLSID_ZvDataProtection);
  for (const TGUID& c : {CLSID_ZvUserData, CLSID_ZvHistoryData, CLSID_ZvLanguageTranslation, CLSID_ZvUserParam})
    world.Instances[c] = IRef<IInterface>(static_cast<IZvBusinessClass*>(store.get()));
  space = NewSpace();
  space->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
}

inline void BusObjFixture::TearDown() {
  space = nullptr;
  CFxScripting::Stop();
  TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
  TZvBusinessObjectClass::UnregisterStructure(kTestRowClass);
  ObjectSpaceFixture::TearDown();
}

inline IRef<TTestFirm> BusObjFixture::SpaceFirm(bool AScripts) {
  if (AScripts) CFxScripting::SetOn();
  IRef<IZvBusinessObject> bo = space->CreateObject(kTestFirmClass);
  return IRef<TTestFirm>(dynamic_cast<TTestFirm*>(bo.get()));
}

inline IRef<TTestRow> BusObjFixture::NewRow(const UnicodeString& ACode, const UnicodeString& AName, int32_t APosition) {
  IRef<TTestRow> r = MakeObj<TTestRow>(app.Context());
  r->SetStateForTest(0);
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Code"));
  p->SetAsString(ACode);
  r->InternalSetFieldValue(5, p.get(), true);
  p->SetAsString(AName);
  r->InternalSetFieldValue(1, p.get(), true);
  r->Position = APosition;
  return r;
}
