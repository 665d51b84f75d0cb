// The record's edit lock: a named lock on the application server for the
// pair of class and object identifier, taken and released through the
// object and checked by its validation, so that a save cannot overwrite
// what another user is correcting.
#include "uBusObj.h"

#include "iDateTime.h"
#include "uObjects.h"

namespace {
// The lock identity of a new object: it needs no lock.
constexpr TGUID kNewObjectLock{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
}  // namespace

TZvBusinessObjectEditLock& TZvCustomBusinessObject::EditLock() {
  if (!fEditLock) {
    // The lock names the session: two sessions on one database are two
    // editors, and the holder sees its own lock as such.
    IRef<IZvObjectSpace> os = GetObjectSpace();
    IRef<IConnectionItem> connection = os ? os->GetConnection() : nullptr;
    fEditLock = std::make_unique<TZvBusinessObjectEditLock>(connection ? connection->GetSessionID() : TGUID{},
                                                            GetAppContext());
  }
  return *fEditLock;
}

bool TZvCustomBusinessObject::Acquire(TZvLockInfo& ALockInfo) {
  if (ZvHasState(FState, osNew)) {
    fInternalLockInfoGUID = kNewObjectLock;
    return true;
  }
  if (!EditLock().Acquire(GetClassID(), GetOID(), ALockInfo)) return false;
  fInternalLockInfoGUID = ALockInfo.GUID;
  return true;
}

bool TZvCustomBusinessObject::AcquireWA(TZvLockInfo& ALockInfo) {
  return EditLock().AcquireWA(GetClassID(), GetOID(), ALockInfo);
}

bool TZvCustomBusinessObject::IsAcquired() {
  if (fInternalLockInfoGUID == kNewObjectLock) return true;
  return EditLock().IsAcquired(GetClassID(), GetOID());
}

bool TZvCustomBusinessObject::IsAcquired(TGUID& AGUID) {
  AGUID = TGUID{};
  TZvLockInfo info;
  if (!EditLock().IsAcquired(GetClassID(), GetOID(), info)) return false;
  AGUID = info.GUID;
  return true;
}

void TZvCustomBusinessObject::Release() {
  // The object forgets its lock also when the server refuses the release.
  struct TForget {
    TGUID& Guid;
    ~TForget() { Guid = TGUID{}; }
  } forget{fInternalLockInfoGUID};
  if (fInternalLockInfoGUID != kNewObjectLock) EditLock().Release(GetClassID(), GetOID());
}

void TZvCustomBusinessObject::Release(const TGUID& AGUID) { EditLock().Release(GetClassID(), GetOID(), AGUID); }

bool TZvCustomBusinessObject::InternalValidateEditLock() {
  bool result = true;
  RunProfiled(u"InternalValidateEditLock", [&] {
    if (!ZvSettings().PessimisticEditLock || ZvHasState(FState, osNew) || GetUpMonikerClient()) return;
    TZvLockInfo holder;
    if (!EditLock().IsAcquired(GetClassID(), GetOID(), holder) || holder.IsOwnLock) return;
    UnicodeString at = CFxDateTime::ToStr(holder.CreatedAt);
    if (fInternalLockInfoGUID == TGUID{}) {
      // Another user is editing the record.
      if (!holder.UserName.empty())
        AddValidateErrorFmt(0, u"Záznam opravuje uživatel %0:s od %1:s.", {holder.KvorLoginUserName, at});
      else
        AddValidateErrorFmt(0, u"Na záznamu probíhá od %0:s oprava.", {at});
      result = false;
    } else if (fInternalLockInfoGUID != holder.GUID) {
      // Another user took the lock over since this object acquired it.
      if (!holder.UserName.empty())
        AddValidateErrorFmt(0, u"Opravu záznamu převzal uživatel %0:s od %1:s.", {holder.KvorLoginUserName, at});
      else
        AddValidateErrorFmt(0, u"Oprava záznamu byla převzata v %0:s.", {at});
      result = false;
    }
  });
  return result;
}
