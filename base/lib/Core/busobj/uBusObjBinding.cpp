// The object's environment: its object space (reached through its
// business-class cache), application context, class services and
// profiler; the Web-API metadata; the repository entries of a business
// class; collection filling from prefetched data; and fast search.
#include "uBusObj.h"

#include <chrono>
#include <thread>

#include "Lists.h"
#include "iZRLGuids.h"
#include "iDataProtectionInternals.h"
#include "iPersistActions.h"
#include "iZRLScope.h"
#include "uError.h"
#include "uLogs.h"
#include "iProfilerACe.h"
#include "uRepos.h"
#include "uUDFMonikers.h"

namespace {

std::function<void(int32_t)>& FastSearchWait() {
  static std::function<void(int32_t)> wait = [](int32_t AMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
  };
  return wait;
}

}  // namespace

IRef<IZvObjectSpace> TZvCustomBusinessObject::GetObjectSpace() {
  return fBusinessClasses ? fBusinessClasses->GetObjectSpace() : nullptr;
}

void TZvCustomBusinessObject::ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent& AObjectSpaceEvent) {
  // Both refusals come before anything changes, so a refused connection
  // leaves a loaded object as it was.
  IRef<IZvObjectSpace> os = AObjectSpaceEvent ? AObjectSpaceEvent(this) : nullptr;
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(os);
  if (!services || !services->BusinessObjectsAllowed())
    throw ZvError::Create(1551, u"Business objekty ani třídy nejsou povoleny", esFatal);
  if (GetConnected()) throw ZvError::Create(1509, u"Funkce není přístupná", esFatal);
  SetState(ZvMakeSet<TZvBusinessObjectStates>({osInvalid}));
  FCommonClass = nullptr;
  if (IRef<IZvConnectObjectSpace> c = Supports<IZvConnectObjectSpace>(fBusinessClasses))
    c->ConnectToObjectSpace(AObjectSpaceEvent);
  ConnectDataProtection();
  IRef<IZvCentralCache> central;
  if (IRef<IZvCentralCacheEvent> e = Supports<IZvCentralCacheEvent>(os))
    if (TZvOnCentralCacheEvent get = e->GetOnCentralCache()) central = get(nullptr);
  if (central && CFxScripting::IsEnabled() && fClass->SupportsScripting()) fScriptingEngine = central->GetScriptEngine();
  // The central cache's structure service learns the class early; what it
  // keeps is its own affair.
  if (IRef<IZvUserDefinedStructureService> structures = Supports<IZvUserDefinedStructureService>(central)) {
    IRef<IInterface> unused;
    structures->GetStructure(GetCOMCLSID(), IZvBOFieldsStructure::IID, unused);
  }
  AfterConnectToObjectSpace();
  for (const IRef<IZvBOStructureExtension>& x : StructureExtensions()) x->AfterConnect();
  RunAfterConnectToObjectSpace_Hook();
}

void TZvCustomBusinessObject::AfterConnectToObjectSpace() {
  IRef<IInterface> os(GetObjectSpace());
  if (fRevided_ID) fRevided_ID->ConnectToObjectSpace(os);
  if (fRevisionAuthor_ID) fRevisionAuthor_ID->ConnectToObjectSpace(os);
}

IRef<IZvApplicationContext> TZvCustomBusinessObject::GetAppContext() {
  if (fAppContext) return fAppContext;
  if (IRef<IZvObjectSpace> os = GetObjectSpace())
    if (IRef<IZvApplicationContext> c = os->GetAppContext()) return c;
  if (IRef<IZvApplicationContext> c = AppContext()) return c;
  throw ZvError::Create(1553, u"Aplikační kontext není k dispozici!", esFatal);
}

IRef<IZvObjectSpaceClassServices> TZvCustomBusinessObject::GetClassServices() {
  if (!fClassServices) {
    if (IRef<IZvObjectSpaceInternalServices> s = Supports<IZvObjectSpaceInternalServices>(GetObjectSpace()))
      fClassServices = s->GetClassServices(GetPersistCLSID());
  }
  return fClassServices;
}

IRef<IZvProfiler> TZvCustomBusinessObject::GetProfiler() {
  // Asked once: without a profiler every scope costs one test.
  if (!fProfilerAsked) {
    fProfilerAsked = true;
    IRef<IZvApplicationContext> c = fAppContext;
    if (!c)
      if (IRef<IZvObjectSpace> os = GetObjectSpace()) c = os->GetAppContext();
    if (!c) c = AppContext();
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(c)) fProfiler = ace->GetBOProfiler();
  }
  return fProfiler;
}

void TZvCustomBusinessObject::EnterProfilerScope(const UnicodeString& AScope) {
  if (IRef<IZvProfiler> p = GetProfiler()) p->EnterProc(fPackedClsid, AScope, nullptr);
}

void TZvCustomBusinessObject::ExitProfilerScope(const UnicodeString& AScope) {
  if (IRef<IZvProfiler> p = GetProfiler()) p->ExitProc(fPackedClsid, AScope, nullptr);
}

// ---------------------------------------------------------------------------
// Metadata

void TZvCustomBusinessObject::SetMetaData(const UnicodeString& AName, int32_t AValue) {
  auto& p = fAPIMetaData[AName];
  if (!p) p.reset(TZvParameter::CreateFromDataType(dtInteger, AName));
  p->SetAsInteger(AValue);
}

void TZvCustomBusinessObject::SetMetaData(const UnicodeString& AName, const UnicodeString& AValue) {
  auto& p = fAPIMetaData[AName];
  if (!p) p.reset(TZvParameter::CreateFromDataType(dtString, AName));
  p->SetAsString(AValue);
}

TMaybe<int32_t> TZvCustomBusinessObject::GetMetaDataInt(const UnicodeString& AName) {
  auto it = fAPIMetaData.find(AName);
  if (it == fAPIMetaData.end()) return TMaybe<int32_t>();
  return Maybe::Just<int32_t>(it->second->GetAsInteger());
}

TMaybe<UnicodeString> TZvCustomBusinessObject::GetMetaDataStr(const UnicodeString& AName) {
  auto it = fAPIMetaData.find(AName);
  if (it == fAPIMetaData.end()) return TMaybe<UnicodeString>();
  return Maybe::Just<UnicodeString>(it->second->GetAsString());
}

TGUID TZvCustomBusinessObject::GetFieldClassID(const UnicodeString& AFieldName) {
  int32_t code = GetFieldCode(AFieldName);
  if (code == 0) RaiseUnknownField(AFieldName);
  return GetFieldDesc(code)->CLSID;
}

// ---------------------------------------------------------------------------
// Repository entries of a class

void TZvBusinessObjectClass::FactoryUpdateRegistry(const TGUID& AClassID, bool ARegister,
                                                   const IRef<IZvApplicationContext>& AContext) const {
  UnicodeString packed = ZRLGuid::Pack(AClassID);
  {
    TZvRepository r(AContext ? AContext : AppContext(), true);
    auto subKey = [&](TZvRootKey ARoot, const UnicodeString& AKey) {
      r.SetRootKey(ARoot);
      r.OpenKey(AKey, true);
      if (ARegister) {
        r.CreateKey(packed);
      } else if (r.KeyExists(packed)) {
        r.DeleteKey(packed);
      }
    };
    subKey(ROOT, u"\\CLASSES_ROOT\\Monikers");
    if (SupportsUserFields()) {
      subKey(CLASSES_ROOT, u"\\UserDefinedFields");
      CFxUDFMonikers::Drop();
    }
    if (SupportsDataChangesLogging()) subKey(CLASSES_ROOT, u"\\DataChangesMonikers");
    if (SupportsScripting()) subKey(CLASSES_ROOT, u"\\ScriptedBOs");
    r.SetRootKey(CLASSES_ROOT);
    r.OpenKey(u"\\BOPersistCLSIDS", true);
    if (ARegister)
      r.WriteString(packed, ZRLGuid::Pack(PersistCLSID(AClassID)));
    else if (r.ValueExists(packed))
      r.DeleteValue(packed);
  }
  uBusObjFinalizeThread();
}

// ---------------------------------------------------------------------------
// Collections

void TZvCustomBusinessObject::LoadCollection(int32_t AFieldCode, const IRef<IZvBusinessMonikerCollection>& ACollection,
                                             bool AReleaseAction) {
  AssertCondition(static_cast<bool>(ACollection));
  // Rows read ahead serve once.
  if (IRef<IRc<TZvParamMultiRowsBuffer>> rows = GetPrefetchedCollectionData(AFieldCode)) {
    TZvParamMultiRowsBuffer* b = rows->Get();
    b->FirstRow();
    for (int32_t i = 0; i < b->RowCount(); ++i, b->NextRow()) ACollection->AddRecord(b);
    ClearPrefetchedCollectionData(AFieldCode);
    return;
  }
  TMaybe<TVec<IRef<IEntityValues>>> values = GetPrefetchedCollectionEntityValues(AFieldCode);
  if (values.GetIsJust()) {
    for (const IRef<IEntityValues>& v : values.Value()) ACollection->AddEntityValues(v);
    return;
  }
  IRef<IZvBusinessObjectCollectionInternals> internals = Supports<IZvBusinessObjectCollectionInternals>(
      IRef<IInterface>(static_cast<IZvBusinessObject*>(this)));
  IRef<IZvPersistAction> action = internals ? internals->LoadCollectionMonikerPsa(AFieldCode, ACollection) : nullptr;
  if (!action) return;
  action->Execute(true);
  while (action->ReadLine()) ACollection->AddRecord(action->GetReadBuffer());
  if (AReleaseAction) action->ReleaseAction();
}

TMaybe<TVec<IRef<IEntityValues>>> TZvCustomBusinessObject::GetPrefetchedCollectionEntityValues(int32_t) {
  return TMaybe<TVec<IRef<IEntityValues>>>();
}

// ---------------------------------------------------------------------------
// Fast search

void TZvCustomBusinessObject::SetFastSearchWait(std::function<void(int32_t)> AWait) {
  FastSearchWait() = std::move(AWait);
}

void TZvCustomBusinessObject::AddFastSearchFields(const IRef<IInterface>& ADefinition) {
  IRef<IZvFastSearchDefinition> d = Supports<IZvFastSearchDefinition>(ADefinition);
  if (!d) throw EIntfCastError(u"Interface not supported");
  d->AddField(u"Název", u"DisplayName");
  d->AddField(u"Název", u"Name");
  d->AddField(u"Firma", u"Firm_ID.Name");
  d->AddField(u"Ulice", u"ResidenceAddress_ID.Street");
  d->AddField(u"Město", u"ResidenceAddress_ID.City");
}

bool TZvCustomBusinessObject::FastSearchTryActualize() {
  TZvCustomLog* log = ZvLogByName(u"FastSearch");
  CFxLog::Log(log, llEnter, u"%s.%s", {ClassName(), UnicodeString(u"FastSearchTryActualize")});
  bool ok = true;
  try {
    if (IRef<IZvFastSearchServices> fs = Supports<IZvFastSearchServices>(GetObjectSpace())) {
      IRef<IZvBusinessObject> self(static_cast<IZvBusinessObject*>(this));
      if (IRef<IZvBusinessObjectExtraFields> x = Supports<IZvBusinessObjectExtraFields>(self))
        if (IRef<IZvFastSearchDefinition> d = fs->GetDefinition(x->GetExtraFieldsCLSID()))
          if (d->GetEnabled()) d->Actualize(self);
      if (IRef<IZvFastSearchDefinition> d = fs->GetDefinition(GetCOMCLSID()))
        if (d->GetEnabled()) d->Actualize(self);
    }
  } catch (const std::exception& e) {
    if (log) CFxLog::LogFmt(log, llException, u"FastSearch actualization error:\r\n %s", {ExceptionMessage(e)});
    ok = false;
  }
  CFxLog::Log(log, llLeave, u"%s.%s", {ClassName(), UnicodeString(u"FastSearchTryActualize")});
  return ok;
}

void TZvCustomBusinessObject::FastSearchActualize() {
  RunProfiled(u"FastSearchActualize", [&] {
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (FastSearchTryActualize()) return;
      if (attempt < 3) FastSearchWait()(100);
    }
  });
}
