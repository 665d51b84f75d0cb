// The framework's browser engine: drives one browser through the backend
// contract and adds navigation with extra headers or form POST data, the
// Accept-Language header, Czech labels and a filtered context menu with
// the developer tools, Ctrl+F search, focus rules, popups and mail links
// handed to the desktop, downloads, and the forwarding of every browser
// event to the control that owns it.
//
// The extra headers of a navigation go only to requests of the navigated
// page's own origin, never to other servers the page reaches.
#pragma once

#include <functional>
#include <memory>

#include "SysUtils.h"
#include "uZALBrowserBackend.h"

class TZvBrowserFindDialog;
class TStrings;

// The control's context-menu choice.
enum TChromiumContextMenuItem { ccmBack, ccmForward, ccmPrint, ccmViewSource };
// Set of TChromiumContextMenuItem: bit (1 << item).
using TChromiumContextMenu = uint8_t;
inline constexpr TChromiumContextMenu ZALAllContextMenuItems = 0x0F;

using TZALNotifyEvent = std::function<void(TObject* Sender)>;
using TOnLinkClickedBeforeNavigate = std::function<void(TObject* Sender, const UnicodeString& AUrl, bool& ACancel)>;
using TZALOnClose = std::function<void(TObject* Sender, TCefCloseBrowserAction& AAction)>;
using TZALOnLoadEnd = std::function<void(TObject* Sender, const UnicodeString& AURL, int HttpStatusCode)>;
using TZALOnLoadStart = std::function<void(TObject* Sender, const UnicodeString& URL)>;
using TZALOnLoadError = std::function<bool(TObject* Sender, int ErrorCode, const UnicodeString& FailedUrl,
                                           const UnicodeString& ErrorText)>;
using TZALOnConsoleMessage = std::function<void(TObject* Sender, const UnicodeString& AMessage,
                                                const UnicodeString& ASource, int ALine, bool& AResult)>;
using TZALOnAddressChange = std::function<void(TObject* Sender, const UnicodeString& AUrl)>;
using TZALOnTextResultAvailable = std::function<void(TObject* Sender, const UnicodeString& AText)>;
using TZALOnLoadingStateChange =
    std::function<void(TObject* Sender, bool AIsLoading, bool ACanGoBack, bool ACanGoForward)>;

// The window message the engine sends to the control's form for a key-up
// with a modifier.
inline constexpr uint32_t ZAL_WM_OWNER_KEY = 0x4437;

// What the engine needs of the control that owns it.
struct IZALChromiumInternal {
  virtual std::unique_ptr<TZvBrowserFindDialog> CreateFindDialog() = 0;
  virtual TOnLinkClickedBeforeNavigate GetOnLinkClickedBeforeNavigate() = 0;
  virtual TZALNotifyEvent GetOnBeginNavigate() = 0;
  virtual TZALNotifyEvent GetOnEndNavigate() = 0;
  virtual TZALOnClose GetOnClose() = 0;
  virtual TZALOnConsoleMessage GetOnConsoleMessage() = 0;
  virtual TZALOnAddressChange GetOnAddressChange() = 0;
  virtual TZALOnLoadEnd GetOnLoadEnd() = 0;
  virtual TZALOnLoadStart GetOnLoadStart() = 0;
  virtual TZALOnLoadError GetOnLoadErrorZAL() = 0;
  virtual TZALOnLoadingStateChange GetOnLoadingStateChange() = 0;
  virtual TZALOnTextResultAvailable GetOnTextResultAvailable() = 0;
  virtual bool GetProcessAltXKeyOnOwnerForm() = 0;
  virtual bool GetDisableFindDialog() = 0;
  virtual TChromiumContextMenu GetContextMenu() = 0;
  virtual int GetCodePage() = 0;
  virtual UnicodeString GetAcceptLanguage() = 0;
  virtual bool GetIsFocused() = 0;
  // The JavaScript bridge: true when the message was handled.
  virtual bool ProcessMessageReceived(const UnicodeString& AName, const TZALValueList& AArgs) = 0;
  virtual void DoLoadError(int AErrorCode, const UnicodeString& AFailedUrl, const UnicodeString& AErrorText) = 0;
  virtual void DoLoadEnd(const UnicodeString& AUrl, int AHttpStatusCode) = 0;
  virtual void DoLoadingStateChange(bool AIsLoading, bool ACanGoBack, bool ACanGoForward) = 0;
  // The control as the Sender of its own events, and its name.
  virtual TObject* GetControl() = 0;
  virtual UnicodeString GetControlName() = 0;
  // The control focused: whether it has a form and could take the focus.
  virtual bool ControlCanFocus() = 0;
  virtual void FocusControl() = 0;
  // Sends a window message to the control's form; false when it has none.
  virtual bool SendToOwnerForm(uint32_t AMsg, uintptr_t AWParam, intptr_t ALParam) = 0;

 protected:
  ~IZALChromiumInternal() = default;
};

struct IZALChromiumEngine {
  virtual void Navigate(const UnicodeString& AUrl, const TStrings* AHeaders, const UnicodeString& APostData) = 0;
  virtual void StopLoad() = 0;
  virtual void InsertToBody(const UnicodeString& AHtml) = 0;
  virtual void ExecuteJavaScript(const UnicodeString& AJavaScript) = 0;
  virtual UnicodeString GetURL() = 0;
  virtual void SetWindowInterface(IZALChromiumInternal* AWindowInterface) = 0;

 protected:
  ~IZALChromiumEngine() = default;
};

// "scheme://host:port" (lower case, the scheme's default port written
// out) of an http, https or file address; "about:blank" for itself; empty
// for any other address, which has no origin to compare.
UnicodeString ZALUrlOrigin(const UnicodeString& AUrl);

// The POST data element of a form body: UTF-8, with blanks, control
// characters, bytes of 128 or more and the characters * < > # % " { } |
// \ ^ [ ] ` written as "%XX"; the ASCII result in the given code page.
TBytes ZALEncodePostData(const UnicodeString& APostData, int ACodePage);

// A JavaScript string literal of the text, in single quotes.
UnicodeString ZALJavaScriptString(const UnicodeString& AText);

class TZALChromiumEngine : public TObject, public IZALChromiumEngine, public IZALBrowserEvents {
 public:
  explicit TZALChromiumEngine(TObject* AOwner);
  ~TZALChromiumEngine() override;

  // IZALChromiumEngine
  void Navigate(const UnicodeString& AUrl, const TStrings* AHeaders, const UnicodeString& APostData) override;
  void StopLoad() override;
  void InsertToBody(const UnicodeString& AHtml) override;
  void ExecuteJavaScript(const UnicodeString& AJavaScript) override;
  UnicodeString GetURL() override;
  void SetWindowInterface(IZALChromiumInternal* AWindowInterface) override { fWindowInterface = AWindowInterface; }

  // Settings of the browser, set by the control.
  UnicodeString DefaultEncoding;
  UnicodeString DefaultUrl;

  // Makes the browser in the control's window; false when it failed.
  bool CreateBrowser(NativeUInt AParentWindow);
  bool Initialized() const { return fBackend && fBackend->Initialized(); }
  IZALBrowserBackend* Backend() const { return fBackend.get(); }
  bool Loading() const { return fLoading; }
  bool Navigating() const { return fInNavigate > 0; }
  // The origin of the page the last navigation went to.
  const UnicodeString& NavigatedOrigin() const { return fNavigatedOrigin; }
  TZvBrowserFindDialog* FindDialog() const { return fFindDialog.get(); }
  // The answer to the window's context-menu message.
  int WMContextMenu();
  void ShowDevTools();

  // IZALBrowserEvents
  void doOnBeforeResourceLoad(TZALRequest& ARequest) override;
  bool doOnBeforeBrowse(const UnicodeString& AUrl, bool AUserGesture, bool AIsRedirect) override;
  bool doOnBeforePopup(const UnicodeString& ATargetUrl, const UnicodeString& ATargetFrameName,
                       bool AUserGesture) override;
  TZALDownloadAnswer doOnBeforeDownload(const UnicodeString& ASuggestedName) override;
  void doOnLoadStart(bool AMainFrame, const UnicodeString& AUrl) override;
  void doOnLoadEnd(bool AMainFrame, const UnicodeString& AUrl, int AHttpStatusCode) override;
  void doOnLoadError(bool AMainFrame, int AErrorCode, const UnicodeString& AErrorText,
                     const UnicodeString& AFailedUrl) override;
  void doOnLoadingStateChange(bool AIsLoading, bool ACanGoBack, bool ACanGoForward) override;
  void doOnTextResultAvailable(const UnicodeString& AText) override;
  bool doOnConsoleMessage(const UnicodeString& AMessage, const UnicodeString& ASource, int ALine) override;
  void doOnAddressChange(bool AMainFrame, const UnicodeString& AUrl) override;
  bool doOnProcessMessageReceived(const UnicodeString& AName, const TZALValueList& AArgs) override;
  void doOnBeforeContextMenu(TZALMenuModel& AModel) override;
  bool doOnContextMenuCommand(int ACommandId) override;
  bool doOnKeyEvent(const TZALKeyEvent& AEvent) override;
  bool doOnSetFocus(TZALFocusSource ASource) override;
  bool doClose() override;

 private:
  IZALChromiumInternal* fWindowInterface = nullptr;
  int32_t fInNavigate = 0;
  bool fLoading = false;
  std::unique_ptr<TZvBrowserFindDialog> fFindDialog;
  // name=value pairs of the current navigation's extra headers, and the
  // origin they may go to.
  std::vector<std::pair<UnicodeString, UnicodeString>> fHeaders;
  UnicodeString fHeadersOrigin;
  UnicodeString fNavigatedOrigin;
  IRef<IZALBrowserBackend> fBackend;

  void ShowFindDialog();
};

inline constexpr const char16_t* SZALMenuBack = u"&Zpět";
inline constexpr const char16_t* SZALMenuForward = u"&Vpřed";
inline constexpr const char16_t* SZALMenuPrint = u"&Tisk";
inline constexpr const char16_t* SZALMenuViewSource = u"Zob&razit zdrojový kód stránky";
inline constexpr const char16_t* SZALMenuDevTools = u"Zobrazit nástroje vývojáře";
