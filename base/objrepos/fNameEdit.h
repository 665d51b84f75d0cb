// The small form that asks for a name: the name of a saved restriction
// definition (with the "global" switch, or chosen from a list) and, through
// ZvInputQuery, any text a caller asks for.
#pragma once

#include "Forms.h"
#include "iShowWindowsACe.h"

class TZvButton;
class TZvCheckBox;
class TZvComboBox;
class TZvEdit;
class TZvLabel;
class TZvPanel;

class TZvNameForm : public TForm, public virtual IZvShowTopMostForm {
 public:
  explicit TZvNameForm(TComponent* AOwner);
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvShowTopMostForm>(this, iid, obj);
  }
  bool GetTopMostForm() override { return fTopMostForm; }
  void SetTopMostForm(bool AValue) override { fTopMostForm = AValue; }

  // A blank name is refused (the OK button's own handler).
  void btnOKClick(TObject* Sender);
  // OK without checks.
  void btnOKClick2(TObject* Sender);
  // The list's choice must not be blank.
  void btnOKClick3(TObject* Sender);
  // An item carrying 1 is a global definition.
  void cbItemsChange(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);

  TZvLabel* lblPrompt = nullptr;
  TZvEdit* edPrompt = nullptr;
  TZvCheckBox* chkGlobal = nullptr;
  TZvComboBox* cbItems = nullptr;
  TZvPanel* pnBottom = nullptr;
  TZvButton* btnOK = nullptr;
  TZvButton* btnCancel = nullptr;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  bool fTopMostForm = false;
};

// Asks for a text: true on OK with AValue the typed text (which may be
// empty). AWidth above 0 sets the form's width.
bool ZvInputQuery(TForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& APrompt,
                  UnicodeString& AValue, int AWidth = 0);

void fNameEditInitialization();
void fNameEditFinalization();
