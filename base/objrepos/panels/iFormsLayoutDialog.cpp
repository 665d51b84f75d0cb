/*
 * Passes the layout editor's class identifier to the shared registry lookup.
 */
#include "iFormsLayoutDialog.h"

#include "iDefinablePanelFieldsDialogs.h"

IRef<IZvFormsLayoutDialog> CFxFormsLayoutDialog::CreateNew() {
  return ZvCreateRegisteredObjectAs<IZvFormsLayoutDialog>(CLSID_ZvFormsLayoutDialog);
}
