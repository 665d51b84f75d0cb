// Test doubles around the object space, all writing what they were asked
// into one call log:
// - TTestBusinessWorld: the classes the object factory knows (business
//   objects with their stored identifiers, or business-class objects),
//   plugged into TTestObjectFactory::MakeOther;
// - TTestBusinessObject, TTestBusinessClass: what it makes;
// - TTestMonikerFactory with TTestMoniker;
// - TTestCompanyCache (per-company properties in memory, user identifier,
//   invalidation context, moniker service) and TTestCentralCache;
// - TTestProfilerACe: the object space's and the persist actions'
//   profilers as recording TTestProfiler objects.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "BusinessObjectStubs.h"
#include "FloatFormat.h"
#include "TestBackend.h"
#include "iBusinessObjectLoadCache.h"
#include "iDataProtection.h"
#include "iZRLGuids.h"
#include "uObjectSpaceCache.h"
#include "uObjectSpaces.h"

using TTestCallLog = std::shared_ptr<std::vector<UnicodeString>>;

inline size_t CountCalls(const TTestCallLog& ALog, const UnicodeString& ACall) {
  return static_cast<size_t>(std::count(ALog->begin(), ALog->end(), ACall));
}

// Answers the interfaces listed by their identifiers (the object space's
// widened query asks the session caches that way).
#define OLVAR_TEST_ANSWER(I)   \
  if (iid == I::IID) {         \
    I* i_ = this;              \
    i_->_AddRef();             \
    *obj = i_;                 \
    return S_OK;               \
  }

struct TTestClassInfo {
  bool ClassObject = false;  // made as a business-class object
  UnicodeString DisplayTypeName = u"Test";
  std::set<UnicodeString> Stored;  // identifiers Test finds
  bool UseOfDataProtection = false;
  std::vector<std::pair<UnicodeString, int32_t>> DataChanges;
};

class TTestBusinessWorld;

class TTestBusinessObject : public TZvBusinessObjectStub,
                            public virtual IZvCOMObject,
                            public virtual IZvConnectObjectSpace,
                            public virtual IZvSecretBusinessObjectHooks,
                            public virtual IZvExternalLoadCache {
 public:
  TTestBusinessObject(TGUID ACLSID, int ANumber, TTestCallLog ALog, std::shared_ptr<TTestClassInfo> AInfo)
      : CLSID(ACLSID), Number(ANumber), fLog(std::move(ALog)), fInfo(std::move(AInfo)) {}
  TGUID GetCOMCLSID() override { return CLSID; }
  UnicodeString GetOID() override { return OID; }
  TZvBusinessObjectStates GetState() override { return State; }
  UnicodeString GetDisplayTypeName() override { return fInfo->DisplayTypeName; }
  bool Test(const UnicodeString& AOID) override {
    Log(u"Test " + AOID);
    return fInfo->Stored.count(AOID) > 0;
  }
  void Load(const UnicodeString& AOID, const TZvParameters*) override {
    Log(u"Load " + AOID);
    OID = AOID;
  }
  void ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent& AEvent) override {
    Log(u"Connect");
    ObjectSpaceEvent = AEvent;
  }
  void CreateHook(const IRef<IInterface>& AObjectSpace) override { Log(AObjectSpace ? u"CreateHook" : u"CreateHook nil"); }
  IRef<IZvBusinessObjectLoadCache> GetExternalLoadCache() override { return fExternal; }
  void SetExternalLoadCache(const IRef<IZvBusinessObjectLoadCache>& AValue) override { fExternal = AValue; }
  // A referenced object, through the external load cache.
  IRef<IZvBusinessObject> LoadReference(const TGUID& ACLSID, const UnicodeString& AOID) {
    return fExternal->LoadBusinessObject(ACLSID, AOID, true);
  }
  IRef<IZvObjectSpace> ConnectedObjectSpace() { return ObjectSpaceEvent ? ObjectSpaceEvent(nullptr) : nullptr; }

  TGUID CLSID;
  int Number;  // the how-manieth object the world made
  UnicodeString OID;
  TZvBusinessObjectStates State = 0;
  TZvOnGetObjectSpaceEvent ObjectSpaceEvent;

 private:
  void Log(const UnicodeString& ACall) {
    if (fLog) fLog->push_back(u"#" + IntToStr(Number) + u" " + ACall);
  }
  TTestCallLog fLog;
  std::shared_ptr<TTestClassInfo> fInfo;
  IRef<IZvBusinessObjectLoadCache> fExternal;
};

class TTestBusinessClass : public TInterfacedObject,
                           public virtual IZvBusinessClass,
                           public virtual IZvConnectObjectSpace,
                           public virtual IZvDataProtectionUse,
                           public virtual IZvDataChangesSettingsFill {
 public:
  TTestBusinessClass(TGUID ACLSID, int ANumber, TTestCallLog ALog, std::shared_ptr<TTestClassInfo> AInfo)
      : CLSID(ACLSID), Number(ANumber), fLog(std::move(ALog)), fInfo(std::move(AInfo)) {}
  int32_t ObjectCount() override { return static_cast<int32_t>(fInfo->Stored.size()); }
  UnicodeString GetObjectDisplayName(const UnicodeString& AOID) override { return u"Name " + AOID; }
  TGUID GetSecurityID() override { return CLSID; }
  void AllOIDs(TStrings*) override { throw ENotImplemented(u"AllOIDs"); }
  UnicodeString GetDisplayTypeName() override { return fInfo->DisplayTypeName; }
  void ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent&) override { Log(u"Connect"); }
  bool UseOfDataProtection() override {
    Log(u"UseOfDataProtection");
    return fInfo->UseOfDataProtection;
  }
  void FillDataChangesSettings(const IRef<IZvIntegerStrings>& AList) override {
    Log(u"FillDataChangesSettings");
    for (const auto& [s, n] : fInfo->DataChanges) AList->AddData(s, n);
  }

  TGUID CLSID;
  int Number;

 private:
  void Log(const UnicodeString& ACall) {
    if (fLog) fLog->push_back(u"#" + IntToStr(Number) + u" " + ACall);
  }
  TTestCallLog fLog;
  std::shared_ptr<TTestClassInfo> fInfo;
};

// The host's business layer as far as the object factory goes: a class
// defined here is made as a business object or as a business-class
// object; "Make <packed class>" is logged for every one made. A world
// made with a nil log records nothing (for benchmarks).
class TTestBusinessWorld {
 public:
  explicit TTestBusinessWorld(TTestCallLog ALog = std::make_shared<std::vector<UnicodeString>>())
      : Log(std::move(ALog)) {}
  TTestClassInfo& DefineObjects(const TGUID& ACLSID, std::initializer_list<const char16_t*> AStored = {}) {
    TTestClassInfo& i = Info(ACLSID);
    for (const char16_t* s : AStored) i.Stored.insert(s);
    return i;
  }
  TTestClassInfo& DefineClassObject(const TGUID& ACLSID) {
    TTestClassInfo& i = Info(ACLSID);
    i.ClassObject = true;
    return i;
  }
  // Nil for a class not defined.
  IRef<IInterface> Make(const TGUID& ACLSID) {
    auto given = Instances.find(ACLSID);
    if (given != Instances.end()) return given->second;
    auto it = fClasses.find(ACLSID);
    if (it == fClasses.end()) return nullptr;
    if (Log) Log->push_back(u"Make " + ZRLGuid::Pack(ACLSID));
    ++Made;
    if (it->second->ClassObject) return IRef<IInterface>(MakeObj<TTestBusinessClass>(ACLSID, Made, Log, it->second));
    IRef<TTestBusinessObject> bo = MakeObj<TTestBusinessObject>(ACLSID, Made, Log, it->second);
    if (Log) Objects.push_back(bo.get());
    return IRef<IInterface>(bo);
  }
  // Into the factory: its other classes come from here.
  void PlugInto(TTestObjectFactory& AFactory) {
    AFactory.MakeOther = [this](const TGUID& ACLSID) { return Make(ACLSID); };
  }

  TTestCallLog Log;
  int Made = 0;
  std::vector<TTestBusinessObject*> Objects;  // uncounted, in making order
  // Classes answered by one given instance.
  std::map<TGUID, IRef<IInterface>> Instances;

 private:
  TTestClassInfo& Info(const TGUID& ACLSID) {
    auto& p = fClasses[ACLSID];
    if (!p) p = std::make_shared<TTestClassInfo>();
    return *p;
  }
  std::map<TGUID, std::shared_ptr<TTestClassInfo>> fClasses;
};

class TTestMoniker : public TZvBusinessMonikerStub {
 public:
  TTestMoniker(TGUID ACLSID, UnicodeString AOID, UnicodeString AMadeBy)
      : CLSID(ACLSID), OID(std::move(AOID)), MadeBy(std::move(AMadeBy)) {}
  void ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) override { ConnectedTo = AObjectSpace; }
  bool GetConnected() override { return static_cast<bool>(ConnectedTo); }
  UnicodeString GetOID() override { return OID; }
  TGUID GetCLSID() override { return CLSID; }
  TGUID CLSID;
  UnicodeString OID;
  UnicodeString MadeBy;  // "factory" or "company"
  IRef<IInterface> ConnectedTo;
};

class TTestMonikerFactory : public TZvApplicationContextExtension, public virtual IZvBusinessMonikerFactory {
 public:
  TTestMonikerFactory() { Expose<IZvBusinessMonikerFactory>(); }
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString& AOID) override {
    Calls.push_back(u"NewMoniker " + AOID);
    return IRef<IZvBusinessMoniker>(MakeObj<TTestMoniker>(AClassID, AOID, u"factory"));
  }
  std::vector<UnicodeString> Calls;
};

// The company cache's context: takes the classes to invalidate.
class TTestCompanyContext : public TInterfacedObject,
                            public virtual IZvContext,
                            public virtual IZvInvalidationContext {
 public:
  explicit TTestCompanyContext(TTestCallLog ALog, IZvCompanyCache* ACompany = nullptr)
      : fLog(std::move(ALog)), fCompany(ACompany) {}
  void InvalidateClass(const TGUID& AClassID) override { fLog->push_back(u"InvalidateClass " + ZRLGuid::Pack(AClassID)); }
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  // The cache that made the context (it outlives its contexts).
  IRef<IZvCompanyCache> GetCompanyCache() override { return IRef<IZvCompanyCache>(fCompany); }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { throw ENotImplemented(u"Clone"); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override { throw ENotImplemented(u"ConnectOn"); }
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override { throw ENotImplemented(u"Logon"); }

 private:
  TTestCallLog fLog;
  IZvCompanyCache* fCompany;
};

// The company cache: properties kept per sub-key (copies of the saved
// lists), the session user, a context that invalidates classes and the
// moniker service. Calls: "Load <sub-key>", "Save <sub-key>",
// "CreateContext", "InvalidateClass <packed>", "Moniker <oid>",
// "ClassChanged <packed>", "ObjectChanged <packed> <oid>". As the data
// protection engine it answers the class-protected fields it is given
// (none by default) and protects no field of any object.
class TTestCompanyCache : public TInterfacedObject,
                          public virtual IZvCompanyCache,
                          public virtual IZvCompanyMonikerService,
                          public virtual IZvDataProtection {
 public:
  explicit TTestCompanyCache(UnicodeString AUserID = u"USER000001",
                             TTestCallLog ALog = std::make_shared<std::vector<UnicodeString>>())
      : UserID(std::move(AUserID)), Log(std::move(ALog)) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvCompanyCache)
    OLVAR_TEST_ANSWER(IZvCompanyMonikerService)
    OLVAR_TEST_ANSWER(IZvDataProtection)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() override {
    return ClassFields ? ClassFields : CFxDataProtectionFieldsMapFactory::Empty();
  }
  IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>&) override {
    return CFxDataProtectionFieldsFactory::Empty();
  }
  IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>&) override {
    return CFxDataProtectionFieldsFactory::Empty();
  }
  UnicodeString GetLoginID() override { return u"login"; }
  UnicodeString GetUserID() override { return UserID; }
  IRef<IZvContext> CreateContext() override {
    Log->push_back(u"CreateContext");
    return IRef<IZvContext>(MakeObj<TTestCompanyContext>(Log, this));
  }
  void LoadPropertiesForCompany(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    Log->push_back(u"Load " + ASubKey);
    auto it = Properties.find(ASubKey);
    if (it != Properties.end()) AParams->Assign(it->second.get());
  }
  void SavePropertiesForCompany(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    Log->push_back(u"Save " + ASubKey);
    Properties[ASubKey].reset(AParams->CloneList());
  }
  IRef<IZvBusinessMoniker> GetBusinessMoniker(const TGUID& AClassID, const UnicodeString& AOID) override {
    Log->push_back(u"Moniker " + AOID);
    return IRef<IZvBusinessMoniker>(MakeObj<TTestMoniker>(AClassID, AOID, u"company"));
  }
  void ClassChanged(const TGUID& AClassID) override { Log->push_back(u"ClassChanged " + ZRLGuid::Pack(AClassID)); }
  void ObjectChanged(const TGUID& AClassID, const UnicodeString& AOID) override {
    Log->push_back(u"ObjectChanged " + ZRLGuid::Pack(AClassID) + u" " + AOID);
  }
  // The company parameters it keeps; any other raises as a cache without
  // parameters does.
  int32_t GetParameterValue(const TGUID& AParameterID) override {
    auto it = ParameterValues.find(AParameterID);
    return it == ParameterValues.end() ? IZvCompanyCache::GetParameterValue(AParameterID) : it->second;
  }

  TDateTime GetViewedDate() override { return ViewedDate; }
  void SetViewedDate(TDateTime AValue) override {
    Log->push_back(u"SetViewedDate " + FloatToStr(AValue));
    ViewedDate = AValue;
  }
  bool ExistsLanguageTranslationDefForCLSID(const TGUID& AClassID) override {
    return TranslationClasses.count(AClassID) > 0;
  }
  bool ExistsUserParamGroupForCLSID(const TGUID& AClassID) override { return UserParamClasses.count(AClassID) > 0; }

  UnicodeString UserID;
  IRef<IZvDataProtectionFieldsMap> ClassFields;  // ClassProtectedFields; nil: none
  std::map<TGUID, int32_t> ParameterValues;
  TDateTime ViewedDate = 0;
  std::set<TGUID> TranslationClasses;
  std::set<TGUID> UserParamClasses;
  TTestCallLog Log;
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> Properties;
};

// An interface only the central cache answers, so tests see the object
// space's query reach it.
struct ITestCentralOnly : public virtual IInterface {
  static constexpr TGUID IID{0x7E570001, 0x0C0C, 0x4E57, {0x80, 0x01, 0xCE, 0x47, 0x2A, 0x10, 0x00, 0x01}};
  virtual UnicodeString Who() = 0;
};

class TTestCentralCache : public TInterfacedObject, public virtual IZvCentralCache, public virtual ITestCentralOnly {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    ++Queries;
    OLVAR_TEST_ANSWER(ITestCentralOnly)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  IRef<IZvSecurityManager> GetSecurityManager() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  UnicodeString Who() override { return u"central"; }
  int Queries = 0;
};

// The host's relation between classes (the null GUID for none).
class TTestRelatedClasses : public TZvApplicationContextExtension, public virtual IZvRelatedClassService {
 public:
  TTestRelatedClasses() { Expose<IZvRelatedClassService>(); }
  TGUID GetRelatedClassID(const TGUID& AClassID) override {
    auto it = Related.find(AClassID);
    return it == Related.end() ? TGUID{} : it->second;
  }
  std::map<TGUID, TGUID> Related;
};

// The profiler extension: the object space's profiler (Space) and the
// persist actions' (Actions) record their scopes.
class TTestProfilerACe : public TZvProfilerACe {
 public:
  IRef<IZvProfiler> GetPCHProfiler() override { return Space; }
  IRef<IZvProfiler> GetPSAProfiler() override { return Actions; }
  IRef<TTestProfiler> Space = MakeObj<TTestProfiler>();
  IRef<TTestProfiler> Actions = MakeObj<TTestProfiler>();
};

// An object space's session events answering the two caches.
inline void ConnectSessionCaches(const IRef<TZvObjectSpace>& AOs, const IRef<TTestCompanyCache>& ACompany,
                                 const IRef<TTestCentralCache>& ACentral = nullptr) {
  if (ACompany) AOs->SetOnCompanyCache([ACompany](TObject*) { return IRef<IZvCompanyCache>(ACompany); });
  if (ACentral) AOs->SetOnCentralCache([ACentral](TObject*) { return IRef<IZvCentralCache>(ACentral); });
}
