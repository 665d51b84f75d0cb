#include "uFunc.h"

#include <sys/stat.h>

#include <mutex>

#include "iZRLFileUtils.h"
#include "iZRLProperties.h"
#include "iZRLSystem.h"

int ZvMessageBox(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                 TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, TForm* AParentForm, bool AWithBeep,
                 int AHelpContext) {
  return ZvDialogService()->ShowMessageBox(ZRLMessageBox::MakeInfo(ACaption, AText, AType, AButtons, ADefault,
                                                                    AParams, AWithBeep, AParentForm, AHelpContext));
}

int ZvMessageBoxFmt(const UnicodeString& ACaption, const UnicodeString& AText, TVarRecs AArgs, TMsgDlgType AType,
                    TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, TForm* AParentForm,
                    bool AWithBeep, int AHelpContext) {
  return ZvMessageBox(ACaption, Format(AText, AArgs), AType, AButtons, ADefault, AParams, AParentForm, AWithBeep,
                      AHelpContext);
}

void ZvShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                   TForm* AParentForm, bool AWithBeep, int AHelpContext) {
  ZvMessageBox(ACaption, AText, AType, mdbOk, 0, 0, AParentForm, AWithBeep, AHelpContext);
}

void ZvShowSimpleMessage(const UnicodeString& AText, TForm* AParentForm) {
  ZvShowMessage(ZvApplicationTitle(), AText, mdInformation, AParentForm, false, 0);
}

int ZvShowModal(TForm* AForm, TForm* AParentForm) { return ZCLDialog::ShowModal(AForm, AParentForm); }

int ZvShowModal(TForm* AForm, TControl* AControl) {
  TForm* parent = AControl ? ZvDialogService()->ParentFormOf(AControl) : nullptr;
  return ZCLDialog::ShowModal(AForm, parent);
}

// ---------------------------------------------------------------------------
// Property forwarders

bool ZvHasProperty(TObject* AObject, StringView APropertyName) {
  return ZRLProperty::HasProperty(AObject, APropertyName);
}
int32_t ZvGetOrdProp(TObject* AObject, StringView APropertyName) {
  return ZRLProperty::GetOrdProp(AObject, APropertyName);
}
void ZvSetOrdProp(TObject* AObject, StringView APropertyName, int32_t AValue) {
  ZRLProperty::SetOrdProp(AObject, APropertyName, AValue);
}
TObject* ZvGetObjectProp(TObject* AObject, StringView APropertyName) {
  return ZRLProperty::GetObjectProp(AObject, APropertyName);
}
void ZvSetObjectProp(TObject* AObject, StringView APropertyName, TObject* AValue) {
  ZRLProperty::SetObjectProp(AObject, APropertyName, AValue);
}
UnicodeString ZvGetStrProp(TObject* AObject, StringView APropertyName) {
  return ZRLProperty::GetStrProp(AObject, APropertyName);
}
void ZvSetStrProp(TObject* AObject, StringView APropertyName, const UnicodeString& AValue) {
  ZRLProperty::SetStrProp(AObject, APropertyName, AValue);
}
bool ZvGetBooleanProp(TObject* AObject, StringView APropertyName) {
  return ZRLProperty::GetBooleanProp(AObject, APropertyName);
}
void ZvSetBooleanProp(TObject* AObject, StringView APropertyName, bool AValue) {
  ZRLProperty::SetBooleanProp(AObject, APropertyName, AValue);
}

// ---------------------------------------------------------------------------
// Form sizes

void ZvSetDefaultConstraints(TSizeConstraints* AConstraints, uint8_t AKind) {
  if (!AConstraints) return;
  switch (AKind) {
    case 1:
      AConstraints->MinWidth = 400;
      AConstraints->MinHeight = 300;
      break;
    case 0:
    case 2:
    case 3:
      AConstraints->MinWidth = 900;
      AConstraints->MinHeight = 550;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The desktop opener

namespace {

std::mutex gOpenerLock;
TZvDesktopOpener gOpener;

bool SpawnOpener(const std::vector<UnicodeString>& AArgv) {
  // Not waited for: the opener may hand over to a program that runs long.
  return ZRLSystem::ExecFileArgv(AArgv, false, nullptr, false);
}

}  // namespace

void ZvSetDesktopOpener(TZvDesktopOpener AOpener) {
  std::lock_guard<std::mutex> l(gOpenerLock);
  gOpener = std::move(AOpener);
}

bool ZvDesktopMayOpen(const UnicodeString& ATarget) {
  if (ATarget.empty() || ATarget.size() >= 4096 || ATarget[0] == u'-') return false;
  for (Char c : ATarget)
    if (c < u' ' || c == 0x7F) return false;
  if (ATarget[0] == u'/') {
    struct stat st {};
    return ::stat(StringToUTF8(ATarget).c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
  }
  const UnicodeString low = LowerCase(ATarget.substr(0, 8));
  for (const char16_t* scheme : {u"http://", u"https://"}) {
    const size_t n = std::char_traits<char16_t>::length(scheme);
    // A host must follow: "http:///x" and "http://" open nothing.
    if (low.compare(0, n, scheme) == 0) return ATarget.size() > n && ATarget[n] != u'/';
  }
  return low.compare(0, 7, u"mailto:") == 0 && ATarget.size() > 7;
}

bool ZvDesktopOpen(const UnicodeString& ATarget) {
  if (!ZvDesktopMayOpen(ATarget)) return false;
  TZvDesktopOpener opener;
  {
    std::lock_guard<std::mutex> l(gOpenerLock);
    opener = gOpener;
  }
  std::vector<UnicodeString> argv{u"xdg-open", ATarget};
  try {
    return opener ? opener(argv) : SpawnOpener(argv);
  } catch (const Exception&) {
    return false;
  }
}

bool ZvShellOpenFile(const UnicodeString& AFileName) {
  if (AFileName.empty() || AFileName.size() >= 1024) return false;
  return ZvDesktopOpen(ZRLFile::GetFullPath(AFileName, u""));
}

void ZvOpenBrowser(const UnicodeString& AAddress, NativeUInt /*AOwnerWindow*/, TForm* AParentForm) {
  if (!AAddress.empty() && AAddress != u"*****") {
    ZvDesktopOpen(AAddress);
    return;
  }
  ZvShowMessage(u"WWW str\u00e1nka", u"Nen\u00ed zad\u00e1na WWW adresa", mdWarning, AParentForm, false, 0);
}

namespace {
TZvWindowFunctions& WindowFunctions() {
  static TZvWindowFunctions functions;
  return functions;
}
}  // namespace

void ZvSetWindowFunctions(const TZvWindowFunctions& AFunctions) { WindowFunctions() = AFunctions; }

const TZvWindowFunctions& ZvWindowFunctions() { return WindowFunctions(); }

void ZvPostKey(Word AKey, uint8_t AShift, bool AExtended) {
  if (const auto& f = WindowFunctions().PostKey) f(AKey, AShift, AExtended);
}

void ZvSendText(const UnicodeString& AText) {
  if (const auto& f = WindowFunctions().SendText) f(AText);
}
