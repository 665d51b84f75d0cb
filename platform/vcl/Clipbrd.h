// The clipboard: one in-process clipboard holding Unicode text. Nothing
// leaves the process and no other program can hold it, so no holder or
// owner window is ever named. Tests make opening fail a number of times
// to exercise retry paths.
#pragma once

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
