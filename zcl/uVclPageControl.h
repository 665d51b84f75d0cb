// The framework's own tab control and page control: the platform's, with
// the tab padding of the framework's look, the sheets that host frames told
// when they stop and start being the active page, the page switch run by a
// change of the tab index, and the loading rule of the active page.
#pragma once

#include <functional>

#include "ComCtrls.h"

class TZVclCustomTabControl : public TCustomTabControl {
 public:
  explicit TZVclCustomTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}
  int DetermineTabPadding() override;
};

// The activation protocol of sheets that host frames.
struct IZvFrameControllerTabSheet : public virtual IInterface {
  static constexpr TGUID IID{0x6B0E6C2A, 0x58F1, 0x4C0B, {0x9E, 0x3D, 0x27, 0xA4, 0x1F, 0x60, 0xC8, 0x15}};
  virtual void DeactivatePage() = 0;
  virtual void ActivatePage() = 0;
  virtual bool CanChange() = 0;
};

class TZVclPageControl;

class TZvclTabSheet : public TTabSheet {
 public:
  explicit TZvclTabSheet(TComponent* AOwner) : TTabSheet(AOwner) {}

  // nullptr on a page control that is not the framework's.
  TZVclPageControl* PageControl() const;
  void SetPageControl(TZVclPageControl* AValue);
  bool DoNotAutoResize() const { return FDoNotAutoResize; }
  void SetDoNotAutoResize(bool AValue) { FDoNotAutoResize = AValue; }

 protected:
  // Under a style that draws, the sheet continues its control's pane
  // (the themed pane over the sheet widened by its offset in the control).
  void PaintWindow(HDC ADC) override;

 private:
  bool FDoNotAutoResize = false;
};

using TZvclTabSheetClass = std::function<TZvclTabSheet*(TComponent* AOwner)>;

class TZVclPageControl : public TPageControl {
 public:
  explicit TZVclPageControl(TComponent* AOwner);

  // A sheet that is not the framework's answers nullptr.
  TZvclTabSheet* GetPage(int AIndex) const { return dynamic_cast<TZvclTabSheet*>(fPages[AIndex]); }
  TZvclTabSheet* Pages(int AIndex) const { return GetPage(AIndex); }
  TZvclTabSheet* ActivePage() const { return dynamic_cast<TZvclTabSheet*>(fActivePage); }
  int GetTabHeight() { return DetermineTabHeight(); }
  // A form stores TabHeight only without a custom style and when not 0.
  bool IsTabHeightStored();
  virtual TZvclTabSheetClass GetTabSheetClass();

  int DetermineTabPadding() override;
  // A tab selected from code shows its page too.
  void SetTabIndex(int AValue) override;
  void RefreshTabs() override;
  bool TabChangeAllowed() override;
  void Loaded() override;

 protected:
  void PageDeactivating(TTabSheet* APage) override;
};

// The platform's standard style hooks are made known at the layer's start.
void uVclPageControlInitialization();
void uVclPageControlFinalization();
