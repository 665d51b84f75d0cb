/*
 * Keeps a list of the live class factories and writes their registration into an in-memory key
 * store. A factory enters the list in its constructor and leaves it in its destructor, so the list
 * holds plain pointers and owns nothing. One lock guards the list but not the key store.
 */
#include "uComObj.h"

#include <algorithm>
#include <mutex>

#include "GuidUtils.h"

namespace {
std::mutex& ManagerLock() {
  static std::mutex m;
  return m;
}
}  // namespace

TComClassManager& ComClassManager() {
  // Built on first use, so static factories can register whatever the start-up order, and it
  // outlives them.
  static TComClassManager m;
  return m;
}

std::map<UnicodeString, UnicodeString>& ComRegistry() {
  static std::map<UnicodeString, UnicodeString> r;
  return r;
}

void TComClassManager::Add(TComObjectFactory* f) {
  std::lock_guard<std::mutex> g(ManagerLock());
  FFactories.push_back(f);
}

void TComClassManager::Remove(TComObjectFactory* f) {
  std::lock_guard<std::mutex> g(ManagerLock());
  FFactories.erase(std::remove(FFactories.begin(), FFactories.end(), f), FFactories.end());
}

TComObjectFactory* TComClassManager::GetFactoryFromClassID(const TGUID& id) const {
  std::lock_guard<std::mutex> g(ManagerLock());
  for (TComObjectFactory* f : FFactories)
    if (f->ClassID() == id) return f;
  return nullptr;
}

void TComClassManager::ForEachFactory(const std::function<void(TComObjectFactory*)>& proc) const {
  // proc runs on a copy, outside the lock: the mutex isn't recursive, so a proc that adds, removes
  // or looks up a factory would otherwise block itself. It must not destroy factories still to be
  // visited.
  std::vector<TComObjectFactory*> copy;
  {
    std::lock_guard<std::mutex> g(ManagerLock());
    copy = FFactories;
  }
  for (TComObjectFactory* f : copy) proc(f);
}

TComObjectFactory::TComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass, const TGUID& ClassID,
                                     const UnicodeString& ClassName, const UnicodeString& Description,
                                     TClassInstancing Instancing, TThreadingModel ThreadingModel)
    : FComServer(ComServer),
      FComClass(ComClass),
      FClassID(ClassID),
      FClassName(ClassName),
      FDescription(Description),
      FInstancing(Instancing),
      FThreadingModel(ThreadingModel) {
  ComClassManager().Add(this);
}

TComObjectFactory::~TComObjectFactory() { ComClassManager().Remove(this); }

UnicodeString TComObjectFactory::GetProgID() {
  UnicodeString server = FComServer ? FComServer->GetServerName() : UnicodeString();
  if (server.empty() || FClassName.empty()) return UnicodeString();
  return server + u"." + FClassName;
}

IRef<IInterface> TComObjectFactory::CreateComObject() {
  return FComClass.Create ? FComClass.Create() : IRef<IInterface>();
}

void TComObjectFactory::UpdateRegistry(bool Register) {
  if (FInstancing == ciInternal) return;
  auto& reg = ComRegistry();
  UnicodeString clsid = GUIDToString(FClassID);
  UnicodeString key = u"CLSID\\" + clsid;
  UnicodeString progID = GetProgID();
  if (Register) {
    reg[key] = FDescription;
    reg[key + u"\\InprocServer32"] = FComServer ? FComServer->GetServerFileName() : UnicodeString();
    // Indexed by the enum value, so both orders must match; the empty first entry only holds the
    // place of tmSingle.
    static const char16_t* const models[] = {u"", u"Apartment", u"Free", u"Both", u"Neutral"};
    if (FThreadingModel != tmSingle) reg[key + u"\\InprocServer32\\@ThreadingModel"] = models[FThreadingModel];
    if (!progID.empty()) {
      reg[progID] = FDescription;
      reg[progID + u"\\Clsid"] = clsid;
      reg[key + u"\\ProgID"] = progID;
    }
  } else {
    for (auto it = reg.begin(); it != reg.end();) {
      const UnicodeString& k = it->first;
      // The program ID is compared with its backslash, or removing "Srv.Doc" would also take
      // "Srv.Document".
      bool mine = k.compare(0, key.size(), key) == 0 ||
                  (!progID.empty() && (k == progID || k.compare(0, progID.size() + 1, progID + u"\\") == 0));
      // k refers into the entry being erased and must not be used after this.
      it = mine ? reg.erase(it) : std::next(it);
    }
  }
}
