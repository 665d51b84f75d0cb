#include "uVclPageControl.h"

#include "Styles.h"
#include "Themes.h"

namespace {

// The framework's look wants roomier tabs than the system draws.
constexpr int kFrameworkTabPadding = 30;

IZvFrameControllerTabSheet* FrameController(TTabSheet* ASheet) {
  return dynamic_cast<IZvFrameControllerTabSheet*>(ASheet);
}

}  // namespace

int TZVclCustomTabControl::DetermineTabPadding() { return kFrameworkTabPadding; }

// ---------------------------------------------------------------------------
// TZvclTabSheet

TZVclPageControl* TZvclTabSheet::PageControl() const {
  return dynamic_cast<TZVclPageControl*>(TTabSheet::PageControl());
}

void TZvclTabSheet::SetPageControl(TZVclPageControl* AValue) { TTabSheet::SetPageControl(AValue); }

void TZvclTabSheet::PaintWindow(HDC ADC) {
  TCustomStyleServices* style = StyleServices();
  TPageControl* pages = TTabSheet::PageControl();
  if (!ADC || !pages || !style->Enabled()) return;
  if (pages->Style() != tsTabs && !TStyleManager::IsCustomStyleActive()) return;
  style->DrawElement(ADC, {teTab, 9, 0}, Rect(-fLeft, -fTop, fWidth + fLeft, fHeight + fTop));
}

// ---------------------------------------------------------------------------
// TZVclPageControl

TZVclPageControl::TZVclPageControl(TComponent* AOwner) : TPageControl(AOwner) {
  fControlStyle.Exclude(csAcceptsControls);
}

int TZVclPageControl::DetermineTabPadding() { return kFrameworkTabPadding; }

TZvclTabSheetClass TZVclPageControl::GetTabSheetClass() {
  return [](TComponent* AOwner) { return new TZvclTabSheet(AOwner); };
}

bool TZVclPageControl::IsTabHeightStored() {
  return !TStyleManager::IsCustomStyleActive() && StoredTabHeight() != 0;
}

void TZVclPageControl::SetTabIndex(int AValue) {
  TPageControl::SetTabIndex(AValue);
  if (fInSetActivePage || AValue < 0 || AValue >= PageCount()) return;
  int index = TabIndexToPageIndex(AValue);
  if (index >= 0 && index < PageCount()) SetActivePage(fPages[index]);
}

void TZVclPageControl::PageDeactivating(TTabSheet* APage) {
  if (auto* controller = FrameController(APage)) controller->DeactivatePage();
}

void TZVclPageControl::RefreshTabs() {
  if (auto* controller = FrameController(fActivePage)) controller->ActivatePage();
}

bool TZVclPageControl::TabChangeAllowed() {
  if (auto* controller = FrameController(fActivePage)) return controller->CanChange();
  return true;
}

// A stored active page other than the last inserted one is activated after
// it, so each sheet's activation runs as when the user picks it.
void TZVclPageControl::Loaded() {
  TPageControl::Loaded();
  TTabSheet* stored = fActivePage;
  if (stored != fLastInsertedPage && fLastInsertedPage) {
    SetActivePage(fLastInsertedPage);
    SetActivePage(stored);
  }
  for (TTabSheet* s : fPages) s->SetHighlighted(s->Highlighted());
}

void uVclPageControlInitialization() { ZvRegisterStandardStyleHooks(); }
void uVclPageControlFinalization() { ZvUnRegisterStandardStyleHooks(); }
