// The site form: the base of every agenda window. A site object (IZvSite)
// owns it and gives it its identity and session; a site container docks it.
// The form carries the main menu with its help, view and support menus, the
// function bar ("Fun&kce" and the control box "pnFunc"), the status bar,
// the context and object-space accessors, the stored properties, the global
// parameters a site publishes, the script hooks and the helpers it owns.
//
// Order the site object and the container keep (the form relies on it):
// Create, ConnectToAppContext, AfterSiteCreated (hooks A, B, C, then
// SetupSiteForm), InitSite, InitRequest, LoadingProperties or
// SetDefaultProperties, AfterContainerLink (the first one runs InitSelf),
// FormShow, FormActivate, the posted after-open message 0x441E, which posts
// 0x443A, OpenDone; at the end BeforeContainerUnlink, FormDestroy, the
// destructor.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Forms.h"
#include "Site.Interfaces.h"
#include "iBusinessObjects.h"
#include "iFrameController.h"
#include "iScriptEngine.h"
#include "iSimpleIOC.h"
#include "iSiteForm.h"
#include "iSiteFormIntegrations.h"
#include "iZCLDialogs.h"
#include "iZRLObjects.h"
#include "uAfterSavePrintManager.h"
#include "UpDown.h"

class TContainedAction;
class TDataSet;
class TDataSource;
class TField;
class TStrings;
class TZvAction;
class TZvActionList;
class TZvActionListController;
class TZvAfterSavePrintManager;
class TZvControlBox;
class TZvCustomPageControl;
class TZvImage;
class TZvLabel;
class TZvMainMenu;
class TZvMultiAction;
class TZvPanel;
class TZvRunAfterController;
class TZvScriptHooks;
class TZvShellSelfLinksManager;
class TZvSiteControlsSecurityItem;
class TZvSitePrintMenuList;
class TZvStatusBar;
class TZvToolBar;
class TZvWDRHelperList;
struct IZvProfiler;
struct IZvRoll;
struct IZvGlobParamsACe;
struct IZvScriptDebugger;

enum TZvSiteType : uint8_t { stSite, stRollSite, stDynSite };

ZRL_DECLARE_EXCEPTION(ESiteAppFormNotAvailable, Exception);

// Window messages of the site form.
inline constexpr UINT WM_ZV_AFTER_SAVE_PRINT = 0x4402;      // the after-save manager goes on
inline constexpr UINT ZvMsgSiteStyleColorsChanged = 0x4424;  // style colours changed
inline constexpr UINT ZvMsgSiteAfterOpen = 0x441E;           // posted by the first FormShow
inline constexpr UINT ZvMsgSiteFullyOpen = 0x443A;           // posted by the after-open handler

// Framework errors of the form.
inline constexpr int ZvErrFillListWithSelectedRows = 12101;
inline constexpr int ZvErrObjectSpaceBeforeInitSite = 12102;
inline constexpr int ZvErrAppContextNotAvailable = 1553;

// Texts of the form.
inline constexpr const char16_t* SZvSiteFuncMenuCaption = u"Fun&kce";
inline constexpr const char16_t* SZvSiteHelpMenuCaption = u">Nápověda";
inline constexpr const char16_t* SZvSiteViewMenuCaption = u"Ostatní nasta&vení";
inline constexpr const char16_t* SZvSiteSupportMenuCaption = u">&KVOR Support";
inline constexpr const char16_t* SZvSiteRunningAgendas = u"SPUŠTĚNÉ AGENDY";
inline constexpr const char16_t* SZvSiteNoCaption = u"Bez názvu";
inline constexpr const char16_t* SZvSiteNoPage = u"Nezařazené";
inline constexpr const char16_t* SZvSiteAppFormNotAvailable = u"SiteAppForm není v této chvíli dostupný";
inline constexpr const char16_t* SZvSiteObjectSpaceBeforeInitSite =
    u"Object space na formuláři není dostupný dřív, než proběhne initsite. V případě použití skriptingu "
    u"zkontrolujte, zda nežádáte o object space v události, která probíhá před událostí InitSite.";
inline constexpr const char16_t* SZvSiteAppContextNotAvailable = u"Aplikační kontext není k dispozici!";
inline constexpr const char16_t* SZvSiteRequiredOverride = u"Chybí implementace metody.";
inline constexpr const char16_t* SZvSiteFillListNotSupported =
    u"Funkce FillListWithSelectedRows není na tomto objektu podporována.";
inline constexpr const char16_t* SZvSiteRecommendation = u"Doporučení";
inline constexpr const char16_t* SZvSiteStylePanelColorName = u"acl_SitePageControlBackPanel";
inline constexpr const char16_t* SZvSiteNotRegistered = u"Třída %s nebyla registrována!";
inline constexpr const char16_t* SZvSiteInfoCaption = u"Informační sdělení";
inline constexpr const char16_t* SZvSiteDebuggerConnected =
    u"Připojení úspěšně dokončeno.\r\n\r\nAby bylo možné ladit již načtené skripty, je nutné provést jejich znovu "
    u"načtení.\r\nPřejete si znovu načíst všechny skripty?\r\n\r\n(Doporučení: Znovu načtením skriptů dojde k "
    u"jejich nefunkčnosti v již otevřených agendách, proto je doporučujeme uzavřít.)";
inline constexpr int ZvErrCannotReturnRoll = 12100;
inline constexpr const char16_t* SZvCannotReturnRoll = u"Není možné vrátit číselník %s.";
// The selection sites of prints and exports.
inline constexpr TGUID CLSID_ZvPrintSelectionSite{0xDE492D22, 0x0453, 0x11D2, {0x9F, 0xD5, 0x00, 0xA0, 0x24, 0x9F, 0xD2, 0x61}};
inline constexpr TGUID CLSID_ZvExportSelectionSite{0x9BDBA97A, 0xA26D, 0x4B60, {0x8C, 0xC8, 0x86, 0xF7, 0x45, 0x23, 0xA2, 0x33}};
inline constexpr TGUID CLSID_ZvB2BExportSelectionSite{0x67566CCD, 0x5FF0, 0x4E61, {0x8C, 0x70, 0xBA, 0x56, 0x3E, 0x7B, 0xDA, 0x3A}};
// The two prints that ask before a selection of more than 1000 records.
inline constexpr const char16_t* SZvLargeSelectionPrintA = u"{1E4367B5-069C-480F-9BDC-7399AE399936}";
inline constexpr const char16_t* SZvLargeSelectionPrintB = u"{A8AD3475-B837-4253-A488-D883D5D6A5EC}";
inline constexpr const char16_t* SZvSiteDebuggerFailed =
    u"Nepodařilo se připojit.\r\nZkontrolujte, že máte nástroj ScriptDebugger.exe spuštěný a akci proveďte znovu.";

// The script identifier of the site-form service scripts.
inline constexpr TGUID ZvSiteFormServiceGUID{0x5748036E, 0x520E, 0x4450, {0xB0, 0x98, 0x65, 0xE4, 0x0C, 0xE3, 0xAF, 0xA9}};
// The host's usage record of an opened site (a business class).
inline constexpr TGUID CLSID_ZvSiteOpeningRecord{0x8B29F177, 0x5320, 0x4906, {0x84, 0x06, 0x29, 0x95, 0x6A, 0xAF, 0x74, 0xE0}};
// What the usage record is handed.
struct IZvSiteOpeningRecord : public virtual IInterface {
  static constexpr TGUID IID{0x6B0D2A47, 0x1C93, 0x4E58, {0xA1, 0x7F, 0x3D, 0x82, 0xE6, 0x05, 0xB9, 0x4C}};
  virtual void RegisterSiteOpening(const TGUID& ASiteCLSID) = 0;
};

// The host's per-user properties store (a business class of the object
// space) and its interface.
inline constexpr TGUID CLSID_ZvUserPropertiesStore{0x2A128D2D, 0x630C, 0x11D4, {0xB4, 0xF9, 0x00, 0x10, 0x5A, 0x30, 0x93, 0x59}};
struct IZvUserPropertiesStore : public virtual IInterface {
  static constexpr TGUID IID{0xA3BB5C01, 0x639C, 0x11D4, {0xB4, 0xF9, 0x00, 0x10, 0x5A, 0x30, 0x93, 0x59}};
  // False when nothing is stored for the user under the key.
  virtual bool Load(const UnicodeString& AUser, const UnicodeString& AKey, TZvParameters* AParams) = 0;
  virtual void Save(const UnicodeString& AUser, const UnicodeString& AKey, TZvParameters* AParams) = 0;
  virtual void ListNames(const UnicodeString& AUser, const UnicodeString& AKey, TStrings* ANames) = 0;
};

// The script debugger side of the script engine: states 0 not connected,
// 1 connected, 2 disconnected, 3 failed.
struct IZvScriptDebugger : public virtual IInterface {
  static constexpr TGUID IID{0x822CD4CD, 0x9DF9, 0x40B2, {0x89, 0xE9, 0x4C, 0x9A, 0xDD, 0xEC, 0x16, 0xF7}};
  virtual void Connect() = 0;
  virtual int32_t GetState() = 0;
  virtual void ReloadAllScripts() = 0;
};

// --- what the site's commands ask of the host (declared only)

// The host's inspector window, a service of the application context.
struct IZvInspectorACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xEE609B2A, 0xDAD9, 0x42C9, {0x9E, 0xD5, 0x08, 0x29, 0x12, 0xBD, 0x23, 0xB7}};
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool AValue) = 0;
};
// The shell service's opening of the shell (beside its favourites).
struct IZvShellOpening : public virtual IInterface {
  static constexpr TGUID IID{0x1D0C9E37, 0x5B62, 0x4A1F, {0x9C, 0x30, 0x7E, 0x41, 0x88, 0x2B, 0xD6, 0x05}};
  virtual void OpenShell(int32_t AMode, const IRef<IZvContext>& AContext) = 0;
};
// The names of users by their identifier (the security manager's).
struct IZvSecurityUserNames : public virtual IInterface {
  static constexpr TGUID IID{0x7B9F41E2, 0x06D3, 0x4C85, {0xA2, 0x1B, 0xC4, 0x55, 0x0E, 0x93, 0x7A, 0x68}};
  virtual UnicodeString GetUserName(const UnicodeString& AUserID) = 0;
  virtual UnicodeString GetUserLoginName(const UnicodeString& AUserID) = 0;
};
// The usage record of functions run from a site (a business class of the
// base object space).
inline constexpr TGUID CLSID_ZvActionExecutionLog{0xDA562EA6, 0x90CF, 0x49BC, {0xB6, 0xB1, 0x9E, 0x4E, 0xA0, 0x03, 0xE4, 0xAC}};
struct IZvActionExecutionLog : public virtual IInterface {
  static constexpr TGUID IID{0x5C2E8F14, 0x7A39, 0x4B06, {0x91, 0xD8, 0x3F, 0x62, 0xA0, 0x4B, 0xE7, 0x1C}};
  virtual void LogActionExecution(const TGUID& ASiteCLSID, const UnicodeString& AName, const UnicodeString& ACaption,
                                  const UnicodeString& AScriptPackageName) = 0;
};
// The automatic-message definitions of a business class (a business class
// of the base object space): name=value pairs.
inline constexpr TGUID CLSID_ZvWDRDefinitions{0xFA87C813, 0xC780, 0x455B, {0x85, 0xFB, 0x37, 0x54, 0x2D, 0x6B, 0x02, 0x3A}};
struct IZvWDRDefinitions : public virtual IInterface {
  static constexpr TGUID IID{0x2B71D0A8, 0xC5E3, 0x4F49, {0xB6, 0x0D, 0x8E, 0x17, 0x3A, 0x54, 0xC2, 0x9F}};
  virtual void ListDefinitions(const TGUID& AClassID, TStrings* APairs) = 0;
};
// The default helper class and the helper of one stored definition.
inline constexpr TGUID CLSID_ZvWDRDefaultHelper{0xF39CD687, 0x42C5, 0x4F2A, {0x84, 0x11, 0x07, 0x01, 0x0E, 0xFD, 0x41, 0x36}};
inline constexpr TGUID CLSID_ZvWDRDefinitionHelper{0x69D8CB14, 0x6B95, 0x498A, {0x8A, 0xBA, 0xE4, 0x30, 0xE0, 0xD1, 0xA3, 0xF3}};
// The message site and the operation that creates a message.
inline constexpr TGUID CLSID_ZvMessageSite{0xEAD42631, 0x560F, 0x4A18, {0xBC, 0xDB, 0xAD, 0x9E, 0xB9, 0x19, 0x42, 0xAE}};
inline constexpr TGUID ZvCreateMsgOperation{0x2141A86D, 0x8185, 0x4330, {0x8C, 0x49, 0xFE, 0x04, 0x06, 0xB4, 0x19, 0x96}};

// What the status bar of a site shows, gathered from the session.
struct TZvSiteStatusInfo {
  bool Logged = false;
  UnicodeString UserName, CompanyName, ComputerName, Version, Connection;
  UnicodeString DayToday, DayTomorrow;  // who has a name day
  TDateTime Today = 0;
  bool Local = true;
  UnicodeString ServerName;
  int32_t Port = 8090;
};
struct TZvSiteStatusTexts {
  UnicodeString Panels[6];  // 1 to 5 are the site's
  UnicodeString Hints[6];
};
// The texts of panels 1 to 5 and their hints for the localization and the
// edition (ZvSystemID).
TZvSiteStatusTexts ZvSiteStatusTexts(const TZvSiteStatusInfo& AInfo);
// "Hotline: %s" by localization and edition; empty where none is offered.
UnicodeString ZvSiteHotlineText();
// The info panel over a multi-line grid is named by this prefix and the grid.
inline constexpr const char16_t* SZvInfoPanelPrefix = u"pnInfoPanel_";
inline constexpr const char16_t* SZvInfoPanelHint =
    u"Zde je vidět celkový počet vybraných \r\nzáznamů, pořadové číslo aktuálního \r\nzáznamu a počet označených.";
inline constexpr const char16_t* SZvNoUserFunction = u"Není možné vyvolat uživatelskou funkci.";
inline constexpr const char16_t* SZvAssistantFooter = u"Zobrazit úplný seznam témat nápovědy";
inline constexpr int32_t ZvControlBoxTopOffsetDefault = -2147483647;

class TSiteForm;

// Work of layers above this one, put in by their unit starts. An empty
// slot does nothing and writes a debug line on the "SiteOperation" log.
struct TZvSiteFormSeams {
  // Every definable panel among the form's controls gets Init with the
  // site context and the packed site CLSID.
  std::function<void(TSiteForm* AForm)> InitDefinablePanels;
  // The automatic layout: stretching the client panel once at the first
  // showing, re-placing the connected controls after loading properties.
  std::function<void(TWinControl* APanel, const IRef<IZvApplicationContext>& AAppContext)> AutoLayoutStretch;
  std::function<void(TWinControl* APanel)> RePosConnectedControls;
  // Copies the stored restriction definitions of a program point between
  // users (the copied keys go into AParams).
  std::function<void(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                     const UnicodeString& ADestUser, const TGUID& AProgramPoint, TZvParameters* AParams)>
      CopyUserDefinitions;
  // Whether a printer can be used (the report layer's check, which tells
  // the user when none can); empty: the platform's printer list.
  std::function<bool(TCustomForm* AForm)> AreThereAvailablePrinters;
  // Whether a control is the roll tree view (the integrations' control).
  std::function<bool(TControl* AControl)> IsDBRollTreeView;
};
TZvSiteFormSeams& ZvSiteFormSeams();

// The class-wide registry of the form's collaborators ("FrameController",
// "UserDefinedFrameFormIntegration", "GuideFrameFormIntegration",
// "DataProtectionFrameFormIntegration"); made by the unit start, which
// registers the frame controller; the integrations layer registers the
// rest. Nil outside the unit's life.
IRef<IZvSimpleIOC> ZvSiteFormRegistry();

// A hook of the site form's catalogue.
struct TZvSiteFormHook {
  const char16_t* Name;
  const char16_t* Params;  // after "Self: TSiteForm"; empty for none
  const char16_t* Description;
};
// The 32 hooks in their order of registration.
const std::vector<TZvSiteFormHook>& ZvSiteFormHooks();

// A site form class's operations that need no instance: a descendant's
// class object overrides them and hands itself to its forms.
class TSiteFormClass {
 public:
  virtual ~TSiteFormClass() = default;
  virtual TZvSiteType GetSiteType() const { return stSite; }
  virtual bool SupportsScripting() const { return true; }
  // Name, group and secured operations for the security listings.
  virtual void GetSecurityAttributes(UnicodeString& AName, UnicodeString& AGroup, TStrings* AOperations,
                                     const TGUID& ASiteCLSID) const;
  virtual void GetSiteFormInfo(TZvSiteInfoRec& ASiteInfo, const TGUID& ASiteCLSID) const;
  virtual bool SupportCreateMsgLink() const { return false; }
  virtual TGUID GetReportProgramPoint(const TGUID& ASiteCLSID) const { return TGUID{}; }
  virtual void RegisterScriptHooks(TZvScriptHooks* AScriptHooks) const;
  virtual UnicodeString ClassName() const { return u"TSiteForm"; }
};
// The base class's own class object.
const TSiteFormClass& ZvSiteFormClass();

class TSiteForm : public TForm,
                  public virtual IZvSiteForm,
                  public virtual IZvContextualObject,
                  public virtual IZvAppContext,
                  public virtual IZvAppContext2,
                  public virtual IZvSiteFormOpen,
                  public virtual IZvGuideFrameSite,
                  public virtual IZvFieldsMultiChangeSite,
                  public virtual IZvDockedForm,
                  public virtual IZvUserDefinedFrameFormIntegrationContext,
                  public virtual IZvSFCKvorGUI,
                  public virtual IZvFCDocumentsSiteScriptingHooks,
                  public virtual IZvFCUserDefinedFrameFormSiteScriptingHooks,
                  public virtual IZCLSiteForm {
 public:
  // AClass: the class object of the concrete site (its class operations;
  // it must outlive the form); the base class's when none.
  explicit TSiteForm(TComponent* AOwner, const TSiteFormClass* AClass = nullptr);
  ~TSiteForm() override;
  // By identifier: every interface of the form; IZvFrameSite answers a
  // small face of the form (its Activate and Deactivate would otherwise be
  // the form's own activation).
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  const TSiteFormClass& Class() const { return *fClass; }

  // --- components of the form
  TZvMainMenu* mnuSite = nullptr;
  TMenuItem *miHelp = nullptr, *miContextualHelp = nullptr, *miHelpAssistant = nullptr, *miHelpIndex = nullptr,
            *miNews = nullptr, *miHelpLine1 = nullptr, *miShowSecurityRights = nullptr, *miShowScripting = nullptr,
            *miHelpShowHideInspector = nullptr, *miHelpConnectToDebuger = nullptr, *miHelpLine2 = nullptr,
            *miHelpAbout = nullptr;
  TMenuItem *miView = nullptr, *miShowMultiGridInfoPanels = nullptr, *miViewFastSearch = nullptr;
  TMenuItem *miKvorSupport = nullptr, *miKvorHelpdeskNewRequests = nullptr, *miKvorHelpdeskMyRequirements = nullptr,
            *miKvorSupportOpen = nullptr, *miKvorHelpdeskSendTechInfo = nullptr, *miKvorHelpdeskSettings = nullptr;
  TZvPanel* pnSite = nullptr;
  TZvStatusBar* sbarSite = nullptr;
  TZvPanel* pnMainTools = nullptr;
  TZvToolBar *tcbSite = nullptr, *tcbHelp = nullptr;
  TControl *tbContextualhelp = nullptr, *tbHelpAssistant = nullptr, *tbHelpIndex = nullptr, *tbHelpNews = nullptr;
  TZvPanel* pnLogo = nullptr;
  TZvImage *imgLogo = nullptr, *imgGradient = nullptr, *imgSettings = nullptr, *imgPerson = nullptr,
           *imgBell = nullptr;
  TZvLabel* lblRunningAgendas = nullptr;
  TZvActionList* aclSite = nullptr;
  TZvAction* actHelpConnectToDebuger = nullptr;
  TZvAction *actHelpContext = nullptr, *actHelpAssistant = nullptr, *actHelpIndex = nullptr, *actHelpNews = nullptr,
            *actHelpShowHideInspector = nullptr;
  TZvAction *actKvorSupportOpen = nullptr, *actKvorHelpdeskNewRequests = nullptr,
            *actKvorHelpdeskMyRequirements = nullptr, *actKvorHelpdeskSendTechInfo = nullptr,
            *actKvorHelpdeskSettings = nullptr;
  TZvActionList* aclFunc = nullptr;
  TZvAction *actSkipGuide = nullptr, *actPasteTimeStamp = nullptr, *actCreateMsg = nullptr;
  TZvMultiAction* actWDRHelpers = nullptr;
  // Made by SetupSiteForm: the "Fun&kce" item and, with a page control,
  // the control box.
  TMenuItem* miFunc = nullptr;
  TZvControlBox* pnFunc = nullptr;

  // --- identity
  IRef<IZvSite> GetSite() const { return fSite; }
  TGUID GetSiteCLSID() override;
  int32_t HelpContext() const { return fHelpContext; }

  // --- context and data access (through the site object, never cached)
  IRef<IZvContext> GetSiteContext() override;
  IRef<IZvContext> GetContext() override { return GetSiteContext(); }
  IRef<IZvRunEnvironment> GetRunEnvironment() override;
  IRef<IZvCentralCache> GetCentralCache() override;
  IRef<IZvCompanyCache> GetCompanyCache() override;
  // Error 12102 without a context.
  IRef<IInterface> GetBaseObjectSpace() override;
  IRef<IInterface> GetCompanyObjectSpace() override;
  IRef<IZvContext> OnGetContext(TObject* Sender) { return GetSiteContext(); }
  IRef<IInterface> OnGetObjectSpace(TObject* Sender) { return GetBaseObjectSpace(); }
  // A new business object of GetSiteBusinessComCLSID; nil for the null class.
  IRef<IInterface> GetFakeBusinessObject();
  // Error 1553 before ConnectToAppContext.
  IRef<IZvApplicationContext> GetAppContext() override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override;
  TCustomForm* GetSiteAppForm() override;
  void ClearSiteAppForm() { fSiteAppForm = nullptr; }
  // The container's menu first, then mnuSite; nil when neither has it.
  TMenuItem* MenuItemByName(const UnicodeString& AName) override;
  void ExecuteCommand(const UnicodeString& ASiteCommand) override;
  TCustomForm* GetHostForm(bool ATopForm) override { return GetDockHostForm(ATopForm); }

  // Message boxes parented to the site's application form. Kinds: 0
  // warning, 1 error, 2 information, 3 confirmation, 4 custom.
  void ShowSiteMessage(const UnicodeString& ACaption, const UnicodeString& AText, int AType, bool AWithBeep);
  int SiteMessageBox(const UnicodeString& ACaption, const UnicodeString& AText, int AType, TMsgDlgButtons AButtons,
                     int ADefault, int AOptions, bool AWithBeep, int AHelpContext);

  // --- lifecycle entry points
  void AfterSiteCreated();
  void OpenDone() override;
  void DoNotConfirmWhenClose() { fDoNotConfirmWhenClose = true; }
  bool NoCloseConfirmation() const { return fDoNotConfirmWhenClose; }
  void ActivateFrameControl() { DoActivateFrames(); }
  void DeactivateFrameControl() { DoDeactivateFrames(); }
  void RefreshActions() override;
  void HideFunctionBar(bool AHide);
  void HideGuide(bool AHide);
  void SetViewedDate(TDateTime ADate);
  TDateTime ViewedDate() const { return fViewedDate; }
  // The form's OnShow, OnActivate, OnDeactivate, OnHide and OnDestroy.
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  void FormHide(TObject* Sender) {}
  void FormDestroy(TObject* Sender);
  void Dispatch(TMessage& Message) override;

  // --- status bar, help, view, support and function-bar commands
  void FillStatusBar();
  // Panels 1 to 4 as wide as their texts in the bar's font.
  void SizeStatusPanels();
  virtual void GetStatusInfo(TZvSiteStatusInfo& AInfo);
  void sbarSiteResize(TObject* Sender);
  void actHelpContextExecute(TObject* Sender);
  void actHelpIndexExecute(TObject* Sender);
  void actHelpNewsExecute(TObject* Sender);
  void actHelpAssistantExecute(TObject* Sender);
  void actHelpShowHideInspectorExecute(TObject* Sender);
  void miHelpAboutClick(TObject* Sender);
  void miShowScriptingClick(TObject* Sender);
  void actKvorSupportOpenExecute(TObject* Sender);
  void actKvorHelpdeskNewRequestsExecute(TObject* Sender);
  void actKvorHelpdeskMyRequirementsExecute(TObject* Sender);
  void actKvorHelpdeskSettingsExecute(TObject* Sender);
  void actKvorHelpdeskSendTechInfoExecute(TObject* Sender);
  void miShowMultiGridInfoPanelsClick(TObject* Sender);
  // Puts the info panels over the multi-line grids under pnSite, or takes them away.
  void ApplyMultiGridInfoPanels(bool AOn);
  void miViewFastSearchClick(TObject* Sender);
  void actPasteTimeStampExecute(TObject* Sender);
  void actPasteTimeStampUpdate(TObject* Sender);
  void actCreateMsgExecute(TObject* Sender);
  void actCreateMsgExecuteItem(TObject* Sender, int AIndex);
  void actSkipGuideExecute(TObject* Sender);
  void actSkipGuideUpdate(TObject* Sender);
  void aclFuncExecute(TBasicAction* AAction, bool& AHandled);
  void aclFuncUpdate(TBasicAction* AAction, bool& AHandled);
  void FormShortCut(TWMKey& Msg, bool& Handled);
  // The control box's top offset: the default value decides by the tabs.
  void ApplyControlBoxTopOffset(int32_t AValue);
  TZvMultiAction* UserAction() const { return fUserAction; }
  UnicodeString LastSiteCommand() const { return fLastSiteCommand; }
  // Handlers for the controls of concrete sites.
  void GetBooleanText(TField* Sender, UnicodeString& Text, bool DisplayText);
  void SetBooleanText(TField* Sender, const UnicodeString& Text);
  void GetMemoText(TField* Sender, UnicodeString& Text, bool DisplayText);
  UnicodeString GetDataTextAsDocumentType(TObject* Sender, const UnicodeString& ADataText);
  void DBNumEditUpDownChangingEx(TObject* Sender, bool& AllowChange, int16_t NewValue, TUpDownDirection Direction);

  // --- stored properties helpers
  void SavingPropertiesCheckedAction(TZvParameters* AParams, TZvAction* AAction);
  void LoadingPropertiesCheckedAction(TZvParameters* AParams, TZvAction* AAction);
  void SetDefaultPropertiesCheckedAction(TZvAction* AAction);
  IRef<IZvGlobParamsACe> GetGlobParamsACe();
  bool IsDiffrentGlobParams(TZvParameters* AParams) { return true; }
  void ActualizeGlobParams();
  // Nothing when the two users are the same text.
  void DistributeSiteSettings(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                              const UnicodeString& ADestUser, TZvParameters* AParams);

  // --- rights and security items
  // Refuses (with the message, or silently) by a silent abort.
  void CheckOperation(const TGUID& AOperation, const UnicodeString& ASiteGuid, TCustomForm* AParentForm);
  int RegisterSecurityItem(const TGUID& ASecurityPoint, const TGUID& AOperation);
  // The lookups of the site's context (error 12100 without a context).
  IRef<IZvRoll> GetRoll(const TGUID& AClassID, int32_t AMask);
  IRef<IZvRoll> GetRollWithParams(const TGUID& AClassID, int32_t AMask, TZvParameters* AParams);
  int32_t GetRollDefaultSecurityMask(const TGUID& AClassID);
  // "Zobrazit &přístupová práva": one of the four listings in the editor.
  void miShowSecurityRightsClick(TObject* Sender);

  // --- print and export
  // The choice among the print menu list's printable entries.
  void Print(TZvPrintOrExport AKind);
  void ConcretePrint(const UnicodeString& APrintID, TZvParameters* AParams, TZvPrintOrExport AKind,
                     TCustomForm* AParentForm);
  // The caller's list is copied, never changed.
  void ConcretePrintEx(const UnicodeString& APrintID, TZvParameters* AParams, const TGUID& AReportProgramPoint,
                       TZvPrintOrExport AKind, TCustomForm* AParentForm);
  // The print selection site over the list (which gets the print's
  // parameters); nothing without a printer.
  void PrintReport(const TGUID& AProgPoint, TZvParameters* AParams, TCustomForm* AParentForm);
  void ExportDefinition(const TGUID& AProgPoint, TZvParameters* AParams, TZvPrintOrExport AKind);
  int LastPrintNode() const { return fLastPrintNode; }
  // The run-after points of the action for the object (-1: all of them).
  void RunTypeAction(TZvAspAction AAction, const IRef<IZvBusinessObject>& AObject, int32_t AActionID);
  int SecurityItemCount() const;
  TZvSiteControlsSecurityItem* SecurityItem(int AIndex) const;

  // --- scripting
  bool HasScript(const UnicodeString& AHookName) { return HasScript(AHookName, fPackedFormSiteClsid); }
  bool HasScript(const UnicodeString& AHookName, const UnicodeString& ACLSID);
  bool HasScript(const UnicodeString& AHookName, const UnicodeString& ACLSID, const IRef<IZvContext>& AContext);
  Variant RunScript(const UnicodeString& AHookName);
  Variant RunScript(const UnicodeString& AHookName, const UnicodeString& ACLSID, Variant AParams);
  Variant RunScript(const UnicodeString& AHookName, const UnicodeString& ACLSID, const IRef<IZvContext>& AContext);
  Variant RunScript2(const UnicodeString& AHookName, Variant& AParams);
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs);
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs, const IRef<IZvContext>& AContext);
  IRef<IZvScriptingEngine> ScriptingEngine() const { return fScriptingEngine; }
  void DoDocuments_ContentActivated_Hook(TZvCustomBusinessObject* AContent) override;
  void DoDocuments_ContentSaved_Hook(TZvCustomBusinessObject* AContent) override;
  void DoDocuments_BeforeChange_Hook(const IRef<IZvBusinessObject>& ASourceObject, int32_t AOperation) override;
  void Do_AfterUpdateUserDataset_Hook(TDataSet* AUserDataset) override;
  void Do_AfterChangeUDF_Hook(const UnicodeString& AUDFCLSID, NativeInt AUDFForm) override;
  void Do_UserDefForm_AfterActualizeForm_Hook(TDataSource* ADataSource) override;
  void actHelpConnectToDebugerExecute(TObject* Sender);
  void actHelpConnectToDebugerUpdate(TObject* Sender);

  // --- properties
  TZvSitePrintMenuList* PrintMenuList() const { return fPrintMenuList.get(); }
  bool FirstActivate() const { return fFirstActivate; }
  UnicodeString PackedFormSiteClsid() const { return fPackedFormSiteClsid; }
  UnicodeString PackedServiceGUID() const { return fPackedServiceGUID; }
  TColor StyledSitePanelColor() const { return fStyledSitePanelColor; }
  void SetStyledSitePanelColor(TColor AValue) { fStyledSitePanelColor = AValue; }
  int ControlBoxTopOffset() const { return fControlBoxTopOffset; }
  void SetControlBoxTopOffset(int AValue) { fControlBoxTopOffset = AValue; }
  TZvAfterSavePrintManager* AfterSavePrintManager() const { return fAfterSavePrintManager.get(); }
  TZvRunAfterController* RunAfterController() const { return fRunAfterController.get(); }
  TZvShellSelfLinksManager* ShellSelfLinkManager() const { return fShellSelfLinkManager.get(); }
  TZvWDRHelperList* WDRHelpers() const { return fWDRHelpers.get(); }
  TZvActionListController* Controller() const { return fController; }
  IRef<IZvFrameController> FrameController() const { return fFrameController; }
  IRef<IZvGuideFrameFormIntegration> GetGuide() override { return fGuide; }
  IRef<IZvDataProtectionFrameFormIntegration> DataProtection() const { return fDataProtection; }
  IRef<IZvUserDefinedFrameFormIntegration> UserDefinedFrameFormIntegration() const {
    return fUserDefinedFrameFormIntegration;
  }
  bool Initialized() const { return fInitialized; }
  bool NeedsEnlargeColumns() const { return fNeedsEnlargeColumns; }
  int LoadingPropertiesVersion() const { return fLoadingPropertiesVersion; }
  TWinControl* ViewedDateControl() { return GetViewedDateControl(); }
  TGUID BusinessObjectCLSID() { return GetBusinessObjectCLSID(); }

  // --- virtual operations, in slot order
  virtual void DoOpenDone() {}
  virtual void RegisterSiteOpening();
  virtual void LogActionExecution(TContainedAction* AAction, bool& AHandled);
  virtual int GetDefaultPrintIndex() { return 0; }
  virtual void PrepareSiteControls() {}
  virtual void BeforePrint(const UnicodeString& APrintID, TZvParameters* AParams) {}
  virtual void AfterPrint(const UnicodeString& APrintID, TZvParameters* AParams) {}
  virtual void FillAfterSavePrintDocuments(TStrings* ADocuments) {}
  virtual void PreparePrintParams(const UnicodeString& APrintID, TZvParameters* AParams, int AKind) {}
  // "Chyba" and a silent abort for a null, unknown or empty program point.
  virtual void CheckProgPoint(const TGUID& AProgPoint);
  virtual int ReservedIntegerQuery() { return 6; }
  virtual void ApplyDeniedOperation(const TGUID& ASecurityPoint, const TGUID& AOperation) {}
  virtual void RegisterSecurityItems();
  virtual bool ReservedObjectCheckA(TObject* AObject);
  virtual bool ReservedObjectCheckB(TObject* AObject);
  virtual void BeforePrintExecute(const UnicodeString& APrintID, TZvParameters* AParams) {}
  virtual void AddAssistantFooter();
  virtual void PrepareAssistantControls() {}
  virtual bool IsUserDefinedSite();
  UnicodeString GetSiteBusinessComCLSID() override;
  virtual void ViewedDateChanged();
  virtual void ApplyViewedDate(TDateTime ADate) {}
  virtual TDateTime GetDefaultViewedDate();
  virtual TWinControl* GetViewedDateControl() { return nullptr; }
  virtual void RegisterAfterSavePrintPoints(TZvAfterSavePrintManager* AManager);
  virtual void AfterRegisterAfterSavePrintPoints(TZvAfterSavePrintManager* AManager);
  virtual void GetDocumentsForAfterSavePrintPoint(const UnicodeString& APointID, TStrings* ADocuments);
  virtual bool AcceptsInfoPanel(TControl* AGrid) { return true; }
  virtual void RequiredOverride();
  virtual void DoExecuteCommand(const UnicodeString& ASiteCommand);
  virtual void RegisterShellSelfLinks(TZvShellSelfLinksManager* AManager);
  virtual bool SupportsSiteShortcut() { return true; }
  virtual bool ReservedForwardingQueryA() { return ReservedQueryA(); }
  virtual bool ReservedQueryA() { return true; }
  virtual bool ReservedForwardingQueryB() { return ReservedQueryB(); }
  virtual bool ReservedQueryB() { return true; }
  virtual TDateTime LoadViewedDate();
  virtual void StoreViewedDate(TDateTime ADate);
  virtual UnicodeString GetUserActionCategory() { return {}; }
  virtual IRef<IZvBusinessObject> GetUserActionObject() { return nullptr; }
  virtual TGUID GetRunAfterSiteCLSID() { return GetSiteCLSID(); }
  virtual bool SupportsPasteTimeStamp() { return false; }
  virtual void ReservedHookA() {}
  virtual void ReservedHookB() {}
  virtual void FillWDRHelperClasses(TStrings* AList);
  TGUID GetBusinessObjectCLSID() override { return TGUID{}; }
  virtual void AfterOpenSite() {}
  virtual void FillCreateMsgParams(TZvParameters* AParams, bool AWithoutLink);
  virtual IRef<IZvSiteFastSearch> CreateFastSearch() { return nullptr; }
  virtual bool SupportsCreateMsg() { return true; }
  void InitializationFastSearchDefinition() override {}
  virtual void AfterInitSelf() {}
  virtual void SiteCreatedHookA() {}
  virtual void SiteCreatedHookB() {}
  virtual void SiteCreatedHookC() {}
  virtual void SetupSiteForm();
  virtual void DoDeactivateFrames() {}
  virtual void DoActivateFrames() {}
  virtual void RefreshFunctionBar();
  // nil (with true) or ESiteAppFormNotAvailable (with false) when the form
  // is not docked into a container form.
  virtual TCustomForm* GetDockHostForm(bool AAllowNil);
  virtual void DoDistributeSiteSettings(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                                        const UnicodeString& ADestUser, TZvParameters* AParams);
  virtual TGUID GetUserDefinedFormClassID() { return TGUID{}; }
  virtual bool UpdateFuncAction(TContainedAction* AAction, bool& AEnabled);
  bool ProceedAllHideGuide() override { return true; }
  virtual bool SupportsDataProtection() { return true; }
  void FieldsMultiChangeHookA() override {}
  void FieldsMultiChangeHookB() override {}
  virtual int GetPropertiesVersion() { return 1; }
  // (the class operations stand in TSiteFormClass)
  virtual bool CanPerformOperation(const TGUID& AOperation, const UnicodeString& ASiteGuid);
  virtual void InitSite(const IRef<IZvSite>& ASite);
  virtual void InitRequest(const IRef<IZvSiteRequest>& ARequest) {}
  virtual void InitSelf();
  virtual void AfterContainerLink();
  virtual void BeforeContainerUnlink();
  virtual void SavingProperties(TZvParameters* AParams);
  virtual void PreLoadingProperties(TZvParameters* AParams) {}
  virtual void BeforeLoadingProperties(TZvParameters* AParams);
  virtual void LoadingProperties(TZvParameters* AParams);
  // Where descendants correct older stored layouts; the base narrows the
  // row-type columns of 30 pixels to 29 (an older layout's width).
  virtual void AfterLoadingProperties();
  virtual void SetDefaultProperties();
  virtual void AfterSavingProperties() {}
  virtual TControl* GetSiteLinkPanel();
  virtual void FillListWithSelectedRows(TStrings* AList);
  // The assistant's topic of a control; true when it has one.
  virtual bool GetAssistantTextForControl(TControl* AControl, UnicodeString& AText, int32_t& AHelpContext);
  virtual void InternalCloseSiteCleaning() {}
  virtual void ResetAccountLayout(int ALayout) {}
  virtual TZvCustomPageControl* GetSitePageControl() { return nullptr; }
  virtual void ResetQUnitDisplayWidth(int AWidth);
  virtual void SaveGlobParams(TZvParameters* AParams) {}
  virtual void AfterChangeGlobParamsValue() {}

  // Widened columns and factory layouts for every data grid AComponent owns.
  static void ZvRestoreGrids(TComponent* AComponent);

 protected:
  // The site profiler of the application context, taken on first use once
  // the context is there; nil without one.
  IRef<IZvProfiler> SiteProfiler();
  void WMAfterOpenSite(TMessage& Message);
  void WMZvAfterSavePrint(TMessage& Message);
  // Runs the hook when a script has it.
  void RunHookIfPresent(const UnicodeString& AHookName);
  void CheckRegisteredSecurityPoints();

  TCustomForm* fSiteAppForm = nullptr;
  bool fIsCheckRegisteredSecurityPoints = false;
  IRef<IZvUserDefinedFrameFormIntegration> fUserDefinedFrameFormIntegration;
  IRef<IZvGuideFrameFormIntegration> fGuide;
  IRef<IZvDataProtectionFrameFormIntegration> fDataProtection;
  IRef<IZvFrameController> fFrameController;
  UnicodeString fRecommendationsToShow;
  int fLoadingPropertiesVersion = 0;

 private:
  void BuildComponents();
  // The print on the private copy of its parameters, between the hooks.
  void PrintCopy(const UnicodeString& APrintID, TZvParameters* ACopy, const TGUID& AReportProgramPoint,
                 TZvPrintOrExport AKind, TCustomForm* AParentForm);
  void EachTabSheetWithoutAlignedChild(TWinControl* AParent, std::vector<TWinControl*>& AOut);
  IRef<IZvScriptingEngine> ContextEngine(const IRef<IZvContext>& AContext);
  Variant RunBoth(const IRef<IZvScriptingEngine>& AEngine, const UnicodeString& AHookName,
                  const UnicodeString& ACLSID, Variant& AParams, bool AByReference);

  const TSiteFormClass* fClass;
  IRef<IZvSite> fSite;
  bool fInitialized = false;
  std::unique_ptr<TZvSitePrintMenuList> fPrintMenuList;
  TControl* fFocusedControl = nullptr;
  bool fFirstActivate = false;
  int fLastPrintNode = -1;
  TZvActionListController* fController = nullptr;
  std::unique_ptr<TZvParameters> fFakeSelectedList;
  std::vector<std::unique_ptr<TZvSiteControlsSecurityItem>> fSiteControlsSecurityList;
  TDateTime fViewedDate = 0;
  std::unique_ptr<TZvAfterSavePrintManager> fAfterSavePrintManager;
  std::unique_ptr<TZvShellSelfLinksManager> fShellSelfLinkManager;
  std::unique_ptr<TZvRunAfterController> fRunAfterController;
  TZvMultiAction* fUserAction = nullptr;
  bool fNeedsEnlargeColumns = false;
  std::unique_ptr<TZvWDRHelperList> fWDRHelpers;
  bool fLayoutStretch = false;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvSiteFastSearch> fFastSearch;
  bool fFastSearchMade = false;
  UnicodeString fPackedFormSiteClsid;
  UnicodeString fPackedServiceGUID;
  TColor fStyledSitePanelColor = clWindow;
  int fControlBoxTopOffset = 0;
  IRef<IZvScriptingEngine> fScriptingEngine;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerLooked = false;
  bool fDoNotConfirmWhenClose = false;
  bool fControllerBound = false;
  IRef<IZvFrameSite> fFrameSiteFace;
  int32_t fHelpContext = 0;
  UnicodeString fLastSiteCommand;
  bool fStatusBarFilled = false;

  void BuildCommandComponents();
  void BuildUserAction();
  void BuildWDRHelpers();
  void WalkAssistant(TWinControl* AParent, TControl*& AFocused);
  void OpenMessageSite(TZvParameters* AParams);
};

// The parts of the form that reach the multi-line grid (a unit of their
// own: the multi-line grid's names clash with the data grid's).
bool ZvSiteIsMultiGrid(TControl* AControl);
bool ZvSiteIsShowGrid(TControl* AControl);
// Row-type columns 30 pixels wide become 29 in every multi-line grid under AParent.
void ZvSiteNarrowRowTypeColumns(TWinControl* AParent);

void fSiteInitialization();
void fSiteFinalization();
