#include "iOrderByDialog.h"

#include "SysUtils.h"
#include "iAppContext.h"
#include "uZvObjects.h"

void ZvRaiseIntfCastError() { throw EIntfCastError(u"Interface not supported"); }

IRef<IInterface> ZvCreateServiceObject(const TGUID& AClassID) {
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
  if (!factory) ZvRaiseIntfCastError();
  IRef<IInterface> obj = factory->CreateObject(AClassID);
  if (!obj) ZvRaiseIntfCastError();
  return obj;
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
