/*
 * Lets a frame without a visible form try to take the focus.
 */
#include "uFrameBehavior.h"

#include "Forms.h"
#include "iZRLScope.h"

HRESULT TZvFrameBehavior::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvFrameBehavior>(this, iid, obj);
  return r == S_OK ? r : TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvFrameBehavior::FocusAttempt(const IRef<IZvFrame>& Sender, TDataSource* ADataSource,
                                    const UnicodeString& AFieldName, bool& AFocused) {
  if (AFocused) return;
  Sender->Activate();
  // Noted after Activate, so a focus move made by the activation itself does not count; AFocused
  // plays no part in the check.
  TWinControl* noted = Screen()->ActiveControl();
  TZvScopeExit atEnd([&] { if (Screen()->ActiveControl() == noted) Sender->Deactivate(); });
  Sender->FocusControl(ADataSource, AFieldName, AFocused);
}
