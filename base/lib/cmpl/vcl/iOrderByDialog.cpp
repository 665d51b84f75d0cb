/*
 * Creates service objects from the application context's factory and forwards the sorting calls to
 * one of them. ZvOfferedServiceObject does the lookup and answers nil when nothing is offered;
 * ZvCreateServiceObject and the header's ZvCreateServiceAs build on it and turn nil into an
 * exception. The execute calls take the raising path, while Service takes the quiet one, so a
 * caller can test for the dialog and use TellUnavailable.
 */
#include "iOrderByDialog.h"

#include "SysUtils.h"
#include "iAppContext.h"
#include "uFunc.h"
#include "uZvObjects.h"

// Defined here so that the header's template can raise without including SysUtils.h.
void ZvRaiseIntfCastError() { throw EIntfCastError(u"Interface not supported"); }

IRef<IInterface> ZvCreateServiceObject(const TGUID& AClassID) {
  IRef<IInterface> obj = ZvOfferedServiceObject(AClassID);
  if (!obj) ZvRaiseIntfCastError();
  return obj;
}

IRef<IInterface> ZvOfferedServiceObject(const TGUID& AClassID) {
  // The factory is an optional extension of the context, so it is looked up on every call and may
  // be nil.
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
  return factory ? factory->CreateObject(AClassID) : nullptr;
}

bool CFxOrderByDialog::Execute(const IRef<IZvDynamicSQL>& ADynSQL, TCustomForm* AParentForm,
                               TWinControl* AParentControl, TStrings* AReportOrderParams,
                               const UnicodeString& ASortKeysSource) {
  return ZvCreateServiceAs<IZvOrderByDialog>(CLSID_ZvOrderByDialog)
      ->Execute(ADynSQL, AParentForm, AParentControl, AReportOrderParams, ASortKeysSource);
}

bool CFxOrderByDialog::Execute(const IRef<IZvDatasetProvider>& AProvider, const IRef<IZvObjectSpace>& AObjectSpace,
                               TCustomForm* AParentForm, TWinControl* AParentControl, TStrings* AReportOrderParams,
                               const UnicodeString& ASortKeysSource) {
  return ZvCreateServiceAs<IZvOrderByDialog>(CLSID_ZvOrderByDialog)
      ->Execute(AProvider, AObjectSpace, AParentForm, AParentControl, AReportOrderParams, ASortKeysSource);
}

bool CFxOrderByDialog::ExecuteMemoryDialog(const IRef<IZvContext>& AContext, UnicodeString& ASortedColumns,
                                           bool& ADescending, TStringList* AllColumns, TWinControl* WParent) {
  return ZvCreateServiceAs<IZvOrderByDialog>(CLSID_ZvOrderByDialog)
      ->ExecuteMemoryDialog(AContext, ASortedColumns, ADescending, AllColumns, WParent);
}

IRef<IZvOrderByDialog> CFxOrderByDialog::Service() {
  return Supports<IZvOrderByDialog>(ZvOfferedServiceObject(CLSID_ZvOrderByDialog));
}

void CFxOrderByDialog::TellUnavailable(TCustomForm* AParentForm) {
  // The cast gives null for a form that is not a TForm, and for null itself.
  ZvShowMessage(u"Informační sdělení", u"Nastavení třídění zde není k dispozici.", mdInformation,
                dynamic_cast<TForm*>(AParentForm));
}
