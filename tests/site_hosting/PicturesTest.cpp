// What a user sees of a hosted site: the site popup with the site's tool
// panel, status bar and merged menu, and the small roll popup with the
// panel the site offers for it.
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "SiteHostRig.h"
#include "fRolPop.h"
#include "fSitePop.h"
#include "uParams.h"

namespace {

class SitePictures : public SiteHostRig {
 protected:
  void SetUp() override {
    SiteHostRig::SetUp();
    SitePanel->SetCaption(u"Nástroje agendy");
    SiteStatus->SetCaption(u"Záznamů: 12");
  }
  TZvPictureFonts fFonts;
};

TEST_F(SitePictures, TheSitePopupShowsTheSitesPanelStatusBarAndMenu) {
  TZvParameters& stored = Stored().Put(Key(u"SitePopContainers"));
  // The stored size is the window's: its client, the picture, is 360 x 220
  // inside the frame (8) and under the caption (23).
  stored.GetOrCreateParam(dtInteger, u"LargeWidth")->SetAsInteger(376);
  stored.GetOrCreateParam(dtInteger, u"LargeHeight")->SetAsInteger(259);
  auto* form = new TSitePopupForm(nullptr);
  form->Constraints() = TSizeConstraints{};
  auto* host = new TMenuItem(form->mnuMenu);
  host->SetName(u"miHostWindow");
  host->SetCaption(u"Okno");
  form->mnuMenu->Items()->Add(host);
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->SetCaption(Site->GetCaption());
  form->Show();
  ZvPump();
  EXPECT_EQ(form->Width(), 376);
  EXPECT_EQ(form->mnuMenu->Items()->Count(), 2);
  ZvExpectPicture(form, "site_popup");
  ZvCloseSite(form->Container());
  delete form;
}

TEST_F(SitePictures, TheRollPopupShowsOnlyTheSmallPanel) {
  auto* small = new TZvPanel(SiteForm.get());
  small->SetName(u"pnSmall");
  small->SetParent(SiteForm.get());
  small->SetCaption(u"Rychlý výběr");
  Site->SmallPanel = small;
  // The window's size: its client, the picture, is 300 x 180.
  Site->SmallWidth = 316;
  Site->SmallHeight = 213;
  auto* form = new TRollPopupForm(nullptr);
  form->Constraints() = TSizeConstraints{};
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->NormalizePosition(TRect{});
  form->Show();
  ZvPump();
  EXPECT_EQ(form->Width(), 316);
  EXPECT_EQ(small->Parent(), form->pnPanel);
  ZvExpectPicture(form, "roll_popup");
  ZvCloseSite(form->Container());
  delete form;
}

}  // namespace
