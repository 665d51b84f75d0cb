/*
 * Hangs a memory data set, owned by the form, on the inherited data source and locks the grid.
 */
#include "fMemorySelectionDialog.h"

#include "DB.h"
#include "uZvDBGrid.h"
#include "uZvMemoryData.h"

TZvMemorySelectionDialog::TZvMemorySelectionDialog(TComponent* AOwner) : TZvCustomSelectionDialog(AOwner) {
  SetName(u"ZvMemorySelectionDialog");
  dtMain = new TZvMemoryDataset(this);
  dtMain->SetName(u"dtMain");
  dsMain->SetDataSet(dtMain);
  grdList->SetReadOnly(true);
}
