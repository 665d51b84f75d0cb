/*
 * Runs the MultiCash settings dialog and plugs the file selection dialog into the receive flows.
 * Banks and versions travel as ordinals stored in the combo items' object slots, so the selection
 * survives a refill and does not depend on list position. Choosing a bank, by hand or while
 * loading, goes through SetBank, which refills the versions, picks the default one, shows the
 * options of that bank and remembers it in fBank. Loading therefore sets the bank before the
 * values SetBank overwrites. Saving writes the controls back under the same keys, and OK passes to
 * the base dialog only once a bank and a version are chosen.
 */
#include "fMultiCashProperties.h"

#include "StdCtrls.h"
#include "fFileSelectionDialog.h"
#include "uHBDBanks.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uParams.h"
#include "uSEPADriverServices.h"
#include "uSEPAStatementImport.h"
#include "uMultiCashDriver.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvDirectoryEdit.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPageControl.h"

namespace {

// The number itself is stored as the pointer value, widened to pointer size first. It points at no
// object, so it must never be dereferenced or freed; CarriedBy turns it back into the number.
TObject* Carried(int AOrdinal) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(AOrdinal)); }
int CarriedBy(TZvComboBox* ACombo, int AIndex) {
  return static_cast<int>(reinterpret_cast<intptr_t>(ACombo->Items()->Objects(AIndex)));
}
// Answers 0 both for no selection and for an item carrying ordinal 0, so callers cannot tell the
// two apart.
int SelectedOrdinal(TZvComboBox* ACombo) {
  const int i = ACombo->ItemIndex();
  return i < 0 || i >= ACombo->Items()->Count() ? 0 : CarriedBy(ACombo, i);
}
// Looks the item up by its ordinal, not its position: with items carrying 2 and 5, asking for 5
// selects index 1. An ordinal that no item carries clears the selection.
void SelectCarried(TZvComboBox* ACombo, int AOrdinal) {
  for (int i = 0; i < ACombo->Items()->Count(); ++i)
    if (CarriedBy(ACombo, i) == AOrdinal) {
      ACombo->SetItemIndex(i);
      return;
    }
  ACombo->SetItemIndex(-1);
}

bool IsOneOf(TZvHBDBank ABank, std::initializer_list<TZvHBDBank> ABanks) {
  for (TZvHBDBank b : ABanks)
    if (b == ABank) return true;
  return false;
}

// What the dialog shows for a missing key.
UnicodeString Default(const char16_t* AKey) {
  // A key the table does not know, or one without a dialog default, gives an empty text.
  const TZvHBDKeyInfo* info = CFxHBDSettingKeys::Find(AKey);
  return info && info->DialogDefault ? UnicodeString(info->DialogDefault) : UnicodeString();
}
UnicodeString Str(TZvParameters& P, const char16_t* AKey) { return HBDParamStr(P, AKey, Default(AKey)); }
// The default counts as true only when the table holds exactly "A"; an empty or missing default
// means unchecked.
bool Bool(TZvParameters& P, const char16_t* AKey) { return HBDParamBool(P, AKey, Default(AKey) == u"A"); }
// A default that is empty or not a number falls back to 0, so a missing key without a default
// selects the first item of an index-based combo.
int Int(TZvParameters& P, const char16_t* AKey) { return HBDParamInt(P, AKey, StrToIntDef(Default(AKey), 0)); }

}  // namespace

TZvMultiCashPropertiesDialog::TZvMultiCashPropertiesDialog(TComponent* AOwner)
    : TZvCustomHBPropertiesDialog(AOwner) {
  SetName(u"ZvMultiCashPropertiesDialog");
  cbBank->OnChange =
      TZvNotifyEvent::Bind<TZvMultiCashPropertiesDialog, &TZvMultiCashPropertiesDialog::cbBankChange>(this);
  // The click is bound to this class's handler, which checks the bank and version and then calls
  // the base handler itself.
  btnOK->OnClick =
      TZvNotifyEvent::Bind<TZvMultiCashPropertiesDialog, &TZvMultiCashPropertiesDialog::btnOKClick>(this);
}

void TZvMultiCashPropertiesDialog::FormCreate(TObject* Sender) {
  TZvCustomHBPropertiesDialog::FormCreate(Sender);
  SetCaption(Format(u"%s - nastavení parametrů", {UnicodeString(u"MultiCash")}));
  // Comes before UpdateBankControls, which reads the bank from the combo filled here.
  SetOfferedBanks(CFxHBDBanks::ModuleBanks());
  UpdateBankControls();
  // The settings store the item index of this combo, as they do for the SEPA statement mode, order
  // encoding and order format. The order of the texts is thus part of the stored format: inserting
  // one in the middle would change the meaning of settings already saved.
  FillComboBox(cbSEPAMode,
               {u"Nepoužívat SEPA ISO XML", u"Používat pouze SEPA ISO XML",
                u"SEPA ISO XML pouze pro příkazy do oblasti SEPA", u"SEPA ISO XML pro všechny zahraniční příkazy"},
               -1);
  FillComboBox(cbSEPAStatementMode,
               {u"Nepoužívat výpis SEPA ISO XML", u"Používat pouze výpis SEPA ISO XML", u"Používat oba formáty naráz"},
               -1);
  // Copies the encodings cbImportEncoding holds at this moment, so equal indexes name equal
  // encodings in both combos. A later change to that list does not reach this one.
  cbSEPAOrderEncoding->Items()->Clear();
  for (int i = 0; i < cbImportEncoding->Items()->Count(); ++i)
    cbSEPAOrderEncoding->Items()->Add(cbImportEncoding->Items()->Get(i));
  FillComboBox(cbSEPAOrderFormat, {u"pain.001.001.02", u"pain.001.001.03", u"pain.001.001.09"}, -1);
}

void TZvMultiCashPropertiesDialog::SetOfferedBanks(const TZvHBDBankArray& ABanks) {
  // The ordinal is remembered because clearing the list loses the selection and the same bank may
  // come back at another index.
  const int keep = SelectedOrdinal(cbBank);
  cbBank->Items()->Clear();
  // In ordinal order, whatever order the list has.
  for (int b = 0; b < HBDBankCount; ++b)
    for (TZvHBDBank offered : ABanks)
      if (offered == b) {
        // Each bank is added once even if the list repeats it, as the break ends the inner search:
        // offered ordinals 5, 2, 5 give the items 2, 5.
        cbBank->Items()->AddObject(CFxHBDBanks::Name(offered), Carried(b));
        break;
      }
  // If the bank selected before is no longer offered, nothing stays selected.
  SelectCarried(cbBank, keep);
}

TZvHBDBank TZvMultiCashPropertiesDialog::GetBank() { return static_cast<TZvHBDBank>(SelectedOrdinal(cbBank)); }

TZvMultiCashVersion TZvMultiCashPropertiesDialog::GetVersion() {
  return static_cast<TZvMultiCashVersion>(SelectedOrdinal(cbVersion));
}

// Leaves no version selected; SetBank calls SetVersion right after to choose one.
void TZvMultiCashPropertiesDialog::FillVersions(TZvHBDBank ABank) {
  cbVersion->Items()->Clear();
  // Items are skipped for versions the bank does not allow, so an index here is not a version
  // number. The ordinal carried by the item is what GetVersion reads.
  for (int v = 0; v < MultiCashVersionCount; ++v)
    if (CFxMultiCashConsts::IsVersionAllowed(ABank, static_cast<TZvMultiCashVersion>(v)))
      cbVersion->Items()->AddObject(CFxMultiCashConsts::VersionText(static_cast<TZvMultiCashVersion>(v)), Carried(v));
}

// Judges the version against the bank selected in cbBank, so the bank must be set first. The range
// is tested before the cast, as the number may come straight from the stored settings; a refused
// one becomes mcvNone.
void TZvMultiCashPropertiesDialog::SetVersion(int AVersion) {
  const TZvHBDBank bank = GetBank();
  if (AVersion >= 0 && AVersion <= 7 &&
      CFxMultiCashConsts::IsVersionAllowed(bank, static_cast<TZvMultiCashVersion>(AVersion)))
    SelectCarried(cbVersion, AVersion);
  else
    SelectCarried(cbVersion, mcvNone);
}

void TZvMultiCashPropertiesDialog::UpdateBankControls() {
  const TZvHBDBank bank = GetBank();
  const bool uniCredit = IsOneOf(bank, {hbbUniCredit_CZ, hbbUniCredit_SK});
  chkStructuredBankStatement->SetVisible(uniCredit);
  chkUniCreditBussinesNet->SetVisible(uniCredit);
  // SavingProperties stores the checkbox whether it is visible or not, so an option of another
  // bank is unchecked when it is hidden.
  if (!uniCredit) chkUniCreditBussinesNet->SetChecked(false);
  const bool tatra = bank == hbbTatra_SK;
  chkMT940SEPA->SetVisible(tatra);
  if (!tatra) chkMT940SEPA->SetChecked(false);
  const bool hsbc = bank == hbbHSBC_CZ;
  lblConnectCustomerID->SetVisible(hsbc);
  edConnectCustomerID->SetVisible(hsbc);
}

void TZvMultiCashPropertiesDialog::SetBank(TZvHBDBank ABank) {
  // The order matters: SetVersion reads the bank from this combo and can select only a version
  // that FillVersions has already listed.
  SelectCarried(cbBank, ABank);
  FillVersions(ABank);
  SetVersion(CFxMultiCashConsts::DefaultVersion(ABank));
  UpdateBankControls();
  // Archive settings change only on a real change of bank, so choosing the same bank again keeps
  // what the user typed. Moving from hbbTatra_SK to another bank turns C53 into ZIP; moving
  // between two other banks touches neither control.
  if (ABank != fBank) {
    // The Tatra bank sends its statements in its own archive kind.
    if (ABank == hbbTatra_SK) {
      chkStatementZipped->SetChecked(true);
      edStatementZipExt->SetText(u"C53");
    } else if (fBank == hbbTatra_SK) {
      chkStatementZipped->SetChecked(true);
      edStatementZipExt->SetText(u"ZIP");
    }
  }
  // Read back from the combo rather than taken from ABank: a bank that is not offered could not be
  // selected, and is not remembered as the current one.
  fBank = GetBank();
}

void TZvMultiCashPropertiesDialog::cbBankChange(TObject*) {
  if (cbBank->ItemIndex() < 0) return;
  const TZvHBDBank bank = GetBank();
  const bool csob = IsOneOf(bank, {hbbCSOB_CZ, hbbCSOB_SK});
  lblForeignAccountPrefix->SetVisible(csob);
  edForeignAccountPrefix->SetVisible(csob);
  SetBank(bank);
  // Only a change made in the combo proposes the bank's order format. Loading calls SetBank
  // directly and then shows the stored format.
  cbSEPAOrderFormat->SetItemIndex(CFxSEPADriverServices::GetSEPAOrderFormat(bank));
}

void TZvMultiCashPropertiesDialog::btnOKClick(TObject* Sender) {
  // The bank is checked before the version, since the versions offered depend on it. Each failed
  // check returns before the base handler, so the dialog is not confirmed and the focus goes to
  // the control to fill in.
  if (GetBank() == hbbNone) {
    MessageBox(u"Chyba", u"Nebyla vybrána banka.", mdError);
    FocusOn(TabGeneral, cbBank);
    return;
  }
  if (GetVersion() == mcvNone) {
    MessageBox(u"Chyba", u"Nebyla vybrána verze.", mdError);
    FocusOn(TabGeneral, cbVersion);
    return;
  }
  TZvCustomHBPropertiesDialog::btnOKClick(Sender);
}

void TZvMultiCashPropertiesDialog::LoadingProperties(TZvParameters* AParams) {
  TZvCustomHBPropertiesDialog::LoadingProperties(AParams);
  TZvParameters& p = *AParams;
  edExportPath->SetText(Str(p, HBDKey::ExportPath));
  edImportPath->SetText(Str(p, HBDKey::ImportPath));
  edRunAfterExport->SetText(Str(p, HBDKey::RunAfterExport));
  edRunBeforeImport->SetText(Str(p, HBDKey::RunBeforeImport));
  chkTrimZeros->SetChecked(Bool(p, HBDKey::TrimZeros));
  edShortAccountName->SetText(Str(p, HBDKey::ShortAccountName));
  edOrderFileExt->SetText(Str(p, HBDKey::ExportFileExt));
  edForeignOrderFileExt->SetText(Str(p, HBDKey::ForeignExportFileExt));
  edStatementFileExt->SetText(Str(p, HBDKey::ImportFileExt));
  chkCreateForeignOrder->SetChecked(Bool(p, HBDKey::CreateForeignOrder));
  // A stored number that names no valid bank is loaded as hbbNone, which the OK button then
  // refuses.
  SetBank(static_cast<TZvHBDBank>(CFxHBDBanks::IsValid(Int(p, HBDKey::Bank)) ? Int(p, HBDKey::Bank) : hbbNone));
  // Must follow SetBank, which selects the bank's default version and would overwrite the stored
  // one. A stored version the bank does not allow ends as mcvNone.
  SetVersion(Int(p, HBDKey::Version));
  edForeignAccountPrefix->SetText(Str(p, HBDKey::ForeignAccountPrefix));
  chkUseBookDate->SetChecked(Bool(p, HBDKey::UseBookDate));
  chkRecogniseBankAccount->SetChecked(Bool(p, HBDKey::RecogniseOwnBankAccount));
  chkStructuredBankStatement->SetChecked(Bool(p, HBDKey::StructuredBankStatement));
  chkEnterBeneficiaryAccount->SetChecked(Bool(p, HBDKey::EnterBeneficiaryAccount));
  edNumberDelimiter->SetText(Str(p, HBDKey::NumberDelimiter));
  chkUniCreditBussinesNet->SetChecked(Bool(p, HBDKey::UniCreditBusinessNet));
  chkMT940SEPA->SetChecked(Bool(p, HBDKey::MT940SEPA));
  edSEPAExt->SetText(Str(p, HBDKey::SEPAExportFileExt));
  edSEPAStatementExt->SetText(Str(p, HBDKey::SEPAImportFileExt));
  cbSEPAMode->SetItemIndex(Int(p, HBDKey::SEPAOrderMode));
  cbSEPAStatementMode->SetItemIndex(Int(p, HBDKey::SEPAStatementMode));
  cbSEPAOrderEncoding->SetItemIndex(Int(p, HBDKey::SEPAOrderEncoding));
  // After the bank: the stored archive settings win over the bank's rule.
  edStatementZipExt->SetText(Str(p, HBDKey::StatementZipExt));
  chkStatementZipped->SetChecked(Bool(p, HBDKey::StatementZipped));
  chkRemoveDiacritics->SetChecked(Bool(p, HBDKey::RemoveDiacritics));
  chkSubstCountryCodes->SetChecked(Bool(p, HBDKey::SubstCountryCodes));
  edConnectCustomerID->SetText(Str(p, HBDKey::ConnectCustomerID));
  // Read last among the stored values; like the other SEPA combos it is a plain item index, not a
  // carried ordinal.
  cbSEPAOrderFormat->SetItemIndex(Int(p, HBDKey::SEPAOrderFormat));
}

void TZvMultiCashPropertiesDialog::SavingProperties(TZvParameters* AParams) {
  TZvCustomHBPropertiesDialog::SavingProperties(AParams);
  TZvParameters& p = *AParams;
  HBDSetParamStr(p, HBDKey::ExportPath, edExportPath->Text());
  HBDSetParamStr(p, HBDKey::ImportPath, edImportPath->Text());
  HBDSetParamStr(p, HBDKey::RunAfterExport, edRunAfterExport->Text());
  HBDSetParamStr(p, HBDKey::RunBeforeImport, edRunBeforeImport->Text());
  HBDSetParamBool(p, HBDKey::TrimZeros, chkTrimZeros->Checked());
  HBDSetParamStr(p, HBDKey::ShortAccountName, edShortAccountName->Text());
  HBDSetParamStr(p, HBDKey::ExportFileExt, edOrderFileExt->Text());
  HBDSetParamStr(p, HBDKey::ForeignExportFileExt, edForeignOrderFileExt->Text());
  HBDSetParamStr(p, HBDKey::ImportFileExt, edStatementFileExt->Text());
  HBDSetParamBool(p, HBDKey::CreateForeignOrder, chkCreateForeignOrder->Checked());
  // Bank and version are saved as ordinals, because their item positions shift with the banks
  // offered and the versions allowed.
  HBDSetParamInt(p, HBDKey::Bank, GetBank());
  HBDSetParamInt(p, HBDKey::Version, GetVersion());
  HBDSetParamStr(p, HBDKey::ForeignAccountPrefix, edForeignAccountPrefix->Text());
  HBDSetParamBool(p, HBDKey::UseBookDate, chkUseBookDate->Checked());
  HBDSetParamBool(p, HBDKey::RecogniseOwnBankAccount, chkRecogniseBankAccount->Checked());
  HBDSetParamBool(p, HBDKey::StructuredBankStatement, chkStructuredBankStatement->Checked());
  HBDSetParamBool(p, HBDKey::EnterBeneficiaryAccount, chkEnterBeneficiaryAccount->Checked());
  HBDSetParamStr(p, HBDKey::NumberDelimiter, edNumberDelimiter->Text());
  HBDSetParamBool(p, HBDKey::UniCreditBusinessNet, chkUniCreditBussinesNet->Checked());
  HBDSetParamBool(p, HBDKey::MT940SEPA, chkMT940SEPA->Checked());
  // The dialog has one edit for each direction, so the SEPA paths are written as copies of the
  // ordinary ones. Loading reads only ExportPath and ImportPath, and a differing SEPA path is
  // replaced on the next save.
  HBDSetParamStr(p, HBDKey::SEPAExportPath, edExportPath->Text());
  HBDSetParamStr(p, HBDKey::SEPAImportPath, edImportPath->Text());
  HBDSetParamStr(p, HBDKey::SEPAExportFileExt, edSEPAExt->Text());
  HBDSetParamStr(p, HBDKey::SEPAImportFileExt, edSEPAStatementExt->Text());
  HBDSetParamInt(p, HBDKey::SEPAOrderMode, cbSEPAMode->ItemIndex());
  HBDSetParamInt(p, HBDKey::SEPAStatementMode, cbSEPAStatementMode->ItemIndex());
  HBDSetParamInt(p, HBDKey::SEPAOrderEncoding, cbSEPAOrderEncoding->ItemIndex());
  HBDSetParamStr(p, HBDKey::StatementZipExt, edStatementZipExt->Text());
  HBDSetParamBool(p, HBDKey::StatementZipped, chkStatementZipped->Checked());
  HBDSetParamBool(p, HBDKey::RemoveDiacritics, chkRemoveDiacritics->Checked());
  HBDSetParamBool(p, HBDKey::SubstCountryCodes, chkSubstCountryCodes->Checked());
  // The identifier serves one bank only; a hidden edit keeps no value.
  if (GetBank() != hbbHSBC_CZ) edConnectCustomerID->SetText(u"");
  HBDSetParamStr(p, HBDKey::ConnectCustomerID, edConnectCustomerID->Text());
  HBDSetParamInt(p, HBDKey::SEPAOrderFormat, cbSEPAOrderFormat->ItemIndex());
}

namespace {

// The describing routine of the running pick: the dialog takes a plain
// function, the flows hand over their own routine.
thread_local const TZvHBDDriver::TFileDescription* gDescribe = nullptr;

UnicodeString DescribeListedFile(const UnicodeString& AFileName, const TZCLFileInfo&) {
  // Tests both the pointer and the routine it points to: outside a pick, or with an empty routine,
  // the description is an empty text.
  return gDescribe && *gDescribe ? (*gDescribe)(AFileName) : UnicodeString();
}

UnicodeString PickWithDialog(const UnicodeString& ACaption, const UnicodeString& AFolder, const UnicodeString& AMask,
                             const TZvHBDDriver::TFileDescription& ADescribe, TZvParameters* ASettings) {
  // The previous routine is put back on both ways out, so a pick started inside another one on the
  // same thread leaves the outer routine in force. The pointer refers to the caller's object and
  // must not outlive this call.
  const TZvHBDDriver::TFileDescription* before = gDescribe;
  gDescribe = &ADescribe;
  try {
    // An empty routine is passed on as a null function, so DescribeListedFile is handed over only
    // when there is something to call.
    UnicodeString r = ZvGetFileFromDirectory(nullptr, ACaption, AFolder, AMask,
                                             ADescribe ? &DescribeListedFile : nullptr, u"", ASettings);
    gDescribe = before;
    return r;
  } catch (...) {
    gDescribe = before;
    throw;
  }
}

}  // namespace

// The driver's dialog lives with the dialog's unit: the driver's own units
// stay free of the form headers.
std::unique_ptr<TZvHBDPropertiesDialogSeam> TZvMultiCashDriver::CreatePropertiesDialogForm() {
  // The dialog is created without an owner component; the returned pointer alone holds it and the
  // caller decides how long it lives.
  return std::unique_ptr<TZvHBDPropertiesDialogSeam>(
      TZvCustomModalDialog::Create<TZvMultiCashPropertiesDialog>(nullptr));
}

// Both the driver and the SEPA import keep a picker of their own. A slot added here has to be
// cleared in the finalization too, or it would go on pointing at PickWithDialog.
void fMultiCashPropertiesInitialization() {
  TZvHBDDriver::SetFilePicker(&PickWithDialog);
  CFxSEPAStatementImport::SetFilePicker(&PickWithDialog);
}

void fMultiCashPropertiesFinalization() {
  TZvHBDDriver::SetFilePicker(nullptr);
  CFxSEPAStatementImport::SetFilePicker(nullptr);
}
