/*
 * Builds a modal form in code and steers how it closes. An OK click moves the focus to the button
 * first and sets mrOk if the focus really got there; that result leads to the close query, where
 * Validate can refuse, and then to the close handler, where a descendant's hook can still keep the
 * form on screen. Cancel carries its result on the button and skips Validate. A change of the help
 * context shows or hides Help and adjusts the button bar.
 */
#include "fModalDialog.h"

#include "StdCtrls.h"
#include "uCtlFunc.h"
#include "uZvButton.h"
#include "uZvPanel.h"

namespace {
// The size is the width of a right-aligned panel or the height of a bottom one; other alignments
// ignore it, as the client panel does with its 0.
TZvPanel* DialogPanel(TModalDialog* AForm, TWinControl* AParent, const char16_t* AName, TAlign AAlign, int ASize) {
  auto* p = new TZvPanel(AForm);
  p->SetName(AName);
  p->SetParent(AParent);
  p->SetCaption(u" ");
  if (AAlign == alRight) p->SetWidth(ASize);
  else if (AAlign == alBottom) p->SetHeight(ASize);
  p->SetAlign(AAlign);
  return p;
}

TZvButton* DialogButton(TModalDialog* AForm, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                        int ALeft) {
  auto* b = new TZvButton(AForm);
  b->SetName(AName);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetBounds(ALeft, 5, 75, 23);
  return b;
}
}  // namespace

TModalDialog::TModalDialog(TComponent* AOwner) : TZvCustomModalDialog(AOwner) {
  SetName(u"ModalDialog");
  SetCaption(u"ModalDialog");
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetKeyPreview(true);
  SetClientSize(320, 308);
  pnBottom = DialogPanel(this, this, u"pnBottom", alBottom, 33);
  pnBottom->SetBottomInModalDialog(true);
  pnButtons = DialogPanel(this, pnBottom, u"pnButtons", alRight, 243);
  // The buttons are 75 wide at 0, 81 and 162, which leaves gaps of 6 and, as the last one ends at
  // 237, a margin of 6 in the panel's 243.
  btnOK = DialogButton(this, pnButtons, u"btnOK", u"&OK", 0);
  btnOK->SetDefault(true);
  btnOK->OnClick = TZvNotifyEvent::Bind<TModalDialog, &TModalDialog::btnOKClick>(this);
  btnCancel = DialogButton(this, pnButtons, u"btnCancel", u"Storno", 81);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  btnHelp = DialogButton(this, pnButtons, u"btnHelp", u"Nápověda", 162);
  btnHelp->OnClick = TZvNotifyEvent::Bind<TModalDialog, &TModalDialog::btnHelpClick>(this);
  pnClient = DialogPanel(this, this, u"pnClient", alClient, 0);
  pnClient->SetBorderWidth(5);
  // The dialog's own fields come first in the tab order, its buttons after
  // them: the dialog opens on its first field, so what the user types at
  // once goes there and not onto the OK button.
  pnClient->SetTabOrder(0);
  OnClose = TCloseEvent::Bind<TModalDialog, &TModalDialog::FormClose>(this);
  OnKeyUp = TKeyEvent::Bind<TModalDialog, &TModalDialog::FormKeyUp>(this);
  OnCloseQuery = TCloseQueryEvent::Bind<TModalDialog, &TModalDialog::FormCloseQuery>(this);
  // SetHelpContext skips an unchanged value, so the field has to differ from -1 here for the next
  // call to hide Help and adjust the bar.
  fHelpContext = 0;
  SetHelpContext(-1);
}

void TModalDialog::SetHelpContext(int Value) {
  if (Value == fHelpContext) return;
  fHelpContext = Value;
  btnHelp->SetVisible(Value >= 0);
  ActualizeButtonsPanel();
}

void TModalDialog::ActualizeButtonsPanel() { pnBottom->BottomInModalDialogAdjust(); }

void TModalDialog::HideCancel() {
  btnCancel->SetVisible(false);
  ActualizeButtonsPanel();
}

void TModalDialog::ShowHelp() {
  if (fHelpContext >= 0) Application()->HelpCommand(HELP_CONTEXT, fHelpContext);
}

void TModalDialog::btnHelpClick(TObject*) { ShowHelp(); }

void TModalDialog::btnOKClick(TObject*) {
  // Moving the focus runs the edited control's exit checks; a control that
  // keeps the focus keeps the dialog open.
  SetActiveControl(btnOK);
  if (ActiveControl() == btnOK) SetModalResult(mrOk);
}

void TModalDialog::FormCloseQuery(TObject* Sender, bool& CanClose) {
  TZvCustomModalDialog::FormCloseQuery(Sender, CanClose);
  CanClose = true;
  // Validate runs for OK alone, so Cancel can leave a half-filled dialog.
  if (ModalResult() == mrOk && !Validate()) CanClose = false;
}

void TModalDialog::FormClose(TObject*, TCloseAction& Action) {
  bool keepOpen = false;
  if (ModalResult() == mrOk) DoCloseOK(keepOpen);
  else DoCloseCancel(keepOpen);
  // caNone cancels the close, so the form stays open.
  if (keepOpen) Action = caNone;
}

void TModalDialog::FormKeyUp(TObject*, uint16_t& Key, TShiftState Shift) {
  if (Key == VK_F1 && Shift == 0) {
    ShowHelp();
    Key = 0;
  }
}

bool TModalDialog::DoValidate() {
  try {
    return Validate();
  } catch (...) {
    return false;
  }
}

void TModalDialog::FillComboBox(TCustomComboBox* ACombo, const std::vector<UnicodeString>& AItems, int AItemIndex) {
  if (!ACombo) return;
  ZvFillComboBox(ACombo, AItems, false);
  ACombo->SetItemIndex(AItemIndex);
}
