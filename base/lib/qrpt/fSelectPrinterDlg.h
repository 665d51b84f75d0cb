// The dialog that asks for a printer when the system has no usable
// default: "Výběr tiskárny" with the printers in a drop-down list.
#pragma once

#include <vector>

#include "Forms.h"

class TPanel;
class TButton;
class TLabel;
class TComboBox;

class TZvSelectPrinterDialog : public TForm {
 public:
  explicit TZvSelectPrinterDialog(TComponent* AOwner);
  TPanel* pnBottom;
  TPanel* pnButtons;
  TButton* btnOK;
  TButton* btnCancel;
  TPanel* pnHelp;
  TButton* btnHelp;
  TPanel* pnInput;
  TPanel* pnCaption;
  TLabel* lblCaption;
  TComboBox* cedPrinters;
  int fHelpContext = 0;

 protected:
  // The framework's modal-form window parameters.
  void CreateParams(TCreateParams& AParams) override;
};

// The index chosen among APrinters after OK (-1 when none was chosen), -1
// after any other close; the help panel shows only for a help context of
// 1 or more.
int ZvSelectPrinterDialog(const std::vector<UnicodeString>& APrinters, int AHelpContext);
