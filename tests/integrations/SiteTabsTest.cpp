// The guide and data-protection tabs of a site form.
#include "PictureCompare.h"
#include "iZRLFileUtils.h"
#include "SiteTabsFixture.h"
#include "uUserDefinedFrameFormIntegration.h"

namespace {

using GuideTest = SiteTabsTest;

TEST_F(GuideTest, WithoutTheFileThereIsNoTabAndNothingShows) {
  MakeGuide();
  EXPECT_EQ(Guide->GetPage(), nullptr);
  EXPECT_FALSE(Guide->ExistsFile());
  EXPECT_EQ(Site->Pages->PageCount(), 2);
  // The tab would be switched to here if there were one; Show has to cope with having no page.
  Guide->SetCanProcessPage(true);
  Guide->Show(true);
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Main);
  EXPECT_TRUE(Site->Root->Children.empty());
  // Not supported: no tab even with the file.
  WriteGuide(SiteSection() + "x=1\r\n");
  MakeGuide(false);
  EXPECT_EQ(Guide->GetPage(), nullptr);
}

TEST_F(GuideTest, ASiteWithoutItsSectionGetsATabThatNeverShows) {
  // A tab is made as soon as the file exists, whatever it holds. Its section is only looked at for
  // showing, and it needs a line of its own: neither a comment nor the lines of the next section
  // count.
  for (std::string text : {std::string("[other]\r\nx=1\r\n"), SiteSection() + ";only a comment\r\n\r\n",
                           SiteSection() + "[next]\r\nx=1\r\n"}) {
    WriteGuide(text);
    MakeGuide();
    ASSERT_NE(Guide->GetPage(), nullptr) << text;
    Guide->SetCanProcessPage(true);
    Guide->Show(true);
    EXPECT_FALSE(Guide->GetPage()->TabVisible()) << text;
    EXPECT_EQ(Site->Pages->ActivePage(), Site->Main) << text;
    // Each round makes its own tab in the same page control, so the old one has to go first.
    delete Guide->GetPage();
  }
}

TEST_F(GuideTest, TheTabAndItsFrame) {
  std::string section = U8(ZRLGuid::Pack(SiteTabsSiteClass));
  EXPECT_EQ(section.size(), 26u);
  // The byte order mark stands directly before the header, and the section must still be found.
  WriteGuide("\xEF\xBB\xBF" + SiteSection() + "text=Vítejte\r\n");
  MakeGuide();
  TZvTabSheet* tab = Guide->GetPage();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->Name(), u"tabGuide");
  EXPECT_EQ(tab->Caption(), u"Začínáme&...");
  EXPECT_EQ(tab->PageIndex(), 0);
  EXPECT_EQ(Site->Pages->Pages(0), tab);
  // The tab starts hidden and appears only through Show.
  EXPECT_FALSE(tab->TabVisible());
  ASSERT_EQ(Site->Root->Children.size(), 1u);
  auto& child = Site->Root->Children[0];
  EXPECT_EQ(child->Name, u"tabGuide");
  // The child is cast to the interface so that both sides compare the same base of the object.
  EXPECT_EQ(tab->GetFrameController().get(), static_cast<IZvFrameController*>(child.get()));
  ASSERT_EQ(child->Added.size(), 1u);
  const TAddedFrame& a = child->Added[0];
  EXPECT_EQ(a.Name, u"tabGuide");
  EXPECT_EQ(a.Dock->GetControl(), tab);
  EXPECT_EQ(ZRLGuid::ToString(a.CLSID), u"{F9CDEC2B-25BB-4103-96C8-49A4C7327D34}");
  EXPECT_EQ(ZRLGuid::ToString(a.Converter), u"{CE993BA2-4025-4C83-8621-E7111A750684}");
  ASSERT_EQ(a.Contexts.size(), 2u);
  // The contexts are recorded as plain interface pointers, so the casts are what identifies them.
  // The order is the site form first, then the integration.
  EXPECT_EQ(dynamic_cast<TFakeSiteForm*>(a.Contexts[0]), Site.get());
  EXPECT_EQ(dynamic_cast<TZvGuideFrameFormIntegration*>(a.Contexts[1]), Guide.get());
  EXPECT_EQ(a.DataSource, nullptr);
  EXPECT_TRUE(Guide->HasGuideForSite());
}

TEST_F(GuideTest, ShowingAndHiding) {
  WriteGuide(SiteSection() + "x=1\r\n");
  MakeGuide();
  auto* actNew = new TZvMultiAction(Site.get());
  actNew->SetCategory(u"tabMain");
  Guide->SetActNew(actNew);
  // This permits one change of the active page, and the next Show uses it up. Without it
  // Show(true) only makes the tab visible.
  Guide->SetCanProcessPage(true);
  Guide->Show(true);
  EXPECT_TRUE(Guide->GetPage()->TabVisible());
  EXPECT_EQ(Site->Pages->ActivePage(), Guide->GetPage());
  EXPECT_FALSE(Guide->GetCanProcessPage());
  // Showing the guide twice must add its tab to the action's category only once.
  Guide->Show(true);
  EXPECT_EQ(actNew->Category(), u"tabMain,tabGuide");
  // Hiding the active guide shows the first tab.
  Guide->Show(false);
  EXPECT_FALSE(Guide->GetPage()->TabVisible());
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Main);
  // Hiding it behind another page leaves that page.
  Guide->Show(true);
  Site->Pages->ShowPage(Site->Other);
  Guide->Show(false);
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Other);
  // A site that does not let it proceed keeps everything.
  Site->Proceed = false;
  Guide->Show(true);
  EXPECT_FALSE(Guide->GetPage()->TabVisible());
  Site->Proceed = true;
  Guide->SetCanShow(false);
  Guide->Show(true);
  EXPECT_FALSE(Guide->GetPage()->TabVisible());
}

TEST_F(GuideTest, ThePageSwitchIsConsumedOnce) {
  WriteGuide(SiteSection() + "x=1\r\n");
  MakeGuide();
  // With the skip choice on, the permitted switch goes to the skip tab instead of the guide.
  Guide->SetSkipPage(true);
  Guide->SetCanProcessPage(true);
  Guide->Show(true);
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Other);  // the skip tab
  Site->Pages->ShowPage(Site->Main);
  Guide->Show(true);
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Main);  // no new switch given
  // An event answering false keeps the page but still takes the switch.
  std::vector<bool> asked;
  // The event gets the skip choice and its answer decides whether the page may change. It is asked
  // once, with false, as set below.
  Guide->SetOnShowPageEvent([&](bool ASkip) {
    asked.push_back(ASkip);
    return false;
  });
  Guide->SetSkipPage(false);
  Guide->SetCanProcessPage(true);
  Guide->Show(true);
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Main);
  EXPECT_FALSE(Guide->GetCanProcessPage());
  EXPECT_EQ(asked, std::vector<bool>{false});
  // Skipping without a skip tab, or hiding without a first tab, stays put.
  Guide->SetOnShowPageEvent(nullptr);
  Guide->SetSkipPage(true);
  Guide->SetSkipTab(nullptr);
  Guide->SetFirstTab(nullptr);
  // The guide is made the active page by hand, so that both calls below would have a reason to
  // leave it but no tab to go to.
  Site->Pages->ShowPage(Guide->GetPage());
  Guide->SetCanProcessPage(true);
  EXPECT_NO_THROW(Guide->Show(true));
  EXPECT_EQ(Site->Pages->ActivePage(), Guide->GetPage());
  EXPECT_NO_THROW(Guide->Show(false));
  EXPECT_FALSE(Guide->GetPage()->TabVisible());
}

TEST_F(GuideTest, TheSkipChoiceIsKeptAsGuideSkip) {
  auto g = MakeObj<TZvGuideFrameFormIntegration>();
  EXPECT_TRUE(g->GetCanShow());
  EXPECT_TRUE(g->GetShowSkipCheckBox());
  EXPECT_FALSE(g->GetIsSupported());
  EXPECT_FALSE(g->GetCanProcessPage());
  TZvParameters params;
  // Loading from parameters that lack the value leaves the choice off.
  g->LoadingProperties(&params);
  EXPECT_FALSE(g->GetSkipPage());
  g->SetSkipPage(true);
  g->SavingProperties(&params);
  ASSERT_NE(params.ParamByName(u"GuideSkip"), nullptr);
  EXPECT_EQ(params.ParamByName(u"GuideSkip")->GetDataType(), dtBoolean);
  // The reset makes sure that the true read at the end comes from the parameters and not from the
  // value set before.
  g->SetDefaultProperties();
  EXPECT_FALSE(g->GetSkipPage());
  g->LoadingProperties(&params);
  EXPECT_TRUE(g->GetSkipPage());
}

TEST_F(GuideTest, TheProgramFolderIsTheRunningProgramsOwn) {
  // An empty name drops the folder set by the fixture, so ProgramFolder has to find the real one.
  TZvGuideFrameFormIntegration::SetProgramFolder(u"");
  UnicodeString folder = TZvGuideFrameFormIntegration::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'/');
  // This relies on the test program being built under this very name.
  EXPECT_TRUE(ZRLFile::Exists(folder + u"test_integrations"));
  // The folder is given without a closing slash, and the file name must still get one.
  TZvGuideFrameFormIntegration::SetProgramFolder(u"/x/y");
  EXPECT_EQ(TZvGuideFrameFormIntegration::GuideFileName(), u"/x/y/guide.txt");
}

using DataProtectionTest = SiteTabsTest;

TEST_F(DataProtectionTest, NotSupportedMakesNoTabAndNoAction) {
  auto dp = MakeObj<TZvDataProtectionFrameFormIntegration>();
  dp->SetPageControl(Site->Pages);
  // Support was never switched on here and is off by default, so CreateFrame leaves both the pages
  // and the action list as they were.
  dp->CreateFrame(Site->Actions);
  EXPECT_EQ(dp->GetPage(), nullptr);
  EXPECT_EQ(Site->Actions->ActionCount(), 0);
  EXPECT_EQ(Site->Pages->PageCount(), 2);
}

TEST_F(DataProtectionTest, TheTabItsFrameAndTheRefreshAction) {
  TDataSource source(nullptr);
  auto dp = MakeObj<TZvDataProtectionFrameFormIntegration>();
  dp->SetIntegrationContext(IRef<IZvSiteForm>(static_cast<IZvSiteForm*>(Site.get())));
  dp->SetPageControl(Site->Pages);
  dp->SetDataSet(&source);
  // Support, page control and data source have to be set before CreateFrame, which uses them to
  // build the tab and to add its frame.
  dp->SetIsSupported(true);
  dp->CreateFrame(Site->Actions);
  TZvTabSheet* tab = dp->GetPage();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->Name(), u"tabDataProtection");
  EXPECT_EQ(tab->Caption(), u"Ochrana dat");
  // The form has two pages already, so the new one comes third. The guide's tab goes to the front
  // instead and starts hidden, while this one is visible at once.
  EXPECT_EQ(tab->PageIndex(), 2);  // last
  EXPECT_TRUE(tab->TabVisible());
  auto& child = Site->Root->Children.at(0);
  ASSERT_EQ(child->Added.size(), 1u);
  EXPECT_EQ(ZRLGuid::ToString(child->Added[0].CLSID), u"{BC95953C-535D-49CF-9F54-535D0290BE02}");
  EXPECT_EQ(child->Added[0].DataSource, &source);
  EXPECT_TRUE(child->Added[0].Converter.IsEmpty());
  EXPECT_EQ(child->Added[0].Contexts.size(), 2u);
  ASSERT_EQ(Site->Actions->ActionCount(), 1);
  // The list returns a general action, and the cast gives null for another type, which the next
  // line catches.
  auto* act = dynamic_cast<TZvAction*>(Site->Actions->Actions(0));
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->Name(), u"actRefreshDataProtection");
  EXPECT_EQ(act->Category(), u"tabDataProtection");
  EXPECT_EQ(act->Caption(), u"Občerstvit");
  EXPECT_EQ(act->Hint(), u"Občerstvení");
  EXPECT_EQ(act->ShortCut(), 122);
  EXPECT_EQ(act->Owner(), Site->Actions);
  // The action looks up the frame by the tab's name at the time it runs and refreshes what it
  // finds. That is why renaming the frame below is enough to make it do nothing.
  act->Execute();
  EXPECT_EQ(child->Frames.at(0)->Refreshes, 1);
  // Without the frame of the tab's name nothing happens.
  child->Frames.at(0)->Name = u"renamed";
  act->Execute();
  EXPECT_EQ(child->Frames.at(0)->Refreshes, 1);
}

TEST_F(SiteTabsTest, ThePictureOfASiteFormsTabs) {
  // The tabs are laid out in the fonts they are painted in, as on a screen.
  TZvPictureFonts fonts;
  WriteGuide(SiteSection() + "x=1\r\n");
  MakeGuide();
  auto dp = MakeObj<TZvDataProtectionFrameFormIntegration>();
  dp->SetPageControl(Site->Pages);
  dp->SetIsSupported(true);
  dp->CreateFrame(Site->Actions);
  // The user-defined forms' tab beside the detail panel holding the pages.
  auto* detail = new TZvPanel(Site.get());
  detail->SetParent(Site.get());
  detail->SetBounds(8, 8, 344, 144);
  Site->Pages->SetParent(detail);
  // The position now counts from the detail panel, so 0, 0 there is the same place as 8, 8 on the
  // form.
  Site->Pages->SetBounds(0, 0, 344, 144);
  auto forms = MakeObj<TZvUserDefinedFrameFormIntegration>();
  auto* menu = new TMenuItem(Site.get());
  menu->SetName(u"miForms");
  forms->Add(menu, detail, Site.get(), Styles.get(), Site->Root);
  // The picture is taken with the guide as the active page, which needs the permission given here.
  Guide->SetCanProcessPage(true);
  Guide->Show(true);
  ZvPump();
  ZvExpectPicture(Site.get(), "site-tabs");
}

}  // namespace
