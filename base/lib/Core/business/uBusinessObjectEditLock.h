// The pessimistic edit lock of stored business objects: one named lock per
// class and object identifier, held in the application server's lock
// service so that every session of every client sees who is editing.
#pragma once

#include <memory>

#include "Core.Types.h"
#include "GenericsDefaults.h"
#include "uServerLock.h"

using TZvEditLockPair = TPair<TGUID, UnicodeString>;  // class GUID, object identifier

// The packed class GUID followed directly by the object identifier.
UnicodeString ToKey(const TGUID& AGuid, const UnicodeString& AID);
// The GUID of the first 26 characters (null when they do not unpack) and
// the 10 characters from position 27.
TZvEditLockPair FromKey(const UnicodeString& AKey);

class TZvBusinessObjectEditLock : public TObject {
 public:
  // All business-object edit locks share this lock identifier.
  static constexpr TGUID LockID{0x5D4B1C05, 0xB982, 0x468A, {0x83, 0x4B, 0x99, 0xE9, 0x44, 0x01, 0x16, 0x98}};

  // The time-out is the configured "BusinessObjectEditLockTimeOut",
  // taken now and kept for the life of the lock object.
  explicit TZvBusinessObjectEditLock(const TGUID& AConnection,
                                     const IRef<IZvApplicationContext>& AAppContext = AppContext());
  ~TZvBusinessObjectEditLock() override;

  bool Acquire(const TGUID& ACLSID, const UnicodeString& AID);
  bool Acquire(const TGUID& ACLSID, const UnicodeString& AID, TZvLockInfo& ALockInfo);
  // One request for all pairs (equal pairs fall together); answers the
  // pairs of the keys the service returns.
  TVec<TZvEditLockPair> Acquire(const TVec<TZvEditLockPair>& AIDs);
  // Without waiting (the web-application form of the server lock).
  bool AcquireWA(const TGUID& ACLSID, const UnicodeString& AID, TZvLockInfo& ALockInfo);
  void Release(const TGUID& ACLSID, const UnicodeString& AID);
  void Release(const TGUID& ACLSID, const UnicodeString& AID, const TGUID& ALockInfoGUID);
  void Release(const TVec<TZvEditLockPair>& AIDs);
  bool IsAcquired(const TGUID& ACLSID, const UnicodeString& AID);
  bool IsAcquired(const TGUID& ACLSID, const UnicodeString& AID, TZvLockInfo& ALockInfo);

 private:
  std::unique_ptr<TZvServerLock> fServerLock;
};
