// The small stay-on-top window a print or export run shows: how far the
// run has got, and a button that cancels it. The run's printer posts its
// progress to the form (the form is the printer's client).
#pragma once

#include "Forms.h"

class TQRPrinter;
class TZCLLabel;
class TZCLButton;
class TZCLProgressBar;

class TQRProgressForm : public TForm {
 public:
  explicit TQRProgressForm(TComponent* AOwner);
  TZCLLabel* Info = nullptr;
  TZCLButton* CancelButton = nullptr;
  TZCLProgressBar* Gauge = nullptr;
  // Not owned.
  TQRPrinter* QRPrinter() const { return FQRPrinter; }
  void SetQRPrinter(TQRPrinter* AValue) { FQRPrinter = AValue; }
  void CancelButtonClick(TObject* Sender);
  void WndProc(TMessage& Message) override;

 private:
  // Takes the printer's progress when it is a multiple of five.
  void ShowProgress();
  TQRPrinter* FQRPrinter = nullptr;
};
