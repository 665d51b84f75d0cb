/*
 * Builds a pick-one-row dialog on top of the OK/Cancel form. Grid and navigator share one data
 * source, so moving in either moves the same current row; no data set is attached here. The base
 * constructor has to run first, because both controls are placed on its client panel.
 */
#include "fCustomSelectionDialog.h"

#include "DB.h"
#include "uZvButton.h"
#include "uZvDBGrid.h"
#include "uZvDBNavigator.h"
#include "uZvPanel.h"

TZvCustomSelectionDialog::TZvCustomSelectionDialog(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvCustomSelectionDialog");
  SetCaption(u"Výběr");
  SetClientSize(440, 255);
  dsMain = new TDataSource(this);
  dsMain->SetName(u"dsMain");
  grdList = new TZvDBGrid(this);
  grdList->SetName(u"grdList");
  grdList->SetParent(pnClient);
  grdList->SetAlign(alClient);
  // Without dgEditing and with dgRowSelect the grid marks whole rows and opens no cell editor,
  // which leaves the double-click free to confirm.
  grdList->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                     dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit});
  grdList->SetDataSource(dsMain);
  grdList->OnDblClick = TZvNotifyEvent::Bind<TZvCustomSelectionDialog, &TZvCustomSelectionDialog::grdListDblClick>(this);
  dbNavigator = new TZvDBNavigator(this);
  dbNavigator->SetName(u"dbNavigator");
  dbNavigator->SetParent(pnClient);
  dbNavigator->SetAlign(alBottom);
  dbNavigator->SetDataSource(dsMain);
  dbNavigator->SetZvDBGrid(grdList);
  dbNavigator->SetVisibleButtons(TZvButtonSet{zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbFind});
  dbNavigator->SetBtnCaptionType(zvnbtText);
  dbNavigator->SetBtnMoveCaptionType(zvnbtGlypth);
  dbNavigator->SetBtnWidth(50);
  dbNavigator->SetBtnMoveWidth(24);
  dbNavigator->SetReadOnly(false);
  dbNavigator->SetShowHint(true);
  // The list has the focus when the dialog opens: the arrows move through
  // the rows and Enter takes the row the user moved to.
  SetActiveControl(grdList);
}

void TZvCustomSelectionDialog::grdListDblClick(TObject*) {
  // Going through the button's Click keeps one path for confirming.
  if (btnOK->Enabled()) btnOK->Click();
}
