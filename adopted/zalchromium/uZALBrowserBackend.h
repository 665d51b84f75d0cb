// The contract between the framework's browser engine and the browser
// that carries it out. No browser is installed with this module: a
// browser plugs in by registering a backend factory with the runtime
// (ZALBrowserRuntime), and until one does, the runtime is in its error
// state and the browser control shows that on its information panel.
// Tests register a headless backend that records what it is asked.
//
// Everything runs on the user-interface thread.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Interfaces.h"
#include "SysUtils.h"

// A value of a process message from the page side.
struct TZALValue {
  enum TKind { vkNull, vkBool, vkInt, vkDouble, vkString, vkBinary, vkDictionary, vkList };
  TKind Kind = vkNull;
  bool Bool = false;
  int32_t Int = 0;
  double Double = 0;
  UnicodeString String;

  static TZALValue FromBool(bool v) { return {vkBool, v, 0, 0, {}}; }
  static TZALValue FromInt(int32_t v) { return {vkInt, false, v, 0, {}}; }
  static TZALValue FromDouble(double v) { return {vkDouble, false, 0, v, {}}; }
  static TZALValue FromString(UnicodeString v) { return {vkString, false, 0, 0, std::move(v)}; }
};
using TZALValueList = std::vector<TZALValue>;

// Header name and value pairs in order (a name may repeat).
using TZALHeaderMap = std::vector<std::pair<UnicodeString, UnicodeString>>;

// A request as the browser loads it.
struct TZALRequest {
  UnicodeString Url;
  UnicodeString Method = u"GET";
  TZALHeaderMap Headers;
  // One element of POST data (empty: none).
  TBytes PostData;
  uint32_t Flags = 0;
};

// Menu command identifiers of the browser's standard entries.
enum : int {
  ZAL_MENU_ID_BACK = 100,
  ZAL_MENU_ID_FORWARD = 101,
  ZAL_MENU_ID_PRINT = 131,
  ZAL_MENU_ID_VIEW_SOURCE = 132,
  ZAL_MENU_ID_SHOW_DEVTOOLS = 26501,
};

struct TZALMenuItem {
  int CommandId = 0;  // 0: a separator
  UnicodeString Label;
  bool Visible = true;
  bool Enabled = true;
};

// The context menu the browser is about to show.
class TZALMenuModel {
 public:
  std::vector<TZALMenuItem> Items;
  int IndexOf(int ACommandId) const;
  void Clear() { Items.clear(); }
  bool IsEmpty() const { return Items.empty(); }
  bool SetLabel(int ACommandId, const UnicodeString& ALabel);
  bool Remove(int ACommandId);
  void AddSeparator() { Items.push_back({0, {}, true, true}); }
  void AddItem(int ACommandId, const UnicodeString& ALabel) { Items.push_back({ACommandId, ALabel, true, true}); }
};

// Modifier flags of key events.
enum : uint32_t {
  ZAL_EVENTFLAG_CAPS_LOCK_ON = 1 << 0,
  ZAL_EVENTFLAG_SHIFT_DOWN = 1 << 1,
  ZAL_EVENTFLAG_CONTROL_DOWN = 1 << 2,
  ZAL_EVENTFLAG_ALT_DOWN = 1 << 3,
  ZAL_EVENTFLAG_COMMAND_DOWN = 1 << 7,
};
enum TZALKeyEventType { ketRawKeyDown, ketKeyDown, ketKeyUp, ketChar };
struct TZALKeyEvent {
  TZALKeyEventType Type = ketRawKeyDown;
  uint32_t Modifiers = 0;
  int WindowsKeyCode = 0;
};

// Where a focus request comes from.
enum TZALFocusSource { fsNavigation = 0, fsSystem = 1 };

// Proxy types of the browser's proxy setting.
enum : int { ZAL_PROXY_TYPE_SYSTEM = 2, ZAL_PROXY_TYPE_FIXED_SERVERS = 3 };
struct TZALProxySettings {
  int Type = ZAL_PROXY_TYPE_SYSTEM;
  UnicodeString Server;
  uint32_t Port = 0;
  UnicodeString UserName;
  UnicodeString Password;  // the user's setting; never logged
};

struct TZALFindRequest {
  UnicodeString Text;
  bool Forward = true;
  bool MatchCase = false;
  bool FindNext = false;
};

enum TCefCloseBrowserAction { cbaClose, cbaDelay, cbaCancel };

struct TZALDownloadAnswer {
  UnicodeString FileName;
  bool ShowDialog = true;
};

// What the browser tells the engine (the browser's handlers).
struct IZALBrowserEvents {
  virtual void doOnBeforeResourceLoad(TZALRequest& ARequest) = 0;
  // True cancels the navigation.
  virtual bool doOnBeforeBrowse(const UnicodeString& AUrl, bool AUserGesture, bool AIsRedirect) = 0;
  // True cancels the popup.
  virtual bool doOnBeforePopup(const UnicodeString& ATargetUrl, const UnicodeString& ATargetFrameName,
                               bool AUserGesture) = 0;
  virtual TZALDownloadAnswer doOnBeforeDownload(const UnicodeString& ASuggestedName) = 0;
  virtual void doOnLoadStart(bool AMainFrame, const UnicodeString& AUrl) = 0;
  virtual void doOnLoadEnd(bool AMainFrame, const UnicodeString& AUrl, int AHttpStatusCode) = 0;
  virtual void doOnLoadError(bool AMainFrame, int AErrorCode, const UnicodeString& AErrorText,
                             const UnicodeString& AFailedUrl) = 0;
  virtual void doOnLoadingStateChange(bool AIsLoading, bool ACanGoBack, bool ACanGoForward) = 0;
  virtual void doOnTextResultAvailable(const UnicodeString& AText) = 0;
  // True suppresses the message.
  virtual bool doOnConsoleMessage(const UnicodeString& AMessage, const UnicodeString& ASource, int ALine) = 0;
  virtual void doOnAddressChange(bool AMainFrame, const UnicodeString& AUrl) = 0;
  // True when handled.
  virtual bool doOnProcessMessageReceived(const UnicodeString& AName, const TZALValueList& AArgs) = 0;
  virtual void doOnBeforeContextMenu(TZALMenuModel& AModel) = 0;
  // True when handled.
  virtual bool doOnContextMenuCommand(int ACommandId) = 0;
  // True when handled.
  virtual bool doOnKeyEvent(const TZALKeyEvent& AEvent) = 0;
  // True refuses the focus.
  virtual bool doOnSetFocus(TZALFocusSource ASource) = 0;
  // The browser asks to close: true lets it close now.
  virtual bool doClose() = 0;

 protected:
  ~IZALBrowserEvents() = default;
};

// What the engine asks of the browser it drives.
struct IZALBrowserBackend : public virtual IInterface {
  // Makes the browser in the given window (0 here), telling the engine's
  // handlers; false when it failed.
  virtual bool CreateBrowser(NativeUInt AParentWindow, IZALBrowserEvents* AEvents) = 0;
  virtual bool Initialized() = 0;
  // The main frame's URL; empty without a browser or a main frame.
  virtual bool HasMainFrame() = 0;
  virtual UnicodeString MainFrameUrl() = 0;
  virtual void LoadUrl(const UnicodeString& AUrl) = 0;
  virtual void LoadRequest(const TZALRequest& ARequest) = 0;
  virtual void StopLoad() = 0;
  virtual void ExecuteJavaScript(const UnicodeString& ACode, const UnicodeString& AScriptUrl, int AStartLine) = 0;
  virtual bool CanGoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Print() = 0;
  virtual void Reload(bool AIgnoreCache) = 0;
  virtual void RetrieveHTML() = 0;
  virtual void ShowDevTools(int AX, int AY) = 0;
  virtual void Find(const TZALFindRequest& ARequest) = 0;
  virtual void StopFinding(bool AClearSelection) = 0;
  virtual void SetFocus(bool AFocus) = 0;
  // Whether one of the page's frames holds the keyboard focus (the browser
  // window may have the focus while no frame of the page does).
  virtual bool FrameIsFocused() = 0;
  virtual void SendCaptureLostEvent() = 0;
  virtual void SetProxy(const TZALProxySettings& AProxy) = 0;
  virtual void CloseBrowser(bool AForce) = 0;
  // Processes the browser's pending messages once.
  virtual void ProcessPendingMessages() = 0;
  // The bookkeeping of a close that the engine lets happen.
  virtual void BrowserClosing() = 0;
};

// The browser runtime of the process (the state of the browser's
// application object).
class ZALBrowserRuntime {
 public:
  enum TStatus { rsNotStarted = 0, rsInitializing = 1, rsInitialized = 2, rsError = 5 };
  using TBackendFactory = std::function<IRef<IZALBrowserBackend>()>;

  ZALBrowserRuntime() = delete;
  // nullptr: no browser (the runtime turns to its error state when
  // started). Setting a factory resets the state to not started.
  static void SetBackendFactory(TBackendFactory AFactory);
  static bool Exists();
  static TStatus Status();
  static bool IsError() { return Status() >= rsError; }
  // Starts the runtime once; without a backend it ends in the error state.
  static void StartMainProcess();
  static UnicodeString LastErrorMessage();
  static IRef<IZALBrowserBackend> CreateBackend();
};

inline constexpr const char16_t* SZALNoBrowserInstalled = u"Vestavěný prohlížeč není nainstalován.";
