#include "fAbout.h"

#include <memory>

#include "ZvResources.h"
#include "iKvorProduct.h"
#include "iKvorSystem.h"
#include "iLocalization.h"
#include "iShowWindowsACe.h"
#include "iSiteSettings.h"
#include "iZelvoSectionsACe.h"
#include "uCtlFunc.h"
#include "uFunc.h"
#include "uSystem.h"
#include "uVers.h"
#include "uZvImage.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

const TZvResource* ZvSitesResourceTable(size_t& ACount);

namespace {

// The pictures join the module's resources at their first use.
void RegisterPictures() {
  static const bool registered = [] {
    size_t count = 0;
    const TZvResource* table = ZvSitesResourceTable(count);
    ZvRegisterResources(HInstance(), table, count);
    return true;
  }();
  (void)registered;
}

TZvLabel* NewLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ATop) {
  auto* label = new TZvLabel(AOwner);
  label->SetName(AName);
  label->SetParent(AParent);
  label->SetLeft(16);
  label->SetTop(ATop);
  return label;
}

IRef<IZvBuildInfoACe> BuildInfo() { return ZvQueryExtension<IZvBuildInfoACe>(AppContext()); }

}  // namespace

TZvAboutForm::TZvAboutForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZvAboutForm");
  SetBorderStyle(bsDialog);
  SetClientSize(360, 220);
  SetKeyPreview(true);
  Image1 = new TZvImage(this);
  Image1->SetName(u"Image1");
  Image1->SetParent(this);
  Image1->SetBounds(0, 0, 360, 120);
  pnInfo = new TZvPanel(this);
  pnInfo->SetName(u"pnInfo");
  pnInfo->SetParent(this);
  pnInfo->SetCaption(u"");
  pnInfo->SetBevelOuter(bvNone);
  pnInfo->SetBounds(0, 120, 360, 100);
  lblVersion = NewLabel(this, pnInfo, u"lblVersion", 10);
  lblwww = NewLabel(this, pnInfo, u"lblwww", 32);
  lblwww->SetCaption(u"www");
  lblwww->SetCursor(crHandPoint);
  lblHotlinePhone = NewLabel(this, pnInfo, u"lblHotlinePhone", 54);
  lbl3DPartyLink = NewLabel(this, pnInfo, u"lbl3DPartyLink", 76);
  lbl3DPartyLink->SetCursor(crHandPoint);
  // A click on the picture or any key closes the box.
  Image1->OnClick = [this](TObject*) { Close(); };
  Image1->OnDblClick = [this](TObject*) { Close(); };
  OnKeyPress = [this](TObject*, char16_t&) { Close(); };
  lblwww->OnClick = [this](TObject*) { ZvDesktopOpen(lblwww->Caption()); };
  lbl3DPartyLink->OnClick = [this](TObject*) { ZvDesktopOpen(ThirdPartyLicenceURL()); };
}

TZvAboutForm* TZvAboutForm::CreateWithContext(TComponent* AOwner, const IRef<IZvContext>& AContext) {
  auto form = std::make_unique<TZvAboutForm>(AOwner);
  form->fModalDialogContext = ZvCloneContextForModalForm(AContext);
  form->FillControls();
  return form.release();
}

UnicodeString TZvAboutForm::PictureName(uint8_t ASystemID) {
  switch (ASystemID) {
    case 0:
    case 3: return u"LarkAbout";
    case 2:
    case 4:
    case 10: return u"HawkAbout";
    default: return {};
  }
}

UnicodeString TZvAboutForm::ThirdPartyLicenceURL() const {
  int major = 0, minor = 0, build = 0;
  if (IRef<IZvBuildInfoACe> info = BuildInfo()) {
    major = info->GetMajorVersion();
    minor = info->GetMinorVersion();
    build = info->GetBuildVersion();
  }
  return ZvSiteSettings().HelpSiteBaseURL +
         Format(u"legal/brix/%s/%d.%d.%d", {CFxLocalization::LanguageCode(), major, minor, build});
}

void TZvAboutForm::FillControls() {
  const uint8_t edition = ZvSystemID();
  const UnicodeString picture = PictureName(edition);
  if (!picture.empty()) {
    RegisterPictures();
    ZvLoadImageFromJPEGResource(Image1, reinterpret_cast<uintptr_t>(HInstance()), picture);
  }
  SetCaption(Format(u"O aplikaci %s", {ZRLKvorProduct::TradeMark(true, false)}));
  lblwww->SetCaption(ZRLKvorSystem::SystemWWWAddress());
  lbl3DPartyLink->SetCaption(u"Licenční podmínky třetích stran");
  UnicodeString version;
  if (IRef<IZvBuildInfoACe> info = BuildInfo()) version = info->VersionStringWithHotFix();
  version += u" " + ZvGetVersionTypeCode();
  bool scripts = false;
  if (fModalDialogContext)
    if (IRef<IZvCentralCache> central = fModalDialogContext->GetCentralCache()) {
      try {
        scripts = central->GetActiveScriptsList(nullptr, nullptr);
      } catch (const ENotImplemented&) {
        scripts = false;
      }
    }
  lblVersion->SetCaption(Format(u"verze %s %s", {version, scripts ? UnicodeString(u"(X)") : UnicodeString()}));
  const TZvSiteSettings& settings = ZvSiteSettings();
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech: {
      const bool main = edition == 0 || edition == 2 || edition == 3 || edition == 4;
      lblHotlinePhone->SetCaption(Format(u"Hotline: %s", {main ? settings.HotlineMain : settings.HotlineSecond}));
      break;
    }
    case CFxLocalization::lkSlovak:
      lblHotlinePhone->SetCaption(
          Format(u"Hotline: %s", {edition == 10 ? settings.HotlineSecond : settings.HotlineSlovak}));
      break;
    case CFxLocalization::lkSwitzer: lblHotlinePhone->SetVisible(false); break;
    default: ZRLAssertFailed(CFxLocalization::UnknownLocalizationMessage(), __FILE__, __LINE__);
  }
}

void TZvAboutForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

void ZvShowAbout(TCustomForm* AParentForm, const IRef<IZvContext>& AContext) {
  std::unique_ptr<TZvAboutForm> form(TZvAboutForm::CreateWithContext(nullptr, AContext));
  ZvShowModal(form.get(), dynamic_cast<TForm*>(AParentForm));
}
