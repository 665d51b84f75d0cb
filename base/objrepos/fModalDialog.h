// The OK/Cancel dialog: a client panel for the descendant's controls and a
// bottom bar with OK, Cancel and Help. OK runs the focused control's exit
// checks and Validate; hooks may keep the dialog open after closing.
#pragma once

#include <vector>

#include "fCustomModalDialog.h"

class TZvPanel;
class TZvButton;
class TCustomComboBox;

class TModalDialog : public TZvCustomModalDialog {
 public:
  explicit TModalDialog(TComponent* AOwner);

  TZvPanel* pnClient;
  TZvPanel* pnBottom;
  TZvPanel* pnButtons;
  TZvButton* btnOK;
  TZvButton* btnCancel;
  TZvButton* btnHelp;

  int HelpContext() const { return fHelpContext; }
  // 0 and above shows Help, below 0 hides it.
  void SetHelpContext(int Value);
  // Validate's answer; false when it raised.
  bool DoValidate();
  void ActualizeButtonsPanel();
  void HideCancel();

  void btnOKClick(TObject* Sender);
  void btnHelpClick(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);

 protected:
  // Set AKeepOpen to keep the form open after it was closed.
  virtual void DoCloseCancel(bool& AKeepOpen) {}
  virtual void DoCloseOK(bool& AKeepOpen) {}
  // Checks before OK closes the dialog.
  virtual bool Validate() { return true; }
  virtual void FillComboBox(TCustomComboBox* ACombo, const std::vector<UnicodeString>& AItems, int AItemIndex);

 private:
  void ShowHelp();
  int fHelpContext = 0;
};
