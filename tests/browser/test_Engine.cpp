// The browser engine over a headless browser: navigation targets, extra
// headers and their origin, POST data, Accept-Language, the context menu,
// keys, focus, popups and mail links, load events.
#include <gtest/gtest.h>

#include "BrowserSupport.h"
#include "FakeEnvACe.h"
#include "StringList.h"
#include "TestSupport.h"
#include "iAppContext.h"
#include "iZelvoEnvACe.h"
#include "uAppContext.h"
#include "uFunc.h"
#include "uZALChromium.h"
#include "uZvBrowserFindDialog.h"

namespace {

// Runs a control over fake browsers and records what would be handed to the desktop in place of
// opening it. The opener is shared by the process and captures this fixture, so TearDown must
// remove it. Browsers comes before Control because the factory has to outlive the control that
// uses it.
class TEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvSetDesktopOpener([this](const std::vector<UnicodeString>& argv) {
      // Keeps the first argument after the program, the address to open. at() throws if a command
      // comes without one.
      Opened.push_back(argv.at(1));
      return true;
    });
  }
  void TearDown() override { ZvSetDesktopOpener(nullptr); }

  // Browser and Engine may be used only after a first Navigate, since nothing is created before
  // that.
  TFakeBrowser& Browser() { return Browsers.Last(); }
  TZALChromiumEngine& Engine() { return *Control.ChromiumBrowser(); }

  TFakeBrowsers Browsers;
  TZALChromium Control;
  std::vector<UnicodeString> Opened;
};

// The caller owns the list returned.
TStringList* Headers(std::initializer_list<const char16_t*> items) {
  auto* l = new TStringList;
  for (auto s : items) l->Add(s);
  return l;
}

}  // namespace

TEST_F(TEngineFixture, BlankTargetFallsBackToDefaultUrlThenAboutBlank) {
  Control.SetDefaultURL(u"");
  Control.Navigate(u"  ");
  ASSERT_EQ(Browser().Loads.size(), 1u);
  EXPECT_EQ(Browser().Loads[0], u"about:blank");
  Control.SetDefaultURL(u"https://start.example/");
  // The setter also has to reach an engine that already exists, not just the next one to be
  // created.
  EXPECT_EQ(Engine().DefaultUrl, u"https://start.example/");
  Control.Navigate(u"");
  EXPECT_EQ(Browser().Loads.back(), u"https://start.example/");
  // Proxy: the system's unless a server and a port are both set.
  EXPECT_EQ(Browser().Proxies.back().Type, ZAL_PROXY_TYPE_SYSTEM);
  // Changed on a running engine, the proxy takes effect with the next navigation, which is why
  // Navigate comes before the check.
  Control.ProxyServer = u"proxy.local";
  Control.ProxyPort = 3128;
  Control.Navigate(u"https://x/");
  EXPECT_EQ(Browser().Proxies.back().Type, ZAL_PROXY_TYPE_FIXED_SERVERS);
  EXPECT_EQ(Browser().Proxies.back().Port, 3128u);
}

TEST_F(TEngineFixture, ExtraHeadersGoOnlyToTheNavigatedOriginUntilTheNextNavigation) {
  std::unique_ptr<TStringList> h(Headers({u"Authorization=Bearer t0k", u"X-Id=7"}));
  Control.Navigate(u"https://bank.example/login", h.get());
  auto own = Browser().Resource(u"https://bank.example/img/logo.png");
  EXPECT_EQ(HeaderOf(own, u"Authorization"), u"Bearer t0k");
  EXPECT_EQ(HeaderOf(own, u"X-Id"), u"7");
  EXPECT_EQ(HeaderOf(own, u"Accept-Language"), u"cs, sk;q=0.9, en;q=0.8");
  EXPECT_EQ(HeaderOf(Browser().Resource(u"https://BANK.example:443/x"), u"X-Id"), u"7");
  // Each address differs in one way: another host, another scheme, another port, and a host that
  // merely begins with the right text. A plain prefix comparison would let the last one have the
  // token. Accept-Language is not tied to the origin and goes to them all.
  for (const char16_t* foreign : {u"https://cdn.example/lib.js", u"http://bank.example/x",
                                  u"https://bank.example:8443/x", u"https://bank.example.evil/x"}) {
    auto r = Browser().Resource(foreign);
    EXPECT_EQ(HeaderOf(r, u"Authorization"), u"<none>") << U8(foreign);
    EXPECT_EQ(HeaderOf(r, u"Accept-Language"), u"cs, sk;q=0.9, en;q=0.8") << U8(foreign);
  }
  // An existing header of the name is replaced, not doubled.
  TZALRequest r;
  r.Url = u"https://bank.example/a";
  // Two spellings of the same name, so that replacing just the first match would show up.
  r.Headers = {{u"x-id", u"old"}, {u"X-ID", u"older"}};
  Browser().Events->doOnBeforeResourceLoad(r);
  EXPECT_EQ(HeaderOf(r, u"X-Id"), u"7");
  int n = 0;
  // HeaderOf stops at the first match and would miss a leftover duplicate, so the matches are
  // counted.
  for (auto& p : r.Headers) n += CompareText(p.first, u"X-Id") == 0;
  EXPECT_EQ(n, 1);

  // A navigation without headers clears the earlier ones, even when it stays on the same origin.
  Control.Navigate(u"https://bank.example/next");
  EXPECT_EQ(HeaderOf(Browser().Resource(u"https://bank.example/y"), u"X-Id"), u"<none>");
  // The origin of about:blank is about:blank itself, so a bare comparison would match here. The
  // headers must be held back all the same.
  Control.Navigate(u"about:blank", h.get());
  EXPECT_EQ(HeaderOf(Browser().Resource(u"about:blank"), u"X-Id"), u"<none>");
}

TEST_F(TEngineFixture, PostDataIsEncodedAndSentAsAForm) {
  // Covers the encoding rules in one string. Separators = and & as well as + and ~ pass through, a
  // space becomes %20 and not +, and other characters are encoded byte by byte from UTF-8: ž is C5
  // BE, the dash E2 80 93.
  Control.Navigate(u"https://x/form", nullptr, u"a=ž b&c=\u2013+<>#%\"{}|\\^[]`~");
  ASSERT_EQ(Browser().Requests.size(), 1u);
  const TZALRequest& r = Browser().Requests[0];
  EXPECT_EQ(r.Method, u"POST");
  EXPECT_EQ(r.Url, u"https://x/form");
  EXPECT_EQ(HeaderOf(r, u"Content-Type"), u"application/x-www-form-urlencoded");
  const std::string body(r.PostData.begin(), r.PostData.end());
  EXPECT_EQ(body, "a=%C5%BE%20b&c=%E2%80%93+%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60~");
  // The form goes out once, as a request; a load by address besides it would send a second one.
  EXPECT_TRUE(Browser().Loads.empty());
}

TEST_F(TEngineFixture, ScriptsAndInsertedHtml) {
  Control.Navigate(u"https://x/p");
  Control.InsertToBody(u"<b>it's</b>\n\"x\"");
  ASSERT_EQ(Browser().Scripts.size(), 1u);
  // The markup travels inside a single-quoted script string, so quotes and the line break are
  // escaped. Each < turns into \x3C, which leaves no literal tag in the script text.
  EXPECT_EQ(Browser().Scripts[0].first,
            u"document.body.insertAdjacentHTML('afterbegin', '\\x3Cb>it\\'s\\x3C/b>\\n\\\"x\\\"');");
  // Inserted markup runs under about:blank, while a script given by the caller, checked below,
  // runs under the address of the page.
  EXPECT_EQ(Browser().Scripts[0].second, u"about:blank");
  Control.ExecuteJavaScript(u"go()");
  EXPECT_EQ(Browser().Scripts[1], (std::pair<UnicodeString, UnicodeString>{u"go()", u"https://x/p"}));
}

TEST_F(TEngineFixture, FindDialogOnCtrlFOnly) {
  Control.Navigate(u"https://x/");
  // Sends Ctrl+F's key code, 0x46, as a raw key-down unless told otherwise, so each check names
  // just what differs.
  auto key = [&](uint32_t mods, int code = 0x46, TZALKeyEventType t = ketRawKeyDown) {
    return Browser().Events->doOnKeyEvent({t, mods, code});
  };
  EXPECT_FALSE(key(ZAL_EVENTFLAG_CONTROL_DOWN | ZAL_EVENTFLAG_SHIFT_DOWN));
  EXPECT_FALSE(key(0));
  EXPECT_FALSE(key(ZAL_EVENTFLAG_CONTROL_DOWN, 0x47));
  EXPECT_EQ(Engine().FindDialog(), nullptr);
  // Caps Lock is a state and not a pressed modifier, so it must not stop the shortcut as Shift
  // does above.
  EXPECT_TRUE(key(ZAL_EVENTFLAG_CONTROL_DOWN | ZAL_EVENTFLAG_CAPS_LOCK_ON));
  ASSERT_NE(Engine().FindDialog(), nullptr);
  TZvBrowserFindDialog& d = *Engine().FindDialog();
  EXPECT_EQ(d.ExecuteCount(), 1);
  EXPECT_TRUE(d.Has(bfHideWholeWord));
  d.SetFindText(u"účet");
  // The options are a bit set and the bf values are bit positions. With these two set and no
  // direction chosen, the search runs backwards, hence Forward is false below.
  d.SetOptions(static_cast<TZvBrowserFindOptions>((1 << bfMatchCase) | (1 << bfHideWholeWord)));
  d.Find();
  ASSERT_EQ(Browser().Finds.size(), 1u);
  EXPECT_EQ(Browser().Finds[0].Text, u"účet");
  EXPECT_FALSE(Browser().Finds[0].Forward);
  EXPECT_TRUE(Browser().Finds[0].MatchCase);
  d.CloseDialog();
  EXPECT_EQ(Browser().StopFinds, 1);

  // With the dialog disabled the key is left to the page. The dialog made earlier stays alive, so
  // its unchanged ExecuteCount shows that it was not opened again.
  Control.DisableFindDialog = true;
  std::vector<std::pair<uintptr_t, intptr_t>> sent;
  Control.OnOwnerFormMessage = [&](uint32_t msg, uintptr_t w, intptr_t l) {
    EXPECT_EQ(msg, ZAL_WM_OWNER_KEY);
    sent.emplace_back(w, l);
    return true;
  };
  EXPECT_FALSE(key(ZAL_EVENTFLAG_CONTROL_DOWN));
  EXPECT_EQ(d.ExecuteCount(), 1);
  // The owner form hears of a key released with Alt, as key code and modifiers. The plain release
  // after it and the Ctrl+F before it are not passed on, so one message is expected.
  key(ZAL_EVENTFLAG_ALT_DOWN, 0x58, ketKeyUp);
  key(0, 0x58, ketKeyUp);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (std::pair<uintptr_t, intptr_t>{0x58, ZAL_EVENTFLAG_ALT_DOWN}));
}

namespace {

// Going by the labels expected below, 100 is back, 101 forward, 131 print and 132 view source; 200
// stands for an item the control does not know. All start as "x", so a label that was not replaced
// is noticed.
TZALMenuModel StandardMenu() {
  TZALMenuModel m;
  for (int id : {100, 101, 131, 132, 200})
    m.AddItem(id, u"x");
  return m;
}

std::vector<int> Ids(const TZALMenuModel& m) {
  std::vector<int> r;
  for (auto& i : m.Items) r.push_back(i.CommandId);
  return r;
}

// The environment extension of the process context (ours when it has
// none) with its developer flag set for one scope.
class TDeveloperScope {
 public:
  // The flag belongs to the process context and outlives the test, so the old value is kept for
  // the destructor. An extension registered here stays registered; it is queried again so that
  // FEnv is the one the context hands out.
  explicit TDeveloperScope(bool ADeveloper) {
    FEnv = ZvQueryExtension<IZvZelvoEnvACe>(AppContext());
    if (!FEnv) {
      dynamic_cast<IZvApplicationContextInternals*>(AppContext().get())
          ->RegisterExtension(IZvZelvoEnvACe::IID, IRef<IZvApplicationContextExtension>(MakeObj<TFakeEnvACe>()));
      FEnv = ZvQueryExtension<IZvZelvoEnvACe>(AppContext());
    }
    if (FEnv) {
      FOld = FEnv->GetIsDeveloper();
      FEnv->SetIsDeveloper(ADeveloper);
    }
  }
  ~TDeveloperScope() {
    if (FEnv) FEnv->SetIsDeveloper(FOld);
  }
  bool Available() const { return FEnv != nullptr; }

 private:
  IRef<IZvZelvoEnvACe> FEnv;
  bool FOld = false;
};

}  // namespace

TEST_F(TEngineFixture, ContextMenuLabelsFilteringAndDeveloperTools) {
  Control.Navigate(u"https://x/");
  {
    // The inner block ends this scope, and restores the flag, before the second scope reads the
    // old value.
    TDeveloperScope dev(false);
    TZALMenuModel m = StandardMenu();
    Browser().Events->doOnBeforeContextMenu(m);
    EXPECT_EQ(Ids(m), (std::vector<int>{100, 101, 131, 132, 200}));
    EXPECT_EQ(m.Items[0].Label, u"&Zpět");
    EXPECT_EQ(m.Items[1].Label, u"&Vpřed");
    EXPECT_EQ(m.Items[2].Label, u"&Tisk");
    EXPECT_EQ(m.Items[3].Label, u"Zob&razit zdrojový kód stránky");

    // The set has one bit per item: back and print are dropped, forward and view source stay. Item
    // 200 has no bit and is kept.
    Control.ContextMenu = (1 << ccmForward) | (1 << ccmViewSource);
    m = StandardMenu();
    Browser().Events->doOnBeforeContextMenu(m);
    EXPECT_EQ(Ids(m), (std::vector<int>{101, 132, 200}));
    EXPECT_EQ(Engine().WMContextMenu(), 1);

    // An empty set removes everything, the unknown item too, and the window message then reports 0
    // because there is no menu to show.
    Control.ContextMenu = 0;
    m = StandardMenu();
    Browser().Events->doOnBeforeContextMenu(m);
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(Engine().WMContextMenu(), 0);
  }
  TDeveloperScope dev(true);
  ASSERT_TRUE(dev.Available()) << "the process context has no environment extension";
  // ContextMenu is still 0 from the block above, so this shows that a developer gets the tools
  // item even when the menu is otherwise switched off.
  TZALMenuModel m;
  Browser().Events->doOnBeforeContextMenu(m);
  ASSERT_EQ(m.Items.size(), 1u);
  EXPECT_EQ(m.Items[0].CommandId, 26501);
  EXPECT_EQ(m.Items[0].Label, u"Zobrazit nástroje vývojáře");
  EXPECT_TRUE(m.Items[0].Visible && m.Items[0].Enabled);
  Control.ContextMenu = ZALAllContextMenuItems;
  m = StandardMenu();
  Browser().Events->doOnBeforeContextMenu(m);
  // The item with command 0 sets the tools apart from the items before them. The menu above had
  // nothing to set apart and got none.
  EXPECT_EQ(Ids(m), (std::vector<int>{100, 101, 131, 132, 200, 0, 26501}));
  // True means the command was handled here. Print (131) is answered with false and left to the
  // browser.
  EXPECT_TRUE(Browser().Events->doOnContextMenuCommand(26501));
  EXPECT_EQ(Browser().DevTools, 1);
  EXPECT_FALSE(Browser().Events->doOnContextMenuCommand(131));
}

TEST_F(TEngineFixture, MailLinksAndPopupsGoToTheDesktop) {
  std::vector<UnicodeString> clicked;
  Control.OnLinkClickedBeforeNavigate = [&](TObject*, const UnicodeString& url, bool& cancel) {
    clicked.push_back(url);
    cancel = url.find(u"stop") != UnicodeString::npos;
  };
  Control.Navigate(u"https://x/");
  IZALBrowserEvents& ev = *Browser().Events;
  // The scheme is recognised in any case and the spaces around it are cut off, but the address is
  // passed on as written. True stops the navigation. Mail links do not reach the link handler, so
  // clicked below has just the two https addresses.
  EXPECT_TRUE(ev.doOnBeforeBrowse(u" MAILTO:info@x.cz ", true, false));
  EXPECT_EQ(Opened, std::vector<UnicodeString>{u"MAILTO:info@x.cz"});
  EXPECT_FALSE(ev.doOnBeforeBrowse(u"mailto:a@b", false, false));  // no user gesture: untouched
  EXPECT_FALSE(ev.doOnBeforeBrowse(u"https://x/go", true, false));
  EXPECT_TRUE(ev.doOnBeforeBrowse(u"https://x/stop", true, false));
  EXPECT_EQ(clicked, (std::vector<UnicodeString>{u"https://x/go", u"https://x/stop"}));

  const size_t loads = Browser().Loads.size();
  // True suppresses the popup in all three cases, but what follows differs: the http address is
  // opened on the desktop, the javascript: and file: ones are dropped. Opened therefore holds two
  // entries, the mail link and this one.
  EXPECT_TRUE(ev.doOnBeforePopup(u"http://partner.example/", u"_blank", true));
  EXPECT_TRUE(ev.doOnBeforePopup(u"javascript:alert(1)", u"_blank", true));
  EXPECT_TRUE(ev.doOnBeforePopup(u"file:///etc/passwd", u"_blank", true));
  EXPECT_EQ(Opened.back(), u"http://partner.example/");
  EXPECT_EQ(Opened.size(), 2u);
  // A popup must not replace the current page either, so the number of loads and the address stay
  // as they were.
  EXPECT_EQ(Browser().Loads.size(), loads);
  EXPECT_EQ(Control.GetURL(), u"https://x/");
  auto dl = ev.doOnBeforeDownload(u"vypis.pdf");
  EXPECT_EQ(dl.FileName, u"vypis.pdf");
  EXPECT_TRUE(dl.ShowDialog);
}

TEST_F(TEngineFixture, FocusIsGrantedOnlyToTheSystem) {
  Control.Navigate(u"https://x/");
  IZALBrowserEvents& ev = *Browser().Events;
  // True refuses the focus, so a page that navigates cannot take it from the form.
  EXPECT_TRUE(ev.doOnSetFocus(fsNavigation));
  EXPECT_FALSE(Control.GetIsFocused());
  // False lets the focus in; the control then counts as focused and calls the browser's SetFocus
  // once.
  EXPECT_FALSE(ev.doOnSetFocus(fsSystem));
  EXPECT_TRUE(Control.GetIsFocused());
  EXPECT_EQ(Browser().FocusCalls, 1);
  EXPECT_FALSE(ev.doOnSetFocus(fsSystem));  // already focused: nothing more to do
  EXPECT_EQ(Browser().FocusCalls, 1);
  Control.CMExit();
  EXPECT_FALSE(Control.GetIsFocused());
  EXPECT_EQ(Browser().CaptureLost, 1);
}

// Each handler adds a line to one log, so the final comparison checks order, arguments and number
// of calls together. A wrong sender is logged with a question mark and fails there too.
TEST_F(TEngineFixture, LoadEventsReachTheControlInOrder) {
  std::vector<std::string> seen;
  Control.OnBeginNavigate = [&](TObject* s) { seen.push_back(s == &Engine() ? "begin" : "begin?"); };
  Control.OnEndNavigate = [&](TObject*) { seen.push_back("end"); };
  Control.OnLoadStart = [&](TObject*, const UnicodeString& u) { seen.push_back("start " + U8(u)); };
  Control.OnLoadEnd = [&](TObject*, const UnicodeString& u, int code) {
    seen.push_back("loaded " + U8(u) + " " + std::to_string(code));
  };
  Control.OnLoadErrorZAL = [&](TObject*, int code, const UnicodeString& u, const UnicodeString& t) {
    seen.push_back("error " + std::to_string(code) + " " + U8(u) + " " + U8(t));
    return true;
  };
  Control.OnLoadingStateChange = [&](TObject*, bool loading, bool, bool) {
    seen.push_back(loading ? "loading" : "idle");
  };
  Control.OnClose = [&](TObject* s, TCefCloseBrowserAction& a) {
    seen.push_back(s == &Control ? "close" : "close?");
    a = cbaCancel;
  };
  // Both "begin" and "end" are logged within this call, before any browser event. OnEndNavigate
  // thus means that the request was handed over, not that the page has loaded.
  Control.Navigate(u"https://x/");
  IZALBrowserEvents& ev = *Browser().Events;
  EXPECT_TRUE(Engine().Loading());
  ev.doOnLoadingStateChange(true, false, false);
  EXPECT_TRUE(Control.InfoPanel().Visible);
  EXPECT_EQ(Control.InfoPanel().Caption, u"Načítání stránky.");
  ev.doOnLoadStart(true, u"https://x/");
  // The end of a subframe is reported to the owner but does not finish the page; that takes the
  // main frame's event below.
  ev.doOnLoadEnd(false, u"https://x/frame", 200);
  EXPECT_TRUE(Engine().Loading());
  ev.doOnLoadEnd(true, u"https://x/", 200);
  EXPECT_FALSE(Engine().Loading());
  // The browser gives the text before the address, while the owner's handler gets the address
  // first, as the expected log line shows.
  ev.doOnLoadError(true, -105, u"net::ERR_NAME_NOT_RESOLVED", u"https://y/");
  // The panel follows this event and not doOnLoadEnd, so it is checked only after the loading
  // state has changed.
  ev.doOnLoadingStateChange(false, false, false);
  EXPECT_FALSE(Control.InfoPanel().Visible);
  EXPECT_FALSE(ev.doClose());
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "loading", "start https://x/", "loaded https://x/frame 200",
                                            "loaded https://x/ 200",
                                            "error -105 https://y/ net::ERR_NAME_NOT_RESOLVED", "idle", "close"}));
}

TEST(EngineTexts, Origins) {
  // The normal form has a lower-case host, no user name or password, and a port even when it is
  // the default one. Brackets of an IPv6 host stay. Addresses that run or carry their own content
  // give an empty origin, and a file loses its path.
  struct {
    const char16_t* url;
    const char16_t* origin;
  } cases[] = {
      {u"https://Bank.Example/a?b#c", u"https://bank.example:443"},
      {u"http://bank.example:8080", u"http://bank.example:8080"},
      {u"https://user:pw@bank.example/", u"https://bank.example:443"},
      {u"https://[::1]/x", u"https://[::1]:443"},
      {u"about:blank", u"about:blank"},
      {u"data:text/html,hi", u""},
      {u"javascript:x", u""},
      {u"file:///tmp/a.html", u"file://"},
  };
  for (auto& c : cases) EXPECT_EQ(ZALUrlOrigin(c.url), c.origin) << U8(c.url);
}
