// The one-line input dialog: a caption, a description left of the edit,
// the value to edit, OK and Cancel (and Help when a help context is
// given). Any layer may ask through ZvInputDialog, from any thread: the
// dialog runs on the main thread.
#pragma once

#include "Forms.h"

class TZvPanel;
class TZvLabel;
class TZvEdit;
class TZvButton;

class TZvInputDialog : public TForm {
 public:
  explicit TZvInputDialog(TComponent* AOwner);

  TZvPanel* pnInput;
  TZvLabel* lblDescription;
  TZvEdit* edInput;
  TZvPanel* pnBottom;
  TZvPanel* pnButtons;
  TZvButton* btnOK;
  TZvButton* btnCancel;
  TZvPanel* pnHelp;
  TZvButton* btnHelp;
  int32_t fHelpContext = 0;

  // Help on the dialog's help context.
  void btnHelpClick(TObject* Sender);

 protected:
  void CreateParams(TCreateParams& AParams) override;
};

// True with the edited text in AValue when the user confirmed with OK, or
// at once with AValue unchanged when the application runs without a user;
// false (AValue untouched) when the dialog was cancelled or closed. A nil
// parent lets the dialog service choose. The trailing arguments: a help
// context (0 or less: no Help button), pixels added to the designed width,
// the edit's maximum length (0: none), pixels added to the height and the
// character shown instead of the typed text (0: plain text).
bool ZvInputDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                   UnicodeString& AValue, int32_t AHelpContext = 0, int32_t AWidthAddition = 0,
                   int32_t AEditMaxLength = 0, int32_t AHeightAddition = 0, char16_t APasswordChar = 0);

// The unit's start makes this dialog the dialog service's text input, so
// callers below the visual layers (ZvInputText of ZRLTextInput) get it.
void fInputInitialization();
void fInputFinalization();
