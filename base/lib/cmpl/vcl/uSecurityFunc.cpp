/*
 * Writes the effective privileges, object rights and function rights of a user or role as text
 * lines into the caller's list. A listing clears the list, puts notices of overriding privileges
 * on top, opens the wait window and then joins two sources: definitions enumerated through the
 * company cache and rights read through the object space. Rights arrive as text lines with a bit
 * mask, which TMasks indexes and AddOperations turns into one allowed or denied line per
 * operation. The two special privilege identifiers are module-wide state behind a mutex.
 */
#include "uSecurityFunc.h"

#include <mutex>
#include <unordered_map>

#include "StringList.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "iZvSecurity.h"
#include "uMixFunc.h"
#include "uWaitWin.h"
#include "uZvSecurity.h"

namespace {

// Guards both identifiers below. The getters return copies made under the lock, so a caller never
// holds a reference into a string being replaced.
std::mutex gPrivilegeLock;
// This module's own identifiers, until the business layer names its own.
UnicodeString gSupervisor = u"7Q3W1N0000GB8Y4R2D6K5M9XJA";
UnicodeString gBypassObjectRights = u"7Q3W1N0000GB8Y4R2D6K5M9XJB";

constexpr const char16_t* kWaitPrivileges = u"Generuji seznam všech privilegií";
constexpr const char16_t* kWaitObjectRights = u"Generuji seznam všech efektivních práv";
constexpr const char16_t* kWaitFunctionRights = u"Generuji seznam všech efektivních práv k funkcím";

// Roles are served by the users' business class as well. A class without the interface raises an
// error instead of answering null, so callers use the result unchecked.
IRef<IZvSecurityRights> SecurityRights(const IRef<IZvObjectSpace>& AObjectSpace) {
  ZRL_ASSERT(AObjectSpace);
  IRef<IZvSecurityRights> rights = Supports<IZvSecurityRights>(AObjectSpace->GetBusinessClass(CLSID_ZvSecurityUsers));
  if (!rights)
    throw EIntfCastError(u"Třída uživatelů zabezpečení nepodporuje rozhraní IZvSecurityRights.");
  return rights;
}

IRef<IZvSecurityDefinitionManager> Definitions(const IRef<IZvCompanyCache>& ACompanyCache) {
  ZRL_ASSERT(ACompanyCache);
  IRef<IZvSecurityDefinitionManager> definitions = ACompanyCache->GetSecurityDefinitionManager();
  ZRL_ASSERT(definitions);
  return definitions;
}

void ReadPrivileges(TZvSecuritySubject ASubject, const IRef<IZvSecurityRights>& ARights, const UnicodeString& AID,
                    TStrings* AList) {
  if (ASubject == TZvSecuritySubject::Role)
    ARights->GetRolePrivileges(AID, AList);
  else
    ARights->GetUserPrivileges(AID, AList);
}

void ReadFunctionRights(TZvSecuritySubject ASubject, const IRef<IZvSecurityRights>& ARights, const UnicodeString& AID,
                        TStrings* AList) {
  if (ASubject == TZvSecuritySubject::Role)
    ARights->GetRoleFunctionRights(AID, AList);
  else
    ARights->GetUserFunctionRights(AID, AList);
}

// The items an enumeration of the definitions hands out, in its order.
template <class T>
std::vector<IRef<T>> Enumerate(void (IZvSecurityDefinitionManager::*AEnum)(TZvSecurityEnumFuncClass,
                                                                              const IRef<IInterface>&),
                               const IRef<IZvSecurityDefinitionManager>& ADefinitions) {
  // AEnum selects which definitions are enumerated. The list travels as the callback's second
  // argument and is read back afterwards; items that do not support T are left out.
  IRef<IZvList<IRef<IInterface>>> list = CFxCollectionsFactory<IRef<IInterface>>::NewList();
  ((*ADefinitions).*AEnum)(&TZvSecurityEnumFunc::SecurityEnumFunc, list);
  std::vector<IRef<T>> items;
  for (int i = 0; i < list->GetCount(); ++i)
    if (IRef<T> item = Supports<T>(list->GetItem(i))) items.push_back(item);
  return items;
}

// The rights lines "<ID>;<mask>" by ID, the first line of an ID winning;
// a mask is read when it is asked for, so a damaged one raises
// EConvertError where it is used.
class TMasks {
 public:
  // Splits at the first semicolon: "A;5" is stored as "5" under A, while a line without a
  // semicolon gets an empty text that fails only when its mask is asked for. The map keeps its own
  // strings, so ARights may be cleared or reused afterwards.
  explicit TMasks(const TStrings& ARights) {
    fMasks.reserve(static_cast<size_t>(ARights.Count()));
    for (int i = 0; i < ARights.Count(); ++i) {
      const UnicodeString& line = ARights.Strings(i);
      const size_t semi = line.find(u';');
      if (semi == UnicodeString::npos)
        fMasks.emplace(line, UnicodeString());
      else
        fMasks.emplace(line.substr(0, semi), line.substr(semi + 1));
    }
  }
  // 0 for an ID without a line.
  int32_t Of(const UnicodeString& AID) const {
    auto it = fMasks.find(AID);
    // An ID without a line yields mask 0, which the listings print as every operation denied.
    return it == fMasks.end() ? 0 : StrToInt(it->second);
  }

 private:
  std::unordered_map<UnicodeString, UnicodeString> fMasks;
};

// The operation names of a class or point, looked up once for all its
// objects.
std::vector<UnicodeString> OperationNames(const IRef<IZvSecurityClass>& AClass) {
  // The position in this vector is the operation's index and also the bit AddOperations tests, so
  // leaving out or reordering an operation would attach the wrong state to a name. Indent and dash
  // are included, so only the state is left to append.
  std::vector<UnicodeString> names;
  const int32_t count = AClass->Get_OperationCount();
  for (int32_t k = 0; k < count; ++k) names.push_back(u"    " + ZvGetOperationName(AClass->Get_Operation(k)) + u" - ");
  return names;
}

// With three names and mask 5 (binary 101) the states are "Povoleno", "Zakázáno", "Povoleno".
void AddOperations(TStrings* AList, const std::vector<UnicodeString>& ANames, int32_t AMask) {
  for (size_t k = 0; k < ANames.size(); ++k)
    AList->Add(ANames[k] + (ZvCheckBit(AMask, static_cast<int>(k)) ? u"Povoleno" : u"Zakázáno"));
}

// The wait window of a listing, closed also when the listing fails.
class TWaitWindow {
 public:
  // The object must be a named local: the window stays open until the scope ends, and an unnamed
  // temporary would close it at once.
  explicit TWaitWindow(const UnicodeString& AText) { ZvWaitWinStart(u"", AText, 0); }
  ~TWaitWindow() { ZvWaitWinStop(100); }
  // A copy would stop the same window a second time.
  TWaitWindow(const TWaitWindow&) = delete;
  TWaitWindow& operator=(const TWaitWindow&) = delete;
};

// Expects the group's heading to be in the list already. A point the rights do not mention still
// appears, with all its operations denied.
void AddPointLines(TStrings* AList, const IRef<IZvSecurityPoint>& APoint, const TMasks& AMasks) {
  AList->Add(u"  " + APoint->Get_Name());
  AddOperations(AList, OperationNames(APoint), AMasks.Of(APoint->GetID()));
}

}  // namespace

UnicodeString ZvSupervisorPrivilegeID() {
  std::lock_guard<std::mutex> g(gPrivilegeLock);
  return gSupervisor;
}

UnicodeString ZvBypassObjectRightsPrivilegeID() {
  std::lock_guard<std::mutex> g(gPrivilegeLock);
  return gBypassObjectRights;
}

// Both identifiers change under one lock, but a listing reads them in separate calls. Set them
// before listings run, so that both come from the same pair.
void ZvSetSecurityPrivilegeIDs(const UnicodeString& ASupervisor, const UnicodeString& ABypassObjectRights) {
  std::lock_guard<std::mutex> g(gPrivilegeLock);
  gSupervisor = ASupervisor;
  gBypassObjectRights = ABypassObjectRights;
}

// Only appends, so callers clear the list first. The notices do not end a listing: the detailed
// lines follow even when a privilege overrides them. With ACheckBypassObjectRights both notices
// can appear, one after the other.
void CheckSupervisorPrivilege(TZvSecuritySubject ASubject, const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                              const UnicodeString& AID, bool ACheckBypassObjectRights) {
  ZRL_ASSERT(AList);
  TStringList privileges;
  ReadPrivileges(ASubject, SecurityRights(AObjectSpace), AID, &privileges);
  const bool role = ASubject == TZvSecuritySubject::Role;
  const UnicodeString unlimited = role ? u"Tato role má neomezenou působnost." : u"Tento uživatel má neomezenou působnost.";
  if (privileges.IndexOf(ZvSupervisorPrivilegeID()) >= 0) {
    AList->Add(role ? u"Role má privilegium Supervisor." : u"Uživatel má privilegium Supervisor.");
    AList->Add(u"Ostatní nastavená práva a privilegia nemají žádný význam.");
    AList->Add(unlimited);
    AList->Add(u"");
  }
  // The object rights listing asks for this check; the privilege and function listings pass false.
  if (ACheckBypassObjectRights && privileges.IndexOf(ZvBypassObjectRightsPrivilegeID()) >= 0) {
    AList->Add(role ? u"Role má privilegium Obcházet práva k objektům."
                    : u"Uživatel má privilegium Obcházet práva k objektům.");
    AList->Add(u"Ostatní nastavená práva a privilegia nemají žádný význam.");
    AList->Add(unlimited);
    AList->Add(u"");
  }
}

void GetAllEffectivePrivileges(TZvSecuritySubject ASubject, const IRef<IZvCompanyCache>& ACompanyCache,
                               const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList, const UnicodeString& AID) {
  ZRL_ASSERT(AList);
  AList->Clear();
  CheckSupervisorPrivilege(ASubject, AObjectSpace, AList, AID, false);
  TWaitWindow wait(kWaitPrivileges);
  const auto definitions =
      Enumerate<IZvSecurityPrivilege>(&IZvSecurityDefinitionManager::EnumPrivileges, Definitions(ACompanyCache));
  TStringList held;
  ReadPrivileges(ASubject, SecurityRights(AObjectSpace), AID, &held);
  // The definitions drive the loop: names come in their order, and a held identifier without a
  // definition is not listed. With B and A defined and A and X held, only A's name appears.
  for (const IRef<IZvSecurityPrivilege>& privilege : definitions)
    if (held.IndexOf(privilege->GetID()) >= 0) AList->Add(privilege->Get_Name());
}

void GetAllEffectiveObjectSecurityRights(TZvSecuritySubject ASubject, const IRef<IZvCompanyCache>& ACompanyCache,
                                         const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                         const UnicodeString& AID) {
  ZRL_ASSERT(AList);
  AList->Clear();
  CheckSupervisorPrivilege(ASubject, AObjectSpace, AList, AID, true);
  TWaitWindow wait(kWaitObjectRights);
  IRef<IZvSecurityRights> rights = SecurityRights(AObjectSpace);
  const auto classes = Enumerate<IZvSecurityClass>(&IZvSecurityDefinitionManager::EnumClasses, Definitions(ACompanyCache));
  // Both lists are shared by all classes and cleared for each one, so that no object or mask of
  // the previous class carries over.
  TStringList objects, masks;
  for (const IRef<IZvSecurityClass>& securityClass : classes) {
    AList->Add(securityClass->Get_Name());
    const UnicodeString classID = securityClass->GetID();
    objects.Clear();
    masks.Clear();
    rights->GetSecurityClassObjects(classID, &objects);
    if (ASubject == TZvSecuritySubject::Role)
      rights->GetRoleObjectRights(classID, AID, &masks);
    else
      rights->GetUserObjectRights(classID, AID, &masks);
    const TMasks byID(masks);
    // Fetched once per class, because all objects of a class share the same operations.
    const std::vector<UnicodeString> names = OperationNames(securityClass);
    for (int i = 0; i < objects.Count(); ++i) {
      const UnicodeString& line = objects.Strings(i);
      const size_t bar = line.find(u'|');
      // An object line is "<ID>|<text>", split at the first bar: "K1|Sklad" gives the ID K1 and
      // the text Sklad, and further bars stay in the text. Without a bar the whole line is the ID
      // and the heading is just the indent.
      const UnicodeString objectID = bar == UnicodeString::npos ? line : line.substr(0, bar);
      AList->Add(u"  " + (bar == UnicodeString::npos ? UnicodeString() : line.substr(bar + 1)));
      AddOperations(AList, names, byID.Of(objectID));
    }
  }
}

void GetAllEffectiveFunctionSecurityRights(TZvSecuritySubject ASubject, const IRef<IZvCompanyCache>& ACompanyCache,
                                           const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                           const UnicodeString& AID) {
  ZRL_ASSERT(AList);
  AList->Clear();
  CheckSupervisorPrivilege(ASubject, AObjectSpace, AList, AID, false);
  TWaitWindow wait(kWaitFunctionRights);
  TStringList rights;
  ReadFunctionRights(ASubject, SecurityRights(AObjectSpace), AID, &rights);
  const TMasks masks(rights);
  // A working copy that the loop below consumes; it is done when every point has been printed.
  std::vector<IRef<IZvSecurityPoint>> work =
      Enumerate<IZvSecurityPoint>(&IZvSecurityDefinitionManager::EnumPoints, Definitions(ACompanyCache));
  // Groups in the order of their last remaining member; inside a group
  // from the end of the enumeration to its start.
  while (!work.empty()) {
    // Kept as a string of its own, because the element it was read from is erased during the pass.
    // That last element matches its own group, so each pass removes at least one point and the
    // loop ends. Points A1, B1, A2, B2 of groups A and B print as B with B2, B1, then A with A2,
    // A1.
    const UnicodeString group = work.back()->Get_GroupName();
    AList->Add(group);
    // Counting down lets the erase below shift only elements already visited; counting up would
    // skip the one after each erased point. The test comes before the decrement takes effect in
    // the body, so the unsigned index stops at 0.
    for (size_t i = work.size(); i-- > 0;) {
      if (work[i]->Get_GroupName() != group) continue;
      AddPointLines(AList, work[i], masks);
      work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void ZvGetAllUserEffectivePrivileges(const IRef<IZvCompanyCache>& ACompanyCache,
                                     const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                     const UnicodeString& AUserID) {
  GetAllEffectivePrivileges(TZvSecuritySubject::User, ACompanyCache, AObjectSpace, AList, AUserID);
}

void ZvGetAllUserEffectiveObjectSecurityRights(const IRef<IZvCompanyCache>& ACompanyCache,
                                               const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                               const UnicodeString& AUserID) {
  GetAllEffectiveObjectSecurityRights(TZvSecuritySubject::User, ACompanyCache, AObjectSpace, AList, AUserID);
}

void ZvGetAllUserEffectiveFunctionSecurityRights(const IRef<IZvCompanyCache>& ACompanyCache,
                                                 const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                                 const UnicodeString& AUserID) {
  GetAllEffectiveFunctionSecurityRights(TZvSecuritySubject::User, ACompanyCache, AObjectSpace, AList, AUserID);
}

// The single-point form of the function listing, for users only: the same notice, group heading
// and point lines, but the point is fetched directly by the packed site identifier instead of
// enumerating them all.
void ZvGetAgendaUserEffectiveFunctionSecurityRights(const IRef<IZvCompanyCache>& ACompanyCache,
                                                    const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                                    const UnicodeString& AUserID, const TGUID& ASiteCLSID) {
  ZRL_ASSERT(AList);
  AList->Clear();
  CheckSupervisorPrivilege(TZvSecuritySubject::User, AObjectSpace, AList, AUserID, false);
  TWaitWindow wait(kWaitFunctionRights);
  TStringList rights;
  SecurityRights(AObjectSpace)->GetUserFunctionRights(AUserID, &rights);
  const TMasks masks(rights);
  IRef<IZvSecurityPoint> point = Definitions(ACompanyCache)->GetPoint(ZRLGuid::Pack(ASiteCLSID));
  // For a site without a security point the list keeps just the supervisor notice, or stays empty
  // when there is none.
  if (!point) return;
  AList->Add(point->Get_GroupName());
  AddPointLines(AList, point, masks);
}
