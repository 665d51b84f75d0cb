// Access-right operations: the registry of operation names, whether the
// session's user may perform an operation on a secured point (with the
// system event "_CanBasePerformOperation_Hook" that may change the answer),
// whether the user holds a privilege, and the texts that name them.
#pragma once

#include <vector>

#include "iLocalization.h"
#include "iZelvo.h"

inline constexpr const char16_t* SZvOperationUndefined = u"Nedefinováno";
inline constexpr const char16_t* SZvNoPrivilege = u"Nemáte privilegium %s.";
inline constexpr const char16_t* SZvCanPerformOperationHook = u"_CanBasePerformOperation_Hook";
inline constexpr int ZvErrSecurityPointNotFound = 3105;
inline constexpr int ZvErrSecurityPrivilegeNotFound = 3108;

// The registry of operation names: lines "<packed GUID>=<name>" in
// registration order. Registering a GUID again replaces its name, an empty
// name removes it; nothing happens while the registry does not exist.
void ZvRegisterOperation(const TGUID& AGuid, const UnicodeString& AValue);
// "Nedefinováno" for an operation without a name (or without a registry).
UnicodeString ZvGetOperationName(const TGUID& AGuid);
// A text that is not 26 characters long reads as the null GUID.
UnicodeString ZvGetOperationName(const UnicodeString& APackedGuid);
// Every operation of the module's table, under the installation's rules
// (the localization and the system decide about three of them).
void ZvRegisterAllOperations();
void ZvRegisterAllOperationsFor(CFxLocalization::TKind AKind, bool AIsSystem3);
// The registry's lines, in order.
std::vector<UnicodeString> ZvRegisteredOperations();
// Made at unit initialization, freed at finalization.
void ZvCreateOperationRegistry();
void ZvFreeOperationRegistry();
// The unit: makes the registry and registers every operation; frees it.
void uZvSecurityInitialization();
void uZvSecurityFinalization();

// By GUID: ZvHiddenError 3105 "SecurityPointNotFound" (esFatal) when the
// definitions do not know the point, ZvError 3108
// "SecurityPrivilegeNotFound" (esSerious) for a privilege.
IRef<IZvSecurityPoint> ZvGetSecuredPoint(const IRef<IZvSecurityDefinitionManager>& ADefinitions, const TGUID& AGuid);
IRef<IZvSecurityPrivilege> ZvGetSecuredPrivilege(const IRef<IZvSecurityDefinitionManager>& ADefinitions,
                                                 const TGUID& AGuid);
// The operation's position on the point (a braced or packed GUID text);
// failures propagate.
int32_t ZvGetPointOperationID(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                              const TGUID& AOperation);

// A point the definitions do not know, and an operation the point does not
// define, restrict nothing. Any other failure reading the point refuses
// (and is written to the error log); a lost connection (ETCPDisconnected)
// reaches the caller. The system event "_CanBasePerformOperation_Hook" gets
// the packed operation GUID, the answer and the operation's message, and
// its answer stands.
bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                           const TGUID& AOperation);
bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const TGUID& APoint, const TGUID& AOperation);
// "group->point->operation"; empty when anything on the way fails.
UnicodeString ZvGetOperationMessage(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                                    const TGUID& AOperation);
// The privilege's name; empty when anything fails.
UnicodeString ZvGetPrivilegeName(const IRef<IZvContext>& AContext, const UnicodeString& APrivilegeGuidStr);
// Whether the session's user holds the privilege; any failure counts as not
// held. The second form says "Nemáte privilegium <name>." when not held.
bool ZvCheckPrivilege(const IRef<IZvContext>& AContext, const TGUID& APrivilege);
bool ZvCheckPrivilege(const IRef<IZvContext>& AContext, const TGUID& APrivilege, UnicodeString& AMessage);

// The enumeration callback of the security definitions: appends each item
// to the interface list (IZvList<IRef<IInterface>>) passed as EnumData.
class TZvSecurityEnumFunc {
 public:
  TZvSecurityEnumFunc() = delete;
  static void SecurityEnumFunc(const IRef<IZvSecurityCommon>& AIntf, const IRef<IInterface>& EnumData);
};
