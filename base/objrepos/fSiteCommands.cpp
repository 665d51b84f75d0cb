// The frame every site shows around its content: the status bar, the help,
// view and support menus, the function bar's common functions and the
// small handlers concrete sites attach to their controls.
#include "fSite.h"

#include "ComCtrls.h"
#include "DB.h"
#include "DateUtils.h"
#include "StringList.h"
#include "WinApi.h"
#include "fAbout.h"
#include "fAssistant.h"
#include "fKvorHelpdesk.h"
#include "iDPIScaling.h"
#include "iLocalization.h"
#include "iObjectSpaces.h"
#include "iSiteServices.h"
#include "iSiteSettings.h"
#include "iZRLGuids.h"
#include "iZRLSystem.h"
#include "iZelvoSectionsACe.h"
#include "uCoreFunc.h"
#include "uDataSetLinks.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uObjects.h"
#include "uRunAfterController.h"
#include "uShellSelfLinks.h"
#include "uShowSite.h"
#include "uSiteRequests.h"
#include "uSystem.h"
#include "uWaitWin.h"
#include "uZCLControlBox.h"
#include "uZvAction.h"
#include "uZvActionList.h"
#include "uZvActionListController.h"
#include "uZvComboButton.h"
#include "uZvCustRollComboEdit.h"
#include "uZvDBGrid.h"
#include "uZvDBNavigator.h"
#include "uZvDBRoundPanel.h"
#include "uZvDateEdit.h"
#include "uZvEdit.h"
#include "uZvInfoGridPanel.h"
#include "uZvMemo.h"
#include "uZvMultiAction.h"
#include "uZvNumEdit.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvSearchPanel.h"
#include "uScriptingInventory.h"
#include "uZvShowGrid.h"
#include "uZvStatusBar.h"

// ---------------------------------------------------------------------------
// Status bar

UnicodeString ZvSiteHotlineText() {
  const TZvSiteSettings& settings = ZvSiteSettings();
  const uint8_t system = ZvSystemID();
  UnicodeString number;
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
      // Czech sites get the main number only for systems 0, 2, 3 and 4. Any other system leaves
      // number empty, as the Swiss case does for all systems.
      if (system == 0 || system == 2 || system == 3 || system == 4) number = settings.HotlineMain;
      break;
    // Under Slovak localization system 10 takes HotlineSecond and all the others, including 0,
    // take HotlineSlovak.
    case CFxLocalization::lkSlovak: number = system == 10 ? settings.HotlineSecond : settings.HotlineSlovak; break;
    case CFxLocalization::lkSwitzer: break;
    default: ZRLAssertFailed(CFxLocalization::UnknownLocalizationMessage(), __FILE__, __LINE__);
  }
  // An unset number gives an empty text, so the panel stays blank and never shows the label with
  // nothing after it.
  return number.empty() ? UnicodeString() : Format(u"Hotline: %s", {number});
}

// Works only on the values in AInfo and touches no control; the one thing it reads from outside is
// the localization and what ZvSiteHotlineText uses. Index 0 of both arrays is left alone, and of
// the hints only 1 (user and connection) and 4 (date) are filled, so the rest keep their defaults.
TZvSiteStatusTexts ZvSiteStatusTexts(const TZvSiteStatusInfo& AInfo) {
  TZvSiteStatusTexts t;
  const bool swiss = CFxLocalization::Kind() == CFxLocalization::lkSwitzer;
  t.Panels[1] = AInfo.Logged ? AInfo.UserName : UnicodeString();
  t.Panels[2] = Format(u"Spojení: %s", {AInfo.Connection});
  t.Panels[3] = Format(u"Verze: %s", {AInfo.Version});
  t.Panels[4] = DateToStr(AInfo.Today);
  // The name day goes into the date panel and its hint except under Swiss localization, where the
  // panel holds the bare date and hint 4 stays unset.
  if (!swiss) t.Panels[4] += u" (" + AInfo.DayToday + u")";
  t.Panels[5] = ZvSiteHotlineText();
  UnicodeString hint;
  if (AInfo.Logged)
    hint = Format(u"Uživatel: %s", {t.Panels[1]}) + u"|" + Format(u"Ve firmě: %s", {AInfo.CompanyName});
  // The separator is written whether or not the user part came before it, so without a login the
  // hint starts with "|" directly followed by the computer name.
  hint += u"|" + Format(u"Jméno počítače: %s", {AInfo.ComputerName});
  hint += u"|" + Format(u"Verze: %s", {AInfo.Version});
  hint += u"|" + Format(u"Spojení: %s", {AInfo.Connection});
  hint = Format(u"%s|Server: %s", {hint, AInfo.Local ? UnicodeString(u"Lokálně") : AInfo.ServerName});
  // The port is mentioned only for a remote server on a port other than 8090: port 9000 adds
  // "|Port: 9000", while 8090 or a local run adds nothing.
  if (!AInfo.Local && AInfo.Port != 8090) hint = Format(u"%s|Port: %s", {hint, IntToStr(AInfo.Port)});
  t.Hints[1] = hint;
  if (!swiss)
    t.Hints[4] = Format(u"Dnes má svátek: %s", {AInfo.DayToday}) + u"|" +
                 Format(u"Zítra má svátek: %s", {AInfo.DayTomorrow});
  return t;
}

namespace {
// The central cache's answer, or empty when the host's cache keeps none.
UnicodeString DayInfo(const IRef<IZvCentralCache>& ACentral, TDateTime ADate) {
  // A missing cache and a cache that throws ENotImplemented both give an empty text. Any other
  // exception passes through to GetStatusInfo and on to its caller.
  if (!ACentral) return {};
  try {
    return ACentral->GetDayInfo(ADate);
  } catch (const ENotImplemented&) {
    return {};
  }
}
}  // namespace

// Every source here may be missing, and a missing one leaves its field as the caller had it. Pass
// in a fresh TZvSiteStatusInfo, as FillStatusBar does, or old values would remain beside new ones.
void TSiteForm::GetStatusInfo(TZvSiteStatusInfo& AInfo) {
  IRef<IZvContext> context = GetSiteContext();
  IRef<IZvCentralCache> central = GetCentralCache();
  IRef<IZvCompanyCache> company = GetCompanyCache();
  AInfo.Logged = context && context->IsLogged();
  // The user name needs both caches: the user's ID comes from the company cache, and the security
  // manager that turns it into a name comes from the central one.
  if (AInfo.Logged && central && company)
    if (IRef<IZvSecurityUserNames> names = Supports<IZvSecurityUserNames>(central->GetSecurityManager()))
      AInfo.UserName = names->GetUserName(company->GetUserID());
  if (AInfo.Logged && company) AInfo.CompanyName = company->GetCompanyName();
  AInfo.ComputerName = ZRLSystem::GetHostComputerName();
  if (fAppContext)
    if (IRef<IZvBuildInfoACe> build = ZvQueryExtension<IZvBuildInfoACe>(fAppContext))
      AInfo.Version = build->VersionStringWithHotFix();
  if (context) AInfo.Connection = context->GetConnectionName();
  // The date is read once and reused for both name days, so the date panel, today's and tomorrow's
  // name stay consistent even when midnight passes between the calls.
  AInfo.Today = Date();
  AInfo.DayToday = DayInfo(central, AInfo.Today);
  AInfo.DayTomorrow = DayInfo(central, AInfo.Today + 1);
  AInfo.Local = ZvSettings().Local;
  AInfo.ServerName = ZvSettings().ServerName;
  AInfo.Port = ZvSettings().Port;
}

// Collects the values, turns them into texts and writes them to the bar. The bar is first padded
// to six panels and six hints so that index 5 exists; calling this again adds no more of them.
void TSiteForm::FillStatusBar() {
  TZvSiteStatusInfo info;
  GetStatusInfo(info);
  const TZvSiteStatusTexts texts = ZvSiteStatusTexts(info);
  while (sbarSite->Panels().Count() < 6) sbarSite->Panels().Add();
  TStrings* hints = sbarSite->Hints();
  while (hints->Count() < 6) hints->Add(u"");
  // Panel 0 is never written here. Each of the others is written even when its new text or hint is
  // empty, which clears what an earlier fill left there.
  for (int i = 1; i <= 5; ++i) {
    sbarSite->Panels().Items(i)->SetText(texts.Panels[i]);
    hints->SetStrings(i, texts.Hints[i]);
  }
  // Must follow the loop, since the widths are measured from the texts just set.
  SizeStatusPanels();
}

// The widths depend on both the texts and the font, so FillStatusBar calls this after changing the
// texts and sbarSiteResize after changing the font.
void TSiteForm::SizeStatusPanels() {
  // The user, the connection, the version and the date show whole in the
  // bar's font: the panel's bevel and the text's inset on both sides around
  // the text. The support line, the last panel, takes what is left.
  constexpr int kPanelFrame = 10;
  TStatusPanels& panels = sbarSite->Panels();
  // The count check matters when the bar is resized before FillStatusBar has added its panels. A
  // text 80 pixels wide gives a panel of 90.
  for (int i = 1; i <= 4 && i < panels.Count(); ++i) {
    TStatusPanel* panel = panels.Items(i);
    panel->SetWidth(ZvTextMetrics().TextWidth(sbarSite->Font(), panel->Text()) + kPanelFrame);
  }
}

// Sets the font again with the height for the current scaling and only then measures. In the other
// order the panels would keep widths that fit the previous font.
void TSiteForm::sbarSiteResize(TObject*) {
  sbarSite->Font().SetName(u"Tahoma");
  sbarSite->Font().SetHeight(CFxDPIScaling::GetScaledFontHeight());
  SizeStatusPanels();
}

// A null control gives false, because dynamic_cast of a null pointer yields null.
bool ZvSiteIsShowGrid(TControl* AControl) { return dynamic_cast<TZvDBShowGrid*>(AControl) != nullptr; }

// ---------------------------------------------------------------------------
// Help

namespace {
// The help viewer's command that opens a topic by its context.
constexpr UINT kHelpContextCommand = 1;
constexpr UINT kHelpFinderCommand = 11;

// A site form's own help context (from its description); other forms have none.
int32_t ActiveFormHelpContext() {
  // Asks the form that is active on the screen, not the one whose action runs, so the topic
  // belongs to the site the user is looking at. With no active form, or one that is not a site,
  // the context is 0.
  auto* site = dynamic_cast<TSiteForm*>(Screen()->ActiveForm());
  return site ? site->HelpContext() : 0;
}
}  // namespace

void TSiteForm::actHelpContextExecute(TObject*) { Application()->HelpCommand(kHelpContextCommand, ActiveFormHelpContext()); }

void TSiteForm::actHelpIndexExecute(TObject*) { Application()->HelpCommand(kHelpFinderCommand, 0); }

// Opens the fixed topic 12, whichever form is active.
void TSiteForm::actHelpNewsExecute(TObject*) { Application()->HelpCommand(kHelpContextCommand, 12); }

// Returns false and leaves AText and AHelpContext untouched when no topic fits. Callers therefore
// have to look at the result before using the two values.
bool TSiteForm::GetAssistantTextForControl(TControl* AControl, UnicodeString& AText, int32_t& AHelpContext) {
  // The tests are plain function pointers, so a lambda in the table can't capture anything and
  // must decide from the control alone.
  struct TTopic {
    bool (*Is)(TControl*);
    const char16_t* Text;
    int32_t HelpContext;
  };
  static const TTopic topics[] = {
      {[](TControl* c) { return dynamic_cast<TZvDBGrid*>(c) != nullptr; }, u"Needitovatelný seznam", 500},
      {[](TControl* c) { return ZvSiteIsMultiGrid(c); }, u"Editovatelný seznam", 501},
      {[](TControl* c) { return dynamic_cast<TZvDateEdit*>(c) != nullptr; }, u"Datumová položka", 502},
      {[](TControl* c) { return dynamic_cast<TZvSearchPanel*>(c) != nullptr; },
       u"Panel pro vyhledávání a třídění v číselnících", 503},
      {[](TControl* c) { return dynamic_cast<TZvDBRoundPanel*>(c) != nullptr; }, u"Panel zaokrouhlování", 504},
      {[](TControl* c) { return dynamic_cast<TZvCustRollComboEdit*>(c) != nullptr; }, u"Číselníková položka", 505},
      {[](TControl* c) { return dynamic_cast<TZvEdit*>(c) != nullptr; }, u"Editační položky", 506},
      {[](TControl* c) { return dynamic_cast<TZvMemo*>(c) != nullptr; }, u"Poznámky", 507},
      {[](TControl* c) { return dynamic_cast<TZvDBNavigator*>(c) != nullptr; }, u"Navigátor", 508},
      {[](TControl* c) { return dynamic_cast<TZvInfoGridPanel*>(c) != nullptr; }, u"Informační panel", 510},
      {[](TControl* c) {
         // The panel class alone is too broad for this topic; only panels whose Tag is 5774 count.
         auto* panel = dynamic_cast<TZvPanel*>(c);
         return panel && panel->Tag() == 5774;
       },
       u"Panel s tlačítky pro výběr záznamu", 512},
      {[](TControl* c) { return ZvSiteIsShowGrid(c); }, u"Panel definovatelných údajů", 513},
      {[](TControl* c) { return dynamic_cast<TZvComboButton*>(c) != nullptr; }, u"Funkční tlačítka s volbou", 518},
      {[](TControl* c) { return ZvSiteFormSeams().IsDBRollTreeView && ZvSiteFormSeams().IsDBRollTreeView(c); },
       u"Stromové zobrazení v číselníku", 519},
  };
  // The loop does not stop at the first hit, so the last matching row wins. A control passing both
  // the 505 and the 506 test is reported as 506. Moving rows, or adding a break, can change the
  // topic of any control that fits several of them.
  bool found = false;
  for (const TTopic& topic : topics)
    if (topic.Is(AControl)) {
      AText = topic.Text;
      AHelpContext = topic.HelpContext;
      found = true;
    }
  return found;
}

void TSiteForm::AddAssistantFooter() { ZvAssistantAddText(SZvAssistantFooter, -1); }

// Walks the tree depth first, adding the topics of the children before that of their parent. The
// focused control is not added here but handed back in AFocused, so that actHelpAssistantExecute
// can place it after all the others.
void TSiteForm::WalkAssistant(TWinControl* AParent, TControl*& AFocused) {
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    // Only windowed controls take part; a graphic control has neither focus nor children and is
    // passed over.
    auto* child = dynamic_cast<TWinControl*>(AParent->Controls(i));
    if (!child) continue;
    // As in the VCL, CanFocus is false for a hidden or disabled control, so nothing inside such a
    // control is listed. The control itself is still tested for a topic below.
    if (child->ControlCount() > 0 && child->CanFocus()) WalkAssistant(child, AFocused);
    if (child->Focused()) {
      AFocused = child;
      continue;
    }
    UnicodeString text;
    int32_t context = 0;
    if (GetAssistantTextForControl(child, text, context)) ZvAssistantAddText(text, context);
  }
}

// The order of the calls is the order of the list: the old content is cleared, the controls are
// prepared, then come the topics of the tree, the focused control's topic and the footer. The
// window is shown once everything is in. pnSite itself gets no topic, only what lies inside it.
void TSiteForm::actHelpAssistantExecute(TObject*) {
  ZvAssistantClear();
  PrepareAssistantControls();
  TControl* focused = nullptr;
  WalkAssistant(pnSite, focused);
  UnicodeString text;
  int32_t context = 0;
  if (focused && GetAssistantTextForControl(focused, text, context)) ZvAssistantAddText(text, context);
  AddAssistantFooter();
  ZvShowAssistant(tbHelpAssistant);
}

void TSiteForm::actHelpShowHideInspectorExecute(TObject*) {
  if (IRef<IZvInspectorACe> inspector = ZvQueryExtension<IZvInspectorACe>(GetAppContext()))
    inspector->SetVisible(!inspector->GetVisible());
}

void TSiteForm::miHelpAboutClick(TObject*) { ZvShowAbout(GetSiteAppForm(), GetSiteContext()); }

void TSiteForm::miShowScriptingClick(TObject*) {
  TZvScriptingInventory inventory(GetSiteAppForm(), GetSiteContext());
  inventory.Execute();
}

// ---------------------------------------------------------------------------
// Support menu

void TSiteForm::actKvorSupportOpenExecute(TObject*) {
  TFrmKvorHelpdesk::ShowKvorHelpdeskWindow(GetSiteContext(), GetSiteAppForm());
}

void TSiteForm::actKvorHelpdeskNewRequestsExecute(TObject*) {
  TFrmKvorHelpdesk::ShowKvorHelpdeskNewRequest(GetSiteContext(), GetSiteAppForm());
}

void TSiteForm::actKvorHelpdeskMyRequirementsExecute(TObject*) {
  TFrmKvorHelpdesk::ShowKvorHelpdeskMyRequirements(GetSiteContext(), GetSiteAppForm());
}

void TSiteForm::actKvorHelpdeskSettingsExecute(TObject*) {
  TFrmKvorHelpdesk::ShowKvorHelpdeskSettings(GetSiteContext(), GetSiteAppForm());
}

void TSiteForm::actKvorHelpdeskSendTechInfoExecute(TObject*) {
  TZvCustomerPortalSendWizardData data;
  data.ErrorMode = false;
  data.SystemInfoData.RunEnv = GetRunEnvironment();
  // The wizard runs on a clone of the site's context made for modal forms, not on the context
  // itself.
  CFxCustomerPortalSendWizard::Execute(GetSiteAppForm(), ZvCloneContextForModalForm(GetSiteContext()), data);
}

// ---------------------------------------------------------------------------
// View switches

void TSiteForm::miShowMultiGridInfoPanelsClick(TObject*) {
  TMenuItem* item = MenuItemByName(u"miShowMultiGridInfoPanels");
  if (!item) return;
  // The check mark is the state of the switch: it is flipped first and its new value is then
  // applied to the panels.
  item->SetChecked(!item->Checked());
  ApplyMultiGridInfoPanels(item->Checked());
}

void TSiteForm::miViewFastSearchClick(TObject*) {
  TMenuItem* item = MenuItemByName(u"miViewFastSearch");
  if (!item) return;
  item->SetChecked(!item->Checked());
  // Without a fast search object only the check mark changes.
  if (fFastSearch) fFastSearch->SwitchVisual(item->Checked());
}

// ---------------------------------------------------------------------------
// Function bar

void TSiteForm::BuildUserAction() {
  if (!fRunAfterController) return;
  fRunAfterController->LoadPoints(asUserAction);
  // LoadPoints has to run first, as this entry is what it fills; the null check covers a type for
  // which nothing was loaded. The first point is used below for the caption and hint, which is why
  // an empty list must leave here.
  const auto& loaded = fRunAfterController->Types()[asUserAction];
  if (!loaded || loaded->Points().empty()) return;
  const auto& points = loaded->Points();
  fUserAction = new TZvMultiAction(this);
  fUserAction->SetName(u"UserAction");
  fUserAction->SetCaption(points.front()->Caption());
  fUserAction->SetHint(points.front()->Hint());
  fUserAction->SetCategory(GetUserActionCategory());
  fUserAction->SetActionList(aclFunc);
  fUserAction->SetShortCut(TextToShortCut(u"Alt+Q"));
  // Items are added in the order of the points because the chosen item's index is passed on as the
  // action ID. Choosing the third caption calls RunTypeAction with 2, so sorting or skipping items
  // would run the wrong point.
  for (const auto& point : points) fUserAction->Items()->Add(point->Caption());
  // The business object is asked for when the item is run, not when the action is built, so the
  // function works on the object current at that moment. The form owns the action, which keeps the
  // captured pointer valid.
  fUserAction->OnExecuteItem = [this](TObject*, int AIndex) {
    RunTypeAction(asUserAction, GetUserActionObject(), AIndex);
  };
}

void TSiteForm::RunTypeAction(TZvAspAction AAction, const IRef<IZvBusinessObject>& AObject, int32_t AActionID) {
  // With no object to work on the user gets a message and nothing is run or created.
  if (!AObject) {
    ShowSiteMessage(SZvSiteInfoCaption, SZvNoUserFunction, 3, false);
    return;
  }
  // The controller is created on first need, so this works even where BuildUserAction found none.
  if (!fRunAfterController) fRunAfterController = std::make_unique<TZvRunAfterController>(this, nullptr);
  // The wait window's break has to be undone exactly once, whether RunType returns or throws. The
  // catch block does it for the failing path and passes the exception on unchanged.
  ZvWaitWinBreak();
  try {
    fRunAfterController->RunType(AAction, AObject, AActionID);
  } catch (...) {
    ZvWaitWinUnBreak();
    throw;
  }
  ZvWaitWinUnBreak();
}

namespace {
// Returns null when the site, its container or a focused memo is missing. The control is taken
// from the container, not from this form's own ActiveControl.
TZvMemo* ActiveMemo(TSiteForm* AForm) {
  IRef<IZvSite> site = AForm->GetSite();
  IRef<IZvSiteContainer> container = site ? site->GetContainer() : nullptr;
  return container ? dynamic_cast<TZvMemo*>(container->GetActiveControl()) : nullptr;
}
}  // namespace

void TSiteForm::actPasteTimeStampUpdate(TObject*) {
  // Uses the same lookup as the execute handler, so the action is enabled only while there is a
  // memo to paste into.
  actPasteTimeStamp->SetEnabled(SupportsPasteTimeStamp() && ActiveMemo(this) != nullptr);
}

void TSiteForm::actPasteTimeStampExecute(TObject*) {
  TZvMemo* memo = ActiveMemo(this);
  if (!memo) return;
  // A bound memo's text reaches its field only while the record is edited:
  // a stamp shown over a browsed record was never stored, and the next key
  // reloaded the field over it. A field that takes no change takes no stamp.
  if (memo->IsBound()) {
    // The memo's text has to be loaded before the record goes into edit mode. If loading fails or
    // Edit refuses, nothing is pasted.
    if (!memo->MemoLoaded()) memo->LoadMemo();
    if (!memo->MemoLoaded() || !memo->DataLink()->Edit()) return;
  }
  UnicodeString login;
  if (IRef<IZvCompanyCache> company = GetCompanyCache())
    if (IRef<IZvSecurityUserNames> names = Supports<IZvSecurityUserNames>(company->GetSecurityManager()))
      login = names->GetUserLoginName(company->GetUserID());
  // As in the VCL, the first mm means the month and the second, coming right after hh, the
  // minutes. Without a security manager that gives names the login is empty and the stamp ends in
  // a space and a colon.
  memo->PasteText(Format(u"%s %s:", {FormatDateTime(u"dd.mm.yyyy, hh:mm", Now()), login}));
}

// This body ignores the flag its callers work out and passes only the site's caption, which is
// empty when there is no site. An existing _SiteName parameter is reused, not added a second time.
void TSiteForm::FillCreateMsgParams(TZvParameters* AParams, bool) {
  ZRL_ASSERT(AParams);
  AParams->GetOrCreateParam(dtString, u"_SiteName")->SetAsString(fSite ? fSite->GetCaption() : UnicodeString());
}

void TSiteForm::OpenMessageSite(TZvParameters* AParams) {
  auto request = MakeObj<TZvSelectionRequest>();
  request->SetParams(AParams);
  ZvShowSite(ZvCloneContextForModalForm(GetSiteContext()), dynamic_cast<TForm*>(GetSiteAppForm()),
             CLSID_ZvMessageSite, IRef<IZvSiteRequest>(request), this, ZvMsgCreateMessageAnswer, false,
             u"CreateMSG");
}

void TSiteForm::actCreateMsgExecute(TObject*) {
  // The right is checked before any parameter is built or the message site opened.
  CheckOperation(ZvCreateMsgOperation, ZRLGuid::Pack(CLSID_ZvMessageSite), this);
  TZvParameters params;
  FillCreateMsgParams(&params, !fClass->SupportCreateMsgLink());
  OpenMessageSite(&params);
}

void TSiteForm::actCreateMsgExecuteItem(TObject*, int AIndex) {
  // The menu's items are the same command as the action: the same right first.
  CheckOperation(ZvCreateMsgOperation, ZRLGuid::Pack(CLSID_ZvMessageSite), this);
  // Only the first two items are known: 0 passes false and 1 passes true to FillCreateMsgParams.
  // Any other index, such as -1, does nothing.
  if (AIndex != 0 && AIndex != 1) return;
  TZvParameters params;
  FillCreateMsgParams(&params, AIndex == 1);
  OpenMessageSite(&params);
}

void TSiteForm::actSkipGuideExecute(TObject*) {
  TZvPageControl* pages = fGuide ? fGuide->GetPageControl() : nullptr;
  // Moves forward and, as the second argument asks, only to pages with a visible tab. With a
  // single page there is nowhere to go.
  if (pages && pages->PageCount() > 1) pages->SelectNextPage(true, true);
}

void TSiteForm::actSkipGuideUpdate(TObject*) {
  TZvTabSheet* page = fGuide ? fGuide->GetPage() : nullptr;
  actSkipGuide->SetVisible(page && page->TabVisible());
}

// Gathers the helpers from two places: the classes named by FillWDRHelperClasses, then one helper
// for each definition stored for this business object. Without a usable business object class it
// returns at once and leaves the action as it was.
void TSiteForm::BuildWDRHelpers() {
  const TGUID bo = GetBusinessObjectCLSID();
  if (ZRLGuid::IsNullOrFull(bo)) return;
  TStringList classes;
  FillWDRHelperClasses(&classes);
  for (int i = 0; i < classes.Count(); ++i) {
    // A listed class that can't be created as an IZvWDRHelperInit is skipped without a message,
    // and the rest of the list still loads.
    IRef<IZvWDRHelperInit> helper = Supports<IZvWDRHelperInit>(ZvCreateClassObject(ZRLGuid::UnpackEx(classes.Strings(i))));
    if (!helper) continue;
    // The helper is initialised before it is asked below about its own definition, and it joins
    // the list only after passing that test.
    helper->InitHelper(this);
    // A helper that stands for one stored definition of its own is left out.
    if (IRef<IZvWDRHelper> face = Supports<IZvWDRHelper>(helper))
      if (!ZRLGuid::IsNull(ZRLGuid::UnpackEx(face->GetOwnDefinitionID())) && face->IsOwnDefinitionOnly()) continue;
    fWDRHelpers->Append(IRef<IInterface>(helper));
  }
  if (IRef<IZvObjectSpaceCommonServices> space = Supports<IZvObjectSpaceCommonServices>(GetBaseObjectSpace()))
    if (IRef<IZvWDRDefinitions> definitions = Supports<IZvWDRDefinitions>(space->CreateClassObject(CLSID_ZvWDRDefinitions))) {
      TStringList pairs;
      // Each line is a name=value pair; the two halves go to SetDefinition separately below.
      definitions->ListDefinitions(bo, &pairs);
      for (int i = 0; i < pairs.Count(); ++i) {
        IRef<IZvWDRHelperInit> helper = fWDRHelpers->Add(CLSID_ZvWDRDefinitionHelper);
        helper->InitHelper(this);
        helper->SetDefinition(pairs.Names(i), pairs.ValueFromIndex(i));
      }
    }
  // A choice makes sense only from two helpers up: with none or one the action is hidden and
  // disabled, with two it appears.
  const bool several = fWDRHelpers->GetCount() > 1;
  actWDRHelpers->SetVisible(several);
  actWDRHelpers->SetEnabled(several);
}

void TSiteForm::aclFuncExecute(TBasicAction* AAction, bool& AHandled) {
  // AHandled is passed along but never set, so logging an action does not keep it from running.
  if (auto* action = dynamic_cast<TContainedAction*>(AAction)) LogActionExecution(action, AHandled);
}

void TSiteForm::LogActionExecution(TContainedAction* AAction, bool&) {
  const TGUID site = GetSiteCLSID();
  auto* action = dynamic_cast<TZCLCustAction*>(AAction);
  // Only the root execution is logged; an action started from within another one adds no entry of
  // its own. Sites without a class ID and actions that are not TZCLCustAction are left out too.
  if (ZRLGuid::IsNull(site) || !action || !TActionExecuteDeep::IsRootExecute()) return;
  UnicodeString name = action->Name(), caption = action->Caption();
  if (auto* multi = dynamic_cast<TZCLCustMultiAction*>(action)) {
    const int index = multi->ExecuteItem_Index();
    const int count = multi->Items()->Count();
    // With three items, index 1 is logged together with its item, while -1 and 3 are not logged at
    // all. With no items, index 0 passes and is logged under the action's plain name.
    if (index < 0 || (count > 0 && index >= count)) return;
    if (index < count) {
      const UnicodeString item = multi->Items()->Strings(index);
      // For an action named UserAction and an item "Tisk" the log gets the name "UserAction_Tisk",
      // and a caption ending in " - Tisk".
      name += u"_" + item;
      caption += u" - " + item;
    }
  }
  IRef<IZvObjectSpaceCommonServices> space = Supports<IZvObjectSpaceCommonServices>(GetBaseObjectSpace());
  if (!space) return;
  if (IRef<IZvActionExecutionLog> log = Supports<IZvActionExecutionLog>(space->CreateClassObject(CLSID_ZvActionExecutionLog)))
    log->LogActionExecution(site, name, caption, action->ScriptPackageName());
}

void TSiteForm::aclFuncUpdate(TBasicAction* AAction, bool& AHandled) {
  if (AHandled) return;
  auto* action = dynamic_cast<TZCLCustAction*>(AAction);
  if (!action) return;
  // UpdateFuncAction starts from the current state and may change it. Only when it returns true is
  // the state applied and the update marked as handled; otherwise, as in the VCL, the action's own
  // update handler still gets its turn.
  bool enabled = action->Enabled();
  if (UpdateFuncAction(action, enabled)) {
    AHandled = true;
    action->SetEnabled(enabled);
  }
}

void TSiteForm::FormShortCut(TWMKey& Msg, bool& Handled) {
  ZRL_ASSERT(!Handled);
  // The result replaces Handled instead of being combined with it, which is why the assertion
  // above requires it to be false on entry.
  Handled = aclFunc->IsExtendedShortCut(Msg);
}

void TSiteForm::ApplyControlBoxTopOffset(int32_t AValue) {
  // Under a custom style nothing is changed, not even fControlBoxTopOffset.
  if (TStyleManager::IsCustomStyleActive()) return;
  TZvCustomPageControl* pages = GetSitePageControl();
  bool tabVisible = false;
  if (pages)
    for (int i = 0; i < pages->PageCount() && !tabVisible; ++i) tabVisible = pages->Pages(i)->TabVisible();
  // The default stores 0 but gives the function bar 0 only if some tab is visible, and otherwise
  // 3. So the stored offset and the bar's can differ here, while an explicit value goes to both
  // unchanged.
  if (AValue == ZvControlBoxTopOffsetDefault) {
    fControlBoxTopOffset = 0;
    if (pnFunc) pnFunc->SetTopOffset(tabVisible ? 0 : 3);
  } else {
    fControlBoxTopOffset = AValue;
    if (pnFunc) pnFunc->SetTopOffset(AValue);
  }
  if (tabVisible && pages) pages->SetStyle(tsTabs);
}

void TSiteForm::ExecuteCommand(const UnicodeString& ASiteCommand) {
  // Stored before the command runs, so code called by it can already read it and it remains set if
  // the command throws.
  fLastSiteCommand = ASiteCommand;
  DoExecuteCommand(ASiteCommand);
}

// Knows "OpenHelp" and "OpenShell", compared exactly, including case. Anything else is ignored
// without an error.
void TSiteForm::DoExecuteCommand(const UnicodeString& ASiteCommand) {
  if (ASiteCommand == u"OpenHelp") {
    Application()->HelpCommand(kHelpContextCommand, ActiveFormHelpContext());
  } else if (ASiteCommand == u"OpenShell") {
    // Two steps can fail: the application may lack the favourite links extension, or the extension
    // may not support opening a shell. In both cases nothing happens.
    if (IRef<IZvShellOpening> shell = Supports<IZvShellOpening>(ZvQueryExtension<IZvShellFavouriteLinks>(GetAppContext())))
      shell->OpenShell(0, GetSiteContext());
  }
}

// ---------------------------------------------------------------------------
// Handlers for concrete sites

void TSiteForm::GetBooleanText(TField* Sender, UnicodeString& Text, bool) { Text = ZvBoolToLanguage(Sender->AsBoolean()); }

// Counterpart of GetBooleanText: the typed text is read with the same localized words that the
// other method shows.
void TSiteForm::SetBooleanText(TField* Sender, const UnicodeString& Text) {
  ZRL_ASSERT(Sender);
  Sender->SetAsBoolean(ZvLanguageToBool(Text));
}

// In the VCL a memo field shows a placeholder in place of its content in grids; this handler
// returns the text itself. A null or other kind of field fails the assertion.
void TSiteForm::GetMemoText(TField* Sender, UnicodeString& Text, bool) {
  ZRL_ASSERT(dynamic_cast<TWideMemoField*>(Sender));
  Text = Sender->AsString();
}

UnicodeString TSiteForm::GetDataTextAsDocumentType(TObject*, const UnicodeString& ADataText) {
  // Takes the first two characters: "FV12" gives "FV". A shorter or empty text comes back as it
  // is.
  return ADataText.substr(0, 2);
}

void TSiteForm::DBNumEditUpDownChangingEx(TObject* Sender, bool& AllowChange, int16_t NewValue,
                                          TUpDownDirection Direction) {
  // The up-down control may always move; whether the value changes is decided by the field alone.
  AllowChange = true;
  auto* upDown = dynamic_cast<TUpDown*>(Sender);
  auto* edit = upDown ? dynamic_cast<TZvNumEdit*>(upDown->Associate()) : nullptr;
  if (!edit) return;
  TField* field = edit->Field();
  TDataSet* data = field ? field->DataSet() : nullptr;
  // The arrows never start an edit. On a record that is only browsed, a click leaves the field as
  // it is.
  if (!data || !(data->State() == dsEdit || data->State() == dsInsert || data->State() == dsSetKey)) return;
  if (edit->CanFocus()) edit->SetFocus();
  const int step = Direction == updUp ? 1 : Direction == updDown ? -1 : NewValue;
  // The limits are checked on the field's value, not the control's position. With Max 5, a click
  // up takes 4 to 5 and the next one, giving 6, leaves 5.
  const int next = field->AsInteger() + step;
  // A field that takes no change keeps its value instead of failing with
  // the data set's English refusal.
  if (next >= upDown->Min() && next <= upDown->Max() && field->CanModify()) field->SetAsInteger(next);
}

// Goes through the data sources the form owns. Two sources on one data set do no harm, as the same
// width is just set twice.
void TSiteForm::ResetQUnitDisplayWidth(int AWidth) {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* source = dynamic_cast<TDataSource*>(Components(i));
    if (!source || !source->DataSet()) continue;
    TDataSet* data = source->DataSet();
    for (int f = 0; f < data->Fields().Count(); ++f) {
      TField* field = data->Fields().Fields(f);
      // Both tests must hold: a QUnit field of size 5 gets the width, one of size 20 does not, and
      // upper or lower case in the name makes no difference.
      if (field->Size() <= 5 && UpperCase(field->FieldName()).find(u"UNIT") != UnicodeString::npos)
        field->SetDisplayWidth(AWidth);
    }
  }
}

// Entries must be packed class IDs, since BuildWDRHelpers unpacks each line and creates an object
// of that class.
void TSiteForm::FillWDRHelperClasses(TStrings* AList) { AList->Add(ZRLGuid::Pack(CLSID_ZvWDRDefaultHelper)); }

void TSiteForm::AfterLoadingProperties() { ZvSiteNarrowRowTypeColumns(pnSite); }

// ---------------------------------------------------------------------------
// The actions and handlers of the menus and tool buttons

void TSiteForm::BuildCommandComponents() {
  auto action = [this](TZvActionList* AList, const char16_t* AName, const char16_t* ACategory,
                       const UnicodeString& ACaption, const UnicodeString& AHint, std::function<void(TObject*)> AExecute,
                       TMenuItem* AItem) {
    // The form owns the action and frees it, so the raw pointers kept in the members need no
    // delete.
    auto* a = new TZvAction(this);
    a->SetName(AName);
    a->SetCategory(ACategory);
    a->SetCaption(ACaption);
    a->SetHint(AHint);
    a->SetActionList(AList);
    a->OnExecute = std::move(AExecute);
    // As in the VCL, linking the item copies the action's caption and hint to it, so anything the
    // item should show differently has to be set after this call.
    if (AItem) AItem->SetAction(a);
    return a;
  };
  actHelpContext = action(aclSite, u"actHelpContext", u"Help", u"Okamžitá nápověda     F1", u"F1 - Okamžitá nápověda",
                          [this](TObject* S) { actHelpContextExecute(S); }, miContextualHelp);
  // The action's caption carries "F1" as part of its text; the menu item gets a caption without
  // it. Set before the link, this would be overwritten.
  miContextualHelp->SetCaption(u"Okamžitá nápověda");
  miContextualHelp->SetHint(u"Okamžitá nápověda (F1)");
  actHelpAssistant = action(aclSite, u"actHelpAssistant", u"Help", u"Pomocník", u"Pomocník k aktuálním ovládacím prvkům.",
                            [this](TObject* S) { actHelpAssistantExecute(S); }, miHelpAssistant);
  actHelpIndex = action(aclSite, u"actHelpIndex", u"Help", u"Hlavní index", u"Hlavní index nápovědy",
                        [this](TObject* S) { actHelpIndexExecute(S); }, miHelpIndex);
  actHelpNews = action(aclSite, u"actHelpNews", u"Help", u"Novinky této verze", u"",
                       [this](TObject* S) { actHelpNewsExecute(S); }, miNews);
  actHelpShowHideInspector =
      action(aclSite, u"actHelpShowHideInspector", u"Help", u"Zobrazit/Potlačit okno inspektoru", u"",
             [this](TObject* S) { actHelpShowHideInspectorExecute(S); }, miHelpShowHideInspector);
  // This action, like actCreateMsg, the menu items, the tool buttons and the status bar, is used
  // here without being created, so all of them must exist before this method is called.
  actHelpConnectToDebuger->SetCategory(u"Help");
  miHelpAbout->OnClick = [this](TObject* S) { miHelpAboutClick(S); };
  miShowScripting->OnClick = [this](TObject* S) { miShowScriptingClick(S); };
  miShowMultiGridInfoPanels->OnClick = [this](TObject* S) { miShowMultiGridInfoPanelsClick(S); };
  miViewFastSearch->OnClick = [this](TObject* S) { miViewFastSearchClick(S); };
  actKvorSupportOpen = action(aclSite, u"actKvorSupportOpen", u"KvorHelpdesk", u"Otevřít &KVOR Support v prohlížeči", u"",
                              [this](TObject* S) { actKvorSupportOpenExecute(S); }, miKvorSupportOpen);
  actKvorHelpdeskNewRequests =
      action(aclSite, u"actKvorHelpdeskNewRequests", u"KvorHelpdesk", u"Zadat nový požadavek", u"",
             [this](TObject* S) { actKvorHelpdeskNewRequestsExecute(S); }, miKvorHelpdeskNewRequests);
  actKvorHelpdeskMyRequirements =
      action(aclSite, u"actKvorHelpdeskMyRequirements", u"KvorHelpdesk", u"Přehled zadaných požadavků", u"",
             [this](TObject* S) { actKvorHelpdeskMyRequirementsExecute(S); }, miKvorHelpdeskMyRequirements);
  actKvorHelpdeskSendTechInfo =
      action(aclSite, u"actKvorHelpdeskSendTechInfo", u"KvorHelpdesk", u"Odeslat výrobci informace o instalaci", u"",
             [this](TObject* S) { actKvorHelpdeskSendTechInfoExecute(S); }, miKvorHelpdeskSendTechInfo);
  actKvorHelpdeskSettings =
      action(aclSite, u"actKvorHelpdeskSettings", u"KvorHelpdesk", u"Nastavení přihlašovacích údajů", u"",
             [this](TObject* S) { actKvorHelpdeskSettingsExecute(S); }, miKvorHelpdeskSettings);
  // The tool buttons run the actions of their names.
  tbContextualhelp->SetAction(actHelpContext);
  // Set after SetAction for the same reason as the menu item's hint above: linking puts the
  // action's own hint on the button.
  tbContextualhelp->SetHint(u"Okamžitá nápověda (F1)");
  tbHelpAssistant->SetAction(actHelpAssistant);
  tbHelpIndex->SetAction(actHelpIndex);
  tbHelpNews->SetAction(actHelpNews);
  actCreateMsg->OnExecute = [this](TObject* S) { actCreateMsgExecute(S); };
  sbarSite->OnResize = [this](TObject* S) { sbarSiteResize(S); };
}
