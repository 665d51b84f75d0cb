// The browser control: start attempts, the retry timer, the remembered
// navigation, the information panel, and the script bridge answering over
// a real socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "BrowserSupport.h"
#include "FileSupport.h"
#include "StringList.h"
#include "TestSupport.h"
#include "uPersistent.h"
#include "uZALChromium.h"

TEST(BrowserControl, NavigationBeforeTheBrowserIsReadyWaitsForTheTimer) {
  TFakeBrowsers browsers(5);  // ready after five message pumps, one per attempt
  TZALChromium c;
  int timers = 0;
  c.OnStartTimerToInitBrowser = [&](TObject* s) {
    EXPECT_EQ(s, &c);
    ++timers;
  };
  std::unique_ptr<TStringList> h(new TStringList);
  h->Add(u"X-A=1");
  // The three calls each make one start attempt and use three of the five pumps, which leaves
  // exactly two for the ticks below. Each call also replaces the navigation that is remembered.
  c.Navigate(u"https://one/");
  c.Navigate(u"https://two/");
  c.Navigate(u"https://three/", h.get(), u"q=1");
  // The second and third call find the timer already running and must not ask the owner for
  // another.
  EXPECT_EQ(timers, 1);
  ASSERT_NE(c.InitializationTimer(), nullptr);
  EXPECT_EQ(c.InitializationTimer()->Interval, 500);
  EXPECT_TRUE(c.InfoPanel().Visible);
  EXPECT_EQ(c.InfoPanel().Caption, u"Inicializace prohlížeče.");
  // The reference stays good to the end of the test because browsers.All holds the fake and no
  // second browser is made.
  TFakeBrowser& b = browsers.Last();
  EXPECT_TRUE(b.Loads.empty() && b.Requests.empty());
  ASSERT_EQ(browsers.All.size(), 1u);  // one browser for all attempts

  // Each tick is one more attempt; the browser is ready at the fifth.
  c.InitializationTimer()->Tick();
  ASSERT_NE(c.InitializationTimer(), nullptr);
  EXPECT_TRUE(c.InitializationTimer()->Enabled);
  c.InitializationTimer()->Tick();
  EXPECT_EQ(c.InitializationTimer(), nullptr);
  // The third navigation carries POST data and so arrives as a request. An empty Loads therefore
  // proves that the first two were dropped and not queued.
  EXPECT_TRUE(b.Loads.empty());
  ASSERT_EQ(b.Requests.size(), 1u);
  EXPECT_EQ(b.Requests[0].Url, u"https://three/");
  // The headers have to survive the wait together with the address, so they are checked on a later
  // resource of the same origin.
  EXPECT_EQ(HeaderOf(b.Resource(u"https://three/x"), u"X-A"), u"1");
  EXPECT_FALSE(c.InfoPanel().Visible);
  EXPECT_EQ(timers, 1);
}

TEST(BrowserControl, WithoutTimerIntervalTheEngineNavigatesAtOnce) {
  TFakeBrowsers browsers(5);
  TZALChromium c;
  // An interval of 0 turns the waiting off: the address goes to the browser although it still
  // reports that it is not initialized. The fake records loads without looking at Ready.
  c.ReloadTimerInterval = 0;
  c.Navigate(u"https://now/");
  EXPECT_EQ(c.InitializationTimer(), nullptr);
  EXPECT_EQ(browsers.Last().Loads, std::vector<UnicodeString>{u"https://now/"});
}

TEST(BrowserControl, NothingIsCreatedBeforeUseAndWindowRecreationRepeatsTheNavigation) {
  TFakeBrowsers browsers;
  TZALChromium c;
  // Queries and commands that come before the first navigation get neutral answers and must not
  // start a browser as a side effect.
  EXPECT_FALSE(c.CanGoBack());
  EXPECT_FALSE(c.CanGoForward());
  c.GoBack();
  c.Reload(true);
  EXPECT_EQ(c.GetURL(), u"");
  EXPECT_EQ(c.ChromiumBrowser(), nullptr);
  EXPECT_TRUE(browsers.All.empty());
  c.WindowCreated();  // never created: nothing to repeat
  EXPECT_TRUE(browsers.All.empty());

  c.Navigate(u"https://page/");
  c.WindowDestroyed();
  EXPECT_EQ(c.ChromiumBrowser(), nullptr);
  // The engine is gone by now, but browsers.All still holds the fake, so its counters can be read
  // after the close.
  EXPECT_EQ(browsers.All[0]->Closes, 1);
  c.WindowCreated();
  ASSERT_EQ(browsers.All.size(), 2u);
  // The new browser gets the address that the control remembered; nobody called Navigate again.
  EXPECT_EQ(browsers.All[1]->Loads, std::vector<UnicodeString>{u"https://page/"});
  c.ClearCacheAndHistory();
  EXPECT_EQ(c.ChromiumBrowser(), nullptr);

  // Without an engine, closing tells the owner at once.
  TCefCloseBrowserAction seen = cbaDelay;
  // The variable starts as cbaDelay, so finding cbaClose afterwards proves that the handler ran
  // and which action it was offered.
  c.OnClose = [&](TObject*, TCefCloseBrowserAction& a) { seen = a; };
  c.CloseBrowser();
  EXPECT_EQ(seen, cbaClose);
}

TEST(BrowserControl, WithoutABrowserTheErrorShowsAndNothingNavigates) {
  ZALBrowserRuntime::SetBackendFactory(nullptr);
  TZALChromium c;
  c.Navigate(u"https://x/");
  // A missing backend is an error and not a browser that is still starting, so no retry timer may
  // be left behind.
  EXPECT_EQ(c.InternalCreateBrowser(), cbError);
  EXPECT_EQ(c.ChromiumBrowser(), nullptr);
  EXPECT_EQ(c.InitializationTimer(), nullptr);
  EXPECT_TRUE(c.InfoPanel().Visible);
  EXPECT_EQ(c.InfoPanel().Caption, u"");
  EXPECT_TRUE(c.InfoPanel().Label.Visible);
  EXPECT_EQ(c.InfoPanel().Label.Caption, SZALNoBrowserInstalled);
  c.ExecuteJavaScript(u"x()");  // nothing to run it in, nothing raised
}

// ---------------------------------------------------------------------------
// The bridge

namespace {

// Opens the two protected bridge hooks to the tests: script calls run a replaceable lambda, data
// calls just leave their name. With no Handler set, a script call writes nothing.
class TScriptingControl : public TZALChromium {
 public:
  std::function<void(const TZALValueList&, TZvWriter&)> Handler;
  std::vector<UnicodeString> DataCalls;

 protected:
  void DoScriptCall(const TZALValueList& AArgs, TZvWriter& AWriter, const UnicodeString&) override {
    if (Handler) Handler(AArgs, AWriter);
  }
  void DoDataCall(const TZALValueList&, TZvWriter&, const UnicodeString& AName) override {
    DataCalls.push_back(AName);
  }
};

class TBridgeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = Temp.Path() + "bridge";
    ::mkdir(Folder.c_str(), 0700);
    TZALChromium::SetBridgeFolder(U16(Folder));
    Control.Navigate(u"https://app.example/page");
  }
  // The bridge folder is a static setting shared by all controls, so it is reset before the
  // temporary folder disappears.
  void TearDown() override { TZALChromium::SetBridgeFolder(u""); }

  bool Send(const UnicodeString& AName, TZALValueList AArgs) {
    // Goes in through the engine's event interface, as a message from the page would. The result
    // tells whether the message was one of the bridge's, not whether it was answered.
    return Browsers.Last().Events->doOnProcessMessageReceived(AName, AArgs);
  }
  static TZALValueList Args(std::initializer_list<TZALValue> a) { return a; }

  TFakeBrowsers Browsers;
  TTempFolder Temp{"olvar-bridge"};
  std::string Folder;
  TScriptingControl Control;
};

// This is 17 bytes long, which the length bytes expected below count on.
const std::string kMarker = std::string("\x01$$ZvException$$\x02");

}  // namespace

TEST_F(TBridgeFixture, ScriptCallIsAnsweredOnItsPipe) {
  TPipe pipe(Folder, "p1");
  Control.Handler = [](const TZALValueList& a, TZvWriter& w) {
    EXPECT_EQ(a.size(), 3u);
    w.WriteString(u"ok " + a[1].String);
  };
  // The first argument names the pipe and is still passed on, so the handler sees three arguments
  // and the function name at index 1. The lower-case message name shows that case does not matter.
  EXPECT_TRUE(Send(u"zvscript", Args({TZALValue::FromString(u"p1"), TZALValue::FromString(u"Tools.Sum"),
                                      TZALValue::FromInt(1)})));
  // A string is 06, its length and its text: "ok Tools.Sum" has 12 bytes, hence 0c, and a zero
  // byte ends the answer. The explicit 15 keeps that zero in the expected string. Take does not
  // wait for a connection, so Send must have connected before it returned.
  EXPECT_EQ(pipe.Take(), std::string("\x06\x0cok Tools.Sum\x00", 15));
  // Data calls go to their own handler, which answers nothing here.
  EXPECT_TRUE(Send(u"ZvDataGet", Args({TZALValue::FromString(u"p1")})));
  EXPECT_EQ(pipe.Take(), std::string(1, '\0'));
  EXPECT_EQ(Control.DataCalls, std::vector<UnicodeString>{u"ZvDataGet"});
}

TEST_F(TBridgeFixture, AFailingHandlerAnswersTheMarkerAndItsMessageOnly) {
  TPipe pipe(Folder, "p2");
  Control.Handler = [](const TZALValueList&, TZvWriter& w) {
    w.WriteString(u"partial answer");
    throw Exception(u"boom");
  };
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"p2")})));
  // What was written before the exception is thrown away. The length 0x15 is 21: 17 bytes of
  // marker and 4 of "boom".
  EXPECT_EQ(pipe.Take(), "\x06\x15" + kMarker + "boom" + std::string(1, '\0'));
}

TEST_F(TBridgeFixture, OtherMessagesAndBadPipeNamesAreNotAnswered) {
  TPipe pipe(Folder, "p3");
  EXPECT_FALSE(Send(u"ZvOther", Args({TZALValue::FromString(u"p3")})));
  EXPECT_EQ(pipe.Take(), "<none>");
  // These are still bridge messages, hence true, but a name that could leave the folder or has
  // unexpected characters opens no connection.
  for (const char16_t* bad : {u"../p3", u"p3/x", u"", u"p 3"})
    EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(bad)}))) << U8(bad);
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromInt(3)})));
  EXPECT_TRUE(Send(u"ZvScript", {}));
  EXPECT_EQ(pipe.Take(), "<none>");
  // A pipe nobody listens on loses the answer quietly.
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"gone")})));
}

TEST_F(TBridgeFixture, OnlyTheNavigatedOriginOrAnAllowedOneMayCall) {
  TPipe pipe(Folder, "p4");
  bool ran = false;
  Control.Handler = [&](const TZALValueList&, TZvWriter& w) {
    ran = true;
    w.WriteBoolean(true);
  };
  const std::string refused = "\x06" + std::string(1, char(kMarker.size() + 18)) + kMarker + "Origin not allowed" +
                              std::string(1, '\0');
  Browsers.Last().Url = u"https://evil.example/";
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"p4")})));
  EXPECT_EQ(pipe.Take(), refused);
  EXPECT_FALSE(ran);
  Control.AllowedScriptOrigins = {u"https://evil.example"};
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"p4")})));
  EXPECT_TRUE(ran);
  EXPECT_EQ(pipe.Take(), std::string("\x09\x00", 2));
  ran = false;
  Control.AllowedScriptOrigins.clear();
  Browsers.Last().Url = u"https://app.example/other?x=1";
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"p4")})));
  EXPECT_TRUE(ran);
  // Takes the waiting answer off the socket; otherwise the next Take would read this one and not
  // the refusal.
  pipe.Take();
  // A data: address has no origin (ZALUrlOrigin gives an empty one), so it cannot match the
  // navigated page.
  Browsers.Last().Url = u"data:text/html,<script>";
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"p4")})));
  EXPECT_EQ(pipe.Take(), refused);
}

TEST_F(TBridgeFixture, ASocketOfAnotherFolderOrKindIsNeverWritten) {
  // The folder must be the user's own and closed to others.
  ::chmod(Folder.c_str(), 0755);
  TPipe pipe(Folder, "p5");
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"p5")})));
  EXPECT_EQ(pipe.Take(), "<none>");
  ::chmod(Folder.c_str(), 0700);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // message is sent. Its name is acceptable; it is refused for not being a socket.
  std::ofstream(Folder + "/plain") << "x";
  EXPECT_TRUE(Send(u"ZvScript", Args({TZALValue::FromString(u"plain")})));
  EXPECT_EQ(ReadFile(Folder + "/plain"), "x");
}

TEST(BrowserControl, AltKeysGoToTheFormWhenAsked) {
  TFakeBrowsers browsers;
  TZALChromium c;
  std::vector<Word> keys;
  c.OnOwnerFormKeyDown = [&](Word& key, uint8_t shift) {
    // Holds for each call of the handler, so a Ctrl+Alt key that got through would fail here as
    // well.
    EXPECT_EQ(shift, 2);
    keys.push_back(key);
    if (key == u'S') key = 0;
  };
  constexpr uint8_t alt = 2, ctrl = 4;
  c.Navigate(u"https://x/");
  c.CMEnter();
  EXPECT_FALSE(c.DialogChar(u's', alt));  // the form is not asked unless the control says so
  c.ProcessAltXKeyOnOwnerForm = true;
  // The character arrives as the upper-case key S. The handler sets it to 0, and that is what
  // makes the answer true; X is left alone and answers false.
  EXPECT_TRUE(c.DialogChar(u's', alt));
  EXPECT_FALSE(c.DialogChar(u'x', alt));
  EXPECT_FALSE(c.DialogChar(u's', alt | ctrl));
  c.CMExit();
  EXPECT_FALSE(c.DialogChar(u's', alt));
  // Two entries for five characters: the ones typed before the option was set, with Ctrl, and
  // after CMExit never reached the handler.
  EXPECT_EQ(keys, (std::vector<Word>{u'S', u'X'}));
}
