/*
 * Lays out a small modal dialog in code: a memo fills the space above a strip with OK and Storno.
 * It checks nothing itself; the profiling window reads the memo's lines at each start and restores
 * the text when the dialog is cancelled.
 */
#include "fThreadsEdit.h"

#include "uZCLButton.h"
#include "uZCLMemo.h"
#include "uZCLPanel.h"

TfrmThreadsEditor::TfrmThreadsEditor(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmThreadsEditor");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetCaption(u"Threads");
  SetClientSize(234, 231);
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  pnBottom = new TZCLPanel(this);
  pnBottom->SetName(u"pnBottom");
  pnBottom->SetCaption(u"");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetParent(this);
  pnBottom->SetHeight(34);
  pnBottom->SetAlign(alBottom);
  pnButtons = new TZCLPanel(this);
  pnButtons->SetName(u"pnButtons");
  pnButtons->SetCaption(u"");
  pnButtons->SetBevelOuter(bvNone);
  pnButtons->SetParent(pnBottom);
  pnButtons->SetWidth(166);
  pnButtons->SetAlign(alRight);
  btnOK = new TZCLButton(this);
  btnOK->SetName(u"btnOK");
  btnOK->SetParent(pnButtons);
  btnOK->SetBounds(3, 4, 75, 25);
  btnOK->SetCaption(u"OK");
  // The modal result closes the dialog without a click handler, and the caller compares it with
  // mrOk.
  btnOK->SetModalResult(mrOk);
  btnOK->SetDefault(true);
  btnCancel = new TZCLButton(this);
  btnCancel->SetName(u"btnCancel");
  btnCancel->SetParent(pnButtons);
  btnCancel->SetBounds(84, 4, 75, 25);
  btnCancel->SetCaption(u"Storno");
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
  memThreads = new TZCLMemo(this);
  memThreads->SetName(u"memThreads");
  memThreads->SetParent(this);
  memThreads->SetAlign(alClient);
  // Until the user types a line, no thread ID is passed on.
  memThreads->Lines()->Clear();
  OnShow = TZvNotifyEvent::Bind<TfrmThreadsEditor, &TfrmThreadsEditor::FormShow>(this);
}

void TfrmThreadsEditor::FormShow(TObject*) {
  // SetFocus raises an error on a control that cannot take the focus, hence the test.
  if (memThreads->CanFocus()) memThreads->SetFocus();
}
