// The one place where condition links for condition descriptions are made:
// it creates the link, connects it to the process-wide application context
// and puts the parameter lines of the link's template in front of its own.
#pragma once

#include "uDynamicSQLConditionLink.h"

class TZvDynamicSQLConditionLinkWarehouse {
 public:
  TZvDynamicSQLConditionLinkWarehouse() = delete;
  // A plain condition link whatever the type and subtype; cleared, so an
  // always-used link has its defaults and any other is unused.
  static IRef<IZvConditionLink> CreateLink(TZvDynamicConditionDataType ADataType, int32_t ASubtype,
                                           const IRef<IZvDynamicSQLResolver>& AResolver,
                                           TZvDynamicSQLConditionDesc* ACondition,
                                           const IRef<IZvSelectionManager>& ASelectionManager,
                                           const IRef<IZvObjectSpace>& AObjectSpace,
                                           const IRef<IZvDynamicSQLController>& ADynamicSQLController,
                                           const IRef<IZvApplicationContext>& AAppContext,
                                           const IRef<IZvDynamicSQL>& ADynamicSQL);
  // A user-field link over the field's column name; not cleared.
  static IRef<IZvConditionLink> CreateUDFLink(const IRef<IZvDynamicSQLResolver>& AResolver,
                                              TZvDynamicSQLConditionDesc* ACondition, const UnicodeString& AFieldName,
                                              const IRef<IZvSelectionManager>& ASelectionManager,
                                              const IRef<IZvObjectSpace>& AObjectSpace,
                                              const IRef<IZvDynamicSQLController>& ADynamicSQLController,
                                              const IRef<IZvApplicationContext>& AAppContext,
                                              const IRef<IZvDynamicSQL>& ADynamicSQL);
  static void ApplyTemplateParams(const IRef<IZvConditionLink>& ALink);
};
