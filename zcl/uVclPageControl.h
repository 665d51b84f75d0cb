// The framework's own tab control and page control over the native tab
// window: the platform's tab control and page control with the hooks the
// framework's page controls use (a refresh after every user-driven change,
// the tab height through a virtual query, the tab padding under a custom
// style, the tab list kept when the window goes by WM_NCDESTROY alone),
// the page switch and the tab-to-page translation made virtual, and the
// sheets told when they stop and start being the active page.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "StringList.h"

class TZVclCustomTabControl;

using TDrawTabEvent =
    std::function<void(TZVclCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;
using TTabGetImageEvent = TZvEvent<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

// What lies under a point of a tab control.
enum THitTest { htNowhere, htOnItem, htOnIcon, htOnLabel };
using THitTests = TSet<THitTest>;

// Sets or clears style bits of the control's window when it exists.
void SetComCtlStyle(TWinControl* AControl, uint32_t AStyle, bool AEnable);
[[noreturn]] void TabControlError(const UnicodeString& AMessage);

class TZVclCustomTabControl : public TWinControl {
 public:
  explicit TZVclCustomTabControl(TComponent* AOwner);
  ~TZVclCustomTabControl() override;

  // The live tab list: the window's items, the saved list while there is
  // no window.
  TStrings& Tabs();
  int TabIndex();
  int IndexOfTabAt(int X, int Y);
  // Empty outside the client rectangle.
  THitTests GetHitTestInfoAt(int X, int Y);
  TRect TabRect(int AIndex);
  int RowCount();
  void ScrollTabs(int ADelta);
  void UpdateTabSize();
  void TabsChanged();
  virtual int DetermineTabHeight();
  virtual int DetermineTabPadding();
  // Change, then RefreshTabs: every user-driven change of the tab.
  void ChangeAndRefreshTabs();

  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool AValue);
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle AValue);
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition AValue);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValue);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool AValue);
  bool RaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool AValue);
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool AValue);
  int TabWidth() const { return FTabSize.X; }
  void SetTabWidth(int AValue);
  // The stored height (0: automatic).
  int StoredTabHeight() const { return FTabSize.Y; }
  void SetTabHeight(int AValue);
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* AValue);
  void ChangeScale(int M, int D) override;

  TZvNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;
  TTabGetImageEvent OnGetImageIndex;

  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(TRect& ARect) override;

  virtual bool IsTabSelectable(int ATabIndex) { return true; }
  virtual void DrawTab(int ATabIndex, const TRect& ARect, bool AActive);
  virtual int GetImageIndex(int ATabIndex);
  virtual void ImagesChanged() {}
  virtual void SetTabIndex(int AValue);
  virtual void RefreshTabs() {}
  virtual bool TabChangeAllowed() { return true; }
  virtual bool CanChange();
  virtual void Change();

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void PaintWindow(HDC ADC) override;

 private:
  class TTabStrings;
  void SaveTabs();
  bool FHotTrack = false, FMultiLine = false, FMultiSelect = false, FOwnerDraw = false, FRaggedRight = false;
  int FSaveTabIndex = -1;
  std::unique_ptr<TStringList> FSaveTabs;
  bool FScrollOpposite = false;
  TTabStyle FStyle = tsTabs;
  TTabPosition FTabPosition = tpTop;
  std::unique_ptr<TTabStrings> FTabs;
  TPoint FTabSize;
  bool FUpdating = false;
  TRect FSavedAdjustRect;
  TImageList* FImages = nullptr;
};

// The activation protocol of sheets that host frames.
struct IZvFrameControllerTabSheet : public virtual IInterface {
  static constexpr TGUID IID{0x6B0E6C2A, 0x58F1, 0x4C0B, {0x9E, 0x3D, 0x27, 0xA4, 0x1F, 0x60, 0xC8, 0x15}};
  virtual void DeactivatePage() = 0;
  virtual void ActivatePage() = 0;
  virtual bool CanChange() = 0;
};

class TZVclPageControl;

class TZvclTabSheet : public TWinControl {
 public:
  explicit TZvclTabSheet(TComponent* AOwner);
  ~TZvclTabSheet() override;

  TZVclPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TZVclPageControl* AValue);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);
  bool TabShowing() const { return FTabShowing; }
  int PageIndex() const;
  void SetPageIndex(int AValue);
  int TabIndex() const;
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool AValue);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  bool DoNotAutoResize() const { return FDoNotAutoResize; }
  void SetDoNotAutoResize(bool AValue) { FDoNotAutoResize = AValue; }
  void SetVisible(bool AValue) override;

  TZvNotifyEvent OnShow, OnHide;
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void DoShow();
  virtual void DoHide();
  // Under a style that draws, the sheet continues its control's pane
  // (the themed pane over the sheet widened by its offset in the control).
  void PaintWindow(HDC ADC) override;

 private:
  friend class TZVclPageControl;
  void UpdateTabShowing();
  int FImageIndex = 0;
  TZVclPageControl* FPageControl = nullptr;
  bool FTabVisible = true, FTabShowing = false, FHighlighted = false, FDoNotAutoResize = false;
  bool FWasShowing = false;
};

using TZvclTabSheetClass = std::function<TZvclTabSheet*(TComponent* AOwner)>;

class TZVclPageControl : public TZVclCustomTabControl {
 public:
  explicit TZVclPageControl(TComponent* AOwner);
  ~TZVclPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TZvclTabSheet* GetPage(int AIndex) const { return FPages[AIndex]; }
  TZvclTabSheet* Pages(int AIndex) const { return FPages[AIndex]; }
  TZvclTabSheet* ActivePage() const { return FActivePage; }
  // Ignored for a sheet of another control. Runs no OnChanging, no Change
  // and no RefreshTabs.
  void SetActivePage(TZvclTabSheet* APage);
  int ActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  TZvclTabSheet* FindNextPage(TZvclTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible,
                              bool ACheckTabEnabled);
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
  int GetTabHeight() { return DetermineTabHeight(); }
  // A form stores TabHeight only without a custom style and when not 0.
  bool IsTabHeightStored();

  virtual void ChangeActivePage(TZvclTabSheet* APage);
  virtual int TabIndexToPageIndex(int ATabIndex);
  virtual void UpdateActivePage();
  virtual TZvclTabSheetClass GetTabSheetClass();

  bool IsTabSelectable(int ATabIndex) override;
  int GetImageIndex(int ATabIndex) override;
  void SetTabIndex(int AValue) override;
  void RefreshTabs() override;
  bool TabChangeAllowed() override;
  void Change() override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

 protected:
  // A new window shows the sheets' highlights again.
  void CreateWnd() override;
  TZvclTabSheet* fLastInsertedPage = nullptr;

 private:
  friend class TZvclTabSheet;
  void InsertPage(TZvclTabSheet* APage);
  void RemovePage(TZvclTabSheet* APage);
  void InsertTab(TZvclTabSheet* APage);
  void DeleteTab(TZvclTabSheet* APage, int AIndex);
  std::vector<TZvclTabSheet*> FPages;
  TZvclTabSheet* FActivePage = nullptr;
  bool FInSetActivePage = false;
};

// The platform's standard style hooks are made known at the layer's start.
void uVclPageControlInitialization();
void uVclPageControlFinalization();
