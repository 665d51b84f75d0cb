// Container pins over a site-container double (one pin list, the
// container's main menu, content panel and status panel) and the
// framework's main menu that the menu pins merge into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "Menus.h"
#include "ExtCtrls.h"
#include "iZCLMessages.h"
#include "uMenuMerger.h"
#include "uZvContainers.h"
#include "uZvMainMenu.h"

namespace {

// A plain function, so its address fits SetVersionTypeSource. While it is installed, UnMergeAll
// tolerates a merge that was left over.
int ProductionBuild() { return 1; }

// A control that records the framework's before-destroy message and the
// destruction of its window, with whether csRecreating was set then.
template <class Base>
class TWatched : public Base {
 public:
  // The log is borrowed and must outlive the control, whose last window may be destroyed as late
  // as its form. Members of the base need this-> because Base is a template parameter.
  TWatched(TComponent* AOwner, const char* AName, std::vector<std::string>* ALog) : Base(AOwner), fLog(ALog) {
    this->SetName(U16(AName));
  }
  // Logged before the base sees the message, so the entry stands ahead of anything the base does
  // in answer to it.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_ZV_BEFOREDESTROYHANDLE) fLog->push_back("before " + U8(this->Name()));
    Base::WndProc(M);
  }
  void DestroyWnd() override {
    // ControlState is read before the base destroys the window, so the suffix tells what the
    // caller had set on entry.
    fLog->push_back(std::string("destroy ") + U8(this->Name()) +
                    (this->ControlState().Contains(csRecreating) ? " recreating" : ""));
    Base::DestroyWnd();
  }

 private:
  std::vector<std::string>* fLog;
};
using TWatchedPanel = TWatched<TPanel>;

// An empty log gives an empty string; the entries "before a" and "destroy a" give "before a;
// destroy a".
std::string Joined(const std::vector<std::string>& ALines) {
  std::string r;
  for (const auto& l : ALines) r += (r.empty() ? "" : "; ") + l;
  return r;
}

// What a site container holds: its form with the main menu, the content
// and status panels, the three pins in one list; and the hosted site's
// form with its menu, its panel and status bar.
class SiteContainer : public ControlsTest {
 protected:
  // Builds both sides but announces nothing: the pins know their hosts only, and each test decides
  // when the site's parts are handed over. The controls belong to their forms, the pins to nobody
  // until TearDown deletes them.
  void SetUp() override {
    ControlsTest::SetUp();
    Container = std::make_unique<TForm>(nullptr);
    Container->SetBounds(0, 0, 400, 300);
    Menu = new TZvMainMenu(Container.get());
    AddItem(Container.get(), Menu->Items(), u"miFile", u"Soubor");
    AddItem(Container.get(), Menu->Items(), u"miHelp", u"Nápověda");
    Content = new TWatchedPanel(Container.get(), "pnContent", &Log);
    Content->SetParent(Container.get());
    Status = new TWatchedPanel(Container.get(), "pnStatus", &Log);
    Status->SetParent(Container.get());
    Site = std::make_unique<TForm>(nullptr);
    Site->SetName(u"SiteForm");
    SiteMenu = new TMainMenu(Site.get());
    SiteEdit = AddItem(Site.get(), SiteMenu->Items(), u"miEdit", u"Úpravy");
    SiteUndo = AddItem(Site.get(), SiteEdit, u"miUndo", u"Zpět");
    SitePanel = new TWatchedPanel(Site.get(), "pnSite", &Log);
    SitePanel->SetParent(Site.get());
    SiteStatus = new TWatchedPanel(Site.get(), "pnSiteStatus", &Log);
    SiteStatus->SetParent(Site.get());
    // Without auto-delete a Reset keeps the pins, so the raw pin pointers of the fixture stay
    // valid until DeleteAll.
    Pins = std::make_unique<TZvContainerPinList>(false);
    Pins->Reset();
    MenuPin = new TZvMenuContainerPin(Menu);
    PanelPin = new TZvControlContainerPin(Content);
    StatusPin = new TZvControlContainerPin(Status);
    // The order of adding fixes the indexes: menu 0, content 1, status 2. The test of Release and
    // Delete counts on it.
    Pins->Add(MenuPin);
    Pins->Add(PanelPin);
    Pins->Add(StatusPin);
  }
  // The reset has to run while both forms live, because it gives lent controls back to the site's
  // form. The version source is cleared first, so a test that ended early cannot pass its own
  // source on to the next.
  void TearDown() override {
    TZvMenuMerger::SetVersionTypeSource(nullptr);
    // As the container's destruction does: reset, delete the pins, free the list.
    Pins->Reset();
    Pins->DeleteAll();
    Pins.reset();
    Site.reset();
    Container.reset();
    ControlsTest::TearDown();
  }
  // Owner and parent are separate: the owner frees the item, the parent shows it. Items are
  // appended, so miHelp is Items(1) of the container's menu.
  static TMenuItem* AddItem(TComponent* AOwner, TMenuItem* AParent, const char16_t* AName, const char16_t* ACaption) {
    auto* i = new TMenuItem(AOwner);
    i->SetName(AName);
    i->SetCaption(ACaption);
    AParent->Add(i);
    return i;
  }
  // Only the direct children are listed, and a bar follows each item with a break. Soubor and
  // Nápověda, the second with mbBreak, give "Soubor Nápověda|".
  static std::string Level(TMenuItem* AItem) {
    std::string r;
    for (int i = 0; i < AItem->Count(); ++i)
      r += (r.empty() ? "" : " ") + U8(AItem->Items(i)->Caption()) + (AItem->Items(i)->Break() != mbNone ? "|" : "");
    return r;
  }
  // The site announces its parts by kind.
  void Announce() {
    // Assigning to an inactive pin moves nothing; the parts change places when the pin is
    // activated.
    MenuPin->SetMenu(SiteMenu);
    PanelPin->SetControl(SitePanel);
    StatusPin->SetControl(SiteStatus);
  }

  // Declared ahead of the forms, so it is destroyed after them and the watched controls can write
  // to it to the last.
  std::vector<std::string> Log;
  std::unique_ptr<TForm> Container, Site;
  TZvMainMenu* Menu = nullptr;
  TWatchedPanel *Content = nullptr, *Status = nullptr, *SitePanel = nullptr, *SiteStatus = nullptr;
  TMainMenu* SiteMenu = nullptr;
  TMenuItem *SiteEdit = nullptr, *SiteUndo = nullptr;
  std::unique_ptr<TZvContainerPinList> Pins;
  TZvMenuContainerPin* MenuPin = nullptr;
  TZvControlContainerPin *PanelPin = nullptr, *StatusPin = nullptr;
};

TEST_F(SiteContainer, ShowingAndHidingLendsTheSitesPartsAndTakesThemBack) {
  // A break on the second item puts a bar into the text, so the comparison after unmerging covers
  // breaks as well as captions.
  Menu->Items()->Items(1)->SetBreak(mbBreak);
  const std::string before = Level(Menu->Items());
  Announce();
  EXPECT_FALSE(MenuPin->Active());
  Pins->SetActive(true);
  EXPECT_TRUE(MenuPin->Active() && PanelPin->Active() && StatusPin->Active());
  EXPECT_EQ(SitePanel->Parent(), Content);
  EXPECT_EQ(SiteStatus->Parent(), Status);
  EXPECT_NE(Level(Menu->Items()), before) << "merged";
  EXPECT_NE(Menu->MenuItemByName(u"MIUNDO", Menu->Items()), nullptr);
  Pins->SetActive(false);
  EXPECT_EQ(Level(Menu->Items()), before) << "captions and breaks as before";
  EXPECT_EQ(SitePanel->Parent(), Site.get());
  EXPECT_EQ(SiteStatus->Parent(), Site.get());
  Pins->SetActive(false);
  EXPECT_EQ(Level(Menu->Items()), before) << "a second deactivation does nothing";
}

TEST_F(SiteContainer, AnEmptyListAnswersFalseAndActivatingItChangesOnlyItsOwnState) {
  TZvContainerPinList empty(false);
  EXPECT_FALSE(empty.ContainsObject(SitePanel));
  EXPECT_FALSE(empty.ContainsControl(SitePanel));
  empty.SetActive(true);
  EXPECT_TRUE(empty.Active());
  EXPECT_EQ(empty.Count(), 0);
}

// The list hands its state on when SetActive is called, not in Add, so the late pin needs a full
// round of off and on. PanelPin shares the host Content but has no control here.
TEST_F(SiteContainer, APinAddedToAnActiveListWaitsForTheNextActivation) {
  Pins->SetActive(true);
  auto* late = new TZvControlContainerPin(Content);
  late->SetControl(SitePanel);
  Pins->Add(late);
  EXPECT_FALSE(late->Active());
  EXPECT_EQ(SitePanel->Parent(), Site.get());
  Pins->SetActive(false);
  Pins->SetActive(true);
  EXPECT_TRUE(late->Active());
  EXPECT_EQ(SitePanel->Parent(), Content);
}

TEST_F(SiteContainer, DeactivatingWalksTheReturnParentChildrenFirstAroundEachHandleDestruction) {
  auto* inner = new TWatchedPanel(Site.get(), "pnInner", &Log);
  inner->SetParent(SitePanel);
  auto* leaf = new TWatched<TCustomControl>(Site.get(), "leaf", &Log);
  leaf->SetParent(inner);
  // Windows must exist before the walk can destroy them; without Show there would be no
  // destructions to log.
  Site->Show();
  ASSERT_TRUE(Site->HandleAllocated());
  PanelPin->SetControl(SitePanel);
  PanelPin->SetActive(true);
  // Drops whatever the move into the container logged, leaving only the way back.
  Log.clear();
  PanelPin->SetActive(false);
  EXPECT_EQ(Joined(Log),
            "before pnSiteStatus; destroy pnSiteStatus recreating; before leaf; destroy leaf recreating; "
            "before pnInner; destroy pnInner recreating; before pnSite; destroy pnSite recreating")
      << "the form itself comes last";
  // The state is set just around the destruction and must not stay behind. The form is not a
  // watched control, so its own destruction shows only in the missing handle.
  EXPECT_FALSE(SitePanel->ControlState().Contains(csRecreating));
  EXPECT_FALSE(Site->HandleAllocated());
}

// Swapping the control ends the activation: the old one goes home, the new one stays where it is
// with Status noted as its return parent, and the caller has to activate again.
TEST_F(SiteContainer, SetControlOnAnActivePinReturnsTheOldControlFirst) {
  PanelPin->SetControl(SitePanel);
  PanelPin->SetActive(true);
  auto* other = new TWatchedPanel(Container.get(), "pnOther", &Log);
  other->SetParent(Status);
  Log.clear();
  PanelPin->SetControl(other);
  EXPECT_EQ(SitePanel->Parent(), Site.get());
  EXPECT_NE(Joined(Log).find("before pnSite"), std::string::npos) << "the walk ran over the old parent";
  EXPECT_FALSE(PanelPin->Active());
  EXPECT_EQ(PanelPin->ReturnParent(), Status);
  PanelPin->SetActive(true);
  PanelPin->SetActive(false);
  EXPECT_EQ(other->Parent(), Status);
}

// The pins are never activated here: containment is answered from the announced parts alone. For c
// the chain is c, b, a, SitePanel.
TEST_F(SiteContainer, ContainmentOfControlsAndMenuItems) {
  auto* a = new TPanel(Site.get());
  a->SetParent(SitePanel);
  auto* b = new TPanel(Site.get());
  b->SetParent(a);
  auto* c = new TPanel(Site.get());
  c->SetParent(b);
  Announce();
  EXPECT_TRUE(PanelPin->ContainsControl(c)) << "three levels down";
  EXPECT_FALSE(PanelPin->ContainsControl(Content)) << "the host";
  EXPECT_TRUE(MenuPin->ContainsObject(SiteUndo));
  EXPECT_TRUE(MenuPin->ContainsObject(SiteMenu->Items())) << "the root item";
  EXPECT_FALSE(MenuPin->ContainsObject(SiteMenu)) << "the menu component";
  EXPECT_TRUE(Pins->ContainsControl(c));
  EXPECT_TRUE(Pins->ContainsObject(SiteUndo));
  EXPECT_FALSE(Pins->ContainsControl(Container.get()));
}

TEST_F(SiteContainer, ResetKeepsOrFreesThePinsByAutoDelete) {
  Announce();
  Pins->SetActive(true);
  Pins->Reset();
  ASSERT_EQ(Pins->Count(), 3);
  EXPECT_FALSE(Pins->Active());
  EXPECT_TRUE(!MenuPin->Active() && MenuPin->Menu() == nullptr);
  EXPECT_TRUE(!PanelPin->Active() && PanelPin->Control() == nullptr);
  EXPECT_EQ(SitePanel->Parent(), Site.get());
  // With auto-delete the pins go (the sanitizer build sees them freed).
  TZvContainerPinList owning(true);
  auto* pin = new TZvControlContainerPin(Content);
  pin->SetControl(SiteStatus);
  owning.Add(pin);
  // A pin list can itself be a pin, so lists nest and auto-delete has to cope with both kinds.
  owning.Add(new TZvContainerPinList(false));
  // Lends SiteStatus out, so that Reset has to return it before the pin that knows its old parent
  // is freed.
  owning.SetActive(true);
  EXPECT_EQ(SiteStatus->Parent(), Content);
  owning.Reset();
  EXPECT_EQ(owning.Count(), 0);
  EXPECT_EQ(SiteStatus->Parent(), Site.get());
}

TEST_F(SiteContainer, ReleaseAndDeleteOfPins) {
  TZvControlContainerPin stranger(Content);
  Pins->Release(&stranger);
  EXPECT_EQ(Pins->Count(), 3) << "a pin not in the list";
  // Release takes the pin out without freeing it, so the test becomes its owner through the smart
  // pointer below.
  Pins->Release(StatusPin);
  EXPECT_EQ(Pins->Count(), 2);
  std::unique_ptr<TZvControlContainerPin> released(StatusPin);
  StatusPin = nullptr;
  // With StatusPin gone, index 1 is PanelPin. Its pointer is cleared because the pin must not be
  // used after Delete.
  Pins->Delete(1);
  PanelPin = nullptr;
  EXPECT_EQ(Pins->Count(), 1);
  EXPECT_EQ(Pins->Pins(0), MenuPin);
  EXPECT_ANY_THROW(Pins->Pins(5));
  EXPECT_ANY_THROW(Pins->Delete(-1));
}

// The panel is owned by the site's form but has no parent, so there is nowhere to return it to and
// the pin must set its parent to null.
TEST_F(SiteContainer, AControlPinnedWithoutParentIsDetachedOnReturn) {
  auto* loose = new TWatchedPanel(Site.get(), "pnLoose", &Log);
  PanelPin->SetControl(loose);
  PanelPin->SetActive(true);
  EXPECT_EQ(loose->Parent(), Content);
  Log.clear();
  PanelPin->SetActive(false);
  EXPECT_EQ(loose->Parent(), nullptr);
  EXPECT_TRUE(Log.empty()) << "no walk without a parent";
}

TEST_F(SiteContainer, MainMenuUnMergeWithoutMergeAndSearchBelowTheStartItem) {
  const std::string before = Level(Menu->Items());
  Menu->UnMerge();
  EXPECT_EQ(Level(Menu->Items()), before);
  EXPECT_TRUE(Menu->HasMenuMerger()) << "made on first use";
  EXPECT_EQ(Menu->MenuItemByName(u"miEdit", SiteEdit), nullptr) << "only the start item bears the name";
  // Started at the root, the search goes down through miEdit to miUndo and ignores case.
  EXPECT_EQ(Menu->MenuItemByName(u"MIUNDO", SiteMenu->Items()), SiteUndo);
}

// Uses a menu of its own, so the fixture's menu is not left merged for TearDown. The same leftover
// merge is met three times: it throws, is tolerated under the other version source, and is
// reported on destruction.
TEST_F(SiteContainer, AMergeLeftIsAnInconsistencyInADevelopmentBuild) {
  auto* menu = new TZvMainMenu(Container.get());
  menu->Merge(SiteMenu);
  EXPECT_THROW(menu->UnMergeAll(), Exception);
  TZvMenuMerger::SetVersionTypeSource(&ProductionBuild);
  EXPECT_NO_THROW(menu->UnMergeAll());
  TZvMenuMerger::SetVersionTypeSource(nullptr);
  std::vector<UnicodeString> handled;
  // The destructor's complaint arrives here instead of being thrown out of delete. An exception of
  // a foreign type is kept as an empty text, which would fail the comparison below.
  Application()->OnException = [&](TObject*, const std::exception& E) {
    auto* ex = dynamic_cast<const Exception*>(&E);
    handled.push_back(ex ? ex->Message() : u"");
  };
  delete menu;
  // The handler captures a local by reference, so it has to go before the test returns.
  Application()->OnException = nullptr;
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0], TZvMenuMerger::InconsistencyText());
}

}  // namespace
