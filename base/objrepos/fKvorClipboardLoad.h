// The load wizard of the object clipboard's file: the file, what it holds
// and for which company, and whether its records replace the clipboards'
// or join them.
#pragma once

#include "fKvorClipboardSave.h"
#include "fKvorClipboardShow.h"
#include "uKVORClipboard.h"

class TZvGroupBox;
class TZvRadioButton;

inline constexpr const char16_t* SZvKvorLoadPage0 = u"Výběr souboru pro načtení";
inline constexpr const char16_t* SZvKvorLoadPage1 = u"Informace o zvoleném souboru";
inline constexpr const char16_t* SZvKvorLoadNoFile = u"Cesta a název souboru pro načtení musí být správně vyplněny.";
inline constexpr const char16_t* SZvKvorLoadErrorCaption = u"Chyba při načítání souboru";
inline constexpr const char16_t* SZvKvorLoadOtherCompany =
    u"Soubor nelze načíst, protože je určen pro jinou firmu nebo se nejedná o soubor s uloženým obsahem Kvor "
    u"schránky.\r\nPrůvodce bude ukončen.";
inline constexpr const char16_t* SZvKvorLoadTooLarge = u"Soubor je příliš velký.";
inline constexpr const char16_t* SZvKvorLoadOpenFailed = u"Soubor \"%s\" se nepodařilo otevřít.\r\n%s";
inline constexpr const char16_t* SZvKvorLoadUnknownClass =
    u"Soubor nelze načíst, protože obsahuje schránku třídy \"%s\", kterou tato instalace nezná.\r\nPrůvodce bude "
    u"ukončen.";
inline constexpr const char16_t* SZvKvorLoadDescription = u"Popiska: \"%s\".";
inline constexpr const char16_t* SZvKvorLoadCompany = u"Určen pro firmu \"%s\" s IČO \"%s\".";
// A clipboard file is a list of identifiers: anything larger is not one.
inline constexpr int64_t ZvKvorClipboardFileLimit = 32LL * 1024 * 1024;

class TZvKVORClipboardLoadDialog : public TZvCustomModalDialog {
 public:
  explicit TZvKVORClipboardLoadDialog(TComponent* AOwner);

  TZvKvorWizardFrame Frame;
  TZvWizard* navWizard;
  TTabSheet* tsFile;
  TTabSheet* tsInfo;
  TZvLabel* lblFileName;
  TZvFilenameEdit* edFileName;
  TZvLabel* lblDescription;
  TZvLabel* lblCompany;
  TZvKvorClassGrid Grid;
  TZvGroupBox* gbMethod;
  TZvRadioButton* rbReplace;
  TZvRadioButton* rbAdd;

  const UnicodeString& InitialDir() const { return fInitialDir; }
  // The mode the clipboards get the file's records by.
  TZvKvorClipboardUpdateMethod UpdateMethod() const;

  void FormShow(TObject* Sender);
  void navWizardVerifyPage(TObject* Sender, int APageIndex, bool& AOK);
  void navWizardUpdateButtons(TObject* Sender, TZCLWizardState& AState);
  void navWizardNextPage(TObject* Sender, int AOldPageIndex, int& APageIndex);
  void navWizardPageProcess(TObject* Sender, int APageIndex);
  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;
  // Entering the information page: the file's header and classes.
  void ReadFileInfo();
  // The document the information page showed and checked, nil before it
  // or when the page refused the file.
  const IRef<IZvXMLDOMDocument>& CheckedDocument() const { return fChecked; }

 protected:
  UnicodeString GetPropertiesName() override { return u"ZvKVORClipboardLoadWizard"; }

 private:
  TZvKVORClipboardWrapper* Wrapper();
  IRef<IZvKVORClipboardWrapper> fClipboardWrapper;
  UnicodeString fInitialDir;
  bool fMethodFixed = false;
  IRef<IZvXMLDOMDocument> fChecked;
};

// Runs the load wizard and, on confirmation, loads the file into the
// clipboards; false when cancelled or refused.
bool ZvKVORClipboardLoadWizard(TCustomForm* AParentForm, const IRef<IZvContext>& AContext);
