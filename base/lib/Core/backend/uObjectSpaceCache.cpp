#include "uObjectSpaceCache.h"

#include <algorithm>
#include <climits>

#include "iZRLGuids.h"
#include "iZelvo.h"
#include "iZelvoClientACe.h"
#include "uCoreFunc.h"

namespace uObjectSpaceCache {

bool T::TDataEC::Equals(const TGenericKey& Left, const TGenericKey& Right) {
  if (!(Left.Key == Right.Key)) return false;
  if (Left.Value.get() == Right.Value.get()) return true;
  if (!Left.Value || !Right.Value || !Left.Value->Get() || !Right.Value->Get()) return false;
  return Left.Value->Get()->IsSame(Right.Value->Get(), ckBasic);
}

uint32_t T::TDataEC::GetHashCode(const TGenericKey& Value) {
  uint32_t h = ZvHashLittle(&Value.Key, sizeof(TGUID), 0);
  if (Value.Value && Value.Value->Get()) Value.Value->Get()->UpdateHash(h);
  return h;
}

UnicodeString T::Key(const TGUID& ACLSID, const UnicodeString& AOID) { return AOID + ZRLGuid::Pack(ACLSID); }

IRef<IZvObjectSpace> T::ObjectSpace() {
  IRef<IZvObjectSpace> os = fObjectSpaceEvent ? fObjectSpaceEvent(nullptr) : nullptr;
  if (!os) throw EIntfCastError(u"The object space is not reachable");
  return os;
}

IRef<IZvManagedCache<TGenericKey, IRef<IInterface>>> T::Generic() {
  if (!fGenericCache) {
    IRef<IZvZelvoClientACe> client = ZvGetExtension<IZvZelvoClientACe>(ObjectSpace()->GetAppContext());
    // Seconds as milliseconds, held to the cache's 32 bits: a longer age
    // would wrap to a negative one, which means no age limit at all.
    const int64_t age = static_cast<int64_t>(client->GetBusinessObjectCacheMaxAge()) * 1000;
    fGenericCache = TZvManagedCache<TGenericKey, IRef<IInterface>>::New(
        static_cast<int32_t>(std::clamp<int64_t>(age, INT32_MIN, INT32_MAX)), client->GetBusinessObjectCacheMaxItems(),
        IRef<IEqualityComparer<TGenericKey>>(MakeObj<TDataEC>()));
  }
  return fGenericCache;
}

IRef<IZvManagedCache<UnicodeString, TLoadData>> T::GetBOLoadData() {
  if (!fBOLoadData) fBOLoadData = TZvManagedCache<UnicodeString, TLoadData>::New(-1, 100000);
  return fBOLoadData;
}

IRef<IZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>> T::GetBO() {
  if (!fBO) fBO = TZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>::New(-1, 10000);
  return fBO;
}

void T::ClearGenericCache() { Generic()->Clear(); }

IRef<IInterface> T::GetInterface(const TGUID& AID, const TZvObjectSpaceFunc& AFunc) {
  TGenericKey key(AID, nullptr);
  IRef<IInterface> r;
  auto cache = Generic();
  if (cache->Find(key, r)) return r;
  r = AFunc(ObjectSpace());
  cache->Add(key, r);
  return r;
}

IRef<IInterface> T::GetInterface(const TGUID& AID, const IRef<IRc<TZvParameters>>& AParams,
                                 const TZvObjectSpaceFunc& AFunc) {
  ZRL_ASSERT(AParams != nullptr);
  ZRL_ASSERT(AParams->Get() != nullptr);
  IRef<IInterface> r;
  auto cache = Generic();
  if (cache->Find(TGenericKey(AID, AParams), r)) return r;
  r = AFunc(ObjectSpace());
  cache->Add(TGenericKey(AID, TRc<TZvParameters>::New(AParams->Get()->CloneList())), r);
  return r;
}

void T::RemoveCache(const TGUID& AID, const IRef<IRc<TZvParameters>>& AParams) {
  ZRL_ASSERT(AParams != nullptr);
  ZRL_ASSERT(AParams->Get() != nullptr);
  Generic()->Remove(TGenericKey(AID, AParams));
}

IRef<IZvBusinessObject> T::BOLoad(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                                  TZvSupportsBOCaching ASupportsBOCaching) {
  IRef<IZvObjectSpace> os = ObjectSpace();
  const bool caching = os->GetBussinesObjectCaching() && ASupportsBOCaching == sbocEnable;
  const UnicodeString key = Key(ACLSID, AOID);
  if (caching) {
    IRef<IZvBusinessObject> found;
    if (GetBO()->Find(key, found) && found && found->GetOID() == AOID && !ZvIsOutdatedCachedObject(found))
      return found;
  }
  IRef<IZvBusinessObject> bo = os->CreateObject(ACLSID);
  if (ACallTest) {
    if (ZvIsEmptyOID(AOID)) return nullptr;
    if (!bo->Test(AOID)) return nullptr;
  }
  bo->Load(AOID, nullptr);
  if (caching) GetBO()->Add(key, bo);
  return bo;
}

void T::Invalidate(const TGUID& AClassID, const UnicodeString* AOID) {
  IRef<IZvObjectSpace> os = ObjectSpace();
  if (IRef<IZvRelatedClassService> rel = ZvQueryExtension<IZvRelatedClassService>(os->GetAppContext())) {
    TGUID related = rel->GetRelatedClassID(AClassID);
    if (!ZRLGuid::IsNull(related)) {
      IRef<IZvCompanyCache> cc = ZvQueryInterface<IZvCompanyCache>(IRef<IInterface>(os));
      if (!cc) throw EIntfCastError(u"Interface not supported");
      IRef<IZvInvalidationContext> inv = Supports<IZvInvalidationContext>(cc->CreateContext());
      if (!inv) throw EIntfCastError(u"Interface not supported");
      inv->InvalidateClass(related);
    }
  }
  if (IRef<IZvCompanyMonikerService> ms = ZvQueryInterface<IZvCompanyMonikerService>(IRef<IInterface>(os))) {
    if (AOID)
      ms->ObjectChanged(AClassID, *AOID);
    else
      ms->ClassChanged(AClassID);
  }
}

template <class V>
void T::RemoveClass(const IRef<IZvManagedCache<UnicodeString, V>>& ACache, const UnicodeString& APacked) {
  auto internal = Supports<IZvManagedCacheInternal<UnicodeString, V>>(ACache);
  if (!internal) return;
  for (const auto& item : internal->GetAllItems())
    if (item.Key.find(APacked) != UnicodeString::npos) ACache->Remove(item.Key);
}

void T::NotifyBOChange(const TGUID& AClassID) {
  Invalidate(AClassID, nullptr);
  IRef<IZvObjectSpace> os = ObjectSpace();
  const UnicodeString packed = ZRLGuid::Pack(AClassID);
  if (os->GetBussinesObjectLoadDataCaching()) RemoveClass(GetBOLoadData(), packed);
  if (os->GetBussinesObjectCaching()) RemoveClass(GetBO(), packed);
}

void T::NotifyBOChange(const IRef<IZvBusinessObject>& ABusinessObject) {
  IRef<IZvCOMObject> com = ZvQueryInterface<IZvCOMObject>(IRef<IInterface>(ABusinessObject));
  if (!com) com = Supports<IZvCOMObject>(ABusinessObject);
  if (!com) throw EIntfCastError(u"Interface not supported");
  const TGUID cls = com->GetCOMCLSID();
  const UnicodeString oid = ABusinessObject->GetOID();
  Invalidate(cls, &oid);
  IRef<IZvObjectSpace> os = ObjectSpace();
  const UnicodeString key = Key(cls, oid);
  if (os->GetBussinesObjectLoadDataCaching()) GetBOLoadData()->Remove(key);
  if (os->GetBussinesObjectCaching()) GetBO()->Remove(key);
}

void T::Clear() {
  Generic()->Clear();
  if (fBO) fBO->Clear();
  if (fBOLoadData) fBOLoadData->Clear();
}

}  // namespace uObjectSpaceCache
