/*
 * Hosts the browser engine for a control: it starts the runtime, creates the engine on demand and
 * shows an information or error panel until a page can be displayed. Navigate stores its request
 * first; if the browser is not ready, a timer polls InternalCreateBrowser and then repeats the
 * stored request. Most forwarders do nothing without an engine. Script messages from the page are
 * checked for name and origin, run into a memory stream, and answered over a local socket whose
 * name the page supplied.
 */
#include "uZALChromium.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Classes.h"
#include "StringList.h"
#include "iZRLSystem.h"
#include "uPersistent.h"
#include "uZvBrowserFindDialog.h"

namespace {

// Guards gBridgeFolder; both accessors take it, and the getter returns a copy.
std::mutex gBridgeLock;
UnicodeString gBridgeFolder;

UnicodeString DefaultBridgeFolder() {
  const char* r = std::getenv("XDG_RUNTIME_DIR");
  std::string base;
  // Only an absolute path is accepted from the environment. With neither variable set, user 1000
  // gets a folder under /tmp whose name carries 1000, so users do not share one.
  if (r && *r == '/') {
    base = r;
  } else {
    const char* t = std::getenv("TMPDIR");
    base = std::string(t && *t == '/' ? t : "/tmp") + "/olvar-runtime-" + std::to_string(::geteuid());
  }
  return U16(base + "/olvar-bridge");
}

bool ValidPipeName(const UnicodeString& AName) {
  // The name becomes the last part of a path in Answer, so slashes and dots must not pass:
  // "reply_7" is accepted, "../x" is not.
  if (AName.empty() || AName.size() > 64) return false;
  for (Char c : AName)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
          c == u'-'))
      return false;
  return true;
}

// The folder and the socket must be this user's own.
bool OwnedByUs(const std::string& APath, bool ASocket) {
  struct stat st{};
  // lstat does not follow a symbolic link, so a link is judged as a link and fails the type tests
  // below.
  if (::lstat(APath.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  // The folder must give group and others no rights: mode 0700 passes, while 0750 leaves 050 and
  // fails.
  return ASocket ? S_ISSOCK(st.st_mode) : (S_ISDIR(st.st_mode) && (st.st_mode & 077) == 0);
}

}  // namespace

UnicodeString TZALChromium::BridgeFolder() {
  std::lock_guard<std::mutex> l(gBridgeLock);
  return gBridgeFolder.empty() ? DefaultBridgeFolder() : gBridgeFolder;
}

void TZALChromium::SetBridgeFolder(const UnicodeString& AFolder) {
  std::lock_guard<std::mutex> l(gBridgeLock);
  // An empty value brings the default folder back. Trailing slashes are cut, so "/run/x//" becomes
  // "/run/x", but a lone "/" stays.
  gBridgeFolder = AFolder;
  while (gBridgeFolder.size() > 1 && gBridgeFolder.back() == u'/') gBridgeFolder.pop_back();
}

TZALChromium::TZALChromium() = default;

TZALChromium::~TZALChromium() {
  // The timer's handler calls into this object, so it goes before the engine is freed.
  fInitializationTimer.reset();
  FreeEngine();
}

std::unique_ptr<TZALChromiumEngine> TZALChromium::CreateEngine() {
  return std::make_unique<TZALChromiumEngine>(this);
}

std::unique_ptr<TZvBrowserFindDialog> TZALChromium::CreateFindDialog() { return std::make_unique<TZvBrowserFindDialog>(this); }

void TZALChromium::SetDefaultEncoding(const UnicodeString& AValue) {
  if (AValue == fDefaultEncoding) return;
  fDefaultEncoding = AValue;
  // An engine that already runs gets the value now; one made later takes it from the field in
  // GetChromiumBrowser.
  if (fChromiumBrowser) fChromiumBrowser->DefaultEncoding = AValue;
}

void TZALChromium::SetDefaultURL(const UnicodeString& AValue) {
  if (AValue == fDefaultURL) return;
  fDefaultURL = AValue;
  if (fChromiumBrowser) fChromiumBrowser->DefaultUrl = AValue;
}

// ---------------------------------------------------------------------------
// Start of the browser

void TZALChromium::ShowInfoPanel() {
  // An error of the runtime takes precedence: both the show and the hide call end in the error
  // panel, so a later state change cannot cover the message.
  if (ZALBrowserRuntime::IsError()) {
    ShowErrorPanel();
    return;
  }
  fInfoPanel.Label.Visible = false;
  fInfoPanel.Visible = true;
  fInfoPanel.OnControl = true;
}

void TZALChromium::HideInfoPanel() {
  if (ZALBrowserRuntime::IsError()) {
    ShowErrorPanel();
    return;
  }
  fInfoPanel.Label.Visible = false;
  fInfoPanel.Visible = false;
  fInfoPanel.OnControl = false;
}

void TZALChromium::ShowErrorPanel() {
  fInfoPanel.Visible = true;
  fInfoPanel.Caption.clear();
  fInfoPanel.OnControl = true;
  fInfoPanel.Label.Caption = ZALBrowserRuntime::LastErrorMessage();
  fInfoPanel.Label.Visible = true;
}

TZALChromiumEngine* TZALChromium::GetChromiumBrowser() {
  if (ZALBrowserRuntime::Exists() && ZALBrowserRuntime::Status() == ZALBrowserRuntime::rsNotStarted)
    ZALBrowserRuntime::StartMainProcess();
  // An existing engine is returned as it is. In the error state no new one is made, so callers
  // must expect nullptr.
  if (fChromiumBrowser || ZALBrowserRuntime::IsError()) return fChromiumBrowser.get();
  fInfoPanel.Caption = u"Inicializace prohlížeče.";
  ShowInfoPanel();
  fChromiumBrowser = CreateEngine();
  fChromiumBrowser->SetWindowInterface(this);
  // The defaults are handed over before CreateBrowser, so the engine has them when its browser is
  // made.
  fChromiumBrowser->DefaultEncoding = fDefaultEncoding;
  fChromiumBrowser->DefaultUrl = fDefaultURL;
  fChromiumBrowser->CreateBrowser(0);
  // Tells WindowCreated that an engine existed before, and so that there may be a page to bring
  // back.
  fFirstCreated = true;
  return fChromiumBrowser.get();
}

TInternalCreateBrowser TZALChromium::InternalCreateBrowser() {
  // Without a parent window nothing is started and the panel stays as it is.
  if (!HasParentWindow) return cbNotInitialized;
  TInternalCreateBrowser result = cbNotInitialized;
  if (ZALBrowserRuntime::Exists() && ZALBrowserRuntime::Status() == ZALBrowserRuntime::rsNotStarted)
    ZALBrowserRuntime::StartMainProcess();
  if (ZALBrowserRuntime::IsError()) {
    result = cbError;
  } else {
    TZALChromiumEngine* engine = GetChromiumBrowser();
    if (engine && engine->Initialized()) {
      result = cbInitialized;
    } else {
      // A browser still starting gets one round of its messages. The state is then read again,
      // since that round may have finished the start or failed.
      if (engine && engine->Backend()) engine->Backend()->ProcessPendingMessages();
      if (ZALBrowserRuntime::IsError()) result = cbError;
      else if (fChromiumBrowser && fChromiumBrowser->Initialized()) result = cbInitialized;
    }
  }
  if (result == cbInitialized) HideInfoPanel();
  else ShowInfoPanel();
  return result;
}

void TZALChromium::Navigate(const UnicodeString& AUrl, const TStrings* AHeaders, const UnicodeString& APostData) {
  if (ZALBrowserRuntime::IsError()) {
    ShowErrorPanel();
    return;
  }
  // Stored before the browser is tried, because TimerTick repeats the request from these fields.
  // The headers are kept as text, so the caller's list need not outlive the call.
  fLastNavigateData = AUrl;
  fLastNavigateHeaders = AHeaders ? AHeaders->Text() : UnicodeString();
  fLastNavigatePostData = APostData;
  const TInternalCreateBrowser state = InternalCreateBrowser();
  // With an interval of 0 there is no waiting, and the request goes to the engine even if it is
  // not initialized. With 500, the same state starts the timer instead.
  if (state == cbInitialized || (state == cbNotInitialized && ReloadTimerInterval <= 0)) {
    if (!fChromiumBrowser) return;
    if (IZALBrowserBackend* b = fChromiumBrowser->Backend()) {
      TZALProxySettings proxy;
      // A fixed proxy needs both server and port. Otherwise the system type is sent, so clearing
      // ProxyServer takes effect at the next navigation.
      if (!ProxyServer.empty() && ProxyPort > 0) {
        proxy.Type = ZAL_PROXY_TYPE_FIXED_SERVERS;
        proxy.Server = ProxyServer;
        proxy.Port = ProxyPort;
        proxy.UserName = ProxyUsername;
        proxy.Password = ProxyPassword;
      }
      b->SetProxy(proxy);
    }
    fChromiumBrowser->Navigate(AUrl, AHeaders, APostData);
  } else if (state == cbNotInitialized) {
    StartTimer();
  }
}

void TZALChromium::StartTimer() {
  // One timer serves all waiting requests: a second Navigate during the wait only replaces the
  // stored request, and the last one is loaded.
  if (fInitializationTimer || ReloadTimerInterval < 1) return;
  if (OnStartTimerToInitBrowser) OnStartTimerToInitBrowser(this);
  fInitializationTimer = std::make_unique<TZALTimer>();
  fInitializationTimer->Interval = ReloadTimerInterval;
  fInitializationTimer->OnTimer = [this] { TimerTick(); };
  fInitializationTimer->Enabled = true;
}

void TZALChromium::TimerTick() {
  // Stopped during the tick, because InternalCreateBrowser may process messages and another tick
  // must not come in between.
  fInitializationTimer->Enabled = false;
  if (ZALBrowserRuntime::IsError()) {
    ShowErrorPanel();
    return;
  }
  if (InternalCreateBrowser() != cbNotInitialized) {
    // Freed after the tick has returned from here: the timer owns this
    // handler, so it goes last.
    std::unique_ptr<TZALTimer> done = std::move(fInitializationTimer);
    // The member is already empty here, so this Navigate can start a new timer if the browser is
    // not ready after all.
    RepeatLastNavigate();
    return;
  }
  fInitializationTimer->Enabled = true;
}

void TZALChromium::RepeatLastNavigate() {
  TStringList headers;
  headers.SetText(fLastNavigateHeaders);
  // Empty stored headers are passed as nullptr, the same as a call made without headers.
  Navigate(fLastNavigateData, fLastNavigateHeaders.empty() ? nullptr : &headers, fLastNavigatePostData);
}

void TZALChromium::WindowCreated() {
  // WindowDestroyed frees the engine, so a window created again reloads the last request. The very
  // first window has nothing to repeat.
  if (!fChromiumBrowser && fFirstCreated) RepeatLastNavigate();
}

void TZALChromium::WindowDestroyed() { FreeEngine(); }

void TZALChromium::FreeEngine() {
  // The engine closes its browser (forced) as it goes.
  fChromiumBrowser.reset();
}

// ---------------------------------------------------------------------------
// Forwarders

void TZALChromium::InsertToBody(const UnicodeString& AHtml) {
  InternalCreateBrowser();
  // The engine can still be missing after the attempt, without a parent window or in the error
  // state; the call is then dropped.
  if (fChromiumBrowser) fChromiumBrowser->InsertToBody(AHtml);
}

void TZALChromium::ExecuteJavaScript(const UnicodeString& AJavaScript) {
  InternalCreateBrowser();
  if (fChromiumBrowser) fChromiumBrowser->ExecuteJavaScript(AJavaScript);
}

bool TZALChromium::CanGoBack() {
  return fChromiumBrowser && fChromiumBrowser->Backend() && fChromiumBrowser->Backend()->CanGoBack();
}

bool TZALChromium::CanGoForward() {
  return fChromiumBrowser && fChromiumBrowser->Backend() && fChromiumBrowser->Backend()->CanGoForward();
}

// The loop that runs once makes the macro a single statement. These calls never create an engine.
#define ZAL_WITH_BACKEND(call) \
  do {                         \
    if (fChromiumBrowser)      \
      if (IZALBrowserBackend* b = fChromiumBrowser->Backend()) b->call; \
  } while (0)

void TZALChromium::GoBack() { ZAL_WITH_BACKEND(GoBack()); }
void TZALChromium::GoForward() { ZAL_WITH_BACKEND(GoForward()); }
void TZALChromium::Print() { ZAL_WITH_BACKEND(Print()); }
void TZALChromium::ShowDev() { ZAL_WITH_BACKEND(ShowDevTools(0, 0)); }
void TZALChromium::Reload(bool AIgnoreCache) { ZAL_WITH_BACKEND(Reload(AIgnoreCache)); }
void TZALChromium::RetrieveHTML() { ZAL_WITH_BACKEND(RetrieveHTML()); }

#undef ZAL_WITH_BACKEND

void TZALChromium::StopLoad() {
  if (fChromiumBrowser) fChromiumBrowser->StopLoad();
}

UnicodeString TZALChromium::GetURL() { return fChromiumBrowser ? fChromiumBrowser->GetURL() : UnicodeString(); }

// The engine goes together with its browser; the next Navigate makes a new one.
void TZALChromium::ClearCacheAndHistory() { FreeEngine(); }

void TZALChromium::CloseBrowser() {
  if (fChromiumBrowser) {
    // The browser is closed by force. Without an engine only OnClose is raised.
    if (IZALBrowserBackend* b = fChromiumBrowser->Backend()) b->CloseBrowser(true);
    return;
  }
  TCefCloseBrowserAction action = cbaClose;
  if (OnClose) OnClose(this, action);
}

void TZALChromium::DoLoadingStateChange(bool AIsLoading, bool, bool) {
  if (AIsLoading) {
    fInfoPanel.Caption = u"Načítání stránky.";
    ShowInfoPanel();
  } else {
    HideInfoPanel();
  }
}

// ---------------------------------------------------------------------------
// Focus and keys

void TZALChromium::CMEnter() {
  fIsFocused = true;
  ZRLSystem::ODSD(u"TZALChromium - CMEnter [" + Name + u"]");
}

void TZALChromium::CMExit() {
  fIsFocused = false;
  if (fChromiumBrowser)
    if (IZALBrowserBackend* b = fChromiumBrowser->Backend()) b->SendCaptureLostEvent();
  ZRLSystem::ODSD(u"TZALChromium - CMExit [" + Name + u"]");
}

bool TZALChromium::DialogChar(Char AChar, uint8_t AShift) {
  constexpr uint8_t kAlt = 1 << 1;
  // The shift state must be Alt alone, so Alt+Shift is refused, and the control must have been
  // entered through CMEnter.
  if (!ProcessAltXKeyOnOwnerForm || !fIsFocused || !fChromiumBrowser || AShift != kAlt || !OnOwnerFormKeyDown)
    return false;
  IZALBrowserBackend* b = fChromiumBrowser->Backend();
  // The control may be focused while no frame of the page is; the key is then left to others.
  if (!b || !b->FrameIsFocused()) return false;
  // Small letters become the key codes of their capitals: "x" is 120 and gives 88. Other
  // characters keep their value.
  Word key = (AChar >= u'a' && AChar <= u'z') ? static_cast<Word>(AChar - 32) : static_cast<Word>(AChar);
  OnOwnerFormKeyDown(key, kAlt);
  // The key counts as handled when it is 0 after the handler has run.
  return key == 0;
}

bool TZALChromium::SendToOwnerForm(uint32_t AMsg, uintptr_t AWParam, intptr_t ALParam) {
  if (!OnOwnerFormMessage) return false;
  OnOwnerFormMessage(AMsg, AWParam, ALParam);
  return true;
}

// ---------------------------------------------------------------------------
// The script bridge

void TZALChromium::DoScriptCall(const TZALValueList&, TZvWriter&, const UnicodeString&) {}

bool TZALChromium::OriginAllowed() {
  if (!fChromiumBrowser) return false;
  // The page shown now is judged, not the one asked for. It passes if its origin is the navigated
  // one or matches a list entry, which may be a full URL or a bare origin.
  const UnicodeString origin = ZALUrlOrigin(fChromiumBrowser->GetURL());
  if (origin.empty()) return false;
  if (origin == fChromiumBrowser->NavigatedOrigin()) return true;
  for (const UnicodeString& allowed : AllowedScriptOrigins)
    if (ZALUrlOrigin(allowed) == origin || allowed == origin) return true;
  return false;
}

bool TZALChromium::ProcessMessageReceived(const UnicodeString& AName, const TZALValueList& AArgs) {
  const bool script = CompareText(AName, u"ZvScript") == 0;
  const bool data = !script && (CompareText(AName, u"ZvDataGet") == 0 || CompareText(AName, u"ZvDataSet") == 0 ||
                                CompareText(AName, u"ZvFocus") == 0 || CompareText(AName, u"ZvIsReadOnly") == 0);
  // False leaves a foreign message to others. From here on the result is true, even when the
  // message is dropped.
  if (!script && !data) return false;
  // The first argument names the socket for the answer; without a valid one there is nowhere to
  // reply, so the call is not run.
  if (AArgs.empty() || AArgs[0].Kind != TZALValue::vkString || !ValidPipeName(AArgs[0].String)) return true;

  TMemoryStream answer;
  {
    UnicodeString failure;
    if (!OriginAllowed()) {
      failure = UnicodeString(SZALExceptionMarker) + SZALOriginNotAllowed;
    } else {
      try {
        // The writer lives inside the try block, so it is gone before a failure clears the stream,
        // and nothing it buffered can land there afterwards.
        TZvWriter w(answer, 4096);
        if (script) DoScriptCall(AArgs, w, AName);
        else DoDataCall(AArgs, w, AName);
      } catch (const std::exception& e) {
        failure = UnicodeString(SZALExceptionMarker) + ExceptionMessage(e);
      } catch (...) {
        failure = UnicodeString(SZALExceptionMarker) + u"Unknown error!";
      }
    }
    if (!failure.empty()) {
      // Whatever the handler wrote is dropped.
      answer.SetSize(0);
      answer.SetPosition(0);
      TZvWriter w(answer, 4096);
      w.WriteString(failure);
    }
  }
  // Each answer, failed or not, ends with vaNull behind its content; a call that writes nothing
  // sends just that.
  answer.SetPosition(answer.Size());
  {
    TZvWriter w(answer, 4096);
    w.WriteValue(vaNull);
  }
  Answer(AArgs[0].String, answer.Bytes());
  return true;
}

void TZALChromium::Answer(const UnicodeString& APipeName, const TBytes& AData) {
  const std::string folder = U8(BridgeFolder());
  if (!OwnedByUs(folder, false)) return;
  const std::string path = folder + "/" + U8(APipeName);
  if (!OwnedByUs(path, true)) return;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The terminating zero must fit too: where sun_path holds 108 bytes, a path of 107 passes and
  // one of 108 is given up.
  if (path.size() >= sizeof addr.sun_path) return;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    size_t sent = 0;
    while (sent < AData.size()) {
      // A send may take only part: of 10000 bytes with 4096 taken, the next round starts at 4096
      // with 5904 left. MSG_NOSIGNAL turns a closed peer into an error that ends the loop, instead
      // of a signal that could end the process.
      ssize_t n = ::send(fd, AData.data() + sent, AData.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }
  // A pipe that cannot be reached loses the answer without an error.
  ::close(fd);
}
