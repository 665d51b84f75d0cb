// The two wizards of the object clipboard's file: which classes to save,
// the description and the target file; and the wizard frame both share
// (title panel, pages, wizard buttons). Each remembers its last folder per
// computer in its stored settings.
#pragma once

#include "fCustomModalDialog.h"
#include "uZvWizard.h"

class TPageControl;
class TTabSheet;
class TZvEdit;
class TZvFilenameEdit;
class TZvLabel;
class TZvRadioGroup;

inline constexpr const char16_t* SZvKvorSavePage0 = u"Výběr objektu pro uložení";
inline constexpr const char16_t* SZvKvorSavePage1 = u"Zadání popisků a názvů cílového souboru";
inline constexpr const char16_t* SZvKvorFileFilter = u"XML files (*.xml)|*.xml|Všechny soubory (*.*)|*.*";
inline constexpr const char16_t* SZvKvorInvalidFile = u"Neplatný soubor";
inline constexpr const char16_t* SZvKvorSaveNoDescription = u"Položka \"popisek\" musí být vyplněna.";
inline constexpr const char16_t* SZvKvorSaveNoFile = u"Cesta a název souboru pro uložení musí být vyplněny.";
inline constexpr const char16_t* SZvKvorSaveOverwrite = u"Soubor %s již existuje.\r\nPřejete si jej přepsat?";

// The wizard frame: a title panel on top, the pages, the wizard's buttons
// at the bottom; the pages' tabs are hidden.
struct TZvKvorWizardFrame {
  TZvWizardTitlePanel* Title = nullptr;
  TPageControl* Pages = nullptr;
  TZvWizard* Wizard = nullptr;
  void Create(TCustomForm* AForm);
  TTabSheet* AddPage(TCustomForm* AForm, const char16_t* AName, const UnicodeString& ACaption);
};

// The folder memory shared by both wizards: the folder under AParamName,
// else the user's personal folder. Storing keeps the other computers'
// folders of ALoaded (the settings are written as one list).
UnicodeString ZvKvorStoredFolder(TZvParameters* AParams, const UnicodeString& AParamName);
void ZvKvorStoreFolder(TZvParameters* AParams, const TZvParameters* ALoaded, const UnicodeString& AParamName,
                       const UnicodeString& AFileName);
// The folder as the file edit starts with it: with its trailing "/".
UnicodeString ZvKvorFolderWithDelimiter(const UnicodeString& AFolder);
// A caption of a wizard page at (16, ATop).
TZvLabel* ZvKvorWizardLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const UnicodeString& AText,
                            int ATop, int AWidth = 400);

class TZvKVORClipboardSaveDialog : public TZvCustomModalDialog {
 public:
  explicit TZvKVORClipboardSaveDialog(TComponent* AOwner);

  TZvKvorWizardFrame Frame;
  TZvWizard* navWizard;
  TTabSheet* tsSelect;
  TTabSheet* tsFile;
  TZvRadioGroup* rgSelect;
  TZvLabel* lblDescription;
  TZvEdit* edDescription;
  TZvLabel* lblFileName;
  TZvFilenameEdit* edFileName;

  void SetObjCount(int AValue) { fObjCount = AValue; }
  int ObjCount() const { return fObjCount; }
  const UnicodeString& InitialDir() const { return fInitialDir; }

  void FormShow(TObject* Sender);
  void navWizardVerifyPage(TObject* Sender, int APageIndex, bool& AOK);
  void navWizardUpdateButtons(TObject* Sender, TZCLWizardState& AState);
  void navWizardNextPage(TObject* Sender, int AOldPageIndex, int& APageIndex);
  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;

 protected:
  UnicodeString GetPropertiesName() override { return u"ZvKVORClipboardSaveWizard"; }

 private:
  int fObjCount = 0;
  UnicodeString fInitialDir;
};

// Runs the save wizard; false when cancelled. AOnlyCurrent: "Aktuální typ
// objektu" was chosen.
bool ZvKVORClipboardSaveWizard(TCustomForm* AParentForm, const IRef<IZvContext>& AContext, int AObjCount,
                               bool& AOnlyCurrent, UnicodeString& ADescription, UnicodeString& AFileName);
