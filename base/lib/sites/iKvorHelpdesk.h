// The help-desk portal's address and parameters: who the user is, which
// company and which installation. The credential (the stored portal
// password digest, or the login digest) never goes into an address, a log
// line or a message: it travels only as the body of the window's POST.
#pragma once

#include <utility>
#include <vector>

#include "iAppContext.h"
#include "iZelvo.h"

// Business classes and security items of the help desk.
inline constexpr TGUID CLSID_ZvSecurityUser{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
inline constexpr TGUID CLSID_ZvSecurityRights{0x6DD78C0B, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
inline constexpr TGUID CLSID_ZvHelpdeskRequester{0xE4812EBA, 0xA01A, 0x49C7, {0xBB, 0x7D, 0xFB, 0x91, 0x5C, 0x3A, 0xAC, 0x6B}};
inline constexpr TGUID CLSID_ZvHelpdeskRequesterFinder{0x0C04734C, 0x54F5, 0x438F, {0x9E, 0xCB, 0x26, 0x04, 0x1F, 0x88, 0x26, 0x61}};
inline constexpr TGUID ZvHelpdeskSecurityPoint{0xDC23E609, 0x59BA, 0x4348, {0x8A, 0x4B, 0x9E, 0xB7, 0x52, 0xCA, 0x56, 0x70}};
inline constexpr TGUID ZvHelpdeskCreateRequestOperation{0x87300915, 0x3E25, 0x419F, {0x95, 0x6C, 0x40, 0x80, 0xA5, 0x03, 0x06, 0xD9}};
inline constexpr TGUID ZvHelpdeskCannotCreateOperation{0x13F8F61B, 0xFAE0, 0x4B3D, {0xA1, 0xC4, 0x15, 0xBD, 0xC7, 0x12, 0x9E, 0x71}};

// The requester finder: the identifier of a user's requester record
// (empty: none).
struct IZvHelpdeskRequesterFinder : public virtual IInterface {
  static constexpr TGUID IID{0x9A4C6E02, 0x3B71, 0x4F28, {0x8D, 0x15, 0x6E, 0x20, 0xB9, 0x47, 0xC3, 0x5A}};
  virtual UnicodeString FindRequesterID(const UnicodeString& AUserID) = 0;
};
// The security-rights class: the user's lines "<packed point>;<decimal mask>".
struct IZvSecurityRightsLines : public virtual IInterface {
  static constexpr TGUID IID{0x4E8D21B7, 0x6C05, 0x4A93, {0xB1, 0x7E, 0x02, 0xD8, 0x5F, 0x6A, 0x94, 0xC1}};
  virtual void GetUserRightsLines(const UnicodeString& AUserID, TStrings* ALines) = 0;
};
// What the application context knows of the installation's owner.
struct IZvInstallationOwnerACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x61F3B8C4, 0x2D97, 0x4E05, {0xA8, 0x3C, 0x7B, 0x11, 0xE4, 0x60, 0x2F, 0xD9}};
  virtual UnicodeString GetOwnerOrgIdentNumber() = 0;
  virtual UnicodeString GetOwnerFirmName() = 0;
};

using TZvHelpdeskParams = std::vector<std::pair<UnicodeString, UnicodeString>>;
// The portal's parameters in their order ("SHA" left out with login,
// "password" without).
TZvHelpdeskParams GetKvorHelpdeskParamList(const IRef<IZvContext>& AContext, bool AWithLogin);
// The same joined as key=value pairs with "&", as they stand.
UnicodeString GetKvorHelpdeskBaseParams(const IRef<IZvContext>& AContext, bool AWithLogin);
// The name of the credential field: "password" with login, "SHA" without.
UnicodeString KvorHelpdeskCredentialKey(bool AWithLogin);
// The portal's base address: "CustomerPortalURLSubstitution" of the client
// section when set, else the built-in one.
UnicodeString KvorHelpdeskBaseURL();
// True when the base address is https and its host is one of the portal's.
bool KvorHelpdeskBaseURLAllowed(const UnicodeString& ABaseURL);
// The scheme, host and port of an address ("https://host:port"), lower case.
UnicodeString ZvURLOrigin(const UnicodeString& AURL);
// Whether AText begins with APrefix, letters compared without case.
bool ZvStartsText(const UnicodeString& APrefix, const UnicodeString& AText);
// Percent-encodes a text as one part of an address (UTF-8).
UnicodeString ZvURLEncodeComponent(const UnicodeString& AText);
// The page address: the base, "/" and APath, "?" and the parameters without
// the credential, each key and value percent-encoded.
UnicodeString GetKvorHelpdeskURL(const IRef<IZvContext>& AContext, bool AWithLogin, const UnicodeString& APath);
// Whether the user holds the operation that forbids creating requests.
bool CheckCannotKvorHelpdeskCreate(const IRef<IZvContext>& AContext);
