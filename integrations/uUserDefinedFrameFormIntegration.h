// User-defined frames on a site form.
//
// For each place where a user-designed frame may appear the site form adds
// an integration item: a show menu item (checked = the frame is shown), a
// dock (the control the frame is placed in, shown and hidden with the menu
// item) and a mandatory flag (always shown, its menu item hidden). Docks
// are made in place under a grid (the grid's panel split into its content
// and a resizable row panel), on a tab sheet, or on an existing panel. The
// settings keep one Boolean per visible menu item, keyed by its name, and
// for in-place docks the height under "<menu>\FormHeight".
#pragma once

#include "Menus.h"
#include "iControls.h"
#include "iSiteFormIntegrations.h"
#include "iFrameController.h"
#include "iGenericsCollections.h"
#include "iKVORStylesACe.h"
#include "iZelvo.h"
#include "uParams.h"
#include "uZvObjects.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvSplitter.h"

inline constexpr const char16_t* SZvUserFormHeightKey = u"\\FormHeight";
inline constexpr int ZvUserFormDefaultHeight = 300;

// The business class that keeps the conditions of user-defined forms, and
// its one operation (the business layer implements both).
inline constexpr TGUID CLSID_ZvUserDefinedFormConditions{
    0x737E9C35, 0x546E, 0x4CFA, {0xB7, 0x56, 0x49, 0x70, 0x59, 0xD7, 0x0C, 0x71}};
struct IZvUserDefinedFormConditions : public virtual IInterface {
  static constexpr TGUID IID{0x75193603, 0x17CD, 0x4F68, {0x8A, 0x6C, 0x22, 0x81, 0x93, 0x89, 0x52, 0xDE}};
  virtual void CreateOrUpdateUserDefinedFormConditions(const TGUID& ABOClassID) = 0;
};


struct IZvDock : public virtual IInterface {
  static constexpr TGUID IID{0x1F6D8A52, 0x2C4B, 0x4E97, {0xB0, 0x3A, 0x6D, 0x15, 0xE8, 0x72, 0x4C, 0x09}};
  virtual IRef<IZvWinControl> GetFramePlacement() = 0;
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool AValue) = 0;
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
};

struct IZvIntegrationItem : public virtual IInterface {
  static constexpr TGUID IID{0x4B92C7E3, 0x6A18, 0x4F2D, {0x95, 0xE1, 0x0C, 0x7F, 0x3A, 0xB4, 0x58, 0x26}};
  virtual IRef<IZvDock> GetDock() = 0;
  virtual void SetDock(const IRef<IZvDock>& ADock) = 0;
  virtual TMenuItem* GetShowMenuItem() = 0;
  virtual void SetShowMenuItem(TMenuItem* AShowMenuItem) = 0;
  virtual void SavingProperties(TZvParameters* AParams, TMenuItem* ARealMenu) = 0;
  virtual void LoadingProperties(TZvParameters* AParams, TMenuItem* ARealMenu) = 0;
  virtual void SetDefaultProperties(TMenuItem* ARealMenu) = 0;
  virtual bool GetMandatory() = 0;
  virtual void SetMandatory(bool AValue) = 0;
};

struct IZvDocking : public virtual IInterface {
  static constexpr TGUID IID{0x7C30E5A9, 0xB41F, 0x4A68, {0x8D, 0x52, 0x21, 0x9E, 0x6B, 0x0F, 0xC3, 0x7A}};
  virtual IRef<IZvDock> CreateDock(TWinControl* AGrid, const UnicodeString& AMenuItemName) = 0;
  virtual IRef<IZvDock> CreateDock(TZvTabSheet* ATabSheet, const UnicodeString& AMenuItemName) = 0;
  virtual IRef<IZvDock> CreateDock(TZvPanel* APanel, const UnicodeString& AMenuItemName) = 0;
  virtual IRef<IZvDock> DoCreateUserDefinedFormTab(TZvPanel* ADetailPanel, TForm* AOwner,
                                                   IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                                   const IRef<IZvFrameController>& AFrameController) = 0;
};


class TZvUserDefinedFrameFormIntegration : public TZvInterfacedObject,
                                           public virtual IZvFrameControllerInjection,
                                           public virtual IZvUserDefinedFrameFormIntegration {
 public:
  class TZvIntegrationItem;
  class TZvDocking;
  class TZvCustomDock;
  class TZvInPlaceDock;
  class TZvTabbedDock;
  class TZvPanelDock;

  TZvUserDefinedFrameFormIntegration();

  void SetFrameController(const IRef<IZvFrameController>& AValue) override { fRootFrameController = AValue; }
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TWinControl* AControl) override;
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvTabSheet* ATabSheet) override;
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvTabSheet* ATabSheet, bool AMandatory) override;
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* APanel) override;
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* APanel, bool AMandatory) override;
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* ADetailPanel, TForm* AOwner,
                          IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                          const IRef<IZvFrameController>& AFrameController) override;
  IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* ADetailPanel, TForm* AOwner,
                          IZvKvorStyleManagerACe* AKvorStyleManagerACe, const IRef<IZvFrameController>& AFrameController,
                          bool AMandatory) override;
  // Asks the business layer only for a real class and a user who may save
  // global definitions.
  void CreateOrUpdateUserDefinedFormConditions(const TGUID& ABOClassID, const IRef<IZvContext>& AContext,
                                               TCustomForm* ASiteAppForm) override;
  // Each walks the items in order with the real menu item of the item's
  // name; an item whose menu item the form does not have is skipped.
  void SavingProperties(TZvParameters* AParams) override;
  void LoadingProperties(TZvParameters* AParams) override;
  void SetDefaultProperties() override;
  void SetIntegrationContext(const IRef<IZvUserDefinedFrameFormIntegrationContext>& AValue) override {
    fIntegrationContext = AValue;
  }

  int ItemCount() const { return static_cast<int>(fItems.size()); }
  IRef<IZvIntegrationItem> Item(int AIndex) const { return fItems.at(static_cast<size_t>(AIndex)); }

 private:
  IRef<IZvWinControl> AddDock(TMenuItem* AShowMenuItem, const IRef<IZvDock>& ADock, bool AMandatory);
  void EachItem(const char* AOperation, const std::function<void(IZvIntegrationItem&, TMenuItem&)>& AStep);

  std::vector<IRef<IZvIntegrationItem>> fItems;
  IRef<IZvFrameController> fRootFrameController;
  IRef<IZvUserDefinedFrameFormIntegrationContext> fIntegrationContext;
};

class TZvUserDefinedFrameFormIntegration::TZvIntegrationItem : public TZvInterfacedObject,
                                                               public virtual IZvFrameControllerInjection,
                                                               public virtual IZvIntegrationItem {
 public:
  ~TZvIntegrationItem() override;
  void SetFrameController(const IRef<IZvFrameController>& AValue) override { fRootFrameController = AValue; }
  IRef<IZvDock> GetDock() override { return fDock; }
  void SetDock(const IRef<IZvDock>& ADock) override { fDock = ADock; }
  TMenuItem* GetShowMenuItem() override { return fShowMenuItem; }
  // Remembers the menu item and becomes its click handler.
  void SetShowMenuItem(TMenuItem* AShowMenuItem) override;
  void SavingProperties(TZvParameters* AParams, TMenuItem* ARealMenu) override;
  void LoadingProperties(TZvParameters* AParams, TMenuItem* ARealMenu) override;
  void SetDefaultProperties(TMenuItem* ARealMenu) override;
  bool GetMandatory() override { return fMandatory; }
  void SetMandatory(bool AValue) override;

 private:
  void ShowMenuItemClick(TObject* Sender);

  IRef<IZvDock> fDock;
  TMenuItem* fShowMenuItem = nullptr;
  IRef<IZvFrameController> fRootFrameController;
  bool fMandatory = false;
};

class TZvUserDefinedFrameFormIntegration::TZvDocking : public TZvInterfacedObject, public virtual IZvDocking {
 public:
  IRef<IZvDock> CreateDock(TWinControl* AGrid, const UnicodeString& AMenuItemName) override;
  IRef<IZvDock> CreateDock(TZvTabSheet* ATabSheet, const UnicodeString& AMenuItemName) override;
  IRef<IZvDock> CreateDock(TZvPanel* APanel, const UnicodeString& AMenuItemName) override;
  IRef<IZvDock> DoCreateUserDefinedFormTab(TZvPanel* ADetailPanel, TForm* AOwner,
                                           IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                           const IRef<IZvFrameController>& AFrameController) override;
};

class TZvUserDefinedFrameFormIntegration::TZvCustomDock : public TZvInterfacedObject, public virtual IZvDock {
 public:
  void SavingProperties(TZvParameters*) override {}
  void LoadingProperties(TZvParameters*) override {}
};

class TZvUserDefinedFrameFormIntegration::TZvInPlaceDock : public TZvCustomDock {
 public:
  static IRef<IZvDock> New(TZvSplitter* ARowsSplitter, TZvPanel* AGridPanel, int AGridPanelMinHeight,
                           TZvPanel* AUserDefinedRowFormPanel, const UnicodeString& AMenuItemName);
  IRef<IZvWinControl> GetFramePlacement() override;
  bool GetVisible() override { return fUserDefinedRowFormPanel->Visible(); }
  void SetVisible(bool AValue) override;
  void SavingProperties(TZvParameters* AParams) override;
  void LoadingProperties(TZvParameters* AParams) override;

  // The splitter's drag guard: refuses a size that leaves the grid panel
  // under its minimum, or a row panel under Scale(60).
  void SplitterCanResize(TObject* Sender, int& NewSize, bool& Accept);
  // The row panel's height guard, applied whenever the dock sizes it.
  int LimitedHeight(int ANewHeight) const;
  int GridPanelMinHeight() const { return fGridPanelMinHeight; }

 private:
  TZvSplitter* fRowsSplitter = nullptr;
  TZvPanel* fGridPanel = nullptr;
  int fGridPanelMinHeight = 0;
  TZvPanel* fUserDefinedRowFormPanel = nullptr;
  UnicodeString fMenuItemName;
};

class TZvUserDefinedFrameFormIntegration::TZvTabbedDock : public TZvCustomDock {
 public:
  static IRef<IZvDock> New(TZvTabSheet* AtabSiteUserFormX);
  IRef<IZvWinControl> GetFramePlacement() override;
  bool GetVisible() override { return ftabSiteUserFormX->TabVisible(); }
  // With one ordinary page beside it, both tabs show and hide together and
  // the ordinary page stays active while they are hidden.
  void SetVisible(bool AValue) override;

 private:
  TZvTabSheet* ftabSiteUserFormX = nullptr;
};

class TZvUserDefinedFrameFormIntegration::TZvPanelDock : public TZvCustomDock {
 public:
  static IRef<IZvDock> New(TZvPanel* APanel);
  IRef<IZvWinControl> GetFramePlacement() override;
  bool GetVisible() override { return fPanel->Visible(); }
  void SetVisible(bool AValue) override { fPanel->SetVisible(AValue); }

 private:
  TZvPanel* fPanel = nullptr;
};

inline constexpr const char16_t* SZvUserFormGridPanelPrefix = u"ForOriginalPanelName";
inline constexpr const char16_t* SZvUserFormRowPanelPrefix = u"UserFormPanelName";
inline constexpr const char16_t* SZvUserFormTabCaption = u"For&muláře";
inline constexpr const char16_t* SZvUserFormMainTabCaption = u"&Hlavní údaje";
