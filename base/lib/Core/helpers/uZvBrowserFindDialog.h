// The browser's find dialog. There is no window layer here: the dialog is a
// headless stand-in that keeps its find text and options, records how
// often it was shown, and fires its events when the owner (or a test)
// finds or closes through it.
#pragma once

#include <functional>

#include "SysUtils.h"

class TObject;

enum TZvBrowserFindOption { bfDown, bfMatchCase, bfWholeWord, bfHideWholeWord };
// Set of TZvBrowserFindOption: bit (1 << option).
using TZvBrowserFindOptions = uint8_t;

class TZvBrowserFindDialog {
 public:
  using TNotifyEvent = std::function<void(TZvBrowserFindDialog& Sender)>;

  explicit TZvBrowserFindDialog(TObject* AOwner = nullptr) : FOwner(AOwner) {}
  virtual ~TZvBrowserFindDialog() = default;
  TZvBrowserFindDialog(const TZvBrowserFindDialog&) = delete;
  TZvBrowserFindDialog& operator=(const TZvBrowserFindDialog&) = delete;

  TObject* Owner() const { return FOwner; }
  const UnicodeString& FindText() const { return FFindText; }
  void SetFindText(const UnicodeString& AText) { FFindText = AText; }
  TZvBrowserFindOptions Options() const { return FOptions; }
  void SetOptions(TZvBrowserFindOptions AOptions) { FOptions = AOptions; }
  bool Has(TZvBrowserFindOption AOption) const { return (FOptions >> AOption) & 1; }

  TNotifyEvent OnFind;
  TNotifyEvent OnClose;

  // Shows the dialog (modeless); true when shown.
  virtual bool Execute();
  bool Visible() const { return FVisible; }
  int ExecuteCount() const { return FExecuteCount; }
  // What the user's "find next" does.
  void Find();
  // What closing the dialog does.
  void CloseDialog();

 private:
  TObject* FOwner;
  UnicodeString FFindText;
  TZvBrowserFindOptions FOptions = 1 << bfDown;
  bool FVisible = false;
  int FExecuteCount = 0;
};

// The framework's find dialog.
class TZvChromiumFindDialog : public TZvBrowserFindDialog {
 public:
  using TZvBrowserFindDialog::TZvBrowserFindDialog;
};
