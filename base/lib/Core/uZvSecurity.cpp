/*
 * Decides whether the session's user may perform an operation on a secured point, and names
 * operations for messages. A check first resolves point and operation to a position through the
 * definition manager, then asks the security manager with a mask made from that position.
 * Operation names live in one process-wide registry, and its lock is held for each read and
 * change.
 */
#include "uZvSecurity.h"

#include <map>
#include <mutex>

#include "iZRLGuids.h"
#include "uError.h"
#include "uMixFunc.h"

namespace {

struct TOperationRegistry {
  std::mutex Lock;
  std::map<TGUID, UnicodeString> Names;
};

TOperationRegistry& Registry() {
  // Built on first use, so names can be registered even during static initialization of other
  // modules.
  static TOperationRegistry r;
  return r;
}

}  // namespace

void ZvRegisterOperation(const TGUID& AGuid, const UnicodeString& AValue) {
  TOperationRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  if (AValue.empty())
    r.Names.erase(AGuid);
  else
    r.Names[AGuid] = AValue;
}

UnicodeString ZvGetOperationName(const TGUID& AGuid) {
  TOperationRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  auto it = r.Names.find(AGuid);
  // The name is copied into the result while the lock is still held, so a later removal cannot
  // affect the caller.
  return it == r.Names.end() ? UnicodeString(SZvOperationUndefined) : it->second;
}

UnicodeString ZvGetOperationName(const UnicodeString& APackedGuid) {
  // Only a text of 26 characters is unpacked; one of another length is looked up as the empty
  // GUID.
  return ZvGetOperationName(APackedGuid.size() == 26 ? ZRLGuid::Unpack(APackedGuid) : TGUID{});
}

IRef<IZvSecurityPoint> ZvGetSecuredPoint(const IRef<IZvSecurityDefinitionManager>& ADefinitions, const TGUID& AGuid) {
  IRef<IZvSecurityPoint> point = ADefinitions->GetPoint(ZRLGuid::Pack(AGuid));
  if (!point) throw ZvHiddenError(ZvErrSecurityPointNotFound, u"SecurityPointNotFound", esFatal);
  return point;
}

int32_t ZvGetPointOperationID(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                              const TGUID& AOperation) {
  IRef<IZvSecurityDefinitionManager> defs = AContext->GetCentralCache()->GetSecurityDefinitionManager();
  return ZvGetSecuredPoint(defs, ZRLGuid::UnpackEx(APointGuidStr))->GetOperationID(AOperation);
}

bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                           const TGUID& AOperation) {
  int32_t position;
  try {
    position = ZvGetPointOperationID(AContext, APointGuidStr, AOperation);
  } catch (const ZvHiddenError& e) {
    if (e.ErrorCode() == ZvErrSecurityPointNotFound) return true;
    return false;
  } catch (const Exception&) {
    // A failing security service grants nothing.
    return false;
  }
  // A negative position means the point does not define the operation, so access is granted
  // without asking the security manager.
  if (position < 0) return true;
  // From here on a failure refuses whatever its code, unlike the not-found case above, which
  // grants.
  try {
    UnicodeString login = AContext->GetCompanyCache()->GetLoginID();
    return AContext->GetCentralCache()->GetSecurityManager()->PointAccessCheck(
        login, APointGuidStr, static_cast<int32_t>(ZvCreateMask(position)));
  } catch (const Exception&) {
    return false;
  }
}

bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const TGUID& APoint, const TGUID& AOperation) {
  return ZvCanPerformOperation(AContext, ZRLGuid::Pack(APoint), AOperation);
}

UnicodeString ZvGetOperationMessage(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                                    const TGUID& AOperation) {
  try {
    IRef<IZvSecurityDefinitionManager> defs = AContext->GetCentralCache()->GetSecurityDefinitionManager();
    IRef<IZvSecurityPoint> point = ZvGetSecuredPoint(defs, ZRLGuid::UnpackEx(APointGuidStr));
    // Group "Sales", point "Orders" and an operation without a name give
    // "Sales->Orders->Nedefinováno".
    return point->Get_GroupName() + u"->" + point->Get_Name() + u"->" + ZvGetOperationName(AOperation);
  } catch (const Exception&) {
    return UnicodeString();
  }
}
