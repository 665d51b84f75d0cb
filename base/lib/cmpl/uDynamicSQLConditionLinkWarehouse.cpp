/*
 * Builds condition links, plain ones or ones over a user field's column, and merges template
 * parameters into them. Both makers leave their context argument unused and pass AppContext()
 * instead. Each hands the new link to ApplyTemplateParams, which finds the template by the name
 * the link itself reports.
 */
#include "uDynamicSQLConditionLinkWarehouse.h"

#include "iAppContext.h"
#include "iZRLScope.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"

IRef<IZvConditionLink> TZvDynamicSQLConditionLinkWarehouse::CreateLink(
    TZvDynamicConditionDataType, int32_t, const IRef<IZvDynamicSQLResolver>& AResolver,
    TZvDynamicSQLConditionDesc* ACondition, const IRef<IZvSelectionManager>& ASelectionManager,
    const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IZvDynamicSQLController>& ADynamicSQLController,
    const IRef<IZvApplicationContext>&, const IRef<IZvDynamicSQL>& ADynamicSQL) {
  IRef<IZvConditionLink> link = TZvConditionLink::New(AResolver, ACondition, ASelectionManager, AObjectSpace,
                                                      ADynamicSQLController, AppContext(), ADynamicSQL);
  ApplyTemplateParams(link);
  // Comes after the template lines are in, so clearing already works on the complete parameter
  // list.
  link->Clear();
  return link;
}

IRef<IZvConditionLink> TZvDynamicSQLConditionLinkWarehouse::CreateUDFLink(
    const IRef<IZvDynamicSQLResolver>& AResolver, TZvDynamicSQLConditionDesc* ACondition,
    const UnicodeString& AFieldName, const IRef<IZvSelectionManager>& ASelectionManager,
    const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IZvDynamicSQLController>& ADynamicSQLController,
    const IRef<IZvApplicationContext>&, const IRef<IZvDynamicSQL>& ADynamicSQL) {
  IRef<IZvConditionLink> link = TZvDynamicSQLConditionLinkRuntimeUDF::New(
      AResolver, ACondition, ASelectionManager, AObjectSpace, ADynamicSQLController, AppContext(), ADynamicSQL);
  dynamic_cast<TZvDynamicSQLConditionLinkRuntimeUDF&>(*link).SetFieldName(AFieldName);
  ApplyTemplateParams(link);
  return link;
}

void TZvDynamicSQLConditionLinkWarehouse::ApplyTemplateParams(const IRef<IZvConditionLink>& ALink) {
  ZRL_ASSERT(ALink);
  IRef<IZvApplicationContext> context = ALink->GetAppContext() ? ALink->GetAppContext() : AppContext();
  IRef<IZvConditionTemplateRegistry> registry = ZvQueryExtension<IZvConditionTemplateRegistry>(context);
  // The name is looked up in upper case. Without a registry or a match the link keeps its
  // parameters unchanged.
  TZvTemplateDescriptor* found = registry ? registry->FindTemplate(AnsiUpperCase(ALink->GetTemplate())) : nullptr;
  if (!found) return;
  TStrings* params = ALink->GetParams();
  params->BeginUpdate();
  // Ends the update on every way out, an exception from Insert included.
  TZvScopeExit atEnd([&] { params->EndUpdate(); });
  // Runs backwards because each line goes in at index 0: template lines A, B before own line C
  // give B, C and then A, B, C.
  for (int i = found->Params()->Count() - 1; i >= 0; --i) params->Insert(0, found->Params()->Get(i));
}
