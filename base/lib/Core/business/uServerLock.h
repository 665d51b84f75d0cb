// The client-side handle on the application-wide lock service: one lock
// identifier (the kind of lock), one connection identifier and a time-out;
// a caller's key K becomes the service key packed lock id + packed
// connection id + K. The handle holds no lock state of its own.
#pragma once

#include <functional>

#include "iAppContext.h"
#include "iComServerLock.h"

class TZvServerLock : public TObject {
 public:
  // The lock file access of the clients of one computer.
  static constexpr TGUID LocalFileLockID{0xC8D83020, 0x198C, 0x413A, {0x99, 0xD0, 0xB8, 0x04, 0xD5, 0xA8, 0x42, 0x02}};
  // Length of the prefix of a service key.
  static constexpr size_t KeyPrefixLength = 52;

  // The service comes from the context's object factory; without either
  // the creation fails (EInvalidCast).
  TZvServerLock(const TGUID& ALockID, const TGUID& AConnectionID, int32_t ATimeOut,
                const IRef<IZvApplicationContext>& AAppContext = AppContext());

  bool Acquire(const UnicodeString& AKey);
  bool Acquire(const UnicodeString& AKey, TZvLockInfo& ALockInfo);
  bool Acquire(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters* AParameters);
  // As Acquire, not released from the service's main list at destruction.
  bool AcquireWA(const UnicodeString& AKey, TZvLockInfo& ALockInfo);
  // The caller's keys of whatever keys the service answers.
  IRef<IZvStringSet> Acquire(const IRef<IZvStringSet>& AKeys);
  void Release(const UnicodeString& AKey);
  void Release(const UnicodeString& AKey, const TGUID& ALockInfoGUID);
  void Release(const IRef<IZvStringSet>& AKeys);
  bool IsAcquired(const UnicodeString& AKey);
  bool IsAcquired(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters* AParameters);
  // Any lock of this lock and connection identifier whose key starts so.
  bool IsAnyAcquired(const UnicodeString& AKeyPrefix);
  // Every lock of the service, not only this handle's.
  void ReleaseAll();

  UnicodeString ServiceKey(const UnicodeString& AKey) const { return fLockID + fConnectionID + AKey; }

  // Runs AProc while holding the lock on "<computer> <file name>", waiting
  // for it without limit (polling every 10 ms); released on every exit.
  static void ClientAccessToLocalFile(const UnicodeString& AFileName, const std::function<void()>& AProc,
                                      const IRef<IZvApplicationContext>& AAppContext = AppContext());

 private:
  IRef<IZvStringSet> ServiceKeys(const IRef<IZvStringSet>& AKeys) const;
  IRef<IZvComServerLock> fLocks;
  UnicodeString fLockID;
  UnicodeString fConnectionID;
  int32_t fTimeOut;
};
