#include "uHelperTWinControl.h"

#include "iZelvoClientACe.h"
#include "uBluring.h"

void TWinControlHelper::BlurDialog(TWinControl* AControl, const IRef<IZvApplicationContext>& AAppContext) {
  ZRL_ASSERT_MSG(AAppContext, u"BlurDialog");
  auto client = ZvQueryExtension<IZvZelvoClientACe>(AAppContext);
  if (client && !client->GetModalDialogVeil()) return;
  // Without the client extension the setting's default holds: a veil.
  auto* veil = new TBluringForm(nullptr);
  try {
    veil->Cover(AControl, clWhite, 180);
  } catch (...) {
    delete veil;
    throw;
  }
}

void TWinControlHelper::UnblurDialog(TWinControl* AControl) {
  for (int i = 0; i < AControl->ControlCount(); ++i) {
    TControl* c = AControl->Controls(i);
    if (c->Name() == SZvBlurerName) {
      c->SetParent(nullptr);
      delete c;
      return;
    }
  }
}
