// The choice dialog: one of several texts picked in a small modal dialog
// with a radio group, an explanation per option and an optional help
// button (ZvChoiceDialog).
#pragma once

#include <memory>
#include <vector>

#include "Forms.h"

class TZCLButton;
class TZCLLabel;
class TZCLPanel;
class TZvRadioGroup;
class TStringList;

class TChoiceDialogForm : public TForm {
 public:
  explicit TChoiceDialogForm(TComponent* AOwner);
  ~TChoiceDialogForm() override;

  TZCLPanel* pnAllBottom;
  TZCLPanel* pnBottom;
  TZCLPanel* pnButtons;
  TZCLButton* btnOK;
  TZCLButton* btnCancel;
  TZCLPanel* pnHelp;
  TZCLButton* btnHelp;
  TZCLPanel* pnInfo;
  TZCLLabel* lblInfo;
  TZCLPanel* pnClient;
  TZvRadioGroup* rgChoices;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  // OK closes the dialog only with an option selected.
  void btnOKClick(TObject* Sender);
  void btnHelpClick(TObject* Sender);
  void rgChoicesClick(TObject* Sender);
  // The explanation of option I: line 0 below 0, line I when there is one,
  // else the last line; an empty one leaves the label alone.
  void SetHintIndex(int I);
  int HelpContext() const { return fHelpContext; }
  void SetHelpContext(int AValue) { fHelpContext = AValue; }
  TStringList* Hints() const { return fHints.get(); }

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  int fHelpContext = 0;
  std::unique_ptr<TStringList> fHints;
};

// The index into AItems of the option chosen, -1 when cancelled. Empty
// texts are left out; ADefault points into AItems; AHelpContext below 1
// hides the help button; AHints holds one explanation a line (empty: no
// explanation area). The dialog centres in the work area of the monitor
// of AParentForm (or of itself without one).
int ZvChoiceDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const std::vector<UnicodeString>& AItems,
                   int ADefault, int AHelpContext, const UnicodeString& AHints);
