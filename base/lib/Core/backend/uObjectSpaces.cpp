#include "uObjectSpaces.h"

#include <atomic>
#include <exception>

#include "Backend.Connection.h"
#include "Backend.Db.h"
#include "Backend.Repos.h"
#include "StringList.h"
#include "Thread.Vars.h"
#include "iGenericsCollectionsFactory.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "uBusinessObjectHasScriptCache.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uObjects.h"
#include "uPersistAction.h"

// ---------------------------------------------------------------------------
// The per-thread lists

struct TZvObjectSpaceThreadList {
  std::mutex Mutex;
  std::vector<TZvObjectSpace*> Spaces;  // newest first
};

namespace {
thread_local std::shared_ptr<TZvObjectSpaceThreadList> gThreadList;
std::atomic<int> gQueryCachingOverride{-1};

std::shared_ptr<TZvObjectSpaceThreadList> ThreadList() {
  if (!gThreadList) gThreadList = std::make_shared<TZvObjectSpaceThreadList>();
  return gThreadList;
}

void ThreadFinalize() {
  std::shared_ptr<TZvObjectSpaceThreadList> list = std::move(gThreadList);
  gThreadList.reset();
  if (!list) return;
  for (;;) {
    IRef<IZvDisposable> d;
    {
      std::lock_guard<std::mutex> g(list->Mutex);
      if (list->Spaces.empty()) break;
      TZvObjectSpace* os = list->Spaces.front();
      list->Spaces.erase(list->Spaces.begin());
      // Taken under the list's mutex: a space being released elsewhere
      // waits there before it can go.
      if (os->RefCount() > 0 && !os->Destroying()) d = IRef<IZvDisposable>(os);
    }
    if (d) d->Dispose();
  }
}

IRef<IInterface> AsInterface(TZvObjectSpace* AOs) { return IRef<IInterface>(static_cast<IZvObjectSpace*>(AOs)); }
}  // namespace

int ZvThreadObjectSpaceCount() {
  if (!gThreadList) return 0;
  std::lock_guard<std::mutex> g(gThreadList->Mutex);
  return static_cast<int>(gThreadList->Spaces.size());
}

void ZvSetQueryCachingForTesting(int AValue) { gQueryCachingOverride = AValue; }

void uObjectSpacesInitialization() {
  gThreadList.reset();
  RegisterFinalizeProc(ThreadFinalize);
}
void uObjectSpacesFinalization() { UnregisterFinalizeProc(ThreadFinalize); }

// ---------------------------------------------------------------------------
// Class handlers

TZvObjectSpaceClassHandler::TZvObjectSpaceClassHandler(TZvObjectSpace* AObjectSpace, const TGUID& ACLSID)
    : FCLSID(ACLSID), FObjectSpace(AObjectSpace), fPackedClsid(ZRLGuid::Pack(ACLSID)) {}

IRef<IZvApplicationContext> TZvObjectSpaceClassHandler::GetAppContext() { return FObjectSpace->GetAppContext(); }

IRef<IZvObjectSpaceInternalServices> TZvObjectSpaceClassHandler::GetObjectSpaceServices() {
  return IRef<IZvObjectSpaceInternalServices>(FObjectSpace);
}

IRef<IZvBusinessClass> TZvObjectSpaceClassHandler::GetCommonBusinessClass() {
  if (!FCommonBusinessClass) FCommonBusinessClass = FObjectSpace->CreateClassObject(FCLSID);
  return FCommonBusinessClass;
}

IRef<IZvPersistAction> TZvObjectSpaceClassHandler::NewAction(TActionItem AItem) {
  return IRef<IZvPersistAction>(MakeObj<TZvFastPersistAction>(FObjectSpace->GetAppContext(),
                                                               IRef<IZvObjectSpace>(FObjectSpace), AItem));
}

IRef<IZvPersistAction> TZvObjectSpaceClassHandler::GetFastObjectAction(int32_t AActionCode, const UnicodeString& AOID,
                                                                      bool ATriggeredByUser) {
  TActionItem item = TActionItem::Create(FCLSID, AActionCode, ATriggeredByUser);
  item.ObjId = Maybe::Just(AOID);
  return NewAction(item);
}

IRef<IZvPersistAction> TZvObjectSpaceClassHandler::GetFastClassAction(int32_t AActionCode, bool ATriggeredByUser) {
  return NewAction(TActionItem::Create(FCLSID, AActionCode, ATriggeredByUser));
}

// ---------------------------------------------------------------------------
// Object space

TZvObjectSpace::TZvObjectSpace(IRef<IZvApplicationContext> AAppContext, bool ABusinessObjectsAllowed)
    : fBusinessObjectsAllowed(ABusinessObjectsAllowed), fAppContext(std::move(AAppContext)) {
  fClassList = CFxDictionaryFactory<TGUID, IRef<IInterface>>::New(nullptr, 0);
  fQueryCache = TZvManagedCache<UnicodeString, TActionResult>::New(-1, 1000);
  fSelf = std::make_shared<TZvObjectSpace*>(this);
  fCache = IRef<IZvObjectSpaceCache>(MakeObj<uObjectSpaceCache::T>(ObjectSpaceEvent()));
  for (int t = 0; t < 6; ++t) fStartTransaction[t] = Op::StartTransaction(static_cast<TZvTransactionType>(t));
  fCommitTransaction = Op::CommitTransaction();
  fRollBackTransaction = Op::RollbackTransaction();
  fThreadList = ThreadList();
  std::lock_guard<std::mutex> g(fThreadList->Mutex);
  fThreadList->Spaces.insert(fThreadList->Spaces.begin(), this);
}

TZvObjectSpace::~TZvObjectSpace() {
  Unlist();
  *fSelf = nullptr;
}

TZvOnGetObjectSpaceEvent TZvObjectSpace::ObjectSpaceEvent() {
  std::shared_ptr<TZvObjectSpace*> self = fSelf;
  return [self](TObject*) { return *self ? IRef<IZvObjectSpace>(static_cast<IZvObjectSpace*>(*self)) : nullptr; };
}

void TZvObjectSpace::BeforeDestruction() {
  // Out of the creator's list before anything is released, so that its
  // thread's end never takes this object.
  Unlist();
  Dispose();
  TZvInterfacedObject::BeforeDestruction();
}

void TZvObjectSpace::Unlist() {
  std::shared_ptr<TZvObjectSpaceThreadList> list = std::move(fThreadList);
  fThreadList.reset();
  if (!list) return;
  std::lock_guard<std::mutex> g(list->Mutex);
  auto& v = list->Spaces;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (*it == this) {
      v.erase(it);
      break;
    }
}

HRESULT TZvObjectSpace::QueryInterface(const TGUID& iid, void** obj) {
  void* typed = nullptr;
  IInterface* p = nullptr;
#define ZV_OS_INTF(I)      \
  else if (iid == I::IID) { \
    I* i = this;           \
    p = i;                 \
    typed = i;             \
  }
  if (false) {
  }
  ZV_OS_INTF(IZvObjectSpaceDataProtection)
  ZV_OS_INTF(IZvCompanyCacheEvent)
  ZV_OS_INTF(IZvCentralCacheEvent)
  ZV_OS_INTF(IZvObjectSpaceClassList)
  ZV_OS_INTF(IZvDisposable)
  ZV_OS_INTF(IZvAppContext)
  ZV_OS_INTF(IZvWaitWinObject)
  ZV_OS_INTF(IZvObjectSpaceInternalServices)
  ZV_OS_INTF(IZvObjectSpace)
  else if (iid == IZvObjectSpaceCommonServices::IID) {
    IZvObjectSpaceCommonServices* i = static_cast<IZvObjectSpace*>(this);
    p = i;
    typed = i;
  }
#undef ZV_OS_INTF
  if (p) {
    p->_AddRef();
    *obj = typed;
    return S_OK;
  }
  if (TZvInterfacedObject::QueryInterface(iid, obj) == S_OK) return S_OK;
  HRESULT r = E_NOINTERFACE;
  if (fOnCentralCache) {
    IRef<IZvCentralCache> cc = fOnCentralCache(this);
    if (cc) r = cc->QueryInterface(iid, obj);
    if (r == S_OK) return r;
  }
  if (fOnCompanyCache) {
    IRef<IZvCompanyCache> cc = fOnCompanyCache(this);
    if (cc) {
      if (iid == IZvCompanyCache::IID) {
        IZvCompanyCache* i = cc.get();
        i->_AddRef();
        *obj = i;
        return S_OK;
      }
      r = cc->QueryInterface(iid, obj);
    }
  }
  return r;
}

IRef<IZvApplicationContext> TZvObjectSpace::GetAppContext() {
  if (!fAppContext) throw ZvError(1553, SZvNoAppContext, esSerious);
  return fAppContext;
}

IRef<IZvProfiler> TZvObjectSpace::Profiler() {
  if (!fProfilerTaken) {
    fProfilerTaken = true;
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(fAppContext)) fProfiler = ace->GetPCHProfiler();
  }
  return fProfiler;
}

template <class N, class F>
auto TZvObjectSpace::Scoped(N&& AName, F&& AStep) {
  TZvProfilerScope scope(Profiler(), u"ObjectSpace", std::forward<N>(AName));
  return AStep();
}

// Opening

void TZvObjectSpace::DoOpen(const TGUID& AConnection, bool AServiceMode, bool AIsSupporting,
                            const UnicodeString& APassphrase) {
  try {
    try {
      fConnection = nullptr;
      fConnectionJust = TMaybe<TSessionConnectionItem>();
      fConnection = TConnectionItem::Create(AConnection, AServiceMode, AIsSupporting, APassphrase,
                                            ZvGetClientIdentifier(u""), GetAppContext());
      fConnectionJust = Maybe::Just(fConnection->GetSessionItem());
    } catch (const ZvError& e) {
      if (!AServiceMode && e.ErrorCode() == 1114)
        throw ZvError(1114, SZvCannotOpenConnection, esSerious, {e.Message()});
      if (!AServiceMode && (e.ErrorCode() == 8405 || e.ErrorCode() == 8407)) throw;
      throw ZvError(1547, SZvCannotOpenConnection, esSerious, {e.Message()});
    } catch (const Exception& e) {
      throw ZvError(1547, SZvCannotOpenConnection, esSerious, {e.Message()});
    } catch (const std::exception& e) {
      throw ZvError(1547, SZvCannotOpenConnection, esSerious, {U16(e.what())});
    }
  } catch (const std::exception& e) {
    fConnection = nullptr;
    fConnectionJust = TMaybe<TSessionConnectionItem>();
    throw ZvError::Convert(e);
  }
}

void TZvObjectSpace::Open(const TGUID& AConnection, const UnicodeString& APassphrase, bool AIsSupporting) {
  DoOpen(AConnection, false, AIsSupporting, APassphrase);
}

void TZvObjectSpace::OpenInServiceMode(const TGUID& AConnection) { DoOpen(AConnection, true, false, u""); }

UnicodeString TZvObjectSpace::GetConnectionName() {
  ZRL_ASSERT(fConnection != nullptr);
  auto op = Op::Map(Op::GetConnection(fConnection->GetID()),
                    [](const TMaybe<TConnection>& c) { return c.GetIsJust() ? c.fValue.Name : UnicodeString(); });
  return Run::Op<UnicodeString>(GetAppContext(), fConnectionJust, op);
}

// Transactions

void TZvObjectSpace::StartTransaction(TZvTransactionType ATransactionType) {
  if (GetInTransaction()) throw ZvError(1502, SZvTransactionActive, esSerious);
  InternalStartTransaction(ATransactionType);
}

void TZvObjectSpace::Commit() {
  if (!GetInTransaction()) throw ZvError(1503, SZvTransactionNotActive, esSerious);
  while (fTransactionCounter > 0) InternalCommit(IRef<IZvTransactionCallback>());
}

void TZvObjectSpace::RollBack() {
  while (fTransactionCounter > 0) InternalRollBack();
}

void TZvObjectSpace::InternalStartTransaction(TZvTransactionType ATransactionType) {
  Scoped(u"StartTransaction", [&] {
    if (fTransactionCounter == 0)
      Run::Op(GetAppContext(), fConnectionJust, fStartTransaction[static_cast<size_t>(ATransactionType)]);
    ++fTransactionCounter;
  });
}

void TZvObjectSpace::InternalCommit(const IRef<IZvTransactionCallback>& ACallBack) {
  Scoped(u"Commit", [&] {
    if (ACallBack) AddCallback(ACallBack);
    if (fTransactionCounter <= 0) throw ZvError(1503, SZvTransactionNotActive, esSerious);
    if (fTransactionCounter == 1) {
      Run::Op(GetAppContext(), fConnectionJust, fCommitTransaction);
      fTransactionCounter = 0;
      RunCallbacks(true);
    } else {
      --fTransactionCounter;
    }
  });
}

void TZvObjectSpace::InternalRollBack() {
  Scoped(u"Rollback", [&] {
    if (fTransactionCounter <= 0) throw ZvError(1503, SZvTransactionNotActive, esSerious);
    const int32_t was = fTransactionCounter--;
    if (was == 1) {
      // What the caches took in during the transaction may be rows and
      // results the database has just thrown away, or objects holding
      // edits of a save that did not stay: none of it may serve a later load.
      TZvScopeExit forget([&] { ForgetCachedData(); });
      // A rollback the database refuses has committed nothing either: the
      // callbacks hear so now, or a later commit would tell them saved.
      std::exception_ptr failure;
      try {
        Run::Op(GetAppContext(), fConnectionJust, Op::RollbackTransaction());
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) {
        try {
          RunCallbacks(false);
        } catch (...) {
          // The refused rollback is the failure to report.
        }
        std::rethrow_exception(failure);
      }
      RunCallbacks(false);
    }
  });
}

void TZvObjectSpace::ForgetCachedData() {
  if (fQueryCache) fQueryCache->Clear();
  if (auto dc = Supports<IZvObjectSpaceDataCache>(fCache)) {
    dc->GetBOLoadData()->Clear();
    dc->GetBO()->Clear();
  }
}

void TZvObjectSpace::AddCallback(const IRef<IZvTransactionCallback>& ACallback) {
  if (!ACallback) return;
  if (fCallbackKeys.insert(ACallback.get()).second) fCallbacks.push_back(ACallback);
}

// Every callback hears the end of its own transaction, also when one before
// it raises: one left registered would hear the outcome of a later,
// unrelated transaction instead. The first failure is raised afterwards.
void TZvObjectSpace::RunCallbacks(bool ACommitted) {
  std::vector<IRef<IZvTransactionCallback>> callbacks;
  callbacks.swap(fCallbacks);
  fCallbackKeys.clear();
  std::exception_ptr failure;
  for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
    try {
      (*it)->TransactionEnded(ACommitted);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// Class handlers, objects

IRef<IZvObjectSpaceClassServices> TZvObjectSpace::GetClassServices(const TGUID& ACLSID) {
  IRef<IInterface> h;
  if (!fClassList->TryGetValue(ACLSID, h)) {
    h = IRef<IInterface>(static_cast<IZvObjectSpaceClassServices*>(MakeObj<TZvObjectSpaceClassHandler>(this, ACLSID).get()));
    fClassList->Add(ACLSID, h);
    fHandlers.push_back(h);
  }
  return Supports<IZvObjectSpaceClassServices>(h);
}

IRef<IZvDictionary<TGUID, IRef<IInterface>>> TZvObjectSpace::GetClassList() { return fClassList; }

IRef<IZvBusinessClass> TZvObjectSpace::GetBusinessClass(const TGUID& ACLSID) {
  return GetClassServices(ACLSID)->GetCommonBusinessClass();
}

void TZvObjectSpace::ReinitClassHandler(const TGUID& ACLSID) {
  if (!fClassList) return;
  Supports<IZvObjectSpaceClassHandlerInternals>(GetClassServices(ACLSID))->Reinit();
}

void TZvObjectSpace::ClearCaches() {
  for (const auto& h : fHandlers)
    if (auto i = Supports<IZvObjectSpaceClassHandlerInternals>(h)) i->Reinit();
  fCache->Clear();
}

IRef<IInterface> TZvObjectSpace::NewInstance(const TGUID& AClassID) {
  IRef<IZvObjectFactoryACe> factory = ZvGetExtension<IZvObjectFactoryACe>(GetAppContext());
  return factory->CreateObject(AClassID);
}

IRef<IZvBusinessObject> TZvObjectSpace::CreateObject(const TGUID& ACLSID) {
  IRef<IInterface> inst = NewInstance(ACLSID);
  IRef<IZvBusinessObject> bo = Supports<IZvBusinessObject>(inst);
  ZRL_ASSERT(bo != nullptr);
  if (auto c = Supports<IZvConnectObjectSpace>(inst)) c->ConnectToObjectSpace(ObjectSpaceEvent());
  if (auto h = Supports<IZvSecretBusinessObjectHooks>(inst)) h->CreateHook(AsInterface(this));
  return bo;
}

IRef<IZvBusinessObject> TZvObjectSpace::CreateObject(const UnicodeString& APackedClsid) {
  return CreateObject(ZRLGuid::Unpack(APackedClsid));
}

IRef<IZvBusinessClass> TZvObjectSpace::CreateClassObject(const TGUID& clsid) {
  IRef<IInterface> inst = NewInstance(clsid);
  IRef<IZvBusinessClass> cls = Supports<IZvBusinessClass>(inst);
  ZRL_ASSERT(cls != nullptr);
  if (auto c = Supports<IZvConnectObjectSpace>(inst)) c->ConnectToObjectSpace(ObjectSpaceEvent());
  return cls;
}

void TZvObjectSpace::ClearDummyBusinessObject(const TGUID& AClsid) { fDummies.erase(AClsid); }
void TZvObjectSpace::ClearDummyBusinessObject(const UnicodeString& APackedClsid) {
  ClearDummyBusinessObject(ZRLGuid::Unpack(APackedClsid));
}
void TZvObjectSpace::ClearDummyBusinessObjects() { fDummies.clear(); }

IRef<IZvBusinessObject> TZvObjectSpace::GetDummyObject(const TGUID& AClsid) {
  ZRL_ASSERT(!ZRLGuid::IsNull(AClsid));
  auto it = fDummies.find(AClsid);
  if (it != fDummies.end()) return it->second;
  IRef<IZvBusinessObject> d = CreateObject(AClsid);
  fDummies[AClsid] = d;
  return d;
}

IRef<IZvBusinessObject> TZvObjectSpace::GetDummyObject(const UnicodeString& APackedClsid) {
  return GetDummyObject(ZRLGuid::Unpack(APackedClsid));
}

IRef<IZvBusinessObjectHasScriptCache> TZvObjectSpace::GetHasScriptCache(const TGUID& ACLSID) {
  if (!fHasScriptCache) fHasScriptCache = std::make_unique<std::map<TGUID, IRef<IZvBusinessObjectHasScriptCache>>>();
  auto& c = (*fHasScriptCache)[ACLSID];
  if (!c) c = TZvBusinessObjectHasScriptCache::New();
  return c;
}

IRef<IZvBusinessObject> TZvObjectSpace::Load(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                                             TZvSupportsBOCaching ASupportsBOCaching) {
  return fCache->BOLoad(ACLSID, AOID, ACallTest, ASupportsBOCaching);
}

IRef<IZvBusinessObject> TZvObjectSpace::LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID) {
  return Load(ACLSID, AOID, true, sbocEnable);
}

bool TZvObjectSpace::LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult) {
  AResult = LoadWhenExists(ACLSID, AOID);
  return AResult != nullptr;
}

bool TZvObjectSpace::LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult,
                                    UnicodeString& AErrorTxt) {
  if (LoadWhenExists(ACLSID, AOID, AResult)) {
    AErrorTxt.clear();
    return true;
  }
  AErrorTxt = Format(SZvObjectNotFoundInClass, {CreateObject(ACLSID)->GetDisplayTypeName(), AOID});
  return false;
}

IRef<IZvBusinessMoniker> TZvObjectSpace::GetBusinessMoniker(const TGUID& ACLSID, const UnicodeString& AOID,
                                                            bool AUseCompanyCache) {
  if (AUseCompanyCache)
    if (auto ms = ZvQueryInterface<IZvCompanyMonikerService>(AsInterface(this)))
      return ms->GetBusinessMoniker(ACLSID, AOID);
  IRef<IZvBusinessMoniker> m = ZvGetExtension<IZvBusinessMonikerFactory>(GetAppContext())->NewMoniker(ACLSID, AOID);
  if (m) m->ConnectToObjectSpace(AsInterface(this));
  return m;
}

IRef<IZvIntegerStrings> TZvObjectSpace::GetDataChangesSettings() {
  if (!fDataChangesSettings) {
    fDataChangesSettings = CFxSpecializedCollectionsFactory::NewIntegerStrings();
    if (auto fill = Supports<IZvDataChangesSettingsFill>(CreateClassObject(CLSID_ZvDataChanges)))
      fill->FillDataChangesSettings(fDataChangesSettings);
  }
  return fDataChangesSettings;
}

bool TZvObjectSpace::GetUseOfDataProtection() {
  if (!fUseOfDataProtection.GetIsJust()) {
    auto use = Supports<IZvDataProtectionUse>(CreateClassObject(CLSID_ZvDataProtection));
    if (!use) throw EIntfCastError(u"Interface not supported");
    fUseOfDataProtection = Maybe::Just(use->UseOfDataProtection());
  }
  return fUseOfDataProtection.fValue;
}

// Caching switches

bool TZvObjectSpace::GetQueryCaching() {
  const int o = gQueryCachingOverride.load();
  const bool flag = o >= 0 ? o != 0 : ZvSettings().QueryCaching;
  return flag && fQueryCaching > 0;
}

namespace {
bool QueryCachingFlag() {
  const int o = gQueryCachingOverride.load();
  return o >= 0 ? o != 0 : ZvSettings().QueryCaching;
}
}  // namespace

void TZvObjectSpace::StartQueryCaching() {
  if (!QueryCachingFlag()) return;
  ++fQueryCaching;
  fQueryCachingSuspended = 0;
}

void TZvObjectSpace::StopQueryCaching() {
  if (!QueryCachingFlag()) return;
  ZRL_ASSERT_MSG(GetQueryCaching(), u"Query cache has not been started.");
  --fQueryCaching;
  if (!GetQueryCaching()) fQueryCache->Clear();
}

void TZvObjectSpace::SuspendQueryCaching() {
  if (GetQueryCaching()) ++fQueryCachingSuspended;
}

void TZvObjectSpace::ResumeQueryCaching() {
  if (!GetQueryCaching()) return;
  ZRL_ASSERT_MSG(fQueryCachingSuspended > 0, u"Query caching is not suspended");
  --fQueryCachingSuspended;
}

IRef<IZvManagedCache<UnicodeString, TActionResult>> TZvObjectSpace::GetQueryCache() {
  ZRL_ASSERT_MSG(fQueryCache != nullptr, u"Query caching has not been started");
  return fQueryCache;
}

void TZvObjectSpace::StopUseCache() {
  ZRL_ASSERT(fUseCache > 0);
  if (--fUseCache == 0)
    if (auto dc = Supports<IZvObjectSpaceDataCache>(fCache)) dc->ClearGenericCache();
}

void TZvObjectSpace::StopLoadDataCaching() {
  ZRL_ASSERT(fBussinesObjectLoadDataCaching > 0);
  if (--fBussinesObjectLoadDataCaching == 0)
    if (auto dc = Supports<IZvObjectSpaceDataCache>(fCache)) dc->GetBOLoadData()->Clear();
}

void TZvObjectSpace::StopObjectCaching() {
  ZRL_ASSERT(fBusinessObjectCaching > 0);
  if (--fBusinessObjectCaching == 0)
    if (auto dc = Supports<IZvObjectSpaceDataCache>(fCache)) dc->GetBO()->Clear();
}

void TZvObjectSpace::DeprecatedStopBussinesObjectLoadDataCaching() { StopLoadDataCaching(); }

void TZvObjectSpace::UseCache(TZvObjecSpaceCachingTypes ACachingTypes, const TProcRef& AProc) {
  auto has = [&](TZvObjecSpaceCachingType t) { return (ACachingTypes >> t) & 1u; };
  ++fUseCache;
  if (has(oscPersistActionExecute)) StartQueryCaching();
  if (has(oscBussinesObjectLoadData)) ++fBussinesObjectLoadDataCaching;
  if (has(oscInstanceLoadedBusinessObject)) ++fBusinessObjectCaching;
  auto stop = [&] {
    if (has(oscInstanceLoadedBusinessObject)) StopObjectCaching();
    if (has(oscBussinesObjectLoadData)) StopLoadDataCaching();
    if (has(oscPersistActionExecute)) StopQueryCaching();
    StopUseCache();
  };
  TZvScopeExit atEnd([&] { stop(); });
  AProc();
}

bool TZvObjectSpace::UseCacheFunc(TZvObjecSpaceCachingTypes ACachingTypes, const std::function<bool()>& AProc) {
  bool r = false;
  UseCache(ACachingTypes, [&] { r = AProc(); });
  return r;
}

// Schema questions

IRef<IZvPersistAction> TZvObjectSpace::SystemAction(int32_t ACode) {
  return GetClassServices(CLSID_ZvSystemClass)->GetFastClassAction(ACode, true);
}

bool TZvObjectSpace::HasRow(int32_t ACode,
                            std::initializer_list<std::pair<const char16_t*, UnicodeString>> AInputs) {
  IRef<IZvPersistAction> a = SystemAction(ACode);
  for (const auto& i : AInputs) a->GetInputParams()->NewStrData(i.first, i.second);
  a->Execute(true);
  return a->ReadLine();
}

void TZvObjectSpace::List(int32_t ACode, TStrings* AList) {
  IRef<IZvPersistAction> a = SystemAction(ACode);
  a->Execute(true);
  AList->Clear();
  while (a->ReadLine()) AList->Add(a->GetReadBuffer()->GetDataAsString(0));
}

bool TZvObjectSpace::TableExists(const UnicodeString& AName) {
  return Scoped([&] { return Format(u"TableExists(%s)", {AName}); }, [&] { return HasRow(5, {{u"TableName", AName}}); });
}
bool TZvObjectSpace::ProcedureExists(const UnicodeString& AName) { return HasRow(6, {{u"ProcedureName", AName}}); }
bool TZvObjectSpace::TriggerExists(const UnicodeString& AName) { return HasRow(7, {{u"TriggerName", AName}}); }
bool TZvObjectSpace::TableColumnExists(const UnicodeString& ATableName, const UnicodeString& ATableColumnName) {
  return HasRow(20, {{u"ATableName", ATableName}, {u"ATableColumnName", ATableColumnName}});
}

UnicodeString TZvObjectSpace::GetPrimaryKey(const UnicodeString& ATableName) {
  IRef<IZvPersistAction> a = SystemAction(18);
  a->GetInputParams()->NewStrData(u"TableName", ATableName);
  a->Execute(true);
  UnicodeString r;
  while (a->ReadLine()) r = ZvIncString(r, a->GetReadBuffer()->GetDataAsString(0));
  return r;
}

// Wait window

void TZvObjectSpace::Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax, int32_t ATimeOut) {
  if (fWaitWinObject) fWaitWinObject->Start(ACaption, AText, AMax, ATimeOut);
}
void TZvObjectSpace::Stop(int32_t ATimeOut) {
  if (fWaitWinObject) fWaitWinObject->Stop(ATimeOut);
}
void TZvObjectSpace::StopAll() {
  if (fWaitWinObject) fWaitWinObject->StopAll();
}
void TZvObjectSpace::Break() {
  if (fWaitWinObject) fWaitWinObject->Break();
}
void TZvObjectSpace::UnBreak() {
  if (fWaitWinObject) fWaitWinObject->UnBreak();
}
void TZvObjectSpace::SetText(const UnicodeString& AText) {
  if (fWaitWinObject) fWaitWinObject->SetText(AText);
}
void TZvObjectSpace::SetMax(int32_t AMax) {
  if (fWaitWinObject) fWaitWinObject->SetMax(AMax);
}
void TZvObjectSpace::Reset() {
  if (fWaitWinObject) fWaitWinObject->Reset();
}
bool TZvObjectSpace::StepIt() { return fWaitWinObject ? fWaitWinObject->StepIt() : false; }

// Dispose

void TZvObjectSpace::Dispose() {
  fDummies.clear();
  for (const auto& h : fHandlers)
    if (auto d = Supports<IZvDisposable>(h)) d->Dispose();
  fHandlers.clear();
  if (fClassList) fClassList->Clear();
  fOnCentralCache = nullptr;
  fOnCompanyCache = nullptr;
  fDataChangesSettings = nullptr;
  fCache = nullptr;
  fCallbacks.clear();
  fCallbackKeys.clear();
  fWaitWinObject = nullptr;
  fHasScriptCache.reset();
  fProfiler = nullptr;
  Unlist();
  fConnection = nullptr;
  fConnectionJust = TMaybe<TSessionConnectionItem>();
}
