// One value for each of several keys named after "@$" (separated by ";"),
// every key compared as text, the equalities joined by " OR ". A leading
// "!" negates the whole, "^" asks for a regular expression (refused).
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Dummy() override {}

 protected:
  UnicodeString DoGetSQLFragment(TZvParameter* AParams) override;
};
