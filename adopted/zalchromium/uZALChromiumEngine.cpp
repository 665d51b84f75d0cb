/*
 * Turns the control's calls into backend calls and the browser's events into the control's events.
 * Navigate settles the target, its origin and the extra headers before anything loads; the later
 * resource requests are then checked against that origin. Handlers are read from the window
 * interface at the moment an event fires, so they can change between events, and without that
 * interface each event falls back to a fixed answer. CreateBrowser has to succeed before a
 * navigation can reach a page. The runtime's factory, status and error text are shared by the
 * process under one lock, while the engine's own fields have none and rely on a single thread.
 */
#include "uZALChromiumEngine.h"

#include <mutex>

#include "Encoding.h"
#include "StringList.h"
#include "iAppContext.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "iZelvo.h"
#include "iZelvoClientACe.h"
#include "uFunc.h"
#include "uZvBrowserFindDialog.h"

// ---------------------------------------------------------------------------
// Menu model

int TZALMenuModel::IndexOf(int ACommandId) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].CommandId == ACommandId) return static_cast<int>(i);
  return -1;
}

// An absent id changes nothing and gives false, so callers may label entries that this particular
// menu lacks.
bool TZALMenuModel::SetLabel(int ACommandId, const UnicodeString& ALabel) {
  int i = IndexOf(ACommandId);
  if (i < 0) return false;
  Items[static_cast<size_t>(i)].Label = ALabel;
  return true;
}

bool TZALMenuModel::Remove(int ACommandId) {
  int i = IndexOf(ACommandId);
  if (i < 0) return false;
  // The entries behind the erased one move down, so an index taken from IndexOf earlier no longer
  // fits.
  Items.erase(Items.begin() + i);
  return true;
}

// ---------------------------------------------------------------------------
// The runtime

namespace {

// Guards the three variables below. The mutex is not recursive, so a function that holds it must
// not call another one that takes it.
std::mutex gRuntimeLock;
ZALBrowserRuntime::TBackendFactory gBackendFactory;
ZALBrowserRuntime::TStatus gStatus = ZALBrowserRuntime::rsNotStarted;
UnicodeString gLastError;

}  // namespace

void ZALBrowserRuntime::SetBackendFactory(TBackendFactory AFactory) {
  std::lock_guard<std::mutex> l(gRuntimeLock);
  gBackendFactory = std::move(AFactory);
  // A new factory voids the earlier outcome, including an error; StartMainProcess has to run again
  // before the status can become rsInitialized.
  gStatus = rsNotStarted;
  gLastError.clear();
}

bool ZALBrowserRuntime::Exists() { return true; }

ZALBrowserRuntime::TStatus ZALBrowserRuntime::Status() {
  std::lock_guard<std::mutex> l(gRuntimeLock);
  return gStatus;
}

void ZALBrowserRuntime::StartMainProcess() {
  std::lock_guard<std::mutex> l(gRuntimeLock);
  // Only the first call after a factory change decides the status; a repeated call keeps it, even
  // when it is rsError.
  if (gStatus != rsNotStarted) return;
  if (gBackendFactory) {
    // Success here means that a factory is registered. No backend is made until CreateBackend.
    gStatus = rsInitialized;
  } else {
    gStatus = rsError;
    gLastError = SZALNoBrowserInstalled;
  }
}

UnicodeString ZALBrowserRuntime::LastErrorMessage() {
  std::lock_guard<std::mutex> l(gRuntimeLock);
  return gLastError;
}

IRef<IZALBrowserBackend> ZALBrowserRuntime::CreateBackend() {
  // The factory is copied under the lock but called after its release, so it may use the other
  // runtime functions without a deadlock and a slow start does not hold them up.
  TBackendFactory f;
  {
    std::lock_guard<std::mutex> l(gRuntimeLock);
    f = gBackendFactory;
  }
  return f ? f() : nullptr;
}

// ---------------------------------------------------------------------------
// Texts

namespace {

// Folds A to Z alone, independent of the locale; other letters have to match exactly.
Char Lower(Char c) { return (c >= u'A' && c <= u'Z') ? static_cast<Char>(c + 32) : c; }

UnicodeString LowerAscii(UnicodeString s) {
  for (Char& c : s) c = Lower(c);
  return s;
}

bool StartsWithCI(const UnicodeString& s, StringView prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

UnicodeString Trimmed(const UnicodeString& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

UnicodeString ZALUrlOrigin(const UnicodeString& AUrl) {
  const UnicodeString url = Trimmed(AUrl);
  if (LowerAscii(url) == u"about:blank") return u"about:blank";
  const size_t sep = url.find(u"://");
  if (sep == UnicodeString::npos) return {};
  const UnicodeString scheme = LowerAscii(url.substr(0, sep));
  if (scheme != u"http" && scheme != u"https" && scheme != u"file") return {};
  size_t end = url.find_first_of(u"/?#\\", sep + 3);
  if (end == UnicodeString::npos) end = url.size();
  UnicodeString authority = url.substr(sep + 3, end - sep - 3);
  // The last "@" counts, as the user part before it may hold one itself.
  const size_t at = authority.rfind(u'@');
  if (at != UnicodeString::npos) authority = authority.substr(at + 1);
  authority = LowerAscii(authority);
  if (scheme == u"file") return u"file://" + authority;
  // The port, written out when the address leaves it to the scheme.
  UnicodeString host = authority, port;
  const size_t colon = authority.rfind(u':');
  // A colon with "]" after it lies inside an IPv6 address: "[::1]" has no port, while "[::1]:8080"
  // splits into "[::1]" and "8080".
  if (colon != UnicodeString::npos && authority.find(u']', colon) == UnicodeString::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return {};
  if (port.empty()) port = scheme == u"https" ? u"443" : u"80";
  return scheme + u"://" + host + u":" + port;
}

// The signs "=", "&" and "+" pass unchanged, which keeps the form's fields apart, and a blank
// becomes "%20". "%" itself is escaped, so the input must not be encoded yet: "a b=č" gives
// "a%20b=%C4%8D", but "%20" would give "%2520".
TBytes ZALEncodePostData(const UnicodeString& APostData, int ACodePage) {
  static const char* kEscaped = "*<>#%\"{}|\\^[]`";
  static const char* kHex = "0123456789ABCDEF";
  const std::string u8 = U8(APostData);
  UnicodeString ascii;
  ascii.reserve(u8.size());
  for (unsigned char b : u8) {
    if (b <= 32 || b >= 128 || std::strchr(kEscaped, b)) {
      ascii += u'%';
      ascii += static_cast<Char>(kHex[b >> 4]);
      ascii += static_cast<Char>(kHex[b & 15]);
    } else {
      ascii += static_cast<Char>(b);
    }
  }
  try {
    if (auto enc = TEncoding::GetEncoding(ACodePage)) return enc->GetBytes(ascii);
  } catch (const Exception&) {
  }
  // Reached when the code page is unknown or its encoding throws. The text is pure ASCII by now,
  // so copying one byte for each character loses nothing.
  return TBytes(ascii.begin(), ascii.end());
}

UnicodeString ZALJavaScriptString(const UnicodeString& AText) {
  UnicodeString r = u"'";
  for (Char c : AText) {
    switch (c) {
      case u'\\': r += u"\\\\"; break;
      case u'\'': r += u"\\'"; break;
      case u'"': r += u"\\\""; break;
      case u'\n': r += u"\\n"; break;
      case u'\r': r += u"\\r"; break;
      case u'\t': r += u"\\t"; break;
      // JavaScript engines before ES2019 treat U+2028 and U+2029 as line ends, which would break
      // off the literal.
      case 0x2028: r += u"\\u2028"; break;
      case 0x2029: r += u"\\u2029"; break;
      case u'<': r += u"\\x3C"; break;  // "</script>" must not end a script block
      default:
        // The remaining control characters take two hex digits, so U+0001 becomes "\x01".
        if (c < 0x20) {
          static const char16_t* hex = u"0123456789ABCDEF";
          r += u"\\x";
          r += hex[c >> 4];
          r += hex[c & 15];
        } else {
          r += c;
        }
    }
  }
  return r + u"'";
}

// ---------------------------------------------------------------------------
// The engine

TZALChromiumEngine::TZALChromiumEngine(TObject* /*AOwner*/) {}

TZALChromiumEngine::~TZALChromiumEngine() {
  // The dialog goes before the backend, because its handlers hold this engine and reach for
  // fBackend.
  fHeaders.clear();
  fFindDialog.reset();
  if (fBackend) fBackend->CloseBrowser(true);
  fBackend = nullptr;
}

bool TZALChromiumEngine::CreateBrowser(NativeUInt AParentWindow) {
  // The backend is kept after a failed attempt, so a retry uses the same one. Without a factory it
  // stays null and the answer is false.
  if (!fBackend) fBackend = ZALBrowserRuntime::CreateBackend();
  return fBackend && fBackend->CreateBrowser(AParentWindow, this);
}

void TZALChromiumEngine::Navigate(const UnicodeString& AUrl, const TStrings* AHeaders,
                                  const UnicodeString& APostData) {
  // A counter and not a flag, because a handler may start another navigation inside this one;
  // Navigating stays true until the outermost call ends.
  ++fInNavigate;
  // Runs on every way out, the early returns and exceptions included. The count drops before
  // OnEndNavigate, so its handler already sees this navigation as over.
  struct TEnd {
    TZALChromiumEngine* e;
    ~TEnd() {
      --e->fInNavigate;
      if (e->fWindowInterface)
        if (auto ev = e->fWindowInterface->GetOnEndNavigate()) ev(e);
    }
  } end{this};
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnBeginNavigate()) ev(this);

  if (fLoading && fBackend) fBackend->StopLoad();
  // Stays set until the main frame reports its end or an error, or StopLoad clears it.
  fLoading = true;

  UnicodeString target = AUrl;
  if (ZRLString::IsBlank(target)) target = DefaultUrl;
  if (ZRLString::IsBlank(target)) target = u"about:blank";
  // Taken from the address after the fallbacks. Nothing else writes this field, so links and
  // redirects that the page follows later leave it unchanged.
  fNavigatedOrigin = ZALUrlOrigin(target);

  // Cleared before the new list is read, so headers of an earlier navigation cannot travel with
  // this one.
  fHeaders.clear();
  fHeadersOrigin.clear();
  // The prefix fits both http and https. For other targets fHeadersOrigin stays empty, which
  // switches the extra headers off in doOnBeforeResourceLoad.
  if (AHeaders && StartsWithCI(Trimmed(target), u"HTTP")) {
    for (int i = 0; i < AHeaders->Count(); ++i) {
      const UnicodeString item = AHeaders->Get(i);
      // The first "=" splits the item, so "X-Key=a=b" gives the value "a=b"; an item without a
      // name is skipped.
      const size_t eq = item.find(u'=');
      if (eq == UnicodeString::npos || eq == 0) continue;
      fHeaders.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    fHeadersOrigin = fNavigatedOrigin;
  }

  // The origin and headers are recorded by now, but nothing loads; the caller has to repeat the
  // navigation once a browser exists.
  if (!fBackend) return;
  if (ZRLString::IsBlank(APostData)) {
    fBackend->LoadUrl(target);
    return;
  }
  TZALRequest req;
  req.Url = target;
  req.Method = u"POST";
  req.Headers.emplace_back(u"Content-Type", u"application/x-www-form-urlencoded");
  req.PostData = ZALEncodePostData(APostData, fWindowInterface ? fWindowInterface->GetCodePage() : 1250);
  req.Flags = 0;
  fBackend->LoadRequest(req);
}

void TZALChromiumEngine::StopLoad() {
  if ((Navigating() || fLoading) && fBackend) {
    fBackend->StopLoad();
    fLoading = false;
  }
}

void TZALChromiumEngine::InsertToBody(const UnicodeString& AHtml) {
  // The caller must make sure of a main frame here, whereas ExecuteJavaScript quietly does nothing
  // without one.
  ZRL_ASSERT(fBackend && fBackend->HasMainFrame());
  // The HTML becomes the first content of the body. Passing it as an escaped literal keeps its
  // quotes and line breaks from ending the script.
  fBackend->ExecuteJavaScript(
      u"document.body.insertAdjacentHTML('afterbegin', " + ZALJavaScriptString(AHtml) + u");", u"about:blank", 0);
}

void TZALChromiumEngine::ExecuteJavaScript(const UnicodeString& AJavaScript) {
  if (!Initialized() || !fBackend->HasMainFrame()) return;
  fBackend->ExecuteJavaScript(AJavaScript, fBackend->MainFrameUrl(), 0);
}

UnicodeString TZALChromiumEngine::GetURL() {
  if (!fBackend || !fBackend->HasMainFrame()) return {};
  return fBackend->MainFrameUrl();
}

void TZALChromiumEngine::doOnBeforeResourceLoad(TZALRequest& ARequest) {
  // Added before the extra headers are merged, so a navigation can replace it with its own
  // Accept-Language.
  ARequest.Headers.emplace_back(u"Accept-Language",
                                fWindowInterface ? fWindowInterface->GetAcceptLanguage() : UnicodeString(u"en"));
  if (fHeaders.empty() || fHeadersOrigin.empty() || ZALUrlOrigin(ARequest.Url) != fHeadersOrigin) return;
  for (auto& [name, value] : fHeaders) {
    bool replaced = false;
    for (auto it = ARequest.Headers.begin(); it != ARequest.Headers.end();) {
      // Names compare without regard to case. The first match takes the new value and further ones
      // are erased, leaving one header of that name; if the list itself repeats a name, its last
      // value wins.
      if (CompareText(it->first, name) == 0) {
        if (!replaced) {
          it->second = value;
          replaced = true;
          ++it;
        } else {
          it = ARequest.Headers.erase(it);
        }
      } else {
        ++it;
      }
    }
    if (!replaced) ARequest.Headers.emplace_back(name, value);
  }
}

bool TZALChromiumEngine::doOnBeforeBrowse(const UnicodeString& AUrl, bool AUserGesture, bool /*AIsRedirect*/) {
  // Navigations from code or scripts without a user gesture pass unasked; only a user's click
  // reaches the mail and OnLinkClickedBeforeNavigate steps.
  if (!AUserGesture || Navigating()) return false;
  if (StartsWithCI(Trimmed(AUrl), u"mailto:")) {
    ZvDesktopOpen(Trimmed(AUrl));
    return true;
  }
  bool cancel = false;
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnLinkClickedBeforeNavigate()) ev(this, AUrl, cancel);
  return cancel;
}

bool TZALChromiumEngine::doOnBeforePopup(const UnicodeString& ATargetUrl, const UnicodeString& /*ATargetFrameName*/,
                                         bool /*AUserGesture*/) {
  const UnicodeString url = Trimmed(ATargetUrl);
  if (StartsWithCI(url, u"http://") || StartsWithCI(url, u"https://") || StartsWithCI(url, u"mailto:"))
    ZvDesktopOpen(url);
  // The same answer for every address: one with another scheme, such as "file:", is not handed to
  // the desktop either.
  return true;
}

TZALDownloadAnswer TZALChromiumEngine::doOnBeforeDownload(const UnicodeString& ASuggestedName) {
  return {ASuggestedName, true};
}

void TZALChromiumEngine::doOnLoadStart(bool /*AMainFrame*/, const UnicodeString& AUrl) {
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnLoadStart()) ev(this, AUrl);
}

void TZALChromiumEngine::doOnLoadEnd(bool AMainFrame, const UnicodeString& AUrl, int AHttpStatusCode) {
  // A finished subframe must not end the loading state, as the page around it may still be on its
  // way.
  if (AMainFrame) fLoading = false;
  if (!fWindowInterface) return;
  fWindowInterface->DoLoadEnd(AUrl, AHttpStatusCode);
  if (auto ev = fWindowInterface->GetOnLoadEnd()) ev(this, AUrl, AHttpStatusCode);
}

void TZALChromiumEngine::doOnLoadError(bool AMainFrame, int AErrorCode, const UnicodeString& AErrorText,
                                       const UnicodeString& AFailedUrl) {
  if (AMainFrame) fLoading = false;
  if (!fWindowInterface) return;
  // The order changes here: the browser reports text before address, while the control's method
  // and event take the address first. The event's own result is not used.
  fWindowInterface->DoLoadError(AErrorCode, AFailedUrl, AErrorText);
  if (auto ev = fWindowInterface->GetOnLoadErrorZAL()) ev(this, AErrorCode, AFailedUrl, AErrorText);
}

void TZALChromiumEngine::doOnLoadingStateChange(bool AIsLoading, bool ACanGoBack, bool ACanGoForward) {
  if (!fWindowInterface) return;
  fWindowInterface->DoLoadingStateChange(AIsLoading, ACanGoBack, ACanGoForward);
  if (auto ev = fWindowInterface->GetOnLoadingStateChange()) ev(this, AIsLoading, ACanGoBack, ACanGoForward);
}

void TZALChromiumEngine::doOnTextResultAvailable(const UnicodeString& AText) {
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnTextResultAvailable()) ev(this, AText);
}

bool TZALChromiumEngine::doOnConsoleMessage(const UnicodeString& AMessage, const UnicodeString& ASource, int ALine) {
  bool result = false;
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnConsoleMessage()) ev(this, AMessage, ASource, ALine, result);
  return result;
}

void TZALChromiumEngine::doOnAddressChange(bool /*AMainFrame*/, const UnicodeString& AUrl) {
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnAddressChange()) ev(this, AUrl);
}

bool TZALChromiumEngine::doOnProcessMessageReceived(const UnicodeString& AName, const TZALValueList& AArgs) {
  return fWindowInterface && fWindowInterface->ProcessMessageReceived(AName, AArgs);
}

void TZALChromiumEngine::doOnBeforeContextMenu(TZALMenuModel& AModel) {
  AModel.SetLabel(ZAL_MENU_ID_BACK, SZALMenuBack);
  AModel.SetLabel(ZAL_MENU_ID_FORWARD, SZALMenuForward);
  AModel.SetLabel(ZAL_MENU_ID_PRINT, SZALMenuPrint);
  AModel.SetLabel(ZAL_MENU_ID_VIEW_SOURCE, SZALMenuViewSource);

  const TChromiumContextMenu menu = fWindowInterface ? fWindowInterface->GetContextMenu() : ZALAllContextMenuItems;
  // An empty choice also clears entries outside the table below; any other choice removes at most
  // the four listed there.
  if (menu == 0) {
    AModel.Clear();
  } else {
    static const std::pair<TChromiumContextMenuItem, int> entries[] = {
        {ccmBack, ZAL_MENU_ID_BACK},
        {ccmForward, ZAL_MENU_ID_FORWARD},
        {ccmPrint, ZAL_MENU_ID_PRINT},
        {ccmViewSource, ZAL_MENU_ID_VIEW_SOURCE},
    };
    for (auto& [item, id] : entries)
      if (!((menu >> item) & 1)) AModel.Remove(id);
  }

  // Comes after the filter, so the developer tools entry is offered even when the choice emptied
  // the menu.
  bool dev = ZvIsDeveloper(AppContext());
  if (!dev)
    if (auto client = ZvQueryExtension<IZvZelvoClientACe>(AppContext())) dev = client->GetShowChromiumDevTool();
  if (dev) {
    if (!AModel.IsEmpty()) AModel.AddSeparator();
    AModel.AddItem(ZAL_MENU_ID_SHOW_DEVTOOLS, SZALMenuDevTools);
  }
}

bool TZALChromiumEngine::doOnContextMenuCommand(int ACommandId) {
  if (ACommandId != ZAL_MENU_ID_SHOW_DEVTOOLS) return false;
  ShowDevTools();
  return true;
}

void TZALChromiumEngine::ShowDevTools() {
  if (fBackend) fBackend->ShowDevTools(0, 0);
}

void TZALChromiumEngine::ShowFindDialog() {
  // Built on first use and then kept, so its handlers are attached once and the dialog keeps its
  // state between searches.
  if (!fFindDialog) {
    if (!fWindowInterface) return;
    fFindDialog = fWindowInterface->CreateFindDialog();
    if (!fFindDialog) return;
    fFindDialog->SetOptions(static_cast<TZvBrowserFindOptions>(fFindDialog->Options() | (1 << bfHideWholeWord)));
    fFindDialog->OnFind = [this](TZvBrowserFindDialog& d) {
      if (fBackend) fBackend->Find({d.FindText(), d.Has(bfDown), d.Has(bfMatchCase), false});
    };
    fFindDialog->OnClose = [this](TZvBrowserFindDialog&) {
      if (fBackend) fBackend->StopFinding(true);
    };
  }
  fFindDialog->Execute();
}

bool TZALChromiumEngine::doOnKeyEvent(const TZALKeyEvent& AEvent) {
  // Dropping the other flags lets Ctrl+F match with Caps Lock on, while Ctrl+Shift+F leaves two
  // bits set and does not match.
  const uint32_t mods = AEvent.Modifiers & (ZAL_EVENTFLAG_SHIFT_DOWN | ZAL_EVENTFLAG_CONTROL_DOWN |
                                            ZAL_EVENTFLAG_ALT_DOWN | ZAL_EVENTFLAG_COMMAND_DOWN);
  const bool disableFind = fWindowInterface && fWindowInterface->GetDisableFindDialog();
  if (AEvent.Type != ketKeyUp && AEvent.Type != ketChar && AEvent.WindowsKeyCode == 0x46 &&
      mods == ZAL_EVENTFLAG_CONTROL_DOWN && !disableFind) {
    ShowFindDialog();
    return true;
  }
  // The form receives the full modifiers, not the masked ones. The result stays false, so the key
  // is not reported as handled.
  if (AEvent.Type == ketKeyUp && mods != 0 && fWindowInterface &&
      (fWindowInterface->GetProcessAltXKeyOnOwnerForm() || disableFind))
    fWindowInterface->SendToOwnerForm(ZAL_WM_OWNER_KEY, static_cast<uint16_t>(AEvent.WindowsKeyCode),
                                      static_cast<intptr_t>(AEvent.Modifiers));
  return false;
}

bool TZALChromiumEngine::doOnSetFocus(TZALFocusSource ASource) {
  if (ASource != fsSystem) return true;
  // FocusControl makes the control count as focused, so a further system request ends here and
  // does not set the focus again.
  if (!fWindowInterface || fWindowInterface->GetIsFocused()) return false;
  ZRLSystem::ODSD(u"ChromiumEngine - doOnSetFocus [" + fWindowInterface->GetControlName() + u"]");
  if (fWindowInterface->ControlCanFocus()) {
    if (fBackend) fBackend->SetFocus(true);
    fWindowInterface->FocusControl();
  }
  return false;
}

bool TZALChromiumEngine::doClose() {
  // The action that applies when no handler is set or the handler leaves it alone.
  TCefCloseBrowserAction action = cbaDelay;
  // The sender is the control here, not the engine as in the other events.
  if (fWindowInterface)
    if (auto ev = fWindowInterface->GetOnClose()) ev(fWindowInterface->GetControl(), action);
  switch (action) {
    case cbaCancel:
      return false;
    case cbaClose:
      if (fBackend) fBackend->BrowserClosing();
      return true;
    // Returns false like cbaCancel, but tells the backend first that the browser is closing.
    case cbaDelay:
    default:
      if (fBackend) fBackend->BrowserClosing();
      return false;
  }
}

int TZALChromiumEngine::WMContextMenu() {
  return (fWindowInterface && fWindowInterface->GetContextMenu() == 0) ? 0 : 1;
}
