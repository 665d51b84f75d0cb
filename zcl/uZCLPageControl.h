// The component layer's page control and tab sheet: a styled tab strip
// with metrics of its own (painted by TZCLPageControlStyleHook under a
// custom style), the framework's container interfaces, a guarded page
// activation on the sheets, margins for the shown sheet, the wheel over
// the tab band scrolling an overflowing row, and the overlap of the tab
// band's colour across the padding of the containers around it.
#pragma once

#include "Styles.h"
#include "iControls.h"
#include "iFrameController.h"
#include "iZCLOverlapControl.h"
#include "uVclPageControl.h"

class TZCLTabSheet;

class TZCLCustPageControl : public TZVclPageControl {
 public:
  using TZVclPageControl::TZVclPageControl;
  // The page of the (N+1)-th shown tab; -1 at or past the shown tabs.
  int TabIndexToPageIndex(int ATabIndex) override;
};

class TZCLPageControl : public TZCLCustPageControl,
                        public virtual IZCLOverlappedControlInfo,
                        public virtual IZCLOverlappedControl,
                        public virtual IZCLPageControl,
                        public virtual IZvWinControl {
 public:
  explicit TZCLPageControl(TComponent* AOwner);
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The styled-tab metrics, at 96 DPI (the font size in points and the
  // overlap in per cent are not scaled).
  TColor TabSpecialColor() const { return fTabSpecialColor; }
  void SetTabSpecialColor(TColor AValue) { fTabSpecialColor = AValue; }
  bool ExpandTabsToTop() const { return fExpandTabsToTop; }
  void SetExpandTabsToTop(bool AValue);
  bool ForcedBorderLeft() const { return fForcedBorderLeft; }
  void SetForcedBorderLeft(bool AValue) { fForcedBorderLeft = AValue; }
  bool ForcedBorderRight() const { return fForcedBorderRight; }
  void SetForcedBorderRight(bool AValue) { fForcedBorderRight = AValue; }
  bool ForcedBorderTop() const { return fForcedBorderTop; }
  void SetForcedBorderTop(bool AValue) { fForcedBorderTop = AValue; }
  bool ForcedBorderBottom() const { return fForcedBorderBottom; }
  void SetForcedBorderBottom(bool AValue) { fForcedBorderBottom = AValue; }
  int StyledTabUnderlineThickness() const { return fStyledTabUnderlineThickness; }
  void SetStyledTabUnderlineThickness(int AValue) { fStyledTabUnderlineThickness = AValue; }
  int StyledTabUnderlineToClientOffset() const { return fStyledTabUnderlineToClientOffset; }
  void SetStyledTabUnderlineToClientOffset(int AValue) { fStyledTabUnderlineToClientOffset = AValue; }
  int StyledTabHighlightTopOffset() const { return fStyledTabHighlightTopOffset; }
  void SetStyledTabHighlightTopOffset(int AValue) { fStyledTabHighlightTopOffset = AValue; }
  int StyledTabTextTopOffset() const { return fStyledTabTextTopOffset; }
  void SetStyledTabTextTopOffset(int AValue) { fStyledTabTextTopOffset = AValue; }
  int StyledTabFontSize() const { return fStyledTabFontSize; }
  void SetStyledTabFontSize(int AValue) { fStyledTabFontSize = AValue; }
  int StyledTabUnderlineOverLapPct() const { return fStyledTabUnderlineOverLapPct; }
  void SetStyledTabUnderlineOverLapPct(int AValue) { fStyledTabUnderlineOverLapPct = AValue; }
  int StyledTabHeight() const { return fStyledTabHeight; }
  void SetStyledTabHeight(int AValue) { fStyledTabHeight = AValue; }
  int StyledTabPadding() const { return fStyledTabPadding; }
  void SetStyledTabPadding(int AValue) { fStyledTabPadding = AValue; }

  // Some ancestor is a framework page control.
  bool IsNested() const;
  // No active sheet, or no framework page control inside it.
  bool Uppermost() const;
  // The active sheet's tab is hidden.
  bool ActiveTabHidden() const;
  // A window that looks like a modal dialog lies among the ancestors.
  bool InModalDialogLook() const;
  // The tab band in control coordinates: the control cut to the scaled
  // styled height times the rows on the tab side.
  TRect TabBandRect();
  // The band's colour: TabSpecialColor, else the unfocused highlight.
  TColor BandColor();

  // Writing runs RefreshTabs when the active page changed by it.
  int ActivePageIndex() const { return TZCLCustPageControl::ActivePageIndex(); }
  void SetActivePageIndex(int AValue);

  int DetermineTabHeight() override;
  int DetermineTabPadding() override;
  TZvclTabSheetClass GetTabSheetClass() override;
  // A request to show APage with OnChanging and OnChange; true when it
  // was allowed (or APage was active already).
  virtual bool ZvSetActivePage(TZCLTabSheet* APage);
  // The margins the shown sheet gets (from the sheet's DoShow).
  void SetSheetMargins(TZCLTabSheet* ASheet);

  // IZCLOverlappedControlInfo.
  TPoint GetScreenPosition() override;
  TRect GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) override;
  HWND GetHandle() override { return Handle(); }
  TRect GetWindowClientRect() override;
  TColor GetBackgroundColor() override;
  // IZCLOverlappedControl.
  bool Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) override;
  void ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) override;
  void NotifyOverlappers() override;
  // IZCLPageControl.
  TWinControl* GetActivePageControl() override { return fActivePage; }
  bool ZvSetActivePage(TWinControl* APage) override;
  // IZvWinControl.
  TWinControl* GetParent() override { return Parent(); }
  TWinControl* GetControl() override { return this; }
  UnicodeString TabbedParentPath() override;
  bool IsOnVisiblePage() override;

  void Dispatch(TMessage& Message) override;
  // The tab band's screen rectangle (for the overlapper).
  TRect ScreenTabBandRect();

 protected:
  void CreateWnd() override;
  // Before the window goes, the containers around it forget its band.
  void DestroyWnd() override;
  // The wheel over the tab band of an overflowing single row scrolls it.
  void MouseWheel(int ADelta);

 private:
  IZCLOverlappedControl* Executor();
  // Gives the tab window the font the captions are drawn in, so that it
  // measures each tab by what the user sees.
  void SendCaptionFont();
  void OverlapRequest(TZCLOverlappingDirection ASide);
  TColor fTabSpecialColor = 0;
  bool fExpandTabsToTop = false;
  bool fForcedBorderLeft = false, fForcedBorderRight = false, fForcedBorderTop = false, fForcedBorderBottom = false;
  int fStyledTabUnderlineThickness = 3, fStyledTabUnderlineToClientOffset = 10, fStyledTabHighlightTopOffset = 5,
      fStyledTabTextTopOffset = 12, fStyledTabFontSize = 10, fStyledTabUnderlineOverLapPct = 20,
      fStyledTabHeight = 45, fStyledTabPadding = 30;
  IRef<IZCLOverlappedControl> fOverlappedExecutor;
};

// The activation protocol is guarded: a sheet being destroyed is neither
// deactivated nor activated and never refuses a change. Descendants hook
// in through DoDeactivatePage, DoActivatePage and DoCanChange.
class TZCLTabSheet : public TZvclTabSheet,
                     public virtual IZCLOverlappedControlInfo,
                     public virtual IZCLOverlappedControl,
                     public virtual IZCLTabSheet,
                     public virtual IZvWinControl,
                     public virtual IZvFrameControllerTabSheet {
 public:
  explicit TZCLTabSheet(TComponent* AOwner) : TZvclTabSheet(AOwner) {}
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvFrameControllerTabSheet.
  void DeactivatePage() final;
  void ActivatePage() final;
  bool CanChange() final;
  // IZCLTabSheet.
  TWinControl* GetPageControl() override { return TTabSheet::PageControl(); }
  // IZvWinControl.
  TWinControl* GetParent() override { return Parent(); }
  TWinControl* GetControl() override { return this; }
  UnicodeString TabbedParentPath() override;
  bool IsOnVisiblePage() override;
  // IZCLOverlappedControlInfo.
  TPoint GetScreenPosition() override;
  TRect GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) override;
  HWND GetHandle() override { return Handle(); }
  TRect GetWindowClientRect() override;
  TColor GetBackgroundColor() override;
  // IZCLOverlappedControl.
  bool Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) override;
  void ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) override;
  void NotifyOverlappers() override;

  void Dispatch(TMessage& Message) override;

 protected:
  virtual void DoDeactivatePage() {}
  virtual void DoActivatePage() {}
  virtual bool DoCanChange() { return true; }
  void DoShow() override;

 private:
  IZCLOverlappedControl* Executor();
  IRef<IZCLOverlappedControl> fOverlappedExecutor;
};

// Where the marker under a selected tab lies: its start along the tab and
// its length (the caption's width widened by APct per cent, at most the
// tab's extent ALength, centred on a tab that starts at AStart).
struct TZCLTabMarker {
  int Start = 0, Length = 0;
};
TZCLTabMarker ZCLTabMarker(int AStart, int ALength, int ACaptionWidth, int APct);

// Paints the framework's page controls under a custom style: a flat band,
// captions in a fixed point size, the marker under the selected tab with a
// rounded focus frame while the control has the focus; it also registers
// the band with the containers around the control.
class TZCLPageControlStyleHook : public TTabControlStyleHook {
 public:
  using TTabControlStyleHook::TTabControlStyleHook;
  void Paint(TZvCanvas* ACanvas) override;
  void PaintBackground(TZvCanvas* ACanvas) override;
  void DrawTab(TZvCanvas* ACanvas, int AIndex) override;

 protected:
  void WndProc(TMessage& Message) override;
};

inline constexpr const char16_t* kZCLPageControlStyleHook = u"TZCLPageControlStyleHook";

void uZCLPageControlInitialization();
void uZCLPageControlFinalization();
