// The find dialog. There is no window layer here: the dialog is a
// headless stand-in that keeps its find text and options, records how
// often it was shown, and fires its events when the owner (or a test)
// finds or closes through it.
#pragma once

#include <functional>

#include "SysUtils.h"

class TObject;

enum TFindOption { frDown, frMatchCase, frWholeWord, frHideWholeWord };
// Set of TFindOption: bit (1 << option).
using TFindOptions = uint8_t;

class TFindDialog {
 public:
  using TNotifyEvent = std::function<void(TFindDialog& Sender)>;

  explicit TFindDialog(TObject* AOwner = nullptr) : FOwner(AOwner) {}
  virtual ~TFindDialog() = default;
  TFindDialog(const TFindDialog&) = delete;
  TFindDialog& operator=(const TFindDialog&) = delete;

  TObject* Owner() const { return FOwner; }
  const UnicodeString& FindText() const { return FFindText; }
  void SetFindText(const UnicodeString& AText) { FFindText = AText; }
  TFindOptions Options() const { return FOptions; }
  void SetOptions(TFindOptions AOptions) { FOptions = AOptions; }
  bool Has(TFindOption AOption) const { return (FOptions >> AOption) & 1; }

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
  TFindOptions FOptions = 1 << frDown;
  bool FVisible = false;
  int FExecuteCount = 0;
};

// The framework's find dialog.
class TZvFindDialog : public TFindDialog {
 public:
  using TFindDialog::TFindDialog;
};
