// The base settings dialog of home-banking drivers, opened by the host's
// EditProperties: the payment-order, statement, signature and general
// pages with the encodings, the default statement file and what happens to
// a processed statement file. A driver's dialog adds its own controls and
// keys; loading and saving read and write the driver's settings list, the
// inherited keys first.
#pragma once

#include "fModalDialog.h"
#include "uHBDDriver.h"

class TZvCheckBox;
class TZvComboBox;
class TZvDirectoryEdit;
class TZvEdit;
class TZvLabel;
class TZvPageControl;
class TZvTabSheet;
class TWinControl;

class TZvCustomHBPropertiesDialog : public TModalDialog, public TZvHBDPropertiesDialogSeam {
 public:
  explicit TZvCustomHBPropertiesDialog(TComponent* AOwner);
  ~TZvCustomHBPropertiesDialog() override;

  // TZvHBDPropertiesDialogSeam
  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;
  TForm* DialogForm() override { return this; }

  TZvPageControl* pgcMain;
  TZvTabSheet* tabExport;
  TZvTabSheet* tabImport;
  TZvTabSheet* tabSignature;
  TZvPageControl* pgcSignature;
  TZvTabSheet* tabExportSignature;
  TZvTabSheet* TabGeneral;
  TZvButton* btnDefault;

  // Payment orders
  TZvLabel* lblExportEncoding;
  TZvComboBox* cbExportEncoding;
  TZvLabel* lblExportPath;
  TZvDirectoryEdit* edExportPath;
  TZvLabel* lblRunAfterExport;
  TZvEdit* edRunAfterExport;
  TZvLabel* lblFileNaming;
  TZvEdit* edOrderFileExt;
  TZvLabel* Label1;
  TZvEdit* edShortAccountName;
  TZvLabel* Label3;
  TZvEdit* edForeignOrderFileExt;
  TZvLabel* lblSEPAExt;
  TZvEdit* edSEPAExt;
  TZvLabel* lblSEPAMode;
  TZvComboBox* cbSEPAMode;
  TZvLabel* lblSEPAOrderEncoding;
  TZvComboBox* cbSEPAOrderEncoding;
  TZvCheckBox* chkRemoveDiacritics;
  TZvCheckBox* chkSubstCountryCodes;
  TZvLabel* lblConnectCustomerID;
  TZvEdit* edConnectCustomerID;
  TZvLabel* lblSEPAOrderFormat;
  TZvComboBox* cbSEPAOrderFormat;

  // Statements
  TZvLabel* lblImportEncoding;
  TZvComboBox* cbImportEncoding;
  TZvLabel* lblImportPath;
  TZvDirectoryEdit* edImportPath;
  TZvLabel* lblRunBeforeImport;
  TZvEdit* edRunBeforeImport;
  TZvLabel* Label2;
  TZvEdit* edStatementFileExt;
  TZvLabel* Label4;
  TZvEdit* edNumberDelimiter;
  TZvLabel* lblDefaultImportFileName;
  TZvEdit* edDefaultImportFileName;
  TZvLabel* lblSEPAStatementMode;
  TZvComboBox* cbSEPAStatementMode;
  TZvLabel* lblSEPAStatementExt;
  TZvEdit* edSEPAStatementExt;
  TZvLabel* lblStatementZipExt;
  TZvEdit* edStatementZipExt;
  TZvCheckBox* chkStatementZipped;
  TZvLabel* lblFileAfterProcess;
  TZvComboBox* cbStatementFileAfterProcess;
  TZvLabel* lblStatementFileMoveToDirectory;
  TZvDirectoryEdit* edStatementFileMoveToDirectory;
  TZvCheckBox* chkTrimZeros;
  TZvCheckBox* chkUseBookDate;
  TZvCheckBox* chkRecogniseBankAccount;

  // General
  TZvLabel* lblBank;
  TZvComboBox* cbBank;
  TZvLabel* lblVersion;
  TZvComboBox* cbVersion;
  TZvLabel* lblForeignAccountPrefix;
  TZvEdit* edForeignAccountPrefix;
  TZvCheckBox* chkCreateForeignOrder;
  TZvCheckBox* chkStructuredBankStatement;
  TZvCheckBox* chkEnterBeneficiaryAccount;
  TZvCheckBox* chkUniCreditBussinesNet;
  TZvCheckBox* chkMT940SEPA;

  virtual void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  // Loads the dialog from an empty list: every control shows its default.
  void btnDefaultClick(TObject* Sender);
  void cbStatementFileAfterProcessChange(TObject* Sender);

  virtual bool SupportsEncoding() { return false; }
  virtual bool SupportsDefaultImportFileName() { return false; }
  // No driver of the module signs its orders: the signature page stays
  // hidden and no certificate store is read.
  virtual bool SupportsExportSignature() { return false; }
  // True while the selected action of a processed statement file is the
  // move to a folder.
  bool MovesStatementFile();

 protected:
  bool StoresProperties() override { return false; }
  void AfterCreate() override;
  void AfterLoadingProperties() override;
  bool Validate() override;
  // Shows the page and puts the focus on the control.
  void FocusOn(TZvTabSheet* APage, TWinControl* AControl);

 private:
  void UpdateMoveFolderEdit();
  IRef<IInterface> fCertSystemStores;
};

inline constexpr const char16_t* SZvHBDStatementMoveFolderMissing =
    u"Není vyplněna složka pro přesunutí souboru výpisu po zpracování. ";
inline constexpr const char16_t* SZvHBDDefaultFileWithoutExt =
    u"Jméno defaultního importního souboru neobsahuje příponu. Přejete si přesto parametry uložit?";
