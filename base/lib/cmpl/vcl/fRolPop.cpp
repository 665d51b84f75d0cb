/*
 * Narrows the roll window to a small popup: its container takes over only the site's type 4 panel
 * and asks the site for the size to use while none is stored.
 */
#include "fRolPop.h"

#include "uParams.h"
#include "uZvContainers.h"

void TZvRollPopupContainer::EnumComponent(int AType, TComponent* AComponent) {
  if (AType == 4) fPanel->SetControl(dynamic_cast<TControl*>(AComponent));
}

void TZvRollPopupContainer::GetDefaultSmallSize(int& AWidth, int& AHeight) {
  if (IRef<IZvRollSite> site = Supports<IZvRollSite>(fSite)) site->GetDefaultSmallSize(AWidth, AHeight);
}

TRollPopupForm::TRollPopupForm(TComponent* AOwner) : TRollForm(AOwner, 1) {
  SetName(u"RollPopupForm");
  SetCaption(u"RollPopupForm");
  SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
}

IRef<IZvSiteContainer> TRollPopupForm::CreateContainer() {
  auto container = MakeObj<TZvRollPopupContainer>(this);
  container->SetRoll(fRoll);
  return IRef<IZvSiteContainer>(container);
}

void TRollPopupForm::LoadingProperties(TZvParameters* AParams) {
  int width = 0, height = 0;
  // The container can be asked here because LinkContainer stores it before loading. A site that is
  // no roll site leaves both defaults at 0, and NormalizePosition then reckons with the window's
  // minimum size.
  if (auto* container = dynamic_cast<TZvRollPopupContainer*>(fContainer))
    container->GetDefaultSmallSize(width, height);
  fWidth = AParams->ParamAsInteger(u"SmallWidth", width);
  fHeight = AParams->ParamAsInteger(u"SmallHeight", height);
}

void TRollPopupForm::SavingProperties(TZvParameters* AParams) {
  AParams->GetOrCreateParam(dtInteger, u"SmallWidth")->SetAsInteger(fWidth);
  AParams->GetOrCreateParam(dtInteger, u"SmallHeight")->SetAsInteger(fHeight);
}
