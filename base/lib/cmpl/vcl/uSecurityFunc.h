// Readable listings of what a user (or a role) may do: the privileges held,
// the allowed and forbidden operations on every object of every security
// class, and on every function (security point), all of them or only the
// current site's. Each listing clears the list it is given, writes the
// supervisor preamble and then the lines; indentation is part of the
// text (groups and classes at column 1, points and objects by two spaces,
// operations by four). The listings only read.
//
// The definitions come from the company cache's security definitions; the
// rights granted come from the host's security users class, which answers
// IZvSecurityRights.
#pragma once

#include "Classes.h"
#include "Interfaces.h"

struct IZvCompanyCache;
struct IZvObjectSpace;

// The host's security users class (a business class of the object space).
inline constexpr TGUID CLSID_ZvSecurityUsers{0x6DD78C0B, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};

// What the listings ask of the security users class. Object lines are
// "<object ID>|<display text>", rights lines "<ID>;<decimal mask>" (bit k:
// the k-th operation of the class or point is allowed), privilege lines
// one packed ID each.
struct IZvSecurityRights : public virtual IInterface {
  static constexpr TGUID IID{0x8794EC00, 0x3875, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual void GetSecurityClassObjects(const UnicodeString& AClassID, TStrings* AList) = 0;
  virtual void GetRoleObjectRights(const UnicodeString& AClassID, const UnicodeString& ARoleID, TStrings* AList) = 0;
  virtual void GetRoleFunctionRights(const UnicodeString& ARoleID, TStrings* AList) = 0;
  virtual void GetRolePrivileges(const UnicodeString& ARoleID, TStrings* AList) = 0;
  virtual void GetUserObjectRights(const UnicodeString& AClassID, const UnicodeString& AUserID, TStrings* AList) = 0;
  virtual void GetUserFunctionRights(const UnicodeString& AUserID, TStrings* AList) = 0;
  virtual void GetUserPrivileges(const UnicodeString& AUserID, TStrings* AList) = 0;
};

// The two privileges that lift all other rights (packed identifiers). The
// business layer the installation connects to names them; the defaults
// are this module's own.
UnicodeString ZvSupervisorPrivilegeID();
UnicodeString ZvBypassObjectRightsPrivilegeID();
void ZvSetSecurityPrivilegeIDs(const UnicodeString& ASupervisor, const UnicodeString& ABypassObjectRights);

// Whose rights a general listing shows.
enum class TZvSecuritySubject : uint8_t { User, Role };

// The preamble of every listing; the bypass lines only with
// ACheckBypassObjectRights.
void CheckSupervisorPrivilege(TZvSecuritySubject ASubject, const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                              const UnicodeString& AID, bool ACheckBypassObjectRights);
void GetAllEffectivePrivileges(TZvSecuritySubject ASubject, const IRef<IZvCompanyCache>& ACompanyCache,
                               const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList, const UnicodeString& AID);
void GetAllEffectiveObjectSecurityRights(TZvSecuritySubject ASubject, const IRef<IZvCompanyCache>& ACompanyCache,
                                         const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                         const UnicodeString& AID);
void GetAllEffectiveFunctionSecurityRights(TZvSecuritySubject ASubject, const IRef<IZvCompanyCache>& ACompanyCache,
                                           const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                           const UnicodeString& AID);

// The user's listings. A mask text that is no number raises
// EConvertError (a damaged rights store is reported, not read as
// forbidden); the wait window is closed also then.
void ZvGetAllUserEffectivePrivileges(const IRef<IZvCompanyCache>& ACompanyCache,
                                     const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                     const UnicodeString& AUserID);
void ZvGetAllUserEffectiveObjectSecurityRights(const IRef<IZvCompanyCache>& ACompanyCache,
                                               const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                               const UnicodeString& AUserID);
void ZvGetAllUserEffectiveFunctionSecurityRights(const IRef<IZvCompanyCache>& ACompanyCache,
                                                 const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                                 const UnicodeString& AUserID);
// The one point of the site (its class GUID packed); the preamble alone
// when the definitions have no such point.
void ZvGetAgendaUserEffectiveFunctionSecurityRights(const IRef<IZvCompanyCache>& ACompanyCache,
                                                    const IRef<IZvObjectSpace>& AObjectSpace, TStrings* AList,
                                                    const UnicodeString& AUserID, const TGUID& ASiteCLSID);
