// The lock service's interface (the service is outside this module), the
// record describing a held lock and the carrier of a lock's parameters.
#pragma once

#include <memory>

#include "iGenericsCollections.h"
#include "uParams.h"

struct TZvLockInfo {
  TDateTime CreatedAt = 0;
  int32_t TimeOut = 0;
  UnicodeString UserName;
  UnicodeString MachineName;
  UnicodeString KvorLoginUserName;
  uint64_t ClientPID = 0;
  TGUID GUID;
  bool IsOwnLock = false;

  void Init() { *this = TZvLockInfo(); }
};

struct IZvServerLockParameters : public virtual IInterface {
  static constexpr TGUID IID{0x29F31291, 0xB427, 0x406E, {0x9F, 0x09, 0x6E, 0xC8, 0x13, 0x9E, 0x2B, 0x05}};
  virtual TZvLockInfo GetLockInfo() = 0;
  virtual TZvParameters* GetParameters() = 0;
};

class TZvServerLockParameters : public TInterfacedObject, public virtual IZvServerLockParameters {
 public:
  // Keeps a copy of the record and of the list (nil: an empty list).
  TZvServerLockParameters(const TZvLockInfo& ALockInfo, TZvParameters* AParameters);
  TZvLockInfo GetLockInfo() override { return fLockInfo; }
  TZvParameters* GetParameters() override { return fParameters.get(); }

 private:
  TZvLockInfo fLockInfo;
  std::unique_ptr<TZvParameters> fParameters;
};

using IZvStringSet = IZvHashSet<UnicodeString>;

struct IZvComServerLock : public virtual IInterface {
  static constexpr TGUID IID{0xD3CDE403, 0x4967, 0x11D1, {0xBB, 0x67, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
  virtual bool Lock(const UnicodeString& AKey, int32_t ATimeOut) = 0;
  // On failure ALockInfo describes the holder.
  virtual bool Lock(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo& ALockInfo,
                    bool AReleaseFromMainListAtDestroy) = 0;
  virtual bool Lock(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo& ALockInfo, TZvParameters* AParameters,
                    bool AReleaseFromMainListAtDestroy) = 0;
  virtual IRef<IZvStringSet> Lock(const IRef<IZvStringSet>& AKeys, int32_t ATimeOut) = 0;
  virtual void Unlock(const UnicodeString& AKey) = 0;
  virtual void Unlock(const UnicodeString& AKey, const TGUID& ALockInfoGUID) = 0;
  virtual void Unlock(const IRef<IZvStringSet>& AKeys) = 0;
  virtual bool IsAnyLocked(const UnicodeString& AKeyPrefix) = 0;
  virtual bool IsLocked(const UnicodeString& AKey) = 0;
  virtual bool IsLocked(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters* AParameters) = 0;
  virtual void UnlockAll() = 0;
};

// The class of the lock service object the object factory creates.
inline constexpr TGUID CLSID_ZvComServerLock{0xD3CDE404, 0x4967, 0x11D1, {0xBB, 0x67, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
