#include "iZelvo.h"

#include "iScriptEngine.h"

#include "iZRLGuids.h"
#include "iZelvoEnvACe.h"
#include "uFunc.h"
#include "uZvSecurity.h"

IRef<IZvContext> TZvContextSupportingInfo::GetContext() const {
  IRef<IZvContext> context = CentralSvcThread->CreateContext();
  context->Initialize();
  context->SetScriptDataCache(ScriptDataCache);
  if (context->GetCentralCache()->GetConnectionGUID().IsEmpty()) context->ConnectOn(ConnectionID, ConnectionPassphrase);
  if (!context->IsLogged()) context->Logon(LoginName);
  return context;
}

IRef<IZvContext> ZvCloneContextForModalForm(const IRef<IZvContext>& AContext) {
  ZRL_ASSERT(AContext);
  IRef<IZvContext> clone = AContext->Clone(true);
  if (IRef<IZvContextMarks> marks = Supports<IZvContextMarks>(clone)) marks->AddMark(ZvModalFormContextMark);
  return clone;
}

IRef<IZvContext> ZvGetContext(const IRef<IInterface>& AObject) {
  if (IRef<IZvCompanyCache> company = Supports<IZvCompanyCache>(AObject)) return company->CreateContext();
  if (IRef<IZvCentralCache> central = Supports<IZvCentralCache>(AObject)) return central->CreateContext();
  return nullptr;
}

bool ZvCheckCanSaveGlobalDef(const IRef<IZvContext>& AContext, TForm* AForm, bool AShowMessage) {
  bool allowed = ZvCanPerformOperation(AContext, ZvGlobalDefSecuredPoint, ZvGlobalDefSaveOperation);
  if (!allowed && AShowMessage) {
    UnicodeString what = ZvGetOperationMessage(AContext, ZRLGuid::Pack(ZvGlobalDefSecuredPoint), ZvGlobalDefSaveOperation);
    ZvShowMessage(SZvNoRightCaption, Format(SZvNoRightText, {what}), mdExclamation, AForm, false, 0);
  }
  return allowed;
}

bool ZvIsDeveloper(const IRef<IZvApplicationContext>& AAppContext) {
  IRef<IZvZelvoEnvACe> env = ZvQueryExtension<IZvZelvoEnvACe>(AAppContext);
  return env && env->GetIsDeveloper();
}

IRef<IZvScriptingEngine> IZvCentralCache::GetScriptEngine() { return nullptr; }

int32_t IZvCompanyCache::GetParameterValue(const TGUID&) { throw ENotImplemented(u"GetParameterValue"); }
void IZvCompanyCache::LoadPropertiesForCompany(const UnicodeString&, TZvParameters*) {
  throw ENotImplemented(u"LoadPropertiesForCompany");
}
void IZvCompanyCache::SavePropertiesForCompany(const UnicodeString&, TZvParameters*) {
  throw ENotImplemented(u"SavePropertiesForCompany");
}

TDateTime IZvCompanyCache::GetViewedDate() { throw ENotImplemented(u"GetViewedDate"); }

void IZvCompanyCache::SetViewedDate(TDateTime) { throw ENotImplemented(u"SetViewedDate"); }

bool IZvCompanyCache::ExistsLanguageTranslationDefForCLSID(const TGUID&) {
  throw ENotImplemented(u"ExistsLanguageTranslationDefForCLSID");
}

bool IZvCompanyCache::ExistsUserParamGroupForCLSID(const TGUID&) {
  throw ENotImplemented(u"ExistsUserParamGroupForCLSID");
}

void IZvCompanyCache::LoadProperties(const UnicodeString&, TZvParameters*) { throw ENotImplemented(u"LoadProperties"); }
void IZvCompanyCache::SaveProperties(const UnicodeString&, TZvParameters*) { throw ENotImplemented(u"SaveProperties"); }
void IZvCompanyCache::DeleteProperties(const UnicodeString&) { throw ENotImplemented(u"DeleteProperties"); }
void IZvCompanyCache::GetPropertiesNames(const UnicodeString&, TStrings*) {
  throw ENotImplemented(u"GetPropertiesNames");
}
void IZvCompanyCache::DeletePropertiesForCompany(const UnicodeString&) {
  throw ENotImplemented(u"DeletePropertiesForCompany");
}
void IZvCompanyCache::GetPropertiesNamesForCompany(const UnicodeString&, TStrings*) {
  throw ENotImplemented(u"GetPropertiesNamesForCompany");
}

UnicodeString IZvCompanyCache::GetCompanyName() { throw ENotImplemented(u"GetCompanyName"); }
UnicodeString IZvCompanyCache::GetOrgIdentNumber() { throw ENotImplemented(u"GetOrgIdentNumber"); }
UnicodeString IZvCompanyCache::GetUserName() { throw ENotImplemented(u"GetUserName"); }
IRef<IZvSecurityManager> IZvCompanyCache::GetSecurityManager() { throw ENotImplemented(u"GetSecurityManager"); }
IRef<IZvSecurityDefinitionManager> IZvCompanyCache::GetSecurityDefinitionManager() {
  throw ENotImplemented(u"GetSecurityDefinitionManager");
}
IRef<IInterface> IZvCompanyCache::GetCompanyObjectSpace() { throw ENotImplemented(u"GetCompanyObjectSpace"); }
UnicodeString IZvCompanyCache::GetCurrencyCode() { throw ENotImplemented(u"GetCurrencyCode"); }

void IZvCentralCache::LoadProperties(const UnicodeString&, TZvParameters*) { throw ENotImplemented(u"LoadProperties"); }
void IZvCentralCache::SaveProperties(const UnicodeString&, TZvParameters*) { throw ENotImplemented(u"SaveProperties"); }
UnicodeString IZvCentralCache::GetDayInfo(TDateTime) { throw ENotImplemented(u"GetDayInfo"); }
void IZvCentralCache::GetActivePackagesList(TObjectList*) { throw ENotImplemented(u"GetActivePackagesList"); }
void IZvCentralCache::GetNotActivePackagesList(TObjectList*) { throw ENotImplemented(u"GetNotActivePackagesList"); }
bool IZvCentralCache::GetActiveScriptsList(TStrings*, TStrings*) { throw ENotImplemented(u"GetActiveScriptsList"); }
void IZvCentralCache::AddExportedPackagesToZip(const IRef<IZvZipFile>&) {
  throw ENotImplemented(u"AddExportedPackagesToZip");
}

IRef<IZvRunEnvironment> IZvContext::GetRunEnvironment() { throw ENotImplemented(u"GetRunEnvironment"); }
UnicodeString IZvContext::GetConnectionName() { throw ENotImplemented(u"GetConnectionName"); }
IRef<IZvApplicationContext> IZvContext::GetAppContext() { throw ENotImplemented(u"GetAppContext"); }
IRef<IInterface> IZvContext::CreateContextualObject(const TGUID&) { throw ENotImplemented(u"CreateContextualObject"); }
