/*
 * Shows a print run's progress in a small dialog and lets the user cancel the run. WndProc picks
 * out WM_QR_PROGRESS and has ShowProgress read the percentage from the printer itself, not from
 * the message. The button passes its click to the same printer. SetQRPrinter has to come first,
 * because both paths do nothing while no printer is set.
 */
#include "QRPrgres.h"

#include "QRPrntr.h"
#include "uQRControls.h"
#include "uZCLButton.h"
#include "uZCLLabel.h"
#include "uZCLProgressBar.h"

TQRProgressForm::TQRProgressForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"Printing progress");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientSize(149, 97);
  SetParentFont(true);
  Info = ZvQRChild<TZCLLabel>(this, this, u"Info", ZvQRBounds(0, 44, 145, 13));
  Info->SetAutoSize(false);
  Info->SetAlignment(taCenter);
  Info->SetCaption(u"");
  CancelButton = ZvQRChild<TZCLButton>(this, this, u"CancelButton", ZvQRBounds(36, 60, 75, 25));
  CancelButton->SetCaption(u"Cancel");
  CancelButton->OnClick = [this](TObject* Sender) { CancelButtonClick(Sender); };
  Gauge = ZvQRChild<TZCLProgressBar>(this, this, u"Gauge", ZvQRBounds(16, 18, 114, 16));
}

void TQRProgressForm::CancelButtonClick(TObject*) {
  if (FQRPrinter) FQRPrinter->Cancel();
}

void TQRProgressForm::ShowProgress() {
  if (!FQRPrinter) return;
  const int progress = FQRPrinter->Progress();
  // Other values leave the window as it was: 0 and 45 are shown, 47 is not.
  if (progress % 5 != 0) return;
  Gauge->SetPosition(progress);
  Info->SetCaption(IntToStr(progress) + u"% " + u"Completed");
  // An export switches this off: its run must not see other messages.
  if (FQRPrinter->AllowProcessMessages) Application()->ProcessMessages();
}

void TQRProgressForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_QR_PROGRESS) {
    ShowProgress();
    return;
  }
  TForm::WndProc(Message);
}
