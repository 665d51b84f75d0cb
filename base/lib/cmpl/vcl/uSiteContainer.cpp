/*
 * Links one site at a time to a host and passes visibility, focus and close questions on to it.
 * SetSite drives the link: the old site is hidden and released through BeforeUnlink, then the new
 * one gets the container and AfterLink hands its components to the derived class. Focus implies
 * visibility: focusing shows the container first, and hiding takes the focus away first.
 * ZvCloseSite stands outside the class and, once the site agrees, either parks it in a roll or
 * closes it.
 */
#include "uSiteContainer.h"

#include "Controls.h"
#include "uBaseObjects.h"
#include "uCtlFunc.h"
#include "uHelperTWinControl.h"
#include "uLogs.h"
#include "uZvContainers.h"

namespace {

TZvCustomLog* SiteLog() { return ZvLogByName(u"SiteOperation"); }

// Enter and leave lines of one operation on the "SiteOperation" log.
class TSiteLogSection {
 public:
  explicit TSiteLogSection(UnicodeString AText) : fText(std::move(AText)) {
    CFxLog::Log(SiteLog(), llEnter, fText);
  }
  ~TSiteLogSection() { CFxLog::Log(SiteLog(), llLeave, fText); }
  TSiteLogSection(const TSiteLogSection&) = delete;
  TSiteLogSection& operator=(const TSiteLogSection&) = delete;

 private:
  UnicodeString fText;
};

template <class I>
IRef<I> SiteAs(const IRef<IZvSite>& ASite) {
  return Supports<I>(ASite);
}

}  // namespace

TZvCustomSiteContainer::TZvCustomSiteContainer() : fActiveControl(std::make_unique<TZvComponentHolder>(nullptr)) {}

TZvCustomSiteContainer::~TZvCustomSiteContainer() {
  // Derived parts are already gone here, so the virtual calls made by the unlink reach this
  // class's versions; a derived class that needs its own BeforeUnlink or VisibleChanged must
  // unlink in its own destructor.
  try {
    SetSite(nullptr);
  } catch (...) {
  }
  ClearPins();
}

HRESULT TZvCustomSiteContainer::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && iid == IZvSiteContainer::IID) {
    IZvSiteContainer* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvCustomSiteContainer::AfterLink() {
  fSite->EnumComponents(-1, [this](int AType, TComponent* AComponent) { EnumComponent(AType, AComponent); });
  fSite->AfterContainerLink();
}

void TZvCustomSiteContainer::BeforeUnlink() {
  // Hiding comes first, while fSite is still linked, so the site can still receive Deactivate and
  // Hide.
  if (fVisible) SetVisible(false);
  fSite->BeforeContainerUnlink();
  if (fPins) fPins->Reset();
  fClosePrepared = false;
  // Cleared last, because hiding a focused container has just stored its focused control here.
  fActiveControl->SetComponent(nullptr);
}

void TZvCustomSiteContainer::GetDefaultSize(int& AWidth, int& AHeight) {
  if (fSite) {
    fSite->GetDefaultSize(AWidth, AHeight);
  } else {
    AWidth = 0;
    AHeight = 0;
  }
}

TWinControl* TZvCustomSiteContainer::GetActiveControl() {
  if (fFocused) return GetFocusedControl();
  return dynamic_cast<TWinControl*>(fActiveControl->Component());
}

void TZvCustomSiteContainer::SetActiveControl(TWinControl* AValue) {
  if (!AValue) return;
  if (fFocused) {
    TWinControlHelper::TrySetFocus(AValue);
  } else if (fPins && fPins->ContainsControl(AValue)) {
    fActiveControl->SetComponent(AValue);
  }
}

TZvSiteContainerStatus TZvCustomSiteContainer::GetStatus() {
  TZvSiteContainerStatus status;
  if (fSite) status.Include(scActive);
  if (fVisible) status.Include(scVisible);
  if (fFocused) status.Include(scFocused);
  return status;
}

void TZvCustomSiteContainer::SetSite(const IRef<IZvSite>& AValue) {
  TSiteLogSection section(ClassName() + u".SetSite");
  // The flag stops a nested call, for example from a site that answers SetContainer by calling
  // SetSite; the guard below clears it on return and on error.
  if (fConnecting || AValue.get() == fSite.get()) return;
  fConnecting = true;
  struct TConnecting {
    bool& Flag;
    ~TConnecting() { Flag = false; }
  } connecting{fConnecting};
  if (fSite) {
    BeforeUnlink();
    fSite->SetContainer(nullptr);
  }
  fSite = AValue;
  if (!AValue) return;
  try {
    AValue->SetContainer(IRef<IZvSiteContainer>(this));
    TZvCustomLog* log = SiteLog();
    std::unique_ptr<TSiteLogSection> link;
    if (log && log->GetActive()) {
      link = std::make_unique<TSiteLogSection>(ClassName() + u".SetSite.Link");
      IRef<IZvSiteDiagnostics> diagnostics = SiteAs<IZvSiteDiagnostics>(AValue);
      CFxLog::Log(log, llText, u"FormClass: %s", {diagnostics ? diagnostics->GetFormClassName() : UnicodeString()});
    }
    AfterLink();
  } catch (...) {
    // A second error while unlinking is dropped, so the caller gets the one that broke the link.
    try {
      AValue->SetContainer(nullptr);
    } catch (...) {
    }
    AValue->DestroyForm(true);
    throw;
  }
}

UnicodeString TZvCustomSiteContainer::GetCaption() {
  return fSite ? fSite->GetCaption() : UnicodeString(SZvSiteContainerEmptyCaption);
}

void TZvCustomSiteContainer::SetVisible(bool AValue) {
  // Hiding a focused container runs Deactivate, Hide, VisibleChanged, pins off,
  // AfterVisibleChanged; showing runs VisibleChanged, pins on, AfterVisibleChanged, Show. The site
  // thus hears of hiding before the host changes and of showing after it.
  if (AValue == fVisible) return;
  if (!AValue && fFocused) SetFocused(false);
  fVisible = AValue;
  IRef<IZvWindowEvents> events = SiteAs<IZvWindowEvents>(fSite);
  if (!AValue && events) events->Hide();
  VisibleChanged();
  if (fPins) fPins->SetActive(AValue);
  AfterVisibleChanged();
  if (AValue && events) events->Show();
}

void TZvCustomSiteContainer::SetFocused(bool AValue) {
  if (AValue == fFocused) return;
  if (AValue && !fVisible) SetVisible(true);
  fFocused = AValue;
  if (!fSite) return;
  IRef<IZvWindowEvents> events = SiteAs<IZvWindowEvents>(fSite);
  if (AValue) {
    if (events) events->Activate();
    if (auto* control = dynamic_cast<TWinControl*>(fActiveControl->Component())) {
      ZvShiftFocus(control);
    } else if (!fActiveControl->ComponentName().empty()) {
      // The remembered control was freed: one of the same name and class
      // may stand in its place now.
      if (auto* found = dynamic_cast<TWinControl*>(
              FindControl(fActiveControl->ComponentName(), fActiveControl->ComponentClass())))
        ZvShiftFocus(found);
    }
  } else {
    // Taken before Deactivate, so a focus move made by the site's handler does not replace the
    // remembered control.
    fActiveControl->SetComponent(GetFocusedControl());
    if (events) events->Deactivate();
  }
}

bool TZvCustomSiteContainer::CanCloseSiteNow() {
  bool canClose = true;
  if (IRef<IZvWindowEvents> events = SiteAs<IZvWindowEvents>(fSite)) events->CloseQuery(canClose);
  if (canClose && GetFrozen()) canClose = false;
  // An agreement is kept so that ZvCloseSite need not ask the site again; BeforeUnlink resets it.
  fClosePrepared = canClose;
  return canClose;
}

TZvContainerPinList* TZvCustomSiteContainer::GetPins() {
  if (!fPins) fPins = std::make_unique<TZvContainerPinList>(false);
  return fPins.get();
}

void TZvCustomSiteContainer::SetPins(TZvContainerPinList* APins) {
  TZvContainerPinList* pins = GetPins();
  while (pins->Count() > 0) pins->Release(pins->Pins(0));
  if (!APins) return;
  for (int i = 0; i < APins->Count(); ++i) pins->Add(APins->Pins(i));
}

void TZvCustomSiteContainer::ClearPins() {
  if (!fPins) return;
  fPins->Reset();
  fPins->DeleteAll();
}

void ZvCloseSite(TZvCustomSiteContainer* AContainer) {
  ZRL_ASSERT_MSG(AContainer, u"base\\lib\\cmpl\\uSiteContainer");
  // Unlinking may drop the last other reference to the container.
  IRef<IZvSiteContainer> hold(AContainer);
  auto agrees = [&] { return AContainer->ClosePrepared() || AContainer->CanCloseSiteNow(); };
  IRef<IZvRoll> roll = AContainer->GetRoll();
  // The roll comes first, but takes the site only when it holds none. The container then has no
  // site and the closing step below is skipped; with an occupied roll that step closes the site
  // instead.
  if (AContainer->GetSite() && roll && !roll->GetRollSite() && agrees()) {
    IRef<IZvSite> site = AContainer->GetSite();
    roll->SetRollSite(site);
    AContainer->SetSite(nullptr);
    if (IRef<IZvRollSite> rollSite = Supports<IZvRollSite>(roll->GetRollSite())) rollSite->StopDetailed();
  }
  // The local reference keeps the site alive through Close after the container lets it go.
  if (IRef<IZvSite> site = AContainer->GetSite(); site && agrees()) {
    site->SetContainer(nullptr);
    site->Close();
  }
}
