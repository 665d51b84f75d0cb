// Every clipboard access of the framework runs through DoClipboard: it
// tries again while the clipboard cannot be opened, and when it gives up
// its error says which window and which program hold the clipboard.
#pragma once

#include <functional>

#include "SysUtils.h"
#include "WinApi.h"

ZRL_DECLARE_EXCEPTION(EClipboard, Exception);

struct ZCLUtils {
  ZCLUtils() = delete;
  // Runs AProc; an EClipboardException is retried after 100 ms of the
  // platform clock, six calls at most; the sixth failure raises EClipboard
  // with the last message and the diagnostic text. Any other exception
  // passes at once, unchanged.
  static void DoClipboard(const std::function<void()>& AProc);
  // The diagnostic lines: a line break, who holds the clipboard open, a
  // line break, who owns it ("" when the system cannot be asked).
  static UnicodeString ClipboardDiagnostic();
  // The same from given answers of the system (window, last-error code).
  static UnicodeString ClipboardDiagnostic(HWND AOpenWindow, DWORD AOpenError, HWND AOwner, DWORD AOwnerError);
};
