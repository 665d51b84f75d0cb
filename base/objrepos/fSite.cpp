/*
 * Runs the base form of a site: it builds menus, toolbars, panels and actions, connects services
 * from a registry and passes site events on to frames and scripts. The path is construction,
 * AfterSiteCreated for the layout, InitSite for the site and its context, AfterContainerLink for
 * the one-time initialization, and FormShow, which posts the message that completes the opening.
 * Data access goes through the site's context, so before InitSite it yields null or raises. Hooks
 * run in a script shared by the site forms and in the site's own script. Settings travel as one
 * parameter list through the form and its helpers.
 */
#include "fSite.h"

#include <cmath>

#include "uResDefFunc.h"
#include "Menus.h"
#include "StringList.h"
#include "Themes.h"
#include "WinApi.h"
#include "iBusinessClasses.h"
#include "iGlobParamsACe.h"
#include "iKVORStylesACe.h"
#include "iObjectSpaces.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "iSiteServices.h"
#include "iZRLGuids.h"
#include "uAfterSavePrintManager.h"
#include "uCoreFunc.h"
#include "uCtlFunc.h"
#include "uError.h"
#include "uFrameController.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uRunAfterController.h"
#include "uScriptHelper.h"
#include "uShellSelfLinks.h"
#include "uSimpleIOC.h"
#include "uSiteControlsSecurity.h"
#include "uSitePrintMenuList.h"
#include "uSysEventHook.h"
#include "uUDFMonikers.h"
#include "uZCLControlBox.h"
#include "uZvAction.h"
#include "uZvActionList.h"
#include "uZvActionListController.h"
#include "uZvCustRollComboEdit.h"
#include "uZvDBGrid.h"
#include "uZvImage.h"
#include "uZvLabel.h"
#include "uZvMainMenu.h"
#include "uZvMultiAction.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvSecurity.h"
#include "uZvStatusBar.h"
#include "uZvToolBar.h"
#include "iSiteHostServices.h"

namespace {

// Set by fSiteInitialization and dropped by fSiteFinalization, so a form has to be built between
// the two; NewService asserts it.
IRef<IZvSimpleIOC> gRegistry;

TZvCustomLog* SiteLog() { return ZvLogByName(u"SiteOperation"); }

// Enter and leave lines "<class>.<step>" round a step, the leave line also
// when the step fails.
class TLogSection {
 public:
  // The text is stored before the enter line is written, since AText is moved from and the leave
  // line needs the same words.
  TLogSection(TZvCustomLog* ALog, UnicodeString AText) : fLog(ALog), fText(std::move(AText)) {
    CFxLog::Log(fLog, llEnter, fText);
  }
  ~TLogSection() { CFxLog::Log(fLog, llLeave, fText); }
  // A copy would write the leave line a second time.
  TLogSection(const TLogSection&) = delete;
  TLogSection& operator=(const TLogSection&) = delete;

 private:
  TZvCustomLog* fLog;
  UnicodeString fText;
};

// Notes at debug level that an optional function pointer in the seams is not set. The callers go
// on without that step, so the line is a trace and not a failure.
void EmptySeam(const char16_t* AName) {
  CFxLog::Log(SiteLog(), llDebug, UnicodeString(u"TSiteForm: no ") + AName + u" in this program");
}

// The platform's message-dialog kinds in their order.
TMsgDlgType DialogType(int AType) {
  // 2 lands in the default and means information, as does 4, the kind CheckOperation passes for a
  // refused right.
  switch (AType) {
    case 0: return mdWarning;
    case 1: return mdError;
    case 3: return mdConfirm;
    default: return mdInformation;
  }
}

// AOwner frees the item, AParent decides where it hangs. An empty caption is replaced by the
// component name, so the item shows some text.
TMenuItem* NewItem(TComponent* AOwner, TMenuItem* AParent, const char16_t* AName, const UnicodeString& ACaption = {}) {
  auto* item = new TMenuItem(AOwner);
  item->SetName(AName);
  item->SetCaption(ACaption.empty() ? UnicodeString(AName) : ACaption);
  AParent->Add(item);
  return item;
}

TZvImage* NewImage(TComponent* AOwner, TWinControl* AParent, const char16_t* AName) {
  auto* image = new TZvImage(AOwner);
  image->SetName(AName);
  image->SetParent(AParent);
  return image;
}

// The frame of the site form as the site face of the frames.
class TFrameSiteFace : public TInterfacedObject, public virtual IZvFrameSite {
 public:
  // The pointer is not counted: the form holds this object and must outlive it, and the form's
  // destructor drops it as its last step.
  explicit TFrameSiteFace(TSiteForm* AForm) : fForm(AForm) {}
  void Activate() override { fForm->ActivateFrameControl(); }
  void Deactivate() override { fForm->DeactivateFrameControl(); }

 private:
  TSiteForm* fForm;
};

const TGUID kCreateMsgOperation{0x2141A86D, 0x8185, 0x4330, {0x8C, 0x49, 0xFE, 0x04, 0x06, 0xB4, 0x19, 0x96}};
// The pair that the base RegisterSecurityItems registers; CheckRegisteredSecurityPoints then asks
// for the right and restricts the point when it is refused.
const TGUID kSecuredPoint{0xC5CD9CAA, 0x0B0E, 0x4552, {0xA0, 0x07, 0x58, 0xD9, 0x80, 0xBF, 0xDE, 0x73}};
const TGUID kSecuredOperation{0x29B20004, 0x24C2, 0x42D1, {0x98, 0x6E, 0xCA, 0x09, 0x2D, 0x48, 0x05, 0x0C}};

// Creates a registered service by name and asks it for the interface I. The result can be null
// when the object lacks that interface, which is why the constructor tests the integration
// services before using them.
template <class I>
IRef<I> NewService(const char16_t* AName) {
  ZRL_ASSERT(gRegistry);
  return Supports<I>(gRegistry->New(AName));
}

}  // namespace

// ---------------------------------------------------------------------------
// Seams, registry, hook catalogue

TZvSiteFormSeams& ZvSiteFormSeams() {
  // Built on the first call, so another unit can set a function pointer here during start-up
  // whatever the order of initialization.
  static TZvSiteFormSeams seams;
  return seams;
}

IRef<IZvSimpleIOC> ZvSiteFormRegistry() { return gRegistry; }

const std::vector<TZvSiteFormHook>& ZvSiteFormHooks() {
  // Each entry gives the name, the parameters after Self and the description. A name has to match
  // the string passed to RunHookIfPresent or HasScript, as AfterSiteOpen_Hook does in
  // WMAfterOpenSite; changed on one side alone, the hook would be offered to script writers but
  // not called.
  static const std::vector<TZvSiteFormHook> hooks = {
      {u"FormCreate_Hook", u"", u"Vyvolává se po vytvoření instance formuláře."},
      {u"FormDestroy_Hook", u"", u"Vyvolává se před fyzickým zrušením instance."},
      {u"_FormActivate_PreHook", u"", u""},
      {u"_FormActivate_PostHook", u"", u""},
      {u"_FormDeactivate_PreHook", u"", u""},
      {u"_FormDeactivate_PostHook", u"", u""},
      {u"_FormShow_PreHook", u"", u""},
      {u"FormShow_Hook", u"",
       u"Vyvolává se po provedení metody Show na dané agendě. Tato událost se volá i při přepínání agend."},
      {u"FormHide_Hook", u"",
       u"Vyvolává se před provedením metody Hide na dané agendě. Tato událost se volá i při přepínání agend."},
      {u"_FormHide_PostHook", u"", u""},
      {u"InitSite_Hook", u"",
       u"Vyvolává se po provedení inicializace agendy/formuláře. V tento okamžik je již na formuláři dostupný "
       u"SiteContext."},
      {u"_InitSelf_PreHook", u"", u""},
      {u"_InitSelf_PostHook", u"", u""},
      {u"FormCloseQuery_Hook", u"var CanClose: Boolean",
       u"Vyvolává se po provedení metody CloseQuery. Pomocí tohoto háčku je možné ovlivnit, zda je možné "
       u"agendu/formulář zavřít."},
      {u"_FormClose_PreHook", u"", u""},
      {u"_FormClose_PostHook", u"", u""},
      {u"_PreLoadingProperties_PreHook", u"AParams: TZvParameters", u""},
      {u"_PreLoadingProperties_PostHook", u"AParams: TZvParameters", u""},
      {u"_BeforeLoadingProperties_PreHook", u"AParams: TZvParameters", u""},
      {u"_LoadingProperties_PreHook", u"AParams: TZvParameters", u""},
      {u"LoadingProperties_Hook", u"AParams: TZvParameters", u"Vyvolává se po načtení vlastností formuláře."},
      {u"_SavingProperties_PreHook", u"AParams: TZvParameters", u""},
      {u"SavingProperties_Hook", u"AParams: TZvParameters", u"Vyvolává se při ukládání vlastností formuláře."},
      {u"_AfterSavingProperties_Hook", u"", u""},
      {u"SetDefaultProperties_Hook", u"", u"Vyvolává se po nastavení výchozích vlastností formuláře."},
      {u"BeforePrint_Hook", u"APrintID: string; AParams: TZvParameters",
       u"Vyvolává se před tiskem/exportem. Pomocí tohoto háčku je možné ovlivnit parametry, které obdrží samotná "
       u"funkce tisk/export."},
      {u"_AfterBeforePrint_Hook", u"APrintID: string; AParams: TZvParameters", u""},
      {u"_RegisterAfterSavePrintPoints_Hook", u"", u""},
      {u"_GetDocumentsForAfterSavePrintPoint_Hook", u"const APointID: string; ADocuments: TStrings", u""},
      {u"_CanPerformOperation_Hook", u"AOperation: string; var ACanPerformOperation, AShowSystemWarning: Boolean",
       u"Vyvolává se před spuštěním akce"},
      {u"_AfterChangeUDF_Hook", u"AUDFCLSID: string; AUDFForm: TForm", u""},
      {u"AfterSiteOpen_Hook", u"", u""},
  };
  return hooks;
}

// ---------------------------------------------------------------------------
// Class operations

void TSiteFormClass::GetSiteFormInfo(TZvSiteInfoRec& ASiteInfo, const TGUID&) const {
  // Starts from a fresh record, so fields not set below, such as HelpContext, hold their defaults
  // and not what the caller left in them.
  ASiteInfo = TZvSiteInfoRec{};
  ASiteInfo.Caption = SZvSiteNoCaption;
  ASiteInfo.DefaultPage = SZvSiteNoPage;
  ASiteInfo.Visible = true;
  ASiteInfo.DefaultPosition = 0;
}

// The group is the first part of the default page without accelerator marks: a page of
// "&Sales|Orders" gives "Sales", and a page without a bar is taken whole. A null AOperations asks
// for the names alone.
void TSiteFormClass::GetSecurityAttributes(UnicodeString& AName, UnicodeString& AGroup, TStrings* AOperations,
                                           const TGUID& ASiteCLSID) const {
  TZvSiteInfoRec info;
  GetSiteFormInfo(info, ASiteCLSID);
  AName = info.Caption;
  UnicodeString page = info.DefaultPage;
  page.erase(std::remove(page.begin(), page.end(), u'&'), page.end());
  const size_t bar = page.find(u'|');
  AGroup = bar == UnicodeString::npos ? page : page.substr(0, bar);
  if (AOperations) ZvAddUniqueOperation(*AOperations, kCreateMsgOperation, 20010101);
}

void TSiteFormClass::RegisterScriptHooks(TZvScriptHooks* AScriptHooks) const {
  ZRL_ASSERT(AScriptHooks);
  for (const TZvSiteFormHook& hook : ZvSiteFormHooks()) {
    const UnicodeString params(hook.Params);
    // With parameters the signature reads "(Self: TSiteForm; var CanClose: Boolean)", without them
    // "(Self: TSiteForm)"; the separator comes in only with something to follow it.
    AScriptHooks->RegisterHook(hook.Name, Format(u"(Self: TSiteForm%s)", {params.empty() ? params : u"; " + params}),
                               hook.Description, u"...");
  }
}

const TSiteFormClass& ZvSiteFormClass() {
  // Serves forms created without a class object. It lives as long as the program, so fClass can
  // stay a bare pointer.
  static const TSiteFormClass base;
  return base;
}

// ---------------------------------------------------------------------------
// Creation and destruction

TSiteForm::TSiteForm(TComponent* AOwner, const TSiteFormClass* AClass)
    : TForm(AOwner), fClass(AClass ? AClass : &ZvSiteFormClass()) {
  // Components come first: the services connected below receive this form and may ask it for its
  // panels or actions.
  BuildComponents();
  fFrameSiteFace = MakeObj<TFrameSiteFace>(this);
  fFrameController = NewService<IZvFrameController>(u"FrameController");
  // The controller doubles as the root frame of the form; the later calls that save, load, reset
  // or resync the frames ask it for the same interface.
  if (IRef<IZvFrame> root = Supports<IZvFrame>(fFrameController)) root->SetName(u"SiteFormRoot");
  // The integrations are optional: each is tested for null before a method of it is called, here
  // and in the property methods.
  fUserDefinedFrameFormIntegration =
      NewService<IZvUserDefinedFrameFormIntegration>(u"UserDefinedFrameFormIntegration");
  if (fUserDefinedFrameFormIntegration)
    fUserDefinedFrameFormIntegration->SetIntegrationContext(IRef<IZvUserDefinedFrameFormIntegrationContext>(this));
  fGuide = NewService<IZvGuideFrameFormIntegration>(u"GuideFrameFormIntegration");
  if (fGuide) fGuide->SetIntegrationContext(IRef<IZvSiteForm>(this));
  fDataProtection = NewService<IZvDataProtectionFrameFormIntegration>(u"DataProtectionFrameFormIntegration");
  if (fDataProtection) {
    fDataProtection->SetIntegrationContext(IRef<IZvSiteForm>(this));
    fDataProtection->SetIsSupported(SupportsDataProtection());
  }
  // The integration and the frame controller are created separately, so the one is handed to the
  // other here and both work on the same frames.
  if (IRef<IZvFrameControllerInjection> inject = Supports<IZvFrameControllerInjection>(fUserDefinedFrameFormIntegration))
    inject->SetFrameController(fFrameController);
  fRunAfterController = std::make_unique<TZvRunAfterController>(this, nullptr);
  fIsCheckRegisteredSecurityPoints = false;
  fViewedDate = CFxDate::NullDate();
  fAfterSavePrintManager = std::make_unique<TZvAfterSavePrintManager>(this);
  fShellSelfLinkManager = std::make_unique<TZvShellSelfLinksManager>(this);
  fWDRHelpers = std::make_unique<TZvWDRHelperList>();
  ClearSiteAppForm();
  // These handlers capture this, so the destructor takes them off before the members go.
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
  OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
  OnHide = [this](TObject* Sender) { FormHide(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

// The component names set here are also keys: MenuItemByName finds menu items by them, and
// SavingProperties stores checks under them, so renaming such an item loses its saved state.
void TSiteForm::BuildComponents() {
  SetName(u"SiteForm");
  SetCaption(u"SiteForm");
  mnuSite = new TZvMainMenu(this);
  mnuSite->SetName(u"mnuSite");
  SetMenu(mnuSite);
  TMenuItem* root = mnuSite->Items();
  miHelp = NewItem(this, root, u"miHelp", SZvSiteHelpMenuCaption);
  miContextualHelp = NewItem(this, miHelp, u"miContextualHelp", u"Okamžitá nápověda");
  miHelpAssistant = NewItem(this, miHelp, u"miHelpAssistant", u"Pomocník");
  miHelpIndex = NewItem(this, miHelp, u"miHelpIndex", u"Hlavní index");
  miNews = NewItem(this, miHelp, u"miNews", u"Novinky této verze");
  miHelpLine1 = NewItem(this, miHelp, u"miHelpLine1", u"-");
  miShowSecurityRights = NewItem(this, miHelp, u"miShowSecurityRights", u"Zobrazit &přístupová práva");
  miShowSecurityRights->OnClick = [this](TObject* Sender) { miShowSecurityRightsClick(Sender); };
  miShowScripting = NewItem(this, miHelp, u"miShowScripting", u"Skriptování ...");
  miHelpShowHideInspector = NewItem(this, miHelp, u"miHelpShowHideInspector", u"Zobrazit/Potlačit okno inspektoru");
  miHelpConnectToDebuger = NewItem(this, miHelp, u"miHelpConnectToDebuger", u"Připojit ke script debuggeru");
  miHelpLine2 = NewItem(this, miHelp, u"miHelpLine2", u"-");
  miHelpAbout = NewItem(this, miHelp, u"miHelpAbout", u"O aplikaci...");
  miView = NewItem(this, root, u"miView", SZvSiteViewMenuCaption);
  miShowMultiGridInfoPanels = NewItem(this, miView, u"miShowMultiGridInfoPanels", u"Zobrazovat info panel nad editovatelnými gridy");
  miViewFastSearch = NewItem(this, miView, u"miViewFastSearch", u"Zobrazovat fulltext");
  miKvorSupport = NewItem(this, root, u"miKvorSupport", SZvSiteSupportMenuCaption);
  miKvorHelpdeskNewRequests = NewItem(this, miKvorSupport, u"miKvorHelpdeskNewRequests", u"Zadat nový požadavek");
  miKvorHelpdeskMyRequirements = NewItem(this, miKvorSupport, u"miKvorHelpdeskMyRequirements", u"Přehled zadaných požadavků");
  miKvorSupportOpen = NewItem(this, miKvorSupport, u"miKvorSupportOpen", u"Otevřít &KVOR Support v prohlížeči");
  miKvorHelpdeskSendTechInfo = NewItem(this, miKvorSupport, u"miKvorHelpdeskSendTechInfo", u"Odeslat výrobci informace o instalaci");
  miKvorHelpdeskSettings = NewItem(this, miKvorSupport, u"miKvorHelpdeskSettings", u"Nastavení přihlašovacích údajů");

  pnSite = new TZvPanel(this);
  pnSite->SetName(u"pnSite");
  pnSite->SetCaption(u"");
  pnSite->SetParent(this);
  pnSite->SetAlign(alClient);
  sbarSite = new TZvStatusBar(this);
  sbarSite->SetName(u"sbarSite");
  sbarSite->SetParent(this);
  sbarSite->SetAlign(alBottom);
  for (int i = 0; i < 5; ++i) sbarSite->Panels().Add();
  pnMainTools = new TZvPanel(this);
  pnMainTools->SetName(u"pnMainTools");
  pnMainTools->SetCaption(u"");
  pnMainTools->SetParent(this);
  pnMainTools->SetAlign(alTop);
  tcbSite = new TZvToolBar(this);
  tcbSite->SetName(u"tcbSite");
  tcbSite->SetParent(pnMainTools);
  tcbSite->SetImageListName(u"ToolbarImages");
  tcbHelp = new TZvToolBar(this);
  tcbHelp->SetName(u"tcbHelp");
  tcbHelp->SetParent(pnMainTools);
  tcbHelp->SetImageListName(u"ToolbarImages");
  // The two arrays run in parallel: the button called names[i] goes into the member that
  // buttons[i] points to, so both need the same order and the length the loop uses.
  TControl** buttons[] = {&tbContextualhelp, &tbHelpAssistant, &tbHelpIndex, &tbHelpNews};
  const char16_t* names[] = {u"tbContextualhelp", u"tbHelpAssistant", u"tbHelpIndex", u"tbHelpNews"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new TToolButton(this);
    button->SetName(names[i]);
    button->SetParent(tcbHelp);
    *buttons[i] = button;
  }
  pnLogo = new TZvPanel(this);
  pnLogo->SetName(u"pnLogo");
  pnLogo->SetCaption(u"");
  pnLogo->SetParent(pnMainTools);
  imgLogo = NewImage(this, pnLogo, u"imgLogo");
  imgGradient = NewImage(this, pnLogo, u"imgGradient");
  lblRunningAgendas = new TZvLabel(this);
  lblRunningAgendas->SetName(u"lblRunningAgendas");
  lblRunningAgendas->SetParent(pnLogo);
  lblRunningAgendas->SetCaption(SZvSiteRunningAgendas);
  imgSettings = NewImage(this, pnLogo, u"imgSettings");
  imgPerson = NewImage(this, pnLogo, u"imgPerson");
  imgBell = NewImage(this, pnLogo, u"imgBell");

  aclSite = new TZvActionList(this);
  aclSite->SetName(u"aclSite");
  actHelpConnectToDebuger = new TZvAction(this);
  actHelpConnectToDebuger->SetName(u"actHelpConnectToDebuger");
  actHelpConnectToDebuger->SetCaption(u"Připojit ke script debuggeru");
  actHelpConnectToDebuger->SetActionList(aclSite);
  actHelpConnectToDebuger->OnExecute = [this](TObject* Sender) { actHelpConnectToDebugerExecute(Sender); };
  actHelpConnectToDebuger->OnUpdate = [this](TObject* Sender) { actHelpConnectToDebugerUpdate(Sender); };
  // The item takes its caption, enabled state and click from the action, so the update handler
  // greys the menu item too.
  miHelpConnectToDebuger->SetAction(actHelpConnectToDebuger);

  aclFunc = new TZvActionList(this);
  aclFunc->SetName(u"aclFunc");
  aclFunc->OnExecute = [this](TBasicAction* AAction, bool& AHandled) { aclFuncExecute(AAction, AHandled); };
  aclFunc->OnUpdate = [this](TBasicAction* AAction, bool& AHandled) { aclFuncUpdate(AAction, AHandled); };
  // An action made here lands in aclFunc, the list that FormActivate gives to the controller
  // behind the function menu and the button box.
  auto funcAction = [this](const char16_t* AName, const char16_t* ACategory, const char16_t* ACaption) {
    auto* action = new TZvAction(this);
    action->SetName(AName);
    action->SetCategory(ACategory);
    action->SetCaption(ACaption);
    action->SetActionList(aclFunc);
    return action;
  };
  // The guide's skip and the automatic messages show only when their
  // owners find something to offer (the site's commands decide).
  actSkipGuide = funcAction(u"actSkipGuide", u"tabGuide", u"Přeskočit");
  actSkipGuide->SetHint(u"Přeskočí na další záložku v pořadí za záložkou Začínáme...");
  actSkipGuide->SetVisible(false);
  actPasteTimeStamp = funcAction(u"actPasteTimeStamp", u"tabDetail", u"Vložit datum a uživatele");
  // Set up by hand because it is of another class than the one funcAction makes.
  actWDRHelpers = new TZvMultiAction(this);
  actWDRHelpers->SetName(u"actWDRHelpers");
  actWDRHelpers->SetCategory(u"ZELVO");
  actWDRHelpers->SetCaption(u"Autom. vzkazy");
  actWDRHelpers->SetHint(u"Vytvořit novou definici automatického vzkazu...");
  actWDRHelpers->SetVisible(false);
  actWDRHelpers->SetActionList(aclFunc);
  actCreateMsg = funcAction(u"actCreateMsg", u"", u"Vytvořit vzkaz");
  actSkipGuide->OnExecute = [this](TObject* Sender) { actSkipGuideExecute(Sender); };
  actSkipGuide->OnUpdate = [this](TObject* Sender) { actSkipGuideUpdate(Sender); };
  actPasteTimeStamp->OnExecute = [this](TObject* Sender) { actPasteTimeStampExecute(Sender); };
  actPasteTimeStamp->OnUpdate = [this](TObject* Sender) { actPasteTimeStampUpdate(Sender); };
  actCreateMsg->OnExecute = [this](TObject* Sender) { actCreateMsgExecute(Sender); };
  // Comes last, when the menus, the panels and both action lists exist.
  BuildCommandComponents();
}

TSiteForm::~TSiteForm() {
  // The form's own destroy handler runs while this class still stands (the
  // base's destructor would call it on members already gone); no handler
  // of this class is reached afterwards.
  Destroying();
  // Cleared before the call, so the handler runs once even if the base's destructor fires
  // OnDestroy again.
  if (TZvNotifyEvent onDestroy = OnDestroy) {
    OnDestroy = nullptr;
    onDestroy(this);
  }
  OnShow = nullptr;
  OnActivate = nullptr;
  OnDeactivate = nullptr;
  OnHide = nullptr;
  TLogSection log(SiteLog(), fClass->ClassName() + u".Destroy");
  // The helpers go first, while the site and the application context are still set; those two are
  // released near the end, so a helper or frame that asks the form for its context during the
  // teardown still gets one.
  fFastSearch = nullptr;
  fWDRHelpers.reset();
  fShellSelfLinkManager.reset();
  fAfterSavePrintManager.reset();
  fSiteControlsSecurityList.clear();
  fRunAfterController.reset();
  fUserDefinedFrameFormIntegration = nullptr;
  // Dispose ends the frames now; dropping the reference alone would leave the controller alive as
  // long as someone else holds one.
  if (IRef<IZvDisposable> disposable = Supports<IZvDisposable>(fFrameController)) {
    try {
      disposable->Dispose();
    } catch (...) {
      // A destructor has nowhere to report; the form goes regardless.
    }
  }
  fFrameController = nullptr;
  fGuide = nullptr;
  fDataProtection = nullptr;
  fScriptingEngine = nullptr;
  fProfiler = nullptr;
  fSite = nullptr;
  fAppContext = nullptr;
  fFrameSiteFace = nullptr;
}

// Each cast selects the base that belongs to the requested interface; with several bases, the bare
// address of the form would be the wrong one for some of them. The form's own interfaces go out
// without an _AddRef here, while the frame site face, a separate counted object, gets one. An
// interface not listed is left to TForm.
HRESULT TSiteForm::QueryInterface(const TGUID& iid, void** obj) {
  auto answer = [obj](IInterface* AIntf) {
    if (obj) *obj = AIntf;
    return S_OK;
  };
  // The form does not answer for IZvFrameSite itself: the helper object does, and it passes
  // Activate and Deactivate back to the form.
  if (iid == IZvFrameSite::IID) {
    fFrameSiteFace->_AddRef();
    return answer(static_cast<IZvFrameSite*>(fFrameSiteFace.get()));
  }
  if (iid == IZvSiteForm::IID) return answer(static_cast<IZvSiteForm*>(this));
  if (iid == IZvContextualObject::IID) return answer(static_cast<IZvContextualObject*>(this));
  if (iid == IZvAppContext::IID) return answer(static_cast<IZvAppContext*>(this));
  if (iid == IZvAppContext2::IID) return answer(static_cast<IZvAppContext2*>(this));
  if (iid == IZvSiteFormOpen::IID) return answer(static_cast<IZvSiteFormOpen*>(this));
  if (iid == IZvGuideFrameSite::IID) return answer(static_cast<IZvGuideFrameSite*>(this));
  if (iid == IZvFieldsMultiChangeSite::IID) return answer(static_cast<IZvFieldsMultiChangeSite*>(this));
  if (iid == IZvDockedForm::IID) return answer(static_cast<IZvDockedForm*>(this));
  if (iid == IZvUserDefinedFrameFormIntegrationContext::IID)
    return answer(static_cast<IZvUserDefinedFrameFormIntegrationContext*>(this));
  if (iid == IZvSFCKvorGUI::IID) return answer(static_cast<IZvSFCKvorGUI*>(this));
  if (iid == IZvFCDocumentsSiteScriptingHooks::IID) return answer(static_cast<IZvFCDocumentsSiteScriptingHooks*>(this));
  if (iid == IZvFCUserDefinedFrameFormSiteScriptingHooks::IID)
    return answer(static_cast<IZvFCUserDefinedFrameFormSiteScriptingHooks*>(this));
  if (iid == IZCLSiteForm::IID) return answer(static_cast<IZCLSiteForm*>(this));
  return TForm::QueryInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// Identity, context and data access

TGUID TSiteForm::GetSiteCLSID() { return fSite ? fSite->GetSiteCLSID() : TGUID{}; }

// Null until InitSite has set the site. The cache and environment getters below pass that null on,
// so their callers have to test the result; GetBaseObjectSpace raises instead.
IRef<IZvContext> TSiteForm::GetSiteContext() {
  if (!fSite) return nullptr;
  IRef<IZvContextualObject> contextual = Supports<IZvContextualObject>(fSite);
  return contextual ? contextual->GetContext() : nullptr;
}

IRef<IZvRunEnvironment> TSiteForm::GetRunEnvironment() {
  IRef<IZvContext> context = GetSiteContext();
  return context ? context->GetRunEnvironment() : nullptr;
}

IRef<IZvCentralCache> TSiteForm::GetCentralCache() {
  IRef<IZvContext> context = GetSiteContext();
  return context ? context->GetCentralCache() : nullptr;
}

IRef<IZvCompanyCache> TSiteForm::GetCompanyCache() {
  IRef<IZvContext> context = GetSiteContext();
  return context ? context->GetCompanyCache() : nullptr;
}

IRef<IInterface> TSiteForm::GetBaseObjectSpace() {
  IRef<IZvContext> context = GetSiteContext();
  if (!context) throw ZvError(ZvErrObjectSpaceBeforeInitSite, SZvSiteObjectSpaceBeforeInitSite, esSerious);
  return context->GetObjectSpace();
}

IRef<IInterface> TSiteForm::GetCompanyObjectSpace() {
  IRef<IZvCompanyCache> company = GetCompanyCache();
  return company ? company->GetCompanyObjectSpace() : nullptr;
}

// Creates an object of the site's business class. A site without such a class gets null before the
// context is touched; with one, a call before InitSite raises in GetBaseObjectSpace.
IRef<IInterface> TSiteForm::GetFakeBusinessObject() {
  const UnicodeString cls = GetSiteBusinessComCLSID();
  if (cls == ZRLGuid::NullPacked()) return nullptr;
  IRef<IZvObjectSpaceCommonServices> space = Supports<IZvObjectSpaceCommonServices>(GetBaseObjectSpace());
  return space ? IRef<IInterface>(space->CreateObject(cls)) : nullptr;
}

IRef<IZvApplicationContext> TSiteForm::GetAppContext() {
  // Code that can run before ConnectToAppContext, such as SiteProfiler and IsUserDefinedSite,
  // tests fAppContext itself and does not call this.
  if (!fAppContext) throw ZvError(ZvErrAppContextNotAvailable, SZvSiteAppContextNotAvailable, esSerious);
  return fAppContext;
}

void TSiteForm::ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) {
  fAppContext = AAppContext;
  // The frame controller is connected too, so the frames work with the same context as the form.
  if (IRef<IZvAppContext2> frames = Supports<IZvAppContext2>(fFrameController)) frames->ConnectToAppContext(AAppContext);
}

// FormShow caches the host; while nothing is cached, each call looks it up again, and a form that
// sits in no host yields null.
TCustomForm* TSiteForm::GetSiteAppForm() { return fSiteAppForm ? fSiteAppForm : GetDockHostForm(true); }

// The container's items take precedence over the form's own of the same name; the own menu answers
// when there is no site, no container or no such item in it.
TMenuItem* TSiteForm::MenuItemByName(const UnicodeString& AName) {
  if (fSite)
    if (IRef<IZvSiteContainer> container = fSite->GetContainer())
      if (TMenuItem* item = container->MenuItemByName(AName)) return item;
  return ZvMenuItemByName(AName, mnuSite->Items());
}

TControl* TSiteForm::GetSiteLinkPanel() { return pnSite; }

TCustomForm* TSiteForm::GetDockHostForm(bool AAllowNil) {
  TControl* control = GetSiteLinkPanel();
  TCustomForm* form = nullptr;
  // Climbs from the site panel to the nearest form. While the panel sits on its own site form that
  // is a TSiteForm, which means there is no host; once the panel has moved into a container, it is
  // the container's form.
  for (TControl* c = control; c && !form; c = c->Parent()) form = dynamic_cast<TCustomForm*>(c);
  ZRL_ASSERT(form);
  if (dynamic_cast<TSiteForm*>(form)) {
    if (AAllowNil) return nullptr;
    throw ESiteAppFormNotAvailable(SZvSiteAppFormNotAvailable);
  }
  return form;
}

void TSiteForm::ShowSiteMessage(const UnicodeString& ACaption, const UnicodeString& AText, int AType,
                                bool AWithBeep) {
  // dynamic_cast passes a null on, so without a host the message gets no parent form.
  ZvShowMessage(ACaption, AText, DialogType(AType), dynamic_cast<TForm*>(GetSiteAppForm()), AWithBeep, 0);
}

int TSiteForm::SiteMessageBox(const UnicodeString& ACaption, const UnicodeString& AText, int AType,
                              TMsgDlgButtons AButtons, int ADefault, int AOptions, bool AWithBeep, int AHelpContext) {
  return ZvMessageBox(ACaption, AText, DialogType(AType), AButtons, ADefault, AOptions,
                      dynamic_cast<TForm*>(GetSiteAppForm()), AWithBeep, AHelpContext);
}

// ---------------------------------------------------------------------------
// Lifecycle

IRef<IZvProfiler> TSiteForm::SiteProfiler() {
  // The lookup is marked as done only once there is an application context, so calls made earlier
  // return null and a later one tries again.
  if (!fProfilerLooked && fAppContext) {
    fProfilerLooked = true;
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(fAppContext)) fProfiler = ace->GetSITEProfiler();
  }
  return fProfiler;
}

// A step of the form under the site profiler, left also when the step
// fails; a profiler that fails to leave is logged, never raised out of the
// scope's end, where it would end the process.
#define SITE_PROFILER_SCOPE(step) \
  TZvProfilerScope profilerScope_(SiteProfiler(), [this] { return fClass->ClassName(); }, u"" step)

// Has to run after construction and before InitSite, since the setup at the end resets what
// InitSite fills. Virtual calls made here reach the descendant.
void TSiteForm::AfterSiteCreated() {
  SITE_PROFILER_SCOPE("AfterSiteCreated");
  // A descendant's answer counts here (the constructor asked the base's).
  if (fDataProtection) fDataProtection->SetIsSupported(SupportsDataProtection());
  // The plain window colour stays unless a custom style is active and the style manager can be
  // reached.
  fStyledSitePanelColor = clWindow;
  if (TStyleManager::IsCustomStyleActive() && fAppContext)
    if (IRef<IZvKvorStyleManagerACe> styles = ZvQueryExtension<IZvKvorStyleManagerACe>(fAppContext))
      fStyledSitePanelColor = styles->GetKVORColor(SZvSiteStylePanelColorName);
  SiteCreatedHookA();
  SiteCreatedHookB();
  SiteCreatedHookC();
  // Gives a page control a frame controller made by the form's controller under the page control's
  // name. A page control that already has one keeps it.
  auto framePageControl = [this](TZvPageControl* APageControl) {
    if (APageControl && !APageControl->FrameController() && fFrameController)
      APageControl->SetFrameController(fFrameController->New(APageControl->Name()));
  };
  if (fGuide && fGuide->GetPageControl()) {
    // The page control gets its controller before the guide creates its frame; the data protection
    // below keeps the same order.
    framePageControl(fGuide->GetPageControl());
    fGuide->CreateFrame();
  }
  if (fDataProtection && fDataProtection->GetPageControl()) {
    framePageControl(fDataProtection->GetPageControl());
    fDataProtection->CreateFrame(aclFunc);
  }
  SetupSiteForm();
}

// Meant to run once: a second run would add another function menu, another controller and, for a
// site with pages, another button box.
void TSiteForm::SetupSiteForm() {
  fLastPrintNode = -1;
  // Stays true until the first FormDeactivate; FormShow does its opening work while it is set.
  fFirstActivate = true;
  fPrintMenuList = std::make_unique<TZvSitePrintMenuList>();
  fFakeSelectedList = std::make_unique<TZvParameters>();
  fNeedsEnlargeColumns = false;
  // Without an alignment the panel does not follow the form's size while the controls are being
  // prepared; FormShow sets alClient again.
  pnSite->SetAlign(alNone);
  PrepareSiteControls();
  TZvSiteInfoRec info;
  // Before InitSite GetSiteCLSID returns an empty GUID, so a class that describes several sites
  // cannot tell them apart here.
  fClass->GetSiteFormInfo(info, GetSiteCLSID());
  fHelpContext = info.HelpContext;
  miFunc = NewItem(this, mnuSite->Items(), u"miFunc", SZvSiteFuncMenuCaption);
  fController = new TZvActionListController(this);
  fController->SetName(u"SiteFuncController");
  fController->SetMenuItem(miFunc);
  lblRunningAgendas->SetCaption(info.Caption);
  // A site with pages gets a button box at the right edge and hands the controller to its page
  // control; without pages there is no box, and the controller is refreshed directly.
  if (TZvCustomPageControl* pages = GetSitePageControl()) {
    pnFunc = new TZvControlBox(this);
    pnFunc->SetName(u"pnFunc");
    pnFunc->SetCaption(u"");
    pnFunc->SetParent(pnSite);
    pnFunc->SetWidth(90);
    pnFunc->SetAlign(alRight);
    pnFunc->SetBevelOuter(bvNone);
    pnFunc->SetBorderWidth(0);
    pnFunc->SetMoreButtonShow(true);
    pnFunc->SetColor(clWhite);
    pnFunc->SetPanelColor(TZCLPanel::pcCustom);
    pnFunc->SetTopOffset(0);
    if (TStyleManager::IsCustomStyleActive()) {
      pnFunc->SetTopOffsetColor(clWhite);
      pnSite->SetPanelColor(TZCLPanel::pcCustom);
      pnSite->SetColor(clWhite);
    } else {
      pnFunc->SetTopOffsetColor(clWindow);
      pnFunc->SetPanelColor(TZCLPanel::pcTransparent);
    }
    fController->SetControlBox(pnFunc);
    pages->SetActionListController(fController);
  } else {
    fController->RefreshActions();
  }
  miShowScripting->SetVisible(CFxScripting::IsEnabled());
  actCreateMsg->SetEnabled(SupportsCreateMsg());
  actCreateMsg->SetVisible(SupportsCreateMsg());
  actPasteTimeStamp->SetVisible(SupportsPasteTimeStamp());
  fPackedServiceGUID = ZRLGuid::Pack(ZvSiteFormServiceGUID);
  // The null identifier and the null engine below hold until InitSite fills both; run after
  // InitSite, these lines would cut the form off from its scripts.
  fPackedFormSiteClsid = ZRLGuid::NullPacked();
  ApplyControlBoxTopOffset(ZvControlBoxTopOffsetDefault);
  fScriptingEngine = nullptr;
}

// The order matters: the site is stored first because GetSiteContext and GetSiteCLSID read it, the
// frames get the context next, and the script engine and the packed identifier must be there
// before the first hook runs.
void TSiteForm::InitSite(const IRef<IZvSite>& ASite) {
  fDoNotConfirmWhenClose = false;
  fSite = ASite;
  if (IRef<IZvContextualObject2> frames = Supports<IZvContextualObject2>(fFrameController))
    frames->InitContext(GetSiteContext());
  fScriptingEngine = nullptr;
  // Without scripting, in the program or in this class of site, the engine stays null;
  // RunHookIfPresent then finds no script and skips the hook.
  if (CFxScripting::IsEnabled() && fClass->SupportsScripting())
    if (IRef<IZvCentralCache> central = GetCentralCache()) fScriptingEngine = central->GetScriptEngine();
  fPackedFormSiteClsid = ZRLGuid::Pack(GetSiteCLSID());
  // The form registers its points first, a script may follow with its own, and the last call comes
  // when both are done.
  RegisterAfterSavePrintPoints(fAfterSavePrintManager.get());
  RunHookIfPresent(u"_RegisterAfterSavePrintPoints_Hook");
  AfterRegisterAfterSavePrintPoints(fAfterSavePrintManager.get());
  // The automatic-message helpers, for a site of a real business class only.
  BuildWDRHelpers();
  RegisterSiteOpening();
}

// Records the opening of a site that has an identifier, provided the object space offers the
// record service; if either is missing it returns quietly. With an identifier but no site context,
// GetBaseObjectSpace raises.
void TSiteForm::RegisterSiteOpening() {
  const TGUID site = GetSiteCLSID();
  if (ZRLGuid::IsNull(site)) return;
  IRef<IZvObjectSpaceCommonServices> space = Supports<IZvObjectSpaceCommonServices>(GetBaseObjectSpace());
  if (!space) return;
  if (IRef<IZvSiteOpeningRecord> record = Supports<IZvSiteOpeningRecord>(space->CreateClassObject(CLSID_ZvSiteOpeningRecord)))
    record->RegisterSiteOpening(site);
}

// Can run each time the form is linked to a container; what follows the test happens once. The
// flag is set at the end, so after an exception on the way the next link tries again.
void TSiteForm::AfterContainerLink() {
  ClearSiteAppForm();
  if (fInitialized) return;
  RunHookIfPresent(u"_InitSelf_PreHook");
  InitSelf();
  RunHookIfPresent(u"_InitSelf_PostHook");
  // Set when the stored properties were empty, as for a user who has saved nothing here yet: the
  // grids then start from the factory layout with enlarged columns.
  if (fNeedsEnlargeColumns) ZvRestoreGrids(this);
  fInitialized = true;
}

// The function menu item may belong to the container's menu, which the form is about to leave, so
// the controller lets go of it; FormActivate attaches the current one again.
void TSiteForm::BeforeContainerUnlink() {
  if (fController) fController->SetMenuItem(nullptr);
}

void TSiteForm::InitSelf() {
  SITE_PROFILER_SCOPE("InitSelf");
  BuildUserAction();
  if (ZvSiteFormSeams().InitDefinablePanels)
    ZvSiteFormSeams().InitDefinablePanels(this);
  else
    EmptySeam(u"definable panels");
  SetViewedDate(GetDefaultViewedDate());
  const TDateTime loaded = LoadViewedDate();
  if (loaded != ViewedDate()) {
    SetViewedDate(loaded);
    ApplyViewedDate(ViewedDate());
  }
  AfterInitSelf();
  RefreshFunctionBar();
}

// An unchanged date is ignored, which spares the frames a resync; a date that is not a number is
// not taken as unchanged. The date is stored before ViewedDateChanged, so a frame that reads it
// from the company cache during the resync sees the new value.
void TSiteForm::SetViewedDate(TDateTime ADate) {
  if (ADate == fViewedDate && !std::isnan(ADate)) return;
  fViewedDate = ADate;
  StoreViewedDate(ADate);
  ViewedDateChanged();
}

TDateTime TSiteForm::GetDefaultViewedDate() { return Date(); }

TDateTime TSiteForm::LoadViewedDate() {
  IRef<IZvCompanyCache> company = GetCompanyCache();
  // Without a company cache the form's own date is the answer, so InitSelf, which compares the
  // two, sees no change.
  return company ? company->GetViewedDate() : fViewedDate;
}

void TSiteForm::StoreViewedDate(TDateTime ADate) {
  if (IRef<IZvCompanyCache> company = GetCompanyCache()) company->SetViewedDate(ADate);
}

void TSiteForm::ViewedDateChanged() {
  if (IRef<IZvFrame> root = Supports<IZvFrame>(fFrameController)) root->Resync();
}

// Follows ownership and not parents, so a grid is found wherever it is shown. It descends into
// each component, grid or not; NoAutoColumnRestore keeps a grid out, but not the components it
// owns.
void TSiteForm::ZvRestoreGrids(TComponent* AComponent) {
  for (int i = 0; i < AComponent->ComponentCount(); ++i) {
    TComponent* c = AComponent->Components(i);
    if (auto* grid = dynamic_cast<TZvDBGrid*>(c); grid && !grid->NoAutoColumnRestore) {
      // The factory layout comes first, because applied later it would overwrite the widths that
      // the enlarging sets.
      if (IRef<IZvGridManager> mgr = grid->GetColumnsMgr())
        if (IRef<IZvGridLayout> layout = mgr->GetFactoryLayout()) layout->Use();
      ZvEnlargeDBGridColumns(grid);
    }
    ZvRestoreGrids(c);
  }
}

// Collects the tab sheets, at any depth, that have controls but none of them aligned. Empty sheets
// are left out, and one aligned child is enough to pass a sheet over: three loose labels qualify
// it, the same labels next to a grid set to alClient do not.
void TSiteForm::EachTabSheetWithoutAlignedChild(TWinControl* AParent, std::vector<TWinControl*>& AOut) {
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(AParent->Controls(i));
    if (!child) continue;
    if (auto* sheet = dynamic_cast<TZvTabSheet*>(child); sheet && sheet->ControlCount() > 0) {
      bool aligned = false;
      for (int j = 0; j < sheet->ControlCount() && !aligned; ++j) aligned = sheet->Controls(j)->Align() != alNone;
      if (!aligned) AOut.push_back(sheet);
    }
    EachTabSheetWithoutAlignedChild(child, AOut);
  }
}

// The form can be shown many times, so the steps guard themselves: fFirstActivate covers the time
// up to the first deactivation, while the security check, the fast search and the layout stretch
// have flags of their own that stay set.
void TSiteForm::FormShow(TObject*) {
  CheckRegisteredSecurityPoints();
  // Takes back the alNone of SetupSiteForm now that the controls are in place.
  pnSite->SetAlign(alClient);
  if (fFirstActivate) {
    FillStatusBar();
    if (!fFastSearchMade) {
      fFastSearchMade = true;
      fFastSearch = CreateFastSearch();
    }
    if (fFastSearch) fFastSearch->ShowMenuItem(IRef<IZvSiteForm>(this));
  }
  // The sheets are gathered first and changed afterwards, because putting a scroll box into a
  // sheet alters the tree being walked.
  std::vector<TWinControl*> sheets;
  EachTabSheetWithoutAlignedChild(pnSite, sheets);
  for (TWinControl* sheet : sheets) ZvSubstituteScrollBox(this, sheet);
  if (!fLayoutStretch) {
    // Marked before the work is done, so the stretch is not tried again at the next show even if
    // it raises.
    fLayoutStretch = true;
    if (ZvSiteFormSeams().AutoLayoutStretch)
      ZvSiteFormSeams().AutoLayoutStretch(pnSite, GetAppContext());
    else
      EmptySeam(u"automatic layout");
  }
  if (!fSiteAppForm) fSiteAppForm = GetSiteAppForm();
  if (fFirstActivate) {
    if (fUserDefinedFrameFormIntegration)
      fUserDefinedFrameFormIntegration->CreateOrUpdateUserDefinedFormConditions(GetUserDefinedFormClassID(),
                                                                               GetSiteContext(), GetSiteAppForm());
    // Posted and not called, so the opening goes on in WMAfterOpenSite once this handler has
    // returned to the message loop.
    PostMessageW(Handle(), ZvMsgSiteAfterOpen, 0, 0);
  }
}

// Attaches the function menu that FormDeactivate took away. The action list is bound once, at the
// first activation.
void TSiteForm::FormActivate(TObject*) {
  if (fController) {
    if (!fControllerBound) {
      fControllerBound = true;
      fController->SetActionList(aclFunc);
    }
    TMenuItem* func = MenuItemByName(u"miFunc");
    ZRL_ASSERT(func);
    fController->SetMenuItem(func);
  }
  const bool shortcut = SupportsSiteShortcut();
  // The item may sit in the container's menu, where another site can have changed it, so
  // visibility and click are set anew at each activation; a site without shortcuts also removes
  // the handler it finds there.
  if (TMenuItem* item = MenuItemByName(u"miSiteShortcut")) {
    item->SetVisible(shortcut);
    if (shortcut)
      item->OnClick = [this](TObject*) { fShellSelfLinkManager->CreateLink(); };
    else
      item->OnClick = nullptr;
  }
  if (TMenuItem* splitter = MenuItemByName(u"miSiteShortcutSplitter")) splitter->SetVisible(shortcut);
  ActualizeGlobParams();
  if (!fRecommendationsToShow.empty()) {
    // Copied and cleared first: the message takes the focus, and closing it can activate the form
    // again, which would otherwise show the same text once more.
    const UnicodeString text = fRecommendationsToShow;
    fRecommendationsToShow.clear();
    ShowSiteMessage(SZvSiteRecommendation, text, 3, false);
  }
}

// Ends the opening phase for FormShow and lets go of the function menu, which the next active site
// may need.
void TSiteForm::FormDeactivate(TObject*) {
  fFirstActivate = false;
  if (fController) fController->SetMenuItem(nullptr);
}

void TSiteForm::FormDestroy(TObject*) {
  fPrintMenuList.reset();
  fFakeSelectedList.reset();
}

// The frames are made interactive before they are shown; DoOpenDone comes last and finds them
// ready.
void TSiteForm::OpenDone() {
  if (fFrameController) {
    fFrameController->SetIsInteractive(true);
    fFrameController->FormShow();
  }
  DoOpenDone();
}

void TSiteForm::RefreshActions() {
  if (fController) fController->RefreshActions();
}

// pnFunc exists only for a site with a page control; for the others this does nothing.
void TSiteForm::HideFunctionBar(bool AHide) {
  if (pnFunc) pnFunc->SetVisible(!AHide);
}

void TSiteForm::HideGuide(bool AHide) {
  if (fGuide) fGuide->Show(!AHide);
}

// Called at the end of InitSelf and again when the style colours change. Both branches set the
// colours of the bar and of the site panel, so the form can go from a custom style to the plain
// look and back.
void TSiteForm::RefreshFunctionBar() {
  if (!fController) return;
  fController->RefreshActions();
  if (pnFunc) {
    pnFunc->SetColor(clWhite);
    pnFunc->SetPanelColor(TZCLPanel::pcCustom);
    if (TStyleManager::StylesOff() || !TStyleManager::IsCustomStyleActive()) {
      pnSite->SetPanelColor(TZCLPanel::pcDefault);
      pnFunc->SetTopOffsetColor(clWindow);
      pnFunc->SetPanelColor(TZCLPanel::pcTransparent);
    } else {
      pnFunc->SetTopOffsetColor(fStyledSitePanelColor);
      pnSite->SetColorStyleDefName(SZvSiteStylePanelColorName);
      pnSite->SetPanelColor(TZCLPanel::pcCustom);
      pnSite->SetColor(fStyledSitePanelColor);
    }
  }
  ApplyControlBoxTopOffset(ZvControlBoxTopOffsetDefault);
}

// Second stage of the opening, reached by the message FormShow posts: the descendant's
// AfterOpenSite, then the script hook, then the stop watch. Hooks that need a form already on
// screen belong here and not in FormShow.
void TSiteForm::WMAfterOpenSite(TMessage&) {
  SITE_PROFILER_SCOPE("WMAfterOpenSite");
  TLogSection log(SiteLog(), fClass->ClassName() + u".WMAfterOpenSite");
  AfterOpenSite();
  RunHookIfPresent(u"AfterSiteOpen_Hook");
  if (auto* watch = dynamic_cast<TZvStopWatchLog*>(ZvLogByName(u"StopWatch"))) watch->AfterShowSite(fClass->ClassName());
  PostMessageW(Handle(), ZvMsgSiteFullyOpen, 0, 0);
}

void TSiteForm::WMZvAfterSavePrint(TMessage&) {
  TLogSection log(SiteLog(), fClass->ClassName() + u".WMZvAfterSavePrint");
  if (fAfterSavePrintManager) fAfterSavePrintManager->FindNextPoint();
}

void TSiteForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE: return;
    // Ends in a break, so TForm sees this message as well; the cases that return keep theirs from
    // it.
    case ZvMsgSiteStyleColorsChanged:
      RefreshFunctionBar();
      break;
    case ZvMsgSiteAfterOpen: WMAfterOpenSite(Message); return;
    case ZvMsgSiteFullyOpen: return;
    case ZvMsgRollRequestAnswer:
    // Either answer leads to the search for the next print point. Posting lets the message being
    // handled finish first.
    case ZvMsgCreateMessageAnswer: PostMessageW(Handle(), WM_ZV_AFTER_SAVE_PRINT, 0, 0); return;
    case WM_ZV_AFTER_SAVE_PRINT: WMZvAfterSavePrint(Message); return;
    default: break;
  }
  TForm::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Virtual defaults

void TSiteForm::RegisterSecurityItems() { RegisterSecurityItem(kSecuredPoint, kSecuredOperation); }

bool TSiteForm::ReservedObjectCheckA(TObject* AObject) {
  ZRL_ASSERT(AObject);
  return true;
}

bool TSiteForm::ReservedObjectCheckB(TObject* AObject) {
  ZRL_ASSERT(AObject);
  return true;
}

bool TSiteForm::IsUserDefinedSite() {
  return fAppContext && CFxUDFMonikers::IsUDF(fAppContext, GetSiteBusinessComCLSID());
}

// The null identifier stands for a site without a business class; GetFakeBusinessObject tests for
// exactly this value.
UnicodeString TSiteForm::GetSiteBusinessComCLSID() { return ZRLGuid::NullPacked(); }

// The base has no points to register; the check catches a call made without a manager.
void TSiteForm::RegisterAfterSavePrintPoints(TZvAfterSavePrintManager* AManager) { ZRL_ASSERT(AManager); }

void TSiteForm::AfterRegisterAfterSavePrintPoints(TZvAfterSavePrintManager* AManager) { ZRL_ASSERT(AManager); }

void TSiteForm::GetDocumentsForAfterSavePrintPoint(const UnicodeString&, TStrings* ADocuments) {
  ZRL_ASSERT(ADocuments);
  // Leaves the list empty, so that old entries of the caller cannot pass for documents.
  ADocuments->Clear();
}

// For methods a descendant has to replace: getting here is a programming error. The file and line
// reported are those of this body, not of the call, so the call stack is needed to find the
// method.
void TSiteForm::RequiredOverride() { ZRLAssertFailed(SZvSiteRequiredOverride, __FILE__, __LINE__); }

void TSiteForm::RegisterShellSelfLinks(TZvShellSelfLinksManager* AManager) {
  AManager->RegisterLink(u"", u"", SZvShellLinkBasic);
}

bool TSiteForm::UpdateFuncAction(TContainedAction*, bool& AEnabled) {
  AEnabled = true;
  return false;
}

void TSiteForm::FillListWithSelectedRows(TStrings*) {
  // A site whose rows can be selected has to override this; the caller's list is left untouched.
  throw ZvError(ZvErrFillListWithSelectedRows, SZvSiteFillListNotSupported, esSerious);
}

// ---------------------------------------------------------------------------
// Rights and security items

bool TSiteForm::CanPerformOperation(const TGUID& AOperation, const UnicodeString& ASiteGuid) {
  // A missing rights service, a missing application context and an exception all come out as
  // false, so the caller cannot tell a refusal from a failure. An empty ASiteGuid means this
  // form's own site.
  try {
    IRef<IZvOperationRightsACe> rights = ZvQueryExtension<IZvOperationRightsACe>(GetAppContext());
    if (!rights) return false;
    return rights->CanPerformOperation(GetSiteContext(), ASiteGuid.empty() ? ZRLGuid::Pack(GetSiteCLSID()) : ASiteGuid,
                                       AOperation);
  } catch (...) {
    // A failure of the rights service refuses.
    return false;
  }
}

namespace {
UnicodeString OperationText(const IRef<IZvContext>& AContext, const UnicodeString& ASite, const TGUID& AOperation) {
  return AContext ? ZvGetOperationMessage(AContext, ASite, AOperation) : UnicodeString();
}
}  // namespace

// Returns when the operation may go on and leaves by EAbort when not, so the code after a call
// needs no test. EAbort is the silent exception: the user has seen the message shown here, or the
// script has switched it off.
void TSiteForm::CheckOperation(const TGUID& AOperation, const UnicodeString& ASiteGuid, TCustomForm* AParentForm) {
  bool canPerform = CanPerformOperation(AOperation, ASiteGuid);
  bool showWarning = true;
  IRef<IZvContext> context = GetSiteContext();
  const UnicodeString text = OperationText(context, ASiteGuid.empty() ? fPackedFormSiteClsid : ASiteGuid, AOperation);
  if (HasScript(u"_CanPerformOperation_Hook")) {
    const bool refused = !canPerform;
    // Element 0 is the form, followed by the text, the answer and the warning switch. RunScript2
    // drops the form, so the answer is read back at 1 and the switch at 2. The script can turn the
    // answer either way.
    Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), text, canPerform, showWarning});
    RunScript2(u"_CanPerformOperation_Hook", args);
    canPerform = args.GetElement(1).AsBoolean();
    showWarning = args.GetElement(2).AsBoolean();
    // A script that lifts a refusal is obeyed, and always written down.
    if (refused && canPerform)
      CFxLog::Log(SiteLog(), llSeriousText,
                  u"%s.CheckOperation: the script hook _CanPerformOperation_Hook (scripts %s, %s) granted the refused "
                  u"operation %s \"%s\"",
                  {fClass->ClassName(), fPackedServiceGUID, fPackedFormSiteClsid, ZRLGuid::Pack(AOperation), text});
  }
  if (canPerform) return;
  if (showWarning) {
    const UnicodeString message = Format(
        SZvNoRightText,
        {OperationText(context, ASiteGuid.empty() ? ZRLGuid::Pack(GetSiteCLSID()) : ASiteGuid, AOperation)});
    // A parent given by the caller, such as a dialog on top, gets the message; without one it goes
    // over the host form.
    if (AParentForm)
      ZvShowMessage(SZvNoRightCaption, message, DialogType(4), dynamic_cast<TForm*>(AParentForm));
    else
      ShowSiteMessage(SZvNoRightCaption, message, 4, false);
  }
  throw EAbort(u"");
}

// Returns the position of the new item, which SecurityItem takes as its index.
int TSiteForm::RegisterSecurityItem(const TGUID& ASecurityPoint, const TGUID& AOperation) {
  fSiteControlsSecurityList.push_back(std::make_unique<TZvSiteControlsSecurityItem>(ASecurityPoint, AOperation));
  return static_cast<int>(fSiteControlsSecurityList.size()) - 1;
}

int TSiteForm::SecurityItemCount() const { return static_cast<int>(fSiteControlsSecurityList.size()); }

TZvSiteControlsSecurityItem* TSiteForm::SecurityItem(int AIndex) const {
  // at() raises for an index out of range; a negative one becomes a huge number in the cast and
  // raises the same way.
  return fSiteControlsSecurityList.at(static_cast<size_t>(AIndex)).get();
}

// Completes once per form, at the first show. A class without operations has nothing to check and
// sets the flag at once; otherwise the points are registered, and each one that is not allowed is
// restricted.
void TSiteForm::CheckRegisteredSecurityPoints() {
  if (!fIsCheckRegisteredSecurityPoints) {
    UnicodeString name, group;
    TStringList operations;
    fClass->GetSecurityAttributes(name, group, &operations, GetSiteCLSID());
    if (operations.Count() == 0) fIsCheckRegisteredSecurityPoints = true;
  }
  if (fIsCheckRegisteredSecurityPoints) return;
  // The list has to be empty, or the points registered next would stand in it twice.
  ZRL_ASSERT(fSiteControlsSecurityList.empty());
  RegisterSecurityItems();
  IRef<IZvContext> context = GetSiteContext();
  for (const auto& item : fSiteControlsSecurityList) {
    bool allowed = false;
    try {
      // Without a site context the point counts as not allowed.
      allowed = context && ZvCanPerformOperation(context, item->SecurityPoint(), item->Operation());
    } catch (const EAbort&) {
      // EAbort passes on: it cancels the work under way and says nothing about the right.
      throw;
    } catch (...) {
      // A failure to read the right restricts the control.
      allowed = false;
    }
    if (!allowed) ApplyDeniedOperation(item->SecurityPoint(), item->Operation());
  }
  fIsCheckRegisteredSecurityPoints = true;
}

// ---------------------------------------------------------------------------
// Stored properties

namespace {
// Hidden counts as missing, so a check the site does not offer is neither saved, loaded nor reset.
TMenuItem* VisibleItem(TSiteForm* AForm, const char16_t* AName) {
  TMenuItem* item = AForm->MenuItemByName(AName);
  return item && item->Visible() ? item : nullptr;
}

// Null when the entry is absent and also when a plain value stands under that name.
TZvParameters* NestedList(TZvParameters* AParams, const char16_t* AName) {
  return dynamic_cast<TZvParameters*>(AParams->ParamByName(AName));
}
}  // namespace

void TSiteForm::SavingProperties(TZvParameters* AParams) {
  AParams->GetOrCreateParam(dtInteger, u"LoadingPropertiesVersion")->SetAsInteger(GetPropertiesVersion());
  // A nested list that is already there is used again, so the manager writes over its earlier
  // values.
  TZvParameters* afterSave = NestedList(AParams, u"AfterSavePrintManager");
  if (!afterSave) afterSave = AParams->New<TZvParameters>(u"AfterSavePrintManager");
  fAfterSavePrintManager->SavingProperties(afterSave);
  for (const char16_t* name : {u"miShowMultiGridInfoPanels", u"miViewFastSearch"})
    if (TMenuItem* item = VisibleItem(this, name)) AParams->GetOrCreateParam(dtBoolean, name)->SetAsBoolean(item->Checked());
  // Deleted and made anew, so that an edit that no longer exists leaves no old entry behind.
  AParams->DeleteByName(u"RollComboEdits");
  auto* rolls = AParams->New<TZvParameters>(u"RollComboEdits");
  ZvGetRollComboBoxesProperties(rolls, pnSite);
  if (fGuide) fGuide->SavingProperties(AParams);
  if (fDataProtection) fDataProtection->SavingProperties(AParams);
  if (fFastSearch) fFastSearch->SavingProperties(AParams);
  if (IRef<IZvFrame> root = Supports<IZvFrame>(fFrameController)) root->SaveProperties(AParams);
  if (fUserDefinedFrameFormIntegration) fUserDefinedFrameFormIntegration->SavingProperties(AParams);
}

// An empty list means that nothing was stored yet. AfterContainerLink reads the flag, so the
// properties have to be loaded before the form is linked for it to count.
void TSiteForm::BeforeLoadingProperties(TZvParameters* AParams) { fNeedsEnlargeColumns = AParams->Count() == 0; }

void TSiteForm::LoadingProperties(TZvParameters* AParams) {
  // A list with values but no version entry counts as version 0; an empty list counts as current,
  // since it holds nothing to convert.
  fLoadingPropertiesVersion = AParams->Count() > 0 ? AParams->ParamAsInteger(u"LoadingPropertiesVersion", 0)
                                                   : GetPropertiesVersion();
  // The manager is given null when nothing was stored for it.
  fAfterSavePrintManager->LoadingProperties(NestedList(AParams, u"AfterSavePrintManager"));
  // The grids follow the check: a mark without its panels would lie.
  if (TMenuItem* item = VisibleItem(this, u"miShowMultiGridInfoPanels")) {
    item->SetChecked(AParams->ParamAsBoolean(u"miShowMultiGridInfoPanels", false));
    ApplyMultiGridInfoPanels(item->Checked());
  }
  // The two checks start differently: without a stored value the info panels are off and the fast
  // search is on, the same as in SetDefaultProperties.
  if (TMenuItem* item = VisibleItem(this, u"miViewFastSearch"))
    item->SetChecked(AParams->ParamAsBoolean(u"miViewFastSearch", true));
  if (TZvParameters* rolls = NestedList(AParams, u"RollComboEdits")) ZvSetRollComboBoxesProperties(rolls, pnSite);
  if (ZvSiteFormSeams().RePosConnectedControls)
    ZvSiteFormSeams().RePosConnectedControls(pnSite);
  else
    EmptySeam(u"automatic layout");
  if (fGuide) fGuide->LoadingProperties(AParams);
  if (fDataProtection) fDataProtection->LoadingProperties(AParams);
  if (fFastSearch) fFastSearch->LoadingProperties(AParams);
  if (IRef<IZvFrame> root = Supports<IZvFrame>(fFrameController)) root->LoadProperties(AParams);
  if (fUserDefinedFrameFormIntegration) fUserDefinedFrameFormIntegration->LoadingProperties(AParams);
}

// The counterpart of LoadingProperties with fixed values in place of stored ones; a new setting
// needs its part in saving, in loading and here, or a reset would leave it as it was.
void TSiteForm::SetDefaultProperties() {
  ZvRestoreGrids(this);
  if (TMenuItem* item = VisibleItem(this, u"miShowMultiGridInfoPanels")) {
    item->SetChecked(false);
    ApplyMultiGridInfoPanels(false);
  }
  if (TMenuItem* item = VisibleItem(this, u"miViewFastSearch")) {
    item->SetChecked(true);
    if (fFastSearch) fFastSearch->ShowMenuItem(IRef<IZvSiteForm>(this));
  }
  if (fGuide) fGuide->SetDefaultProperties();
  if (fDataProtection) fDataProtection->SetDefaultProperties();
  ZvSetDefaultRollComboBoxesProperties(pnSite);
  if (fFastSearch) fFastSearch->SetDefaultProperties();
  if (IRef<IZvFrame> root = Supports<IZvFrame>(fFrameController)) root->ResetToDefault();
  if (fUserDefinedFrameFormIntegration) fUserDefinedFrameFormIntegration->SetDefaultProperties();
}

// The action's component name is the key that LoadingPropertiesCheckedAction reads back. Hidden
// actions are passed over in saving, loading and reset alike.
void TSiteForm::SavingPropertiesCheckedAction(TZvParameters* AParams, TZvAction* AAction) {
  if (AAction->Visible()) AParams->GetOrCreateParam(dtBoolean, AAction->Name())->SetAsBoolean(AAction->Checked());
}

void TSiteForm::LoadingPropertiesCheckedAction(TZvParameters* AParams, TZvAction* AAction) {
  if (AAction->Visible()) AAction->SetChecked(AParams->ParamAsBoolean(AAction->Name(), false));
}

void TSiteForm::SetDefaultPropertiesCheckedAction(TZvAction* AAction) {
  if (AAction->Visible()) AAction->SetChecked(false);
}

// An application without global parameters ends in a failed assertion, so ActualizeGlobParams uses
// the result without a test.
IRef<IZvGlobParamsACe> TSiteForm::GetGlobParamsACe() {
  IRef<IZvGlobParamsACe> ace = ZvQueryExtension<IZvGlobParamsACe>(GetAppContext());
  ZRL_ASSERT(ace);
  return ace;
}

// Publishes the site's values among the application's global parameters. The key carries the
// site's identifier between "Site_" and the name, so two sites can both have a value called Width.
// Entries the site no longer reports are not removed from the store.
void TSiteForm::ActualizeGlobParams() {
  TZvParameters own;
  SaveGlobParams(&own);
  // A site with nothing to publish stops before the store is asked for.
  if (own.Count() == 0) return;
  TZvParameters* store = GetGlobParamsACe()->GetGlobParams();
  ZRL_ASSERT(store);
  const UnicodeString prefix = u"Site_" + ZRLGuid::ToString(GetSiteCLSID()) + u"_";
  bool changed = false;
  for (int i = 0; i < own.Count(); ++i) {
    TZvParameter* p = own.GetParam(i);
    const UnicodeString key = prefix + p->Name();
    p->SetName(key);
    if (TZvParameter* stored = store->ParamByName(key)) {
      // An equal value is no change, so AfterChangeGlobParamsValue runs only when an entry was
      // added or replaced.
      if (stored->IsSame(p, ckBasic)) continue;
      stored->Assign(p);
      stored->SetName(key);
      changed = true;
    } else {
      // The store gets a copy, because own is a local list that goes away when this method ends.
      store->Add(p->Clone());
      changed = true;
    }
  }
  if (changed) AfterChangeGlobParamsValue();
}

void TSiteForm::DistributeSiteSettings(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                                       const UnicodeString& ADestUser, TZvParameters* AParams) {
  if (ASourceUser == ADestUser) return;
  DoDistributeSiteSettings(AContext, ASourceUser, ADestUser, AParams);
}

// Copies the source user's stored settings for this site to the target user, key by key. AParams
// is emptied and then passed to the copying of restriction definitions. Settings the target has
// and the source lacks stay as they are.
void TSiteForm::DoDistributeSiteSettings(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                                         const UnicodeString& ADestUser, TZvParameters* AParams) {
  ZRL_ASSERT(AContext && AParams);
  AParams->Clear();
  const TGUID site = GetSiteCLSID();
  const TGUID point = fClass->GetReportProgramPoint(site);
  if (!ZRLGuid::IsNull(point)) {
    if (ZvSiteFormSeams().CopyUserDefinitions)
      ZvSiteFormSeams().CopyUserDefinitions(AContext, ASourceUser, ADestUser, point, AParams);
    else
      EmptySeam(u"restriction definitions");
  }
  IRef<IZvObjectSpaceCommonServices> space = Supports<IZvObjectSpaceCommonServices>(AContext->GetObjectSpace());
  ZRL_ASSERT(space);
  IRef<IZvUserPropertiesStore> store = Supports<IZvUserPropertiesStore>(space->CreateClassObject(CLSID_ZvUserPropertiesStore));
  ZRL_ASSERT(store);
  const UnicodeString packed = ZRLGuid::Pack(site);
  UnicodeString copied;
  // Each key gets a list of its own, so values of one key cannot slip into the next. A key the
  // source user does not have is skipped, and the target's value survives.
  auto copyKey = [&](const UnicodeString& AKey) {
    TZvParameters scratch;
    if (!store->Load(ASourceUser, AKey, &scratch)) return;
    store->Save(ADestUser, AKey, &scratch);
    copied += u" " + AKey;
  };
  // These sections hold one entry under the site's packed identifier, while those in the next loop
  // can hold several names below it.
  for (const char16_t* section : {u"Sites\\", u"RollFormContainers\\", u"RollPopupContainers\\"})
    copyKey(section + packed);
  for (const char16_t* section : {u"SiteDetailDefinitions\\", u"UserGridColumns\\"}) {
    const UnicodeString key = section + packed;
    TStringList names;
    // The names are passed to Load and Save as they come, so they have to be full keys and not
    // names relative to the section.
    store->ListNames(ASourceUser, key, &names);
    for (int i = 0; i < names.Count(); ++i) {
      TZvParameters scratch;
      if (!store->Load(ASourceUser, names.Strings(i), &scratch)) continue;
      store->Save(ADestUser, names.Strings(i), &scratch);
      copied += u" " + names.Strings(i);
    }
  }
  // Lists the keys that really were copied; one the source user did not have is missing from the
  // line.
  CFxLog::Log(SiteLog(), llText,
              fClass->ClassName() + u".DistributeSiteSettings " + ASourceUser + u" -> " + ADestUser + u":" + copied);
}

// ---------------------------------------------------------------------------
// Scripting

IRef<IZvScriptingEngine> TSiteForm::ContextEngine(const IRef<IZvContext>& AContext) {
  // The engine stored by InitSite wins; the given context serves a form that has none yet. With
  // neither the answer is null.
  if (fScriptingEngine) return fScriptingEngine;
  if (!AContext) return nullptr;
  IRef<IZvCentralCache> central = AContext->GetCentralCache();
  return central ? central->GetScriptEngine() : nullptr;
}

bool TSiteForm::HasScript(const UnicodeString& AHookName, const UnicodeString& ACLSID) {
  if (!fScriptingEngine) return false;
  // Either script is enough: the site's own, found by ACLSID, or the one shared by the site forms,
  // found by the service identifier.
  return fScriptingEngine->HasScript(skSite, ACLSID, AHookName) ||
         fScriptingEngine->HasScript(skService, fPackedServiceGUID, AHookName);
}

bool TSiteForm::HasScript(const UnicodeString& AHookName, const UnicodeString& ACLSID,
                          const IRef<IZvContext>& AContext) {
  // Serves calls that can come before InitSite, with the engine of the given context. The
  // program-wide switch is tested here because that engine has not been through the test in
  // InitSite.
  if (!CFxScripting::IsEnabled()) return false;
  IRef<IZvScriptingEngine> engine = ContextEngine(AContext);
  if (!engine) return false;
  return engine->HasScript(skSite, ACLSID, AHookName) || engine->HasScript(skService, fPackedServiceGUID, AHookName);
}

// Runs the shared service script first and the site's own second, each if it is available. Both
// work on the same AParams, so by reference the second sees what the first changed. The site's
// result replaces that of the service, which therefore counts only when there is no site script;
// without an engine the result is an empty Variant.
Variant TSiteForm::RunBoth(const IRef<IZvScriptingEngine>& AEngine, const UnicodeString& AHookName,
                           const UnicodeString& ACLSID, Variant& AParams, bool AByReference) {
  Variant result;
  if (!AEngine) return result;
  if (AEngine->IsAvailableScript(skService, fPackedServiceGUID))
    result = AByReference ? AEngine->Run1(skService, fPackedServiceGUID, AHookName, AParams)
                          : AEngine->Run(skService, fPackedServiceGUID, AHookName, AParams);
  if (AEngine->IsAvailableScript(skSite, ACLSID))
    result = AByReference ? AEngine->Run1(skSite, ACLSID, AHookName, AParams)
                          : AEngine->Run(skSite, ACLSID, AHookName, AParams);
  return result;
}

// Runs without references, so this is for hooks whose parameters only go in; a hook that answers
// through its parameters needs RunScript2.
Variant TSiteForm::RunScript(const UnicodeString& AHookName, const UnicodeString& ACLSID, Variant AParams) {
  return RunBoth(fScriptingEngine, AHookName, ACLSID, AParams, false);
}

Variant TSiteForm::RunScript(const UnicodeString& AHookName) {
  return RunScript(AHookName, fPackedFormSiteClsid, CreateScriptingArgs({static_cast<const TObject*>(this)}));
}

Variant TSiteForm::RunScript(const UnicodeString& AHookName, const UnicodeString& ACLSID,
                             const IRef<IZvContext>& AContext) {
  // The arguments and the run use the engine of the given context, even if the form has stored one
  // of its own.
  ZRL_ASSERT(AContext);
  IRef<IZvCentralCache> central = AContext->GetCentralCache();
  IRef<IZvScriptingEngine> engine = central ? central->GetScriptEngine() : nullptr;
  if (!engine) return Variant();
  Variant args = engine->CreateScriptingArgs({static_cast<const TObject*>(this)});
  return RunBoth(engine, AHookName, ACLSID, args, false);
}

// Runs the hook by reference and hands the changed parameters back without the form in front.
// Bounds 0 to 3 give a new array 0 to 2, with the old element 1 at 0. An argument that is not an
// array stays as it is.
Variant TSiteForm::RunScript2(const UnicodeString& AHookName, Variant& AParams) {
  Variant result = RunBoth(fScriptingEngine, AHookName, fPackedFormSiteClsid, AParams, true);
  // The caller finds the hook's own parameters from index 0.
  if (AParams.IsArray() && AParams.ArrayHighBound() >= AParams.ArrayLowBound()) {
    const int low = AParams.ArrayLowBound(), high = AParams.ArrayHighBound();
    Variant rest = VarArrayCreate(0, high - low - 1, varVariant);
    for (int i = low + 1; i <= high; ++i) rest.SetElement(i - low - 1, AParams.GetElement(i));
    AParams = rest;
  }
  return result;
}

Variant TSiteForm::CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs) {
  // Without an engine the result is a plain 0 and no array; RunBoth returns before using it, and
  // RunScript2 leaves it alone.
  if (!fScriptingEngine) return Variant(0);
  return fScriptingEngine->CreateScriptingArgs(AArgs);
}

Variant TSiteForm::CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs, const IRef<IZvContext>& AContext) {
  IRef<IZvScriptingEngine> engine = ContextEngine(AContext);
  if (!engine) return Variant(0);
  return engine->CreateScriptingArgs(AArgs);
}

// The test saves building the arguments and starting the scripts when neither has the hook.
void TSiteForm::RunHookIfPresent(const UnicodeString& AHookName) {
  if (HasScript(AHookName)) RunScript(AHookName);
}

void TSiteForm::DoDocuments_ContentActivated_Hook(TZvCustomBusinessObject* AContent) {
  // Tested first, so that the arguments are built only when a script will use them; the form goes
  // in at 0 and the object at 1, as in the similar hooks below.
  if (!HasScript(u"_ContentActivated_Hook")) return;
  RunScript(u"_ContentActivated_Hook", fPackedFormSiteClsid,
            CreateScriptingArgs({static_cast<const TObject*>(this), reinterpret_cast<const TObject*>(AContent)}));
}

void TSiteForm::DoDocuments_ContentSaved_Hook(TZvCustomBusinessObject* AContent) {
  if (!HasScript(u"_ContentSaved_Hook")) return;
  RunScript(u"_ContentSaved_Hook", fPackedFormSiteClsid,
            CreateScriptingArgs({static_cast<const TObject*>(this), reinterpret_cast<const TObject*>(AContent)}));
}

// Goes to the system event hooks of the context and not to the site's scripts, so neither
// HasScript nor the stored engine takes part. An object that does not offer IZvInstance reaches
// the hook as null.
void TSiteForm::DoDocuments_BeforeChange_Hook(const IRef<IZvBusinessObject>& ASourceObject, int32_t AOperation) {
  IRef<IZvInstance> instance = Supports<IZvInstance>(ASourceObject);
  Variant args = CFxScriptPackagesFunc::CreateScriptingArgs(
      {static_cast<const TObject*>(this), static_cast<const TObject*>(instance ? instance->GetInstance() : nullptr),
       AOperation});
  ZvRunSystemEventHook(GetSiteContext(), u"DocumentsFrame_BeforeChange_Hook", args);
}

void TSiteForm::Do_AfterUpdateUserDataset_Hook(TDataSet* AUserDataset) {
  if (!HasScript(u"_AfterUpdateUserDataset_Hook")) return;
  RunScript(u"_AfterUpdateUserDataset_Hook", fPackedFormSiteClsid,
            CreateScriptingArgs({static_cast<const TObject*>(this), reinterpret_cast<const TObject*>(AUserDataset)}));
}

// The form comes as a pointer-sized number and is widened to 64 bits, so the script gets the same
// type whatever the pointer size.
void TSiteForm::Do_AfterChangeUDF_Hook(const UnicodeString& AUDFCLSID, NativeInt AUDFForm) {
  if (!HasScript(u"_AfterChangeUDF_Hook")) return;
  RunScript(u"_AfterChangeUDF_Hook", fPackedFormSiteClsid,
            CreateScriptingArgs({static_cast<const TObject*>(this), AUDFCLSID, static_cast<int64_t>(AUDFForm)}));
}

// Another system event: it is raised without asking HasScript, and the stored engine plays no
// part.
void TSiteForm::Do_UserDefForm_AfterActualizeForm_Hook(TDataSource* ADataSource) {
  Variant args = CFxScriptPackagesFunc::CreateScriptingArgs(
      {static_cast<const TObject*>(this), reinterpret_cast<const TObject*>(ADataSource)});
  ZvRunSystemEventHook(GetSiteContext(), u"UserDefForm_AfterActualizeForm_Hook", args);
}

namespace {
// Null when the cache, the engine or the engine's debugger interface is missing, which includes
// the time before InitSite.
IRef<IZvScriptDebugger> DebuggerOf(TSiteForm* AForm) {
  IRef<IZvCentralCache> central = AForm->GetCentralCache();
  IRef<IZvScriptingEngine> engine = central ? central->GetScriptEngine() : nullptr;
  return Supports<IZvScriptDebugger>(engine);
}
}  // namespace

void TSiteForm::actHelpConnectToDebugerExecute(TObject*) {
  IRef<IZvScriptDebugger> debugger = DebuggerOf(this);
  if (!debugger) return;
  debugger->Connect();
  // The state, and not the call to Connect, tells whether it worked: 1 counts as connected, and
  // another value brings the failure message.
  if (debugger->GetState() == 1) {
    if (SiteMessageBox(SZvSiteInfoCaption, SZvSiteDebuggerConnected, 2, mdbYesNo, 0, 0, false, 0) == mrYes)
      debugger->ReloadAllScripts();
  } else {
    ShowSiteMessage(SZvSiteInfoCaption, SZvSiteDebuggerFailed, 1, false);
  }
}

void TSiteForm::actHelpConnectToDebugerUpdate(TObject*) {
  IRef<IZvScriptDebugger> debugger = DebuggerOf(this);
  // -1 stands for no debugger and disables the action, as does 1, the connected state, so a second
  // connection cannot be started from the menu.
  const int32_t state = debugger ? debugger->GetState() : -1;
  actHelpConnectToDebuger->SetEnabled(state == 0 || state == 2);
}

// ---------------------------------------------------------------------------
// Unit

void fSiteInitialization() {
  // Copying a user's site settings takes the user's stored restrictions along.
  ZvSiteFormSeams().CopyUserDefinitions = &CFxResDef::CopyUserDefinitions;
  gRegistry = ZvCreateSimpleIOC();
  // The temporary from MakeObj holds the object until the return value has taken its own
  // reference, so it is not freed in between. The cast names one interface, which gives the
  // conversion to IInterface a single path.
  gRegistry->RegisterType(u"FrameController", [] { return IRef<IInterface>(static_cast<IZvFrameController*>(MakeObj<TZvFrameController>().get())); });
}

void fSiteFinalization() {
  // A form built after this fails the assertion in NewService; existing forms keep the services
  // they already hold.
  gRegistry = nullptr;
  ZvSiteFormSeams().CopyUserDefinitions = nullptr;
}
