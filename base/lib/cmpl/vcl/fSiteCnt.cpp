/*
 * Lends a window's menu and panels to a site through a container. InitSite creates the container
 * and gives it to the site; linking calls back through AfterLink to LinkContainer, which loads the
 * stored window settings, and unlinking runs through BeforeUnlink to UnlinkContainer, which saves
 * them and closes the window. Form and container hold plain pointers to each other, and the form's
 * is cleared on unlinking, so FormShow and ReleaseContainer test fContainer again after calls that
 * may close the site. Keys reach the site only while Forwarding holds.
 */
#include "fSiteCnt.h"

#include "Menus.h"
#include "WinApi.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "uCtlFunc.h"
#include "uError.h"
#include "uParams.h"
#include "uZvContainers.h"
#include "uZvMainMenu.h"
#include "uZvPanel.h"

// ---------------------------------------------------------------------------
// TZvFormSiteContainer

TZvFormSiteContainer::TZvFormSiteContainer(TSiteContainerForm* AForm)
    : fForm(AForm),
      fMenu(new TZvMenuContainerPin(AForm->mnuMenu)),
      fPanel(new TZvControlContainerPin(AForm->pnPanel)),
      fStatusbar(new TZvControlContainerPin(AForm->pnStatusbar)) {
  TZvContainerPinList pins(false);
  pins.Add(fMenu);
  pins.Add(fPanel);
  pins.Add(fStatusbar);
  SetPins(&pins);
  while (pins.Count() > 0) pins.Release(pins.Pins(0));
}

// The site goes while this class's own unlinking still runs.
TZvFormSiteContainer::~TZvFormSiteContainer() {
  try {
    SetSite(nullptr);
  } catch (...) {
  }
}

void TZvFormSiteContainer::EnumComponent(int AType, TComponent* AComponent) {
  switch (AType) {
    case 0: fMenu->SetMenu(dynamic_cast<TMenu*>(AComponent)); break;
    case 1: fPanel->SetControl(dynamic_cast<TControl*>(AComponent)); break;
    case 2: fStatusbar->SetControl(dynamic_cast<TControl*>(AComponent)); break;
    default: break;
  }
}

void TZvFormSiteContainer::AfterLink() {
  TZvCustomSiteContainer::AfterLink();
  fForm->LinkContainer(this);
}

void TZvFormSiteContainer::BeforeUnlink() {
  TZvCustomSiteContainer::BeforeUnlink();
  // The form is told while the site is still linked, because SaveProperties reads the site's class
  // and company cache through the container.
  fForm->UnlinkContainer();
}

void TZvFormSiteContainer::VisibleChanged() {
  TControl* bar = fStatusbar->Control();
  // The panel takes the height of the site's bar, so a bar 22 high makes it 22; a hidden container
  // or one without a bar makes it 0.
  fForm->pnStatusbar->SetHeight(fVisible && bar ? bar->Height() : 0);
}

TWinControl* TZvFormSiteContainer::GetFocusedControl() { return fForm->ActiveControl(); }

TControl* TZvFormSiteContainer::FindControl(const UnicodeString& AName, const std::type_info* AClass) {
  return ZvFindChildControl(fForm, AName, AClass ? ClassNameOf(*AClass) : UnicodeString());
}

TMenuItem* TZvFormSiteContainer::MenuItemByName(const UnicodeString& AName) {
  // A hidden container's site menu is not merged: its own items first.
  if (!fVisible && fMenu->Menu())
    if (TMenuItem* item = ZvMenuItemByName(AName, fMenu->Menu()->Items())) return item;
  return ZvMenuItemByName(AName, fForm->mnuMenu->Items());
}

void TZvFormSiteContainer::PostNotify(int ACode) {
  // Posted, not sent: the window closes from the message loop, after the code that asked for it
  // has returned.
  PostMessageW(fForm->Handle(), ZvMsgSiteContainerNotify, static_cast<WPARAM>(ACode), 0);
}

void TZvFormSiteContainer::UpdateContainer() {
  if (fSite) fForm->SetHelpContext(fSite->GetHelpContext());
}

void TZvFormSiteContainer::Freeze(const UnicodeString&, const TZvNotifyEvent&) {
  // A second freeze would save the already disabled state as the one to restore: true is saved
  // first, then false, and UnFreeze would leave the panels disabled.
  if (fFrozen) throw ZvError(ZvErrSiteContainerAlreadyFrozen, SZvSiteContainerAlreadyFrozen, esSerious);
  fFrozen = true;
  // The windows here are never docked into a dock site of their own.
  fPanelHostControlEnabled = fForm->pnPanel->Enabled();
  fForm->pnPanel->SetEnabled(false);
  fStatusbarHostControlEnabled = fForm->pnStatusbar->Enabled();
  fForm->pnStatusbar->SetEnabled(false);
}

void TZvFormSiteContainer::UnFreeze() {
  fForm->pnPanel->SetEnabled(fPanelHostControlEnabled);
  fForm->pnStatusbar->SetEnabled(fStatusbarHostControlEnabled);
  fFrozen = false;
}

// ---------------------------------------------------------------------------
// TSiteContainerForm

TSiteContainerForm::TSiteContainerForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"SiteContainerForm");
  SetCaption(u"SiteContainerForm");
  // Lets the form's key handlers see keys before the focused control does, which the forwarding to
  // the site relies on.
  SetKeyPreview(true);
  mnuMenu = new TZvMainMenu(this);
  mnuMenu->SetName(u"mnuMenu");
  SetMenu(mnuMenu);
  pnPanel = new TZvPanel(this);
  pnPanel->SetName(u"pnPanel");
  pnPanel->SetCaption(u"");
  pnPanel->SetParent(this);
  pnPanel->SetAlign(alClient);
  pnStatusbar = new TZvPanel(this);
  pnStatusbar->SetName(u"pnStatusbar");
  pnStatusbar->SetCaption(u"");
  pnStatusbar->SetParent(this);
  pnStatusbar->SetAlign(alBottom);
  pnStatusbar->SetHeight(19);
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnHide = [this](TObject* Sender) { FormHide(Sender); };
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnKeyPress = [this](TObject* Sender, char16_t& Key) { FormKeyPress(Sender, Key); };
  OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
  OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { FormKeyUp(Sender, Key, Shift); };
  OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) { FormShortCut(Key, Shift, Handled); };
}

TSiteContainerForm::~TSiteContainerForm() { ReleaseContainer(); }

void TSiteContainerForm::ReleaseContainer() {
  if (!fContainer) return;
  try {
    ZvCloseSite(fContainer);
    // A site that refused lets go anyway: its controls must leave the
    // panels before they go with the window.
    if (fContainer) IRef<IZvSiteContainer>(fContainer)->SetSite(nullptr);
  } catch (...) {
    // A destructor has nowhere to report; the window goes regardless.
  }
}

void TSiteContainerForm::LinkContainer(TZvFormSiteContainer* AContainer) {
  // Stored first, since the key and the cache in LoadProperties are found through fContainer;
  // UnlinkContainer saves before it clears the pointer for the same reason.
  fContainer = AContainer;
  LoadProperties();
}

void TSiteContainerForm::UnlinkContainer() {
  SaveProperties();
  fContainer = nullptr;
  // Within FormCloseQuery the window is already being asked to close; a site unlinked at another
  // time takes its window with it.
  if (!fClosing) Close();
}

UnicodeString TSiteContainerForm::GetPropertiesKey() {
  // Without a COM site the identifier stays zero, so such sites share one key per section.
  // Sections keep the kinds of window apart: one site class has separate settings under
  // RollFormContainers and RollPopupContainers.
  TGUID clsid{};
  if (fContainer)
    if (IRef<IZvCOMObject> com = Supports<IZvCOMObject>(fContainer->GetSite())) clsid = com->GetCOMCLSID();
  return GetPropertiesSection() + u"\\" + ZRLGuid::Pack(clsid);
}

namespace {
IRef<IZvCompanyCache> CompanyCacheOf(TZvFormSiteContainer* AContainer) {
  if (!AContainer) return nullptr;
  IRef<IZvContextualObject> contextual = Supports<IZvContextualObject>(AContainer->GetSite());
  IRef<IZvContext> context = contextual ? contextual->GetContext() : nullptr;
  return context ? context->GetCompanyCache() : nullptr;
}
}  // namespace

void TSiteContainerForm::LoadProperties() {
  TZvParameters params;
  if (IRef<IZvCompanyCache> cache = CompanyCacheOf(fContainer)) cache->LoadProperties(GetPropertiesKey(), &params);
  // Runs even without a company cache, with empty parameters, so that descendants still get to set
  // their defaults.
  LoadingProperties(&params);
}

void TSiteContainerForm::SaveProperties() {
  TZvParameters params;
  SavingProperties(&params);
  if (IRef<IZvCompanyCache> cache = CompanyCacheOf(fContainer)) cache->SaveProperties(GetPropertiesKey(), &params);
}

IRef<IZvSiteContainer> TSiteContainerForm::CreateContainer() {
  return IRef<IZvSiteContainer>(MakeObj<TZvFormSiteContainer>(this));
}

void TSiteContainerForm::InitSite(const IRef<IZvSite>& ASite, const UnicodeString& ASiteCommand) {
  // Held: the unlinked site may drop the last other reference.
  if (fContainer) IRef<IZvSiteContainer>(fContainer)->SetSite(nullptr);
  IRef<IZvSiteContainer> container = CreateContainer();
  ASite->SetContainer(container);
  // FormShow hands the command over, so InitSite has to come before the window is shown.
  fSiteCommand = ASiteCommand;
}

bool TSiteContainerForm::Forwarding() { return fContainer && fContainer->GetSite() && !fContainer->GetFrozen(); }

void TSiteContainerForm::FormShow(TObject*) {
  if (!fContainer) return;
  fContainer->SetVisible(true);
  IRef<IZvSite> site = fContainer->GetSite();
  if (site) {
    site->ApplySiteCommand(fSiteCommand);
    site->OpenDone();
  }
  // Applying the command or finishing the opening may have closed the site and cleared fContainer.
  if (fContainer) fContainer->SetFocused(true);
}

void TSiteContainerForm::FormHide(TObject*) {
  if (!fContainer || fContainer->GetFrozen()) return;
  fContainer->SetFocused(false);
  fContainer->SetVisible(false);
}

void TSiteContainerForm::FormCloseQuery(TObject*, bool& CanClose) {
  if (fClosing) return;
  // Closing the site below unlinks it, and UnlinkContainer must not call Close again; the guard
  // object resets the flag on an exception too.
  fClosing = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{fClosing};
  if (!fContainer) return;
  CanClose = fContainer->CanCloseSiteNow();
  if (CanClose) ZvCloseSite(fContainer);
}

void TSiteContainerForm::FormKeyPress(TObject*, char16_t& Key) {
  if (!Forwarding()) return;
  if (IRef<IZvWindowEvents> events = Supports<IZvWindowEvents>(fContainer->GetSite())) events->KeyPress(Key);
}

void TSiteContainerForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (!Forwarding()) return;
  if (IRef<IZvWindowEvents> events = Supports<IZvWindowEvents>(fContainer->GetSite())) events->KeyDown(Key, Shift);
}

// Unlike the other key handlers this one also calls the main form's OnKeyUp, even when the
// container has no site; the test against this keeps the main window from calling itself without
// end.
void TSiteContainerForm::FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // The main form hears the key first.
  if (fContainer && !fContainer->GetFrozen())
    if (TCustomForm* main = Application()->MainForm(); main && main != this && main->OnKeyUp)
      main->OnKeyUp(Sender, Key, Shift);
  if (!Forwarding()) return;
  if (IRef<IZvWindowEvents> events = Supports<IZvWindowEvents>(fContainer->GetSite())) events->KeyUp(Key, Shift);
}

void TSiteContainerForm::FormShortCut(uint16_t Key, TShiftState Shift, bool& Handled) {
  if (!Forwarding()) return;
  IRef<IZvWindowEvents> events = Supports<IZvWindowEvents>(fContainer->GetSite());
  if (!events) return;
  // The shortcut arrives as key and shift state, but the site expects a key message. Only Alt, the
  // bit of value 2, is carried over: Shift 6 (Alt and Ctrl) sets the flag, 4 (Ctrl alone) gives 0.
  TWMKey message{};
  message.Msg = WM_KEYDOWN;
  message.CharCode = Key;
  message.KeyData = (Shift & 2) ? static_cast<int32_t>(KF_ALTDOWN_BIT) : 0;
  Handled = events->IsShortCut(message);
}

void TSiteContainerForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case ZvMsgSiteContainerNotify:
      if (Message.WParam == 1) Close();
      return;
    case ZvMsgSiteContainerRedraw:
      // Asking for Handle would create a window that does not exist yet, and without one there is
      // nothing to redraw.
      if (HandleAllocated())
        RedrawWindow(Handle(), nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_NOINTERNALPAINT);
      return;
    default: TForm::Dispatch(Message);
  }
}
