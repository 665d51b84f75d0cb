// A headless browser for the engine and control tests: records what it
// is asked and lets a test deliver the browser's events.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "uZALBrowserBackend.h"

class TFakeBrowser : public TInterfacedObject, public virtual IZALBrowserBackend {
 public:
  // How many message pumps the browser needs before it is initialized
  // (0: at once).
  int PumpsUntilReady = 0;
  bool Ready = false;
  bool Created = false;
  UnicodeString Url;  // the main frame's
  IZALBrowserEvents* Events = nullptr;

  std::vector<UnicodeString> Loads;  // URLs loaded by address
  std::vector<TZALRequest> Requests;  // requests loaded
  std::vector<std::pair<UnicodeString, UnicodeString>> Scripts;  // code, script URL
  std::vector<TZALProxySettings> Proxies;
  std::vector<TZALFindRequest> Finds;
  int Stops = 0, FocusCalls = 0, DevTools = 0, Closes = 0, CaptureLost = 0, StopFinds = 0;

  bool CreateBrowser(NativeUInt, IZALBrowserEvents* AEvents) override {
    Created = true;
    Events = AEvents;
    Ready = PumpsUntilReady == 0;
    return true;
  }
  bool Initialized() override { return Ready; }
  bool HasMainFrame() override { return Created; }
  UnicodeString MainFrameUrl() override { return Url; }
  void LoadUrl(const UnicodeString& AUrl) override {
    Loads.push_back(AUrl);
    Url = AUrl;
  }
  void LoadRequest(const TZALRequest& ARequest) override {
    Requests.push_back(ARequest);
    Url = ARequest.Url;
  }
  void StopLoad() override { ++Stops; }
  void ExecuteJavaScript(const UnicodeString& ACode, const UnicodeString& AScriptUrl, int) override {
    Scripts.emplace_back(ACode, AScriptUrl);
  }
  bool CanGoBack() override { return false; }
  bool CanGoForward() override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  void Print() override {}
  void Reload(bool) override {}
  void RetrieveHTML() override {}
  void ShowDevTools(int, int) override { ++DevTools; }
  void Find(const TZALFindRequest& ARequest) override { Finds.push_back(ARequest); }
  void StopFinding(bool) override { ++StopFinds; }
  void SetFocus(bool) override { ++FocusCalls; }
  bool FrameFocused = true;
  bool FrameIsFocused() override { return Created && FrameFocused; }
  void SendCaptureLostEvent() override { ++CaptureLost; }
  void SetProxy(const TZALProxySettings& AProxy) override { Proxies.push_back(AProxy); }
  void CloseBrowser(bool) override { ++Closes; }
  void ProcessPendingMessages() override {
    if (PumpsUntilReady > 0 && --PumpsUntilReady == 0) Ready = true;
  }
  void BrowserClosing() override {}

  // A request of the page as the browser is about to send it.
  TZALRequest Resource(const UnicodeString& AUrl) {
    TZALRequest r;
    r.Url = AUrl;
    Events->doOnBeforeResourceLoad(r);
    return r;
  }
};

// Registers fake browsers with the runtime for one test; each new engine
// gets the next one. Without any, the runtime has no browser.
class TFakeBrowsers {
 public:
  explicit TFakeBrowsers(int APumpsUntilReady = 0) : FPumps(APumpsUntilReady) {
    ZALBrowserRuntime::SetBackendFactory([this]() -> IRef<IZALBrowserBackend> {
      auto b = MakeObj<TFakeBrowser>();
      b->PumpsUntilReady = FPumps;
      All.push_back(b);
      return IRef<IZALBrowserBackend>(b);
    });
  }
  ~TFakeBrowsers() { ZALBrowserRuntime::SetBackendFactory(nullptr); }
  TFakeBrowsers(const TFakeBrowsers&) = delete;
  TFakeBrowsers& operator=(const TFakeBrowsers&) = delete;
  TFakeBrowser& Last() { return *All.back(); }
  std::vector<IRef<TFakeBrowser>> All;

 private:
  int FPumps;
};

inline UnicodeString HeaderOf(const TZALRequest& r, StringView name) {
  for (auto& [n, v] : r.Headers)
    if (CompareText(n, name) == 0) return v;
  return u"<none>";
}

// A listening socket in an owner-only bridge folder, as the page side
// makes it.
class TPipe {
 public:
  TPipe(const std::string& AFolder, const std::string& AName) {
    FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    FPath = AFolder + "/" + AName;
    std::strncpy(a.sun_path, FPath.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << FPath;
    EXPECT_EQ(::listen(FFd, 4), 0);
  }
  ~TPipe() {
    ::close(FFd);
    ::unlink(FPath.c_str());
  }
  // The answer of one connection; "<none>" when nobody connected.
  std::string Take() {
    int c = ::accept(FFd, nullptr, nullptr);
    if (c < 0) return "<none>";
    std::string r;
    char buf[256];
    for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) r.append(buf, static_cast<size_t>(n));
    ::close(c);
    return r;
  }

 private:
  int FFd = -1;
  std::string FPath;
};
