#include "uNonNativeClient.h"

#include <atomic>
#include <memory>

#include "SyncObjs.h"
#include "Thread.Vars.h"
#include "iRepository.h"
#include "iZRLProperties.h"
#include "iZRLScope.h"
#include "iZRLSystem.h"
#include "iZRLZelvoEnv.h"
#include "iDateTime.h"
#include "uLogs.h"
#include "uRepos.h"
#include "uServerLock.h"

namespace {

TCriticalSection* gLock = nullptr;
std::atomic<TStringList*> gList{nullptr};
// The register's count, kept beside it under the lock: the cheap tests
// before taking the lock read this, never the list itself.
std::atomic<int> gCount{0};
std::atomic<bool> gNonNativeMode{false};
TZvCustomLog* gLog = nullptr;

UnicodeString ClientId() { return UIntToStr(ZRLSystem::GetCurrentThreadId()); }

bool RegisterEmpty() { return gCount.load() == 0; }

bool LogActive() { return gLog && gLog->GetActive(); }

struct TLocked {
  TLocked() { CFxNonNativeClient::Lock(); }
  ~TLocked() { CFxNonNativeClient::Unlock(); }
};

}  // namespace

// The class's lock as a pair of calls (TLocked and the callers' own
// brackets): each takes or gives back what the other one pairs with.
void CFxNonNativeClient::Lock() ZV_NO_THREAD_SAFETY_ANALYSIS { gLock->Enter(); }
void CFxNonNativeClient::Unlock() ZV_NO_THREAD_SAFETY_ANALYSIS { gLock->Leave(); }

TStringList* CFxNonNativeClient::List() {
  if (TStringList* l = gList.load()) return l;
  TLocked g;
  if (!gList.load()) {
    auto* l = new TStringList(true);
    l->SetSorted(true);
    gList.store(l);
  }
  return gList.load();
}

bool CFxNonNativeClient::IsNonNativeClient() {
  if (RegisterEmpty()) return false;
  TLocked g;
  return List()->IndexOf(ClientId()) >= 0;
}

UnicodeString CFxNonNativeClient::ClientLanguage() {
  if (gNonNativeMode.load() && !RegisterEmpty()) {
    TLocked g;
    TStringList* l = List();
    int i = l->IndexOf(ClientId());
    if (i >= 0) {
      const UnicodeString& lang = static_cast<TZvNonNativeClientInfo*>(l->Objects(i))->ClientLanguage();
      if (!lang.empty()) return lang;
    }
  }
  return CFxUserLang::UserLanguage();
}

void CFxNonNativeClient::SetClientLanguage(const UnicodeString& ALanguage) {
  if (ALanguage == CFxUserLang::UserLanguage()) return;
  UnicodeString id = ClientId();
  bool added = false;
  {
    TStringList* l = List();
    TLocked g;
    if (l->IndexOf(id) < 0) {
      auto* info = new TZvNonNativeClientInfo();
      info->SetClientLanguage(ALanguage);
      info->SetIsNonNative(true);
      l->AddObject(id, info);
      gCount.store(l->Count());
      added = true;
    }
  }
  if (added && LogActive()) {
    gLog->WriteEventFmt(logInfo, u"New client id = %s", {id});
    gLog->WriteEventFmt(logInfo, u"Client id = %s; Language = %s; IsNonNative = %s", {id, ALanguage, u"True"});
  }
}

void CFxNonNativeClient::DeleteClient() {
  if (RegisterEmpty() || !gLock) return;
  UnicodeString id = ClientId();
  TLocked g;
  TStringList* l = List();
  int i = l->IndexOf(id);
  if (i < 0) return;
  if (LogActive()) gLog->WriteEventFmt(logNotice, SZvNonNativeClientEnded, {id});
  l->Delete(i);
  gCount.store(l->Count());
}

bool CFxNonNativeClient::NonNativeMode() { return gNonNativeMode.load(); }
void CFxNonNativeClient::SetNonNativeModeForTesting(bool AOn) { gNonNativeMode.store(AOn); }

void CFxNonNativeClient::TestInstrumentedStorage(const IRef<IZvApplicationContext>& AAppContext) {
  if (!IsNonNativeClient()) return;
  TZvServerLock lock(InstrumentationLockID, TGUID(), -1, AAppContext);
  UnicodeString machine = ZRLSystem::GetMachineName();
  // The outcome of the acquisition is not tested: instrumenting twice only
  // loads the same file again.
  lock.Acquire(machine);
  TZvScopeExit atEnd([&] { lock.Release(machine); });
  TZvRepository r(AAppContext, true);
  r.SetRootKey(ROOT);
  UnicodeString key = u"\\LANG\\" + CFxUserLang::UserLanguage();
  if (!r.KeyExists(key)) {
    if (LogActive()) gLog->WriteEvent(logNotice, SZvNonNativeInstrumentation);
    UnicodeString file = ZRLZelvoEnv::ZRLPackagePath() + u"Storage.stf";
    r.OpenKey(key, true);
    // A branch that stays after a failed load would pass for a filled one:
    // every later client finds the key and loads nothing, so it goes again.
    bool loaded = false;
    try {
      loaded = r.LoadKey(file);
    } catch (...) {
      r.CloseKey();
      r.DeleteKey(key);
      throw;
    }
    r.CloseKey();
    if (!loaded) {
      r.DeleteKey(key);
      if (LogActive()) gLog->WriteEventFmt(logNotice, SZvNonNativeInstrumentationFailed, {file});
      return;
    }
    if (r.OpenKey(key, false)) {
      r.WriteString(u"InstrumentedAt", CFxDateTime::DateTimeToStr(Now()));
      r.WriteString(u"InstrumentedBy", ZRLSystem::GetUserName());
      r.WriteString(u"MachineName", machine);
      r.CloseKey();
    }
  }
}

namespace {
void DeleteEndingClient() { CFxNonNativeClient::DeleteClient(); }
}  // namespace

void uNonNativeClientInitialization() {
  gLock = new TCriticalSection();
  gLog = new TZvCustomLog(u"NonNativeClients", true);
  RegisterFinalizeProc(DeleteEndingClient);
}

void uNonNativeClientFinalization() {
  UnregisterFinalizeProc(DeleteEndingClient);
  delete gList.exchange(nullptr);
  gCount.store(0);
  delete gLog;
  gLog = nullptr;
  delete gLock;
  gLock = nullptr;
}
