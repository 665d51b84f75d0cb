/*
 * Finds the link manager class registered for a pair of source and target classes and creates an
 * object of it. The registrations are read from the repository on the first request and kept in
 * one cache shared by all callers, so the context passed later serves only to create the object.
 * FreeCache drops the list, and the next request reads it again.
 */
#include "iBOLinks.h"

#include <map>
#include <memory>
#include <mutex>

#include "StringList.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uRepos.h"
#include "uZvObjects.h"

namespace {
const UnicodeString kKey = u"\\BOLinkManagers";

using TCache = std::multimap<UnicodeString, std::unique_ptr<TZvBOLinkManagerRecord>>;

// Loading, searching and freeing run under one lock, so a FreeCache on
// another thread never frees the list under a running search.
std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}
std::unique_ptr<TCache>& Cache() {
  static std::unique_ptr<TCache> c;
  return c;
}

std::unique_ptr<TCache> LoadCache(const IRef<IZvApplicationContext>& AAppContext) {
  auto cache = std::make_unique<TCache>();
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(CLASSES_ROOT);
  TStringList names;
  if (repository.OpenKey(kKey, false)) {
    repository.GetKeyNames(&names);
    repository.CloseKey();
  }
  // Each subkey's name is the manager's class identifier, and its two values give the pair it
  // links.
  for (int i = 0; i < names.Count(); ++i) {
    ZRL_ASSERT(repository.OpenKey(kKey + u"\\" + names[i], false));
    TGUID source = ZRLGuid::Unpack(repository.ReadString(u"SourceCLSID"));
    TGUID target = ZRLGuid::Unpack(repository.ReadString(u"TargetCLSID"));
    // Unpacking and packing again gives stored identifiers the same spelling as the search key
    // built in FindManager.
    cache->emplace(ZRLGuid::Pack(source) + ZRLGuid::Pack(target),
                   std::make_unique<TZvBOLinkManagerRecord>(ZRLGuid::Unpack(names[i]), source, target));
    repository.CloseKey();
  }
  return cache;
}

TGUID FindManager(const TGUID& ASourceCLSID, const TGUID& ATargetCLSID,
                  const IRef<IZvApplicationContext>& AAppContext) {
  std::lock_guard<std::mutex> g(CacheLock());
  if (!Cache()) Cache() = LoadCache(AAppContext);  // a failure leaves no cache
  UnicodeString source = ZRLGuid::Pack(ASourceCLSID), target = ZRLGuid::Pack(ATargetCLSID);
  // The order matters: source A with target B does not find a manager registered for B to A.
  // Several managers may share a pair, and find answers one of them.
  auto it = Cache()->find(source + target);
  if (it == Cache()->end())
    throw ZvError::CreateFmt(ZvErrBOLinkManagerNotFound, SZvBOLinkManagerNotFound, esInformational,
                             {source, target});
  return it->second->CLSID();
}
}  // namespace

IRef<IZvBOLinkManager> CZvBOLinkManager::New(const TGUID& ASourceCLSID, const TGUID& ATargetCLSID,
                                             const IRef<IZvApplicationContext>& AAppContext) {
  // The identifier is returned by value and the lock is released before the object is created, so
  // creation does not hold up other searches.
  TGUID cls = FindManager(ASourceCLSID, ATargetCLSID, AAppContext);
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AAppContext);
  if (!factory) throw EInvalidCast(u"Interface not supported");
  IRef<IZvBOLinkManager> manager = Supports<IZvBOLinkManager>(factory->CreateObject(cls));
  if (!manager) throw EIntfCastError(u"Interface not supported");
  return manager;
}

void CZvBOLinkManager::FreeCache() {
  std::lock_guard<std::mutex> g(CacheLock());
  Cache().reset();
}
