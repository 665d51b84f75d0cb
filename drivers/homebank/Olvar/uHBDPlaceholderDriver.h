// The driver behind the exports until the MultiCash driver takes its
// place: it answers as the MultiCash driver does (name, identifier, bank)
// and keeps the formats simple. An order becomes one semicolon-separated
// file per send; a statement is read from lines
// "yyyymmdd;C|D;amount;currency;variable symbol;account;description".
#pragma once

#include "uHBDDriver.h"

class TZvHBDPlaceholderDriver : public TZvHBDDriver {
 public:
  UnicodeString GetDriverName() override;
  TGUID GetDriverID() override;
  int32_t GetBankInfo() override;
  std::unique_ptr<TZvCustomHBPropertiesDialog> CreatePropertiesDialogForm() override { return nullptr; }

 protected:
  void ParseBankStatement(const UnicodeString& AContent, TZvHBDBankStatement& AStatement) override;
  void ExportPaymentOrder(TZvHBDPaymentOrder& AOrder) override;
};

// The driver unit: creates the module's one driver object, unless a
// concrete driver unit already did, and frees what it created.
void uHBDPlaceholderDriver_Initialize();
void uHBDPlaceholderDriver_Finalize();
