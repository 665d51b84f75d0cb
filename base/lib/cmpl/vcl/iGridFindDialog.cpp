#include "iGridFindDialog.h"

#include "iOrderByDialog.h"

void CFxGridFindDialog::ExecuteDBGridFindDialog(const IRef<IZvContext>& AContext, TObject* AGrid,
                                                const UnicodeString& AAddFields) {
  ZvCreateServiceAs<IZvGridFindDialog>(CLSID_ZvGridFindDialog)->ExecuteDBGridFindDialog(AContext, AGrid, AAddFields);
}

void CFxGridFindDialog::ExecuteMultiGridFindDialog(TObject* AGrid) {
  ZvCreateServiceAs<IZvGridFindDialog>(CLSID_ZvGridFindDialog)->ExecuteMultiGridFindDialog(AGrid);
}
