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
#include "uZvStatusBar.h"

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
  // The picture is the default window's size (600 x 400) as its client.
  form->SetClientSize(600, 400);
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

// Docked into the popup the bar shows its texts whole: the user, the
// connection, the version and the date as wide as they read, the support
// line over the rest; a larger font (a finer screen) widens them along.
TEST_F(SiteFormPictures, TheStatusBarShowsItsTextsWhole) {
  TTestSiteForm* site = Open(nullptr, nullptr, true);
  auto* form = new TSitePopupForm(nullptr);
  form->Constraints() = TSizeConstraints{};
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->Show();
  // The bar as wide as the default window (600), the picture's width.
  form->SetClientSize(600, form->ClientHeight());
  ZvPump();
  TZvStatusBar* bar = site->sbarSite;
  ASSERT_EQ(bar->Parent(), form->pnStatusbar);
  EXPECT_EQ(bar->Width(), form->ClientWidth());
  ASSERT_EQ(bar->Panels().Count(), 6);
  auto whole = [&] {
    for (int i = 1; i <= 5; ++i) {
      const TStatusPanel* panel = bar->Panels().Items(i);
      const TRect r = bar->PanelRect(i);
      EXPECT_GE(r.Width(), ZvTextMetrics().TextWidth(bar->Font(), panel->Text()) + 4) << i << " " << S8(panel->Text());
    }
    EXPECT_EQ(bar->PanelRect(5).Right, bar->ClientWidth());
  };
  EXPECT_EQ(S8(bar->Panels().Items(2)->Text()).rfind("Spojení: ", 0), 0u);
  whole();
  ZvExpectPicture(bar, "site_status_bar");
  const int narrow = bar->Panels().Items(3)->Width();
  Screen()->SetPixelsPerInch(144);
  bar->SetHeight(bar->Height() + 1);
  ZvPump();
  Screen()->SetPixelsPerInch(96);
  EXPECT_GT(bar->Panels().Items(3)->Width(), narrow);
  whole();
  ZvCloseSite(form->Container());
  delete form;
}

}  // namespace
