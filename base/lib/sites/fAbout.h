// The about box: the product's picture, name, version, web address,
// hotline and the link to the licence conditions of outside components.
#pragma once

#include "Forms.h"
#include "iZelvo.h"

class TZvImage;
class TZvLabel;
class TZvPanel;

class TZvAboutForm : public TForm {
 public:
  // Keeps a clone of AContext made for modal forms and fills the controls.
  static TZvAboutForm* CreateWithContext(TComponent* AOwner, const IRef<IZvContext>& AContext);
  explicit TZvAboutForm(TComponent* AOwner);

  TZvImage* Image1 = nullptr;
  TZvPanel* pnInfo = nullptr;
  TZvLabel *lblVersion = nullptr, *lblwww = nullptr, *lblHotlinePhone = nullptr, *lbl3DPartyLink = nullptr;

  // The name of the picture shown for the edition (empty: none).
  static UnicodeString PictureName(uint8_t ASystemID);
  // The licence page of the help site for this version.
  UnicodeString ThirdPartyLicenceURL() const;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  void FillControls();
  IRef<IZvContext> fModalDialogContext;
};

// Shows the about box modally over AParentForm; it is freed afterwards.
void ZvShowAbout(TCustomForm* AParentForm, const IRef<IZvContext>& AContext);
