#include "fKvorHelpdesk.h"

#include "WinApi.h"
#include "iBusinessObjects.h"
#include "iJSONSuperObjectFactory.h"
#include "iKvorHelpdesk.h"
#include "iObjectSpaces.h"
#include "iZALChromiumErrorMsg.h"
#include "iZRLFileUtils.h"
#include "iZRLStrings.h"
#include "iZRLZelvoEnv.h"
#include "uLogs.h"
#include "uFunc.h"
#include "uGenericsCollections.h"
#include "uHtml.h"
#include "uParams.h"
#include "ZALShaHash.h"
#include "uZvChromium.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

constexpr const char16_t* kPlacementKey = u"NewPortalRequest";
constexpr const char16_t* kSendPrefix = u"SendToBrix:";
constexpr const char16_t* kResultPrefix = u"BrixModalResult:";

UnicodeString LowerHex(const TBytes& ABytes) {
  static const char* hex = "0123456789abcdef";
  UnicodeString out;
  for (uint8_t b : ABytes) {
    out += static_cast<char16_t>(hex[b >> 4]);
    out += static_cast<char16_t>(hex[b & 15]);
  }
  return out;
}

// A text as a JavaScript string literal (the JSON form: quotes, backslashes
// and control characters escaped).
UnicodeString JSStringLiteral(const UnicodeString& AText) {
  UnicodeString out = u"\"";
  for (char16_t c : AText) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      case u'<': out += u"\\u003C"; break;
      default:
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
          static const char* hex = "0123456789ABCDEF";
          out += u"\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += static_cast<char16_t>(hex[(c >> shift) & 15]);
        } else {
          out += c;
        }
    }
  }
  return out + u"\"";
}

TZvCustomLog* HelpdeskLog() { return ZvLogByName(u"KvorHelp"); }

// The JSON object a value of the page stands for (Base64 text of UTF-8), or
// nil when the value is not one: no Base64, no JSON, or JSON of another kind.
IRef<IZvJSONSuperObject> DecodeJSONObject(const UnicodeString& ABase64) {
  IRef<IZvJSONSuperObject> json;
  try {
    const TBytes bytes = ZRLBase64::DecodeBase64(ABase64);
    if (!bytes.empty()) json = CFxJSONSuperObjectFactory::ParseBytes(bytes, false, false, &TEncoding::UTF8());
  } catch (const Exception&) {
    return nullptr;
  }
  return json && json->GetDataType() == jtObject ? json : nullptr;
}

// The member as a string; false when the object has no such member or it
// holds another kind.
bool StringMember(const IRef<IZvJSONSuperObject>& AObject, const char16_t* AName, UnicodeString& AValue) {
  IRef<IZvJSONSuperObject> member = AObject->GetO(AName);
  if (!member || member->GetDataType() != jtString) return false;
  AValue = member->AsString();
  return true;
}

UnicodeString StringMemberOrEmpty(const IRef<IZvJSONSuperObject>& AObject, const char16_t* AName) {
  UnicodeString value;
  StringMember(AObject, AName, value);
  return value;
}

// A value the page sent that is not what it must be; the failure names the
// key alone, since the value may hold a password.
[[noreturn]] void RefuseValue(const UnicodeString& AKey, const char16_t* AMembers) {
  throw Exception(Format(u"Portál poslal neplatnou hodnotu %s (očekáván objekt JSON s textovými členy %s).",
                         {AKey, UnicodeString(AMembers)}));
}

}  // namespace

UnicodeString ZvHelpdeskLoadErrorText(int AErrorCode) {
  UnicodeString reason;
  if (AErrorCode == -102)
    reason = u"Spojení odmítnuto.";
  else if (AErrorCode == -10)
    reason = u"Přístup k síti byl zamítnut.";
  else
    reason = ZALChromiumErrorMsg::GetErrorText(AErrorCode);
  return UnicodeString(u"Nelze načíst stránku.") + u"\r\n" + reason;
}

TFrmKvorHelpdesk::TFrmKvorHelpdesk(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"FrmKvorHelpdesk");
  SetClientSize(900, 600);
  // The browser's area of the window; the browser itself is no control.
  pnBrowser = new TZvPanel(this);
  pnBrowser->SetName(u"pnBrowser");
  pnBrowser->SetParent(this);
  pnBrowser->SetCaption(u"");
  pnBrowser->SetAlign(alClient);
  fChromium = std::make_unique<TZvChromium>();
  crChromium = fChromium.get();
  crChromium->SetDefaultURL(u"about:blank");
  pnlLoading = new TZvPanel(this);
  pnlLoading->SetName(u"pnlLoading");
  pnlLoading->SetParent(this);
  pnlLoading->SetCaption(u"");
  pnlLoading->SetAlign(alClient);
  pnlLoading->SetVisible(false);
  pnlLoadingCaption = new TZvLabel(this);
  pnlLoadingCaption->SetName(u"pnlLoadingCaption");
  pnlLoadingCaption->SetParent(pnlLoading);
  pnlLoadingCaption->SetCaption(u"Načítání...");
  pnlLoadingCaption->SetAlign(alClient);
  pnlLoadingCaption->SetAlignment(taCenter);
  pnlLoadingCaption->SetLayout(tlCenter);
  fPortalOrigin = ZvURLOrigin(KvorHelpdeskBaseURL());
  crChromium->OnLoadStart = [this](TObject*, const UnicodeString& AURL) { LoadStart(AURL); };
  crChromium->OnLoadEnd = [this](TObject*, const UnicodeString& AURL, int) { LoadEnd(AURL); };
  crChromium->OnLoadErrorZAL = [this](TObject*, int ACode, const UnicodeString& AURL, const UnicodeString& AText) {
    return LoadError(ACode, AURL, AText);
  };
  crChromium->OnConsoleMessage = [this](TObject*, const UnicodeString& AMessage, const UnicodeString& ASource,
                                        int ALine, bool&) { ConsoleMessage(AMessage, ASource, ALine); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

TFrmKvorHelpdesk::~TFrmKvorHelpdesk() {
  if (fContext) {
    try {
      SavePlacement();
    } catch (...) {
      // A destructor has nowhere to report; the window goes regardless.
    }
  }
}

void TFrmKvorHelpdesk::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  AParams.ExStyle |= WS_EX_APPWINDOW;
}

void TFrmKvorHelpdesk::SavePlacement() {
  IRef<IZvCompanyCache> company = fContext->GetCompanyCache();
  if (!company) return;
  TZvParameters params;
  params.GetOrCreateParam(dtInteger, u"Top")->SetAsInteger(Top());
  params.GetOrCreateParam(dtInteger, u"Left")->SetAsInteger(Left());
  params.GetOrCreateParam(dtInteger, u"Width")->SetAsInteger(Width());
  params.GetOrCreateParam(dtInteger, u"Height")->SetAsInteger(Height());
  params.GetOrCreateParam(dtInteger, u"WindowState")->SetAsInteger(static_cast<int32_t>(WindowState()));
  company->SaveProperties(kPlacementKey, &params);
}

void TFrmKvorHelpdesk::InitContext(const IRef<IZvContext>& AContext) {
  fContext = AContext;
  if (!fContext) return;
  if (IRef<IZvCompanyCache> company = fContext->GetCompanyCache()) {
    TZvParameters params;
    company->LoadProperties(kPlacementKey, &params);
    if (params.Count() > 0) {
      SetWindowState(static_cast<TWindowState>(params.ParamAsInteger(u"WindowState", 0)));
      if (WindowState() == wsNormal) {
        SetTop(params.ParamAsInteger(u"Top", 0));
        SetLeft(params.ParamAsInteger(u"Left", 0));
        if (params.ParamAsInteger(u"Width", 0) > 0) SetWidth(params.ParamAsInteger(u"Width", 0));
        if (params.ParamAsInteger(u"Height", 0) > 0) SetHeight(params.ParamAsInteger(u"Height", 0));
      }
    }
  }
  try {
    if (IRef<IZvRunEnvironment> env = fContext->GetRunEnvironment())
      fOpenFormsService = Supports<IZvOpenFormsService>(env->GetService(u"OpenForms"));
  } catch (const ENotImplemented&) {
    fOpenFormsService = nullptr;
  }
}

void TFrmKvorHelpdesk::FormShow(TObject*) {
  if (fOpenFormsService) fOpenFormsService->RegisterForm(this);
}

void TFrmKvorHelpdesk::FormClose(TObject*, TCloseAction& Action) {
  try {
    ApplyConsoleOutput();
  } catch (const Exception& E) {
    CFxLog::Log(HelpdeskLog(), llException, u"Nastavení portálu se nepodařilo uložit: " + E.Message());
    ZvShowMessage(Application()->Title(), u"Nastavení se nepodařilo uložit. Zkuste to prosím později.", mdWarning,
                  this);
  }
  if (fOpenFormsService) fOpenFormsService->UnRegisterForm(this);
  // A modal window is freed by the one who showed it.
  if (!FormState().Contains(fsModal)) Action = caFree;
}

void TFrmKvorHelpdesk::LoadStart(const UnicodeString& AURL) {
  if (AURL != u"about:blank") pnlLoading->SetVisible(true);
}

bool TFrmKvorHelpdesk::LoadError(int AErrorCode, const UnicodeString& AFailedURL, const UnicodeString&) {
  fLastErrorText = ZvHelpdeskLoadErrorText(AErrorCode);
  // The offline page itself failing must not loop.
  if (!ZvStartsText(u"file:", AFailedURL)) PostMessageW(Handle(), WM_ZV_SHOW_OFFLINE_PAGE, 0, 0);
  return false;
}

void TFrmKvorHelpdesk::ShowOfflinePage() {
  fOfflineURL = ZRLZelvoEnv::ZRLPackagePath() + u"html/offline/offonlinesupport.html";
  if (ZRLFile::Exists(fOfflineURL))
    crChromium->Navigate(u"file://" + fOfflineURL);
  else
    crChromium->Navigate(u"about:blank");
}

void TFrmKvorHelpdesk::LoadEnd(const UnicodeString& AURL) {
  pnlLoading->SetVisible(false);
  if (fOfflineURL.empty() || fLastErrorText.empty()) return;
  if (AURL.find(StringReplace(fOfflineURL, u"\\", u"/", rfReplaceAll)) == UnicodeString::npos) return;
  UnicodeString text = StringReplace(fLastErrorText, u"\r\n", u"\n", rfReplaceAll);
  text = StringReplace(text, u"\r", u"\n", rfReplaceAll);
  const UnicodeString html = CFxHTML::Text2HTML(text, u"utf-8");
  crChromium->ExecuteJavaScript(
      u"var message=" + JSStringLiteral(html) +
      u"; var div = document.getElementById(\"Message\"); if (div) {div.innerHTML = message } else "
      u"{document.body.innerHTML = '<H3>'+message+'</H3>' }");
}

void TFrmKvorHelpdesk::ConsoleMessage(const UnicodeString& AMessage, const UnicodeString& ASource, int) {
  // Only the portal's own pages may hand values over.
  if (fPortalOrigin.empty() || ZvURLOrigin(ASource) != fPortalOrigin) return;
  if (AMessage.find(u"NewRequestID") != UnicodeString::npos) Close();
  if (ZvStartsText(kSendPrefix, AMessage)) {
    const UnicodeString rest = AMessage.substr(std::char_traits<char16_t>::length(kSendPrefix));
    const size_t eq = rest.find(u'=');
    if (eq != UnicodeString::npos) {
      if (!fConsoleOutput) fConsoleOutput = MakeObj<TZvStrings<UnicodeString>>();
      fConsoleOutput->AddData(rest.substr(0, eq), rest.substr(eq + 1));
    }
  }
  if (ZvStartsText(kResultPrefix, AMessage)) {
    const UnicodeString rest = AMessage.substr(std::char_traits<char16_t>::length(kResultPrefix));
    if (SameText(rest, u"MROK"))
      SetModalResult(mrOk);
    else if (SameText(rest, u"MRCANCEL"))
      SetModalResult(mrCancel);
  }
}

void TFrmKvorHelpdesk::ApplyConsoleOutput() {
  if (!fConsoleOutput || fConsoleOutput->GetCount() == 0 || !fContext) return;
  IRef<IZvObjectSpaceCommonServices> space = Supports<IZvObjectSpaceCommonServices>(fContext->GetObjectSpace());
  IRef<IZvCompanyCache> company = fContext->GetCompanyCache();
  if (!space || !company) return;
  const UnicodeString userID = company->GetUserID();
  UnicodeString value;
  // Each value is checked whole before anything of it is stored: a page
  // that sends no login must not blank the stored one.
  if (fConsoleOutput->TryGetValue(u"ZPSettings", value)) {
    IRef<IZvJSONSuperObject> json = DecodeJSONObject(value);
    UnicodeString login, password;
    if (!json || !StringMember(json, u"PortalLoginName", login) || !StringMember(json, u"PortalSecPassword", password))
      RefuseValue(u"ZPSettings", u"PortalLoginName, PortalSecPassword");
    IRef<IZvBusinessObject> user = space->CreateObject(CLSID_ZvSecurityUser);
    user->Load(userID, nullptr);
    user->SetFieldValueAsString(u"PortalLoginName", login);
    user->SetFieldValueAsString(u"PortalSecPassword", LowerHex(ZALShaHash::HashOfString(password, aMD5)));
    user->Save();
  }
  if (fConsoleOutput->TryGetValue(u"RequestorSettings", value)) {
    IRef<IZvJSONSuperObject> json = DecodeJSONObject(value);
    UnicodeString reqID;
    if (!json || !StringMember(json, u"reqID", reqID)) RefuseValue(u"RequestorSettings", u"reqID");
    if (ZRLString::IsBlank(reqID)) return;
    UnicodeString requesterID;
    if (IRef<IZvHelpdeskRequesterFinder> finder =
            Supports<IZvHelpdeskRequesterFinder>(space->CreateClassObject(CLSID_ZvHelpdeskRequesterFinder)))
      requesterID = finder->FindRequesterID(userID);
    IRef<IZvBusinessObject> requester = space->CreateObject(CLSID_ZvHelpdeskRequester);
    if (requesterID.empty()) {
      requester->New();
      requester->SetFieldValueAsString(u"SecUser_ID", userID);
    } else {
      requester->Load(requesterID, nullptr);
    }
    requester->SetFieldValueAsString(u"FirstName", StringMemberOrEmpty(json, u"userFirstName"));
    requester->SetFieldValueAsString(u"LastName", StringMemberOrEmpty(json, u"userLastName"));
    requester->SetFieldValueAsString(u"EMail", StringMemberOrEmpty(json, u"userEmail"));
    requester->SetFieldValueAsString(u"PhoneNumber", StringMemberOrEmpty(json, u"userPhone"));
    requester->SetFieldValueAsString(u"ReqUserName", StringMemberOrEmpty(json, u"reqUserName"));
    requester->SetFieldValueAsString(u"ReqID", reqID);
    requester->Save();
  }
}

void TFrmKvorHelpdesk::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ZV_SHOW_OFFLINE_PAGE) {
    ShowOfflinePage();
    return;
  }
  TForm::Dispatch(Message);
}

int TFrmKvorHelpdesk::ShowHelpdeskPage(const IRef<IZvContext>& AContext, bool AWithLogin, const UnicodeString& APath,
                                       TCustomForm* AParentForm, TZvHelpdeskShowMode AMode,
                                       const UnicodeString& ACaption, TFrmKvorHelpdesk** AWindow) {
  if (AWindow) *AWindow = nullptr;
  // A portal address outside the product's own hosts gets nothing.
  if (!KvorHelpdeskBaseURLAllowed(KvorHelpdeskBaseURL())) {
    ZvShowMessage(Application()->Title(), u"Nelze načíst stránku.", mdWarning, dynamic_cast<TForm*>(AParentForm));
    return 0;
  }
  const UnicodeString url = GetKvorHelpdeskURL(AContext, AWithLogin, APath);
  if (AMode == hsmBrowser) {
    ZvDesktopOpen(url);
    return 0;
  }
  auto* form = new TFrmKvorHelpdesk(Application());
  form->SetCaption(ACaption);
  form->InitContext(AContext);
  // The credential travels only as the request's form body.
  const UnicodeString key = KvorHelpdeskCredentialKey(AWithLogin);
  UnicodeString credential;
  for (const auto& [k, v] : GetKvorHelpdeskParamList(AContext, AWithLogin))
    if (k == key) credential = v;
  form->crChromium->Navigate(url, nullptr, ZvURLEncodeComponent(key) + u"=" + ZvURLEncodeComponent(credential));
  if (AMode == hsmModal) {
    std::unique_ptr<TFrmKvorHelpdesk> owned(form);
    return ZvShowModal(form, dynamic_cast<TForm*>(AParentForm));
  }
  if (AWindow) *AWindow = form;
  form->Show();
  return 0;
}

void TFrmKvorHelpdesk::ShowKvorHelpdeskWindow(const IRef<IZvContext>& AContext, TCustomForm* AParentForm) {
  ShowHelpdeskPage(AContext, true, u"support", AParentForm, hsmBrowser, u"");
}

bool TFrmKvorHelpdesk::ShowKvorHelpdeskSettings(const IRef<IZvContext>& AContext, TCustomForm* AParentForm) {
  return ShowHelpdeskPage(AContext, true, u"settings/user", AParentForm, hsmModal, u"Nastavení") == mrOk;
}

void TFrmKvorHelpdesk::ShowKvorHelpdeskNewRequest(const IRef<IZvContext>& AContext, TCustomForm* AParentForm) {
  ShowHelpdeskPage(AContext, false, u"Ticket/add", AParentForm, hsmModeless, u"Zadat požadavek");
}

void TFrmKvorHelpdesk::ShowKvorHelpdeskMyRequirements(const IRef<IZvContext>& AContext, TCustomForm* AParentForm) {
  ShowHelpdeskPage(AContext, false, u"Ticket/list", AParentForm, hsmModeless, u"Zadat požadavek");
}
