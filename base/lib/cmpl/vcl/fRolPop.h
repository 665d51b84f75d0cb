// The small roll window: a sizeable tool window that shows only the
// panel a roll site offers for it, sized by the site's small size.
#pragma once

#include "fRolForm.h"

class TZvRollPopupContainer : public TZvFormSiteContainer {
 public:
  using TZvFormSiteContainer::TZvFormSiteContainer;
  // Only the small popup's panel (type 4); no menu, tool panel or status bar.
  void EnumComponent(int AType, TComponent* AComponent) override;
  void AfterLink() override { TZvFormSiteContainer::AfterLink(); }
  // The linked roll site's small default size.
  void GetDefaultSmallSize(int& AWidth, int& AHeight);
};

class TRollPopupForm : public TRollForm, public virtual IZvModalDialogLook {
 public:
  explicit TRollPopupForm(TComponent* AOwner);
  UnicodeString GetPropertiesSection() override { return u"RollPopupContainers"; }
  IRef<IZvSiteContainer> CreateContainer() override;
  // "SmallWidth" and "SmallHeight", by default the site's small size.
  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;
};
