// The framework's page control and tab sheet: a frame controller per sheet
// (and one for the control) told when its page is entered and left and
// asked before it is left, an action-list controller whose actions show
// only on the pages their category names, page switches without flicker,
// data-set navigators shown on the active page only, the first focus of a
// page, the active page kept across a re-created window, and an own tab
// painter for side and bottom tabs.
#pragma once

#include <functional>

#include "iEditState.h"
#include "iFrameController.h"
#include "uZCLPageControl.h"
#include "uZCLPanel.h"
#include "uZvActionListController.h"

class TZvPageControl;
class TZvTabSheet;

using TZvGetFirstFocusEvent = std::function<void(TObject* Sender, TZvTabSheet* ATabSheet, TWinControl*& AControl)>;
using TZvSetPageVisibleEvent = std::function<void(TObject* Sender, TZvTabSheet* ATabSheet, bool& CanVisible)>;

class TZvTabSheet : public TZCLTabSheet,
                    public virtual IZvFrameControllerInjection,
                    public virtual IZvFrameControllerKeeper {
 public:
  explicit TZvTabSheet(TComponent* AOwner) : TZCLTabSheet(AOwner) {}
  ~TZvTabSheet() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  IRef<IZvFrameController> FrameController() const { return fFrameController; }
  void SetFrameController(const IRef<IZvFrameController>& AValue) override { fFrameController = AValue; }
  IRef<IZvFrameController> GetFrameController() override { return fFrameController; }
  // nullptr on a page control that is not the framework's.
  TZvPageControl* PageControl() const;
  void SetPageControl(TZVclPageControl* AValue) { TZvclTabSheet::SetPageControl(AValue); }

 protected:
  void DoDeactivatePage() override;
  void DoActivatePage() override;
  bool DoCanChange() override;

 private:
  IRef<IZvFrameController> fFrameController;
};

class TZvCustomPageControl : public TZCLPageControl,
                             public virtual IZvFrameControllerInjection,
                             public virtual IZvFrameControllerKeeper {
 public:
  explicit TZvCustomPageControl(TComponent* AOwner) : TZCLPageControl(AOwner) {}
  ~TZvCustomPageControl() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TZvActionListController* ActionListController() const { return fActionListController; }
  void SetActionListController(TZvActionListController* AValue);
  IRef<IZvFrameController> FrameController() const { return fFrameController; }
  void SetFrameController(const IRef<IZvFrameController>& AValue) override { fFrameController = AValue; }
  IRef<IZvFrameController> GetFrameController() override { return fFrameController; }

  // A request to show APage with the whole change sequence.
  virtual bool ShowPage(TZvTabSheet* APage) { return true; }
  bool ZvSetActivePage(TZCLTabSheet* APage) override;
  using TZCLPageControl::ZvSetActivePage;
  void RefreshTabs() override;
  void ChangeActivePage(TTabSheet* APage) override;
  void Change() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DialogChar(TMessage& Message);
  TZvActionListController* fActionListController = nullptr;
  IRef<IZvFrameController> fFrameController;
};

class TZvPageControl : public TZvCustomPageControl {
 public:
  explicit TZvPageControl(TComponent* AOwner);

  TZvTabSheet* ActivePage() const { return dynamic_cast<TZvTabSheet*>(fActivePage); }
  void SetActivePage(TZvTabSheet* AValue) { TZvCustomPageControl::SetActivePage(AValue); }
  TZvTabSheet* GetPage(int AIndex) const { return dynamic_cast<TZvTabSheet*>(fPages[AIndex]); }
  TZvTabSheet* Pages(int AIndex) const { return GetPage(AIndex); }
  // The next sheet (cyclic) without the enabled check.
  TZvTabSheet* FindNextPage(TZvTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible);
  TZvclTabSheetClass GetTabSheetClass() override;

  bool ShowPage(TZvTabSheet* APage) override;
  // Hides or shows a sheet's tab; false when nothing changed (the tab was
  // so already, or OnSetPageVisible refused).
  bool SetPageVisible(TZvTabSheet* APage, bool AVisible);
  void UpdateFirstFocus();
  // Side or bottom tabs drawn by the control's own painter.
  void SetOwnerDrawTabs();
  void Change() override;
  void UpdateActivePage() override;
  void Loaded() override;

  TZvGetFirstFocusEvent OnGetFirstFocus;
  TZvSetPageVisibleEvent OnSetPageVisible;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  // -1: nothing to restore.
  int fRestorePageIndex = -1;

 private:
  void UpdateTabsCaption();
  void DrawOwnTab(int AIndex, const TRect& ARect, bool AActive);
};

// The active sheet; without one the only visible sheet whose tab is
// hidden, else nullptr.
TZvclTabSheet* ZvGetActivePage(TZVclPageControl* APageControl);
// APageControl has no active sheet and APage is its ZvGetActivePage.
bool ZvIsActivePage(TZVclPageControl* APageControl, TZvclTabSheet* APage);
// "*" names every sheet; otherwise a token of ACategories (split at the
// usual separators) equal to the sheet's name, ignoring case.
bool ZvComparePageWithCategory(TZvclTabSheet* ASheet, const UnicodeString& ACategories);

void uZvPageControlInitialization();
void uZvPageControlFinalization();
