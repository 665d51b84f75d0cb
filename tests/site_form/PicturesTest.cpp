// What a user sees of an empty site form docked in the site popup: the
// site's panel with its function box at the right, and its status bar.
#include "DateUtils.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "SiteFormRig.h"
#include "fSitePop.h"
#include "uParams.h"
#include "uSiteContainer.h"
#include "uCtlFunc.h"
#include "uZCLControlBox.h"

using namespace siteform;

namespace {

class SiteFormPictures : public SiteFormRig {
 protected:
  // The status bar shows today's date: the picture is of one day.
  void SetUp() override {
    SetFixedClock(EncodeDate(2026, 12, 17) + 0.5);
    SiteFormRig::SetUp();
  }
  void TearDown() override {
    SiteFormRig::TearDown();
    ResetClock();
  }
  TZvPictureFonts fFonts;
};

TEST_F(SiteFormPictures, AnEmptySiteFormInTheSitePopup) {
  TZvParameters& stored =
      Context->Shared().Company->Properties.Put(u"SitePopContainers\\" + ZRLGuid::Pack(kSiteCLSID));
  stored.GetOrCreateParam(dtInteger, u"LargeWidth")->SetAsInteger(420);
  stored.GetOrCreateParam(dtInteger, u"LargeHeight")->SetAsInteger(260);
  TTestSiteForm* site = Open(nullptr, nullptr, true);
  auto* action = new TZvAction(site);
  action->SetName(u"actNew");
  action->SetCaption(u"Nový");
  // Shown whatever page of the site is active.
  action->SetCategory(u"*");
  action->SetActionList(site->aclFunc);
  action->OnExecute = [](TObject*) {};
  site->sbarSite->Panels().Items(0)->SetText(u"Záznamů: 0");
  site->sbarSite->Panels().Items(0)->SetWidth(120);
  auto* form = new TSitePopupForm(nullptr);
  form->Constraints() = TSizeConstraints{};
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->SetCaption(Site->GetCaption());
  form->Show();
  ZvPump();
  EXPECT_EQ(site->pnSite->Parent(), form->pnPanel);
  EXPECT_EQ(site->sbarSite->Parent(), form->pnStatusbar);
  ASSERT_NE(site->pnFunc, nullptr);
  EXPECT_EQ(site->pnFunc->Width(), 90);
  EXPECT_EQ(site->pnFunc->Left() + site->pnFunc->Width(), site->pnSite->ClientWidth());
  // The site's menu merged: the host shows "Fun&kce" among its items.
  EXPECT_NE(ZvMenuItemByName(u"miFunc", form->mnuMenu->Items()), nullptr);
  // The function box holds the site's function.
  EXPECT_EQ(site->pnFunc->ControlCount(), 1);
  ZvExpectPicture(form, "site_form_popup");
  ZvCloseSite(form->Container());
  delete form;
}

}  // namespace
