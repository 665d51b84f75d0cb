// The container side of hosting a site: a container links one site,
// borrows its menu, tool panel and status bar into a host through pins,
// forwards visibility and focus to it, remembers the control that had the
// focus, and closes the site. Host windows and any other host close a site
// only through ZvCloseSite.
#pragma once

#include <memory>
#include <typeinfo>

#include "Roll.Interfaces.h"
#include "Site.Interfaces.h"
#include "uZvObjects.h"

class TComponent;
class TControl;
class TWinControl;
class TZvComponentHolder;
class TZvContainerPinList;
class TZvCustomContainerPin;

// Framework error of a container asked to freeze twice.
inline constexpr int ZvErrSiteContainerAlreadyFrozen = 4700;
inline constexpr const char16_t* SZvSiteContainerAlreadyFrozen = u"SiteContainerAlreadyFrozen";
// The caption of a container without a site.
inline constexpr const char16_t* SZvSiteContainerEmptyCaption = u"Prázdný";

class TZvCustomSiteContainer : public TZvInterfacedObject,
                               public virtual IZvRollInjection,
                               public virtual IZvRollKeeper,
                               public virtual IZvSiteContainer {
 public:
  TZvCustomSiteContainer();
  // Unlinks the site (what that raises is swallowed), frees the pins.
  ~TZvCustomSiteContainer() override;

  // Receives the site's components (types as the site enumerates them).
  virtual void EnumComponent(int AType, TComponent* AComponent) = 0;
  // Enumerates the site's components, then its AfterContainerLink.
  virtual void AfterLink();
  // Hides, lets the site release what it merged, resets the pins and
  // forgets the close agreement and the remembered control.
  virtual void BeforeUnlink();
  virtual void VisibleChanged() {}
  virtual void AfterVisibleChanged() {}
  // The site's default size; 0 x 0 without a site.
  virtual void GetDefaultSize(int& AWidth, int& AHeight);
  virtual TWinControl* GetFocusedControl() { return nullptr; }
  // A control of the host of that name (case ignored) and, when given,
  // exactly that class.
  virtual TControl* FindControl(const UnicodeString& AName, const std::type_info* AClass) { return nullptr; }

  // IZvSiteContainer
  TWinControl* GetActiveControl() override;
  void SetActiveControl(TWinControl* AValue) override;
  TZvSiteContainerStatus GetStatus() override;
  IRef<IZvSiteContainerProvider> CreateProvider() override { return nullptr; }
  IRef<IZvSite> GetSite() override { return fSite; }
  void MakeVisible() override {}
  // Links or unlinks; a site linked already, or a call while a link or
  // unlink runs, changes nothing. A link that fails unlinks the site again
  // and destroys its form; the container keeps its reference to that site.
  void SetSite(const IRef<IZvSite>& AValue) override;
  void UpdateContainer() override {}

  // IZvRollInjection, IZvRollKeeper
  void SetRoll(const IRef<IZvRoll>& ARoll) override { fRoll = ARoll; }
  IRef<IZvRoll> GetRoll() override { return fRoll; }

  UnicodeString GetCaption();
  bool Visible() const { return fVisible; }
  void SetVisible(bool AValue);
  bool Focused() const { return fFocused; }
  void SetFocused(bool AValue);
  // The site's close query; false while frozen. Remembered until unlinked.
  bool CanCloseSiteNow();
  bool ClosePrepared() const { return fClosePrepared; }

  TZvContainerPinList* GetPins();
  void SetPins(TZvContainerPinList* APins);
  void ClearPins();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  std::unique_ptr<TZvContainerPinList> fPins;
  IRef<IZvSite> fSite;
  bool fConnecting = false;
  bool fVisible = false;
  bool fFocused = false;
  bool fClosePrepared = false;
  std::unique_ptr<TZvComponentHolder> fActiveControl;
  IRef<IZvRoll> fRoll;
};

// Closes the container's site: a roll given to the container takes the
// site for reuse when it keeps none and the site agrees (the site then
// gets StopDetailed); otherwise an agreeing site is let go and closed.
void ZvCloseSite(TZvCustomSiteContainer* AContainer);
