// The browser control: owns one engine, hides the browser's slow start
// behind an information panel and a retry timer, remembers the last
// navigation so that it can be repeated once the browser is ready or
// after the window was made again, exposes the engine's events as its
// own, and answers the calls that page scripts make to the host.
//
// The script bridge: a page's call arrives as a process message whose
// argument 0 names the pipe the page side waits on. Here a pipe is a Unix
// socket in the user's runtime folder ("olvar-bridge" in $XDG_RUNTIME_DIR,
// else in the temp folder, owner-only); a name other than letters, digits,
// "_" and "-" is not answered. A call is answered only for a page of the
// origin the control itself navigated to, or of an origin in
// AllowedScriptOrigins; any other page gets the exception marker with
// "Origin not allowed".
//
// Everything runs on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "uZALChromiumEngine.h"

class TZvWriter;

enum TInternalCreateBrowser { cbNotInitialized, cbInitialized, cbError };

// The retry timer. There is no message loop here: whatever drives the
// user-interface thread (or a test) calls Tick when the interval is up.
class TZALTimer {
 public:
  int Interval = 1000;
  bool Enabled = false;
  std::function<void()> OnTimer;
  void Tick() {
    if (Enabled && OnTimer) OnTimer();
  }
};

// The information panel over the control and its label.
struct TZALInfoPanel {
  bool Visible = false;
  bool OnControl = false;  // parented to the control and in front
  int FontSize = 15;
  UnicodeString Caption = u"Inicializace prohlížeče.";
  struct {
    bool Visible = false;
    int FontSize = 10;
    bool WordWrap = true;
    UnicodeString Caption;
  } Label;
};

// The marker that starts the text of a failure answered to a page.
inline constexpr const char16_t* SZALExceptionMarker = u"\001$$ZvException$$\002";
inline constexpr const char16_t* SZALOriginNotAllowed = u"Origin not allowed";

class TZALChromium : public TObject, public IZALChromiumInternal {
 public:
  TZALChromium();
  ~TZALChromium() override;
  TZALChromium(const TZALChromium&) = delete;
  TZALChromium& operator=(const TZALChromium&) = delete;

  void Navigate(const UnicodeString& AUrl, const TStrings* AHeaders = nullptr, const UnicodeString& APostData = {});
  void InsertToBody(const UnicodeString& AHtml);
  void ExecuteJavaScript(const UnicodeString& AJavaScript);
  bool CanGoBack();
  bool CanGoForward();
  void GoBack();
  void GoForward();
  void Print();
  void ShowDev();
  void Reload(bool AIgnoreCache = false);
  void RetrieveHTML();
  void StopLoad();
  UnicodeString GetURL();
  void ClearCacheAndHistory();
  void CloseBrowser();
  TInternalCreateBrowser InternalCreateBrowser();

  // The window: made and destroyed by the form that holds the control.
  void WindowCreated();
  void WindowDestroyed();
  // Whether the control sits in a window (no start attempt without one).
  bool HasParentWindow = true;
  // Focus entering and leaving the control.
  void CMEnter();
  void CMExit();
  // A dialog character (Alt plus a key, shift state bit 1) while the
  // control holds the focus and a frame of its page has it: with
  // ProcessAltXKeyOnOwnerForm it goes to the form's key-down handler as the
  // upper-case key with Alt alone; true when the handler consumed it (set
  // the key to 0). The window host sets the handler (the form's own).
  bool DialogChar(Char AChar, uint8_t AShift);
  std::function<void(Word& AKey, uint8_t AShift)> OnOwnerFormKeyDown;
  // The answer to a character notification once the platform has handled
  // it: without the Alt context bit (bit 29 of the key data) the character
  // is not taken (0), so it travels on to the page as an ordinary key.
  static intptr_t CharNotificationResult(intptr_t AKeyData, intptr_t APlatformResult) {
    return (AKeyData & (intptr_t{1} << 29)) ? APlatformResult : 0;
  }

  // Published properties.
  UnicodeString Name;
  TChromiumContextMenu ContextMenu = ZALAllContextMenuItems;
  bool DisableFindDialog = false;
  bool ProcessAltXKeyOnOwnerForm = false;
  UnicodeString ProxyServer;
  uint32_t ProxyPort = 0;
  UnicodeString ProxyUsername;
  UnicodeString ProxyPassword;  // the user's setting, never a built-in value
  int32_t ReloadTimerInterval = 500;
  // Origins ("https://host:port") besides the navigated one whose pages
  // may call the host's scripts; empty by default.
  std::vector<UnicodeString> AllowedScriptOrigins;
  const UnicodeString& DefaultEncoding() const { return fDefaultEncoding; }
  void SetDefaultEncoding(const UnicodeString& AValue);
  const UnicodeString& DefaultURL() const { return fDefaultURL; }
  void SetDefaultURL(const UnicodeString& AValue);

  TOnLinkClickedBeforeNavigate OnLinkClickedBeforeNavigate;
  TZALNotifyEvent OnBeginNavigate;
  TZALNotifyEvent OnEndNavigate;
  TZALNotifyEvent OnStartTimerToInitBrowser;
  TZALOnClose OnClose;
  TZALOnConsoleMessage OnConsoleMessage;
  TZALOnAddressChange OnAddressChange;
  TZALOnLoadEnd OnLoadEnd;
  TZALOnLoadStart OnLoadStart;
  TZALOnLoadError OnLoadErrorZAL;
  TZALOnLoadingStateChange OnLoadingStateChange;
  TZALOnTextResultAvailable OnTextResultAvailable;
  // The control's form: answers the window messages sent to it (none:
  // the control has no form).
  std::function<bool(uint32_t AMsg, uintptr_t AWParam, intptr_t ALParam)> OnOwnerFormMessage;

  TZALChromiumEngine* ChromiumBrowser() const { return fChromiumBrowser.get(); }
  TZALTimer* InitializationTimer() const { return fInitializationTimer.get(); }
  const TZALInfoPanel& InfoPanel() const { return fInfoPanel; }
  TZALNotifyEvent GetOnStartTimerToInitBrowser() { return OnStartTimerToInitBrowser; }

  // The folder of the bridge's sockets; tests point it elsewhere, empty
  // restores it.
  static UnicodeString BridgeFolder();
  static void SetBridgeFolder(const UnicodeString& AFolder);

  // IZALChromiumInternal
  std::unique_ptr<TZvBrowserFindDialog> CreateFindDialog() override;
  TOnLinkClickedBeforeNavigate GetOnLinkClickedBeforeNavigate() override { return OnLinkClickedBeforeNavigate; }
  TZALNotifyEvent GetOnBeginNavigate() override { return OnBeginNavigate; }
  TZALNotifyEvent GetOnEndNavigate() override { return OnEndNavigate; }
  TZALOnClose GetOnClose() override { return OnClose; }
  TZALOnConsoleMessage GetOnConsoleMessage() override { return OnConsoleMessage; }
  TZALOnAddressChange GetOnAddressChange() override { return OnAddressChange; }
  TZALOnLoadEnd GetOnLoadEnd() override { return OnLoadEnd; }
  TZALOnLoadStart GetOnLoadStart() override { return OnLoadStart; }
  TZALOnLoadError GetOnLoadErrorZAL() override { return OnLoadErrorZAL; }
  TZALOnLoadingStateChange GetOnLoadingStateChange() override { return OnLoadingStateChange; }
  TZALOnTextResultAvailable GetOnTextResultAvailable() override { return OnTextResultAvailable; }
  bool GetProcessAltXKeyOnOwnerForm() override { return ProcessAltXKeyOnOwnerForm; }
  bool GetDisableFindDialog() override { return DisableFindDialog; }
  TChromiumContextMenu GetContextMenu() override { return ContextMenu; }
  int GetCodePage() override { return 1250; }
  UnicodeString GetAcceptLanguage() override { return u"cs, sk;q=0.9, en;q=0.8"; }
  bool GetIsFocused() override { return fIsFocused; }
  bool ProcessMessageReceived(const UnicodeString& AName, const TZALValueList& AArgs) override;
  void DoLoadError(int, const UnicodeString&, const UnicodeString&) override {}
  void DoLoadEnd(const UnicodeString&, int) override {}
  void DoLoadingStateChange(bool AIsLoading, bool ACanGoBack, bool ACanGoForward) override;
  TObject* GetControl() override { return this; }
  UnicodeString GetControlName() override { return Name; }
  bool ControlCanFocus() override { return HasParentWindow; }
  void FocusControl() override { fIsFocused = true; }
  bool SendToOwnerForm(uint32_t AMsg, uintptr_t AWParam, intptr_t ALParam) override;

 protected:
  // The engine to make.
  virtual std::unique_ptr<TZALChromiumEngine> CreateEngine();
  // Handlers of the bridge: they write the answer's values (the closing
  // null comes after them).
  virtual void DoScriptCall(const TZALValueList& AArgs, TZvWriter& AWriter, const UnicodeString& AName);
  virtual void DoDataCall(const TZALValueList&, TZvWriter&, const UnicodeString&) {}

 private:
  UnicodeString fLastNavigateData;
  UnicodeString fLastNavigateHeaders;
  UnicodeString fLastNavigatePostData;
  bool fFirstCreated = false;
  std::unique_ptr<TZALChromiumEngine> fChromiumBrowser;
  std::unique_ptr<TZALTimer> fInitializationTimer;
  TZALInfoPanel fInfoPanel;
  bool fIsFocused = false;
  UnicodeString fDefaultEncoding;
  UnicodeString fDefaultURL = u"about:blank";

  TZALChromiumEngine* GetChromiumBrowser();
  void StartTimer();
  void TimerTick();
  void RepeatLastNavigate();
  void ShowInfoPanel();
  void HideInfoPanel();
  void ShowErrorPanel();
  void FreeEngine();
  bool OriginAllowed();
  void Answer(const UnicodeString& APipeName, const TBytes& AData);
};
