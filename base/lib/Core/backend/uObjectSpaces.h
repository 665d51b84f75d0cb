// The object space: the database session of business objects. It owns one
// backend connection item, counts nested transactions on it, creates and
// loads business objects, keeps one class handler per class, answers
// schema questions through the class actions of the system class, holds
// the query cache and the switches that turn the caches on for a piece of
// work.
//
// Every object space is listed in the list of the thread that created it;
// the thread's end (the thread finalizer list) disposes those still there.
// Each list has a small mutex of its own, so an object space disposed or
// released on another thread takes its node out of its creator's list and
// that thread's end never reaches it.
#pragma once

#include <array>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <mutex>

#include "Backend.Op.h"
#include "iObjectSpaces.h"
#include "uObjectSpaceCache.h"
#include "iProfilerACe.h"
#include "uZvObjects.h"

inline constexpr TGUID CLSID_ZvSystemClass{0xC5819FA0, 0xEE61, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
inline constexpr TGUID CLSID_ZvDataProtection{0x12C405E6, 0x1128, 0x4E72, {0xB7, 0x37, 0x9B, 0xA9, 0x22, 0x90, 0x42, 0x7C}};
inline constexpr TGUID CLSID_ZvDataChanges{0x67F54A7B, 0xA436, 0x4F2F, {0x9D, 0x31, 0x7E, 0x27, 0xB6, 0xA0, 0x7F, 0x94}};

inline constexpr const char16_t* SZvTransactionActive = u"Transakce je již aktivní";
inline constexpr const char16_t* SZvTransactionNotActive = u"Transakce není aktivní";
inline constexpr const char16_t* SZvCannotOpenConnection = u"Nepodařilo se otevřít spojení. \r\n%s";
inline constexpr const char16_t* SZvNoAppContext = u"Aplikační kontext není k dispozici!";
inline constexpr const char16_t* SZvObjectNotFoundInClass = u"Třída %0:s: nenalezen objekt ID = %1:s";

// A new business object's internals: run right after it was created and
// connected to its object space.
struct IZvSecretBusinessObjectHooks : public virtual IInterface {
  static constexpr TGUID IID{0x2AB8C14B, 0x0BCC, 0x4006, {0x86, 0xBA, 0xCA, 0xE9, 0x7B, 0xC8, 0x02, 0x6B}};
  virtual void CreateHook(const IRef<IInterface>& AObjectSpace) = 0;
};
// The class object of the data-protection class: whether protection of
// personal data is in use.
struct IZvDataProtectionUse : public virtual IInterface {
  static constexpr TGUID IID{0x0F0977AE, 0x1410, 0x4957, {0xBC, 0xFA, 0xD6, 0xA3, 0xFF, 0x33, 0x91, 0x81}};
  virtual bool UseOfDataProtection() = 0;
};
// The class object of the data-changes class fills the settings list.
struct IZvDataChangesSettingsFill : public virtual IInterface {
  static constexpr TGUID IID{0x3A1A9F87, 0x9C32, 0x4FAF, {0xB5, 0x15, 0xB5, 0x99, 0xA7, 0xCE, 0x98, 0xDA}};
  virtual void FillDataChangesSettings(const IRef<IZvIntegerStrings>& AList) = 0;
};
// The application context's moniker factory.
struct IZvBusinessMonikerFactory : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x6E6056A9, 0xE6FB, 0x41FE, {0xAE, 0x95, 0x0E, 0x92, 0xA8, 0x95, 0xFB, 0x3C}};
  virtual IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString& AOID) = 0;
  // A moniker for an owner (nil: none), with its number, class, cached
  // flag and name; the second form answers it as a plain interface.
  virtual IRef<IZvBusinessMoniker> CreateMoniker(TZvCOMObject* AOwner, int32_t AMonID, const TGUID& ACLSID,
                                                 bool ACached, const UnicodeString& AName) {
    throw ENotImplemented(u"CreateMoniker");
  }
  virtual IRef<IInterface> CreateMonikerEx(TZvCOMObject* AOwner, int32_t AMonID, const TGUID& ACLSID, bool ACached,
                                           const UnicodeString& AName) {
    throw ENotImplemented(u"CreateMonikerEx");
  }
};

class TZvObjectSpace;
struct TZvObjectSpaceThreadList;

class TZvObjectSpaceClassHandler : public TZvInterfacedObject,
                                   public virtual IZvObjectSpaceClassHandlerInternals,
                                   public virtual IZvDisposable,
                                   public virtual IZvAppContext,
                                   public virtual IZvObjectSpaceClassServices {
 public:
  TZvObjectSpaceClassHandler(TZvObjectSpace* AObjectSpace, const TGUID& ACLSID);
  TGUID GetCLSID() override { return FCLSID; }
  void Reinit() override { FCommonBusinessClass = nullptr; }
  void Dispose() override {}
  IRef<IZvApplicationContext> GetAppContext() override;
  IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() override;
  IRef<IZvBusinessClass> GetCommonBusinessClass() override;
  IRef<IZvPersistAction> GetFastObjectAction(int32_t AActionCode, const UnicodeString& AOID,
                                             bool ATriggeredByUser) override;
  IRef<IZvPersistAction> GetFastClassAction(int32_t AActionCode, bool ATriggeredByUser) override;

 private:
  IRef<IZvPersistAction> NewAction(TActionItem AItem);
  TGUID FCLSID;
  TZvObjectSpace* FObjectSpace;
  IRef<IZvBusinessClass> FCommonBusinessClass;
  UnicodeString fPackedClsid;
};

class TZvObjectSpace : public TZvInterfacedObject,
                       public virtual IZvObjectSpaceDataProtection,
                       public virtual IZvCompanyCacheEvent,
                       public virtual IZvCentralCacheEvent,
                       public virtual IZvObjectSpaceClassList,
                       public virtual IZvDisposable,
                       public virtual IZvAppContext,
                       public virtual IZvWaitWinObject,
                       public virtual IZvObjectSpaceInternalServices,
                       public virtual IZvObjectSpace {
 public:
  TZvObjectSpace(IRef<IZvApplicationContext> AAppContext, bool ABusinessObjectsAllowed);
  ~TZvObjectSpace() override;
  static IRef<IZvObjectSpace> New(const IRef<IZvApplicationContext>& AAppContext, bool ABusinessObjectsAllowed = true) {
    return IRef<IZvObjectSpace>(MakeObj<TZvObjectSpace>(AAppContext, ABusinessObjectsAllowed));
  }
  void BeforeDestruction() override;
  // Also asks the session caches of the two events.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvObjectSpaceCommonServices
  bool GetInTransaction() override { return fTransactionCounter > 0; }
  IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) override;
  IRef<IZvBusinessObject> CreateObject(const UnicodeString& APackedClsid) override;
  IRef<IZvBusinessClass> CreateClassObject(const TGUID& clsid) override;
  // IZvObjectSpace
  IRef<IConnectionItem> GetConnection() override { return fConnection; }
  UnicodeString GetConnectionName() override;
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override;
  void StartTransaction(TZvTransactionType ATransactionType) override;
  void Commit() override;
  void RollBack() override;
  void Open(const TGUID& AConnection, const UnicodeString& APassphrase, bool AIsSupporting) override;
  void OpenInServiceMode(const TGUID& AConnection) override;
  void UseCache(TZvObjecSpaceCachingTypes ACachingTypes, const TProcRef& AProc) override;
  bool UseCacheFunc(TZvObjecSpaceCachingTypes ACachingTypes, const std::function<bool()>& AProc) override;
  IRef<IZvObjectSpaceCache> GetCache() override { return fCache; }
  void DeprecatedStartBussinesObjectLoadDataCaching() override { ++fBussinesObjectLoadDataCaching; }
  void DeprecatedStopBussinesObjectLoadDataCaching() override;
  void SuspendQueryCaching() override;
  void ResumeQueryCaching() override;
  bool GetQueryCaching() override;
  bool GetQueryCachingSuspended() override { return GetQueryCaching() && fQueryCachingSuspended > 0; }
  IRef<IZvManagedCache<UnicodeString, TActionResult>> GetQueryCache() override;
  bool GetBussinesObjectLoadDataCaching() override { return fBussinesObjectLoadDataCaching > 0; }
  bool GetBussinesObjectCaching() override { return fBusinessObjectCaching > 0; }
  bool TableExists(const UnicodeString& AName) override;
  bool TableColumnExists(const UnicodeString& ATableName, const UnicodeString& ATableColumnName) override;
  bool ProcedureExists(const UnicodeString& AName) override;
  bool TriggerExists(const UnicodeString& AName) override;
  void GetTables(TStrings* AList) override { List(3, AList); }
  void GetProcedures(TStrings* AList) override { List(14, AList); }
  void GetTriggers(TStrings* AList) override { List(15, AList); }
  UnicodeString GetPrimaryKey(const UnicodeString& ATableName) override;
  void ClearDummyBusinessObject(const TGUID& AClsid) override;
  void ClearDummyBusinessObject(const UnicodeString& APackedClsid) override;
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override;
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APackedClsid) override;
  IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache(const TGUID& ACLSID) override;
  void ClearHasScriptCache() override { fHasScriptCache.reset(); }
  IRef<IZvApplicationContext> GetAppContext() override;
  IRef<IZvBusinessObject> Load(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                               TZvSupportsBOCaching ASupportsBOCaching) override;
  IRef<IZvBusinessObject> LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID) override;
  bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult) override;
  bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult,
                      UnicodeString& AErrorTxt) override;
  IRef<IZvBusinessMoniker> GetBusinessMoniker(const TGUID& ACLSID, const UnicodeString& AOID,
                                              bool AUseCompanyCache) override;
  // IZvObjectSpaceInternalServices: the nesting transaction steps.
  void InternalStartTransaction(TZvTransactionType ATransactionType) override;
  void InternalCommit(const IRef<IZvTransactionCallback>& ACallBack) override;
  void InternalRollBack() override;
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override;
  void SetWaitWinObject(const IRef<IZvWaitWinObject>& AWaitWinObject) override { fWaitWinObject = AWaitWinObject; }
  IRef<IZvWaitWinObject> GetWaitWinObject() override { return fWaitWinObject; }
  void ReinitClassHandler(const TGUID& ACLSID) override;
  void ClearCaches() override;
  IRef<IZvIntegerStrings> GetDataChangesSettings() override;
  bool BusinessObjectsAllowed() override { return fBusinessObjectsAllowed; }
  void AddCallback(const IRef<IZvTransactionCallback>& ACallback) override;
  // IZvObjectSpaceDataProtection
  bool UseOfDataProtection() override { return GetUseOfDataProtection(); }
  void ClearCacheStateUseOfDataProtection() override { ResetUseOfDataProtection(); }
  // IZvObjectSpaceClassList
  IRef<IZvDictionary<TGUID, IRef<IInterface>>> GetClassList() override;
  // Cache events
  TZvOnCentralCacheEvent GetOnCentralCache() override { return fOnCentralCache; }
  void SetOnCentralCache(const TZvOnCentralCacheEvent& AValue) override { fOnCentralCache = AValue; }
  TZvOnCompanyCacheEvent GetOnCompanyCache() override { return fOnCompanyCache; }
  void SetOnCompanyCache(const TZvOnCompanyCacheEvent& AValue) override { fOnCompanyCache = AValue; }
  // IZvDisposable
  void Dispose() override;
  // IZvWaitWinObject
  void Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax, int32_t ATimeOut) override;
  void Stop(int32_t ATimeOut) override;
  void StopAll() override;
  void Break() override;
  void UnBreak() override;
  void SetText(const UnicodeString& AText) override;
  void SetMax(int32_t AMax) override;
  void Reset() override;
  bool StepIt() override;

  void ClearDummyBusinessObjects();
  bool GetInUseCache() const { return fUseCache > 0; }
  int32_t TransactionCounter() const { return fTransactionCounter; }

 protected:
  virtual bool GetUseOfDataProtection();
  virtual void ResetUseOfDataProtection() { fUseOfDataProtection = TMaybe<bool>(); }

 private:
  void DoOpen(const TGUID& AConnection, bool AServiceMode, bool AIsSupporting, const UnicodeString& APassphrase);
  void RunCallbacks(bool ACommitted);
  void StartQueryCaching();
  void StopQueryCaching();
  void StopUseCache();
  // Empties the caches of rows, results and loaded objects.
  void ForgetCachedData();
  void StopLoadDataCaching();
  void StopObjectCaching();
  IRef<IZvPersistAction> SystemAction(int32_t ACode);
  bool HasRow(int32_t ACode, std::initializer_list<std::pair<const char16_t*, UnicodeString>> AInputs);
  void List(int32_t ACode, TStrings* AList);
  IRef<IZvProfiler> Profiler();
  template <class N, class F>
  auto Scoped(N&& AName, F&& AStep);
  IRef<IInterface> NewInstance(const TGUID& AClassID);
  void Unlist();
  // Answers this object space without holding it (a business object or
  // class object connected to it must not keep it alive, or the dummies
  // and caches that hold those objects would never let it go); nil once
  // it is destroyed.
  TZvOnGetObjectSpaceEvent ObjectSpaceEvent();

  int32_t fTransactionCounter = 0;
  std::vector<IRef<IZvTransactionCallback>> fCallbacks;
  std::set<const void*> fCallbackKeys;
  IRef<IZvDictionary<TGUID, IRef<IInterface>>> fClassList;
  IRef<IConnectionItem> fConnection;
  TMaybe<TSessionConnectionItem> fConnectionJust;
  int32_t fBussinesObjectLoadDataCaching = 0;
  int32_t fBusinessObjectCaching = 0;
  IRef<IZvManagedCache<UnicodeString, TActionResult>> fQueryCache;
  int32_t fQueryCaching = 0;
  int32_t fQueryCachingSuspended = 0;
  IRef<IZvWaitWinObject> fWaitWinObject;
  IRef<IZvIntegerStrings> fDataChangesSettings;
  std::map<TGUID, IRef<IZvBusinessObject>> fDummies;
  std::unique_ptr<std::map<TGUID, IRef<IZvBusinessObjectHasScriptCache>>> fHasScriptCache;
  // The class handlers in the order they were made.
  std::vector<IRef<IInterface>> fHandlers;
  bool fBusinessObjectsAllowed;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerTaken = false;
  TZvOnCentralCacheEvent fOnCentralCache;
  TZvOnCompanyCacheEvent fOnCompanyCache;
  IRef<IZvObjectSpaceCache> fCache;
  int32_t fUseCache = 0;
  TMaybe<bool> fUseOfDataProtection;
  std::array<TOp<TVoid>, 6> fStartTransaction;
  TOp<TVoid> fCommitTransaction;
  TOp<TVoid> fRollBackTransaction;
  // The creator's list (kept alive by this object while it is listed).
  std::shared_ptr<TZvObjectSpaceThreadList> fThreadList;
  std::shared_ptr<TZvObjectSpace*> fSelf;
};

// The calling thread's object spaces (for tests).
int ZvThreadObjectSpaceCount();

void uObjectSpacesInitialization();
void uObjectSpacesFinalization();
// Tests: -1 takes the configuration's "QueryCaching", 0 off, 1 on.
void ZvSetQueryCachingForTesting(int AValue);
