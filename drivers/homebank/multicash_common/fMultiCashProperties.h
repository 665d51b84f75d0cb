// The MultiCash driver's settings dialog: the base dialog with the bank
// and its MultiCash version, the order and statement files, the SEPA
// settings and the bank-dependent options (shown only for the banks they
// serve).
#pragma once

#include "fHBPropertiesDialog.h"
#include "iHBD.h"
#include "uMultiCashConsts.h"

class TZvMultiCashPropertiesDialog : public TZvCustomHBPropertiesDialog {
 public:
  explicit TZvMultiCashPropertiesDialog(TComponent* AOwner);

  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;

  void FormCreate(TObject* Sender) override;
  void cbBankChange(TObject* Sender);
  // Runs the base confirmation only with a bank and a version chosen.
  void btnOKClick(TObject* Sender);

  // The selected item's ordinal; 0 when nothing is selected.
  TZvHBDBank GetBank();
  TZvMultiCashVersion GetVersion();
  void SetBank(TZvHBDBank ABank);
  void SetVersion(int AVersion);

  bool SupportsEncoding() override { return true; }
  bool SupportsDefaultImportFileName() override { return true; }

  // The banks cbBank offers (the module's banks unless set otherwise).
  void SetOfferedBanks(const TZvHBDBankArray& ABanks);

 private:
  void FillVersions(TZvHBDBank ABank);
  void UpdateBankControls();
  TZvHBDBank fBank = hbbNone;
};

// The visible mode's user-interface start: the archive and statement
// picking of the receive flows get the file selection dialog, with the
// driver's settings list and the files' dates as the second column.
void fMultiCashPropertiesInitialization();
void fMultiCashPropertiesFinalization();
