#include "uZCLClipboard.h"

#include "Clipbrd.h"
#include "Clock.h"
#include "WinSpool.h"

namespace {

constexpr int kClipboardAttempts = 6;
constexpr uint32_t kClipboardWaitMs = 100;
constexpr const char16_t* kClipboardLineBreak = u"\r\n";

UnicodeString ClipboardHandleHex(HWND AWindow) {
  return IntToHex(static_cast<uint64_t>(AWindow), 1);
}

// The program of a window's process. Every window of the window layer
// belongs to this process and no other program can be asked, so there is
// no path to name.
UnicodeString ClipboardProgramPath(HWND) { return u""; }

UnicodeString ClipboardClassName(HWND AWindow) {
  UnicodeString name = GetClassNameW(AWindow);
  if (name.size() > 200) name.resize(200);
  return name;
}

}  // namespace

UnicodeString ZCLUtils::ClipboardDiagnostic(HWND AOpenWindow, DWORD AOpenError, HWND AOwner, DWORD AOwnerError) {
  UnicodeString blocker;
  if (AOpenError != 0)
    blocker = Format(u"Nepodařilo se získat handle blokující schránku (%0:s)", {SysErrorMessage(AOpenError)});
  else if (AOpenWindow)
    blocker = Format(u"Schránku blokuje okno: %0:s (hwnd $%1:s, proces %2:s)",
                     {ClipboardClassName(AOpenWindow), ClipboardHandleHex(AOpenWindow), ClipboardProgramPath(AOpenWindow)});
  else
    blocker = u"Schránka není blokována";
  UnicodeString owner;
  if (AOwnerError != 0)
    owner = Format(u"Nepodařilo se získat vlastníka schránky (%0:s)", {SysErrorMessage(AOwnerError)});
  else if (AOwner)
    owner = Format(u"Vlastník schránky: %0:s (hwnd $%1:s)", {ClipboardProgramPath(AOwner), ClipboardHandleHex(AOwner)});
  else
    owner = u"Schránka nemá vlastníka";
  return UnicodeString(kClipboardLineBreak) + blocker + kClipboardLineBreak + owner;
}

UnicodeString ZCLUtils::ClipboardDiagnostic() {
  try {
    // The codes are cleared first, so an older failure of this thread is
    // not taken for the answer of these calls.
    SetLastError(0);
    HWND open = GetOpenClipboardWindow();
    DWORD openError = GetLastError();
    SetLastError(0);
    HWND owner = GetClipboardOwner();
    DWORD ownerError = GetLastError();
    return ClipboardDiagnostic(open, openError, owner, ownerError);
  } catch (const std::exception&) {
    return u"";
  }
}

void ZCLUtils::DoClipboard(const std::function<void()>& AProc) {
  UnicodeString lastMessage;
  for (int attempt = 1;; ++attempt) {
    try {
      AProc();
      return;
    } catch (const EClipboardException& E) {
      if (attempt >= kClipboardAttempts) {
        lastMessage = E.Message();
        break;
      }
    }
    PlatformSleep(kClipboardWaitMs);
  }
  throw EClipboard(Format(u"Chyba při přístupu ke schránce: %0:s%1:s",
                          {UnicodeString(kClipboardLineBreak) + lastMessage, ClipboardDiagnostic()}));
}
