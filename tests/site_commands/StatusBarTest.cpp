// The status bar every site shows: the user, the connection, the version,
// the date with the name day, the hotline; the hints of the panels.
#include "CommandsRig.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "fSitePop.h"
#include "uCtlFunc.h"
#include "uZvStatusBar.h"

using namespace sitecommands;

namespace {

TZvSiteStatusInfo Info(bool ALogged, bool ALocal, const char16_t* AServer, int APort) {
  TZvSiteStatusInfo i;
  i.Logged = ALogged;
  i.UserName = u"U";
  i.CompanyName = u"F";
  i.ComputerName = u"PC";
  i.Version = u"1.0";
  i.Connection = u"DB";
  i.DayToday = u"Jan";
  i.DayTomorrow = u"Eva";
  i.Today = EncodeDate(2024, 3, 15);
  i.Local = ALocal;
  i.ServerName = AServer;
  i.Port = APort;
  return i;
}

class StatusBar : public CommandsRig {};

TEST_F(StatusBar, TheFirstHintNamesTheUserTheMachineAndTheServer) {
  struct TCase {
    bool Logged, Local;
    const char16_t* Server;
    int Port;
    const char* Hint;
  } cases[] = {
      {false, true, u"", 8090, "|Jméno počítače: PC|Verze: 1.0|Spojení: DB|Server: Lokálně"},
      {true, false, u"S", 8091, "Uživatel: U|Ve firmě: F|Jméno počítače: PC|Verze: 1.0|Spojení: DB|Server: S|Port: 8091"},
      {true, false, u"S", 8090, "Uživatel: U|Ve firmě: F|Jméno počítače: PC|Verze: 1.0|Spojení: DB|Server: S"},
      // A local client never names a port.
      {false, true, u"S", 8091, "|Jméno počítače: PC|Verze: 1.0|Spojení: DB|Server: Lokálně"},
  };
  for (const TCase& c : cases) {
    const TZvSiteStatusTexts t = ZvSiteStatusTexts(Info(c.Logged, c.Local, c.Server, c.Port));
    EXPECT_EQ(S8(t.Hints[1]), c.Hint);
    EXPECT_EQ(S8(t.Panels[1]), c.Logged ? "U" : "");
  }
}

TEST_F(StatusBar, PanelsByLocalization) {
  const TZvSiteStatusTexts cz = ZvSiteStatusTexts(Info(true, true, u"", 8090));
  EXPECT_EQ(S8(cz.Panels[2]), "Spojení: DB");
  EXPECT_EQ(S8(cz.Panels[3]), "Verze: 1.0");
  EXPECT_EQ(S8(cz.Panels[4]), S8(DateToStr(EncodeDate(2024, 3, 15))) + " (Jan)");
  EXPECT_EQ(S8(cz.Hints[4]), "Dnes má svátek: Jan|Zítra má svátek: Eva");
  EXPECT_EQ(cz.Hints[2], u"");
  EXPECT_EQ(cz.Hints[3], u"");
  EXPECT_EQ(cz.Hints[5], u"");
  CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
  const TZvSiteStatusTexts ch = ZvSiteStatusTexts(Info(true, true, u"", 8090));
  EXPECT_EQ(ch.Panels[4], DateToStr(EncodeDate(2024, 3, 15)));
  EXPECT_EQ(ch.Hints[4], u"");
  EXPECT_EQ(ch.Panels[5], u"");
}

TEST_F(StatusBar, TheHotlineFollowsTheLocalizationAndTheEdition) {
  ZvSiteSettings().HotlineMain = u"CZ-1";
  ZvSiteSettings().HotlineSecond = u"X-2";
  ZvSiteSettings().HotlineSlovak = u"SK-1";
  struct TCase {
    CFxLocalization::TKind Kind;
    int System;
    const char* Text;
  } cases[] = {
      {CFxLocalization::lkCzech, 0, "Hotline: CZ-1"},  {CFxLocalization::lkCzech, 2, "Hotline: CZ-1"},
      {CFxLocalization::lkCzech, 4, "Hotline: CZ-1"},  {CFxLocalization::lkCzech, 7, ""},
      {CFxLocalization::lkSlovak, 10, "Hotline: X-2"}, {CFxLocalization::lkSlovak, 3, "Hotline: SK-1"},
      {CFxLocalization::lkSwitzer, 0, ""},
  };
  for (const TCase& c : cases) {
    CFxLocalization::SetKind(c.Kind);
    ZvSetSystemIDForTesting(c.System);
    EXPECT_EQ(S8(ZvSiteHotlineText()), c.Text) << int(c.Kind) << "/" << c.System;
  }
}

TEST_F(StatusBar, TheFirstShowFillsTheSitesPanels) {
  Context->Logged = false;
  SetFixedClock(EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 0, 0));
  Central->Today = EncodeDate(2024, 3, 15);
  TTestSiteForm* form = Open();
  Site->Show();
  TZvStatusBar* bar = form->sbarSite;
  ASSERT_GE(bar->Panels().Count(), 6);
  EXPECT_EQ(bar->Panels().Items(1)->Text(), u"");
  EXPECT_EQ(S8(bar->Panels().Items(2)->Text()), "Spojení: Test");
  EXPECT_EQ(bar->Panels().Items(4)->Text(), DateToStr(EncodeDate(2024, 3, 15)) + u" (Jan)");
  EXPECT_EQ(S8(bar->Hints()->Strings(1)).rfind("|Jméno počítače: ", 0), 0u);
  EXPECT_EQ(S8(bar->Hints()->Strings(4)), "Dnes má svátek: Jan|Zítra má svátek: Eva");
  form->sbarSiteResize(bar);
  EXPECT_EQ(bar->Font().Name(), u"Tahoma");
  EXPECT_EQ(bar->Font().Height(), -11);
}

class StatusBarPicture : public StatusBar {
 protected:
  TZvPictureFonts fFonts;
};

TEST_F(StatusBarPicture, ASiteFormsStatusBarWithFivePanels) {
  SetFixedClock(EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 0, 0));
  Central->Today = EncodeDate(2024, 3, 15);
  ZvSiteSettings().HotlineMain = u"+420 544 100 100";
  TTestSiteForm* site = Open();
  Site->Show();
  TZvStatusBar* bar = site->sbarSite;
  auto* form = new TSitePopupForm(nullptr);
  form->Constraints() = TSizeConstraints{};
  form->SetClientSize(660, 120);
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->Show();
  // The bar as wide as the default window (600), the picture's width.
  form->SetClientSize(600, form->ClientHeight());
  ZvPump();
  const int widths[] = {80, 40, 100, 70, 120, 190};
  for (int i = 0; i < 6; ++i) bar->Panels().Items(i)->SetWidth(widths[i]);
  bar->Panels().Items(0)->SetText(u"Záznamů: 3");
  bar->Panels().Items(3)->SetText(u"Verze: 1.0");
  ZvPump();
  ASSERT_EQ(bar->Parent(), form->pnStatusbar);
  ZvExpectPicture(bar, "site_commands_status_bar");
  ZvCloseSite(form->Container());
  delete form;
}

}  // namespace
