/*
 * Passes lock requests on to the service in fLocks, after ServiceKey has turned the caller's keys
 * into service keys. The constructor obtains the service or throws, which is why the other methods
 * use fLocks without a check. ClientAccessToLocalFile builds a handle of its own to run a
 * procedure under a lock.
 */
#include "uServerLock.h"

#include <chrono>
#include <thread>

#include "iGenericsCollectionsFactory.h"
#include "iZALJclUtils.h"
#include "iZRLGuids.h"
#include "uZvObjects.h"

// Keeps its own copy of the parameters; with a null AParameters the set stays as newly created.
TZvServerLockParameters::TZvServerLockParameters(const TZvLockInfo& ALockInfo, TZvParameters* AParameters)
    : fLockInfo(ALockInfo), fParameters(std::make_unique<TZvParameters>()) {
  if (AParameters) fParameters->Assign(AParameters);
}

TZvServerLock::TZvServerLock(const TGUID& ALockID, const TGUID& AConnectionID, int32_t ATimeOut,
                             const IRef<IZvApplicationContext>& AAppContext)
    : fLockID(ZRLGuid::Pack(ALockID)), fConnectionID(ZRLGuid::Pack(AConnectionID)), fTimeOut(ATimeOut) {
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AAppContext);
  if (factory) fLocks = Supports<IZvComServerLock>(factory->CreateObject(CLSID_ZvComServerLock));
  // Reached both when the context has no factory and when the created object lacks the interface.
  if (!fLocks) throw EInvalidCast(u"Interface not supported");
}

bool TZvServerLock::Acquire(const UnicodeString& AKey) { return fLocks->Lock(ServiceKey(AKey), fTimeOut); }

bool TZvServerLock::Acquire(const UnicodeString& AKey, TZvLockInfo& ALockInfo) {
  return fLocks->Lock(ServiceKey(AKey), fTimeOut, ALockInfo, true);
}

bool TZvServerLock::Acquire(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters* AParameters) {
  return fLocks->Lock(ServiceKey(AKey), fTimeOut, ALockInfo, AParameters, true);
}

bool TZvServerLock::AcquireWA(const UnicodeString& AKey, TZvLockInfo& ALockInfo) {
  return fLocks->Lock(ServiceKey(AKey), fTimeOut, ALockInfo, false);
}

IRef<IZvStringSet> TZvServerLock::ServiceKeys(const IRef<IZvStringSet>& AKeys) const {
  auto keys = CFxHashSetFactory<UnicodeString>::New(0);
  // A null set is treated as an empty one.
  if (AKeys) AKeys->Each([&](const UnicodeString& k) { keys->Add(ServiceKey(k)); });
  return keys;
}

IRef<IZvStringSet> TZvServerLock::Acquire(const IRef<IZvStringSet>& AKeys) {
  IRef<IZvStringSet> answered = fLocks->Lock(ServiceKeys(AKeys), fTimeOut);
  auto mine = CFxHashSetFactory<UnicodeString>::New(0);
  if (answered)
    answered->Each([&](const UnicodeString& k) {
      // Cuts off the prefix that ServiceKey put on: a service key of 55 characters gives back the
      // caller's 3. A key shorter than the prefix becomes an empty one.
      mine->Add(k.size() >= KeyPrefixLength ? k.substr(KeyPrefixLength) : UnicodeString());
    });
  return mine;
}

void TZvServerLock::Release(const UnicodeString& AKey) { fLocks->Unlock(ServiceKey(AKey)); }

void TZvServerLock::Release(const UnicodeString& AKey, const TGUID& ALockInfoGUID) {
  fLocks->Unlock(ServiceKey(AKey), ALockInfoGUID);
}

void TZvServerLock::Release(const IRef<IZvStringSet>& AKeys) { fLocks->Unlock(ServiceKeys(AKeys)); }

bool TZvServerLock::IsAcquired(const UnicodeString& AKey) { return fLocks->IsLocked(ServiceKey(AKey)); }

bool TZvServerLock::IsAcquired(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters* AParameters) {
  return fLocks->IsLocked(ServiceKey(AKey), ALockInfo, AParameters);
}

bool TZvServerLock::IsAnyAcquired(const UnicodeString& AKeyPrefix) {
  return fLocks->IsAnyLocked(ServiceKey(AKeyPrefix));
}

void TZvServerLock::ReleaseAll() { fLocks->UnlockAll(); }

void TZvServerLock::ClientAccessToLocalFile(const UnicodeString& AFileName, const std::function<void()>& AProc,
                                            const IRef<IZvApplicationContext>& AAppContext) {
  // Callers share both identifiers here, so only the computer and file name in the key tell one
  // lock from another.
  TZvServerLock lock(LocalFileLockID, TGUID{}, -1, AAppContext);
  UnicodeString key = ZALJclUtils::GetLocalComputerName() + u" " + AFileName;
  while (!lock.Acquire(key)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Declared after lock and key, so it is destroyed before them, and after the waiting loop, so it
  // releases only a lock that was obtained.
  struct TRelease {
    TZvServerLock& lock;
    const UnicodeString& key;
    ~TRelease() {
      // An exception leaving a destructor would end the program, so a failed release is swallowed
      // and an error from AProc still reaches the caller.
      try {
        lock.Release(key);
      } catch (...) {
      }
    }
  } release{lock, key};
  AProc();
}
