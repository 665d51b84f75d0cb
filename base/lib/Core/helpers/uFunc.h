// Message boxes and modal dialogs for every layer above the component
// layer. The parent form comes before the beep flag here; the message box
// itself takes them the other way round. Below them, the helpers over the
// desktop: property forwarders, form sizes, the desktop opener, keystrokes.
#pragma once

#include <functional>
#include <vector>

#include "UITypes.h"
#include "ZRLMessageBox.h"

class TObject;

int ZvMessageBox(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                 TMsgDlgButtons AButtons = mdbOk, int ADefault = 0, TMsgDlgParams AParams = 0,
                 TForm* AParentForm = nullptr, bool AWithBeep = false, int AHelpContext = 0);
int ZvMessageBoxFmt(const UnicodeString& ACaption, const UnicodeString& AText, TVarRecs AArgs, TMsgDlgType AType,
                    TMsgDlgButtons AButtons = mdbOk, int ADefault = 0, TMsgDlgParams AParams = 0,
                    TForm* AParentForm = nullptr, bool AWithBeep = false, int AHelpContext = 0);
void ZvShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType = mdInformation,
                   TForm* AParentForm = nullptr, bool AWithBeep = false, int AHelpContext = 0);
void ZvShowSimpleMessage(const UnicodeString& AText, TForm* AParentForm = nullptr);
int ZvShowModal(TForm* AForm, TForm* AParentForm = nullptr);
// Over the form that finally contains the control (none when it is not
// placed on a form).
int ZvShowModal(TForm* AForm, TControl* AControl);

// ---------------------------------------------------------------------------
// Property forwarders, form sizes, the desktop opener, keystrokes

bool ZvHasProperty(TObject* AObject, StringView APropertyName);
int32_t ZvGetOrdProp(TObject* AObject, StringView APropertyName);
void ZvSetOrdProp(TObject* AObject, StringView APropertyName, int32_t AValue);
TObject* ZvGetObjectProp(TObject* AObject, StringView APropertyName);
void ZvSetObjectProp(TObject* AObject, StringView APropertyName, TObject* AValue);
UnicodeString ZvGetStrProp(TObject* AObject, StringView APropertyName);
void ZvSetStrProp(TObject* AObject, StringView APropertyName, const UnicodeString& AValue);
bool ZvGetBooleanProp(TObject* AObject, StringView APropertyName);
void ZvSetBooleanProp(TObject* AObject, StringView APropertyName, bool AValue);


// Kind 1: a small form (400 x 300 at least); kinds 0, 2 and 3: a normal
// one (900 x 550); any other kind or no constraints change nothing.
void ZvSetDefaultConstraints(TSizeConstraints* AConstraints, uint8_t AKind);

// The desktop's opener ("xdg-open"), started from an argument vector: the
// opener's name, then the one text to open. Never through a shell. Tests
// put a recorder in its place; nullptr restores the real one.
using TZvDesktopOpener = std::function<bool(const std::vector<UnicodeString>& AArgv)>;
void ZvSetDesktopOpener(TZvDesktopOpener AOpener);
// What the opener may be given, for every caller alike: an "http://",
// "https://" (with a host) or "mailto:" address in any case of letters, or
// a file or folder that exists, by its absolute path. Nothing else: no
// other scheme, no relative name, no text beginning with "-" (the opener
// would read it as an option; it takes no "--"), no control character.
bool ZvDesktopMayOpen(const UnicodeString& ATarget);
// Hands one text (a file, an address) to the opener; whether it started.
// A text the allow-list refuses starts nothing (false).
bool ZvDesktopOpen(const UnicodeString& ATarget);

// The file's default action. The name goes to the opener as an absolute
// path, so it can never read as an option; a file that is not there and
// names of 1024 characters or more are refused.
bool ZvShellOpenFile(const UnicodeString& AFileName);
// Opens the address with whatever program the desktop associates with
// it; an empty address or "*****" (a hidden value) shows a warning.
void ZvOpenBrowser(const UnicodeString& AAddress, NativeUInt AOwnerWindow = 0, TForm* AParentForm = nullptr);

// Keystrokes to the window with the focus, through the window layer (see
// ZvSetWindowFunctions). ZvPostKey: the modifiers of AShift (1 shift,
// 2 alt, 4 control) go down, the key goes down and up (marked extended
// when asked), the modifiers go up in reverse order. ZvSendText types each
// character so; after every fifth the application handles its messages
// and waits 50 ms.
void ZvPostKey(Word AKey, uint8_t AShift, bool AExtended);
void ZvSendText(const UnicodeString& AText);

// The window layer's part of the desktop functions. The core library links
// no windows: the component layer installs these at its start and takes
// them back at its end. Without them no window is found and no key is sent.
struct TZvWindowFunctions {
  std::function<NativeUInt(const UnicodeString& AText)> FindWindowContains;
  std::function<void(Word AKey, uint8_t AShift, bool AExtended)> PostKey;
  std::function<void(const UnicodeString& AText)> SendText;
};
void ZvSetWindowFunctions(const TZvWindowFunctions& AFunctions);
const TZvWindowFunctions& ZvWindowFunctions();
