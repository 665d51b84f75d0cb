/*
 * Opens the edit's display settings dialog through the shared service helpers: running it raises
 * when it is unavailable, while the offered form answers nil instead.
 */
#include "iDBComboDialog.h"

#include "Forms.h"
#include "iOrderByDialog.h"
#include "uFunc.h"
#include "uZvCustRollComboEdit.h"

void ZvEditComboDialogSettings(const IRef<IZvContext>& AContext, TZvCustRollComboEdit* AEdit) {
  // AContext only goes to the dialog; the factory comes from AppContext().
  ZvCreateServiceAs<IZvEditComboDialog>(CLSID_ZvEditComboDialog)->Execute(AContext, AEdit);
}

IRef<IZvEditComboDialog> ZvOfferedEditComboDialog() {
  return Supports<IZvEditComboDialog>(ZvOfferedServiceObject(CLSID_ZvEditComboDialog));
}

void ZvTellEditComboDialogUnavailable(TZvCustRollComboEdit* AEdit) {
  ZvShowMessage(u"Informační sdělení", u"Nastavení zobrazení zde není k dispozici.", mdInformation,
                dynamic_cast<TForm*>(GetParentForm(AEdit)));
}
