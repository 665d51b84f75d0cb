// The rig of the hosting tests: a 1920 x 1080 screen, a session context of
// fakes, a recording site with its own form holding a menu, a tool panel
// and a status bar, and the "SiteOperation" log in memory.
#pragma once

#include <memory>

#include "Forms.h"
#include "LogSupport.h"
#include "Menus.h"
#include "ModalRunSupport.h"
#include "SiteHostFakes.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uZvMainMenu.h"
#include "uZvPanel.h"

using namespace sitefakes;

class SiteHostRig : public ::testing::Test {
 protected:
  void SetUp() override {
    fRun.Start();
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Rect(0, 0, 1920, 1080);
    m.Primary = true;
    Screen()->SetMonitors({m});
    fHook = ZvModalHook();
    Context = MakeObj<TFakeContext>();
    Site = MakeObj<TRecordingSite>(Calls);
    Site->Context = IRef<IZvContext>(Context);
    SiteForm = std::make_unique<TForm>(nullptr);
    SiteMenu = new TZvMainMenu(SiteForm.get());
    auto* item = new TMenuItem(SiteMenu);
    item->SetName(u"miSiteAction");
    item->SetCaption(u"Akce");
    SiteMenu->Items()->Add(item);
    SitePanel = new TZvPanel(SiteForm.get());
    SitePanel->SetName(u"pnSiteTools");
    SitePanel->SetParent(SiteForm.get());
    SiteStatus = new TZvPanel(SiteForm.get());
    SiteStatus->SetName(u"pnSiteStatus");
    SiteStatus->SetParent(SiteForm.get());
    SiteStatus->SetHeight(22);
    Site->Menu = SiteMenu;
    Site->Panel = SitePanel;
    Site->StatusBar = SiteStatus;
  }
  void TearDown() override {
    ZvSetModalHook(fHook);
    ZvPump();
    // The fakes refer to each other (the site to its context, the
    // context's classes to the site): the cycles go here.
    TFakeContext::TShared& shared = Context->Shared();
    shared.Classes.clear();
    shared.Rolls.clear();
    shared.Services.clear();
    Site->Context = nullptr;
    Site->Request = nullptr;
    Site->Container = nullptr;
    fRun.Stop();
  }
  UnicodeString Key(const char16_t* ASection) { return UnicodeString(ASection) + u"\\" + ZRLGuid::Pack(Site->CLSID); }
  TPropertyStore& Stored() { return Context->Shared().Company->Properties; }

  TCallLog Calls;
  IRef<TFakeContext> Context;
  IRef<TRecordingSite> Site;
  std::unique_ptr<TForm> SiteForm;
  TZvMainMenu* SiteMenu = nullptr;
  TZvPanel* SitePanel = nullptr;
  TZvPanel* SiteStatus = nullptr;

 private:
  TZvModalHook fHook;
  TModalRun fRun;
};
