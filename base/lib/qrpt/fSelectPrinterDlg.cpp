#include "fSelectPrinterDlg.h"

#include <memory>

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "iShowWindowsACe.h"
#include "uFunc.h"
#include "uMixFunc.h"

namespace {

TPanel* SelectPanel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, TAlign AAlign, int AWidth,
                    int AHeight) {
  auto* p = new TPanel(AOwner);
  p->SetName(AName);
  p->SetParent(AParent);
  p->SetCaption(u"");
  p->SetBevelOuter(bvNone);
  p->SetBounds(0, 0, AWidth, AHeight);
  p->SetAlign(AAlign);
  return p;
}

TButton* SelectButton(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                      int ALeft, TModalResult AResult) {
  auto* b = new TButton(AOwner);
  b->SetName(AName);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetBounds(ALeft, 4, 75, 25);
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
  pnBottom = SelectPanel(this, this, u"pnBottom", alBottom, 399, 34);
  pnButtons = SelectPanel(this, pnBottom, u"pnButtons", alRight, 168, 34);
  btnOK = SelectButton(this, pnButtons, u"btnOK", u"OK", 6, mrOk);
  btnOK->SetDefault(true);
  btnCancel = SelectButton(this, pnButtons, u"btnCancel", u"Storno", 87, mrCancel);
  btnCancel->SetCancel(true);
  pnHelp = SelectPanel(this, pnBottom, u"pnHelp", alRight, 81, 34);
  btnHelp = SelectButton(this, pnHelp, u"btnHelp", u"Nápověda", 1, mrNone);
  pnInput = SelectPanel(this, this, u"pnInput", alClient, 399, 90);
  pnInput->SetBorderWidth(5);
  pnCaption = SelectPanel(this, pnInput, u"pnCaption", alTop, 389, 40);
  pnCaption->SetBorderWidth(3);
  lblCaption = new TLabel(this);
  lblCaption->SetName(u"lblCaption");
  lblCaption->SetParent(pnCaption);
  lblCaption->SetAlign(alClient);
  lblCaption->SetWordWrap(true);
  lblCaption->SetCaption(
      u"Nebyla nalezena výchozí tiskárna. Vyberte prosím ze seznamu tiskárnu pro tuto instanci Kvory.");
  cedPrinters = new TComboBox(this);
  cedPrinters->SetName(u"cedPrinters");
  cedPrinters->SetParent(pnInput);
  cedPrinters->SetStyle(csDropDownList);
  cedPrinters->SetBounds(8, 48, 361, 21);
}

void TZvSelectPrinterDialog::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

int ZvSelectPrinterDialog(const std::vector<UnicodeString>& APrinters, int AHelpContext) {
  std::unique_ptr<TZvSelectPrinterDialog> dialog(new TZvSelectPrinterDialog(nullptr));
  dialog->fHelpContext = AHelpContext;
  if (AHelpContext < 1) dialog->pnHelp->SetVisible(false);
  ZvFillStringArrayToStrings(APrinters, dialog->cedPrinters->Items(), nullptr);
  if (ZvShowModal(dialog.get(), dynamic_cast<TForm*>(Application()->MainForm())) != mrOk) return -1;
  return dialog->cedPrinters->ItemIndex();
}
