#include "iKvorHelpdesk.h"

#include "StringList.h"
#include "iBusinessObjects.h"
#include "iKvorSystem.h"
#include "iLocalization.h"
#include "iObjectSpaces.h"
#include "iSiteSettings.h"
#include "iZRLBools.h"
#include "iZRLGuids.h"
#include "iZRLProperties.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "iZelvoSectionsACe.h"
#include "iZvSecurity.h"
#include "uMixFunc.h"
#include "uObjects.h"
#include "uZvSecurity.h"

namespace {

IRef<IZvObjectSpaceCommonServices> Space(const IRef<IZvContext>& AContext) {
  return AContext ? Supports<IZvObjectSpaceCommonServices>(AContext->GetObjectSpace()) : nullptr;
}

UnicodeString UserID(const IRef<IZvContext>& AContext) {
  IRef<IZvCompanyCache> company = AContext ? AContext->GetCompanyCache() : nullptr;
  return company ? company->GetUserID() : UnicodeString();
}

// The business object of the class loaded by its identifier; nil when the
// object space makes none.
IRef<IZvBusinessObject> LoadObject(const IRef<IZvContext>& AContext, const TGUID& AClass, const UnicodeString& AID) {
  IRef<IZvObjectSpaceCommonServices> space = Space(AContext);
  IRef<IZvBusinessObject> object = space ? space->CreateObject(AClass) : nullptr;
  if (object && !AID.empty()) object->Load(AID, nullptr);
  return object;
}

UnicodeString Field(const IRef<IZvBusinessObject>& AObject, const char16_t* AName) {
  return AObject ? AObject->GetFieldValueAsString(AName) : UnicodeString();
}

// An empty value where the host's service keeps none.
template <class F>
UnicodeString Safely(F AGet) {
  try {
    return AGet();
  } catch (const ENotImplemented&) {
    return {};
  }
}

}  // namespace

bool ZvStartsText(const UnicodeString& APrefix, const UnicodeString& AText) {
  return AText.size() >= APrefix.size() && SameText(AText.substr(0, APrefix.size()), APrefix);
}

UnicodeString KvorHelpdeskCredentialKey(bool AWithLogin) { return AWithLogin ? u"password" : u"SHA"; }

TZvHelpdeskParams GetKvorHelpdeskParamList(const IRef<IZvContext>& AContext, bool AWithLogin) {
  IRef<IZvCompanyCache> company = AContext ? AContext->GetCompanyCache() : nullptr;
  const UnicodeString userID = UserID(AContext);
  IRef<IZvBusinessObject> user = LoadObject(AContext, CLSID_ZvSecurityUser, userID);
  UnicodeString requesterID;
  if (IRef<IZvObjectSpaceCommonServices> space = Space(AContext))
    if (IRef<IZvHelpdeskRequesterFinder> finder =
            Supports<IZvHelpdeskRequesterFinder>(space->CreateClassObject(CLSID_ZvHelpdeskRequesterFinder)))
      requesterID = finder->FindRequesterID(userID);
  IRef<IZvBusinessObject> requester =
      requesterID.empty() ? nullptr : LoadObject(AContext, CLSID_ZvHelpdeskRequester, requesterID);
  IRef<IZvInstallationOwnerACe> owner = ZvQueryExtension<IZvInstallationOwnerACe>(AppContext());
  IRef<IZvBuildInfoACe> build = ZvQueryExtension<IZvBuildInfoACe>(AppContext());

  const UnicodeString companyOrg = company ? Safely([&] { return company->GetOrgIdentNumber(); }) : UnicodeString();
  const UnicodeString ownerOrg = owner ? owner->GetOwnerOrgIdentNumber() : UnicodeString();
  const UnicodeString name = Field(user, u"Name");
  const UnicodeString login = Field(user, u"PortalLoginName");
  const UnicodeString digest = Field(user, u"PortalSecPassword");
  const UnicodeString reqID = Field(requester, u"ReqID");
  UnicodeString firstName = Field(requester, u"FirstName"), lastName = Field(requester, u"LastName");
  if (ZRLString::IsBlank(firstName) && ZRLString::IsBlank(lastName)) {
    TStringList parts;
    ZRLString::Split(name, u" ", &parts);
    if (parts.Count() == 2) {
      firstName = parts.Strings(0);
      lastName = parts.Strings(1);
    }
  }
  UnicodeString os = ZRLSystem::GetWindowsVersionStr();
  const UnicodeString servicePack = ZRLSystem::OperationSystemVersion();
  if (!ZRLString::IsBlank(servicePack)) os = Format(u"%s (%s)", {os, servicePack});
  auto or_ = [](const UnicodeString& A, const UnicodeString& B) { return A.empty() ? B : A; };
  bool canCreate = false;
  try {
    canCreate = AContext && ZvCanPerformOperation(AContext, ZvHelpdeskSecurityPoint, ZvHelpdeskCreateRequestOperation);
  } catch (const Exception&) {
    canCreate = false;
  }

  TZvHelpdeskParams p;
  p.emplace_back(u"firmOrgIdentNumber", ownerOrg.empty() ? companyOrg : ownerOrg);
  p.emplace_back(u"username", AWithLogin ? login : name);
  if (AWithLogin) p.emplace_back(u"password", digest);
  if (!AWithLogin) p.emplace_back(u"SHA", reqID.empty() ? ZvGetCustomerPortalLoginMD5(login, digest) : UnicodeString());
  p.emplace_back(u"userEmail", or_(Field(requester, u"EMail"), Field(user, u"Address_ID.EMail")));
  p.emplace_back(u"systemIdent", ZRLKvorSystem::SystemIdentification());
  p.emplace_back(u"systemCode", ZRLKvorSystem::RawSystemCode());
  p.emplace_back(u"systemVersion", build ? build->VersionString() : UnicodeString());
  p.emplace_back(u"hotfixVersion", IntToStr(build ? build->GetHotfixVersion() : 0));
  p.emplace_back(u"userLanguage", CFxLocalization::Code() + u"_" + CFxUserLang::UserLanguage());
  p.emplace_back(u"operationsystem", os);
  p.emplace_back(u"userPhone", or_(Field(requester, u"PhoneNumber"), Field(user, u"Address_ID.PhoneNumber1")));
  p.emplace_back(u"userFirstName", firstName);
  p.emplace_back(u"userLastName", lastName);
  p.emplace_back(u"actualOrgIdentNumber", companyOrg);
  p.emplace_back(u"ownerOrgIdentNumber", ownerOrg);
  p.emplace_back(u"ownerFirmName", owner ? owner->GetOwnerFirmName() : UnicodeString());
  p.emplace_back(u"firmName", company ? Safely([&] { return company->GetCompanyName(); }) : UnicodeString());
  p.emplace_back(u"reqID", reqID);
  p.emplace_back(u"reqUserName", Field(requester, u"ReqUserName"));
  p.emplace_back(u"canCreateZPRequest", ZRLBool::ToStr(canCreate));
  p.emplace_back(u"cannotCreateReqRequest", ZRLBool::ToStr(CheckCannotKvorHelpdeskCreate(AContext)));
  return p;
}

UnicodeString GetKvorHelpdeskBaseParams(const IRef<IZvContext>& AContext, bool AWithLogin) {
  UnicodeString text;
  for (const auto& [key, value] : GetKvorHelpdeskParamList(AContext, AWithLogin)) {
    if (!text.empty()) text += u"&";
    text += key + u"=" + value;
  }
  return text;
}

UnicodeString KvorHelpdeskBaseURL() {
  const UnicodeString substitution = ZvSettings().CustomerPortalURLSubstitution;
  return substitution.empty() ? ZvSiteSettings().PortalBaseURL : substitution;
}

UnicodeString ZvURLOrigin(const UnicodeString& AURL) {
  const size_t scheme = AURL.find(u"://");
  if (scheme == UnicodeString::npos) return {};
  // A browser ends the host at a backslash as at a slash, so what follows an
  // "@" behind a backslash is in the path, not in the host.
  size_t end = AURL.find_first_of(u"/?#\\", scheme + 3);
  UnicodeString origin = LowerCase(AURL.substr(0, end == UnicodeString::npos ? AURL.size() : end));
  // Credentials in front of the host are no part of the origin.
  const size_t at = origin.find(u'@', scheme + 3);
  if (at != UnicodeString::npos) origin = origin.substr(0, scheme + 3) + origin.substr(at + 1);
  return origin;
}

bool KvorHelpdeskBaseURLAllowed(const UnicodeString& ABaseURL) {
  const UnicodeString origin = ZvURLOrigin(ABaseURL);
  if (!ZvStartsText(u"https://", origin)) return false;
  UnicodeString host = origin.substr(8);
  const size_t colon = host.find(u':');
  if (colon != UnicodeString::npos) host = host.substr(0, colon);
  for (const UnicodeString& allowed : ZvSiteSettings().PortalHosts)
    if (SameText(host, allowed)) return true;
  return false;
}

UnicodeString ZvURLEncodeComponent(const UnicodeString& AText) {
  static const char* hex = "0123456789ABCDEF";
  const std::string bytes = U8(AText);
  UnicodeString out;
  for (unsigned char c : bytes) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char16_t>(c);
    } else {
      out += u'%';
      out += static_cast<char16_t>(hex[c >> 4]);
      out += static_cast<char16_t>(hex[c & 15]);
    }
  }
  return out;
}

UnicodeString GetKvorHelpdeskURL(const IRef<IZvContext>& AContext, bool AWithLogin, const UnicodeString& APath) {
  UnicodeString url = KvorHelpdeskBaseURL();
  if (!APath.empty()) url += u"/" + APath;
  url += u"?";
  const UnicodeString credential = KvorHelpdeskCredentialKey(AWithLogin);
  bool first = true;
  for (const auto& [key, value] : GetKvorHelpdeskParamList(AContext, AWithLogin)) {
    if (key == credential) continue;
    if (!first) url += u"&";
    first = false;
    url += ZvURLEncodeComponent(key) + u"=" + ZvURLEncodeComponent(value);
  }
  return url;
}

bool CheckCannotKvorHelpdeskCreate(const IRef<IZvContext>& AContext) {
  IRef<IZvObjectSpaceCommonServices> space = Space(AContext);
  IRef<IZvCompanyCache> company = AContext ? AContext->GetCompanyCache() : nullptr;
  if (!space || !company) return false;
  const UnicodeString point = ZRLGuid::Pack(ZvHelpdeskSecurityPoint);
  TStringList lines;
  if (IRef<IZvSecurityRightsLines> rights = Supports<IZvSecurityRightsLines>(space->CreateClassObject(CLSID_ZvSecurityRights)))
    rights->GetUserRightsLines(UserID(AContext), &lines);
  int32_t mask = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const UnicodeString& line = lines.Strings(i);
    const size_t semi = line.find(u';');
    if (semi != UnicodeString::npos && SameText(line.substr(0, semi), point))
      mask = StrToIntDef(line.substr(semi + 1), 0);
  }
  IRef<IZvSecurityDefinitionManager> definitions = company->GetSecurityDefinitionManager();
  IRef<IZvSecurityPoint> secured = definitions ? definitions->GetPoint(point) : nullptr;
  if (!secured) return false;
  const int32_t bit = secured->GetOperationID(ZvHelpdeskCannotCreateOperation);
  if (bit < 0) return false;
  return ZvCheckBit(mask, bit);
}
