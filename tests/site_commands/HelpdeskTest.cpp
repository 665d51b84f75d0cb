// The help-desk portal: its address and parameters, the values its pages
// hand back through console lines, load errors and the offline page.
#include "ChildProcess.h"
#include "LogSupport.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "ServicesRig.h"
#include "fKvorHelpdesk.h"
#include "iKvorHelpdesk.h"
#include "iZRLStrings.h"
#include "uZvPanel.h"

using namespace sitecommands;

namespace {

const UnicodeString kBase = u"https://podpora.kvor.example/portal";
const UnicodeString kPage = u"https://podpora.kvor.example/portal/settings/user";

// Counts the offline-page messages the window gets.
class TRecordingHelpdesk : public TFrmKvorHelpdesk {
 public:
  using TFrmKvorHelpdesk::TFrmKvorHelpdesk;
  int OfflineMessages = 0;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ZV_SHOW_OFFLINE_PAGE) ++OfflineMessages;
    TFrmKvorHelpdesk::Dispatch(Message);
  }
};

// Tells when the window it belongs to is freed.
class TFreeWitness : public TComponent {
 public:
  TFreeWitness(TComponent* AOwner, bool& AFreed) : TComponent(AOwner), fFreed(AFreed) {}
  ~TFreeWitness() override { fFreed = true; }

 private:
  bool& fFreed;
};

UnicodeString Base64(const std::string& AText) {
  return ZRLBase64::EncodeBase64(TBytes(AText.begin(), AText.end()));
}

std::vector<std::string> Keys(const UnicodeString& AQuery) {
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < AQuery.size()) {
    size_t amp = AQuery.find(u'&', start);
    if (amp == UnicodeString::npos) amp = AQuery.size();
    const UnicodeString pair = AQuery.substr(start, amp - start);
    keys.push_back(S8(pair.substr(0, pair.find(u'='))));
    start = amp + 1;
  }
  return keys;
}

class Helpdesk : public ServicesRig {
 protected:
  void SetUp() override {
    ServicesRig::SetUp();
    ZvSiteSettings().PortalBaseURL = kBase;
    User = Object(CLSID_ZvSecurityUser, "User");
  }
  TRecordingHelpdesk* NewWindow() {
    auto* form = new TRecordingHelpdesk(nullptr);
    form->InitContext(IRef<IZvContext>(Context));
    return form;
  }
  IRef<TFieldObject> User;
};

TEST_F(Helpdesk, TheSettingsAddressCarriesTheParametersInOrderWithoutTheCredential) {
  User->Fields[u"Name"] = u"Jan Novák";
  User->Fields[u"PortalLoginName"] = u"jan&co";
  User->Fields[u"PortalSecPassword"] = u"0123abcd";
  const UnicodeString url = GetKvorHelpdeskURL(IRef<IZvContext>(Context), true, u"settings/user");
  const UnicodeString head = kBase + u"/settings/user?";
  ASSERT_EQ(url.substr(0, head.size()), head);
  const std::vector<std::string> expected = {
      "firmOrgIdentNumber", "username",          "userEmail",       "systemIdent",         "systemCode",
      "systemVersion",      "hotfixVersion",     "userLanguage",    "operationsystem",     "userPhone",
      "userFirstName",      "userLastName",      "actualOrgIdentNumber", "ownerOrgIdentNumber", "ownerFirmName",
      "firmName",           "reqID",             "reqUserName",     "canCreateZPRequest",  "cannotCreateReqRequest"};
  EXPECT_EQ(Keys(url.substr(head.size())), expected);
  EXPECT_EQ(url.find(u"0123abcd"), UnicodeString::npos);
  EXPECT_NE(url.find(u"&username=jan%26co&"), UnicodeString::npos) << S8(url);
  EXPECT_NE(url.find(u"&firmName=%C5%BDelvy%20s.r.o.&"), UnicodeString::npos) << S8(url);
  // The parameters themselves hold the digest, for the request's body.
  const TZvHelpdeskParams params = GetKvorHelpdeskParamList(IRef<IZvContext>(Context), true);
  ASSERT_GE(params.size(), 3u);
  EXPECT_EQ(S8(params[2].first), "password");
  EXPECT_EQ(S8(params[2].second), "0123abcd");
  // Without login the name stands for the user and the digest is "SHA".
  EXPECT_EQ(KvorHelpdeskCredentialKey(false), u"SHA");
  const UnicodeString anonymous = GetKvorHelpdeskURL(IRef<IZvContext>(Context), false, u"Ticket/add");
  EXPECT_NE(anonymous.find(u"&username=Jan%20Nov%C3%A1k&"), UnicodeString::npos) << S8(anonymous);
  EXPECT_EQ(anonymous.find(u"SHA="), UnicodeString::npos);
}

TEST_F(Helpdesk, TheUsersNameSplitsOnlyWhenItHasTwoWords) {
  struct Case {
    const char16_t* Name;
    const char* First;
    const char* Last;
  };
  const Case cases[] = {{u"Jan Novák", "Jan", "Novák"}, {u"Jan Pavel Novák", "", ""}, {u"Novák", "", ""}};
  for (const Case& c : cases) {
    User->Fields[u"Name"] = c.Name;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : GetKvorHelpdeskParamList(IRef<IZvContext>(Context), false))
      values[S8(key)] = S8(value);
    EXPECT_EQ(values["userFirstName"], c.First) << S8(c.Name);
    EXPECT_EQ(values["userLastName"], c.Last) << S8(c.Name);
  }
}

TEST_F(Helpdesk, OnlyThePortalsAddressesAreAllowed) {
  struct Case {
    const char16_t* URL;
    bool Allowed;
  };
  const Case cases[] = {{u"https://podpora.kvor.example/portal", true},
                        {u"https://PODPORA.kvor.example:443/x", true},
                        {u"http://podpora.kvor.example/portal", false},
                        {u"https://podpora.kvor.example.evil.example/", false},
                        {u"https://evil.example@podpora.kvor.example/", true},
                        // A browser reads the host "evil.example" here.
                        {u"https://evil.example\\@podpora.kvor.example/portal", false},
                        {u"https://podpora.kvor.example\\portal", true},
                        {u"file:///tmp/x.html", false}};
  for (const Case& c : cases) EXPECT_EQ(KvorHelpdeskBaseURLAllowed(c.URL), c.Allowed) << S8(c.URL);
  EXPECT_EQ(S8(ZvURLOrigin(u"HTTPS://Podpora.Kvor.Example:8443/a?b")), "https://podpora.kvor.example:8443");
}

TEST_F(Helpdesk, SentSettingsStoreTheLoginAndTheDigestOfThePassword) {
  TRecordingHelpdesk* form = NewWindow();
  const UnicodeString settings = Base64(R"({"PortalLoginName":"jnovak","PortalSecPassword":"abc"})");
  // A line without "=" and one from another origin change nothing.
  form->ConsoleMessage(u"SendToBrix:ZPSettings", kPage, 1);
  form->ConsoleMessage(u"SendToBrix:ZPSettings=" + settings, u"https://evil.example/page", 1);
  EXPECT_FALSE(form->ConsoleOutput());
  form->ApplyConsoleOutput();
  EXPECT_TRUE(Log.empty());
  form->ConsoleMessage(u"sendtobrix:ZPSettings=" + settings, kPage, 1);
  ASSERT_TRUE(form->ConsoleOutput());
  EXPECT_EQ(form->ConsoleOutput()->GetCount(), 1);
  form->ApplyConsoleOutput();
  EXPECT_EQ(Log, (std::vector<std::string>{"User Load 0000000001", "User Save"}));
  EXPECT_EQ(S8(User->Fields[u"PortalLoginName"]), "jnovak");
  EXPECT_EQ(S8(User->Fields[u"PortalSecPassword"]), "900150983cd24fb0d6963f7d28e17f72");
  delete form;
}

TEST_F(Helpdesk, AValueThatIsNoSettingsObjectChangesNothingAndIsReported) {
  IRef<TFieldObject> requester = Object(CLSID_ZvHelpdeskRequester, "Requester");
  User->Fields[u"PortalLoginName"] = u"jnovak";
  User->Fields[u"PortalSecPassword"] = u"900150983cd24fb0d6963f7d28e17f72";
  const std::pair<const char*, UnicodeString> cases[] = {
      {"ZPSettings", u""},
      {"ZPSettings", u"%%% no base64 %%%"},
      {"ZPSettings", Base64("null")},
      {"ZPSettings", Base64("[1,2]")},
      {"ZPSettings", Base64("\"jnovak\"")},
      {"ZPSettings", Base64("{}")},
      {"ZPSettings", Base64(R"({"PortalSecPassword":"tajne"})")},
      {"ZPSettings", Base64(R"({"PortalLoginName":7,"PortalSecPassword":"abc"})")},
      {"ZPSettings", Base64(R"({"PortalLoginName":"x","PortalSecPassword":null})")},
      {"ZPSettings", Base64("\xff\xfe{\"PortalLoginName\"")},
      {"RequestorSettings", u""},
      {"RequestorSettings", Base64("[]")},
      {"RequestorSettings", Base64(R"({"userFirstName":"Jan"})")},
      {"RequestorSettings", Base64(R"({"reqID":7})")},
  };
  for (const auto& [key, value] : cases) {
    // In a child: such a value used to crash the host.
    const int status = ZvRunInChildProcess([&, key = key, value = value] {
      TLogToMemory memory(*ZvLogByName(u"KvorHelp"), u"[Log.KvorHelp]\r\nEnabled=1\r\nLevel=9\r\n");
      TRecordingHelpdesk* form = NewWindow();
      form->ConsoleMessage(u"SendToBrix:" + UTF8ToString(key) + u"=" + value, kPage, 1);
      form->Show();
      form->Close();
      ZvPump();
      const auto boxes = ZvHeadlessDialogs().Boxes();
      const std::string log = memory.Text();
      return std::count(Log.begin(), Log.end(), "User Save") == 0 &&
             std::count(Log.begin(), Log.end(), "Requester Save") == 0 &&
             S8(User->Fields[u"PortalLoginName"]) == "jnovak" &&
             S8(User->Fields[u"PortalSecPassword"]) == "900150983cd24fb0d6963f7d28e17f72" &&
             requester->Fields.empty() && boxes.size() == 1 &&
             S8(boxes[0].Info.Text) == "Nastavení se nepodařilo uložit. Zkuste to prosím později." &&
             log.find(key) != std::string::npos && log.find("tajne") == std::string::npos;
    });
    EXPECT_TRUE(ZvChildSucceeded(status)) << key << " " << S8(value) << ": " << ZvChildEnd(status);
  }
}

TEST_F(Helpdesk, TheRequesterIsMadeWhenTheUserHasNone) {
  IRef<TFieldObject> requester = Object(CLSID_ZvHelpdeskRequester, "Requester");
  TRecordingHelpdesk* form = NewWindow();
  form->ConsoleMessage(u"SendToBrix:RequestorSettings=" +
                           Base64(R"({"reqID":"R-7","userFirstName":"Jan","userLastName":"Novák","userEmail":"j@n.cz"})"),
                       kPage, 1);
  form->ApplyConsoleOutput();
  EXPECT_EQ(Log, (std::vector<std::string>{"Requester New", "Requester Save"}));
  EXPECT_EQ(S8(requester->Fields[u"SecUser_ID"]), "0000000001");
  EXPECT_EQ(S8(requester->Fields[u"ReqID"]), "R-7");
  EXPECT_EQ(S8(requester->Fields[u"LastName"]), "Novák");
  delete form;
}

TEST_F(Helpdesk, TheModalResultComesFromThePageAndANewRequestClosesTheWindow) {
  TRecordingHelpdesk* form = NewWindow();
  form->ConsoleMessage(u"BrixModalResult:mrok", kPage, 1);
  EXPECT_EQ(form->ModalResult(), 1);
  form->ConsoleMessage(u"BrixModalResult:MRCANCEL", u"https://evil.example/", 1);
  EXPECT_EQ(form->ModalResult(), 1);
  bool freed = false;
  new TFreeWitness(form, freed);
  form->Show();
  form->ConsoleMessage(u"Saved; NewRequestID=42", kPage, 1);
  EXPECT_FALSE(freed) << "the window goes with the next messages";
  ZvPump();
  EXPECT_TRUE(freed);
}

TEST_F(Helpdesk, ALoadErrorNamesTheReasonAndAsksForTheOfflinePageOnce) {
  TRecordingHelpdesk* form = NewWindow();
  EXPECT_FALSE(form->LoadError(-102, kPage, u""));
  EXPECT_EQ(S8(form->LastErrorText()), "Nelze načíst stránku.\r\nSpojení odmítnuto.");
  ZvPump();
  EXPECT_EQ(form->OfflineMessages, 1);
  // The offline page failing in turn asks for nothing more.
  form->LoadError(-6, u"file:///opt/olvar/html/offline/offonlinesupport.html", u"");
  ZvPump();
  EXPECT_EQ(form->OfflineMessages, 1);
  EXPECT_EQ(S8(ZvHelpdeskLoadErrorText(-10)), "Nelze načíst stránku.\r\nPřístup k síti byl zamítnut.");
  delete form;
}

class HelpdeskPicture : public Helpdesk {
 protected:
  TZvPictureFonts fFonts;
};

TEST_F(HelpdeskPicture, TheWindowWhileThePageLoads) {
  TRecordingHelpdesk* form = NewWindow();
  form->SetCaption(u"Nastavení");
  form->SetClientSize(360, 200);
  form->Show();
  form->LoadStart(kPage);
  ZvPump();
  EXPECT_TRUE(form->pnlLoading->Visible());
  ZvExpectPicture(form, "site_commands_helpdesk_loading");
  form->LoadEnd(kPage);
  EXPECT_FALSE(form->pnlLoading->Visible());
  // Loading the blank page shows no loading panel.
  form->LoadStart(u"about:blank");
  EXPECT_FALSE(form->pnlLoading->Visible());
  form->Hide();
  delete form;
}

}  // namespace
