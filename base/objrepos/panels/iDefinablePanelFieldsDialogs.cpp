/*
 * Creates the panel's two outside dialogs through one shared lookup of the process's object
 * factory, each by its class identifier.
 */
#include "iDefinablePanelFieldsDialogs.h"

#include "iAppContext.h"
#include "uZvObjects.h"

IRef<IInterface> ZvCreateRegisteredObject(const TGUID& AClassID) {
  // The context itself is asked first, then its extensions; only when both fail is the cast error
  // raised.
  IRef<IZvObjectFactoryACe> factory = Supports<IZvObjectFactoryACe>(AppContext());
  if (!factory) factory = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
  if (!factory) ZvRaiseIntfCastError();
  return factory->CreateObject(AClassID);
}

IRef<IZvHiddenFieldsDialog> CFxDefinablePanelFieldsDialogs::CreateHiddenFieldsDialog() {
  return ZvCreateRegisteredObjectAs<IZvHiddenFieldsDialog>(CLSID_ZvHiddenFieldsDialog);
}

IRef<IZvNewFieldsDialog> CFxDefinablePanelFieldsDialogs::CreateNewFieldsDialog() {
  return ZvCreateRegisteredObjectAs<IZvNewFieldsDialog>(CLSID_ZvNewFieldsDialog);
}
