// The records the user's rights let a roll show: A.ID in the identifiers of
// the value text; no identifier matches no record.
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamList.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamSecurityAccess
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamList,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed)
    return TZvDynamicSQLConditionLinkRuntimeRollFilterParamList::QueryInterface(iid, obj);
  }
  void dummy() override {}
  UnicodeString GetSQLFragment(TZvParameter* AParams) override { return Builder(AParams, u"", false)->GetSQL(); }
};
