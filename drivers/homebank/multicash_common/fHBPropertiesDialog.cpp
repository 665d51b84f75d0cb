/*
 * Builds the settings dialog of a home banking driver and moves values between its controls and a
 * parameter list. The constructor creates and places the controls from row numbers; AfterCreate
 * then fills the encoding and after-processing lists and hides what the Supports... methods rule
 * out. That has to happen before LoadingProperties, which selects list entries by position.
 * Validate checks the default file name and the move folder, and SavingProperties writes the
 * values back. Of the many controls created, loading and saving here handle the encodings, the
 * default file name and what happens to a processed statement file.
 */
#include "fHBPropertiesDialog.h"

#include "StdCtrls.h"
#include "iZRLStrings.h"
#include "uHBDEncoding.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvDirectoryEdit.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"

namespace {

// The layout of a page: a label column and a control column, rows of 24
// pixels; check boxes take a whole row.
constexpr int kLabelLeft = 8;
// Labels start at 8 and controls at 310, so a label has 296 pixels: 310 - 8 - 6, the 6 being the
// gap before the control.
constexpr int kControlLeft = 310;
constexpr int kControlWidth = 270;
constexpr int kRow = 24;
constexpr int kTop = 8;

// Rows count from 0: row 3 starts at 8 + 3 * 24 = 80.
int RowTop(int ARow) { return kTop + ARow * kRow; }

// The tab belongs to the owner of the page control, here the dialog, not to the page control
// itself. SetPageControl is what puts it among the pages, so the order of the calls gives the
// order of the tabs.
TZvTabSheet* NewPage(TZvPageControl* APages, const char16_t* AName, const char16_t* ACaption) {
  auto* tab = new TZvTabSheet(APages->Owner());
  tab->SetName(AName);
  tab->SetCaption(ACaption);
  tab->SetPageControl(APages);
  return tab;
}

// Name, parent, caption and hint (shown) of a captioned control.
template <class T>
T* Captioned(T* AControl, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
             const char16_t* AHint) {
  // The name is set before the caption: in the VCL, naming a control can write the name into its
  // caption, and the later SetCaption then wins.
  AControl->SetName(AName);
  AControl->SetParent(AParent);
  AControl->SetCaption(ACaption);
  // Without a hint both the hint and its display stay as the control has them.
  if (AHint) {
    AControl->SetHint(AHint);
    AControl->SetShowHint(true);
  }
  return AControl;
}

TZvLabel* NewLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                   int ARow, const char16_t* AHint = nullptr) {
  auto* l = Captioned(new TZvLabel(AOwner), AParent, AName, ACaption, AHint);
  // Three pixels below the row's top, so that the 13-pixel label sits roughly in the middle of the
  // 21-pixel control beside it.
  l->SetBounds(kLabelLeft, RowTop(ARow) + 3, kControlLeft - kLabelLeft - 6, 13);
  return l;
}

// Puts a control into the control column and ties it to its label, which therefore has to be
// created first; a null label is allowed. At 21 pixels high in a row of 24, neighbouring controls
// keep 3 pixels between them.
template <class T>
T* Place(T* AControl, TWinControl* AParent, const char16_t* AName, int ARow, TZvLabel* ALabel) {
  // The cast makes the call resolve on TComponent, whatever SetName the control's own class
  // declares.
  static_cast<TComponent*>(AControl)->SetName(AName);
  AControl->SetParent(AParent);
  AControl->SetBounds(kControlLeft, RowTop(ARow), kControlWidth, 21);
  if (ALabel) ALabel->SetFocusControl(AControl);
  return AControl;
}

TZvEdit* NewEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ARow, TZvLabel* ALabel) {
  auto* e = Place(new TZvEdit(AOwner), AParent, AName, ARow, ALabel);
  // Emptied after Place has set the name, because in the VCL naming an edit can also put that name
  // into its text.
  e->SetText(u"");
  return e;
}

TZvDirectoryEdit* NewFolderEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ARow,
                                TZvLabel* ALabel) {
  auto* e = Place(new TZvDirectoryEdit(AOwner), AParent, AName, ARow, ALabel);
  e->SetText(u"");
  return e;
}

TZvComboBox* NewCombo(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ARow, TZvLabel* ALabel) {
  auto* c = Place(new TZvComboBox(AOwner), AParent, AName, ARow, ALabel);
  // The user can pick an entry but not type one, so ItemIndex alone describes the choice; loading
  // and saving rely on that.
  c->SetStyle(csDropDownList);
  return c;
}

// Spans both columns: 310 + 270 - 8 = 572 pixels wide, from 8 to 580. The caption is part of the
// control, so no separate label is needed.
TZvCheckBox* NewCheck(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                      int ARow, const char16_t* AHint = nullptr) {
  auto* c = Captioned(new TZvCheckBox(AOwner), AParent, AName, ACaption, AHint);
  c->SetBounds(kLabelLeft, RowTop(ARow), kControlLeft + kControlWidth - kLabelLeft, 17);
  return c;
}

// Clearing first keeps a repeated call from doubling the entries. The position in this list is the
// number stored in the settings, so a changed order in FillList would give saved settings another
// meaning.
void FillEncodings(TZvComboBox* ACombo) {
  ACombo->Items()->Clear();
  CFxHBDEncoding::FillList(*ACombo->Items());
}

}  // namespace

// Creates the controls without any settings in them. A label and its control are paired only by
// getting the same row number, and nothing detects two controls on one row, so an addition needs a
// row that is free on its page. The panels pnBottom and pnClient come from the base class and must
// exist by now.
TZvCustomHBPropertiesDialog::TZvCustomHBPropertiesDialog(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvCustomHBPropertiesDialog");
  SetCaption(u"Nastavení parametrů");
  SetClientSize(600, 480);
  SetShowHint(true);

  btnDefault = new TZvButton(this);
  btnDefault->SetName(u"btnDefault");
  btnDefault->SetParent(pnBottom);
  btnDefault->SetCaption(u"&Výchozí");
  btnDefault->SetBounds(5, 5, 75, 23);
  btnDefault->OnClick =
      TZvNotifyEvent::Bind<TZvCustomHBPropertiesDialog, &TZvCustomHBPropertiesDialog::btnDefaultClick>(this);

  pgcMain = new TZvPageControl(this);
  pgcMain->SetName(u"pgcMain");
  pgcMain->SetParent(pnClient);
  pgcMain->SetAlign(alClient);
  tabExport = NewPage(pgcMain, u"tabExport", u"&Platební příkazy");
  tabImport = NewPage(pgcMain, u"tabImport", u"&Bankovní výpisy");
  tabSignature = NewPage(pgcMain, u"tabSignature", u"&Podpis");
  TabGeneral = NewPage(pgcMain, u"TabGeneral", u"Ob&ecné");
  // A second page control nested in the signature page; FormCreate shows or hides its page
  // together with the outer one.
  pgcSignature = new TZvPageControl(this);
  pgcSignature->SetName(u"pgcSignature");
  pgcSignature->SetParent(tabSignature);
  pgcSignature->SetAlign(alClient);
  tabExportSignature = NewPage(pgcSignature, u"tabExportSignature", u"Platební příkazy");

  // The parent for the controls that follow; it is switched to the next page before each further
  // group, and row numbers start at 0 again there.
  TWinControl* p = tabExport;
  lblExportEncoding = NewLabel(this, p, u"lblExportEncoding", u"Kódování výst.souboru:", 0,
                               u"Kódování výstupního souboru:");
  cbExportEncoding = NewCombo(this, p, u"cbExportEncoding", 0, lblExportEncoding);
  lblExportPath = NewLabel(this, p, u"lblExportPath", u"Cesta pro ukládání vygenerovaného platebního příkazu:", 1);
  edExportPath = NewFolderEdit(this, p, u"edExportPath", 1, lblExportPath);
  lblRunAfterExport = NewLabel(this, p, u"lblRunAfterExport", u"Po exportu spustit:", 2);
  edRunAfterExport = NewEdit(this, p, u"edRunAfterExport", 2, lblRunAfterExport);
  lblFileNaming = NewLabel(this, p, u"lblFileNaming", u"Přípona souboru tuzemského příkazu:", 3);
  edOrderFileExt = NewEdit(this, p, u"edOrderFileExt", 3, lblFileNaming);
  Label1 = NewLabel(this, p, u"Label1", u"Krátké označení účtu:", 4);
  edShortAccountName = NewEdit(this, p, u"edShortAccountName", 4, Label1);
  Label3 = NewLabel(this, p, u"Label3", u"Přípona souboru zahraničního příkazu:", 5);
  edForeignOrderFileExt = NewEdit(this, p, u"edForeignOrderFileExt", 5, Label3);
  lblSEPAExt = NewLabel(this, p, u"lblSEPAExt", u"Přípona souboru příkazu SEPA:", 6);
  edSEPAExt = NewEdit(this, p, u"edSEPAExt", 6, lblSEPAExt);
  lblSEPAMode = NewLabel(this, p, u"lblSEPAMode", u"Režim SEPA:", 7);
  cbSEPAMode = NewCombo(this, p, u"cbSEPAMode", 7, lblSEPAMode);
  lblSEPAOrderEncoding =
      NewLabel(this, p, u"lblSEPAOrderEncoding", u"Kódování  SEPA XML:", 8, u"Kódování SEPA XML:");
  cbSEPAOrderEncoding = NewCombo(this, p, u"cbSEPAOrderEncoding", 8, lblSEPAOrderEncoding);
  chkRemoveDiacritics = NewCheck(this, p, u"chkRemoveDiacritics", u"Odstraňovat diakritiku v ISO XML souboru", 9);
  chkSubstCountryCodes = NewCheck(this, p, u"chkSubstCountryCodes",
                                  u"Nevyplněné kódy zemí nahrazovat kódem lokální země v ISO XML souboru", 10);
  lblConnectCustomerID = NewLabel(this, p, u"lblConnectCustomerID", u"ABC ID:", 11);
  edConnectCustomerID = NewEdit(this, p, u"edConnectCustomerID", 11, lblConnectCustomerID);
  lblSEPAOrderFormat = NewLabel(this, p, u"lblSEPAOrderFormat", u"Formát příkazu SEPA:", 12);
  cbSEPAOrderFormat = NewCombo(this, p, u"cbSEPAOrderFormat", 12, lblSEPAOrderFormat);

  p = tabImport;
  lblImportEncoding = NewLabel(this, p, u"lblImportEncoding", u"Kódování vst.souboru:", 0,
                               u"Kódování vstupního souboru:");
  cbImportEncoding = NewCombo(this, p, u"cbImportEncoding", 0, lblImportEncoding);
  lblImportPath = NewLabel(this, p, u"lblImportPath", u"Cesta k datům bankovního výpisu:", 1);
  edImportPath = NewFolderEdit(this, p, u"edImportPath", 1, lblImportPath);
  lblRunBeforeImport = NewLabel(this, p, u"lblRunBeforeImport", u"Před importem spustit:", 2);
  edRunBeforeImport = NewEdit(this, p, u"edRunBeforeImport", 2, lblRunBeforeImport);
  Label2 = NewLabel(this, p, u"Label2", u"Přípona souboru výpisu:", 3);
  edStatementFileExt = NewEdit(this, p, u"edStatementFileExt", 3, Label2);
  Label4 = NewLabel(this, p, u"Label4", u"Desetinný oddělovač:", 4);
  edNumberDelimiter = NewEdit(this, p, u"edNumberDelimiter", 4, Label4);
  lblDefaultImportFileName = NewLabel(this, p, u"lblDefaultImportFileName", u"Jméno defaultního souboru:", 5,
                                      u"Jméno souboru včetně přípony, ze kterého se přednostně provede import "
                                      u"bankovních výpisů.");
  edDefaultImportFileName = NewEdit(this, p, u"edDefaultImportFileName", 5, lblDefaultImportFileName);
  lblSEPAStatementMode = NewLabel(this, p, u"lblSEPAStatementMode", u"Režim SEPA:", 6);
  cbSEPAStatementMode = NewCombo(this, p, u"cbSEPAStatementMode", 6, lblSEPAStatementMode);
  lblSEPAStatementExt = NewLabel(this, p, u"lblSEPAStatementExt", u"Přípona souboru výpisu SEPA ISO XML:", 7);
  edSEPAStatementExt = NewEdit(this, p, u"edSEPAStatementExt", 7, lblSEPAStatementExt);
  lblStatementZipExt = NewLabel(this, p, u"lblStatementZipExt", u"Přípona archivu:", 8);
  edStatementZipExt = NewEdit(this, p, u"edStatementZipExt", 8, lblStatementZipExt);
  chkStatementZipped = NewCheck(this, p, u"chkStatementZipped", u"Výpis je distribuován jako ZIP archiv", 9);
  lblFileAfterProcess = NewLabel(this, p, u"lblFileAfterProcess", u"Soubor výpisu po zpracování:", 10,
                                 u"Akce po zpracování souboru výpisu");
  cbStatementFileAfterProcess = NewCombo(this, p, u"cbStatementFileAfterProcess", 10, lblFileAfterProcess);
  // Covers a choice made by the user; after loading, the folder edit is updated by direct calls.
  cbStatementFileAfterProcess->OnChange =
      TZvNotifyEvent::Bind<TZvCustomHBPropertiesDialog,
                           &TZvCustomHBPropertiesDialog::cbStatementFileAfterProcessChange>(this);
  lblStatementFileMoveToDirectory =
      NewLabel(this, p, u"lblStatementFileMoveToDirectory", u"Soubor výpisu přesunout do složky:", 11,
               u"Do jaké složky soubor výpisu přesunout");
  edStatementFileMoveToDirectory =
      NewFolderEdit(this, p, u"edStatementFileMoveToDirectory", 11, lblStatementFileMoveToDirectory);
  chkTrimZeros = NewCheck(this, p, u"chkTrimZeros", u"Ořezávat nuly zleva u variabilního symbolu", 12);
  chkUseBookDate = NewCheck(this, p, u"chkUseBookDate", u"Přebírat datum účtování", 13,
                            u"Pokud je zatrženo, tak na řádek bank.výpisu přebírat datum účtování. V opačném "
                            u"případě datum splatnosti.");
  chkRecogniseBankAccount =
      NewCheck(this, p, u"chkRecogniseBankAccount", u"Rozpoznávat číslo vlastního bankovního účtu", 14);

  p = TabGeneral;
  lblBank = NewLabel(this, p, u"lblBank", u"Banka", 0);
  cbBank = NewCombo(this, p, u"cbBank", 0, lblBank);
  lblVersion = NewLabel(this, p, u"lblVersion", u"Verze", 1);
  cbVersion = NewCombo(this, p, u"cbVersion", 1, lblVersion);
  lblForeignAccountPrefix = NewLabel(this, p, u"lblForeignAccountPrefix", u"Předčíslí pro zahraniční platby", 2);
  edForeignAccountPrefix = NewEdit(this, p, u"edForeignAccountPrefix", 2, lblForeignAccountPrefix);
  chkCreateForeignOrder = NewCheck(this, p, u"chkCreateForeignOrder",
                                   u"Vytvářet zahr. platební příkaz pro platby v tuzemsku v cizí měně", 3);
  chkStructuredBankStatement =
      NewCheck(this, p, u"chkStructuredBankStatement", u"Strukturovaný formát bankovního výpisu", 4);
  chkEnterBeneficiaryAccount =
      NewCheck(this, p, u"chkEnterBeneficiaryAccount", u"Zadat společný popis účtu příjemce", 5);
  chkUniCreditBussinesNet = NewCheck(this, p, u"chkUniCreditBussinesNet", u"Formát BusinessNet", 6);
  chkMT940SEPA = NewCheck(this, p, u"chkMT940SEPA", u"Formát výpisu MT940_SEPA", 7);

  pgcMain->SetActivePage(tabImport);
  // The destructor fires this handler, so the cleanup in FormDestroy runs while the members of
  // this class still exist.
  OnDestroy =
      TZvNotifyEvent::Bind<TZvCustomHBPropertiesDialog, &TZvCustomHBPropertiesDialog::FormDestroy>(this);
}

// The handler is cleared after its call, so a later test of OnDestroy finds nothing to run a
// second time.
TZvCustomHBPropertiesDialog::~TZvCustomHBPropertiesDialog() {
  if (OnDestroy) {
    OnDestroy(this);
    OnDestroy = nullptr;
  }
}

// FormCreate runs from here rather than from the constructor, where a virtual call could not yet
// reach an override in a derived dialog; the Supports... answers decide what is shown.
void TZvCustomHBPropertiesDialog::AfterCreate() { FormCreate(this); }

void TZvCustomHBPropertiesDialog::FormCreate(TObject*) {
  // Filled even if the combos are hidden below, because their ItemIndex is still loaded and saved.
  FillEncodings(cbExportEncoding);
  FillEncodings(cbImportEncoding);
  const bool encoding = SupportsEncoding();
  lblExportEncoding->SetVisible(encoding);
  cbExportEncoding->SetVisible(encoding);
  lblImportEncoding->SetVisible(encoding);
  cbImportEncoding->SetVisible(encoding);
  const bool defaultFile = SupportsDefaultImportFileName();
  lblDefaultImportFileName->SetVisible(defaultFile);
  edDefaultImportFileName->SetVisible(defaultFile);
  // The edit repeats its label's hint, so the long text is written only once.
  edDefaultImportFileName->SetHint(lblDefaultImportFileName->Hint());
  edDefaultImportFileName->SetShowHint(true);
  const bool signature = SupportsExportSignature();
  tabSignature->SetTabVisible(signature);
  tabExportSignature->SetTabVisible(signature);
  // Signing is supported by no driver of the module: no store is read.
  fCertSystemStores = nullptr;
  FillComboBox(cbStatementFileAfterProcess,
               {u"Ponechat v původní složce", u"Přesunout do vybrané složky", u"Smazat"}, -1);
}

void TZvCustomHBPropertiesDialog::FormDestroy(TObject* Sender) {
  fCertSystemStores = nullptr;
  TZvCustomModalDialog::FormDestroy(Sender);
}

// Position 1 is the second entry of the list filled in FormCreate: 0 keeps the file, 1 moves it, 2
// deletes it. No selection counts as not moving. Reordering that list would break this test and
// the stored values.
bool TZvCustomHBPropertiesDialog::MovesStatementFile() { return cbStatementFileAfterProcess->ItemIndex() == 1; }

void TZvCustomHBPropertiesDialog::UpdateMoveFolderEdit() {
  // The folder is made read-only, not emptied: switching to another action and back keeps the
  // text, and SavingProperties stores it whatever the action.
  edStatementFileMoveToDirectory->SetReadOnly(!MovesStatementFile());
}

void TZvCustomHBPropertiesDialog::cbStatementFileAfterProcessChange(TObject*) { UpdateMoveFolderEdit(); }

// Sets the folder edit once more after the base class's step, so its state matches the action
// selected by then.
void TZvCustomHBPropertiesDialog::AfterLoadingProperties() {
  TModalDialog::AfterLoadingProperties();
  UpdateMoveFolderEdit();
}

// AParams must not be null. A key that is absent gives the first list entry or an empty text, so
// the same method also serves btnDefaultClick.
void TZvCustomHBPropertiesDialog::LoadingProperties(TZvParameters* AParams) {
  TModalDialog::LoadingProperties(AParams);
  TZvParameters& p = *AParams;
  cbImportEncoding->SetItemIndex(HBDParamInt(p, HBDKey::ImportEncoding, 0));
  cbExportEncoding->SetItemIndex(HBDParamInt(p, HBDKey::ExportEncoding, 0));
  edDefaultImportFileName->SetText(HBDParamStr(p, HBDKey::DefaultImportFileName, u""));
  // Read with their defaults, not added to the list: a cancelled dialog
  // leaves the settings as they were.
  cbStatementFileAfterProcess->SetItemIndex(HBDParamInt(p, HBDKey::StatementFileAfterProcess, 0));
  edStatementFileMoveToDirectory->SetText(Trim(HBDParamStr(p, HBDKey::StatementFileMoveToDirectory, u"")));
  // Called directly because in the VCL setting ItemIndex from code does not fire OnChange.
  UpdateMoveFolderEdit();
}

// Values of hidden controls are written too, so an encoding loaded into a hidden combo goes back
// into the settings.
void TZvCustomHBPropertiesDialog::SavingProperties(TZvParameters* AParams) {
  TModalDialog::SavingProperties(AParams);
  TZvParameters& p = *AParams;
  // Stores the dialog's own answer, not a user's choice; the same goes for the other two
  // Support... keys below.
  HBDSetParamBool(p, HBDKey::SupportEncoding, SupportsEncoding());
  HBDSetParamInt(p, HBDKey::ImportEncoding, cbImportEncoding->ItemIndex());
  HBDSetParamInt(p, HBDKey::ExportEncoding, cbExportEncoding->ItemIndex());
  HBDSetParamBool(p, HBDKey::SupportDefaultImportFileName, SupportsDefaultImportFileName());
  // Outer spaces are dropped, so a name of spaces alone is stored as empty, in line with Validate,
  // which lets a blank name pass.
  HBDSetParamStr(p, HBDKey::DefaultImportFileName, Trim(edDefaultImportFileName->Text()));
  HBDSetParamBool(p, HBDKey::SupportExportSignature, SupportsExportSignature());
  HBDSetParamInt(p, HBDKey::StatementFileAfterProcess, cbStatementFileAfterProcess->ItemIndex());
  HBDSetParamStr(p, HBDKey::StatementFileMoveToDirectory, Trim(edStatementFileMoveToDirectory->Text()));
}

// Loads from a fresh list, so the reads fall back to their defaults: first entries and empty
// texts. Only the controls change; the real settings stay as they are until SavingProperties. The
// list dies with this method, so LoadingProperties must not keep the pointer.
void TZvCustomHBPropertiesDialog::btnDefaultClick(TObject*) {
  THBDParamsPtr empty = HBDNewParams();
  LoadingProperties(empty.get());
}

void TZvCustomHBPropertiesDialog::FocusOn(TZvTabSheet* APage, TWinControl* AControl) {
  // The page comes first, since a control on a page that is not showing cannot take the focus.
  // APage may be null, AControl may not.
  if (APage) pgcMain->SetActivePage(APage);
  if (AControl->CanFocus()) AControl->SetFocus();
  else SetActiveControl(AControl);
}

// Stops at the first problem and leaves the focus on the field concerned, so the user meets one
// message at a time; the base class's checks come first.
bool TZvCustomHBPropertiesDialog::Validate() {
  if (!TModalDialog::Validate()) return false;
  if (SupportsDefaultImportFileName()) {
    const UnicodeString name = edDefaultImportFileName->Text();
    // The question is asked last and only for a name without a dot: "vypis" asks, "vypis.sta" and
    // a blank name pass silently. Any answer but Yes counts as a refusal.
    if (!ZRLString::IsBlank(name) && name.find(u'.') == UnicodeString::npos &&
        MessageBox(u"Upozornění", SZvHBDDefaultFileWithoutExt, mdWarning, mdbYesNo) != mrYes) {
      FocusOn(tabImport, edDefaultImportFileName);
      return false;
    }
  }
  // The folder is required only while moving is selected; with the other actions a blank one is
  // accepted. Spaces alone count as blank, matching the Trim on saving.
  if (MovesStatementFile() && ZRLString::IsBlank(edStatementFileMoveToDirectory->Text())) {
    ShowMessage(u"Upozornění", SZvHBDStatementMoveFolderMissing, mdWarning);
    FocusOn(tabImport, edStatementFileMoveToDirectory);
    return false;
  }
  return true;
}
