// A user's session context and the helpers between it and the user
// interface: context clones for modal forms and worker threads, the right
// to save global definitions, and whether the user is a developer.
//
// The session context, its central and company caches and the security
// manager are supplied by the host's framework core; this module only
// calls them through these interfaces.
#pragma once

#include "iKVORClipboard.h"

#include "aClasses.h"
#include "iAppContext.h"
#include "iZvSecurity.h"

class TForm;
class TObjectList;
class TStrings;
class TZvParameters;
struct IZvContext;
struct IZvScriptingEngine;
struct IZvZipFile;

// The host's run environment: its named services ("OpenForms", ...); nil
// for a name it does not offer.
struct IZvRunEnvironment : public virtual IInterface {
  static constexpr TGUID IID{0x9B27D4E3, 0x61A0, 0x4F3C, {0x8E, 0x52, 0x1D, 0x7A, 0xC0, 0x36, 0x94, 0xB8}};
  virtual IRef<IInterface> GetService(const UnicodeString& AName) = 0;
};

// The script cache a worker's context takes over from its creator.
struct IZvScriptDataCache : public virtual IInterface {};

struct IZvCentralCache : public virtual IInterface {
  virtual IRef<IZvSecurityManager> GetSecurityManager() = 0;
  virtual IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() = 0;
  // The null GUID while the cache has no connection.
  virtual TGUID GetConnectionGUID() = 0;
  virtual IRef<IZvContext> CreateContext() = 0;
  // The scripting engine of the session (none unless the host's cache has
  // one).
  virtual IRef<IZvScriptingEngine> GetScriptEngine();
  // What the host's central cache keeps beside the connection; a cache
  // without it raises ENotImplemented.
  // Properties shared by all companies under a sub-key, as those of the
  // company cache.
  virtual void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams);
  virtual void SaveProperties(const UnicodeString& ASubKey, TZvParameters* AParams);
  virtual UnicodeString GetDayInfo(TDateTime ADate);
  // One parameter list per script package ("ScriptPackageName",
  // "CreatedByName", "UsageState", "UsageStateTestConnection"), owned by
  // AList.
  virtual void GetActivePackagesList(TObjectList* AList);
  virtual void GetNotActivePackagesList(TObjectList* AList);
  // True when user scripts run; fills the scripts and the errors (either
  // may be nil).
  virtual bool GetActiveScriptsList(TStrings* AScripts, TStrings* AErrors);
  virtual void AddExportedPackagesToZip(const IRef<IZvZipFile>& AZipFile);
};

struct IZvCompanyCache : public virtual IInterface {
  static constexpr TGUID IID{0xCBCF21A4, 0xE77E, 0x11D1, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  // The session user's login, which the security manager's checks take.
  virtual UnicodeString GetLoginID() = 0;
  virtual UnicodeString GetUserID() = 0;
  virtual IRef<IZvContext> CreateContext() = 0;
  // The integer value of a company parameter; a company cache that keeps
  // none raises ENotImplemented.
  virtual int32_t GetParameterValue(const TGUID& AParameterID);
  // The company's stored properties under a sub-key: loading fills the
  // list (an unknown sub-key leaves it empty), saving stores it whole.
  // Only a session environment keeps them; the defaults raise.
  virtual void LoadPropertiesForCompany(const UnicodeString& ASubKey, TZvParameters* AParams);
  virtual void SavePropertiesForCompany(const UnicodeString& ASubKey, TZvParameters* AParams);
  // The date whose values objects with dated (history) fields show; only a
  // session environment keeps one, the defaults raise.
  virtual TDateTime GetViewedDate();
  virtual void SetViewedDate(TDateTime AValue);
  // Whether the company defines language translations or user-parameter
  // groups for a class (the defaults raise).
  virtual bool ExistsLanguageTranslationDefForCLSID(const TGUID& AClassID);
  virtual bool ExistsUserParamGroupForCLSID(const TGUID& AClassID);
  // The session user's own stored properties under a sub-key (a dialog's
  // remembered size, for one): loading fills the list and may raise when
  // the store cannot be read; saving stores the list whole. The defaults
  // raise.
  virtual void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams);
  virtual void SaveProperties(const UnicodeString& ASubKey, TZvParameters* AParams);
  // Removes what is stored under the sub-key (nothing when nothing is).
  virtual void DeleteProperties(const UnicodeString& ASubKey);
  // The sub-keys stored under a prefix replace ANames' content (the user's
  // own and the company's); the defaults raise ENotImplemented.
  virtual void GetPropertiesNames(const UnicodeString& APrefix, TStrings* ANames);
  virtual void DeletePropertiesForCompany(const UnicodeString& ASubKey);
  virtual void GetPropertiesNamesForCompany(const UnicodeString& APrefix, TStrings* ANames);
  // The company and its user as the host names them; the defaults raise
  // ENotImplemented.
  virtual UnicodeString GetCompanyName();
  virtual UnicodeString GetOrgIdentNumber();
  virtual UnicodeString GetUserName();
  virtual IRef<IZvSecurityManager> GetSecurityManager();
  virtual IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager();
  virtual IRef<IInterface> GetCompanyObjectSpace();
  // The company's object clipboards; nil where the cache keeps none.
  virtual IRef<IZvKVORClipboardWrapper> GetKVORClipboardWraper() { return nullptr; }
  // The company's local currency code ("CZK"); the default raises
  // ENotImplemented.
  virtual UnicodeString GetCurrencyCode();
};

// The central service of a worker thread.
struct IZvCentralServiceThread : public virtual IInterface {
  virtual IRef<IZvContext> CreateContext() = 0;
};

struct IZvContext : public virtual IInterface {
  static constexpr TGUID IID{0xE192C0A0, 0xBAAF, 0x11D2, {0xA7, 0x12, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  virtual IRef<IZvCentralCache> GetCentralCache() = 0;
  virtual IRef<IZvCompanyCache> GetCompanyCache() = 0;
  virtual IRef<IInterface> GetObjectSpace() = 0;
  virtual IRef<IZvContext> Clone(bool AFull) = 0;
  virtual void Initialize() = 0;
  virtual void SetScriptDataCache(const IRef<IZvScriptDataCache>& ACache) = 0;
  virtual void ConnectOn(const TGUID& AConnectionID, const UnicodeString& APassphrase) = 0;
  virtual bool IsLogged() = 0;
  virtual void Logon(const UnicodeString& ALoginName) = 0;
  // What the host's context offers beside the caches; a context without it
  // raises ENotImplemented.
  virtual IRef<IZvRunEnvironment> GetRunEnvironment();
  virtual UnicodeString GetConnectionName();
  virtual IRef<IZvApplicationContext> GetAppContext();
  // A new object of the class registered in this context (sites are made
  // this way).
  virtual IRef<IInterface> CreateContextualObject(const TGUID& AClassID);
};

// An object (a form, a component, a data set) that works in a session
// context; nil when it has none.
struct IZvContextualObject : public virtual IInterface {
  static constexpr TGUID IID{0x8F799520, 0xC804, 0x11D2, {0xA7, 0x12, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  virtual IRef<IZvContext> GetContext() = 0;
};

// An object that is given its session context.
struct IZvContextualObject2 : public virtual IInterface {
  static constexpr TGUID IID{0x57E9DA7B, 0x029E, 0x46ED, {0xAC, 0x28, 0xCC, 0x64, 0xA7, 0x3A, 0xC1, 0x7E}};
  virtual void InitContext(const IRef<IZvContext>& AContext) = 0;
};

// Marks a context carries (the modal-form mark among them).
struct IZvContextMarks : public virtual IInterface {
  virtual void AddMark(const TGUID& AMark) = 0;
  virtual bool HasMark(const TGUID& AMark) = 0;
};

// Code that waits on a context (the grids' wait-window boards) treats a
// context with this mark as one of a modal form.
inline constexpr TGUID ZvModalFormContextMark{0xC01BD842, 0x03C4, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};
// Saving a global definition: the operation on its secured point.
inline constexpr TGUID ZvGlobalDefSecuredPoint{0xD0305A86, 0x0353, 0x4D63, {0xAD, 0xC5, 0xB7, 0xA6, 0x39, 0x14, 0x2C, 0x04}};
inline constexpr TGUID ZvGlobalDefSaveOperation{0x8241C25D, 0x88E8, 0x4362, {0xB0, 0xD3, 0x79, 0x63, 0x76, 0xF1, 0xA3, 0x1D}};

inline constexpr const char16_t* SZvNoRightCaption = u"Neoprávněný přístup";
inline constexpr const char16_t* SZvNoRightText = u"Nemáte oprávnění %s\r\nPřípadně nemáte licenci pro příslušný modul/funkčnost.";

// What a worker thread needs to open its own session context. The pass
// phrase goes to the connection only: it is never logged nor shown.
struct TZvContextSupportingInfo {
  TGUID ConnectionID{};
  UnicodeString LoginName;
  UnicodeString ConnectionPassphrase;
  IRef<IZvCentralServiceThread> CentralSvcThread;
  UnicodeString ContextCrossIdentification;
  IRef<IZvScriptDataCache> ScriptDataCache;

  // A new context, initialized with the script cache, connected (unless its
  // central cache already is) and logged on as LoginName.
  IRef<IZvContext> GetContext() const;
};

// The host's context offers what its workers need: the supporting
// information for a worker's own context (the pass phrase goes to the
// connection only) and its cross identification, the same text for the
// context and the tasks made from its information.
struct IZvContextSupportingInfoProvider : public virtual IInterface {
  static constexpr TGUID IID{0x27D976D8, 0xA48A, 0x454E, {0x96, 0xC2, 0xDF, 0x6C, 0x87, 0x31, 0xC4, 0x80}};
  virtual void FillSupportingInfo(TZvContextSupportingInfo& AInfo) = 0;
  virtual UnicodeString GetCrossIdentification() = 0;
};

struct TJWTExpirationData {
  UnicodeString fToken;
  int32_t fExpiration = 0;
  static TJWTExpirationData Create(const UnicodeString& AToken, int32_t AExpiration) { return {AToken, AExpiration}; }
};

struct TJWTAccessData {
  TJWTExpirationData fAccess;
  TMaybe<TJWTExpirationData> fRefresh;
  static TJWTAccessData Create(const UnicodeString& AAccessToken, int32_t AAccessExpiration) {
    return {TJWTExpirationData::Create(AAccessToken, AAccessExpiration), Maybe::Nothing<TJWTExpirationData>()};
  }
  static TJWTAccessData Create(const UnicodeString& AAccessToken, int32_t AAccessExpiration,
                               const UnicodeString& ARefreshToken, int32_t ARefreshExpiration) {
    return {TJWTExpirationData::Create(AAccessToken, AAccessExpiration),
            Maybe::Just(TJWTExpirationData::Create(ARefreshToken, ARefreshExpiration))};
  }
};

// The shared colours of a definable panel's item panels: heading colours
// (section headings), component colours (input items) and the heading
// underline; the setters redraw the items. TColor values (int32_t).
struct IZvDefPanelColorSet : public virtual IInterface {
  static constexpr TGUID IID{0x7F571687, 0xF334, 0x4672, {0x91, 0x74, 0x7D, 0xA0, 0x3B, 0x01, 0x5D, 0x30}};
  virtual int32_t GetHeadingForColor() = 0;
  virtual int32_t GetHeadingBckColor() = 0;
  virtual bool GetHeadingBckClrUseDefault() = 0;
  virtual int32_t GetComponentForColor() = 0;
  virtual int32_t GetComponentBckColor() = 0;
  virtual bool GetComponentBckClrUseDefault() = 0;
  virtual bool GetHeadingPanelUnderline() = 0;
  virtual void SetHeadingForColor(int32_t AValue) = 0;
  virtual void SetHeadingBckColor(int32_t AValue) = 0;
  virtual void SetHeadingBckClrUseDefault(bool AValue) = 0;
  virtual void SetComponentForColor(int32_t AValue) = 0;
  virtual void SetComponentBckColor(int32_t AValue) = 0;
  virtual void SetComponentBckClrUseDefault(bool AValue) = 0;
  virtual void SetHeadingPanelUnderline(bool AValue) = 0;
  // Every item panel with colour source 1 remembers AColor as the colour
  // to restore when the edit tint ends.
  virtual void SetFormerColorOfItems(int32_t AColor) = 0;
};

// A full clone marked as belonging to a modal form.
IRef<IZvContext> ZvCloneContextForModalForm(const IRef<IZvContext>& AContext);
// A new context from a company cache, else from a central cache; nil when
// the object is neither.
IRef<IZvContext> ZvGetContext(const IRef<IInterface>& AObject);
// Whether the user may save global definitions; without the right and with
// AShowMessage set, says so in a box over AForm.
bool ZvCheckCanSaveGlobalDef(const IRef<IZvContext>& AContext, TForm* AForm, bool AShowMessage);
// The developer flag of the environment extension; false without one.
bool ZvIsDeveloper(const IRef<IZvApplicationContext>& AAppContext = AppContext());
