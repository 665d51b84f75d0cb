// User-defined frames of a site form: items with their menu items and
// docks, the settings walk, the in-place dock's split and its limits, the
// tabbed dock's two-page rule.
#include <map>

#include "PictureCompare.h"
#include "SiteTabsFixture.h"
#include "iDPIScaling.h"
#include "uUserDefinedFrameFormIntegration.h"

namespace {

// The site form's menu items by name; a name may be taken away.
class TMenuContext : public TInterfacedObject, public virtual IZvUserDefinedFrameFormIntegrationContext {
 public:
  TMenuItem* MenuItemByName(const UnicodeString& AName) override {
    auto it = Items.find(AName);
    return it == Items.end() ? nullptr : it->second;
  }
  // Borrowed pointers: NewMenu creates the items with the site form as their owner and registers
  // them here. A test takes an entry out to play a form without that menu item.
  std::map<UnicodeString, TMenuItem*> Items;
};

// Shared set-up: Site comes from the base fixture, Context answers the menu lookups by name and
// Integration is the object under test. A test registers its menus through NewMenu, since an item
// that Context cannot find takes no part in the settings.
class UserFramesTest : public SiteTabsTest {
 protected:
  void SetUp() override {
    SiteTabsTest::SetUp();
    Integration = MakeObj<TZvUserDefinedFrameFormIntegration>();
    Integration->SetFrameController(Site->Root);
    Integration->SetIntegrationContext(Context);
  }
  void TearDown() override {
    // Dropped before the base tears down, so this reference to the integration does not outlive
    // the form whose controls it was given.
    Integration = nullptr;
    SiteTabsTest::TearDown();
  }
  TMenuItem* NewMenu(const UnicodeString& AName) {
    auto* m = new TMenuItem(Site.get());
    m->SetName(AName);
    Context->Items[AName] = m;
    return m;
  }
  // A height of 0 is passed with alClient, where the alignment decides the size.
  TZvPanel* NewPanel(TWinControl* AParent, const UnicodeString& AName, TAlign AAlign, int AHeight) {
    auto* p = new TZvPanel(Site.get());
    p->SetName(AName);
    p->SetCaption(u"");
    p->SetHeight(AHeight);
    p->SetAlign(AAlign);
    p->SetParent(AParent);
    return p;
  }
  // A host panel of the height holding a 30-pixel tool strip and a grid.
  TZvPanel* GridHost(int AHeight, TZvPanel*& AGrid) {
    Site->Pages->SetVisible(false);
    TZvPanel* host = NewPanel(Site.get(), u"pnHost", alNone, AHeight);
    host->SetBounds(0, 0, 300, AHeight);
    // With no outer bevel the client height is the whole AHeight, which the split test counts on
    // when it works from 600.
    host->SetBevelOuter(bvNone);
    NewPanel(host, u"pnTools", alTop, 30);
    AGrid = NewPanel(host, u"grdList", alClient, 0);
    return host;
  }
  IRef<TMenuContext> Context = MakeObj<TMenuContext>();
  IRef<TZvUserDefinedFrameFormIntegration> Integration;
};

// Both halves end with SetDefaultProperties, which tells the two kinds apart: the mandatory panel
// is left visible, the optional one is hidden.
TEST_F(UserFramesTest, AMandatoryItemHidesItsMenuAndStaysShown) {
  TZvPanel* panel = NewPanel(Site.get(), u"pnUser", alBottom, 40);
  TMenuItem* menu = NewMenu(u"miUser");
  IRef<IZvWinControl> place = Integration->Add(menu, panel, true);
  EXPECT_EQ(place->GetControl(), panel);
  EXPECT_FALSE(menu->Visible());
  EXPECT_TRUE(panel->Visible());
  Integration->SetDefaultProperties();
  EXPECT_TRUE(panel->Visible());
  // The two-argument panel overload is the mandatory-false one.
  TZvPanel* other = NewPanel(Site.get(), u"pnOther", alBottom, 40);
  TMenuItem* otherMenu = NewMenu(u"miOther");
  // Hidden beforehand, so the check after Add proves that Add itself shows the menu of an optional
  // item.
  otherMenu->SetVisible(false);
  Integration->Add(otherMenu, other);
  EXPECT_TRUE(otherMenu->Visible());
  EXPECT_FALSE(Integration->Item(1)->GetMandatory());
  Integration->SetDefaultProperties();
  EXPECT_FALSE(other->Visible());
}

TEST_F(UserFramesTest, AShowClickInvertsTheMenuShowsTheDockAndActivatesFrames) {
  TZvPanel* panel = NewPanel(Site.get(), u"pnUser", alBottom, 40);
  TMenuItem* menu = NewMenu(u"miUser");
  Integration->Add(menu, panel);
  panel->SetVisible(false);
  menu->Click();
  EXPECT_TRUE(menu->Checked());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(Site->Root->FormShows, 1);
  menu->Click();
  EXPECT_FALSE(menu->Checked());
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(Site->Root->FormShows, 1);  // only when shown
}

TEST_F(UserFramesTest, SettingsAreKeptPerVisibleMenuItem) {
  TZvPanel* grid = nullptr;
  GridHost(600, grid);
  TMenuItem* inPlace = NewMenu(u"miRow");
  // The cast picks the overload for a window control, which splits the grid's parent. Without it
  // the panel overload would be taken and the grid itself would be the place.
  Integration->Add(inPlace, static_cast<TWinControl*>(grid));
  TZvPanel* panel = NewPanel(Site.get(), u"pnUser", alBottom, 40);
  TMenuItem* hidden = NewMenu(u"miHidden");
  Integration->Add(hidden, panel);
  // Comes after Add, because Add makes the menu of an optional item visible again.
  hidden->SetVisible(false);
  TMenuItem* gone = NewMenu(u"miGone");
  Integration->Add(gone, NewPanel(Site.get(), u"pnGone", alBottom, 40));
  Context->Items.erase(u"miGone");  // the form has no such item: skipped

  inPlace->SetChecked(true);
  TZvParameters saved;
  Integration->SavingProperties(&saved);
  // Both entries belong to miRow: its checked flag and its height. The hidden and the missing menu
  // item add nothing.
  ASSERT_EQ(saved.Count(), 2);
  EXPECT_EQ(saved.ParamByName(u"miRow")->GetDataType(), dtBoolean);
  EXPECT_TRUE(saved.ParamAsBoolean(u"miRow", false));
  EXPECT_EQ(saved.ParamByName(u"miRow\\FormHeight")->GetDataType(), dtInteger);
  EXPECT_EQ(saved.ParamAsInteger(u"miRow\\FormHeight", 0), 200);  // a third of the host
  EXPECT_EQ(saved.ParamByName(u"miHidden"), nullptr);

  // Loading leaves the hidden item as it is.
  panel->SetVisible(true);
  TZvParameters stored;
  stored.NewFromDataType(dtBoolean, u"miHidden")->SetAsBoolean(false);
  stored.NewFromDataType(dtBoolean, u"miRow")->SetAsBoolean(false);
  Integration->LoadingProperties(&stored);
  EXPECT_TRUE(panel->Visible());
  EXPECT_FALSE(inPlace->Checked());
  IRef<IZvDock> row = Integration->Item(0)->GetDock();
  EXPECT_FALSE(row->GetVisible());
  // The split gave the panel 200, so 300 shows that loading sets a default height when the entry
  // is missing instead of keeping the present one.
  EXPECT_EQ(row->GetFramePlacement()->GetControl()->Height(), 300);  // no stored height

  // Without a context the settings cannot be handled.
  auto bare = MakeObj<TZvUserDefinedFrameFormIntegration>();
  bare->Add(NewMenu(u"miBare"), NewPanel(Site.get(), u"pnBare", alBottom, 40));
  try {
    bare->SetDefaultProperties();
    ADD_FAILURE() << "no assertion";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"uUserDefinedFrameFormIntegration"), UnicodeString::npos);
  }
}

TEST_F(UserFramesTest, TheInPlaceDockSplitsTheGridsParent) {
  TZvPanel* grid = nullptr;
  TZvPanel* host = GridHost(600, grid);
  TMenuItem* menu = NewMenu(u"miRow");
  IRef<IZvWinControl> place = Integration->Add(menu, static_cast<TWinControl*>(grid));
  auto* gridPanel = dynamic_cast<TZvPanel*>(Site->FindComponent(u"ForOriginalPanelNamegrdList"));
  auto* rowPanel = dynamic_cast<TZvPanel*>(Site->FindComponent(u"UserFormPanelNamegrdList"));
  ASSERT_NE(gridPanel, nullptr);
  ASSERT_NE(rowPanel, nullptr);
  EXPECT_EQ(place->GetControl(), rowPanel);
  EXPECT_EQ(grid->Parent(), gridPanel);
  // Not just the grid moves: the tool strip goes with it into the new upper panel, so the two stay
  // together above the splitter.
  EXPECT_EQ(Site->FindComponent(u"pnTools")->GetParentComponent(), gridPanel);
  EXPECT_EQ(gridPanel->Parent(), host);
  EXPECT_EQ(gridPanel->Align(), alClient);
  EXPECT_EQ(rowPanel->Align(), alBottom);
  EXPECT_EQ(rowPanel->Height(), 200);
  TZvSplitter* splitter = nullptr;
  for (int i = 0; i < host->ControlCount(); ++i)
    if (auto* s = dynamic_cast<TZvSplitter*>(host->Controls(i))) splitter = s;
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->Cursor(), crVSplit);
  EXPECT_LE(splitter->Top() + splitter->Height(), rowPanel->Top());
  // The minimum of the grid panel: the other controls' 30 + Scale(100).
  auto* dock = dynamic_cast<TZvUserDefinedFrameFormIntegration::TZvInPlaceDock*>(
      Integration->Item(0)->GetDock().get());
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->GridPanelMinHeight(), 130);
  // Size is the height asked for the lower panel. What is left above is 600 less the splitter less
  // Size: the second case leaves exactly 130 and passes, the third leaves 129 and is refused. The
  // lower panel itself needs 60, so 59 is refused.
  struct Case {
    int Size;
    bool Accept;
  } cases[] = {{300, true}, {600 - splitter->Height() - 130, true}, {600 - splitter->Height() - 129, false},
               {60, true},  {59, false}};
  for (const auto& c : cases) {
    int size = c.Size;
    bool accept = true;
    splitter->OnCanResize(splitter, size, accept);
    EXPECT_EQ(accept, c.Accept) << c.Size;
  }
  // Heights the dock sets keep the grid panel's minimum and Scale(60).
  EXPECT_EQ(dock->LimitedHeight(300), 300);
  // 1000 is cut to the same largest height that the splitter accepts above.
  EXPECT_EQ(dock->LimitedHeight(1000), host->ClientHeight() - splitter->Height() - 130);
  EXPECT_EQ(dock->LimitedHeight(10), 60);
  // 144 / 96 = 1.5, so the lower limit of 60 becomes 90.
  Screen()->SetPixelsPerInch(144);
  EXPECT_EQ(dock->LimitedHeight(10), 90);
  // Put back because the setting is shared beyond this test. A failed EXPECT does not leave the
  // test, so this line is still reached.
  Screen()->SetPixelsPerInch(96);
}

TEST_F(UserFramesTest, ThePictureOfAnInPlaceDock) {
  Site->SetClientSize(320, 260);
  TZvPanel* grid = nullptr;
  TZvPanel* host = GridHost(240, grid);
  grid->SetCaption(u"Seznam");
  grid->SetColor(clWindow);
  dynamic_cast<TZvPanel*>(Site->FindComponent(u"pnTools"))->SetCaption(u"Nástroje");
  TMenuItem* menu = NewMenu(u"miRow");
  IRef<IZvWinControl> place = Integration->Add(menu, static_cast<TWinControl*>(grid));
  auto* row = dynamic_cast<TZvPanel*>(place->GetControl());
  row->SetCaption(u"Uživatelský formulář");
  row->SetColor(clInfoBk);
  // Hidden through the dock first, so that the click does the showing and the picture has the
  // state a click leaves behind.
  Integration->Item(0)->GetDock()->SetVisible(false);
  menu->Click();
  ZvPump();
  ZvExpectPicture(host, "in-place-dock");
}

TEST_F(UserFramesTest, TheTabbedDockFollowsTheTwoPageRule) {
  // Two pages: the ordinary one and the user-defined one go together.
  TZvTabSheet* user = Site->Other;
  TMenuItem* menu = NewMenu(u"miTab");
  Integration->Add(menu, user);
  EXPECT_FALSE(user->TabVisible());
  auto dock = Integration->Item(0)->GetDock();
  // With two pages, hiding the dock takes both tabs away, yet Main remains the active page, so its
  // content is still the one on view.
  dock->SetVisible(false);
  EXPECT_FALSE(Site->Main->TabVisible());
  EXPECT_EQ(Site->Pages->ActivePage(), Site->Main);
  dock->SetVisible(true);
  EXPECT_TRUE(Site->Main->TabVisible());
  EXPECT_TRUE(user->TabVisible());
  // Three pages: only its own tab.
  TZvTabSheet* third = Site->NewPage(u"tabThird", u"Třetí");
  // The third page was created after Add, so the pages are counted when the visibility is set, not
  // when the item was added.
  dock->SetVisible(false);
  EXPECT_FALSE(user->TabVisible());
  EXPECT_TRUE(Site->Main->TabVisible());
  EXPECT_TRUE(third->TabVisible());
}

// A session whose security service fails (so it grants nothing) and which
// counts the object-space requests.
class TNoRightContext : public TInterfacedObject, public virtual IZvContext {
 public:
  IRef<IZvCentralCache> GetCentralCache() override { throw Exception(u"no security service"); }
  IRef<IZvCompanyCache> GetCompanyCache() override { throw Exception(u"no security service"); }
  IRef<IInterface> GetObjectSpace() override {
    ++SpaceAsked;
    return nullptr;
  }
  // The clone is the same object, so requests made through it land in the same counter.
  IRef<IZvContext> Clone(bool) override { return this; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  int SpaceAsked = 0;
};

TEST_F(UserFramesTest, TheConditionsAreAskedForOnlyWithAClassAndTheRight) {
  auto ctx = MakeObj<TNoRightContext>();
  Integration->CreateOrUpdateUserDefinedFormConditions(TGUID{}, ctx, Site.get());
  EXPECT_EQ(ctx->SpaceAsked, 0);
  // With a class given it is the missing right that stops the request; the call before stops at
  // the empty class id.
  Integration->CreateOrUpdateUserDefinedFormConditions(SiteTabsSiteClass, ctx, Site.get());
  EXPECT_EQ(ctx->SpaceAsked, 0);
  EXPECT_EQ(ZRLGuid::ToString(CLSID_ZvUserDefinedFormConditions), u"{737E9C35-546E-4CFA-B756-497059D70C71}");
  EXPECT_EQ(ZRLGuid::ToString(IZvUserDefinedFormConditions::IID), u"{75193603-17CD-4F68-8A6C-2281938952DE}");
}

TEST_F(UserFramesTest, TheFormsTabBesideADetailPanel) {
  // A detail panel without a page control: one is built around it.
  Site->Pages->SetVisible(false);
  TZvPanel* detail = NewPanel(Site.get(), u"pnDetail", alClient, 0);
  auto root = MakeObj<TRecordingController>(u"root");
  TMenuItem* menu = NewMenu(u"miForms");
  IRef<IZvWinControl> place = Integration->Add(menu, detail, Site.get(), Styles.get(), root);
  auto* panel = dynamic_cast<TZvPanel*>(Site->FindComponent(u"pnSiteDetailPanelX"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), Site.get());
  EXPECT_EQ(panel->Align(), alClient);
  EXPECT_EQ(panel->BevelOuter(), bvLowered);
  auto* pc = dynamic_cast<TZvPageControl*>(panel->FindComponent(u"pnSiteDetailPageControlX"));
  ASSERT_NE(pc, nullptr);
  ASSERT_EQ(pc->PageCount(), 2);
  EXPECT_EQ(pc->Pages(0)->Name(), u"tabSiteDetailX");
  EXPECT_EQ(pc->Pages(0)->Caption(), u"&Hlavní údaje");
  // The detail panel now sits on the first page, while the new outer panel has taken its place and
  // alignment on the form.
  EXPECT_EQ(detail->Parent(), pc->Pages(0));
  EXPECT_EQ(pc->Pages(1)->Name(), u"tabSiteUserFormX");
  EXPECT_EQ(pc->Pages(1)->Caption(), u"For&muláře");
  EXPECT_EQ(place->GetControl(), pc->Pages(1));
  EXPECT_TRUE(pc->Pages(1)->TabVisible());
  // Controllers: the page control's under the given one, its sheets under it.
  ASSERT_EQ(root->Children.size(), 1u);
  EXPECT_EQ(root->Children[0]->Name, u"pnSiteDetailPageControlX");
  std::vector<UnicodeString> names;
  for (auto& c : root->Children[0]->Children) names.push_back(c->Name);
  EXPECT_EQ(names, (std::vector<UnicodeString>{u"tabSiteDetailX", u"tabSiteUserFormX"}));

  // A detail panel that holds a framework page control gets only the tab.
  TZvPanel* second = NewPanel(Site.get(), u"pnSecond", alBottom, 80);
  auto* inner = new TZvPageControl(Site.get());
  inner->SetParent(second);
  // The added sheet goes under the page control's own controller, so root still has just the one
  // child counted above.
  inner->SetFrameController(MakeObj<TRecordingController>(u"inner"));
  auto* only = new TZvTabSheet(inner);
  only->SetPageControl(inner);
  // The one existing page and the new tab make two. The last argument marks the item as mandatory,
  // which the final check reads back.
  Integration->Add(NewMenu(u"miSecond"), second, Site.get(), Styles.get(), root, true);
  ASSERT_EQ(inner->PageCount(), 2);
  EXPECT_EQ(inner->Pages(1)->Caption(), u"For&muláře");
  EXPECT_EQ(second->Parent(), Site.get());
  EXPECT_EQ(root->Children.size(), 1u);
  EXPECT_TRUE(Integration->Item(1)->GetMandatory());
}

}  // namespace
