#include "iDBComboDialog.h"

#include "iOrderByDialog.h"

void ZvEditComboDialogSettings(const IRef<IZvContext>& AContext, TZvCustRollComboEdit* AEdit) {
  ZvCreateServiceAs<IZvEditComboDialog>(CLSID_ZvEditComboDialog)->Execute(AContext, AEdit);
}
