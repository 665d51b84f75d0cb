// The help-desk window: portal pages in the embedded browser. The page
// hands values back through console lines ("SendToBrix:key=value",
// "BrixModalResult:MROK"), which are applied when the window closes.
#pragma once

#include <memory>

#include "Forms.h"
#include "iGenericsCollections.h"
#include "iZelvo.h"

class TZvChromium;
class TZvLabel;
class TZvPanel;

inline constexpr UINT WM_ZV_SHOW_OFFLINE_PAGE = 0x4439;

// The host's register of open windows (the run environment's "OpenForms").
struct IZvOpenFormsService : public virtual IInterface {
  static constexpr TGUID IID{0x8C51E7A3, 0x1F46, 0x4D0B, {0x93, 0x2E, 0x5A, 0x07, 0xC4, 0xB8, 0x61, 0xF2}};
  virtual void RegisterForm(TCustomForm* AForm) = 0;
  virtual void UnRegisterForm(TCustomForm* AForm) = 0;
};

enum TZvHelpdeskShowMode : uint8_t { hsmBrowser, hsmModal, hsmModeless };

class TFrmKvorHelpdesk : public TForm {
 public:
  explicit TFrmKvorHelpdesk(TComponent* AOwner);
  ~TFrmKvorHelpdesk() override;

  TZvChromium* crChromium = nullptr;
  TZvPanel* pnBrowser = nullptr;
  TZvPanel* pnlLoading = nullptr;
  TZvLabel* pnlLoadingCaption = nullptr;

  static void ShowKvorHelpdeskWindow(const IRef<IZvContext>& AContext, TCustomForm* AParentForm);
  static bool ShowKvorHelpdeskSettings(const IRef<IZvContext>& AContext, TCustomForm* AParentForm);
  static void ShowKvorHelpdeskNewRequest(const IRef<IZvContext>& AContext, TCustomForm* AParentForm);
  static void ShowKvorHelpdeskMyRequirements(const IRef<IZvContext>& AContext, TCustomForm* AParentForm);
  // The modal result (modal) or 0; the window of a modeless page is given
  // back in AWindow when asked.
  static int ShowHelpdeskPage(const IRef<IZvContext>& AContext, bool AWithLogin, const UnicodeString& APath,
                              TCustomForm* AParentForm, TZvHelpdeskShowMode AMode, const UnicodeString& ACaption,
                              TFrmKvorHelpdesk** AWindow = nullptr);

  void InitContext(const IRef<IZvContext>& AContext);
  // The browser's events.
  void LoadStart(const UnicodeString& AURL);
  bool LoadError(int AErrorCode, const UnicodeString& AFailedURL, const UnicodeString& AErrorText);
  void LoadEnd(const UnicodeString& AURL);
  void ConsoleMessage(const UnicodeString& AMessage, const UnicodeString& ASource, int ALine);
  // Stores the portal login and the requester data the page sent.
  void ApplyConsoleOutput();
  const UnicodeString& LastErrorText() const { return fLastErrorText; }
  IRef<IZvStrings<UnicodeString>> ConsoleOutput() const { return fConsoleOutput; }
  // The origin console lines must come from (the portal's).
  void SetPortalOrigin(const UnicodeString& AOrigin) { fPortalOrigin = AOrigin; }

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ShowOfflinePage();
  void SavePlacement();
  IRef<IZvContext> fContext;
  IRef<IZvOpenFormsService> fOpenFormsService;
  IRef<IZvStrings<UnicodeString>> fConsoleOutput;
  UnicodeString fLastErrorText;
  UnicodeString fOfflineURL;
  UnicodeString fPortalOrigin;
  std::unique_ptr<TZvChromium> fChromium;
};

// "Nelze načíst stránku.", CR LF and the reason for the browser's code.
UnicodeString ZvHelpdeskLoadErrorText(int AErrorCode);
