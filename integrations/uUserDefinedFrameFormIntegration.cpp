/*
 * Lets a site form host user-designed frames in places that a menu item switches on and off. Each
 * Add overload has a docking part build a dock around a control; AddDock then joins menu item and
 * dock in an integration item, lists it and returns the control the frame goes into. A click on
 * the menu item afterwards drives its dock directly. Saving, loading and resetting settings go
 * through EachItem, which finds the form's menu item by name and hands it to the item. The frame
 * controller must be set before Add, the integration context before the settings calls.
 */
#include "uUserDefinedFrameFormIntegration.h"

#include <algorithm>

#include "iDPIScaling.h"
#include "iObjectSpaces.h"
#include "iZCLFunc.h"
#include "uCtlFunc.h"
#include "uLogs.h"
#include "uSimpleIOC.h"

using TIntegration = TZvUserDefinedFrameFormIntegration;

namespace {

// The unit's own registry of exchangeable parts; made at first use and
// kept for the process (no static destructor runs after the units end).
IZvSimpleIOC& UnitServices() {
  static IZvSimpleIOC* services = [] {
    auto ioc = MakeObj<TZvSimpleIOC>();
    ioc->RegisterType(u"IntegrationItem", [] { return IRef<IInterface>(MakeObj<TIntegration::TZvIntegrationItem>()); });
    ioc->RegisterType(u"Docking", [] { return IRef<IInterface>(MakeObj<TIntegration::TZvDocking>()); });
    IZvSimpleIOC* p = ioc.get();
    // This extra reference is what keeps the registry alive: the local smart pointer drops its own
    // when the lambda returns.
    p->_AddRef();
    return p;
  }();
  return *services;
}

// Makes a part by its registered name and asks it for the interface I. A part that lacks the
// interface raises an exception here, so callers use the result without a null check.
template <class I>
IRef<I> NewPart(const char16_t* AName) {
  IRef<I> part = Supports<I>(UnitServices().New(AName));
  if (!part) throw EIntfCastError(u"Interface not supported");
  return part;
}

// The cast also yields null for a null control, so a dock without its control ends in the same
// exception as a control without the interface.
IRef<IZvWinControl> AsWinControl(TWinControl* AControl) {
  IRef<IZvWinControl> r(dynamic_cast<IZvWinControl*>(AControl));
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// The integration

TIntegration::TZvUserDefinedFrameFormIntegration() = default;

// Common end of the Add overloads. The order matters: SetMandatory works on both the menu item and
// the dock, so these must be set first. The frame controller is copied into the item here, so one
// set on the integration later does not reach items already added.
IRef<IZvWinControl> TIntegration::AddDock(TMenuItem* AShowMenuItem, const IRef<IZvDock>& ADock, bool AMandatory) {
  IRef<IZvIntegrationItem> item = NewPart<IZvIntegrationItem>(u"IntegrationItem");
  if (auto injection = Supports<IZvFrameControllerInjection>(item)) injection->SetFrameController(fRootFrameController);
  item->SetShowMenuItem(AShowMenuItem);
  item->SetDock(ADock);
  item->SetMandatory(AMandatory);
  fItems.push_back(item);
  return item->GetDock()->GetFramePlacement();
}

// The static type of the second argument picks the kind of dock: a TWinControl is treated as a
// grid whose parent gets split, a tab sheet or panel is used as it is. A panel passed through a
// TWinControl pointer would therefore be split like a grid. The menu item's name goes along
// because the in-place dock builds its settings key from it.
IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TWinControl* AControl) {
  return AddDock(AShowMenuItem, NewPart<IZvDocking>(u"Docking")->CreateDock(AControl, AShowMenuItem->Name()), false);
}

IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TZvTabSheet* ATabSheet) {
  return Add(AShowMenuItem, ATabSheet, false);
}

IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TZvTabSheet* ATabSheet, bool AMandatory) {
  return AddDock(AShowMenuItem, NewPart<IZvDocking>(u"Docking")->CreateDock(ATabSheet, AShowMenuItem->Name()),
                 AMandatory);
}

IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TZvPanel* APanel) {
  return Add(AShowMenuItem, APanel, false);
}

IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TZvPanel* APanel, bool AMandatory) {
  return AddDock(AShowMenuItem, NewPart<IZvDocking>(u"Docking")->CreateDock(APanel, AShowMenuItem->Name()),
                 AMandatory);
}

// Runs one step for each item whose menu item the context can find by name. The step gets that
// found item, which need not be the object the integration item stored, so checked and visible
// states are read from the form's own menu. A name without a match is logged and the loop goes on.
void TIntegration::EachItem(const char* AOperation,
                            const std::function<void(IZvIntegrationItem&, TMenuItem&)>& AStep) {
  ZRL_ASSERT_MSG(fIntegrationContext, u"uUserDefinedFrameFormIntegration: no integration context");
  for (auto& item : fItems) {
    UnicodeString name = item->GetShowMenuItem()->Name();
    TMenuItem* real = fIntegrationContext->MenuItemByName(name);
    if (!real) {
      CFxLog::Log(ZvLogByName(u"UserDefinedFrames"), llDebug, u"%s: no menu item \"%s\", item skipped",
                  {UnicodeString(U16(AOperation)), name});
      continue;
    }
    AStep(*item, *real);
  }
}

void TIntegration::SavingProperties(TZvParameters* AParams) {
  EachItem("SavingProperties", [&](IZvIntegrationItem& I, TMenuItem& M) { I.SavingProperties(AParams, &M); });
}

void TIntegration::LoadingProperties(TZvParameters* AParams) {
  EachItem("LoadingProperties", [&](IZvIntegrationItem& I, TMenuItem& M) { I.LoadingProperties(AParams, &M); });
}

void TIntegration::SetDefaultProperties() {
  EachItem("SetDefaultProperties", [&](IZvIntegrationItem& I, TMenuItem& M) { I.SetDefaultProperties(&M); });
}

// ---------------------------------------------------------------------------
// The item

TIntegration::TZvIntegrationItem::~TZvIntegrationItem() = default;

// Must run while the item is being set up, before SetMandatory, which uses the stored pointer
// unchecked.
void TIntegration::TZvIntegrationItem::SetShowMenuItem(TMenuItem* AShowMenuItem) {
  fShowMenuItem = AShowMenuItem;
  if (fShowMenuItem)
    fShowMenuItem->OnClick = TZvNotifyEvent::Bind<TZvIntegrationItem, &TZvIntegrationItem::ShowMenuItemClick>(this);
}

void TIntegration::TZvIntegrationItem::ShowMenuItemClick(TObject* Sender) {
  auto* menu = dynamic_cast<TMenuItem*>(Sender);
  if (!menu) throw EInvalidCast(u"Invalid class typecast");
  menu->SetChecked(!menu->Checked());
  fDock->SetVisible(menu->Checked());
  // Runs only on switching on, and after the dock has become visible; switching off leaves the
  // controller alone.
  if (fRootFrameController && menu->Checked()) fRootFrameController->FormShow();
}

// A mandatory item shows its dock at once and hides the menu item, which leaves the user no way to
// switch it off. Clearing the flag brings back only the menu item; the dock keeps its present
// visibility.
void TIntegration::TZvIntegrationItem::SetMandatory(bool AValue) {
  fMandatory = AValue;
  if (AValue) {
    fShowMenuItem->SetVisible(false);
    fDock->SetVisible(true);
  } else {
    fShowMenuItem->SetVisible(true);
  }
}

void TIntegration::TZvIntegrationItem::SavingProperties(TZvParameters* AParams, TMenuItem* ARealMenu) {
  // A hidden menu item, as a mandatory one has, writes neither its Boolean nor the dock's
  // settings.
  if (!ARealMenu->Visible()) return;
  AParams->NewFromDataType(dtBoolean, fShowMenuItem->Name())->SetAsBoolean(ARealMenu->Checked());
  fDock->SavingProperties(AParams);
}

void TIntegration::TZvIntegrationItem::LoadingProperties(TZvParameters* AParams, TMenuItem* ARealMenu) {
  if (!ARealMenu->Visible()) return;
  // The key matches the one used in saving, since the real menu item was looked up by the stored
  // item's name.
  ARealMenu->SetChecked(AParams->ParamAsBoolean(ARealMenu->Name(), false));
  // Setting the check mark by code is not relied on to run the click handler, so the dock is
  // switched here explicitly.
  fDock->SetVisible(ARealMenu->Checked());
  fDock->LoadingProperties(AParams);
}

void TIntegration::TZvIntegrationItem::SetDefaultProperties(TMenuItem* ARealMenu) {
  // A mandatory dock must stay visible, so the reset passes it by, even if its real menu item is
  // visible.
  if (fMandatory || !ARealMenu->Visible()) return;
  fDock->SetVisible(false);
  ARealMenu->SetChecked(false);
}

// ---------------------------------------------------------------------------
// The docking

IRef<IZvDock> TIntegration::TZvDocking::CreateDock(TWinControl* AGrid, const UnicodeString& AMenuItemName) {
  TWinControl* parent = AGrid->Parent();
  ZRL_ASSERT_MSG(parent, u"uUserDefinedFrameFormIntegration: the grid has no parent");
  // Position and tab order are read now because the grid is about to move to another parent, and
  // the row panel needs the old values.
  int gridTop = AGrid->Top();
  int gridTabOrder = AGrid->TabOrder();
  TComponent* owner = parent->Owner();

  auto* gridPanel = new TZvPanel(owner);
  gridPanel->SetName(SZvUserFormGridPanelPrefix + AGrid->Name());
  gridPanel->SetCaption(u"");
  gridPanel->SetBevelInner(bvNone);
  gridPanel->SetBevelOuter(bvNone);
  gridPanel->SetAlign(alClient);

  // Measured before anything moves.
  int heights = 0;
  // Adds up the direct children, then swaps the grid's own height for Scale(100). With children of
  // 30, 400 (the grid) and 25, the minimum is 455 - 400 + Scale(100), that is 55 + Scale(100).
  // Controls lying side by side each count in full.
  for (int i = 0; i < parent->ControlCount(); ++i) heights += parent->Controls(i)->Height();
  int minHeight = heights - AGrid->Height() + CFxDPIScaling::Scale(100);

  std::vector<TWinControl*> windowed;
  // Moving the windowed controls in tab order lets them join the new panel in that same order. The
  // list can also hold deeper descendants, hence the test for direct children: without it nested
  // controls would be torn out of their containers.
  parent->GetTabOrderList(windowed);
  for (TWinControl* c : windowed)
    if (c->Parent() == parent) c->SetParent(gridPanel);
  while (parent->ControlCount() > 0) parent->Controls(parent->ControlCount() - 1)->SetParent(gridPanel);
  // Only now may the panel join the parent: earlier, the loop above would have met it among the
  // children and tried to move it into itself.
  gridPanel->SetParent(parent);

  auto* splitter = new TZvSplitter(owner);
  splitter->SetAlign(alBottom);
  splitter->SetCursor(crVSplit);

  auto* rowPanel = new TZvPanel(owner);
  rowPanel->SetName(SZvUserFormRowPanelPrefix + AGrid->Name());
  rowPanel->SetCaption(u"");
  rowPanel->SetBevelInner(bvNone);
  rowPanel->SetBevelOuter(bvNone);
  rowPanel->SetAlign(alBottom);
  // The starting height is a third of the parent, so 900 gives 300; loading the settings replaces
  // it.
  rowPanel->SetHeight(parent->Height() / 3);
  rowPanel->SetTop(gridTop);
  rowPanel->SetParent(parent);
  rowPanel->SetTabOrder(gridTabOrder + 1);

  // Both controls are aligned to the bottom, where Top decides their order. One pixel less puts
  // the splitter above the row panel, between it and the grid panel.
  splitter->SetTop(rowPanel->Top() - 1);
  splitter->SetParent(parent);
  return TZvInPlaceDock::New(splitter, gridPanel, minHeight, rowPanel, AMenuItemName);
}

// The tab starts hidden and appears once the dock is made visible, by the menu item, by loaded
// settings or by the mandatory flag.
IRef<IZvDock> TIntegration::TZvDocking::CreateDock(TZvTabSheet* ATabSheet, const UnicodeString&) {
  ATabSheet->SetTabVisible(false);
  return TZvTabbedDock::New(ATabSheet);
}

IRef<IZvDock> TIntegration::TZvDocking::CreateDock(TZvPanel* APanel, const UnicodeString&) {
  return TZvPanelDock::New(APanel);
}

// ---------------------------------------------------------------------------
// The in-place dock

IRef<IZvDock> TIntegration::TZvInPlaceDock::New(TZvSplitter* ARowsSplitter, TZvPanel* AGridPanel,
                                                int AGridPanelMinHeight, TZvPanel* AUserDefinedRowFormPanel,
                                                const UnicodeString& AMenuItemName) {
  auto dock = MakeObj<TZvInPlaceDock>();
  dock->fRowsSplitter = ARowsSplitter;
  dock->fGridPanel = AGridPanel;
  dock->fGridPanelMinHeight = AGridPanelMinHeight;
  dock->fUserDefinedRowFormPanel = AUserDefinedRowFormPanel;
  dock->fMenuItemName = AMenuItemName;
  // The splitter belongs to the site form, which outlives the dock's use.
  TZvInPlaceDock* raw = dock.get();
  ARowsSplitter->OnCanResize = [raw](TObject* S, int& N, bool& A) { raw->SplitterCanResize(S, N, A); };
  return dock;
}

// Only ever withdraws consent: Accept is set to false or left as the caller passed it. NewSize is
// the row panel's height, so the first test asks whether row panel, splitter and minimum grid
// panel still fit the parent.
void TIntegration::TZvInPlaceDock::SplitterCanResize(TObject*, int& NewSize, bool& Accept) {
  TWinControl* parent = fGridPanel->Parent();
  if (parent && NewSize + fRowsSplitter->Height() + fGridPanelMinHeight > parent->Height()) Accept = false;
  if (NewSize < CFxDPIScaling::Scale(60)) Accept = false;
}

// Cuts a wanted height to what the parent can hold. With a client height of 600, a splitter of 5
// and a grid minimum of 200, a wanted 450 becomes 395, while 300 stays. The lower bound is applied
// last and so wins in a small parent, even at the cost of the grid's minimum.
int TIntegration::TZvInPlaceDock::LimitedHeight(int ANewHeight) const {
  TWinControl* parent = fUserDefinedRowFormPanel->Parent();
  int h = ANewHeight;
  if (parent && h + fRowsSplitter->Height() + fGridPanelMinHeight > parent->ClientHeight())
    h = parent->ClientHeight() - fRowsSplitter->Height() - fGridPanelMinHeight;
  return std::max(h, CFxDPIScaling::Scale(60));
}

IRef<IZvWinControl> TIntegration::TZvInPlaceDock::GetFramePlacement() { return AsWinControl(fUserDefinedRowFormPanel); }

void TIntegration::TZvInPlaceDock::SetVisible(bool AValue) {
  fUserDefinedRowFormPanel->SetVisible(AValue);
  fRowsSplitter->SetVisible(AValue);
}

void TIntegration::TZvInPlaceDock::SavingProperties(TZvParameters* AParams) {
  AParams->NewFromDataType(dtInteger, fMenuItemName + SZvUserFormHeightKey)
      ->SetAsInteger(fUserDefinedRowFormPanel->Height());
}

void TIntegration::TZvInPlaceDock::LoadingProperties(TZvParameters* AParams) {
  // The saved height may come from a larger window, so it passes through LimitedHeight before use.
  int h = AParams->ParamAsInteger(fMenuItemName + SZvUserFormHeightKey, ZvUserFormDefaultHeight);
  fUserDefinedRowFormPanel->SetHeight(LimitedHeight(h));
  // The splitter stays just above the panel.
  if (fRowsSplitter->Top() + fRowsSplitter->Height() >= fUserDefinedRowFormPanel->Top())
    fRowsSplitter->SetTop(fUserDefinedRowFormPanel->Top() - fRowsSplitter->Height() - 1);
}

// ---------------------------------------------------------------------------
// The tabbed and the panel dock

IRef<IZvDock> TIntegration::TZvTabbedDock::New(TZvTabSheet* AtabSiteUserFormX) {
  auto dock = MakeObj<TZvTabbedDock>();
  dock->ftabSiteUserFormX = AtabSiteUserFormX;
  return dock;
}

IRef<IZvWinControl> TIntegration::TZvTabbedDock::GetFramePlacement() { return AsWinControl(ftabSiteUserFormX); }

// With exactly two pages the other tab follows this one, so a lone ordinary page shows no tab
// strip entry. When this tab has index 0 the other is page 1, otherwise page 0. With any other
// page count only this tab changes.
void TIntegration::TZvTabbedDock::SetVisible(bool AValue) {
  ftabSiteUserFormX->SetTabVisible(AValue);
  TZvPageControl* pc = ftabSiteUserFormX->PageControl();
  if (!pc || pc->PageCount() != 2) return;
  TZvTabSheet* other = pc->Pages(ftabSiteUserFormX->PageIndex() == 0 ? 1 : 0);
  other->SetVisible(true);
  other->SetTabVisible(ftabSiteUserFormX->TabVisible());
  // With both tabs hidden, the ordinary page must be the active one, or the user could be left on
  // the user-defined page with no tab to leave it by.
  if (!other->TabVisible()) pc->ShowPage(other);
}

IRef<IZvDock> TIntegration::TZvPanelDock::New(TZvPanel* APanel) {
  auto dock = MakeObj<TZvPanelDock>();
  dock->fPanel = APanel;
  return dock;
}

IRef<IZvWinControl> TIntegration::TZvPanelDock::GetFramePlacement() { return AsWinControl(fPanel); }

// ---------------------------------------------------------------------------
// The "For&muláře" tab beside a site's detail panel

IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TZvPanel* ADetailPanel, TForm* AOwner,
                                      IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                      const IRef<IZvFrameController>& AFrameController) {
  return Add(AShowMenuItem, ADetailPanel, AOwner, AKvorStyleManagerACe, AFrameController, false);
}

IRef<IZvWinControl> TIntegration::Add(TMenuItem* AShowMenuItem, TZvPanel* ADetailPanel, TForm* AOwner,
                                      IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                      const IRef<IZvFrameController>& AFrameController, bool AMandatory) {
  return AddDock(AShowMenuItem,
                 NewPart<IZvDocking>(u"Docking")
                     ->DoCreateUserDefinedFormTab(ADetailPanel, AOwner, AKvorStyleManagerACe, AFrameController),
                 AMandatory);
}

// Adds the forms tab to a page control already inside the detail panel, or builds one around the
// panel first. In the built case the page control ends up with two pages, which is the case where
// TZvTabbedDock shows and hides both tabs together.
IRef<IZvDock> TIntegration::TZvDocking::DoCreateUserDefinedFormTab(TZvPanel* ADetailPanel, TForm* AOwner,
                                                                   IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                                                   const IRef<IZvFrameController>& AFrameController) {
  auto* pc = dynamic_cast<TZvPageControl*>(ZvFindChildControlByClass(ADetailPanel, u"TZvPageControl"));
  if (!pc) {
    auto* panel = new TZvPanel(AOwner);
    panel->SetName(u"pnSiteDetailPanelX");
    panel->SetCaption(u"");
    panel->SetAlign(alClient);
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvLowered);
    panel->SetParent(AOwner);
    pc = new TZvPageControl(panel);
    pc->SetName(u"pnSiteDetailPageControlX");
    pc->SetFrameController(AFrameController->New(pc->Name()));
    pc->SetAlign(alClient);
    pc->SetParent(panel);
    auto* sheet = new TZvTabSheet(pc);
    sheet->SetName(u"tabSiteDetailX");
    sheet->SetCaption(SZvUserFormMainTabCaption);
    sheet->SetPageControl(pc);
    // The former parent must be read before the detail panel moves into the sheet; the new outer
    // panel then takes the vacated place, so the form's layout around it holds.
    TWinControl* formerParent = ADetailPanel->Parent();
    ADetailPanel->SetParent(sheet);
    panel->SetParent(formerParent);
    // If the detail panel sat on a tab sheet, the new sheet takes over that sheet's controller
    // instead of getting a new one beneath the page control's.
    if (auto* formerSheet = dynamic_cast<TZvTabSheet*>(formerParent))
      sheet->SetFrameController(formerSheet->GetFrameController());
    else
      sheet->SetFrameController(pc->GetFrameController()->New(sheet->Name()));
  }
  auto* tab = new TZvTabSheet(pc);
  tab->SetName(u"tabSiteUserFormX");
  tab->SetCaption(SZvUserFormTabCaption);
  tab->SetPageControl(pc);
  // A page control that was already there may have no controller of its own; the caller's then
  // serves as parent for the new tab's.
  IRef<IZvFrameController> parentController = pc->GetFrameController() ? pc->GetFrameController() : AFrameController;
  tab->SetFrameController(parentController->New(tab->Name()));
  CFxTheme::UpdateTabsCaption(AKvorStyleManagerACe, pc);
  return TZvTabbedDock::New(tab);
}

// ---------------------------------------------------------------------------
// The conditions of user-defined forms

void TIntegration::CreateOrUpdateUserDefinedFormConditions(const TGUID& ABOClassID, const IRef<IZvContext>& AContext,
                                                           TCustomForm* ASiteAppForm) {
  if (ABOClassID.IsEmpty()) return;
  if (!ZvCheckCanSaveGlobalDef(AContext, dynamic_cast<TForm*>(ASiteAppForm), false)) return;
  // The two checks above end quietly, but from here on a missing interface is an error and raises
  // an exception.
  IRef<IZvObjectSpace> space = Supports<IZvObjectSpace>(AContext->GetObjectSpace());
  if (!space) throw EIntfCastError(u"Interface not supported");
  IRef<IZvUserDefinedFormConditions> conditions =
      Supports<IZvUserDefinedFormConditions>(space->GetBusinessClass(CLSID_ZvUserDefinedFormConditions));
  if (!conditions) throw EIntfCastError(u"Interface not supported");
  conditions->CreateOrUpdateUserDefinedFormConditions(ABOClassID);
}
