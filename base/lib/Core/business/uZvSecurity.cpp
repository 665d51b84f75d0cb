/*
 * Keeps a registry of operation names by packed GUID and decides whether a session's user may
 * perform an operation or holds a privilege. The registry is one shared object behind a mutex; the
 * start creates it and notes which table lines apply, and the first use puts them in. A right is
 * read in steps: the security point gives the operation's position, the position becomes a mask,
 * the security manager checks the mask for the login, and a system event hook has the last word.
 * Privileges go straight to the manager, without the hook.
 */
#include "uZvSecurity.h"

#include <memory>
#include <mutex>
#include <optional>

#include "StringList.h"
#include "iKvorSystem.h"
#include "iTCPComm.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uSysEventHook.h"

namespace {

// The module's operations: one line per operation, tab-separated (see the
// file's head).
const char kOperationTable[] =
#include "uZvSecurityOperations.inc"
    ;

// Lock guards both Lines and Pending.
struct TOperationRegistry {
  std::mutex Lock;
  std::unique_ptr<TStringList> Lines;  // nil while the registry does not exist
  // The module's table as the unit's start chose it, not yet registered:
  // most runs (a driver's call among them) never ask for an operation, so
  // the table goes in at the registry's first use, before anything else.
  struct TPending {
    bool Slovak, System3;
  };
  std::optional<TPending> Pending;
};

// A function-local static is built on the first call, so the registry is ready whichever unit asks
// for it first.
TOperationRegistry& Registry() {
  static TOperationRegistry r;
  return r;
}

// Empty fields are kept so that column numbers hold: "a", tab, tab, "b" gives three fields, the
// middle one empty. An empty line gives one empty field.
std::vector<UnicodeString> SplitTabs(const UnicodeString& ALine) {
  std::vector<UnicodeString> fields;
  size_t from = 0;
  for (;;) {
    size_t tab = ALine.find(u'\t', from);
    fields.push_back(ALine.substr(from, tab == UnicodeString::npos ? UnicodeString::npos : tab - from));
    if (tab == UnicodeString::npos) return fields;
    from = tab + 1;
  }
}

bool HasMark(const std::vector<UnicodeString>& AFields, const char16_t* AMark) {
  // Columns 0 to 3 are fixed, with the GUID in 2 and the name in 3; marks start at 4 and may come
  // in any order.
  for (size_t i = 4; i < AFields.size(); ++i)
    if (AFields[i] == AMark) return true;
  return false;
}

// Whether the table leaves out the operations marked "notSlovak".
bool SlovakTable(CFxLocalization::TKind AKind) {
  switch (AKind) {
    case CFxLocalization::lkCzech:
    case CFxLocalization::lkSwitzer: return false;
    case CFxLocalization::lkSlovak: return true;
    default: ZRL_ASSERT_MSG(false, CFxLocalization::UnknownLocalizationMessage());
  }
  return false;
}

// The table's lines into the registry (held locked).
void RegisterTable(TOperationRegistry& r, bool ASlovak, bool AIsSystem3) {
  const UnicodeString table = U16(kOperationTable);
  size_t from = 0;
  while (from < table.size()) {
    size_t end = table.find(u'\n', from);
    // The last line may lack its newline: with a table of 10 characters, end becomes 10 and from
    // 11, which ends the loop.
    if (end == UnicodeString::npos) end = table.size();
    UnicodeString line = table.substr(from, end - from);
    from = end + 1;
    if (line.empty() || line[0] == u'#') continue;
    std::vector<UnicodeString> fields = SplitTabs(line);
    // Must precede the reads of fields[2] and fields[3] below.
    ZRL_ASSERT(fields.size() >= 4);
    if (ASlovak && HasMark(fields, u"notSlovak")) continue;
    if (AIsSystem3 && HasMark(fields, u"notSystem3")) continue;
    // Unpacking and packing again brings the table's GUID to the same key form that
    // ZvGetOperationName looks up.
    if (r.Lines) r.Lines->SetValues(ZRLGuid::Pack(ZRLGuid::UnpackEx(fields[2])), fields[3]);
  }
}

// The registry, locked, with the table the start chose in it.
struct TUsedRegistry {
  TOperationRegistry& r = Registry();
  // Members are initialised in declaration order, so r must stay above g. The lock lasts as long
  // as this object, and the mutex is not recursive: code holding a TUsedRegistry must not call a
  // function that locks the registry again.
  std::lock_guard<std::mutex> g{r.Lock};
  TUsedRegistry() {
    if (!r.Pending) return;
    const TOperationRegistry::TPending p = *r.Pending;
    // Cleared along with taking the copy, so later uses do not register the table again.
    r.Pending.reset();
    RegisterTable(r, p.Slovak, p.System3);
  }
};

}  // namespace

void ZvCreateOperationRegistry() {
  TOperationRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  r.Lines = std::make_unique<TStringList>(dupAccept, false, false);
  // A choice made for the previous registry must not fill the new one.
  r.Pending.reset();
}

// Afterwards registering does nothing and lookups give SZvOperationUndefined, until the registry
// is created again.
void ZvFreeOperationRegistry() {
  TOperationRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  r.Lines.reset();
  r.Pending.reset();
}

void ZvRegisterOperation(const TGUID& AGuid, const UnicodeString& AValue) {
  // Taking the registry this way puts a pending table in first, so the module's lines go in ahead
  // of AValue even on the first use.
  TUsedRegistry u;
  if (u.r.Lines) u.r.Lines->SetValues(ZRLGuid::Pack(AGuid), AValue);
}

UnicodeString ZvGetOperationName(const TGUID& AGuid) {
  TUsedRegistry u;
  UnicodeString name = u.r.Lines ? u.r.Lines->Values(ZRLGuid::Pack(AGuid)) : UnicodeString();
  return name.empty() ? UnicodeString(SZvOperationUndefined) : name;
}

UnicodeString ZvGetOperationName(const UnicodeString& APackedGuid) {
  // Text of any other length than 26 is not unpacked but looked up as the null GUID.
  return ZvGetOperationName(APackedGuid.size() == 26 ? ZRLGuid::Unpack(APackedGuid) : TGUID{});
}

std::vector<UnicodeString> ZvRegisteredOperations() {
  // The lines are copied under the lock, so the caller's list does not follow later registrations.
  TUsedRegistry u;
  std::vector<UnicodeString> lines;
  if (u.r.Lines)
    for (int i = 0; i < u.r.Lines->Count(); ++i) lines.push_back(u.r.Lines->Get(i));
  return lines;
}

void ZvRegisterAllOperationsFor(CFxLocalization::TKind AKind, bool AIsSystem3) {
  const bool slovak = SlovakTable(AKind);
  // A pending table goes in first and this one is added to it. Nothing is removed: lines marked
  // "notSlovak" that a Czech start brought in stay after a Slovak call.
  TUsedRegistry u;
  RegisterTable(u.r, slovak, AIsSystem3);
}

void ZvRegisterAllOperations() { ZvRegisterAllOperationsFor(CFxLocalization::Kind(), ZRLKvorSystem::IsSystem3()); }

void uZvSecurityInitialization() {
  ZvCreateOperationRegistry();
  // The installation's choice is taken now; the table goes in at first use.
  const bool slovak = SlovakTable(CFxLocalization::Kind());
  const bool system3 = ZRLKvorSystem::IsSystem3();
  TOperationRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  // Must follow ZvCreateOperationRegistry, which clears Pending. That call takes the lock itself,
  // so the lock here is acquired only after it has returned.
  r.Pending = TOperationRegistry::TPending{slovak, system3};
}

void uZvSecurityFinalization() { ZvFreeOperationRegistry(); }

namespace {
// A session without security definitions cannot answer a right: the
// callers take that as a failure to read the point (a refusal).
void RequireDefinitions(const IRef<IZvSecurityDefinitionManager>& ADefinitions) {
  if (!ADefinitions) throw ZvError(0, u"Definice přístupových práv nejsou k dispozici.", esSerious);
}

// A session missing a part the rights are read through fails the same way.
IRef<IZvCentralCache> CentralOf(const IRef<IZvContext>& AContext) {
  IRef<IZvCentralCache> central = AContext ? AContext->GetCentralCache() : nullptr;
  if (!central) throw ZvError(0, u"Přístupová práva relace nejsou k dispozici.", esSerious);
  return central;
}

IRef<IZvSecurityManager> ManagerOf(const IRef<IZvContext>& AContext) {
  IRef<IZvSecurityManager> manager = CentralOf(AContext)->GetSecurityManager();
  if (!manager) throw ZvError(0, u"Přístupová práva uživatelů nejsou k dispozici.", esSerious);
  return manager;
}

UnicodeString LoginOf(const IRef<IZvContext>& AContext) {
  IRef<IZvCompanyCache> company = AContext ? AContext->GetCompanyCache() : nullptr;
  if (!company) throw ZvError(0, u"Relace nemá přihlášeného uživatele.", esSerious);
  return company->GetLoginID();
}
}  // namespace

IRef<IZvSecurityPoint> ZvGetSecuredPoint(const IRef<IZvSecurityDefinitionManager>& ADefinitions, const TGUID& AGuid) {
  RequireDefinitions(ADefinitions);
  IRef<IZvSecurityPoint> point = ADefinitions->GetPoint(ZRLGuid::Pack(AGuid));
  // ZvCanPerformOperation recognises this case by both the exception type and the code; changing
  // either would turn an undefined point from unrestricted into refused.
  if (!point) throw ZvHiddenError(ZvErrSecurityPointNotFound, u"SecurityPointNotFound", esFatal);
  return point;
}

IRef<IZvSecurityPrivilege> ZvGetSecuredPrivilege(const IRef<IZvSecurityDefinitionManager>& ADefinitions,
                                                 const TGUID& AGuid) {
  RequireDefinitions(ADefinitions);
  IRef<IZvSecurityPrivilege> privilege = ADefinitions->GetPrivilege(ZRLGuid::Pack(AGuid));
  if (!privilege) throw ZvError(ZvErrSecurityPrivilegeNotFound, u"SecurityPrivilegeNotFound", esSerious);
  return privilege;
}

int32_t ZvGetPointOperationID(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                              const TGUID& AOperation) {
  return ZvGetSecuredPoint(CentralOf(AContext)->GetSecurityDefinitionManager(), ZRLGuid::UnpackEx(APointGuidStr))
      ->GetOperationID(AOperation);
}

// The outcome before the hook: an undefined point or a negative position allows, a position of 0
// or more leaves it to the manager, and other failures refuse, except a lost connection, which is
// thrown on.
bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                           const TGUID& AOperation) {
  // Without a session nobody can be asked for the right, nor can its script
  // run: a refusal, as any right that cannot be read.
  if (!AContext) return false;
  bool allowed = false;
  // Tells a position of -1 that was read from the initial -1. Without it a failed read would pass
  // for an undefined operation and be allowed.
  bool pointRead = false;
  int32_t position = -1;
  try {
    position = ZvGetPointOperationID(AContext, APointGuidStr, AOperation);
    pointRead = true;
  } catch (const ETCPDisconnected&) {
    // A lost connection must reach the caller rather than look like a refusal. Handlers are tried
    // in order, so this one has to stay ahead of the one for Exception.
    throw;
  } catch (const Exception& e) {
    const ZvHiddenError* hidden = dynamic_cast<const ZvHiddenError*>(&e);
    if (hidden && hidden->ErrorCode() == ZvErrSecurityPointNotFound) {
      allowed = true;  // a point nobody defined restricts nothing
    } else {
      // A failing security service or a damaged definition grants nothing.
      ZvErrorLog().LogException(e);
    }
  }
  if (pointRead) {
    if (position < 0) {
      allowed = true;  // an operation the point does not define is not restricted
    } else {
      try {
        const UnicodeString login = LoginOf(AContext);
        // The manager takes a mask, not the position itself.
        allowed = ManagerOf(AContext)->PointAccessCheck(login, APointGuidStr,
                                                        static_cast<int32_t>(ZvCreateMask(position)));
      } catch (const ETCPDisconnected&) {
        throw;
      } catch (const Exception& e) {
        allowed = false;
        ZvErrorLog().LogException(e);
      }
    }
  }

  // The hook runs for allowed and refused operations alike, and outside the try blocks, so what it
  // throws reaches the caller.
  const UnicodeString message = ZvGetOperationMessage(AContext, APointGuidStr, AOperation);
  Variant params = VarArrayOf({Variant(ZRLGuid::Pack(AOperation)), Variant(allowed), Variant(message)});
  ZvRunSystemEventHook(AContext, SZvCanPerformOperationHook, params);
  // Element 1 is the verdict as the hook left it: if it went in as false and came back true, the
  // operation is allowed. If params is no longer an array reaching index 1, the decision made
  // above stands.
  return params.IsArray() && params.ArrayHighBound() >= 1 ? params.GetElement(1).AsBoolean() : allowed;
}

bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const TGUID& APoint, const TGUID& AOperation) {
  return ZvCanPerformOperation(AContext, ZRLGuid::Pack(APoint), AOperation);
}

UnicodeString ZvGetOperationMessage(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                                    const TGUID& AOperation) {
  try {
    IRef<IZvSecurityPoint> point =
        ZvGetSecuredPoint(CentralOf(AContext)->GetSecurityDefinitionManager(), ZRLGuid::UnpackEx(APointGuidStr));
    return point->Get_GroupName() + u"->" + point->Get_Name() + u"->" + ZvGetOperationName(AOperation);
  } catch (...) {
    // The text is only informative, so any failure, a lost connection included, leaves it empty
    // instead of upsetting the check that asked for it.
    return UnicodeString();
  }
}

UnicodeString ZvGetPrivilegeName(const IRef<IZvContext>& AContext, const UnicodeString& APrivilegeGuidStr) {
  try {
    return ZvGetSecuredPrivilege(CentralOf(AContext)->GetSecurityDefinitionManager(),
                                 ZRLGuid::UnpackEx(APrivilegeGuidStr))
        ->Get_Name();
  } catch (...) {
    return UnicodeString();
  }
}

bool ZvCheckPrivilege(const IRef<IZvContext>& AContext, const TGUID& APrivilege) {
  try {
    const UnicodeString login = LoginOf(AContext);
    return ManagerOf(AContext)->PrivilegeCheck(login, ZRLGuid::Pack(APrivilege));
  } catch (...) {
    // Unlike ZvCanPerformOperation, this takes a lost connection as a refusal too, and logs
    // nothing.
    return false;
  }
}

bool ZvCheckPrivilege(const IRef<IZvContext>& AContext, const TGUID& APrivilege, UnicodeString& AMessage) {
  AMessage.clear();
  bool held = ZvCheckPrivilege(AContext, APrivilege);
  // The privilege's name comes out empty when it cannot be read, so a refusal still gets its
  // message.
  if (!held) AMessage = Format(SZvNoPrivilege, {ZvGetPrivilegeName(AContext, ZRLGuid::Pack(APrivilege))});
  return held;
}

void TZvSecurityEnumFunc::SecurityEnumFunc(const IRef<IZvSecurityCommon>& AIntf, const IRef<IInterface>& EnumData) {
  // EnumData is the caller's result list passed as a plain interface; it must support IZvList of
  // interfaces, and each call adds one item to it.
  IRef<IZvList<IRef<IInterface>>> list = Supports<IZvList<IRef<IInterface>>>(EnumData);
  ZRL_ASSERT(list);
  list->Add(IRef<IInterface>(AIntf));
}
