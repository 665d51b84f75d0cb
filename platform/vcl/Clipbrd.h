// The clipboard: one in-process clipboard holding Unicode text, joined by
// the desktop's clipboard for text while windows show on a desktop. No
// holder or owner window is ever named. Tests make opening fail a number
// of times to exercise retry paths.
#pragma once

#include <functional>

#include "SysUtils.h"
#include "WinApi.h"

ZRL_DECLARE_EXCEPTION(EClipboardException, Exception);

enum : UINT { CF_TEXT = 1, CF_UNICODETEXT = 13 };

class TClipboard {
 public:
  // Nested opens count; the outer Close closes. Raises EClipboardException
  // "Cannot open clipboard" while failures are injected.
  void Open();
  void Close();
  bool IsOpen() const { return fOpenCount > 0; }
  // Empties the clipboard (opening it for the call).
  void Clear();
  // CF_UNICODETEXT and CF_TEXT while text is held.
  bool HasFormat(UINT AFormat) const;
  UnicodeString AsText();
  void SetAsText(const UnicodeString& AValue);

 private:
  int fOpenCount = 0;
  bool fHasText = false;
  UnicodeString fText;
};

// While a desktop backend runs, text goes to and comes from the desktop's
// clipboard as well (Get answers false when the desktop holds no text);
// the other formats and headless runs keep to the process's clipboard.
struct TZvDesktopClipboard {
  std::function<bool(UnicodeString&)> Get;
  std::function<void(const UnicodeString&)> Set;
};
void ZvSetDesktopClipboard(TZvDesktopClipboard AClipboard);

// The process's clipboard.
TClipboard* Clipboard();

// The next ACount opens fail (0: none); answers the opens attempted since
// the last call, failed ones included.
void ZvClipboardFailOpens(int ACount);
int ZvClipboardOpenAttempts();
// Empties the clipboard and forgets injected failures (between tests).
void ZvResetClipboard();

// The handle-level calls: the window holding the clipboard open and the
// clipboard's owner are never known here.
HWND GetOpenClipboardWindow();
HWND GetClipboardOwner();
