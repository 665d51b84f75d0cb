/*
 * Forwards a request for condition values to a dialog object created through the class registry of
 * the statement's own application context.
 */
#include "iConditionValuesEnteringDialog.h"

#include "Backend.Types.h"
#include "iAppContext.h"
#include "iDynamicSQLInternals.h"

bool CFxConditionValuesEnteringDialog::Execute(const IRef<IZvContext>& AContext, TStringList* ALinkValuesArchive,
                                               TStringList* AEnteredValuesArchive,
                                               const IRef<IZvDynamicSQL>& ADynamicSQL, TCustomForm* AParentForm,
                                               bool ANoDialog) {
  ZRL_ASSERT(ADynamicSQL);
  IRef<IZvApplicationContext> context = ADynamicSQL->GetAppContext();
  IRef<IZvClassRegistry> registry = ZvDynSqlClassRegistry(context);
  // A missing registry leaves this nil just as a failed creation does, so both end in the same
  // EIntfCastError. AContext plays no part in finding the dialog; it is only passed on.
  IRef<IInterface> made = registry ? registry->CreateObject(ZvConditionValuesDialogCLSID) : nullptr;
  if (!made) throw EIntfCastError(SIntfNotSupported);
  return IntfCast<IZvConditionValuesEnteringDialog>(made)->Execute(AContext, ALinkValuesArchive, AEnteredValuesArchive,
                                                                    ADynamicSQL, AParentForm, ANoDialog);
}
