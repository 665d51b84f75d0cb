/*
 * Lets the user pick one entry of a list that the caller fills before showing the dialog; after OK
 * the caller reads the choice through SelectedObject.
 */
#include "fListBoxDialog.h"

#include "uZvButton.h"
#include "uZvListBox.h"
#include "uZvPanel.h"

TZvListBoxDialog::TZvListBoxDialog(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvListBoxDialog");
  SetCaption(u"ListBoxDialog");
  SetBorderStyle(bsSizeable);
  SetClientSize(260, 200);
  Constraints().MinWidth = 200;
  Constraints().MinHeight = 200;
  lbSetup = new TZvListBox(this);
  lbSetup->SetName(u"lbSetup");
  lbSetup->SetParent(pnClient);
  lbSetup->SetAlign(alClient);
  lbSetup->SetSorted(true);
  lbSetup->OnDblClick = TZvNotifyEvent::Bind<TZvListBoxDialog, &TZvListBoxDialog::lbSetupDblClick>(this);
  OnShow = TZvNotifyEvent::Bind<TZvListBoxDialog, &TZvListBoxDialog::FormShow>(this);
}

void TZvListBoxDialog::FormShow(TObject* Sender) {
  TZvCustomModalDialog::FormShow(Sender);
  // Keeps a selection the caller made; an empty list stays without one.
  if (lbSetup->ItemIndex() < 0 && lbSetup->Items()->Count() > 0) lbSetup->SetItemIndex(0);
  if (lbSetup->CanFocus()) lbSetup->SetFocus();
}

// Clicking the button takes the same path as a real OK.
void TZvListBoxDialog::lbSetupDblClick(TObject*) { btnOK->Click(); }

int TZvListBoxDialog::SelectedObject() const {
  const int i = lbSetup->ItemIndex();
  if (i < 0 || i >= lbSetup->Items()->Count()) return -1;
  // The object slot is read as a number and never dereferenced. -1 means no selection, so entries
  // should not use it.
  return static_cast<int>(reinterpret_cast<intptr_t>(lbSetup->Items()->Objects(i)));
}

bool TZvListBoxDialog::Validate() {
  const int i = lbSetup->ItemIndex();
  // Without a selected entry, as in an empty list, validation fails.
  return TModalDialog::Validate() && i >= 0 && i < lbSetup->Items()->Count();
}
