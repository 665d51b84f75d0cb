/*
 * Reaches the grid search dialog through the service helpers of iOrderByDialog: the two execute
 * calls raise when it is missing, while Service answers nil so that a caller can turn to
 * TellUnavailable.
 */
#include "iGridFindDialog.h"

#include "iOrderByDialog.h"
#include "uFunc.h"

void CFxGridFindDialog::ExecuteDBGridFindDialog(const IRef<IZvContext>& AContext, TObject* AGrid,
                                                const UnicodeString& AAddFields) {
  ZvCreateServiceAs<IZvGridFindDialog>(CLSID_ZvGridFindDialog)->ExecuteDBGridFindDialog(AContext, AGrid, AAddFields);
}

void CFxGridFindDialog::ExecuteMultiGridFindDialog(TObject* AGrid) {
  ZvCreateServiceAs<IZvGridFindDialog>(CLSID_ZvGridFindDialog)->ExecuteMultiGridFindDialog(AGrid);
}

IRef<IZvGridFindDialog> CFxGridFindDialog::Service() {
  // Supports also gives nil when the object lacks this interface.
  return Supports<IZvGridFindDialog>(ZvOfferedServiceObject(CLSID_ZvGridFindDialog));
}

void CFxGridFindDialog::TellUnavailable(TForm* AParentForm) {
  ZvShowMessage(u"Informační sdělení", u"Hledání v seznamu zde není k dispozici.", mdInformation, AParentForm);
}
