/*
 * Builds a modal printer-choice form entirely in code and returns the chosen position. The
 * constructor creates nested panels, with the button row at the bottom and the prompt and list
 * filling the rest. ZvSelectPrinterDialog then fills the list, shows the form and reads the
 * selection back while the form still exists.
 */
#include "fSelectPrinterDlg.h"

#include <memory>

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "iShowWindowsACe.h"
#include "uFunc.h"
#include "uMixFunc.h"
#include "uQRControls.h"

namespace {

TPanel* SelectPanel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, TAlign AAlign, const TRect& R) {
  auto* p = ZvQRChild<TPanel>(AOwner, AParent, AName, R);
  p->SetCaption(u"");
  p->SetBevelOuter(bvNone);
  p->SetAlign(AAlign);
  return p;
}

TButton* SelectButton(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                      int ALeft, TModalResult AResult) {
  auto* b = ZvQRChild<TButton>(AOwner, AParent, AName, ZvQRBounds(ALeft, 4, 75, 25));
  b->SetCaption(ACaption);
  b->SetModalResult(AResult);
  return b;
}

}  // namespace

TZvSelectPrinterDialog::TZvSelectPrinterDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZvSelectPrinterDialog");
  SetCaption(u"Výběr tiskárny");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(399, 124);
  pnBottom = SelectPanel(this, this, u"pnBottom", alBottom, ZvQRBounds(0, 0, 399, 34));
  pnButtons = SelectPanel(this, pnBottom, u"pnButtons", alRight, ZvQRBounds(0, 0, 168, 34));
  btnOK = SelectButton(this, pnButtons, u"btnOK", u"OK", 6, mrOk);
  btnOK->SetDefault(true);
  btnCancel = SelectButton(this, pnButtons, u"btnCancel", u"Storno", 87, mrCancel);
  btnCancel->SetCancel(true);
  pnHelp = SelectPanel(this, pnBottom, u"pnHelp", alRight, ZvQRBounds(0, 0, 81, 34));
  // With mrNone a click sets no modal result, so asking for help leaves the dialog open.
  btnHelp = SelectButton(this, pnHelp, u"btnHelp", u"Nápověda", 1, mrNone);
  pnInput = SelectPanel(this, this, u"pnInput", alClient, ZvQRBounds(0, 0, 399, 90));
  pnInput->SetBorderWidth(5);
  pnCaption = SelectPanel(this, pnInput, u"pnCaption", alTop, ZvQRBounds(0, 0, 389, 40));
  pnCaption->SetBorderWidth(3);
  lblCaption = ZvQRChild<TLabel>(this, pnCaption, u"lblCaption", ZvQRBounds(3, 3, 383, 34));
  lblCaption->SetAlign(alClient);
  lblCaption->SetWordWrap(true);
  lblCaption->SetCaption(
      u"Nebyla nalezena výchozí tiskárna. Vyberte prosím ze seznamu tiskárnu pro tuto instanci Kvory.");
  cedPrinters = ZvQRChild<TComboBox>(this, pnInput, u"cedPrinters", ZvQRBounds(8, 48, 361, 21));
  // This style allows no typed text, so the result can only be an entry of the list or no
  // selection.
  cedPrinters->SetStyle(csDropDownList);
}

// The inherited parameters must be filled in first, because the modal settings are applied on top
// of them.
void TZvSelectPrinterDialog::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

int ZvSelectPrinterDialog(const std::vector<UnicodeString>& APrinters, int AHelpContext) {
  // The form gets no owner, so the unique_ptr is what frees it, on each return path and on an
  // exception.
  std::unique_ptr<TZvSelectPrinterDialog> dialog(new TZvSelectPrinterDialog(nullptr));
  dialog->fHelpContext = AHelpContext;
  if (AHelpContext < 1) dialog->pnHelp->SetVisible(false);
  ZvFillStringArrayToStrings(APrinters, dialog->cedPrinters->Items(), nullptr);
  // The cast gives null when the main form is missing or is not a TForm.
  if (ZvShowModal(dialog.get(), dynamic_cast<TForm*>(Application()->MainForm())) != mrOk) return -1;
  return dialog->cedPrinters->ItemIndex();
}
