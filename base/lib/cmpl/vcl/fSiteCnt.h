// The host window of a site and its container: the window lends its main
// menu, its panel and its status-bar panel to the linked site, forwards
// keys and window events to it, keeps its own size and place per site
// class in the stored properties of the site's company cache, and closes
// the site when it closes.
#pragma once

#include "Forms.h"
#include "uSiteContainer.h"

class TMenuItem;
class TSiteContainerForm;
class TZvControlContainerPin;
class TZvMainMenu;
class TZvMenuContainerPin;
class TZvPanel;
class TZvParameters;

// Posted to the host window: close when the first parameter is 1.
inline constexpr UINT ZvMsgSiteContainerNotify = 1579;
// Redraws the window with its frame and all its children.
inline constexpr UINT ZvMsgSiteContainerRedraw = 0x4429;

class TZvFormSiteContainer : public TZvCustomSiteContainer {
 public:
  explicit TZvFormSiteContainer(TSiteContainerForm* AForm);
  ~TZvFormSiteContainer() override;

  void EnumComponent(int AType, TComponent* AComponent) override;
  void AfterLink() override;
  void BeforeUnlink() override;
  void VisibleChanged() override;
  TWinControl* GetFocusedControl() override;
  TControl* FindControl(const UnicodeString& AName, const std::type_info* AClass) override;
  TMenuItem* MenuItemByName(const UnicodeString& AName) override;
  void PostCloseSiteMessage() override { PostNotify(1); }
  void PostNotify(int ACode) override;
  void UpdateContainer() override;
  bool GetFrozen() override { return fFrozen; }
  // A frozen container raises 4700 "SiteContainerAlreadyFrozen"; the two
  // arguments are not used.
  void Freeze(const UnicodeString& AUserCaption, const TZvNotifyEvent& AUserEvent) override;
  void UnFreeze() override;

  TSiteContainerForm* Form() const { return fForm; }

 protected:
  TSiteContainerForm* fForm;
  TZvMenuContainerPin* fMenu;
  TZvControlContainerPin* fPanel;
  TZvControlContainerPin* fStatusbar;
  bool fFrozen = false;
  bool fFormHostDockSiteEnabled = true;
  bool fPanelHostControlEnabled = true;
  bool fStatusbarHostControlEnabled = true;
};

class TSiteContainerForm : public TForm {
 public:
  explicit TSiteContainerForm(TComponent* AOwner);
  ~TSiteContainerForm() override;

  TZvMainMenu* mnuMenu = nullptr;
  TZvPanel* pnPanel = nullptr;
  TZvPanel* pnStatusbar = nullptr;

  // Stores the container and loads the window's settings.
  virtual void LinkContainer(TZvFormSiteContainer* AContainer);
  // Saves the settings, forgets the container and closes the window unless
  // its close query is running.
  virtual void UnlinkContainer();
  // Section + "\" + the site's packed class identifier.
  virtual UnicodeString GetPropertiesKey();
  virtual UnicodeString GetPropertiesSection() { return u"SiteContainers"; }
  virtual void LoadProperties();
  virtual void SaveProperties();
  virtual void LoadingProperties(TZvParameters* AParams) {}
  virtual void SavingProperties(TZvParameters* AParams) {}
  virtual IRef<IZvSiteContainer> CreateContainer();
  // Unlinks the previous site, makes a new container and hands it to the
  // site, which links back; the command goes to the site when shown.
  virtual void InitSite(const IRef<IZvSite>& ASite, const UnicodeString& ASiteCommand);

  TZvFormSiteContainer* Container() const { return fContainer; }
  const UnicodeString& SiteCommand() const { return fSiteCommand; }
  int32_t HelpContext() const { return fHelpContext; }
  void SetHelpContext(int32_t AValue) { fHelpContext = AValue; }
  void Dispatch(TMessage& Message) override;

 protected:
  void FormCreate(TObject* Sender) {}
  virtual void FormShow(TObject* Sender);
  virtual void FormHide(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyPress(TObject* Sender, char16_t& Key);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormShortCut(uint16_t Key, TShiftState Shift, bool& Handled);
  // The container is linked, has a site and is not frozen.
  bool Forwarding();
  // Closes a linked site (forced when it refuses); each descendant's
  // destructor calls it first, while its own handlers still stand.
  void ReleaseContainer();

  TZvFormSiteContainer* fContainer = nullptr;
  bool fClosing = false;
  UnicodeString fSiteCommand;
  int32_t fHelpContext = 0;
};
